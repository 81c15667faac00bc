/*
 * Lets the user fill one count sheet: goods are picked from a warehouse's stock, a quantity is
 * typed in a panel, and the line is written at once, with no final save. FormActivate sets the
 * header and then loads the stock and the lines already counted. btnOKClick and btnModiClick write
 * nothing; they leave the choice in m_adding, m_goodsSn, m_bookQty and m_lineId, which btnOk2Click
 * turns into a new or a changed line before it reloads both sides. The sheet number shown in gldjh
 * keys the queries, so it has to be set before they run.
 */
#include "inventory/ui/kcpd_add.h"

#include "inventory/stockcount.h"
#include "inventory/ui/kcpdui.h"

#include "core/session.h"
#include "core/querymodel.h"
#include "documents/choices.h"
#include "inventory/openinglists.h"
#include "inventory/ui/stockui.h"
#include "platform/clock.h"
#include "platform/displayformat.h"
#include "ui/classtree.h"
#include "ui/combofill.h"
#include "documents/ui/goodsgrids.h"
#include "ui/datemenuui.h"
#include "ui/grid.h"
#include "ui/reported.h"
#include "ui/inputfilter.h"
#include "ui/messages.h"
#include "ui/named.h"
#include "ui/windowentry.h"

#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace SC = Inventory::StockCount;

namespace {

// The keyword is matched against these fields. g_jm is a hidden column of the stock grids, so a
// row can match although the keyword is nowhere in its visible text.
const QStringList GoodsKeyFields = {QStringLiteral("g_name"), QStringLiteral("g_jm"), QStringLiteral("g_sn")};

// Both stock grids share this column set because btnOKClick reads whichever is in front by field
// name. The hidden gsn marks goods that are on the sheet: it colours the row here and turns a pick
// into a change there.
QilanGrid *stockGridOn(QWidget *parent, const char *name, QueryModel *rows)
{
    auto *g = named(new QilanGrid(parent), name);
    g->setColumns({{"g_sn", QStringLiteral("商品编号"), 90},
                   {"g_name", QStringLiteral("商品名称"), 150},
                   {"dw_name", QStringLiteral("单位"), 45},
                   {"gg_name", QStringLiteral("规格型号"), 80},
                   {"kc_sl", QStringLiteral("库存数量"), 70},
                   {"g_jm", {}, 0, {}, true},
                   {"gsn", {}, 0, {}, true}});
    g->setFooter({{"g_sn", GridFooter::Text, QStringLiteral("合计：")}, {"g_name", GridFooter::Count}});
    g->setSourceModel(rows);
    GoodsGrids::stretch(g, QStringLiteral("g_name"));
    // Goods already on the sheet are drawn in red.
    g->setForeground([g](int sourceRow, const QString &) {
        // The row handed in is a source row, so the value is taken with sourceValue; once a
        // keyword hides rows, the position on screen is a different number.
        return g->model()->sourceValue(sourceRow, QStringLiteral("gsn")).toString().isEmpty() ? QColor()
                                                                                                : QColor(Qt::red);
    });
    return g;
}

// Gives the current row's text as the model shows it, for display in the panel. Code that stores a
// quantity takes the field's value instead, as btnOKClick does for m_bookQty.
QString shownText(const QilanGrid *grid, const char *field)
{
    return grid->model()->textAt(grid->currentRow(), grid->model()->columnOf(QString::fromLatin1(field)));
}

}

// The models are created before the boxes because the build functions hand them to the grids.
// connectActions has to come last, since it uses widgets from all three boxes. No data is read
// here; that waits for FormActivate.
TF_Kcpd_Add::TF_Kcpd_Add(QWidget *parent, const Request &request)
    : QilanForm(parent)
    , m_stock(new QueryModel(this))
    , m_classStock(new QueryModel(this))
    , m_classes(new QueryModel(this))
    , m_lines(new QueryModel(this))
{
    m_request = request;
    setWindowTitle(QStringLiteral("录入盘点商品"));
    resize(1000, 680);

    QGroupBox *info = buildInfoBox();
    QGroupBox *stock = buildStockBox();
    QGroupBox *counted = buildCountedBox();

    auto *lower = new QHBoxLayout;
    lower->addWidget(stock, 3);
    lower->addWidget(counted, 2);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(info);
    layout->addLayout(lower, 1);

    connectActions();
}

