// The demo members' profile and asset edits from the customer page: name, gender,
// birthday, level, mobile number (with its change log) and the blacklist,
// each written into the members area, so the next lookup and the next start
// show it. The brand's levels are the seed's (member_records.json). A mobile
// held by another member, an unknown member or a malformed value is refused
// as the back-end refuses it.
//
// The member's stored value is one general account ("会员储值卡"): its
// principal is the member's balance less the bonus kept as "rewardBalance" in
// the member's record (a top-up's bonus and a card's balance gift add to it,
// a balance payment spends the principal first), its last top-up the
// record's "rechargeTime"; an adjustment changes both and refuses a
// deduction beyond either, as points adjustments refuse going below zero.
//
// State ("memberEdits"): {"mobileLog": [entry ...]}, entries as the change
// log answers them, newest first. The assets (bound cards, coupons, gift
// cards, collect points) follow below.
#include "demo_store.h"

#include "pages/customer/apis/customer_list_models.h"
#include "pages/customer/apis/customer_models.h"
#include "utils/clock.h"


#include <cmath>

using namespace Qt::StringLiterals;

namespace kelo::demo {

namespace {

// The edits use three codes: one for a member that does not exist, one for a mobile number held by
// another member, and kEditRefused for the rest, from malformed values to a balance or points
// total that is too low. kAssetRefused further down carries the same number as kEditRefused, while
// the two "missing" codes differ.
constexpr qint64 kEditRefused = 104410;
constexpr qint64 kEditMemberMissing = 104401;
constexpr qint64 kEditMobileTaken = 104403;

// The handlers share one pattern: find the member's record, run the checks, write, then call
// store_.changed(). A refusal returns before the first write, so it leaves the record as it was.
// The object keeps no data of its own besides the reference to the store, which has to outlive it.
class MemberEdits {
public:
    explicit MemberEdits(DemoStore& store) : store_(store) {}

    // One field of the member the body names by "id", when `valid` takes it.
    fixture::FixtureReply edit(const fixture::RecordedRequest& r, QStringView field,
                               const std::function<bool(const Json&)>& valid) {
        const Json b = DemoStore::body(r);
        Json* m = member(b[u"id"].toInt());
        if (!m) return DemoStore::refuse(kEditMemberMissing, u"会员不存在"_s);
        // find() tells an absent field from a present one, so a request without the field is
        // refused and does not blank the stored value.
        const Json* value = b.find(field);
        if (!value || !valid(*value)) return DemoStore::refuse(kEditRefused, u"参数错误"_s);
        // The value goes into the record as the request sent it, under the same key, with no
        // conversion. What `valid` accepts is therefore exactly what later readers of the record
        // meet.
        m->set(field.toString(), *value);
        store_.changed();
        return DemoStore::ok();
    }

    fixture::FixtureReply setLevel(const fixture::RecordedRequest& r) {
        const Json b = DemoStore::body(r);
        Json* m = member(b[u"id"].toInt());
        if (!m) return DemoStore::refuse(kEditMemberMissing, u"会员不存在"_s);
        const qint64 levelId = b[u"levelId"].toInt();
        // The level's name is taken from the seed's list and not from the request, so an id
        // outside that list is refused below.
        const Json levels = store_.seedData(u"member_records.json"_s, u"member/v1/level/list");
        for (const Json& l : levels[u"list"].toArray()) {
            if (l[u"id"].toInt() != levelId) continue;
            // The record holds the id and the name side by side. Both are written together, or the
            // member would show the previous level's name under the new id.
            m->set(u"levelId"_s, levelId);
            m->set(u"levelName"_s, l[u"name"]);
            store_.changed();
            return DemoStore::ok();
        }
        return DemoStore::refuse(kEditRefused, u"等级不存在"_s);
    }

    fixture::FixtureReply changeMobile(const fixture::RecordedRequest& r) {
        const Json b = DemoStore::body(r);
        Json* m = member(b[u"id"].toInt());
        if (!m) return DemoStore::refuse(kEditMemberMissing, u"会员不存在"_s);
        const QString mobile = b[u"mobile"].toString();
        if (!DemoStore::isMobile(mobile)) return DemoStore::refuse(kEditRefused, u"手机号格式错误"_s);
        // The check for a number already in use asks findMember for the ids 1001 to 1099, both
        // included, and skips ids that have no member. `other != m` compares addresses, which
        // keeps the member's own record from counting as another holder of the number.
        for (qint64 id = 1001; id <= 1099; ++id)
            if (Json* other = store_.findMember ? store_.findMember(id) : nullptr;
                other && other != m && (*other)[u"mobile"].toString() == mobile)
                return DemoStore::refuse(kEditMobileTaken, u"该手机号已绑定其他会员"_s);
        // The log entry is filled before the new number is written to the record, because oldValue
        // is read from that record. With the order reversed, both values would be the new number.
        BrandMemberChangeMobileLogItem entry;
        entry.id = store_.nextId(u"mobileLogId", 9501);
        entry.oldValue = (*m)[u"mobile"].toString();
        entry.newValue = mobile;
        entry.createTime = store_.now().toString(u"yyyy-MM-dd HH:mm:ss"_s);
        entry.fromChannel = u"收银台"_s;
        entry.operatorName = u"演示收银员"_s;
        entry.operatorMobile = u"13000000000"_s;
        Json log = entry.toJson();
        // The log model's JSON gets the member's id added here, since all members share one log
        // and mobileLog() picks its entries by this key.
        log.set(u"memberId"_s, (*m)[u"id"]);
        m->set(u"mobile"_s, mobile);
        Json& area = store_.area(u"memberEdits");
        // The log array is created at the first change. Later entries go in at the front, which is
        // what gives the newest-first order: mobileLog() returns them as stored and does not sort.
        if (!area.find(u"mobileLog")) area.set(u"mobileLog"_s, Json::array());
        area.find(u"mobileLog")->toArray().insert(area.find(u"mobileLog")->toArray().begin(), log);
        store_.changed();
        return DemoStore::ok();
    }

