// Table deposits: the cash and custom keypad rules, the deposit form's pad,
// typed input and checks (with the store's currency in its unit and on its
// button), the status polling's outcomes on a manual clock (paid on the
// third answer, timed out after the 31st unfinished one, stopped after ten
// failed queries), the deposit order made with a cash payment (print choice,
// detail reloaded, "success"), an online payment refused without a pay
// type; screenshots in both languages.
#include "api_test_support.h"
#include "desk_widget_scene.h"
#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/desk/desk_detail/desk_detail_repository.h"
#include "pages/desk/desk_detail/widgets/desk_deposit_pay_dialogs.h"
#include "pages/desk/desk_detail/widgets/desk_deposit_settlement_dialog.h"
#include "pages/settlement/apis/custom_payment.h"
#include "pages/settlement/widgets/scan_pay_dialog.h"
#include "provider/global/global_notifier.h"
#include "pages/desk/desk_detail/widgets/desk_note_input.h"
#include "pages/desk/desk_detail/widgets/open_desk_deposit_dialog.h"
#include "provider/provider_scope.h"
#include "support/cashier.h"
#include "support/layout_check.h"
#include "utils/crash/sentry.h"
#include "utils/format/currency_format.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_keypad.h"
#include "widgets/common/kelo_text_controller.h"
#include "widgets/common/kelo_text_field.h"
#include "widgets/common/tests/widget_test_util.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMap>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kelo;
using namespace Qt::StringLiterals;

