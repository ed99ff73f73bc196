// The demo store's sale road: the server carts, the confirm, the submit, the
// payment and its status.
//
// State ("sale"):
//   "carts":   {"<cart key>": [{"id": line id, "req": the add request} ...]}
//              one counter cart per terminal (its X-Device) and one per desk,
//              oldest line first. The member named by the cart list or the
//              confirm prices it (member prices, balance); the cart calls
//              themselves carry no member.
//   "pending": {"<order id>": {"submit": the submit request, "cart": its cart
//              key, "" for a table's checkout, "checks": status checks so far, "payCode": the scanned
//              code, "paying": the pay call came, "balance" and "points": what
//              the submit took off the member, "coupons": the member's coupons
//              it used up, "payType": the channel of the last pay call}} for
//              orders not yet paid.
//
// A desk's checkout (a confirm or submit with the desk, and the desk order's
// own cart list, which names the desk but no cart type) prices the desk's
// open order: its dishes as the cart lines they were sent from, its saved
// discounts and its chosen service fees; the desk cart itself is empty by
// then, its lines having gone to the table.
#include "demo_finance_day.h"
#include "demo_order_steps.h"
#include "demo_sale_pricing.h"
#include "demo_store.h"

#include "pages/settlement/apis/service_fee_models.h"
#include "utils/decimal.h"

#include <QFile>
#include <QHash>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <variant>

using namespace Qt::StringLiterals;

namespace kelo::demo {

namespace {

const QString kSaleCartPath = u"api/store/v1/assistant/cart/"_s;
const QString kSaleOrderPath = u"api/store/v1/assistant/order/"_s;
const QString kSaleGoodsPath = u"api/store/v1/assistant/goods/"_s;

// A goods of a batch of details that its channel has off sale.
constexpr qint64 kOffSaleCode = 314002;

constexpr qint64 kSalePayTypeWechat = 1;
constexpr qint64 kSalePayTypeBalance = 3;
constexpr qint64 kSalePayTypeCash = 4;
constexpr qint64 kSalePayTypeCustom = 5;
constexpr qint64 kSalePayTypeIcCard = 16384;
constexpr qint64 kSalePayTypeOnAccount = 1048576;
// The order type of a meal eaten in, and the channel of the orders the
// checkstand takes (the order list's source "收银POS").
constexpr qint64 kSaleOrderTypeDineIn = 2;
constexpr qint64 kSaleChannelCheckstand = 3;
// The cancel of a reverse checkout's return step.
constexpr qint64 kReverseReturnCloseType = 10;
// How a table's unpaid order is closed when its payment is given up: as the
// checkout's own cancel closes one.
constexpr qint64 kDeskGivenUpCloseType = 8;

qint64 saleNumber(const Json& object, QStringView key) {
    const Json& v = object[key];
    if (v.isNumber()) return v.toInt();
    if (v.isString()) return v.toString().toLongLong();
    return 0;
}

double saleAmount(const Json& object, QStringView key) {
    const Json& v = object[key];
    return v.isNumber() ? v.toReal() : 0.0;
}

bool saleSameMoney(double a, double b) { return std::abs(a - b) < 0.005; }

// The original price of the lines a rate or minimum-spend fee counts:
// goodsType 0 every line, 1 those in goodsIds, 2 those not in it.
double saleSuitablePrice(const QList<Json>& lines, qint64 goodsType, const QList<qint64>& goodsIds) {
    double sum = 0;
    for (const Json& line : lines) {
        const bool listed = goodsIds.contains(saleNumber(line, u"goodsId"));
        if (goodsType == 0 || (goodsType == 1 && listed) || (goodsType == 2 && !listed))
            sum = Decimal::add(sum, saleAmount(line, u"totalPrice"), 2);
    }
    return sum;
}

// The fees a reverse checkout of a table's order sends back, those charged
// priced over its final cart as the table's own are: per order once, per
// guest by the order's party size, the rate's share of the suitable goods
// cut to the cent (at most its limit), the minimum spend topped up, and the
// timed fee at what the order ran up (`charged`, the paid order's fees).
Json saleReverseServiceGoods(const AssistantConfirmOrderServiceFeeNew& fees, const QList<Json>& lines, qint64 diners,
                             const Json& charged) {
    Json out = Json::object();
    auto flat = [&](const QString& type, const AssistantConfirmOrderServiceFeeNewServiceType0& fee, qint64 times) {
        AppConfirmOrderServiceType0 line;
        static_cast<ServiceFeeSettings0&>(line) = fee;
        line.total = times;
        line.price = Decimal::multi(fee.basePrice, double(times), 2);
        line.invalid = false;
        out.set(type, line.toJson());
    };
    if (fees.serviceType0 && fees.serviceType0->join) flat(u"serviceType0"_s, *fees.serviceType0, 1);
    if (fees.serviceType1 && fees.serviceType1->join) flat(u"serviceType1"_s, *fees.serviceType1, std::max<qint64>(1, diners));
    if (fees.serviceType2 && fees.serviceType2->join) {
        AppConfirmOrderServiceType2 line;
        static_cast<ServiceFeeSettings2&>(line) = *fees.serviceType2;
        line.total = 1;
        const double base = saleSuitablePrice(lines, line.goodsType, line.goodsIds);
        line.price = std::floor(base * double(line.baseRate) + 1e-6) / 100.0;
        if (line.serviceLimitHas == 1) line.price = std::min(line.price, line.serviceLimit);
        line.invalid = false;
        out.set(u"serviceType2"_s, line.toJson());
    }
    if (fees.serviceType3 && fees.serviceType3->join) {
        AppConfirmOrderServiceType3 line;
        static_cast<ServiceFeeSettings3&>(line) = *fees.serviceType3;
        line.total = 1;
        line.price = std::max(0.0, Decimal::subt(line.basePrice, saleSuitablePrice(lines, line.goodsType, line.goodsIds), 2));
        out.set(u"serviceType3"_s, line.toJson());
    }
    if (fees.serviceType4 && fees.serviceType4->join) {
        AppConfirmOrderServiceType4 line;
        static_cast<ServiceFeeSettings4&>(line) = *fees.serviceType4;
        const Json& ranUp = charged[u"serviceType4"];
        line.chargingTime = saleNumber(ranUp, u"chargingTime");
        line.price = saleAmount(ranUp, u"price");
        line.total = 1;
        out.set(u"serviceType4"_s, line.toJson());
    }
    return out;
}

// A table's fees as its order's detail lists them (its "serviceFee"), one
// line a fee charged: its name, its rule, its unit and its amount; the
// timed fee with what its timer ran up. A refund gives them back by them.
Json saleOrderFeeLines(const Json& serviceGoods) {
    Json out = Json::array();
    for (qint64 type = 0; type <= 4; ++type) {
        const Json& fee = serviceGoods[QString(u"serviceType"_s + QString::number(type))];
        if (!fee.isObject()) continue;
        const double amount = saleAmount(fee, u"price");
        const qint64 times = std::max<qint64>(1, saleNumber(fee, u"total"));
        QString rule;
        double unit = amount;
        switch (type) {
        case 0: rule = u"每单 %1 元"_s.arg(saleAmount(fee, u"basePrice")); unit = saleAmount(fee, u"basePrice"); break;
        case 1: rule = u"每位 %1 元"_s.arg(saleAmount(fee, u"basePrice")); unit = saleAmount(fee, u"basePrice"); break;
        case 2: rule = u"商品金额的 %1%"_s.arg(saleNumber(fee, u"baseRate")); break;
        case 3: rule = u"最低消费 %1 元"_s.arg(saleAmount(fee, u"basePrice")); break;
        default: {
            const Json& rules = fee[u"chargingRule"];
            const Json first = rules.isArray() && !rules.toArray().empty() ? rules.toArray().front() : Json::object();
            rule = u"每%1分钟 %2 元"_s.arg(saleNumber(first, u"unitTime")).arg(saleAmount(first, u"unitPrice"));
        }
        }
        Json timer = Json::object({{u"chargingEndTime"_s, QString()}, {u"chargingRule"_s, Json::array()},
                                   {u"chargingStartTime"_s, QString()}, {u"chargingTime"_s, type == 4 ? saleNumber(fee, u"chargingTime") : 0},
                                   {u"openTime"_s, QString()}, {u"payDetail"_s, Json::array()}, {u"price"_s, type == 4 ? amount : 0.0},
                                   {u"serviceLimit"_s, saleAmount(fee, u"serviceLimit")},
                                   {u"serviceLimitHas"_s, saleNumber(fee, u"serviceLimitHas")}, {u"timeEndCharging"_s, 0},
                                   {u"timeRule"_s, saleNumber(fee, u"timeRule")}, {u"timeRuleOpenAfter"_s, 0}, {u"timeStartCharging"_s, 0}});
        out.append(Json::object({{u"discountPrice"_s, 0.0}, {u"isRefund"_s, 0}, {u"name"_s, fee[u"name"].toString()},
                                 {u"price"_s, type <= 1 ? unit : amount / double(times)}, {u"ruleText"_s, rule},
                                 {u"serviceType"_s, type}, {u"subtotal"_s, amount}, {u"timerRule"_s, std::move(timer)}}));
    }
    return out;
}

class SaleArea {
public:
    explicit SaleArea(DemoStore& store) : store_(store), menu_(DemoMenu::fromSeedFolder(store.options().seedFolder)) {
        readGoodsAnswers(store.options().seedFolder);
    }

    // The rules hold the area; it lives as long as the last of them.
    static void install(DemoStore& store) {
        auto area = std::make_shared<SaleArea>(store);
        // A change of the goods sale control reprices the menus from then on.
        QObject::connect(&store, &DemoStore::goodsChanged, &store, [weak = std::weak_ptr<SaleArea>(area)] {
            if (auto held = weak.lock()) held->sold_.clear();
        });
        using Method = fixture::FixtureReply (SaleArea::*)(const fixture::RecordedRequest&);
        const struct {
            const char* method;
            QString path;
            Method handler;
        } routes[] = {
            {"POST", kSaleCartPath + u"add", &SaleArea::add},
            {"POST", kSaleCartPath + u"batch-add", &SaleArea::batchAdd},
            {"POST", kSaleCartPath + u"cartAddSub", &SaleArea::countChange},
            {"POST", kSaleCartPath + u"remove", &SaleArea::remove},
            {"POST", kSaleCartPath + u"empty-cart", &SaleArea::empty},
            {"GET", kSaleCartPath + u"check-goods", &SaleArea::checkGoods},
            {"GET", u"api/store/v1/assistant/goods/get-one"_s, &SaleArea::goodsDetail},
            {"POST", kSaleCartPath + u"get-list-post", &SaleArea::cartList},
            {"POST", kSaleOrderPath + u"confirm", &SaleArea::confirm},
            {"POST", kSaleOrderPath + u"submit", &SaleArea::submit},
            {"POST", kSaleOrderPath + u"orderPay", &SaleArea::pay},
            {"GET", kSaleOrderPath + u"check-order-pay", &SaleArea::payStatus},
            {"POST", kSaleOrderPath + u"cancel", &SaleArea::cancel},
        };
        for (const auto& route : routes)
            store.on(route.method, route.path,
                     [area, handler = route.handler](const fixture::RecordedRequest& r) { return ((*area).*handler)(r); });
        // The seed's goods list and batch of details, with the member prices
        // only for a request that names a member.
        if (area->goodsList_.isObject())
            store.on("GET", kSaleGoodsPath + u"get-list",
                     [area](const fixture::RecordedRequest& r) { return area->goodsList(r); });
        if (area->goodsBatch_.isObject())
            store.on("POST", kSaleGoodsPath + u"get-batch-one",
                     [area](const fixture::RecordedRequest& r) { return area->goodsBatch(r); });
        store.addMenuGoods = [area](const Json& detail, const QList<qint64>& channels, const Json& categories) {
            area->addGoods(detail, channels, categories);
        };
        // The desks area makes a desk's batch of dishes from its cart (a
        // terminal's own cart is known by its device, not by a member).
        store.cartLines = [area](qint64 memberId, qint64 deskId) {
            Json lines = Json::array();
            if (deskId > 0)
                for (Json& line : area->pricedLines(u"desk:"_s + QString::number(deskId), memberId)) lines.append(std::move(line));
            return lines;
        };
        store.closeTableOrders = [area](qint64 deskOrderId) { area->closeTableOrders(deskOrderId, false); };
        store.takeDeskCart = [area](qint64 deskId) {
            if (deskId < 1) return;
            area->cart(u"desk:"_s + QString::number(deskId)) = Json::array();
            area->store_.changed();
        };
    }

