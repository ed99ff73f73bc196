// The bookings page, its detail and the booking form against the demo
// store: the week of bookings in the day tabs, the first booking shown, each
// status's detail and operator bar, Seat & Serve on a table not cleared, the
// form's checks, and screenshots of every page and dialog in both languages.
#include "api_test_support.h"
#include "demo_store/demo_store.h"
#include "i18n/locale_settings.h"
#include "pages/desk/desk_console/state/desk_panel_state.h"
#include "pages/desk/desk_detail/desk_in_service.h"
#include "pages/desk/desk_detail/widgets/desk_note_input.h"
#include "pages/reserve/desk_ls/reserve_booking_form.h"
#include "pages/reserve/desk_ls/reserve_desk_detail.h"
#include "pages/order/widgets/detail/order_info_item.h"
#include "pages/reserve/desk_ls/reserve_desk_ls.h"
#include "pages/reserve/state/reserve_desk_state.h"
#include "pages/reserve/state/reserve_form_state.h"
#include "pages/reserve/state/reserve_list_state.h"
#include "provider/app_wide/app_state_providers.h"
#include "provider/global/global_notifier.h"
#include "provider/providers.h"
#include "recording_navigator.h"
#include "widget_test_util.h"
#include "support/cashier.h"
#include "support/layout_check.h"
#include "utils/preference_store.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_form_input.h"
#include "widgets/common/kelo_form_select.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_listview.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_pull_refresh.h"
#include "widgets/common/kelo_radio_group.h"
#include "widgets/common/kelo_tap_area.h"
#include "widgets/common/kelo_text_controller.h"
#include "widgets/common/kelo_text_field.h"
#include "widgets/common/kelo_theme.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QVariantAnimation>

#include <gtest/gtest.h>

using namespace kelo;
using namespace Qt::StringLiterals;

namespace {

const QDateTime kNow(QDate(2026, 12, 19), QTime(16, 0));
const QString kListPath = QStringLiteral("/api/application/v1/reserveDesk/reserve-desk-order-list");
// The demo store's bookings today, by time: 12:00 (an area, overdue), 18:30
// and 19:00 (tables), and 20:00 (a table booked and paid by the guest online).
constexpr int kTodaysBookings = 4;

class ReservePagesTest : public test::ApiTest {
protected:
    void SetUp() override {
        ApiTest::SetUp();
        store_ = std::make_unique<demo::DemoStore>(backend, demo::DemoStoreOptions{.seedFolder = kelo::demo::seedDir(),
                                                                                   .now = [] { return kNow; }});
        ASSERT_TRUE(store_->install());
        auto opened = PreferenceStore::open(dir_.filePath(u"prefs.json"_s));
        ASSERT_TRUE(opened);
        prefs_ = std::shared_ptr<PreferenceStore>(std::move(opened.value()));
        (void)prefs_->setInt(u"KELO_STORE_ID"_s, 1);
        scope_.overrideWith(sharedPreferencesProvider, prefs_);
        KeloScale::setScreenSize({1024, 768});
        navigator_ = std::make_unique<test::RecordingNavigator>([](const QString& route, const QVariant&) -> QWidget* {
            if (route == u"reserve/desk-list") return new ReserveDeskLs;
            auto* page = new QWidget;
            page->setObjectName(u"route:" + route);
            return page;
        });
        scope_.attachTo(navigator_.get());
        scope_.read(globalNotifierRiver)->handoverRemindShown = true;
        Store store = scope_.read(storeInfoRpProvider)->state();
        store.reserveDeskOpen = true;
        scope_.read(storeInfoRpProvider)->setState(store);
        test::showWindow(navigator_.get(), {1024, 768});
        navigator_->activateWindow();
    }
    void TearDown() override {
        while (navigator_ && navigator_->dialogCount() > 0) navigator_->pop();
        navigator_.reset();
        test::flushDeletes();
        LocaleSettings::instance().setLocale(AppLocale::zh);
        Global::setNavigator(&nav);
        ApiTest::TearDown();
    }
    ReserveDeskLs* openPage() {
        navigator_->pushNamed(u"reserve/desk-list"_s, {});
        auto* page = qobject_cast<ReserveDeskLs*>(navigator_->currentPage());
        EXPECT_NE(page, nullptr);
        EXPECT_TRUE(test::waitFor([&] { return page && page->scope() && detail(page)->detail.has_value(); }));
        return page;
    }
    // "New Booking" from the list: the form once the store's table-booking
    // settings are in.
    ReserveDeskAdd* openForm() {
        ReserveDeskLs* page = openPage();
        if (!page) return nullptr;
        test::tap(page->addButton());
        ReserveDeskAdd* form = nullptr;
        EXPECT_TRUE(test::waitFor([&] { return (form = qobject_cast<ReserveDeskAdd*>(navigator_->currentPage())); }));
        EXPECT_TRUE(test::waitFor(
            [&] { return form && !form->settings()->loading() && form->settings()->state().checkstandReserve == 2; }));
        return form;
    }
    // Taps the desk's tile until the form has it: the store's desks and their
    // bookings answer apart, and each answer builds the chooser anew, so on a
    // busy machine a tile found a moment ago can be gone by the tap.
    bool chooseDesk(ReserveDeskAdd* form, qint64 deskId) {
        return test::waitFor([&] {
            if (form->booking()->state().deskId == deskId) return true;
            for (int round = 0; round < 4; ++round) QCoreApplication::sendPostedEvents();
            if (QWidget* tile = form->deskTile(deskId)) test::tap(tile);
            return form->booking()->state().deskId == deskId;
        });
    }
    ReserveDeskDetailRp* detail(ReserveDeskLs* page) { return page->scope()->read(reserveDeskDetailRpProvider); }
    // The list's notifier once today's bookings are in (nullptr when they do not come).
    ReserveDeskListRp* todaysRows(ReserveDeskLs* page) {
        auto* rows = page->scope()->read(reserveDeskListRpProvider);
        return test::waitFor([&] { return rows->state().size() == kTodaysBookings && !rows->loading(); }) ? rows : nullptr;
    }
    // The list scrolled to its end, where its footer is built: nullptr when it does not come.
    QLabel* listFooter(ReserveDeskLs* page) {
        QScrollBar* bar = page->list()->scrollController();
        QLabel* footer = nullptr;
        const bool shown = test::waitFor([&] {
            bar->setValue(bar->maximum());
            footer = page->findChild<QLabel*>(u"reserveListFooter"_s);
            return footer && footer->isVisibleTo(page) && bar->value() == bar->maximum();
        });
        return shown ? footer : nullptr;
    }
    void show(ReserveDeskLs* page, qint64 id) {
        ASSERT_TRUE(test::waitFor([&] { return !detail(page)->loading(); }));
        (void)detail(page)->fetch(id);
        ASSERT_TRUE(test::waitFor([&] { return detail(page)->detail && detail(page)->detail->id == id && !detail(page)->loading(); }));
        test::spin(std::chrono::milliseconds(100));
    }
    // A finger holds `button` while booking 1, shown, is fetched again; the
    // release is one tap of the button that stayed.
    void holdWhileFetchedAgain(ReserveDeskLs* page, KeloButton* button) {
        bool fetching = false;
        const test::Pressed pressed = test::pressAcross(
            button,
            [&] {
                (void)detail(page)->fetch(1);
                fetching = detail(page)->loading();
            },
            [&] { return !detail(page)->loading() && detail(page)->detail && detail(page)->detail->id == 1; });
        EXPECT_TRUE(fetching) << "the answer came while the finger was down";
        EXPECT_TRUE(pressed.kept);
        EXPECT_EQ(pressed.taps, 1);
    }
    QStringList buttonNames(ReserveDeskLs* page) {
        QStringList names;
        for (KeloButton* b : page->operatorBar()->buttons()) names << b->objectName();
        names.sort();
        return names;
    }
    void shoot(const QString& name, const std::function<void()>& prepare = {}) {
        const QString folder = test::screenshotDir(QStringLiteral(KELO_RESERVE_SCREENSHOTS));
        for (auto [locale, suffix] : {std::pair{AppLocale::zh, "zh"}, std::pair{AppLocale::en, "en"}}) {
            LocaleSettings::instance().setLocale(locale);
            if (prepare) prepare();
            test::spin(std::chrono::milliseconds(400));
            // A booking card's selection mark fades in; the picture shows it settled.
            EXPECT_TRUE(test::waitFor([&] { return !selectionFading(); })) << name.toStdString();
            const QString file = name + u'_' + QLatin1StringView(suffix);
            EXPECT_TRUE(navigator_->grab().save(folder + u'/' + file + u".png"));
            test::expectLayoutClean(navigator_.get(), file);
        }
        LocaleSettings::instance().setLocale(AppLocale::zh);
    }

    // The alert that `ask` opens, pictured in both languages: an alert keeps
    // the texts it was opened with, so each language opens it afresh. Left
    // open in Chinese.
    KeloAlertCustom* shootAlert(const QString& name, const std::function<void()>& ask) {
        auto closeOpen = [&] {
            if (auto* open = qobject_cast<KeloAlertCustom*>(navigator_->topRoute())) {
                test::tap(open->footer()->cancelButton());
                EXPECT_TRUE(test::waitFor([&] { return !qobject_cast<KeloAlertCustom*>(navigator_->topRoute()); }));
            }
        };
        shoot(name, [&] {
            closeOpen();
            ask();
            EXPECT_TRUE(test::waitFor([&] { return qobject_cast<KeloAlertCustom*>(navigator_->topRoute()); }));
        });
        closeOpen();
        ask();
        return qobject_cast<KeloAlertCustom*>(navigator_->topRoute());
    }

