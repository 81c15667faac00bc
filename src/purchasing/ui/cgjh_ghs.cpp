/*
 * Shows one supplier's contact data, balance and price quotes, for viewing only. The constructor
 * builds empty labels and a grid on an unopened model; open() stores the supplier's code,
 * activation fills the labels and opens the quotes, and closing the form closes the query.
 * Double-clicking a quote opens the purchase line dialog without a callback, so nothing is saved
 * from it.
 */
#include "purchasing/ui/cgjh_ghs.h"

#include "platform/figures.h"
#include "core/querymodel.h"
#include "documents/choices.h"
#include "core/lookup.h"
#include "ui/windowentry.h"
#include "ui/grid.h"
#include "ui/messages.h"
#include "purchasing/purchaselookups.h"
#include "purchasing/ui/cgjh_sele.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TF_Cgjh_Ghs::TF_Cgjh_Ghs(QWidget *parent)
    : QilanForm(parent)
{
    setObjectName(QStringLiteral("TF_Cgjh_Ghs"));
    setWindowTitle(QStringLiteral("往来单位管理"));
    auto *basic = new QGroupBox(QStringLiteral("基本信息"), this);
    // Contact data on the left, the account on the right: in one column the
    // box took most of the window and left the quotes three rows.
    auto *contact = new QFormLayout;
    auto *account = new QFormLayout;
    auto *columns = new QHBoxLayout(basic);
    columns->addLayout(contact, 3);
    columns->addSpacing(24);
    columns->addLayout(account, 2);
    // Each entry pairs the address of a label member with its caption, so the loop below can
    // create the label and assign the member in one step. FormActivate uses these members, so each
    // must be in the list.
    const QList<QPair<QLabel **, const char *>> labels = {
        {&lname, "单位名称："}, {&llxr, "联  系  人："}, {&ltele, "联系电话："}, {&laddress, "联系地址："},
        {&lnote, "备        注："}, {&lyfk, "应  付  款："}, {&lsfk, "实  付  款："}, {&lqk, "欠款："}};
    // Runs parallel to the list above and is read by the same index; an entry added to one needs
    // its partner at the same place in the other.
    const QStringList names = {"lname", "llxr", "ltele", "laddress", "lnote", "lyfk", "lsfk", "lqk"};
    // The split between the columns is by position: indexes 0 to 4, lname to lnote, go to the
    // contact side, and 5 to 7, the three amounts, to the account side. A new contact row
    // therefore also moves the limit of 5.
    for (int i = 0; i < labels.size(); ++i) {
        *labels.at(i).first = new QLabel(basic);
        (*labels.at(i).first)->setObjectName(names.at(i));
        (i < 5 ? contact : account)->addRow(QString::fromUtf8(labels.at(i).second), *labels.at(i).first);
    }

    auto *quotes = new QGroupBox(QStringLiteral("报价信息"), this);
    quoteGrid = new QilanGrid(quotes);
    quoteGrid->setObjectName(QStringLiteral("cxGridZjbj"));
    // openQuote reads g_sn and gb_bj back from the grid by these names.
    quoteGrid->setColumns({{"g_sn", QStringLiteral("商品编号"), 90},
                           {"g_name", QStringLiteral("商品名称"), 130},
                           {"gb_bjrq", QStringLiteral("报价日期"), 90},
                           {"gb_bj", QStringLiteral("报价"), 70, QStringLiteral("0.00")},
                           {"g_jj", QStringLiteral("预设进价"), 70, QStringLiteral("0.00")},
                           {"g_sj", QStringLiteral("预设售价"), 70, QStringLiteral("0.00")},
                           {"dw_name", QStringLiteral("单位"), 50},
                           {"gg_name", QStringLiteral("规格型号"), 80},
                           {"color_name", QStringLiteral("颜色"), 60},
                           {"gb_note", QStringLiteral("备注"), 100}});
    quoteGrid->setStretchColumn(QStringLiteral("gb_note"));
    quoteGrid->setFooter({{"g_sn", GridFooter::Text, QStringLiteral("合计：")}, {"g_name", GridFooter::Count}});
    m_quotes = new QueryModel(this);
    quoteGrid->setSourceModel(m_quotes);
    connect(quoteGrid, &QilanGrid::rowDoubleClicked, this, &TF_Cgjh_Ghs::openQuote);
    (new QVBoxLayout(quotes))->addWidget(quoteGrid);

    auto *btnCancel = new QPushButton(QStringLiteral("退出(Esc)"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::close);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(basic);
    layout->addWidget(quotes, 1);
    layout->addLayout(buttons);
    resize(900, 600);
}

void TF_Cgjh_Ghs::open(QWidget *parent, const QString &supplierSn)
{
    Windows::Opening<TF_Cgjh_Ghs> w(parent);
    // Has to be set before run(), since FormActivate looks up the card, balance and quotes by it.
    w->m_supplierSn = supplierSn;
    w.run();
}

void TF_Cgjh_Ghs::FormActivate()
{
    // Emptied before the read, so a failed query leaves blanks and not the texts of an earlier
    // activation.
    for (QLabel *l : {lname, llxr, ltele, laddress, lnote})
        l->clear();
    // Declared outside the try block because the amounts are written even after a failed read,
    // then from the default balance.
    PartyBalance balance;
    try {
        const QStringList card = Documents::Choices::partyCard(Documents::PartyKind::Supplier, m_supplierSn);
        int i = 0;
        // The card's texts are taken by position, in the order of this label list.
        // QStringList::value gives an empty text past the end, so a short card leaves the
        // remaining labels blank.
        for (QLabel *l : {lname, llxr, ltele, laddress, lnote})
            l->setText(card.value(i++));
        balance = supplierBalance(m_supplierSn);
    } catch (const DbError &e) {
        // The warning does not end the activation: the amounts are still written and the quotes
        // still opened, with their own error handling.
        Msg::warn(this, e.message());
    }
    lyfk->setText(DisplayFormat::moneyText(balance.due.toDouble()));
    lsfk->setText(DisplayFormat::moneyText(balance.paid.toDouble()));
    lqk->setText(DisplayFormat::moneyText(balance.opening.toDouble()));
    openQuotes();
}

void TF_Cgjh_Ghs::FormClose()
{
    m_quotes->close();
}

void TF_Cgjh_Ghs::openQuotes()
{
    try {
        PurchaseLookups::openQuotes(*m_quotes, m_supplierSn);
    } catch (const DbError &e) {
        Msg::warn(this, e.message());
    }
}

void TF_Cgjh_Ghs::openQuote()
{
    // Without a current row there is no goods code or quote to read.
    if (quoteGrid->currentRow() < 0)
        return;
    const QString goodsSn = quoteGrid->value(QStringLiteral("g_sn")).toString();
    // Shown to look at the quote: "确定(F5)" writes nothing.
    LineRequest line = PurchaseLines::receiptLine(goodsSn, m_supplierSn, PurchaseLines::stockOf(goodsSn, {}, true));
    // Replaces the price that receiptLine supplied with the quoted one, so the dialog shows the
    // quote in the selected row.
    line.price = Money::fromVariant(quoteGrid->value(QStringLiteral("gb_bj")));
    TF_Cgjh_Sele::open(this, line, nullptr);
}
