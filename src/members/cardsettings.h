#pragma once
#include "core/money.h"
#include "documents/postingoutcome.h"

#include <QDate>
#include <QString>

// The rules member sales, top-ups and points follow: member levels
// (jxc_hyfl), card types (jxc_hyyh) and the single row of points and card
// options (jxc_jfsz). Every change is one transaction and answers the
// outcome: done (with the code of a new row), or the operator's message.
namespace Members::CardSettings {

// The built-in level and card type: listed, never changed or removed here.
inline const QString kBuiltIn = QStringLiteral("100001");

struct Level {
    QString sn;
    QString name;
    Money rate = Money::fromInt(1);       // hl_zk, 1 = no discount
    Money pointsFrom = Money::fromInt(1); // hl_jfxx
    Money pointsTo = Money::fromInt(1);   // hl_jfsx
    bool wholesale = false;               // hl_pfsp
};

enum class CardKind { TopUpFactor = 0, SpendingToCash = 1 };

struct CardType {
    QString sn;
    QString name;
    CardKind kind = CardKind::TopUpFactor;
    Money factor = Money::fromInt(1); // hh_yh1
    Money threshold;                  // hh_yh2
    Money cash;                       // hh_yh3
};

// "存款优惠" / "消费金额转现金", the kinds in combo order.
QString kindName(CardKind kind);
// hh_note as built on saving.
QString cardNote(const CardType &type);

Level level(const QString &sn);
CardType cardType(const QString &sn);

// Checks, then a new row under the next code, which the outcome carries.
Documents::PostingOutcome addLevel(const Level &level);
Documents::PostingOutcome updateLevel(const Level &level);
// "" when the level may be changed / removed.
QString levelModifyRefusal(const QString &sn);
QString levelRemoveRefusal(const QString &sn);
Documents::PostingOutcome removeLevel(const QString &sn);

Documents::PostingOutcome addCardType(const CardType &type);
Documents::PostingOutcome updateCardType(const CardType &type);
QString cardTypeModifyRefusal(const QString &sn);
QString cardTypeRemoveRefusal(const QString &sn);
Documents::PostingOutcome removeCardType(const QString &sn);

// The points part of jxc_jfsz.
struct Points {
    int rule = 1;          // jf_jfgz: 0 "储值时积分", 1 "消费时积分"
    Money amountPerPoint;  // jf_mfje, 0 = no points
    int referrerRatio = 0; // jf_jsrjf
    int referralBonus = 0; // jf_jsrjl
    int multiple = 0;      // jf_dbjf, 0 = none
    QDate from, to;        // jf_dbrq1/2, stored only with a multiple
};

// The card part of jxc_jfsz.
struct CardOptions {
    bool carryRemainder = false; // jf_yelj
    bool cardOnly = false;       // jf_hysk
    bool autoClear = false;      // jf_qchy
    bool allowTotalEdit = false; // jf_xgxf
    bool icCard = false;         // jf_ick
    int icCardType = 0;          // jf_icktype
};

// A stored period date that does not read as a date comes back invalid.
Points points();
CardOptions cardOptions();
// Each updates the one settings row in place (creating it when missing).
Documents::PostingOutcome savePoints(const Points &p);
Documents::PostingOutcome saveCardOptions(const CardOptions &o);

}
