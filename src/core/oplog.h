#pragma once
#include <QString>

// Appends one row to the operation log, stamped with the current operator
// and "yyyy-MM-dd hh:mm:ss". Takes part in the caller's transaction.
void writeLog(const QString &note);
// The same for the named operator (postings, which read no program-wide value).
void writeLog(const QString &note, const QString &operatorName);
