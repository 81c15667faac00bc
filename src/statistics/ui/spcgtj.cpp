/*
 * Shows what was bought in a period as document lines, goods totals, class totals and a class
 * chart, with a dialog for extra conditions. A search gathers the window's boxes into one Criteria
 * and runs the query of the page in front into that page's model; the class table and the chart
 * share a model. Changing page searches again. Choices from the dialog wait in m_find, which the
 * next search uses up, whatever started it. Activation resets the filters under m_activating and
 * then searches once.
 */
#include "statistics/ui/spcgtj.h"

#include "statistics/ui/goodsstatsui.h"

#include "accounts/purchaseamounts.h"
#include "accounts/ui/documentview.h"
#include "core/dberror.h"
#include "statistics/filterlists.h"
#include "core/dberror.h"
#include "core/textutil.h"
#include "documents/ui/goodsgrids.h"
#include "inventory/ui/kccx_ghs.h"
#include "platform/clock.h"
#include "platform/displayformat.h"
#include "ui/chart.h"
#include "ui/combofill.h"
#include "ui/datemenuui.h"
#include "ui/grid.h"
#include "ui/inputfilter.h"
#include "ui/messages.h"
#include "ui/named.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace GoodsPurchaseStats;

namespace {
// These texts are both shown and compared: a box standing on one of them adds no condition to the
// search. The lists must be filled, and the class box reset, with the same constants that choice()
// and criteria() test.
const QString AllClasses = QStringLiteral("所有类别");
const QString AllEmployees = QStringLiteral("所有业务员");
const QString PurchaseAllDocuments = QStringLiteral("所有单据");

// A quantity as stored, without needless zeros, right-aligned like the amounts.
GridColumn quantity(const char *field, const QString &caption, int width)
{
    GridColumn c{field, caption, width};
    c.align = Qt::AlignRight | Qt::AlignVCenter;
    return c;
}
}

// --- find dialog -------------------------------------------------------------

