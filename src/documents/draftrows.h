#pragma once
#include "documents/documentkind.h"
#include "documents/documentline.h"
#include "ledger/statement.h"

#include <QSqlQuery>

// The statements on a kind's line table, written once for every kind from
// its row in the kind table. They run inside the caller's transaction and
// throw DbError. Table and column names come from the kind table, never from
// input.
namespace Documents::DraftRows {

DocumentLines read(const DocumentKind &kind, const QString &number, GoodsNames names = GoodsNames::With);
bool exists(const DocumentKind &kind, const QString &number);
// The line as it is: its amount is not worked out again.
void insert(const DocumentKind &kind, const QString &number, const DocumentLine &line, const QString &operatorName);
void change(const DocumentKind &kind, const QString &number, qint64 id, const Money &price, const Money &quantity,
            const Money &rate = Money::fromInt(1));
void remove(const DocumentKind &kind, const QString &number, qint64 id);
// Refuses with OutOfRangeMessage when the amounts of the lines under the
// number no longer add up to what the account set holds.
void requireTotalInRange(const DocumentKind &kind, const QString &number);
void removeAll(const DocumentKind &kind, const QString &number);
void move(const DocumentKind &kind, const QString &from, const QString &to);
// The goods columns "a.g_name,a.g_jm,a.dw_name,a.gg_name,a.color_name" of a
// line query joined with the goods as a, read from column `first` on.
QString goodsColumns();
QString goodsJoin(const QString &lineAlias);
void readGoodsData(const QSqlQuery &q, int first, DocumentLine &line);
// The insert statement of the kind's lines.
QString insertSql(const DocumentKind &kind);
Params insertParams(const DocumentKind &kind, const QString &number, const DocumentLine &line,
                    const QString &operatorName);

// Writes many lines with one prepared statement.
class Writer {
public:
    explicit Writer(const DocumentKind &kind);
    void insert(const QString &number, const DocumentLine &line, const QString &operatorName);

private:
    const DocumentKind &m_kind;
    Ledger::Statement m_insert;
};

}
