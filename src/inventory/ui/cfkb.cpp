/*
 * Joins the shared goods list with a window of three pages: a split wizard, a bundle wizard and a
 * query page. The window creates one goods list and hands it to both wizards; a wizard fills it
 * and pops it up, and the confirmed row comes back as a signal that the window passes to the
 * wizard showing. Activation resets both wizards before an opener's start is applied, and a later
 * tab change resets the page being entered. While the goods list is visible, plain F5 and Esc act
 * on it before they reach the page.
 */
#include "inventory/ui/cfkb.h"

#include "core/dberror.h"
#include "core/querymodel.h"
#include "documents/ui/goodsgrids.h"
#include "inventory/splitqueries.h"
#include "inventory/ui/stockui.h"
#include "platform/displayformat.h"
#include "ui/grid.h"
#include "ui/inputfilter.h"
#include "ui/messages.h"
#include "ui/named.h"
#include "ui/printservice.h"
#include "ui/report.h"
#include "ui/windowentry.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <utility>

// ================================================================ goods panel

CfkbGoodsPanel::CfkbGoodsPanel(QWidget *parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("RzPanel_Goods"));
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    setLineWidth(2);
    setAutoFillBackground(true);
    tGoods = new QLineEdit(this);
    tGoods->setObjectName(QStringLiteral("tGoods"));
    tGoods->setPlaceholderText(QStringLiteral("商品名称、助记码或编号"));
    TypingFilter::install(tGoods);
    cxGridGoodsView = new QilanGrid(this);
    cxGridGoodsView->setObjectName(QStringLiteral("cxGridGoodsView"));
    // The last three columns have no caption or width and serve as data: g_jm is searched by the
    // keyword filter, while kc_cbj and g_jj are read through value() when a wizard takes the row.
    cxGridGoodsView->setColumns({{QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90},
                                 {QStringLiteral("g_name"), QStringLiteral("商品名称"), 180},
                                 {QStringLiteral("dw_name"), QStringLiteral("单位"), 50},
                                 {QStringLiteral("gg_name"), QStringLiteral("规格型号"), 90},
                                 {QStringLiteral("color_name"), QStringLiteral("颜色"), 60},
                                 {QStringLiteral("kc"), QStringLiteral("库存数量"), 70},
                                 {QStringLiteral("g_jm"), {}, 0, {}, true},
                                 {QStringLiteral("kc_cbj"), {}, 0, {}, true},
                                 {QStringLiteral("g_jj"), {}, 0, {}, true}});
    cxGridGoodsView->setFooter({{QStringLiteral("g_sn"), GridFooter::Count, QStringLiteral("记录数：")}});
    GoodsGrids::stretch(cxGridGoodsView, QStringLiteral("g_name"));
    // openGoods() and openGoods2() refill this same model, so the list holds the result of
    // whichever ran last.
    m_rows = GoodsGrids::ownModel(cxGridGoodsView);
    btnOk = named(new QPushButton(QStringLiteral("确定(F5)"), this), "btnOk");
    btnExit = named(new QPushButton(QStringLiteral("退出(Esc)"), this), "btnExit");

    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("查找商品："), this));
    top->addWidget(tGoods, 1);
    top->addWidget(btnOk);
    top->addWidget(btnExit);
    auto *v = new QVBoxLayout(this);
    v->addLayout(top);
    v->addWidget(cxGridGoodsView, 1);
    // A child widget would appear together with its window, so the list is hidden until popup() is
    // called.
    hide();

    connect(tGoods, &QLineEdit::textChanged, this, [this](const QString &text) {
        cxGridGoodsView->setKeyword(text.trimmed(),
                                    {QStringLiteral("g_name"), QStringLiteral("g_jm"), QStringLiteral("g_sn")});
    });
    connect(btnOk, &QPushButton::clicked, this, &CfkbGoodsPanel::confirm);
    connect(btnExit, &QPushButton::clicked, this, &QWidget::hide);
    connect(cxGridGoodsView, &QilanGrid::rowDoubleClicked, this, &CfkbGoodsPanel::confirm);
}

void CfkbGoodsPanel::openGoods(const QString &warehouseSn)
{
    StockUi::refill(window(), m_rows, [&] { Inventory::SplitQueries::openHeldGoods(*m_rows, warehouseSn); });
}

