/*
 * Hashes passwords and checks typed ones through libsodium. hash() and hashPin() differ only in
 * the cost they pass to hashAt(), where g_hasher, once set, takes over the work; verify() does not
 * go through it.
 */
#include "core/password.h"

#include <sodium.h>

namespace {
Password::Hasher g_hasher = nullptr;

bool ready()
{
    // A local static is initialised once, even with several threads calling. sodium_init() returns
    // 1 when already done, so only a negative result is a failure.
    static const bool ok = sodium_init() >= 0;
    return ok;
}
}

namespace Password {

void setHasher(Hasher hasher)
{
    g_hasher = hasher;
}

namespace {
QString hashAt(const QString &typed, unsigned long long passes, size_t memory, int algorithm)
{
    if (g_hasher)
        return g_hasher(typed);
    if (!ready())
        return QString();
    // verify() must encode the same way, or non-ASCII passwords would stop matching.
    const QByteArray pwd = typed.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(out, pwd.constData(), quint64(pwd.size()), passes, memory, algorithm) != 0)
        return QString();
    return QString::fromLatin1(out);
}
}

QString hash(const QString &typed)
{
    // Interactive limits: a log-in stays quick on a shop's workstation.
    return hashAt(typed, crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE, crypto_pwhash_ALG_DEFAULT);
}

QString hashPin(const QString &typed)
{
    return hashAt(typed, PinPasses, size_t(PinMemoryBytes), crypto_pwhash_ALG_ARGON2ID13);
}

bool verify(const QString &stored, const QString &typed)
{
    if (!ready() || !isHash(stored))
        return false;
    const QByteArray h = stored.toLatin1();
    const QByteArray pwd = typed.toUtf8();
    return crypto_pwhash_str_verify(h.constData(), pwd.constData(), quint64(pwd.size())) == 0;
}

bool isHash(const QString &stored)
{
    return stored.startsWith(QLatin1String("$argon2"));
}

}
