// The reprint choice: scenes, stored defaults and the two dialogs.
#include "pages/order/print/order_print_dialog.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "provider/provider_scope.h"
#include "support/cashier.h"
#include "support/layout_check.h"
#include "support/test_support.h"
#include "utils/guards.h"
#include "utils/preference_store.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_checkbox.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_route_stack.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/tests/widget_test_util.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace kelo;

namespace {

// Runs the dialogs in a real route stack with a fresh preference file for each test. Confirmed
// choices are collected in `sent`, so the tests check what a caller would receive.
class OrderPrintTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        auto opened = PreferenceStore::open(dir.filePath(QStringLiteral("prefs.json")));
        ASSERT_TRUE(opened);
        prefs = std::move(*opened);
        // Brand 12 and store 345 are the first two parts of each scene key below, as in
        // "12_345_0_3".
        ASSERT_TRUE(prefs->setInt(QStringLiteral("KELO_BRAND_ID"), 12));
        ASSERT_TRUE(prefs->setInt(QStringLiteral("KELO_STORE_ID"), 345));
        // The expected toasts and count texts are written in Chinese, so the language must be
        // fixed first.
        LocaleSettings::instance().setLocale(AppLocale::zh);
        KeloScale::setScreenSize({1024, 700});
        stack.pushPage(new QWidget, QStringLiteral("/order-list"));
        test::showWindow(&stack, {1024, 700});
    }
    void TearDown() override {
        while (stack.dialogCount() > 0) stack.pop();
        test::flushDeletes();
        // The language setting is shared by the whole process, and some tests leave it on English.
        LocaleSettings::instance().setLocale(AppLocale::zh);
    }

    OrderPrintDialog* open(OrderPrintDialogArgs args) {
        // Hands the store over directly, so the dialog doesn't have to look for a provider scope.
        args.preferences = prefs.get();
        // A test may bring its own callback; otherwise the choice lands in `sent`.
        if (!args.onConfirm) args.onConfirm = [this](const Json::Object& c) { sent.append(c); };
        auto* dialog = new OrderPrintDialog(std::move(args));
        stack.pushDialog(dialog);
        // Loading begins only when the dialog is shown, so the stored defaults are in place once
        // this has passed.
        EXPECT_TRUE(test::waitFor([&] { return dialog->settled(); }));
        test::spin(std::chrono::milliseconds(350));  // the entrance settles before taps
        return dialog;
    }
    // A tap on a switch; the scrolling column hands the press on a moment later.
    static void flip(KeloSwitch* s) {
        // Kept to tell when the tap has taken effect, since the switch changes some time after it.
        const bool before = s->value();
        clickLockRelease();
        test::tap(s);
        EXPECT_TRUE(test::waitFor([&] { return s->value() != before; })) << "the switch moved";
    }
    static qint64 flag(const Json::Object& c, const char* key) { return orderPrintFlag(c, QString::fromLatin1(key)); }

    // Members are destroyed in reverse order, so the stack goes before the preference store whose
    // plain pointer the dialogs hold, and the store goes before its directory.
    QTemporaryDir dir;
    std::unique_ptr<PreferenceStore> prefs;
    KeloRouteStack stack;
    QList<Json::Object> sent;
};

TEST_F(OrderPrintTest, scene_joins_brand_store_booking_and_kind) {
    struct Case {
        OrderPrintContext ctx;
        const char* scene;
    };
    // Kind 3 needs both type 2 and a desk order: the second case lacks the desk order and the last
    // one the type. The last case also shows that a booking value of 2 counts as 0.
    for (const Case& c : {Case{{.orderType = 2, .deskOrderId = 88}, "12_345_0_3"},
                          Case{{.orderType = 2, .deskOrderId = 0}, "12_345_0_2"},
                          Case{{.orderType = 1, .isGoodsBooking = 1}, "12_345_1_1"},
                          Case{{.orderType = 0, .isGoodsBooking = 2, .deskOrderId = 5}, "12_345_0_0"}})
        EXPECT_EQ(getOrderPrintScene(c.ctx, prefs.get()), QLatin1StringView(c.scene)) << c.scene;
    // Without a store, brand and store read as 0 and the scene is still complete.
    EXPECT_EQ(getOrderPrintScene({.orderType = 1}, nullptr), QStringLiteral("0_0_0_1"));
}

