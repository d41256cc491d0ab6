/*
 * Stores user passwords as libsodium password-hash strings and checks typed text against them. An
 * empty password stays the empty text on both sides, and libsodium is started lazily before the
 * first hash or check.
 */
#include "app/Passwords.h"

#include "app/DbError.h"

#include <sodium.h>

namespace {
void ensureSodium()
{
    // The static keeps the outcome of the single init call, so later calls only test it.
    static const bool ok = sodium_init() >= 0;
    if (!ok)
        throw DbError(QStringLiteral("无法初始化密码库"));
}
} // namespace

namespace Passwords {

QString HashPassword(const QString& plain)
{
    if (plain.isEmpty())
        return QString();
    ensureSodium();
    const QByteArray bytes = plain.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, bytes.constData(), static_cast<unsigned long long>(bytes.size()),
            crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE)
        != 0)
        throw DbError(QStringLiteral("密码加密失败（内存不足）"));
    return QString::fromLatin1(out);
}

bool VerifyPassword(const QString& stored, const QString& typed)
{
    // An empty stored value matches only an empty entry, and a stored hash never matches empty
    // text.
    if (stored.isEmpty())
        return typed.isEmpty();
    if (typed.isEmpty())
        return false;
    ensureSodium();
    const QByteArray hash = stored.toLatin1();
    const QByteArray bytes = typed.toUtf8();
    return crypto_pwhash_str_verify(hash.constData(), bytes.constData(), static_cast<unsigned long long>(bytes.size()))
        == 0;
}

} // namespace Passwords