namespace desk_deposit_test {

// Rules for the fake backend are added under these paths, and the tests count and read requests by
// them. Submitting makes the deposit order. Paying is a separate request that follows it for a QR
// code, so a test can tell an order that was made from a payment that was started.
const QString kSubmit = u"api/store/v1/deposit/submit"_s;
const QString kPay = u"api/store/v1/deposit/pay"_s;
const QString kDetail = u"api/store/v1/assistant/desk/desk-order"_s;

// depositCashTyped judges the whole text and either keeps it as typed or empties it; it does not
// trim. So "1.234" becomes "" and not "1.23", while "12." is kept because the decimals may still
// be on their way.
TEST(DepositRules, cash_text_and_change) {
    for (const char* kept : {"", "0", "12", "12.", "12.3", "12.34"}) EXPECT_EQ(depositCashTyped(QString::fromLatin1(kept)), QString::fromLatin1(kept));
    for (const char* emptied : {"1.234", ".5", "abc", "1,5", "-3"}) EXPECT_EQ(depositCashTyped(QString::fromLatin1(emptied)), QString()) << emptied;
    EXPECT_DOUBLE_EQ(depositCashChange(100, 88), 12);
    // Change has a floor at zero: 50 received for 88 would be -38, and the dialog must show 0
    // while the cash is still short.
    EXPECT_DOUBLE_EQ(depositCashChange(50, 88), 0);
    EXPECT_DOUBLE_EQ(depositCashChange(0.3, 0.1), 0.2) << "a decimal difference, not a floating one";
}

TEST(DepositRules, form_keys_typed_amounts_and_mobiles) {
    // One key press on the form's pad: the text and caret before it, the key, the kind of field,
    // and the text expected afterwards. The amount cases run with decimal set, the mobile cases
    // without it.
    struct Case {
        QString text;
        int caret;  // -1: the whole text selected
        QString key;
        bool decimal;
        // A refused key and an empty result are different answers. "del" on an empty field yields
        // an empty text, so it is expected as QString(), while a third decimal yields nothing at
        // all.
        std::optional<QString> next;  // nothing: refused
    } cases[] = {
        {u"12.34"_s, 5, u"5"_s, true, std::nullopt},
        {u"12.34"_s, 5, u"."_s, true, std::nullopt},
        {u"12"_s, 2, u"."_s, true, u"12."_s},
        {QString(), 0, u"."_s, true, u"0."_s},
        {u"0"_s, 1, u"5"_s, true, u"05"_s},
        {u"88"_s, -1, u"3"_s, true, u"3"_s},
        {u"88"_s, -1, u"del"_s, true, u"8"_s},
        {QString(), 0, u"del"_s, true, QString()},
        {u"1380000000"_s, 10, u"1"_s, false, u"13800000001"_s},
        {u"13800000001"_s, 11, u"2"_s, false, std::nullopt},
    };
    for (const Case& c : cases) {
        // A caret of -1 becomes a selection from 0 to the text's length. A digit then replaces
        // everything ("88" and 3 give "3"), yet "del" on the same selection takes just the last
        // digit ("88" gives "8") and does not clear the field.
        const KeloTextEditingValue v{c.text, c.caret < 0 ? KeloTextSelection{0, int(c.text.size())} : KeloTextSelection::collapsed(c.caret)};
        // The length limit of 11 is passed for the mobile cases alone; an amount is bounded by its
        // decimals instead. With 10 digits an eleventh is taken, with 11 the next is refused.
        const auto next = depositFormKey(v, c.key, c.decimal, c.decimal ? std::nullopt : std::optional<int>(11));
        // The result carries a caret as well as a text. It is reduced to an optional text here so
        // that a refusal compares equal to a refusal and the caret is left out of the comparison.
        EXPECT_EQ(next ? std::optional<QString>(next->text) : std::nullopt, c.next) << c.text.toStdString() << " + " << c.key.toStdString();
    }
    // The check accepts an empty amount and up to two decimals, as the typed text must pass
    // through such states. Whether the amount is above zero is asked later, when the collect
    // button is tapped.
    for (const char* ok : {"", "12", "12.3", "12.34"}) EXPECT_TRUE(depositAmountTypedOk(QString::fromLatin1(ok))) << ok;
    for (const char* bad : {"1.234", ".5", "abc", "1..2"}) EXPECT_FALSE(depositAmountTypedOk(QString::fromLatin1(bad))) << bad;
    // A mobile needs exactly eleven digits, and the second one counts too: 129... passes while
    // 108... fails. Ten digits, twelve digits, a letter in the last place and an empty text all
    // fail.
    for (const char* ok : {"13800000001", "12900000000"}) EXPECT_TRUE(depositMobileOk(QString::fromLatin1(ok))) << ok;
    for (const char* bad : {"10800000001", "1380000000", "138000000012", "1380000000a", ""})
        EXPECT_FALSE(depositMobileOk(QString::fromLatin1(bad))) << bad;
}

// Wraps data in the envelope the client expects, where code 0 stands for success. Called without
// data it answers with a null payload.
Json okBody(const Json& data = Json()) {
    return Json(Json::Object{{u"code"_s, Json(0)}, {u"msg"_s, Json(u"ok"_s)}, {u"data"_s, data}});
}
Json finishBody(bool done) { return okBody(Json(Json::Object{{u"payFinish"_s, Json(done)}})); }

TEST(DepositPoller, outcomes_on_a_manual_clock) {
    // One run of the poller against scripted answers. The limits are counted apart: unfinished
    // answers may reach 30 and the 31st fails the payment, while failed queries may reach nine and
    // the tenth stops the polling. Five failures and then 30 unfinished answers make 35 queries
    // and still wait.
    struct Case {
        const char* what;
        QList<int> answers;  // 0 unfinished, 1 paid, 2 refused, 3 an unreadable answer
        int ticks;
        // The callback stays silent both when the poller gave up after failed queries and when it
        // is still waiting, so an empty outcome alone says too little. The running flag below
        // tells the two apart.
        std::optional<PayStatus> outcome;  // nothing: the polling ended silently or still runs
        bool running;
    } cases[] = {
        {"paid on the third answer", {0, 0, 1}, 3, PayStatus::succeed, false},
        {"the 30th unfinished answer still waits", QList<int>(30, 0), 30, std::nullopt, true},
        {"the 31st unfinished answer times out", QList<int>(31, 0), 31, PayStatus::failed, false},
        {"paid on the 31st answer is paid", QList<int>(30, 0) << 1, 31, PayStatus::succeed, false},
        {"ten failed queries stop it silently", QList<int>(10, 3), 10, std::nullopt, false},
        {"nine failed then paid", QList<int>(9, 3) << 1, 10, PayStatus::succeed, false},
        {"failures do not count toward the 30", QList<int>(5, 3) + QList<int>(30, 0), 35, std::nullopt, true},
        {"a refusal ends it", {0, 2}, 2, PayStatus::failed, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The clock, the counter and the list are declared before the poller because the poller's
        // query callback refers to them; locals are destroyed in reverse order, so they outlive
        // it.
        ManualTimerSource clock;
        int asked = 0;
        QList<DeskDepositPaymentQueryReq> seen;
        DeskDepositPayPoller poller(clock, [&](const DeskDepositPaymentQueryReq& r) {
            seen << r;
            // Reading with a default keeps the index in range: once the script is used up, further
            // queries get an unfinished answer. The cases that still run need this during the long
            // advance at the end.
            const int kind = c.answers.value(asked++, 0);
            using R = ApiOutcome<BaseApiModelEx<DeskDepositPaymentQueryResp>>;
            // The three shapes an answer can take: not readable, which counts as a failed query;
            // refused by the server, which ends the polling as failed; and accepted, where the
            // finish flag decides between paid and still waiting.
            R answer = kind == 3 ? R::unknown({.told = u"not JSON"_s, .answerUnread = true})
                     : kind == 2 ? R::refused({500, u"closed"_s})
                                 : R::taken(BaseApiModelEx<DeskDepositPaymentQueryResp>{.code = 0, .data = DeskDepositPaymentQueryResp{kind == 1}});
            return Future<R>::ready(answer);
        });
        std::optional<PayStatus> outcome;
        poller.start(77, true, [&](const PayResult& r) { outcome = r.status; });
        // One millisecond short of the interval shows that nothing is asked at the start. The
        // clock then stands at 2999, and the steps below take it to 5999, 8999 and so on, so each
        // step lets one query fall due.
        clock.advance(2999);
        test::spin(std::chrono::milliseconds(1));
        EXPECT_EQ(asked, 0) << "the first query goes 3 s after the start";
        for (int i = 0; i < c.ticks; ++i) {
            clock.advance(3000);
            // The clock is manual but results still travel through the event loop. The short spin
            // gives them a turn before the next step; without it the steps could run ahead of the
            // answers.
            test::spin(std::chrono::milliseconds(1));
        }
        EXPECT_EQ(outcome, c.outcome);
        EXPECT_EQ(poller.running(), c.running);
        // One query per step also shows that a failed query is tried again at the usual interval,
        // with no extra query in between and no longer pause.
        EXPECT_EQ(asked, c.ticks);
        // Stops the case here if nothing was asked, since first() on an empty list is not allowed.
        ASSERT_FALSE(seen.isEmpty());
        EXPECT_EQ(seen.first().orderId, 77);
        // The flag given to start() must come back as isQuery in the request, next to the order
        // id.
        EXPECT_EQ(seen.first().isQuery, true);
        const int before = asked;
        // Ten more intervals pass. A poller that has ended must not wake up again, whether it
        // ended paid, refused, timed out or silently. For a case that still runs, further queries
        // are expected and not counted.
        clock.advance(30000);
        test::spin(std::chrono::milliseconds(1));
        if (!c.running) {
            EXPECT_EQ(asked, before) << "nothing asked after the end";
        }
    }
}

// The crash reporter's events of one test, spooled to a folder of its own.
std::vector<Json> spooledReports(const QString& spool) {
    std::vector<Json> events;
    const QDir dir(spool);
    // The files are read in name order, and the caller relies on that order being the order in
    // which the reports were written: it takes the first new one as the poller's error and the
    // second as the probe.
    for (const QString& name : dir.entryList({u"*.json"_s}, QDir::Files, QDir::Name)) {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        events.push_back(Json::parse(f.readAll()).value());
    }
    return events;
}

TEST(DepositPoller, the_tenth_failed_query_is_reported_to_the_crash_reporter_with_its_message) {
    // Both languages are run because the report's message is a translated text, compared at the
    // end with the text of the language in force.
    for (const AppLocale locale : {AppLocale::zh, AppLocale::en}) {
        LocaleSettings::instance().setLocale(locale);
        // A fresh folder per language keeps the first round's reports out of the second round's
        // count.
        QTemporaryDir dir;
        SentrySettings settings;
        settings.spoolDir = dir.filePath(u"spool"_s);
        // The reporter would otherwise handle fatal signals for the whole test process. The
        // constant in place of a random source makes each run behave alike.
        settings.catchFatalSignals = false;
        settings.random = [] { return 0.0; };
        ASSERT_TRUE(sentryInit(settings, nullptr));
        // Earlier tests' reports waited for the start: they are the spool's first files.
        const size_t before = spooledReports(settings.spoolDir).size();
        ManualTimerSource clock;
        // Every query gives the same unreadable answer, so the count of failures rises by one with
        // each interval. The text "not JSON" is followed through to the report's exception value
        // below.
        DeskDepositPayPoller poller(clock, [](const DeskDepositPaymentQueryReq&) {
            using R = ApiOutcome<BaseApiModelEx<DeskDepositPaymentQueryResp>>;
            return Future<R>::ready(R::unknown({.told = u"not JSON"_s, .answerUnread = true}));
        });
        poller.start(77, true, [](const PayResult&) {});
        // Nine steps of 3 s bring the clock to 27 s with nine failures. The tenth query, at 30 s,
        // is made separately below so that the spool can be looked at in between.
        for (int i = 0; i < 9; ++i) {
            clock.advance(3000);
            test::spin(std::chrono::milliseconds(1));
        }
        EXPECT_EQ(spooledReports(settings.spoolDir).size(), before) << "nine failures are tried again without a report";
        clock.advance(3000);
        test::spin(std::chrono::milliseconds(1));
        EXPECT_FALSE(poller.running());
        // The report's message travels as the breadcrumb that follows the event.
        sentryCaptureWarning(Json(), u"probe"_s);
        // A second event had to be sent because a breadcrumb is seen only in an event captured
        // after it. The probe carries the crumb that the poller's report left behind.
        std::vector<Json> events = spooledReports(settings.spoolDir);
        // Two files more than before: the poller's error and the probe. The check is fatal because
        // both are indexed below.
        ASSERT_EQ(events.size(), before + 2);
        // Drops the reports that were already spooled, so that index 0 is the poller's error and
        // index 1 the probe.
        events.erase(events.begin(), events.begin() + qsizetype(before));
        const Json& error = events[0];
        const Json& exception = error.find(u"exception")->find(u"values")->toArray()[0];
        EXPECT_EQ(exception.find(u"value")->toString(), u"not JSON"_s);
        // The report names the order by the id given to start() and holds nothing else as extra
        // data, which the comparison of the whole written object makes sure of.
        EXPECT_EQ(Json::write(*error.find(u"extra")), QByteArray(R"({"orderId":77})"));
        const QByteArray crumbs = Json::write(*events[1].find(u"breadcrumbs"));
        EXPECT_TRUE(crumbs.contains(t().deposit.settlement.payStatusPollingError.toUtf8())) << crumbs.toStdString();
        // The reporter is global, so it is closed before the next round starts it with another
        // folder, and before this round's temporary folder is removed.
        sentryShutdown();
    }
    // The language is global as well. Other tests in this program compare with Chinese texts and
    // need it put back.
    LocaleSettings::instance().setLocale(AppLocale::zh);
}

// The cash dialog's two boxes side by side: neither laid over the other,
// and the cash typed whole in its field, which no box covers. Each box lies
// inside the dialog even when they overlap, so the layout check alone does
// not see it (and it leaves a field's own text out).
::testing::AssertionResult cashBoxesApart(DeskDepositCashPayDialog* d) {
    // The boxes and the field have different parents, so their own geometry values cannot be
    // compared. Mapping each top left corner into the dialog puts all the rectangles into one
    // coordinate system.
    auto inDialog = [d](const QWidget* w) { return QRect(w->mapTo(d, QPoint(0, 0)), w->size()); };
    // The boxes are found through their contents: the parent of the cash field and the parent of
    // the change label. If either is put into another container, the rectangles compared here
    // change with it.
    const QWidget* cashBox = d->field()->parentWidget();
    const auto* change = d->findChild<QLabel*>(u"depositCashChange"_s);
    if (!cashBox || !change || !change->parentWidget()) return ::testing::AssertionFailure() << "no cash or change box";
    const QRect cash = inDialog(cashBox);
    const QRect changeBox = inDialog(change->parentWidget());
    const QRect field = inDialog(d->field());
    if (cash.intersects(changeBox))
        return ::testing::AssertionFailure() << "the cash box (" << cash.left() << ".." << cash.right()
                                             << ") and the change box (" << changeBox.left() << ".." << changeBox.right()
                                             << ") overlap";
    // Two conditions are needed: a field may lie inside its own box and still reach under the
    // other one if the boxes were moved, and a field that sticks out of its box may touch nothing.
    if (!cash.contains(field) || field.intersects(changeBox))
        return ::testing::AssertionFailure() << "the cash field (" << field.left() << ".." << field.right()
                                             << ") is not clear inside its box";
    const QWidget* editor = d->field()->editor();
    // Measures the text in the editor's own font against the width left inside its margins. A text
    // wider than that would be cut off or scrolled, which the rectangle checks above cannot
    // notice.
    const int typed = editor->fontMetrics().horizontalAdvance(d->controller()->text());
    if (typed > editor->contentsRect().width())
        return ::testing::AssertionFailure() << "the cash typed is " << typed << " wide in a field of "
                                             << editor->contentsRect().width();
    return ::testing::AssertionSuccess();
}

// The ground for the dialog tests: a widget scene with a navigator on which dialogs are opened, a
// fake backend from the base class, and the store's currency fixed to "$". Tests open a dialog,
// reach it through top(), and judge it by its texts, toasts and the requests that arrived.
class DepositTest : public test::ApiTest {
protected:
    void SetUp() override {
        ApiTest::SetUp();
        // The symbol source is shared by the whole program. A fixed "$" makes the money texts
        // predictable, whatever store is set up in the scope.
        CurrencyFormat::setSymbolSource([](ProviderScope*) { return u"$"_s; });
        scene = std::make_unique<test::DeskWidgetScene>(scope);
        nav = scene->nav.get();
        // One preset note for opening a table is served, so tests can wait for exactly one chip as
        // the sign that the presets have arrived.
        backend.addRule({.path = u"api/store/v1/assistant/desk/getSettings"_s,
                         .body = okBody(Json(Json::Object{{u"openDeskRemark"_s, Json(Json::Array{Json(u"生日宴"_s)})},
                                                          {u"deskClearRemark"_s, Json(Json::Array{})},
                                                          {u"refundGoodsRemark"_s, Json(Json::Array{})}}))});
    }
    void TearDown() override {
        // The widgets go first, while the currency source, the language and the backend they may
        // use are still in place. The base class is taken down last, as it was set up first.
        scene.reset();
        CurrencyFormat::setSymbolSource({});
        LocaleSettings::instance().setLocale(AppLocale::zh);
        ApiTest::TearDown();
    }
    // Gives the event loop 150 ms so that a dialog opened or closed just before can settle, then
    // returns the top route as the type asked for. The result is null when another kind of route
    // is on top, so callers check it before use.
    template <typename D>
    D* top() {
        test::spin(std::chrono::milliseconds(150));
        return qobject_cast<D*>(nav->topRoute());
    }
    // The text of the overlay's toast, by which the tests recognise which check refused a tap.
    QString toast() const { return nav->overlay()->toastText(); }

    // Declared before the scene that is built on it, so the scope is destroyed after the scene.
    ProviderScope scope;
    std::unique_ptr<test::DeskWidgetScene> scene;
    // Borrowed from the scene, which owns it; it must not be used once the scene has been reset.
    test::RecordingNavigator* nav = nullptr;
};

TEST_F(DepositTest, cash_shows_the_change_and_needs_the_deposit) {
    std::optional<double> paid;
    bool answered = false;
    // The answered flag is kept beside the amount because the dialog's answer is itself optional:
    // an empty amount alone would not show whether the dialog had closed yet.
    showDeskDepositCashPayDialog(scene->page, 88).then(&receiver, [&](const std::optional<double>& v) {
        paid = v;
        answered = true;
    });
    auto* d = top<DeskDepositCashPayDialog>();
    ASSERT_TRUE(d);
    // The field opens with the deposit filled in, so the exact amount can be settled with one tap.
    EXPECT_EQ(d->controller()->text(), u"88"_s);
    EXPECT_EQ(d->confirmButton()->text(), u"结算"_s);
    // The label follows the amount: 50 is short of 88, so the button no longer offers to settle.
    // It still takes the tap, answers with a toast and leaves the dialog open.
    d->controller()->setValue({u"50"_s, KeloTextSelection::collapsed(2)});
    EXPECT_EQ(d->confirmButton()->text(), u"确定"_s);
    test::tap(d->confirmButton());
    EXPECT_EQ(toast(), u"现金支付金额不可小于订金金额"_s);
    EXPECT_FALSE(answered);
    // The text is set to "10" and the pad's 0 makes it "100", so typed input and pad keys work on
    // the same controller. The change is 100 - 88 = 12.
    d->controller()->setValue({u"10"_s, KeloTextSelection::collapsed(2)});
    test::tap(d->keypad()->keyFor(u"0"_s));
    EXPECT_EQ(d->changeText(), u"12"_s);
    EXPECT_EQ(d->confirmButton()->text(), u"结算"_s);
    test::tap(d->confirmButton());
    ASSERT_TRUE(test::waitFor([&] { return answered; }));
    // The answer is the cash received, 100, and not the deposit of 88.
    EXPECT_EQ(paid, 100.0);
}

// Nothing is selected as the cash dialog opens: the keys go behind the
// deposit shown (a deposit of 50 and the key 1 take 501), "del" takes the
// last digit, a third decimal is not taken.
TEST_F(DepositTest, the_cash_keys_go_behind_the_deposit_shown) {
    // Keys tapped one after another on a deposit of 50, with the text, the change and the button
    // label they lead to. "del" leaves 5, which is below the deposit, so the change is 0 and the
    // label is the one for an amount not yet enough.
    struct Case {
        QStringList keys;
        QString text;
        QString change;
        QString label;
    } cases[] = {
        {{u"1"_s}, u"501"_s, u"451"_s, u"结算"_s},
        {{u"del"_s}, u"5"_s, u"0"_s, u"确定"_s},
        {{u"."_s, u"5"_s}, u"50.5"_s, u"0.5"_s, u"结算"_s},
        {{u"."_s, u"2"_s, u"5"_s, u"5"_s}, u"50.25"_s, u"0.25"_s, u"结算"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys.join(u',').toStdString());
        showDeskDepositCashPayDialog(scene->page, 50);
        auto* d = top<DeskDepositCashPayDialog>();
        ASSERT_TRUE(d);
        // Focus is waited for before the selection is looked at, because a field that selects its
        // text would do so on gaining focus. Checked earlier, a full selection that came later
        // could be missed.
        ASSERT_TRUE(test::waitFor([&] { return d->field()->editor()->hasFocus(); })) << "the field takes the focus";
        EXPECT_EQ(d->controller()->text(), u"50"_s);
        EXPECT_TRUE(d->controller()->selection().isCollapsed()) << "nothing selected at the opening";
        for (const QString& k : c.keys) test::tap(d->keypad()->keyFor(k));
        EXPECT_EQ(d->controller()->text(), c.text);
        EXPECT_EQ(d->changeText(), c.change);
        EXPECT_EQ(d->confirmButton()->text(), c.label);
        while (nav->dialogCount() > 0) nav->pop();
        // Closed dialogs are deleted later through the event loop. Running those deletions here
        // keeps one case's widgets out of the next.
        test::flushDeletes();
    }
}

TEST_F(DepositTest, a_custom_method_takes_exactly_the_deposit) {
    const CustomPayment transfer{.id = 1, .name = u"转账"_s, .payType = 7};
    std::optional<double> paid;
    bool answered = false;
    // The custom dialog differs from the cash one in both directions: its first key replaces the
    // amount shown, and the amount cannot go above the deposit, as no change is given for such a
    // payment.
    showDeskDepositCustomPayDialog(scene->page, transfer, 100).then(&receiver, [&](const std::optional<double>& v) {
        paid = v;
        answered = true;
    });
    auto* d = top<DeskDepositCustomPayDialog>();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->confirmButton()->text(), u"结算"_s);
    test::tap(d->keypad()->keyFor(u"9"_s));
    EXPECT_DOUBLE_EQ(d->amount(), 9) << "the first key replaces the deposit";
    EXPECT_EQ(d->confirmButton()->text(), u"确定"_s);
    test::tap(d->confirmButton());
    EXPECT_EQ(toast(), u"支付金额不可小于订金金额"_s);
    // The amount goes from 9 to 99, then 999 is brought down to 100, and the last 9 leaves it at
    // 100. Too many keys therefore end at the full deposit and the payment can be confirmed.
    for (const char* k : {"9", "9", "9"}) test::tap(d->keypad()->keyFor(QString::fromLatin1(k)));
    EXPECT_DOUBLE_EQ(d->amount(), 100) << "capped at the deposit";
    test::tap(d->confirmButton());
    ASSERT_TRUE(test::waitFor([&] { return answered; }));
    EXPECT_EQ(paid, 100.0);
}

TEST_F(DepositTest, the_form_checks_and_shows_the_stores_currency) {
    bool answered = false;
    showOpenDeskDepositDialog(scene->page, 41).then(&receiver, [&](const QVariant&) { answered = true; });
    auto* d = top<OpenDeskDepositDialog>();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->currencyUnit(), u"$"_s) << "the store's symbol";
    EXPECT_EQ(d->collectButton()->text(), u"收取订金"_s);
    // The collect button checks in a fixed order, which the test walks through: the amount first,
    // then whether a mobile is given, then whether it is a valid one. Each toast shows that the
    // earlier checks were passed.
    test::tap(d->collectButton());
    EXPECT_EQ(toast(), u"订金金额需大于0"_s);
    for (const char* k : {"1", "2", ".", "5"}) d->keyPressed(QString::fromLatin1(k));
    EXPECT_EQ(d->amountCtrl()->text(), u"12.5"_s);
    EXPECT_EQ(d->collectButton()->text(), u"收取订金 $12.5"_s) << "the store's symbol and money format";
    // Four deletions, one for each character of "12.5", empty the field before 100 is typed.
    for (const char* k : {"del", "del", "del", "del", "1", "0", "0"}) d->keyPressed(QString::fromLatin1(k));
    EXPECT_EQ(d->amountCtrl()->text(), u"100"_s);
    EXPECT_EQ(d->collectButton()->text(), u"收取订金 $100.0"_s) << "a whole amount keeps one fraction digit";
    test::tap(d->collectButton());
    EXPECT_EQ(toast(), u"请填写联系电话"_s);
    // Pad keys go to the field that is active. Tapping a row makes its field the active one, so
    // this has to come before any digit of the mobile.
    test::tap(d->mobileRow());
    EXPECT_EQ(d->input(), u"mobile"_s);
    ASSERT_TRUE(d->keypad()->keyFor(u"clear"_s)) << "the mobile pad has a clear key";
    // Twelve digits are sent and eleven are kept. The number that remains has the right length but
    // a 0 in second place, so it reaches the check of the number's form and fails there.
    for (QChar ch : u"108000000011"_s) d->keyPressed(QString(ch));
    EXPECT_EQ(d->mobileCtrl()->text(), u"10800000001"_s) << "the twelfth digit is ignored";
    test::tap(d->collectButton());
    EXPECT_EQ(toast(), u"请输入正确的手机号码"_s);
    d->keyPressed(u"clear"_s);
    EXPECT_EQ(d->mobileCtrl()->text(), QString());
    test::tap(d->remarkRow());
    EXPECT_EQ(d->input(), u"remark"_s);
    // The chips come from the settings answer, which arrives some time after the panel is opened,
    // so the test waits for them before tapping one.
    ASSERT_TRUE(test::waitFor([&] { return d->remarkInput()->chips().size() == 1; }));
    // 198 characters and a preset of three would make at least 201. The note is cut at 200 instead
    // of the chip being refused.
    d->remarkInput()->setText(QString(198, u'x'));
    test::tap(d->remarkInput()->chips()[0]);
    EXPECT_EQ(d->remarkInput()->text().size(), 200);
    test::tap(d->amountRow());
    EXPECT_EQ(d->input(), u"amount"_s);
    ASSERT_TRUE(d->keypad()->keyFor(u"."_s));
    test::tap(d->cancelButton());
    // Cancelling answers the caller too, so whoever opened the form does not wait for ever.
    ASSERT_TRUE(test::waitFor([&] { return answered; }));
}

