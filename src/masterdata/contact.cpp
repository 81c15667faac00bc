/*
 * Writes, reads and lists the contact log of suppliers in jxc_ghslx. add and modify share the
 * checks in refusal() and the text treatment in storedNote(), so an entry is held to the same
 * rules whichever way it is written. modify and remove answer with kGone when the entry no longer
 * exists. load() and listSql() join the employees differently, which decides whether an entry
 * without a matching employee is seen.
 */
#include "masterdata/contact.h"
#include "documents/smallsave.h"

#include "core/datamodule.h"
#include "core/textutil.h"

namespace SupplierContacts {

namespace {

const QString kGone = QStringLiteral("该联系信息已不存在！");

// The same checks for add and modify; "" when the entry may be written.
QString refusal(const Contact &c)
{
    if (c.note.trimmed().isEmpty())
        return QStringLiteral("联系内容必须填写！");
    // The log is listed joined to the employees: an entry without one would
    // be stored but never shown again.
    if (c.userSn.trimmed().isEmpty())
        return QStringLiteral("请选择联系人！");
    return QString();
}

QString storedNote(const Contact &c)
{
    return sanitizeInputText(c.note.trimmed());
}

bool exists(qint64 id)
{
    return !dm().queryScalar(QStringLiteral("select id from jxc_ghslx where id=?"), {id}).isEmpty();
}

} // namespace

Documents::PostingOutcome add(const Contact &contact)
{
    if (const QString why = refusal(contact); !why.isEmpty())
        return Documents::PostingOutcome::refused(why);
    // Only needed here: modify does not write ghs_sn, so an entry keeps the supplier it was added
    // with.
    if (contact.supplierSn.trimmed().isEmpty())
        return Documents::PostingOutcome::refused(QStringLiteral("请选择供货商！"));
    return Documents::writeOneStatement(
        QStringLiteral("insert into jxc_ghslx (lx_rq,lx_note,u_sn,ghs_sn) values (?,?,?,?)"),
        {contact.date, storedNote(contact), contact.userSn, contact.supplierSn});
}

Documents::PostingOutcome modify(qint64 id, const Contact &contact)
{
    if (const QString why = refusal(contact); !why.isEmpty())
        return Documents::PostingOutcome::refused(why);
    return Documents::saveInOneTransaction([&] {
        // Without this look-up, an update that matches no row would still be reported as done.
        if (!exists(id))
            return Documents::PostingOutcome::refused(kGone);
        dm().execSql(QStringLiteral("update jxc_ghslx set lx_rq=?,lx_note=?,u_sn=? where id=?"),
                     {contact.date, storedNote(contact), contact.userSn, id});
        return Documents::PostingOutcome::done(QString());
    });
}

Documents::PostingOutcome remove(qint64 id)
{
    return Documents::saveInOneTransaction([&] {
        // The number of deleted rows tells whether the entry was there, so deleting the same id a
        // second time is refused.
        if (dm().execSql(QStringLiteral("delete from jxc_ghslx where id=?"), {id}) == 0)
            return Documents::PostingOutcome::refused(kGone);
        return Documents::PostingOutcome::done(QString());
    });
}

std::optional<Row> load(qint64 id)
{
    // The left join still returns an entry whose employee has no row in jxc_user; its userName is
    // then empty.
    QSqlQuery q = dm().openSelect(
        QStringLiteral("select a.id,a.lx_rq,a.lx_note,a.u_sn,b.u_name,a.ghs_sn from jxc_ghslx a "
                       "left join jxc_user b on a.u_sn=b.u_sn where a.id=?"),
        {id});
    if (!q.next())
        return std::nullopt;
    return Row{q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
               q.value(4).toString(), q.value(5).toString()};
}

// The inner join drops entries with no matching employee, which is why refusal() insists on one.
// Whoever opens the statement binds the supplier code to its single placeholder.
QString listSql()
{
    return QStringLiteral("select a.*,b.u_name from jxc_ghslx a,jxc_user b where a.u_sn=b.u_sn and a.ghs_sn=? "
                          "order by a.id");
}

}
