/*
 * Lists collected repayments, shows one in an end drawer and refunds it from there. Filter changes
 * write into the query held by the list notifier and fetch page 1; the answer lands in its rows,
 * and the grid is redrawn from them. Tapping a row's button loads that repayment into a second
 * notifier, which the drawer listens to, and the drawer opens once the load succeeds. That
 * notifier also points back at the list, so a completed refund can reload it. The refund dialog
 * works on its own copy of the repayment and, when an answer is lost, reads the repayment again
 * before it may send another refund.
 */
#include "pages/on_account/order/order_list.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/customer/customer_info/widgets/member_record_tab.h"
#include "pages/on_account/on_account.h"
#include "pages/order/widgets/detail/order_info_item.h"
#include "router/navigator.h"
#include "utils/clock.h"
#include "utils/format/currency_format.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_calendar_filter.h"
#include "widgets/common/kelo_drawer_header.h"
#include "widgets/common/kelo_form_select.h"
#include "widgets/common/kelo_keyed_children.h"
#include "widgets/common/kelo_lines.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_scaffold.h"
#include "widgets/common/kelo_table.h"
#include "widgets/common/kelo_text_field.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/kelo_touch_scroll.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kelo {

using namespace Qt::StringLiterals;

namespace {
// Used for the header height in the table spec and for the height of the title labels built for
// it, so the two stay equal.
constexpr int kOrderHeader = 38;
constexpr int kOrderRow = 60;
const QString kNeverRefunded = u"0000-00-00 00:00:00"_s;

// Plain text is forced because QLabel otherwise guesses the format, and a value holding markup
// would be rendered as rich text. The label has no parent yet; the layout or grid it is handed to
// takes it over. color.name() gives #RRGGBB, so an alpha value is dropped.
QLabel* plainLabel(const QString& text, int size, const QColor& color, int weight = 400) {
    auto* l = new QLabel(text);
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    l->setFont(KeloTheme::font(size, weight));
    l->setStyleSheet(u"color: %1;"_s.arg(color.name()));
    return l;
}
}  // namespace

QString onAccountOrderStateText(qint64 state) {
    const auto& s = t().onAccount.orderList.states;
    return state == 1 ? s.paid : s.refunded;
}

// An exact string match: any other value, an empty one included, is returned unchanged.
QString onAccountRefundTimeText(const QString& refundTime) {
    return refundTime == kNeverRefunded ? t().onAccount.orderList.emptyValue : refundTime;
}

// "Ann" with "555" gives "Ann(555)", and "Ann" with no mobile stays "Ann". With both empty the
// result is empty, so an operator that is not set leaves its drawer row blank.
QString onAccountUserWithMobile(const QString& name, const QString& mobile) {
    return mobile.isEmpty() ? name : name + u"("_s + mobile + u")"_s;
}

// ---- Notifiers

OnAccountOrderListRp::OnAccountOrderListRp(QObject* parent)
    : StateNotifier(0, parent),
      pager_(
          this, [](const OnAccountOrderLsReq& r) { return OnAccountApi().onAccountOrderLsGet(r); },
          [this](const std::optional<OnAccountOrderListResp>& data, bool first) {
              // An answer without data counts as an empty page: as the first page it clears the
              // list, as a later one it adds nothing.
              const QList<OnAccountOrderListItem> page = data ? data->list : QList<OnAccountOrderListItem>{};
              if (first) orders_ = page;
              else orders_.append(page);
              // The rows live outside the notifier's state, so the counter is raised to make
              // listeners redraw even when the new page has as many rows as the old.
              setState(state() + 1);
          }) {
    // The query must be filled here, since buildFilter reads its time span, time type and state to
    // set up the fields.
    resetQuery();
}

