/*
 * Lists the back-end's print tasks page by page behind a row of filters, deletes or reprints the
 * ticked ones, and raises a notice about failed prints. A filter pick, a search or a reset ends in
 * reload, which empties the list and calls loadTasks; the answer is appended to tasks_, and
 * refresh brings the widgets into line with tasks_, selection_ and the loading, failed and
 * submitting flags. Ticks are held as task ids apart from the rows, and submitTasks turns them
 * into one confirmed request. The notice holds its own set of failed ids and reads it again on a
 * timer. Before it opens, the screen is looked at repeatedly until nothing the cashier is doing
 * holds it back.
 */
#include "pages/settings/printer/print_tasks.h"

#include "pages/settings/printer/printer_scroll.h"
#include "i18n/translations.h"
#include "pages/settings/printer/state/printer_ls_rp.h"
#include "provider/provider_scope.h"
#include "services/printer/kelo_printer_api.h"
#include "services/printer/model/kelo_printer_model.h"
#include "utils/clock.h"
#include "utils/clock_timer.h"
#include "utils/crash/sentry.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_checkbox.h"
#include "widgets/common/kelo_drawer_header.h"
#include "widgets/common/kelo_flow_layout.h"
#include "widgets/common/kelo_form_input.h"
#include "widgets/common/kelo_text_controller.h"
#include "widgets/common/kelo_form_select.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_listview.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_route_stack.h"
#include "widgets/common/kelo_table.h"
#include "widgets/common/kelo_tap_area.h"
#include "widgets/common/kelo_theme.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::StringLiterals;

namespace kelo {

// Only a task with status 2 and a known device location other than 0 can be deleted. The location
// is optional, so its presence is tested before it is read; a missing one counts like 0.
bool printTaskCanDelete(const BrandPrinterTask& task) {
    return task.status == 2 && task.deviceLocation && *task.deviceLocation != 0;
}

// Gives the route and arguments that find the task's order, or nothing when the number is blank,
// "test" or "-", which is also how the table decides between a link and a dash.
std::optional<std::pair<QString, QVariantMap>> printTaskOrderRoute(const BrandPrinterTask& task, const QDateTime& now) {
    const QString number = task.orderNo.trimmed();
    if (number.isEmpty() || number == u"test" || number == u"-") return std::nullopt;
    const QDate today = now.date();
    // Seven days with today included: on 10 March the search starts on 4 March.
    const QDate start = today.addDays(-6);
    const QString time = u"[\""_s + start.toString(u"yyyy-MM-dd"_s) + u" 00:00:00\", \""_s + today.toString(u"yyyy-MM-dd"_s) +
                         u" 23:59:59\"]"_s;
    // The same days as a pair of dates at midnight, beside the text form that runs to 23:59:59 of
    // the last day.
    const QVariantList span{QDateTime(start, QTime(0, 0)), QDateTime(today, QTime(0, 0))};
    QVariantMap args{{u"orderNoMobile"_s, number}, {u"time"_s, time}, {u"timeSpan"_s, span}};
    // Types 19 and 20 go to the booking list without an isShop argument. The others go to the
    // order list, where type 16 alone sets isShop to true.
    if (task.printType == 19 || task.printType == 20) return std::pair{u"/order-booking"_s, args};
    args.insert(u"isShop"_s, task.printType == 16);
    return std::pair{u"/order-list"_s, args};
}

namespace {

// Only a blank text becomes a dash; other text comes back as it was, its outer spaces included.
QString printTaskDash(const QString& text) { return text.trimmed().isEmpty() ? u"-"_s : text; }

// The least height of a row; printerNameRowHeight goes above it only for names that need more
// lines.
constexpr int kPrintTaskRowHeight = 82;
constexpr int kPrintTaskCellPadding = 12;  // the table's, on each side
// Leaves 130 - 2 * 12 = 106 for the text. The column and the height calculation both start from
// this number, so a new width is changed here and nowhere else.
constexpr int kPrinterNameColumnWidth = 130;
// The printer name column less its cell's padding.
constexpr int kPrinterNameTextWidth = kPrinterNameColumnWidth - 2 * kPrintTaskCellPadding;

QLabel* printTaskCellText(const QString& text, const QColor& color = KeloColor::text, bool wrap = false) {
    auto* label = keloLabel(printTaskDash(text), 14, 400, color, nullptr);
    label->setWordWrap(wrap);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    return label;
}

}  // namespace

// Builds the fixed widgets but sends no request; the first showing does that. With failedOnly the
// status filter is left out and loads ask for failed tasks alone.
PrintTasks::PrintTasks(bool failedOnly, QWidget* parent) : QWidget(parent), failedOnly_(failedOnly) {
    setObjectName(failedOnly ? u"PrinterFailedLog"_s : u"PrintTasks"_s);
    // One model for the life of the widget: refresh fills it and buildTable hands it to the table,
    // so it has to exist before either runs.
    rows_ = new KeloTableModel(this);
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(20, 12, 20, 12);
    column_->setSpacing(8);
    buildFilters();
    auto* keep = keloLabel(t().settings.printer.failedLog.keepDays, 12, 400, KeloColor::secondaryText, this);
    keep->setAlignment(Qt::AlignRight);
    column_->addWidget(keep);
    // This area takes the spare height. It starts empty: refresh puts the table and the empty
    // states into its layout when they are first needed.
    tableArea_ = new QWidget(this);
    tableSlot_ = new QVBoxLayout(tableArea_);
    tableSlot_->setContentsMargins(0, 0, 0, 0);
    tableSlot_->setSpacing(8);
    column_->addWidget(tableArea_, 1);
    const auto& tr = t().settings.printer.printTask;
    loadMore_ = new KeloButton({.type = KeloButtonType::primary, .text = tr.loadMore, .size = {-1, 36}, .fontSize = 14}, this);
    loadMore_->setObjectName(u"PrintTasksLoadMore"_s);
    loadMore_->setMinimumWidth(200);
    loadMore_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The button uses the same call as the first load, since page_ already names the page that
    // comes next.
    connect(loadMore_, &KeloButton::tapped, this, &PrintTasks::loadTasks);
    column_->addWidget(loadMore_);
    // While a further page loads, the load-more row is the kit's spinner, as high as the button.
    loadMoreSpinner_ = new QWidget(this);
    loadMoreSpinner_->setObjectName(u"PrintTasksLoadMoreSpinner"_s);
    loadMoreSpinner_->setFixedHeight(36);
    auto* spinnerRow = new QHBoxLayout(loadMoreSpinner_);
    spinnerRow->setContentsMargins(0, 0, 0, 0);
    spinnerRow->addWidget(new KeloSpinningPicture(u"assets/images/common/list_loading.png"_s, {20, 20}, loadMoreSpinner_), 0,
                          Qt::AlignCenter);
    loadMoreSpinner_->hide();
    column_->addWidget(loadMoreSpinner_);
    endText_ = keloLabel(tr.reachedEnd, 14, 400, KeloColor::secondaryText, this);
    endText_->setAlignment(Qt::AlignCenter);
    column_->addWidget(endText_);
    auto* actions = new QHBoxLayout;
    actions->setSpacing(12);
    actions->addStretch(1);
    delete_ = new KeloButton({.type = KeloButtonType::outline, .text = tr.delete_, .size = {96, 38}, .fontSize = 14}, this);
    delete_->setObjectName(u"PrintTasksDelete"_s);
    // Ticked tasks that cannot be deleted are passed along too; submitTasks leaves them out.
    connect(delete_, &KeloButton::tapped, this, [this] { submitTasks(selectedTasks(), true); });
    actions->addWidget(delete_);
    reprint_ = new KeloButton({.type = KeloButtonType::outline, .text = tr.reprint, .size = {96, 38}, .fontSize = 14}, this);
    reprint_->setObjectName(u"PrintTasksReprint"_s);
    connect(reprint_, &KeloButton::tapped, this, [this] { submitTasks(selectedTasks(), false); });
    actions->addWidget(reprint_);
    column_->addLayout(actions);
    // With no tasks yet this builds no table. It makes the empty states and hides the widgets that
    // need rows, so it comes after those widgets are made.
    refresh();
}

// Only the first showing starts the work. Later ones stop at started_, so hiding and showing again
// neither connects a second time nor loads again.
void PrintTasks::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (started_) return;
    started_ = true;
    // The printer filter's options follow the printer list, in place: an
    // open filter, the order number being typed and the choices stay.
    if (ProviderScope* scope = ProviderScope::of(this))
        if (PrinterLsRp* printers = scope->read(printerLsRpProvider))
            connect(printers, &Notifier::changed, this, &PrintTasks::showPrinters);
    // Shows the printers the list holds already, as the connection above only brings later
    // changes.
    showPrinters();
    loadTasks();
}

