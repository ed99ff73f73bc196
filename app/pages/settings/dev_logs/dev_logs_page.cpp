#include "pages/settings/dev_logs/dev_logs_page.h"

#include "i18n/translations.h"
#include "pages/settings/printer/printer_scroll.h"
#include "provider/app_wide/app_state_providers.h"
#include "provider/provider_scope.h"
#include "provider/providers.h"
#include "services/db/kelo_db.h"
#include "services/printer/model/kelo_printer_model.h"
#include "utils/clock.h"
#include "utils/preference_store.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_calendar_filter.h"
#include "widgets/common/kelo_checkbox.h"
#include "widgets/common/kelo_clipboard.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_flow_layout.h"
#include "widgets/common/kelo_form_input.h"
#include "widgets/common/kelo_text_controller.h"
#include "widgets/common/kelo_form_select.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_table.h"
#include "widgets/common/kelo_tabs.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/kelo_touch_scroll.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QScrollBar>
#include <QLabel>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelo {

// ------------------------------------------------------------ unlock

DevLogsUnlocker::DevLogsUnlocker(StateNotifier<bool>* open, std::function<void(const QString&)> toast, QObject* parent)
    : QObject(parent), open_(open), toast_(std::move(toast)) {}

void DevLogsUnlocker::devLogsOpenMultiTap(std::optional<qint64> nowMs) {
    if (!open_ || open_->state()) return;
    const qint64 now = nowMs.value_or(QDateTime::currentMSecsSinceEpoch());
    if (last_ == 0) {
        ++count_;
        last_ = now;
    } else if (now - last_ > kGapMs) {
        // Too slow: this tap is not counted, the next one starts a new run.
        count_ = 0;
        last_ = 0;
        return;
    } else {
        ++count_;
        last_ = now;
        if (count_ > 3 && toast_) toast_(t().settings.devLogs.unlockProgress(qint64(count_)));
    }
    if (count_ >= kTaps) {
        if (toast_) toast_(t().settings.devLogs.unlocked);
        count_ = 0;
        last_ = 0;
        set(true);
    }
}

void DevLogsUnlocker::set(bool value) {
    if (value) {
        if (open_) open_->setState(true);
        return;
    }
    QPointer<StateNotifier<bool>> open(open_);
    QTimer::singleShot(kLockDelay, this, [open] {
        if (open) open->setState(false);
    });
}

// ------------------------------------------------------------ print logs

namespace {

QString printLogTime(const std::optional<QDateTime>& time) {
    return time && time->isValid() ? time->toString(u"MM-dd HH:mm:ss"_s) : u"-"_s;
}

QWidget* printLogScrollText(const QString& text) {
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    keloTouchScroll(scroll);
    // Outside data, shown as plain text.
    auto* label = keloLabel(text, 12, 400, KeloColor::text, nullptr);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    scroll->setWidget(label);
    scroll->setFixedHeight(88);
    return scroll;
}

}  // namespace

PrintLogs::PrintLogs(std::shared_ptr<PrintLogApi> api, QWidget* parent)
    : QWidget(parent), api_(std::move(api)), query_(defaultQuery()) {
    setObjectName(u"PrintLogs"_s);
    rows_ = new KeloTableModel(this);
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(12, 12, 12, 12);
    column_->setSpacing(8);
    buildFilters();
    summary_ = keloLabel(QString(), 14, 700, KeloColor::text, this);
    column_->addWidget(summary_);
    auto* area = new QWidget(this);
    tableSlot_ = new QVBoxLayout(area);
    tableSlot_->setContentsMargins(0, 0, 0, 0);
    column_->addWidget(area, 1);
    const auto& tr = t().settings.devLogs;
    next_ = new KeloButton({.type = KeloButtonType::primary, .text = tr.actions.nextPage, .size = {-1, 36}, .fontSize = 14}, this);
    next_->setObjectName(u"PrintLogsNext"_s);
    next_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    next_->setMinimumWidth(200);
    connect(next_, &KeloButton::tapped, this, &PrintLogs::handlePrintLogLsGet);
    column_->addWidget(next_);
    end_ = keloLabel(tr.reachedEnd, 14, 400, KeloColor::secondaryText, this);
    end_->setAlignment(Qt::AlignCenter);
    column_->addWidget(end_);
    buildTable();
    redraw();
}