    bool selectionFading() const {
        for (const QVariantAnimation* a : navigator_->findChildren<QVariantAnimation*>(u"reserveCardSelection"_s))
            if (a->state() == QAbstractAnimation::Running) return true;
        return false;
    }
    // The card's border (its top edge) and fill (inside its margin).
    static std::pair<QColor, QColor> cardColors(QWidget* card) {
        const QImage image = card->grab().toImage();
        return {image.pixelColor(image.width() / 2, 0), image.pixelColor(4, image.height() / 2)};
    }

    QTemporaryDir dir_;
    std::unique_ptr<demo::DemoStore> store_;
    std::shared_ptr<PreferenceStore> prefs_;
    ProviderScope scope_;
    std::unique_ptr<test::RecordingNavigator> navigator_;
};

}  // namespace

TEST_F(ReservePagesTest, the_week_shows_in_the_day_tabs_and_today_is_listed_with_its_first_booking) {
    ReserveDeskLs* page = openPage();
    ASSERT_NE(page, nullptr);
    auto* rows = page->scope()->read(reserveDeskListRpProvider);
    ASSERT_TRUE(test::waitFor([&] { return rows->state().size() == kTodaysBookings; }));
    const auto& query = page->scope()->read(reserveDeskListReqRpProvider)->state();
    EXPECT_EQ(query.week.value_or(QString()), u"今天"_s);
    EXPECT_EQ(query.startTime, u"2026-12-19 00:00:00"_s);
    // Today's bookings by time; the first is shown and marked.
    EXPECT_EQ(rows->state().first().id, 2);  // 12:00, before 18:30, 19:00 and 20:00
    EXPECT_EQ(detail(page)->orderId, rows->state().first().id);
    EXPECT_EQ(rows->total, kTodaysBookings);
    EXPECT_FALSE(rows->hasMore);
    // The list's end says so, not that more are loading.
    QLabel* footer = listFooter(page);
    ASSERT_NE(footer, nullptr);
    EXPECT_EQ(footer->text(), t().reserve.list.noMore);
    shoot(u"reserve_list"_s);
}

TEST_F(ReservePagesTest, the_selection_mark_fades_over_to_the_tapped_booking_and_settles_when_hidden) {
    ReserveDeskLs* page = openPage();
    ASSERT_NE(page, nullptr);
    auto* rows = page->scope()->read(reserveDeskListRpProvider);
    ASSERT_TRUE(test::waitFor([&] { return rows->state().size() == kTodaysBookings; }));
    const qint64 firstId = rows->state()[0].id, secondId = rows->state()[1].id;
    QWidget* first = nullptr;
    QWidget* second = nullptr;
    ASSERT_TRUE(test::waitFor([&] { return (first = page->cardOf(firstId)) && (second = page->cardOf(secondId)); }));
    ASSERT_TRUE(test::waitFor([&] { return !selectionFading(); }));
    const std::pair<QColor, QColor> selected{QColor(0x53, 0x69, 0xF8), QColor(0xF6, 0xF7, 0xFF)};
    const std::pair<QColor, QColor> plain{QColor(0xE5, 0xE6, 0xEB), QColor(Qt::white)};
    EXPECT_EQ(cardColors(first), selected);
    EXPECT_EQ(cardColors(second), plain);
    auto* fade = second->findChild<QVariantAnimation*>(u"reserveCardSelection"_s);
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->duration(), 300);
    QSignalSpy started(fade, &QAbstractAnimation::stateChanged);
    test::tap(second);
    ASSERT_TRUE(test::waitFor([&] { return detail(page)->orderId == secondId && !started.isEmpty(); }));
    EXPECT_EQ(started.first().first().value<QAbstractAnimation::State>(), QAbstractAnimation::Running) << "it fades";
    ASSERT_TRUE(test::waitFor([&] { return !selectionFading(); }));
    EXPECT_EQ(cardColors(second), selected);
    EXPECT_EQ(cardColors(first), plain);
    // A fade under way ends at once when the list goes out of sight.
    QSignalSpy back(first->findChild<QVariantAnimation*>(u"reserveCardSelection"_s), &QAbstractAnimation::stateChanged);
    test::tap(first);
    ASSERT_TRUE(test::waitFor([&] { return detail(page)->orderId == firstId && !back.isEmpty(); }));
    navigator_->hide();
    EXPECT_FALSE(selectionFading());
    EXPECT_EQ(cardColors(first), selected);
    EXPECT_EQ(cardColors(second), plain);
}

TEST_F(ReservePagesTest, pulling_the_list_down_loads_page_1_again_and_a_refused_reload_ends_as_failed) {
    const QString listPath = kListPath;
    ReserveDeskLs* page = openPage();
    ASSERT_NE(page, nullptr);
    ReserveDeskListRp* rows = todaysRows(page);
    ASSERT_NE(rows, nullptr);
    show(page, 3);  // another booking than the first is shown
    backend.clearRequests();
    KeloPullRefresh* refresher = page->refresher();
    ASSERT_NE(refresher, nullptr);
    test::drag(page->list()->viewport(), {180, 20}, {180, 300});
    ASSERT_TRUE(test::waitFor([&] { return refresher->state() == KeloPullRefresh::State::completed; }))
        << int(refresher->state());
    const auto sent = backend.requestsTo(listPath);
    ASSERT_EQ(sent.size(), 1);
    const auto body = sent.first().bodyJson();
    ASSERT_TRUE(body);
    EXPECT_EQ((*body)[u"page"_s].toInt(), 1);
    EXPECT_EQ((*body)[u"week"_s].toString(), u"今天"_s) << "the same day again";
    // Page 1 again: its first booking is shown.
    EXPECT_TRUE(test::waitFor([&] { return detail(page)->orderId == 2; })) << detail(page)->orderId;
    ASSERT_TRUE(test::waitFor([&] { return refresher->state() == KeloPullRefresh::State::idle; }));

    fixture::FixtureRule refused;
    refused.path = listPath;
    refused.body = Json::object({{u"code"_s, Json(500)}, {u"msg"_s, Json(u"busy"_s)}});
    refused.times = 1;
    backend.addRule(refused);
    test::drag(page->list()->viewport(), {180, 20}, {180, 300});
    ASSERT_TRUE(test::waitFor([&] { return refresher->state() == KeloPullRefresh::State::failed; }))
        << int(refresher->state());
    EXPECT_EQ(backend.requestsTo(listPath).size(), 2);
    // A refused first page empties the list (no pull on the empty state); loaded again it shows.
    EXPECT_TRUE(test::waitFor([&] { return page->list()->isHidden(); }));
    (void)rows->reFetch();
    ASSERT_TRUE(test::waitFor([&] { return rows->state().size() == kTodaysBookings && !page->list()->isHidden(); }));
    ASSERT_TRUE(test::waitFor([&] { return detail(page)->detail && !detail(page)->loading(); }));
    ASSERT_TRUE(test::waitFor([&] { return refresher->state() == KeloPullRefresh::State::idle; }));

    // The indicator while a reload runs, in both languages.
    fixture::FixtureRule slow;
    slow.path = listPath;
    slow.delay = std::chrono::seconds(2);  // under the client's time-out
    slow.times = 2;  // one pull in each language
    backend.addRule(slow);
    shoot(u"reserve_list_refreshing"_s, [&] {
        // Each language's pull once the list and the detail are at rest.
        ASSERT_TRUE(test::waitFor([&] {
            return page->list()->isVisible() && page->list()->height() > 300 && !detail(page)->loading();
        }));
        test::drag(page->list()->viewport(), {180, 20}, {180, 300});
        ASSERT_TRUE(test::waitFor([&] { return page->refresher()->state() == KeloPullRefresh::State::refreshing &&
                                               page->refresher()->pullDistance() == 0; }))
            << int(page->refresher()->state());
    });
}

// 25 bookings in the window, ten a page: a page arriving below and a booking
// patched in place keep the cards that stay, the list's place and a press.
TEST_F(ReservePagesTest, a_page_arriving_and_a_patched_booking_keep_the_cards_the_lists_place_and_a_press) {
    ReserveDeskLs* page = openPage();
    ASSERT_NE(page, nullptr);
    ReserveDeskListRp* rows = todaysRows(page);
    ASSERT_NE(rows, nullptr);
    const Json sample = rows->state().first().toJson();
    // The first row is the store's booking 2 (the detail shows it); the
    // others are copies of it under ids of their own.
    auto pageOf = [sample](int number) {
        Json list = Json::array();
        for (int k = 0; k < 10 && (number - 1) * 10 + k < 25; ++k) {
            Json row = sample;
            row.set(u"id"_s, Json(number == 1 && k == 0 ? 2 : 1000 + (number - 1) * 10 + k));
            list.append(row);
        }
        return Json::object({{u"code"_s, Json(0)}, {u"msg"_s, Json(u"ok"_s)},
                             {u"data"_s, Json::object({{u"list"_s, list}, {u"count"_s, Json(25)}, {u"deskCount"_s, Json(0)}})}});
    };
    fixture::FixtureRule paged;
    paged.method = "POST";
    paged.path = kListPath;
    paged.respond = [pageOf](const fixture::RecordedRequest& r) {
        const auto body = r.bodyJson();
        return fixture::FixtureReply{.body = pageOf(body ? (*body)[u"page"_s].toInt() : 1)};
    };
    backend.addRule(paged);
    (void)rows->reFetch();
    ASSERT_TRUE(test::waitFor([&] { return rows->state().size() == 10 && !rows->loading() && !detail(page)->loading(); }));
    QScrollBar* bar = page->list()->scrollController();
    ASSERT_TRUE(test::waitFor([&] { return bar->maximum() > 400; })) << bar->maximum();
    // Page 1 took the list to its top (a short animation): at rest first.
    ASSERT_TRUE(test::waitForAnimationsAtRest(page));
    QPointer<QWidget> held;
    const test::Scrolled scrolled = test::scrollThenReload(
        bar, 300,
        [&] {
            held = page->cardOf(1003);
            (void)rows->fetch();
        },
        [&] { return rows->state().size() == 20 && !rows->loading(); });
    EXPECT_TRUE(scrolled.arrived);
    EXPECT_EQ(scrolled.before, 300);
    EXPECT_EQ(scrolled.after, scrolled.before) << "the list stays where the cashier had it";
    ASSERT_TRUE(held) << "the card on screen stays";
    EXPECT_EQ(page->cardOf(1003), held.data());
    // The paged list, scrolled, in both languages: the language keeps its place.
    shoot(u"reserve_list_paged"_s);
    EXPECT_EQ(bar->value(), scrolled.before);

    // A finger on a card while another booking is patched: the same card, one tap.
    ASSERT_TRUE(detail(page)->detail);
    ReserveDeskOrderDetailRp patch = *detail(page)->detail;
    patch.contact = u"林女士"_s;
    KeloTapArea* card = nullptr;
    ASSERT_TRUE(test::waitFor([&] { return (card = qobject_cast<KeloTapArea*>(page->cardOf(1004))) != nullptr; }));
    const test::Pressed pressed = test::pressAcross(card, [&] { rows->orderUpdate(patch, 1002); },
                                                    [&] { return rows->state()[2].contact == u"林女士"_s; });
    EXPECT_TRUE(pressed.kept);
    EXPECT_EQ(pressed.taps, 1);
    EXPECT_EQ(detail(page)->orderId, 1004);
    EXPECT_EQ(bar->value(), scrolled.before);
}

