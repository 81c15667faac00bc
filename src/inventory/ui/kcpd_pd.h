#pragma once
#include "ui/qilanform.h"
#include "ui/windowentry.h"

class QComboBox;
class QGroupBox;
class QPushButton;
class QStackedWidget;
class QilanGrid;
class QueryModel;
namespace CountUi {
class CountPanel;
}

// "盘盈盘亏": choose open count sheets, look at their lines, the stock nobody
// counted and the differences, then set the stock to what was counted.
class TF_Kcpd_Pd : public QilanForm {
    Q_OBJECT
public:
    explicit TF_Kcpd_Pd(QWidget *parent = nullptr);

    static void open(QWidget *parent) { Windows::run<TF_Kcpd_Pd>(parent); }

    void FormActivate() override;
    void FormClose() override;
    void btnSearch1Click();
    void btnNext1Click();
    void btnPrev2Click();
    void btnWpspClick();
    void btnNext2Click();
    void btnXzkcClick();
    void btnModiCountClick();
    int step() const;

    QStackedWidget *steps;
    QComboBox *comCk;
    QComboBox *comUser;
    QPushButton *btnSearch1, *btnNext1, *btnExit1;
    QGroupBox *step2Group;
    QPushButton *btnWpsp, *btnPrev2, *btnNext2, *btnExit2;
    QPushButton *btnPrint3, *btnBack3;
    QPushButton *btnPrint4, *btnPrev4, *btnXzkc, *btnExit4;
    QilanGrid *gridStep1, *gridStep2, *gridStep3, *gridStep4;
    CountUi::CountPanel *RzPanel_Input;

private:
    QWidget *buildStep1();
    QWidget *buildStep2();
    QWidget *buildStep3();
    QWidget *buildStep4();
    void saveCount();
    void printStep3();
    void printStep4();

    QueryModel *m_candidates;  // step 1: the open sheets to tick
    QueryModel *m_chosen;      // step 2: the lines of the ticked sheets
    QueryModel *m_uncounted;   // step 3
    QueryModel *m_differences; // step 4
    qint64 m_lineId = 0;
};
