// The store's credit customers from the side menu: a holder added with the
// editor, chosen charged orders of another repaid in cash (the outstanding
// drops, the drawer opens), a third holder's account repaid by a shown QR
// code paid at the third status check, and the day closed towards the
// stock-management service from the shift page.
#include "scenario_test.h"
#include "side_menu_steps.h"
#include "support/back_office_steps.h"

#include "loopback_printer/loopback_printer.h"
#include "pages/customer/member_deposit/member_sale_widgets.h"
#include "pages/on_account/on_account.h"
#include "pages/on_account/repayment/repayment.h"
#include "pages/on_account/widgets/dialog_person_editor.h"
#include "pages/settlement/page/components/settlement_operator_btn.h"
#include "pages/vazovev_psi/daily_settlement/daily_settlement.h"
#include "support/test_support.h"
#include "widgets/common/kelo_table.h"
#include "widgets/common/kelo_text_field.h"
#include "utils/clock.h"
#include "utils/decimal.h"

#include <QLabel>
#include <QTest>

namespace kelo::scenario {
namespace {

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

// The helpers look up the visible list or page on every call and keep no widget pointer between
// calls. So they can be polled inside waitUntil: while the page isn't up they give null or an
// empty string, and the wait simply tries again.
class OnAccountScenario : public ScenarioTest {
protected:
    QString shown() { return terminal().shownTexts().join(u" | "); }

    // Returns void because the fatal ASSERT macros need it. A failed one leaves only this
    // function, so callers wrap the call in ASSERT_NO_FATAL_FAILURE to stop the test as well.
    void openOnAccount() {
        ASSERT_NO_FATAL_FAILURE(tapSideMenuEntry(terminal(), u"/on_account"_s));
        ASSERT_TRUE(terminal().waitRoute(u"/on_account"_s)) << terminal().route().toStdString();
        // The grid paints its cells: the rows are read from the list.
        ASSERT_TRUE(terminal().waitUntil([&] { return persons() && !usedOf(u"张会计"_s).isEmpty(); }, u"the holders listed"_s));
        terminal().expectNotLoading(u"on the holders"_s);
    }

    // Null while no holders' list is shown, for example on the repayment page; callers check
    // before use.
    OnAccountPersonList* persons() {
        OnAccountPersonList* list = terminal().findShown<OnAccountPersonList>();
        return list;
    }

    // The row's button named `name` of the holder `holder`.
    QWidget* rowButton(const QString& holder, const QString& name) {
        OnAccountPersonList* list = persons();
        if (!list || !list->grid()) return nullptr;
        // Stays -1 when the holder isn't among the rows currently listed, which gives a null
        // button. A search that filters the holder out has the same effect.
        int row = -1;
        for (int i = 0; i < list->rows().size(); ++i)
            if (list->rows()[i].name == holder) row = i;
        QWidget* w = row < 0 ? nullptr : list->grid()->rowWidget(row);
        if (!w) return nullptr;
        // The row may hold several widgets of that name; only one a finger could reach is
        // returned, so a hidden one is never tapped.
        for (QWidget* b : w->findChildren<QWidget*>(name))
            if (CashierTerminal::shownAndReachable(b)) return b;
        return nullptr;
    }

    // Fixed to two decimals so that amounts compare as text: nothing owed reads "0.00", while an
    // empty string means the holder isn't listed. The two must stay distinct, since callers use
    // the empty string to tell that the list hasn't loaded.
    QString usedOf(const QString& holder) {
        OnAccountPersonList* list = persons();
        if (!list) return {};
        for (const auto& p : list->rows())
            if (p.name == holder) return QString::number(p.usedAmount, 'f', 2);
        return {};
    }

