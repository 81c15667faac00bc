/*
 * Lists the named prices of one goods, from which the operator picks one for the opener's price
 * box or opens one for change. FormActivate has the named prices ensured before it opens the list;
 * pick() puts the price as text into m_chosen, and open() returns it after the dialog has ended.
 * modify() runs the second dialog on the current row and reloads the list when that one was saved.
 * The query behind the list is closed in FormClose.
 */
#include "masterdata/ui/spxxgl_price.h"

#include "core/querymodel.h"
#include "ui/inputfilter.h"
#include "masterdata/goodsprice.h"
#include "masterdata/ui/spxxgl_buttons.h"
#include "ui/windowentry.h"
#include "ui/grid.h"
#include "ui/messages.h"
#include "ui/reported.h"

#include <QSqlRecord>
#include <QDoubleValidator>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TF_Spxxgl_Price::TF_Spxxgl_Price(QWidget *parent)
    : QilanForm(parent), m_prices(new QueryModel(this))
{
    setObjectName(QStringLiteral("TF_Spxxgl_Price"));
    setWindowTitle(QStringLiteral("商品售价列表"));
    cxGridView = new QilanGrid(this);
    cxGridView->setObjectName(QStringLiteral("cxGridView"));
    // id and g_sn have neither caption nor width; they travel with the row, so that modify() can
    // read the id of the price it changes.
    cxGridView->setColumns({{QStringLiteral("gp_name"), QStringLiteral("售价名称"), 140},
                            {QStringLiteral("gp_price"), QStringLiteral("售价"), 100, QStringLiteral("0.00")},
                            {QStringLiteral("id"), {}, 0, {}, true},
                            {QStringLiteral("g_sn"), {}, 0, {}, true}});
    cxGridView->setSourceModel(m_prices);
    auto *ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setObjectName(QStringLiteral("btnOK"));
    auto *modi = new QPushButton(QStringLiteral("修改"), this);
    modi->setObjectName(QStringLiteral("btnModi"));
    auto *exit = new QPushButton(QStringLiteral("退出"), this);
    exit->setObjectName(QStringLiteral("btnExit"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(modi);
    buttons->addStretch();
    buttons->addWidget(exit);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(cxGridView);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &TF_Spxxgl_Price::pick);
    connect(modi, &QPushButton::clicked, this, &TF_Spxxgl_Price::modify);
    connect(exit, &QPushButton::clicked, this, &QDialog::close);
    connect(cxGridView, &QilanGrid::rowDoubleClicked, this, &TF_Spxxgl_Price::pick);
}

std::optional<QString> TF_Spxxgl_Price::open(QWidget *parent, const Request &request)
{
    Windows::Opening<TF_Spxxgl_Price> w(parent);
    w->formFlag = request.formFlag;
    w->goodsCode = request.goodsCode;
    w.run();
    // m_chosen gets a value only in pick(), so a dialog left without a pick gives nothing. The
    // window is tested first because this reads from it after run() has returned.
    return w.window() ? w->m_chosen : std::nullopt;
}

bool TF_Spxxgl_Price_Modi::open(QWidget *parent, qint64 id, const QString &name, const QString &price)
{
    Windows::Opening<TF_Spxxgl_Price_Modi> w(parent);
    w->setRow(id, name, price);
    return w.run();
}

void TF_Spxxgl_Price::FormActivate()
{
    const Documents::PostingOutcome made = GoodsPrice::ensureNamedPrices(goodsCode);
    // A failure is shown but does not stop the opening: the list is still loaded with the rows
    // there are.
    if (!made.ok)
        Msg::info(this, made.error);
    runReported(this, [&] { GoodsPrice::openList(*m_prices, goodsCode); });
}

void TF_Spxxgl_Price::FormClose()
{
    m_prices->close();
}

void TF_Spxxgl_Price::pick()
{
    // Without a current row, as in an empty list, nothing is chosen and the dialog stays open.
    if (cxGridView->currentRow() < 0)
        return;
    // The text is made by Money and not taken from the column's 0.00 display format.
    m_chosen = Money::fromVariant(cxGridView->value(QStringLiteral("gp_price"))).toString();
    accept();
}

void TF_Spxxgl_Price::modify()
{
    if (cxGridView->currentRow() < 0)
        return;
    // Kept before the edit and the reload, since reopening the query can lose the current row;
    // locate() finds the same price again by this id.
    const qint64 id = cxGridView->value(QStringLiteral("id")).toLongLong();
    if (TF_Spxxgl_Price_Modi::open(this, id, cxGridView->value(QStringLiteral("gp_name")).toString(),
                                   Money::fromVariant(cxGridView->value(QStringLiteral("gp_price"))).toString())) {
        runReported(this, [&] { m_prices->reopen(); });
        cxGridView->locate(QStringLiteral("id"), id);
    }
}

TF_Spxxgl_Price_Modi::TF_Spxxgl_Price_Modi(QWidget *parent)
    : QilanForm(parent)
{
    setObjectName(QStringLiteral("TF_Spxxgl_Price_Modi"));
    setWindowTitle(QStringLiteral("修改售价"));
    tname = new QLineEdit(this);
    tname->setObjectName(QStringLiteral("tname"));
    tname->setMaxLength(32);
    TypingFilter::install(tname);
    tprice = new QLineEdit(this);
    tprice->setObjectName(QStringLiteral("tprice"));
    tprice->setMaxLength(8);
    // The range is what the eight characters of the box can hold: -9999999 and 99999999 are both
    // eight long. The C locale makes the point the decimal sign whatever the system's settings,
    // and standard notation keeps out input such as 1e5.
    auto *v = new QDoubleValidator(-9999999, 99999999, 4, tprice);
    v->setNotation(QDoubleValidator::StandardNotation);
    v->setLocale(QLocale::c());
    tprice->setValidator(v);
    QPushButton *save = nullptr;
    // saveExitRow hands the save button back through the pointer, which the connection below
    // needs.
    QHBoxLayout *buttons = saveExitRow(this, &save);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("名称："), tname);
    form->addRow(QStringLiteral("价格："), tprice);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    connect(save, &QPushButton::clicked, this, &TF_Spxxgl_Price_Modi::confirm);
}

void TF_Spxxgl_Price_Modi::setRow(qint64 id, const QString &name, const QString &price)
{
    m_id = id;
    tname->setText(name);
    tprice->setText(price);
}

void TF_Spxxgl_Price_Modi::confirm()
{
    const Documents::PostingOutcome updated =
        GoodsPrice::update(m_id, tname->text(), Money::fromString(tprice->text().trimmed()));
    // After a refusal the dialog keeps the typed name and price, and open() returns true only for
    // a saved change.
    if (!updated.ok) {
        Msg::info(this, updated.error);
        return;
    }
    accept();
}
