#pragma once
#include <QString>

// The statements behind the sales goods pickers and line dialogs: what a
// customer bought of a goods, its quotes, the goods of the latest movements
// and the goods that were ever sold. Every value is bound.
namespace Sales::Pickers {

// Every sale line of the goods with its sale date, newest first (bound: the
// goods): ls_xsrq and the line's fields.
QString saleHistorySql();
// The customer's quotes of the goods with the goods' preset prices and who
// quoted (bound: the goods, the customer): g_jj, g_sj, kb_bjrq, kb_bj,
// kb_note, u_name.
QString customerQuotesSql();
// The goods among the last hundred purchase (sold false) or sale movements
// that the warehouse holds, with their latest date, most bought or sold
// first (bound: the movement kind "cj"/"xs", the discount goods, the
// warehouse): g_sn, name, jm, dwname, ggname, colorname, kdrq, g_kc, kc_sl, cgpl.
QString recentGoodsSql(bool sold);
// The condition a return picker adds to its goods (alias a): goods that were
// sold, to the customer only when customerOnly (then bound: the customer).
QString soldGoodsCondition(bool customerOnly);

}
