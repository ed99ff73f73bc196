// The operator bar on a 1024 × 700 route stack against the fixture back-end:
// taps run the operations end to end (the accept confirmation sending one
// request for two quick taps, the pay-later cancel with its print choice, the
// whole-order cancel with or without the authorising account, the refund
// menu), the legacy-refund notice, the table shortcut outside desk mode, the
// rebuild on a permission change, and zh/en screenshots of the bar.
#include "order_dialogs_test_support.h"
#include "pages/order/detail/order_detail_rp.h"
#include "pages/order/dialogs/order_reject_dialog.h"
#include "pages/order/print/order_print_dialog.h"
#include "pages/order/refund/partial/order_refund_partial.h"
#include "pages/order/widgets/operator/order_operator.h"
#include "pages/order/widgets/reason/order_cancel_dialog.h"
#include "pages/order/widgets/reason/order_reject_auth_dialog.h"
#include "pages/order/widgets/reason/order_remark_dialog.h"
#include "provider/app_wide/app_state_providers.h"
#include "provider/app_wide/settle_cart_type.h"
#include "widgets/common/kelo_checkbox.h"
#include "widgets/common/kelo_form_input.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_text_controller.h"
#include "support/cashier.h"

#include <QFile>
#include <QVBoxLayout>

using namespace kelo;
using namespace std::chrono_literals;
using namespace Qt::Literals::StringLiterals;

