// The store settings on the demo store, as a store owner sets up the
// terminal: General opened from the title bar, a quick-pay shortcut and a
// voice notice switched on the cash tabs (kept in the terminal's preference
// file), the store phone edited on the store information (letters and more
// digits than a phone has refused by the back-end first, then saved), and on
// the hardware page a LAN barcode scale added, which takes
// its label, and goods chosen for it and uploaded into it.
#include "demo_seed.h"
#include "desk_steps.h"
#include "goods_steps.h"
#include "order_list_steps.h"
#include "scenario_test.h"
#include "settings_steps.h"
#include "widgets/common/kelo_dialog.h"
#include "printer_steps.h"
#include "member_steps.h"
#include "pages/customer/customer_info/widgets/member_assets/member_coupon_manage.h"
#include "pages/account/widgets/login_input.h"
#include "pages/account/widgets/login_card.h"
#include "i18n/widgets/language_switcher.h"
#include "side_menu_steps.h"

#include "pages/order/list/order_filter.h"
#include "pages/order/list/order_list_column.h"
#include "pages/order/refund/order_refund_page.h"
#include "pages/order/refund/order_remark_input.h"
#include "pages/settings/cash/settings_cash.h"
#include "pages/settings/hardware/barcode_scale/barcode_scale_manage.h"
#include "pages/settings/models/cash_settings.h"
#include "scale_steps.h"
#include "support/layout_check.h"
#include "support/test_support.h"
#include "utils/clock.h"
#include "utils/preference_store.h"
#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/checkstand/menu/components/bag/shopping_bag.h"
#include "pages/checkstand/menu/utils_bar.h"
#include "widgets/business/inlet_entries.h"
#include "pages/settings/display/settings_display.h"
#include "pages/settings/printer/printer_manage.h"
#include "pages/settings/widgets/settings_cards.h"

#include <QScrollArea>
#include <QTest>
#include <QScrollBar>
#include "widgets/business/goods_selector.h"
#include "widgets/business/windows_title_bar.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_checkbox.h"
#include "widgets/common/kelo_form_select.h"
#include "widgets/common/kelo_form_item.h"
#include "widgets/common/kelo_form_input.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_tabs.h"

namespace kelo::scenario {
namespace {

using namespace Qt::StringLiterals;

const QString kScale = u"api/application/v1/barcodeScale/"_s;

// The store's scales answer on loopback, on a port of this run.
class StoreSettings : public WithLoopbackScale<> {
protected:
    QString shown() { return terminal().shownTexts().join(u" | "); }
    CashSettings stored() {
        const std::optional<QString> text = terminal().preferences()->getString(u"KELO_CASH_SETTING"_s);
        if (!text) return CashSettings{};
        Result<CashSettings> read = json::readModel<CashSettings>(text->toUtf8());
        EXPECT_TRUE(read) << "the terminal writes its record whole";
        return read ? *read : CashSettings{};
    }
    template <typename W>
    static W* shownNamed(const QString& name, const std::function<bool(W*)>& pick = {}) {
        W* found = nullptr;
        for (QWidget* top : CashierTerminal::windows())
            for (W* w : top->findChildren<W*>(name))
                if (CashierTerminal::shownAndReachable(w) && (!pick || pick(w))) found = w;
        return found;
    }

    // A page or dialog on screen (its own centre may be covered by its children).
    template <typename W>
    static W* visible() { return visiblePage<W>(); }
};

TEST_F(StoreSettings, general_sets_a_shortcut_a_notice_the_store_phone_and_loads_a_new_scale) {
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    ASSERT_FALSE(HasFailure());

    // The title bar's "General", scrolled into view.
    ASSERT_NO_FATAL_FAILURE(openGeneralSettings(terminal()));

    // A quick-pay shortcut: Open Drawer joins the list, saved 1.5 s later.
    terminal().tapText(u"收银设置"_s);
    ASSERT_TRUE(terminal().waitText(u"点单页-分类展示"_s)) << shown().toStdString();
    CashNormalSettings* general = visible<CashNormalSettings>();
    ASSERT_TRUE(general);
    KeloButton* drawer = nullptr;
    for (KeloButton* b : general->quickButtons())
        if (b->text() == u"开钱箱"_s) drawer = b;
    ASSERT_TRUE(drawer);
    // Scrolled down to the quick-pay card, as a finger drags the tab.
    general->scrollArea()->ensureWidgetVisible(drawer, 0, 80);
    ASSERT_TRUE(terminal().waitUntil([&] { return CashierTerminal::shownAndReachable(drawer); }, u"the card in view"_s));
    terminal().tap(drawer, u"Open Drawer"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return stored().quickBuyTypeList.contains(3); }, u"the shortcut saved"_s));

