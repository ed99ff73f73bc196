// The mall shipping dialog: the brand's couriers loaded, the checks in their
// order (only with logistics, blanks counting as a number), the parcel handed
// over in a one-element list with the dialog closed at once.
#include "order_widgets_test_support.h"
#include "pages/order/widgets/delivery/mall_order_send_dialog.h"
#include "support/cashier.h"
#include "widgets/common/kelo_checkbox.h"
#include "widgets/common/kelo_form_input.h"
#include "widgets/common/kelo_form_select.h"
#include "widgets/common/kelo_text_controller.h"
#include "widgets/common/kelo_text_field.h"

namespace kelo::test {
namespace {

// Drives the mall shipping dialog against a fake courier list and checks what it hands to its
// caller. The fixture opens the dialog through showMallOrderSendDialog and keeps two separate
// signs: handed, the list given to the callback, and closed with result, set when the dialog ends.
// A refused confirm leaves both unset, cancelling sets only the second, and a complete parcel sets
// both. The later tests delay or refuse the courier list to see that the form copes without it.
const QString kExpressPath = QStringLiteral("api/brand/v1/brandExpressList");

// The ids 31 and 32 are what a parcel carries as expressId; the codes appear in no expected
// parcel. The order matters, because the tests choose couriers by index: 0 gives 31 and 1 gives
// 32.
Json expressList() {
    return Json::object({{"code", 0},
                         {"msg", ""},
                         {"data", Json::object({{"list", Json::array({Json::object({{"code", "SF"}, {"id", 31}, {"name", "顺丰速运"}}),
                                                                      Json::object({{"code", "YTO"}, {"id", 32}, {"name", "圆通"}})})}})}});
}

// The id 4401 is the one value of this order that returns in the expected parcels.
OrderDetailModel mallOrder() {
    OrderDetailModel o;
    o.id = 4401;
    o.orderType = 4;
    o.addressInfo.provinceCityArea = QStringLiteral("浙江省杭州市西湖区");
    o.addressInfo.address = QStringLiteral("文三路 90 号");
    o.addressInfo.addressNumber = QStringLiteral("3幢 502");
    return o;
}

class MallSendDialogTest : public OrderWidgetTest {
protected:
    // The rules are cleared first, so that an answer set up by an earlier call cannot serve this
    // one. With couriers false the list is refused, and the dialog must still open. The last pause
    // gives the answer time to fill the select. The result can be null, so callers check it before
    // use.
    MallOrderSendDialog* open(bool couriers = true) {
        backend.clearRules();
        if (couriers) backend.addRule({.method = "GET", .path = kExpressPath, .body = expressList()});
        else backend.addRule({.method = "GET", .path = kExpressPath, .body = Json::object({{"code", 500}, {"msg", "x"}})});
        closed = false;
        handed.reset();
        showMallOrderSendDialog(stack.currentPage(), mallOrder(), [this](const QList<OrderExpressSendItem>& l) { handed = l; })
            .then(&receiver, [this](DialogResult r) {
                result = r;
                closed = true;
            });
        spin(std::chrono::milliseconds(50));
        auto* d = top<MallOrderSendDialog>();
        // An EXPECT and not an ASSERT, since a gtest ASSERT returns without a value and cannot
        // stand in a function that returns the dialog.
        EXPECT_TRUE(waitFor([&] { return backend.requestsTo(kExpressPath).size() > 0; }));
        spin(std::chrono::milliseconds(100));
        return d;
    }
    DialogResult result;
    bool closed = false;
    // Empty means the callback never ran, which is not the same as its being handed an empty list.
    std::optional<QList<OrderExpressSendItem>> handed;
};

TEST_F(MallSendDialogTest, checks_run_in_order_and_the_parcel_goes_in_a_one_element_list) {
    // A case fills either toast, when the dialog must refuse, or parcel, when it must hand over.
    struct Case {
        const char* name;
        bool noLogistics;
        int courier;  // option index, -1 none
        QString tracking;
        QString note;
        QString toast;  // empty: handed over
        QByteArray parcel;
    };
    // With logistics the courier is checked before the number, so a number alone still asks for
    // the courier. Three blanks pass because the number is only tested for being empty, and they
    // are sent untrimmed. Without logistics neither is asked for: expressId is 0 when no courier
    // was ever picked.
    const QList<Case> cases{
        {"nothing chosen", false, -1, {}, {}, QStringLiteral("请选择快递公司"), {}},
        {"a number without a courier", false, -1, QStringLiteral("SF1"), {}, QStringLiteral("请选择快递公司"), {}},
        {"a courier without a number", false, 0, {}, {}, QStringLiteral("请填写快递单号"), {}},
        {"blanks count as a number", false, 1, QStringLiteral("   "), {}, {},
         R"({"expressId":32,"id":4401,"logisticsNo":"   ","needLogistics":1,"sendRemark":""})"},
        {"courier, number and note", false, 0, QStringLiteral("SF100200"), QStringLiteral("易碎"), {},
         R"({"expressId":31,"id":4401,"logisticsNo":"SF100200","needLogistics":1,"sendRemark":"易碎"})"},
        {"no logistics at defaults", true, -1, {}, {}, {},
         R"({"expressId":0,"id":4401,"logisticsNo":"","needLogistics":0,"sendRemark":""})"},
        {"no logistics keeps the courier chosen before", true, 1, {}, QStringLiteral("门店自提"), {},
         R"({"expressId":32,"id":4401,"logisticsNo":"","needLogistics":0,"sendRemark":"门店自提"})"},
    };
    for (const Case& c : cases) {
        auto* d = open();
        ASSERT_NE(d, nullptr) << c.name;
        // A toast left by the case before could otherwise pass for this one's.
        clearToast();
        if (c.courier >= 0) {
            d->expressSelect()->openMenu();
            ASSERT_EQ(d->expressSelect()->menuTexts(), (QStringList{QStringLiteral("顺丰速运"), QStringLiteral("圆通")}));
            d->expressSelect()->choose(c.courier);
        }
        if (!c.tracking.isEmpty()) d->trackingInput()->controller()->setText(c.tracking);
        // The text is set by code, so the test raises the field's change signal itself, as typing
        // would.
        if (!c.tracking.isEmpty()) emit d->trackingInput()->changed(c.tracking);
        if (!c.note.isEmpty()) d->remarkField()->controller()->setText(c.note);
        EXPECT_EQ(d->parcel().sendRemark, c.note) << c.name << ": the note is the parcel's at once";
        // Tapped after the courier was picked, so the last case can show that hiding the rows does
        // not clear the choice: the parcel has needLogistics 0 and still expressId 32.
        if (c.noLogistics) tapNow(d->noNeedChoice());
        EXPECT_EQ(d->expressRow()->isVisible(), !c.noLogistics) << c.name;
        EXPECT_EQ(d->trackingRow()->isVisible(), !c.noLogistics) << c.name;
        tapNow(d->footer()->confirmButton());
        spin(std::chrono::milliseconds(50));
        // A refusal leaves the dialog open, so the test closes it and waits for that before the
        // next case opens its own; otherwise the late closing could set closed for the wrong
        // dialog.
        if (!c.toast.isEmpty()) {
            EXPECT_EQ(toast(), c.toast) << c.name;
            EXPECT_FALSE(closed) << c.name;
            EXPECT_FALSE(handed.has_value()) << c.name;
            stack.pop();
            ASSERT_TRUE(waitFor([&] { return closed; }));
            flushDeletes();
            continue;
        }
        ASSERT_TRUE(waitFor([&] { return closed; })) << c.name;
        EXPECT_EQ(result, DialogResult(1));
        ASSERT_TRUE(handed.has_value()) << c.name;
        ASSERT_EQ(handed->size(), 1) << c.name;
        // The parcel is compared as text, so an extra, missing or renamed field fails as much as a
        // wrong value.
        EXPECT_EQ(json::toText(handed->first()), c.parcel) << c.name;
        flushDeletes();
    }
}

TEST_F(MallSendDialogTest, failed_couriers_leave_only_the_placeholder_and_the_note_is_cut_at_100) {
    auto* d = open(false);
    ASSERT_NE(d, nullptr);
    d->expressSelect()->openMenu();
    EXPECT_TRUE(d->expressSelect()->menuTexts().isEmpty());
    d->expressSelect()->closeMenu();
    EXPECT_TRUE(d->expressSelect()->layoutField()->showsPlaceholder());
    // A number is filled in but no courier can be picked, so the shipment is held back by the
    // courier check alone.
    d->trackingInput()->controller()->setText(QStringLiteral("X1"));
    emit d->trackingInput()->changed(QStringLiteral("X1"));
    tapNow(d->footer()->confirmButton());
    spin(std::chrono::milliseconds(50));
    EXPECT_EQ(toast(), QStringLiteral("请选择快递公司"));
    // Typed into the field, the 101st character does not arrive.
    d->remarkField()->editor()->setFocus();
    // Real key presses go to the inner editor, because the limit is to be met the way a cashier
    // meets it. 101 keys must leave exactly 100 characters in the parcel's note.
    QTest::keyClicks(d->remarkField()->editor(), QString(101, u'a'));
    EXPECT_LE(d->remarkField()->text().size(), 100);
    EXPECT_EQ(d->parcel().sendRemark.size(), 100);
    tapNow(d->footer()->cancelButton());
    ASSERT_TRUE(waitFor([&] { return closed; }));
    // Cancelling ends with 0, and the callback must not have run.
    EXPECT_EQ(result, DialogResult(0));
    EXPECT_FALSE(handed.has_value());
}

// The couriers come while the cashier is at the dialog: a menu opened before
// them stays open and offers them, and the tracking number typed meanwhile
// keeps its focus and every character.
TEST_F(MallSendDialogTest, the_couriers_arriving_keep_an_open_menu_and_the_number_being_typed) {
    using namespace std::chrono_literals;
    // open() answers without delay, so this opens the dialog by itself with an answer 600 ms away,
    // leaving time to act before the couriers arrive. The empty callback is enough since nothing
    // is confirmed here.
    const auto openSlow = [&] {
        backend.clearRules();
        backend.addRule({.method = "GET", .path = kExpressPath, .body = expressList(), .delay = 600ms});
        showMallOrderSendDialog(stack.currentPage(), mallOrder(), {});
        settleInput();
        return top<MallOrderSendDialog>();
    };
    // Builds a condition bound to the dialog passed in. The second half of the test reuses d for a
    // new dialog, so it has to ask for a new condition.
    const auto couriersIn = [](MallOrderSendDialog* d) {
        return [d] { return d->expressSelect()->options().size() == 2; };
    };

    MallOrderSendDialog* d = openSlow();
    ASSERT_NE(d, nullptr);
    QPointer<KeloFormSelect> select(d->expressSelect());
    EXPECT_TRUE(selectStaysOpen(
        select, [&] { return select && select->isOpen(); }, {}, couriersIn(d)));
    // The pointer would be null if the arriving couriers had replaced the select, and the open
    // menu would have gone with it.
    ASSERT_FALSE(select.isNull()) << "the answer made the select anew";
    EXPECT_EQ(d->expressSelect(), select.data());
    EXPECT_EQ(select->menuTexts(), (QStringList{QStringLiteral("顺丰速运"), QStringLiteral("圆通")}));
    select->choose(1);
    // Choosing from the menu that was opened before the answer must give the real courier id, 32
    // for the second entry.
    EXPECT_EQ(d->parcel().expressId.value_or(0), 32);
    stack.pop();
    flushDeletes();

    d = openSlow();
    ASSERT_NE(d, nullptr);
    // At key 1 typing pauses until the couriers are in, so the answer lands in the middle of the
    // number and the remaining keys come after it.
    const Typed typed = typeWhileBusy(d->trackingInput(), QStringLiteral("SF24"), [&](int key) {
        if (key == 1) {
            EXPECT_TRUE(waitFor(couriersIn(d)));
        }
    });
    EXPECT_TRUE(typed.focusKept) << "lost after key " << typed.lostAt;
    EXPECT_EQ(d->trackingInput()->text(), QStringLiteral("SF24"));
    // Field and parcel are checked separately: the text could survive on screen while the parcel
    // missed the characters typed after the update.
    EXPECT_EQ(d->parcel().logisticsNo, QStringLiteral("SF24"));
}

TEST_F(MallSendDialogTest, screenshots) {
    // Both fields must have the shared size kField in each language, so longer texts may not
    // stretch them. The first courier is chosen so that the picture shows a filled select.
    shootBothLanguages(QStringLiteral("mall_order_send_dialog"), [&] {
        auto* d = open();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->size(), QSize(540, 400));
        EXPECT_EQ(d->expressSelect()->size(), MallOrderSendDialog::kField);
        EXPECT_EQ(d->trackingInput()->size(), MallOrderSendDialog::kField);
        d->expressSelect()->choose(0);
    });
}

}  // namespace
}  // namespace kelo::test
