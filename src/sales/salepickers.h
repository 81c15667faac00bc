#pragma once
#include "documents/goodslist.h"

#include <QString>

class QueryModel;

// The lists behind the sales goods pickers and line dialogs: what a customer
// bought of a goods, its quotes, the goods of the latest movements and the
// goods that were ever sold. Every value is bound; each throws DbError.
namespace Sales::Pickers {

// Every sale line of the goods with its sale date, newest first: ls_xsrq and
// the line's fields.
void openSaleHistory(QueryModel &into, const QString &goodsSn);
// The customer's quotes of the goods with the goods' preset prices and who
// quoted: g_jj, g_sj, kb_bjrq, kb_bj, kb_note, u_name.
void openCustomerQuotes(QueryModel &into, const QString &goodsSn, const QString &customerSn);
// The goods among the last hundred purchase (sold false) or sale movements
// that the warehouse holds, the discount goods left out, with their latest
// date, most bought or sold first: g_sn, name, jm, dwname, ggname,
// colorname, kdrq, g_kc, kc_sl, cgpl.
void openRecentGoods(QueryModel &into, bool sold, const QString &warehouseSn);
// Narrows a return picker's goods to those that were ever sold; to the
// customer only when customerOnly.
void narrowToSold(Documents::GoodsList::Query &query, bool customerOnly, const QString &customerSn);

}
