// The stored cash settings and pay switches: the reading rules of each key
// (absent, null, truncated numbers, the keys whose reader fallback differs
// from a new record), the writer's 52 keys in order, the round trip, and a
// damaged key that falls back alone instead of costing the whole record.
#include "pages/settings/models/cash_settings.h"

#include "utils/json/json.h"

#include <gtest/gtest.h>

using namespace kelo;
using namespace Qt::StringLiterals;

namespace {

// A complete record with one key changed (or removed, with a null Json that
// means "remove").
QString storedWith(const QString& key, const std::optional<Json>& value) {
    Json j = CashSettings{}.toJson();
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
    s.cateLine = -1;
    s.quickBuyTypeList = {5, 0, 3};
    s.scanPayCodeType = 1;
    s.payOKAutoBack = false;
    s.takeOutBookTimeSpan = 45;
    const Json j = s.toJson();
    QStringList keys;
    for (const auto& [k, v] : j.toObject()) keys.append(k);
    EXPECT_EQ(keys, order);
    EXPECT_EQ(j[u"quickBuyTypeList"], Json::array({5, 0, 3}));
    const StoredRead<CashSettings> back = CashSettings::readStored(QString::fromUtf8(Json::write(j)));
    EXPECT_TRUE(back.faults.isEmpty());
    EXPECT_EQ(back.record, s);
}

TEST(CashSettingsTest, a_new_record_has_the_initial_values) {
    const CashSettings s;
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
        bool faulty;
    };
    const Case cases[] = {
        {"absent scanPayCodeType gives 1", storedWith(u"scanPayCodeType"_s, std::nullopt),
         [](const CashSettings& s) { return s.scanPayCodeType == 1; }, false},
        {"null scanPayCodeType gives 1", storedWith(u"scanPayCodeType"_s, Json()),
         [](const CashSettings& s) { return s.scanPayCodeType == 1; }, false},
        {"absent payOKAutoBack gives false", storedWith(u"payOKAutoBack"_s, std::nullopt),
         [](const CashSettings& s) { return !s.payOKAutoBack; }, false},
        {"absent list gives [0, 4]", storedWith(u"quickBuyTypeList"_s, std::nullopt),
         [](const CashSettings& s) { return s.quickBuyTypeList == QList<qint64>{0, 4}; }, false},
        {"an empty list stays empty", storedWith(u"quickBuyTypeList"_s, Json::array({})),
         [](const CashSettings& s) { return s.quickBuyTypeList.isEmpty(); }, false},
        {"list elements truncate", storedWith(u"quickBuyTypeList"_s, Json::array({0, 4.7})),
         [](const CashSettings& s) { return s.quickBuyTypeList == QList<qint64>{0, 4}; }, false},
        {"2.5 rows truncate to 2", storedWith(u"cateLine"_s, Json(2.5)),
         [](const CashSettings& s) { return s.cateLine == 2; }, false},
        {"-2.9 truncates toward zero", storedWith(u"defaultOrderType"_s, Json(-2.9)),
         [](const CashSettings& s) { return s.defaultOrderType == -2; }, false},
        {"absent popCodePlate gives false", storedWith(u"popCodePlate"_s, std::nullopt),
         [](const CashSettings& s) { return !s.popCodePlate; }, false},
        {"absent eatInOrderVoiceTips gives true", storedWith(u"eatInOrderVoiceTips"_s, std::nullopt),
         [](const CashSettings& s) { return s.eatInOrderVoiceTips; }, false},
        {"absent required orderStashAutoNo falls back to its start value",
         storedWith(u"orderStashAutoNo"_s, std::nullopt), [](const CashSettings& s) { return s.orderStashAutoNo; },
         true},
        {"a text where a boolean belongs falls back alone", storedWith(u"offlineVoiceTips"_s, Json(u"yes"_s)),
         [](const CashSettings& s) { return s.offlineVoiceTips; }, true},
        {"a text where a number belongs falls back to the reader's 1",
         storedWith(u"scanPayCodeType"_s, Json(u"0"_s)), [](const CashSettings& s) { return s.scanPayCodeType == 1; },
         true},
        {"a mistyped list element falls back to [0, 4]", storedWith(u"quickBuyTypeList"_s, Json::array({0, "x"})),
         [](const CashSettings& s) { return s.quickBuyTypeList == QList<qint64>{0, 4}; }, true},
    };
    for (const Case& c : cases) {
        const StoredRead<CashSettings> r = CashSettings::readStored(c.text);
        EXPECT_TRUE(c.holds(r.record)) << c.name;
        EXPECT_EQ(r.faults.size(), c.faulty ? 1 : 0) << c.name << " " << r.faults.join(u',').toStdString();
    }
}

TEST(CashSettingsTest, a_damaged_key_keeps_every_other_stored_value) {
    Json j = CashSettings{}.toJson();
    j.set(u"cateLine"_s, Json(3));
    j.set(u"takeOutBookTimeSpan"_s, Json(60));
    j.set(u"receiptVoiceTips"_s, Json(u"on"_s));
    j.set(u"selfFetchVoiceType"_s, Json());  // required and null
    j.set(u"unknownKey"_s, Json(1));
    const StoredRead<CashSettings> r = CashSettings::readStored(QString::fromUtf8(Json::write(j)));
    EXPECT_EQ(r.faults, (QStringList{u"receiptVoiceTips"_s, u"selfFetchVoiceType"_s}));
    EXPECT_EQ(r.record.cateLine, 3);
    EXPECT_EQ(r.record.takeOutBookTimeSpan, 60);
    EXPECT_TRUE(r.record.receiptVoiceTips);
    EXPECT_EQ(r.record.selfFetchVoiceType, 0);
}

TEST(CashSettingsTest, text_that_is_no_json_object_gives_the_start_record) {
    for (const QString& text : {u"not json"_s, u"[1,2]"_s, u"42"_s}) {
        const StoredRead<CashSettings> r = CashSettings::readStored(text);
        EXPECT_EQ(r.faults, QStringList{u"<text>"_s}) << text.toStdString();
        EXPECT_EQ(r.record, CashSettings{});
    }
}

TEST(PaySettingsTest, absent_or_null_switches_are_on_and_a_mistyped_one_falls_back_alone) {
    EXPECT_EQ(PaySettings::readStored(u"{}"_s).record, PaySettings{});
    const StoredRead<PaySettings> r =
        PaySettings::readStored(uR"({"isPaymentCodeEnabled":null,"isScanPayEnabled":false,"isOnAccountEnabled":1})"_s);
    EXPECT_TRUE(r.record.isPaymentCodeEnabled);
    EXPECT_FALSE(r.record.isScanPayEnabled);
    EXPECT_TRUE(r.record.isOnAccountEnabled);
    EXPECT_EQ(r.faults, QStringList{u"isOnAccountEnabled"_s});
    PaySettings p;
    p.isScanPayEnabled = false;
    EXPECT_EQ(QString::fromUtf8(Json::write(p.toJson())),
              uR"({"isPaymentCodeEnabled":true,"isScanPayEnabled":false,"isOnAccountEnabled":true})"_s);
}
