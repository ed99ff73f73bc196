// A preference file that an earlier run left damaged (cut off in the middle
// of its sign-in token): the terminal starts all the same, on an empty
// preference store, so the cashier sees the sign-in page and signs in again.
// The damaged file is deleted, no copy of it (and of the token in it) stays
// beside the new one, and the parked sale of the earlier run, which lives in
// the local database, is still there after the sign-in.
#include "scenario_test.h"

#include "services/db/kelo_db.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>

#include <optional>

namespace kelo::scenario {
namespace {

using namespace Qt::StringLiterals;

// The demo store's brand and store, which the terminal signs in to.
constexpr qint64 kDamagedPrefsBrand = 1001;
constexpr qint64 kDamagedPrefsStore = 2001;

class DamagedPreferences : public ScenarioTest {
protected:
    // The application's folder under the terminal's home (XDG_DATA_HOME,
    // then the organisation and the application), as start-up names it.
    QString appData() const { return home() + u"/terminal/data/kelo/kelo-pos"_s; }
    QStringList filesBesidePrefs() const {
        return QDir(appData()).entryList({u"shared_preferences*"_s}, QDir::Files | QDir::Hidden | QDir::System);
    }

    // What the earlier run left: a parked sale in the database and a
    // preference file cut off inside its token.
    void leaveADamagedRun() {
        ASSERT_TRUE(QDir().mkpath(appData()));
        {
            KeloDatabase database(appData() + u'/' + QLatin1String(KeloDatabase::fileName));
            std::optional<Result<qint64>> id;
            QObject receiver;
            database
                .insert<DbOrderStashs>(DbOrderStashsCompanion::insert(u"1"_s, 2, 0, u"窗边"_s, 12.0, u"{}"_s,
                                                                      kDamagedPrefsStore, kDamagedPrefsBrand,
                                                                      u"2026-12-30 18:20:00"_s))
                .then(&receiver, [&](const Result<qint64>& r) { id = r; });
            ASSERT_TRUE(test::waitFor([&] { return id.has_value(); }, kPatience));
            ASSERT_TRUE(*id) << id->error().message.toStdString();
        }
        QFile prefs(appData() + u"/shared_preferences.json"_s);
        ASSERT_TRUE(prefs.open(QIODevice::WriteOnly));
        prefs.write(R"({"KELO_BRAND_ID":1001,"KELO_STORE_ID":2001,"KELO_USR_TOKEN":"demo-tok)");
    }
};

TEST_F(DamagedPreferences, the_terminal_starts_on_the_sign_in_page_with_no_copy_of_the_file_and_its_parked_sale) {
    ASSERT_NO_FATAL_FAILURE(leaveADamagedRun());
    ASSERT_NO_FATAL_FAILURE(startTerminal(false));
    ASSERT_TRUE(terminal().waitRoute(u"/account/login"_s)) << terminal().route().toStdString();
    terminal().screenshot(u"signed_out_after_a_damaged_file"_s);
    terminal().waitUntil([&] { return filesBesidePrefs().filter(u".tmp."_s).isEmpty(); }, u"no write in flight"_s);
    const QStringList files = filesBesidePrefs();
    EXPECT_TRUE(files.isEmpty() || files == QStringList{u"shared_preferences.json"_s}) << files.join(u", "_s).toStdString();
    QFile now(appData() + u"/shared_preferences.json"_s);
    if (now.open(QIODevice::ReadOnly)) {
        EXPECT_FALSE(now.readAll().contains("demo-tok")) << "the old token is gone";
    }

    terminal().signIn();
    // The sign-in's own writes go through a temporary file beside it.
    EXPECT_TRUE(terminal().waitUntil([&] { return filesBesidePrefs() == QStringList{u"shared_preferences.json"_s}; },
                                     u"the preference file alone"_s))
        << filesBesidePrefs().join(u", "_s).toStdString();
    EXPECT_EQ(terminal().parkedCount(), 1) << "the parked sale of the earlier run";
    terminal().expectSettled(u"signed in again"_s);
}

}  // namespace
}  // namespace kelo::scenario
