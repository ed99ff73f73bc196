#pragma once
// The update client: asks the update service for the newest version of the
// brand's installation, downloads an installer and checks its Windows code
// signature.
//
// The check is GET <base>api/win-update-json?brandId&currentVersion&flavor=kelo
// with a client of its own (no back-end base address, headers or envelope);
// https only, plain http to loopback alone. Any failure of the request counts
// as "no newer version"; a reply whose "version" is not a text, or a version
// part that is no number, fails the check.
//
// A download (http or https: the signature below guards the file) streams
// to a private folder of the temporary directory (owner only), under the URL's last segment when that is a plain file name, else a
// fixed name. The installer must carry an Authenticode signature that chains
// to a trusted root and whose signer is the publisher (authenticode.h),
// checked off the UI thread.
//
//   KeloUpdateClient client({.baseUrl = QUrl(u"https://update.example/"_s), .publisher = u"Kelo Ltd"_s});
//   client.install(scope->read(appUpdateCheckProvider));
#include "utils/validators.h"
#include "utils/future.h"
#include "utils/result.h"
#include "widgets/business/state/app_update_check.h"

#include <QList>
#include <QObject>
#include <QSslCertificate>
#include <QString>
#include <QUrl>

#include <chrono>
#include <memory>
#include <optional>

class QNetworkAccessManager;
class QTemporaryDir;

namespace kelo {

struct KeloUpdateConfig {
    QUrl baseUrl;
    // The signer an installer must carry (its certificate's common name);
    // empty trusts no installer.
    QString publisher;
    // The roots a signer's certificate must chain to; none: the system's.
    std::optional<QList<QSslCertificate>> trustedRoots;
    std::chrono::milliseconds timeout{15000};  // without any data for this long, a request fails
    // The build's settings (KELO_UPDATE_BASE, KELO_UPDATE_PUBLISHER).
    static KeloUpdateConfig fromBuild();
};

class KeloUpdateClient : public QObject {
    Q_OBJECT
public:
    explicit KeloUpdateClient(KeloUpdateConfig config, QObject* parent = nullptr);
    ~KeloUpdateClient() override;

    Future<Result<CheckNewVersionModel>> checkNewVersion(qint64 brandId, const CheckNewVersionModel& running);
    std::shared_ptr<AppUpdateCheck::Download> download(const QString& url, std::function<void(double)> onProgress);
    Future<Result<void>> verify(const QString& path) const;

    // Puts the check, the download and the verification into `check`.
    void install(AppUpdateCheck* check);

    // The file name a download takes from its URL.
    static QString targetName(const QUrl& url);
    // received / total cut (not rounded) to two fraction digits; 0 when the total is unknown.
    static double progressOf(qint64 received, qint64 total);
    // The folder downloads go to (made on first use, owner only).
    QString downloadFolder();

private:
    KeloUpdateConfig config_;
    QNetworkAccessManager* http_;
    std::unique_ptr<QTemporaryDir> folder_;
};

}  // namespace kelo