    // The group-buy coupons a sale redeemed, one entry a unit they paid: what
    // it took off the line, and what the customer paid the platform for it.
    Json saleCouponEntries(const Json& used, bool meituan) const {
        Json out = Json::array();
        for (const Json& c : used.toArray()) {
            const QString title = c[u"title"].isString() ? c[u"title"].toString() : QString();
            Json entry = meituan ? Json::object({{u"code"_s, c[u"code"]}, {u"meituanCouponId"_s, saleNumber(c, u"meituanCouponId")}})
                                 : Json::object({{u"couponId"_s, saleNumber(c, u"certificateId")}, {u"skuId"_s, c[u"skuId"]}});
            entry.set(u"md5"_s, c[u"md5"].isString() ? c[u"md5"] : Json(QString()));
            entry.set(u"title"_s, title);
            entry.set(u"discountPrice"_s, saleAmount(c, u"discountPrice"));
            entry.set(u"payAmount"_s, finCouponPrice(store_, meituan, title).price);
            out.append(std::move(entry));
        }
        return out;
    }

    // The Meituan vouchers taken, one entry a unit (what the kind took off
    // shared out so that its units add up to it), with what the customer
    // paid the platform for it.
    Json saleVoucherUnits(const Json& kinds) const {
        Json out = Json::array();
        for (const Json& kind : kinds.toArray()) {
            const qint64 units = std::max<qint64>(1, saleNumber(kind, u"num"));
            const double total = saleAmount(kind, u"discountPrice");
            const QString title = kind[u"title"].isString() ? kind[u"title"].toString() : QString();
            double shared = 0;
            for (qint64 i = 0; i < units; ++i) {
                const double part = i + 1 == units ? minus(total, shared) : money(Decimal::div(total, double(units)));
                shared = plus(shared, part);
                out.append(Json::object({{u"code"_s, kind[u"code"]},
                                         {u"meituanCouponId"_s, saleNumber(kind, u"meituanCouponId")},
                                         {u"num"_s, 1},
                                         {u"title"_s, title},
                                         {u"discountPrice"_s, part},
                                         {u"payAmount"_s, finCouponPrice(store_, true, title).price}}));
            }
        }
        return out;
    }

private:
    // --- Carts ---------------------------------------------------------------

    static QString cartKey(const fixture::RecordedRequest& request, const Json& body) {
        // A booking's pre-order has a cart of its own, also while its desk is served.
        if (const QString pre = body[u"preOrderCartId"].toString(); !pre.isEmpty()) return u"pre:"_s + pre;
        if (const qint64 desk = saleNumber(body, u"deskId"); desk > 0) return u"desk:"_s + QString::number(desk);
        return u"counter:"_s + QString::fromUtf8(request.header("X-Device").value_or(QByteArray()));
    }

    Json& carts() {
        Json& sale = store_.area(u"sale");
        if (!sale[u"carts"].isObject()) sale.set(u"carts"_s, Json::object());
        return *sale.find(u"carts");
    }

    Json& cart(const QString& key) {
        Json& all = carts();
        if (!all[key].isArray()) all.set(key, Json::array());
        return *all.find(key);
    }

    Json& pending() {
        Json& sale = store_.area(u"sale");
        if (!sale[u"pending"].isObject()) sale.set(u"pending"_s, Json::object());
        return *sale.find(u"pending");
    }

    // The cart's lines priced for a member, newest first (as the bag lists them).
    QList<Json> pricedLines(const QString& key, qint64 memberId) {
        QList<Json> out;
        const Json& lines = cart(key);
        out.reserve(lines.size());
        for (auto it = lines.toArray().rbegin(); it != lines.toArray().rend(); ++it) {
            auto line = pricedCartLine(menuOf((*it)[u"req"]), (*it)[u"req"], saleNumber(*it, u"id"), memberId);
            if (line) out.append(std::move(*line));
        }
        return out;
    }

    // Adds one request to a cart: merged into the line of the same identity
    // (weighed goods never merge), else a new line.
    std::optional<QString> addTo(Json& lines, const Json& req) {
        if (auto priced = pricedCartLine(menuOf(req), req, 0, 0); !priced) return priced.error().message;
        const QString md5 = req[u"md5"].isString() ? req[u"md5"].toString() : QString();
        const bool weighed = saleNumber(req, u"type") == 2;
        if (!md5.isEmpty() && !weighed)
            for (Json& line : lines.toArray()) {
                if (line[u"req"][u"md5"] != Json(md5)) continue;
                Json merged = line[u"req"];
                merged.set(u"num"_s, saleNumber(merged, u"num") + saleNumber(req, u"num"));
                line.set(u"req"_s, std::move(merged));
                return std::nullopt;
            }
        lines.append(Json::object({{u"id"_s, store_.nextId(u"cartLine", 1001)}, {u"req"_s, req}}));
        return std::nullopt;
    }

    fixture::FixtureReply add(const fixture::RecordedRequest& r) {
        const Json body = DemoStore::body(r);
        if (auto refused = addTo(cart(cartKey(r, body)), body)) return DemoStore::refuse(kNoSuchGoodsCode, *refused);
        store_.changed();
        return DemoStore::ok();
    }

    fixture::FixtureReply batchAdd(const fixture::RecordedRequest& r) {
        const Json body = DemoStore::body(r);
        const Json& list = body[u"goodsList"];
        for (const Json& req : list.toArray()) {
            if (!req.isObject()) continue;  // a local line without its request
            if (auto refused = addTo(cart(cartKey(r, req)), req)) {
                store_.changed();
                return DemoStore::refuse(kNoSuchGoodsCode, *refused);
            }
        }
        store_.changed();
        return DemoStore::ok();
    }

    // A change or removal of a line this cart does not hold (the walk-in
    // bag's lines live on the terminal) changes nothing and is no error.
    // {"channel", "id", "num"}: the line's id and the change, an integer
    // count of units (negative takes away); a weighed line's change may be a
    // real weight.
    fixture::FixtureReply countChange(const fixture::RecordedRequest& r) {
        const Json body = DemoStore::body(r);
        if (!body[u"channel"].isInt()) return DemoStore::refuse(400, u"参数错误：channel 应为整数"_s);
        if (!body[u"id"].isInt()) return DemoStore::refuse(400, u"参数错误：id 应为整数"_s);
        if (!body[u"num"].isNumber()) return DemoStore::refuse(400, u"参数错误：num 应为数字"_s);
        Json& lines = cart(cartKey(r, body));
        const qint64 id = saleNumber(body, u"id");
        auto& list = lines.toArray();
        for (auto it = list.begin(); it != list.end(); ++it) {
            if (saleNumber(*it, u"id") != id) continue;
            Json req = (*it)[u"req"];
            bool gone = false;
            if (saleNumber(req, u"type") != 2 && !body[u"num"].isInt())
                return DemoStore::refuse(400, u"参数错误：num 应为整数"_s);
            if (saleNumber(req, u"type") == 2) {
                const double weight = saleAmount(req, u"weightValue") + saleAmount(body, u"num");
                req.set(u"weightValue"_s, weight);
                gone = !(weight > 0);
            } else {
                const qint64 count = saleNumber(req, u"num") + body[u"num"].toInt();
                req.set(u"num"_s, count);
                gone = count < 1;
            }
            if (gone) list.erase(it);
            else it->set(u"req"_s, std::move(req));
            store_.changed();
            break;
        }
        return DemoStore::ok();
    }

    fixture::FixtureReply remove(const fixture::RecordedRequest& r) {
        const Json body = DemoStore::body(r);
        auto& list = cart(cartKey(r, body)).toArray();
        const qint64 id = saleNumber(body, u"id");
        if (std::erase_if(list, [id](const Json& line) { return saleNumber(line, u"id") == id; }) > 0) store_.changed();
        return DemoStore::ok();
    }

    fixture::FixtureReply empty(const fixture::RecordedRequest& r) {
        const Json body = DemoStore::body(r);
        cart(cartKey(r, body)) = Json::array();
        store_.changed();
        return DemoStore::ok();
    }

    // Lines whose goods left the menu.
    fixture::FixtureReply checkGoods(const fixture::RecordedRequest& r) {
        Json gone = Json::array();
        for (const Json& line : cart(cartKey(r, Json::object())).toArray())
            if (!pricedCartLine(menuOf(line[u"req"]), line[u"req"], saleNumber(line, u"id"), 0)) {
                Json stub = DemoStore::answerTemplate(u"cart_line");
                stub.set(u"goodsId"_s, saleNumber(line[u"req"], u"goodsId"));
                stub.set(u"id"_s, saleNumber(line, u"id"));
                stub.set(u"invalid"_s, true);
                gone.append(std::move(stub));
            }
        return DemoStore::ok(Json::object({{u"count"_s, gone.size()}, {u"list"_s, std::move(gone)}}));
    }

    // --- Goods ---------------------------------------------------------------

    // The seed's answers of the goods list and the batch of details (whole
    // bodies, as the seed's own rules gave them), and their forms for a sale
    // without a member, made once.
    void readGoodsAnswers(const QString& folder) {
        QFile file(folder + u"/goods.json"_s);
        if (folder.isEmpty() || !file.open(QIODevice::ReadOnly)) return;
        auto rules = Json::parse(file.readAll());
        if (!rules || !rules->isArray()) return;
        for (const Json& rule : rules->toArray()) {
            const Json& path = rule[u"path"];
            if (!path.isString() || !rule[u"body"].isObject()) continue;
            if (path.toString().endsWith(u"goods/get-list")) goodsList_ = rule[u"body"];
            else if (path.toString().endsWith(u"goods/get-batch-one")) goodsBatch_ = rule[u"body"];
        }
        if (goodsList_.isObject()) goodsListWithoutMember_ = withoutMemberPrices(goodsList_);
        if (goodsBatch_.isObject()) goodsBatchWithoutMember_ = withoutMemberPrices(goodsBatch_);
    }

    static qint64 queryMember(const fixture::RecordedRequest& r) {
        return r.queryValue(u"memberId").value_or(QString()).toLongLong();
    }