DbPrintLogReq PrintLogs::defaultQuery() {
    DbPrintLogReq q;
    const QDateTime now = kelo::Clock::now();
    q.startTime = now.addDays(-6);
    q.endTime = now;
    return q;
}

void PrintLogs::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (api_) {
        if (shown_.total == 0 && shown_.list.empty() && hasMore_ && !fetching_) handlePrintLogLsGet();
        return;
    }
    ProviderScope* scope = ProviderScope::of(this);
    if (!scope) return;
    PreferenceStore* prefs = scope->read(sharedPreferencesProvider);
    StoreId* store = scope->read(storeIdProvider);
    KeloDatabase* db = scope->read(keloDatabaseProvider);
    if (!db) return;
    api_ = std::make_shared<PrintLogApi>(prefs ? prefs->getInt(u"KELO_BRAND_ID"_s).value_or(0) : 0, store ? store->state() : 0, db);
    QTimer::singleShot(0, this, &PrintLogs::handlePrintLogLsGet);
}

void PrintLogs::buildFilters() {
    const auto& tr = t().settings;
    filters_ = new QWidget(this);
    filters_->setObjectName(u"PrintLogsFilters"_s);
    auto* flow = new KeloFlowLayout(filters_, 12, 12);
    // Made once: Reset and Clear show the first choices in these widgets (a
    // Reset tapped is never deleted under its own tap).
    auto filter = [this, flow](const KeloFormSelectSpec& spec, const QString& name, std::function<void(qint64)> pick) {
        KeloFormSelect* select = printerFilterSelect(spec, name, filters_, std::move(pick));
        flow->addWidget(select);
        return select;
    };
    KeloFormSelectSpec tpl{.value = query_.printType, .size = {98, 38}, .menuWidth = 200};
    tpl.options << KeloFormSelectOption{tr.devLogs.filters.template_, -1};
    for (int code : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 21, 22})
        tpl.options << KeloFormSelectOption{KeloPrintTemplate::localizedText(KeloPrintTemplate::getTypeFormValue(code)), code};
    templateSelect_ = filter(tpl, u"PrintLogsTemplate"_s, [this](qint64 v) { setPrintType(v); });
    KeloFormSelectSpec loc{.value = query_.deviceLocation.value_or(-1), .size = {120, 38}, .menuWidth = 160};
    loc.options << KeloFormSelectOption{tr.devLogs.filters.printerType, -1}
                << KeloFormSelectOption{t().services.printer.locationBt, 3} << KeloFormSelectOption{u"USB"_s, 2}
                << KeloFormSelectOption{t().services.printer.locationNet, 1};
    locationSelect_ = filter(loc, u"PrintLogsLocation"_s, [this](qint64 v) { setDeviceLocation(v); });
    orderInput_ = new KeloFormInput({.value = query_.orderNo, .size = {180, 38}, .placeholder = tr.printer.failedLog.orderNoPlaceholder}, filters_);
    orderInput_->setObjectName(u"PrintLogsOrderNo"_s);
    connect(orderInput_, &KeloFormInput::changed, this, [this](const QString& text) { setOrderNo(text, false); });
    connect(orderInput_, &KeloFormInput::submitted, this, [this](const QString& text) { setOrderNo(text, true); });
    flow->addWidget(orderInput_);
    dates_ = new KeloCalendarFilter({.label = tr.devLogs.filters.date, .dates = {query_.startTime, query_.endTime}}, filters_);
    connect(dates_, &KeloCalendarFilter::changed, this, &PrintLogs::setDates);
    flow->addWidget(dates_);
    auto* failed = new QWidget(filters_);
    auto* fh = new QHBoxLayout(failed);
    fh->setContentsMargins(0, 0, 0, 0);
    fh->setSpacing(8);
    failedOnly_ = new KeloSwitch({.value = query_.isFailed.value_or(false)}, failed);
    failedOnly_->setObjectName(u"PrintLogsFailedOnly"_s);
    connect(failedOnly_, &KeloSwitch::changed, this, &PrintLogs::setFailedOnly);
    fh->addWidget(failedOnly_);
    fh->addWidget(keloLabel(tr.devLogs.filters.onlyFailed, 14, 400, KeloColor::text, failed));
    failed->setMinimumHeight(38);
    flow->addWidget(failed);
    auto* reset = new KeloButton({.type = KeloButtonType::outline, .text = tr.printer.failedLog.reset, .size = {80, 38}, .fontSize = 14}, filters_);
    reset->setObjectName(u"PrintLogsReset"_s);
    connect(reset, &KeloButton::tapped, this, &PrintLogs::handleReset);
    flow->addWidget(reset);
    auto* clear = new KeloButton({.type = KeloButtonType::primary, .text = tr.devLogs.actions.clear, .size = {80, 38}, .fontSize = 14,
                                  .fillColor = KeloColor::danger},
                                 filters_);
    clear->setObjectName(u"PrintLogsClear"_s);
    connect(clear, &KeloButton::tapped, this, &PrintLogs::handleClearAll);
    flow->addWidget(clear);
    column_->insertWidget(0, filters_);
}

