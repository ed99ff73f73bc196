// The settlement goods column in desk mode: the served desk's card and
// opening line under the header, the fees joined to the desk after the
// lines, and the Service Fee button under them, which is not opened while a
// payment is in use (the notice takes the payments back) and whose confirmed
// choice confirms the order again; none of them in counter mode.
#include "settlement_page_test_support.h"
#include "pages/checkstand/local/check_stand_notifier.h"
#include "pages/checkstand/menu/components/bag/desk_headers.h"
#include "pages/checkstand/menu/components/bag/order_type_and_code.h"
#include "pages/desk/service_fee/selected_desk_service_fee_rp.h"
#include "pages/desk/widgets/desk_service_fee_in_shopping_bag.h"
#include "pages/desk/desk_detail/desk_detail_repository.h"
#include "pages/desk/desk_detail/desk_order_goods_ls_for_render.h"
#include "pages/desk/desk_detail/desk_order_shopping_bag_ls.h"
#include "pages/desk/desk_detail/widgets/consumer_num_selector_dialog.h"
#include "pages/desk/desk_detail/widgets/desk_dining_num_editor.h"
#include "pages/desk/widgets/desk_open_time.h"
#include "pages/desk/widgets/desk_service_fee_btn.h"
#include "pages/desk/widgets/desk_service_fee_selector.h"
#include "pages/settlement/page/goods/settlement_desk_fee.h"
#include "pages/settlement/page/order_settlement.h"
#include "pages/settlement/page/settlement_checkout.h"
#include "provider/app_wide/settle_cart_type.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_label.h"


using namespace kelo;
using namespace Qt::StringLiterals;

