// Each route with a page opens that page and no other, every other route
// opens the not-found page, and no name is listed twice. The pages are built
// inside the application's provider scope, as the navigator builds them.
#include "pages/webview/out_page_route.h"
#include "provider/provider_scope.h"
#include "router/routes/kelo_routes.h"
#include "support/test_support.h"

#include <QSet>

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace kelo {
namespace {

// The route names whose page this build has, with the page's class.
const std::map<QString, QByteArray>& builtPages() {
    static const std::map<QString, QByteArray> pages = {
        {QStringLiteral("/checkstand/menu"), "kelo::CheckStandMenu"},
        {QStringLiteral("/account/login"), "kelo::AccountLogin"},
        {QStringLiteral("/handover/manage"), "kelo::HandoverManage"},
        {QStringLiteral("/handover/detail"), "kelo::HandoverDetail"},
        {QStringLiteral("/record/detail"), "kelo::RecordDetail"},
        {QStringLiteral("/settlement"), "kelo::OrderSettlement"},
    };
    return pages;
}

TEST(RouteTable, every_route_opens_its_own_page_or_the_not_found_page) {
    QWidget root;
    ProviderScope scope;
    scope.attachTo(&root);
    QSet<QString> names;
    for (const KeloRoute& route : KeloRoutes::routes()) {
        SCOPED_TRACE(route.name.toStdString());
        EXPECT_FALSE(names.contains(route.name)) << "listed twice";
        names.insert(route.name);
        // The web page route starts a browser engine; its own test opens it.
        if (route.name == outPageRoute()) continue;
        std::unique_ptr<QWidget> page(KeloRoutes::build(route.name, QVariant(1)));
        ASSERT_TRUE(page);
        page->setParent(&root);
        const auto it = builtPages().find(route.name);
        const QByteArray expected = it == builtPages().end() ? QByteArray("kelo::NotFoundPage") : it->second;
        EXPECT_EQ(QByteArray(page->metaObject()->className()), expected);
    }
    for (const auto& [name, cls] : builtPages()) EXPECT_TRUE(names.contains(name)) << name.toStdString();
    EXPECT_TRUE(names.contains(KeloRoutes::initialRoute));
    EXPECT_TRUE(names.contains(KeloRoutes::notFoundRoute));
    EXPECT_EQ(KeloRoutes::build(QStringLiteral("/no/such/page")), nullptr);
}

}  // namespace
}  // namespace kelo
