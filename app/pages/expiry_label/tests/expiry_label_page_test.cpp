// The expiry-label page against the demo store: the trees before the first
// page, pages of 20 against the count, a quick keyword change, the add-on
// tab, the print checks and the print request, the template's lenient
// reading, and screenshots of the page and the printer selector.
#include "demo_store/demo_store.h"
#include "i18n/locale_settings.h"
#include "pages/checkstand/components/tests/bag_test_support.h"
#include "pages/expiry_label/expiry_label_page.h"
#include "pages/expiry_label/state/expiry_label_state.h"
#include "provider/app_wide/app_state_providers.h"
#include "services/printer/kelo_printer_api.h"
#include "services/printer/kelo_printer_manager.h"
#include "loopback_printer/loopback_printer.h"
#include "services/printer/kelo_print_data_processor.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_radio_group.h"
#include "widgets/common/kelo_table.h"
#include "widgets/common/kelo_tap_area.h"
#include "support/cashier.h"
#include "support/layout_check.h"
#include "widgets/common/kelo_listview.h"
#include "widgets/common/kelo_table.h"
#include "widgets/common/kelo_text_field.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace kelo;
using namespace Qt::StringLiterals;

namespace {

// Fixture for the page tests: a demo store answers the requests of the fake backend, and open()
// builds the page under the host and waits until it has settled. Tests act on widgets or directly
// on the two state objects, then read the result back through list() and print() and the traffic
// through sent().
class ExpiryLabelPageTest : public bag_test::BagScreenTest {
protected:
    void SetUp() override {
        BagScreenTest::SetUp();
        KeloScale::setScreenSize({1024, 768});
        test::showWindow(navigator.get(), {1024, 768});
        // The store's clock is fixed, so nothing it works out from the current time changes with
        // the day of the run.
        store = std::make_unique<demo::DemoStore>(
            backend, demo::DemoStoreOptions{.seedFolder = kelo::demo::seedDir(),
                                            .now = [] { return QDateTime(QDate(2026, 12, 19), QTime(10, 0)); }});
        // A fatal failure here ends SetUp and makes gtest skip the test body. TearDown still runs,
        // with page_ null, and deleting null does nothing.
        ASSERT_TRUE(store->install().ok());
        // Template pictures are attachment paths of the demo store.
        print_data::setAttachmentBase(backend.baseUrl());
        // Both keys are granted by default. A test that needs fewer must replace the set before
        // open(), as the one without the print key does.
        scope.read(accountPermRpProvider)
            ->setState({u"CheckstandGoodsExpiryLabel.view"_s, u"CheckstandGoodsExpiryLabel.print"_s});
    }
    void TearDown() override {
        // The page goes before the base class takes its own part down. The attachment base is set
        // through a free function and not held by the fixture, so it is emptied here to keep it
        // from reaching the next test.
        delete page_;
        print_data::setAttachmentBase(QString());
        BagScreenTest::TearDown();
    }
    // Starts from a bare host each time, so it can be called again within one test, as the
    // two-language runs do: what lies above the host is popped, the earlier page deleted, and a
    // new one built with fresh list and print state.
    ExpiryLabelPage* open() {
        // Routes are popped one at a time, with 100 ms of event loop after each pop. A printer
        // selector left open by an earlier pass goes this way.
        while (navigator->topRoute() != host) {
            navigator->pop();
            test::spin(std::chrono::milliseconds(100));
        }
        delete page_;
        page_ = new ExpiryLabelPage(host);
        place(page_.data(), true);
        page_->setFixedSize(1024, 768);
        // The list and the template arrive separately, so both are waited for: 20 rows are a full
        // first page, and templ must be set as well as no longer loading. This is EXPECT and not
        // ASSERT because gtest's fatal checks need a function that returns void.
        EXPECT_TRUE(test::waitFor([&] { return list().list.size() == 20 && !print().isTemplateLoading && print().templ; }));
        return page_;
    }
    // Clicks the middle of the segment with a real mouse event, so the group's own hit testing is
    // covered. Index 1 is the second size, which the tests see as paper type 11 and template 72.
    void tapSize(int index) {
        KeloButtonRadioGroup* group = page_->sizeGroup();
        QTest::mouseClick(group, Qt::LeftButton, {}, group->segmentRect(index).center());
    }
    // These return references into the current page's state, so they are read anew in each check.
    // A test that needs the values as they were takes a copy, as the spinner test does with its
    // loaded state.
    const ExpiryLabelState& list() const { return page_->listState()->state(); }
    const ExpiryLabelPrintState& print() const { return page_->printState()->state(); }
    // Requests pile up over the whole test, so a check either compares the total so far or counts
    // from a size taken beforehand.
    QList<fixture::RecordedRequest> sent(const QString& path) const { return backend.requestsTo(path); }
    std::unique_ptr<demo::DemoStore> store;
    // A QPointer turns null when the page is destroyed by something else, such as its parent, so
    // the deletes in open() and TearDown cannot hit a page that is already gone.
    QPointer<ExpiryLabelPage> page_;
};

const QString kGoods = u"api/goods/v1/store/goods/get-list-all"_s;
const QString kPrint = u"api/goods/v1/goods/expiry-label-print"_s;

}  // namespace