// A booking's contact line gives way to "Ordered" / "Not Ordered" at its end:
// a long contact ends in "…" before the mark in both languages (the English
// mark is the wider one).
TEST_F(ReservePagesTest, a_long_contact_ends_before_the_cards_ordered_mark) {
    for (AppLocale locale : {AppLocale::zh, AppLocale::en}) {
        SCOPED_TRACE(locale == AppLocale::zh ? "zh" : "en");
        LocaleSettings::instance().setLocale(locale);
        ReserveDeskLs* page = openPage();
        ASSERT_NE(page, nullptr);
        ReserveDeskListRp* rows = todaysRows(page);
        ASSERT_NE(rows, nullptr);
        const ReserveDeskOrderListItem booked = rows->state()[2];
        ASSERT_FALSE(booked.deskName.isEmpty());
        show(page, booked.id);
        ReserveDeskOrderDetailRp patch = *detail(page)->detail;
        patch.contact = u"Alexandra Montgomery-Whitfield"_s;
        rows->orderUpdate(patch, booked.id);
        const QString mark = booked.existGoods ? t().reserve.list.orderedGoods : t().reserve.list.unorderedGoods;
        KeloElidedLabel* who = nullptr;
        QLabel* ordered = nullptr;
        ASSERT_TRUE(test::waitFor([&] {
            QWidget* card = page->cardOf(booked.id);
            if (!card || !card->isVisible()) return false;
            who = nullptr;
            ordered = nullptr;
            for (auto* l : card->findChildren<KeloElidedLabel*>())
                if (l->text().startsWith(patch.contact)) who = l;
            for (auto* l : card->findChildren<QLabel*>())
                if (l->text() == mark) ordered = l;
            return who && ordered;
        }));
        test::spin(std::chrono::milliseconds(50));
        const QString shown = who->shownText();
        EXPECT_TRUE(shown.endsWith(u'…')) << shown.toStdString();
        const qreal end = who->x() + QFontMetricsF(who->font()).horizontalAdvance(shown);
        EXPECT_LE(end, ordered->x()) << shown.toStdString() << " ends at " << end << ", the mark starts at " << ordered->x();
        EXPECT_LE(QFontMetricsF(ordered->font()).horizontalAdvance(ordered->text()), ordered->width() + 0.5);
        EXPECT_LE(ordered->x() + ordered->width(), ReserveDeskLs::cardWidth - 12);
        while (navigator_->canPop()) navigator_->pop();
        test::flushDeletes();
    }
}

// A finger on a day tab while the day tabs answer again: the group stays
// and the release chooses the tab pressed.
TEST_F(ReservePagesTest, a_day_tab_held_while_the_days_answer_again_takes_the_tap) {
    ReserveDeskLs* page = openPage();
    ASSERT_NE(page, nullptr);
    auto* days = page->scope()->read(reserveDeskDateRespProvider);
    auto* rows = page->scope()->read(reserveDeskListRpProvider);
    ASSERT_TRUE(test::waitFor([&] { return days->state().size() >= 2 && !rows->loading() && page->dayTabs(); }));
    QPointer<KeloRadioGroup> tabs = page->dayTabs();
    const QString second = days->state()[1].week;
    QWidget* top = tabs->window();
    const QPoint at = tabs->mapTo(top, tabs->boxRect(1).center());
    test::settleInput();
    QTest::mousePress(top->windowHandle(), Qt::LeftButton, {}, at);
    QCoreApplication::processEvents();
    bool answered = false;
    days->fetch().then(page, [&](bool) { answered = true; });
    ASSERT_TRUE(test::waitFor([&] { return answered && !rows->loading(); }));
    test::settleInput();
    QTest::mouseRelease(top->windowHandle(), Qt::LeftButton, {}, at);
    ASSERT_TRUE(tabs) << "the tabs were made anew under the finger";
    EXPECT_EQ(page->dayTabs(), tabs.data());
    EXPECT_TRUE(test::waitFor([&] {
        return page->scope()->read(reserveDeskListReqRpProvider)->state().week.value_or(QString()) == second;
    }));
}

// The language switched while the cashier types a phone number: the page
// keeps its widgets (the field, its text and focus, the list, the tabs) and
// shows the other language on them.
TEST_F(ReservePagesTest, the_other_language_keeps_the_pages_widgets_and_sets_their_texts) {
    ReserveDeskLs* page = openPage();
    ASSERT_NE(page, nullptr);
    auto* rows = page->scope()->read(reserveDeskListRpProvider);
    ASSERT_TRUE(test::waitFor([&] { return rows->state().size() == kTodaysBookings && !rows->loading() && page->dayTabs(); }));
    // The list's end in sight, so that its footer's words are on screen.
    ASSERT_NE(listFooter(page), nullptr);
    QPointer<KeloTextField> search = page->phoneSearch();
    QPointer<KeloListview> list = page->list();
    QPointer<KeloRadioGroup> tabs = page->dayTabs();
    QPointer<ReserveDeskDetail> shown = page->detail();
    QPointer<KeloNoData> empty = page->findChild<KeloNoData*>(u"reserveListEmpty"_s);
    ASSERT_TRUE(empty);
    const test::Typed typed = test::typeWhileBusy(search->editor(), u"5678"_s, [](int key) {
        if (key == 1) LocaleSettings::instance().setLocale(AppLocale::en);
    });
    ASSERT_TRUE(search && list && tabs && shown && empty) << "a widget was made anew";
    EXPECT_EQ(empty->text().trimmed(), t().reserve.list.empty);
    EXPECT_TRUE(typed.focusKept) << "lost the focus after key " << typed.lostAt;
    EXPECT_EQ(search->text(), u"5678"_s);
    EXPECT_EQ(page->phoneSearch(), search.data());
    EXPECT_EQ(page->list(), list.data());
    EXPECT_EQ(page->dayTabs(), tabs.data());
    EXPECT_EQ(page->addButton()->text(), u"New Booking"_s);
    EXPECT_EQ(page->phoneHint()->text(), u"Enter the last 4 digits of the reserved phone"_s);
    EXPECT_EQ(tabs->options().first().label, u"Today"_s);
    QStringList texts;
    for (QLabel* l : page->findChildren<QLabel*>())
        if (l->isVisibleTo(page)) texts << l->text();
    EXPECT_TRUE(texts.contains(u"Bookings"_s)) << texts.join(u", "_s).toStdString();
    EXPECT_TRUE(texts.contains(u"Custom Date Range"_s)) << texts.join(u", "_s).toStdString();
    EXPECT_TRUE(texts.contains(u"No more orders"_s)) << texts.join(u", "_s).toStdString();
}

TEST(ReserveDayTabLabel, the_back_ends_day_words_read_in_the_screens_language) {
    struct Case {
        QString week;
        QString zh;
        QString en;
    };
    const Case cases[] = {
        {u"今天"_s, u"今天"_s, u"Today"_s},   {u"明天"_s, u"明天"_s, u"Tomorrow"_s}, {u"周一"_s, u"周一"_s, u"Mon"_s},
        {u"周日"_s, u"周日"_s, u"Sun"_s},     {u"星期六"_s, u"周六"_s, u"Sat"_s},   {u"星期天"_s, u"周日"_s, u"Sun"_s},
        {u"周末"_s, u"周末"_s, u"周末"_s},   {u"周一二"_s, u"周一二"_s, u"周一二"_s}, {u""_s, u""_s, u""_s},
    };
    for (const Case& c : cases) {
        LocaleSettings::instance().setLocale(AppLocale::zh);
        EXPECT_EQ(reserveDayTabLabel(c.week), c.zh) << c.week.toStdString();
        LocaleSettings::instance().setLocale(AppLocale::en);
        EXPECT_EQ(reserveDayTabLabel(c.week), c.en) << c.week.toStdString();
    }
    LocaleSettings::instance().setLocale(AppLocale::zh);
}

