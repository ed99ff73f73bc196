/*
 * Runs the real sign-in page against a local back-end and gives the tests the means to drive and
 * inspect it. SetUp prepares storage, server, HTTP client and hooks; a test then loads its answers
 * and calls openLoginPage(), which builds the window and the route stack. The lookups for page,
 * state, card and dialog start from the navigator on every call, so they give null once something
 * else is on top. Session hooks write to one log and the SMS countdown runs on one tick slot,
 * which is how a test sees side effects and moves time.
 */
#pragma once
// What the sign-in tests share: the fixture back-end on loopback with the
// HTTP client pointed at it, a preference store in a temporary folder, the
// app-wide scope with recording session hooks and short clocks, and a root
// window with the real route stack, whose routes other than the login page
// are named placeholders.
#include "fixture_backend/fixture_backend.h"
#include "i18n/translations.h"
#include "pages/account/account_login.h"
#include "pages/account/account_notifier.h"
#include "pages/account/session/account_session.h"
#include "provider/providers.h"
#include "request/kelo_http_manager.h"
#include "router/routes/kelo_page_navigator.h"
#include "support/test_support.h"
#include "utils/preference_store.h"
#include "widgets/common/tests/widget_test_util.h"

#include <QLabel>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <type_traits>

namespace account_test {

using namespace std::chrono_literals;

// A countdown clock the test ticks by hand: fire() is one second.
struct TickSlot {
    // Stays set after stop(); whether fire() calls it is decided by running alone.
    std::function<void()> onTick;
    bool running = false;
    void fire() {
        // Calling the copy also keeps the function alive if the tick starts the clock again and so
        // replaces onTick while it is still running.
        auto f = onTick;  // the tick may stop the clock
        if (running && f) f();
    }
};

// Keeps no state of its own: start() and stop() act on a slot the fixture holds too, so the test
// can still tick after the ticker has been handed over. Tickers of one test share that slot, and
// the latest start() sets the callback.
class ManualTicker : public kelo::CountdownTicker {
public:
    explicit ManualTicker(std::shared_ptr<TickSlot> slot) : slot_(std::move(slot)) {}
    void start(std::function<void()> onTick) override {
        slot_->onTick = std::move(onTick);
        slot_->running = true;
    }
    void stop() override { slot_->running = false; }

private:
    std::shared_ptr<TickSlot> slot_;
};

// What the page asked of its neighbours, in order.
struct HookLog {
    QStringList calls;
    // Compares whole entries, arguments included: "initStore 2 login" is found, "initStore" alone
    // is not.
    int count(const QString& name) const { return int(calls.count(name)); }
};

// GoogleTest makes a new fixture object for each test, so the log, store and back-end start fresh.
// The locale, HTTP client and navigator are shared by the process and therefore have to be set or
// reset by hand.
class AccountTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        auto opened = kelo::PreferenceStore::open(dir.filePath(QStringLiteral("prefs.json")));
        ASSERT_TRUE(opened) << opened.error().message.toStdString();
        prefs = std::shared_ptr<kelo::PreferenceStore>(std::move(opened).value());
        // The back-end has to listen before the client is configured, because baseUrl() is read
        // for the client's apiBase.
        ASSERT_TRUE(backend.listen().ok());
        kelo::LocaleSettings::instance().setLocale(kelo::AppLocale::zh);
        kelo::KeloHttpManager::resetInstance();
        kelo::KeloHttpManager::instance().configure(
            {.apiBase = backend.baseUrl(), .connectTimeout = 2s, .sendTimeout = 2s, .receiveTimeout = 2s});
        // The client gets a bare pointer; prefs keeps the store alive, and TearDown resets the
        // client before the fixture's members go.
        kelo::KeloHttpManager::instance().setPreferenceStore(prefs.get());

