/*
 * Reads and changes the rows of jxc_role. add() and modify() pass the entry through checkEntry()
 * before a transaction is opened, then bind the six rights strings in the column order cggl, xsgl,
 * kcgl, tjgl, rcgl, qtcz, the same order in which rightsOf() reads them back. remove() deletes
 * only what canRemove() lets through. A DbError in a change becomes a refused outcome, while
 * openList() and rightsOf() have no catch of their own.
 */
#include "system/roles.h"

#include "core/codes.h"
#include "core/datamodule.h"
#include "core/lookup.h"
#include "core/rights.h"
#include "core/textutil.h"

namespace Roles {

namespace {
const QString kAdminRole = QString::fromLatin1(Rights::AdminRole);

// Needs one string per menu group, made up of '0' and '1' alone. An empty string has no character
// to fail on, so it passes.
bool wellFormed(const QStringList &rights)
{
    if (rights.size() != Rights::groups().size())
        return false;
    for (const QString &s : rights)
        for (QChar c : s)
            if (c != QLatin1Char('0') && c != QLatin1Char('1'))
                return false;
    return true;
}

QString checkEntry(const QString &name, const QStringList &rights)
{
    if (name.trimmed().isEmpty())
        return QStringLiteral("角色名称必须填写！");
    if (!wellFormed(rights))
        return QStringLiteral("角色权限不完整，不能保存！");
    return QString();
}

// Appends the strings in the order given, so `head` must hold just the values whose placeholders
// stand before cggl: two in add(), one in modify().
Params withRights(Params head, const QStringList &rights)
{
    for (const QString &s : rights)
        head << s;
    return head;
}
}

void openList(QueryModel &into)
{
    into.open(QStringLiteral("select * from jxc_role order by id"));
}

ComboSource comboSource()
{
    return ComboSource{QStringLiteral("jxc_role"), QStringLiteral("r_name"), QStringLiteral("r_sn")};
}

Documents::PostingOutcome add(const QString &name, const QStringList &rights)
{
    if (QString err = checkEntry(name, rights); !err.isEmpty())
        return Documents::PostingOutcome::refused(err);
    try {
        Transaction tx;
        // Taken inside the transaction that inserts the row, so the code and the row that uses it
        // are settled together.
        const QString sn = nextSerial(QStringLiteral("jxc_role"), QStringLiteral("r_sn"));
        dm().execSql(QStringLiteral("insert into jxc_role (r_sn,r_name,cggl,xsgl,kcgl,tjgl,rcgl,qtcz) "
                                    "values (?,?,?,?,?,?,?,?)"),
                     withRights({sn, sanitizeInputText(name.trimmed())}, rights));
        tx.commit();
        return Documents::PostingOutcome::done(sn);
    } catch (const DbError &e) {
        return Documents::PostingOutcome::refused(e.message());
    }
}

Documents::PostingOutcome modify(const QString &sn, const QString &name, const QStringList &rights)
{
    if (sn == kAdminRole)
        return Documents::PostingOutcome::refused(QStringLiteral("系统管理员不能修改！"));
    if (QString err = checkEntry(name, rights); !err.isEmpty())
        return Documents::PostingOutcome::refused(err);
    try {
        Transaction tx;
        Params p = withRights({sanitizeInputText(name.trimmed())}, rights);
        // The where clause holds the last of the eight placeholders, so the code follows the name
        // and the six rights.
        p << sn;
        dm().execSql(QStringLiteral("update jxc_role set r_name=?,cggl=?,xsgl=?,kcgl=?,tjgl=?,rcgl=?,qtcz=? "
                                    "where r_sn=?"),
                     p);
        tx.commit();
    } catch (const DbError &e) {
        return Documents::PostingOutcome::refused(e.message());
    }
    return Documents::PostingOutcome::done(QString());
}

QString canRemove(const QString &sn)
{
    // The use check comes first, so an administrator role that operators hold is refused as being
    // in use. A failed query answers with its message, which callers take as a refusal too.
    try {
        if (!dm().queryScalar(QStringLiteral("select r_sn from jxc_admin where r_sn=?"), {sn}).isEmpty())
            return QStringLiteral("该角色已在使用，不能删除！");
    } catch (const DbError &e) {
        return e.message();
    }
    if (sn == kAdminRole)
        return QStringLiteral("系统管理员不能删除！");
    return QString();
}

Documents::PostingOutcome remove(const QString &sn)
{
    try {
        Transaction tx;
        // Asked again inside the delete's own transaction, whatever an earlier call answered; a
        // refusal returns before the commit.
        if (QString err = canRemove(sn); !err.isEmpty())
            return Documents::PostingOutcome::refused(err);
        dm().execSql(QStringLiteral("delete from jxc_role where r_sn=?"), {sn});
        tx.commit();
    } catch (const DbError &e) {
        return Documents::PostingOutcome::refused(e.message());
    }
    return Documents::PostingOutcome::done(QString());
}

QStringList rightsOf(const QString &sn)
{
    QStringList out;
    QSqlQuery q = dm().openSelect(QStringLiteral("select cggl,xsgl,kcgl,tjgl,rcgl,qtcz from jxc_role where r_sn=?"), {sn});
    const bool found = q.next();
    // Without a row no value is read, but the list still gets one entry per group, so it can be
    // indexed by group either way.
    for (int i = 0; i < Rights::groups().size(); ++i)
        out << (found ? q.value(i).toString() : QString());
    return out;
}

}
