/*
 * Shows one platform refund request in an end drawer and carries the store's answer out in two
 * steps, first to the platform, then to the store's own order. The widgets are built once; a
 * loaded request or a new language only sets their texts through showRequest(), which reads
 * request_. Approving runs from approve() through the choices dialog to submitApproval() and then
 * storeStep(), and both steps send what request_ holds, so nothing goes before loaded_ is set.
 * submitting_ spans the whole chain and is shared with reject(), so one answer at a time is under
 * way. Answers can arrive after the drawer has closed, so the code checks isOpen() before it tells
 * the cashier anything or closes a drawer.
 */
#include "pages/order/widgets/refund/third_takeout_refund_apply_drawer.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/order/api/order_api.h"
#include "pages/order/detail/order_detail_rp.h"
#include "pages/order/models/order_code_tables.h"
#include "pages/order/refund/refund_outcome_notice.h"
#include "pages/order/refund/refund_submission.h"
#include "pages/order/widgets/detail/order_info_item.h"
#include "provider/app_wide/app_state_providers.h"
#include "provider/provider_scope.h"
#include "utils/format/currency_format.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_checkbox.h"
#include "widgets/common/kelo_clipboard.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_drawer_header.h"
#include "widgets/common/kelo_icon.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_scaffold.h"
#include "widgets/common/kelo_table.h"
#include "widgets/common/kelo_tap_area.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/kelo_touch_scroll.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kelo {

namespace {

using namespace Qt::Literals::StringLiterals;

// Both answers go through the same platform call and differ only in this value, its second
// argument.
constexpr qint64 kApprove = 1;
constexpr qint64 kReject = 2;

// Looked up on each call instead of being kept, so the column title and the amounts take the
// symbol that is current when the texts are set.
QString symbolOf(const QWidget* w) { return CurrencyFormat::symbolByRef(ProviderScope::of(w)); }

// A row that chooses: the round mark and its text, tapped anywhere.
KeloTapArea* choiceRow(bool on, KeloCheckBox2** mark, QLabel** text, QWidget* parent) {
    // The whole row is the target. The mark is read-only and does not change by itself, so the
    // handler connected to the row must keep the mark and the stored choice together. The mark and
    // the text go back through the out parameters because the caller updates them later; the text
    // stays empty until then.
    auto* row = new KeloTapArea(parent);
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 4, 0, 4);
    h->setSpacing(8);
    *mark = new KeloCheckBox2({.checked = on, .size = QSize(20, 20), .readOnly = true}, row);
    h->addWidget(*mark);
    *text = keloLabel({}, 14, 400, KeloColor::text, row);
    (*text)->setWordWrap(true);
    h->addWidget(*text, 1);
    return row;
}

}  // namespace

// ---- the approval's choices

