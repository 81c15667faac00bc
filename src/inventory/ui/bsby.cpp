/*
 * Runs the entry window of a loss or overflow report, the dialogs around it and the query page of
 * the saved ones. In entry the kind is held by the draft, and the captions, the picker and the
 * report are worked out from it; the query panel goes by its own combo box instead. Saving depends
 * on an order: settle() has the document confirmed, lets the operator agree and keeps the ticket,
 * and post() hands that ticket on with the document. On the query side, period, kind and filter
 * are read from the panel each time a list is opened into the model it is given.
 */
#include "inventory/ui/bsby.h"

#include "accounts/ui/documentview.h"
#include "core/dberror.h"
#include "core/querymodel.h"
#include "core/session.h"
#include "ui/combofill.h"
#include "documents/ui/linecolumns.h"
#include "documents/ui/programcontext.h"
#include "ui/tips.h"
#include "documents/ui/goodsgrids.h"
#include "inventory/ui/bsby_add.h"
#include "inventory/ui/stockdocui.h"
#include "masterdata/ui/user.h"
#include "platform/clock.h"
#include "platform/displayformat.h"
#include "ui/grid.h"
#include "ui/messages.h"
#include "ui/printservice.h"
#include "ui/report.h"
#include "ui/reportlayouts.h"
#include "ui/windowentry.h"

#include <QCheckBox>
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
#include <QToolButton>
#include <QVBoxLayout>


using Inventory::LossOverflowKind;
namespace Q = Inventory::LossOverflowQueries;

namespace {

// The words and document kind of a loss or an overflow.
struct KindText {
    QString word; // 报损 / 报溢
    Documents::Kind kind;
};

// Both entries are function-local statics, so the reference returned stays valid after the call
// and may be kept. Any value other than Loss gets the overflow's words.
const KindText &text(LossOverflowKind k)
{
    static const KindText loss{QStringLiteral("报损"), Documents::Kind::Loss};
    static const KindText overflow{QStringLiteral("报溢"), Documents::Kind::Overflow};
    return k == LossOverflowKind::Loss ? loss : overflow;
}

// The base form needs a kind at construction, before the operator has chosen one, so the setup is
// that of a loss. The texts that differ for an overflow are replaced later in documentStarted().
DocumentForm::Setup bsbySetup()
{
    DocumentForm::Setup s = StockDocUi::formSetup(Documents::Kind::Loss, QStringLiteral("TF_Bsby"), QStringLiteral("商品报损/报溢"));
    s.warehouseCaption = QStringLiteral("仓库名称：");
    s.dateCaption = QStringLiteral("报损日期：");
    s.dateLabelName = QStringLiteral("LabelRq");
    s.modifyCaption = QStringLiteral("修改商品(F3)");
    s.deleteCaption = QStringLiteral("删除商品(F4)");
    s.printCaption = QStringLiteral("打印商品(F8)");
    // The last four fields are listed as hidden columns; openLineDialog() reads g_sn and dj of the
    // current row although the operator does not see them.
    s.lineColumns = LineColumns::goods({200, 60, 120, 70})
                    + QList<GridColumn>{{"sl", QStringLiteral("数量"), 80}, {"dnote", QStringLiteral("备注"), 180}}
                    + LineColumns::hidden({QStringLiteral("id"), QStringLiteral("g_sn"), QStringLiteral("dj"),
                                           QStringLiteral("zje")});
    s.lineFooter = LineColumns::footer(QStringLiteral("sl"));
    s.noLinesMessage = QStringLiteral("请选择商品！");
    s.confirmMessage = QStringLiteral("单据保存后不能修改！是否确认？");
    s.warehouseRefusal = QStringLiteral("请选择仓库！");
    return s;
}

}

// ================================================================ window

