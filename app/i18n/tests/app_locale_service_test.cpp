// The language service: modes, resolution, the saved mode and the customer display.
#include "i18n/app_locale_service.h"

#include "i18n/translations.h"
#include "support/test_support.h"
#include "utils/preference_store.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace kelo {
namespace {

// Waits for a future and gives its value, or nothing when the time-out passes first. Comparing the
// result with a plain value, as in EXPECT_EQ(await(f), AppLocale::zh), therefore also fails on a
// time-out, while a bare await() lets one pass unnoticed.
template <typename T>
std::optional<T> await(const Future<T>& f, std::chrono::milliseconds timeout = std::chrono::seconds(2)) {
    std::optional<T> out;
    QObject context;
    f.then(&context, [&](const T& v) { out = v; });
    test::waitFor([&] { return out.has_value(); }, timeout);
    return out;
}

// A customer display that answers as told and records what it receives.
struct FakeDisplay {
    std::optional<SubScreenStatus> status = SubScreenStatus{true, true, true};  // none: an Error
    // When false, the status query hands out the future of `hanging`, which stays open until the
    // test resolves it.
    bool answers = true;
    // The message is recorded before the failure is returned, so `received` counts attempts and
    // not successes.
    bool sendFails = false;
    QList<QVariantMap> received;
    Promise<Result<SubScreenStatus>> hanging;

    // Both functions hold `this`, so the service must not contact the display after it is gone: a
    // test links another one or unlinks first.
    void link(AppLocaleService& service) {
        service.setViceScreenLink(
            [this]() -> Future<Result<SubScreenStatus>> {
                if (!answers) return hanging.future();
                if (!status) return Future<Result<SubScreenStatus>>::ready(Error::io(QStringLiteral("no answer")));
                return Future<Result<SubScreenStatus>>::ready(*status);
            },
            [this](const QVariantMap& m) -> Future<Result<void>> {
                received.append(m);
                if (sendFails) return Future<Result<void>>::ready(Error::io(QStringLiteral("SUBSCREEN_CLOSED")));
                return Future<Result<void>>::ready(Result<void>());
            });
    }
};

// Gives each test a fresh preference file, a service that acts on the process's settings, and a
// system language the test chooses. Tests link a FakeDisplay themselves; without one, a switch
// completes without sending anything.
class AppLocaleServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        auto opened = PreferenceStore::open(dir.filePath(QStringLiteral("prefs.json")));
        ASSERT_TRUE(opened.ok());
        store = std::move(opened.value());
        // The member is read at each call, so assigning systemLanguage takes effect at the next
        // init() or setMode().
        service.setSystemLanguageSource([this] { return systemLanguage; });
        // Tests set the counter back to 0 to count the notifications of one step alone.
        QObject::connect(&service, &AppLocaleService::changed, [this] { ++notified; });
    }
    // The process's settings outlive the fixture, so English left behind would leak into the next
    // test.
    void TearDown() override { LocaleSettings::instance().setLocale(AppLocale::zh); }

    // The whole message as the display should receive it; comparing complete maps also catches a
    // missing or additional key.
    static QVariantMap localeMessage(const QString& mode, const QString& locale) {
        return {{QStringLiteral("key"), QStringLiteral("localeChanged")},
                {QStringLiteral("value"), QVariantMap{{QStringLiteral("mode"), mode}, {QStringLiteral("locale"), locale}}}};
    }

    // Members are destroyed in reverse order, so the store goes before the directory that holds
    // its file.
    QTemporaryDir dir;
    std::unique_ptr<PreferenceStore> store;
    AppLocaleService service;
    QString systemLanguage = QStringLiteral("en");
    int notified = 0;
};

TEST(AppLocaleMode, reads_its_stored_text_and_falls_back_to_chinese) {
    EXPECT_EQ(AppLocaleMode::system.mode(), u"system");
    EXPECT_EQ(AppLocaleMode::zh.mode(), u"zh");
    EXPECT_EQ(AppLocaleMode::en.mode(), u"en");
    for (AppLocaleMode m : {AppLocaleMode::system, AppLocaleMode::zh, AppLocaleMode::en})
        EXPECT_EQ(AppLocaleMode::fromValue(m.mode()), m);
    // Matching is exact, so even "EN" counts as unknown and gives Chinese, not English.
    for (const char* other : {"", "EN", "english", "AppLocaleMode.en"})
        EXPECT_EQ(AppLocaleMode::fromValue(QString::fromLatin1(other)), AppLocaleMode::zh) << other;
    EXPECT_EQ(AppLocaleMode::fromValue(std::nullopt), AppLocaleMode::zh);
}

