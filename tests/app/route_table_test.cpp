// The route table: every route name in its order, the names that are not
// routes, and the not-found page.
#include "pages/webview/out_page_route.h"
#include "router/routes/kelo_routes.h"

#include <QLabel>

#include <gtest/gtest.h>

#include <memory>

using kelo::KeloRoutes;

TEST(RouteTable, holds_every_route_name_in_its_order) {
    const QStringList expected = {
        "/desk/panel", "/desk/detail", "/desk/desk-number", "/checkstand/menu", "/settlement",
        "/settlement-reserve-order", "/order-list", "/order-booking", "/order-batch-print", "/order/order-calling",
        "/account/login", "/account/daily_settlement", "/expiry-label", "/goods/manage", "/customer/manage",
        "/finance2", "/settings", "/verify-list", KeloRoutes::notFoundRoute, "reserve/desk-list",
        "/hardware/barcode-scale", "save_liquor/order-list", "/on_account", "/deposit", "/on_account/details",
        "/on_account/repayment", "/handover/manage", "/handover/detail", "/record/detail", "/printer/manage",
        kelo::outPageRoute(),
    };
    QStringList names;
    for (const kelo::KeloRoute& r : KeloRoutes::routes()) {
        names << r.name;
        EXPECT_TRUE(r.build) << r.name.toStdString();
    }
    EXPECT_EQ(names, expected);
    EXPECT_EQ(KeloRoutes::initialRoute, "/checkstand/menu");
}

TEST(RouteTable, names_that_are_not_routes_build_nothing) {
    for (const char* name : {"/reserve/desk-list", "/save_liquor/order-list", "checkstand/menu", "/checkstand/menu/",
                             "/Settings", "", "/finance"})
        EXPECT_EQ(KeloRoutes::build(QString::fromUtf8(name)), nullptr) << name;
}

TEST(RouteTable, the_not_found_page_shows_404) {
    std::unique_ptr<QWidget> page(KeloRoutes::build(KeloRoutes::notFoundRoute));
    ASSERT_TRUE(qobject_cast<kelo::NotFoundPage*>(page.get()));
    const auto* label = page->findChild<QLabel*>();
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), "404");
    EXPECT_EQ(label->font().pixelSize(), 40);
    EXPECT_EQ(label->font().weight(), QFont::DemiBold);
    EXPECT_EQ(label->alignment(), Qt::AlignCenter);
    EXPECT_EQ(page->palette().color(QPalette::Window), QColor(0xF2, 0xF5, 0xF8));
    // The member page takes its target from the argument; none, or one of
    // another type, still opens it.
    for (const QVariant& argument : {QVariant(), QVariant(42)})
        EXPECT_TRUE(std::unique_ptr<QWidget>(KeloRoutes::build("/customer/manage", argument))) << argument.typeName();
}
