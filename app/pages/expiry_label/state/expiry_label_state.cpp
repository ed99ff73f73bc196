/*
 * Turns the back-end's answers into the rows, category trees and messages of the expiry-label
 * page, and the ticked rows into print requests. In ExpiryLabelRp a change of tab, category or
 * keyword leads to refresh, which empties the list and calls fetchList; the answer reaches the
 * state through applyListResp. ExpiryLabelPrintRp reads the ticked rows and the active tab from
 * the list holder at the moment of printing, then passes the returned jobs to the print engine.
 * Both holders replace their whole state in update. List and template requests are numbered, so an
 * answer that carries an older number leaves the state alone.
 */
#include "pages/expiry_label/state/expiry_label_state.h"

#include "i18n/translations.h"
#include "services/printer/kelo_printer_manager.h"

#include <algorithm>

namespace kelo {

using namespace Qt::StringLiterals;

ExpiryLabelGoods ExpiryLabelGoods::fromGoods(const ExpiryLabelGoodsItem& item) {
    // The kind before the specs: a set meal or weighed goods with specs stays that.
    const QString kind = item.type == 1 ? u"setMeal"_s : item.type == 2 ? u"weight"_s : item.hasSpec == 1 ? u"multiSpec"_s : u"normal"_s;
    // Filled by position, so the order must follow the fields of ExpiryLabelGoods. The last four
    // are all qint64: swapping two of them would still compile and show wrong times.
    return {item.goodsId, item.name, kind, item.saveType, item.shelfLifeValue, item.shelfLifeUnit,
            item.expiryReminderValue, item.expiryReminderUnit};
}

ExpiryLabelGoods ExpiryLabelGoods::fromIngredient(const ExpiryLabelIngredientItem& item) {
    // An add-on has no kind, so its goodsType stays empty; the id is the ingredientId, which is
    // what the add-on print request later sends.
    return {item.ingredientId, item.name, QString(), item.saveType, item.shelfLifeValue, item.shelfLifeUnit,
            item.expiryReminderValue, item.expiryReminderUnit};
}

// Both trees begin with the "All" entry alone, so there is a category to show before the trees
// arrive or when their request fails.
ExpiryLabelState ExpiryLabelState::initial(const goods::FilterSubTabOpt& all) {
    ExpiryLabelState s;
    s.goodsCategories = {all};
    s.ingredientCategories = {all};
    return s;
}

// Walks the loaded rows rather than the id set, so the result is in list order and a ticked id
// without a loaded row is left out.
QList<ExpiryLabelGoods> ExpiryLabelState::selectedGoods() const {
    QList<ExpiryLabelGoods> out;
    for (const ExpiryLabelGoods& row : list)
        if (selectedIds.contains(row.id)) out.append(row);
    return out;
}

bool ExpiryLabelState::allVisibleSelected() const {
    // std::all_of is true for an empty range; without this test an empty list would count as fully
    // ticked.
    if (list.isEmpty()) return false;
    return std::all_of(list.begin(), list.end(), [this](const ExpiryLabelGoods& r) { return selectedIds.contains(r.id); });
}

QString expiryLabelShelfLifeText(const ExpiryLabelGoods& row) {
    if (row.shelfLifeValue < 1) return u"--"_s;
    const auto& u = t().goods.expiryLabel.units;
    // A unit code outside 1 to 4 adds no unit: value 24 with unit 1 gives "24" and the hour text,
    // with unit 9 just "24".
    const QString unit = row.shelfLifeUnit == 1   ? u.hour
                         : row.shelfLifeUnit == 2 ? u.day
                         : row.shelfLifeUnit == 3 ? u.month
                         : row.shelfLifeUnit == 4 ? u.year
                                                  : QString();
    return QString::number(row.shelfLifeValue) + unit;
}

QString expiryLabelReminderText(const ExpiryLabelGoods& row) {
    if (row.expiryReminderValue < 1) return u"--"_s;
    const auto& u = t().goods.expiryLabel.units;
    // These codes are not those of the shelf life: 1 is a minute here but an hour there, and 3 a
    // day here but a month there. The two tables cannot be merged.
    const QString unit = row.expiryReminderUnit == 1   ? u.minute
                         : row.expiryReminderUnit == 2 ? u.hour
                         : row.expiryReminderUnit == 3 ? u.day
                                                       : QString();
    return QString::number(row.expiryReminderValue) + unit;
}

QString expiryLabelGoodsTypeText(const QString& code) {
    const auto& k = t().goods.expiryLabel.goodsTypes;
    if (code == u"setMeal"_s) return k.setMeal;
    if (code == u"weight"_s) return k.weight;
    if (code == u"multiSpec"_s) return k.multiSpec;
    // Any other code ends here, including the empty one of an add-on.
    return k.normal;
}

namespace {

// Converts a node and, by recursion, everything below it. A leaf keeps its children at nullopt
// instead of an empty list, and the third field tells whether the category is the store's own.
goods::FilterSubTabOpt categoryFromApi(const ExpiryLabelCategoryItem& node) {
    goods::FilterSubTabOpt opt{node.name, node.id, node.storeId > 0, std::nullopt};
    if (!node.children.isEmpty()) {
        QList<goods::FilterSubTabOpt> children;
        for (const ExpiryLabelCategoryItem& c : node.children) children.append(categoryFromApi(c));
        opt.children = children;
    }
    return opt;
}

QList<goods::FilterSubTabOpt> categoriesOf(const ExpiryLabelCategoryListResp& resp) {
    // "All" is put in front of the reply's categories, so it stays available as the way back to an
    // unfiltered list after the tree is replaced.
    QList<goods::FilterSubTabOpt> out{ExpiryLabelRp::allCategory()};
    for (const ExpiryLabelCategoryItem& node : resp.list) out.append(categoryFromApi(node));
    return out;
}

}  // namespace

const goods::FilterSubTabOpt& ExpiryLabelRp::allCategory() {
    // The id -1 equals the initial activeCategoryId and is below 1, so fetchList sends no
    // categoryId for it. A new id for this entry has to keep both true.
    static const goods::FilterSubTabOpt all{QString(), -1, std::nullopt, std::nullopt};
    return all;
}

ExpiryLabelRp::ExpiryLabelRp(std::function<qint64()> storeId, QObject* parent)
    : StateNotifier(ExpiryLabelState::initial(allCategory()), parent), storeId_(std::move(storeId)) {
    // Single shot and restarted by each keywordChanged: the refresh runs once, 300 ms after the
    // last change of the text.
    debounce_.setSingleShot(true);
    debounce_.setInterval(kDebounceMs);
    connect(&debounce_, &QTimer::timeout, this, [this] { refresh(); });
    // Queued, so init runs from the event loop after the constructor has returned, and the creator
    // can connect to the notifier before the first state change.
    QMetaObject::invokeMethod(this, [this] { init(); }, Qt::QueuedConnection);
}

// Changes a copy and sets it in one go, so listeners see the fields of one call change together.
// Fields that must agree belong in the same call.
void ExpiryLabelRp::update(const std::function<void(ExpiryLabelState&)>& change) {
    ExpiryLabelState next = state();
    change(next);
    setState(std::move(next));
}

void ExpiryLabelRp::init() {
    // Both trees first, then the list. A category request that fails in any
    // way leaves its tree at "All" and the list is still fetched.
    auto pending = std::make_shared<int>(2);
    auto done = [this, pending] {
        if (--*pending == 0) refresh();
    };
    const qint64 store = storeId_();
    api_.storeGoodsCategoryListAllGet({.storeId = store}).then(this, [this, done](const auto& r) {
        if (const auto* a = r.taken(); a && a->data)
            update([&](ExpiryLabelState& s) { s.goodsCategories = categoriesOf(*a->data); });
        done();
    });
    api_.ingredientCategoryListGet({.storeId = store}).then(this, [this, done](const auto& r) {
        if (const auto* a = r.taken(); a && a->data)
            update([&](ExpiryLabelState& s) { s.ingredientCategories = categoriesOf(*a->data); });
        done();
    });
}

Future<bool> ExpiryLabelRp::refresh() {
    // The keyword is already in the state, so this fetch covers a waiting debounce; left running,
    // the timer would fetch the same list a second time.
    debounce_.stop();
    update([](ExpiryLabelState& s) {
        s.page = 1;
        s.count = 0;
        s.hasMore = true;
        s.list.clear();
        s.selectedIds.clear();
    });
    return fetchList(true);
}

void ExpiryLabelRp::loadMore() {
    const ExpiryLabelState& s = state();
    // No further page is asked for while a request is running, as both would carry the same page
    // number and the later one would make the first answer stale.
    if (s.hasMore && !s.isLoading && !s.isLoadingMore) fetchList(false);
}

Future<bool> ExpiryLabelRp::fetchList(bool refresh) {
    // Taken before the request is sent; the answer compares its own number with the latest. A
    // request that has been replaced resolves to false and leaves the loading flags to its
    // successor.
    const int n = ++requestSeq_;
    update([refresh](ExpiryLabelState& s) {
        if (refresh) {
            s.isLoading = true;
            s.errorMessage.clear();
        } else {
            s.isLoadingMore = true;
        }
    });
    const ExpiryLabelState& s = state();
    ExpiryLabelGoodsListReq req{.page = s.page, .pageSize = 20, .storeId = storeId_()};
    if (!s.keyword.isEmpty()) req.keyword = s.keyword;
    // Real categories have ids from 1 up; the -1 of "All" leaves the filter out of the query.
    if (s.activeCategoryId >= 1) req.categoryId = s.activeCategoryId;
    Promise<bool> done;
    // One answer of either list: its rows made by `rowOf`. A refusal is the
    // store's (its words shown); an unknown outcome a failed load.
    auto handle = [this, n, refresh, done](const auto& r, auto rowOf) {
        if (n != requestSeq_) return done.resolve(false);  // a newer request owns the state
        const Refusal* no = r.refusal();
        const auto* a = r.answer();
        if (!a && !no) {
            failList(refresh);
            return done.resolve(false);
        }
        QList<ExpiryLabelGoods> rows;
        if (a && a->data)
            for (const auto& item : a->data->list) rows.append(rowOf(item));
        // An answer without data counts as a success with no rows and a total of 0, which also
        // ends the paging. A refusal passes its own message and resolves the future to false.
        applyListResp(std::move(rows), no ? no->message : a->msg, no == nullptr, refresh, a && a->data ? a->data->count : 0);
        done.resolve(no == nullptr);
    };
    if (s.activeType == ExpiryLabelGoodsType::goods) {
        api_.storeGoodsListAllGet(req).then(
            this, [handle](const auto& r) { handle(r, [](const ExpiryLabelGoodsItem& i) { return ExpiryLabelGoods::fromGoods(i); }); });
    } else {
        api_.storeIngredientListAllGet(req).then(this, [handle](const auto& r) {
            handle(r, [](const ExpiryLabelIngredientItem& i) { return ExpiryLabelGoods::fromIngredient(i); });
        });
    }
    return done.future();
}

void ExpiryLabelRp::applyListResp(QList<ExpiryLabelGoods> rows, const QString& message, bool success, bool refresh,
                                  qint64 total) {
    update([&](ExpiryLabelState& s) {
        if (success) {
            if (refresh) s.list = std::move(rows);
            else s.list.append(rows);
            // The page moves on only while rows are missing. With a total of 45, the first 20 rows
            // set page 2, 40 rows set page 3, and at 45 hasMore turns false and the page stays 3.
            s.hasMore = s.list.size() < total;
            if (s.hasMore) ++s.page;
            s.count = total;
            s.errorMessage.clear();
        } else {
            // A failed first page leaves an empty list, while a failed further page keeps the rows
            // already shown. Either way hasMore goes false, so loadMore stays idle until the next
            // refresh.
            if (refresh) {
                s.list.clear();
                s.count = 0;
            }
            s.hasMore = false;
            s.errorMessage = message;
        }
        // Both flags are cleared whichever kind of load this was: a refresh may have replaced a
        // running loadMore, whose own answer is dropped and would never reset isLoadingMore.
        s.isLoading = false;
        s.isLoadingMore = false;
    });
}

void ExpiryLabelRp::failList(bool refresh) {
    applyListResp({}, t().goods.expiryLabel.feedback.goodsListLoadFailed, false, refresh, 0);
}

void ExpiryLabelRp::changeType(ExpiryLabelGoodsType type) {
    if (type == state().activeType) return;
    // The new type comes with an empty list: the former tab's rows are never
    // the new tab's, not even for one notification.
    update([type](ExpiryLabelState& s) {
        s.activeType = type;
        // The two tabs have separate category trees, so an id chosen in one means nothing in the
        // other; the keyword is reset as well.
        s.activeCategoryId = -1;
        s.keyword.clear();
        s.page = 1;
        s.count = 0;
        s.hasMore = true;
        s.errorMessage.clear();
        s.list.clear();
        s.selectedIds.clear();
    });
    refresh();
}

void ExpiryLabelRp::changeCategory(qint64 id) {
    if (id == state().activeCategoryId) return;
    update([id](ExpiryLabelState& s) {
        s.activeCategoryId = id;
        s.selectedIds.clear();
    });
    refresh();
}

void ExpiryLabelRp::keywordChanged(const QString& text) {
    // Trimmed, so a text of blanks only becomes an empty keyword and fetchList leaves it out of
    // the query.
    const QString keyword = text.trimmed();
    update([&](ExpiryLabelState& s) {
        s.keyword = keyword;
        s.selectedIds.clear();
    });
    debounce_.start();
}

void ExpiryLabelRp::toggleSelect(qint64 id, bool ticked) {
    update([&](ExpiryLabelState& s) {
        if (ticked) s.selectedIds.insert(id);
        else s.selectedIds.remove(id);
    });
}

void ExpiryLabelRp::toggleSelectAll(bool ticked) {
    update([&](ExpiryLabelState& s) {
        // Covers the loaded rows only. Rows that a later loadMore appends arrive unticked, which
        // turns allVisibleSelected false again.
        for (const ExpiryLabelGoods& row : s.list) {
            if (ticked) s.selectedIds.insert(row.id);
            else s.selectedIds.remove(row.id);
        }
    });
}

// ---- printing ----

QList<ExpiryLabelTemplateStyle> ExpiryLabelPrintState::previewItems() const {
    QList<ExpiryLabelTemplateStyle> out;
    if (!templ) return out;
    for (const auto& [key, style] : templ->printLabelInfo)
        if (key != u"printSet"_s && key != u"printerSet"_s && style.open) out.append(style);
    // Has to be a stable sort: elements with equal zIndex keep the template's order, so
    // overlapping ones are always drawn the same way.
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.zIndex < b.zIndex; });
    return out;
}

