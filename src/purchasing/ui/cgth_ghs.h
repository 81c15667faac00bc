#pragma once
#include "ui/qilanform.h"

class QLabel;

// Read-only contact data and account figures of the supplier of a purchase
// return or the customer of a sales return.
class TF_Cgth_Ghs : public QilanForm {
    Q_OBJECT
public:
    explicit TF_Cgth_Ghs(QWidget *parent = nullptr);
    // Shows the data of a party of kind "ghs" (supplier), "kh" (customer)
    // or "hy" (member, the party of a customer return).
    static void open(QWidget *parent, const QString &kind, const QString &partySn);
    void FormActivate() override;
    // Whose data the window shows (the kinds as above).
    void openFor(const QString &kind, const QString &partySn)
    {
        m_kind = kind;
        m_partySn = partySn;
    }

private:
    void showMember();
    void showCard(const QStringList &card);
    QString m_kind;
    QString m_partySn;
    QLabel *lname, *lxr, *tele, *address, *note, *yfje, *sfje, *wfje;
};