void CfkbGoodsPanel::openGoods2(const QString &exceptSn)
{
    StockUi::refill(window(), m_rows, [&] { Inventory::SplitQueries::openOtherGoods(*m_rows, exceptSn); });
}

void CfkbGoodsPanel::popup(const QString &filter)
{
    {
        // Setting the box must not re-filter twice; the keyword is set below.
        const QSignalBlocker block(tGoods);
        tGoods->setText(filter);
    }
    // Set for an empty filter too, otherwise the keyword of an earlier popup would still narrow
    // the list.
    cxGridGoodsView->setKeyword(filter, {QStringLiteral("g_name"), QStringLiteral("g_jm"), QStringLiteral("g_sn")});
    if (QWidget *p = parentWidget()) {
        // Centred across the parent with at least 20 pixels left at each side. A parent 1000 wide
        // gives a width of 760 at x = 120; one 700 wide gives 660 at x = 20.
        const int w = qMin(760, p->width() - 40);
        const int h = qMin(420, p->height() - 80);
        setGeometry((p->width() - w) / 2, 60, w, h);
    }
    show();
    // The tab widget is a sibling of this panel, so the panel must be on top of the stack to cover
    // it.
    raise();
    // With a filter the user is still typing in the wizard's own box, so the focus is left there.
    if (filter.isEmpty())
        tGoods->setFocus();
}

bool CfkbGoodsPanel::hasRow() const
{
    return cxGridGoodsView->rowCount() > 0 && cxGridGoodsView->currentRow() >= 0;
}

QVariant CfkbGoodsPanel::value(const QString &field) const
{
    return cxGridGoodsView->value(field);
}

bool CfkbGoodsPanel::locate(const QString &goodsSn)
{
    return cxGridGoodsView->locate(QStringLiteral("g_sn"), goodsSn);
}

void CfkbGoodsPanel::confirm()
{
    // Without a current row nothing is emitted and the list stays open.
    if (!hasRow())
        return;
    // Hidden before the signal, so the receiver can put the focus in its own fields. Hiding leaves
    // the current row in place, and takeGoods() can still read it through value().
    hide();
    emit chosen();
}

// ================================================================ window

TF_Cfkb::TF_Cfkb(QWidget *parent, const std::optional<Opening> &opening)
    : QilanForm(parent)
    , m_opening(opening)
{
    setObjectName(QStringLiteral("TF_Cfkb"));
    setWindowTitle(QStringLiteral("商品拆分捆绑"));
    resize(1000, 680);

    cxPage = new QTabWidget(this);
    cxPage->setObjectName(QStringLiteral("cxPage"));
    // A child of the window rather than of a page, so that it can lie over either wizard. It must
    // exist before the wizards, which keep the pointer.
    RzPanel_Goods = new CfkbGoodsPanel(this);
    split = new CfkbWizard(CfkbWizard::Split, RzPanel_Goods);
    bundle = new CfkbWizard(CfkbWizard::Bundle, RzPanel_Goods);
    // The order of the tabs is a rule: shownWizard(), FormActivate(), pageChanged() and
    // keyPressEvent() count on 0 for split, 1 for bundle and 2 for the query.
    cxPage->addTab(split, QStringLiteral("商品拆分"));
    cxPage->addTab(bundle, QStringLiteral("商品捆绑"));

    auto *queryPage = new QWidget;
    queryPage->setObjectName(QStringLiteral("cxTab3"));
    query = new CfkbQueryPanel(queryPage);
    btn_ChaKan = named(new QPushButton(QStringLiteral("查看单据"), queryPage), "btn_ChaKan");
    btn_Dele = named(new QPushButton(QStringLiteral("高级查询"), queryPage), "btn_Dele");
    btn_Exit = named(new QPushButton(QStringLiteral("退出"), queryPage), "btn_Exit");
    auto *row = new QHBoxLayout;
    row->addStretch();
    for (QPushButton *b : {btn_ChaKan, btn_Dele, btn_Exit})
        row->addWidget(b);
    auto *qv = new QVBoxLayout(queryPage);
    qv->addWidget(query, 1);
    qv->addLayout(row);
    cxPage->addTab(queryPage, QStringLiteral("拆分、捆绑查询"));

    auto *v = new QVBoxLayout(this);
    v->addWidget(cxPage);
    RzPanel_Goods->raise();

    // Both wizards share the list, so the tab showing decides who takes the row; on the query page
    // there is no taker.
    connect(RzPanel_Goods, &CfkbGoodsPanel::chosen, this, [this] {
        if (CfkbWizard *w = shownWizard())
            w->takeGoods();
    });
    for (CfkbWizard *w : {split, bundle})
        connect(w, &CfkbWizard::closeRequested, this, &QDialog::close);
    // Connected after the tabs are added, because adding the first one changes the current index
    // and would already run pageChanged().
    connect(cxPage, &QTabWidget::currentChanged, this, &TF_Cfkb::pageChanged);
    connect(btn_ChaKan, &QPushButton::clicked, this, &TF_Cfkb::previewSaved);
    connect(query, &DocumentQueryPanel::previewRequested, this, &TF_Cfkb::previewSaved);
    connect(btn_Dele, &QPushButton::clicked, this, &TF_Cfkb::advancedQuery);
    connect(btn_Exit, &QPushButton::clicked, this, &QDialog::close);
}

