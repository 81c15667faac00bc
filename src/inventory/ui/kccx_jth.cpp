/*
 * Shows the purchase and return reference lists as two tabs, with a small dialog that sets the
 * quantity of one goods on either list. The flag "j" or "t", derived from the current tab, picks
 * the model, the grid and the list named to Inventory::Reference, so both tabs share one set of
 * button handlers. Adding, changing and deleting end by reading the visible list again instead of
 * patching rows. The dialog receives the flag joined to an action in a tag such as "jmodi" and
 * takes both apart again.
 */
#include "inventory/ui/kccx_jth.h"

#include "ui/named.h"

#include "core/dberror.h"
#include "documents/ui/documentquerypanel.h"
#include "core/querymodel.h"
#include "inventory/reference.h"
#include "platform/clock.h"
#include "inventory/ui/kccx_add.h"
#include "ui/windowentry.h"
#include "ui/grid.h"
#include "ui/messages.h"
#include "ui/printservice.h"
#include "ui/reportlayouts.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QVBoxLayout>

namespace Ref = Inventory::Reference;

namespace {
// Shared by the grid column, the printed list and the quantity dialog, so the wording stays the
// same in the three places. A flag other than "j" gets the return caption.
QString quantityCaption(const QString &flag)
{
    return flag == QLatin1String("j") ? QStringLiteral("参考进货数量") : QStringLiteral("参考退货数量");
}
}

TF_Kccx_Jth::TF_Kccx_Jth(QWidget *parent, const QString &pageTag)
    : QilanForm(parent)
    , m_pageTag(pageTag)
    , m_purchase(new QueryModel(this))
    , m_return(new QueryModel(this))
{
    setWindowTitle(QStringLiteral("进/退货参考(此功能为您整理打印出一份进退货的商品列表，以便您参考)"));
    resize(900, 600);
    pages = named(new QTabWidget(this), "pages");
    struct PageNames {
        const char *flag, *title, *grid, *add, *modi, *dele, *prin, *exp, *exit;
    };
    // One row per tab, holding the flag, the title and the object names of its widgets. The row
    // order fixes the tab order, and flag() relies on "j" being at index 0.
    const PageNames names[] = {
        {"j", "进货参考", "cxGrid1View", "btn_Search", "btn_Modi", "btn_Dele1", "btn_Prin", "btn_Export1", "btn_Exit1"},
        {"t", "退货参考", "cxGrid2View", "btnAdd1", "btnModi1", "btnDele1", "btnPrin1", "btnExport1", "btnExit1"},
    };
    for (const PageNames &n : names) {
        const QString flag = QString::fromLatin1(n.flag);
        auto *page = new QWidget(pages);
        auto *g = named(new QilanGrid(page), n.grid);
        g->setColumns({{"g_sn", QStringLiteral("商品编号"), 90},
                       {"g_name", QStringLiteral("商品名称"), 160},
                       {"dw_name", QStringLiteral("单位"), 50},
                       {"gg_name", QStringLiteral("规格型号"), 100},
                       {"color_name", QStringLiteral("颜色"), 60},
                       {"ghs_name", QStringLiteral("供货商"), 120},
                       {"jt_sl", quantityCaption(flag), 90},
                       {"g_kc", QStringLiteral("当前库存数量"), 90},
                       {"jt_rq", QStringLiteral("添加日期"), 90}});
        g->setFooter({{"g_sn", GridFooter::Count, QStringLiteral("商品总数：")},
                      {"g_name", GridFooter::Count},
                      {"jt_sl", GridFooter::Sum},
                      {"g_kc", GridFooter::Sum}});
        // Each tab has its own model, so reading one list leaves the rows of the other untouched.
        g->setSourceModel(flag == QLatin1String("j") ? m_purchase : m_return);
        QList<QAbstractButton *> mirrored;
        auto *bar = new QHBoxLayout;
        // The connections below address these buttons by position, made[0] to made[4]. A new entry
        // in the middle shifts them and would wire buttons to the wrong slots.
        const QList<QPair<const char *, const char *>> bs = {
            {"查询添加", n.add}, {"修改数量", n.modi}, {"删除商品", n.dele}, {"打印", n.prin}, {"导出", n.exp}};
        QList<QPushButton *> made;
        for (const auto &b : bs) {
            made << namedButton(page, b.first, b.second);
            bar->addWidget(made.last());
            mirrored << made.last();
        }
        bar->addStretch();
        // Made apart from the list above, so it sits behind the stretch and is not among the
        // buttons mirrored by the grid.
        QPushButton *exit = namedButton(page, "退出", n.exit);
        bar->addWidget(exit);
        g->mirrorButtons(mirrored);
        auto *v = new QVBoxLayout(page);
        v->addLayout(bar);
        v->addWidget(g, 1);
        pages->addTab(page, QString::fromUtf8(n.title));
        connect(made[0], &QPushButton::clicked, this, &TF_Kccx_Jth::addClick);
        connect(made[1], &QPushButton::clicked, this, &TF_Kccx_Jth::modiClick);
        connect(made[2], &QPushButton::clicked, this, &TF_Kccx_Jth::deleClick);
        connect(made[3], &QPushButton::clicked, this, &TF_Kccx_Jth::prinClick);
        connect(made[4], &QPushButton::clicked, this, &TF_Kccx_Jth::exportClick);
        connect(exit, &QPushButton::clicked, this, &QDialog::reject);
        connect(g, &QilanGrid::rowDoubleClicked, this, &TF_Kccx_Jth::modiClick);
        (flag == QLatin1String("j") ? cxGrid1View : cxGrid2View) = g;
    }
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pages);
    // Connected after both tabs exist, because QTabWidget also emits currentChanged when its first
    // tab is added, and that would start a read in the middle of construction.
    connect(pages, &QTabWidget::currentChanged, this, [this] { reload(); });
}

