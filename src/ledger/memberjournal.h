#pragma once
#include "core/money.h"
#include "ledger/statement.h"

#include <QString>

// Member money: the member journal (jxc_hyxf), the stored value, points and
// count-card uses of a member row, always addressed by hy_sn (card numbers
// may repeat). Inside the posting's transaction; throws DbError.
namespace Ledger {

struct MemberJournalEntry {
    QString memberSn;
    QString moment;  // xf_rq: "yyyy-MM-dd hh:mm:ss" for money taken, the day for transfers
    Money amount;    // xf_je
    Money bonus;     // xf_yhje
    Money cash, card, voucher; // the money applied per kind (xf_xj, xf_xyk, xf_djq)
    QString operatorName;
    QString note;
    QString kind;    // xf_zt: "储值卡续费", "计次卡续费", "会员转帐"
    QString id;      // xf_id: the voucher a member payment was taken under
};

class MemberJournal {
public:
    void journal(const MemberJournalEntry &e);
    // The same entry for each member of a JSON list of codes, in list
    // order: the journal of a batch in one statement.
    void journalForMembers(const MemberJournalEntry &e, const QString &memberList);
    // hy_zhje += stored, hy_jf += points; a member that is not there fails.
    void credit(const QString &memberSn, Money stored, Money points);
    // The same credit on every member of a JSON list of codes (a code listed
    // twice is credited once: the caller gives each round its own list).
    void creditMembers(const QString &memberList, Money stored, Money points);
    // hy_cs += uses.
    void addUses(const QString &memberSn, qint64 uses);
    // The journal rows taken under a voucher (xf_id), deleted.
    void forget(const QString &voucherNo);

private:
    Statement m_journal{QStringLiteral("insert into jxc_hyxf (hy_sn,xf_rq,xf_je,xf_yhje,xf_xj,xf_czk,xf_xyk,xf_djq,a_name,"
                                       "xf_note,xf_zt,xf_id) values (?,?,?,?,?,0,?,?,?,?,?,?)")};
    Statement m_uses{QStringLiteral("update jxc_hyxx set hy_cs=coalesce(hy_cs,0)+? where hy_sn=?")};
};

}
