// The cards after the sign-in card: brand and store choice with the
// login-conflict check and the route by cart type, the password card and the
// new-store registration.
#include "account_test_support.h"
#include "support/cashier.h"
#include "pages/account/widgets/brand_card.h"
#include "pages/account/widgets/login_card.h"
#include "pages/account/widgets/login_input.h"
#include "pages/account/widgets/login_pieces.h"
#include "pages/account/widgets/pwdset_card.h"
#include "pages/account/widgets/register_card.h"
#include "pages/account/widgets/account_parts.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_checkbox.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_form_input.h"
#include "widgets/common/kelo_image.h"
#include "widgets/common/kelo_listview.h"
#include "widgets/common/kelo_text_field.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_tree_select.h"

#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QScroller>

using namespace Qt::StringLiterals;

namespace account_test {

using namespace kelo;

// Leads the tests to the cards behind the sign-in, by taps or straight through the state. The
// helpers that return a card, row or alert give null when it doesn't come, and leave the assertion
// to the test.
class ChoiceCardsTest : public AccountTest {
protected:
    // Signs in with the password on the sign-in card.
    void signIn() {
        // Looks without waiting, so openLoginPage() must have run and the sign-in card must be the
        // current one.
        auto* login = card<LoginCard>();
        ASSERT_TRUE(login);
        login->mobileInput()->controller()->setText(u"13800000000"_s);
        login->secondInput()->controller()->setText(u"pw123456"_s);
        test::tap(login->submitButton());
    }
    // The row on screen (rows of a list built anew wait for their deletion hidden).
    // Signs in to the 41 brands' case and chooses the first brand: its store card.
    StoreChooseCard* openStoresOfFirstBrand(const char* extraCase = nullptr) {
        loadDemo();
        loadCase("brands_41");
        // Loaded last, on top of the demo answers and the 41 brands.
        if (extraCase) loadCase(extraCase);
        openLoginPage();
        signIn();
        // brandList().first() below needs a filled list, so the brand card has to be there before
        // a brand is chosen.
        if (!waitCard<BrandChooseCard>()) return nullptr;
        state()->brandOrStoreChoose(u"brand"_s, state()->brandList().first());
        return waitCard<StoreChooseCard>();
    }
    BrandOrStoreItem* row(BrandOrStoreList* list, qint64 id) const {
        // Replaced rows can still be children under the same object name. isVisibleTo() passes
        // over the hidden ones and doesn't ask whether the list itself is showing.
        for (auto* r : list->findChildren<BrandOrStoreItem*>(QStringLiteral("row_%1").arg(id)))
            if (r->isVisibleTo(list)) return r;
        return nullptr;
    }
    // The conflict question: the iOS-style alert with its red "继续登录".
    KeloAlert* waitAlert() const {
        test::waitFor([&] { return dialog<KeloAlert>() != nullptr; });
        return dialog<KeloAlert>();
    }
    static QString alertText(KeloAlert* alert, const char* name) {
        auto* p = alert->findChild<KeloParagraph*>(QLatin1StringView(name));
        // A missing paragraph gives an empty text, so the comparison in the test fails with a
        // readable difference instead of a crash.
        return p ? p->text() : QString();
    }
    // The registration card with a form that passes every check, its industries loaded.
    RegisterCard* openFilledRegistration() {
        // The form is written to the state before the card is opened, and the card shows it.
        // Industry 11 is the id that picking 餐饮/茶饮 sends in the registration test below.
        state()->registerReq() = UsrRegisterReq{.industryId = 11, .mobile = u"13912345678"_s,
                                                .password = u"secret1"_s, .storeName = u"新店"_s, .viCode = u"1234"_s};
        state()->setRegisterAgreed(true);
        state()->cardKeySwitch(u"register"_s);
        RegisterCard* reg = waitCard<RegisterCard>();
        if (!reg || !test::waitFor([&] { return !reg->loading(); })) return nullptr;
        return reg;
    }
    // Types into a form input as the cashier does (through the input method,
    // which also takes Chinese text).
    void typeInto(KeloFormInput* input, const QString& text) {
        // A commit inserts at the cursor, so the old text has to go first for the new one to
        // replace it.
        input->controller()->clear();
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QCoreApplication::sendEvent(input->field()->editor(), &commit);
    }
};

TEST_F(ChoiceCardsTest, forty_one_brands_page_as_the_list_scrolls_and_reload_when_pulled) {
    loadDemo();
    loadCase("brands_41");
    openLoginPage();
    signIn();
    BrandChooseCard* brands = waitCard<BrandChooseCard>();
    ASSERT_TRUE(brands);
    // The list asks for 40 rows a page, so the 41st brand is still missing here and a single
    // request has been sent.
    ASSERT_TRUE(test::waitFor([&] { return brands->list()->rowCount() == 40; }));
    EXPECT_EQ(sent(u"api/brand/v1/list").size(), 1);
    // A brand without a logo shows the default brand picture.
    ASSERT_TRUE(test::waitFor([&] {
        // The row may not be built yet when the wait begins, so it is looked up anew on each try
        // and checked for null.
        BrandOrStoreItem* first = row(brands->list(), 1001);
        return first && first->picture()->state() == KeloImage::State::fallback;
    }));
    QScrollBar* bar = brands->list()->list()->scrollController();
    bar->setValue(bar->maximum() - 100);  // within 120 of the end
    // Page 2 holds the one brand left: 40 + 1 = 41 rows.
    ASSERT_TRUE(test::waitFor([&] { return brands->list()->rowCount() == 41; }));
    bar->setValue(bar->maximum());
    // Gives a needless third request time to arrive. The list is at its end with all 41 brands
    // loaded, so the count below has to stay at 2.
    test::spin(100ms);
    EXPECT_EQ(sent(u"api/brand/v1/list").size(), 2);  // every page once
    // The added page must not throw the list back to its top.
    EXPECT_EQ(brands->list()->list()->scrollController()->value() > 0, true);

    // Pulled down at its top, the list is loaded again from page 1, and the
    // indicator shows the answer and goes.
    bar->setValue(0);
    QWidget* viewport = brands->list()->list()->viewport();
    KeloPullRefresh* refresher = brands->list()->refresher();
    // Needs the list at its top, hence the bar at 0 above. The drag is four times the threshold:
    // with a threshold of 50 it would run from y 10 to y 210, well past the point that starts a
    // reload.
    test::drag(viewport, {100, 10}, {100, 10 + 4 * refresher->threshold()});
    ASSERT_TRUE(test::waitFor([&] { return sent(u"api/brand/v1/list").size() >= 3; }));
    // Index 2 is the third request; the two before it were page 1 and page 2 of the first load.
    EXPECT_EQ(sent(u"api/brand/v1/list").at(2).query, u"page=1&pageSize=40");
    ASSERT_TRUE(test::waitFor([&] { return refresher->state() == KeloPullRefresh::State::idle; }));

    // A brand row leads to its stores (the case answers a reload with the 41st brand).
    // A tap while the list still springs back from the pull only stops it, as under a finger.
    ASSERT_TRUE(test::waitFor([&] {
        // The reload must be finished and the row built before the tap, or it would land on a list
        // that is still changing.
        return row(brands->list(), 1041) != nullptr && !state()->brandLoading() &&
               QScroller::scroller(viewport)->state() == QScroller::Inactive;
    }));
    test::tap(row(brands->list(), 1041));
    StoreChooseCard* stores = waitCard<StoreChooseCard>();
    ASSERT_TRUE(stores);
    // Choosing a brand saves its id at once, unlike a store, whose id is saved only on signing in.
    EXPECT_EQ(prefInt("KELO_BRAND_ID"), 1041);
}

// A brand or a store pressed while its list is read again (a pull, another
// terminal's change): the row under the finger is the same widget when the
// answer is in, shows the answer's name, and letting go chooses it once.
TEST_F(ChoiceCardsTest, a_row_pressed_while_its_list_is_read_again_stays_and_is_chosen_once) {
    loadDemo();
    // Three rows, or the first two when the list is read again (the third
    // went elsewhere: a shorter list, which used to be built anew).
    const auto rows = [](const char* kind, qint64 first, const QString& secondName, int count = 3) -> QByteArray {
        // Ids count up from first, and only the second row gets the given name: with 1101 the rows
        // are 1101 "brand 0", 1102 with secondName and 1103 "brand 2". A count of 2 drops the
        // third and keeps the row under test.
        QByteArray list;
        for (qint64 i = 0; i < count; ++i)
            list += (i ? "," : "") + QStringLiteral(R"({"id":%1,"industry":"茶饮","isTry":0,"logo":null,"name":"%2","brandVersion":2})")
                                         .arg(first + i)
                                         .arg(i == 1 ? secondName : QStringLiteral("%1 %2").arg(QLatin1StringView(kind)).arg(i))
                                         .toUtf8();
        return QByteArray(R"({"code":0,"msg":"ok","data":{"brandNum":)") + QByteArray::number(count) + R"(,"count":)" +
               QByteArray::number(count) + R"(,"selfCreateCount":0,"list":[)" + list + "]}}";
    };
    // The temporary byte array lives until the end of the statement, and respond() has parsed the
    // text by then.
    respond("GET", "api/brand/v1/list", rows("brand", 1101, u"旧名"_s).constData());
    respond("GET", "api/brand/v1/store-list", rows("store", 2201, u"旧店名"_s).constData());
    openLoginPage();
    signIn();
    BrandChooseCard* brands = waitCard<BrandChooseCard>();
    ASSERT_TRUE(brands);
    ASSERT_TRUE(test::waitFor([&] { return brands->list()->rowCount() == 3 && row(brands->list(), 1102); }));

    // The brands read again, slowly, while 1102 is held.
    backend.addRule({.method = "GET", .path = u"api/brand/v1/list"_s, .body = *Json::parse(rows("brand", 1101, u"新名"_s, 2)),
                     .delay = 200ms});
    const qsizetype brandReads = sent(u"api/brand/v1/list").size();
    // A QPointer turns null when its widget is deleted, so a row that was built anew can't pass
    // for the old one.
    const QPointer<BrandOrStoreItem> brand = row(brands->list(), 1102);
    // The press spans the reload: the first callback starts it, the second tells when the answer
    // is in and the finger may go up.
    const test::Pressed pressedBrand = test::pressAcross(brand.data(), [&] { state()->brandListGet(true); }, [&] {
        // brandLoading() is also false before the reload begins, so the higher request count has
        // to show that it was really sent.
        return sent(u"api/brand/v1/list").size() > brandReads && !state()->brandLoading();
    });
    EXPECT_TRUE(pressedBrand.kept) << "the brand under the finger was made anew";
    EXPECT_EQ(pressedBrand.taps, 1);
    StoreChooseCard* stores = waitCard<StoreChooseCard>();
    ASSERT_TRUE(stores);
    EXPECT_EQ(state()->brandId(), 1102);
    // Index 1 is brand 1102 in the shorter answer too; the new name shows that the reload, not the
    // first load, filled the list.
    EXPECT_EQ(state()->brandList().at(1).name, u"新名"_s);
    ASSERT_TRUE(test::waitFor([&] { return stores->list()->rowCount() == 3 && !state()->storeLoading(); }));
    EXPECT_EQ(sent(u"api/brand/v1/store-list").size(), 1) << "the brand was chosen once";

    // A store held while the brand's stores are read again.
    backend.addRule({.method = "GET", .path = u"api/brand/v1/store-list"_s, .body = *Json::parse(rows("store", 2201, u"新店名"_s, 2)),
                     .delay = 200ms});
    ASSERT_TRUE(test::waitFor([&] { return row(stores->list(), 2202) != nullptr; }));
    const QPointer<BrandOrStoreItem> store = row(stores->list(), 2202);
    const test::Pressed pressedStore = test::pressAcross(store.data(), [&] { state()->storeListGet(state()->brandId()); }, [&] {
        // Two requests are the first load after the brand was chosen and the reload started during
        // this press.
        return sent(u"api/brand/v1/store-list").size() == 2 && !state()->storeLoading();
    });
    EXPECT_TRUE(pressedStore.kept) << "the store under the finger was made anew";
    EXPECT_EQ(pressedStore.taps, 1);
    EXPECT_EQ(state()->storeId(), 2202);
    // Still set after the release, so the pressed widget itself is the one that now shows the new
    // name and the selection.
    ASSERT_TRUE(store);
    EXPECT_TRUE(store->isSelected());
    EXPECT_EQ(store->item().name, u"新店名"_s);
    // Choosing a store only marks its row; the card stays until the login button is tapped.
    EXPECT_EQ(card<StoreChooseCard>(), stores);
}

TEST_F(ChoiceCardsTest, pulling_the_store_list_down_loads_the_brands_stores_again) {
    StoreChooseCard* stores = openStoresOfFirstBrand();
    ASSERT_TRUE(stores);
    ASSERT_TRUE(test::waitFor([&] { return stores->list()->rowCount() == 2 && !state()->storeLoading(); }));
    // Counted beforehand, so that the pull can be shown to send exactly one more request.
    const qsizetype before = sent(u"api/brand/v1/store-list").size();
    KeloPullRefresh* refresher = stores->list()->refresher();
    test::drag(stores->list()->list()->viewport(), {100, 10}, {100, 10 + 4 * refresher->threshold()});
    ASSERT_TRUE(test::waitFor([&] { return sent(u"api/brand/v1/store-list").size() == before + 1; }));
    const auto again = sent(u"api/brand/v1/store-list").last();
    EXPECT_EQ(again.queryValue(u"page"), u"1"_s);
    EXPECT_EQ(again.queryValue(u"brandId"), QString::number(state()->brandId()));
    ASSERT_TRUE(test::waitFor([&] { return refresher->state() == KeloPullRefresh::State::idle; }));
    // The reload replaces the rows; adding page 1 to what was there would give 4.
    EXPECT_EQ(stores->list()->rowCount(), 2);
    EXPECT_TRUE(waitCard<StoreChooseCard>()) << "still choosing a store";
}

TEST_F(ChoiceCardsTest, a_store_is_chosen_before_sign_in_and_a_conflict_is_asked_about) {
    StoreChooseCard* stores = openStoresOfFirstBrand("login_conflict");
    ASSERT_TRUE(stores);
    ASSERT_TRUE(test::waitFor([&] { return stores->list()->rowCount() == 2; }));
    // No store is chosen yet, so the tap ends in a toast and the conflict check isn't even sent.
    test::tap(stores->loginButton());
    EXPECT_EQ(toast(), u"请选择门店");
    EXPECT_TRUE(sent(u"api/store/v1/assistant/handover/padCashStoreCheck").isEmpty());

    // The row count can be right before the row widgets can be found, so the row itself is waited
    // for.
    ASSERT_TRUE(test::waitFor([&] { return row(stores->list(), 2102) != nullptr; }));
    test::tap(row(stores->list(), 2102));
    EXPECT_TRUE(row(stores->list(), 2102)->isSelected());
    EXPECT_FALSE(row(stores->list(), 2101)->isSelected());
    test::tap(stores->loginButton());
    test::tap(stores->loginButton());  // a second tap while the first is checked
    KeloAlert* alert = waitAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alertText(alert, "title"), u"当前账号已在其他设备登录，是否继续登录");
    EXPECT_EQ(alertText(alert, "msg"), u"登录当前设备，将退出已登录设备");
    // The action is drawn to an image and searched for one pixel of exactly the alert's red; both
    // loops stop at the first hit.
    const QImage shot = alert->confirmAction()->grab().toImage();
    bool red = false;
    for (int x = 0; x < shot.width() && !red; ++x)
        for (int y = 0; y < shot.height() && !red; ++y) red = shot.pixelColor(x, y) == KeloColor::iosRed;
    EXPECT_TRUE(red) << "the confirm action is drawn in the alert's red";
    test::tap(alert->cancelAction());
    ASSERT_TRUE(test::waitFor([&] { return !dialog<KeloAlert>(); }));
    // Three taps on the login button so far, one check: the first had no store and the third came
    // while the second was being checked.
    EXPECT_EQ(sent(u"api/store/v1/assistant/handover/padCashStoreCheck").size(), 1);
    EXPECT_EQ(sent(u"api/store/v1/assistant/handover/padCashStoreCheck").first().query, u"storeId=2102");
    EXPECT_EQ(state()->storeId(), 2102);  // still chosen
    // Cancelling keeps the choice on the card but saves no store and starts none, so the same
    // store can be tried again below.
    EXPECT_FALSE(prefInt("KELO_STORE_ID").has_value());
    EXPECT_EQ(log.count(u"initStore 2 login"_s), 0);

