#include "ledger/namednumbers.h"

#include "core/codes.h"
#include "core/datamodule.h"
#include "core/schema.h"
#include "core/sqlnames.h"
#include "core/sqlparams.h"

#include <QHash>
#include <QMutex>
#include <QStringList>

#include <utility>

namespace Ledger {

namespace {

// A number column of a book's records, read by an index on the column.
struct NumberColumn {
    const char *table;
    const char *column;
};

const NumberColumn kNumberColumns[] = {
    // The voucher book: every row of a voucher number (a draw on the
    // advance is written under its document's number), the one document a
    // voucher was for, and each allocation row's voucher and document.
    {"jxc_ghsfk", "gf_sn"},
    {"jxc_ghsfk", "gl_djh"},
    {"jxc_khfk", "kf_sn"},
    {"jxc_khfk", "gl_djh"},
    {"jxc_fkmx", "fk_sn"},
    {"jxc_fkmx", "gl_djh"},
    // The cash book: the document a cash or bank movement came from.
    {"jxc_xjyh", "gl_djh"},
    // The member book: what settled a member's sales (the settling document
    // and the sale), a sales document's points, the open sales kept, the
    // member journal's payments and a count card's uses.
    {"jxc_hyjs", "js_djh"},
    {"jxc_hyjs", "gl_djh"},
    {"jxc_djjf", "gl_djh"},
    {"jxc_hyqkd", "gl_djh"},
    {"jxc_hyxf", "xf_id"},
    {"jxc_hycsjl", "gl_djh"},
    // A return that took a document back whole, and that document.
    {"jxc_zdth", "th_djh"},
    {"jxc_zdth", "gl_djh"},
};

// The note a voucher's money leaves on a document it paid names the
// voucher ("day:number收款m元"): the receipt vouchers' on the sales, the
// payment vouchers' on the purchase receipts. A number a note names and no
// record above does is a deleted voucher's, and its deletion wrote its mark
// after the number on each document its money stood on
// ("…删除付款单共计m元"). What is written to a note after keeps that order:
// a payment's part is changed or taken out where it stands, anything else
// comes at the end, and a note too long is cut from the left, so the mark
// stays as long as the number does. (A period's deletion writes no mark; it
// keeps the voucher's allocation rows, which the records above name.) So
// only the notes that carry the mark are read, through the registry's
// partial index of them (core/schema_documents.cpp).
struct NoteColumn {
    const char *prefix;
    const char *table;
    const char *column;
};

const NoteColumn kNoteColumns[] = {
    {"KF", "jxc_lsxsd", "ls_note"},
    {"GF", "jxc_jhd", "j_note"},
};

// 1 when a marked note of the column names the number: the condition is the
// partial index's own, so SQLite reads that index alone.
QString noteLookSql(const NoteColumn &n)
{
    const QString table = QLatin1String(n.table), column = QLatin1String(n.column);
    const Schema::Table *t = Schema::table(table);
    for (const Schema::Index &ix : t ? t->indexes : QList<Schema::Index>())
        if (ix.columns == QStringList{column} && !ix.where.isEmpty())
            return QStringLiteral("select 1 from %1 where %2 and instr(%3,?)>0 limit 1")
                .arg(SqlNames::identifier(table), ix.where, SqlNames::identifier(column));
    qFatal("the schema registry keeps no index of the marked notes of %s.%s", n.table, n.column);
}

// The statements over the number columns whose tables the open set holds,
// each run as one: a set of an earlier build whose bring-up has not made a
// table yet (the settlement rows) numbers its documents all the same.
struct ColumnStatements {
    QString largest; // the largest number of the series named; bound to the bounds once per column
    QString names;   // 1 when a column holds the number; bound to it once per column
    int columns = 0;
};

ColumnStatements statements()
{
    static QMutex guard;
    static QHash<QString, ColumnStatements> made;
    static const QString presentSql = [] {
        QStringList names;
        for (const NumberColumn &c : kNumberColumns)
            names << QLatin1Char('\'') + QLatin1String(c.table) + QLatin1Char('\'');
        names.removeDuplicates();
        return QStringLiteral("select group_concat(lower(name),',') from (select name from sqlite_master where "
                              "type='table' and name in (%1) order by 1)")
            .arg(names.join(QLatin1Char(',')));
    }();
    const QString present = dm().queryScalar(presentSql);
    const QMutexLocker locked(&guard);
    auto it = made.find(present);
    if (it != made.end())
        return *it;
    const QStringList tables = present.split(QLatin1Char(','));
    QStringList largest, names;
    ColumnStatements s;
    for (const NumberColumn &c : kNumberColumns) {
        if (!tables.contains(QLatin1String(c.table)))
            continue;
        const QString table = QLatin1String(c.table), column = QLatin1String(c.column);
        largest << QStringLiteral("select (%1) as n").arg(largestNumberSql(table, column));
        names << QStringLiteral("exists(%1)").arg(numberInSql(table, column));
        ++s.columns;
    }
    s.largest = QStringLiteral("select max(n) from (%1)").arg(largest.join(QStringLiteral(" union all ")));
    s.names = QStringLiteral("select %1").arg(names.join(QStringLiteral(" or ")));
    return *made.insert(present, s);
}

QString largestNamed(const QString &series)
{
    const ColumnStatements s = statements();
    if (s.columns == 0)
        return {};
    const Params bounds = seriesBounds(series);
    Params params;
    for (int i = 0; i < s.columns; ++i)
        params << bounds;
    return dm().queryScalar(s.largest, params);
}

bool named(const QString &number)
{
    const ColumnStatements s = statements();
    if (s.columns == 0)
        return false;
    return dm().queryScalar(s.names, Params(s.columns, number)) == QLatin1String("1");
}

bool namedInNotes(const QString &number)
{
    static const QStringList sql = [] {
        QStringList all;
        for (const NoteColumn &n : kNoteColumns)
            all << noteLookSql(n);
        return all;
    }();
    for (qsizetype i = 0; i < sql.size(); ++i)
        if (number.startsWith(QLatin1String(kNoteColumns[i].prefix), Qt::CaseInsensitive)
            && !dm().queryScalar(sql.at(i), {number}).isEmpty())
            return true;
    return false;
}

} // namespace

void addNamedNumberLooks()
{
    addNamedNumberLook({QStringLiteral("ledger records"), largestNamed, named});
    addNamedNumberLook({QStringLiteral("ledger notes"), {}, namedInNotes});
}

}
