#pragma once
// A worked day of the seeded shop (BusinessFixture::seedSalesBusiness), posted
// through the services the windows call, so that every statistics, accounts
// and finance window has figures to show: receipts from two suppliers (one
// paid in part), a purchase return, wholesale sales to members (one on
// credit, one partly from stored value), counter sales (cash, stored value,
// bank card), gifts for points, a count card bought and used, a customer
// return, a top-up, a member's payment, a supplier payment with a write-off,
// a stock transfer, a loss, a stock count, an expense and an income.
// scripts/seed-demo writes it into a home folder; a test reads it back.
#include "businessfixture.h"

#include "accounts/partypayment.h"
#include "core/datamodule.h"
#include "core/session.h"
#include "core/querymodel.h"
#include "documents/ui/programcontext.h"
#include "finance/otherentries.h"
#include "inventory/lossoverflowposting.h"
#include "inventory/stockcount.h"
#include "inventory/transferposting.h"
#include "masterdata/ckglregister.h"
#include "masterdata/fkfsregister.h"
#include "masterdata/partnerregister.h"
#include "masterdata/userregister.h"
#include "members/countcards.h"
#include "members/goodsmarks.h"
#include "members/storedvalue.h"
#include "platform/clock.h"
#include "purchasing/purchasereturn.h"
#include "purchasing/receiptposting.h"
#include "purchasing/zdth.h"
#include "sales/countercarduse.h"
#include "sales/countergifts.h"
#include "sales/counterlines.h"
#include "sales/counterprice.h"
#include "sales/countersale.h"
#include "sales/saleposting.h"
#include "sales/salesreturnposting.h"

#include <QDateTime>
#include <QStringList>