TEST(AppLocaleService, resolves_a_mode_to_a_locale) {
    struct Case {
        AppLocaleMode mode;
        const char* system;
        AppLocale expected;
    };
    // The first two rows set the system language against the mode to show that an explicit mode
    // ignores it. "ZH" and "Zh" need the lower-casing, and "fr" and the empty code show that
    // whatever is not Chinese becomes English.
    const Case cases[] = {
        {AppLocaleMode::zh, "en", AppLocale::zh},     {AppLocaleMode::en, "zh", AppLocale::en},
        {AppLocaleMode::system, "en", AppLocale::en}, {AppLocaleMode::system, "zh", AppLocale::zh},
        {AppLocaleMode::system, "ZH", AppLocale::zh}, {AppLocaleMode::system, "Zh", AppLocale::zh},
        {AppLocaleMode::system, "fr", AppLocale::en}, {AppLocaleMode::system, "", AppLocale::en},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AppLocaleService::resolveLocale(c.mode, QString::fromLatin1(c.system)), c.expected)
            << c.mode.mode().toStdString() << " on " << c.system;
}

// The store is empty and the fixture's system language is "en", so Chinese can only come from the
// fallback of fromValue() for a missing text.
TEST_F(AppLocaleServiceTest, first_start_is_chinese_whatever_the_system_language) {
    const auto applied = await(service.init(store.get(), false));
    EXPECT_EQ(applied, AppLocale::zh);
    EXPECT_EQ(service.mode(), AppLocaleMode::zh);
    EXPECT_EQ(LocaleSettings::instance().currentLocale(), AppLocale::zh);
    EXPECT_EQ(notified, 1);
}

TEST_F(AppLocaleServiceTest, start_applies_the_saved_mode) {
    struct Case {
        const char* saved;
        const char* system;
        AppLocaleMode mode;
        AppLocale locale;
    };
    // The last row holds a text that names no mode: it gives zh and not system, so the English
    // system language plays no part.
    const Case cases[] = {
        {"en", "zh", AppLocaleMode::en, AppLocale::en},
        {"system", "en", AppLocaleMode::system, AppLocale::en},
        {"system", "ZH", AppLocaleMode::system, AppLocale::zh},
        {"klingon", "en", AppLocaleMode::zh, AppLocale::zh},
    };
    // The same service is started again for each row, which also shows that init() replaces the
    // mode and locale of the row before.
    for (const Case& c : cases) {
        ASSERT_TRUE(store->setString(AppLocaleService::kPrefKey, QString::fromLatin1(c.saved)).ok());
        systemLanguage = QString::fromLatin1(c.system);
        await(service.init(store.get(), false));
        EXPECT_EQ(service.mode(), c.mode) << c.saved;
        EXPECT_EQ(service.locale(), c.locale) << c.saved;
        EXPECT_EQ(LocaleSettings::instance().currentLocale(), c.locale) << c.saved;
    }
}

TEST_F(AppLocaleServiceTest, choosing_a_mode_saves_it_switches_the_texts_tells_the_display_then_notifies) {
    FakeDisplay display;
    display.link(service);
    // With syncVice the start itself sends a message, so the display holds one before any mode is
    // chosen.
    await(service.init(store.get(), true));
    ASSERT_EQ(display.received.size(), 1);
    EXPECT_EQ(display.received[0], localeMessage(QStringLiteral("zh"), QStringLiteral("zh")));

    notified = 0;
    const auto applied = await(service.setMode(AppLocaleMode::en));
    EXPECT_EQ(applied, AppLocale::en);
    EXPECT_EQ(store->getString(AppLocaleService::kPrefKey), QStringLiteral("en"));
    // Read through t(), which proves that the process's texts switched and not just the service's
    // own fields.
    EXPECT_EQ(t().common.confirm, u"Confirm");
    ASSERT_EQ(display.received.size(), 2);
    EXPECT_EQ(display.received[1], localeMessage(QStringLiteral("en"), QStringLiteral("en")));
    EXPECT_EQ(notified, 1);

    // Following the system: the stored text is the mode, the message carries both.
    systemLanguage = QStringLiteral("zh");
    // The mode and its result differ here: "system" is saved, while the message carries mode
    // "system" with locale "zh", so the display need not resolve it by itself.
    await(service.setMode(AppLocaleMode::system));
    EXPECT_EQ(store->getString(AppLocaleService::kPrefKey), QStringLiteral("system"));
    EXPECT_EQ(display.received.last(), localeMessage(QStringLiteral("system"), QStringLiteral("zh")));
    EXPECT_EQ(t().locale(), AppLocale::zh);
}

