#include "utils/preference_store.h"

#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <functional>
#include <limits>

#include <fcntl.h>
#include <linux/fs.h>
#include <poll.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace kelo;

namespace {

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeRaw(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

mode_t modeOf(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return 0;
    return st.st_mode & 07777;
}

}  // namespace

class PrefsDir : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path() const { return dir.filePath(QStringLiteral("shared_preferences.json")); }
};

TEST_F(PrefsDir, values_of_each_kind_survive_reopening_in_the_order_they_were_set) {
    {
        auto store = PreferenceStore::open(path());
        ASSERT_TRUE(store) << store.error().message.toStdString();
        ASSERT_TRUE(store.value()->setString(QStringLiteral("KELO_USR_TOKEN"), QStringLiteral("t\"o\\k\n\x01 收银")));
        ASSERT_TRUE(store.value()->setInt(QStringLiteral("KELO_STORE_ID"), std::numeric_limits<qint64>::max()));
        ASSERT_TRUE(store.value()->setInt(QStringLiteral("KELO_BRAND_ID"), -42));
        ASSERT_TRUE(store.value()->setBool(QStringLiteral("KELO_APP_OFFLINE"), false));
        ASSERT_TRUE(store.value()->setString(QStringLiteral("gone"), QStringLiteral("x")));
        ASSERT_TRUE(store.value()->remove(QStringLiteral("gone")));
    }
    auto store = PreferenceStore::open(path());
    ASSERT_TRUE(store);
    PreferenceStore& s = *store.value();
    EXPECT_EQ(s.getKeys(), (QStringList{QStringLiteral("KELO_USR_TOKEN"), QStringLiteral("KELO_STORE_ID"),
                                        QStringLiteral("KELO_BRAND_ID"), QStringLiteral("KELO_APP_OFFLINE")}));
    EXPECT_EQ(s.getString(QStringLiteral("KELO_USR_TOKEN")), QStringLiteral("t\"o\\k\n\x01 收银"));
    EXPECT_EQ(s.getInt(QStringLiteral("KELO_STORE_ID")), std::numeric_limits<qint64>::max());
    EXPECT_EQ(s.getInt(QStringLiteral("KELO_BRAND_ID")), -42);
    EXPECT_EQ(s.getBool(QStringLiteral("KELO_APP_OFFLINE")), false);
    // A value is only given as its own kind.
    EXPECT_FALSE(s.getInt(QStringLiteral("KELO_USR_TOKEN")));
    EXPECT_FALSE(s.getString(QStringLiteral("KELO_STORE_ID")));
    EXPECT_FALSE(s.getBool(QStringLiteral("gone")));
    EXPECT_FALSE(s.containsKey(QStringLiteral("gone")));

    ASSERT_TRUE(s.clear());
    EXPECT_TRUE(s.getKeys().isEmpty());
    EXPECT_TRUE(PreferenceStore::open(path()).value()->getKeys().isEmpty());
}

TEST_F(PrefsDir, changed_is_signalled_only_for_real_changes) {
    auto store = PreferenceStore::open(path());
    ASSERT_TRUE(store);
    QStringList keys;
    QObject::connect(store.value().get(), &PreferenceStore::changed, [&](const QString& key) { keys.append(key); });
    ASSERT_TRUE(store.value()->setInt(QStringLiteral("a"), 1));
    ASSERT_TRUE(store.value()->setInt(QStringLiteral("a"), 1));
    ASSERT_TRUE(store.value()->remove(QStringLiteral("absent")));
    ASSERT_TRUE(store.value()->setBool(QStringLiteral("b"), true));
    ASSERT_TRUE(store.value()->clear());
    EXPECT_EQ(keys, (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("b")}));
}

