// The route table: every route name in its order, each route with a page
// opening that page and every other the not-found page (built inside the
// application's provider scope, as the navigator builds them), the names
// that are not routes, and the not-found page.
#include "pages/webview/out_page_route.h"
#include "provider/provider_scope.h"
#include "router/routes/kelo_routes.h"

#include <QLabel>
#include <QSet>

#include <map>

#include <gtest/gtest.h>

#include <memory>

using kelo::KeloRoutes;

// Checks KeloRoutes from three sides: the order of its names, the page class each name builds, and
// the strings that build nothing. The expected list and the map in builtPages() are kept by hand,
// so a route that is added, moved or given a page needs the same change here. The sweep over the
// routes puts each page under a widget that carries a ProviderScope; the last two tests build
// without one.
TEST(RouteTable, holds_every_route_name_in_its_order) {
    // Comparing whole lists catches a missing, extra, repeated or moved name. Two names,
    // "reserve/desk-list" and "save_liquor/order-list", have no leading slash, and that is their
    // exact spelling.
    const QStringList expected = {
        "/desk/panel", "/desk/detail", "/desk/desk-number", "/checkstand/menu", "/settlement",
        "/settlement-reserve-order", "/order-list", "/order-booking", "/order-batch-print", "/order/order-calling",
        "/account/login", "/account/daily_settlement", "/expiry-label", "/goods/manage", "/goods/store-goods-editor", "/customer/manage",
        "/customer/member-deposit", "/customer/member-card", "/customer/send-coupon", "/finance2", "/settings", "/verify-list", KeloRoutes::notFoundRoute, "reserve/desk-list",
        "/hardware/barcode-scale", "save_liquor/order-list", "/on_account", "/deposit", "/on_account/details",
        "/on_account/repayment", "/handover/manage", "/handover/detail", "/record/detail", "/printer/manage",
        "/printer/failed-log", kelo::outPageRoute(),
    };
    QStringList names;
    for (const kelo::KeloRoute& r : KeloRoutes::routes()) names << r.name;
    EXPECT_EQ(names, expected);
    EXPECT_EQ(KeloRoutes::initialRoute, "/checkstand/menu");
}

