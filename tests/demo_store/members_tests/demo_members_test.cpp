// The demo members through the app's member and pay-password calls: the
// lookup by mobile, member code and id, the refusal of an unknown one, the
// drawer's keyword list, the registration, the pay password, the charge the
// sale makes and the state kept across a restart.
#include "demo_area_test_support.h"
#include "pages/checkstand/api/checkstand_api.h"
#include "pages/customer/apis/customer_api.h"
#include "pages/settlement/apis/settlement_api.h"
#include "request/kelo_http_manager.h"

#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kelo;
using namespace Qt::StringLiterals;

namespace {

// Each helper goes through the app's own calls or the HTTP manager, not the store's hooks, so a
// test sees what the app would decode. Failures inside a helper are EXPECTs: the helper then
// returns a fallback value and the test runs on.
class DemoMembersTest : public test::DemoAreaTest {
public:
    // The member as the lookup answers it (id 0 when refused), and the code.
    std::pair<qint64, MemberSearchModel> lookup(const AssistantMemberReq& req) {
        auto r = await(CustomerApi().memberSearch(req, false));
        EXPECT_TRUE(r) << "unreadable answer";
        // The code -1 keeps an unreadable answer apart from a successful lookup, which has code 0.
        if (!r) return {-1, {}};
        // A refusal carries no data, so the default model stands in for it and its id of 0 is what
        // the refusal rows compare with.
        return {r->code, r->data.value_or(MemberSearchModel{})};
    }
    // Drops the code, so use it only for ids that exist: a refused id would come back as a default
    // model, not as an error.
    MemberSearchModel member(qint64 id) { return lookup({.memberId = id}).second; }
    // A fresh captcha's id and picture data.
    std::pair<QString, QString> captcha() {
        auto r = await(KeloHttpManager::instance().request(u"api/user/v1/get-captcha"_s, KeloHttpMethod::get, Json(), {}, false));
        EXPECT_TRUE(r && (*r)[u"code"].toInt() == 0);
        if (!r) return {};
        return {(*r)[u"data"][u"captchaId"].toString(), (*r)[u"data"][u"imageData"].toString()};
    }
    // Draws a fresh captcha for each send, because a captcha is spent by the send it allows. An
    // empty result equals no number, so comparing it with 0 also fails when no code could be read.
    std::optional<qint64> sendCode(const QString& mobile) {
        return codeOf(CustomerApi().memberRegisterVerifyCodeSend(mobile, captcha().first, u"2468"_s));
    }
};

}  // namespace

TEST_F(DemoMembersTest, a_member_is_found_by_mobile_code_or_id_and_an_unknown_one_is_refused) {
    struct Case {
        const char* name;
        AssistantMemberReq req;
        qint64 code;
        qint64 id;
    };
    // The fifth row pairs the mobile of member 1002 with the code of member 1004 and expects 1002,
    // so the mobile wins when both are given. An id of 0 counts as no id at all and is refused
    // like an unknown one.
    const Case cases[] = {
        {"mobile with balance, points and coupons", {.mobile = u"13800000001"_s}, 0, 1001},
        {"mobile without assets", {.mobile = u"13800000002"_s}, 0, 1002},
        {"member code", {.qrToken = u"880000001004"_s}, 0, 1004},
        {"id", {.memberId = 1003}, 0, 1003},
        {"mobile before a code", {.mobile = u"13800000002"_s, .qrToken = u"880000001004"_s}, 0, 1002},
        {"unknown mobile", {.mobile = u"13899999999"_s}, CustomerApi::kMemberNotFoundCode, 0},
        {"unknown code", {.qrToken = u"880000009999"_s}, CustomerApi::kMemberNotFoundCode, 0},
        {"unknown id", {.memberId = 9999}, CustomerApi::kMemberNotFoundCode, 0},
        {"nothing asked", {.memberId = 0}, CustomerApi::kMemberNotFoundCode, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto [code, m] = lookup(c.req);
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(m.id, c.id);
    }
    // The pay-password test builds on these flags: 1001 has a password to check, while 1002 has
    // none and is refused whatever is typed.
    const MemberSearchModel rich = member(1001);
    EXPECT_DOUBLE_EQ(rich.balance, 200.0);
    EXPECT_EQ(rich.credit, 1500);
    EXPECT_EQ(rich.couponNum, 2);
    EXPECT_EQ(rich.openPayPassword, 1);
    EXPECT_EQ(member(1002).openPayPassword, 0);
    EXPECT_DOUBLE_EQ(member(1002).balance, 0.0);
    EXPECT_EQ(member(1003).joinBlacklist, 1);
    EXPECT_EQ(member(1004).cardNum, 1);
}

TEST_F(DemoMembersTest, a_refused_lookup_reaches_the_cashier_as_the_clients_toast_with_the_message) {
    // The second argument is left at its default here, unlike in lookup(), which passes false;
    // this call is the one expected to raise a toast.
    auto r = await(CustomerApi().memberSearch({.mobile = u"13899999999"_s}));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->code, CustomerApi::kMemberNotFoundCode);
    EXPECT_FALSE(r->data);
    // Has to stop the test on failure, since first() below needs a list that is not empty.
    ASSERT_EQ(nav.toasts.size(), 1);
    EXPECT_TRUE(nav.toasts.first().contains(u"会员不存在"_s)) << nav.toasts.first().toStdString();
}