    // The goods list: the member's prices for a list asked with a member (the
    // sale's own list once a member is on it), none for the menu's load or a
    // desk's list without a member.
    // A list asked with "goodsIds" (a push's refetch) holds those goods only;
    // goods the channel has off sale are not on it.
    fixture::FixtureReply goodsList(const fixture::RecordedRequest& r) {
        Json body = queryMember(r) > 0 ? goodsList_ : goodsListWithoutMember_;
        if (!store_.sellGoods) return {.body = std::move(body)};
        const qint64 channel = r.queryValue(u"channel").value_or(QString()).toLongLong();
        QList<qint64> only;
        for (const QString& id : r.queryValue(u"goodsIds").value_or(QString()).split(u',', Qt::SkipEmptyParts))
            only << id.trimmed().toLongLong();
        Json* data = body.find(u"data");
        Json* list = data ? data->find(u"list") : nullptr;
        if (!list || !list->isArray()) return {.body = std::move(body)};
        Json kept = Json::array();
        Json tiles = *list;
        for (const Json& added : addedGoods(channel)) tiles.append(added[u"tile"]);
        QList<qint64> listed;
        for (const Json& tile : tiles.toArray()) {
            if (!only.isEmpty() && !only.contains(saleNumber(tile, u"id"))) continue;
            Json sold = tile;
            if (!store_.sellGoods(channel, sold)) continue;
            listed << saleNumber(sold, u"id");
            kept.append(std::move(sold));
        }
        data->set(u"count"_s, qint64(kept.size()));
        data->set(u"list"_s, std::move(kept));
        // The menu shows goods by their categories: a goods of the store's
        // own is filed under its categories like every other.
        if (Json* cates = data->find(u"cateList"); cates && cates->isArray())
            for (const Json& added : addedGoods(channel))
                if (const qint64 id = saleNumber(added[u"detail"], u"id"); listed.contains(id))
                    fileUnderCategories(*cates, id, added[u"categories"]);
        return {.body = std::move(body)};
    }

    // Files goods `id` under each of `categories` in a menu's category tree:
    // a child category's goods are its parent's too; a category the tree
    // does not hold yet is added at the end (a child under its parent).
    static void fileUnderCategories(Json& tree, qint64 id, const Json& categories) {
        auto fileIn = [id](Json& cate) {
            Json* sort = cate.find(u"goodsIdsSort");
            if (!sort || !sort->isArray()) return;
            for (const Json& one : sort->toArray())
                if (one.toInt() == id) return;
            sort->append(Json(id));
        };
        auto entryIn = [](Json& level, const Json& c, qint64 parentId) -> Json& {
            for (Json& cate : level.toArray())
                if (saleNumber(cate, u"id") == saleNumber(c, u"id")) return cate;
            level.append(Json::object({{u"describe"_s, Json(QString())}, {u"isMustSelect"_s, Json(saleNumber(c, u"isMustSelect"))},
                                       {u"level"_s, Json(parentId > 0 ? 2 : 1)}, {u"parentId"_s, Json(parentId)},
                                       {u"goodsIdsSort"_s, Json::array()}, {u"name"_s, c[u"name"]}, {u"thumb"_s, Json(QString())},
                                       {u"children"_s, Json::array()}, {u"id"_s, c[u"id"]}}));
            return level.toArray().back();
        };
        if (!categories.isArray()) return;
        for (const Json& c : categories.toArray()) {
            const bool child = saleNumber(c, u"parentId") > 0 && c[u"parent"].isObject();
            Json& top = entryIn(tree, child ? c[u"parent"] : c, 0);
            fileIn(top);
            if (!child) continue;
            Json* children = top.find(u"children");
            if (!children || !children->isArray()) {
                top.set(u"children"_s, Json::array());
                children = top.find(u"children");
            }
            fileIn(entryIn(*children, c, saleNumber(top, u"id")));
        }
    }

    // The details behind the menu: loaded with no member, so with no member price.
    fixture::FixtureReply goodsBatch(const fixture::RecordedRequest& r) {
        const auto body = r.bodyJson();
        const bool member = body && saleNumber(*body, u"memberId") > 0;
        Json answer = member ? goodsBatch_ : goodsBatchWithoutMember_;
        if (!store_.sellGoods || !body) return {.body = std::move(answer)};
        // The goods asked for, each as the channel sells it; one off sale
        // is refused on its own.
        QList<qint64> asked;
        for (const Json& one : (*body)[u"goodsList"].toArray()) asked << saleNumber(one, u"id");
        const qint64 channel = saleNumber(*body, u"channel");
        Json* data = answer.find(u"data");
        Json* list = data ? data->find(u"goodsList") : nullptr;
        if (!list || !list->isArray()) return {.body = std::move(answer)};
        Json out = Json::array();
        Json entries = *list;
        for (const Json& added : addedGoods(channel))
            entries.append(Json::object({{u"code"_s, 0}, {u"id"_s, added[u"detail"][u"id"]}, {u"goods"_s, added[u"detail"]}}));
        // In the order asked (every goods when none is named).
        QList<const Json*> chosen;
        for (qint64 id : asked)
            for (const Json& entry : entries.toArray())
                if (saleNumber(entry, u"id") == id) {
                    chosen.append(&entry);
                    break;
                }
        if (asked.isEmpty())
            for (const Json& entry : entries.toArray()) chosen.append(&entry);
        for (const Json* one : chosen) {
            const Json& entry = *one;
            Json goods = entry[u"goods"];
            if (store_.sellGoods(channel, goods)) {
                Json kept = entry;
                kept.set(u"goods"_s, std::move(goods));
                out.append(std::move(kept));
            } else {
                Json refused = entry;
                refused.set(u"code"_s, kOffSaleCode);
                out.append(std::move(refused));
            }
        }
        data->set(u"goodsList"_s, std::move(out));
        return {.body = std::move(answer)};
    }

    // One goods' detail, by id or bar code, as the menu has it. The terminal
    // asks for it instead of reading its menu cache when a member is on the
    // sale; the detail's spec rows then carry the member prices.
    fixture::FixtureReply goodsDetail(const fixture::RecordedRequest& r) {
        const qint64 id = r.queryValue(u"id").value_or(QString()).toLongLong();
        const QString code = r.queryValue(u"productSn").value_or(QString()).trimmed();
        const DemoMenu& menu = menuFor(r.queryValue(u"channel").value_or(QString()).toLongLong());
        const Json* goods = id > 0 ? menu.detail(id) : menu.detailByCode(code);
        // A custom item the checkstand just saved is off the menu but sold all the same.
        if (!goods && id > 0 && store_.tempGoodsDetail)
            if (Json temp = store_.tempGoodsDetail(id); temp.isObject()) return DemoStore::ok(withoutMemberPrices(temp));
        if (!goods) return DemoStore::refuse(kNoSuchGoodsCode, u"商品不存在或已下架"_s);
        return DemoStore::ok(queryMember(r) > 0 ? *goods : withoutMemberPrices(*goods));
    }

    // The member of a request: null without one, nullptr for one the store
    // does not have. Without a members area every member counts as known.
    std::optional<Json> memberOf(const Json& body) {
        const qint64 id = saleNumber(body, u"memberId");
        if (id < 1) return Json();
        if (!store_.findMember) return Json::object({{u"id"_s, id}});
        const Json* member = store_.findMember(id);
        if (!member) return std::nullopt;
        return *member;
    }

    // What a member brings to a bill (nothing for null).
    static SaleMember rightsOf(const Json& member) {
        if (!member.isObject()) return {};
        return {.balance = saleAmount(member, u"balance"),
                .points = saleNumber(member, u"credit"),
                .coupons = member[u"coupons"].isArray() ? member[u"coupons"] : Json::array()};
    }

    // --- A desk's order -------------------------------------------------------

    // The desk whose open, unpaid order a request prices; nullptr for a sale
    // that is not a desk's checkout (a reverse checkout prices its own lines).
    const Json* checkoutDesk(const Json& body) const {
        const qint64 deskId = saleNumber(body, u"deskId");
        if (deskId < 1 || !store_.findDesk || body[u"reverseCheckoutOrder"].toBool()) return nullptr;
        const Json* desk = store_.findDesk(deskId);
        if (!desk || !(*desk)[u"order"].isObject() || saleNumber(*desk, u"state") == 4) return nullptr;  // 4: paid
        return desk;
    }

    // The desk order's dishes priced for a member, in the order they were sent.
    QList<Json> deskLines(const Json& desk, qint64 memberId) {
        QList<Json> out;
        for (const Json& kept : desk[u"orderCart"].toArray()) {
            // A dish is priced again from its add request, so a member linked
            // after it was sent gets the member price; one without a request
            // keeps its amounts.
            const qint64 id = saleNumber(kept, u"id");
            auto line = kept[u"reqParams"].isObject() ? pricedCartLine(menuOf(kept[u"reqParams"]), kept[u"reqParams"], id, memberId)
                                                      : Result<Json>(kept);
            if (line) out.append(std::move(*line));
        }
        return out;
    }

    // The request with the desk's saved discounts in place of its own: at a
    // desk the terminal saves them to the desk before it confirms.
    static Json withDeskDiscounts(const Json& body, const Json& desk) {
        const Json& saved = desk[u"discounts"];
        if (!saved.isObject()) return body;
        Json out = body;
        out.set(u"cashierDiscountJoinGoods"_s, saved[u"cashierDiscountJoinGoods"]);
        out.set(u"cashierDiscountJoinOrder"_s, saved[u"cashierDiscountJoinOrder"]);
        return out;
    }

    // The desk order's cart list: its dishes with the discounts in force,
    // which are the request's once the page edits them (inputDiscount), else
    // the desk's saved ones; they come back as the "old" lists.
    fixture::FixtureReply deskCartList(const Json& body, const Json& desk, const Json& member) {
        const Json priced = body[u"inputDiscount"].toBool() ? body : withDeskDiscounts(body, desk);
        QList<Json> lines = deskLines(desk, member.isObject() ? saleNumber(body, u"memberId") : 0);
        // A desk's lines come without an item discount of their own: the
        // terminal splits them by the discounts in force.
        for (Json& line : lines) line.set(u"goodsCashDiscountInfo"_s, Json());
        Json data = cartAnswer(lines, billOf(lines, priced, rightsOf(member), desk[u"serviceGoods"]));
        const Json& items = priced[u"cashierDiscountJoinGoods"];
        data.set(u"oldCashierDiscountJoinGoods"_s, items.isArray() ? items : Json::array());
        const Json& order = priced[u"cashierDiscountJoinOrder"];
        data.set(u"oldCashierDiscountJoinOrder"_s, order.isObject() && saleNumber(order, u"cashierDiscountId") >= 0 ? order : Json());
        return DemoStore::ok(std::move(data));
    }

    fixture::FixtureReply cartList(const fixture::RecordedRequest& r) {
        const Json body = DemoStore::body(r);
        const auto member = memberOf(body);
        if (!member) return DemoStore::refuse(kUnknownMemberCode, u"会员不存在"_s);
        // The bag's desk cart names its cart type; the desk order's list does not.
        if (!body.find(u"cartType"))
            if (const Json* desk = checkoutDesk(body)) return deskCartList(body, *desk, *member);
        const QList<Json> lines = pricedLines(cartKey(r, body), member->isObject() ? saleNumber(body, u"memberId") : 0);
        return DemoStore::ok(cartAnswer(lines, billOf(lines, body, {})));
    }

    // --- Confirm and submit ---------------------------------------------------

    struct Priced {
        QList<Json> lines;
        SaleBill bill;
        Json member;
        Json request;
        // The deposit the desk holds (its depositInfo; null: none) and what of
        // it pays the bill, and what is left over to give back.
        Json deposit;
        double depositUsed = 0;
        double depositSurplus = 0;
        bool atDesk = false;  // the checkout of a table's order
        Json desk;            // that table, as it was when priced
        Json reversedAtDesk;  // a table's paid order being checked out again
    };

    // --- A reverse checkout ------------------------------------------------------

    static bool isReverse(const Json& body) {
        return body[u"reverseCheckoutOrder"].toBool() || saleNumber(body, u"reverseCheckoutOrderId") > 0;
    }

    // The reopened order of a reverse checkout's first confirm, or nullptr.
    const Json* reopenedOrder(const Json& body) const {
        const qint64 id = saleNumber(body, u"reverseCheckoutOrderId");
        return id > 0 && store_.findOrder ? store_.findOrder(id) : nullptr;
    }