TEST_F(DepositTest, cash_makes_the_deposit_order_reloads_the_table_and_closes_with_success) {
    backend.addRule({.path = kSubmit, .body = okBody(Json(Json::Object{{u"orderId"_s, Json(501)}}))});
    // The repository needs a table to reload after the payment; without this id the last
    // expectation of the test would have nothing to ask for.
    scope.read(deskDetailRepositoryProvider)->deskId = 5;
    std::optional<QVariant> result;
    auto* dialog = new DeskDepositSettlementDialog({.amount = 100, .contact = u"林"_s, .sex = 1, .mobile = u"13800000001"_s,
                                                    .remark = QString(), .deskOrderId = 41});
    // The ways are given directly, so no request for them is needed. Way 3 is listed, but scanning
    // is switched off and its tile is missing; the empty list of pay types still leaves the QR
    // tile visible and makes its tap fail.
    dialog->setWays({.paymentWay = {1, 2, 3}, .payments = {}, .scanEnabled = false,
                     .customPayments = {{.id = 1, .name = u"转账"_s, .payType = 7}}});
    KeloNavigator::showDialog(scene->page, dialog).then(&receiver, [&](const QVariant& v) { result = v; });
    test::spin(std::chrono::milliseconds(150));
    EXPECT_EQ(dialog->tileKeys(), (QStringList{u"cash"_s, u"qr"_s, u"custom:1"_s})) << "scan pay switched off";
    // The title after the contact's name follows the sex value: 1 is shown as the female form.
    EXPECT_EQ(dialog->rowTexts(), (QStringList{u"$100"_s, u"林   女士"_s, u"13800000001"_s}));
    // Online without a pay type: refused, no deposit order made.
    test::tap(dialog->tile(u"qr"_s));
    EXPECT_EQ(toast(), u"品牌/门店支付未设置"_s);
    // The refusal comes before the submit request, so no unpaid deposit order is left behind at
    // the server.
    EXPECT_TRUE(backend.requestsTo(kSubmit).isEmpty());
    dialog->setPrintChoice(false);
    test::tap(dialog->tile(u"cash"_s));
    auto* cash = top<DeskDepositCashPayDialog>();
    ASSERT_TRUE(cash);
    // The cash dialog is confirmed untouched, which pays the 100 it opened with.
    test::tap(cash->confirmButton());
    ASSERT_TRUE(test::waitFor([&] { return result.has_value(); }));
    EXPECT_EQ(result->toString(), u"success"_s);
    const auto sent = backend.requestsTo(kSubmit);
    // Exactly one deposit order for one payment. The check is fatal because the last request is
    // read next.
    ASSERT_EQ(sent.size(), 1);
    const Json body = *sent.last().bodyJson();
    EXPECT_EQ(body[u"cash"].toBool(), true);
    EXPECT_EQ(body[u"deskOrderId"].toInt(), 41);
    // Compared as a Json value and not through toBool(), which could hide a number sent in place
    // of a boolean.
    EXPECT_EQ(body[u"needPrint"], Json(false)) << "a boolean, not 0";
    EXPECT_EQ(body[u"sex"].toInt(), 1);
    // A cash payment names no custom pay type; the server tells the two kinds apart by this field
    // and the cash flag.
    EXPECT_TRUE(body[u"customPayType"].isNull());
    EXPECT_FALSE(backend.requestsTo(kDetail).isEmpty()) << "the table's detail reloaded";
}

