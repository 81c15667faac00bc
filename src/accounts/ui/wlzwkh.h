#pragma once
#include "accounts/ui/partydocumentspanel.h"
#include "ui/qilanform.h"

#include <QDate>
#include <functional>

class QueryModel;
class CustomerStatsPage;
class CustomerAnalysisPage;
class CustomerGoodsPage;

// "往来账务(客户)": every sale, customer return and receipt voucher of the
// customers with the goods and receipts of each (tab 1), and from there a
// receipt for the row's customer; tabs 2 to 7 hold the customer statistics.
//
// Openers: the sales and return windows open it through
// Openers::openCustomerAccounts() (tab 1 searched for the customer text, or
// tab 5 for it), which builds the window for that opening with a Request;
// the menu's opening starts on the defaults.
class TF_WlzwKh : public QilanForm {
    Q_OBJECT
public:
    struct Request {
        enum Mode { None, Documents, Receipts } mode = None;
        QString customerKey;
        // Opened from a customer return: the sale of a whole return goes
        // into it (Openers::CustomerAccounts::intoOpenReturn).
        std::function<bool(QWidget *over, const QString &saleNo)> intoOpenReturn;
    };
    explicit TF_WlzwKh(QWidget *parent = nullptr);
    TF_WlzwKh(QWidget *parent, const Request &request);
    static void open(QWidget *parent);
    static void open(QWidget *parent, const Request &request);
    const Request &request() const { return m_request; }
    // The customer last chosen in a customer list or for a receipt.
    QString chosenParty() const { return m_chosenParty; }

    void FormActivate() override;
    void FormClose() override;

    enum Tab { DocumentsTab, ConsumptionTab, ReturnsTab, AccountsTab, ReceiptsTab, AnalysisTab, EventsTab };
    Tab tab() const;
    void setTab(Tab t);
    void search(); // the active tab's query (F2)

    // Tab 1.
    void btnSearch1Click();
    void setDjDetailList();
    // Quick filters on the loaded rows: kind 0 number contains key, 1 open
    // amount not 0, 2 discount not 0.
    void filterPopUpMenu(const QString &key, int kind);
    // "我方收款": the voucher for the row's customer, on the row's sale or spread.
    void btn_FuKuanClick();
    void btn_ChaKanClick();
    void btn_PrinClick();
    void btn_ExportClick();
    void rSortLxClick();
    void rSortRqClick();

    QTabWidget *cxPage, *cxPageDetail;
    QWidget *cxTab1, *cxTab2, *cxTab3, *cxTab4, *cxTab5, *cxTab6, *cxTab7, *cxTab11, *cxTab12;
    QDateEdit *tdate11, *tdate12;
    QLineEdit *tKhName1;
    QilanGrid *cxGrid11, *cxGrid12, *cxGrid13;
    QLabel *khmsg;
    QRadioButton *rSortRq, *rSortLx;
    QPushButton *btn_FuKuan, *btn_ChaKan, *btn_Dele, *btn_Zdth, *btn_Prin, *btn_Export;
    QToolButton *btn_GuoLv;
    QMenu *PopupMenu_Filter, *PopupMenu_Date;
    SupplierPickPanel *RzPanel_Kh, *RzPanelKh;
    // Tabs 2 and 3.
    CustomerGoodsPage *consumePage, *returnsPage;
    // Tabs 4, 5 and 7.
    CustomerStatsPage *accountsPage, *receiptsPage, *eventsPage;
    // Tab 6.
    CustomerAnalysisPage *analysisPage;
    // The jumps of tabs 2, 3 and 4: the active tab's period and key onto
    // tab 1 with the sales or returns filter, or onto the receipts tab.
    void btnRXsmxClick();
    void btnRThmxClick();
    void btnRHkmxClick();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void escape() override;
    void confirm() override;

private:
    QWidget *buildDocumentsTab();
    void buildGrids();
    void pageChanged(int index);
    void typedInto(QLineEdit *box);
    // The shared customer panel for the key box of tabs 2, 3, 4, 5 and 7:
    // narrowed by what was typed, or shown whole by the box's button.
    void pickFor(QLineEdit *box, bool typed);
    void hidePanels();
    void buildStatsPages();
    void buildGoodsPages();
    // The key box of a statistics tab; nullptr on tabs 1 and 6.
    QLineEdit *keyBox(Tab t) const;
    CustomerStatsPage *statsPage(Tab t) const;

    QueryModel *m_customers; // what both customer panels list
    QueryModel *m_documents, *m_lines, *m_receipts;
    bool m_settingUp = false;
    bool m_keepReceiptFilter = false; // the next visit of the receipts keeps their period and key
    Request m_request;
    QString m_chosenParty;
    QString m_docKey; // what tab 1 was last searched with
    QDate m_docFrom, m_docTo;
};