    // The order a terminal is reverse-checking-out: the one its first
    // confirm reopened (later confirms name none), else the submit's.
    Json& reversing() {
        Json& sale = store_.area(u"sale");
        if (!sale[u"reversing"].isObject()) sale.set(u"reversing"_s, Json::object());
        return *sale.find(u"reversing");
    }
    const Json* reversedOrder(const fixture::RecordedRequest& r, const Json& body) {
        qint64 id = saleNumber(body, u"reverseCheckoutOrderId");
        if (id < 1) id = saleNumber(reversing(), cartKey(r, body));
        return id > 0 && store_.findOrder ? store_.findOrder(id) : nullptr;
    }

    // The paid line of the reversed order that a final cart line names by
    // its md5, with its id there; {nullptr} for an added goods.
    struct PaidLine {
        const Json* order = nullptr;
        const Json* line = nullptr;
        qint64 orderGoodsId = 0;
    };
    static PaidLine paidLineOf(const Json* order, const QString& md5) {
        if (md5.isEmpty() || !order) return {};
        const Json::Array& goods = (*order)[u"goods"].toArray();
        for (size_t i = 0; i < goods.size(); ++i)
            if (goods[i][u"md5"].isString() && goods[i][u"md5"].toString() == md5)
                return {order, &goods[i], saleNumber(*order, u"id") * 100 + qint64(i) + 1};
        return {};
    }

    // A paid line as the cart line it was sold as, at the price paid.
    static Json paidCartLine(const Json& order, const Json& paid, qint64 orderGoodsId, qint64 count) {
        const double unit = saleAmount(paid, u"unitPrice");
        const qint64 goodsId = saleNumber(paid, u"goodsId");
        const qint64 specId = saleNumber(paid, u"specId");
        Json line = DemoStore::answerTemplate(u"cart_line");
        line.set(u"cartId"_s, orderGoodsId);
        line.set(u"id"_s, orderGoodsId);
        line.set(u"goodsId"_s, goodsId);
        line.set(u"specId"_s, specId);
        line.set(u"goodsName"_s, paid[u"goodsName"]);
        line.set(u"goodsThumb"_s, paid[u"goodsImage"]);
        line.set(u"goodsType"_s, saleNumber(paid, u"goodsType"));
        line.set(u"specName"_s, paid[u"optionName"].isString() ? paid[u"optionName"] : Json(QString()));
        line.set(u"num"_s, count);
        line.set(u"originalPrice"_s, unit);
        line.set(u"unitPrice"_s, unit);
        line.set(u"totalPrice"_s, money(unit * double(count)));
        line.set(u"unit"_s, paid[u"unit"].isString() ? paid[u"unit"] : Json(QString()));
        const qint64 storeId = saleNumber(order[u"storeInfo"], u"id");
        line.set(u"storeId"_s, storeId);
        line.set(u"uuid"_s, u"%1:%2:%3"_s.arg(storeId).arg(goodsId).arg(specId));
        line.set(u"md5"_s, paid[u"md5"]);
        line.set(u"subCartItem"_s, Json());
        line.set(u"orderGoodsId"_s, orderGoodsId);
        return line;
    }

    // The first confirm of a reverse checkout: what is left of the reopened
    // order's lines (the units not returned), at the prices paid.
    static QList<Json> reopenedLines(const Json& order) {
        QList<Json> out;
        const Json::Array& goods = order[u"goods"].toArray();
        for (size_t i = 0; i < goods.size(); ++i) {
            const qint64 left = saleNumber(goods[i], u"total") - saleNumber(goods[i], u"refundTotal");
            if (left > 0) out.append(paidCartLine(order, goods[i], saleNumber(order, u"id") * 100 + qint64(i) + 1, left));
        }
        return out;
    }

    // A later confirm and the submit price the final cart the terminal sends
    // ("orderGoods"): a paid line at what was paid for it, an added goods at
    // the menu's price; set-meal parts ride with their set meal.
    std::variant<QList<Json>, fixture::FixtureReply> finalCartLines(const Json& orderGoods, const Json* reversed) {
        QList<Json> out;
        for (const Json& g : orderGoods.toArray()) {
            if (saleNumber(g, u"parentId") > 0) continue;
            const qint64 count = saleNumber(g, u"num");
            if (count < 1 && !(saleAmount(g, u"weightValue") > 0)) continue;
            const QString md5 = g[u"goodsMd5"].isString() ? g[u"goodsMd5"].toString() : QString();
            if (const PaidLine paid = paidLineOf(reversed, md5); paid.line) {
                if (count > saleNumber(*paid.line, u"total") - saleNumber(*paid.line, u"refundTotal"))
                    return DemoStore::refuse(kReverseCountCode, u"商品数量超过原订单可用数量"_s);
                out.append(paidCartLine(*paid.order, *paid.line, paid.orderGoodsId, count));
                continue;
            }
            Json req = Json::object({{u"goodsId"_s, saleNumber(g, u"goodsId")},
                                     {u"specId"_s, saleNumber(g, u"specId")},
                                     {u"num"_s, count},
                                     {u"weightValue"_s, saleAmount(g, u"weightValue")},
                                     {u"weightUnit"_s, saleNumber(g, u"weightUnit")},
                                     {u"type"_s, saleNumber(g, u"goodsType")},
                                     {u"uuid"_s, g[u"uuid"]},
                                     {u"md5"_s, md5},
                                     {u"attrStruct"_s, g[u"attrStruct"].isArray() ? g[u"attrStruct"] : Json::array()},
                                     {u"ingredientStruct"_s, Json::array()},
                                     {u"price"_s, saleAmount(g, u"addCartPrice")}});
            auto line = pricedCartLine(menuOf(req), req, saleNumber(g, u"cartId"), 0);
            if (!line) return DemoStore::refuse(kNoSuchGoodsCode, line.error().message);
            out.append(std::move(*line));
        }
        return out;
    }

    // The add-on lines of a request ("exchangeGoodsData"), each as the store's
    // deal offers it: its goods and spec, at its exchange price, at most its
    // limit (or its stock); they join the sale's lines marked as exchange
    // goods. A line the deal does not offer so is refused. A reverse
    // checkout's old add-on lines were taken under the deal of their day.
    std::optional<fixture::FixtureReply> addExchangeLines(const Json& body, QList<Json>& lines) {
        const Json& taken = body[u"exchangeGoodsData"];
        if (!taken.isArray() || taken.toArray().empty() || isReverse(body)) return std::nullopt;
        const Json deal = store_.exchangeOffer ? store_.exchangeOffer() : Json();
        qint64 lineId = 900000;
        for (const Json& e : taken.toArray()) {
            const Json* offer = nullptr;
            if (deal[u"list"].isArray())
                for (const Json& o : deal[u"list"].toArray())
                    if (saleNumber(o, u"goodsId") == saleNumber(e, u"goodsId") && saleNumber(o, u"specId") == saleNumber(e, u"specId"))
                        offer = &o;
            const qint64 num = saleNumber(e, u"num");
            const qint64 limit = offer ? (saleNumber(*offer, u"limitNum") >= 1 && saleNumber(*offer, u"limitNum") <= saleNumber(*offer, u"stock")
                                              ? saleNumber(*offer, u"limitNum")
                                              : saleNumber(*offer, u"stock"))
                                       : 0;
            const double unit = saleAmount(e, u"unitPrice");
            if (!offer || num < 1 || num > limit || !saleSameMoney(unit, saleAmount(*offer, u"exchangePrice")) ||
                !saleSameMoney(saleAmount(e, u"price"), money(Decimal::multi(unit, double(num)))))
                return DemoStore::refuse(kNoSuchExchangeCode, u"换购商品不可用，请重新选择"_s);
            const qint64 goodsId = saleNumber(e, u"goodsId");
            const qint64 specId = saleNumber(e, u"specId");
            const QString key = u"exchange:%1:%2"_s.arg(goodsId).arg(specId);
            const Json req = Json::object({{u"goodsId"_s, goodsId}, {u"specId"_s, specId}, {u"num"_s, num},
                                           {u"weightValue"_s, 0.0}, {u"price"_s, unit}, {u"uuid"_s, key},
                                           {u"md5"_s, key},
                                           {u"attrStruct"_s, e[u"attrStruct"].isArray() ? e[u"attrStruct"] : Json::array()},
                                           {u"ingredientStruct"_s, Json::array()}, {u"type"_s, 0}});
            auto line = pricedCartLine(menuOf(body), req, ++lineId, 0);
            if (!line) return DemoStore::refuse(kNoSuchExchangeCode, line.error().message);
            line->set(u"isExchangeGoods"_s, 1);
            line->set(u"unitPrice"_s, unit);
            line->set(u"totalPrice"_s, saleAmount(e, u"price"));
            Json memberPrice = (*line)[u"memberPrice"];
            if (memberPrice.isObject()) {
                memberPrice.set(u"memberPriceUsable"_s, false);
                line->set(u"memberPrice"_s, std::move(memberPrice));
            }
            lines.append(std::move(*line));
        }
        return std::nullopt;
    }

    // The cart (or the desk's order) priced under the request; `request` is
    // what it was priced under (a desk's saved discounts in place).
    std::variant<Priced, fixture::FixtureReply> price(const fixture::RecordedRequest& r, const Json& body) {
        const auto member = memberOf(body);
        if (!member) return DemoStore::refuse(kUnknownMemberCode, u"会员不存在"_s);
        Priced p;
        p.member = *member;
        const qint64 memberId = member->isObject() ? saleNumber(body, u"memberId") : 0;
        // A table paid meanwhile (at another terminal) is checked out no
        // more: nothing of it is left to price, and the counter's cart is not its.
        if (const qint64 deskId = saleNumber(body, u"deskId"); deskId > 0 && store_.findDesk && !isReverse(body))
            if (const Json* paidDesk = store_.findDesk(deskId);
                paidDesk && (*paidDesk)[u"order"].isObject() && saleNumber(*paidDesk, u"state") == 4)
                return DemoStore::refuse(kTablePaidCode, u"桌台已结账"_s);
        const Json* desk = checkoutDesk(body);
        p.request = desk ? withDeskDiscounts(body, *desk) : body;
        if (isReverse(body)) {
            // Never the counter's cart: the first confirm has the reopened
            // order's lines, every later one the final cart it sends.
            const Json& orderGoods = body[u"orderGoods"];
            const Json* reversed = reversedOrder(r, body);
            if (orderGoods.isArray() && !orderGoods.toArray().empty()) {
                auto lines = finalCartLines(orderGoods, reversed);
                if (auto* refused = std::get_if<fixture::FixtureReply>(&lines)) return *refused;
                p.lines = std::get<QList<Json>>(lines);
            } else if (saleNumber(body, u"reverseCheckoutOrderId") > 0) {
                if (!reversed) return DemoStore::refuse(kOrderNotFoundCode, u"订单不存在"_s);
                p.lines = reopenedLines(*reversed);
            }
        } else {
            p.lines = desk ? deskLines(*desk, memberId) : pricedLines(cartKey(r, body), memberId);
        }
        p.atDesk = desk != nullptr;
        if (desk) p.desk = *desk;
        if (p.lines.isEmpty()) return DemoStore::refuse(kEmptyCartCode, u"购物车为空，请先添加商品"_s);
        if (auto refused = addExchangeLines(body, p.lines)) return *refused;
        Json serviceGoods = desk ? (*desk)[u"serviceGoods"] : Json();
        // A table's order checked out again keeps its fees: as paid until
        // the terminal sends the table's choice back, then as chosen.
        if (const Json* reversed = isReverse(body) ? reversedOrder(r, body) : nullptr; reversed && saleNumber(*reversed, u"deskId") > 0) {
            serviceGoods = (*reversed)[u"serviceGoods"];
            if (body[u"orderServiceFeeNew"].isObject()) {
                auto chosen = AssistantConfirmOrderServiceFeeNew::fromJson(body[u"orderServiceFeeNew"]);
                if (!chosen) return DemoStore::refuse(kBadRequest, u"参数错误：orderServiceFeeNew"_s);
                serviceGoods = saleReverseServiceGoods(*chosen, p.lines, saleNumber(*reversed, u"diningNum"), serviceGoods);
            }
            p.reversedAtDesk = *reversed;
        }
        const qint64 cardId = saleNumber(p.request, u"iccardId");
        const Json card = cardId > 0 && store_.icCardOf ? store_.icCardOf(cardId) : Json();
        // A platform's voucher takes off the face value the store knows of it.
        const auto voucherFace = [this](bool meituan, const QString& title) { return finCouponPrice(store_, meituan, title).face; };
        p.bill = billOf(p.lines, p.request, rightsOf(*member), serviceGoods, card, voucherFace);
        // A deposit collected at the table pays its bill first; what it
        // holds beyond the bill goes back at the checkout.
        if (desk)
            if (const Json& d = (*desk)[u"order"][u"depositInfo"]; d.isObject() && d[u"has"].toBool()) {
                const double amount = saleAmount(d, u"deposit");
                p.deposit = d;
                p.depositUsed = std::min(amount, p.bill.due);
                p.depositSurplus = std::max(0.0, minus(amount, p.bill.due));
                p.bill.payPrice = std::max(0.0, minus(p.bill.payPrice, p.depositUsed));
            }
        // What the request puts on a holder's account, at most the credit
        // the holder has left and what the other payments leave.
        if (const qint64 personId = saleNumber(p.request, u"onAccountPersonId"); personId > 0 && store_.onAccountLeft)
            if (const std::optional<double> left = store_.onAccountLeft(personId)) {
                p.bill.onAccountPersonId = personId;
                p.bill.onAccountUsed =
                    std::max(0.0, std::min({saleAmount(p.request, u"onAccountPrice"), *left, p.bill.payPrice}));
                p.bill.payPrice = minus(p.bill.payPrice, p.bill.onAccountUsed);
            }
        return p;
    }