// A cash deposit whose answer is lost is never read as paid: the deposit
// record names no terminal, so one that the table's order did not hold
// before and whose every field is what was sent may be another terminal's
// just as well. It is told as unknown with that deposit, nothing is sent on
// that tap, and the next tap sends anew; another amount, contact, mobile,
// note or way of paying is another deposit, and the dialog stays for the
// cashier's next tap. When the order cannot be read the outcome is told as
// unknown, and the next tap reads the order before any cash is asked for.
TEST_F(DepositTest, a_lost_cash_deposit_is_never_read_as_paid_and_one_like_it_is_told_with_the_store_record) {
    // The same repository instance that the dialog works with. It holds the table's last known
    // order, against which a new deposit is recognised, and the attempt whose outcome is unknown.
    DeskDetailRepository* repo = scope.read(deskDetailRepositoryProvider);
    repo->deskId = 5;
    // The record as the server would hold it for the deposit sent below: amount, contact, mobile,
    // note and sex agree with what openDialog fills in. The order id, the pay time and the pay
    // type text exist in the record alone and cannot be matched against the request.
    const DepositInfo mine{.contact = u"林"_s,
                           .contactMobile = u"13800000001"_s,
                           .deposit = 100,
                           .depositType = 1,
                           .has = true,
                           .orderId = 900,
                           .payTime = u"2026-01-01 10:00:00"_s,
                           .payType = 4,
                           .payTypeText = u"现金"_s,
                           .remark = u"生日宴"_s,
                           .sex = 1};
    // Copies the matching record and alters one thing, so that each case below differs from the
    // deposit sent in a single field.
    auto changed = [&mine](const std::function<void(DepositInfo&)>& change) {
        DepositInfo d = mine;
        change(d);
        return d;
    };
    // Serves the table's order with or without a deposit. With the default of -1 the rule is not
    // used up and goes on answering each read.
    auto serveOrder = [this](std::optional<DepositInfo> deposit, int times = -1) {
        DeskOrderDetail d = DeskOrderDetail::empty();
        d.deskOrderId = 41;
        d.deskInfo.id = 5;
        d.depositInfo = deposit;
        backend.addRule({.path = kDetail, .body = okBody(d.toJson()), .times = times});
    };
    // Answers one read of the order with an HTML error page, so the client gets no order out of
    // it. Being limited to one use, it must be added again for each read that is to fail.
    auto unreadable = [this] {
        backend.addRule({.path = kDetail, .status = 502, .rawBody = QByteArray("<html>502</html>"), .times = 1});
    };
    // The result is written through a reference when the dialog closes, so the caller's variable
    // must outlive the dialog. It stays empty as long as the dialog is open, which is how the
    // cases below see that nothing was closed as paid.
    auto openDialog = [this](std::optional<QVariant>& result) {
        auto* dialog = new DeskDepositSettlementDialog({.amount = 100,
                                                        .contact = u"林"_s,
                                                        .sex = 1,
                                                        .mobile = u"13800000001"_s,
                                                        .remark = u"生日宴"_s,
                                                        .deskOrderId = 41});
        dialog->setWays({.paymentWay = {1}});
        KeloNavigator::showDialog(scene->page, dialog).then(&receiver, [&result](const QVariant& v) { result = v; });
        test::spin(std::chrono::milliseconds(150));
        return dialog;
    };
    // Builds the expected notice from the record itself, so amount, way of paying, contact, mobile
    // and time must all appear as the server holds them.
    auto heldText = [](const DepositInfo& d) {
        return t().deposit.settlement.outcomeUnknownHeld(CurrencyFormat::formatByRef(nullptr, d.deposit), d.payTypeText,
                                                         d.contact, d.contactMobile, d.payTime);
    };
    // A fatal check inside a lambda leaves the lambda alone. The callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE so that the test stops as well.
    auto payCash = [this](DeskDepositSettlementDialog* dialog) {
        test::tap(dialog->tile(u"cash"_s));
        auto* cash = top<DeskDepositCashPayDialog>();
        ASSERT_TRUE(cash);
        test::tap(cash->confirmButton());
    };
    // The order as it was known before the payment and as it reads afterwards. A deposit counts as
    // one like this when it is new to the order and agrees in all compared fields; the case with
    // the same record before and after fails on the first condition.
    const struct Case {
        const char* what;
        std::optional<DepositInfo> before, after;
        bool told;  // as unknown, with the deposit the order holds
    } cases[] = {
        {"one like this deposit", std::nullopt, mine, true},
        {"another amount", std::nullopt, changed([](DepositInfo& d) { d.deposit = 80; }), false},
        {"another contact", std::nullopt, changed([](DepositInfo& d) { d.contact = u"李"_s; }), false},
        {"another mobile", std::nullopt, changed([](DepositInfo& d) { d.contactMobile = u"13900000002"_s; }), false},
        {"another note", std::nullopt, changed([](DepositInfo& d) { d.remark.clear(); }), false},
        {"paid by a store method", std::nullopt, changed([](DepositInfo& d) { d.payType = 7; }), false},
        {"the deposit the order held before", mine, mine, false},
        {"no deposit", std::nullopt, std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        serveOrder(c.before);
        // Lets the repository learn the state before the payment. Without this read it could not
        // tell a new deposit from one the order already held.
        ASSERT_TRUE(await(repo->fetch()));
        // The request is received and the connection dropped without an answer, once. The client
        // therefore cannot know whether the deposit was made.
        backend.addRule({.path = kSubmit, .action = fixture::FixtureAction::Drop, .times = 1});
        serveOrder(c.after);
        // Forgets the read made for the preparation, so that the wait further down sees the read
        // that the dialog makes after the dropped answer.
        backend.clearRequests();
        std::optional<QVariant> result;
        DeskDepositSettlementDialog* dialog = openDialog(result);
        ASSERT_NO_FATAL_FAILURE(payCash(dialog));
        if (c.told) {
            // Nothing in the record names the terminal that took it.
            ASSERT_TRUE(test::waitFor([&] { return qobject_cast<KeloAlertCustom*>(nav->topRoute()) != nullptr; }));
            EXPECT_TRUE(test::showsText(nav->topRoute(), heldText(*c.after)));
            // The notice has to be closed before the dialog can finish its work; it counts as busy
            // until then.
            nav->pop();
        }
        ASSERT_TRUE(test::waitFor([&] { return !backend.requestsTo(kDetail).isEmpty() && !dialog->busy(); }));
        test::spin(std::chrono::milliseconds(50));
        EXPECT_FALSE(result.has_value()) << "closed as paid";
        EXPECT_EQ(nav->topRoute(), dialog) << "the pay methods stay for the next tap";
        // One submit request shows that the dialog does not send again by itself after the dropped
        // answer.
        EXPECT_EQ(backend.requestsTo(kSubmit).size(), 1);
        // The order could be read, so nothing is left open: the cashier has been told what it
        // holds, and the next tap starts afresh.
        EXPECT_FALSE(repo->depositUnknown.has_value());
        while (nav->dialogCount() > 0) nav->pop();
        test::flushDeletes();
    }

    // Lost, and the order unread: unknown. The next tap reads first; read
    // again unreadable, it is told again and asks for nothing; read with a
    // deposit like it, told with it and nothing sent; the tap after sends.
    serveOrder(std::nullopt);
    // The order is read once without a deposit, so that the one served later in this part counts
    // as new.
    ASSERT_TRUE(await(repo->fetch()));
    backend.addRule({.path = kSubmit, .action = fixture::FixtureAction::Drop, .times = 1});
    unreadable();
    backend.clearRequests();
    std::optional<QVariant> result;
    DeskDepositSettlementDialog* dialog = openDialog(result);
    ASSERT_NO_FATAL_FAILURE(payCash(dialog));
    ASSERT_TRUE(test::waitFor([&] { return qobject_cast<KeloAlertCustom*>(nav->topRoute()) != nullptr; }));
    EXPECT_TRUE(test::showsText(nav->topRoute(), t().deposit.settlement.outcomeUnknown));
    // The attempt is kept in the repository and not in the notice, so it is still known at the
    // next tap after the notice has been closed.
    ASSERT_TRUE(repo->depositUnknown.has_value());
    EXPECT_EQ(repo->depositUnknown->sent.price, 100);
    nav->pop();
    test::spin(std::chrono::milliseconds(50));
    // A tap on a tile while the dialog is still busy might do nothing, which would look like the
    // expected refusal to send.
    ASSERT_FALSE(dialog->busy());
    unreadable();
    test::tap(dialog->tile(u"cash"_s));
    ASSERT_TRUE(test::waitFor([&] { return qobject_cast<KeloAlertCustom*>(nav->topRoute()) != nullptr; }));
    EXPECT_TRUE(test::showsText(nav->topRoute(), t().deposit.settlement.outcomeUnknown));
    nav->pop();
    test::spin(std::chrono::milliseconds(50));
    EXPECT_EQ(backend.requestsTo(kSubmit).size(), 1) << "nothing sent while the outcome is unknown";
    // From here the order is readable and holds a deposit like the one sent. This tap settles the
    // open question and tells the cashier, but does not go on to ask for cash.
    serveOrder(mine);
    test::tap(dialog->tile(u"cash"_s));
    ASSERT_TRUE(test::waitFor([&] { return qobject_cast<KeloAlertCustom*>(nav->topRoute()) != nullptr; }));
    EXPECT_TRUE(test::showsText(nav->topRoute(), heldText(mine)));
    nav->pop();
    test::spin(std::chrono::milliseconds(50));
    EXPECT_FALSE(result.has_value()) << "closed as paid";
    EXPECT_EQ(backend.requestsTo(kSubmit).size(), 1);
    EXPECT_FALSE(repo->depositUnknown.has_value());
    // The cashier decides: the next tap asks for the cash and sends anew.
    ASSERT_FALSE(dialog->busy());
    ASSERT_NO_FATAL_FAILURE(payCash(dialog));
    // The second submit request is the point here; how it is answered is not looked at.
    EXPECT_TRUE(test::waitFor([&] { return backend.requestsTo(kSubmit).size() == 2; }));
}

// A scanned code's payment whose answer was lost is settled by its own
// deposit order's status alone: the next tap asks it before anything goes.
// Paid, the dialog closes as paid; not paid, the tap goes on; unread, told
// unknown and nothing sent.
TEST_F(DepositTest, a_lost_scanned_payment_is_asked_by_its_own_order_before_the_next_tap) {
    const QString finish = u"api/store/v1/deposit/pay/finish"_s;
    DeskDetailRepository* repo = scope.read(deskDetailRepositoryProvider);
    repo->deskId = 5;
    // One status answer for the earlier order and what the tap may do afterwards: the number of
    // submits is 1 when the order turned out unpaid and 0 in the two other cases.
    const struct Case {
        const char* what;
        std::optional<bool> payFinish;  // none: the status unread
        bool paid;
        qsizetype submits;
    } cases[] = {
        {"paid", true, true, 0},
        {"not paid", false, false, 1},
        {"unread", std::nullopt, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        backend.clearRequests();
        // Puts the open attempt in place directly instead of playing a dropped payment first. The
        // pay order id is what makes the dialog ask for that order's status; the cash attempts
        // above have none and are settled by reading the table's order.
        repo->depositUnknown = DeskDetailRepository::DepositAttempt{.sent = {.deskOrderId = 41, .price = 100},
                                                                    .payOrderId = 77};
        if (c.payFinish)
            backend.addRule({.path = finish, .body = okBody(Json::object({{u"payFinish"_s, *c.payFinish}})), .times = 1});
        else
            backend.addRule({.path = finish, .status = 502, .rawBody = QByteArray("<html>502</html>"), .times = 1});
        // Submit and pay are answerable in all three cases, so a request that should not have gone
        // out would be taken and show in the count.
        backend.addRule({.path = kSubmit, .body = okBody(Json::object({{u"orderId"_s, 78}})), .times = 1});
        backend.addRule({.path = kPay, .body = okBody(Json::object({{u"codeUrl"_s, u"https://pay/78"_s}, {u"needQuery"_s, true}})),
                         .times = 1});
        auto* dialog = new DeskDepositSettlementDialog({.amount = 100, .contact = u"林"_s, .deskOrderId = 41});
        // Here a pay type is listed, so the QR tile is not refused for a missing setting and gets
        // as far as asking for the status.
        dialog->setWays({.paymentWay = {1, 2, 3}, .payments = {1}});
        std::optional<QVariant> result;
        KeloNavigator::showDialog(scene->page, dialog).then(&receiver, [&result](const QVariant& v) { result = v; });
        test::spin(std::chrono::milliseconds(150));
        test::tap(dialog->tile(u"qr"_s));
        ASSERT_TRUE(test::waitFor([&] { return !backend.requestsTo(finish).isEmpty(); }));
        // The status must be asked for the earlier order, 77, and not for 78, the order that a new
        // submit would make.
        ASSERT_EQ(backend.requestsTo(finish).first().queryValue(u"orderId"), u"77"_s);
        if (c.paid) {
            ASSERT_TRUE(test::waitFor([&] { return result.has_value(); }));
            EXPECT_EQ(result->toString(), u"success"_s);
        } else if (c.payFinish) {
            ASSERT_TRUE(test::waitFor([&] { return !backend.requestsTo(kPay).isEmpty(); }));
        } else {
            ASSERT_TRUE(test::waitFor([&] { return qobject_cast<KeloAlertCustom*>(nav->topRoute()) != nullptr; }));
            EXPECT_TRUE(test::showsText(nav->topRoute(), t().deposit.settlement.payOutcomeUnknown));
        }
        test::spin(std::chrono::milliseconds(50));
        EXPECT_EQ(backend.requestsTo(kSubmit).size(), c.submits);
        // The attempt is forgotten once its status is known, paid or not. It stays when the status
        // could not be read, so that the following tap asks again.
        EXPECT_EQ(repo->depositUnknown.has_value(), !c.payFinish.has_value());
        // The repository lives through all cases, so what the unread case leaves behind is cleared
        // by hand.
        repo->depositUnknown.reset();
        while (nav->dialogCount() > 0) nav->pop();
        test::flushDeletes();
    }
}

// The store's ways arriving while a tile is held keep the tiles that stay:
// the press ends as that tile's tap, a renamed method shows its new name on
// the tile there is, and a method no longer offered is dropped.
TEST_F(DepositTest, a_press_on_a_tile_held_across_the_ways_arriving_pays_with_it) {
    auto* dialog = new DeskDepositSettlementDialog({.amount = 100, .contact = u"林"_s, .sex = 1, .mobile = u"13800000001"_s,
                                                    .remark = QString(), .deskOrderId = 41});
    dialog->setWays({.paymentWay = {1, 2}, .payments = {}, .customPayments = {{.id = 1, .name = u"转账"_s, .payType = 7},
                                                                                 {.id = 2, .name = u"挂账"_s, .payType = 8}}});
    KeloNavigator::showDialog(scene->page, dialog);
    test::spin(std::chrono::milliseconds(150));
    // A QPointer turns null when its widget is deleted, so these three show whether a tile
    // survived or was replaced by a new one that looks the same.
    QPointer<KeloTapArea> cash = dialog->tile(u"cash"_s);
    QPointer<KeloTapArea> transfer = dialog->tile(u"custom:1"_s);
    QPointer<KeloTapArea> onAccount = dialog->tile(u"custom:2"_s);
    ASSERT_TRUE(cash && transfer && onAccount);
    // Presses the tile, lets the new ways arrive, and then releases. The new ways add the scan
    // tile, rename method 1 and drop method 2, while cash keeps its place at the front, so the
    // release still falls on it.
    const test::Pressed pressed = test::pressAcross<KeloTapArea>(cash, [&] {
        dialog->setWays({.paymentWay = {1, 2, 3}, .payments = {6}, .customPayments = {{.id = 1, .name = u"银行转账"_s, .payType = 7}}});
    });
    EXPECT_TRUE(pressed.kept);
    EXPECT_EQ(pressed.taps, 1);
    EXPECT_EQ(dialog->tileKeys(), (QStringList{u"cash"_s, u"scan"_s, u"qr"_s, u"custom:1"_s}));
    EXPECT_EQ(dialog->tile(u"cash"_s), cash.data());
    EXPECT_EQ(dialog->tile(u"custom:1"_s), transfer.data()) << "a renamed method keeps its tile";
    ASSERT_TRUE(transfer);
    QStringList captions;
    for (QLabel* l : transfer->findChildren<QLabel*>()) captions << l->text();
    EXPECT_TRUE(captions.contains(u"银行转账"_s)) << captions.join(u',').toStdString();
    // Both ways of going are accepted: the tile may be deleted already or merely hidden and
    // waiting for its deletion.
    EXPECT_TRUE(test::waitFor([&] { return !onAccount || !onAccount->isVisible(); })) << "a method no longer offered goes";
    EXPECT_TRUE(test::waitFor([&] { return top<DeskDepositCashPayDialog>() != nullptr; })) << "the held press paid in cash";
}

// Two of the store's methods may share one pay type (two names for one way
// of paying): each has its own tile, and each tile pays with its own method.
TEST_F(DepositTest, two_methods_of_one_pay_type_each_keep_a_tile_that_pays_with_it) {
    auto* dialog = new DeskDepositSettlementDialog({.amount = 100, .contact = u"林"_s, .sex = 1, .mobile = u"13800000001"_s,
                                                    .remark = QString(), .deskOrderId = 41});
    dialog->setWays({.paymentWay = {1}, .payments = {}, .customPayments = {{.id = 1, .name = u"转账"_s, .payType = 7},
                                                                              {.id = 2, .name = u"对公转账"_s, .payType = 7}}});
    KeloNavigator::showDialog(scene->page, dialog);
    test::spin(std::chrono::milliseconds(150));
    // The tiles are named after the method's id and not its pay type. Named after the pay type,
    // the two methods would share one key and one of them could not be reached.
    ASSERT_EQ(dialog->tileKeys(), (QStringList{u"cash"_s, u"custom:1"_s, u"custom:2"_s}));
    // The second method is tapped on purpose: its name contains the first one's, so finding the
    // longer name in the dialog cannot be a mistaken match with the first.
    test::tap(dialog->tile(u"custom:2"_s));
    auto* pay = top<DeskDepositCustomPayDialog>();
    ASSERT_TRUE(pay);
    const QStringList texts = test::paintedTexts(pay);
    EXPECT_TRUE(texts.join(u' ').contains(u"对公转账"_s)) << texts.join(u',').toStdString();
}

// The store's methods come again while a finger holds a method's tile (two
// of them share a pay type): the held tile keeps its widget and its method.
// Where it stays in its place the release pays with it; one that moved from
// under the finger takes no tap, and a tap on it later pays with the method
// it showed, never with the one that came to its old place.
TEST_F(DepositTest, a_method_tile_held_while_the_methods_come_again_keeps_its_widget_and_pays_with_its_method) {
    const CustomPayment transfer{.id = 1, .name = u"转账"_s, .payType = 7};
    const CustomPayment corporate{.id = 2, .name = u"对公转账"_s, .payType = 7};
    const CustomPayment cheque{.id = 3, .name = u"支票"_s, .payType = 9};
    // A tile held down, the methods that arrive meanwhile, and whether that tile keeps its place.
    // A third method added behind moves nothing; a changed order or a missing first method shifts
    // the held tile.
    struct Case {
        const char* name;
        QString held;
        QList<CustomPayment> methods;  // the answer's
        QStringList after;             // the captions once it came
        bool lands;
    };
    const QList<Case> cases{
        {"the second held while a third comes after it", corporate.name, {transfer, corporate, cheque},
         {t().deposit.common.cashPay, transfer.name, corporate.name, cheque.name}, true},
        {"the first held while the two come in the other order", transfer.name, {corporate, transfer},
         {t().deposit.common.cashPay, corporate.name, transfer.name}, false},
        {"the second held while the first goes", corporate.name, {corporate}, {t().deposit.common.cashPay, corporate.name}, false},
    };
    // Reads the method name a tile shows. A missing tile or caption gives an empty text, which
    // then fails the comparison with a real name.
    const auto captionOf = [](QWidget* tile) {
        auto* caption = tile ? tile->findChild<QLabel*>(u"depositTileCaption"_s) : nullptr;
        return caption ? caption->text() : QString();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* dialog = new DeskDepositSettlementDialog({.amount = 100, .contact = u"林"_s, .sex = 1, .mobile = u"13800000001"_s,
                                                        .remark = QString(), .deskOrderId = 41});
        dialog->setWays({.paymentWay = {1}, .payments = {}, .customPayments = {transfer, corporate}});
        KeloNavigator::showDialog(scene->page, dialog);
        test::spin(std::chrono::milliseconds(150));
        const auto captions = [&] {
            QStringList out;
            for (const QString& key : dialog->tileKeys()) out << captionOf(dialog->tile(key));
            return out;
        };
        ASSERT_EQ(captions(), (QStringList{t().deposit.common.cashPay, transfer.name, corporate.name}));
        // Remembers the widget behind each caption before the answer comes. The caption is used
        // because it identifies a method whatever its position.
        QMap<QString, QPointer<KeloTapArea>> before;
        for (const QString& key : dialog->tileKeys()) before.insert(captionOf(dialog->tile(key)), dialog->tile(key));
        QPointer<KeloTapArea> held = before.value(c.held);
        ASSERT_TRUE(held);
        // Place and press are taken after the layout and input have come to rest; a tile still
        // moving would make the later comparison of places meaningless.
        test::settleInput();
        const QRect place = held->geometry();

        const test::Pressed pressed = test::pressAcross<KeloTapArea>(held.data(), [&] {
            dialog->setWays({.paymentWay = {1}, .payments = {}, .customPayments = c.methods});
        });
        EXPECT_EQ(captions(), c.after);
        EXPECT_TRUE(pressed.kept) << "the held tile outlived the answer";
        // Runs the waiting deletions before the held tile is checked. A tile marked for deletion
        // would otherwise still look alive here.
        test::flushDeletes();
        ASSERT_TRUE(held);
        EXPECT_EQ(captionOf(held), c.held) << "the held tile shows its own method";
        EXPECT_EQ(held->geometry() == place, c.lands) << "the tile stays where the finger is";
        for (auto it = before.cbegin(); it != before.cend(); ++it) {
            // A method that is no longer offered may lose its tile, so only captions in the new
            // list are checked. In the third case the first method's tile is left out for this
            // reason.
            if (c.after.contains(it.key())) {
                EXPECT_TRUE(it.value()) << "made anew: " << it.key().toStdString();
            }
        }
        // Either way the payment dialog must open once: by the release itself where the tile
        // stayed, or by a separate tap where it moved. In the second case the dialog must still be
        // on top first, which shows that the neighbour under the finger did not react.
        if (c.lands) {
            EXPECT_EQ(pressed.taps, 1);
        } else {
            EXPECT_EQ(pressed.taps, 0) << "a tile moved from under the finger takes no tap";
            EXPECT_EQ(nav->topRoute(), dialog) << "nor does the tile now under the finger";
            test::tap(held.data());
        }
        auto* pay = top<DeskDepositCustomPayDialog>();
        ASSERT_TRUE(pay);
        EXPECT_TRUE(test::paintedTexts(pay).join(u' ').contains(c.held)) << "paid with the method it showed";
        while (nav->dialogCount() > 0) nav->pop();
        test::flushDeletes();
    }
}

TEST_F(DepositTest, the_tiles_are_the_allowed_ways_and_the_stores_own_methods_and_a_custom_one_pays_the_exact_deposit) {
    const QString custom = u"api/store/v1/assistant/payment/storeCustomPaymentAvailable"_s;
    // This test lets the dialog fetch its ways, so both answers are needed: the allowed ways, and
    // the store's own methods from their separate address.
    backend.addRule({.path = u"api/store/v1/assistant/member/assistantPayBalancePayment"_s,
                     .body = okBody(Json(Json::Object{{u"payments"_s, Json(Json::Array{Json(6)})},
                                                      {u"paymentWay"_s, Json(Json::Array{Json(1), Json(3)})}}))});
    CustomPayment transfer{.id = 2, .name = u"银行转账"_s, .payType = 12};
    backend.addRule({.path = custom, .body = okBody(Json(Json::Object{{u"list"_s, Json(Json::Array{transfer.toJson()})}}))});
    backend.addRule({.path = kSubmit, .body = okBody(Json(Json::Object{{u"orderId"_s, Json(502)}}))});
    std::optional<QVariant> result;
    showDeskDepositSettlementDialog(scene->page, {.amount = 60, .contact = u"林"_s, .sex = 0, .mobile = u"13800000001"_s,
                                                  .remark = QString(), .deskOrderId = 41})
        .then(&receiver, [&](const QVariant& v) { result = v; });
    DeskDepositSettlementDialog* dialog = nullptr;
    // The dialog opens before its ways have arrived. Waiting for three tiles covers both answers,
    // as two come from the allowed ways and one from the store's methods.
    ASSERT_TRUE(test::waitFor([&] {
        dialog = qobject_cast<DeskDepositSettlementDialog*>(nav->topRoute());
        return dialog && dialog->tileKeys().size() == 3;
    }));
    // Cash and scanning are allowed (the QR code is not), then the store's own method.
    EXPECT_EQ(dialog->tileKeys(), (QStringList{u"cash"_s, u"scan"_s, u"custom:2"_s}));
    EXPECT_EQ(backend.requestsTo(custom).size(), 1) << "the store's methods are read once as the dialog opens";
    test::tap(dialog->tile(u"custom:2"_s));
    auto* pay = top<DeskDepositCustomPayDialog>();
    ASSERT_TRUE(pay);
    // The amount shown is the full deposit of 60, so it can be confirmed without a key.
    test::tap(pay->confirmButton());
    ASSERT_TRUE(test::waitFor([&] { return result.has_value(); }));
    EXPECT_EQ(result->toString(), u"success"_s);
    const Json body = *backend.requestsTo(kSubmit).last().bodyJson();
    EXPECT_FALSE(body[u"cash"].toBool());
    // The order carries the method's pay type, 12, and not its id, 2, while the tile is named by
    // the id.
    EXPECT_EQ(body[u"customPayType"].toInt(), 12);
    EXPECT_EQ(body[u"needPrint"], Json(true)) << "the print choice starts on; a boolean, not 1";
    EXPECT_DOUBLE_EQ(body[u"price"].toReal(), 60.0);
    // Opened again, the store's methods are read again.
    showDeskDepositSettlementDialog(scene->page, {.amount = 60, .deskOrderId = 41});
    EXPECT_TRUE(test::waitFor([&] { return backend.requestsTo(custom).size() == 2; }));
}

// The scan dialog of a table's deposit reads the customer's code as this
// terminal is set to, like the checkout's: here by the scan gun (it read
// no setting and waited for a camera the counter does not have).
TEST_F(DepositTest, the_scan_dialog_reads_codes_as_the_terminal_is_set_to) {
    backend.addRule({.path = kSubmit, .body = okBody(Json(Json::Object{{u"orderId"_s, Json(503)}}))});
    // Set before the dialog is opened, and deliberately to the scan gun, so the check below
    // depends on the setting having been read.
    scope.read(globalNotifierRiver)->cashSettings.scanPayCodeType = 1;
    auto* dialog = new DeskDepositSettlementDialog({.amount = 30, .mobile = u"13800000001"_s, .deskOrderId = 41});
    dialog->setWays({.paymentWay = {1, 3}, .payments = {6}, .scanEnabled = true});
    KeloNavigator::showDialog(scene->page, dialog);
    test::spin(std::chrono::milliseconds(150));
    ASSERT_TRUE(dialog->tile(u"scan"_s));
    test::tap(dialog->tile(u"scan"_s));
    ScanPayDialog* scan = nullptr;
    // The dialog appears after the submit has been answered, so it is looked up repeatedly; the
    // pointer is assigned inside the condition and used below.
    ASSERT_TRUE(test::waitFor([&] { return (scan = qobject_cast<ScanPayDialog*>(nav->topRoute())) != nullptr; }));
    EXPECT_EQ(scan->scanGunType(), ScanGunType::scanGun);
    EXPECT_EQ(backend.requestsTo(kSubmit).size(), 1) << "the deposit order made before the code is read";
}

TEST_F(DepositTest, screenshots_in_both_languages) {
    const QString dir = test::screenshotDir(QStringLiteral(KELO_DESK_DETAIL_SCREENSHOTS));
    for (auto [locale, suffix] : {std::pair{AppLocale::zh, "zh"}, std::pair{AppLocale::en, "en"}}) {
        LocaleSettings::instance().setLocale(locale);
        const QString tag = QLatin1StringView(suffix);
        // Takes the picture of the whole navigator, so the dialogs underneath are in it too, and
        // checks the layout of the same state. The language is part of the file name, otherwise
        // the second round would overwrite the first.
        auto shoot = [&](const QString& name) {
            test::spin(std::chrono::milliseconds(150));
            EXPECT_TRUE(nav->grab().save(dir + u'/' + name + u'_' + tag + u".png"));
            test::expectLayoutClean(nav, name + u'_' + tag);
        };
        showOpenDeskDepositDialog(scene->page, 41);
        auto* form = top<OpenDeskDepositDialog>();
        ASSERT_TRUE(form);
        for (const char* k : {"8", "8"}) form->keyPressed(QString::fromLatin1(k));
        form->contactCtrl()->setText(u"林"_s);
        shoot(u"deposit_form"_s);
        test::tap(form->remarkRow());
        // The picture should show the preset chip, so the settings answer is awaited first.
        ASSERT_TRUE(test::waitFor([&] { return form->remarkInput()->chips().size() == 1; }));
        shoot(u"deposit_form_remark"_s);
        auto* pay = new DeskDepositSettlementDialog({.amount = 88, .contact = u"林"_s, .sex = 1, .mobile = u"13800000001"_s,
                                                     .remark = u"生日宴"_s, .deskOrderId = 41});
        pay->setWays({.paymentWay = {1, 2, 3}, .payments = {1}, .customPayments = {{.id = 1, .name = u"转账"_s, .payType = 7}}});
        KeloNavigator::showDialog(scene->page, pay);
        shoot(u"deposit_pay"_s);
        test::tap(pay->tile(u"cash"_s));
        auto* cash = top<DeskDepositCashPayDialog>();
        ASSERT_TRUE(cash);
        shoot(u"deposit_cash"_s);
        EXPECT_TRUE(cashBoxesApart(cash)) << tag.toStdString();
        // Closes the cash dialog to bring the tiles back on top before the next one is tapped.
        KeloNavigator::pop(nav->topRoute());
        test::spin(std::chrono::milliseconds(150));
        test::tap(pay->tile(u"custom:1"_s));
        ASSERT_TRUE(top<DeskDepositCustomPayDialog>());
        shoot(u"deposit_custom"_s);
        // A cash deposit whose answer is lost, the table's order unread: the outcome is told as unknown.
        KeloNavigator::pop(nav->topRoute());
        test::spin(std::chrono::milliseconds(150));
        // No order is served for the table at this point, so after the dropped answer the read
        // gives nothing either and the general notice appears.
        backend.addRule({.path = kSubmit, .action = fixture::FixtureAction::Drop, .times = 1});
        test::tap(pay->tile(u"cash"_s));
        ASSERT_TRUE(top<DeskDepositCashPayDialog>());
        test::tap(top<DeskDepositCashPayDialog>()->confirmButton());
        ASSERT_TRUE(test::waitFor([&] { return qobject_cast<KeloAlertCustom*>(nav->topRoute()) != nullptr; }));
        shoot(u"deposit_outcome_unknown"_s);
        // A scanned code's payment lost, its status unread: told as unknown.
        KeloNavigator::pop(nav->topRoute());
        test::spin(std::chrono::milliseconds(150));
        // Replaces the cash attempt left by the previous picture with one that has a pay order id,
        // so that the next tap asks for a payment status and not for the table's order.
        scope.read(deskDetailRepositoryProvider)->depositUnknown =
            DeskDetailRepository::DepositAttempt{.sent = {.deskOrderId = 41, .price = 88}, .payOrderId = 77};
        backend.addRule({.path = u"api/store/v1/deposit/pay/finish"_s, .action = fixture::FixtureAction::Drop, .times = 1});
        test::tap(pay->tile(u"scan"_s));
        ASSERT_TRUE(test::waitFor([&] { return qobject_cast<KeloAlertCustom*>(nav->topRoute()) != nullptr; }));
        shoot(u"deposit_pay_outcome_unknown"_s);
        // A cash deposit unknown, and the order read holds a new one like it: told with that deposit.
        KeloNavigator::pop(nav->topRoute());
        test::spin(std::chrono::milliseconds(150));
        DeskDetailRepository* repo = scope.read(deskDetailRepositoryProvider);
        repo->deskId = 5;
        // An attempt without a pay order id, as a cash payment leaves it. Its fields agree one by
        // one with the record served below, which leads to the notice that names the deposit.
        repo->depositUnknown = DeskDetailRepository::DepositAttempt{
            .sent = {.cash = true, .contact = u"林"_s, .contactMobile = u"13800000001"_s, .deskOrderId = 41, .price = 88,
                     .remark = u"生日宴"_s, .sex = 1}};
        DeskOrderDetail held = DeskOrderDetail::empty();
        held.deskOrderId = 41;
        held.deskInfo.id = 5;
        held.depositInfo = DepositInfo{.contact = u"林"_s, .contactMobile = u"13800000001"_s, .deposit = 88,
                                       .depositType = 1, .has = true, .orderId = 901,
                                       .payTime = u"2026-01-01 10:00:00"_s, .payType = 4, .payTypeText = u"现金"_s,
                                       .remark = u"生日宴"_s, .sex = 1};
        backend.addRule({.path = kDetail, .body = okBody(held.toJson()), .times = 1});
        test::tap(pay->tile(u"cash"_s));
        ASSERT_TRUE(test::waitFor([&] { return qobject_cast<KeloAlertCustom*>(nav->topRoute()) != nullptr; }));
        shoot(u"deposit_outcome_unknown_held"_s);
        // The second language must start with no open attempt, or its first tap on cash would read
        // the order instead of asking for the cash.
        repo->depositUnknown.reset();
        while (nav->dialogCount() > 0) nav->pop();
        test::flushDeletes();
    }
}

// The deposit form typed as a cashier types it, through the focused field,
// while the store's preset notes answer between the keys: each field keeps
// its focus and every key (the amount 24 stays 24).
TEST_F(DepositTest, the_forms_fields_keep_every_key_while_the_presets_answer) {
    showOpenDeskDepositDialog(scene->page, 41);
    auto* d = top<OpenDeskDepositDialog>();
    ASSERT_TRUE(d);
    // Called between the keys while a field is being typed into. It makes the presets arrive anew,
    // the moment at which a form that rebuilds its fields would drop the focus or a key.
    auto presetsArrive = [&](int) {
        EXPECT_TRUE(test::deskPresetsArrive(d->remarkInput(), [](const DeskRemarkConfig& c) { return c.openDeskRemark; }));
    };
    struct Case {
        QString field;
        QString text;
        KeloTextController* ctrl;
    };
    for (const Case& c : {Case{u"depositAmountField"_s, u"24"_s, d->amountCtrl()},
                          Case{u"depositContactField"_s, u"Lee"_s, d->contactCtrl()},
                          Case{u"depositMobileField"_s, u"1380"_s, d->mobileCtrl()}}) {
        auto* field = d->findChild<KeloTextField*>(c.field);
        ASSERT_TRUE(field) << c.field.toStdString();
        // Watches the very editor widget that was typed into. A rebuilt field could hold the right
        // text and still have lost the cashier's focus.
        const QPointer<QWidget> editor(field->editor());
        const test::Typed typed = test::typeWhileBusy(field->editor(), c.text, presetsArrive);
        ASSERT_TRUE(editor) << c.field.toStdString() << " was made anew";
        EXPECT_TRUE(typed.focusKept) << c.field.toStdString() << " lost after key " << typed.lostAt;
        EXPECT_EQ(c.ctrl->text(), c.text) << c.field.toStdString();
    }
    // The note, its panel opened by its row.
    test::tap(d->remarkRow());
    // The note is typed into the part of the form that shows the presets, so their arrival changes
    // its closest surroundings.
    const test::Typed typed = test::typeWhileBusy(d->remarkInput()->field(), u"VIP"_s, presetsArrive);
    EXPECT_TRUE(typed.focusKept) << "the note lost after key " << typed.lostAt;
    EXPECT_EQ(d->remarkInput()->text(), u"VIP"_s);
    // Read again at the end: neither the later fields nor the pad's switch to the note may have
    // changed the amount.
    EXPECT_EQ(d->amountCtrl()->text(), u"24"_s);
}

// The cash received typed through its field while the table's detail is
// told again between the keys: every key lands and the change follows.
TEST_F(DepositTest, the_cash_received_keeps_every_key_while_the_table_answers) {
    showDeskDepositCashPayDialog(scene->page, 88);
    auto* d = top<DeskDepositCashPayDialog>();
    ASSERT_TRUE(d);
    // The dialog opens with 88 in the field and new keys go behind it, so without clearing it the
    // text would become 88100.
    d->controller()->setValue({QString(), KeloTextSelection::collapsed(0)});
    DeskDetailRepository* repo = scope.read(deskDetailRepositoryProvider);
    const QPointer<QWidget> editor(d->field()->editor());
    // Telling the repository its own state again wakes its listeners without changing any value,
    // as a repeated answer for the table would.
    const test::Typed typed = test::typeWhileBusy(d->field()->editor(), u"100"_s, [&](int) { repo->setState(repo->state()); });
    ASSERT_TRUE(editor) << "the field was made anew";
    EXPECT_TRUE(typed.focusKept) << "lost after key " << typed.lostAt;
    EXPECT_EQ(d->controller()->text(), u"100"_s);
    // The change is worked out from the complete text, 100 - 88 = 12; a dropped key would leave 10
    // and a change of 0.
    EXPECT_EQ(d->changeText(), u"12"_s);
}

}  // namespace desk_deposit_test