void TF_Cfkb::open(QWidget *parent, const std::optional<Opening> &opening)
{
    Windows::Opening<TF_Cfkb> w(parent, opening);
    w.run();
}

CfkbWizard *TF_Cfkb::shownWizard() const
{
    return cxPage->currentIndex() == 0 ? split : cxPage->currentIndex() == 1 ? bundle : nullptr;
}

void TF_Cfkb::FormActivate()
{
    // An opener's start is taken once.
    const std::optional<Opening> opening = std::exchange(m_opening, std::nullopt);
    const int page = opening && opening->mode == CfkbWizard::Bundle ? 1 : 0;
    {
        // Blocked because pageChanged() would reset the page that is reset just below anyway.
        const QSignalBlocker block(cxPage);
        cxPage->setCurrentIndex(page);
    }
    split->init();
    bundle->init();
    // Must follow init(), which clears the goods and refills the warehouses and would wipe the
    // choice. The right tab must be showing as well, since the confirmed row goes to the wizard in
    // front.
    if (opening)
        (page == 1 ? bundle : split)->preselect(opening->warehouseSn, opening->goodsSn);
}

void TF_Cfkb::FormClose()
{
    RzPanel_Goods->hide();
}

void TF_Cfkb::pageChanged(int page)
{
    // The wizards hide the list in init(), but the query page does not, so it is done here for
    // each change.
    RzPanel_Goods->hide();
    if (page == 2)
        query->enter();
    else
        (page == 0 ? split : bundle)->init();
}

void TF_Cfkb::resizeEvent(QResizeEvent *event)
{
    QilanForm::resizeEvent(event);
    // popup() works out the place and size again; passing the current search text keeps the filter
    // as it was.
    if (RzPanel_Goods->isVisible())
        RzPanel_Goods->popup(RzPanel_Goods->tGoods->text());
}

void TF_Cfkb::keyPressEvent(QKeyEvent *event)
{
    // A key with a modifier becomes 0, which matches no case below: Ctrl+F5 goes on to the base
    // class.
    const int key = event->modifiers() == Qt::NoModifier ? event->key() : 0;
    if (RzPanel_Goods->isVisible() && (key == Qt::Key_F5 || key == Qt::Key_Escape)) {
        if (key == Qt::Key_F5)
            RzPanel_Goods->confirm();
        else
            RzPanel_Goods->hide();
        return;
    }
    // F2 runs the query on the query page alone. On a wizard page F5 calls save(), which does
    // nothing before step 3.
    if (key == Qt::Key_F5 || (key == Qt::Key_F2 && cxPage->currentIndex() == 2)) {
        if (CfkbWizard *w = shownWizard())
            w->save();
        else
            query->runQuery();
        return;
    }
    QilanForm::keyPressEvent(event);
}

void TF_Cfkb::previewSaved()
{
    if (!query->hasDocument())
        return;
    // Building the report reads the database; a failure is shown as a warning and the window stays
    // open.
    try {
        printService().preview(query->documentReport(), this);
    } catch (const DbError &e) {
        Msg::warn(this, e.message());
    }
}

void TF_Cfkb::advancedQuery()
{
    // The filter has to be stored first, because openView() reads it while the query runs. It
    // stays in force for later queries until this dialog is opened again.
    query->setFilter(TF_Cfkb_Cx::open(this, query->bundles()));
    query->runQuery();
}
