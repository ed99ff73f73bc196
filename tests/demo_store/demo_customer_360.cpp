// The demo store's customer 360: each demo member's operation analysis
// (1001 active, 1002 new, 1003 lost, 1004 loyal, 1005 returning, 1006 silent,
// a member registered here potential), their tag
// groups, the brand's lifecycle and RFM rules and its default nickname, a
// smart coupon for 1001 and the staff's service remarks.
//
// State ("customer360"): {"remarks": [remark ...], "sentCoupons": [{memberId,
// actionCode} ...]}. Dates are the store's clock, so "3 days ago" stays so.
#include "demo_store.h"

#include "pages/customer/apis/customer_360_models.h"

using namespace Qt::StringLiterals;

namespace kelo::demo {

namespace {

// Counts back from the store's clock and keeps the time of day; 0 days gives the present moment,
// which is how calculatedAt and a new remark's createTime are made.
QString daysBefore(const DemoStore& store, int days) {
    return store.now().addDays(-days).toString(u"yyyy-MM-dd HH:mm:ss"_s);
}

// Fills only what every action shares. The caller adds the tier, balance, goods or purpose
// afterwards. The type and code go through fromLatin1, so they must stay plain ASCII literals;
// Chinese wording belongs in `content`.
CustomerRecommendedAction demoAction(const char* type, const char* code, const QString& content) {
    CustomerRecommendedAction a;
    a.actionType = QString::fromLatin1(type);
    a.actionCode = QString::fromLatin1(code);
    a.content = content;
    a.canExecute = true;
    return a;
}

// Each log list below is written newest first, and only its first entry is marked latest.
CustomerLifecycleLog demoLog(const DemoStore& store, qint64 to, int daysAgo, bool latest = false) {
    CustomerLifecycleLog l;
    l.toLifeCycle = to;
    l.changeTime = daysBefore(store, daysAgo);
    l.isLatest = latest;
    return l;
}

// The member's present stage, entered `daysIn` days ago.
void stageOf(CustomerOperationDetail& d, const DemoStore& store, qint64 code, const QString& label, double ratio,
             int daysIn) {
    d.lifeCycle = code;
    d.lifeCycleLabel = label;
    d.lifeCycleRatio = ratio;
    // `daysIn` and the stage code must agree with the newest lifecycle log of the same member:
    // 1001 is in stage 3 for 12 days here, and its first log is stage 3, 12 days ago.
    d.lifeCycleTime = daysBefore(store, daysIn);
}

// The recency days, frequency and amount; then one value each for R, F and M.
struct DemoRfm {
    qint64 rDays;
    qint64 fCount;
    double mAmount;
};
struct DemoTriple {
    // Serves for levels and for scores alike, always in the order R, F, M. Swapping the two
    // arguments of rfmOf still compiles, so check the order when editing a call.
    qint64 r, f, m;
};
// The RFM figures with their levels and scores, the overall score and grade.
void rfmOf(CustomerOperationDetail& d, DemoRfm figures, DemoTriple levels, DemoTriple scores, qint64 score,
           const QString& grade, double percentile) {
    d.rDays = figures.rDays, d.fCount = figures.fCount, d.mAmount = figures.mAmount;
    // The R level rises with the days since the last order (1 day is level 1, 96 days is level 5),
    // while the F and M levels rise with the count and the amount. Scores all run the same way:
    // higher is better.
    d.rLevel = levels.r, d.fLevel = levels.f, d.mLevel = levels.m;
    d.rScore = scores.r, d.fScore = scores.f, d.mScore = scores.m;
    // The overall score is taken as given, not worked out from the component scores and weights,
    // so a change to either must be carried over here by hand.
    d.rfmScore = score;
    d.rfmGradeLabel = grade;
    d.rfmPercentile = percentile;
}

// The analysis as the back-end words it; `english` for a terminal that asks
// in English (the goods' and coupons' names stay as the store wrote them).
CustomerOperationDetail demoDetail(const DemoStore& store, qint64 memberId, const Json* member, bool english) {
    // Whatever a case below doesn't set stays at the model's own default, so the members differ in
    // which fields they carry as well as in their values.
    CustomerOperationDetail d;
    d.memberId = memberId;
    d.calculatedAt = daysBefore(store, 0);
    d.operationReady = true;
    // The three weights are shares of 100 and are the same for every member.
    d.rWeight = 30;
    d.fWeight = 30;
    d.mWeight = 40;
    // Without a member record the first visit is now and the balance zero. detail() refuses an
    // unknown member before calling, so its answers use the record's values.
    d.firstVisitTime = member ? (*member)[u"createTime"].toString() : daysBefore(store, 0);
    d.balance = member ? (*member)[u"balance"].toReal() : 0.0;
    switch (memberId) {
    case 1001:  // active, with a top-up, a favourite goods and a smart coupon
        stageOf(d, store, 3, u"活跃客"_s, 23.5, 12);
        // The figures repeat elsewhere in this case and must move together: 3 days is also the
        // favourite's currentDays and the coupon's wording, and 6 orders for 368.5 are also the
        // 90-day count and income.
        rfmOf(d, {3, 6, 368.5}, {2, 4, 4}, {80, 75, 70}, 74, u"重要客户"_s, 18);
        // In every case that sets all three, the total is history plus prediction: here 1280 + 960
        // = 2240.
        d.historyClv = 1280, d.predictedClv = 960, d.totalClv = 2240;
        d.orderIncome90 = 368.5, d.orderCount90 = 6, d.retentionMonths = 8;
        d.matrixFeature = u"高价值活跃客户"_s;
        d.matrixStrategy = u"保持互动，推荐新品"_s;
        d.lifecycleLogs = {demoLog(store, 3, 12, true), demoLog(store, 2, 40), demoLog(store, 5, 75), demoLog(store, 1, 300)};
        {
            auto top = demoAction("stored_value", "active_stored_value_main", u"推荐储值主力档"_s);
            top.storedValueTier = u"main"_s;
            // Taken from the member's record instead of a fixed figure, so the action and the
            // detail show the same balance.
            top.balance = d.balance.value_or(0);
            top.monthlyConsume = 120;
            // This sentence and the coupon's are worded in both languages here because they
            // contain a goods or coupon name. The plain Chinese contents get their English from
            // englishOf in detail().
            auto fav = demoAction("hint", "favorite_product",
                                  english ? u"Often orders 珍珠奶茶, suggest it again"_s : u"常点珍珠奶茶，可再推荐"_s);
            fav.goodsId = 1;
            fav.goodsName = u"珍珠奶茶"_s;
            fav.currentDays = 3;
            // The code, the 30 and 5 yuan and the purpose repeat what couponPreview() answers for
            // 1001; change both together. The line break separates what to send from why.
            auto coupon = demoAction("coupon", "smart_coupon",
                                     english ? u"Send a 满30减5元 coupon\nHere 3 days ago, follow up for a repeat visit"_s
                                             : u"发一张满30减5元券\n三天前来过，趁热打铁提升复购"_s);
            coupon.purpose = u"提升复购"_s;
            d.recommendedActions = {top, fav, coupon};
        }
        break;
    case 1002:  // new: a first order and no remark
        stageOf(d, store, 1, u"新客"_s, 12, 5);
        rfmOf(d, {5, 1, 28}, {3, 1, 1}, {60, 20, 20}, 33, u"待激活"_s, 64);
        // One order so far, so its 28 is the first order's income, the RFM amount and the
        // historical value all at once.
        d.firstOrderIncome = 28, d.monthlyConsume = 90, d.monthlyFrequency = 3;
        d.historyClv = 28, d.predictedClv = 300, d.totalClv = 328, d.retentionMonths = 4;
        // Stage 0 is the potential stage of the default case: this member was potential 30 days
        // ago and became new 5 days ago.
        d.lifecycleLogs = {demoLog(store, 1, 5, true), demoLog(store, 0, 30)};
        {
            auto tier = demoAction("stored_value", "new_stored_value_hint", u"推荐储值入门档"_s);
            tier.storedValueTier = u"entry"_s;
            d.recommendedActions = {tier};
        }
        break;
    case 1003:  // lost, on the blacklist
        stageOf(d, store, 6, u"流失客"_s, 31.2, 20);
        rfmOf(d, {96, 2, 56}, {5, 1, 2}, {10, 20, 30}, 15, u"沉睡/流失"_s, 88);
        // The same 96 days as the recency figure above; the date and the figure have to be changed
        // as a pair. 1005 and 1006 follow the same rule with 4 and 45 days.
        d.lastConsumeTime = daysBefore(store, 96);
        d.historyClv = 56, d.predictedClv = 40, d.totalClv = 96, d.retentionMonths = 1;
        d.lifecycleLogs = {demoLog(store, 6, 20, true), demoLog(store, 5, 50), demoLog(store, 3, 200)};
        break;
    case 1004:  // loyal, a member card holder
        stageOf(d, store, 4, u"忠诚客"_s, 8.6, 60);
        rfmOf(d, {1, 24, 1580}, {1, 5, 5}, {100, 95, 90}, 94, u"核心客户"_s, 3);
        d.historyClv = 4200, d.predictedClv = 3600, d.totalClv = 7800;
        d.orderIncome90 = 1580, d.orderCount90 = 24, d.retentionMonths = 18;
        d.matrixFeature = u"核心忠诚客户"_s;
        d.matrixStrategy = u"重点维护，推荐高价值储值"_s;
        d.lifecycleLogs = {demoLog(store, 4, 60, true), demoLog(store, 3, 200), demoLog(store, 1, 420)};
        {
            auto high = demoAction("stored_value", "loyal_stored_value_high", u"推荐储值高价值档"_s);
            high.storedValueTier = u"high_value"_s;
            high.balance = d.balance.value_or(0);
            high.monthlyConsume = 520;
            d.recommendedActions = {high};
        }
        break;
    case 1005:  // returning after being lost
        stageOf(d, store, 2, u"回流客"_s, 6.3, 4);
        rfmOf(d, {4, 1, 32}, {2, 1, 2}, {80, 20, 30}, 45, u"一般客户"_s, 52);
        d.lastConsumeTime = daysBefore(store, 4);
        d.historyClv = 310, d.predictedClv = 180, d.totalClv = 490, d.retentionMonths = 3;
        d.lifecycleLogs = {demoLog(store, 2, 4, true), demoLog(store, 6, 75), demoLog(store, 5, 105), demoLog(store, 3, 300)};
        {
            auto entry = demoAction("stored_value", "returned_stored_value_entry", u"回流客推荐储值入门档"_s);
            entry.storedValueTier = u"entry"_s;
            // Matches the log above, where the member entered stage 6 (lost) 75 days ago.
            entry.currentDays = 75;
            d.recommendedActions = {entry};
        }
        break;
    case 1006:  // silent for a while
        stageOf(d, store, 5, u"沉默客"_s, 17.9, 15);
        rfmOf(d, {45, 3, 96}, {4, 2, 2}, {30, 40, 40}, 36, u"待激活"_s, 70);
        d.lastConsumeTime = daysBefore(store, 45);
        d.orderIncome90 = 96, d.orderCount90 = 3;
        d.historyClv = 180, d.predictedClv = 60, d.totalClv = 240, d.retentionMonths = 2;
        d.lifecycleLogs = {demoLog(store, 5, 15, true), demoLog(store, 3, 120), demoLog(store, 1, 700)};
        break;
    default:  // a member registered at the counter: potential
        // Reached by every id without a case of its own. There are no orders to analyse, so no RFM
        // figures or historical value are set, and the stage is dated from the first visit.
        d.lifeCycle = 0;
        d.isPotential = true;
        d.lifeCycleLabel = u"潜客"_s;
        d.lifeCycleRatio = 24.7;
        d.lifeCycleTime = d.firstVisitTime;
        d.predictedClv = 120;
        d.lifecycleLogs = {};
        break;
    }
    return d;
}

// Depends on the id alone. An id without a case gets no groups and no registration months; whether
// the member exists is checked by tags() beforehand.
MemberTagDetail demoTags(qint64 memberId) {
    MemberTagDetail t;
    auto group = [](qint64 id, const QString& name, QStringList tags) {
        MemberTagGroup g{.id = id, .name = name, .label = {}};
        // Tags are numbered from the group's id: group 1 gives 101, 102, 103 and group 3 starts at
        // 301. The numbers are unique within one member only, since 101 is a different tag for
        // 1001 and 1002. A group can hold 100 tags before it runs into the next group's numbers.
        qint64 n = id * 100;
        for (const QString& tag : tags) g.label << MemberTagItem{++n, tag};
        return g;
    };
    switch (memberId) {
    case 1001:
        t.registrationMonths = 21;
        t.behaviorDiyLacels = {group(1, u"消费偏好"_s, {u"奶茶控"_s, u"少糖"_s, u"常点珍珠"_s}),
                               group(2, u"到店时段"_s, {u"午后"_s, u"周末"_s}), group(3, u"自定义标签"_s, {u"老顾客"_s})};
        break;
    // The second group is deliberately sent with no tags, so the answer also covers an empty
    // group.
    case 1002: t.behaviorDiyLacels = {group(1, u"消费偏好"_s, {u"尝鲜"_s}), group(3, u"自定义标签"_s, {})}; break;
    case 1003: t.behaviorDiyLacels = {group(1, u"消费偏好"_s, {u"咖啡"_s})}; break;
    case 1005: t.behaviorDiyLacels = {group(1, u"消费偏好"_s, {u"果茶"_s}), group(2, u"到店时段"_s, {u"晚间"_s})}; break;
    case 1006: t.behaviorDiyLacels = {group(1, u"消费偏好"_s, {u"奶盖"_s})}; break;
    case 1004:
        t.registrationMonths = 22;
        t.behaviorDiyLacels = {group(1, u"消费偏好"_s, {u"拿铁"_s, u"燕麦奶"_s, u"大杯"_s, u"去冰"_s}),
                               group(2, u"到店时段"_s, {u"早高峰"_s}), group(4, u"会员权益"_s, {u"月享卡"_s})};
        break;
    default: break;
    }
    return t;
}

// Answers the customer 360 requests. It keeps no data of its own: remarks and sent coupons live in
// the store's area, and the analysis and tags are built anew for each request.
class Customer360Area {
public:
    explicit Customer360Area(DemoStore& store) : store_(store) {}

