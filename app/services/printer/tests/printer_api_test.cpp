// The printer endpoints against the fixture back-end: each request as it
// arrives (method, path with or without its leading slash, query, body), the
// toast switch, the failed-task collection's paging and the receipt report's
// store check and errors.
#include "api_test_support.h"
#include "services/printer/kelo_printer_api.h"
#include "utils/device_id.h"
#include "utils/preference_store.h"

#include <QTemporaryDir>
#include <QUrl>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <functional>

using namespace kelo;
using namespace Qt::StringLiterals;
using fixture::FixtureAction;
using fixture::FixtureReply;
using fixture::FixtureRule;

namespace {

class PrinterApiTest : public test::ApiTest {
public:
    // The back-end's code: 0 taken, its refusal's; none when no answer was read.
    template <typename T>
    std::optional<qint64> codeOf(const Future<ApiOutcome<T>>& f) {
        const ApiOutcome<T> r = await(f);
        if (r.taken()) return 0;
        if (const Refusal* no = r.refusal()) return no->code;
        return std::nullopt;
    }
};

Json parsed(const char* text) {
    auto j = Json::parse(QByteArray(text));
    EXPECT_TRUE(j.ok()) << text;
    return j ? *j : Json();
}

Json refusal() { return Json::object({{"code", 7}, {"msg", "refused"}}); }

TEST_F(PrinterApiTest, every_endpoint_sends_its_request_and_shows_a_refusal_as_the_table_says) {
    struct Case {
        const char* method;
        const char* path;  // as sent
        std::string query;
        std::string body;
        bool toast;
        std::function<std::optional<qint64>(PrinterApiTest&, const KeloPrinterApi&)> call;
    };
    BrandPrinter printer;
    printer.name = u"Front"_s;
    printer.storeId = 12;
    const std::string printerBody = "{\"data\":" + Json::write(printer.toJson()).toStdString() + "}";
    BrandPrinterConfigSet routing;
    routing.goodsIds = {3};
    routing.printerId = 8;
    routing.storeId = 12;
    const std::string routingBody = Json::write(routing.toJson()).toStdString();
    const std::string device = KeloDeviceId::getDeviceId().toStdString();
    const std::string deviceQuery = QString::fromUtf8(QUrl::toPercentEncoding(KeloDeviceId::getDeviceId())).toStdString();
    const Case cases[] = {
        {"GET", "api/brand/v1/printer/store/brandPrinterList",
         "deviceLocation=-1&equipmentNo=EQ1&page=1&pageSize=100&storeId=12", "", true,
         [](auto& t, const KeloPrinterApi& a) {
             return t.codeOf(a.printerListGet({.equipmentNo = u"EQ1"_s, .storeId = 12}));
         }},
        {"GET", "api/brand/v1/printer/store/brandPrinterGet", "id=8&storeId=12", "", true,
         [](auto& t, const KeloPrinterApi& a) { return t.codeOf(a.printerInfoGet(8, 12)); }},
        {"POST", "api/brand/v1/printer/store/brandPrinterSave", "", printerBody, true,
         [printer](auto& t, const KeloPrinterApi& a) { return t.codeOf(a.printerSave(printer)); }},
        {"POST", "api/brand/v1/printer/store/brandPrinterDelete", "", R"({"id":8,"storeId":12})", true,
         [](auto& t, const KeloPrinterApi& a) { return t.codeOf(a.printerDelete(8, 12)); }},
        {"POST", "api/brand/v1/printer/store/brandPrinterChangeStatus", "", R"({"id":8,"storeId":12,"status":0})", true,
         [](auto& t, const KeloPrinterApi& a) { return t.codeOf(a.printerStatusChange(8, 0, 12)); }},
        {"POST", "/api/brand/v1/printer/store/brandPrinterNameChange", "", R"({"id":8,"storeId":12,"name":"吧台 \"2\""})",
         true, [](auto& t, const KeloPrinterApi& a) { return t.codeOf(a.printerNameChange(8, u"吧台 \"2\""_s, 12)); }},
        {"POST", "api/brand/v1/printer/store/brandPrinterClear", "", R"({"id":8,"storeId":12})", true,
         [](auto& t, const KeloPrinterApi& a) { return t.codeOf(a.printerClearQueue(8, 12)); }},
        {"GET", "api/brand/v1/printer/store/brandPrinterGoodsGet", "printerId=8&storeId=12", "", true,
         [](auto& t, const KeloPrinterApi& a) { return t.codeOf(a.printerGoodsGet(8, 12)); }},
        {"POST", "api/brand/v1/printer/store/brandPrinterGoodsSet", "", routingBody, true,
         [routing](auto& t, const KeloPrinterApi& a) { return t.codeOf(a.printerGoodsSet(routing)); }},
        {"POST", "api/brand/v1/printer/store/BrandPrinterLocalTest", "",
         R"({"equipmentNo":"EQ1","ipAddress":"10.0.0.9","paperType":1,"storeId":12,"type":0,"deviceLocation":1})", true,
         [](auto& t, const KeloPrinterApi& a) {
             return t.codeOf(a.printerTest({.equipmentNo = u"EQ1"_s, .ipAddress = u"10.0.0.9"_s, .paperType = 1,
                                            .storeId = 12, .type = 0, .deviceLocation = 1}));
         }},
        {"GET", "api/brand/v1/printer/store/brandPrinterTaskList",
         "page=2&pageSize=20&printerId=8&printType=-1&status=2&orderNo=N%201&equipmentNo=" + deviceQuery, "", true,
         [](auto& t, const KeloPrinterApi& a) {
             return t.codeOf(a.printerTaskListGet({.page = 2, .printerId = 8, .status = 2, .orderNo = u"N 1"_s}));
         }},
        {"GET", "api/brand/v1/printer/store/brandPrinterTaskList",
         "page=1&pageSize=20&printerId=0&printType=-1&status=-1&equipmentNo=" + deviceQuery, "", false,
         [](auto& t, const KeloPrinterApi& a) { return t.codeOf(a.printerTaskListGet({}, false)); }},
        {"POST", "api/brand/v1/printer/store/brandPrinterTaskReprint", "", R"({"taskIds":[4,5]})", true,
         [](auto& t, const KeloPrinterApi& a) { return t.codeOf(a.printerTaskReprint({4, 5})); }},
        {"POST", "api/brand/v1/printer/store/brandPrinterTaskDelete", "", R"({"taskIds":[]})", true,
         [](auto& t, const KeloPrinterApi& a) { return t.codeOf(a.printerTaskDelete({})); }},
    };
    ASSERT_FALSE(device.empty());
    const KeloPrinterApi api;
    for (const Case& c : cases) {
        backend.clearRequests();
        nav.toasts.clear();
        backend.addRule({.method = c.method, .path = fixture::normalizedPath(QString::fromLatin1(c.path)), .body = refusal()});
        EXPECT_EQ(c.call(*this, api), 7) << c.path;
        ASSERT_EQ(backend.requests().size(), 1) << c.path;
        const auto& r = last();
        EXPECT_EQ(r.method, QByteArray(c.method)) << c.path;
        EXPECT_EQ(r.path.toStdString(), "/" + std::string(c.path[0] == '/' ? c.path + 1 : c.path)) << c.path;
        EXPECT_EQ(r.query.toStdString(), c.query) << c.path;
        EXPECT_EQ(r.body.toStdString(), c.body) << c.path;
        EXPECT_EQ(nav.toasts, c.toast ? QStringList{u"[7] refused"_s} : QStringList{}) << c.path;
    }
}

