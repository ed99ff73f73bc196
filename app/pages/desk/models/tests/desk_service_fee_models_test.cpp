// The service-fee records: strict readers, writers in the back-end's order,
// the save request's six keys and the charging rule's conversion.
#include "pages/desk/models/desk_service_fee_models.h"
#include "pages/settlement/apis/service_fee_models.h"

#include <gtest/gtest.h>

#include <functional>

using namespace kelo;
using namespace Qt::StringLiterals;

namespace {

// A text that does not parse is reported by a non-fatal check, since gtest's ASSERT macros cannot
// be used in a function that returns a value. The caller then goes on with an empty Json.
Json feeJson(const char* text) {
    Result<Json> j = Json::parse(QByteArray(text));
    EXPECT_TRUE(j) << text;
    return j ? *j : Json();
}

// Written exactly as the writer prints it: no spaces, keys in field order, doubles with a fraction
// (0.0) and integers without (0). The tests compare whole texts, so any other spelling fails them.
const char* kChargingRule =
    R"({"chargingRule":1,"endTime":"23","exceedPrice":5.5,"exceedRule":1,"exceedTime":30,"fixedPrice":0.0,)"
    R"("ladderRule":[{"unitPrice":10.0,"unitTime":60},{"unitPrice":8.0,"unitTime":30}],"startTime":"9",)"
    R"("unitPrice":0.0,"unitTime":0})";

// One fee of each type, with an empty and a filled goodsIds and with `invalid` both null and
// false. An optional without a value is written as null, so those keys must stay in the text.
// Tests that need a variant change a parsed copy of this set.
QByteArray allFive() {
    return QByteArray() + R"({"serviceType0":{"autoAddOrder":0,"basePrice":5.0,"cashierDiscount":1,"creditDiscount":0,"id":1,"join":true,"name":"Order","serviceDiscount":0,"invalid":null},)"
           + R"("serviceType1":{"autoAddOrder":0,"basePrice":2.35,"cashierDiscount":0,"creditDiscount":0,"id":2,"join":false,"name":"Guest","serviceDiscount":0,"invalid":false},)"
           + R"("serviceType2":{"autoAddOrder":1,"baseRate":10,"cashierDiscount":0,"creditDiscount":1,"goodsIds":[3,4],"goodsType":1,"id":3,"join":true,"name":"Rate","serviceDiscount":0,"serviceLimit":20.0,"serviceLimitHas":1,"invalid":null},)"
           + R"("serviceType3":{"autoAddOrder":0,"basePrice":100.0,"cashierDiscount":0,"creditDiscount":0,"goodsIds":[],"goodsType":0,"id":4,"join":true,"name":"Min","serviceDiscount":0,"invalid":null},)"
           + R"("serviceType4":{"autoAddOrder":0,"cashierDiscount":0,"chargingRule":[)" + kChargingRule
           + R"(],"chargingState":1,"chargingTime":95,"creditDiscount":0,"id":5,"join":true,"name":"Time","serviceDiscount":0,"serviceLimit":0.0,"serviceLimitHas":0,"timeEndCharging":5,"timeRule":2,"timeRuleOpenAfter":0,"timeStartCharging":10,"invalid":null,"price":12.5}})";
}

}  // namespace

// Compares texts rather than members, so a key that is lost, added or moved in any of the five
// types shows up as a difference.
TEST(DeskServiceFeeModels, a_full_fee_set_round_trips_in_the_writer_order) {
    auto fees = DeskServiceFeeResp::fromJson(feeJson(allFive().constData()));
    ASSERT_TRUE(fees) << fees.error().message.toStdString();
    EXPECT_EQ(json::toText(*fees).toStdString(), allFive().toStdString());
    // The copy is a result that can fail, so it is checked before it is read.
    auto copy = json::copy(*fees);
    ASSERT_TRUE(copy);
    EXPECT_EQ(json::toText(*copy), json::toText(*fees));
    EXPECT_TRUE(fees->hasAny());
}

