/*
 * Shows the brand's coupons in a grid, lets the cashier mark them and type how many of each to
 * send, and posts the marked ones for one member. The filter bar writes into the request req_,
 * list_ fetches by it page by page, and each change of the list goes through syncRows into the
 * table's model. Marks live in marks_ and quantities in list_, both reached by coupon id, so cells
 * can be built anew from them. Fetching starts with the first show; confirm asks in a dialog, and
 * send closes the page unless the back-end refuses.
 */
#include "pages/customer/send_coupon/send_coupon_page.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/customer/send_coupon/apis/send_coupon_api.h"
#include "pages/secondary_screen/api/second_screen_utils.h"
#include "pages/settlement/page/components/settlement_info_item.h"
#include "provider/provider_scope.h"
#include "request/api/base_api.h"
#include "router/navigator.h"
#include "widgets/business/state/kelo_window_service.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_checkbox.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_form_input.h"
#include "widgets/common/kelo_form_item.h"
#include "widgets/common/kelo_form_select.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_scaffold.h"
#include "widgets/common/kelo_table.h"
#include "widgets/common/kelo_theme.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>

namespace kelo {

using namespace Qt::StringLiterals;

namespace {

// Stands for every store in the store select, and is what that select shows when the request holds
// no storeId.
constexpr qint64 kAllStores = -999;
const QColor kFilterBand = QColor(0xF7, 0xF8, 0xFA);
const QColor kRule = QColor(0xE5, 0xE6, 0xEB);

// key names the table column and also the value rowOf stores for its cell. The one exception is
// total: rowOf has no such value, and its cell asks list_ for the quantity by coupon id.
struct CouponColumn {
    const char16_t* key;
    int width;
};
// The grid's columns, left to right; the first and the last stay in place.
constexpr CouponColumn kCouponColumns[] = {{u"name", 200},    {u"remark", 100},           {u"couponTypeText", 110},
                                           {u"content", 180}, {u"effectiveTimeType", 130}, {u"storeType", 108},
                                           {u"stock", 100},   {u"total", 160}};

// Outside text on at most `lines` lines of the width, elided at the end
// beyond them (by design: the layout check knows).
QLabel* couponCellText(const QString& text, int width, QWidget* parent, qreal size = 14, int lines = 2) {
    auto* label = keloLabel(QString(), size, 400, KeloColor::text, parent);
    // The text comes from the back-end, so any markup in it is shown as written and not laid out
    // as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(lines > 1);
    width = std::max(1, width);
    label->setFixedWidth(width);
    const QFontMetrics fm = label->fontMetrics();
    // Under half a line more than `lines` lines is `lines` lines.
    const int most = fm.lineSpacing() * lines + fm.lineSpacing() / 2;
    label->setText(text);
    // Words break unevenly, so wrapped text is judged by the height the label needs at this width;
    // a single line is judged by its advance.
    const auto fits = [&] {
        return lines > 1 ? label->heightForWidth(width) <= most : fm.horizontalAdvance(label->text()) <= width;
    };
    // Text that fits at once stays whole. Otherwise the full text is elided to the room of all
    // lines together, then to a quarter of the width less each round until it wraps within them.
    // The remark column leaves 76 pixels, so two lines try 152, 133, 114 and so on, down to 38 at
    // the least.
    for (int room = width * lines; !fits() && room > width / 4; room -= width / 4)
        label->setText(fm.elidedText(text, Qt::ElideRight, room));
    label->setProperty("keloElides", true);
    return label;
}

// A labelled field of the filter bar: the label as wide as its text.
QWidget* couponFilterItem(const QString& label, QWidget* field, int fieldWidth) {
    // The item is as wide as label, gap and field together, so a longer translation widens the
    // item and takes nothing from the field. refresh measures a new label the same way, with the
    // same 2 pixels added.
    const int labelWidth = keloTextWidth(KeloTheme::font(14), label) + 2;
    return new KeloFormItem({.label = label,
                             .width = labelWidth + KeloFormItem::labelGap + fieldWidth,
                             .height = SendCouponFilter::kFieldHeight,
                             .labelWidth = labelWidth,
                             .margin = QMargins()},
                            field);
}

KeloFormSelect* couponFilterSelect(const QList<KeloFormSelectOption>& options, const std::optional<qint64>& value,
                                   qint64 allValue, QWidget* parent) {
    // A filter that is not set in the request shows the option for all, whose value is 0 for type
    // and validity and -999 for stores.
    auto* select = new KeloFormSelect({.options = options,
                                       .value = QVariant(value.value_or(allValue)),
                                       .size = {SendCouponFilter::kSelectWidth, SendCouponFilter::kFieldHeight},
                                       .menuWidth = 200,
                                       .allValue = int(allValue),
                                       // a Reset shows the restored value on the select there is
                                       .resetOnValueChange = true},
                                      parent);
    return select;
}

}  // namespace

QString sendCouponRoute() { return u"/customer/send-coupon"_s; }

QVariant sendCouponRouteArgs(qint64 memberId) { return QVariantMap{{u"memberId"_s, memberId}}; }

// The inverse of sendCouponRouteArgs. Arguments that are no map, or a map without memberId, give 0
// and no error.
qint64 sendCouponRouteMember(const QVariant& args) { return args.toMap().value(u"memberId"_s).toLongLong(); }

// The result is what the page pops with: send passes 1 after a taken or a lost answer, while
// cancel and back pass nothing. Without a navigator the future is ready at once with an empty
// variant, so a caller waiting on it still goes on.
Future<QVariant> openSendCoupon(const QWidget* context, qint64 memberId) {
    // A null context, or one that reaches no scope or no second screen, skips this message only;
    // the page still opens.
    if (ProviderScope* scope = context ? ProviderScope::of(context) : nullptr)
        if (SecondScreenUtils* display = scope->read(secondScreenUtils))
            (void)display->sendDataToSecondScreen(u"closeBusy"_s);
    Navigator* nav = Global::navigator();
    if (!nav) return Future<QVariant>::ready(QVariant());
    return nav->pushNamedForResult(sendCouponRoute(), sendCouponRouteArgs(memberId));
}

// ---- Filter bar ----------------------------------------------------------------

SendCouponFilter::SendCouponFilter(SendCouponListReqRp* req, SendCouponListRp* list,
                                   const QList<AllStoreListItem>& stores, QWidget* parent)
    : QWidget(parent), req_(req) {
    setObjectName(u"sendCouponFilter"_s);
    const auto& tr = t().customer.sendCoupon.filter;
    const CouponListReq& q = req->state();
    // The request and the list belong to the page and not to this bar, so the handlers hold
    // guarded pointers and do nothing once their target is gone.
    QPointer<SendCouponListReqRp> r(req);
    QPointer<SendCouponListRp> l(list);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(12);
    auto* first = new QHBoxLayout;
    first->setSpacing(16);
    column->addLayout(first);

    name_ = new KeloFormInput({.value = q.name.value_or(QString()),
                               .size = {kNameWidth, kFieldHeight},
                               .placeholder = t().common.enter,
                               .maxLength = 50});
    name_->setObjectName(u"sendCouponName"_s);
    // Typing and submitting write the same key; only typing passes the third argument, which lets
    // set tell a name still being typed from one submitted.
    connect(name_, &KeloFormInput::changed, this, [r](const QString& text) {
        if (r) r->set(u"name"_s, text, true);
    });
    connect(name_, &KeloFormInput::submitted, this, [r](const QString& text) {
        if (r) r->set(u"name"_s, text);
    });
    // couponFilterItem returns a plain QWidget but always makes a KeloFormItem, so the cast holds.
    // The items must be added in the order name, type, validity, store, because refresh hands out
    // its labels by index.
    items_ << static_cast<KeloFormItem*>(couponFilterItem(tr.couponName, name_, kNameWidth));
    first->addWidget(items_.last());

    type_ = couponFilterSelect(typeOptions(), q.couponType, 0, nullptr);
    type_->setObjectName(u"sendCouponType"_s);
    items_ << static_cast<KeloFormItem*>(couponFilterItem(tr.couponType, type_, kSelectWidth));
    first->addWidget(items_.last());

    validity_ = couponFilterSelect(validityOptions(), q.effective, 0, nullptr);
    validity_->setObjectName(u"sendCouponValidity"_s);
    items_ << static_cast<KeloFormItem*>(couponFilterItem(tr.validityType, validity_, kSelectWidth));
    first->addWidget(items_.last());

    store_ = couponFilterSelect(storeOptions(stores), q.storeId, kAllStores, nullptr);
    store_->setObjectName(u"sendCouponStore"_s);
    items_ << static_cast<KeloFormItem*>(couponFilterItem(tr.storeType, store_, kSelectWidth));
    first->addWidget(items_.last());
    first->addStretch(1);

    // All three selects carry whole numbers, -999 for all stores included, so one handler serves
    // them and only the request key differs.
    for (const auto& [select, key] : {std::pair{type_, u"couponType"_s}, std::pair{validity_, u"effective"_s},
                                      std::pair{store_, u"storeId"_s}})
        connect(select, &KeloFormSelect::changed, this, [r, key](const QVariant& value, const QVariant&) {
            if (r) r->set(key, value.toLongLong());
        });

    auto* second = new QHBoxLayout;
    second->setSpacing(12);
    column->addLayout(second);
    search_ = new KeloButton(
        {.type = KeloButtonType::primary, .text = tr.search, .size = {96, kFieldHeight}, .fontSize = 14}, this);
    search_->setObjectName(u"sendCouponSearch"_s);
    // Nothing is gathered from the fields here: each has already written its value into the
    // request when it changed.
    connect(search_, &KeloTapArea::tapped, this, [l] {
        if (l) (void)l->reFetch();
    });
    reset_ = new KeloButton(
        {.type = KeloButtonType::outline, .text = tr.reset, .size = {96, kFieldHeight}, .fontSize = 14}, this);
    reset_->setObjectName(u"sendCouponReset"_s);
    // Only the request is restored here. The fields follow when the page sees the reset count move
    // and calls refresh with restored set.
    connect(reset_, &KeloTapArea::tapped, this, [r] {
        if (r) r->reset();
    });
    second->addWidget(search_);
    second->addWidget(reset_);
    second->addStretch(1);
}

// The values are the coupon type codes that kindText switches on, with 0 for no restriction. A
// further type needs an entry in both places, or the grid falls back to the back-end's text for
// it.
QList<KeloFormSelectOption> SendCouponFilter::typeOptions() {
    const auto& kinds = t().customer.sendCoupon.filter.options;
    return {{t().common.all, 0},       {kinds.voucher, 1}, {kinds.discount, 2},  {kinds.freight, 3},
            {kinds.goods, 4},          {kinds.exchange, 5}, {kinds.buyAGiveB, 6}, {kinds.writeOff, 7}};
}

// The 1 for relative time agrees with the effectiveTimeType that validityLines shows as days after
// receipt.
QList<KeloFormSelectOption> SendCouponFilter::validityOptions() {
    const auto& kinds = t().customer.sendCoupon.filter.options;
    return {{t().common.all, 0}, {kinds.relativeTime, 1}, {kinds.fixedTime, 2}};
}

// Before the stores have arrived, or when the brand has none, the option for all stores is the
// only one.
QList<KeloFormSelectOption> SendCouponFilter::storeOptions(const QList<AllStoreListItem>& stores) {
    QList<KeloFormSelectOption> options{{t().common.all, kAllStores}};
    for (const AllStoreListItem& s : stores) options << KeloFormSelectOption{s.name, s.id};
    return options;
}

void SendCouponFilter::refresh(const QList<AllStoreListItem>& stores, bool restored) {
    // The fields there are take the language, the stores and, after a
    // Reset, the restored request: a name being typed keeps its field, its
    // focus and its cursor; an open select stays open.
    const auto& tr = t().customer.sendCoupon.filter;
    const QString labels[] = {tr.couponName, tr.couponType, tr.validityType, tr.storeType};
    for (int i = 0; i < int(items_.size()); ++i) {
        items_[i]->setLabel(labels[i]);
        items_[i]->setLabelWidth(keloTextWidth(KeloTheme::font(14), labels[i]) + 2);
    }
    name_->setPlaceholder(t().common.enter);
    type_->setOptions(typeOptions());
    validity_->setOptions(validityOptions());
    store_->setOptions(storeOptions(stores));
    search_->setText(tr.search);
    reset_->setText(tr.reset);
    // A language switch or newly arrived stores end here, so the request is copied back into the
    // fields after a Reset only.
    if (!restored || !req_) return;
    const CouponListReq& q = req_->state();
    if (name_->text() != q.name.value_or(QString())) name_->controller()->setText(q.name.value_or(QString()));
    for (const auto& [select, value] : {std::pair{type_, QVariant(q.couponType.value_or(0))},
                                        std::pair{validity_, QVariant(q.effective.value_or(0))},
                                        std::pair{store_, QVariant(q.storeId.value_or(kAllStores))}}) {
        if (select->selected().value == value) continue;
        // Re-selects only on a value that differs from the one it was given last.
        select->setValue(QVariant());
        // If the select was given 0 when built and the cashier then picked 2, a Reset wants 0
        // again. That equals the value given last and would change nothing, so the empty value
        // above goes in between.
        select->setValue(value);
    }
}

void SendCouponFilter::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), kFilterBand);
}

