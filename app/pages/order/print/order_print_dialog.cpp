/*
 * Lets the user pick which tickets of one order, or of a batch, are printed again, and hands that
 * choice to a callback as a JSON object. The choice starts with every ticket on; for a single
 * order load() lays the stored defaults over it after the first show, while a batch starts with
 * every ticket off. rebuildRows() then draws one switch per ticket that applies, and each tap
 * writes back to the same object. Tickets that don't apply are forced to 0 before drawing,
 * confirming and saving defaults. A smaller dialog asks one yes-or-no question for a single order
 * id.
 */
#include "pages/order/print/order_print_dialog.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "provider/provider_scope.h"
#include "provider/providers.h"
#include "utils/preference_store.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_checkbox.h"
#include "widgets/common/kelo_keyed_children.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/kelo_touch_scroll.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kelo {

namespace {

// Reads the translations on each call, so a rebuild after a language switch gets the new texts.
// Every key not named here gets the weight label's text, so a new ticket needs its own line.
QString printTicketLabel(const QString& key) {
    const auto& tr = t().order.printDialog;
    if (key == u"preOrderPrint") return tr.preOrderTicket;
    if (key == u"prePrint") return tr.preSettlementTicket;
    if (key == u"orderPrint") return tr.orderTicket;
    if (key == u"kitchenAllPrint") return tr.kitchenMaster;
    if (key == u"kitchenPrint") return tr.kitchenSplit;
    if (key == u"labelPrint") return tr.cupLabel;
    return tr.weightLabel;
}

AlertSpec printDialogSpec(const QString& confirm) {
    AlertSpec spec;
    spec.titleKey = {QStringLiteral("order.printDialog.title")};
    spec.width = OrderPrintDialog::kWidth;
    spec.height = OrderPrintDialog::kHeight;
    spec.confirmText = confirm;
    return spec;
}

}  // namespace

OrderPrintDialog::OrderPrintDialog(OrderPrintDialogArgs args, QWidget* parent)
    : KeloAlertCustom(printDialogSpec(t().order.printDialog.print),
                      {.onCancel = [this] { KeloNavigator::pop(this, 0); }, .onConfirm = [this] { confirm(); }}, parent),
      args_(std::move(args)),
      choice_(initialOrderPrintChoice()) {
    setObjectName(QStringLiteral("orderPrintDialog"));
    // Batch mode starts with every switch off and reads no stored defaults.
    if (args_.isBatch) {
        // Overwrites the flags in place: the starting choice already holds all seven keys, so
        // their order in the request stays the same.
        for (const QString& key : orderPrintTicketKeys()) setOrderPrintFlag(choice_, key, Json(qint64(0)));
        // load() never runs for a batch, so nothing else would set this.
        settled_ = true;
    }
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    keloTouchScroll(scroll);
    // The rows take all the room between the title and the buttons.
    scroll->setFixedHeight(kHeight - KeloMetric::dialogHeaderHeight - KeloMetric::dialogFooterHeight);
    rowsHost_ = new QWidget;
    rows_ = new QVBoxLayout(rowsHost_);
    rows_->setContentsMargins(0, 0, 0, 0);
    rows_->setSpacing(0);
    // Takes up the spare height. Rows are 52 high and at most six are shown, which makes 312.
    rows_->addStretch(1);
    rowsKeyed_ = new KeloKeyedChildren(rows_, this);
    // The scroll area takes ownership of the host widget here. Qt wants the host's layout to be
    // set before this call, or the rows would stay invisible.
    scroll->setWidget(rowsHost_);
    setContentWidget(scroll);
    // In batch mode setDefault_ stays null, and setDefaultButton() returns that null.
    if (!args_.isBatch) {
        auto* setDefault = new KeloButton({.type = KeloButtonType::text, .text = t().order.printDialog.setDefault,
                                           .size = {-1, 38}, .fontSize = 14, .textColor = KeloColor::accent});
        setDefault->setObjectName(QStringLiteral("printSetDefault"));
        connect(setDefault, &KeloButton::tapped, this, &OrderPrintDialog::askSetDefault);
        setFooterLeading(setDefault);
        setDefault_ = setDefault;
    }
    onLocaleChanged(this, [this](const Translations&) { rebuildRows(); });
    // Draws the rows at once from the starting choice, so the dialog isn't empty while the counts
    // are still on their way.
    rebuildRows();
}

void OrderPrintDialog::showEvent(QShowEvent* event) {
    KeloAlertCustom::showEvent(event);
    // A widget can be shown more than once. A second load would put the stored defaults over
    // switches the user has already changed.
    if (!loadStarted_) {
        loadStarted_ = true;
        if (!args_.isBatch) load();
    }
}