    fixture::FixtureReply confirm(const fixture::RecordedRequest& r) {
        const Json body = DemoStore::body(r);
        auto priced = price(r, body);
        if (auto* refused = std::get_if<fixture::FixtureReply>(&priced)) return *refused;
        const Priced& p = std::get<Priced>(priced);
        Json data = confirmAnswer(p.lines, p.bill, p.request, p.member);
        // The balance's own name and why it cannot pay: the back-end's words.
        if (Json* balance = data.find(u"balanceData"); balance && DemoStore::inEnglish(r))
            for (const char16_t* key : {u"text", u"reason"})
                if (Json* text = balance->find(QStringView(key))) *text = DemoStore::inLanguageOf(r, std::move(*text));
        // The first confirm of a reverse checkout tells how the reopened
        // order was paid; the later ones name no order, so the store keeps it.
        if (const Json* order = isReverse(body) ? reopenedOrder(body) : nullptr) {
            reversing().set(cartKey(r, body), saleNumber(*order, u"id"));
            store_.changed();
            Json paidBy = Json::array();
            for (const Tender& t : tendersOf(*order))
                paidBy.append(Json::object({{u"payPrice"_s, t.amount}, {u"payTypeText"_s, t.name}}));
            data.set(u"reverseCheckoutOrderPayInfo"_s, std::move(paidBy));
        }
        // A table's order goes on as that order: its fees are asked for by its id.
        if (p.reversedAtDesk.isObject()) {
            data.set(u"reverseAfterOrderId"_s, saleNumber(p.reversedAtDesk, u"id"));
            data.set(u"diningNum"_s, saleNumber(p.reversedAtDesk, u"diningNum"));
        }
        if (p.deposit.isObject())
            data.set(u"reserveDeskDepositInfo"_s,
                     Json::object({{u"discountPrice"_s, saleAmount(p.deposit, u"deposit")},
                                   {u"join"_s, true},
                                   {u"surplusPrice"_s, p.depositSurplus},
                                   // A reserved table's deposit is its booking's.
                                   {u"reserveDeskOrderId"_s, depositBooking(p)},
                                   {u"depositOrderId"_s, saleNumber(p.deposit, u"orderId")},
                                   {u"payType"_s, saleNumber(p.deposit, u"payType")}}));
        return DemoStore::ok(std::move(data));
    }

    static bool paysOnline(const Json& body) {
        return body[u"wechatScanned"].toBool() || body[u"wechatPrimaryScan"].toBool();
    }

    fixture::FixtureReply submit(const fixture::RecordedRequest& r) {
        const Json body = DemoStore::body(r);
        auto priced = price(r, body);
        if (auto* refused = std::get_if<fixture::FixtureReply>(&priced)) return *refused;
        const Priced& p = std::get<Priced>(priced);
        // A group-buy unit redeems once: a second sale (this terminal's or
        // another's) of a unit a paid sale took is refused.
        if (store_.groupBuyRefusal)
            if (auto used = store_.groupBuyRefusal(body)) return *used;
        // What the payments leave must be what the terminal pays online.
        const double online = paysOnline(body) ? saleAmount(body, u"wechatPrice") : 0.0;
        if (!saleSameMoney(p.bill.payPrice, online))
            return DemoStore::refuse(kPayMismatchCode, u"支付金额与订单金额不符"_s);
        // The member's balance and points go with the order: taken once here,
        // given back if the unpaid order is cancelled.
        const qint64 memberId = saleNumber(body, u"memberId");
        // So does what the prepaid card pays.
        const qint64 cardId = saleNumber(p.bill.icCard, u"cardId");
        const bool cardPays = p.bill.icCardUsed > 0 && store_.chargeIcCard;
        if (cardPays)
            if (auto charged = store_.chargeIcCard(cardId, p.bill.icCardUsed); !charged)
                return DemoStore::refuse(kPayMismatchCode, charged.error().message);
        const bool charges = p.bill.balanceUsed > 0 || p.bill.pointsUsed > 0;
        if (charges && store_.chargeMember)
            if (auto charged = store_.chargeMember(memberId, p.bill.balanceUsed, p.bill.pointsUsed); !charged) {
                if (cardPays) (void)store_.chargeIcCard(cardId, -p.bill.icCardUsed);
                return DemoStore::refuse(kPayMismatchCode, charged.error().message);
            }

        // The member's coupons the bill took are used up with the order: they
        // leave the member's unused ones and come back only if it is cancelled unpaid.
        const Json usedCoupons = takeMemberCoupons(memberId, p.bill.couponsUsed);

        // A table's new checkout replaces the unpaid order of its last one.
        if (p.atDesk) closeTableOrders(saleNumber(p.desk[u"order"], u"deskOrderId"), true);
        Json order = orderOf(p, body);
        // A table paid again after its checkout was undone: its cups were
        // labelled at the first payment.
        if (p.atDesk && store_.allOrders)
            for (const Json* earlier : store_.allOrders())
                if (saleNumber(*earlier, u"deskOrderId") == saleNumber(p.desk[u"order"], u"deskOrderId") &&
                    (*earlier)[u"checkoutUndone"].toBool())
                    order.set(u"labelsPrinted"_s, true);
        if (store_.addOrder) order = store_.addOrder(order);
        const qint64 orderId = saleNumber(order, u"id");
        if (p.depositUsed > 0) useDeposit(p, orderId);
        // A sale refused after its payments were taken gives them back: the
        // member's balance and points, the card's money and the coupons.
        const auto giveBack = [&] {
            if (charges && store_.chargeMember) (void)store_.chargeMember(memberId, -p.bill.balanceUsed, -p.bill.pointsUsed);
            if (cardPays) (void)store_.chargeIcCard(cardId, -p.bill.icCardUsed);
            giveMemberCouponsBack(memberId, usedCoupons);
        };
        // A reverse checkout replaces the paid order it reopened: that one is
        // closed now. When it cannot be (closed meanwhile, voided, unknown)
        // the new order is given up as a cancelled checkout would be.
        if (const qint64 reversed = saleNumber(body, u"reverseCheckoutOrderId"); reversed > 0 && store_.reverseOrder) {
            if (auto closed = store_.reverseOrder(reversed, orderId); !closed) {
                giveBack();
                if (Json* given = store_.findOrder ? store_.findOrder(orderId) : nullptr) {
                    given->set(u"state"_s, -10);
                    given->set(u"closeType"_s, 8);
                    store_.changed();
                    emit store_.orderChanged(Json(*given));
                }
                return DemoStore::refuse(closed.error().code.toLongLong(), closed.error().message);
            }
            reversing().remove(cartKey(r, body));
        }
        // The holder's account takes its part with the order.
        const bool onAccount = p.bill.onAccountUsed > 0 && store_.chargeOnAccount;
        if (onAccount)
            if (auto charged = store_.chargeOnAccount(p.bill.onAccountPersonId, p.bill.onAccountUsed, order); !charged) {
                giveBack();
                if (Json* given = store_.findOrder ? store_.findOrder(orderId) : nullptr) {
                    given->set(u"state"_s, -10);
                    store_.changed();
                }
                return DemoStore::refuse(kPayMismatchCode, charged.error().message);
            }
        // What the table's deposit held beyond its bill goes back at this
        // checkout, with its refund receipt when the cashier asked for it.
        if (p.depositSurplus > 0 && saleNumber(body, u"depositPrint") == 1)
            pushTicket(store_, StoreTicket::depositRefund,
                       {u"订金: "_s + QString::number(saleAmount(p.deposit, u"deposit"), 'f', 2),
                        u"抵扣: "_s + QString::number(p.depositUsed, 'f', 2),
                        u"退订金: "_s + QString::number(p.depositSurplus, 'f', 2),
                        // Given back the way it was paid.
                        u"退款方式: "_s + p.deposit[u"payTypeText"].toString(),
                        u"联系人: "_s + p.deposit[u"contact"].toString(),
                        u"联系电话: "_s + p.deposit[u"contactMobile"].toString(),
                        u"时间: "_s + QLocale::c().toString(store_.now(), u"yyyy-MM-dd HH:mm:ss"_s)},
                       body[u"cashierEquipmentId"].isString() ? body[u"cashierEquipmentId"].toString() : QString());
        // A table's checkout pays the table's order; the lines waiting in the
        // table's cart (another terminal's, not sent yet) are not its lines.
        const QString key = p.atDesk ? QString() : cartKey(r, body);
        if (saleSameMoney(p.bill.payPrice, 0)) {
            paid(orderId, body, key);
        } else {
            pending().set(QString::number(orderId),
                          Json::object({{u"submit"_s, body}, {u"cart"_s, key}, {u"checks"_s, 0},
                                        {u"payCode"_s, QString()}, {u"paying"_s, false},
                                        {u"balance"_s, p.bill.balanceUsed}, {u"points"_s, p.bill.pointsUsed},
                                        {u"icCardId"_s, cardId}, {u"icCard"_s, p.bill.icCardUsed},
                                        {u"onAccountPersonId"_s, p.bill.onAccountPersonId},
                                        {u"onAccount"_s, p.bill.onAccountUsed},
                                        {u"coupons"_s, usedCoupons}}));
            store_.changed();
        }
        return DemoStore::ok(Json::object({{u"orderId"_s, orderId}, {u"payFinish"_s, saleSameMoney(p.bill.payPrice, 0)}}));
    }

