/*
 * Pins down how the shared answer models read JSON: the bare envelope, the envelope with a typed
 * payload, the counted list and the posted id. A small two-field model serves as payload, so that
 * errors from inside a payload can be told from those of the envelope. Literal texts are parsed
 * and handed to the readers, and failures are compared by their exact message, which makes the
 * wording and the reading order part of the contract.
 */
#include "request/models/base_api_model.h"

#include "utils/json/model_def.h"

#include <gtest/gtest.h>

using namespace kelo;

namespace base_api_model_test {

// Both fields are required, so leaving one out gives a payload that fails by itself.
struct Item {
    qint64 id = 0;
    QString name;
    KELO_JSON_MODEL(Item)
};
KELO_JSON_FIELDS(Item, id, name)

}  // namespace base_api_model_test

using base_api_model_test::Item;

namespace {

// Uses EXPECT because gtest's ASSERT macros need a function returning void; a bad text is recorded
// as a failure and the test goes on with a null value.
Json parse(const char* text) {
    auto r = Json::parse(QByteArrayView(text));
    EXPECT_TRUE(r) << text;
    return r ? *r : Json();
}

}  // namespace

TEST(BaseApiModelEx, reads_envelopes_with_and_without_payload) {
    // An absent payload and a null one must be indistinguishable to the caller: both leave data
    // empty and the read succeeds.
    for (const char* text : {R"({"code": 0, "msg": "ok"})", R"({"code": 0, "msg": "ok", "data": null})"}) {
        auto r = BaseApiModelEx<Item>::fromJson(parse(text));
        ASSERT_TRUE(r) << text;
        EXPECT_EQ(r->code, 0);
        EXPECT_EQ(r->msg, u"ok");
        EXPECT_FALSE(r->data) << text;
    }
    // The fractional id 3.9 is cut to 3, not rounded to 4, and an empty "msg" still counts as
    // present.
    auto withData = BaseApiModelEx<Item>::fromJson(parse(R"({"data": {"id": 3.9, "name": "茶"}, "code": 0, "msg": ""})"));
    ASSERT_TRUE(withData);
    ASSERT_TRUE(withData->data);
    EXPECT_EQ(withData->data->id, 3);
    EXPECT_EQ(withData->data->name, u"茶");

    // The HTTP client's local failures carry a null payload.
    auto local = BaseApiModelEx<Item>::fromJson(parse(R"({"code": -1, "msg": "网络异常", "data": null})"));
    ASSERT_TRUE(local);
    EXPECT_EQ(local->code, -1);
}

TEST(BaseApiModelEx, fails_on_bad_envelopes_reading_data_first) {
    struct Case {
        const char* json;
        const char* message;
    };
    // Messages name the model and key, then the expected and found kinds; when the value itself is
    // of the wrong kind there is no key, as in "Item: expected Map". One case has two faults, a
    // missing "msg" and a missing "name", to prove which is met first.
    const Case cases[] = {
        {R"({"code": 0})", "BaseApiModelEx.msg: missing"},
        {R"({"msg": "ok"})", "BaseApiModelEx.code: missing"},
        {R"({"code": "0", "msg": "ok"})", "BaseApiModelEx.code: expected int, found String"},
        {R"({"code": null, "msg": "ok"})", "BaseApiModelEx.code: expected int, found null"},
        {R"({"code": 0, "msg": 1})", "BaseApiModelEx.msg: expected String, found int"},
        // The payload's failure passes through and is found before the missing "msg".
        {R"({"code": 0, "data": {"id": 1}})", "Item.name: missing"},
        {R"({"code": 0, "msg": "", "data": []})", "Item: expected Map, found List"},
        {R"([])", "BaseApiModelEx: expected Map, found List"},
    };
    for (const Case& c : cases) {
        auto r = BaseApiModelEx<Item>::fromJson(parse(c.json), &Item::fromJson);
        ASSERT_FALSE(r) << c.json;
        EXPECT_EQ(r.error().kind, Error::Kind::Type);
        EXPECT_EQ(r.error().message, QString::fromUtf8(c.message)) << c.json;
    }
}