TEST_F(OrderPrintTest, stored_defaults_are_read_as_integers_and_damage_reads_as_none) {
    struct Case {
        const char* stored;
        const char* expected;  // the result written as JSON
    };
    // Type 2 without a desk order, so the scene is "12_345_0_2". An entry under "12_345_0_3" must
    // therefore not be found.
    const OrderPrintContext ctx{.orderType = 2};
    // The cases go from empty text through broken JSON and wrong types to another scene's entry.
    // In the last one 1.0 becomes 1, 0.6 is cut to 0 and the string "1" is left out, while the
    // result comes back in ticket order and not in stored order.
    for (const Case& c : {
             Case{"", "{}"},
             Case{"not json", "{}"},
             Case{"[1,2]", "{}"},
             Case{R"({"12_345_0_2":[1]})", "{}"},
             Case{R"({"12_345_0_3":{"orderPrint":1}})", "{}"},
             Case{R"({"12_345_0_2":{"weightLabelPrint":0,"orderPrint":1.0,"kitchenPrint":0.6,"labelPrint":"1"}})",
                  R"({"orderPrint":1,"kitchenPrint":0,"weightLabelPrint":0})"},
         }) {
        ASSERT_TRUE(prefs->setString(kOrderPrintDefaultKey, QString::fromUtf8(c.stored)));
        EXPECT_EQ(Json::write(Json(getOrderPrintDefault(prefs.get(), ctx))), QByteArray(c.expected)) << c.stored;
    }
}

TEST_F(OrderPrintTest, saving_defaults_keeps_other_scenes_and_repairs_damage) {
    Json::Object choice = initialOrderPrintChoice();
    setOrderPrintFlag(choice, QStringLiteral("prePrint"), Json(qint64(0)));
    // Index 6 is the seventh ticket key, so this relies on the starting choice listing the tickets
    // first and in order.
    choice.erase(choice.begin() + 6);  // weightLabelPrint missing counts 0
    ASSERT_TRUE(prefs->setString(kOrderPrintDefaultKey, QStringLiteral(R"({"1_2_0_0":{"orderPrint":0}})")));
    ASSERT_TRUE(setOrderPrintDefault(prefs.get(), {.orderType = 2, .deskOrderId = 9}, choice));
    // Compares the whole text: the other scene is untouched and stands first, the new scene
    // follows with all seven flags, and `id` or `isNew` are not stored.
    EXPECT_EQ(prefs->getString(kOrderPrintDefaultKey).value_or(QString()),
              QStringLiteral(R"({"1_2_0_0":{"orderPrint":0},"12_345_0_3":{"preOrderPrint":1,"prePrint":0,)"
                             R"("orderPrint":1,"kitchenAllPrint":1,"kitchenPrint":1,"labelPrint":1,"weightLabelPrint":0}})"));
    ASSERT_TRUE(prefs->setString(kOrderPrintDefaultKey, QStringLiteral("{broken")));
    ASSERT_TRUE(setOrderPrintDefault(prefs.get(), {.orderType = 0}, initialOrderPrintChoice()));
    // The new scene is the first key, so nothing of the damaged text was kept.
    EXPECT_TRUE(prefs->getString(kOrderPrintDefaultKey)->startsWith(QStringLiteral(R"({"12_345_0_0":{)")));
}