RefundConfirmDialog::RefundConfirmDialog(std::function<void(qint64, bool)> onConfirm, QWidget* parent)
    : QWidget(parent), onConfirm_(std::move(onConfirm)) {
    setObjectName(u"refundConfirmDialog"_s);
    auto* content = new QWidget;
    auto* v = new QVBoxLayout(content);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    header_ = new KeloDialogHeader({}, content);
    v->addWidget(header_);
    auto* body = new QWidget(content);
    auto* b = new QHBoxLayout(body);
    b->setContentsMargins(20, 0, 20, 0);
    b->setSpacing(12);
    typeLabel_ = keloLabel({}, 14, 400, KeloColor::secondaryText, body);
    b->addWidget(typeLabel_, 0, Qt::AlignTop);
    auto* choices = new QWidget(body);
    auto* c = new QVBoxLayout(choices);
    c->setContentsMargins(0, 0, 0, 0);
    c->setSpacing(4);
    // Row 0 stands for type 1 and row 1 for type 2. Row 0 starts checked because refundType_
    // starts at 1; changing one default means changing the other.
    for (int i = 0; i < 2; ++i) {
        KeloCheckBox2* mark = nullptr;
        options_[i] = choiceRow(i == 0, &mark, &optionTexts_[i], choices);
        marks_.append(mark);
        // Captured by value in the handler below, so each row keeps its own type after the loop
        // has moved on.
        const qint64 type = i + 1;
        connect(options_[i], &KeloTapArea::tapped, this, [this, type] { choose(type); });
        c->addWidget(options_[i]);
    }
    // Starts checked to agree with orderPrint_, which starts true. Unlike the two options above,
    // this row toggles on its own and has no effect on the refund type.
    printRow_ = choiceRow(true, &printBox_, &printText_, choices);
    connect(printRow_, &KeloTapArea::tapped, this, [this] {
        orderPrint_ = !orderPrint_;
        printBox_->setChecked(orderPrint_);
    });
    c->addWidget(printRow_);
    b->addWidget(choices, 1);
    v->addWidget(body, 1);
    footer_ = new KeloDialogFooter({.onConfirm =
                                        [this] {
                                            // The choices go to the drawer and the dialog goes at once:
                                            // the drawer's own guard keeps a second approval out.
                                            auto confirm = onConfirm_;
                                            // The callback and both choices are copied to locals
                                            // before the pop, so nothing after it reads a member
                                            // of the dialog, whatever becomes of the dialog by
                                            // then.
                                            const qint64 type = refundType_;
                                            const bool print = orderPrint_;
                                            KeloNavigator::pop(this, 1);
                                            if (confirm) confirm(type, print);
                                        },
                                    .onCancel = [this] { KeloNavigator::pop(this, 0); }},
                                   content);
    v->addWidget(footer_);
    frame_ = new KeloDialogLayout(kWidth, kHeight, content, this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame_);
    setFixedSize(kWidth, kHeight);
    // A new language sets the texts of the rows there are: the choices made
    // and a press on a row stay.
    bindTexts(this, [this](const Translations& tr) {
        const auto& d = tr.order.refundConfirmDialog;
        header_->setTitle(d.title);
        typeLabel_->setText(d.refundType);
        optionTexts_[0]->setText(d.refundOnly);
        optionTexts_[1]->setText(d.refundRestock);
        printText_->setText(d.printKitchenRefundTicket);
    });
}

// Sets every mark again, so exactly one is checked for type 1 or 2. With type 2, the mark at index
// 0 compares 1 with 2 and clears, and the mark at index 1 compares 2 with 2 and is checked.
void RefundConfirmDialog::choose(qint64 type) {
    refundType_ = type;
    for (int i = 0; i < marks_.size(); ++i) marks_[i]->setChecked(i + 1 == type);
}

// Types count from 1 and the array from 0, so type 2 gives options_[1]. Any other type gives
// nullptr and never indexes the array.
KeloTapArea* RefundConfirmDialog::option(qint64 type) const {
    return type == 1 || type == 2 ? options_[type - 1] : nullptr;
}
KeloButton* RefundConfirmDialog::confirmButton() const { return footer_->confirmButton(); }
KeloButton* RefundConfirmDialog::cancelButton() const { return footer_->cancelButton(); }

// ---- the drawer

struct ThirdTakeoutOrderRefundApplyInfoDrawer::Api {
    // Only declared in the header, which therefore needs no include of the order API.
    OrderApi api;
};