        auto hooks = std::make_shared<kelo::AccountSessionHooks>();
        // Besides recording, this hook really removes the three keys, so that tests can look for
        // them in the preferences afterwards.
        hooks->clearSignIn = [this] {
            log.calls << QStringLiteral("clearSignIn");
            for (const char* key : {"KELO_BRAND_ID", "KELO_STORE_ID", "KELO_USR_TOKEN"})
                (void)prefs->remove(QString::fromLatin1(key));
        };
        hooks->clearWorkingState = [this] { log.calls << QStringLiteral("clearWorkingState"); };
        hooks->shutdownSession = [this] { log.calls << QStringLiteral("shutdownSession"); };
        hooks->printerLogout = [this] { log.calls << QStringLiteral("printerLogout"); };
        // The arguments become part of the entry, as in "initStore 2 login", and the ready answer
        // lets the sign-in go on without a wait.
        hooks->initStore = [this](qint64 brandVersion, const QString& from) {
            log.calls << QStringLiteral("initStore %1 %2").arg(brandVersion).arg(from);
            return kelo::Future<bool>::ready(true);
        };
        hooks->cartTypeChanged = [this] { log.calls << QStringLiteral("cartTypeChanged"); };
        hooks->shutdownDelay = 300ms;
        hooks->smsTicker = [this] { return std::make_unique<ManualTicker>(tick); };
        // The local variable hides the member of the same name; the member and the scope then
        // share one hooks object.
        this->hooks = hooks;
        scope.overrideWith(kelo::sharedPreferencesProvider, prefs);
        scope.overrideWith(kelo::accountSessionHooksProvider, hooks);
    }

    void TearDown() override {
        // Takes the route stack and its pages along while client and scope still exist. Deleting
        // null is fine for a test that opened no window.
        delete root;
        kelo::KeloHttpManager::resetInstance();
        // The route stack is gone by now, so the app-wide navigator must not be left pointing to
        // it.
        kelo::Global::setNavigator(nullptr);
    }

    // The root window with the route stack, the login page on it.
    void openLoginPage() {
        root = new QWidget;
        scope.attachTo(root);
        auto* layout = new QVBoxLayout(root);
        layout->setContentsMargins(0, 0, 0, 0);
        nav = new kelo::KeloPageNavigator(
            [](const QString& route, const QVariant&) -> QWidget* {
                // Only this route gets its real page. Others become a label carrying the route as
                // text and object name, so arriving at /checkstand/menu needs nothing of that
                // page.
                if (route == QLatin1String("/account/login")) return new kelo::AccountLogin(false);
                auto* page = new QLabel(route);
                page->setObjectName(route);
                return page;
            },
            root);
        layout->addWidget(nav);
        nav->install();
        kelo::test::showWindow(root, {1024, 700});
        nav->pushNamedAndRemoveUntil(QStringLiteral("/account/login"));
        // Tests use state() without a null check, so the page must have its state before this
        // returns.
        ASSERT_TRUE(kelo::test::waitFor([&] { return page() && page()->state(); }));
    }

    kelo::AccountLogin* page() const { return nav ? qobject_cast<kelo::AccountLogin*>(nav->currentPage()) : nullptr; }
    kelo::AccountNotifier* state() const { return page() ? page()->state() : nullptr; }
    template <typename Card>
    Card* card() const {
        return page() ? qobject_cast<Card*>(page()->currentCard()) : nullptr;
    }
    template <typename Card>
    Card* waitCard() const {
        // The result of the wait is dropped: after a timeout the lookup below gives null, which
        // the caller has to check.
        kelo::test::waitFor([&] { return card<Card>() != nullptr; });
        return card<Card>();
    }
    QString toast() const { return nav ? nav->overlay()->toastText() : QString(); }
    // The top dialog's content of type T, or null.
    template <typename T>
    T* dialog() const {
        // Without an open dialog the top route is an ordinary page, hence the count first; a
        // dialog of another type gives null as well.
        return nav && nav->dialogCount() > 0 ? qobject_cast<T*>(nav->topRoute()) : nullptr;
    }
    bool waitRoute(const QString& route) const {
        return kelo::test::waitFor([&] { return nav->currentRouteName() == route; });
    }

    template <typename T>
    T await(const kelo::Future<T>& f) {
        std::optional<T> value;
        f.then(&receiver, [&](const T& v) { value = v; });
        EXPECT_TRUE(kelo::test::waitFor([&] { return value.has_value(); })) << "no answer";
        if (value) return *value;
        // Without an answer the test has already failed above; this only makes some value of T to
        // return, by unknown(), by default or from an Error, instead of reading an empty optional.
        if constexpr (requires { T::unknown(kelo::Unknown{}); }) return T::unknown({.told = QStringLiteral("no answer")});
        else if constexpr (std::is_default_constructible_v<T>) return T{};
        else return T(kelo::Error{kelo::Error::Kind::Other, QStringLiteral("no answer")});
    }

    QList<kelo::fixture::RecordedRequest> sent(QStringView path) const { return backend.requestsTo(path); }
    void loadDemo() { ASSERT_TRUE(backend.loadFolder(QStringLiteral(KELO_DEMO_FIXTURES)).ok()); }
    void loadCase(const char* name) {
        ASSERT_TRUE(backend.loadFolder(QStringLiteral(KELO_ACCOUNT_FIXTURES "/") + QLatin1String(name)).ok()) << name;
    }
    void respond(const char* method, const char* path, const char* body) {
        auto json = kelo::Json::parse(QByteArray(body));
        // Checked before the rule is added, because the parsed body is dereferenced there.
        ASSERT_TRUE(json) << body;
        backend.addRule({.method = method, .path = QString::fromLatin1(path), .body = *json});
    }
    std::optional<QString> pref(const char* key) const { return prefs->getString(QString::fromLatin1(key)); }
    std::optional<qint64> prefInt(const char* key) const { return prefs->getInt(QString::fromLatin1(key)); }

    QTemporaryDir dir;
    // Declared after dir and so released before the temporary folder is removed.
    std::shared_ptr<kelo::PreferenceStore> prefs;
    kelo::fixture::FixtureBackend backend;
    kelo::ProviderScope scope;
    std::shared_ptr<kelo::AccountSessionHooks> hooks;
    HookLog log;
    std::shared_ptr<TickSlot> tick = std::make_shared<TickSlot>();
    QWidget* root = nullptr;
    kelo::KeloPageNavigator* nav = nullptr;
    QObject receiver;
};

}  // namespace account_test