void OnAccountOrderListRp::resetQuery() {
    // Both time fields come from one computed range, so the span the calendar shows and the time
    // in the query cannot drift apart.
    const OnAccountRange range = onAccountDefaultRange(kelo::Clock::now());
    auto& q = pager_.params;
    q.orderNo.clear();
    // The values match the options of the two selects: state -1 is "all" in orderStateOptions,
    // time type 1 is "pay time" in orderTimeTypeOptions. Change them together, or a reset would
    // pick an option that is not there.
    q.state = -1;
    q.timeType = 1;
    q.time = range.time;
    q.timeSpan = range.timeSpan;
}

// Resolves to false rather than failing when the call gives no data, so callers have a single flag
// to test.
Future<bool> OnAccountOrderDetailRp::fetch(qint64 orderId) {
    Promise<bool> out;
    OnAccountApi().onAccountOrderDetailGet(orderId).then(this, [this, out](const auto& r) {
        const auto* a = r.taken();
        const bool ok = a && a->data;
        if (ok) detail = *a->data;
        // Raised after a failed load too, which makes the drawer rebuild from the detail it
        // already had. Storing and announcing come before resolve, so whoever waits for the result
        // finds the new detail in place.
        setState(state() + 1);
        out.resolve(ok);
    });
    return out.future();
}

// ---- The list

OnAccountOrderList::OnAccountOrderList(OnAccountOrderDetailRp* detail, QWidget* parent)
    : QWidget(parent), detail_(detail), rp_(new OnAccountOrderListRp(this)), gridSlot_(new QVBoxLayout), grid_(this, gridSlot_) {
    setObjectName(u"OnAccountOrderList"_s);
    // Gives the drawer its way back to this list: openRefund reloads through this pointer. It is a
    // QPointer, so it turns null when the list is destroyed.
    if (detail_) detail_->list = rp_;
    grid_.setEndText([] { return t().onAccount.orderList.endReached; });
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 0);
    column->setSpacing(12);
    filterRow_ = new QWidget(this);
    filterRow_->setFixedHeight(38);
    column->addWidget(filterRow_);
    // The slot layout was created without a parent; adding it here hands it to the column. The
    // stretch of 1 gives the grid the height left under the 38 pixel filter row.
    column->addLayout(gridSlot_, 1);
    connect(rp_, &Notifier::changed, this, &OnAccountOrderList::refreshGrid);
    // Must run before bindTexts: retextFilter uses the calendar, the state select and the reset
    // button without testing them for null.
    buildFilter();
    bindTexts(this, [this](const Translations&) {
        retextFilter();
        grid_.retitle();
        refreshGrid();
    });
    // Comes last, when the grid is already connected to the notifier and the filter fields show
    // the query being sent.
    rp_->fetch(1);
}

namespace {
QList<KeloFormSelectOption> orderTimeTypeOptions() {
    const auto& tr = t().onAccount.orderList.timeTypes;
    return {{.label = tr.payTime, .value = 1}, {.label = tr.refundTime, .value = 2}};
}
QList<KeloFormSelectOption> orderStateOptions() {
    const auto& tr = t().onAccount.orderList.stateFilter;
    return {{.label = tr.all, .value = -1}, {.label = tr.paid, .value = 1}, {.label = tr.refunded, .value = 2}};
}
}  // namespace

