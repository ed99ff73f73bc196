// The smart coupon road against the fixture back-end: the permission at every
// step, the recommendations refused at opening, the answers to a send (sent,
// sent without notice, refused, refused with a fresh preview, failed, and
// unknown, after which only manual sending is offered), the heights by the
// notices, and the dialog's screens in both languages.
#include "pages/checkstand/components/tests/bag_test_support.h"
#include "pages/customer/customer_360/dialog_smart_coupon.h"
#include "provider/app_wide/app_state_providers.h"
#include "support/cashier.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_label.h"

#include <QLabel>

#include <gtest/gtest.h>

using namespace kelo;
using namespace Qt::StringLiterals;

namespace c360_coupon_test {

// requestsTo() compares the end of a recorded path with this, so whatever prefix the request
// carries in front of it does not matter.
const QString kPreviewPath = u"api/member/v1/operation/customerOperationCouponPreview"_s;
const QString kSendPath = u"api/member/v1/operation/customerOperationCouponSend"_s;

// A coupon that opening accepts as it stands: 5 off from 30, valid for 7 days. The tests spoil one
// field at a time with with() and without(), so a failing case points at a single check.
Json coupon() {
    return Json::object({{"enabled", true}, {"couponId", 501}, {"actionCode", "smart_coupon"}, {"title", "满30减5"},
                         {"purpose", "提升复购"}, {"couponPrice", 5.0}, {"thresholdPrice", 30.0}, {"validDays", 7}});
}

// By default one notice is closed (subscribe) and one is open (sms), the middle case for the
// dialog's height. The coupon is taken as given, so a spoilt one can be wrapped in an otherwise
// good answer.
Json preview(const Json& c = coupon(), bool subscribe = false, bool sms = true) {
    return Json::object({{"enabled", true}, {"hasRecommendation", true}, {"coupon", c}, {"subscribeNoticeOpen", subscribe},
                         {"smsNoticeOpen", sms}});
}

// The envelope of an accepted request: code 0 with the payload under data. Refusals are written
// out in full where they are needed, since their code is what matters there.
Json ok(const Json& data) { return Json::object({{"code", 0}, {"msg", ""}, {"data", data}}); }

// Copies the object field by field and leaves out the one named; a key that is not there gives an
// equal copy.
Json without(Json object, const char* key) {
    Json::Object kept;
    for (const auto& [k, v] : object.toObject())
        if (k != QLatin1StringView(key)) kept.push_back({k, v});
    return Json(kept);
}

// Replaces the value of a field that is already there and keeps the order. A key the object lacks
// is not added, so callers must name a field that coupon() or preview() sets.
Json with(Json object, const char* key, const Json& value) {
    Json::Object out;
    for (const auto& [k, v] : object.toObject()) out.push_back({k, k == QLatin1StringView(key) ? value : v});
    return Json(out);
}

class SmartCouponTest : public bag_test::BagScreenTest {
protected:
    void SetUp() override {
        BagScreenTest::SetUp();
        // setState replaces the whole permission set, so a test takes the permission away again by
        // setting an empty one.
        scope.read(accountPermRpProvider)->setState({u"CheckstandCustomer.addCoupon"_s});
        CustomerCouponHooks hooks;
        // Stands in for coupon management: it notes the member id and answers at once, so manual
        // sending shows up as an entry in manualOpened and the road can end without another
        // dialog.
        hooks.couponManage = [this](const QWidget*, qint64 memberId, std::function<Future<bool>()>) {
            manualOpened << memberId;
            return Future<DialogResult>::ready(DialogResult{});
        };
        scope.read(customerCouponHooksProvider)->setState(std::move(hooks));
        CustomerRecommendedAction a;
        a.actionType = u"coupon"_s;
        a.actionCode = u"smart_coupon"_s;
        // The line break matters: the dialog takes the first line as its headline and the rest as
        // its detail.
        a.content = u"发一张满30减5的券\n她上次来已过两周"_s;
        actions = {a};
    }
    // 88 is the member id that manualOpened is later compared with. The callback counts how often
    // the dialog asks its opener to read the member again.
    Future<bool> open() {
        return showCustomerSmartCouponDialog(host, actions, 88, [this] {
            ++refreshed;
            return Future<bool>::ready(true);
        });
    }
    // A dialog that has closed may still be found among the navigator's children, so only an open
    // one counts. Null is how the tests read "closed" or "never opened".
    DialogSmartCoupon* dialog() const {
        for (DialogSmartCoupon* d : navigator->findChildren<DialogSmartCoupon*>())
            if (d->isOpen()) return d;
        return nullptr;
    }
    // Opens without waiting for the end: the future is kept in road, and roadDone turns true once
    // the dialog has finished. The check is an EXPECT because an ASSERT cannot be used in a
    // function that returns a value, so callers assert the pointer themselves.
    DialogSmartCoupon* openDialog() {
        road = open();
        road.then(&receiver, [this](bool) { roadDone = true; });
        DialogSmartCoupon* d = nullptr;
        EXPECT_TRUE(test::waitFor([&] { return (d = dialog()) != nullptr && d->isVisible(); }));
        return d;
    }
    int requestsTo(const QString& path) const {
        int n = 0;
        // The comparison counts as 0 or 1, so n is the number of matching requests since the last
        // clearRequests().
        for (const auto& r : backend.requests()) n += r.path.endsWith(path);
        return n;
    }
    QString toast() const { return navigator->overlay()->toastText(); }
    QList<CustomerRecommendedAction> actions;
    QList<qint64> manualOpened;
    int refreshed = 0;
    Future<bool> road;
    // openDialog() does not reset this, so a test that opens the dialog more than once must set it
    // to false before each opening, or its wait for the end passes at once.
    bool roadDone = false;
};

TEST_F(SmartCouponTest, without_the_permission_nothing_is_asked) {
    scope.read(accountPermRpProvider)->setState({});
    EXPECT_FALSE(await(open()));
    EXPECT_EQ(toast(), t().customer.customerDetail.smartCoupon.noPermission);
    // The permission comes before the preview request, so without it the back-end hears nothing.
    EXPECT_EQ(requestsTo(kPreviewPath), 0);
}

TEST_F(SmartCouponTest, unusable_recommendations_are_refused_at_opening) {
    const struct {
        const char* what;
        Json body;
    } cases[] = {
        {"no couponId", without(coupon(), "couponId")},     {"no actionCode", without(coupon(), "actionCode")},
        {"no title", without(coupon(), "title")},           {"no couponPrice", without(coupon(), "couponPrice")},
        {"no thresholdPrice", without(coupon(), "thresholdPrice")}, {"no validDays", without(coupon(), "validDays")},
        {"a blank title", with(coupon(), "title", Json(u"  "_s))}, {"a negative threshold", with(coupon(), "thresholdPrice", Json(-1.0))},
        {"validDays 0", with(coupon(), "validDays", Json(qint64(0)))},
    };
    // The rules are cleared in each round so that the body of the case before cannot answer this
    // one.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        backend.clearRules();
        backend.addRule({.path = kPreviewPath, .body = ok(preview(c.body))});
        EXPECT_FALSE(await(open()));
        EXPECT_EQ(toast(), t().customer.customerDetail.smartCoupon.invalidCoupon);
        EXPECT_FALSE(dialog());
        // Hidden so that the next case has to raise its own toast and cannot pass on this one.
        navigator->overlay()->hideToast();
    }
}

