/*
 * Leads the user through one split or bundle in three steps and posts it. Step 1 takes the header
 * goods, warehouse and quantity, step 2 writes lines to a draft kept under the document's number,
 * and step 3 shows a staged preview and posts. One class serves both modes, with m_mode choosing
 * captions, object names, column prefixes and stock checks. next1() copies the goods, warehouse
 * and quantity into the m_head fields, which the later steps use instead of the step 1 widgets.
 * init() must run before the page is used, since it takes the number and fills the lists.
 */
#include "inventory/ui/cfkb.h"
#include "ui/captionfit.h"

#include "core/dberror.h"
#include "core/session.h"
#include "core/lookup.h"
#include "core/querymodel.h"
#include "documents/ui/goodsgrids.h"
#include "documents/ui/programcontext.h"
#include "inventory/bundleposting.h"
#include "documents/choices.h"
#include "inventory/splitposting.h"
#include "inventory/splitqueries.h"
#include "inventory/ui/stockui.h"
#include "inventory/ui/stockdocui.h"
#include "platform/clock.h"
#include "platform/displayformat.h"
#include "ui/combofill.h"
#include "ui/grid.h"
#include "ui/inputfilter.h"
#include "ui/messages.h"
#include "ui/named.h"
#include "ui/tips.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDoubleValidator>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {


// For showing only: sums are worked out from the Money fields and never from the formatted text.
QString amountText(const Money &m)
{
    return DisplayFormat::format(m.toVariant(), DisplayFormat::MoneyPattern);
}

// Being a QLabel matters beyond its looks: layOutStep1Fields() takes such a widget for a fact
// about the chosen goods and hides it until there is one.
QLabel *valueLabel(QWidget *parent, const QString &name)
{
    auto *l = new QLabel(parent);
    l->setObjectName(name);
    l->setMinimumWidth(110);
    l->setFrameShape(QFrame::StyledPanel);
    return l;
}

QFrame *stepFrame(QWidget *parent, const QString &name)
{
    auto *f = new QFrame(parent);
    f->setObjectName(name);
    return f;
}

QLabel *wrapped(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setWordWrap(true);
    return l;
}

}

CfkbWizard::CfkbWizard(Mode mode, CfkbGoodsPanel *goods, QWidget *parent)
    : QWidget(parent)
    , m_mode(mode)
    , m_goods(goods)
    , m_draft(mode == Split ? Documents::Kind::Split : Documents::Kind::Bundle)
{
    setObjectName(name("cxTab1", "cxTab2"));
    auto *v = new QVBoxLayout(this);
    v->addWidget(buildStep1());
    v->addWidget(buildStep2());
    v->addWidget(buildStep3());
    // The three frames lie in one layout and two of them are hidden at a time, so this needs all
    // of them built.
    showStep(1);
}

// Gives the same widget a different object name in each mode, so the two wizards in one window can
// be told apart. The text is read as Latin-1, so the names must be plain ASCII.
QString CfkbWizard::name(const char *split, const char *bundle) const
{
    return QString::fromLatin1(m_mode == Split ? split : bundle);
}

// ------------------------------------------------------------ layout

QWidget *CfkbWizard::buildStep1()
{
    RzPanel1 = stepFrame(this, name("RzPanel_Cf1", "RzPanel_Kb1"));
    const bool s = m_mode == Split;
    gldjh = valueLabel(RzPanel1, name("gldjh", "gldjhkb"));
    date = new QDateEdit(RzPanel1);
    date->setObjectName(name("dateCf", "dateKb"));
    date->setDisplayFormat(DisplayFormat::DayFormat);
    date->setCalendarPopup(true);
    comUser = new QComboBox(RzPanel1);
    comUser->setObjectName(name("comUserCf", "comUserKb"));
    tnote = new QLineEdit(RzPanel1);
    tnote->setObjectName(name("tnotecf", "tnotekb"));
    tnote->setMaxLength(32);
    comCk = new QComboBox(RzPanel1);
    comCk->setObjectName(name("comCkCf", "comCkKb"));
    tsp = new QLineEdit(RzPanel1);
    tsp->setObjectName(name("tspcf", "tspkb"));
    tsp->setPlaceholderText(QStringLiteral("输入编号、名称或助记码查找"));
    btnPick1 = named(new QPushButton(QStringLiteral("..."), RzPanel1), s ? "btnGoodsSele" : "btnSpeedKb1");
    CaptionFit::button(btnPick1);
    tsl = new QLineEdit(QStringLiteral("1"), RzPanel1);
    tsl->setObjectName(name("tslcf", "tslkb"));
    // The validator lets 0 and an unfinished entry through while typing, so next1() checks the
    // quantity again.
    tsl->setValidator(new QIntValidator(0, 9999999, tsl));
    gName = valueLabel(RzPanel1, name("g_name", "g_namekb"));
    kcSl = valueLabel(RzPanel1, name("kc_sl", "kc_slkb"));
    dwName = valueLabel(RzPanel1, name("dw_name", "dw_namekb"));
    ggName = valueLabel(RzPanel1, name("gg_name", "gg_namekb"));
    kcCbj = valueLabel(RzPanel1, name("kc_cbj", "kc_cbjkb"));
    cfzje = valueLabel(RzPanel1, QStringLiteral("cfzje"));
    // A bundle has no row for this label. Without a place in the layout it would show in the
    // corner of the frame.
    cfzje->setVisible(s);
    for (QLineEdit *e : {tnote, tsp})
        TypingFilter::install(e);

    QGridLayout *g = layOutStep1Fields();

    btnNext1 = named(new QPushButton(QStringLiteral("下一步(&N)"), RzPanel1), s ? "btnNext1" : "btnNextKb1");
    btnExit1 = named(new QPushButton(QStringLiteral("取消(Esc)"), RzPanel1), s ? "btnExit1" : "btnExitKb1");
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnNext1);
    buttons->addWidget(btnExit1);

    auto *v = new QVBoxLayout(RzPanel1);
    v->addWidget(new QLabel(s ? QStringLiteral("第一步：选择要拆分的商品、出库仓库和拆分数量，点击“下一步”。")
                              : QStringLiteral("第一步：选择捆绑成的商品、入库仓库和捆绑数量，点击“下一步”。"),
                            RzPanel1));
    v->addLayout(g);
    v->addStretch();
    v->addLayout(buttons);

    // init() sets the date itself and then takes a number; without the flag the draft would also
    // be renumbered on the way.
    connect(date, &QDateEdit::dateChanged, this, [this] {
        if (!m_initialising)
            changeDate();
    });
    // Filling the box changes its index as well, hence the flag. With no goods entered there is
    // nothing to read again for the new warehouse.
    connect(comCk, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_initialising && !tsp->text().trimmed().isEmpty())
            refreshHead();
    });
    connect(tsl, &QLineEdit::textChanged, this, &CfkbWizard::recomputeTotal);
    // textEdited reports typing only. The code set by takeGoods() or cleared by init() therefore
    // does not open the goods list again.
    connect(tsp, &QLineEdit::textEdited, this, [this](const QString &text) { pickHead(text.trimmed()); });
    connect(btnPick1, &QPushButton::clicked, this, [this] { pickHead(QString()); });
    connect(btnNext1, &QPushButton::clicked, this, &CfkbWizard::next1);
    connect(btnExit1, &QPushButton::clicked, this, &CfkbWizard::closeRequested);
    return RzPanel1;
}

