// The demo store's goods sale control: the store's goods with their specs,
// add-ons, spec and attribute values per channel, their on/off-sale status,
// sold-out marks, stock, booking stock and store prices, and the store goods
// permissions (getPerm / setPerm). The seed is goods_sale.json; every change
// is kept in the area "goodsSale", by channel. A batch status change that
// includes a set meal is refused with 314009 until it is forced; a goods
// list that matches nothing answers 314004.
#include "demo_order_steps.h"
#include "demo_store.h"

#include <QSet>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace kelo::demo {

namespace {

// The goods list answers this when no goods passes its filters. A page past the end of a list that
// did match is not refused, it gets an empty list.
constexpr qint64 kEmptyListCode = 314004;
// Only set-status answers this. The same request sent again with "force" true skips the check and
// goes through.
constexpr qint64 kForceCode = 314009;
// The store's word for a stock below 0.
const QString kNegativeStock = u"库存不能小于0"_s;

// A missing key and an empty value both read as an empty string, so the callers cannot tell them
// apart.
QString q(const fixture::RecordedRequest& r, QStringView key) { return r.queryValue(key).value_or(QString()); }
// The fallback stands in for a missing, an empty and a non-numeric value alike. Its default -1 is
// also what the list handlers read as "no filter", so leaving a filter out and sending -1 come to
// the same.
qint64 qi(const fixture::RecordedRequest& r, QStringView key, qint64 fallback = -1) {
    bool ok = false;
    const qint64 v = q(r, key).toLongLong(&ok);
    return ok ? v : fallback;
}

// A list of the object, to change in place (an empty one when missing).
Json::Array& arr(Json& object, const QString& key) {
    // A value that is not a list counts as missing and is replaced, so even a plain lookup through
    // here can add the key to the object.
    Json* v = object.find(key);
    if (!v || !v->isArray()) {
        object.set(key, Json::array());
        // The first pointer is null or was taken before the set, so the value has to be looked up
        // again.
        v = object.find(key);
    }
    return v->toArray();
}

// Anything but a list gives no ids. Callers rely on this to pass a field the request may not have
// and then fall back to a single id or channel.
QList<qint64> ints(const Json& list) {
    QList<qint64> out;
    if (list.isArray())
        for (const Json& v : list.toArray()) out << v.toInt();
    return out;
}

// The area holds, per channel "0".."3", the goods and add-ons as the channel sells them.
Json& channelState(DemoStore& store, const Json& seed, qint64 channel) {
    // The first request for a channel fills its entry from the seed's four lists; later ones find
    // that entry, so changes build up on it and the seed is no longer read for these lists. The
    // result refers into the area: writing through it changes the store's state, and calling
    // store.changed() afterwards is left to the caller.
    Json& area = store.area(u"goodsSale");
    const QString key = QString::number(channel);
    if (!area.find(key)) {
        area.set(key, Json::object({{"goods", seed[u"goods"]},
                                    {"ingredients", seed[u"ingredients"]},
                                    {"specGroups", seed[u"specGroups"]},
                                    {"attrGroups", seed[u"attrGroups"]}}));
    }
    return *area.find(key);
}

// Until a first setPerm the seed's permissions are sent. After it the saved set takes their place
// as a whole, with no merging of the two.
Json perms(DemoStore& store, const Json& seed) {
    Json& area = store.area(u"goodsSale");
    return area.find(u"perms") ? area[u"perms"] : seed[u"perms"];
}

// A goods row as the list sends it: its prices from the specs, its own stock from the first spec.
Json listRow(const Json& goods) {
    // Work on a copy: the prices and stock added here are for the reply only and must not end up
    // in the channel's state.
    Json row = goods;
    const Json::Array& specs = goods[u"allSpec"].toArray();
    // Both bounds start at the first spec's price, since a start at 0 would hold the lowest price
    // at 0. A goods without specs gets 0 for both.
    double low = specs.empty() ? 0 : specs.front()[u"price"].toReal(), high = low;
    for (const Json& s : specs) {
        low = std::min(low, s[u"price"].toReal());
        high = std::max(high, s[u"price"].toReal());
    }
    row.set(u"minPrice"_s, Json(low));
    // Only a goods with several specs has an upper price. Specs at 12 and 18 give 12 and 18 when
    // "hasSpec" is 1; otherwise maxPrice is sent as 0 whatever the specs cost.
    row.set(u"maxPrice"_s, Json(intOf(goods, u"hasSpec") == 1 ? high : 0.0));
    if (!specs.empty()) {
        row.set(u"stock"_s, specs.front()[u"stock"]);
        row.set(u"defaultStock"_s, specs.front()[u"defaultStock"]);
        row.set(u"stockType"_s, specs.front()[u"stockType"]);
    }
    return row;
}

// The wanted category matches itself and, when it is a top category, its direct children: asking
// for a parent also lists goods filed under its child. The search goes one level down and no
// further. -1 matches any category.
bool categoryMatches(const Json& seed, qint64 wanted, qint64 categoryId) {
    if (wanted == -1 || wanted == categoryId) return true;
    for (const Json& c : seed[u"categories"].toArray())
        if (intOf(c, u"id") == wanted)
            for (const Json& child : c[u"children"].toArray())
                if (intOf(child, u"id") == categoryId) return true;
    return false;
}

// The pointer leads into the channel's own list, so the caller edits the stored goods directly. It
// holds only until goods are added to or removed from that list. An unknown id gives null, which
// the callers skip or refuse.
Json* goodsById(Json& state, qint64 id) {
    for (Json& g : arr(state, u"goods"_s))
        if (intOf(g, u"goodsId") == id) return &g;
    return nullptr;
}

// Works as goodsById does, on the add-ons: a pointer for editing in place, or null for an unknown
// id.
Json* ingredientById(Json& state, qint64 id) {
    for (Json& a : arr(state, u"ingredients"_s))
        if (intOf(a, u"ingredientId") == id) return &a;
    return nullptr;
}

// Applies `change` to the channels the request names (the shown one at least).
template <typename F>
void forChannels(DemoStore& store, const Json& seed, const Json& body, F&& change) {
    // Requests for several channels send the list "channels", those for one send "channel", which
    // counts only when the list is empty. Each channel's state is changed in turn, and
    // store.changed() follows once after the last, so handlers that emit goodsChanged do so when
    // the new state is already in place.
    QList<qint64> channels = ints(body[u"channels"]);
    if (channels.isEmpty()) channels << intOf(body, u"channel");
    for (qint64 c : channels) change(channelState(store, seed, c));
    store.changed();
}

// The booking channel keeps each spec's stock per booking date, under
// "goodsId:specId:date"; a date not yet set has the spec's own stock (the
// first date a little less, so the dates differ). The dates offered are
// today and the days after it, as many as the seed's "bookingDays".
QString bookingKey(qint64 goodsId, qint64 specId, const QString& date) {
    // Goods 7 with spec 3 gives "7:3:" and then the date. Both stockRows and set-stock build their
    // keys here, so a change of the format must stay in one place, and entries saved under the old
    // format would no longer be found.
    return QString::number(goodsId) + u':' + QString::number(specId) + u':' + date;
}

// Gives one row per spec and date. On channel 3 with two specs and seven booking days that makes
// 14 rows; on the other channels it is one undated row per spec.
Json stockRows(const Json& goods, qint64 channel, const Json& seed, const Json& state, const QDate& today) {
    Json::Array rows;
    const QList<QString> dates = [&] {
        QList<QString> d;
        if (channel == 3)
            for (qint64 i = 0; i < seed[u"bookingDays"].toInt(); ++i) d << today.addDays(i).toString(u"yyyy-MM-dd"_s);
        // A single empty date keeps the loop below running once per spec, for the channels without
        // booking and also when the seed offers no booking days.
        if (d.isEmpty()) d << QString();
        return d;
    }();
    // Null until a first dated stock is saved, hence the check before each lookup.
    const Json* dated = state.find(u"bookingStock");
    for (const Json& s : goods[u"allSpec"].toArray())
        for (int i = 0; i < dates.size(); ++i) {
            const QString& date = dates[i];
            Json stock = s[u"stock"];
            qint64 stockType = intOf(s, u"stockType");
            if (!date.isEmpty()) {
                const Json* saved = dated ? dated->find(bookingKey(intOf(goods, u"goodsId"), intOf(s, u"specId"), date)) : nullptr;
                // A saved date wins over the spec's own figures, for the stock and for its type,
                // so later changes of the spec's stock no longer show on that date.
                if (saved) {
                    stock = (*saved)[u"stock"];
                    stockType = intOf(*saved, u"stockType");
                } else if (i == 0 && stock.isNumber()) {
                    // A spec stock of 10 shows as 8 on the first date and as 10 on the others; a
                    // stock of 1 shows as 0, not as -1. The figure is made for the reply and not
                    // stored.
                    stock = Json(std::max<qint64>(0, stock.toInt() - 2));
                }
            }
            // Only "stock", "stockType" and "bookingDate" differ between the dates of a spec. The
            // sold-off mark, the price and the default stock are the spec's own and repeat on each
            // row.
            rows.push_back(Json::object({{"defaultStock", s[u"defaultStock"]},
                                         {"isFullOfNextDay", intOf(s, u"isFullOfNextDay")},
                                         {"name", s[u"specName"].isString() ? s[u"specName"] : Json(u""_s)},
                                         {"sellOff", intOf(s, u"sellOff")},
                                         {"specId", intOf(s, u"specId")},
                                         {"stock", stock},
                                         {"stockType", stockType},
                                         {"price", s[u"price"]},
                                         {"bookingDate", date}}));
        }
    return Json(std::move(rows));
}

// A stock figure as the back-end writes it: whole numbers without a fraction.
Json saleStockFigure(double v) { return v == std::floor(v) ? Json(qint64(v)) : Json(v); }

// Whether the channel sells none of a spec: sold off, or its limited stock
// used up (an emptied stock box saves 0).
bool specSoldOut(const Json& spec) {
    // The stock counts only when it is limited: a spec with stock 0 and stockType 0 is still for
    // sale, the same spec with stockType 1 is sold out. A sold-off mark decides on its own,
    // whatever the stock.
    return intOf(spec, u"sellOff") != 0 || (intOf(spec, u"stockType") == 1 && spec[u"stock"].toReal() <= 0);
}

// A menu goods as the channel's state sells it: the detail's specs take
// the store's prices and stock (a sold-off spec has none left); the goods
// list's entry takes the prices of its specs, their stock shown once every
// spec has a limited stock (a sold-off one counting none), and no stock
// once no spec is left to sell. Goods the control does not hold stay as
// they are.
bool sellAs(const Json& state, Json& goods) {
    // The menu names the goods "id" while the control names it "goodsId". The result tells whether
    // the channel sells the goods; `goods` itself is changed in place.
    const qint64 id = intOf(goods, u"id");
    const Json* own = nullptr;
    for (const Json& g : state[u"goods"].toArray())
        if (intOf(g, u"goodsId") == id) own = &g;
    if (!own) return true;
    // Off sale in this channel: answer false before anything of the goods is touched.
    if (intOf(*own, u"status") != 1) return false;
    const Json::Array& specs = (*own)[u"allSpec"].toArray();
    auto specOf = [&](qint64 specId) -> const Json* {
        for (const Json& s : specs)
            if (intOf(s, u"specId") == specId) return &s;
        // A goods with one spec needs no matching id, its only spec is meant. With two or more, a
        // spec id the control does not know gives null, and that menu spec keeps its own price and
        // stock.
        return specs.size() == 1 ? &specs.front() : nullptr;
    };
    // A "spec" list marks the goods as a detail. Without one it is an entry of the goods list and
    // gets the summed-up figures further down.
    if (Json* detailSpecs = goods.find(u"spec"); detailSpecs && detailSpecs->isArray()) {
        for (Json& s : detailSpecs->toArray()) {
            const Json* sold = specOf(intOf(s, u"specId"));
            if (!sold) continue;
            s.set(u"price"_s, Json((*sold)[u"price"].toReal()));
            // An unlimited spec leaves the detail's stock fields as they came, only its price is
            // taken over.
            if (intOf(*sold, u"stockType") == 1) {
                s.set(u"stockType"_s, Json(1));
                s.set(u"stock"_s, saleStockFigure((*sold)[u"stock"].toReal()));
            }
            // This must follow the limited-stock step, because it overrides it: a spec with 5 left
            // that is marked sold off has to end at 0.
            if (intOf(*sold, u"sellOff") != 0) {
                s.set(u"stockType"_s, Json(1));
                s.set(u"stock"_s, Json(0.0));
            }
        }
        return true;
    }
    // Without specs there is no price or stock to take, so the entry stays as it is and counts as
    // on sale.
    if (specs.empty()) return true;
    double low = specs.front()[u"price"].toReal(), high = low;
    // Both start true and are narrowed spec by spec. The return above for empty specs matters
    // here, as no specs at all would otherwise read as all sold.
    bool allSold = true, allLimited = true;
    double left = 0;
    for (const Json& s : specs) {
        low = std::min(low, s[u"price"].toReal());
        high = std::max(high, s[u"price"].toReal());
        allSold = allSold && specSoldOut(s);
        allLimited = allLimited && (intOf(s, u"stockType") == 1 || intOf(s, u"sellOff") != 0);
        // A sold-off spec adds nothing and a negative stock counts as 0, so neither lowers what
        // the others have left. With 3 left on one spec and 4 on a sold-off one, the sum is 3.
        if (intOf(s, u"sellOff") == 0) left += std::max(0.0, s[u"stock"].toReal());
    }
    goods.set(u"minPrice"_s, Json(low));
    goods.set(u"maxPrice"_s, Json(high));
    goods.set(u"realPrice"_s, Json(low));
    // One unlimited spec still for sale is enough to leave the stock unshown, since a sum over the
    // limited ones would understate what can be sold.
    if (allLimited) {
        goods.set(u"stock"_s, saleStockFigure(left));
        goods.set(u"showStock"_s, Json(1));
    }
    if (allSold) goods.set(u"stock"_s, Json(0));
    return true;
}

// The goods ids a change names.
QList<qint64> changedGoods(const Json& body) {
    // The requests name their goods in three ways: a list "ids", keys "goodsId:specId" in
    // "batchGoodsIds", or a single "goodsId". All three are collected, so one function serves the
    // sold-out, stock and price changes.
    QList<qint64> ids = ints(body[u"ids"]);
    for (const Json& key : body[u"batchGoodsIds"].toArray()) ids << key.toString().section(u':', 0, 0).toLongLong();
    if (const qint64 one = intOf(body, u"goodsId"); one > 0) ids << one;
    // Two specs of one goods give its id twice: "12:3" and "12:4" end as a single 12. The order of
    // first mention is kept.
    QList<qint64> unique;
    for (qint64 id : ids)
        if (!unique.contains(id)) unique << id;
    return unique;
}

}  // namespace

