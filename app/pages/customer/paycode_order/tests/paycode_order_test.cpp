// The store's pay-code order page against the fixture back-end: the order
// centre's list asks for order type 3 only, the filter sends its picks with
// page 1, a reset keeps the page on pay-code orders, the batch-print banner
// and the print counts stay off, and screenshots in both languages.
#include "pages/checkstand/components/tests/bag_test_support.h"
#include "pages/customer/customer_info/widgets/member_record_tab.h"
#include "pages/customer/paycode_order/paycode_order_page.h"
#include "pages/order/list/order_list_column.h"
#include "pages/order/state/order_list_state.h"
#include "pages/order/widgets/operator/order_operator.h"
#include "provider/app_wide/app_state_providers.h"
#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "support/cashier.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_form_select.h"
#include "widgets/common/kelo_keyboard.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_tap_area.h"
#include "widgets/common/kelo_text_field.h"

#include <QLineEdit>

#include <QFile>

#include <gtest/gtest.h>

using namespace kelo;
using namespace Qt::StringLiterals;

namespace paycode_order_test {

const QString kList = u"api/order/v1/order/list"_s;

Json fixture(const char* name) {
    QFile f(QStringLiteral(KELO_ORDER_MODEL_FIXTURES "/") + QLatin1StringView(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    auto parsed = Json::parse(f.readAll());
    EXPECT_TRUE(parsed.ok()) << name;
    return parsed ? *parsed : Json();
}

class PayCodeOrderTest : public bag_test::BagScreenTest {
protected:
    void SetUp() override {
        BagScreenTest::SetUp();
        KeloScale::setScreenSize({1024, 768});
        test::showWindow(navigator.get(), {1024, 768});
        Json list = fixture("OrderListInterface.json");
        // Pay-code orders: the fixture's rows as order type 3.
        for (Json& row : list.find(u"data")->find(u"list")->toArray()) row.set(u"orderType"_s, qint64(3));
        backend.addRule({.path = kList, .body = list});
        backend.addRule({.path = u"api/order/v1/order/detail"_s, .body = fixture("OrderDetailInterface.json")});
        backend.addRule({.path = u"api/brand/v1/printer/store/brandPrinterTimesLogList"_s,
                         .body = Json::object({{"code", 0}, {"msg", u"ok"_s}, {"data", Json::object({{u"list"_s, Json::array()}})}})});
    }
    PayCodeOrder* open() {
        // Held by pointers: the old page takes some of its neighbours with it.
        QList<QPointer<QWidget>> old;
        for (QWidget* w : host->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) old << w;
        for (const QPointer<QWidget>& w : old) delete w.data();
        auto* p = new PayCodeOrder(host);
        p->setFixedSize(1024, 708);  // the customer page below its button row
        place(p, true);
        p->show();
        return p;
    }
    QList<fixture::RecordedRequest> lists() { return backend.requestsTo(kList); }
};

TEST_F(PayCodeOrderTest, the_list_asks_for_pay_code_orders_and_a_reset_keeps_them) {
    PayCodeOrder* p = open();
    ASSERT_TRUE(test::waitFor([&] { return !lists().isEmpty(); }));
    EXPECT_EQ(lists().first().queryValue(u"orderType"), u"3"_s);
    EXPECT_EQ(lists().first().queryValue(u"state"), u"-999"_s);
    EXPECT_FALSE(p->list()->showsBanner());
    EXPECT_FALSE(p->operatorBar()->showsPrintCount());
    // A pick is sent with page 1, still for order type 3. The list may ask
    // for its second page on its own first (a short first page), so the
    // pick's request is found by its state, not by its place.
    p->holders()->req()->set(u"state"_s, qint64(-10));
    auto picked = [&]() -> std::optional<fixture::RecordedRequest> {
        for (const fixture::RecordedRequest& r : lists())
            if (r.queryValue(u"state") == u"-10"_s) return r;
        return std::nullopt;
    };
    ASSERT_TRUE(test::waitFor([&] { return picked().has_value(); }));
    EXPECT_EQ(picked()->queryValue(u"page"), u"1"_s);
    EXPECT_EQ(picked()->queryValue(u"orderType"), u"3"_s);
    // Reset: the defaults again on the filter row there is, still pay-code orders.
    QPointer<QWidget> row = p->filter()->row();
    QPointer<KeloFormSelect> state = row->findChildren<KeloFormSelect*>().first();
    state->choose(3);  // Closed, as the cashier picks it
    ASSERT_EQ(state->selected().value.toLongLong(), -10);
    const int before = int(lists().size());
    p->resetAll();
    ASSERT_TRUE(test::waitFor([&] {
        const auto all = lists();
        for (qsizetype i = before; i < all.size(); ++i)
            if (all[i].queryValue(u"state") == u"-999"_s) return true;
        return false;
    }));
    for (qsizetype i = before; i < lists().size(); ++i) EXPECT_EQ(lists()[i].queryValue(u"orderType"), u"3"_s);
    test::flushDeletes();
    ASSERT_FALSE(row.isNull()) << "Reset keeps the filter row";
    EXPECT_EQ(p->filter()->row(), row.data());
    EXPECT_EQ(p->filter()->row()->findChildren<KeloFormSelect*>().size(), 3);
    ASSERT_TRUE(state);
    EXPECT_EQ(state->selected().value.toLongLong(), -999) << "the state select shows the restored value";
}

// A language switch sets the new texts on the row there is: the search
// opens its keyword sheet with the new hint, the selects and Reset read
// English, and an open select stays open and reads the language after it.
TEST_F(PayCodeOrderTest, the_filter_row_takes_a_language_in_place_with_an_open_select) {
    PayCodeOrder* p = open();
    ASSERT_TRUE(test::waitFor([&] { return !lists().isEmpty(); }));
    test::settleInput();
    QPointer<QWidget> row = p->filter()->row();
    QPointer<KeloTapArea> search = row->findChild<KeloTapArea*>(u"memberRecordSearch"_s);
    ASSERT_TRUE(search);
    LocaleSettings::instance().setLocale(AppLocale::en);
    test::settleInput();
    ASSERT_TRUE(search) << "the language keeps the search";
    test::tapThroughWindow(search);
    auto* sheet = dialog<KeloKeyboard>();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->field()->lineEdit()->placeholderText(), t().customer.paycodeOrderFilter.searchPlaceholder);
    KeloNavigator::pop(sheet);
    test::flushDeletes();

    EXPECT_EQ(p->filter()->row(), row.data());
    QPointer<KeloFormSelect> status = row->findChildren<KeloFormSelect*>().value(0);
    ASSERT_TRUE(status);
    EXPECT_EQ(status->selected().label, u"Status"_s);
    EXPECT_EQ(row->findChild<KeloButton*>(u"memberRecordReset"_s)->text(), u"Reset"_s);
    for (const QString& zh : {u"订单状态"_s, u"重置"_s, u"下单"_s})
        EXPECT_FALSE(test::showsText(row, zh)) << zh.toStdString();

    // Back to Chinese with the status menu open: it stays open and reads Chinese.
    const bool open = test::selectStaysOpen(status.data(), [&] { return status && status->isOpen(); },
                                            [] { LocaleSettings::instance().setLocale(AppLocale::zh); });
    EXPECT_TRUE(open);
    ASSERT_TRUE(status);
    EXPECT_TRUE(status->menuTexts().contains(u"已关闭"_s)) << status->menuTexts().join(u'|').toStdString();
    status->closeMenu();
    EXPECT_EQ(p->filter()->row(), row.data());
}

TEST_F(PayCodeOrderTest, an_empty_search_is_refused_only_while_no_search_is_active) {
    EXPECT_FALSE(memberRecordSearchAccepts(QString(), QString()));
    EXPECT_TRUE(memberRecordSearchAccepts(QString(), u"A007"_s));  // clears the active search
    EXPECT_TRUE(memberRecordSearchAccepts(u"A007"_s, QString()));
}

TEST_F(PayCodeOrderTest, screenshots) {
    inBothLanguages(u"paycode_order_page"_s, [&] {
        PayCodeOrder* p = open();
        test::waitFor([&] { return !lists().isEmpty() && !backend.requestsTo(u"api/order/v1/order/detail").isEmpty(); });
        (void)p;
    });
}

}  // namespace paycode_order_test