QString ExpiryLabelPrintState::printDirection() const { return templ ? templ->printDirection() : u"1"_s; }

// Without a scope printer_ stays null, and the methods below answer for that case: no printers, a
// failed reload, a picture error. Cloud jobs can still be printed, local ones cannot.
ExpiryLabelPrintRp::ExpiryLabelPrintRp(ExpiryLabelRp* list, ProviderScope* scope, QObject* parent)
    : StateNotifier(ExpiryLabelPrintState{}, parent), list_(list), printer_(scope ? scope->read(keloPrinterManager) : nullptr) {
    QMetaObject::invokeMethod(this, [this] { fetchTemplate(); }, Qt::QueuedConnection);
}

QList<BrandPrinterList> ExpiryLabelPrintRp::printers() const {
    return printer_ ? printer_->printerList() : QList<BrandPrinterList>{};
}

Future<bool> ExpiryLabelPrintRp::reloadPrinters() {
    return printer_ ? printer_->printerLsGet() : Future<bool>::ready(false);
}

Future<Result<QImage>> ExpiryLabelPrintRp::loadPreviewPicture(const QString& address, int maxHeight, int maxWidth) const {
    if (!printer_) return Future<Result<QImage>>::ready(Error::io(u"Failed to load image"_s));
    return printer_->loadThresholdPreviewImage(address, maxHeight, maxWidth);
}