TEST_F(PrefsDir, file_is_owner_only_whatever_the_umask) {
    const mode_t old = ::umask(0);
    auto store = PreferenceStore::open(path());
    ASSERT_TRUE(store);
    ASSERT_TRUE(store.value()->setString(QStringLiteral("KELO_USR_TOKEN"), QStringLiteral("secret")));
    ::umask(old);
    EXPECT_EQ(modeOf(path()), mode_t(0600));

    // A readable file from an older writer is closed up when opened.
    ::chmod(QFile::encodeName(path()).constData(), 0644);
    ASSERT_TRUE(PreferenceStore::open(path()));
    EXPECT_EQ(modeOf(path()), mode_t(0600));
}

TEST_F(PrefsDir, damaged_files_fail_to_open_as_parse_errors) {
    const QByteArray cases[] = {
        "",                                // cut off before the first byte
        "{\"KELO_STORE_ID\":12,\"KELO_U",  // cut off in the middle
        "not json",
        "[1,2]",
        "\"text\"",
        "{\"a\":1.5}",
        "{\"a\":null}",
        "{\"a\":{\"b\":1}}",
        "{\"a\":[\"b\"]}",
        "{\"a\":1} trailing",
    };
    for (const QByteArray& bytes : cases) {
        writeRaw(path(), bytes);
        auto store = PreferenceStore::open(path());
        ASSERT_FALSE(store) << bytes.constData();
        EXPECT_EQ(store.error().kind, Error::Kind::Parse) << bytes.constData();
    }
}

TEST_F(PrefsDir, a_failed_write_keeps_the_old_values_in_memory_and_on_disk) {
    auto store = PreferenceStore::open(path());
    ASSERT_TRUE(store);
    ASSERT_TRUE(store.value()->setString(QStringLiteral("k"), QStringLiteral("old")));
    const QByteArray before = readAll(path());
    // A folder where the writer's temporary file must go makes the write fail.
    const QString blocker = path() + QStringLiteral(".tmp.") + QString::number(::getpid());
    ASSERT_TRUE(QDir().mkpath(blocker + QStringLiteral("/x")));

    Result<void> r = store.value()->setString(QStringLiteral("k"), QStringLiteral("new"));
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().kind, Error::Kind::Io);
    EXPECT_FALSE(store.value()->setInt(QStringLiteral("other"), 1));
    EXPECT_EQ(store.value()->getString(QStringLiteral("k")), QStringLiteral("old"));
    EXPECT_FALSE(store.value()->containsKey(QStringLiteral("other")));
    EXPECT_EQ(readAll(path()), before);

    ASSERT_TRUE(QDir(blocker).removeRecursively());
    EXPECT_TRUE(store.value()->setString(QStringLiteral("k"), QStringLiteral("new")));
}

namespace {

// A writer process. Started with posix_spawn, which does not copy this large
// test process as the fork behind QProcess does: the test starts 200 of them.
struct SavingChild {
    pid_t pid = -1;
    int out = -1;  // its standard output

    bool start(const QString& file, const char* mode = nullptr) {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) return false;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        const QByteArray path = QFile::encodeName(file);
        char program[] = KELO_PREFS_SAVE_CHILD;
        char* argv[] = {program, const_cast<char*>(path.constData()), const_cast<char*>(mode), nullptr};
        const int rc = ::posix_spawn(&pid, program, &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        out = fds[0];
        return rc == 0;
    }
    // True once the child reports that its saving is under way.
    bool waitUntilSaving() const {
        pollfd p{out, POLLIN, 0};
        char c = 0;
        return ::poll(&p, 1, 10000) == 1 && ::read(out, &c, 1) == 1;
    }
    // Kills the child and gives the signal that ended it (0 when none did).
    int kill() {
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ::close(out);
        pid = -1;
        return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    }
    // A failed assertion leaves no writer running.
    ~SavingChild() {
        if (pid > 0) kill();
    }
};

}  // namespace

