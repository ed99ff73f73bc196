// A store of 50,000 goods, 500 of them with a whole description pasted into
// the name (a menu body of some 66 MB on each channel): through the real
// start-up the first category's tiles show, the details of every goods are
// asked for on both channels, and a long-named goods tapped
// on its tile goes into the bag under its whole name.
#include "scenario_test.h"

#include "demo_store/demo_big_menu.h"

#include <QSet>

namespace kelo::scenario {
namespace {

using namespace Qt::StringLiterals;

constexpr int kGoods = 50'000;
const QString kBatchPath = u"api/store/v1/assistant/goods/get-batch-one"_s;

class BigMenu : public ScenarioTest {
protected:
    // The goods ids whose details were asked for on `channel`.
    QSet<qint64> askedOn(qint64 channel) {
        QSet<qint64> ids;
        for (const auto& sent : store().sent(kBatchPath)) {
            const auto body = sent.bodyJson();
            if (!body || (*body)[u"channel"].toInt() != channel) continue;
            for (const Json& g : (*body)[u"goodsList"].toArray()) ids.insert(g[u"id"].toInt());
        }
        return ids;
    }
};

TEST_F(BigMenu, fifty_thousand_goods_with_long_names_come_in_whole_on_both_channels) {
    demo::addBigMenu(store().backend(), kGoods, 500);
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    ASSERT_FALSE(HasFailure());
    const QString longName = demo::bigMenuGoodsName(demo::kBigMenuFirstId, true);
    ASSERT_EQ(longName.size(), demo::kBigMenuLongNameLength);

    terminal().tapGoods(longName);
    ASSERT_TRUE(test::waitFor([&] { return terminal().bagLines().contains(longName + u" |  | x 1"_s); }))
        << terminal().bagLines().join(u'\n').left(400).toStdString();
    ASSERT_TRUE(terminal().waitText(demo::bigMenuGoodsName(demo::kBigMenuFirstId + 20, false)));

    // Both channels' lists are read and every goods's details fetched.
    ASSERT_TRUE(terminal().waitUntil(
        [&] { return askedOn(0).size() == kGoods && askedOn(2).size() == kGoods; },
        u"every goods's details on both channels"_s, 120s))
        << askedOn(0).size() << " / " << askedOn(2).size() << " goods asked";
    for (const qint64 channel : {0, 2}) {
        const QSet<qint64> ids = askedOn(channel);
        EXPECT_TRUE(ids.contains(demo::kBigMenuFirstId) && ids.contains(demo::kBigMenuFirstId + kGoods - 1))
            << "channel " << channel;
    }
    const auto lists = store().sent(u"api/store/v1/assistant/goods/get-list"_s);
    QSet<QString> channels;
    for (const auto& list : lists) channels << list.queryValue(u"channel").value_or(QString());
    EXPECT_EQ(channels, (QSet<QString>{u"0"_s, u"2"_s}));
    terminal().screenshot(u"big_menu_bag"_s);
}

}  // namespace
}  // namespace kelo::scenario