QString PrintLogs::summary() const { return t().settings.devLogs.summary(shown_.orderCount, shown_.total); }

void PrintLogs::handlePrintLogLsGet() {
    if (!hasMore_ || !api_) return;
    fetching_ = true;
    redraw();
    const int seq = ++seq_;
    const int page = query_.page;
    api_->printLogLsGet(query_).then(this, [this, seq, page](const Result<DbPrintLogResp>& r) {
        if (seq != seq_) return;  // a later filter's answer wins
        fetching_ = false;
        if (r) shown_ = *r;
        hasMore_ = qint64(page) * 20 < shown_.total;
        if (hasMore_) query_.page = page + 1;
        redraw();
    });
}

void PrintLogs::refilter() {
    query_.page = 1;
    hasMore_ = true;
    handlePrintLogLsGet();
}

void PrintLogs::setPrintType(qint64 type) {
    query_.printType = type;
    refilter();
}
void PrintLogs::setDeviceLocation(qint64 location) {
    query_.deviceLocation = location;
    refilter();
}
void PrintLogs::setOrderNo(const QString& text, bool fetch) {
    query_.orderNo = text;
    if (fetch) refilter();
}
void PrintLogs::setDates(const QList<QDateTime>& dates) {
    if (dates.size() < 2) return;
    query_.startTime = dates[0];
    query_.endTime = dates[1];
    refilter();
}
void PrintLogs::setFailedOnly(bool on) {
    // Off means no filter at all, not successful rows only.
    query_.isFailed = on ? std::optional<bool>(true) : std::nullopt;
    failedOnly_->setValue(on);  // the switch shows what it asked for
    refilter();
}

void PrintLogs::handleDelete(qint64 id) {
    if (!api_) return;
    api_->remove(id).then(this, [this, id](const Result<bool>& removed) {
        if (!removed || !*removed) return;
        auto& rows = shown_.list;
        rows.erase(std::remove_if(rows.begin(), rows.end(), [&](const DbPrintLog& l) { return l.id == id; }), rows.end());
        redraw();
    });
}

void PrintLogs::handleClearAll() {
    QPointer<PrintLogs> self(this);
    showKeloAlert(this, {.height = 152, .titleKey = {QStringLiteral("settings.devLogs.clearTitle")}})
        .then(this, [this](const DialogResult& r) {
            if (r != 1 || !api_) return;
            // The brand's and store's rows only: other stores' logs stay.
            api_->clear().then(this, [this](const Result<void>&) { handleReset(); });
        });
}