// Kills processes that save without pause, 200 times at random moments: each
// file must always be a complete save with owner-only access. Four writers run
// side by side on files of their own, so the starts of the processes overlap.
TEST_F(PrefsDir, a_killed_writer_leaves_the_old_or_the_new_file) {
    constexpr int lanes = 4;
    QString files[lanes];
    qint64 lastGen[lanes] = {};
    for (int lane = 0; lane < lanes; ++lane) {
        files[lane] = dir.filePath(QStringLiteral("lane%1.json").arg(lane));
        ASSERT_TRUE(PreferenceStore::open(files[lane]).value()->setInt(QStringLiteral("gen"), 0));
    }
    QRandomGenerator random(20240601);
    for (int round = 0; round < 200 / lanes; ++round) {
        SavingChild children[lanes];
        for (int lane = 0; lane < lanes; ++lane) ASSERT_TRUE(children[lane].start(files[lane]));
        for (int lane = 0; lane < lanes; ++lane) {
            ASSERT_TRUE(children[lane].waitUntilSaving()) << "round " << round;
            ::usleep(useconds_t(random.bounded(0, 4000)));  // a few saves of about a millisecond each
            ASSERT_EQ(children[lane].kill(), SIGKILL) << "round " << round;
        }
        for (int lane = 0; lane < lanes; ++lane) {
            const std::string where = "round " + std::to_string(round) + ", lane " + std::to_string(lane);
            ASSERT_EQ(modeOf(files[lane]), mode_t(0600)) << where;
            auto store = PreferenceStore::open(files[lane]);
            ASSERT_TRUE(store) << where << ": " << store.error().message.toStdString();
            const qint64 gen = store.value()->getInt(QStringLiteral("gen")).value_or(-1);
            // Saves only go forward: a cut-off save leaves the one before it.
            ASSERT_GE(gen, lastGen[lane]) << where;
            lastGen[lane] = gen;
            if (auto payload = store.value()->getString(QStringLiteral("payload"))) {
                const qsizetype colon = payload->indexOf(QLatin1Char(':'));
                const qint64 written = payload->left(colon).toLongLong();
                // The payload is saved just before its generation number.
                ASSERT_TRUE(written == gen || written == gen + 1) << where;
                ASSERT_EQ(payload->mid(colon + 1), QString(16 * 1024, QChar(u'a' + char16_t(written % 26)))) << where;
            }
        }
    }
    // Temporary files of the killed writers do not pile up.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), lanes);
}

// The cart is saved after every change from the screen; its writes must not
// hold the screen up, nor land out of order, nor be lost at a normal end.
TEST_F(PrefsDir, background_saves_are_read_at_once_written_in_order_and_kept_at_the_end) {
    const QString file = dir.filePath(QStringLiteral("bg.json"));
    {
        auto store = PreferenceStore::open(file);
        ASSERT_TRUE(store);
        QStringList changed;
        QObject::connect(store.value().get(), &PreferenceStore::changed, [&](const QString& k) { changed << k; });
        for (int i = 1; i <= 500; ++i) {
            store.value()->setStringInBackground(QStringLiteral("cart"), QString::number(i));
            ASSERT_EQ(store.value()->getString(QStringLiteral("cart")), QString::number(i));
        }
        EXPECT_EQ(changed.size(), 500);
        store.value()->setStringInBackground(QStringLiteral("cart"), QStringLiteral("500"));
        EXPECT_EQ(changed.size(), 500) << "an unchanged value is no change";
        // A plain save after background ones writes the whole state, never
        // overtaken by an older background state still waiting.
        ASSERT_TRUE(store.value()->setInt(QStringLiteral("x"), 1));
        auto other = PreferenceStore::open(file);
        ASSERT_TRUE(other);
        EXPECT_EQ(other.value()->getString(QStringLiteral("cart")), QStringLiteral("500"));
        EXPECT_EQ(other.value()->getInt(QStringLiteral("x")), 1);
        store.value()->setStringInBackground(QStringLiteral("cart"), QStringLiteral("last"));
    }
    // Closing the store writes what was still waiting.
    auto reopened = PreferenceStore::open(file);
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened.value()->getString(QStringLiteral("cart")), QStringLiteral("last"));
    EXPECT_EQ(reopened.value()->getInt(QStringLiteral("x")), 1);
    EXPECT_EQ(modeOf(file), mode_t(0600));
}

