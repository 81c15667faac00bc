/*
 * Keeps the warehouse rows in jxc_ckxx and builds the statements that list them. add, modify and
 * remove each run their database work in one transaction; add and modify first take the default
 * and POS flags off the other rows, then write the columns in the order values() gives them. For
 * the lists, keywordSql and searchSql return the SQL text and fill a parameter list to match its
 * placeholders, and openList and openSearch hand both to the QueryModel. A refusal comes back as a
 * PostingOutcome with the text for the operator.
 */
#include "masterdata/ckglregister.h"
#include "documents/smallsave.h"
#include "core/datamodule.h"

#include "core/codes.h"
#include "core/querymodel.h"
#include "ledger/stockbook.h"
#include "core/textutil.h"
#include "platform/clock.h"

#include <QSqlQuery>
#include <QStringList>

namespace {

// Must run before the row itself is written: run afterwards, it would wipe the flag just set. A
// flag that is off in the input clears nothing, so the warehouse that holds it keeps it.
void clearFlags(const WarehouseInput &in)
{
    if (in.isDefault)
        dm().execSql(QStringLiteral("update jxc_ckxx set ck_default=0"));
    if (in.isPos)
        dm().execSql(QStringLiteral("update jxc_ckxx set ck_pos=0"));
}

// The order is that of ck_name to ck_pos in both the insert and the update: add puts the code in
// front, modify puts it behind for the where clause. A new column has to take the same place here
// and in both statements.
Params values(const WarehouseInput &in)
{
    return {in.name.trimmed(), in.keeper.trimmed(), in.telephone.trimmed(), in.address.trimmed(), in.note.trimmed(),
            pinyinInitials(in.name.trimmed()), in.isDefault ? 1 : 0, in.isPos ? 1 : 0};
}

// Starts with a space because it is appended directly to a table name or a condition.
const QString kListTail = QStringLiteral(" order by id desc");

QString like(const QString &text) { return QLatin1Char('%') + text + QLatin1Char('%'); }

}

