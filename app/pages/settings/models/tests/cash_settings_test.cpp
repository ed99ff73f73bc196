// The stored cash settings and pay switches: the reading rules of each key
// (absent, null, truncated numbers, the keys whose reader fallback differs
// from a new record), the writer's 52 keys in order, the round trip, and a
// stored text that does not read as a whole: a missing required key, a
// wrongly typed value or text that is no JSON object.
#include "pages/settings/models/cash_settings.h"

#include "utils/json/json.h"

#include <gtest/gtest.h>

using namespace kelo;
using namespace Qt::StringLiterals;

namespace {

// A complete record with one key changed (or removed, with a null Json that
// means "remove").
QString storedWith(const QString& key, const std::optional<Json>& value) {
    // Starts from a record that reads well, so each text differs from a good one in the named key
    // alone and a result can be put down to that key.
    Json j = CashSettings{}.toJson();
    // std::nullopt takes the key out, while an optional holding Json() stores null under it. The
    // cases below use both forms, since the reader must treat them alike.
    if (value)
        j.set(key, *value);
    else
        j.remove(key);
    return QString::fromUtf8(Json::write(j));
}

}  // namespace

TEST(CashSettingsTest, the_writer_emits_all_52_keys_in_table_order_and_reads_back_equal) {
    const QStringList order{
        u"cateLine"_s, u"goodsCardType"_s, u"popularGoodsCate"_s, u"allGoodsCate"_s, u"quickBuyType"_s,
        u"quickBuyTypeList"_s, u"openCashDiscount"_s, u"scanPayCodeType"_s, u"thirdPartyCouponVerifyScene"_s,
        u"orderStashAutoNo"_s, u"thirdCouponVerify"_s, u"payOKAutoBack"_s, u"orderTypeSwitcher"_s,
        u"defaultOrderType"_s, u"selfFetchOrderAutoFinish"_s, u"eatInOrderAutoFinish"_s, u"scanBarCodeAddGoods"_s,
        u"printFailedNotice"_s, u"offlineVoiceTips"_s, u"receiptVoiceTips"_s, u"selfFetchOrderVoiceTips"_s,
        u"selfFetchOrderFinishVoiceTips"_s, u"selfFetchFinishVoiceType"_s, u"selfFetchFinishVoiceTextType"_s,
        u"selfFetchBookTimeSpan"_s, u"selfFetchVoiceType"_s, u"takeOutOrderVoiceTips"_s, u"takeOutBookTimeSpan"_s,
        u"takeOutVoiceType"_s, u"eatInOrderVoiceTips"_s, u"eatInVoiceType"_s, u"paycodeOrderVoiceTips"_s,
        u"paycodeVoiceType"_s, u"selfFetchOrderCodeType"_s, u"eatInOrderCodeType"_s, u"orderCallingVoiceTips"_s,
        u"orderCallingCount"_s, u"isMultipleScreen"_s, u"secondaryScreenSwitcher"_s, u"ridersFetchOrderVoiceTips"_s,
        u"deliveryErrorOrderVoiceTips"_s, u"thirdPartyTakeOutOrderVoiceTips"_s, u"thirdPartyTakeOutBookTimeSpan"_s,
        u"thirdPartyTakeOutVoiceType"_s, u"thirdPartyRidersFetchOrderVoiceTips"_s,
        u"thirdPartyDeliveryErrorOrderVoiceTips"_s, u"autoPriceSmall"_s, u"deskOrderSuccessVoiceTips"_s,
        u"deskOrderCancelVoiceTips"_s, u"deskOrderAutoFinish"_s, u"continuousWeighing"_s, u"popCodePlate"_s};
    CashSettings s;
    // Each of the five values differs from a new record's, so the round trip cannot pass by
    // handing back plain defaults. cateLine -1 and the list {5, 0, 3} also differ from what the
    // reader puts in for a missing key.
    s.cateLine = -1;
    s.quickBuyTypeList = {5, 0, 3};
    s.scanPayCodeType = 1;
    s.payOKAutoBack = false;
    s.takeOutBookTimeSpan = 45;
    const Json j = s.toJson();
    QStringList keys;
    // The table order is not alphabetical, so this comparison also shows that Json keeps its keys
    // as they were written instead of sorting them.
    for (const auto& [k, v] : j.toObject()) keys.append(k);
    EXPECT_EQ(keys, order);
    // The list must keep the order of its codes as well: 5, 0, 3 comes out neither sorted nor
    // merged with the default 0, 4.
    EXPECT_EQ(j[u"quickBuyTypeList"], Json::array({5, 0, 3}));
    const Result<CashSettings> back = json::readModel<CashSettings>(Json::write(j));
    // A failed read has no value to compare, so the test ends here with the reader's message
    // before *back is used.
    ASSERT_TRUE(back) << back.error().message.toStdString();
    EXPECT_EQ(*back, s);
}