TF_Spcgtj_Cx::TF_Spcgtj_Cx(QWidget *parent) : QilanForm(parent)
{
    setWindowTitle(QStringLiteral("查找"));
    comCk = named(new QComboBox(this), "comCk");
    comDj = named(new QComboBox(this), "comDj");
    // The two kinds are handed on as worded here, because choice() copies the box's text into
    // Find::kind. Changing a caption would change what the query is asked for.
    comDj->addItems({PurchaseAllDocuments, QStringLiteral("进货单"), QStringLiteral("退货单")});
    comUser = named(new QComboBox(this), "comUser");
    tGhs = named(new QLineEdit(this), "tGhs");
    tGhs->setPlaceholderText(QStringLiteral("供货商编号、简码或名称"));
    TypingFilter::install(tGhs);
    auto *btnSearch = GoodsGrids::button(this, "btnSearch", QStringLiteral("..."));
    auto *btnOk = GoodsGrids::button(this, "btnOk", QStringLiteral("确定(F5)"));
    auto *btnExit = GoodsGrids::button(this, "btnExit", QStringLiteral("退出(Esc)"));
    RzPanel_Ghs = new KccxSupplierPanel(this, QStringLiteral("确定"), QStringLiteral("退出"));
    // btnOk and btnExit are already the names of the dialog's own buttons, so the panel's pair
    // gets a 2; a lookup by object name would otherwise be ambiguous.
    RzPanel_Ghs->btnGhsOk->setObjectName(QStringLiteral("btnOk2"));
    RzPanel_Ghs->btnGhsExit->setObjectName(QStringLiteral("btnExit2"));

    auto *form = new QGridLayout;
    const QList<QPair<QString, QWidget *>> rows = {{QStringLiteral("仓        库："), comCk},
                                                   {QStringLiteral("单      据："), comDj},
                                                   {QStringLiteral("经 办 人："), comUser}};
    // The list fills grid rows 0 to 2, each box spanning two columns. The supplier row below is
    // fixed at row 3, so a fourth entry here would land on top of it unless that number moves too.
    for (int r = 0; r < rows.size(); ++r) {
        form->addWidget(new QLabel(rows[r].first, this), r, 0);
        form->addWidget(rows[r].second, r, 1, 1, 2);
    }
    form->addWidget(new QLabel(QStringLiteral("供 货 商："), this), 3, 0);
    form->addWidget(tGhs, 3, 1);
    form->addWidget(btnSearch, 3, 2);
    form->setColumnStretch(1, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    // While shown, the panel takes the spare height. Hidden, it takes none, and the stretch after
    // it keeps the boxes together at the top.
    layout->addWidget(RzPanel_Ghs, 1);
    layout->addStretch();
    layout->addLayout(GoodsGrids::buttonRow({btnOk, btnExit}));
    resize(460, 420);

    const auto showSuppliers = [this] { RzPanel_Ghs->popup(tGhs->text()); };
    connect(btnSearch, &QPushButton::clicked, this, showSuppliers);
    // textEdited comes from the user's typing, not from setText() or clear(). That lets the pick
    // handler below write a name into the box without reopening the panel, and lets FormActivate()
    // empty the box without bringing the panel up.
    connect(tGhs, &QLineEdit::textEdited, this, [this, showSuppliers] {
        // Typing over a picked name makes it a keyword again.
        m_pickedSupplier.clear();
        showSuppliers();
    });
    // The name is for the eye and the code is for the query, so two suppliers of the same name
    // stay apart.
    connect(RzPanel_Ghs, &KccxSupplierPanel::chosen, this, [this](const QString &sn, const QString &name) {
        tGhs->setText(name);
        m_pickedSupplier = sn;
    });
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

void TF_Spcgtj_Cx::FormActivate()
{
    // The window's find choices serve one search, so the dialog always
    // opens on "all": what it shows is what the next search will use.
    m_pickedSupplier.clear();
    tGhs->clear();
    RzPanel_Ghs->hide();
    comDj->setCurrentIndex(0);
    QString error;
    // The || stops at the first list that cannot be read, so this step gives one warning at most.
    if (!fillCombo(comCk, FilterLists::warehouses(QStringLiteral("所有仓库")), &error) ||
        !fillCombo(comUser, FilterLists::employees(AllEmployees), &error))
        Msg::warn(this, error);
    comCk->setCurrentIndex(0);
    comUser->setCurrentIndex(0);
    // reload() reports a failed read by throwing. Catching it here lets the dialog open all the
    // same, with its other boxes in use.
    try {
        RzPanel_Ghs->reload();
    } catch (const DbError &e) {
        Msg::warn(this, e.message());
    }
    tGhs->setFocus();
}

// The supplier is passed in one of two ways, never both: by the picked code or, with nothing
// picked, by the typed text. With "退货单" chosen, "abc" typed and the rest on "all", kind is "退货单",
// supplierKey is made from "abc", and supplierSn, employee and warehouse keep their defaults.
Find TF_Spcgtj_Cx::choice() const
{
    Find f;
    if (!m_pickedSupplier.isEmpty())
        f.supplierSn = m_pickedSupplier;
    else
        f.supplierKey = sanitizeSearchText(tGhs->text().trimmed());
    if (comUser->currentText() != AllEmployees)
        f.employee = comUser->currentText();
    if (comDj->currentText() != PurchaseAllDocuments)
        f.kind = comDj->currentText();
    // The warehouse is judged by its key, not by its text as the other two boxes are, so the
    // wording of its "all" entry plays no part here.
    const QString ck = comboKey(comCk);
    if (ck != kExtraItemKey)
        f.warehouse = ck;
    return f;
}

// F5 ends the dialog with Accepted, as btnOk does; btn_Search1Click() reads choice() on that
// result alone.
void TF_Spcgtj_Cx::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F5) {
        accept();
        return;
    }
    QilanForm::keyPressEvent(event);
}

// --- window ------------------------------------------------------------------

