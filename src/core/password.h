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
// A member card's PIN: checked at the counter, typed at every card sale,
// and imported by the ten thousand, so it is hashed at a far lower cost
// than an operator's log-in (Argon2id, one pass over PinMemoryBytes): an
// import of 50,000 members hashes in seconds spread over the cores, yet
// every guess against a stolen set still costs a full hash. verify() takes
// either kind, reading the cost from the stored text. "" on failure.
QString hashPin(const QString &typed);
inline constexpr int PinMemoryBytes = 256 << 10;
inline constexpr int PinPasses = 2;
// True when the typed text matches the stored hash. A stored value that is
// not a hash never matches.
bool verify(const QString &stored, const QString &typed);
// True when the stored value is in the hash format.
bool isHash(const QString &stored);
}
