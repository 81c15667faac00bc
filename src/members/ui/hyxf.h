#pragma once
#include "core/money.h"
#include "ui/report.h"
#include "ui/qilanform.h"
#include "ui/windowentry.h"

class QCheckBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;

// "储值续费": tops up one member's stored value. The member list, the
// counter console and the wholesale member accounts open it with a member code.
class TF_Hyxf : public QilanForm {
    Q_OBJECT
public:
    explicit TF_Hyxf(QWidget *parent = nullptr);
    // Opens the window for the member; true when a top-up was saved.
    static bool open(QWidget *parent, const QString &memberSn);

    void setMember(const QString &memberSn) { m_memberSn = memberSn; }
    void FormActivate() override;
    // Takes the payment and posts; false when nothing was written. With
    // "保存后打印小票" ticked the slip goes to the printer afterwards.
    bool save();

    // The slip of a saved top-up, on an 80 mm roll: the shop, the member's
    // card and name, what was paid and credited, the balance after it, the
    // remark, the time and the operator.
    static Report topUpSlip(const QString &memberSn, Money paid, Money credited, const QString &note);

    QLabel *hy_bh, *hy_name, *hy_ye, *hh_name;
    QDoubleSpinBox *tje, *tsjje;
    QLineEdit *tnote;
    QCheckBox *chkXp;

protected:
    void confirm() override { save(); }

private:
    QString m_memberSn;
    Money m_factor;
};
