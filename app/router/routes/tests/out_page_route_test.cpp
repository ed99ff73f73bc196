// The pages that push the outside web page by name get it with their address and title.
#include "pages/webview/out_page.h"
#include "pages/webview/out_page_route.h"
#include "router/routes/kelo_routes.h"

#include <gtest/gtest.h>

#include <memory>

namespace kelo {
namespace {

TEST(OutPageRoute, opens_the_address_and_title_it_is_pushed_with) {
    const QString url = QStringLiteral("https://kelo-pos.example/privacy.html");
    std::unique_ptr<QWidget> page(KeloRoutes::build(outPageRoute(), outPageArguments(url, QStringLiteral("隐私政策"))));
    auto* out = qobject_cast<OutPage*>(page.get());
    ASSERT_TRUE(out);
    EXPECT_EQ(out->url(), QUrl(url));
    EXPECT_EQ(out->title(), QStringLiteral("隐私政策"));
    EXPECT_FALSE(out->isReady());

    // Without arguments it is an empty page, not a failure.
    std::unique_ptr<QWidget> bare(KeloRoutes::build(outPageRoute()));
    ASSERT_TRUE(qobject_cast<OutPage*>(bare.get()));
    EXPECT_TRUE(static_cast<OutPage*>(bare.get())->url().isEmpty());
}

}  // namespace
}  // namespace kelo
