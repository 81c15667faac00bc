#pragma once
#include "documents/documentline.h"
#include "documents/postingcontext.h"
#include "documents/postingoutcome.h"

#include <QDate>
#include <QList>
#include <QString>

// The names the stock postings of this subsystem (transfers, losses,
// overflows, split and bundle) share; their statements are the books'.
namespace Inventory {

using Documents::DiscountGoodsSn;
using PostingResult = Documents::PostingOutcome;
// One goods line as the stock postings take it; a split product or bundle
// component carries its own warehouse and its unit cost as the price.
using StockLine = Documents::DocumentLine;

// Follows the shortfall a transfer or a loss would leave while stock below
// zero is not allowed; the operator may go on.
inline const QString BelowZeroQuestion = QStringLiteral("，保存后库存将小于零，是否继续？");

// The party a movement list names for a sale or a customer return of header
// `a`: its kh_sn holds a member code, and an old customer code still finds
// its name. The joins bring in `h` (member) and `c` (customer); the name is
// "" when neither is found.
inline const QString SalePartyJoin =
    QStringLiteral(" left join jxc_hyxx h on h.hy_sn=a.kh_sn left join jxc_khxx c on c.kh_sn=a.kh_sn");
inline const QString SalePartyName = QStringLiteral("coalesce(h.hy_name,c.kh_name,'')");

}
