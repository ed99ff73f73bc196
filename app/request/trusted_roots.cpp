/*
 * Parses a PEM bundle and appends its certificates to Qt's default TLS configuration.
 */
#include "request/trusted_roots.h"

#include <QSslCertificate>
#include <QSslConfiguration>

namespace kelo {

Result<void> initTrustedRoots(const QByteArray& pem) {
    const QList<QSslCertificate> certs = QSslCertificate::fromData(pem, QSsl::Pem);
    // Returning here leaves the default configuration unchanged.
    if (certs.isEmpty() || certs.first().isNull()) return Error::parse(QStringLiteral("no PEM certificate in the root certificate asset"));
    // This is a copy, so the additions take effect only once it is set back below.
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    config.addCaCertificates(certs);
    QSslConfiguration::setDefaultConfiguration(config);
    return {};
}

}  // namespace kelo
