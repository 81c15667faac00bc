#pragma once
// Finding goods to put on a reference list: by a replenishment rule over a
// period's sales, by goods text or stock alarm, or by the goods' supplier.
// Every search gives g_sn, g_name, gc_name, dw_name, gg_name, color_name,
// xssl (sales quantity) and g_kc, in code order. Reading only.
#include "core/money.h"
#include "inventory/stockquery.h"

#include <QDate>

class QueryModel;
class QueryResult;

namespace Inventory::Replenishment {

struct Rule {
    QString classSn;  // a class code prefix; "" every class
    QDate from, to;   // the whole of both days
    Money soldOver;   // net sales above it ...
    Money stockUnder; // ... or total stock below it
};

// Enabled goods of the class whose net sales in the period (sold less
// returned by customers) are not 0 and either exceed soldOver or whose total
// stock is below stockUnder; xssl is that net quantity. A goods that did not
// sell is never suggested. Throws DbError.
QueryResult ruleSearch(const Rule &r);
// The same into the model. Throws DbError.
void openRule(QueryModel &into, const Rule &r);
// Goods whose code, name or initials hold the text, xssl the all-time sold
// quantity of the stock rows; with alarmOnly the text is ignored and only
// goods below their minimum stock come.
StockQuery::Statement goodsSearch(const QString &text, bool alarmOnly);
// Goods whose last supplier's code, name or initials hold the text.
StockQuery::Statement supplierSearch(const QString &text);

// A threshold box: whole numbers, empty meaning 0; "" or the message.
QString parseThreshold(const QString &text, Money *value);

// Runs a search into the model, its first screen at once. Throws DbError.
void open(QueryModel &into, const StockQuery::Statement &s);

}
