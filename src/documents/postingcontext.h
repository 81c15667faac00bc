#pragma once
#include "ledger/ledgersettings.h"

struct Settings;

#include <QDate>
#include <QDateTime>
#include <QString>

// Everything a posting needs to know besides the document: who posts, what
// day it is, and the settings that change how it posts. Postings read these
// and nothing program-wide; a window fills one from the loaded settings
// (documents/ui/programcontext.h), a test fills one by hand.
namespace Documents {

using Ledger::PointsSettings;
using Ledger::StockSettings;

struct PostingContext {
    QString operatorName;
    QDate today;
    StockSettings stock;
    PointsSettings points;

    // The moment a posting stamps what it writes with, read once per
    // posting: the program clock's time on `today`. A clock already past
    // that day (midnight came between the context and the posting) gives
    // its last second, one before it its first: a stamp never names another
    // day than the posting's number, day and month rows and cash journal.
    QDateTime moment() const;

    // The operator, today from the program clock and the default settings.
    static PostingContext forOperator(const QString &operatorName);
    // The operator on the given day under the account set's settings: the
    // one place the stock and points rules are read from them.
    static PostingContext under(const Settings &settings, const QString &operatorName, const QDate &today);
};

}