TEST_F(ExpiryLabelPageTest, both_trees_come_before_the_first_page_and_pages_follow_the_count) {
    open();
    EXPECT_EQ(list().goodsCategories.size(), 4);  // all + three
    // Index 0 is the "all" entry, so the first real category is at 1.
    EXPECT_EQ(list().goodsCategories[1].children->size(), 2);
    EXPECT_EQ(list().ingredientCategories.size(), 4);  // all + three, an empty seasonal one among them
    ASSERT_EQ(sent(kGoods).size(), 1);
    // The whole query is compared, which also shows that no keyword or category parameter is sent
    // while neither is set.
    EXPECT_EQ(sent(kGoods).first().query, u"page=1&pageSize=20&storeId=%1"_s.arg(scope.read(storeIdProvider)->state()));
    EXPECT_EQ(list().count, 28);
    EXPECT_TRUE(list().hasMore);
    // page is the next page to ask for. With 28 rows at 20 a page, page 1 leaves 20 of 28, so
    // hasMore is true and page moves to 2. Page 2 brings the last 8, hasMore turns false and page
    // stays at 2.
    EXPECT_EQ(list().page, 2);
    // Selected before the second page is loaded, to show that appending rows leaves the selection
    // alone.
    page_->listState()->toggleSelect(3001, true);
    page_->listState()->loadMore();
    ASSERT_TRUE(test::waitFor([&] { return list().list.size() == 28; }));
    EXPECT_FALSE(list().hasMore);
    EXPECT_EQ(list().page, 2);
    EXPECT_TRUE(list().selectedIds.contains(3001));  // kept across pages
    // One of 28 rows is selected here. Selecting all afterwards has to cover the rows of both
    // pages, hence the 28 below.
    EXPECT_FALSE(list().allVisibleSelected());
    page_->listState()->toggleSelectAll(true);
    EXPECT_TRUE(list().allVisibleSelected());
    EXPECT_EQ(list().selectedGoods().size(), 28);
}

TEST_F(ExpiryLabelPageTest, the_first_page_loads_under_a_spinner_and_a_further_one_under_the_load_more_row) {
    open();
    // A first page on its way (no rows yet): the turning picture in the table's place, no text, no footer.
    const ExpiryLabelState loaded = list();
    // Only the rows and the loading flag differ from the loaded copy. Setting the state by hand
    // holds the page in a phase that a real request would pass through too quickly to check.
    ExpiryLabelState first = loaded;
    first.list.clear();
    first.isLoading = true;
    page_->listState()->setState(first);
    EXPECT_TRUE(page_->loadingIndicator()->isVisible());
    auto* spinner = page_->loadingIndicator()->findChild<KeloSpinningPicture*>();
    ASSERT_NE(spinner, nullptr);
    EXPECT_TRUE(spinner->isSpinning());
    EXPECT_FALSE(page_->placeholder()->isVisible());
    EXPECT_FALSE(page_->loadMoreRow()->isVisible());
    EXPECT_FALSE(page_->table()->isVisible());
    // Answered empty: the text again, the spinner gone.
    first.isLoading = false;
    page_->listState()->setState(first);
    EXPECT_FALSE(page_->loadingIndicator()->isVisible());
    EXPECT_TRUE(page_->placeholder()->isVisible());
    EXPECT_EQ(page_->placeholder()->text(), t().goods.expiryLabel.empty.noGoods);
    // Puts the saved copy back, so the 20 rows return and loadMore() below starts from a real
    // first page with hasMore set.
    page_->listState()->setState(loaded);
    ASSERT_TRUE(test::waitFor([&] { return list().list.size() == 20 && !list().isLoading; }));
    EXPECT_FALSE(page_->loadingIndicator()->isVisible());
    EXPECT_FALSE(page_->loadMoreRow()->isVisible());
    EXPECT_TRUE(page_->table()->isVisible());
    // A further page: the rows stay, the small spinner row sits under them.
    page_->listState()->loadMore();
    // Checked with no wait in between: loadMore() has to raise the flag before it returns, or the
    // spinner row would not be there for the checks that follow.
    ASSERT_TRUE(list().isLoadingMore);
    EXPECT_TRUE(page_->table()->isVisible());
    EXPECT_EQ(page_->table()->rowCount(), 20);
    ASSERT_TRUE(page_->loadMoreRow()->isVisible());
    EXPECT_EQ(page_->loadMoreRow()->height(), 36);
    auto* small = page_->loadMoreRow()->findChild<KeloSpinningPicture*>();
    ASSERT_NE(small, nullptr);
    EXPECT_TRUE(small->isSpinning());
    EXPECT_FALSE(page_->loadingIndicator()->isVisible());
    ASSERT_TRUE(test::waitFor([&] { return list().list.size() == 28 && !list().isLoadingMore; }));
    EXPECT_FALSE(page_->loadMoreRow()->isVisible());
    EXPECT_FALSE(list().hasMore);
}

