// The delivery dialog: the send info shown, self-delivery by the platform
// list or the order type, rows by platform type, the fee quotes (a superseded
// answer dropped, a failed one keeping the quotes), the freight estimate, the
// courier selector, the checks and the send map handed over.
#include "order_widgets_test_support.h"
#include "pages/order/widgets/delivery/delivery_fee_ls_rp.h"
#include "pages/order/widgets/delivery/delivery_form_parts.h"
#include "pages/order/widgets/delivery/logistic_selector.h"
#include "pages/order/widgets/delivery/order_delivery_dialog.h"
#include "support/cashier.h"
#include "widgets/common/kelo_checkbox.h"
#include "widgets/common/kelo_form_select.h"
#include "widgets/common/kelo_table.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>

namespace kelo::test {
namespace {

// Drives the delivery dialog, its freight estimate and its courier selector against a fake
// backend. Opening the dialog fetches the send info, which fills the address texts and the
// platform list; choosing platform type 7 or 8 or a send mode may fetch fee quotes, and those feed
// both the estimate and the selector. Confirm checks the choices and passes the send map to the
// caller, whose answer decides whether the dialog closes. The fixture records that map as text, so
// the tests compare exact bytes.
const QString kSendInfoPath = QStringLiteral("api/order/v1/order/send-info");
const QString kFeePath = QStringLiteral("api/order/v1/order/orderCalculationDeliveryFee");
const QString kFee8Path = QStringLiteral("api/order/v1/order/OrderCalculationRodazurededarDeliveryFee");

// The platform list and the unit number vary from test to test; the rest of the address is fixed.
// An empty number is how the dash in the shown address is tried out.
Json sendInfo(Json platforms, QString number = QStringLiteral("3 楼")) {
    return Json::object({{"code", 0},
                         {"msg", ""},
                         {"data", Json::object({{"address", Json::object({{"address", "文三路 90 号"},
                                                                           {"addressNumber", number},
                                                                           {"mobile", "13800001111"},
                                                                           {"name", "张先生"},
                                                                           {"sex", 1},
                                                                           {"tag", 0}})},
                                                {"deliverList", std::move(platforms)}})}});
}

Json platform(const char* name, int type) { return Json::object({{"deliverName", name}, {"deliverType", type}}); }

// The types are not in numeric order, so the tests look a platform up by its type and not by a
// fixed index.
Json allPlatforms() {
    return Json::array({platform("达达", 2), platform("顺丰同城", 3), platform("聚合配送", 7), platform("麦芽田", 8),
                        platform("其他", 5)});
}

// The first amount is the caller's mark: a test that sets up several answers can tell from it
// which one the dialog holds. Of the two codes "12" reads as a number and "uu" does not, which
// matters for the code list in the send map.
Json quotes7(double first) {
    return Json::object({{"code", 0},
                         {"msg", ""},
                         {"data", Json::object({{"list", Json::array({Json::object({{"amount", first}, {"name", "闪送"}, {"value", "12"}}),
                                                                      Json::object({{"amount", 9.5}, {"name", "UU跑腿"}, {"value", "uu"}})})}})}});
}

class DeliveryDialogTest : public OrderWidgetTest {
protected:
    // Fee rules are added by the test beforehand, so this one only adds the send info and clears
    // nothing; a test that opens several dialogs with different infos clears the rules itself. The
    // caller's part is played by onConfirm, which records the map and replies with answer as it
    // stands when Confirm is tapped.
    OrderDeliveryDialog* open(const Json& info, qint64 orderType = 1) {
        backend.addRule({.method = "GET", .path = kSendInfoPath, .body = info});
        closed = false;
        sent.reset();
        showOrderDeliveryDialog(stack.currentPage(), {.orderId = 7001, .orderType = orderType, .onConfirm = [this](const Json& m) {
                                                          sent = Json::write(m);
                                                          return Future<bool>::ready(answer);
                                                      }})
            .then(&receiver, [this](DialogResult r) {
                result = r;
                closed = true;
            });
        spin(std::chrono::milliseconds(50));
        auto* d = top<OrderDeliveryDialog>();
        // Some infos are meant not to load, so a request that was seen also ends the wait. The
        // pause after it lets the answer be handled before the test looks at the dialog.
        EXPECT_TRUE(waitFor([&] { return d && (d->loaded() || !backend.requestsTo(kSendInfoPath).isEmpty()); }));
        spin(std::chrono::milliseconds(100));
        return d;
    }
    // Gives the position in the loaded list, or -1 when no platform has that type; choosePlatform
    // takes this position and not the type.
    int platformIndex(OrderDeliveryDialog* d, qint64 type) {
        for (int i = 0; i < d->platforms().size(); ++i)
            if (d->platforms()[i].deliverType == type) return i;
        return -1;
    }
    DialogResult result;
    bool closed = false;
    // What the caller replies to Confirm: true closes the dialog, false keeps it open.
    bool answer = true;
    std::optional<QByteArray> sent;
};

TEST_F(DeliveryDialogTest, the_send_info_fills_the_texts_and_the_send_map_follows_the_choice) {
    backend.addRule({.method = "POST", .path = kFeePath, .body = quotes7(6)});
    auto* d = open(sendInfo(allPlatforms()));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->size(), QSize(400, 340));
    EXPECT_EQ(d->body()->height(), OrderDeliveryDialog::kBodyHeight);
    EXPECT_EQ(d->header()->height(), 68);
    EXPECT_EQ(d->footer()->confirmButton()->size(), QSize(96, 38));
    // The order is asked for by id alone in the query.
    EXPECT_EQ(backend.requestsTo(kSendInfoPath).last().query, QStringLiteral("id=7001"));
    EXPECT_EQ(d->addressTexts().value(QStringLiteral("memberName")), QStringLiteral("张先生"));
    // Address and unit number are joined with nothing between them.
    EXPECT_EQ(d->addressShown(), QStringLiteral("文三路 90 号3 楼"));
    EXPECT_FALSE(d->selfDelivery());
    EXPECT_EQ(d->platformField()->shownText(), QStringLiteral("请选择"));
    // Nothing is chosen yet, so Confirm must stop at the platform check and the caller must not be
    // called.
    tapNow(d->footer()->confirmButton());
    EXPECT_EQ(toast(), QStringLiteral("请选择配送平台"));
    EXPECT_FALSE(sent.has_value());