    // Creates both arrays on first use. The other methods dereference find() without a null check,
    // so they must reach the area through here and not through store_.area() directly.
    Json& state() {
        Json& area = store_.area(u"customer360");
        if (!area.find(u"remarks")) area.set(u"remarks"_s, Json::array());
        if (!area.find(u"sentCoupons")) area.set(u"sentCoupons"_s, Json::array());
        return area;
    }

    fixture::FixtureReply detail(const fixture::RecordedRequest& r) {
        // A missing or non-numeric id becomes 0 and is looked up like any other.
        const qint64 id = r.queryValue(u"memberId").value_or(QString()).toLongLong();
        // findMember is a hook that may be unset; that case is refused in the same way as an
        // unknown member.
        const Json* member = store_.findMember ? store_.findMember(id) : nullptr;
        if (!member) return DemoStore::refuse(104401, u"会员不存在"_s);
        const bool english = DemoStore::inEnglish(r);
        CustomerOperationDetail d = demoDetail(store_, id, member, english);
        if (english) {
            // The stage, grade and matrix cell and the actions' wording: the back-end's own.
            for (std::optional<QString>* text : {&d.lifeCycleLabel, &d.rfmGradeLabel, &d.matrixFeature, &d.matrixStrategy})
                if (*text) **text = DemoStore::englishOf(**text);
            for (CustomerRecommendedAction& a : d.recommendedActions) {
                a.content = DemoStore::englishOf(a.content);
                a.purpose = DemoStore::englishOf(a.purpose);
            }
        }
        const auto remarks = remarksOf(id);
        d.hasRemark = !remarks.isEmpty();
        // remarkAdd() puts new remarks at the front, so the first is the latest. The hasRemark
        // check must come before, as first() needs a non-empty list. The record is in the toJson()
        // form that remarkAdd() stored.
        if (d.hasRemark) d.latestRemark = *CustomerOperationRemark::fromJson(remarks.first());
        return DemoStore::ok(d.toJson());
    }

