#pragma once
#include "core/money.h"
#include "documents/postingcontext.h"
#include "documents/postingoutcome.h"

#include <QDate>
#include <QString>

class QueryModel;

// Fixed assets: one running total (jxc_gdzc) and the movements that made it
// (jxc_zcmx): an opening value, increases and decreases.
namespace Finance::FixedAssets {

inline const QString Opening = QStringLiteral("期初资产");
inline const QString Increase = QStringLiteral("资产增加");
inline const QString Decrease = QStringLiteral("资产减少");

struct Totals {
    Money total;   // zc_ljje
    Money opening; // zc_qcje
};
Totals totals();

// "" when an opening value may be entered, else the refusal.
QString openingRefusal();
// Sets the opening value and the total to the value; an opening entered
// before replaces the earlier one, so the list sums to the total.
Documents::PostingOutcome setOpening(Money value, const QDate &day, const Documents::PostingContext &context);

struct Movement {
    bool increase = true;
    Money amount;
    QString handlerName;
    QString note;
    QDate day;
};
Documents::PostingOutcome record(const Movement &m, const Documents::PostingContext &context);

// The movements over the days, of one kind when given.
void openList(QueryModel &into, const QDate &from, const QDate &to, const QString &kind);

}