QString TF_Kccx_Jth::flag() const
{
    return pages->currentIndex() == 0 ? QStringLiteral("j") : QStringLiteral("t");
}

QilanGrid *TF_Kccx_Jth::grid() const
{
    return flag() == QLatin1String("j") ? cxGrid1View : cxGrid2View;
}

// Reads just the list of the visible tab. A DbError ends here as a warning, so the slots calling
// this need no handling of their own.
void TF_Kccx_Jth::reload()
{
    try {
        Ref::openList(flag() == QLatin1String("j") ? *m_purchase : *m_return, flag());
    } catch (const DbError &e) {
        Msg::warn(this, e.message());
    }
}

void TF_Kccx_Jth::open(QWidget *parent, const QString &pageTag)
{
    Windows::Opening<TF_Kccx_Jth> w(parent, pageTag);
    w.run();
}

void TF_Kccx_Jth::FormActivate()
{
    // Any tag other than "jh", an empty one included, leads to the return page.
    const int page = m_pageTag == QLatin1String("jh") ? 0 : 1;
    // currentChanged fires on a real change only. A new window stands on index 0, so "jh" needs
    // the direct reload, while "th" switches the tab and reloads through the signal.
    if (pages->currentIndex() == page)
        reload();
    else
        pages->setCurrentIndex(page); // reloads through currentChanged
}

void TF_Kccx_Jth::FormClose()
{
    m_purchase->close();
    m_return->close();
}

void TF_Kccx_Jth::addClick()
{
    // Builds "jadd" or "tadd" from the visible tab. The list is read again however the window was
    // left.
    TF_Kccx_Add::open(this, flag() + QStringLiteral("add"));
    reload();
}

void TF_Kccx_Jth::modiClick()
{
    if (grid()->rowCount() == 0)
        return;
    TF_Kccx_Sele::open(this, flag() + QStringLiteral("modi"), grid()->value(QStringLiteral("g_sn")).toString());
    reload();
}

void TF_Kccx_Jth::deleClick()
{
    if (grid()->rowCount() == 0)
        return;
    if (!Msg::ask(this, QStringLiteral("您确定要删除当前选中的商品吗！")))
        return;
    // Deletes by the row's id, not by the goods number. The id is not among the columns set in the
    // constructor, so the list query has to supply it.
    if (const Documents::PostingOutcome removed = Ref::remove(grid()->value(QStringLiteral("id")).toLongLong()); !removed)
        Msg::warn(this, removed.error);
    // Runs after a refusal too, so the list shows what is stored at that point.
    reload();
}

void TF_Kccx_Jth::prinClick()
{
    QilanGrid *g = grid();
    if (g->rowCount() == 0)
        return;
    // The list's rows as it shows them: the quantities as on screen, set right.
    PrintPreparation reading(this, *g->model());
    std::optional<GridPrint> p = DocumentQueryPanel::listOf(
        reading, g, flag() == QLatin1String("j") ? QStringLiteral("进货参考") : QStringLiteral("退货参考"),
        QStringLiteral("打印日期：%1").arg(Clock::today().toString(QStringLiteral("yyyy-MM-dd"))),
        {{"g_sn", QStringLiteral("商品编号")}, {"g_name", QStringLiteral("商品名称")}, {"dw_name", QStringLiteral("单位")},
         {"gg_name", QStringLiteral("规格型号")}, {"color_name", QStringLiteral("颜色")},
         {"ghs_name", QStringLiteral("供货商")}, {"g_kc", QStringLiteral("库存数量")}, {"jt_sl", quantityCaption(flag())}},
        {});
    // No value means there is no list to show, so the preview is skipped.
    if (!p)
        return;
    ReportLayouts::preview(ReportLayouts::gridList(*p), std::move(*p), this);
}

