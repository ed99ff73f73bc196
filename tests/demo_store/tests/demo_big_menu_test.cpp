// The generated big menu as the app reads it: its long names where the
// option puts them, in the goods list and in the details alike, and no long
// name without it.
#include "api_test_support.h"
#include "demo_store/demo_big_menu.h"
#include "pages/checkstand/api/checkstand_api.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace kelo;
using namespace Qt::StringLiterals;

namespace {

class DemoBigMenuTest : public test::ApiTest {
protected:
    // The goods list of channel 0 as the menu cache asks for it.
    QList<GoodsListStruct> goodsList() {
        const Json::Object query{{u"channel"_s, 0}, {u"name"_s, u""_s}, {u"memberId"_s, 0}, {u"desk"_s, 0}};
        auto r = answered(CheckstandApi().goodsAndCateListGet(query));
        EXPECT_TRUE(r && r->code == 0 && r->data) << (r ? r->msg : r.error().message).toStdString();
        return r && r->data ? r->data->list : QList<GoodsListStruct>{};
    }
    // The goods list answer's own bytes, as the store sends them.
    QByteArray goodsListBody() {
        QUrl url(backend.baseUrl() + u"/api/store/v1/assistant/goods/get-list"_s);
        url.setQuery(u"channel=0&name=&memberId=0&desk=0"_s);
        QNetworkAccessManager network;
        std::unique_ptr<QNetworkReply> reply(network.get(QNetworkRequest(url)));
        EXPECT_TRUE(test::waitFor([&] { return reply->isFinished(); }, std::chrono::seconds(60)));
        return reply->readAll();
    }
    // The names of the details of `ids`, in order.
    QStringList detailNames(const QList<qint64>& ids) {
        Json::Array asked;
        for (qint64 id : ids) asked.push_back(Json::object({{"id", id}}));
        auto r = answered(CheckstandApi().goodsDetailBatchGet({{u"channel"_s, 0}, {u"goodsList"_s, Json(std::move(asked))}}));
        EXPECT_TRUE(r && r->code == 0 && r->data) << (r ? r->msg : r.error().message).toStdString();
        QStringList names;
        if (r && r->data)
            for (const GoodsBatchResp& g : r->data->goodsList) names << g.goods.name;
        return names;
    }
};

TEST_F(DemoBigMenuTest, long_names_go_to_one_goods_of_each_stretch_in_the_list_and_the_details) {
    struct Case {
        int count;
        int longNames;
        std::vector<int> longNamed;  // the places (0-based) of the long-named goods
    };
    const Case cases[] = {
        {1000, 10, {0, 100, 200, 300, 400, 500, 600, 700, 800, 900}},
        {7, 3, {0, 2, 4}},
        {4, 4, {0, 1, 2, 3}},
        {1000, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " goods, " << c.longNames << " long names");
        backend.clearRules();
        demo::addBigMenu(backend, c.count, c.longNames);
        const QList<GoodsListStruct> list = goodsList();
        ASSERT_EQ(list.size(), c.count);
        std::vector<int> longNamed;
        QList<qint64> asked;
        for (int n = 0; n < int(list.size()); ++n) {
            const GoodsListStruct& g = list[n];
            const QString shortName = u"招牌奶茶 %1"_s.arg(g.id);
            ASSERT_TRUE(g.name.startsWith(shortName)) << g.name.left(40).toStdString();
            if (g.name == shortName) continue;
            longNamed.push_back(n);
            asked << g.id;
            EXPECT_EQ(g.name.size(), demo::kBigMenuLongNameLength);
            // Chinese and ASCII mixed all through the name, not only at its start.
            const QString tail = g.name.right(200);
            EXPECT_TRUE(std::any_of(tail.begin(), tail.end(), [](QChar ch) { return ch.unicode() >= 0x4E00 && ch.unicode() <= 0x9FFF; }));
            EXPECT_TRUE(std::any_of(tail.begin(), tail.end(), [](QChar ch) { return ch.isLetter() && ch.unicode() < 0x80; }));
            EXPECT_FALSE(g.name.contains(u'\n'));
        }
        EXPECT_EQ(longNamed, c.longNamed);
        // The details carry the names of the list: a long one and the short one after it.
        if (!list.isEmpty()) asked << list.last().id;
        QStringList listed;
        for (qint64 id : asked)
            for (const GoodsListStruct& g : list)
                if (g.id == id) listed << g.name;
        EXPECT_EQ(detailNames(asked), listed);
    }
}

TEST_F(DemoBigMenuTest, menus_of_every_size_hold_each_record_as_the_answers_tree_reads_it) {
    // The goods list read as its answer is parsed (on one thread in one
    // pass, the list grown as its records come; a list of 4 MB or more on
    // several cores a slice a thread): every tile in its place, as the
    // record of the answer's tree reads, long names and all. Run on one
    // core and on several, it reads each road.
    const struct {
        int count;
        int longNames;
    } cases[] = {{0, 0}, {1, 1}, {2, 1}, {3, 3}, {1000, 10}, {20000, 200}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " goods, " << c.longNames << " long names");
        backend.clearRules();
        demo::addBigMenu(backend, c.count, c.longNames);
        const QList<GoodsListStruct> list = goodsList();
        const Result<Json> tree = Json::parse(goodsListBody());
        ASSERT_TRUE(tree) << tree.error().message.toStdString();
        const Json& records = (*tree)[u"data"][u"list"];
        ASSERT_EQ(records.size(), c.count);
        ASSERT_EQ(list.size(), c.count);
        for (qsizetype i = 0; i < list.size(); ++i) {
            const Result<GoodsListStruct> expected = GoodsListStruct::fromJson(records.at(i));
            ASSERT_TRUE(expected) << i << ": " << expected.error().message.toStdString();
            ASSERT_EQ(json::toText(list[i]).toStdString(), json::toText(*expected).toStdString()) << "tile " << i;
        }
    }
}

}  // namespace