TEST(BaseApiModelEx, absent_answer_fails_before_any_reader_runs) {
    bool called = false;
    // The flag shows whether the payload reader was entered, which the error message alone would
    // not prove.
    auto reader = [&](const Json& j) {
        called = true;
        return Item::fromJson(j);
    };
    auto r = BaseApiModelEx<Item>::fromJson(std::optional<Json>(), reader);
    ASSERT_FALSE(r);
    EXPECT_FALSE(called);
    EXPECT_EQ(r.error().message, u"BaseApiModelEx: no answer");
    EXPECT_FALSE(BaseApiModel::fromJson(std::optional<Json>()));
    EXPECT_FALSE(BasePostModel::fromJson(std::optional<Json>()));
    // A filled optional goes on to the ordinary read, so only the empty one is refused.
    EXPECT_TRUE(BaseApiModel::fromJson(std::optional<Json>(parse(R"({"code": 0, "msg": ""})"))));
}

TEST(BaseApiModel, reads_code_as_an_integer_and_requires_msg) {
    // The plain envelope ignores "data", whatever it holds, and takes 0.0 as the code 0.
    auto r = BaseApiModel::fromJson(parse(R"({"code": 0.0, "msg": "", "data": {"x": 1}})"));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->code, 0);
    auto cut = BaseApiModel::fromJson(parse(R"({"code": 110137.9, "msg": "x"})"));
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->code, 110137);
    auto noMsg = BaseApiModel::fromJson(parse(R"({"code": 0})"));
    ASSERT_FALSE(noMsg);
    EXPECT_EQ(noMsg.error().message, u"BaseApiModel.msg: missing");
    // Writing uses the cut value, so 110137.9 comes back as 110137.
    EXPECT_EQ(Json::write(cut->toJson()), QByteArray(R"({"code":110137,"msg":"x"})"));
}

TEST(BaseListModel, keeps_the_server_count_and_reads_items_in_order) {
    auto page = BaseListModel<Item>::fromJson(parse(R"({"count": 57, "list": [{"id": 1, "name": "a"}, {"id": 2, "name": "b"}]})"));
    ASSERT_TRUE(page);
    // The count is 57 beside two items: it is kept as sent and neither checked against nor
    // replaced by the list's length.
    EXPECT_EQ(page->count, 57);
    ASSERT_EQ(page->list.size(), 2);
    EXPECT_EQ(page->list[1].name, u"b");

    // Nested in an envelope with the default readers.
    auto env = BaseApiModelEx<BaseListModel<Item>>::fromJson(
        std::optional<Json>(parse(R"({"code": 0, "msg": "", "data": {"count": 0.0, "list": []}})")));
    ASSERT_TRUE(env);
    ASSERT_TRUE(env->data);
    EXPECT_EQ(env->data->count, 0);

    struct Case {
        const char* json;
        const char* message;
    };
    // An item's failure is prefixed with the list's key and the zero-based index, so the second
    // item gives "[1]" followed by the item's own message.
    const Case cases[] = {
        {R"({"list": []})", "BaseListModel.count: missing"},
        {R"({"count": 1})", "BaseListModel.list: missing"},
        {R"({"count": 1, "list": null})", "BaseListModel.list: expected List, found null"},
        {R"({"count": 1, "list": {}})", "BaseListModel.list: expected List, found Map"},
        {R"({"count": 1, "list": [{"id": 1, "name": "a"}, {"id": "2", "name": "b"}]})",
         "BaseListModel.list: [1]: Item.id: expected int, found String"},
    };
    for (const Case& c : cases) {
        auto r = BaseListModel<Item>::fromJson(parse(c.json));
        ASSERT_FALSE(r) << c.json;
        EXPECT_EQ(r.error().message, QString::fromUtf8(c.message)) << c.json;
    }
}

TEST(BasePostModel, id_is_optional_and_cut_to_an_integer) {
    auto twelve = BasePostModel::fromJson(parse(R"({"id": 12.0})"));
    ASSERT_TRUE(twelve);
    EXPECT_EQ(twelve->id, 12);
    auto none = BasePostModel::fromJson(parse("{}"));
    ASSERT_TRUE(none);
    EXPECT_FALSE(none->id);
    // An empty id is written as an explicit null, not left out.
    EXPECT_EQ(Json::write(none->toJson()), QByteArray(R"({"id":null})"));
    EXPECT_EQ(Json::write(twelve->toJson()), QByteArray(R"({"id":12})"));
    EXPECT_FALSE(BasePostModel::fromJson(parse(R"({"id": "12"})")));
}

TEST(BaseApiModelEx, nullable_generic_reader_gives_nothing_for_null_only) {
    auto none = nullableGenericFromJson<Item>(Json(), &Item::fromJson);
    ASSERT_TRUE(none);
    EXPECT_FALSE(*none);
    // Zero is not null, so it reaches the item reader, which refuses anything but an object.
    EXPECT_FALSE(nullableGenericFromJson<Item>(Json(0), &Item::fromJson));
}