TEST_F(AppLocaleServiceTest, a_display_that_is_not_ready_absent_or_failing_changes_the_main_screen_only) {
    struct Case {
        const char* what;
        std::optional<SubScreenStatus> status;
        bool answers;
        bool sendFails;
        int received;
    };
    // Just the last row expects a message: the first four stop at the status, before the sender is
    // called.
    const Case cases[] = {
        {"not ready", SubScreenStatus{true, true, false}, true, false, 0},
        {"disabled", SubScreenStatus{true, false, true}, true, false, 0},
        {"unavailable", SubScreenStatus{false, true, true}, true, false, 0},
        {"status fails", std::nullopt, true, false, 0},
        {"send fails", SubScreenStatus{true, true, true}, true, true, 1},
    };
    await(service.init(store.get(), false));
    // The modes alternate from the Chinese start as en, zh, en, zh, en, so each row is a real
    // change of language.
    AppLocaleMode next = AppLocaleMode::en;
    for (const Case& c : cases) {
        FakeDisplay display;
        display.status = c.status;
        display.answers = c.answers;
        display.sendFails = c.sendFails;
        display.link(service);
        notified = 0;
        const auto applied = await(service.setMode(next));
        // An empty result would mean that some failure path left the future open.
        ASSERT_TRUE(applied) << c.what << ": the switch must complete";
        EXPECT_EQ(LocaleSettings::instance().currentLocale(), *applied) << c.what;
        EXPECT_EQ(display.received.size(), c.received) << c.what;
        EXPECT_EQ(notified, 1) << c.what;
        next = next == AppLocaleMode::en ? AppLocaleMode::zh : AppLocaleMode::en;
    }
    // The last display died with its loop pass, so its functions are dropped before
    // syncToViceScreen() could call them.
    service.setViceScreenLink({}, {});
    EXPECT_EQ(await(service.syncToViceScreen()), false);  // no display linked
}

// The switch waits for the display's answer, however long it takes: the main
// screen shows the new language at once, and the switch completes (and
// notifies) only once the display has answered, here with its channel's
// time-out.
TEST_F(AppLocaleServiceTest, the_switch_completes_when_the_display_answers) {
    await(service.init(store.get(), false));
    FakeDisplay display;
    display.answers = false;
    display.link(service);
    notified = 0;
    std::optional<AppLocale> applied;
    QObject context;
    // Not await(): the future has to stay open while the checks below look at the state in
    // between.
    service.setMode(AppLocaleMode::en).then(&context, [&](const AppLocale& l) { applied = l; });
    // No event has been processed yet, so the texts must have switched inside setMode() itself.
    EXPECT_EQ(t().common.confirm, u"Confirm");
    // Gives queued callbacks twenty rounds to run, so that a completion that comes too early would
    // show.
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
    EXPECT_FALSE(applied.has_value()) << "completed before the display answered";
    EXPECT_EQ(notified, 0);
    // An error is an answer too: it makes the sync give false, and the switch completes all the
    // same.
    display.hanging.resolve(Error::platform(QStringLiteral("SUBSCREEN_TIMEOUT"), QStringLiteral("not acknowledged")));
    ASSERT_TRUE(test::waitFor([&] { return applied.has_value(); }));
    EXPECT_EQ(*applied, AppLocale::en);
    EXPECT_EQ(notified, 1);
    // The status failed, so the message was not sent.
    EXPECT_TRUE(display.received.isEmpty());
    // The display is a local and the service belongs to the fixture, so the link is cut before the
    // display goes.
    service.setViceScreenLink({}, {});
}