void OnAccountOrderList::buildFilter() {
    const auto& tr = t().onAccount.orderList;
    auto* row = new QHBoxLayout(filterRow_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addStretch(1);
    auto& q = rp_->query();
    calendar_ = new KeloCalendarFilter(
        {.dates = q.timeSpan, .width = 380, .timeTypeOptions = orderTimeTypeOptions(), .timeTypeValue = q.timeType, .dateOnly = true},
        filterRow_);
    calendar_->setObjectName(u"onAccountOrderCalendar"_s);
    // A filter change restarts at page 1, because rows gathered under the old filter must be
    // replaced, not added to.
    connect(calendar_, &KeloCalendarFilter::timeTypeChanged, this, [this](const QVariant& v) {
        rp_->query().timeType = v.toLongLong();
        rp_->fetch(1);
    });
    connect(calendar_, &KeloCalendarFilter::changed, this, [this](const QList<QDateTime>& dates) {
        // A cleared pick leaves the query and the rows as they are; there is no search without a
        // time range.
        if (dates.isEmpty()) return;
        const OnAccountRange range = onAccountRangeOf(dates);
        rp_->query().time = range.time;
        rp_->query().timeSpan = range.timeSpan;
        rp_->fetch(1);
    });
    row->addWidget(calendar_);
    state_ = new KeloFormSelect({.options = orderStateOptions(), .value = q.state, .size = {98, 38}, .menuWidth = 150, .allValue = -999},
                                filterRow_);
    state_->setObjectName(u"onAccountOrderState"_s);
    connect(state_, &KeloFormSelect::changed, this, [this](const QVariant& v, const QVariant&) {
        rp_->query().state = v.toLongLong();
        rp_->fetch(1);
    });
    row->addWidget(state_);
    // These two callbacks are plain functions with no receiver object that would disconnect them,
    // so they check a guarded pointer themselves.
    QPointer<OnAccountOrderList> self(this);
    search_ = memberRecordSearchButton(
        tr.searchPlaceholder, [self] { return self ? self->rp_->query().orderNo : QString(); },
        [self](const QString& text) {
            if (!self) return;
            self->rp_->query().orderNo = text;
            self->rp_->fetch(1);
        },
        filterRow_);
    row->addWidget(search_);
    // The cast is unchecked: the helper has to return a KeloButton, since retextFilter calls
    // setText on it.
    reset_ = static_cast<KeloButton*>(memberRecordResetButton(tr.reset, [this] { reset(); }, filterRow_));
    row->addWidget(reset_);
}

// The option labels were copied from the translations when the fields were made, so a language
// switch has to pass them in again. The option values stay the same and the query is not touched.
void OnAccountOrderList::retextFilter() {
    calendar_->setTimeTypeOptions(orderTimeTypeOptions());
    state_->setOptions(orderStateOptions());
    reset_->setText(t().onAccount.orderList.reset);
    // The magnifier shows no text; the sheet it opens next takes the new hint
    // (a press on it goes on).
    memberRecordSearchSetHint(search_, t().onAccount.orderList.searchPlaceholder);
}

// The search button needs no step of its own: it asks for the order number through a callback,
// which reads the query just cleared.
void OnAccountOrderList::reset() {
    rp_->resetQuery();
    // The fields there are show the query anew, without each one's own reload.
    const auto& q = rp_->query();
    calendar_->setDates(q.timeSpan);
    // The calendar may have no time type select, hence the test.
    if (KeloFormSelect* timeType = calendar_->timeTypeSelect()) onAccountShowChoice(timeType, orderTimeTypeOptions(), q.timeType);
    onAccountShowChoice(state_, orderStateOptions(), q.state);
    // One load for the whole reset. Letting the fields reload by themselves would ask for the list
    // once per field.
    rp_->fetch(1);
}

void OnAccountOrderList::refreshGrid() {
    ProviderScope* scope = ProviderScope::of(this);
    QList<QVariantMap> rows;
    const auto& orders = rp_->orders();
    for (int i = 0; i < orders.size(); ++i) {
        // The row's id is its index in orders(), not the repayment's own id; viewDetails turns it
        // back into one. The operate value is empty because its cell is drawn as a button.
        const auto& o = orders[i];
        rows << QVariantMap{{u"id"_s, i},
                            {u"orderNo"_s, o.orderNo},
                            {u"payPrice"_s, CurrencyFormat::formatByRef(scope, o.payPrice)},
                            {u"payTypeText"_s, o.payTypeText},
                            {u"personName"_s, o.personName},
                            {u"personMobile"_s, o.personMobile},
                            {u"state"_s, o.state},
                            {u"payTime"_s, o.payTime},
                            {u"refundTime"_s, onAccountRefundTimeText(o.refundTime)},
                            {u"operate"_s, QString()}};
    }
    QPointer<OnAccountOrderList> self(this);
    grid_.show(
        rows, false,
        [self] {
            const auto& tr = t().onAccount.orderList.columns;
            auto col = [](const QString& key, qreal width, const QString& title) {
                KeloTableColumn c{.key = key, .width = width, .title = title};
                c.titleBuilder = [title, width] { return labelWidgetGet(title, int(width), kOrderHeader); };
                return c;
            };
            QList<KeloTableColumn> columns{col(u"orderNo"_s, 220, tr.orderNo),       col(u"payPrice"_s, 100, tr.payPrice),
                                           col(u"payTypeText"_s, 100, tr.payMethod),  col(u"personName"_s, 100, tr.person),
                                           col(u"personMobile"_s, 120, tr.mobile),    col(u"state"_s, 100, tr.status),
                                           col(u"payTime"_s, 170, tr.payTime),        col(u"refundTime"_s, 170, tr.refundTime),
                                           col(u"operate"_s, 110, tr.operate)};
            // Index 5 is the state column, counted from 0 in the list above. Inserting or moving a
            // column before it means changing this number, or the colored text lands in another
            // column.
            columns[5].cellBuilder = [](const KeloTableRow& row, int) -> QWidget* {
                const qint64 state = row.value(u"state"_s).toLongLong();
                return plainLabel(onAccountOrderStateText(state), 14, state == 1 ? KeloColor::finished : KeloColor::danger);
            };
            // Addressed as the last column, so the button column has to stay at the end, where the
            // trailing frozen column expects it too.
            columns.last().cellBuilder = [self](const KeloTableRow& row, int) -> QWidget* {
                auto* b = new KeloButton({.type = KeloButtonType::primary, .text = t().onAccount.orderList.viewDetail,
                                          .size = {90, 38}, .fontSize = 14});
                b->setObjectName(u"onAccountOrderViewDetail"_s);
                const int i = row.value(u"id"_s).toInt();
                QObject::connect(b, &KeloTapArea::tapped, b, [self, i] {
                    if (self) self->viewDetails(i);
                });
                return b;
            };
            // The nine widths add up to 1190, so a narrower page scrolls sideways while the order
            // number (220) and the button (110) stay in view.
            return KeloTableSpec{.columns = columns, .headerHeight = kOrderHeader, .rowHeight = kOrderRow,
                                 .horizontalScroll = true, .frozenColumns = 1, .frozenTrailingColumns = 1};
        },
        [self] { return self && self->rp_->more(); },
        [self] {
            if (self) self->rp_->fetch();
        });
    // The grid widget is made by the slot and may not exist, so it is looked up after show and
    // tested.
    if (grid_.grid()) grid_.grid()->setObjectName(u"onAccountOrderGrid"_s);
}

// The index is checked against the rows held now, since the list may have been reloaded with fewer
// rows after the button was made.
void OnAccountOrderList::viewDetails(int row) {
    const auto& orders = rp_->orders();
    if (row < 0 || row >= orders.size() || !detail_) return;
    QPointer<OnAccountOrderList> self(this);
    // The drawer opens after the answer, not at the tap. When the load fails it stays shut, so the
    // repayment loaded earlier is not shown in place of the one tapped.
    detail_->fetch(orders[row].id).then(this, [self](bool ok) {
        if (!ok || !self) return;
        if (KeloScaffold* s = KeloScaffold::of(self)) s->openEndDrawer();
    });
}

// ---- The drawer

OnAccountOrderDetailDrawer::OnAccountOrderDetailDrawer(OnAccountOrderDetailRp* detail, QWidget* parent)
    : QWidget(parent), detail_(detail) {
    setObjectName(u"OnAccountOrderDetailDrawer"_s);
    setFixedWidth(drawerWidth);
    // A plain child widget does not paint its own background, so the page would show through the
    // drawer without this and the white window color.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    header_ = new KeloDrawerHeader({.title = t().onAccount.orderDetail.title, .centerTitle = true, .showClose = true,
                                    .showBorder = true, .width = drawerWidth},
                                   this);
    connect(header_, &KeloDrawerHeader::closeTapped, this, [this] {
        if (KeloScaffold* s = KeloScaffold::of(this)) s->closeEndDrawer();
    });
    column->addWidget(header_);
    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(u"onAccountOrderDetailScroll"_s);
    scroll_->setFrameShape(QFrame::NoFrame);
    // Both scroll bars are hidden; the content is moved by the touch scrolling installed below.
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setWidgetResizable(true);
    keloTouchScroll(scroll_);
    auto* body = new QWidget;
    auto* rows = new QVBoxLayout(body);
    rows->setContentsMargins(12, 12, 12, 12);
    rows->setSpacing(12);
    rows->addStretch(1);
    rows_ = new KeloKeyedChildren(rows, body);
    scroll_->setWidget(body);
    column->addWidget(scroll_, 1);
    footer_ = new KeloDialogFooter({.onConfirm = [this] { openRefund(); },
                                    .onCancel =
                                        [this] {
                                            if (KeloScaffold* s = KeloScaffold::of(this)) s->closeEndDrawer();
                                        }},
                                   this);
    footer_->setObjectName(u"onAccountOrderDetailFooter"_s);
    footer_->setContentsMargins(0, 0, 12, 0);
    column->addWidget(footer_);
    // Answers and language switches go through the same rebuild, which may therefore run with no
    // detail loaded yet.
    if (detail_) connect(detail_, &Notifier::changed, this, &OnAccountOrderDetailDrawer::rebuild);
    bindTexts(this, [this](const Translations&) { rebuild(); });
}