// Looks in the arguments first, then in the scope around this widget, then in the root scope. The
// result can be null; reading defaults then gives none, and saving them gives an error.
PreferenceStore* OrderPrintDialog::preferences() const {
    if (args_.preferences) return args_.preferences;
    ProviderScope* scope = ProviderScope::of(this);
    if (!scope) scope = ProviderScope::root();
    return scope ? scope->read(sharedPreferencesProvider) : nullptr;
}

// payTime is not part of the context, so a dine-in order with a desk order shares one set of
// defaults whether it is paid or not.
OrderPrintContext OrderPrintDialog::context() const {
    return {.orderType = args_.orderType, .isGoodsBooking = args_.isGoodsBooking, .deskOrderId = args_.deskOrderId};
}

void OrderPrintDialog::load() {
    // The defaults are read now; the counts, when shown, arrive later and are
    // applied together with them, so the switches move only once.
    const Json::Object defaults = getOrderPrintDefault(preferences(), context());
    // Takes the defaults by copy, because it may run long after load() has returned.
    auto apply = [this, defaults](const OrderPrintCounts& counts) {
        counts_ = counts;
        // Only stored keys are overwritten, the others keep their starting 1. With
        // {"orderPrint":0} stored, the order ticket goes off and the kitchen tickets stay on. With
        // nothing stored, every ticket that applies stays on.
        for (const auto& [key, value] : defaults) setOrderPrintFlag(choice_, key, value);
        settled_ = true;
        rebuildRows();
    };
    if (args_.showPrintCount && args_.loadPrintCounts) {
        args_.loadPrintCounts().then(this, apply);
    } else {
        // Without counts to wait for, the defaults are applied within the same call, and each
        // count reads as 0.
        apply({});
    }
}

// Clears the flags of tickets that get no row. The starting choice and the stored defaults can
// both hold 1 for them, and the user has no switch to turn them off. Desk order 88 with payTime
// "-" keeps prePrint; the same order with a payment time gets prePrint 0. The conditions must
// match those in rebuildRows(), or a hidden ticket would be sent as 1.
void OrderPrintDialog::applyForcedZeros() {
    if (args_.isGoodsBooking == 1) setOrderPrintFlag(choice_, QStringLiteral("orderPrint"), Json(qint64(0)));
    else setOrderPrintFlag(choice_, QStringLiteral("preOrderPrint"), Json(qint64(0)));
    // The pre-settlement ticket only for a pay-later order not yet paid, or a
    // batch holding one.
    const bool preSettlement = args_.deskOrderId != 0 && (args_.isBatch || args_.payTime == u"-");
    if (!preSettlement) setOrderPrintFlag(choice_, QStringLiteral("prePrint"), Json(qint64(0)));
}

QStringList OrderPrintDialog::shownKeys() const { return shown_; }

// Null for a ticket without a row.
KeloSwitch* OrderPrintDialog::switchFor(const QString& key) const { return switches_.value(key); }

// Empty for a ticket without a row, and for every ticket when counts are not shown.
QString OrderPrintDialog::countTextFor(const QString& key) const { return countTexts_.value(key); }

void OrderPrintDialog::rebuildRows() {
    // Must come before the rows are made, since new switches take their value from choice_.
    applyForcedZeros();
    shown_.clear();
    shown_ << (args_.isGoodsBooking == 1 ? QStringLiteral("preOrderPrint") : QStringLiteral("orderPrint"));
    if (args_.deskOrderId != 0 && (args_.isBatch || args_.payTime == u"-")) shown_ << QStringLiteral("prePrint");
    shown_ << QStringLiteral("kitchenAllPrint") << QStringLiteral("kitchenPrint") << QStringLiteral("labelPrint")
           << QStringLiteral("weightLabelPrint");
    // The rows are keyed by ticket: the counts and the defaults arrive after
    // the dialog opened, and a language switch, set the texts and switches
    // where they are, so a switch under the finger stays.
    countTexts_.clear();
    // The builder makes only the structure of a row. Texts and counts are filled in by the loop
    // below, which runs for new and kept rows alike.
    rowsKeyed_->update(
        shown_,
        [this](int i) -> QWidget* {
            const QString key = shown_[i];
            auto* row = new QWidget(rowsHost_);
            row->setObjectName(QStringLiteral("printRow_") + key);
            row->setFixedHeight(52);
            auto* h = new QHBoxLayout(row);
            h->setContentsMargins(0, 0, 0, 0);
            h->setSpacing(8);
            auto* label = keloLabel(QString(), 16, 400, KeloColor::text, row);
            label->setObjectName(QStringLiteral("printRowLabel"));
            h->addWidget(label);
            h->addStretch(1);
            if (args_.showPrintCount) {
                auto* count = keloLabel(QString(), 14, 400, KeloColor::secondaryText, row);
                count->setObjectName(QStringLiteral("printRowCount"));
                h->addWidget(count, 0, Qt::AlignRight);
            }
            auto* toggle = new KeloSwitch({.value = orderPrintFlag(choice_, key) == 1}, row);
            toggle->setObjectName(QStringLiteral("printSwitch_") + key);
            // Writes the choice and the switch together, so the next rebuildRows() finds them
            // equal and leaves the switch alone.
            connect(toggle, &KeloSwitch::changed, this, [this, key, toggle](bool on) {
                setOrderPrintFlag(choice_, key, Json(qint64(on ? 1 : 0)));
                toggle->setValue(on);
            });
            h->addWidget(toggle);
            switches_.insert(key, toggle);
            return row;
        });
    for (const QString& key : std::as_const(shown_)) {
        QWidget* row = rowsKeyed_->child(key);
        if (!row) continue;
        row->findChild<QLabel*>(QStringLiteral("printRowLabel"))->setText(printTicketLabel(key));
        // The count label exists only when the dialog was opened with showPrintCount.
        if (auto* count = row->findChild<QLabel*>(QStringLiteral("printRowCount"))) {
            const QString text = t().order.printDialog.printedCount(QString::number(counts_.value(key, 0)));
            count->setText(text);
            countTexts_.insert(key, text);
        }
        KeloSwitch* toggle = switches_.value(key);
        // Sets the switch only when it differs from the choice, so an unchanged one isn't touched
        // during a rebuild.
        if (toggle && toggle->value() != (orderPrintFlag(choice_, key) == 1)) toggle->setValue(orderPrintFlag(choice_, key) == 1);
    }
    // Drops the pointers of rows that are no longer shown. erase() returns the next entry, so the
    // loop must not advance a second time.
    for (auto it = switches_.begin(); it != switches_.end();)
        it = shown_.contains(it.key()) ? std::next(it) : switches_.erase(it);
}