    fixture::FixtureReply mobileLog(const fixture::RecordedRequest& r) {
        // A missing or unreadable id becomes 0, which matches no entry, as changeMobile() logs for
        // ids above zero. The answer is then an empty list and not a refusal, and the same holds
        // for a member who has not changed number.
        const qint64 id = r.queryValue(u"id").value_or(QString()).toLongLong();
        Json::Array list;
        if (const Json* log = store_.area(u"memberEdits").find(u"mobileLog"))
            for (const Json& e : log->toArray())
                if (e[u"memberId"].toInt() == id) list.push_back(e);
        return DemoStore::ok(Json::object({{u"list"_s, Json(std::move(list))}}));
    }

    fixture::FixtureReply blacklist(const fixture::RecordedRequest& r) {
        const Json b = DemoStore::body(r);
        // This request names the member by "memberId", whereas edit(), setLevel() and
        // changeMobile() read "id".
        Json* m = member(b[u"memberId"].toInt());
        if (!m) return DemoStore::refuse(kEditMemberMissing, u"会员不存在"_s);
        const qint64 state = b[u"state"].toInt();
        if (state != 0 && state != 1) return DemoStore::refuse(kEditRefused, u"参数错误"_s);
        m->set(u"joinBlacklist"_s, state);
        store_.changed();
        return DemoStore::ok();
    }

    fixture::FixtureReply accounts(const fixture::RecordedRequest& r) {
        Json* m = member(r.queryValue(u"memberId").value_or(QString()).toLongLong());
        if (!m) return DemoStore::refuse(kEditMemberMissing, u"会员不存在"_s);
        // The record stores the total and the bonus, and the principal is worked out from them.
        // With "balance" 120 and "rewardBalance" 20, the answer shows 120 in total, 100 principal
        // and 20 bonus. A record without "rewardBalance" or "frozenBalance" counts as having 0
        // there.
        const double total = (*m)[u"balance"].toReal();
        const double bonus = m->find(u"rewardBalance") ? (*m)[u"rewardBalance"].toReal() : 0.0;
        // The frozen part of a top-up counts in the total but is spent only from the next day.
        const double frozen = m->find(u"frozenBalance") ? (*m)[u"frozenBalance"].toReal() : 0.0;
        // The total appears both on the answer itself and in the one account inside it. The frozen
        // amount is reported beside the balances and is not taken off any of them.
        MemberStoreBalanceListModel answer;
        answer.balance = total;
        answer.totalBalance = total;
        answer.frozenBalance = frozen;
        answer.memberBalanceStoreApply = true;
        answer.memberBalanceData.name = u"会员储值卡"_s;
        answer.memberBalanceData.totalBalance = total;
        answer.memberBalanceData.balance = total - bonus;
        answer.memberBalanceData.rewardBalance = bonus;
        answer.memberBalanceData.frozenBalance = frozen;
        answer.memberBalanceData.totalFrozenBalance = frozen;
        // The last top-up's time; a member with none since the seed, the seed's.
        answer.memberBalanceData.rechargeTime =
            m->find(u"rechargeTime") ? (*m)[u"rechargeTime"].toString() : (*m)[u"createTime"].toString();
        return DemoStore::ok(answer.toJson());
    }

    fixture::FixtureReply adjustBalance(const fixture::RecordedRequest& r) {
        const Json b = DemoStore::body(r);
        Json* m = member(b[u"memberId"].toInt());
        if (!m) return DemoStore::refuse(kEditMemberMissing, u"会员不存在"_s);
        if (b[u"remark"].toString().isEmpty()) return DemoStore::refuse(kEditRefused, u"请输入备注"_s);
        // "rechargeBalance" in the request is the change to the principal and "balance" the change
        // to the bonus; both are signed. For a member with 100 in total and 20 of it bonus,
        // changes of -30 and 5 give a principal of 50 and a bonus of 25, stored as "balance" 75
        // and "rewardBalance" 25.
        const double total = (*m)[u"balance"].toReal();
        const double bonus = m->find(u"rewardBalance") ? (*m)[u"rewardBalance"].toReal() : 0.0;
        const double principal = total - bonus + b[u"rechargeBalance"].toReal();
        const double reward = bonus + b[u"balance"].toReal();
        // The small tolerance is for binary fractions: 0.3 - 0.1 - 0.2 comes out slightly below
        // zero in doubles, and a plain test against 0 would refuse a deduction down to exactly
        // nothing. Each part is tested by itself, so a large bonus does not cover a principal that
        // is too small.
        if (principal < -1e-9 || reward < -1e-9) return DemoStore::refuse(kEditRefused, u"余额不足"_s);
        // Both amounts are rounded to two decimals, so errors of repeated adjustments do not build
        // up in the record. "balance" has to include the bonus, since accounts() subtracts it
        // again to get the principal.
        m->set(u"balance"_s, std::round((principal + reward) * 100.0) / 100.0);
        m->set(u"rewardBalance"_s, std::round(reward * 100.0) / 100.0);
        store_.changed();
        return DemoStore::ok();
    }

    fixture::FixtureReply sendCredit(const fixture::RecordedRequest& r) {
        const Json b = DemoStore::body(r);
        Json* m = member(b[u"memberId"].toInt());
        if (!m) return DemoStore::refuse(kEditMemberMissing, u"会员不存在"_s);
        const qint64 credit = b[u"credit"].toInt();
        const qint64 mode = b[u"mode"].toInt();
        // The amount must be positive because `mode` alone gives the direction: 0 adds and 1
        // deducts. A negative amount would turn a deduction into an addition.
        if (credit <= 0 || (mode != 0 && mode != 1) || b[u"remark"].toString().isEmpty())
            return DemoStore::refuse(kEditRefused, u"参数错误"_s);
        // Here `now` is the points total after the change, not a time. With 50 points, mode 1 and
        // an amount of 60 it is -10, and the request is refused with nothing written.
        const qint64 now = (*m)[u"credit"].toInt() + (mode == 0 ? credit : -credit);
        if (now < 0) return DemoStore::refuse(kEditRefused, u"积分不足"_s);
        m->set(u"credit"_s, now);
        store_.changed();
        return DemoStore::ok();
    }

private:
    // Returns null for an id of zero or less, for an unknown id, and while the store has no
    // findMember function set; the handlers answer all three as a missing member. They write
    // through the returned pointer, and look it up afresh for each request.
    Json* member(qint64 id) { return id > 0 && store_.findMember ? store_.findMember(id) : nullptr; }

