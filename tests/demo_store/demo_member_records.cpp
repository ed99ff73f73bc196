// The demo members' record lists of the customer page: the balance, points
// and coupon logs, asked for by the member's mobile (memberKeyword) a page at
// a time, and the gift-card, member-card and top-up orders (by memberInfo or
// memberKeyword; without a member, the store's) with their details, one of
// each refundable and one refunded for member 1001 and a few of other
// members, dated back from the store's clock. The card and gift-card refunds
// of the store's pages are kept in the "memberOrders" area ("cardRefunds":
// the amount by order id, "giftRefunded": the ids), so the lists and details
// read them back refunded and a second refund is refused.
#include "demo_store.h"

#include "pages/customer/apis/customer_list_models.h"

#include <QBuffer>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

using namespace Qt::StringLiterals;

namespace kelo::demo {

namespace {

const QString kRecordsMobile = u"13800000001"_s;

QString hoursBefore(const DemoStore& store, int hours) {
    return store.now().addSecs(-3600LL * hours).toString(u"yyyy-MM-dd HH:mm:ss"_s);
}

Json::Array balanceLogs(const DemoStore& store) {
    struct Row {
        const char* text;
        double price;
        double after;
        int hoursAgo;
    };
    const Row rows[] = {{"消费", -11.0, 200.0, 26}, {"充值", 100.0, 211.0, 75}, {"消费", -18.5, 111.0, 170}};
    Json::Array out;
    qint64 id = 9101;
    for (const Row& r : rows) {
        BalanceLogItem item;
        item.id = id++;
        item.consumeText = QString::fromUtf8(r.text);
        item.consumeType = r.price < 0 ? 2 : 1;
        item.price = r.price;
        item.balance = r.price;
        item.afterPrice = r.after;
        item.afterBalance = r.after;
        item.createTime = hoursBefore(store, r.hoursAgo);
        out.push_back(item.toJson());
    }
    return out;
}

Json::Array creditLogs(const DemoStore& store) {
    struct Row {
        const char* text;
        qint64 credit;
        qint64 now;
        int hoursAgo;
    };
    const Row rows[] = {{"消费赠送", 11, 1500, 26}, {"积分抵扣", -100, 1489, 98}, {"注册赠送", 200, 1589, 300}};
    Json::Array out;
    qint64 id = 9201;
    for (const Row& r : rows) {
        CreditLogItem item;
        item.id = id++;
        item.consumeText = QString::fromUtf8(r.text);
        item.consumeType = r.credit < 0 ? 2 : 1;
        item.credit = r.credit;
        item.nowCredit = r.now;
        item.createTime = hoursBefore(store, r.hoursAgo);
        out.push_back(item.toJson());
    }
    return out;
}

Json::Array couponLogs(const DemoStore& store) {
    CouponLogItem used;
    used.id = 9301;
    used.couponId = 603;
    used.couponType = 1;
    used.couponTypeText = u"代金券"_s;
    used.name = u"满20减3元"_s;
    used.content = u"已使用"_s;
    used.createTime = hoursBefore(store, 50);
    used.usedTime = used.createTime;
    used.storeType = 1;
    return {used.toJson()};
}

// One page of `rows` for the member the query names by mobile.
fixture::FixtureReply page(const fixture::RecordedRequest& r, const Json::Array& rows) {
    const QString mobile = r.queryValue(u"memberKeyword").value_or(QString()).trimmed();
    const Json::Array& mine = mobile == kRecordsMobile ? rows : Json::Array{};
    const qint64 pageNo = std::max<qint64>(1, r.queryValue(u"page").value_or(u"1"_s).toLongLong());
    const qint64 size = std::max<qint64>(1, r.queryValue(u"pageSize").value_or(u"20"_s).toLongLong());
    Json::Array list;
    for (qint64 i = (pageNo - 1) * size; i < qint64(mine.size()) && i < pageNo * size; ++i) list.push_back(mine[i]);
    return DemoStore::ok(Json::object({{u"count"_s, qint64(mine.size())}, {u"list"_s, Json(std::move(list))}}));
}


struct DemoCardOrder {
    qint64 id;
    const char* title;
    double price;
    const char* payType;
    qint64 state;  // top-ups 1 done, -2 refunded
    int hoursAgo;
};

const DemoCardOrder kStoredOrders[] = {{9601, "充100送10", 100.0, "现金", 1, 75}, {9602, "充50", 50.0, "微信支付", -2, 320}};

// The store's member-card orders: member 1001's purchase (refundable in part)
// and refunded renewal, and other members' renewal, manual add (returned
// whole) and lucky-draw card (no refund). getType 0 buy, 1 renew, 2 manual
// add, 6 lucky draw.
struct DemoMemberCardOrder {
    qint64 id;
    const char* title;
    double price;
    const char* payType;
    qint64 state;  // 1 done, 2 refunded
    qint64 getType;
    const char* getTypeText;
    qint64 channel;
    const char* channelText;
    const char* mobile;
    int hoursAgo;
};

const DemoMemberCardOrder kCardOrders[] = {
    {9501, "月享卡", 29.9, "现金", 1, 0, "购卡", 3, "收银POS", "13800000001", 40},
    {9502, "季享卡", 79.0, "微信支付", 2, 1, "续卡", 1, "微信小程序", "13800000001", 260},
    {9503, "月享卡", 29.9, "微信支付", 1, 1, "续卡", 1, "微信小程序", "13800000002", 20},
    {9504, "年享卡", 199.0, "现金", 1, 2, "手动添加", 6, "系统后台", "13800000003", 60},
    {9505, "周享卡", 0.0, "", 1, 6, "幸运大抽奖", 1, "微信小程序", "13800000004", 100}};

// The cards' faces: the month card a picture of the store's, the others a
// colour of their own; each its text colour as the back-end writes it (an
// rgba() text or a hex one).
struct DemoCardFace {
    qint64 orderId;
    qint64 thumbType;  // 1 a picture
    const char* thumb;
    const char* colour;
    const char* fontColor;
};
const QString kCardFacePrefix = u"demo/images/member-card/"_s;
const DemoCardFace kCardFaces[] = {{9501, 1, "month.png", "", "rgba(255, 255, 255, 1)"},
                                   {9502, 0, "", "#0F7B6C", "#FFF4D6"},
                                   {9503, 1, "month.png", "", "rgba(255, 255, 255, 1)"},
                                   {9504, 0, "", "#272E3B", "rgba(247, 181, 0, 1)"},
                                   {9505, 0, "", "ED7B2F", ""}};

// The month card's picture: a warm diagonal gradient with a pale band.
QByteArray cardFacePicture() {
    QImage image(560, 280, QImage::Format_RGB32);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient g(0, 0, 560, 280);
        g.setColorAt(0, QColor(0xC8, 0x55, 0x3D));
        g.setColorAt(1, QColor(0xF2, 0x8F, 0x3B));
        p.fillRect(image.rect(), g);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 40));
        p.drawEllipse(QRect(360, -120, 320, 320));
        p.drawEllipse(QRect(430, 170, 200, 200));
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The store's gift-card orders: member 1001's cash card (refundable) and
// refunded combo card, another member's coupon card. State 10 done, -10
// refunded.
struct DemoGiftCardOrder {
    qint64 id;
    const char* title;
    double price;
    const char* payType;
    qint64 state;
    qint64 giftType;  // 1 coupon, 2 cash, 4 combo
    const char* giftTypeText;
    qint64 channel;
    const char* channelText;
    const char* mobile;
    int hoursAgo;
};

const DemoGiftCardOrder kGiftOrders[] = {
    {9401, "咖啡礼品卡", 100.0, "微信支付", 10, 2, "现金卡", 1, "微信小程序", "13800000001", 30},
    {9402, "生日礼品卡", 50.0, "现金", -10, 4, "综合卡", 3, "收银POS", "13800000001", 200},
    {9403, "茶饮礼品卡", 88.0, "支付宝", 10, 1, "优惠券卡", 5, "支付宝小程序", "13800000005", 12}};

// An order's number is fixed for the day, whatever the clock says by the
// time the list or the detail is read: its hours are counted from the day's start.
template <typename Order>
QString orderNoOf(const DemoStore& store, const Order& o) {
    return store.now().date().startOfDay().addSecs(-3600LL * o.hoursAgo).toString(u"yyyyMMddHHmmss"_s) + QString::number(o.id);
}

constexpr QStringView kOrdersArea = u"memberOrders";
constexpr QStringView kCardRefunds = u"cardRefunds";  // {"<id>": refunded amount}
constexpr QStringView kGiftRefunded = u"giftRefunded";

// The amount a member-card order was refunded by the store's page, if it was.
std::optional<double> cardRefundOf(DemoStore& store, qint64 id) {
    const Json* refunds = store.area(kOrdersArea).find(kCardRefunds);
    const Json* v = refunds ? refunds->find(QString::number(id)) : nullptr;
    if (!v || !v->isNumber()) return std::nullopt;
    return v->toReal();
}

bool giftRefunded(DemoStore& store, qint64 id) {
    const Json* ids = store.area(kOrdersArea).find(kGiftRefunded);
    if (!ids) return false;
    for (const Json& v : ids->toArray())
        if (v.toInt() == id) return true;
    return false;
}

qint64 cardStateOf(DemoStore& store, const DemoMemberCardOrder& o) { return cardRefundOf(store, o.id) ? 2 : o.state; }
qint64 giftStateOf(DemoStore& store, const DemoGiftCardOrder& o) { return giftRefunded(store, o.id) ? -10 : o.state; }

Json::Array giftOrders(DemoStore& store) {
    Json::Array out;
    for (const DemoGiftCardOrder& o : kGiftOrders) {
        GiftCardOrderListItem item;
        item.id = o.id;
        item.orderNo = orderNoOf(store, o);
        item.giftCardName = QString::fromUtf8(o.title);
        item.giftType = o.giftType;
        item.giftTypeText = QString::fromUtf8(o.giftTypeText);
        item.payPrice = o.price;
        item.payTypeText = QString::fromUtf8(o.payType);
        item.payTime = hoursBefore(store, o.hoursAgo);
        item.state = giftStateOf(store, o);
        item.orderChannel = o.channel;
        item.memberMobile = QString::fromUtf8(o.mobile);
        out.push_back(item.toJson());
    }
    return out;
}

Json::Array cardOrders(DemoStore& store) {
    Json::Array out;
    for (const DemoMemberCardOrder& o : kCardOrders) {
        const qint64 state = cardStateOf(store, o);
        MemberCardOrderListItem item;
        item.id = o.id;
        item.orderNo = orderNoOf(store, o);
        item.memberCardTitle = QString::fromUtf8(o.title);
        item.getType = o.getType;
        item.getTypeText = QString::fromUtf8(o.getTypeText);
        item.payPrice = o.price;
        item.payTypeText = QString::fromUtf8(o.payType);
        item.payTime = hoursBefore(store, o.hoursAgo);
        item.orderChannel = o.channel;
        item.orderChannelText = QString::fromUtf8(o.channelText);
        item.memberMobile = QString::fromUtf8(o.mobile);
        item.state = state;
        item.stateText = state == 1 ? u"已完成"_s : u"退款成功"_s;
        out.push_back(item.toJson());
    }
    return out;
}

// Seeded refundable, refunded since through the store's page.
qint64 storedStateOf(DemoStore& store, const DemoCardOrder& o) { return demoStoredOrderRefunded(store, o.id) ? -2 : o.state; }

Json::Array storedOrders(DemoStore& store) {
    Json::Array out;
    for (const DemoCardOrder& o : kStoredOrders) {
        const qint64 state = storedStateOf(store, o);
        StoredOrderListItem item;
        item.id = o.id;
        item.orderNo = orderNoOf(store, o);
        item.ruleName = QString::fromUtf8(o.title);
        item.payPrice = o.price;
        item.payTypeText = QString::fromUtf8(o.payType);
        item.payTime = hoursBefore(store, o.hoursAgo);
        item.channelText = u"收银POS"_s;
        item.channel = 3;
        item.memberInfo.mobile = kRecordsMobile;
        item.state = state;
        item.stateText = state == 1 ? u"充值成功"_s : u"已退款"_s;
        out.push_back(item.toJson());
    }
    return out;
}

// A page of orders for the member the query names (memberInfo or
// memberKeyword), or the store's when it names none.
fixture::FixtureReply orderPage(const fixture::RecordedRequest& r, const Json::Array& rows, bool stored) {
    QString who = r.queryValue(stored ? u"memberKeyword" : u"memberInfo").value_or(QString()).trimmed();
    if (who == u"null") who.clear();
    Json::Array mine;
    for (const Json& row : rows) {
        const Json& member = stored ? row[u"memberInfo"][u"mobile"] : row[u"memberMobile"];
        if (who.isEmpty() || (member.isString() && member.toString() == who)) mine.push_back(row);
    }
    const qint64 pageNo = std::max<qint64>(1, r.queryValue(u"page").value_or(u"1"_s).toLongLong());
    const qint64 size = std::max<qint64>(1, r.queryValue(u"pageSize").value_or(u"20"_s).toLongLong());
    Json::Array list;
    for (qint64 i = (pageNo - 1) * size; i < qint64(mine.size()) && i < pageNo * size; ++i) list.push_back(mine[i]);
    Json data = Json::object({{u"count"_s, qint64(mine.size())}, {u"list"_s, Json(std::move(list))}});
    if (stored) data.set(u"customPaymentList"_s, Json::array());
    return DemoStore::ok(std::move(data));
}

template <typename Order>
std::optional<Order> orderById(const Order* begin, const Order* end, qint64 id) {
    for (const Order* o = begin; o != end; ++o)
        if (o->id == id) return *o;
    return std::nullopt;
}

fixture::FixtureReply giftDetail(DemoStore& store, qint64 id) {
    const auto o = orderById(std::begin(kGiftOrders), std::end(kGiftOrders), id);
    if (!o) return DemoStore::refuse(100404, u"订单不存在"_s);
    const qint64 state = giftStateOf(store, *o);
    GiftCardOrderDetailModel d;
    d.canRefund = state == 10 ? 1 : 0;
    d.cardNo = u"GC"_s + QString::number(o->id * 7919);
    d.giftCardName = QString::fromUtf8(o->title);
    d.giftTypeText = QString::fromUtf8(o->giftTypeText);
    d.memberMobile = QString::fromUtf8(o->mobile);
    d.orderChannelText = QString::fromUtf8(o->channelText);
    d.payTypeText = QString::fromUtf8(o->payType);
    d.payTime = hoursBefore(store, o->hoursAgo);
    d.storeName = u"演示门店"_s;
    if (o->channel == 3) d.userName = u"演示收银员"_s;
    // The coffee card has a picture, the others their colour.
    d.styleType = o->id == 9401 ? 1 : 0;
    d.giftCardImage = o->id == 9401 ? kCardFacePrefix + u"month.png"_s : o->id == 9402 ? u"#E34D59"_s : u"#00A870"_s;
    if (o->giftType == 2) d.giftContent.cashAmount = o->price;
    if (o->giftType == 1) d.giftContent.couponNum = 5;
    if (o->giftType == 4) {
        d.giftContent.couponNum = 3;
        d.giftContent.memberCardName = u"月享卡"_s;
    }
    if (state == -10) {
        d.refundTime = hoursBefore(store, giftRefunded(store, o->id) ? 0 : o->hoursAgo - 2);
        d.refundStoreName = u"演示门店"_s;
        d.refundUserName = u"演示收银员"_s;
    }
    Json out = d.toJson();
    out.set(u"id"_s, o->id);
    out.set(u"orderNo"_s, orderNoOf(store, *o));
    out.set(u"payPrice"_s, o->price);
    out.set(u"state"_s, state);
    // The keys the back-end sends that the app checks but keeps no field for.
    for (const char* key : {"giftCardId", "giftContentType", "refundChannel", "refundStoreId", "refundUid", "uid"})
        out.set(QString::fromLatin1(key), qint64(0));
    out.set(u"giftType"_s, o->giftType);
    out.set(u"orderChannel"_s, o->channel);
    return DemoStore::ok(std::move(out));
}

fixture::FixtureReply cardDetail(DemoStore& store, qint64 id) {
    const auto o = orderById(std::begin(kCardOrders), std::end(kCardOrders), id);
    if (!o) return DemoStore::refuse(100404, u"订单不存在"_s);
    const qint64 state = cardStateOf(store, *o);
    MemberCardOrderDetailModel d;
    d.canRefund = state == 1 && o->getType <= 5;
    d.memberCardNo = u"MC"_s + QString::number(o->id * 7919);
    d.memberCardTitle = QString::fromUtf8(o->title);
    d.memberMobile = QString::fromUtf8(o->mobile);
    d.getType = o->getType;
    d.getTypeText = QString::fromUtf8(o->getTypeText);
    d.orderChannelText = QString::fromUtf8(o->channelText);
    d.payTypeText = QString::fromUtf8(o->payType);
    d.payTime = hoursBefore(store, o->hoursAgo);
    d.storeName = u"演示门店"_s;
    if (o->channel == 3 || o->channel == 6) {
        d.createUserName = u"演示收银员"_s;
        d.createUserMobile = u"13700000000"_s;
    }
    d.stateText = state == 1 ? u"已完成"_s : u"退款成功"_s;
    for (const DemoCardFace& f : kCardFaces) {
        if (f.orderId != o->id) continue;
        d.memberCardThumbType = f.thumbType;
        d.memberCardThumb = f.thumbType == 1 ? kCardFacePrefix + QString::fromLatin1(f.thumb) : QString();
        d.memberCardThumbDefault = QString::fromLatin1(f.colour);
        d.memberCardFontColor = QString::fromLatin1(f.fontColor);
    }
    if (o->getType == 2) {
        d.effectiveType = 1;
        d.effectiveDate = store.now().addDays(365).toString(u"yyyy-MM-dd"_s);
    } else {
        d.effectiveType = 0;
        d.effectiveDays = o->id == 9502 ? 90 : 30;
    }
    d.rewardList = {RewardList{.name = u"满20减3元"_s, .num = 2, .rewardType = 1, .rewardTypeText = u"优惠券"_s, .unit = u"张"_s},
                    RewardList{.name = u"开卡积分"_s, .num = 100, .rewardType = 3, .rewardTypeText = u"积分"_s, .unit = QString()}};
    if (state == 2) {
        const std::optional<double> refunded = cardRefundOf(store, o->id);
        d.refundPrice = refunded.value_or(o->price);
        d.refundTime = hoursBefore(store, refunded ? 0 : o->hoursAgo - 2);
        d.refundStoreName = u"演示门店"_s;
        d.refundUserName = u"演示收银员"_s;
        d.refundChannelText = u"收银台"_s;
    }
    Json out = d.toJson();
    out.set(u"id"_s, o->id);
    out.set(u"orderNo"_s, orderNoOf(store, *o));
    out.set(u"payPrice"_s, o->price);
    out.set(u"state"_s, state);
    for (const char* key : {"createUserId", "memberCardId", "refundChannel", "refundStoreId", "refundUserId"})
        out.set(QString::fromLatin1(key), qint64(0));
    out.set(u"orderChannel"_s, o->channel);
    out.set(u"storeCode"_s, u"2001"_s);
    return DemoStore::ok(std::move(out));
}

// A refund from the store's member-card page: purchases and renewals by any
// amount from 0.01 to the paid one, the others whole; lucky draws and
// upgrades are not refunded.
fixture::FixtureReply cardRefund(DemoStore& store, const fixture::RecordedRequest& r) {
    const auto body = r.bodyJson();
    const qint64 id = body ? (*body)[u"orderId"].toInt() : 0;
    const auto o = orderById(std::begin(kCardOrders), std::end(kCardOrders), id);
    if (!o) return DemoStore::refuse(100404, u"订单不存在"_s);
    if (cardStateOf(store, *o) != 1) return DemoStore::refuse(100400, u"订单已退款"_s);
    if (o->getType > 5) return DemoStore::refuse(100400, u"该订单不可退款"_s);
    const double price = body && (*body)[u"refundPrice"].isNumber() ? (*body)[u"refundPrice"].toReal() : -1;
    const qint64 cents = qRound64(price * 100);
    const bool partial = o->getType == 0 || o->getType == 1;
    if (partial ? (cents < 1 || cents > qRound64(o->price * 100)) : cents != qRound64(o->price * 100))
        return DemoStore::refuse(100400, u"退款金额有误"_s);
    Json& area = store.area(kOrdersArea);
    if (!area.find(kCardRefunds)) area.set(kCardRefunds.toString(), Json::object());
    area.find(kCardRefunds)->set(QString::number(id), price);
    store.changed();
    return DemoStore::ok();
}

// A gift card is refunded whole.
fixture::FixtureReply giftRefund(DemoStore& store, const fixture::RecordedRequest& r) {
    const auto body = r.bodyJson();
    const qint64 id = body ? (*body)[u"orderId"].toInt() : 0;
    const auto o = orderById(std::begin(kGiftOrders), std::end(kGiftOrders), id);
    if (!o) return DemoStore::refuse(100404, u"订单不存在"_s);
    if (giftStateOf(store, *o) != 10) return DemoStore::refuse(100400, u"订单已退款"_s);
    const double price = body && (*body)[u"refundPrice"].isNumber() ? (*body)[u"refundPrice"].toReal() : -1;
    if (qRound64(price * 100) != qRound64(o->price * 100)) return DemoStore::refuse(100400, u"退款金额有误"_s);
    Json& area = store.area(kOrdersArea);
    if (!area.find(kGiftRefunded)) area.set(kGiftRefunded.toString(), Json::array());
    area.find(kGiftRefunded)->toArray().push_back(Json(id));
    store.changed();
    return DemoStore::ok();
}

fixture::FixtureReply storedDetail(DemoStore& store, qint64 id) {
    const auto o = orderById(std::begin(kStoredOrders), std::end(kStoredOrders), id);
    if (!o) return DemoStore::refuse(100404, u"订单不存在"_s);
    BalanceOrderDetailResp d;
    d.state = storedStateOf(store, *o);
    d.stateText = d.state == 1 ? u"充值成功"_s : u"已退款"_s;
    d.canRefund = d.state == 1;
    d.id = o->id;
    d.orderNo = orderNoOf(store, *o);
    d.channel = 3;
    d.channelText = u"收银POS"_s;
    d.ruleName = QString::fromUtf8(o->title);
    d.payPrice = o->price;
    d.payTypeText = QString::fromUtf8(o->payType);
    d.payTime = hoursBefore(store, o->hoursAgo);
    d.memberInfo.mobile = kRecordsMobile;
    d.storeData.name = u"演示门店"_s;
    d.userName = u"演示收银员"_s;
    // The rule "充100送10": ten of bonus balance, two coupons and 100 points.
    if (o->id == 9601) {
        d.reward.balanceReward = {.join = true, .value = 10};
        d.reward.couponReward = {.join = true, .value = {CouponRewardItem{.id = 601, .num = 2, .name = u"满30减5元"_s},
                                                           CouponRewardItem{.id = 602, .num = 1, .name = u"全场9折"_s}}};
        d.reward.creditReward = {.join = true, .value = 100};
    }
    if (d.state == -2) {
        d.refundTime = hoursBefore(store, o->hoursAgo > 100 ? o->hoursAgo - 2 : 0);
        d.refundChannel = 3;
        d.refundChannelText = u"收银台"_s;
        d.refundStoreData.name = u"演示门店"_s;
        d.refundUserName = u"演示收银员"_s;
    }
    return DemoStore::ok(d.toJson());
}

}  // namespace

