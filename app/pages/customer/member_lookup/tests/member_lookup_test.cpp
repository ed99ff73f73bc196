// The member drawer against the fixture back-end: a keyword search attaches
// the single match, moves the sale onto the member's cart and links a served
// table; several matches are listed; Clear unlinks, empties the server cart
// and closes the drawer; the refusals.
#include "pages/customer/apis/tests/outcome_test_support.h"
#include "i18n/locale_settings.h"
#include "support/cashier.h"
#include "support/clock_guard.h"
#include "pages/checkstand/components/tests/bag_test_support.h"
#include "pages/checkstand/models/cart_list_model.h"
#include "pages/checkstand/models/goods_list_models.h"
#include "pages/customer/member_lookup/member_drawer.h"
#include "pages/account/graphical_code_dialog.h"
#include "pages/customer/apis/customer_360_models.h"
#include "pages/customer/apis/customer_api.h"
#include "pages/customer/customer_info/member_overview.h"
#include "utils/clock_timer.h"
#include "pages/customer/member_info/customer_remark_dialog.h"
#include "pages/customer/state/customer_page_keys.h"
#include "pages/customer/member_info/member_info_card.h"
#include "pages/customer/member_lookup/customer_auth_qrcode_rp.h"
#include "pages/customer/member_lookup/member_add_form.h"
#include "pages/customer/member_lookup/member_detail_view.h"
#include "pages/customer/member_lookup/member_select_panel.h"
#include "pages/desk/desk_detail/desk_detail_hooks.h"
#include "pages/desk/desk_detail/desk_detail_repository.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_form_input.h"
#include "widgets/common/kelo_form_select.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/kelo_panel_transition.h"
#include "provider/app_wide/app_state_providers.h"
#include "provider/global/global_notifier.h"
#include "widgets/common/kelo_keypad.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_scaffold.h"
#include "widgets/common/kelo_text_field.h"
#include "widgets/common/kelo_text_controller.h"

#include <QBuffer>
#include <QGridLayout>
#include <QElapsedTimer>
#include <QImage>
#include <QPointer>
#include <QTimer>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTest>

#include <gtest/gtest.h>

using namespace kelo;
using namespace Qt::StringLiterals;

namespace {

// Answers one whole member. The drawer's ways to it differ by the query: memberId for a chosen or
// single match, mobile after a registration or for the duplicate check, qrToken for a scanned
// code. Tests read the query to tell which way was taken.
const QString kSearchPath = u"api/store/v1/assistant/member/assistantMember"_s;
// Answers the list of matches for a typed keyword. The keyword travels as the query value mobile,
// even when it is just a part of a number such as 1380.
const QString kListPath = u"api/store/v1/assistant/member/assistantMemberList"_s;

// A small picture as the back-end sends it (Base64; with the data prefix).
QString qrPicture();
// Declared ahead of its definition because the countdown test uses it for the captcha picture well
// before the definition comes.
QString qrPictureData();
// Takes both directions: memberId 88 links the member to the table, memberId 0 takes the link
// away. Tests tell a link from an unlink by that value alone.
const QString kLinkPath = u"api/store/v1/assistant/desk/desk-link-member"_s;

// Wraps data as an accepted answer, with code 0. The refusals in this file carry a non-zero code
// and null data instead, with the message some of the screens show as a toast.
Json memberEnvelope(const Json& data) { return Json::object({{"code", 0}, {"msg", ""}, {"data", data}}); }

// The member most tests attach. Its values are repeated as literals further down (id 88, the
// balance shown as 12.5, the mobile typed on the pad), so a change here has to be followed there.
MemberSearchModel wang() {
    MemberSearchModel m = pureMemberInfo();
    m.id = 88;
    m.name = u"王小明"_s;
    m.mobile = u"13800001111"_s;
    m.levelName = u"金卡"_s;
    m.balance = 12.5;
    m.credit = 30;
    m.couponNum = 2;
    return m;
}

// One match of the keyword search.
Json matchOf(const MemberSearchModel& m) {
    // A list row carries no balance, credit or coupon count. Those reach the sale through the
    // second lookup, by id, at kSearchPath.
    return Json::object({{"name", m.name}, {"avatar", ""}, {"id", m.id}, {"levelName", m.levelName},
                         {"mobile", m.mobile}, {"nickname", m.nickname}, {"joinBlacklist", m.joinBlacklist}});
}

// An empty list still gives an accepted answer, which the panel shows as nobody found. That is
// different from a refused search, which leaves the panel as it was.
Json matchesEnvelope(const QList<MemberSearchModel>& members) {
    Json::Array list;
    for (const MemberSearchModel& m : members) list.push_back(matchOf(m));
    return memberEnvelope(Json::object({{"list", Json(list)}}));
}

// The awkward match: no name set, a nickname padded with blanks and the blacklist flag on. Its row
// has to fall back to the trimmed nickname and show the blacklist tag.
MemberSearchModel li() {
    MemberSearchModel m = pureMemberInfo();
    m.id = 91;
    m.nickname = u"  小李  "_s;
    m.mobile = u"13900002222"_s;
    m.joinBlacklist = 1;
    return m;
}

// Base of the registration, authorisation, card sale, detail and assets fixtures as well. The
// rules set here go on answering in those tests until a newer rule for the same path takes their
// place.
class MemberDrawerTest : public bag_test::BagScreenTest {
protected:
    // The base fixture comes first because the back-end and the host are used right after it. The
    // drawer is opened last, so whatever it asks for on opening already has an answer waiting.
    void SetUp() override {
        BagScreenTest::SetUp();
        // The newest rule for a path answers first. A test therefore overrides one of these simply
        // by adding its own, and a rule with a times limit gives way to the older one once it is
        // used up.
        backend.addRule({.path = kSearchPath, .body = memberEnvelope(wang().toJson())});
        backend.addRule({.path = kListPath, .body = matchesEnvelope({wang()})});
        backend.addRule({.path = kLinkPath, .body = bag_test::okBody()});
        // Attaching a member moves the sale onto that member's cart, so the cart and the goods
        // with their member prices are read again. Empty models are enough, as the tests count
        // these requests and ignore their content.
        backend.addRule({.path = u"api/store/v1/assistant/cart/get-list-post"_s,
                         .body = memberEnvelope(CartListModel::empty().toJson())});
        backend.addRule({.path = u"api/store/v1/assistant/goods/get-list"_s,
                         .body = memberEnvelope(GoodsAndCateModel{}.toJson())});
        openMenuDrawer();
    }
    // The menu page's frame on the host with its member drawer, opened.
    void openMenuDrawer() {
        // Builds on whatever host is current, so rehost() can call this again after replacing the
        // host.
        page = new KeloScaffold(new QWidget, host);
        drawer = new MemberDrawer(u"/checkstand/menu"_s, host);
        page->setDrawer(drawer);
        place(page, true);
        // The width matters to the end-drawer test, which expects the drawer's right edge at 1023,
        // the last pixel of a page 1024 wide.
        page->setFixedSize(1024, 700);
        page->openDrawer();
        // Runs the event loop so the opening has settled before a test taps or measures anything
        // in the drawer.
        test::spin(std::chrono::milliseconds(350));
    }
    // Sends one pad key per character, as a cashier would. The search view has to be in sight, and
    // the characters go in at the caret, so text left in the field from before stays there.
    void type(const QString& digits) {
        for (QChar c : digits) drawer->pressKey(QString(c));
    }
    // These point at what was made last. reopen() and rehost() set them to new objects, so a copy
    // taken before either call must not be used after it.
    KeloScaffold* page = nullptr;
    MemberDrawer* drawer = nullptr;
};

// Follows the whole chain: the keyword search finds one match, that match is read by its id, the
// goods are read again for its prices, and the link is sent last. The request counts show that
// each step ran once.
TEST_F(MemberDrawerTest, a_found_member_is_attached_its_cart_taken_and_the_table_linked) {
    // A link needs a served table, so both its id and its state are set. State 1 is linked here,
    // while state 4 in the next test is not.
    sale->deskInService.id = 6;
    sale->deskInService.state = 1;
    EXPECT_EQ(drawer->view(), u"select"_s);
    type(u"13800001111"_s);
    EXPECT_TRUE(await(drawer->search()));
    EXPECT_EQ(sale->selectedMemberInfo.id, 88);
    ASSERT_EQ(backend.requestsTo(kListPath).size(), 1);
    // The typed digits go to the list search. The id below comes out of its answer, not out of
    // anything typed.
    EXPECT_EQ(backend.requestsTo(kListPath).first().queryValue(u"mobile"), u"13800001111"_s);
    ASSERT_EQ(backend.requestsTo(kSearchPath).size(), 1) << "the single match is taken by its id";
    EXPECT_EQ(backend.requestsTo(kSearchPath).first().queryValue(u"memberId"), u"88"_s);
    EXPECT_EQ(backend.requestsTo(u"api/store/v1/assistant/goods/get-list").size(), 1) << "member prices";
    const auto links = backend.requestsTo(kLinkPath);
    ASSERT_EQ(links.size(), 1);
    EXPECT_EQ((*links.first().bodyJson())[u"memberId"].toInt(), 88);
    EXPECT_EQ((*links.first().bodyJson())[u"deskId"].toInt(), 6);
    // The drawer turns to the details on the sale's change notice, which is
    // debounced: it may come after the search's answer.
    EXPECT_TRUE(test::waitFor([&] { return drawer->view() == u"detail"; })) << drawer->view().toStdString();
    EXPECT_FALSE(drawer->busy());
    EXPECT_EQ(toast(), QString());
}

// Runs the search twice on one table: in state 4 no link is sent, then in state 1 the link is sent
// and refused. The member is cleared in between so that the second search starts from an empty
// sale.
TEST_F(MemberDrawerTest, a_table_waiting_to_be_cleared_is_not_linked_and_a_failed_link_is_reported) {
    sale->deskInService.id = 6;
    sale->deskInService.state = 4;
    type(u"13800001111"_s);
    EXPECT_TRUE(await(drawer->search()));
    EXPECT_TRUE(backend.requestsTo(kLinkPath).isEmpty());

    (void)await(sale->memberClear());
    // The cleared sale is announced after a moment; the pad types into the search view.
    ASSERT_TRUE(test::waitFor([&] { return drawer->view() == u"select" && drawer->selectPanel(); }));
    sale->deskInService.state = 1;
    // Takes the place of the accepting link rule from SetUp. Code 5 makes it a refusal.
    backend.addRule({.path = kLinkPath, .body = Json::object({{"code", 5}, {"msg", "desk gone"}, {"data", Json()}})});
    type(u"13800001111"_s);
    // The search's answer covers the table link too: it is false although the member was found and
    // attached. A caller must not read false as nobody being attached.
    EXPECT_FALSE(await(drawer->search()));
    EXPECT_EQ(sale->selectedMemberInfo.id, 88) << "the member stays chosen";
    EXPECT_EQ(toast(), t().customer.customerDetail.customer360.selectionRefreshFailed);
}

// Three ways to end without a member: an empty field is refused before anything is sent, an
// unknown number shows the no-result label, and a refused search leaves that label standing.
TEST_F(MemberDrawerTest, an_empty_field_and_an_unknown_mobile_are_refused) {
    EXPECT_FALSE(await(drawer->search()));
    EXPECT_EQ(toast(), t().customer.memberDrawer.select.enterMobile);
    EXPECT_TRUE(backend.requestsTo(kSearchPath).isEmpty());
    // An accepted answer with no matches, so the panel learns that nobody has this number.
    backend.addRule({.path = kListPath, .body = matchesEnvelope({})});
    type(u"13900000000"_s);
    EXPECT_FALSE(await(drawer->search()));
    MemberSelectPanel* panel = drawer->selectPanel();
    ASSERT_TRUE(panel);
    EXPECT_FALSE(panel->resultsFound());
    EXPECT_TRUE(panel->noResultLabel()->isVisible());
    EXPECT_EQ(panel->noResultLabel()->text(), t().customer.memberDrawer.select.noResult);
    // With no match there is no id to read, so the second lookup of the chain is not made.
    EXPECT_TRUE(backend.requestsTo(kSearchPath).isEmpty()) << "nobody to look up";
    EXPECT_EQ(sale->selectedMemberInfo.id, 0);
    EXPECT_EQ(drawer->view(), u"select"_s);
    // A refused search changes nothing on screen.
    backend.addRule({.path = kListPath, .body = Json::object({{"code", 7}, {"msg", "busy"}, {"data", Json()}})});
    // The number typed before is still in the field, so this search gets past the empty-field
    // check and reaches the refusing rule.
    EXPECT_FALSE(await(drawer->search()));
    EXPECT_TRUE(panel->noResultLabel()->isVisible());
}

// The store changes between the attaching and the link, while the goods are still being read. The
// link would otherwise go out for a table of the store just left.
TEST_F(MemberDrawerTest, a_store_switch_during_the_cart_refresh_skips_the_table_link_silently) {
    sale->deskInService.id = 6;
    sale->deskInService.state = 1;
    // The 300 ms delay holds the search in its cart refresh long enough for the store to be
    // switched under it.
    backend.addRule({.path = u"api/store/v1/assistant/goods/get-list"_s, .body = memberEnvelope(GoodsAndCateModel{}.toJson()),
                     .delay = std::chrono::milliseconds(300)});
    type(u"13800001111"_s);
    // The future is kept rather than awaited, since the switch has to happen while the search is
    // still running.
    Future<bool> done = drawer->search();
    // Waiting for busy makes sure the search has started. A switch before that would not be one
    // during the refresh.
    EXPECT_TRUE(test::waitFor([&] { return drawer->busy(); }));
    (void)prefs->setInt(u"KELO_STORE_ID"_s, 108);
    (void)await(done);
    EXPECT_TRUE(backend.requestsTo(kLinkPath).isEmpty()) << "no link for a store the terminal left";
    EXPECT_EQ(toast(), QString());
    // The abandoned search still has to release the drawer, or its buttons would stay blocked.
    EXPECT_FALSE(drawer->busy());
}

// The member is put into the sale directly, without a search, so the one link request counted
// below can come only from the clearing.
TEST_F(MemberDrawerTest, clear_unlinks_the_table_empties_the_server_cart_and_closes) {
    sale->selectedMemberInfo = wang();
    sale->deskInService.id = 6;
    sale->deskInService.state = 2;
    // Setting the fields tells nobody. This notice is what makes the drawer look at the sale and
    // turn to the details.
    sale->notifyListenersDebounced();
    EXPECT_TRUE(test::waitFor([&] { return drawer->view() == u"detail"; })) << "an attached member shows on the notice";
    // Counts anew at each call, so it can be used as the condition of a wait.
    const auto empties = [&] { return backend.requestsTo(u"api/store/v1/assistant/cart/empty-cart").size(); };
    EXPECT_TRUE(await(drawer->cancelSelection()));
    const auto links = backend.requestsTo(kLinkPath);
    ASSERT_EQ(links.size(), 1);
    EXPECT_EQ((*links.first().bodyJson())[u"memberId"].toInt(), 0);
    // Waited for rather than read at once, so the test does not depend on this request having gone
    // out by the time cancelSelection() answers.
    EXPECT_TRUE(test::waitFor([&] { return empties() == 1; })) << "the member's server cart";
    EXPECT_EQ(sale->selectedMemberInfo.id, 0);
    EXPECT_FALSE(page->isDrawerOpen());
}

// Runs link and unlink twice, once with the desk detail holding the served table 6 and once with
// it holding table 9. Both send the same requests to the link path; the marks and the reading of
// the desk order tell the two ways apart.
TEST_F(MemberDrawerTest, where_the_desk_detail_holds_the_table_its_own_link_marks_and_reloads_it) {
    const QString deskOrder = u"api/store/v1/assistant/desk/desk-order"_s;
    QStringList marks;
    auto hooks = std::make_shared<DeskDetailHooks>();
    // The hook writes into a local list by reference, so it must not be called after this test has
    // ended.
    hooks->selfStatusChangeMark = [&marks](const QString& mark) { marks << mark; };
    // Overridden before the repository is read on the next line, so the repository cannot have
    // been made with other hooks.
    scope.overrideWith(deskDetailHooksProvider, hooks);
    DeskDetailRepository* desk = scope.read(deskDetailRepositoryProvider);
    // The desk detail holding the served table, then another one.
    struct Case { qint64 heldDesk; bool throughDetail; };
    // The served table is 6 in both rounds. Held desk 6 matches it, so the link goes through the
    // desk detail; held desk 9 does not, so the drawer links on its own and leaves the detail
    // alone.
    for (const Case& c : {Case{6, true}, Case{9, false}}) {
        marks.clear();
        desk->deskId = c.heldDesk;
        sale->deskInService.id = 6;
        sale->deskInService.state = 1;
        // The back-end keeps its requests across the rounds. Each round therefore counts from
        // where it began: one more link after the search, two more after the clearing.
        const qsizetype links = backend.requestsTo(kLinkPath).size();
        const qsizetype reads = backend.requestsTo(deskOrder).size();
        // cancelSelection() at the end of the first round closed the drawer, so the second round
        // has to open it again.
        if (!page->isDrawerOpen()) page->openDrawer();
        ASSERT_TRUE(test::waitFor([&] { return drawer->view() == u"select" && drawer->selectPanel(); }));
        // Without this, digits left from an earlier round would stay in the field and the new ones
        // would be typed into them.
        drawer->mobileController()->clear();
        type(u"13800001111"_s);
        EXPECT_TRUE(await(drawer->search())) << c.heldDesk;
        ASSERT_EQ(backend.requestsTo(kLinkPath).size(), links + 1) << c.heldDesk;
        EXPECT_EQ((*backend.requestsTo(kLinkPath).last().bodyJson())[u"memberId"].toInt(), 88);
        EXPECT_EQ(marks, c.throughDetail ? QStringList{u"selfMemberLink"_s} : QStringList{}) << c.heldDesk;
        if (c.throughDetail) {
            EXPECT_TRUE(test::waitFor([&] { return backend.requestsTo(deskOrder).size() > reads; })) << "the desk read again";
        }
        ASSERT_TRUE(test::waitFor([&] { return drawer->view() == u"detail"; }));
        EXPECT_TRUE(await(drawer->cancelSelection())) << c.heldDesk;
        ASSERT_EQ(backend.requestsTo(kLinkPath).size(), links + 2) << c.heldDesk;
        EXPECT_EQ((*backend.requestsTo(kLinkPath).last().bodyJson())[u"memberId"].toInt(), 0);
        // Two marks, because the link and the unlink each leave one when they go through the desk
        // detail.
        EXPECT_EQ(marks.size(), c.throughDetail ? 2 : 0) << c.heldDesk;
        if (!c.throughDetail) {
            EXPECT_EQ(backend.requestsTo(deskOrder).size(), reads) << "no desk detail to read again";
        }
        EXPECT_EQ(sale->selectedMemberInfo.id, 0);
    }
}

// The body given to inBothLanguages runs for each language, so it has to start by undoing what the
// run before left, such as an attached member or typed digits.
TEST_F(MemberDrawerTest, screenshots) {
    inBothLanguages(u"member_drawer_select"_s, [&] {
        sale->handleSelectedMemberInfoClear(true);
        test::spin(std::chrono::milliseconds(20));
        // The text is set on the drawer's controller and read back below from the panel's, so the
        // digits have to pass from the one to the other.
        drawer->mobileController()->setText(u"1380000"_s);
        ASSERT_TRUE(test::waitFor([&] { return drawer->view() == u"select" && drawer->selectPanel(); }));
        EXPECT_EQ(drawer->selectPanel()->controller()->text(), u"1380000"_s);
    });
    inBothLanguages(u"member_drawer_results"_s, [&] {
        sale->handleSelectedMemberInfoClear(true);
        test::spin(std::chrono::milliseconds(20));
        // Two matches keep the panel on its list. With the single match of SetUp the drawer would
        // go on to the details and there would be no list to picture.
        backend.addRule({.path = kListPath, .body = matchesEnvelope({wang(), li()})});
        drawer->mobileController()->clear();
        type(u"1380"_s);
        (void)await(drawer->search());
        ASSERT_NE(drawer->selectPanel(), nullptr);
        EXPECT_EQ(drawer->selectPanel()->resultRows().size(), 2) << "both matches are listed";
        EXPECT_TRUE(test::showsText(drawer, wang().name));
    });
    inBothLanguages(u"member_drawer_detail"_s, [&] {
        sale->selectedMemberInfo = wang();
        sale->notifyListenersDebounced();
        test::spin(std::chrono::milliseconds(20));
        ASSERT_TRUE(test::waitFor([&] { return drawer->view() == u"detail" && drawer->detailView(); }));
        EXPECT_TRUE(test::showsText(drawer, wang().name));
    });
}


// Table of the pad's editing rules. Each case sets text and caret, presses its keys and compares
// the text, the caret and the keyword the next search would use.
TEST_F(MemberDrawerTest, the_pad_types_at_the_caret_without_a_length_limit) {
    struct Case {
        const char* name;
        QString start;
        int caret;  // -1: the field never had one
        QStringList keys;
        QString text;
        int caretAfter;
    };
    // Traced: with 123 and the caret after the 1, key 9 gives 1923 and the caret moves to 2. Where
    // the field had no caret yet, the digit goes to the front: 45 becomes 745 with the caret at 1.
    // Del at position 0 has nothing to remove.
    const QList<Case> cases = {
        {"twelve digits all stay", {}, 0, QStringList(12, u"1"_s), u"111111111111"_s, 12},
        {"del at the start changes nothing", u"123"_s, 0, {u"del"_s}, u"123"_s, 0},
        {"del removes the digit before the caret", u"123"_s, 2, {u"del"_s}, u"13"_s, 1},
        {"a digit goes in at the caret", u"123"_s, 1, {u"9"_s}, u"1923"_s, 2},
        {"without a caret at the start", u"45"_s, -1, {u"7"_s}, u"745"_s, 1},
    };
    for (const Case& c : cases) {
        MemberSelectPanel* panel = drawer->selectPanel();
        ASSERT_TRUE(panel) << c.name;
        // Text and caret are set together, so nothing of the case before is left over in the panel
        // all cases share.
        panel->controller()->setValue({c.start, KeloTextSelection::collapsed(c.caret)});
        for (const QString& k : c.keys) panel->pressKey(k);
        EXPECT_EQ(panel->controller()->text(), c.text) << c.name;
        EXPECT_EQ(panel->controller()->selection().end(), c.caretAfter) << c.name;
        EXPECT_EQ(panel->keyword(), c.text) << c.name << ": the keyword follows the pad";
    }
}

// Times the select panel's show and every focus its search field takes, and takes
// the field's own at-once focus away, so the panel's delayed focus is measured
// from its show however slowly the test gets there.
class PanelFocusClock : public QObject {
public:
    // The filter sits on the application rather than on the panel because the clock is made before
    // the panel exists. It has to see the panel's very first show.
    explicit PanelFocusClock(QWidget* away) : away_(away) { qApp->installEventFilter(this); }
    ~PanelFocusClock() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Only the first show of a select panel starts the timer. Later ones would reset it and
        // make a focus look earlier than it was.
        if (event->type() == QEvent::Show && qobject_cast<MemberSelectPanel*>(watched) && !shown_.isValid()) {
            shown_.start();
        } else if (event->type() == QEvent::FocusIn && shown_.isValid() && inPanel(watched)) {
            // Focus before the panel's show is not counted, because the timer that would date it
            // is not running yet.
            focusAfterMs.push_back(shown_.elapsed());
            // Just the first focus is taken away, so the delayed one brings a fresh FocusIn to
            // measure. It is moved by a zero timer, after the current event has been delivered,
            // and the timer is dropped if the widget goes first.
            if (focusAfterMs.size() == 1) QTimer::singleShot(0, away_, [w = away_] { if (w) w->setFocus(); });
        }
        // Lets every event go on to its receiver; the clock only watches.
        return false;
    }
    // Milliseconds since the show, in the order the focus came: entry 0 is the field's own at-once
    // focus, entry 1 the delayed one the test measures.
    QList<qint64> focusAfterMs;

private:
    // The panel's search field, not the other widgets the panel focuses on the way.
    static bool inPanel(QObject* o) {
        // Climbs from the widget to its ancestors. It answers true when a text field is met on the
        // way up to a select panel; a field outside any panel runs off the top and answers false.
        bool inField = false;
        for (auto* w = qobject_cast<QWidget*>(o); w; w = w->parentWidget()) {
            if (qobject_cast<KeloTextField*>(w)) inField = true;
            if (qobject_cast<MemberSelectPanel*>(w)) return inField;
        }
        return false;
    }
    // Becomes null if that widget is destroyed, which the delayed call checks before giving it the
    // focus.
    QPointer<QWidget> away_;
    // Also serves as the flag for the panel having shown: it is not valid until the first show
    // starts it.
    QElapsedTimer shown_;
};

