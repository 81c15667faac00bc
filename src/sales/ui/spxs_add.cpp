/*
 * Stages goods for a sale and corrects rows already staged. Goods picked from a list pass the
 * stock check in pickGoods(), those just created come through createGoods(), and both go on to
 * enterLine(), which opens the line dialog at the rate kept by prepare(). The dialog's callback
 * writes the staged row; editStaged() works the same way on an existing one. The recent list, the
 * split window and the dialog for new rows take their warehouse from request(), so they speak of
 * one sale.
 */
#include "sales/ui/spxs_add.h"
#include "sales/salepickers.h"
#include "sales/salelookups.h"

#include "documents/ui/programcontext.h"
#include "core/lookup.h"
#include "platform/displayformat.h"
#include "ui/grid.h"
#include "documents/ui/openers.h"
#include "ui/messages.h"
#include "masterdata/ui/cgjh_goods_add.h"
#include "purchasing/ui/purchaseui.h"
#include "sales/ui/spxs_sele.h"

#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Built outside the class because the base constructor needs the finished setup before the members
// of TF_Spxs_Add exist.
GoodsPicker::Setup saleLineSetup()
{
    auto s = GoodsPicker::Setup::of(Documents::Kind::Sale, QStringLiteral("TF_Spxs_Add"), QStringLiteral("增加商品(商品销售)"),
                                    QStringLiteral("把左侧选中的的商品添加到当前的销售单据上!--快捷键 F8"));
    s.frequencyCaption = QStringLiteral("按销售频率排序(&X)");
    s.unsavedQuestion = QStringLiteral("所选商品还未保存，是否保存？");
    // A sale offers what its warehouse holds, with that stock; unticking
    // "只显示所选仓库的商品信息(&Y)" offers every goods with its total stock.
    s.warehouseChecked = true;
    s.supplierFilter = false;
    s.salePrices();
    s.listFooter = s.classFooter = QStringLiteral("商品数：");
    return s;
}

}

TF_Spxs_Add::TF_Spxs_Add(QWidget *parent)
    : GoodsPickerEntry(saleLineSetup(), parent)
{
    // The warehouse box is worked from the goods lists' menu.
    chkCk->hide();
    const QString &money = DisplayFormat::MoneyPattern;
    stagedGrid->setColumns({{QStringLiteral("g_name"), QStringLiteral("商品名称"), 200},
                            {QStringLiteral("dw_name"), QStringLiteral("单位"), 60},
                            {QStringLiteral("ts_dj"), QStringLiteral("单价"), 100, money},
                            {QStringLiteral("ts_dzl"), QStringLiteral("打折率"), 70, QStringLiteral("0.00")},
                            {QStringLiteral("ts_sl"), QStringLiteral("数量"), 80},
                            {QStringLiteral("ts_zje"), QStringLiteral("总金额"), 120, money},
                            {QStringLiteral("id"), {}, 0, {}, true},
                            {QStringLiteral("g_sn"), {}, 0, {}, true}});
    stagedGrid->setFooter({{QStringLiteral("g_name"), GridFooter::Text, QStringLiteral("合计：")},
                           {QStringLiteral("ts_sl"), GridFooter::Sum},
                           {QStringLiteral("ts_zje"), GridFooter::Sum}});

    // The recent tab lists either the goods bought in or those sold lately.
    rJh = new QRadioButton(QStringLiteral("最近进货商品"), this);
    rJh->setObjectName(QStringLiteral("rJh"));
    rXs = new QRadioButton(QStringLiteral("最近销售商品"), this);
    rXs->setObjectName(QStringLiteral("rXs"));
    rJh->setChecked(true);
    auto *page = new QWidget(this);
    auto *options = new QHBoxLayout;
    options->addWidget(rJh);
    options->addWidget(rXs);
    options->addStretch();
    auto *pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->addLayout(options);
    pageLayout->addWidget(recentGrid, 1);
    // Signals stay blocked during the swap so that no currentChanged goes out while the window is
    // still being built. The new page goes in at RecentTab, the index the tab is addressed by.
    tabs->blockSignals(true);
    tabs->removeTab(RecentTab);
    tabs->insertTab(RecentTab, page, QStringLiteral("最近商品"));
    tabs->blockSignals(false);
    // The tab widget hid the grid as a page of its own.
    recentGrid->show();
    for (const QString &f : {QStringLiteral("sl"), QStringLiteral("dj")})
        recentGrid->setColumnHidden(f, true);
    // Either choice toggles rXs, on or off, so this one connection relists once for each switch;
    // listening to rJh as well would do it twice.
    connect(rXs, &QRadioButton::toggled, this, [this] { relist(); });

    // "按商品销售频率排序" beside the search box does what the lists' menu
    // item "按销售频率排序(&X)" does; the two always show the same state.
    chkPl = new QCheckBox(QStringLiteral("按商品销售频率排序"), this);
    chkPl->setObjectName(QStringLiteral("chkPl"));
    for (QBoxLayout *row : layout()->findChildren<QBoxLayout *>()) {
        const int at = row->indexOf(chkCk);
        if (at >= 0) {
            row->insertWidget(at + 1, chkPl);
            break;
        }
    }
    if (frequencyAction) {
        chkPl->setChecked(frequencyAction->isChecked());
        connect(frequencyAction, &QAction::toggled, chkPl, [this](bool on) {
            const QSignalBlocker quiet(chkPl);
            chkPl->setChecked(on);
        });
        // trigger() flips the action, so it may run only when the two differ. Ticking the box
        // while the action is off triggers it once; the action's toggled signal then sets the box
        // with its signals blocked, and the exchange ends there.
        connect(chkPl, &QCheckBox::toggled, this, [this](bool on) {
            if (frequencyAction->isChecked() != on)
                frequencyAction->trigger();
        });
    }

    for (QilanGrid *g : {goodsGrid, classGoodsGrid, recentGrid}) {
        QMenu *split = g->menu()->addMenu(QStringLiteral("拆分捆绑商品(&Z)"));
        split->addAction(QStringLiteral("拆分(&Y)"), this, [this] { splitOrBundle(QStringLiteral("cf")); });
        split->addAction(QStringLiteral("捆绑(&Z)"), this, [this] { splitOrBundle(QStringLiteral("kb")); });
    }
}