// The labels gldjh and aname hold state as well as show it: their text is what btnOk2Click writes
// as sheet number and operator. Changing how they are displayed would change what is stored.
QGroupBox *TF_Kcpd_Add::buildInfoBox()
{
    auto *info = new QGroupBox(QStringLiteral("盘点信息"), this);
    gldjh = named(new QLabel(info), "gldjh");
    aname = named(new QLabel(info), "aname");
    comCk = named(new QComboBox(info), "comCk");
    comCk->setMinimumContentsLength(8);
    datePd = dayPicker(info, "datePd");
    tnote = named(new QLineEdit(info), "tnote");
    TypingFilter::install(tnote);
    auto *hint = new QLabel(QStringLiteral("提示：盘点前请选择仓库，盘点中不能更换仓库和日期，在没有修正库存之前请勿有采购进货、"
                                           "销售等能改变库存数量的操作，不然会造成库存数量不准。"),
                            info);
    hint->setWordWrap(true);
    hint->setStyleSheet(QStringLiteral("color: #c00000;"));
    auto *infoGrid = new QGridLayout(info);
    infoGrid->addWidget(new QLabel(QStringLiteral("盘点单号："), info), 0, 0);
    infoGrid->addWidget(gldjh, 0, 1);
    infoGrid->addWidget(new QLabel(QStringLiteral("盘点仓库："), info), 0, 2);
    infoGrid->addWidget(comCk, 0, 3);
    infoGrid->addWidget(new QLabel(QStringLiteral("盘点日期："), info), 0, 4);
    infoGrid->addWidget(datePd, 0, 5);
    infoGrid->addWidget(new QLabel(QStringLiteral("操作员："), info), 0, 6);
    infoGrid->addWidget(aname, 0, 7);
    infoGrid->addWidget(new QLabel(QStringLiteral("备注："), info), 1, 0);
    infoGrid->addWidget(tnote, 1, 1, 1, 7);
    infoGrid->addWidget(hint, 2, 0, 1, 8);
    infoGrid->setColumnStretch(1, 1);
    infoGrid->setColumnStretch(7, 1);
    return info;
}

// The tab order matters: stockGrid and cxPageChange take index 0 for the whole warehouse and
// anything else for the chosen class. A tab inserted in front would swap the two lists.
QGroupBox *TF_Kcpd_Add::buildStockBox()
{
    auto *stock = new QGroupBox(QStringLiteral("库存商品"), this);
    tkey = named(new QLineEdit(stock), "tkey");
    tkey->setPlaceholderText(QStringLiteral("可以输入商品编号、商品名称、名称简码进行查询"));
    TypingFilter::install(tkey);
    cxPage = named(new QTabWidget(stock), "cxPage");
    cxGridView = stockGridOn(cxPage, "cxGridView", m_stock);
    cxPage->addTab(cxGridView, QStringLiteral("商品清单"));
    auto *classPageHost = named(new QWidget(cxPage), "cxTab2");
    cxGridGoods2View = stockGridOn(classPageHost, "cxGridGoods2View", m_classStock);
    classPage = named(new QTabWidget(classPageHost), "cxPage2");
    DBTreeView = named(new ClassTree(classPage), "DBTreeView");
    classPage->addTab(DBTreeView, QStringLiteral("分类列表"));
    cxGridGClassView = named(new QilanGrid(classPage), "cxGridGClassView");
    // gc_sn is hidden but needed: the row handler in connectActions copies it into m_classSn.
    cxGridGClassView->setColumns({{"gc_name", QStringLiteral("商品类别"), 140}, {"gc_sn", {}, 0, {}, true}});
    cxGridGClassView->setSourceModel(m_classes);
    GoodsGrids::stretch(cxGridGClassView, QStringLiteral("gc_name"));
    classPage->addTab(cxGridGClassView, QStringLiteral("操作历史"));
    classPage->setMaximumHeight(170);
    auto *classLayout = new QVBoxLayout(classPageHost);
    classLayout->setContentsMargins(0, 0, 0, 0);
    classLayout->addWidget(cxGridGoods2View, 1);
    classLayout->addWidget(classPage);
    cxPage->addTab(classPageHost, QStringLiteral("商品列表"));
    btnOK = named(new QPushButton(QStringLiteral("确定"), stock), "btnOK");
    auto *stockLayout = new QVBoxLayout(stock);
    stockLayout->addWidget(tkey);
    stockLayout->addWidget(cxPage, 1);
    auto *okRow = new QHBoxLayout;
    okRow->addStretch();
    okRow->addWidget(btnOK);
    stockLayout->addLayout(okRow);
    return stock;
}

