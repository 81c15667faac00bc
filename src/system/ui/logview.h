#pragma once
#include "ui/qilanform.h"
#include "ui/windowentry.h"

class QDateEdit;
class QLineEdit;
class QPushButton;
class QToolButton;
class QilanGrid;
class QueryModel;

// "查看日志": the operation log of a period, filtered by a key, printed or
// exported as shown, and emptied by an operator holding the clear-log right.
class TF_ViewLog : public QilanForm {
    Q_OBJECT
public:
    explicit TF_ViewLog(QWidget *parent = nullptr);
    static void open(QWidget *parent) { Windows::run<TF_ViewLog>(parent); }

    void FormActivate() override;
    void FormClose() override;
    void btnSearch1Click();
    void btn_DeleClick();
    // The rights refusal for the item named.
    void dispMsg(const QString &item);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void btnPrintClick();
    void btnExportClick();

    QDateEdit *tdate11;
    QDateEdit *tdate12;
    QToolButton *btnMenu;
    QPushButton *btnSearch1;
    QLineEdit *tname;
    QPushButton *btnPrint;
    QPushButton *btnExport;
    QPushButton *btn_Dele;
    QPushButton *btnExit;
    QilanGrid *cxGrid1;
    QueryModel *m_log;
};