    // Continue: desk mode for this brand and store opens the desk panel.
    (void)prefs->setInt(u"KELO_SETTLE_CART_TYPE_1001_2102"_s, 2);
    // The entry just written is keyed by brand 1001 and store 2102, and its 2 leads to
    // /desk/panel; sign-ins without such an entry end at /checkstand/menu.
    test::tap(stores->loginButton());
    alert = waitAlert();
    ASSERT_TRUE(alert);
    test::tap(alert->confirmAction());
    ASSERT_TRUE(waitRoute(u"/desk/panel"_s));
    EXPECT_EQ(nav->routeCount(), 1);  // nothing to go back to
    EXPECT_EQ(prefInt("KELO_STORE_ID"), 2102);
    // Still 1 after two attempts: the cancelled one never got as far as starting the store.
    EXPECT_EQ(log.count(u"initStore 2 login"_s), 1);
}

TEST_F(ChoiceCardsTest, back_and_sign_out_links_forget_what_they_leave) {
    StoreChooseCard* stores = openStoresOfFirstBrand();
    ASSERT_TRUE(stores);
    (void)prefs->setInt(u"KELO_STORE_ID"_s, 2101);
    // The store id was written by hand above, because choosing a store doesn't save it; this way
    // the back link has something to forget.
    test::tap(stores->backLink());
    BrandChooseCard* brands = waitCard<BrandChooseCard>();
    ASSERT_TRUE(brands);
    EXPECT_FALSE(prefInt("KELO_STORE_ID").has_value());
    // Going back drops the store only. The token stays, so the account remains signed in while
    // another brand is chosen.
    EXPECT_EQ(pref("KELO_USR_TOKEN"), u"demo-token-0001"_s);
    test::tap(brands->signOutLink());
    ASSERT_TRUE(waitCard<LoginCard>());
    for (const char* key : {"KELO_USR_TOKEN", "KELO_BRAND_ID", "KELO_STORE_ID"})
        EXPECT_FALSE(prefs->containsKey(QString::fromLatin1(key))) << key;
}

