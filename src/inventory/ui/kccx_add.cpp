/*
 * Finds goods by one of three searches and hands the current grid row to a purchase or return
 * reference list. The searches have separate input panels but share one model and one grid, so a
 * new result replaces the last. The opener's tag picks the list that receives the goods.
 * FormActivate resets the inputs and starts with the rule search. Each search sets the columns
 * before it loads, since the meaning of the sold quantity depends on the search.
 */
#include "inventory/ui/kccx_add.h"

#include "core/dberror.h"
#include "core/querymodel.h"
#include "documents/ui/goodsgrids.h"
#include "inventory/replenishment.h"
#include "inventory/ui/kccx_ghs.h"
#include "inventory/ui/referencelinks.h"
#include "inventory/ui/stockui.h"
#include "masterdata/ui/goodsclasstree.h"
#include "masterdata/ui/partnerui.h"
#include "platform/clock.h"
#include "ui/grid.h"
#include "ui/messages.h"
#include "ui/windowentry.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace R = Inventory::Replenishment;

namespace {
// The validator matches the whole text: "12" and "-3" are accepted, "1.5" is refused. An empty box
// or a lone minus sign passes too, so the reader must still check the text, as btnSearch1Click
// does through parseThreshold.
QLineEdit *wholeNumberBox(QWidget *parent, const QString &name)
{
    QLineEdit *e = PartnerUi::edit(parent, name, 9, false);
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?\\d*")), e));
    e->setMaximumWidth(80);
    return e;
}
}

TF_Kccx_Add::TF_Kccx_Add(QWidget *parent, const QString &tag)
    : QilanForm(parent)
    , m_tag(tag)
    , m_found(new QueryModel(this))
{
    setWindowTitle(QStringLiteral("添加参考进货商品"));
    resize(960, 620);
    auto *group = new QGroupBox(QStringLiteral("查询库存商品"), this);
    rTj = new QRadioButton(QStringLiteral("按条件查询"), group);
    rTj->setObjectName(QStringLiteral("rTj"));
    rSp = new QRadioButton(QStringLiteral("按商品查询"), group);
    rSp->setObjectName(QStringLiteral("rSp"));
    rGhs = new QRadioButton(QStringLiteral("按供货商查询"), group);
    rGhs->setObjectName(QStringLiteral("rGhs"));
    panels = new QStackedWidget(group);
    // This order gives the stack its indexes, 0 rule, 1 goods and 2 supplier, which the radio
    // buttons pass to choosePanel. The three calls also create the edits and buttons that the
    // connects below need.
    panels->addWidget(buildRulePanel());
    panels->addWidget(buildGoodsPanel());
    panels->addWidget(buildSupplierPanel());
    auto *radios = new QHBoxLayout;
    for (QRadioButton *r : {rTj, rSp, rGhs})
        radios->addWidget(r);
    radios->addStretch();
    auto *g = new QVBoxLayout(group);
    g->addLayout(radios);
    g->addWidget(panels);

    cxGrid1View = new QilanGrid(this);
    cxGrid1View->setObjectName(QStringLiteral("cxGrid1View"));
    showSoldOf(PeriodSales);
    cxGrid1View->setFooter({{"g_sn", GridFooter::Text, QStringLiteral("记录总数：")}, {"g_name", GridFooter::Count}});
    cxGrid1View->setSourceModel(m_found);
    GoodsGrids::stretch(cxGrid1View, QStringLiteral("g_name"));

    const StockUi::ClassPanel classes = StockUi::classPanel(this, [this] { chooseClass(); });
    classPanel = classes.panel;
    classTree = classes.tree;
    btnClassOK = classes.ok;
    btnClassExit = classes.exit;
    RzPanel_Ghs = new KccxSupplierPanel(this, QStringLiteral("确定(F5)"), QStringLiteral("退出(Esc)"));
    RzPanel_Ghs->setFixedWidth(460);

    btnExit = PartnerUi::button(this, QStringLiteral("btnExit"), QStringLiteral("退出"));
    auto *body = new QHBoxLayout;
    body->addWidget(classPanel);
    body->addWidget(cxGrid1View, 1);
    body->addWidget(RzPanel_Ghs);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(body, 1);
    layout->addLayout(PartnerUi::buttonRow({btnExit}));

    // clicked comes from the operator and not from setChecked, so FormActivate can select rTj
    // without starting a search through here.
    connect(rTj, &QRadioButton::clicked, this, [this] { choosePanel(0); });
    connect(rSp, &QRadioButton::clicked, this, [this] { choosePanel(1); });
    connect(rGhs, &QRadioButton::clicked, this, [this] { choosePanel(2); });
    connect(btnSearch1, &QPushButton::clicked, this, &TF_Kccx_Add::btnSearch1Click);
    connect(btnSearch2, &QPushButton::clicked, this, &TF_Kccx_Add::btnSearch2Click);
    connect(tsp, &QLineEdit::returnPressed, this, &TF_Kccx_Add::btnSearch2Click);
    connect(chkBj, &QCheckBox::clicked, this, &TF_Kccx_Add::btnSearch2Click);
    connect(btnSearch3, &QPushButton::clicked, this, [this] { RzPanel_Ghs->popup(tghs->text()); });
    // textEdited fires for typing but not for setText, so writing the chosen name into the box
    // below does not open the panel again.
    connect(tghs, &QLineEdit::textEdited, this, [this](const QString &t) { RzPanel_Ghs->popup(t); });
    // The supplier's code is dropped: searchGhs reads the name back out of tghs, so the text must
    // be set before the call.
    connect(RzPanel_Ghs, &KccxSupplierPanel::chosen, this, [this](const QString &, const QString &name) {
        tghs->setText(name);
        searchGhs();
    });
    // The three buttons share one slot because it reads the grid, not the panel a button sits on.
    for (QPushButton *b : {btnAdd1, btnAdd2, btnAdd3})
        connect(b, &QPushButton::clicked, this, &TF_Kccx_Add::addCurrent);
    connect(cxGrid1View, &QilanGrid::rowDoubleClicked, this, &TF_Kccx_Add::addCurrent);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::close);
}

