/*
 * Shows a stock alarm list with the movements of the selected goods below it, and a small dialog
 * that changes one goods' minimum stock. Control runs downwards: a query fills the upper grid,
 * selects its first row and then loads the lower grid for that row, while a row change or a new
 * period reloads the lower grid alone. Both models belong to the form and are refilled on
 * activation. A flag mutes the change signals while activation is still setting up the inputs. The
 * dialog knows only a goods key, and the list is read again once it returns.
 */
#include "inventory/ui/kcbj.h"

#include "inventory/ui/referencelinks.h"

#include "ui/combofill.h"
#include "inventory/ui/kcwarehouse.h"
#include "ui/datemenuui.h"
#include "ui/inputfilter.h"
#include "ui/named.h"

#include "core/dberror.h"
#include "core/fieldtext.h"
#include "documents/ui/documentquerypanel.h"
#include "core/querymodel.h"
#include "inventory/stockalarm.h"
#include "platform/clock.h"
#include "ui/grid.h"
#include "ui/messages.h"
#include "ui/printservice.h"
#include "ui/reportlayouts.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QSqlRecord>
#include <QToolButton>
#include <QVBoxLayout>

namespace SA = Inventory::StockAlarm;

TF_Kcbj::TF_Kcbj(QWidget *parent)
    : QilanForm(parent)
    , m_alarm(new QueryModel(this))
    , m_moves(new QueryModel(this))
{
    setWindowTitle(QStringLiteral("库存报警查询"));
    resize(900, 640);
    tkey = named(new QLineEdit(this), "tkey");
    TypingFilter::install(tkey);
    comCk = named(new QComboBox(this), "comCk");
    btnCx = namedButton(this, "查询(F2)", "btnCx");
    btnModi1 = namedButton(this, "修改数量", "btnModi1");
    btn_Jhck = namedButton(this, "进货参考", "btn_Jhck");
    btn_Thck = namedButton(this, "退货参考", "btn_Thck");
    btn_Prin = namedButton(this, "打印", "btn_Prin");
    btn_Export = namedButton(this, "导出", "btn_Export");
    btn_Exit = namedButton(this, "退出", "btn_Exit");
    // The callback reloads only the movements, because the period plays no part in the alarm
    // query.
    const PeriodPickers dates = buildPeriodPickers(this, "tdate1", "tdate2", "btnMenu", [this] { btnSearch1Click(); });
    tdate1 = dates.from;
    tdate2 = dates.to;
    btnMenu = dates.menu;
    btnMenu->setArrowType(Qt::DownArrow);
    btnSearch1 = namedButton(this, "查询", "btnSearch1");
    khmsg = named(new QLabel(QStringLiteral("进货销售明细："), this), "khmsg");

    // The grids must exist before the layout below adds them and before connectActions() hooks up
    // their signals; until then the pointers are not set.
    buildGrids();

    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("输入商品相关信息进行查询："), this));
    top->addWidget(tkey, 1);
    top->addWidget(new QLabel(QStringLiteral("当前仓库："), this));
    top->addWidget(comCk);
    top->addWidget(btnCx);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {btnModi1, btn_Jhck, btn_Thck, btn_Prin, btn_Export})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(btn_Exit);
    auto *period = new QHBoxLayout;
    period->addWidget(khmsg, 1);
    dates.addTo(period, this, QStringLiteral("查询日期"));
    period->addWidget(btnSearch1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);
    layout->addWidget(cxGrid1, 3);
    layout->addLayout(period);
    layout->addWidget(cxGrid2, 2);

    connectActions();
}