namespace WarehouseRegister {

Documents::PostingOutcome add(const WarehouseInput &in)
{
    if (in.name.trimmed().isEmpty())
        return Documents::PostingOutcome::refused(QStringLiteral("仓库名称必须填写！"));
    return Documents::saveInOneTransaction([&] {
        clearFlags(in);
        // Taken inside the transaction, and used for the warehouse row, its stock month and the
        // outcome alike.
        const QString code = nextSerial(QStringLiteral("jxc_ckxx"), QStringLiteral("ck_sn"));
        dm().execSql(QStringLiteral("insert into jxc_ckxx (ck_sn,ck_name,ck_fzr,ck_tele,ck_address,ck_note,ck_jm,ck_default,ck_pos)"
                                    " values (?,?,?,?,?,?,?,?,?)"),
                     Params{code} + values(in));
        // A month without rows gets them for every warehouse; a month that has
        // them gets this warehouse's row, unless a former warehouse under the
        // same code left one behind (two rows would double the month's figures).
        Ledger::StockBook().moveMonth(Clock::today().toString(QStringLiteral("yyyy-MM")), code, {});
        return Documents::PostingOutcome::done(code);
    });
}

Documents::PostingOutcome modify(const QString &code, const WarehouseInput &in)
{
    if (in.name.trimmed().isEmpty())
        return Documents::PostingOutcome::refused(QStringLiteral("仓库名称必须填写！"));
    return Documents::saveInOneTransaction([&] {
        clearFlags(in);
        dm().execSql(QStringLiteral("update jxc_ckxx set ck_name=?,ck_fzr=?,ck_tele=?,ck_address=?,ck_note=?,ck_jm=?,"
                                    "ck_default=?,ck_pos=? where ck_sn=?"),
                     values(in) << code);
        return Documents::PostingOutcome::done(code);
    });
}

bool load(const QString &code, WarehouseInput *out)
{
    // The columns follow the field order of WarehouseInput. ck_jm is left out, since values()
    // derives it from the name at each write. *out is untouched when no row is found.
    QSqlQuery q = dm().openSelect(QStringLiteral("select ck_name,ck_fzr,ck_tele,ck_address,ck_note,ck_default,ck_pos from jxc_ckxx where ck_sn=?"), {code});
    if (!q.next())
        return false;
    *out = WarehouseInput{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                          q.value(4).toString(), q.value(5).toInt() != 0, q.value(6).toInt() != 0};
    return true;
}

// Stock is looked at before the built-in code, so 100001 with stock rows is refused for its stock,
// and without them for being built in.
QString deleteRefusal(const QString &code)
{
    // Any stock row counts, even one whose goods were all sold.
    if (!dm().queryScalar(QStringLiteral("select ck_sn from jxc_kcsp where ck_sn=? limit 1"), {code}).isEmpty())
        return QStringLiteral("该仓库中有商品，不能删除！");
    if (code == QLatin1String("100001"))
        return QStringLiteral("该该仓库为系统内置仓库，不能删除！");
    return QString();
}

Documents::PostingOutcome remove(const QString &code)
{
    return Documents::saveInOneTransaction([&] {
        // Asked again within the deleting transaction, so stock that arrived after a caller's own
        // check still stops the delete.
        if (QString r = deleteRefusal(code); !r.isEmpty())
            return Documents::PostingOutcome::refused(r);
        dm().execSql(QStringLiteral("delete from jxc_ckxx where ck_sn=?"), {code});
        return Documents::PostingOutcome::done(code);
    });
}

QString keywordSql(const QString &keyword, Params *params)
{
    params->clear();
    const QString k = sanitizeSearchText(keyword.trimmed());
    // Tested after sanitizing, so a keyword that has nothing left lists every warehouse instead of
    // searching for "%%".
    if (k.isEmpty())
        return QStringLiteral("select * from jxc_ckxx") + kListTail;
    // One value for each of the five placeholders below; a column added to that condition needs
    // the count raised too.
    for (int i = 0; i < 5; ++i)
        params->append(like(k));
    return QStringLiteral("select * from jxc_ckxx where (ck_name like ? or ck_jm like ? or ck_fzr like ? or ck_tele like ? or ck_address like ?)") + kListTail;
}

QString searchSql(const QString &name, const QString &keeper, const QString &telephone, const QString &address, Params *params)
{
    params->clear();
    // Always true, so each condition can be joined with " and " whether or not another came before
    // it.
    QString where = QStringLiteral("1=1");
    // `times` must equal the number of placeholders in `condition`. If sanitizing leaves them as
    // typed, name "A" and telephone "139" give "1=1 and (ck_name like ? or ck_jm like ?) and
    // ck_tele like ?" with %A%, %A%, %139%; the empty fields add neither text nor value.
    auto add = [&](const QString &value, const QString &condition, int times) {
        const QString v = sanitizeSearchText(value.trimmed());
        if (v.isEmpty())
            return;
        where += QStringLiteral(" and ") + condition;
        for (int i = 0; i < times; ++i)
            params->append(like(v));
    };
    add(name, QStringLiteral("(ck_name like ? or ck_jm like ?)"), 2);
    add(keeper, QStringLiteral("ck_fzr like ?"), 1);
    add(telephone, QStringLiteral("ck_tele like ?"), 1);
    add(address, QStringLiteral("ck_address like ?"), 1);
    return QStringLiteral("select * from jxc_ckxx where ") + where + kListTail;
}

void openList(QueryModel &into, const QString &keyword)
{
    Params params;
    // Built in a statement of its own so that params is filled before open() receives it; C++ does
    // not fix the order in which the arguments of one call are evaluated.
    const QString sql = keywordSql(keyword, &params);
    into.open(sql, params);
}

void openSearch(QueryModel &into, const QString &name, const QString &keeper, const QString &telephone, const QString &address)
{
    Params params;
    const QString sql = searchSql(name, keeper, telephone, address, &params);
    into.open(sql, params);
}

bool any()
{
    return !dm().queryScalar(QStringLiteral("select ck_sn from jxc_ckxx limit 1")).isEmpty();
}

}