QGridLayout *CfkbWizard::layOutStep1Fields()
{
    const bool s = m_mode == Split;
    auto *g = new QGridLayout;
    int r = 0;
    // Places a caption and its widget side by side in row r, which is captured by reference, so
    // each ++r below moves on to the next row. Column 0 starts the left pair and column 2 the
    // right one.
    auto add = [&](const QString &caption, QWidget *w, int col, QWidget *extra = nullptr) {
        auto *label = new QLabel(caption, RzPanel1);
        g->addWidget(label, r, col);
        // The caption is recorded with its value so that both hide together. The document number
        // is a label too, but it is known from the start and stays visible.
        if (qobject_cast<QLabel *>(w) && w != gldjh)
            m_headFacts << label << w;
        if (extra) {
            auto *h = new QHBoxLayout;
            h->addWidget(w, 1);
            h->addWidget(extra);
            g->addLayout(h, r, col + 1);
        } else {
            g->addWidget(w, r, col + 1);
        }
    };
    add(QStringLiteral("单据编号："), gldjh, 0);
    add(s ? QStringLiteral("拆分日期：") : QStringLiteral("捆绑日期："), date, 2);
    ++r;
    add(QStringLiteral("经办人："), comUser, 0);
    add(s ? QStringLiteral("出库仓库：") : QStringLiteral("入库仓库："), comCk, 2);
    ++r;
    add(QStringLiteral("备 注："), tnote, 0);
    ++r;
    add(QStringLiteral("商品编号："), tsp, 0, btnPick1);
    add(QStringLiteral("商品名称："), gName, 2);
    ++r;
    add(QStringLiteral("库存数量："), kcSl, 0);
    add(QStringLiteral("单位："), dwName, 2);
    ++r;
    add(QStringLiteral("规格型号："), ggName, 0);
    add(QStringLiteral("成本单价："), kcCbj, 2);
    ++r;
    add(s ? QStringLiteral("拆分数量：") : QStringLiteral("捆绑数量："), tsl, 0);
    if (s)
        add(QStringLiteral("拆分总额："), cfzje, 2);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    return g;
}

QWidget *CfkbWizard::buildStep2()
{
    const bool s = m_mode == Split;
    // The frame comes first because the helpers called next use it as the parent of their widgets.
    RzPanel2 = stepFrame(this, name("RzPanel_Cf2", "RzPanel_Kb2"));
    QGridLayout *head = buildStep2Head();
    QHBoxLayout *tools = buildLineTools();
    buildLinesGrid();
    buildLineInput();
    btnPrev2 = named(new QPushButton(QStringLiteral("上一步(&P)"), RzPanel2), s ? "btnPrev2" : "btnPrevKb2");
    btnExit2 = named(new QPushButton(QStringLiteral("取消(Esc)"), RzPanel2), s ? "btnExit2" : "btnExitKb2");
    btnNext2 = named(new QPushButton(QStringLiteral("下一步(&N)"), RzPanel2), s ? "btnNext2" : "btnNextKb2");
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton *b : {btnPrev2, btnNext2, btnExit2})
        buttons->addWidget(b);

    auto *v = new QVBoxLayout(RzPanel2);
    v->addWidget(new QLabel(s ? QStringLiteral("第二步：添加拆分后得到的商品、数量、成本和入库仓库，点击“下一步”。")
                              : QStringLiteral("第二步：添加捆绑所用的商品、数量、成本和出库仓库，点击“下一步”。"),
                            RzPanel2));
    v->addLayout(head);
    v->addLayout(tools);
    v->addWidget(linesGrid, 1);
    v->addWidget(RzPanel_Input);
    v->addLayout(buttons);

    // Choosing a goods by typing starts a new line, as "新增商品" does.
    connect(tsp1, &QLineEdit::textEdited, this, [this](const QString &text) {
        m_modify = false;
        pickLine(text.trimmed());
    });
    for (QPushButton *b : {btnPick2, btnAdd})
        connect(b, &QPushButton::clicked, this, [this] {
            m_modify = false;
            pickLine(QString());
        });
    connect(btnModi, &QPushButton::clicked, this, &CfkbWizard::modifyLine);
    connect(btnDele, &QPushButton::clicked, this, &CfkbWizard::deleteLine);
    connect(btnOkLine, &QPushButton::clicked, this, &CfkbWizard::saveLine);
    // Cancelling leaves m_modify as it is; each way of opening the input again sets it anew.
    connect(btnCancelLine, &QPushButton::clicked, RzPanel_Input, &QWidget::hide);
    connect(linesGrid, &QilanGrid::rowDoubleClicked, this, &CfkbWizard::modifyLine);
    // Going back keeps the draft lines, but passing step 1 again through next1() discards them.
    connect(btnPrev2, &QPushButton::clicked, this, [this] { showStep(1); });
    connect(btnNext2, &QPushButton::clicked, this, &CfkbWizard::next2);
    connect(btnExit2, &QPushButton::clicked, this, &CfkbWizard::closeRequested);
    return RzPanel2;
}