// Picking from a select reloads at once, while the order number waits for Enter or the search
// button. The row goes in at index 0 of column_, which must exist by now.
void PrintTasks::buildFilters() {
    const auto& tr = t().settings.printer;
    filters_ = new QWidget(this);
    filters_->setObjectName(u"PrintTasksFilters"_s);
    auto* flow = new KeloFlowLayout(filters_, 12, 12);
    auto filter = [this, flow](const KeloFormSelectSpec& spec, const QString& name, std::function<void(qint64)> pick) {
        KeloFormSelect* select = printerFilterSelect(spec, name, filters_, std::move(pick));
        flow->addWidget(select);
        return select;
    };
    // The value -1 marks the first choice, with no template picked. It is sent to the back-end as
    // it stands, and reset returns to it.
    KeloFormSelectSpec tpl{.value = templateFilter_, .size = {98, 38}, .menuWidth = 200};
    tpl.options << KeloFormSelectOption{tr.failedLog.template_, -1};
    // Runs over the enum values below unknown, so a new type has to be placed before it to be
    // offered. The option carries the type's code, not the loop index.
    for (int i = 0; i < int(KeloPrintTplType::unknown); ++i) {
        const auto type = KeloPrintTplType(i);
        tpl.options << KeloFormSelectOption{KeloPrintTemplate::localizedText(type), KeloPrintTemplate::code(type)};
    }
    templateSelect_ = filter(tpl, u"PrintTasksTemplate"_s, [this](qint64 v) { setTemplateFilter(v); });
    // The failed list makes no status select: loadTasks sends 2 by itself there, and reset tests
    // the pointer before using it.
    if (!failedOnly_) {
        KeloFormSelectSpec status{.value = statusFilter_, .size = {98, 38}, .menuWidth = 160};
        status.options << KeloFormSelectOption{tr.printTask.status, -1}
                       << KeloFormSelectOption{t().services.printer.printQueued, 0}
                       << KeloFormSelectOption{tr.printTask.statusSuccess, 1}
                       << KeloFormSelectOption{tr.printTask.statusFailed, 2};
        statusSelect_ = filter(status, u"PrintTasksStatus"_s, [this](qint64 v) { setStatusFilter(v); });
    }
    // Its printers come with the printer list (showPrinters).
    KeloFormSelectSpec printer{.value = printerFilter_, .size = {98, 38}, .menuWidth = 200};
    printer.options << KeloFormSelectOption{tr.printTask.printerFilter, 0};
    printerSelect_ = filter(printer, u"PrintTasksPrinter"_s, [this](qint64 v) { setPrinterFilter(v); });
    orderInput_ = new KeloFormInput({.value = keyword_, .size = {180, 38}, .placeholder = tr.failedLog.orderNoPlaceholder}, filters_);
    orderInput_->setObjectName(u"PrintTasksOrderNo"_s);
    // Typing only stores the text. Loads use appliedKeyword_, which reload copies from it, so a
    // further page is still asked for with the keyword of the first page while a new one is half
    // typed.
    connect(orderInput_, &KeloFormInput::changed, this, [this](const QString& text) { keyword_ = text; });
    connect(orderInput_, &KeloFormInput::submitted, this, [this](const QString& text) {
        keyword_ = text;
        reload();
    });
    flow->addWidget(orderInput_);
    auto* search = new KeloButton({.type = KeloButtonType::primary, .text = tr.printTask.search, .size = {80, 38}, .fontSize = 14}, filters_);
    search->setObjectName(u"PrintTasksSearch"_s);
    connect(search, &KeloButton::tapped, this, &PrintTasks::reload);
    flow->addWidget(search);
    auto* resetButton = new KeloButton({.type = KeloButtonType::outline, .text = tr.failedLog.reset, .size = {80, 38}, .fontSize = 14}, filters_);
    resetButton->setObjectName(u"PrintTasksReset"_s);
    connect(resetButton, &KeloButton::tapped, this, &PrintTasks::reset);
    flow->addWidget(resetButton);
    column_->insertWidget(0, filters_);
}