TF_Bsby::TF_Bsby(QWidget *parent, bool queryPage)
    : DocumentForm(bsbySetup(), parent)
    , m_openQuery(queryPage)
{
    LabelTitle = new QLabel(QStringLiteral("商品报损"), this);
    LabelTitle->setObjectName(QStringLiteral("LabelTitle"));
    QFont big = LabelTitle->font();
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    LabelTitle->setFont(big);
    LabelTitle->setAlignment(Qt::AlignCenter);
    entryLayout()->insertWidget(0, LabelTitle);
    // An alias of the base form's label, not a second widget. documentStarted() changes the date
    // caption through it.
    LabelRq = dateLabel;
    comDjlx = new QComboBox(this);
    comDjlx->setObjectName(QStringLiteral("comDjlx"));
    comDjlx->addItems({QStringLiteral("商品报损"), QStringLiteral("商品报溢")});
    addHeaderField(QStringLiteral("单据类型："), comDjlx);
    // activated is sent for a choice made by the operator and not for setCurrentIndex(), so
    // documentStarted() can move the box without coming back into switchKind().
    connect(comDjlx, &QComboBox::activated, this, &TF_Bsby::switchKind);
    btnDjbz->hide();
    connect(btnUser, &QPushButton::clicked, this, &TF_Bsby::pickHandler);

    query = new BsbyQueryPanel;
    auto *btnChaKan = GoodsGrids::button(this, QStringLiteral("btn_ChaKan"), QStringLiteral("查看单据"));
    auto *btnDele = GoodsGrids::button(this, QStringLiteral("btn_Dele"), QStringLiteral("高级查询"));
    auto *btnExit = GoodsGrids::button(this, QStringLiteral("btn_Exit"), QStringLiteral("退出"));
    cxPage = StockDocUi::addQueryPage(this, QStringLiteral("报损/报溢"), QStringLiteral("报损/报溢查询"), query,
                                      {btnChaKan, btnDele, btnExit}, [this] { query->enter(); });
    // The movement grid is not in this loop; what it gets below is a double click that previews
    // the document.
    for (QilanGrid *g : {query->docGrid, query->summaryGrid, query->detailGrid})
        g->addMenuAction(QStringLiteral("打印(&Z)"), [this] { query->printList(); });
    connect(btnChaKan, &QPushButton::clicked, this, &TF_Bsby::previewSaved);
    connect(btnDele, &QPushButton::clicked, this, &TF_Bsby::advancedQuery);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::close);
    connect(query, &DocumentQueryPanel::previewRequested, this, &TF_Bsby::previewSaved);
    connect(query->goodsMoveGrid, &QilanGrid::rowDoubleClicked, this, &TF_Bsby::previewSaved);
}

// Asked of the draft on each call, so the window has no copy of the kind that could fall out of
// step. Any document kind but Overflow counts as a loss.
LossOverflowKind TF_Bsby::kind() const
{
    return draft().kind().kind == Documents::Kind::Overflow ? LossOverflowKind::Overflow : LossOverflowKind::Loss;
}

void TF_Bsby::open(QWidget *parent, bool queryPage)
{
    Windows::Opening<TF_Bsby> w(parent, queryPage);
    w.run();
}

void TF_Bsby::FormActivate()
{
    // Every activation starts a loss report.
    if (kind() != LossOverflowKind::Loss)
        setKind(Documents::Kind::Loss);
    // The kind is put right before the base class activates, so whatever it sets up there already
    // finds a loss.
    DocumentForm::FormActivate();
    // The request for the query page is good for one activation: it is copied and cleared, and
    // later activations pass false.
    const bool toQuery = m_openQuery;
    m_openQuery = false;
    StockDocUi::showPage(cxPage, toQuery, [this] { query->enter(); });
}

void TF_Bsby::switchKind(int index)
{
    // The box also reports a choice of the entry already shown. Returning then keeps the document
    // being entered; only a real change starts a new one.
    const LossOverflowKind k = index == 1 ? LossOverflowKind::Overflow : LossOverflowKind::Loss;
    if (k == kind())
        return;
    // documentStarted() takes its captions from kind(), so the draft must have the new kind before
    // the document is started.
    setKind(text(k).kind);
    startDocument();
}

