// The desk-number calls against the fixture back-end: each request as it
// reaches the back-end, which refusals stay silent, and the readers' rules.
#include "desk_api_test_support.h"
#include "pages/desk/api/desk_no_manage_api.h"

#include <gtest/gtest.h>

#include <functional>

using namespace kelo;
using namespace Qt::StringLiterals;

namespace {

// Adds nothing of its own; it gives these tests their own suite name, while the shared backend and
// nav come from the base fixture.
class DeskNoManageApiTest : public test::DeskApiTest {};

using test::deskAnswer;
using test::deskRefusal;

}  // namespace

TEST_F(DeskNoManageApiTest, every_call_sends_its_one_request) {
    struct Case {
        const char* method;
        const char* path;
        const char* query;
        const char* body;
        // True where a refusal must raise no toast, which in the table below is only adding and
        // editing a floor.
        bool silent;
        // Returns the code the call ended with. The fixture is passed in so that a captureless
        // lambda can use its codeOf helper.
        std::function<std::optional<qint64>(DeskNoManageApiTest&, const DeskNoManageApi&)> call;
    };
    // Only the title and seats are set, so the expected body also pins the defaults: areaId -1,
    // status 1, and null for the area name and store. A seat count of 0 is sent as 0.
    DeskNoSaveReq desk;
    desk.title = u"A1"_s;
    desk.holdNum = 0;
    DeskNoBatchAddReq batch;
    DeskNoSaveReq row;
    row.areaId = 11;
    row.areaName = u"-"_s;
    row.holdNum = 4;
    row.title = u"B5"_s;
    batch.list = {row};
    // Designated initialisers must follow the order in which the fields are declared. The empty
    // categoryId is sent as [], not left out.
    AreaGetMenuResp menu{.areaId = 11, .categoryId = {}, .goodsId = {7, 8}, .goodsType = 1, .storeId = 9};
    // Argument order varies between calls: deskAreaTop(5, 9) and deskAreaDelete(5, 9) take the
    // area before the store, while areaMenuGet(9, 11) takes the store first. The distinct numbers
    // make a swap visible in the query or body. An unset store is left out of the desk list query
    // but written as null in a save body.
    const Case cases[] = {
        {"GET", "api/store/v1/desk/floor-list", "storeId=9", "", false,
         [](auto& t, const auto& a) { return t.codeOf(a.deskFloorListGet(9)); }},
        {"POST", "api/store/v1/desk/floor-add", "", R"({"storeId":9,"name":3})", true,
         [](auto& t, const auto& a) { return t.codeOf(a.deskFloorAdd(9, 3)); }},
        {"POST", "api/store/v1/desk/floor-edit", "", R"({"storeId":9,"name":4,"id":21})", true,
         [](auto& t, const auto& a) { return t.codeOf(a.deskFloorEdit(9, 4, 21)); }},
        {"POST", "api/store/v1/desk/floor-delete", "", R"({"storeId":9,"id":21})", false,
         [](auto& t, const auto& a) { return t.codeOf(a.deskFloorDelete(9, 21)); }},
        {"GET", "api/store/v1/desk/area-desk", "storeId=9", "", false,
         [](auto& t, const auto& a) { return t.codeOf(a.deskAreaListGet(9)); }},
        {"POST", "api/store/v1/desk/area-add", "", R"({"floorId":2,"id":-1,"name":"Hall","storeId":9,"top":false})", false,
         [](auto& t, const auto& a) { return t.codeOf(a.deskAreaAdd({2, -1, u"Hall"_s, 9, false})); }},
        {"POST", "api/store/v1/desk/area-edit", "", R"({"floorId":2,"id":5,"name":"Roof","storeId":9,"top":null})", false,
         [](auto& t, const auto& a) { return t.codeOf(a.deskAreaEdit({2, 5, u"Roof"_s, 9, std::nullopt})); }},
        {"POST", "api/store/v1/desk/area-top", "", R"({"storeId":9,"id":5})", false,
         [](auto& t, const auto& a) { return t.codeOf(a.deskAreaTop(5, 9)); }},
        {"POST", "api/store/v1/desk/area-delete", "", R"({"storeId":9,"id":5})", false,
         [](auto& t, const auto& a) { return t.codeOf(a.deskAreaDelete(5, 9)); }},
        {"GET", "api/store/v1/desk/store-desk-list", "areaId=-1&page=1&pageSize=9999", "", false,
         [](auto& t, const auto& a) { return t.codeOf(a.deskListGet({})); }},
        {"GET", "api/store/v1/desk/store-desk-list", "areaId=0&page=1&pageSize=9999&storeId=9", "", false,
         [](auto& t, const auto& a) { return t.codeOf(a.deskListGet({0, 1, 9999, 9})); }},
        {"POST", "api/store/v1/desk/store-desk-save", "",
         R"({"areaId":-1,"areaName":null,"holdNum":0,"id":0,"remark":"","status":1,"storeId":null,"title":"A1"})", false,
         [desk](auto& t, const auto& a) { return t.codeOf(a.deskNoSave(desk)); }},
        {"POST", "api/store/v1/desk/store-desk-delete", "", R"({"id":31})", false,
         [](auto& t, const auto& a) { return t.codeOf(a.deskNoBatchDelete(31)); }},
        {"POST", "api/store/v1/desk/store-Batch-Save", "",
         R"({"list":[{"areaId":11,"areaName":"-","holdNum":4,"id":0,"remark":"","status":1,"storeId":null,"title":"B5"}]})", false,
         [batch](auto& t, const auto& a) { return t.codeOf(a.deskNoBatchAdd(batch)); }},
        {"POST", "api/store/v1/desk/storeDeskBatchSort", "", R"({"deskId":[3,1,2]})", false,
         [](auto& t, const auto& a) { return t.codeOf(a.deskNoSortSave({3, 1, 2})); }},
        {"GET", "api/store/v1/desk/area-get-menu", "areaId=11&storeId=9", "", false,
         [](auto& t, const auto& a) { return t.codeOf(a.areaMenuGet(9, 11)); }},
        {"POST", "api/store/v1/desk/area-set-menu", "", R"({"areaId":11,"categoryId":[],"goodsId":[7,8],"goodsType":1,"storeId":9})",
         false, [menu](auto& t, const auto& a) { return t.codeOf(a.areaMenuSet(menu)); }},
    };
    const DeskNoManageApi api;
    for (const Case& c : cases) {
        // Rules, recorded requests and toasts would otherwise carry over, and the checks for one
        // request and for the exact toasts would see earlier rows.
        backend.clearRules();
        backend.clearRequests();
        nav.toasts.clear();
        // Each call is answered with a refusal, so a single run checks both the request that was
        // sent and whether the refusal is shown.
        backend.addRule({.method = c.method, .path = QString::fromLatin1(c.path),
                         .body = deskRefusal()});
        // The 7 is the refusal's code, the same number the toast shows in "[7] refused".
        EXPECT_EQ(c.call(*this, api), 7) << c.path;
        // Exactly one request also rules out a retry after the refusal. It is an ASSERT because
        // the checks below read the last request.
        ASSERT_EQ(backend.requests().size(), 1) << c.path;
        EXPECT_EQ(last().method, QByteArray(c.method)) << c.path;
        EXPECT_EQ(fixture::normalizedPath(last().path).toStdString(), c.path);
        EXPECT_EQ(last().query.toStdString(), c.query) << c.path;
        EXPECT_EQ(last().body.toStdString(), c.body) << c.path;
        // Comparing the full list means a loud call must show its toast once, and a silent one
        // none at all.
        EXPECT_EQ(nav.toasts, c.silent ? QStringList{} : QStringList{u"[7] refused"_s}) << c.path;
    }
}