void OrderPrintDialog::confirm() {
    applyForcedZeros();
    bool any = false;
    // Looks at the ticket keys alone. isNew is 1 from the start and would otherwise make an empty
    // choice look filled.
    for (const QString& key : orderPrintTicketKeys()) any = any || orderPrintFlag(choice_, key) != 0;
    if (!any) {
        KeloNavigator::showToast(this, t().order.printDialog.selectPrintType);
        return;
    }
    // The order ids go into a copy, so choice_ keeps only what the switches and the starting
    // values put there.
    Json::Object choice = choice_;
    if (args_.isBatch) {
        Json::Array ids;
        for (qint64 id : args_.orderIds) ids.emplace_back(id);
        // The key is not in the choice yet, so it is appended last, while `id` stays 0.
        setOrderPrintFlag(choice, QStringLiteral("orderIds"), Json(std::move(ids)));
    } else {
        setOrderPrintFlag(choice, QStringLiteral("id"), Json(args_.orderId));
    }
    // The caller gets the choice before the dialog is popped, as the dialog may not outlive the
    // pop.
    if (args_.onConfirm) args_.onConfirm(choice);
    KeloNavigator::pop(this, 1);
}

void OrderPrintDialog::askSetDefault() {
    AlertSpec spec;
    spec.titleKey = {QStringLiteral("order.printDialog.setDefaultTitle")};
    spec.contentKey = {QStringLiteral("order.printDialog.setDefaultContent")};
    spec.height = 152;
    // The answer comes later, when this dialog may be gone, so the callback checks the pointer
    // before using it.
    QPointer<OrderPrintDialog> self(this);
    showKeloAlert(this, spec).then(this, [self](DialogResult r) {
        if (!self || r != 1) return;
        self->applyForcedZeros();
        // Saves the switches as they stand when the answer arrives. The toast appears only if the
        // store accepted the value.
        if (setOrderPrintDefault(self->preferences(), self->context(), self->choice_))
            KeloNavigator::showToast(self, t().order.printDialog.setDefaultSuccess);
    });
}

PayCodeOrderPrintDialog::PayCodeOrderPrintDialog(qint64 orderId, std::function<void(const Json::Object&)> onConfirm,
                                                 QWidget* parent)
    : KeloAlertCustom(
          [] {
              AlertSpec spec;
              spec.titleKey = {QStringLiteral("order.printDialog.title")};
              spec.contentKey = {QStringLiteral("order.printDialog.payCodeConfirmContent")};
              spec.width = 368;
              spec.height = 152;
              spec.confirmKey = {QStringLiteral("order.printDialog.print")};
              return spec;
          }(),
          {.onCancel = [this] { KeloNavigator::pop(this, 0); },
           .onConfirm =
               [this, orderId, onConfirm = std::move(onConfirm)] {
                   // An empty callback is allowed; the dialog then just closes with 1.
                   if (onConfirm) onConfirm(Json::Object{{QStringLiteral("orderId"), Json(orderId)}});
                   KeloNavigator::pop(this, 1);
               }},
          parent) {
    setObjectName(QStringLiteral("payCodeOrderPrintDialog"));
}

}  // namespace kelo

#include "moc_order_print_dialog.cpp"