namespace kelo {
namespace {

// The route names whose page this build has, with the page's class.
const std::map<QString, QByteArray>& builtPages() {
    // A single static map, filled on the first call and returned by reference. The sweep relies on
    // this when it compares an iterator from one call with end() from another. The values carry
    // the namespace because className() reports it.
    static const std::map<QString, QByteArray> pages = {
        {QStringLiteral("/checkstand/menu"), "kelo::CheckStandMenu"},
        {QStringLiteral("/desk/panel"), "kelo::DeskPanel"},
        {QStringLiteral("/desk/detail"), "kelo::DeskDetailPage"},
        {QStringLiteral("/desk/desk-number"), "kelo::DeskNoManage"},
        {QStringLiteral("/account/login"), "kelo::AccountLogin"},
        {QStringLiteral("/handover/manage"), "kelo::HandoverManage"},
        {QStringLiteral("/handover/detail"), "kelo::HandoverDetail"},
        {QStringLiteral("/record/detail"), "kelo::RecordDetail"},
        {QStringLiteral("/settlement"), "kelo::OrderSettlement"},
        {QStringLiteral("/settlement-reserve-order"), "kelo::ReserveOrderSettlement"},
        {QStringLiteral("/order/order-calling"), "kelo::OrderCalling"},
        {QStringLiteral("/order-list"), "kelo::OrderLs"},
        {QStringLiteral("/order-booking"), "kelo::OrderBookingLs"},
        {QStringLiteral("/order-batch-print"), "kelo::OrderBatchPrintLs"},
        {QStringLiteral("/customer/manage"), "kelo::CustomerManageEntry"},
        {QStringLiteral("/customer/member-deposit"), "kelo::MemberDeposit"},
        {QStringLiteral("/customer/member-card"), "kelo::MemberCardPage"},
        {QStringLiteral("/customer/send-coupon"), "kelo::SendCoupon"},
        {QStringLiteral("/verify-list"), "kelo::VerifyLs"},
        {QStringLiteral("/deposit"), "kelo::DepositPage"},
        {QStringLiteral("save_liquor/order-list"), "kelo::SaveLiquorOrderLs"},
        {QStringLiteral("/expiry-label"), "kelo::ExpiryLabelPage"},
        {QStringLiteral("/finance2"), "kelo::Finance"},
        {QStringLiteral("/on_account"), "kelo::OnAccount"},
        {QStringLiteral("/on_account/details"), "kelo::OnAccountDetails"},
        {QStringLiteral("/on_account/repayment"), "kelo::OnAccountRepayment"},
        {QStringLiteral("/account/daily_settlement"), "kelo::VazovevDailySettlement"},
        {QStringLiteral("/settings"), "kelo::Settings"},
        {QStringLiteral("/hardware/barcode-scale"), "kelo::BarcodeScaleManage"},
        {QStringLiteral("/goods/manage"), "kelo::GoodsManage"},
        {QStringLiteral("/goods/store-goods-editor"), "kelo::StoreGoodsEditor"},
        {QStringLiteral("reserve/desk-list"), "kelo::ReserveDeskLs"},
        {QStringLiteral("/printer/manage"), "kelo::SettingsPrinterManage"},
        {QStringLiteral("/printer/failed-log"), "kelo::PrinterFailedLogPage"},
    };
    return pages;
}

TEST(RouteTable, every_route_opens_its_own_page_or_the_not_found_page) {
    // Declared before the scope and the pages, so it is destroyed last. Each page is deleted at
    // the end of its turn in the loop and takes itself out of root's children, so it is not
    // deleted twice.
    QWidget root;
    ProviderScope scope;
    scope.attachTo(&root);
    QSet<QString> names;
    for (const KeloRoute& route : KeloRoutes::routes()) {
        // Adds the route's name to a failure anywhere in this turn of the loop, including the
        // assertion that a page was built.
        SCOPED_TRACE(route.name.toStdString());
        EXPECT_FALSE(names.contains(route.name)) << "listed twice";
        names.insert(route.name);
        // The web page route starts a browser engine; its own test opens it.
        if (route.name == outPageRoute()) continue;
        // Every page gets the same integer argument, whatever type it looks for, so a page must
        // also open on an argument it has no use for.
        std::unique_ptr<QWidget> page(KeloRoutes::build(route.name, QVariant(1)));
        ASSERT_TRUE(page);
        page->setParent(&root);
        const auto it = builtPages().find(route.name);
        // A route outside the map must open the not-found page: "/settings" expects
        // kelo::Settings, while notFoundRoute has no entry and expects kelo::NotFoundPage. A route
        // that gains its page fails here until the map lists it.
        const QByteArray expected = it == builtPages().end() ? QByteArray("kelo::NotFoundPage") : it->second;
        EXPECT_EQ(QByteArray(page->metaObject()->className()), expected);
    }
    // The other direction: the loop looks up only names that are routes, so a mistyped or dropped
    // name in the map would go unnoticed without this. The web page route counts as well, as its
    // name is stored before it is skipped.
    for (const auto& [name, cls] : builtPages()) EXPECT_TRUE(names.contains(name)) << name.toStdString();
    EXPECT_TRUE(names.contains(KeloRoutes::initialRoute));
    EXPECT_TRUE(names.contains(KeloRoutes::notFoundRoute));
    // An unknown name gives a null pointer, not the not-found page; that page belongs to names in
    // the table.
    EXPECT_EQ(KeloRoutes::build(QStringLiteral("/no/such/page")), nullptr);
}

}  // namespace
}  // namespace kelo

// Near misses of real names: a slash added, dropped or appended, a capital letter, an empty
// string, and "/finance" as the start of "/finance2". They hold the lookup to exact,
// case-sensitive matches of the whole name.
TEST(RouteTable, names_that_are_not_routes_build_nothing) {
    for (const char* name : {"/reserve/desk-list", "/save_liquor/order-list", "checkstand/menu", "/checkstand/menu/",
                             "/Settings", "", "/finance"})
        EXPECT_EQ(KeloRoutes::build(QString::fromUtf8(name)), nullptr) << name;
}

TEST(RouteTable, the_not_found_page_shows_404) {
    std::unique_ptr<QWidget> page(KeloRoutes::build(KeloRoutes::notFoundRoute));
    // qobject_cast gives null for a null pointer as well, so this covers both a missing page and
    // one of another class.
    ASSERT_TRUE(qobject_cast<kelo::NotFoundPage*>(page.get()));
    // Without a name, findChild() returns the first label it finds, so a further label on the page
    // could change which one is checked.
    const auto* label = page->findChild<QLabel*>();
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), "404");
    // pixelSize() is -1 for a font sized in points, so the size has to be set in pixels.
    EXPECT_EQ(label->font().pixelSize(), 40);
    EXPECT_EQ(label->font().weight(), QFont::DemiBold);
    EXPECT_EQ(label->alignment(), Qt::AlignCenter);
    EXPECT_EQ(page->palette().color(QPalette::Window), QColor(0xF2, 0xF5, 0xF8));
    // The member page takes its target from the argument; none, or one of
    // another type, still opens it.
    for (const QVariant& argument : {QVariant(), QVariant(42)})
        EXPECT_TRUE(std::unique_ptr<QWidget>(KeloRoutes::build("/customer/manage", argument))) << argument.typeName();
}