// Brings box, title and date caption in line with the draft's kind. For an overflow they become
// index 1, 商品报溢 and 报溢日期：.
void TF_Bsby::documentStarted()
{
    const KindText &t = text(kind());
    comDjlx->setCurrentIndex(kind() == LossOverflowKind::Overflow ? 1 : 0);
    LabelTitle->setText(QStringLiteral("商品") + t.word);
    LabelRq->setText(t.word + QStringLiteral("日期："));
    // A ticket belongs to the document that was confirmed, so none may be carried into a new one.
    m_ticket = 0;
}

// The same query feeds documentReport(), so the grid and the printed document take their lines
// from one source.
void TF_Bsby::openLines(QueryModel &into) const
{
    Q::openPrintLines(into, kind(), number());
}

void TF_Bsby::showLineButtons(bool haveLines)
{
    DocumentForm::showLineButtons(haveLines);
    // The kind is fixed while lines of it stand.
    comDjlx->setEnabled(!haveLines);
}

void TF_Bsby::pickHandler()
{
    TF_User2::pickInto(this, QStringLiteral("bsby"), comUser, [this] { fillHandlers(true); });
}

// ------------------------------------------------------------ goods

void TF_Bsby::openPicker()
{
    // The caption for an overflow is 增加商品(商品报溢). The entry dialog cuts its own title from this one
    // at the ASCII parenthesis, so that character must stay.
    TF_Bsby_Add::open(this, {number(), comboKey(comCk), QString(), session().operatorName}, text(kind()).kind,
                      QStringLiteral("增加商品(商品%1)").arg(text(kind()).word));
}

// What the dialog shows comes from the grid's current row, while the change is written to lineId.
// The caller must therefore pass the id of the current row.
void TF_Bsby::openLineDialog(qint64 lineId)
{
    LineRequest r = BsbyLines::request(lineGrid->value(QStringLiteral("g_sn")).toString(), comboKey(comCk),
                                       Money::fromVariant(lineGrid->value(QStringLiteral("sl"))));
    // request() fills in the reference price; the line's own price replaces it here, so that
    // changing a quantity or a note does not reprice the line.
    r.price = Money::fromVariant(lineGrid->value(QStringLiteral("dj")));
    TF_Bsby_Modi::open(this, r, lineGrid->value(QStringLiteral("dnote")).toString(),
                       [this, lineId](const Money &price, const Money &quantity, const QString &note) {
                           return draft().changeLine(lineId, price, quantity, note).error;
                       });
}

// ------------------------------------------------------------ save

Inventory::LossOverflow TF_Bsby::document() const
{
    // Put together anew from header, note box and draft on each call. settle() and post() each
    // build their own, so they hold the same document only if the window is not changed between
    // them.
    Inventory::LossOverflow d;
    d.kind = kind();
    takeHeader(d);
    d.note = tnote->text();
    d.lines = draft().lines();
    d.operatorName = session().operatorName;
    return d;
}

// The two amounts are not used. There are three gates in a fixed order: the confirmation itself,
// the question about a shortfall, and the dialog with the stock before and after. A false from any
// of them gives up this save.
bool TF_Bsby::settle(const Money &, const Money &)
{
    // Cleared before anything can be refused, so a failed attempt does not leave the ticket of an
    // earlier confirmation behind for post().
    m_ticket = 0;
    const Inventory::Confirmation c = Inventory::confirmLossOverflow(document(), programPostingContext());
    if (!c.ok) {
        Msg::info(this, c.error);
        return false;
    }
    // A loss found is booked even below zero; the operator is asked first.
    if (!c.shortfall.isEmpty() && !Msg::ask(this, c.shortfall))
        return false;
    if (!TF_Bsby_Confirm::open(this, kind(), c))
        return false;
    // Kept only after the operator has agreed to everything.
    m_ticket = c.ticket;
    return true;
}