TEST_F(ChoiceCardsTest, a_single_store_signs_in_by_itself_once_per_loaded_list) {
    loadDemo();
    // Without the 41 brands nothing has to be picked by hand: signing in leads straight to the
    // conflict question for store 2001.
    loadCase("login_conflict");
    openLoginPage();
    signIn();
    KeloAlert* alert = waitAlert();
    ASSERT_TRUE(alert);
    StoreChooseCard* stores = card<StoreChooseCard>();
    ASSERT_TRUE(stores);
    EXPECT_EQ(state()->storeId(), 2001);
    test::tap(alert->cancelAction());
    ASSERT_TRUE(test::waitFor([&] { return !dialog<KeloAlert>(); }));
    // Rebuilds (a language switch, any change of the state) do not ask again.
    LocaleSettings::instance().setLocale(AppLocale::en);
    LocaleSettings::instance().setLocale(AppLocale::zh);
    // A bare notification with nothing changed. The automatic sign-in hangs on a loaded list, not
    // on a redraw, so neither this nor the language switches may ask again.
    emit state()->changed();
    // Leaves time for a wrongly repeated question to show up before its absence is checked.
    test::spin(100ms);
    EXPECT_FALSE(dialog<KeloAlert>());
    EXPECT_EQ(sent(u"api/store/v1/assistant/handover/padCashStoreCheck").size(), 1);
    // A list loaded again does.
    state()->storeListGet(1001);
    ASSERT_TRUE(waitAlert());
}

