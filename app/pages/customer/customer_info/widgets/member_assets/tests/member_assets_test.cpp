// The member's asset dialogs against the fixture back-end: the collect-points
// record (paging within 60 pixels of the end, the notes column) and its
// adjustment (limits by direction, the checks in their order, one request
// after the confirmation); the bound cards (actions by permission and tab,
// a renewal and a binding sent once with the right ids, the selector's pages
// and reset); the coupons (the gifted column, pages of 20, a silent delete
// sent once, the member read again, the sending page's result); the gift
// cards (columns by tab, the content text, the tick before a redemption);
// and screenshots of each in both languages.
#include "pages/checkstand/components/tests/bag_test_support.h"
#include "support/cashier.h"
#include "pages/customer/customer_info/widgets/member_assets/member_card_manage.h"
#include "pages/customer/customer_info/widgets/member_assets/member_collect_dialogs.h"
#include "pages/customer/customer_info/widgets/member_assets/member_coupon_manage.h"
#include "pages/customer/customer_info/widgets/member_assets/member_gift_manage.h"
#include "pages/customer/member_info/member_sale_pages.h"
#include "pages/customer/state/customer_info_rp.h"
#include "provider/app_wide/app_state_providers.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_checkbox.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_form_input.h"
#include "widgets/common/kelo_form_select.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_listview.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_pagination.h"
#include "widgets/common/kelo_table.h"
#include "widgets/common/kelo_tabs.h"
#include "widgets/common/kelo_text_controller.h"
#include "widgets/common/kelo_text_field.h"

#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

using namespace kelo;
using namespace Qt::StringLiterals;