void ExpiryLabelPrintRp::update(const std::function<void(ExpiryLabelPrintState&)>& change) {
    ExpiryLabelPrintState next = state();
    change(next);
    setState(std::move(next));
}

Future<bool> ExpiryLabelPrintRp::fetchTemplate() {
    // Guards against a quick change of paper size: the answer for the former size carries an older
    // number and cannot put its template under the new size.
    const int generation = ++generation_;
    update([](ExpiryLabelPrintState& s) {
        s.isTemplateLoading = true;
        s.templateErrorMessage.clear();
    });
    Promise<bool> done;
    api_.labelPrintTplInfoGet({.paperType = state().paperType}).then(this, [this, generation, done](const auto& r) {
        if (generation != generation_) return done.resolve(false);  // a newer fetch owns the state
        const auto* a = r.taken();
        const bool got = a && a->data;
        update([&](ExpiryLabelPrintState& s) {
            s.isTemplateLoading = false;
            if (got) {
                s.templ = *a->data;
                s.templateErrorMessage.clear();
            } else {
                // A failed fetch leaves templ as it was, so reloading the same size keeps the
                // earlier template. The general text stands in for a refusal without words, an
                // unknown outcome and an answer without data.
                const QString msg = r.refusal() ? r.refusal()->message : QString();
                s.templateErrorMessage = msg.isEmpty() ? t().goods.expiryLabel.feedback.templateLoadFailed : msg;
            }
        });
        done.resolve(got);
    });
    return done.future();
}