TEST_F(ChoiceCardsTest, a_conflict_check_without_an_answer_counts_as_no_conflict) {
    loadDemo();
    // Configured again with a receive timeout of 300 ms, so that the stalled check gives up soon
    // instead of after the fixture's 2 s.
    KeloHttpManager::instance().configure(
        {.apiBase = backend.baseUrl(), .connectTimeout = 1s, .sendTimeout = 1s, .receiveTimeout = 300ms});
    backend.addRule({.path = u"api/store/v1/assistant/handover/padCashStoreCheck"_s,
                     .action = kelo::fixture::FixtureAction::Stall});
    openLoginPage();
    signIn();
    // The check runs into its timeout, and the sign-in goes on to the menu as if the answer had
    // been "no conflict".
    ASSERT_TRUE(waitRoute(u"/checkstand/menu"_s));
    EXPECT_FALSE(dialog<KeloAlert>());
    EXPECT_EQ(log.count(u"initStore 2 login"_s), 1);
}

TEST_F(ChoiceCardsTest, an_empty_store_list_shows_no_data_and_nothing_to_sign_in) {
    loadDemo();
    // Added after the demo answers to take the place of their store list.
    respond("GET", "api/brand/v1/store-list", R"({"code":0,"msg":"ok","data":{"count":0,"list":[]}})");
    openLoginPage();
    signIn();
    StoreChooseCard* stores = waitCard<StoreChooseCard>();
    ASSERT_TRUE(stores);
    EXPECT_EQ(stores->list()->rowCount(), 0);
    EXPECT_TRUE(stores->list()->findChild<KeloNoData*>()->isVisible());
    // With no store in the list nothing signs in by itself, and the button answers as it does when
    // no store has been chosen.
    test::tap(stores->loginButton());
    EXPECT_EQ(toast(), u"请选择门店");
}