// An integer saved in the background is in the store at once, and on the
// disk as an integer once written; the same value again is no change.
TEST_F(PrefsDir, an_integer_saved_in_the_background_is_read_at_once_and_written_as_an_integer) {
    const QString file = dir.filePath(QStringLiteral("int.json"));
    {
        auto store = PreferenceStore::open(file);
        ASSERT_TRUE(store);
        ASSERT_TRUE(store.value()->setString(QStringLiteral("token"), QStringLiteral("t")));
        QStringList changed;
        QObject::connect(store.value().get(), &PreferenceStore::changed, [&](const QString& k) { changed << k; });
        store.value()->setIntInBackground(QStringLiteral("brand"), 1001);
        EXPECT_EQ(store.value()->getInt(QStringLiteral("brand")), 1001);
        store.value()->setIntInBackground(QStringLiteral("brand"), 1001);
        EXPECT_EQ(changed, QStringList{QStringLiteral("brand")}) << "the same value again is no change";
        ASSERT_TRUE(store.value()->flush());
        auto other = PreferenceStore::open(file);
        ASSERT_TRUE(other);
        EXPECT_EQ(other.value()->getInt(QStringLiteral("brand")), 1001);
        EXPECT_EQ(other.value()->getString(QStringLiteral("token")), QStringLiteral("t"));
        // A text under the key becomes the integer.
        ASSERT_TRUE(store.value()->setString(QStringLiteral("brand"), QStringLiteral("1002")));
        store.value()->setIntInBackground(QStringLiteral("brand"), 1002);
        EXPECT_EQ(store.value()->getInt(QStringLiteral("brand")), 1002);
    }
    // Closing the store writes what was still waiting.
    auto reopened = PreferenceStore::open(file);
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened.value()->getInt(QStringLiteral("brand")), 1002);
    EXPECT_EQ(modeOf(file), mode_t(0600));
}

// A text dear to make (the cart's) is made once, off the calling thread or at
// its first read, and behaves as a value saved in the background.
TEST_F(PrefsDir, a_deferred_text_is_made_once_read_at_once_and_written_like_any_value) {
    const QString file = dir.filePath(QStringLiteral("deferred.json"));
    std::atomic<int> made{0};
    auto maker = [&made](QString text) {
        return std::function<QString()>([&made, text] {
            ++made;
            return text;
        });
    };
    {
        auto store = PreferenceStore::open(file);
        ASSERT_TRUE(store);
        ASSERT_TRUE(store.value()->setInt(QStringLiteral("first"), 1));
        QStringList changed;
        QObject::connect(store.value().get(), &PreferenceStore::changed, [&](const QString& k) { changed << k; });
        store.value()->setStringInBackground(QStringLiteral("cart"), maker(QStringLiteral("one")));
        EXPECT_EQ(changed, QStringList{QStringLiteral("cart")});
        EXPECT_EQ(store.value()->getString(QStringLiteral("cart")), QStringLiteral("one"));
        EXPECT_EQ(store.value()->getString(QStringLiteral("cart")), QStringLiteral("one"));
        EXPECT_EQ(store.value()->getKeys(), (QStringList{QStringLiteral("first"), QStringLiteral("cart")}));
        EXPECT_FALSE(store.value()->getInt(QStringLiteral("cart")));
        ASSERT_TRUE(store.value()->flush());
        EXPECT_EQ(made, 1) << "read twice and written, made once";
        EXPECT_EQ(PreferenceStore::open(file).value()->getString(QStringLiteral("cart")), QStringLiteral("one"));

        // The same text handed over whole is no change; another one replaces it.
        store.value()->setStringInBackground(QStringLiteral("cart"), QStringLiteral("one"));
        EXPECT_EQ(changed.size(), 1);
        store.value()->setStringInBackground(QStringLiteral("cart"), maker(QStringLiteral("two")));
        store.value()->setStringInBackground(QStringLiteral("cart"), QStringLiteral("three"));
        EXPECT_EQ(store.value()->getString(QStringLiteral("cart")), QStringLiteral("three"));
        // A plain save after a deferred one writes the made text beside it.
        store.value()->setStringInBackground(QStringLiteral("cart"), maker(QStringLiteral("four")));
        ASSERT_TRUE(store.value()->setBool(QStringLiteral("x"), true));
        auto other = PreferenceStore::open(file);
        ASSERT_TRUE(other);
        EXPECT_EQ(other.value()->getString(QStringLiteral("cart")), QStringLiteral("four"));
        EXPECT_EQ(other.value()->getBool(QStringLiteral("x")), true);
        // Removing the key drops the text still to be made.
        store.value()->setStringInBackground(QStringLiteral("gone"), maker(QStringLiteral("five")));
        ASSERT_TRUE(store.value()->remove(QStringLiteral("gone")));
        EXPECT_FALSE(store.value()->getString(QStringLiteral("gone")));
        EXPECT_FALSE(store.value()->containsKey(QStringLiteral("gone")));
        store.value()->setStringInBackground(QStringLiteral("cart"), maker(QStringLiteral("last")));
    }
    // Closing the store makes and writes what was still waiting.
    auto reopened = PreferenceStore::open(file);
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened.value()->getString(QStringLiteral("cart")), QStringLiteral("last"));
    EXPECT_FALSE(reopened.value()->containsKey(QStringLiteral("gone")));
}