// Leaves the search view for the registration and comes back, so that a new panel is shown while
// the clock is already watching. The panel from SetUp had its show before the test began.
TEST_F(MemberDrawerTest, the_search_field_takes_the_focus_half_a_second_after_the_view_shows) {
    drawer->pressKey(u"addMember"_s);
    ASSERT_TRUE(test::waitFor([&] { return drawer->addForm() != nullptr; }));
    // Made before cancel(), which brings the search view back. The host is the widget that
    // receives the focus taken from the field.
    PanelFocusClock clock(host);
    drawer->addForm()->cancel();
    ASSERT_TRUE(test::waitFor([&] { return drawer->selectPanel() != nullptr; }));
    MemberSelectPanel* panel = drawer->selectPanel();
    // Needs both a second focus and the field still holding it, so a focus that came and was lost
    // again does not pass.
    EXPECT_TRUE(test::waitFor([&] { return clock.focusAfterMs.size() >= 2 && panel->field()->editorHasFocus(); },
                              std::chrono::milliseconds(3000)))
        << "the scanner's keys go to the field";
    ASSERT_GE(clock.focusAfterMs.size(), 2);
    // A single-shot timer may fire a little early (coarse timers, 5 %).
    EXPECT_GE(clock.focusAfterMs[1], MemberSelectPanel::kFocusDelayMs * 9 / 10) << "not at once";
}

// The search answers false when a choice is still open, and no member is read until a row is
// chosen. The choice then reads the member by the id of its row.
TEST_F(MemberDrawerTest, several_matches_are_listed_and_the_row_chosen_is_taken) {
    backend.addRule({.path = kListPath, .body = matchesEnvelope({wang(), li()})});
    // The member of the second row, so that taking the wrong row would show in the request's
    // memberId.
    backend.addRule({.path = kSearchPath, .body = memberEnvelope(li().toJson())});
    type(u"1111"_s);
    EXPECT_FALSE(await(drawer->search())) << "two matches wait for a choice";
    MemberSelectPanel* panel = drawer->selectPanel();
    ASSERT_EQ(panel->resultRows().size(), 2);
    EXPECT_TRUE(backend.requestsTo(kSearchPath).isEmpty());
    QWidget* second = panel->resultRows()[1];
    EXPECT_TRUE(second->findChild<QLabel*>(u"memberBlacklistTag"_s)) << "the blacklisted member's tag";
    QStringList texts;
    for (auto* l : second->findChildren<KeloElidedLabel*>()) texts << l->text();
    // The row's texts in their order: the mobile first, then the name. The nickname was sent with
    // blanks on both sides and is shown without them.
    EXPECT_EQ(texts, (QStringList{u"13900002222"_s, u"小李"_s})) << "the trimmed nickname for a blank name";
    auto* choose = second->findChild<QWidget*>(u"memberResultChoose"_s);
    ASSERT_TRUE(choose);
    test::tap(choose);
    EXPECT_TRUE(test::waitFor([&] { return sale->selectedMemberInfo.id == 91 && drawer->view() == u"detail"; }));
    ASSERT_EQ(backend.requestsTo(kSearchPath).size(), 1);
    EXPECT_EQ(backend.requestsTo(kSearchPath).first().queryValue(u"memberId"), u"91"_s);
}

// Starts two searches and lets the older one answer last. Its empty list must not wipe the matches
// the newer one has already shown.
TEST_F(MemberDrawerTest, only_the_newest_search_is_shown) {
    backend.addRule({.path = kListPath, .body = matchesEnvelope({wang(), li()})});
    // Added last and good for one request, so the first search takes it and waits 300 ms. The
    // second finds it used up and gets the two matches at once from the rule above.
    backend.addRule({.path = kListPath, .body = matchesEnvelope({}), .delay = std::chrono::milliseconds(300), .times = 1});
    MemberSelectPanel* panel = drawer->selectPanel();
    Future<bool> first = panel->keywordSearch(u"1"_s);
    Future<bool> second = panel->keywordSearch(u"13"_s);
    EXPECT_FALSE(await(second));
    // The overtaken search still answers its caller, with false, instead of leaving the future
    // open.
    EXPECT_FALSE(await(first));
    EXPECT_TRUE(panel->resultsFound()) << "the late empty answer of the first search is dropped";
    EXPECT_EQ(panel->resultRows().size(), 2);
}

// Matches a new search answer lists again keep their rows: a press on a
// Choose held while the answer arrives lands, a scrolled list keeps its
// place, and the search field keeps every digit typed while answers come.
TEST_F(MemberDrawerTest, a_new_search_answer_keeps_the_rows_it_lists_again_under_the_finger) {
    // Two known members plus eight copies of the first with their own ids 200 to 207 and mobiles
    // 13800001000 to 13800001007. Rows are matched by member between answers, so the ids have to
    // differ.
    QList<MemberSearchModel> many{wang(), li()};
    for (int i = 0; i < 8; ++i) {
        MemberSearchModel m = wang();
        m.id = 200 + i;
        m.mobile = u"1380000%1"_s.arg(1000 + i);
        many << m;
    }
    backend.addRule({.path = kListPath, .body = matchesEnvelope(many)});
    MemberSelectPanel* panel = drawer->selectPanel();
    ASSERT_TRUE(panel);
    EXPECT_FALSE(await(panel->keywordSearch(u"1380"_s)));
    ASSERT_EQ(panel->resultRows().size(), 10);

    auto* scroll = panel->findChild<QScrollArea*>();
    ASSERT_TRUE(scroll);
    QScrollBar* bar = scroll->verticalScrollBar();
    // The bar has to reach beyond 100 before it is scrolled there. Until the rows are laid out its
    // maximum is smaller and the value would be cut back.
    ASSERT_TRUE(test::waitFor([&] { return bar->maximum() > 100; })) << "ten matches overflow the list, once laid out";
    int answers = 0;
    // Asks for the same keyword again and counts the answer when it comes. The counter runs on
    // through the test: the scroll check waits for 1, the press check for 2.
    auto again = [&] { panel->keywordSearch(u"1380"_s).then(panel, [&](bool) { ++answers; }); };
    const auto scrolled = test::scrollThenReload(bar, 100, again, [&] { return answers == 1; });
    EXPECT_TRUE(scrolled.arrived);
    EXPECT_EQ(scrolled.after, scrolled.before) << "the same matches keep the list where it was";

    // One more match after the first two: their rows stay where they are.
    bar->setValue(0);
    // The new answer begins with the same two members and drops most of the rest, so the rows
    // above the finger neither move nor go.
    backend.addRule({.path = kListPath, .body = matchesEnvelope({wang(), li(), many[2]})});
    backend.addRule({.path = kSearchPath, .body = memberEnvelope(li().toJson())});
    // Becomes null if the row is made anew, which is exactly what the press must not meet.
    QPointer<KeloButton> choose = panel->resultRows()[1]->findChild<KeloButton*>(u"memberResultChoose"_s);
    ASSERT_TRUE(choose);
    const auto pressed = test::pressAcross(choose.data(), again, [&] { return answers == 2; });
    EXPECT_TRUE(pressed.kept) << "the row of a member listed again is kept";
    EXPECT_EQ(pressed.taps, 1) << "the press held across the answer lands as one tap";
    EXPECT_TRUE(test::waitFor([&] { return sale->selectedMemberInfo.id == 91; }));
}

// After every key a search is answered before the next key comes. If an answer rebuilt the field,
// the focus or some digits would be lost.
TEST_F(MemberDrawerTest, the_search_field_keeps_every_digit_typed_while_answers_arrive) {
    backend.addRule({.path = kListPath, .body = matchesEnvelope({wang(), li()})});
    MemberSelectPanel* panel = drawer->selectPanel();
    ASSERT_TRUE(panel);
    int answers = 0;
    const auto typed = test::typeWhileBusy(panel->field()->editor(), u"13800"_s, [&](int) {
        panel->keywordSearch(u"138"_s).then(panel, [&](bool) { ++answers; });
        test::waitFor([&] { return answers > 0; });
        // Counted from zero for each key, or the wait after the second key would be satisfied by
        // the first key's answer.
        answers = 0;
    });
    EXPECT_TRUE(typed.focusKept) << "lost after key " << typed.lostAt;
    EXPECT_EQ(panel->controller()->text(), u"13800"_s);
    EXPECT_EQ(panel->resultRows().size(), 2);
}

// Shows both scanner settings in turn: with 0 the key is refused with a toast about the camera,
// with 1 the panel waits for the scanner gun, whose text is looked up as a token.
TEST_F(MemberDrawerTest, a_scanned_member_code_is_looked_up_by_its_token) {
    scope.read(globalNotifierRiver)->cashSettings.scanPayCodeType = 0;
    MemberSelectPanel* panel = drawer->selectPanel();
    panel->pressKey(u"scan"_s);
    EXPECT_EQ(toast(), t().customer.memberDrawer.scan.cameraUnsupportedOnWindows);
    EXPECT_FALSE(panel->scanning());

    scope.read(globalNotifierRiver)->cashSettings.scanPayCodeType = 1;
    panel->pressKey(u"scan"_s);
    EXPECT_TRUE(panel->scanning());
    ASSERT_TRUE(panel->scanWaiting());
    EXPECT_EQ(panel->scanWaiting()->findChild<QLabel*>()->text(), t().customer.memberDrawer.select.waitForMemberCode);
    // The gun works like a keyboard, so its characters land wherever the focus is. Without the
    // focus in the field the code would be lost.
    EXPECT_TRUE(panel->field()->editorHasFocus()) << "the scanner types into the field";
    // The scanner gun types the code and ends it with Enter.
    QTest::keyClicks(panel->field()->editor(), u"MC-7788"_s);
    QTest::keyClick(panel->field()->editor(), Qt::Key_Return);
    EXPECT_TRUE(test::waitFor([&] { return drawer->view() == u"detail"; }));
    const auto lookups = backend.requestsTo(kSearchPath);
    // One lookup, by token. The text is not looked up by member id or mobile as typed digits would
    // be.
    ASSERT_EQ(lookups.size(), 1);
    EXPECT_EQ(lookups.first().queryValue(u"qrToken"), u"MC-7788"_s);
    EXPECT_EQ(sale->selectedMemberInfo.id, 88);
    EXPECT_EQ(drawer->selectPanel(), nullptr) << "the waiting layer went with the search view";
}

// The layer lies over the panel, so its place is compared with the panel's own rectangle. The
// enlarged panel shows that it follows a resize, and a switch of language shows that its text
// follows too.
TEST_F(MemberDrawerTest, the_scan_waiting_layer_keeps_covering_the_panel_and_follows_the_language) {
    scope.read(globalNotifierRiver)->cashSettings.scanPayCodeType = 1;
    MemberSelectPanel* panel = drawer->selectPanel();
    panel->pressKey(u"scan"_s);
    QWidget* layer = panel->scanWaiting();
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->geometry(), panel->rect());
    panel->resize(panel->width() + 40, panel->height() + 30);
    EXPECT_EQ(layer->geometry(), panel->rect()) << "a resized panel is still covered whole";
    EXPECT_FALSE(layer->testAttribute(Qt::WA_TransparentForMouseEvents)) << "the pad is out of reach while waiting";

    LocaleSettings::instance().setLocale(AppLocale::en);
    // Read before the language goes back, since the label changes its text in place.
    const QString english = layer->findChild<QLabel*>()->text();
    LocaleSettings::instance().setLocale(AppLocale::zh);
    EXPECT_EQ(english, LocaleSettings::instance().translations(AppLocale::en).customer.memberDrawer.select.waitForMemberCode);
    EXPECT_EQ(layer->findChild<QLabel*>()->text(), t().customer.memberDrawer.select.waitForMemberCode);
    // Makes sure the two languages really differ here. With equal texts the checks above would
    // pass for a label that never changed.
    EXPECT_NE(english, t().customer.memberDrawer.select.waitForMemberCode);
}