// m_ticket holds a confirmation's value only once settle() has returned true, so this must not be
// called ahead of it.
PostingOutcome TF_Bsby::post()
{
    return Inventory::postLossOverflow(document(), m_ticket, programPostingContext());
}

// Only the draft's kind is changed here. Box and captions follow when documentStarted() runs for
// the next document.
void TF_Bsby::afterPosting(const QString &)
{
    TF_Tips::notify(QStringLiteral("信息已成功保存！"));
    // The next document is a loss again, whatever was just saved.
    if (kind() != LossOverflowKind::Loss)
        setKind(Documents::Kind::Loss);
}

// ------------------------------------------------------------ printing

Report TF_Bsby::documentReport(LossOverflowKind kind, const QString &number, const QString &date,
                               const QString &warehouse, const QString &handler, const QString &note,
                               const QString &operatorName)
{
    // Everything comes in as a parameter and no window is needed, so a saved document can be
    // reported the same way as the one in entry.
    Report report(QStringLiteral("bsby"));
    QueryModel lines;
    Q::openPrintLines(lines, kind, number);
    report.setDataset(ReportDataset::fromModel(lines));
    // An overflow is headed 商品报溢单.
    report.setVariable(QStringLiteral("title"), QStringLiteral("商品%1单").arg(text(kind).word));
    report.setVariable(QStringLiteral("gl_djh"), number);
    report.setVariable(QStringLiteral("jhDate"), date);
    report.setVariable(QStringLiteral("aName"), operatorName);
    report.setVariable(QStringLiteral("ckName"), warehouse);
    report.setVariable(QStringLiteral("uName"), handler);
    report.setVariable(QStringLiteral("dNote"), note.trimmed());
    return report;
}

Report TF_Bsby::documentReport() const
{
    // The header is taken as the window shows it now, with the names from the boxes and not their
    // keys; the lines are queried by the number.
    return documentReport(kind(), number(), dateCg->date().toString(DisplayFormat::DayFormat), comCk->currentText(),
                          comUser->currentText(), tnote->text(), session().operatorName);
}

// Serves the button, the panel's preview request and a double click in the movement grid. The
// document is found by its number alone, so the kind chosen in the panel plays no part; with no
// current number nothing happens.
void TF_Bsby::previewSaved()
{
    const QString number = query->currentNumber();
    if (number.isEmpty())
        return;
    try {
        // Building the report stays inside the try as well, so a DbError from either step ends as
        // a warning and does not leave the slot.
        const DocumentPrint::Content c = DocumentPrint::reprint(number);
        printService().preview(DocumentPrint::report(c), this);
    } catch (const DbError &e) {
        Msg::warn(this, e.message());
    }
}

// A dialog left without confirming gives no filter, and the list stays as it is. A confirmed one
// replaces the old filter as a whole, even when nothing was chosen in it, and stays in force until
// the next one or until enter().
void TF_Bsby::advancedQuery()
{
    const auto filter = TF_Bsby_Cx::open(this, query->kind());
    if (!filter)
        return;
    query->setFilter(*filter);
    query->runQuery();
}

void TF_Bsby::keyPressEvent(QKeyEvent *event)
{
    // Keys pressed with a modifier go to the base class, so Alt+F4 is not mistaken for deleting a
    // line.
    if (event->modifiers() == Qt::NoModifier) {
        switch (event->key()) {
        case Qt::Key_F2:
            // Index 1 is the query page. On the entry page F2 is left to the base class.
            if (cxPage->currentIndex() == 1) {
                // A click and not a direct call to runQuery(), so the key does nothing while the
                // button is disabled.
                query->btnSearch2->click();
                return;
            }
            break;
        case Qt::Key_F3:
            modifyLine();
            return;
        case Qt::Key_F4:
            deleteLine();
            return;
        case Qt::Key_F8:
            return;
        default:
            break;
        }
    }
    DocumentForm::keyPressEvent(event);
}

// ================================================================ confirmation

