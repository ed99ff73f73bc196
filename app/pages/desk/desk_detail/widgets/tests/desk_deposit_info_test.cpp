// A table's deposit information and its refund: the shown payment time, when
// the refund is offered (deposit type × the store's deposits × the desk
// order's state, followed while open), the rows (amount with its zeros, form
// of address, empty remark), the confirmation's cash note and print choice
// sent as the number 1 or 0, cancelling sends nothing, a refused refund keeps
// the dialog open, a second tap while sending is ignored; screenshots in both
// languages.
#include "api_test_support.h"
#include "desk_widget_scene.h"
#include "i18n/locale_settings.h"
#include "pages/desk/desk_detail/desk_detail_repository.h"
#include "pages/desk/desk_detail/widgets/desk_deposit_info_dialog.h"
#include "provider/app_wide/app_state_providers.h"
#include "provider/provider_scope.h"
#include "support/layout_check.h"
#include "utils/format/currency_format.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/tests/widget_test_util.h"

#include <QLabel>
#include <gtest/gtest.h>

using namespace kelo;
using namespace Qt::StringLiterals;

namespace desk_deposit_info_test {

const QString kRefund = u"api/store/v1/deposit/refund"_s;
const QString kDetail = u"api/store/v1/assistant/desk/desk-order"_s;

Json envelope(int code) { return Json(Json::Object{{u"code"_s, Json(code)}, {u"msg"_s, Json(code ? u"已退款"_s : u"ok"_s)}}); }

TEST(DepositInfoRules, pay_time_text) {
    const std::pair<const char*, const char*> cases[] = {
        {"2025-03-01 18:05:09", "18:05"}, {"2025-03-01 08:00", "08:00"}, {"18:05", "18:05"}, {"", ""}, {"2025-03-01 18:0", "2025-03-01 18:0"},
    };
    for (auto [in, out] : cases) EXPECT_EQ(deskDepositPayTimeText(QString::fromLatin1(in)), QString::fromLatin1(out)) << in;
}

TEST(DepositInfoRules, when_a_refund_is_offered) {
    struct Case {
        qint64 type;
        bool storeOpen;
        qint64 state;
        bool offered;
    } cases[] = {
        {0, false, 2, true}, {0, true, 3, true}, {1, true, 2, true}, {1, false, 2, false},
        {2, false, 2, true}, {0, true, 4, false}, {1, true, 4, false}, {1, true, 0, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(deskDepositRefundable(c.type, c.storeOpen, c.state), c.offered)
            << "type " << c.type << " open " << c.storeOpen << " state " << c.state;
}

class DepositInfoTest : public test::ApiTest {
protected:
    void SetUp() override {
        ApiTest::SetUp();
        CurrencyFormat::setSymbolSource([](ProviderScope*) { return u"$"_s; });
        scene = std::make_unique<test::DeskWidgetScene>(scope);
        nav = scene->nav.get();
        repo()->deskId = 5;
        setDeskState(2);
    }
    void TearDown() override {
        scene.reset();
        CurrencyFormat::setSymbolSource({});
        LocaleSettings::instance().setLocale(AppLocale::zh);
        ApiTest::TearDown();
    }
    DeskDetailRepository* repo() { return scope.read(deskDetailRepositoryProvider); }
    void setDeskState(qint64 s) {
        DeskOrderDetail d = repo()->state();
        d.state = s;
        d.deskInfo.id = repo()->deskId;  // the table's order, as read
        repo()->setState(d);
    }
    void setDepositOpen(std::optional<bool> on) {
        Store store = scope.read(storeInfoRpProvider)->state();
        store.depositOpen = on;
        scope.read(storeInfoRpProvider)->setState(store);
    }
    static DepositInfo cashDeposit() {
        return {.contact = u"林"_s, .contactMobile = u"13800000001"_s, .deposit = 100, .depositType = 1, .has = true,
                .orderId = 901, .payTime = u"2025-03-01 18:05:09"_s, .payType = 4, .payTypeText = u"现金"_s,
                .remark = QString(), .sex = 1};
    }
    DeskDepositInfoDialog* open(const DepositInfo& d) {
        // Opened from the deposit of the order held.
        DeskOrderDetail held = repo()->state();
        held.depositInfo = d;
        repo()->setState(held);
        closed = false;
        showDeskDepositInfoDialog(scene->page, d).then(&receiver, [this](const QVariant&) { closed = true; });
        return top<DeskDepositInfoDialog>();
    }
    template <typename D>
    D* top() {
        test::spin(std::chrono::milliseconds(150));
        return qobject_cast<D*>(nav->topRoute());
    }

    ProviderScope scope;
    std::unique_ptr<test::DeskWidgetScene> scene;
    test::RecordingNavigator* nav = nullptr;
    bool closed = false;
};

TEST_F(DepositInfoTest, rows_show_the_deposit) {
    struct Case {
        qint64 sex;
        qint64 type;
        QString remark;
        QStringList texts;
    } cases[] = {
        {1, 1, QString(), {u"$100.0"_s, u"林   女士"_s, u"13800000001"_s, u"暂无备注"_s, u"开台订金"_s, u"现金"_s, u"18:05"_s}},
        {0, 0, u"靠窗"_s, {u"$100.0"_s, u"林   先生"_s, u"13800000001"_s, u"靠窗"_s, u"预订桌"_s, u"现金"_s, u"18:05"_s}},
        {2, 3, u"x"_s, {u"$100.0"_s, u"林   先生"_s, u"13800000001"_s, u"x"_s, u"开台订金"_s, u"现金"_s, u"18:05"_s}},
    };
    for (const Case& c : cases) {
        DepositInfo d = cashDeposit();
        d.sex = c.sex;
        d.depositType = c.type;
        d.remark = c.remark;
        DeskDepositInfoDialog* dialog = open(d);
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->rowTexts(), c.texts);
        test::tap(dialog->backButton());
        ASSERT_TRUE(test::waitFor([&] { return closed; }));
        test::flushDeletes();
    }
}

TEST_F(DepositInfoTest, the_refund_button_follows_the_store_and_the_desk_order) {
    setDepositOpen(std::nullopt);
    DepositInfo openTable = cashDeposit();
    DeskDepositInfoDialog* dialog = open(openTable);
    ASSERT_TRUE(dialog);
    EXPECT_FALSE(dialog->refundButton()->isVisible()) << "an open-table deposit with the store's deposits unset";
    test::tap(dialog->confirmButton());
    ASSERT_TRUE(test::waitFor([&] { return closed; }));
    test::flushDeletes();

    DepositInfo reserved = cashDeposit();
    reserved.depositType = 0;
    dialog = open(reserved);
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->refundButton()->isVisible()) << "a reserved table's deposit whatever the store says";
    setDeskState(4);
    EXPECT_FALSE(dialog->refundButton()->isVisible()) << "the table is paid and waits to be cleared";
    setDeskState(3);
    EXPECT_TRUE(dialog->refundButton()->isVisible());
}

TEST_F(DepositInfoTest, refund_with_the_print_choice_then_reload_and_close) {
    setDepositOpen(true);
    backend.addRule({.path = kRefund, .body = envelope(0)});
    DeskDepositInfoDialog* dialog = open(cashDeposit());
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(dialog->refundButton()->isVisible());

    // Cancelled: nothing sent, the information stays.
    test::tap(dialog->refundButton());
    auto* confirm = top<DeskDepositRefundConfirmDialog>();
    ASSERT_TRUE(confirm);
    ASSERT_TRUE(confirm->cashNotice()) << "a cash deposit";
    EXPECT_TRUE(confirm->cashNotice()->isVisible());
    EXPECT_TRUE(confirm->printChosen());
    test::tap(confirm->cancelButton());
    test::spin(std::chrono::milliseconds(150));
    EXPECT_TRUE(backend.requestsTo(kRefund).isEmpty());
    EXPECT_EQ(nav->topRoute(), dialog);

    const qsizetype detailBefore = backend.requestsTo(kDetail).size();
    test::tap(dialog->refundButton());
    confirm = top<DeskDepositRefundConfirmDialog>();
    ASSERT_TRUE(confirm);
    test::tap(confirm->printRow());
    EXPECT_FALSE(confirm->printChosen());
    test::tap(confirm->confirmButton());
    ASSERT_TRUE(test::waitFor([&] { return closed; }));
    const auto sent = backend.requestsTo(kRefund);
    ASSERT_EQ(sent.size(), 1);
    const Json body = *sent.last().bodyJson();
    EXPECT_EQ(body[u"orderId"].toInt(), 901);
    EXPECT_TRUE(body[u"needPrint"].isNumber()) << "a number, not a boolean";
    EXPECT_EQ(body[u"needPrint"].toInt(), 0);
    EXPECT_GT(backend.requestsTo(kDetail).size(), detailBefore) << "the table's detail reloaded";
}

TEST_F(DepositInfoTest, refused_refund_stays_and_a_tap_while_sending_is_ignored) {
    setDepositOpen(true);
    backend.addRule({.path = kRefund, .body = envelope(1), .delay = std::chrono::milliseconds(400)});
    DepositInfo d = cashDeposit();
    d.payType = 2;
    d.payTypeText = u"微信"_s;
    DeskDepositInfoDialog* dialog = open(d);
    ASSERT_TRUE(dialog);
    test::tap(dialog->refundButton());
    auto* confirm = top<DeskDepositRefundConfirmDialog>();
    ASSERT_TRUE(confirm);
    EXPECT_EQ(confirm->cashNotice(), nullptr) << "no cash note for an online payment";
    test::tap(confirm->confirmButton());
    test::spin(std::chrono::milliseconds(100));
    ASSERT_TRUE(dialog->busy());
    test::tap(dialog->refundButton());
    test::spin(std::chrono::milliseconds(100));
    EXPECT_EQ(qobject_cast<DeskDepositRefundConfirmDialog*>(nav->topRoute()), nullptr) << "no second confirmation";
    ASSERT_TRUE(test::waitFor([&] { return !dialog->busy(); }));
    test::spin(std::chrono::milliseconds(150));
    EXPECT_FALSE(closed) << "a refused refund leaves the dialog open";
    const auto sent = backend.requestsTo(kRefund);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent.last().bodyJson()->operator[](u"needPrint").toInt(), 1);
    EXPECT_TRUE(backend.requestsTo(kDetail).isEmpty()) << "nothing reloaded after a refusal";
}