    struct Case {
        qint64 type;
        bool direct, modes;
        QStringList modeTexts;
    };
    // Types 2 and 3 show the direct delivery row, 7 and 8 the mode row and the estimate button,
    // and 5 none of them. Type 7 comes last on purpose: the steps after the loop go on with the
    // platform it leaves chosen.
    const QList<Case> cases{
        {2, true, false, {}},
        {3, true, false, {}},
        {5, false, false, {}},
        {8, false, true, {QStringLiteral("系统分配"), QStringLiteral("指派")}},
        {7, false, true, {QStringLiteral("门店默认"), QStringLiteral("省钱"), QStringLiteral("最快"), QStringLiteral("指派"),
                          QStringLiteral("价格从低到高依次呼叫")}},
    };
    for (const Case& c : cases) {
        d->choosePlatform(platformIndex(d, c.type));
        spin(std::chrono::milliseconds(100));
        EXPECT_EQ(d->directRow()->isVisible(), c.direct) << c.type;
        EXPECT_EQ(d->modeRow()->isVisible(), c.modes) << c.type;
        EXPECT_EQ(d->footer()->estimateButton()->isVisible(), c.modes) << c.type;
        // The couriers stay hidden on each platform at first, because a platform starts in mode 0
        // and the row belongs to the assigned mode.
        EXPECT_FALSE(d->courierRow()->isVisible()) << c.type;
        QStringList texts;
        for (const auto& o : deliverySendOrderModeOptions(c.type)) texts << o.label;
        if (c.modes) {
            EXPECT_EQ(texts, c.modeTexts) << c.type;
        }
    }
    // Type 7, Assigned: the couriers are required.
    d->chooseSendOrderMode(3);
    // Type 7 asked for quotes once when it was chosen in mode 0 and asks again for mode 3, which
    // makes two requests.
    ASSERT_TRUE(waitFor([&] { return backend.requestsTo(kFeePath).size() >= 2; }));
    spin(std::chrono::milliseconds(100));
    EXPECT_FALSE(stack.overlay()->isLoading());
    EXPECT_TRUE(d->courierRow()->isVisible());
    EXPECT_EQ(lastBody(kFeePath), QByteArray(R"({"orderId":7001,"dispatchMode":3})"));
    clearToast();
    tapNow(d->footer()->confirmButton());
    EXPECT_EQ(toast(), QStringLiteral("请选择发单快递"));
    // Codes and label are set directly here; the selector that normally supplies them has its own
    // test below.
    d->setCouriers({QStringLiteral("12"), QStringLiteral("uu")}, QStringLiteral("闪送，UU跑腿"));
    // The direct delivery row is hidden for type 7, yet the value goes into the map all the same.
    d->setDirectDelivery(1);
    tapNow(d->footer()->confirmButton());
    ASSERT_TRUE(waitFor([&] { return closed; }));
    EXPECT_EQ(result, DialogResult(1));
    ASSERT_TRUE(sent.has_value());
    // The codes appear twice: joined as "12,uu", and as a list of numbers in which "12" becomes 12
    // and "uu", which is no number, becomes null. The null keeps both forms at the same length.
    EXPECT_EQ(*sent, QByteArray(R"({"id":7001,"deliveryType":7,"sendOrderLogistic":"12,uu","sendOrderMode":3,)"
                                R"("rodazurededarDeliveryCode":[12,null],"isDirectDelivery":1})"));
}

TEST_F(DeliveryDialogTest, switching_platforms_resets_the_mode_but_keeps_couriers_and_direct_delivery) {
    backend.addRule({.method = "POST", .path = kFeePath, .body = quotes7(6)});
    auto* d = open(sendInfo(allPlatforms()));
    d->choosePlatform(platformIndex(d, 2));
    tapNow(d->directYes());
    EXPECT_EQ(d->directDelivery(), 1);
    d->choosePlatform(platformIndex(d, 7));
    EXPECT_FALSE(d->directRow()->isVisible());
    d->chooseSendOrderMode(3);
    // Two requests, one for choosing type 7 and one for mode 3. The loading overlay must be gone
    // as well before the test goes on.
    ASSERT_TRUE(waitFor([&] { return !stack.overlay()->isLoading() && backend.requestsTo(kFeePath).size() == 2; }));
    d->setCouriers({QStringLiteral("12")}, QStringLiteral("闪送"));
    EXPECT_EQ(d->courierField()->shownText(), QStringLiteral("闪送"));
    d->choosePlatform(platformIndex(d, 5));
    EXPECT_EQ(d->sendOrderMode(), 0);
    EXPECT_FALSE(d->courierRow()->isVisible());
    // Type 5 shows neither couriers nor direct delivery, but both keep their earlier values in the
    // map; only the mode has gone from 3 back to 0.
    EXPECT_EQ(Json::write(d->sendMap()), QByteArray(R"({"id":7001,"deliveryType":5,"sendOrderLogistic":"12","sendOrderMode":0,)"
                                                    R"("rodazurededarDeliveryCode":[12],"isDirectDelivery":1})"));
    // The record also holds the earlier requests, so the count is taken before the switch and
    // compared after it.
    const int fetchesBefore = int(backend.requestsTo(kFeePath).size());
    d->choosePlatform(platformIndex(d, 2));
    spin(std::chrono::milliseconds(100));
    EXPECT_EQ(backend.requestsTo(kFeePath).size(), fetchesBefore) << "no quotes for platforms without modes";
}

TEST_F(DeliveryDialogTest, self_delivery_by_the_list_or_the_order_type) {
    struct Case {
        const char* name;
        Json platforms;
        qint64 orderType;
        bool self;
    };
    // A single platform of type -1 means self-delivery, and order type 5 means it whatever the
    // list holds. Type -1 beside another platform does not, so there the cashier still has to
    // choose.
    const QList<Case> cases{
        {"one platform of type -1", Json::array({platform("门店自配送", -1)}), 1, true},
        {"order type 5 with platforms", allPlatforms(), 5, true},
        {"type -1 among others", Json::array({platform("门店自配送", -1), platform("达达", 2)}), 1, false},
    };
    for (const Case& c : cases) {
        backend.clearRules();
        auto* d = open(sendInfo(c.platforms, QString()), c.orderType);
        ASSERT_NE(d, nullptr) << c.name;
        EXPECT_EQ(d->selfDelivery(), c.self) << c.name;
        EXPECT_EQ(d->selfDeliveryLabel()->isVisible(), c.self) << c.name;
        EXPECT_EQ(d->addressShown(), QStringLiteral("文三路 90 号-")) << c.name << ": an empty unit number is \"-\"";
        tapNow(d->footer()->confirmButton());
        if (c.self) {
            ASSERT_TRUE(waitFor([&] { return closed; })) << c.name;
            // Self-delivery needs no choice: the type is -1 even for order type 5 with five other
            // platforms listed, and the remaining fields keep their defaults, with an empty code
            // list.
            EXPECT_EQ(*sent, QByteArray(R"({"id":7001,"deliveryType":-1,"sendOrderLogistic":"","sendOrderMode":0,)"
                                        R"("rodazurededarDeliveryCode":[],"isDirectDelivery":0})"))
                << c.name;
        } else {
            // Without self-delivery Confirm is refused and the dialog stays, so the test has to
            // close it before the next case.
            EXPECT_EQ(toast(), QStringLiteral("请选择配送平台")) << c.name;
            stack.pop();
            ASSERT_TRUE(waitFor([&] { return closed; }));
        }
        flushDeletes();
    }
}

TEST_F(DeliveryDialogTest, an_answer_without_a_recipient_key_or_the_platform_list_loads_nothing) {
    // Every key of the address and the platform list are required: such an
    // answer is no answer, and the texts stay dashes. Empty texts are values.
    struct Case {
        const char* what;
        const char* path;  // "address/<key>" or "deliverList"; empty: the texts are empty
        bool loads;
    };
    for (const Case& c : {Case{"no mobile", "address/mobile", false}, Case{"no unit number", "address/addressNumber", false},
                          Case{"no name", "address/name", false}, Case{"no platform list", "deliverList", false},
                          Case{"empty texts", "", true}}) {
        // Starts from an answer that would load and spoils one thing in it, so a failed load can
        // only come from that one change.
        Json data = sendInfo(Json::array({platform("门店自配送", -1)}))[QStringLiteral("data")];
        Json address = data[QStringLiteral("address")];
        const QString path = QString::fromLatin1(c.path);
        if (path.startsWith(QStringLiteral("address/"))) {
            // "address/" has 8 characters, so mid(8) leaves the key: "address/mobile" gives
            // "mobile".
            address.remove(path.mid(8));
        } else if (path.isEmpty()) {
            for (const char* k : {"address", "addressNumber", "mobile", "name"}) address.set(QString::fromLatin1(k), Json(QString()));
        } else {
            data.remove(path);
        }
        // The address was edited apart from the data, so it is put back before the answer is
        // built.
        data.set(QStringLiteral("address"), address);
        backend.clearRules();
        auto* d = open(Json::object({{"code", 0}, {"msg", ""}, {"data", data}}));
        ASSERT_NE(d, nullptr) << c.what;
        // This is the check that tells the cases apart: the texts below read as a dash both when
        // nothing was loaded and when the loaded texts are empty.
        EXPECT_EQ(d->loaded(), c.loads) << c.what;
        // The default given to value() stands for a key that was never set, so an absent text and
        // a stored dash pass alike.
        EXPECT_EQ(d->addressTexts().value(QStringLiteral("memberName"), QStringLiteral("-")), QStringLiteral("-")) << c.what;
        EXPECT_EQ(d->addressTexts().value(QStringLiteral("mobile"), QStringLiteral("-")), QStringLiteral("-")) << c.what;
        stack.pop();
        ASSERT_TRUE(waitFor([&] { return closed; })) << c.what;
        flushDeletes();
    }
}

TEST_F(DeliveryDialogTest, an_empty_platform_list_closes_a_second_after_the_toast_and_a_failed_send_stays) {
    auto* d = open(sendInfo(Json::array()));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(toast(), QStringLiteral("门店未绑定配送平台"));
    // 700 ms after open() has returned the dialog must still be there for the toast to be read;
    // the wait below then allows one more second for it to close by itself.
    spin(std::chrono::milliseconds(700));
    EXPECT_FALSE(closed);
    ASSERT_TRUE(waitFor([&] { return closed; }, std::chrono::milliseconds(1000)));

    backend.clearRules();
    answer = false;
    // A self-delivery order needs no choice, so one tap on Confirm reaches the caller, which now
    // answers false.
    auto* e = open(sendInfo(Json::array({platform("门店自配送", -1)})));
    tapNow(e->footer()->confirmButton());
    spin(std::chrono::milliseconds(100));
    EXPECT_TRUE(sent.has_value());
    EXPECT_FALSE(closed) << "the caller's refusal keeps the choices";
}

TEST_F(DeliveryDialogTest, quotes_of_a_superseded_choice_are_dropped_and_a_failure_keeps_the_quotes) {
    // The mode-0 answer comes late; the mode-3 answer, asked later, wins.
    backend.addRule({.method = "POST", .path = kFeePath, .delay = std::chrono::milliseconds(400), .respond = [](const fixture::RecordedRequest& r) {
                         // The answer is marked by the mode asked for: a first amount of 3 belongs
                         // to mode 3 and 99 to any other, so the amount held later shows whose
                         // quotes they are.
                         const bool three = r.body.contains("\"dispatchMode\":3");
                         fixture::FixtureReply reply;
                         reply.body = quotes7(three ? 3 : 99);
                         return reply;
                     }});
    auto* d = open(sendInfo(allPlatforms()));
    d->choosePlatform(platformIndex(d, 7));
    spin(std::chrono::milliseconds(50));
    d->chooseSendOrderMode(3);
    ASSERT_TRUE(waitFor([&] { return backend.requestsTo(kFeePath).size() == 2; }));
    // Longer than the 400 ms delay of either answer, so both have come in before the quotes are
    // read.
    spin(std::chrono::milliseconds(900));
    ASSERT_EQ(d->fees()->state().list.size(), 2);
    EXPECT_EQ(d->fees()->state().list.first().amount, 3) << "the later request's quotes stand";
    // The dropped request must not leave its loading overlay behind.
    EXPECT_FALSE(stack.overlay()->isLoading());

    // A refused fetch keeps them and the estimate shows them.
    backend.clearRules();
    backend.addRule({.method = "POST", .path = kFeePath, .body = Json::object({{"code", 500}, {"msg", "busy"}})});
    // The new mode asks for quotes again and is refused, so the estimate has nothing but the
    // earlier quotes to show.
    d->chooseSendOrderMode(1);
    tapNow(d->footer()->estimateButton());
    ASSERT_TRUE(waitFor([&] { return top<RirUdEvorFreightDialog>() != nullptr; }));
    EXPECT_FALSE(stack.overlay()->isLoading());
    EXPECT_EQ(lastBody(kFeePath), QByteArray(R"({"orderId":7001,"dispatchMode":1})"));
    auto* freight = top<RirUdEvorFreightDialog>();
    EXPECT_EQ(freight->size(), QSize(400, 350));
    ASSERT_EQ(freight->table()->rowCount(), 2);
    // The quote from mode 3, still there after the refusal; a whole amount is written with one
    // decimal.
    EXPECT_EQ(freight->table()->cellText(0, QStringLiteral("amount")), QStringLiteral("3.0"));
    EXPECT_EQ(freight->table()->cellText(1, QStringLiteral("name")), QStringLiteral("UU跑腿"));
    EXPECT_EQ(freight->table()->columnWidth(0), 200);
    EXPECT_EQ(freight->table()->columnWidth(1), 100);
    stack.pop();
    flushDeletes();

    // Type 8 shows the quotes loaded with the platform, codes as decimal text, without a new fetch.
    backend.addRule({.method = "POST", .path = kFee8Path,
                     .body = Json::object({{"code", 0}, {"msg", ""},
                                           {"data", Json::object({{"list", Json::array({Json::object({{"amount", 4.5}, {"name", "达达"}, {"deliveryCode", 12}})})}})}})});
    // The answer has a single quote where the list held two, so a list of one shows that the new
    // quotes have replaced the old.
    d->choosePlatform(platformIndex(d, 8));
    ASSERT_TRUE(waitFor([&] { return d->fees()->state().list.size() == 1; }));
    // This path gives the code as the number 12 under deliveryCode, while type 7 gives text under
    // value; both end as text, so the selector and the send map need not know which platform was
    // asked.
    EXPECT_EQ(d->fees()->state().list.first().value, QStringLiteral("12"));
    // Type 8 is asked with the order alone and sends no dispatchMode.
    EXPECT_EQ(lastBody(kFee8Path), QByteArray(R"({"orderId":7001})"));
    // All requests are counted, not only those on the fee path, so a fetch by any route would
    // show.
    const auto asked = backend.requests().size();
    tapNow(d->footer()->estimateButton());
    ASSERT_TRUE(waitFor([&] { return top<RirUdEvorFreightDialog>() != nullptr; }));
    EXPECT_EQ(backend.requests().size(), asked);
}

TEST_F(DeliveryDialogTest, the_courier_selector_ticks_names_and_hands_back_unknown_codes) {
    // Three quotes, so that one row can be ticked by its text, one by its box, and one be ticked
    // and cleared again.
    const QList<OrderCalculationDeliveryFeeItem> quotes{{.amount = 6, .name = QStringLiteral("闪送"), .value = QStringLiteral("12")},
                                                        {.amount = 9.5, .name = QStringLiteral("UU跑腿"), .value = QStringLiteral("uu")},
                                                        {.amount = 0, .name = QStringLiteral("达达"), .value = QStringLiteral("dd")}};
    // The names are joined in the order they were ticked, with a full-width comma in Chinese and a
    // comma and a space in English. The code "gone" has no quote and therefore no name, so it is
    // left out of the label.
    for (auto [locale, joined] : {std::pair{AppLocale::zh, "UU跑腿，闪送"}, std::pair{AppLocale::en, "UU跑腿, 闪送"}}) {
        LocaleSettings::instance().setLocale(locale);
        std::optional<std::pair<QStringList, QString>> got;
        showLogisticSelector(stack.currentPage(), {QStringLiteral("gone")}, quotes,
                             [&](const QStringList& c, const QString& l) { got = {c, l}; });
        spin(std::chrono::milliseconds(50));
        auto* s = top<LogisticSelector>();
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->size(), QSize(500, 330));
        EXPECT_EQ(s->rowWidget(0)->size(), QSize(500, 44));
        // The space before the bracket is there only in English.
        EXPECT_EQ(s->rowText(1), locale == AppLocale::zh ? QStringLiteral("UU跑腿(￥9.5)") : QStringLiteral("UU跑腿 (￥9.5)"));
        for (int i = 0; i < 3; ++i) EXPECT_FALSE(s->rowCheckbox(i)->isChecked()) << "the handed-in code matches nothing";
        tapNow(s->rowTextArea(1));
        tapNow(s->rowCheckbox(0));
        tapNow(s->rowTextArea(2));
        tapNow(s->rowCheckbox(2));  // ticked and cleared again
        // The codes handed in stay in front, and ticked ones follow in the order of the taps: row
        // 1 before row 0 gives "uu" before "12". The row ticked twice leaves nothing behind.
        EXPECT_EQ(s->chosenCodes(), (QStringList{QStringLiteral("gone"), QStringLiteral("uu"), QStringLiteral("12")}));
        tapNow(s->footer()->confirmButton());
        ASSERT_TRUE(waitFor([&] { return got.has_value(); }));
        EXPECT_EQ(got->first, (QStringList{QStringLiteral("gone"), QStringLiteral("uu"), QStringLiteral("12")}));
        EXPECT_EQ(got->second, QString::fromUtf8(joined));
        flushDeletes();
    }
    // The locale is shared by the whole program, so it is set back here; other tests compare
    // Chinese texts.
    LocaleSettings::instance().setLocale(AppLocale::zh);
}