QGridLayout *CfkbWizard::buildStep2Head()
{
    const bool s = m_mode == Split;
    cSn = valueLabel(RzPanel2, name("g_sn", "g_snkb"));
    cName = valueLabel(RzPanel2, name("gname", "gnamekb"));
    cCk = valueLabel(RzPanel2, name("ckname", "cknamekb"));
    cSl = valueLabel(RzPanel2, name("cfsl", "kbsl"));
    cJe = valueLabel(RzPanel2, name("cfje", "kbje"));
    auto *head = new QGridLayout;
    head->addWidget(new QLabel(QStringLiteral("商品编号："), RzPanel2), 0, 0);
    head->addWidget(cSn, 0, 1);
    head->addWidget(new QLabel(QStringLiteral("商品名称："), RzPanel2), 0, 2);
    head->addWidget(cName, 0, 3);
    head->addWidget(new QLabel(s ? QStringLiteral("出库仓库：") : QStringLiteral("入库仓库："), RzPanel2), 0, 4);
    head->addWidget(cCk, 0, 5);
    head->addWidget(new QLabel(s ? QStringLiteral("拆分数量：") : QStringLiteral("捆绑数量："), RzPanel2), 1, 0);
    head->addWidget(cSl, 1, 1);
    // cJe has two meanings: the total of the goods being split, or the unit cost of the bundled
    // product. next1() fills it to match this caption.
    head->addWidget(new QLabel(s ? QStringLiteral("拆分总额：") : QStringLiteral("成本单价："), RzPanel2), 1, 2);
    head->addWidget(cJe, 1, 3);
    return head;
}

QHBoxLayout *CfkbWizard::buildLineTools()
{
    const bool s = m_mode == Split;
    tsp1 = new QLineEdit(RzPanel2);
    tsp1->setObjectName(name("tspcf1", "tspkb1"));
    tsp1->setPlaceholderText(QStringLiteral("输入编号、名称或助记码查找"));
    TypingFilter::install(tsp1);
    btnPick2 = named(new QPushButton(QStringLiteral("..."), RzPanel2), s ? "btnGoodsSele1" : "btnGoodsSele1kb");
    CaptionFit::button(btnPick2);
    btnAdd = named(new QPushButton(QStringLiteral("新增商品"), RzPanel2), s ? "btnAdd" : "btnAddkb");
    btnModi = named(new QPushButton(QStringLiteral("修改商品"), RzPanel2), s ? "btnTab2Modi" : "btnTab2Modikb");
    btnDele = named(new QPushButton(QStringLiteral("删除商品"), RzPanel2), s ? "btnDele" : "btnDelekb");
    auto *tools = new QHBoxLayout;
    tools->addWidget(new QLabel(QStringLiteral("商品编号/名称："), RzPanel2));
    tools->addWidget(tsp1, 1);
    for (QPushButton *b : {btnPick2, btnAdd, btnModi, btnDele})
        tools->addWidget(b);
    return tools;
}

