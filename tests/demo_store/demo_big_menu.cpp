/*
 * Builds a synthetic menu and registers two rules that serve it: the list request gets one body
 * written in advance, and the batch request gets an answer joined from detail entries serialized
 * in advance. One loop derives id, price, category and name from the goods' index and hands the
 * same values to both record builders, so list and details agree. The category tree comes after
 * that loop, from the ids gathered by sub-category.
 */
#include "demo_big_menu.h"

#include <QHash>

#include <memory>
#include <vector>

namespace kelo::demo {

namespace {

// These become ids: a top category's is its number, 1 to 5, a sub-category's is top * 10 + sub, 11
// to 54. With more than 10 sub-categories ids would meet: top 1, sub 11 and top 2, sub 1 both give
// 21.
constexpr int kTopCategories = 5;
constexpr int kSubCategories = 4;  // under each top category

Json priceBlock(std::initializer_list<Json::Member> members) { return Json::object(members); }

// minPrice and maxPrice both take `price`, the figure detailRecord puts into its one spec. The
// number in productSns pads the id to 11 digits, so 100001 gives 6900000100001, the same text as
// productSn in the details.
Json listRecord(qint64 id, const QString& name, double price, qint64 category) {
    return Json::object({
        {"cateIds", Json::array({category})},
        {"createTime", ""},
        {"describe", ""},
        {"everybodyQuantity", 0},
        {"hasExtra", false},
        {"hasMark", false},
        {"hasSpec", 0},
        {"id", id},
        {"limitBuy", 0},
        {"mark", Json::object({{"backgroundColor", ""}, {"name", ""}, {"style", 0}, {"textColor", ""}})},
        {"maxPrice", price},
        {"memberPrice", priceBlock({{"memberPrice", 0}, {"memberPriceUsable", false}, {"disableShow", false}})},
        {"memberCardPrice", priceBlock({{"memberCardPrice", 0}, {"memberCardPriceUsable", false}, {"hasMemberCard", false}})},
        {"minPrice", price},
        {"name", name},
        {"orderQuantity", 0},
        {"startQuantity", 0},
        {"startQuantityLimit", 0},
        {"orderQuantityLimit", 0},
        {"stock", 999},
        {"tags", Json::array()},
        {"thumb", ""},
        {"type", 0},
        {"balanceEquityPrice", priceBlock({{"balanceEquityPrice", 0}, {"balanceEquityUsable", false}, {"hasBalance", false}})},
        {"newcomerActivity", priceBlock({{"newcomerPrice", 0}, {"newcomerUsable", false}})},
        {"friendsPrice", priceBlock({{"friendsPrice", 0}, {"friendsPriceUsable", false}, {"hasFriendsPrice", false}})},
        {"memberDayPrice", priceBlock({{"discount", 0}, {"memberDayPrice", 0}, {"memberDayPriceUsable", false}})},
        {"memberBirthdayPrice",
         priceBlock({{"discount", 0}, {"memberBirthdayPrice", 0}, {"memberBirthdayPriceUsable", false}})},
        {"goodsCodes", Json::array()},
        {"productSns", Json::array({QStringLiteral("69%1").arg(id, 11, 10, QLatin1Char('0'))})},
        {"memberLevelDiscount", Json::object({{"discountPrice", 0}, {"open", false}})},
        {"unit", "杯"},
        {"showSalesVolume", 0},
        {"showStock", 0},
        {"salesCount", 0},
        {"weightUnit", 0},
        {"saleMethod", 0},
    });
}

// specId is id * 10, so goods 100001 has spec 1000010 and no two goods share one. The batch
// handler also calls this for ids outside the menu, with price and category 0.
Json detailRecord(qint64 id, const QString& name, double price, qint64 category) {
    Json spec = Json::object({
        {"memberPrice", priceBlock({{"memberPrice", 0}, {"memberPriceUsable", false}, {"disableShow", false}})},
        {"memberCardPrice", priceBlock({{"memberCardPrice", 0}, {"memberCardPriceUsable", false}, {"hasMemberCard", false}})},
        {"packingFee", 0.5},
        {"price", price},
        {"specId", id * 10},
        {"stock", 999.0},
        {"stockType", 0},
        {"balanceEquityPrice", priceBlock({{"balanceEquityPrice", 0}, {"balanceEquityUsable", false}, {"hasBalance", false}})},
        {"friendsPrice", priceBlock({{"friendsPrice", 0}, {"friendsPriceUsable", false}, {"hasFriendsPrice", false}})},
        {"newcomerActivity", priceBlock({{"newcomerPrice", 0}, {"newcomerUsable", false}})},
        {"memberDayPrice", priceBlock({{"discount", 0}, {"memberDayPrice", 0}, {"memberDayPriceUsable", false}})},
        {"memberBirthdayPrice",
         priceBlock({{"discount", 0}, {"memberBirthdayPrice", 0}, {"memberBirthdayPriceUsable", false}})},
        {"recommend", 0},
        {"showStock", 0},
    });
    return Json::object({
        {"discountRights", 10.0},
        {"everybodyQuantity", 0},
        {"hasSpec", 0},
        {"id", id},
        {"ingredientMax", 0},
        {"limitBuy", 0},
        {"startQuantityLimit", 0},
        {"orderQuantityLimit", 0},
        {"name", name},
        {"orderQuantity", 0},
        {"specName", ""},
        {"startQuantity", 0},
        {"productSn", Json::array({QStringLiteral("69%1").arg(id, 11, 10, QLatin1Char('0'))})},
        {"isStoreGoods", false},
        {"categoryIds", Json::array({category})},
        {"showStock", 0},
        {"unit", "杯"},
        {"mutualRules", Json::array()},
        {"saleMethod", 0},
        {"type", 0},
        {"spec", Json::array({std::move(spec)})},
        {"attributeList", Json::array()},
        {"ingredientList", Json::array()},
    });
}

// The sub-category of the n-th goods (0-based): the goods are dealt out in turn.
qint64 categoryOf(qint64 n) {
    // n = 0 gives 11, n = 5 gives 22, n = 19 gives 54 and n = 20 starts again at 11. The result
    // must match the ids addBigMenu computes for the tree, or the goods would appear in no
    // goodsIdsSort.
    const qint64 slot = n % (kTopCategories * kSubCategories);
    return (slot / kSubCategories + 1) * 10 + slot % kSubCategories + 1;
}

}  // namespace

// Finds the one stretch that could start at n, then checks that it does. With count 10 and
// longNames 3 the starts are 0, 3 and 6: n = 3 gives i = 1 and 10 / 3 = 3, so true; n = 4 gives i
// = 2, whose start is 6, so false.
bool bigMenuLongNamed(qint64 n, int count, int longNames) {
    if (longNames <= 0 || count <= 0 || n < 0 || n >= count) return false;
    // n starts stretch i when it is the first index with i * count / longNames <= n.
    const qint64 i = (n * longNames + count - 1) / count;
    return i < longNames && i * count / longNames == n;
}

// The id stands ahead of the description, so names stay distinct after the cut to a fixed length.
QString bigMenuGoodsName(qint64 id, bool longName) {
    QString name = QStringLiteral("招牌奶茶 %1").arg(id);
    if (!longName) return name;
    // A description pasted into the name: Chinese, English, figures and
    // punctuation in turn, no line breaks.
    static const QString description = QStringLiteral(
        " 芝士奶盖四季春 Signature cheese foam on Four Seasons oolong, 鲜榨柠檬 fresh lemon 50% 少冰 less ice; "
        "珍珠波波 brown-sugar pearls (Q弹) · 椰果 coconut jelly + 红豆 red beans — 冷热皆宜 hot or iced, 500ml 大杯 large cup.");
    name.reserve(kBigMenuLongNameLength);
    while (name.size() < kBigMenuLongNameLength) name += description;
    // The length counts UTF-16 units. The description has no character that needs a surrogate
    // pair, so the cut cannot split one.
    name.truncate(kBigMenuLongNameLength);
    return name;
}

void addBigMenu(fixture::FixtureBackend& backend, int count, int longNames) {
    // The batch entries, written once: {"code":0,"id":N,"goods":{...}}.
    auto entries = std::make_shared<QHash<qint64, QByteArray>>();
    entries->reserve(count);
    QHash<qint64, Json::Array> byCategory;
    Json::Array list;
    list.reserve(std::size_t(count));
    for (qint64 n = 0; n < count; ++n) {
        const qint64 id = kBigMenuFirstId + n;
        // Prices run from 9 to 31 in turn. As 23 is no multiple of the 20 sub-categories,
        // neighbours in a category differ: n = 0 costs 9 and n = 20 costs 29.
        const double price = 9.0 + double(n % 23);
        const qint64 category = categoryOf(n);
        const QString name = bigMenuGoodsName(id, bigMenuLongNamed(n, count, longNames));
        byCategory[category].push_back(Json(id));
        list.push_back(listRecord(id, name, price, category));
        // The whole entry, its own code and id included, is serialized here so that the handler
        // can splice it in as text.
        entries->insert(id, Json::write(Json::object({{"code", 0}, {"id", id}, {"goods", detailRecord(id, name, price, category)}})));
    }
    Json::Array tops;
    for (qint64 top = 1; top <= kTopCategories; ++top) {
        Json::Array children;
        Json::Array all;
        for (qint64 sub = 1; sub <= kSubCategories; ++sub) {
            const qint64 id = top * 10 + sub;
            // operator[] adds an empty list for a sub-category without goods, so a menu of fewer
            // than 20 still gets the full tree. The reference is done with before the next lookup,
            // which could move it.
            const Json::Array& goods = byCategory[id];
            all.insert(all.end(), goods.begin(), goods.end());
            children.push_back(Json::object({{"describe", ""}, {"isMustSelect", 0}, {"level", 2}, {"parentId", top},
                                             {"goodsIdsSort", Json(goods)}, {"name", QStringLiteral("分类 %1-%2").arg(top).arg(sub)},
                                             {"thumb", ""}, {"children", Json::array()}, {"id", id}}));
        }
        tops.push_back(Json::object({{"describe", ""}, {"isMustSelect", 0}, {"level", 1}, {"parentId", 0},
                                     {"goodsIdsSort", Json(std::move(all))}, {"name", QStringLiteral("分类 %1").arg(top)},
                                     {"thumb", ""}, {"children", Json(std::move(children))}, {"id", top}}));
    }
    const Json data = Json::object({{"count", count}, {"discountRights", 10.0}, {"cateList", Json(std::move(tops))},
                                    {"list", Json(std::move(list))}, {"canOrder", true}, {"canNotOrderTip", ""},
                                    {"orderUnit", false}});
    backend.addRule({.path = QStringLiteral("api/store/v1/assistant/goods/get-list"),
                     .rawBody = Json::write(Json::object({{"code", 0}, {"msg", "ok"}, {"data", data}}))});
    // The handler holds the shared_ptr by value because it runs after addBigMenu has returned.
    backend.addRule({.method = "POST",
                     .path = QStringLiteral("api/store/v1/assistant/goods/get-batch-one"),
                     .respond = [entries](const fixture::RecordedRequest& r) {
                         QByteArray out = R"({"code":0,"msg":"ok","data":{"goodsList":[)";
                         auto body = r.bodyJson();
                         // An unreadable body or one without goodsList leaves this null, and the
                         // answer is an empty list. It points into `body`, which must stay in
                         // scope.
                         const Json* asked = body ? body->find(u"goodsList") : nullptr;
                         bool first = true;
                         if (asked)
                             for (const Json& g : asked->toArray()) {
                                 const qint64 id = g[u"id"].toInt();
                                 if (!first) out += ',';
                                 first = false;
                                 // Entries follow the order asked, and a repeated id is answered
                                 // each time. An unknown id gets code 314001 in its own entry
                                 // while the envelope keeps code 0, so the other entries still
                                 // count.
                                 if (auto e = entries->constFind(id); e != entries->cend())
                                     out += *e;
                                 else
                                     out += Json::write(Json::object(
                                         {{"code", 314001}, {"id", id}, {"goods", detailRecord(id, bigMenuGoodsName(id, false), 0, 0)}}));
                             }
                         out += "]}}";
                         return fixture::FixtureReply{.rawBody = std::move(out)};
                     }});
}

}  // namespace kelo::demo