TF_Spcgtj::TF_Spcgtj(QWidget *parent) : QilanForm(parent)
{
    setWindowTitle(QStringLiteral("商品采购统计"));
    resize(1000, 700);

    const PeriodPickers period = buildPeriodPickers(this, "tdate1", "tdate2", "btnMenu", [this] { btnSearch1Click(); });
    tdate1 = period.from;
    tdate2 = period.to;
    tName = GoodsStatsUi::keyBox(this, "tName");
    tsplb = GoodsStatsUi::classBox(this, "tsplb");
    auto *btnSearch1 = GoodsGrids::button(this, "btnSearch1", QStringLiteral("统计(F2)"));
    auto *btn_Search1 = GoodsGrids::button(this, "btn_Search1", QStringLiteral("高级查找"));
    auto *btn_ChaKan = GoodsGrids::button(this, "btn_ChaKan", QStringLiteral("查看单据"));
    auto *btn_Prin = GoodsGrids::button(this, "btn_Prin", QStringLiteral("打印"));
    auto *btn_Export = GoodsGrids::button(this, "btn_Export", QStringLiteral("导出"));
    auto *btn_Exit = GoodsGrids::button(this, "btn_Exit", QStringLiteral("退出"));

    // buildGrids() sets the three grid pointers, which have no value before it, so it must come
    // before ownModels() and the loop below.
    buildGrids();
    m_models = GoodsStatsUi::ownModels(cxGrid1View, cxGrid2View, cxGrid3View);
    for (QilanGrid *g : {cxGrid1View, cxGrid2View, cxGrid3View})
        g->addMenuAction(QStringLiteral("导出为Excel(&E)"), btn_Export);

    m_chart = GoodsStatsUi::classChartPage(this);
    m_chart.page->setObjectName(QStringLiteral("cxTab4"));

    m_pages = named(new QTabWidget(this), "cxTabs");
    m_pages->addTab(cxGrid1View, QStringLiteral("商品采购明细表"));
    m_pages->addTab(cxGrid2View, QStringLiteral("商品采购汇总表"));
    m_pages->addTab(cxGrid3View, QStringLiteral("商品采购分类统计表"));
    m_pages->addTab(m_chart.page, QStringLiteral("商品采购额分类图表显示"));

    // The panel stays out of the layout and has a fixed place in the window, so showing or hiding
    // it moves nothing else.
    RzPanel_GClass = new GoodsClassPanel(this, tsplb);
    RzPanel_GClass->setGeometry(420, 40, 280, 360);

    auto *filters = new QHBoxLayout;
    period.addTo(filters, this, QStringLiteral("采购时间："));
    filters->addWidget(new QLabel(QStringLiteral("商品名称或编号："), this));
    filters->addWidget(tName, 1);
    filters->addWidget(new QLabel(QStringLiteral("商品类别："), this));
    filters->addWidget(tsplb);
    filters->addWidget(btnSearch1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    layout->addWidget(m_pages, 1);
    layout->addLayout(GoodsGrids::buttonRow({btn_Search1, btn_ChaKan, btn_Prin, btn_Export, btn_Exit}));

    connect(btnSearch1, &QPushButton::clicked, this, &TF_Spcgtj::btnSearch1Click);
    connect(tName, &QLineEdit::returnPressed, this, &TF_Spcgtj::btnSearch1Click);
    // Connected after the tabs are added, because the first addTab() already changes the current
    // page and would start a search inside the constructor. The flag holds the slot back while
    // FormActivate() resets the window.
    connect(m_pages, &QTabWidget::currentChanged, this, [this] {
        if (!m_activating)
            btnSearch1Click();
    });
    // toggled is sent when the button goes on and when it goes off, so this one connection covers
    // both directions of the switch. It redraws from the rows already loaded, without a query.
    connect(m_chart.bars, &QRadioButton::toggled, this, &TF_Spcgtj::setChartValue);
    connect(btn_Search1, &QPushButton::clicked, this, &TF_Spcgtj::btn_Search1Click);
    connect(btn_ChaKan, &QPushButton::clicked, this, &TF_Spcgtj::btn_ChaKanClick);
    connect(cxGrid1View, &QilanGrid::rowDoubleClicked, this, &TF_Spcgtj::btn_ChaKanClick);
    connect(btn_Prin, &QPushButton::clicked, this, &TF_Spcgtj::btn_PrinClick);
    connect(btn_Export, &QPushButton::clicked, this, &TF_Spcgtj::btn_ExportClick);
    connect(btn_Exit, &QPushButton::clicked, this, &QDialog::close);
    // Code and name have to be set together and before the search: criteria() looks at the text to
    // decide whether the code counts.
    connect(RzPanel_GClass, &GoodsClassPanel::chosen, this, [this](const QString &code, const QString &name) {
        m_classCode = code;
        tsplb->setText(name);
        btnSearch1Click();
    });
}

// Field names tie the grids to the rest: the queries' columns, the footers, the column tips and
// the print notes go by them. The line table says gl_sl and gl_zje where the other two say sl and
// zje. Entries with an empty caption and no width are carried but not shown, which is why the line
// table lists fifteen entries for its thirteen columns.
void TF_Spcgtj::buildGrids()
{
    const QString money = DisplayFormat::MoneyPattern;
    cxGrid1View = named(new QilanGrid(this), "cxGrid1View");
    // Thirteen columns in a maximized window at 1024×768: each as wide as its
    // caption or figures need, the goods name taking what is left.
    cxGrid1View->setColumns({{"gl_djh", QStringLiteral("单号"), 90},
                             {"gl_kdrq", QStringLiteral("日期"), 75},
                             {"ghs_name", QStringLiteral("供货商"), 90},
                             {"g_sn", QStringLiteral("商品编号"), 65},
                             {"g_name", QStringLiteral("商品名称"), 90},
                             {"ck_name", QStringLiteral("仓库"), 60},
                             {"dw_name", QStringLiteral("单位"), 40},
                             {"gl_dj", QStringLiteral("单价"), 75, money},
                             quantity("gl_sl", QStringLiteral("数量"), 55),
                             {"gl_zje", QStringLiteral("总金额"), 90, money},
                             {"gg_name", QStringLiteral("规格型号"), 70},
                             {"color_name", QStringLiteral("颜色"), 45},
                             {"u_name", QStringLiteral("经办人"), 55},
                             {"g_jm", {}, 0, {}, true},
                             {"a_name", {}, 0, {}, true}});
    // The unit price gets no total, since prices of different goods added together mean nothing.
    cxGrid1View->setFooter({{"gl_djh", GridFooter::Text, QStringLiteral("合计数：")},
                            {"gl_kdrq", GridFooter::Count},
                            {"gl_sl", GridFooter::Sum},
                            {"gl_zje", GridFooter::Sum}});
    cxGrid2View = named(new QilanGrid(this), "cxGrid2View");
    cxGrid2View->setColumns({{"g_sn", QStringLiteral("商品编号"), 100},
                             {"gname", QStringLiteral("商品名称"), 180},
                             {"dwname", QStringLiteral("单位"), 50},
                             {"ggname", QStringLiteral("规格型号"), 100},
                             {"colorname", QStringLiteral("颜色"), 60},
                             quantity("sl", QStringLiteral("数量"), 80),
                             {"zje", QStringLiteral("总金额"), 130, money},
                             {"ghsname", QStringLiteral("供货商名称"), 150}});
    cxGrid2View->setFooter({{"g_sn", GridFooter::Text, QStringLiteral("品种合计：")},
                            {"gname", GridFooter::Count},
                            {"sl", GridFooter::Sum},
                            {"zje", GridFooter::Sum}});
    cxGrid3View = named(new QilanGrid(this), "cxGrid3View");
    cxGrid3View->setColumns({{"gcname", QStringLiteral("类别名称"), 240},
                             quantity("sl", QStringLiteral("采购数量"), 120),
                             {"zje", QStringLiteral("总采购额"), 140, money},
                             {"gc_sn", {}, 0, {}, true}});
    cxGrid3View->setFooter({{"gcname", GridFooter::Count, QStringLiteral("记录数：")},
                            {"sl", GridFooter::Sum},
                            {"zje", GridFooter::Sum}});
    // The amounts are the goods lines': what a payment wrote off is not taken off.
    cxGrid1View->model()->setColumnTip(QStringLiteral("gl_zje"), PurchaseAmounts::LineTip);
    cxGrid2View->model()->setColumnTip(QStringLiteral("zje"), PurchaseAmounts::LinesTip);
    cxGrid3View->model()->setColumnTip(QStringLiteral("zje"), PurchaseAmounts::LinesTip);
}

// Brings the window back to its opening state and searches once. If it was left on another tab,
// setCurrentIndex(0) reports a page change; without the flag that would start a search with the
// old dates, key and class, followed by the proper one at the end.
void TF_Spcgtj::FormActivate()
{
    m_activating = true;
    m_find = {};
    RzPanel_GClass->hide();
    m_pages->setCurrentIndex(0);
    setThisMonth(tdate1, tdate2);
    tName->clear();
    tsplb->setText(AllClasses);
    m_classCode.clear();
    m_chart.bars->setChecked(true);
    RzPanel_GClass->reload();
    btnSearch1Click();
    m_activating = false;
}

void TF_Spcgtj::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F2) {
        btnSearch1Click();
        return;
    }
    QilanForm::keyPressEvent(event);
}