// The authorisation key depends on the store, and the panel opened by SetUp was made under the
// earlier store data. The test sets the store and then goes to the registration and back to get a
// new panel.
TEST_F(MemberDrawerTest, screenshot_of_the_pad_with_member_auth) {
    // The registration view asks for the levels on the way through; an empty list is enough for
    // it.
    backend.addRule({.path = u"api/member/v1/level/list"_s, .body = memberEnvelope(Json::object({{"list", Json::array()}}))});
    // The state is copied, changed and set back whole, so the rest of the store's data stays as it
    // was.
    Store store = scope.read(storeInfoRpProvider)->state();
    store.memberMiniProgram = true;
    store.memberMiniProgramVersion = u"1.61.0"_s;
    scope.read(storeInfoRpProvider)->setState(store);
    // The search view is made anew on its next showing, with the store's setting.
    drawer->pressKey(u"addMember"_s);
    ASSERT_TRUE(test::waitFor([&] { return drawer->addForm() != nullptr; }));
    drawer->addForm()->cancel();
    ASSERT_TRUE(test::waitFor([&] { return drawer->selectPanel() && drawer->selectPanel()->functionKey(u"authorize"_s); }));
    inBothLanguages(u"member_drawer_select_auth"_s, [&] {
        // Waits out the sideways switch, so a picture does not show two views half way across.
        test::spin(std::chrono::milliseconds(PanelTransition::kDurationMs + 100));
        ASSERT_NE(drawer->selectPanel(), nullptr);
        // Looked up again in each run rather than kept from the wait above, since the panel may
        // not be the same one.
        KeloKeyboardKey* authorize = drawer->selectPanel()->functionKey(u"authorize"_s);
        ASSERT_NE(authorize, nullptr);
        EXPECT_TRUE(authorize->isVisible()) << "the pad offers the member authorisation";
    });
}

// The version is compared by its numbers and not as a whole text: 1.62 counts although its third
// part is missing, and 1.60.9 falls short despite its 9. A blank or unreadable version does not
// count, nor does any version without the mini program.
TEST(MemberAuthorizeKey, needs_a_member_mini_program_of_version_1_61_0) {
    const QList<std::tuple<bool, QString, bool>> cases = {
        {true, u"1.61.0"_s, true}, {true, u"1.62"_s, true},   {true, u"1.60.9"_s, false},
        {true, u""_s, false},      {true, u"abc"_s, false},   {false, u"2.0.0"_s, false},
    };
    for (const auto& [has, version, shown] : cases) EXPECT_EQ(memberAuthorizeOffered(has, version), shown) << version.toStdString();
}

// Makes a panel of its own for each version, as the keys are decided from the store's data at that
// time. It goes through the four key codes and counts those that exist.
TEST_F(MemberDrawerTest, the_pad_offers_member_auth_only_with_the_mini_program) {
    for (const auto& [version, keys] : {std::pair{u"1.61.0"_s, 4}, std::pair{u"1.60.9"_s, 3}}) {
        Store store = scope.read(storeInfoRpProvider)->state();
        store.memberMiniProgram = true;
        store.memberMiniProgramVersion = version;
        scope.read(storeInfoRpProvider)->setState(store);
        auto* panel = new MemberSelectPanel(u"/checkstand/menu"_s, {}, host);
        int shown = 0;
        // A key that is not offered is absent, not hidden: functionKey() gives null for it.
        for (const char* code : {"addMember", "scan", "authorize", "confirm"}) shown += panel->functionKey(QString::fromLatin1(code)) != nullptr;
        EXPECT_EQ(shown, keys) << version.toStdString();
        // With four keys each place is 60 high, and 4 x 60 plus three gaps of 8 makes 264. With
        // three keys, confirm takes the place of the missing one and the gap as well: 60 + 8 + 60
        // = 128.
        EXPECT_EQ(panel->functionKey(u"confirm"_s)->height(), keys == 4 ? 60 : 128) << "the column stays 264 high";
        // Removed at the end of the round, so the next panel is the only extra one on the host.
        delete panel;
    }
}


// --- Registration ---------------------------------------------------------------

const QString kAddPath = u"api/store/v1/assistant/member/assistantMemberAdd"_s;
// The levels a registration can offer. The form loads them after it opens, so tests wait for them
// before reading the chosen level.
const QString kLevelPath = u"api/member/v1/level/list"_s;
const QString kCodeSendPath = u"api/member/v1/member/brandMemberRegisterVerifyCodeSend"_s;

// A level with everything but its id, name and state left empty. State 1 is a level in use; one
// with state 0 must not be offered in the form.
Json levelOf(qint64 id, const QString& name, qint64 state) {
    return Json::object({{"cardStyle", 0}, {"demote", Json::array()}, {"growth", 0}, {"id", id}, {"level", id},
                         {"memberCount", 0}, {"name", name}, {"rewardUpgrade", Json::array()}, {"rights", Json::array()},
                         {"state", state}, {"styleDefault", ""}, {"styleDiv", ""}, {"upgradeType", 0}});
}

// Opens the registration view by way of the pad, so the number typed in the search field is
// carried along as it is at the till.
class MemberAddFormTest : public MemberDrawerTest {
protected:
    // Three levels of which the first has state 0. The form is left with ids 2 and 3 and starts on
    // 2, the first one offered.
    void SetUp() override {
        MemberDrawerTest::SetUp();
        backend.addRule({.path = kLevelPath,
                         .body = memberEnvelope(Json::object({{"list", Json::array({levelOf(1, u"普通"_s, 0), levelOf(2, u"银卡"_s, 1),
                                                                                    levelOf(3, u"金卡"_s, 1)})}}))});
        backend.addRule({.path = kAddPath, .body = bag_test::okBody()});
    }
    // The registration view, opened from the pad with `typed` in the field.
    MemberAddForm* openForm(const QString& typed, bool mobileVerify = false) {
        // The brand's setting is stored before the key is pressed, because the form shows or
        // leaves out its code row when it is made.
        GeneralSettingInterfaceModel general = scope.read(generalSettingRpProvider)->state();
        general.registerSetting = RegisterSettingModel{.mobileVerify = mobileVerify};
        scope.read(generalSettingRpProvider)->setState(general);
        type(typed);
        drawer->pressKey(u"addMember"_s);
        // Checks with EXPECT because this function returns a value, which the ASSERT macros do not
        // allow. If the form does not come the result is null, so the callers check it themselves.
        EXPECT_TRUE(test::waitFor([&] { return drawer->addForm() != nullptr; }));
        MemberAddForm* form = drawer->addForm();
        // The levels come in an answer of their own after the form is shown. Without this wait a
        // test could read the form before a level is chosen.
        EXPECT_TRUE(form && test::waitFor([&] { return !form->levels().isEmpty(); })) << "the levels answer";
        return form;
    }
};

// The registration form is made once: the sale's pushes and a language
// switch arriving between the keys leave the name being typed alone.
TEST_F(MemberAddFormTest, a_name_typed_while_the_sale_and_the_language_change_keeps_every_key) {
    MemberAddForm* form = openForm(u"13900003333"_s);
    ASSERT_TRUE(form);
    // Becomes null if the form is destroyed, which tells a form that was kept from a new one in
    // its place.
    QPointer<MemberAddForm> kept = form;
    // After each key the sale announces a change, and once, in the middle of the word, the
    // language is switched. Either would lose the typed letters if it made the form anew.
    const auto typed = test::typeWhileBusy(form->nameInput()->editor(), u"Wang"_s, [&](int key) {
        sale->notifyListenersDebounced();
        if (key == 1) LocaleSettings::instance().setLocale(AppLocale::en);
        test::spin(std::chrono::milliseconds(20));
    });
    EXPECT_TRUE(typed.focusKept) << "lost after key " << typed.lostAt;
    ASSERT_TRUE(kept);
    EXPECT_EQ(drawer->addForm(), kept.data());
    EXPECT_EQ(form->nameInput()->text(), u"Wang"_s);
    EXPECT_EQ(form->mobileInput()->text(), u"13900003333"_s);
}

// Opens the form twice. A full number of eleven digits is taken over into it, while 1390000 is too
// short and leaves the mobile empty.
TEST_F(MemberAddFormTest, opens_with_the_typed_number_the_offered_levels_and_no_code_row) {
    MemberAddForm* form = openForm(u"13900003333"_s);
    ASSERT_TRUE(form);
    EXPECT_EQ(form->mobile(), u"13900003333"_s);
    EXPECT_EQ(form->mobileInput()->text(), u"13900003333"_s);
    // 2 stands for a gender not disclosed, as the row's text on the next line shows. It is what
    // the form starts with.
    EXPECT_EQ(form->gender(), 2);
    EXPECT_EQ(form->genderRow()->findChild<QLabel*>(u"memberAddValue"_s)->text(), t().customer.memberDrawer.gender.secret);
    EXPECT_EQ(form->codeInput(), nullptr) << "no verification without the brand's setting";
    ASSERT_EQ(form->levels().size(), 2) << "only levels in use";
    EXPECT_EQ(form->levelId(), 2);
    EXPECT_EQ(form->levelName(), u"银卡"_s);
    // A shorter number is not kept for the form.
    form->cancel();
    EXPECT_TRUE(test::waitFor([&] { return drawer->view() == u"select"; }));
    // The number handed over by the sale is dropped on cancelling, so it cannot turn up in the
    // next form.
    EXPECT_TRUE(sale->memberAddMobile.isEmpty());
    // The field still holds the first number. Typing the short one into it would not give the
    // short one.
    drawer->selectPanel()->controller()->clear();
    MemberAddForm* again = openForm(u"1390000"_s);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->mobile(), QString());
}

// Fills in every field, adds, and follows what comes after: the new member is looked up by its
// mobile, attached to the sale and shown, and the goods are read again for its prices.
TEST_F(MemberAddFormTest, add_registers_the_form_and_the_sale_takes_the_new_member) {
    // What the lookup after the registration answers. It has to be a member other than the
    // default, so that id 91 in the sale proves this lookup was used.
    backend.addRule({.path = kSearchPath, .body = memberEnvelope(li().toJson())});
    MemberAddForm* form = openForm(u"13900002222"_s);
    ASSERT_TRUE(form);
    form->chooseLevel(3);
    form->chooseGender(1);
    form->chooseBirthday(QDate(1990, 3, 5));
    form->nameInput()->editor()->setFocus();
    QTest::keyClicks(form->nameInput()->editor(), u"Li Xiaolong"_s);
    // Li Xiaolong is cut after eight characters, the blank counted as one.
    EXPECT_EQ(form->name(), u"Li Xiaol"_s) << "eight characters at most";
    EXPECT_TRUE(await(form->add()));
    const auto adds = backend.requestsTo(kAddPath);
    ASSERT_EQ(adds.size(), 1);
    // Compared as text, so the order of the keys and the kind of each value are fixed as well:
    // without a verification the code is sent as 0 and the level as null beside its id.
    EXPECT_EQ(QString::fromUtf8(adds.first().body),
              uR"({"birthday":"1990-03-05","mobile":"13900002222","name":"Li Xiaol","code":0,"sex":1,"levelId":3,"level":null})"_s);
    ASSERT_EQ(backend.requestsTo(kSearchPath).size(), 1);
    EXPECT_EQ(backend.requestsTo(kSearchPath).first().queryValue(u"mobile"), u"13900002222"_s);
    EXPECT_EQ(sale->selectedMemberInfo.id, 91);
    EXPECT_TRUE(test::waitFor([&] { return drawer->view() == u"detail"; }));
    EXPECT_EQ(backend.requestsTo(u"api/store/v1/assistant/goods/get-list").size(), 1) << "the member's prices";
}

// All cases but the last stop in the form. The mobile is checked before the code, so the rows
// about the mobile carry a code that would pass and the rows about the code a mobile that would.
TEST_F(MemberAddFormTest, add_refuses_a_bad_mobile_or_code_and_a_refused_registration_keeps_the_form) {
    MemberAddForm* form = openForm(u"13900002222"_s, true);
    ASSERT_TRUE(form && form->codeInput());
    const auto& tx = t().customer.memberDrawer.add;
    struct Case {
        QString mobile;
        QString code;
        QString toast;  // empty: sent
    };
    // Refused mobiles: ten digits, a second digit of 0, none, letters, a first digit of 2, twelve
    // digits, and a line break at the end, which a pattern closed with a plain $ would let
    // through. Refused codes: none, three digits, a letter, digits of another script, and a
    // leading zero.
    const QList<Case> cases = {
        {u"1390000222"_s, u"1234"_s, tx.invalidMobileForCreate}, {u"10900002222"_s, u"1234"_s, tx.invalidMobileForCreate},
        {u""_s, u"1234"_s, tx.invalidMobileForCreate},           {u"1390000abcd"_s, u"1234"_s, tx.invalidMobileForCreate},
        {u"23900002222"_s, u"1234"_s, tx.invalidMobileForCreate}, {u"139000022221"_s, u"1234"_s, tx.invalidMobileForCreate},
        {u"13900002222\n"_s, u"1234"_s, tx.invalidMobileForCreate},
        {u"13900002222"_s, u""_s, tx.codeRequired},              {u"13900002222"_s, u"123"_s, tx.invalidCode},
        {u"13900002222"_s, u"12a4"_s, tx.invalidCode},           {u"13900002222"_s, u"١٢٣٤"_s, tx.invalidCode},
        {u"13900002222"_s, u"0123"_s, tx.invalidCode},
    };
    for (const Case& c : cases) {
        form->mobileInput()->controller()->setText(c.mobile);
        // The signal is sent by hand with the same text, so the form receives the value as it
        // would from typing and not just the field.
        emit form->mobileInput()->changed(c.mobile);
        form->codeInput()->controller()->setText(c.code);
        emit form->codeInput()->changed(c.code);
        EXPECT_FALSE(await(form->add())) << c.mobile.toStdString() << " " << c.code.toStdString();
        // The toast tells the reasons apart. A missing code has its own message, different from
        // that of a malformed one.
        EXPECT_EQ(toast(), c.toast) << c.mobile.toStdString() << " " << c.code.toStdString();
    }
    // One check after the loop is enough: had any of the cases been sent, a request would be left
    // here.
    EXPECT_TRUE(backend.requestsTo(kAddPath).isEmpty());
    // The well-formed form is refused by the back-end itself, so the entries have to stay for
    // another try.
    backend.addRule({.path = kAddPath, .body = Json::object({{"code", 3}, {"msg", "code wrong"}, {"data", Json()}})});
    // Four digits without a leading zero are a code, and it travels as a number.
    form->codeInput()->controller()->setText(u"1023"_s);
    emit form->codeInput()->changed(u"1023"_s);
    EXPECT_FALSE(await(form->add()));
    ASSERT_EQ(backend.requestsTo(kAddPath).size(), 1);
    // Compares the value together with its type, so a code sent in quotes would not match.
    EXPECT_EQ((*backend.requestsTo(kAddPath).first().bodyJson())[u"code"], Json(qint64(1023))) << "an integer, not a text";
    EXPECT_EQ(drawer->addForm(), form) << "the form stays";
    EXPECT_EQ(sale->selectedMemberInfo.id, 0);
}

// Asking for a code first looks the mobile up. A number that belongs to a member leads to the
// offer to select that member; a free one leads on to the captcha.
TEST_F(MemberAddFormTest, a_mobile_of_a_member_is_offered_for_selection_and_a_new_one_gets_the_captcha) {
    MemberAddForm* form = openForm(u"13800001111"_s, true);
    ASSERT_TRUE(form);
    form->sendVerificationCode();
    KeloAlert* alert = nullptr;
    // The assignment inside the condition keeps the dialog once it is found, so the wait and the
    // lookup are one step.
    EXPECT_TRUE(test::waitFor([&] { return (alert = dialog<KeloAlert>()) != nullptr; })) << "the duplicate notice";
    ASSERT_TRUE(alert);
    EXPECT_TRUE(backend.requestsTo(kSearchPath).first().queryValue(u"mobile") == u"13800001111"_s);
    // Agreeing attaches the member already there, and the checks below show that neither a
    // registration nor a code was sent for it.
    test::tap(alert->confirmAction());
    EXPECT_TRUE(test::waitFor([&] { return sale->selectedMemberInfo.id == 88 && drawer->view() == u"detail"; }));
    EXPECT_TRUE(backend.requestsTo(kAddPath).isEmpty()) << "no second registration";
    EXPECT_TRUE(backend.requestsTo(kCodeSendPath).isEmpty());

    // A mobile nobody has: the picture captcha before the SMS code.
    (void)await(sale->memberClear());
    // The lookup's answer for a mobile nobody has. The form takes this refusal as leave to go on,
    // not as an error.
    backend.addRule({.path = kSearchPath, .body = Json::object({{"code", 104401}, {"msg", "none"}, {"data", Json()}})});
    EXPECT_TRUE(test::waitFor([&] { return drawer->view() == u"select"; }));
    MemberAddForm* next = openForm(u"13900004444"_s, true);
    ASSERT_TRUE(next);
    next->sendVerificationCode();
    EXPECT_TRUE(test::waitFor([&] { return dialog<GraphicalCodeDialog>() != nullptr; }));
}

TEST_F(MemberAddFormTest, the_send_code_button_checks_the_mobile_and_waits_out_its_countdown) {
    // Seven digits are too few to be carried into the form, so it opens with an empty mobile and
    // the send button has nothing valid to work with.
    MemberAddForm* form = openForm(u"1390000"_s, true);
    ASSERT_TRUE(form);
    EXPECT_EQ(form->sendCodeLabel(), t().customer.memberDrawer.add.sendCode);
    form->sendVerificationCode();
    EXPECT_EQ(toast(), t().customer.memberDrawer.add.invalidMobile);
    // The number is refused before the duplicate check, so no lookup goes out.
    const auto searches = backend.requestsTo(kSearchPath).size();
    EXPECT_EQ(searches, 0);
}

// Goes through the whole sending: the lookup finds nobody, the captcha is answered, the code is
// sent and the button starts to count down. A second tap is then compared with the number of
// lookups before it.
TEST_F(MemberAddFormTest, a_sent_code_starts_the_countdown_and_a_tap_during_it_does_nothing) {
    backend.addRule({.path = kSearchPath, .body = Json::object({{"code", 104401}, {"msg", "none"}, {"data", Json()}})});
    backend.addRule({.path = u"api/user/v1/get-captcha"_s,
                     .body = memberEnvelope(Json::object({{"captchaId", "cap-1"}, {"imageData", qrPictureData()}}))});
    backend.addRule({.path = kCodeSendPath, .body = bag_test::okBody()});
    MemberAddForm* form = openForm(u"13900004444"_s, true);
    ASSERT_TRUE(form);
    form->sendVerificationCode();
    GraphicalCodeDialog* captcha = nullptr;
    // Waits for the picture and not just for the dialog, because the captcha's id comes in the
    // same answer and has to be sent back with the solution.
    ASSERT_TRUE(test::waitFor([&] { return (captcha = dialog<GraphicalCodeDialog>()) && !captcha->picture().isNull(); }));
    captcha->codeInput()->controller()->setText(u"5678"_s);
    captcha->confirm();
    EXPECT_TRUE(test::waitFor([&] { return dialog<GraphicalCodeDialog>() == nullptr; })) << "a sent code closes the captcha";
    const auto sends = backend.requestsTo(kCodeSendPath);
    ASSERT_EQ(sends.size(), 1);
    // The captcha id is the one from the answer above, so the solution is sent for the picture
    // that was shown.
    EXPECT_EQ(QString::fromUtf8(sends.first().body), uR"({"mobile":"13900004444","captchaId":"cap-1","captchaCode":"5678"})"_s);
    EXPECT_FALSE(form->sendCodeEnabled());
    EXPECT_EQ(form->sendCodeLabel(), u"60s"_s);
    // Taken just before the tap. A tap that was not ignored would begin with another lookup.
    const auto lookups = backend.requestsTo(kSearchPath).size();
    form->sendVerificationCode();
    // Gives a request that should not exist the time to arrive before it is counted.
    test::spin(std::chrono::milliseconds(100));
    EXPECT_EQ(backend.requestsTo(kSearchPath).size(), lookups) << "the countdown ignores the tap";
    EXPECT_EQ(dialog<GraphicalCodeDialog>(), nullptr);
}