    fixture::FixtureReply tags(const fixture::RecordedRequest& r) {
        const qint64 id = r.queryValue(u"id").value_or(QString()).toLongLong();
        // The tag groups are the same in either language; this answer doesn't look at the
        // terminal's language.
        if (!store_.findMember || !store_.findMember(id)) return DemoStore::refuse(104401, u"会员不存在"_s);
        return DemoStore::ok(demoTags(id).toJson());
    }

    fixture::FixtureReply couponPreview(const fixture::RecordedRequest& r) {
        const qint64 id = r.queryValue(u"memberId").value_or(QString()).toLongLong();
        // Only 1001 has a recommendation, and only until couponSend() has recorded a send.
        // Everyone else gets a successful answer with a null coupon, not a refusal.
        if (id != 1001 || sent(id))
            return DemoStore::ok(Json::object({{u"enabled"_s, true}, {u"hasRecommendation"_s, false}, {u"coupon"_s, nullptr}}));
        const Json coupon = Json::object({{u"enabled"_s, true}, {u"couponId"_s, 601}, {u"actionCode"_s, u"smart_coupon"_s},
                                          {u"title"_s, u"满30减5元"_s}, {u"purpose"_s, DemoStore::inEnglish(r) ? DemoStore::englishOf(u"提升复购"_s) : u"提升复购"_s},
                                          {u"couponPrice"_s, 5.0}, {u"thresholdPrice"_s, 30.0}, {u"validDays"_s, 7}});
        return DemoStore::ok(Json::object({{u"enabled"_s, true}, {u"hasRecommendation"_s, true}, {u"coupon"_s, coupon},
                                           {u"subscribeNoticeOpen"_s, false}, {u"smsNoticeOpen"_s, true}}));
    }