void CfkbWizard::buildLinesGrid()
{
    const bool s = m_mode == Split;
    linesGrid = new QilanGrid(RzPanel2);
    linesGrid->setObjectName(name("cxGrid11View", "cxGrid21View"));
    // The prefix of the column names that differ by type: cf gives cf_sl, cf_dj and cf_zje, and kb
    // gives kb_sl, kb_dj and kb_zje. modifyLine() builds the names in the same way.
    const QString q = s ? QStringLiteral("cf") : QStringLiteral("kb");
    const QString verb = s ? QStringLiteral("拆分") : QStringLiteral("捆绑");
    // The last two columns have no caption and are there to be read: id names the draft row to
    // change or delete, and ck_sn finds the line's warehouse again in the box.
    linesGrid->setColumns({{QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90},
                           {QStringLiteral("g_name"), QStringLiteral("商品名称"), 160},
                           {q + QStringLiteral("_sl"), verb + QStringLiteral("数量"), 70},
                           {q + QStringLiteral("_dj"), verb + QStringLiteral("单价"), 80, DisplayFormat::MoneyPattern},
                           {QStringLiteral("dw_name"), QStringLiteral("单位"), 50},
                           {QStringLiteral("gg_name"), QStringLiteral("规格型号"), 80},
                           {QStringLiteral("color_name"), QStringLiteral("颜色"), 50},
                           {q + QStringLiteral("_zje"), QStringLiteral("总金额"), 90, DisplayFormat::MoneyPattern},
                           {QStringLiteral("ck_name"), s ? QStringLiteral("入库仓库") : QStringLiteral("出库仓库"), 90},
                           {QStringLiteral("id"), {}, 0, {}, true},
                           {QStringLiteral("ck_sn"), {}, 0, {}, true}});
    // The split counts its products; the bundle's footer is a plain "合计：".
    linesGrid->setFooter({s ? GridFooter{QStringLiteral("g_sn"), GridFooter::Count, QStringLiteral("商品数：")}
                            : GridFooter{QStringLiteral("g_sn"), GridFooter::Text, QStringLiteral("合计：")},
                          {q + QStringLiteral("_sl"), GridFooter::Sum},
                          {q + QStringLiteral("_zje"), GridFooter::Sum}});
    GoodsGrids::stretch(linesGrid, QStringLiteral("g_name"));
    m_lines = GoodsGrids::ownModel(linesGrid);
}

void CfkbWizard::buildLineInput()
{
    const bool s = m_mode == Split;
    const QString verb = s ? QStringLiteral("拆分") : QStringLiteral("捆绑");
    // One input area serves both new and changed lines; m_modify tells saveLine() which of the two
    // is being entered.
    RzPanel_Input = stepFrame(RzPanel2, name("RzPanel_CfInput", "RzPanel_KbInput"));
    RzPanel_Input->setFrameShape(QFrame::StyledPanel);
    gSn2 = valueLabel(RzPanel_Input, name("g_sn2", "g_sn2kb"));
    gName2 = valueLabel(RzPanel_Input, name("g_name2", "g_name2kb"));
    comCk2 = new QComboBox(RzPanel_Input);
    comCk2->setObjectName(name("comCkCf2", "comCkKb2"));
    tlsl = new QLineEdit(RzPanel_Input);
    tlsl->setObjectName(name("tcfsl", "tkbsl"));
    // The upper limit has seven digits, in step with the maximum length set below.
    tlsl->setValidator(new QIntValidator(0, 9999999, tlsl));
    tlsl->setMaxLength(7);
    tlcb = new QLineEdit(RzPanel_Input);
    tlcb->setObjectName(name("tcfcb", "tkbcb"));
    auto *costValidator = new QDoubleValidator(0, 99999999, 2, tlcb);
    // Standard notation keeps out exponents such as 1e5.
    costValidator->setNotation(QDoubleValidator::StandardNotation);
    tlcb->setValidator(costValidator);
    // The length limits the entry more tightly than the validator does: with two decimals,
    // 99999.99 already takes up the eight characters.
    tlcb->setMaxLength(8);
    btnOkLine = named(new QPushButton(QStringLiteral("确定"), RzPanel_Input), s ? "btnOkcf" : "btnOkkb");
    btnCancelLine = named(new QPushButton(QStringLiteral("取消"), RzPanel_Input), s ? "btnCancelCf" : "btnCancelKb");
    auto *in = new QGridLayout(RzPanel_Input);
    in->addWidget(new QLabel(QStringLiteral("商品编号："), RzPanel_Input), 0, 0);
    in->addWidget(gSn2, 0, 1);
    in->addWidget(new QLabel(QStringLiteral("商品名称："), RzPanel_Input), 0, 2);
    in->addWidget(gName2, 0, 3);
    in->addWidget(new QLabel(s ? QStringLiteral("入库仓库：") : QStringLiteral("出库仓库："), RzPanel_Input), 0, 4);
    in->addWidget(comCk2, 0, 5);
    in->addWidget(new QLabel(verb + QStringLiteral("数量："), RzPanel_Input), 1, 0);
    in->addWidget(tlsl, 1, 1);
    in->addWidget(new QLabel(verb + QStringLiteral("成本："), RzPanel_Input), 1, 2);
    in->addWidget(tlcb, 1, 3);
    in->addWidget(btnOkLine, 1, 4);
    in->addWidget(btnCancelLine, 1, 5);
    in->addWidget(new QLabel(s ? QStringLiteral("拆分成本是拆分商品的成本价") : QStringLiteral("捆绑成本是捆绑商品的成本价"),
                             RzPanel_Input),
                  2, 0, 1, 6);
    RzPanel_Input->hide();
}

