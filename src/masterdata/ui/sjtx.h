/*
 * Declares the two-tab form, whose searches, edits and prints are public slots in all but name,
 * next to its widgets. FormActivate must follow construction, since it fills the inputs and runs
 * the first searches.
 */
#pragma once
#include "ui/qilanform.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QTabWidget;
class QToolButton;
class ListPanel;
class QueryModel;
class QilanGrid;

// "今日事件提醒": the goods reminders due and the goods short of stock.
class TF_Sjtx : public QilanForm {
    Q_OBJECT
public:
    explicit TF_Sjtx(QWidget *parent = nullptr);
    static void open(QWidget *parent);

    void FormActivate() override;
    void FormClose() override;

    void btnSearch2Click(); // goods reminders
    void btnSearch3Click(); // stock alarm
    void addReminder();
    void modifyReminder();
    void deleteReminder();
    void printReminders();
    void printStock();

    QTabWidget *pageControl;
    // These point to the same objects as remindList and stockList, seen as plain widgets.
    QWidget *pageRemind, *pageStock;
    QDateEdit *tdate21, *tdate22;
    QToolButton *btnMenu;
    QLineEdit *tname2, *tkey;
    QComboBox *comCk;
    ListPanel *remindList, *stockList;
    // One per tab; opened by the searches and closed in FormClose.
    QueryModel *m_reminders, *m_stock;
    QilanGrid *cxGrid1, *cxGrid2;
    QLabel *lblTx, *lblKc;
    QCheckBox *chkTc;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildRemindPage();
    void buildStockPage();
    void resetPage(int page);
    void fillWarehouses();
};
