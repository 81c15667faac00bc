#pragma once
#include "platform/ui/qilanform.h"

class QLabel;
class QPlainTextEdit;

// "删除原因": what is about to be deleted, and the reason that goes to the
// operation log. Confirming deletes the document whole; the dialog closes
// accepted only when the deletion was committed.
class TF_WlzwGhs_Dele : public QilanForm {
    Q_OBJECT
public:
    explicit TF_WlzwGhs_Dele(QWidget *parent = nullptr);
    // Shows the document about to be deleted. The amounts as the list shows them.
    void setDocument(const QString &number, const QString &supplierName, const QString &payable, const QString &paid);
    void FormActivate() override;
    void btnOKClick();

    QLabel *lTitle, *ldjh, *lghs, *lyfje, *lsfje, *lsm;
    QPlainTextEdit *tnote;

protected:
    // How many characters of reason the deletion's log row takes.
    void setReasonLimit(int limit) { m_limit = limit; }

private:
    void keepWithinLimit();
    int m_limit = 0;
};