QWidget *CfkbWizard::buildStep3()
{
    const bool s = m_mode == Split;
    RzPanel3 = stepFrame(this, name("RzPanel_Cf3", "RzPanel_Kb3"));
    previewGrid = new QilanGrid(RzPanel3);
    previewGrid->setObjectName(name("cxGrid12View", "cxGrid22View"));
    const QString after = s ? QStringLiteral("拆分后库存数量") : QStringLiteral("捆绑后库存数量");
    // The tmp_ columns are those of the preview, which next2() stages before this grid is filled.
    previewGrid->setColumns({{QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90},
                             {QStringLiteral("g_name"), QStringLiteral("商品名称"), 150},
                             {QStringLiteral("tmp_cksl"), QStringLiteral("出库数量"), 70},
                             {QStringLiteral("tmp_ckje"), QStringLiteral("出库金额"), 90, DisplayFormat::MoneyPattern},
                             {QStringLiteral("tmp_rksl"), QStringLiteral("入库数量"), 70},
                             {QStringLiteral("tmp_rkje"), QStringLiteral("入库金额"), 90, DisplayFormat::MoneyPattern},
                             {QStringLiteral("tmp_currkc"), QStringLiteral("当前库存数量"), 90},
                             {QStringLiteral("tmp_kc"), after, 100}});
    previewGrid->setFooter({{QStringLiteral("g_sn"), GridFooter::Text, QStringLiteral("合计：")},
                            {QStringLiteral("tmp_cksl"), GridFooter::Sum},
                            {QStringLiteral("tmp_ckje"), GridFooter::Sum},
                            {QStringLiteral("tmp_rksl"), GridFooter::Sum},
                            {QStringLiteral("tmp_rkje"), GridFooter::Sum}});
    GoodsGrids::stretch(previewGrid, QStringLiteral("g_name"));
    m_preview = GoodsGrids::ownModel(previewGrid);
    btnPrev3 = named(new QPushButton(QStringLiteral("上一步(&P)"), RzPanel3), s ? "btnPrev3" : "btnPrevKb3");
    btnOk3 = named(new QPushButton(QStringLiteral("确定(F5)"), RzPanel3), s ? "btnOkCf3" : "btnOkKb3");
    btnExit3 = named(new QPushButton(QStringLiteral("取消(Esc)"), RzPanel3), s ? "btnExit3" : "btnExitKb3");
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton *b : {btnPrev3, btnOk3, btnExit3})
        buttons->addWidget(b);
    auto *v = new QVBoxLayout(RzPanel3);
    if (!s)
        v->addWidget(new QLabel(QStringLiteral("拆分结果"), RzPanel3));
    v->addWidget(previewGrid, 1);
    v->addWidget(wrapped(s ? QStringLiteral("第三步：在确定拆分结果没有错误后，点击“确定”按钮完成拆分。\n"
                                            "仓库金额与入库金额不相符时，差价将写入营业费用--拆分差价中，可在营业情况表中查询。")
                           : QStringLiteral("第三步：在确定拆分结果没有错误后，点击“确定”按钮完成捆绑。\n"
                                            "仓库金额与入库金额不相符时，差价将写入营业费用--捆绑差价中，可在营业情况表中查询。"),
                         RzPanel3));
    v->addLayout(buttons);
    // The draft is untouched by going back, so its lines can still be edited; next2() then stages
    // the preview afresh.
    connect(btnPrev3, &QPushButton::clicked, this, [this] { showStep(2); });
    connect(btnOk3, &QPushButton::clicked, this, &CfkbWizard::save);
    connect(btnExit3, &QPushButton::clicked, this, &CfkbWizard::closeRequested);
    return RzPanel3;
}

// ------------------------------------------------------------ steps

int CfkbWizard::step() const
{
    // The step is read from the frames themselves, so there is no second record to keep in line.
    // isVisibleTo() asks about visibility within this page and gives the right step even while
    // another tab is in front.
    return RzPanel3->isVisibleTo(this) ? 3 : RzPanel2->isVisibleTo(this) ? 2 : 1;
}

void CfkbWizard::showStep(int step)
{
    RzPanel1->setVisible(step == 1);
    RzPanel2->setVisible(step == 2);
    RzPanel3->setVisible(step == 3);
}

void CfkbWizard::fillWarehouses(QComboBox *combo)
{
    // A failed read is reported, and the method goes on with whatever the box then holds.
    QString error;
    if (!fillCombo(combo, Documents::Choices::warehouses(), &error))
        Msg::warn(this, error);
    // An empty box gets index -1. pickHead() and next1() test for an empty warehouse box and
    // refuse to go on.
    combo->setCurrentIndex(combo->count() > 0 ? 0 : -1);
}

void CfkbWizard::init()
{
    // Held until the end of init(), because setting the date and filling the warehouses fire the
    // same signals as the user's own changes.
    m_initialising = true;
    // The list is shared with the other wizard and may still be open with goods chosen for an
    // earlier document.
    m_goods->hide();
    showStep(1);
    RzPanel_Input->hide();
    date->setDate(Clock::today());
    // Must come before the number is shown. If it fails, the error is reported and the rest of the
    // page is still reset.
    const PostingOutcome taken = m_draft.activate(Clock::today());
    if (!taken.ok)
        Msg::warn(this, taken.error);
    gldjh->setText(m_draft.number());
    QString error;
    if (!fillCombo(comUser, Documents::Choices::handlers(Documents::HandlerRole::Stock), &error))
        Msg::warn(this, error);
    comUser->setCurrentIndex(comUser->count() > 0 ? 0 : -1);
    fillWarehouses(comCk);
    fillWarehouses(comCk2);
    tnote->clear();
    tsp->clear();
    // The goods, warehouse and quantity kept from the last document are not cleared here. next1()
    // sets them before step 2 can be reached.
    clearHead();
    m_initialising = false;
}

void CfkbWizard::showHeadFacts(bool shown)
{
    for (QWidget *w : m_headFacts)
        w->setVisible(shown && (w != cfzje || m_mode == Split));
}

void CfkbWizard::clearHead()
{
    for (QLabel *l : {gName, kcSl, dwName, ggName, kcCbj, cfzje})
        l->clear();
    // Empty boxes would say nothing, so the facts stay hidden with their captions until a goods is
    // chosen.
    showHeadFacts(false);
    m_headCost = m_headStock = Money();
    // Set after the labels are cleared: the change calls recomputeTotal(), which stops at the
    // empty cost label and so leaves the total blank.
    tsl->setText(QStringLiteral("1"));
}

