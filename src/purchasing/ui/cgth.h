#pragma once
#include "documents/ui/documentform.h"
#include "purchasing/zdth.h"

class QTabWidget;
class PurchaseQueryPanel;
class Report;

// "采购退货": one purchase return in entry (first tab) and the query over
// saved returns (second tab).
class TF_Cgth : public DocumentForm {
    Q_OBJECT
public:
    explicit TF_Cgth(QWidget *parent = nullptr);

    void FormActivate() override;
    void FormClose() override;
    void printDocument(int copies) override;
    void previewDocument() override;

    // Fills the handler and warehouse lists as the whole return from the
    // document query does when it opens this form itself.
    void fillListsForWholeReturn();
    // Takes over a receipt copied under `number` (whole receipt or one
    // line): supplier, warehouse, handler, remark, payable and refund. Only a
    // whole return ties the receipt, so that saving marks it. The next
    // opening keeps all of it.
    void beginReturnOf(const PurchaseReturn::SourceReceipt &source, const QString &number, bool whole);
    // The next opening shows the query page with the returns to this supplier.
    void showReturnsOf(const QString &supplierKey) { m_queryKey = supplierKey; }

    void wholeReturn(); // "整单退货"
    void previewSaved(); // "查看单据" of the query tab
    void runReturnQuery();
    static Report returnReport(const QString &number);

    QTabWidget *tabs;
    QPushButton *btnZdth;
    PurchaseQueryPanel *query;

protected:
    void documentStarted() override;
    void numberChanged(const QString &from, const QString &to) override;
    Money payableOfDraft() const override;
    void discardDraft() override;
    PostingOutcome post() override;
    void afterPosting(const QString &number) override;
    QDialog *createPicker() override;
    void addGoods() override;
    QDialog *createLineDialog(qint64 lineId) override;
    void showLineButtons(bool haveLines) override;
    void partyDetail(int item) override;
    void modifyParty(const QString &sn) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildQueryTab(QWidget *page);
    void pickHandler();
    void pickRemark();
    void printReturn(bool preview);

    QString m_wholeReturnOf; // receipt this return takes back whole
    QString m_tieNumber;     // the number those lines stand under
    QString m_queryKey;      // supplier key of the next opening's query page
    bool m_continuing = false; // the next opening keeps the return handed over
    bool m_skip = false;     // the print dialog came up: the next activation does nothing
};
