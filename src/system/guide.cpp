/*
 * Reads and writes the company row, recreates tables for the chosen clearing, and answers whether
 * a purchase can have a handler. Loading and saving both go to the row with the lowest rowid, so
 * what one read the other writes back in place. After a successful save or recreation the
 * program-wide settings are read again, which has to follow the database work.
 */
#include "system/guide.h"

#include "core/datamodule.h"
#include "core/dberror.h"
#include "core/onetransaction.h"
#include "core/params.h"
#include "core/settings.h"
#include "core/schema.h"

#include <QSqlQuery>

namespace Guide {

Company loadCompany()
{
    Company c;
    QSqlQuery q = dm().openSelect(QStringLiteral("select c_name,c_jc,c_tele,c_address from jxc_company order by rowid"));
    if (q.next()) {
        c.name = q.value(0).toString();
        c.shortName = q.value(1).toString();
        c.tele = q.value(2).toString();
        c.address = q.value(3).toString();
    }
    return c;
}

Documents::PostingOutcome saveCompany(const Company &c)
{
    const QString name = c.name.trimmed();
    if (name.isEmpty())
        return Documents::PostingOutcome::refused(QString());
    const Params values{name, c.shortName.trimmed(), c.tele.trimmed(), c.address.trimmed()};
    const QString failure = inOneTransaction([&] {
        // min() over an empty table gives null, read here as empty text, and that selects the
        // insert. Otherwise the rowid follows the four fields as the fifth value, for the
        // placeholder after "where".
        const QString first = dm().queryScalar(QStringLiteral("select min(rowid) from jxc_company"));
        if (first.isEmpty()) {
            dm().execSql(QStringLiteral("insert into jxc_company (c_name,c_jc,c_tele,c_address) values (?,?,?,?)"), values);
        } else {
            Params p = values;
            p << first.toLongLong();
            dm().execSql(QStringLiteral("update jxc_company set c_name=?,c_jc=?,c_tele=?,c_address=? where rowid=?"), p);
        }
    });
    if (!failure.isEmpty())
        return Documents::PostingOutcome::refused(failure);
    loadSettings();
    return Documents::PostingOutcome::done(QString());
}

Documents::PostingOutcome clear(Clearing option)
{
    try {
        switch (option) {
        case Clearing::All: Schema::recreateAllTables(dm()); break;
        case Clearing::KeepGoods: Schema::recreateBusinessTablesKeepGoods(dm()); break;
        case Clearing::KeepPartners: Schema::recreateBusinessTables(dm()); break;
        // Returns before the settings are read again, as no table was touched.
        case Clearing::Nothing: return Documents::PostingOutcome::done(QString());
        }
    } catch (const DbError &e) {
        return Documents::PostingOutcome::refused(e.message());
    }
    loadSettings();
    return Documents::PostingOutcome::done(QString());
}

bool hasPurchasingEmployee()
{
    try {
        // A null u_cg or u_name fails its comparison, so such an employee does not count.
        return !dm().queryScalar(QStringLiteral("select u_sn from jxc_user where u_cg<>0 and u_name<>'' limit 1")).isEmpty();
    } catch (const DbError &) {
        return true; // the receipt itself reports what is wrong
    }
}

}