TEST_F(SmartCouponTest, a_recommendation_that_needs_manual_sending_opens_coupon_management) {
    // These answers are well formed but leave nothing to send from here: switched off, no
    // recommendation, no coupon, or a price of 0. A price of 0 leads to manual sending, while a
    // missing price is refused as an invalid coupon.
    for (const Json& body : {with(preview(), "enabled", Json(false)), with(preview(), "hasRecommendation", Json(false)),
                             without(preview(), "coupon"), preview(with(coupon(), "couponPrice", Json(0.0)))}) {
        backend.clearRules();
        backend.addRule({.path = kPreviewPath, .body = ok(body)});
        // Emptied for each body, so the comparison below also proves that coupon management opened
        // exactly once.
        manualOpened.clear();
        (void)await(open());
        EXPECT_EQ(manualOpened, QList<qint64>{88});
        EXPECT_FALSE(dialog());
    }
}

TEST_F(SmartCouponTest, heights_follow_the_notices_and_the_content_the_action) {
    // Before a preview is known the height is the same as with both notices open: 369, with no
    // room for a notice line.
    EXPECT_EQ(DialogSmartCoupon::heightFor(std::nullopt, 768), 369);
    CustomerOperationCouponPreview p;
    p.subscribeNoticeOpen = p.smsNoticeOpen = true;
    EXPECT_EQ(DialogSmartCoupon::heightFor(p, 768), 369);
    p.subscribeNoticeOpen = p.smsNoticeOpen = false;
    // Both notices closed add 80 to the 369, which is 40 for each closed one.
    EXPECT_EQ(DialogSmartCoupon::heightFor(p, 768), 449);
    // The 449 wanted is more than 400 - 80 = 320, so the limit wins.
    EXPECT_EQ(DialogSmartCoupon::heightFor(p, 400), 320) << "at most the screen height less 80";
    EXPECT_EQ(DialogSmartCoupon::widthFor(1024), 376);
    backend.addRule({.path = kPreviewPath, .body = ok(preview())});
    DialogSmartCoupon* d = openDialog();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->headline(), u"发一张满30减5的券"_s);
    EXPECT_EQ(d->detail(), u"她上次来已过两周"_s);
    // The default preview has only the subscribe notice closed: 369 + 40 = 409.
    EXPECT_EQ(d->height(), 409);
    inBothLanguages(u"smart_coupon_dialog"_s, [] {});
    // Finishing with no result closes the dialog, so none is left open when the test ends.
    d->finish(std::nullopt);
}

