#pragma once
// What the bag's and line view's tests share: an app-wide scope with a
// preference file of its own, a 1024 × 700 host window attached to it, the
// navigator that records toasts, cart lines built in code, what the screens
// tell the customer display, and screenshots in both languages.
#include "i18n/locale_settings.h"
#include "pages/checkstand/local/check_stand_notifier.h"
#include "pages/checkstand/local/kelo_menu_database.h"
#include "pages/secondary_screen/api/second_screen_utils.h"
#include "provider/provider_scope.h"
#include "provider/providers.h"
#include "request/api/tests/api_test_support.h"
#include "widgets/common/kelo_route_stack.h"
#include "pages/checkstand/local/order_stash_count.h"
#include "services/db/kelo_db.h"
#include "support/layout_check.h"
#include "support/test_support.h"
#include "utils/preference_store.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/tests/widget_test_util.h"

#include <QDir>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <memory>

namespace bag_test {

// A cart line of `count` units at `price` each.
inline kelo::GoodsCartStruct line(qint64 goodsId, const QString& name, double price, qint64 count = 1) {
    kelo::GoodsCartStruct g;
    g.id = goodsId * 1000 + count;
    g.goodsId = goodsId;
    g.goodsName = name;
    g.specId = goodsId * 10;
    g.number = count;
    g.unitPrice = price;
    g.totalPrice = price * double(count);
    g.md5 = QStringLiteral("md5-") + QString::number(goodsId);
    g.uuid = QStringLiteral("uuid-") + QString::number(goodsId);
    return g;
}

inline kelo::GoodsCartExtra extra(const QString& name, qint64 number = 1) {
    kelo::GoodsCartExtra e;
    e.name = name;
    e.number = number;
    return e;
}

inline kelo::Json okBody() {
    return kelo::Json(kelo::Json::Object{{QStringLiteral("code"), kelo::Json(qint64(0))},
                                         {QStringLiteral("msg"), kelo::Json(QString())},
                                         {QStringLiteral("data"), kelo::Json()}});
}

// The route stack as the application's navigator: a named route is an empty
// page named after it, alerts are confirmed at once (and counted).
class BagTestNavigator : public kelo::KeloRouteStack, public kelo::Navigator {
public:
    QList<kelo::AlertSpec> alerts;
    bool hasState() const override { return true; }
    bool hasCurrentContext() const override { return currentPage() != nullptr; }
    void pushNamed(const QString& route, const QVariant& arguments = {}) override {
        auto* page = new QWidget;
        page->setObjectName(route);
        pushPage(page, route, arguments);
    }
    void pushNamedAndRemoveUntil(const QString& route, const QVariant& arguments) override {
        auto* page = new QWidget;
        pushPageAndRemoveAll(page, route, arguments);
    }
    void pop(const QVariant& result = {}) override { kelo::KeloRouteStack::pop(result); }
    QString currentRoute() const override { return currentRouteName(); }
    kelo::Future<kelo::DialogResult> showAlert(const kelo::AlertSpec& spec) override {
        alerts << spec;
        return kelo::Future<kelo::DialogResult>::ready(1);
    }
    void showToast(const QString& text, int durationMs) override { overlay()->showToast(text, durationMs); }
    void showLoading(const QString& text) override { overlay()->showLoading(text); }
    void hideLoading() override { overlay()->hideLoading(); }
    int showPassingLoading(const QString& text) override { return KeloRouteStack::showPassingLoading(text); }
    void hidePassingLoading(int mark) override { KeloRouteStack::hidePassingLoading(mark); }
};

struct DisplayMessage {
    QString key;
    QVariantMap value;
};

class BagScreenTest : public kelo::test::ApiTest {
protected:
    void SetUp() override {
        ApiTest::SetUp();
        kelo::KeloScale::setScreenSize({1024, 700});
        auto opened = kelo::PreferenceStore::open(dir.filePath(QStringLiteral("prefs.json")));
        ASSERT_TRUE(opened.ok());
        prefs = std::shared_ptr<kelo::PreferenceStore>(std::move(opened.value()));
        scope.overrideWith(kelo::sharedPreferencesProvider, prefs);
        menu = std::make_shared<kelo::KeloMenuDatabase>(prefs.get());
        scope.overrideWith(kelo::keloMenuDatabaseProvider, menu);
        sale = std::make_shared<kelo::CheckStandNotifier>(menu.get(), kelo::CheckStandTimings{.notify = std::chrono::milliseconds(1)});
        scope.overrideWith(kelo::checkStandNotifierRiver, sale);
        display = std::make_shared<kelo::SecondScreenUtils>();
        display->setLink([this](const QString& key, const QVariantMap& value) { messages.push_back({key, value}); });
        scope.overrideWith(kelo::secondScreenUtils, display);
        // The brand and store of the parked orders and tag counters.
        (void)prefs->setInt(QStringLiteral("KELO_BRAND_ID"), 35);
        (void)prefs->setInt(QStringLiteral("KELO_STORE_ID"), 107);
        db = std::make_shared<kelo::KeloDatabase>(dir.filePath(QStringLiteral("kelo.sqlite")));
        scope.overrideWith(kelo::keloDatabaseProvider, db);
        scope.overrideWith(kelo::orderStashCountProvider, std::make_shared<kelo::OrderStashCount>(35, 107, db.get()));
        // The server cart's answers the sale state asks for.
        for (const char* path : {"api/store/v1/assistant/cart/empty-cart", "api/store/v1/assistant/cart/batch-add",
                                 "api/store/v1/assistant/cart/check-goods", "api/store/v1/assistant/cart/remove",
                                 "api/store/v1/assistant/cart/cartAddSub"})
            backend.addRule({.path = QString::fromLatin1(path), .body = okBody()});
        navigator = std::make_unique<BagTestNavigator>();
        scope.attachTo(navigator.get());
        kelo::Global::setNavigator(navigator.get());
        host = new QWidget;
        host->setObjectName(QStringLiteral("host"));
        auto* v = new QVBoxLayout(host);
        v->setContentsMargins(0, 0, 0, 0);
        v->setSpacing(0);
        navigator->pushPage(host, QStringLiteral("/checkstand/menu"));
        kelo::test::showWindow(navigator.get(), {1024, 700});
        navigator->activateWindow();
    }
    void TearDown() override {
        kelo::Global::setNavigator(nullptr);
        navigator.reset();
        kelo::LocaleSettings::instance().setLocale(kelo::AppLocale::zh);
        ApiTest::TearDown();
    }

