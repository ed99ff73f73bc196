/*
 * Runs a dialog that asks for orders a page at a time and lets one of them be chosen. The search
 * field, the calendar, the reset button and the pager write their change into `query_` and then
 * call `orderListGet`. Its answer replaces `orderLs_`, and `rebuild` carries that list on to the
 * table, the footer count and the pager. The choice lives apart from the page in `selected_` and
 * `selectedOrders_`, so loading another page leaves it alone. The first show fills in the store
 * and starts the loading; `confirm` closes the dialog and then hands the choice to the caller.
 */
#include "widgets/business/order_selector.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/order/api/order_api.h"
#include "provider/app_wide/app_state_providers.h"
#include "provider/provider_scope.h"
#include "utils/clock.h"
#include "utils/format/date_format.h"
#include "widgets/business/selector_parts.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_calendar_filter.h"
#include "widgets/common/kelo_checkbox.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_table.h"
#include "widgets/common/kelo_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace kelo {

namespace {

// The order number and buyer cells subtract their insets from these widths, and `retranslate` lays
// out the header cells with them, so header and body stay aligned only while both read this table.
constexpr int kOrderRowHeight = 60;
constexpr int kOrderHeaderHeight = 50;
constexpr int kOrderColumnWidths[] = {300, 170, 170, 80};

// ["D 00:00:00","D2 23:59:59"], the day range as the back-end reads it.
QString orderDayRangeText(const QDateTime& first, const QDateTime& last) {
    // The end runs to the last second of its day, so `last` counts as a whole day. With the same
    // day passed twice, the range covers that day from 00:00:00 to 23:59:59.
    return QStringLiteral("[\"%1 00:00:00\",\"%2 23:59:59\"]").arg(dayTimeGet(first), dayTimeGet(last));
}

}  // namespace

// Whether `storeId` holds a value decides the store-bound fields, not which value it holds: an
// optional holding 0 still gives `orderType` 2 and `payAndNoClose` 1, while an empty one gives
// `kOrderFilterAll` and 0.
OrderListReq OrderSelector::defaultQuery(std::optional<qint64> storeId, const QDateTime& now) {
    OrderListReq q;
    q.activityType = kOrderFilterAll;
    q.cardId = kOrderFilterAll;
    q.deliveryType = kOrderFilterAll;
    q.institutionCode = kOrderFilterAll;
    q.noType = kOrderFilterAll;
    q.orderChannel = kOrderFilterAll;
    q.payType = kOrderFilterAll;
    q.refundState = kOrderFilterAll;
    q.state = kOrderFilterAll;
    q.takeType = kOrderFilterAll;
    q.orderType = storeId ? 2 : kOrderFilterAll;
    q.orderNoMobile = QString();
    q.page = 1;
    q.pageSize = kSelectorPageSize;
    q.areaCodeId = {};
    q.storeId = storeId.value_or(0);
    // `time` and `timeSpan` hold the same range, once as text and once as dates. The calendar is
    // filled from `timeSpan`, so the two have to change together.
    q.time = orderDayRangeText(now, now);
    q.timeSpan = QList<QDateTime>{now, now};
    q.timeType = 1;
    q.isShop = 0;
    q.vazovevOrderApplyRefund = 0;
    q.vazovevSource = -1;
    q.isGoodsBooking = 0;
    q.payAndNoClose = storeId ? 1 : 0;
    return q;
}

// States 30 and 35 also depend on the order type. State 30 reads as served for type 5, to ship for
// type 4 and pending pickup for any other; state 35 reads as pending receive for type 4 and
// shipping otherwise.
QString OrderSelector::orderStateText(const OrderListItem& order) {
    const auto& s = t().widgets.selector.order.states;
    switch (order.state) {
    case -10: return s.closed;
    case 0: return s.pendingPayment;
    case 10: return s.pendingAccept;
    case 20: return s.making;
    case 30: return order.orderType == 5 ? s.served : order.orderType == 4 ? s.toShip : s.pendingPickup;
    case 35: return order.orderType == 4 ? s.pendingReceive : s.shipping;
    case 40: return s.completed;
    default: return {};
    }
}

