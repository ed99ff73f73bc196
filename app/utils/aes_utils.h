#pragma once
// Encryption of short texts that the back-end decrypts with the key it shares
// with the application (for example an authoriser's password).
//
// AES-256 in CBC mode with PKCS7 padding; the output is standard Base64 with
// padding. The key is deployment configuration, never source: the environment
// variable KELO_AES_KEY, else the value built in with the CMake cache variable
// KELO_AES_KEY (empty by default). It must be 32 ASCII characters.
#include "utils/result.h"

#include <QByteArray>
#include <QString>

namespace kelo {

class AESUtils {
public:
    // Encrypts plainText's UTF-8 bytes with the configured key; `iv` must be 16
    // bytes of UTF-8. A missing or wrong-length key or vector is an error.
    static Result<QString> encrypt(const QString& plainText, const QString& iv);
    // The same with the key given (32 bytes).
    static Result<QString> encrypt(const QString& plainText, const QString& iv, const QByteArray& key);
    // The configured key ("" when none); some callers derive the vector from it.
    static QString keySetting();
};

}  // namespace kelo
