// The desk panel's holders: the query and what a load sends, the loads that
// come while one runs (kept as one trailing load), overlapping opening loads,
// failed and unreadable answers keeping the counts, the area list with its
// anchors and centring, opening a desk, and the holders going with the panel.
#include "pages/desk/desk_console/state/desk_panel_state.h"
#include "pages/desk/desk_console/state/tests/desk_console_test_support.h"
#include "request/api/tests/api_test_support.h"

#include <gtest/gtest.h>

using namespace kelo;
using namespace desk_console_test;
using namespace Qt::StringLiterals;

namespace desk_panel_state_test {

const QString kDeskListPath = u"api/store/v1/assistant/desk/desk-list"_s;
const QString kAreaPath = u"api/store/v1/assistant/desk/desk-area"_s;
const QString kOpenPath = u"api/store/v1/assistant/desk/order-open"_s;

// The default back-end goes through the request layer to the fixture server, so tests can read the
// exact query strings and bodies. Tests about the order of answers switch to the held back-end,
// where a load stays open until the test answers it by its index.
class DeskPanelStateTest : public test::ApiTest {
protected:
    void SetUp() override {
        ApiTest::SetUp();
        scope.overrideWith(deskPanelBackendProvider, std::make_shared<DeskPanelBackend>(DeskPanelBackend::api()));
        // These two areas plus the leading "All" entry give the three anchors that the centring
        // test waits for.
        backend.addRule({.method = "GET", .path = kAreaPath, .body = areaAnswer({{5, 1, u"大厅"_s}, {6, 2, u"包间"_s}})});
    }
    // Call it before the first fetch of a test; the loads then wait in held.pending instead of
    // reaching the fixture server.
    void useHeld() { scope.overrideWith(deskPanelBackendProvider, std::make_shared<DeskPanelBackend>(held.backend())); }
    DeskPanelDeskLs* desks() { return scope.read(deskPanelDeskLsProvider); }
    DeskPanelDeskLsReq* query() { return scope.read(deskPanelDeskLsReqProvider); }
    // Uses peek, which does not build a holder and gives nullptr once it is gone, so this may be
    // called only while the list holder exists.
    QList<qint64> ids() const {
        QList<qint64> out;
        for (const DeskRecord& d : scope.peek(deskPanelDeskLsProvider)->state()) out << d->id;
        return out;
    }
    // The first load of an opened panel, answered by the held back-end.
    void openedWith(const Json& answer) {
        // The load must have been asked before it can be answered, and index 0 is this load only
        // if nothing else is pending at the time of the call.
        auto first = desks()->fetch(true);
        held.answer(0, answer);
        (void)await(first);
    }

