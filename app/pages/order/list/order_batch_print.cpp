/*
 * Shows a banner that opens the batch print page, and the page itself, which fetches one day's
 * orders and posts the chosen ones for printing. The banner hands a copy of its query to the
 * navigator, and the page takes that as its source, or falls back to the holders' query or a fresh
 * one. The first show queues the load, whose reply fills the orders and chooses all of them. The
 * choice is a list of row indices into those orders, so the two are replaced together. Each change
 * of either ends in refresh(), which redraws the count, the button and the table from them.
 * Printing goes through a dialog whose confirm calls back into print().
 */
#include "pages/order/list/order_batch_print.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/order/models/order_code_tables.h"
#include "pages/order/print/order_print_dialog.h"
#include "pages/order/state/order_list_state.h"
#include "provider/app_wide/app_state_providers.h"
#include "provider/provider_scope.h"
#include "router/navigator.h"
#include "utils/clock.h"
#include "utils/json/model.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_checkbox.h"
#include "widgets/common/kelo_drawer_header.h"
#include "widgets/common/kelo_icon.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_listview.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_table.h"
#include "widgets/common/kelo_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLoggingCategory>
#include <QPainter>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace kelo {

Q_DECLARE_LOGGING_CATEGORY(lcOrderList)

namespace {

// Falls back to the plain C++ copy of the query when the JSON round trip fails, so callers get a
// usable query either way.
OrderListReq batchCopy(const OrderListReq& q) {
    Result<OrderListReq> copy = json::copy(q);
    return copy ? *copy : q;
}

// The order of the tests matters: a goods booking shows its date and interval even when takeType
// is also non-zero. Otherwise a non-zero takeType shows bookTime, and what is left shows a dash.
QString batchBookingCell(const OrderListItem& row) {
    if (row.isGoodsBooking == 1) return row.goodsBookingDate + u' ' + row.goodsBookingTimeInterval;
    if (row.takeType != 0) return row.bookTime;
    return QStringLiteral("-");
}

}  // namespace

// Type 5, which the filter bar offers as the business date, has no case of its own and is answered
// by the default, like an unset or unknown type.
QString orderBatchTimeTypeLabel(qint64 timeType) {
    const auto& tt = t().order.filter.timeTypes;
    switch (timeType) {
        case 1: return tt.orderTime;
        case 2: return tt.payTime;
        case 3: return tt.refundTime;
        case 4: return tt.bookingTime;
        default: return tt.businessDate;
    }
}

// ---- the banner ----

OrderBatchPrintBanner::OrderBatchPrintBanner(qint64 timeType, const QString& day, const OrderListReq& query,
                                             QWidget* parent)
    : QWidget(parent), timeType_(timeType), day_(day), query_(query) {
    setObjectName(QStringLiteral("orderBatchPrintBanner"));
    setFixedHeight(44);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 0, 8, 0);
    auto* left = keloLabel(text(), 14, 400, KeloColor::text, this);
    row->addWidget(left, 1);
    link_ = new KeloTapArea(this);
    link_->setObjectName(QStringLiteral("orderBatchPrintLink"));
    auto* lr = new QHBoxLayout(link_);
    lr->setContentsMargins(4, 0, 0, 0);
    lr->setSpacing(2);
    lr->addWidget(keloLabel(t().order.filter.batchPrint, 14, 400, KeloColor::accent, link_));
    lr->addWidget(new KeloIconView(KeloIcon::arrowRight, 12, KeloColor::accent, link_));
    row->addWidget(link_);
    // The copy is made at the tap, from the query the banner was built with. Later changes of the
    // list's query do not reach query_, so a banner for another query has to be built anew.
    // Without a navigator the tap does nothing.
    connect(link_, &KeloTapArea::tapped, this, [this] {
        if (Navigator* nav = Global::navigator())
            nav->pushNamed(QStringLiteral("/order-batch-print"), QVariant::fromValue(batchCopy(query_)));
    });
    // A plain child widget paints no background of its own; the white set in the palette below
    // shows because of this flag.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
}

QString OrderBatchPrintBanner::text() const { return orderBatchTimeTypeLabel(timeType_) + t().widgets.calendarFilter.labelColon + day_; }

// ---- the page ----