void PrintLogs::handleReset() {
    query_ = defaultQuery();
    hasMore_ = true;
    templateSelect_->setValue(query_.printType);
    locationSelect_->setValue(query_.deviceLocation.value_or(-1));
    orderInput_->controller()->setText(query_.orderNo);
    dates_->setDates({query_.startTime, query_.endTime});
    failedOnly_->setValue(query_.isFailed.value_or(false));
    handlePrintLogLsGet();
}

void PrintLogs::copyRow(int row) {
    if (row < 0 || row >= int(shown_.list.size())) return;
    copyLog(shown_.list[std::size_t(row)].id);
}

void PrintLogs::copyLog(qint64 id) {
    for (const DbPrintLog& l : shown_.list)
        if (l.id == id) KeloClipboard::copy(this, l.toMapText(), t().settings.printer.failedLog.copySuccess);
}

void PrintLogs::redraw() {
    summary_->setText(summary());
    next_->setVisible(hasMore_);
    next_->setButtonDisabled(fetching_);
    next_->setText(fetching_ ? t().common.pleaseWait : t().settings.devLogs.actions.nextPage);
    end_->setVisible(!hasMore_);
    // Rows are keyed by log: a delete keeps the other rows (a press on one
    // goes on) and the scroll; another page or filter starts at the top.
    QList<QVariantMap> rows;
    for (const DbPrintLog& l : shown_.list) rows << QVariantMap{{u"key"_s, l.id}};
    rows_->setRows(rows);
    if (shownSeq_ != seq_ && !fetching_) table_->scrollController()->setValue(0);
    if (!fetching_) shownSeq_ = seq_;
}

const DbPrintLog* PrintLogs::logOf(const KeloTableRow& row) const {
    const qint64 id = row.value(u"key"_s).toLongLong();
    for (const DbPrintLog& l : shown_.list)
        if (l.id == id) return &l;
    return nullptr;
}