// The handlers set here hold the store by reference and their own copy of the seed, so the store
// must outlive them. Routes registered twice depend on the order of the calls, see managerPrem
// below.
void installGoodsSaleRules(DemoStore& store) {
    const Json seed = store.seedData(u"goods_sale.json"_s, u"demo/seed/goods_sale");
    // Without the seed file none of the hooks and routes below are set.
    if (seed.isNull()) return;

    // The menu sells what the control keeps: the pickup menu (0) and the
    // dine-in menu (2) are those channels' goods.
    store.sellGoods = [&store, seed](qint64 channel, Json& goods) {
        return sellAs(channelState(store, seed, channel), goods);
    };
    // A goods the store made joins the sales list of its channels (a sync
    // of it again replaces its row).
    store.addSaleGoods = [&store, seed](const Json& row, const QList<qint64>& channels) {
        for (qint64 c : channels) {
            Json::Array& goods = arr(channelState(store, seed, c), u"goods"_s);
            // Dropping the old row first keeps each goods id once in the list, which goodsById
            // relies on as it stops at the first match. A synced goods moves to the end of the
            // list.
            std::erase_if(goods, [&](const Json& g) { return intOf(g, u"goodsId") == intOf(row, u"goodsId"); });
            goods.push_back(row);
        }
        store.changed();
    };

    // The account's keys of the goods pages join the seed's.
    const DemoStore::Handler keys = store.handlerOf("GET", u"api/brand/v1/manage/managerPrem"_s);
    store.on("GET", u"api/brand/v1/manage/managerPrem"_s, [keys, seed](const fixture::RecordedRequest& r) {
        // With no earlier handler the answer starts from an empty key list, so the seed's keys are
        // still sent.
        fixture::FixtureReply reply = keys ? keys(r) : DemoStore::ok(Json::object({{"prem", Json::array()}}));
        Json& data = *reply.body.find(u"data");
        Json prem = data[u"prem"].isArray() ? data[u"prem"] : Json::array();
        // A key the account already has is not added a second time.
        for (const Json& k : seed[u"permissionKeys"].toArray())
            if (std::find(prem.toArray().begin(), prem.toArray().end(), k) == prem.toArray().end()) prem.append(k);
        data.set(u"prem"_s, prem);
        return reply;
    });

    store.on("GET", u"api/store/v1/store/getPerm"_s, [&store, seed](const fixture::RecordedRequest&) {
        return DemoStore::ok(perms(store, seed));
    });
    store.on("POST", u"api/store/v1/store/setPerm"_s, [&store](const fixture::RecordedRequest& r) {
        // The request body is kept whole as the new permissions, so a permission the request
        // leaves out is not carried over from the old set.
        store.area(u"goodsSale").set(u"perms"_s, DemoStore::body(r));
        store.changed();
        return DemoStore::ok();
    });

    store.on("GET", u"api/goods/v1/store/goods/get-category-list"_s, [seed](const fixture::RecordedRequest&) {
        return DemoStore::ok(Json::object({{"count", qint64(seed[u"categories"].toArray().size())}, {"list", seed[u"categories"]}}));
    });

    store.on("GET", u"api/goods/v1/store/goods/get-list"_s, [&store, seed](const fixture::RecordedRequest& r) {
        Json& state = channelState(store, seed, qi(r, u"channel", 0));
        // For each of these filters -1, also the value of a missing one, means not to filter.
        const qint64 status = qi(r, u"status"), sellOff = qi(r, u"sellOff"), sellOut = qi(r, u"sellOut");
        const qint64 type = qi(r, u"type"), categoryId = qi(r, u"categoryId");
        const qint64 specId = qi(r, u"specId"), attributeId = qi(r, u"attributeId"), ingredientId = qi(r, u"ingredientId");
        const QString name = q(r, u"name").trimmed();
        Json::Array matched;
        qint64 up = 0, down = 0, soldOut = 0;
        // The on-sale, off-sale and sold-out counts are taken before the filters, so they cover
        // the channel's whole list and stay the same while the user searches or switches the
        // status.
        for (const Json& g : state[u"goods"].toArray()) {
            const auto& specs = g[u"allSpec"].toArray();
            // One marked spec makes the goods count as sold out here. Only the mark is looked at,
            // a limited stock of 0 does not count.
            const bool anySold = std::any_of(specs.begin(), specs.end(), [](const Json& s) { return intOf(s, u"sellOff") != 0; });
            (intOf(g, u"status") == 1 ? up : down) += 1;
            if (anySold) ++soldOut;
            if (status != -1 && intOf(g, u"status") != status) continue;
            if (sellOut == 1 && !anySold) continue;
            // It takes one spec with the asked mark: a goods with one spec sold off and one not is
            // found with sellOff 0 and with sellOff 1.
            if (sellOff != -1 && std::none_of(specs.begin(), specs.end(), [&](const Json& s) { return intOf(s, u"sellOff") == sellOff; }))
                continue;
            const qint64 goodsType = intOf(g, u"type");
            if (type != -1 && goodsType != type) continue;
            if (!name.isEmpty() && !g[u"name"].toString().contains(name)) continue;
            // A name search runs over all categories, so the chosen category is ignored as soon as
            // a name is given.
            if (!categoryMatches(seed, name.isEmpty() ? categoryId : -1, intOf(g, u"categoryId"))) continue;
            if (specId != -1 && !ints(g[u"specIds"]).contains(specId)) continue;
            if (attributeId != -1 && !ints(g[u"attributeIds"]).contains(attributeId)) continue;
            if (ingredientId != -1 && !ints(g[u"ingredientIds"]).contains(ingredientId)) continue;
            matched.push_back(listRow(g));
        }
        if (matched.empty()) return DemoStore::refuse(kEmptyListCode, u"暂无商品"_s);
        // Page and size are held at 1 or more, so the first index below cannot be negative.
        const qint64 page = std::max<qint64>(1, qi(r, u"page", 1)), size = std::max<qint64>(1, qi(r, u"pageSize", 20));
        Json::Array rows;
        // With 45 matches and a size of 20, page 3 sends the rows 40 to 44; page 4 starts at 60
        // and sends none.
        for (qint64 i = (page - 1) * size; i < std::min<qint64>(qint64(matched.size()), page * size); ++i) rows.push_back(matched[i]);
        // "allCount" is the channel's whole list, "count" the matches before paging, so the page
        // count follows from "count".
        const qint64 all = qint64(state[u"goods"].toArray().size());
        return DemoStore::ok(Json::object({{"allCount", all}, {"count", qint64(matched.size())}, {"list", Json(std::move(rows))},
                                           {"sellOutCount", soldOut}, {"statusDownCount", down}, {"statusUpCount", up}}));
    });

    store.on("POST", u"api/goods/v1/store/goods/set-status"_s, [&store, seed](const fixture::RecordedRequest& r) {
        const Json body = DemoStore::body(r);
        const QList<qint64> ids = ints(body[u"ids"]);
        Json& shown = channelState(store, seed, ints(body[u"channels"]).value(0, 0));
        // A set meal changes with its goods: the back-end asks before it goes on.
        if (ids.size() > 1 && !body[u"force"].toBool())
            for (qint64 id : ids)
                if (const Json* g = goodsById(shown, id); g && intOf(*g, u"type") == 1)
                    return DemoStore::refuse(kForceCode, u"所选商品包含套餐，套餐将同步调整，确定继续吗？"_s);
        // Reached only once the set meal check has passed, so a refused batch has changed nothing.
        const qint64 status = intOf(body, u"status");
        forChannels(store, seed, body, [&](Json& state) {
            for (qint64 id : ids)
                if (Json* g = goodsById(state, id)) g->set(u"status"_s, Json(status));
        });
        // Emitted after the new status is in the state, so whoever reads the goods again on this
        // signal gets the new one.
        emit store.goodsChanged(ids);
        return DemoStore::ok();
    });

    store.on("POST", u"api/goods/v1/store/goods/setSellOffNew"_s, [&store, seed](const fixture::RecordedRequest& r) {
        const Json body = DemoStore::body(r);
        const qint64 mark = intOf(body, u"sellOff");
        forChannels(store, seed, body, [&](Json& state) {
            for (const Json& key : body[u"batchGoodsIds"].toArray()) {
                const QString text = key.toString();
                Json* g = goodsById(state, text.section(u':', 0, 0).toLongLong());
                // A goods this channel does not hold is skipped and the other keys still apply.
                if (!g) continue;
                // "12:3" marks spec 3 only. "12" and "12:0" both give 0 here and mark each spec of
                // goods 12.
                const qint64 specId = text.section(u':', 1, 1).toLongLong();
                for (Json& s : arr(*g, u"allSpec"_s))
                    if (specId == 0 || intOf(s, u"specId") == specId) s.set(u"sellOff"_s, Json(mark));
            }
        });
        emit store.goodsChanged(changedGoods(body));
        return DemoStore::ok();
    });

    store.on("GET", u"api/goods/v1/store/goods/get-stock"_s, [&store, seed](const fixture::RecordedRequest& r) {
        const qint64 channel = qi(r, u"channel", 0);
        Json& state = channelState(store, seed, channel);
        const Json* g = goodsById(state, qi(r, u"goodsId"));
        if (!g) return DemoStore::refuse(404001, u"商品不存在"_s);
        // The stock sits in a "data" object inside the reply's own data; set-stock expects the
        // same nesting in its body.
        return DemoStore::ok(Json::object({{"data", Json::object({{"channel", channel}, {"goodsId", intOf(*g, u"goodsId")},
                                                                   {"storeId", qi(r, u"storeId", 0)},
                                                                   {"storeSpec", stockRows(*g, channel, seed, state, store.now().date())}})}}));
    });

    store.on("POST", u"api/goods/v1/store/goods/set-stock"_s, [&store, seed](const fixture::RecordedRequest& r) {
        const Json data = DemoStore::body(r)[u"data"];
        // No stock below nothing.
        for (const Json& row : data[u"storeSpec"].toArray())
            if (row[u"stock"].toReal() < 0 || row[u"defaultStock"].toReal() < 0)
                return DemoStore::refuse(kBadRequest, kNegativeStock);
        // The rows were all checked before this point, so a request with one negative figure
        // changes no channel at all.
        forChannels(store, seed, data, [&](Json& state) {
            Json* g = goodsById(state, intOf(data, u"goodsId"));
            // Leaves only this channel's change; the other named channels are still handled.
            if (!g) return;
            for (const Json& row : data[u"storeSpec"].toArray()) {
                // A dated row is that date's booking stock.
                if (const QString date = row[u"bookingDate"].isString() ? row[u"bookingDate"].toString() : QString();
                    !date.isEmpty()) {
                    // The dated stocks are kept beside the goods in the channel's state, and their
                    // object is made with the first dated row.
                    if (!state.find(u"bookingStock")) state.set(u"bookingStock"_s, Json::object());
                    state.find(u"bookingStock")
                        ->set(bookingKey(intOf(data, u"goodsId"), intOf(row, u"specId"), date),
                              Json::object({{"stock", row[u"stock"]}, {"stockType", intOf(row, u"stockType")}}));
                    // A dated row must not reach the spec's own stock below, which the dates
                    // without an entry of their own still show.
                    continue;
                }
                // An undated row writes the four fields onto the matching spec itself; a row with
                // an unknown spec id changes nothing.
                for (Json& s : arr(*g, u"allSpec"_s))
                    if (intOf(s, u"specId") == intOf(row, u"specId"))
                        for (const char16_t* k : {u"stock", u"defaultStock", u"stockType", u"isFullOfNextDay"})
                            s.set(QString::fromUtf16(k), row[k]);
            }
        });
        // The menus show the stock left: the terminals refetch the goods.
        emit store.goodsChanged(changedGoods(data));
        return DemoStore::ok();
    });

    store.on("POST", u"api/goods/v1/store/goods/batch-set-stock"_s, [&store, seed](const fixture::RecordedRequest& r) {
        const Json body = DemoStore::body(r);
        // This route always works on the booking channel, whatever channel the body may name.
        Json& state = channelState(store, seed, 3);
        const qint64 kind = intOf(body, u"updateType"), amount = intOf(body, u"updateNum");
        for (qint64 id : ints(body[u"goodsIds"]))
            if (Json* g = goodsById(state, id))
                for (Json& s : arr(*g, u"allSpec"_s)) {
                    if (intOf(body, u"unlimitedStockState") == 1) {
                        // Only the type changes, the old figure stays and is what a later plus or
                        // minus starts from.
                        s.set(u"stockType"_s, Json(0));
                        continue;
                    }
                    const qint64 now = intOf(s, u"stock");
                    s.set(u"stockType"_s, Json(1));
                    // Kind 0 adds, kind 1 takes away but stops at 0, any other kind sets the
                    // amount. From a stock of 5 and an amount of 8 these give 13, 0 and 8. Dates
                    // with a saved stock of their own keep it.
                    s.set(u"stock"_s, Json(kind == 0 ? now + amount : kind == 1 ? std::max<qint64>(0, now - amount) : amount));
                }
        store.changed();
        return DemoStore::ok();
    });

    store.on("GET", u"api/goods/v1/store/goods/get-booking-initial-stock"_s, [&store, seed](const fixture::RecordedRequest& r) {
        Json& state = channelState(store, seed, 3);
        const Json* g = goodsById(state, qi(r, u"goodsId"));
        if (!g) return DemoStore::refuse(404001, u"商品不存在"_s);
        Json::Array specs;
        for (const Json& s : (*g)[u"allSpec"].toArray())
            specs.push_back(Json::object({{"defaultStock", intOf(s, u"defaultStock")}, {"isFullOfNextDay", 0},
                                          {"name", s[u"specName"]}, {"specId", intOf(s, u"specId")},
                                          {"stockType", intOf(s, u"stockType")}}));
        // The initial stock setting is one for the whole booking channel: the goods asked for
        // decides only the spec list and the id sent back.
        const Json saved = state[u"initialStock"];
        return DemoStore::ok(Json::object({{"bookingInitialStock", intOf(saved, u"bookingInitialStock")},
                                           {"bookingIsFullOfNextDay", intOf(saved, u"bookingIsFullOfNextDay")},
                                           {"bookingStockType", intOf(saved, u"bookingStockType")},
                                           {"goodsId", intOf(*g, u"goodsId")}, {"specList", Json(std::move(specs))},
                                           {"storeId", qi(r, u"storeId", 0)}}));
    });

    store.on("POST", u"api/goods/v1/store/goods/set-booking-initial-stock"_s, [&store, seed](const fixture::RecordedRequest& r) {
        // The body replaces the earlier setting as a whole.
        channelState(store, seed, 3).set(u"initialStock"_s, DemoStore::body(r));
        store.changed();
        return DemoStore::ok();
    });

    store.on("GET", u"api/application/v1/goodsBooking/getSetting"_s, [](const fixture::RecordedRequest&) {
        // A fixed answer: no route here changes these settings.
        return DemoStore::ok(Json::object({{"bookingStockType", 2}, {"deliveryType", Json::array({1, 2})},
                                           {"receiptPrintBookingTime", 1}, {"receiptPrintType", Json::array({1})}}));
    });

    store.on("GET", u"api/goods/v1/store/goods/get-price"_s, [&store, seed](const fixture::RecordedRequest& r) {
        const qint64 channel = qi(r, u"channel", 0);
        Json& state = channelState(store, seed, channel);
        const Json* g = goodsById(state, qi(r, u"goodsId"));
        if (!g) return DemoStore::refuse(404001, u"商品不存在"_s);
        Json::Array specs;
        for (const Json& s : (*g)[u"allSpec"].toArray())
            specs.push_back(Json::object({{"name", s[u"specName"]}, {"openStorePrice", intOf(*g, u"openStorePrice")},
                                          {"price", s[u"brandPrice"].isNumber() ? s[u"brandPrice"] : s[u"price"]},
                                          {"priceGroup", -1.0}, {"sellOff", intOf(s, u"sellOff")},
                                          {"specId", intOf(s, u"specId")}, {"storePrice", s[u"price"]}}));
        return DemoStore::ok(Json::object({{"data", Json::object({{"channel", channel}, {"goodsId", intOf(*g, u"goodsId")},
                                                                   {"openStorePrice", intOf(*g, u"openStorePrice")},
                                                                   {"storeId", qi(r, u"storeId", 0)},
                                                                   {"storeSpec", Json(std::move(specs))}})}}));
    });

    store.on("POST", u"api/goods/v1/store/goods/set-price"_s, [&store, seed](const fixture::RecordedRequest& r) {
        const Json data = DemoStore::body(r)[u"data"];
        // The store takes a store price of a cent up to 99999.99, or none.
        for (const Json& row : data[u"storeSpec"].toArray())
            if (const double p = row[u"storePrice"].toReal(); row[u"storePrice"].isNumber() && (p < 0 || p > 99999.99))
                return DemoStore::refuse(kBadRequest, u"商品价格需在0~99999.99之间"_s);
        forChannels(store, seed, data, [&](Json& state) {
            Json* g = goodsById(state, intOf(data, u"goodsId"));
            if (!g) return;
            const bool own = intOf(data, u"openStorePrice") == 1;
            g->set(u"openStorePrice"_s, Json(intOf(data, u"openStorePrice")));
            for (const Json& row : data[u"storeSpec"].toArray())
                for (Json& s : arr(*g, u"allSpec"_s))
                    if (intOf(s, u"specId") == intOf(row, u"specId")) {
                        // The brand's price is put aside once, before the price is first
                        // overwritten, otherwise switching store prices off could not bring it
                        // back. Price 12 with a store price of 15 keeps 12 as "brandPrice"; a
                        // later 18 leaves that 12 alone, and switching off returns the price to
                        // 12.
                        if (!s.find(u"brandPrice")) s.set(u"brandPrice"_s, s[u"price"]);
                        s.set(u"price"_s, own ? row[u"storePrice"] : s[u"brandPrice"]);
                    }
        });
        emit store.goodsChanged(changedGoods(data));
        return DemoStore::ok();
    });

    auto groups = [&store, seed](QStringView key) {
        // The key is copied into the handler, because a view would depend on the caller's text
        // living as long as the route. The state is looked up at each request, so the list shows
        // the latest sale marks.
        return [&store, seed, key = key.toString()](const fixture::RecordedRequest& r) {
            const Json list = channelState(store, seed, qi(r, u"channel", 0))[key];
            return DemoStore::ok(Json::object({{"count", qint64(list.toArray().size())}, {"list", list}}));
        };
    };
    store.on("GET", u"api/goods/v1/store/spec/get-list"_s, groups(u"specGroups"));
    store.on("GET", u"api/goods/v1/store/attribute/get-list"_s, groups(u"attrGroups"));
    auto setValue = [&store, seed](QStringView groupsKey, QStringView idKey) {
        return [&store, seed, groupsKey = groupsKey.toString(), idKey = idKey.toString()](const fixture::RecordedRequest& r) {
            const Json body = DemoStore::body(r);
            const qint64 id = intOf(body, idKey);
            const bool on = intOf(body, u"status") == 1;
            forChannels(store, seed, body, [&](Json& state) {
                // The id is looked for in the values of each group, so the request need not name
                // the group. Status 1 is stored as true, any other as false.
                for (Json& g : arr(state, groupsKey))
                    for (Json& v : arr(g, u"children"_s))
                        if (intOf(v, u"id") == id) v.set(u"saleStatus"_s, Json(on));
            });
            return DemoStore::ok();
        };
    };
    store.on("POST", u"api/goods/v1/store/spec/set-status"_s, setValue(u"specGroups", u"specId"));
    store.on("POST", u"api/goods/v1/store/attribute/set-status"_s, setValue(u"attrGroups", u"attributeId"));

    store.on("GET", u"api/goods/v1/ingredient-category/get-list"_s, [seed](const fixture::RecordedRequest&) {
        return DemoStore::ok(Json::object({{"count", qint64(seed[u"ingredientCategories"].toArray().size())},
                                           {"list", seed[u"ingredientCategories"]}}));
    });

    store.on("GET", u"api/goods/v1/store/ingredient/get-list"_s, [&store, seed](const fixture::RecordedRequest& r) {
        Json& state = channelState(store, seed, qi(r, u"channel", 0));
        // Here 0 or less means any category, while status and sellOff keep -1 for "any", since 0
        // is a real value of those two.
        const qint64 category = qi(r, u"categoryId", 0), status = qi(r, u"status"), sellOff = qi(r, u"sellOff");
        const QString name = q(r, u"name").trimmed();
        Json::Array rows;
        for (const Json& a : state[u"ingredients"].toArray()) {
            if (category > 0 && intOf(a, u"categoryId") != category) continue;
            if (status != -1 && intOf(a, u"status") != status) continue;
            if (sellOff != -1 && intOf(a, u"sellOff") != sellOff) continue;
            if (!name.isEmpty() && !a[u"name"].toString().contains(name)) continue;
            // A copy again, so the counted goods go into the reply and not into the state.
            Json row = a;
            // The linked goods counted from the goods that use the add-on.
            qint64 linked = 0;
            // The count is made from this channel's goods, so it follows goods added or replaced
            // through addSaleGoods.
            for (const Json& g : state[u"goods"].toArray())
                if (ints(g[u"ingredientIds"]).contains(intOf(a, u"ingredientId"))) ++linked;
            row.set(u"goodsCount"_s, Json(linked));
            rows.push_back(std::move(row));
        }
        // Taken before the rows are moved into the reply, after which their size can no longer be
        // relied on. An empty list is answered as such here, not refused as for goods.
        const qint64 count = qint64(rows.size());
        return DemoStore::ok(Json::object({{"count", count}, {"list", Json(std::move(rows))}}));
    });

    // Builds the handler the add-on changes share: it finds the add-ons in each named channel and
    // lets `apply` write the route's own fields from the body.
    auto setIngredient = [&store, seed](std::function<void(Json&, const Json&)> apply, QStringView idsKey) {
        return [&store, seed, apply, idsKey = idsKey.toString()](const fixture::RecordedRequest& r) {
            const Json body = DemoStore::body(r);
            QList<qint64> ids = ints(body[idsKey]);
            // Without a list under `idsKey` the single "ingredientId" is meant. The routes that
            // change one add-on at a time pass the key "none" and so end up here.
            if (ids.isEmpty()) ids << intOf(body, u"ingredientId");
            forChannels(store, seed, body, [&](Json& state) {
                for (qint64 id : ids)
                    if (Json* a = ingredientById(state, id)) apply(*a, body);
            });
            return DemoStore::ok();
        };
    };
    store.on("POST", u"api/goods/v1/store/ingredient/set-status"_s,
             setIngredient([](Json& a, const Json& b) { a.set(u"status"_s, b[u"status"]); }, u"none"));
    // The one add-on route that takes a list of ids; a request with a single "ingredientId" works
    // as well.
    store.on("POST", u"api/goods/v1/store/ingredient/setSellOffNew"_s,
             setIngredient([](Json& a, const Json& b) { a.set(u"sellOff"_s, b[u"sellOff"]); }, u"ingredientIds"));
    // Kept under a name so that the route below can check the figures first and then hand the
    // request on.
    const auto setIngredientStock = setIngredient([](Json& a, const Json& b) {
        for (const char16_t* k : {u"stockType", u"stock", u"defaultStock", u"isFullOfNextDay"}) a.set(QString::fromUtf16(k), b[k]);
    }, u"none");
    store.on("POST", u"api/goods/v1/store/ingredient/set-stock"_s, [setIngredientStock](const fixture::RecordedRequest& r) {
        const Json body = DemoStore::body(r);
        // The check comes before the shared handler, so a refused stock leaves the add-on as it
        // was in each channel.
        if (body[u"stock"].toReal() < 0 || body[u"defaultStock"].toReal() < 0) return DemoStore::refuse(kBadRequest, kNegativeStock);
        return setIngredientStock(r);
    });
    store.on("POST", u"api/goods/v1/store/ingredient/set-price"_s, setIngredient([](Json& a, const Json& b) {
                 a.set(u"openStorePrice"_s, b[u"openStorePrice"]);
                 a.set(u"storePrice"_s, b[u"storePrice"]);
                 // Derived, not sent by the request: 2 while the store's own price is switched on,
                 // 0 otherwise. It has to be set together with "openStorePrice" so the two agree.
                 a.set(u"priceFrom"_s, Json(intOf(b, u"openStorePrice") == 1 ? 2 : 0));
             }, u"none"));

    // Accepts the sync and changes nothing in the store.
    store.on("POST", u"api/application/v1/thirdTakeout/thirdTakeoutSyncDishStatus"_s,
             [](const fixture::RecordedRequest&) { return DemoStore::ok(); });
}

}  // namespace kelo::demo