// Each case makes one change to the full set, so the outcome can only come from that change.
// Numbers convert between 12.0 and 12 or 5 and 5.0, but a number is not taken for a bool or a
// text, nor a text for a number.
TEST(DeskServiceFeeModels, readers_follow_the_key_rules) {
    struct Case {
        const char* what;
        const char* type;   // serviceTypeN
        const char* key;
        // Removing a key and setting it to "null" are separate cases: the first takes the key out,
        // the second keeps it with a null value. Both give an empty goodsIds.
        const char* value;  // nullptr: the key removed
        bool reads;
        std::function<void(const DeskServiceFeeResp&)> check;
    };
    const Case cases[] = {
        {"goodsIds absent reads as []", "serviceType2", "goodsIds", nullptr, true,
         [](auto& f) { EXPECT_TRUE(f.serviceType2->goodsIds.isEmpty()); }},
        {"goodsIds null reads as []", "serviceType3", "goodsIds", "null", true,
         [](auto& f) { EXPECT_TRUE(f.serviceType3->goodsIds.isEmpty()); }},
        {"baseRate 12.0 reads as 12", "serviceType2", "baseRate", "12.0", true,
         [](auto& f) { EXPECT_EQ(f.serviceType2->baseRate, 12); }},
        {"basePrice 5 reads as 5.0", "serviceType0", "basePrice", "5", true,
         [](auto& f) { EXPECT_EQ(f.serviceType0->basePrice, 5.0); }},
        {"timed fee without price", "serviceType4", "price", nullptr, true,
         [](auto& f) { EXPECT_FALSE(f.serviceType4->price.has_value()); }},
        {"timed fee without rules", "serviceType4", "chargingRule", nullptr, true,
         [](auto& f) { EXPECT_TRUE(f.serviceType4->chargingRule.isEmpty()); }},
        {"invalid absent", "serviceType1", "invalid", nullptr, true,
         [](auto& f) { EXPECT_FALSE(f.serviceType1->invalid.has_value()); }},
        {"a type set to null", "serviceType0", nullptr, "null", true, [](auto& f) { EXPECT_FALSE(f.serviceType0); }},
        {"join missing", "serviceType1", "join", nullptr, false, {}},
        {"join as a number", "serviceType0", "join", "1", false, {}},
        {"name as a number", "serviceType3", "name", "3", false, {}},
        {"serviceLimitHas missing", "serviceType2", "serviceLimitHas", nullptr, false, {}},
        {"chargingState as text", "serviceType4", "chargingState", "\"1\"", false, {}},
        {"goodsIds as an object", "serviceType2", "goodsIds", "{}", false, {}},
    };
    // The set is parsed afresh for each case, so one case's change never reaches the next.
    for (const Case& c : cases) {
        Json j = feeJson(allFive().constData());
        const QString type = QString::fromLatin1(c.type);
        // Without a key the value replaces the whole fee, which is how a type set to null is
        // tested.
        if (!c.key) {
            j.set(type, feeJson(c.value));
        } else {
            Json fee = j[type];
            if (c.value) fee.set(QString::fromLatin1(c.key), feeJson(c.value));
            else fee.remove(QString::fromLatin1(c.key));
            // The changed fee is put back under its type, so the reader is given the change.
            j.set(type, fee);
        }
        auto f = DeskServiceFeeResp::fromJson(j);
        // Stops the test at the first case that goes the wrong way, naming it and adding the
        // reader's message if there is one. The cases expected to fail carry no check.
        ASSERT_EQ(bool(f), c.reads) << c.what << (f ? "" : f.error().message.toStdString());
        if (f && c.check) c.check(*f);
    }
}

// Absent types are no error: the read succeeds and their optionals stay empty.
TEST(DeskServiceFeeModels, a_set_with_only_the_minimum_charge_leaves_the_others_null) {
    Json j = feeJson(allFive().constData());
    Json only = Json::object({{u"serviceType3"_s, j[u"serviceType3"]}});
    auto f = DeskServiceFeeResp::fromJson(only);
    ASSERT_TRUE(f);
    EXPECT_FALSE(f->serviceType0 || f->serviceType1 || f->serviceType2 || f->serviceType4);
    EXPECT_TRUE(f->serviceType3);
    // Sets the two starting values apart: a default-made response holds no type at all, while
    // initial() holds all five, with the timed fee's price still empty.
    EXPECT_FALSE(DeskServiceFeeResp{}.hasAny());
    const DeskServiceFeeResp init = DeskServiceFeeResp::initial();
    EXPECT_TRUE(init.serviceType0 && init.serviceType1 && init.serviceType2 && init.serviceType3 && init.serviceType4);
    EXPECT_FALSE(init.serviceType4->price.has_value());
    EXPECT_FALSE(init.serviceType2->join);
}

