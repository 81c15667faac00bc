#pragma once
#include "documents/postingoutcome.h"
#include <QString>
#include <QStringList>

class QueryModel;
struct ComboSource;

// Roles (jxc_role): a name and six rights strings, one per menu group. Each
// change answers the outcome: done, or the message to show.
namespace Roles {

// Adds a role; `rights` holds the six strings in group order. The outcome
// carries the new role's code.
Documents::PostingOutcome add(const QString &name, const QStringList &rights);
Documents::PostingOutcome modify(const QString &sn, const QString &name, const QStringList &rights);
// Refuses a role in use or the administrator role; the question is asked by the window.
QString canRemove(const QString &sn);
Documents::PostingOutcome remove(const QString &sn);
// The six rights strings of a role (empty strings for an unknown role).
QStringList rightsOf(const QString &sn);

// Opens the role list into the window's model. Throws DbError.
void openList(QueryModel &into);
// The roles as a drop-down list offers them (name shown, code as key).
ComboSource comboSource();
}