// isHidden() reports a button that was hidden itself, while isVisible() would also be false
// whenever the drawer around it is closed.
KeloButton* OnAccountOrderDetailDrawer::refundButton() const {
    KeloButton* refund = footer_->confirmButton();
    return refund && !refund->isHidden() ? refund : nullptr;
}

void OnAccountOrderDetailDrawer::openRefund() {
    // A refund needs a loaded detail; with none there is nothing to confirm.
    if (!detail_ || !detail_->detail) return;
    // The drawer and the notifier are guarded apart, because either may be gone when the refund is
    // answered: the list can still reload without the drawer, and the drawer can close without the
    // list.
    QPointer<OnAccountOrderDetailDrawer> self(this);
    QPointer<OnAccountOrderDetailRp> rp(detail_);
    auto refunded = [self, rp] {
        // Reloads from page 1, so pages loaded by scrolling are dropped and the refunded row comes
        // back with its new state.
        if (rp && rp->list) rp->list->fetch(1);
        if (self)
            if (KeloScaffold* s = KeloScaffold::of(self)) s->closeEndDrawer();
    };
    // The dialog receives a copy of the detail, so loading another repayment later cannot change
    // which one is refunded.
    KeloNavigator::showDialog(this, new DialogOnAccountRefund(*detail_->detail, refunded));
}

