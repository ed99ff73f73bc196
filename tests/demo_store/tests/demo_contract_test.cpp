// The demo store reads each request as the back-end does: the key notation,
// the check of a request against its endpoint's keys (types, required keys,
// enumerated values, keys it does not read, in a query and in a body), the
// refusal that reaches the app's API as the back-end's envelope, and every
// endpoint the store serves having its declaration.
#include "api_test_support.h"
#include "demo_store/demo_contract.h"
#include "demo_store/demo_resend_rule.h"
#include "demo_store/demo_store.h"
#include "pages/checkstand/api/checkstand_api.h"

#include <QFile>

#include <gtest/gtest.h>

#include <memory>
#include <set>

using namespace kelo;
using namespace Qt::StringLiterals;

namespace {

// Builds a request with no headers, so nothing marks its body as a multipart form. The path is
// only a placeholder: tests that hand checkRequest their own contract leave it, while tests that
// go through refusalOf or the store must set a real endpoint path first. The query stays
// percent-encoded, as on the wire, so the check has to decode it: ids%5B%5D=2 must arrive as the
// key ids[].
fixture::RecordedRequest contractRequest(const char* method, const char* query, const char* body) {
    fixture::RecordedRequest r;
    r.method = method;
    r.path = u"/api/x"_s;
    r.query = QString::fromUtf8(query);
    r.body = body;
    return r;
}

// Works on checkRequest alone, with a contract parsed from the case's own notation, so no declared
// endpoint and no store state can change a result. Adding a rule to the notation means adding a
// row that passes and a row that is refused.
TEST(DemoContractTest, a_request_passes_or_is_refused_naming_the_key) {
    struct Case {
        const char* what;
        // The keys the endpoint declares, in the contract notation. A plain key is required, a
        // trailing ? lets it be absent or null, and =a|b limits its values. Braces hold an
        // object's keys, square brackets those of each entry of a list, and @ takes the keys of a
        // named record. A key without a type, like any in the first row, takes a value of whatever
        // type but still has to be there.
        const char16_t* keys;
        const char* method;
        const char* query;
        const char* body;
        // The whole message is compared, so it pins both the wording and the path to the key. List
        // places count from 0: in {"goodsList":[{"id":1},{"num":2}]} the second entry lacks its
        // id, and the refusal names goodsList[1].id.
        const char16_t* refusal;  // nullptr: it passes
        // Rows that leave this out run as the demo run does, where an extra key passes. Only rows
        // that end in strict expect an undeclared key to be refused.
        demo::UndeclaredKeys undeclared = demo::UndeclaredKeys::ignored;
    };
    constexpr auto strict = demo::UndeclaredKeys::refused;
    // Types go by how a value is written, not by what it is worth: -1.0 is no integer and "0123"
    // is no number, though 5 passes for a real. In a query, where all is text, -1 is an integer
    // but 12a and 1.0 are not, and 1 is no boolean. An empty query value counts as absent for a
    // required key, yet in strict mode memberId= is still an undeclared key. A wrong type is
    // reported before an undeclared key, whatever their order in the body.
    const Case cases[] = {
        {"every type passes but a null required key", u"id:int num:num name:text on:bool ids:list<int> at:{x:int} any", "POST", "",
         R"({"id":1,"num":2.5,"name":"a","on":false,"ids":[1,2],"at":{"x":3},"any":null,"extra":"x"})", u"参数错误：缺少 any"},
        {"an unknown key is ignored", u"id:int", "POST", "", R"({"id":1,"more":"x"})", nullptr},
        {"a real for an integer", u"num:int", "POST", "", R"({"num":-1.0})", u"参数错误：num 应为整数"},
        {"a text for an integer", u"code:int", "POST", "", R"({"code":"0123"})", u"参数错误：code 应为整数"},
        {"an integer for a real", u"price:num", "POST", "", R"({"price":5})", nullptr},
        {"a number for a text", u"name:text", "POST", "", R"({"name":5})", u"参数错误：name 应为文本"},
        {"a text for a boolean", u"on:bool", "POST", "", R"({"on":"true"})", u"参数错误：on 应为布尔值"},
        {"a required key missing", u"id:int name:text", "POST", "", R"({"id":1})", u"参数错误：缺少 name"},
        {"a required key null", u"id:int", "POST", "", R"({"id":null})", u"参数错误：缺少 id"},
        {"an optional key absent or null", u"id:int? at:text?", "POST", "", R"({"at":null})", nullptr},
        {"an optional key of the wrong type", u"id:int?", "POST", "", R"({"id":"1"})", u"参数错误：id 应为整数"},
        {"a known enumerated value", u"type:int=1|2", "POST", "", R"({"type":2})", nullptr},
        {"an unknown enumerated value", u"type:int=1|2", "POST", "", R"({"type":3})", u"参数错误：type 的值 3 无效"},
        {"an enumerated text", u"unit:text=kg|g", "POST", "", R"({"unit":"lb"})", u"参数错误：unit 的值 lb 无效"},
        {"a list entry of the wrong type", u"ids:list<int>", "POST", "", R"({"ids":[1,"2"]})",
         u"参数错误：ids[1] 应为整数"},
        {"a list of objects missing a key", u"goodsList:[id:int num:int?]", "POST", "",
         R"({"goodsList":[{"id":1},{"num":2}]})", u"参数错误：缺少 goodsList[1].id"},
        {"a list of objects with a text entry", u"goodsList:[id:int]", "POST", "", R"({"goodsList":["1"]})",
         u"参数错误：goodsList[0] 应为对象"},
        {"an object's key of the wrong type", u"at:{x:int}", "POST", "", R"({"at":{"x":true}})",
         u"参数错误：at.x 应为整数"},
        {"an undeclared key, refused", u"orderId:int isQuery:bool", "POST", "", R"({"orderId":9,"isQuery":true,"memberId":3})",
         u"参数错误：未知参数 memberId", strict},
        {"an undeclared query key, ignored", u"orderId:int isQuery:bool", "GET", "orderId=9&isQuery=true&memberId=3", "",
         nullptr},
        {"an undeclared query key, refused", u"orderId:int isQuery:bool", "GET", "orderId=9&isQuery=true&memberId=3", "",
         u"参数错误：未知参数 memberId", strict},
        {"an undeclared empty query key, refused", u"orderId:int", "GET", "orderId=9&memberId=", "",
         u"参数错误：未知参数 memberId", strict},
        {"declared keys pass when undeclared ones are refused", u"id:int ids[]:int? at:text?", "GET", "id=1&ids%5B%5D=2&ids%5B%5D=3",
         "", nullptr, strict},
        {"an undeclared key of a declared object", u"at:{x:int}", "POST", "", R"({"at":{"x":1,"y":2}})",
         u"参数错误：未知参数 at.y", strict},
        {"an undeclared key of a list entry", u"goodsList:[id:int]", "POST", "", R"({"goodsList":[{"id":1},{"id":2,"num":1}]})",
         u"参数错误：未知参数 goodsList[1].num", strict},
        {"a key inside an object of unnamed keys", u"at:obj rows:list", "POST", "", R"({"at":{"y":1},"rows":[{"z":2}]})",
         nullptr, strict},
        {"a key of an endpoint that reads none", u"", "POST", "", R"({"id":1})", u"参数错误：未知参数 id", strict},
        {"an empty body of an endpoint that reads none", u"", "POST", "", "", nullptr, strict},
        {"a wrong type is refused before an undeclared key", u"id:int", "POST", "", R"({"more":1,"id":"1"})",
         u"参数错误：id 应为整数", strict},
        {"a named record's key missing", u"extras:[@GoodsCartExtra]", "POST", "", R"({"extras":[{"id":1,"num":1}]})",
         u"参数错误：缺少 extras[0].name"},
        {"an undeclared key of a named record", u"extra:@GoodsCartExtra", "POST", "",
         R"({"extra":{"id":1,"name":"冰","num":1,"selected":true}})", u"参数错误：未知参数 extra.selected", strict},
        {"a body that is no object", u"id:int", "POST", "", R"([1])", u"参数错误：请求体应为 JSON 对象"},
        {"an empty body missing its key", u"id:int", "POST", "", "", u"参数错误：缺少 id"},
        {"a body with no declared keys", u"", "POST", "", "", nullptr},
        {"query digits for an integer", u"storeId:int page:int?", "GET", "storeId=12&page=-1", "", nullptr},
        {"a query text for an integer", u"storeId:int", "GET", "storeId=12a", "", u"参数错误：storeId 应为整数"},
        {"a query real for an integer", u"page:int", "GET", "page=1.0", "", u"参数错误：page 应为整数"},
        {"a query number", u"amount:num", "GET", "amount=1.5", "", nullptr},
        {"an empty query value counts as absent", u"id:int", "GET", "id=", "", u"参数错误：缺少 id"},
        {"an empty optional query value", u"id:int?", "GET", "id=", "", nullptr},
        {"a query boolean", u"on:bool", "GET", "on=1", "", u"参数错误：on 应为布尔值"},
        {"a query list of integers", u"areaCodeId:list<int>?", "GET", "areaCodeId=3&areaCodeId=4", "", nullptr},
        {"a query list entry of the wrong type", u"areaCodeId:list<int>?", "GET", "areaCodeId=3&areaCodeId=x", "",
         u"参数错误：areaCodeId[1] 应为整数"},
        {"a query enumerated value", u"type:int=0|1", "GET", "type=2", "", u"参数错误：type 的值 2 无效"},
        {"a query's percent-encoded text", u"name:text=张三", "GET", "name=%E5%BC%A0%E4%B8%89", "", nullptr},
    };
    for (const Case& c : cases) {
        // A notation that fails to parse stops the whole test here, since without its keys there
        // is no contract to check the request against.
        auto keys = demo::parseWireKeys(QStringView(c.keys));
        ASSERT_TRUE(keys.ok()) << c.what << ": " << keys.error().message.toStdString();
        const demo::RequestContract contract{.method = c.method, .path = u"api/x"_s, .keys = *keys};
        // The contract is passed in directly, so the request's path is not used to find one, and
        // the missing leading slash in the contract's path does not matter.
        auto checked = demo::checkRequest(contract, contractRequest(c.method, c.query, c.body), c.undeclared);
        // A row with no expected refusal ends here: a passed check has no error to read, so the
        // comparison below must not be reached.
        if (!c.refusal) {
            EXPECT_TRUE(checked.ok()) << c.what << ": " << (checked ? "" : checked.error().message.toStdString());
            continue;
        }
        // Has to be fatal, because the next line reads the error, which exists only if the check
        // refused the request.
        ASSERT_FALSE(checked.ok()) << c.what;
        EXPECT_EQ(checked.error().message, QString::fromUtf16(c.refusal)) << c.what;
    }
}

// Each entry breaks the notation in one way: an unknown type name (also inside a list or an
// object), a key with no name, a bracket left open, a stray mark after the type, a record name
// nobody defined. Parsing must report these, because a key dropped in silence would leave the
// endpoint less strictly checked than its declaration reads.
TEST(DemoContractTest, a_notation_it_cannot_read_is_an_error) {
    // "~" once read a key as sent; no key is left unread now.
    for (const char16_t* bad : {u"id:integer", u":int", u"ids:list<date>", u"goods:[id:int", u"at:{x:real}", u"num:int~", u"at:@NoSuchRecord",
                                u"rows:[@GoodsCartExtra"})
        EXPECT_FALSE(demo::parseWireKeys(QStringView(bad)).ok()) << QString::fromUtf16(bad).toStdString();
}

TEST(DemoContractTest, the_table_reads_and_declares_each_endpoint_once) {
    const auto& contracts = demo::requestContracts();
    // Reading the table can fail as a whole, for instance on a bad notation, so this must hold
    // before the table is dereferenced below.
    ASSERT_TRUE(contracts.ok()) << contracts.error().message.toStdString();
    std::set<QString> seen;
    for (const demo::RequestContract& c : *contracts)
        EXPECT_TRUE(seen.insert(QString::fromLatin1(c.method) + u' ' + c.path).second)
            << "declared twice: " << c.method.toStdString() << ' ' << c.path.toStdString();
}

// Every endpoint that is not a GET says how a terminal settles the outcome
// its lost answer leaves unknown; a GET says nothing (it only reads).
TEST(DemoContractTest, every_endpoint_but_a_get_carries_how_a_lost_answer_is_settled) {
    const auto& contracts = demo::requestContracts();
    ASSERT_TRUE(contracts.ok()) << contracts.error().message.toStdString();
    // The permitted marks come from the contract's own list, so a new way of settling needs no
    // change here, while a misspelt mark in a declaration is caught.
    const std::set<QByteArray> marks(std::begin(demo::kSettleMarks), std::end(demo::kSettleMarks));
    for (const demo::RequestContract& c : *contracts) {
        const std::string at = c.method.toStdString() + ' ' + c.path.toStdString();
        // Reads are held to the opposite rule: a mark on a GET is an error, not a harmless extra.
        // The continue keeps them from the membership check below, which an empty mark is meant to
        // fail.
        if (c.method == "GET") {
            EXPECT_TRUE(c.settle.isEmpty()) << at << " reads; it carries no settling";
            continue;
        }
        // Two mistakes end here, and the message tells them apart: a declaration with no mark gets
        // the plain text, one with an unknown mark has that mark quoted as well.
        EXPECT_TRUE(marks.count(c.settle)) << at << " says nothing of how its lost answer is settled"
                                           << (c.settle.isEmpty() ? "" : " (\"" + c.settle.toStdString() + "\" is no mark)");
    }
}

// After a lost answer of a request the store took, the same terminal sends
// the identical request again only after a read of what it was about.
TEST(DemoResendRuleTest, a_request_sent_again_after_its_lost_answer_without_a_read_between_is_a_breach) {
    using kelo::fixture::RecordedRequest;
    // The X-Device header says which terminal sent the request; the rule needs it to tell a
    // terminal's resend from another terminal's identical request. Paths are given both with and
    // without a leading slash on purpose: the resend in other spacing has the slash, the lost
    // request does not, and they must still count as the same request.
    const auto request = [](const char* device, const char* method, const char* path, const char* body,
                            const char* query = "") {
        RecordedRequest r;
        r.method = method;
        r.path = QString::fromLatin1(path);
        r.query = QString::fromLatin1(query);
        r.body = body;
        r.headers = {{"X-Device", device}};
        return r;
    };
    // Repeating this would pay twice, so it needs a read in between. It names person 7 and orders
    // 31 and 32, and a read of the person or of just one of the orders is enough; a read of person
    // 8 is not.
    const RecordedRequest repay = request("t1", "POST", "api/store/v1/onAccount/repayment-submit",
                                          R"({"personId":7,"orderIds":[31,32],"repaymentPrice":50})");
    // The id is 0 because the record does not exist yet, so a read by id cannot tell whether the
    // create went through. The mobile number is what ties a list search to this request:
    // keywords=13900000011 counts as reading it back, an empty keywords does not.
    const RecordedRequest create = request("t1", "POST", "/api/store/v1/onAccount/person-create",
                                           R"({"id":0,"name":"张会计","mobile":"13900000011"})");
    // Sets a value on an existing record, so sending it twice leaves the same result as once, and
    // the resend is no breach even without a read.
    const RecordedRequest edit = request("t1", "POST", "api/store/v1/onAccount/person-edit", R"({"id":7,"name":"x"})");
    const struct {
        const char* name;
        RecordedRequest lost;
        // What reaches the store after the lost answer, in order. The order matters: a read clears
        // the resend only if it comes before it. A different request in between clears nothing:
        // with a repayment of 40 sent first, the repeated 50 is still the one breach, and the 40
        // itself is none.
        std::vector<RecordedRequest> after;
        int breaches;
    } cases[] = {
        {"sent again at once", repay, {repay}, 1},
        {"sent again in other spacing", repay,
         {request("t1", "POST", "/api/store/v1/onAccount/repayment-submit",
                  R"({"personId": 7, "orderIds": [31, 32], "repaymentPrice": 50})")}, 1},
        {"the holder read first", repay,
         {request("t1", "GET", "api/store/v1/onAccount/person-detail", "", "id=7"), repay}, 0},
        {"one of its orders read first", repay,
         {request("t1", "GET", "api/store/v1/onAccount/order-detail", "", "orderId=32"), repay}, 0},
        {"another holder read first", repay,
         {request("t1", "GET", "api/store/v1/onAccount/person-detail", "", "id=8"), repay}, 1},
        {"a read of the same holder by another terminal", repay,
         {request("t2", "GET", "api/store/v1/onAccount/person-detail", "", "id=7"), repay}, 1},
        {"another terminal's identical request", repay,
         {request("t2", "POST", "api/store/v1/onAccount/repayment-submit",
                  R"({"personId":7,"orderIds":[31,32],"repaymentPrice":50})")}, 0},
        {"another amount, then the same again", repay,
         {request("t1", "POST", "api/store/v1/onAccount/repayment-submit",
                  R"({"personId":7,"orderIds":[31,32],"repaymentPrice":40})"), repay}, 1},
        {"a create read back by its mobile", create,
         {request("t1", "GET", "api/store/v1/onAccount/person-list", "", "keywords=13900000011&page=1&pageSize=10"),
          create}, 0},
        {"a create read back by something else", create,
         {request("t1", "GET", "api/store/v1/onAccount/person-list", "", "keywords=&page=1&pageSize=10"), create}, 1},
        {"a value set once more", edit, {edit}, 0},
        {"a POST that only reads, read again", request("t1", "POST", "api/store/v1/assistant/cart/get-list-post", "{}"),
         {request("t1", "POST", "api/store/v1/assistant/cart/get-list-post", "{}")}, 0},
    };
    for (const auto& c : cases) {
        // A new rule for each row, since it remembers lost answers and reads; a shared one would
        // let a read in one row excuse a resend in the next.
        demo::ResendRule rule;
        // The request is observed before its answer is reported lost, as in a real run: the store
        // took it and only the reply went missing. Only what is observed after answerLost can
        // count as a resend.
        rule.observe(c.lost);
        rule.answerLost(c.lost);
        for (const RecordedRequest& r : c.after) rule.observe(r);
        EXPECT_EQ(rule.breaches().size(), c.breaches) << c.name << ": " << rule.breaches().join(u'\n').toStdString();
        // The lost answer is recorded once in every row, also for requests that may be repeated
        // freely and for those read back in between. A breach count of 0 therefore means the
        // resend was allowed, not that the loss went unnoticed.
        EXPECT_EQ(rule.lost().size(), 1) << c.name;
    }
}

// The store as the scenarios run it: a key no request of its endpoint names is refused.
class DemoContractStoreTest : public test::ApiTest {
protected:
    // The base fixture is set up first, as the store is built on its backend. The store is made
    // anew for each test, so refusals kept by one test are not seen by the next. A failed install
    // is fatal here, and GoogleTest then skips the test body, which would otherwise run against a
    // store without its routes.
    void SetUp() override {
        ApiTest::SetUp();
        store = std::make_unique<demo::DemoStore>(
            backend, demo::DemoStoreOptions{.seedFolder = kelo::demo::seedDir(), .refuseUndeclaredKeys = true});
        ASSERT_TRUE(store->install().ok());
    }
    // Filled in SetUp, not at construction. As a member of the derived fixture it is destroyed
    // before the base fixture's own members.
    std::unique_ptr<demo::DemoStore> store;
};

// The endpoints still waiting for their declaration are listed in
// undeclared_requests.txt ("METHOD path" a line); the list only shrinks.
TEST_F(DemoContractStoreTest, every_endpoint_the_store_serves_is_declared_but_the_listed_ones) {
    // The path of the list comes in as a macro that must expand to a string literal, or
    // QStringLiteral does not compile. A file that cannot be opened ends the test, because an
    // empty list would report every waiting endpoint as undeclared.
    QFile file(QStringLiteral(KELO_UNDECLARED_REQUESTS));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    std::set<QString> waiting;
    // Blank lines and lines starting with # are skipped, so the list may carry notes. The rest of
    // a line must match the name built below character for character: one space after the method,
    // no leading slash.
    for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n'))
        if (const QString l = line.trimmed(); !l.isEmpty() && !l.startsWith(u'#')) waiting.insert(l);
    std::set<QString> served;
    QStringList undeclared, nowDeclared;
    for (const auto& [method, path] : backend.routes()) {
        if (path.startsWith(u"demo/")) continue;  // the store's own pictures, no back-end endpoint
        // A route registered without a method is named with a star, so its entry in the list has
        // to read "* path", not GET or POST.
        const QString name = QString::fromLatin1(method.isEmpty() ? QByteArray("*") : method) + u' ' + path;
        // The same method and path can be registered more than once; only the first is judged, so
        // that a name is reported once. The insert also fills the set that the check for stale
        // entries relies on.
        if (!served.insert(name).second) continue;
        // A route for any method is looked up under both GET and POST, and one declaration of the
        // two is enough for it to count as declared.
        const QList<QByteArray> methods = method.isEmpty() ? QList<QByteArray>{"GET", "POST"} : QList<QByteArray>{method};
        bool declared = false;
        for (const QByteArray& m : methods) declared = declared || demo::contractFor(m, path);
        // An endpoint belongs either in the contract table or on the list, never in both or in
        // neither. Declared and listed means the entry is out of date; neither means the
        // declaration was forgotten. The other two combinations are in order.
        if (declared && waiting.count(name)) nowDeclared << name;
        if (!declared && !waiting.count(name)) undeclared << name;
    }
    // Catches entries whose route was renamed or removed, which the loop over the routes cannot
    // see because it never meets them. Without this a stale line would stay and later excuse a new
    // endpoint of the same name.
    QStringList gone;
    for (const QString& name : waiting)
        if (!served.count(name)) gone << name;
    // These three checks are not fatal, so one run shows all that has to be declared and all that
    // has to leave the list.
    EXPECT_TRUE(undeclared.isEmpty()) << "served without a declaration:\n  " << undeclared.join(u"\n  "_s).toStdString();
    EXPECT_TRUE(nowDeclared.isEmpty()) << "declared now; take them off the list:\n  "
                                       << nowDeclared.join(u"\n  "_s).toStdString();
    EXPECT_TRUE(gone.isEmpty()) << "no longer served; take them off the list:\n  " << gone.join(u"\n  "_s).toStdString();
}

// Real endpoints as the terminal sends them, then each with one drift: the
// store takes the first and answers the second with the back-end's refusal
// (its code and the message naming the key), before any of its rules runs.
TEST_F(DemoContractStoreTest, each_endpoint_refuses_a_drift_from_its_request_format) {
    // Each row pairs a request the endpoint must take with one it must refuse. Query and body are
    // separate fields for both, and the one the method does not use stays empty.
    struct Case {
        const char* method;
        const char16_t* path;
        const char* goodQuery;
        const char* goodBody;
        const char* badQuery;
        const char* badBody;
        const char16_t* refusal;
    };
    // Shared by both rows for cart/add. Its specName is null and must still pass, which it can
    // only do while the declaration leaves that key optional. The ingredient entry shows the keys
    // allowed inside the list, against which the second row's selected is refused as
    // ingredientStruct[0].selected.
    const char* const cartAdd = R"({"channel":0,"goodsId":11,"num":1,"weightValue":0.0,"weightUnit":3,"price":12.0,)"
                                R"("specId":0,"uuid":"u1","attrStruct":[],"ingredientStruct":[{"id":5,"parentId":2,"name":"珍珠",)"
                                R"("num":1,"price":2.0}],"type":0,"specName":null,"md5":"m1","uuidStrForMd5":"u1","randomSalt":"",)"
                                R"("number":0,"printerId":0,"isTempGoods":false})";
    const char* const turnover = R"({"isBrand":false,"isMonth":false,"orderChannel":-1,"orderType":-1,"page":1,)"
                                 R"("pageSize":9999999,"time":["2026-12-01","2026-12-28"]})";
    // Many drifts keep the value and change only how it is written: -1 becomes -1.0, false becomes
    // 0, 1 becomes true. Flags are not uniform between endpoints: force must be a boolean, while
    // isFullOfNextDay, isRenew and isPrint must be integers. When a declaration changes, the taken
    // request and the refusal text of its row have to change with it.
    const Case cases[] = {
        {"POST", u"api/store/v1/assistant/cart/cartAddSub", "", R"({"channel":0,"id":7,"num":-1})", "",
         R"({"channel":0,"id":"7","num":-1})", u"参数错误：id 应为整数"},
        {"POST", u"api/store/v1/assistant/cart/cartAddSub", "", R"({"channel":0,"id":7,"num":-1})", "",
         R"({"channel":0,"id":7,"num":-1.0})", u"参数错误：num 应为整数"},
        {"POST", u"api/store/v1/assistant/cart/add", "", cartAdd, "",
         R"({"channel":0,"goodsId":11,"num":1.0,"weightValue":0.0,"weightUnit":3,"price":12.0,"specId":0,"uuid":"u1",)"
         R"("attrStruct":[],"ingredientStruct":[],"type":0,"specName":null,"md5":"m1","uuidStrForMd5":"u1","randomSalt":"",)"
         R"("number":0,"printerId":0,"isTempGoods":false})",
         u"参数错误：num 应为整数"},
        {"POST", u"api/store/v1/assistant/cart/add", "", cartAdd, "",
         R"({"channel":0,"goodsId":11,"num":1,"weightValue":0.0,"weightUnit":3,"price":12.0,"specId":0,"uuid":"u1",)"
         R"("attrStruct":[],"ingredientStruct":[{"id":5,"name":"珍珠","num":1,"price":2.0,"selected":true}],"type":0,)"
         R"("specName":null,"md5":"m1","uuidStrForMd5":"u1","randomSalt":"","number":0,"printerId":0,"isTempGoods":false})",
         u"参数错误：未知参数 ingredientStruct[0].selected"},
        {"POST", u"api/store/v1/assistant/cart/batch-add", "",
         R"({"goodsList":[{"channel":0,"goodsId":11,"num":2,"weightValue":0.0,"weightUnit":3,"price":12.0,"specId":0,)"
         R"("uuid":"u1","attrStruct":[],"ingredientStruct":[],"type":0,"specName":"大杯","md5":"m1","uuidStrForMd5":"u1",)"
         R"("randomSalt":"","number":0,"notJoinDiscountPrice":0.0,"waitCall":0}]})",
         "",
         R"({"goodsList":[{"channel":0,"goodsId":11,"num":-1.0,"weightValue":0.0,"weightUnit":3,"price":12.0,"specId":0,)"
         R"("uuid":"u1","attrStruct":[],"ingredientStruct":[],"type":0,"specName":"大杯","md5":"m1","uuidStrForMd5":"u1",)"
         R"("randomSalt":"","number":0,"notJoinDiscountPrice":0.0,"waitCall":0}]})",
         u"参数错误：goodsList[0].num 应为整数"},
        {"GET", u"api/store/v1/assistant/handover/padCashStoreHandoverRecordsListNew",
         "date=2027-03-01T00:00:00.000&date=2027-03-14T00:00:00.000&handoverTime=%5B%222027-03-01%2000:00:00%22,%20"
         "%222027-03-14%2023:59:59%22%5D&page=1&pageSize=20&userId=0", "",
         "handoverTime=%5B%222027-03-01%2000:00:00%22,%20%222027-03-14%2023:59:59%22%5D&page=1&pageSize=20&userId=0", "",
         u"参数错误：缺少 date"},
        {"POST", u"api/user/v1/send-message", "", R"({"mobile":"13800000000","scene":1,"captchaId":"c1","captchaCode":"ab12"})",
         "", R"({"mobile":"13800000000","scene":"1","captchaId":"c1","captchaCode":"ab12"})", u"参数错误：scene 应为整数"},
        {"GET", u"api/store/v1/assistant/onAccount/check-order-pay", "orderId=9&isQuery=true", "",
         "orderId=9&isQuery=true&memberId=0", "", u"参数错误：未知参数 memberId"},
        {"POST", u"api/goods/v1/store/goods/set-status", "",
         R"({"channels":[0,1],"ids":[5],"status":0,"storeId":1,"force":false})", "",
         R"({"channels":[0,1],"ids":[5],"status":0,"storeId":1,"force":0})", u"参数错误：force 应为布尔值"},
        {"POST", u"api/goods/v1/store/ingredient/set-stock", "",
         R"({"storeId":1,"channels":[0],"ingredientId":5,"stockType":1,"stock":8,"defaultStock":10,"isFullOfNextDay":1})", "",
         R"({"storeId":1,"channels":[0],"ingredientId":5,"stockType":1,"stock":8,"defaultStock":10,"isFullOfNextDay":true})",
         u"参数错误：isFullOfNextDay 应为整数"},
        {"POST", u"api/goods/v1/store/goods/set-price", "",
         R"({"data":{"channel":0,"goodsId":5,"openStorePrice":1,"storeId":1,"channels":[0],"storeSpec":[{"name":"","openStorePrice":1,)"
         R"("price":12.0,"priceGroup":-1.0,"sellOff":0,"specId":0,"storePrice":10.0}]}})",
         "",
         R"({"data":{"channel":0,"goodsId":5,"openStorePrice":1,"storeId":1,"channels":[0],"storeSpec":[{"name":"","openStorePrice":1,)"
         R"("price":12.0,"priceGroup":-1.0,"sellOff":0,"specId":0,"storePrice":"10"}]}})",
         u"参数错误：data.storeSpec[0].storePrice 应为数字"},
        {"POST", u"api/store/v1/assistant/member/assistantMemberAdd", "",
         R"({"birthday":"","mobile":"13800000000","name":"王","code":0,"sex":1,"levelId":2})", "",
         R"({"birthday":"","mobile":"13800000000","name":"王","code":"0123","sex":1,"levelId":2})",
         u"参数错误：code 应为整数"},
        {"POST", u"api/brand/v1/finance/business-turnover-list", "", turnover, "",
         R"({"isBrand":false,"isMonth":false,"orderChannel":-1,"orderType":-1,"page":1,"pageSize":9999999})",
         u"参数错误：缺少 time"},
        {"POST", u"api/store/v1/assistant/data/goodsTimeTurnover", "",
         R"({"date":["2026-12-28","2026-12-28"],"orderChannel":-1,"orderType":-1})", "",
         R"({"date":"2026-12-28","orderChannel":-1,"orderType":-1})", u"参数错误：date 应为列表"},
        {"POST", u"api/brand/v1/finance/area-desk-turnover-list", "",
         R"({"storeId":1,"time":["2026-12-28","2026-12-28"],"deskIds":[],"page":1,"pageSize":30,"dimension":1,"timeType":3})",
         "", R"({"storeId":1,"time":["2026-12-28","2026-12-28"],"deskIds":[],"page":1,"pageSize":30,"dimension":4,"timeType":3})",
         u"参数错误：dimension 的值 4 无效"},
        {"POST", u"api/member/v1/member/coupon-send", "", R"({"memberId":88,"coupons":[{"couponId":3,"total":2}]})", "",
         R"({"memberId":88,"coupons":[{"couponId":3,"total":"2"}]})", u"参数错误：coupons[0].total 应为整数"},
        {"POST", u"api/goods/v1/store/goods/batch-set-stock", "",
         R"({"channel":3,"goodsIds":[5],"storeId":1,"unlimitedStockState":0,"updateNum":4,"updateType":2})", "",
         R"({"channel":3,"goodsIds":[5],"storeId":1,"unlimitedStockState":0,"updateNum":4.5,"updateType":2})",
         u"参数错误：updateNum 应为整数"},
        {"POST", u"api/store/v1/store/setPerm", "",
         R"({"channelGoodsData":[1,2],"systemChannelGoodsData":[],"channelGoodsDataType":1,"modifyStoreGoods":false})",
         "", R"({"channelGoodsData":[1,2],"systemChannelGoodsData":[],"channelGoodsDataType":1})",
         u"参数错误：缺少 modifyStoreGoods"},
        {"POST", u"api/application/v1/reserveDesk/reserve-desk-order-create", "",
         R"({"areaId":-1,"contact":"李","id":1,"orderId":0,"mobile":"13800000000","remark":"","reserveTime":"2026-12-28 18:30:00","seats":4,"sex":1,"deskId":-1,"deposit":0.0})",
         "",
         R"({"areaId":-1,"contact":"李","id":1,"orderId":0,"mobile":"13800000000","remark":"","reserveTime":"2026-12-28 18:30:00","seats":4,"sex":1,"deskId":-1,"deposit":"0"})",
         u"参数错误：deposit 应为数字"},
        {"GET", u"api/goods/v1/store/goods/get-list",
         "page=1&pageSize=20&storeId=1&channel=0&categoryId=-1&status=-1&sellOff=-1&sellOut=-1&name=&type=-1&showAllSpec=1", "",
         "page=1&pageSize=20&storeId=1&channel=0&categoryId=-1&status=-1&sellOff=-1&sellOut=-1&name=&type=-1&showAllSpec=0", "",
         u"参数错误：showAllSpec 的值 0 无效"},
        {"GET", u"api/goods/v1/store/goods/get-store-private-goods-list",
         "page=1&pageSize=20&storeId=1&categoryId=-1&type=-1&disabled=0&name=&isStoreAddBrand=false&sortType=1", "",
         "page=1&pageSize=20&storeId=1&categoryId=-1&type=-1&disabled=0&name=&isStoreAddBrand=0&sortType=1", "",
         u"参数错误：isStoreAddBrand 应为布尔值"},
        {"GET", u"api/goods/v1/store/goods/get-list-all", "page=1&pageSize=20&storeId=1", "", "page=1&pageSize=20", "",
         u"参数错误：缺少 storeId"},
        {"GET", u"api/store/v1/assistant/onAccount/check-order-pay", "orderId=9&isQuery=true", "", "orderId=9&isQuery=1", "",
         u"参数错误：isQuery 应为布尔值"},
        {"POST", u"api/store/v1/assistant/member/assistantMemberCardSubmitOrder", "",
         R"({"memberId":1001,"memberCardId":801,"cash":true,"isRenew":1,"isPrint":0,"customPayType":0})", "",
         R"({"memberId":1001,"memberCardId":801,"cash":true,"isRenew":true,"isPrint":0,"customPayType":0})",
         u"参数错误：isRenew 应为整数"},
        {"POST", u"api/store/v1/assistant/member/assistantMemberCardSubmitOrder", "",
         R"({"memberId":1001,"memberCardId":801,"cash":false,"isRenew":0,"isPrint":1,"customPayType":0})", "",
         R"({"memberId":1001,"memberCardId":801,"cash":false,"isRenew":0,"isPrint":false,"customPayType":0})",
         u"参数错误：isPrint 应为整数"},
    };
    for (const Case& c : cases) {
        const QString path = QString::fromUtf16(c.path);
        SCOPED_TRACE(path.toStdString());
        fixture::RecordedRequest good = contractRequest(c.method, c.goodQuery, c.goodBody);
        good.path = u'/' + path;
        // The good request is only checked against its contract and never sent to the store, so
        // the result does not hang on whether goods 11 or order 9 exist in the seed data.
        // Strictness is passed by hand because this is a free function that knows nothing of the
        // store's options.
        const auto taken = demo::refusalOf(good, demo::UndeclaredKeys::refused);
        EXPECT_FALSE(taken.has_value()) << "the request as the terminal sends it is taken: "
                                        << (taken ? taken->body[u"msg"].toString().toStdString() : "");
        fixture::RecordedRequest bad = contractRequest(c.method, c.badQuery, c.badBody);
        bad.path = u'/' + path;
        // The drifted request goes through the store itself, which applies the strictness set in
        // SetUp. That proves the check is wired in front of the endpoint's rule, not merely that
        // the contract would refuse.
        const auto reply = store->respond(bad);
        ASSERT_TRUE(reply.has_value());
        EXPECT_EQ(reply->body[u"code"].toInt(), demo::kMalformedRequestCode);
        EXPECT_EQ(reply->body[u"msg"].toString(), QString::fromUtf16(c.refusal));
    }
}

TEST_F(DemoContractStoreTest, a_malformed_request_gets_the_refusal_envelope_before_the_rule_answers) {
    const qsizetype before = backend.requests().size();
    // The id is sent as the text "7" through the app's own API. The answer must still count as ok:
    // the refusal travels as a normal envelope with a code and a message, not as a transport
    // error, so the app can show the message.
    auto refused = answered(CheckstandApi().cartGoodsRemove({{u"channel"_s, Json(0)}, {u"id"_s, Json(u"7"_s)}}));
    ASSERT_TRUE(refused.ok()) << refused.error().message.toStdString();
    EXPECT_EQ(refused->code, demo::kMalformedRequestCode);
    EXPECT_EQ(refused->msg, u"参数错误：id 应为整数"_s);
    EXPECT_EQ(backend.requests().size(), before + 1);  // the request was read, and answered once
}

// The scenarios fail on what the store refused over the network: it keeps each
// refusal with its endpoint; an answer asked of the store directly (a fault
// that drops a key on purpose) is not kept.
TEST_F(DemoContractStoreTest, each_refusal_over_the_network_is_kept_with_its_endpoint) {
    // Shows that installing the store leaves no refusal behind, so the single entry expected at
    // the end can only come from the requests of this test.
    EXPECT_TRUE(store->contractRefusals().isEmpty());
    auto taken = answered(CheckstandApi().cartGoodsRemove({{u"channel"_s, Json(0)}, {u"id"_s, Json(7)}}));
    ASSERT_TRUE(taken.ok()) << taken.error().message.toStdString();
    EXPECT_NE(taken->code, demo::kMalformedRequestCode);
    auto refused = answered(CheckstandApi().cartGoodsRemove({{u"channel"_s, Json(0)}, {u"id"_s, Json(7)}, {u"memberId"_s, Json(3)}}));
    ASSERT_TRUE(refused.ok()) << refused.error().message.toStdString();
    EXPECT_EQ(refused->code, demo::kMalformedRequestCode);
    EXPECT_EQ(refused->msg, u"参数错误：未知参数 memberId"_s);
    // Malformed too, because its id is a text, but handed straight to the store. It must get a
    // reply and yet leave no trace in the kept refusals.
    fixture::RecordedRequest direct = contractRequest("POST", "", R"({"channel":0,"id":"7"})");
    direct.path = u"/api/store/v1/assistant/cart/remove"_s;
    ASSERT_TRUE(store->respond(direct).has_value());
    // Comparing the whole list proves three things at once: the request over the network is kept,
    // the accepted one is not, and neither is the direct one. An entry reads method, path without
    // its leading slash, a colon and the message.
    EXPECT_EQ(store->contractRefusals(),
              QStringList{u"POST api/store/v1/assistant/cart/remove: 参数错误：未知参数 memberId"_s});
}

// A multipart form carries no JSON keys: the upload is not read as a JSON body.
TEST_F(DemoContractStoreTest, a_multipart_form_is_not_read_as_json_keys) {
    fixture::RecordedRequest upload = contractRequest("POST", "", "--b\r\nContent-Disposition: form-data; name=\"file\"\r\n\r\nx\r\n--b--\r\n");
    upload.path = u"/api/common/v1/attach/global-upload"_s;
    upload.headers.append({QByteArray("Content-Type"), QByteArray("multipart/form-data; boundary=b")});
    // With the multipart content type the body passes even in strict mode, though its bytes are no
    // JSON at all.
    EXPECT_FALSE(demo::refusalOf(upload, demo::UndeclaredKeys::refused).has_value());
    // The counter-check: the same bytes without the header are read as JSON and refused. This
    // shows that the header alone makes the difference, not the upload path or a check that takes
    // anything.
    upload.headers.clear();
    EXPECT_TRUE(demo::refusalOf(upload, demo::UndeclaredKeys::refused).has_value());
}

// The demo run (scripts/run) ignores a key it does not read, as the back-end does.
TEST(DemoContractDemoRun, the_demo_run_ignores_a_key_it_does_not_read) {
    // Declared before the store, which holds on to it, so that it is destroyed after the store. A
    // plain backend is enough, as the request is handed to the store directly.
    fixture::FixtureBackend backend;
    // refuseUndeclaredKeys is left at its default on purpose; that default is what this test pins
    // down.
    demo::DemoStore store(backend, {.seedFolder = kelo::demo::seedDir()});
    ASSERT_TRUE(store.install().ok());
    fixture::RecordedRequest request = contractRequest("GET", "orderId=9&isQuery=true&memberId=0", "");
    request.path = u"/api/store/v1/assistant/onAccount/check-order-pay"_s;
    // Called without a second argument, so this also fixes the default of refusalOf: undeclared
    // keys are ignored. The same query with memberId=0 is refused in the strict endpoint table
    // above.
    EXPECT_FALSE(demo::refusalOf(request).has_value());
    const auto reply = store.respond(request);
    ASSERT_TRUE(reply.has_value());
    // Not a check for success: order 9 may well be turned down by the endpoint's own rule. It only
    // has to get as far as that rule.
    EXPECT_NE(reply->body[u"code"].toInt(), demo::kMalformedRequestCode);
}

}  // namespace