// Each tab keeps its table: scrolled down the goods, the cashier looks at the
// add-ons and comes back, or the list reloads, and the goods table is the
// same, at the same place, once the same rows are answered again.
TEST_F(ExpiryLabelPageTest, the_goods_table_keeps_its_place_across_a_reload_and_the_addon_tab) {
    open();
    // Held by QPointer, so a table that was deleted and rebuilt shows up as null instead of as a
    // dangling pointer.
    const QPointer<KeloTable> goods = page_->table();
    // The tab is part of the condition because the row count and loading flag alone do not say
    // which list was answered.
    const auto goodsAnswered = [&] {
        return list().activeType == ExpiryLabelGoodsType::goods && list().list.size() == 20 && !list().isLoading;
    };
    struct Case {
        const char* name;
        std::function<void()> reload;
    };
    // Each case leads away from the goods rows and back by a different way, and the loop below
    // makes the same checks after both.
    const std::vector<Case> cases{
        {"a reload of the list", [&] { page_->listState()->refresh(); }},
        {"the add-on tab and back",
         [&] {
             page_->typeTabs()[1]->tapped();
             // A fatal check inside a lambda leaves only the lambda. The test is marked as failed,
             // but the loop goes on to its own wait.
             ASSERT_TRUE(test::waitFor([&] { return list().list.size() == 8 && !list().isLoading; }));
             EXPECT_NE(page_->table(), goods.data());
             EXPECT_TRUE(page_->table()->isVisible());
             // The goods table is to be hidden behind the add-on one, not destroyed. A destroyed
             // table passes this line, and the check on the bar after the reload catches it.
             EXPECT_FALSE(goods && goods->isVisible());
             page_->typeTabs()[0]->tapped();
         }},
    };
    // The target differs per pass, 150 and then 200, so a position left over from the first pass
    // cannot count as a restored one in the second.
    int to = 150;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(goods);
        // As the cashier's scrollThenReload does, with the bar held so a table
        // made anew fails the test instead of reading a deleted bar.
        const QPointer<QScrollBar> bar = goods->scrollController();
        test::settleInput();
        bar->setValue(to);
        test::settleInput();
        // QScrollBar limits a value to its range, so this shows that the rows are long enough to
        // scroll this far. Otherwise the comparison after the reload would prove little.
        ASSERT_EQ(bar->value(), to);
        c.reload();
        ASSERT_TRUE(test::waitFor(goodsAnswered));
        test::settleInput();
        ASSERT_TRUE(bar) << "the table was made anew";
        EXPECT_EQ(page_->table(), goods.data());
        EXPECT_TRUE(goods->isVisible());
        EXPECT_EQ(bar->value(), to);
        to += 50;
    }
    // The goods tab has the goods type column at index 2. The add-on tab leaves it out and has
    // four columns.
    ASSERT_EQ(goods->spec().columns.size(), 5);
    EXPECT_EQ(goods->spec().columns[2].key, u"goodsType"_s);
}

TEST_F(ExpiryLabelPageTest, typing_sends_one_trimmed_request_and_the_addon_tab_drops_keyword_and_category) {
    open();
    page_->listState()->toggleSelect(3001, true);
    // These go to the state and not through the field, so the field's text below shows that it
    // follows the state. The last text ends in a space, which is trimmed from the query and from
    // the field alike.
    for (const QString& text : {u"奶"_s, u"奶茶"_s, u"奶茶 "_s}) page_->listState()->keywordChanged(text);
    // The selection is emptied by the keyword change itself, before an answer has come.
    EXPECT_TRUE(list().selectedIds.isEmpty());
    EXPECT_TRUE(page_->listState()->refreshPending());
    EXPECT_EQ(sent(kGoods).size(), 1) << "nothing is asked before the pause";
    ASSERT_TRUE(test::waitFor([&] { return sent(kGoods).size() == 2 && !list().isLoading; }));
    EXPECT_FALSE(page_->listState()->refreshPending()) << "three keystrokes, one request";
    ASSERT_EQ(sent(kGoods).size(), 2);
    // The recorded query may hold the keyword percent-encoded as UTF-8 or as plain characters, so
    // either spelling passes.
    EXPECT_TRUE(sent(kGoods).last().query.contains(u"keyword=%E5%A5%B6%E8%8C%B6"_s) ||
                sent(kGoods).last().query.contains(u"keyword=奶茶"_s))
        << sent(kGoods).last().query.toStdString();
    EXPECT_EQ(page_->searchField()->text(), u"奶茶"_s);
    for (const ExpiryLabelGoods& g : list().list) EXPECT_TRUE(g.name.contains(u"奶茶"_s));
    // Only spaces, so trimming leaves nothing and the parameter is dropped rather than sent empty.
    page_->listState()->keywordChanged(u"   "_s);
    // The category change joins the wait begun by the keyword, so the total goes from 2 to 3 and
    // not to 4.
    page_->listState()->changeCategory(1011);  // within the pause: one request, no keyword
    ASSERT_TRUE(test::waitFor([&] { return sent(kGoods).size() == 3 && !list().isLoading; }));
    EXPECT_FALSE(sent(kGoods).last().query.contains(u"keyword"_s));
    EXPECT_TRUE(sent(kGoods).last().query.contains(u"categoryId=1011"_s));
    // Changing the tab starts the add-on list without the category 1011 chosen on the goods tab.
    // The state goes back to -1, the value for no category.
    page_->typeTabs()[1]->tapped();
    ASSERT_TRUE(test::waitFor([&] { return list().list.size() == 8 && !list().isLoading; }));
    const auto addOns = sent(u"api/goods/v1/store/ingredient/get-list-all"_s);
    ASSERT_EQ(addOns.size(), 1);
    EXPECT_FALSE(addOns.first().query.contains(u"categoryId"_s));
    EXPECT_EQ(list().activeCategoryId, -1);
    ASSERT_EQ(page_->table()->spec().columns.size(), 4);  // no goods type column
    EXPECT_EQ(page_->table()->spec().columns[3].key, u"shelfLife"_s);
}