    // Members are destroyed in reverse order, so panel goes while scope still exists and the watch
    // tied to it can still be released.
    ProviderScope scope;
    QObject panel;
    HeldDeskBackend held;
};

TEST_F(DeskPanelStateTest, query_changes_and_what_each_load_sends) {
    struct Step {
        const char* key;
        QVariant value;
    };
    struct Case {
        const char* what;
        QList<Step> steps;
        // What the holder keeps after the last step. It can differ from what was sent: with a
        // keyword the holder still has area 5 and state 3, while the request carries -1 for both.
        DeskListForConsoleReq held;
        QString areaId, name, state;  // query parameters of the last request
    };
    // Choosing an area resets the state to -1, as the first row shows. Setting the name, even to
    // an empty text, sends a search over all areas and states but leaves the kept ones alone, so
    // setting the state again afterwards sends area 5 and state 3 once more.
    const Case cases[] = {
        {"area after state", {{"state", 2}, {"areaId", 5}}, {5, u""_s, -1}, u"5"_s, u""_s, u"-1"_s},
        {"state in an area", {{"areaId", 5}, {"state", 3}}, {5, u""_s, 3}, u"5"_s, u""_s, u"3"_s},
        {"keyword over all", {{"areaId", 5}, {"state", 3}, {"name", u"A1"_s}}, {5, u"A1"_s, 3}, u"-1"_s, u"A1"_s, u"-1"_s},
        {"keyword cleared", {{"areaId", 5}, {"state", 3}, {"name", u"A1"_s}, {"name", u""_s}}, {5, u""_s, 3}, u"-1"_s, u""_s, u"-1"_s},
        {"held apply again", {{"areaId", 5}, {"state", 3}, {"name", u"A1"_s}, {"name", u""_s}, {"state", 3}},
         {5, u""_s, 3}, u"5"_s, u""_s, u"3"_s},
        {"pinyin and signs", {{"name", u"zt &=?# 桌"_s}}, {-1, u"zt &=?# 桌"_s, -1}, u"-1"_s, u"zt &=?# 桌"_s, u"-1"_s},
        {"unknown key", {{"colour", 1}}, {-1, u""_s, -1}, u"-1"_s, u""_s, u"-1"_s},
    };
    for (const Case& c : cases) {
        // A scope per case starts the query from its defaults (-1, empty, -1); a shared one would
        // carry the area or keyword of the previous row along.
        ProviderScope own;
        QObject watcher;
        watchDeskPanel(own, &watcher);
        backend.clearRequests();
        backend.addRule({.method = "GET", .path = kDeskListPath, .body = deskListAnswer({{.id = 1}})});
        (void)await(own.read(deskPanelDeskLsProvider)->fetch(true));
        for (const Step& s : c.steps) {
            own.read(deskPanelDeskLsReqProvider)->set(QString::fromLatin1(s.key), s.value);
            // Each step's load must end before the next step, or the next one would be merged into
            // a trailing load and the requests would no longer follow the steps. A step that
            // starts no load passes at once.
            ASSERT_TRUE(test::waitFor([&] { return own.read(deskPanelDeskLsProvider)->loadsInFlight() == 0; })) << c.what;
        }
        EXPECT_EQ(own.read(deskPanelDeskLsReqProvider)->state(), c.held) << c.what;
        const auto sent = backend.requestsTo(kDeskListPath);
        // Stops here on an empty list, because last() needs at least one element.
        ASSERT_FALSE(sent.isEmpty()) << c.what;
        EXPECT_EQ(sent.last().queryValue(u"areaId"), c.areaId) << c.what;
        EXPECT_EQ(sent.last().queryValue(u"name"), c.name) << c.what;
        EXPECT_EQ(sent.last().queryValue(u"state"), c.state) << c.what;
    }
}

TEST_F(DeskPanelStateTest, before_the_first_opening_load_a_reload_gives_nothing_and_asks_nothing) {
    useHeld();
    watchDeskPanel(scope, &panel);
    // A fetch without true counts as a reload, and a reload has nothing to refresh before an
    // opening load. It still finishes, with an empty list, so its caller is not left waiting.
    auto early = desks()->fetch();
    EXPECT_TRUE(await(early).isEmpty());
    EXPECT_TRUE(held.asked.isEmpty());
    // The refused reload must not end the loading state; that is left to the opening load that
    // follows.
    EXPECT_TRUE(desks()->loading());
    openedWith(deskListAnswer({{.id = 1}, {.id = 2}}, {.all = 2, .empty = 2}));
    EXPECT_FALSE(desks()->loading());
    EXPECT_EQ(ids(), (QList<qint64>{1, 2}));
}

TEST_F(DeskPanelStateTest, reloads_during_a_load_become_one_trailing_load_whose_answer_every_caller_gets) {
    useHeld();
    watchDeskPanel(scope, &panel);
    openedWith(deskListAnswer({{.id = 1}}));
    auto running = desks()->fetch();
    QList<Future<DeskRecords>> during;
    // None of these five calls sends a request of its own, so one load stays pending. Their
    // futures share the trailing load and finish with its answer.
    for (int i = 0; i < 5; ++i) during << desks()->fetch();
    ASSERT_EQ(held.pending.size(), 1u);
    EXPECT_TRUE(desks()->hasTrailingLoad());
    held.answer(0, deskListAnswer({{.id = 1}, {.id = 2}}));
    // The trailing load is asked only after the running one has been answered, so the test has to
    // wait for it before index 0 means the trailing load.
    ASSERT_TRUE(test::waitFor([&] { return held.pending.size() == 1; }));  // the trailing load, once
    held.answer(0, deskListAnswer({{.id = 1}, {.id = 2}, {.id = 3}}, {.all = 3}));
    // The caller of the running load gets that load's own two desks, not the three of the trailing
    // one; the five later callers get the three.
    EXPECT_EQ(await(running).size(), 2);
    for (auto& f : during) EXPECT_EQ(await(f).size(), 3);
    // Without merging this would be seven: the opening load, the running one and five more.
    EXPECT_EQ(held.asked.size(), 3);  // opening, running, trailing
    EXPECT_EQ(ids(), (QList<qint64>{1, 2, 3}));
    EXPECT_EQ(scope.read(deskPanelDeskStatusCountProvider)->state().all, 3);
    EXPECT_FALSE(desks()->loading());
}

TEST_F(DeskPanelStateTest, of_two_overlapping_opening_loads_only_the_newer_answer_stays) {
    useHeld();
    watchDeskPanel(scope, &panel);
    // Opening loads are not merged as reloads are: the second one is sent at once, which leaves
    // two pending and lets their answers arrive in either order.
    auto older = desks()->fetch(true);
    auto newer = desks()->fetch(true);
    ASSERT_EQ(held.pending.size(), 2u);
    // The numbers 1, 2 and 30.5 become the unsettled desk info checked at the end. Answering index
    // 1 leaves the older load at index 0.
    held.answer(1, deskListAnswer({{.id = 9}}, {.all = 1}, 1, 2, 30.5));  // the newer first
    (void)await(newer);
    // Every value here differs from the newer answer, so a late overwrite of the list, the counts
    // or the unsettled info would show in one of the checks.
    held.answer(0, deskListAnswer({{.id = 1}, {.id = 2}}, {.all = 2}, 2, 5, 99));  // then the older
    (void)await(older);
    EXPECT_EQ(ids(), QList<qint64>{9});
    EXPECT_EQ(scope.read(deskPanelDeskStatusCountProvider)->state().all, 1);
    EXPECT_EQ(scope.read(unSettledDeskInfoProvider)->state(), (UnSettledDeskInfoStruct{1, 2, 30.5}));
}

TEST_F(DeskPanelStateTest, failed_or_unreadable_answers_empty_the_list_and_keep_the_counts) {
    // A good answer with the title taken out of its desk. The nested values are edited as separate
    // objects, so each must be put back into its parent, from the desk outwards, or the answer
    // would stay unchanged.
    Json missingKey = deskListAnswer({{.id = 1}});
    {
        Json data = missingKey[u"data"];
        Json::Array list = data[u"list"].toArray();
        Json::Object desk = list[0].toObject();
        std::erase_if(desk, [](const auto& m) { return m.first == u"title"; });
        list[0] = Json(desk);
        data.set(u"list"_s, Json(list));
        missingKey.set(u"data"_s, data);
    }
    Json mistyped = deskListAnswer({{.id = 1}});
    {
        Json data = mistyped[u"data"];
        Json::Array list = data[u"list"].toArray();
        Json desk = list[0];
        // A text "2" in place of the number 2: a value of the wrong type makes the answer
        // unreadable and is not converted.
        desk.set(u"state"_s, u"2"_s);
        list[0] = desk;
        data.set(u"list"_s, Json(list));
        mistyped.set(u"data"_s, data);
    }
    struct Case {
        const char* what;
        Json answer;
    };
    // The first row is readable and carries a desk and other counts with it, which shows that a
    // non-zero code alone is enough for all of them to be dropped.
    const Case cases[] = {
        {"code 1", deskListAnswer({{.id = 5}}, {.all = 1}, 9, 9, 9, 1)},
        {"required key missing", missingKey},
        {"key mistyped", mistyped},
        {"not json", Json(u"<html>"_s)},
    };
    for (const Case& c : cases) {
        useHeld();
        // Replaces the back-end together with its lists of asked and pending loads, so that index
        // 0 below belongs to this case. The override is then set again from the fresh one.
        held = {};
        useHeld();
        ProviderScope& s = scope;
        // All three holders start anew for each case; otherwise counts left by the row before
        // could pass for counts kept by this one.
        s.invalidate(deskPanelDeskLsProvider);
        s.invalidate(deskPanelDeskStatusCountProvider);
        s.invalidate(unSettledDeskInfoProvider);
        openedWith(deskListAnswer({{.id = 1}, {.id = 2}}, {.all = 2, .empty = 2}, 1, 3, 12.5));
        auto again = desks()->fetch();
        held.answer(0, c.answer);
        // A failed load finishes with an empty list rather than an error. The list is emptied,
        // while the counts stay at 2 and {1, 3, 12.5} from the opening load.
        EXPECT_TRUE(await(again).isEmpty()) << c.what;
        EXPECT_TRUE(ids().isEmpty()) << c.what;
        EXPECT_EQ(s.read(deskPanelDeskStatusCountProvider)->state().all, 2) << c.what;
        EXPECT_EQ(s.read(unSettledDeskInfoProvider)->state(), (UnSettledDeskInfoStruct{1, 3, 12.5})) << c.what;
    }
}

TEST_F(DeskPanelStateTest, area_list_leads_with_all_and_keeps_one_anchor_per_area) {
    struct Case {
        const char* what;
        Json answer;
        QStringList labels;
        QStringList anchors;
        DeskAreaListValue::Phase phase;
    };
    // A non-zero code and an unreadable body end differently: the first is the data phase with no
    // entries, not even "All", the second is the error phase. An empty but good answer still has
    // "All", whose id is -1.
    const Case cases[] = {
        {"two areas", areaAnswer({{5, 1, u"大厅"_s}, {6, 2, u"包间"_s}}), {u"全部"_s, u"大厅"_s, u"包间"_s},
         {u"deskAreaKey-1"_s, u"deskAreaKey5"_s, u"deskAreaKey6"_s}, DeskAreaListValue::Phase::data},
        {"no areas", areaAnswer({}), {u"全部"_s}, {u"deskAreaKey-1"_s}, DeskAreaListValue::Phase::data},
        {"code 1", areaAnswer({{5, 1, u"大厅"_s}}, 1), {}, {}, DeskAreaListValue::Phase::data},
        {"unreadable", Json::object({{u"code"_s, 0}, {u"data"_s, Json::object({{u"areaList"_s, u"x"_s}})}}), {}, {},
         DeskAreaListValue::Phase::error},
    };
    for (const Case& c : cases) {
        backend.clearRules();
        backend.addRule({.method = "GET", .path = kAreaPath, .body = c.answer});
        ProviderScope own;
        // Reading the holder starts its first load by itself, so the rule for the answer has to be
        // in place before this line.
        DeskPanelAreaLs* areas = own.read(deskPanelAreaLsProvider);
        EXPECT_EQ(areas->state().phase, DeskAreaListValue::Phase::loading) << c.what;
        ASSERT_TRUE(test::waitFor([&] { return areas->state().phase != DeskAreaListValue::Phase::loading; })) << c.what;
        // The first round looks at the load made on creation, the second at the result of the
        // fetch that closes the first round.
        for (int round = 0; round < 2; ++round) {  // a reload leaves one anchor per area
            QStringList labels, anchors;
            for (const AssistantAreaItem& a : areas->state().areas) labels << a.name;
            for (const DeskAreaAnchor& a : areas->anchors()) anchors << a.label;
            EXPECT_EQ(labels, c.labels) << c.what;
            EXPECT_EQ(areas->state().phase, c.phase) << c.what;
            // Anchors are compared only where the answer gave areas; the other two rows check the
            // labels and the phase.
            if (c.phase == DeskAreaListValue::Phase::data && !c.labels.isEmpty()) { EXPECT_EQ(anchors, c.anchors) << c.what; }
            (void)await(areas->fetch());
        }
    }
}

TEST_F(DeskPanelStateTest, centring_an_area_jumps_by_the_offset_formula_once_per_new_index) {
    DeskPanelAreaLs* areas = scope.read(deskPanelAreaLsProvider);
    ASSERT_TRUE(test::waitFor([&] { return areas->anchors().size() == 3; }));
    double offset = 100;
    QList<double> jumps;
    areas->scrollController()->offset = [&] { return offset; };
    // Writes the position back as a real scroll view would, so the offset read by a later call
    // already includes the earlier jump.
    areas->scrollController()->jumpTo = [&](double to) { jumps << to; offset = to; };
    // Tabs 92 wide, 104 apart, starting at 12: the third spans 220 to 312 and has its centre at
    // 266.
    for (int i = 0; i < 3; ++i) *areas->anchors()[i].box = [i] { return std::optional<QRectF>(QRectF(12 + 104 * i, 0, 92, 38)); };
    areas->scrollItemToCenter(0, 1024);  // "All" counts as centred at first
    EXPECT_TRUE(jumps.isEmpty());
    areas->scrollItemToCenter(2, 1024);
    areas->scrollItemToCenter(2, 1024);
    ASSERT_EQ(jumps.size(), 1);
    // Half the view is 512 and the tab's centre is 266, so the jump goes to 100 - 246 = -146. The
    // target is not limited to the scroll range. The repeated call for index 2 adds no second
    // jump.
    EXPECT_DOUBLE_EQ(jumps[0], 100 - (512 - (12 + 208 + 46)));
    areas->scrollItemToCenter(7, 1024);  // beyond the last anchor
    EXPECT_EQ(jumps.size(), 1);
    EXPECT_EQ(areas->lastCenteredIndex(), 2);
}

TEST_F(DeskPanelStateTest, opening_a_desk_sends_its_body_and_reloads_only_on_success) {
    struct Case {
        const char* what;
        // An absent member or booking is sent as 0, not left out of the body.
        std::optional<qint64> member, booking;
        qint64 code;
        // Compared byte for byte, so the order of the keys counts as well as their values. A
        // nullptr skips the comparison.
        const char* body;
        bool reloaded;
    };
    const Case cases[] = {
        {"walk-in", std::nullopt, std::nullopt, 0,
         R"({"deskId":7,"diningNum":3,"remark":"靠窗","reserveDeskOrderId":0,"memberId":0})", true},
        {"booking and member", 12, 44, 0,
         R"({"deskId":7,"diningNum":3,"remark":"靠窗","reserveDeskOrderId":44,"memberId":12})", true},
        {"refused", std::nullopt, std::nullopt, 500, nullptr, false},
    };
    for (const Case& c : cases) {
        backend.clearRules();
        backend.clearRequests();
        backend.addRule({.method = "GET", .path = kDeskListPath, .body = deskListAnswer({{.id = 7, .state = 1}})});
        backend.addRule({.method = "POST", .path = kOpenPath,
                         .body = Json::object({{u"code"_s, c.code}, {u"msg"_s, c.code ? u"桌台已占用"_s : QString()}})});
        ProviderScope own;
        (void)await(own.read(deskPanelDeskLsProvider)->fetch(true));
        // The number of guests comes before the desk id: 3 becomes diningNum and 7 becomes deskId.
        const bool opened = await(own.read(deskPanelDeskLsProvider)->deskOpen(3, 7, u"靠窗"_s, c.member, c.booking));
        EXPECT_EQ(opened, c.code == 0) << c.what;
        // The result may be known before a reload has reached the back-end, and for the refused
        // case waiting is the way to see that none follows.
        test::spin(std::chrono::milliseconds(100));
        const auto posts = backend.requestsTo(kOpenPath);
        ASSERT_EQ(posts.size(), 1) << c.what;
        if (c.body) { EXPECT_EQ(posts[0].body, QByteArray(c.body)) << c.what; }
        // One request is the opening load; the second, after success, is the reload.
        EXPECT_EQ(backend.requestsTo(kDeskListPath).size(), c.reloaded ? 2 : 1) << c.what;
    }
}

TEST_F(DeskPanelStateTest, holders_go_with_the_last_watcher_and_come_back_with_their_defaults) {
    useHeld();
    // Held by pointer so that the test decides when each watcher dies.
    auto watcherA = std::make_unique<QObject>();
    auto watcherB = std::make_unique<QObject>();
    watchDeskPanel(scope, watcherA.get());
    watchDeskPanel(scope, watcherB.get());
    openedWith(deskListAnswer({{.id = 1}}));
    // Also starts a load, which is left unanswered on purpose until both watchers are gone.
    query()->set(u"areaId"_s, 5);
    EXPECT_EQ(deskPanelWatcherCount(scope), 2);
    watcherA.reset();
    // Checked with peek, because read would build a new holder and hide that the old one was gone.
    EXPECT_NE(scope.peek(deskPanelDeskLsReqProvider), nullptr);
    watcherB.reset();
    test::spin(std::chrono::milliseconds(20));
    EXPECT_EQ(scope.peek(deskPanelDeskLsReqProvider), nullptr);
    EXPECT_EQ(scope.peek(deskPanelDeskLsProvider), nullptr);
    EXPECT_EQ(deskPanelWatcherCount(scope), 0);
    // The answer of the load left running finds no holder: nothing happens.
    held.answer(0, deskListAnswer({{.id = 2}}));
    test::spin(std::chrono::milliseconds(20));
    // Reading builds fresh holders: area 5 is forgotten, and the list is loading and empty again
    // because the late answer was dropped.
    EXPECT_EQ(query()->state(), DeskListForConsoleReq{});
    EXPECT_TRUE(desks()->loading());
    EXPECT_TRUE(desks()->state().isEmpty());
}

}  // namespace desk_panel_state_test
