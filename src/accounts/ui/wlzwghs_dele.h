#pragma once
#include "ui/qilanform.h"

#include <QVariant>

class QLabel;
class QPlainTextEdit;

// "删除原因": what is about to be deleted, and the reason that goes to the
// operation log. Confirming deletes the document whole; the dialog closes
// accepted only when the deletion was committed.
class TF_WlzwGhs_Dele : public QilanForm {
    Q_OBJECT
public:
    explicit TF_WlzwGhs_Dele(QWidget *parent = nullptr);
    // Shows the document about to be deleted: the amounts and note of its
    // row in the list. A voucher spread in full over documents has no
    // amounts there (null): none is shown, its note says what it was.
    void setDocument(const QString &number, const QString &supplierName, const QVariant &payable, const QVariant &paid,
                     const QString &note = {});
    void FormActivate() override;
    void btnOKClick();

    QLabel *lTitle, *ldjh, *lghs, *lyfje, *lsfje, *lnote, *lsm;
    QPlainTextEdit *tnote;

protected:
    // How many characters of reason the deletion's log row takes.
    void setReasonLimit(int limit) { m_limit = limit; }

private:
    void keepWithinLimit();
    QLabel *m_noteCaption;
    int m_limit = 0;
};