// Couriers chosen in their selector come back to a dialog the cashier had
// scrolled: the form is set in place and stays where it was; the selector's
// own list stays where it was scrolled as boxes are ticked.
TEST_F(DeliveryDialogTest, the_form_and_the_courier_list_stay_where_they_were_scrolled) {
    backend.addRule({.method = "POST", .path = kFeePath, .body = quotes7(6)});
    auto* d = open(sendInfo(allPlatforms()));
    ASSERT_NE(d, nullptr);
    ASSERT_TRUE(waitFor([&] { return d->loaded(); }));
    d->choosePlatform(platformIndex(d, 7));
    ASSERT_TRUE(waitFor([&] { return !stack.overlay()->isLoading() && d->fees()->state().list.size() == 2; }));
    // Mode 3 brings up the courier row, which makes the form longer than its body, so there is
    // something to scroll.
    d->chooseSendOrderMode(3);
    ASSERT_TRUE(waitFor([&] { return !stack.overlay()->isLoading() && d->courierRow()->isVisible(); }));
    settleInput();
    QScrollBar* bar = d->body()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0) << "the form is taller than its body";
    // The dialog's own move down to the courier row ends first.
    ASSERT_TRUE(waitFor([&] { return bar->value() == bar->maximum(); }));
    // Halfway differs from both ends, so a form that jumped to the top or back down to the courier
    // row would be noticed.
    const int to = bar->maximum() / 2;

    // The selector with more couriers than its list shows.
    QList<OrderCalculationDeliveryFeeItem> many;
    for (int i = 0; i < 12; ++i)
        many.append({.amount = 5.0 + i, .name = QStringLiteral("骑手%1").arg(i), .value = QString::number(100 + i)});
    std::optional<QStringList> got;
    const Scrolled form = scrollThenReload(
        bar, to,
        [&] {
            // The selector is opened by the test with its own long list, and its callback passes
            // the choice to the dialog. No codes are handed in, so the one ticked row is the whole
            // result.
            showLogisticSelector(d, {}, many, [&](const QStringList& codes, const QString& label) {
                got = codes;
                d->setCouriers(codes, label);
            });
            auto* s = top<LogisticSelector>();
            // An ASSERT inside this lambda leaves only the lambda. got then stays empty, and the
            // condition below is never met.
            ASSERT_NE(s, nullptr);
            auto* area = s->findChild<QScrollArea*>();
            ASSERT_NE(area, nullptr);
            QScrollBar* list = area->verticalScrollBar();
            ASSERT_GT(list->maximum(), 0);
            // The list is scrolled to its end before the tick, which also brings row 11 into view
            // for the tap.
            const Scrolled ticks = scrollThenReload(list, list->maximum(), [&] { tapNow(s->rowTextArea(11)); });
            EXPECT_EQ(ticks.after, ticks.before) << "a tick keeps the list where it was";
            EXPECT_TRUE(s->rowCheckbox(11)->isChecked());
            tapNow(s->footer()->confirmButton());
        },
        [&] { return got.has_value() && top<OrderDeliveryDialog>() == d; });
    EXPECT_TRUE(form.arrived);
    EXPECT_EQ(form.after, form.before);
    EXPECT_EQ(d->courierCodes(), (QStringList{QStringLiteral("111")}));
    // The field must show the label just set, which proves that the form was really updated while
    // it stayed in place.
    EXPECT_EQ(d->courierField()->spec().text, d->courierLabel());
}