    // The new order as the orders area keeps it: the keys of the list and of
    // the detail in one record.
    // The tag number the run's first sale takes: past every "A<n>" the
    // stored (seeded) orders carry, so that the board and the calling screen
    // never show two orders with one tag.
    qint64 firstFreeTagNumber() const {
        qint64 highest = 0;
        if (store_.allOrders)
            for (const Json* order : store_.allOrders()) {
                const QString code = (*order)[u"code"].isString() ? (*order)[u"code"].toString() : QString();
                bool number = false;
                const qint64 n = code.startsWith(u'A') ? code.mid(1).toLongLong(&number) : 0;
                if (number) highest = std::max(highest, n);
            }
        return highest + 1;
    }

    Json orderOf(const Priced& p, const Json& body) {
        const SaleBill& b = p.bill;
        const QString now = QLocale::c().toString(store_.now(), u"yyyy-MM-dd HH:mm:ss"_s);
        const bool cash = body[u"cash"].toBool();
        const double customPaid = minus(minus(minus(minus(minus(b.due, p.depositUsed), b.balanceUsed), b.icCardUsed), b.onAccountUsed),
                                        plus(paysOnline(body) ? b.payPrice : 0.0,
                                             cash ? minus(saleAmount(body, u"cashPrice"), saleAmount(body, u"giveChangePrice")) : 0.0));
        qint64 payType = kSalePayTypeCash;
        QString payText = u"现金"_s;
        QString customName;
        // The store records each of its methods by its own name.
        Json custom = body[u"customPayData"];
        // The single method of the older form is one item of the list.
        if ((!custom.isArray() || custom.toArray().empty()) && saleNumber(body, u"customPayType") > 0 && customPaid > 0)
            custom = Json::array({Json::object({{u"customPayType"_s, saleNumber(body, u"customPayType")},
                                                {u"customPayPrice"_s, customPaid},
                                                {u"customPayName"_s, QString()}})});
        if (custom.isArray())
            for (Json& c : custom.toArray())
                if (c[u"customPayName"].toString().isEmpty())
                    c.set(u"customPayName"_s, payMethodName(store_, saleNumber(c, u"customPayType")));
        if (custom.isArray() && !custom.toArray().empty()) customName = custom.toArray().front()[u"customPayName"].toString();
        if (paysOnline(body)) {
            payType = kSalePayTypeWechat;
            payText = u"微信支付"_s;
        } else if (!cash && b.balanceUsed > 0) {
            payType = kSalePayTypeBalance;
            payText = u"余额"_s;
        } else if (!cash && b.onAccountUsed > 0 && b.icCardUsed <= 0 && customPaid <= 0) {
            payType = kSalePayTypeOnAccount;
            payText = u"挂账"_s;
        } else if (!cash && b.icCardUsed > 0 && customPaid <= 0) {
            payType = kSalePayTypeIcCard;
            payText = u"预付卡"_s;
        } else if (!cash && customPaid > 0) {
            payType = kSalePayTypeCustom;
            payText = customName.isEmpty() ? u"自定义支付"_s : customName;
        }

        // The goods remarks travel by cart line uuid; each lands on its line of the order.
        QHash<QString, QString> goodsRemarks;
        for (const Json& r : body[u"orderGoodsRemark"].toArray())
            if (r[u"uuid"].isString() && r[u"remark"].isString()) goodsRemarks.insert(r[u"uuid"].toString(), r[u"remark"].toString());
        Json detailGoods = Json::array();
        Json listGoods = Json::array();
        for (qsizetype i = 0; i < p.lines.size(); ++i) {
            const Json& line = p.lines[i];
            const bool member = line[u"memberPrice"][u"memberPriceUsable"].toBool();
            const double unit = member ? saleAmount(line[u"memberPrice"], u"unitMemberPrice") : saleAmount(line, u"unitPrice");
            const double total = member ? saleAmount(line[u"memberPrice"], u"memberPrice") : saleAmount(line, u"totalPrice");
            Json detail = detailLine(line, unit, total, b.lineDiscounts.value(i));
            detail.set(u"remark"_s, goodsRemarks.value(line[u"uuid"].toString()));
            detailGoods.append(std::move(detail));
            Json item = DemoStore::answerTemplate(u"order_list_goods");
            item.set(u"goodsImage"_s, line[u"goodsThumb"]);
            item.set(u"goodsName"_s, line[u"goodsName"]);
            item.set(u"goodsType"_s, line[u"goodsType"]);
            item.set(u"subtotal"_s, total);
            item.set(u"total"_s, line[u"num"]);
            item.set(u"unitPrice"_s, unit);
            item.set(u"md5"_s, line[u"md5"]);
            item.set(u"packPrice"_s, line[u"packPrice"]);
            item.set(u"thirdCouponTitle"_s, Json());
            listGoods.append(std::move(item));
        }

        const QString plate = body[u"flapper"].isString() ? body[u"flapper"].toString() : QString();
        const QString tag = plate.isEmpty() ? u"A%1"_s.arg(store_.nextId(u"tagNo", firstFreeTagNumber()), 3, 10, QChar(u'0')) : plate;
        const qint64 memberId = saleNumber(body, u"memberId");
        Json order = Json::object();
        order.set(u"code"_s, tag);
        order.set(u"flapper"_s, plate);
        order.set(u"createTime"_s, now);
        order.set(u"orderTime"_s, now);
        order.set(u"payTime"_s, QString());
        // A table's order is eaten in, whatever the checkout sent for the
        // counter's own eat-in / takeout choice.
        order.set(u"orderType"_s, p.atDesk ? kSaleOrderTypeDineIn : saleNumber(body, u"orderType"));
        order.set(u"orderChannel"_s, kSaleChannelCheckstand);
        order.set(u"orderChannelText"_s, u"收银台"_s);
        order.set(u"state"_s, 0);
        order.set(u"isPaid"_s, false);
        order.set(u"isAfterPay"_s, body[u"afterPay"].toBool());
        order.set(u"deskId"_s, saleNumber(body, u"deskId"));
        // A table's order names its table and tells when it was opened (the
        // detail's desk lines).
        if (p.atDesk) {
            const Json& opened = p.desk[u"order"][u"createTime"];
            order.set(u"afterOpenTime"_s, opened.isString() && !opened.toString().isEmpty() ? opened.toString() : now);
            order.set(u"deskOrderId"_s, saleNumber(p.desk[u"order"], u"deskOrderId"));
            order.set(u"storeDeskTitle"_s, p.desk[u"title"].isString() ? p.desk[u"title"] : Json(QString()));
            order.set(u"storeAreaName"_s, p.desk[u"name"].isString() ? p.desk[u"name"] : Json(QString()));
            order.set(u"storeFloorName"_s, saleNumber(p.desk, u"floorName"));
        }
        // A table's order keeps its party size and the fees it was charged,
        // which a reverse checkout of it starts from.
        if (p.atDesk || p.reversedAtDesk.isObject()) {
            const Json& from = p.atDesk ? p.desk[u"order"] : p.reversedAtDesk;
            order.set(u"diningNum"_s, saleNumber(from, u"diningNum"));
            if (!p.atDesk) {
                order.set(u"deskId"_s, saleNumber(p.reversedAtDesk, u"deskId"));
                order.set(u"storeDeskTitle"_s, p.reversedAtDesk[u"storeDeskTitle"]);
            }
            order.set(u"serviceGoods"_s, b.serviceGoods.isObject() ? b.serviceGoods : Json::object());
            order.set(u"serviceFee"_s, saleOrderFeeLines(order[u"serviceGoods"]));
        }
        order.set(u"remark"_s, body[u"remark"].isString() ? body[u"remark"] : Json(QString()));
        order.set(u"goodsPrice"_s, b.goodsPrice);
        // What each line sold for before any discount, as its receipt prints
        // it (the detail shows a member's line at its member price); no answer carries it.
        Json lineSales = Json::array();
        for (const Json& line : p.lines) lineSales.append(saleAmount(line, u"totalPrice"));
        order.set(u"receiptLineSales"_s, std::move(lineSales));
        order.set(u"packPrice"_s, b.packPrice);
        order.set(u"sellPrice"_s, plus(b.goodsPrice, b.packPrice));
        order.set(u"discountPrice"_s, b.preferential());
        order.set(u"servicePrice"_s, b.serviceFee);
        order.set(u"coupon"_s, couponRecord(p));
        order.set(u"credit"_s, Json::object({{u"discountPrice"_s, b.pointsOff},
                                             {u"join"_s, b.pointsUsed > 0},
                                             {u"name"_s, u"积分"_s},
                                             {u"credit"_s, b.pointsUsed}}));
        // Every discount the bill took, each under its own key, so that the
        // detail's rows add up to its total discount.
        order.set(u"memberPriceDiscountInfo"_s, Json::object({{u"discountPrice"_s, b.memberSaving},
                                                              {u"joinDiscount"_s, b.memberSaving > 0 ? 1 : 0},
                                                              {u"name"_s, u"会员价"_s}}));
        Json itemDiscounts = Json::array();
        for (const Json& d : b.cashierDiscountGoods.toArray())
            itemDiscounts.append(Json::object({{u"discount"_s, d[u"discountPrice"]}, {u"name"_s, d[u"name"]}}));
        order.set(u"cashierGoodsDiscount"_s, std::move(itemDiscounts));
        order.set(u"cashierOrderDiscount"_s,
                  Json::object({{u"discount"_s, b.orderDiscount},
                                {u"name"_s, b.cashierDiscountOrder.isObject() ? b.cashierDiscountOrder[u"name"] : Json(QString())}}));
        order.set(u"saleMeituanVerifyInfo"_s, Json::object({{u"discountPrice"_s, b.meituanOff},
                                                            {u"meituanVerifyCouponInfo"_s, saleCouponEntries(b.meituanUsed, true)},
                                                            {u"meituanVerifyType"_s, 0}}));
        order.set(u"saleDouyinVerifyInfo"_s, Json::object({{u"discountPrice"_s, b.douyinOff},
                                                           {u"douyinVerifyCouponInfo"_s, saleCouponEntries(b.douyinUsed, false)},
                                                           {u"douyinVerifyType"_s, 0}}));
        order.set(u"saleMeituanVoucherVerifyInfo"_s,
                  Json::object({{u"discountPrice"_s, b.meituanVoucherOff},
                                {u"meituanVerifyCouponInfo"_s, saleVoucherUnits(b.meituanVouchers)}}));
        order.set(u"saleDouyinVoucherVerifyInfo"_s,
                  Json::object({{u"discountPrice"_s, b.douyinVoucherOff},
                                {u"douyinVerifyCouponInfo"_s, saleCouponEntries(b.douyinVouchers, false)},
                                {u"douyinVerifyType"_s, 0}}));
        order.set(u"smallPriceDiscount"_s, b.wipeOff);
        order.set(u"changePriceDiscount"_s, b.priceChangeOff);
        order.set(u"shouldPrice"_s, b.due);
        // What the sale road took (cash, online): the order detail adds the
        // balance, the prepaid card and the custom methods to it for "Paid".
        order.set(u"payPrice"_s, std::max(0.0, minus(minus(minus(b.due, p.depositUsed), b.balanceUsed),
                                                    plus(plus(b.icCardUsed, b.onAccountUsed), std::max(0.0, customPaid)))));
        order.set(u"reserveDeskDepositDeductPrice"_s, p.depositUsed);
        order.set(u"orderIncome"_s, b.due);
        order.set(u"cashPrice"_s, cash ? saleAmount(body, u"cashPrice") : 0.0);
        order.set(u"giveChangePrice"_s, cash ? saleAmount(body, u"giveChangePrice") : 0.0);
        order.set(u"wechatPrice"_s, paysOnline(body) ? b.payPrice : 0.0);
        order.set(u"balancePrice"_s, b.balanceUsed);
        order.set(u"balance"_s, Json::object({{u"balance"_s, b.balanceUsed},
                                              {u"balanceReward"_s, 0.0},
                                              {u"discountPrice"_s, b.balanceUsed},
                                              {u"joinBalance"_s, b.balanceUsed > 0},
                                              {u"name"_s, u"余额"_s}}));
        order.set(u"iccardPrice"_s, b.icCardUsed);
        order.set(u"onAccountPrice"_s, b.onAccountUsed);
        order.set(u"iccardInfo"_s, Json::object({{u"name"_s, u"预付卡"_s}, {u"price"_s, b.icCardUsed}}));
        order.set(u"customPayName"_s, customName);
        order.set(u"customPayPrice"_s, std::max(0.0, customPaid));
        order.set(u"customPayData"_s, custom.isArray() ? custom : Json());
        order.set(u"payType"_s, payType);
        order.set(u"payTypeText"_s, payText);
        order.set(u"canRefund"_s, true);
        order.set(u"canRefundOrder"_s, true);
        order.set(u"canNullify"_s, 1);
        order.set(u"buyInfo"_s, Json::object({{u"addressName"_s, QString()},
                                              {u"memberId"_s, memberId},
                                              {u"memberName"_s, p.member[u"nickname"].isString() ? p.member[u"nickname"] : Json(QString())},
                                              {u"mobile"_s, p.member[u"mobile"].isString() ? p.member[u"mobile"] : Json(QString())},
                                              {u"avatar"_s, QString()}}));
        // The detail's customer line: the member's mobile and how many
        // orders of theirs the store has counted, this one too.
        if (memberId > 0) {
            qint64 orders = 1;
            if (store_.allOrders)
                for (const Json* o : store_.allOrders())
                    if (saleNumber((*o)[u"buyInfo"], u"memberId") == memberId && (*o)[u"isPaid"].toBool()) ++orders;
            order.set(u"memberInfo"_s, Json::object({{u"id"_s, memberId},
                                                     {u"mobile"_s, p.member[u"mobile"].isString() ? p.member[u"mobile"] : Json(QString())},
                                                     {u"nickname"_s, p.member[u"nickname"].isString() ? p.member[u"nickname"] : Json(QString())},
                                                     {u"name"_s, p.member[u"nickname"].isString() ? p.member[u"nickname"] : Json(QString())},
                                                     {u"effectiveOrderNum"_s, orders}}));
        }
        order.set(u"goods"_s, std::move(detailGoods));
        order.set(u"goodsList"_s, std::move(listGoods));
        order.set(u"needAutoFinish"_s, saleNumber(body, u"needAutoFinish"));
        // The store it was sold in and the cashier who sold it (the detail
        // shows the cashier under "storeName").
        if (store_.signedIn) {
            const Json by = store_.signedIn();
            order.set(u"storeInfo"_s, Json::object({{u"id"_s, by[u"storeId"]}, {u"name"_s, by[u"storeName"]}}));
            order.set(u"storeName"_s, by[u"userName"]);
            order.set(u"storeUid"_s, by[u"userId"]);
        }
        return order;
    }