TF_Bsby_Confirm::TF_Bsby_Confirm(QWidget *parent)
    : QilanForm(parent)
    , m_rows(new QueryModel(this))
{
    setObjectName(QStringLiteral("TF_Bsby_Confirm"));
    resize(760, 420);
    auto *v = new QVBoxLayout(this);
    // In each of these arrays, and in the members filled from them, index 0 is the loss and 1 the
    // overflow. grid() and present() count on that order.
    const char *panels[] = {"RzPanel_Bs", "RzPanel_By"};
    const char *warehouses[] = {"ck_name", "ck_nameby"};
    const char *totals[] = {"zje", "zjeby"};
    const char *grids[] = {"cxGrid12View", "cxGrid11View"};
    for (int i = 0; i < 2; ++i) {
        const QString word = i == 0 ? QStringLiteral("报损") : QStringLiteral("报溢");
        auto *p = new QWidget(this);
        p->setObjectName(QString::fromLatin1(panels[i]));
        m_warehouse[i] = new QLabel(p);
        m_warehouse[i]->setObjectName(QString::fromLatin1(warehouses[i]));
        m_total[i] = new QLabel(p);
        m_total[i]->setObjectName(QString::fromLatin1(totals[i]));
        m_grids[i] = new QilanGrid(p);
        m_grids[i]->setObjectName(QString::fromLatin1(grids[i]));
        // The fields are the same for both kinds and only the headings carry the word, which lets
        // one model serve either grid.
        m_grids[i]->setColumns({{QStringLiteral("g_name"), word + QStringLiteral("商品名称"), 200},
                                {QStringLiteral("tmp_ckje"), QStringLiteral("成本价"), 100, DisplayFormat::MoneyPattern},
                                {QStringLiteral("tmp_cksl"), word + QStringLiteral("数量"), 90},
                                {QStringLiteral("tmp_currkc"), QStringLiteral("当前库存数量"), 110},
                                {QStringLiteral("tmp_kc"), word + QStringLiteral("后库存数量"), 120}});
        m_grids[i]->setFooter({{QStringLiteral("g_name"), GridFooter::Text, QStringLiteral("合计：")},
                               {QStringLiteral("tmp_cksl"), GridFooter::Sum}});
        // Both grids hang on the one model, so the single query in present() fills whichever of
        // them is visible.
        m_grids[i]->setSourceModel(m_rows);
        GoodsGrids::stretch(m_grids[i], QStringLiteral("g_name"));
        auto *head = new QHBoxLayout;
        head->addWidget(new QLabel(word + QStringLiteral("仓库："), p));
        head->addWidget(m_warehouse[i]);
        head->addSpacing(24);
        head->addWidget(new QLabel(QStringLiteral("总金额："), p));
        head->addWidget(m_total[i]);
        head->addStretch();
        auto *pv = new QVBoxLayout(p);
        pv->setContentsMargins(0, 0, 0, 0);
        pv->addWidget(new QLabel(QStringLiteral("请确认您的%1信息：").arg(word), p));
        pv->addLayout(head);
        pv->addWidget(new QLabel(word + QStringLiteral("商品信息："), p));
        pv->addWidget(m_grids[i], 1);
        v->addWidget(p, 1);
        m_panels[i] = p;
    }
    // One kind at a time (present() picks it): two panels would leave each
    // list a single row.
    m_panels[1]->hide();
    auto *buttons = new QHBoxLayout;
    StockDocUi::okExitButtons(this, buttons, QStringLiteral("btnSave"));
    v->addLayout(buttons);
}

QilanGrid *TF_Bsby_Confirm::grid(LossOverflowKind kind) const
{
    return m_grids[kind == LossOverflowKind::Loss ? 0 : 1];
}

bool TF_Bsby_Confirm::open(QWidget *parent, LossOverflowKind kind, const Inventory::Confirmation &c)
{
    Windows::Opening<TF_Bsby_Confirm> w(parent);
    // Filled before run(), so the operator meets the figures of this confirmation as soon as the
    // dialog appears.
    w->present(kind, c);
    return w.run();
}