    // A voice notice: the offline alert goes off.
    SettingsCash* cash = visible<SettingsCash>();
    ASSERT_TRUE(cash);
    KeloTabItem* alerts = nullptr;
    for (KeloTabItem* tab : cash->tabs()->items())
        if (tab->label() == u"提示设置"_s) alerts = tab;
    ASSERT_TRUE(alerts);
    terminal().tap(alerts, u"the Alerts tab"_s);
    ASSERT_TRUE(terminal().waitText(u"断网语音提醒"_s)) << shown().toStdString();
    CashNoticeSettings* notice = visible<CashNoticeSettings>();
    ASSERT_TRUE(notice);
    terminal().tap(notice->switchOf(u"断网语音提醒"_s), u"the offline alert's switch"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return !stored().offlineVoiceTips; }, u"the notice saved"_s));
    EXPECT_TRUE(stored().quickBuyTypeList.contains(3));

    // The store phone, saved on the back-end and shown as it holds it now.
    terminal().tapText(u"门店信息"_s);
    ASSERT_TRUE(terminal().waitText(u"021-00000000"_s)) << shown().toStdString();
    terminal().tapText(u"021-00000000"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return visible<KeloFormValueEditor>() != nullptr; }, u"the phone editor"_s));
    KeloFormValueEditor* phoneEditor = visible<KeloFormValueEditor>();
    terminal().tap(phoneEditor->input(), u"the phone field"_s);
    // The field takes the focus with its text selected: the cashier goes to its end to add digits.
    terminal().press(Qt::Key_End);
    // Letters, then more digits than a phone has: each sent as typed and
    // refused by the store, whose phone stays and shows again.
    const QString save = u"api/store/v1/store/store-save-type"_s;
    const auto refused = [&](const QString& typed, const QString& what) {
        const qsizetype before = store().sent(save).size();
        terminal().tapText(u"确定"_s);
        ASSERT_TRUE(terminal().waitUntil([&] { return store().sent(save).size() == before + 1; }, what));
        ASSERT_TRUE(terminal().waitUntil([&] { return terminal().toast().contains(u"门店电话格式不正确"_s); }, what))
            << terminal().toast().toStdString();
        EXPECT_EQ(store().sent(save).last().bodyJson().value(), Json::object({{"identify", "mobile"}, {"value", Json(typed)}}));
        EXPECT_EQ(store().demo().area(u"settings")[u"store"][u"storePhone"].toString(), u"021-00000000"_s);
        ASSERT_TRUE(terminal().waitText(u"021-00000000"_s)) << "the store's phone read again: " << shown().toStdString();
        terminal().tapText(u"021-00000000"_s);
        ASSERT_TRUE(terminal().waitUntil([&] { return visible<KeloFormValueEditor>() != nullptr; }, u"the phone editor again"_s));
        phoneEditor = visible<KeloFormValueEditor>();
        terminal().tap(phoneEditor->input(), u"the phone field"_s);
        terminal().press(Qt::Key_End);
    };
    terminal().type(u"ext"_s);
    ASSERT_EQ(phoneEditor->input()->text(), u"021-00000000ext"_s);
    ASSERT_NO_FATAL_FAILURE(refused(u"021-00000000ext"_s, u"the letters refused"_s));
    terminal().screenshot(u"store_phone_letters_refused"_s);
    terminal().type(u"1234567890"_s);
    ASSERT_NO_FATAL_FAILURE(refused(u"021-000000001234567890"_s, u"21 digits refused"_s));
    terminal().type(u"88"_s);
    terminal().tapText(u"确定"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return store().sent(save).size() == 3; }, u"the phone sent"_s));
    EXPECT_EQ(store().sent(u"api/store/v1/store/store-save-type").last().bodyJson().value(),
              Json::object({{"identify", "mobile"}, {"value", "021-0000000088"}}));
    ASSERT_TRUE(terminal().waitText(u"021-0000000088"_s)) << shown().toStdString();
    EXPECT_EQ(store().demo().area(u"settings")[u"store"][u"storePhone"].toString(), u"021-0000000088"_s);

    // A barcode scale added on the hardware page takes its label at once.
    terminal().tapText(u"硬件设备"_s);
    ASSERT_TRUE(terminal().waitText(u"条码秤"_s)) << shown().toStdString();
    terminal().tapText(u"条码秤"_s);
    ASSERT_TRUE(terminal().waitText(u"前台条码秤"_s)) << shown().toStdString();
    terminal().tapText(u"添加条码秤"_s);
    ASSERT_TRUE(terminal().waitText(u"请输入设备备注名称"_s));
    terminal().tapText(u"请输入设备备注名称"_s);
    terminal().type(u"Counter Scale"_s);
    terminal().tapText(u"请输入ip地址"_s);
    terminal().type(u"127.0.0.1"_s);
    terminal().tapText(u"确定"_s);
    ASSERT_TRUE(terminal().waitText(u"Counter Scale"_s)) << shown().toStdString();
    ASSERT_TRUE(terminal().waitUntil([&] { return sink.lines().size() == 4; }, u"the label in the scale"_s));
    EXPECT_EQ(sink.lines()[1], QByteArray("!0Z14A405338580000B"));
    EXPECT_EQ(Json::write(store().sent(QString(kScale + u"addDevice"_s)).last().bodyJson().value()),
              QByteArray(R"({"deviceType":"大华-TM-30F","ipAddress":"127.0.0.1","name":"Counter Scale","id":null})"));

    // Its goods: one chosen in the goods chooser, then uploaded into it.
    auto* card = shownNamed<QWidget>(u"BarcodeScaleCard"_s,
                                     [](QWidget* w) { return w->property("deviceName").toString() == u"Counter Scale"_s; });
    ASSERT_TRUE(card);
    QWidget* goods = nullptr;
    for (QWidget* b : card->findChildren<QWidget*>(u"BarcodeScaleGoods"_s)) goods = b;
    terminal().tap(goods, u"the new scale's Goods"_s);
    ASSERT_TRUE(terminal().waitText(u"添加商品"_s));
    terminal().tapText(u"添加商品"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return visible<GoodsSelector>() != nullptr; }, u"the chooser"_s));
    GoodsSelector* chooser = visible<GoodsSelector>();
    ASSERT_TRUE(terminal().waitUntil([&] { return !chooser->loading() && chooser->total() > 0; }, u"the chooser's goods"_s));
    KeloCheckbox* first = nullptr;
    for (KeloCheckbox* box : chooser->findChildren<KeloCheckbox*>())
        if (CashierTerminal::shownAndReachable(box)) {
            if (!first) first = box;  // the header's box
            else if (first && box != first) { first = box; break; }
        }
    ASSERT_TRUE(first);
    terminal().tap(first, u"the first goods"_s);
    terminal().tapText(u"确定"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return !store().sent(QString(kScale + u"addGoods"_s)).isEmpty(); },
                                     u"the goods added"_s));
    ASSERT_TRUE(terminal().waitText(u"上传商品至条码秤"_s)) << shown().toStdString();
    sink.clear();
    terminal().tapText(u"上传商品至条码秤"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().toast() == u"上传成功"_s; }, u"the goods uploaded"_s));
    EXPECT_FALSE(sink.lines().isEmpty());
    for (const QByteArray& line : sink.lines()) EXPECT_TRUE(line.startsWith("!0V")) << line.toStdString();
    EXPECT_EQ(sink.frames().last().right(3), QByteArray("\r\n\x03"));
    auto* dialog = visible<BarcodeScaleGoodsDialog>();
    ASSERT_TRUE(dialog);
    KeloGlyphButton* close = nullptr;
    for (KeloGlyphButton* b : dialog->findChildren<KeloGlyphButton*>())
        if (CashierTerminal::shownAndReachable(b)) close = b;
    terminal().tap(close, u"the goods dialog's close icon"_s);
    terminal().expectSettled(u"after the upload"_s);
}

