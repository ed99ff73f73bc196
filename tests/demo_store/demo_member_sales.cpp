// The demo store's member sales: a top-up or a member card sold at the
// counter or paid online. The tiers, the custom-amount rule, the coupons, the
// cards and the store's custom pay methods are the seed's (member_sales.json).
// A cash or custom-method order is paid as it is made; an online order waits
// for its pay call and turns paid at its third status check; one paid with the
// refused payment code (kRefusedPayCode) is refused at its first check. A paid top-up
// raises the member's balance by its amount and bonus, the bonus also kept
// as the member's "rewardBalance" (赠送金) and its pay time as the member's
// "rechargeTime" (the last top-up); a paid card counts one more card and
// credits the bonus balance (赠送金 too), points and coupons of its own
// detail.
//
// A card valid to a date is listed and sold up to that day only.
//
// A paid sale is one of the member's orders from then on: the top-up order
// list (by memberKeyword) and the card order list (by memberInfo) show it
// first, newest first, before the seeded orders, and its detail answers by
// its id.
//
// State ("memberSales"): {"orders": [{"orderId", "kind" ("deposit"/"card"),
// "memberId", "amount", "bonus", "cash", "customPayType", "print", "paid",
// "refused", "payCalls", "checks", "qrPayType" (the channel of the code
// shown), "body", and once paid "payType" and "payTime"}]}.
#include "demo_order_steps.h"
#include "demo_refunds.h"

#include "pages/customer/apis/customer_list_models.h"

#include "utils/decimal.h"

#include <QUrlQuery>

using namespace Qt::StringLiterals;

namespace kelo::demo {

namespace {

constexpr int kPaidAtCheck = 3;
constexpr qint64 kSaleRefused = 104410;

class MemberSales {
public:
    explicit MemberSales(DemoStore& store) : store_(store) {}

    fixture::FixtureReply submitDeposit(const fixture::RecordedRequest& r) {
        const Json b = DemoStore::body(r);
        const qint64 memberId = b[u"memberId"].toInt();
        if (!member(memberId)) return DemoStore::refuse(kSaleRefused, u"会员不存在"_s);
        double amount = 0;
        double bonus = 0;
        // The points and coupons that go with the amount, as the page showed them.
        qint64 points = 0;
        Json coupons = Json::array();  // {"coupon": the coupon in the brand's form, "num"}
        const qint64 tierId = b[u"id"].toInt();
        if (tierId == 0) {
            amount = b[u"customBalancePrice"].toReal();
            const Json rule = seed(u"assistantMemberBalance")[u"balanceCustomRule"];
            if (amount <= 0 || (rule[u"rechargeSection"].toInt() == 1 &&
                                (amount < rule[u"minPrice"].toReal() || amount > rule[u"maxPrice"].toReal())))
                return DemoStore::refuse(kSaleRefused, u"充值金额不在范围内"_s);
            const Json diy = b[u"customBalanceDiyReward"];
            if (b[u"customRewardMode"].toInt() == 1) {
                if (diy[u"balanceReward"][u"open"].toBool()) bonus = diy[u"balanceReward"][u"value"].toReal();
                if (diy[u"creditReward"][u"open"].toBool()) points = diy[u"creditReward"][u"value"].toInt();
                if (diy[u"couponReward"][u"open"].toBool())
                    for (const Json& c : diy[u"couponReward"][u"value"].toArray())
                        coupons.append(Json::object({{u"coupon"_s, brandCoupon(c[u"id"].toInt())}, {u"num"_s, c[u"total"].toInt()}}));
            }
        } else {
            const Json tier = tierOf(tierId);
            if (tier.isNull()) return DemoStore::refuse(kSaleRefused, u"储值规则不存在"_s);
            amount = tier[u"price"].toReal();
            const Json set = tier[u"joinFirst"].toBool() ? tier[u"firstReward"] : tier[u"reward"];
            if (set[u"balanceReward"][u"open"].toBool()) bonus = set[u"balanceReward"][u"value"].toReal();
            if (set[u"creditReward"][u"open"].toBool()) points = set[u"creditReward"][u"value"].toInt();
            if (set[u"couponReward"][u"open"].toBool())
                for (const Json& c : set[u"couponReward"][u"value"].toArray())
                    coupons.append(Json::object({{u"coupon"_s, c}, {u"num"_s, c[u"total"].toInt()}}));
        }
        return submit(u"deposit"_s, memberId, amount, bonus, b, points, coupons);
    }