// `query_` starts without a store here. `storeId()` looks its scope up from this widget, and the
// first `showEvent` puts the store's values in.
OrderSelector::OrderSelector(OrderSelectorSpec spec, QWidget* parent)
    : SelectorFrame(QStringLiteral("OrderSelector"), t().widgets.selector.order.title, parent), spec_(std::move(spec)),
      query_(defaultQuery(std::nullopt)) {
    const auto& tr = t().widgets.selector;
    QVBoxLayout* layout = body();

    QHBoxLayout* bar = selectorToolbar();
    search_ = new SelectorSearchField(240, tr.order.orderNoOrPhone);
    // Only `submitted` and `cleared` are connected, so typing alone loads nothing.
    connect(search_, &SelectorSearchField::submitted, this, &OrderSelector::search);
    connect(search_, &SelectorSearchField::cleared, this, &OrderSelector::clearSearch);
    bar->addWidget(search_);
    // The calendar takes its dates from `query_`, so the range on display is the one the first
    // load asks for.
    calendar_ = new KeloCalendarFilter({.label = tr.order.orderTime, .dates = query_.timeSpan.value_or(QList<QDateTime>{})});
    connect(calendar_, &KeloCalendarFilter::changed, this, &OrderSelector::setRange);
    bar->addWidget(calendar_);
    auto* resetButton = new KeloButton({.type = KeloButtonType::outline, .text = tr.common.reset, .size = {80, 38},
                                        .fontSize = 14});
    connect(resetButton, &KeloButton::tapped, this, &OrderSelector::reset);
    resetButton_ = resetButton;
    bar->addWidget(resetButton);
    bar->addStretch(1);
    layout->addLayout(bar);

    headerRow_ = new QWidget;
    headerRow_->setFixedHeight(kOrderHeaderHeight);
    layout->addWidget(headerRow_);

    // The model has to exist before the table, which receives it as its data.
    rows_ = new KeloTableModel(this);
    // The first two columns build their cells from `orderLs_` by row index, the other two show the
    // values `rebuild` stores under their keys. The model's rows and `orderLs_` must therefore
    // keep the same order and length. The table's own header is set to height 0 because
    // `headerRow_` above it carries the titles.
    table_ = new KeloTable(
        {.columns = {{.key = QStringLiteral("orderNo"), .width = qreal(kOrderColumnWidths[0]),
                      .cellBuilder = [this](const KeloTableRow&, int i) { return orderNoCell(i); }},
                     {.key = QStringLiteral("buyInfo"), .width = qreal(kOrderColumnWidths[1]),
                      .cellBuilder = [this](const KeloTableRow&, int i) { return buyerCell(i); }},
                     {.key = QStringLiteral("createTime"), .width = qreal(kOrderColumnWidths[2])},
                     // The state takes the room the columns leave: English states run past 80.
                     {.key = QStringLiteral("state"), .width = qreal(kOrderColumnWidths[3]), .flex = true}},
         .data = rows_,
         .rowKey = QStringLiteral("id"),
         .headerHeight = 0,
         .rowHeight = kOrderRowHeight,
         .width = qreal(dialogWidth)});
    layout->addWidget(table_, 1);

    // Bound last, because `retranslate` uses the search field, the reset button, the header row
    // and the row model, which must all be set before it runs.
    bindTexts(this, [this](const Translations&) { retranslate(); });
}

// Gives 0 when no provider scope is found.
qint64 OrderSelector::storeId() const {
    ProviderScope* scope = ProviderScope::of(this);
    return scope ? scope->read(storeIdProvider)->state() : 0;
}

void OrderSelector::showEvent(QShowEvent* event) {
    KeloDialogLayout::showEvent(event);
    // Qt sends a show event each time the widget becomes visible. Without this guard a later one
    // would put the caller's selection back over what the user has chosen since, and load again.
    if (started_) return;
    started_ = true;
    selected_ = spec_.selectedIds;
    // These are the fields that `defaultQuery` sets differently once a store is given. Changing
    // them in place keeps the day range already shown in the calendar.
    query_.storeId = storeId();
    query_.page = 1;
    query_.orderType = 2;
    query_.payAndNoClose = 1;
    orderListGet();
    fetchPreselected();
}

// Asks for the records behind the ids the caller passed in, since those orders need not be on the
// page the table loads. It goes around `loading_` and the loading overlay, so it can run beside
// `orderListGet`. The answer fills only `selectedOrders_`; the footer counts `selected_` and needs
// no redraw. A refused request leaves `selectedOrders_` as it was.
void OrderSelector::fetchPreselected() {
    QStringList parts;
    for (qint64 id : std::as_const(selected_)) parts << QString::number(id);
    const QDateTime now = kelo::Clock::now();
    OrderListReq q;
    // The ids are sent as one bracketed text: a selection of 7 gives "[7]", and 7 and 9 give "[7,
    // 9]".
    q.id = u'[' + parts.join(QStringLiteral(", ")) + u']';
    q.page = 1;
    q.pageSize = 99999;
    // `orderType` is left open here too, unlike in the table's query, which is held to type 2.
    q.activityType = q.cardId = q.deliveryType = q.institutionCode = q.noType = q.orderChannel = q.orderType =
        q.payType = q.refundState = q.state = q.takeType = kOrderFilterAll;
    q.areaCodeId = {};
    q.storeId = storeId();
    q.time = orderDayRangeText(now, now);
    q.timeSpan = QList<QDateTime>{now, now};
    q.timeType = 1;
    OrderApi().orderListGetV2(q).then(this, [this](const ApiOutcome<OrderListInterface>& r) {
        if (const OrderListInterface* answer = r.taken())
            selectedOrders_ = answer->data ? answer->data->list : QList<OrderListItem>{};
    });
}