void TF_Spxs_Add::FormActivate()
{
    // The two buttons exclude each other, so checking rJh also clears a choice of rXs left from
    // before.
    rJh->blockSignals(true);
    rJh->setChecked(true);
    rJh->blockSignals(false);
    GoodsPicker::FormActivate();
}

void TF_Spxs_Add::openRecent(QueryModel &into) const
{
    Sales::Pickers::openRecentGoods(into, rXs->isChecked(), request().warehouseSn);
}

// Mode "kb" asks for a bundle and any other value, such as "cf", for a split. The goods is the
// current row of whichever list is shown; without a current row nothing opens.
void TF_Spxs_Add::splitOrBundle(const QString &mode)
{
    QilanGrid *g = shownGrid();
    if (g->currentRow() < 0)
        return;
    Openers::SplitBundle opening;
    opening.bundle = mode == QLatin1String("kb");
    opening.goodsSn = g->value(QStringLiteral("g_sn")).toString();
    opening.warehouseSn = request().warehouseSn;
    Openers::openSplitBundle(this, opening, QStringLiteral("商品拆分捆绑"));
    // Splitting or bundling changed the stock the lists show.
    relist();
}

Documents::GoodsList::Order TF_Spxs_Add::goodsOrder(Tab) const
{
    // Goods sold most often first.
    return Documents::GoodsList::Order::SoldFirst;
}

// The figure to judge sits in g_kc on the recent list and in kc_sl on the others. With negative
// stock not allowed, 0.5 goes on to enterLine(), while 0 and -2 stop at the message.
void TF_Spxs_Add::pickGoods(const QString &goodsSn, const QilanGrid *grid)
{
    // Stock is a decimal quantity: a fraction left in the warehouse still
    // counts. The recent list offers the goods' whole stock.
    const Money stock = Money::fromVariant(grid->value(grid == recentGrid ? QStringLiteral("g_kc") : QStringLiteral("kc_sl")));
    // The posting's own stock rule, so the window refuses what the posting would.
    const bool zeroAllowed = programPostingContext().stock.allowNegativeStock;
    if (stock <= Money() && !zeroAllowed) {
        Msg::info(this, QStringLiteral("库存为零不能销售！"));
        return;
    }
    enterLine(this, goodsSn, stock);
}

// The dialog opens on the window `over`, which for newly created goods is the one passed by the
// creating dialog. If the new line cannot be read, the error is shown and no dialog opens.
void TF_Spxs_Add::enterLine(QWidget *over, const QString &goodsSn, const Money &stock)
{
    LineRequest line;
    try {
        line = SaleLineDialog::newLine(goodsSn, stock);
    } catch (const DbError &e) {
        Msg::warn(this, e.message());
        return;
    }
    // The dialog reports price, quantity, rate, whereas stageRated() takes price, rate, quantity.
    // All three are Money, so the compiler would not notice a swap. The callback works on its own
    // copy of staged() and returns the error text to the dialog.
    TF_Spxs_Sele::open(over, line, m_rate, {request().warehouseSn, stock},
                       [goodsSn, rows = staged()](const Money &price, const Money &quantity, const Money &rate) mutable {
                           return rows.stageRated(goodsSn, price, rate, quantity).error;
                       });
    reloadStaged();
}

void TF_Spxs_Add::editStaged(qint64 id, const QString &goodsSn, const Money &price, const Money &quantity)
{
    LineRequest r;
    r.goodsSn = goodsSn;
    r.price = price;
    r.quantity = quantity;
    // The 1 is only a starting value: if any of the reads below fails, the dialog stays shut, so
    // it never passes off 1 as the row's stored rate.
    Money rate = Money::fromInt(1), total;
    try {
        r.stock = Money::fromString(stockInWarehouse(request().warehouseSn, goodsSn));
        rate = Sales::stagedRate(id);
        total = Sales::goodsTotalStock(goodsSn);
    } catch (const DbError &e) {
        Msg::warn(this, e.message());
        return;
    }
    // The shown stock is the warehouse's; negative stock is judged on the goods' total.
    TF_Spxs_Modi::open(this, r, rate, {QString(), total},
                       [id, rows = staged()](const Money &p, const Money &q, const Money &rate) mutable {
                           return rows.changeRated(id, p, rate, q).error;
                       });
}

void TF_Spxs_Add::createGoods()
{
    TF_Cgjh_Goods_Add::open(this, [this](QWidget *over, const QString &goodsSn, const QString &openingStock) {
        enterLine(over, goodsSn, Money::fromString(openingStock));
    });
}