    fixture::FixtureReply submitCard(const fixture::RecordedRequest& r) {
        const Json b = DemoStore::body(r);
        const qint64 memberId = b[u"memberId"].toInt();
        if (!member(memberId)) return DemoStore::refuse(kSaleRefused, u"会员不存在"_s);
        const qint64 cardId = b[u"memberCardId"].toInt();
        const Json cards = seed(u"assistantMemberCardList");
        for (const Json& card : cards[u"list"].toArray()) {
            if (card[u"id"].toInt() != cardId) continue;
            if (expired(card)) return DemoStore::refuse(kSaleRefused, u"权益卡已过期"_s);
            return submit(u"card"_s, memberId, card[u"price"].toReal(), 0, b);
        }
        return DemoStore::refuse(kSaleRefused, u"权益卡不存在"_s);
    }

    // The cards a member can buy today: a card valid to a date is sold up to that day.
    fixture::FixtureReply cardList(const fixture::RecordedRequest& r) {
        if (!member(r.queryValue(u"memberId").value_or(QString()).toLongLong()))
            return DemoStore::refuse(kSaleRefused, u"会员不存在"_s);
        Json data = seed(u"assistantMemberCardList");
        Json::Array onSale;
        for (const Json& card : data[u"list"].toArray())
            if (!expired(card)) onSale.push_back(card);
        data.set(u"list"_s, Json(std::move(onSale)));
        return DemoStore::ok(std::move(data));
    }

    // Each card answers its own price and perks.
    fixture::FixtureReply cardDetail(const fixture::RecordedRequest& r) const {
        const Json detail = cardDetailOf(r.queryValue(u"id").value_or(QString()).toLongLong());
        if (detail.isNull()) return DemoStore::refuse(kSaleRefused, u"权益卡不存在"_s);
        return DemoStore::ok(detail);
    }

    fixture::FixtureReply pay(const fixture::RecordedRequest& r, QStringView kind) {
        const Json b = DemoStore::body(r);
        Json* order = orderOf(b[u"orderId"].toInt(), kind);
        if (!order) return DemoStore::refuse(kSaleRefused, u"订单不存在"_s);
        if ((*order)[u"paid"].toBool()) return DemoStore::ok(payModel(u""_s, true));
        order->set(u"payCalls"_s, (*order)[u"payCalls"].toInt() + 1);
        order->set(u"refused"_s, b[u"authCode"].toString() == QStringView(kRefusedPayCode));
        // A shown code is paid by its channel, the last pay call's (after a switch).
        order->set(u"qrPayType"_s, b[u"payMethod"].toInt() == 1 ? qint64(0) : b[u"payType"].toInt());
        store_.changed();
        const bool scanned = b[u"payMethod"].toInt() == 1;
        const QString code = scanned ? QString() : u"weixin://wxpay/demo/"_s + QString::number(b[u"orderId"].toInt());
        return DemoStore::ok(payModel(code, false));
    }

    fixture::FixtureReply check(const fixture::RecordedRequest& r, QStringView kind) {
        const qint64 orderId = r.queryValue(u"orderId").value_or(QString()).toLongLong();
        Json* order = orderOf(orderId, kind);
        if (!order) return DemoStore::refuse(kSaleRefused, u"订单不存在"_s);
        if ((*order)[u"refused"].toBool()) return DemoStore::refuse(kSaleRefused, u"付款码无效，支付失败"_s);
        if (!(*order)[u"paid"].toBool() && (*order)[u"payCalls"].toInt() > 0) {
            const qint64 checks = (*order)[u"checks"].toInt() + 1;
            order->set(u"checks"_s, checks);
            if (checks >= kPaidAtCheck) settle(*order);
            store_.changed();
        }
        return DemoStore::ok(Json::object({{u"payFinish"_s, (*order)[u"paid"].toBool()}}));
    }