// ---- Page ----------------------------------------------------------------------

SendCoupon::SendCoupon(qint64 memberId, QWidget* parent)
    : QWidget(parent),
      memberId_(memberId),
      api_(std::make_shared<SendCouponApi>()),
      req_(new SendCouponListReqRp(this)),
      list_(new SendCouponListRp(req_, api_, this)) {
    setObjectName(u"SendCoupon"_s);
    auto* body = new QWidget;
    column_ = new QVBoxLayout(body);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    auto* scaffold = new KeloScaffold(body, this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scaffold);
    // The widgets must stand before the signals are connected, since the handlers use the table,
    // the header and the filter bar without asking whether they exist.
    build();
    connect(list_, &Notifier::changed, this, [this] { syncRows(); });
    // Input in the bar changes the request as well, but its fields already show it; only a moved
    // reset count calls for writing to them.
    connect(req_, &Notifier::changed, this, [this] {
        if (req_->resetCount() != filterResetCount_) rebuildFilter();
    });
    // The kind, validity, store scope and stock texts are translated when rowOf makes a row, so
    // new column titles are not enough and all rows are read again. That call also ends in
    // refreshMarks, which renews the footer's words.
    onLocaleChanged(this, [this](const Translations&) {
        rebuildFilter();
        rebuildTable();
        syncRows(true);
        header_->setTitle(t().customer.sendCoupon.title);
        for (const auto& [button, text] : {std::pair{cancel_, t().common.cancel}, std::pair{confirm_, t().common.confirm}}) {
            KeloButtonSpec spec = button->spec();
            spec.text = text;
            button->setSpec(spec);
        }
    });
    refreshMarks();
}