TEST_F(ExpiryLabelPageTest, print_checks_come_in_order_and_the_request_names_rows_printer_size_and_copies) {
    open();
    // Neither rows nor a printer are chosen yet, so the goods message shows that the rows are
    // checked first.
    page_->startButton()->tapped();
    EXPECT_EQ(toast(), u"请选择商品"_s);
    // Selected as 3002 and then 3001, while the request below lists 3001 first: the ids do not
    // follow the order of the taps.
    page_->listState()->toggleSelect(3002, true);
    page_->listState()->toggleSelect(3001, true);
    page_->startButton()->tapped();
    EXPECT_EQ(toast(), u"请选择打印机"_s);
    page_->testButton()->tapped();
    EXPECT_EQ(toast(), u"请选择打印机"_s);
    // A cloud printer built by hand, with device location 0. Its name is made long enough that the
    // printer row has to cut it short with an ellipsis.
    BrandPrinterList cloud;
    cloud.id = 9003;
    cloud.deviceLocation = 0;
    cloud.name = u"外卖云打印机外卖云打印机外卖云打印机外卖云打印机"_s;
    page_->printState()->selectPrinter(cloud);
    auto* shownName = page_->printerRow()->findChild<KeloElidedLabel*>();
    ASSERT_NE(shownName, nullptr);
    // Lets pending layout and paint events run first, since the shortened text depends on the
    // width the label is given.
    QCoreApplication::processEvents();
    EXPECT_TRUE(shownName->shownText().endsWith(u"…"_s)) << shownName->shownText().toStdString();
    // Counts above 999 are brought down to 999: 1500 is stored as 999, and 3 is then taken as it
    // is.
    page_->printState()->changePrintCount(1500);
    EXPECT_EQ(print().printCount, 999);
    page_->printState()->changePrintCount(3);
    page_->startButton()->tapped();
    ASSERT_TRUE(test::waitFor([&] { return sent(kPrint).size() == 1 && !print().isPrinting; }));
    // The body is compared as text, so names, order and types of the fields are all fixed: numbers
    // stay numbers, and paper type 10 belongs to the size the page starts with.
    EXPECT_EQ(Json::write(demo::DemoStore::body(sent(kPrint).first())),
              R"({"ids":[3001,3002],"printerId":9003,"paperType":10,"number":3,"isTest":false})");
    EXPECT_EQ(toast(), u"云打印任务已提交"_s);
    // A size change clears the printer and fetches that size's template.
    tapSize(1);
    EXPECT_FALSE(print().selectedPrinter);
    // The id is part of the wait, so a template belonging to the first size cannot satisfy it.
    ASSERT_TRUE(test::waitFor([&] { return !print().isTemplateLoading && print().templ && print().templ->id == 72; }));
}

TEST_F(ExpiryLabelPageTest, refresh_reloads_the_printers_once_after_a_burst_and_drops_a_vanished_choice) {
    KeloPrinterManager* engine = scope.read(keloPrinterManager);
    // The store's list as start-up reads it; a later answer may lose the LAN printer.
    bool withoutLan = false;
    // The hook still asks the real API, so each reload is recorded by the backend. Only the answer
    // is altered on its way back: once withoutLan is set, printer 9005 is taken out. The flag is
    // captured by reference, so setting it later in the test changes the answers from then on.
    engine->environment().printerListGet = [&withoutLan](const PrinterListReq& req) {
        return KeloPrinterApi().printerListGet(req).map(
            [&withoutLan](const ApiOutcome<BaseApiModelEx<BrandPrinterListResp>>& r) {
                return r.mapAnswer([&withoutLan](BaseApiModelEx<BrandPrinterListResp> a) {
                    // data may be missing in an answer, and then there is no list to filter and
                    // the answer passes through as it came.
                    if (withoutLan && a.data)
                        a.data->list.removeIf([](const BrandPrinterList& p) { return p.id == 9005; });
                    return a;
                });
            });
    };
    const QString listPath = u"api/brand/v1/printer/store/brandPrinterList"_s;
    open();
    page_->printerRow()->tapped();
    ASSERT_TRUE(test::waitFor([&] { return dialog<LabelPrinterSelectorDialog>() != nullptr; }));
    LabelPrinterSelectorDialog* selector = dialog<LabelPrinterSelectorDialog>();
    EXPECT_TRUE(selector->rows().isEmpty());  // nothing is fetched on opening
    EXPECT_TRUE(sent(listPath).isEmpty());
    // Three quick taps restart or join one pause, and the count below shows a single request for
    // them.
    for (int i = 0; i < 3; ++i) selector->refreshButton()->tapped();
    EXPECT_TRUE(selector->refreshPending());
    EXPECT_TRUE(sent(listPath).isEmpty()) << "the reload waits for the pause";
    ASSERT_TRUE(test::waitFor([&] { return !selector->refreshPending() && selector->rows().size() == 2; }));
    EXPECT_EQ(sent(listPath).size(), 1);
    // The unconnected USB label printer is listed but not choosable.
    selector->rows()[0]->tapped();
    EXPECT_FALSE(selector->selection());
    // Row 1 is the LAN printer, which can be chosen without being connected first, unlike row 0.
    selector->rows()[1]->tapped();
    ASSERT_TRUE(selector->selection());
    EXPECT_EQ(selector->selection()->id, 9005);
    // Opened again with the LAN printer chosen on the page: it is the selection.
    inBothLanguages(u"expiry_label_printer_selector_list"_s, [&] {
        open();
        // The new page already has printers to pick from without a refresh. The count of 2 further
        // down confirms it: one request for the burst, one for the last refresh, none for opening
        // the page again.
        for (const BrandPrinterList& p : page_->printState()->printers())
            if (p.id == 9005) page_->printState()->selectPrinter(p);
        page_->printerRow()->tapped();
        ASSERT_TRUE(test::waitFor([&] { return dialog<LabelPrinterSelectorDialog>() != nullptr; }));
    });
    // The toast below is compared in Chinese, so the language is set back after the two-language
    // run.
    LocaleSettings::instance().setLocale(AppLocale::zh);
    // The earlier pointer belongs to a dialog that open() has popped, so the one left open by the
    // last pass is looked up again.
    selector = dialog<LabelPrinterSelectorDialog>();
    ASSERT_TRUE(selector && selector->selection());
    EXPECT_EQ(selector->rows().size(), 2);

    withoutLan = true;
    selector->refreshButton()->tapped();
    ASSERT_TRUE(test::waitFor([&] { return !selector->refreshPending() && selector->rows().size() == 1; }));
    EXPECT_EQ(sent(listPath).size(), 2);
    // A refresh that no longer lists the chosen printer clears the choice. confirm() then finds
    // nothing selected, shows the message and leaves the dialog open.
    EXPECT_FALSE(selector->selection());
    selector->confirm();
    EXPECT_EQ(toast(), u"请选择打印机"_s);
    EXPECT_NE(dialog<LabelPrinterSelectorDialog>(), nullptr);
}