    fixture::FixtureReply customPayments() { return DemoStore::ok(seed(u"member_sales/customPayments")); }

    // The paid sales of `kind` of the member with `mobile` (every member's
    // when it is empty) as its order list shows them, newest first.
    Json::Array listed(QStringView kind, const QString& mobile) {
        Json::Array out;
        const Json::Array& all = orders();
        for (auto it = all.rbegin(); it != all.rend(); ++it) {
            const Json& o = *it;
            if (o[u"kind"].toString() != kind || !o[u"paid"].toBool()) continue;
            const QString who = mobileOf(o[u"memberId"].toInt());
            if (!mobile.isEmpty() && who != mobile) continue;
            out.push_back(kind == u"deposit" ? storedRow(o, who) : cardRow(o, who));
        }
        return out;
    }

    // The detail of a paid sale by its id; none for another id.
    std::optional<fixture::FixtureReply> detail(QStringView kind, qint64 id) {
        const Json* o = orderOf(id, kind);
        if (!o || !(*o)[u"paid"].toBool()) return std::nullopt;
        const QString who = mobileOf((*o)[u"memberId"].toInt());
        if (kind == u"deposit") {
            BalanceOrderDetailResp d;
            d.id = id;
            d.orderNo = orderNo(*o);
            d.state = 1;
            d.stateText = u"充值成功"_s;
            d.channel = 3;
            d.channelText = u"收银POS"_s;
            d.ruleName = ruleName(*o);
            d.payPrice = (*o)[u"amount"].toReal();
            d.payTypeText = payTypeName((*o)[u"payType"].toInt());
            d.payTime = (*o)[u"payTime"].toString();
            d.memberInfo.mobile = who;
            d.storeData.name = u"演示门店"_s;
            d.userName = textOf((*o)[u"takenBy"], u"userName");
            // What the top-up gave besides its principal.
            d.reward.balanceReward = {.join = (*o)[u"bonus"].toReal() > 0, .value = (*o)[u"bonus"].toReal()};
            d.reward.creditReward = {.join = (*o)[u"points"].toInt() > 0, .value = (*o)[u"points"].toInt()};
            for (const Json& gift : (*o)[u"coupons"].toArray())
                d.reward.couponReward.value << CouponRewardItem{.id = gift[u"coupon"][u"id"].toInt(), .num = gift[u"num"].toInt(),
                                                                .name = gift[u"coupon"][u"name"].toString()};
            d.reward.couponReward.join = !d.reward.couponReward.value.isEmpty();
            return DemoStore::ok(d.toJson());
        }
        MemberCardOrderDetailModel d;
        d.memberCardNo = u"MC"_s + QString::number(id);
        d.memberCardTitle = cardTitle(*o);
        d.memberMobile = who;
        d.getType = renewal(*o) ? 1 : 0;
        d.getTypeText = renewal(*o) ? u"续卡"_s : u"购卡"_s;
        d.orderChannelText = u"收银台"_s;
        d.payTypeText = payTypeName((*o)[u"payType"].toInt());
        d.payTime = (*o)[u"payTime"].toString();
        d.storeName = u"演示门店"_s;
        d.createUserName = textOf((*o)[u"takenBy"], u"userName");
        d.createUserMobile = textOf((*o)[u"takenBy"], u"userMobile");
        d.stateText = u"已完成"_s;
        Json out = d.toJson();
        out.set(u"id"_s, id);
        out.set(u"orderNo"_s, orderNo(*o));
        out.set(u"payPrice"_s, (*o)[u"amount"].toReal());
        out.set(u"state"_s, qint64(1));
        for (const char* key : {"createUserId", "memberCardId", "refundChannel", "refundStoreId", "refundUserId"})
            out.set(QString::fromLatin1(key), qint64(0));
        out.set(u"orderChannel"_s, qint64(3));
        out.set(u"storeCode"_s, u"2001"_s);
        return DemoStore::ok(std::move(out));
    }

private:
    Json seed(QStringView pathEnd) const { return store_.seedData(u"member_sales.json"_s, pathEnd); }

