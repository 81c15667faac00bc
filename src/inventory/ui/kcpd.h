#pragma once
#include "ui/qilanform.h"
#include "ui/windowentry.h"

#include <QDate>

class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QToolButton;
class QilanGrid;
class QueryModel;
namespace CountUi {
class CountPanel;
}

// "盘点单查询": the period, warehouse and operator the open sheets are
// filtered by. Both buttons just close it.
class TF_Kcpd_Cx : public QilanForm {
    Q_OBJECT
public:
    struct Filter {
        QDate from, to;
        QString warehouseSn, operatorName;
    };
    explicit TF_Kcpd_Cx(QWidget *parent = nullptr);
    // The filter chosen, however the dialog was left.
    static Filter open(QWidget *parent);
    void FormActivate() override;

    QDateEdit *tdate1;
    QDateEdit *tdate2;
    QComboBox *comCk;
    QComboBox *comUser;
    QPushButton *btnOK;
    QPushButton *btnExit;
};

// "库存盘点": the open count sheets and their lines, the reconciliation, and
// the lines of corrected sheets by period.
class TF_Kcpd : public QilanForm {
    Q_OBJECT
public:
    explicit TF_Kcpd(QWidget *parent = nullptr);

    static void open(QWidget *parent) { Windows::run<TF_Kcpd>(parent); }

    void FormActivate() override;
    void FormClose() override;

    void btnAddPddClick();
    void btnModiPddClick();
    void btnDelePddClick();
    void btnAddClick();
    void btnModiClick();
    void btnDeleClick();
    void btnPandianClick();
    void btnChaxunClick();
    void btnChakanClick();
    void btnSearch1Click();
    void btn_ChaKanClick();
    void btn_DeleClick();

    QTabWidget *cxPage;
    QilanGrid *cxGrid1View;
    QilanGrid *cxGrid2View;
    QilanGrid *cxGrid3View;
    QLabel *gldjh;
    CountUi::CountPanel *RzPanel_Input;
    QPushButton *btnChakan, *btnPandian, *btnExit, *btnChaxun, *btnAddPdd, *btnModiPdd, *btnDelePdd;
    QPushButton *btnAdd, *btnModi, *btnDele;
    QDateEdit *tdate1;
    QDateEdit *tdate2;
    QToolButton *btnMenu7;
    QComboBox *comCk;
    QComboBox *comUser;
    QPushButton *btnSearch1, *btn_ChaKan, *btn_Dele, *btn_Exit;

private:
    QWidget *buildListPage();
    QGroupBox *buildSheetList(QWidget *page);
    QGroupBox *buildSheetLines(QWidget *page);
    QWidget *buildHistoryPage();
    // Reopens the open sheets with the last filter, keeping the sheet shown.
    void reloadSheets(const QString &keep = QString());
    void setKcpd2();
    QString currentSheet() const;
    // Opens the entry dialog for a new sheet or the current one.
    void openEntry(bool newSheet);
    void saveCount();

    bool m_activating = false;
    QueryModel *m_sheets;  // the open sheets
    QueryModel *m_lines;   // the lines of the current sheet
    QueryModel *m_history; // the corrected lines
    TF_Kcpd_Cx::Filter m_filter;
    qint64 m_lineId = 0;
};
