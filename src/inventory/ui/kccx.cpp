/*
 * Shows the current stock, the purchases and sales of goods over a period, and the goods by class,
 * on three tabs with query models of their own. The stock filters are gathered in btnCx1Click,
 * while the other two tabs load when they are switched to. The global gStockQueryResetting is "1"
 * while code changes the stock filters, so that their signals do not query for each change. From
 * the selected row the form leads on to the ledger, the average cost, the split and bundle wizard
 * and the reference lists. Printing and export first have the grid's model read in its remaining
 * rows.
 */
#include "inventory/ui/kccx.h"
#include "ui/captionfit.h"

#include "core/fieldtext.h"
#include "core/querymodel.h"
#include "core/money.h"
#include "inventory/stockquery.h"
#include "core/dberror.h"
#include "core/lookup.h"
#include "inventory/stockfilter.h"
#include "inventory/ui/cfkb.h"
#include "inventory/ui/kccx_cx.h"
#include "inventory/ui/kccx_jj.h"
#include "inventory/ui/kccxmx.h"
#include "inventory/ui/referencelinks.h"
#include "inventory/ui/stockui.h"
#include "masterdata/goodsclass.h"
#include "masterdata/ui/goodsclasstree.h"
#include "platform/clock.h"
#include "masterdata/ui/partnerui.h"
#include "ui/windowentry.h"
#include "ui/grid.h"
#include "ui/messages.h"
#include "ui/printservice.h"
#include "ui/reportlayouts.h"
#include "platform/displayformat.h"

#include <QApplication>
#include <QHash>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QMenu>
#include <QTabWidget>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QVBoxLayout>

namespace {
// The stock list's sold figure, which counts no count-card use, beside the
// goods statistics' 销售数量, which does.
const QString SoldOnStock = QStringLiteral("销售总数(不含计次)");
}

TF_Kccx::TF_Kccx(QWidget *parent)
    : QilanForm(parent)
    , m_stock(new QueryModel(this))
    , m_period(new QueryModel(this))
    , m_goods(new QueryModel(this))
    , m_classes(new QueryModel(this))
{
    setWindowTitle(QStringLiteral("当前库存查询"));
    resize(1000, 620);

    comCk = new QComboBox(this);
    comCk->setObjectName(QStringLiteral("comCk"));
    tsplb = new QLineEdit(this);
    tsplb->setObjectName(QStringLiteral("tsplb"));
    tsplb->setReadOnly(true);
    // The box cannot be typed in. A mouse press on it reaches eventFilter, which shows the class
    // panel.
    tsplb->installEventFilter(this);
    tkey = PartnerUi::edit(this, QStringLiteral("tkey"), 50);
    chk0 = new QCheckBox(QStringLiteral("不显示库存为零的商品"), this);
    chk0->setObjectName(QStringLiteral("chk0"));
    chkJy = new QCheckBox(QStringLiteral("显示禁用商品"), this);
    chkJy->setObjectName(QStringLiteral("chkJy"));
    btnCx1 = PartnerUi::button(this, QStringLiteral("btnCx1"), QStringLiteral("查询(F2)"));
    btn_All = PartnerUi::button(this, QStringLiteral("btn_All"), QStringLiteral("全部"));
    btn_Ckmx = PartnerUi::button(this, QStringLiteral("btn_Ckmx"), QStringLiteral("查看明细"));
    btn_Xgjj = PartnerUi::button(this, QStringLiteral("btn_Xgjj"), QStringLiteral("修改均价"));
    btn_Cz = PartnerUi::button(this, QStringLiteral("btn_Cz"), QStringLiteral("查找"));
    btn_Cfkb = PartnerUi::button(this, QStringLiteral("btn_Cfkb"), QStringLiteral("拆分捆绑"));
    btn_Jhck = PartnerUi::button(this, QStringLiteral("btn_Jhck"), QStringLiteral("进货参考"));
    btn_Thck = PartnerUi::button(this, QStringLiteral("btn_Thck"), QStringLiteral("退货参考"));
    btn_Prin = PartnerUi::button(this, QStringLiteral("btn_Prin"), QStringLiteral("打印"));
    btn_Export = PartnerUi::button(this, QStringLiteral("btn_Export"), QStringLiteral("导出"));
    btn_Exit = PartnerUi::button(this, QStringLiteral("btn_Exit"), QStringLiteral("退出"));

    // The panel calls chooseClass when a class is taken. Its parts are kept in members because
    // resetFilters and chooseClass read the tree and hide the panel.
    const StockUi::ClassPanel classes = StockUi::classPanel(this, [this] { chooseClass(); });
    classPanel = classes.panel;
    classTree = classes.tree;
    btnClassOK = classes.ok;
    btnClassExit = classes.exit;

    // The order matters: the menu needs the grid and the buttons, buildStockPage creates cxPage,
    // to which the two later pages are added, and connectActions uses widgets of all three pages.
    buildStockGrid();
    buildStockMenu();
    buildStockPage();
    auto *page2 = new QWidget(cxPage);
    buildPeriodPage(page2);
    cxPage->addTab(page2, QStringLiteral("商品变动情况"));
    auto *page3 = new QWidget(cxPage);
    buildGoodsPage(page3);
    cxPage->addTab(page3, QStringLiteral("商品信息查询"));
    auto *outer = new QVBoxLayout(this);
    outer->addWidget(cxPage);
    // Connected last, so that adding the tabs above triggers none of the page handlers.
    connectActions();
}