void OnAccountOrderDetailDrawer::rebuild() {
    const auto& tr = t().onAccount.orderDetail;
    header_->setTitle(tr.title);
    // The conditional yields a temporary copy, which the reference keeps alive to the end of the
    // function.
    const std::optional<OnAccountOrderDetailResp>& d = detail_ ? detail_->detail : std::nullopt;
    // Each row keyed by its label and value: only a row that reads otherwise is made anew.
    QList<QPair<QString, QString>> items;
    // Without a detail the item list stays empty, and the drawer shows its header and footer
    // alone.
    if (d) {
        ProviderScope* scope = ProviderScope::of(this);
        const auto& common = t().onAccount.common;
        items = {
            {tr.storeInfo, d->storeName},
            {common.person, d->personName},
            {tr.personCode, d->personCode},
            {common.mobile, d->personMobile},
            {QString(), QString()},  // the dotted line after the fourth row
            {common.txnNo, d->orderNo},
            {tr.status, onAccountOrderStateText(d->state)},
            {tr.payPrice, CurrencyFormat::formatByRef(scope, d->payPrice)},
            {common.paymentMethod, d->payTypeText},
            {tr.discountPrice, CurrencyFormat::formatByRef(scope, d->discountPrice)},
            {tr.repaymentPrice, CurrencyFormat::formatByRef(scope, d->price)},
            {tr.payTime, d->payTime},
            {tr.payChannel, d->channelText},
            {tr.payOperator, onAccountUserWithMobile(d->userName, d->userMobile)},
            {tr.payRemark, d->remark},
            {tr.refundTime, onAccountRefundTimeText(d->refundTime)},
            {tr.refundChannel, d->refundChannelText},
            {tr.refundOperator, onAccountUserWithMobile(d->refundUserName, d->refundUserMobile)},
            {tr.refundRemark, d->refundRemark},
        };
    }
    QStringList keys;
    // An empty label marks the dotted line, which has the fixed key "line" and so is kept between
    // rebuilds. For a normal row a change in either half gives a new key: when a status goes from
    // paid to refunded, its old row is replaced while the store row stays.
    for (const auto& [label, value] : std::as_const(items))
        keys << (label.isEmpty() ? u"line"_s : QString(label + u'|' + value));
    QWidget* body = scroll_->widget();
    rows_->update(keys, [&](int i) -> QWidget* {
        // 664 less the 12 pixel margin on both sides leaves 640 for the line.
        if (items[i].first.isEmpty()) return new KeloDottedLine(drawerWidth - 24, body);
        return new OrderInfoItem({.label = items[i].first, .labelWidth = 124, .value = items[i].second}, body);
    });

    // The footer is made once: an answer or a language switch sets its texts
    // and whether the refund is offered, so a press on Back goes on.
    const bool refundable = d && d->state != 2 && onAccountPerm::has(this, onAccountPerm::orderRefund);
    footer_->setTexts(tr.back, tr.refund);
    // The refund is hidden with no detail loaded, for state 2, and for a user without the refund
    // permission.
    footer_->setConfirmHidden(!refundable);
}