    DemoStore& store_;
};

bool isText(const Json& v) { return v.isString(); }
// Takes the numbers 0, 1 and 2. A number sent as text is refused by the type test.
bool isSex(const Json& v) { return v.isNumber() && v.toInt() >= 0 && v.toInt() <= 2; }
// A real day of the form yyyy-MM-dd, none after today.
bool isBirthday(const Json& v) {
    // QDate rejects days that do not exist, so "2024-02-30" fails isValid(). The text is parsed
    // before its type is checked, but a value that is not a string is still refused by isString()
    // below. Today itself is accepted.
    const QDate d = QDate::fromString(v.toString(), u"yyyy-MM-dd"_s);
    return v.isString() && d.isValid() && d <= kelo::Clock::today();
}

}  // namespace

namespace {
// Declared ahead so that installMemberEditRules can call it. The unnamed namespaces of one source
// file are the same namespace, so the definition at the end is this very function.
void installMemberAssetRules(DemoStore& store);
}  // namespace

// store.findMember has to be set before this runs: installing the assets recounts the members'
// cards through it, and without it the recount finds nobody and changes nothing.
void installMemberEditRules(DemoStore& store) {
    installMemberAssetRules(store);
    // Each handler captures the shared pointer, which keeps this one MemberEdits alive for as long
    // as a handler is registered.
    auto edits = std::make_shared<MemberEdits>(store);
    const QString base = u"api/member/v1/member/"_s;
    store.on("POST", base + u"edit-name", [edits](const auto& r) {
        // The limit of 20 counts QString's UTF-16 units, so a character outside the basic plane,
        // such as most emoji, uses up two of them.
        return edits->edit(r, u"name", [](const Json& v) { return isText(v) && v.toString().size() <= 20; });
    });
    store.on("POST", base + u"edit-sex", [edits](const auto& r) { return edits->edit(r, u"sex", isSex); });
    store.on("POST", base + u"edit-birthday", [edits](const auto& r) { return edits->edit(r, u"birthday", isBirthday); });
    store.on("POST", base + u"set-level", [edits](const auto& r) { return edits->setLevel(r); });
    store.on("POST", base + u"brandMemberChangeMobile", [edits](const auto& r) { return edits->changeMobile(r); });
    store.on("GET", base + u"brandMemberChangeMobileLog", [edits](const auto& r) { return edits->mobileLog(r); });
    store.on("POST", base + u"blacklist-change", [edits](const auto& r) { return edits->blacklist(r); });
    store.on("POST", base + u"balance-recharge", [edits](const auto& r) { return edits->adjustBalance(r); });
    store.on("POST", base + u"credit-send", [edits](const auto& r) { return edits->sendCredit(r); });
    store.on("GET", u"api/member/v1/storeBalance/member-balance"_s, [edits](const auto& r) { return edits->accounts(r); });
}

// --- Assets ------------------------------------------------------------------
//
// The demo members' assets of the member detail: the member cards bound to
// a member (valid, expired, deleted) with renewal, deletion and binding of
// one of the brand's cards; the member's coupons (the unused ones are the
// member's own coupon list, the one the checkout offers; expired and gifted
// ones beside it) with their deletion; the gift cards (unredeemed, redeemed)
// with their redemption; and the collect-points activity with its record
// and the adjustment by hand. Member 1001 holds some of each, 1004 one member card, the others
// none. Every change is kept, and the member's card count follows the valid
// cards.
//
// State ("memberAssets"): {"cards": [binding ...], "coupons": [coupon ...]
// (expired and gifted), "gifts": [gift card ...], "collect": {"<memberId>":
// {"info": standing, "records": [record ...]}}}; bindings and gift cards
// carry their "memberId", bindings their "canUse" (1 valid, 0 expired,
// 2 deleted), coupons their "state" (1 expired, 2 gifted), gift cards their
// "exchangeState".

namespace {

constexpr qint64 kAssetRefused = 104410;
// Used for whatever an asset request names and the store does not have: the member, a member card,
// a coupon, a gift card or a standing in the collect-points activity.
constexpr qint64 kAssetMissing = 104404;

// The brand's member cards that can be bound (7: two pages of the selector).
constexpr char kBrandCards[] = R"([
  {"id": 801, "title": "月享卡", "price": 29.9, "effectiveType": 2, "effectiveDate": "", "effectiveDays": 30,
   "createTime": "2024-01-10 10:00:00", "state": 1, "stateText": "上架", "limitOrder": "10", "limitGoods": "20"},
  {"id": 802, "title": "季享卡", "price": 79.0, "effectiveType": 2, "effectiveDate": "", "effectiveDays": 90,
   "createTime": "2024-01-10 10:05:00", "state": 1, "stateText": "上架", "limitOrder": "30", "limitGoods": "60"},
  {"id": 803, "title": "年享卡", "price": 268.0, "effectiveType": 1, "effectiveDate": "2027-12-31", "effectiveDays": 0,
   "createTime": "2024-01-10 10:10:00", "state": 1, "stateText": "上架", "limitOrder": "120", "limitGoods": "240"},
  {"id": 804, "title": "咖啡周卡", "price": 19.9, "effectiveType": 2, "effectiveDate": "", "effectiveDays": 7,
   "createTime": "2024-03-02 09:00:00", "state": 1, "stateText": "上架", "limitOrder": "7", "limitGoods": "7"},
  {"id": 805, "title": "早餐卡", "price": 39.0, "effectiveType": 2, "effectiveDate": "", "effectiveDays": 30,
   "createTime": "2024-03-02 09:30:00", "state": 0, "stateText": "下架", "limitOrder": "30", "limitGoods": "30"},
  {"id": 806, "title": "亲子卡", "price": 99.0, "effectiveType": 2, "effectiveDate": "", "effectiveDays": 60,
   "createTime": "2024-04-18 14:00:00", "state": 1, "stateText": "上架", "limitOrder": "20", "limitGoods": "40"},
  {"id": 807, "title": "节日限定卡", "price": 59.0, "effectiveType": 1, "effectiveDate": "2026-02-28", "effectiveDays": 0,
   "createTime": "2024-05-01 08:00:00", "state": 0, "stateText": "下架", "limitOrder": "15", "limitGoods": "15"}
])";