void ExpiryLabelPrintRp::changePaperType(qint64 code) {
    if (code == state().paperType) return;
    update([code](ExpiryLabelPrintState& s) {
        s.paperType = code;
        // The template belongs to the former size and must not be previewed or accepted by
        // startPrint under the new one. The printer has to be chosen again too; the number of
        // copies stays.
        s.templ.reset();
        s.selectedPrinter.reset();
    });
    fetchTemplate();
}

void ExpiryLabelPrintRp::changePrintCount(qint64 n) {
    // Out-of-range input is moved to the nearest limit, not rejected: 0 becomes 1 and 1500 becomes
    // 999.
    update([n](ExpiryLabelPrintState& s) { s.printCount = std::clamp<qint64>(n, 1, kMaxCount); });
}

void ExpiryLabelPrintRp::selectPrinter(const BrandPrinterList& printer) {
    update([&](ExpiryLabelPrintState& s) { s.selectedPrinter = printer; });
}

void ExpiryLabelPrintRp::startPrint() {
    if (state().isPrinting) return;
    const auto& fb = t().goods.expiryLabel.feedback;
    const QList<ExpiryLabelGoods> rows = list_ ? list_->state().selectedGoods() : QList<ExpiryLabelGoods>{};
    // The order of the checks decides which toast appears when several things are missing: goods,
    // then printer, then template. The template is only required to be there; the request does not
    // carry it.
    if (rows.isEmpty()) return emit toast(fb.selectGoods);
    if (!state().selectedPrinter) return emit toast(fb.selectPrinter);
    if (!state().templ)
        return emit toast(state().templateErrorMessage.isEmpty() ? fb.templateLoadFailed : state().templateErrorMessage);
    print(rows, false);
}

