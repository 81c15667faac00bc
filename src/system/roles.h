#pragma once
#include <QString>
#include <QStringList>

class QueryModel;
struct ComboSource;

// Roles (jxc_role): a name and six rights strings, one per menu group. Each
// call returns "" on success or the message to show.
namespace Roles {

// Adds a role; `rights` holds the six strings in group order.
QString add(const QString &name, const QStringList &rights, QString *newSn = nullptr);
QString modify(const QString &sn, const QString &name, const QStringList &rights);
// Refuses a role in use or the administrator role; the question is asked by the window.
QString canRemove(const QString &sn);
QString remove(const QString &sn);
// The six rights strings of a role (empty strings for an unknown role).
QStringList rightsOf(const QString &sn);

// Opens the role list into the window's model. Throws DbError.
void openList(QueryModel &into);
// The roles as a drop-down list offers them (name shown, code as key).
ComboSource comboSource();
}