void TF_Kccx::buildStockGrid()
{
    cxGrid1View = new QilanGrid(this);
    cxGrid1View->setObjectName(QStringLiteral("cxGrid1View"));
    cxGrid1View->setToolTip(QStringLiteral("红色代表当前库存小于最低库存"));
    const QString money = DisplayFormat::MoneyPattern;
    // The last two fields have neither caption nor width. They are the total stock and the minimum
    // stock that the colour rule below compares.
    cxGrid1View->setColumns({{"g_sn", "商品编号", 80},
                             {"g_name", "商品名称", 120},
                             {"kcsl", "库存量", 70},
                             // The stock rows' running count: returns taken off,
                             // count-card uses, which move no stock, not in it.
                             {"xssl", SoldOnStock, 115, {}, false, false, false, {},
                              QStringLiteral("库存记录累计的销售数量：已扣退货，计次消费不动库存，不含在内")},
                             {"g_scjj", "上次进价", 80, money},
                             {"cbjj", "成本均价", 80, money},
                             {"g_sj", "预设售价", 80, money},
                             {"xszje", "售价总值", 90, money},
                             {"kczje", "库存总值", 90, money},
                             {"dw_name", "单位", 50},
                             {"gg_name", "规格型号", 80},
                             {"color_name", "颜色", 50},
                             {"g_jy", "禁用", 40, {}, false, true},
                             {"g_bz", "备注", 120},
                             {"g_kc", {}, 0, {}, true},
                             {"g_zdkc", {}, 0, {}, true}});
    // printStock takes the texts of kcsl, kczje and g_name from this footer for its heading, so
    // these entries are needed beyond the screen.
    cxGrid1View->setFooter({{"g_sn", GridFooter::Text, QStringLiteral("合计：")},
                            {"g_name", GridFooter::Count},
                            {"kcsl", GridFooter::Sum},
                            {"xssl", GridFooter::Sum},
                            {"xszje", GridFooter::Sum},
                            {"kczje", GridFooter::Sum}});
    cxGrid1View->setSourceModel(m_stock);
    // Goods below their minimum stock are red, judged on the total stock, so
    // only while every warehouse is listed.
    cxGrid1View->setForeground([this](int sourceRow, const QString &) {
        // With one warehouse chosen, its rows cannot be judged against a minimum meant for the
        // total. An invalid QColor leaves the normal text colour.
        if (!StockUi::warehouseKey(comCk).isEmpty())
            return QColor();
        // The row is one of m_stock, not of the grid as sorted or filtered, hence the values come
        // from the model. A stock of 3 with a minimum of 5 is red, while 5 with a minimum of 5 is
        // not.
        return Money::fromVariant(m_stock->value(sourceRow, QStringLiteral("g_kc")))
                   < Money::fromVariant(m_stock->value(sourceRow, QStringLiteral("g_zdkc")))
                   ? QColor(255, 0, 0)
                   : QColor();
    });
}

