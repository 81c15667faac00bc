/*
 * Stages goods for a member's counter sale, or for a return when m_returning is set. pickGoods
 * gathers stock, price and any return limit, then TF_Qtxs_Sele settles the line and its callback
 * stages a row through CounterLines. editStaged sends an existing row through TF_Qtxs_Modi, and
 * takeStagedRows or discardStagedRows ends the batch. Rows are reached by operator name, so
 * staging and confirming must use the same one. prepare has to run before a pick, since price,
 * return limit and proposed rate depend on what it stores.
 */
#include "sales/ui/qtxs_add2.h"
#include "sales/salelookups.h"

#include "documents/ui/programcontext.h"
#include "core/lookup.h"
#include "platform/clock.h"
#include "ui/grid.h"
#include "ui/messages.h"
#include "sales/counterlines.h"
#include "sales/counterprice.h"

#include <QCheckBox>
#include <QLineEdit>

namespace {

const QString Caption = QStringLiteral("商品信息(商品销售)");

// Starts from the general counter sale setup and changes only what differs here. The names and
// captions are arguments so that a derived picker can reuse the rest through the protected
// constructor.
GoodsPicker::Setup setup(const QString &objectName, const QString &caption, const QString &listCaption)
{
    auto s = GoodsPicker::Setup::of(Documents::Kind::CounterSale, objectName, caption,
                                    QStringLiteral("把左侧选中的的商品添加到消费单上!--快捷键 F8"));
    s.searchLabel = QStringLiteral("输入商品编号或名称查询：");
    s.listCaption = listCaption;
    s.frequencySort = false;
    s.newGoods = false;
    // The counter sells from the warehouse's stock rows: no filter boxes.
    s.warehouseOnly = true;
    s.filters = false;
    s.unsavedQuestion = QStringLiteral("所选商品还未保存，是否保存？");
    s.salePrices().stagedPriceCaption = QStringLiteral("单价");
    // The counter's rate (the member level's discount) stands beside the
    // price it reduced, or the row's amount does not follow from them.
    s.stagedRate = true;
    s.stagedRateCaption = QStringLiteral("折扣率");
    s.listFooter = s.classFooter = QStringLiteral("记录数：");
    return s;
}

}

TF_Qtxs_Sele::TF_Qtxs_Sele(QWidget *parent)
    : SaleLineEntry(QStringLiteral("TF_Qtxs_Sele"), Caption, parent, true)
{
}

TF_Qtxs_Modi::TF_Qtxs_Modi(QWidget *parent)
    : SaleLineDialog(QStringLiteral("TF_Qtxs_Modi"), Caption, parent, true)
{
}

void TF_Qtxs_Modi::FormActivate()
{
    SaleLineDialog::FormActivate();
    // Has to follow the base activation, so that it has the last word on whether the price can be
    // typed.
    setPriceEditable(true);
}

// Works from the stored row, not from grid values: price, quantity and rate are read again by id
// and operator. A row that is not found returns false without a message; a database error warns
// first.
bool TF_Qtxs_Modi::editRow(QWidget *parent, const QString &operatorName, qint64 id, const QString &goodsSn,
                           const QString &warehouseSn, const QString &returnMemberSn)
{
    LineRequest r;
    r.goodsSn = goodsSn;
    Money rate = Money::fromInt(1);
    SaleLineDialog::Checks checks;
    try {
        const Sales::StagedRow row = Sales::stagedRow(id, operatorName);
        if (!row.found)
            return false;
        r.price = row.price;
        r.quantity = row.quantity;
        rate = row.rate;
        // Stock is a decimal quantity: a fraction left still counts.
        r.stock = Money::fromString(stockInWarehouse(warehouseSn, goodsSn));
        // The id goes along because this row is already staged, unlike in pickGoods, where the new
        // line does not exist yet.
        if (!returnMemberSn.isEmpty()) {
            checks.returnQuestion = true;
            checks.returnLimit =
                Sales::CounterLines::returnable(operatorName, returnMemberSn, goodsSn, Clock::today(), id);
        }
    } catch (const DbError &e) {
        Msg::warn(parent, e.message());
        return false;
    }
    // Stock does not bound goods coming back. With 3 in stock a sale is checked against 3, while a
    // return gets the largest raw value here and is held by returnLimit instead.
    checks.stockLimit = returnMemberSn.isEmpty() ? r.stock : Money::fromRaw(INT64_MAX);
    return runSale<TF_Qtxs_Modi>(parent, r, rate, checks, [id, operatorName](const Money &p, const Money &q, const Money &rate) {
        return Sales::CounterLines::change(operatorName, id, p, rate, q).error;
    });
}