bool demoStoredOrderKnown(qint64 id) {
    return orderById(std::begin(kStoredOrders), std::end(kStoredOrders), id).has_value();
}

qint64 demoStoredOrderSeededState(qint64 id) {
    const auto o = orderById(std::begin(kStoredOrders), std::end(kStoredOrders), id);
    return o ? o->state : 0;
}

namespace {

qint64 queryId(const fixture::RecordedRequest& r) { return r.queryValue(u"id").value_or(QString()).toLongLong(); }

}  // namespace

void installMemberRecordRules(DemoStore& store) {
    DemoStore* s = &store;
    store.on("GET", u"api/member/v1/balance/log"_s, [s](const auto& r) { return page(r, balanceLogs(*s)); });
    store.on("GET", u"api/member/v1/credit/log"_s, [s](const auto& r) { return page(r, creditLogs(*s)); });
    store.on("GET", u"api/member/v1/member/coupon-log"_s, [s](const auto& r) { return page(r, couponLogs(*s)); });
    store.on("GET", u"api/application/v1/giftCard/orderList"_s, [s](const auto& r) { return orderPage(r, giftOrders(*s), false); });
    store.on("GET", u"api/application/v1/memberCard/orderList"_s, [s](const auto& r) { return orderPage(r, cardOrders(*s), false); });
    store.on("GET", u"api/member/v1/balance/order"_s, [s](const auto& r) { return orderPage(r, storedOrders(*s), true); });
    store.on("GET", u"api/application/v1/giftCard/orderDetail"_s, [s](const auto& r) { return giftDetail(*s, queryId(r)); });
    store.on("GET", u"api/application/v1/memberCard/orderDetail"_s, [s](const auto& r) { return cardDetail(*s, queryId(r)); });
    store.on("GET", u"api/member/v1/balance/order-detail"_s, [s](const auto& r) { return storedDetail(*s, queryId(r)); });
    store.on("POST", u"api/application/v1/memberCard/memberCardRefund"_s, [s](const auto& r) { return cardRefund(*s, r); });
    store.on("POST", u"api/application/v1/giftCard/refund"_s, [s](const auto& r) { return giftRefund(*s, r); });
    store.on("GET", kCardFacePrefix + u"month.png"_s, [](const auto&) { return fixture::FixtureReply{.rawBody = cardFacePicture()}; });
}

}  // namespace kelo::demo
