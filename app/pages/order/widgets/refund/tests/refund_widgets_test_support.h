#pragma once
// The refund widgets' tests: the order dialogs' frame (fixture back-end,
// 1024 × 700 route stack with a scope) with a page that holds end drawers,
// the detail controller of a loaded order, and zh/en screenshots under
// build/screenshots/refunds.
#include "order_dialogs_test_support.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_navigator.h"
#include "pages/order/detail/order_detail_rp.h"
#include "provider/app_wide/app_state_providers.h"
#include "widgets/common/kelo_scaffold.h"

namespace kelo::test {

class RefundWidgetTest : public OrderDialogTest {
protected:
    void SetUp() override {
        OrderDialogTest::SetUp();
        page = new KeloScaffold(new QWidget);
        stack.pushPage(page, QStringLiteral("/orders"));
        ASSERT_TRUE(waitFor([&] { return page->isVisible(); }));
    }
    void TearDown() override {
        rp.reset();
        OrderDialogTest::TearDown();
    }
    static Json envelope(Json data, qint64 code = 0) {
        return Json::object({{"code", code}, {"msg", code == 0 ? "ok" : "refused"}, {"data", std::move(data)}});
    }
    // The detail controller with `order` loaded.
    void loadDetail(const OrderDetailModel& order) {
        backend.addRule({.method = "GET", .path = QStringLiteral("api/order/v1/order/detail"),
                         .body = envelope(order.toJson())});
        rp = std::make_unique<OrderDetailRp>();
        ASSERT_TRUE(await(rp->fetch(order.id)));
        backend.clearRequests();
    }
    // Puts `drawer` in the page's end drawer and opens it.
    template <typename T>
    T* openDrawer(T* drawer) {
        page->setEndDrawer(drawer);
        page->openEndDrawer();
        // Slid in all the way: taps and pictures land where the drawer rests.
        EXPECT_TRUE(waitFor([&] {
            return drawer->isVisible() && page->isEndDrawerOpen() && drawer->x() == page->width() - drawer->width();
        }));
        return drawer;
    }
    QString toast() const { return stack.overlay()->toastText(); }
    QList<Json> bodiesTo(const char* path) const {
        QList<Json> out;
        for (const auto& r : backend.requestsTo(QString::fromLatin1(path))) {
            auto body = r.bodyJson();
            out << (body ? *body : Json());
        }
        return out;
    }
    // Saves the route stack as <name>_<zh|en>.png after `open` in each language.
    void shoot(const QString& name, const std::function<void()>& open) {
        const QString dirPath = screenshotDir(QStringLiteral(KELO_REFUND_SCREENSHOTS));
        for (auto [locale, suffix] : {std::pair{AppLocale::zh, "zh"}, std::pair{AppLocale::en, "en"}}) {
            LocaleSettings::instance().setLocale(locale);
            open();
            const QString file = name + u'_' + QLatin1StringView(suffix);
            EXPECT_TRUE(stack.grab().save(dirPath + u'/' + file + u".png"));
            expectLayoutClean(&stack, file);
            while (stack.dialogCount() > 0) stack.pop();
            page->setEndDrawer(nullptr);
            flushDeletes();
        }
        LocaleSettings::instance().setLocale(AppLocale::zh);
    }

    KeloScaffold* page = nullptr;
    std::unique_ptr<OrderDetailRp> rp;
};

}  // namespace kelo::test