TEST_F(PrinterApiTest, answers_carry_their_records) {
    backend.addRule({.path = u"api/brand/v1/printer/store/brandPrinterList"_s,
                     .body = parsed(
                         R"({"code":0,"msg":"ok","data":{"count":1,"list":[{"createTime":"t","deviceLocation":2,"id":5,)"
                         R"("ipAddress":"/dev/usb/lp0","name":"Bar","paperType":1,"printerBrandString":"",)"
                         R"("printerType":[],"status":1,"type":0,"typeString":""}]}})")});
    const auto listOutcome = await(KeloPrinterApi().printerListGet({.storeId = 12}));
    const auto* list = listOutcome.taken();
    ASSERT_TRUE(list);
    ASSERT_TRUE(list->data);
    ASSERT_EQ(list->data->list.size(), 1);
    EXPECT_EQ(list->data->list[0].ipAddress, u"/dev/usb/lp0"_s);
    EXPECT_EQ(list->data->list[0].printerBrand, -1);

    backend.addRule({.path = u"api/brand/v1/printer/store/brandPrinterGet"_s,
                     .body = parsed(
                         R"({"code":0,"msg":"ok","data":{"data":{"name":"Bar","printerBrand":0,)"
                         R"("printerData":{"key":"","sn":""},"status":1,"storeId":12,"id":5,"kitchenNum":2}}})")});
    const auto infoOutcome = await(KeloPrinterApi().printerInfoGet(5, 12));
    const auto* info = infoOutcome.taken();
    ASSERT_TRUE(info);
    ASSERT_TRUE(info->data);
    EXPECT_EQ(info->data->data.id, 5);
    EXPECT_EQ(info->data->data.kitchenNum, 2);

    backend.addRule({.path = u"api/brand/v1/printer/store/brandPrinterTaskList"_s,
                     .body = parsed(R"({"code":0,"msg":"ok","data":{}})")});
    const auto tasksOutcome = await(KeloPrinterApi().printerTaskListGet({}));
    const auto* tasks = tasksOutcome.taken();
    ASSERT_TRUE(tasks);
    ASSERT_TRUE(tasks->data);
    EXPECT_EQ(tasks->data->count, 0);

    // A required key missing in a row leaves the answer unread; a missing data is no error.
    backend.addRule({.path = u"api/brand/v1/printer/store/brandPrinterList"_s,
                     .body = parsed(R"({"code":0,"msg":"ok","data":{"count":1,"list":[{"id":5}]}})")});
    const auto unread = await(KeloPrinterApi().printerListGet({}));
    ASSERT_TRUE(unread.unknown());
    EXPECT_TRUE(unread.unknown()->answerUnread);
    backend.addRule({.path = u"api/brand/v1/printer/store/brandPrinterGoodsGet"_s,
                     .body = parsed(R"({"code":0,"msg":"ok"})")});
    const auto routingOutcome = await(KeloPrinterApi().printerGoodsGet(5, 12));
    const auto* routing = routingOutcome.taken();
    ASSERT_TRUE(routing);
    EXPECT_FALSE(routing->data);
}