// Opens both menus from their rows and chooses by position. The level menu lists only the offered
// levels, so position 1 is id 3 and not the second of the three levels the back-end sent.
TEST_F(MemberAddFormTest, the_level_and_gender_menus_mark_the_choice_and_take_the_new_one) {
    MemberAddForm* form = openForm(u"13900003333"_s);
    ASSERT_TRUE(form);
    QWidget* menu = form->openLevelMenu();
    ASSERT_TRUE(menu);
    EXPECT_EQ(keloMenuTexts(menu), (QStringList{u"银卡"_s, u"金卡"_s}));
    // The form starts on the first offered level, so the accent has to be on the first entry.
    EXPECT_EQ(keloMenuColors(menu).first(), KeloColor::accent) << "the current level";
    keloMenuChoose(menu, 1);
    EXPECT_EQ(form->levelId(), 3);
    EXPECT_EQ(form->levelRow()->findChild<QLabel*>(u"memberAddValue"_s)->text(), u"金卡"_s);
    // The menu that was just used is removed before the next one opens.
    test::flushDeletes();
    QWidget* genders = form->openGenderMenu();
    ASSERT_TRUE(genders);
    EXPECT_EQ(keloMenuTexts(genders), (QStringList{t().customer.memberDrawer.gender.male, t().customer.memberDrawer.gender.female,
                                                   t().customer.memberDrawer.gender.secret}));
    // The starting value is the undisclosed gender, which stands last in the menu. Choosing
    // position 0 below gives gender 0, male.
    EXPECT_EQ(keloMenuColors(genders).last(), KeloColor::accent) << "the current gender: not disclosed";
    keloMenuChoose(genders, 0);
    EXPECT_EQ(form->gender(), 0);
    EXPECT_EQ(form->genderRow()->findChild<QLabel*>(u"memberAddValue"_s)->text(), t().customer.memberDrawer.gender.male);
}

TEST_F(MemberAddFormTest, a_picked_birthday_is_written_with_four_and_two_digits) {
    // Two minutes before midnight at a month's end: a later birthday is cut back to this day.
    const test::ClockGuard clock(QDateTime(QDate(2026, 2, 28), QTime(23, 58)));
    MemberAddForm* form = openForm(u""_s);
    ASSERT_TRUE(form);
    // The first date shows the filling zeros, the second a date that needs none. The third lies
    // three days after the clock's day and comes back as 2026-02-28.
    const QList<std::pair<QDate, QString>> cases = {
        {QDate(1990, 3, 5), u"1990-03-05"_s}, {QDate(2001, 12, 31), u"2001-12-31"_s},
        {QDate(2026, 3, 3), u"2026-02-28"_s},
    };
    for (const auto& [date, text] : cases) {
        form->chooseBirthday(date);
        // Both the stored value and the row's text are checked, since the one is sent and the
        // other is what the cashier sees.
        EXPECT_EQ(form->birthday(), text);
        EXPECT_EQ(form->birthdayRow()->findChild<QLabel*>(u"memberAddValue"_s)->text(), text);
    }
}

// The card key in the sale goes back at once, while the view follows it after a moment. A drawer
// opened later therefore starts with the search and not with a half-filled form.
TEST_F(MemberAddFormTest, closing_the_drawer_on_the_form_returns_to_the_search) {
    ASSERT_TRUE(openForm(u"13900003333"_s));
    drawer->closeDrawer();
    EXPECT_EQ(sale->memberDrawerCardKey, u"select"_s);
    EXPECT_TRUE(test::waitFor([&] { return drawer->view() == u"select"; }));
}

TEST_F(MemberDrawerTest, views_switch_with_the_sideways_transition) {
    drawer->pressKey(u"addMember"_s);
    EXPECT_TRUE(test::waitFor([&] { return drawer->view() == u"add"; }));
    // The transition destroys itself when it is done, so the pointer becoming null is the sign of
    // its end.
    QPointer<PanelTransition> running = drawer->findChild<PanelTransition*>();
    ASSERT_TRUE(running) << "the switch plays the transition";
    EXPECT_TRUE(test::waitFor([&] { return running.isNull(); }, std::chrono::milliseconds(1000))) << "and ends";
}

// --- Member authorisation --------------------------------------------------------

const QString kAuthPath = u"api/store/v1/assistant/member/assistantMemberAuthQrcode"_s;
// Asked again and again with the key that came with the QR code, until the answer holds a mobile,
// is refused, or the dialog closes.
const QString kCheckPath = u"api/store/v1/assistant/member/assistantMemberCheckLoginInfo"_s;

// Draws a black square of 40 x 40, writes it as PNG into memory and returns the bytes as Base64
// without a prefix. The dialog test compares the decoded picture's size with these 40 pixels.
QString qrPicture() {
    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(Qt::black);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QString::fromLatin1(png.toBase64());
}

// The same picture with the data prefix in front, the form the captcha answer uses here.
QString qrPictureData() { return u"data:image/png;base64,"_s + qrPicture(); }

// An empty mobile means the customer has not agreed yet and the checks go on. A filled one ends
// them and is then searched for.
Json checkAnswer(const QString& mobile) { return memberEnvelope(Json::object({{"mobile", mobile}})); }

// Adds the QR code answer and a short pause between the checks, so that several of them fit into a
// test.
class MemberAuthTest : public MemberDrawerTest {
protected:
    void SetUp() override {
        MemberDrawerTest::SetUp();
        backend.addRule({.path = kAuthPath, .body = memberEnvelope(Json::object({{"qrcode", qrPicture()}, {"uniqueKey", "k-1"}}))});
        drawer->selectPanel()->authorization()->setPollInterval(40);
    }
    // Returns null, with a failure recorded, when no dialog comes. Callers check the result before
    // using it.
    QrcodeAuthDialog* waitForDialog() {
        QrcodeAuthDialog* shown = nullptr;
        EXPECT_TRUE(test::waitFor([&] { return (shown = dialog<QrcodeAuthDialog>()) != nullptr; }));
        return shown;
    }
};

// The customer agrees at the third check. The mobile from that answer goes through the ordinary
// keyword search and so attaches the member like a typed number.
TEST_F(MemberAuthTest, the_code_shows_until_the_customer_agrees_then_the_mobile_is_searched) {
    backend.addRule({.path = kCheckPath, .body = checkAnswer(u"13800001111"_s)});
    // Newer than the rule above and good for two requests: the first two checks get an empty
    // mobile, the third falls through to the one with the number.
    backend.addRule({.path = kCheckPath, .body = checkAnswer(u""_s), .times = 2});
    drawer->pressKey(u"authorize"_s);
    QrcodeAuthDialog* shown = waitForDialog();
    ASSERT_TRUE(shown);
    EXPECT_FALSE(shown->picture().isNull());
    EXPECT_EQ(shown->picture().size(), QSize(40, 40));
    EXPECT_TRUE(test::waitFor([&] { return sale->selectedMemberInfo.id == 88; }));
    EXPECT_GE(backend.requestsTo(kCheckPath).size(), 3) << "an empty mobile is no failure: the checks go on";
    EXPECT_EQ((*backend.requestsTo(kCheckPath).first().bodyJson())[u"uniqueKey"].toString(), u"k-1"_s);
    ASSERT_EQ(backend.requestsTo(kListPath).size(), 1);
    EXPECT_EQ(backend.requestsTo(kListPath).first().queryValue(u"mobile"), u"13800001111"_s);
    EXPECT_EQ(dialog<QrcodeAuthDialog>(), nullptr);
    // The messages sent to the customer display, in order. The code is shown there and taken off
    // directly afterwards, with nothing in between.
    const QStringList shownKeys = keys();
    ASSERT_TRUE(shownKeys.contains(u"userAuthorization"_s));
    EXPECT_EQ(shownKeys.indexOf(u"userAuthorizationClose"_s), shownKeys.indexOf(u"userAuthorization"_s) + 1);
    for (const auto& m : messages)
        if (m.key == u"userAuthorization") {
            // The display gets the picture as the back-end sent it, not the decoded image.
            EXPECT_EQ(m.value.value(u"authQrCodeUrl"_s).toString(), qrPicture());
        }
}

// Three attempts on one object: a refused check, a tap on the close icon, and a QR code that is
// not given out at all. Each answers failed, and the first two also take the code off the customer
// display.
TEST_F(MemberAuthTest, a_refused_check_or_the_close_icon_ends_it_without_a_member) {
    CustomerAuthQrcodeRp* auth = drawer->selectPanel()->authorization();
    backend.addRule({.path = kCheckPath, .body = Json::object({{"code", 9}, {"msg", "expired"}, {"data", Json()}})});
    // Called directly rather than by the key, so that the result itself can be awaited.
    auto refused = auth->fetch(drawer->selectPanel());
    ASSERT_TRUE(waitForDialog());
    EXPECT_EQ(await(refused), PayStatus::failed);
    EXPECT_EQ(toast(), u"expired"_s);
    EXPECT_FALSE(auth->polling());
    EXPECT_EQ(dialog<QrcodeAuthDialog>(), nullptr);

    backend.addRule({.path = kCheckPath, .body = checkAnswer(u""_s)});
    auto closed = auth->fetch(drawer->selectPanel());
    QrcodeAuthDialog* shown = waitForDialog();
    ASSERT_TRUE(shown);
    test::tap(shown->closeIcon());
    EXPECT_EQ(await(closed), PayStatus::failed);
    EXPECT_FALSE(auth->polling());
    // At 40 ms between the checks, the 150 ms below would bring about three more if they had not
    // stopped.
    const auto checks = backend.requestsTo(kCheckPath).size();
    test::spin(std::chrono::milliseconds(150));
    EXPECT_EQ(backend.requestsTo(kCheckPath).size(), checks) << "no check after the dialog closed";
    // One from the refused check and one from the close icon. The display must not keep a code
    // whose dialog is gone.
    EXPECT_EQ(keys().count(u"userAuthorizationClose"_s), 2);
    EXPECT_TRUE(backend.requestsTo(kListPath).isEmpty());

    // A refused QR code opens no dialog and tells the display nothing.
    backend.addRule({.path = kAuthPath, .body = Json::object({{"code", 5}, {"msg", "off"}, {"data", Json()}})});
    EXPECT_EQ(await(auth->fetch(drawer->selectPanel())), PayStatus::failed);
    // Still two, both from the earlier attempts: without a QR code nothing was sent to the
    // display.
    EXPECT_EQ(keys().count(u"userAuthorization"_s), 2);
}

TEST_F(MemberAuthTest, nobody_agreeing_keeps_checking_until_the_dialog_closes_and_a_broken_picture_still_checks) {
    CustomerAuthQrcodeRp* auth = drawer->selectPanel()->authorization();
    // A pause of 2 ms makes room for the 150 checks awaited below.
    auth->setPollInterval(2);
    // A picture that is not Base64 image data: an empty frame, the checks go on.
    backend.addRule({.path = kAuthPath, .body = memberEnvelope(Json::object({{"qrcode", u"%%not-a-picture%%"_s}, {"uniqueKey", "k-2"}}))});
    backend.addRule({.path = kCheckPath, .body = checkAnswer(u""_s)});
    auto pending = auth->fetch(drawer->selectPanel());
    QrcodeAuthDialog* shown = waitForDialog();
    ASSERT_TRUE(shown);
    // The text cannot be decoded, so the picture is null, yet the dialog is open and goes on
    // asking.
    EXPECT_TRUE(shown->picture().isNull());
    // Well past any count of checks the dialog stays open and asks on.
    EXPECT_TRUE(test::waitFor([&] { return backend.requestsTo(kCheckPath).size() >= 150; })) << "checking goes on";
    EXPECT_TRUE(auth->polling());
    // The same dialog as at the start, so it was not closed and opened anew in the meantime.
    EXPECT_EQ(dialog<QrcodeAuthDialog>(), shown);
    EXPECT_FALSE(keys().contains(u"userAuthorizationClose"_s));
    // The cashier closes it: failed, and the checks stop.
    test::tap(shown->closeIcon());
    EXPECT_EQ(await(pending), PayStatus::failed);
    EXPECT_FALSE(auth->polling());
    EXPECT_TRUE(keys().contains(u"userAuthorizationClose"_s));
    EXPECT_TRUE(backend.requestsTo(kListPath).isEmpty());
}

TEST_F(MemberAuthTest, screenshots) {
    backend.addRule({.path = kCheckPath, .body = checkAnswer(u""_s)});
    drawer->pressKey(u"authorize"_s);
    ASSERT_TRUE(waitForDialog());
    // The empty mobile keeps the dialog open across the switch of language, so both pictures show
    // the same one.
    inBothLanguages(u"member_auth_qrcode"_s, [&] {
        QrcodeAuthDialog* shown = dialog<QrcodeAuthDialog>();
        ASSERT_NE(shown, nullptr) << "the code stays up while nobody has agreed";
        EXPECT_FALSE(shown->picture().isNull());
    });
}

TEST_F(MemberAddFormTest, screenshots) {
    inBothLanguages(u"member_drawer_add"_s, [&] {
        // The run for the second language finds the form still open and leaves it as it is.
        if (!drawer->addForm()) openForm(u"13900003333"_s, true);
        test::spin(std::chrono::milliseconds(PanelTransition::kDurationMs + 100));
    });
    inBothLanguages(u"member_drawer_add_birthday"_s, [&] {
        while (navigator->routeCount() > 1) navigator->pop();
        // An earlier birthday is chosen first, so the picker opens on a fixed date and the
        // pictures do not depend on the day they are taken.
        drawer->addForm()->chooseBirthday(QDate(1990, 3, 5));
        drawer->addForm()->openBirthdayPicker();
    });
    while (navigator->routeCount() > 1) navigator->pop();
    drawer->addForm()->cancel();
    EXPECT_TRUE(test::waitFor([&] { return drawer->selectPanel() != nullptr; }));
    // The switch back to the search view ends before the first shot.
    test::spin(std::chrono::milliseconds(PanelTransition::kDurationMs + 100));
    // With this setting the scan key leads to the waiting layer; with 0 it would only give a
    // toast.
    scope.read(globalNotifierRiver)->cashSettings.scanPayCodeType = 1;
    inBothLanguages(u"member_drawer_scan"_s, [&] {
        drawer->pressKey(u"scan"_s);
        test::spin(std::chrono::milliseconds(50));
        const QString waiting = t().customer.memberDrawer.select.waitForMemberCode;
        bool shown = false;
        // The text has to be on a visible label, as a hidden one with the same words would not be
        // in the picture.
        for (const QLabel* l : drawer->selectPanel()->findChildren<QLabel*>())
            shown = shown || (l->isVisible() && l->text() == waiting);
        EXPECT_TRUE(shown) << "the waiting layer is in the picture";
    });
}


// --- The member card's sale buttons ------------------------------------------------

// The clock the sale buttons' tests start at: the second read comes 5 s on by it.
const QDateTime kOverviewClock(QDate(2026, 12, 28), QTime(10, 0));

// Replaces the pages for top-up and member card by functions that note the call and return a
// future. A test plays the closing of such a page by resolving that future with the page's result.
class MemberCardSaleTest : public MemberDrawerTest {
protected:
    void SetUp() override {
        MemberDrawerTest::SetUp();
        // The member is in the sale as well as on the card. After a sale the member is read again
        // only while the sale still has the same one.
        sale->selectedMemberInfo = member();
        // Both pages go through opened(), so a test sees in one list which page was opened, for
        // whom and from where.
        auto pages = std::make_shared<StateNotifier<MemberSalePages>>();
        pages->setState({.deposit = [this](const QWidget*, qint64 id, const QString& from) { return opened(u"deposit"_s, id, from); },
                         .memberCard = [this](const QWidget*, qint64 id, const QString& from) { return opened(u"card"_s, id, from); }});
        scope.overrideWith(memberSalePagesProvider, pages);
    }
    // The default member with stored value allowed, as the top-up button does not exist without
    // it.
    static MemberSearchModel member() {
        MemberSearchModel m = wang();
        m.canBalance = true;
        return m;
    }
    // Notes for instance deposit:88:/checkstand/menu. The page counts as open until the test
    // resolves closing.
    Future<QVariant> opened(const QString& page, qint64 id, const QString& from) {
        openedPages << page + u':' + QString::number(id) + u':' + from;
        return closing.future();
    }
    // Puts each card into a slot of its own on the host, so several cards of one test do not share
    // a layout.
    MemberInfoCard* card(const MemberInfoCardSpec& spec) {
        auto* slot = new QWidget(host);
        auto* v = new QVBoxLayout(slot);
        auto* c = new MemberInfoCard(spec, slot);
        v->addWidget(c);
        place(slot);
        return c;
    }
    // The number of times the member was read, counted since the requests were last cleared.
    int lookups() const { return int(backend.requestsTo(kSearchPath).size()); }
    QStringList openedPages;
    // Stands for the page's result. It can be resolved once, so a test that opens several pages
    // sets a new one before each.
    Promise<QVariant> closing;
};