TEST_F(ReservePagesTest, in_english_the_day_the_search_hint_the_range_and_the_buttons_read_whole) {
    LocaleSettings::instance().setLocale(AppLocale::en);
    ReserveDeskLs* page = openPage();
    ASSERT_NE(page, nullptr);
    show(page, 1);  // Not Arrived at a table: Edit, Cancel Booking, Seat & Serve
    // The caption names the day in English; the query keeps the back-end's word.
    auto* caption = page->findChild<QLabel*>(u"reserveListCaption"_s);
    ASSERT_NE(caption, nullptr);
    EXPECT_TRUE(caption->text().endsWith(u" Today"_s)) << caption->text().toStdString();
    EXPECT_EQ(page->scope()->read(reserveDeskListReqRpProvider)->state().week.value_or(QString()), u"今天"_s);
    // The whole hint shows in the search box, over two lines.
    QLabel* hint = page->phoneHint();
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->text(), t().reserve.filter.phonePlaceholder);
    EXPECT_GE(hint->height(), hint->heightForWidth(hint->width())) << "no line of the hint cut";
    // Each operator button keeps room on both sides of its text.
    const QList<KeloButton*> buttons = page->operatorBar()->buttons();
    ASSERT_EQ(buttons.size(), 3);
    for (KeloButton* b : buttons) {
        if (b->objectName() != u"reserveSeat") {  // Edit and Cancel Booking: orange outlines
            EXPECT_EQ(b->labelColorInEffect(), QColor(0xED, 0x7B, 0x2F)) << b->text().toStdString();
            EXPECT_EQ(b->borderColorInEffect(), QColor(0xED, 0x7B, 0x2F)) << b->text().toStdString();
        }
        EXPECT_GE(b->width(), 107);
        EXPECT_GE(b->width() - keloTextWidth(KeloTheme::font(16), b->text()), 24) << b->text().toStdString();
    }
    test::expectLayoutClean(navigator_.get(), u"reserve_list_en_fit"_s);
}

// The filter row at 1024 wide: the seven day tabs whole, the 200 × 38 search
// box with its whole hint (and the clear button once a phone is searched),
// and the range filter's face, 122 wide in Chinese and 142 in English.
TEST_F(ReservePagesTest, the_filter_row_holds_the_seven_days_the_search_box_and_the_range_in_both_languages) {
    for (auto [locale, faceWidth] : {std::pair{AppLocale::zh, 122}, std::pair{AppLocale::en, 142}}) {
        LocaleSettings::instance().setLocale(locale);
        ReserveDeskLs* page = openPage();
        ASSERT_NE(page, nullptr);
        auto* rows = page->scope()->read(reserveDeskListRpProvider);
        auto* days = page->scope()->read(reserveDeskDateRespProvider);
        ASSERT_TRUE(test::waitFor([&] { return days->state().size() == 7 && !rows->loading(); }));
        auto fits = [&](const char* when) {
            SCOPED_TRACE(when);
            auto* tabs = page->findChild<KeloRadioGroup*>(u"reserveDayTabs"_s);
            ASSERT_NE(tabs, nullptr);
            QWidget* viewport = tabs->parentWidget()->parentWidget();
            EXPECT_GE(tabs->width(), 7 * 80);
            EXPECT_LE(tabs->parentWidget()->width(), viewport->width()) << "a day tab cut";
            QWidget* box = page->findChild<QWidget*>(u"reservePhoneBox"_s);
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->size(), QSize(200, 38));
            QLabel* face = page->findChild<QLabel*>(u"reserveRangeFace"_s);
            ASSERT_NE(face, nullptr);
            EXPECT_EQ(face->width(), faceWidth);
            EXPECT_LE(keloTextWidth(face->font(), face->text()), face->width() - 8) << face->text().toStdString();
            EXPECT_LE(face->mapTo(page, QPoint(face->width(), 0)).x(), page->width() - 12);
            test::expectLayoutClean(navigator_.get(), u"reserve_filter_row"_s);
        };
        fits("no search");
        // A phone searched: the clear button follows the box, and the tabs still fit.
        QLineEdit* line = page->phoneSearch()->lineEdit();
        line->setFocus();
        QTest::keyClicks(line, u"9000"_s);
        EXPECT_FALSE(page->phoneHint()->isVisible());
        QTest::keyClick(line, Qt::Key_Return);
        ASSERT_TRUE(test::waitFor([&] {
            auto* clear = page->findChild<QWidget*>(u"reservePhoneClear"_s);
            return clear && clear->isVisible() && !rows->loading();
        }));
        fits("a phone searched");
        navigator_->pop();
        test::flushDeletes();
    }
    LocaleSettings::instance().setLocale(AppLocale::zh);
}

TEST_F(ReservePagesTest, the_operator_bar_follows_the_status_and_the_desk) {
    ReserveDeskLs* page = openPage();
    ASSERT_NE(page, nullptr);
    struct Case {
        qint64 booking;
        QStringList buttons;
        const char* shot;
        QString phone;  // searched first: the list holds that booking alone
    };
    const Case cases[] = {
        {1, {u"reserveCancel"_s, u"reserveEdit"_s, u"reserveSeat"_s}, "reserve_detail_table_deposit", {}},
        // Today's first booking, which the opened list shows anyway: found by its phone instead.
        {2, {u"reserveCheckIn"_s}, "reserve_detail_area_overdue", u"9000"_s},
        {4, {}, "reserve_detail_arrived", {}},
        {5, {}, "reserve_detail_cancelled_refunded", {}},
    };
    auto* rows = page->scope()->read(reserveDeskListRpProvider);
    for (const Case& c : cases) {
        if (!c.phone.isEmpty()) {
            QLineEdit* line = page->phoneSearch()->lineEdit();
            line->setFocus();
            QTest::keyClicks(line, c.phone);
            QTest::keyClick(line, Qt::Key_Return);
            ASSERT_TRUE(test::waitFor([&] { return !rows->loading() && rows->state().size() == 1; }));
            EXPECT_EQ(rows->state().first().id, c.booking);
            line->clearFocus();
        }
        show(page, c.booking);
        EXPECT_EQ(buttonNames(page), c.buttons) << c.booking;
        shoot(QString::fromLatin1(c.shot), [&] { show(page, c.booking); });
        if (!c.phone.isEmpty()) {
            // The clear button of the body built anew in Chinese.
            KeloTapArea* clear = nullptr;
            ASSERT_TRUE(test::waitFor([&] {
                for (KeloTapArea* b : page->findChildren<KeloTapArea*>(u"reservePhoneClear"_s))
                    if (b->isVisible()) clear = b;
                return clear != nullptr;
            }));
            test::tap(clear);
            ASSERT_TRUE(test::waitFor([&] { return !rows->loading() && rows->state().size() == kTodaysBookings; }));
        }
    }
}

// The detail is fetched again (a push, a reload) while a finger holds a
// button of the bar: the button stays and the press ends as its tap.
TEST_F(ReservePagesTest, a_bar_button_held_while_the_detail_is_fetched_again_takes_the_tap) {
    ReserveDeskLs* page = openPage();
    ASSERT_NE(page, nullptr);
    show(page, 1);
    KeloButton* cancel = nullptr;
    for (KeloButton* b : page->operatorBar()->buttons())
        if (b->objectName() == u"reserveCancel"_s) cancel = b;
    ASSERT_NE(cancel, nullptr);
    const QList<KeloButton*> before = page->operatorBar()->buttons();
    ASSERT_NO_FATAL_FAILURE(holdWhileFetchedAgain(page, cancel));
    EXPECT_EQ(page->operatorBar()->buttons(), before) << "every button is the one it was";
    EXPECT_TRUE(test::waitFor([&] { return qobject_cast<KeloAlertCustom*>(navigator_->topRoute()) != nullptr; }))
        << "the held tap asks to cancel";
}

// The booking shown is fetched again while a finger holds Pre-order: the
// answer shows it as it was, so the pane stays and the release takes the tap.
TEST_F(ReservePagesTest, pre_order_held_while_the_booking_is_fetched_again_takes_the_tap) {
    ReserveDeskLs* page = openPage();
    ASSERT_NE(page, nullptr);
    show(page, 1);
    QPointer<KeloButton> preorder = page->detail()->preorderButton();
    ASSERT_TRUE(preorder);
    QPointer<QLabel> status = page->detail()->findChild<QLabel*>(u"reserveDetailStatus"_s);
    ASSERT_TRUE(status);
    ASSERT_NO_FATAL_FAILURE(holdWhileFetchedAgain(page, preorder.data()));
    EXPECT_TRUE(status) << "the pane was made anew";
    EXPECT_TRUE(test::waitFor([&] { return navigator_->pushed.contains(u"/checkstand/menu"_s); }));
}

