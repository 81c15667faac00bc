#pragma once
#include "platform/ui/qilanform.h"

class QLabel;

// Read-only contact data and account figures of the supplier of a purchase
// return or the customer of a sales return (gPartyKind "ghs" or "kh").
class TF_Cgth_Ghs : public QilanForm {
    Q_OBJECT
public:
    explicit TF_Cgth_Ghs(QWidget *parent = nullptr);
    void FormActivate() override;

private:
    QLabel *lname, *lxr, *tele, *address, *note, *yfje, *sfje, *wfje;
};