// Asks for the next page and appends it. It returns when a load is running or the end is reached,
// so a double tap sends one request. After a failure page_ and hasMore_ are unchanged, and the
// next call asks for the same page again.
void PrintTasks::loadTasks() {
    if (!hasMore_ || loading_) return;
    // The number goes with the request into its answer; a newer load raises loadSeq_ and so makes
    // this one stale.
    const int seq = ++loadSeq_;
    const qint64 page = page_;
    loading_ = true;
    loadFailed_ = false;
    refresh();
    // The page size must agree with the 20 used below to work out whether more pages follow.
    PrinterTaskListReq req{.page = page, .pageSize = 20, .printerId = printerFilter_, .printType = templateFilter_,
                           .status = failedOnly_ ? 2 : statusFilter_};
    if (!appliedKeyword_.isEmpty()) req.orderNo = appliedKeyword_;
    QPointer<PrintTasks> self(this);
    KeloPrinterApi().printerTaskListGet(req).then(
        this, [this, seq, page](const ApiOutcome<BaseApiModelEx<BrandPrinterTaskListResp>>& outcome) {
            // An answer to a load that a reload replaced is dropped.
            if (seq != loadSeq_) return;
            const auto* r = outcome.taken();
            // Only an answer marked answerUnread is reported to Sentry; other failures just set
            // loadFailed_, which shows the error text if the list is empty.
            if (const Unknown* lost = outcome.unknown(); lost && lost->answerUnread) {
                sentryCaptureError(u"打印任务列表解析失败"_s, Error::type(lost->told));
                loadFailed_ = true;
            } else if (!r || !r->data) {
                loadFailed_ = true;
            } else {
                tasks_.append(r->data->list);
                // With a count of 45, page 2 leaves more to load (45 > 40) and page 3 does not (45
                // < 60). An empty page also ends the list, so a count that is too high cannot keep
                // the button offering pages with nothing in them.
                hasMore_ = !r->data->list.isEmpty() && r->data->count > page * 20;
                page_ = page + 1;
            }
            // Reached by the newest load only, so a late answer to an older one cannot clear the
            // flag while the newer request is still running.
            loading_ = false;
            refresh();
        });
}

// Starts again from page 1 with the filters as they are now. The ticks go too, since their rows
// are no longer listed.
void PrintTasks::reload() {
    appliedKeyword_ = keyword_.trimmed();
    page_ = 1;
    hasMore_ = true;
    // Lets loadTasks pass its guard even if a load is under way. That load then has an old number
    // and its answer is dropped.
    loading_ = false;
    tasks_.clear();
    selection_.clear();
    loadTasks();
}

// Puts the stored filters back first and then shows them in the widgets, ending with a reload from
// page 1.
void PrintTasks::reset() {
    printerFilter_ = 0;
    templateFilter_ = -1;
    statusFilter_ = -1;
    keyword_.clear();
    // The filters show their first choices again; they stay the same widgets.
    templateSelect_->setValue(templateFilter_);
    if (statusSelect_) statusSelect_->setValue(statusFilter_);
    printerSelect_->setValue(printerFilter_);
    orderInput_->controller()->clear();
    reload();
}

// Rebuilds the options from the printer list, with the choice for value 0 first. Without a scope
// or a list that choice stands alone. printerFilter_ is not touched, so loads keep to the chosen
// printer.
void PrintTasks::showPrinters() {
    QList<KeloFormSelectOption> options{{t().settings.printer.printTask.printerFilter, 0}};
    if (ProviderScope* scope = ProviderScope::of(this))
        if (PrinterLsRp* printers = scope->peek(printerLsRpProvider))
            for (const BrandPrinterList& p : printers->state()) options << KeloFormSelectOption{p.name, p.id};
    printerSelect_->setOptions(options);
}