    fixture::FixtureReply couponSend(const fixture::RecordedRequest& r) {
        const Json body = DemoStore::body(r);
        const qint64 id = body[u"memberId"].toInt();
        // Checked before anything is written, which keeps the list at one record per member at
        // most.
        if (sent(id)) return DemoStore::refuse(100001, u"该客户今日已发过智能券"_s);
        state().find(u"sentCoupons")->toArray().push_back(
            Json::object({{u"memberId"_s, id}, {u"actionCode"_s, body[u"actionCode"].toString()}}));
        store_.changed();
        // The send is only recorded; no coupon is added to the member's own list here, and the
        // memberCouponId is the same fixed number each time.
        return DemoStore::ok(Json::object({{u"ok"_s, true}, {u"notificationWarning"_s, false}, {u"memberCouponId"_s, 9001}}));
    }

    fixture::FixtureReply remarkList(const fixture::RecordedRequest& r) {
        const qint64 id = r.queryValue(u"memberId").value_or(QString()).toLongLong();
        // Page 0, a negative page and text that isn't a number all become page 1, which keeps the
        // start index below from going negative.
        const qint64 page = std::max<qint64>(1, r.queryValue(u"page").value_or(u"1"_s).toLongLong());
        const QList<Json> all = remarksOf(id);
        Json::Array list;
        // Ten to a page: with 12 remarks, page 2 runs over indexes 10 and 11. A page past the end
        // gives an empty list, while the count still tells the full total.
        for (qsizetype i = (page - 1) * 10; i < all.size() && i < page * 10; ++i) list.push_back(all.at(i));
        return DemoStore::ok(Json::object({{u"count"_s, qint64(all.size())}, {u"list"_s, Json(std::move(list))}}));
    }