void CfkbWizard::recomputeTotal()
{
    // Empty stock and cost labels mean that no goods has been chosen yet, so there is nothing to
    // multiply.
    if (m_mode != Split || kcCbj->text().isEmpty() || kcSl->text().isEmpty())
        return;
    // A quantity of 3 at a cost of 12.50 shows a total of 37.50. The cost comes from m_headCost,
    // so callers must set that field before they call.
    cfzje->setText(amountText(Money::fromString(tsl->text()) * m_headCost));
}

// The chosen goods' row in the chosen warehouse, read again for a new warehouse.
void CfkbWizard::refreshHead()
{
    const QString code = tsp->text().trimmed();
    Inventory::SplitQueries::HeldGoods held;
    // When the read fails, the facts already shown and the m_head values stay as they were.
    try {
        held = Inventory::SplitQueries::heldGoods(comboKey(comCk), code);
    } catch (const DbError &e) {
        Msg::warn(this, e.message());
        return;
    }
    // Stock and cost are kept as Money next to the labels because next1() and next2() calculate
    // with them.
    if (held.found) {
        gName->setText(held.name);
        dwName->setText(held.unit);
        ggName->setText(held.size);
        m_headStock = held.stock;
        m_headCost = held.cost;
    } else if (m_mode == Split) {
        // A goods that the warehouse does not hold cannot be split out of it, so the choice is
        // dropped along with its facts.
        tsp->clear();
        clearHead();
        return;
    } else {
        // A bundle's product comes into the warehouse, so having no row there is no reason to drop
        // it. Stock and cost count as zero, and the name, unit and size stay as they were.
        m_headStock = m_headCost = Money();
    }
    kcSl->setText(m_headStock.toString());
    kcCbj->setText(amountText(m_headCost));
    showHeadFacts(true);
    // Needed because a new warehouse may bring a new cost while the quantity, whose signal
    // normally starts this, has not changed.
    recomputeTotal();
}

void CfkbWizard::changeDate()
{
    // The lines move with the number; a failure keeps both as they were.
    const PostingOutcome moved = m_draft.renumber(date->date());
    if (!moved.ok)
        Msg::warn(this, moved.error);
    // Read back from the draft on success and on failure, so the label shows the number that the
    // lines are kept under.
    gldjh->setText(m_draft.number());
}

void CfkbWizard::pickHead(const QString &filter)
{
    if (comCk->count() == 0) {
        Msg::info(this, QStringLiteral("请添加仓库信息！"));
        return;
    }
    // Tells takeGoods() which step the confirmed row belongs to, as both steps use the same list.
    m_pickFor = 1;
    // A split can take only what the chosen warehouse holds. A bundle's product may be any enabled
    // goods, so no code is excluded there.
    if (m_mode == Split)
        m_goods->openGoods(comboKey(comCk));
    else
        m_goods->openGoods2(QString());
    m_goods->popup(filter);
}

void CfkbWizard::pickLine(const QString &filter)
{
    m_pickFor = 2;
    // The header goods is left out of the list, so it cannot be picked as a product or component
    // of itself.
    m_goods->openGoods2(m_headSn);
    m_goods->popup(filter);
}

void CfkbWizard::takeGoods()
{
    const QString code = m_goods->value(QStringLiteral("g_sn")).toString();
    if (m_pickFor == 1) {
        // Set before refreshHead() runs below, since that method reads the code from this box.
        tsp->setText(code);
        gName->setText(m_goods->value(QStringLiteral("g_name")).toString());
        dwName->setText(m_goods->value(QStringLiteral("dw_name")).toString());
        ggName->setText(m_goods->value(QStringLiteral("gg_name")).toString());
        // For a split the list was filled for the chosen warehouse, so its stock and cost can be
        // used directly. For a bundle the list carries the total stock, and the figures of the
        // warehouse are read separately.
        if (m_mode == Split) {
            m_headStock = Money::fromVariant(m_goods->value(QStringLiteral("kc")));
            m_headCost = Money::fromVariant(m_goods->value(QStringLiteral("kc_cbj")));
            kcSl->setText(m_headStock.toString());
            kcCbj->setText(amountText(m_headCost));
            showHeadFacts(true);
            recomputeTotal();
        } else {
            // Comes first because it also sets m_headStock, to zero if the warehouse has no row;
            // the lines after it then put in the stock to show.
            refreshHead();
            // Without a row there the goods' total stock is shown.
            m_headStock = Money::fromString(stockInWarehouse(comboKey(comCk), code));
            kcSl->setText(m_headStock.toString());
        }
        return;
    }
    tsp1->setText(code);
    gSn2->setText(code);
    gName2->setText(m_goods->value(QStringLiteral("g_name")).toString());
    tlsl->setText(QStringLiteral("1"));
    // The goods' g_jj value is proposed as the line's cost, and the user can change it before
    // saving.
    tlcb->setText(Money::fromVariant(m_goods->value(QStringLiteral("g_jj"))).toString());
    // Refilling also puts the box back on the first warehouse, so a new line does not keep the
    // choice of the line before.
    fillWarehouses(comCk2);
    RzPanel_Input->show();
    tlsl->setFocus();
}