namespace order_operator_test {

// Builds the back-end's full answer for one order, wrapper included, as the fetch expects it. The
// defaults make a completed dine-in order without refunds, so a test states only what it changes.
Json operatorDetail(qint64 id, const std::function<void(Json&)>& edit) {
    QFile file(QStringLiteral(KELO_MODEL_FIXTURES "/OrderDetailInterface.json"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    Json answer = Json::parse(file.readAll()).value();
    // Points into the answer, so the changes below land in what is returned.
    Json* d = answer.find(u"data");
    d->set(QStringLiteral("id"), id);
    d->set(QStringLiteral("orderType"), 2);
    d->set(QStringLiteral("state"), 40);
    d->set(QStringLiteral("payMode"), 0);
    d->set(QStringLiteral("isAfterPay"), false);
    d->set(QStringLiteral("isGoodsBooking"), 0);
    // Written as JSON null, the absent abnormal type, so the order starts without a refund
    // problem.
    d->set(QStringLiteral("abnormalType"), nullptr);
    d->set(QStringLiteral("canRefund"), false);
    d->set(QStringLiteral("canRefundOrder"), false);
    d->set(QStringLiteral("canRefundPartPrice"), false);
    d->set(QStringLiteral("canReverseCheckout"), false);
    // Late enough for the order to count as one from after the upgrade. With a date such as
    // 2025-08-01 a tap on refund brings up the legacy notice instead of the refund page.
    d->set(QStringLiteral("createTime"), QStringLiteral("2026-12-17 10:02:13"));
    d->find(u"vazovevOrder")->set(QStringLiteral("vazovevSource"), 0);
    // Runs last, so a test can override each default above. It receives the "data" object and not
    // the wrapper.
    if (edit) edit(*d);
    return answer;
}

// Code 0 is the success answer. Another code makes a refusal, which the authorisation test uses to
// keep its dialog open.
Json okEnvelope(qint64 code = 0) { return Json::object({{"code", code}, {"msg", code == 0 ? "ok" : "refused"}}); }

// Puts a real bar on a page of the route stack and feeds it through its two sources, the rights
// and the loaded order. A test usually calls permit() and then load(), taps a button, and reads
// the requests that reached the fixture back-end.
class OrderOperatorTest : public test::OrderDialogTest {
protected:
    void SetUp() override {
        // The base goes first because the back-end, the stack and the navigator used below are
        // inherited from it.
        test::OrderDialogTest::SetUp();
        // The detail state toasts through the application's navigator.
        Global::setNavigator(&nav);
        // An empty print log, so the back-end reports no printed tickets to the tests here.
        backend.addRule({.method = "GET", .path = "api/brand/v1/printer/store/brandPrinterTimesLogList",
                         .body = Json::object({{"code", 0}, {"msg", "ok"},
                                               {"data", Json::object({{"list", Json::array()}})}})});
        page = new QWidget;
        stack.pushPage(page, QStringLiteral("/order-list"));
        auto* v = new QVBoxLayout(page);
        v->setContentsMargins(0, 0, 0, 0);
        // The stretch takes the free height and keeps the bar at the bottom edge of the page.
        v->addStretch(1);
        rp = new OrderDetailRp(page);
        bar = new OrderOperator(rp, true, page);
        v->addWidget(bar);
    }
    void TearDown() override {
        // One test sets this variable. Unsetting it here covers the case where that test stops
        // early on a failed assertion.
        qunsetenv("KELO_AES_KEY");
        // Global holds a plain pointer to the fixture's navigator, so it is cleared before the
        // fixture is taken down.
        Global::setNavigator(nullptr);
        test::OrderDialogTest::TearDown();
    }
    // Replaces the rights instead of adding to them, and sets the authorisation fallback in the
    // same call. A later permit() with keys alone therefore also switches the fallback off again.
    void permit(const QStringList& keys, bool fallback = false) {
        scope.read(accountPermRpProvider)->setState(keys);
        // Works on a copy of the current setting and writes it back, so the settings other than
        // the refund part keep their values.
        GeneralSettingInterfaceModel setting = scope.read(generalSettingRpProvider)->state();
        setting.refundSetting = RefundSettingModel{.cashierAccountAuth = fallback};
        scope.read(generalSettingRpProvider)->setState(setting);
    }
    // Loads order 70001 with `edit` applied.
    void load(const std::function<void(Json&)>& edit = {}) {
        // Tests that load several times register this path again with another edit and count on
        // getting the newest answer.
        backend.addRule({.method = "GET", .path = "api/order/v1/order/detail", .body = operatorDetail(70001, edit)});
        ASSERT_TRUE(await(rp->fetch(70001)));
        // Gives work that follows the load time to run, so that its requests fall before the
        // clearing below. Tests can then count from zero: one detail request afterwards means one
        // reload.
        test::spin(50ms);
        backend.clearRequests();
    }
    // Null when the bar does not offer the action, which is how the tests check that a button is
    // absent.
    KeloButton* button(const char* action) const { return bar->buttonFor(QString::fromLatin1(action)); }
    // Gives an empty Json when nothing was sent to the path, so a comparison with the expected
    // body fails instead of reading past an empty list.
    Json lastBody(const char* path) const {
        const auto sent = backend.requestsTo(QString::fromLatin1(path));
        return sent.isEmpty() ? Json() : sent.last().bodyJson().value();
    }

    QWidget* page = nullptr;
    OrderDetailRp* rp = nullptr;
    OrderOperator* bar = nullptr;
};

// Covers the bar's two triggers apart from each other: the first load takes it from height 0 to
// its full height, and a change of rights alone brings the accept button.
TEST_F(OrderOperatorTest, no_order_no_bar_and_a_permission_change_rebuilds_it) {
    EXPECT_EQ(bar->height(), 0);
    EXPECT_EQ(bar->printButton(), nullptr);
    permit({});
    load([](Json& d) { d.set(QStringLiteral("state"), 10); });
    EXPECT_EQ(bar->height(), OrderOperator::kHeight);
    EXPECT_EQ(button("accept"), nullptr);
    // No load follows, so the button can appear only if the bar listens to the permission provider
    // itself.
    permit({QStringLiteral("CheckstandOrder.accept")});
    ASSERT_NE(button("accept"), nullptr);
    EXPECT_EQ(button("accept")->height(), 44);
}

TEST_F(OrderOperatorTest, two_quick_taps_on_the_accept_confirmation_send_one_request) {
    permit({QStringLiteral("CheckstandOrder.accept")});
    load([](Json& d) { d.set(QStringLiteral("state"), 10); });
    // The delay keeps the first request unanswered while the second tap arrives. With an instant
    // answer the dialog could close between the taps and the guard would go untested.
    backend.addRule({.method = "POST", .path = "api/order/v1/order/accept", .body = okEnvelope(), .delay = 150ms});
    tapNow(button("accept"));
    auto* alert = top<KeloAlertCustom>();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->height(), 152);
    EXPECT_EQ(alert->header()->titleLabel()->text(), t().order.operator_.confirmDialogs.acceptTitle);
    tapNow(alert->footer()->confirmButton());
    // Taps the same button while the dialog is still open and its request is under way.
    tapNow(alert->footer()->confirmButton());
    ASSERT_TRUE(test::waitFor([&] { return stack.dialogCount() == 0; }));
    // Checked after the dialog has closed, when a second request would already have been sent.
    EXPECT_EQ(backend.requestsTo(u"api/order/v1/order/accept").size(), 1);
    EXPECT_EQ(lastBody("api/order/v1/order/accept")[u"id"].toInt(), 70001);
    EXPECT_EQ(nav.toasts.count(t().order.operator_.operationSuccess), 1);
    // The busy mark must be down again once the operation has ended.
    EXPECT_FALSE(rp->operating());
}

// The same operation is confirmed with different words: type 1 is told about the delivery, type 2
// about the pickup. No rights are given, since finish-make asks for none.
TEST_F(OrderOperatorTest, finish_make_says_what_follows_for_the_order_type) {
    for (qint64 type : {1, 2}) {
        SCOPED_TRACE(type);
        load([type](Json& d) {
            d.set(QStringLiteral("state"), 20);
            d.set(QStringLiteral("orderType"), type);
        });
        tapNow(button("finish-make"));
        auto* alert = top<KeloAlertCustom>();
        ASSERT_NE(alert, nullptr);
        const auto& tr = t().order.operator_.confirmDialogs;
        EXPECT_EQ(alert->contentLabel()->text(), type == 1 ? tr.finishMakeDeliveryContent : tr.finishMakePickupContent);
        // Leaving by cancel must send nothing. It also clears the stack, so that in the second
        // round top() finds the new alert and not the old one.
        tapNow(alert->footer()->cancelButton());
        ASSERT_TRUE(test::waitFor([&] { return stack.dialogCount() == 0; }));
        EXPECT_TRUE(backend.requestsTo(u"api/order/v1/order/finish-make").isEmpty());
    }
}

TEST_F(OrderOperatorTest, a_pay_later_cancel_sends_close_type_8_with_the_print_choice) {
    load([](Json& d) {
        // State 20 with pay mode 1 is what offers cancel-postpaid in place of a refund.
        d.set(QStringLiteral("state"), 20);
        d.set(QStringLiteral("payMode"), 1);
    });
    backend.addRule({.method = "POST", .path = "api/order/v1/order/cancel", .body = okEnvelope()});
    tapNow(button("cancel-postpaid"));
    auto* dialog = top<OrderCancelDialog>();
    ASSERT_NE(dialog, nullptr);
    // The box starts ticked, so one tap clears it; that is why the body below carries orderPrint
    // false.
    tapNow(dialog->printBox());
    tapNow(dialog->footer()->confirmButton());
    ASSERT_TRUE(test::waitFor([&] { return !backend.requestsTo(u"api/order/v1/order/cancel").isEmpty(); }));
    // Compared as written text, so the order of the keys and the explicit nulls count too. Nobody
    // authorises this cancel, hence the null account and password.
    EXPECT_EQ(Json::write(lastBody("api/order/v1/order/cancel")),
              QByteArray(R"({"id":70001,"closeType":8,"orderPrint":false,"authAccount":null,"authPassword":null,"refundType":null,"isShop":0})"));
}

// Follows one cancel through two answers: the first is refused and leaves the authorisation dialog
// open, the second succeeds and closes everything.
TEST_F(OrderOperatorTest, a_whole_order_cancel_without_the_right_asks_for_an_authorising_account) {
    // In place before the password is sent further down.
    qputenv("KELO_AES_KEY", "0123456789abcdef0123456789abcdef");
    // No right but the fallback: the reject button is offered, while the decision's cancelRight is
    // false, and this is what leads to the authorisation.
    permit({}, true);
    load([](Json& d) {
        // Type 4 sends the cancel to the shop path with isShop 1. The type 2 order in the next
        // test uses the order path with isShop 0.
        d.set(QStringLiteral("orderType"), 4);
        d.set(QStringLiteral("canRefundOrder"), true);
    });
    // The reject dialog loads these amounts first, and the test confirms only after loaded() is
    // true.
    backend.addRule({.method = "POST", .path = "api/order/v1/refund/getFullRefundInfo",
                     .body = Json::object({{"code", 0}, {"msg", ""},
                                           {"data", Json::object({{"refundDeliveryPrice", 0}, {"refundDetails", Json::array()},
                                                                  {"refundGoodsTotal", 1}, {"refundPrice", 12.5},
                                                                  {"refundRuleFullRefund", 3}, {"refundServicePrice", 0}})}})});
    // Refuses exactly once. The rule is then used up and makes way for the success rule added
    // later for the same path.
    backend.addRule({.method = "POST", .path = "api/application/v1/shop/cancel", .body = okEnvelope(500), .times = 1});
    ASSERT_NE(button("reject"), nullptr);
    EXPECT_FALSE(bar->decision().cancelRight);
    tapNow(button("reject"));
    auto* reject = top<OrderRejectDialog>();
    ASSERT_NE(reject, nullptr);
    ASSERT_TRUE(test::waitFor([&] { return reject->loaded(); }));
    tapNow(reject->footer()->confirmButton());
    // Confirming the cancel opens the authorisation on top instead of sending the request.
    ASSERT_TRUE(test::waitFor([&] { return top<OrderRejectAuthDialog>() != nullptr; }));
    EXPECT_TRUE(backend.requestsTo(u"api/application/v1/shop/cancel").isEmpty()) << "nothing before the authorisation";
    auto* auth = top<OrderRejectAuthDialog>();
    auth->accountInput()->controller()->setText(QStringLiteral("boss"));
    auth->passwordInput()->controller()->setText(QStringLiteral("pw"));
    auth->confirm();
    ASSERT_TRUE(test::waitFor([&] { return backend.requestsTo(u"api/application/v1/shop/cancel").size() == 1; }));
    // The request is counted as soon as it arrives, before its answer is handled. Waiting for the
    // end of the submission makes sure the refusal has been dealt with before the dialog is looked
    // at.
    ASSERT_TRUE(test::waitFor([&] { return !auth->submitting(); }));
    EXPECT_EQ(top<OrderRejectAuthDialog>(), auth) << "a refused cancel keeps the authorisation open";
    const Json body = lastBody("api/application/v1/shop/cancel");
    EXPECT_EQ(body[u"closeType"].toInt(), 2);
    EXPECT_EQ(body[u"orderPrint"].toBool(), false);
    EXPECT_EQ(body[u"refundType"].toInt(), 2);
    EXPECT_EQ(body[u"isShop"].toInt(), 1);
    EXPECT_EQ(body[u"authAccount"].toString(), u"boss");
    // The password has to be sent, but not as typed. The two checks together rule out both an
    // empty value and the plain text.
    EXPECT_FALSE(body[u"authPassword"].toString().isEmpty());
    EXPECT_NE(body[u"authPassword"].toString(), u"pw");

    backend.addRule({.method = "POST", .path = "api/application/v1/shop/cancel", .body = okEnvelope()});
    // Confirms again without typing, so the account and password entered before the refusal must
    // still be there.
    auth->confirm();
    ASSERT_TRUE(test::waitFor([&] { return stack.dialogCount() == 0; }));
    // The total includes the refused request: one per confirmation.
    EXPECT_EQ(backend.requestsTo(u"api/application/v1/shop/cancel").size(), 2);
}

// The counterpart of the test above: the account holds the right, so cancelRight is true and the
// confirmed dialog sends the request without an authorising account.
TEST_F(OrderOperatorTest, a_whole_order_cancel_with_the_right_goes_out_at_once_and_reloads) {
    permit({QStringLiteral("CheckstandOrder.refundOrder")});
    load([](Json& d) { d.set(QStringLiteral("canRefundOrder"), true); });
    backend.addRule({.method = "POST", .path = "api/order/v1/refund/getFullRefundInfo",
                     .body = Json::object({{"code", 0}, {"msg", ""},
                                           {"data", Json::object({{"refundDeliveryPrice", 0}, {"refundDetails", Json::array()},
                                                                  {"refundGoodsTotal", 1}, {"refundPrice", 12.5},
                                                                  {"refundRuleFullRefund", 3}, {"refundServicePrice", 0}})}})});
    backend.addRule({.method = "POST", .path = "api/order/v1/order/cancel", .body = okEnvelope()});
    EXPECT_TRUE(bar->decision().cancelRight);
    tapNow(button("reject"));
    auto* reject = top<OrderRejectDialog>();
    ASSERT_NE(reject, nullptr);
    ASSERT_TRUE(test::waitFor([&] { return reject->loaded(); }));
    tapNow(reject->footer()->confirmButton());
    ASSERT_TRUE(test::waitFor([&] { return !backend.requestsTo(u"api/order/v1/order/cancel").isEmpty(); }));
    EXPECT_EQ(top<OrderRejectAuthDialog>(), nullptr) << "no authorisation for an account with the right";
    // The print box is left alone here and orderPrint is true. The account and password stay null
    // although refundType is set, because the right itself was enough.
    EXPECT_EQ(Json::write(lastBody("api/order/v1/order/cancel")),
              QByteArray(R"({"id":70001,"closeType":2,"orderPrint":true,"authAccount":null,"authPassword":null,"refundType":2,"isShop":0})"));
    // "Done" reloads with the list row, then the flow reloads once more.
    ASSERT_TRUE(test::waitFor([&] { return backend.requestsTo(u"api/order/v1/order/detail").size() == 2; }));
    // Two reloads, but the user is told of the success once.
    EXPECT_EQ(nav.toasts.count(t().order.operator_.operationSuccess), 1);
}

// Needs all three flags and all three rights, which gives the longest menu and the label that
// names both refund and cancel.
TEST_F(OrderOperatorTest, the_refund_menu_lists_its_entries_and_runs_the_chosen_one) {
    permit({QStringLiteral("CheckstandOrder.refund"), QStringLiteral("CheckstandOrder.refundOrder"),
            QStringLiteral("CheckstandOrder.refundPart")});
    load([](Json& d) {
        d.set(QStringLiteral("canRefund"), true);
        d.set(QStringLiteral("canRefundOrder"), true);
        d.set(QStringLiteral("canRefundPartPrice"), true);
    });
    KeloButton* menu = button("refund-menu");
    ASSERT_NE(menu, nullptr);
    // The width is the fixed kOrderRefundMenuWidth, not one fitted to the label.
    EXPECT_EQ(menu->size(), QSize(103, 44));
    EXPECT_EQ(menu->text(), t().order.operator_.refundSlashReject);
    EXPECT_EQ(menu->fillColorInEffect(), QColor(0xE3, 0x4D, 0x59));
    tapNow(menu);
    // The list is read again after each change: it holds three buttons while the menu is open and
    // is empty once an entry has been chosen.
    const QList<KeloButton*> entries = bar->menuEntries();
    ASSERT_EQ(entries.size(), 3);
    EXPECT_EQ(entries[0]->text(), t().order.operator_.partialRefund);
    EXPECT_EQ(entries[1]->text(), t().order.operator_.goodsRefund);
    EXPECT_EQ(entries[2]->text(), t().order.operator_.fullOrderReject);
    EXPECT_TRUE(entries[2]->isVisible());
    // The last entry stands for the action "reject", so it opens the same dialog as the single
    // reject button does.
    tapNow(entries[2]);
    ASSERT_TRUE(test::waitFor([&] { return top<OrderRejectDialog>() != nullptr; }));
    EXPECT_TRUE(bar->menuEntries().isEmpty());
}

// The detail loads again under the bar (a reprint's counts, a push, an
// operation elsewhere): the buttons that stay are the same buttons, a press
// across the answer lands, and an open menu whose entries stay stays open.
TEST_F(OrderOperatorTest, a_press_and_an_open_menu_outlive_the_order_loading_again) {
    permit({QStringLiteral("CheckstandOrder.refund"), QStringLiteral("CheckstandOrder.refundOrder"),
            QStringLiteral("CheckstandOrder.refundPart")});
    const auto refundable = [](Json& d) {
        d.set(QStringLiteral("canRefund"), true);
        d.set(QStringLiteral("canRefundOrder"), true);
        d.set(QStringLiteral("canRefundPartPrice"), true);
    };
    load(refundable);
    // A QPointer turns null when its button is deleted, so a bar that made its buttons anew is
    // noticed without touching a dead object.
    const QPointer<KeloButton> print = bar->printButton();
    const QPointer<KeloButton> menu = button("refund-menu");
    ASSERT_TRUE(print && menu);
    const auto reload = [&] { (void)rp->fetch(70001); };
    // Both halves are needed. Before the request goes out loading() is false as well, so on its
    // own it would report the reload as done too early.
    const auto loaded = [&] { return !backend.requestsTo(u"api/order/v1/order/detail"_s).isEmpty() && !rp->loading(); };
    // The order loads again while Print is held down, and the release must still count as one tap
    // on the same button.
    const auto pressed = test::pressAcross(print.data(), reload, loaded);
    EXPECT_TRUE(pressed.kept) << "the pressed Print was made anew";
    EXPECT_EQ(pressed.taps, 1);
    ASSERT_TRUE(test::waitFor([&] { return top<OrderPrintDialog>() != nullptr; }));
    stack.pop();
    test::settleInput();
    // Without this the first reload's request would still be listed, and the wait after the second
    // reload could end at once.
    backend.clearRequests();
    clickLockRelease();
    tapNow(menu);
    ASSERT_EQ(bar->menuEntries().size(), 3);
    // This time the menu is open during the reload. The order comes back with the same flags, so
    // the menu keeps its three entries and has no reason to close.
    reload();
    ASSERT_TRUE(test::waitFor(loaded));
    test::settleInput();
    // Checked before the comparisons below, since two null pointers would also compare as equal.
    ASSERT_TRUE(menu && print);
    EXPECT_EQ(button("refund-menu"), menu.data());
    EXPECT_EQ(bar->printButton(), print.data());
    EXPECT_EQ(bar->menuEntries().size(), 3) << "the open menu closed";
}

// The order is a booking, so it takes the booking key to offer the partial refund. Flag and right
// give a single button here, not a menu.
TEST_F(OrderOperatorTest, partial_refund_opens_its_page_for_the_order_and_a_cancel_reloads_nothing) {
    permit({QStringLiteral("CheckstandOrderBooking.refundPart")});
    load([](Json& d) {
        d.set(QStringLiteral("canRefundPartPrice"), true);
        d.set(QStringLiteral("isGoodsBooking"), 1);
    });
    KeloButton* partial = button("refund-partial");
    ASSERT_NE(partial, nullptr) << "the booking right offers the partial refund";
    tapNow(partial);
    // The refund opens as a page on the route stack, not as a dialog, so it is looked for as the
    // top route.
    auto* refundPage = qobject_cast<OrderRefundPartial*>(stack.topRoute());
    ASSERT_NE(refundPage, nullptr);
    EXPECT_EQ(refundPage->refundParams()[u"orderId"], Json(qint64(70001)));
    // Lets the page send its own query for the order before it is cancelled.
    ASSERT_TRUE(test::waitFor([&] { return !backend.requestsTo(u"api/order/v1/refund/get-can-refund").isEmpty(); }));
    refundPage->cancel();
    ASSERT_TRUE(test::waitFor([&] { return stack.topRoute() == page; }));
    // Proving that nothing happens takes a little time: a reload started by the return would show
    // up within this wait.
    test::spin(50ms);
    EXPECT_TRUE(backend.requestsTo(u"api/order/v1/order/detail").isEmpty()) << "no refund, no reload";
}

TEST_F(OrderOperatorTest, an_order_from_before_the_upgrade_shows_the_legacy_notice_and_no_refund_page) {
    permit({QStringLiteral("CheckstandOrder.refund")});
    load([](Json& d) {
        d.set(QStringLiteral("canRefund"), true);
        // Overrides the default creation time with an earlier one; flag and right still offer the
        // refund button, so the notice comes from the tap.
        d.set(QStringLiteral("createTime"), QStringLiteral("2025-08-01 10:00:00"));
    });
    ASSERT_FALSE(rp->showNewReport());
    tapNow(button("refund"));
    auto* notice = top<KeloAlertCustom>();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->objectName(), u"orderLegacyRefundNotice");
    EXPECT_EQ(notice->size(), QSize(460, 220));
    // The notice is the one dialog open.
    EXPECT_EQ(stack.dialogCount(), 1);
}

// The desk mode is not set here. The tap leaves just a hint on the stack's overlay, and no dialog
// opens.
TEST_F(OrderOperatorTest, go_table_outside_desk_mode_only_shows_its_hint) {
    load([](Json& d) {
        d.set(QStringLiteral("isAfterPay"), true);
        d.set(QStringLiteral("payMode"), 1);
        d.set(QStringLiteral("deskOrderFinish"), 0);
    });
    ASSERT_NE(button("go-table"), nullptr);
    tapNow(button("go-table"));
    EXPECT_EQ(stack.overlay()->toastText(), t().order.operator_.goToDeskNeedPayLater);
    EXPECT_EQ(stack.dialogCount(), 0);
}

// Records the pages pushed for a result and answers them when told.
class OperatorRouteNavigator : public test::ToastNavigator {
public:
    QList<QPair<QString, QVariant>> pushed;
    // The one answer for the pushed page. It stays open until the test resolves it, which plays
    // the part of the user coming back.
    Promise<QVariant> back;
    Future<QVariant> pushNamedForResult(const QString& route, const QVariant& arguments) override {
        pushed.append({route, arguments});
        return back.future();
    }
};

TEST_F(OrderOperatorTest, go_table_in_desk_mode_opens_the_desk_and_reloads_the_order_on_return) {
    OperatorRouteNavigator routes;
    // Takes the place of the fixture's navigator, so the opened desk is recorded here and no real
    // page is needed.
    Global::setNavigator(&routes);
    // Needed before the tap: outside desk mode the same button only shows its hint.
    scope.read(settleCartTypeProvider)->setState(SettleCartType::kDesk);
    load([](Json& d) {
        d.set(QStringLiteral("isAfterPay"), true);
        d.set(QStringLiteral("payMode"), 1);
        d.set(QStringLiteral("deskOrderFinish"), 0);
        d.set(QStringLiteral("deskId"), 808);
    });
    tapNow(button("go-table"));
    ASSERT_EQ(routes.pushed.size(), 1);
    EXPECT_EQ(routes.pushed[0].first, u"/desk/detail");
    // The desk page gets the order's desk id as its argument, not the order's own id 70001.
    EXPECT_EQ(routes.pushed[0].second.toLongLong(), 808);
    test::spin(50ms);
    EXPECT_TRUE(backend.requestsTo(u"api/order/v1/order/detail").isEmpty()) << "nothing until the desk page returns";
    // Resolved with an empty value: the reload follows from the return itself and does not wait
    // for a particular result.
    routes.back.resolve(QVariant());
    ASSERT_TRUE(test::waitFor([&] { return backend.requestsTo(u"api/order/v1/order/detail").size() == 1; }));
    // The local navigator ends with this test, so Global is pointed back at the fixture's one
    // first.
    Global::setNavigator(&nav);
}

// Neither rights nor an edit are set, because the note is offered on a plain order to every
// account.
TEST_F(OrderOperatorTest, note_opens_the_seller_notes_of_the_order) {
    backend.addRule({.method = "GET", .path = "api/order/v1/order/remark",
                     .body = Json::object({{"code", 0}, {"msg", "ok"}, {"data", Json::object({{"count", 0}, {"list", Json::array()}})}})});
    load();
    tapNow(button("remark"));
    ASSERT_NE(top<OrderRemarkDialog>(), nullptr);
    ASSERT_TRUE(test::waitFor([&] { return !backend.requestsTo(u"api/order/v1/order/remark").isEmpty(); }));
    // Query values travel as text, hence the string and not the number.
    EXPECT_EQ(backend.requestsTo(u"api/order/v1/order/remark").last().queryValue(u"orderId"), u"70001");
}

// Each picture is taken in both languages, and only after the bar really shows all that its
// decision lists. A picture of a half-built bar thus fails the test.
TEST_F(OrderOperatorTest, screenshots_of_the_bar) {
    struct Shot {
        const char* name;
        QStringList perms;
        std::function<void(Json&)> edit;
        // Checked in the decision before the picture is taken, so a shot whose setup no longer
        // offers its operation is noticed.
        const char* action;  // the operation the picture is about
    };
    const Shot shots[] = {
        {"order_operator_bar_new", {"CheckstandOrder.accept", "CheckstandOrder.refusal"},
         [](Json& d) { d.set(QStringLiteral("state"), 10); }, "accept"},
        {"order_operator_bar_refunds",
         {"CheckstandOrder.refund", "CheckstandOrder.refundOrder", "CheckstandOrder.refundPart",
          "CheckstandOrder.reverseCheckout"},
         [](Json& d) {
             // The partial flag stays false although its right is given, so this bar shows refunds
             // together with the reverse checkout but no partial refund.
             d.set(QStringLiteral("canRefund"), true);
             d.set(QStringLiteral("canRefundOrder"), true);
             d.set(QStringLiteral("canReverseCheckout"), true);
         },
         "reverse-checkout"},
        {"order_operator_bar_exception", {"CheckstandOrder.refund"},
         [](Json& d) {
             d.set(QStringLiteral("abnormalType"), 2);
             d.set(QStringLiteral("abnormalReason"), QStringLiteral("原路退款失败"));
             // With a log id the continue-refund button is enabled in the picture; without one it
             // would be drawn disabled.
             d.set(QStringLiteral("refundLogId"), 31);
         },
         "continue-refund"},
        {"order_operator_bar_pay_later_desk", {},
         [](Json& d) {
             d.set(QStringLiteral("isAfterPay"), true);
             d.set(QStringLiteral("payMode"), 1);
             d.set(QStringLiteral("state"), 0);
             d.set(QStringLiteral("deskOrderFinish"), 0);
         },
         "go-table"},
        {"order_operator_bar_qr_pay", {"CheckstandCustomerPayCode.refund"},
         [](Json& d) {
             // Type 3 orders use their own key, CheckstandCustomerPayCode.refund, for the
             // whole-order cancel.
             d.set(QStringLiteral("orderType"), 3);
             d.set(QStringLiteral("canRefundOrder"), true);
         },
         "reject"},
    };
    for (const Shot& s : shots) {
        SCOPED_TRACE(s.name);
        permit(s.perms);
        load(s.edit);
        // The check runs for each language. It asks the bar for its decision every time, as the
        // labels change with the language.
        shootBothLanguages(QString::fromLatin1(s.name), [&] {
            // The bar shows every button of its decision, each with its label.
            // (A change of language builds the bar again.)
            const OrderOperatorDecision& d = bar->decision();
            EXPECT_TRUE(d.actions().contains(QString::fromLatin1(s.action))) << d.actions().join(u' ').toStdString();
            // Used as a waiting condition: it is false as long as one button is missing, hidden or
            // without its label painted, and true once both groups are complete.
            const auto allShown = [&] {
                for (const QList<OrderOperatorButton>& group : {d.left, d.right})
                    for (const OrderOperatorButton& b : group) {
                        KeloButton* shown = button(b.action.toLatin1().constData());
                        if (!shown || !shown->isVisible() || !test::showsText(bar, b.label)) return false;
                    }
                return true;
            };
            // On a failure the texts actually painted are printed, which shows which label was
            // missing.
            EXPECT_TRUE(test::waitFor(allShown)) << test::paintedTexts(bar).join(u" | ").toStdString();
        });
    }
    permit({QStringLiteral("CheckstandOrder.refund")});
    load([](Json& d) {
        d.set(QStringLiteral("canRefund"), true);
        d.set(QStringLiteral("createTime"), QStringLiteral("2025-08-01 10:00:00"));
    });
    shootBothLanguages(QStringLiteral("order_legacy_refund_notice"), [this] {
        // The check itself brings up the notice when it answers false, so it has to run before the
        // notice is looked for. It runs again for the second language, which gives a notice in
        // that language.
        EXPECT_FALSE(bar->canRefundPreCheck()) << "an order from before the upgrade is not refunded here";
        ASSERT_NE(top<KeloAlertCustom>(), nullptr) << "the notice is up";
        EXPECT_TRUE(test::showsText(top<KeloAlertCustom>(), t().order.operator_.legacyRefundUnavailableLine1));
    });
}

}  // namespace order_operator_test
