#pragma once
#include "documents/postingoutcome.h"

#include <QDate>
#include <QString>
#include <QStringList>

// Card numbers, names and mobile numbers of a group of members, written as
// a GB18030 text file with CRLF line ends, for text messages.
namespace Members::MobileExport {

enum class Group { All, PointsAtLeast, NoPoints, BirthdayToday };

// The path written: ".txt" appended only when it is missing.
QString fileName(const QString &chosen);
// The lines (card, name, mobile separated by spaces) of the group.
QStringList lines(Group group, double points, const QDate &today);
// Writes the file: done, or refused with the message. No member: nothing
// is written, and that is done.
Documents::PostingOutcome write(const QString &chosen, Group group, double points, const QDate &today, int *count = nullptr);

}
