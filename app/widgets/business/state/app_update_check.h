#pragma once
// How the screens ask whether a newer version of the application exists. The
// screens may not reach the network themselves; start-up installs the update
// client's check here (setChecker). Without one, or when the check fails,
// there is no newer version: the result names only the running version.
//
//   scope->read(appUpdateCheckProvider)->checkNewVersion().then(this, [this](const Result<CheckNewVersionModel>& r) {
//       if (r && hasNewVersion(*r)) showBadge();
//   });
#include "provider/provider_scope.h"
#include "utils/future.h"
#include "utils/result.h"
#include "utils/seam.h"
#include "utils/validators.h"

#include <QObject>

#include <functional>
#include <memory>

namespace kelo {

// A newer version is offered (with the address of its installer).
inline bool hasNewVersion(const CheckNewVersionModel& m) { return !m.version.isEmpty() && !m.downloadUrl.isEmpty(); }

class AppUpdateCheck : public QObject {
    Q_OBJECT
public:
    // The check of the update service for the signed-in brand.
    using Checker = std::function<Future<Result<CheckNewVersionModel>>(qint64 brandId)>;

    void setChecker(Checker checker) { checker_ = std::move(checker); }
    bool hasChecker() const { return bool(checker_); }
    // The brand the check names (the global state's signed-in brand).
    void setBrandSource(std::function<qint64()> brand) { brand_ = std::move(brand); }

    Future<Result<CheckNewVersionModel>> checkNewVersion() const;

    // One download of an installer: progress from 0 to 1 (cut, not rounded,
    // to two fraction digits; 0 until the end when no size is reported), the
    // file's path at the end, or the failure. cancel() ends it; its future
    // then fails.
    class Download {
    public:
        virtual ~Download() = default;
        virtual Future<Result<QString>> finished() = 0;
        virtual void cancel() = 0;
    };
    using Downloader = std::function<std::shared_ptr<Download>(const QString& url, std::function<void(double)> onProgress)>;
    // Checks that the downloaded file is the publisher's (its own code
    // signature); only then may it be started. Off the UI thread.
    using Verifier = std::function<Future<Result<void>>(const QString& path)>;

    void setDownloader(Downloader downloader) { downloader_ = std::move(downloader); }
    void setVerifier(Verifier verifier) { verifier_ = std::move(verifier); }
    // Without an installed downloader the download fails at once.
    std::shared_ptr<Download> download(const QString& url, std::function<void(double)> onProgress) const;
    // Without an installed verifier nothing is trusted.
    Future<Result<void>> verify(const QString& path) const;
    // The running application: its version text and build number.
    static CheckNewVersionModel runningVersion();

private:
    Seam<Future<Result<CheckNewVersionModel>>(qint64 brandId), "AppUpdateCheck.checker", "widgets/business"> checker_;
    Seam<std::shared_ptr<Download>(const QString& url, std::function<void(double)> onProgress),
         "AppUpdateCheck.downloader", "widgets/business">
        downloader_;
    Seam<Future<Result<void>>(const QString& path), "AppUpdateCheck.verifier", "widgets/business"> verifier_;
    Seam<qint64(), "AppUpdateCheck.brandSource", "widgets/business"> brand_;
};

inline const Provider<AppUpdateCheck> appUpdateCheckProvider{
    "appUpdateCheckProvider", [](ProviderScope&) { return std::make_shared<AppUpdateCheck>(); }, ProviderLife::process};

}  // namespace kelo