ThirdTakeoutOrderRefundApplyInfoDrawer::ThirdTakeoutOrderRefundApplyInfoDrawer(OrderDetailRp* detail,
                                                                               QWidget* parent)
    : QWidget(parent), detail_(detail), api_(new Api), rows_(new KeloTableModel(this)) {
    setObjectName(u"thirdTakeoutRefundApplyDrawer"_s);
    setFixedWidth(kWidth);
    // A child QWidget does not paint its own background by default. The fill flag together with a
    // white Window colour makes the drawer opaque over the page.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    // Without a detail the id is 0. load() and reject() then return at once, and approve() does
    // too, because loaded_ never becomes true.
    orderId_ = detail ? detail->orderId() : 0;
    // Takes the order id, so it has to come after orderId_ is set.
    submission_ = new RefundSubmission(orderId_, this);
    // The nearest scope wins: the parent's, then the detail's, then the root one, so the
    // permission can be read even when the drawer is made without a parent.
    ProviderScope* scope = ProviderScope::of(parent);
    if (!scope && detail) scope = ProviderScope::of(detail);
    if (!scope) scope = ProviderScope::root();
    // Read once, at construction. Without the permission the footer is never built and approve_
    // and reject_ stay null, which is why later code tests them before use.
    mayAnswer_ = scope && scope->read(accountPermRpProvider)->has(u"CheckstandOrder.thirdRefund"_s);

    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    header_ = new KeloDrawerHeader({.centerTitle = true, .showClose = true}, this);
    connect(header_, &KeloDrawerHeader::closeTapped, this, &ThirdTakeoutOrderRefundApplyInfoDrawer::closeDrawer);
    v->addWidget(header_);
    // Only the information scrolls. The footer bar is added to the outer layout below this area,
    // so the two answers stay in view however long the goods list is.
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    // The body follows the width of the viewport, so with the horizontal bar off, long values wrap
    // instead of running out of sight.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    keloTouchScroll(scroll);
    auto* body = new QWidget;
    column_ = new QVBoxLayout(body);
    column_->setContentsMargins(20, 0, 20, 20);
    column_->setSpacing(0);
    scroll->setWidget(body);
    v->addWidget(scroll, 1);
    if (mayAnswer_) {
        auto* bar = new QWidget(this);
        bar->setObjectName(u"refundApplyFooter"_s);
        bar->setFixedHeight(72);
        auto* line = new QWidget(bar);
        line->setFixedHeight(1);
        line->setStyleSheet(u"background: #E9ECF0;"_s);
        auto* bv = new QVBoxLayout(bar);
        bv->setContentsMargins(0, 0, 0, 0);
        bv->setSpacing(0);
        bv->addWidget(line);
        auto* h = new QHBoxLayout;
        h->setContentsMargins(20, 0, 20, 0);
        h->setSpacing(12);
        h->addStretch(1);
        reject_ = new KeloButton({.type = KeloButtonType::outline, .size = {120, 48}}, bar);
        approve_ = new KeloButton({.type = KeloButtonType::primary, .size = {140, 48}}, bar);
        // Until the request is in, an approval would have nothing right to send.
        approve_->setButtonDisabled(true);
        connect(reject_, &KeloTapArea::tapped, this, &ThirdTakeoutOrderRefundApplyInfoDrawer::reject);
        connect(approve_, &KeloTapArea::tapped, this, &ThirdTakeoutOrderRefundApplyInfoDrawer::approve);
        h->addWidget(reject_);
        h->addWidget(approve_);
        bv->addLayout(h, 1);
        v->addWidget(bar);
    }
    // Must come before the texts are bound and before load(): showRequest() uses the labels, rows
    // and table made here without testing them for null.
    build();
    // A new language sets the texts of the widgets there are: the rows, the
    // table and where the cashier scrolled to stay.
    bindTexts(this, [this](const Translations&) { showRequest(); });
    load();
}

// Fetches the request once per drawer. If no data comes back, loaded_ stays false and Approve
// stays disabled, while Reject can still be used because it needs only the order id.
void ThirdTakeoutOrderRefundApplyInfoDrawer::load() {
    if (orderId_ == 0) return;
    api_->api.thirdTakeoutGetRefundDataGet(orderId_).then(this, [this](const auto& outcome) {
        const auto* r = outcome.taken();
        if (!r || !r->data) return;
        // The request is stored before loaded_ is set and Approve is enabled, since from then on
        // an approval reads its refund type, reason and goods from here.
        request_ = *r->data;
        loaded_ = true;
        if (approve_) approve_->setButtonDisabled(false);
        showRequest();
        emit refreshed();
        // A refund of the order sent earlier whose result is not known yet.
        if (approve_ && isOpen()) tellOpenRefunds(this, submission_->openAttempts(), t().order.refundAttempt.nextApprove);
    });
}

