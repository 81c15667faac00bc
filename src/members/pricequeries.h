#pragma once
#include "core/sqlparams.h"

#include <QDate>

// The two period queries of the member windows: gifts given (jxc_hyzp) and
// the goods price-change log (jxc_sptjb). The key matches a goods code, name
// or mnemonic anywhere; both ends of the period count whole days.
struct PeriodQuery {
    QString sql;
    Params params;
};

class QueryModel;

namespace Members::GiftQuery {
PeriodQuery query(const QString &key, const QDate &from, const QDate &to);
// Its rows. Throws DbError.
void open(QueryModel &into, const QString &key, const QDate &from, const QDate &to);
}

namespace Members::PriceLog {
PeriodQuery query(const QString &key, const QDate &from, const QDate &to);
// Its rows. Throws DbError.
void open(QueryModel &into, const QString &key, const QDate &from, const QDate &to);
}
