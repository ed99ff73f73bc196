// CheckstandApi against the fixture back-end: each method's request on the
// wire (method, path, query, body in key order), its messages, and the
// reading of scripted answers, refusals, broken bodies and transport errors.
#include "model_fixtures.h"
#include "pages/checkstand/api/checkstand_api.h"
#include "request/api/tests/api_test_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace std::chrono_literals;
using namespace kelo;
using namespace Qt::StringLiterals;
using kelo::fixture::FixtureAction;
using kelo::fixture::FixtureRule;

namespace checkstand_api_test {

// Scripts an answer per endpoint, calls the matching CheckstandApi method and checks the request
// sent, the outcome and the toasts. A rule must be added before its call; it serves later calls to
// that path until a newer rule replaces it. Outcomes are flattened to one text, so that methods
// with different models fit into one table. Toasts, requests and rules last for a whole test,
// which is why loops clear what they are about to count. LogCapture collects the module's log
// lines for the tests that check which key path is named.
Json envelope(qint64 code, Json msg, Json data = {}) {
    return Json::object({{"code", code}, {"msg", std::move(msg)}, {"data", std::move(data)}});
}

// "" when the call was taken or refused with an envelope that reads, else
// what the cashier is told of its unknown outcome.
template <typename T>
Future<QString> outcome(const Future<ApiOutcome<T>>& f) {
    // answer() is non-null for a taken and for a refused call, so unknown() is dereferenced only
    // when it is the one outcome left. A refusal gives "" too; tests that have to tell it from a
    // taken call use codeAndMsg.
    return f.map([](const ApiOutcome<T>& r) -> QString { return r.answer() ? QString() : u"unknown: " + r.unknown()->told; });
}

// The code and message of a taken or refused call, or "unknown: " and what
// the cashier is told of it.
template <typename T>
Future<QString> codeAndMsg(const Future<ApiOutcome<T>>& f) {
    // The three outcomes exclude each other, so after the first two checks unknown() must be set.
    // A refusal and a taken answer share one form, such as "7001 已下架" and "0 成功"; the "unknown: "
    // prefix keeps a lost answer from looking like either.
    return f.map([](const ApiOutcome<T>& r) -> QString {
        if (const Refusal* refused = r.refusal()) return QString::number(refused->code) + u' ' + refused->message;
        if (const T* a = r.taken()) return QString::number(a->code) + u' ' + a->msg;
        return u"unknown: " + r.unknown()->told;
    });
}

Json::Object obj(const char* json) {
    return test::parseJson(json).toObject();
}

// The lines this module logs while it lives.
class LogCapture {
public:
    // Empties the shared list first, so each capture counts from zero.
    LogCapture() {
        lines().clear();
        // The handler is a plain function pointer, so the lambda can't capture anything, and the
        // lines go to a static list instead of a member. The category may be null and is checked
        // before the comparison. Messages of other categories are dropped while the capture lives;
        // they are not passed on to the previous handler.
        previous_ = qInstallMessageHandler([](QtMsgType, const QMessageLogContext& context, const QString& text) {
            if (context.category && qstrcmp(context.category, "kelo.checkstand_api") == 0) lines() << text;
        });
    }
    // Puts the earlier handler back, so a capture belongs in the smallest scope around the call it
    // watches.
    ~LogCapture() { qInstallMessageHandler(previous_); }
    static QStringList& lines() {
        // Outlives the capture: the lines stay readable after it ends, until the next one clears
        // them.
        static QStringList captured;
        return captured;
    }

private:
    QtMessageHandler previous_;
};

class CheckstandApiTest : public test::ApiTest {
protected:
    void answer(const char* path, Json body, int status = 200) {
        backend.addRule({.path = QString::fromLatin1(path), .status = status, .body = std::move(body)});
    }
    // Code 0 with the golden fixture as "data".
    void answerData(const char* path, const char* fixtureName) {
        // For fixtures that hold only the "data" part. GoodsAndCateInterface is a whole envelope
        // already and goes through answer() instead; wrapping it here would nest one envelope
        // inside another.
        answer(path, envelope(0, QStringLiteral("ok"), test::loadFixture(fixtureName)));
    }
    // For bodies that a Json value can't express: none at all, malformed text, or an object with a
    // repeated key.
    void answerRaw(const char* path, QByteArray raw, int status = 200) {
        backend.addRule({.path = QString::fromLatin1(path), .status = status, .rawBody = std::move(raw)});
    }

    // Every method, with the request it must send. `given` is the map the
    // caller hands over (JSON text, "" for none); a POST sends it as its body.
    struct Call {
        const char* method;
        const char* path;
        const char* given;
        const char* query;  // the raw query text
        // nullptr means the body must equal `given`, byte for byte. It differs from "", which
        // demands that no body was sent.
        const char* body;   // the body as sent; "" for none
        // Returns text, because the methods complete with different models and one table needs a
        // single type.
        std::function<Future<QString>(const Json::Object&)> call;
    };
    // The lambdas hold `this` and call the fixture's api, so the rows are valid only while the
    // test object lives. A new endpoint needs a row here to be covered by the two tests that loop
    // over the table.
    std::vector<Call> everyMethod() {
        using M = const Json::Object&;
        // The expected texts fix the encoding and the order. "V 1+2" becomes V%201%2B2, because a
        // bare plus could be read as a space, and the short URL has its colon and slashes escaped.
        // The text "0" and the number 0 look alike in a query. In a body, 18.0 keeps its fraction
        // and goods 2 stays ahead of goods 1.
        return {
            {"GET", "api/store/v1/assistant/goods/get-list",
             R"({"channel":0,"name":"","memberId":12,"deskId":0,"isEatIn":true})",
             "channel=0&name=&memberId=12&deskId=0&isEatIn=true", "",
             [this](M m) { return codeAndMsg(api.goodsAndCateListGet(m)); }},
            {"GET", "api/store/v1/assistant/goods/get-one", R"({"channel":"0","id":1001})", "channel=0&id=1001", "",
             [this](M m) { return codeAndMsg(api.goodsDetailGet(m, false)); }},
            {"POST", "api/store/v1/assistant/goods/get-batch-one",
             R"({"channel":2,"goodsList":[{"id":1001},{"id":1002}]})", "", nullptr,
             [this](M m) { return codeAndMsg(api.goodsDetailBatchGet(m)); }},
            {"POST", "api/store/v1/assistant/cart/get-list-post",
             R"({"channel":2,"memberId":9527,"orderType":2,"deskId":12,"cartType":2})", "", nullptr,
             [this](M m) { return codeAndMsg(api.cartListPost(m)); }},
            {"POST", "api/store/v1/assistant/cart/add", R"({"channel":0,"goodsId":1001,"num":1,"price":18.0})", "",
             nullptr, [this](M m) { return codeAndMsg(api.goodsAddToCart(m)); }},
            {"POST", "api/store/v1/assistant/cart/batch-add", R"({"goodsList":[{"goodsId":2},{"goodsId":1}]})", "",
             nullptr, [this](M m) { return codeAndMsg(api.goodsBatchAddToCart(m)); }},
            {"POST", "api/store/v1/assistant/cart/cartAddSub", R"({"channel":0,"id":5561,"num":-1})", "", nullptr,
             [this](M m) { return codeAndMsg(api.goodsAddMinusFromCart(m)); }},
            {"POST", "api/store/v1/assistant/cart/remove", R"({"channel":0,"id":5561,"deskId":12,"cartType":2})", "",
             nullptr, [this](M m) { return codeAndMsg(api.cartGoodsRemove(m)); }},
            {"POST", "api/store/v1/assistant/cart/empty-cart", "", "", R"({"channel":0})",
             [this](M) { return codeAndMsg(api.cartGoodsEmpty()); }},
            {"GET", "api/store/v1/assistant/cart/check-goods", "", "channel=0", "",
             [this](M) { return codeAndMsg(api.cartGoodsCheck()); }},
            {"GET", "api/store/v1/assistant/cart/get-store-must-plan", R"({"deskId":12,"orderType":2})",
             "deskId=12&orderType=2", "", [this](M m) { return codeAndMsg(api.storeMustPlanGet(m)); }},
            {"GET", "api/store/v1/assistant/setting/noGoodsSetting", "", "", "",
             [this](M) { return codeAndMsg(api.unNumberedGoodsConfig()); }},
            {"GET", "api/store/v1/assistant/member/assistantMemberCouponVerifyDetail", "", "verifyCode=V%201%2B2", "",
             [this](M) { return codeAndMsg(api.couponVerifyDetailGet(QStringLiteral("V 1+2"))); }},
            {"POST", "api/store/v1/assistant/member/assistantMemberCouponConfirmVerify", R"({"id":66001})", "", nullptr,
             [this](M m) { return codeAndMsg(api.couponConfirmVerify(m)); }},
            {"GET", "api/application/v1/creditShop/verify-detail", "", "verifyCode=C87654321", "",
             [this](M) { return codeAndMsg(api.verifyDetailGet(QStringLiteral("C87654321"))); }},
            {"POST", "api/application/v1/creditShop/confirm-verify",
             R"({"creditShopOrderId":880001,"goods":[{"attrStruct":[{"id":722,"name":"半糖","num":1}],)"
             R"("goodsId":1001,"goodsType":0,"num":1,"specId":11}]})",
             "", nullptr, [this](M m) { return codeAndMsg(api.confirmMallVerify(m)); }},
            {"GET", "api/sale/v1/douyinVerify/saleCertificatePrepare",
             R"({"shortUrl":"https://v.douyin.com/x","couponType":-1})",
             "shortUrl=https%3A%2F%2Fv.douyin.com%2Fx&couponType=-1", "",
             [this](M m) { return codeAndMsg(api.tiktokVerifyGoodsLiSearch(m)); }},
            {"POST", "api/sale/v1/meituan/tuangou/meituanCouponPrepare", "", "", R"({"code":"0123456789"})",
             [this](M) { return codeAndMsg(api.meituanVerifyGoodsLsSearch(QStringLiteral("0123456789"))); }},
        };
    }
    // The call with its given map.
    Future<QString> run(const Call& c) { return c.call(*c.given ? obj(c.given) : Json::Object()); }