// Pages answered by a function of the page asked for.
FixtureRule taskPages(std::function<Json(qint64 page)> page) {
    return {.path = u"api/brand/v1/printer/store/brandPrinterTaskList"_s,
            .respond = [page](const fixture::RecordedRequest& r) {
                const QUrlQuery q(r.query);
                return FixtureReply{.body = page(q.queryItemValue(u"page"_s).toLongLong())};
            }};
}

Json taskPage(qint64 count, std::initializer_list<qint64> ids) {
    Json::Array list;
    for (qint64 id : ids) list.push_back(Json::object({{"taskId", id}, {"printerId", 1}, {"status", 2}}));
    return Json::object({{"code", 0}, {"msg", "ok"}, {"data", Json::object({{"count", count}, {"list", Json(list)}})}});
}

TEST_F(PrinterApiTest, failed_task_collection_pages_silently_until_the_count_or_a_page_adds_nothing) {
    struct Case {
        const char* what;
        std::function<Json(qint64)> page;
        std::optional<QSet<qint64>> ids;
        qsizetype requests;
    } cases[] = {
        {"empty first page", [](qint64) { return taskPage(0, {}); }, QSet<qint64>{}, 1},
        {"three pages up to the count",
         [](qint64 p) { return p == 1 ? taskPage(5, {1, 2}) : p == 2 ? taskPage(5, {3, 4}) : taskPage(5, {5}); },
         QSet<qint64>{1, 2, 3, 4, 5}, 3},
        {"the same page again", [](qint64) { return taskPage(50, {1, 2}); }, QSet<qint64>{1, 2}, 2},
        {"refused on page two", [](qint64 p) { return p == 1 ? taskPage(4, {1, 2}) : refusal(); }, std::nullopt, 2},
        {"no data", [](qint64) { return parsed(R"({"code":0,"msg":"ok"})"); }, std::nullopt, 1},
    };
    for (const Case& c : cases) {
        backend.clearRequests();
        nav.toasts.clear();
        backend.addRule(taskPages(c.page));
        EXPECT_EQ(await(KeloPrinterApi().failedPrinterTaskIdsGet()), c.ids) << c.what;
        ASSERT_EQ(backend.requests().size(), c.requests) << c.what;
        for (qsizetype i = 0; i < backend.requests().size(); ++i) {
            const QUrlQuery q(backend.requests()[i].query);
            EXPECT_EQ(q.queryItemValue(u"page"_s), QString::number(i + 1)) << c.what;
            EXPECT_EQ(q.queryItemValue(u"pageSize"_s), u"100"_s) << c.what;
            EXPECT_EQ(q.queryItemValue(u"status"_s), u"2"_s) << c.what;
            EXPECT_EQ(q.queryItemValue(u"printType"_s), u"-1"_s) << c.what;
            EXPECT_FALSE(q.hasQueryItem(u"orderNo"_s)) << c.what;
        }
        EXPECT_TRUE(nav.toasts.isEmpty()) << c.what;
    }
}

