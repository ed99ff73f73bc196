#include "utils/preference_store.h"

#include "utils/atomic_file.h"
#include "utils/json/json.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QPointer>
#include <QStandardPaths>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

Q_LOGGING_CATEGORY(lcPrefs, "kelo.prefs")

namespace kelo {

// A text that is dear to make (the cart's JSON): made once, by the writer
// thread or by the first read of its key, whichever comes first. The maker
// reads only what it captured by value, so either thread may run it.
class DeferredText {
public:
    explicit DeferredText(std::function<QString()> make) : make_(std::move(make)) {}
    const QString& get() {
        std::call_once(once_, [this] {
            text_ = make_();
            make_ = nullptr;
        });
        return text_;
    }

private:
    std::once_flag once_;
    std::function<QString()> make_;
    QString text_;
};

using DeferredTexts = std::vector<std::pair<QString, std::shared_ptr<DeferredText>>>;

// One thread that writes the file for setStringInBackground. Only the newest
// state waits: a state replaced before its turn is never written. A state
// that could not be written (a full disk, a folder made read-only) is kept
// and written again every `kRetryEvery` until it is on the disk or a newer
// state (or a direct save of the whole store) takes its place.
class PrefsWriter {
public:
    static constexpr std::chrono::milliseconds kRetryEvery{1000};
    // Runs on the writer thread after each write that changed the outcome:
    // false when a write failed after one that worked, true when one worked
    // after one that failed.
    using Outcome = std::function<void(bool written, const Error& error)>;

    PrefsWriter(QString path, Outcome outcome)
        : path_(std::move(path)), outcome_(std::move(outcome)), thread_([this] { run(); }) {}
    ~PrefsWriter() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        thread_.join();  // the last state is written first
    }
    // A copy of the values: their texts are shared, so the copy is cheap, and
    // writing them out as JSON happens on the writer thread too.
    // Deferred texts are made here, before the state is written.
    // `released`: texts the store no longer holds, let go of here.
    void submit(Json values, DeferredTexts deferred, std::vector<std::shared_ptr<DeferredText>> released = {}) {
        {
            std::lock_guard lock(mutex_);
            pending_ = std::move(values);
            for (auto& text : released) dropped_.push_back(std::move(text));
            // A replaced text that was never made still holds what its maker
            // captured (a whole cart): let the writer let go of it.
            for (auto& d : pendingDeferred_) dropped_.push_back(std::move(d.second));
            pendingDeferred_ = std::move(deferred);
            hasPending_ = true;
            ++generation_;
            retry_.reset();
        }
        wake_.notify_all();
    }
    // Until nothing waits and nothing is being written (a state waiting for
    // its retry does not count); the last write's result.
    Result<void> waitIdle() {
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [this] { return !hasPending_ && !writing_; });
        return last_;
    }
    // Writes the whole store in place of any state still to be retried, so
    // the file never goes back to an older one.
    Result<void> writeDirect(const QByteArray& text) {
        std::lock_guard file(fileMutex_);
        {
            std::lock_guard lock(mutex_);
            ++generation_;
            retry_.reset();
        }
        Result<void> written = writeFileAtomically(path_, text);
        record(written);
        return written;
    }