OrderBatchPrintLs::OrderBatchPrintLs(const QVariant& arguments, OrderListHolders* holders, QWidget* parent)
    : QWidget(parent), holders_(holders), api_(std::make_shared<OrderApi>()) {
    setObjectName(QStringLiteral("orderBatchPrintLs"));
    // The exact type is checked as well, because canConvert() alone also accepts a variant that
    // merely has a conversion to the query type. A default QVariant fails the test, so a page
    // opened without an argument goes on to the holders.
    if (arguments.canConvert<OrderListReq>() && arguments.metaType() == QMetaType::fromType<OrderListReq>())
        source_ = arguments.value<OrderListReq>();
    else if (holders_)
        source_ = holders_->req()->current();
    else
        source_ = OrderListReqRp(0, kelo::Clock::now()).current();
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, KeloColor::pageGrey);
    setPalette(pal);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* header = new KeloDrawerHeader({.title = t().order.batchPrint.title, .showBack = true, .showBorder = true}, this);
    connect(header, &KeloDrawerHeader::backTapped, this, [this] { KeloNavigator::pop(this); });
    auto* headerHost = new QWidget(this);
    headerHost->setAutoFillBackground(true);
    QPalette hp = headerHost->palette();
    hp.setColor(QPalette::Window, Qt::white);
    headerHost->setPalette(hp);
    auto* hv = new QVBoxLayout(headerHost);
    hv->setContentsMargins(0, 0, 0, 0);
    hv->addWidget(header);
    column->addWidget(headerHost);

    auto* body = new QWidget(this);
    // The order in which pages are added is fixed: the loading page must be index 0 and the table
    // page index 1, as refresh() switches by these numbers.
    stack_ = new QStackedLayout(body);
    auto* loadingHost = new QWidget(body);
    auto* lv = new QVBoxLayout(loadingHost);
    lv->addWidget(new KeloPageLoading({.size = QSize(120, 120), .color = Qt::transparent}, loadingHost), 0,
                  Qt::AlignCenter);
    stack_->addWidget(loadingHost);

    tableHost_ = new QWidget(body);
    auto* tv = new QVBoxLayout(tableHost_);
    tv->setContentsMargins(12, 12, 12, 0);
    tv->setSpacing(12);
    selected_ = new QLabel(tableHost_);
    selected_->setTextFormat(Qt::RichText);  // only our own count is bold; no outside text
    selected_->setFont(KeloTheme::font(14));
    tv->addWidget(selected_);
    // The model exists from the start, but the table is first built in refresh() once rows are
    // there. Until then the layout holds the count label and the stretch that follows.
    model_ = new KeloTableModel(this);
    tv->addStretch(1);
    stack_->addWidget(tableHost_);
    column->addWidget(body, 1);

    auto* footer = new QWidget(this);
    footer->setFixedHeight(68);
    footer->setAutoFillBackground(true);
    QPalette fp = footer->palette();
    fp.setColor(QPalette::Window, Qt::white);
    footer->setPalette(fp);
    auto* fr = new QHBoxLayout(footer);
    fr->setContentsMargins(12, 12, 12, 12);
    fr->addStretch(1);
    print_ = new KeloButton({.type = KeloButtonType::primary, .text = t().order.batchPrint.title, .size = {114, 44},
                             .fontSize = 16, .disabled = true});
    print_->setObjectName(QStringLiteral("orderBatchPrintButton"));
    connect(print_, &KeloButton::tapped, this, &OrderBatchPrintLs::openPrintDialog);
    fr->addWidget(print_);
    column->addWidget(footer);
    // loading_ starts out true, so this first call shows the loading page, disables the print
    // button and returns before it touches the table.
    refresh();
}

// Qt sends a show event each time the widget is shown again, so started_ keeps the fetch to the
// first one. A reload on a later show would throw away the cashier's choice. The queued call lets
// the show finish before load() runs.
void OrderBatchPrintLs::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (started_) return;
    started_ = true;
    QMetaObject::invokeMethod(this, &OrderBatchPrintLs::load, Qt::QueuedConnection);
}

void OrderBatchPrintLs::load() {
    sent_ = batchCopy(source_);
    // Only the first day of the list's period.
    if (sent_.timeSpan && !sent_.timeSpan->isEmpty()) {
        // Both ends become midnight of the first day. A list period from 3 March 08:00 to 5 March
        // 20:00 is sent as 3 March 00:00 twice. A query without a period, or with an empty one, is
        // sent as it is.
        const QDateTime day((*sent_.timeSpan)[0].date(), QTime(0, 0));
        sent_.timeSpan = QList<QDateTime>{day, day};
    }
    // The page has no paging of its own, so one request for page 1 asks for a size far beyond a
    // day's orders. Both are set on sent_, so source_ keeps the caller's values.
    sent_.page = 1;
    sent_.pageSize = 9999999;
    loading_ = true;
    // Both lists are emptied together before the redraw, since an index in selection_ means
    // nothing without the orders it points into.
    orders_.clear();
    selection_.clear();
    refresh();
    QPointer<OrderBatchPrintLs> self(this);
    OrderListReq toSend = sent_;
    // The page can be closed while the request runs, hence the QPointer check before any member is
    // touched. An outcome without data leaves orders_ empty, but loading_ is still cleared, so the
    // page does not stay on its loading animation.
    api_->orderListGetV2(toSend, false).then(this, [self](const ApiOutcome<OrderListInterface>& r) {
        if (!self) return;
        if (const OrderListInterface* a = r.answer(); a && a->data) self->orders_ = a->data->list;
        else if (const Unknown* u = r.unknown(); u && u->answerUnread) qCWarning(lcOrderList) << "batch print list unreadable";
        // Every row starts out chosen, in row order. This must follow the assignment of orders_,
        // whose size sets the range of the indices.
        self->selection_.clear();
        for (int i = 0; i < self->orders_.size(); ++i) self->selection_.append(i);
        self->loading_ = false;
        self->refresh();
    });
}