// Inside a scaffold the drawer must both fill the end slot and be open: if another drawer has
// taken the slot, this one counts as closed even though the slot is open. Outside a scaffold,
// plain visibility decides.
bool ThirdTakeoutOrderRefundApplyInfoDrawer::isOpen() const {
    if (auto* s = KeloScaffold::of(this)) return s->endDrawer() == this && s->isEndDrawerOpen();
    return isVisible();
}

// Closes whatever the scaffold's end slot shows, as the call names no drawer. Handlers of late
// answers therefore check isOpen() first, so that they do not close a different drawer. Without a
// scaffold nothing happens.
void ThirdTakeoutOrderRefundApplyInfoDrawer::closeDrawer() {
    if (auto* s = KeloScaffold::of(this)) s->closeEndDrawer();
}

// An unknown key gives an empty string. For a partial request, "total" holds the full line under
// the goods table, label included, not the bare amount.
QString ThirdTakeoutOrderRefundApplyInfoDrawer::rowValue(const QString& key) const { return values_.value(key); }

KeloTapArea* ThirdTakeoutOrderRefundApplyInfoDrawer::copyArea(const QString& key) const { return copies_.value(key); }

// Called once to make the table and again on every showRequest(), because the titles depend on the
// language and the currency symbol. The keys must match those showRequest() puts in each row. The
// widths add up to 250 + 100 + 100 + 106 = 556, which fits the 560 left of the 600 wide drawer
// after its two margins of 20.
QList<KeloTableColumn> ThirdTakeoutOrderRefundApplyInfoDrawer::goodsColumns() const {
    const auto& tr = t().order.thirdRefundApply;
    return {{.key = u"name"_s,
             .width = 250,
             .title = tr.goods,
             .cellBuilder = [](const KeloTableRow& r, int) -> QWidget* {
                 auto* cell = new QWidget;
                 auto* cv = new QVBoxLayout(cell);
                 cv->setContentsMargins(12, 0, 12, 0);
                 cv->setSpacing(2);
                 cv->addStretch(1);
                 auto* n = new KeloElidedLabel(r[u"name"_s].toString(), KeloTheme::font(14, 600), KeloColor::text, cell);
                 n->setProperty("keloElides", true);
                 cv->addWidget(n);
                 // Add-ons arrive already joined with slashes. With none, no second label is made,
                 // and the stretches above and below keep the name alone in the middle of the
                 // cell.
                 const QString add = r[u"ingredient"_s].toString();
                 if (!add.isEmpty()) {
                     auto* a = keloLabel(add, 12, 400, KeloColor::secondaryText, cell);
                     a->setWordWrap(true);
                     cv->addWidget(a);
                 }
                 cv->addStretch(1);
                 return cell;
             }},
            {.key = u"count"_s, .width = 100, .title = tr.purchaseCount, .align = u"center"_s},
            {.key = u"refundCount"_s, .width = 100, .title = tr.refundCount, .align = u"center"_s},
            {.key = u"refundPrice"_s,
             .width = 106,
             .title = CurrencyFormat::runtimeCurrencyText(tr.refundAmountColumn, symbolOf(this)),
             .align = u"center"_s,
             .cellBuilder = [](const KeloTableRow& r, int) -> QWidget* {
                 auto* l = keloLabel(r[u"refundPrice"_s].toString(), 14, 600, KeloColor::danger, nullptr);
                 l->setAlignment(Qt::AlignCenter);
                 return l;
             }}};
}

