#include "sales/ui/xsth_add.h"
#include "sales/salepickers.h"
#include "sales/salelookups.h"

#include "core/fieldtext.h"
#include "core/settings.h"
#include "ui/messages.h"
#include "sales/ui/xsth_sele.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

GoodsPicker::Setup returnLineSetup()
{
    auto s = GoodsPicker::Setup::of(Documents::Kind::SaleReturn, QStringLiteral("TF_Xsth_Add"),
                                    QStringLiteral("增加商品(销售退货)"),
                                    QStringLiteral("把左侧选中的的商品添加到当前的退货单据上!\r快捷键 F8"));
    s.listOnly();
    // Goods come back into a warehouse that keeps them.
    s.warehouseOnly = true;
    // What the goods cost and what they sell for, side by side.
    s.salePrice = true;
    // The staged rows hold the return price and the rate their amount was
    // taken at, as the sale's picker shows them.
    s.stagedPriceCaption = QStringLiteral("退货单价");
    s.stagedRate = true;
    s.listFooter = s.classFooter = QStringLiteral("商品数：");
    return s;
}

}

TF_Xsth_Add::TF_Xsth_Add(QWidget *parent)
    : GoodsPickerEntry(returnLineSetup(), parent)
{
    btnAddSel->setObjectName(QStringLiteral("btnSele"));
    tkey->setPlaceholderText(QStringLiteral("可以输入商品编号、商品名称、名称简码进行查询"));
    // The search row and the goods tabs stand in one box, "查询商品列表".
    auto *main = qobject_cast<QBoxLayout *>(layout());
    QBoxLayout *search = nullptr;
    for (QBoxLayout *row : main->findChildren<QBoxLayout *>())
        if (row->indexOf(tkey) >= 0)
            search = row;
    const int at = main->indexOf(tabs);
    if (search && at > 0 && main->itemAt(at - 1)->layout() == search) {
        auto *box = new QGroupBox(QStringLiteral("查询商品列表"), this);
        box->setObjectName(QStringLiteral("gbGoods"));
        main->removeItem(search);
        main->removeWidget(tabs);
        search->setParent(nullptr);
        auto *inner = new QVBoxLayout(box);
        inner->addLayout(search);
        inner->addWidget(tabs, 1);
        main->insertWidget(at - 1, box, 3);
    }
}

void TF_Xsth_Add::narrowList(Documents::GoodsList::Query &query) const
{
    // Only what was sold; read when the list is, as the setting may change.
    Sales::Pickers::narrowToSold(query, currentSettings().params.returnOnlySold, request().supplierSn);
}

Documents::GoodsList::Order TF_Xsth_Add::goodsOrder(Tab tab) const
{
    return tab == ListTab ? Documents::GoodsList::Order::AsEntered : Documents::GoodsList::Order::SoldFirst;
}

void TF_Xsth_Add::pickGoods(const QString &goodsSn, const QilanGrid *)
{
    LineRequest line;
    try {
        line = TF_Xsth_Sele::returnLine(goodsSn, request().warehouseSn);
    } catch (const DbError &e) {
        Msg::warn(this, e.message());
        return;
    }
    TF_Xsth_Sele::open(this, line, m_rate,
                       [goodsSn, rows = staged()](const Money &price, const Money &quantity, const Money &rate) mutable {
                           return rows.stageRated(goodsSn, price, rate, quantity).error;
                       });
    reloadStaged();
}

void TF_Xsth_Add::editStaged(qint64 id, const QString &goodsSn, const Money &price, const Money &quantity)
{
    Money rate = Money::fromInt(1);
    LineRequest line;
    try {
        rate = Sales::stagedRate(id);
        line = TF_Xsth_Sele::returnLine(goodsSn, request().warehouseSn, &price, quantity);
    } catch (const DbError &e) {
        Msg::warn(this, e.message());
        return;
    }
    TF_Xsth_Sele::open(this, line, rate, [id, rows = staged()](const Money &p, const Money &q, const Money &r) mutable {
        return rows.changeRated(id, p, r, q).error;
    });
}