// A printer row held while the refreshed list arrives: the printers read the
// same, so the rows are kept and the press ends as the choice it began.
TEST_F(ExpiryLabelPageTest, a_printer_pressed_while_the_list_reloads_is_chosen) {
    // The store's list as start-up reads it.
    scope.read(keloPrinterManager)->environment().printerListGet = [](const PrinterListReq& req) {
        return KeloPrinterApi().printerListGet(req);
    };
    const QString listPath = u"api/brand/v1/printer/store/brandPrinterList"_s;
    open();
    page_->printerRow()->tapped();
    ASSERT_TRUE(test::waitFor([&] { return dialog<LabelPrinterSelectorDialog>() != nullptr; }));
    LabelPrinterSelectorDialog* selector = dialog<LabelPrinterSelectorDialog>();
    selector->refreshButton()->tapped();
    // The press may only begin once the first reload is over, including the loading overlay.
    // Otherwise the test would measure the end of that reload instead of the second one.
    ASSERT_TRUE(test::waitFor([&] { return !selector->refreshPending() && selector->rows().size() == 2 && !navigator->overlay()->isLoading(); }));
    test::spin(std::chrono::milliseconds(300));  // the dialog's entrance
    // Held by QPointer, so the last check compares with null if the row was replaced.
    const QPointer<KeloTapArea> lan = selector->rows()[1];
    const qsizetype before = sent(listPath).size();
    // The finger goes down on the row, the refresh runs while it is held, and the press ends only
    // after the second condition holds: one more request sent, no pause pending and no overlay.
    const test::Pressed pressed = test::pressAcross(
        lan.data(),
        [&] {
            selector->refreshButton()->tapped();
        },
        [&] { return !selector->refreshPending() && sent(listPath).size() == before + 1 && !navigator->overlay()->isLoading(); });
    EXPECT_EQ(sent(listPath).size(), before + 1);
    EXPECT_TRUE(pressed.kept) << "the row was made anew under the finger";
    EXPECT_EQ(pressed.taps, 1);
    ASSERT_TRUE(selector->selection());
    EXPECT_EQ(selector->selection()->id, 9005);
    // value(1) gives null instead of failing on a shorter list. Equality here means the very same
    // widget still stands in that place.
    EXPECT_EQ(selector->rows().value(1), lan.data());
}

namespace {

// One rendered label as the back-end sends it: a text item, for a LAN printer.
Json labelJobFor(const QString& text, qint64 printId, qint64 num = 1, qint64 location = 1) {
    // The label body travels as JSON text inside the job's JSON, so the array is written out to a
    // string first. The defaults make a job for the LAN: one copy, location 1. Zero copies or
    // location 0 give the two kinds that are not printed here.
    const Json body = Json::array({Json::object({{"open", true}, {"value", text}, {"x", qint64(10)}, {"y", qint64(10)}})});
    return Json::object({{"type", qint64(1)}, {"body", QString::fromUtf8(Json::write(body))}, {"num", num}, {"clientId", ""},
                         {"ip", "127.0.0.1"}, {"paperType", qint64(10)}, {"direction", qint64(0)}, {"printType", qint64(31)},
                         {"deviceLocation", location}, {"printId", printId}});
}

}  // namespace