void TF_Bsby_Confirm::present(LossOverflowKind kind, const Inventory::Confirmation &c)
{
    const int i = kind == LossOverflowKind::Loss ? 0 : 1;
    setWindowTitle(i == 0 ? QStringLiteral("报损确认") : QStringLiteral("报溢确认"));
    // Both panels are set each time: the constructor leaves the overflow hidden, and showing it
    // means hiding the loss.
    m_panels[0]->setVisible(i == 0);
    m_panels[1]->setVisible(i == 1);
    m_warehouse[i]->setText(c.warehouseName);
    // The total becomes a double only for display; the confirmation's own amount is untouched.
    m_total[i]->setText(DisplayFormat::money(c.total.toDouble()));
    try {
        // Only the model is passed, neither kind nor number, so which rows appear is not decided
        // here. A DbError ends as a warning and does not reach open().
        Q::openConfirmation(*m_rows);
    } catch (const DbError &e) {
        Msg::warn(this, e.message());
    }
}

// ================================================================ advanced query

TF_Bsby_Cx::TF_Bsby_Cx(QWidget *parent)
    : QilanForm(parent)
{
    setObjectName(QStringLiteral("TF_Bsby_Cx"));
    comCk = StockDocUi::filterBox(this, QStringLiteral("comCk"));
    comUser = StockDocUi::filterBox(this, QStringLiteral("comUser"));
    chkPd = new QCheckBox(this);
    chkPd->setObjectName(QStringLiteral("chkPd"));
    // This label and the check box stay without text until prepare() knows the kind.
    ckname = new QLabel(this);
    ckname->setObjectName(QStringLiteral("ckname"));
    // The layout returned counts from 0, so the box lands in the third row, second column.
    StockDocUi::filterDialog(this, {{ckname, comCk}, {new QLabel(QStringLiteral("经 办 人："), this), comUser}})
        ->addWidget(chkPd, 2, 1);
}

std::optional<BsbyQueryPanel::Filter> TF_Bsby_Cx::open(QWidget *parent, LossOverflowKind kind)
{
    Windows::Opening<TF_Bsby_Cx> w(parent);
    w->prepare(kind);
    if (!w.run())
        return std::nullopt;
    // Read only after a confirmed run. The choices are returned by value, so the caller needs
    // nothing more of the dialog.
    return w->filter();
}

// Must run before the dialog is shown, since it also fills the two boxes. For an overflow the
// title is 库存报溢查询 and the check box reads 只查询盘点报溢商品.
void TF_Bsby_Cx::prepare(LossOverflowKind kind)
{
    const QString word = text(kind).word;
    setWindowTitle(QStringLiteral("库存%1查询").arg(word));
    ckname->setText(word + QStringLiteral("仓库："));
    chkPd->setText(QStringLiteral("只查询盘点%1商品").arg(word));
    StockDocUi::fillFilter(this, {comCk}, comUser);
}

BsbyQueryPanel::Filter TF_Bsby_Cx::filter() const
{
    // Filled by position: warehouse, handler, check box. The first two come from the same
    // function, so swapping them would compile and filter by the wrong key.
    return {StockDocUi::chosenKey(comCk), StockDocUi::chosenKey(comUser), chkPd->isChecked()};
}

// ================================================================ query page

