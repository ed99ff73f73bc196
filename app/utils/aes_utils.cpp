#include "utils/aes_utils.h"

#include "utils/aes_key_config.h"

#include <openssl/evp.h>

#include <memory>

namespace kelo {

QString AESUtils::keySetting() {
    const QByteArray fromEnvironment = qgetenv("KELO_AES_KEY");
    if (!fromEnvironment.isEmpty()) return QString::fromUtf8(fromEnvironment);
    return QString::fromUtf8(QByteArray::fromHex(QByteArrayLiteral(KELO_AES_KEY_HEX)));
}

Result<QString> AESUtils::encrypt(const QString& plainText, const QString& iv) {
    return encrypt(plainText, iv, keySetting().toUtf8());
}

Result<QString> AESUtils::encrypt(const QString& plainText, const QString& iv, const QByteArray& key) {
    // Errors name sizes only: neither the key nor the text may reach a log.
    if (key.isEmpty()) return Error::argument(QStringLiteral("no cipher key is configured"));
    if (key.size() != 32)
        return Error::argument(QStringLiteral("the cipher key must be 32 bytes, not %1").arg(key.size()));
    const QByteArray vector = iv.toUtf8();
    if (vector.size() != 16)
        return Error::argument(QStringLiteral("the initialisation vector must be 16 bytes, not %1").arg(vector.size()));

    const std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(),
                                                                              EVP_CIPHER_CTX_free);
    if (!ctx) return Error{Error::Kind::Other, QStringLiteral("the cipher context cannot be created")};
    const auto* keyBytes = reinterpret_cast<const unsigned char*>(key.constData());
    const auto* ivBytes = reinterpret_cast<const unsigned char*>(vector.constData());
    const QByteArray input = plainText.toUtf8();
    QByteArray output(input.size() + 16, Qt::Uninitialized);  // PKCS7 adds at most one block
    auto* out = reinterpret_cast<unsigned char*>(output.data());
    int written = 0;
    int last = 0;
    if (EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, keyBytes, ivBytes) != 1 ||
        EVP_EncryptUpdate(ctx.get(), out, &written, reinterpret_cast<const unsigned char*>(input.constData()),
                          int(input.size())) != 1 ||
        EVP_EncryptFinal_ex(ctx.get(), out + written, &last) != 1)
        return Error{Error::Kind::Other, QStringLiteral("the encryption failed")};
    output.truncate(written + last);
    return QString::fromLatin1(output.toBase64());
}

}  // namespace kelo