    // A coupon of the store's member coupon list (the cashier's own rewards name them by id).
    Json brandCoupon(qint64 id) const {
        const Json list = seed(u"api/member/v1/coupon/list");  // held: the loop reads into it
        for (const Json& c : list[u"list"].toArray())
            if (c[u"id"].toInt() == id) return c;
        return Json();
    }

    Json tierOf(qint64 id) const {
        const Json info = seed(u"assistantMemberBalance");  // held: the loop reads into it
        for (const Json& t : info[u"list"].toArray())
            if (t[u"id"].toInt() == id) return t;
        return Json();
    }

    Json cardDetailOf(qint64 id) const {
        return id > 0 ? seed(QString(u"member_sales/cardDetail/"_s + QString::number(id))) : Json();
    }

    Json* member(qint64 id) { return id > 0 && store_.findMember ? store_.findMember(id) : nullptr; }
    QString mobileOf(qint64 memberId) {
        const Json* m = member(memberId);
        return m ? (*m)[u"mobile"].toString() : QString();
    }

    // A card valid to a date (effectiveType 1) whose day has passed by the store's clock.
    bool expired(const Json& card) const {
        if (card[u"effectiveType"].toInt() != 1) return false;
        const QDate until = QDate::fromString(card[u"effectiveDate"].toString(), u"yyyy-MM-dd"_s);
        return until.isValid() && until < store_.now().date();
    }
    static double rewardOf(const Json& m) { return m.find(u"rewardBalance") ? m[u"rewardBalance"].toReal() : 0.0; }
    static QString orderNo(const Json& o) { return u"HY"_s + QString::number(o[u"orderId"].toInt()); }
    static bool renewal(const Json& o) {
        const Json& r = o[u"body"][u"isRenew"];
        return r.isBool() ? r.toBool() : r.toInt() == 1;
    }
    QString ruleName(const Json& o) const {
        const Json tier = tierOf(o[u"body"][u"id"].toInt());
        return tier.isNull() ? u"自定义金额"_s : tier[u"name"].toString();
    }
    QString cardTitle(const Json& o) const {
        const Json cards = seed(u"assistantMemberCardList");  // held: the loop reads into it
        for (const Json& card : cards[u"list"].toArray())
            if (card[u"id"].toInt() == o[u"body"][u"memberCardId"].toInt()) return card[u"title"].toString();
        return QString();
    }
    Json storedRow(const Json& o, const QString& mobile) const {
        StoredOrderListItem item;
        item.id = o[u"orderId"].toInt();
        item.orderNo = orderNo(o);
        item.ruleName = ruleName(o);
        item.payPrice = o[u"amount"].toReal();
        item.payType = o[u"payType"].toInt();
        item.payTypeText = payTypeName(item.payType);
        item.payTime = o[u"payTime"].toString();
        item.channel = 3;
        item.channelText = u"收银POS"_s;
        item.memberInfo.mobile = mobile;
        item.state = 1;
        item.stateText = u"充值成功"_s;
        return item.toJson();
    }
    Json cardRow(const Json& o, const QString& mobile) const {
        MemberCardOrderListItem item;
        item.id = o[u"orderId"].toInt();
        item.orderNo = orderNo(o);
        item.memberCardTitle = cardTitle(o);
        item.getType = renewal(o) ? 1 : 0;
        item.getTypeText = renewal(o) ? u"续卡"_s : u"购卡"_s;
        item.payPrice = o[u"amount"].toReal();
        item.payType = o[u"payType"].toInt();
        item.payTypeText = payTypeName(item.payType);
        item.payTime = o[u"payTime"].toString();
        item.orderChannel = 3;
        item.orderChannelText = u"收银台"_s;
        item.memberMobile = mobile;
        item.state = 1;
        item.stateText = u"已完成"_s;
        return item.toJson();
    }

