// The demo store's saved liquor: the members' deposits (the seed folder's
// save_liquor.json: a showcase order with an expired, a fully taken and a
// no-spec line, and 25 more), deposits added, take-outs checked against what
// is left and, as the store asks, the member's SMS code ("1234", sent after
// the picture captcha), postponements, the records of both kinds, cabinets
// with their numbers and the liquor the deposit picker offers with its
// default keeping days. What changed is kept in the area "saveLiquor".
#include "demo_order_steps.h"
#include "demo_store.h"

using namespace Qt::StringLiterals;

namespace kelo::demo {

namespace {

// Also answers an empty goods list, a line that is not on the order and a postponement to a past
// day, so a terminal tells those cases apart by the message alone.
constexpr qint64 kLiquorTooManyCode = 300501;  // more than is left, or an expired line
// Used twice: by getLiquorVerifyCode for a captcha that is too short, and by getLiquor for the SMS
// code itself.
constexpr qint64 kLiquorCodeCode = 300502;     // the SMS code is missing or wrong
constexpr qint64 kLiquorUnknownCode = 300503;  // no such order or member

// Prefix of the order routes only; the cabinet routes and the spec list are registered under their
// own full paths.
const QString kLiquorBase = u"api/store/v1/assistant/saveLiquor/"_s;

// An absent key and an empty one both read as an empty string, which toLongLong turns into 0. The
// handlers rely on that to treat both as "no filter" or "first page".
QString liquorQuery(const fixture::RecordedRequest& r, QStringView key) { return r.queryValue(key).value_or(QString()); }

// A member of an object for writing (an empty array when absent).
Json& liquorMember(Json& object, const QString& key) {
    // Only an absent member is replaced; one that is present with another type is handed back as
    // it is.
    if (!object.find(key)) object.set(key, Json::array());
    return *object.find(key);
}

// The live state of the saved liquor. The seed is copied in on the first call, when "orders" is
// not yet an array; from then on the area is what counts and the seed's orders and records are no
// longer read. The reference is the store's own data, so a handler that writes through it calls
// store.changed() afterwards.
Json& liquorArea(DemoStore& store, const Json& seed) {
    Json& area = store.area(u"saveLiquor");
    if (!area[u"orders"].isArray()) {
        area.set(u"orders"_s, seed[u"orders"]);
        area.set(u"records"_s, seed[u"records"]);
        area.set(u"sent"_s, Json::array());
    }
    return area;
}

// The pointer leads into the area's own array, so writes through it change the kept order. Don't
// hold it across an insert into "orders", as addOrder does, since that moves the elements.
Json* liquorOrder(Json& area, qint64 id) {
    for (Json& o : liquorMember(area, u"orders"_s).toArray())
        if (intOf(o, u"id") == id) return &o;
    return nullptr;
}

// What makes two lines the same liquor: goods 12 with option 3 gives "12_3". The underscore keeps
// 1 and 23 apart from 12 and 3. The picker's goodsOptionIdsString is matched against this same
// form, so the two must change together.
QString liquorLineKey(const Json& line) {
    return QString::number(intOf(line, u"goodsId")) + u'_' + QString::number(intOf(line, u"optionId"));
}

// Records are grouped in one entry per order, newest first. The id is numbered within the order
// from the current length: with two records there, the new one gets id 3 and goes to the front.
// That stays unique only as long as no record is removed.
void liquorAddRecord(Json& area, qint64 orderId, Json record) {
    Json& all = liquorMember(area, u"records"_s);
    for (Json& entry : all.toArray())
        if (intOf(entry, u"orderId") == orderId) {
            // The list is edited as a copy and written back with set() below; without that last
            // step the new record would be lost.
            Json list = entry[u"list"].isArray() ? entry[u"list"] : Json::array();
            record.set(u"id"_s, Json(qint64(list.toArray().size() + 1)));
            list.toArray().insert(list.toArray().begin(), record);
            entry.set(u"list"_s, list);
            return;
        }
    // First record of this order: the entry itself is created, and numbering starts at 1.
    record.set(u"id"_s, Json(qint64(1)));
    all.append(Json::object({{"orderId", orderId}, {"list", Json::array({std::move(record)})}}));
}

// The take-out's lines checked against the order: each one known, not
// expired and within what is left.
std::optional<fixture::FixtureReply> liquorTakeoutRefusal(const Json* order, const Json& body) {
    // The null check sits here so that callers can pass liquorOrder's result straight in.
    // getLiquor dereferences the order afterwards only because this has refused a null one.
    if (!order) return DemoStore::refuse(kLiquorUnknownCode, u"存酒单不存在"_s);
    const Json& goods = body[u"goodsData"];
    if (!goods.isArray() || goods.toArray().empty()) return DemoStore::refuse(kLiquorTooManyCode, u"请选择取出商品"_s);
    for (const Json& want : goods.toArray()) {
        const Json* have = nullptr;
        for (const Json& g : (*order)[u"orderGoods"].toArray())
            if (liquorLineKey(g) == liquorLineKey(want)) have = &g;
        if (!have) return DemoStore::refuse(kLiquorTooManyCode, u"商品不在该存酒单中"_s);
        // Expiry is read from the line's stored flag, not worked out from expireDate. A line
        // without the flag counts as not expired.
        if ((*have)[u"isExpired"].isBool() && (*have)[u"isExpired"].toBool())
            return DemoStore::refuse(kLiquorTooManyCode, u"商品已过期，不能取出"_s);
        const qint64 n = intOf(want, u"num");
        // With 3 left, 1 to 3 pass while 0 and 4 are refused; a fully taken line, with 0 left,
        // refuses every number.
        if (n < 1 || n > intOf(*have, u"surplusNum")) return DemoStore::refuse(kLiquorTooManyCode, u"取出数量超出剩余数量"_s);
    }
    // An empty result means the take-out may go ahead. Nothing has been written up to here, which
    // lets getLiquorCheck use the same function as a dry run.
    return std::nullopt;
}

// One field of the signed-in user for a record; the fallback stands in when the store has no
// signedIn hook, or when the field is missing, not a string or empty.
QString liquorUser(DemoStore& store, QStringView key, const QString& fallback) {
    if (!store.signedIn) return fallback;
    const Json who = store.signedIn();
    return who[key].isString() && !who[key].toString().isEmpty() ? who[key].toString() : fallback;
}

}  // namespace

// Call this after the general getSpecList rule is registered, because the handler found at that
// moment is the one wrapped at the end. The handlers hold the store by reference, so it must
// outlive them, and each has its own copy of the seed, which stays unchanged while the area moves
// on.
void installSaveLiquorRules(DemoStore& store) {
    const Json seed = store.seedData(u"save_liquor.json"_s, u"demo/seed/save_liquor");

    store.on("GET", kLiquorBase + u"orderList"_s, [&store, seed](const fixture::RecordedRequest& request) {
        Json& area = liquorArea(store, seed);
        const QString mobile = liquorQuery(request, u"memberInfo");
        const QString orderNo = liquorQuery(request, u"orderNo");
        // A missing, zero or negative page becomes 1.
        const qint64 page = std::max<qint64>(1, liquorQuery(request, u"page").toLongLong());
        // A missing size also becomes 1, so a request without pageSize gets a single row, not the
        // whole list.
        const qint64 size = std::max<qint64>(1, liquorQuery(request, u"pageSize").toLongLong());
        Json::Array matched;
        for (const Json& o : area[u"orders"].toArray()) {
            // Both filters match any part of the text, and an order must pass each one that is
            // given.
            if (!mobile.isEmpty() && !o[u"memberMobile"].toString().contains(mobile)) continue;
            if (!orderNo.isEmpty() && !o[u"orderNo"].toString().contains(orderNo)) continue;
            // Only the heading of an order is listed; its goods and remark come from orderDetail.
            matched.push_back(Json::object({{"createTime", o[u"createTime"]}, {"id", o[u"id"]}, {"memberId", o[u"memberId"]},
                                            {"memberMobile", o[u"memberMobile"]}, {"memberName", o[u"memberName"]},
                                            {"orderNo", o[u"orderNo"]}}));
        }
        Json::Array rows;
        // Page 3 of size 10 covers positions 20 to 29; with 26 matches it stops at 25. A page
        // beyond the end gives an empty list, not an error.
        for (qint64 i = (page - 1) * size; i < qint64(matched.size()) && i < page * size; ++i) rows.push_back(matched[i]);
        // The count is of all matches, not of the rows on this page, so the terminal can work out
        // how many pages there are.
        return DemoStore::ok(Json::object({{"count", qint64(matched.size())}, {"list", Json(std::move(rows))}}));
    });

    store.on("GET", kLiquorBase + u"orderDetail"_s, [&store, seed](const fixture::RecordedRequest& request) {
        Json* order = liquorOrder(liquorArea(store, seed), liquorQuery(request, u"id").toLongLong());
        if (!order) return DemoStore::refuse(kLiquorUnknownCode, u"存酒单不存在"_s);
        return DemoStore::ok(*order);
    });

    // Served from the seed, the same record whose "openVerify" getLiquor consults, so the terminal
    // and the take-out rule agree on whether a code is needed.
    store.on("GET", kLiquorBase + u"getSetting"_s, [seed](const fixture::RecordedRequest&) {
        return DemoStore::ok(seed[u"setting"]);
    });

    store.on("POST", kLiquorBase + u"addOrder"_s, [&store, seed](const fixture::RecordedRequest& request) {
        Json& area = liquorArea(store, seed);
        const Json body = DemoStore::body(request);
        const qint64 memberId = intOf(body, u"memberId");
        // findMember is an optional hook; a store without it refuses every deposit as an unknown
        // member.
        const Json* found = store.findMember ? store.findMember(memberId) : nullptr;
        if (memberId <= 0 || !found) return DemoStore::refuse(kLiquorUnknownCode, u"会员不存在"_s);
        // Copied out of the store's record, so that the store calls further down can't pull it
        // away.
        const Json member = *found;
        if (!body[u"goodsData"].isArray() || body[u"goodsData"].toArray().empty())
            return DemoStore::refuse(kLiquorTooManyCode, u"请选择储存商品"_s);
        Json goods = Json::array();
        for (Json g : body[u"goodsData"].toArray()) {
            // The remainder starts at the deposited number and is the only one of the two that
            // take-outs lower: a deposit of 6 with 2 taken keeps num 6 and has surplusNum 4.
            g.set(u"surplusNum"_s, Json(intOf(g, u"num")));
            g.set(u"isExpired"_s, Json(false));
            goods.append(g);
        }
        // Drawn after the refusals above, so a refused deposit uses up no id.
        const qint64 id = store.nextId(u"saveLiquorOrderId", 4001);
        // Read once, so that createTime and the day inside orderNo can't fall on different sides
        // of midnight.
        const QDateTime now = store.now();
        QString cabinet;
        // An unknown or missing cabinet number is not refused: the name stays empty and the
        // receipt leaves out its place line.
        for (const Json& n : seed[u"cabinetNumbers"].toArray())
            if (intOf(n, u"id") == intOf(body, u"cabinetNumberId")) cabinet = n[u"cabinetName"].toString() + u' ' + n[u"name"].toString();
        Json order = Json::object({{"cabinetName", Json(cabinet)},
                                   {"createTime", now.toString(u"yyyy-MM-dd HH:mm:ss"_s)},
                                   {"deskId", intOf(body, u"deskId")},
                                   {"deskName", ""},
                                   {"id", id},
                                   {"memberId", memberId},
                                   {"memberMobile", member[u"mobile"]},
                                   {"memberName", member[u"name"]},
                                   {"orderGoods", goods},
                                   {"orderNo", QString(u"SL"_s + now.toString(u"yyyyMMdd"_s) + QString::number(id))},
                                   {"remark", body[u"remark"].isString() ? body[u"remark"] : Json(u""_s)},
                                   {"relatedOrderNo", ""}});
        // The deposit's receipt: what the member left, until when, and where.
        QStringList ticket{u"存酒单号: "_s + order[u"orderNo"].toString(),
                           u"会员: "_s + member[u"name"].toString() + u' ' + member[u"mobile"].toString()};
        // Names and expiry dates are printed as the request sent them; the default keeping days
        // are not applied here.
        for (const Json& g : goods.toArray()) {
            const QString option = g[u"optionName"].toString();
            ticket << u"存酒: "_s + g[u"goodsName"].toString() + (option.isEmpty() ? QString() : u' ' + option) + u" x"_s +
                          QString::number(intOf(g, u"num"))
                   << u"  到期: "_s + g[u"expireDate"].toString();
        }
        if (!cabinet.isEmpty()) ticket << u"存放位置: "_s + cabinet;
        if (const QString remark = order[u"remark"].toString(); !remark.isEmpty()) ticket << u"备注: "_s + remark;
        ticket << u"时间: "_s + order[u"createTime"].toString();
        // New orders go to the front, which is what makes orderList show the newest first, as it
        // does no sorting.
        Json::Array& orders = liquorMember(area, u"orders"_s).toArray();
        orders.insert(orders.begin(), order);
        // The ticket carries the sending terminal's X-Device header, empty when the request has
        // none.
        pushTicket(store, StoreTicket::saveLiquor, ticket, QString::fromUtf8(request.header("X-Device").value_or(QByteArray())));
        store.changed();
        return DemoStore::ok();
    });

    store.on("POST", kLiquorBase + u"getLiquorCheck"_s, [&store, seed](const fixture::RecordedRequest& request) {
        const Json body = DemoStore::body(request);
        // The same check as getLiquor's, run early and without the SMS code; getLiquor repeats it,
        // since the order may have changed in between.
        if (auto refusal = liquorTakeoutRefusal(liquorOrder(liquorArea(store, seed), intOf(body, u"orderId")), body))
            return *refusal;
        return DemoStore::ok();
    });

    store.on("POST", kLiquorBase + u"getLiquorVerifyCode"_s, [&store, seed](const fixture::RecordedRequest& request) {
        const Json body = DemoStore::body(request);
        if (body[u"captchaCode"].toString().size() < 4) return DemoStore::refuse(kLiquorCodeCode, u"图形验证码错误"_s);
        Json& area = liquorArea(store, seed);
        // What is kept is the member's id, not a code: the code to compare with is the seed's
        // smsCode. Repeated requests add the id again, which does no harm as getLiquor only asks
        // whether it is there.
        liquorMember(area, u"sent"_s).append(Json(intOf(body, u"memberId")));
        store.changed();
        return DemoStore::ok();
    });

    store.on("POST", kLiquorBase + u"getLiquor"_s, [&store, seed](const fixture::RecordedRequest& request) {
        Json& area = liquorArea(store, seed);
        const Json body = DemoStore::body(request);
        Json* order = liquorOrder(area, intOf(body, u"orderId"));
        // Every line is checked before the first one is written, so a refused take-out leaves the
        // order untouched.
        if (auto refusal = liquorTakeoutRefusal(order, body)) return *refusal;
        if (intOf(seed[u"setting"], u"openVerify") == 1) {
            bool sent = false;
            // Compared with the order's member, so the code must have been requested for the owner
            // of the deposit.
            for (const Json& m : area[u"sent"].toArray()) sent = sent || m.toInt() == intOf(*order, u"memberId");
            if (!sent || !body[u"code"].isString() || body[u"code"].toString() != seed[u"smsCode"].toString())
                return DemoStore::refuse(kLiquorCodeCode, u"验证码错误"_s);
        }
        Json taken = Json::array();
        for (const Json& want : body[u"goodsData"].toArray())
            for (Json& g : liquorMember(*order, u"orderGoods"_s).toArray())
                if (liquorLineKey(g) == liquorLineKey(want)) {
                    // With 5 left and 2 wanted, 3 remain. The check above has made sure that a
                    // wanted line doesn't exceed what is left.
                    g.set(u"surplusNum"_s, Json(intOf(g, u"surplusNum") - intOf(want, u"num")));
                    // The request's line is recorded, so the history shows the number taken and
                    // not the remainder.
                    taken.append(want);
                }
        // recordType 1 marks a take-out and 2 a postponement; orderRecord filters on these values.
        liquorAddRecord(area, intOf(*order, u"id"),
                        Json::object({{"createTime", store.now().toString(u"yyyy-MM-dd HH:mm:ss"_s)},
                                      {"deskName", intOf(body, u"deskId") > 0 ? Json(u"桌台 "_s + QString::number(intOf(body, u"deskId"))) : Json(u""_s)},
                                      {"goodsInfo", taken}, {"recordType", 1},
                                      {"remark", body[u"remark"].isString() ? body[u"remark"] : Json(u""_s)}, {"uid", 1},
                                      {"userMobile", liquorUser(store, u"mobile", u"13900000000"_s)},
                                      {"userName", liquorUser(store, u"userName", u"王店长"_s)}}));
        store.changed();
        return DemoStore::ok();
    });

    store.on("POST", kLiquorBase + u"postpone"_s, [&store, seed](const fixture::RecordedRequest& request) {
        Json& area = liquorArea(store, seed);
        const Json body = DemoStore::body(request);
        Json* order = liquorOrder(area, intOf(body, u"orderId"));
        if (!order) return DemoStore::refuse(kLiquorUnknownCode, u"存酒单不存在"_s);
        // An ISO day (year, month, day with leading zeros) sorts as text in date order, so the
        // plain string comparison below works as long as postponeDate has the same form.
        const QString today = store.now().date().toString(Qt::ISODate);
        Json moved = Json::array();
        // A requested line that isn't on the order, or has no postponeDate string, is passed over
        // without a refusal and is not recorded.
        for (const Json& want : body[u"goodsData"].toArray())
            for (Json& g : liquorMember(*order, u"orderGoods"_s).toArray())
                if (liquorLineKey(g) == liquorLineKey(want) && want[u"postponeDate"].isString()) {
                    const QString date = want[u"postponeDate"].toString();
                    // A line left as it was keeps its date, past or none.
                    if (date != g[u"expireDate"].toString() && date < today)
                        return DemoStore::refuse(kLiquorTooManyCode, u"延期日期不能早于今天"_s);
                    g.set(u"expireDate"_s, Json(date));
                    // This is what lets an expired line be taken out again, as the take-out check
                    // looks at the flag and not at the date.
                    g.set(u"isExpired"_s, Json(false));
                    moved.append(want);
                }
        liquorAddRecord(area, intOf(*order, u"id"),
                        Json::object({{"createTime", store.now().toString(u"yyyy-MM-dd HH:mm:ss"_s)}, {"deskName", ""},
                                      {"goodsInfo", moved}, {"recordType", 2}, {"remark", ""}, {"uid", 1},
                                      {"userMobile", liquorUser(store, u"mobile", u"13900000000"_s)},
                                      {"userName", liquorUser(store, u"userName", u"王店长"_s)}}));
        store.changed();
        return DemoStore::ok();
    });

    store.on("GET", kLiquorBase + u"orderRecord"_s, [&store, seed](const fixture::RecordedRequest& request) {
        Json& area = liquorArea(store, seed);
        const qint64 orderId = liquorQuery(request, u"orderId").toLongLong();
        // A missing recordType reads as 0, which matches neither of the kinds written by the
        // handlers here.
        const qint64 type = liquorQuery(request, u"recordType").toLongLong();
        Json* order = liquorOrder(area, orderId);
        if (!order) return DemoStore::refuse(kLiquorUnknownCode, u"存酒单不存在"_s);
        Json list = Json::array();
        for (const Json& entry : area[u"records"].toArray())
            if (intOf(entry, u"orderId") == orderId)
                for (const Json& r : entry[u"list"].toArray())
                    if (intOf(r, u"recordType") == type) list.append(r);
        // The records keep their stored order, newest first; the member's details come from the
        // order, as the records don't hold them.
        return DemoStore::ok(Json::object({{"list", list}, {"memberId", (*order)[u"memberId"]},
                                           {"memberMobile", (*order)[u"memberMobile"]}, {"memberName", (*order)[u"memberName"]},
                                           {"orderId", orderId}, {"orderNo", (*order)[u"orderNo"]}}));
    });

    // Cabinets and their numbers come straight from the seed and never pass through the area, so
    // deposits don't affect them.
    store.on("GET", u"api/application/v1/saveLiquor/cabinetList"_s, [seed](const fixture::RecordedRequest&) {
        return DemoStore::ok(Json::object({{"list", seed[u"cabinets"]}}));
    });

    store.on("GET", u"api/application/v1/saveLiquor/cabinetNumberList"_s, [seed](const fixture::RecordedRequest& request) {
        const qint64 cabinet = liquorQuery(request, u"cabinetId").toLongLong();
        Json list = Json::array();
        // Without a cabinetId, or with 0, the numbers of all cabinets are listed.
        for (const Json& n : seed[u"cabinetNumbers"].toArray())
            if (cabinet == 0 || intOf(n, u"cabinetId") == cabinet) list.append(n);
        return DemoStore::ok(Json::object({{"list", list}}));
    });

    // The deposit's goods picker asks for liquor; every other spec list goes on as before.
    const DemoStore::Handler specs = store.handlerOf("GET", u"api/goods/v1/goods/getSpecList"_s);
    // The answer for ordinary spec lists when no handler was registered for the route before this
    // one.
    const Json catalogue = store.seedData(u"goods_catalogue.json"_s, u"api/goods/v1/goods/getSpecList");
    // Takes over the route and passes on what isn't about liquor. The earlier handler has to be
    // fetched beforehand: looked up in here, it would be this very handler, calling itself.
    store.on("GET", u"api/goods/v1/goods/getSpecList"_s, [seed, specs, catalogue](const fixture::RecordedRequest& request) {
        if (liquorQuery(request, u"isSaveLiquor") != u"1") return specs ? specs(request) : DemoStore::ok(catalogue);
        // "12_3,15_0" asks for two exact lines. Skipping empty parts matters: otherwise an empty
        // string would give one empty key, which matches no goods, instead of no filter.
        const QStringList keys = liquorQuery(request, u"goodsOptionIdsString").split(u',', Qt::SkipEmptyParts);
        const QString name = liquorQuery(request, u"name");
        Json list = Json::array();
        for (const Json& g : seed[u"goods"].toArray()) {
            if (!keys.isEmpty() && !keys.contains(liquorLineKey(g))) continue;
            if (!name.isEmpty() && !g[u"goodsName"].toString().contains(name)) continue;
            // The row starts as a copy of the seed's goods, so its other fields reach the picker
            // unchanged; those set below replace whatever the seed has under the same names.
            Json row = g;
            for (const char* k : {"costPrice", "packingFee", "price", "weight"}) row.set(QString::fromLatin1(k), Json(0.0));
            for (const char* k : {"goodsType", "isFullOfNextDay", "stockType"}) row.set(QString::fromLatin1(k), Json(qint64(0)));
            // Follows from the option: optionId 3 gives 1, optionId 0 gives 0.
            row.set(u"hasSpec"_s, Json(qint64(intOf(g, u"optionId") > 0 ? 1 : 0)));
            row.set(u"shopSell"_s, Json(qint64(1)));
            row.set(u"status"_s, Json(qint64(1)));
            row.set(u"categoryName"_s, Json::array({Json(u"酒水"_s)}));
            row.set(u"goodsCode"_s, Json(u""_s));
            row.set(u"productSn"_s, Json(u""_s));
            // An explicit null, not a missing key; the line is told apart by goodsId and optionId.
            row.set(u"id"_s, Json());
            list.append(row);
        }
        // There is no paging here: the count is the number of rows sent.
        return DemoStore::ok(Json::object({{"count", qint64(list.toArray().size())}, {"list", list}}));
    });
}

}  // namespace kelo::demo
