#pragma once
// What the goods dialogs' tests share: the business components' test frame
// (fixture back-end, the application's navigator over a 1024 × 700 route
// stack, the app-wide scope with a preference file) with a sale state of
// short waits over a menu cache of the test's own, goods records built in
// code, and screenshots in Chinese and English with the layout check.
#include "widgets/business/tests/business_test_support.h"
#include "i18n/locale_settings.h"
#include "pages/checkstand/local/check_stand_notifier.h"
#include "pages/checkstand/local/kelo_menu_database.h"
#include "pages/checkstand/menu/components/goods_add/goods_options_wrapper.h"
#include "i18n/translations.h"
#include "support/layout_check.h"

#include <QDir>
#include <QLabel>
#include <QTest>

namespace goods_dialog_test {

using namespace kelo;
using namespace std::chrono_literals;

inline GoodsDetailSpecData spec(qint64 id, double price, const QString& name = {}) {
    GoodsDetailSpecData s;
    s.specId = id;
    s.price = price;
    s.stock = 100;
    if (!name.isEmpty()) s.name = name;
    return s;
}

// Whether the group `key` shows its "请选择" mark (left empty at Add), as
// the cashier sees it within `seenIn`.
inline bool showsSelectMark(GoodsOptionsWrapper* options, const QString& key, const QWidget* seenIn) {
    for (auto* l : options->groupWidget(key)->findChildren<QLabel*>())
        if (l->isVisibleTo(seenIn) && l->text() == t().common.select) return true;
    return false;
}

inline GoodsExtraStruct optionValue(qint64 id, const QString& name, double price = 0) {
    GoodsExtraStruct v;
    v.id = id;
    v.name = name;
    v.price = price;
    return v;
}

inline GoodsExtraList optionGroup(qint64 id, const QString& name, QList<GoodsExtraStruct> values,
                                  std::optional<qint64> required = std::nullopt) {
    GoodsExtraList g;
    g.id = id;
    g.name = name;
    g.required = required;
    for (GoodsExtraStruct& v : values) v.parentId = id;
    g.values = std::move(values);
    return g;
}

// A plain goods of one spec.
inline GoodsDetailModel plainGoods(qint64 id, const QString& name, double price) {
    GoodsDetailModel g;
    g.id = id;
    g.name = name;
    g.type = 0;
    g.unit = QStringLiteral("杯");
    g.discountRights = 10;  // no member rate
    g.spec = QList<GoodsDetailSpecData>{spec(id * 10, price)};
    return g;
}

// Two taps through the window, on `first` then on `second`, with no event
// loop between them (a quick second tap); both places are read before.
inline void twoQuickTaps(QWidget* first, QWidget* second) {
    QWidget* top = first->window();
    const QPoint a = first->mapTo(top, first->rect().center());
    const QPoint b = second->mapTo(top, second->rect().center());
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, a);
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, b);
}

class GoodsDialogTest : public business_test::BusinessTest {
protected:
    void SetUp() override {
        BusinessTest::SetUp();
        auto owned = std::make_shared<CheckStandNotifier>(&menu, CheckStandTimings{.notify = 5ms});
        sale = owned.get();
        scope.overrideWith(checkStandNotifierRiver, owned);
        navigator->pushNamed(QStringLiteral("/checkstand/menu"), {});
        test::flushDeletes();
    }
    QWidget* page() const { return navigator->currentPage(); }
    void TearDown() override {
        while (navigator->dialogCount() > 0) navigator->pop();
        test::flushDeletes();
        LocaleSettings::instance().setLocale(AppLocale::zh);
        BusinessTest::TearDown();
    }

    // Makes `g` the goods being configured as a tap on its tile does: loaded
    // from the menu cache with its default options, count 1, weight 0, priced.
    void configure(const GoodsDetailModel& g) {
        menu.setGoodsDetail(menu.channel(), g);
        bool loaded = false;
        sale->handleGoodsDetailGet({}, 0, {.id = g.id}).then(&receiver, [&](const GoodsDetailGetRes& r) {
            loaded = true;
            EXPECT_EQ(r.resp.code, 0) << "the goods is in the menu cache";
        });
        ASSERT_TRUE(test::waitFor([&] { return loaded; }));
        test::spin(10ms);  // the sale state's notification
    }

    template <typename T>
    T* topDialog() {
        test::flushDeletes();
        QCoreApplication::processEvents();
        return qobject_cast<T*>(navigator->topRoute());
    }

    // Opens a dialog with `open` in each language, saves the window as
    // <name>_<language>.png under the checkstand screenshots and checks its
    // layout; `closeAll` leaves no dialog behind.
    void shootBothLanguages(const QString& name, const std::function<void()>& open) {
        QDir().mkpath(QStringLiteral(KELO_CHECKSTAND_SCREENSHOTS));
        for (auto [locale, suffix] : {std::pair{AppLocale::zh, "zh"}, std::pair{AppLocale::en, "en"}}) {
            LocaleSettings::instance().setLocale(locale);
            clearToast();
            open();
            test::spin(400ms);  // the dialog's entrance and pictures settle
            // The marks stay on the screen; the toast (placed off the focused field) goes.
            clearToast();
            test::spin(50ms);
            const QString file = name + u'_' + QLatin1StringView(suffix);
            EXPECT_TRUE(navigator->grab().save(QStringLiteral(KELO_CHECKSTAND_SCREENSHOTS "/") + file + u".png"));
            test::expectLayoutClean(navigator.get(), file);
            while (navigator->dialogCount() > 0) navigator->pop();
            test::flushDeletes();
        }
        LocaleSettings::instance().setLocale(AppLocale::zh);
    }

    // The toast on screen (the dialogs' and the sale state's both land there).
    QString toastShown() const {
        return navigator->overlay()->isToastVisible() ? navigator->overlay()->toastText() : QString();
    }
    void clearToast() { navigator->overlay()->hideToast(); }

    KeloMenuDatabase menu;
    CheckStandNotifier* sale = nullptr;
};

}  // namespace goods_dialog_test
