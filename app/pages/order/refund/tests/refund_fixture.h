/*
 * Plays the refund part of the back-end for one order. serveRefundOrder installs the rules and
 * gives each its own copy of the RefundOrder, so a test must finish setting the order up before
 * serving it. The submission, get-can-refund and detail-new rules share one RefundRecords: a
 * submission goes through bodyOf into RefundRecords::add, the next get-can-refund adds the
 * recorded units to each line's refundNum, and detail-new lists the record. The calc answer is
 * worked out from the order and the request body alone, so earlier submissions do not change its
 * figures.
 */
#pragma once
// A refundable order for the refund page tests and the back-end's answers
// about it: get-can-refund, and calc-refund-data computed from the request
// (each chosen unit refunds its unit price; cash up to what cash paid, or
// the cashier's cash when they set it, the rest to WeChat), so an answer
// can be told from another by its figures. A submission the fixture takes
// is a refund record of the order (detail-new), whose units get-can-refund
// then counts as refunded.
#include "fixture_backend/fixture_backend.h"
#include "pages/order/models/order_refund_record_models.h"
#include "utils/json/json.h"

#include <QHash>
#include <QString>

#include <memory>

namespace kelo::test {

// Filled by position in RefundOrder::lines, so the order of the fields matters. refundNum is what
// was refunded before the test began; units refunded during it are counted in
// RefundRecords::units.
struct RefundLine {
    qint64 id;
    const char* name;
    double unitPrice;
    qint64 total;
    qint64 refundNum = 0;
    // A value of 2 gives the line the weight unit "kg". weightValue is only passed on: a weighed
    // line still refunds unitPrice for each unit, whatever it weighs.
    qint64 goodsType = 1;
    double weightValue = 0;
};

struct RefundOrder {
    qint64 orderId = 7001;
    qint64 orderType = 2;
    // The fourth value is the units ordered and the fifth those already refunded: the burger
    // starts with 1 of 2 refunded, the fries with their single unit gone. The cherries are a
    // weighed line of 0.5. The units ordered add up to 7 and the goods to 36 + 40 + 30 + 9 = 115.
    QList<RefundLine> lines{{11, "茉莉奶绿", 12, 3}, {12, "鸡腿堡", 20, 2, 1}, {13, "称重车厘子", 30, 1, 0, 2, 0.5},
                            {14, "薯条", 9, 1, 1}};
    double deliveryPrice = 0;
    double servicePrice = 0;
    bool hasService = false;
    qint64 rule = 3;  // refundRuleGoodsRefund
    double cashPaid = 50;
    double wechatPaid = 100;
    double customPaid = 0;  // one custom tender of type 7 when above 0
    QStringList presets{QStringLiteral("菜品质量问题"), QStringLiteral("顾客取消")};
};

// A body that is missing or is not an object becomes an empty object, so the rules can look up
// keys without checking first.
inline Json bodyOf(const fixture::RecordedRequest& r) {
    auto b = r.bodyJson();
    return b && b->isObject() ? *b : Json::object();
}

// refundPrice follows refundNum and subtotal follows total: the burger, with 1 of 2 refunded at 20
// each, shows 20 and 40. The caller must already have added the recorded units to refundNum.
inline Json refundGoodsJson(const RefundLine& l) {
    return Json::object({{"attribute", Json::array({Json("少冰")})}, {"discountPrice", Json(0.0)},
                         {"goodsImage", Json(QString())}, {"goodsName", Json(QString::fromUtf8(l.name))},
                         {"goodsType", Json(l.goodsType)}, {"id", Json(l.id)}, {"ingredient", Json::array()},
                         {"onceRefundPrice", Json(l.unitPrice)}, {"optionName", Json(QString())},
                         {"packPrice", Json(0.0)}, {"refundNum", Json(l.refundNum)},
                         {"refundPrice", Json(l.unitPrice * double(l.refundNum))},
                         {"subtotal", Json(l.unitPrice * double(l.total))}, {"total", Json(l.total)},
                         {"unitPrice", Json(l.unitPrice)}, {"weightUnitText", Json(l.goodsType == 2 ? "kg" : "")},
                         {"weightValue", Json(l.weightValue)}});
}

// The order's refund records, as detail-new lists them.
struct RefundRecords {
    QList<BrandOrderRefundDetailsNewItem> records;
    // Summed over all records, so two refunds of one unit of a line count 2. A line never refunded
    // has no entry and reads as 0.
    QHash<qint64, qint64> units;  // line id → units the records refunded