void PrintTasks::setPrinterFilter(qint64 id) {
    printerFilter_ = id;
    reload();
}
void PrintTasks::setTemplateFilter(qint64 code) {
    templateFilter_ = code;
    reload();
}
void PrintTasks::setStatusFilter(qint64 status) {
    statusFilter_ = status;
    reload();
}
// Takes effect, trimmed, at the next reload; it does not load by itself.
void PrintTasks::setKeyword(const QString& text) { keyword_ = text; }

// Changes are refused while a submit runs. Removing the id before adding it keeps it in selection_
// once, even when it is ticked twice.
void PrintTasks::toggleTask(qint64 taskId, bool on) {
    if (submitting_) return;
    selection_.removeAll(taskId);
    if (on) selection_.append(taskId);
    refresh();
}

// Covers the rows loaded so far; those of a page loaded afterwards start unticked. The test keeps
// an id single when the same task turns up on two pages.
void PrintTasks::toggleAll(bool on) {
    if (submitting_) return;
    selection_.clear();
    if (on)
        for (const BrandPrinterTask& task : std::as_const(tasks_))
            if (!selection_.contains(task.taskId)) selection_.append(task.taskId);
    refresh();
}

// Follows the order of the list, not the order of ticking. A task listed twice comes out twice,
// and submitTasks drops the repeat.
QList<BrandPrinterTask> PrintTasks::selectedTasks() const {
    QList<BrandPrinterTask> out;
    for (const BrandPrinterTask& task : tasks_)
        if (selection_.contains(task.taskId)) out << task;
    return out;
}

// Collects the ids, asks for confirmation and sends one request. The ids are fixed before the
// dialog opens, so a list that changes meanwhile does not alter what is being confirmed.
void PrintTasks::submitTasks(const QList<BrandPrinterTask>& tasks, bool remove) {
    if (submitting_) return;
    QList<qint64> ids;
    // For a removal, tasks that cannot be deleted are left out: of three ticked tasks with one
    // deletable, one id is sent. Only when no id is left does the user get a message.
    for (const BrandPrinterTask& task : tasks)
        if ((!remove || printTaskCanDelete(task)) && !ids.contains(task.taskId)) ids << task.taskId;
    const auto& tr = t().settings.printer.printTask;
    if (ids.isEmpty()) return KeloNavigator::showToast(this, tr.noSelected);
    QPointer<PrintTasks> self(this);
    showKeloAlert(this, {.height = 152,
                         .titleKey = {remove ? u"settings.printer.printTask.deleteOneTitle"_s
                                             : u"settings.printer.printTask.reprintOneTitle"_s},
                         .contentKey = {remove ? u"settings.printer.printTask.deleteContent"_s : QString()}})
        .then(this, [this, ids, remove](const DialogResult& r) {
            // Only result 1 goes on. submitting_ is tested again because another submit may have
            // begun while this dialog was open.
            if (r != 1 || submitting_) return;
            submitting_ = true;
            // Locks the tick boxes and both buttons until the answer comes.
            refresh();
            const KeloPrinterApi api;
            (remove ? api.printerTaskDelete(ids) : api.printerTaskReprint(ids))
                .then(this, [this, remove](const ApiOutcome<BaseApiModel>& r) {
                    // Cleared before any reload or refresh below, as those read it to decide
                    // whether the boxes and buttons are locked.
                    submitting_ = false;
                    const auto& tr = t().settings.printer;
                    if (r.unknown()) {
                        // A reprint or a removal does no harm twice: the list shows the tasks now.
                        KeloNavigator::showToast(this, tr.taskUnknown);
                        return reload();
                    }
                    if (r.taken()) {
                        KeloNavigator::showToast(this, remove ? tr.operationSuccess : tr.printTask.reprintSent);
                        // Loads anew from page 1, because removed tasks shift what each later page
                        // holds.
                        if (remove) return reload();
                        // Sent again is not printed yet: the rows stay as the
                        // back-end listed them until a load finds them printed.
                        selection_.clear();
                    }
                    // A refused request also ends here, with its ticks kept, so the user can try
                    // again at once.
                    refresh();
                });
        });
}

// The route is worked out at the tap, so its seven days end on the day of the tap, not on the day
// the row was drawn. A row that is no longer in the list is ignored.
void PrintTasks::openOrder(int row) {
    if (row < 0 || row >= tasks_.size()) return;
    const auto route = printTaskOrderRoute(tasks_[row], kelo::Clock::now());
    if (!route) return;
    if (Navigator* nav = Global::navigator()) nav->pushNamed(route->first, route->second);
}