    // The coupons a sale took, as the order detail shows them: every one in
    // the list (the detail's coupon rows and total are the list's), a single
    // one also as the coupon.
    static Json couponRecord(const Priced& p) {
        Json used = Json::array();
        for (qsizetype i = 0; i < p.bill.couponsUsed.size(); ++i)
            for (const Json& c : p.bill.couponList.toArray())
                if (saleNumber(c, u"id") == p.bill.couponsUsed[i])
                    used.append(Json::object({{u"discountPrice"_s, p.bill.couponAmounts.value(i)}, {u"name"_s, c[u"name"]}}));
        const bool one = used.size() == 1;
        return Json::object({{u"coupon"_s, one ? used.toArray().front() : Json::object({{u"discountPrice"_s, 0.0}, {u"name"_s, QString()}})},
                             {u"coupons"_s, used},
                             {u"freight"_s, Json::object({{u"discountPrice"_s, 0.0}, {u"name"_s, QString()}})},
                             {u"joinCoupon"_s, !p.bill.couponsUsed.isEmpty()},
                             {u"joinFreight"_s, false}});
    }

    static Json detailLine(const Json& line, double unit, double total, double discount) {
        auto names = [](const Json& extras) {
            Json out = Json::array();
            if (extras.isArray())
                for (const Json& e : extras.toArray()) out.append(e[u"name"]);
            return out;
        };
        Json item = DemoStore::answerTemplate(u"order_detail_goods");
        item.set(u"goodsId"_s, line[u"goodsId"]);
        item.set(u"attribute"_s, names(line[u"attrStruct"]));
        item.set(u"discountPrice"_s, discount);
        item.set(u"goodsImage"_s, line[u"goodsThumb"]);
        item.set(u"goodsName"_s, line[u"goodsName"]);
        item.set(u"goodsType"_s, line[u"goodsType"]);
        item.set(u"ingredient"_s, names(line[u"ingredientStruct"]));
        item.set(u"optionName"_s, line[u"specName"]);
        item.set(u"packPrice"_s, line[u"packPrice"]);
        Json parts = Json::array();
        if (line[u"subCartItem"].isArray())
            for (const Json& part : line[u"subCartItem"].toArray())
                parts.append(detailLine(part, saleAmount(part, u"unitPrice"), saleAmount(part, u"totalPrice"), 0));
        item.set(u"subGoods"_s, std::move(parts));
        // What the line came to after its own discount: with the discount
        // it is the line's amount again.
        item.set(u"subtotal"_s, minus(total, discount));
        item.set(u"total"_s, line[u"num"]);
        item.set(u"weightValue"_s, line[u"weightValue"]);
        // A weighed line in the unit it was weighed in (its tickets and detail say so).
        if (saleNumber(line, u"goodsType") == 2) item.set(u"weightUnitText"_s, weightUnitName(saleNumber(line, u"weightUnit")));
        item.set(u"unitPrice"_s, unit);
        item.set(u"md5"_s, line[u"md5"]);
        item.set(u"unit"_s, line[u"unit"]);
        item.set(u"isTempGoods"_s, line[u"isTempGoods"].toBool() ? 1 : 0);
        item.set(u"isExchangeGoods"_s, saleNumber(line, u"isExchangeGoods"));
        return item;
    }

    static double plus(double a, double b) { return money(Decimal::add(a, b)); }
    static double minus(double a, double b) { return money(Decimal::subt(a, b)); }

    // The order is paid: its state moves on, its cart is emptied and the
    // other areas hear of it.
    void paid(qint64 orderId, const Json& submit, const QString& cartKey) {
        pending().remove(QString::number(orderId));
        if (!cartKey.isEmpty()) cart(cartKey) = Json::array();
        Json* order = store_.findOrder ? store_.findOrder(orderId) : nullptr;
        if (order) {
            order->set(u"isPaid"_s, true);
            order->set(u"payTime"_s, QLocale::c().toString(store_.now(), u"yyyy-MM-dd HH:mm:ss"_s));
            order->set(u"state"_s, saleNumber(submit, u"needAutoFinish") == 1 ? 40 : 20);
        }
        store_.changed();
        if (order) {
            const Json copy = *order;  // the signals' receivers may add orders
            emit store_.orderChanged(copy);
            emit store_.orderPaid(copy, submit);
        }
    }

    // The booking whose deposit the priced table holds (0: a table's own
    // deposit). A booking's deposit order is numbered after its booking; a
    // deposit the guest paid online has no deposit order, and the table holds
    // it for the booking it was opened for.
    static qint64 depositBooking(const Priced& p) {
        if (saleNumber(p.deposit, u"depositType") != 0) return 0;
        const qint64 order = saleNumber(p.deposit, u"orderId");
        return order > 0 ? order - 90000 : saleNumber(p.desk, u"openedForBooking");
    }

    // The desk's deposit is spent on its order: the deposit record keeps
    // what paid the bill and the surplus given back with the checkout.
    void useDeposit(const Priced& p, qint64 orderId) {
        Json* orders = store_.area(u"deskDeposits").find(u"orders");
        Json* record = orders ? orders->find(QString::number(saleNumber(p.deposit, u"orderId"))) : nullptr;
        if (!record) {
            // A reserved table's deposit is its booking's: the booking keeps what it paid and gave back.
            if (const qint64 booking = depositBooking(p); booking > 0 && store_.bookingDepositUsed)
                store_.bookingDepositUsed(booking, p.depositUsed, p.depositSurplus);
            return;
        }
        record->set(u"deductPrice"_s, p.depositUsed);
        record->set(u"deductOrderId"_s, orderId);
        record->set(u"surplusPrice"_s, p.depositSurplus);
        record->set(u"deductTime"_s, QLocale::c().toString(store_.now(), u"yyyy-MM-dd HH:mm:ss"_s));
        // Its surplus is handed back by the cashier of the checkout.
        if (p.depositSurplus > 0) record->set(u"givenBackBy"_s, cashierNow(store_));
        store_.changed();
    }

    // The member's unused coupons of `ids`, taken off the member's list (in
    // the order named); none for a sale without a member.
    Json takeMemberCoupons(qint64 memberId, const QList<qint64>& ids) {
        Json taken = Json::array();
        Json* member = memberId > 0 && store_.findMember ? store_.findMember(memberId) : nullptr;
        Json* own = member ? member->find(u"coupons") : nullptr;
        if (!own || !own->isArray() || ids.isEmpty()) return taken;
        Json::Array& list = own->toArray();
        for (qint64 id : ids) {
            const auto it = std::find_if(list.begin(), list.end(), [id](const Json& c) { return saleNumber(c, u"id") == id; });
            if (it == list.end()) continue;
            taken.append(*it);
            list.erase(it);
        }
        member->set(u"couponNum"_s, qint64(list.size()));
        store_.changed();
        return taken;
    }

    // Coupons a cancelled unpaid order had used up, unused again.
    void giveMemberCouponsBack(qint64 memberId, const Json& coupons) {
        Json* member = memberId > 0 && store_.findMember ? store_.findMember(memberId) : nullptr;
        if (!member || !coupons.isArray() || coupons.toArray().empty()) return;
        if (!member->find(u"coupons") || !(*member)[u"coupons"].isArray()) member->set(u"coupons"_s, Json::array());
        Json::Array& list = member->find(u"coupons")->toArray();
        for (const Json& c : coupons.toArray()) list.push_back(c);
        member->set(u"couponNum"_s, qint64(list.size()));
        store_.changed();
    }

    // --- Payment ----------------------------------------------------------------

    Json* pendingOf(qint64 orderId) { return pending().find(QString::number(orderId)); }

    bool isPaid(qint64 orderId) {
        const Json* order = store_.findOrder ? store_.findOrder(orderId) : nullptr;
        return order && (*order)[u"isPaid"].toBool();
    }

