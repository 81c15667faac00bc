#pragma once
#include "documents/ui/returnform.h"
#include "purchasing/zdth.h"

#include <functional>

class QTabWidget;
class PurchaseQueryPanel;
class Report;

// "采购退货": one purchase return in entry (first tab) and the query over
// saved returns (second tab).
class TF_Cgth : public ReturnForm {
    Q_OBJECT
public:
    explicit TF_Cgth(QWidget *parent = nullptr);
    // A new return (the menu).
    static void open(QWidget *parent);
    // The receipt form's "退货信息查询": the query page searched for the
    // returns to this supplier.
    static void openReturnsOf(QWidget *parent, const QString &supplierKey);

    // A receipt, or one of its lines, chosen for return in the receipt query
    // or the supplier accounts: `copy` copies it under a return's number.
    using ReturnCopy = std::function<PurchaseReturn::CopyResult(const QString &number)>;
    // The copy of the whole receipt.
    static ReturnCopy wholeReceipt(const QString &receiptNo);
    // Copied under a new return's number, and a return form opened on it
    // over `parent`; false (the refusal shown) when nothing was copied.
    static bool openOnReturn(QWidget *parent, const ReturnCopy &copy, bool whole);
    // Copied under this form's own number and taken over: the form opened
    // the window it was chosen in and goes on with it. False (the refusal
    // shown over `over`) when nothing was copied.
    bool takeReturn(QWidget *over, const ReturnCopy &copy, bool whole);

    void FormActivate() override;
    void FormClose() override;
    void printDocument(int copies) override;
    void previewDocument() override;

    void wholeReturn(); // "整单退货"
    void previewSaved(); // "查看单据" of the query tab
    void runReturnQuery();
    static Report returnReport(const QString &number);

    QTabWidget *tabs;
    QPushButton *btnZdth;
    PurchaseQueryPanel *query;

protected:
    Money payableOfDraft() const override;
    PostingOutcome post() override;
    void afterPosting(const QString &number) override;
    void openPicker() override;
    void addGoods() override;
    void openLineDialog(qint64 lineId) override;
    void partyDetail(int item) override;
    void modifyParty(const QString &sn) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // The lists a return opened on a copied receipt chooses from, and its date.
    void prepareCopiedReturn();
    // Takes over a receipt copied under `number` (whole receipt or one
    // line): supplier, warehouse, handler, remark, payable and refund. Only a
    // whole return ties the receipt, so that saving marks it.
    void beginReturnOf(const PurchaseReturn::SourceReceipt &source, const QString &number, bool whole);
    // The receipt query is open under this form (it opened this return).
    bool overReceiptQuery() const;
    void pickHandler();
    void pickRemark();
    void printReturn(bool preview);

    // This opening shows the query page searched for the returns to a supplier.
    bool m_onQueryPage = false;
    QString m_queryKey;
};
