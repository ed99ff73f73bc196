// The settlement goods column in desk mode: the served desk's opening line
// and the Service Fee button under the lines, which is not opened while a
// payment is in use (the notice takes the payments back) and whose confirmed
// choice confirms the order again; neither in counter mode.
#include "settlement_page_test_support.h"
#include "pages/checkstand/local/check_stand_notifier.h"
#include "pages/desk/desk_detail/desk_detail_repository.h"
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

const QString kFeesPath = u"api/store/v1/assistant/desk/getServiceFee"_s;
const QString kSavePath = u"api/store/v1/assistant/desk/saveServiceFee"_s;

Json feeEnvelope(const char* data) {
    QByteArray text(R"({"code":0,"msg":"ok","data":)");
    text.append(data).append('}');
    return Json::parse(text).value();
}

class SettlementDeskFeeTest : public test::SettlementScreenTest {
protected:
    void serveDesk(qint64 cartType) {
        scope.read(settleCartTypeProvider)->set(cartType);
        CheckStandNotifier* sale = scope.read(checkStandNotifierRiver);
        sale->deskInService.id = 7;
        sale->deskInService.title = u"A12"_s;
        sale->deskInService.state = 2;
        DeskOrderDetail order;
        order.deskOrderId = 70;
        order.state = 2;
        order.createTime = u"2025-03-03 09:05:00"_s;
        scope.read(kelo::deskDetailRepositoryProvider)->setState(order);
        backend.addRule({.path = kFeesPath,
                         .body = feeEnvelope(R"({"serviceType0":{"autoAddOrder":0,"basePrice":5,"cashierDiscount":0,)"
                                             R"("creditDiscount":0,"id":1,"join":false,"name":"Table charge","serviceDiscount":0}})")});
        backend.addRule({.path = kSavePath, .body = feeEnvelope("null")});
        answer(test::kConfirmPath, confirmAnswer());
    }
    OrderSettlement* openPage() {
        auto* page = new OrderSettlement;
        stack.pushPage(page, QStringLiteral("/settlement"));
        test::flushDeletes();
        EXPECT_TRUE(test::waitFor([&] { return page->checkout() && page->checkout()->env().answer(); }));
        return page;
    }
    static DeskServiceFeeBtn* feeButton(OrderSettlement* page) { return page->goods()->findChild<DeskServiceFeeBtn*>(); }
    int confirms() const { return int(backend.requestsTo(QString::fromLatin1(test::kConfirmPath)).size()); }
};

TEST_F(SettlementDeskFeeTest, desk_mode_places_the_opening_line_and_the_fee_button) {
    for (qint64 cartType : {2, 0}) {
        SCOPED_TRACE(cartType);
        serveDesk(cartType);
        OrderSettlement* page = openPage();
        const bool desk = cartType == 2;
        DeskOpenTime* line = page->goods()->findChild<DeskOpenTime*>();
        EXPECT_EQ(line != nullptr, desk);
        if (line) {
            EXPECT_TRUE(line->isVisible());
            EXPECT_EQ(line->openTimeText(), u"03-03 09:05:00"_s);
        }
        DeskServiceFeeBtn* fee = feeButton(page);
        EXPECT_EQ(fee != nullptr, desk);
        if (fee) {
            EXPECT_TRUE(test::waitFor([&] { return fee->isVisible(); })) << "the desk has a fee";
            const QRect at(fee->mapTo(page->goods(), QPoint()), fee->size());
            EXPECT_EQ(at.right(), page->goods()->width() - 12 - 1) << "right-aligned";
        }
        stack.removeRouteOf(page);
        test::flushDeletes();
        backend.clearRules();
    }
}

TEST_F(SettlementDeskFeeTest, a_payment_in_use_keeps_the_selector_closed_and_a_confirmed_choice_confirms_again) {
    serveDesk(2);
    OrderSettlement* page = openPage();
    DeskServiceFeeBtn* fee = feeButton(page);
    ASSERT_TRUE(fee);
    ASSERT_TRUE(test::waitFor([&] { return fee->isVisible(); }));
    const SettlementEnv env = page->checkout()->env();
    env.checkout.request->state().cash = true;
    const int before = confirms();

    test::tap(fee->button());
    test::spin(std::chrono::milliseconds(250));
    auto* alert = qobject_cast<KeloAlertCustom*>(stack.topRoute());
    ASSERT_TRUE(alert) << "the notice, not the selector";
    EXPECT_EQ(stack.findChild<DeskServiceFeeSelector*>(), nullptr);
    ASSERT_TRUE(alert->contentLabel());
    EXPECT_EQ(alert->contentLabel()->text(), t().settlement.goodsList.serviceFeeConflict);
    test::tap(alert->footer()->confirmButton());
    ASSERT_TRUE(test::waitFor([&] { return confirms() == before + 1; })) << "taking the payments back confirms again";
    EXPECT_FALSE(env.checkout.request->state().cash.value_or(false));
    test::spin(std::chrono::milliseconds(250));

    test::tap(fee->button());
    DeskServiceFeeSelector* selector = nullptr;
    ASSERT_TRUE(test::waitFor([&] { return (selector = qobject_cast<DeskServiceFeeSelector*>(stack.topRoute())) != nullptr; }));
    test::spin(std::chrono::milliseconds(250));
    ASSERT_EQ(selector->items().size(), 1);
    test::tap(selector->items().first()->toggleArea());
    test::tap(selector->footer()->confirmButton());
    ASSERT_TRUE(test::waitFor([&] { return backend.requestsTo(kSavePath).size() == 1; }));
    ASSERT_TRUE(test::waitFor([&] { return confirms() == before + 2; })) << "the new fees are confirmed again";
}

TEST_F(SettlementDeskFeeTest, screenshot_of_the_desk_goods_column) {
    serveDesk(2);
    shootBothLanguages(u"page_desk_fee"_s, [&] {
        OrderSettlement* page = openPage();
        ASSERT_TRUE(test::waitFor([&] { return feeButton(page) && feeButton(page)->isVisible(); }));
    });
    while (stack.routeCount() > 1) stack.pop();
}

}  // namespace settlement_desk_fee_test
