// The member holders against the fixture back-end: the holder a route picks,
// the one key a lookup sends, what each answer leaves in the customer page's
// member, its re-read after an asset change, registration, and the deposit's
// member that ignores answers for a store the terminal left.
#include "pages/checkstand/local/check_stand_notifier.h"
#include "pages/checkstand/local/kelo_menu_database.h"
#include "pages/customer/state/customer_info_rp.h"
#include "pages/customer/state/member_holder.h"
#include "pages/customer/state/saved_liquor_member.h"
#include "provider/providers.h"
#include "pages/customer/apis/tests/outcome_test_support.h"
#include "request/api/tests/api_test_support.h"
#include "utils/preference_store.h"

#include <QTemporaryDir>

namespace kelo::test {
namespace {

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

// One path serves every kind of lookup, so a rule on it answers whether mobile, token or id was
// sent; which key went out has to be read from the recorded request.
const QString kSearchPath = u"api/store/v1/assistant/member/assistantMember"_s;
const QString kAddPath = u"api/store/v1/assistant/member/assistantMemberAdd"_s;

// Starts from the blank member, so every field not set here keeps its default. The mobile is
// derived from the id to stay at eleven digits: id 5 gives "1380000" + "1005" = 13800001005. This
// holds for ids from 0 to 8999.
MemberSearchModel memberNamed(qint64 id, const QString& name) {
    MemberSearchModel m = pureMemberInfo();
    m.id = id;
    m.name = name;
    m.mobile = u"1380000"_s + QString::number(1000 + id);
    return m;
}

// The message is "refused" even with code 0; the re-read test expects to find this text in the
// error of a refused answer.
Json envelope(qint64 code, const Json& data) { return Json::object({{"code", code}, {"msg", u"refused"_s}, {"data", data}}); }

// Gives each test its own preferences, menu database and provider scope over the fixture back-end.
// The using-declaration keeps the base's await() beside the overload below, which would otherwise
// hide it.
class MemberHolderTest : public ApiTest, public test::OutcomeWait {
protected:
    using ApiTest::await;
    template <typename T>
    ApiOutcome<T> await(const Future<ApiOutcome<T>>& f) {
        return awaitOutcome(f);
    }
    // The back-end's code of an outcome: 0 taken, the refusal's; none unknown.
    template <typename T>
    static std::optional<qint64> code(const ApiOutcome<T>& r) {
        // A refusal with code -1 also comes out here. The fixture does not send that code in these
        // tests: it marks a lookup whose answer the holder itself set aside.
        if (r.taken()) return qint64(0);
        if (r.refusal()) return r.refusal()->code;
        return std::nullopt;
    }
    // The preferences are filled and the overrides put in before the first read from the scope, so
    // that page is made over this test's store and checkstand.
    void SetUp() override {
        ApiTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        auto opened = PreferenceStore::open(dir.filePath(u"prefs.json"_s));
        ASSERT_TRUE(opened.ok());
        prefs = std::shared_ptr<PreferenceStore>(std::move(opened).value());
        // Brand 3 and store 12 are the starting place. Tests that switch one of them to make an
        // answer stale put it back before they expect an answer to be taken.
        ASSERT_TRUE(prefs->setInt(u"KELO_BRAND_ID"_s, 3).ok());
        ASSERT_TRUE(prefs->setInt(u"KELO_STORE_ID"_s, 12).ok());
        scope.overrideWith(sharedPreferencesProvider, prefs);
        menu = std::make_shared<KeloMenuDatabase>(prefs.get());
        scope.overrideWith(keloMenuDatabaseProvider, menu);
        scope.overrideWith(checkStandNotifierRiver,
                           std::make_shared<CheckStandNotifier>(menu.get(), CheckStandTimings{.notify = 1ms}));
        page = scope.read(customerInfoRpProvider);
    }
    // Drops every rule, not only the one for lookups, so a test that needs further rules must add
    // them after this call.
    void answerLookup(qint64 code, const Json& data) {
        backend.clearRules();
        backend.addRule({.path = kSearchPath, .body = envelope(code, data)});
    }
    // The query keys of the last lookup that carry a value.
    QStringList sentKeys() const {
        // No request at all gives an empty list, which fails a comparison with one expected key
        // just as a wrong key would.
        QStringList keys;
        const auto sent = backend.requestsTo(kSearchPath);
        if (sent.isEmpty()) return keys;
        // An empty value counts as not sent. All three keys are looked at, so a result of one
        // entry also shows that the other two were left out.
        for (const char* key : {"memberId", "mobile", "qrToken"})
            if (!sent.last().queryValue(QString::fromLatin1(key)).value_or(QString()).isEmpty()) keys << QString::fromLatin1(key);
        return keys;
    }

