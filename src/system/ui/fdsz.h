#pragma once
#include "ui/qilanform.h"
#include "ui/unsavedchanges.h"
#include "ui/windowentry.h"

class QLineEdit;

// "分店名设置": the code and name of the branch this copy runs in.
class TF_Fdsz : public QilanForm, public UnsavedChanges {
    Q_OBJECT
public:
    explicit TF_Fdsz(QWidget *parent = nullptr);
    static void open(QWidget *parent) { Windows::run<TF_Fdsz>(parent); }
    void FormActivate() override;

protected:
    void confirm() override;

private:
    void btnOK2Click();

    QLineEdit *tsn;
    QLineEdit *tname;
};