// Loads the page that `query_` describes. `loading_` lets one request run at a time, and a call
// made meanwhile returns without asking. The flag is lowered whatever the outcome, otherwise one
// refusal would block every later load.
void OrderSelector::orderListGet() {
    if (loading_) return;
    loading_ = true;
    selectorLoad(this, OrderApi().orderListGetV2(query_), [this](const ApiOutcome<OrderListInterface>& r) {
        // A new key tells `refreshPager` that page 1 was loaded again, so the pager has to go back
        // to its first page. Moving on to page 2 or 3 leaves the key as it is.
        if (query_.page == 1) ++pageKey_;
        // A refusal shows its message and keeps the previous rows, total and page count on
        // display.
        if (const Refusal* no = r.refusal()) {
            KeloNavigator::showToast(this, no->message);
        } else if (const OrderListInterface* answer = r.taken()) {
            // An answer without data counts as an empty list with a total of 0, which in turn
            // hides the pager.
            orderLs_ = answer->data ? answer->data->list : QList<OrderListItem>{};
            total_ = std::max<qint64>(0, answer->data ? answer->data->count : 0);
            pageCount_ = selectorPageCount(total_);
        }
        loading_ = false;
        rebuild();
    });
}

void OrderSelector::goToPage(int page) {
    query_.page = page;
    orderListGet();
}

// Ids and records are changed together, so `confirm` hands back a matching pair. With order 5
// chosen, a tap on order 8 leaves only 8, and a second tap on 8 leaves nothing.
void OrderSelector::toggleRow(int index) {
    if (index < 0 || index >= orderLs_.size()) return;
    const OrderListItem& order = orderLs_[index];
    if (selected_.contains(order.id)) {
        selected_.clear();
        selectedOrders_.clear();
    } else {
        selected_ = {order.id};
        selectedOrders_ = {order};
    }
    // Redraws the boxes from `selected_`; this is also what unticks the row that was chosen
    // before.
    rebuild();
}

void OrderSelector::search(const QString& text) {
    query_.orderNoMobile = text;
    // A new filter may have fewer pages than the old one, so the page number can't be carried
    // over.
    query_.page = 1;
    orderListGet();
}

void OrderSelector::clearSearch() {
    // When the clear icon was pressed, the field has already emptied itself before `cleared`
    // arrives; this line matters when the method is called directly.
    search_->setText(QString());
    query_.orderNoMobile = QString();
    query_.page = 1;
    orderListGet();
}

void OrderSelector::setRange(const QList<QDateTime>& dates) {
    // A range needs both ends; with fewer dates the query and the calendar stay as they are.
    if (dates.size() < 2) return;
    query_.timeSpan = QList<QDateTime>{dates[0], dates[1]};
    query_.time = orderDayRangeText(dates[0], dates[1]);
    query_.page = 1;
    calendar_->setDates(dates);
    orderListGet();
}

void OrderSelector::reset() {
    search_->setText(QString());
    // `storeId()` returns a plain number, so the optional is filled even when it is 0 and the type
    // 2 filter survives a reset. The chosen order is not touched.
    query_ = defaultQuery(storeId());
    query_.timeType = 1;
    calendar_->setDates(query_.timeSpan.value_or(QList<QDateTime>{}));
    orderListGet();
}

void OrderSelector::confirm() {
    // Callback, ids and records are copied out first, because closing the dialog may end this
    // object's life. Nothing after `pop` may read a member.
    const auto done = spec_.onConfirm;
    const QList<qint64> ids = selected_;
    const QList<OrderListItem> orders = selectedOrders_;
    KeloNavigator::pop(this);
    if (done) done(ids, orders);
}