// The class code counts only while the class box shows something other than "所有类别", so a code
// still held in m_classCode cannot narrow a search over all classes. m_find is copied but not
// emptied here; btnSearch1Click() does that.
Criteria TF_Spcgtj::criteria() const
{
    Criteria c;
    c.from = tdate1->date();
    c.to = tdate2->date();
    if (tsplb->text() != AllClasses)
        c.classCode = m_classCode;
    c.key = sanitizeSearchText(tName->text().trimmed());
    c.find = m_find;
    return c;
}

// The chart page, index 3, has no grid and gives null, so callers have to test the result.
QilanGrid *TF_Spcgtj::grid(int page) const
{
    switch (page) {
    case 0: return cxGrid1View;
    case 1: return cxGrid2View;
    case 2: return cxGrid3View;
    default: return nullptr;
    }
}

// Loads the page in front and no other; the rest are read when they are turned to. Index 3 falls
// through both conditions to the class model and byClass, so the chart uses the same rows as page
// 2 and is drawn after the search has run.
void TF_Spcgtj::btnSearch1Click()
{
    // This must be read before m_find is emptied, or the find choices would never reach the query.
    const Criteria c = criteria();
    // The find choices narrow this one search; the next lists without them.
    m_find = {};
    const int page = m_pages->currentIndex();
    QueryModel *model = page == 0 ? m_models.lines : page == 1 ? m_models.goods : m_models.classes;
    // The reader captures local variables by reference, so it may run only while this method is
    // still active and must not be stored.
    GoodsGrids::open(this, model, [&] { GoodsStatistics::open(*model, page == 0 ? &GoodsPurchaseStats::lines : page == 1 ? &GoodsPurchaseStats::byGoods : &GoodsPurchaseStats::byClass, c); });
    if (page == 3)
        setChartValue();
}

