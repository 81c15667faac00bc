#pragma once
#include "platform/ui/qilanform.h"

class QLineEdit;

// "分店名设置": the code and name of the branch this copy runs in.
class TF_Fdsz : public QilanForm {
    Q_OBJECT
public:
    explicit TF_Fdsz(QWidget *parent = nullptr);
    void FormActivate() override;

protected:
    void confirm() override;

private:
    void btnOK2Click();

    QLineEdit *tsn;
    QLineEdit *tname;
};
