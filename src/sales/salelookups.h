#pragma once
#include "core/dberror.h"
#include "core/lookup.h"
#include "core/money.h"

#include <QDate>
#include <QString>

#include <optional>

class QueryModel;

// Single figures the sales windows and their line dialogs show or check a
// line against. Values are bound; each throws DbError.
namespace Sales {

// The drop-down list of the document remarks (dj_name); the employees,
// warehouses and operators come from Documents::Choices.
ComboSource remarkList();

// The members a sale or a return may be made out to: enabled and not
// expired on the day, of a wholesale class only when asked, by code: hy_sn,
// hy_bh, hy_name, hy_tele, hy_jf, hy_jm, hl_name, hl_zk, hh_name, hy_mobile,
// hy_address, hy_zje, hy_zhje.
void openMemberChoice(QueryModel &into, bool wholesaleOnly, const QDate &day);

// A goods as a line dialog heads it (its first row).
struct GoodsCard {
    QString goodsSn, name, spec, unit, maker, colour;
    Money stock;
    QString remark;
};
std::optional<GoodsCard> goodsCard(const QString &goodsSn);

// The goods' stock over every warehouse (g_kc); 0 for an unknown goods.
Money goodsTotalStock(const QString &goodsSn);
// The goods' reference purchase price g_jj.
Money referencePurchasePrice(const QString &goodsSn);
// The warehouse's average cost of the goods (kc_cbj); none without a stock row.
std::optional<Money> warehouseCost(const QString &warehouseSn, const QString &goodsSn);
// The purchase price a transfer sale proposes, as purchasePriceMode names it:
// "1" the latest purchase price g_scjj, "2" the reference price g_jj, else
// the average g_pjjj.
Money proposedTransferPrice(const QString &goodsSn, const QString &purchasePriceMode);

// A scratch row of a sales picker as its line dialog opens it.
struct StagedRow {
    bool found = false;
    Money price;
    Money quantity;
    Money rate = Money::fromInt(1); // 1 when the row keeps none
};
// The operator's row (another operator's is not found).
StagedRow stagedRow(qint64 id, const QString &operatorName);
// The row's discount rate; 1 when it keeps none or is gone.
Money stagedRate(qint64 id);

}