// The hidden id column is the key by which btnModiClick and btnDelClick address a line, so it must
// stay in the set although the user never sees it.
QGroupBox *TF_Kcpd_Add::buildCountedBox()
{
    auto *counted = new QGroupBox(QStringLiteral("已盘商品"), this);
    cxGrid1View = named(new QilanGrid(counted), "cxGrid1View");
    cxGrid1View->setColumns({{"g_sn", QStringLiteral("商品编号"), 75},
                             {"g_name", QStringLiteral("商品名称"), 100},
                             {"dw_name", QStringLiteral("单位"), 40},
                             {"kc_sl", QStringLiteral("库存数量"), 65},
                             {"pd_sl", QStringLiteral("盘点数量"), 65},
                             {"id", {}, 0, {}, true}});
    cxGrid1View->setFooter({{"g_sn", GridFooter::Text, QStringLiteral("合计：")},
                            {"g_name", GridFooter::Count},
                            {"kc_sl", GridFooter::Sum},
                            {"pd_sl", GridFooter::Sum}});
    cxGrid1View->setSourceModel(m_lines);
    GoodsGrids::stretch(cxGrid1View, QStringLiteral("g_name"));
    cxGrid1View->setForeground([](int, const QString &field) {
        return field == QLatin1String("pd_sl") ? QColor(Qt::red) : QColor();
    });
    btnModi = named(new QPushButton(QStringLiteral("修改"), counted), "btnModi");
    btnDel = named(new QPushButton(QStringLiteral("删除"), counted), "btnDel");
    btnExit = named(new QPushButton(QStringLiteral("取消"), counted), "btnExit");
    RzPanel_Input = new CountUi::CountPanel(counted, {QStringLiteral("商品编号"), QStringLiteral("商品名称"),
                                                      QStringLiteral("库存数量")},
                                            "btnOk2", "btnExit2");
    auto *countedLayout = new QVBoxLayout(counted);
    countedLayout->addWidget(cxGrid1View, 1);
    countedLayout->addWidget(RzPanel_Input);
    auto *countedButtons = new QHBoxLayout;
    countedButtons->addStretch();
    for (QPushButton *b : {btnModi, btnDel, btnExit})
        countedButtons->addWidget(b);
    countedLayout->addLayout(countedButtons);
    return counted;
}

void TF_Kcpd_Add::connectActions()
{
    // The filter sits on the inner table view, the widget that receives the focus, and not on the
    // surrounding grid; eventFilter hides the quantity panel from there.
    for (QilanGrid *g : {cxGridView, cxGridGoods2View, cxGrid1View, cxGridGClassView})
        g->view()->installEventFilter(this);
    // The handlers below that reload the stock test m_activating. While FormActivate resets tabs,
    // combo and tree, their signals would otherwise start queries with a half-filled header.
    connect(cxPage, &QTabWidget::currentChanged, this, [this] {
        if (!m_activating)
            cxPageChange();
    });
    connect(comCk, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_activating)
            cxPageChange();
    });
    // The class is remembered even during activation and just the query is held back. Tree and
    // class grid both write m_classSn, so the one used last decides.
    connect(DBTreeView, &ClassTree::nodeChosen, this, [this](int, const QString &code) {
        m_classSn = code;
        if (!m_activating)
            cxPageChange();
    });
    // An empty class grid has no gc_sn to read, so the class chosen before is kept.
    connect(cxGridGClassView, &QilanGrid::currentRowChanged, this, [this] {
        if (m_activating || cxGridGClassView->rowCount() == 0)
            return;
        m_classSn = cxGridGClassView->value(QStringLiteral("gc_sn")).toString();
        cxPageChange();
    });
    connect(tkey, &QLineEdit::textChanged, this, &TF_Kcpd_Add::filterStock);
    connect(btnOK, &QPushButton::clicked, this, &TF_Kcpd_Add::btnOKClick);
    connect(cxGridView, &QilanGrid::rowDoubleClicked, this, &TF_Kcpd_Add::btnOKClick);
    connect(cxGridGoods2View, &QilanGrid::rowDoubleClicked, this, &TF_Kcpd_Add::btnOKClick);
    connect(btnModi, &QPushButton::clicked, this, &TF_Kcpd_Add::btnModiClick);
    connect(cxGrid1View, &QilanGrid::rowDoubleClicked, this, &TF_Kcpd_Add::btnModiClick);
    connect(btnDel, &QPushButton::clicked, this, &TF_Kcpd_Add::btnDelClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::close);
    connect(RzPanel_Input->ok, &QPushButton::clicked, this, &TF_Kcpd_Add::btnOk2Click);
}