// area() parses this text and dereferences the result unchecked, so it has to stay valid JSON with
// all four top-level keys, which list() and collectOf() rely on. "collect" is keyed by the
// member's id as text, because JSON object keys are strings. The binding ids stay below 5201 and
// the collect record ids below 3201, the numbers passed to nextId for new entries.
constexpr char kAssetSeed[] = R"({
  "cards": [
    {"id": 5101, "memberId": 1001, "memberCardId": 801, "title": "月享卡", "cardNo": "MC202600011001", "canUse": 1,
     "openTime": "2026-12-01 10:00:00", "expireTime": "2026-12-31 23:59:59", "orderCount": 3, "limitOrder": "10",
     "goodsCount": 5, "limitGoods": "20", "canRenew": true, "thumb": "", "deleteTime": "", "deleteUserName": "", "deleteUserMobile": ""},
    {"id": 5102, "memberId": 1001, "memberCardId": 803, "title": "年享卡", "cardNo": "MC202600011002", "canUse": 1,
     "openTime": "2026-03-08 12:30:00", "expireTime": "2027-12-31 23:59:59", "orderCount": 41, "limitOrder": "120",
     "goodsCount": 80, "limitGoods": "240", "canRenew": false, "thumb": "", "deleteTime": "", "deleteUserName": "", "deleteUserMobile": ""},
    {"id": 5103, "memberId": 1001, "memberCardId": 802, "title": "季享卡", "cardNo": "MC202500011003", "canUse": 0,
     "openTime": "2025-06-01 09:00:00", "expireTime": "2025-08-30 23:59:59", "orderCount": 30, "limitOrder": "30",
     "goodsCount": 52, "limitGoods": "60", "canRenew": true, "thumb": "", "deleteTime": "", "deleteUserName": "", "deleteUserMobile": ""},
    {"id": 5104, "memberId": 1001, "memberCardId": 804, "title": "咖啡周卡", "cardNo": "MC202500011004", "canUse": 2,
     "openTime": "2025-10-01 08:00:00", "expireTime": "2025-10-08 23:59:59", "orderCount": 1, "limitOrder": "7",
     "goodsCount": 1, "limitGoods": "7", "canRenew": false, "thumb": "", "deleteTime": "2025-10-03 18:20:00",
     "deleteUserName": "演示收银员", "deleteUserMobile": "13000000000"},
    {"id": 5105, "memberId": 1004, "memberCardId": 801, "title": "月享卡", "cardNo": "MC202400010004", "canUse": 1,
     "openTime": "2024-02-14 18:00:00", "expireTime": "2030-12-31 23:59:59", "orderCount": 0, "limitOrder": "10",
     "goodsCount": 0, "limitGoods": "20", "canRenew": true, "thumb": "", "deleteTime": "", "deleteUserName": "", "deleteUserMobile": ""}],
  "coupons": [
    {"id": 7101, "memberId": 1001, "state": 1, "name": "新客立减3元", "couponType": 1, "couponTypeText": "代金券",
     "content": "满15元减3元", "formChannelText": "注册赠送", "remark": "", "storeType": 1, "storeList": [],
     "createTime": "2025-06-01 10:00:00", "transferTime": "", "startTime": "2025-06-01 00:00:00",
     "endTime": "2025-07-01 23:59:59"},
    {"id": 7102, "memberId": 1001, "state": 2, "name": "第二杯半价", "couponType": 2, "couponTypeText": "折扣券",
     "content": "第二杯5折", "formChannelText": "活动领取", "remark": "转赠给好友", "storeType": 2, "storeList": [107],
     "createTime": "2026-11-20 15:00:00", "transferTime": "2026-11-22 09:30:00", "startTime": "2026-11-20 00:00:00",
     "endTime": "2027-01-20 23:59:59"}],
  "gifts": [
    {"id": 6101, "memberId": 1001, "exchangeState": 0, "giftCardName": "暖冬现金礼品卡", "giftCardImage": "", "styleType": 1,
     "giftContentType": 2, "giftContent": {"cashAmount": 50.0, "coupon": [], "couponNum": 0, "memberCardId": 0, "memberCardName": ""},
     "payTime": "2026-12-10 16:00:00", "exchangeTime": "", "fromText": ""},
    {"id": 6102, "memberId": 1001, "exchangeState": 0, "giftCardName": "月享卡礼品卡", "giftCardImage": "", "styleType": 1,
     "giftContentType": 3, "giftContent": {"cashAmount": 0, "coupon": [], "couponNum": 0, "memberCardId": 801, "memberCardName": "月享"},
     "payTime": "2026-12-12 11:20:00", "exchangeTime": "", "fromText": ""},
    {"id": 6103, "memberId": 1001, "exchangeState": 1, "giftCardName": "下午茶券包", "giftCardImage": "", "styleType": 2,
     "giftContentType": 1, "giftContent": {"cashAmount": 0, "coupon": [{"id": 601, "num": 3}], "couponNum": 3, "memberCardId": 0,
     "memberCardName": ""}, "payTime": "2026-10-01 10:00:00", "exchangeTime": "2026-10-02 14:00:00", "fromText": "好友赠送"}],
  "collect": {"1001": {
    "info": {"activityId": 31, "activityName": "集满10杯送1杯", "currentPointNum": 3, "targetPointNum": 10,
             "totalPointNum": 13, "successTimes": 1},
    "records": [
      {"id": 3101, "memberId": 1001, "orderNo": "202612170958200001", "pointNum": 2, "refundPointNum": 0, "remark": "",
       "operatorName": "", "operatorMobile": "", "sendTime": "2026-12-17 09:58:20", "currentPointNum": 3, "targetPointNum": 10},
      {"id": 3102, "memberId": 1001, "orderNo": "", "pointNum": 1, "refundPointNum": 0, "remark": "补录上次漏集",
       "operatorName": "演示收银员", "operatorMobile": "13000000000", "sendTime": "2026-12-10 15:00:00", "currentPointNum": 1,
       "targetPointNum": 10},
      {"id": 3103, "memberId": 1001, "orderNo": "202611300812100003", "pointNum": 10, "refundPointNum": 0, "remark": "",
       "operatorName": "", "operatorMobile": "", "sendTime": "2026-11-30 08:12:10", "currentPointNum": 0, "targetPointNum": 10}]}}
})";