TEST_F(AppLocaleServiceTest, the_display_engine_starts_in_chinese_and_follows_the_main_screen) {
    // English is saved and applied first, so the Chinese seen after initSecondaryScreen() cannot
    // be a leftover or come from the store.
    ASSERT_TRUE(store->setString(AppLocaleService::kPrefKey, QStringLiteral("en")).ok());
    await(service.init(store.get(), false));
    notified = 0;
    EXPECT_EQ(await(service.initSecondaryScreen()), AppLocale::zh);
    EXPECT_EQ(service.mode(), AppLocaleMode::zh);
    EXPECT_EQ(t().locale(), AppLocale::zh);
    EXPECT_EQ(notified, 0);

    struct Case {
        std::optional<QString> locale;
        std::optional<QString> mode;
        const char* system;
        AppLocaleMode expectedMode;
        AppLocale expectedLocale;
    };
    // The rows run in order on one service and give en, en, zh, zh. In the last one both values
    // are missing: the mode falls back to zh, and the English system language is not consulted.
    const Case cases[] = {
        {QStringLiteral("en"), QStringLiteral("zh"), "zh", AppLocaleMode::zh, AppLocale::en},  // the code wins
        {QStringLiteral("fr"), QStringLiteral("en"), "zh", AppLocaleMode::en, AppLocale::en},  // unknown code: the mode
        {std::nullopt, QStringLiteral("system"), "zh", AppLocaleMode::system, AppLocale::zh},
        {std::nullopt, std::nullopt, "en", AppLocaleMode::zh, AppLocale::zh},
    };
    for (const Case& c : cases) {
        systemLanguage = QString::fromLatin1(c.system);
        EXPECT_EQ(await(service.applyViceScreenLocale(c.locale, c.mode)), c.expectedLocale);
        EXPECT_EQ(service.mode(), c.expectedMode);
        EXPECT_EQ(t().locale(), c.expectedLocale);
    }
    // One notification for each of the four rows, including the second and fourth, where the
    // locale stays as it was: changed() follows the call, while localeChanged needs a real change.
    EXPECT_EQ(notified, 4);
    // The display engine keeps no store: the main engine's saved mode is untouched.
    EXPECT_EQ(store->getString(AppLocaleService::kPrefKey), QStringLiteral("en"));
}

TEST_F(AppLocaleServiceTest, a_display_service_with_settings_of_its_own_leaves_the_cashier_texts_alone) {
    LocaleSettings::instance().setLocale(AppLocale::en);
    // Declared before the service and the label that use it, so it is destroyed after both.
    LocaleSettings displaySettings;
    AppLocaleService display(&displaySettings);
    QLabel label;
    bindTexts(displaySettings, &label, [&label](const Translations& tr) { label.setText(tr.common.confirm); });
    int cashierSwitches = 0;
    QObject::connect(&LocaleSettings::instance(), &LocaleSettings::localeChanged, [&] { ++cashierSwitches; });

    EXPECT_EQ(await(display.initSecondaryScreen()), AppLocale::zh);
    EXPECT_EQ(displaySettings.currentLocale(), AppLocale::zh);
    // bindTexts() has already set the Chinese text. initSecondaryScreen() finds Chinese current,
    // so no signal comes from it.
    EXPECT_EQ(label.text(), displaySettings.translations(AppLocale::zh).common.confirm);
    EXPECT_EQ(await(display.applyViceScreenLocale(QStringLiteral("en"), QStringLiteral("en"))), AppLocale::en);
    EXPECT_EQ(label.text(), displaySettings.translations(AppLocale::en).common.confirm);
    // translations() gives the Chinese root for a locale that is not loaded, which would let the
    // check above pass without a switch; this line rules that out.
    EXPECT_NE(label.text(), displaySettings.translations(AppLocale::zh).common.confirm);
    await(display.applyViceScreenLocale(QStringLiteral("zh"), QStringLiteral("zh")));
    // The cashier's language never moved.
    EXPECT_EQ(LocaleSettings::instance().currentLocale(), AppLocale::en);
    EXPECT_EQ(cashierSwitches, 0);
}

TEST(SubScreenStatus, each_field_is_true_only_for_a_boolean_true) {
    const auto read = [](const char* json) {
        return SubScreenStatus::fromMap(QJsonDocument::fromJson(json).object().toVariantMap());
    };
    EXPECT_EQ(read(R"({"available": true, "enabled": true, "ready": true})"), (SubScreenStatus{true, true, true}));
    // The string "true" and the number 1 would both convert to true, yet count as false here.
    EXPECT_EQ(read(R"({"available": true, "enabled": "true", "ready": 1})"), (SubScreenStatus{true, false, false}));
    // "enabled" is left out on purpose: a missing key reads as false, just as null does.
    EXPECT_EQ(read(R"({"available": null, "ready": false})"), (SubScreenStatus{false, false, false}));
    // Built without JSON, to hand over a double directly; the two absent keys stay false as well.
    EXPECT_EQ(SubScreenStatus::fromMap({{QStringLiteral("ready"), QVariant(1.0)}}), SubScreenStatus{});
}

}  // namespace
}  // namespace kelo