    Json::Array& orders() {
        Json& area = store_.area(u"memberSales");
        if (!area.find(u"orders")) area.set(u"orders"_s, Json::array());
        return area.find(u"orders")->toArray();
    }

    Json* orderOf(qint64 id, QStringView kind) {
        for (Json& o : orders())
            if (o[u"orderId"].toInt() == id && o[u"kind"].toString() == kind) return &o;
        return nullptr;
    }

    fixture::FixtureReply submit(const QString& kind, qint64 memberId, double amount, double bonus, const Json& body,
                                 qint64 points = 0, const Json& coupons = Json::array()) {
        const qint64 orderId = store_.nextId(u"memberSaleOrderId", 880001);
        const bool counter = body[u"cash"].toBool() || body[u"customPayType"].toInt() != 0;
        Json order = Json::object({{u"orderId"_s, orderId},
                                   {u"kind"_s, kind},
                                   {u"memberId"_s, memberId},
                                   {u"amount"_s, amount},
                                   {u"bonus"_s, bonus},
                                   {u"points"_s, points},
                                   {u"coupons"_s, coupons},
                                   {u"cash"_s, body[u"cash"].toBool()},
                                   {u"customPayType"_s, body[u"customPayType"].toInt()},
                                   {u"paid"_s, false},
                                   {u"payCalls"_s, 0},
                                   {u"checks"_s, 0},
                                   {u"body"_s, body},
                                   // The cashier at the till takes its money, now or when its code is paid.
                                   {u"takenBy"_s, cashierNow(store_)}});
        // Cash and the store's own methods are paid with the order.
        if (counter) settle(order);
        orders().push_back(std::move(order));
        store_.changed();
        return DemoStore::ok(Json::object({{u"orderId"_s, orderId}}));
    }