// The pre-ordered goods arrive after the booking (or after Done on the menu)
// while a finger holds Pre-order: the booking's column and the Pre-order
// button stay, the goods show, and the release takes the tap. A flood of
// goods answers (200 under the finger) does the same.
TEST_F(ReservePagesTest, goods_that_arrive_after_the_booking_keep_the_pane_and_a_held_pre_order) {
    struct Case {
        const char* name;
        int answers;
    } cases[] = {{"the goods arrive", 1}, {"a flood of goods answers", 200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReserveDeskLs* page = openPage();
        ASSERT_NE(page, nullptr);
        show(page, 1);
        QPointer<KeloButton> preorder = page->detail()->preorderButton();
        ASSERT_TRUE(preorder);
        const QPointer<QLabel> status = page->detail()->findChild<QLabel*>(u"reserveDetailStatus"_s);
        ASSERT_TRUE(status);
        ReserveDeskDetailRp* rp = detail(page);
        const test::Pressed pressed = test::pressAcross(preorder.data(), [&] {
            for (int i = 0; i < c.answers; ++i) {
                ReserveDeskOrderListDateRespNewItem g;
                g.id = 1;
                g.goodsId = 7;
                g.goodsName = u"珍珠奶茶"_s;
                g.num = 1 + i;
                g.totalPrice = 12.0 * (1 + i);
                rp->goodsList = {g};
                emit rp->changed();
            }
        });
        EXPECT_TRUE(pressed.kept) << "the Pre-order button was made anew";
        EXPECT_EQ(pressed.taps, 1);
        EXPECT_TRUE(status) << "the booking's column was made anew for its goods";
        const QLabel* total = page->detail()->findChild<QLabel*>(u"reservePreorderTotal"_s);
        ASSERT_TRUE(total) << "the goods show";
        EXPECT_TRUE(total->text().contains(QString::number(12 * c.answers))) << total->text().toStdString();
        EXPECT_TRUE(test::waitFor([&] { return navigator_->pushed.contains(u"/checkstand/menu"_s); }));
        while (navigator_->dialogCount() > 0) navigator_->pop();
        navigator_->pushed.clear();
        test::flushDeletes();
    }
}

// The store's kind of booking flips (table, area) while the cashier types
// the contact and has the chooser scrolled: the chooser's frame stays, it
// shows the tiles of the new kind, and every key typed lands in the field.
// A flood of flips between the keys does the same.
TEST_F(ReservePagesTest, the_chooser_stays_across_a_change_of_the_kind_of_booking) {
    ReserveDeskAdd* form = openForm();
    ASSERT_NE(form, nullptr);
    QWidget* chooser = form->findChild<QWidget*>(u"reserveChooser"_s);
    ASSERT_TRUE(chooser);
    const QList<QScrollArea*> scrolls = chooser->findChildren<QScrollArea*>();
    ASSERT_FALSE(scrolls.isEmpty());
    const QPointer<QScrollArea> grid = scrolls.last();
    auto flip = [&](int times) {
        for (int i = 0; i < times; ++i) {
            ReserveDeskOrderConfirmRp st = form->settings()->state();
            st.checkstandReserve = st.checkstandReserve == 1 ? 2 : 1;
            form->settings()->setState(st);
        }
    };
    struct Case {
        const char* name;
        int flips;  // after each key
    } cases[] = {{"one flip a key", 1}, {"a flood of flips", 200}};
    QString typedAll;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QPointer<KeloFormInput> input = form->findChild<KeloFormInput*>(u"reserveContactInput"_s);
        ASSERT_TRUE(input);
        const QString text = u"Lee"_s;
        const test::Typed typed = test::typeWhileBusy(input->field()->editor(), text, [&](int) { flip(c.flips); });
        ASSERT_TRUE(input) << "the field was made anew";
        EXPECT_TRUE(typed.focusKept) << "lost after key " << typed.lostAt;
        typedAll += text;
        EXPECT_TRUE(input->field()->editor()->property("text").toString().endsWith(typedAll) ||
                    form->booking()->state().contact.endsWith(typedAll))
            << form->booking()->state().contact.toStdString();
        EXPECT_TRUE(grid) << "the chooser was made anew";
    }
    // Now an area booking (an odd number of flips in all): its areas show in the same frame.
    const bool areaNow = form->settings()->state().checkstandReserve == 1;
    test::settleInput();
    EXPECT_EQ(form->deskTile(203) == nullptr, areaNow);
    EXPECT_TRUE(grid);
}

TEST_F(ReservePagesTest, seat_and_serve_on_a_table_not_cleared_stops_before_anything_is_sent) {
    ReserveDeskLs* page = openPage();
    ASSERT_NE(page, nullptr);
    show(page, 3);  // A02 is in use
    backend.clearRequests();
    auto* alert = shootAlert(u"reserve_seat_confirm"_s, [&] { page->operatorBar()->seatAndServe(); });
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->header()->titleLabel()->text(), t().reserve.operator_.openDeskTitle);
    test::tap(alert->footer()->confirmButton());
    ASSERT_TRUE(test::waitFor([&] { return navigator_->overlay()->isToastVisible(); }));
    EXPECT_EQ(navigator_->overlay()->toastText(), t().reserve.operator_.deskNotCleared);
    EXPECT_TRUE(backend.requestsTo(u"api/store/v1/assistant/desk/order-open"_s).isEmpty());
    EXPECT_TRUE(backend.requestsTo(u"/api/application/v1/reserveDesk/reserve-desk-order-finish"_s).isEmpty());
}

TEST_F(ReservePagesTest, seat_and_serve_on_a_table_no_longer_there_says_so_and_sends_nothing) {
    ReserveDeskLs* page = openPage();
    ASSERT_NE(page, nullptr);
    show(page, 1);
    // The booked table was deleted since the booking was made.
    detail(page)->detail->deskId = 9999;
    backend.clearRequests();
    page->operatorBar()->seatAndServe();
    auto* alert = qobject_cast<KeloAlertCustom*>(navigator_->topRoute());
    ASSERT_NE(alert, nullptr);
    test::tap(alert->footer()->confirmButton());
    ASSERT_TRUE(test::waitFor([&] { return navigator_->overlay()->isToastVisible(); }));
    EXPECT_EQ(navigator_->overlay()->toastText(), t().reserve.operator_.deskMissing);
    EXPECT_TRUE(backend.requestsTo(u"api/store/v1/assistant/desk/order-open"_s).isEmpty());
    EXPECT_TRUE(backend.requestsTo(u"/api/application/v1/reserveDesk/reserve-desk-order-finish"_s).isEmpty());
    // A second try is not refused by a guard left set.
    backend.clearRequests();
    navigator_->overlay()->hideToast();
    page->operatorBar()->seatAndServe();
    alert = qobject_cast<KeloAlertCustom*>(navigator_->topRoute());
    ASSERT_NE(alert, nullptr);
    test::tap(alert->footer()->confirmButton());
    EXPECT_TRUE(test::waitFor([&] { return navigator_->overlay()->isToastVisible(); }));
}

TEST_F(ReservePagesTest, cancel_and_check_in_ask_first_and_show_the_new_state) {
    ReserveDeskLs* page = openPage();
    ASSERT_NE(page, nullptr);
    show(page, 6);
    auto* alert = shootAlert(u"reserve_cancel_confirm"_s, [&] { page->operatorBar()->cancelBooking(); });
    ASSERT_NE(alert, nullptr);
    test::tap(alert->footer()->confirmButton());
    ASSERT_TRUE(test::waitFor([&] { return detail(page)->detail && detail(page)->detail->status == -1 && !detail(page)->operating(); }));
    EXPECT_TRUE(buttonNames(page).isEmpty());
    show(page, 2);
    page->operatorBar()->checkIn();
    alert = qobject_cast<KeloAlertCustom*>(navigator_->topRoute());
    ASSERT_NE(alert, nullptr);
    test::tap(alert->footer()->confirmButton());
    ASSERT_TRUE(test::waitFor([&] { return detail(page)->detail && detail(page)->detail->status == 20; }));
}

TEST(ReserveFormRules, checks_run_in_order_and_the_phone_rule_holds) {
    ReserveDeskOrderConfirmRp table;
    table.checkstandReserve = 2;
    ReserveDeskOrderConfirmRp area;
    area.checkstandReserve = 1;
    ReserveDeskOrderCreateReq full;
    full.seats = 4;
    full.reserveTime = u"2026-12-19"_s;
    full.time = u"18:30"_s;
    full.deskId = 3;
    full.areaId = 11;
    full.contact = u"王"_s;
    full.mobile = u"13800138000"_s;
    const QList<QString> kSlots{u"18:30"_s};
    const auto& v = t().reserve.add.validation;
    struct Case {
        const char* what;
        std::function<void(ReserveDeskOrderCreateReq&)> change;
        const ReserveDeskOrderConfirmRp* settings;
        QList<QString> times;
        QString error;
    };
    const Case cases[] = {
        {"all given", [](auto&) {}, &table, kSlots, QString()},
        {"no party", [](auto& r) { r.seats = 0; }, &table, kSlots, v.selectSeats},
        {"no slot before no day", [](auto& r) { r.reserveTime.clear(); }, &table, {}, v.selectTimeSlot},
        {"no day", [](auto& r) { r.reserveTime.clear(); }, &table, kSlots, v.selectReserveDate},
        {"no time", [](auto& r) { r.time = QString(); }, &table, kSlots, v.selectReserveDate},
        {"area booking without area", [](auto& r) { r.areaId = -1; }, &area, kSlots, v.selectLocation},
        {"table booking without table", [](auto& r) { r.deskId = -1; }, &table, kSlots, v.selectDesk},
        {"no contact", [](auto& r) { r.contact.clear(); }, &table, kSlots, v.inputContact},
        {"no phone", [](auto& r) { r.mobile.clear(); }, &table, kSlots, v.inputMobile},
        {"phone 12…", [](auto& r) { r.mobile = u"12345678901"_s; }, &table, kSlots, v.invalidMobile},
        {"phone of 10", [](auto& r) { r.mobile = u"1380013800"_s; }, &table, kSlots, v.invalidMobile},
        {"phone of 12", [](auto& r) { r.mobile = u"138001380001"_s; }, &table, kSlots, v.invalidMobile},
        {"phone with a letter", [](auto& r) { r.mobile = u"1380013800a"_s; }, &table, kSlots, v.invalidMobile},
        {"phone and a line break", [](auto& r) { r.mobile = u"13800138000\n"_s; }, &table, kSlots, v.invalidMobile},
        {"phone 19…", [](auto& r) { r.mobile = u"19912345678"_s; }, &table, kSlots, QString()},
    };
    for (const Case& c : cases) {
        ReserveDeskOrderCreateReq r = full;
        c.change(r);
        EXPECT_EQ(reserveBookingCheck(r, *c.settings, c.times), c.error) << c.what;
    }
    // A contact loaded for editing of three or more characters loses its
    // last two (the salutation the back-end shows with it); one of one or
    // two characters stays whole.
    const std::pair<QString, QString> contacts[] = {{u"王先生"_s, u"王"_s},      {u"Lin女士"_s, u"Lin"_s},
                                                    {u"欧阳先生"_s, u"欧阳"_s}, {u"Alice"_s, u"Ali"_s},
                                                    {u"女士"_s, u"女士"_s},     {u"王"_s, u"王"_s},
                                                    {QString(), QString()}};
    for (const auto& [loaded, edited] : contacts)
        EXPECT_EQ(reserveContactForEditing(loaded), edited) << loaded.toStdString();
    // The desk panel's booking conflict names the booker without the salutation.
    EXPECT_EQ(reserveContactWithoutSalutation(u"王先生"_s), u"王"_s);
    EXPECT_EQ(reserveContactWithoutSalutation(u"Alice"_s), u"Alice"_s);
    EXPECT_EQ(reserveContactWithoutSalutation(u"女士"_s), u"女士"_s);
}