QString OrderBatchPrintLs::selectedText() const {
    // The same sentence as the label shows, but as plain text without the bold markup.
    return t().order.batchPrint.selectedPrefix + QString::number(selection_.size()) + t().order.batchPrint.selectedSuffix;
}

// An index outside the loaded orders is ignored. A row that is taken out and chosen again moves to
// the end: from 0, 1, 2, toggling row 1 twice gives 0, 2, 1. The order ids later go to the dialog
// in this order.
void OrderBatchPrintLs::toggleRow(int index) {
    if (index < 0 || index >= orders_.size()) return;
    if (selection_.contains(index)) selection_.removeAll(index);
    else selection_.append(index);
    refresh();
}

// Choosing all rebuilds the list from scratch and so puts it back in row order, whatever the order
// of earlier taps.
void OrderBatchPrintLs::toggleAll(bool choose) {
    selection_.clear();
    if (choose)
        for (int i = 0; i < orders_.size(); ++i) selection_.append(i);
    refresh();
}

// Brings the widgets in line with loading_, orders_ and selection_. It is called after each change
// of these, and may be called again at any time, as the table is built once and then updated.
void OrderBatchPrintLs::refresh() {
    stack_->setCurrentIndex(loading_ ? 0 : 1);
    const auto& bp = t().order.batchPrint;
    // The label is rich text, so the translated parts are escaped; a "&" or "<" in a translation
    // would otherwise be read as markup.
    selected_->setText(bp.selectedPrefix.toHtmlEscaped() + QStringLiteral("<b>%1</b>").arg(selection_.size()) +
                       bp.selectedSuffix.toHtmlEscaped());
    print_->setButtonDisabled(selection_.isEmpty());
    if (loading_) return;
    QList<QVariantMap> rows;
    for (int i = 0; i < orders_.size(); ++i) {
        const OrderListItem& o = orders_[i];
        // The row number doubles as the table's row key, so the keys the table reports back are
        // indices into orders_.
        rows.append({{QStringLiteral("index"), i},
                     {QStringLiteral("orderType"), orderTypeText(o.orderType)},
                     {QStringLiteral("takeType"), orderTakeTypeText(o.takeType)},
                     {QStringLiteral("state"), orderStateText(o.orderType, o.state)},
                     {QStringLiteral("createTime"), o.createTime},
                     {QStringLiteral("payTime"), o.payTime},
                     {QStringLiteral("bookingTime"), batchBookingCell(o)},
                     {QStringLiteral("orderNo"), o.orderNo}});
    }
    model_->setRows(rows);
    QVariantList keys;
    for (int i : selection_) keys.append(i);
    if (!table_) {
        // The width is taken once, when the table is built, and is at least 1024. With a page 800
        // wide, w is 1024 and the table gets 1024 - 24 - 2 = 998, where 24 is the host's left and
        // right margins. The height below works out to 512.
        const int w = std::max(width(), 1024);
        table_ = new KeloTable({.columns = {{.key = KeloTableColumn::selectKey, .width = 42},
                                            {.key = QStringLiteral("orderType"), .width = 80, .title = bp.orderType},
                                            {.key = QStringLiteral("takeType"), .width = 80, .title = bp.takeType},
                                            {.key = QStringLiteral("state"), .width = 80, .title = bp.state},
                                            {.key = QStringLiteral("createTime"), .width = 160, .title = bp.createTime},
                                            {.key = QStringLiteral("payTime"), .width = 160, .title = bp.payTime},
                                            {.key = QStringLiteral("bookingTime"), .width = 190, .title = bp.bookingTime},
                                            {.key = QStringLiteral("orderNo"), .width = 100, .title = bp.orderNo,
                                             .flex = true}},
                                .data = model_,
                                .rowKey = QStringLiteral("index"),
                                .selectedKeys = keys,
                                // The room between the header, the count line and the footer.
                                .height = 700 - 64 - 68 - 12 - 20 - 12 - 12,
                                .width = qreal(w - 24 - 2)},
                               tableHost_);
        table_->setProperty("keloElides", true);
        // Position 1 lies between the count label and the stretch that the constructor added.
        static_cast<QVBoxLayout*>(tableHost_->layout())->insertWidget(1, table_);
        // The table reports its whole new choice, not the one row that changed. The handler merges
        // it into selection_ by difference, so rows that stay chosen keep their place in the
        // choice order.
        connect(table_, &KeloTable::selectChanged, this, [this](const QVariantList& chosen) {
            QList<int> now;
            for (const QVariant& v : chosen) now.append(v.toInt());
            if (now.isEmpty()) {
                toggleAll(false);
                return;
            }
            // All rows chosen with more than one new at once means the whole list was chosen in
            // one go, so row order is restored. With 10 rows and 4 chosen before, 10 - 4 = 6 takes
            // this path. With 9 chosen before, the difference is 1, and the tapped row is appended
            // last below.
            if (now.size() == orders_.size() && now.size() - selection_.size() > 1) {
                toggleAll(true);
                return;
            }
            // Loops over a copy, because removeAll() changes selection_ during the loop.
            for (int i : QList<int>(selection_))
                if (!now.contains(i)) selection_.removeAll(i);
            for (int i : now)
                if (!selection_.contains(i)) selection_.append(i);
            refresh();
        });
    }
    // Hands the page's own choice to the table, so changes made through toggleRow() and
    // toggleAll() show there too.
    table_->setSelectedKeys(keys);
    // With 3 of 10 rows chosen the header box is unchecked and indeterminate; with all 10 it is
    // checked and no longer indeterminate.
    if (KeloCheckbox* box = table_->headerCheckbox()) {
        box->setChecked(selection_.size() == orders_.size());
        box->setIndeterminate(!selection_.isEmpty() && selection_.size() < orders_.size());
    }
}