// The fixed texts of the Chinese table that the English one does not share:
// any of them painted after the switch is a widget that kept its old text.
QSet<QString> languageSwitchChineseOnly() {
    const auto fixedTexts = [](const detail::KeyTable& table) {
        QSet<QString> texts;
        for (const detail::TextRowSpan& part : table.parts())
            for (qsizetype i = 0; i < part.size; ++i)
                if (!part.rows[i].tpl && !part.rows[i].text.empty()) texts.insert(detail::view(part.rows[i].text).toString());
        return texts;
    };
    // The demo store's own category "套餐" reads like a text of the table; the store wrote it.
    return fixedTexts(detail::chineseKeyTable()) - fixedTexts(detail::englishKeyTable()) - QSet<QString>{u"套餐"_s};
}

// What `root` paints of the Chinese texts.
QStringList languageSwitchChineseLeft(QWidget* root) {
    static const QSet<QString> chinese = languageSwitchChineseOnly();
    QStringList left;
    for (const QString& text : test::paintedTexts(root))
        if (chinese.contains(text) || chinese.contains(text.simplified())) left << text;
    return left;
}

TEST_F(StoreSettings, english_chosen_in_the_display_settings_reaches_the_menu_page_the_bag_and_the_side_menu) {
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    ASSERT_FALSE(HasFailure());
    // A line in the bag, so that the bag shows its rows in the new language too.
    terminal().tapGoods(u"珍珠奶茶"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().bagLines().size() == 1; }, u"the line in the bag"_s));
    // The cashier signed in at this time; the clock then moves on, so a
    // re-read of the session or the switch that took a new time would show.
    QString signedInAt = store().demo().signedIn()[u"signInTime"].toString();
    ASSERT_FALSE(signedInAt.isEmpty());
    signedInAt.replace(u'-', u'/');
    Clock::startAt(Clock::now().addSecs(180));
    // The goods page reads the session again on its way in.
    const qsizetype storeSignIns = store().sent(u"api/store/v1/assistant/handover/padCashStoreLogin").size();
    ASSERT_NO_FATAL_FAILURE(openGoodsManageFromMenu(terminal()));
    ASSERT_TRUE(terminal().waitUntil(
        [&] { return store().sent(u"api/store/v1/assistant/handover/padCashStoreLogin").size() > storeSignIns; },
        u"the goods page's re-read"_s));

    ASSERT_NO_FATAL_FAILURE(chooseLanguage(terminal(), u"English"_s, AppLocale::en));
    SettingsDisplay* display = visible<SettingsDisplay>();
    ASSERT_NE(display, nullptr);
    SettingsPicker* picker = display->findChild<SettingsPicker*>();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->label(), u"English"_s) << "the choice reads as the texts do";
    WindowsTitleBarContainer* bar = nullptr;

    // The settings page stayed through the switch, and so did its side menu.
    {
        GlobalMenu* kept = openSideMenu(terminal());
        ASSERT_NE(kept, nullptr);
        ASSERT_TRUE(terminal().waitUntil([&] { return !kept->items().isEmpty() && !kept->versionLine().isEmpty(); },
                                         u"the settings' side menu"_s));
        EXPECT_EQ(languageSwitchChineseLeft(kept), QStringList()) << "in the settings' side menu";
        // The dimmed page beside it closes it.
        KeloScaffold* frame = KeloScaffold::of(kept);
        ASSERT_NE(frame, nullptr);
        const QPoint beside(terminal().window()->width() - 60, terminal().window()->height() / 2);
        QTest::mouseClick(terminal().window()->windowHandle(), Qt::LeftButton, {}, beside);
        ASSERT_TRUE(terminal().waitUntil([&] { return !frame->isDrawerOpen(); }, u"the side menu closed"_s));
    }

    // Back to the menu page through the title bar, as the cashier goes.
    ASSERT_TRUE(terminal().waitUntil([&] { return (bar = terminal().findShown<WindowsTitleBarContainer>()) != nullptr; },
                                     u"the settings' title bar"_s));
    windows_title_bar::MenuItem* menuEntry = bar->item(kMenu);
    ASSERT_NE(menuEntry, nullptr);
    bar->featureRow()->horizontalScrollBar()->setValue(0);
    ASSERT_TRUE(terminal().waitUntil([&] { return CashierTerminal::shownAndReachable(menuEntry); }, u"Menu in view"_s));
    terminal().tap(menuEntry, u"the title bar's menu entry"_s);
    ShoppingBag* bag = nullptr;
    ASSERT_TRUE(terminal().waitUntil(
        [&] {
            bag = terminal().findShown<ShoppingBag>();
            return bag && terminal().findShown<UtilsBar>() && terminal().findShown<GoodsSearchWidget>();
        },
        u"the menu page"_s));
    terminal().expectNotLoading(u"the menu page"_s);

    // The title bar's captions and the category bar's first entry.
    for (const QString& caption : {u"Search"_s, u"Goods"_s, u"Sync"_s, u"Staff"_s, u"All"_s})
        EXPECT_TRUE(test::showsText(terminal().window(), caption)) << caption.toStdString();
    EXPECT_EQ(languageSwitchChineseLeft(terminal().window()), QStringList()) << "on the menu page";
    EXPECT_TRUE(test::showsText(bag, u"珍珠奶茶"_s));  // the store's own name stays as the store wrote it
    EXPECT_EQ(languageSwitchChineseLeft(bag), QStringList()) << "in the bag";

    // The side menu the page keeps, drawn in by a finger: its card, its
    // tiles and its version line, once the checks it makes on opening came back.
    GlobalMenu* side = openSideMenu(terminal());
    ASSERT_NE(side, nullptr);
    ASSERT_TRUE(terminal().waitUntil([&] { return !side->items().isEmpty() && !side->versionLine().isEmpty(); },
                                     u"the side menu's tiles"_s));
    test::spin(std::chrono::milliseconds(300));
    EXPECT_EQ(languageSwitchChineseLeft(side), QStringList()) << "in the side menu";
    EXPECT_EQ(languageSwitchChineseLeft(terminal().window()), QStringList()) << "with the side menu open";
    EXPECT_EQ(side->loginLine().toStdString(), t().widgets.accountInfo.loginTime(signedInAt).toStdString())
        << "the time of the sign-in";

    terminal().expectSettled(u"the menu in English"_s);
}

