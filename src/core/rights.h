#pragma once
#include <QString>
#include <QStringList>

// The rights check and the one password rule that every log-in path uses.
// No widgets: windows ask, these answer.

// True when the current operator's role grants item `position` (from 1) of
// `group` (one of the six rights columns of jxc_role). An unknown group, a
// missing role, a short string or any character but "1" refuses.
bool hasRight(const QString &group, int position);

namespace Rights {
inline constexpr const char *AdminRole = "100001";
inline constexpr const char *AdminName = "admin";

// The six rights columns of jxc_role, in menu order.
const QStringList &groups();
bool isGroup(const QString &column);
// The character at `position` (from 1) of a rights string is "1".
bool granted(const QString &rights, int position);
// The current operator's role is the administrator role "100001".
bool isAdministrator();
}

// Passwords: the trimmed typed text, salted and hashed, also when it is
// empty. A stored value that is no hash (an empty one included) matches no
// password at all: an empty password set on purpose is stored hashed.
namespace Credentials {
// What jxc_admin.a_pwd stores for a typed password. Throws DbError with the
// message to show when the password could not be hashed, so the save that
// wanted it writes nothing.
QString toStored(const QString &typed);
// True when the typed password matches the stored value.
bool matches(const QString &stored, const QString &typed);
// True when an operator of that name has that password. Throws DbError.
bool check(const QString &name, const QString &typed);

// The operator an operator name and password name, found by the password
// alone: nothing is written. Not found when none matches. Throws DbError.
struct Operator {
    QString name, role;
    bool found = false;
};
Operator identify(const QString &name, const QString &typed);
// The log-in of an operator identify() found: sets the current operator,
// role and account set and writes "登录系统" to the log. Throws DbError.
void enter(const Operator &found);

// The log-in: on a match enters as that operator; false otherwise, with
// nothing changed but a log row "登录失败：密码不正确" under the name tried.
// Throws DbError.
bool logIn(const QString &name, const QString &typed);
// The screen lock: the current operator's password typed again.
bool unlock(const QString &typed);
}
