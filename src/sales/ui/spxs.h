#pragma once
#include "documents/ui/openers.h"
#include "documents/ui/documentform.h"
#include "ui/windowentry.h"
#include "sales/ui/salesdocprint.h"

class QAction;

// "商品销售": one wholesale sale in entry. Its lines are the sale's draft
// lines under the shown number; saving posts the sale to the member
// shown in the window and starts the next one. The member is the window's
// own value: the windows opened from here are told it and cannot change it.
class TF_Spxs : public DocumentForm {
    Q_OBJECT
public:
    explicit TF_Spxs(QWidget *parent = nullptr);
    // The sale window for one opening.
    static void open(QWidget *parent) { Windows::run<TF_Spxs>(parent); }


    // "本单据数据暂存(挂单)" and "取出暂存单据(解挂)".
    void park();
    void restore();
    // The hidden import menu's "从Excel导入商品销售单(&E)" and "从采购进货单导入商品(&Z)".
    void importWorkbook();
    void importReceipt();
    // The settlement of the last save attempt ("yh", "qk" or "").
    QString settleMode() const { return m_settleMode; }
    // The class discount proposed as the rate of new lines.
    Money memberRate() const { return m_memberRate; }

    QAction *actPark, *actRestore;

protected:
    Report documentReport() const override;
    void documentStarted() override;
    void openLines(QueryModel &into) const override;
    bool settle(const Money &payable, const Money &paid) override;
    PostingOutcome post() override;
    void afterPosting(const QString &number) override;
    void openPicker() override;
    void openLineDialog(qint64 lineId) override;
    QString addBarcode(const QString &barcode) override;
    void partyChosen() override;
    void partyDetail(int item) override;
    void keyPressEvent(QKeyEvent *event) override;
    void addNewGoods() override;
    void importLines(int index) override { index == 0 ? importWorkbook() : importReceipt(); }

private:
    bool haveWarehouse();
    // "往来账务(客户)" searched for this sale's customer text.
    void openAccounts(Openers::CustomerAccounts::Start start, const QString &caption);
    Sales::SalePrintValues printValues() const;
    // Whether the member's card pays the unpaid rest of a sale: the save's
    // dialog then offers and preselects it. Throws DbError.
    bool cardCoversRest(const Money &payable, const Money &paid) const;

    QString m_settleMode;
    Money m_memberRate = Money::fromInt(1);
    // The member as it stood before the last posting: the automatic print
    // shows the figures before this sale.
    Sales::MemberSnapshot m_memberBefore;
    // What the member's stored value paid of the sale just posted, as saved.
    Money m_postedStored;
    bool m_printingPosted = false;
};