// The brand's cards, read once (the list lives as long as the program).
const Json::Array& brandCardList() {
    // Parsed at the first call and kept after that. The dereference relies on kBrandCards being
    // valid JSON; a slip in that text shows up when the program runs, not when it is built.
    static const Json cards = *Json::parse(kBrandCards);
    return cards.toArray();
}

// The fallback serves both a missing parameter and one that is not a whole number, since `ok`
// stays false in either case. A parameter of "0" is a real value and comes back as 0.
qint64 assetQueryInt(const fixture::RecordedRequest& r, QStringView key, qint64 fallback = 0) {
    const auto v = r.queryValue(key);
    bool ok = false;
    const qint64 n = v ? v->toLongLong(&ok) : 0;
    return ok ? n : fallback;
}

// One page of `rows` as the request asks for it (page from 1, at most 100 a page).
Json::Array assetPage(const Json::Array& rows, const fixture::RecordedRequest& r) {
    const qint64 page = std::max<qint64>(1, assetQueryInt(r, u"page", 1));
    // A size outside the range is moved to the nearest limit and not refused: 500 becomes 100, and
    // 0 becomes 1.
    const qint64 size = std::clamp<qint64>(assetQueryInt(r, u"pageSize", 20), 1, 100);
    Json::Array out;
    // For the 7 brand cards at 5 a page, page 2 starts at index 5 and stops at the end of the
    // list, giving 2 rows. A page past the end starts beyond the last row and comes back empty.
    for (qint64 i = (page - 1) * size; i < std::min<qint64>(qint64(rows.size()), page * size); ++i) out.push_back(rows[i]);
    return out;
}

// The assets live in two places: bindings, expired and gifted coupons, gift cards and collect
// points in the "memberAssets" area, unused coupons and the counts in the member's record.
// Whatever changes a list has to bring the matching count in the record up to date as well.
class MemberAssets {
public:
    explicit MemberAssets(DemoStore& store) : store_(store) {}

    Json& area() {
        Json& a = store_.area(u"memberAssets");
        // A missing "cards" key marks an area that has not been seeded, and the whole area is then
        // replaced by the seed. list() and collectOf() go through area(), so they find their keys
        // in place whichever handler runs first.
        if (!a.find(u"cards")) a = *Json::parse(kAssetSeed);
        return a;
    }
    // `key` must name one of the area's arrays ("cards", "coupons" or "gifts"), because the result
    // of find() is dereferenced without a test.
    Json::Array& list(QStringView key) { return area().find(key)->toArray(); }
    Json* member(qint64 id) { return id > 0 && store_.findMember ? store_.findMember(id) : nullptr; }
    // The format matches the one bind() parses expiry times with. Fixed width and year first also
    // make the order of the texts the order of the times.
    QString now() const { return store_.now().toString(u"yyyy-MM-dd HH:mm:ss"_s); }

    // The member record's card count follows the valid bindings.
    void countCards(qint64 memberId) {
        // The counts are worked out anew from the lists and not stepped up or down, so an extra
        // call does no harm. For member 1001 the seed gives a "cardNum" of 2 and a
        // "giftCardAllNum" of 3, as redeemed gift cards count too. Calling store_.changed() is
        // left to the caller.
        Json* m = member(memberId);
        if (!m) return;
        qint64 valid = 0;
        for (const Json& c : list(u"cards"))
            if (c[u"memberId"].toInt() == memberId && c[u"canUse"].toInt() == 1) ++valid;
        m->set(u"cardNum"_s, valid);
        qint64 gifts = 0;
        for (const Json& g : list(u"gifts"))
            if (g[u"memberId"].toInt() == memberId) ++gifts;
        m->set(u"giftCardAllNum"_s, gifts);
    }

    // --- Member cards

    fixture::FixtureReply cards(const fixture::RecordedRequest& r) {
        const qint64 memberId = assetQueryInt(r, u"memberId");
        // Without "canUse" the valid cards are listed.
        const qint64 canUse = assetQueryInt(r, u"canUse", 1);
        MemberCardManageListModel answer;
        Json::Array shown;
        for (const Json& c : list(u"cards")) {
            if (c[u"memberId"].toInt() != memberId) continue;
            const qint64 state = c[u"canUse"].toInt();
            // Each comparison adds 1 or 0, so the three counts cover all of the member's bindings
            // whatever state was asked for. Member 1001 starts with 2 valid, 1 expired and 1
            // deleted, and a request for the expired ones gets these same counts with one row.
            answer.canUseCount += state == 1;
            answer.expireCount += state == 0;
            answer.deleteCount += state == 2;
            if (state == canUse) shown.push_back(c);
        }
        Json out = answer.toJson();
        // The page of rows goes in after the model has been turned into JSON, in the form the area
        // stores them.
        out.set(u"list"_s, Json(assetPage(shown, r)));
        return DemoStore::ok(std::move(out));
    }

    fixture::FixtureReply brandCards(const fixture::RecordedRequest& r) {
        const QString title = r.queryValue(u"title").value_or(QString()).trimmed();
        // -1 stands for no filter on the state. 0 cannot do so, because it is a state that cards
        // 805 and 807 have.
        const qint64 state = assetQueryInt(r, u"state", -1);
        Json::Array found;
        for (const Json& c : brandCardList()) {
            if (!title.isEmpty() && !c[u"title"].toString().contains(title)) continue;
            if (state != -1 && c[u"state"].toInt() != state) continue;
            found.push_back(c);
        }
        // The count is taken before the list is cut to a page. With state 1 and a page size of 2
        // the answer says 5 and carries 2 rows.
        const qint64 count = qint64(found.size());
        return DemoStore::ok(Json::object({{u"count"_s, count}, {u"list"_s, Json(assetPage(found, r))}}));
    }

