// The demo members' profile edits from the customer page: name, gender,
// birthday, level, mobile number (with its change log) and the blacklist,
// each written into the members area, so the next lookup and the next start
// show it. The brand's levels are the seed's (member_records.json). A mobile
// held by another member, an unknown member or a malformed value is refused
// as the back-end refuses it.
//
// The member's stored value is one general account ("会员储值卡"): its
// principal is the member's balance less the bonus kept as "rewardBalance" in
// the member's record; an adjustment changes both and refuses a deduction
// beyond either, as points adjustments refuse going below zero.
//
// State ("memberEdits"): {"mobileLog": [entry ...]}, entries as the change
// log answers them, newest first.
#include "demo_store.h"

#include "pages/customer/apis/customer_models.h"

#include <QRegularExpression>

#include <cmath>

using namespace Qt::StringLiterals;

namespace kelo::demo {

namespace {

constexpr qint64 kEditRefused = 104410;
constexpr qint64 kEditMemberMissing = 104401;
constexpr qint64 kEditMobileTaken = 104403;

class MemberEdits {
public:
    explicit MemberEdits(DemoStore& store) : store_(store) {}

    // One field of the member the body names by "id", when `valid` takes it.
    fixture::FixtureReply edit(const fixture::RecordedRequest& r, QStringView field,
                               const std::function<bool(const Json&)>& valid) {
        const Json b = DemoStore::body(r);
        Json* m = member(b[u"id"].toInt());
        if (!m) return DemoStore::refuse(kEditMemberMissing, u"会员不存在"_s);
        const Json* value = b.find(field);
        if (!value || !valid(*value)) return DemoStore::refuse(kEditRefused, u"参数错误"_s);
        m->set(field.toString(), *value);
        store_.changed();
        return DemoStore::ok();
    }

    fixture::FixtureReply setLevel(const fixture::RecordedRequest& r) {
        const Json b = DemoStore::body(r);
        Json* m = member(b[u"id"].toInt());
        if (!m) return DemoStore::refuse(kEditMemberMissing, u"会员不存在"_s);
        const qint64 levelId = b[u"levelId"].toInt();
        const Json levels = store_.seedData(u"member_records.json"_s, u"member/v1/level/list");
        for (const Json& l : levels[u"list"].toArray()) {
            if (l[u"id"].toInt() != levelId) continue;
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
        static const QRegularExpression pattern(u"^1[1-9]\\d{9}$"_s);
        if (!pattern.match(mobile).hasMatch()) return DemoStore::refuse(kEditRefused, u"手机号格式错误"_s);
        for (qint64 id = 1001; id <= 1099; ++id)
            if (Json* other = store_.findMember ? store_.findMember(id) : nullptr;
                other && other != m && (*other)[u"mobile"].toString() == mobile)
                return DemoStore::refuse(kEditMobileTaken, u"该手机号已绑定其他会员"_s);
        BrandMemberChangeMobileLogItem entry;
        entry.id = store_.nextId(u"mobileLogId", 9501);
        entry.oldValue = (*m)[u"mobile"].toString();
        entry.newValue = mobile;
        entry.createTime = store_.now().toString(u"yyyy-MM-dd HH:mm:ss"_s);
        entry.fromChannel = u"收银台"_s;
        entry.operatorName = u"演示收银员"_s;
        entry.operatorMobile = u"13000000000"_s;
        Json log = entry.toJson();
        log.set(u"memberId"_s, (*m)[u"id"]);
        m->set(u"mobile"_s, mobile);
        Json& area = store_.area(u"memberEdits");
        if (!area.find(u"mobileLog")) area.set(u"mobileLog"_s, Json::array());
        area.find(u"mobileLog")->toArray().insert(area.find(u"mobileLog")->toArray().begin(), log);
        store_.changed();
        return DemoStore::ok();
    }

    fixture::FixtureReply mobileLog(const fixture::RecordedRequest& r) {
        const qint64 id = r.queryValue(u"id").value_or(QString()).toLongLong();
        Json::Array list;
        if (const Json* log = store_.area(u"memberEdits").find(u"mobileLog"))
            for (const Json& e : log->toArray())
                if (e[u"memberId"].toInt() == id) list.push_back(e);
        return DemoStore::ok(Json::object({{u"list"_s, Json(std::move(list))}}));
    }

    fixture::FixtureReply blacklist(const fixture::RecordedRequest& r) {
        const Json b = DemoStore::body(r);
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
        const double total = (*m)[u"balance"].toReal();
        const double bonus = m->find(u"rewardBalance") ? (*m)[u"rewardBalance"].toReal() : 0.0;
        MemberStoreBalanceListModel answer;
        answer.balance = total;
        answer.totalBalance = total;
        answer.memberBalanceStoreApply = true;
        answer.memberBalanceData.name = u"会员储值卡"_s;
        answer.memberBalanceData.totalBalance = total;
        answer.memberBalanceData.balance = total - bonus;
        answer.memberBalanceData.rewardBalance = bonus;
        answer.memberBalanceData.rechargeTime = (*m)[u"createTime"].toString();
        return DemoStore::ok(answer.toJson());
    }

    fixture::FixtureReply adjustBalance(const fixture::RecordedRequest& r) {
        const Json b = DemoStore::body(r);
        Json* m = member(b[u"memberId"].toInt());
        if (!m) return DemoStore::refuse(kEditMemberMissing, u"会员不存在"_s);
        if (b[u"remark"].toString().isEmpty()) return DemoStore::refuse(kEditRefused, u"请输入备注"_s);
        const double total = (*m)[u"balance"].toReal();
        const double bonus = m->find(u"rewardBalance") ? (*m)[u"rewardBalance"].toReal() : 0.0;
        const double principal = total - bonus + b[u"rechargeBalance"].toReal();
        const double reward = bonus + b[u"balance"].toReal();
        if (principal < -1e-9 || reward < -1e-9) return DemoStore::refuse(kEditRefused, u"余额不足"_s);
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
        if (credit <= 0 || (mode != 0 && mode != 1) || b[u"remark"].toString().isEmpty())
            return DemoStore::refuse(kEditRefused, u"参数错误"_s);
        const qint64 now = (*m)[u"credit"].toInt() + (mode == 0 ? credit : -credit);
        if (now < 0) return DemoStore::refuse(kEditRefused, u"积分不足"_s);
        m->set(u"credit"_s, now);
        store_.changed();
        return DemoStore::ok();
    }

private:
    Json* member(qint64 id) { return id > 0 && store_.findMember ? store_.findMember(id) : nullptr; }

    DemoStore& store_;
};

bool isText(const Json& v) { return v.isString(); }
bool isSex(const Json& v) { return v.isNumber() && v.toInt() >= 0 && v.toInt() <= 2; }
// A real day of the form yyyy-MM-dd, none after today.
bool isBirthday(const Json& v) {
    const QDate d = QDate::fromString(v.toString(), u"yyyy-MM-dd"_s);
    return v.isString() && d.isValid() && d <= QDate::currentDate();
}

}  // namespace

void installMemberEditRules(DemoStore& store) {
    auto edits = std::make_shared<MemberEdits>(store);
    const QString base = u"api/member/v1/member/"_s;
    store.on("POST", base + u"edit-name", [edits](const auto& r) {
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

}  // namespace kelo::demo