// The ladder must be present but may be empty: without the key the read fails with a message that
// names it, and with [] it succeeds. This is stricter than a fee's chargingRule list, which may be
// left out.
TEST(DeskServiceFeeModels, a_charging_rule_needs_its_ladder) {
    EXPECT_TRUE(AssistantDeskServiceChargingRule::fromJson(feeJson(kChargingRule)));
    Json j = feeJson(kChargingRule);
    j.remove(u"ladderRule");
    auto r = AssistantDeskServiceChargingRule::fromJson(j);
    ASSERT_FALSE(r);
    EXPECT_TRUE(r.error().message.contains(u"ladderRule"_s));
    j.set(u"ladderRule"_s, Json::array());
    EXPECT_TRUE(AssistantDeskServiceChargingRule::fromJson(j));
}

// Converts to the checkout's rule and back. Equal texts show that both records use the same keys,
// and the final comparison shows that the way back loses nothing.
TEST(DeskServiceFeeModels, the_charging_rule_converts_for_the_checkout_one_to_one) {
    auto rule = AssistantDeskServiceChargingRule::fromJson(feeJson(kChargingRule));
    ASSERT_TRUE(rule);
    const AppConfirmOrderServiceChargingRule app = rule->toAppConfirmOrderServiceChargingRule();
    // Both write the same ten keys in the same order.
    EXPECT_EQ(json::toText(app), json::toText(*rule));
    EXPECT_EQ(app.ladderRule.size(), 2);
    EXPECT_EQ(app.toAssistantDeskServiceChargingRule(), *rule);
}

// Unlike the timed fee in the desk's fee set, where price is optional, the timer info must carry a
// price.
TEST(DeskServiceFeeModels, the_timer_info_reads_strictly_and_defaults_its_lists) {
    const char* text =
        R"({"autoAddOrder":0,"cashierDiscount":1,"chargingEndTime":"0000-00-00 00:00:00","chargingStartTime":"2026-12-17 11:00:00",)"
        R"("chargingRule":[],"chargingState":1,"chargingTime":61,"creditDiscount":0,"id":5,"name":"Time","openTime":"2026-12-17 10:58:00",)"
        R"("price":12.5,"priceDetail":["First hour||10","2.5"],"serviceDiscount":0,"serviceLimit":0.0,"serviceLimitHas":0,)"
        R"("timeEndCharging":5,"timeRule":2,"timeRuleOpenAfter":0,"timeStartCharging":10})";
    auto info = DeskServiceFeeTimerInfo::fromJson(feeJson(text));
    ASSERT_TRUE(info) << info.error().message.toStdString();
    // The priceDetail entries come back as the same strings; the model does not split "First
    // hour||10".
    EXPECT_EQ(json::toText(*info).toStdString(), text);
    Json j = feeJson(text);
    j.remove(u"priceDetail");
    j.remove(u"chargingRule");
    auto lean = DeskServiceFeeTimerInfo::fromJson(j);
    ASSERT_TRUE(lean);
    EXPECT_TRUE(lean->priceDetail.isEmpty());
    // Both lists are already gone from `j` and the read above accepted that, so this failure is
    // due to the price alone.
    j.remove(u"price");
    EXPECT_FALSE(DeskServiceFeeTimerInfo::fromJson(j));
    // 62 characters reach just into the fourth key, enough to show that a string never set is
    // written as "" and not as null.
    EXPECT_EQ(json::toText(DeskServiceFeeTimerInfo{}).left(62).toStdString(),
              R"({"autoAddOrder":0,"cashierDiscount":0,"chargingEndTime":"","ch)");
}

// The request states the whole selection, not a change to it: with only type 1 joined, the other
// four are still written with join false.
TEST(DeskServiceFeeModels, the_save_request_always_writes_six_keys) {
    DeskServiceFeeSaveReq req;
    req.deskId = 9;
    ASSERT_NE(req.entry(1), nullptr);
    req.entry(1)->join = true;
    // 5 and -1 are the values just outside the range 0 to 4.
    EXPECT_EQ(req.entry(5), nullptr);
    EXPECT_EQ(req.entry(-1), nullptr);
    EXPECT_EQ(json::toText(req).toStdString(),
              R"({"deskId":9,"serviceType0":{"join":false},"serviceType1":{"join":true},"serviceType2":{"join":false},)"
              R"("serviceType3":{"join":false},"serviceType4":{"join":false}})");
}
