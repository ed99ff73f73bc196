// The settings page against the fixture back-end: the shell's menu and its
// store fetch, the store information with its saves and hours text, the
// payments with their saves, the four cash tabs over the terminal's record,
// the display language (switched in place) and the hardware page, and screenshots of each in
// both languages.
#include "i18n/app_locale_service.h"
#include "pages/checkstand/components/tests/bag_test_support.h"
#include "pages/settings/cash/cash_cards.h"
#include "pages/settings/cash/settings_cash.h"
#include "pages/settings/display/settings_display.h"
#include "pages/settings/hardware/settings_hardware.h"
#include "pages/settings/hardware/state/ic_card_reader_settings.h"
#include "pages/settings/layout/dev_logs_open.h"
#include "pages/settings/layout/settings_layout.h"
#include "pages/settings/payment/settings_payment.h"
#include "pages/settings/store_info/settings_store_info.h"
#include "pages/settings/widgets/settings_cards.h"
#include "provider/app_wide/app_state_providers.h"
#include "provider/app_wide/settle_cart_type.h"
#include "provider/global/global_notifier.h"
#include "services/weighing/weighing_scale.h"
#include "support/cashier.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_checkbox.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_form_input.h"
#include "widgets/common/kelo_form_item.h"
#include "widgets/common/kelo_form_select.h"
#include "widgets/common/kelo_tabs.h"
#include "widgets/common/kelo_text_controller.h"

#include <QFile>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

using namespace kelo;
using namespace Qt::StringLiterals;