// Run once, from refresh, when the first tasks arrive. The builders look tasks up by row index
// each time they run, so the rows in rows_ must keep the order of tasks_.
void PrintTasks::buildTable() {
    const auto& tr = t().settings.printer;
    // Does no bounds check: the index must be that of a row now in tasks_.
    auto cell = [this](int index) -> const BrandPrinterTask& { return tasks_[index]; };
    QList<KeloTableColumn> columns;
    KeloTableColumn select{.key = u"selected"_s, .width = 50};
    select.titleBuilder = [this]() -> QWidget* {
        int on = 0;
        for (const BrandPrinterTask& task : std::as_const(tasks_)) on += selection_.contains(task.taskId) ? 1 : 0;
        // With 5 tasks, 5 ticks show a checked box, 1 to 4 the in-between state and 0 an empty
        // box.
        auto* box = new KeloCheckbox({.checked = on > 0 && on == tasks_.size(), .disabled = submitting_,
                                      .indeterminate = on > 0 && on < tasks_.size()});
        box->setObjectName(u"PrintTasksAll"_s);
        connect(box, &KeloCheckbox::changed, this, [this](bool v) { toggleAll(v); });
        return box;
    };
    select.cellBuilder = [this, cell](const KeloTableRow&, int index) -> QWidget* {
        const qint64 id = cell(index).taskId;
        auto* box = new KeloCheckbox({.checked = selection_.contains(id), .disabled = submitting_});
        box->setObjectName(u"PrintTasksRowBox"_s);
        connect(box, &KeloCheckbox::changed, this, [this, id](bool v) { toggleTask(id, v); });
        return box;
    };
    // A tick changes the box in place: a press on it or the next box stays.
    select.cellUpdater = [this, cell](QWidget* w, const KeloTableRow&, int index) {
        auto* box = static_cast<KeloCheckbox*>(w);
        const qint64 id = cell(index).taskId;
        // The old handler holds the id of the task this box stood for before. Left connected, a
        // tick would also toggle that task.
        box->disconnect(this);
        connect(box, &KeloCheckbox::changed, this, [this, id](bool v) { toggleTask(id, v); });
        box->setChecked(selection_.contains(id));
        box->setCheckboxDisabled(submitting_);
        return true;
    };
    columns << select;
    // The cell builder outlives this function, so it copies the text getter, the width and the
    // wrap flag instead of referring to them.
    auto textColumn = [&](const QString& key, qreal width, const QString& title,
                          std::function<QString(const BrandPrinterTask&)> text, bool wrap = false) {
        KeloTableColumn c{.key = key, .width = width, .title = title};
        c.cellBuilder = [cell, text, wrap, width](const KeloTableRow&, int index) -> QWidget* {
            QLabel* label = printTaskCellText(text(cell(index)), KeloColor::text, wrap);
            // A wrapping text takes the column's whole width, as the row's height reckons with.
            if (wrap) label->setMinimumWidth(int(width) - 2 * kPrintTaskCellPadding);
            return label;
        };
        columns << c;
    };
    textColumn(u"createTime"_s, 200, tr.printTask.time, [](const BrandPrinterTask& t) { return t.createTime; });
    KeloTableColumn order{.key = u"orderNo"_s, .width = 250, .title = tr.printTask.orderNo};
    order.cellBuilder = [this, cell](const KeloTableRow&, int index) -> QWidget* {
        const BrandPrinterTask& task = cell(index);
        // A number without a route, such as "test", shows as a dash and gets no link.
        if (!printTaskOrderRoute(task, kelo::Clock::now())) return printTaskCellText(u"-"_s);
        auto* link = new KeloTapArea;
        link->setObjectName(u"PrintTasksOrderLink"_s);
        auto* h = new QHBoxLayout(link);
        h->setContentsMargins(0, 0, 0, 0);
        auto* text = new KeloElidedLabel(task.orderNo.trimmed(), KeloTheme::font(14), KeloColor::accent, link);
        text->setProperty("keloElides", true);
        // Presses pass through the text to the tap area under it, which would otherwise miss taps
        // on its own label.
        text->setAttribute(Qt::WA_TransparentForMouseEvents);
        h->addWidget(text);
        connect(link, &KeloTapArea::tapped, this, [this, index] { openOrder(index); });
        return link;
    };
    columns << order;
    textColumn(u"orderChannel"_s, 120, tr.printTask.source, [](const BrandPrinterTask& t) { return t.orderChannelText; });
    textColumn(u"orderDisplayNo"_s, 180, tr.printTask.tableOrderCode, [](const BrandPrinterTask& t) { return t.orderDisplayNo; });
    textColumn(u"printType"_s, 120, tr.printTask.receiptType, [](const BrandPrinterTask& t) { return t.printTypeText; });
    textColumn(u"printerName"_s, kPrinterNameColumnWidth, tr.printTask.printerName, [](const BrandPrinterTask& t) { return t.printerName; }, true);
    KeloTableColumn status{.key = u"status"_s, .width = 90, .title = tr.printTask.status};
    status.cellBuilder = [cell](const KeloTableRow&, int index) -> QWidget* {
        const BrandPrinterTask& task = cell(index);
        const auto& tt = t().settings.printer.printTask;
        // A status other than 0, 1 and 2 shows the text the back-end sent for it.
        switch (task.status) {
        case 0: return printTaskCellText(t().services.printer.printQueued, KeloColor::text, true);
        case 1: return new KeloElidedLabel(tt.statusSuccess, KeloTheme::font(14), KeloColor::finished);
        case 2: return new KeloElidedLabel(tt.statusFailed, KeloTheme::font(14), KeloColor::danger);
        default: return printTaskCellText(task.statusText);
        }
    };
    columns << status;
    textColumn(u"remark"_s, 220, tr.printTask.remark, [](const BrandPrinterTask& t) { return t.remark; }, true);
    KeloTableColumn operate{.key = u"operate"_s, .width = 140, .title = tr.failedLog.operate};
    operate.cellBuilder = [this, cell](const KeloTableRow&, int index) -> QWidget* {
        // A copy, so that a tap submits the task this cell was built for even if the list has
        // changed since.
        const BrandPrinterTask task = cell(index);
        auto* box = new QWidget;
        auto* h = new QHBoxLayout(box);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(12);
        auto link = [&](const QString& name, const QString& text, const QColor& color, bool remove) {
            auto* l = new KeloTapArea(box);
            l->setObjectName(name);
            l->setMinimumHeight(44);
            auto* lh = new QHBoxLayout(l);
            lh->setContentsMargins(0, 0, 0, 0);
            auto* label = keloLabel(text, 14, 400, color, l);
            label->setAttribute(Qt::WA_TransparentForMouseEvents);
            lh->addWidget(label);
            connect(l, &KeloTapArea::tapped, this, [this, task, remove] {
                if (!submitting_) submitTasks({task}, remove);
            });
            h->addWidget(l);
        };
        // The delete link is made only for a task that qualifies, while reprint is offered on each
        // row.
        if (printTaskCanDelete(task)) link(u"PrintTasksRowDelete"_s, t().settings.printer.printTask.delete_, KeloColor::danger, true);
        link(u"PrintTasksRowReprint"_s, t().settings.printer.printTask.reprint, KeloColor::accent, false);
        h->addStretch(1);
        return box;
    };
    columns << operate;
    // A long printer name wraps: its row grows to hold it.
    auto heightOf = [this](int row) -> qreal {
        // reload empties tasks_ before refresh updates the model, so a row asked about in between
        // may have no task; it gets the base height.
        return row >= 0 && row < tasks_.size() ? printerNameRowHeight(tasks_[row].printerName) : kPrintTaskRowHeight;
    };
    // Rows are known by task id through the key field that refresh fills in. The one frozen column
    // is the tick column, which stays in view when the table is scrolled sideways.
    table_ = new KeloTable({.columns = columns, .data = rows_, .rowKey = u"key"_s, .headerHeight = 50,
                            .rowHeight = kPrintTaskRowHeight, .rowHeightOf = heightOf, .horizontalScroll = true,
                            .frozenColumns = 1},
                           tableArea_);
    table_->setObjectName(u"PrintTasksTable"_s);
    tableSlot_->addWidget(table_, 1);
}