void TF_Kcbj::buildGrids()
{
    cxGrid1 = named(new QilanGrid(this), "cxGrid1View");
    // The first string of each column is the field name, and other methods read by it: g_sn drives
    // the movement query, the references and the edit, g_name the caption. Renaming one here means
    // changing those lookups too.
    cxGrid1->setColumns({{"g_sn", QStringLiteral("商品编号"), 90},
                         {"g_name", QStringLiteral("商品名称"), 160},
                         {"dw_name", QStringLiteral("单位"), 50},
                         {"gg_name", QStringLiteral("规格型号"), 100},
                         {"color_name", QStringLiteral("颜色"), 60},
                         {"kc", QStringLiteral("当前库存"), 80},
                         {"g_zdkc", QStringLiteral("最低库存"), 80}});
    cxGrid1->setFooter({{"g_sn", GridFooter::Count, QStringLiteral("商品合计：")}});
    cxGrid1->setSourceModel(m_alarm);
    // The menu entries pass "j" or "t" to addGoods, while the two reference buttons pass "jh" or
    // "th" to openList. These are separate sets of codes.
    cxGrid1->addMenuAction(QStringLiteral("添加到进货参考(&Y)"), [this] { addJth(QStringLiteral("j")); });
    cxGrid1->addMenuAction(QStringLiteral("添加到退货参考(&Z)"), [this] { addJth(QStringLiteral("t")); });

    cxGrid2 = named(new QilanGrid(this), "cxGrid2View");
    cxGrid2->setColumns({{"rq", QStringLiteral("日期"), 130},
                         {"djh", QStringLiteral("单据号"), 120},
                         {"dnote", QStringLiteral("说明"), 70},
                         {"ghskh", QStringLiteral("供货商/客户"), 140},
                         {"rksl", QStringLiteral("入库数"), 70},
                         {"cksl", QStringLiteral("出库数"), 70},
                         {"ck_name", QStringLiteral("仓库"), 80},
                         {"u_name", QStringLiteral("经办人"), 70},
                         {"a_name", QStringLiteral("操作员"), 70}});
    cxGrid2->setFooter({{"rq", GridFooter::Text, QStringLiteral("单据合计：")},
                        {"rksl", GridFooter::Sum},
                        {"cksl", GridFooter::Sum}});
    cxGrid2->setSourceModel(m_moves);
}

void TF_Kcbj::connectActions()
{
    connect(btnCx, &QPushButton::clicked, this, &TF_Kcbj::btnCxClick);
    connect(tkey, &QLineEdit::returnPressed, this, &TF_Kcbj::btnCxClick);
    // Filling the combo box also changes its index. Without the flag, activation would query
    // before the search text and the dates had been reset.
    connect(comCk, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_activating)
            btnCxClick();
    });
    connect(btnSearch1, &QPushButton::clicked, this, &TF_Kcbj::btnSearch1Click);
    // During activation btnCxClick() loads the movements itself as its last step, so the row
    // signal is ignored to avoid an extra query.
    connect(cxGrid1, &QilanGrid::currentRowChanged, this, [this] {
        if (!m_activating)
            btnSearch1Click();
    });
    connect(btnModi1, &QPushButton::clicked, this, &TF_Kcbj::btnModi1Click);
    connect(btn_Jhck, &QPushButton::clicked, this, [this] { openReferenceList(QStringLiteral("jh")); });
    connect(btn_Thck, &QPushButton::clicked, this, [this] { openReferenceList(QStringLiteral("th")); });
    connect(btn_Prin, &QPushButton::clicked, this, &TF_Kcbj::btn_PrinClick);
    // Export covers the alarm list only, not the movements.
    connect(btn_Export, &QPushButton::clicked, cxGrid1, &QilanGrid::exportWithDialog);
    connect(btn_Exit, &QPushButton::clicked, this, &QDialog::reject);
}

QString TF_Kcbj::warehouseSn() const
{
    return comboKey(comCk);
}

void TF_Kcbj::FormActivate()
{
    // The flag stays set through the query as well, since selecting the first row can emit
    // currentRowChanged. A DbError is caught inside the two query methods, so the flag is still
    // cleared after a failed query.
    m_activating = true;
    fillWarehouseChoice(comCk, this);
    tkey->clear();
    setThisMonth(tdate1, tdate2);
    btnCxClick();
    m_activating = false;
}