    void settle(Json& order) {
        order.set(u"paid"_s, true);
        // When and by what it was paid: the shift counts it among its collections.
        const qint64 custom = order[u"customPayType"].toInt();
        const qint64 qr = order[u"qrPayType"].toInt();
        order.set(u"payType"_s, order[u"cash"].toBool() ? 4 : custom != 0 ? custom : qr != 0 ? qrChannelOf(qr).payType : 2);
        order.set(u"payTime"_s, store_.now().toString(u"yyyy-MM-dd HH:mm:ss"_s));
        const Json& body = order[u"body"];
        const bool topUp = order[u"kind"].toString() == u"deposit";
        if (topUp ? body[u"print"].toBool() : body[u"isPrint"].toInt() == 1) {
            const Json* who = member(order[u"memberId"].toInt());
            QStringList lines{u"会员: "_s + (who ? (*who)[u"mobile"].toString() : QString())};
            // A card's ticket names the card sold (or renewed).
            if (!topUp) lines << (renewal(order) ? u"续卡: "_s : u"权益卡: "_s) + cardTitle(order);
            lines << (topUp ? u"充值金额: "_s : u"权益卡金额: "_s) + QString::number(order[u"amount"].toReal(), 'f', 2);
            if (order[u"bonus"].toReal() > 0) lines << u"赠送: "_s + QString::number(order[u"bonus"].toReal(), 'f', 2);
            if (order[u"points"].toInt() > 0) lines << u"赠送积分: "_s + QString::number(order[u"points"].toInt());
            for (const Json& gift : order[u"coupons"].toArray())
                lines << u"赠送券: "_s + gift[u"coupon"][u"name"].toString() + u" x"_s + QString::number(gift[u"num"].toInt());
            lines << u"支付方式: "_s + payTypeName(order[u"payType"].toInt()) << u"时间: "_s + order[u"payTime"].toString();
            pushTicket(store_, topUp ? StoreTicket::recharge : StoreTicket::memberCard, lines);
        }
        Json* m = member(order[u"memberId"].toInt());
        if (!m) return;
        if (order[u"kind"].toString() == u"deposit") {
            // The amount is principal, the bonus the member's 赠送金 (kept apart in "rewardBalance").
            const double bonus = order[u"bonus"].toReal();
            m->set(u"balance"_s, Decimal::add((*m)[u"balance"].toReal(), Decimal::add(order[u"amount"].toReal(), bonus, 2), 2));
            if (bonus > 0) m->set(u"rewardBalance"_s, Decimal::add(rewardOf(*m), bonus, 2));
            m->set(u"rechargeTime"_s, order[u"payTime"]);
            // The points and coupons the tier (or the cashier's own rewards) gave.
            if (const qint64 points = order[u"points"].toInt(); points > 0) m->set(u"credit"_s, (*m)[u"credit"].toInt() + points);
            if (store_.giveCouponSheets)
                for (const Json& gift : order[u"coupons"].toArray())
                    store_.giveCouponSheets(order[u"memberId"].toInt(), gift[u"coupon"], gift[u"num"].toInt());
            // A tier's frozen part is spent only from the next day.
            const double frozen = tierOf(body[u"id"].toInt())[u"frozenPrice"].toReal();
            if (frozen > 0) m->set(u"frozenBalance"_s, (m->find(u"frozenBalance") ? (*m)[u"frozenBalance"].toReal() : 0.0) + frozen);
        } else {
            // The card bought is bound to the member: the card dialog lists it.
            const qint64 bought = body[u"memberCardId"].toInt();
            const Json cards = seed(u"assistantMemberCardList");  // held: the loop reads into it
            Json card;
            for (const Json& c : cards[u"list"].toArray())
                if (c[u"id"].toInt() == bought) card = c;
            if (store_.bindMemberCard && card.isObject()) store_.bindMemberCard(order[u"memberId"].toInt(), card);
            else m->set(u"cardNum"_s, (*m)[u"cardNum"].toInt() + 1);
            m = member(order[u"memberId"].toInt());
            if (!m) return;
            const Json perks = cardDetailOf(body[u"memberCardId"].toInt());
            // The card's balance gift is bonus, not principal.
            if (perks[u"giveBalanceState"].toInt() == 1) {
                const double gift = perks[u"giveBalanceValue"].toReal();
                m->set(u"balance"_s, Decimal::add((*m)[u"balance"].toReal(), gift, 2));
                m->set(u"rewardBalance"_s, Decimal::add(rewardOf(*m), gift, 2));
            }
            if (perks[u"giveCreditState"].toInt() == 1)
                m->set(u"credit"_s, (*m)[u"credit"].toInt() + perks[u"giveCreditValue"].toInt());
            // The purchase's coupon gift: each listed coupon, its number of sheets.
            if (perks[u"giveCouponState"].toInt() == 1 && store_.giveCoupons)
                for (const Json& gift : perks[u"giveCoupons"].toArray())
                    store_.giveCoupons(order[u"memberId"].toInt(), gift[u"couponId"].toInt(), gift[u"num"].toInt());
        }
    }

    static Json payModel(const QString& codeUrl, bool paid) {
        return Json::object({{u"codeUrl"_s, codeUrl}, {u"needQuery"_s, !paid}, {u"payFinish"_s, paid}});
    }

