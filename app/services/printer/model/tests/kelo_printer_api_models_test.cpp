// The back-end printer records: defaults of absent keys, required keys that
// refuse a record, and the writers' keys and order.
#include "services/printer/model/kelo_printer_api_models.h"

#include "utils/json/json.h"

#include <gtest/gtest.h>

using namespace kelo;
using namespace Qt::StringLiterals;

namespace {

// Parses a literal of the test. A text that does not parse is reported with EXPECT, since ASSERT
// cannot be used in a function that returns a value; the test then goes on with a default Json.
Json apiJson(const char* text) {
    auto j = Json::parse(QByteArray(text));
    EXPECT_TRUE(j.ok()) << text;
    return j ? *j : Json();
}

// A row with the required keys present. It leaves out `printerBrand`, `printTypeLs`, `isConnect`
// and `waitPrintNum` so that the test below can see how their absence is read.
constexpr const char* kListRow =
    R"({"createTime":"2026-01-02 03:04:05","deviceLocation":1,"id":5,"ipAddress":"10.0.0.9","name":"Bar",)"
    R"("paperType":1,"printerBrandString":"","printerType":["a"],"status":1,"type":0,"typeString":"x"})";

TEST(PrinterApiModels, a_list_row_defaults_its_brand_and_templates_and_keeps_its_connection_state_absent) {
    auto row = BrandPrinterList::fromJson(apiJson(kListRow));
    ASSERT_TRUE(row.ok()) << row.error().message.toStdString();
    // The brand number falls back to -1 although `printerBrandString` is in the row: the two are
    // separate keys.
    EXPECT_EQ(row->printerBrand, -1);
    EXPECT_TRUE(row->printTypeLs.isEmpty());
    // Absence stays visible as an empty optional, so a connection state that was not sent is not
    // taken for "not connected".
    EXPECT_FALSE(row->isConnect.has_value());
    EXPECT_FALSE(row->waitPrintNum.has_value());
    EXPECT_EQ(row->id, 5);

    // Starts from the same row and adds the optional keys, to show that sent values win over the
    // defaults.
    Json withTemplates = apiJson(kListRow);
    withTemplates.set(u"printTypeLs"_s, apiJson(R"([{"name":"kitchen","printNum":2.7}])"));
    withTemplates.set(u"printerBrand"_s, Json(3));
    auto full = BrandPrinterList::fromJson(withTemplates);
    ASSERT_TRUE(full.ok());
    ASSERT_EQ(full->printTypeLs.size(), 1);
    // The number 2.7 is cut toward zero to 2, not rounded to 3.
    EXPECT_EQ(full->printTypeLs[0].printNum, 2);
    EXPECT_EQ(full->printerBrand, 3);

    // Each round takes a new copy of the row and removes one key, so a refusal can be put down to
    // that key alone.
    for (const char* key : {"createTime", "id", "ipAddress", "printerType", "typeString"}) {
        Json broken = apiJson(kListRow);
        broken.remove(QString::fromLatin1(key));
        EXPECT_FALSE(BrandPrinterList::fromJson(broken).ok()) << key;
    }
}

// Follows one record through the writer and back. Few members are set, which leaves many optional
// ones to show how an absent value is written.
TEST(PrinterApiModels, a_printer_record_writes_all_its_keys_in_wire_order_absent_ones_as_null) {
    BrandPrinter printer;
    printer.name = u"Front"_s;
    printer.storeId = 12;
    printer.status = 1;
    printer.printerData = {.key = u""_s, .sn = u""_s};
    printer.kitchenPrint = 1;
    const Json written = printer.toJson();
    const Json::Object& keys = written.toObject();
    // ASSERT and not EXPECT, because the fixed positions read below would lie outside a shorter
    // list.
    ASSERT_EQ(keys.size(), 78u);
    EXPECT_EQ(keys.front().first, u"addOrderGoodsAllNum"_s);
    // Positions are checked at a few places along the list: a key inserted, dropped or moved
    // before one of them shifts its index and fails here. A new field of the record means updating
    // the count and the positions after it.
    EXPECT_EQ(keys[14].first, u"deviceLocation"_s);
    EXPECT_EQ(keys[22].first, u"equipmentNo"_s);
    EXPECT_EQ(keys[35].first, u"name"_s);
    EXPECT_EQ(keys[39].first, u"printerData"_s);
    EXPECT_EQ(keys.back().first, u"type"_s);
    // The key has to be there with a null value. The result of `find` is used directly, so leaving
    // the key out would not satisfy this line.
    EXPECT_TRUE(written.find(u"id")->isNull());
    EXPECT_TRUE(written.find(u"ipAddress")->isNull());
    EXPECT_EQ(written.find(u"kitchenPrint")->toInt(), 1);
    EXPECT_EQ(Json::write(*written.find(u"printerData")), R"({"key":"","sn":""})");

    auto back = BrandPrinter::fromJson(written);
    ASSERT_TRUE(back.ok()) << back.error().message.toStdString();
    EXPECT_EQ(back->kitchenPrint, 1);
    // The null written for an unset member reads back as an empty optional, so writing and reading
    // do not turn absence into zero.
    EXPECT_FALSE(back->kitchenNum.has_value());
    Json noData = written;
    // Unlike the optional members, `printerData` is required: the same record that was just read
    // is refused once the key is gone.
    noData.remove(u"printerData");
    EXPECT_FALSE(BrandPrinter::fromJson(noData).ok());
    // The detail answer nests the printer one level down.
    auto info = BrandPrinterInfoResp::fromJson(Json::object({{u"data"_s, written}}));
    ASSERT_TRUE(info.ok());
    EXPECT_EQ(info->data.name, u"Front"_s);
}

TEST(PrinterApiModels, routing_reads_its_defaults_and_is_saved_with_the_printer_and_store_last) {
    // Holds the required routing keys and leaves out the cashier, channel, desk and area ones,
    // whose defaults are checked next.
    auto config = BrandPrinterConfig::fromJson(apiJson(
        R"({"goodsCateIds":[1],"goodsIds":[],"printerGoodsType":1,"splitMethod":2,"packageSplitMethod":0,"printTextType":0})"));
    ASSERT_TRUE(config.ok()) << config.error().message.toStdString();
    EXPECT_EQ(config->cashierEquipment, 0);
    EXPECT_TRUE(config->cashierEquipmentIds.isEmpty());
    EXPECT_TRUE(config->orderChannel.isEmpty());
    EXPECT_FALSE(config->areaCodeType.has_value());
    EXPECT_FALSE(config->deskValue.has_value());
    // The same text without `goodsIds`. An empty list was accepted above, but a missing one is
    // not.
    EXPECT_FALSE(BrandPrinterConfig::fromJson(apiJson(
                     R"({"goodsCateIds":[1],"printerGoodsType":1,"splitMethod":2,"packageSplitMethod":0,"printTextType":0})"))
                     .ok());

    // `of` joins the routing with printer 8 and store 12, and the two ids are written after the
    // routing's own keys. The defaults go out as real values (0 and empty lists), the unset
    // optionals as null.
    EXPECT_EQ(Json::write(BrandPrinterConfigSet::of(*config, 8, 12).toJson()),
              R"({"cashierEquipment":0,"cashierEquipmentIds":[],"orderChannel":[],"deskType":null,"deskValue":null,)"
              R"("areaCodeType":null,"areaCodeData":null,"goodsCateIds":[1],"goodsIds":[],"printerGoodsType":1,)"
              R"("splitMethod":2,"packageSplitMethod":0,"printTextType":0,"printerId":8,"storeId":12})");
}

TEST(PrinterApiModels, task_lists_fill_in_their_count_and_list_and_tasks_their_texts) {
    // One answer and what it should give. For a refused answer `count` and `size` are not looked
    // at, so their zeros there mean nothing.
    struct Case {
        const char* answer;
        bool ok;
        qint64 count;
        qsizetype size;
    } cases[] = {
        {R"({})", true, 0, 0},
        {R"({"list":null,"count":null})", true, 0, 0},
        {R"({"list":[{"taskId":4,"printerId":1,"status":2},{"taskId":5,"printerId":1,"status":0}]})", true, 2, 2},
        {R"({"count":9,"list":[{"taskId":4,"printerId":1,"status":2}]})", true, 9, 1},
        // A task's dropped keys are still checked.
        {R"({"list":[{"taskId":4,"status":2}]})", false, 0, 0},
        {R"({"list":[{"taskId":4,"printerId":1,"status":2,"orderChannel":"wx"}]})", false, 0, 0},
        {R"({"list":[{"taskId":4,"printerId":1,"status":2,"scheduledPrintTime":7}]})", false, 0, 0},
        {R"({"list":"none"})", false, 0, 0},
    };
    for (const Case& c : cases) {
        // `fromAnswer` is the lenient reader. Without a count it takes the length of the list, so
        // two tasks give 2; a count that was sent is kept even when it differs, as 9 with one task
        // on the page.
        auto r = BrandPrinterTaskListResp::fromAnswer(apiJson(c.answer));
        ASSERT_EQ(r.ok(), c.ok) << c.answer;
        // A refused answer has no value to look into, and its refusal was already checked by the
        // line before.
        if (!r) continue;
        EXPECT_EQ(r->count, c.count) << c.answer;
        EXPECT_EQ(r->list.size(), c.size) << c.answer;
    }
    // A task with its three required keys and nothing else. The absent print type becomes -1,
    // while the absent device location stays empty instead of taking a number.
    auto bare = BrandPrinterTask::fromJson(apiJson(R"({"taskId":4,"printerId":1,"status":2})"));
    ASSERT_TRUE(bare.ok());
    EXPECT_EQ(bare->printType, -1);
    EXPECT_EQ(bare->orderDisplayNo, u""_s);
    EXPECT_EQ(bare->remark, u""_s);
    EXPECT_FALSE(bare->deviceLocation.has_value());
    // Strictly, an answer's page still needs both keys.
    EXPECT_FALSE(BrandPrinterTaskListResp::fromJson(apiJson(R"({"list":[]})")).ok());
}

TEST(PrinterApiModels, request_records_write_their_keys_in_order) {
    // The fields not set here show the defaults of the request: any location as -1, the first
    // page, and 100 rows to a page.
    EXPECT_EQ(Json::write(PrinterListReq{.equipmentNo = u"EQ"_s, .storeId = 12}.toJson()),
              R"({"deviceLocation":-1,"equipmentNo":"EQ","page":1,"pageSize":100,"storeId":12})");
    // The order is that of the record and not alphabetical: `deviceLocation` comes last here, but
    // first in the list request above.
    EXPECT_EQ(Json::write(BrandPrinterPrintTest{.equipmentNo = u"EQ"_s, .ipAddress = u"10.0.0.9"_s, .paperType = 1,
                                                .storeId = 12, .type = 0, .deviceLocation = 1}
                              .toJson()),
              R"({"equipmentNo":"EQ","ipAddress":"10.0.0.9","paperType":1,"storeId":12,"type":0,"deviceLocation":1})");
    // The query is wrapped in a Json only to compare it as text. With no order number set, its key
    // is left out altogether instead of being written as null.
    EXPECT_EQ(Json::write(Json(PrinterTaskListReq{.page = 2}.toQuery())),
              R"({"page":2,"pageSize":20,"printerId":0,"printType":-1,"status":-1})");
    // Once set, the order number is added after the fixed keys, whose defaults remain as they
    // were.
    EXPECT_EQ(Json::write(Json(PrinterTaskListReq{.orderNo = u"N1"_s}.toQuery())),
              R"({"page":1,"pageSize":20,"printerId":0,"printType":-1,"status":-1,"orderNo":"N1"})");
}

}  // namespace