// Paid means either the text success or the pay status succeed as a number. Those two read the
// member at once and again later; any other result, and none at all, reads nothing.
TEST_F(MemberCardSaleTest, a_paid_top_up_reads_the_member_now_and_once_more_later) {
    struct Case {
        const char* name;
        QVariant result;
        int reads;
    };
    const QList<Case> cases = {
        {"cash: success", QVariant(u"success"_s), 2},
        {"online: pay status succeed", QVariant(int(PayStatus::succeed)), 2},
        {"failed", QVariant(u"fail"_s), 0},
        {"another status", QVariant(int(PayStatus::cancel)), 0},
        {"closed without a result", QVariant(), 0},
    };
    for (const Case& c : cases) {
        // Sets the clock to the same start in every round, because the second read is due at a
        // time counted from it.
        const test::ClockGuard clock(kOverviewClock);
        closing = Promise<QVariant>();
        // The counts below are per round, so the requests of the round before are dropped.
        backend.clearRequests();
        int toppedUp = 0;
        MemberInfoCard* shown = card(
            {.member = member(), .width = 336, .fromPath = u"/checkstand/menu"_s, .onToppedUp = [&] { ++toppedUp; }});
        ASSERT_TRUE(shown->topUpButton()) << c.name;
        messages.clear();
        test::tap(shown->topUpButton());
        // The customer display leaves its busy screen as soon as the page opens, before the sale
        // has any result.
        EXPECT_EQ(keys(), QStringList{u"closeBusy"_s}) << c.name;
        closing.resolve(c.result);
        // At this point one read at most is expected: min(2, 1) is 1 for a paid top-up and min(0,
        // 1) is 0 for the others.
        ASSERT_TRUE(test::waitFor([&] { return lookups() == std::min(c.reads, 1); })) << c.name;
        // The second read comes by the settable clock, 5 s on.
        Clock::set(kOverviewClock.addMSecs(MemberSaleOpening::kTopUpRecheckMs));
        // No waiting timer is part of the condition, so the count is not taken while the second
        // read is still to come.
        ASSERT_TRUE(test::waitFor([&] { return clockTimersWaiting() == 0 && lookups() == c.reads; })) << c.name;
        (void)test::OutcomeWait().awaitOutcome(CustomerApi().memberCollectInfoGet(1));
        // Counted again after another request has made the full way to the back-end and back. For
        // the rounds with 0 reads the waits above are satisfied at once, so this is the check that
        // counts.
        EXPECT_EQ(lookups(), c.reads) << c.name;
        EXPECT_EQ(toppedUp, c.reads > 0 ? 1 : 0) << c.name << ": the screen's own action after a paid top-up only";
        if (c.reads > 0) {
            EXPECT_EQ(backend.requestsTo(kSearchPath).last().queryValue(u"memberId"), u"88"_s) << c.name;
        }
    }
    // The list is not cleared between the rounds, so its first entry belongs to the first one:
    // page, member id and the path the card was opened from.
    EXPECT_EQ(openedPages.first(), u"deposit:88:/checkstand/menu"_s);
}

// The callback and the reading each run once. A card sale has no check 5 s later, unlike a top-up.
TEST_F(MemberCardSaleTest, a_bought_card_runs_the_screens_action_then_reads_the_member_once) {
    int bought = 0;
    MemberInfoCard* shown = card({.member = member(), .width = 336, .onMemberCardBought = [&] { ++bought; }});
    ASSERT_TRUE(shown->memberCardButton());
    shown->openMemberCard();
    closing.resolve(QVariant(u"success"_s));
    test::spin(std::chrono::milliseconds(400));
    EXPECT_EQ(bought, 1);
    EXPECT_EQ(lookups(), 1) << "no second read after a card";
}

// While the page is open the sale gets another member in round 0 and another store in round 1. The
// paid result then concerns neither, so both the screen's action and the reading are left out.
TEST_F(MemberCardSaleTest, another_member_or_store_by_then_reads_nothing) {
    for (int round = 0; round < 2; ++round) {
        closing = Promise<QVariant>();
        backend.clearRequests();
        // Round 0 left the other member in the sale, so the right one is put back. The store is
        // changed in the last round because it is not set back.
        sale->selectedMemberInfo = member();
        int bought = 0;
        MemberInfoCard* shown = card({.member = member(), .width = 336, .onMemberCardBought = [&] { ++bought; }});
        shown->openMemberCard();
        if (round == 0) sale->selectedMemberInfo = li();
        else (void)prefs->setInt(u"KELO_STORE_ID"_s, 108);
        closing.resolve(QVariant(u"success"_s));
        // Nothing is expected to happen, so there is no condition to wait for and the time is
        // simply let pass.
        test::spin(std::chrono::milliseconds(300));
        EXPECT_EQ(bought, 0) << round;
        EXPECT_EQ(lookups(), 0) << round;
    }
}

// Covers what decides about the buttons: the member, the stored value flag, the path and the hide
// flag. The top-up needs all that the card button needs and the stored value besides.
TEST_F(MemberCardSaleTest, the_buttons_show_only_where_the_card_offers_the_sales) {
    struct Case {
        const char* name;
        MemberInfoCardSpec spec;
        bool card;
        bool topUp;
    };
    MemberSearchModel noBalance = member();
    noBalance.canBalance = false;
    // The second row differs from the first only in the stored value flag and loses just the
    // top-up. The last three lose both buttons, by the path, by the flag and by the empty member.
    const QList<Case> cases = {
        {"a sale screen", {.member = member()}, true, true},
        {"no stored value", {.member = noBalance}, true, false},
        {"the reservation page", {.member = member(), .fromPath = u"/settlement-reserve-order"_s}, false, false},
        {"a member-sale page", {.member = member(), .hideSaleButtons = true}, false, false},
        {"no member", {.member = pureMemberInfo()}, false, false},
    };
    for (const Case& c : cases) {
        MemberInfoCard* shown = card(c.spec);
        // A button that is not offered does not exist, so the pointer itself is the answer.
        EXPECT_EQ(shown->memberCardButton() != nullptr, c.card) << c.name;
        EXPECT_EQ(shown->topUpButton() != nullptr, c.topUp) << c.name;
    }
    // The buttons show whether or not the member-sale pages are there; a tap
    // without a page opens nothing and leaves the customer display alone.
    scope.overrideWith(memberSalePagesProvider, std::make_shared<StateNotifier<MemberSalePages>>());
    // Made after the override, which provides no pages at all. The buttons must be there all the
    // same.
    MemberInfoCard* without = card({.member = member()});
    ASSERT_TRUE(without->memberCardButton());
    ASSERT_TRUE(without->topUpButton());
    messages.clear();
    test::tap(without->topUpButton());
    test::tap(without->memberCardButton());
    // Not even the message that ends the busy screen is sent when there is no page to open.
    EXPECT_TRUE(keys().isEmpty());
    EXPECT_TRUE(openedPages.isEmpty());
}

TEST_F(MemberCardSaleTest, screenshot) {
    // The drawer would otherwise lie over the card in the picture.
    page->closeDrawer();
    inBothLanguages(u"member_card_sale_buttons"_s, [&] {
        // Removes the card of the run before. The page is spared because the fixture still holds a
        // pointer to it.
        for (QWidget* w : host->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (!qobject_cast<KeloScaffold*>(w)) w->deleteLater();
        // deleteLater() just marks the widgets; this carries it out before the new card is placed.
        test::flushDeletes();
        MemberInfoCard* shown = card({.member = member(), .width = 336});
        ASSERT_TRUE(shown->topUpButton());
        ASSERT_TRUE(shown->memberCardButton());
        EXPECT_TRUE(shown->topUpButton()->isVisible());
        EXPECT_TRUE(shown->memberCardButton()->isVisible());
    });
}


// --- Member detail -----------------------------------------------------------------

MemberSearchModel detailed() {
    // The default member with the fields of the detail rows filled in. The id stays 88, so
    // requests are checked against the same value.
    MemberSearchModel m = wang();
    m.sex = 1;
    m.birthday = u"1990-05-04"_s;
    m.createTime = u"2025-03-01 10:20:00"_s;
    m.fromStoreName = u"静安店"_s;
    m.fromChannelText = u"小程序"_s;
    return m;
}

// Adds the edit permission and dialogs that only keep notes. They record what they were opened for
// and can act as if a change had been stored.
class MemberDetailTest : public MemberDrawerTest {
protected:
    void SetUp() override {
        MemberDrawerTest::SetUp();
        // Sets the whole list of permissions. A test that sets its own has to name the edit
        // permission again if it still needs it.
        scope.read(accountPermRpProvider)->setState({u"CheckstandCustomer.edit"_s});
        giveDialogs();
    }
    void TearDown() override {
        // The stored function uses this fixture, so it is taken out before the fixture goes.
        scope.read(memberEditDialogsProvider)->setState({});
        MemberDrawerTest::TearDown();
    }
    // Edit dialogs that record what they were opened for and, when asked,
    // report a stored change.
    void giveDialogs() {
        // With succeed set, the function calls the success callback, which makes the drawer read
        // the member again, and notes the answer. The dialog's own result is 1 for a stored change
        // and 0 otherwise.
        scope.read(memberEditDialogsProvider)->setState({.open = [this](const QWidget*, MemberEditField field,
                                                                         const MemberSearchModel& m,
                                                                         std::function<Future<bool>()> onSuccess) {
            opened << std::pair{field, m.id};
            if (succeed) onSuccess().then(host, [this](bool ok) { reloaded << ok; });
            return Future<DialogResult>::ready(DialogResult(succeed ? 1 : 0));
        }});
    }
    // Puts the member into the sale and waits for a detail view. If one is already in sight the
    // wait ends at once, so a test that needs the new figures has to wait for them separately.
    MemberDetailView* attach(const MemberSearchModel& m) {
        sale->selectedMemberInfo = m;
        sale->notifyListenersDebounced();
        EXPECT_TRUE(test::waitFor([&] { return drawer->detailView() != nullptr; }));
        return drawer->detailView();
    }
    // A detail view of its own for another host screen.
    MemberDetailView* standalone(const QString& fromPath) {
        // Not part of the drawer, so only the given path and the permissions decide what it
        // offers. The caller deletes it or leaves it to the host.
        auto* view = new MemberDetailView(fromPath, {}, host);
        view->setMember(detailed());
        view->setFixedHeight(1000);  // every row in sight
        view->show();
        view->raise();
        test::spin(std::chrono::milliseconds(20));
        return view;
    }
    // After the customer page replaced every page: a menu page with its
    // drawer again, as the fixture starts.
    void rehost() {
        // The former host went with the replaced pages. The new one is shown by the navigator
        // first, then gets its page and drawer, and with them the fixture's pointers are good
        // again.
        host = new QWidget;
        host->setObjectName(QStringLiteral("host"));
        auto* v = new QVBoxLayout(host);
        v->setContentsMargins(0, 0, 0, 0);
        navigator->pushPageAndRemoveAll(host, QStringLiteral("/checkstand/menu"));
        openMenuDrawer();
    }
    // A new page with a new drawer, on its start or end side, opened.
    void reopen(const QString& fromPath, bool end = false) {
        // The old page is gone before the new one is made, so the new drawer does not meet state
        // held by the old one.
        page->deleteLater();
        test::flushDeletes();
        page = new KeloScaffold(new QWidget, host);
        drawer = new MemberDrawer(fromPath, host);
        // The side decides which edge stays in place when the drawer widens.
        if (end) page->setEndDrawer(drawer);
        else page->setDrawer(drawer);
        place(page, true);
        page->setFixedSize(1024, 700);
        if (end) page->openEndDrawer();
        else page->openDrawer();
    }
    // The field and the member id of each dialog opened, in order.
    QList<std::pair<MemberEditField, qint64>> opened;
    // What each reading after a stored edit answered: true when the member was read, false when
    // the reading failed.
    QList<bool> reloaded;
    // Has to be set before the click, as the dialog function looks at it when it is called.
    bool succeed = false;
};

TEST_F(MemberDetailTest, the_rows_show_the_members_basic_data) {
    const auto& tx = t().customer;
    struct Case { qint64 sex; qint64 blacklist; QString gender; QString listed; };
    // Gender 0 is male, 1 female, and all else, 7 as well as 2, is shown as not disclosed.
    // Blacklist 1 alone is yes, so the 2 in the last row gives no.
    const QList<Case> cases{{0, 0, tx.memberDrawer.gender.male, tx.blacklist.no},
                            {1, 1, tx.memberDrawer.gender.female, tx.blacklist.yes},
                            {2, 0, tx.memberDrawer.gender.secret, tx.blacklist.no},
                            {7, 2, tx.memberDrawer.gender.secret, tx.blacklist.no}};
    MemberDetailView* view = attach(detailed());
    ASSERT_TRUE(view);
    for (const Case& c : cases) {
        MemberSearchModel m = detailed();
        m.sex = c.sex;
        m.joinBlacklist = c.blacklist;
        // The same view takes every case, so a row has to replace its text and not just set it
        // once.
        view->setMember(m);
        EXPECT_EQ(view->rowValue(MemberEditField::sex), c.gender) << c.sex;
        EXPECT_EQ(view->rowValue(MemberEditField::blacklist), c.listed) << c.blacklist;
    }
    EXPECT_EQ(view->rowValue(MemberEditField::name), u"王小明"_s);
    EXPECT_EQ(view->rowValue(MemberEditField::mobile), u"13800001111"_s);
    EXPECT_EQ(view->rowValue(MemberEditField::birthday), u"1990-05-04"_s);
    EXPECT_EQ(view->rowValue(MemberEditField::registerTime), u"2025-03-01 10:20:00"_s);
    EXPECT_EQ(view->rowValue(MemberEditField::store), u"静安店"_s);
    EXPECT_EQ(view->rowValue(MemberEditField::source), u"小程序"_s);
    EXPECT_EQ(view->objectName(), u"member-drawer-detail-left-panel"_s);
    EXPECT_EQ(view->width(), 360);
    auto* box = view->findChild<QWidget*>(u"member-drawer-customer-info-fields"_s);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->size(), QSize(336, 480));
    // A long store name is shortened to its area, not cut off at its edge.
    MemberSearchModel far = detailed();
    far.fromStoreName = u"上海市静安区南京西路一千二百六十六号恒隆广场旗舰店"_s;
    view->setMember(far);
    // The row's value stays whole; the label below holds the shortened text. Comparing both shows
    // that only the display is cut.
    EXPECT_EQ(view->rowValue(MemberEditField::store), far.fromStoreName);
    // The second label of the row is the value, the first its caption.
    auto* shown = view->row(MemberEditField::store)->findChildren<QLabel*>().value(1);
    ASSERT_TRUE(shown);
    EXPECT_TRUE(shown->text().endsWith(u"…"_s)) << shown->text().toStdString();
    // Measured with the label's own font, so the shortened text fits its area whichever font is in
    // use.
    EXPECT_LE(shown->fontMetrics().horizontalAdvance(shown->text()), 174);
    for (const QString& key : {u"name"_s, u"mobile"_s, u"sex"_s, u"birthday"_s, u"blacklist"_s})
        EXPECT_TRUE(view->findChild<QWidget*>(u"member-drawer-edit-"_s + key)) << key.toStdString();
}

// The head of the detail is made of the overview card and the asset tiles. Both have to follow a
// new member, and there must be one card afterwards, not the old one beside the new.
TEST_F(MemberDetailTest, the_detail_heads_with_the_overview_card_and_assets_of_the_attached_member) {
    MemberDetailView* view = attach(detailed());
    ASSERT_TRUE(view);
    MemberOverviewCard* card = view->findChild<MemberOverviewCard*>();
    ASSERT_TRUE(card) << "the customer page's card, not a summary of its own";
    EXPECT_EQ(card, view->overview());
    EXPECT_EQ(card->nameText(), u"王小明"_s);
    EXPECT_EQ(card->mobileText(), u"13800001111"_s);
    ASSERT_TRUE(view->assets());
    EXPECT_EQ(view->assets()->tileValue(MemberAssetKind::balance), u"12.5"_s);
    // Another member: a card of that member and the tiles follow.
    MemberSearchModel other = detailed();
    other.id = 91;
    other.name = u"李四"_s;
    other.mobile = u"13900002222"_s;
    other.balance = 7;
    view->setMember(other);
    // Carries out pending deletions first, so a card on its way out is not counted.
    test::flushDeletes();
    ASSERT_EQ(view->findChildren<MemberOverviewCard*>().size(), 1);
    EXPECT_EQ(view->overview()->nameText(), u"李四"_s);
    EXPECT_EQ(view->assets()->tileValue(MemberAssetKind::balance), u"7"_s);
}

// Holds the mouse button down on the card while the member is read again. A card made anew would
// lose the press, so the widgets must be the same before and after.
TEST_F(MemberDetailTest, the_member_read_again_or_another_member_keeps_the_overview_card_under_the_finger) {
    MemberDetailView* view = attach(detailed());
    ASSERT_TRUE(view);
    const QPointer<MemberOverviewCard> card = view->overview();
    ASSERT_TRUE(card);
    const QPointer<KeloButton> button = card->memberCardButton();
    ASSERT_TRUE(button);
    // The cashier's finger is on New Card while the member is read again.
    test::settleInput();
    QWidget* top = button->window();
    const QPoint at = button->mapTo(top, button->rect().center());
    // Sent to the window at the button's place, so the press finds its widget the way a real one
    // does.
    QTest::mousePress(top->windowHandle(), Qt::LeftButton, {}, at);
    MemberSearchModel again = detailed();
    again.balance = 30;
    again.levelName = u"金卡"_s;
    sale->selectedMemberInfo = again;
    sale->notifyListenersDebounced();
    // The new balance in the tile shows that the reading has arrived in the view. Checking the
    // card before that would prove nothing.
    ASSERT_TRUE(test::waitFor([&] { return view->assets()->tileValue(MemberAssetKind::balance) == u"30"_s; }));
    test::settleInput();
    ASSERT_TRUE(card && button) << "the card was made anew under the finger";
    EXPECT_EQ(view->overview(), card.data());
    // Lifted beside the button: nothing opens.
    QTest::mouseRelease(top->windowHandle(), Qt::LeftButton, {}, QPoint(1, 1));
    test::settleInput();
    // Another member: the same card shows that member.
    MemberSearchModel other = detailed();
    other.id = 91;
    other.name = u"李四"_s;
    other.mobile = u"13900002222"_s;
    view->setMember(other);
    test::flushDeletes();
    ASSERT_TRUE(card);
    // Even for another member the card is kept and refilled, which the changed name and mobile
    // below confirm.
    EXPECT_EQ(view->overview(), card.data());
    EXPECT_EQ(card->nameText(), u"李四"_s);
    EXPECT_EQ(card->mobileText(), u"13900002222"_s);
}

