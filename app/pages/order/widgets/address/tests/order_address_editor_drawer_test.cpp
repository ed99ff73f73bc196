// The address editor: the held address copied once, the checks in their
// order with their toasts, the tag cleared by a second tap, the region
// notice before the region dialog, and the update sent under the detail
// state's operation guard, closing the drawer on success.
#include "order_widgets_test_support.h"
#include "pages/order/widgets/address/address_region_dialog.h"
#include "pages/order/widgets/address/order_address_editor_drawer.h"
#include "support/cashier.h"
#include "widgets/common/kelo_form_input.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_form_select.h"
#include "widgets/common/kelo_text_controller.h"

#include <QApplication>

namespace kelo::test {
namespace {

const QString kUpdatePath = QStringLiteral("api/order/v1/order/update-address");
const QString kDetailPath = QStringLiteral("api/order/v1/order/detail");

// The province text stays filled in whatever area is passed, so an order with area 0 still looks
// as if it had a region. The "no region" case counts on this: its toast has to come from
// addressArea, not from the text.
OrderDetailModel addressOrder(const char* name = "赵先生", const char* mobile = "13800001111", qint64 sex = 1, qint64 area = 330106) {
    OrderDetailModel o;
    o.id = 6601;
    o.orderType = 1;
    o.canEditAddress = 1;
    o.addressInfo.name = QString::fromUtf8(name);
    o.addressInfo.mobile = QString::fromUtf8(mobile);
    o.addressInfo.sex = sex;
    o.addressInfo.tag = 2;
    o.addressInfo.addressArea = area;
    o.addressInfo.provinceCityArea = QStringLiteral("浙江省 杭州市 西湖区");
    o.addressInfo.address = QStringLiteral("文三路 90 号");
    o.addressInfo.addressNumber = QStringLiteral("5幢 203");
    return o;
}

class AddressEditorTest : public OrderWidgetTest {
protected:
    // Takes an order the whole way to a visible drawer: the back end answers the detail request
    // with it, a new OrderDetailRp fetches it, and the drawer is built on that state. Making the
    // new rp destroys the one before, so a drawer from an earlier call, which was given a pointer
    // to it, has to be deleted first, as the loops below do.
    OrderAddressEditorDrawer* open(const OrderDetailModel& order) {
        backend.addRule({.method = "GET", .path = kDetailPath,
                         .body = Json::object({{"code", 0}, {"msg", ""}, {"data", order.toJson()}})});
        rp = std::make_unique<OrderDetailRp>();
        std::optional<bool> fetched;
        rp->fetch(order.id).then(&receiver, [&](bool ok) { fetched = ok; });
        // Waits until an answer has come; whether the fetch succeeded is not looked at. A drawer
        // built before this point would start without the order's address.
        EXPECT_TRUE(waitFor([&] { return fetched.has_value(); }));
        auto* d = new OrderAddressEditorDrawer(rp.get(), stack.currentPage());
        d->setFixedHeight(700);
        // Puts the drawer's right edge at x = 1024: one that is 400 px wide starts at 624.
        d->move(1024 - OrderAddressEditorDrawer::kWidth, 0);
        d->show();
        return d;
    }
    // Held by the fixture so that the state outlives open() and a test can still ask it
    // afterwards, as the refused update does with operating().
    std::unique_ptr<OrderDetailRp> rp;
};

TEST_F(AddressEditorTest, the_checks_run_in_order_with_their_toasts) {
    struct Case {
        const char* name;
        QString recipient;
        // -1 loads the order with sex 0, so no gender is chosen; 0 loads it with sex 1. No gender
        // chip is tapped in this test.
        int sex;  // 0: leave as loaded
        QString mobile;
        qint64 area;
        QString address;
        QString toast;  // empty: sent
    };
    const QString ok = QStringLiteral("13800001111");
    // The first two rows leave the later fields wrong as well, which is what proves the order: a
    // blank recipient comes with mobile "abc", area 0 and no address, yet the recipient's toast
    // must be the one shown. The mobile rows keep the other fields valid. In the blank address row
    // the mobile has spaces around it and still passes its check.
    const QList<Case> cases{
        {"blank recipient", QStringLiteral("  "), 0, QStringLiteral("abc"), 0, {}, QStringLiteral("请填写收货人")},
        {"no gender", QStringLiteral("赵先生"), -1, QStringLiteral("abc"), 0, {}, QStringLiteral("请选择性别")},
        {"mobile \"-\"", QStringLiteral("-"), 0, QStringLiteral("-"), 330106, QStringLiteral("文三路"), QStringLiteral("请填写正确的手机号")},
        {"mobile of ten digits", QStringLiteral("赵先生"), 0, QStringLiteral("1380000111"), 330106, QStringLiteral("文三路"),
         QStringLiteral("请填写正确的手机号")},
        {"mobile of twelve digits", QStringLiteral("赵先生"), 0, QStringLiteral("138000011112"), 330106, QStringLiteral("文三路"),
         QStringLiteral("请填写正确的手机号")},
        {"mobile starting with 2", QStringLiteral("赵先生"), 0, QStringLiteral("23800001111"), 330106, QStringLiteral("文三路"),
         QStringLiteral("请填写正确的手机号")},
        {"mobile with country code", QStringLiteral("赵先生"), 0, QStringLiteral("+8613800001111"), 330106, QStringLiteral("文三路"),
         QStringLiteral("请填写正确的手机号")},
        {"no region", QStringLiteral("赵先生"), 0, ok, 0, QStringLiteral("文三路"), QStringLiteral("请选择所在地区")},
        {"blank address", QStringLiteral("赵先生"), 0, QStringLiteral(" 13800001111 "), 330106, QStringLiteral("   "),
         QStringLiteral("请填写详细地址")},
        {"\"-\" passes as a recipient", QStringLiteral("-"), 0, ok, 330106, QStringLiteral("文三路"), {}},
    };
    // One update rule serves every pass, while open() adds a further detail rule each time. The
    // cases therefore rely on the latest rule answering: the last row needs area 330106 although
    // earlier rows registered area 0.
    backend.addRule({.method = "POST", .path = kUpdatePath, .body = Json::object({{"code", 0}, {"msg", ""}})});
    for (const Case& c : cases) {
        // The checks below count updates per case, so a request sent by an earlier pass must not
        // be left in the record.
        backend.clearRequests();
        // "x" and "1" are overwritten by the setText calls below; what this order really supplies
        // is the gender and the region, which the test does not enter through the drawer.
        auto order = addressOrder("x", "1", c.sex == -1 ? 0 : 1, c.area);
        auto* d = open(order);
        d->nameInput()->controller()->setText(c.recipient);
        d->mobileInput()->controller()->setText(c.mobile);
        d->addressInput()->controller()->setText(c.address);
        // Four mobile rows in a row expect the same text, so a toast left over from the previous
        // case would make the next one pass without any check having run.
        clearToast();
        tapNow(d->confirmButton());
        // Gives a request sent by mistake time to reach the back end; without the pause the check
        // that none was sent could pass too early.
        spin(std::chrono::milliseconds(50));
        if (!c.toast.isEmpty()) {
            EXPECT_EQ(toast(), c.toast) << c.name;
            EXPECT_TRUE(backend.requestsTo(kUpdatePath).isEmpty()) << c.name;
            EXPECT_FALSE(d->closed()) << c.name;
        } else {
            ASSERT_TRUE(waitFor([&] { return d->closed(); })) << c.name;
            EXPECT_EQ(backend.requestsTo(kUpdatePath).size(), 1) << c.name;
        }
        // Has to come before the next open(), which destroys the state this drawer was given.
        delete d;
    }
}

TEST_F(AddressEditorTest, the_request_carries_the_trimmed_texts_and_a_cleared_tag) {
    // The delay keeps the first update under way while Confirm is tapped again, so the second tap
    // meets an operation still running instead of a closed drawer.
    backend.addRule({.method = "POST", .path = kUpdatePath, .body = Json::object({{"code", 0}, {"msg", ""}}),
                     .delay = std::chrono::milliseconds(200)});
    auto* d = open(addressOrder());
    EXPECT_EQ(d->regionText(), QStringLiteral("浙江省 杭州市 西湖区"));
    EXPECT_EQ(d->tag(), 2);
    tapNow(d->tagChip(2));
    EXPECT_EQ(d->tag(), 0) << "the chosen tag tapped again";
    tapNow(d->sexChip(2));
    d->nameInput()->controller()->setText(QStringLiteral("  赵女士 "));
    // The unit number may be blank: a single space is trimmed away, no toast stops the update, and
    // the field is sent as "" and not left out.
    d->addressNumberInput()->controller()->setText(QStringLiteral(" "));
    tapNow(d->confirmButton());
    tapNow(d->confirmButton());  // the detail state's guard refuses the second
    ASSERT_TRUE(waitFor([&] { return d->closed(); }));
    ASSERT_EQ(backend.requestsTo(kUpdatePath).size(), 1);
    // Compared byte for byte, so the order of the keys counts too; they stand in alphabetical
    // order. The cleared tag is sent as 0, and "  赵女士 " arrives without its spaces.
    EXPECT_EQ(lastBody(kUpdatePath),
              QByteArray(R"({"address":"文三路 90 号","addressArea":330106,"addressNumber":"","mobile":"13800001111",)"
                         R"("name":"赵女士","orderId":6601,"sex":2,"tag":0})"));
}

TEST_F(AddressEditorTest, a_refused_update_keeps_the_drawer_and_typed_mobiles_keep_digits_only) {
    // The refusal lies in the answer's code, 400 in the body, not in a request that fails to
    // arrive.
    backend.addRule({.method = "POST", .path = kUpdatePath, .body = Json::object({{"code", 400}, {"msg", "no"}})});
    // A loaded "-" is shown as it came, even in the mobile field: the digit filter tried below
    // acts on typed keys. The controller passes it by as well, as the twelve-digit case above
    // needs.
    auto* d = open(addressOrder("-", "-", 0, 330106));
    EXPECT_EQ(d->nameInput()->text(), QStringLiteral("-"));
    EXPECT_EQ(d->mobileInput()->text(), QStringLiteral("-"));
    EXPECT_EQ(d->sex(), 0);
    d->mobileInput()->controller()->clear();
    d->mobileInput()->field()->editor()->setFocus();
    // The keys hold fifteen digits, 861380000111122, once "+" and "a" are dropped. The first
    // eleven, 86138000011, stay and the last four, 1122, are refused.
    QTest::keyClicks(d->mobileInput()->field()->editor(), QStringLiteral("+86a1380000111122"));
    EXPECT_EQ(d->mobileInput()->text(), QStringLiteral("86138000011")) << "digits only, eleven at most";
    // The typed digits start with 8 and would fail the mobile check, and the order was loaded with
    // sex 0. Both have to be put right, or the update would never be sent.
    d->mobileInput()->controller()->setText(QStringLiteral("13800001111"));
    tapNow(d->sexChip(1));
    tapNow(d->confirmButton());
    ASSERT_TRUE(waitFor([&] { return backend.requestsTo(kUpdatePath).size() == 1; }));
    // The wait above ends when the request is recorded, which may be before its answer is handled.
    // The pause lets the refusal arrive, so that the drawer is seen open after it and the
    // operation guard is seen released.
    spin(std::chrono::milliseconds(100));
    EXPECT_FALSE(d->closed());
    EXPECT_FALSE(rp->operating());
}

TEST_F(AddressEditorTest, long_typed_texts_stop_at_their_limits_and_emoji_reach_the_back_end_whole) {
    backend.addRule({.method = "POST", .path = kUpdatePath, .body = Json::object({{"code", 0}, {"msg", ""}})});
    auto* d = open(addressOrder());
    struct Field {
        KeloFormInput* input;
        int limit;
    };
    for (const Field& f : {Field{d->nameInput(), 15}, Field{d->addressInput(), 50}, Field{d->addressNumberInput(), 50}}) {
        f.input->controller()->clear();
        f.input->field()->editor()->setFocus();
        // 500 keys are far more than either limit, so the text can stop at 15 or 50 only because
        // the field cuts it.
        QTest::keyClicks(f.input->field()->editor(), QString(500, u'x'));
        EXPECT_EQ(f.input->text().size(), f.limit);
    }
    // The emoji takes two UTF-16 units in a QString, so the name has size 3. A conversion that
    // split the pair would not give back the same text from the parsed body.
    d->nameInput()->controller()->setText(QStringLiteral("赵😀"));
    d->addressInput()->controller()->setText(QStringLiteral("🍜面馆 2 楼"));
    tapNow(d->confirmButton());
    ASSERT_TRUE(waitFor([&] { return d->closed(); }));
    const auto body = Json::parse(backend.requestsTo(kUpdatePath).last().body);
    ASSERT_TRUE(body.ok());
    EXPECT_EQ((*body)[u"name"].toString(), QStringLiteral("赵😀"));
    EXPECT_EQ((*body)[u"address"].toString(), QStringLiteral("🍜面馆 2 楼"));
    // The fifty characters typed in the loop were never replaced, so this also shows that a text
    // at its full limit is sent uncut.
    EXPECT_EQ((*body)[u"addressNumber"].toString(), QString(50, u'x'));
}

TEST_F(AddressEditorTest, the_region_notice_comes_first_and_the_chosen_region_replaces_the_old) {
    backend.addRule({.method = "GET", .path = QStringLiteral("api/common/v1/address/province"),
                     .body = Json::object({{"code", 0}, {"msg", ""},
                                           {"data", Json::object({{"data", Json::array({Json::object({{"code", 330000}, {"name", "浙江省"}})})}})}})});
    backend.addRule({.method = "GET", .path = QStringLiteral("api/common/v1/address/city"),
                     .body = Json::object({{"code", 0}, {"msg", ""},
                                           {"data", Json::object({{"data", Json::array({Json::object({{"code", 330100}, {"name", "杭州市"}})})}})}})});
    // Two districts are offered so that there is one to change to; the province and the city have
    // a single entry each and stay the same.
    backend.addRule({.method = "GET", .path = QStringLiteral("api/common/v1/address/area"),
                     .body = Json::object({{"code", 0}, {"msg", ""},
                                           {"data", Json::object({{"data", Json::array({Json::object({{"code", 330106}, {"name", "西湖区"}}),
                                                                                        Json::object({{"code", 330108}, {"name", "滨江区"}})})}})}})});
    auto* d = open(addressOrder());
    tapNow(d->regionRow());
    spin(std::chrono::milliseconds(50));
    auto* notice = top<KeloAlertCustom>();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->header()->titleLabel()->shownText(), QStringLiteral("提示"));
    tapNow(notice->footer()->cancelButton());
    spin(std::chrono::milliseconds(100));
    EXPECT_EQ(top<AddressRegionDialog>(), nullptr) << "declined: no region dialog";
    EXPECT_EQ(d->addressArea(), 330106);