TEST(CashSettingsTest, a_new_record_has_the_initial_values) {
    const CashSettings s;
    // This and the next value are the ones a stored text without the key does not give: there the
    // reader yields 1 and false. Making both sides agree would change either new terminals or old
    // texts.
    EXPECT_EQ(s.scanPayCodeType, 0);
    EXPECT_TRUE(s.payOKAutoBack);
    EXPECT_TRUE(s.eatInOrderVoiceTips);
    EXPECT_EQ(s.quickBuyTypeList, (QList<qint64>{0, 4}));
    EXPECT_EQ(s.selfFetchBookTimeSpan, 5);
    EXPECT_EQ(s.thirdPartyTakeOutBookTimeSpan, 30);
}

TEST(CashSettingsTest, each_key_reads_by_its_missing_rule) {
    struct Case {
        const char* name;
        QString text;
        std::function<bool(const CashSettings&)> holds;
    };
    // Numbers lose their fraction toward zero: 4.7 becomes 4 and -2.9 becomes -2, where rounding
    // would give 5 and -3. An empty list is a value of its own and stays empty; the fallback [0,
    // 4] is for an absent one. The unknown key is checked against a whole new record, which shows
    // that it disturbs no other member.
    const Case cases[] = {
        {"absent scanPayCodeType gives 1", storedWith(u"scanPayCodeType"_s, std::nullopt),
         [](const CashSettings& s) { return s.scanPayCodeType == 1; }},
        {"null scanPayCodeType gives 1", storedWith(u"scanPayCodeType"_s, Json()),
         [](const CashSettings& s) { return s.scanPayCodeType == 1; }},
        {"absent payOKAutoBack gives false", storedWith(u"payOKAutoBack"_s, std::nullopt),
         [](const CashSettings& s) { return !s.payOKAutoBack; }},
        {"absent list gives [0, 4]", storedWith(u"quickBuyTypeList"_s, std::nullopt),
         [](const CashSettings& s) { return s.quickBuyTypeList == QList<qint64>{0, 4}; }},
        {"an empty list stays empty", storedWith(u"quickBuyTypeList"_s, Json::array({})),
         [](const CashSettings& s) { return s.quickBuyTypeList.isEmpty(); }},
        {"list elements truncate", storedWith(u"quickBuyTypeList"_s, Json::array({0, 4.7})),
         [](const CashSettings& s) { return s.quickBuyTypeList == QList<qint64>{0, 4}; }},
        {"2.5 rows truncate to 2", storedWith(u"cateLine"_s, Json(2.5)),
         [](const CashSettings& s) { return s.cateLine == 2; }},
        {"-2.9 truncates toward zero", storedWith(u"defaultOrderType"_s, Json(-2.9)),
         [](const CashSettings& s) { return s.defaultOrderType == -2; }},
        {"absent popCodePlate gives false", storedWith(u"popCodePlate"_s, std::nullopt),
         [](const CashSettings& s) { return !s.popCodePlate; }},
        {"absent eatInOrderVoiceTips gives true", storedWith(u"eatInOrderVoiceTips"_s, std::nullopt),
         [](const CashSettings& s) { return s.eatInOrderVoiceTips; }},
        {"an unknown key is ignored", storedWith(u"unknownKey"_s, Json(1)),
         [](const CashSettings& s) { return s == CashSettings{}; }},
    };
    for (const Case& c : cases) {
        const Result<CashSettings> r = json::readModel<CashSettings>(c.text.toUtf8());
        // ASSERT because holds needs a record to look at. The first text that fails to read
        // therefore ends the loop, and the case name in the message tells which one it was.
        ASSERT_TRUE(r) << c.name << ": " << r.error().message.toStdString();
        EXPECT_TRUE(c.holds(*r)) << c.name;
    }
}