// The rows, the sections and the table are made once; the request and the
// language set their texts (and which of the two endings shows), so an
// answer or a switch keeps what the cashier scrolled to or presses.
void ThirdTakeoutOrderRefundApplyInfoDrawer::build() {
    auto* content = new QWidget;
    auto* v = new QVBoxLayout(content);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(12);
    // Registers each row under its key, and showRequest() finds it again by that key and uses it
    // unchecked. A row filled there must therefore be made here first.
    auto row = [&](const QString& key, bool copy = false) {
        if (!copy) {
            items_[key] = new OrderInfoItem({.labelWidth = kLabelWidth}, content);
            v->addWidget(items_[key]);
            return;
        }
        // The number and its icon copy alike: one tap area holds both.
        auto* area = new KeloTapArea;
        area->setObjectName(u"copy_"_s + key);
        auto* h = new QHBoxLayout(area);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(6);
        auto* text = keloLabel(QString(), 14, 400, KeloColor::text, area);
        text->setObjectName(u"copyText"_s);
        text->setWordWrap(true);
        h->addWidget(text, 1);
        h->addWidget(new KeloIconView(KeloIcon::copy, 16, KeloColor::accent, area), 0, Qt::AlignTop);
        // The value is looked up at the tap, not captured: when the row is built there is no value
        // yet, and each showRequest() replaces it.
        connect(area, &KeloTapArea::tapped, this, [this, key] {
            KeloClipboard::copy(this, values_.value(key), t().order.thirdRefundApply.copySuccess);
        });
        items_[key] = new OrderInfoItem({.labelWidth = kLabelWidth, .valueWidget = area}, content);
        v->addWidget(items_[key]);
        copies_[key] = area;
    };
    // Returns the title label so that showRequest() can set its text. Parent and layout are passed
    // in because the order title belongs to the main column, while the goods title sits in
    // goodsPart_ and hides with it.
    auto section = [&](QWidget* parent, QVBoxLayout* layout) {
        layout->addSpacing(8);
        auto* title = keloLabel(QString(), 16, 600, KeloColor::text, parent);
        layout->addWidget(title);
        return title;
    };
    row(u"refundType"_s);
    row(u"applyTime"_s);
    row(u"reason"_s);
    orderInfoTitle_ = section(content, v);
    row(u"orderNo"_s, true);
    row(u"platformOrderNo"_s, true);
    row(u"ecoOrderNo"_s, true);
    row(u"orderTime"_s);
    row(u"store"_s);
    row(u"serialNo"_s);
    // A whole-order request ends with its total; a partial one with its goods.
    row(u"total"_s);
    goodsPart_ = new QWidget(content);
    auto* g = new QVBoxLayout(goodsPart_);
    g->setContentsMargins(0, 0, 0, 0);
    g->setSpacing(12);
    goodsTitle_ = section(goodsPart_, g);
    // The starting height is that of an empty list, 40 + 50 = 90, the same sum showRequest() gives
    // for zero goods.
    goods_ = new KeloTable({.columns = goodsColumns(),
                            .data = rows_,
                            .rowKey = u"row"_s,
                            .headerHeight = 40,
                            // Two lines of a smaller header hold the English titles whole.
                            .headerFontSize = 13,
                            .rowHeight = 80,
                            .height = qreal(40 + 50)},
                           goodsPart_);
    goods_->setObjectName(u"refundApplyGoodsTable"_s);
    g->addWidget(goods_);
    auto* totalRow = new QWidget(goodsPart_);
    auto* th = new QHBoxLayout(totalRow);
    th->setContentsMargins(0, 0, 0, 0);
    th->addStretch(1);
    goodsTotal_ = keloLabel(QString(), 16, 600, KeloColor::danger, totalRow);
    th->addWidget(goodsTotal_);
    g->addWidget(totalRow);
    v->addWidget(goodsPart_);
    v->addStretch(1);
    column_->addWidget(content);
}

