#pragma once
#include "documents/postingoutcome.h"
#include <QString>

// The skin the program is drawn in, kept in the account set (jxc_skin).
namespace SkinSetting {
// The stored skin's name ("" when none is stored). Throws DbError.
QString stored();
// Stores the chosen skin in one transaction. Done, or the failure's message;
// on a failure the stored skin stays as it was.
Documents::PostingOutcome store(const QString &name);
}