TEST(CashSettingsTest, a_stored_text_with_one_fault_does_not_read_at_all) {
    // A wrong type is not treated as a missing key: scanPayCodeType "0" is neither converted to 0
    // nor replaced by the fallback 1, and one bad list element spoils the whole record. "[1,2]"
    // and "42" are valid JSON and fail because they are no objects. chopped(5) takes away the
    // closing brace and the end of the last value, so that object never ends.
    const struct {
        const char* name;
        QString text;
    } cases[] = {
        {"absent required orderStashAutoNo", storedWith(u"orderStashAutoNo"_s, std::nullopt)},
        {"null required selfFetchVoiceType", storedWith(u"selfFetchVoiceType"_s, Json())},
        {"absent required takeOutBookTimeSpan", storedWith(u"takeOutBookTimeSpan"_s, std::nullopt)},
        {"a text where a boolean belongs", storedWith(u"offlineVoiceTips"_s, Json(u"yes"_s))},
        {"a text where a number belongs", storedWith(u"scanPayCodeType"_s, Json(u"0"_s))},
        {"a mistyped list element", storedWith(u"quickBuyTypeList"_s, Json::array({0, "x"}))},
        {"a number where the list belongs", storedWith(u"quickBuyTypeList"_s, Json(4))},
        {"not json", u"not json"_s},
        {"a list", u"[1,2]"_s},
        {"a number", u"42"_s},
        {"cut short", storedWith(u"cateLine"_s, Json(3)).chopped(5)},
    };
    for (const auto& c : cases) {
        const Result<CashSettings> r = json::readModel<CashSettings>(c.text.toUtf8());
        // EXPECT is enough here, as no value is taken from the result, and the remaining cases
        // still run after one has failed.
        EXPECT_FALSE(r) << c.name;
    }
}

TEST(PaySettingsTest, absent_or_null_switches_are_on_and_a_mistyped_one_fails_the_read) {
    const Result<PaySettings> empty = json::readModel<PaySettings>("{}");
    ASSERT_TRUE(empty);
    // With every key absent the result equals a new record, so unlike the cash settings this one
    // has no key whose reader fallback differs.
    EXPECT_EQ(*empty, PaySettings{});
    const Result<PaySettings> r =
        json::readModel<PaySettings>(R"({"isPaymentCodeEnabled":null,"isScanPayEnabled":false})");
    ASSERT_TRUE(r);
    // null gives the initialiser, while the explicit false beside it is kept; the absent third
    // switch comes out on as well.
    EXPECT_TRUE(r->isPaymentCodeEnabled);
    EXPECT_FALSE(r->isScanPayEnabled);
    EXPECT_TRUE(r->isOnAccountEnabled);
    // The first text has a good false next to a 1 where a boolean belongs: 1 is not taken for
    // true, and the good value is not returned by itself, since the read gives a whole record or
    // none.
    for (const char* text : {R"({"isScanPayEnabled":false,"isOnAccountEnabled":1})", R"({"isScanPayEnabled":"no"})",
                             "not json", "[true]"})
        EXPECT_FALSE(json::readModel<PaySettings>(text)) << text;
    PaySettings p;
    p.isScanPayEnabled = false;
    // Switches still at their defaults are written too, so the stored text names all three and
    // does not lean on the fallbacks when it is read again.
    EXPECT_EQ(QString::fromUtf8(Json::write(p.toJson())),
              uR"({"isPaymentCodeEnabled":true,"isScanPayEnabled":false,"isOnAccountEnabled":true})"_s);
}