TEST_F(ReservePagesTest, a_booking_opened_for_editing_fills_the_form_with_its_contact_less_the_salutation) {
    ReserveDeskLs* page = openPage();
    ASSERT_NE(page, nullptr);
    show(page, 1);  // 王先生, 13800138000, at table V01
    page->operatorBar()->edit();
    ReserveDeskAdd* form = nullptr;
    ASSERT_TRUE(test::waitFor([&] { return (form = qobject_cast<ReserveDeskAdd*>(navigator_->currentPage())); }));
    ASSERT_TRUE(test::waitFor([&] { return form->booking()->state().orderId == 1; }));
    EXPECT_EQ(form->booking()->state().contact, u"王"_s);
    EXPECT_EQ(form->booking()->state().mobile, u"13800138000"_s);
    KeloFormInput* contact = nullptr;
    ASSERT_TRUE(test::waitFor([&] {
        contact = form->findChild<KeloFormInput*>(u"reserveContactInput"_s);
        return contact && contact->text() == u"王"_s;
    })) << (contact ? contact->text().toStdString() : std::string("no contact input"));
}

TEST_F(ReservePagesTest, the_form_offers_free_tables_and_a_deposit_booking_goes_to_its_payment) {
    ReserveDeskAdd* form = openForm();
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(test::waitFor([&] { return form->deskTile(203) != nullptr; }));
    shoot(u"reserve_form_new"_s);
    // Confirm with nothing chosen names the first missing thing.
    test::tap(form->confirmButton());
    ASSERT_TRUE(test::waitFor([&] { return navigator_->overlay()->isToastVisible(); }));
    EXPECT_EQ(navigator_->overlay()->toastText(), t().reserve.add.validation.selectSeats);
    navigator_->overlay()->hideToast();  // the filled form is pictured without the earlier check's toast
    ReserveDeskConfirmReqRp* s = form->settings();
    // The day, then the rest as a cashier fills it in: the slot picked,
    // the table tapped, the numbers and names typed, the title tapped.
    s->set(u"reserveTime"_s, u"2026-12-20"_s);
    ASSERT_TRUE(test::waitFor([&] { return !s->loading() && !s->timeList.isEmpty(); }));
    auto* slot = form->findChild<KeloFormSelect*>(u"reserveSlotSelect"_s);
    ASSERT_NE(slot, nullptr);
    const int slotIndex = int(s->timeList.indexOf(u"18:30"_s));
    ASSERT_GE(slotIndex, 0);
    slot->choose(slotIndex);
    ASSERT_TRUE(test::waitFor([&] { return !s->loading() && form->deskTile(203); }));
    EXPECT_EQ(form->booking()->state().time.value_or(QString()), u"18:30"_s);
    EXPECT_TRUE(chooseDesk(form, 203));
    auto typeInto = [&](const char* name, const QString& text) {
        auto* input = form->findChild<KeloFormInput*>(QString::fromLatin1(name));
        ASSERT_NE(input, nullptr) << name;
        auto* editor = qobject_cast<QLineEdit*>(input->field()->editor());
        ASSERT_NE(editor, nullptr) << name;
        editor->setFocus();
        editor->selectAll();
        editor->insert(text);  // as typed (an input method's text for 林)
    };
    typeInto("reserveSeatsInput", u"6"_s);
    typeInto("reserveContactInput", u"林"_s);
    test::tap(form->findChild<KeloTapArea*>(u"reserveSexMs"_s));
    typeInto("reservePhoneInput", u"13812345678"_s);
    const ReserveDeskOrderCreateReq filled = form->booking()->state();
    EXPECT_EQ(filled.seats, 6);
    EXPECT_EQ(filled.contact, u"林"_s);
    EXPECT_EQ(filled.sex, 2);
    EXPECT_EQ(filled.mobile, u"13812345678"_s);
    // Without a deposit (none typed, or 0) the button says no deposit is needed.
    EXPECT_EQ(form->confirmButton()->text(), t().reserve.add.confirmButtonNoDeposit);
    typeInto("reserveDepositInput", u"0"_s);
    EXPECT_EQ(form->confirmButton()->text(), t().reserve.add.confirmButtonNoDeposit);
    typeInto("reserveDepositInput", u"50"_s);
    EXPECT_EQ(form->booking()->state().deposit, 50.0);
    EXPECT_NE(form->confirmButton()->text(), t().reserve.add.confirmButtonNoDeposit);
    EXPECT_TRUE(form->confirmButton()->text().contains(u"50"_s)) << form->confirmButton()->text().toStdString();
    // What was typed stays in the fields, and the party size in the booking.
    EXPECT_EQ(form->findChild<KeloFormInput*>(u"reserveSeatsInput"_s)->text(), u"6"_s);
    EXPECT_EQ(form->findChild<KeloFormInput*>(u"reservePhoneInput"_s)->text(), u"13812345678"_s);
    if (QWidget* typing = QApplication::focusWidget()) typing->clearFocus();  // typing done
    shoot(u"reserve_form_filled"_s, [&] {
        // Built anew in the other language, the fields show the booking.
        EXPECT_EQ(form->findChild<KeloFormInput*>(u"reserveDepositInput"_s)->text(), u"50"_s);
        EXPECT_EQ(form->findChild<KeloFormInput*>(u"reserveSeatsInput"_s)->text(), u"6"_s);
        EXPECT_FALSE(navigator_->overlay()->isToastVisible());
    });
    EXPECT_EQ(form->booking()->state().seats, 6);
    backend.clearRequests();
    test::tap(form->confirmButton());
    ASSERT_TRUE(test::waitFor([&] { return navigator_->pushed.contains(u"/settlement-reserve-order"_s); }));
    const auto created = backend.requestsTo(u"/api/application/v1/reserveDesk/reserve-desk-order-create"_s);
    ASSERT_EQ(created.size(), 1);
    EXPECT_TRUE(created[0].body.contains(R"("reserveTime":"2026-12-20 18:30:00")")) << created[0].body.toStdString();
    // Back without paying, the deposit changed, Confirm again: the booking
    // made before is saved with the change and then paid; none is made anew.
    navigator_->pop();
    ASSERT_TRUE(test::waitFor([&] { return navigator_->currentPage() == form; }));
    typeInto("reserveDepositInput", u"80"_s);
    if (QWidget* typing = QApplication::focusWidget()) typing->clearFocus();
    test::tap(form->confirmButton());
    ASSERT_TRUE(test::waitFor([&] { return navigator_->pushed.count(u"/settlement-reserve-order"_s) == 2; }));
    const auto saved = backend.requestsTo(u"/api/application/v1/reserveDesk/reserve-desk-order-create"_s);
    ASSERT_EQ(saved.size(), 2);
    EXPECT_EQ((*created[0].bodyJson())[u"orderId"].toInt(), 0);
    const Json again = *saved[1].bodyJson();
    EXPECT_GT(again[u"orderId"].toInt(), 0) << "the unpaid booking, saved again";
    EXPECT_EQ(again[u"deposit"].toReal(), 80.0);
    navigator_->pop();
    ASSERT_TRUE(test::waitFor([&] { return navigator_->currentPage() == form; }));
    // The store refuses the next save: nothing is paid on the booking as it
    // was, the cashier reads the refusal, and the store keeps the deposit
    // last saved. The Confirm after it saves the change and pays it.
    const auto storedDeposit = [&] {
        for (const Json& b : store_->area(u"reservations")[u"bookings"].toArray())
            if (b[u"id"].toInt() == again[u"orderId"].toInt()) return b[u"deposit"].toReal();
        return -1.0;
    };
    EXPECT_EQ(storedDeposit(), 80.0);
    navigator_->overlay()->hideToast();
    backend.addRule({.method = "POST", .path = u"api/application/v1/reserveDesk/reserve-desk-order-create"_s,
                     .body = Json::object({{"code", 500100}, {"msg", "预订保存失败"}}), .times = 1});
    typeInto("reserveDepositInput", u"90"_s);
    if (QWidget* typing = QApplication::focusWidget()) typing->clearFocus();
    test::tap(form->confirmButton());
    ASSERT_TRUE(test::waitFor(
        [&] { return backend.requestsTo(u"/api/application/v1/reserveDesk/reserve-desk-order-create"_s).size() == 3; }));
    ASSERT_TRUE(test::waitFor([&] { return navigator_->overlay()->isToastVisible(); }));
    EXPECT_TRUE(navigator_->overlay()->toastText().contains(u"预订保存失败"_s)) << navigator_->overlay()->toastText().toStdString();
    test::spin(std::chrono::milliseconds(200));
    EXPECT_EQ(navigator_->pushed.count(u"/settlement-reserve-order"_s), 2) << "no payment of the booking as it was";
    EXPECT_EQ(navigator_->currentPage(), form);
    EXPECT_EQ(storedDeposit(), 80.0);
    test::tap(form->confirmButton());
    ASSERT_TRUE(test::waitFor([&] { return navigator_->pushed.count(u"/settlement-reserve-order"_s) == 3; }));
    const auto resaved = backend.requestsTo(u"/api/application/v1/reserveDesk/reserve-desk-order-create"_s);
    ASSERT_EQ(resaved.size(), 4);
    EXPECT_EQ((*resaved[3].bodyJson())[u"orderId"].toInt(), again[u"orderId"].toInt());
    EXPECT_EQ((*resaved[3].bodyJson())[u"deposit"].toReal(), 90.0);
    EXPECT_EQ(storedDeposit(), 90.0);
    navigator_->pop();
    ASSERT_TRUE(test::waitFor([&] { return navigator_->currentPage() == form; }));
    // The remark dialog: the quick remarks go into the booking at each tap,
    // the note only on Confirm.
    navigator_->overlay()->hideToast();
    auto remarkDialog = [&](const QList<QString>& quick) {
        auto* dialog = new ReserveDeskRemarkDialog(form->booking(), quick);
        KeloNavigator::showDialog(form, dialog);
        EXPECT_TRUE(test::waitFor([&] { return dialog->isVisible(); }));
        return dialog;
    };
    // A store without quick remarks: the lower dialog with the note alone.
    ReserveDeskRemarkDialog* dialog = remarkDialog({});
    EXPECT_EQ(dialog->findChild<KeloDialogLayout*>()->height(), 232);
    EXPECT_TRUE(dialog->findChildren<KeloTapArea*>(u"reserveQuickRemark"_s).isEmpty());
    shoot(u"reserve_remark_dialog_plain"_s);
    test::tap(dialog->findChild<KeloDialogFooter*>()->cancelButton());
    ASSERT_TRUE(test::waitFor([&] { return navigator_->dialogCount() == 0; }));

    dialog = remarkDialog({u"靠窗"_s, u"生日"_s});
    shoot(u"reserve_remark_dialog"_s);
    auto tiles = dialog->findChildren<KeloTapArea*>(u"reserveQuickRemark"_s);
    ASSERT_EQ(tiles.size(), 2);
    EXPECT_EQ(dialog->findChild<KeloDialogLayout*>()->height(), 282);
    // The 552 × 90 note box, 10 above the first quick remark, which shows
    // whole; the rest scroll into view.
    QWidget* noteBox = dialog->findChild<QWidget*>(u"deskNoteBox"_s);
    ASSERT_NE(noteBox, nullptr);
    EXPECT_EQ(noteBox->size(), QSize(552, 90));
    EXPECT_EQ(tiles[0]->mapTo(dialog, QPoint()).y() - noteBox->mapTo(dialog, QPoint(0, noteBox->height())).y(), 10);
    auto* remarkScroll = dialog->findChild<QScrollArea*>(u"reserveRemarkScroll"_s);
    ASSERT_NE(remarkScroll, nullptr);
    EXPECT_LE(tiles[0]->mapTo(remarkScroll->viewport(), QPoint(0, tiles[0]->height())).y(), remarkScroll->viewport()->height());
    EXPECT_GE(remarkScroll->verticalScrollBar()->maximum(),
              tiles[1]->mapTo(remarkScroll->widget(), QPoint(0, tiles[1]->height())).y() - remarkScroll->viewport()->height());
    test::tap(tiles[0]);
    EXPECT_EQ(form->booking()->state().defaultRemark.value_or(QList<QString>{}), QList<QString>{u"靠窗"_s});
    auto* note = dialog->findChild<DeskNoteInput*>(u"reserveRemarkInput"_s);
    ASSERT_NE(note, nullptr);
    note->setText(u"靠里的位置"_s);
    test::tap(dialog->findChild<KeloDialogFooter*>()->cancelButton());
    ASSERT_TRUE(test::waitFor([&] { return navigator_->currentPage() == form && navigator_->dialogCount() == 0; }));
    EXPECT_EQ(form->booking()->state().remark, QString()) << "Cancel keeps nothing of the note";
    EXPECT_EQ(form->booking()->state().defaultRemark.value_or(QList<QString>{}), QList<QString>{u"靠窗"_s})
        << "the tick stays";
    dialog = remarkDialog({u"靠窗"_s, u"生日"_s});
    tiles = dialog->findChildren<KeloTapArea*>(u"reserveQuickRemark"_s);
    ASSERT_EQ(tiles.size(), 2);
    test::tap(tiles[0]);  // unticked again
    EXPECT_TRUE(form->booking()->state().defaultRemark.value_or(QList<QString>{}).isEmpty());
    // Typing stops at 200 characters; the note is kept on Confirm.
    note = dialog->findChild<DeskNoteInput*>(u"reserveRemarkInput"_s);
    note->field()->editor()->setFocus();
    QTest::keyClicks(note->field()->editor(), QString(205, u'a'));
    test::tap(dialog->findChild<KeloDialogFooter*>()->confirmButton());
    ASSERT_TRUE(test::waitFor([&] { return navigator_->dialogCount() == 0; }));
    EXPECT_EQ(form->booking()->state().remark, QString(200, u'a'));
    // The form's Note row shows the long note cut with "…", inside its row.
    test::expectLayoutClean(navigator_.get(), u"reserve_form_long_note"_s);

    // With the deposit taken off, the unpaid booking is saved without one:
    // still no second booking beside it.
    typeInto("reserveDepositInput", u"0"_s);
    if (QWidget* typing = QApplication::focusWidget()) typing->clearFocus();
    test::tap(form->confirmButton());
    ASSERT_TRUE(test::waitFor([&] { return qobject_cast<KeloAlertCustom*>(navigator_->topRoute()) != nullptr; }));
    test::tap(qobject_cast<KeloAlertCustom*>(navigator_->topRoute())->footer()->confirmButton());
    ASSERT_TRUE(test::waitFor(
        [&] { return backend.requestsTo(u"/api/application/v1/reserveDesk/reserve-desk-order-create"_s).size() == 5; }));
    const Json none = *backend.requestsTo(u"/api/application/v1/reserveDesk/reserve-desk-order-create"_s)[4].bodyJson();
    EXPECT_EQ(none[u"orderId"].toInt(), again[u"orderId"].toInt());
    EXPECT_EQ(none[u"deposit"].toReal(), 0.0);
}