void TF_Kccx_Jth::exportClick()
{
    if (grid()->rowCount() > 0)
        grid()->exportWithDialog();
}

// --- quantity dialog ----------------------------------------------------------

TF_Kccx_Sele::TF_Kccx_Sele(QWidget *parent, const QString &tag, const QString &goodsSn)
    : QilanForm(parent)
    , m_tag(tag)
    , m_goodsSn(goodsSn)
{
    auto *form = new QFormLayout;
    // Makes a named, read-only line and adds it to the form; the fields appear in the order of the
    // calls below. FormActivate fills them.
    auto field = [this, form](const char *label, const char *name) {
        auto *e = named(new QLineEdit(this), name);
        e->setReadOnly(true);
        form->addRow(QString::fromUtf8(label), e);
        return e;
    };
    gsn = field("商品编号", "gsn");
    gname = field("商品名称", "gname");
    ggname = field("规格型号", "ggname");
    dwname = field("单位", "dwname");
    colorname = field("颜色", "colorname");
    gbz = field("备注", "gbz");
    gsccs = field("生产厂商", "gsccs");
    gkc = field("当前库存", "gkc");
    tsl = named(new QLineEdit(this), "tsl");
    tsl->setMaxLength(5);
    // Allows digits only, five at most. An empty field matches as well, so btnOKClick leaves the
    // judgement on it to Ref::parseQuantity.
    tsl->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,5}")), tsl));
    lblSl = named(new QLabel(this), "lblSl");
    form->addRow(lblSl, tsl);
    btnOK = namedButton(this, "确定(F5)", "btnOK");
    btnCancel = namedButton(this, "退出(Esc)", "btnCancel");
    auto *buttons = buttonsAtRight({btnOK, btnCancel});
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(new QLabel(QStringLiteral("(数量只作为一个进货或退货的参考，不修改实际库存)"), this));
    layout->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, &TF_Kccx_Sele::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TF_Kccx_Sele::open(QWidget *parent, const QString &tag, const QString &goodsSn)
{
    Windows::Opening<TF_Kccx_Sele> w(parent, tag, goodsSn);
    w.run();
}

void TF_Kccx_Sele::FormActivate()
{
    // Only the first letter counts here: "jadd" and "jmodi" give "j", and any other start gives
    // "t".
    const QString flag = m_tag.startsWith(QLatin1Char('j')) ? QStringLiteral("j") : QStringLiteral("t");
    setWindowTitle(flag == QLatin1String("j") ? QStringLiteral("输入参考进货数量") : QStringLiteral("输入参考退货数量"));
    lblSl->setText(quantityCaption(flag) + QStringLiteral("："));
    Ref::GoodsInfo info;
    try {
        // For a goods that is not found the info is reset, which blanks the fields below instead
        // of showing partly filled data.
        if (!Ref::goodsInfo(m_goodsSn, &info))
            info = Ref::GoodsInfo{};
        const QList<QPair<QLineEdit *, QString>> shown = {
            {gsn, info.sn}, {gname, info.name}, {ggname, info.spec}, {dwname, info.unit},
            {colorname, info.color}, {gbz, info.note}, {gsccs, info.maker}, {gkc, info.stock}};
        for (const auto &s : shown)
            s.first->setText(s.second);
        // 1 is the preset for a goods new to the list; for a "modi" tag the quantity stored on
        // that list replaces it.
        tsl->setText(QStringLiteral("1"));
        if (m_tag.endsWith(QLatin1String("modi")))
            tsl->setText(Ref::quantity(m_goodsSn, flag).toString());
    } catch (const DbError &e) {
        Msg::warn(this, e.message());
    }
    tsl->selectAll();
    tsl->setFocus();
}

void TF_Kccx_Sele::btnOKClick()
{
    // The whole tag has to match here, unlike in FormActivate. With any other tag nothing is
    // stored and the dialog simply closes as accepted.
    const bool add = m_tag == QLatin1String("jadd") || m_tag == QLatin1String("tadd");
    const bool modi = m_tag == QLatin1String("jmodi") || m_tag == QLatin1String("tmodi");
    if (add || modi) {
        Money qty;
        // Parsing and storing report through the same text: empty means success, anything else is
        // shown and keeps the dialog open. Storing is tried only once the text has parsed.
        QString err = Ref::parseQuantity(tsl->text(), &qty);
        if (err.isEmpty()) {
            const QString flag = m_tag.left(1);
            err = (add ? Ref::add(m_goodsSn, flag, qty) : Ref::change(m_goodsSn, flag, qty)).error;
        }
        if (!err.isEmpty()) {
            Msg::warn(this, err);
            tsl->setFocus();
            return;
        }
    }
    accept();
}