    fixture::FixtureReply pay(const fixture::RecordedRequest& r) {
        const Json body = DemoStore::body(r);
        const qint64 orderId = saleNumber(body, u"orderId");
        auto answer = [](bool finished, std::optional<QString> codeUrl = std::nullopt) {
            return DemoStore::ok(Json::object({{u"codeUrl"_s, codeUrl ? Json(*codeUrl) : Json()},
                                               {u"needQuery"_s, !finished},
                                               {u"payFinish"_s, finished}}));
        };
        if (isPaid(orderId)) return answer(true);
        // The rest of an order collected after the meal is paid by this road too.
        if (!pendingOf(orderId) && store_.owesCollect && store_.owesCollect(orderId))
            pending().set(QString::number(orderId), Json::object({{u"collect"_s, true}}));
        Json* waiting = pendingOf(orderId);
        if (!waiting) return DemoStore::refuse(kNoSuchSaleOrderCode, u"订单不存在或已关闭"_s);
        if ((*waiting)[u"collect"].toBool()) waiting->set(u"collectPayType"_s, saleNumber(body, u"payType"));
        const QString code = body[u"authCode"].isString() ? body[u"authCode"].toString().trimmed() : QString();
        if (code == QStringView(kRefusedPayCode)) return DemoStore::refuse(kPayRefusedCode, u"付款码无效，支付失败"_s);
        waiting->set(u"paying"_s, true);
        waiting->set(u"payCode"_s, code);
        waiting->set(u"checks"_s, 0);
        // The channel the customer pays by: a shown code's is the pay call's
        // (the last one, after a switch); a scanned code's is the wallet's own.
        waiting->set(u"qrPayType"_s, saleNumber(body, u"payMethod") == 0 ? saleNumber(body, u"payType") : qint64(0));
        store_.changed();
        // A QR payment shows a code the customer scans; the demo's is only text.
        if (saleNumber(body, u"payMethod") == 0) return answer(false, u"kelo-demo://pay/"_s + QString::number(orderId));
        return answer(false);
    }

    fixture::FixtureReply payStatus(const fixture::RecordedRequest& r) {
        const qint64 orderId = r.queryValue(u"orderId").value_or(QString()).toLongLong();
        auto answer = [](bool finished) { return DemoStore::ok(Json::object({{u"payFinish"_s, finished}})); };
        if (isPaid(orderId)) return answer(true);
        Json* waiting = pendingOf(orderId);
        if (!waiting) return DemoStore::refuse(kNoSuchSaleOrderCode, u"订单不存在或已关闭"_s);
        if (!(*waiting)[u"paying"].toBool() || (*waiting)[u"payCode"] == Json(QString::fromUtf16(kNeverPaysCode)))
            return answer(false);
        const qint64 checks = saleNumber(*waiting, u"checks") + 1;
        waiting->set(u"checks"_s, checks);
        if (checks <= store_.options().payChecksUntilPaid) {
            store_.changed();
            return answer(false);
        }
        if ((*waiting)[u"collect"].toBool()) {
            const qint64 payType = saleNumber(*waiting, u"collectPayType");
            pending().remove(QString::number(orderId));
            if (store_.collectOnline) store_.collectOnline(orderId, payType);
            return answer(true);
        }
        const Json submit = (*waiting)[u"submit"];
        const QString key = (*waiting)[u"cart"].toString();
        if (const qint64 qr = saleNumber(*waiting, u"qrPayType"); qr != 0) recordQrChannel(orderId, qr);
        paid(orderId, submit, key);
        return answer(true);
    }

    // The order paid by a code it showed is paid by that code's channel: the
    // online part moves from WeChat, where the submit put it, to the channel.
    void recordQrChannel(qint64 orderId, qint64 qrPayType) {
        const QrChannel channel = qrChannelOf(qrPayType);
        Json* order = store_.findOrder ? store_.findOrder(orderId) : nullptr;
        if (!order || channel.key == u"wechatPrice") return;
        const double online = saleAmount(*order, u"wechatPrice");
        order->set(u"wechatPrice"_s, 0.0);
        order->set(channel.key, online);
        order->set(u"payType"_s, channel.payType);
        order->set(u"payTypeText"_s, channel.name);
    }

    // The checkout gives up an unpaid order: it is closed.
    fixture::FixtureReply cancel(const fixture::RecordedRequest& r) {
        const Json body = DemoStore::body(r);
        const qint64 orderId = saleNumber(body, u"id");
        Json* order = store_.findOrder ? store_.findOrder(orderId) : nullptr;
        if (!order) return DemoStore::refuse(kNoSuchSaleOrderCode, u"订单不存在或已关闭"_s);
        // A reverse checkout's return step: the paid order gives its payment back.
        if (saleNumber(body, u"closeType") == kReverseReturnCloseType && body[u"reverseCheckoutOrder"].toBool()) {
            if (!store_.reverseReturn) return DemoStore::refuse(kNoSuchSaleOrderCode, u"订单已支付，不能取消"_s);
            if (auto returned = store_.reverseReturn(body); !returned)
                return DemoStore::refuse(returned.error().code.toLongLong(), returned.error().message);
            return DemoStore::ok();
        }
        if ((*order)[u"isPaid"].toBool()) return DemoStore::refuse(kNoSuchSaleOrderCode, u"订单已支付，不能取消"_s);
        closeUnpaid(*order, saleNumber(body, u"closeType"));
        return DemoStore::ok();
    }

    // An unpaid order given up: what it took (balance, points, the card, the
    // credit, the coupons) goes back and it is closed with `closeType`.
    void closeUnpaid(Json& order, qint64 closeType) {
        const qint64 orderId = saleNumber(order, u"id");
        if (const Json* waiting = pendingOf(orderId); waiting && store_.chargeMember) {
            const double balance = saleAmount(*waiting, u"balance");
            const qint64 points = saleNumber(*waiting, u"points");
            if (balance > 0 || points > 0)
                (void)store_.chargeMember(saleNumber((*waiting)[u"submit"], u"memberId"), -balance, -points);
        }
        if (const Json* waiting = pendingOf(orderId); waiting && store_.chargeIcCard)
            if (const double card = saleAmount(*waiting, u"icCard"); card > 0)
                (void)store_.chargeIcCard(saleNumber(*waiting, u"icCardId"), -card);
        if (const Json* waiting = pendingOf(orderId); waiting && store_.chargeOnAccount)
            if (const double credit = saleAmount(*waiting, u"onAccount"); credit > 0)
                (void)store_.chargeOnAccount(saleNumber(*waiting, u"onAccountPersonId"), -credit, order);
        if (const Json* waiting = pendingOf(orderId))
            giveMemberCouponsBack(saleNumber((*waiting)[u"submit"], u"memberId"), (*waiting)[u"coupons"]);
        pending().remove(QString::number(orderId));
        order.set(u"state"_s, -10);
        order.set(u"closeType"_s, closeType);
        store_.changed();
        const Json copy = order;
        emit store_.orderChanged(copy);
    }

    // A table's order is paid by one order at a time: the unpaid ones made
    // for it before are closed as the checkout's cancel closes an order (a
    // payment under way, `keepPaying`, is left to be paid or given up).
    void closeTableOrders(qint64 deskOrderId, bool keepPaying) {
        if (deskOrderId < 1 || !store_.allOrders) return;
        for (Json* order : store_.allOrders()) {
            if (saleNumber(*order, u"deskOrderId") != deskOrderId || saleNumber(*order, u"state") != 0 ||
                (*order)[u"isPaid"].toBool())
                continue;
            const Json* waiting = pendingOf(saleNumber(*order, u"id"));
            if (keepPaying && waiting && (*waiting)[u"paying"].toBool()) continue;
            closeUnpaid(*order, kDeskGivenUpCloseType);
        }
    }

    DemoStore& store_;
    // The menu as a channel sells it (the goods sale control's prices,
    // sold-off specs and goods off sale), made on first use after a change.
    DemoMenu& menuFor(qint64 channel) {
        if (!store_.sellGoods) return menu_;
        auto found = sold_.find(channel);
        if (found == sold_.end()) {
            DemoMenu menu = menu_;
            for (const Json& added : addedGoods(channel)) menu.add(added[u"detail"], added[u"tile"]);
            found = sold_.emplace(channel, menu.sold([this, channel](Json& goods) { return store_.sellGoods(channel, goods); }))
                        .first;
        }
        return found->second;
    }

    // The goods the store made for itself, on the menu of a channel:
    // {"detail", "tile", "channels", "categories"} each.
    QList<Json> addedGoods(qint64 channel) {
        QList<Json> out;
        for (const Json& added : store_.area(u"sale")[u"menuGoods"].toArray())
            for (const Json& c : added[u"channels"].toArray())
                if (c.toInt() == channel) out.append(added);
        return out;
    }

    // A goods of the store's own joins the menus: its tile made from the
    // detail in the shape of the seed's tiles, filed under its categories.
    void addGoods(const Json& detail, const QList<qint64>& channels, const Json& categories) {
        const Json& seedList = goodsList_[u"data"][u"list"];
        Json tile = seedList.isArray() && !seedList.toArray().empty() ? seedList.toArray().front() : Json::object();
        const Json& spec = detail[u"spec"].toArray().empty() ? Json() : detail[u"spec"].toArray().front();
        // A tile of several specs shows the range of their prices.
        double low = saleAmount(spec, u"price"), high = low;
        for (const Json& s : detail[u"spec"].toArray()) {
            low = std::min(low, saleAmount(s, u"price"));
            high = std::max(high, saleAmount(s, u"price"));
        }
        for (const auto& [key, value] : std::initializer_list<std::pair<const char16_t*, Json>>{
                 {u"id", detail[u"id"]}, {u"name", detail[u"name"]}, {u"cateIds", detail[u"categoryIds"]},
                 {u"hasSpec", Json(saleNumber(detail, u"hasSpec"))}, {u"minPrice", Json(low)}, {u"maxPrice", Json(high)},
                 {u"realPrice", Json(low)},
                 // A tile of several specs names none: the cashier picks one.
                 {u"specId", saleNumber(detail, u"hasSpec") == 1 ? Json(0) : spec[u"specId"]}, {u"stock", Json(999)}, {u"type", detail[u"type"]}, {u"unit", detail[u"unit"]},
                 {u"thumb", Json(QString())}, {u"productSns", Json::array()}, {u"goodsCodes", Json::array()},
                 {u"memberPrice", Json::object({{u"memberPrice"_s, 0}, {u"memberPriceUsable"_s, false}, {u"disableShow"_s, true}})}})
            tile.set(QString::fromUtf16(key), value);
        Json on = Json::array();
        for (qint64 c : channels) on.append(c);
        Json& sale = store_.area(u"sale");
        Json list = sale[u"menuGoods"].isArray() ? sale[u"menuGoods"] : Json::array();
        std::erase_if(list.toArray(), [&](const Json& e) { return saleNumber(e[u"detail"], u"id") == saleNumber(detail, u"id"); });
        list.append(Json::object({{u"detail"_s, detail}, {u"tile"_s, std::move(tile)}, {u"channels"_s, std::move(on)},
                                  {u"categories"_s, categories}}));
        sale.set(u"menuGoods"_s, std::move(list));
        sold_.clear();
        store_.changed();
    }
    // The menu a request is priced from. A custom item is a goods the store
    // made at the counter and lists on no menu: the store knows it by its id
    // and names its lines with the name it was made with.
    const DemoMenu& menuOf(const Json& request) {
        DemoMenu& menu = menuFor(saleNumber(request, u"channel"));
        const qint64 goodsId = saleNumber(request, u"goodsId");
        if (request[u"isTempGoods"].toBool() && !menu.detail(goodsId) && store_.tempGoodsDetail)
            if (const Json made = store_.tempGoodsDetail(goodsId); made.isObject())
                menu.add(made, Json::object({{u"id"_s, goodsId}, {u"name"_s, made[u"name"]}, {u"unit"_s, made[u"unit"]},
                                             {u"thumb"_s, QString()}, {u"cateIds"_s, Json::array()}}));
        return menu;
    }

    DemoMenu menu_;
    std::map<qint64, DemoMenu> sold_;
    Json goodsList_;
    Json goodsListWithoutMember_;
    Json goodsBatch_;
    Json goodsBatchWithoutMember_;
};

}  // namespace

void installSaleRules(DemoStore& store) { SaleArea::install(store); }

}  // namespace kelo::demo