    // An item refund of `body` (its refundData, type, reason and the tender
    // parts it sets), as the store records it.
    void add(const RefundOrder& o, const Json& body) {
        BrandOrderRefundDetailsNewItem r;
        // Numbered before the append below, so the first record is TK0001 and the second TK0002.
        r.refundNo = QStringLiteral("TK%1").arg(records.size() + 1, 4, 10, QChar(u'0'));
        r.refundChannel = body[u"refundChannel"].toInt();
        r.refundReason = body[u"refundReason"].toString();
        r.refundType = body[u"refundType"].toInt();
        r.status = 2;
        // The tender parts are copied as the request states them, not worked out. refundPayPrice
        // is instead summed from the goods below, so the two need not agree when a request leaves
        // a tender out.
        r.refundPrice.refundCashPrice = body[u"refundCashPrice"].toReal();
        r.refundPrice.refundCustomPrice = body[u"refundCustomPrice"].toReal();
        r.refundPrice.refundIccardPrice = body[u"refundIccardPrice"].toReal();
        r.refundPrice.refundOnAccountPrice = body[u"refundOnAccountPrice"].toReal();
        r.refundPrice.refundReserveDeskDepositDeductPrice = body[u"refundReserveDeskDepositDeductPrice"].toReal();
        for (const Json& e : body[u"refundData"].toArray()) {
            const qint64 n = e[u"refundTotal"].toInt();
            // Requests may list lines with zero units, as itemRefund does; these must not show up
            // as refunded goods.
            if (n <= 0) continue;
            for (const RefundLine& l : o.lines)
                if (l.id == e[u"orderGoodsId"].toInt()) {
                    // The attribute is the one refundGoodsJson gives each line, so a record's
                    // goods match the goods the page was shown. An id that is no line of the order
                    // adds nothing.
                    r.refundGoods.append({.attribute = {QStringLiteral("少冰")}, .goodsName = QString::fromUtf8(l.name),
                                          .refundPrice = l.unitPrice * double(n), .refundTotal = n});
                    r.refundPrice.refundPayPrice += l.unitPrice * double(n);
                    units[l.id] += n;
                }
        }
        records.append(r);
    }
    // The same refund of `units` units of line `id` with `reason`, as another terminal sends it.
    static Json itemRefund(const RefundOrder& o, qint64 id, qint64 units, const QString& reason = {}) {
        // Each line of the order is listed, with zero units except for the one asked for. No
        // tender parts are sent, and `units` is not checked against what is left of the line.
        Json lines = Json::array();
        for (const RefundLine& l : o.lines)
            lines.append(Json::object({{"orderGoodsId", Json(l.id)}, {"refundTotal", Json(l.id == id ? units : 0)},
                                       {"weightValue", Json(0)}}));
        return Json::object({{"orderId", Json(o.orderId)}, {"refundData", lines}, {"refundType", 1},
                             {"refundReason", Json(reason)}, {"refundChannel", 5}});
    }
    Json answer(qint64 orderId) const {
        // Built through the app's own model, so the answer has the fields that model writes.
        // Before the first refund the list is empty and the code is still 0.
        OrderRefundInfoModel m;
        m.id = orderId;
        m.refundDetail = records;
        return Json::object({{"code", 0}, {"msg", "ok"}, {"data", m.toJson()}});
    }
};

// A submission's answer lost on its way, and the records read after it
// meeting a broken gateway once: what a rule answers for it.
inline fixture::FixtureReply answerAndNextRecordsReadLost(fixture::FixtureBackend& backend) {
    // Call this while answering the submission: the rule is added at that moment, so a records
    // read made earlier does not use up its single 502.
    backend.addRule({.method = "GET", .path = QStringLiteral("api/order/v1/refund/detail-new"), .status = 502,
                     .rawBody = QByteArray("<html><body>502 Bad Gateway</body></html>"), .times = 1});
    // Nothing is recorded here. If the lost submission is meant to have reached the store, the
    // caller has to add its record to RefundRecords as well.
    return fixture::FixtureReply{.action = fixture::FixtureAction::Drop};
}

// Counts nothing itself: it shows the order as given, so serveRefundOrder passes a copy whose
// refundNum already includes the records.
inline Json canRefundAnswer(const RefundOrder& o) {
    Json goods = Json::array();
    for (const RefundLine& l : o.lines) goods.append(refundGoodsJson(l));
    Json presets = Json::array();
    for (const QString& p : o.presets) presets.append(Json(p));
    return Json::object(
        {{"code", 0},
         {"msg", "ok"},
         {"data", Json::object({{"deliveryPrice", Json(o.deliveryPrice)}, {"id", Json(o.orderId)},
                                {"orderNo", Json(QStringLiteral("D2026121800%1").arg(o.orderId))},
                                {"orderType", Json(o.orderType)},
                                {"refundDeliveryInfo", Json::object({{"deliveryTypeText", Json(QString())},
                                                                     {"discountPrice", Json(0.0)},
                                                                     {"price", Json(o.deliveryPrice)},
                                                                     {"refundPrice", Json(0.0)},
                                                                     {"subPrice", Json(o.deliveryPrice)}})},
                                {"refundGoods", goods}, {"refundRemark", presets},
                                {"refundRemarkDefault", Json(QStringLiteral("请填写退款原因"))},
                                {"refundServiceFee", Json::array()}, {"servicePrice", Json(o.servicePrice)}})}});
}

// The calc answer for a request body.
inline Json calcAnswer(const RefundOrder& o, const Json& body) {
    double price = 0;
    Json lines = Json::array();
    int chosen = 0, ordered = 0;
    // Counts all units ordered, including those already refunded: 3 + 2 + 1 + 1 = 7 for the
    // default lines.
    for (const RefundLine& l : o.lines) ordered += int(l.total);
    for (const Json& e : body[u"refundData"].toArray()) {
        const qint64 id = e[u"orderGoodsId"].toInt();
        const qint64 n = e[u"refundTotal"].toInt();
        chosen += int(n);
        for (const RefundLine& l : o.lines)
            if (l.id == id) {
                const double p = l.unitPrice * double(n);
                price += p;
                // A line sent with zero units still gets an entry, priced 0.
                lines.append(Json::object({{"orderGoodsId", Json(id)}, {"refundPrice", Json(p)}}));
            }
    }
    // The delivery and service fees come back only when the request names as many units as were
    // ordered. With the default lines that takes 7 units; 6 leave both fees out.
    if (chosen == ordered) price += o.deliveryPrice + o.servicePrice;
    const double asked = body[u"refundCashPrice"].toReal();
    // An asked cash amount of 0 counts as not set, and so does any amount sent with a
    // refundDiyType other than 0.
    const bool cashierCash = body[u"refundDiyType"].toInt() == 0 && asked > 0;
    // Cash never exceeds the price or what cash paid. For a price of 44 it is 44 when nothing is
    // asked and 10 when the cashier asks for 10; for the full 115 it is 50.
    double cash = std::min({price, o.cashPaid, cashierCash ? asked : o.cashPaid});
    // The custom tender comes before WeChat. With a price of 44, cash of 10 and customPaid of 12,
    // custom takes 12 and WeChat the remaining 22.
    double custom = o.customPaid > 0 ? std::min(price - cash, o.customPaid) : 0;
    // Whatever is left, so the three parts add up to the price.
    const double wechat = price - cash - custom;
    Json customCan = Json::array();
    Json customRefund = Json::array();
    // Without a custom tender both lists stay empty; with one, the same type 7 in both ties what
    // can be refunded to what is.
    if (o.customPaid > 0) {
        customCan.append(Json::object({{"customPayType", 7}, {"payTypeText", "团购券"}, {"payPrice", Json(o.customPaid)},
                                       {"canRefundPrice", Json(o.customPaid)}, {"refundCustomPayPrice", Json(0.0)}}));
        customRefund.append(Json::object({{"customPayType", 7}, {"customPayPrice", Json(custom)}}));
    }
    // What the tenders paid, not the sum of the goods: 50 + 100 = 150 by default, against goods of
    // 115.
    const double total = o.cashPaid + o.wechatPaid + o.customPaid;
    return Json::object(
        {{"code", 0},
         {"msg", "ok"},
         {"data",
          Json::object({{"canRefundReserveDeskDepositDeductPrice", Json(0.0)}, {"refundReserveDeskDepositDeduct", Json(0.0)},
                        {"canRefundAlipayPrice", Json(0.0)}, {"canRefundBalancePrice", Json(0.0)},
                        {"canRefundCashPrice", Json(o.cashPaid)}, {"canRefundOnAccountPrice", Json(0.0)},
                        {"canRefundCustomPayPrice", Json(o.customPaid)}, {"canRefundDouyinPrice", Json(0.0)},
                        {"canRefundIccardPrice", Json(0.0)}, {"canRefundWechatPrice", Json(o.wechatPaid)},
                        {"channelText", "收银台"}, {"customPayName", ""}, {"canRefundCustomPayData", customCan},
                        {"deliveryPrice", Json(o.deliveryPrice)},
                        {"orderNo", Json(QStringLiteral("D2026121800%1").arg(o.orderId))}, {"orderTypeText", "堂食"},
                        {"payPrice", Json(total)}, {"refundablePrice", Json(total)}, {"refundAlipay", Json(0.0)},
                        {"refundBalance", Json(0.0)}, {"refundCash", Json(cash)}, {"refundCredit", 0},
                        {"refundCreditPrice", Json(0.0)}, {"refundCustom", Json(custom)},
                        {"refundCustomPayData", customRefund}, {"refundDouyin", Json(0.0)},
                        {"refundOnAccount", Json(0.0)},
                        {"refundDetails", Json::array({Json::object({{"payPrice", Json(o.cashPaid)}, {"payTypeText", "现金"},
                                                                     {"refundedPrice", Json(0.0)}}),
                                                       Json::object({{"payPrice", Json(o.wechatPaid)}, {"payTypeText", "微信"},
                                                                     {"refundedPrice", Json(0.0)}})})},
                        {"refundedPrice", Json(0.0)}, {"refundGoodsData", lines}, {"refundIccard", Json(0.0)},
                        {"refundPrice", Json(price)}, {"refundRuleGoodsRefund", Json(o.rule)}, {"refundWechat", Json(wechat)},
                        {"servicePrice", Json(o.servicePrice)}, {"hasService", Json(o.hasService)}})}});
}

inline const QString kCanRefundPath = QStringLiteral("api/order/v1/refund/get-can-refund");
inline const QString kCalcPath = QStringLiteral("api/order/v1/refund/calc-refund-data");
inline const QString kSubmitPath = QStringLiteral("api/order/v1/refund/submit-refund-data");
inline const QString kShopSubmitPath = QStringLiteral("api/application/v1/shop/submit-refund-data");
// answerAndNextRecordsReadLost spells this path out itself, since it stands above this constant;
// change both together.
inline const QString kRecordsPath = QStringLiteral("api/order/v1/refund/detail-new");

// The order's get-can-refund, calc, refund records and submission rules;
// `calcDelay` holds every calc answer back. A submission is taken: it adds
// its record to the records returned.
inline std::shared_ptr<RefundRecords> serveRefundOrder(fixture::FixtureBackend& backend, const RefundOrder& o,
                                                       std::chrono::milliseconds calcDelay = std::chrono::milliseconds(0)) {
    // Held by the rules as well as by the caller, so it lives as long as either needs it. A test
    // can add another terminal's refund through the returned pointer, and the next read shows it.
    auto records = std::make_shared<RefundRecords>();
    backend.addRule({.method = "GET", .path = kCanRefundPath, .respond = [o, records](const fixture::RecordedRequest&) {
                         // Starts from the untouched order on each request, so the recorded units
                         // are added once and do not pile up over repeated reads. The burger, with
                         // 1 refunded at the start and 1 recorded, reads 2.
                         RefundOrder now = o;
                         for (RefundLine& l : now.lines) l.refundNum += records->units.value(l.id);
                         return fixture::FixtureReply{.body = canRefundAnswer(now)};
                     }});
    backend.addRule({.method = "POST", .path = kCalcPath, .delay = calcDelay, .respond = [o](const fixture::RecordedRequest& r) {
                         return fixture::FixtureReply{.body = calcAnswer(o, bodyOf(r))};
                     }});
    backend.addRule({.method = "GET", .path = kRecordsPath, .respond = [o, records](const fixture::RecordedRequest&) {
                         return fixture::FixtureReply{.body = records->answer(o.orderId)};
                     }});
    // Both submission paths feed the same records, so a test can check either page's refund in the
    // same way.
    for (const QString& path : {kSubmitPath, kShopSubmitPath})
        backend.addRule({.method = "POST", .path = path, .respond = [o, records](const fixture::RecordedRequest& r) {
                             // Nothing is refused or merged: the same body sent twice makes two
                             // records and counts its units twice, which lets a test notice a
                             // repeated submission.
                             records->add(o, bodyOf(r));
                             return fixture::FixtureReply{.body = Json::object({{"code", 0}, {"msg", "ok"}})};
                         }});
    return records;
}

}  // namespace kelo::test