void TF_Kccx::buildStockMenu()
{
    cxGrid1View->addMenuAction(QStringLiteral("查看该商品变动情况(&T)"), btn_Ckmx);
    // Copying without a current row would replace the clipboard with an empty text, hence the
    // check here and in the next entry.
    cxGrid1View->addMenuAction(QStringLiteral("复制商品名称(&U)"), [this] {
        if (cxGrid1View->currentRow() >= 0)
            QApplication::clipboard()->setText(cxGrid1View->value(QStringLiteral("g_name")).toString());
    });
    cxGrid1View->addMenuAction(QStringLiteral("复制商品编号(&V)"), [this] {
        if (cxGrid1View->currentRow() >= 0)
            QApplication::clipboard()->setText(cxGrid1View->value(QStringLiteral("g_sn")).toString());
    });
    cxGrid1View->addMenuAction(QStringLiteral("添加到进货参考中(&W)"), [this] {
        if (cxGrid1View->rowCount() > 0)
            ReferenceLinks::addGoods(this, cxGrid1View->value(QStringLiteral("g_sn")).toString(), QStringLiteral("j"));
    });
    cxGrid1View->addMenuAction(QStringLiteral("添加到退货参考中(&X)"), [this] {
        if (cxGrid1View->rowCount() > 0)
            ReferenceLinks::addGoods(this, cxGrid1View->value(QStringLiteral("g_sn")).toString(), QStringLiteral("t"));
    });
    cxGrid1View->addMenuAction(QStringLiteral("添加库存报警商品到进货参考(&Y)"), [this] { addAlarmGoods(); });
    cxGrid1View->addMenuAction(QStringLiteral("导出为Excel(&E)"), btn_Export);
    // Builds a fresh menu for each owner, which also deletes it. As it is used twice, the names
    // btn_Cf and btn_Kb each occur twice in the form, and a search by name should start from the
    // owner.
    const auto splitBundleMenu = [this](QWidget *owner) {
        auto *menu = new QMenu(owner);
        QAction *cf = menu->addAction(QStringLiteral("拆分(&Y)"), this, [this] { openSplitBundle(QStringLiteral("cf")); });
        QAction *kb = menu->addAction(QStringLiteral("捆绑(&Z)"), this, [this] { openSplitBundle(QStringLiteral("kb")); });
        cf->setObjectName(QStringLiteral("btn_Cf"));
        kb->setObjectName(QStringLiteral("btn_Kb"));
        return menu;
    };
    btn_Cfkb->setMenu(splitBundleMenu(btn_Cfkb));
    // The entry only opens its submenu, so its own action is empty.
    cxGrid1View->addMenuAction(QStringLiteral("拆分捆绑商品(&Z)"), [] {})->setMenu(splitBundleMenu(cxGrid1View));
}

// Lays out the first page and creates cxPage, so it has to run before the other pages are built.
void TF_Kccx::buildStockPage()
{
    auto *filters = new QHBoxLayout;
    filters->addWidget(new QLabel(QStringLiteral("仓库："), this));
    filters->addWidget(comCk);
    filters->addWidget(new QLabel(QStringLiteral("商品类别："), this));
    filters->addWidget(tsplb);
    filters->addWidget(new QLabel(QStringLiteral("商品编号或名称："), this));
    filters->addWidget(tkey);
    filters->addWidget(btnCx1);
    filters->addWidget(btn_All);
    auto *options = new QHBoxLayout;
    options->addWidget(chk0);
    options->addWidget(chkJy);
    options->addStretch();
    for (QPushButton *b : {btn_Ckmx, btn_Xgjj, btn_Cz, btn_Jhck, btn_Thck, btn_Cfkb, btn_Prin, btn_Export, btn_Exit}) {
        CaptionFit::button(b);
        options->addWidget(b);
    }
    auto *body = new QHBoxLayout;
    body->addWidget(classPanel);
    // The grid takes the spare width, and gets the panel's room as well whenever the class panel
    // is hidden.
    body->addWidget(cxGrid1View, 1);
    cxPage = new QTabWidget(this);
    cxPage->setObjectName(QStringLiteral("cxPage"));
    auto *page1 = new QWidget(cxPage);
    auto *layout = new QVBoxLayout(page1);
    layout->addLayout(filters);
    layout->addLayout(options);
    layout->addLayout(body, 1);
    cxPage->addTab(page1, QStringLiteral("库存变动情况"));
}

// Connects the page changes and the controls of the stock page. The other two pages connect their
// own controls where they are built.
void TF_Kccx::connectActions()
{
    // Index 0 has no branch: going back to the stock page keeps its rows and filters as they were.
    connect(cxPage, &QTabWidget::currentChanged, this, [this](int index) {
        if (index == 1) {
            // The name is emptied first, so the page starts with all goods of the period. The
            // dates stay as last set.
            tName->clear();
            btnSearch1Click();
        } else if (index == 2) {
            classPages->setCurrentIndex(0);
            // clear() does not emit textEdited, so findClass does not run here. Clearing tbm does
            // emit textChanged if it held a text, which takes the keyword off the goods grid.
            tlb->clear();
            tbm->clear();
            chkDisp->setChecked(false);
            StockQuery::openClassHistory(*m_classes);
            // Called directly because unticking chkDisp emits toggled only if it was ticked;
            // otherwise nothing would load the goods.
            setGoodsValue();
            DBTreeView1->reload();
        }
    });

    connect(btnCx1, &QPushButton::clicked, this, &TF_Kccx::btnCx1Click);
    connect(btn_All, &QPushButton::clicked, this, &TF_Kccx::btn_AllClick);
    connect(btn_Ckmx, &QPushButton::clicked, this, &TF_Kccx::btn_CkmxClick);
    connect(btn_Xgjj, &QPushButton::clicked, this, &TF_Kccx::btn_XgjjClick);
    connect(btn_Cz, &QPushButton::clicked, this, &TF_Kccx::btn_CzClick);
    connect(btn_Jhck, &QPushButton::clicked, this, [this] { ReferenceLinks::openList(this, QStringLiteral("jh")); });
    connect(btn_Thck, &QPushButton::clicked, this, [this] { ReferenceLinks::openList(this, QStringLiteral("th")); });
    connect(btn_Prin, &QPushButton::clicked, this, &TF_Kccx::printStock);
    connect(btn_Export, &QPushButton::clicked, this, &TF_Kccx::exportStock);
    connect(btn_Exit, &QPushButton::clicked, this, &QDialog::close);
    connect(cxGrid1View, &QilanGrid::rowDoubleClicked, this, &TF_Kccx::btn_CkmxClick);
    connect(tkey, &QLineEdit::returnPressed, this, &TF_Kccx::btnCx1Click);
    // Warehouse and check boxes query at once when the user changes them. The keyword has no such
    // connection and waits for Enter, F2 or the button.
    const auto queryUnlessResetting = [this] {
        if (gStockQueryResetting != QLatin1String("1"))
            btnCx1Click();
    };
    connect(comCk, &QComboBox::currentIndexChanged, this, queryUnlessResetting);
    connect(chk0, &QCheckBox::toggled, this, queryUnlessResetting);
    connect(chkJy, &QCheckBox::toggled, this, queryUnlessResetting);
}