namespace WorkedDay {

inline const QString Operator = QStringLiteral("admin");
inline const QString MainWarehouse = QStringLiteral("100001");
inline const QString OnCredit = BusinessFixture::Referrer;           // 李推荐: buys on credit, pays 100 later
inline const QString FromCard = BusinessFixture::WholesaleMember;     // 王批发: pays partly from stored value, returns one
inline const QString Retail = BusinessFixture::RetailMember;          // 陈零售: tops up, pays from the card, a count card
inline const QString GoldMember = BusinessFixture::TopReferrer;       // 赵上级: bank card, gifts for points

// True when the set holds a document, voucher or journal entry of any kind:
// a worked day goes only into a set without business.
inline bool hasBusiness()
{
    for (const char *table : {"jxc_jhd", "jxc_thd", "jxc_ghsfk", "jxc_lsxsd", "jxc_xsthd", "jxc_khfk", "jxc_kcdbd",
                              "jxc_bsd", "jxc_byd", "jxc_kcpd", "jxc_hyxf", "jxc_yyfy", "jxc_xjyh"})
        if (!dm().queryScalar(QStringLiteral("select 1 from %1 limit 1").arg(QLatin1String(table))).isEmpty())
            return true;
    return false;
}

namespace detail {

inline Money m(const char *text) { return Money::fromString(QString::fromLatin1(text)); }

inline Documents::DocumentLine line(const char *goods, const char *price, const char *quantity)
{
    Documents::DocumentLine l;
    l.goodsSn = QString::fromLatin1(goods);
    l.price = m(price);
    l.quantity = m(quantity);
    l.amount = l.fullAmount = l.price * l.quantity;
    return l;
}

// Throws the step's message when a posting says it failed.
struct Failed {
    QString message;
};
inline QString check(const QString &step, bool ok, const QString &error, const QString &number = QString())
{
    if (!ok)
        throw Failed{step + QStringLiteral("：") + (error.isEmpty() ? QStringLiteral("未能保存") : error)};
    return number;
}
inline QString check(const QString &step, const Documents::PostingOutcome &o) { return check(step, o.ok, o.error, o.number); }
inline void check(const QString &step, const QString &refusal) { check(step, refusal.isEmpty(), refusal); }

// What a receipt and a sale of the day share: the main warehouse, the
// salesman, today, the lines and the cash paid.
template <class Document>
Document dayDocument(QList<Documents::DocumentLine> lines, const char *paid)
{
    Document d;
    d.warehouseSn = MainWarehouse;
    d.handlerSn = BusinessFixture::Salesman;
    d.date = Clock::today();
    d.lines = std::move(lines);
    d.paid = m(paid);
    d.accountName = QStringLiteral("现金");
    d.operatorName = Operator;
    return d;
}

inline QString receipt(const QString &supplierSn, QList<Documents::DocumentLine> lines, const char *paid, const char *remark)
{
    auto r = dayDocument<Purchasing::Receipt>(std::move(lines), paid);
    r.supplierSn = supplierSn;
    r.remark = QString::fromUtf8(remark);
    return check(QStringLiteral("采购进货"), Purchasing::postReceipt(r, programPostingContext()));
}

inline QString sale(const QString &memberSn, QList<Documents::DocumentLine> lines, const char *paid, const char *mode)
{
    auto s = dayDocument<Sales::Sale>(std::move(lines), paid);
    s.memberSn = memberSn;
    s.settleMode = Sales::settleModeFor(Sales::saleDueOf(s.lines), s.paid, QString::fromLatin1(mode));
    return check(QStringLiteral("商品销售"), Sales::postSale(s, programPostingContext()));
}

// Cash on one document of the party, the rest settled as `mode` says.
inline PartyPayment::Request payment(const QString &partySn, const QString &documentNo, const char *amount, const char *mode)
{
    PartyPayment::Request r;
    r.partySn = partySn;
    r.documentNo = documentNo;
    r.amount = m(amount);
    r.method = r.accountName = QStringLiteral("现金");
    r.handlerSn = BusinessFixture::Salesman;
    r.date = Clock::today();
    r.settleMode = QString::fromLatin1(mode);
    return r;
}

// One counter sale of the goods at the member's counter price and class rate.
inline QString counterSale(const QString &memberSn, const char *goods, int quantity, const char *rate,
                           Sales::CounterPayKind kind)
{
    const QString g = QString::fromLatin1(goods);
    check(QStringLiteral("零售销售"), Sales::CounterLines::stage(Operator, memberSn, g,
                                                           Sales::counterPriceOf(g, memberSn, Clock::now()), m(rate),
                                                           Money::fromInt(quantity)));
    Sales::CounterSale s;
    s.memberSn = memberSn;
    s.warehouseSn = MainWarehouse;
    s.handlerSn = BusinessFixture::Salesman;
    s.charged = Sales::counterDue(Operator).rounded(2);
    s.payment.kind = kind;
    s.payment.tendered = s.charged;
    s.operatorName = Operator;
    return check(QStringLiteral("零售销售"), Sales::postCounterSale(s, programPostingContext()));
}

inline QString stockLoss(const char *goods, const char *quantity)
{
    Inventory::LossOverflow d;
    d.kind = Inventory::LossOverflowKind::Loss;
    d.warehouseSn = MainWarehouse;
    d.handlerSn = BusinessFixture::Salesman;
    d.date = Clock::today();
    d.note = QStringLiteral("搬运损坏");
    Documents::DocumentLine l = line(goods, "50", quantity);
    l.note = QStringLiteral("包装破损");
    d.lines = {l};
    d.operatorName = Operator;
    const Inventory::Confirmation c = Inventory::confirmLossOverflow(d, programPostingContext());
    check(QStringLiteral("商品报损"), c.ok, c.error);
    return check(QStringLiteral("商品报损"), Inventory::postLossOverflow(d, c.ticket, programPostingContext()));
}

inline void stockCount(const char *goods, const char *counted)
{
    namespace SC = Inventory::StockCount;
    SC::Line l;
    l.number = SC::newSheetNumber(Clock::now());
    l.goodsSn = QString::fromLatin1(goods);
    l.warehouseSn = MainWarehouse;
    l.date = Clock::today();
    l.bookQty = Money::fromString(
        dm().queryScalar(QStringLiteral("select kc_sl from jxc_kcsp where g_sn=? and ck_sn=?"), {l.goodsSn, MainWarehouse}));
    l.counted = m(counted);
    l.note = QStringLiteral("月中盘点");
    l.operatorName = Operator;
    SC::addLine(l);
    QueryModel candidates;
    SC::listCandidates(candidates, {});
    SC::setTicked(l.number, true);
    check(QStringLiteral("库存盘点"), SC::correct(programPostingContext()));
    SC::clearCandidates();
}

inline void otherEntry(bool income, const QString &type, const char *amount, const char *note)
{
    check(QStringLiteral("费用类型"), ExpenseTypeRegister::add(type, QString(), income ? 1 : 0).ok, QString());
    Finance::OtherEntries::Entry e;
    e.income = income;
    e.type = type;
    e.amount = m(amount);
    e.handlerSn = BusinessFixture::Salesman;
    e.handlerName = QStringLiteral("李销售");
    e.accountName = QStringLiteral("现金");
    e.note = QString::fromUtf8(note);
    e.operatorName = Operator;
    e.day = Clock::today();
    check(income ? QStringLiteral("其他收入") : QStringLiteral("费用支出"),
          Finance::OtherEntries::record(e, programPostingContext()));
}

inline QString supplier(const char *name, const char *contact)
{
    PartnerInput in;
    in.name = QString::fromUtf8(name);
    in.contact = QString::fromUtf8(contact);
    const Documents::PostingOutcome r = PartnerRegister::add(PartnerKind::Supplier, in);
    return check(QStringLiteral("供货商"), r.ok, r.error, r.number);
}

// The salesman handles the day's purchases and stock moves too: every
// document window offers him as its handler, so a first receipt, transfer or
// loss typed by hand can name him as the seeded ones do.
inline void handlers()
{
    const qint64 id = EmployeeRegister::idOf(BusinessFixture::Salesman);
    EmployeeInput salesman;
    check(QStringLiteral("经办人"), id != 0 && EmployeeRegister::load(id, &salesman), QString());
    salesman.purchase = salesman.sales = salesman.stock = true;
    const Documents::PostingOutcome r = EmployeeRegister::modify(id, salesman);
    check(QStringLiteral("经办人"), r.ok, r.error);
}

inline void day()
{
    using namespace Sales;
    handlers();
    const QString dongfeng = supplier("东风配件", "周经理");
    const QString huashun = supplier("华顺汽配", "孙经理");
    WarehouseInput second;
    second.name = QStringLiteral("二号仓库");
    const Documents::PostingOutcome store = WarehouseRegister::add(second);
    check(QStringLiteral("仓库"), store.ok, store.error);

    // Purchasing: two receipts, the second paid in part, and two of its
    // wipers sent back.
    receipt(dongfeng, {line("30000001", "8", "50"), line("30000002", "50", "10")}, "900", "早班进货");
    const QString partPaid = receipt(huashun, {line("30000003", "20", "20"), line("30000006", "12.5", "20")}, "400", "先付一部分");
    const QString returnNo = PurchaseReturn::nextNumber(Clock::today());
    const qint64 wiperLine = dm().queryScalar(QStringLiteral("select id from jxc_jhsp where j_sn=? and g_sn='30000003'"),
                                              {partPaid}).toLongLong();
    const PurchaseReturn::CopyResult copied = PurchaseReturn::copyReceiptLine(wiperLine, returnNo, Operator);
    check(QStringLiteral("采购退货"), copied.ok, copied.error);
    const QList<PurchaseReturn::Line> drafts = PurchaseReturn::draftLines(returnNo);
    check(QStringLiteral("采购退货"), drafts.size() == 1, QString());
    check(QStringLiteral("采购退货"), PurchaseReturn::changeLine(drafts.first().draftId, m("20"), m("2")));
    PurchaseReturn::Doc back;
    back.number = returnNo;
    back.supplierSn = huashun;
    back.supplierName = QStringLiteral("华顺汽配");
    back.warehouseSn = MainWarehouse;
    back.warehouseName = dm().queryScalar(QStringLiteral("select ck_name from jxc_ckxx where ck_sn=?"), {MainWarehouse});
    back.handlerSn = BusinessFixture::Salesman;
    back.handlerName = QStringLiteral("李销售");
    back.date = Clock::today();
    back.refund = m("40");
    back.remark = QStringLiteral("两只雨刮器有划痕");
    back.accountName = QStringLiteral("现金");
    back.operatorName = Operator;
    check(QStringLiteral("采购退货"), PurchaseReturn::post(back, programPostingContext()));

    // Wholesale: one member buys on credit, one pays 25 and the rest from
    // the stored value on the card.
    const QString credit = sale(OnCredit, {line("30000002", "88", "2")}, "0", "");
    sale(FromCard, {line("30000001", "15", "5")}, "25", "qk");

    // Member money: a top-up, then a payment on the credit sale.
    Members::TopUp t;
    t.memberSn = Retail;
    t.paid = m("200");
    const Money factor = Members::StoredValue::factorOf(Retail);
    t.credited = factor.isZero() ? t.paid : t.paid * factor;
    t.note = QStringLiteral("充值");
    t.payment = Members::MemberPayment::exact(t.paid);
    check(QStringLiteral("会员充值"), Members::StoredValue::topUp(t, programPostingContext(), {}));
    check(QStringLiteral("会员付款"), PartyPayment::post(PartyPayment::Party::Member, payment(OnCredit, credit, "100", "qk"),
                                                     programPostingContext()));

    // The counter: cash from a walk-in, the stored value of a card, a bank card.
    counterSale(QStringLiteral("100001"), "30000001", 2, "1", CounterPayKind::Cash);
    counterSale(Retail, "30000006", 3, "1", CounterPayKind::StoredValue);
    counterSale(GoldMember, "30000002", 1, "0.9", CounterPayKind::Card);
    // Gifts for points: spark plugs at 50 points each from the main warehouse.
    check(QStringLiteral("积分兑换"), Members::GoodsMarks::markGift(QStringLiteral("30000006"), 50, MainWarehouse, false));
    check(QStringLiteral("积分兑换"),
          GiftRedemption::redeem(GoldMember, QStringLiteral("30000006"), m("2"), Operator, Clock::today()));
    // A count card of five oil changes, and the first one used.
    Members::StagedItem item;
    item.goodsSn = QStringLiteral("30000001");
    item.amount = m("100");
    item.uses = 5;
    item.note = QStringLiteral("换机油五次");
    Members::CountCards::stage(Operator, item);
    check(QStringLiteral("计次卡"), Members::CountCards::save(Retail, Members::MemberPayment::exact(m("100")),
                                                        programPostingContext()));
    const qint64 cardItem = dm().queryScalar(QStringLiteral("select id from jxc_hycs where hy_sn=? order by id desc limit 1"),
                                             {Retail}).toLongLong();
    check(QStringLiteral("计次消费"), CountCardUse::setTicked(Retail, cardItem, true));
    check(QStringLiteral("计次消费"), CountCardUse::setCount(Retail, cardItem, 1));
    check(QStringLiteral("计次消费"), CountCardUse::use(Retail, QStringLiteral("换机油"), programPostingContext()));

    // A customer return: one oil filter back from the card member's sale.
    SalesReturn r;
    r.memberSn = FromCard;
    r.warehouseSn = MainWarehouse;
    r.handlerSn = BusinessFixture::Salesman;
    r.date = Clock::today();
    r.lines = {line("30000001", "15", "1")};
    r.due = returnDueOf(r.lines);
    r.refunded = r.due;
    r.accountName = QStringLiteral("现金");
    r.remark = QStringLiteral("型号不对");
    r.operatorName = Operator;
    check(QStringLiteral("顾客退货"), postSalesReturn(r, programPostingContext()));

    // The part-paid supplier: 200 more on that receipt, the rest written off.
    PartyPayment::Request p = payment(huashun, partPaid, "200", "yh");
    p.note = QStringLiteral("余款抹零");
    check(QStringLiteral("供货商付款"), PartyPayment::post(PartyPayment::Party::Supplier, p, programPostingContext()));

    // Stock: five filters to the second warehouse, a broken brake pad, and a
    // count that finds one spark plug short.
    Inventory::Transfer move;
    move.fromWarehouseSn = MainWarehouse;
    move.toWarehouseSn = store.number;
    move.handlerSn = BusinessFixture::Salesman;
    move.date = Clock::today();
    move.note = QStringLiteral("补货");
    move.lines = {line("30000001", "8", "5")};
    move.operatorName = Operator;
    check(QStringLiteral("库存调拨"), Inventory::postTransfer(move, programPostingContext()));
    stockLoss("30000002", "1");
    const Money plugs = Money::fromString(
        dm().queryScalar(QStringLiteral("select kc_sl from jxc_kcsp where g_sn='30000006' and ck_sn=?"), {MainWarehouse}));
    stockCount("30000006", qPrintable((plugs - Money::fromInt(1)).toString()));

    // Money besides the goods.
    otherEntry(false, QStringLiteral("水电费"), "120", "本月电费");
    otherEntry(true, QStringLiteral("废品回收"), "35", "旧机油桶");
}

}

// Seeds the shop and works the day, at the clock's today, in one
// transaction. "" or the message; a set that already holds business is
// refused and left as it is.
inline QString seed()
{
    if (hasBusiness())
        return QStringLiteral("该账套已有业务单据，不能写入演示数据。");
    editSession().operatorName = Operator;
    // All or nothing: a step that fails leaves the set as it was.
    try {
        Transaction tx;
        const QString shop = BusinessFixture::seedSalesBusiness();
        if (!shop.isEmpty())
            return shop;
        detail::day();
        tx.commit();
    } catch (const detail::Failed &f) {
        return f.message;
    } catch (const DbError &e) {
        return e.message();
    }
    return QString();
}

}