    CheckstandApi api;
};

TEST_F(CheckstandApiTest, every_method_sends_its_request) {
    for (const Call& c : everyMethod()) {
        // Without this the size check below would count the requests of earlier rows too.
        backend.clearRequests();
        // The envelope carries null data, so the "0 成功" expected next also shows that a code 0
        // without data is a taken call for every method in the table.
        answer(c.path, envelope(0, QStringLiteral("成功")));
        EXPECT_EQ(await(run(c)).toStdString(), "0 成功") << c.path;
        // Exactly one request: a call that was repeated or that triggered another one would fail
        // here. It must be an ASSERT, as the lines below read the last request.
        ASSERT_EQ(backend.requests().size(), 1) << c.path;
        EXPECT_EQ(last().method.toStdString(), c.method) << c.path;
        EXPECT_EQ(fixture::normalizedPath(last().path).toStdString(), c.path);
        EXPECT_EQ(last().query.toStdString(), c.query) << c.path;
        // A POST sends the given map as it stands, keys in their order.
        EXPECT_EQ(last().body.toStdString(), c.body ? c.body : c.given) << c.path;
    }
    // No method announces success, not even the goods list, which shows a message by a rule of its
    // own.
    EXPECT_TRUE(nav.toasts.isEmpty()) << nav.toasts.join(u'|').toStdString();
}

TEST_F(CheckstandApiTest, every_method_passes_refusals_and_failures_to_its_caller) {
    // The requests that change the store: their lost answer is the caller's to tell.
    const QStringList changes{u"api/store/v1/assistant/cart/add"_s, u"api/store/v1/assistant/cart/batch-add"_s,
                              u"api/store/v1/assistant/cart/cartAddSub"_s, u"api/store/v1/assistant/cart/remove"_s,
                              u"api/store/v1/assistant/cart/empty-cart"_s,
                              u"api/store/v1/assistant/member/assistantMemberCouponConfirmVerify"_s,
                              u"api/application/v1/creditShop/confirm-verify"_s};
    // Each method meets a refusal, an empty body, an envelope that doesn't read and a dropped
    // connection, in that order. Only the first may come back with a code.
    for (const Call& c : everyMethod()) {
        const std::string path = c.path;
        answer(c.path, envelope(7001, QStringLiteral("已下架")));
        EXPECT_EQ(await(run(c)).toStdString(), "7001 已下架") << path;
        // No body, or one whose envelope does not read: nothing tells what
        // the back-end did.
        answerRaw(c.path, QByteArray());
        // Only the prefix is compared, because the words after it vary: the goods list tells where
        // the reading failed, other methods give the general network text.
        EXPECT_TRUE(await(run(c)).startsWith(u"unknown: ")) << path;
        // The key is "message" and not "msg". Although code 0 is there, the envelope doesn't read,
        // and a success must not be assumed from the code alone.
        answer(c.path, Json::object({{"code", 0}, {"message", "ok"}}));
        EXPECT_TRUE(await(run(c)).startsWith(u"unknown: ")) << path;
        // A dropped connection: unknown, never a refusal. A read's is told by
        // the client; a change's is held back for its caller, which tells it
        // once it knows what the back-end did.
        nav.toasts.clear();
        // The toasts were cleared just before, since the unreadable answers above left some
        // behind; the counts below are for this drop alone.
        backend.addRule({.path = QString::fromLatin1(c.path), .action = FixtureAction::Drop});
        const QString dropped = await(run(c));
        ASSERT_TRUE(dropped.startsWith(u"unknown: ")) << path << ": " << dropped.toStdString();
        // cartAddSub stays in the list of changes although its messages are off: it must show no
        // toast either, and only the check of the held-back text is skipped for it.
        if (changes.contains(QString::fromLatin1(c.path))) {
            // The count change goes without messages: nothing was held back.
            if (path != "api/store/v1/assistant/cart/cartAddSub") {
                EXPECT_TRUE(dropped.startsWith(u"unknown: [411]:: ")) << path << ": " << dropped.toStdString();
            }
            EXPECT_TRUE(nav.toasts.isEmpty()) << path << ": " << nav.toasts.join(u'|').toStdString();
        } else if (path != "api/store/v1/assistant/goods/get-one") {  // asked here without messages
            // A read shows exactly one toast for a lost answer; two would mean that the client and
            // the method both told the cashier. The goods list is excused from the "[411]:: "
            // prefix because it shows the bare text.
            ASSERT_EQ(nav.toasts.size(), 1) << path << ": " << nav.toasts.join(u'|').toStdString();
            EXPECT_TRUE(nav.toasts.at(0).startsWith(u"[411]:: ") || path == "api/store/v1/assistant/goods/get-list")
                << path << ": " << nav.toasts.at(0).toStdString();
        }
    }
}

TEST_F(CheckstandApiTest, answers_carry_their_models) {
    // This fixture brings its own envelope, so it is answered as it stands. An ASSERT on both the
    // result and its data comes before each look into a model, here and in the blocks below.
    answer("api/store/v1/assistant/goods/get-list", test::loadFixture("GoodsAndCateInterface"));
    auto menu = answered(api.goodsAndCateListGet({}));
    ASSERT_TRUE(menu && menu->data) << (menu ? "no data" : menu.error().message.toStdString());
    EXPECT_EQ(menu->data->list.size(), 3);

    answerData("api/store/v1/assistant/goods/get-one", "GoodsDetailModel");
    auto detail = answered(api.goodsDetailGet({}));
    ASSERT_TRUE(detail && detail->data);
    EXPECT_EQ(detail->data->appOptionalGoods->at(0).goodsInfo.size(), 2);

    answerData("api/store/v1/assistant/goods/get-batch-one", "GoodsDetailBatchModel");
    auto batch = answered(api.goodsDetailBatchGet({}));
    ASSERT_TRUE(batch && batch->data);
    // One entry may carry a non-zero code inside a batch whose own code is 0. The batch is still
    // taken, so a caller has to check the code of each entry before using its details.
    EXPECT_EQ(batch->data->goodsList.at(1).code, 314001);

    answerData("api/store/v1/assistant/cart/get-list-post", "CartListModel");
    auto cart = answered(api.cartListPost({}));
    ASSERT_TRUE(cart && cart->data);
    // This id is 2^53 + 1, the first whole number a double can't hold. Read through a double it
    // would come back as 9007199254740992 and name another cart line, so ids must stay integers
    // from the text to the model.
    EXPECT_EQ(cart->data->list.at(0).id, 9007199254740993LL);

    answerData("api/store/v1/assistant/cart/check-goods", "CartgoodsCheckModel");
    auto check = answered(api.cartGoodsCheck());
    ASSERT_TRUE(check && check->data);
    EXPECT_EQ(check->data->count, 1);

    answerData("api/store/v1/assistant/cart/get-store-must-plan", "GetStoreMustPlanResp");
    auto plan = answered(api.storeMustPlanGet({}));
    ASSERT_TRUE(plan && plan->data);
    EXPECT_EQ(plan->data->planId, 12);

    answer("api/store/v1/assistant/setting/noGoodsSetting",
           envelope(0, QStringLiteral("ok"), test::parseJson(R"({"name":"无码商品","open":true,"orderUnit":false})")));
    auto config = answered(api.unNumberedGoodsConfig());
    ASSERT_TRUE(config && config->data);
    EXPECT_TRUE(config->data->open);

    answerData("api/store/v1/assistant/member/assistantMemberCouponVerifyDetail",
               "AssistantMemberCouponVerifyDetailResp");
    auto coupon = answered(api.couponVerifyDetailGet(QStringLiteral("V12345678")));
    ASSERT_TRUE(coupon && coupon->data);
    EXPECT_EQ(coupon->data->id, 66001);

    answerData("api/application/v1/creditShop/verify-detail", "CreditShopVerifyDetailResp");
    auto mall = answered(api.verifyDetailGet(QStringLiteral("C87654321")));
    ASSERT_TRUE(mall && mall->data);
    EXPECT_EQ(mall->data->goods.attributeList.size(), 2);

    answerData("api/sale/v1/douyinVerify/saleCertificatePrepare", "TiktokVerifyGoodsLsModel");
    auto douyin = answered(api.tiktokVerifyGoodsLiSearch({}));
    ASSERT_TRUE(douyin && douyin->data);
    EXPECT_EQ(douyin->data->goodsMap->size(), 2);

    answerData("api/sale/v1/meituan/tuangou/meituanCouponPrepare", "MeituanVerifyPrepareResp");
    auto meituan = answered(api.meituanVerifyGoodsLsSearch(QStringLiteral("0123456789")));
    ASSERT_TRUE(meituan && meituan->data);
    // The value is 2^33 and needs more than 32 bits; a narrower integer anywhere on the way would
    // cut it.
    EXPECT_EQ(meituan->data->meituanCouponId, 8589934592LL);

    // The add answer's data is never read, whatever it holds.
    answer("api/store/v1/assistant/cart/add", envelope(0, QStringLiteral("ok"), test::parseJson(R"({"id": 5561})")));
    auto added = answered(api.goodsAddToCart({}));
    ASSERT_TRUE(added);
    EXPECT_EQ(added->code, 0);
    // The answer held {"id": 5561}, yet data stays none. Because it is never read, its shape can't
    // turn an add that was carried out into an unknown outcome.
    EXPECT_FALSE(added->data);

    // Code 0 without "data" is an envelope without data.
    answer("api/store/v1/assistant/cart/get-list-post", Json::object({{"code", 0}, {"msg", "ok"}}));
    auto bare = answered(api.cartListPost({}));
    ASSERT_TRUE(bare);
    // A taken call may still come without data, so callers check both, the outcome first and then
    // its data.
    EXPECT_FALSE(bare->data);
    EXPECT_TRUE(nav.toasts.isEmpty()) << nav.toasts.join(u'|').toStdString();
}

TEST_F(CheckstandApiTest, goods_list_shows_only_the_bare_message_by_its_own_rule) {
    struct Case {
        Json answer;
        bool showToast;
        const char* toast;  // nullptr: none
        const char* result;
    };
    // Codes 0 and kNoGoodsCode keep silent; any other code shows the bare text if there is one and
    // showToast is true. For 5001 that gives a toast with true and none with false, while the
    // result is the same. With a null msg nothing is shown, yet the refusal still carries a text.
    // In the last row the missing code makes the outcome unknown, but the message is shown all the
    // same.
    const Case cases[] = {
        {envelope(5001, QStringLiteral("门店休息中")), true, "门店休息中", "5001 门店休息中"},
        {envelope(CheckstandApi::kNoGoodsCode, QStringLiteral("暂无商品")), true, nullptr, "314004 暂无商品"},
        {envelope(5001, QStringLiteral("门店休息中")), false, nullptr, "5001 门店休息中"},
        {envelope(0, QStringLiteral("成功")), true, nullptr, "0 成功"},
        // No text to show: nothing shown, and the refusal carries the client's words.
        {envelope(5001, Json()), true, nullptr, "5001 网络异常，请稍后"},
        // No code is neither 0 nor the empty menu: the text shows, and the answer does not read.
        {Json::object({{"msg", "门店休息中"}}), true, "门店休息中", "unknown: 数据解析失败(GoodsAndCateInterface.code: missing)"},
    };
    for (const Case& c : cases) {
        nav.toasts.clear();
        answer("api/store/v1/assistant/goods/get-list", c.answer);
        EXPECT_EQ(await(codeAndMsg(api.goodsAndCateListGet({}, c.showToast))).toStdString(), c.result);
        // The whole list is compared, so a second toast or one with the code in front, as other
        // methods show it, would fail.
        EXPECT_EQ(nav.toasts, c.toast ? QStringList{QString::fromUtf8(c.toast)} : QStringList()) << c.result;
    }
    // A transport failure: the client stays silent, the rule shows its text,
    // and the outcome is unknown (never a refusal) with that text.
    nav.toasts.clear();
    backend.addRule({.path = QStringLiteral("api/store/v1/assistant/goods/get-list"), .action = FixtureAction::Drop});
    auto dropped = await(api.goodsAndCateListGet({}));
    ASSERT_TRUE(dropped.unknown());
    EXPECT_FALSE(dropped.refusal());
    // The toast is the very text the outcome carries, and it is shown once. A caller of this
    // method with showToast on has no need to show it again.
    EXPECT_EQ(nav.toasts, QStringList{dropped.unknown()->told});
}

TEST_F(CheckstandApiTest, refusals_come_back_with_the_clients_message_setting) {
    struct Case {
        const char* path;
        std::function<Future<QString>()> call;
        bool toast;
    };
    // Only the toast depends on the message setting. goodsDetailGet appears twice, silent when
    // given false and with a toast when the argument is left out, while goodsAddMinusFromCart
    // takes no such argument and is silent on its own.
    const Case cases[] = {
        {"api/store/v1/assistant/cart/cartAddSub", [&] { return codeAndMsg(api.goodsAddMinusFromCart({})); }, false},
        {"api/store/v1/assistant/goods/get-one", [&] { return codeAndMsg(api.goodsDetailGet({}, false)); }, false},
        {"api/store/v1/assistant/goods/get-one", [&] { return codeAndMsg(api.goodsDetailGet({})); }, true},
        {"api/store/v1/assistant/cart/remove", [&] { return codeAndMsg(api.cartGoodsRemove({})); }, true},
        {"api/store/v1/assistant/cart/add", [&] { return codeAndMsg(api.goodsAddToCart({})); }, true},
        {"api/store/v1/assistant/cart/get-list-post", [&] { return codeAndMsg(api.cartListPost({})); }, true},
    };
    for (const Case& c : cases) {
        nav.toasts.clear();
        answer(c.path, envelope(7001, QStringLiteral("已下架")));
        // The code and words reach the caller in the silent rows too, so a caller that turned the
        // messages off can still tell the cashier itself.
        EXPECT_EQ(await(c.call()).toStdString(), "7001 已下架") << c.path;
        EXPECT_EQ(nav.toasts, c.toast ? QStringList{QStringLiteral("[7001] 已下架")} : QStringList()) << c.path;
    }
}

TEST_F(CheckstandApiTest, emptying_the_cart_names_the_desk_only_when_given) {
    // The desk decides whether both keys are sent. A cartType of 2 without a desk is dropped and
    // leaves {"channel":0}; desk 12 without a type sends "cartType":0. The texts also fix the
    // order of the keys, with deskId ahead of cartType.
    const struct {
        std::optional<qint64> cartType;
        std::optional<qint64> deskId;
        const char* body;
    } cases[] = {
        {std::nullopt, std::nullopt, R"({"channel":0})"},
        {2, std::nullopt, R"({"channel":0})"},
        {2, 12, R"({"channel":0,"deskId":12,"cartType":2})"},
        {std::nullopt, 12, R"({"channel":0,"deskId":12,"cartType":0})"},
    };
    answer("api/store/v1/assistant/cart/empty-cart", envelope(0, QStringLiteral("ok")));
    for (const auto& c : cases) {
        // "" would be given for a refusal as well, so this line only shows that an answer was
        // read; the body below is what the case is about.
        EXPECT_EQ(await(outcome(api.cartGoodsEmpty(c.cartType, c.deskId))).toStdString(), "");
        EXPECT_EQ(last().body.toStdString(), c.body);
    }
}

TEST_F(CheckstandApiTest, broken_answers_end_in_a_local_envelope_or_an_error) {
    const char* const path = "api/store/v1/assistant/cart/get-list-post";
    auto call = [&] { return codeAndMsg(api.cartListPost({})); };
    // Status 400 carries the back-end's envelope; a missing msg gets the client's text.
    answer(path, envelope(5001, QStringLiteral("购物车不存在")), 400);
    EXPECT_EQ(await(call()).toStdString(), "5001 购物车不存在");
    // At status 400 an envelope with nothing but a code is still a refusal, and the client fills
    // in the words. At status 200, further down, an envelope without "msg" doesn't read at all.
    answer(path, Json::object({{"code", 5002}}), 400);
    EXPECT_EQ(await(call()).toStdString(), "5002 网络异常，请稍后");
    // A refusal at status 400 is shown with "::" after the bracket, unlike the "[7001] 已下架" of a
    // refusal at status 200.
    EXPECT_EQ(nav.toasts, (QStringList{QStringLiteral("[5001]:: 购物车不存在"), QStringLiteral("[5002]:: 网络异常，请稍后")}));
    nav.toasts.clear();
    // An answer that does not read tells nothing of what the back-end did:
    // unknown, the cashier told of a network failure (a read's by the call).
    const std::string unreadable = "unknown: " + t().feedback.networkError.toStdString();
    // A body without "msg" at status 200 does not read.
    answer(path, Json::object({{"code", 0}, {"data", Json()}}));
    EXPECT_EQ(await(call()).toStdString(), unreadable);
    // No body at all.
    answerRaw(path, QByteArray());
    EXPECT_EQ(await(call()).toStdString(), unreadable);
    // Valid JSON, but no object, so there is no envelope to read a code from.
    answerRaw(path, "null");
    EXPECT_EQ(await(call()).toStdString(), unreadable);
    // Data its model cannot read: the log names the key path.
    Json cart = test::loadFixture("CartListModel");
    // Takes a required field from the second cart line. The position is counted from zero, hence
    // the "[1]" in the log line expected below.
    cart.find(u"list")->toArray()[1].remove(u"memberPrice");
    answer(path, envelope(0, QStringLiteral("ok"), cart));
    {
        // Opened only now, so that the unreadable bodies above can't add to the count of one line.
        LogCapture log;
        EXPECT_EQ(await(call()).toStdString(), unreadable);
        ASSERT_EQ(LogCapture::lines().size(), 1);
        EXPECT_TRUE(LogCapture::lines().at(0).endsWith(u"[1]: GoodsCartStruct.memberPrice: missing"))
            << LogCapture::lines().at(0).toStdString();
    }
    // One toast for each of the four unreadable answers: no "msg", no body, "null" and the spoiled
    // cart. They all have the same words, so the key path is found in the log and not in what the
    // cashier sees.
    EXPECT_EQ(nav.toasts, QStringList(4, t().feedback.networkError)) << nav.toasts.join(u'|').toStdString();

    // Bodies that are no envelope, and transport failures: unknown, never a
    // refusal, with the text the cashier is told, whatever the method.
    QByteArray deep(10000, '[');
    // Ten thousand arrays inside one another, with correct closing brackets. The reader has to end
    // this with an outcome instead of running out of stack.
    deep += QByteArray(10000, ']');
    // None of these may pass for an answer. The first has a readable envelope of code 0, but
    // status 500 outweighs it. "code":"0" is a text and isn't converted. In "\xC3\x28" the first
    // byte announces a two-byte character and the second can't continue one, so the text is not
    // valid UTF-8. The last rule starts from a whole answer and delivers it cut.
    const FixtureRule failures[] = {
        {.path = QString::fromLatin1(path), .status = 500, .body = envelope(0, QStringLiteral("ok"))},
        {.path = QString::fromLatin1(path), .rawBody = "<html>502 Bad Gateway</html>", .contentType = "text/html"},
        {.path = QString::fromLatin1(path), .rawBody = "[1,2,3]"},
        {.path = QString::fromLatin1(path), .rawBody = R"({"code":0,"msg":"ok","data":{"count")"},
        {.path = QString::fromLatin1(path), .rawBody = R"({"code":"0","msg":"ok"})"},
        {.path = QString::fromLatin1(path), .rawBody = "{\"code\":0,\"msg\":\"\xC3\x28\"}"},
        {.path = QString::fromLatin1(path), .rawBody = deep},
        {.path = QString::fromLatin1(path), .action = FixtureAction::Drop},
        {.path = QString::fromLatin1(path), .body = envelope(0, u"ok"_s, cart), .action = FixtureAction::Truncate},
    };
    for (const FixtureRule& rule : failures) {
        backend.addRule(rule);
        auto r = await(api.cartListPost({}));
        // The message tells which wrong outcome came instead. The exact words aren't compared,
        // since they differ between the failures; they only have to be there.
        ASSERT_TRUE(r.unknown()) << (r.refusal() ? r.refusal()->message.toStdString() : "taken");
        EXPECT_FALSE(r.unknown()->told.isEmpty());
        EXPECT_FALSE(r.answer());
    }
}

TEST_F(CheckstandApiTest, unreadable_data_names_its_key_path_in_the_log) {
    struct Case {
        const char* path;
        const char* fixture;
        const char* edit;  // key path removed from the fixture
        std::function<Future<QString>()> call;
        const char* error;
    };
    // The edit path and the expected error describe the same place: "goods/1/goodsId" turns into
    // "goods: [1]: GetStoreMustPlanGoodsItem.goodsId". The outermost name is that of the
    // envelope's type, so the Douyin row starts with TiktokVerifyGoodsLsInterface and the other
    // two with BaseApiModelEx.
    const Case cases[] = {
        {"api/store/v1/assistant/cart/get-store-must-plan", "GetStoreMustPlanResp", "goods/1/goodsId",
         [&] { return outcome(api.storeMustPlanGet({})); },
         "BaseApiModelEx.data: GetStoreMustPlanResp.goods: [1]: GetStoreMustPlanGoodsItem.goodsId: missing"},
        {"api/application/v1/creditShop/verify-detail", "CreditShopVerifyDetailResp", "goods/stock",
         [&] { return outcome(api.verifyDetailGet(QStringLiteral("C1"))); },
         "BaseApiModelEx.data: CreditShopVerifyDetailResp.goods: CreditShopVerifyDetailGoods.stock: missing"},
        {"api/sale/v1/douyinVerify/saleCertificatePrepare", "TiktokVerifyGoodsLsModel", "goodsMap/0/skuId",
         [&] { return outcome(api.tiktokVerifyGoodsLiSearch({})); },
         "TiktokVerifyGoodsLsInterface.data: TiktokVerifyGoodsLsModel.goodsMap: [0]: "
         "SaleDouyinVerifyCertificatePrepareItem.skuId: missing"},
    };
    for (const Case& c : cases) {
        // std::nullopt as the new value removes the key, which makes the error "missing" and not
        // one about a wrong type.
        answer(c.path, envelope(0, QStringLiteral("ok"),
                                test::edited(test::loadFixture(c.fixture), QString::fromLatin1(c.edit), std::nullopt)));
        LogCapture log;
        EXPECT_EQ(await(c.call()).toStdString(), "unknown: " + t().feedback.networkError.toStdString());
        ASSERT_EQ(LogCapture::lines().size(), 1) << c.path;
        // Compared at the end only, as the log line has text in front of the key path.
        EXPECT_TRUE(LogCapture::lines().at(0).endsWith(QString::fromLatin1(c.error))) << LogCapture::lines().at(0).toStdString();
    }
}

TEST_F(CheckstandApiTest, awkward_texts_and_repeated_keys_read_as_json_has_them) {
    // A lone surrogate survives as text; of repeated keys the last wins.
    answerRaw("api/store/v1/assistant/setting/noGoodsSetting",
              R"({"code":0,"msg":"ok","data":{"name":"无码\ud83d","open":false,"orderUnit":true,"open":true}})");
    auto config = answered(api.unNumberedGoodsConfig());
    ASSERT_TRUE(config && config->data) << (config ? "no data" : config.error().message.toStdString());
    // U+D83D is the first half of a surrogate pair and stands alone here. It must be kept as the
    // single code unit it is, neither dropped nor replaced.
    EXPECT_EQ(config->data->name, QStringLiteral("无码") + QChar(0xD83D));
    EXPECT_TRUE(config->data->open);
    EXPECT_EQ(Json::write(config->data->toJson()), QByteArray(R"({"name":"无码\ud83d","open":true,"orderUnit":true})"));
}

TEST_F(CheckstandApiTest, a_20_mb_goods_list_reads) {
    // 2,000 tiles with long descriptions: the size of a big menu, read in one go.
    const Json golden = test::loadFixture("GoodsAndCateInterface");
    Json tile = golden[u"data"][u"list"].at(0);
    // 9,000 characters in each of 2,000 tiles make 18 MB; the tile's other fields bring the body
    // above the 20 MB asserted below.
    tile.set(QStringLiteral("describe"), QString(9'000, u'a'));
    const QByteArray head = Json::write(tile);
    QByteArray body = R"({"code":0,"msg":"ok","data":{"count":2000,"discountRights":10,"cateList":[],"list":[)";
    body.reserve(qsizetype(2000) * (head.size() + 8) + 200);
    for (int i = 0; i < 2000; ++i) {
        if (i) body += ',';
        // Takes the closing brace off the written tile and appends a second "id", which spares
        // writing 2,000 trees. The ids run from 100000 to 101999, and the check of the last one
        // fails if the first "id" of a record should win.
        body += head.chopped(1) + R"(,"id":)" + QByteArray::number(100000 + i) + '}';  // the last "id" wins
    }
    body += R"(],"canOrder":true,"canNotOrderTip":"","orderUnit":false}})";
    // Guards the test itself: if the golden tile shrinks, the size named in the title would
    // otherwise get lost unnoticed.
    ASSERT_GT(body.size(), 20'000'000);
    answerRaw("api/store/v1/assistant/goods/get-list", std::move(body));
    // Waits by hand in order to allow 60 seconds for the big body. The optional stays empty until
    // the callback has run, so it must not be read before waitFor has returned true.
    std::optional<Result<GoodsAndCateInterface>> r;
    api.goodsAndCateListGet({}).then(&receiver, [&](const ApiOutcome<GoodsAndCateInterface>& v) { r = test::envelopeOf(v); });
    ASSERT_TRUE(test::waitFor([&] { return r.has_value(); }, 60s));
    ASSERT_TRUE(*r && (*r)->data) << (*r ? "no data" : r->error().message.toStdString());
    EXPECT_EQ((*r)->data->list.size(), 2000);
    EXPECT_EQ((*r)->data->list.last().id, 101999);
}

// The golden goods-list answer with another list of goods.
Json withList(Json menu, Json::Array list) {
    // Works on a copy of "data" and puts it back into the envelope, leaving the golden answer of
    // the caller as it was. Other keys keep their golden values, "count" included, so the count
    // needn't match the new list.
    Json data = menu[u"data"];
    data.set(QStringLiteral("list"), Json(std::move(list)));
    menu.set(QStringLiteral("data"), std::move(data));
    return menu;
}

TEST_F(CheckstandApiTest, a_goods_record_or_batch_entry_that_does_not_read_fails_the_read) {
    // Each case spoils the record of id 3 in a list of good ones: the read
    // fails, with one log line naming the record and what does not read.
    const Json golden = test::loadFixture("GoodsAndCateInterface");
    // The list's fixture is a whole envelope, hence the step through "data"; the batch fixture is
    // the data part alone and begins with goodsList.
    const Json tile = golden[u"data"][u"list"].at(0);
    const Json batchGolden = test::loadFixture("GoodsDetailBatchModel");
    const Json detail = batchGolden[u"goodsList"].at(0);
    struct Case {
        const char* what;
        std::function<void(Json&)> spoil;  // on the record of id 3
        const char* log;
        const char* named = "id 3";  // the record the log line names
    };
    // A required number fails in three ways: key missing, value null, value of the wrong kind.
    // None of them may be read as a price or stock of 0.
    const Case listCases[] = {
        {"no price", [](Json& g) { g.remove(u"minPrice"); }, "minPrice"},
        {"a null price", [](Json& g) { g.set(QStringLiteral("minPrice"), Json()); }, "minPrice"},
        {"a text where a number belongs", [](Json& g) { g.set(QStringLiteral("stock"), QStringLiteral("many")); }, "stock"},
    };
    // Five records are read from the answer's tree; 400 (an answer read
    // off the UI thread) each as it is parsed.
    const auto listOf = [&](const std::function<void(Json&)>& spoil, qint64 count = 5) {
        Json::Array list;
        for (qint64 id = 1; id <= count; ++id) {
            Json g = tile;
            g.set(QStringLiteral("id"), id);
            // Runs after the id is set, so that a case can replace the id itself. Ids start at 1
            // and positions at 0, which puts the spoiled record at "[2]" in the errors expected
            // below.
            if (id == 3) spoil(g);
            list.push_back(std::move(g));
        }
        return list;
    };
    // Both sizes must give the same errors and the same records, as they are read in different
    // ways. A change to one of the two readers that is not made in the other shows up here.
    for (const qint64 count : {5, 400}) {
        for (const Case& c : listCases) {
            answer("api/store/v1/assistant/goods/get-list", withList(golden, listOf(c.spoil, count)));
            LogCapture log;
            auto r = answered(api.goodsAndCateListGet({}));
            ASSERT_FALSE(r) << c.what << " of " << count;
            EXPECT_TRUE(r.error().message.contains(u"list: [2]: "_s)) << r.error().message.toStdString();
            EXPECT_TRUE(r.error().message.contains(QString::fromLatin1(c.log))) << r.error().message.toStdString();
            ASSERT_EQ(LogCapture::lines().size(), 1) << c.what << " of " << count;
            const QString logged = LogCapture::lines().at(0);
            // "unreadable: " is 12 characters long, so mid() leaves what the log says after it.
            // That part must also be found in the error handed to the caller, which keeps log and
            // outcome from naming different causes.
            EXPECT_TRUE(r.error().message.contains(logged.mid(logged.indexOf(u"unreadable: ") + 12)))
                << logged.toStdString();
        }
        // A long name and a repeated id are records like any other, kept in
        // the answer's order.
        for (const auto& spoil : std::vector<std::function<void(Json&)>>{
                 [](Json& g) { g.set(QStringLiteral("name"), QString(1 << 20, u'a')); },
                 [](Json& g) { g.set(QStringLiteral("id"), qint64(2)); }}) {
            answer("api/store/v1/assistant/goods/get-list", withList(golden, listOf(spoil, count)));
            auto r = answered(api.goodsAndCateListGet({}));
            ASSERT_TRUE(r && r->data) << count;
            // For the repeated id the size is the proof: list[1] has id 2 in both cases, but
            // records merged by id would leave one fewer. The last id shows that nothing behind
            // the odd record was lost.
            ASSERT_EQ(r->data->list.size(), count);
            EXPECT_EQ(r->data->list[1].id, 2);
            EXPECT_EQ(r->data->list.last().id, count);
        }
    }

    // A batch: an entry that does not read fails the whole read, as the list
    // does; a detail without specs, a long name or an id answered twice is an
    // entry like any other and comes back as answered.
    const auto batchOf = [&](const std::function<void(Json&)>& spoil) {
        Json::Array list;
        for (qint64 id = 1; id <= 5; ++id) {
            Json g = detail;
            g.set(QStringLiteral("id"), id);
            // Code 0 on each entry means that its details are expected to be there. It is set
            // before the spoiling, so that the "text code" case can replace it.
            g.set(QStringLiteral("code"), qint64(0));
            if (id == 3) spoil(g);
            list.push_back(std::move(g));
        }
        return envelope(0, QStringLiteral("ok"), Json::object({{"goodsList", Json(std::move(list))}}));
    };
    const Case unreadable[] = {
        {"a detail that is no object", [](Json& g) { g.set(QStringLiteral("goods"), Json::array()); }, "goods"},
        {"no goods at all", [](Json& g) { g.remove(u"goods"); }, "goods"},
        {"a text code", [](Json& g) { g.set(QStringLiteral("code"), QStringLiteral("0")); }, "code"},
    };
    // Each case runs through both forms of the batch call, which have to agree on what is
    // unreadable.
    for (const Case& c : unreadable) {
        answer("api/store/v1/assistant/goods/get-batch-one", batchOf(c.spoil));
        LogCapture log;
        auto r = answered(api.goodsDetailBatchGet({}));
        ASSERT_FALSE(r) << c.what;
        ASSERT_EQ(LogCapture::lines().size(), 1) << c.what;
        EXPECT_TRUE(LogCapture::lines().at(0).contains(u"goodsList: [2]"_s)) << LogCapture::lines().at(0).toStdString();
        EXPECT_TRUE(LogCapture::lines().at(0).contains(QString::fromLatin1(c.log))) << LogCapture::lines().at(0).toStdString();
        // The stored form comes after the log was counted, so a line written by this second call
        // doesn't disturb the count of one.
        answer("api/store/v1/assistant/goods/get-batch-one", batchOf(c.spoil));
        EXPECT_FALSE(answered(api.goodsDetailBatchGetStored({}))) << c.what;
    }
    struct Kept {
        const char* what;
        std::function<void(Json&)> spoil;
        // The default suits the cases that leave the id alone. With the id answered twice, the
        // third entry repeats 2 and comes back as "2:0", in its place and not merged with the
        // second.
        const char* ids = "1:0 2:0 3:0 4:0 5:0";  // id:code of the entries read
    };
    const Kept kept[] = {
        {"no spec list", [](Json& g) { Json d = g[u"goods"]; d.remove(u"spec"); g.set(QStringLiteral("goods"), std::move(d)); }},
        {"an empty spec list", [](Json& g) { Json d = g[u"goods"]; d.set(QStringLiteral("spec"), Json::array()); g.set(QStringLiteral("goods"), std::move(d)); }},
        {"a 1 MB name", [](Json& g) { Json d = g[u"goods"]; d.set(QStringLiteral("name"), QString(1 << 20, u'a')); g.set(QStringLiteral("goods"), std::move(d)); }},
        {"an id answered twice", [](Json& g) { g.set(QStringLiteral("id"), qint64(2)); }, "1:0 2:0 2:0 4:0 5:0"},
    };
    for (const Kept& c : kept) {
        answer("api/store/v1/assistant/goods/get-batch-one", batchOf(c.spoil));
        auto r = answered(api.goodsDetailBatchGet({}));
        ASSERT_TRUE(r && r->data) << c.what;
        QStringList got;
        // Joins id and code in the order of the answer, so one comparison covers the number of
        // entries, their order and their codes.
        for (const GoodsBatchResp& g : r->data->goodsList) got << QStringLiteral("%1:%2").arg(g.id).arg(g.code);
        EXPECT_EQ(got.join(u' ').toStdString(), c.ids) << c.what;
        answer("api/store/v1/assistant/goods/get-batch-one", batchOf(c.spoil));
        auto stored = answered(api.goodsDetailBatchGetStored({}));
        ASSERT_TRUE(stored) << c.what;
        EXPECT_EQ(stored->goodsList.size(), 5) << c.what;
    }
}

TEST_F(CheckstandApiTest, a_goods_list_read_as_it_is_parsed_holds_each_record_as_its_tree_reads) {
    // Records read straight from the answer's text, and those that read
    // only through their tree (a repeated key), each as GoodsListStruct
    // reads the record's tree: escaped texts, numbers as reals, nulls,
    // unknown blocks. A list of 400 is parsed on one thread, one of 3,000
    // (over 4 MB) a slice per thread.
    const Json golden = test::loadFixture("GoodsAndCateInterface");
    const Json tile = golden[u"data"][u"list"].at(0);
    const auto value = [](const char* text) { return *Json::parse(QByteArrayView(text)); };
    // Six kinds of records take turns by i % 6: 0 is plain, 1 has escapes in its name, 2 numbers
    // of the other kind, 3 nulls, 4 blocks the model doesn't know, 5 a repeated price key. Every
    // stretch of six records thus mixes all of them, wherever a long list is divided.
    const auto record = [&](int i) -> QByteArray {
        Json g = tile;
        g.set(u"id"_s, qint64(1000 + i));
        switch (i % 6) {
        case 2:
            // Record 2 gets the id 1002.7, which reads as 1002, and its cateIds [1.9, -2] read as
            // [1, -2]. maxPrice goes the other way, from an int to a real field.
            g.set(u"id"_s, 1000.7 + i);  // cut toward zero
            g.set(u"cateIds"_s, value("[1.9, -2]"));
            g.set(u"maxPrice"_s, qint64(7));
            g.set(u"stock"_s, 5.5);
            g.set(u"salesCount"_s, 3.7);
            break;
        case 3:
            for (const char16_t* key : {u"type", u"realPrice", u"goodsCodes", u"productSns", u"limitedTimeDiscount"})
                g.set(QString::fromUtf16(key), Json());
            break;
        case 4:
            // newcomerPrice is given as a text here, which this block's reader takes. The unknown
            // blocks that follow have nested lists and objects, so skipping them means finding
            // their true end and not the next bracket.
            g.set(u"newcomerActivity"_s, value(R"({"newcomerPrice":"12.5","newcomerUsable":true})"));
            g.set(u"unknownBlock"_s, value(R"({"a":[1,{"b":[true,null,"\u4e2d"]}],"c":{}})"));
            g.set(u"unknownList"_s, value("[[],[{}]]"));
            break;
        default: break;
        }
        // Kinds 1 and 5 are made in the written text, because a tree holds the decoded name and
        // one value per key and so can't carry them.
        QByteArray r = Json::write(g);
        // Written as a back-end may write them: escapes, a repeated key.
        if (i % 6 == 1) r.replace(R"("name":")", R"("name":"\"\\\u00e9\ud83d\ude00\n\/)");
        // The first of the two prices is "x", which would fail as a number. The record reads only
        // if the later value, the golden one, replaces it.
        if (i % 6 == 5) r.replace(R"("minPrice":)", R"("minPrice":"x","minPrice":)");
        return r;
    };
    for (const int count : {400, 3000}) {
        QByteArray body = R"({"code":0,"msg":"ok","data":{"count":)" + QByteArray::number(count) +
                          R"(,"discountRights":10,"cateList":[],"list":[)";
        for (int i = 0; i < count; ++i) body += (i ? "," : "") + record(i);
        body += R"(],"canOrder":true,"canNotOrderTip":"","orderUnit":false}})";
        // Parsed by itself, as the yardstick for the comparison below. The body is then passed on
        // as a copy and stays whole.
        const Result<Json> tree = Json::parse(body);
        ASSERT_TRUE(tree) << tree.error().message.toStdString();
        answerRaw("api/store/v1/assistant/goods/get-list", body);
        std::optional<Result<GoodsAndCateInterface>> r;
        api.goodsAndCateListGet({}).then(&receiver, [&](const ApiOutcome<GoodsAndCateInterface>& v) { r = test::envelopeOf(v); });
        ASSERT_TRUE(test::waitFor([&] { return r.has_value(); }, 60s));
        ASSERT_TRUE(*r && (*r)->data) << (*r ? "no data" : r->error().message.toStdString());
        const QList<GoodsListStruct>& list = (*r)->data->list;
        ASSERT_EQ(list.size(), count);
        for (int i = 0; i < count; ++i) {
            Result<GoodsListStruct> expected = GoodsListStruct::fromJson((*tree)[u"data"][u"list"].at(i));
            ASSERT_TRUE(expected) << i << ": " << expected.error().message.toStdString();
            // Compares the written form of both records, which covers the written fields without
            // listing them here. Stopping at the first difference keeps one wrong rule from
            // printing thousands of records.
            ASSERT_EQ(json::toText(list[i]).toStdString(), json::toText(*expected).toStdString()) << "record " << i;
        }
        // The comparison above would miss a mistake that both ways of reading share, so a few
        // values are stated outright. left(4) covers the quote, the backslash, the é and the first
        // half of the emoji, which takes two UTF-16 units.
        EXPECT_EQ(list[1].name.left(4), u"\"\\\u00e9"_s + QChar(0xD83D));
        EXPECT_EQ(list[2].id, 1002);
        EXPECT_EQ(list[2].cateIds, (QList<qint64>{1, -2}));
        // stock was 5.5 and must stay a real number; unlike the ids it isn't cut to a whole one.
        EXPECT_TRUE(list[2].stock.isReal());
        // A null for this list reads as an empty list and doesn't fail the record.
        EXPECT_EQ(list[3].goodsCodes, QList<QString>());
        // The golden price, not the "x" written in front of it.
        EXPECT_EQ(list[5].minPrice, golden[u"data"][u"list"].at(0)[u"minPrice"].toReal());
    }
}

TEST_F(CheckstandApiTest, a_goods_list_record_reads_its_texts_and_numbers_to_their_values) {
    // The third record of a list written as a back-end may write it, in a
    // list read from its tree (5 records) and one read as it is parsed
    // (400): each field's value set out here, not taken from another read.
    const Json golden = test::loadFixture("GoodsAndCateInterface");
    const QByteArray tile = Json::write(golden[u"data"][u"list"].at(0));
    const QString name = golden[u"data"][u"list"].at(0)[u"name"].toString();
    QString chinese;
    // 3,413 characters of three UTF-8 bytes each give 10,239 bytes, about the size of the plain 10
    // KB name but with a third of its length in characters. Going through 40 different ones lets a
    // shifted or repeated piece show up.
    for (int i = 0; i < 3413; ++i) chinese += QChar(0x5BAB + i % 40);
    const QString emoji = QString::fromUcs4(U"\U0001F600");
    // The goods's own name (the mark has one too), with a text before it.
    const auto named = [&name](const QByteArray& before) { return QByteArray(R"("name":")" + before + name.toUtf8() + '"'); };
    struct Case {
        const char* what;
        QByteArray from, to;  // replaced in the record's text
        std::function<void(const GoodsListStruct&)> check;
    };
    // The number cases put a new value in front and leave the old one under the key "x", which the
    // model skips: "minPrice": turns into "minPrice":-1.5e-3,"x": followed by the golden price.
    // That way the old value needn't be known. An id of -1.9e3 is written like a real but means a
    // whole number and reads as -1900, while a stock of 1e2 stays real with the value 100.
    const Case cases[] = {
        {"a 10 KB name", named(""), named(QByteArray(10240, 'n')),
         [name](const GoodsListStruct& g) { EXPECT_EQ(g.name, QString(10240, u'n') + name); }},
        {"a 10 KB Chinese name", named(""), named(chinese.toUtf8()),
         [chinese, name](const GoodsListStruct& g) { EXPECT_EQ(g.name, chinese + name); }},
        {"escapes", named(""), named(R"(\"\\\/\b\f\n\r\t\u0041\u4e2D\ud83d\ude00)"),
         [emoji, name](const GoodsListStruct& g) { EXPECT_EQ(g.name, u"\"\\/\b\f\n\r\tA\u4e2d"_s + emoji + name); }},
        {"unicode", named(""), named("\xC3\xA9\xE6\x9D\xAF\xF0\x9F\x98\x80"),
         [emoji, name](const GoodsListStruct& g) { EXPECT_EQ(g.name, u"\u00e9\u676f"_s + emoji + name); }},
        {"a negative price with an exponent", R"("minPrice":)", R"("minPrice":-1.5e-3,"x":)",
         [](const GoodsListStruct& g) { EXPECT_EQ(g.minPrice, -0.0015); }},
        {"a price with a capital exponent", R"("minPrice":)", R"("minPrice":2.50E+1,"x":)",
         [](const GoodsListStruct& g) { EXPECT_EQ(g.minPrice, 25.0); }},
        {"a decimal price", R"("minPrice":)", R"("minPrice":9.95,"x":)",
         [](const GoodsListStruct& g) { EXPECT_EQ(g.minPrice, 9.95); }},
        {"a long decimal price", R"("minPrice":)", R"("minPrice":12345678901234567890.125,"x":)",
         [](const GoodsListStruct& g) { EXPECT_EQ(g.minPrice, 12345678901234567890.125); }},
        {"an id with an exponent", R"("id":3)", R"("id":-1.9e3)",
         [](const GoodsListStruct& g) { EXPECT_EQ(g.id, -1900); }},
        {"a real stock", R"("stock":)", R"("stock":1e2,"x":)",
         [](const GoodsListStruct& g) { EXPECT_TRUE(g.stock.isReal()); EXPECT_EQ(g.stock.toReal(), 100.0); }},
    };
    const auto listOf = [&](const QByteArray& from, const QByteArray& to, int count) {
        // "count" says 1 whatever the number of records, so the size checks further down also show
        // that the list is read to its end and not up to the stated count.
        QByteArray body = R"({"code":0,"msg":"ok","data":{"count":1,"discountRights":10,"cateList":[],"list":[)";
        for (int id = 1; id <= count; ++id) {
            QByteArray record = tile;
            // Gives each record its own id and keeps the former value under "was", a key the model
            // skips. It must come before the replacement below, because one case looks for "id":3,
            // which only exists from here on.
            record.replace(R"("id":)", QByteArray(R"("id":)" + QByteArray::number(id) + R"(,"was":)"));
            if (id == 3) {
                const qsizetype at = record.indexOf(from);
                // If the golden tile changes and the text is no longer found, the case would test
                // nothing; this makes it fail instead.
                EXPECT_GE(at, 0) << from.toStdString();
                record.replace(at, from.size(), to);
            }
            body += QByteArray((id > 1 ? "," : "") + record);
        }
        return QByteArray(body + R"(],"canOrder":true,"canNotOrderTip":"","orderUnit":false}})");
    };
    const auto read = [&](QByteArray body) {
        answerRaw("api/store/v1/assistant/goods/get-list", std::move(body));
        std::optional<Result<GoodsAndCateInterface>> r;
        api.goodsAndCateListGet({}).then(&receiver, [&](const ApiOutcome<GoodsAndCateInterface>& v) { r = test::envelopeOf(v); });
        EXPECT_TRUE(test::waitFor([&] { return r.has_value(); }, 60s));
        // If no answer came in time, an error takes its place, so the callers fail at their own
        // ASSERT instead of reading an empty optional.
        return r.value_or(Result<GoodsAndCateInterface>(Error::type(u"no answer"_s)));
    };
    for (const int count : {5, 400}) {
        for (const Case& c : cases) {
            // The checks sit in lambdas and helpers shared by many cases; the trace adds the name
            // of the case and the list size to any failure.
            SCOPED_TRACE(std::string(c.what) + " of " + std::to_string(count));
            Result<GoodsAndCateInterface> r = read(listOf(c.from, c.to, count));
            ASSERT_TRUE(r && r->data) << (r ? "no data" : r.error().message.toStdString());
            ASSERT_EQ(r->data->list.size(), count);
            c.check(r->data->list[2]);
            // The record behind the altered one must still read properly. An escape or number
            // whose end was misjudged would show up here first.
            EXPECT_EQ(r->data->list[3].id, 4);
        }
        // Malformed: a cut character, a number without its fraction, a bad
        // escape. The answer is no JSON: nothing is known of it, and the
        // cashier is told where the text breaks; no goods.
        for (const auto& [from, to] : std::vector<std::pair<QByteArray, QByteArray>>{
                 {named(""), named("\xE6\x9D\"")},
                 {R"("minPrice":)", R"("minPrice":1.e5,"x":)"},
                 {named(""), named(R"(\x)")}}) {
            SCOPED_TRACE(to.toStdString() + " of " + std::to_string(count));
            Result<GoodsAndCateInterface> r = read(listOf(from, to, count));
            ASSERT_FALSE(r);
            // Malformed text is reported by its byte position, not by a key path as for a record
            // that is good JSON but doesn't fit the model. One bad record spoils the whole answer,
            // and the records before it aren't handed out.
            EXPECT_TRUE(r.error().message.contains(u"JSON parse error at byte "_s)) << r.error().message.toStdString();
        }
    }
}

TEST_F(CheckstandApiTest, a_damaged_list_of_many_records_fails_with_one_log_line) {
    const Json golden = test::loadFixture("GoodsAndCateInterface");
    Json tile = golden[u"data"][u"list"].at(0);
    // Removed from the template, so each of the 5,000 copies lacks its price and there is no good
    // record among them.
    tile.remove(u"minPrice");
    Json::Array list;
    for (qint64 id = 1; id <= 5000; ++id) {
        tile.set(QStringLiteral("id"), id);
        list.push_back(tile);
    }
    answer("api/store/v1/assistant/goods/get-list", withList(golden, std::move(list)));
    LogCapture log;
    auto r = answered(api.goodsAndCateListGet({}));
    ASSERT_FALSE(r);
    // The error names the first record of the list even though all are damaged, which keeps the
    // report the same from run to run however the reading is divided.
    EXPECT_TRUE(r.error().message.contains(u"list: [0]: "_s)) << r.error().message.toStdString();
    // One line for the whole answer and not one per record; otherwise a single bad menu would
    // flood the log with 5,000.
    EXPECT_EQ(LogCapture::lines().size(), 1);
}

}  // namespace checkstand_api_test