private:
    void run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            if (retry_ && !hasPending_ && !stopping_) {
                wake_.wait_for(lock, kRetryEvery, [this] { return hasPending_ || stopping_; });
            } else {
                wake_.wait(lock, [this] { return hasPending_ || stopping_ || retry_; });
            }
            if (!hasPending_ && !retry_) return;  // stopping, all written
            if (!hasPending_) {
                retryOnce(lock);
                if (stopping_) return;
                continue;
            }
            Json values = std::move(pending_);
            const DeferredTexts deferred = std::move(pendingDeferred_);
            pendingDeferred_.clear();
            std::vector<std::shared_ptr<DeferredText>> dropped = std::move(dropped_);
            dropped_.clear();
            hasPending_ = false;
            writing_ = true;
            const quint64 generation = generation_;
            lock.unlock();
            dropped.clear();
            for (const auto& [key, text] : deferred) values.set(key, text->get());
            QByteArray text = Json::write(values);
            Result<void> written = writeAt(generation, text);
            lock.lock();
            if (!written && generation == generation_) retry_ = std::move(text);
            writing_ = false;
            idle_.notify_all();
        }
    }
    // The kept state once more, unless something newer came meanwhile.
    void retryOnce(std::unique_lock<std::mutex>& lock) {
        const QByteArray text = *retry_;
        const quint64 generation = generation_;
        lock.unlock();
        const Result<void> written = writeAt(generation, text);
        lock.lock();
        if (written && generation == generation_) retry_.reset();
    }
    // Writes `text` unless a newer state was submitted or written since.
    Result<void> writeAt(quint64 generation, const QByteArray& text) {
        std::lock_guard file(fileMutex_);
        {
            std::lock_guard lock(mutex_);
            if (generation != generation_) return {};
        }
        Result<void> written = writeFileAtomically(path_, text);
        record(written);
        return written;
    }
    void record(const Result<void>& written) {
        bool changed = false;
        {
            std::lock_guard lock(mutex_);
            changed = bool(written) != bool(last_);
            last_ = written;
        }
        if (!written) qCWarning(lcPrefs).noquote() << "saving the preferences failed:" << written.error().message;
        if (changed && outcome_) outcome_(bool(written), written ? Error{} : written.error());
    }

    const QString path_;
    const Outcome outcome_;
    std::mutex mutex_;
    std::mutex fileMutex_;  // one writer of the file at a time, this thread or a direct save
    std::condition_variable wake_;
    std::condition_variable idle_;
    Json pending_;
    DeferredTexts pendingDeferred_;
    std::vector<std::shared_ptr<DeferredText>> dropped_;
    std::optional<QByteArray> retry_;  // the newest state, not written yet
    quint64 generation_ = 0;            // of the newest state submitted or written
    bool hasPending_ = false;
    bool writing_ = false;
    bool stopping_ = false;
    Result<void> last_;
    std::thread thread_;  // last: starts once the rest is set up
};

struct PreferenceStore::Impl {
    QString path;
    Json values = Json::object();  // keys in the order they were first set
    std::unique_ptr<PrefsWriter> writer;  // made at the first background save
    // Keys whose value is still to be made; `values` holds a placeholder.
    DeferredTexts deferred;
    // Replaced deferred texts, for the writer to let go of: a made one holds
    // the whole text (a long cart's megabytes), whose freeing, its pages
    // given back to the system, would cost the UI thread the size of the
    // cart on every change.
    std::vector<std::shared_ptr<DeferredText>> released;

    std::shared_ptr<DeferredText> deferredOf(const QString& key) const {
        for (const auto& [k, text] : deferred)
            if (k == key) return text;
        return nullptr;
    }
    void dropDeferred(const QString& key) {
        std::erase_if(deferred, [&](auto& kv) {
            if (kv.first != key) return false;
            if (writer) released.push_back(std::move(kv.second));
            return true;
        });
    }
    // Puts the deferred texts into the values (the writer has usually made
    // them already).
    void materialize() {
        for (const auto& [key, text] : deferred) values.set(key, text->get());
        deferred.clear();
    }
    void submitBackground(PreferenceStore* q) {
        if (!writer) {
            QPointer<PreferenceStore> store(q);
            writer = std::make_unique<PrefsWriter>(path, [store](bool written, const Error& error) {
                // Told on the store's own thread.
                QMetaObject::invokeMethod(
                    store.data(),
                    [store, written, error] {
                        if (!store) return;
                        if (written) emit store->saveRecovered();
                        else emit store->saveFailed(error.message);
                    },
                    Qt::QueuedConnection);
            });
        }
        writer->submit(values, deferred, std::exchange(released, {}));
    }