// ---- The refund

DialogOnAccountRefund::DialogOnAccountRefund(OnAccountOrderDetailResp detail, std::function<void()> onRefunded,
                                             QWidget* parent)
    : KeloDialogLayout(360, 400, nullptr, parent), detail_(std::move(detail)), onRefunded_(std::move(onRefunded)) {
    setObjectName(u"DialogOnAccountRefund"_s);
    const auto& tr = t().onAccount.refundDialog;
    // No padding on the dialog itself, as the body and the footer set their own side margins of 24
    // and 20.
    setPadding(QMargins());
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(new KeloDialogHeader({.title = tr.title}));
    auto* body = new QVBoxLayout;
    body->setContentsMargins(24, 0, 24, 0);
    body->setSpacing(8);
    body->addWidget(plainLabel(tr.confirmContent, 14, KeloColor::text, 600));
    body->addWidget(plainLabel(tr.rollbackContent, 12, KeloColor::secondaryText));
    ProviderScope* scope = ProviderScope::of(parent);
    // The refund amount is payPrice, the sum paid, and not price, which the drawer lists under the
    // repayment label.
    for (const auto& [label, value] : {std::pair{tr.refundAmount, CurrencyFormat::formatByRef(scope, detail_.payPrice)},
                                       std::pair{tr.payMethod, detail_.payTypeText}}) {
        auto* line = new QHBoxLayout;
        line->setSpacing(8);
        line->addWidget(plainLabel(label, 14, KeloColor::message));
        line->addWidget(plainLabel(value, 14, KeloColor::danger, 600), 1);
        body->addLayout(line);
    }
    auto* remarkBox = new QWidget;
    remarkBox->setObjectName(u"onAccountRefundRemarkBox"_s);
    // 312 is the dialog's width of 360 less the body's margins of 24 on both sides.
    remarkBox->setFixedSize(312, 90);
    // The rule names the box by its object name, so the border is not inherited by the text field
    // inside; renaming the box means changing the rule as well.
    remarkBox->setStyleSheet(u"#onAccountRefundRemarkBox{border:1px solid #E5E6EB;border-radius:4px;}"_s);
    remarkBox->setAttribute(Qt::WA_StyledBackground);
    auto* rl = new QVBoxLayout(remarkBox);
    rl->setContentsMargins(8, 6, 8, 6);
    auto* field = new KeloTextField({.decoration = {.hintText = tr.enterRemark}, .maxLines = 3}, remarkBox);
    field->setObjectName(u"onAccountRefundRemark"_s);
    // The remark is copied on each edit, so confirm sends the latest text without reaching for the
    // field.
    connect(field, &KeloTextField::changed, this, [this](const QString& text) { remark_ = text; });
    rl->addWidget(field);
    body->addWidget(remarkBox);
    column->addLayout(body, 1);
    column->addWidget(new KeloDialogFooter({.onConfirm = [this] { confirm(); }}));
    // The footer is found as a child of box, so this has to follow the addWidget call that made it
    // one.
    for (auto* footer : box->findChildren<KeloDialogFooter*>()) footer->setContentsMargins(20, 0, 20, 0);
    setChild(box);
}