    fixture::FixtureReply bind(const fixture::RecordedRequest& r) {
        const Json b = DemoStore::body(r);
        const qint64 memberId = b[u"memberId"].toInt();
        if (!member(memberId)) return DemoStore::refuse(kAssetMissing, u"会员不存在"_s);
        // What "memberCardId" means depends on "isRenew": for a renewal it is the id of the
        // member's binding, such as 5101, and otherwise the id of a brand card, such as 801.
        const qint64 cardId = b[u"memberCardId"].toInt();
        if (b[u"isRenew"].toInt() == 1) {
            // A renewal names the member's binding.
            for (Json& c : list(u"cards")) {
                if (c[u"id"].toInt() != cardId || c[u"memberId"].toInt() != memberId) continue;
                // An expired binding may still be renewed if its "canRenew" is set; a deleted one
                // is refused whatever that flag says.
                if (c[u"canUse"].toInt() == 2 || !c[u"canRenew"].toBool()) return DemoStore::refuse(kAssetRefused, u"该权益卡不可续费"_s);
                // The 30 days run from the old expiry or from now, whichever is later, so days
                // still left are not lost. A card that ends on 2026-12-31 23:59:59 and is renewed
                // on 2026-12-17 runs to 2027-01-30 23:59:59, while one that has already expired
                // gets 30 days from the moment of renewal.
                const QDateTime from = std::max(store_.now(), QDateTime::fromString(c[u"expireTime"].toString(), u"yyyy-MM-dd HH:mm:ss"_s));
                c.set(u"expireTime"_s, from.addDays(30).toString(u"yyyy-MM-dd HH:mm:ss"_s));
                c.set(u"openTime"_s, now());
                // This makes an expired binding valid again, so the recount has to come after it
                // to include the card.
                c.set(u"canUse"_s, 1);
                countCards(memberId);
                store_.changed();
                return DemoStore::ok();
            }
            return DemoStore::refuse(kAssetMissing, u"权益卡不存在"_s);
        }
        for (const Json& t : brandCardList()) {
            if (t[u"id"].toInt() != cardId) continue;
            // addBinding() recounts the cards and reports the change itself, so nothing more is
            // needed here.
            addBinding(memberId, t);
            return DemoStore::ok();
        }
        return DemoStore::refuse(kAssetMissing, u"权益卡不存在"_s);
    }

    // A new valid binding of the card `card` ({id, title, effectiveType,
    // effectiveDate, effectiveDays, limitOrder, limitGoods}) to the member,
    // bound by hand or bought at the counter.
    void addBinding(qint64 memberId, const Json& card) {
        const qint64 id = store_.nextId(u"memberCardBindingId", 5201);
        // A card of type 1 ends with its fixed last day, so 803 expires at 2027-12-31 23:59:59.
        // Other types count days from now: 804, with 7 days, bound on 2026-12-01 at 10:00:00 ends
        // on 2026-12-08 at 10:00:00.
        const QDateTime expires = card[u"effectiveType"].toInt() == 1
                                      ? QDateTime::fromString(card[u"effectiveDate"].toString() + u" 23:59:59"_s, u"yyyy-MM-dd HH:mm:ss"_s)
                                      : store_.now().addDays(card[u"effectiveDays"].toInt());
        // Callers of store.bindMemberCard pass card objects of their own. A field that is not a
        // string is stored as empty text, so these keys hold a string in each new binding.
        const auto textOf = [&card](QStringView key) { return card[key].isString() ? card[key] : Json(QString()); };
        // The card number is the fixed prefix followed by the binding's id, padded with zeros to 8
        // digits: id 5201 gives MC202600005201. A new id therefore also gives a new number.
        Json binding = Json::object({{u"id"_s, id}, {u"memberId"_s, memberId}, {u"memberCardId"_s, card[u"id"].toInt()},
                                     {u"title"_s, textOf(u"title")}, {u"cardNo"_s, u"MC2026%1"_s.arg(id, 8, 10, QChar(u'0'))},
                                     {u"canUse"_s, 1}, {u"openTime"_s, now()},
                                     {u"expireTime"_s, expires.toString(u"yyyy-MM-dd HH:mm:ss"_s)},
                                     {u"orderCount"_s, 0}, {u"limitOrder"_s, textOf(u"limitOrder")}, {u"goodsCount"_s, 0},
                                     {u"limitGoods"_s, textOf(u"limitGoods")}, {u"canRenew"_s, true}, {u"thumb"_s, u""_s}, {u"deleteTime"_s, u""_s},
                                     {u"deleteUserName"_s, u""_s}, {u"deleteUserMobile"_s, u""_s}});
        // New bindings go to the front, and cards() keeps that order, so the latest one is listed
        // first. The insertion has to precede the recount, or the new card would be left out of
        // it.
        list(u"cards").insert(list(u"cards").begin(), std::move(binding));
        countCards(memberId);
        store_.changed();
    }

    // Every member that holds a binding or a gift card: its counts follow them.
    void countAll() {
        // A member can hold several cards and gift cards, so the ids are first gathered without
        // repeats. With the seed these are 1001 and 1004, each recounted once.
        QList<qint64> ids;
        for (QStringView key : {u"cards", u"gifts"})
            for (const Json& c : list(key))
                if (!ids.contains(c[u"memberId"].toInt())) ids.append(c[u"memberId"].toInt());
        for (qint64 id : ids) countCards(id);
    }

    fixture::FixtureReply unbind(const fixture::RecordedRequest& r) {
        const Json b = DemoStore::body(r);
        const qint64 memberId = b[u"memberId"].toInt();
        for (Json& c : list(u"cards")) {
            if (c[u"id"].toInt() != b[u"id"].toInt() || c[u"memberId"].toInt() != memberId) continue;
            // A second deletion is refused, which keeps the time and the operator of the first
            // one.
            if (c[u"canUse"].toInt() == 2) return DemoStore::refuse(kAssetRefused, u"权益卡已删除"_s);
            // The binding stays in the list and is marked as deleted, because cards() still counts
            // it and lists it under state 2.
            c.set(u"canUse"_s, 2);
            c.set(u"canRenew"_s, false);
            c.set(u"deleteTime"_s, now());
            c.set(u"deleteUserName"_s, u"演示收银员"_s);
            c.set(u"deleteUserMobile"_s, u"13000000000"_s);
            countCards(memberId);
            store_.changed();
            return DemoStore::ok();
        }
        return DemoStore::refuse(kAssetMissing, u"权益卡不存在"_s);
    }

    // --- Coupons