// Safe to repeat: it sets texts and visibility from request_ and the current language and creates
// no rows. It also runs before the request has arrived, and then shows the values of a default
// request_.
void ThirdTakeoutOrderRefundApplyInfoDrawer::showRequest() {
    values_.clear();
    const auto& tr = t().order.thirdRefundApply;
    const auto& types = t().order.common.aftersaleTypes;
    const QString symbol = symbolOf(this);
    const ThirdTakeoutGetRefundDataResp& q = request_;
    header_->setTitle(tr.title);
    if (reject_) reject_->setText(tr.reject);
    if (approve_) approve_->setText(tr.agreeRefund);
    // One label column for every row: the widest label decides (the
    // English ones run past 86), so the values start in one line.
    const int labelWidth = OrderInfoItem::labelColumnWidth(
        {tr.refundType, tr.applyTime, tr.refundReason, tr.orderNo, tr.platformOrderNo, tr.ecoOrderNo, tr.orderTime,
         tr.store, tr.serialNo, tr.totalRefundAmount},
        kLabelWidth);
    // Updates the row and values_ together, so rowValue() and the copy action give what the row
    // shows. The copy rows show their text in a label of their own inside the tap area, found by
    // its object name; renaming that label in build() alone would leave a null pointer here.
    auto row = [&](const QString& key, const QString& label, const QString& value) {
        OrderInfoItem* item = items_.value(key);
        item->setLabel(label, labelWidth);
        item->setValue(value);
        if (KeloTapArea* area = copies_.value(key)) area->findChild<QLabel*>(u"copyText"_s)->setText(value);
        values_[key] = value;
    };
    const bool whole = q.refundType == 1;
    row(u"refundType"_s, tr.refundType, whole ? types.cancelOrder : types.partialRefund);
    row(u"applyTime"_s, tr.applyTime, q.applyTime);
    row(u"reason"_s, tr.refundReason, q.reason);
    orderInfoTitle_->setText(tr.orderInfo);
    row(u"orderNo"_s, tr.orderNo, q.orderNo);
    row(u"platformOrderNo"_s, tr.platformOrderNo, q.vazovevOutOrderId);
    row(u"ecoOrderNo"_s, tr.ecoOrderNo, q.vazovevEcoOrderId);
    row(u"orderTime"_s, tr.orderTime, q.createTime);
    row(u"store"_s, tr.store, q.storeName);
    // An absent source is Meituan's: the platform that sends requests without one.
    row(u"serialNo"_s, tr.serialNo,
        orderCodeText(vazovevTakeoutTextMap(), q.vazovevSource.value_or(9)) + u' ' + q.code);
    const QString total = CurrencyFormat::format(Number(q.totalRefundAmount), {.symbol = symbol});
    row(u"total"_s, tr.totalRefundAmount, total);
    // Exactly one of the two endings shows: the total row for a whole order, or the goods with
    // their own total for a partial refund. The hidden total row is still filled.
    items_.value(u"total"_s)->setVisible(whole);
    goodsPart_->setVisible(!whole);
    goodsTitle_->setText(tr.refundGoods);
    goods_->retitle(goodsColumns());
    QList<QVariantMap> list;
    // Numbers the rows for the table's row key, so two lines of the same goods still have
    // different keys.
    int i = 0;
    for (const auto& g : q.goods) {
        list.append(QVariantMap{{u"row"_s, i++},
                                {u"name"_s, g.name},
                                {u"ingredient"_s, g.ingredient.join(u'/')},
                                {u"count"_s, QString::number(g.count)},
                                {u"refundCount"_s, QString::number(g.refundCount)},
                                {u"refundPrice"_s, CurrencyFormat::format(Number(g.refundPrice), {.symbol = symbol})}});
    }
    // The same goods (a new language) keep their cells as they are.
    if (rows_->rows() != list) rows_->setRows(list);
    // The table gets the height of all its rows, so the drawer scrolls and not the table inside
    // it. Three goods give 40 + 80 * 3 + 50 = 330.
    goods_->setFixedHeight(40 + 80 * int(list.size()) + 50);
    goodsTotal_->setText(tr.totalRefundAmount + u"：" + total);
    // Has to follow the row call for "total" above, which stored the bare amount. For a partial
    // request this replaces it with the line that is really visible.
    if (!whole) values_[u"total"_s] = goodsTotal_->text();
}