// Going back to a grid drops a quantity still being typed, because it belongs to the row picked
// earlier. The event itself is passed on to the base class, so the grid still gets its focus.
bool TF_Kcpd_Add::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn)
        RzPanel_Input->hide();
    return QilanForm::eventFilter(watched, event);
}

// The number is read from the label after the window has closed, while w still keeps the window
// alive. For a new sheet it is returned even if no line was entered, so a result does not prove
// that the sheet has lines.
std::optional<QString> TF_Kcpd_Add::open(QWidget *parent, const Request &request)
{
    Windows::Opening<TF_Kcpd_Add> w(parent, request);
    w.run();
    if (!w.window() || w->gldjh->text().isEmpty())
        return std::nullopt;
    return w->gldjh->text();
}

void TF_Kcpd_Add::FormActivate()
{
    // Stays set until the header, the combo and the class tree are complete; then one explicit
    // cxPageChange does the loading that the suppressed signals would have repeated.
    m_activating = true;
    cxPage->setCurrentIndex(0);
    classPage->setCurrentIndex(0);
    RzPanel_Input->hide();
    tkey->clear();
    m_adding = false;
    QString error;
    fillCombo(comCk, Documents::Choices::warehouses(), &error);
    if (!error.isEmpty())
        Msg::warn(this, error);
    const bool fresh = m_request.newSheet;
    datePd->setDate(fresh ? Clock::today() : m_request.date);
    runReported(this, [&] { gldjh->setText(fresh ? SC::newSheetNumber(Clock::now()) : m_request.number); });
    aname->setText(fresh ? session().operatorName : m_request.operatorName);
    tnote->setText(fresh ? QString() : m_request.note);
    // findData needs the filled combo and gives -1 for a warehouse that is not in it. A match at
    // index 2 selects 2, while -1 selects the first entry.
    const int wh = fresh ? 0 : comCk->findData(m_request.warehouseSn);
    comCk->setCurrentIndex(wh < 0 ? 0 : wh);
    comCk->setEnabled(fresh);
    datePd->setEnabled(fresh);
    // The tree nodes are made from the rows of m_classes, so the query has to be opened first. The
    // same rows feed the class grid.
    runReported(this, [&] {
        Inventory::OpeningLists::openClasses(*m_classes);
        DBTreeView->setNodes(StockUi::classNodes(*m_classes));
        DBTreeView->expandAll();
    });
    // Read after the nodes are set, so that the class tab has a starting class before the user
    // clicks one.
    m_classSn = DBTreeView->currentCode();
    m_activating = false;
    cxPageChange();
    reloadLines();
    if (cxGrid1View->rowCount() > 0)
        lockHeader();
}

// Closes the query results; the model objects remain, as children of the window.
void TF_Kcpd_Add::FormClose()
{
    for (QueryModel *m : {m_stock, m_classStock, m_lines, m_classes})
        m->close();
}

QilanGrid *TF_Kcpd_Add::stockGrid() const
{
    return cxPage->currentIndex() == 0 ? cxGridView : cxGridGoods2View;
}

// Just the list in front is queried. The other one may be out of date meanwhile, but bringing its
// tab forward leads back here. The keyword is applied again because it is set per grid, and the
// grid now shown may still carry an earlier one.
void TF_Kcpd_Add::cxPageChange()
{
    const bool all = cxPage->currentIndex() == 0;
    runReported(this, [&] {
        if (all)
            SC::openStockList(*m_stock, gldjh->text(), comboKey(comCk));
        else
            SC::openClassStockList(*m_classStock, gldjh->text(), comboKey(comCk), m_classSn);
    });
    filterStock();
}

void TF_Kcpd_Add::filterStock()
{
    stockGrid()->setKeyword(tkey->text().trimmed(), GoodsKeyFields);
}

void TF_Kcpd_Add::reloadLines()
{
    runReported(this, [&] { SC::openEntryLines(*m_lines, gldjh->text()); });
}