// The tile or chip a finger presses is the one its release reaches: a tap
// changes the form, and the chooser shows the change on the widgets it has.
TEST_F(ReservePagesTest, a_tapped_table_and_area_chip_stay_the_widgets_they_were_and_show_the_choice) {
    ReserveDeskAdd* form = openForm();
    ASSERT_NE(form, nullptr);
    // The tiles as they stay: the desks and then their bookings have come
    // (V01's booking tonight is about to begin at this hour, so its tile
    // takes no tap; V02 and V03 are free).
    ReserveDeskListResp* bookings = ProviderScope::of(form)->read(reserveDeskListRespProvider);
    ASSERT_TRUE(test::waitFor([&] {
        return form->deskTile(203) && form->deskTile(202) && bookings->bookingOf(201)->id > 0;
    }));
    auto borderOf = [](QWidget* w) { return w->grab().toImage().pixelColor(w->width() / 2, 0); };
    const QColor chosen(0x53, 0x69, 0xF8);
    QPointer<QWidget> tile = form->deskTile(203);
    QPointer<QWidget> other = form->deskTile(202);
    EXPECT_NE(borderOf(tile), chosen);
    test::tap(tile);
    ASSERT_TRUE(test::waitFor([&] { return form->booking()->state().deskId == 203; }));
    ASSERT_TRUE(tile);
    EXPECT_EQ(form->deskTile(203), tile.data());
    EXPECT_EQ(form->deskTile(202), other.data());
    EXPECT_EQ(borderOf(tile), chosen);
    EXPECT_NE(borderOf(other), chosen);
    test::tap(other);
    ASSERT_TRUE(test::waitFor([&] { return form->booking()->state().deskId == 202; }));
    ASSERT_TRUE(tile && other);
    EXPECT_EQ(borderOf(other), chosen);
    EXPECT_NE(borderOf(tile), chosen);

    // An area chip: the desks of that area, the chip itself marked.
    QList<KeloButton*> chips;
    for (KeloButton* b : form->findChildren<KeloButton*>())
        if (b->objectName().startsWith(u"reserveAreaChip")) chips << b;
    ASSERT_GE(chips.size(), 2);
    QPointer<KeloButton> chip = chips[1];
    QPointer<KeloButton> first = chips[0];
    const qint64 areaId = chip->objectName().mid(QStringLiteral("reserveAreaChip").size()).toLongLong();
    EXPECT_EQ(chip->spec().type, KeloButtonType::outline);
    test::tap(chip);
    auto* req = ProviderScope::of(form)->read(deskPanelDeskLsReqProvider);
    ASSERT_TRUE(test::waitFor([&] { return req->state().areaId == areaId; }));
    ASSERT_TRUE(chip && first);
    EXPECT_EQ(chip->spec().type, KeloButtonType::primary);
    EXPECT_EQ(first->spec().type, KeloButtonType::outline);
}

