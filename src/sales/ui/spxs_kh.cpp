/*
 * Shows one member's contact data, account figures and quotes. open() stores the member number and
 * whether a sale asked for it; FormActivate() then fills the labels and loads the quotes, and
 * FormClose() empties the quote list. A double click on a quote reaches takeQuote(), which acts
 * only when the window was opened from a sale: it opens the sale line dialog with the quoted price
 * in place of the one a new line would have.
 */
#include "sales/ui/spxs_kh.h"
#include "sales/salelookups.h"

#include "core/querymodel.h"
#include "documents/ui/goodsgrids.h"
#include "masterdata/ui/partnerui.h"
#include "platform/figures.h"
#include "ui/fieldgrid.h"
#include "ui/windowentry.h"
#include "ui/grid.h"
#include "ui/messages.h"
#include "sales/memberdetail.h"
#include "sales/ui/spxs_sele.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Passed to addValueRows() as the maker of the value labels. Their text can be marked with the
// mouse, so that a phone number or an address can be copied.
QLabel *value(QWidget *parent, const char *name)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

// The conversion to double serves the display only; the sums themselves stay Money.
QString yuan(const Money &m) { return DisplayFormat::moneyText(m.toDouble()); }

}

TF_Spxs_Kh::TF_Spxs_Kh(QWidget *parent)
    : QilanForm(parent)
{
    setObjectName(QStringLiteral("TF_Spxs_Kh"));
    setWindowTitle(QStringLiteral("往来单位管理"));

    auto *basic = new QGroupBox(QStringLiteral("基本信息"), this);
    auto *left = new QFormLayout;
    // The labels are handed over by address because addValueRows() sets the member pointers;
    // FormActivate() relies on them having been filled here.
    addValueRows(left, basic, value,
                 {{&lname, "lname", "单位名称："},
                  {&lxr, "lxr", "联  系  人："},
                  {&tele, "tele", "联系电话："},
                  {&address, "address", "联系地址："},
                  {&note, "note", "备        注："}});
    auto *right = new QFormLayout;
    addValueRows(right, basic, value,
                 {{&yfje, "yfje", "应  付  款："}, {&sfje, "sfje", "实  付  款："}, {&wfje, "wfje", "欠款："}});
    auto *basicLayout = new QHBoxLayout(basic);
    basicLayout->addLayout(left, 2);
    basicLayout->addLayout(right, 1);

    auto *quotes = new QGroupBox(QStringLiteral("报价信息"), this);
    const QString &money = DisplayFormat::MoneyPattern;
    cxGridView = new QilanGrid(quotes);
    cxGridView->setObjectName(QStringLiteral("cxGridView"));
    cxGridView->setColumns({{QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90},
                            {QStringLiteral("g_name"), QStringLiteral("商品名称"), 150},
                            {QStringLiteral("kb_bjrq"), QStringLiteral("报价日期"), 90},
                            {QStringLiteral("kb_bj"), QStringLiteral("报价"), 80, money},
                            {QStringLiteral("g_jj"), QStringLiteral("预设进价"), 80, money},
                            {QStringLiteral("g_sj"), QStringLiteral("预设售价"), 80, money},
                            {QStringLiteral("dw_name"), QStringLiteral("单位"), 50},
                            {QStringLiteral("gg_name"), QStringLiteral("规格型号"), 80},
                            {QStringLiteral("color_name"), QStringLiteral("颜色"), 50},
                            {QStringLiteral("kb_note"), QStringLiteral("备注"), 100}});
    cxGridView->setFooter({{QStringLiteral("g_sn"), GridFooter::Text, QStringLiteral("品种合计:")},
                           {QStringLiteral("g_name"), GridFooter::Count}});
    GoodsGrids::stretch(cxGridView, QStringLiteral("g_name"));
    m_quotes = GoodsGrids::ownModel(cxGridView);
    auto *quoteLayout = new QVBoxLayout(quotes);
    quoteLayout->addWidget(cxGridView);

    auto *btnCancel = PartnerUi::button(this, QStringLiteral("btnCancel"), QStringLiteral("退出(Esc)"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(basic);
    layout->addWidget(quotes, 1);
    layout->addLayout(PartnerUi::buttonRow({btnCancel}));
    resize(860, 520);

    connect(btnCancel, &QPushButton::clicked, this, &QDialog::close);
    connect(cxGridView, &QilanGrid::rowDoubleClicked, this, &TF_Spxs_Kh::takeQuote);
}

void TF_Spxs_Kh::open(QWidget *parent, const QString &memberSn, bool fromSale)
{
    Windows::Opening<TF_Spxs_Kh> w(parent);
    // Both values go in before run(), since FormActivate() already reads the member number.
    w->m_memberSn = memberSn;
    w->m_fromSale = fromSale;
    w.run();
}

void TF_Spxs_Kh::FormActivate()
{
    // d starts empty, so after a failed read the labels are overwritten with its initial values
    // rather than keeping earlier data. The quotes are loaded in that case too.
    Sales::MemberDetail d;
    try {
        d = Sales::memberDetail(m_memberSn);
    } catch (const DbError &e) {
        Msg::warn(this, e.message());
    }
    lname->setText(d.name);
    lxr->setText(d.contact);
    tele->setText(d.tele);
    address->setText(d.address);
    note->setText(d.note);
    yfje->setText(yuan(d.due));
    sfje->setText(yuan(d.paid));
    wfje->setText(yuan(d.owed()));
    loadQuotes();
}

void TF_Spxs_Kh::FormClose()
{
    m_quotes->setResult(QueryResult());
}

void TF_Spxs_Kh::loadQuotes()
{
    GoodsGrids::open(this, m_quotes, [this] { Sales::openMemberQuotes(*m_quotes, m_memberSn); });
}

void TF_Spxs_Kh::takeQuote()
{
    if (!m_fromSale || cxGridView->currentRow() < 0)
        return;
    const QString goodsSn = cxGridView->value(QStringLiteral("g_sn")).toString();
    LineRequest r;
    try {
        r = SaleLineDialog::newLine(goodsSn, Sales::goodsTotalStock(goodsSn));
        // This has to follow newLine(), which returns a whole request and would otherwise
        // overwrite the quoted price. A quote of 80 for goods preset at 100 opens the dialog at
        // 80, and the rate of 1 passed below keeps the member's class discount from being proposed
        // on top of it.
        r.price = Money::fromVariant(cxGridView->value(QStringLiteral("kb_bj")));
    } catch (const DbError &e) {
        Msg::warn(this, e.message());
        return;
    }
    // The quote is shown with the sale's questions; taking it writes nothing.
    TF_Spxs_Sele::open(this, r, Money::fromInt(1), {QString(), r.stock, true},
                       [](const Money &, const Money &, const Money &) { return QString(); });
    loadQuotes();
}