    // Puts `w` into the host window, on its left, as the bag sits on the page.
    // `fullHeight` for a column that fills the screen's height (the bag).
    template <typename W>
    W* place(W* w, bool fullHeight = false) {
        if (w->parentWidget() != host) w->setParent(host);
        host->layout()->addWidget(w);
        host->layout()->setAlignment(w, fullHeight ? Qt::AlignLeft : Qt::AlignLeft | Qt::AlignTop);
        QCoreApplication::processEvents();
        return w;
    }

    QStringList keys() const {
        QStringList k;
        for (const auto& m : messages) k << m.key;
        return k;
    }

    // Saves `what` (the host window when null) under the build folder and runs
    // the layout check over it.
    void saveShot(const QString& name, QWidget* what = nullptr) {
        QDir().mkpath(QStringLiteral(KELO_BAG_SCREENSHOTS));
        kelo::test::spin(std::chrono::milliseconds(300));
        QWidget* w = what ? what : navigator.get();
        // A card on its way to a new height lays its content out at the
        // height it is going to: the picture waits until it got there. A
        // screen whose animation runs on while it shows (a countdown's) is
        // pictured as it is after the wait.
        (void)kelo::test::waitForAnimationsAtRest(w, std::chrono::seconds(2));
        QCoreApplication::processEvents();
        ASSERT_TRUE(w->grab().save(QStringLiteral(KELO_BAG_SCREENSHOTS "/") + name + u".png"));
        kelo::test::expectLayoutClean(w, name);
    }

    // Runs `shoot` once in Chinese and once in English, naming the files with "_zh" and "_en".
    template <typename F>
    void inBothLanguages(const QString& name, F&& shoot) {
        for (auto [locale, suffix] : {std::pair{kelo::AppLocale::zh, "zh"}, std::pair{kelo::AppLocale::en, "en"}}) {
            kelo::LocaleSettings::instance().setLocale(locale);
            shoot();
            saveShot(name + u'_' + QLatin1StringView(suffix));
        }
    }

    QTemporaryDir dir;
    std::shared_ptr<kelo::PreferenceStore> prefs;
    std::shared_ptr<kelo::KeloDatabase> db;
    std::shared_ptr<kelo::KeloMenuDatabase> menu;
    std::shared_ptr<kelo::CheckStandNotifier> sale;
    std::shared_ptr<kelo::SecondScreenUtils> display;
    std::vector<DisplayMessage> messages;
    kelo::ProviderScope scope;
    std::unique_ptr<BagTestNavigator> navigator;
    QWidget* host = nullptr;

    QString toast() const { return navigator->overlay()->isToastVisible() ? navigator->overlay()->toastText() : QString(); }
    // The top dialog's content as T, once one is shown.
    template <typename T>
    T* dialog() {
        kelo::test::flushDeletes();
        QCoreApplication::processEvents();
        return qobject_cast<T*>(navigator->topRoute());
    }
};

}  // namespace bag_test
