/*
 * Checks the print records and the code tables from the outside: JSON text is read into a record,
 * its fields are compared, and the record is written again and compared as text, which also fixes
 * the order of the keys. Further tests send codes through the lookups and back, and read display
 * texts in two languages. The language is a setting shared by the whole process, so the fixture
 * puts it back after each test.
 */
#include "services/printer/model/kelo_printer_model.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "utils/json/json.h"

#include <gtest/gtest.h>

using namespace kelo;
using namespace Qt::StringLiterals;

namespace {

// A text that fails to parse is reported here, and the caller receives a default Json instead of
// an invalid result.
Json parsed(const char* text) {
    auto j = Json::parse(QByteArray(text));
    EXPECT_TRUE(j.ok()) << text;
    return j ? *j : Json();
}

class PrinterModelTest : public ::testing::Test {
protected:
    // Runs also after a failed ASSERT, so a test that stops while English is set does not pass
    // that language on to the next one.
    void TearDown() override { LocaleSettings::instance().setLocale(AppLocale::zh); }
};

TEST_F(PrinterModelTest, a_pushed_job_reads_defaults_and_writes_every_key_in_order) {
    // `num` is 2.9 on purpose: an integer field takes any number and cuts it, which gives 2 here
    // and in the text written below.
    auto job = PrintInfoFromMqtt::fromJson(parsed(
        R"({"type":0,"body":"[]","num":2.9,"clientId":"","ip":"10.0.0.5","paperType":1,"direction":0,"printId":7})"));
    ASSERT_TRUE(job.ok());
    EXPECT_EQ(job->num, 2);
    EXPECT_EQ(job->printType, -1);
    EXPECT_EQ(job->deviceLocation, -1);
    EXPECT_FALSE(job->taskId.has_value());
    EXPECT_EQ(job->printId, 7);
    // The absent keys appear in the output: plain members with their defaults, the optional
    // `taskId` as null.
    EXPECT_EQ(Json::write(job->toJson()),
              R"({"type":0,"body":"[]","num":2,"clientId":"","ip":"10.0.0.5","paperType":1,"direction":0,)"
              R"("printType":-1,"deviceLocation":-1,"orderNo":"","orderChannel":"","taskId":null,)"
              R"("orderDisplayNo":"","printId":7})");
}

TEST_F(PrinterModelTest, a_job_without_a_required_key_or_with_a_wrong_type_is_refused) {
    // Four ways to fail: `type` is missing, `num` is a text, `body` is null, and the document is a
    // list instead of an object. The other keys are valid in the first three, so nothing else can
    // cause the refusal.
    for (const char* text : {R"({"body":"[]","num":1,"clientId":"","ip":"","paperType":0,"direction":0})",
                             R"({"type":0,"body":"[]","num":"1","clientId":"","ip":"","paperType":0,"direction":0})",
                             R"({"type":0,"body":null,"num":1,"clientId":"","ip":"","paperType":0,"direction":0})",
                             R"([1,2])"})
        EXPECT_FALSE(PrintInfoFromMqtt::fromJson(parsed(text)).ok()) << text;
}

TEST_F(PrinterModelTest, an_item_needs_only_open_and_writes_eighteen_keys) {
    // `w` is a real and accepts the integer 120, whereas `x` is an integer and cuts 3.7 to 3.
    auto item = PrintInfoItemFromMqtt::fromJson(parsed(R"({"open":true,"w":120,"x":3.7})"));
    ASSERT_TRUE(item.ok());
    EXPECT_EQ(item->value, u"");
    EXPECT_EQ(item->x, 3);
    EXPECT_EQ(item->w, 120.0);
    EXPECT_EQ(item->invertPrint, 0);
    // Unset optionals are counted as well, since they are written as null. The direct body reader
    // has a table of the same eighteen keys, so a new field changes both.
    EXPECT_EQ(item->toJson().size(), 18);
    EXPECT_FALSE(PrintInfoItemFromMqtt::fromJson(parsed(R"({"value":"x"})")).ok());
}

TEST_F(PrinterModelTest, print_results_and_found_printers_round_trip) {
    auto r = printResponseFromJson(parsed(R"({"code":"PRINT_SUCCESS","message":"打印成功","printId":12})"));
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r->printId, 12);
    EXPECT_EQ(Json::write(printResponseToJson(*r)), R"({"code":"PRINT_SUCCESS","message":"打印成功","printId":12})");
    // `printId` must be a JSON number; the text "1" is not converted.
    EXPECT_FALSE(printResponseFromJson(parsed(R"({"code":"x","message":"y","printId":"1"})")).ok());