TEST_F(ExpiryLabelPageTest, a_job_the_engine_cannot_read_fails_the_print_and_a_mixed_reply_prints_what_it_may) {
    // A loopback label printer and an engine signed in that prints to it.
    QTemporaryDir out;
    loopback::LoopbackPrinter sink(out.path());
    // Port 0 lets the system pick a free port, which is then handed to the engine through
    // env.net.port.
    ASSERT_TRUE(sink.listen(0).ok());
    QStringList labels;
    QObject::connect(&sink, &loopback::LoopbackPrinter::jobWritten, [&](const QString&, const QString& text) { labels << text; });
    PrinterEnvironment env;
    env.net.port = sink.port();
    env.preferences = [this] { return prefs.get(); };
    env.database = [this] { return db.get(); };
    env.deviceId = [] { return u"device-1"_s; };
    auto engine = std::make_shared<KeloPrinterManager>(std::move(env));
    // The engine is swapped in before open(), so the page is built with the one that prints to the
    // loopback printer.
    scope.overrideWith(keloPrinterManager, engine);
    engine->login();
    // The signed-in engine owns a task processor, and its queue is what the checks below look at.
    ASSERT_NE(engine->printTaskProcessor(), nullptr);
    open();
    BrandPrinterList lan;
    lan.id = 9005;
    lan.type = 1;
    lan.paperType = 10;
    lan.deviceLocation = 1;
    lan.ipAddress = u"127.0.0.1"_s;
    page_->printState()->selectPrinter(lan);
    page_->listState()->toggleSelect(3001, true);
    Json reply;
    // Registered once, it answers with whatever reply holds when the request comes, because reply
    // is captured by reference. Each step below only has to set it before printing.
    backend.addRule({.method = "POST", .path = kPrint, .respond = [&reply](const fixture::RecordedRequest&) {
                         return demo::DemoStore::ok(Json::object({{"printData", reply}}));
                     }});
    // Counts from the size before the tap, since requests of earlier steps stay recorded, and
    // waits until the page is done with the answer so the toast can be read right after.
    auto printOnce = [&] {
        const qsizetype before = sent(kPrint).size();
        page_->startButton()->tapped();
        EXPECT_TRUE(test::waitFor([&] { return sent(kPrint).size() == before + 1 && !print().isPrinting; }));
    };

    // The second job's body is no text: the reader refuses it, so the first is not queued either.
    reply = Json::array({labelJobFor(u"第一张"_s, 801), [] {
                             Json bad = labelJobFor(u"坏的"_s, 802);
                             bad.set(u"body"_s, Json(qint64(7)));
                             return bad;
                         }()});
    printOnce();
    EXPECT_EQ(toast(), u"打印失败"_s);
    // Idle with no queued ids shows that the readable first job, 801, was held back together with
    // the unreadable one.
    EXPECT_TRUE(engine->printTaskProcessor()->idle());
    EXPECT_TRUE(engine->printTaskProcessor()->queuedIds().isEmpty());

    // A LAN label, one the engine drops (no copies) and a cloud one: the first prints, alone.
    reply = Json::array({labelJobFor(u"芋泥波波奶茶"_s, 811), labelJobFor(u"零份"_s, 812, 0), labelJobFor(u"云端"_s, 813, 1, 0)});
    printOnce();
    // With a cloud job in the reply the message is "submitted". The reply with only local jobs
    // below gets "added to the queue" instead.
    EXPECT_EQ(toast(), u"打印任务已提交"_s);
    // Waiting for idle as well as for a label gives a wrongly queued second job the time to come
    // out, so the count of 1 after it means something.
    ASSERT_TRUE(test::waitFor([&] { return !labels.isEmpty() && engine->printTaskProcessor()->idle(); }));
    ASSERT_EQ(labels.size(), 1) << labels.join(u" / "_s).toStdString();
    EXPECT_TRUE(labels.first().contains(u"芋泥波波奶茶"_s)) << labels.first().toStdString();
    EXPECT_FALSE(labels.first().contains(u"第一张"_s));

    // Local jobs only, in the answer's order; then an empty reply.
    reply = Json::array({labelJobFor(u"杨枝甘露"_s, 821), labelJobFor(u"满杯百香果"_s, 822)});
    printOnce();
    EXPECT_EQ(toast(), u"打印任务已加入队列"_s);
    // labels still holds the one from the mixed reply, so 1 + 2 = 3 is the number to wait for, and
    // the new ones are at index 1 and 2.
    ASSERT_TRUE(test::waitFor([&] { return labels.size() == 3 && engine->printTaskProcessor()->idle(); },
                              std::chrono::seconds(20)));  // the engine leaves 2 s between labels
    EXPECT_TRUE(labels[1].contains(u"杨枝甘露"_s));
    EXPECT_TRUE(labels[2].contains(u"满杯百香果"_s));
    reply = Json::array();
    printOnce();
    EXPECT_EQ(toast(), u"暂无打印数据"_s);
}

TEST_F(ExpiryLabelPageTest, trees_that_fail_still_let_the_list_load) {
    // One tree refused, the other unreadable: both keep "All" and the first page still comes.
    backend.addRule({.method = "GET", .path = u"api/goods/v1/store/goods/get-category-list-all"_s,
                     .respond = [](const fixture::RecordedRequest&) { return demo::DemoStore::refuse(50000, u"忙"_s); }});
    backend.addRule({.method = "GET", .path = u"api/goods/v1/ingredient-category/get-list"_s,
                     .respond = [](const fixture::RecordedRequest&) {
                         // The envelope is a success, but list is a number where an array is
                         // expected, so reading the answer fails rather than the call.
                         return demo::DemoStore::ok(Json::object({{"count", qint64(1)}, {"list", qint64(5)}}));
                     }});
    // open() waits for 20 rows itself, so it already fails here if a broken tree holds the list
    // back.
    open();
    // The single entry is the "all" one, which does not come from the server.
    EXPECT_EQ(list().goodsCategories.size(), 1);
    EXPECT_EQ(list().ingredientCategories.size(), 1);
    EXPECT_EQ(list().list.size(), 20);
    EXPECT_TRUE(toast().isEmpty()) << "no list or tree call shows a toast";
}