TEST_F(DeliveryDialogTest, screenshots) {
    backend.addRule({.method = "POST", .path = kFeePath, .body = quotes7(6)});
    shootBothLanguages(QStringLiteral("order_delivery_dialog"), [&] {
        auto* d = open(sendInfo(allPlatforms()));
        ASSERT_NE(d, nullptr);
        d->choosePlatform(platformIndex(d, 7));
        // Time for the quotes to arrive and the form to settle, so that the pictures come out
        // alike from run to run.
        spin(std::chrono::milliseconds(700));
    });
    auto* d = open(sendInfo(allPlatforms()));
    d->choosePlatform(platformIndex(d, 7));
    ASSERT_TRUE(waitFor([&] { return d->fees()->state().list.size() == 2; }));
    spin(std::chrono::milliseconds(600));
    tapNow(d->footer()->estimateButton());
    ASSERT_TRUE(waitFor([&] { return top<RirUdEvorFreightDialog>() != nullptr; }));
    shoot(QStringLiteral("order_freight_dialog_zh"));
    // Closes the estimate only; the delivery dialog below it is used again for the selector.
    stack.pop();
    // Called directly, because the courier row that normally leads here is hidden in mode 0. The
    // quotes waited for above fill its rows, so there is a row 0 to tick.
    d->openCourierSelector();
    spin(std::chrono::milliseconds(50));
    ASSERT_NE(top<LogisticSelector>(), nullptr);
    top<LogisticSelector>()->setTicked(0, true);
    shoot(QStringLiteral("order_logistic_selector_zh"));
}

}  // namespace
}  // namespace kelo::test
