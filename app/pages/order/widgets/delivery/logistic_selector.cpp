/*
 * Turns delivery fee quotes into two dialogs: a tick list of couriers and a plain freight table.
 * In the list, a changed box and a tap on the row text both end in setTicked, which edits state_
 * and lets refresh set the boxes from it, so state_ decides what is shown. Row i, boxes_[i] and
 * quotes_[i] belong together; this holds because quotes_ is not changed after construction. The
 * table dialog copies its quotes into a model once and keeps no choice.
 */
#include "pages/order/widgets/delivery/logistic_selector.h"

#include "i18n/translations.h"
#include "provider/provider_scope.h"
#include "utils/format/currency_format.h"
#include "utils/json/model.h"
#include "utils/number_text.h"
#include "widgets/common/kelo_checkbox.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_table.h"
#include "widgets/common/kelo_tap_area.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/kelo_touch_scroll.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kelo {

// quotes is moved into quotes_, so the body has to read quotes_; the parameter no longer holds the
// list. ref_ must be set before the rows are built, because rowText formats each amount through
// it.
LogisticSelector::LogisticSelector(QStringList chosenCodes, QList<OrderCalculationDeliveryFeeItem> quotes,
                                   OnConfirm onConfirm, ProviderScope* ref, QWidget* parent)
    : KeloDialogLayout(kWidth, kHeight, nullptr, parent),
      quotes_(std::move(quotes)),
      state_{.codes = std::move(chosenCodes)},
      onConfirm_(std::move(onConfirm)),
      ref_(ref ? ref : ProviderScope::of(parent)) {
    // The starting names follow the order of the quotes, not of the codes: codes [B, A] with
    // quotes A, B give names A, B. A code without a quote adds no name, so codes can be longer
    // than names.
    for (const auto& q : quotes_)
        if (state_.codes.contains(q.value)) state_.names.append(q.name);

    setPadding(QMargins());
    auto* column = new QWidget;
    auto* v = new QVBoxLayout(column);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    v->addWidget(new KeloDialogHeader({.title = t().order.logisticDialog.title}, column));

    auto* scroll = new QScrollArea(column);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    keloTouchScroll(scroll);
    auto* list = new QWidget;
    auto* lv = new QVBoxLayout(list);
    lv->setContentsMargins(0, 0, 0, 0);
    lv->setSpacing(0);
    for (int i = 0; i < quotes_.size(); ++i) {
        auto* row = new QWidget(list);
        row->setFixedSize(kWidth, kRowHeight);
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(20, 0, 20, 0);
        h->setSpacing(8);
        auto* box = new KeloCheckbox({}, row);
        connect(box, &KeloCheckbox::changed, this, [this, i](bool checked) { setTicked(i, checked); });
        h->addWidget(box);
        auto* text = new KeloTapArea(row);
        auto* th = new QHBoxLayout(text);
        th->setContentsMargins(0, 0, 0, 0);
        auto* l = keloLabel(rowText(i), 14, 400, KeloColor::text, text);
        // The label covers the tap area; without this attribute it would be the mouse target
        // itself instead of the area beneath it.
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
        th->addWidget(l);
        th->addStretch(1);
        // The new tick is worked out from state_.codes at the moment of the tap, not from the box,
        // so it also holds after setTicked was called from elsewhere.
        connect(text, &KeloTapArea::tapped, this,
                [this, i] { setTicked(i, !state_.codes.contains(quotes_[i].value)); });
        h->addWidget(text, 1);
        lv->addWidget(row);
        rows_.append(row);
        texts_.append(text);
        boxes_.append(box);
    }
    lv->addStretch(1);
    scroll->setWidget(list);
    v->addWidget(scroll, 1);
    footer_ = new KeloDialogFooter({.onConfirm = [this] { confirm(); }, .onCancel = [this] { KeloNavigator::pop(this, 0); }},
                                   column);
    footer_->setContentsMargins(20, 0, 20, 0);
    v->addWidget(footer_);
    setChild(column);
    // Runs last because it walks boxes_, which the loop above fills; it ticks the rows of the
    // codes handed in.
    refresh();
}

QString LogisticSelector::label() const { return state_.names.join(t().order.logisticDialog.selectedJoiner); }

// index must lie within quotes_; there is no range check here, unlike in the widget getters below.
QString LogisticSelector::rowText(int index) const {
    const auto& q = quotes_[index];
    return t().order.logisticDialog.option(q.name, CurrencyFormat::formatByRef(ref_, Number(q.amount)));
}