void DialogOnAccountRefund::confirm() {
    // A second tap while a refund or a read is under way is ignored, so one dialog never has two
    // requests running.
    if (busy_) return;
    // Set before the branch below because readBack relies on it too: it clears the flag but does
    // not set it.
    busy_ = true;
    // A refund whose answer was lost is read back before anything goes again.
    if (unsettled_) return readBack();
    QPointer<DialogOnAccountRefund> self(this);
    OnAccountApi().repaymentOrderRefund(detail_.id, remark_).then(this, [self](const ApiOutcome<BaseApiModel>& r) {
        if (!self) return;
        // Here nobody knows whether the refund went through. The busy flag stays set through the
        // read that follows, so Confirm cannot send a second refund in between.
        if (r.unknown()) {
            self->unsettled_ = true;
            self->readBack();
            return;
        }
        // A refused refund closes the dialog as well, but without the success toast and without
        // running the callback, so the list and drawer stay as they are.
        const bool ok = r.taken() != nullptr;
        // Taken out before pop, since the dialog may be gone afterwards and its members must not
        // be read.
        const auto refunded = self->onRefunded_;
        self->busy_ = false;
        KeloNavigator::pop(self);
        if (!ok) return;
        if (Navigator* nav = Global::navigator()) nav->showToast(t().onAccount.refundDialog.success);
        if (refunded) refunded();
    });
}

// Asks for the repayment's present state. Both callers have set the busy flag; it is released for
// every answer, so the dialog can be used again.
void DialogOnAccountRefund::readBack() {
    QPointer<DialogOnAccountRefund> self(this);
    OnAccountApi().onAccountOrderDetailGet(detail_.id).then(this, [self](const auto& r) {
        if (!self) return;
        self->busy_ = false;
        const auto& tr = t().onAccount.refundDialog;
        Navigator* nav = Global::navigator();
        const auto* a = r.taken();
        if (!a || !a->data) {
            // Not read: still unknown, and the next Confirm reads first.
            if (nav) nav->showToast(tr.lostUnknown);
            return;
        }
        // The outcome is now known. For a lost answer that reads back as state 1, the flag drops
        // here, and the next Confirm skips the read and sends the refund again.
        self->unsettled_ = false;
        const OnAccountOrderDetailResp& held = *a->data;
        if (held.state == 1) {
            // Not refunded: Confirm refunds it.
            if (nav) nav->showToast(tr.lostNotRefunded);
            return;
        }
        // Refunded at the store: by this try or by another terminal, as the
        // store names who and when.
        const auto refunded = self->onRefunded_;
        // No success toast on this path: the alert names the refund time and operator instead,
        // because this dialog may not be the one that made the refund.
        KeloNavigator::pop(self);
        if (nav)
            nav->showAlert({.content = tr.lostRefunded(held.refundTime,
                                                       onAccountUserWithMobile(held.refundUserName, held.refundUserMobile)),
                            .height = 200, .hideCancel = true});
        // Runs whoever made the refund, as the list and the drawer still show the repayment as it
        // was before.
        if (refunded) refunded();
    });
}

}  // namespace kelo

#include "moc_order_list.cpp"