// Each new line takes its warehouse and date from these two boxes, so changing them midway would
// mix warehouses or dates under one number. Deleting the lines does not unlock them; that happens
// when FormActivate runs for a new sheet.
void TF_Kcpd_Add::lockHeader()
{
    comCk->setEnabled(false);
    datePd->setEnabled(false);
}

void TF_Kcpd_Add::btnOKClick()
{
    QilanGrid *grid = stockGrid();
    if (grid->rowCount() == 0)
        return;
    m_goodsSn = grid->value(QStringLiteral("g_sn")).toString();
    const QString name = grid->value(QStringLiteral("g_name")).toString();
    // Goods already on the sheet never get a second line from here: the pick becomes a change or
    // is dropped. locate must succeed first, because btnModiClick works on the current row of the
    // counted grid.
    if (!grid->value(QStringLiteral("gsn")).toString().isEmpty()) {
        if (Msg::ask(this, QStringLiteral("\"%1\"在仓库\"%2\"中已经存在，是否要修改盘点数量?").arg(name, comCk->currentText()))
            && cxGrid1View->locate(QStringLiteral("g_sn"), m_goodsSn))
            btnModiClick();
        return;
    }
    m_adding = true;
    // The book quantity is fixed at the moment of picking and also proposed as the count. With 12
    // in stock and 10 typed over it, btnOk2Click stores a book quantity of 12 and a count of 10.
    m_bookQty = grid->value(QStringLiteral("kc_sl")).toString();
    const QString book = shownText(grid, "kc_sl");
    RzPanel_Input->showLine({m_goodsSn, name, book}, book);
}

void TF_Kcpd_Add::btnModiClick()
{
    if (cxGrid1View->rowCount() == 0)
        return;
    m_adding = false;
    // Keeping the id ties the later save to this line, even if the current row of the grid changes
    // in between.
    m_lineId = cxGrid1View->value(QStringLiteral("id")).toLongLong();
    RzPanel_Input->showLine({cxGrid1View->value(QStringLiteral("g_sn")).toString(),
                             cxGrid1View->value(QStringLiteral("g_name")).toString(), shownText(cxGrid1View, "kc_sl")},
                            shownText(cxGrid1View, "pd_sl"));
}

// Saves what the panel holds. A quantity the panel rejects, or a write that fails, returns early
// with the panel and m_adding untouched, so the user can correct the entry and confirm again.
void TF_Kcpd_Add::btnOk2Click()
{
    Money counted;
    if (!RzPanel_Input->quantity(&counted))
        return;
    const bool written = runReported(this, [&] {
        if (m_adding) {
            SC::Line l;
            l.number = gldjh->text();
            l.goodsSn = m_goodsSn;
            l.warehouseSn = comboKey(comCk);
            l.date = datePd->date();
            l.bookQty = Money::fromString(m_bookQty);
            l.counted = counted;
            l.note = tnote->text();
            l.operatorName = aname->text();
            // The new id replaces m_lineId, so the locate further down finds the line in the same
            // way after adding and after changing.
            m_lineId = SC::addLine(l);
        } else {
            SC::changeCount(m_lineId, counted, tnote->text());
        }
    });
    if (!written)
        return;
    m_adding = false;
    reloadLines();
    cxGrid1View->locate(QStringLiteral("id"), m_lineId);
    if (cxGrid1View->rowCount() > 0)
        lockHeader();
    // The goods number is noted before cxPageChange replaces the rows and looked up afterwards, so
    // the user goes on counting from the same place in the list.
    const QString key = stockGrid()->rowCount() > 0 ? stockGrid()->value(QStringLiteral("g_sn")).toString() : QString();
    cxPageChange();
    stockGrid()->locate(QStringLiteral("g_sn"), key);
    RzPanel_Input->hide();
}

// The row count is tested first, so an empty grid brings no question. Afterwards both sides are
// read again: the lines, and the stock for its red marks.
void TF_Kcpd_Add::btnDelClick()
{
    if (cxGrid1View->rowCount() == 0 || !Msg::ask(this, QStringLiteral("您确定要删除当前选中的商品吗！")))
        return;
    const qint64 id = cxGrid1View->value(QStringLiteral("id")).toLongLong();
    runReported(this, [&] { SC::deleteLine(id); });
    reloadLines();
    cxPageChange();
}
