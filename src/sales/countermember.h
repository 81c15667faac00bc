#pragma once
#include "core/money.h"

#include <QDate>
#include <QString>
#include <optional>

// What the counter console shows of a member and writes for it. Reads and
// the note are bound; the note is saved in one transaction.
namespace Sales::CounterMember {

struct Shown {
    QString memberSn, card, name, cardType, level;
    bool enabled = true;
    Money points, spend, stored, timesLeft;
    QString joined, idNo, tele, email, mobile, work, address, other, note;
    qint64 saleCount = 0; // every sale document of the member, counter or not
};

// The member of the card whose expiry date is empty or not before the day;
// an empty card is the walk-in "0000". Disabled members are found too.
// Throws DbError.
std::optional<Shown> findByCard(const QString &card, const QDate &today);

QString saveNote(const QString &memberSn, const QString &note);

// Enabled members not expired on the day (bound: the day): hy_sn, hy_bh,
// hy_name, hy_tele, hy_jf, hy_jm, hl_name, hh_name, hy_mobile, hy_address.
QString pickListSql();
// The member's counter sales, then its counter returns, newest first
// (bound: the member twice).
QString historySql();
// The lines of a history row by its number's prefix (bound: the number).
QString historyLinesSql(const QString &number);

}