    fixture::FixtureReply remarkAdd(const fixture::RecordedRequest& r) {
        const Json body = DemoStore::body(r);
        const QString text = body[u"remark"].toString().trimmed();
        // Measured after trimming, so a remark of blanks alone is refused. The limit of 500 counts
        // UTF-16 units, in which an emoji usually takes two or more.
        if (text.isEmpty() || text.size() > 500) return DemoStore::refuse(400, u"请输入备注内容"_s);
        CustomerOperationRemark remark;
        remark.id = store_.nextId(u"remarkId", 1);
        remark.memberId = body[u"memberId"].toInt();
        remark.remark = text;
        remark.createTime = daysBefore(store_, 0);
        // The staff member's id, name and mobile are copied into the remark, so it keeps showing
        // who wrote it after someone else signs in. With no signedIn hook an empty object stands
        // in.
        const Json who = store_.signedIn ? store_.signedIn() : Json::object();
        remark.userId = who[u"userId"].toInt();
        remark.operatorName = who[u"userName"].toString();
        remark.operatorMobile = who[u"mobile"].toString();
        Json::Array& remarks = state().find(u"remarks")->toArray();
        // Inserted at the front: detail() and remarkList() rely on newest first and do no sorting
        // of their own.
        remarks.insert(remarks.begin(), remark.toJson());
        store_.changed();
        return DemoStore::ok(Json::object({{u"remark"_s, remark.toJson()}}));
    }