// The button is disabled for an empty choice, but the method is public and can be called without
// it, so the check is repeated here.
void OrderBatchPrintLs::openPrintDialog() {
    if (selection_.isEmpty()) return;
    QList<qint64> ids;
    bool afterPay = false;
    // The ids keep the choice order. One pay-later order among the chosen is enough to set
    // afterPay, which the dialog receives as a deskOrderId of 1 instead of 0.
    for (int i : selection_) {
        ids.append(orders_[i].id);
        afterPay = afterPay || orders_[i].isAfterPay;
    }
    // The dialog's callback may fire when the page is already gone; then the confirm is dropped.
    QPointer<OrderBatchPrintLs> self(this);
    auto* dialog = new OrderPrintDialog({.orderId = 0,
                                         .orderIds = ids,
                                         .isBatch = true,
                                         .orderType = 0,
                                         .isGoodsBooking = source_.isGoodsBooking.value_or(0),
                                         .deskOrderId = afterPay ? 1 : 0,
                                         .payTime = QString(),
                                         .onConfirm = [self](const Json::Object& choice) {
                                             if (self) self->print(choice);
                                         },
                                         .showPrintCount = false});
    KeloNavigator::showDialog(this, dialog);
}

// printing_ blocks a second post until the first has been answered, so a double confirm does not
// send the same tickets twice.
void OrderBatchPrintLs::print(const Json::Object& choice) {
    if (printing_) return;
    printing_ = true;
    Json::Object body = choice;
    // The scope comes from the holders when the page has them, otherwise from the page's own place
    // in the widget tree, with the root scope as the last resort. The equipment id below needs one
    // of them.
    ProviderScope* scope = holders_ ? holders_->scope() : ProviderScope::of(this);
    if (!scope) scope = ProviderScope::root();
    body.emplace_back(QStringLiteral("cashierEquipmentId"), Json(orderCashierEquipmentId(scope)));
    QPointer<OrderBatchPrintLs> self(this);
    api_->orderBatchPrint(Json(std::move(body))).then(this, [self](const auto& r) {
        if (!self) return;
        // Cleared before the outcome is looked at, so the cashier can print again after a failed
        // or unknown result as well.
        self->printing_ = false;
        if (r.taken()) KeloNavigator::showToast(self, t().order.operator_.printCommandSent);
        // Lost on the way back, the tickets may print: never a failure over them.
        else if (r.unknown()) KeloNavigator::showToast(self, t().order.operator_.printCommandUnknown);
    });
}

}  // namespace kelo

#include "moc_order_batch_print.cpp"