    // Declining is not remembered: the second tap on the row must bring the notice up again before
    // the region dialog.
    tapNow(d->regionRow());
    spin(std::chrono::milliseconds(50));
    ASSERT_NE(top<KeloAlertCustom>(), nullptr);
    tapNow(top<KeloAlertCustom>()->footer()->confirmButton());
    ASSERT_TRUE(waitFor([&] { return top<AddressRegionDialog>() != nullptr; }));
    auto* region = top<AddressRegionDialog>();
    // The chosen district is read, and another selected, only after loading ends, when the three
    // lists have been answered.
    ASSERT_TRUE(waitFor([&] { return !region->loading(); }));
    EXPECT_EQ(region->chosenDistrict(), 330106);
    region->selectDistrict(330108);
    region->confirm();
    ASSERT_TRUE(waitFor([&] { return d->addressArea() == 330108; }));
    // Only the district was changed, yet the full text is rebuilt from the names in the three
    // answers, joined by spaces.
    EXPECT_EQ(d->regionText(), QStringLiteral("浙江省 杭州市 滨江区"));
}

// The region notice open when the language switches: its title, message
// and buttons read in English at once, and Confirm still leads on.
TEST_F(AddressEditorTest, the_region_notice_follows_a_language_switch) {
    auto* d = open(addressOrder());
    tapNow(d->regionRow());
    spin(std::chrono::milliseconds(50));
    auto* notice = top<KeloAlertCustom>();
    ASSERT_NE(notice, nullptr);
    // Without this check the one after the switch would prove nothing, since a notice that never
    // showed Chinese would pass it too.
    ASSERT_FALSE(showsNoChinese(notice)) << "it reads Chinese first";
    LocaleSettings::instance().setLocale(AppLocale::en);
    QCoreApplication::processEvents();
    // The same pointer on top means the open notice changed its texts and was not replaced by a
    // new one.
    ASSERT_EQ(top<KeloAlertCustom>(), notice);
    EXPECT_TRUE(showsNoChinese(notice));
    EXPECT_EQ(notice->contentLabel()->text(), t().order.addressEditor.regionConfirm);
    expectLayoutClean(notice, QStringLiteral("region notice en"));
    tapNow(notice->footer()->confirmButton());
    // No region lists are registered in this test, so it asks only that the dialog appears, not
    // what it offers.
    EXPECT_TRUE(waitFor([&] { return top<AddressRegionDialog>() != nullptr; }));
}

// The cashier types a new street address while the language is switched to
// English: the title, the labels, the chips, the unit number's hint and the
// button change in place; the typed text, the caret, the focus and the
// chosen chips stay.
TEST_F(AddressEditorTest, a_language_switch_while_typing_keeps_the_text_the_caret_and_the_focus) {
    // The customer's data is in Latin letters, so any Chinese still found after the switch must be
    // a text of the drawer's own.
    OrderDetailModel order = addressOrder("Mr Zhao");
    order.addressInfo.provinceCityArea = QStringLiteral("Zhejiang Hangzhou Xihu");
    order.addressInfo.address = QStringLiteral("90 Wensan Road");
    order.addressInfo.addressNumber.clear();  // its hint shows
    auto* d = open(order);
    settleInput();
    ASSERT_FALSE(showsNoChinese(d)) << "it reads Chinese first";
    tapNow(d->tagChip(3));
    // A QPointer turns null when its widget is deleted, so the later check tells a chip that was
    // renamed in place from one that was made anew.
    const QPointer<KeloTapArea> chip = d->tagChip(3);
    d->addressInput()->controller()->clear();
    // The language changes in the middle of the typing, when the callback gets key 3, so keys
    // arrive both before and after it. "12 Main St" has ten characters, which puts the caret at
    // 10, the end of the text.
    const Typed typed = typeWhileBusy(d->addressInput(), QStringLiteral("12 Main St"), [&](int key) {
        if (key == 3) LocaleSettings::instance().setLocale(AppLocale::en);
    });
    EXPECT_TRUE(typed.focusKept) << "lost after key " << typed.lostAt;
    EXPECT_EQ(d->addressInput()->text(), QStringLiteral("12 Main St"));
    EXPECT_EQ(d->addressInput()->field()->lineEdit()->cursorPosition(), 10);
    EXPECT_EQ(QApplication::focusWidget(), d->addressInput()->field()->editor());
    EXPECT_TRUE(showsNoChinese(d));
    EXPECT_TRUE(showsText(d, t().order.addressEditor.addressNumberHint));
    EXPECT_TRUE(showsText(d, t().order.addressEditor.recipient));
    EXPECT_FALSE(chip.isNull());
    EXPECT_EQ(d->tag(), 3);
    EXPECT_EQ(d->sex(), 1);
    EXPECT_EQ(chip->accessibleName(), t().order.addressEditor.school);
    EXPECT_EQ(d->confirmButton()->spec().text, t().common.confirm);
    EXPECT_EQ(d->nameInput()->text(), QStringLiteral("Mr Zhao"));
    expectLayoutClean(&stack, QStringLiteral("address editor switched to English"));
}

TEST_F(AddressEditorTest, screenshots) {
    for (auto [locale, suffix] : {std::pair{AppLocale::zh, "zh"}, std::pair{AppLocale::en, "en"}}) {
        LocaleSettings::instance().setLocale(locale);
        auto* d = open(addressOrder());
        EXPECT_EQ(d->width(), 400);
        EXPECT_EQ(d->confirmButton()->size(), OrderAddressEditorDrawer::kConfirm);
        EXPECT_EQ(d->tagChip(1)->size(), OrderAddressEditorDrawer::kChip);
        // A label longer than the chip widens it, at the same 14 px as the others.
        for (int value : {1, 2, 3}) {
            KeloTapArea* chip = d->tagChip(value);
            EXPECT_EQ(chip->font().pixelSize(), 14);
            EXPECT_EQ(chip->height(), OrderAddressEditorDrawer::kChip.height());
            // The chip must leave at least 8 px beyond its own text: a label 60 px wide asks for a
            // chip of 68 px or more.
            EXPECT_GE(chip->width(), keloTextWidth(chip->font(), chip->accessibleName()) + 8) << value;
        }
        shoot(QStringLiteral("order_address_editor_drawer_") + QLatin1StringView(suffix));
        // The region notice over it, its message whole in both languages.
        tapNow(d->regionRow());
        ASSERT_TRUE(waitFor([&] { return top<KeloAlertCustom>() != nullptr; }));
        shoot(QStringLiteral("order_address_region_notice_") + QLatin1StringView(suffix));
        while (stack.dialogCount() > 0) stack.pop();
        delete d;
    }
    // LocaleSettings is one shared instance and the loop ends in English, so Chinese is put back
    // here.
    LocaleSettings::instance().setLocale(AppLocale::zh);
}

}  // namespace
}  // namespace kelo::test