SendCoupon::~SendCoupon() {
    // The list's answer still coming finds no client.
    list_->dropApi();
    // The window is the one remembered at the first show, so the release reaches the window that
    // was held even if the page has since left it.
    if (heldWindow_) KeloWindowService::setResizable(heldWindow_, true);
    if (Navigator* nav = Global::navigator()) nav->hideLoading();
}

void SendCoupon::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A page hidden and shown again must not start twice: fetch is also what loads the next page,
    // so a second run could add rows nobody scrolled to.
    if (started_) return;
    started_ = true;
    heldWindow_ = window();
    KeloWindowService::setResizable(this, false);
    getStoreList();
    (void)list_->fetch();
}

// The order counts. tableHost_ needs its layout before rebuildFilter inserts the bar at its top,
// and model_ must exist before rebuildTable hands it to the grid, which is then added below the
// bar.
void SendCoupon::build() {
    const auto& tr = t().customer.sendCoupon;
    header_ = new SettlementHeader({.title = tr.title, .showBack = true, .onBack = [this] { KeloNavigator::pop(this); }});
    header_->setObjectName(u"sendCouponHeader"_s);
    column_->addWidget(header_);

    tableHost_ = new QWidget;
    auto* hostLayout = new QVBoxLayout(tableHost_);
    hostLayout->setContentsMargins(12, 12, 12, 0);
    hostLayout->setSpacing(12);
    column_->addWidget(tableHost_, 1);
    rebuildFilter();

    model_ = new KeloTableModel(this);
    rebuildTable();

    auto* footer = new QWidget;
    footer->setObjectName(u"sendCouponFooter"_s);
    footer->setFixedHeight(kFooterHeight);
    footer->setStyleSheet(u"#sendCouponFooter{border-top:1px solid #E5E6EB;background:#FFFFFF;}"_s);
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(20, 10, 20, 10);
    row->setSpacing(0);
    // The footer's sentence is split into three labels so that the number alone carries the
    // accent. Prefix and suffix stay empty until refreshMarks fills them.
    countPrefix_ = keloLabel(QString(), 14, 400, KeloColor::text, footer);
    count_ = keloLabel(u"0"_s, 14, 600, KeloColor::accent, footer);
    count_->setObjectName(u"sendCouponCount"_s);
    countSuffix_ = keloLabel(QString(), 14, 400, KeloColor::text, footer);
    row->addWidget(countPrefix_);
    row->addWidget(count_);
    row->addWidget(countSuffix_);
    row->addStretch(1);
    cancel_ = new KeloButton({.type = KeloButtonType::outline, .text = t().common.cancel, .size = {134, 44}}, footer);
    cancel_->setObjectName(u"sendCouponCancel"_s);
    connect(cancel_, &KeloTapArea::tapped, this, [this] { KeloNavigator::pop(this); });
    confirm_ = new KeloButton({.type = KeloButtonType::primary, .text = t().common.confirm, .size = {134, 44}}, footer);
    confirm_->setObjectName(u"sendCouponConfirm"_s);
    connect(confirm_, &KeloTapArea::tapped, this, &SendCoupon::confirm);
    row->addWidget(cancel_);
    row->addSpacing(12);
    row->addWidget(confirm_);
    column_->addWidget(footer);
}