// Builds the second page: the filters in one row above a banded grid, whose twelve movement
// columns are generated from parallel lists.
void TF_Kccx::buildPeriodPage(QWidget *page)
{
    // The callback lets the period controls start the page's query themselves.
    const StockUi::Period period = StockUi::periodControls(page, [this] { btnSearch1Click(); });
    tdate1 = period.from;
    tdate2 = period.to;
    btnMenu = period.menu;
    tName = PartnerUi::edit(page, QStringLiteral("tName"), 50);
    btnSearch1 = PartnerUi::button(page, QStringLiteral("btnSearch1"), QStringLiteral("查询(F2)"));
    btnCkmx1 = PartnerUi::button(page, QStringLiteral("btnCkmx1"), QStringLiteral("查看明细"));
    btnPrin2 = PartnerUi::button(page, QStringLiteral("btnPrin2"), QStringLiteral("打印"));
    btnExport2 = PartnerUi::button(page, QStringLiteral("btnExport2"), QStringLiteral("导出"));
    btnExit2 = PartnerUi::button(page, QStringLiteral("btnExit2"), QStringLiteral("退出"));

    cxGrid2View = new QilanGrid(page);
    cxGrid2View->setObjectName(QStringLiteral("cxGrid2View"));
    QList<GridColumn> columns = {{"g_sn", "商品编号", 70}, {"g_name", "商品名称", 100}, {"dw_name", "单位", 40},
                                 {"g_kc", "库存数量", 60}};
    // The position counts: each field has its caption at the same index in captions, and the first
    // six are purchases, the last six sales. A field added here needs a caption at the same place
    // and a new split in setBands.
    const QStringList movement = {"jhsl", "jhje", "thsl", "thje", "zjhsl", "zjhje",
                                  "xssl", "xsje", "xsthsl", "xsthje", "zxssl", "zxsje"};
    // The documents' own figures say so: 进货数量 and 销售数量 alone are
    // net of returns elsewhere; here the net stands in 合计.
    const QStringList captions = {"进货数量(未扣退货)", "进货金额(未扣退货)", "退货数量", "退货金额", "合计数量", "合计金额",
                                  "销售数量(未扣退货)", "销售金额(未扣退货)", "退货数量", "退货金额", "合计数量", "合计金额"};
    // Being in this table also marks a column as one with a long caption, which the loop below
    // uses for its width.
    const QHash<QString, QString> tips = {
        {"jhsl", "进货单上的数量：未扣退货，合计数量已扣退货"},
        {"jhje", "进货单上的金额：未扣退货，合计金额已扣退货"},
        {"xssl", "销售单上的数量（含计次消费）：未扣退货，合计数量已扣退货"},
        {"xsje", "销售单上的金额：未扣退货，合计金额已扣退货"}};
    QList<GridFooter> footer = {{"g_sn", GridFooter::Text, QStringLiteral("品种合计:")}, {"g_name", GridFooter::Count},
                                {"g_kc", GridFooter::Sum}};
    for (int i = 0; i < movement.size(); ++i) {
        // The ending of the field name picks the format: "thje" is an amount, with the money
        // pattern and width 68, "thsl" a quantity with width 56 and no pattern. "jhje" is an
        // amount too but has a tip, so its width is 0 and the caption decides.
        const bool amount = movement.at(i).endsWith(QLatin1String("je"));
        // A qualified caption sizes its column; the others keep to their figures.
        const bool qualified = tips.contains(movement.at(i));
        GridColumn c{movement.at(i), captions.at(i), qualified ? 0 : (amount ? 68 : 56),
                     amount ? DisplayFormat::MoneyPattern : QString()};
        // A field without a tip gets an empty string from value().
        c.tip = tips.value(movement.at(i));
        columns.append(c);
        footer.append({movement.at(i), GridFooter::Sum});
    }
    cxGrid2View->setColumns(columns);
    cxGrid2View->setFooter(footer);
    // mid(0, 6) runs from jhsl to zjhje and mid(6) from xssl to zxsje.
    cxGrid2View->setBands({{QStringLiteral("商品信息"), {"g_sn", "g_name", "dw_name", "g_kc"}},
                           {QStringLiteral("商品进货统计"), movement.mid(0, 6)},
                           {QStringLiteral("商品销售统计"), movement.mid(6)}});
    cxGrid2View->setSourceModel(m_period);
    cxGrid2View->addMenuAction(QStringLiteral("导出为Excel(&E)"), btnExport2);

    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("统计时间："), page));
    top->addWidget(tdate1);
    top->addWidget(new QLabel(QStringLiteral("至"), page));
    top->addWidget(tdate2);
    top->addWidget(btnMenu);
    top->addWidget(new QLabel(QStringLiteral("商品名称或编号："), page));
    // The box takes the room left, wide enough for a goods name.
    tName->setPlaceholderText(QStringLiteral("输入商品名称或编号"));
    // Measured in the box's own font, with 16 pixels added for frame and margins, so the hint is
    // not cut off.
    tName->setMinimumWidth(tName->fontMetrics().horizontalAdvance(tName->placeholderText()) + 16);
    top->addWidget(tName, 1);
    // btnMenu is fitted here but missing from the next loop, because it already stands beside the
    // dates.
    for (QPushButton *b : {btnMenu, btnSearch1, btnCkmx1, btnPrin2, btnExport2, btnExit2})
        CaptionFit::button(b);
    for (QPushButton *b : {btnSearch1, btnCkmx1, btnPrin2, btnExport2, btnExit2})
        top->addWidget(b);
    auto *layout = new QVBoxLayout(page);
    layout->addLayout(top);
    layout->addWidget(cxGrid2View, 1);

    connect(btnSearch1, &QPushButton::clicked, this, &TF_Kccx::btnSearch1Click);
    connect(tName, &QLineEdit::returnPressed, this, &TF_Kccx::btnSearch1Click);
    connect(btnCkmx1, &QPushButton::clicked, this, &TF_Kccx::btnCkmx1Click);
    connect(cxGrid2View, &QilanGrid::rowDoubleClicked, this, &TF_Kccx::btnCkmx1Click);
    connect(btnPrin2, &QPushButton::clicked, this, &TF_Kccx::printPeriod);
    connect(btnExport2, &QPushButton::clicked, this, &TF_Kccx::exportPeriod);
    connect(btnExit2, &QPushButton::clicked, this, &QDialog::close);
}