TEST_F(DepositInfoTest, screenshots_in_both_languages) {
    setDepositOpen(true);
    const QString dir = test::screenshotDir(QStringLiteral(KELO_DESK_DETAIL_SCREENSHOTS));
    for (auto [locale, suffix] : {std::pair{AppLocale::zh, "zh"}, std::pair{AppLocale::en, "en"}}) {
        LocaleSettings::instance().setLocale(locale);
        const QString tag = QLatin1StringView(suffix);
        auto shoot = [&](const QString& name) {
            test::spin(std::chrono::milliseconds(150));
            EXPECT_TRUE(nav->grab().save(dir + u'/' + name + u'_' + tag + u".png"));
            test::expectLayoutClean(nav, name + u'_' + tag);
        };
        DepositInfo d = cashDeposit();
        d.remark = u"生日宴，靠窗的位置，需要儿童椅两把"_s;
        DeskDepositInfoDialog* dialog = open(d);
        ASSERT_TRUE(dialog);
        shoot(u"deposit_info"_s);
        test::tap(dialog->refundButton());
        ASSERT_TRUE(top<DeskDepositRefundConfirmDialog>());
        shoot(u"deposit_refund_confirm"_s);
        while (nav->dialogCount() > 0) nav->pop();
        test::flushDeletes();
    }
}

}  // namespace desk_deposit_info_test