QWidget *TF_Kccx_Add::buildRulePanel()
{
    auto *w = new QWidget(this);
    w->setObjectName(QStringLiteral("RzPanel_Tj"));
    const StockUi::Period period = StockUi::periodControls(w, [this] { btnSearch1Click(); });
    tdate1 = period.from;
    tdate2 = period.to;
    btnMenu = period.menu;
    tsplb = new QLineEdit(w);
    tsplb->setObjectName(QStringLiteral("tsplb"));
    // The class is picked in classPanel, not typed: a press on this box reaches eventFilter, which
    // opens the panel. The search uses the code in m_classSn, not this text.
    tsplb->setReadOnly(true);
    tsplb->setPlaceholderText(QStringLiteral("所有类别"));
    tsplb->installEventFilter(this);
    txssl = wholeNumberBox(w, QStringLiteral("txssl"));
    tkcsl = wholeNumberBox(w, QStringLiteral("tkcsl"));
    btnSearch1 = PartnerUi::button(w, QStringLiteral("btnSearch1"), QStringLiteral("查询"));
    btnAdd1 = PartnerUi::button(w, QStringLiteral("btnAdd1"), QStringLiteral("添加到进货参考(F2)"));
    auto *row1 = new QHBoxLayout;
    row1->addWidget(new QLabel(QStringLiteral("起始日期从："), w));
    row1->addWidget(tdate1);
    row1->addWidget(new QLabel(QStringLiteral("至"), w));
    row1->addWidget(tdate2);
    row1->addWidget(btnMenu);
    row1->addWidget(new QLabel(QStringLiteral("商品类别："), w));
    row1->addWidget(tsplb, 1);
    auto *row2 = new QHBoxLayout;
    row2->addWidget(new QLabel(QStringLiteral("查询条件：  销售量大于："), w));
    row2->addWidget(txssl);
    row2->addWidget(new QLabel(QStringLiteral("或库存小于："), w));
    row2->addWidget(tkcsl);
    row2->addWidget(btnSearch1);
    row2->addStretch();
    row2->addWidget(btnAdd1);
    auto *v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    v->addLayout(row1);
    v->addLayout(row2);
    return w;
}