// Lays the name out at the column's text width with practically no limit on height. A laid height
// of 90.2 gives 91 + 8 = 99, while 40 gives 48 and is raised to 82. Font size and dash must match
// those of printTaskCellText, or the row would not fit its label.
int PrintTasks::printerNameRowHeight(const QString& printerName) {
    const QFont font = KeloTheme::font(14);
    const QFontMetricsF metrics(font);
    const QRectF laid = metrics.boundingRect(QRectF(0, 0, kPrinterNameTextWidth, 100000),
                                             Qt::TextWordWrap, printTaskDash(printerName));
    return std::max(int(std::ceil(laid.height())) + 8, kPrintTaskRowHeight);
}

// Callers change the state first and then call this; it loads nothing and changes no task or tick.
void PrintTasks::refresh() {
    // The table and the empty states are made once: a tick, a page or a
    // submit changes what they show, and the table stays where it was scrolled.
    QList<QVariantMap> rows;
    for (int i = 0; i < tasks_.size(); ++i) rows << QVariantMap{{u"key"_s, tasks_[i].taskId}};
    // Built before the rows are set, so the first tasks reach the table as a change of its model
    // like later ones.
    if (!tasks_.isEmpty() && !table_) buildTable();
    rows_->setRows(rows);
    if (table_) {
        table_->setVisible(!tasks_.isEmpty());
        // The row boxes have an updater but the header column is given none, so its box is found
        // by name and set here by the same rule as in titleBuilder.
        if (auto* all = table_->findChild<KeloCheckbox*>(u"PrintTasksAll"_s)) {
            int on = 0;
            for (const BrandPrinterTask& task : std::as_const(tasks_)) on += selection_.contains(task.taskId) ? 1 : 0;
            all->setChecked(on > 0 && on == tasks_.size());
            all->setIndeterminate(on > 0 && on < tasks_.size());
            all->setCheckboxDisabled(submitting_);
        }
    }
    // The three states share one object name, and at most one of them is visible at a time.
    if (!waiting_) {
        waiting_ = new KeloSpinningPicture(u"assets/images/common/list_loading.png"_s, {40, 40}, tableArea_);
        waiting_->setObjectName(u"PrintTasksEmpty"_s);
        tableSlot_->addWidget(waiting_, 1, Qt::AlignCenter);
        noData_ = new KeloNoData({}, tableArea_);
        noData_->setObjectName(u"PrintTasksEmpty"_s);
        tableSlot_->addWidget(noData_, 1, Qt::AlignCenter);
        failedData_ = new KeloNoData({.text = t().feedback.networkError}, tableArea_);
        failedData_->setObjectName(u"PrintTasksEmpty"_s);
        tableSlot_->addWidget(failedData_, 1, Qt::AlignCenter);
    }
    const bool none = tasks_.isEmpty();
    // With an empty list exactly one state shows: the spinner wins over the error, and the error
    // over the no-data picture. Once there are rows all three are hidden, even if a further page
    // failed.
    waiting_->setVisible(none && loading_);
    noData_->setVisible(none && !loading_ && !loadFailed_);
    failedData_->setVisible(none && !loading_ && loadFailed_);
    // Points to the state on show, or to nothing when there are rows.
    empty_ = !none ? nullptr : loading_ ? waiting_ : loadFailed_ ? failedData_ : noData_;
    // Button and spinner take turns in the same place. After a failed further page the button
    // comes back, and tapping it asks for that page again.
    loadMore_->setVisible(hasMore_ && !tasks_.isEmpty() && !loading_);
    loadMoreSpinner_->setVisible(hasMore_ && !tasks_.isEmpty() && loading_);
    endText_->setVisible(!hasMore_ && !tasks_.isEmpty());
    bool anyDeletable = false, selectedDeletable = false;
    for (const BrandPrinterTask& task : std::as_const(tasks_)) {
        if (!printTaskCanDelete(task)) continue;
        anyDeletable = true;
        if (selection_.contains(task.taskId)) selectedDeletable = true;
    }
    delete_->setVisible(anyDeletable);
    // One deletable task among the ticked ones is enough, as submitTasks drops the others.
    delete_->setButtonDisabled(submitting_ || !selectedDeletable);
    reprint_->setButtonDisabled(submitting_ || selection_.isEmpty());
}

