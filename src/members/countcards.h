#pragma once
#include "documents/postingframe.h"
#include "members/memberpayment.h"

// Count cards: the operator's staged items (jxc_hycstmp) and their save onto
// a member, paid at the desk, under one "JC" number.
namespace Members {

struct StagedItem {
    qint64 id = 0;
    QString goodsSn;
    Money amount;  // hc_je
    qint64 uses = 0; // hc_cs
    QString note;
};

struct StagedTotals {
    qint64 uses = 0;
    Money amount;
    int rows = 0;
};

namespace CountCards {

// "" or the refusal of an item as typed (goods code, its name as chosen, uses).
QString checkItem(const QString &goodsSn, const QString &goodsName, const QString &uses);
void stage(const QString &operatorName, const StagedItem &item);
void change(const StagedItem &item);
void remove(qint64 id);
void clear(const QString &operatorName);
StagedTotals totals(const QString &operatorName);

// Writes the member's items, their top-up journal under the next "JC"
// number of the day and, when they cost anything, the payment. Nothing
// staged: only the log line. The outcome's number is the "JC" number.
Documents::PostingOutcome save(const QString &memberSn, const MemberPayment &payment,
                               const Documents::PostingContext &context);
// The same as a step of a posting already running (a new member's items).
QString saveStep(Documents::Posting &p, const QString &memberSn, const PaymentSplit &split, bool withUses);

}
}