// Builds the third page: classes on the left, as a tree or as a history list, and the goods they
// filter on the right.
void TF_Kccx::buildGoodsPage(QWidget *page)
{
    tlb = PartnerUi::edit(page, QStringLiteral("tlb"), 50);
    tbm = PartnerUi::edit(page, QStringLiteral("tbm"), 50);
    chkDisp = new QCheckBox(QStringLiteral("显示禁用商品"), page);
    chkDisp->setObjectName(QStringLiteral("chkDisp"));
    classPages = new QTabWidget(page);
    classPages->setObjectName(QStringLiteral("classPages"));
    DBTreeView1 = new GoodsClassTree(classPages);
    DBTreeView1->setObjectName(QStringLiteral("DBTreeView1"));
    classHistory = new QilanGrid(classPages);
    classHistory->setObjectName(QStringLiteral("classHistory"));
    // gc_sn is carried without a caption so that choosing a row can hand its class code to
    // filterGoodsByClass.
    classHistory->setColumns({{"gc_name", "类别名称", 160}, {"gc_sn", {}, 0, {}, true}});
    classHistory->setFooter({{"gc_name", GridFooter::Count, QStringLiteral("合计：")}});
    classHistory->setSourceModel(m_classes);
    classPages->addTab(DBTreeView1, QStringLiteral("列表"));
    classPages->addTab(classHistory, QStringLiteral("历史"));
    classPages->setFixedWidth(220);

    cxGrid3View = new QilanGrid(page);
    cxGrid3View->setObjectName(QStringLiteral("cxGrid3View"));
    const QString money = DisplayFormat::MoneyPattern;
    // gc_sn and g_jm at the end serve the filters: the class condition tests the first, and the
    // keyword search covers the second.
    cxGrid3View->setColumns({{"g_sn", "商品编号", 80},
                             {"g_name", "商品名称", 160},
                             {"gc_name", "所属分类", 100},
                             {"dw_name", "单位", 50},
                             {"gg_name", "规格型号", 80},
                             {"color_name", "颜色", 50},
                             {"g_jj", "预设进价", 80, money},
                             {"g_sj", "预设售价", 80, money},
                             {"g_jy", "禁用", 40, {}, false, true},
                             {"g_bz", "备注", 120},
                             {"gc_sn", {}, 0, {}, true},
                             {"g_jm", {}, 0, {}, true}});
    cxGrid3View->setFooter({{"g_sn", GridFooter::Text, QStringLiteral("商品合计：")}, {"g_name", GridFooter::Count}});
    cxGrid3View->setSourceModel(m_goods);
    // The same three fields are passed to setKeyword below; the two lists have to stay alike.
    cxGrid3View->model()->prepareKeyword({"g_jm", "g_name", "g_sn"});

    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("类别名称："), page));
    top->addWidget(tlb);
    top->addWidget(new QLabel(QStringLiteral("商品信息查询(F6)："), page));
    top->addWidget(tbm);
    top->addWidget(chkDisp);
    top->addStretch();
    auto *body = new QHBoxLayout;
    body->addWidget(classPages);
    body->addWidget(cxGrid3View, 1);
    auto *layout = new QVBoxLayout(page);
    layout->addLayout(top);
    layout->addLayout(body, 1);

    connect(chkDisp, &QCheckBox::toggled, this, &TF_Kccx::setGoodsValue);
    // The root stands for all classes, so it passes an empty code instead of one of its own.
    connect(DBTreeView1, &QTreeWidget::itemClicked, this,
            [this] { filterGoodsByClass(DBTreeView1->currentIsRoot() ? QString() : DBTreeView1->currentCode()); });
    // A negative row means that no row is current, for example after the list was emptied, and
    // then the class filter stays.
    connect(classHistory, &QilanGrid::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            filterGoodsByClass(classHistory->value(row, QStringLiteral("gc_sn")).toString());
    });
    // textChanged also reports changes made by code, so clearing the box on a page change lifts
    // the keyword too.
    connect(tbm, &QLineEdit::textChanged, this,
            [this](const QString &text) { cxGrid3View->setKeyword(text.trimmed(), {"g_jm", "g_name", "g_sn"}); });
    // textEdited reports typing only, so clearing tlb in code does not move the tree.
    connect(tlb, &QLineEdit::textEdited, this, &TF_Kccx::findClass);
}