// Makes the bar on the first call and only refreshes it afterwards. The reset count is compared
// and stored before anything else, so one Reset is applied to the fields once, although the
// request's signal, the Reset button, the store answer and a language switch all lead here.
void SendCoupon::rebuildFilter() {
    const bool restored = req_->resetCount() != filterResetCount_;
    filterResetCount_ = req_->resetCount();
    if (filter_) {
        filter_->refresh(stores_, restored);
        return;
    }
    auto* layout = static_cast<QVBoxLayout*>(tableHost_->layout());
    filter_ = new SendCouponFilter(req_, list_, stores_, tableHost_);
    layout->insertWidget(0, filter_);
    // After the bar's own Reset (the request is announced before its reset
    // counter rises): its fields show the restored request.
    connect(filter_->resetButton(), &KeloTapArea::tapped, this, [this] {
        // Qt calls slots in the order they were connected. The bar connected its own handler in
        // its constructor, so reset has already run when this one compares the counts.
        if (req_->resetCount() != filterResetCount_) rebuildFilter();
    });
}

// The seven known types are named in the terminal's language; any other keeps the text the
// back-end sent.
QString SendCoupon::kindText(const AssistantCouponListItem& c) {
    const auto& k = t().customer.sendCoupon.filter.options;
    switch (c.couponType) {
    case 1: return k.voucher;
    case 2: return k.discount;
    case 3: return k.freight;
    case 4: return k.goods;
    case 5: return k.exchange;
    case 6: return k.buyAGiveB;
    case 7: return k.writeOff;
    default: return c.couponTypeText;
    }
}