TEST_F(PrinterApiTest, a_receipt_goes_out_only_for_the_signed_in_store_and_fails_with_the_answer) {
    QTemporaryDir dir;
    auto opened = PreferenceStore::open(dir.filePath(u"prefs.json"_s));
    ASSERT_TRUE(opened);
    PreferenceStore& prefs = **opened;
    const QString path = u"api/store/v1/store/local-printer-notify"_s;
    const KeloPrinterApi api;
    auto notify = [&](std::optional<QString> remark, qint64 brand, qint64 store) {
        return await(api.localPrinterNotify(31, remark ? 2 : 1, remark, brand, store, &prefs));
    };
    backend.addRule({.path = path, .body = parsed(R"({"code":0,"msg":"ok"})")});

    // Nobody signed in, then another store, then another brand: nothing is sent.
    const QString mismatch = u"打印回执所属门店与当前登录门店不一致"_s;
    auto r = notify({}, 3, 12);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().message, mismatch);
    ASSERT_TRUE(prefs.setString(u"KELO_USR_TOKEN"_s, u"tok"_s));
    ASSERT_TRUE(prefs.setInt(u"KELO_BRAND_ID"_s, 3));
    ASSERT_TRUE(prefs.setInt(u"KELO_STORE_ID"_s, 12));
    EXPECT_FALSE(notify({}, 3, 13));
    EXPECT_FALSE(notify({}, 4, 12));
    EXPECT_TRUE(backend.requests().isEmpty());

    ASSERT_TRUE(notify({}, 3, 12)) << "signed in to the receipt's store";
    EXPECT_EQ(last().body, R"({"taskId":31,"status":1})");
    ASSERT_TRUE(notify(u"纸尽"_s, 3, 12));
    EXPECT_EQ(last().body, R"({"taskId":31,"status":2,"remark":"纸尽"})");

    struct Case {
        FixtureRule rule;
        const char* error;  // how the message begins
    } cases[] = {
        {{.path = path, .body = refusal()}, "local-printer-notify: 7 refused"},
        // A lost or unreadable answer: no envelope, its code and words read as null.
        {{.path = path, .action = FixtureAction::Drop}, "local-printer-notify: null null"},
        {{.path = path, .body = parsed(R"({"code":"0"})")}, "local-printer-notify: null null"},
    };
    for (const Case& c : cases) {
        backend.addRule(c.rule);
        auto failed = notify({}, 3, 12);
        ASSERT_FALSE(failed) << c.error;
        EXPECT_TRUE(failed.error().message.startsWith(QString::fromUtf8(c.error))) << failed.error().message.toStdString();
    }
    EXPECT_TRUE(nav.toasts.isEmpty());
}

}  // namespace