TEST_F(DemoMembersTest, the_lookup_answer_holds_the_member_record_and_nothing_the_back_end_keeps_to_itself) {
    // Read as raw Json, because MemberSearchModel could show only the fields it declares and an
    // extra key in the answer would go unnoticed.
    auto answer = await(KeloHttpManager::instance().request(u"api/store/v1/assistant/member/assistantMember"_s,
                                                           KeloHttpMethod::get, {},
                                                           Json::Object{{u"mobile"_s, u"13800000001"_s}}, false));
    ASSERT_TRUE(answer);
    const Json& data = (*answer)[u"data"];
    ASSERT_TRUE(data.isObject());
    // Shows that a real record came back; without it the absent keys below would prove nothing.
    EXPECT_EQ(data[u"id"].toInt(), 1001);
    for (const char16_t* hidden : {u"payPasswordDigest", u"payPasswordSalt", u"memberCode", u"coupons", u"cards"})
        EXPECT_EQ(data.find(hidden), nullptr) << QString::fromUtf16(hidden).toStdString();
}

TEST_F(DemoMembersTest, the_drawers_keyword_list_matches_mobile_or_name) {
    struct Case {
        QString keyword;
        QList<qint64> ids;
    };
    // The keyword travels in the mobile field even when it is part of a name. It may match
    // anywhere: "0003" finds 1003 by the end of its mobile. No match is a success with an empty
    // list, not a refusal.
    const Case cases[] = {
        {u"1380000000"_s, {1001, 1002, 1003, 1004}},
        {u"0003"_s, {1003}},
        {u"李"_s, {1002}},
        {u"13900000000"_s, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keyword.toStdString());
        auto r = await(CustomerApi().memberListSearch({.mobile = c.keyword}));
        ASSERT_TRUE(r);
        ASSERT_EQ(r->code, 0);
        QList<qint64> ids;
        // value_or returns a temporary, and it lives as long as the loop because the range is
        // directly its member list.
        for (const AssistantMemberList& row : r->data.value_or(MemberListSearchModel{}).list) ids << row.id;
        // Compares the order as well as the ids, so the first row also expects the list to run
        // from 1001 to 1004.
        EXPECT_EQ(ids, c.ids);
    }
    auto black = await(CustomerApi().memberListSearch({.mobile = u"13800000003"_s}));
    ASSERT_TRUE(black && black->data && black->data->list.size() == 1);
    EXPECT_EQ(black->data->list.first().joinBlacklist, 1);
}

TEST_F(DemoMembersTest, the_pay_password_is_checked_against_the_members_own) {
    struct Case {
        qint64 memberId;
        const char* password;
        qint64 code;
    };
    // A wrong password, an empty one and a member without one share the code 104402. An unknown
    // member has its own code, even with a password that is right for 1001.
    const Case cases[] = {
        {1001, "123456", 0},
        {1001, "123457", 104402},
        {1001, "", 104402},
        {1002, "123456", 104402},  // no pay password set
        {9999, "123456", CustomerApi::kMemberNotFoundCode},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.memberId) + " " + c.password);
        EXPECT_EQ(codeOf(SettlementApi().verifyPayPassword(c.memberId, QString::fromLatin1(c.password))), c.code);
    }
}

