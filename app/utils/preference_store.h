#pragma once
// The persistent key-value preference store: one JSON object in a file in the
// application-support directory, with text, integer and boolean values.
//
// Every change is written at once and atomically (a new file, then a rename),
// so a crash leaves either the old or the new file, never half of one. The file
// is readable by its user only: it holds the sign-in token.
//
// setStringInBackground is for values saved after every small change (the
// cart): the value is in the store at once, and the file is written on a
// writer thread, in order, a newer state replacing one not yet written. Every
// other change first waits for that writer, so the file never goes back in
// time. A kill loses at most the states not yet written.
#include "utils/json/json.h"
#include "utils/result.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace kelo {

class PreferenceStore : public QObject {
    Q_OBJECT
public:
    // Opens (or creates) the store backed by `filePath`. Fails with Kind::Parse
    // when the file is damaged (not JSON, not an object, a value of another
    // type than text, integer or boolean) and Kind::Io when it cannot be read.
    static Result<std::unique_ptr<PreferenceStore>> open(const QString& filePath);
    // The backing file in the application-support directory.
    static QString defaultFilePath();

    std::optional<QString> getString(const QString& key) const;
    std::optional<qint64> getInt(const QString& key) const;
    std::optional<bool> getBool(const QString& key) const;
    bool containsKey(const QString& key) const;
    QStringList getKeys() const;

    Result<void> setString(const QString& key, const QString& value);
    // As setString, but the file is written off the calling thread. A failed
    // write keeps the value in the store, says saveFailed and is tried again
    // every second until it is on the disk (then saveRecovered), or until a
    // newer save writes the whole state.
    void setStringInBackground(const QString& key, const QString& value);
    // As above for a text that is dear to make (the cart's JSON): `make` runs
    // once, on the writer thread or at the first read of the key, whichever
    // comes first, so it must read only what it captured by value.
    void setStringInBackground(const QString& key, std::function<QString()> make);
    // As setInt, written off the calling thread as setStringInBackground is:
    // for a value the UI thread saves while it builds a page.
    void setIntInBackground(const QString& key, qint64 value);
    // Waits until every change is on the disk (the last write's result).
    Result<void> flush();
    Result<void> setInt(const QString& key, qint64 value);
    Result<void> setBool(const QString& key, bool value);
    Result<void> remove(const QString& key);
    Result<void> clear();

    QString filePath() const;
    ~PreferenceStore() override;

signals:
    void changed(const QString& key);
    // A background save could not be written (a full disk, a read-only
    // folder): the values stay in memory and are written once it can be.
    // Said once until a save works again (saveRecovered).
    void saveFailed(const QString& message);
    void saveRecovered();

private:
    PreferenceStore();
    struct Impl;
    std::unique_ptr<Impl> d_;
};

// Receives the failures of the start-up repair: a message, the error and a hint
// map (the entry point hands them to the crash reporter).
using PrefsFailureReporter = std::function<void(const QString& message, const Error& error, const Json& hint)>;

// Opens the store at start-up. A store that cannot be opened is reported; a
// damaged file is deleted (the sign-in and settings in it are lost: the
// cashier signs in again) and an empty store is opened in its place. When
// that fails too, the result is an error naming both failures ("first:
// <error>; second: <error>"), and the caller ends start-up.
Result<std::unique_ptr<PreferenceStore>> safeInitPrefs(const QString& path, const PrefsFailureReporter& reporter);

}  // namespace kelo