    // An unused coupon of the member's own list as the coupon dialog reads it.
    static Json unusedCoupon(const Json& c) {
        // The member's own coupons have other keys than the coupon dialog's rows: their
        // "condition" becomes the row's `content`, for example. The row is built for each answer
        // and not stored, so the member's list keeps its form.
        MemberCouponListItem item;
        item.id = c[u"id"].toInt();
        item.name = c[u"name"].toString();
        item.couponType = c[u"couponType"].toInt();
        item.couponTypeText = item.couponType == 2 ? u"折扣券"_s : u"代金券"_s;
        item.content = c[u"condition"].toString();
        item.formChannelText = c.find(u"formChannelText") ? c[u"formChannelText"].toString() : u"商家发放"_s;
        item.storeType = 1;
        // A coupon with no creation time of its own shows the start of its period.
        item.createTime = c.find(u"createTime") ? c[u"createTime"].toString() : c[u"startTime"].toString();
        item.startTime = c[u"startTime"].toString();
        item.endTime = c[u"endTime"].toString();
        return item.toJson();
    }

    fixture::FixtureReply coupons(const fixture::RecordedRequest& r) {
        const qint64 memberId = assetQueryInt(r, u"memberId");
        // 0, also the default, asks for the unused coupons, 1 for the expired and 2 for the gifted
        // ones. The first come from the member's record and the others from the area, and the
        // three counts are filled in whichever is asked for.
        const qint64 state = assetQueryInt(r, u"state");
        Json* m = member(memberId);
        MemberCouponListModel answer;
        Json::Array shown;
        if (m)
            for (const Json& c : (*m)[u"coupons"].toArray()) {
                ++answer.canUseCount;
                if (state == 0) shown.push_back(unusedCoupon(c));
            }
        for (const Json& c : list(u"coupons")) {
            if (c[u"memberId"].toInt() != memberId) continue;
            answer.notUseCount += c[u"state"].toInt() == 1;
            answer.transferCount += c[u"state"].toInt() == 2;
            if (c[u"state"].toInt() == state && state != 0) shown.push_back(c);
        }
        // This count is for the requested state alone, over all its pages, unlike the three counts
        // above.
        answer.count = qint64(shown.size());
        Json out = answer.toJson();
        out.set(u"list"_s, Json(assetPage(shown, r)));
        return DemoStore::ok(std::move(out));
    }

    fixture::FixtureReply deleteCoupon(const fixture::RecordedRequest& r) {
        const Json b = DemoStore::body(r);
        const qint64 id = b[u"id"].toInt();
        Json* m = member(b[u"memberId"].toInt());
        if (!m) return DemoStore::refuse(kAssetMissing, u"会员不存在"_s);
        // The record must have a "coupons" array, even an empty one, since the result of find() is
        // dereferenced directly.
        Json::Array& own = m->find(u"coupons")->toArray();
        for (auto it = own.begin(); it != own.end(); ++it) {
            if ((*it)[u"id"].toInt() != id) continue;
            // Erasing invalidates the iterator, so the method returns from inside the loop and
            // does not go on to the next element.
            own.erase(it);
            // "couponNum" covers the unused coupons alone, so the loop below, which removes
            // expired or gifted ones, leaves it as it is.
            m->set(u"couponNum"_s, qint64(own.size()));
            store_.changed();
            return DemoStore::ok();
        }
        Json::Array& kept = list(u"coupons");
        for (auto it = kept.begin(); it != kept.end(); ++it) {
            // The area's list is shared by all members, so the owner is compared too. The loop
            // above needs no such test, as it walks the member's own list.
            if ((*it)[u"id"].toInt() != id || (*it)[u"memberId"].toInt() != b[u"memberId"].toInt()) continue;
            kept.erase(it);
            store_.changed();
            return DemoStore::ok();
        }
        return DemoStore::refuse(kAssetMissing, u"优惠券不存在"_s);
    }

    // --- Gift cards

    fixture::FixtureReply gifts(const fixture::RecordedRequest& r) {
        const qint64 memberId = assetQueryInt(r, u"memberId");
        const qint64 state = assetQueryInt(r, u"exchangeState");
        MemberGiftManageListModel answer;
        Json::Array shown;
        for (const Json& g : list(u"gifts")) {
            if (g[u"memberId"].toInt() != memberId) continue;
            // Both counts cover all of the member's gift cards whatever state is listed: at first
            // 2 unredeemed and 1 redeemed for member 1001.
            answer.canUseCount += g[u"exchangeState"].toInt() == 0;
            answer.notUseCount += g[u"exchangeState"].toInt() == 1;
            if (g[u"exchangeState"].toInt() == state) shown.push_back(g);
        }
        Json out = answer.toJson();
        out.set(u"list"_s, Json(assetPage(shown, r)));
        return DemoStore::ok(std::move(out));
    }

    // A redeemed cash card adds its amount to the member's balance.
    fixture::FixtureReply redeem(const fixture::RecordedRequest& r) {
        const Json b = DemoStore::body(r);
        const qint64 memberId = b[u"memberId"].toInt();
        Json* m = member(memberId);
        if (!m) return DemoStore::refuse(kAssetMissing, u"会员不存在"_s);
        for (Json& g : list(u"gifts")) {
            if (g[u"id"].toInt() != b[u"id"].toInt() || g[u"memberId"].toInt() != memberId) continue;
            // This keeps a cash card from being paid out twice. The state is set further down, in
            // the same pass that adds the amount.
            if (g[u"exchangeState"].toInt() == 1) return DemoStore::refuse(kAssetRefused, u"礼品卡已兑换"_s);
            g.set(u"exchangeState"_s, 1);
            g.set(u"exchangeTime"_s, now());
            g.set(u"fromText"_s, u"收银台兑换"_s);
            // Content type 2 is the cash card: redeeming 6101 adds 50.0 to "balance".
            // "rewardBalance" is left alone, so accounts() shows the amount as principal and not
            // as bonus.
            if (g[u"giftContentType"].toInt() == 2)
                m->set(u"balance"_s, (*m)[u"balance"].toReal() + g[u"giftContent"][u"cashAmount"].toReal());
            store_.changed();
            return DemoStore::ok();
        }
        return DemoStore::refuse(kAssetMissing, u"礼品卡不存在"_s);
    }

    // --- Collect points

    Json* collectOf(qint64 memberId) { return area().find(u"collect")->find(QString::number(memberId)); }

