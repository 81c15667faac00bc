#pragma once
#include "system/tips.h"

#include "ui/qilanform.h"
#include "ui/windowentry.h"

class QCheckBox;
class QLabel;
class QPushButton;

// "每日一贴": one tip at each opening; the operator can page through the
// tips and switch the tip at start-up off.
class TF_Mryt : public QilanForm {
    Q_OBJECT
public:
    explicit TF_Mryt(QWidget *parent = nullptr);
    static void open(QWidget *parent) { Windows::run<TF_Mryt>(parent); }
    qint64 tipId() const { return m_tip.id; }

    void FormActivate() override;

protected:
    void escape() override;

private:
    void btnNextClick();
    void btnPrevClick();
    void btnExitClick();
    // Shows the tip, marks it as shown last and stores the start-up switch.
    void showTip(const Tip &tip);
    void storeSwitch();

    QLabel *lMsg;
    QCheckBox *chkDisp;
    QPushButton *btnPrev;
    QPushButton *btnNext;
    QPushButton *btnExit;
    Tip m_tip;
};
