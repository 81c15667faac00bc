/*
 * Maintains the operator accounts in jxc_admin: listing, adding, changing, deleting, duplicating
 * through a copy buffer, and changing one's own password. Each write opens a Transaction, makes
 * its checks inside it and commits last, so a refusal returns before the commit; database errors
 * are turned into refusals too. The session holds the current operator by name, not by id, which
 * is why renaming, deleting and the password change all consult it.
 */
#include "system/operators.h"

#include "core/codes.h"
#include "core/datamodule.h"
#include "core/session.h"
#include "core/rights.h"
#include "core/textutil.h"

namespace Operators {

namespace {
// Compared with the stored name, so the administrator is recognised by name and not by id or role.
const QString kAdmin = QString::fromLatin1(Rights::AdminName);

// The checks shared by add and modify, in the order the operator meets them.
QString checkEntry(const Entry &e)
{
    // Passwords are compared trimmed, so "abc " and "abc" agree. Two empty boxes agree as well,
    // which modify() needs in order to keep the stored password.
    if (e.name.trimmed().isEmpty())
        return QStringLiteral("用户名称必须填写！");
    if (e.password.trimmed() != e.password2.trimmed())
        return QStringLiteral("两次密码输入不一致！");
    if (e.roleSn.isEmpty())
        return QStringLiteral("所属角色必须选择！");
    return QString();
}
}

void openList(QueryModel &into)
{
    // The join leaves out an operator whose role no longer exists; names() reads jxc_admin alone
    // and still returns that one.
    into.open(QStringLiteral("select a.*,b.r_name from jxc_admin a,jxc_role b where a.r_sn=b.r_sn order by a.id"));
}

QList<Named> names()
{
    QList<Named> all;
    QSqlQuery q = dm().openSelect(QStringLiteral("select a_sn,a_name from jxc_admin order by id"));
    while (q.next())
        all.append({q.value(0).toString(), q.value(1).toString()});
    return all;
}

Documents::PostingOutcome add(const Entry &entry)
{
    if (QString err = checkEntry(entry); !err.isEmpty())
        return Documents::PostingOutcome::refused(err);
    try {
        Transaction tx;
        // The duplicate check uses the name after sanitizing, the very text that is stored.
        // Checking the typed form could miss a name that becomes equal to an existing one only
        // afterwards.
        const QString name = sanitizeInputText(entry.name.trimmed());
        if (!dm().queryScalar(QStringLiteral("select a_name from jxc_admin where a_name=?"), {name}).isEmpty())
            return Documents::PostingOutcome::refused(QStringLiteral("用户名称不能重复！"));
        dm().execSql(QStringLiteral("insert into jxc_admin (a_sn,a_name,r_sn,a_zreoje,a_pwd) values (?,?,?,?,?)"),
                     {nextSerial(QStringLiteral("jxc_admin"), QStringLiteral("a_sn")), name, entry.roleSn, entry.waiver.toVariant(), Credentials::toStored(entry.password)});
        tx.commit();
    } catch (const DbError &e) {
        return Documents::PostingOutcome::refused(e.message());
    }
    return Documents::PostingOutcome::done(QString());
}

Documents::PostingOutcome modify(qint64 id, const Entry &entry)
{
    if (QString err = checkEntry(entry); !err.isEmpty())
        return Documents::PostingOutcome::refused(err);
    try {
        Transaction tx;
        // The name before the change serves three purposes: empty means the row is gone, it
        // identifies the administrator whatever was typed, and after the commit it tells whether
        // the current operator was renamed.
        const QString oldName = dm().queryScalar(QStringLiteral("select a_name from jxc_admin where id=?"), {id});
        if (oldName.isEmpty())
            return Documents::PostingOutcome::refused(QStringLiteral("该操作员已不存在！"));
        if (oldName == kAdmin)
            return Documents::PostingOutcome::refused(QStringLiteral("系统管理员不能修改！"));
        const QString name = sanitizeInputText(entry.name.trimmed());
        // Leaving out the row's own id lets an operator be saved with the name unchanged.
        if (!dm().queryScalar(QStringLiteral("select a_name from jxc_admin where a_name=? and id<>?"), {name, id})
                 .isEmpty())
            return Documents::PostingOutcome::refused(QStringLiteral("用户名称不能重复！"));
        dm().execSql(QStringLiteral("update jxc_admin set a_name=?,r_sn=?,a_zreoje=? where id=?"),
                     {name, entry.roleSn, entry.waiver.toVariant(), id});
        // An emptied password box keeps the stored password.
        if (!entry.password.trimmed().isEmpty())
            dm().execSql(QStringLiteral("update jxc_admin set a_pwd=? where id=?"),
                         {Credentials::toStored(entry.password), id});
        // The session is touched only after this commit, so a failed write leaves the old name in
        // memory, matching the database.
        tx.commit();
        // Renaming oneself keeps the lock screen and the log stamps right.
        if (oldName == session().operatorName)
            editSession().operatorName = name;
    } catch (const DbError &e) {
        return Documents::PostingOutcome::refused(e.message());
    }
    return Documents::PostingOutcome::done(QString());
}

// Asked twice: by the window before its question, and again by remove() within its transaction. A
// database error comes back as refusal text, so a check that could not be made also prevents the
// deletion.
QString canRemove(qint64 id)
{
    try {
        const QString name = dm().queryScalar(QStringLiteral("select a_name from jxc_admin where id=?"), {id});
        if (name.isEmpty())
            return QStringLiteral("该操作员已不存在！");
        // Purchase receipts and retail sales refer to the operator by name, so one hit in either
        // table is enough; the limit applies to the whole union.
        if (!dm().queryScalar(QStringLiteral("select a_name from jxc_jhd where a_name=? "
                                             "union select a_name from jxc_lsxsd where a_name=? limit 1"),
                              {name, name})
                 .isEmpty())
            return QStringLiteral("该操作员已发生过业务，不能删除！");
        if (name == kAdmin)
            return QStringLiteral("系统管理员不能删除！");
        // Deleting oneself would leave the lock screen without a password.
        if (name.compare(session().operatorName, Qt::CaseInsensitive) == 0)
            return QStringLiteral("不能删除当前登录的操作员！");
    } catch (const DbError &e) {
        return e.message();
    }
    return QString();
}

Documents::PostingOutcome remove(qint64 id)
{
    try {
        Transaction tx;
        // Checked again here because the operator may have posted a receipt, or been deleted,
        // while the window's question stood open.
        if (QString err = canRemove(id); !err.isEmpty())
            return Documents::PostingOutcome::refused(err);
        dm().execSql(QStringLiteral("delete from jxc_admin where id=?"), {id});
        tx.commit();
    } catch (const DbError &e) {
        return Documents::PostingOutcome::refused(e.message());
    }
    return Documents::PostingOutcome::done(QString());
}

// An id without a row gives an empty buffer, not an error. The password is taken in its stored
// form and the waiver as text, which paste() parses back into Money.
Copy copyOf(qint64 id)
{
    Copy c;
    QSqlQuery q = dm().openSelect(QStringLiteral("select a_name,r_sn,a_pwd,a_zreoje from jxc_admin where id=?"), {id});
    if (q.next()) {
        c.name = QStringLiteral("复制 ") + q.value(0).toString();
        c.roleSn = q.value(1).toString();
        c.storedPassword = q.value(2).toString();
        c.waiver = Money::fromVariant(q.value(3)).toString();
    }
    return c;
}

Documents::PostingOutcome paste(const Copy &copy)
{
    try {
        Transaction tx;
        // The serial is fetched once and used both as the code and as the end of the name: "复制 A"
        // with new code 12 becomes "复制 A12". The suffix gives repeated pastes of one buffer
        // different names.
        const QString sn = nextSerial(QStringLiteral("jxc_admin"), QStringLiteral("a_sn"));
        // The password goes in as it was copied, without Credentials::toStored: it already has the
        // stored form, and converting it again would no longer match what the operator types.
        dm().execSql(QStringLiteral("insert into jxc_admin (a_sn,a_name,r_sn,a_zreoje,a_pwd) values (?,?,?,?,?)"),
                     {sn, copy.name + sn, copy.roleSn, Money::fromString(copy.waiver).toVariant(),
                      copy.storedPassword});
        tx.commit();
    } catch (const DbError &e) {
        return Documents::PostingOutcome::refused(e.message());
    }
    return Documents::PostingOutcome::done(QString());
}

Documents::PostingOutcome changePassword(const QString &current, const QString &newPassword, const QString &newPassword2)
{
    if (newPassword.trimmed() != newPassword2.trimmed())
        return Documents::PostingOutcome::refused(QStringLiteral("新密码和验证密码不一致，不能修改密码！"));
    try {
        Transaction tx;
        // The current password is checked against the session's operator, and the update below
        // uses the same name, so this call can change no other operator's password. The two new
        // entries were compared earlier, before any database work.
        if (!Credentials::check(session().operatorName, current))
            return Documents::PostingOutcome::refused(QStringLiteral("当前密码错误，不能修改密码！"));
        dm().execSql(QStringLiteral("update jxc_admin set a_pwd=? where a_name=?"),
                     {Credentials::toStored(newPassword), session().operatorName});
        tx.commit();
    } catch (const DbError &e) {
        return Documents::PostingOutcome::refused(e.message());
    }
    return Documents::PostingOutcome::done(QString());
}

}