TEST_F(PrefsDir, flush_reports_a_background_write_that_failed) {
    const QString sub = dir.filePath(QStringLiteral("gone"));
    ASSERT_TRUE(QDir().mkpath(sub));
    auto store = PreferenceStore::open(sub + QStringLiteral("/p.json"));
    ASSERT_TRUE(store);
    ASSERT_TRUE(QDir(sub).removeRecursively());
    store.value()->setStringInBackground(QStringLiteral("cart"), QStringLiteral("1"));
    EXPECT_FALSE(store.value()->flush());
    EXPECT_EQ(store.value()->getString(QStringLiteral("cart")), QStringLiteral("1")) << "kept for the next save";
}

namespace {

// Makes a folder read-only for this process, as a full or read-only disk is
// for the writer: no file can be made in it. Root ignores the mode bits, so
// there the folder is also made immutable. False when neither holds here.
bool setFolderReadOnly(const QString& folder, bool on) {
    const QByteArray path = QFile::encodeName(folder);
    // An immutable folder's mode cannot change: the mode first when setting.
    if (on && ::chmod(path.constData(), 0555) != 0) return false;
    if (::geteuid() == 0) {
        const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) return false;
        int flags = 0;
        const bool set = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 &&
                         (flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL,
                          ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0);
        ::close(fd);
        if (!set) return false;
    }
    if (!on) return ::chmod(path.constData(), 0755) == 0;
    // The condition holds only if a file really cannot be made there.
    QFile probe(folder + QStringLiteral("/probe"));
    if (probe.open(QIODevice::WriteOnly)) {
        probe.remove();
        return false;
    }
    return true;
}

}  // namespace

