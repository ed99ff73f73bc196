// The expiry-label page against the demo store: the trees before the first
// page, pages of 20 against the count, a quick keyword change, the add-on
// tab, the print checks and the print request, the template's lenient
// reading, and screenshots of the page and the printer selector.
#include "demo_store/demo_store.h"
#include "pages/checkstand/components/tests/bag_test_support.h"
#include "pages/expiry_label/expiry_label_page.h"
#include "pages/expiry_label/state/expiry_label_state.h"
#include "provider/app_wide/app_state_providers.h"
#include "services/printer/kelo_print_data_processor.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_table.h"
#include "widgets/common/kelo_tap_area.h"
#include "widgets/common/kelo_text_field.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace kelo;
using namespace Qt::StringLiterals;

namespace {

class ExpiryLabelPageTest : public bag_test::BagScreenTest {
protected:
    void SetUp() override {
        BagScreenTest::SetUp();
        KeloScale::setScreenSize({1024, 768});
        test::showWindow(navigator.get(), {1024, 768});
        store = std::make_unique<demo::DemoStore>(
            backend, demo::DemoStoreOptions{.seedFolder = QStringLiteral(KELO_DEMO_SEED_DIR),
                                            .now = [] { return QDateTime(QDate(2026, 12, 19), QTime(10, 0)); }});
        ASSERT_TRUE(store->install().ok());
        // Template pictures are attachment paths of the demo store.
        print_data::setAttachmentBase(backend.baseUrl());
        scope.read(accountPermRpProvider)
            ->setState({u"CheckstandGoodsExpiryLabel.view"_s, u"CheckstandGoodsExpiryLabel.print"_s});
    }
    void TearDown() override {
        delete page_;
        print_data::setAttachmentBase(QString());
        BagScreenTest::TearDown();
    }
    ExpiryLabelPage* open() {
        while (navigator->topRoute() != host) {
            navigator->pop();
            test::spin(std::chrono::milliseconds(100));
        }
        delete page_;
        page_ = new ExpiryLabelPage(host);
        place(page_.data(), true);
        page_->setFixedSize(1024, 768);
        EXPECT_TRUE(test::waitFor([&] { return list().list.size() == 20 && !print().isTemplateLoading && print().templ; }));
        return page_;
    }
    const ExpiryLabelState& list() const { return page_->listState()->state(); }
    const ExpiryLabelPrintState& print() const { return page_->printState()->state(); }
    QList<fixture::RecordedRequest> sent(const QString& path) const { return backend.requestsTo(path); }
    std::unique_ptr<demo::DemoStore> store;
    QPointer<ExpiryLabelPage> page_;
};

const QString kGoods = u"api/goods/v1/store/goods/get-list-all"_s;
const QString kPrint = u"api/goods/v1/goods/expiry-label-print"_s;

}  // namespace

TEST_F(ExpiryLabelPageTest, both_trees_come_before_the_first_page_and_pages_follow_the_count) {
    open();
    EXPECT_EQ(list().goodsCategories.size(), 4);  // all + three
    EXPECT_EQ(list().goodsCategories[1].children->size(), 2);
    EXPECT_EQ(list().ingredientCategories.size(), 3);
    ASSERT_EQ(sent(kGoods).size(), 1);
    EXPECT_EQ(sent(kGoods).first().query, u"page=1&pageSize=20&storeId=%1"_s.arg(scope.read(storeIdProvider)->state()));
    EXPECT_EQ(list().count, 28);
    EXPECT_TRUE(list().hasMore);
    EXPECT_EQ(list().page, 2);
    page_->listState()->toggleSelect(3001, true);
    page_->listState()->loadMore();
    ASSERT_TRUE(test::waitFor([&] { return list().list.size() == 28; }));
    EXPECT_FALSE(list().hasMore);
    EXPECT_EQ(list().page, 2);
    EXPECT_TRUE(list().selectedIds.contains(3001));  // kept across pages
    EXPECT_FALSE(list().allVisibleSelected());
    page_->listState()->toggleSelectAll(true);
    EXPECT_TRUE(list().allVisibleSelected());
    EXPECT_EQ(list().selectedGoods().size(), 28);
}

TEST_F(ExpiryLabelPageTest, typing_sends_one_trimmed_request_and_the_addon_tab_drops_keyword_and_category) {
    open();
    page_->listState()->toggleSelect(3001, true);
    for (const QString& text : {u"奶"_s, u"奶茶"_s, u"奶茶 "_s}) page_->listState()->keywordChanged(text);
    EXPECT_TRUE(list().selectedIds.isEmpty());
    ASSERT_TRUE(test::waitFor([&] { return sent(kGoods).size() == 2 && !list().isLoading; }));
    test::spin(std::chrono::milliseconds(400));
    ASSERT_EQ(sent(kGoods).size(), 2);
    EXPECT_TRUE(sent(kGoods).last().query.contains(u"keyword=%E5%A5%B6%E8%8C%B6"_s) ||
                sent(kGoods).last().query.contains(u"keyword=奶茶"_s))
        << sent(kGoods).last().query.toStdString();
    EXPECT_EQ(page_->searchField()->text(), u"奶茶"_s);
    for (const ExpiryLabelGoods& g : list().list) EXPECT_TRUE(g.name.contains(u"奶茶"_s));
    page_->listState()->keywordChanged(u"   "_s);
    page_->listState()->changeCategory(1011);  // within the pause: one request, no keyword
    ASSERT_TRUE(test::waitFor([&] { return sent(kGoods).size() == 3 && !list().isLoading; }));
    EXPECT_FALSE(sent(kGoods).last().query.contains(u"keyword"_s));
    EXPECT_TRUE(sent(kGoods).last().query.contains(u"categoryId=1011"_s));
    page_->typeTabs()[1]->tapped();
    ASSERT_TRUE(test::waitFor([&] { return list().list.size() == 8 && !list().isLoading; }));
    const auto addOns = sent(u"api/goods/v1/store/ingredient/get-list-all"_s);
    ASSERT_EQ(addOns.size(), 1);
    EXPECT_FALSE(addOns.first().query.contains(u"categoryId"_s));
    EXPECT_EQ(list().activeCategoryId, -1);
    EXPECT_EQ(page_->table()->spec().columns.size(), 4);  // no goods type column
}