TEST_F(SmartCouponTest, answers_to_a_send) {
    const auto& tx = t().customer.customerDetail.smartCoupon;
    // Only an answer with ok true closes the dialog. A refusal from 100000 up, or ok false, is a
    // definite no and leaves it open. An answer that does not tell whether the coupon went out (no
    // data, a code below 100000, a dropped connection) makes the result unknown. Code 100002 also
    // fetches a fresh preview, which is why it counts two previews and leaves no message, only the
    // toast.
    const struct {
        const char* what;
        std::optional<Json> answer;  // none: the connection is dropped
        bool closes;
        QString toast;
        QString message;
        int previews;  // preview requests in all
        bool unknown;
    } cases[] = {
        {"sent", ok(Json::object({{"ok", true}})), true, tx.sendSuccess, {}, 1, false},
        {"sent without notice", ok(Json::object({{"ok", true}, {"notificationWarning", true}})), true, tx.notificationWarning, {}, 1, false},
        {"refused", Json::object({{"code", 100001}, {"msg", "已达上限"}, {"data", nullptr}}), false, u"已达上限"_s, u"已达上限"_s, 1, false},
        {"refused, preview again", Json::object({{"code", 100002}, {"msg", "券已变更"}, {"data", nullptr}}), false, u"券已变更"_s, {}, 2, false},
        {"not sent", ok(Json::object({{"ok", false}})), false, {}, tx.sendFailed, 1, false},
        {"code 0 without data", Json::object({{"code", 0}, {"msg", ""}, {"data", nullptr}}), false, {}, tx.unknownResult, 1, true},
        {"a code below 100000", Json::object({{"code", 500}, {"msg", "err"}, {"data", nullptr}}), false, {}, tx.unknownResult, 1, true},
        {"no answer", std::nullopt, false, {}, tx.unknownResult, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        backend.clearRules();
        // Requests are counted from zero in each case; otherwise the sends of earlier cases would
        // add up.
        backend.clearRequests();
        navigator->overlay()->hideToast();
        refreshed = 0;
        roadDone = false;
        backend.addRule({.path = kPreviewPath, .body = ok(preview())});
        if (c.answer) backend.addRule({.path = kSendPath, .body = *c.answer});
        else backend.addRule({.path = kSendPath, .action = fixture::FixtureAction::Drop});
        DialogSmartCoupon* d = openDialog();
        ASSERT_TRUE(d);
        test::tap(d->footer()->confirmButton());
        // Waiting for the request first matters, because sending() may still be false before the
        // tap has taken effect. The dialog is looked up anew each time since a successful send
        // closes it.
        ASSERT_TRUE(test::waitFor([&] { return requestsTo(kSendPath) == 1 && (!dialog() || !dialog()->sending()); }));
        // The refusal with 100002 starts a second preview after the send has ended; without this
        // wait its requests and message would be read too early.
        ASSERT_TRUE(test::waitFor([&] { return !dialog() || !dialog()->loading(); }));
        EXPECT_EQ(dialog() == nullptr, c.closes);
        // An empty toast in the table means it is not checked, not that none may appear.
        if (!c.toast.isEmpty()) {
            EXPECT_EQ(toast(), c.toast);
        }
        EXPECT_EQ(requestsTo(kPreviewPath), c.previews);
        // From here on the dialog is gone, so the checks on its message below must be skipped.
        if (c.closes) {
            ASSERT_TRUE(test::waitFor([&] { return roadDone; }));
            EXPECT_EQ(refreshed, 1) << "the member and the analysis are read again";
            continue;
        }
        EXPECT_EQ(dialog()->message(), c.message);
        EXPECT_EQ(dialog()->resultUnknown(), c.unknown);
        // With an unknown result the coupon may already have gone out, so the confirm button
        // changes its meaning: the same tap that sent before now opens coupon management.
        if (c.unknown) {
            EXPECT_EQ(dialog()->footer()->confirmButton()->text(), tx.manualSend);
            manualOpened.clear();
            // A reload would bring back a sendable coupon, so refresh() has to do nothing in this
            // state; the preview count stays at 1.
            dialog()->refresh();
            EXPECT_EQ(requestsTo(kPreviewPath), 1) << "no reload once the result is unknown";
            test::tap(dialog()->footer()->confirmButton());
            ASSERT_TRUE(test::waitFor([&] { return roadDone; }));
            EXPECT_EQ(manualOpened, QList<qint64>{88}) << "only manual sending is left";
            EXPECT_EQ(requestsTo(kSendPath), 1) << "never sent twice";
            continue;
        }
        // A refused dialog stays open. It must be closed here, or the next openDialog() would find
        // this one instead of its own.
        dialog()->finish(std::nullopt);
        ASSERT_TRUE(test::waitFor([&] { return roadDone; }));
    }
}

TEST_F(SmartCouponTest, the_permission_is_checked_again_at_the_send) {
    backend.addRule({.path = kPreviewPath, .body = ok(preview())});
    DialogSmartCoupon* d = openDialog();
    ASSERT_TRUE(d);
    // The permission is lost after the dialog has opened, so the check at opening no longer helps
    // and the send has to ask again.
    scope.read(accountPermRpProvider)->setState({});
    test::tap(d->footer()->confirmButton());
    // That a request does not come cannot be waited for, so the loop runs for a while to give a
    // wrong one time to appear.
    test::spin(std::chrono::milliseconds(100));
    EXPECT_EQ(toast(), t().customer.customerDetail.smartCoupon.noPermission);
    EXPECT_EQ(requestsTo(kSendPath), 0);
    // The link ends the road even without the permission, but the coupon management behind it
    // stays closed.
    test::tap(d->manualLink());
    ASSERT_TRUE(test::waitFor([&] { return roadDone; }));
    EXPECT_TRUE(manualOpened.isEmpty()) << "nor does manual sending open without it";
}

TEST_F(SmartCouponTest, another_store_closes_the_dialog_even_while_sending) {
    backend.addRule({.path = kPreviewPath, .body = ok(preview())});
    // The 300 ms keep the send in flight long enough for the store to change before its answer
    // comes.
    backend.addRule({.path = kSendPath, .body = ok(Json::object({{"ok", true}})), .delay = std::chrono::milliseconds(300)});
    DialogSmartCoupon* d = openDialog();
    ASSERT_TRUE(d);
    test::tap(d->footer()->confirmButton());
    ASSERT_TRUE(test::waitFor([&] { return d->sending(); }));
    scope.read(storeIdProvider)->setState(108);
    ASSERT_TRUE(test::waitFor([&] { return roadDone; }));
    EXPECT_FALSE(dialog());
    // 400 ms outlast the 300 ms of the answer, so the checks below run after it has arrived and
    // not merely before it.
    test::spin(std::chrono::milliseconds(400));
    EXPECT_EQ(refreshed, 0) << "the late answer changes nothing";
    EXPECT_NE(toast(), t().customer.customerDetail.smartCoupon.sendSuccess);
}

// A fresh preview arriving under the finger keeps the dialog's controls:
// "Manual select" held while it comes ends as one tap, and the headline and
// the coupon show what the answer says.
TEST_F(SmartCouponTest, a_press_across_a_fresh_preview_lands) {
    backend.addRule({.path = kPreviewPath, .body = ok(preview())});
    DialogSmartCoupon* d = openDialog();
    ASSERT_TRUE(d);
    // This answer is for the reload. It comes 50 ms late so that the finger is already down when
    // the preview arrives.
    backend.addRule({.path = kPreviewPath, .body = ok(preview(with(coupon(), "title", Json(u"满50减8"_s)))),
                     .delay = std::chrono::milliseconds(50)});
    // A QPointer turns null when its object is destroyed, so a link that was rebuilt would not go
    // unnoticed.
    const QPointer<KeloTapArea> manual = d->manualLink();
    ASSERT_TRUE(manual);
    // The press begins, refresh() runs under it, and the release comes only once the second
    // preview has been taken in.
    const auto pressed = test::pressAcross(manual.data(), [&] { d->refresh(); },
                                           [&] { return requestsTo(kPreviewPath) == 2 && !d->loading(); });
    EXPECT_TRUE(pressed.kept) << "Manual select was made anew under the finger";
    EXPECT_EQ(pressed.taps, 1);
    ASSERT_TRUE(test::waitFor([&] { return roadDone; }));
    EXPECT_EQ(manualOpened, QList<qint64>{88});
}

// The dialog shows what each state says on the widgets it has: loading,
// the coupon, a refusal's message; the texts follow the preview.
TEST_F(SmartCouponTest, the_shown_texts_follow_the_preview_and_the_message) {
    backend.addRule({.path = kPreviewPath, .body = ok(preview())});
    DialogSmartCoupon* d = openDialog();
    ASSERT_TRUE(d);
    // Visibility is judged relative to the dialog, so a label hidden by the dialog itself or by
    // one of its parts is left out whatever surrounds the dialog.
    auto shown = [&] {
        QStringList texts;
        for (QLabel* l : d->findChildren<QLabel*>())
            if (l->isVisibleTo(d) && !l->text().isEmpty()) texts << l->text();
        for (KeloElidedLabel* l : d->findChildren<KeloElidedLabel*>())
            if (l->isVisibleTo(d)) texts << l->text();
        return texts;
    };
    EXPECT_TRUE(shown().contains(u"满30减5"_s));
    EXPECT_FALSE(shown().contains(t().common.pleaseWait));
    // The refusal takes a moment, so the wait is on screen while it comes.
    backend.addRule({.path = kPreviewPath,
                     .body = Json::object({{"code", 100003}, {"msg", "暂无推荐"}, {"data", nullptr}}),
                     .delay = std::chrono::milliseconds(1500)});
    d->refresh();
    test::settleInput();
    EXPECT_TRUE(shown().contains(t().common.pleaseWait));
    ASSERT_TRUE(test::waitFor([&] { return !d->loading(); }));
    test::settleInput();
    EXPECT_FALSE(shown().contains(t().common.pleaseWait));
    EXPECT_FALSE(shown().contains(u"满30减5"_s)) << "no coupon once the preview failed";
    EXPECT_TRUE(shown().contains(u"暂无推荐"_s));
    // The good answer has to clear the refusal's message as well as bring the new title. Both
    // notices are open here, unlike in the default preview, so the notice section has no reason to
    // show.
    backend.addRule({.path = kPreviewPath, .body = ok(preview(with(coupon(), "title", Json(u"满50减8"_s)), true, true))});
    d->refresh();
    ASSERT_TRUE(test::waitFor([&] { return !d->loading(); }));
    test::settleInput();
    EXPECT_TRUE(shown().contains(u"满50减8"_s));
    EXPECT_FALSE(shown().contains(u"暂无推荐"_s));
    EXPECT_FALSE(shown().contains(t().customer.customerDetail.smartCoupon.notifications)) << "both notices are open";
    d->finish(std::nullopt);
}

}  // namespace c360_coupon_test