void CfkbWizard::preselect(const QString &warehouseSn, const QString &goodsSn)
{
    // Handed over by code; an opener still passing the name is understood too.
    int at = comCk->findData(warehouseSn);
    // The key is tried first, then the visible text. If neither is found, the warehouse selected
    // by init() stays.
    if (at < 0)
        at = comCk->findText(warehouseSn);
    // After init() the goods box is empty, so this change of index does not start refreshHead().
    if (at >= 0)
        comCk->setCurrentIndex(at);
    // Fills the list for the warehouse just selected, so the goods is searched for among the rows
    // the user would see.
    pickHead(QString());
    // The list is not visible if pickHead() refused for want of a warehouse. If the goods is not
    // found, the list stays open for a choice by hand; otherwise confirm() takes the same path as
    // a click.
    if (m_goods->isVisible() && m_goods->locate(goodsSn))
        m_goods->confirm();
}

void CfkbWizard::next1()
{
    const bool s = m_mode == Split;
    if (comCk->count() == 0) {
        Msg::info(this, QStringLiteral("请添加仓库信息！"));
        return;
    }
    const QString code = tsp->text().trimmed();
    const QString warehouse = comboKey(comCk);
    // The code may have been typed without picking a row, so it is checked against the warehouse
    // before anything is copied on.
    if (!Inventory::heldEnabledGoods(warehouse, code)) {
        Msg::info(this, s ? QStringLiteral("被拆分商品不存在，请选择拆分商品！") : QStringLiteral("捆绑商品不存在，请选择拆分商品！"));
        return;
    }
    const Money qty = Money::fromString(tsl->text());
    // Catches the zero that the validator accepts.
    if (!(qty > Money())) {
        Msg::info(this, s ? QStringLiteral("拆分数量必须大于0！") : QStringLiteral("捆绑数量必须大于0！"));
        return;
    }
    // The typed code may differ from the row last chosen: its own row is read.
    refreshHead();
    // Only a split takes the header goods out of stock. For a bundle it is the components that
    // leave, and saveLine() checks those line by line.
    if (s) {
        if (const QString refused = Inventory::splitStockError(warehouse, code, qty); !refused.isEmpty()) {
            Msg::info(this, refused);
            return;
        }
    }
    // From here on the document uses these copies. The list of step 2 leaves out m_headSn, and
    // save() posts the same goods, warehouse and quantity that were checked here.
    m_headSn = code;
    m_headWarehouse = warehouse;
    m_headQty = qty;
    cSn->setText(code);
    cName->setText(gName->text());
    cCk->setText(comCk->currentText());
    cSl->setText(qty.toString());
    // A split shows the total, so 3 pieces at 12.50 give 37.50; a bundle shows the unit cost of
    // 12.50 instead.
    cJe->setText(s ? amountText(qty * m_headCost) : m_headCost.toString());
    // Lines left from an earlier pass through step 2 may have been entered for another goods or
    // warehouse, so the draft starts empty. If they cannot be removed, the wizard stays on step 1.
    if (const Documents::PostingOutcome discarded = m_draft.discard(); !discarded) {
        Msg::warn(this, discarded.error);
        return;
    }
    tsp1->clear();
    RzPanel_Input->hide();
    showStep(2);
    // Shows the draft as it now stands, which also switches off the button to the next step until
    // a line is added.
    reloadLines();
}

void CfkbWizard::reloadLines()
{
    // The flag is true for a bundle. The rows are read by the draft's number, so a renumbered
    // draft still finds its lines.
    StockUi::refill(this, m_lines,
                    [this] { Inventory::SplitQueries::openLines(*m_lines, m_mode != Split, m_draft.number()); });
    const bool any = linesGrid->rowCount() > 0;
    // A document needs at least one line before it can be previewed; next2() checks the same again
    // on the draft itself.
    btnNext2->setEnabled(any);
}

void CfkbWizard::modifyLine()
{
    if (linesGrid->rowCount() == 0)
        return;
    const QString q = m_mode == Split ? QStringLiteral("cf") : QStringLiteral("kb");
    // Makes saveLine() update the row instead of adding one. The ways of starting a new line set
    // it back to false.
    m_modify = true;
    gSn2->setText(linesGrid->value(QStringLiteral("g_sn")).toString());
    gName2->setText(linesGrid->value(QStringLiteral("g_name")).toString());
    tlsl->setText(Money::fromVariant(linesGrid->value(q + QStringLiteral("_sl"))).toString());
    tlcb->setText(Money::fromVariant(linesGrid->value(q + QStringLiteral("_dj"))).toString());
    fillWarehouses(comCk2);
    // Must follow the refill, which selects the first warehouse. The line's own warehouse is found
    // by its code; if it is no longer listed, findData() gives -1 and the box shows no choice.
    comCk2->setCurrentIndex(comCk2->findData(linesGrid->value(QStringLiteral("ck_sn")).toString()));
    RzPanel_Input->show();
}

void CfkbWizard::deleteLine()
{
    // The empty grid is tested first, so the question is not asked when there is nothing to
    // delete.
    if (linesGrid->rowCount() == 0 || !Msg::ask(this, QStringLiteral("您确定要删除该商品信息吗！")))
        return;
    // The draft row is named by its id, because the same goods may stand on several lines.
    if (const Documents::PostingOutcome deleted = m_draft.deleteLine(linesGrid->value(QStringLiteral("id")).toLongLong());
        !deleted)
        Msg::warn(this, deleted.error);
    // Reloaded after a failure as well, so the grid shows what the draft really holds.
    reloadLines();
}

