/*
 * Keeps the employee records in jxc_user: entered values are checked, turned into their stored
 * form and written, and records are listed, loaded and deleted. Adding and modifying share one
 * path: checkInput refuses bad input and parses the commission, then columnValues builds the
 * parameters in the order of kColumns. That list also fixes the positions load reads, so a change
 * to it must reach columnValues, load and the placeholder count in add. Writes run inside
 * saveInOneTransaction, and a refusal leaves the callback before the write statement.
 */
#include "masterdata/userregister.h"
#include "documents/smallsave.h"
#include "documents/choices.h"

#include "core/datamodule.h"
#include "core/codes.h"
#include "core/querymodel.h"
#include "core/textutil.h"

#include <QSqlQuery>

namespace {

// Trims before sanitizing. The duplicate check and the writes both use this form, so they must
// keep sharing it.
QString userStored(const QString &typed) { return sanitizeInputText(typed.trimmed()); }

// Refusal for the input, or "" when it can be saved; *rate gets the commission.
QString checkInput(const EmployeeInput &in, qint64 ownId, Money *rate)
{
    const QString name = in.name.trimmed();
    if (name.isEmpty())
        return QStringLiteral("员工姓名必须填写！");
    // Looks for the name both as typed and in stored form, because sanitizing may change it. The
    // id test lets an employee keep their own name on modify; add passes -1, as a new employee has
    // no row to leave out.
    if (!dm().queryScalar(QStringLiteral("select u_name from jxc_user where (u_name=? or u_name=?) and id<>? limit 1"),
                          {name, userStored(name), ownId})
             .isEmpty())
        return QStringLiteral("员工姓名不能重复！");
    // Percent signs go first and the spaces after them, so "5 %" becomes "5 " and then "5". Blank
    // text gives a default Money rather than an error.
    QString tc = in.commission;
    tc.remove(QLatin1Char('%'));
    tc = tc.trimmed();
    bool ok = true;
    *rate = tc.isEmpty() ? Money() : Money::fromString(tc, &ok);
    if (!ok)
        return QStringLiteral("提成比例必须是数字！");
    return QString();
}

// The statements bind these by position, so the order must match kColumns. The mnemonic u_jm is
// derived from the stored name here, which means a rename renews it too.
Params columnValues(const EmployeeInput &in, Money rate)
{
    const QString name = userStored(in.name);
    return {name, pinyinInitials(name), userStored(in.duty), userStored(in.telephone), userStored(in.address), userStored(in.note),
            rate.toVariant(), in.purchase ? 1 : 0, in.sales ? 1 : 0, in.stock ? 1 : 0};
}

const QString kColumns = QStringLiteral("u_name,u_jm,u_duty,u_tele,u_address,u_note,u_tc,u_cg,u_xs,u_kc");

}