// For each kind of record the fake dialog calls openRecord() at once, as a tap on its link would.
// The customer page must then be the only page, with the member and the tab in its arguments.
TEST_F(MemberDetailTest, a_record_link_of_an_asset_dialog_opens_the_customer_page_at_that_tab_in_place_of_every_page) {
    struct Case { int tile; MemberAssetKind kind; QString permission; CustomerOrderType asked; };
    // The tile numbers are places in the panel: 0 is the level, 1 the balance, 2 the credit, 3 the
    // coupons. Balance and credit each need a permission of their own, the coupons none.
    const QList<Case> cases{{3, MemberAssetKind::coupon, {}, CustomerOrderType::couponRecord},
                            {1, MemberAssetKind::balance, u"CheckstandCustomer.editBalance"_s, CustomerOrderType::balance},
                            {2, MemberAssetKind::credit, u"CheckstandCustomer.editIntegral"_s, CustomerOrderType::credits}};
    for (const Case& c : cases) {
        MemberDetailView* view = attach(detailed());
        ASSERT_TRUE(view);
        QList<MemberAssetKind> dialogs;
        scope.read(memberAssetDialogsProvider)->setState({.open = [&](const QWidget*, MemberAssetKind kind,
                                                                      const MemberSearchModel&,
                                                                      const MemberAssetContext& opener) {
            dialogs << kind;
            opener.openRecord(c.asked);
            return Future<DialogResult>::ready(DialogResult(1));
        }});
        scope.read(accountPermRpProvider)->setState({u"CheckstandCustomer.edit"_s, c.permission});
        // The tiles are made again for a member read again: the one in sight.
        test::flushDeletes();
        KeloTapArea* tile = view->assets()->tiles().value(c.tile);
        ASSERT_TRUE(tile);
        // A tile the layout has not placed yet lies at 0,0. None of the tiles used here is the
        // first one, so a place other than 0,0 means the layout is done.
        EXPECT_TRUE(test::waitFor([&] { return tile->isVisible() && !tile->geometry().topLeft().isNull(); }));
        // Taken before the click because the host is destroyed by it. Its becoming null shows that
        // the old pages went and do not lie below.
        QPointer<QWidget> menuPage(host);
        QTest::mouseClick(tile, Qt::LeftButton);
        ASSERT_EQ(dialogs, QList<MemberAssetKind>{c.kind}) << c.tile;
        // The customer page in place of every page there was.
        EXPECT_EQ(navigator->currentRoute(), u"/customer/manage"_s) << c.tile;
        EXPECT_EQ(navigator->routeCount(), 1) << c.tile;
        const QVariant arg = navigator->currentRouteArguments();
        // The type is checked first, since value() on a QVariant of another type would quietly
        // give a default object.
        ASSERT_EQ(arg.metaType(), QMetaType::fromType<CustomerManageNavigation>()) << c.tile;
        EXPECT_EQ(arg.value<CustomerManageNavigation>().member.id, 88);
        EXPECT_EQ(arg.value<CustomerManageNavigation>().orderType, c.asked) << c.tile;
        test::flushDeletes();
        EXPECT_TRUE(menuPage.isNull()) << "the menu page and its drawer went";
        // The click removed the host, so the next round and the rest of the test need a new one.
        rehost();
    }
    // A change an asset dialog stored, without leaving, reads the drawer's member again.
    {
        MemberDetailView* view = attach(detailed());
        ASSERT_TRUE(view);
        scope.read(memberAssetDialogsProvider)->setState({.open = [](const QWidget*, MemberAssetKind, const MemberSearchModel&,
                                                                     const MemberAssetContext&) {
            // Result 1 without a call to openRecord(): a stored change with the page left where it
            // is. The drawer then reads the member again by its id.
            return Future<DialogResult>::ready(DialogResult(1));
        }});
        const qsizetype searches = backend.requestsTo(kSearchPath).size();
        test::flushDeletes();
        KeloTapArea* coupons = view->assets()->tiles().value(3);
        ASSERT_TRUE(coupons);
        EXPECT_TRUE(test::waitFor([&] { return coupons->isVisible() && !coupons->geometry().topLeft().isNull(); }));
        QTest::mouseClick(coupons, Qt::LeftButton);
        EXPECT_TRUE(test::waitFor([&] { return backend.requestsTo(kSearchPath).size() > searches; }));
        EXPECT_EQ(backend.requestsTo(kSearchPath).last().queryValue(u"memberId"), u"88"_s);
    }
    // Balance without its edit permission opens nothing and goes nowhere.
    int opens = 0;
    // Would open the customer page if it were called. So the count of 0 and the single route both
    // show that the tap was stopped before the dialog.
    scope.read(memberAssetDialogsProvider)->setState({.open = [&](const QWidget*, MemberAssetKind, const MemberSearchModel&,
                                                                  const MemberAssetContext& opener) {
        ++opens;
        opener.openRecord(CustomerOrderType::balance);
        return Future<DialogResult>::ready(DialogResult(0));
    }});
    scope.read(accountPermRpProvider)->setState({u"CheckstandCustomer.edit"_s});
    test::flushDeletes();
    MemberDetailView* view = attach(detailed());
    ASSERT_TRUE(view);
    KeloTapArea* balance = view->assets()->tiles().value(1);
    EXPECT_TRUE(test::waitFor([&] { return balance->isVisible() && !balance->geometry().topLeft().isNull(); }));
    QTest::mouseClick(balance, Qt::LeftButton);
    EXPECT_EQ(opens, 0);
    EXPECT_EQ(navigator->routeCount(), 1);
    // The function holds references to locals of this test, so it is taken out before they go.
    scope.read(memberAssetDialogsProvider)->setState({});
}

// Editing needs three things together: the menu path, the permission and the dialogs. Each row
// after the first lacks one of them, and the arrow and the tap have to agree in every case.
TEST_F(MemberDetailTest, edits_are_offered_only_at_the_menu_with_the_permission_and_the_dialogs) {
    struct Case { QString fromPath; bool permission; bool dialogs; bool offered; };
    const QList<Case> cases{{u"/checkstand/menu"_s, true, true, true},
                            {u"/checkstand/menu"_s, false, true, false},
                            {u"/checkstand/menu"_s, true, false, false},
                            {u"/desk/detail"_s, true, true, false},
                            {u"/settlement"_s, true, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fromPath.toStdString() + (c.permission ? " with" : " without") + " the permission" +
                     (c.dialogs ? "" : ", no dialogs"));
        // Without the edit permission another one is given, so it is this permission that counts
        // and not just having any.
        scope.read(accountPermRpProvider)->setState(c.permission ? QList<QString>{u"CheckstandCustomer.edit"_s}
                                                                 : QList<QString>{u"CheckstandCustomer.search"_s});
        if (c.dialogs) giveDialogs();
        else scope.read(memberEditDialogsProvider)->setState({});
        opened.clear();
        MemberDetailView* view = standalone(c.fromPath);
        EXPECT_EQ(view->canEdit(), c.offered);
        for (MemberEditField field : {MemberEditField::name, MemberEditField::mobile, MemberEditField::sex,
                                      MemberEditField::birthday, MemberEditField::blacklist}) {
            EXPECT_EQ(view->rowHasArrow(field), c.offered);
            // The row is clicked in every case. Where editing is not offered the click has to do
            // nothing, not merely lack an arrow.
            QTest::mouseClick(view->row(field), Qt::LeftButton);
        }
        // The joining time, store and channel are never edited.
        for (MemberEditField field : {MemberEditField::registerTime, MemberEditField::store, MemberEditField::source}) {
            EXPECT_FALSE(view->rowHasArrow(field));
            QTest::mouseClick(view->row(field), Qt::LeftButton);
        }
        // In the order of the loop above, each with the member's id. The three rows clicked after
        // it add nothing to the list.
        const QList<std::pair<MemberEditField, qint64>> all{
            {MemberEditField::name, 88}, {MemberEditField::mobile, 88}, {MemberEditField::sex, 88},
            {MemberEditField::birthday, 88}, {MemberEditField::blacklist, 88}};
        EXPECT_EQ(opened, (c.offered ? all : QList<std::pair<MemberEditField, qint64>>{}));
        delete view;
    }
}

// The arrow is checked straight after the change, with no wait, on a view that was already open.
// The click then shows that the row itself no longer reacts.
TEST_F(MemberDetailTest, a_losing_permission_takes_the_arrows_away_at_once) {
    MemberDetailView* view = attach(detailed());
    ASSERT_TRUE(view);
    EXPECT_TRUE(view->rowHasArrow(MemberEditField::name));
    scope.read(accountPermRpProvider)->setState({});
    EXPECT_FALSE(view->rowHasArrow(MemberEditField::name));
    QTest::mouseClick(view->row(MemberEditField::name), Qt::LeftButton);
    EXPECT_TRUE(opened.isEmpty());
}

// One successful edit and one whose reading is refused. The callback's answer tells the dialog
// which it was, and in the second case the sale goes on with the data it had.
TEST_F(MemberDetailTest, a_stored_edit_reads_the_member_again_and_a_failed_read_keeps_it) {
    MemberDetailView* view = attach(detailed());
    ASSERT_TRUE(view);
    MemberSearchModel renamed = detailed();
    renamed.name = u"王大明"_s;
    // The back-end has the new name from here on. It can reach the sale only by the member being
    // read again, as the dialog function stores nothing.
    backend.addRule({.path = kSearchPath, .body = memberEnvelope(renamed.toJson())});
    succeed = true;
    QTest::mouseClick(view->row(MemberEditField::name), Qt::LeftButton);
    ASSERT_TRUE(test::waitFor([&] { return reloaded.size() == 1; }));
    EXPECT_TRUE(reloaded.first());
    ASSERT_FALSE(backend.requestsTo(kSearchPath).isEmpty());
    EXPECT_EQ(backend.requestsTo(kSearchPath).last().queryValue(u"memberId"), u"88"_s) << "by the member's id";
    EXPECT_EQ(sale->selectedMemberInfo.name, u"王大明"_s);
    EXPECT_TRUE(test::waitFor([&] { return drawer->detailView() && drawer->detailView()->rowValue(MemberEditField::name) == u"王大明"; }));
    EXPECT_EQ(drawer->view(), u"detail"_s);

    // The edit itself succeeds again; only the reading that follows is refused.
    backend.addRule({.path = kSearchPath, .body = Json::object({{"code", 7}, {"msg", "busy"}, {"data", Json()}})});
    QTest::mouseClick(drawer->detailView()->row(MemberEditField::sex), Qt::LeftButton);
    ASSERT_TRUE(test::waitFor([&] { return reloaded.size() == 2; }));
    EXPECT_FALSE(reloaded.last());
    EXPECT_EQ(sale->selectedMemberInfo.name, u"王大明"_s) << "a failed read leaves the member as it was";
    EXPECT_EQ(sale->selectedMemberInfo.id, 88);
}

// Presses Select Customer twice: during a running cancel step, where nothing may happen, and when
// idle, where the drawer closes with the member kept.
TEST_F(MemberDetailTest, select_customer_closes_the_drawer_and_keeps_the_member_but_not_while_busy) {
    MemberDetailView* view = attach(detailed());
    ASSERT_TRUE(view);
    ASSERT_TRUE(page->isDrawerOpen());
    // A cancel step in flight (its table unlink not yet answered) makes the drawer busy.
    sale->deskInService.id = 6;
    sale->deskInService.state = 1;
    // Keeps the unlink open for 300 ms, long enough for the click to fall into it.
    backend.addRule({.path = kLinkPath, .body = bag_test::okBody(), .delay = std::chrono::milliseconds(300)});
    Future<bool> clearing = drawer->cancelSelection();
    ASSERT_TRUE(drawer->busy());
    QTest::mouseClick(view->selectButton(), Qt::LeftButton);
    EXPECT_TRUE(page->isDrawerOpen()) << "Select Customer waits out the cancel step";
    EXPECT_TRUE(await(clearing));

    // Without a served table nothing is linked any more. The cancel step has also emptied the sale
    // and closed the drawer, so the member is attached and the drawer opened again.
    sale->deskInService = {};
    attach(detailed());
    page->openDrawer();
    test::spin(std::chrono::milliseconds(350));
    QTest::mouseClick(drawer->detailView()->selectButton(), Qt::LeftButton);
    EXPECT_TRUE(test::waitFor([&] { return !page->isDrawerOpen(); }));
    EXPECT_EQ(sale->selectedMemberInfo.id, 88) << "the member stays attached";
}

// Compares with the width state found at the start instead of a fixed one, as the drawer may open
// narrow or wide by the user's choice.
TEST_F(MemberDetailTest, details_shows_for_a_member_and_twice_returns_to_the_previous_width) {
    MemberDetailView* view = attach(detailed());
    ASSERT_TRUE(view);
    EXPECT_TRUE(view->detailsButton()->isVisible());
    const bool before = drawer->expanded();
    QTest::mouseClick(view->detailsButton(), Qt::LeftButton);
    EXPECT_NE(drawer->expanded(), before);
    QTest::mouseClick(view->detailsButton(), Qt::LeftButton);
    EXPECT_EQ(drawer->expanded(), before);
    view->setMember(pureMemberInfo());
    EXPECT_FALSE(view->detailsButton()->isVisible()) << "no Details for the empty member";
}

// Without a choice the drawer opens wide, the same as with the choice on. 760 is the detail's 360
// plus the 400 of the 360 panel.
TEST_F(MemberDetailTest, the_drawer_opens_widened_by_the_users_choice) {
    struct Case { std::optional<bool> choice; int width; };
    // The unset case has to come first: the later ones store a choice, after which never set could
    // no longer be shown.
    const QList<Case> cases{{std::nullopt, 760}, {true, 760}, {false, 360}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.choice ? (*c.choice ? "on" : "off") : "never set");
        if (c.choice) {
            scope.read(customer360AutoExpandProvider)->set(*c.choice);
            // A second object made from the same preferences gives the value back, so it was
            // stored and not just held in memory.
            EXPECT_EQ(Customer360AutoExpand(prefs.get()).state(), *c.choice) << "the choice is kept";
        } else {
            ASSERT_FALSE(prefs->getBool(u"customer.auto_expand_360"_s).has_value());
            EXPECT_TRUE(Customer360AutoExpand(prefs.get()).state()) << "on when never set";
        }
        // Attached before the drawer is made, so the drawer starts on the details instead of
        // switching to them.
        sale->selectedMemberInfo = detailed();
        // A new drawer reads the choice; one with a member attached opens on the detail view.
        reopen(u"/checkstand/menu"_s);
        // The widening is animated.
        EXPECT_TRUE(test::waitFor([&] { return drawer->view() == u"detail" && drawer->width() == c.width; }));
        EXPECT_EQ(drawer->view(), u"detail"_s);
        EXPECT_EQ(drawer->width(), c.width);
        EXPECT_EQ(drawer->contentReady(), c.width > 360) << "no widening to wait for";
        EXPECT_EQ(drawer->side360Panel()->isVisible(), c.width > 360);
    }
}

// Follows one toggle in each direction. The 360 content is ready only after the widening has
// ended, and each toggle takes the readiness back at once, also when closing.
TEST_F(MemberDetailTest, details_widens_in_240_ms_and_builds_the_360_content_after_it) {
    scope.read(customer360AutoExpandProvider)->setState(false);
    reopen(u"/checkstand/menu"_s);
    MemberDetailView* view = attach(detailed());
    ASSERT_TRUE(view);
    test::spin(std::chrono::milliseconds(350));
    ASSERT_EQ(drawer->width(), 360);

    QTest::mouseClick(view->detailsButton(), Qt::LeftButton);
    // Read right after the click: at the full width already, the drawer would have jumped instead
    // of moving.
    EXPECT_LT(drawer->width(), 760) << "the width moves over time";
    EXPECT_FALSE(drawer->contentReady());
    // The limit is generous because the width depends on an animation; the end value is what is
    // tested, not its exact time.
    EXPECT_TRUE(test::waitFor([&] { return drawer->width() == 760; }, std::chrono::seconds(5)));
    EXPECT_TRUE(test::waitFor([&] { return drawer->contentReady(); }));
    EXPECT_EQ(drawer->side360Panel()->width(), 400);
    EXPECT_EQ(drawer->geometry().left(), 0) << "the left drawer keeps its left edge";

    QTest::mouseClick(view->detailsButton(), Qt::LeftButton);
    EXPECT_FALSE(drawer->contentReady()) << "reset on each toggle";
    EXPECT_TRUE(test::waitFor([&] { return drawer->width() == 360; }, std::chrono::seconds(5)));
    // Some more time after the narrowing, so that content still due from the first widening would
    // show itself here.
    test::spin(std::chrono::milliseconds(20));
    EXPECT_FALSE(drawer->contentReady());
    EXPECT_FALSE(drawer->side360Panel()->isVisible());

    QTest::mouseClick(view->detailsButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitFor([&] { return drawer->contentReady(); }));
    drawer->closeDrawer();
    EXPECT_FALSE(drawer->contentReady()) << "closing through the header resets it";
}

// A drawer on the right has to grow to the left. At 760 wide on a page of 1024 it begins at 264
// and still ends at the page's edge.
TEST_F(MemberDetailTest, an_end_drawer_widens_to_the_left) {
    scope.read(customer360AutoExpandProvider)->setState(false);
    reopen(u"/settlement"_s, true);
    MemberDetailView* view = attach(detailed());
    ASSERT_TRUE(view);
    test::spin(std::chrono::milliseconds(350));
    // QRect counts its right edge as left + width - 1, hence 1023 and not 1024.
    ASSERT_EQ(drawer->geometry().right(), 1023);
    QTest::mouseClick(view->detailsButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitFor([&] { return drawer->contentReady(); }));
    EXPECT_EQ(drawer->width(), 760);
    EXPECT_EQ(drawer->geometry().right(), 1023) << "its right edge stays on the screen's";
}