TEST_F(OrderPrintTest, rows_follow_booking_and_pay_later_and_hidden_tickets_are_sent_as_zero) {
    struct Case {
        OrderPrintDialogArgs args;
        QStringList shown;
        const char* zeroKey;  // a hidden ticket the defaults try to switch on
    };
    // These four rows appear for each order, after the one or two that depend on it.
    const QStringList tail = {QStringLiteral("kitchenAllPrint"), QStringLiteral("kitchenPrint"),
                              QStringLiteral("labelPrint"), QStringLiteral("weightLabelPrint")};
    // Orders 3 and 4 share type and desk order, and with them the scene and its stored defaults.
    // They differ only in payTime, which alone decides whether prePrint is shown or sent as 0.
    const QList<Case> cases = {
        {{.orderId = 1, .orderType = 0, .payTime = QStringLiteral("2026-12-17 10:00:00")},
         QStringList{QStringLiteral("orderPrint")} + tail, "prePrint"},
        {{.orderId = 2, .orderType = 1, .isGoodsBooking = 1}, QStringList{QStringLiteral("preOrderPrint")} + tail,
         "orderPrint"},
        {{.orderId = 3, .orderType = 2, .deskOrderId = 88, .payTime = QStringLiteral("-")},
         QStringList{QStringLiteral("orderPrint"), QStringLiteral("prePrint")} + tail, "preOrderPrint"},
        {{.orderId = 4, .orderType = 2, .deskOrderId = 88, .payTime = QStringLiteral("2026-12-17 10:00:00")},
         QStringList{QStringLiteral("orderPrint")} + tail, "prePrint"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.orderId);
        // Stored defaults that ask for every ticket, hidden ones included.
        Json::Object all;
        for (const QString& key : orderPrintTicketKeys()) all.emplace_back(key, Json(qint64(1)));
        // Saves under the same context the dialog will build from its arguments; otherwise it
        // would find no defaults and the test would prove less.
        ASSERT_TRUE(setOrderPrintDefault(prefs.get(),
                                         {.orderType = c.args.orderType, .isGoodsBooking = c.args.isGoodsBooking,
                                          .deskOrderId = c.args.deskOrderId},
                                         all));
        // The list belongs to the fixture and would still hold the previous order's choice.
        sent.clear();
        OrderPrintDialog* d = open(c.args);
        EXPECT_EQ(d->shownKeys(), c.shown);
        EXPECT_EQ(d->size(), QSize(368, 400));
        for (const QString& key : c.shown) EXPECT_TRUE(d->switchFor(key)->value()) << key.toStdString();
        d->confirm();
        ASSERT_EQ(sent.size(), 1);
        // The defaults ask for this ticket with 1, so a 0 here shows that the hidden ticket was
        // cleared on the way out.
        EXPECT_EQ(flag(sent[0], c.zeroKey), 0);
        EXPECT_EQ(flag(sent[0], "id"), c.args.orderId);
        EXPECT_EQ(flag(sent[0], "shopOrderPrint"), 0);
        EXPECT_EQ(flag(sent[0], "isNew"), 1);
        // confirm() has popped the dialog; its deferred deletion is done before the next order
        // opens.
        test::flushDeletes();
    }
}

TEST_F(OrderPrintTest, stored_zeros_switch_rows_off_and_an_empty_choice_is_refused) {
    // Names only two tickets. The others keep the starting 1, which is why labelPrint is expected
    // to be on.
    ASSERT_TRUE(prefs->setString(kOrderPrintDefaultKey,
                                 QStringLiteral(R"({"12_345_0_0":{"orderPrint":0,"kitchenAllPrint":0}})")));
    OrderPrintDialog* d = open({.orderId = 7, .orderType = 0});
    EXPECT_FALSE(d->switchFor(QStringLiteral("orderPrint"))->value());
    EXPECT_FALSE(d->switchFor(QStringLiteral("kitchenAllPrint"))->value());
    EXPECT_TRUE(d->switchFor(QStringLiteral("labelPrint"))->value());
    // Three rows are still on at this point: kitchenPrint, labelPrint and weightLabelPrint.
    for (const QString& key : d->shownKeys())
        if (d->switchFor(key)->value()) flip(d->switchFor(key));
    d->confirm();
    // The choice still holds isNew 1, but that is not a ticket, so nothing may be handed over.
    EXPECT_TRUE(sent.isEmpty());
    EXPECT_EQ(stack.overlay()->toastText(), QStringLiteral("请选择打印类型"));
    EXPECT_EQ(stack.topRoute(), d) << "the dialog stays open";
}