namespace {

DocumentQueryPanel::Setup panelSetup()
{
    DocumentQueryPanel::Setup s;
    s.dateCaption = QStringLiteral("查询日期：");
    s.docLabelName = QStringLiteral("ghsname");
    s.goodsLabelName = QStringLiteral("gname");
    s.runOnEnter = false;
    s.printedCaption = QStringLiteral("打印时间");
    return s;
}

// The grids of a loss's or an overflow's documents, headed with its word.
DocumentQueryPanel::Grids kindGrids(const QString &w)
{
    const QList<GridColumn> goods = StockDocUi::goodsColumns();
    // The document list below picks from these by index: 0 warehouse, 1 handler, 2 operator, 3
    // note. A column inserted here shifts what it shows.
    const QList<GridColumn> people{{"ck_name", QStringLiteral("仓库名称"), 90},
                                   {"u_name", QStringLiteral("经办人"), 70},
                                   {"a_name", QStringLiteral("操作员"), 70},
                                   {"dnote", QStringLiteral("备注"), 140}};
    const QString &money = DisplayFormat::MoneyPattern;
    DocumentQueryPanel::Grids g;
    // The documents name their handler and operator before the warehouse.
    g.documents = {QList<GridColumn>{{"gl_djh", w + QStringLiteral("单号"), 130}, {"rq", w + QStringLiteral("日期"), 90},
                                     people[1], people[2], people[0], people[3]},
                   {{"gl_djh", GridFooter::Count, QStringLiteral("单据合计：")}}};
    g.lines = {QList<GridColumn>{{"g_sn", QStringLiteral("商品编号"), 90}, {"g_name", QStringLiteral("商品名称"), 150},
                                 {"gc_name", QStringLiteral("商品类别"), 90}, {"sl", QStringLiteral("数量"), 70},
                                 {"dj", QStringLiteral("单价"), 80, money}, {"zje", QStringLiteral("总金额"), 90, money}}
                   + goods + QList<GridColumn>{{"dnote", QStringLiteral("备注"), 120}},
               {{"g_sn", GridFooter::Count, QStringLiteral("商品合计：")}, {"sl", GridFooter::Sum}, {"zje", GridFooter::Sum}}};
    g.summary = {QList<GridColumn>{{"g_sn", QStringLiteral("商品编号"), 90}, {"g_name", QStringLiteral("商品名称"), 150},
                                   {"sl", w + QStringLiteral("数量"), 80}}
                     + goods + QList<GridColumn>{{"g_bz", QStringLiteral("备注"), 120}},
                 {{"g_sn", GridFooter::Count, QStringLiteral("合计：")}, {"sl", GridFooter::Sum}}};
    g.goodsMoves = {QList<GridColumn>{{"gl_djh", w + QStringLiteral("单号"), 130}, {"rq", w + QStringLiteral("日期"), 90},
                                      {"g_sn", QStringLiteral("商品编号"), 90}, {"sl", w + QStringLiteral("数量"), 80},
                                      {"dj", QStringLiteral("单价"), 80, money}, {"zje", QStringLiteral("总金额"), 90, money}}
                        + people,
                    {{"gl_djh", GridFooter::Count, QStringLiteral("单据合计：")}, {"sl", GridFooter::Sum}, {"zje", GridFooter::Sum}}};
    // This view has neither price nor value, so quantity is all its footer sums.
    g.detail = {QList<GridColumn>{{"rq", w + QStringLiteral("日期"), 90}, {"gl_djh", w + QStringLiteral("单号"), 130},
                                  {"g_sn", QStringLiteral("商品编号"), 90}, {"g_name", QStringLiteral("商品名称"), 150},
                                  {"sl", w + QStringLiteral("数量"), 80}}
                    + people,
                {{"rq", GridFooter::Count, QStringLiteral("合计：")}, {"sl", GridFooter::Sum}}};
    return g;
}

// The titles name the kind, as in 商品报损单据表, and the headings below them therefore stay plain: 日期
// here, where the grid says 报损日期.
DocumentQueryPanel::Lists kindLists(const QString &w)
{
    DocumentQueryPanel::Lists l;
    l.documents = {QStringLiteral("商品%1单据表").arg(w),
                   {{"rq", QStringLiteral("日期")}, {"ck_name", QStringLiteral("仓库名称")},
                    {"gl_djh", QStringLiteral("单据号")}, {"u_name", QStringLiteral("经办人")},
                    {"a_name", QStringLiteral("操作员")}, {"dnote", QStringLiteral("备注")}},
                   {},
                   {},
                   QStringLiteral("单据数：")};
    l.summary = {QStringLiteral("商品%1汇总表").arg(w),
                 {{"g_sn", QStringLiteral("商品编号")}, {"g_name", QStringLiteral("商品名称")},
                  {"sl", QStringLiteral("数量")}, {"dw_name", QStringLiteral("单位")},
                  {"gg_name", QStringLiteral("规格型号")}, {"color_name", QStringLiteral("颜色")}},
                 {"sl"}};
    l.detail = {QStringLiteral("商品%1明细表").arg(w),
                {{"gl_djh", QStringLiteral("单据号")}, {"rq", QStringLiteral("开单日期")},
                 {"g_name", QStringLiteral("商品名称")}, {"sl", QStringLiteral("数量")},
                 {"ck_name", QStringLiteral("仓库")}, {"u_name", QStringLiteral("经办人")},
                 {"dnote", QStringLiteral("备注")}},
                {"sl"}};
    return l;
}

}