TEST_F(ExpiryLabelPageTest, print_checks_come_in_order_and_the_request_names_rows_printer_size_and_copies) {
    open();
    page_->startButton()->tapped();
    EXPECT_EQ(toast(), u"请选择商品"_s);
    page_->listState()->toggleSelect(3002, true);
    page_->listState()->toggleSelect(3001, true);
    page_->startButton()->tapped();
    EXPECT_EQ(toast(), u"请选择打印机"_s);
    page_->testButton()->tapped();
    EXPECT_EQ(toast(), u"请选择打印机"_s);
    BrandPrinterList cloud;
    cloud.id = 9003;
    cloud.deviceLocation = 0;
    page_->printState()->selectPrinter(cloud);
    page_->printState()->changePrintCount(1500);
    EXPECT_EQ(print().printCount, 999);
    page_->printState()->changePrintCount(3);
    page_->startButton()->tapped();
    ASSERT_TRUE(test::waitFor([&] { return sent(kPrint).size() == 1 && !print().isPrinting; }));
    EXPECT_EQ(Json::write(demo::DemoStore::body(sent(kPrint).first())),
              R"({"ids":[3001,3002],"printerId":9003,"paperType":10,"number":3,"isTest":false})");
    EXPECT_EQ(toast(), u"云打印任务已提交"_s);
    // A size change clears the printer and fetches that size's template.
    page_->sizeButtons()[1]->tapped();
    EXPECT_FALSE(print().selectedPrinter);
    ASSERT_TRUE(test::waitFor([&] { return !print().isTemplateLoading && print().templ && print().templ->id == 72; }));
}

TEST(ExpiryLabelTemplate, values_are_read_leniently) {
    struct Case {
        const char* json;
        bool open;
        qint64 fontSize;
        double w, h;
        qint64 zIndex;
    };
    const Case cases[] = {
        {R"({"open":1})", true, 0, 320, 30, 1},
        {R"({"open":"1","fontSize":"1"})", true, 1, 320, 30, 1},
        {R"({"open":"true","fontSize":1.9,"w":"100","h":40})", true, 1, 100, 40, 1},
        {R"({"open":"yes","fontSize":"large","zIndex":3})", false, 0, 320, 30, 3},
        {R"({"open":0,"w":null,"h":"x"})", false, 0, 320, 30, 1},
        {R"({"open":"false"})", false, 0, 320, 30, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        const auto style = ExpiryLabelTemplateStyle::read(u"goodsName"_s, *Json::parse(QByteArray(c.json)));
        EXPECT_EQ(style.open, c.open);
        EXPECT_EQ(style.fontSize, c.fontSize);
        EXPECT_EQ(style.w, c.w);
        EXPECT_EQ(style.h, c.h);
        EXPECT_EQ(style.zIndex, c.zIndex);
    }
    const auto t = ExpiryLabelTemplateResp::fromJson(*Json::parse(R"({"id":"7","printLabelInfo":{"a":{"open":1},"b":5}})"));
    ASSERT_TRUE(t);
    EXPECT_EQ(t->id, 7);
    EXPECT_EQ(t->printLabelInfo.size(), 1u);  // a non-object entry is skipped
    EXPECT_FALSE(ExpiryLabelTemplateResp::fromJson(Json(qint64(3))));
    const std::pair<const char*, const char*> directions[] = {
        {R"({"printLabelInfo":{"printSet":{"value":"2"}}})", "2"},
        {R"({"printLabelInfo":{"printerSet":{"value":2}}})", "2"},
        {R"({"printLabelInfo":{"printSet":{"value":""},"printerSet":{"value":"2"}}})", "2"},
        {R"({"printLabelInfo":{"printSet":{"_value":"2"}}})", "1"},  // only the value counts
        {R"({"printLabelInfo":{"printSet":{"value":"1"},"printerSet":{"value":"2"}}})", "1"},
        {R"({"printLabelInfo":{}})", "1"},
    };
    for (const auto& [json, direction] : directions)
        EXPECT_EQ(ExpiryLabelTemplateResp::fromJson(*Json::parse(QByteArray(json)))->printDirection(), QString::fromLatin1(direction)) << json;
}

TEST_F(ExpiryLabelPageTest, screenshots_of_the_page_and_the_printer_selector) {
    inBothLanguages(u"expiry_label_page"_s, [&] {
        open();
        page_->listState()->toggleSelect(3001, true);
        page_->listState()->toggleSelect(3003, true);
    });
    inBothLanguages(u"expiry_label_page_40x60"_s, [&] {
        open();
        page_->sizeButtons()[1]->tapped();
        test::waitFor([&] { return print().templ && print().templ->id == 72; });
    });
    inBothLanguages(u"expiry_label_printer_selector"_s, [&] {
        open();
        page_->printerRow()->tapped();
        test::waitFor([&] { return dialog<LabelPrinterSelectorDialog>() != nullptr; });
    });
}