void ExpiryLabelPrintRp::testPrint() {
    if (state().isPrinting) return;
    const auto& fb = t().goods.expiryLabel.feedback;
    if (!state().selectedPrinter) return emit toast(fb.selectPrinter);
    if (!state().templ)
        return emit toast(state().templateErrorMessage.isEmpty() ? fb.templateLoadFailed : state().templateErrorMessage);
    // A test print needs no ticked rows and sends an empty id list, but still uses the chosen
    // printer, paper size and number of copies.
    print({}, true);
}

std::optional<ExpiryLabelQueued> ExpiryLabelPrintRp::queueLabelJobs(const QList<Json>& printData, PrintTaskProcessor* tasks) {
    // Every job is read before any is queued: one the engine cannot read
    // fails the print with nothing sent.
    QList<PrintInfoFromMqtt> local;
    local.reserve(printData.size());
    ExpiryLabelQueued out;
    for (const Json& raw : printData) {
        Result<PrintInfoFromMqtt> job = PrintInfoFromMqtt::fromJson(raw);
        if (!job) return std::nullopt;
        // Jobs at location 0 are only counted, the rest are kept for the engine: locations 0, 1, 1
        // give cloud 1 and local 2.
        if (job->deviceLocation == 0) ++out.cloud;  // the back-end prints it
        else local.append(std::move(*job));
    }
    // Tested before the first newTask, so a missing engine never leaves part of the jobs queued.
    // An answer with cloud jobs only passes without an engine.
    if (!local.isEmpty() && !tasks) return std::nullopt;
    for (const PrintInfoFromMqtt& job : local) tasks->newTask({}, {.rePrintInfo = job});
    out.local = int(local.size());
    return out;
}