// Needs no loaded request, as only the order id and the answer are sent. If the answer is neither
// taken nor unknown, the drawer stays open and either button can be pressed again.
void ThirdTakeoutOrderRefundApplyInfoDrawer::reject() {
    if (submitting_ || orderId_ == 0) return;
    submitting_ = true;
    api_->api.thirdTakeoutAgreeAndCancelOrderGet(orderId_, kReject).then(this, [this](const auto& r) {
        // Cleared before the outcome is looked at, so every path below leaves the drawer ready for
        // another answer.
        submitting_ = false;
        if (r.unknown()) return answerUnknown();
        if (r.taken() && isOpen()) closeDrawer();
    });
}

// Only opens the choices. submitting_ is not set yet, because the dialog can be cancelled or
// dismissed and would then leave the drawer locked.
void ThirdTakeoutOrderRefundApplyInfoDrawer::approve() {
    if (submitting_ || !loaded_) return;
    // The dialog calls back later, when the drawer may already be destroyed. The QPointer is null
    // in that case and the choices are dropped.
    auto* dialog = new RefundConfirmDialog([self = QPointer(this)](qint64 type, bool print) {
        if (self) self->submitApproval(type, print);
    });
    KeloNavigator::showDialog(this, dialog, {.barrierDismissible = true});
}

// Checks the guard again, because time passes between opening the dialog and confirming it, and
// another answer may have started meanwhile. From here submitting_ stays set across both steps: it
// is cleared below if the chain stops at the platform, otherwise when the store step has its
// outcome.
void ThirdTakeoutOrderRefundApplyInfoDrawer::submitApproval(qint64 refundType, bool orderPrint) {
    if (submitting_ || !loaded_) return;
    submitting_ = true;
    // A retry after a failed store step asks the platform again too: the
    // approval and the store's refund are one step for the cashier.
    api_->api.thirdTakeoutAgreeAndCancelOrderGet(orderId_, kApprove)
        .then(this, [this, refundType, orderPrint](const auto& r) {
            // The store step follows only an approval that was taken, and only while the drawer is
            // still open. In every other case the chain ends here and no refund request is sent.
            if (!r.taken() || !isOpen()) {
                submitting_ = false;
                // Asked again, an approval already given answers as given:
                // the next Approve asks again before any refund goes.
                if (r.unknown()) answerUnknown();
                return;
            }
            storeStep(refundType, orderPrint);
        });
}

void ThirdTakeoutOrderRefundApplyInfoDrawer::answerUnknown() {
    // The platform may have been answered: the order is read again, so the
    // detail shows where its request stands, and the cashier told.
    if (!isOpen()) return;
    // The detail is held by a QPointer and may be gone, in which case only the toast is shown. The
    // toast does not wait for the order to be read.
    if (detail_) (void)detail_->fetch(orderId_, {.updateLs = true});
    KeloNavigator::showToast(this, t().order.operator_.outcomeUnknownToast);
}