// Also the slot of chkDisp, which it reads itself. Disabled goods are left out by the query and
// not by the grid, so a tick has to load the list again.
void TF_Kccx::setGoodsValue()
{
    StockQuery::openGoodsInfo(*m_goods, chkDisp->isChecked());
}

// With the class code "01", goods of "01" and "0103" stay and those of "02" drop out.
void TF_Kccx::filterGoodsByClass(const QString &classSn)
{
    // A class takes in its sub-classes: its code starts theirs.
    cxGrid3View->setConditions({{QStringLiteral("gc_sn"), classSn, GridCondition::StartsWith}});
}

// Finds the class in two steps: the typed beginning is completed to a full class name, and that
// name is looked up in the tree. Without a match the selection stays.
void TF_Kccx::findClass()
{
    // The result is selected in the tree, so the tree is brought to the front of the history list.
    classPages->setCurrentIndex(0);
    const QString name = GoodsClass::findNameByPrefix(tlb->text().trimmed());
    if (name.isEmpty())
        return;
    if (QTreeWidgetItem *item = DBTreeView1->findByName(name)) {
        // Selecting in code does not emit itemClicked, so the goods grid keeps its filter until
        // the user clicks the class.
        DBTreeView1->setCurrentItem(item);
        item->setExpanded(true);
    }
}

// The caption has to be set between creating the window and running it. An empty one keeps the
// title given by the constructor.
void TF_Kccx::open(QWidget *parent, const QString &caption)
{
    Windows::Opening<TF_Kccx> w(parent);
    if (!caption.isEmpty())
        w->setWindowTitle(caption);
    w.run();
}

// Prepares the form for each showing: first page, period and stock filters. The handler for page
// changes does nothing for index 0, so only resetFilters queries.
void TF_Kccx::FormActivate()
{
    cxPage->setCurrentIndex(0);
    const QDate today = Clock::today();
    // The period runs from the first of the month to today: on 17 May it is 1 May to 17 May. It is
    // used once the second page is opened.
    tdate1->setDate(QDate(today.year(), today.month(), 1));
    tdate2->setDate(today);
    resetFilters();
}

// Shared by the button, Enter, F2, the period controls and the switch to this page, each of which
// uses the dates and name now in the boxes.
void TF_Kccx::btnSearch1Click()
{
    StockQuery::openPeriodList(*m_period, tdate1->date(), tdate2->date(), tName->text());
}