void TF_Kcbj::FormClose()
{
    m_alarm->close();
    m_moves->close();
}

void TF_Kcbj::btnCxClick()
{
    try {
        SA::openAlarm(*m_alarm, warehouseSn(), tkey->text());
    } catch (const DbError &e) {
        Msg::warn(this, e.message());
        // Leaving here skips the movement reload, so a failed list query gives one warning instead
        // of going on to a second query.
        return;
    }
    // An empty result has no row to select, but the call below still runs so that the lower grid
    // stops showing the previous goods.
    if (cxGrid1->rowCount() > 0)
        cxGrid1->setCurrentRow(0);
    btnSearch1Click();
}

void TF_Kcbj::btnSearch1Click()
{
    // With no rows the key is an empty string. The movement query is still run with it, and the
    // caption falls back to its bare heading.
    const QString goods = cxGrid1->rowCount() > 0 ? cxGrid1->value(QStringLiteral("g_sn")).toString() : QString();
    khmsg->setText(QStringLiteral("进货销售明细：")
                   + (goods.isEmpty() ? QString() : cxGrid1->value(QStringLiteral("g_name")).toString()));
    try {
        SA::openMoves(*m_moves, goods, tdate1->date(), tdate2->date(), warehouseSn());
    } catch (const DbError &e) {
        Msg::warn(this, e.message());
    }
}

void TF_Kcbj::btnModi1Click()
{
    // Editing is possible only with the first warehouse entry chosen and at least one row listed;
    // otherwise the click does nothing. The dialog's save call names just goods and quantity, no
    // warehouse.
    if (comCk->currentIndex() != 0 || cxGrid1->rowCount() == 0)
        return;
    // The key is copied before the dialog opens because reopening the model replaces the rows it
    // came from.
    const QString goods = cxGrid1->value(QStringLiteral("g_sn")).toString();
    TF_Kcbj_Modi::open(this, goods);
    try {
        // The list is reread whether the dialog was confirmed or cancelled, as its result is not
        // looked at here.
        m_alarm->reopen();
    } catch (const DbError &e) {
        Msg::warn(this, e.message());
        return;
    }
    // A new minimum can take the goods off the alarm list. If they are no longer found, the first
    // row is selected, provided there is one.
    if (!cxGrid1->locate(QStringLiteral("g_sn"), goods) && cxGrid1->rowCount() > 0)
        cxGrid1->setCurrentRow(0);
    btnSearch1Click();
}

void TF_Kcbj::addJth(const QString &flag)
{
    if (cxGrid1->rowCount() == 0)
        return;
    ReferenceLinks::addGoods(this, cxGrid1->value(QStringLiteral("g_sn")).toString(), flag);
}

void TF_Kcbj::openReferenceList(const QString &tag)
{
    ReferenceLinks::openList(this, tag);
}

void TF_Kcbj::btn_PrinClick()
{
    // The list's rows as it shows them: the quantities as on screen, set right.
    PrintPreparation reading(this, *cxGrid1->model());
    std::optional<GridPrint> g = DocumentQueryPanel::listOf(
        reading, cxGrid1, QStringLiteral("库存报警商品"),
        QStringLiteral("打印日期：%1    当前仓库：%2")
            .arg(Clock::today().toString(QStringLiteral("yyyy-MM-dd")), comCk->currentText()),
        {{"g_sn", QStringLiteral("商品编号")}, {"g_name", QStringLiteral("商品名称")}, {"dw_name", QStringLiteral("单位")},
         {"gg_name", QStringLiteral("规格型号")}, {"color_name", QStringLiteral("颜色")},
         {"g_zdkc", QStringLiteral("库存下限")}, {"kc", QStringLiteral("当前库存")}},
        {});
    // No value means there is nothing to print, so no preview is opened.
    if (!g)
        return;
    // The report has to be built from *g before the preview call, which moves g away.
    Report report = ReportLayouts::gridList(*g);
    report.setVariable(QStringLiteral("ckName"), comCk->currentText());
    ReportLayouts::preview(std::move(report), std::move(*g), this);
}