    fixture::FixtureReply collectInfo(const fixture::RecordedRequest& r) {
        // A member with no standing in the activity gets a successful answer with an empty value,
        // and collectRecords() likewise answers with no rows. adjust() refuses such a member.
        const Json* c = collectOf(assetQueryInt(r, u"memberId"));
        return DemoStore::ok(c ? (*c)[u"info"] : Json());
    }

    fixture::FixtureReply collectRecords(const fixture::RecordedRequest& r) {
        const Json* c = collectOf(assetQueryInt(r, u"memberId"));
        const Json::Array rows = c ? (*c)[u"records"].toArray() : Json::Array();
        return DemoStore::ok(Json::object({{u"count"_s, qint64(rows.size())}, {u"list"_s, Json(assetPage(rows, r))}}));
    }

    // Adding past the target completes the activity (the reward goes out);
    // deducting below zero reclaims a completed one.
    fixture::FixtureReply adjust(const fixture::RecordedRequest& r) {
        const Json b = DemoStore::body(r);
        const qint64 memberId = b[u"memberId"].toInt();
        Json* c = collectOf(memberId);
        if (!c) return DemoStore::refuse(kAssetMissing, u"会员未参与集点活动"_s);
        const qint64 type = b[u"adjustType"].toInt();
        const qint64 points = b[u"pointNum"].toInt();
        const QString remark = b[u"remark"].toString();
        // `info` refers to the stored standing, while the three figures below are working copies.
        // They are written back after all the checks and the arithmetic, so a refused request
        // leaves the standing as it was.
        Json& info = *c->find(u"info");
        const qint64 target = info[u"targetPointNum"].toInt();
        qint64 current = info[u"currentPointNum"].toInt();
        qint64 total = info[u"totalPointNum"].toInt();
        qint64 times = info[u"successTimes"].toInt();
        if ((type != 1 && type != 2) || points <= 0 || remark.isEmpty()) return DemoStore::refuse(kAssetRefused, u"参数错误"_s);
        if (type == 1 && points > target) return DemoStore::refuse(kAssetRefused, u"增加集点不可超过集满数"_s);
        // The limit is the total and not the current points, because a deduction may reach back
        // into rounds already completed.
        if (type == 2 && points > total) return DemoStore::refuse(kAssetRefused, u"扣减集点不可超过累计集点数"_s);
        if (type == 1) {
            current += points;
            total += points;
            // Each full target is taken off the current points and counted as a completion. From 3
            // of 10 with a total of 13 and 1 completion, adding 8 gives 1 current, 21 in total and
            // 2 completions. Without the test for a positive target, a target of 0 would keep this
            // loop running forever.
            while (target > 0 && current >= target) {
                current -= target;
                ++times;
            }
        } else {
            current -= points;
            total -= points;
            // Going below zero takes back a completed round and its points. From 3 of 10 with a
            // total of 13 and 1 completion, deducting 5 gives -2, which becomes 8 current, 8 in
            // total and no completions. The loop ends at the latest when no completions are left.
            while (current < 0 && times > 0) {
                current += target;
                --times;
            }
            // With no completed round left to take back, the current points stop at zero.
            current = std::max<qint64>(0, current);
        }
        info.set(u"currentPointNum"_s, current);
        info.set(u"totalPointNum"_s, total);
        info.set(u"successTimes"_s, times);
        MemberCollectRecordItem record;
        record.id = store_.nextId(u"collectRecordId", 3201);
        record.memberId = memberId;
        // The direction shows in which of the two fields carries the points; the other is 0, and
        // neither is negative. `currentPointNum` below is the standing after this adjustment.
        record.pointNum = type == 1 ? points : 0;
        record.refundPointNum = type == 2 ? points : 0;
        record.remark = remark;
        record.operatorName = u"演示收银员"_s;
        record.operatorMobile = u"13000000000"_s;
        record.sendTime = now();
        record.currentPointNum = current;
        record.targetPointNum = target;
        Json::Array& records = c->find(u"records")->toArray();
        // collectRecords() pages through the array as stored, so inserting at the front puts the
        // newest record on the first page.
        records.insert(records.begin(), record.toJson());
        store_.changed();
        return DemoStore::ok();
    }

private:
    DemoStore& store_;
};

// The assets' rules, installed with the edits.
void installMemberAssetRules(DemoStore& store) {
    auto assets = std::make_shared<MemberAssets>(store);
    (void)assets->area();  // seeds a store that has no assets yet
    // The member records and the asset lists are kept apart, so the counts in the records are
    // brought into line once here, before the first request can read them.
    assets->countAll();
    // The hook goes straight to addBinding(), without the check for an existing member that bind()
    // makes first, so its callers have to pass the id of a member the store holds.
    store.bindMemberCard = [assets](qint64 memberId, const Json& card) { assets->addBinding(memberId, card); };
    store.on("GET", u"api/application/v1/memberCard/manageList"_s, [assets](const auto& r) { return assets->cards(r); });
    store.on("GET", u"api/application/v1/memberCard/list"_s, [assets](const auto& r) { return assets->brandCards(r); });
    store.on("POST", u"api/application/v1/memberCard/manualBindMember"_s, [assets](const auto& r) { return assets->bind(r); });
    store.on("POST", u"api/application/v1/memberCard/deleteBindMember"_s, [assets](const auto& r) { return assets->unbind(r); });
    store.on("GET", u"api/member/v1/member/coupon"_s, [assets](const auto& r) { return assets->coupons(r); });
    store.on("POST", u"api/member/v1/member/coupon-delete"_s, [assets](const auto& r) { return assets->deleteCoupon(r); });
    store.on("GET", u"api/application/v1/giftCard/memberCard"_s, [assets](const auto& r) { return assets->gifts(r); });
    store.on("POST", u"api/application/v1/giftCard/memberCardExchange"_s, [assets](const auto& r) { return assets->redeem(r); });
    store.on("GET", u"api/sale/v1/collectionPoint/member/current"_s, [assets](const auto& r) { return assets->collectInfo(r); });
    store.on("GET", u"api/sale/v1/collectionPoint/member/record"_s, [assets](const auto& r) { return assets->collectRecords(r); });
    store.on("POST", u"api/sale/v1/collectionPoint/member/adjust"_s, [assets](const auto& r) { return assets->adjust(r); });
}

}  // namespace

}  // namespace kelo::demo