// The two flags are the scope's named state while the drawer is open: the
// drawer follows a toggle of the expansion made there, each opening starts
// again from the auto-expand choice, and closing drops both.
TEST_F(MemberDetailTest, the_360_flags_live_while_the_drawer_is_open_and_a_new_opening_starts_from_the_choice) {
    scope.read(customer360AutoExpandProvider)->setState(false);
    reopen(u"/checkstand/menu"_s);
    ASSERT_TRUE(attach(detailed()));
    test::spin(std::chrono::milliseconds(350));
    // peek() does not create what it looks for: null means that nobody holds the state. That is
    // how the closing is checked below.
    auto* expanded = scope.peek(customerDrawer360ExpandedProvider);
    auto* ready = scope.peek(customerDrawer360ContentReadyProvider);
    ASSERT_TRUE(expanded && ready) << "held while the drawer is open";
    EXPECT_FALSE(expanded->state()) << "from the choice";

    // Toggled in the scope's state and not by the drawer's button, so the drawer has to be
    // listening to it.
    expanded->toggle();
    EXPECT_TRUE(drawer->expanded());
    EXPECT_TRUE(test::waitFor([&] { return drawer->width() == 760 && ready->state(); }, std::chrono::seconds(5)));
    EXPECT_TRUE(drawer->contentReady());

    page->closeDrawer();  // a tap beside it, not through its header
    EXPECT_TRUE(test::waitFor([&] { return !drawer->isVisible(); }));
    test::flushDeletes();
    // Asked for again instead of using the pointers from above, which are no longer good once the
    // state is dropped.
    EXPECT_EQ(scope.peek(customerDrawer360ExpandedProvider), nullptr) << "dropped with the closing";
    EXPECT_EQ(scope.peek(customerDrawer360ContentReadyProvider), nullptr);

    // The same drawer object is opened again, so anything it kept from the last opening would show
    // here.
    page->openDrawer();
    EXPECT_TRUE(test::waitFor([&] { return drawer->isVisible() && drawer->view() == u"detail"; }));
    EXPECT_FALSE(drawer->expanded()) << "the new opening starts from the choice, not the last toggle";
    EXPECT_EQ(drawer->width(), 360);
    ASSERT_TRUE(scope.peek(customerDrawer360ExpandedProvider));
    EXPECT_FALSE(scope.peek(customerDrawer360ExpandedProvider)->state());

    page->closeDrawer();
    EXPECT_TRUE(test::waitFor([&] { return !drawer->isVisible(); }));
    // Changed while the drawer is closed. The opening has to read the choice anew, not use the one
    // from when the drawer was made.
    scope.read(customer360AutoExpandProvider)->setState(true);
    page->openDrawer();
    EXPECT_TRUE(test::waitFor([&] { return drawer->isVisible() && drawer->contentReady(); }));
    EXPECT_TRUE(drawer->expanded());
    EXPECT_EQ(drawer->width(), 760) << "opened widened at once";
}

TEST_F(MemberDetailTest, screenshots) {
    inBothLanguages(u"member_drawer_detail_editable"_s, [&] {
        MemberDetailView* view = attach(detailed());
        test::spin(std::chrono::milliseconds(400));  // the sideways switch
        ASSERT_NE(view, nullptr);
        EXPECT_TRUE(test::showsText(view, detailed().name));
    });
    inBothLanguages(u"member_drawer_detail_scrolled"_s, [&] {
        MemberDetailView* view = attach(detailed());
        test::spin(std::chrono::milliseconds(400));
        auto* scroll = view->findChild<QScrollArea*>();
        ASSERT_NE(scroll, nullptr);
        // The lowest position, so the picture shows the rows that do not fit. A value above 0
        // proves there was something to scroll.
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        EXPECT_GT(scroll->verticalScrollBar()->value(), 0) << "the details run past the drawer and scroll";
    });
}


// --- Customer remark dialog ---------------------------------------------------------

const QString kRemarkListPath = u"api/member/v1/operation/customerOperationRemarkList"_s;
const QString kRemarkAddPath = u"api/member/v1/operation/customerOperationRemarkAdd"_s;
const QString kRemarkDeletePath = u"api/member/v1/operation/customerOperationRemarkDelete"_s;

// Operator and time have default values, as most tests do not look at them. The first page test
// does, in the text made of both, and another sends them empty to get the dashes.
Json remarkJson(qint64 id, const QString& text, const QString& op = u"店长"_s, const QString& time = u"2026-12-01 09:30:00"_s) {
    return Json::object({{"id", id}, {"memberId", 88}, {"remark", text}, {"createTime", time}, {"operatorName", op}});
}

// A page of `rows` remarks (ids from `firstId`) of `count` in all.
Json remarkPage(qint64 count, int rows, qint64 firstId = 1) {
    // The total and the number of rows are independent, so any page can be made: remarkPage(21,
    // 10, 11) is page 2 with the ids 11 to 20, remarkPage(21, 1, 21) the last page with one row.
    Json::Array list;
    for (int i = 0; i < rows; ++i) list.push_back(remarkJson(firstId + i, u"爱喝少冰的拿铁 "_s + QString::number(firstId + i)));
    return memberEnvelope(Json::object({{"count", count}, {"list", Json(list)}}));
}

// A refusal with a message of the caller's choice, so that the test can look for it in the toast.
Json refusal(const QString& msg) { return Json::object({{"code", 5}, {"msg", msg}, {"data", Json()}}); }

// Works on the dialog alone, without a member drawer. The requests for lists are counted to see
// when a page was loaded, and told collects what the dialog reports to its opener.
class RemarkDialogTest : public bag_test::BagScreenTest {
protected:
    // Opens the dialog for member 88 and returns once its first page is there. The given page is
    // used for that one request, so a test has to add a rule for each page it loads afterwards.
    CustomerRemarkDialog* open(const Json& firstPage) {
        backend.addRule({.path = kRemarkListPath, .body = firstPage, .times = 1});
        const int before = lists();
        // A remark is noted by its id, and the report that there is none as -1, so a missing
        // report and an empty one can be told apart.
        auto* d = new CustomerRemarkDialog(88, [this](const std::optional<CustomerOperationRemark>& r) {
            told << (r ? r->id : qint64(-1));
        });
        closed = false;
        KeloNavigator::showDialog(host, d).then(host, [this](const QVariant&) { closed = true; });
        // Asks for a new request as well as the end of loading, since not loading is also true of
        // a dialog that has not begun.
        EXPECT_TRUE(test::waitFor([&] { return lists() > before && !d->loading(); }));
        return d;
    }
    int lists() const { return int(backend.requestsTo(kRemarkListPath).size()); }
    // The page number of the newest list request. At least one must have been made.
    QString lastListPage() const { return backend.requestsTo(kRemarkListPath).last().queryValue(u"page").value_or(QString()); }
    void confirmAlert() {
        // The alert comes after the tap, so it is waited for. A failure here ends only this
        // helper; the test goes on and fails at its next wait.
        KeloAlertCustom* alert = nullptr;
        ASSERT_TRUE(test::waitFor([&] { return (alert = dialog<KeloAlertCustom>()) != nullptr; }));
        EXPECT_EQ(alert->header()->titleLabel()->text(), t().customer.customerDetail.customer360.remarkDeleteTitle);
        EXPECT_EQ(alert->height(), 152);
        test::tap(alert->footer()->confirmButton());
    }
    QList<qint64> told;  // remark ids the dialog told (-1: no remark)
    bool closed = false;
};

// The first row counts as the newest remark. With the ids starting at 40 it is 40 that is told,
// and both remarks fit on one page, so no pager is shown.
TEST_F(RemarkDialogTest, the_first_page_loads_on_opening_and_tells_the_newest_remark) {
    CustomerRemarkDialog* d = open(remarkPage(2, 2, 40));
    const auto req = backend.requestsTo(kRemarkListPath).first();
    EXPECT_EQ(req.queryValue(u"memberId"), u"88"_s);
    EXPECT_EQ(req.queryValue(u"page"), u"1"_s);
    EXPECT_EQ(req.queryValue(u"pageSize"), u"10"_s);
    ASSERT_EQ(d->remarks().size(), 2);
    EXPECT_EQ(told, QList<qint64>{40});
    EXPECT_EQ(d->size(), QSize(606, 460));
    EXPECT_EQ(d->metaLabels().first()->text(), u"店长 · 2026-12-01 09:30:00"_s);
    EXPECT_FALSE(d->pager()->isVisible());
}

TEST_F(RemarkDialogTest, a_member_without_remarks_is_told_nothing_and_dashes_stand_for_empty_meta) {
    CustomerRemarkDialog* d = open(memberEnvelope(Json::object({{"count", 1}, {"list", Json(Json::Array{remarkJson(3, u"x"_s, u""_s, u""_s)})}})));
    ASSERT_EQ(d->metaLabels().size(), 1);
    EXPECT_EQ(d->metaLabels().first()->text(), u"- · -"_s);
    d->close();
    // The first dialog has told its own remark, so the list is cleared before the one without
    // remarks opens.
    told.clear();
    // The list is null here, not empty. Both have to be taken as no remarks.
    d = open(memberEnvelope(Json::object({{"count", 0}, {"list", Json()}})));
    EXPECT_TRUE(d->remarks().isEmpty());
    EXPECT_EQ(told, QList<qint64>{-1}) << "told once, with no remark";
}

TEST_F(RemarkDialogTest, the_pager_shows_past_ten_remarks_and_bounds_its_buttons) {
    struct Case { qint64 count; bool pager; QString label; bool previous; bool next; };
    // The number of pages is rounded up at ten to a page: 10 give one page and no pager, 11 give
    // two, 30 give exactly three.
    const QList<Case> cases{{10, false, {}, false, false},
                            {11, true, u"第 1/2 页"_s, false, true},
                            {30, true, u"第 1/3 页"_s, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        CustomerRemarkDialog* d = open(remarkPage(c.count, 10));
        EXPECT_EQ(d->pager()->isVisible(), c.pager);
        if (c.pager) {
            EXPECT_EQ(d->pageLabel()->text(), c.label);
            EXPECT_EQ(d->previousButton()->isEnabled(), c.previous);
            EXPECT_EQ(d->nextButton()->isEnabled(), c.next);
        }
        d->close();
        // The closed dialog is really gone before the next round opens another.
        test::flushDeletes();
    }
}

// 21 remarks make three pages. Page 2 loads, then page 3 is refused: the number moves on to 3
// while the rows of page 2 stay in sight.
TEST_F(RemarkDialogTest, paging_loads_each_page_and_a_failed_page_keeps_the_rows_with_the_new_number) {
    CustomerRemarkDialog* d = open(remarkPage(21, 10, 1));
    told.clear();
    backend.addRule({.path = kRemarkListPath, .body = remarkPage(21, 10, 11), .times = 1});
    test::tap(d->nextButton());
    ASSERT_TRUE(test::waitFor([&] { return lists() == 2 && !d->loading(); }));
    EXPECT_EQ(lastListPage(), u"2"_s);
    EXPECT_EQ(d->remarks().first().id, 11);
    EXPECT_TRUE(told.isEmpty()) << "only page 1 tells the newest remark";
    EXPECT_TRUE(d->previousButton()->isEnabled());

    backend.addRule({.path = kRemarkListPath, .body = refusal(u"服务繁忙"_s), .times = 1});
    d->nextPage();
    ASSERT_TRUE(test::waitFor([&] { return lists() == 3 && !d->loading(); }));
    EXPECT_EQ(d->page(), 3);
    EXPECT_EQ(d->remarks().first().id, 11) << "the previous rows stay";
    EXPECT_EQ(toast(), u"服务繁忙"_s);
    // Judged by the page number and not by the rows: 3 of 3 is the last page although its rows did
    // not come.
    EXPECT_FALSE(d->nextButton()->isEnabled());
}

// Two deletions with different ends. The first empties the last page, so page 2 is loaded instead;
// the second leaves rows behind, so the same page is read again.
TEST_F(RemarkDialogTest, deleting_reloads_the_page_or_steps_back_from_an_emptied_last_page) {
    CustomerRemarkDialog* d = open(remarkPage(21, 10, 1));
    backend.addRule({.path = kRemarkListPath, .body = remarkPage(21, 10, 11), .times = 1});
    d->nextPage();
    ASSERT_TRUE(test::waitFor([&] { return lists() == 2 && !d->loading(); }));
    // Page 3 of 21 remarks holds just the one with id 21.
    backend.addRule({.path = kRemarkListPath, .body = remarkPage(21, 1, 21), .times = 1});
    d->nextPage();
    ASSERT_TRUE(test::waitFor([&] { return lists() == 3 && !d->loading(); }));
    ASSERT_EQ(d->remarks().size(), 1);

    // The only remark of page 3 of 3: page 2 shows afterwards.
    backend.addRule({.path = kRemarkDeletePath, .body = bag_test::okBody()});
    // 20 remarks are left, which makes two pages, so asking for page 3 again would bring nothing.
    backend.addRule({.path = kRemarkListPath, .body = remarkPage(20, 10, 11), .times = 1});
    test::tap(d->deleteButtons().first());
    confirmAlert();
    ASSERT_TRUE(test::waitFor([&] { return lists() == 4 && !d->loading(); }));
    ASSERT_EQ(backend.requestsTo(kRemarkDeletePath).size(), 1);
    EXPECT_EQ((*backend.requestsTo(kRemarkDeletePath).first().bodyJson())[u"id"].toInt(), 21);
    EXPECT_EQ(lastListPage(), u"2"_s);

    // One of several: the same page again.
    backend.addRule({.path = kRemarkListPath, .body = remarkPage(19, 9, 12), .times = 1});
    test::tap(d->deleteButtons().first());
    confirmAlert();
    ASSERT_TRUE(test::waitFor([&] { return lists() == 5 && !d->loading(); }));
    EXPECT_EQ(lastListPage(), u"2"_s);
    // The first row of page 2 was remark 11, so this is the id that has to be sent, not the row's
    // position.
    EXPECT_EQ((*backend.requestsTo(kRemarkDeletePath).last().bodyJson())[u"id"].toInt(), 11);
}

// The remark rows are keyed by remark: a page read again (after a delete,
// while a remark is typed) keeps the rows it lists again, the list's scroll
// place and every key typed in the field.
TEST_F(RemarkDialogTest, the_list_keeps_its_rows_and_place_and_the_field_its_keys_across_reloads) {
    CustomerRemarkDialog* d = open(remarkPage(19, 10, 1));
    ASSERT_EQ(d->deleteButtons().size(), 10);
    // The button's parent is the remark's row. The pointer is kept to see whether the same row is
    // there after the reload.
    QPointer<QWidget> firstRow = d->deleteButtons().first()->parentWidget();
    auto* scroll = d->findChild<QScrollArea*>();
    ASSERT_TRUE(scroll);
    QScrollBar* bar = scroll->verticalScrollBar();
    test::settleInput();
    ASSERT_TRUE(test::waitFor([&] { return bar->maximum() > 60; })) << "ten remarks overflow the list";
    // The third remark deleted: the page read again lists the other nine.
    Json::Array nine;
    for (qint64 id = 1; id <= 10; ++id)
        if (id != 3) nine.push_back(remarkJson(id, u"爱喝少冰的拿铁 "_s + QString::number(id)));
    // 19 remarks less the deleted one make 18, and the page comes back with nine rows and the
    // third id missing.
    const Json afterDelete = memberEnvelope(Json::object({{"count", 18}, {"list", Json(nine)}}));
    backend.addRule({.path = kRemarkDeletePath, .body = bag_test::okBody()});
    backend.addRule({.path = kRemarkListPath, .body = afterDelete, .times = 1});
    const auto scrolled = test::scrollThenReload(bar, 60, [&] {
        // Takes the row's position, so 2 is the third remark. The alert has to be confirmed before
        // the deletion is sent and the list is read again.
        d->deleteRemark(2);
        confirmAlert();
    }, [&] { return lists() == 2 && !d->loading(); });
    // One row fewer makes the list shorter. If the old place lies beyond the new end, the bar may
    // stand at that end.
    EXPECT_EQ(scrolled.after, std::min(scrolled.before, bar->maximum())) << "the list stays where it was";
    EXPECT_EQ(d->deleteButtons().size(), 9);
    EXPECT_EQ(d->deleteButtons().first()->parentWidget(), firstRow.data()) << "a remark listed again keeps its row";

    const auto typed = test::typeWhileBusy(d->field()->editor(), u"ice"_s, [&](int) {
        const int before = lists();
        // Each key brings one reload, and each reload needs its own answer, as the rule is good
        // for one request.
        backend.addRule({.path = kRemarkListPath, .body = afterDelete, .times = 1});
        d->loadPage();
        test::waitFor([&] { return lists() > before && !d->loading(); });
    });
    EXPECT_TRUE(typed.focusKept) << "lost after key " << typed.lostAt;
    EXPECT_EQ(d->field()->text(), u"ice"_s);
}

// Neither path may read the list again: a cancelled one sends nothing at all, a refused one shows
// the message and leaves both rows.
TEST_F(RemarkDialogTest, a_cancelled_or_refused_delete_does_not_reload) {
    CustomerRemarkDialog* d = open(remarkPage(2, 2));
    test::tap(d->deleteButtons().first());
    KeloAlertCustom* alert = nullptr;
    ASSERT_TRUE(test::waitFor([&] { return (alert = dialog<KeloAlertCustom>()) != nullptr; }));
    test::tap(alert->footer()->cancelButton());
    // Time for a deletion that should not be sent to reach the back-end before the check.
    test::spin(std::chrono::milliseconds(50));
    EXPECT_TRUE(backend.requestsTo(kRemarkDeletePath).isEmpty());

    backend.addRule({.path = kRemarkDeletePath, .body = refusal(u"无权删除"_s)});
    test::tap(d->deleteButtons().first());
    confirmAlert();
    ASSERT_TRUE(test::waitFor([&] { return backend.requestsTo(kRemarkDeletePath).size() == 1; }));
    EXPECT_TRUE(test::waitFor([&] { return toast() == u"无权删除"; }));
    EXPECT_EQ(lists(), 1) << "the list is not reloaded";
    EXPECT_EQ(d->remarks().size(), 2);
}

// Three tries in a row: blanks are stopped in the dialog, the second is refused by the back-end,
// the third is accepted and closes the dialog. The same text serves for the last two without being
// typed again.
TEST_F(RemarkDialogTest, save_refuses_blanks_sends_the_trimmed_text_and_keeps_it_when_refused) {
    CustomerRemarkDialog* d = open(remarkPage(0, 0));
    told.clear();
    d->field()->controller()->setText(u"   \n  "_s);
    test::tap(d->footer()->confirmButton());
    EXPECT_EQ(toast(), t().customer.customerDetail.customer360.remarkInputHint);
    EXPECT_TRUE(backend.requestsTo(kRemarkAddPath).isEmpty());

    // For one request only, so the later rule is not needed until the third try.
    backend.addRule({.path = kRemarkAddPath, .body = refusal(u"备注过长"_s), .times = 1});
    d->field()->controller()->setText(u"  爱喝少冰  "_s);
    test::tap(d->footer()->confirmButton());
    // Read right after the tap: the state and the button's text change before the answer comes.
    EXPECT_TRUE(d->saving());
    EXPECT_EQ(d->footer()->confirmButton()->text(), t().customer.customerDetail.customer360.remarkSaving);
    ASSERT_TRUE(test::waitFor([&] { return !d->saving(); }));
    const Json body = *backend.requestsTo(kRemarkAddPath).first().bodyJson();
    EXPECT_EQ(body[u"remark"].toString(), u"爱喝少冰"_s);
    EXPECT_EQ(body[u"memberId"].toInt(), 88);
    EXPECT_TRUE(test::waitFor([&] { return toast() == u"备注过长"; }));
    // The field keeps the text as typed, blanks included. Trimming is done for the request alone.
    EXPECT_EQ(d->field()->controller()->text(), u"  爱喝少冰  "_s) << "kept for another try";
    EXPECT_EQ(d->footer()->confirmButton()->text(), t().common.confirm);
    EXPECT_TRUE(told.isEmpty());

    QPointer<CustomerRemarkDialog> shown(d);
    // The answer carries the stored remark. Its id 77 is what the dialog tells, without reading
    // the list again.
    backend.addRule({.path = kRemarkAddPath, .body = memberEnvelope(Json::object({{"remark", remarkJson(77, u"爱喝少冰"_s)}}))});
    test::tap(d->footer()->confirmButton());
    ASSERT_TRUE(test::waitFor([&] { return closed; }));
    EXPECT_EQ(told, QList<qint64>{77});
    test::flushDeletes();
    EXPECT_TRUE(shown.isNull()) << "closed after the add";
}

// The dialog is cancelled 200 ms before the add answers. The request still reaches the back-end,
// but its late answer must neither be told nor shown.
TEST_F(RemarkDialogTest, closing_while_the_add_runs_tells_nobody_and_shows_nothing) {
    CustomerRemarkDialog* d = open(remarkPage(0, 0));
    told.clear();
    backend.addRule({.path = kRemarkAddPath, .body = memberEnvelope(Json::object({{"remark", remarkJson(78, u"a"_s)}})),
                     .delay = std::chrono::milliseconds(200)});
    d->field()->controller()->setText(u"a"_s);
    d->save();
    test::tap(d->footer()->cancelButton());
    ASSERT_TRUE(test::waitFor([&] { return backend.requestsTo(kRemarkAddPath).size() == 1; }));
    // Longer than the 200 ms delay, so the answer has come by the time the checks are made.
    test::spin(std::chrono::milliseconds(350));
    EXPECT_TRUE(told.isEmpty());
    EXPECT_EQ(toast(), QString());
    EXPECT_TRUE(closed);
}

// Checks both halves of the way: the card asks for the dialog with its member's id, and not at all
// for the empty member; the function it is meant for then opens the dialog and loads the remarks.
TEST_F(RemarkDialogTest, the_bag_card_opens_the_dialog_for_its_member) {
    QList<qint64> asked;
    MemberSearchModel m = wang();
    auto* card = new MemberInfoCard({.member = m, .onRemark = [&](qint64 id) { asked << id; }}, host);
    card->openRemark();
    auto* empty = new MemberInfoCard({.member = pureMemberInfo(), .onRemark = [&](qint64 id) { asked << id; }}, host);
    empty->openRemark();
    EXPECT_EQ(asked, QList<qint64>{88}) << "only for a member";

    backend.addRule({.path = kRemarkListPath, .body = remarkPage(1, 1)});
    showCustomerOperationRemarkDialog(host, 88);
    CustomerRemarkDialog* d = nullptr;
    ASSERT_TRUE(test::waitFor([&] { return (d = dialog<CustomerRemarkDialog>()) != nullptr; }));
    EXPECT_TRUE(test::waitFor([&] { return d->remarks().size() == 1; }));
}

// 498 characters leave room for two, so of bcd the b and the c are taken and the d is dropped.
TEST_F(RemarkDialogTest, typing_stops_at_500_characters) {
    CustomerRemarkDialog* d = open(remarkPage(0, 0));
    d->field()->plainTextEdit()->setFocus();
    d->field()->controller()->setText(QString(498, u'a'));
    // Setting the text does not promise a caret at its end. Without this the letters could go in
    // elsewhere and the check of the ending would fail.
    d->field()->plainTextEdit()->moveCursor(QTextCursor::End);
    QTest::keyClicks(d->field()->plainTextEdit(), "bcd");
    EXPECT_EQ(d->field()->text().size(), 500);
    EXPECT_TRUE(d->field()->text().endsWith(u"bc"_s));
}

TEST_F(RemarkDialogTest, screenshots) {
    inBothLanguages(u"customer_remark_dialog"_s, [&] {
        // Closes the dialog of the run before, as open() makes a new one each time.
        if (auto* d = dialog<CustomerRemarkDialog>()) d->close();
        test::flushDeletes();
        CustomerRemarkDialog* d = open(remarkPage(23, 10));
        d->field()->controller()->setText(u"喜欢靠窗的位置，牛排七分熟"_s);
        test::spin(std::chrono::milliseconds(100));
        EXPECT_EQ(d->remarks().size(), 10);
        EXPECT_TRUE(test::showsText(d, u"爱喝少冰的拿铁 1"_s));
    });
    inBothLanguages(u"customer_remark_dialog_empty"_s, [&] {
        if (auto* d = dialog<CustomerRemarkDialog>()) d->close();
        test::flushDeletes();
        CustomerRemarkDialog* d = open(remarkPage(0, 0));
        test::spin(std::chrono::milliseconds(100));
        EXPECT_TRUE(d->remarks().isEmpty());
    });
}

}  // namespace