// ------------------------------------------------------------ failed prints page

PrinterFailedLogPage::PrinterFailedLogPage(QWidget* parent) : QWidget(parent) {
    setObjectName(u"PrinterFailedLogPage"_s);
    setAutoFillBackground(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* header = new KeloDrawerHeader({.title = t().settings.printer.manage.tabs.printLog, .showBack = true, .showBorder = true}, this);
    connect(header, &KeloDrawerHeader::backTapped, this, [this] { KeloNavigator::pop(this); });
    column->addWidget(header);
    // The flag limits the list to failed tasks; the page itself adds only the header with its way
    // back.
    list_ = new PrintTasks(true, this);
    column->addWidget(list_, 1);
}

// ------------------------------------------------------------ notice

PrinterFailedLogNotice::PrinterFailedLogNotice(const QSet<qint64>& taskIds, std::chrono::milliseconds refreshEvery,
                                               QWidget* parent)
    : KeloDialogLayout(412, 162, nullptr, parent), taskIds_(taskIds) {
    setObjectName(u"PrinterFailedLogNotice"_s);
    const auto& tr = t().settings.printer.failedLogNotice;
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    header_ = new KeloDialogHeader({.title = tr.title}, body);
    column->addWidget(header_);
    text_ = new QLabel(body);
    // The text is read as HTML, so redraw has to escape each piece it puts in.
    text_->setTextFormat(Qt::RichText);
    text_->setFont(KeloTheme::font(14));
    text_->setWordWrap(true);
    column->addWidget(text_, 1);
    // The cancel button serves as the way to the details, so its handler opens the failed log
    // instead of merely closing.
    footer_ = new KeloDialogFooter({.onConfirm = [this] { reprint(); }, .onCancel = [this] { viewDetails(); },
                                    .cancelText = tr.viewDetails, .confirmText = tr.printNow},
                                   body);
    column->addWidget(footer_);
    setChild(body);
    // On the application's clock, like the engine's check that opened it;
    // it ends with the notice.
    clockEvery(int(refreshEvery.count()), this, [this] { refresh(); });
    // Needs the header, text and footer made above, and shows the first count without waiting for
    // the timer.
    redraw();
}

// The same sentence as redraw shows, without markup; a change of its order or spacing belongs in
// both. The space after the prefix is left out when there is no prefix.
QString PrinterFailedLogNotice::line() const {
    const auto& tr = t().settings.printer.failedLogNotice;
    return (tr.prefix.isEmpty() ? QString() : tr.prefix + u' ') + tr.countText(qint64(taskIds_.size())) + tr.suffix;
}

void PrinterFailedLogNotice::redraw() {
    const auto& tr = t().settings.printer.failedLogNotice;
    // Only the count is markup of ours; the texts are the text tree's own.
    const QString count = tr.countText(qint64(taskIds_.size())).toHtmlEscaped();
    text_->setText((tr.prefix.isEmpty() ? QString() : tr.prefix.toHtmlEscaped() + u' ') +
                   u"<b style=\"color:#5369F8\">"_s + count + u"</b>"_s + tr.suffix.toHtmlEscaped());
    // During a reprint the close button is hidden and both footer buttons are locked, so the
    // notice stays up for the answer. The header may have no close button, hence the test.
    if (header_->closeButton()) header_->closeButton()->setVisible(!reprinting_);
    footer_->setCancelDisabled(reprinting_);
    footer_->setConfirmDisabled(reprinting_ || taskIds_.isEmpty());
}

// Climbs from the top route through its parents and is true on meeting this notice; without a
// route stack it is false. Answers arrive late, so this is asked before the notice closes itself,
// in case something else has come up over it.
bool PrinterFailedLogNotice::isTopRoute() const {
    KeloRouteStack* stack = KeloRouteStack::of(this);
    if (!stack) return false;
    for (const QWidget* w = stack->topRoute(); w; w = w->parentWidget())
        if (w == this) return true;
    const QWidget* top = stack->topRoute();
    return top && isAncestorOf(top);
}

void PrinterFailedLogNotice::refresh() {
    // One request at a time: a timer tick during a slow answer or a reprint is skipped, and the
    // next tick tries again.
    if (refreshing_ || reprinting_) return;
    refreshing_ = true;
    QPointer<PrinterFailedLogNotice> self(this);
    KeloPrinterApi().failedPrinterTaskIdsGet().then(this, [this](const std::optional<QSet<qint64>>& ids) {
        refreshing_ = false;
        // A failed read keeps the old count. An answer that arrives during a reprint is ignored,
        // since the reprint decides what happens next.
        if (reprinting_ || !ids) return;
        taskIds_ = *ids;
        redraw();
        // If something lies over the notice it stays, showing a count of 0 with the confirm button
        // locked, and closes at a later tick that finds it on top and the set still empty.
        if (taskIds_.isEmpty() && isTopRoute()) KeloNavigator::pop(this);
    });
}

void PrinterFailedLogNotice::reprint() {
    if (reprinting_ || taskIds_.isEmpty()) return;
    QList<qint64> ids = taskIds_.values();
    // A QSet has no fixed order; sorting makes the same tasks give the same request.
    std::sort(ids.begin(), ids.end());
    reprinting_ = true;
    redraw();
    KeloPrinterApi().printerTaskReprint(ids).then(this, [this](const ApiOutcome<BaseApiModel>& r) {
        // Cleared before refresh may be called below, which returns at once while it is set.
        reprinting_ = false;
        redraw();
        if (r.unknown()) {
            // Sent again does no harm: the notice reads the failed tasks there are now.
            KeloNavigator::showToast(this, t().settings.printer.taskUnknown);
            return refresh();
        }
        // A refused request leaves the notice open with its buttons working again.
        if (!r.taken()) return;
        KeloNavigator::showToast(this, t().settings.printer.failedLog.printTaskSent);
        // Closes with result 1, which the closings in refresh and viewDetails do not pass.
        if (isTopRoute()) KeloNavigator::pop(this, 1);
    });
}

// Closes the notice before the log page is pushed, so the pop does not meet the new page. Nothing
// of the notice is used after the pop.
void PrinterFailedLogNotice::viewDetails() {
    if (reprinting_) return;
    KeloNavigator::pop(this);
    if (Navigator* nav = Global::navigator()) nav->pushNamed(kPrinterFailedLogRoute);
}

namespace {

// When the cashier last pressed or typed, anywhere in the application.
class CashierInputWatch : public QObject {
public:
    using QObject::QObject;
    // Made on first use as a child of the application. The QPointer turns null when the
    // application is destroyed, so no dangling pointer is handed out; without an application the
    // result is null, which callers must test.
    static CashierInputWatch* instance() {
        static QPointer<CashierInputWatch> watch;
        if (!watch && qApp) {
            watch = new CashierInputWatch(qApp);
            qApp->installEventFilter(watch);
        }
        return watch;
    }
    // True while a press or a key came less than `quiet` ago.
    bool busy(std::chrono::milliseconds quiet) const { return last_.isValid() && last_.elapsed() < quiet.count(); }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::TouchBegin:
            case QEvent::TouchEnd:
            case QEvent::KeyPress:
                // Each press, release or key starts the quiet time again, so a long run of typing
                // keeps the notice back until it stops.
                last_.start();
                break;
            default:
                break;
        }
        // Only watches: returning false lets the event go on to its receiver.
        return false;
    }

private:
    // Not valid until the first input is seen, so busy() is false before that.
    QElapsedTimer last_;
};

