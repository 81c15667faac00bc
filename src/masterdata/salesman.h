#pragma once
#include "core/sqlparams.h"
#include "core/money.h"
#include "documents/postingoutcome.h"

#include <QDate>
#include <QMap>
#include <QString>

class QueryModel;

// What the salesman view reads about one employee (the documents on which
// he is the handler, their lines, his four totals, the print values of a
// document) and what it writes (his note and his log).
namespace Salesman {

// One row per purchase receipt, purchase return, supplier voucher, sale,
// sales return and customer voucher of the employee, by kind (dsort 1..6):
// djh, yfje, sfje, zflx, u_name, ck_name, u_sn, dsort. A voucher spread in
// full over documents has no money (null): their own paid amounts hold it.
QString documentsSql(const QString &employeeSn, Params *params);
// The goods lines of a document (g_sn, sl, dj, zje, g_name, dw_name); ""
// for vouchers and unknown kinds, which have none.
QString linesSql(const QString &number, Params *params);
// Open the documents, and the lines of one (false and nothing open for a
// voucher or an unknown kind).
void openDocuments(QueryModel &into, const QString &employeeSn);
bool openLines(QueryModel &into, const QString &number);

// A period of days, both ends included; an unset period is all time.
struct Period {
    QDate from;
    QDate to;
    bool isSet() const { return from.isValid() && to.isValid(); }
};

struct Totals {
    Money purchased; // 采购金额
    Money paid;      // 我方已付
    Money sold;      // 销售金额
    Money received;  // 客户已付
};
// The sums over the whole document tables (no partner or warehouse needed).
// Throws DbError.
Totals totals(const QString &employeeSn, const Period &period = {});
// A total as the view shows it: at most two decimals, no grouping, "0" for zero.
QString totalText(const Money &amount);

// Note and log. Each is one transaction and answers the outcome: done, or
// the refusal or failure with nothing written.
Documents::PostingOutcome saveNote(const QString &employeeSn, const QString &note);
Documents::PostingOutcome addLog(const QString &employeeSn, const QDate &date, const QString &text);
Documents::PostingOutcome modifyLog(qint64 id, const QDate &date, const QString &text);
Documents::PostingOutcome deleteLog(qint64 id);
QString logSql(const QString &employeeSn, Params *params);
void openLog(QueryModel &into, const QString &employeeSn);

}