// --- The overview card's sale buttons and the assets panel -----------------------

namespace {


// A paid top-up from the overview card reads the sale's member at once and,
// when the settable clock is 5 s on, once more, but only while that member,
// store and brand are still the current ones; a card bought reads it once.
TEST_F(MemberCardSaleTest, the_overview_card_reads_the_member_after_a_paid_sale_and_once_more_5_s_on) {
    struct Case {
        const char* name;
        bool topUp;
        QVariant result;
        bool otherStoreMeanwhile;
        int readsAtOnce;
        int readsLater;
    };
    // The fourth row is the one with a catch: the first read is made while the store is still the
    // same, then the store changes and the second is left out. A card has one read from the start.
    const QList<Case> cases{
        {"top-up paid in cash", true, QVariant(u"success"_s), false, 1, 2},
        {"top-up paid online", true, QVariant(int(PayStatus::succeed)), false, 1, 2},
        {"top-up not paid", true, QVariant(u"fail"_s), false, 0, 0},
        {"top-up, another store by then", true, QVariant(u"success"_s), true, 1, 1},
        {"card bought", false, QVariant(u"success"_s), false, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const test::ClockGuard clock(kOverviewClock);
        sale->selectedMemberInfo = member();
        closing = Promise<QVariant>();
        backend.clearRequests();
        messages.clear();
        auto* card = new MemberOverviewCard({.member = member(), .scene = 1, .fromPath = u"/checkstand/menu"_s}, host);
        place(card);
        KeloButton* button = c.topUp ? card->topUpButton() : card->memberCardButton();
        ASSERT_TRUE(button);
        ASSERT_TRUE(button->isVisible());
        test::tap(button);
        EXPECT_EQ(keys(), QStringList{u"closeBusy"_s}) << "the customer display leaves its busy screen";
        EXPECT_EQ(openedPages.last(), (c.topUp ? u"deposit:88:/checkstand/menu"_s : u"card:88:/checkstand/menu"_s));
        closing.resolve(c.result);
        ASSERT_TRUE(test::waitFor([&] { return lookups() == c.readsAtOnce; }));
        // The top-up's second read is already waiting here, also where the store will change. The
        // store is looked at when the time is up, not when the timer starts.
        EXPECT_EQ(clockTimersWaiting(), c.readsLater > c.readsAtOnce || c.otherStoreMeanwhile ? 1 : 0);
        // May be unset, so it is kept as an optional and put back at the end of the round only if
        // there was one.
        const std::optional<qint64> store = prefs->getInt(u"KELO_STORE_ID"_s);
        if (c.otherStoreMeanwhile) (void)prefs->setInt(u"KELO_STORE_ID"_s, 108);
        // One millisecond short of the time, to show that the second read does not come early.
        Clock::set(kOverviewClock.addMSecs(MemberSaleOpening::kTopUpRecheckMs - 1));
        QCoreApplication::processEvents();
        EXPECT_EQ(clockTimersWaiting(), c.readsLater > c.readsAtOnce || c.otherStoreMeanwhile ? 1 : 0) << "not yet";
        Clock::set(kOverviewClock.addMSecs(MemberSaleOpening::kTopUpRecheckMs));
        // The timer must have run in every round, while the count shows whether it led to a
        // reading.
        ASSERT_TRUE(test::waitFor([&] { return clockTimersWaiting() == 0 && lookups() == c.readsLater; }));
        // Anything sent by now has reached the back-end before this answer.
        (void)test::OutcomeWait().awaitOutcome(CustomerApi().memberCollectInfoGet(1));
        EXPECT_EQ(lookups(), c.readsLater);
        for (const auto& r : backend.requestsTo(kSearchPath)) EXPECT_EQ(r.queryValue(u"memberId"), u"88"_s);
        if (store) (void)prefs->setInt(u"KELO_STORE_ID"_s, *store);
        // Taken away so that the next round's card is alone at its place and gets the tap.
        delete card;
    }
}

// The assets: three tiles a row, the balance of the member's analysis when
// it carries one, and the collect-points tile only for a real activity.
class MemberAssetsPanelTest : public MemberDrawerTest {
protected:
    // 336 is the width the tiles have in the detail column. The scene and the path are the same
    // for all tests here.
    MemberAssetsPanel* panel(const MemberSearchModel& m) {
        auto* p = new MemberAssetsPanel({.member = m, .scene = 1, .fromPath = u"/checkstand/menu"_s}, host);
        p->setFixedWidth(336);
        place(p);
        return p;
    }
    // Sets the customer's standing in a collect activity. An activityId of 0 is how the answer
    // says there is none, whatever the other numbers are.
    void answerCollect(qint64 activityId, qint64 current, qint64 target) {
        MemberCollectInfoResp info;
        info.activityId = activityId;
        info.activityName = u"集点送奶茶"_s;
        info.currentPointNum = current;
        info.targetPointNum = target;
        backend.addRule({.path = u"api/sale/v1/collectionPoint/member/current"_s, .body = memberEnvelope(info.toJson())});
    }
    // With a code other than 0 the data is null, so a balance passed along with it does not leave
    // the test.
    void answerAnalysis(std::optional<double> balance, int code = 0) {
        CustomerOperationDetail detail;
        detail.balance = balance;
        backend.addRule({.path = u"api/member/v1/operation/customerOperationDetail"_s,
                         .body = Json::object({{"code", code}, {"msg", "busy"}, {"data", code == 0 ? detail.toJson() : Json()}})});
    }
};

// Six tiles are there in any case and fill two rows. A collect activity adds a seventh, which
// stands first in the third row.
TEST_F(MemberAssetsPanelTest, the_tiles_stand_three_to_a_row_and_a_collect_activity_adds_a_third_row) {
    struct Case {
        const char* name;
        qint64 activityId;
        bool collect;
    };
    const QList<Case> cases{{"an activity", 7, true}, {"no activity (id 0)", 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        answerCollect(c.activityId, 3, 10);
        answerAnalysis(std::nullopt);
        MemberSearchModel m = wang();
        // An id of its own for each round, so that an answer for the member of the round before
        // cannot be taken for this one's.
        m.id = 200 + c.activityId;
        MemberAssetsPanel* p = panel(m);
        ASSERT_TRUE(test::waitFor([&] {
            return !backend.requestsTo(u"api/sale/v1/collectionPoint/member/current"_s).isEmpty();
        }));
        (void)test::OutcomeWait().awaitOutcome(CustomerApi().memberCollectInfoGet(1));
        // Six tiles are also what the panel shows before any answer. So the request made above,
        // which ends after the panel's own, has to come first for this to mean something.
        ASSERT_TRUE(test::waitFor([&] { return p->hasCollect() == c.collect && p->tiles().size() == (c.collect ? 7 : 6); }));
        auto* grid = qobject_cast<QGridLayout*>(p->layout());
        ASSERT_TRUE(grid);
        const QList<KeloTapArea*> tiles = p->tiles();
        for (int i = 0; i < tiles.size(); ++i) {
            int row = -1, col = -1, rs = 0, cs = 0;
            // Asks the layout for each tile's place. Tile 6 must be at row 6 / 3 = 2 and column 6
            // % 3 = 0.
            grid->getItemPosition(grid->indexOf(tiles[i]), &row, &col, &rs, &cs);
            EXPECT_EQ(row, i / 3) << i;
            EXPECT_EQ(col, i % 3) << i;
        }
        EXPECT_EQ(p->tileValue(MemberAssetKind::collect), c.collect ? u"3/10"_s : QString());
        if (c.collect) {
            QCoreApplication::processEvents();
            // A single tile in its row must not spread over the full width.
            EXPECT_EQ(tiles[6]->width(), tiles[0]->width()) << "the row's other two places stay empty";
        }
        delete p;
    }
}

// The member's own balance is shown first and replaced only when the analysis brings one. An
// analysis without a balance, or a failed one, leaves 12.5 standing.
TEST_F(MemberAssetsPanelTest, the_balance_tile_shows_the_analysis_balance_else_the_members_own) {
    struct Case {
        const char* name;
        std::optional<double> balance;
        int code;
        QString shown;
    };
    const QList<Case> cases{{"the analysis carries a balance", 88.8, 0, u"88.8"_s},
                            {"the analysis has none", std::nullopt, 0, u"12.5"_s},
                            {"the analysis failed", 1.0, 500, u"12.5"_s}};
    qint64 id = 300;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        answerCollect(0, 0, 0);
        answerAnalysis(c.balance, c.code);
        MemberSearchModel m = wang();
        m.id = ++id;
        MemberAssetsPanel* p = panel(m);
        // Read right after the panel is made, before the analysis can count.
        EXPECT_EQ(p->tileValue(MemberAssetKind::balance), u"12.5"_s) << "the member's own while the analysis loads";
        ASSERT_TRUE(test::waitFor([&] {
            return !backend.requestsTo(u"api/member/v1/operation/customerOperationDetail"_s).isEmpty();
        }));
        (void)test::OutcomeWait().awaitOutcome(CustomerApi().memberCollectInfoGet(1));
        ASSERT_TRUE(test::waitFor([&] { return p->tileValue(MemberAssetKind::balance) == c.shown; }))
            << p->tileValue(MemberAssetKind::balance).toStdString();
        // The wait above looks for any request to the analysis, so the old ones are cleared for
        // the next round.
        backend.clearRequests();
        delete p;
    }
}

// The tiles are compared by pointer, so refilled tiles pass and equal-looking new ones do not. The
// coupon count going to 0 must be shown as 0 and not leave the old 2 behind.
TEST_F(MemberAssetsPanelTest, a_new_reading_of_the_member_keeps_the_tiles_and_shows_the_new_figures) {
    answerCollect(0, 0, 0);
    answerAnalysis(std::nullopt);
    MemberSearchModel m = wang();
    m.id = 400;
    MemberAssetsPanel* p = panel(m);
    const QList<KeloTapArea*> before = p->tiles();
    ASSERT_EQ(before.size(), 6);
    m.credit = 45;
    m.couponNum = 0;
    p->setMember(m);
    // Replaced tiles would be deleted here, before the pointers are compared.
    test::flushDeletes();
    EXPECT_EQ(p->tiles(), before) << "the same tiles, none made anew";
    EXPECT_EQ(p->tileValue(MemberAssetKind::credit), u"45"_s);
    EXPECT_EQ(p->tileValue(MemberAssetKind::coupon), u"0"_s);
}

TEST_F(MemberAssetsPanelTest, screenshots) {
    page->hide();  // the card and tiles alone, as the detail's column holds them
    answerCollect(7, 3, 10);
    CustomerOperationDetail detail;
    detail.balance = 188.5;
    backend.addRule({.path = u"api/member/v1/operation/customerOperationDetail"_s, .body = memberEnvelope(detail.toJson())});
    MemberSearchModel m = detailed();
    m.id = 500;
    m.canBalance = true;
    m.memberCycleText = u"活跃客"_s;
    m.cardNum = 1;
    m.giftCardAllNum = 3;
    auto* column = new QWidget(host);
    column->setObjectName(u"overviewShot"_s);
    // 360 less the two margins of 12 gives the 336 the tiles are set to.
    column->setFixedWidth(360);
    auto* v = new QVBoxLayout(column);
    v->setContentsMargins(12, 12, 12, 12);
    v->setSpacing(12);
    v->addWidget(new MemberOverviewCard({.member = m, .scene = 1, .fromPath = u"/checkstand/menu"_s}, column));
    auto* p = new MemberAssetsPanel({.member = m, .scene = 1, .fromPath = u"/checkstand/menu"_s}, column);
    p->setFixedWidth(336);
    v->addWidget(p);
    place(column);
    // Both answers have to be in before the picture: the collect one adds a tile and the analysis
    // changes the balance from the member's own 12.5 to 188.5.
    ASSERT_TRUE(test::waitFor([&] { return p->hasCollect() && p->tileValue(MemberAssetKind::balance) == u"188.5"_s; }));
    inBothLanguages(u"member_overview_assets"_s, [&] { QCoreApplication::processEvents(); });
}

}  // namespace

namespace {

// Every tile's tap opens its asset's dialog, the collect-points one with the
// standing the tile shows.
TEST_F(MemberAssetsPanelTest, a_tap_on_each_tile_opens_its_assets_dialog) {
    // Without these two the balance and credit tiles would open nothing and be missing from the
    // list below.
    scope.read(accountPermRpProvider)->setState({u"CheckstandCustomer.editBalance"_s, u"CheckstandCustomer.editIntegral"_s});
    QList<MemberAssetKind> opened;
    std::optional<MemberCollectInfoResp> standing;
    scope.read(memberAssetDialogsProvider)->setState({.open = [&](const QWidget*, MemberAssetKind kind, const MemberSearchModel&,
                                                                 const MemberAssetContext& opener) {
        opened << kind;
        // Overwritten at every tap. The collect tile is the last one, so what is left at the end
        // is the standing its dialog was given.
        standing = opener.collect;
        return Future<DialogResult>::ready(DialogResult(0));
    }});
    answerCollect(7, 3, 10);
    answerAnalysis(std::nullopt);
    MemberSearchModel m = wang();
    m.id = 600;
    MemberAssetsPanel* p = panel(m);
    ASSERT_TRUE(test::waitFor([&] { return p->tiles().size() == 7; }));
    // Lets the layout place the seventh tile before the tiles are tapped.
    QCoreApplication::processEvents();
    for (KeloTapArea* tile : p->tiles()) test::tap(tile);
    EXPECT_EQ(opened, (QList<MemberAssetKind>{MemberAssetKind::level, MemberAssetKind::balance, MemberAssetKind::credit,
                                              MemberAssetKind::coupon, MemberAssetKind::card, MemberAssetKind::gift,
                                              MemberAssetKind::collect}));
    ASSERT_TRUE(standing);
    EXPECT_EQ(standing->currentPointNum, 3);
    // The function writes into locals of this test, so it is removed before they go.
    scope.read(memberAssetDialogsProvider)->setState({});
}

}  // namespace