void TF_Kccx::btnCkmx1Click()
{
    openLedger(cxGrid2View);
}

// Prints the second page's grid with its bands and the period as a subtitle. An empty grid prints
// nothing.
void TF_Kccx::printPeriod()
{
    if (cxGrid2View->rowCount() == 0)
        return;
    PrintPreparation reading(this, *cxGrid2View->model());
    std::optional<GridPrint> print = GridPrint::fromView(
        *cxGrid2View->view(), reading, QStringLiteral("商品变动统计表"),
        QStringLiteral("查询日期：%1 至 %2")
            .arg(tdate1->date().toString(QStringLiteral("yyyy-MM-dd")), tdate2->date().toString(QStringLiteral("yyyy-MM-dd"))));
    // No list was prepared, so there is no preview.
    if (!print)
        return;
    // In the grid's column order, indexes 0 to 3 are number, name, unit and stock quantity. The
    // movement columns, which are totalled, begin at 4.
    for (int i = 4; i < print->captions.size(); ++i)
        print->sumColumns << i;
    // The bands are worked out from the fields that are printed, so that the headings span the
    // right columns.
    print->bands = cxGrid2View->bandsOver(print->fields);
    ReportLayouts::preview(ReportLayouts::gridList(*print), std::move(*print), this);
}

void TF_Kccx::exportPeriod()
{
    // The model may hold only part of the rows so far. Without reading the rest, the file would
    // end where the loading had stopped.
    cxGrid2View->model()->completeSource();
    StockUi::exportGrid(cxGrid2View);
}

// Closes the results of all three pages, including the class history. FormActivate and the page
// changes open them again.
void TF_Kccx::FormClose()
{
    for (QueryModel *m : {m_stock, m_period, m_goods, m_classes})
        m->close();
}

// Puts every stock filter back to its default and lists the stock anew. Used when the form is
// activated and by the button for all goods.
void TF_Kccx::resetFilters()
{
    // Refilling the warehouses and unticking the two boxes can each emit a change signal. With the
    // flag at "1" these do not query, which saves up to three queries on half-reset filters.
    gStockQueryResetting = QStringLiteral("1");
    StockUi::fillWarehouses(comCk);
    classTree->reload();
    m_classSn.clear();
    tsplb->setText(QStringLiteral("所有类别"));
    tkey->clear();
    chk0->setChecked(false);
    chkJy->setChecked(false);
    classPanel->hide();
    // This direct call does not test the flag, so exactly this one query runs, with all filters
    // reset. The flag is released only after it.
    btnCx1Click();
    gStockQueryResetting = QStringLiteral("0");
}

// Collects the stock filters and fills m_stock. It never tests gStockQueryResetting; that is left
// to the signal handlers.
void TF_Kccx::btnCx1Click()
{
    StockQuery::StockFilter f;
    f.warehouseSn = StockUi::warehouseKey(comCk);
    // The class comes from m_classSn, as the text in tsplb is only for show. An empty code means
    // all classes.
    f.classSn = m_classSn;
    f.text = tkey->text();
    f.hideZero = chk0->isChecked();
    f.showDisabled = chkJy->isChecked();
    StockQuery::openStockList(*m_stock, f);
}

void TF_Kccx::btn_AllClick()
{
    resetFilters();
}

// Takes over the class selected in the panel, as code for the query and as name for the box, then
// hides the panel and queries.
void TF_Kccx::chooseClass()
{
    m_classSn = classTree->currentIsRoot() ? QString() : classTree->currentCode();
    tsplb->setText(classTree->currentIsRoot() ? QStringLiteral("所有类别") : classTree->currentName());
    classPanel->hide();
    btnCx1Click();
}

void TF_Kccx::btn_CkmxClick()
{
    openLedger(cxGrid1View);
}

// Opens the ledger of the current goods for either grid. Any grid passed here needs the fields
// g_sn and g_name.
void TF_Kccx::openLedger(const QilanGrid *grid)
{
    if (grid->currentRow() < 0)
        return;
    TF_Kccx_Mx::open(this, grid->value(QStringLiteral("g_sn")).toString(), grid->value(QStringLiteral("g_name")).toString());
}

// The search dialog fills m_stock itself and returns the position of its warehouse in comCk, or
// nothing if there is no result to take over.
void TF_Kccx::btn_CzClick()
{
    const std::optional<int> warehouse = TF_Kccx_Cx::open(this, *m_stock);
    if (!warehouse)
        return;
    // The list holds the filter's result: mirror its warehouse without
    // querying again.
    gStockQueryResetting = QStringLiteral("1");
    // The box has to agree with the rows, because the red marking and the average cost dialog read
    // the warehouse from it.
    comCk->setCurrentIndex(*warehouse);
    gStockQueryResetting = QStringLiteral("0");
}

