#pragma once
#include "documents/ui/openers.h"
#include "documents/ui/returnform.h"
#include "sales/salesreturnposting.h"
#include "sales/ui/salesdocprint.h"

#include <functional>

class QTabWidget;
class XsthQueryPanel;

// "顾客退货": one customer return in entry (first tab) and the saved returns
// in three views with their prints (second tab). The lines are the return's
// draft lines under the shown number until the save posts them. The member is
// the window's own value.
class TF_Xsth : public ReturnForm {
    Q_OBJECT
public:
    explicit TF_Xsth(QWidget *parent = nullptr);

    // What an opening starts from.
    struct Request {
        // The history tab searched for this customer text (the sales
        // window's "查看退货").
        QString historyKey;
        // A sale, or one of its lines, taken into the return before it
        // shows (takeSale() or takeSaleLine()): "" or the refusal.
        std::function<QString(TF_Xsth *)> take;
        // Opened by the sales query, which stays open below: choosing a
        // sale there again is refused.
        bool overSalesQuery = false;
    };
    // Opens the return for the request; "" once it ran, else the refusal of
    // `take` (the window did not show; the caller says why).
    static QString open(QWidget *parent, const Request &request);
    static void open(QWidget *parent) { open(parent, Request()); }

    void FormActivate() override;
    void FormClose() override;
    void printDocument(int copies) override;
    void previewDocument() override;

    // A sale taken into this return: the whole sale (tied to the return, so
    // that saving marks it returned whole) or one of its lines. The window
    // takes the sale's member, warehouse, handler, amounts and remark, and
    // an opening that has not shown yet starts on all of it. "" or the
    // refusal.
    QString takeSale(const QString &saleNo);
    QString takeSaleLine(qint64 saleLineId);
    // The sale this return takes back whole; "" for none.
    QString wholeSaleNo() const { return m_whole.source(); }
    // The one sale this return's lines were taken from line by line; "" for
    // none, or lines of more than one.
    QString lineSaleNo() const { return m_lineSale.sourceFor(number()); }

    void wholeReturn(); // F7
    void previewSaved(); // "查看单据"
    Money memberRate() const { return m_memberRate; }

    QTabWidget *tabs;
    XsthQueryPanel *query;

protected:
    void documentStarted() override;
    void numberChanged(const QString &from, const QString &to) override;
    void discardDraft() override;
    void openLines(QueryModel &into) const override;
    Money payableOfDraft() const override;
    PostingOutcome post() override;
    void afterPosting(const QString &number) override;
    void openPicker() override;
    void addGoods() override;
    void openLineDialog(qint64 lineId) override;
    void partyChosen() override;
    void partyDetail(int item) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildQueryTab(QWidget *page);
    QString applyHandover(const QString &error, const Sales::SaleHandover &h);
    // "往来账务(客户)" searched for this return's customer text.
    void openAccounts(Openers::CustomerAccounts::Start start, const QString &caption);
    void openSalesQuery();
    Sales::SalePrintValues printValues() const;
    void printSaved(const QString &number);

    Money m_memberRate = Money::fromInt(1);
    // The sale the lines were taken from one by one, tied to the return's
    // number as a whole sale is; tied to none once a second sale's line joins.
    WholeReturnTie m_lineSale;
    QString m_historyKey;      // the history's search of this opening
    bool m_overSalesQuery = false;
};