QString SendCoupon::storeScopeText(qint64 storeType) {
    const auto& s = t().customer.sendCoupon.storeType;
    switch (storeType) {
    case 1: return s.all;
    case 2: return s.includeStores;
    case 3: return s.excludeStores;
    default: return u"-"_s;  // a scope this terminal does not know
    }
}

// Only the flag value 1 means unlimited; otherwise the number is shown as it is, a stock of 0
// included.
QString SendCoupon::stockText(const AssistantCouponListItem& c) {
    return c.stockUnlimited == 1 ? t().customer.sendCoupon.stockUnlimited : QString::number(c.stock);
}

// Gives two lines, which rowOf joins with a line break and the validity cell splits again. Type 1
// names the days from receipt; any other type shows start and end. Both endings tested below are
// nine characters long, a space and eight for the time, so chopping nine leaves the date.
QStringList SendCoupon::validityLines(const AssistantCouponListItem& c) {
    const auto& r = t().customer.sendCoupon.relativeTime;
    if (c.effectiveTimeType == 1)
        return {r.afterReceive, r.daysValid(QString::number(c.effectiveDayStart), QString::number(c.effectiveDayEnd))};
    // Whole days (from the day's start to its last second) read as their
    // dates, which the column holds; any other time is shown as sent.
    if (c.effectiveTimeStart.endsWith(u" 00:00:00") && c.effectiveTimeEnd.endsWith(u" 23:59:59"))
        return {c.effectiveTimeStart.chopped(9), c.effectiveTimeEnd.chopped(9)};
    // Also reached when just one end falls on a whole day, so the two lines are either both bare
    // dates or both full times.
    return {c.effectiveTimeStart, c.effectiveTimeEnd};
}

// The values are finished texts in the current language, which is why a language switch needs new
// rows. id is no column of its own; it is the table's row key and leads the cells back to marks_
// and list_.
QVariantMap SendCoupon::rowOf(const AssistantCouponListItem& c) const {
    return {{u"id"_s, c.id},
            {u"name"_s, c.name},
            {u"remark"_s, c.remark},
            {u"couponTypeText"_s, kindText(c)},
            {u"content"_s, c.content},
            {u"effectiveTimeType"_s, validityLines(c).join(u'\n')},
            {u"storeType"_s, storeScopeText(c.storeType)},
            {u"stock"_s, stockText(c)}};
}