// The bag saved after each add while its folder cannot be written: the
// store says so once, keeps the bag, and writes it by itself once it can, so
// a kill after that loses nothing.
TEST_F(PrefsDir, a_bag_that_cannot_be_saved_is_told_kept_and_saved_once_it_can_be) {
    const QString folder = dir.filePath(QStringLiteral("store"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString file = folder + QStringLiteral("/p.json");
    auto opened = PreferenceStore::open(file);
    ASSERT_TRUE(opened);
    PreferenceStore& store = *opened.value();
    QStringList failures;
    int recovered = 0;
    QObject::connect(&store, &PreferenceStore::saveFailed, &store, [&](const QString& m) { failures << m; });
    QObject::connect(&store, &PreferenceStore::saveRecovered, &store, [&] { ++recovered; });
    store.setStringInBackground(QStringLiteral("cart"), QStringLiteral("add 1"));
    ASSERT_TRUE(store.flush());
    if (!setFolderReadOnly(folder, true)) GTEST_SKIP() << "no read-only folder can be made here";
    struct Undo {
        QString folder;
        ~Undo() { setFolderReadOnly(folder, false); }
    } undo{folder};

    for (int add = 2; add <= 4; ++add) store.setStringInBackground(QStringLiteral("cart"), QStringLiteral("add %1").arg(add));
    EXPECT_FALSE(store.flush());
    ASSERT_TRUE(test::waitFor([&] { return !failures.isEmpty(); }, std::chrono::seconds(5)));
    EXPECT_EQ(store.getString(QStringLiteral("cart")), QStringLiteral("add 4")) << "kept in memory";
    // Still failing: told once, not at every try.
    test::spin(std::chrono::milliseconds(2500));
    EXPECT_EQ(failures.size(), 1);
    EXPECT_EQ(recovered, 0);
    EXPECT_TRUE(readAll(file).contains("add 1"));

    // Room again: written without another save.
    ASSERT_TRUE(setFolderReadOnly(folder, false));
    ASSERT_TRUE(test::waitFor([&] { return readAll(file).contains("add 4"); }, std::chrono::seconds(10)));
    ASSERT_TRUE(test::waitFor([&] { return recovered == 1; }, std::chrono::seconds(5)));
    EXPECT_EQ(failures.size(), 1);
    // What a next start reads.
    EXPECT_EQ(PreferenceStore::open(file).value()->getString(QStringLiteral("cart")), QStringLiteral("add 4"));
}

// A direct save while a failed background state waits for its retry writes
// the whole store, and the older state never lands over it.
TEST_F(PrefsDir, a_direct_save_takes_the_place_of_a_state_waiting_for_its_retry) {
    const QString folder = dir.filePath(QStringLiteral("store"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString file = folder + QStringLiteral("/p.json");
    auto opened = PreferenceStore::open(file);
    ASSERT_TRUE(opened);
    PreferenceStore& store = *opened.value();
    bool failed = false;
    QObject::connect(&store, &PreferenceStore::saveFailed, &store, [&] { failed = true; });
    if (!setFolderReadOnly(folder, true)) GTEST_SKIP() << "no read-only folder can be made here";
    store.setStringInBackground(QStringLiteral("cart"), QStringLiteral("bag"));
    ASSERT_TRUE(test::waitFor([&] { return failed; }, std::chrono::seconds(5)));
    ASSERT_TRUE(setFolderReadOnly(folder, false));
    ASSERT_TRUE(store.setString(QStringLiteral("token"), QStringLiteral("t")));
    ASSERT_TRUE(store.flush());
    const QByteArray text = readAll(file);
    EXPECT_TRUE(text.contains("bag"));
    EXPECT_TRUE(text.contains("token"));
    test::spin(std::chrono::milliseconds(1500));
    EXPECT_TRUE(readAll(file).contains("token")) << "the older state was written over the newer one";
}

// A burst of background saves killed at random moments: the file always
// reads and holds one whole cart.
TEST_F(PrefsDir, a_killed_background_writer_leaves_a_whole_cart) {
    const QString file = dir.filePath(QStringLiteral("cart.json"));
    ASSERT_TRUE(PreferenceStore::open(file).value()->setString(QStringLiteral("payload"),
                                                               QStringLiteral("0:") + QString(16 * 1024, QChar(u'a'))));
    QRandomGenerator random(20261217);
    for (int round = 0; round < 40; ++round) {
        // Texts handed over whole, and texts the writer thread makes.
        const char* mode = round % 2 ? "deferred" : "background";
        const std::string where = "round " + std::to_string(round) + " " + mode;
        SavingChild child;
        ASSERT_TRUE(child.start(file, mode)) << where;
        ASSERT_TRUE(child.waitUntilSaving()) << where;
        ::usleep(useconds_t(random.bounded(1000, 6000)));
        ASSERT_EQ(child.kill(), SIGKILL) << where;
        ASSERT_EQ(modeOf(file), mode_t(0600)) << where;
        auto store = PreferenceStore::open(file);
        ASSERT_TRUE(store) << where << ": " << store.error().message.toStdString();
        const auto payload = store.value()->getString(QStringLiteral("payload"));
        ASSERT_TRUE(payload) << where << ": some cart was written";
        const qsizetype colon = payload->indexOf(QLatin1Char(':'));
        const qint64 gen = payload->left(colon).toLongLong();
        ASSERT_GE(gen, 0) << where;
        ASSERT_EQ(payload->mid(colon + 1), QString(16 * 1024, QChar(u'a' + char16_t(gen % 26)))) << where;
    }
}

// --- start-up repair ---------------------------------------------------------

namespace {

struct Report {
    QString message;
    Error error;
    Json hint;
};

}  // namespace

TEST_F(PrefsDir, start_up_deletes_a_damaged_file_and_opens_an_empty_store) {
    const QByteArray cases[] = {"{\"KELO_USR_TOKEN\":\"abc", "garbage", "{\"KELO_STORE_ID\":[1]}"};
    for (const QByteArray& damaged : cases) {
        QTemporaryDir here;
        const QString file = here.filePath(QStringLiteral("shared_preferences.json"));
        writeRaw(file, damaged);
        std::vector<Report> reports;
        auto store = safeInitPrefs(file, [&](const QString& m, const Error& e, const Json& h) {
            reports.push_back({m, e, h});
        });
        ASSERT_TRUE(store) << store.error().message.toStdString();
        EXPECT_TRUE(store.value()->getKeys().isEmpty());
        // The damaged file (and the sign-in token in it) is gone: no copy of it
        // stays anywhere beside the store's file.
        EXPECT_EQ(QDir(here.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                  QStringList{}) << damaged.toStdString();
        ASSERT_TRUE(store.value()->setString(QStringLiteral("KELO_USR_TOKEN"), QStringLiteral("t")));
        EXPECT_EQ(PreferenceStore::open(file).value()->getString(QStringLiteral("KELO_USR_TOKEN")),
                  QStringLiteral("t"));
        EXPECT_EQ(QDir(here.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                  QStringList{QStringLiteral("shared_preferences.json")});

        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].error.kind, Error::Kind::Parse);
        EXPECT_EQ(reports[0].hint, Json::object({{QStringLiteral("action"), QStringLiteral("尝试删除损坏文件")}}));
    }
}

TEST_F(PrefsDir, start_up_fails_with_both_errors_when_the_repair_does_not_help) {
    QFile::remove(path());
    const QString blockingFile = dir.filePath(QStringLiteral("not-a-folder"));
    writeRaw(blockingFile, "x");
    const QString cases[] = {
        dir.filePath(QStringLiteral("a-folder")),                   // the path is a folder
        blockingFile + QStringLiteral("/shared_preferences.json"),  // its folder cannot exist
    };
    ASSERT_TRUE(QDir().mkpath(cases[0] + QStringLiteral("/inside")));
    for (const QString& file : cases) {
        std::vector<Report> reports;
        auto store = safeInitPrefs(file, [&](const QString& m, const Error& e, const Json& h) {
            reports.push_back({m, e, h});
        });
        ASSERT_FALSE(store) << file.toStdString();
        ASSERT_EQ(reports.size(), 2u);
        const Json* first = reports[1].hint.find(u"firstError");
        const Json* second = reports[1].hint.find(u"secondError");
        ASSERT_TRUE(first && second);
        EXPECT_TRUE(store.error().message.contains(first->toString()));
        EXPECT_TRUE(store.error().message.contains(second->toString()));
        EXPECT_EQ(first->toString(), reports[0].error.message);
    }
    EXPECT_TRUE(QFileInfo(cases[0]).isDir());  // a folder in the way is left alone
}
