#include "core/password.h"

#include <sodium.h>

namespace {
Password::Hasher g_hasher = nullptr;

bool ready()
{
    static const bool ok = sodium_init() >= 0;
    return ok;
}
}

namespace Password {

void setHasher(Hasher hasher)
{
    g_hasher = hasher;
}

QString hash(const QString &typed)
{
    if (g_hasher)
        return g_hasher(typed);
    if (!ready())
        return QString();
    const QByteArray pwd = typed.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    // Interactive limits: a log-in stays quick on a shop's workstation.
    if (crypto_pwhash_str(out, pwd.constData(), quint64(pwd.size()), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return QString();
    return QString::fromLatin1(out);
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