// The keyboard focus is in a field that takes text.
bool typingInto(const QWidget* w) {
    // A read-only field takes no keys and does not count. A null widget fails all the casts and
    // gives false.
    if (const auto* line = qobject_cast<const QLineEdit*>(w)) return !line->isReadOnly();
    if (const auto* text = qobject_cast<const QTextEdit*>(w)) return !text->isReadOnly();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(w)) return !plain->isReadOnly();
    // A spin box counts even when it is read-only.
    return qobject_cast<const QAbstractSpinBox*>(w) != nullptr;
}

// What keeps the notice back: a dialog (over one the cashier is typing in
// a price, a name, a pay password it would take his keys and hide his
// work), a page where he enters what he works on or a field he is typing
// in, a sale on screen, or his hands on the till a moment ago (a notice
// coming up then takes the next tap meant for the page).
bool noticeHeldBack(const KeloRouteStack* stack, const FailedNoticeHold& hold) {
    if (stack->dialogCount() > 0) return true;
    const QWidget* page = stack->currentPage();
    if (page && page->property(kKeloEntryPageProperty).toBool()) return true;
    // The focus matters only inside the current page; a field focused elsewhere does not hold the
    // notice back by this test.
    if (const QWidget* focus = QApplication::focusWidget(); focus && page && page->isAncestorOf(focus) && typingInto(focus))
        return true;
    // The sale check is optional; without it this condition is passed over.
    if (hold.saleOnScreen && hold.saleOnScreen()) return true;
    const CashierInputWatch* input = CashierInputWatch::instance();
    return input && input->busy(hold.quiet);
}

// Opens the notice once nothing holds it back; looked at again while
// something does.
void openFailedNoticeWhenFree(QPointer<KeloRouteStack> stack, QSet<qint64> taskIds, FailedNoticeHold hold,
                              Promise<DialogResult> done) {
    // Asked first at each look, so a notice withdrawn while waiting never appears and its caller
    // gets an empty result.
    if (hold.withdrawn && hold.withdrawn()) return done.resolve(DialogResult());
    // Without a stack nothing can be checked, and the notice opens straight away.
    if (stack && noticeHeldBack(stack, hold)) {
        // Looks again after hold.recheck, with copies of the arguments because this call returns
        // first. The stack is the timer's context, so no look runs once it is gone. The ids stay
        // those given at the start; the notice corrects them with its own reads after it opens.
        QTimer::singleShot(hold.recheck, stack.data(), [stack, taskIds, hold, done] {
            openFailedNoticeWhenFree(stack, taskIds, hold, done);
        });
        return;
    }
    // It comes by itself: a tap beside it was meant for the page or drawer under it.
    toDialogResult(KeloNavigator::showDialog(nullptr, new PrinterFailedLogNotice(taskIds), {.letsTapsBeside = true}))
        .map([done](const DialogResult& r) { return done.resolve(r), 0; });
}

}  // namespace

// The future carries the dialog's result. Making the watch here starts it at the first call, so
// input from before that is not known. The first look happens within this call, and the notice may
// be open by the time it returns.
Future<DialogResult> showPrinterFailedLogNotice(const QSet<qint64>& taskIds, FailedNoticeHold hold) {
    Promise<DialogResult> done;
    (void)CashierInputWatch::instance();
    openFailedNoticeWhenFree(KeloRouteStack::primary(), taskIds, std::move(hold), done);
    return done.future();
}

}  // namespace kelo

#include "moc_print_tasks.cpp"
