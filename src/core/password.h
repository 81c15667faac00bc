#pragma once
#include <QString>

// Operator and member passwords are stored as salted hashes (libsodium's
// crypto_pwhash_str format), never in the clear.
namespace Password {
// A new salted hash of the typed text; "" when hashing failed (libsodium
// needs tens of megabytes, which a loaded machine may refuse).
QString hash(const QString &typed);
// The hashing step, replaceable so that a test can make it fail the way it
// fails under memory pressure; nullptr puts the real one back.
using Hasher = QString (*)(const QString &typed);
void setHasher(Hasher hasher);
// True when the typed text matches the stored hash. A stored value that is
// not a hash never matches.
bool verify(const QString &stored, const QString &typed);
// True when the stored value is in the hash format.
bool isHash(const QString &stored);
}
