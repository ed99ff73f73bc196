#include "widgets/business/state/app_update_check.h"

#include <QCoreApplication>

namespace kelo {

CheckNewVersionModel AppUpdateCheck::runningVersion() {
    CheckNewVersionModel m;
    m.currentVersion = QCoreApplication::applicationVersion();
    // The build number is the last part of the version text (1.8.2 → 2).
    m.buildNumber = m.currentVersion.section(u'.', -1).toLongLong();
    return m;
}

Future<Result<CheckNewVersionModel>> AppUpdateCheck::checkNewVersion() const {
    if (!checker_) return Future<Result<CheckNewVersionModel>>::ready(runningVersion());
    return checker_(brand_ ? brand_() : 0);
}

namespace {

class FailedDownload : public AppUpdateCheck::Download {
public:
    Future<Result<QString>> finished() override {
        return Future<Result<QString>>::ready(Error::io(QStringLiteral("no update client")));
    }
    void cancel() override {}
};

}  // namespace

std::shared_ptr<AppUpdateCheck::Download> AppUpdateCheck::download(const QString& url,
                                                                   std::function<void(double)> onProgress) const {
    if (!downloader_) return std::make_shared<FailedDownload>();
    return downloader_(url, std::move(onProgress));
}

Future<Result<void>> AppUpdateCheck::verify(const QString& path) const {
    if (!verifier_) return Future<Result<void>>::ready(Error::io(QStringLiteral("no package verifier")));
    return verifier_(path);
}

}  // namespace kelo

#include "moc_app_update_check.cpp"
