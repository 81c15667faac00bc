#pragma once
#include "core/querymodel.h"
#include "ui/qilanform.h"
#include "ui/windowentry.h"

class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QilanGrid;

// "输入密码": the giving member's password before a transfer.
class TF_Hygl_Zz : public QilanForm {
    Q_OBJECT
public:
    explicit TF_Hygl_Zz(QWidget *parent = nullptr);
    // True when the member's password was given.
    static bool open(QWidget *parent, const QString &memberSn);
    void setMember(const QString &memberSn) { m_memberSn = memberSn; }
    void FormActivate() override;
    bool check();

    QLabel *hy_bh, *hy_name;
    QLineEdit *tmm;

protected:
    void confirm() override { check(); }

private:
    QString m_memberSn;
};

// "会员转账": moves stored value to the member confirmed in the picker.
class TF_Hygl_Zz2 : public QilanForm {
    Q_OBJECT
public:
    explicit TF_Hygl_Zz2(QWidget *parent = nullptr);
    // The member list's road: balance above 0, the password, then the transfer.
    static bool open(QWidget *parent, const QString &memberSn);

    void setMember(const QString &memberSn) { m_memberSn = memberSn; }
    void FormActivate() override;
    bool save();
    void pick(); // the picker's current row becomes the receiver

    QLabel *hy_bh, *hy_name, *hy_zhje, *hy_zje, *bh, *name, *zhje, *zje;
    QLineEdit *tbh;
    QRadioButton *rAll, *rBfje;
    QDoubleSpinBox *tje;
    QWidget *RzPanel_Hy;
    QilanGrid *cxGrid1View;

protected:
    void confirm() override { save(); }

private:
    QString m_memberSn, m_receiverSn;
    double m_stored = 0;
    QueryModel *m_members = new QueryModel(this);
};
