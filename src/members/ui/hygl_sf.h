#pragma once
#include "members/memberpayment.h"
#include "ui/qilanform.h"
#include "ui/windowentry.h"

#include <optional>

class QCheckBox;
class QDoubleSpinBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;

// "收费窗口": takes the money for a member top-up at the desk. The caller
// gives the amount due and gets the payment back, or nothing when the
// operator cancelled.
class TF_Hygl_Sf : public QilanForm {
    Q_OBJECT
public:
    explicit TF_Hygl_Sf(QWidget *parent = nullptr);

    // The payment of the amount due, or nothing when the operator cancelled.
    static std::optional<Members::MemberPayment> take(QWidget *parent, Money due);
    // Takes the payment when anything is due (nothing due: an empty payment);
    // nothing when the operator cancelled.
    static std::optional<Members::MemberPayment> collect(QWidget *parent, Money due);

    void setDue(Money due) { m_due = due; }
    void FormActivate() override;
    std::optional<Members::MemberPayment> payment() const { return m_payment; }
    Members::MemberPayment entered() const;

    QWidget *RzPanel_Fk, *RzPanel_Fk2;
    QLabel *yfje, *yfje2, *lzffs, *zlje, *zhje;
    QDoubleSpinBox *tfkje, *tfkje2, *tyhk, *tdjq, *tczk;
    QLineEdit *tmlje, *tzlje, *tmlje2, *tnote, *tnote2;
    QRadioButton *rXj, *rCzk, *rYhk, *rDjq, *rLhjz;
    QCheckBox *chkXp;
    QSpinBox *txp;

protected:
    void confirm() override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildSinglePanel();
    void buildCombinedPanel();
    QGroupBox *buildPayKinds();
    QHBoxLayout *buildButtons();
    void connectActions();
    void setRzPanel(bool single);
    void recompute();

    Money m_due;
    bool m_filling = false;
    std::optional<Members::MemberPayment> m_payment;
};