// A store owner's afternoon in English, from the sign-in's language chip:
// the title bar says where its other entries are, the member search's
// results tag the blacklisted member whole, the coupon dialog names the
// kinds and sources in English, the member's analysis reads English, the
// printer page and its failed prints follow, the order pages too, a paid
// order's channel and pay method read English, and its refund names its
// type and hints at its reason in English.
TEST_F(StoreSettings, the_back_office_reads_in_english_from_the_sign_in_on) {
    ASSERT_NO_FATAL_FAILURE(startTerminal(false));
    ASSERT_TRUE(terminal().waitRoute(u"/account/login"_s)) << terminal().route().toStdString();
    LanguageSwitcher* chip = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] { return (chip = terminal().findShown<LanguageSwitcher>()) != nullptr; }, u"the chip"_s));
    terminal().tap(chip, u"the language chip"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return chip->menu() != nullptr; }, u"the language menu"_s));
    QWidget* choices = chip->menu();
    const QStringList entries = keloMenuTexts(choices);
    const int english = int(entries.indexOf(u"English"_s));
    ASSERT_GE(english, 0) << entries.join(u" | "_s).toStdString();
    const QPoint row(choices->width() / 2, choices->height() * (2 * english + 1) / (2 * int(entries.size())));
    QTest::mouseClick(choices->window()->windowHandle(), Qt::LeftButton, {}, choices->mapTo(choices->window(), row));
    ASSERT_TRUE(terminal().waitUntil([&] { return t().locale() == AppLocale::en && chip->label() == u"English"_s; },
                                     u"English chosen"_s));
    ASSERT_TRUE(terminal().waitUntil([&] { return chip->size() == chip->sizeHint(); }, u"the chip sized to its label"_s));
    terminal().screenshot(u"en_sign_in"_s);

    LoginCard* card = terminal().findShown<LoginCard>();
    ASSERT_NE(card, nullptr);
    terminal().tap(card->mobileInput()->field(), u"the mobile field"_s);
    terminal().type(u"13800000000"_s);
    terminal().tap(card->secondInput()->field(), u"the password field"_s);
    terminal().type(QString::fromUtf16(kCashierPassword));
    terminal().tap(card->submitButton(), u"Sign In"_s);
    ASSERT_TRUE(terminal().waitRoute(u"/checkstand/menu"_s)) << terminal().route().toStdString();
    terminal().expectNotLoading(u"on the menu"_s);

    // The title bar: the entries out of view are shown by the row's position line.
    WindowsTitleBarContainer* bar = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] { return (bar = terminal().findShown<WindowsTitleBarContainer>()) != nullptr; },
                                     u"the title bar"_s));
    terminal().expectNotLoading(u"on the menu's goods"_s);
    QStringList hidden;
    for (windows_title_bar::MenuItem* item : bar->items())
        if (!CashierTerminal::shownAndReachable(item)) hidden << item->entry().title;
    if (!hidden.isEmpty()) {
        QWidget* position = bar->findChild<QWidget*>(u"WindowsTitleBarRowPosition"_s);
        ASSERT_NE(position, nullptr) << hidden.join(u", ").toStdString() << " are out of view, unannounced";
        EXPECT_TRUE(position->isVisible()) << hidden.join(u", ").toStdString() << " are out of view, unannounced";
    }
    terminal().screenshot(u"en_menu"_s);

    // The member search's results: the blacklisted member's tag whole.
    bar->featureRow()->horizontalScrollBar()->setValue(0);
    windows_title_bar::MenuItem* customers = bar->item(u"/customer/manage"_s);
    ASSERT_NE(customers, nullptr);
    ASSERT_TRUE(terminal().waitUntil([&] { return CashierTerminal::shownAndReachable(customers); }, u"Customers in view"_s));
    terminal().tap(customers, u"the title bar's Customers"_s);
    ASSERT_TRUE(terminal().waitText(t().customer.customerSelect.mobilePlaceholder)) << shown().toStdString();
    for (QChar digit : u"0000"_s) terminal().tapKey(QString(digit));
    terminal().tapText(t().common.confirm);
    KeloDialogLayout* results = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] {
        for (QWidget* top : CashierTerminal::windows())
            for (auto* d : top->findChildren<KeloDialogLayout*>(u"customerSearchResultDialog"_s))
                if (d->isVisible()) results = d;
        return results != nullptr;
    }, u"the results"_s)) << shown().toStdString();
    ASSERT_TRUE(terminal().waitText(u"13800000003"_s)) << shown().toStdString();
    EXPECT_TRUE(test::showsText(results, u"Blacklist"_s));
    test::expectLayoutClean(results, u"the member search's results"_s);
    terminal().screenshot(u"en_member_results"_s);
    terminal().tapText(u"13800000001"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return memberAssetTile(u"coupon"_s) != nullptr; }, u"the member's tiles"_s))
        << shown().toStdString();
    // The member's analysis as the store words it: its stage and the actions it recommends.
    ASSERT_TRUE(terminal().waitText(u"Suggest the main top-up tier"_s)) << shown().toStdString();
    for (const QString& word : {u"活跃客"_s, u"推荐储值主力档"_s, u"高价值活跃客户"_s, u"常点珍珠奶茶"_s})
        EXPECT_FALSE(shown().contains(word)) << word.toStdString() << " in " << shown().toStdString();
    test::spin(std::chrono::milliseconds(500));  // its page's transition over
    terminal().screenshot(u"en_member_analysis"_s);

    // The coupon dialog: kinds and sources in English, the store's names as written.
    terminal().tap(memberAssetTile(u"coupon"_s), u"the coupon tile"_s);
    DialogCouponManage* coupons = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] {
        coupons = terminal().findShown<DialogCouponManage>();
        return coupons && terminal().findText(u"Voucher"_s) != nullptr;
    }, u"the coupons"_s)) << shown().toStdString();
    EXPECT_TRUE(test::showsText(coupons, u"By Store"_s)) << shown().toStdString();
    EXPECT_TRUE(test::showsText(coupons, u"满30减5元"_s));
    EXPECT_EQ(terminal().findText(u"代金券"_s), nullptr);
    EXPECT_EQ(terminal().findText(u"商家发放"_s), nullptr);
    test::expectLayoutClean(coupons, u"the coupon dialog"_s);
    terminal().screenshot(u"en_member_coupons"_s);
    auto* header = coupons->findChild<KeloDialogHeader*>();
    ASSERT_NE(header, nullptr);
    terminal().tap(header->closeButton(), u"the coupon dialog's close"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().findShown<DialogCouponManage>() == nullptr; }, u"closed"_s));

    // The printers and the orders in English.
    bar = terminal().findShown<WindowsTitleBarContainer>();
    ASSERT_NE(bar, nullptr);
    windows_title_bar::MenuItem* printers = bar->item(u"/printer/manage"_s);
    ASSERT_NE(printers, nullptr);
    bar->featureRow()->horizontalScrollBar()->setValue(bar->featureRow()->horizontalScrollBar()->maximum());
    ASSERT_TRUE(terminal().waitUntil([&] { return CashierTerminal::shownAndReachable(printers); }, u"Printer in view"_s));
    terminal().tap(printers, u"the title bar's Printer"_s);
    ASSERT_TRUE(terminal().waitText(t().settings.printer.list.addPrinter)) << shown().toStdString();
    terminal().expectNotLoading(u"on the printers"_s);
    terminal().screenshot(u"en_printers"_s);
    // The failed prints: their receipt types as the store words them (why
    // they failed sits in the column past the page's edge).
    auto* printerPage = terminal().findShown<SettingsPrinterManage>();
    ASSERT_NE(printerPage, nullptr);
    ASSERT_GE(printerPage->tabs()->items().size(), 3);
    terminal().tap(printerPage->tabs()->items()[2], u"the Failed Prints tab"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return printerPage->tab() == u"printLog"; }, u"the failed prints shown"_s));
    ASSERT_TRUE(terminal().waitText(u"Preorder"_s)) << shown().toStdString();
    for (const QString& word : {u"打印机连接失败"_s, u"堂食订单小票"_s, u"预订单"_s})
        EXPECT_FALSE(shown().contains(word)) << word.toStdString() << " in " << shown().toStdString();
    terminal().expectNotLoading(u"on the failed prints"_s);
    test::spin(std::chrono::milliseconds(500));  // its page's transition over
    terminal().screenshot(u"en_failed_prints"_s);
    bar = terminal().findShown<WindowsTitleBarContainer>();
    ASSERT_NE(bar, nullptr);
    bar->featureRow()->horizontalScrollBar()->setValue(0);
    windows_title_bar::MenuItem* orders = bar->item(u"/order-list"_s);
    ASSERT_NE(orders, nullptr);
    ASSERT_TRUE(terminal().waitUntil([&] { return CashierTerminal::shownAndReachable(orders); }, u"Orders in view"_s));
    terminal().tap(orders, u"the title bar's Orders"_s);
    ASSERT_TRUE(terminal().waitText(t().order.filter.manageOrders)) << shown().toStdString();
    terminal().expectNotLoading(u"on the orders"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().findShown<OrderItemCard>() != nullptr; }, u"the day's orders"_s));
    OrderFilter* filter = terminal().findShown<OrderFilter>();
    ASSERT_NE(filter, nullptr);
    EXPECT_TRUE(CashierTerminal::shownAndReachable(filter->searchButton()));
    terminal().screenshot(u"en_orders"_s);

    // A paid order's refund: the store's hint for the reason reads English.
    ASSERT_NO_FATAL_FAILURE(selectListedOrder(terminal(), kPaidOrder));
    ASSERT_FALSE(HasFailure());
    terminal().expectNotLoading(u"on the paid order"_s);
    // Its channel and pay method as the store words them, in English.
    ASSERT_TRUE(terminal().waitUntil([&] { return shown().contains(u"Cashier"_s); }, u"the order's channel"_s))
        << shown().toStdString();
    EXPECT_FALSE(shown().contains(u"收银台"_s)) << shown().toStdString();
    EXPECT_FALSE(shown().contains(u"现金"_s)) << shown().toStdString();
    terminal().screenshot(u"en_order_detail"_s);
    terminal().tapText(t().order.operator_.refund);
    OrderRefundPage* refund = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] {
        refund = terminal().findShown<OrderRefundPage>();
        return refund && refund->flow()->splitCurrent() && refund->reasonInput()->placeholder() == u"Choose or enter a refund reason"_s;
    }, u"the refund page with the store's hint"_s)) << (refund ? refund->reasonInput()->placeholder().toStdString() : shown().toStdString());
    // The order's type as the store words it.
    ASSERT_TRUE(terminal().waitUntil([&] { return shown().contains(u"Pickup"_s); }, u"the order's type"_s)) << shown().toStdString();
    EXPECT_FALSE(shown().contains(u"自取"_s)) << shown().toStdString();
    const auto asked = store().sent(u"api/order/v1/refund/get-can-refund"_s);
    ASSERT_FALSE(asked.isEmpty());
    EXPECT_TRUE(asked.last().header("X-Lang").value_or(QByteArray()).startsWith("en"));
    terminal().expectNotLoading(u"on the refund page"_s);
    terminal().screenshot(u"en_refund"_s);
    terminal().tap(refund->cancelButton(), u"the refund's Cancel"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().findShown<OrderRefundPage>() == nullptr; }, u"the refund page closed"_s));
    EXPECT_TRUE(store().sent(u"api/order/v1/refund/submit-refund-data"_s).isEmpty());
    LocaleSettings::instance().setLocale(AppLocale::zh);
}

}  // namespace
}  // namespace kelo::scenario
