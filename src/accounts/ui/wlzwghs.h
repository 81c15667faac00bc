#pragma once
#include "accounts/ui/partydocumentspanel.h"
#include "documents/ui/openers.h"
#include "ui/listprint.h"
#include "ui/qilanform.h"

#include <QDate>
#include <QMap>

class QCheckBox;
class QStackedWidget;
class QueryModel;

// "往来账务(供货商)": every receipt, return and payment voucher of the
// suppliers with the goods and payments of each (page 1), what the suppliers
// delivered (2), how their goods sold (3), one account line per supplier (4)
// and the payments and refunds (5, reached only from the purchase forms).
//
// Opened by the menu as it stands, or through openSupplierAccounts() with a
// request (Openers::SupplierAccounts): the purchase forms open it on page 1 or
// 5 searched for a key, the supplier workbench on its supplier.
class TF_WlzwGhs : public QilanForm {
    Q_OBJECT
public:
    explicit TF_WlzwGhs(QWidget *parent = nullptr, const Openers::SupplierAccounts &request = {});
    // The window opened on the request (the menu's opening: the defaults).
    static void open(QWidget *parent, const Openers::SupplierAccounts &request = {});
    void FormActivate() override;
    void FormClose() override;
    const Openers::SupplierAccounts &request() const { return m_request; }

    enum Page { DocumentsPage, SupplyPage, SalesPage, AccountsPage, PaymentsPage };
    Page page() const;
    void setPage(Page p);
    void search(); // the active page's search (F2)

    // Page 1.
    void btnSearch2Click();
    void setDjDetailList();
    // Quick filters: kind 0 number contains key, 1 owing, 2 written off.
    void filterPopUpMenu(const QString &key, int kind);
    void viewDocument();
    // "我方付款": the voucher for the row's supplier, on the row's receipt or spread.
    void payNow();
    // "删除单据": the row's document deleted whole, with a reason.
    void deleteDocument();
    // "整单退货": the row's receipt copied into a new return in the return form.
    void returnWhole();
    void printDocuments();
    // Pages 2 to 5.
    void btnSearch11Click();
    void btnSearch3Click();
    void btnSearch4Click();
    void btnCx4Click();
    void viewPayment();

    QTabWidget *cxPage;
    QWidget *cxTab1, *cxTab2, *cxTab3, *cxTab4, *cxTab5;
    QDateEdit *tdate1, *tdate2, *tdate11, *tdate12, *tdate31, *tdate32, *tdate43, *tdate44, *tdate41, *tdate42;
    QLineEdit *tGhsName, *tghsname1, *tGhsName3, *tGhsName42, *tGhsName4;
    QilanGrid *cxGrid1, *cxGrid11, *cxGrid12, *cxGrid21, *cxGrid22, *cxGrid31, *cxGrid32, *cxGrid41, *cxGrid4;
    QLabel *Label4;
    QRadioButton *rSortRq, *rSortLx, *rHzb, *rLsb, *rHzb3, *rLsb3;
    QCheckBox *chkQk;
    QStackedWidget *page2Grids, *page3Grids;
    QPushButton *btn_FuKuan, *btn_ChaKan, *btn_Dele, *btn_Zdth, *btn_Prin, *btn_Export;
    QToolButton *btn_GuoLv;
    QMenu *PopupMenu_Filter, *PopupMenu_Date;
    SupplierPickPanel *RzPanel_Ghs, *RzPanel_Ghs1;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void escape() override;
    void confirm() override;

private:
    // A statistics page's query row; its party box and period go into the
    // window's fields named.
    QHBoxLayout *queryRow(QWidget *page, const PartyQueryRow::Names &names, std::function<void()> run, QLineEdit *&box,
                          QDateEdit *&from, QDateEdit *&to);
    // The page's query row above its body and its buttons under it.
    static QWidget *laidOut(QWidget *page, QHBoxLayout *row, QWidget *body, QHBoxLayout *buttons);
    struct TwoViewNames {
        const char *summary, *flow, *keyword, *print, *exportName, *exit;
    };
    // A page with a summary and a flow view (supply, goods sales): its radio
    // buttons choose the view shown and search again.
    QStackedWidget *twoViewPage(QWidget *page, QHBoxLayout *row, const TwoViewNames &names, QRadioButton *&summary,
                                QRadioButton *&flow, const QList<QWidget *> &views, std::function<void()> run,
                                std::function<void()> keyword, std::function<void()> print);
    QWidget *buildDocumentsPage();
    QWidget *buildSupplyPage();
    QWidget *buildSalesPage();
    QWidget *buildAccountsPage();
    QWidget *buildPaymentsPage();
    void buildGrids();
    void setDocumentColumns();
    void setGoodsColumns();
    void setAccountColumns();
    void buildGridMenus();
    QPushButton *pageButton(QWidget *page, const char *name, const QString &caption, std::function<void()> onClick);
    void pageChanged(int index);
    void supplierChosen(const QString &sn, const QString &name);
    void typedInto(QLineEdit *box);
    void exportGrid(QilanGrid *grid);
    void printList(QilanGrid *grid, const QString &title, QDateEdit *from, QDateEdit *to,
                   const QList<QPair<QString, QString>> &columns, const QStringList &sums,
                   const QMap<QString, QString> &extra = {}, const ListPrint::Notes &notes = {});
    // The list searched again as it was, standing on the number when it is still there.
    void reloadDocuments(const QString &number);
    void keywordDialog(QLineEdit *box, QDateEdit *from, QDateEdit *to, std::function<void(const QString &)> then);
    void applyPage2Keyword(const QString &keyword);
    void hidePanels();
    QilanGrid *visibleGrid() const;
    // The fields of a list row that a document's print takes from the row.
    struct RowFields {
        const char *number, *date, *kind, *note, *amount;
    };
    void viewRow(QilanGrid *grid, const RowFields &fields);
    QDateEdit *dateFrom(Page p) const;
    QDateEdit *dateTo(Page p) const;

    // The lists the grids show; the suppliers are what both panels list.
    struct Lists {
        QueryModel *suppliers, *documents, *lines, *payments;   // page 1
        QueryModel *supplySummary, *supplyFlow;                  // page 2
        QueryModel *salesSummary, *salesFlow;                    // page 3
        QueryModel *accounts;                                    // page 4
        QueryModel *supplierPayments;                            // page 5
        QList<QueryModel *> all() const;
    };
    Lists m_lists;
    bool m_settingUp = false;
    QDate m_docFrom, m_docTo;
    QString m_docKey; // what page 1 was last searched with
    QString m_goodsKeyword; // page 3

private:
    Openers::SupplierAccounts m_request;
};