    // The repayment page's tile of `kind` (the tiles paint their captions).
    void tapTile(MemberSaleTile kind) {
        OnAccountRepayment* page = nullptr;
        ASSERT_TRUE(terminal().waitUntil([&] {
            page = terminal().findShown<OnAccountRepayment>();
            return page && page->tiles()->kinds().contains(kind);
        }, u"the repayment's pay tiles"_s));
        // The position in kinds() is used to index tiles(), so both lists must keep the same
        // order. The wait above has made sure the kind is present, so the index isn't -1 here.
        const int i = int(page->tiles()->kinds().indexOf(kind));
        terminal().tap(page->tiles()->tiles().at(i), u"a pay tile"_s);
    }

    // Gives an empty Json when nothing was sent or the last body doesn't parse, so a field check
    // fails instead of reading a missing body. It sees only the last request; that there was just
    // one needs its own size check.
    Json lastBody(const QString& path) {
        const auto sent = store().sent(path);
        if (sent.isEmpty()) return {};
        auto body = sent.last().bodyJson();
        return body ? *body : Json();
    }
};

// One continuous session: each part starts from the page and the store state the one before left.
// The cash part needs the search reset, the QR part needs the return to the holders' list, and the
// daily close needs the earlier repayments finished.
TEST_F(OnAccountScenario, a_holder_is_added_orders_are_repaid_in_cash_and_by_qr_and_the_day_is_closed) {
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    // ASSERT_NO_FATAL_FAILURE looks only at fatal failures; this also stops on an EXPECT that
    // failed during start-up.
    ASSERT_FALSE(HasFailure());
    ASSERT_NO_FATAL_FAILURE(openOnAccount());
    terminal().screenshot(u"on_account_holders"_s);

    // A new holder: name, mobile and limit, saved once.
    terminal().tapText(u"添加挂账人"_s);
    ASSERT_TRUE(terminal().waitText(u"请输入姓名"_s)) << shown().toStdString();
    auto* editor = terminal().findShown<PersonEditorDialog>();
    ASSERT_NE(editor, nullptr);
    terminal().type(editor->nameInput()->field(), u"Chen Wei"_s);
    terminal().type(editor->mobileInput()->field(), u"13900001111"_s);
    terminal().type(editor->amountInput()->field(), u"500"_s);
    // Stops before saving if typing into a field recorded a failure, so a half-filled form isn't
    // submitted.
    ASSERT_FALSE(HasFailure());
    // Counted before the confirm tap: the list may be read again before the closing of the editor
    // is noticed, and a later count would already include that read.
    const qsizetype listedBefore = store().sent(u"api/store/v1/onAccount/person-list"_s).size();
    terminal().tapText(u"确定"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().findShown<PersonEditorDialog>() == nullptr; },
                                     u"the editor closed"_s));
    const Json created = lastBody(u"api/store/v1/onAccount/person-create"_s);
    EXPECT_EQ(created[u"name"].toString(), u"Chen Wei"_s);
    EXPECT_EQ(created[u"mobile"].toString(), u"13900001111"_s);
    EXPECT_EQ(created[u"amount"].toReal(), 500.0);
    // The body checks above see only the last create; the count shows that one tap saved the
    // holder once.
    EXPECT_EQ(store().sent(u"api/store/v1/onAccount/person-create"_s).size(), 1);
    // The list is read again after the create, and its search row made anew
    // when the holders' total changed: typed into once that answer is in.
    ASSERT_TRUE(terminal().waitUntil([&] {
        return store().sent(u"api/store/v1/onAccount/person-list"_s).size() > listedBefore;
    }, u"the holders read again"_s));
    ASSERT_TRUE(terminal().waitUntil([&] {
        return persons() && !persons()->loading() && persons()->searchField() &&
               CashierTerminal::shownAndReachable(persons()->searchField());
    }, u"the search row shown"_s));
    // Found by the search.
    terminal().type(persons()->searchField(), u"Chen Wei"_s);
    terminal().tapText(u"搜索"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return persons() && persons()->rows().size() == 1 && persons()->rows()[0].name == u"Chen Wei"; },
                                     u"the new holder listed"_s)) << shown().toStdString();
    terminal().tapText(u"重置"_s);
    // 张会计 must be listed again before the next step, as rowButton and usedOf search only the rows
    // on the list.
    ASSERT_TRUE(terminal().waitUntil([&] { return persons() && persons()->rows().size() == 20; }, u"all holders again"_s));

    // 张会计's first two charged orders repaid in cash.
    const QString before = usedOf(u"张会计"_s);
    QWidget* repay = rowButton(u"张会计"_s, u"onAccountRepay"_s);
    ASSERT_NE(repay, nullptr) << shown().toStdString();
    terminal().tap(repay, u"张会计's Repay"_s);
    ASSERT_TRUE(terminal().waitRoute(u"/on_account/repayment"_s)) << terminal().route().toStdString();
    // The mobile number shows that the page opened for this holder; the route alone would be the
    // same for any holder.
    ASSERT_TRUE(terminal().waitText(u"手机号：13800001000"_s)) << shown().toStdString();
    terminal().tapText(u"按订单还款"_s);
    ASSERT_TRUE(terminal().waitText(u"请选择还款订单"_s)) << shown().toStdString();
    terminal().tapText(u"请选择还款订单"_s);
    ASSERT_TRUE(terminal().waitText(u"选择订单"_s)) << shown().toStdString();
    auto* orders = terminal().findShown<OnAccountRepaymentOrderDialog>();
    ASSERT_NE(orders, nullptr);
    // One tap area of each order shown, in the list's order.
    QList<QWidget*> items;
    // Several widgets can carry the same orderId, so each id is taken once. An id is marked as
    // seen only when its widget is reachable, so a hidden one doesn't shut out a reachable one
    // that follows.
    auto shownOrders = [&] {
        QList<QWidget*> out;
        QList<qint64> seen;
        for (QWidget* w : orders->findChildren<QWidget*>(u"repaymentOrderItem"_s)) {
            const qint64 id = w->property("orderId").toLongLong();
            if (seen.contains(id) || !CashierTerminal::shownAndReachable(w)) continue;
            seen << id;
            out << w;
        }
        // findChildren follows the widget tree, not the screen, so the items are sorted by their
        // global top edge.
        std::sort(out.begin(), out.end(), [](QWidget* a, QWidget* b) { return a->mapToGlobal(QPoint()).y() < b->mapToGlobal(QPoint()).y(); });
        return out;
    };
    ASSERT_TRUE(terminal().waitUntil([&] {
        items = shownOrders();
        return items.size() >= 2;
    }, u"the charged orders listed"_s));
    // The ids are kept as numbers, to be compared with the submitted orderIds after the dialog has
    // gone.
    const qint64 first = items[0]->property("orderId").toLongLong();
    const qint64 second = items[1]->property("orderId").toLongLong();
    terminal().tap(items[0], u"the first order"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return orders->selectedIds().size() == 1; }, u"one chosen"_s));
    // Collected again so that the second tap doesn't rely on widgets found before the selection
    // changed.
    items = shownOrders();
    terminal().tap(items[1], u"the second order"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return orders->selectedIds().size() == 2; }, u"two chosen"_s));
    terminal().screenshot(u"on_account_orders_chosen"_s);
    terminal().tapText(u"确定"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().findShown<OnAccountRepaymentOrderDialog>() == nullptr; },
                                     u"the order dialog closed"_s));
    ASSERT_NO_FATAL_FAILURE(tapTile(MemberSaleTile::cash));
    ASSERT_TRUE(terminal().waitText(u"找零"_s)) << shown().toStdString();
    terminal().screenshot(u"on_account_cash"_s);
    terminal().tapText(u"结算"_s);
    ASSERT_TRUE(terminal().waitRoute(u"/on_account"_s)) << terminal().route().toStdString();
    const Json cash = lastBody(u"api/store/v1/onAccount/repayment-submit"_s);
    EXPECT_EQ(cash[u"payType"].toInt(), 4);
    EXPECT_EQ(cash[u"repaymentType"].toInt(), 2);
    ASSERT_EQ(cash[u"orderIds"].size(), 2);
    // The ids are expected in the order they were tapped.
    EXPECT_EQ(cash[u"orderIds"].at(0).toInt(), first);
    EXPECT_EQ(cash[u"orderIds"].at(1).toInt(), second);
    EXPECT_EQ(store().sent(u"api/store/v1/onAccount/repayment-submit"_s).size(), 1);
    // Cash must not go through the assistant's pay call. This also makes the QR part's wait sound:
    // the first order-pay seen there belongs to that part.
    EXPECT_TRUE(store().sent(u"api/store/v1/assistant/onAccount/order-pay"_s).isEmpty());
    // The outstanding dropped on the list reloaded on return.
    ASSERT_TRUE(terminal().waitUntil([&] { return !usedOf(u"张会计"_s).isEmpty() && usedOf(u"张会计"_s) != before; },
                                     u"the outstanding dropped"_s)) << before.toStdString();
    // The wait above proves only a change; this proves a drop. Compared as numbers, because as
    // text "95.00" would sort after "100.00".
    EXPECT_LT(usedOf(u"张会计"_s).toDouble(), before.toDouble());
    // The drawer under the receipt printer opened.
    EXPECT_TRUE(terminal().waitUntil([&] {
        return std::count(store().printed().cbegin(), store().printed().cend(), loopback::drawerOpenedText()) >= 1;
    }, u"drawer kicked"_s)) << store().printed().join(u"\n---\n").toStdString();

    // 王老师's account by a shown QR code, paid at the third check.
    QWidget* repay2 = rowButton(u"王老师"_s, u"onAccountRepay"_s);
    ASSERT_NE(repay2, nullptr);
    terminal().tap(repay2, u"王老师's Repay"_s);
    ASSERT_TRUE(terminal().waitRoute(u"/on_account/repayment"_s));
    ASSERT_TRUE(terminal().waitText(u"手机号：13800001002"_s)) << shown().toStdString();
    terminal().expectNotLoading(u"on the repayment"_s);
    ASSERT_NO_FATAL_FAILURE(tapTile(MemberSaleTile::qr));
    // Tapping the QR tile is enough to send the pay call; no settle button is tapped here.
    ASSERT_TRUE(terminal().waitUntil([&] { return !store().sent(u"api/store/v1/assistant/onAccount/order-pay"_s).isEmpty(); },
                                     u"the pay call"_s));
    const Json pay = lastBody(u"api/store/v1/assistant/onAccount/order-pay"_s);
    EXPECT_EQ(pay[u"payMethod"].toInt(), 0);
    EXPECT_EQ(pay[u"payType"].toInt(), 2);
    // Given a longer limit because the page returns only after the status checks have run.
    ASSERT_TRUE(terminal().waitRoute(u"/on_account"_s, 60s)) << terminal().route().toStdString();
    const auto checks = store().sent(u"api/store/v1/assistant/onAccount/check-order-pay"_s);
    EXPECT_EQ(checks.size(), 3);
    // EXPECT_EQ doesn't stop the test, and last() on an empty list is invalid.
    if (!checks.isEmpty()) {
        EXPECT_EQ(checks.last().queryValue(u"isQuery").value_or(QString()), u"false"_s);
    }
    EXPECT_TRUE(terminal().waitUntil([&] { return usedOf(u"王老师"_s) == u"0.00"; }, u"王老师 repaid"_s))
        << usedOf(u"王老师"_s).toStdString();

    // The day closed from the shift page, reached from the sale.
    ASSERT_NO_FATAL_FAILURE(tapSideMenuEntry(terminal(), u"/checkstand/menu"_s));
    ASSERT_TRUE(terminal().waitRoute(u"/checkstand/menu"_s)) << terminal().route().toStdString();
    ASSERT_NO_FATAL_FAILURE(openStockDailyClose(terminal()));
    // The day's orders, each from its own record: what the paid ones were
    // due, every tender it was paid with (a deposit taken off the bill among
    // them; a delivery platform's order paid whole to the platform), and what
    // was refunded of them.
    const QString today = kelo::Clock::today().toString(u"yyyy-MM-dd"_s);
    // The expected totals are added up from the store's own order records, so the page's figures
    // are checked against a separate sum.
    double due = 0, refunded = 0;
    for (const Json* o : store().demo().allOrders()) {
        const Json& order = *o;
        if (!order[u"isPaid"].toBool() || order[u"isShop"].toInt() == 1 || !order[u"payTime"].toString().startsWith(today))
            continue;
        // Starts at minus the change, so cash counts net: with giveChangePrice 8 and cashPrice 50,
        // -8 + 50 gives 42.
        double paid = -order[u"giveChangePrice"].toReal();
        for (const char16_t* tender : {u"cashPrice", u"wechatPrice", u"alipayPrice", u"douyinPrice", u"unionPrice", u"balancePrice",
                                       u"iccardPrice", u"onAccountPrice", u"reserveDeskDepositDeductPrice"})
            paid = Decimal::add(paid, order[QStringView(tender)].toReal(), 2);
        // Either the list of custom payments or the single field is added, never both, so no
        // custom payment counts twice.
        if (order[u"customPayData"].isArray())
            for (const Json& c : order[u"customPayData"].toArray()) paid = Decimal::add(paid, c[u"customPayPrice"].toReal(), 2);
        else
            paid = Decimal::add(paid, order[u"customPayPrice"].toReal(), 2);
        // Replaces the sum of tenders instead of adding to it.
        if (order[u"vazovevSource"].toInt() > 0) paid = order[u"payPrice"].toReal();
        due = Decimal::add(due, paid, 2);
        refunded = Decimal::add(refunded, order[u"refundPriceInfo"][u"refundPrice"].toReal(), 2);
    }
    // With no refunds the two figures checked below would be equal, and the subtraction would go
    // untested.
    ASSERT_GT(refunded, 0) << "the seeded day has refunds";
    // Empty until the page is up and the label reachable, so it can be polled.
    const auto shownAs = [&](const char16_t* name) {
        auto* page = terminal().findShown<VazovevDailySettlement>();
        auto* label = page ? page->findChild<QLabel*>(QString::fromUtf16(name)) : nullptr;
        return label && CashierTerminal::shownAndReachable(label) ? label->text() : QString();
    };
    EXPECT_TRUE(terminal().waitUntil([&] { return shownAs(u"vazovevTotal") == u"￥"_s + Decimal::dropZero(due); },
                                     u"the day's receivable"_s))
        << shownAs(u"vazovevTotal").toStdString() << " against " << due;
    // Receivable less refunds: 100 due with 20 refunded would show 80.
    EXPECT_EQ(shownAs(u"vazovevCost"), u"￥"_s + Decimal::dropZero(Decimal::subt(due, refunded, 2)));
    terminal().screenshot(u"daily_close"_s);
    terminal().tapText(u"确定"_s);
    // Both buttons read 确定, so the prompt must be up before the second tap; the first tap only
    // raises it.
    ASSERT_TRUE(terminal().waitText(u"您确认要进行日结吗？"_s)) << shown().toStdString();
    terminal().tapText(u"确定"_s);
    ASSERT_TRUE(terminal().waitRoute(u"/handover/manage"_s)) << terminal().route().toStdString();
    const Json closed = lastBody(u"api/store/v1/assistant/vazovevPsi/vazovevPsiDaily"_s);
    EXPECT_EQ(closed[u"date"].toString(), kelo::Clock::today().toString(u"yyyy-MM-dd"_s));
    EXPECT_EQ(store().sent(u"api/store/v1/assistant/vazovevPsi/vazovevPsiDaily"_s).size(), 1);
}

}  // namespace
}  // namespace kelo::scenario
