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
    // The document about to be deleted: its number, its party and the
    // amounts and note of its row in the list. A voucher spread in full over
    // documents has no amounts there (null): none is shown, its note says
    // what it was.
    struct Request {
        QString number;
        QString partyName;
        QVariant payable, paid; // paid: the money received or paid alone
        QString note;
        // A customer's sale or return: the part the member's stored value
        // paid or took; shown beside the money where it is not 0.
        QVariant stored = {};
    };
    // Opened on the document; true once it was deleted.
    static bool open(QWidget *parent, const Request &request);
    void FormActivate() override;
    void btnOKClick();

    QLabel *lTitle, *ldjh, *lghs, *lyfje, *lsfje, *lczk, *lnote, *lsm;
    QPlainTextEdit *tnote;

protected:
    void setDocument(const Request &request);
    // How many characters of reason the deletion's log row takes.
    void setReasonLimit(int limit) { m_limit = limit; }
    // The number of the document the dialog deletes.
    const QString &number() const { return m_number; }

private:
    void keepWithinLimit();
    QString m_number;
    QLabel *m_noteCaption, *m_storedCaption;
    int m_limit = 0;
};