TEST_F(OrderPrintTest, batch_starts_off_without_defaults_and_sends_the_ids_in_order) {
    // This is the very scene the batch arguments would give, type 0 without booking. If the batch
    // read defaults, the orderPrint switch would be on below.
    ASSERT_TRUE(prefs->setString(kOrderPrintDefaultKey, QStringLiteral(R"({"12_345_0_0":{"orderPrint":1}})")));
    OrderPrintDialog* d = open({.orderIds = {30, 10, 20}, .isBatch = true, .deskOrderId = 1});
    EXPECT_EQ(d->setDefaultButton(), nullptr);
    // Desk order 1 is enough to show this row in a batch; payTime is left empty here.
    EXPECT_TRUE(d->shownKeys().contains(QStringLiteral("prePrint")));
    for (const QString& key : d->shownKeys()) EXPECT_FALSE(d->switchFor(key)->value()) << key.toStdString();
    flip(d->switchFor(QStringLiteral("kitchenPrint")));
    d->confirm();
    ASSERT_EQ(sent.size(), 1);
    // Checks the key order too: the flags keep their places, `id` stays 0, and the ids come last
    // in the order given, unsorted.
    EXPECT_EQ(Json::write(Json(sent[0])),
              QByteArray(R"({"preOrderPrint":0,"prePrint":0,"orderPrint":0,"kitchenAllPrint":0,"kitchenPrint":1,)"
                         R"("labelPrint":0,"weightLabelPrint":0,"shopOrderPrint":0,"id":0,"isNew":1,"orderIds":[30,10,20]})"));
}

TEST_F(OrderPrintTest, set_as_default_stores_the_choice_after_the_confirmation) {
    OrderPrintDialog* d = open({.orderId = 5, .orderType = 2, .deskOrderId = 3, .payTime = QStringLiteral("-")});
    // Turns one ticket off, so the saved defaults can be told from the starting choice.
    flip(d->switchFor(QStringLiteral("labelPrint")));
    d->askSetDefault();
    // The question is a second dialog on top of the first, so the top route must have changed.
    auto* confirm = qobject_cast<KeloAlertCustom*>(stack.topRoute());
    ASSERT_NE(confirm, nullptr);
    ASSERT_NE(confirm, d);
    EXPECT_EQ(confirm->height(), 152);
    clickLockRelease();
    test::tap(confirm->footer()->confirmButton());
    // The preference file starts empty, so the key can appear only through this save.
    ASSERT_TRUE(test::waitFor([&] { return prefs->getString(kOrderPrintDefaultKey).has_value(); }));
    // The context must give the dialog's own scene, "12_345_0_3", and all seven flags are stored,
    // switched on or not.
    EXPECT_EQ(getOrderPrintDefault(prefs.get(), {.orderType = 2, .deskOrderId = 3}).size(), 7u);
    EXPECT_EQ(orderPrintFlag(getOrderPrintDefault(prefs.get(), {.orderType = 2, .deskOrderId = 3}), u"labelPrint"), 0);
    EXPECT_EQ(stack.overlay()->toastText(), QStringLiteral("已设为默认"));
    // Only the question has closed; the print dialog stays open for the actual print.
    EXPECT_EQ(stack.topRoute(), d);
}

TEST_F(OrderPrintTest, counts_are_shown_per_ticket_and_the_pay_code_dialog_hands_the_id) {
    // The counts are ready at once and name a single ticket, so the others must show 0.
    OrderPrintDialog* d = open({.orderId = 5, .orderType = 0, .showPrintCount = true, .loadPrintCounts = [] {
                                    return Future<OrderPrintCounts>::ready({{QStringLiteral("orderPrint"), 2}});
                                }});
    EXPECT_EQ(d->countTextFor(QStringLiteral("orderPrint")), QStringLiteral("已打印 2次"));
    EXPECT_EQ(d->countTextFor(QStringLiteral("labelPrint")), QStringLiteral("已打印 0次"));
    stack.pop();
    // Empty until the callback runs, which tells a missing call from an empty object.
    std::optional<Json::Object> handed;
    auto* pay = new PayCodeOrderPrintDialog(42, [&](const Json::Object& m) { handed = m; });
    stack.pushDialog(pay);
    EXPECT_EQ(pay->size(), QSize(368, 152));
    clickLockRelease();
    test::tap(pay->footer()->confirmButton());
    ASSERT_TRUE(handed);
    // The key here is orderId, unlike the `id` of the larger dialog's choice.
    EXPECT_EQ(Json::write(Json(*handed)), QByteArray(R"({"orderId":42})"));
}