void PrintLogs::buildTable() {
    const auto& tr = t().settings;
    auto row = [this](const KeloTableRow& r) -> DbPrintLog {
        const DbPrintLog* log = logOf(r);
        return log ? *log : DbPrintLog{};
    };
    QList<KeloTableColumn> columns;
    auto text = [&](const QString& key, qreal width, const QString& title, std::function<QString(const DbPrintLog&)> value) {
        KeloTableColumn c{.key = key, .width = width, .title = title};
        c.cellBuilder = [row, value](const KeloTableRow& r, int) -> QWidget* {
            auto* label = keloLabel(value(row(r)), 14, 400, KeloColor::text, nullptr);
            label->setWordWrap(true);
            return label;
        };
        columns << c;
    };
    text(u"id"_s, 50, u"ID"_s, [](const DbPrintLog& l) { return QString::number(l.id); });
    text(u"printerName"_s, 130, tr.printer.failedLog.relatedPrinter, [](const DbPrintLog& l) { return l.printerName; });
    KeloTableColumn body{.key = u"body"_s, .width = 300, .title = tr.devLogs.headers.printContent};
    body.cellBuilder = [row](const KeloTableRow& r, int) -> QWidget* { return printLogScrollText(row(r).body); };
    columns << body;
    KeloTableColumn res{.key = u"printRes"_s, .width = 220, .title = tr.devLogs.headers.printResult};
    res.cellBuilder = [row](const KeloTableRow& r, int) -> QWidget* { return printLogScrollText(row(r).printRes.value_or(QString())); };
    columns << res;
    text(u"code"_s, 220, u"CODE"_s, [](const DbPrintLog& l) { return l.code.value_or(u"-"_s); });
    text(u"orderNo"_s, 250, tr.printer.failedLog.relatedOrder, [](const DbPrintLog& l) { return l.orderNo.value_or(QString()); });
    text(u"createTime"_s, 130, tr.printer.failedLog.printTime, [](const DbPrintLog& l) { return printLogTime(l.createTime); });
    text(u"updateTime"_s, 130, tr.devLogs.headers.updateTime, [](const DbPrintLog& l) { return printLogTime(l.updateTime); });
    text(u"deviceLocation"_s, 116, tr.printer.failedLog.connectionType, [](const DbPrintLog& l) {
        return t().settings.printer.failedLog.deviceLocationPrinter(
            KeloPrinterLocType::localizedText(KeloPrinterLocType::getTypeFormValue(l.deviceLocation)));
    });
    text(u"printType"_s, 120, tr.printer.failedLog.template_, [](const DbPrintLog& l) {
        return KeloPrintTemplate::localizedText(KeloPrintTemplate::getTypeFormValue(l.printType));
    });
    text(u"paperType"_s, 90, tr.devLogs.headers.paperType, [](const DbPrintLog& l) {
        return KeloPrinterPaper::localizedText(KeloPrinterPaper::getTypeFormValue(l.paperType));
    });
    text(u"number"_s, 90, tr.devLogs.headers.printCount, [](const DbPrintLog& l) { return QString::number(l.number); });
    KeloTableColumn operate{.key = u"operate"_s, .width = 200, .title = tr.printer.failedLog.operate};
    operate.cellBuilder = [this](const KeloTableRow& r, int) -> QWidget* {
        const qint64 id = r.value(u"key"_s).toLongLong();
        auto* box = new QWidget;
        auto* h = new QHBoxLayout(box);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(8);
        auto* copy = new KeloButton({.type = KeloButtonType::outline, .text = t().settings.devLogs.actions.copy, .size = {80, 38}, .fontSize = 14}, box);
        copy->setObjectName(u"PrintLogsCopy"_s);
        connect(copy, &KeloButton::tapped, this, [this, id] { copyLog(id); });
        h->addWidget(copy);
        auto* del = new KeloButton({.type = KeloButtonType::primary, .text = t().settings.printer.editor.delete_, .size = {80, 38},
                                    .fontSize = 14, .fillColor = KeloColor::danger},
                                   box);
        del->setObjectName(u"PrintLogsDelete"_s);
        connect(del, &KeloButton::tapped, this, [this, id] { handleDelete(id); });
        h->addWidget(del);
        return box;
    };
    // A kept row's buttons act on its log: they stay (a press lands).
    operate.cellUpdater = [](QWidget*, const KeloTableRow&, int) { return true; };
    columns << operate;
    table_ = new KeloTable({.columns = columns, .data = rows_, .rowKey = u"key"_s, .headerHeight = 50, .rowHeight = 100,
                            .horizontalScroll = true, .frozenColumns = 1},
                           this);
    table_->setObjectName(u"PrintLogsTable"_s);
    tableSlot_->addWidget(table_, 1);
}

// ------------------------------------------------------------ page

DevLogsLayout::DevLogsLayout(QWidget* parent) : QWidget(parent) {
    setObjectName(u"DevLogsLayout"_s);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* bar = new QWidget(this);
    bar->setFixedHeight(60);
    bar->setAutoFillBackground(true);
    QPalette pal = bar->palette();
    pal.setColor(QPalette::Window, KeloColor::white);
    bar->setPalette(pal);
    auto* bh = new QHBoxLayout(bar);
    bh->setContentsMargins(0, 0, 0, 0);
    auto* tabs = new KeloTabs({.options = {{t().settings.devLogs.tabs.printLog, u"printLog"_s}}, .value = u"printLog"_s,
                               .height = 60, .noBorder = true},
                              bar);
    bh->addStretch(1);
    bh->addWidget(tabs);
    bh->addStretch(1);
    column->addWidget(bar);
    logs_ = new PrintLogs(nullptr, this);
    column->addWidget(logs_, 1);
}

}  // namespace kelo

#include "moc_dev_logs_page.cpp"
