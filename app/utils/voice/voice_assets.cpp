/*
 * Maps the name of a sound to the path of its bundled clip in the right language, lists the clips
 * of an order call, and joins such a list into one MP3 on disk. The overloads without a locale
 * read the current one at each call, so a language change takes effect from the next sound on.
 * fileMerge() loads all clips into memory before it touches the folder, then clears out old
 * merges, and writes last.
 */
#include "utils/voice/voice_assets.h"

#include "i18n/locale_settings.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <QTemporaryFile>

// Stays at global scope because voice_player.cpp declares the same category there; inside kelo its
// definition would no longer match.
Q_LOGGING_CATEGORY(lcVoice, "kelo.voice")

using namespace Qt::StringLiterals;

namespace kelo {

namespace {

// The trailing slash keeps "bgm_en/..." from matching this prefix, so bgmAsset() passes an English
// path through unchanged.
const QString kBgm = QStringLiteral("bgm/");
const QString kBgmEn = QStringLiteral("bgm_en/");
const QString kAssets = QStringLiteral("assets/");
const QString kMergedPrefix = QStringLiteral("call-");

// Must outlast the wait and the playing of an announcement, since the sweep looks at a file's age
// and not at whether it is in use.
constexpr qint64 kMergedLifetimeMs = 10 * 60 * 1000;

AppLocale currentLocale() { return LocaleSettings::instance().currentLocale(); }

// At 12:00 this deletes merges last changed before 11:50. The name pattern spares other files in
// the folder, and a file that cannot be removed is tried again at the next merge.
void removeStaleMerges(const QDir& dir) {
    const QDateTime oldest = QDateTime::currentDateTime().addMSecs(-kMergedLifetimeMs);
    const QFileInfoList files =
        dir.entryInfoList({kMergedPrefix + u"*.mp3"}, QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    for (const QFileInfo& f : files) {
        if (f.lastModified() < oldest) QFile::remove(f.absoluteFilePath());
    }
}

}  // namespace

// Names are relative to "bgm/", subfolder included. bgmAsset() trusts this list without looking
// for the clip, so an entry needs its recording under "bgm_en/".
const QStringList& bgmEnglishSounds() {
    static const QStringList sounds = {
        QStringLiteral("abnormal_accept_orders.mp3"),
        QStringLiteral("cashok.mp3"),
        QStringLiteral("dish_order.mp3"),
        QStringLiteral("eatin_order.mp3"),
        QStringLiteral("human_sound.mp3"),
        QStringLiteral("mqtt_offline.mp3"),
        QStringLiteral("no_accepts_orders.mp3"),
        QStringLiteral("offline.mp3"),
        QStringLiteral("order_calling_elm.mp3"),
        QStringLiteral("order_calling_jd.mp3"),
        QStringLiteral("order_calling_meituan.mp3"),
        QStringLiteral("paycode.mp3"),
        QStringLiteral("reserve/desk_order_cancel.mp3"),
        QStringLiteral("reserve/desk_order_success.mp3"),
        QStringLiteral("rider_accept_orders.mp3"),
        QStringLiteral("selffetch_order.mp3"),
        QStringLiteral("selffetch_order_success1.mp3"),
        QStringLiteral("selffetch_order_success2.mp3"),
        QStringLiteral("takeout_elm.mp3"),
        QStringLiteral("takeout_jd.mp3"),
        QStringLiteral("takeout_meituan.mp3"),
        QStringLiteral("takeout_order.mp3"),
    };
    return sounds;
}

QString bgmAsset(const QString& path, AppLocale locale) {
    if (locale == AppLocale::zh || !path.startsWith(kBgm)) return path;
    const QString rest = path.mid(kBgm.size());
    return bgmEnglishSounds().contains(rest) ? kBgmEn + rest : path;
}

QString bgmAsset(const QString& path) { return bgmAsset(path, currentLocale()); }

QString bgmAssetPath(const QString& path, AppLocale locale) { return kAssets + bgmAsset(path, locale); }

QString bgmAssetPath(const QString& path) { return bgmAssetPath(path, currentLocale()); }

// Source 9 with code "A12" gives six paths in English: platform, prefix, letter/a, money/1,
// money/2, suffix. Chinese has no prefix and gives five.
QStringList orderCallingBgmAssetPaths(std::optional<qint64> source, QStringView code, AppLocale locale) {
    const bool zh = locale == AppLocale::zh;
    QStringList paths;
    // An empty optional equals no number, so an order without a source gets no platform clip.
    if (source == 9) paths << bgmAssetPath(QStringLiteral("bgm/order_calling_meituan.mp3"), locale);
    else if (source == 10) paths << bgmAssetPath(QStringLiteral("bgm/order_calling_elm.mp3"), locale);
    else if (source == 18) paths << bgmAssetPath(QStringLiteral("bgm/order_calling_jd.mp3"), locale);
    // Prefix, digits and suffix spell out their folder because bgmEnglishSounds() does not list
    // them; bgmAsset() would leave them under "bgm/".
    if (!zh) paths << QStringLiteral("assets/bgm_en/order_calling_prefix.mp3");
    for (QChar c : code) {
        if (c >= u'0' && c <= u'9')
            paths << (zh ? u"assets/bgm/money/"_s : u"assets/bgm_en/money/"_s) + c + u".mp3";
        else
            paths << u"assets/bgm/letter/"_s + c.toLower() + u".mp3";
    }
    paths << (zh ? QStringLiteral("assets/bgm/order_calling.mp3") : QStringLiteral("assets/bgm_en/order_calling_suffix.mp3"));
    return paths;
}

QStringList orderCallingBgmAssetPaths(std::optional<qint64> source, QStringView code) {
    return orderCallingBgmAssetPaths(source, code, currentLocale());
}

QString assetResourcePath(const QString& assetPath) { return u":/"_s + assetPath; }

Result<QByteArray> loadAsset(const QString& assetPath) {
    QFile file(assetResourcePath(assetPath));
    if (!file.open(QIODevice::ReadOnly)) return Error::io(QStringLiteral("missing sound asset: ") + assetPath);
    return file.readAll();
}

QString voiceCacheDir() {
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + u"/voice";
}

Result<QString> fileMerge(const QStringList& assetPaths, const QString& dir) {
    if (assetPaths.isEmpty()) return QString();
    QByteArray bytes;
    for (const QString& path : assetPaths) {
        Result<QByteArray> clip = loadAsset(path);
        if (!clip) return clip.error();
        bytes += *clip;
    }
    QDir folder(dir);
    if (!folder.mkpath(u"."_s)) return Error::io(QStringLiteral("cannot create ") + dir);
    // Applied on each merge, so a folder that already existed is narrowed too. The execute bit is
    // what lets the owner enter it.
    QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    removeStaleMerges(folder);

    QTemporaryFile out(folder.filePath(kMergedPrefix + u"XXXXXX.mp3"));
    // Otherwise the file would vanish when `out` is destroyed on return, before the caller could
    // play it.
    out.setAutoRemove(false);
    if (!out.open()) return Error::io(QStringLiteral("cannot create a file in ") + dir + u": " + out.errorString());
    // The flush brings out errors, such as a full disk, that buffered writing would hide until
    // after the path was handed out.
    const bool written = out.write(bytes) == bytes.size() && out.flush();
    const QString path = out.fileName();
    out.close();
    if (!written) {
        // With auto-removal off, a partly written file has to be deleted by hand.
        QFile::remove(path);
        return Error::io(QStringLiteral("cannot write ") + path);
    }
    qCDebug(lcVoice) << "merged" << assetPaths.size() << "clips into" << path;
    return path;
}

}  // namespace kelo