TEST_F(DemoMembersTest, a_charge_takes_balance_and_points_off_and_a_refused_one_changes_nothing) {
    // Both hooks are callables that may be unset, so they are checked before the first call.
    ASSERT_TRUE(store->chargeMember);
    ASSERT_TRUE(store->findMember);
    struct Case {
        const char* name;
        qint64 memberId;
        double balance;
        qint64 points;
        bool ok;
        double balanceAfter;
        qint64 pointsAfter;
    };
    // The rows build on each other and must keep their order. 200 - 30.3 leaves 169.7 and 1500 -
    // 100 leaves 1400; 169.71 and 1401 are then just too much, and the exact rest brings both to
    // 0. Negative amounts give back, so -12.5 and -20 end at 12.5 and 20.
    const Case cases[] = {
        {"balance and points", 1001, 30.3, 100, true, 169.7, 1400},
        {"more balance than left", 1001, 169.71, 0, false, 169.7, 1400},
        {"more points than left", 1001, 0, 1401, false, 169.7, 1400},
        {"all that is left", 1001, 169.7, 1400, true, 0, 0},
        {"given back", 1001, -12.5, -20, true, 12.5, 20},
        {"a member without balance", 1002, 0.01, 0, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(store->chargeMember(c.memberId, c.balance, c.points).ok(), c.ok);
        const MemberSearchModel m = member(c.memberId);
        // The tolerance is relative and next to nothing around 0, so taking the last 169.7 must
        // leave no rounding remainder.
        EXPECT_DOUBLE_EQ(m.balance, c.balanceAfter);
        EXPECT_EQ(m.credit, c.pointsAfter);
    }
    EXPECT_FALSE(store->chargeMember(9999, 1, 0).ok());
    // The refused charge must not have created the unknown member.
    EXPECT_EQ(store->findMember(9999), nullptr);
    EXPECT_EQ((*store->findMember(1001))[u"coupons"].size(), 2);
}

TEST_F(DemoMembersTest, a_registered_member_is_found_and_a_mobile_registers_once) {
    // No code was sent to this mobile and none is given here, and the registration still passes;
    // the test after this one covers a mobile that was sent a code.
    const AssistantMemberAddReq req{.birthday = u"2000-01-01"_s, .mobile = u"13700000009"_s, .name = u"新会员"_s, .sex = 0};
    EXPECT_EQ(codeOf(CustomerApi().memberAdd(req)), 0);
    const auto [code, m] = lookup({.mobile = u"13700000009"_s});
    EXPECT_EQ(code, 0);
    // The new id must lie above the seeded 1001 to 1004; its exact value is left open.
    EXPECT_GT(m.id, 1004);
    EXPECT_EQ(m.name, u"新会员"_s);
    EXPECT_DOUBLE_EQ(m.balance, 0.0);
    EXPECT_EQ(codeOf(CustomerApi().memberAdd(req)), 104403);
    // The same refusal has to come for a seeded member's mobile, not only for one registered
    // during the run.
    AssistantMemberAddReq taken = req;
    taken.mobile = u"13800000001"_s;
    EXPECT_EQ(codeOf(CustomerApi().memberAdd(taken)), 104403);
}

TEST_F(DemoMembersTest, a_code_sent_for_a_mobile_must_come_back_as_the_same_number) {
    ASSERT_EQ(sendCode(u"13700000011"_s), 0);
    const struct {
        const char* what;
        qint64 code;
        qint64 answer;
    } cases[] = {
        {"no code", 0, 104405},
        {"another code", 1234, 104405},
        {"the code sent", 1357, 0},
    };
    // The refused tries come first on purpose: they must not use up the code, or the last row
    // would fail.
    for (const auto& c : cases) {
        const AssistantMemberAddReq req{.mobile = u"13700000011"_s, .name = u"短信"_s, .code = c.code, .sex = 2};
        EXPECT_EQ(codeOf(CustomerApi().memberAdd(req)), c.answer) << c.what;
    }
    // A code as text is refused with the reason: the back-end reads an integer.
    ASSERT_EQ(sendCode(u"13700000012"_s), 0);
    for (const Json& text : {Json(u"1357"_s), Json(u""_s), Json(1357.0)}) {
        // Starts from a request that would be accepted and replaces only the code, so the type of
        // that one value is the sole cause of the refusal. Even 1357.0 is refused, though it
        // equals the number sent.
        Json body = AssistantMemberAddReq{.mobile = u"13700000012"_s, .code = 1357}.toJson();
        body.set(u"code"_s, text);
        auto raw = await(KeloHttpManager::instance().request(u"api/store/v1/assistant/member/assistantMemberAdd"_s,
                                                            KeloHttpMethod::post, body, {}, false));
        ASSERT_TRUE(raw);
        EXPECT_EQ((*raw)[u"code"].toInt(), 400) << Json::write(text).toStdString();
        EXPECT_TRUE((*raw)[u"msg"].toString().contains(u"code"_s));
    }
    EXPECT_EQ(lookup({.mobile = u"13700000012"_s}).first, CustomerApi::kMemberNotFoundCode);
    EXPECT_EQ(lookup({.mobile = u"13700000011"_s}).first, 0);
}

// A registration the brand cannot hold is refused and nobody is added: a
// mobile that is not one, a name longer than a member's name may be.
TEST_F(DemoMembersTest, a_registration_with_no_mobile_number_or_too_long_a_name_is_refused) {
    // The bad mobiles are one with letters, one of 10 digits, one of 12, and one of 11 that begins
    // with 107. The name limit counts characters, not bytes: 20 pass and 21 do not. The accepted
    // row comes last and reuses the mobile of the refused long name, so it would get 104403 had
    // that refusal added a member.
    const struct {
        QString mobile;
        QString name;
        qint64 answer;
    } cases[] = {
        {u"1370000ab14"_s, u"王"_s, 400},       {u"1370000001"_s, u"王"_s, 400},
        {u"137000000144"_s, u"王"_s, 400},      {u"10700000014"_s, u"王"_s, 400},
        {u"13700000014"_s, QString(21, u'王'), 400}, {u"13700000014"_s, QString(20, u'王'), 0},
    };
    for (const auto& c : cases) {
        const AssistantMemberAddReq req{.mobile = c.mobile, .name = c.name, .sex = 2};
        EXPECT_EQ(codeOf(CustomerApi().memberAdd(req)), c.answer) << c.mobile.toStdString() << " " << c.name.size();
    }
    const auto [code, member] = lookup({.mobile = u"13700000014"_s});
    ASSERT_EQ(code, 0);
    // The longest allowed name is kept whole, not cut.
    EXPECT_EQ(member.name, QString(20, u'王'));
    EXPECT_EQ(lookup({.mobile = u"1370000001"_s}).first, CustomerApi::kMemberNotFoundCode);
}

TEST_F(DemoMembersTest, the_sms_code_is_sent_only_against_the_code_drawn_in_a_captcha_used_once) {
    const auto [id, picture] = captcha();
    ASSERT_FALSE(id.isEmpty());
    ASSERT_TRUE(picture.startsWith(u"data:image/png;base64,"_s));
    // Only the part after the comma is base64; the data prefix has to be cut off before decoding.
    const QImage image = QImage::fromData(QByteArray::fromBase64(picture.mid(picture.indexOf(u',') + 1).toLatin1()));
    EXPECT_EQ(image.size(), QSize(136, 60)) << "a real picture of the dialog's size";
    // Draws a second captcha while the first is still unused; the rows below then show that the
    // first stays valid.
    EXPECT_NE(captcha().first, id) << "every picture has its own id";
    // The order matters: a wrong code leaves the captcha usable, so the third row succeeds with
    // the same id, and that success spends it for the fourth.
    const struct {
        const char* what;
        QString id;
        QString code;
        qint64 answer;
    } cases[] = {
        {"another code", id, u"1357"_s, 100101},
        {"an unknown id", u"nobody"_s, u"2468"_s, 100101},
        {"the drawn code", id, u"2468"_s, 0},
        {"the same captcha again", id, u"2468"_s, 100101},
    };
    for (const auto& c : cases)
        EXPECT_EQ(codeOf(CustomerApi().memberRegisterVerifyCodeSend(u"13700000013"_s, c.id, c.code)), c.answer) << c.what;
}

TEST_F(DemoMembersTest, an_authorisation_is_agreed_on_its_third_check_with_member_1002s_mobile) {
    const auto qr = await(CustomerApi().assistantMemberAuthQrcodeGet());
    ASSERT_TRUE(qr && qr->code == 0 && qr->data);
    // Unlike the captcha's picture, this one is bare base64 without a data prefix, so it is
    // decoded as it is.
    EXPECT_FALSE(QImage::fromData(QByteArray::fromBase64(qr->data->qrcode.toLatin1())).isNull()) << "a real picture";
    QStringList mobiles;
    // The checks themselves are counted: the first two succeed with an empty mobile and the third
    // brings it, so one more check before this loop would shift the result.
    for (int i = 0; i < 3; ++i) {
        const auto check = await(CustomerApi().assistantMemberCheckLoginInfo(qr->data->uniqueKey));
        ASSERT_TRUE(check && check->code == 0 && check->data);
        mobiles << check->data->mobile;
    }
    EXPECT_EQ(mobiles, (QStringList{QString(), QString(), u"13800000002"_s}));
    const auto unknown = await(CustomerApi().assistantMemberCheckLoginInfo(u"nobody"_s));
    ASSERT_TRUE(unknown);
    EXPECT_NE(unknown->code, 0);
}

namespace {

// The store keeps its state in a file, as `--state` does.
class DemoMembersStateTest : public DemoMembersTest {
protected:
    // Runs for the fixture's store and again for the restarted one; both get the same path because
    // dir belongs to the fixture.
    demo::DemoStoreOptions storeOptions() override {
        demo::DemoStoreOptions o = DemoMembersTest::storeOptions();
        o.stateFile = dir.filePath(u"state.json"_s);
        return o;
    }
    // Each test gets its own folder, removed with the fixture, so no state passes from one test to
    // another.
    QTemporaryDir dir;
};

}  // namespace

TEST_F(DemoMembersStateTest, a_charged_balance_is_still_charged_after_a_restart) {
    ASSERT_TRUE(store->chargeMember(1001, 50, 500).ok());
    // A second store on the same file, as the next run of the demo.
    fixture::FixtureBackend next;
    // The first store is still alive here, so the charge must already be in the file and not wait
    // for that store's end.
    demo::DemoStore restarted(next, storeOptions());
    ASSERT_TRUE(restarted.install().ok());
    ASSERT_TRUE(restarted.findMember);
    const Json* m = restarted.findMember(1001);
    ASSERT_NE(m, nullptr);
    // 200 - 50 and 1500 - 500; a store that had started from the seed again would show 200 and
    // 1500.
    EXPECT_DOUBLE_EQ((*m)[u"balance"].toReal(), 150.0);
    EXPECT_EQ((*m)[u"credit"].toInt(), 1000);
}

TEST_F(DemoMembersTest, a_sale_paid_with_balance_takes_it_off_the_member) {
    // Two pieces at 12.0 make the 24.0 that the submit below pays from the balance, so the amounts
    // must be changed together.
    const Json::Object add{{u"goodsId"_s, 1}, {u"specId"_s, 10}, {u"num"_s, 2}, {u"md5"_s, u"pearl-md5"_s},
                           {u"uuid"_s, u"pearl"_s}, {u"type"_s, 0},
                           {u"channel"_s, 0}, {u"weightValue"_s, 0.0}, {u"price"_s, 12.0},
                           {u"attrStruct"_s, Json::array()}, {u"ingredientStruct"_s, Json::array()},
                           {u"uuidStrForMd5"_s, u"pearl-md5"_s}, {u"randomSalt"_s, u""_s}, {u"number"_s, 0},
                           {u"printerId"_s, 0}, {u"isTempGoods"_s, false}};
    auto added = answered(CheckstandApi().goodsAddToCart(add));
    ASSERT_TRUE(added && added->code == 0);
    // The submit names no goods, so the cart has to be filled before it.
    OrderSubmitRequest submit;
    submit.memberId = 1001;
    submit.balanceDiscount = true;
    submit.usedBalanceVal = 24.0;
    auto paid = answered(SettlementApi().orderSubmitV2(submit));
    ASSERT_TRUE(paid) << paid.error().message.toStdString();
    ASSERT_EQ(paid->code, 0) << paid->msg.toStdString();
    // 200 - 24 leaves 176. The points stay at 1500: this sale neither spends nor earns them.
    const MemberSearchModel m = member(1001);
    EXPECT_DOUBLE_EQ(m.balance, 176.0);
    EXPECT_EQ(m.credit, 1500);
    EXPECT_DOUBLE_EQ(member(1002).balance, 0.0);
}