    Result<void> save() {
        // A background state still waiting would land after this one.
        if (!writer) return writeFileAtomically(path, Json::write(values));
        (void)writer->waitIdle();
        return writer->writeDirect(Json::write(values));
    }

    // Applies `change` and writes the file, then tells about the changed keys;
    // on a failed write the store keeps the values that are on the disk.
    template <typename F>
    Result<void> update(PreferenceStore* q, const QStringList& keys, F&& change) {
        materialize();
        Json before = values;
        change(values);
        if (values == before) return {};
        Result<void> written = save();
        if (!written) {
            values = std::move(before);
            qCWarning(lcPrefs).noquote() << "saving the preferences failed:" << written.error().message;
            return written;
        }
        for (const QString& key : keys) emit q->changed(key);
        return written;
    }
};

namespace {

Result<Json> readPrefsFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return Error::io(path + QStringLiteral(": ") + file.errorString());
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) return Error::io(path + QStringLiteral(": ") + file.errorString());
    Result<Json> parsed = Json::parse(bytes);
    if (!parsed) return Error::parse(path + QStringLiteral(": not JSON: ") + parsed.error().message);
    if (!parsed->isObject()) return Error::parse(path + QStringLiteral(": not a JSON object"));
    for (const auto& [key, value] : parsed->toObject()) {
        if (!value.isString() && !value.isInt() && !value.isBool())
            return Error::parse(path + QStringLiteral(": the value of \"") + key + QStringLiteral("\" is ") +
                                QLatin1StringView(Json::typeName(value.type())) +
                                QStringLiteral(", not a text, integer or boolean"));
    }
    return parsed;
}

}  // namespace

PreferenceStore::PreferenceStore() : d_(std::make_unique<Impl>()) {}
PreferenceStore::~PreferenceStore() = default;

QString PreferenceStore::defaultFilePath() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
           QStringLiteral("/shared_preferences.json");
}

Result<std::unique_ptr<PreferenceStore>> PreferenceStore::open(const QString& filePath) {
    const QFileInfo info(filePath);
    if (!QDir().mkpath(info.absolutePath()))
        return Error::io(info.absolutePath() + QStringLiteral(": cannot create the folder"));
    std::unique_ptr<PreferenceStore> store(new PreferenceStore());
    store->d_->path = info.absoluteFilePath();
    if (info.exists()) {
        Result<Json> values = readPrefsFile(store->d_->path);
        if (!values) return values.error();
        store->d_->values = std::move(values).value();
        // A file from an older writer may be readable by others; it holds the sign-in.
        constexpr auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
        if ((QFile::permissions(store->d_->path) & ~(ownerOnly | QFileDevice::ReadUser | QFileDevice::WriteUser)) != 0)
            QFile::setPermissions(store->d_->path, ownerOnly);
    }
    removeStaleAtomicTemps(store->d_->path);
    return store;
}

std::optional<QString> PreferenceStore::getString(const QString& key) const {
    if (const auto text = d_->deferredOf(key)) return text->get();
    const Json* v = d_->values.find(key);
    if (!v || !v->isString()) return std::nullopt;
    return v->toString();
}

std::optional<qint64> PreferenceStore::getInt(const QString& key) const {
    const Json* v = d_->values.find(key);
    if (!v || !v->isInt()) return std::nullopt;
    return v->toInt();
}

std::optional<bool> PreferenceStore::getBool(const QString& key) const {
    const Json* v = d_->values.find(key);
    if (!v || !v->isBool()) return std::nullopt;
    return v->toBool();
}

bool PreferenceStore::containsKey(const QString& key) const { return d_->values.find(key) != nullptr; }

QStringList PreferenceStore::getKeys() const {
    QStringList keys;
    keys.reserve(qsizetype(d_->values.toObject().size()));
    for (const auto& member : d_->values.toObject()) keys.append(member.first);
    return keys;
}