namespace EmployeeRegister {

Documents::PostingOutcome add(const EmployeeInput &in)
{
    return Documents::saveInOneTransaction([&] {
        Money rate;
        if (QString r = checkInput(in, -1, &rate); !r.isEmpty())
            return Documents::PostingOutcome::refused(r);
        const QString code = nextSerial(QStringLiteral("jxc_user"), QStringLiteral("u_sn"));
        // Eleven placeholders take the new code and the ten values of columnValues; the two
        // counters start at 0.
        dm().execSql(QStringLiteral("insert into jxc_user (u_sn,%1,u_cgpl,u_xspl) values (?,?,?,?,?,?,?,?,?,?,?,0,0)").arg(kColumns),
                     Params{code} + columnValues(in, rate));
        return Documents::PostingOutcome::done(code);
    });
}

Documents::PostingOutcome modify(qint64 id, const EmployeeInput &in)
{
    return Documents::saveInOneTransaction([&] {
        Money rate;
        if (QString r = checkInput(in, id, &rate); !r.isEmpty())
            return Documents::PostingOutcome::refused(r);
        // The purchase and sales counters belong to the postings: a changed
        // telephone number must not wipe them.
        QString sets = kColumns;
        // Turns the column list into assignments: "u_name,u_jm" becomes "u_name=?,u_jm", and the
        // last column gets its "=?" from the statement below. The id follows as the final
        // parameter.
        sets.replace(QLatin1Char(','), QStringLiteral("=?,"));
        dm().execSql(QStringLiteral("update jxc_user set %1=? where id=?").arg(sets), columnValues(in, rate) << id);
        return Documents::PostingOutcome::done(dm().queryScalar(QStringLiteral("select u_sn from jxc_user where id=?"), {id}));
    });
}

bool load(qint64 id, EmployeeInput *out)
{
    // Position 1, the mnemonic, is skipped below because saving derives it again. When no row has
    // the id, *out stays untouched.
    QSqlQuery q = dm().openSelect(QStringLiteral("select %1 from jxc_user where id=?").arg(kColumns), {id});
    if (!q.next())
        return false;
    *out = EmployeeInput{q.value(0).toString(), q.value(2).toString(), q.value(3).toString(), q.value(4).toString(),
                         q.value(5).toString(), Money::fromVariant(q.value(6)).toString(),
                         q.value(7).toInt() != 0, q.value(8).toInt() != 0, q.value(9).toInt() != 0};
    return true;
}

// Some of the five tables searched hold the employee's code and others the name, hence the aliases
// that give the branches one column name. A single hit is enough to refuse, so each branch stops
// at its first row. An unknown id yields no refusal.
QString deleteRefusal(qint64 id)
{
    QSqlQuery q = dm().openSelect(QStringLiteral("select u_sn,u_name from jxc_user where id=?"), {id});
    if (!q.next())
        return QString();
    const QString code = q.value(0).toString();
    const QString name = q.value(1).toString();
    // Releases the finished select before the next query runs; code and name were copied out
    // first.
    q = QSqlQuery();
    const QString used = dm().queryScalar(
        QStringLiteral("select u_sn from (select u_sn from jxc_jhd where u_sn=? limit 1)"
                       " union select u_sn from (select u_sn from jxc_lsxsd where u_sn=? limit 1)"
                       " union select u_sn from (select u_name as u_sn from jxc_zcmx where u_name=? limit 1)"
                       " union select u_sn from (select u_sn from jxc_yyfy where u_sn=? limit 1)"
                       " union select u_sn from (select u_name as u_sn from jxc_xjyh where u_name=? limit 1)"),
        {code, code, name, code, name});
    return used.isEmpty() ? QString() : QStringLiteral("该员工已发生过业务，不能删除！");
}

Documents::PostingOutcome remove(qint64 id)
{
    return Documents::saveInOneTransaction([&] {
        // Checked again here, so a caller that did not ask deleteRefusal first still gets the
        // refusal.
        if (QString r = deleteRefusal(id); !r.isEmpty())
            return Documents::PostingOutcome::refused(r);
        dm().execSql(QStringLiteral("delete from jxc_user where id=?"), {id});
        return Documents::PostingOutcome::done(QString());
    });
}

void openList(QueryModel &into, const EmployeeSearch &search)
{
    QStringList conditions;
    Params params;
    // Adds one condition and one parameter per field, which keeps placeholders and values in step;
    // blank input adds nothing. Name "li" and duty "clerk" give u_name like ? or u_jm like ? or
    // u_duty like ?, bound to %li%, %li% and %clerk%.
    auto add = [&](const QString &value, const QStringList &fields) {
        if (value.trimmed().isEmpty())
            return;
        for (const QString &f : fields) {
            conditions << f + QStringLiteral(" like ?");
            params << QLatin1Char('%') + value.trimmed() + QLatin1Char('%');
        }
    };
    add(search.name, {QStringLiteral("u_name"), QStringLiteral("u_jm")});
    add(search.duty, {QStringLiteral("u_duty")});
    add(search.telephone, {QStringLiteral("u_tele")});
    add(search.address, {QStringLiteral("u_address")});
    // The brackets around the or-list matter: "and" binds tighter, so without them the name
    // condition would cover the first field alone.
    if (conditions.isEmpty())
        into.open(QStringLiteral("select * from jxc_user where u_name<>'' order by id"));
    else
        into.open(QStringLiteral("select * from jxc_user where u_name<>'' and (%1) order by id").arg(conditions.join(QStringLiteral(" or "))),
                  params);
}

qint64 idOf(const QString &sn)
{
    return dm().queryScalar(QStringLiteral("select id from jxc_user where u_sn=?"), {sn}).toLongLong();
}

ComboSource names()
{
    return Documents::Choices::handlers(Documents::HandlerRole::Any);
}

}

bool EmployeeSearch::isEmpty() const
{
    // Trims as openList does, so a field of spaces counts as empty in both.
    return name.trimmed().isEmpty() && duty.trimmed().isEmpty() && telephone.trimmed().isEmpty() && address.trimmed().isEmpty();
}