void ExpiryLabelPrintRp::finishPrint(const QString& text) {
    // Cleared before the toast, so a slot that reacts to it can already print again. Each way out
    // of the print answer must come through here, or isPrinting would block every later print.
    update([](ExpiryLabelPrintState& s) { s.isPrinting = false; });
    emit toast(text);
}

void ExpiryLabelPrintRp::print(const QList<ExpiryLabelGoods>& rows, bool isTest) {
    const auto& fb = t().goods.expiryLabel.feedback;
    if (state().isPrinting) return;
    if (!state().selectedPrinter) return emit toast(fb.selectPrinter);
    update([](ExpiryLabelPrintState& s) { s.isPrinting = true; });
    emit loading(isTest ? fb.testPrinting : fb.printing);
    ExpiryLabelPrintReq req{.printerId = state().selectedPrinter->id, .paperType = state().paperType,
                            .number = state().printCount, .isTest = isTest};
    for (const ExpiryLabelGoods& row : rows) req.ids.append(row.id);
    // The active tab chooses the call, for a test print too, because goods ids and add-on ids go
    // to different requests. Without a list holder it is the goods call.
    const bool goodsTab = !list_ || list_->state().activeType == ExpiryLabelGoodsType::goods;
    auto call = goodsTab ? api_.goodsExpiryLabelPrint(req) : api_.ingredientExpiryLabelPrint(req);
    call.then(this, [this](const ApiOutcome<BaseApiModelEx<ExpiryLabelPrintResp>>& outcome) {
        const auto& fb = t().goods.expiryLabel.feedback;
        // Its answer lost, a cloud printer may have printed the labels: not told as failed.
        if (outcome.unknown()) return finishPrint(fb.printUnknown);
        if (const Refusal* no = outcome.refusal()) return finishPrint(no->message.isEmpty() ? fb.printFailed : no->message);
        // Unknown and refused have returned above, so the outcome is the taken one and r can be
        // dereferenced.
        const auto* r = outcome.taken();
        if (!r->data) return finishPrint(r->msg.isEmpty() ? fb.printFailed : r->msg);
        if (r->data->printData.isEmpty()) return finishPrint(fb.noPrintData);
        PrintTaskProcessor* tasks = printer_ ? printer_->printTaskProcessor() : nullptr;
        const std::optional<ExpiryLabelQueued> queued = queueLabelJobs(r->data->printData, tasks);
        if (!queued) return finishPrint(fb.printFailed);
        // printData is not empty here, so no local job means that all were cloud jobs. Local 2
        // with cloud 1 gives the submitted text, 0 with 3 the cloud text, 2 with 0 the queued
        // text.
        finishPrint(queued->local > 0 && queued->cloud > 0 ? fb.printSubmitted
                    : queued->local == 0                  ? fb.cloudPrintSubmitted
                                                          : fb.localPrintQueued);
    });
}

}  // namespace kelo

#include "moc_expiry_label_state.cpp"
