/*
 * Answers whether the operator's role grants a menu item, and checks and enters operators by name
 * and password. A rights question reads one string column of the role's row and looks at one
 * character of it. A log-in runs identify() and then enter(), which fills the shared session that
 * hasRight(), isAdministrator() and unlock() read, so these depend on enter() having run.
 * toStored() and matches() trim the typed text alike, so spaces around a password make no
 * difference.
 */
#include "core/rights.h"

#include "core/datamodule.h"
#include "core/session.h"
#include "core/oplog.h"
#include "core/password.h"

bool hasRight(const QString &group, int position)
{
    // The column name is part of the statement, so only the six known
    // columns are ever put there.
    if (!Rights::isGroup(group) || position < 1)
        return false;
    try {
        const QString rights = dm().queryScalar(QStringLiteral("select ") + group +
                                                    QStringLiteral(" from jxc_role where r_sn=?"),
                                                {session().operatorRole});
        return Rights::granted(rights, position);
    } catch (const DbError &) {
        // A role that cannot be read counts as one that grants nothing.
        return false;
    }
}

namespace Rights {

const QStringList &groups()
{
    static const QStringList g = {QStringLiteral("cggl"), QStringLiteral("xsgl"), QStringLiteral("kcgl"),
                                  QStringLiteral("tjgl"), QStringLiteral("rcgl"), QStringLiteral("qtcz")};
    return g;
}

bool isGroup(const QString &column)
{
    return groups().contains(column);
}

bool granted(const QString &rights, int position)
{
    // With "101" positions 1 and 3 are granted and 2 is not; 0 and 4 fail the range test before
    // at() is reached.
    return position >= 1 && position <= rights.size() && rights.at(position - 1) == QLatin1Char('1');
}

bool isAdministrator()
{
    return session().operatorRole == QLatin1String(AdminRole);
}

}

namespace Credentials {

QString toStored(const QString &typed)
{
    const QString stored = Password::hash(typed.trimmed());
    if (!Password::isHash(stored))
        throw DbError(QStringLiteral("密码加密失败，密码未作修改，请关闭其他程序后重试！"));
    return stored;
}

bool matches(const QString &stored, const QString &typed)
{
    return Password::verify(stored, typed.trimmed());
}

namespace {
// The role of the operator with that name and password; empty when none.
bool find(const QString &name, const QString &typed, QString *foundName, QString *role)
{
    QSqlQuery q = dm().openSelect(QStringLiteral("select a_name,r_sn,a_pwd from jxc_admin where a_name=? order by id"),
                                  {name.trimmed()});
    // Several operators may share a name: the rows are tried in id order and the first whose
    // password matches gives the role.
    while (q.next()) {
        if (matches(q.value(2).toString(), typed)) {
            if (foundName)
                *foundName = q.value(0).toString();
            if (role)
                *role = q.value(1).toString();
            return true;
        }
    }
    return false;
}
}

bool check(const QString &name, const QString &typed)
{
    return find(name, typed, nullptr, nullptr);
}

Operator identify(const QString &name, const QString &typed)
{
    Operator found;
    found.found = find(name, typed, &found.name, &found.role);
    return found;
}

void enter(const Operator &found)
{
    editSession().operatorName = found.name;
    editSession().operatorRole = found.role;
    editSession().databaseFile = QStringLiteral("jxc.mdb");
    editSession().accountSetName = QStringLiteral("系统默认帐套");
    editSession().defaultAccountSet = true;
    writeLog(QStringLiteral("登录系统"));
}

bool logIn(const QString &name, const QString &typed)
{
    // A DbError passes through from here, so a failed read is not logged as a wrong password.
    const Operator found = identify(name, typed);
    if (!found.found) {
        // Kept so an owner sees who was tried and when; what was typed is not.
        writeLog(QStringLiteral("登录失败：密码不正确"), name.trimmed());
        return false;
    }
    enter(found);
    return true;
}

bool unlock(const QString &typed)
{
    try {
        // Unlike in logIn(), a database error ends as a plain refusal here, and the screen stays
        // locked.
        return check(session().operatorName, typed);
    } catch (const DbError &) {
        return false;
    }
}

}
