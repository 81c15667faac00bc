#pragma once
#include "core/money.h"

#include <QString>

// What the member windows show of one member's card.
namespace Members {

struct MemberCard {
    bool exists = false;
    QString sn, card, name, cardTypeName;
    Money stored, spent;
};

MemberCard readCard(const QString &memberSn);

}