// A builder makes the cell of a new row, an updater carries an existing cell on and returns false
// when the widgets it needs are not in it. Both enter the cell's box or field under the coupon's
// id, which is how refreshMarks finds the boxes later.
QList<KeloTableColumn> SendCoupon::tableColumns() {
    const auto& tr = t().customer.sendCoupon;
    // Read by the same index as kCouponColumns, so a column added, dropped or moved there needs
    // the same change here.
    const QString titles[] = {tr.columns.couponName, tr.columns.remark,  tr.columns.couponType, tr.columns.content,
                              tr.columns.validity,   tr.columns.storeType, tr.columns.remaining, tr.columns.sendCount};
    QList<KeloTableColumn> columns;
    for (int i = 0; i < int(std::size(kCouponColumns)); ++i) {
        const QString key = QString::fromUtf16(kCouponColumns[i].key);
        const int width = kCouponColumns[i].width;
        KeloTableColumn c{.key = key, .width = qreal(width), .title = titles[i]};
        if (key == u"name") {
            // The title is captured by value because the titles array is gone by the time the
            // table calls the builder.
            c.titleBuilder = [this, title = titles[i], width] {
                auto* cell = new QWidget;
                cell->setFixedSize(width, kHeaderHeight);
                cell->setAutoFillBackground(true);
                QPalette pal = cell->palette();
                pal.setColor(QPalette::Window, KeloColor::gridHeader);
                cell->setPalette(pal);
                auto* h = new QHBoxLayout(cell);
                h->setContentsMargins(0, 0, 12, 0);
                h->setSpacing(0);
                // The box starts from marks_, and a tap only calls toggleAll; refreshMarks then
                // writes the outcome back. marks_ stays the one record, and the box just shows it.
                auto* box = new KeloCheckbox({.checked = marks_.allMarked(list_->state()), .padding = QMargins(12, 12, 8, 12)},
                                             cell);
                box->setObjectName(u"sendCouponAll"_s);
                connect(box, &KeloCheckbox::changed, this, [this] { toggleAll(); });
                headerBox_ = box;
                h->addWidget(box);
                h->addWidget(keloLabel(title, 14, 600, KeloColor::text, cell), 1);
                return cell;
            };
            c.cellBuilder = [this, width](const KeloTableRow& row, int) -> QWidget* {
                const qint64 id = row.value(u"id"_s).toLongLong();
                auto* cell = new QWidget;
                cell->setFixedWidth(width - 24);
                auto* h = new QHBoxLayout(cell);
                h->setContentsMargins(0, 0, 0, 0);
                h->setSpacing(0);
                auto* box = new KeloCheckbox({.checked = marks_.isMarked(id), .padding = QMargins(0, 12, 8, 12)}, cell);
                box->setObjectName(u"sendCouponMark"_s);
                // The id is fixed in the handler for as long as the cell lives, so a cell may only
                // be carried on for the same coupon. The table's rowKey, id, stands for that.
                connect(box, &KeloCheckbox::changed, this, [this, id] { toggleCoupon(id); });
                boxes_.insert(id, box);
                h->addWidget(box);
                // The name gets 200 - 24 - 24 = 152 pixels: the cell is 24 narrower than its
                // column, and a further 24 are left for the box. The updater below must use the
                // same width, or a kept cell would be cut differently from a new one.
                QLabel* name = couponCellText(row.value(u"name"_s).toString(), width - 24 - 24, cell);
                name->setObjectName(u"sendCouponNameCell"_s);
                h->addWidget(name, 1);
                return cell;
            };
            // A kept row keeps its mark's box (a press on it goes on).
            c.cellUpdater = [this, width](QWidget* cell, const KeloTableRow& row, int) {
                auto* box = cell->findChild<KeloCheckbox*>(u"sendCouponMark"_s);
                auto* name = cell->findChild<QLabel*>(u"sendCouponNameCell"_s);
                if (!box || !name) return false;
                const qint64 id = row.value(u"id"_s).toLongLong();
                // syncRows empties boxes_ before it sets new rows, so a kept box has to be entered
                // again, or refreshMarks would pass it by.
                boxes_.insert(id, box);
                box->setChecked(marks_.isMarked(id));
                // A throwaway label works out the elision again, so that a kept cell reads exactly
                // like a new one. It has no parent and is therefore deleted here.
                QLabel* fresh = couponCellText(row.value(u"name"_s).toString(), width - 24 - 24, nullptr);
                name->setText(fresh->text());
                name->setToolTip(fresh->toolTip());
                delete fresh;
                return true;
            };
        } else if (key == u"effectiveTimeType") {
            c.cellBuilder = [width](const KeloTableRow& row, int) -> QWidget* {
                auto* cell = new QWidget;
                auto* v = new QVBoxLayout(cell);
                v->setContentsMargins(0, 0, 0, 0);
                v->setSpacing(2);
                // Undoes the join made in rowOf. Each part gets a label of one line, so a long
                // time is elided and does not wrap into the other.
                for (const QString& line : row.value(u"effectiveTimeType"_s).toString().split(u'\n'))
                    v->addWidget(couponCellText(line, width - 24, cell, 12, 1));
                return cell;
            };
        } else if (key == u"total") {
            c.cellBuilder = [this](const KeloTableRow& row, int) -> QWidget* {
                const qint64 id = row.value(u"id"_s).toLongLong();
                auto* cell = new QWidget;
                auto* h = new QHBoxLayout(cell);
                h->setContentsMargins(0, 0, 0, 0);
                h->setSpacing(8);
                // Six characters hold the quantity to 999999 at most. The starting value comes
                // from list_ and not from the row, so a cell built again shows what was typed
                // before.
                auto* input = new KeloFormInput({.value = QString::number(list_->totalOf(id)),
                                                 .size = {100, 38},
                                                 .keyboardType = KeloInputType::number,
                                                 .integerMode = true,
                                                 .maxLength = 6},
                                                cell);
                input->setObjectName(u"sendCouponQuantity"_s);
                QPointer<SendCouponListRp> list(list_);
                // Text that is no number, such as a field just emptied, reaches the list as 0,
                // since toLongLong gives 0 for it.
                connect(input, &KeloFormInput::changed, this, [list, id](const QString& value) {
                    if (list) list->listUpdate(id, value.toLongLong());
                });
                quantities_.insert(id, input);
                h->addWidget(input);
                QLabel* unit = keloLabel(t().customer.sendCoupon.sheetUnit, 14, 400, KeloColor::text, cell);
                unit->setObjectName(u"sendCouponUnit"_s);
                h->addWidget(unit);
                h->addStretch(1);
                return cell;
            };
            // A kept row keeps the count being typed: its field, focus and cursor.
            c.cellUpdater = [this](QWidget* cell, const KeloTableRow& row, int) {
                auto* input = cell->findChild<KeloFormInput*>(u"sendCouponQuantity"_s);
                if (!input) return false;
                const qint64 id = row.value(u"id"_s).toLongLong();
                quantities_.insert(id, input);
                const QString total = QString::number(list_->totalOf(id));
                // The focus may sit on the editor inside the input, so both are asked. While it is
                // there the text is left alone: a cashier who empties the field to type a new
                // number would otherwise find digits put back under the cursor.
                if (!input->hasFocus() && !input->isAncestorOf(QApplication::focusWidget()) && input->text() != total)
                    input->setValue(total);
                if (auto* unit = cell->findChild<QLabel*>(u"sendCouponUnit"_s)) unit->setText(t().customer.sendCoupon.sheetUnit);
                return true;
            };
        } else {
            // The remaining columns show the row's text under their own key, so a further plain
            // column needs an entry in kCouponColumns, a title and a value in rowOf, but no code
            // here.
            c.cellBuilder = [key, width](const KeloTableRow& row, int) -> QWidget* {
                return couponCellText(row.value(key).toString(), width - 24, nullptr);
            };
        }
        columns << c;
    }
    return columns;
}