    DemoStore& store_;
};

// The member order lists and details with the paid sales in them: the
// sales first, then the rows the earlier rule lists, a page of them at a time.
void installSoldOrderLists(DemoStore& store, const std::shared_ptr<MemberSales>& sales) {
    struct Listing {
        const char16_t* list;
        const char16_t* detail;
        const char16_t* memberKey;
        const char16_t* kind;
    };
    for (const Listing l : {Listing{u"api/member/v1/balance/order", u"api/member/v1/balance/order-detail", u"memberKeyword", u"deposit"},
                            Listing{u"api/application/v1/memberCard/orderList", u"api/application/v1/memberCard/orderDetail",
                                    u"memberInfo", u"card"}}) {
        const QString list = QString::fromUtf16(l.list);
        const QString kind = QString::fromUtf16(l.kind);
        const QString memberKey = QString::fromUtf16(l.memberKey);
        const DemoStore::Handler earlier = store.handlerOf("GET", list);
        store.on("GET", list, [earlier, sales, kind, memberKey](const fixture::RecordedRequest& r) {
            QString who = r.queryValue(memberKey).value_or(QString()).trimmed();
            if (who == u"null") who.clear();
            Json::Array rows = sales->listed(kind, who);
            Json data = Json::object({{u"count"_s, qint64(0)}, {u"list"_s, Json::array()}});
            if (earlier) {
                fixture::RecordedRequest whole = r;
                QUrlQuery query(r.query);
                query.removeAllQueryItems(u"page"_s);
                query.removeAllQueryItems(u"pageSize"_s);
                query.addQueryItem(u"page"_s, u"1"_s);
                query.addQueryItem(u"pageSize"_s, u"100000"_s);
                whole.query = query.toString(QUrl::FullyEncoded);
                const fixture::FixtureReply seeded = earlier(whole);
                if (seeded.body[u"code"].toInt() != 0) return seeded;
                data = seeded.body[u"data"];
                for (const Json& row : data[u"list"].toArray()) rows.push_back(row);
            }
            const qint64 pageNo = std::max<qint64>(1, r.queryValue(u"page").value_or(u"1"_s).toLongLong());
            const qint64 size = std::max<qint64>(1, r.queryValue(u"pageSize").value_or(u"20"_s).toLongLong());
            Json::Array page;
            for (qint64 i = (pageNo - 1) * size; i < qint64(rows.size()) && i < pageNo * size; ++i) page.push_back(rows[i]);
            data.set(u"count"_s, qint64(rows.size()));
            data.set(u"list"_s, Json(std::move(page)));
            return DemoStore::ok(std::move(data));
        });
        const QString detail = QString::fromUtf16(l.detail);
        const DemoStore::Handler earlierDetail = store.handlerOf("GET", detail);
        store.on("GET", detail, [earlierDetail, sales, kind](const fixture::RecordedRequest& r) {
            if (auto mine = sales->detail(kind, r.queryValue(u"id").value_or(QString()).toLongLong())) return *mine;
            return earlierDetail ? earlierDetail(r) : DemoStore::refuse(100404, u"订单不存在"_s);
        });
    }
}

}  // namespace

void installMemberSaleRules(DemoStore& store) {
    auto sales = std::make_shared<MemberSales>(store);
    const QString base = u"api/store/v1/assistant/member/"_s;
    store.on("POST", base + u"assistantMemberSubmitBalance", [sales](const auto& r) { return sales->submitDeposit(r); });
    store.on("POST", base + u"assistantBalanceOrderPay", [sales](const auto& r) { return sales->pay(r, u"deposit"); });
    store.on("GET", base + u"assistantCheckBalanceOrder", [sales](const auto& r) { return sales->check(r, u"deposit"); });
    store.on("GET", base + u"assistantMemberCardDetail", [sales](const auto& r) { return sales->cardDetail(r); });
    store.on("GET", base + u"assistantMemberCardList", [sales](const auto& r) { return sales->cardList(r); });
    store.on("POST", base + u"assistantMemberCardSubmitOrder", [sales](const auto& r) { return sales->submitCard(r); });
    store.on("POST", base + u"assistantMemberCardOrderPay", [sales](const auto& r) { return sales->pay(r, u"card"); });
    store.on("GET", base + u"assistantMemberCardCheckOrderPay", [sales](const auto& r) { return sales->check(r, u"card"); });
    store.on("GET", u"api/store/v1/assistant/payment/storeCustomPaymentAvailable"_s,
             [sales](const auto&) { return sales->customPayments(); });
    installSoldOrderLists(store, sales);
}

}  // namespace kelo::demo