    fixture::FixtureReply remarkDelete(const fixture::RecordedRequest& r) {
        const qint64 id = DemoStore::body(r)[u"id"].toInt();
        Json::Array& remarks = state().find(u"remarks")->toArray();
        // The size before and after tells whether the id was found. If nothing was erased, the
        // request is refused and changed() isn't called.
        const auto before = remarks.size();
        std::erase_if(remarks, [id](const Json& j) { return j[u"id"].toInt() == id; });
        if (remarks.size() == before) return DemoStore::refuse(400, u"备注不存在"_s);
        store_.changed();
        return DemoStore::ok();
    }

private:
    // Returns copies in stored order, newest first, and an empty list for a member without
    // remarks.
    QList<Json> remarksOf(qint64 memberId) {
        QList<Json> out;
        for (const Json& j : state().find(u"remarks")->toArray())
            if (j[u"memberId"].toInt() == memberId) out << j;
        return out;
    }
    // Looks at the member only, not at the action code. The records carry no date, so a send
    // counts for as long as the state is kept.
    bool sent(qint64 memberId) {
        for (const Json& j : state().find(u"sentCoupons")->toArray())
            if (j[u"memberId"].toInt() == memberId) return true;
        return false;
    }

    DemoStore& store_;
};

}  // namespace

void installCustomer360Rules(DemoStore& store) {
    // Each handler that uses the area holds a share of it, which keeps it alive after this
    // function returns. The area itself holds a plain reference, so the store must outlive the
    // handlers.
    auto area = std::make_shared<Customer360Area>(store);
    const QString op = u"api/member/v1/operation/"_s;
    store.on("GET", op + u"customerOperationDetail", [area](const auto& r) { return area->detail(r); });
    // Despite its path, this request is answered with the tag groups; the analysis is
    // customerOperationDetail above.
    store.on("GET", u"api/member/v1/member/detail"_s, [area](const auto& r) { return area->tags(r); });
    store.on("GET", op + u"customerOperationCouponPreview", [area](const auto& r) { return area->couponPreview(r); });
    store.on("POST", op + u"customerOperationCouponSend", [area](const auto& r) { return area->couponSend(r); });
    store.on("GET", op + u"customerOperationRemarkList", [area](const auto& r) { return area->remarkList(r); });
    store.on("POST", op + u"customerOperationRemarkAdd", [area](const auto& r) { return area->remarkAdd(r); });
    store.on("POST", op + u"customerOperationRemarkDelete", [area](const auto& r) { return area->remarkDelete(r); });
    store.on("GET", u"api/member/v1/behaviorLabel/brandMemberBehaviorSettingsGet"_s, [](const auto&) {
        // Fixed figures that fit the demo members: 1006, silent, last ordered 45 days ago, between
        // 30 and 60, and 1003, lost, 96 days ago, past 60.
        return DemoStore::ok(Json::object({{u"lifeCycleLoyal"_s, 4}, {u"lifeCycleInactive"_s, 30}, {u"lifeCycleLoss"_s, 60}}));
    });
    // The brand's name for members registered without one.
    store.on("GET", u"api/brand/v1/setting/getLoginDefaultMemberInfo"_s, [](const auto&) {
        return DemoStore::ok(Json::object({{u"defaultNickname"_s, u"奶茶小主"_s}}));
    });
    store.on("GET", u"api/member/v1/member/CustomerSegmentationGetSetting"_s, [](const auto&) {
        // One window of 30 days, used for both the frequency and the amount.
        const Json window = Json::object({{u"low"_s, Json::object({{u"day"_s, 30}})}});
        return DemoStore::ok(Json::object({{u"frequency"_s, window}, {u"transactionAmount"_s, window}}));
    });
}

}  // namespace kelo::demo