namespace settlement_desk_fee_test {

// The four requests a desk makes here: reading its fee set, saving a chosen one, saving the party
// size and reading the desk order again. Tests answer and count them by path.
const QString kFeesPath = u"api/store/v1/assistant/desk/getServiceFee"_s;
const QString kSavePath = u"api/store/v1/assistant/desk/saveServiceFee"_s;
const QString kPartySizePath = u"api/store/v1/assistant/desk/edit-dining-num"_s;
const QString kDeskOrderPath = u"api/store/v1/assistant/desk/desk-order"_s;

// Puts raw JSON text into the back-end's usual answer, so "null" becomes
// {"code":0,"msg":"ok","data":null}. The argument must be valid JSON by itself, because it is
// pasted in without quoting.
Json feeEnvelope(const char* data) {
    QByteArray text(R"({"code":0,"msg":"ok","data":)");
    text.append(data).append('}');
    return Json::parse(text).value();
}

// One fee that is offered but not joined: enough for the fee button to show, while no fee row is
// listed.
constexpr const char* kTableCharge =
    R"({"serviceType0":{"autoAddOrder":0,"basePrice":5,"cashierDiscount":0,)"
    R"("creditDiscount":0,"id":1,"join":false,"name":"Table charge","serviceDiscount":0}})";

// Two joined fees, 5 and 2.35. The keys serviceType0 and serviceType1 give the order in which the
// rows are expected.
constexpr const char* kTwoJoined =
    R"({"serviceType0":{"autoAddOrder":0,"basePrice":5,"cashierDiscount":0,"creditDiscount":0,"id":1,"join":true,)"
    R"("name":"Table charge","serviceDiscount":0},"serviceType1":{"autoAddOrder":0,"basePrice":2.35,"cashierDiscount":0,)"
    R"("creditDiscount":0,"id":2,"join":true,"name":"Per guest","serviceDiscount":0}})";

// Serves desk 7 to the settlement page in a chosen cart type. A test calls serveDesk first and
// openPage second, because the page loads its fees and confirms as it opens and needs the state
// and the answers by then.
class SettlementDeskFeeTest : public test::SettlementScreenTest {
protected:
    // Cart type 2 is desk mode and 0 the counter. The desk's data is filled in for both, so when
    // the counter's page shows no desk widgets it is because of the mode and not because the data
    // is absent.
    void serveDesk(qint64 cartType, const char* fees = kTableCharge) {
        scope.read(settleCartTypeProvider)->set(cartType);
        CheckStandNotifier* sale = scope.read(checkStandNotifierRiver);
        sale->deskInService.id = 7;
        sale->deskInService.title = u"A12"_s;
        sale->deskInService.state = 2;
        sale->deskInService.diningNum = 4;
        DeskOrderDetail order;
        order.deskOrderId = 70;
        order.state = 2;
        order.createTime = u"2025-03-03 09:05:00"_s;
        order.diningNum = 4;
        // The seats of the desk. Together with the 4 guests they make the "4/6" on the party size
        // button.
        order.deskInfo.holdNum = 6;
        order.deskInfo.name = u"A12"_s;
        scope.read(kelo::deskDetailRepositoryProvider)->setState(order);
        scope.read(kelo::deskDetailRepositoryProvider)->deskId = 7;  // the table its detail page holds
        scope.read(deskOrderShoppingBagLsProvider)->count = 2;
        scope.read(deskOrderGoodsLsForRenderProvider)->setState({fixtureSaleLine()});
        backend.addRule({.path = kFeesPath, .body = feeEnvelope(fees)});
        // The save's answer carries no fees, so whatever the page shows after a save can't have
        // been taken from it.
        backend.addRule({.path = kSavePath, .body = feeEnvelope("null")});
        answer(test::kConfirmPath, confirmAnswer());
    }
    OrderSettlement* openPage() {
        auto* page = new OrderSettlement;
        stack.pushPage(page, QStringLiteral("/settlement"));
        test::flushDeletes();
        // The first confirm must be answered before a test goes on: the goods lines come from it,
        // and counts of confirms taken afterwards already include it.
        EXPECT_TRUE(test::waitFor([&] { return page->checkout() && page->checkout()->env().answer(); }));
        return page;
    }
    // Null when the page has no fee button, as in counter mode. A button that exists may still be
    // hidden until the fee set has loaded, so callers check both.
    static DeskServiceFeeBtn* feeButton(OrderSettlement* page) { return page->goods()->findChild<DeskServiceFeeBtn*>(); }
    // The fee rows after the lines, top to bottom, by name.
    static QStringList feeRows(OrderSettlement* page) {
        // findChildren gives no visual order and also returns hidden rows. The hidden ones are
        // dropped and the rest sorted by their height on the screen, so the names can be compared
        // with a plain list.
        QList<DeskServiceFeeInShoppingBag*> rows = page->goods()->findChildren<DeskServiceFeeInShoppingBag*>();
        rows.removeIf([](QWidget* w) { return !w->isVisible(); });
        std::sort(rows.begin(), rows.end(), [](QWidget* a, QWidget* b) { return a->mapToGlobal(QPoint()).y() < b->mapToGlobal(QPoint()).y(); });
        QStringList out;
        for (DeskServiceFeeInShoppingBag* row : rows) out << row->fee().name;
        return out;
    }
    int confirms() const { return int(backend.requestsTo(QString::fromLatin1(test::kConfirmPath)).size()); }
};

TEST_F(SettlementDeskFeeTest, desk_mode_places_the_opening_line_and_the_fee_button) {
    for (qint64 cartType : {2, 0}) {
        SCOPED_TRACE(cartType);
        serveDesk(cartType);
        OrderSettlement* page = openPage();
        const bool desk = cartType == 2;
        // Each widget is checked in both directions: the order type switch exists only at the
        // counter, and the desk's card, opening line and fee button only in desk mode.
        EXPECT_EQ(page->goods()->orderType() == nullptr, desk) << "the order type switch is the counter's";
        EXPECT_EQ(page->goods()->deskInfo() != nullptr, desk);
        DeskOpenTime* line = page->goods()->findChild<DeskOpenTime*>();
        EXPECT_EQ(line != nullptr, desk);
        if (line) {
            EXPECT_TRUE(line->isVisible());
            // The opening time is shown without its year: "2025-03-03 09:05:00" becomes "03-03
            // 09:05:00".
            EXPECT_EQ(line->openTimeText(), u"03-03 09:05:00"_s);
        }
        DeskNoInfoCard* card = page->goods()->findChild<DeskNoInfoCard*>();
        EXPECT_EQ(card != nullptr, desk);
        if (card) {
            EXPECT_TRUE(card->isVisible());
            EXPECT_EQ(card->title(), u"A12"_s);
            EXPECT_EQ(card->mapTo(page->goods(), QPoint()).x(), 12);
            EXPECT_LT(card->mapTo(page->goods(), QPoint()).y(), line ? line->mapTo(page->goods(), QPoint()).y() : 0)
                << "the card above the opening line";
        }
        DeskServiceFeeBtn* fee = feeButton(page);
        EXPECT_EQ(fee != nullptr, desk);
        if (fee) {
            EXPECT_TRUE(test::waitFor([&] { return fee->isVisible(); })) << "the desk has a fee";
            const QRect at(fee->mapTo(page->goods(), QPoint()), fee->size());
            // QRect::right() is the last pixel inside, left + width - 1, which is where the extra
            // 1 comes from. In a column 400 wide with a margin of 12, the button's last pixel is
            // at 387.
            EXPECT_EQ(at.right(), page->goods()->width() - 12 - 1) << "right-aligned";
        }
        stack.removeRouteOf(page);
        test::flushDeletes();
        // serveDesk adds its answers anew for each case, so the old ones are taken away together
        // with the page.
        backend.clearRules();
    }
}

TEST_F(SettlementDeskFeeTest, a_payment_in_use_keeps_the_selector_closed_and_a_confirmed_choice_confirms_again) {
    serveDesk(2);
    OrderSettlement* page = openPage();
    DeskServiceFeeBtn* fee = feeButton(page);
    ASSERT_TRUE(fee);
    ASSERT_TRUE(test::waitFor([&] { return fee->isVisible(); }));
    // The env is a copy, but the request it points to is the page's own. Setting cash here makes
    // the page see a payment in use without going through one, and the later check reads the
    // page's change through the same pointer.
    const SettlementEnv env = page->checkout()->env();
    env.checkout.request->state().cash = true;
    const int before = confirms();

    test::tap(fee->button());
    // Leaves time for a dialog to open, so that the missing selector below means it was held back
    // and not merely late.
    test::spin(std::chrono::milliseconds(250));
    auto* alert = qobject_cast<KeloAlertCustom*>(stack.topRoute());
    ASSERT_TRUE(alert) << "the notice, not the selector";
    EXPECT_EQ(stack.findChild<DeskServiceFeeSelector*>(), nullptr);
    ASSERT_TRUE(alert->contentLabel());
    EXPECT_EQ(alert->contentLabel()->text(), t().settlement.goodsList.serviceFeeConflict);
    test::tap(alert->footer()->confirmButton());
    ASSERT_TRUE(test::waitFor([&] { return confirms() == before + 1; })) << "taking the payments back confirms again";
    // The flag is optional, and taking the payments back may leave it unset or false. Either
    // counts as not in use.
    EXPECT_FALSE(env.checkout.request->state().cash.value_or(false));
    test::spin(std::chrono::milliseconds(250));

    test::tap(fee->button());
    DeskServiceFeeSelector* selector = nullptr;
    // The cast gives null while anything else is on top, so this waits for the selector to be the
    // top route and not just to exist.
    ASSERT_TRUE(test::waitFor([&] { return (selector = qobject_cast<DeskServiceFeeSelector*>(stack.topRoute())) != nullptr; }));
    test::spin(std::chrono::milliseconds(250));
    ASSERT_EQ(selector->items().size(), 1);
    // The only fee starts out not joined, so one tap on its toggle joins it.
    test::tap(selector->items().first()->toggleArea());
    test::tap(selector->footer()->confirmButton());
    ASSERT_TRUE(test::waitFor([&] { return backend.requestsTo(kSavePath).size() == 1; }));
    // Two more than at the start: one confirm from taking the payments back and one from the saved
    // choice.
    ASSERT_TRUE(test::waitFor([&] { return confirms() == before + 2; })) << "the new fees are confirmed again";
    // The fee set on the back-end still has join false and the save returned none, so this row can
    // only come from the choice made in the selector.
    EXPECT_TRUE(test::waitFor([&] { return feeRows(page) == QStringList{u"Table charge"_s}; }))
        << "the chosen fee is listed after the lines: " << feeRows(page).join(u',').toStdString();
}

// The fees the desk's fee set joins are listed after the lines, in the
// set's order; a fee not joined is not listed.
TEST_F(SettlementDeskFeeTest, the_fees_joined_to_the_desk_are_listed_after_the_lines) {
    const struct {
        const char* name;
        const char* fees;
        QStringList rows;
    } cases[] = {
        {"none joined", kTableCharge, {}},
        {"one of two joined",
         R"({"serviceType0":{"autoAddOrder":0,"basePrice":5,"cashierDiscount":0,"creditDiscount":0,"id":1,"join":true,)"
         R"("name":"Table charge","serviceDiscount":0},"serviceType1":{"autoAddOrder":0,"basePrice":2.35,"cashierDiscount":0,)"
         R"("creditDiscount":0,"id":2,"join":false,"name":"Per guest","serviceDiscount":0}})",
         {u"Table charge"_s}},
        {"both joined", kTwoJoined, {u"Table charge"_s, u"Per guest"_s}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        serveDesk(2, c.fees);
        OrderSettlement* page = openPage();
        // The button shows once the fees have loaded. Without this wait the case with no joined
        // fee would pass at once, because the list of rows is empty before loading too.
        ASSERT_TRUE(test::waitFor([&] { return feeButton(page) && feeButton(page)->isVisible(); })) << "the fee set is loaded";
        EXPECT_TRUE(test::waitFor([&] { return feeRows(page) == c.rows; })) << feeRows(page).join(u',').toStdString();
        // The container exists even when no fee is joined; it is then hidden, so it takes no room
        // under the lines.
        QWidget* fees = page->goods()->findChild<QWidget*>(u"settlementDeskFees"_s);
        ASSERT_TRUE(fees);
        EXPECT_EQ(fees->isVisible(), !c.rows.isEmpty());
        if (!c.rows.isEmpty()) {
            EXPECT_EQ(fees->width(), page->goods()->width()) << "the fee rows are as wide as the column";
            // Measured again on every call, since the lines may be rebuilt while the test waits.
            // With no visible line it gives 0, and any position of the fees would pass, hence the
            // check for more than 0 before the comparison.
            auto linesBottom = [&] {
                int bottom = 0;
                for (QWidget* line : page->goods()->findChildren<QWidget*>(u"settlementGoodsLine"_s))
                    if (line->isVisible())  // the lines of an earlier build go away hidden
                        bottom = std::max(bottom, line->mapTo(page->goods(), QPoint(0, line->height())).y());
                return bottom;
            };
            EXPECT_GT(linesBottom(), 0) << "the confirmed lines are shown";
            // Once the column has laid out the latest build.
            EXPECT_TRUE(test::waitFor([&] { return fees->mapTo(page->goods(), QPoint()).y() >= linesBottom(); }))
                << "the fees come after the lines: " << fees->mapTo(page->goods(), QPoint()).y() << " < " << linesBottom();
            // The fees priced again: the rows there are show the new amounts.
            SelectedDeskServiceFeeRp* chosen = scope.read(selectedDeskServiceFeeRpProvider);
            // The widgets are compared by pointer. A new price has to be written into the existing
            // rows (5 becomes 6, 2.35 becomes 3.35), and rows built anew would fail here even if
            // they showed the right amounts.
            const QList<DeskServiceFeeInShoppingBag*> before = page->goods()->findChildren<DeskServiceFeeInShoppingBag*>();
            QList<ServiceFeeForRender> repriced = chosen->state();
            for (ServiceFeeForRender& f : repriced) f.price += 1;
            // Nothing is awaited after this, so the rows must take the new prices within the call
            // itself.
            chosen->setState(repriced);
            EXPECT_EQ(page->goods()->findChildren<DeskServiceFeeInShoppingBag*>(), before) << "the same rows";
            // Rows are matched with fees by id, because the order of findChildren need not be the
            // order of the fee list.
            for (DeskServiceFeeInShoppingBag* row : before)
                for (const ServiceFeeForRender& f : repriced)
                    if (f.id == row->fee().id) {
                        EXPECT_EQ(row->fee().price, f.price) << row->fee().name.toStdString();
                    }
        }
        stack.removeRouteOf(page);
        test::flushDeletes();
        backend.clearRules();
    }
}

// The party size beside the desk's card: a new size is saved for the desk,
// which reloads, and the order is confirmed again for it.
TEST_F(SettlementDeskFeeTest, a_new_party_size_prices_the_order_again) {
    serveDesk(2);
    // The reload's answer is the served order with only the guests changed to 7. Seats and name
    // stay the same, so a different label afterwards can only come from the new party size.
    DeskOrderDetail reloaded = scope.read(kelo::deskDetailRepositoryProvider)->state();
    reloaded.diningNum = 7;
    QByteArray text(R"({"code":0,"msg":"ok","data":)");
    text.append(json::toText(reloaded)).append('}');
    backend.addRule({.path = kDeskOrderPath, .body = *Json::parse(text)});
    backend.addRule({.path = kPartySizePath, .body = feeEnvelope("null")});
    OrderSettlement* page = openPage();
    auto* info = qobject_cast<DeskPayLaterInfo*>(page->goods()->deskInfo());
    ASSERT_TRUE(info);
    DeskDiningNumEditor* partySize = info->partySize();
    ASSERT_TRUE(partySize && partySize->isVisible());
    EXPECT_EQ(partySize->button()->text(), u" 4/6  "_s) << "4 guests at a desk of 6 seats";
    const QRect at(partySize->mapTo(page->goods(), QPoint()), partySize->size());
    EXPECT_EQ(at.right(), page->goods()->width() - 12 - 1) << "at the right of the card's row";
    // The party size and the card share one row, so their vertical centres must be equal even
    // though their heights may differ.
    EXPECT_EQ(at.center().y(), info->card()->mapTo(page->goods(), info->card()->rect().center()).y());
    const int before = confirms();

    test::tap(partySize->button());
    ConsumerNumSelectorDialog* dialog = nullptr;
    ASSERT_TRUE(test::waitFor([&] { return (dialog = qobject_cast<ConsumerNumSelectorDialog*>(stack.topRoute())) != nullptr; }));
    test::spin(std::chrono::milliseconds(300));
    // The first key replaces the current number instead of adding to it: from 4 guests, pressing 7
    // sends 7 and not 47.
    test::tap(dialog->key(u"7"_s));
    test::tap(dialog->footer()->confirmButton());
    // The confirm is the last step, after the size is saved and the desk read again. Waiting for
    // it means the two earlier requests are already recorded and can be checked without waits of
    // their own.
    ASSERT_TRUE(test::waitFor([&] { return confirms() == before + 1; })) << "the new party size is priced";
    ASSERT_EQ(backend.requestsTo(kPartySizePath).size(), 1);
    const Json sentSize = *backend.requestsTo(kPartySizePath).last().bodyJson();
    EXPECT_EQ(sentSize[u"deskId"].toInt(), 7);
    EXPECT_EQ(sentSize[u"diningNum"].toInt(), 7);
    EXPECT_EQ(backend.requestsTo(kDeskOrderPath).size(), 1) << "the desk is reloaded before the confirm";
    EXPECT_TRUE(test::waitFor([&] { return partySize->button()->text() == u" 7/6  "_s; }));
}

TEST_F(SettlementDeskFeeTest, screenshot_of_the_desk_goods_column) {
    serveDesk(2, kTwoJoined);
    shootBothLanguages(u"page_desk_fee"_s, [&] {
        OrderSettlement* page = openPage();
        ASSERT_TRUE(test::waitFor([&] { return feeButton(page) && feeButton(page)->isVisible(); }));
        // The fees load separately from the confirm, so the picture has to wait until both rows
        // are in place.
        ASSERT_TRUE(test::waitFor([&] { return feeRows(page).size() == 2; })) << "both fees are listed";
    });
    while (stack.routeCount() > 1) stack.pop();
}

}  // namespace settlement_desk_fee_test