// QList::value gives a null pointer for an index outside the list, so callers of these three
// getters have to allow for null.
QWidget* LogisticSelector::rowWidget(int index) const { return rows_.value(index); }
QWidget* LogisticSelector::rowTextArea(int index) const { return texts_.value(index); }
KeloCheckbox* LogisticSelector::rowCheckbox(int index) const { return boxes_.value(index); }

// An index outside quotes_ changes nothing. Ticking appends, so later picks come last in the
// label: with A chosen, ticking B gives codes [A, B]; clearing A then leaves [B]. Codes and names
// are edited as a pair, since label() reads the names only.
void LogisticSelector::setTicked(int index, bool ticked) {
    if (index < 0 || index >= quotes_.size()) return;
    const auto& q = quotes_[index];
    if (ticked) {
        state_.codes.append(q.value);
        state_.names.append(q.name);
    } else {
        state_.codes.removeOne(q.value);
        state_.names.removeOne(q.name);
    }
    refresh();
}

void LogisticSelector::refresh() {
    for (int i = 0; i < boxes_.size(); ++i) boxes_[i]->setChecked(state_.codes.contains(quotes_[i].value));
}

// The callback runs before the dialog is closed, and an empty one is allowed. Codes [A, Z] with a
// quote for A only are handed over whole, while the label names just A.
void LogisticSelector::confirm() {
    if (onConfirm_) onConfirm_(state_.codes, label());
    KeloNavigator::pop(this, 1);
}

// The dialog is created without a parent, so its scope is looked up from context and passed in
// explicitly.
Future<DialogResult> showLogisticSelector(const QWidget* context, const QStringList& chosenCodes,
                                          const QList<OrderCalculationDeliveryFeeItem>& quotes,
                                          LogisticSelector::OnConfirm onConfirm) {
    return toDialogResult(KeloNavigator::showDialog(
        context, new LogisticSelector(chosenCodes, quotes, std::move(onConfirm), ProviderScope::of(context))));
}

RirUdEvorFreightDialog::RirUdEvorFreightDialog(const QList<OrderCalculationDeliveryFeeItem>& quotes, ProviderScope* ref,
                                               QWidget* parent)
    : KeloDialogLayout(kWidth, kHeight, nullptr, parent) {
    const auto& tr = t().order.deliveryDialog;
    ProviderScope* scope = ref ? ref : ProviderScope::of(parent);
    auto* column = new QWidget;
    auto* v = new QVBoxLayout(column);
    v->setContentsMargins(0, 0, 0, 20);
    v->setSpacing(0);
    v->addWidget(new KeloDialogHeader({.title = tr.freightEstimate, .padding = QMargins()}, column));
    auto* rows = new KeloTableModel(column);
    QList<QVariantMap> data;
    // The map keys have to match the column keys below, or the cells find no text. The amount goes
    // in as a bare number, as the currency is put in the column title.
    for (const auto& q : quotes)
        data.append({{QStringLiteral("amount"), numberText(q.amount)}, {QStringLiteral("name"), q.name},
                     {QStringLiteral("value"), q.value}});
    rows->setRows(data);
    // The height comes to 350 - 64 - 20 = 266, where 20 is the bottom margin set on the column
    // above.
    table_ = new KeloTable({.columns = {{.key = QStringLiteral("name"), .width = 200, .title = tr.deliveryMethod},
                                        {.key = QStringLiteral("amount"), .width = 100,
                                         .title = CurrencyFormat::runtimeCurrencyTextByRef(scope, tr.feeColumn)}},
                            .data = rows,
                            .rowKey = QStringLiteral("id"),
                            .headerHeight = 44,
                            .rowHeight = 44,
                            .height = kHeight - 64 - 20},
                           column);
    v->addWidget(table_, 1, Qt::AlignLeft | Qt::AlignTop);
    setChild(column);
}

Future<DialogResult> showRirUdEvorFreightDialog(const QWidget* context,
                                                const QList<OrderCalculationDeliveryFeeItem>& quotes) {
    return toDialogResult(
        KeloNavigator::showDialog(context, new RirUdEvorFreightDialog(quotes, ProviderScope::of(context)), {.barrierDismissible = true}));
}

}  // namespace kelo

#include "moc_logistic_selector.cpp"