// On the class table and the chart this does nothing. The dialog is made on first use, belongs to
// the window and is used again later. Cancelling it leaves m_find as it was and starts no search.
void TF_Spcgtj::btn_Search1Click()
{
    if (m_pages->currentIndex() > 1)
        return;
    if (!m_findDialog)
        m_findDialog = new TF_Spcgtj_Cx(this);
    if (m_findDialog->exec() != QDialog::Accepted)
        return;
    m_find = m_findDialog->choice();
    btnSearch1Click();
}

// Draws the rows m_models.classes holds at this moment and runs no query. The title's dates are
// read from the date boxes when the chart is drawn.
void TF_Spcgtj::setChartValue()
{
    GoodsStatsUi::drawClassChart(m_chart.chart, *m_models.classes,
                                 QStringLiteral("分类采购额(%1至%2)")
                                     .arg(tdate1->date().toString(DisplayFormat::DayFormat),
                                          tdate2->date().toString(DisplayFormat::DayFormat)),
                                 QStringLiteral("采购额(元)"), m_chart.pie->isChecked());
}

// Serves both the button and a double click on a line, so it checks for itself that the line table
// is in front and has a current row.
void TF_Spcgtj::btn_ChaKanClick()
{
    if (m_pages->currentIndex() != 0 || cxGrid1View->rowCount() == 0 || cxGrid1View->currentRow() < 0)
        return;
    const QString number = cxGrid1View->value(QStringLiteral("gl_djh")).toString();
    // Only numbers beginning with CJ or CT are opened. The test ignores case, so "cj0001" passes
    // as "CJ", while the number handed on keeps its stored form.
    const QString prefix = number.left(2).toUpper();
    if (prefix == QLatin1String("CJ") || prefix == QLatin1String("CT"))
        DocumentPrint::viewReprint(this, number);
}

// titles has one entry for each of the three tables. Index 3 would run past its end, but grid()
// gives null for the chart and the call is skipped. The notes differ by page because the sum
// fields have other names in the line table.
void TF_Spcgtj::btn_PrinClick()
{
    const int page = m_pages->currentIndex();
    static const QStringList titles = {QStringLiteral("商品采购统计"), QStringLiteral("商品采购汇总表"),
                                       QStringLiteral("商品采购分类汇总表")};
    if (QilanGrid *g = grid(page))
        GoodsStatsUi::previewList(this, *g, titles.at(page),
                                  page == 0 ? QStringLiteral("采购日期：") : QStringLiteral("统计日期："),
                                  tdate1->date(), tdate2->date(),
                                  page == 0 ? ListPrint::Notes{{QStringLiteral("记录数：%1"), ""},
                                                               {QStringLiteral("数量合计："), "gl_sl"},
                                                               {QStringLiteral("金额合计："), "gl_zje"}}
                                            : ListPrint::Notes{{QStringLiteral("共%1条记录"), ""},
                                                               {QStringLiteral("总数量："), "sl"},
                                                               {QStringLiteral("总金额："), "zje"}});
}

// With the chart in front there is no table to write, and the button has no effect.
void TF_Spcgtj::btn_ExportClick()
{
    if (QilanGrid *g = grid(m_pages->currentIndex()))
        g->exportWithDialog();
}