TEST_F(ChoiceCardsTest, the_password_card_judges_its_entries_by_colour_only_and_can_be_skipped) {
    loadDemo();
    // needPassword is what brings up the password card after the SMS sign-in, ahead of brands and
    // stores.
    respond("POST", "api/user/v1/login-mobile",
            R"({"code":0,"msg":"ok","data":{"accessExpire":9,"accessToken":"sms-token-5d1c","needPassword":true,"refreshAfter":3}})");
    // The back-end refuses the password, so the test can show that the card and its entries
    // survive a refusal.
    respond("POST", "api/user/v1/set-password", R"({"code":400,"msg":"两次密码不一致"})");
    openLoginPage();
    state()->setLoginMethod(LoginMethod::sms);
    auto* login = waitCard<LoginCard>();
    login->mobileInput()->controller()->setText(u"13800000000"_s);
    login->secondInput()->controller()->setText(u"1234"_s);
    test::tap(login->submitButton());
    PwdSetCard* pwd = waitCard<PwdSetCard>();
    ASSERT_TRUE(pwd);
    // Ready means at least six characters and two equal entries: "abcde" twice matches but is too
    // short, "abcdef" and "abcdeg" differ, "abcdef" twice passes, and "abcdefg" with "abcdef"
    // differs again.
    struct Case {
        const char* password;
        const char* confirm;
        bool ready;
    } cases[] = {{"abcde", "abcde", false}, {"abcdef", "abcdeg", false}, {"abcdef", "abcdef", true}, {"abcdefg", "abcdef", false}};
    for (const Case& c : cases) {
        pwd->passwordInput()->controller()->setText(QString::fromLatin1(c.password));
        pwd->confirmInput()->controller()->setText(QString::fromLatin1(c.confirm));
        EXPECT_EQ(pwd->canSubmit(), c.ready) << c.password << " " << c.confirm;
        EXPECT_EQ(pwd->saveButton()->spec().fillColor, c.ready ? KeloColor::accent : KeloColor::primaryDisabledFill);
    }
    // Typing that leaves the flag as it is does not redraw the button.
    const int changes = pwd->submitStateChanges();
    // The last case left "abcdef" in the second entry and the flag at false. "abcdefgh" doesn't
    // match it either, so the flag stays false and the counter must not move.
    pwd->passwordInput()->controller()->setText(u"abcdefgh"_s);
    EXPECT_EQ(pwd->submitStateChanges(), changes);
    // The pale button still sends; the refusal is the client's toast and the card stays.
    test::tap(pwd->saveButton());
    // The toast puts the answer's code in brackets before its message.
    ASSERT_TRUE(test::waitFor([&] { return toast() == u"[400] 两次密码不一致"; }));
    // The two different entries go out just as typed, which shows that the colour alone doesn't
    // hold the request back.
    EXPECT_EQ(sent(u"api/user/v1/set-password").first().body, R"({"password":"abcdefgh","confirmPassword":"abcdef"})");
    EXPECT_EQ(card<PwdSetCard>(), pwd);
    EXPECT_EQ(pwd->passwordInput()->text(), u"abcdefgh");
    // Neither entry takes more than 20 characters.
    QTest::keyClicks(pwd->confirmInput()->focusNode(), QString(25, u'x'));
    // 25 characters were typed after the "abcdef" already there, and the entry stops at 20.
    EXPECT_EQ(pwd->confirmInput()->text().size(), 20);
    // Skipping goes on to the brands without setting a password.
    test::tap(pwd->skipLink());
    ASSERT_TRUE(waitRoute(u"/checkstand/menu"_s));
    // Still the one refused attempt from before; skipping sends none.
    EXPECT_EQ(sent(u"api/user/v1/set-password").size(), 1);
}