// The booking settings arrive between the keys while the cashier types the
// contact (the store's own answer, slowed down), then come again while the
// party size is typed: each field keeps its widget, its text, its caret at
// the end and the focus, and the booking holds what was typed.
TEST_F(ReservePagesTest, fields_typed_in_while_the_settings_answer_keep_their_text_caret_and_focus) {
    ReserveDeskAdd* first = openForm();
    ASSERT_NE(first, nullptr);
    const Json answer = first->settings()->state().toJson();
    KeloNavigator::pop(first);
    ASSERT_TRUE(test::waitFor([&] { return qobject_cast<ReserveDeskLs*>(navigator_->currentPage()) != nullptr; }));
    backend.addRule({.method = "POST", .path = u"api/application/v1/reserveDesk/reserve-desk-order-confirm"_s,
                     .body = Json::object({{"code", 0}, {"msg", "ok"}, {"data", answer}}),
                     .delay = std::chrono::milliseconds(400)});
    test::tap(qobject_cast<ReserveDeskLs*>(navigator_->currentPage())->addButton());
    ReserveDeskAdd* form = nullptr;
    ASSERT_TRUE(test::waitFor([&] { return (form = qobject_cast<ReserveDeskAdd*>(navigator_->currentPage())); }));
    ASSERT_TRUE(form->settings()->loading()) << "the settings are still on their way";
    bool arrivedWhileTyping = false;
    const auto settingsArrive = [&](int key) {
        if (key != 2) return;
        arrivedWhileTyping = form->settings()->loading() &&
                             test::waitFor([&] { return !form->settings()->loading() && form->booking()->state().id == 1; });
    };
    const auto settingsAgain = [&](int) {
        (void)form->settings()->fetch();
        ASSERT_TRUE(test::waitFor([&] { return !form->settings()->loading(); }));
    };
    struct Case {
        const char* input;
        QString typed;
        std::function<void(int)> between;
    };
    // The language switched between two keys: the rows stay and read English.
    const auto english = [&](int key) {
        if (key == 1) LocaleSettings::instance().setLocale(AppLocale::en);
    };
    const Case cases[] = {{"reserveContactInput", u"Lee Wang"_s, settingsArrive},
                          {"reserveSeatsInput", u"24"_s, settingsAgain},
                          {"reservePhoneInput", u"138"_s, english}};
    for (const Case& c : cases) {
        QPointer<KeloFormInput> input = form->findChild<KeloFormInput*>(QString::fromLatin1(c.input));
        ASSERT_TRUE(input) << c.input;
        const test::Typed typed = test::typeWhileBusy(input->field()->editor(), c.typed, c.between);
        ASSERT_TRUE(input) << c.input << ": the field was made anew";
        EXPECT_TRUE(typed.focusKept) << c.input << " lost the focus after key " << typed.lostAt;
        EXPECT_EQ(input->text(), c.typed) << c.input;
        EXPECT_EQ(input->controller()->selection().extent, int(c.typed.size())) << c.input;
        EXPECT_EQ(form->findChild<KeloFormInput*>(QString::fromLatin1(c.input)), input.data());
    }
    EXPECT_TRUE(arrivedWhileTyping);
    EXPECT_EQ(form->booking()->state().contact, u"Lee Wang"_s);
    EXPECT_EQ(form->booking()->state().seats, 24);
    EXPECT_EQ(form->booking()->state().mobile, u"138"_s);
    const auto& en = t().reserve.add;
    QStringList labels;
    for (QLabel* l : form->findChildren<QLabel*>(u"preFormLabel"_s)) labels << l->text();
    for (const QString& label : {en.contactLabel, en.mobileLabel, en.seatsLabel, en.depositLabel, en.reserveDateLabel})
        EXPECT_TRUE(labels.contains(label)) << label.toStdString() << " in " << labels.join(u", "_s).toStdString();
    auto* deposit = form->findChild<KeloFormInput*>(u"reserveDepositInput"_s);
    ASSERT_NE(deposit, nullptr);
    EXPECT_EQ(deposit->field()->lineEdit()->placeholderText(), en.inputDeposit);
}

TEST_F(ReservePagesTest, the_party_size_input_takes_what_does_not_read_as_a_whole_number_as_0) {
    ReserveDeskAdd* form = openForm();
    ASSERT_NE(form, nullptr);
    auto* input = form->findChild<KeloFormInput*>(u"reserveSeatsInput"_s);
    ASSERT_NE(input, nullptr) << "a table booking types its party size";
    QWidget* editor = input->field()->editor();
    struct Case {
        QString typed;
        QString shown;
        qint64 seats;
    };
    const Case cases[] = {
        {u"6"_s, u"6"_s, 6},
        {u"abc"_s, QString(), 0},  // letters are not taken; what is left is empty
        {u"12"_s, u"12"_s, 12},
        {u"6abc"_s, u"6"_s, 6},
        {u"2.5"_s, u"2.5"_s, 0},   // a party is a whole number
    };
    for (const Case& c : cases) {
        editor->setFocus();
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, c.typed);
        EXPECT_EQ(input->text(), c.shown) << c.typed.toStdString();
        EXPECT_EQ(form->booking()->state().seats, c.seats) << c.typed.toStdString();
    }
    editor->setFocus();
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, u"abc"_s);
    ASSERT_EQ(form->booking()->state().seats, 0);
    // With the day, slot, table and contact given, Confirm still asks for the party.
    ReserveDeskConfirmReqRp* s = form->settings();
    s->set(u"reserveTime"_s, u"2026-12-20"_s);
    s->set(u"time"_s, u"18:30"_s);
    ASSERT_TRUE(test::waitFor([&] { return !s->loading() && !s->timeList.isEmpty() && form->deskTile(203); }));
    ASSERT_TRUE(chooseDesk(form, 203));
    s->set(u"contact"_s, u"林"_s);
    s->set(u"mobile"_s, u"13812345678"_s);
    backend.clearRequests();
    test::tap(form->confirmButton());
    ASSERT_TRUE(test::waitFor([&] { return navigator_->overlay()->isToastVisible(); }));
    EXPECT_EQ(navigator_->overlay()->toastText(), t().reserve.add.validation.selectSeats);
    EXPECT_TRUE(backend.requestsTo(u"/api/application/v1/reserveDesk/reserve-desk-order-create"_s).isEmpty());
}

// A slot picked in its menu: the booking takes it, the menu closes and is
// not opened again by the settings that the new slot fetches, and the next
// tap on a table chooses it.
TEST_F(ReservePagesTest, a_slot_picked_in_its_menu_closes_it_and_the_next_tap_chooses_the_table) {
    ReserveDeskAdd* form = openForm();
    ASSERT_NE(form, nullptr);
    ReserveDeskConfirmReqRp* s = form->settings();
    s->set(u"reserveTime"_s, u"2026-12-20"_s);
    KeloFormSelect* slot = nullptr;
    ASSERT_TRUE(test::waitFor([&] { return (slot = form->findChild<KeloFormSelect*>(u"reserveSlotSelect"_s)); }));
    test::tapThroughWindow(slot);
    ASSERT_TRUE(test::waitFor([&] { return slot->menu() != nullptr; }));
    const qsizetype at = slot->menuTexts().indexOf(u"18:30"_s);
    ASSERT_GE(at, 0) << slot->menuTexts().join(u", "_s).toStdString();
    const QList<KeloTapArea*> entries = slot->menu()->findChildren<KeloTapArea*>();
    ASSERT_GT(entries.size(), at);
    test::tapThroughWindow(entries.at(at));
    ASSERT_TRUE(test::waitFor([&] {
        return form->booking()->state().time.value_or(QString()) == u"18:30"_s && !s->loading() && form->deskTile(203);
    }));
    EXPECT_TRUE(test::waitFor([&] { return slot->menu() == nullptr; })) << "the menu opened again";
    EXPECT_EQ(form->findChild<KeloFormSelect*>(u"reserveSlotSelect"_s), slot);
    test::tapThroughWindow(form->deskTile(203));
    EXPECT_TRUE(test::waitFor([&] { return form->booking()->state().deskId == 203; }));
}

TEST_F(ReservePagesTest, preorder_serves_the_booked_table_as_a_pre_order_and_loads_its_cart) {
    ReserveDeskLs* page = openPage();
    ASSERT_NE(page, nullptr);
    show(page, 1);
    KeloButton* preorder = page->detail()->preorderButton();
    ASSERT_NE(preorder, nullptr);
    backend.clearRequests();
    test::tap(preorder);
    ASSERT_TRUE(test::waitFor([&] { return navigator_->pushed.contains(u"/checkstand/menu"_s); })) << [&] {
        QStringList paths;
        for (const auto& r : backend.requests()) paths << r.path;
        return paths.join(u", ").toStdString();
    }();
    const AssistantDeskItem served = scope_.read(deskInServiceProvider)->state();
    EXPECT_EQ(served.id, 201);
    EXPECT_TRUE(served.isPreOrder.value_or(false));
    EXPECT_EQ(served.preOrderCartId.value_or(QString()), u"pre-1"_s);
    // The pre-order's server cart is asked for (after a bag refresh under
    // way, when one runs).
    EXPECT_TRUE(test::waitFor([&] {
        for (const auto& r : backend.requestsTo(u"api/store/v1/assistant/cart/get-list-post"_s))
            if (r.body.contains(R"("preOrderCartId":"pre-1")")) return true;
        return false;
    }));
    // Back from the menu (this navigator answers at once), the booking is read again.
    EXPECT_TRUE(test::waitFor(
        [&] { return !backend.requestsTo(u"/api/application/v1/reserveDesk/reserve-desk-order-detail"_s).isEmpty(); }));
}

// The booker row is the contact as the back-end keeps it ("王先生"), a
// blank and the mobile, in either language: `sex` adds nothing to it.
TEST_F(ReservePagesTest, the_detail_names_the_booker_by_contact_and_mobile_in_either_language) {
    const auto shownLine = [](QWidget* root, const QString& line) {
        for (OrderInfoItem* row : root->findChildren<OrderInfoItem*>())
            if (row->isVisible() && row->valueText() == line) return true;
        return false;
    };
    for (auto [locale, line] : {std::pair{AppLocale::zh, u"王先生 13800138000"_s}, std::pair{AppLocale::en, u"王先生 13800138000"_s}}) {
        SCOPED_TRACE(locale == AppLocale::zh ? "zh" : "en");
        LocaleSettings::instance().setLocale(locale);
        ReserveDeskLs* page = openPage();
        ASSERT_NE(page, nullptr);
        show(page, 1);
        EXPECT_TRUE(test::waitFor([&] { return shownLine(page, line); })) << line.toStdString();
        EXPECT_FALSE(shownLine(page, u"Mr. 王 13800138000"_s));
        while (navigator_->canPop()) navigator_->pop();
        test::flushDeletes();
    }
}