void TF_Kcbj::keyPressEvent(QKeyEvent *event)
{
    // Only a plain F2 starts the query; Ctrl+F2, like any other key, goes on to the base form.
    if (event->key() == Qt::Key_F2 && event->modifiers() == Qt::NoModifier) {
        btnCxClick();
        return;
    }
    QilanForm::keyPressEvent(event);
}

// --- minimum stock dialog -----------------------------------------------------

TF_Kcbj_Modi::TF_Kcbj_Modi(QWidget *parent, const QString &goodsSn)
    : QilanForm(parent)
    , m_goodsSn(goodsSn)
{
    setWindowTitle(QStringLiteral("修改商品库存下限"));
    auto *form = new QFormLayout;
    // Each first string serves as both the label's object name and the record field read in
    // FormActivate(), so a further row needs only an entry here and a field of that name from
    // goodsFigures().
    const QList<QPair<const char *, const char *>> shown = {
        {"g_sn", "商品编号"}, {"g_name", "商品名称"}, {"gg_name", "规格型号"}, {"dw_name", "单位"},
        {"color_name", "颜色"}, {"g_bz", "备注"}, {"g_sccs", "生产厂商"}, {"g_kc", "当前库存"},
        {"g_zdkc", "最低库存"}};
    for (const auto &s : shown) {
        auto *value = new QLabel(this);
        value->setObjectName(QString::fromLatin1(s.first));
        m_values.insert(QString::fromLatin1(s.first), value);
        form->addRow(QString::fromUtf8(s.second) + QStringLiteral("："), value);
    }
    tsl = named(new QLineEdit(this), "tsl");
    // Allows at most five digits and no sign, so values run from 0 to 99999 and toInt() cannot
    // overflow. Empty text passes as well, which is why btnOKClick() tests for it.
    tsl->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,5}")), tsl));
    form->addRow(QStringLiteral("新库存下限："), tsl);
    btnOK = namedButton(this, "确定(F5)", "btnOK");
    btnExit = namedButton(this, "退出(Esc)", "btnExit");
    auto *buttons = buttonsAtRight({btnOK, btnExit});
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, &TF_Kcbj_Modi::btnOKClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

void TF_Kcbj_Modi::open(QWidget *parent, const QString &goodsSn)
{
    Windows::Opening<TF_Kcbj_Modi> w(parent, goodsSn);
    w.run();
}

void TF_Kcbj_Modi::FormActivate()
{
    // Clearing first leaves the labels blank, not stale, when the goods are not found or the read
    // fails. The dialog stays open in both cases.
    for (QLabel *l : std::as_const(m_values))
        l->clear();
    try {
        const QSqlRecord goods = SA::goodsFigures(m_goodsSn);
        if (!goods.isEmpty())
            for (auto it = m_values.cbegin(); it != m_values.cend(); ++it)
                it.value()->setText(FieldText::text(goods.value(it.key()), false));
    } catch (const DbError &e) {
        Msg::warn(this, e.message());
    }
    // The field starts at 1 whatever the present minimum is; that figure appears only in the
    // g_zdkc label.
    tsl->setText(QStringLiteral("1"));
    tsl->setFocus();
}

void TF_Kcbj_Modi::btnOKClick()
{
    if (tsl->text().isEmpty()) {
        Msg::warn(this, QStringLiteral("请输入新库存下限！"));
        tsl->setFocus();
        return;
    }
    // Failure comes back as an outcome that tests false and carries its error text. The dialog
    // then stays open with the typed number, and accept() is reached only after a successful save.
    if (const Documents::PostingOutcome set = SA::setMinimum(m_goodsSn, tsl->text().toInt()); !set) {
        Msg::warn(this, QStringLiteral("修改库存下限失败：%1").arg(set.error));
        return;
    }
    accept();
}
