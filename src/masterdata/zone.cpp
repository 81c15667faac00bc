/*
 * Stores the regions in jxc_zone and supplies them to grids and drop-down lists. Saving validates
 * and shortens the name, then updates or inserts in one transaction that also moves the default
 * mark. Removal first asks deleteBlocker, since suppliers and customers refer to a region by its
 * name; a database error during that check also blocks the delete.
 */
#include "masterdata/zone.h"

#include "core/datamodule.h"
#include "core/codes.h"
#include "core/textutil.h"
#include "core/querymodel.h"
#include "documents/smallsave.h"

namespace Zone {

Documents::PostingOutcome save(qint64 id, const QString &name, bool isDefault)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return Documents::PostingOutcome::refused(QStringLiteral("地区名称必须填写！"));
    // Cut after sanitizing, so the limit of 32 characters applies to the text actually stored.
    const QString stored = sanitizeInputText(trimmed).left(32);
    return Documents::saveInOneTransaction([&] {
        // Must run before the row is written; afterwards it would clear the mark just set. Saving
        // without the mark leaves other rows alone.
        if (isDefault)
            dm().execSql(QStringLiteral("update jxc_zone set z_default=0"));
        if (id > 0)
            dm().execSql(QStringLiteral("update jxc_zone set z_name=?,z_default=? where id=?"), {stored, isDefault ? 1 : 0, id});
        else
            dm().execSql(QStringLiteral("insert into jxc_zone (z_sn,z_name,z_default) values (?,?,?)"),
                         {nextSerial(QStringLiteral("jxc_zone"), QStringLiteral("z_sn")), stored, isDefault ? 1 : 0});
    });
}

QString deleteBlocker(const QString &name)
{
    try {
        // One match in either the supplier or the customer table is enough.
        const QString used = dm().queryScalar(QStringLiteral("select z_name from jxc_ghsxx where z_name=? union "
                                                             "select z_name from jxc_khxx where z_name=?"),
                                              {name, name});
        if (!used.isEmpty())
            return QStringLiteral("该地区供货商在使用，不能删除！");
    } catch (const DbError &e) {
        return e.message();
    }
    return QString();
}

Documents::PostingOutcome remove(qint64 id)
{
    // The name lookup is evaluated here, before deleteBlocker is entered, so its errors need this
    // separate catch.
    QString blocker;
    try {
        blocker = deleteBlocker(dm().queryScalar(QStringLiteral("select z_name from jxc_zone where id=?"), {id}));
    } catch (const DbError &e) {
        blocker = e.message();
    }
    if (!blocker.isEmpty())
        return Documents::PostingOutcome::refused(blocker);
    return Documents::saveInOneTransaction([&] { dm().execSql(QStringLiteral("delete from jxc_zone where id=?"), {id}); });
}

void openList(QueryModel &into)
{
    into.open(QStringLiteral("select * from jxc_zone order by id"));
}

ComboSource names()
{
    // Only describes the list; no query runs here.
    ComboSource source;
    source.table = QStringLiteral("jxc_zone");
    source.shownColumn = QStringLiteral("z_name");
    source.blankItem = true;
    return source;
}

} // namespace Zone
