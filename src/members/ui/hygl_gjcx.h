#pragma once
#include "members/memberquery.h"
#include "ui/qilanform.h"
#include "ui/windowentry.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QDoubleSpinBox;
class QLineEdit;
class QRadioButton;
class QSpinBox;

// "高级查询": extra criteria for a member list. It does not search; the
// caller reads criteria() after the dialog was confirmed (Accepted).
class TF_Hygl_Gjcx : public QilanForm {
    Q_OBJECT
public:
    explicit TF_Hygl_Gjcx(QWidget *parent = nullptr);
    // The criteria when confirmed, else nothing.
    static std::optional<Members::MemberCriteria> ask(QWidget *parent);
    void FormActivate() override;
    Members::MemberCriteria criteria() const;

    QCheckBox *chkHyyh, *chkJf, *chkXf, *chkJe, *chkSr, *chkJr, *chkSx, *chkTele, *chkAddress;
    QComboBox *comHyyh, *comJf, *comXf, *comJe;
    QSpinBox *tjf;
    QDoubleSpinBox *txf, *tje;
    QDateEdit *tSr1, *tSr2, *tJr1, *tJr2, *tSx1, *tSx2;
    QLineEdit *tTele, *tAddress;
    QRadioButton *rAll, *rKy, *rBky;
};

// "导出手机号": card numbers, names and mobile numbers of a group of members
// written to a text file.
class TF_Hygl_Mobile : public QilanForm {
    Q_OBJECT
public:
    explicit TF_Hygl_Mobile(QWidget *parent = nullptr);
    static void open(QWidget *parent) { Windows::run<TF_Hygl_Mobile>(parent); }
    void FormActivate() override;
    bool save();

    QRadioButton *rAll, *rJf, *rWjf, *rSr;
    QSpinBox *tjf;

protected:
    void confirm() override { save(); }
};