BsbyQueryPanel::BsbyQueryPanel(QWidget *parent)
    : DocumentQueryPanel(panelSetup(), parent)
{
    comType = new QComboBox(this);
    comType->setObjectName(QStringLiteral("comType"));
    // The order carries meaning: kind() reads index 1 as an overflow and any other index as a
    // loss.
    comType->addItems({QStringLiteral("商品报损"), QStringLiteral("商品报溢")});
    // Needs the base panel's outer layout and its first item to be box layouts, which static_cast
    // does not check. The box then comes first in that row.
    static_cast<QBoxLayout *>(static_cast<QBoxLayout *>(layout())->itemAt(0)->layout())->insertWidget(0, comType);
    btnMenu->setObjectName(QStringLiteral("btnMenu1"));
    btnSearch2->setObjectName(QStringLiteral("btnSearch1"));
    StockDocUi::nameQueryPanel(this);
    // Has to wait until comType exists, because the captions depend on kind().
    setCaptions();
    // The headings are changed before the query runs, so the rows of the new kind do not arrive
    // under the old word.
    connect(comType, &QComboBox::activated, this, [this] {
        setCaptions();
        runQuery();
    });
}

LossOverflowKind BsbyQueryPanel::kind() const
{
    return comType->currentIndex() == 1 ? LossOverflowKind::Overflow : LossOverflowKind::Loss;
}

void BsbyQueryPanel::setCaptions()
{
    const QString w = text(kind()).word;
    setGrids(kindGrids(w));
    setLists(kindLists(w));
}

void BsbyQueryPanel::enter()
{
    m_filter = {};
    comType->setCurrentIndex(0);
    // Setting the index in code does not send activated, so the headings have to be renewed by
    // hand.
    setCaptions();
    StockDocUi::thisMonth(this);
    // Comes last, so that anything the view loads already goes by the cleared filter, the loss and
    // the new period.
    setView(Documents);
}

// The three queries take the same arguments, so one period and one filter hold for all views. Any
// view other than Documents and Summary gets the detail.
void BsbyQueryPanel::openView(View v, QueryModel &into)
{
    const LossOverflowKind k = kind();
    if (v == Documents)
        Q::openDocuments(into, k, tdate1->date(), tdate2->date(), m_filter);
    else if (v == Summary)
        Q::openSummary(into, k, tdate1->date(), tdate2->date(), m_filter);
    else
        Q::openDetail(into, k, tdate1->date(), tdate2->date(), m_filter);
}

void BsbyQueryPanel::openLines(QueryModel &into, const QString &number)
{
    // The kind is the one comType shows now, so the number must come from a list opened for that
    // same kind.
    Q::openLines(into, kind(), number);
}

void BsbyQueryPanel::openGoodsMoves(QueryModel &into, const QString &goodsSn)
{
    // Limited by the same kind, period and filter as the lists of openView(), so a goods is
    // followed within what the panel currently covers.
    Q::openGoodsLines(into, kind(), goodsSn, tdate1->date(), tdate2->date(), m_filter);
}