void SendCoupon::rebuildTable() {
    if (table_) {
        // A language switch: new titles on the grid there is; the rows are
        // read again in place (its scroll, a count being typed stay).
        table_->retitle(tableColumns());
        return;
    }
    // The columns add up to 1088 pixels, more than a page 1024 wide can show, so the grid scrolls
    // sideways while the name with its mark and the quantity remain in view.
    KeloTableSpec spec{.columns = tableColumns(),
                       .data = model_,
                       .rowKey = u"id"_s,
                       .headerHeight = kHeaderHeight,
                       .headerColor = KeloColor::gridHeader,
                       .headerFont = KeloTheme::font(14, 600),
                       .headerTextColor = KeloColor::text,
                       .rowHeight = kRowHeight,
                       .showFooter = true,
                       .horizontalScroll = true,
                       .frozenColumns = 1,
                       .frozenTrailingColumns = 1,
                       .slimFooter = true,
                       .footerEndText = [] { return t().customer.sendCoupon.endReached; }};
    spec.loadMoreThreshold = 0;
    auto* next = new KeloTable(spec, tableHost_);
    next->setObjectName(u"sendCouponGrid"_s);
    // Loading here stands for pages still to come and not for a request under way; syncRows sets
    // it from the same hasMore after each change.
    next->setLoading(list_->hasMore());
    connect(next, &KeloTable::loadMore, this, [this] {
        // The end row is in sight: the next page while there is one.
        if (list_->hasMore()) (void)list_->fetch();
    });
    static_cast<QVBoxLayout*>(tableHost_->layout())->addWidget(next, 1);
    table_ = next;
}

// Brings the model in line with the list by appending or by replacing. With 20 rows shown and 40
// coupons under the same first id, coupons 20 to 39 are appended and the standing cells are left
// alone. A change that adds no coupon, such as a new quantity, takes the same way with nothing to
// append. A different first id, a shorter list, an empty grid or readAll replaces every row.
void SendCoupon::syncRows(bool readAll) {
    const QList<AssistantCouponListItem>& coupons = list_->state();
    const int shown = model_->rowCount();
    const QVariant first = coupons.isEmpty() ? QVariant() : QVariant(coupons.first().id);
    const bool appends = !readAll && shown > 0 && coupons.size() >= shown && first == firstKey_;
    if (appends) {
        QList<QVariantMap> added;
        added.reserve(coupons.size() - shown);
        for (qsizetype i = shown; i < coupons.size(); ++i) added << rowOf(coupons[i]);
        model_->appendRows(added);
    } else {
        QList<QVariantMap> rows;
        rows.reserve(coupons.size());
        for (const AssistantCouponListItem& c : coupons) rows << rowOf(c);
        // Emptied before the rows are set, because the cell builders and updaters fill both maps
        // again; clearing afterwards could drop the new entries.
        boxes_.clear();
        quantities_.clear();
        model_->setRows(std::move(rows));
        // A first page of a new filter starts at the top; the same rows read
        // again (a language switch) stay where they were.
        if (!readAll && table_->scrollController()) table_->scrollController()->setValue(0);
    }
    firstKey_ = first;
    table_->setLoading(list_->hasMore());
    // Needed after an append too: a further page can bring unmarked coupons, and then the header's
    // box must lose its check.
    refreshMarks();
}