// The mode "kb" opens the wizard for bundling, and any other value opens it for splitting. It
// needs a current row.
void TF_Kccx::openSplitBundle(const QString &mode)
{
    if (cxGrid1View->currentRow() < 0)
        return;
    // While all warehouses are listed the key is empty, and the wizard starts with the default
    // warehouse instead.
    const QString warehouse = StockUi::warehouseKey(comCk);
    TF_Cfkb::open(this, TF_Cfkb::Opening{mode == QLatin1String("kb") ? CfkbWizard::Bundle : CfkbWizard::Split,
                                         cxGrid1View->value(QStringLiteral("g_sn")).toString(),
                                         warehouse.isEmpty() ? defaultWarehouseSn() : warehouse});
}

// Adds one goods per call, the first that StockQuery reports as below its minimum, to the purchase
// reference.
void TF_Kccx::addAlarmGoods()
{
    QString goods;
    try {
        goods = StockQuery::firstAlarmGoods();
    } catch (const DbError &e) {
        Msg::warn(this, e.message());
        return;
    }
    // The goods must also be in the list as now filtered. If there is none, or locate does not
    // find it, nothing is added.
    if (goods.isEmpty() || !cxGrid1View->locate(QStringLiteral("g_sn"), goods))
        return;
    ReferenceLinks::addGoods(this, goods, QStringLiteral("j"));
}

// Changes the average cost of the current goods in one warehouse. With all warehouses listed there
// is no single one to change, so the user is asked to choose first.
void TF_Kccx::btn_XgjjClick()
{
    if (cxGrid1View->currentRow() < 0)
        return;
    if (StockUi::warehouseKey(comCk).isEmpty()) {
        Msg::info(this, QStringLiteral("请选择仓库后在进行均价的维护操作！"));
        return;
    }
    TF_Kccx_Jj::open(this, {cxGrid1View->value(QStringLiteral("g_sn")).toString(), cxGrid1View->value(QStringLiteral("g_name")).toString(),
                            comCk->currentText(), FieldText::text(cxGrid1View->value(QStringLiteral("cbjj")), false),
                            StockUi::warehouseKey(comCk)});
    // Queried again because a new average also changes the stock value and the totals in the
    // footer.
    btnCx1Click();
}

// Prints the stock list with a heading of warehouse, date and totals. The heading can be put
// together only after fromView.
void TF_Kccx::printStock()
{
    if (cxGrid1View->rowCount() == 0)
        return;
    PrintPreparation reading(this, *cxGrid1View->model());
    std::optional<GridPrint> print = GridPrint::fromView(*cxGrid1View->view(), reading, QStringLiteral("库存信息表"));
    if (!print)
        return;
    // The footer's figures are those of the whole list, now read in.
    print->period = QStringLiteral("仓库名称：%1    打印日期：%2    库存量合计：%3    库存成本合计：%4    品种合计：%5")
                       .arg(comCk->currentText(), Clock::today().toString(QStringLiteral("yyyy-MM-dd")),
                            cxGrid1View->footerText(QStringLiteral("kcsl")), cxGrid1View->footerText(QStringLiteral("kczje")),
                            cxGrid1View->footerText(QStringLiteral("g_name")));
    // Columns are found by caption, and one that is not in the print is skipped. SoldOnStock is
    // shared with the grid so that both texts match; the other captions have to be changed in both
    // places.
    for (const QString &c : {QStringLiteral("库存量"), SoldOnStock, QStringLiteral("售价总值"), QStringLiteral("库存总值")})
        if (print->captions.contains(c))
            print->sumColumns << print->captions.indexOf(c);
    ReportLayouts::preview(ReportLayouts::gridList(*print), std::move(*print), this);
}

// Reads in the remaining rows first, as exportPeriod does, so the file covers the whole list.
void TF_Kccx::exportStock()
{
    cxGrid1View->model()->completeSource();
    StockUi::exportGrid(cxGrid1View);
}

// F6 goes to the goods search on the third page only; on the others it is passed on to QilanForm.
// F2 queries the page in front.
void TF_Kccx::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F6 && cxPage->currentIndex() == 2) {
        tbm->setFocus();
        return;
    }
    if (event->key() == Qt::Key_F2) {
        // The third page filters while typing and has no query to start, so F2 is swallowed here.
        if (cxPage->currentIndex() == 2)
            return;
        if (cxPage->currentIndex() == 1)
            btnSearch1Click();
        else
            btnCx1Click();
        return;
    }
    QilanForm::keyPressEvent(event);
}

// Opens the class panel on a press in tsplb. The event is still passed on, so the box handles the
// press as usual.
bool TF_Kccx::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == tsplb && event->type() == QEvent::MouseButtonPress)
        classPanel->show();
    return QilanForm::eventFilter(watched, event);
}

