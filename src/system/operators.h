#pragma once
#include "documents/postingoutcome.h"
#include "core/money.h"

#include <QList>
#include <QString>

class QueryModel;

// Operators (jxc_admin): add, modify, delete, copy and paste, and the
// operator's own password change. Each call returns "" on success or the
// message to show; nothing is written when it refuses.
namespace Operators {

// What the entry dialogs hand over.
struct Entry {
    QString name;      // typed name
    QString roleSn;    // key of the chosen role
    QString password;  // typed password
    QString password2; // typed again
    Money waiver;      // a_zreoje
};

// The copy buffer of the operator list.
struct Copy {
    QString name;      // "复制 " + the copied name
    QString roleSn;
    QString storedPassword;
    QString waiver;    // a_zreoje as text
};

Documents::PostingOutcome add(const Entry &entry);
// An empty password box keeps the stored password.
Documents::PostingOutcome modify(qint64 id, const Entry &entry);
// The refusal for deleting that operator, "" when it may go; the question
// is asked by the window in between.
QString canRemove(qint64 id);
Documents::PostingOutcome remove(qint64 id);
// The copy buffer filled from a row.
Copy copyOf(qint64 id);
// A new operator from the buffer, named buffer name + its new code.
Documents::PostingOutcome paste(const Copy &copy);
// The current operator's password change.
Documents::PostingOutcome changePassword(const QString &current, const QString &newPassword, const QString &newPassword2);

// Opens the operator list (with the role's name) into the window's model.
// Throws DbError.
void openList(QueryModel &into);

// An operator as the log-in and the shift records offer it.
struct Named {
    QString sn;
    QString name;
};
// Every operator in list order. Throws DbError.
QList<Named> names();
}