TEST_F(ExpiryLabelPageTest, without_the_print_key_both_print_buttons_are_off_while_the_rest_still_works) {
    // Replaces the set from SetUp before the page is built. Only the print buttons depend on the
    // missing key: size and copies are still changed below.
    scope.read(accountPermRpProvider)->setState({u"CheckstandGoodsExpiryLabel.view"_s});
    open();
    EXPECT_TRUE(page_->startButton()->isButtonDisabled());
    EXPECT_TRUE(page_->testButton()->isButtonDisabled());
    tapSize(1);
    EXPECT_EQ(print().paperType, 11);
    page_->printState()->changePrintCount(4);
    EXPECT_EQ(print().printCount, 4);
}

TEST_F(ExpiryLabelPageTest, the_copies_field_clamps_what_is_typed_and_a_cleared_field_keeps_the_count) {
    open();
    auto* field = page_->findChild<KeloTextField*>(u"expiry-count"_s);
    ASSERT_NE(field, nullptr);
    auto* edit = field->findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);
    page_->printState()->changePrintCount(5);
    // The field follows a count set from outside.
    EXPECT_EQ(edit->text(), u"5"_s);
    edit->setFocus();
    // The field holds the single digit 5, so one Backspace empties it. An empty field is no
    // number, and the state keeps 5.
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(print().printCount, 5) << "a cleared field keeps the count";
    // The digits build 1, 15, 150 and then 1500, which is over the limit. Both the state and the
    // text in the field end at 999.
    QTest::keyClicks(edit, u"1500"_s);
    EXPECT_EQ(print().printCount, 999);
    EXPECT_EQ(edit->text(), u"999"_s);
    QTest::keyClicks(edit, u"x"_s);  // letters do not get in
    EXPECT_EQ(edit->text(), u"999"_s);
}

// The search and the copies typed through the focused field while the list
// reloads and its answers arrive between the keys: every key lands, the
// field keeps the focus.
TEST_F(ExpiryLabelPageTest, the_search_and_the_copies_keep_what_is_typed_while_answers_arrive) {
    open();
    // One full reload: the count is taken first, so the wait is for this request and not for an
    // earlier one.
    const auto reloaded = [&] {
        const qsizetype asked = sent(kGoods).size();
        page_->listState()->refresh();
        EXPECT_TRUE(test::waitFor([&] { return sent(kGoods).size() > asked && !list().isLoading; }));
    };
    auto* search = page_->searchField()->findChild<QLineEdit*>();
    ASSERT_NE(search, nullptr);
    // The callback reloads the list while the text is being typed. Rebuilding the field on an
    // answer would lose the focus or the keys typed so far.
    const test::Typed typed = test::typeWhileBusy(search, u"ab"_s, [&](int) { reloaded(); });
    EXPECT_TRUE(typed.focusKept) << "the focus went after key " << typed.lostAt;
    EXPECT_EQ(search->text(), u"ab"_s);
    auto* copies = page_->findChild<KeloTextField*>(u"expiry-count"_s)->findChild<QLineEdit*>();
    ASSERT_NE(copies, nullptr);
    copies->clear();
    // Here the selection is changed as well, so the page is updated from the list state and from a
    // selection between the digits.
    const test::Typed counted = test::typeWhileBusy(copies, u"24"_s, [&](int) {
        reloaded();
        page_->listState()->toggleSelect(3001, true);
    });
    EXPECT_TRUE(counted.focusKept) << "the focus went after key " << counted.lostAt;
    EXPECT_EQ(copies->text(), u"24"_s);
    EXPECT_EQ(print().printCount, 24);
}

TEST_F(ExpiryLabelPageTest, a_test_print_on_the_addon_tab_asks_the_addon_endpoint_with_no_rows) {
    open();
    page_->typeTabs()[1]->tapped();
    ASSERT_TRUE(test::waitFor([&] { return list().list.size() == 8 && !list().isLoading; }));
    // Only the id is set, which is enough for a cloud request: the printer goes out as its id
    // alone.
    BrandPrinterList cloud;
    cloud.id = 9003;
    page_->printState()->selectPrinter(cloud);
    page_->testButton()->tapped();
    const QString addOnPrint = u"api/goods/v1/ingredient/expiry-label-print"_s;
    ASSERT_TRUE(test::waitFor([&] { return sent(addOnPrint).size() == 1 && !print().isPrinting; }));
    // A test print needs no selected rows, so ids is empty. The number is 1, the count a new page
    // starts with, and isTest tells it from a real print.
    EXPECT_EQ(Json::write(demo::DemoStore::body(sent(addOnPrint).first())),
              R"({"ids":[],"printerId":9003,"paperType":10,"number":1,"isTest":true})");
    EXPECT_TRUE(sent(kPrint).isEmpty());
}