namespace member_assets_test {

// An accepted answer, which is code 0 with the payload under `data`. Calls that return nothing,
// such as adjust, bind and delete, are answered with `envelope(Json())`.
Json envelope(const Json& data) { return Json::object({{"code", 0}, {"msg", u"ok"_s}, {"data", data}}); }
// A refused answer, which is a non-zero code, a message and no payload. What becomes of `msg`
// depends on the dialog: the gift redemption shows it as a toast, the coupon delete stays silent.
Json refusal(qint64 code, const QString& msg) { return Json::object({{"code", code}, {"msg", msg}, {"data", Json()}}); }

// A key the request does not carry reads as an empty string and so as 0. A rule that branches on a
// query value therefore treats "not sent" like 0, and `pageOf` has to raise such a 0 to 1.
qint64 queryInt(const fixture::RecordedRequest& r, QStringView key) {
    return r.queryValue(key).value_or(QString()).toLongLong();
}

// `count` rows made by `row(i)`, answered a page at a time as asked.
fixture::FixtureReply pageOf(const fixture::RecordedRequest& r, qint64 count, const std::function<Json(qint64)>& row,
                             Json extra = Json::object({})) {
    // Pages count from 1. A request without `page` reads as 0, and without the lower bound the
    // loop below would begin at a negative index.
    const qint64 page = std::max<qint64>(1, queryInt(r, u"page"));
    // A request that forgets `pageSize` gets pages of a single row, so a test that waits for 20
    // rows fails instead of passing by luck.
    const qint64 size = std::max<qint64>(1, queryInt(r, u"pageSize"));
    Json::Array list;
    // With 21 rows and a size of 20, page 1 gives rows 0 to 19 and page 2 gives row 20 alone. A
    // page past the end starts above `count`, so the loop does not run and the list comes back
    // empty.
    for (qint64 i = (page - 1) * size; i < std::min(count, page * size); ++i) list.push_back(row(i));
    // This is the total over all pages, not the length of this page. The dialogs compare it with
    // the rows they hold to tell whether more can be asked for. It is set after `extra` was passed
    // in, so it replaces a `count` given there.
    extra.set(u"count"_s, count);
    extra.set(u"list"_s, Json(std::move(list)));
    return {.body = envelope(extra)};
}

// The numbers agree with each other: one full round of 10 plus the current 3 makes the total of
// 13. Target and total differ on purpose of the adjustment test, where adding is limited to 10 and
// deducting to 13, so a mix-up of the two shows.
MemberCollectInfoResp collectInfo() {
    MemberCollectInfoResp i;
    i.activityId = 31;
    i.activityName = u"集满10杯送1杯"_s;
    i.currentPointNum = 3;
    i.targetPointNum = 10;
    i.totalPointNum = 13;
    i.successTimes = 1;
    return i;
}

// The fields vary with `i` so that a few rows cover the column's cases. Row 0 has no order number
// but has operator, mobile and remark; row 1 has an order number and no notes; row 3 has an
// operator without a mobile; row 4 has a remark alone. A mobile never comes without an operator,
// as multiples of 6 are also multiples of 3.
Json collectRecord(qint64 i) {
    MemberCollectRecordItem r;
    r.id = 3000 + i;
    r.memberId = 1001;
    r.pointNum = 1;
    r.sendTime = u"2026-12-17 09:58:20"_s;
    r.currentPointNum = i % 10;
    r.targetPointNum = 10;
    r.orderNo = i % 2 ? u"2026121709582000%1"_s.arg(i) : QString();
    r.operatorName = i % 3 == 0 ? u"演示收银员"_s : QString();
    r.operatorMobile = i % 6 == 0 ? u"13000000000"_s : QString();
    r.remark = i % 4 == 0 ? u"补录"_s : QString();
    return r.toJson();
}

// `id` is the binding between member and card, while `memberCardId` 801 is the card template. They
// are kept apart because a renewal must send the first and a new binding the second. The delete
// fields are filled whatever the tab, so the columns shown depend on the dialog and not on gaps in
// the data.
Json boundCard(qint64 id, bool canRenew) {
    MemberCardManageListItem c;
    c.id = id;
    c.memberId = 1001;
    c.memberCardId = 801;
    c.title = u"月享卡"_s;
    c.cardNo = u"MC2026000%1"_s.arg(id);
    c.openTime = u"2026-12-01 10:00:00"_s;
    c.expireTime = u"2026-12-31 23:59:59"_s;
    c.orderCount = 3;
    c.limitOrder = u"10"_s;
    c.goodsCount = 5;
    c.limitGoods = u"20"_s;
    c.canRenew = canRenew;
    c.deleteTime = u"2026-12-02 10:00:00"_s;
    c.deleteUserName = u"演示收银员"_s;
    c.deleteUserMobile = u"13000000000"_s;
    return c.toJson();
}

// Ids run from 800, so the card at index 1 is 801 and the last of eleven is 810. Every third card,
// starting with the first, is off the shelf, and the two kinds of validity alternate.
Json brandCard(qint64 i) {
    MemberCardListItem c;
    c.id = 800 + i;
    c.title = u"权益卡%1"_s.arg(i);
    c.price = 29.9;
    c.effectiveType = i % 2 ? 1 : 2;
    c.effectiveDate = u"2027-12-31"_s;
    c.effectiveDays = 30;
    c.createTime = u"2024-01-10 10:00:00"_s;
    c.state = i % 3 ? 1 : 0;
    Json out = c.toJson();
    // The state's wording is put on the JSON itself, after the model has been written out, and
    // follows `c.state` so that number and text agree.
    out.set(u"stateText"_s, c.state == 1 ? u"上架"_s : u"下架"_s);
    return out;
}

// `storeType` runs through 1, 2, 3, 4 and round again, which gives the list test a row for each
// wording: row 0 has 1 (all stores), row 1 has 2 (chosen stores) and row 3 has 4, which the grid
// shows as "-". Ids start at 7000.
Json memberCoupon(qint64 i) {
    MemberCouponListItem c;
    c.id = 7000 + i;
    c.name = u"满30减5元"_s;
    c.couponType = 1;
    c.couponTypeText = u"代金券"_s;
    c.content = u"满30元减5元"_s;
    c.formChannelText = u"商家发放"_s;
    c.storeType = 1 + i % 4;
    c.createTime = u"2026-12-01 10:00:00"_s;
    c.transferTime = u"2026-12-02 10:00:00"_s;
    c.startTime = u"2026-12-01 00:00:00"_s;
    c.endTime = u"2027-01-01 23:59:59"_s;
    return c.toJson();
}

// The tab counts that a coupon answer carries beside its list. It is meant as the `extra` of
// `pageOf`, which adds `count` and `list` to it.
Json couponCounts(qint64 unused) {
    return Json::object({{u"canUseCount"_s, unused}, {u"notUseCount"_s, 0}, {u"transferCount"_s, 0}});
}

// Cash, coupon count and member card name are all filled whatever the kind, so the text shown can
// depend on `contentType` alone. Pay time and exchange time are different days, which lets a test
// see which of the two the time column took.
Json giftCard(qint64 i, qint64 contentType) {
    MemberGiftManageListItem g;
    g.id = 6100 + i;
    g.giftCardName = u"暖冬礼品卡"_s;
    g.giftContentType = contentType;
    g.giftContent.cashAmount = 50;
    g.giftContent.couponNum = 3;
    g.giftContent.memberCardName = u"月享"_s;
    g.payTime = u"2026-12-10 16:00:00"_s;
    g.exchangeTime = u"2026-12-11 10:00:00"_s;
    g.fromText = u"好友赠送"_s;
    return g.toJson();
}

// Pages pushed for a result complete when the test says so.
class AssetNavigator : public bag_test::BagTestNavigator {
public:
    QStringList pushed;
    // Kept in step with `pushed`: the entry at an index holds the arguments of the route at the
    // same index.
    QList<QVariant> arguments;
    Promise<QVariant> result;
    // A new promise is made for each push, because one already resolved could not serve the next
    // page. `result` belongs to the latest push only, so a test has to resolve it before it causes
    // another.
    Future<QVariant> pushNamedForResult(const QString& route, const QVariant& args) override {
        pushed << route;
        arguments << args;
        result = Promise<QVariant>();
        return result.future();
    }
};

// The common ground of these tests. It puts a recording navigator and one bare host page in place,
// and the dialogs are shown over that page. Each test gives the fixture back-end its own rules
// before it opens a dialog, since opening one already sends the first read.
class MemberAssetsTest : public bag_test::BagScreenTest {
protected:
    void SetUp() override {
        BagScreenTest::SetUp();
        KeloScale::setScreenSize({1024, 768});
        // The asset dialogs' navigator: pushes for a result are recorded.
        auto* nav = new AssetNavigator;
        assetNav = nav;
        // The global pointer is cleared before `reset` destroys the navigator that the base class
        // made, so it does not point at a dead object in between. The new one is published only
        // after the provider scope is attached to it.
        Global::setNavigator(nullptr);
        navigator.reset(nav);
        scope.attachTo(navigator.get());
        Global::setNavigator(navigator.get());
        host = new QWidget;
        host->setObjectName(u"host"_s);
        auto* v = new QVBoxLayout(host);
        v->setContentsMargins(0, 0, 0, 0);
        // The host is the bottom route. `closeDialogs` stops when it is on top again.
        navigator->pushPage(host, u"/customer/manage"_s);
        test::showWindow(navigator.get(), {1024, 768});
        // The default is a cashier with all four asset permissions. Tests about missing ones set a
        // shorter list themselves, and do so before they open the dialog.
        scope.read(accountPermRpProvider)
            ->setState({u"CheckstandCustomer.memberCard"_s, u"CheckstandCustomer.addMemberCard"_s,
                        u"CheckstandCustomer.addCoupon"_s, u"CheckstandCustomer.deleteCoupon"_s});
    }
    // Shows a dialog over the host and runs the pending events once. The first read may still be
    // under way on return, so callers wait for rows. The dialog's result is dropped here; a test
    // that checks it calls `showDialog` itself and keeps the future.
    template <typename D>
    D* open(D* dialog) {
        KeloNavigator::showDialog(host, dialog);
        QCoreApplication::processEvents();
        return dialog;
    }
    // Pops routes until the host is on top, then carries out the deferred deletes, so that a
    // dialog from an earlier case is really gone before the next one opens.
    void closeDialogs() {
        while (navigator->topRoute() && navigator->topRoute() != host) KeloNavigator::pop(navigator->topRoute());
        test::flushDeletes();
    }
    // Counts from the start of the test, across all dialogs opened in it. Checks on one action
    // therefore compare with a count taken just before, or add up the earlier reads.
    qsizetype sent(const QString& path) { return backend.requestsTo(path).size(); }
    // There must have been a request to `path`, and its body must be JSON, since neither `last()`
    // nor the dereference checks. Callers make sure with `sent` first.
    Json lastBody(const QString& path) { return *Json::parse(backend.requestsTo(path).last().body); }
    // The visible texts of a grid cell's widget.
    static QString shownIn(QWidget* w) {
        // `findChildren` does not return the widget itself, so `w` is tested on its own before its
        // children. Plain labels are gathered before elided ones, so the joined order may differ
        // from the order on screen.
        QStringList texts;
        if (auto* l = qobject_cast<QLabel*>(w)) texts << l->text();
        for (auto* l : w->findChildren<QLabel*>()) texts << l->text();
        if (auto* e = qobject_cast<KeloElidedLabel*>(w)) texts << e->text();
        for (auto* e : w->findChildren<KeloElidedLabel*>()) texts << e->text();
        return texts.join(u' ');
    }
    // The texts the grid's row `row` shows, all columns.
    static QString rowTexts(KeloTable* table, int row) {
        QWidget* w = table->rowWidget(row);
        return w ? shownIn(w) : QString();
    }
    // An asset grid while its list is read again with a row fewer each time
    // (one deleted or redeemed elsewhere): scrolled down, the grid and its
    // place stay; the first row's link `link`, held while such an answer
    // comes, ends as one tap.
    template <typename D>
    void keepsGridAcrossRereads(D* d, const QString& path, const std::shared_ptr<qint64>& count, const QString& link) {
        // `count` is shared with the back-end rule, so it says how many rows the grid must show. A
        // failed ASSERT in here leaves this helper only; the calling test goes on to its next
        // line.
        ASSERT_TRUE(test::waitFor([&] { return d->shownRows() == int(*count) && !d->list()->loading(); }));
        test::settleInput();
        // A guarded pointer, which turns null if the grid is deleted. Comparing it later with
        // `d->table()` tells a grid that was refilled from one that was replaced.
        const QPointer<KeloTable> grid = d->table();
        ASSERT_TRUE(grid);
        // The count is lowered before the read is sent, because the rule looks at it when it
        // answers. From 14 rows, the first call brings an answer of 13.
        auto reread = [&] {
            --*count;
            (void)d->list()->reFetch();
        };
        // `answered` holds `reads` by reference, so setting it again further down starts a new
        // wait. The request count is needed because "not loading" is also true before a read has
        // begun, and the row count shows that the answer has reached the grid.
        qsizetype reads = sent(path);
        auto answered = [&] { return sent(path) > reads && !d->list()->loading() && d->shownRows() == int(*count); };
        QScrollBar* down = grid->scrollController();
        // The rows must overflow by more than 120 pixels. Otherwise the bar would be held at its
        // maximum and the check on the place would prove nothing.
        ASSERT_GT(down->maximum(), 120);
        const auto scrolled = test::scrollThenReload(down, 120, reread, answered);
        EXPECT_TRUE(scrolled.arrived);
        ASSERT_EQ(d->table(), grid.data()) << "the grid was made anew";
        EXPECT_EQ(scrolled.after, scrolled.before);
        EXPECT_EQ(grid->scrollController()->value(), 120);

        // Back to the top, so that row 0 and its link are on screen to be pressed. The sideways
        // move below brings the far columns into view; a grid that fits its dialog may have no
        // horizontal area.
        grid->scrollController()->setValue(0);
        if (QScrollArea* sideways = grid->horizontalArea())
            sideways->horizontalScrollBar()->setValue(sideways->horizontalScrollBar()->maximum());
        test::settleInput();
        QWidget* row = grid->rowWidget(0);
        ASSERT_NE(row, nullptr);
        // `value(0)` gives null when the row has no link, so a missing link ends in the ASSERT
        // below and not in an index out of range.
        const QPointer<KeloTapArea> held =
            qobject_cast<KeloTapArea*>(row->findChildren<QWidget*>(u"memberAssetLink"_s).value(0));
        ASSERT_TRUE(held);
        ASSERT_EQ(shownIn(held), link);
        // Counted anew, or the request from the scrolling part would already satisfy `answered`
        // and the press would not span an answer.
        reads = sent(path);
        const auto pressed = test::pressAcross(held.data(), reread, answered);
        EXPECT_TRUE(pressed.kept) << link.toStdString() << " was made anew under the finger";
        EXPECT_EQ(pressed.taps, 1);
    }
    AssetNavigator* assetNav = nullptr;
};

// --- Collect points ---------------------------------------------------------------

TEST_F(MemberAssetsTest, a_record_notes_column_shows_operator_and_remark_or_a_dash) {
    // The operator's line comes before the remark's. A mobile is shown in brackets behind a name
    // and never by itself: the last case has a mobile but no name, and ends as the dash.
    const struct {
        QString op, mobile, remark;
        QStringList lines;
    } cases[] = {
        {u"王五"_s, u"13000000000"_s, u"补录"_s, {u"操作人：王五（13000000000）"_s, u"备注：补录"_s}},
        {u"王五"_s, {}, {}, {u"操作人：王五"_s}},
        {{}, {}, u"补录"_s, {u"备注：补录"_s}},
        {{}, u"13000000000"_s, {}, {u"-"_s}},
    };
    for (const auto& c : cases) {
        MemberCollectRecordItem r;
        r.operatorName = c.op;
        r.operatorMobile = c.mobile;
        r.remark = c.remark;
        EXPECT_EQ(memberCollectRecordNotes(r), c.lines) << c.op.toStdString() << c.remark.toStdString();
    }
}

TEST_F(MemberAssetsTest, collect_records_page_within_60_pixels_of_the_end_and_an_empty_record_asks_once) {
    const QString path = u"api/sale/v1/collectionPoint/member/record"_s;
    backend.addRule({.path = path, .body = envelope(Json::object({{u"count"_s, 0}, {u"list"_s, Json::array()}}))});
    auto* empty = new DialogCollectManage(1001, collectInfo());
    // Shown directly and not through `open`, because the future is needed to check the result
    // after closing.
    const Future<QVariant> closed = KeloNavigator::showDialog(host, empty);
    ASSERT_TRUE(test::waitFor([&] { return !empty->loading(); }));
    EXPECT_TRUE(empty->noData()->isVisible());
    EXPECT_EQ(empty->noData()->text(), u"暂无集点明细"_s);
    // With a total of 0 the list is already complete, so asking for more must not send a second
    // request.
    empty->loadMore();
    EXPECT_EQ(sent(path), 1);
    empty->close();
    EXPECT_EQ(toDialogResult(await(closed)), std::nullopt) << "nothing adjusted: no result";

    // A rule added later for the same path takes over from the earlier one. The tests use this to
    // change the back-end's mind halfway.
    backend.addRule({.path = path, .respond = [](const auto& r) { return pageOf(r, 21, collectRecord); }});
    auto* d = open(new DialogCollectManage(1001, collectInfo()));
    ASSERT_TRUE(test::waitFor([&] { return d->records().size() == 20; }));
    EXPECT_EQ(d->total(), 21);
    // 20 of 21 rows are in, so the footer still announces more. It goes once the last row has
    // come.
    EXPECT_TRUE(d->table()->body()->footerSpinnerShown());
    EXPECT_EQ(d->cellText(0, u"orderNo"_s), u"-"_s);
    EXPECT_EQ(d->cellText(1, u"orderNo"_s), u"20261217095820001"_s);
    EXPECT_EQ(d->cellText(3, u"progress"_s), u"3/10"_s);
    QScrollBar* bar = d->table()->body()->scrollController();
    ASSERT_GT(bar->maximum(), 60);
    // 100 pixels before the end lies outside the 60 pixel zone. The two requests counted below are
    // the empty dialog's read and this dialog's page 1.
    bar->setValue(bar->maximum() - 100);
    QCoreApplication::processEvents();
    EXPECT_EQ(sent(path), 2) << "not yet within 60 pixels of the end";
    // 50 pixels before the end lies inside the zone, so page 2 is asked for and brings the one row
    // left.
    bar->setValue(bar->maximum() - 50);
    ASSERT_TRUE(test::waitFor([&] { return d->records().size() == 21; }));
    EXPECT_EQ(backend.requestsTo(path).last().queryValue(u"page"), u"2"_s);
    EXPECT_EQ(backend.requestsTo(path).last().queryValue(u"pageSize"), u"20"_s);
    EXPECT_FALSE(d->table()->body()->footerSpinnerShown());
    d->loadMore();
    EXPECT_EQ(sent(path), 3) << "all 21 are in: nothing more is asked";
    closeDialogs();
}

TEST_F(MemberAssetsTest, the_adjustment_limits_follow_the_direction_and_its_checks_run_in_order) {
    auto* e = open(new DialogCollectEdit(1001, collectInfo()));
    // The dialog starts by adding points, and the limit is then the activity's target of 10.
    EXPECT_EQ(e->limit(), 10);
    EXPECT_TRUE(e->hintText().contains(u"增加集点不可超过该活动集满数"_s));
    // The keys arrive one by one: "2" is within the limit and stays, then "25" exceeds 10 and is
    // replaced by "10".
    QTest::keyClicks(e->pointsInput()->field()->lineEdit(), u"25"_s);
    QCoreApplication::processEvents();
    EXPECT_EQ(e->pointsInput()->text(), u"10"_s) << "above the target the field shows the target";
    EXPECT_EQ(e->points(), 10);
    const QPointer<KeloFormInput> field = e->pointsInput();
    // Type 2 deducts. The limit changes to the member's total of 13, and the points typed for the
    // other direction are dropped to 0 while the same field widget stays.
    e->setAdjustType(2);
    test::flushDeletes();
    EXPECT_EQ(e->pointsInput(), field.data()) << "the entry turns in place";
    EXPECT_EQ(e->points(), 0);
    EXPECT_EQ(e->pointsInput()->text(), u"0"_s);
    EXPECT_EQ(e->limit(), 13);
    EXPECT_TRUE(e->hintText().contains(u"扣减集点不可超过累计集点数"_s));
    // Points first, then the note.
    e->remark()->controller()->setText(u"补录"_s);
    QCoreApplication::processEvents();
    e->confirm();
    EXPECT_EQ(toast(), u"请填写集点数"_s);
    e->remark()->controller()->setText(QString());
    // 99 is above the limit of 13 but still counts as points entered, so the check that stops this
    // attempt is the one for the note. The confirmation must not have opened in either attempt.
    e->pointsInput()->controller()->setText(u"99"_s);
    QCoreApplication::processEvents();
    e->confirm();
    EXPECT_EQ(toast(), u"请输入备注"_s);
    EXPECT_EQ(dialog<KeloAlertCustom>(), nullptr);
    closeDialogs();
}

TEST_F(MemberAssetsTest, an_adjustment_is_sent_after_the_confirmation_and_the_record_reads_the_standing_again) {
    const QString record = u"api/sale/v1/collectionPoint/member/record"_s;
    const QString adjust = u"api/sale/v1/collectionPoint/member/adjust"_s;
    const QString current = u"api/sale/v1/collectionPoint/member/current"_s;
    backend.addRule({.path = record, .respond = [](const auto& r) { return pageOf(r, 3, collectRecord); }});
    backend.addRule({.path = adjust, .body = envelope(Json())});
    // What the back-end reports after two points are added: 3 becomes 5 and 13 becomes 15. The
    // dialog has to take these from the answer, which the check on `info()` proves.
    MemberCollectInfoResp after = collectInfo();
    after.currentPointNum = 5;
    after.totalPointNum = 15;
    backend.addRule({.path = current, .body = envelope(after.toJson())});
    auto* manage = new DialogCollectManage(1001, collectInfo());
    const Future<QVariant> closed = KeloNavigator::showDialog(host, manage);
    ASSERT_TRUE(test::waitFor([&] { return manage->records().size() == 3; }));
    test::tap(manage->adjustLink());
    auto* edit = dialog<DialogCollectEdit>();
    ASSERT_NE(edit, nullptr);
    edit->pointsInput()->controller()->setText(u"2"_s);
    edit->remark()->controller()->setText(u" "_s);  // a note of blanks is a note
    QCoreApplication::processEvents();
    edit->confirm();
    auto* alert = dialog<KeloAlertCustom>();
    ASSERT_NE(alert, nullptr);
    // Confirming the entry only opens the question. The request leaves with the button of the
    // alert.
    EXPECT_EQ(sent(adjust), 0);
    test::tap(alert->footer()->confirmButton());
    // The record dialog being found again is the sign that the confirmation and the entry above it
    // have closed.
    ASSERT_TRUE(test::waitFor([&] { return dialog<DialogCollectManage>() == manage; }));
    ASSERT_EQ(sent(adjust), 1);
    const Json body = lastBody(adjust);
    EXPECT_EQ(body[u"memberId"].toInt(), 1001);
    EXPECT_EQ(body[u"adjustType"].toInt(), 1);
    EXPECT_EQ(body[u"pointNum"].toInt(), 2);
    EXPECT_EQ(body[u"remark"].toString(), u" "_s);
    // The second record request is the reload after the adjustment. It has to start at page 1
    // again, since a new record changes what stands on the first page.
    ASSERT_TRUE(test::waitFor([&] { return manage->adjusted() && sent(record) == 2 && !manage->loading(); }));
    EXPECT_EQ(manage->info().totalPointNum, 15);
    EXPECT_EQ(backend.requestsTo(record).last().queryValue(u"page"), u"1"_s);
    manage->close();
    EXPECT_EQ(toDialogResult(await(closed)), 1) << "adjusted: the panel reads its standing again";
}

// --- Member cards --------------------------------------------------------------------

TEST_F(MemberAssetsTest, card_actions_follow_the_tab_canRenew_and_the_permission) {
    const QString path = u"api/application/v1/memberCard/manageList"_s;
    backend.addRule(
        {.path = path, .respond = [](const fixture::RecordedRequest&) {
             // The same two cards, one renewable and one not, answer for each tab. Differences
             // between the cases below therefore come from the tab and the permission alone.
             Json::Array list{boundCard(1, true), boundCard(2, false)};
             return fixture::FixtureReply{
                 .body = envelope(Json::object(
                     {{u"canUseCount"_s, 2}, {u"expireCount"_s, 2}, {u"deleteCount"_s, 2}, {u"list"_s, Json(list)}}))};
         }});
    // On the first tab a renewable card offers renew and delete, the other delete only. Tab 0
    // offers renewal or a dash, and tab 2 always a dash, with two columns more. Without the
    // permission the first tab's cell stays blank, while tab 0 shows the dash even for the
    // renewable card.
    const struct {
        bool permitted;
        qint64 canUse;
        QString first, second;  // the actions of a renewable card and of one that is not
        int columns;
    } cases[] = {
        {true, 1, u"续费 删除"_s, u"删除"_s, 6}, {true, 0, u"续费"_s, u"-"_s, 6}, {true, 2, u"-"_s, u"-"_s, 8},
        {false, 1, QString(), QString(), 6},     {false, 0, u"-"_s, u"-"_s, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.canUse);
        SCOPED_TRACE(c.permitted);
        QList<QString> perms{u"CheckstandCustomer.memberCard"_s};
        if (c.permitted) perms << u"CheckstandCustomer.addMemberCard"_s;
        scope.read(accountPermRpProvider)->setState(perms);
        auto* d = open(new DialogCardManage(1001, {}));
        ASSERT_TRUE(test::waitFor([&] { return d->shownRows() == 2; }));
        EXPECT_EQ(d->addCardButton() != nullptr, c.permitted);
        // The dialog opens on tab 1, so that case needs no switch. For the others the request must
        // carry the new tab's value before the grid is looked at.
        if (c.canUse != 1) {
            d->tabs()->changed(QVariant(c.canUse));
            ASSERT_TRUE(test::waitFor(
                [&] { return backend.requestsTo(path).last().queryValue(u"canUse") == QString::number(c.canUse); }));
            test::waitFor([&] { return !d->list()->loading(); });
            QCoreApplication::processEvents();
        }
        EXPECT_EQ(d->table()->spec().columns.size(), c.columns);
        EXPECT_EQ(d->table()->spec().columns.last().width, c.canUse == 2 ? 80 : 120);
        EXPECT_EQ(d->cellText(0, u"orderCount"_s), u"3/10"_s);
        const auto actions = [&](int row) {
            QWidget* r = d->table()->rowWidget(row);
            // A row that was not built answers with a word of its own. An empty text would match
            // what is expected without the permission and hide the missing row.
            if (!r) return u"<none>"_s;
            QStringList words;
            for (QWidget* link : r->findChildren<QWidget*>(u"memberAssetLink"_s)) words << shownIn(link);
            // A dash is looked for only when the row has no links. The fixture fills the other
            // columns, so exactly one dash is expected, the one in the action cell.
            if (words.isEmpty())
                for (QWidget* cell : r->findChildren<QWidget*>(u"memberAssetCell"_s))
                    if (shownIn(cell) == u"-") words << u"-"_s;
            return words.join(u' ');
        };
        EXPECT_EQ(actions(0), c.first);
        EXPECT_EQ(actions(1), c.second);
        EXPECT_EQ(d->tabs()->items().size(), 3);
        EXPECT_EQ(d->tabs()->items()[0]->label(), u"有效卡2"_s);
        closeDialogs();
    }
}

// The bound cards' grid is kept while its tab's list is read again: the
// sideways place stays, and Renew pressed while the answer comes lands.
TEST_F(MemberAssetsTest, the_card_grid_keeps_its_place_and_a_press_across_a_reread) {
    const QString path = u"api/application/v1/memberCard/manageList"_s;
    backend.addRule({.path = path,
                     .body = envelope(Json::object({{u"canUseCount"_s, 2}, {u"expireCount"_s, 0}, {u"deleteCount"_s, 0},
                                                    {u"list"_s, Json::array({boundCard(1, true), boundCard(2, false)})}}))});
    auto* d = open(new DialogCardManage(1001, {}));
    ASSERT_TRUE(test::waitFor([&] { return d->shownRows() == 2 && !d->list()->loading(); }));
    test::settleInput();
    const QPointer<KeloTable> grid = d->table();
    ASSERT_TRUE(grid && grid->horizontalArea());
    const qsizetype reads = sent(path);
    auto reread = [&] { (void)d->list()->reFetch(); };
    auto answered = [&] { return sent(path) > reads && !d->list()->loading(); };
    // Dragged sideways, then the list read again (the grid's own bar is read
    // afterwards: a grid made anew would have another).
    const auto sideways = [&] { return d->table()->horizontalArea()->horizontalScrollBar(); };
    // The place can only be kept if there is one: the grid must be wider than its dialog for the
    // rest to mean anything.
    ASSERT_GT(sideways()->maximum(), 0);
    sideways()->setValue(sideways()->maximum() / 2);
    test::settleInput();
    // The value is read back after the input has settled, so the comparison uses where the grid
    // came to rest and not the number that was set.
    const int before = sideways()->value();
    EXPECT_GT(before, 0);
    reread();
    ASSERT_TRUE(test::waitFor(answered));
    test::settleInput();
    EXPECT_EQ(sideways()->value(), before);
    ASSERT_EQ(d->table(), grid.data()) << "the grid was made anew";

    // The actions are the last column: the grid is dragged to its end to reach them.
    sideways()->setValue(sideways()->maximum());
    test::settleInput();
    QWidget* row = grid->rowWidget(0);
    ASSERT_NE(row, nullptr);
    const QPointer<KeloTapArea> renew = qobject_cast<KeloTapArea*>(row->findChildren<QWidget*>(u"memberAssetLink"_s).value(0));
    ASSERT_TRUE(renew);
    ASSERT_EQ(shownIn(renew), u"续费"_s);
    // A fresh count, since `answered` above has been true ever since the first re-read.
    const qsizetype sentBefore = sent(path);
    const auto pressed =
        test::pressAcross(renew.data(), reread, [&] { return sent(path) > sentBefore && !d->list()->loading(); });
    EXPECT_TRUE(pressed.kept) << "Renew was made anew under the finger";
    EXPECT_EQ(pressed.taps, 1);
    EXPECT_NE(dialog<KeloAlertCustom>(), nullptr) << "the renewal asks first";
    closeDialogs();
}

TEST_F(MemberAssetsTest, a_renewal_sends_the_binding_id_once_then_the_list_and_the_member_are_read_again) {
    backend.addRule({.path = u"api/application/v1/memberCard/manageList"_s,
                     .body = envelope(Json::object({{u"canUseCount"_s, 1},
                                                    {u"expireCount"_s, 0},
                                                    {u"deleteCount"_s, 0},
                                                    {u"list"_s, Json::array({boundCard(5101, true)})}}))});
    const QString bind = u"api/application/v1/memberCard/manualBindMember"_s;
    // The delay keeps the first request under way while the second tap comes, which is what makes
    // the check on a single request meaningful.
    backend.addRule({.path = bind, .body = envelope(Json()), .delay = std::chrono::milliseconds(200)});
    int refreshed = 0;
    auto* d = open(new DialogCardManage(1001, [&] {
        ++refreshed;
        return Future<bool>::ready(true);
    }));
    ASSERT_TRUE(test::waitFor([&] { return d->shownRows() == 1; }));
    // Taken before the renewal, so that the re-read afterwards can be counted as exactly one more.
    const qsizetype lists = sent(u"api/application/v1/memberCard/manageList"_s);
    MemberCardManageListItem card = *MemberCardManageListItem::fromJson(boundCard(5101, true));
    d->showRenewConfirm(card);
    auto* alert = dialog<KeloAlertCustom>();
    ASSERT_NE(alert, nullptr);
    test::tap(alert->footer()->confirmButton());
    // The second tap on the same button must be ignored while the first request is waiting for its
    // answer.
    test::tap(alert->footer()->confirmButton());
    ASSERT_TRUE(test::waitFor([&] { return refreshed == 1 && toast() == u"续费成功"_s; }));
    ASSERT_EQ(sent(bind), 1);
    const Json body = lastBody(bind);
    EXPECT_EQ(body[u"memberCardId"].toInt(), 5101) << "the binding record, not the card template 801";
    EXPECT_EQ(body[u"memberId"].toInt(), 1001);
    EXPECT_EQ(body[u"isRenew"].toInt(), 1);
    EXPECT_EQ(sent(u"api/application/v1/memberCard/manageList"_s), lists + 1);
    EXPECT_EQ(toast(), u"续费成功"_s);
    EXPECT_EQ(dialog<DialogCardManage>(), d) << "the confirmation closed";
    closeDialogs();
}

TEST_F(MemberAssetsTest, the_selector_pages_by_five_keeps_its_choice_and_binds_the_template_once) {
    const QString list = u"api/application/v1/memberCard/list"_s;
    const QString bind = u"api/application/v1/memberCard/manualBindMember"_s;
    // Eleven cards at five a page make three pages of 5, 5 and 1.
    backend.addRule({.path = list, .respond = [](const auto& r) { return pageOf(r, 11, brandCard); }});
    backend.addRule({.path = bind, .body = envelope(Json())});
    auto* s = open(new DialogMemberCardSelector(1001));
    ASSERT_TRUE(test::waitFor([&] { return !s->loading() && s->cards().size() == 5; }));
    ASSERT_NE(s->pager(), nullptr);
    EXPECT_EQ(s->pager()->pageButtons().size(), 3);
    EXPECT_EQ(backend.requestsTo(list).last().queryValue(u"pageSize"), u"5"_s);
    // -1 stands for no filter on the sale state. The selector sends it on opening and again after
    // a reset.
    EXPECT_EQ(backend.requestsTo(list).last().queryValue(u"state"), u"-1"_s);
    // Nothing chosen: a toast and nothing sent.
    test::tap(s->footer()->confirmButton());
    EXPECT_EQ(toast(), u"请选择权益卡"_s);
    EXPECT_EQ(dialog<KeloAlertCustom>(), nullptr);
    // A tap on a row's cell chooses its card; the choice outlives the page.
    QWidget* row = s->table()->rowWidget(1);
    ASSERT_NE(row, nullptr);
    // Row 1 of page 1 is `brandCard(1)`, id 801. The tap goes to a cell and not to the radio mark,
    // so it shows that the row's cells choose as well.
    test::tap(row->findChildren<QWidget*>(u"cardSelectorCell"_s).value(2));
    EXPECT_EQ(s->selectedId(), 801);
    // Page 3 holds only card 810. The chosen card 801 is no longer among the rows, and the
    // selection must still name it.
    s->pager()->changePage(3);
    ASSERT_TRUE(test::waitFor([&] { return !s->loading() && s->cards().size() == 1; }));
    EXPECT_EQ(backend.requestsTo(list).last().queryValue(u"page"), u"3"_s);
    EXPECT_EQ(s->selectedId(), 801);
    // Reset: the name empties, the state is all again, page 1.
    QTest::keyClicks(s->nameInput()->field()->lineEdit(), u"VIP"_s);
    // Typing alone is not waited for here. It is this change of filter whose request is checked to
    // carry the typed name along.
    s->setStateFilter(1);
    ASSERT_TRUE(test::waitFor([&] { return !s->loading(); }));
    EXPECT_EQ(backend.requestsTo(list).last().queryValue(u"title"), u"VIP"_s);
    s->reset();
    test::flushDeletes();
    EXPECT_TRUE(s->nameInput()->text().isEmpty());
    ASSERT_TRUE(test::waitFor([&] { return !s->loading(); }));
    EXPECT_EQ(backend.requestsTo(list).last().queryValue(u"state"), u"-1"_s);
    EXPECT_EQ(backend.requestsTo(list).last().queryValue(u"page"), u"1"_s);
    // The fallback "x" tells a missing key from a blank one: `title` has to be sent, with nothing
    // in it.
    EXPECT_EQ(backend.requestsTo(list).last().queryValue(u"title").value_or(u"x"_s), QString());
    // The binding: the template's id, a new card, sent once.
    test::tap(s->footer()->confirmButton());
    auto* alert = dialog<KeloAlertCustom>();
    ASSERT_NE(alert, nullptr);
    // The selector deletes itself after a successful binding, so `s` must not be used from here
    // on. The wait below runs the deferred deletes on each turn, as the guard would otherwise
    // never turn null.
    QPointer<DialogMemberCardSelector> selector(s);
    test::tap(alert->footer()->confirmButton());
    test::tap(alert->footer()->confirmButton());
    ASSERT_TRUE(test::waitFor([&] {
        test::flushDeletes();
        return selector.isNull();
    }));
    ASSERT_EQ(sent(bind), 1);
    EXPECT_EQ(lastBody(bind)[u"memberCardId"].toInt(), 801);
    // A new binding sends 0 and the template's id, where a renewal sends 1 and the binding's id to
    // the same path.
    EXPECT_EQ(lastBody(bind)[u"isRenew"].toInt(), 0);
    EXPECT_EQ(toast(), u"添加成功"_s);
}

// The selector keeps its pager and grid across loads: a press begun on a
// page button while an answer arrives lands on the button the cashier
// pressed, the grid dragged sideways stays there when the next page comes,
// and a tap on a cell chooses its card without the grid being made anew.
// A card name typed while pages answer keeps every key in the selector's field.
TEST_F(MemberAssetsTest, a_card_name_typed_while_the_selectors_pages_answer_keeps_every_key) {
    const QString list = u"api/application/v1/memberCard/list"_s;
    backend.addRule({.path = list, .respond = [](const auto& r) { return pageOf(r, 11, brandCard); }});
    auto* s = open(new DialogMemberCardSelector(1001));
    ASSERT_TRUE(test::waitFor([&] { return !s->loading() && s->cards().size() == 5; }));
    QPointer<KeloFormInput> name = s->nameInput();
    // Keys are numbered from 0, so the loads alternate between page 1 and page 2. Each one is
    // answered in full before the next key, which gives every key a finished reload that could
    // have taken the focus.
    const auto typed = test::typeWhileBusy(name->field()->editor(), u"Gold"_s, [&](int key) {
        s->loadList(key % 2 + 1);
        test::waitFor([&] { return !s->loading(); });
    });
    EXPECT_TRUE(typed.focusKept) << "lost after key " << typed.lostAt;
    ASSERT_TRUE(name);
    EXPECT_EQ(s->nameInput(), name.data());
    EXPECT_EQ(name->text(), u"Gold"_s);
}

// The filter row is made once: a Reset sets its field and select in place,
// so the select the cashier opened stays open and the field keeps its focus.
TEST_F(MemberAssetsTest, the_selectors_reset_sets_its_filters_in_place) {
    const QString list = u"api/application/v1/memberCard/list"_s;
    backend.addRule({.path = list, .respond = [](const auto& r) { return pageOf(r, 11, brandCard); }});
    auto* s = open(new DialogMemberCardSelector(1001));
    ASSERT_TRUE(test::waitFor([&] { return !s->loading() && s->cards().size() == 5; }));
    QPointer<KeloFormInput> name = s->nameInput();
    QPointer<KeloFormSelect> state = s->findChild<KeloFormSelect*>(u"cardSelectorState"_s);
    ASSERT_TRUE(name && state);

    // A Reset between two keys empties the field and keeps its focus: the keys after it land.
    const auto typed = test::typeWhileBusy(name->field()->editor(), u"Gold"_s, [&](int key) {
        // The reset comes after "G" and "o" have been typed. It clears those two, and "l" and "d"
        // follow into the same field, which leaves "ld".
        if (key == 1) s->reset();
    });
    EXPECT_TRUE(typed.focusKept) << "lost after key " << typed.lostAt;
    ASSERT_TRUE(name);
    EXPECT_EQ(name->text(), u"ld"_s);

    // Reset while the sale-state select is open.
    state->openMenu();
    state->choose(1);  // on shelf
    ASSERT_TRUE(test::waitFor([&] { return !s->loading(); }));
    ASSERT_EQ(s->stateFilter(), 1);
    // The select is opened with a filter set, so the reset really has a value to change. It must
    // go back to "all" under the open menu without closing it.
    const bool open = test::selectStaysOpen(
        state.data(), [&] { return state && state->isOpen(); }, [&] { s->reset(); }, [&] { return !s->loading(); });
    EXPECT_TRUE(open) << "the Reset closed the open select";
    // If the row of filters were built again, these guarded pointers would be null or differ from
    // the dialog's current field.
    ASSERT_TRUE(name && state) << "the Reset made the filters anew";
    EXPECT_EQ(s->nameInput(), name.data());
    EXPECT_TRUE(name->text().isEmpty());
    EXPECT_EQ(state->selected().value.toLongLong(), -1);
    EXPECT_EQ(state->selected().label, t().customer.cardManage.selector.all);
    EXPECT_EQ(backend.requestsTo(list).last().queryValue(u"state"), u"-1"_s);
    EXPECT_EQ(backend.requestsTo(list).last().queryValue(u"title").value_or(u"x"_s), QString());
    state->closeMenu();
    closeDialogs();
}

TEST_F(MemberAssetsTest, the_selectors_pager_and_grid_outlive_its_answers) {
    const QString list = u"api/application/v1/memberCard/list"_s;
    backend.addRule({.path = list, .respond = [](const auto& r) { return pageOf(r, 11, brandCard); }});
    auto* s = open(new DialogMemberCardSelector(1001));
    ASSERT_TRUE(test::waitFor([&] { return !s->loading() && s->cards().size() == 5; }));
    const QPointer<KeloPagination> pager(s->pager());
    const QPointer<KeloTable> grid(s->table());
    ASSERT_TRUE(pager && grid);
    ASSERT_EQ(pager->pageButtons().size(), 3);
    const QPointer<KeloTapArea> second(pager->pageButtons().value(1));

    // Page 2 pressed while the list's answer arrives (a search sent before).
    const auto pressed = test::pressAcross(second.data(), [&] { s->loadList(1); }, [&] { return !s->loading(); });
    EXPECT_TRUE(pressed.kept) << "the page button was made anew under the finger";
    EXPECT_EQ(pressed.taps, 1);
    ASSERT_TRUE(test::waitFor([&] { return !s->loading() && s->page() == 2; }));
    EXPECT_EQ(backend.requestsTo(list).last().queryValue(u"page"), u"2"_s);
    EXPECT_EQ(pager.data(), s->pager());
    EXPECT_EQ(pager->pageButtons().value(1), second.data());
    EXPECT_EQ(pager->currentPage(), 2);
    EXPECT_TRUE(pager->isCurrentButton(1));

    // Dragged sideways, then the next page through the pager's own button.
    ASSERT_NE(grid->horizontalArea(), nullptr);
    QScrollBar* bar = grid->horizontalArea()->horizontalScrollBar();
    ASSERT_GT(bar->maximum(), 0) << "the grid is wider than the dialog";
    // The pager's own button goes from page 2 to page 3, so this also covers an answer with fewer
    // rows: the single card left takes the place of five.
    const auto moved = test::scrollThenReload(
        bar, bar->maximum() / 2, [&] { test::tapThroughWindow(pager->nextButton()); },
        [&] { return !s->loading() && s->page() == 3; });
    ASSERT_TRUE(moved.arrived);
    EXPECT_GT(moved.before, 0);
    EXPECT_EQ(moved.after, moved.before);
    EXPECT_EQ(grid.data(), s->table()) << "the grid was made anew";
    ASSERT_EQ(s->cards().size(), 1);

    // A tap on a cell chooses its card; the grid, its row and the pager stay.
    bar->setValue(0);
    test::settleInput();
    const QPointer<QWidget> row = grid->rowWidget(0);
    ASSERT_TRUE(row);
    const QPointer<QWidget> cell = row->findChildren<QWidget*>(u"cardSelectorCell"_s).value(1);
    ASSERT_TRUE(cell);
    test::tapThroughWindow(cell);
    // Page 3 starts at index 10, and 800 + 10 is 810.
    EXPECT_EQ(s->selectedId(), 810);
    EXPECT_TRUE(cell) << "the tapped cell was made anew";
    EXPECT_EQ(grid.data(), s->table());
    auto* mark = row->findChild<KeloRadioCircle*>();
    ASSERT_NE(mark, nullptr);
    EXPECT_TRUE(mark->isSelected());
    EXPECT_EQ(pager.data(), s->pager());

    // No card on a filter: the placeholder, and no pager for no pages.
    backend.addRule({.path = list, .respond = [](const auto& r) { return pageOf(r, 0, brandCard); }});
    s->setStateFilter(0);
    ASSERT_TRUE(test::waitFor([&] { return !s->loading(); }));
    // Grid and pager are hidden, not deleted. Both guarded pointers are still used here, and the
    // next answer with cards can show them again.
    EXPECT_FALSE(grid->isVisible());
    EXPECT_FALSE(pager->isVisible());
    EXPECT_TRUE(test::showsText(s, t().customer.cardManage.selector.noData));
    closeDialogs();
}

TEST_F(MemberAssetsTest, new_card_opens_the_purchase_page_for_the_member_and_only_success_refreshes) {
    backend.addRule(
        {.path = u"api/application/v1/memberCard/manageList"_s,
         .body = envelope(Json::object(
             {{u"canUseCount"_s, 0}, {u"expireCount"_s, 0}, {u"deleteCount"_s, 0}, {u"list"_s, Json::array()}}))});
    QList<std::pair<qint64, QString>> opened;
    Promise<QVariant> page;
    MemberSalePages pages;
    // Stands in for the purchase page. It records who it was opened for and from where, and hands
    // out a promise that the test resolves in place of the page.
    pages.memberCard = [&](const QWidget*, qint64 memberId, const QString& fromPath) {
        opened << std::pair{memberId, fromPath};
        page = Promise<QVariant>();
        return page.future();
    };
    scope.read(memberSalePagesProvider)->setState(std::move(pages));
    int refreshed = 0;
    auto* d = open(new DialogCardManage(
        1001,
        [&] {
            ++refreshed;
            return Future<bool>::ready(true);
        },
        u"/checkstand/menu"_s));
    ASSERT_TRUE(test::waitFor([&] { return d->openCardButton() != nullptr; }));
    // Closing without a result, the number 1 and the text "success" are tried in turn. Only the
    // text may refresh the member. The message log is cleared before each tap so that `keys()`
    // shows that tap's messages alone.
    for (const QVariant& result : {QVariant(), QVariant(1), QVariant(u"success"_s)}) {
        messages.clear();
        test::tap(d->openCardButton());
        ASSERT_EQ(opened.size(), 1);
        EXPECT_EQ(opened.last(), (std::pair{qint64(1001), u"/checkstand/menu"_s}));
        EXPECT_EQ(keys(), QStringList{u"closeBusy"_s});
        page.resolve(result);
        QCoreApplication::processEvents();
        opened.clear();
    }
    ASSERT_TRUE(test::waitFor([&] { return refreshed == 1; }));
    // A little more time, so that a late refresh caused by one of the first two results would
    // still be counted.
    test::spin(std::chrono::milliseconds(50));
    EXPECT_EQ(refreshed, 1);
    // The callbacks refer to locals of this test, while the scope belongs to the fixture and lives
    // longer. They are taken out before those locals end.
    scope.read(memberSalePagesProvider)->setState({});
    closeDialogs();
}

// --- Coupons -------------------------------------------------------------------------

TEST_F(MemberAssetsTest, coupons_page_by_twenty_to_the_end_and_the_gifted_tab_has_its_column) {
    const QString path = u"api/member/v1/member/coupon"_s;
    backend.addRule({.path = path, .respond = [](const fixture::RecordedRequest& r) {
                         // The unused tab has 45 coupons and the others one. A request without
                         // `state` reads as 0 and counts as the unused tab.
                         const qint64 n = queryInt(r, u"state") == 0 ? 45 : 1;
                         return pageOf(
                             r, n, memberCoupon,
                             Json::object({{u"canUseCount"_s, 45}, {u"notUseCount"_s, 0}, {u"transferCount"_s, 1}}));
                     }});
    auto* d = open(new DialogCouponManage(1001));
    ASSERT_TRUE(test::waitFor([&] { return d->shownRows() == 20; }));
    EXPECT_EQ(d->tabs()->items()[0]->label(), u"未使用45"_s);
    EXPECT_EQ(d->tabs()->items()[2]->label(), u"已转赠1"_s);
    // Page 1 gave 20 rows, page 2 makes 40 and page 3 adds the last 5. The grid's signal is sent
    // by hand, so this does not depend on scroll distances.
    for (int expected : {40, 45}) {
        emit d->table()->loadMore();
        ASSERT_TRUE(test::waitFor([&] { return d->shownRows() == expected; })) << expected;
    }
    EXPECT_EQ(d->table()->body()->footerText(), u"到底了"_s);
    emit d->table()->loadMore();
    test::spin(std::chrono::milliseconds(50));
    // Three pages, three requests: the call for more after the end has sent nothing.
    EXPECT_EQ(sent(path), 3);
    EXPECT_EQ(d->cellText(0, u"storeType"_s), u"全部"_s);
    EXPECT_EQ(d->cellText(1, u"storeType"_s), u"指定门店适用"_s);
    EXPECT_EQ(d->cellText(3, u"storeType"_s), u"-"_s);
    // The column named for the end time shows the whole span, start and end.
    EXPECT_EQ(d->cellText(0, u"endTime"_s), u"2026-12-01 00:00:00 - 2027-01-01 23:59:59"_s);
    auto keysOf = [&] {
        QStringList k;
        for (const auto& c : d->table()->spec().columns) k << c.key;
        return k;
    };
    EXPECT_FALSE(keysOf().contains(u"transferTime"_s));
    // The tab's value is the `state` sent to the back-end. Switching tabs starts again at page 1
    // although three pages of the other tab were loaded.
    d->tabs()->changed(QVariant(qint64(2)));
    ASSERT_TRUE(test::waitFor([&] { return d->shownRows() == 1 && keysOf().contains(u"transferTime"_s); }));
    EXPECT_EQ(backend.requestsTo(path).last().queryValue(u"state"), u"2"_s);
    EXPECT_EQ(backend.requestsTo(path).last().queryValue(u"page"), u"1"_s);
    closeDialogs();
}

TEST_F(MemberAssetsTest, a_coupon_delete_is_sent_once_silently_refused_and_reads_the_member_again) {
    const QString path = u"api/member/v1/member/coupon"_s;
    const QString del = u"api/member/v1/member/coupon-delete"_s;
    backend.addRule(
        {.path = path, .respond = [](const auto& r) { return pageOf(r, 2, memberCoupon, couponCounts(2)); }});
    backend.addRule({.path = del, .body = refusal(104410, u"优惠券已使用"_s), .delay = std::chrono::milliseconds(150)});
    backend.addRule({.path = u"api/store/v1/assistant/member/assistantMember"_s,
                     .body = envelope(Json::object({{u"id"_s, 1001}, {u"mobile"_s, u"13800000001"_s}}))});
    scope.read(customerInfoRpProvider);
    auto* d = open(new DialogCouponManage(1001));
    ASSERT_TRUE(test::waitFor([&] { return d->shownRows() == 2; }));
    MemberCouponListItem coupon = *MemberCouponListItem::fromJson(memberCoupon(0));
    d->showDeleteConfirm(coupon);
    auto* alert = dialog<KeloAlertCustom>();
    ASSERT_NE(alert, nullptr);
    test::tap(alert->footer()->confirmButton());
    test::tap(alert->footer()->confirmButton());
    ASSERT_TRUE(test::waitFor([&] { return sent(del) == 1; }));
    // 300 ms outlast the 150 ms delay of the refusal. By then the answer has come, and a second
    // request from the double tap would have been seen too.
    test::spin(std::chrono::milliseconds(300));
    EXPECT_EQ(sent(del), 1);
    EXPECT_EQ(dialog<KeloAlertCustom>(), alert) << "a refusal keeps the confirmation";
    EXPECT_TRUE(toast().isEmpty()) << "the delete is silent";
    EXPECT_EQ(sent(path), 1);
    // Accepted: the list from page 1, and the customer page's member read again.
    backend.addRule({.path = del, .body = envelope(Json())});
    // The alert that was refused is used again: its button must work once more, so the refusal has
    // to end the busy state.
    test::tap(alert->footer()->confirmButton());
    ASSERT_TRUE(test::waitFor(
        [&] { return !backend.requestsTo(u"api/store/v1/assistant/member/assistantMember"_s).isEmpty(); }));
    EXPECT_EQ(backend.requestsTo(u"api/store/v1/assistant/member/assistantMember"_s).last().queryValue(u"memberId"),
              u"1001"_s);
    EXPECT_EQ(lastBody(del)[u"id"].toInt(), 7000);
    EXPECT_EQ(lastBody(del)[u"memberId"].toInt(), 1001);
    // The second read is the one after the accepted delete. The refused attempt caused none.
    ASSERT_TRUE(test::waitFor([&] { return sent(path) == 2; }));
    EXPECT_EQ(dialog<DialogCouponManage>(), d);
    closeDialogs();
}

TEST_F(MemberAssetsTest, add_coupon_opens_the_sending_page_and_only_1_reloads) {
    backend.addRule({.path = u"api/member/v1/member/coupon"_s,
                     .respond = [](const auto& r) { return pageOf(r, 1, memberCoupon, couponCounts(1)); }});
    int refreshed = 0;
    auto* d = open(new DialogCouponManage(1001, [&] {
        ++refreshed;
        return Future<bool>::ready(true);
    }));
    ASSERT_TRUE(test::waitFor([&] { return d->addButton() != nullptr && d->shownRows() == 1; }));
    // Nothing, 0 and 1 come back from the sending page in turn. Each resolves the promise of the
    // push just made, so the loop must tap before it resolves.
    for (const QVariant& result : {QVariant(), QVariant(0), QVariant(1)}) {
        messages.clear();
        test::tap(d->addButton());
        ASSERT_EQ(assetNav->pushed.last(), u"/customer/send-coupon"_s);
        EXPECT_EQ(assetNav->arguments.last().toMap().value(u"memberId"_s).toLongLong(), 1001);
        EXPECT_EQ(keys(), QStringList{u"closeBusy"_s});
        assetNav->result.resolve(result);
        QCoreApplication::processEvents();
    }
    // Two reads in total: the one on opening and one for the result 1.
    ASSERT_TRUE(test::waitFor([&] { return refreshed == 1 && sent(u"api/member/v1/member/coupon"_s) == 2; }));
    // Without the permissions: no add button and "-" for every delete.
    closeDialogs();
    // The permissions are taken away while no dialog is open, so the next one is built without
    // them from the start.
    scope.read(accountPermRpProvider)->setState({});
    auto* plain = open(new DialogCouponManage(1001));
    ASSERT_TRUE(test::waitFor([&] { return plain->shownRows() == 1; }));
    test::spin(std::chrono::milliseconds(20));
    EXPECT_EQ(plain->addButton(), nullptr);
    ASSERT_NE(plain->table()->rowWidget(0), nullptr);
    EXPECT_TRUE(plain->table()->rowWidget(0)->findChildren<QWidget*>(u"memberAssetLink"_s).isEmpty());
    closeDialogs();
}

// --- Gift cards ------------------------------------------------------------------------

TEST_F(MemberAssetsTest, a_gift_cards_content_reads_by_its_kind) {
    // Kind 2 is cash and kind 3 a member card. Any other value falls back to the coupon count, as
    // kind 0 shows. The card holds all three contents in each case, so the kind alone decides.
    const struct {
        qint64 kind;
        QString text;
    } cases[] = {{2, u"￥50"_s}, {3, u"月享卡"_s}, {1, u"优惠券：3张"_s}, {0, u"优惠券：3张"_s}};
    for (const auto& c : cases)
        EXPECT_EQ(memberGiftContentText(*MemberGiftManageListItem::fromJson(giftCard(0, c.kind)), &scope), c.text)
            << c.kind;
}

TEST_F(MemberAssetsTest, gift_card_columns_follow_the_tab_and_a_redemption_needs_the_tick) {
    const QString path = u"api/application/v1/giftCard/memberCard"_s;
    const QString exchange = u"api/application/v1/giftCard/memberCardExchange"_s;
    backend.addRule({.path = path, .respond = [](const fixture::RecordedRequest& r) {
                         return pageOf(
                             r, 2, [](qint64 i) { return giftCard(i, 2); },
                             Json::object({{u"canUseCount"_s, 2}, {u"notUseCount"_s, 2}}));
                     }});
    auto* d = open(new DialogGiftManage(1001));
    ASSERT_TRUE(test::waitFor([&] { return d->shownRows() == 2; }));
    auto keysOf = [&] {
        QStringList k;
        for (const auto& c : d->table()->spec().columns) k << c.key;
        return k;
    };
    // The unredeemed tab ends in the redeem column and its time is when the card was paid for. The
    // redeemed tab has the giver instead, and its time is when the card was exchanged.
    EXPECT_EQ(keysOf(), (QStringList{u"giftCardName"_s, u"time"_s, u"orderCount"_s, u"operation"_s}));
    EXPECT_EQ(d->cellText(0, u"time"_s), u"2026-12-10 16:00:00"_s);
    d->tabs()->changed(QVariant(qint64(1)));
    ASSERT_TRUE(test::waitFor([&] { return keysOf().contains(u"fromText"_s); }));
    EXPECT_EQ(keysOf(), (QStringList{u"giftCardName"_s, u"time"_s, u"fromText"_s, u"orderCount"_s}));
    EXPECT_EQ(d->cellText(0, u"time"_s), u"2026-12-11 10:00:00"_s);
    d->tabs()->changed(QVariant(qint64(0)));
    // The third read belongs to the return to the unredeemed tab. Waiting for it to finish gives a
    // settled count to compare with below.
    ASSERT_TRUE(
        test::waitFor([&] { return keysOf().contains(u"operation"_s) && sent(path) == 3 && !d->list()->loading(); }));
    const qsizetype lists = sent(path);

    // Cancelled: nothing reloads.
    d->handleExchange(6100);
    auto* ex = dialog<DialogGiftExchange>();
    ASSERT_NE(ex, nullptr);
    test::tap(ex->footer()->cancelButton());
    test::flushDeletes();
    // Time for a reload to show up if the cancelled dialog had caused one.
    test::spin(std::chrono::milliseconds(30));
    EXPECT_EQ(sent(path), lists);

    backend.addRule({.path = exchange, .body = refusal(104410, u"礼品卡已兑换"_s)});
    d->handleExchange(6100);
    ex = dialog<DialogGiftExchange>();
    ASSERT_NE(ex, nullptr);
    // Without the tick, confirming gives a hint and sends nothing.
    ex->handleConfirm();
    EXPECT_EQ(toast(), u"请先勾选「确认兑换」"_s);
    EXPECT_EQ(sent(exchange), 0);
    // The wording beside the box works as well as the box, and both `ticked()` and the checkbox
    // have to follow.
    test::tap(ex->tickLabel());
    EXPECT_TRUE(ex->ticked());
    EXPECT_TRUE(ex->checkbox()->isChecked());
    ex->handleConfirm();
    ASSERT_TRUE(test::waitFor([&] { return toast() == u"礼品卡已兑换"_s; }));
    // After a refusal the dialog stays open with its tick still set, so the cashier can try again
    // directly.
    EXPECT_EQ(dialog<DialogGiftExchange>(), ex);
    EXPECT_TRUE(ex->ticked());
    backend.addRule({.path = exchange, .body = envelope(Json())});
    ex->handleConfirm();
    ex->handleConfirm();  // busy: the second does nothing
    ASSERT_TRUE(test::waitFor([&] { return dialog<DialogGiftManage>() == d && sent(path) == lists + 1; }));
    // One refused and one accepted. The confirm pressed while busy has not added a third.
    ASSERT_EQ(sent(exchange), 2);
    EXPECT_EQ(lastBody(exchange)[u"id"].toInt(), 6100);
    EXPECT_EQ(lastBody(exchange)[u"memberId"].toInt(), 1001);
    EXPECT_EQ(toast(), u"操作成功"_s);
    closeDialogs();
}

// The coupons' and the gift cards' grids are kept while their list is read
// again: the place scrolled to stays, and Delete or Redeem held while the
// answer comes opens its confirmation or redemption.
TEST_F(MemberAssetsTest, the_coupon_and_gift_card_grids_keep_their_place_and_a_press_across_a_reread) {
    {
        SCOPED_TRACE("coupons");
        const QString path = u"api/member/v1/member/coupon"_s;
        // Shared, because the rule stays with the back-end after this block has ended. Fourteen
        // rows fit on one page of 20, so each re-read is a single request, and they are enough to
        // make the grid scroll.
        auto count = std::make_shared<qint64>(14);
        backend.addRule({.path = path, .respond = [count](const auto& r) {
                             return pageOf(r, *count, memberCoupon, couponCounts(*count));
                         }});
        keepsGridAcrossRereads(open(new DialogCouponManage(1001)), path, count, u"删除"_s);
        // The press inside the helper has landed on Delete, so its confirmation must now be open.
        EXPECT_NE(dialog<KeloAlertCustom>(), nullptr) << "the delete asks first";
        closeDialogs();
    }
    {
        SCOPED_TRACE("gift cards");
        const QString path = u"api/application/v1/giftCard/memberCard"_s;
        auto count = std::make_shared<qint64>(14);
        backend.addRule({.path = path, .respond = [count](const fixture::RecordedRequest& r) {
                             return pageOf(
                                 r, *count, [](qint64 i) { return giftCard(i, 2); },
                                 Json::object({{u"canUseCount"_s, *count}, {u"notUseCount"_s, 0}}));
                         }});
        keepsGridAcrossRereads(open(new DialogGiftManage(1001)), path, count, u"兑换"_s);
        EXPECT_NE(dialog<DialogGiftExchange>(), nullptr);
        closeDialogs();
    }
}

// --- Screenshots -----------------------------------------------------------------------

TEST_F(MemberAssetsTest, screenshots) {
    backend.addRule({.path = u"api/sale/v1/collectionPoint/member/record"_s,
                     .respond = [](const auto& r) { return pageOf(r, 8, collectRecord); }});
    backend.addRule(
        {.path = u"api/application/v1/memberCard/manageList"_s, .respond = [](const fixture::RecordedRequest&) {
             Json::Array list{boundCard(5101, true), boundCard(5102, false)};
             return fixture::FixtureReply{
                 .body = envelope(Json::object(
                     {{u"canUseCount"_s, 2}, {u"expireCount"_s, 1}, {u"deleteCount"_s, 1}, {u"list"_s, Json(list)}}))};
         }});
    backend.addRule({.path = u"api/application/v1/memberCard/list"_s,
                     .respond = [](const auto& r) { return pageOf(r, 7, brandCard); }});
    backend.addRule({.path = u"api/member/v1/member/coupon"_s, .respond = [](const auto& r) {
                         return pageOf(
                             r, 6, memberCoupon,
                             Json::object({{u"canUseCount"_s, 6}, {u"notUseCount"_s, 1}, {u"transferCount"_s, 6}}));
                     }});
    backend.addRule(
        {.path = u"api/application/v1/giftCard/memberCard"_s, .respond = [](const fixture::RecordedRequest& r) {
             // The three cards get the kinds 1, 2 and 3, so one picture shows coupon, cash and
             // member card content.
             return pageOf(
                 r, 3, [](qint64 i) { return giftCard(i, 1 + i % 3); },
                 Json::object({{u"canUseCount"_s, 3}, {u"notUseCount"_s, 3}}));
         }});
    scope.read(accountPermRpProvider)
        ->setState({u"CheckstandCustomer.memberCard"_s, u"CheckstandCustomer.addMemberCard"_s,
                    u"CheckstandCustomer.addCoupon"_s, u"CheckstandCustomer.deleteCoupon"_s});
    // The body runs anew for each language. Dialogs are closed at its start and not at its end,
    // because what it leaves open is what the picture shows.
    inBothLanguages(u"collect_manage"_s, [&] {
        closeDialogs();
        auto* d = open(new DialogCollectManage(1001, collectInfo()));
        EXPECT_TRUE(test::waitFor([&] { return d->records().size() == 8; }));
    });
    inBothLanguages(u"collect_edit_deduct"_s, [&] {
        closeDialogs();
        open(new DialogCollectEdit(1001, collectInfo()))->setAdjustType(2);
    });
    for (qint64 tab : {1, 2})
        inBothLanguages(u"card_manage_tab%1"_s.arg(tab), [&] {
            closeDialogs();
            auto* d = open(new DialogCardManage(1001, {}));
            EXPECT_TRUE(test::waitFor([&] { return d->shownRows() == 2 && d->addCardButton(); }));
            if (tab != 1) {
                d->tabs()->changed(QVariant(tab));
                // Eight columns belong to tab 2. Waiting for them keeps the first tab's grid out
                // of the picture.
                EXPECT_TRUE(test::waitFor([&] { return d->table() && d->table()->spec().columns.size() == 8; }));
            }
        });
    inBothLanguages(u"card_manage_renew_confirm"_s, [&] {
        closeDialogs();
        auto* d = open(new DialogCardManage(1001, {}));
        EXPECT_TRUE(test::waitFor([&] { return d->shownRows() == 2; }));
        d->showRenewConfirm(*MemberCardManageListItem::fromJson(boundCard(5101, true)));
        EXPECT_NE(dialog<KeloAlertCustom>(), nullptr) << "the renewal asks first";
    });
    inBothLanguages(u"card_manage_delete_confirm"_s, [&] {
        closeDialogs();
        auto* d = open(new DialogCardManage(1001, {}));
        EXPECT_TRUE(test::waitFor([&] { return d->shownRows() == 2; }));
        d->showDeleteConfirm(*MemberCardManageListItem::fromJson(boundCard(5101, true)));
        EXPECT_NE(dialog<KeloAlertCustom>(), nullptr) << "the removal asks first";
    });
    inBothLanguages(u"card_selector"_s, [&] {
        closeDialogs();
        auto* s = open(new DialogMemberCardSelector(1001));
        EXPECT_TRUE(test::waitFor([&] { return !s->loading(); }));
        s->select(0);
    });
    inBothLanguages(u"coupon_manage_gifted"_s, [&] {
        closeDialogs();
        auto* d = open(new DialogCouponManage(1001));
        EXPECT_TRUE(test::waitFor([&] { return d->shownRows() == 6 && d->addButton(); }));
        d->tabs()->changed(QVariant(qint64(2)));
        // The gifted tab is recognised by its ten columns, as the row count alone is 6 on each tab
        // here.
        EXPECT_TRUE(test::waitFor([&] { return d->table()->spec().columns.size() == 10; }));
    });
    inBothLanguages(u"coupon_delete_confirm"_s, [&] {
        closeDialogs();
        auto* d = open(new DialogCouponManage(1001));
        EXPECT_TRUE(test::waitFor([&] { return d->shownRows() == 6; }));
        d->showDeleteConfirm(*MemberCouponListItem::fromJson(memberCoupon(0)));
        EXPECT_NE(dialog<KeloAlertCustom>(), nullptr) << "the removal asks first";
    });
    inBothLanguages(u"gift_manage"_s, [&] {
        closeDialogs();
        auto* d = open(new DialogGiftManage(1001));
        EXPECT_TRUE(test::waitFor([&] { return d->shownRows() == 3; }));
    });
    inBothLanguages(u"gift_exchange"_s, [&] {
        closeDialogs();
        // Opened by itself, with no list behind it, and ticked so that the picture shows the state
        // in which it can be sent.
        open(new DialogGiftExchange(6100, 1001))->setTicked(true);
    });
    // The last picture's dialog is still open at this point, as no further body follows to close
    // it.
    closeDialogs();
}

}  // namespace member_assets_test
