#pragma once
// The spoken notices that ship with the application, and the order-calling
// announcement made of them.
//
// Sounds are named by their path below "assets/": "bgm/cashok.mp3" is the
// Chinese clip, "bgm_en/cashok.mp3" its English recording. Callers name the
// Chinese one and bgmAsset() picks the recording of the current language.
// The clips are compiled into the application (Qt resources, ":/assets/...");
// they all share one MP3 format, so clips joined byte by byte play as one
// file (scripts/make-voice-clips makes them).
//
//   player->playAsset(kelo::bgmAssetPath(u"bgm/cashok.mp3"_qs));
//
//   auto file = kelo::fileMerge(kelo::orderCallingBgmAssetPaths(9, u"A12"_qs));
//   if (file && !file->isEmpty()) player->playFile(*file, 1.4, kelo::VoicePlayer::RemoveWhenDone);
#include "i18n/app_locale.h"
#include "utils/result.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace kelo {

// The sounds below "bgm/" that have an English recording under "bgm_en/"
// ("cashok.mp3", "reserve/desk_order_cancel.mp3", ...); every other sound
// ("ding.mp3") serves both languages.
const QStringList& bgmEnglishSounds();

// The sound path below "assets/" for the language: "bgm/cashok.mp3" becomes
// "bgm_en/cashok.mp3" in English; a path without an English recording stays.
QString bgmAsset(const QString& path, AppLocale locale);
QString bgmAsset(const QString& path);  // the current language
// "assets/" followed by bgmAsset(path).
QString bgmAssetPath(const QString& path, AppLocale locale);
QString bgmAssetPath(const QString& path);

// The clips that call out an order's calling code, in playing order: the
// platform's name (source 9 Meituan, 10 Ele.me, 18 JD; none for others), in
// English "Customer", each character of the code (a digit in the language,
// a letter as its name, the same clip in both languages), then "号顾客请取餐"
// in Chinese or "please pick up" in English. Paths start with "assets/".
QStringList orderCallingBgmAssetPaths(std::optional<qint64> source, QStringView code, AppLocale locale);
QStringList orderCallingBgmAssetPaths(std::optional<qint64> source, QStringView code);

// Where the application's assets live for a path that starts with "assets/".
QString assetResourcePath(const QString& assetPath);
// The bytes of an asset; an Error::Kind::Io for one that does not exist.
Result<QByteArray> loadAsset(const QString& assetPath);

// The folder of merged clips: "voice" in the application's own data folder.
QString voiceCacheDir();

// Joins the assets' bytes, in order and without re-encoding, into a new file
// of `dir` with a name of its own ("call-XXXXXX.mp3", owner-only), and gives
// its path; "" for an empty list. Each merge makes its own file, so an
// announcement that is still playing is never overwritten, and nothing is
// written to the shared temporary folder, where another user could plant a
// link under a known name. Merged files older than ten minutes are removed
// on the way. A missing asset is an Error::Kind::Io; then nothing is written.
Result<QString> fileMerge(const QStringList& assetPaths, const QString& dir = voiceCacheDir());

}  // namespace kelo
