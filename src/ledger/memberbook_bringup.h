#pragma once
#include "core/keptsummary.h"

#include <QString>

class TF_DataModule;

// The member book's step of an account set's bring-up: a set made before
// the members' settlement rows were kept (jxc_hyjs missing), one whose rows
// or points records lack a column this build keeps (an earlier rule made
// them), or one whose rows an earlier bring-up made (js_gd<>0), gets them by the rule
// (core/membersettlement.h) run once over its members' documents, as a
// replay of every document would leave them: the rows, each wholesale sale's
// received and card parts, each member payment's allocation rows and money
// put on the card (through the voucher book's MemberVouchersAfresh), and the
// sales' notes naming exactly the payments whose money they hold. The step
// records itself in the set (core/accountset.h): a set that recorded it
// never runs it again; a set of an earlier build is told by its shape once.
namespace Ledger {

// Said when a member's posting or deletion comes while the set's settlement
// rows have not been made yet (the bring-up's step that makes them failed or
// was stopped: the next opening runs it again).
inline const QString SettlementsPendingMessage = QStringLiteral(
    "会员结算数据尚未整理完成（帐套的更新未能全部完成），暂不能保存会员的销售、退货、付款、充值或删除会员的单据。"
    "请退出并重新打开本系统，系统将在打开帐套时重新整理；如果再次出现本提示，请联系维护人员。");

// Adds the step to the bring-up of every account set opened from now on
// (AccountSet::addBringUpStep), and the members' open sales to the
// summaries every set keeps (KeptSummaries::add, ledger/opensales.h); the
// program and the test and benchmark mains call it once before opening a
// set.
void addMemberBringUp();

// Whether the set on `dm` still has its settlement rows to make: the step
// not recorded (AccountSet::waitsFor). Throws DbError.
bool memberSettlementsDue(TF_DataModule &dm);

// The step's work on `dm`, inside the caller's transaction: every member's
// rows made afresh from its documents and written, with what follows them.
// `expect` hears the steps of SQLite's machine it is guessed to take.
// Throws DbError.
void settleMembersAfresh(TF_DataModule &dm, const KeptSummary::Expect &expect = {});

// Throws Refusal(SettlementsPendingMessage) while the open set's settlement
// rows are still to be made.
void refuseWhileSettlementsPending();

}