Result<void> PreferenceStore::setString(const QString& key, const QString& value) {
    return d_->update(this, {key}, [&](Json& values) { values.set(key, value); });
}

void PreferenceStore::setStringInBackground(const QString& key, const QString& value) {
    if (const auto text = d_->deferredOf(key)) {
        if (text->get() == value) return;
        d_->dropDeferred(key);
    } else if (const Json* old = d_->values.find(key); old && old->isString() && old->toString() == value) {
        return;
    }
    d_->values.set(key, value);
    d_->submitBackground(this);
    emit changed(key);
}

void PreferenceStore::setStringInBackground(const QString& key, std::function<QString()> make) {
    d_->dropDeferred(key);
    if (!d_->values.find(key)) d_->values.set(key, QString());  // its place among the keys
    d_->deferred.emplace_back(key, std::make_shared<DeferredText>(std::move(make)));
    d_->submitBackground(this);
    emit changed(key);
}

void PreferenceStore::setIntInBackground(const QString& key, qint64 value) {
    if (const Json* old = d_->values.find(key); old && old->isInt() && old->toInt() == value && !d_->deferredOf(key))
        return;
    d_->dropDeferred(key);
    d_->values.set(key, value);
    d_->submitBackground(this);
    emit changed(key);
}

Result<void> PreferenceStore::flush() { return d_->writer ? d_->writer->waitIdle() : Result<void>{}; }

Result<void> PreferenceStore::setInt(const QString& key, qint64 value) {
    return d_->update(this, {key}, [&](Json& values) { values.set(key, value); });
}

Result<void> PreferenceStore::setBool(const QString& key, bool value) {
    return d_->update(this, {key}, [&](Json& values) { values.set(key, value); });
}

Result<void> PreferenceStore::remove(const QString& key) {
    return d_->update(this, {key}, [&](Json& values) { values.remove(key); });
}

Result<void> PreferenceStore::clear() {
    return d_->update(this, getKeys(), [](Json& values) { values = Json::object(); });
}

QString PreferenceStore::filePath() const { return d_->path; }

// --- start-up repair --------------------------------------------------------

Result<std::unique_ptr<PreferenceStore>> safeInitPrefs(const QString& path, const PrefsFailureReporter& reporter) {
    auto report = [&](const QString& message, const Error& error, const Json& hint) {
        if (reporter) reporter(message, error, hint);
    };
    Result<std::unique_ptr<PreferenceStore>> first = PreferenceStore::open(path);
    if (first) return first;
    const Error firstError = first.error();
    qCWarning(lcPrefs).noquote() << "the preference store cannot be opened:" << firstError.message;
    report(QStringLiteral("preference store initialisation failed"), firstError,
           Json::object({{QStringLiteral("action"), QStringLiteral("尝试删除损坏文件")}}));

    // The damaged file is deleted, sign-in and settings with it: a copy kept
    // beside it would keep the sign-in token on the disk. A folder in its
    // place is not ours to delete.
    QString removeFailure;
    const QFileInfo info(path);
    if ((info.exists() || info.isSymLink()) && !info.isDir()) {
        if (QFile::remove(path))
            qCWarning(lcPrefs) << "the damaged preference file was deleted";
        else
            removeFailure = QStringLiteral(" (the damaged file could not be deleted)");
    }

    Result<std::unique_ptr<PreferenceStore>> second = PreferenceStore::open(path);
    if (second) return second;
    const Error& secondError = second.error();
    report(QStringLiteral("preference store second initialisation failed"), secondError,
           Json::object({{QStringLiteral("firstError"), firstError.message},
                         {QStringLiteral("secondError"), secondError.message}}));
    return Error{secondError.kind, QStringLiteral("first: ") +
                                       firstError.message + QStringLiteral("; second: ") + secondError.message +
                                       removeFailure};
}

}  // namespace kelo

#include "moc_preference_store.cpp"