void CfkbWizard::saveLine()
{
    const bool modify = m_modify && linesGrid->rowCount() > 0;
    // An id of 0 stands for a line that is not in the draft yet.
    const qint64 id = modify ? linesGrid->value(QStringLiteral("id")).toLongLong() : 0;
    Inventory::StockLine line;
    line.goodsSn = gSn2->text();
    line.warehouseSn = comboKey(comCk2);
    line.quantity = Money::fromString(tlsl->text());
    line.price = Money::fromString(tlcb->text());
    line.operatorName = session().operatorName;
    // Without a goods or a warehouse there is no line to write; the input stays open and no
    // message appears.
    if (line.goodsSn.isEmpty() || line.warehouseSn.isEmpty())
        return;
    const QString verb = m_mode == Split ? QStringLiteral("拆分") : QStringLiteral("捆绑");
    // The validator allows 0, so the quantity is tested here before the stock check and the write.
    if (!(line.quantity > Money())) {
        Msg::info(this, verb + QStringLiteral("数量必须大于0！"));
        return;
    }
    if (m_mode == Bundle) {
        // The lines of one goods and warehouse together must lie in stock.
        QList<Inventory::StockLine> all;
        // The saved version of a line being changed is left out so that it does not count twice.
        // With 10 in stock, raising a line from 6 to 8 is judged as 8 and not as 14, while a new
        // line of 5 beside the 6 makes 11 and is refused.
        for (const Inventory::StockLine &l : m_draft.lines())
            if (l.draftId != id)
                all << l;
        all << line;
        if (const QString refused = Inventory::bundleStockError(all); !refused.isEmpty()) {
            Msg::info(this, refused);
            return;
        }
    }
    // A changed line keeps its goods; only price, quantity and warehouse are passed on. Price
    // comes before quantity, and as both are Money, the compiler would not notice them swapped.
    const Documents::PostingOutcome written = modify ? m_draft.changePlacedLine(id, line.price, line.quantity, line.warehouseSn)
                                                     : m_draft.addLine(line);
    // On failure the input stays open with the values entered, ready for another try.
    if (!written) {
        Msg::warn(this, written.error);
        return;
    }
    reloadLines();
    // Reloading loses the current row. A changed line is found again by its id; a new one has no
    // id known here, so the last row is taken for it.
    if (modify)
        linesGrid->locate(QStringLiteral("id"), id);
    else
        linesGrid->setCurrentRow(linesGrid->rowCount() - 1);
    RzPanel_Input->hide();
}

void CfkbWizard::next2()
{
    // Taken from the draft rather than the grid, so the preview is built from the same rows that
    // save() will post.
    const Documents::DocumentLines lines = m_draft.lines();
    if (lines.isEmpty())
        return;
    Inventory::PreviewHead head;
    head.goodsSn = m_headSn;
    head.quantity = m_headQty;
    // For a quantity of 3 at a cost of 12.50 the header moves 37.50; the amounts of the lines are
    // set against this in the preview.
    head.amount = m_headQty * m_headCost;
    head.stock = m_headStock;
    // Gives the direction of the header goods: out of stock for a split, into stock for a bundle.
    // The lines move the opposite way.
    head.out = m_mode == Split;
    // Staging comes before the step changes, because openPreview() reads back what is written
    // here. If it fails, the user stays on step 2 with the lines intact.
    if (const Documents::PostingOutcome staged = Inventory::stagePreview(head, lines); !staged) {
        Msg::warn(this, staged.error);
        return;
    }
    showStep(3);
    StockUi::refill(this, m_preview, [this] { Inventory::SplitQueries::openPreview(*m_preview); });
}

bool CfkbWizard::save()
{
    // F5 reaches this method from the window on any step, so an unfinished document is turned away
    // here without a message.
    if (step() != 3)
        return false;
    // The handler is chosen on step 1 but not checked there, so posting is the point where a
    // missing one is reported.
    if (comboKey(comUser).isEmpty()) {
        Msg::info(this, QStringLiteral("请选择经办人！"));
        return false;
    }
    if (comboKey(comCk).isEmpty()) {
        Msg::info(this, QStringLiteral("请选择仓库！"));
        return false;
    }
    PostingOutcome done;
    if (m_mode == Split) {
        Inventory::Split s;
        s.number = m_draft.number();
        // Goods, warehouse and quantity come from the copies made by next1(), while date, handler
        // and note are read from the step 1 widgets as they stand now.
        s.warehouseSn = m_headWarehouse;
        s.goodsSn = m_headSn;
        s.quantity = m_headQty;
        s.handlerSn = comboKey(comUser);
        s.date = date->date();
        s.note = tnote->text();
        s.products = m_draft.lines();
        s.operatorName = session().operatorName;
        done = Inventory::postSplit(s, programPostingContext());
    } else {
        Inventory::Bundle b;
        b.number = m_draft.number();
        b.warehouseSn = m_headWarehouse;
        b.goodsSn = m_headSn;
        b.quantity = m_headQty;
        b.handlerSn = comboKey(comUser);
        b.date = date->date();
        b.note = tnote->text();
        // The components are read from the draft again at this point, not from the preview rows.
        b.components = m_draft.lines();
        b.operatorName = session().operatorName;
        done = Inventory::postBundle(b, programPostingContext());
    }
    // A refusal leaves the wizard on step 3 with the draft not touched here, so the user can go
    // back, correct it and confirm again.
    if (!done.ok) {
        Msg::info(this, done.error);
        return false;
    }
    TF_Tips::notify(QStringLiteral("信息已成功保存！"));
    // Starts the next document at once with a new number. The posted one must not stay on step 3,
    // where another F5 would post it again.
    init();
    return true;
}