TEST_F(DeskNoManageApiTest, readers_take_what_the_back_end_sends_and_refuse_a_broken_reply) {
    // The count sent as 5.0 must read as the whole number 5, and the second floor has no name key.
    backend.addRule({.path = "api/store/v1/desk/floor-list",
                     .body = deskAnswer(R"({"list":[{"areaNum":2,"deskNum":5.0,"id":1,"name":1},{"areaNum":0,"deskNum":0,"id":2}]})")});
    auto floors = await(DeskNoManageApi().deskFloorListGet(9));
    // Both the reply and its data are checked before use, and the size before indexing, as the
    // lines below dereference them directly.
    ASSERT_TRUE(floors.taken() && floors.taken()->data);
    ASSERT_EQ(floors.taken()->data->list.size(), 2);
    EXPECT_EQ(floors.taken()->data->list[0].deskNum, 5);
    EXPECT_EQ(floors.taken()->data->list[1].name, std::nullopt);  // a floor without a number, not an error

    // The counts in this reply are fine; one incomplete area is enough to make the whole result
    // unknown instead of a shorter list.
    backend.addRule({.path = "api/store/v1/desk/area-desk",
                     .body = deskAnswer(R"({"allNum":3,"areaDeskList":[{"deskNum":1,"floorId":1,"id":4,"name":"Hall"}],"notNum":2})")});
    EXPECT_TRUE(await(DeskNoManageApi().deskAreaListGet(9)).unknown());  // an area without its floor number

    // Seats and status are 0 here and must come through as 0, not be taken for missing. The line
    // break inside the raw string falls between keys, where JSON allows whitespace.
    backend.addRule({.path = "api/store/v1/desk/store-desk-list",
                     .body = deskAnswer(R"({"count":1,"storeAddress":"","storeName":"S","list":[{"areaId":0,"areaText":"","createTime":"",
                        "floorId":0,"floorText":0,"holdNum":0,"id":8,"remark":"","status":0,"statusText":"","title":"T8"}]})")});
    auto desks = await(DeskNoManageApi().deskListGet({}));
    ASSERT_TRUE(desks.taken() && desks.taken()->data);
    ASSERT_EQ(desks.taken()->data->list.size(), 1);
    EXPECT_EQ(desks.taken()->data->list[0].holdNum, 0);
    EXPECT_EQ(desks.taken()->data->list[0].status, 0);
}