// The counts arrive a moment after the dialog opens: the rows there are take
// them in place, so a switch pressed while they come is the switch let go.
TEST_F(OrderPrintTest, a_switch_pressed_while_the_counts_arrive_flips_once_in_place) {
    // The test keeps the promise, so it decides when the counts arrive.
    Promise<OrderPrintCounts> counts;
    auto* d = new OrderPrintDialog({.orderId = 5, .orderType = 0, .showPrintCount = true,
                                    .loadPrintCounts = [counts] { return counts.future(); }, .preferences = prefs.get()});
    stack.pushDialog(d);
    test::spin(std::chrono::milliseconds(350));
    // The dialog is open with its rows drawn, but the defaults wait for the counts, so it must not
    // count as settled yet.
    ASSERT_FALSE(d->settled());
    // A QPointer turns null when its object is deleted, so a switch that was replaced would show
    // up below.
    QPointer<KeloSwitch> kitchen = d->switchFor(QStringLiteral("kitchenPrint"));
    ASSERT_TRUE(kitchen);
    const QPointer<QWidget> row = kitchen->parentWidget();
    clickLockRelease();
    bool atAnswer = false;  // the switch as the answer left it
    const auto pressed = test::pressAcross(
        kitchen.data(), [&] { counts.resolve({{QStringLiteral("kitchenPrint"), 3}}); },
        [&] {
            // Waits until the answer has been applied, then notes the value before the tap can
            // flip it. Comparing with a value read before the press could mistake the defaults'
            // change for the tap's.
            if (!d->settled()) return false;
            atAnswer = kitchen && kitchen->value();
            return true;
        });
    EXPECT_TRUE(pressed.kept) << "the pressed switch was made anew";
    EXPECT_EQ(pressed.taps, 1);
    ASSERT_TRUE(kitchen && row);
    EXPECT_EQ(d->switchFor(QStringLiteral("kitchenPrint")), kitchen.data());
    EXPECT_EQ(d->countTextFor(QStringLiteral("kitchenPrint")), QStringLiteral("已打印 3次"));
    // The tap may reach the switch a little later, so the test waits for the change.
    EXPECT_TRUE(test::waitFor([&] { return kitchen->value() != atAnswer; })) << "the tap flipped the ticket";
    // A language switch sets the rows' texts where they are.
    LocaleSettings::instance().setLocale(AppLocale::en);
    test::settleInput();
    ASSERT_TRUE(kitchen && row);
    // The flipped value survives the rebuild because the tap wrote it into the choice as well.
    EXPECT_NE(kitchen->value(), atAnswer);
    // The count of 3 is kept and only its wording changes with the language.
    EXPECT_EQ(d->countTextFor(QStringLiteral("kitchenPrint")), t().order.printDialog.printedCount(QStringLiteral("3")));
}

TEST_F(OrderPrintTest, screenshots) {
    const QString dirPath = test::screenshotDir(QStringLiteral(KELO_ORDER_SCREENSHOTS));
    for (auto [locale, suffix] : {std::pair{AppLocale::zh, "zh"}, std::pair{AppLocale::en, "en"}}) {
        LocaleSettings::instance().setLocale(locale);
        // A desk order not yet paid gives the fullest dialog, six rows, and the counts add a
        // second text to each of them.
        open({.orderId = 5, .orderType = 2, .deskOrderId = 3, .payTime = QStringLiteral("-"), .showPrintCount = true,
              .loadPrintCounts = [] { return Future<OrderPrintCounts>::ready({{QStringLiteral("orderPrint"), 1}}); }});
        test::spin(std::chrono::milliseconds(400));
        const QString file = QStringLiteral("print_dialog_") + QLatin1StringView(suffix);
        EXPECT_TRUE(stack.grab().save(dirPath + u'/' + file + u".png"));
        test::expectLayoutClean(&stack, file);
        stack.pop();
        // Only its looks matter here, so it gets no callback.
        stack.pushDialog(new PayCodeOrderPrintDialog(42, {}));
        test::spin(std::chrono::milliseconds(400));
        const QString payFile = QStringLiteral("pay_code_print_dialog_") + QLatin1StringView(suffix);
        EXPECT_TRUE(stack.grab().save(dirPath + u'/' + payFile + u".png"));
        test::expectLayoutClean(&stack, payFile);
        stack.pop();
        // Removes this language's dialogs before the next language is set.
        test::flushDeletes();
    }
}

}  // namespace