QWidget *TF_Kccx_Add::buildGoodsPanel()
{
    auto *w = new QWidget(this);
    w->setObjectName(QStringLiteral("RzPanel_Sp"));
    tsp = PartnerUi::edit(w, QStringLiteral("tsp"), 50);
    tsp->setPlaceholderText(QStringLiteral("商品编号、名称或简码"));
    btnSearch2 = PartnerUi::button(w, QStringLiteral("btnSearch2"), QStringLiteral("查询"));
    chkBj = new QCheckBox(QStringLiteral("只显示库存报警商品"), w);
    chkBj->setObjectName(QStringLiteral("chkBj"));
    btnAdd2 = PartnerUi::button(w, QStringLiteral("btnAdd2"), QStringLiteral("添加到进货参考(F2)"));
    auto *row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new QLabel(QStringLiteral("输入商品编号或名称："), w));
    row->addWidget(tsp, 1);
    row->addWidget(btnSearch2);
    row->addWidget(chkBj);
    row->addStretch();
    row->addWidget(btnAdd2);
    return w;
}

QWidget *TF_Kccx_Add::buildSupplierPanel()
{
    auto *w = new QWidget(this);
    w->setObjectName(QStringLiteral("RzPanel_Gys"));
    tghs = PartnerUi::edit(w, QStringLiteral("tghs"), 50);
    tghs->setPlaceholderText(QStringLiteral("供货商名称或简码"));
    btnSearch3 = PartnerUi::button(w, QStringLiteral("btnSearch3"), QStringLiteral("查询"));
    btnAdd3 = PartnerUi::button(w, QStringLiteral("btnAdd3"), QStringLiteral("添加到进货参考(F2)"));
    auto *row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new QLabel(QStringLiteral("输入供货商名称或简码："), w));
    row->addWidget(tghs, 1);
    row->addWidget(btnSearch3);
    row->addStretch();
    row->addWidget(btnAdd3);
    return w;
}

// Only "tadd" gives "t"; any other tag, including the constructor's empty default, means the
// purchase list.
QString TF_Kccx_Add::flag() const
{
    return m_tag == QLatin1String("tadd") ? QStringLiteral("t") : QStringLiteral("j");
}

void TF_Kccx_Add::open(QWidget *parent, const QString &tag)
{
    Windows::Opening<TF_Kccx_Add> w(parent, tag);
    w.run();
}

// Resets the inputs, then queries. The dates, thresholds and m_classSn must be set before
// btnSearch1Click at the end, as it reads them all.
void TF_Kccx_Add::FormActivate()
{
    const bool purchase = flag() == QLatin1String("j");
    setWindowTitle(purchase ? QStringLiteral("添加参考进货商品") : QStringLiteral("添加参考退货商品"));
    for (QPushButton *b : {btnAdd1, btnAdd2, btnAdd3})
        b->setText(purchase ? QStringLiteral("添加到进货参考(F2)") : QStringLiteral("添加到退货参考(F2)"));
    classTree->reload();
    m_classSn.clear();
    tsplb->clear();
    classPanel->hide();
    RzPanel_Ghs->hide();
    // A failed load of the suppliers is reported and the reset goes on, so the rule and goods
    // searches can still be used.
    try {
        RzPanel_Ghs->reload();
    } catch (const DbError &e) {
        Msg::warn(this, e.message());
    }
    const QDate today = Clock::today();
    // From the first of the month to today: on 17 May the period runs from 1 May to 17 May.
    tdate1->setDate(QDate(today.year(), today.month(), 1));
    tdate2->setDate(today);
    txssl->setText(QStringLiteral("0"));
    tkcsl->setText(QStringLiteral("0"));
    tsp->clear();
    chkBj->setChecked(false);
    tghs->clear();
    // setChecked emits no clicked, so choosePanel does not run; the page and the search have to be
    // started by hand.
    rTj->setChecked(true);
    panels->setCurrentIndex(0);
    btnSearch1Click();
}

void TF_Kccx_Add::FormClose()
{
    m_found->close();
}

// The rule and goods pages search again at once with what their boxes hold. The supplier page just
// opens its list, so the grid keeps the earlier rows and caption until a supplier is chosen.
void TF_Kccx_Add::choosePanel(int index)
{
    panels->setCurrentIndex(index);
    classPanel->hide();
    RzPanel_Ghs->hide();
    if (index == 0)
        btnSearch1Click();
    else if (index == 1)
        btnSearch2Click();
    else
        RzPanel_Ghs->popup(tghs->text());
}