    // The three keys without defaults are enough, and the writer adds the other three with their
    // initial values.
    auto p = KeloPrinterInstance::fromJson(parsed(R"({"printerType":2,"identifier":"id","printerName":"P"})"));
    ASSERT_TRUE(p.ok());
    EXPECT_EQ(Json::write(p->toJson()),
              R"({"printerType":2,"identifier":"id","printerName":"P","usbDevicePath":"","isConnected":false,"byDriver":false})");

    // The length is given explicitly, so the byte array takes exactly these two bytes. 0xFF tests
    // the unsigned conversion: it has to appear as 255. The empty `byDriver` at the end must come
    // out as null.
    PrintInfoForPrinter unit{QByteArray("\x1b\xff", 2), 2, u"usb1"_s, {}, u"esc"_s, -1, std::nullopt};
    EXPECT_EQ(Json::write(unit.toJson()),
              R"({"printData":[27,255],"printerConnType":2,"identifier":"usb1","deviceName":"","commandType":"esc","printId":-1,"byDriver":null})");
}

TEST_F(PrinterModelTest, codes_map_to_members_and_unknown_codes_to_unknown) {
    EXPECT_EQ(KeloPrinterLocType::getTypeFormValue(3), KeloPrinterDeviceLocation::bt);
    // -1 is what a job holds when it names no location, so it has to lead to `unknown`.
    EXPECT_EQ(KeloPrinterLocType::getTypeFormValue(-1), KeloPrinterDeviceLocation::unknown);
    EXPECT_EQ(KeloPrinterPaper::getTypeFormValue(11), KeloPrinterPaperType::s4060);
    // 5 lies in the gap between the paper codes 1 and 10. The same number is a valid template
    // code, as the next line shows.
    EXPECT_EQ(KeloPrinterPaper::getTypeFormValue(5), KeloPrinterPaperType::unknown);
    EXPECT_EQ(KeloPrintTemplate::getTypeFormValue(5), KeloPrintTplType::handover);
    EXPECT_EQ(KeloPrintTemplate::getTypeFormValue(9999), KeloPrintTplType::unknown);
    EXPECT_EQ(toString(KeloPrintTplType::saveLiquorLabel), u"KeloPrintTplType.saveLiquorLabel");
    EXPECT_EQ(toString(KeloPrinterDeviceLocation::net), u"KeloPrinterDeviceLocation.net");
    EXPECT_EQ(toString(KeloPrinterPaperType::s4030), u"KeloPrinterPaperType.s4030");
    // Every template has its own code and a display text.
    for (int i = 0; i < int(KeloPrintTplType::unknown); ++i) {
        const auto v = KeloPrintTplType(i);
        // The round trip also catches a code given to two templates: the lookup returns the first
        // row with it, so the second template would come back as the other. A template without a
        // row gets -1 and comes back as `unknown`.
        EXPECT_EQ(KeloPrintTemplate::getTypeFormValue(KeloPrintTemplate::code(v)), v) << i;
        EXPECT_FALSE(KeloPrintTemplate::localizedText(v).isEmpty()) << i;
    }
}

TEST_F(PrinterModelTest, display_texts_follow_the_language) {
    // One language and the texts expected in it. `paper5` is the text for a code that does not
    // exist, `paper11` that for a valid one.
    struct Case {
        AppLocale locale;
        QString location, paper5, paper11, tpl, raw, rawWithoutSuffix;
    };
    // The last two columns differ in English alone: the full back-end name is translated to
    // "Takeout", while the name without "小票" is not in the table and stays Chinese.
    const Case cases[] = {
        {AppLocale::zh, u"蓝牙"_s, u"未知"_s, u"40*60mm"_s, u"杯贴小票"_s, u"外卖订单"_s, u"外卖订单"_s},
        {AppLocale::en, u"Bluetooth"_s, u"Unknown"_s, u"40*60mm"_s, u"Cup Label"_s, u"Takeout"_s, u"外卖订单"_s},
    };
    for (const Case& c : cases) {
        // The texts are fetched anew by each call, so the change applies to the lines below
        // without anything being rebuilt.
        LocaleSettings::instance().setLocale(c.locale);
        EXPECT_EQ(KeloPrinterLocType::localizedText(KeloPrinterDeviceLocation::bt), c.location);
        EXPECT_EQ(KeloPrinterPaper::localizedText(KeloPrinterPaper::getTypeFormValue(5)), c.paper5);
        EXPECT_EQ(KeloPrinterPaper::localizedText(KeloPrinterPaper::getTypeFormValue(11)), c.paper11);
        EXPECT_EQ(KeloPrintTemplate::localizedText(KeloPrintTplType::cupStick), c.tpl);
        EXPECT_EQ(KeloPrintTemplate::localizedTemplateNameFromRaw(u"外卖订单小票"_s), c.raw);
        EXPECT_EQ(KeloPrintTemplate::localizedTemplateNameFromRaw(u"外卖订单"_s), c.rawWithoutSuffix);
    }
}

}  // namespace