namespace {

const QString kStoreGet = u"api/store/v1/store/get"_s;
const QString kStoreSave = u"api/store/v1/store/store-save-type"_s;
const QString kBrandSave = u"api/brand/v1/brand/save-type"_s;
// A prefix: the tests append the method name, as in customPayment or customPaymentSave.
const QString kPay = u"api/store/v1/assistant/payment/"_s;

// The success answer, code 0. Saves use the default null data; a refusal is written out by hand
// with another code.
Json envelope(Json data = nullptr) { return Json::object({{"code", 0}, {"msg", "ok"}, {"data", std::move(data)}}); }

// endNext marks an end on the following day: slot("19:00", "02:00", true) runs past midnight,
// while startNext stays false in these fixtures.
Json slot(const char* start, const char* end, bool endNext) {
    return Json::object({{"start", start}, {"end", end}, {"startNext", false}, {"endNext", endNext}});
}

// The demo store's answer (a complete store record) with its name, phone
// and per-weekday hours.
Json storeAnswer(const QString& name, const QString& phone) {
    // Takes the store-get answer out of the demo seed's list of rules and replaces just the name,
    // phone and hours. The other fields stay as seeded, so the model reader meets a full record
    // and not a hand-made fragment.
    QFile file(QStringLiteral(KELO_DEMO_SEED "/store.json"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    Json data;
    const Json rules = Json::parse(file.readAll()).value();
    for (const Json& rule : rules.toArray())
        if (rule[u"path"].toString() == u"api/store/v1/store/get"_s) data = rule[u"body"][u"data"];
    Json store = data[u"store"];
    store.set(u"name"_s, Json(name));
    store.set(u"storePhone"_s, Json(phone));
    // Type 1 selects the per-weekday list set below; type 0 would read the every-day list instead,
    // as the hours test shows.
    store.set(u"openingHoursType"_s, Json(qint64(1)));
    store.set(u"openingHours"_s,
              Json::object({{"openingHoursDiyNew",
                             Json::array({Json::object({{"weeks", Json::array({1, 2})},
                                                        {"timeSlotNew", Json::array({slot("09:00", "18:00", false),
                                                                                     slot("19:00", "02:00", true)})}}),
                                          Json::object({{"weeks", Json::array({6})},
                                                        {"timeSlotNew", Json::array({slot("10:00", "22:00", false)})}})})}}));
    // The edits were made on the store taken out of data, so it is put back before data is
    // returned.
    data.set(u"store"_s, store);
    return data;
}

// payType links a brand's method to the store's own list: there ids differ, so methods 1 and 9 are
// the same method because both carry 1024.
Json method(qint64 id, const char* name, qint64 payType) {
    return Json::object({{"id", id}, {"name", name}, {"payType", payType}, {"state", 1}, {"explain", "说明"}});
}

// Fixture for the settings tests: a 1024 by 768 window and back-end rules that answer the pages'
// requests with success. A test changes one answer by adding a later rule for the same path, which
// then takes the place of the one set here.
class SettingsPageTest : public bag_test::BagScreenTest {
protected:
    void SetUp() override {
        BagScreenTest::SetUp();
        KeloScale::setScreenSize({1024, 768});
        test::showWindow(navigator.get(), {1024, 768});
        backend.addRule({.path = kStoreGet, .body = envelope(storeAnswer(u"演示门店"_s, u"021-1"_s))});
        backend.addRule({.path = kStoreSave, .body = envelope()});
        backend.addRule({.path = kBrandSave, .body = envelope()});
        backend.addRule({.path = u"api/common/v1/customer/customer-info"_s,
                         .body = envelope(Json::object({{"image", ""}, {"phone", "400-800-1234"}}))});
        // The brand defines two custom methods while the next rule lets the store offer only pay
        // type 1024. The payment page therefore starts with the first custom switch on and the
        // second off.
        backend.addRule({.path = kPay + u"customPayment"_s,
                         .body = envelope(Json::object({{"list", Json::array({method(1, "代金券", 1024), method(2, "转账", 1025)})}}))});
        backend.addRule({.path = kPay + u"storeCustomPaymentAvailable"_s,
                         .body = envelope(Json::object({{"list", Json::array({method(9, "代金券", 1024)})}}))});
        backend.addRule({.path = kPay + u"customPaymentSave"_s, .body = envelope()});
        // personOnAccount 0 closes personal on-account, which keeps the on-account switch looking
        // off whatever value is stored for it.
        backend.addRule({.path = u"api/store/v1/onAccount/person-list"_s,
                         .body = envelope(Json::object({{"count", 0}, {"list", Json::array()}, {"personOnAccount", 0}}))});
        backend.addRule({.path = u"api/store/v1/assistant/setting/priceSmallSetting"_s,
                         .body = envelope(Json::object({{"open", true}}))});
        backend.addRule({.path = u"api/brand/v1/setting/checkstandTemporaryGoodsSettingGet"_s,
                         .body = envelope(Json::object({{"defaultRemark", ""}, {"isOpen", true}, {"limitType", 1},
                                                        {"remarkOpen", false}, {"storeId", Json::array()}}))});
        backend.addRule({.path = u"api/application/v1/barcodeScale/deviceList"_s,
                         .body = envelope(Json::object({{"count", 0}, {"list", Json::array()}}))});
        (void)prefs->setInt(u"KELO_STORE_ID"_s, 107);
    }

    // Opens the whole shell as a route. The short spin lets the zero timer set in
    // Settings::showEvent run, so the store fetch and the logs connection are under way when the
    // page is returned.
    Settings* openSettings() {
        auto* page = new Settings;
        navigator->pushPage(page, u"/settings"_s);
        test::spin(std::chrono::milliseconds(50));
        return page;
    }

    template <typename W>
    W* show(W* w) {
        // Only one page is shown at a time. The delete is immediate and runs the old page's
        // leaving code; if the test has deleted the page itself, the guarded pointer is null and
        // nothing happens.
        delete shown_;
        shown_ = w;
        // The page is placed without the shell, so it gets the width it would have there: 1024
        // less the menu's 170 is 854.
        w->setFixedSize(854, 768 - 46);
        place(w, true);
        test::spin(std::chrono::milliseconds(50));
        return w;
    }

    // The screenshots switch the language as the display page does, through
    // the language service, so that its choice reads as the texts do.
    template <typename F>
    void inBothLanguages(const QString& name, F&& shoot) {
        // shoot runs once per language and builds its page again each time. Chinese is set again
        // at the end because the other tests look rows up by their Chinese labels.
        for (auto [mode, suffix] : {std::pair{AppLocaleMode::zh, "zh"}, std::pair{AppLocaleMode::en, "en"}}) {
            (void)AppLocaleService::instance().setMode(mode);
            shoot();
            saveShot(name + u'_' + QLatin1StringView(suffix));
        }
        (void)AppLocaleService::instance().setMode(AppLocaleMode::zh);
    }

    // A reference to the live record. Writing through it neither saves nor tells a page, so a test
    // can prepare values before a page is made or imitate a record that was read again.
    CashSettings& record() { return scope.read(globalNotifierRiver)->cashSettings; }
    std::optional<QString> storedCash() const { return prefs->getString(u"KELO_CASH_SETTING"_s); }
    // The stored record, which this terminal always writes whole and readable.
    CashSettings storedRecord() const {
        // With nothing stored the empty text is parsed and the expectation below fails, so call
        // this only after a save. The defaults returned then let the test go on to its other
        // checks.
        Result<CashSettings> read = json::readModel<CashSettings>(storedCash().value_or(QString()).toUtf8());
        EXPECT_TRUE(read) << (read ? std::string() : read.error().message.toStdString());
        return read ? *read : CashSettings{};
    }

    // Guarded because some tests delete the page themselves to check what leaving does.
    QPointer<QWidget> shown_;
};

}  // namespace

// Follows the shell from opening to a second opening. Each step checks both what current() says
// and what the menu shows, since Settings and SettingsSubMenu each hold their own copy of the
// chosen page.
TEST_F(SettingsPageTest, the_shell_opens_on_store_info_fetches_the_store_and_pushes_tables_without_moving) {
    Settings* page = openSettings();
    ASSERT_TRUE(test::waitFor([&] { return backend.requestsTo(kStoreGet).size() == 1; }));
    // The id comes from the KELO_STORE_ID preference written in SetUp, not from a state already
    // loaded.
    EXPECT_EQ(backend.requestsTo(kStoreGet).last().queryValue(u"id"), u"107"_s);
    EXPECT_EQ(page->menu()->labels(),
              (QStringList{u"门店信息"_s, u"收银设置"_s, u"桌号管理"_s, u"硬件设备"_s, u"支付收款"_s, u"显示设置"_s, u"关于我们"_s}));
    EXPECT_EQ(page->current(), SettingsPageType::storeInfo);
    EXPECT_TRUE(qobject_cast<SettingsStoreInfo*>(page->page()));

    // The tap takes the early return in Settings::choose: the route changes, while current_ and
    // the highlight are left alone.
    page->menu()->entry(SettingsPageType::deskNo)->tap();
    EXPECT_EQ(navigator->currentRoute(), u"/desk/desk-number"_s);
    EXPECT_EQ(page->current(), SettingsPageType::storeInfo);
    navigator->pop();
    test::spin(std::chrono::milliseconds(50));
    EXPECT_TRUE(page->menu()->entry(SettingsPageType::storeInfo)->isSelected());

    page->menu()->entry(SettingsPageType::cash)->tap();
    // Held as a guarded pointer, so the comparison after the second tap fails both when the page
    // is replaced and when it is deleted.
    QPointer<QWidget> cash = page->page();
    EXPECT_TRUE(qobject_cast<SettingsCash*>(cash.data()));
    page->menu()->entry(SettingsPageType::cash)->tap();
    EXPECT_EQ(page->page(), cash.data()) << "the page shown is not made again";

    // Setting the provider's state goes through the changed connection made on first show; the
    // menu then gains the eighth entry, appended last by entries().
    scope.read(devLogsOpenProvider)->setState(true);
    ASSERT_TRUE(test::waitFor([&] { return page->menu()->labels().size() == 8; }));
    EXPECT_EQ(page->menu()->labels().last(), u"日志"_s);
    scope.read(devLogsOpenProvider)->setState(false);
    // Read without waiting, so the change has to reach the menu inside setState().
    EXPECT_EQ(page->menu()->labels().size(), 7);

    navigator->pop();
    // A new Settings has its own started_ flag, so the fetch happens again and the request count
    // goes from one to two.
    Settings* again = openSettings();
    EXPECT_EQ(again->current(), SettingsPageType::storeInfo) << "every opening starts on the store info";
    ASSERT_TRUE(test::waitFor([&] { return backend.requestsTo(kStoreGet).size() == 2; }));
}

TEST_F(SettingsPageTest, the_cards_follow_their_rules) {
    // Both a value and a trailing control are given here, to fix which of them wins.
    SettingsCardItem both({.label = u"a"_s, .value = u"text"_s, .trailing = new QLabel(u"x"_s)});
    EXPECT_EQ(both.valueText(), u"text"_s);
    EXPECT_EQ(both.trailing(), nullptr) << "a value text stands instead of the control";
    SettingsCardItem described({.label = u"a"_s, .description = u"d"_s, .value = u"v"_s});
    SettingsCardItem plain({.label = u"a"_s, .value = u"v"_s});
    // Widths exist only after a layout pass, hence the resize, the show and the processed events
    // before the measuring.
    for (SettingsCardItem* item : {&described, &plain}) {
        item->resize(820, 60);
        item->show();
        QCoreApplication::processEvents();
    }
    // With a description, label and value share the width equally; without one the value gets
    // twice the label's share. Of 600 pixels that would be 300 and 300, against 200 and 400. The
    // tolerances of 2 and 3 pixels absorb the rounding.
    EXPECT_NEAR(described.valueArea()->width(), described.labelView()->width(), 2);
    EXPECT_NEAR(plain.valueArea()->width(), plain.labelView()->width() * 2, 3);
    int taps = 0;
    // An arrow by itself does not make a value tappable; that takes an onTap. Tapping this one
    // must simply do nothing, with no callback to run.
    SettingCardVal mute({.text = u"x"_s, .arrow = true});
    EXPECT_FALSE(mute.tappable());
    mute.tap();
    SettingCardVal live({.text = u"x"_s, .onTap = [&] { ++taps; }});
    live.tap();
    EXPECT_EQ(taps, 1);
    // The current value 7 is not among the choices 1 and 2. The picker keeps the label it was
    // given, and its menu must not colour either choice as the current one.
    SettingsPicker picker(7, u"seven"_s, {{1, u"one"_s}, {2, u"two"_s}}, {});
    place(&picker);
    picker.open();
    ASSERT_TRUE(picker.menu());
    for (const QColor& c : keloMenuColors(picker.menu())) EXPECT_NE(c, KeloColor::accent) << "no item is the current";
    // The picker lives on the stack, so it is detached here and no parent is left owning it.
    picker.setParent(nullptr);
}

// Runs businessTimeGet over a table of small changes to one base store. The base has two slots on
// Monday and Tuesday, the second ending on the next day, and one slot on Saturday.
TEST_F(SettingsPageTest, the_hours_text_follows_the_examples) {
    Store store;
    store.openingHoursType = 1;
    store.openingHours = OpeningHours{};
    TimeSlotNew a{.end = u"18:00"_s, .start = u"09:00"_s}, b{.end = u"02:00"_s, .endNext = true, .start = u"19:00"_s},
        c{.end = u"22:00"_s, .start = u"10:00"_s};
    store.openingHours->openingHoursDiyNew = QList<OpeningHoursDiyNew>{
        {.timeSlotNew = QList<TimeSlotNew>{a, b}, .weeks = {1, 2}}, {.timeSlotNew = QList<TimeSlotNew>{c}, .weeks = {6}}};
    struct Case {
        AppLocale locale;
        std::function<void(Store&)> change;
        QString text;
    };
    // An empty change keeps the base store. The rows cover both languages with their own
    // separators, an empty weekday list, weekdays outside the usual range, the every-day type and
    // missing hours. In the row with weeks 7 and -1 both read as Saturday, and the missing time
    // slots leave the text ending at its colon.
    const Case cases[] = {
        {AppLocale::zh, {}, u"周一,周二：09:00 - 18:00、19:00 - 次日02:00；周六：10:00 - 22:00"_s},
        {AppLocale::en, {}, u"Mon, Tue: 09:00 - 18:00, 19:00 - Next day 02:00; Sat: 10:00 - 22:00"_s},
        {AppLocale::zh, [](Store& s) { s.openingHours->openingHoursDiyNew = QList<OpeningHoursDiyNew>{}; }, u"-"_s},
        {AppLocale::zh, [](Store& s) { s.openingHours->openingHoursDiyNew = QList<OpeningHoursDiyNew>{{.weeks = {7, -1}}}; },
         u"周六,周六："_s},
        {AppLocale::en, [](Store& s) { s.openingHoursType = 0; }, u"-"_s},
        {AppLocale::zh,
         [](Store& s) {
             // Type 0 ignores the weekday list still present in the copy and joins the every-day
             // slots under one prefix. The same type without every-day slots, or without any
             // hours, gives a dash.
             s.openingHoursType = 0;
             s.openingHours->everyDayTimeSlotNew = QList<TimeSlotNew>{{.end = u"21:00"_s, .start = u"08:00"_s},
                                                                      {.end = u"01:00"_s, .endNext = true, .start = u"22:00"_s}};
         },
         u"每日 08:00 - 21:00；22:00 - 次日01:00"_s},
        {AppLocale::en, [](Store& s) { s.openingHoursType = 0; s.openingHours.reset(); }, u"-"_s},
    };
    for (const Case& c : cases) {
        LocaleSettings::instance().setLocale(c.locale);
        // Each case edits its own copy, so one row's change does not reach the next.
        Store s = store;
        if (c.change) c.change(s);
        EXPECT_EQ(businessTimeGet(s), c.text);
    }
    // The locale is a process-wide setting; without this line the last case's choice would be left
    // to later tests.
    LocaleSettings::instance().setLocale(AppLocale::zh);
}

TEST_F(SettingsPageTest, store_info_rows_follow_the_brand_version_and_a_phone_edit_saves_then_fetches) {
    // The page is shown without the shell, so the test makes the first fetch itself. The request
    // counts of 2 and 3 further down build on this one.
    scope.read(storeInfoRpProvider)->storeInfoGet(107);
    ASSERT_TRUE(test::waitFor([&] { return scope.read(storeInfoRpProvider)->state().name == u"演示门店"_s; }));
    // Collects the labels a cashier would see. Items marked as dying are still children until they
    // are deleted, and hidden ones are still found by findChildren, so both are filtered out.
    const auto labels = [](QWidget* page) {
        QStringList out;
        for (auto* item : page->findChildren<SettingsCardItem*>())
            if (!item->property("dying").toBool() && item->isVisibleTo(page)) out.append(item->label());
        return out;
    };
    scope.read(globalNotifierRiver)->brandVer = 1;
    auto* page = show(new SettingsStoreInfo);
    page->rebuild();
    test::spin(std::chrono::milliseconds(50));
    EXPECT_EQ(labels(page), (QStringList{u"品牌名称"_s, u"主营行业"_s, u"品牌LOGO"_s, u"门店名称"_s, u"门店电话"_s, u"营业状态"_s}));
    // brandVer is a plain field that signals nothing when it is set, so the page is rebuilt by
    // hand. Under 1 the hours and address rows are missing; under 0 they are present.
    scope.read(globalNotifierRiver)->brandVer = 0;
    page->rebuild();
    test::spin(std::chrono::milliseconds(50));
    EXPECT_TRUE(labels(page).contains(u"营业时间"_s));
    EXPECT_TRUE(labels(page).contains(u"门店地址"_s));

    page->editStorePhone();
    auto* editor = dialog<KeloFormValueEditor>();
    ASSERT_TRUE(editor);
    // The text goes through the input's controller and confirm() is called directly, so the
    // dialog's own path to the save runs without any key events.
    editor->input()->controller()->setText(u"13900001111"_s);
    editor->confirm();
    ASSERT_TRUE(test::waitFor([&] { return backend.requestsTo(kStoreSave).size() == 1; }));
    // The save carries one field by its name and new value, not the whole store.
    EXPECT_EQ(backend.requestsTo(kStoreSave).last().bodyJson().value(),
              Json::object({{"identify", "mobile"}, {"value", "13900001111"}}));
    ASSERT_TRUE(test::waitFor([&] { return backend.requestsTo(kStoreGet).size() == 2; })) << "saved, the store is fetched again";

    // A refused save: the store is fetched again, so the refused value does not stay.
    backend.addRule({.path = kStoreSave, .body = Json::object({{"code", 50001}, {"msg", "不允许"}})});
    page->editStoreName();
    editor = dialog<KeloFormValueEditor>();
    ASSERT_TRUE(editor);
    editor->input()->controller()->setText(u"新名字"_s);
    editor->confirm();
    // The third fetch is the real proof of the reload. The name check after it would also pass if
    // the state had never taken the refused name, so keep both.
    ASSERT_TRUE(test::waitFor([&] { return backend.requestsTo(kStoreGet).size() == 3; }));
    ASSERT_TRUE(test::waitFor([&] { return scope.read(storeInfoRpProvider)->state().name == u"演示门店"_s; }));
}

// Two ways of saving meet on this page. The built-in switches change shared state at once and are
// written to the preferences after a quiet period, while a custom method's switch sends a request
// and moves only when the reloaded lists say so.
TEST_F(SettingsPageTest, payments_save_once_after_changes_not_after_leaving_and_custom_switches_move_by_reload) {
    auto* page = show(new SettingsPayment);
    ASSERT_TRUE(test::waitFor([&] { return page->methods().size() == 2; }));
    EXPECT_TRUE(page->methods()[0].switched.value_or(false)) << "offered under another id, same pay type";
    EXPECT_FALSE(page->methods()[1].switched.value_or(true));
    QList<KeloSwitch*> s = page->switches();
    // Three built-in switches come first, then one for each custom method, so indexes 3 and 4 are
    // methods 1 and 2.
    ASSERT_EQ(s.size(), 5);
    EXPECT_FALSE(s[2]->value()) << "on account is off while personal on-account is closed";
    // The signal is sent by hand in place of a tap. The shared state takes the value, yet the
    // switch goes on showing off because the store has personal on-account closed.
    emit s[2]->changed(true);
    EXPECT_TRUE(scope.read(paySettingsRpProvider)->state().isOnAccountEnabled) << "the stored value is kept";
    EXPECT_FALSE(page->switches()[2]->value());

    // Two changes close together, with the on-account change before them, must end in a single
    // write. The list of switches is fetched anew each time, so the test does not lean on pointers
    // from before a refresh.
    emit page->switches()[0]->changed(false);
    emit page->switches()[1]->changed(false);
    EXPECT_FALSE(prefs->getString(u"KELO_PAY_SETTING"_s)) << "not yet: 1.5 s after the last change";
    ASSERT_TRUE(test::waitFor([&] { return prefs->getString(u"KELO_PAY_SETTING"_s).has_value(); }));
    // Compared as exact text, which pins the key order and shows that all three changes landed in
    // the one write.
    EXPECT_EQ(*prefs->getString(u"KELO_PAY_SETTING"_s),
              uR"({"isPaymentCodeEnabled":false,"isScanPayEnabled":false,"isOnAccountEnabled":true})"_s);

    emit page->switches()[4]->changed(true);
    ASSERT_TRUE(test::waitFor([&] { return backend.requestsTo(QString(kPay + u"customPaymentSave"_s)).size() == 1; }));
    // Method 2 is being turned on, hence state 1, and the id sent is the brand method's own.
    EXPECT_EQ(backend.requestsTo(QString(kPay + u"customPaymentSave"_s)).last().bodyJson().value(),
              Json::object({{"id", 2}, {"payType", 1025}, {"state", 1}}));
    // The reload still gets the rule from SetUp, where the store offers pay type 1024 alone, so
    // method 2 stays off.
    EXPECT_FALSE(page->switches()[4]->value()) << "the switch waits for the reload";

    emit page->switches()[0]->changed(true);
    delete page;
    // 1.8 s is longer than the 1.5 s delay, so a write left pending by the deleted page would have
    // landed by now.
    test::spin(std::chrono::milliseconds(1800));
    EXPECT_EQ(*prefs->getString(u"KELO_PAY_SETTING"_s),
              uR"({"isPaymentCodeEnabled":false,"isScanPayEnabled":false,"isOnAccountEnabled":true})"_s)
        << "a change less than 1.5 s before the page goes is not written";
    EXPECT_TRUE(scope.read(paySettingsRpProvider)->state().isPaymentCodeEnabled)
        << "it keeps its new value in memory for this run";
}

// The page's answers (the contact, the personal on-account flag, the custom
// methods and their reload after a switch) arrive while a finger holds a
// switch: the switch stays and the press ends as its tap.
TEST_F(SettingsPageTest, a_switch_pressed_while_the_payment_answers_arrive_keeps_the_press) {
    // Longer than the 50 ms spin in show(), so the page is on screen with its built-in rows and
    // the answers are still on their way when the press begins.
    constexpr auto kLate = std::chrono::milliseconds(300);
    backend.addRule({.path = kPay + u"customPayment"_s,
                     .body = envelope(Json::object({{"list", Json::array({method(1, "代金券", 1024), method(2, "转账", 1025)})}})),
                     .delay = kLate});
    backend.addRule({.path = kPay + u"storeCustomPaymentAvailable"_s,
                     .body = envelope(Json::object({{"list", Json::array({method(9, "代金券", 1024)})}})),
                     .delay = kLate});
    backend.addRule({.path = u"api/store/v1/onAccount/person-list"_s,
                     .body = envelope(Json::object({{"count", 0}, {"list", Json::array()}, {"personOnAccount", 1}})),
                     .delay = kLate});
    auto* page = show(new SettingsPayment);
    ASSERT_EQ(page->switches().size(), 3) << "the built-in rows show before the answers";
    ASSERT_TRUE(page->methods().isEmpty());
    // Remembered so that the check is for one flip, whatever the default is.
    const bool scanBefore = scope.read(paySettingsRpProvider)->state().isScanPayEnabled;
    // The press is held until the last argument turns true, here when both the methods and the
    // on-account flag have arrived, and is then released. kept tells whether the pressed widget is
    // still the same one.
    const test::Pressed scan = test::pressAcross(
        page->switches()[1], {}, [&] { return page->methods().size() == 2 && page->personOnAccount() == 1; });
    EXPECT_TRUE(scan.kept);
    EXPECT_EQ(scan.taps, 1);
    EXPECT_EQ(scope.read(paySettingsRpProvider)->state().isScanPayEnabled, !scanBefore) << "the held tap landed";
    EXPECT_EQ(page->switches()[2]->knobColor(), KeloColor::white) << "on account opened by the answer, on the same switch";

    // A custom switch held while the reload after another one's save arrives
    // (the store now offers both).
    backend.addRule({.path = kPay + u"storeCustomPaymentAvailable"_s,
                     .body = envelope(Json::object({{"list", Json::array({method(9, "代金券", 1024), method(8, "转账", 1025)})}}))});
    ASSERT_EQ(page->switches().size(), 5);
    // The first custom method, which is on because the store offers its pay type. It is held while
    // its neighbour's save and reload run.
    KeloSwitch* held = page->switches()[3];
    // The condition checks the model and the switch, so the release comes after the reload has
    // been shown and not merely received.
    const test::Pressed custom = test::pressAcross(
        held, [&] { emit page->switches()[4]->changed(true); },
        [&] { return page->methods()[1].switched.value_or(false) && page->switches()[4]->value(); });
    EXPECT_TRUE(custom.kept);
    EXPECT_EQ(custom.taps, 1);
    EXPECT_EQ(page->switches()[3], held);
    // The first save belongs to switch 4, the second to the held tap. The held method was on, so
    // the tap sends state 0, and it must send id 1, not the store's id 9 for the same pay type.
    ASSERT_TRUE(test::waitFor([&] { return backend.requestsTo(QString(kPay + u"customPaymentSave"_s)).size() == 2; }));
    EXPECT_EQ(backend.requestsTo(QString(kPay + u"customPaymentSave"_s)).last().bodyJson().value(),
              Json::object({{"id", 1}, {"payType", 1024}, {"state", 0}}))
        << "the held row sends its own method";
}

// The list may hold a value more than once, and a tap removes every copy of it or appends one.
// Later steps cover the delayed save, the camera choice and a switch that asks before it changes.
TEST_F(SettingsPageTest, quick_pay_toggles_every_occurrence_and_the_general_tab_saves_once) {
    // Set before the page is made, so the tab starts from it. Tapping 0 takes out both zeros and
    // leaves 4.
    record().quickBuyTypeList = {0, 4, 0};
    auto* page = show(new SettingsCash);
    auto* tab = qobject_cast<CashNormalSettings*>(page->tab());
    ASSERT_TRUE(tab);
    // The buttons depend on the back-end's answer about temporary goods, so the test waits for
    // them before tapping.
    ASSERT_TRUE(test::waitFor([&] { return tab->quickButtons().first()->isVisibleTo(tab); })) << "custom items allowed";
    tab->tapQuickBuy(0);
    EXPECT_EQ(record().quickBuyTypeList, QList<qint64>{4});
    // Out and in again: two taps on 4 end where they began, and the next tap on 5 appends it after
    // 4.
    tab->tapQuickBuy(4);
    tab->tapQuickBuy(4);
    EXPECT_EQ(record().quickBuyTypeList, QList<qint64>{4});
    tab->tapQuickBuy(5);
    EXPECT_EQ(record().quickBuyTypeList, (QList<qint64>{4, 5}));
    // The live record is already changed but nothing is written yet; the tab saves after a delay,
    // and the wait below sees that write.
    EXPECT_FALSE(storedCash());
    ASSERT_TRUE(test::waitFor([&] { return storedCash().has_value(); }));
    EXPECT_EQ(storedRecord().quickBuyTypeList, (QList<qint64>{4, 5}));
    EXPECT_TRUE(tab->quickChips().contains(u"整单9折"_s));

    // Without a camera the cashier is told, and the camera is chosen all the same.
    record().scanPayCodeType = 1;
    // The tiles carry no distinct object name, so the camera is picked by its Chinese title.
    auto tiles = tab->findChildren<SettingBigCardItem*>();
    SettingBigCardItem* camera = nullptr;
    for (auto* t : tiles)
        if (t->title() == u"自带相机"_s) camera = t;
    ASSERT_TRUE(camera);
    camera->tap();
    EXPECT_EQ(record().scanPayCodeType, 0);
    EXPECT_TRUE(toast().startsWith(u"检测到当前设备没有可用的摄像头"_s)) << toast().toStdString();

    // Continuous weighing asks first; cancelling changes nothing.
    KeloSwitch* weigh = tab->switchOf(u"连续称重"_s);
    ASSERT_TRUE(weigh);
    // The change is asked for twice. Popping the dialog with 0 stands for cancel and must leave
    // the record alone; popping with 1 confirms it.
    emit weigh->changed(true);
    auto* alert = dialog<KeloAlertCustom>();
    ASSERT_TRUE(alert);
    navigator->pop(0);
    test::spin(std::chrono::milliseconds(50));
    EXPECT_FALSE(record().continuousWeighing);
    emit weigh->changed(true);
    ASSERT_TRUE(dialog<KeloAlertCustom>());
    navigator->pop(1);
    ASSERT_TRUE(test::waitFor([&] { return record().continuousWeighing; }));
    EXPECT_TRUE(tab->rowShown(u"自动抹零"_s)) << "the store's rounding is open";
    EXPECT_FALSE(tab->rowShown(u"收银台副屏"_s)) << "no second display";
}

// These two tabs write when the page goes away, in contrast to the general and notice tabs with
// their delayed save. The test changes something on each and checks that storage stays empty until
// the delete.
TEST_F(SettingsPageTest, leaving_the_cash_page_saves_the_code_and_order_tabs) {
    auto* page = show(new SettingsCash);
    page->chooseTab(u"code"_s);
    auto* code = qobject_cast<CashCodeSettings*>(page->tab());
    ASSERT_TRUE(code);
    test::spin(std::chrono::milliseconds(50));
    // Known plate numbers are set on the sale first, so that a reset to -1 shows.
    sale->selfFetchPlateNumber = u"12"_s;
    sale->eatInPlateNumber = u"7"_s;
    auto rows = code->findChildren<KeloTapArea*>(u"CodeRuleRow"_s);
    ASSERT_EQ(rows.size(), 6);
    // Row 1 is a self-fetch rule and row 3 an eat-in rule. Choosing a rule resets the plate number
    // of its own kind only, which is why the eat-in 7 is still there after the first click.
    QTest::mouseClick(rows[1], Qt::LeftButton);
    EXPECT_EQ(record().selfFetchOrderCodeType, 1);
    EXPECT_EQ(sale->selfFetchPlateNumber, u"-1"_s);
    EXPECT_EQ(sale->eatInPlateNumber, u"7"_s);
    sale->eatInPlateNumber = u"7"_s;
    QTest::mouseClick(rows[3], Qt::LeftButton);
    EXPECT_EQ(sale->eatInPlateNumber, u"-1"_s) << "also the rule already chosen";

    page->chooseTab(u"order"_s);
    test::spin(std::chrono::milliseconds(50));
    auto* order = qobject_cast<OrderSettings*>(page->tab());
    ASSERT_TRUE(order);
    // The clear-table row depends on the cart type: hidden at the start and shown once the second
    // card has set the type to 2.
    EXPECT_FALSE(order->rowShown(u"订单结账后自动清台"_s));
    auto cards = order->findChildren<SettingBigCardItem*>(u"CartTypeCard"_s);
    ASSERT_EQ(cards.size(), 2);
    QTest::mouseClick(cards[1], Qt::LeftButton);
    EXPECT_EQ(scope.read(settleCartTypeProvider)->state(), 2);
    EXPECT_TRUE(order->rowShown(u"订单结账后自动清台"_s));
    EXPECT_TRUE(cards[1]->isSelected());
    EXPECT_FALSE(storedCash()) << "the code and order tabs save only on leaving";
    // The delete runs the saving code before it returns, so the next line can read storage without
    // waiting.
    delete page;
    ASSERT_TRUE(storedCash());
    EXPECT_EQ(storedRecord().selfFetchOrderCodeType, 1);
}

// The voice text row depends on the chosen tone, and this tab saves after a delay like the general
// one.
TEST_F(SettingsPageTest, the_notice_tab_shows_voice_text_only_for_the_spoken_tone) {
    auto* page = show(new SettingsCash);
    page->chooseTab(u"notice"_s);
    test::spin(std::chrono::milliseconds(50));
    auto* notice = qobject_cast<CashNoticeSettings*>(page->tab());
    ASSERT_TRUE(notice);
    EXPECT_FALSE(notice->rowShown(u"播报内容"_s));
    // Radio rows are found in the order they stand in the tree, and index 1 is the pickup-complete
    // tone. Adding a tone above it would shift this index.
    auto tones = notice->findChildren<SettingsRadioRow*>();
    ASSERT_GE(tones.size(), 2);
    tones[1]->choose(1);  // the pickup-complete tone
    EXPECT_EQ(record().selfFetchFinishVoiceType, 1);
    EXPECT_TRUE(notice->rowShown(u"播报内容"_s));
    emit notice->switchOf(u"断网语音提醒"_s)->changed(false);
    EXPECT_FALSE(record().offlineVoiceTips);
    ASSERT_TRUE(test::waitFor([&] { return storedCash().has_value(); }));
    EXPECT_FALSE(storedRecord().offlineVoiceTips);
}

// A change of one setting shows in the widgets there are: a chip of a quick
// pay that stays is the same chip, and a picker whose menu the cashier opened
// stays open while another setting changes and the record is read anew.
TEST_F(SettingsPageTest, the_cash_tabs_keep_their_chips_and_an_open_picker_across_a_change) {
    // One known chip to begin with, so the first button found on the tab is the one to follow.
    record().quickBuyTypeList = {quickOpenDrawer};
    auto* page = show(new SettingsCash);
    auto* tab = qobject_cast<CashNormalSettings*>(page->tab());
    ASSERT_TRUE(tab);
    ASSERT_TRUE(test::waitFor([&] { return tab->quickChips() == QStringList{u"开钱箱"_s}; }))
        << tab->quickChips().join(u',').toStdString();
    QPointer<SettingsBtnItem> drawer = tab->findChild<SettingsBtnItem*>();
    ASSERT_TRUE(drawer);
    tab->tapQuickBuy(quickDiscount);
    // Widgets given up with a deferred delete still exist until the event loop runs. Flushing
    // first makes the guarded pointer null if the chip was replaced, so the check below can fail
    // when it should.
    test::flushDeletes();
    EXPECT_EQ(tab->quickChips(), (QStringList{u"开钱箱"_s, u"整单9折"_s}));
    EXPECT_TRUE(drawer) << "the open-drawer chip stays while another chip comes";
    tab->tapQuickBuy(quickDiscount);
    test::flushDeletes();
    EXPECT_EQ(tab->quickChips(), QStringList{u"开钱箱"_s});
    EXPECT_TRUE(drawer && drawer->isVisibleTo(tab));

    page->chooseTab(u"notice"_s);
    test::spin(std::chrono::milliseconds(50));
    auto* notice = qobject_cast<CashNoticeSettings*>(page->tab());
    ASSERT_TRUE(notice);
    QPointer<SettingsPicker> picker = notice->findChild<SettingsPicker*>();
    ASSERT_TRUE(picker);
    const QString before = picker->label();
    auto tones = notice->findChildren<SettingsRadioRow*>();
    ASSERT_GE(tones.size(), 2);
    // The helper opens the picker, runs the change and reports whether the menu is still open. The
    // change flips the time span between 30 and 45, so the value surely differs from before, and
    // then chooses a tone to make the tab refresh.
    const bool open = test::selectStaysOpen(
        picker, [&] { return picker && picker->menu() && picker->menu()->isVisible(); },
        [&] {
            // The record read anew moved this picker's own value, then another
            // setting changed on the same tab.
            record().selfFetchBookTimeSpan = record().selfFetchBookTimeSpan == 30 ? 45 : 30;
            tones[1]->choose(1);
        });
    EXPECT_TRUE(open) << "the picker's menu stays open across another setting's change";
    ASSERT_TRUE(picker) << "the picker is the same";
    EXPECT_NE(picker->label(), before) << "and shows the value read anew";
    EXPECT_TRUE(picker->label().contains(QString::number(record().selfFetchBookTimeSpan))) << picker->label().toStdString();
}

// A language switch while a cash tab is open sets the tab's texts in place:
// the tab, its scroll down the column and a picker's open menu stay, and
// nothing on it is left in the old language.
TEST_F(SettingsPageTest, the_open_cash_tab_keeps_its_scroll_and_an_open_picker_across_a_language_switch) {
    AppLocaleService& service = AppLocaleService::instance();
    // Fixes the system's language for the service, so the result does not depend on the machine
    // the test runs on.
    service.setSystemLanguageSource([] { return u"zh"_s; });
    (void)service.setMode(AppLocaleMode::zh);
    for (const char* key : {"settlement", "notice", "code", "order"}) {
        SCOPED_TRACE(key);
        auto* page = show(new SettingsCash);
        // Short enough that each tab's column scrolls.
        page->setFixedSize(854, 300);
        page->chooseTab(QString::fromLatin1(key));
        test::spin(std::chrono::milliseconds(50));
        QPointer<CashTab> tab = page->tab();
        ASSERT_TRUE(tab);
        // The scroll bar is followed from here on; barKept tells whether the switch left this very
        // bar in place.
        QScrollBar* bar = tab->scrollArea()->verticalScrollBar();
        const int down = bar->maximum() / 2;
        QPointer<SettingsPicker> picker = tab->findChild<SettingsPicker*>();
        // Tolerates a missing picker, because not each tab need have one.
        const auto open = [&] { return picker && picker->menu() && picker->menu()->isVisible(); };
        if (picker) {
            // The notice tab: the picker scrolled into view, its menu opened.
            tab->scrollArea()->ensureWidgetVisible(picker);
            test::settleInput();
            ASSERT_TRUE(test::selectStaysOpen(picker, open, {}));
        }
        // Where a picker is open, the scroll starts from where the picker was brought into view,
        // so its menu is not scrolled away. Otherwise it starts at half the range.
        const auto scrolled = test::scrollThenReload(
            bar, picker ? bar->value() : down, [&] { (void)service.setMode(AppLocaleMode::en); },
            [&] { return t().locale() == AppLocale::en; });
        EXPECT_TRUE(scrolled.barKept);
        // A column that never left the top would pass the next check without proving anything.
        EXPECT_GT(scrolled.before, 0);
        EXPECT_EQ(scrolled.after, scrolled.before) << "the column stays where the cashier scrolled it";
        EXPECT_EQ(page->tab(), tab.data()) << "the open tab is the same";
        EXPECT_EQ(page->currentTab(), QString::fromLatin1(key));
        if (picker) {
            EXPECT_TRUE(open()) << "the open menu stays open";
        }
        // Anything the switch replaced must be gone before the painted texts are read, or old
        // Chinese widgets could count.
        test::flushDeletes();
        ASSERT_TRUE(tab);
        EXPECT_TRUE(test::showsNoChinese(tab)) << "every text of the tab is English now";
        (void)service.setMode(AppLocaleMode::zh);
        test::flushDeletes();
        // The menu is closed before the next round, whose show() deletes this page.
        if (picker && picker->menu()) picker->menu()->close();
        ASSERT_TRUE(tab);
        EXPECT_TRUE(test::chineseOf(test::paintedTexts(tab)).size() > 0) << "and back in Chinese";
    }
}

TEST_F(SettingsPageTest, the_hardware_page_sets_the_scale_and_the_card_reader) {
    auto* weighing = scope.read(weighingSettingsRpProvider);
    auto* page = show(new SettingsHardware);
    // The page is rebuilt at once, and the flush then removes rows that are on their way out
    // before the labels are read.
    page->rebuild();
    test::flushDeletes();
    // With no scale chosen there are only two rows here and none for the port. The barcode scale
    // count is 0 because the device list answer is empty.
    EXPECT_EQ(page->rowLabels(), (QStringList{u"称重设备"_s, u"条码秤"_s}));
    EXPECT_EQ(page->rowValue(u"称重设备"_s), u"无"_s);
    EXPECT_EQ(page->rowValue(u"条码秤"_s), u"0"_s);
    page->chooseDevice();
    auto* chooser = dialog<DialogPortsEditor>();
    ASSERT_TRUE(chooser);
    EXPECT_EQ(chooser->choices().size(), 4);
    // choose() only moves the dialog's own value; the setting changes on confirm(), which is why
    // the state is read after it.
    chooser->choose(u"大华电子秤"_s);
    chooser->confirm();
    test::spin(std::chrono::milliseconds(50));
    EXPECT_EQ(weighing->state().weightDevice, 2);
    EXPECT_TRUE(prefs->getString(u"KELO_WEIGHING_SETTING"_s).has_value());
    scope.read(icCardReaderSettingsRpProvider)->set(0);
    // Read back through the preferences and not from the notifier, which proves that set() wrote
    // the record.
    EXPECT_EQ(IcCardReaderSettings::fromPreferences(prefs.get()).keyboardInputType, 0);
}

TEST_F(SettingsPageTest, the_hardware_page_names_the_kinds_only_the_readers_serve_and_keeps_them) {
    struct KindCase {
        int stored;
        // Kinds 4 and 5 are named although the dialog does not offer them, 7 and -1 fall back to
        // the text for none, and 2 is an ordinary choice as a control.
        QString shown;
    } cases[] = {{4, u"商米电子秤"_s}, {5, u"串口电子秤"_s}, {7, u"无"_s}, {-1, u"无"_s}, {2, u"大华电子秤"_s}};
    auto* weighing = scope.read(weighingSettingsRpProvider);
    auto* page = show(new SettingsHardware);
    for (const KindCase& c : cases) {
        (void)prefs->setString(u"KELO_WEIGHING_SETTING"_s,
                         u"{\"weightDevice\":%1,\"weightPort\":\"/dev/ttyS1\",\"ports\":[]}"_s.arg(c.stored));
        // The preference was written behind the notifier's back, so reload() reads it again and
        // the page follows the new state.
        weighing->reload();
        test::flushDeletes();
        EXPECT_EQ(page->rowValue(u"称重设备"_s), c.shown) << c.stored;
    }
    // The dialog offers the four kinds; a Sunmi scale marks none of them and a
    // Confirm without a tap leaves it stored.
    (void)prefs->setString(u"KELO_WEIGHING_SETTING"_s, u"{\"weightDevice\":4,\"weightPort\":\"\",\"ports\":[]}"_s);
    weighing->reload();
    page->chooseDevice();
    auto* chooser = dialog<DialogPortsEditor>();
    ASSERT_TRUE(chooser);
    // The stored kind is not one of the choices, so no circle is marked, and confirming must hand
    // back the same kind and not the first in the list.
    EXPECT_FALSE(chooser->choices().contains(chooser->value()));
    chooser->confirm();
    EXPECT_EQ(weighing->state().weightDevice, 4);
}

// An answer arriving while the cashier holds a row or has a picker open
// keeps the rows: the press ends as one tap, the menu stays open, the page
// stays where it was scrolled, and the kept rows show what came.
TEST_F(SettingsPageTest, the_store_and_hardware_pages_keep_their_rows_under_a_finger_when_an_answer_comes) {
    scope.read(storeInfoRpProvider)->storeInfoGet(107);
    ASSERT_TRUE(test::waitFor([&] { return scope.read(storeInfoRpProvider)->state().name == u"演示门店"_s; }));
    auto* info = show(new SettingsStoreInfo);
    // Short enough that the column scrolls, which the scroll check needs.
    info->setFixedSize(854, 300);
    test::settleInput();
    // Finds a value by the text it shows, so one helper serves both to pick the row to hold and to
    // confirm that the new phone number appeared.
    auto valueOf = [&](const QString& text) -> SettingCardVal* {
        for (auto* v : info->findChildren<SettingCardVal*>())
            if (v->text() == text) return v;
        return nullptr;
    };
    QPointer<SettingCardVal> name = valueOf(u"演示门店"_s);
    ASSERT_TRUE(name);
    auto* bar = info->findChild<QScrollArea*>()->verticalScrollBar();
    const auto scrolled = test::scrollThenReload(bar, 60, [&] {
        // Setting the provider's state does what an arriving answer does, without a request and
        // its timing.
        Store next = scope.read(storeInfoRpProvider)->state();
        next.storePhone = u"021-2"_s;
        scope.read(storeInfoRpProvider)->setState(next);
    });
    EXPECT_EQ(scrolled.after, scrolled.before);
    ASSERT_TRUE(name);
    EXPECT_TRUE(valueOf(u"021-2"_s)) << "the kept row shows the new phone";
    // The name row may have been scrolled away by the step before, and the press needs it on
    // screen.
    info->findChild<QScrollArea*>()->ensureWidgetVisible(name.data());
    test::settleInput();
    const auto pressed = test::pressAcross(name.data(), [&] {
        Store next = scope.read(storeInfoRpProvider)->state();
        next.storePhone = u"021-3"_s;
        scope.read(storeInfoRpProvider)->setState(next);
    });
    EXPECT_TRUE(pressed.kept);
    EXPECT_EQ(pressed.taps, 1);
    EXPECT_TRUE(dialog<KeloFormValueEditor>()) << "the tap opened the name's editor";
    navigator->pop();
    test::flushDeletes();

    auto* weighing = scope.read(weighingSettingsRpProvider);
    auto* page = show(new SettingsHardware);
    test::settleInput();
    // The rows share one object name, so this takes the first of them, the weighing device.
    QPointer<KeloTapArea> device = page->findChild<KeloTapArea*>(u"HardwareRow"_s);
    ASSERT_TRUE(device);
    const auto held = test::pressAcross(device.data(), [&] {
        (void)prefs->setString(u"KELO_WEIGHING_SETTING"_s, u"{\"weightDevice\":2,\"weightPort\":\"\",\"ports\":[]}"_s);
        weighing->reload();
    });
    EXPECT_TRUE(held.kept);
    EXPECT_EQ(held.taps, 1);
    EXPECT_EQ(page->rowValue(u"称重设备"_s), u"大华电子秤"_s);
    // The held tap opens the device dialog; it is closed so that it does not cover the picker used
    // next.
    if (dialog<DialogPortsEditor>()) navigator->pop();
    test::flushDeletes();
    QPointer<SettingsPicker> picker = page->findChild<SettingsPicker*>();
    ASSERT_TRUE(picker);
    EXPECT_TRUE(test::selectStaysOpen(
        picker.data(), [&] { return picker && picker->menu(); },
        [&] { scope.read(icCardReaderSettingsRpProvider)->set(1); }));
    EXPECT_TRUE(picker && picker->label() == t().settings.hardware.icCardReader.allowManualCardNo);
}

// Walks the pages, the remaining cash tabs and the ports dialog, saving one picture per language.
// Apart from the first wait nothing is asserted; the value of the test is in the pictures.
TEST_F(SettingsPageTest, screenshots_of_every_settings_page_in_both_languages) {
    scope.read(storeInfoRpProvider)->storeInfoGet(107);
    ASSERT_TRUE(test::waitFor([&] { return !scope.read(storeInfoRpProvider)->state().name.isEmpty(); }));
    inBothLanguages(u"settings_store_info"_s, [&] {
        // A new Settings is pushed for each language, so a picture shows a freshly opened page and
        // not one switched in place.
        navigator->pushPage(new Settings, u"/settings"_s);
        test::spin(std::chrono::milliseconds(400));
    });
    for (auto [type, name] : {std::pair{SettingsPageType::cash, "settings_cash_general"},
                              std::pair{SettingsPageType::hardware, "settings_hardware"},
                              std::pair{SettingsPageType::payment, "settings_payment"},
                              std::pair{SettingsPageType::display, "settings_display"},
                              std::pair{SettingsPageType::aboutUs, "settings_about"}}) {
        inBothLanguages(QString::fromLatin1(name), [&] {
            auto* page = new Settings;
            navigator->pushPage(page, u"/settings"_s);
            page->choose(type);
            test::spin(std::chrono::milliseconds(500));
        });
    }
    for (auto [tab, name] : {std::pair{"notice", "settings_cash_notice"}, std::pair{"code", "settings_cash_code"},
                             std::pair{"order", "settings_cash_order"}}) {
        inBothLanguages(QString::fromLatin1(name), [&] {
            auto* page = new Settings;
            navigator->pushPage(page, u"/settings"_s);
            page->choose(SettingsPageType::cash);
            // The cast is sound because choose() swaps the page before it returns, so page() is
            // already the cash page here.
            static_cast<SettingsCash*>(page->page())->chooseTab(QString::fromLatin1(tab));
            test::spin(std::chrono::milliseconds(500));
        });
    }
    inBothLanguages(u"settings_ports_dialog"_s, [&] {
        auto* page = new Settings;
        navigator->pushPage(page, u"/settings"_s);
        page->choose(SettingsPageType::hardware);
        test::spin(std::chrono::milliseconds(300));
        // Called on the page directly, after a spin that lets it settle; the second spin gives the
        // dialog time to come up.
        static_cast<SettingsHardware*>(page->page())->chooseDevice();
        test::spin(std::chrono::milliseconds(300));
    });
}

// A language switch from the display page sets its texts and its choice on
// the widgets it has: the picker the cashier just used stays.
TEST_F(SettingsPageTest, the_display_page_follows_a_language_switch_in_place) {
    AppLocaleService& service = AppLocaleService::instance();
    service.setSystemLanguageSource([] { return u"zh"_s; });
    (void)service.setMode(AppLocaleMode::zh);
    // Lives on the stack in a window of its own, apart from the shell and the navigator.
    SettingsDisplay display;
    test::showWindow(&display, {600, 300});
    // Guarded pointers to the widgets of the first language. A page that made them again would
    // leave these null after the flush in the loop.
    QPointer<SettingsPicker> picker = display.picker();
    QPointer<SettingsCardHeadline> headline = display.findChild<SettingsCardHeadline*>();
    QPointer<SettingsCardItem> row = display.findChild<SettingsCardItem*>();
    ASSERT_TRUE(picker && headline && row);
    // The system mode shows Chinese texts because the source above answers zh, yet the picker
    // names the mode and not the language. Going from system to zh therefore changes the picker's
    // label alone, which is why the wait is on that label.
    struct Case {
        AppLocaleMode mode;
        QString headline, label, choice;
    } cases[] = {
        {AppLocaleMode::en, u"Display Settings"_s, u"Language"_s, u"English"_s},
        {AppLocaleMode::system, u"显示设置"_s, u"选择语言"_s, u"跟随系统"_s},
        {AppLocaleMode::zh, u"显示设置"_s, u"选择语言"_s, u"简体中文"_s},
    };
    for (const Case& c : cases) {
        (void)service.setMode(c.mode);
        EXPECT_TRUE(test::waitFor([&] { return picker && picker->label() == c.choice; }))
            << c.choice.toStdString() << ": " << (picker ? picker->label().toStdString() : "the picker is gone");
        test::flushDeletes();
        ASSERT_TRUE(picker && headline && row) << c.choice.toStdString() << ": the page's widgets stay";
        EXPECT_EQ(display.picker(), picker.data());
        EXPECT_EQ(headline->title(), c.headline);
        EXPECT_EQ(row->label(), c.label);
        EXPECT_TRUE(picker->isVisible());
    }
}

// English chosen through the display page's language select: the select
// shows English, the mode is saved, and a start with the saved mode shows
// English again on the page.
TEST_F(SettingsPageTest, english_chosen_through_the_language_select_shows_and_stays_after_a_start) {
    AppLocaleService& service = AppLocaleService::instance();
    service.setSystemLanguageSource([] { return u"zh"_s; });
    (void)prefs->setString(AppLocaleService::kPrefKey, u"zh"_s);
    (void)service.init(prefs.get(), false);
    // Goes the cashier's way: opens the settings and taps the display entry through the window. It
    // gives null when the tap did not lead to the display page, and it is used again after the
    // simulated start.
    const auto displayPage = [&] {
        Settings* page = openSettings();
        test::settleInput();
        test::tapThroughWindow(page->menu()->entry(SettingsPageType::display));
        auto* display = qobject_cast<SettingsDisplay*>(page->page());
        return display ? display->picker() : nullptr;
    };
    QPointer<SettingsPicker> picker = displayPage();
    ASSERT_TRUE(picker) << "the tap on the display entry showed its page";
    ASSERT_EQ(picker->label(), u"简体中文"_s);
    test::tapThroughWindow(picker.data());
    ASSERT_TRUE(test::waitFor([&] { return picker && picker->menu() && picker->menu()->isVisible(); }));
    QWidget* menu = picker->menu();
    const QStringList entries = keloMenuTexts(menu);
    // The row is found by its text, so the test holds if the order of the languages changes; -1
    // would mean that English is missing.
    const int english = int(entries.indexOf(u"English"_s));
    ASSERT_GE(english, 0) << entries.join(u" | "_s).toStdString();
    // The finger on the row of English.
    const QPoint row(menu->width() / 2, menu->height() * (2 * english + 1) / (2 * int(entries.size())));
    // The click goes to the window and finds its target by position. The height is the middle of
    // the row: for index 2 of 3 entries it is height * 5 / 6.
    QTest::mouseClick(menu->window()->windowHandle(), Qt::LeftButton, {}, menu->mapTo(menu->window(), row));
    ASSERT_TRUE(test::waitFor([&] { return picker && picker->label() == u"English"_s; }))
        << (picker ? picker->label().toStdString() : "the picker is gone");
    EXPECT_EQ(service.mode(), AppLocaleMode::en);
    EXPECT_EQ(t().locale(), AppLocale::en);
    EXPECT_EQ(prefs->getString(AppLocaleService::kPrefKey), std::optional<QString>(u"en"_s));
    // Opened again, the menu marks English alone.
    test::tapThroughWindow(picker.data());
    ASSERT_TRUE(test::waitFor([&] { return picker && picker->menu() && picker->menu()->isVisible(); }));
    // The first two entries share a colour and the English one differs, so exactly one of the
    // three is marked.
    const QList<QColor> colors = keloMenuColors(picker->menu());
    ASSERT_EQ(colors.size(), 3);
    EXPECT_EQ(colors[0], colors[1]);
    EXPECT_NE(colors[english], colors[0]);
    keloMenuChoose(picker->menu(), english);
    test::flushDeletes();

    // A start: the process begins in Chinese with no saved mode read, then
    // reads the saved one.
    (void)service.init(nullptr, false);
    // Without preferences the service falls back to Chinese, so English seen afterwards can only
    // come from the saved mode.
    ASSERT_EQ(t().locale(), AppLocale::zh);
    (void)service.init(prefs.get(), false);
    // A second settings page is opened; the picker on the first one would not prove that a new
    // page reads the mode.
    picker = displayPage();
    ASSERT_TRUE(picker);
    EXPECT_TRUE(test::waitFor([&] { return picker && picker->label() == u"English"_s; }))
        << (picker ? picker->label().toStdString() : "the picker is gone");
    EXPECT_TRUE(test::showsText(navigator.get(), u"Display Settings"_s));
    (void)service.init(nullptr, false);
}

// The language is switched from inside the settings (Display Settings →
// Language) with the menu on screen: its entries are the same widgets showing
// the new texts, the menu stays where it was scrolled, the display entry
// stays chosen, and a press held on an entry across a switch ends as that
// entry's tap.
TEST_F(SettingsPageTest, the_menu_keeps_its_entries_scroll_and_a_press_across_a_language_switch) {
    AppLocaleService& service = AppLocaleService::instance();
    service.setSystemLanguageSource([] { return u"zh"_s; });
    (void)service.setMode(AppLocaleMode::zh);
    scope.read(devLogsOpenProvider)->setState(true);
    // A short window, so the eight entries scroll.
    test::showWindow(navigator.get(), {1024, 420});
    Settings* page = openSettings();
    SettingsSubMenu* menu = page->menu();
    ASSERT_TRUE(test::waitFor([&] { return menu->labels().size() == 8; }));
    test::settleInput();
    QPointer<QScrollBar> bar = menu->findChild<QScrollArea*>()->verticalScrollBar();
    // Eight entries of 50 with 4 between them take 428 pixels. A window of 420 less the 60 of the
    // heading leaves 360 at most, so the range is above the 40 used below.
    ASSERT_GT(bar->maximum(), 40) << "the menu scrolls";
    bar->setValue(40);
    test::settleInput();
    test::tapThroughWindow(menu->entry(SettingsPageType::display));
    auto* display = qobject_cast<SettingsDisplay*>(page->page());
    ASSERT_TRUE(display) << "the tap on the display entry showed its page";
    ASSERT_EQ(bar->value(), 40);
    // Stored in the order of entries(), so index 5 is the display entry, which the last checks
    // use.
    QList<QPointer<SettingsMenuEntry>> held;
    for (SettingsPageType type : menu->entries()) held.append(menu->entry(type));

    test::tapThroughWindow(display->picker());
    ASSERT_TRUE(display->picker()->menu());
    keloMenuChoose(display->picker()->menu(), 2);  // English
    ASSERT_TRUE(test::waitFor([&] { return menu->labels().contains(u"Display Settings"_s); }))
        << menu->labels().join(u',').toStdString();
    test::flushDeletes();
    // Each entry must still exist and still be the one its page type leads to, so neither a
    // rebuilt menu nor swapped entries would pass.
    for (int i = 0; i < held.size(); ++i) {
        ASSERT_TRUE(held[i]) << "entry " << i << " was made anew by the switch";
        EXPECT_EQ(menu->entry(menu->entries()[i]), held[i].data());
    }
    ASSERT_TRUE(bar) << "the menu's scroll area was made anew";
    EXPECT_EQ(bar->value(), 40) << "the menu stays where it was scrolled";
    EXPECT_TRUE(menu->entry(SettingsPageType::display)->isSelected());
    EXPECT_FALSE(menu->entry(SettingsPageType::storeInfo)->isSelected());
    EXPECT_TRUE(test::showsNoChinese(menu));
    EXPECT_EQ(page->page(), display) << "the display page stays";

    // A press on the About entry held while the language goes back to Chinese.
    QPointer<SettingsMenuEntry> about = menu->entry(SettingsPageType::aboutUs);
    // The release comes after the menu shows Chinese again. The tap must still reach choose() with
    // the type of the entry that was pressed.
    const test::Pressed pressed = test::pressAcross(
        about.data(), [&] { (void)service.setMode(AppLocaleMode::zh); },
        [&] { return menu->labels().contains(u"关于我们"_s); });
    EXPECT_TRUE(pressed.kept);
    EXPECT_EQ(pressed.taps, 1);
    EXPECT_EQ(page->current(), SettingsPageType::aboutUs) << "the tap chose the entry pressed";
    ASSERT_TRUE(about);
    EXPECT_TRUE(about->isSelected());
    EXPECT_FALSE(held[5] && held[5]->isSelected()) << "the display entry is no longer the chosen one";
    // The tap and the page change must not move the menu either; a bar that is gone reads as -1
    // and fails.
    EXPECT_EQ(bar ? bar->value() : -1, 40);
    EXPECT_TRUE(test::chineseOf(test::paintedTexts(menu)).contains(u"关于我们"_s));
}