// The root stands for all classes and is stored as an empty code; another class is stored by its
// code while the box shows its name.
void TF_Kccx_Add::chooseClass()
{
    m_classSn = classTree->currentIsRoot() ? QString() : classTree->currentCode();
    tsplb->setText(classTree->currentIsRoot() ? QStringLiteral("所有类别") : classTree->currentName());
    classPanel->hide();
    btnSearch1Click();
}

void TF_Kccx_Add::showSoldOf(SoldSource source)
{
    // The rule counts the period's sale documents less customer returns, as
    // 销售数量 does everywhere; the goods and supplier searches read the
    // stock rows' running count, which a count-card use never moves.
    GridColumn sold{QStringLiteral("xssl"), QStringLiteral("销售数量"), 0};
    sold.tip = QStringLiteral("期间内销售单上的数量（含计次消费），已扣退货");
    if (source == StockRowSales) {
        sold.caption = QStringLiteral("销售数量(不含计次)");
        sold.tip = QStringLiteral("库存记录累计的销售数量：已扣退货，计次消费不动库存，不含在内");
    }
    cxGrid1View->setColumns({{"g_sn", "商品编号", 90},
                             {"g_name", "商品名称", 180},
                             {"gc_name", "所属类别", 100},
                             {"dw_name", "单位", 50},
                             {"gg_name", "规格型号", 90},
                             {"color_name", "颜色", 60},
                             sold,
                             {"g_kc", "库存数量", 80}});
}

// A DbError from the search becomes a warning and the window stays open; other exceptions pass
// through. The callback finishes before this returns, so a lambda may capture locals by reference.
void TF_Kccx_Add::run(const std::function<void()> &search)
{
    try {
        search();
    } catch (const DbError &e) {
        Msg::warn(this, e.message());
    }
}

void TF_Kccx_Add::btnSearch1Click()
{
    R::Rule r;
    r.classSn = m_classSn;
    r.from = tdate1->date();
    r.to = tdate2->date();
    // Each box is paired with the address of its field in r, so parseThreshold writes straight
    // into the rule. A non-empty result is the message to show: that box gets the focus and the
    // search stops before the grid's columns or rows change.
    for (const auto &[box, value] : {std::pair{txssl, &r.soldOver}, std::pair{tkcsl, &r.stockUnder}}) {
        const QString error = R::parseThreshold(box->text(), value);
        if (!error.isEmpty()) {
            Msg::info(this, error);
            box->setFocus();
            return;
        }
    }
    showSoldOf(PeriodSales);
    run([&] { R::openRule(*m_found, r); });
}

void TF_Kccx_Add::btnSearch2Click()
{
    // The alarm search runs without text, so the box is emptied first. Unticking does not bring
    // the text back; the search then runs with an empty one.
    if (chkBj->isChecked())
        tsp->clear();
    showSoldOf(StockRowSales);
    run([this] { R::open(*m_found, R::goodsSearch(tsp->text(), chkBj->isChecked())); });
}

// Runs once a supplier is chosen in the panel; typing in tghs opens the panel but does not search.
void TF_Kccx_Add::searchGhs()
{
    showSoldOf(StockRowSales);
    run([this] { R::open(*m_found, R::supplierSearch(tghs->text())); });
}

// Without a current row nothing is added. The grid is the one source of the goods code, so this
// works the same after each of the three searches.
void TF_Kccx_Add::addCurrent()
{
    if (cxGrid1View->currentRow() < 0)
        return;
    ReferenceLinks::addGoods(this, cxGrid1View->value(QStringLiteral("g_sn")).toString(), flag(),
                             QStringLiteral("参考进货中已存在该商品，是否修改数量？"));
}

bool TF_Kccx_Add::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == tsplb && event->type() == QEvent::MouseButtonPress) {
        // The class panel takes the place of the supplier list, so a press here does not leave
        // both open.
        RzPanel_Ghs->hide();
        classPanel->show();
    }
    return QilanForm::eventFilter(watched, event);
}

// F2 adds from whichever search page is shown. Escape first closes an open side panel and stops
// there; with none open it goes on to QilanForm.
void TF_Kccx_Add::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F2) {
        addCurrent();
        return;
    }
    if (event->key() == Qt::Key_Escape && (RzPanel_Ghs->isVisible() || classPanel->isVisible())) {
        RzPanel_Ghs->hide();
        classPanel->hide();
        return;
    }
    QilanForm::keyPressEvent(event);
}
