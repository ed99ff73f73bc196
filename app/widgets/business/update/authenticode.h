#pragma once
// The check of a downloaded installer's Windows code signature (Authenticode):
// the signature embedded in the program file must be intact over the file's
// bytes, its certificate must chain to a trusted root and be one for code
// signing, and its signer must be the application's publisher.
//
//   const std::optional<AuthenticodeRefusal> refused =
//       checkAuthenticode(path, QSslConfiguration::defaultConfiguration().caCertificates(), publisher);
//   if (refused) showReason(*refused);
//
// The file is read as the Windows loader reads it (a PE image) and hashed
// with the digest the signature names (SHA-256, -384 or -512; SHA-1 is not
// taken), everything but the checksum, the certificate table's entry and
// the table itself; the table must end the file, so nothing rides along
// unsigned after it. The certificates are checked at the current time;
// revocation is not asked (no service besides the update service is
// reached).
#include <QList>
#include <QSslCertificate>
#include <QString>

#include <optional>

namespace kelo {

enum class AuthenticodeRefusal {
    missing,     // the file is not there or cannot be read
    unsigned_,   // no program file, or one without a signature
    invalid,     // a signature that is damaged or does not match the file (altered after signing)
    untrusted,   // the signer's certificate does not chain to a trusted root, or is not for code signing
    foreign,     // signed, and trusted, but not by the publisher
};

// The first refusal, or nothing when the file is the publisher's. `publisher`
// is the signer's name (the common name of its certificate's subject); an
// empty one trusts no signer. Reads the whole file: call it off the UI thread.
std::optional<AuthenticodeRefusal> checkAuthenticode(const QString& path, const QList<QSslCertificate>& trustedRoots,
                                                     const QString& publisher);

}  // namespace kelo