    // Members are destroyed from the last to the first: the scope goes before the menu and the
    // preferences, to which raw pointers were handed out in SetUp(), and the directory goes after
    // the preferences stored in it.
    QTemporaryDir dir;
    std::shared_ptr<PreferenceStore> prefs;
    std::shared_ptr<KeloMenuDatabase> menu;
    ProviderScope scope;
    // Borrowed from the scope, so it must not be deleted here.
    CustomerInfoRp* page = nullptr;
};

TEST(MemberHolderRoute, the_deposit_and_the_customer_page_keep_their_own_member_every_other_route_the_sales) {
    // The route is matched as a whole. A trailing slash, another page under save_liquor and an
    // empty route all fall to the sale.
    const struct {
        QString route;
        MemberHolderKind kind;
    } cases[] = {
        {u"save_liquor/order-add"_s, MemberHolderKind::savedLiquor},
        {u"/customer/manage"_s, MemberHolderKind::customerPage},
        {u"/checkstand/menu"_s, MemberHolderKind::sale},
        {u"/settlement"_s, MemberHolderKind::sale},
        {u"save_liquor/order-takeout"_s, MemberHolderKind::sale},
        {u"/customer/manage/"_s, MemberHolderKind::sale},
        {QString(), MemberHolderKind::sale},
    };
    for (const auto& c : cases) EXPECT_EQ(memberHolderKindOf(c.route), c.kind) << c.route.toStdString();
}

TEST_F(MemberHolderTest, every_holder_sends_exactly_one_key_mobile_before_token_before_id) {
    // The same member comes back whatever is asked, so memberId() tells that the answer was stored
    // and sentKeys() alone tells which key was chosen.
    answerLookup(0, memberNamed(7, u"七"_s).toJson());
    // The first row offers all three keys and each later row takes the strongest one away, which
    // pins the whole order: mobile, then token, then id.
    const struct {
        std::optional<QString> mobile;
        std::optional<QString> token;
        std::optional<qint64> id;
        QString sent;
    } cases[] = {
        {u"13800000007"_s, u"tok"_s, 7, u"mobile"_s},
        {std::nullopt, u"tok"_s, 7, u"qrToken"_s},
        {std::nullopt, std::nullopt, 7, u"memberId"_s},
    };
    // One route for each kind of holder.
    for (const QString& route : {u"/customer/manage"_s, u"save_liquor/order-add"_s, u"/checkstand/menu"_s}) {
        const MemberHolder holder = MemberHolder::of(&scope, route);
        ASSERT_TRUE(holder.valid()) << route.toStdString();
        for (const auto& c : cases) {
            const auto r = await(holder.memberSearch(c.mobile, c.token, c.id));
            ASSERT_TRUE(r.taken()) << route.toStdString();
            EXPECT_EQ(sentKeys(), QStringList{c.sent}) << route.toStdString() << " " << c.sent.toStdString();
            EXPECT_EQ(holder.memberId(), 7) << route.toStdString();
        }
    }
    // Each route kept its own record: clearing the deposit's leaves the others.
    MemberHolder::of(&scope, u"save_liquor/order-add"_s).clear();
    // Asked through a newly made holder each time, which shows that the member lives in the scope
    // and not in the MemberHolder object.
    EXPECT_EQ(MemberHolder::of(&scope, u"save_liquor/order-add"_s).memberId(), 0);
    EXPECT_EQ(MemberHolder::of(&scope, u"/customer/manage"_s).memberId(), 7);
    // No lookup ran under /settlement. It reads 7 because it shares the sale's member with
    // /checkstand/menu.
    EXPECT_EQ(MemberHolder::of(&scope, u"/settlement"_s).memberId(), 7);
}

TEST_F(MemberHolderTest, not_found_empties_the_customer_page_member_and_every_other_failure_keeps_it) {
    // A reply that is well formed as JSON but has text in a number field, to show that a member
    // that fails to parse does not replace the held one.
    Json textForNumber = memberNamed(9, u"九"_s).toJson();
    textForNumber.set(u"balance"_s, u"lots"_s);
    // Each case starts with member 5 held, so heldAfter reads as the effect: 9 is replaced, 5 is
    // kept and 0 is emptied. Code 104401 empties only after a lookup by mobile; the same code
    // after a token leaves member 5.
    const struct {
        const char* what;
        qint64 code;
        Json data;
        bool byToken;
        qint64 heldAfter;
    } cases[] = {
        {"a member by mobile", 0, memberNamed(9, u"九"_s).toJson(), false, 9},
        {"code 0 without a member", 0, Json(), false, 5},
        {"not found by mobile", 104401, Json(), false, 0},
        {"not found by token", 104401, Json(), true, 5},
        {"another refusal", 104999, Json(), false, 5},
        {"text where a number belongs", 0, textForNumber, false, 5},
    };
    for (const auto& c : cases) {
        // Put back for each case, as the one before may have replaced or emptied the member.
        answerLookup(0, memberNamed(5, u"五"_s).toJson());
        ASSERT_EQ(code(await(page->memberSearch(u"13800001005"_s))), 0);
        ASSERT_EQ(page->member().id, 5);
        answerLookup(c.code, c.data);
        (void)await(c.byToken ? page->memberSearch(std::nullopt, u"tok"_s) : page->memberSearch(u"13800001009"_s));
        EXPECT_EQ(page->member().id, c.heldAfter) << c.what;
    }
}

TEST_F(MemberHolderTest, a_re_read_is_for_the_shown_member_of_the_same_store_only) {
    answerLookup(0, memberNamed(5, u"五"_s).toJson());
    ASSERT_EQ(code(await(page->memberSearch(std::nullopt, std::nullopt, 5))), 0);
    // Forgets the lookup that loaded member 5, so that the check for no request below sees only
    // what the re-read sends.
    backend.clearRequests();

    // Asking for a member that is not shown counts as success, not as an error.
    EXPECT_TRUE(await(page->refreshCurrentMember(6)).ok());
    EXPECT_TRUE(backend.requestsTo(kSearchPath).isEmpty()) << "another member: no request";

    MemberSearchModel richer = memberNamed(5, u"五"_s);
    richer.balance = 88;
    answerLookup(0, richer.toJson());
    // Of two rules on one path the one added later answers, so this delayed reply takes the next
    // lookup. The 150 ms leave time to switch the store while the answer is on its way.
    backend.addRule({.path = kSearchPath, .body = envelope(0, richer.toJson()), .delay = 150ms});
    auto switched = page->refreshCurrentMember(5);
    ASSERT_TRUE(prefs->setInt(u"KELO_STORE_ID"_s, 13).ok());
    // A dropped answer still ends the re-read as ok; only the unchanged balance shows that it was
    // not used.
    EXPECT_TRUE(await(switched).ok());
    EXPECT_EQ(page->member().balance, 0) << "an answer for the store left is dropped";
    ASSERT_TRUE(prefs->setInt(u"KELO_STORE_ID"_s, 12).ok());

    // Also removes the delayed rule, so the same re-read now succeeds in the store it was asked
    // for.
    answerLookup(0, richer.toJson());
    EXPECT_TRUE(await(page->refreshCurrentMember(5)).ok());
    EXPECT_EQ(page->member().balance, 88);
    EXPECT_EQ(backend.requestsTo(kSearchPath).last().queryValue(u"memberId"), u"5"_s);

    answerLookup(104999, Json());
    const Result<void> refused = await(page->refreshCurrentMember(5));
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().message, u"refused"_s);
    // A refused re-read reports its error but keeps the balance from the last good answer.
    EXPECT_EQ(page->member().balance, 88);
}

TEST_F(MemberHolderTest, a_patch_publishes_a_fresh_copy_even_for_a_key_it_does_not_know) {
    answerLookup(0, memberNamed(5, u"五"_s).toJson());
    ASSERT_EQ(code(await(page->memberSearch(u"13800001005"_s))), 0);
    int told = 0;
    QObject::connect(page, &Notifier::changed, &receiver, [&] { ++told; });
    // The mobile is not a field this method patches: the value stays, yet the change is announced
    // once.
    page->handleSelectedMemberInfoUpdate(u"mobile"_s, u"13900000000"_s);
    EXPECT_EQ(told, 1);
    EXPECT_EQ(page->member().mobile, u"13800001005"_s);
    const struct {
        QString key;
        QVariant value;
    } patches[] = {{u"levelName"_s, u"金卡"_s}, {u"levelId"_s, 4}, {u"name"_s, u"伍"_s}, {u"sex"_s, 1}, {u"birthday"_s, u"1990-01-02"_s}};
    for (const auto& p : patches) page->handleSelectedMemberInfoUpdate(p.key, p.value);
    EXPECT_EQ(page->member().levelName, u"金卡"_s);
    EXPECT_EQ(page->member().levelId, 4);
    EXPECT_EQ(page->member().name, u"伍"_s);
    EXPECT_EQ(page->member().sex, 1);
    EXPECT_EQ(page->member().birthday, u"1990-01-02"_s);
    // One for the unknown key and one for each of the five patches: 1 + 5 = 6.
    EXPECT_EQ(told, 6);
}

TEST_F(MemberHolderTest, a_registration_holds_the_member_found_by_its_mobile_and_shows_the_detail) {
    // The reply to the registration carries no member, so id 21 can only come from the lookup by
    // mobile that follows.
    backend.addRule({.path = kAddPath, .body = envelope(0, Json())});
    backend.addRule({.path = kSearchPath, .body = envelope(0, memberNamed(21, u"新"_s).toJson())});
    AssistantMemberAddReq req;
    req.mobile = u"13800001021"_s;
    ASSERT_EQ(code(await(page->memberAdd(req))), 0);
    EXPECT_EQ(page->member().id, 21);
    EXPECT_EQ(backend.requestsTo(kSearchPath).last().queryValue(u"mobile"), u"13800001021"_s);
    EXPECT_EQ(scope.read(customerTabKeyProvider)->state(), CustomerManagerPage::detail);

    // Moved away from the detail first; otherwise a refused registration that wrongly switched the
    // tab would go unnoticed.
    scope.read(customerTabKeyProvider)->set(CustomerManagerPage::select);
    backend.addRule({.path = kAddPath, .body = envelope(104403, Json())});
    EXPECT_EQ(code(await(page->memberAdd(req))), 104403);
    EXPECT_EQ(scope.read(customerTabKeyProvider)->state(), CustomerManagerPage::select);
}

TEST_F(MemberHolderTest, the_customer_page_member_is_forgotten_when_its_last_watcher_goes) {
    answerLookup(0, memberNamed(5, u"五"_s).toJson());
    auto first = std::make_unique<QObject>();
    auto second = std::make_unique<QObject>();
    const MemberHolder holder = MemberHolder::of(&scope, u"/customer/manage"_s);
    // The callbacks do nothing, since only the lifetime of the watching objects matters here.
    holder.watch(first.get(), [] {});
    holder.watch(second.get(), [] {});
    ASSERT_EQ(code(await(holder.memberSearch(u"13800001005"_s))), 0);
    first.reset();
    // One watcher is left, so the member stays.
    EXPECT_EQ(page->member().id, 5);
    second.reset();
    EXPECT_EQ(page->member().id, 0);
}

// The last watcher's going empties the member; the watcher is half gone by
// then (a widget, its children, being destroyed): neither it nor what it
// holds may run on that, while every screen that stays is told.
TEST_F(MemberHolderTest, the_last_watcher_going_is_not_told_of_the_member_it_let_go) {
    answerLookup(0, memberNamed(5, u"五"_s).toJson());
    const MemberHolder holder = MemberHolder::of(&scope, u"/customer/manage"_s);
    int toldWatcher = 0;
    int toldPart = 0;
    auto watcher = std::make_unique<QObject>();
    // Qt deletes children late in ~QObject, after destroyed() has been sent, so a child can still
    // hear a change made in answer to that signal.
    auto* part = new QObject(watcher.get());
    holder.watch(watcher.get(), [&] { ++toldWatcher; });
    QObject::connect(page, &Notifier::changed, part, [&] { ++toldPart; });
    int toldOther = 0;
    QObject other;
    QObject::connect(page, &Notifier::changed, &other, [&] { ++toldOther; });
    ASSERT_EQ(code(await(holder.memberSearch(u"13800001005"_s))), 0);
    ASSERT_EQ(page->member().id, 5);
    // Proves that the watcher does hear changes; without it, an unchanged count later would prove
    // nothing.
    ASSERT_GT(toldWatcher, 0);
    const int watcherBefore = toldWatcher;
    const int partBefore = toldPart;
    const int otherBefore = toldOther;
    watcher.reset();
    EXPECT_EQ(page->member().id, 0);
    EXPECT_EQ(toldWatcher, watcherBefore) << "the watcher going was told of its own going";
    EXPECT_EQ(toldPart, partBefore) << "a part of the watcher going was told";
    EXPECT_EQ(toldOther, otherBefore + 1) << "a screen that stays";
}

TEST_F(MemberHolderTest, the_deposit_member_takes_the_detail_view_and_drops_an_answer_for_a_store_left) {
    SaveLiquorCustomerInfoRp* liquor = scope.read(saveLiquorCustomerInfoRpProvider);
    SaveLiquorMemberDrawerCardKey* key = scope.read(saveLiquorMemberDrawerCardKeyProvider);
    key->setMemberDrawerCardKey(u"add"_s, u"1380000"_s);
    EXPECT_TRUE(liquor->memberAddMobile().isEmpty()) << "only eleven characters are kept";
    key->setMemberDrawerCardKey(u"add"_s, u"13800001005"_s);
    EXPECT_EQ(liquor->memberAddMobile(), u"13800001005"_s);

    // The rule has no limit on its uses, so it answers the stale lookup and the repeated one
    // below.
    backend.addRule({.path = kSearchPath, .body = envelope(0, memberNamed(5, u"五"_s).toJson()), .delay = 150ms});
    auto stale = liquor->memberSearch(u"13800001005"_s);
    // The store id stays 12: a change of brand alone is enough to make the answer stale.
    ASSERT_TRUE(prefs->setInt(u"KELO_BRAND_ID"_s, 4).ok());
    EXPECT_EQ(code(await(stale)), -1);
    EXPECT_EQ(liquor->member().id, 0);
    // A dropped answer must not move the drawer to the detail view either.
    EXPECT_EQ(key->state(), u"add"_s);

    ASSERT_TRUE(prefs->setInt(u"KELO_BRAND_ID"_s, 3).ok());
    EXPECT_EQ(code(await(liquor->memberSearch(u"13800001005"_s))), 0);
    EXPECT_EQ(liquor->member().id, 5);
    EXPECT_EQ(key->state(), u"detail"_s);
    EXPECT_TRUE(liquor->memberAddMobile().isEmpty());
    EXPECT_EQ(scope.read(checkStandNotifierRiver)->selectedMemberInfo.id, 0) << "the sale is not touched";

    liquor->handleSelectedMemberInfoClear();
    EXPECT_EQ(liquor->member().id, 0);
    EXPECT_EQ(key->state(), u"select"_s);
}

TEST_F(MemberHolderTest, the_deposit_member_is_the_cashiers_latest_choice_whatever_answers_last) {
    SaveLiquorCustomerInfoRp* liquor = scope.read(saveLiquorCustomerInfoRpProvider);
    const struct {
        const char* name;
        bool clearInstead;  // the cashier clears the member instead of picking one
        qint64 held;
    } cases[] = {{"a drawer pick after a related order's lookup", false, 8}, {"a clear after it", true, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the case before left, so that the member held at the end is this case's own.
        liquor->handleSelectedMemberInfoClear();
        backend.clearRules();
        // The reply for member 8 has no limit, while the slow one for member 7, added after it,
        // serves a single request. The first lookup uses that one up and the next falls back to
        // member 8 at once.
        backend.addRule({.path = kSearchPath, .body = envelope(0, memberNamed(8, u"八"_s).toJson())});
        // The related order's member is looked up first and answers late.
        backend.addRule({.path = kSearchPath, .body = envelope(0, memberNamed(7, u"七"_s).toJson()), .delay = 1500ms, .times = 1});
        std::optional<SaveLiquorCustomerInfoRp::Lookup> related;
        liquor->memberSearch(std::nullopt, std::nullopt, 7).then(&receiver, [&](const auto& r) { related = r; });
        // Waits until the back-end has seen the first lookup and spent the slow reply on it;
        // otherwise the cashier's pick could receive member 7.
        ASSERT_TRUE(waitFor([&] { return backend.requestsTo(kSearchPath).size() >= 1; }));
        if (c.clearInstead) {
            liquor->handleSelectedMemberInfoClear();
        } else {
            EXPECT_EQ(code(await(liquor->memberSearch(u"13800001008"_s))), 0);
            EXPECT_EQ(liquor->member().id, 8);
            EXPECT_FALSE(related.has_value()) << "the related lookup answered first: nothing was raced";
        }
        // The limit of 10 s is well beyond the 1.5 s delay. Waiting also keeps the variable
        // captured by reference alive until the callback has run.
        ASSERT_TRUE(waitFor([&] { return related.has_value(); }, 10s));
        EXPECT_EQ(code(*related), -1) << "a superseded lookup is not a choice";
        EXPECT_EQ(liquor->member().id, c.held);
        // The next case waits for at least one request, which an old one would satisfy at once.
        backend.clearRequests();
    }
}

}  // namespace
}  // namespace kelo::test
