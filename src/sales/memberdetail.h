#pragma once
#include "core/money.h"

#include <QString>

class QueryModel;

// What the member detail of a sale shows: the member's own data and its
// account from its sales and returns. A sale is the member's, found by hy_sn;
// the customer list has its own codes and never stands in for a member.
namespace Sales {

struct MemberDetail {
    bool found = false;
    QString name, contact, tele, address, note;
    Money due;  // sales less returns
    Money paid; // paid on them
    Money owed() const { return due - paid; }
};

// Throws DbError.
MemberDetail memberDetail(const QString &memberSn);

// The quotes given to the party of a sale (jxc_khbj carries the member's
// code, as the sale does), oldest first, with the goods' data: g_sn, g_name,
// dw_name, gg_name, color_name, g_jj, g_sj, kb_bjrq, kb_bj, kb_note.
// Throws DbError.
void openMemberQuotes(QueryModel &into, const QString &memberSn);

}