TEST_F(ChoiceCardsTest, registration_needs_the_agreement_and_opens_the_new_store_s_menu) {
    loadDemo();
    openLoginPage();
    test::tap(card<LoginCard>()->links()->registerLink());
    RegisterCard* reg = waitCard<RegisterCard>();
    ASSERT_TRUE(reg);
    ASSERT_TRUE(test::waitFor([&] { return !reg->loading(); }));
    // The form is empty, and the store name is the first thing the card asks for.
    test::tap(reg->registerButton());
    EXPECT_EQ(toast(), u"请输入门店名称");

    typeInto(reg->storeNameInput(), u"新店"_s);
    reg->industrySelect()->openSheet();
    KeloTreeSelectSheet* sheet = reg->industrySelect()->sheet();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->firstColumn()->labels(), (QStringList{u"餐饮"_s, u"零售"_s}));
    // The first child of the first industry is 茶饮. The field shows both levels joined by a slash,
    // while the request further down carries only the child's id, 11.
    sheet->tapSecond(state()->industryOptions().first().children.at(0));
    EXPECT_EQ(reg->industrySelect()->text(), u"餐饮/茶饮");
    typeInto(reg->mobileInput(), u"13800000000"_s);
    EXPECT_EQ(reg->smsInput()->smsSend()->scene(), 2);  // the registration's SMS scene
    reg->smsInput()->controller()->setText(u"1234"_s);
    typeInto(reg->passwordInput(), u"secret1"_s);
    EXPECT_EQ(reg->passwordInput()->field()->lineEdit()->echoMode(), QLineEdit::Password);
    test::tap(reg->registerButton());
    // All entries are filled by now, so the missing agreement is the only thing left to stop the
    // registration, and nothing is sent.
    EXPECT_EQ(toast(), u"请阅读并同意用户协议和隐私声明");
    EXPECT_TRUE(sent(u"api/store/v1/assistant/user/register-user").isEmpty());

    test::tap(reg->pact()->acceptBox());
    EXPECT_TRUE(state()->registerAgreed());
    EXPECT_TRUE(reg->pact()->acceptBox()->isChecked());
    test::tap(reg->registerButton());
    test::tap(reg->registerButton());  // one registration for two taps
    ASSERT_TRUE(waitRoute(u"/checkstand/menu"_s));
    // Checked only after the menu has opened, when a second request from the double tap would have
    // been counted too.
    ASSERT_EQ(sent(u"api/store/v1/assistant/user/register-user").size(), 1);
    EXPECT_EQ(sent(u"api/store/v1/assistant/user/register-user").first().body,
              R"({"industryId":11,"mobile":"13800000000","password":"secret1","storeName":"新店","viCode":"1234"})");
    EXPECT_EQ(prefInt("KELO_STORE_ID"), 2001);
    EXPECT_EQ(prefInt("KELO_BRAND_VERSION"), 1);
    // A registered store starts with brand version 1 and the origin "register"; the sign-in tests
    // log "initStore 2 login" instead.
    EXPECT_EQ(log.count(u"initStore 1 register"_s), 1);
    EXPECT_EQ(nav->routeCount(), 1);
}