TF_Qtxs_Add2::TF_Qtxs_Add2(QWidget *parent)
    : TF_Qtxs_Add2(QStringLiteral("TF_Qtxs_Add2"), QStringLiteral("添加商品(商品销售)"), QString(), parent)
{
}

TF_Qtxs_Add2::TF_Qtxs_Add2(const QString &objectName, const QString &caption, const QString &listCaption,
                           QWidget *parent)
    : GoodsPickerEntry(setup(objectName, caption, listCaption), parent)
{
}

Documents::GoodsList::Order TF_Qtxs_Add2::goodsOrder(Tab) const
{
    return Documents::GoodsList::Order::SoldFirst;
}

Documents::GoodsList::StagedRows TF_Qtxs_Add2::stagedRows() const
{
    // The checkout's own lines share the table: they carry the member's code.
    return Documents::GoodsList::StagedRows::WithoutMember;
}

// Names the member for the picked rows, which stagedRows lists as rows without one until then.
QString TF_Qtxs_Add2::takeStagedRows()
{
    return Sales::CounterLines::confirmPicked(request().operatorName, m_memberSn).error;
}

QString TF_Qtxs_Add2::discardStagedRows()
{
    return Sales::CounterLines::discardPicked(request().operatorName).error;
}

void TF_Qtxs_Add2::pickGoods(const QString &goodsSn, const QilanGrid *grid)
{
    Money stock;
    LineRequest r;
    try {
        // The recent tab has no warehouse row: the goods' total stands for it.
        stock = grid == recentGrid
                    ? Sales::goodsTotalStock(goodsSn)
                    : Money::fromVariant(grid->value(QStringLiteral("kc_sl")));
        r.goodsSn = goodsSn;
        r.price = Sales::counterPriceOf(goodsSn, m_memberSn, Clock::now());
        r.quantity = Money::fromInt(1);
        r.stock = stock;
    } catch (const DbError &e) {
        Msg::warn(this, e.message());
        return;
    }
    // The posting's own stock rule, so the window refuses what the posting would.
    const bool zeroAllowed = programPostingContext().stock.allowNegativeStock;
    // Negative stock is refused like zero: 0 or -2 stops here, 0.5 goes on. Returns skip the test.
    if (!m_returning && stock <= Money() && !zeroAllowed) {
        Msg::info(this, QStringLiteral("库存为零不能销售！"));
        return;
    }
    const QString operatorName = request().operatorName;
    SaleLineDialog::Checks checks{request().warehouseSn, stock};
    if (m_returning) {
        checks = {QString(), Money::fromRaw(INT64_MAX)};
        checks.returnQuestion = true;
        try {
            checks.returnLimit = Sales::CounterLines::returnable(request().operatorName, m_memberSn, goodsSn, Clock::today());
        } catch (const DbError &e) {
            Msg::warn(this, e.message());
            return;
        }
    }
    TF_Qtxs_Sele::open(this, r, m_rate, checks, [goodsSn, operatorName](const Money &p, const Money &q, const Money &rate) {
        return Sales::CounterLines::stage(operatorName, QString(), goodsSn, p, rate, q).error;
    });
    // Runs whether the dialog was confirmed or left, as its result is not looked at.
    reloadStaged();
}

// Price and quantity stay unnamed because editRow reads the stored row itself. A member is passed
// only for a return, which switches editRow to the return limit.
void TF_Qtxs_Add2::editStaged(qint64 id, const QString &goodsSn, const Money &, const Money &)
{
    TF_Qtxs_Modi::editRow(this, request().operatorName, id, goodsSn, request().warehouseSn,
                          m_returning ? m_memberSn : QString());
}
