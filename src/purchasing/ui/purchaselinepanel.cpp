/*
 * Builds the block of a purchase line dialog that shows the goods' data above the price and
 * quantity boxes. The constructor creates the value labels in a fixed order, and showGoods() fills
 * them by position from one row of jxc_goods. The two boxes hold the only copy of price and
 * quantity: the getters parse their text on each call and the setters write text back.
 */
#include "purchasing/ui/purchaselinepanel.h"

#include "core/datamodule.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QSqlQuery>

PurchaseLinePanel::PurchaseLinePanel(QWidget *parent)
    : QWidget(parent)
{
    auto *grid = new QGridLayout(this);
    const QStringList captions = {QStringLiteral("商品编号："), QStringLiteral("商品名称："), QStringLiteral("规格型号："),
                                  QStringLiteral("单        位："), QStringLiteral("颜        色："),
                                  QStringLiteral("备        注："), QStringLiteral("生产厂商：")};
    // Same order as the captions above and as the select list in showGoods(). A field added or
    // moved in one of the three must be changed in all.
    const QStringList names = {"g_sn", "g_name", "gg_name", "dw_name", "color_name", "g_bz", "g_sccs"};
    for (int i = 0; i < captions.size(); ++i) {
        grid->addWidget(new QLabel(captions.at(i), this), i, 0);
        auto *value = new QLabel(this);
        value->setObjectName(names.at(i));
        grid->addWidget(value, i, 1);
        m_values << value;
    }
    grid->addWidget(new QLabel(QStringLiteral("当前库存："), this), captions.size(), 0);
    m_stock = new QLabel(this);
    m_stock->setObjectName(QStringLiteral("lkc"));
    grid->addWidget(m_stock, captions.size(), 1);

    auto *input = new QFormLayout;
    m_priceCaption = new QLabel(QStringLiteral("参考进价："), this);
    tgpjjj = new QLineEdit(this);
    tgpjjj->setObjectName(QStringLiteral("tgpjjj"));
    tgpjjj->setMaxLength(8);
    // An optional minus and up to four decimals; with the limit of 8 characters "-12.3456" just
    // fits.
    tgpjjj->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^-?\\d*\\.?\\d{0,4}$")), tgpjjj));
    tsl = new QLineEdit(this);
    tsl->setObjectName(QStringLiteral("tsl"));
    tsl->setMaxLength(7);
    // No "-" in a quantity box.
    tsl->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^\\d*\\.?\\d{0,4}$")), tsl));
    input->addRow(m_priceCaption, tgpjjj);
    input->addRow(QStringLiteral("数量："), tsl);
    // Row 8, below the seven goods rows (0 to 6) and the stock in row 7, across both columns.
    grid->addLayout(input, captions.size() + 1, 0, 1, 2);
}

bool PurchaseLinePanel::showGoods(const QString &goodsSn)
{
    // Cleared before the query, so a missing row or a database error leaves blanks and not the
    // previous goods' data.
    for (QLabel *l : m_values)
        l->clear();
    try {
        QSqlQuery q = dm().openSelect(
            QStringLiteral("select g_sn,g_name,gg_name,dw_name,color_name,g_bz,g_sccs from jxc_goods where g_sn=?"), {goodsSn});
        if (!q.next())
            return false;
        // Column i of the select belongs to label i; a null column becomes an empty text.
        for (int i = 0; i < m_values.size(); ++i)
            m_values.at(i)->setText(q.value(i).toString());
        return true;
    } catch (const DbError &) {
        return false;
    }
}

void PurchaseLinePanel::setStock(const QString &text) { m_stock->setText(text); }
void PurchaseLinePanel::setPriceCaption(const QString &caption) { m_priceCaption->setText(caption); }
Money PurchaseLinePanel::price() const { return Money::fromString(tgpjjj->text()); }
Money PurchaseLinePanel::quantity() const { return Money::fromString(tsl->text()); }
void PurchaseLinePanel::setPrice(const Money &price) { tgpjjj->setText(price.toString()); }
void PurchaseLinePanel::setQuantity(const Money &quantity) { tsl->setText(quantity.toString()); }

void PurchaseLinePanel::focusQuantity()
{
    // Selecting the old quantity lets the first key typed replace it.
    tsl->setFocus();
    tsl->selectAll();
}