// Code 0 is a granted registration: its values are saved as they came (an
// empty token too) and the new store is entered; only an answer without its
// record enters nothing, for there is no store to enter.
TEST_F(ChoiceCardsTest, a_registration_answered_with_code_0_enters_the_new_store_whatever_its_token) {
    loadDemo();
    // The numbers are all different, so each preference checked below can be traced to its own
    // field: expiry 1, refresh 2, brand 5, store 2001.
    respond("POST", "api/store/v1/assistant/user/register-user",
            R"({"code":0,"msg":"ok","data":{"accessExpire":1,"accessToken":"","brandId":5,"refreshAfter":2,"storeId":2001}})");
    openLoginPage();
    RegisterCard* reg = openFilledRegistration();
    ASSERT_TRUE(reg);
    test::tap(reg->registerButton());
    ASSERT_TRUE(waitRoute(u"/checkstand/menu"_s));
    // The new store goes through the same conflict check as one chosen at sign-in.
    EXPECT_EQ(sent(u"api/store/v1/assistant/handover/padCashStoreCheck").size(), 1);
    // getString() returns an optional, so a key that was never written would fail here; the token
    // has to be saved just as it came.
    EXPECT_EQ(prefs->getString(u"KELO_USR_TOKEN"_s), u""_s);
    EXPECT_EQ(prefInt("KELO_USR_TOKEN_EXPIRE"), 1);
    EXPECT_EQ(prefInt("KELO_USR_TOKEN_REFRESH"), 2);
    EXPECT_EQ(prefInt("KELO_BRAND_ID"), 5);
    // The answer above carries no brand version, yet 1 is saved with the rest.
    EXPECT_EQ(prefInt("KELO_BRAND_VERSION"), 1);
    EXPECT_EQ(prefInt("KELO_STORE_ID"), 2001);
    EXPECT_EQ(log.count(u"initStore 1 register"_s), 1);
    EXPECT_TRUE(toast().isEmpty()) << toast().toStdString();
}