// Goes one way, from marks_ to the widgets, and passes over any that are null. It runs after every
// change of marks or rows, so no other place has to keep the boxes, the header and the footer in
// step.
void SendCoupon::refreshMarks() {
    for (auto it = boxes_.cbegin(); it != boxes_.cend(); ++it)
        if (it.value()) it.value()->setChecked(marks_.isMarked(it.key()));
    if (headerBox_) headerBox_->setChecked(marks_.allMarked(list_->state()));
    const auto& tr = t().customer.sendCoupon.selected;
    if (countPrefix_) countPrefix_->setText(tr.prefix);
    if (countSuffix_) countSuffix_->setText(tr.suffix);
    if (count_) count_->setText(QString::number(marks_.count(list_->state())));
}

QString SendCoupon::selectedCountText() const { return count_ ? count_->text() : QString(); }

// A row number outside the model, negative ones included, gives an empty string.
QString SendCoupon::cellText(int row, const QString& key) const {
    if (row < 0 || row >= model_->rowCount()) return {};
    return model_->row(row).value(key).toString();
}

void SendCoupon::toggleCoupon(qint64 couponId) {
    marks_.toggle(couponId);
    refreshMarks();
}

// Works on the coupons loaded so far; pages not yet fetched are not in the list it is given.
void SendCoupon::toggleAll() {
    marks_.toggleAll(list_->state());
    refreshMarks();
}

// A refused, lost or empty answer leaves stores_ as it was, so the store select keeps the options
// it has and the other filters go on working. When the stores do come, they are handed to the
// standing bar.
void SendCoupon::getStoreList() {
    QPointer<SendCoupon> self(this);
    BaseApi().allStoreListGet().then(this, [self](const ApiOutcome<BaseApiModelEx<AllStoreListModel>>& outcome) {
        const auto* r = outcome.taken();
        if (!self || !r || !r->data) return;
        self->stores_ = r->data->storeList;
        self->rebuildFilter();
    });
}

// With nothing marked among the loaded coupons a toast is all that happens. Otherwise the dialog's
// confirm button starts the send, and the dialog stays in alert_ so that send can close it when
// the answer is there.
void SendCoupon::confirm() {
    const auto& tr = t().customer.sendCoupon;
    const QList<AssistantCouponListItem>& loaded = list_->state();
    if (marks_.count(loaded) == 0) {
        KeloNavigator::showToast(this, tr.noSelectedToast);
        return;
    }
    QPointer<SendCoupon> self(this);
    auto* alert = new KeloAlertCustom({.height = 162,
                                       .titleKey = {QStringLiteral("customer.sendCoupon.confirmDialog.title")},
                                       .contentKey = {QStringLiteral("customer.sendCoupon.confirmDialog.content")}},
                                      {.onConfirm = [self] {
                                          // One send however often Confirm is tapped while it runs.
                                          if (!self || self->sending_) return;
                                          // Set before the request leaves and cleared only by its
                                          // answer, so a second tap in between returns at the
                                          // check above.
                                          self->sending_ = true;
                                          self->send();
                                      }});
    alert->setObjectName(u"sendCouponConfirmDialog"_s);
    alert_ = alert;
    // The cashier can dismiss the dialog while a send is running, which is why send asks whether
    // alert_ still stands before it pops it.
    KeloNavigator::showDialog(this, alert, {.barrierDismissible = true});
}

// Every answer first frees sending_ and closes the dialog, and only then is the outcome looked at.
// The dialog lies over the page, so it has to go before the page itself is popped or a toast is
// shown on it.
void SendCoupon::send() {
    // The body is what the footer counts: the marked coupons loaded now.
    const Json::Object body = marks_.body(memberId_, list_->state());
    QPointer<SendCoupon> self(this);
    api_->couponSend(body).then(this, [self](const ApiOutcome<BaseApiModel>& r) {
        // With the page gone there is nothing left to pop, and neither a toast nor an alert is
        // shown from here.
        if (!self) return;
        self->sending_ = false;
        if (self->alert_) KeloNavigator::pop(self->alert_);
        if (r.taken()) {
            KeloNavigator::pop(self, 1);
            return;
        }
        // The page stays open with its marks and quantities, so the cashier can change the choice
        // and confirm again.
        if (const Refusal* no = r.refusal()) {
            KeloNavigator::showToast(self, no->message);
            return;
        }
        // Lost: the member may hold them now, and another terminal could
        // give the same the same way. Never sent again from here: the page
        // closes as after a send, so its opener reads the member's coupons
        // again, and the cashier is told to check them.
        KeloNavigator::pop(self, 1);
        // The page has just been popped, so the alert goes through the global navigator and does
        // not hang on a widget that is leaving. Cancel is hidden because there is nothing to
        // choose, only something to read.
        if (Navigator* nav = Global::navigator())
            nav->showAlert({.title = t().customer.sendCoupon.lostTitle,
                            .content = t().customer.sendCoupon.lost,
                            .height = 200,
                            .hideCancel = true});
    });
}

}  // namespace kelo

#include "moc_send_coupon_page.cpp"