// Describes the refund in the terms of the order's records, next to the body storeStep() sends.
// Both are built from request_, so a change to what one of them carries has to be made in the
// other as well.
RefundAsked ThirdTakeoutOrderRefundApplyInfoDrawer::askedOf(qint64 refundType) const {
    const ThirdTakeoutGetRefundDataResp& q = request_;
    // Neither body names a channel: the record shows none.
    RefundAsked asked{.wholeOrder = q.refundType == 1,
                      .refundType = refundType,
                      .channel = 0,
                      .reason = q.reason,
                      .shownAmount = q.totalRefundAmount};
    // A whole-order refund carries no lines, just as its request body lists none.
    if (asked.wholeOrder) return asked;
    // The record names the order's lines: the platform's line of the same
    // goods and add-ons takes its spec and attributes from the order.
    const auto* order = detail_ && detail_->orderDetail() ? &*detail_->orderDetail() : nullptr;
    // Name and add-ons must both be equal, and the add-ons in the same order if they are lists;
    // the first matching order line is used. When no line matches, or the order detail is not
    // there, the line still goes in with its name, add-ons and units.
    for (const auto& g : q.goods) {
        RefundAsked::Line line{.goodsName = g.name, .ingredient = g.ingredient, .units = g.refundCount};
        // The order may be absent: the detail can be gone or hold no order yet.
        if (order)
            for (const OrderDetailGoodsItem& o : order->goods)
                if (o.goodsName == g.name && o.ingredient == g.ingredient) {
                    line.optionName = o.optionName;
                    line.attribute = o.attribute;
                    break;
                }
        asked.lines << line;
    }
    return asked;
}

// Runs only from submitApproval(), with submitting_ already set. The two kinds of refund use
// different calls and differently shaped bodies: a cancellation names the order as "id", a goods
// refund as "orderId" plus its lines.
void ThirdTakeoutOrderRefundApplyInfoDrawer::storeStep(qint64 refundType, bool orderPrint) {
    const ThirdTakeoutGetRefundDataResp& q = request_;
    const bool whole = q.refundType == 1;
    Json body;
    if (whole) {
        body = Json::object({{"id", orderId_},
                             {"refundType", refundType},
                             {"orderPrint", orderPrint},
                             {"isShop", 0},
                             {"closeType", 8},
                             {"refundReason", q.reason}});
    } else {
        // The units sent are those to be refunded, not those bought: a line with a count of 3 and
        // a refundCount of 1 sends a refundTotal of 1.
        Json lines = Json::array();
        // The platform names how many units of each line go back.
        for (const auto& g : q.goods)
            lines.append(Json::object({{"orderGoodsId", g.orderGoodsId}, {"refundTotal", g.refundCount}, {"weightValue", 0}}));
        body = Json::object({{"orderId", orderId_},
                             {"refundData", lines},
                             {"refundType", refundType},
                             {"isShop", 0},
                             {"refundReason", q.reason},
                             {"orderPrint", orderPrint}});
    }
    // A lost answer is the submission's to tell, once it knows what became of the refund.
    submission_
        ->submit(askedOf(refundType),
                 [api = &api_->api, body, whole] {
                     // Handed over as a callable, so the submission decides when the request
                     // leaves. The body and the kind are captured by value because the locals of
                     // storeStep() are gone once it returns.
                     return whole ? api->orderCancel(body) : api->orderRefundSubmit(body);
                 })
        .then(this, [this](const RefundOutcome& outcome) {
            // Ends the guard that submitApproval() set. It comes before the isOpen() check, so the
            // flag is also cleared when the drawer was closed in the meantime.
            submitting_ = false;
            if (!isOpen()) return;
            // Any other fate keeps the drawer open after telling the cashier. Pressing Approve
            // again starts the chain from the beginning, with the dialog and the platform's answer
            // first.
            if (outcome.fate != RefundFate::taken) {
                tellRefundOutcome(this, outcome, t().order.refundAttempt.nextApprove);
                return;
            }
            // Only a refund that was taken gets this far: the detail is told of the operation, if
            // it still exists, and then the drawer closes.
            if (detail_) detail_->orderOperated(0);
            closeDrawer();
        });
}

}  // namespace kelo

#include "moc_third_takeout_refund_apply_drawer.cpp"