TEST_F(ChoiceCardsTest, a_registration_answered_with_code_0_but_no_record_enters_no_store) {
    loadDemo();
    respond("POST", "api/store/v1/assistant/user/register-user", R"({"code":0,"msg":"ok","data":null})");
    openLoginPage();
    RegisterCard* reg = openFilledRegistration();
    ASSERT_TRUE(reg);
    test::tap(reg->registerButton());
    // Code 0 with null data is reported as an unknown error, although the answer's own message is
    // "ok".
    ASSERT_TRUE(test::waitFor([&] { return toast() == u"未知错误"; }));
    // This wait is meant to run out: a check for a store would have 300 ms to arrive, and the test
    // passes only if none does.
    EXPECT_FALSE(test::waitFor([&] { return !sent(u"api/store/v1/assistant/handover/padCashStoreCheck").isEmpty(); },
                               std::chrono::milliseconds(300)));
    EXPECT_FALSE(prefs->containsKey(u"KELO_STORE_ID"_s));
    EXPECT_FALSE(prefs->containsKey(u"KELO_USR_TOKEN"_s));
    EXPECT_EQ(log.count(u"initStore 1 register"_s), 0);
    EXPECT_EQ(card<RegisterCard>(), reg);
}

TEST_F(ChoiceCardsTest, an_existing_account_offers_the_password_sign_in) {
    loadDemo();
    // Makes the back-end answer the registration with an account that already exists.
    loadCase("account_exists");
    openLoginPage();
    RegisterCard* reg = openFilledRegistration();
    ASSERT_TRUE(reg);
    EXPECT_EQ(reg->storeNameInput()->text(), u"新店");  // the form keeps its values
    // The first round cancels and the second chooses the password sign-in, so the card must be
    // able to register, and be refused, again after a cancel.
    struct Step {
        bool usePassword;
    } steps[] = {{false}, {true}};
    for (const Step& s : steps) {
        test::tap(reg->registerButton());
        ASSERT_TRUE(test::waitFor([&] { return dialog<UsrExistDialog>() != nullptr; }));
        // Each round opens a dialog of its own, so it is looked up again here and not kept from
        // the round before.
        UsrExistDialog* exists = dialog<UsrExistDialog>();
        test::tap(s.usePassword ? exists->footer()->confirmButton() : exists->footer()->cancelButton());
        // Without this wait the next round could find the old dialog still closing and tap that
        // one.
        ASSERT_TRUE(test::waitFor([&] { return !dialog<UsrExistDialog>(); }));
        if (!s.usePassword) {
            EXPECT_EQ(card<RegisterCard>(), reg);
        }
    }
    LoginCard* login = waitCard<LoginCard>();
    ASSERT_TRUE(login);
    // The number comes from the registration form, so the cashier only has the password left to
    // type.
    EXPECT_EQ(login->mobileInput()->text(), u"13912345678");
    // The dialog only leads to the sign-in card; no token is saved until the sign-in itself
    // succeeds.
    EXPECT_FALSE(prefs->containsKey(u"KELO_USR_TOKEN"_s));
}

}  // namespace account_test