QWidget* OrderSelector::orderNoCell(int index) {
    if (index < 0 || index >= orderLs_.size()) return nullptr;
    const OrderListItem& order = orderLs_[index];
    auto* cell = new QWidget;
    auto* line = new QHBoxLayout(cell);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    auto* box = new KeloCheckbox({.checked = selected_.contains(order.id)}, cell);
    box->setObjectName(QStringLiteral("OrderRowBox"));
    // Captures the row index, not the order, since each accepted answer replaces `orderLs_`. The
    // box's own value is ignored; `toggleRow` decides from `selected_`.
    connect(box, &KeloCheckbox::changed, this, [this, index](bool) { toggleRow(index); });
    line->addWidget(box);
    // The text gets what the column has left after 24, the box and the 8 of spacing set above, so
    // box and text together stay within the column.
    line->addWidget(selectorTwoLines(order.orderNo, kOrderColumnWidths[0] - 24 - KeloCheckbox::boxSize - 8, cell));
    return cell;
}

QWidget* OrderSelector::buyerCell(int index) const {
    if (index < 0 || index >= orderLs_.size()) return nullptr;
    const OrderListItem& order = orderLs_[index];
    auto* cell = new QWidget;
    auto* column = new QVBoxLayout(cell);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    // 170 - 24 leaves 146 for both the name and the phone number.
    const int width = kOrderColumnWidths[1] - 24;
    auto* name = new KeloElidedLabel(order.buyInfo.memberName, KeloTheme::font(14), KeloColor::text, cell);
    name->setProperty("keloElides", true);
    name->setFixedWidth(width);
    auto* mobile = new KeloElidedLabel(order.buyInfo.mobile, KeloTheme::font(12), KeloColor::secondaryText, cell);
    mobile->setProperty("keloElides", true);
    mobile->setFixedWidth(width);
    column->addWidget(name);
    column->addWidget(mobile);
    return cell;
}

void OrderSelector::retranslate() {
    const auto& tr = t().widgets.selector;
    setTitle(tr.order.title);
    search_->setHint(tr.order.orderNoOrPhone);
    static_cast<KeloButton*>(resetButton_)->setText(tr.common.reset);
    setFooterTexts(tr.common.selectedPrefix, tr.common.selectedOrderSuffix);
    // Has to be read before `selectorHeaderTitles` runs, which fills `headerTitles_` on its first
    // call.
    const bool made = !headerTitles_.isEmpty();
    const QStringList titles{tr.order.orderNo, tr.order.customer, tr.order.orderTime, tr.common.status};
    QList<int> widths;
    int used = 0;
    for (int i = 0; i < titles.size(); ++i) {
        // The last title takes what is left of the dialog: 300 + 170 + 170 uses 640 of 780, so it
        // gets 140 and not the 80 in the table, matching the flexible state column.
        widths << (i + 1 == titles.size() ? dialogWidth - used : kOrderColumnWidths[i]);
        used += widths.last();
    }
    selectorHeaderTitles(headerRow_, headerTitles_, titles, widths, kOrderHeaderHeight);
    // The heavier font is set once, when the labels have just been made; later calls change only
    // their texts.
    if (!made && !headerTitles_.isEmpty()) headerTitles_.first()->setFont(KeloTheme::font(14, 700));
    // The rows there are drawn again in the new language; they stay.
    if (made) rows_->setRows(QList<QVariantMap>(rows_->rows()));
    rebuild();
}

// Brings the table, the footer count and the pager in line with the current members. It must run
// after each change to `orderLs_` or `selected_`.
void OrderSelector::rebuild() {
    QList<QVariantMap> rows;
    rows.reserve(orderLs_.size());
    // No column shows `chosen`. It is in the row so that a tick makes the row differ from the old
    // one, which is how `selectorApplyRows` knows to redraw its box.
    for (const OrderListItem& o : std::as_const(orderLs_))
        rows.append({{QStringLiteral("id"), QVariant(o.id)},
                     {QStringLiteral("chosen"), selected_.contains(o.id)},
                     {QStringLiteral("createTime"), o.createTime},
                     {QStringLiteral("state"), orderStateText(o)}});
    selectorApplyRows(rows_, std::move(rows));
    setCount(selected_.size());
    // The 20 is the number of page buttons, not the page size.
    refreshPager(pageKey_, pageCount_, int(query_.page), 20, [this](int p) { goToPage(p); });
}

// The choice reaches the caller through `spec.onConfirm`; `confirm` closes the dialog without
// passing a value to `pop`.
Future<QVariant> showOrderSelector(const QWidget* context, OrderSelectorSpec spec) {
    return KeloNavigator::showDialog(context, new OrderSelector(std::move(spec)));
}

}  // namespace kelo

#include "moc_order_selector.cpp"