TEST(ExpiryLabelRows, shelf_life_and_reminder_read_with_their_units) {
    struct Case {
        AppLocale locale;
        qint64 shelf, shelfUnit, reminder, reminderUnit;
        const char16_t *shelfText, *reminderText;
    };
    // The two unit codes do not mean the same. For the shelf life 1 to 4 are hours, days, months
    // and years, while for the reminder 1 to 3 are minutes, hours and days. So the second row has
    // code 2 twice and reads 3天 and 2小时.
    const Case cases[] = {
        {AppLocale::zh, 24, 1, 30, 1, u"24小时", u"30分钟"},
        {AppLocale::zh, 3, 2, 2, 2, u"3天", u"2小时"},
        {AppLocale::zh, 6, 3, 1, 3, u"6月", u"1天"},
        {AppLocale::zh, 1, 4, 5, 9, u"1年", u"5"},     // an unknown unit: the bare number
        {AppLocale::zh, 0, 1, 0, 1, u"--", u"--"},     // below 1: not set
        {AppLocale::zh, 7, 0, -2, 2, u"7", u"--"},
        {AppLocale::en, 24, 1, 30, 1, u"24hr", u"30min"},
        {AppLocale::en, 6, 3, 3, 3, u"6mo", u"3day"},
    };
    for (const Case& c : cases) {
        // The texts depend on the process-wide language, so it is set for each row before they are
        // asked for.
        LocaleSettings::instance().setLocale(c.locale);
        ExpiryLabelGoods row;
        row.shelfLifeValue = c.shelf;
        row.shelfLifeUnit = c.shelfUnit;
        row.expiryReminderValue = c.reminder;
        row.expiryReminderUnit = c.reminderUnit;
        EXPECT_EQ(expiryLabelShelfLifeText(row), QString::fromUtf16(c.shelfText)) << c.shelf << " " << c.shelfUnit;
        EXPECT_EQ(expiryLabelReminderText(row), QString::fromUtf16(c.reminderText)) << c.reminder << " " << c.reminderUnit;
    }
    // Chinese is put back for the tests that follow, since the language outlives this one.
    LocaleSettings::instance().setLocale(AppLocale::zh);
}

TEST(ExpiryLabelTemplate, values_are_read_leniently) {
    struct Case {
        const char* json;
        bool open;
        qint64 fontSize;
        double w, h;
        qint64 zIndex;
    };
    // Defaults where a value is missing or cannot be read: closed, font size 0, 320 × 30, zIndex
    // 1. Numbers in text count, so "100" gives 100, and a fraction is cut, so 1.9 gives 1. Only 1,
    // "1" and "true" open an item here, while "yes" does not.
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
    // The id comes as text and is still read as 7.
    const auto t = ExpiryLabelTemplateResp::fromJson(*Json::parse(R"({"id":"7","printLabelInfo":{"a":{"open":1},"b":5}})"));
    ASSERT_TRUE(t);
    EXPECT_EQ(t->id, 7);
    EXPECT_EQ(t->printLabelInfo.size(), 1u);  // a non-object entry is skipped
    // A bare number is no template at all, so the result is empty instead of a template full of
    // defaults.
    EXPECT_FALSE(ExpiryLabelTemplateResp::fromJson(Json(qint64(3))));
    // The direction comes from printSet, then from printerSet, then falls back to "1". An empty
    // value counts as missing, so the third case moves on to printerSet and gives "2", while in
    // the fifth the "1" of printSet wins over the "2" beside it.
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
        // The test print button is 48 × 52 with its two words on two lines, both whole.
        KeloButton* test = page_->testButton();
        EXPECT_EQ(test->size(), QSize(48, 52));
        auto* label = test->findChild<QLabel*>();
        ASSERT_NE(label, nullptr);
        // The two words are split by a line break in the text itself, so each line can be measured
        // on its own.
        const QStringList lines = label->text().split(u'\n');
        EXPECT_EQ(lines.size(), 2) << label->text().toStdString();
        const QFontMetrics metrics(label->font());
        for (const QString& line : lines) EXPECT_LE(metrics.horizontalAdvance(line), test->width()) << line.toStdString();
        // Two lines have to fit in 52 pixels, so the font may be at most 26 high in either
        // language.
        EXPECT_LE(2 * metrics.height(), test->height());
        // The columns at their own widths in the language shown (the
        // table scrolls sideways to the last one where they are wider).
        const QList<KeloTableColumn>& columns = page_->table()->spec().columns;
        QList<std::pair<QString, qreal>> widths;
        for (const KeloTableColumn& c : columns) widths.append({c.key, c.width});
        const bool zh = LocaleSettings::instance().currentLocale() == AppLocale::zh;
        // Keys, order and widths are compared together, so a moved column fails as well as a
        // resized one. The widths add up to 642 in Chinese and 644 in English.
        EXPECT_EQ(widths, (QList<std::pair<QString, qreal>>{{KeloTableColumn::selectKey, 52},
                                                           {u"name"_s, 200},
                                                           {u"goodsType"_s, zh ? 120 : 132},
                                                           {u"saveType"_s, zh ? 150 : 132},
                                                           {u"shelfLife"_s, zh ? 120 : 128}}));
    });
    // A further page on its way: the rows with the small spinner row under them.
    inBothLanguages(u"expiry_label_loading_more"_s, [&] {
        open();
        // Held in the state of a page on its way, so that the picture catches it.
        ExpiryLabelState more = list();
        // Only the flag is set and no request is sent, so no answer can end this phase before the
        // picture is taken.
        more.isLoadingMore = true;
        page_->listState()->setState(more);
        ASSERT_TRUE(page_->loadMoreRow()->isVisible());
        QCoreApplication::processEvents();
        // The parent is checked, so the spinner row is looked at together with what lies around
        // it.
        test::expectLayoutClean(page_->loadMoreRow()->parentWidget(), u"expiry label loading more"_s);
    });
    inBothLanguages(u"expiry_label_page_40x60"_s, [&] {
        open();
        tapSize(1);
        // Waits for the template of the second size, so the picture does not show the page between
        // two templates.
        test::waitFor([&] { return print().templ && print().templ->id == 72; });
    });
    inBothLanguages(u"expiry_label_printer_selector"_s, [&] {
        // On the second pass this also closes the selector that the first language left open.
        open();
        page_->printerRow()->tapped();
        test::waitFor([&] { return dialog<LabelPrinterSelectorDialog>() != nullptr; });
    });
}
