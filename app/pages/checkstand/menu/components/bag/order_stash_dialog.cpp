/*
 * Collects a park number and a note for the current sale, parks it, and settles which tag the sale
 * carries afterwards. showOrderStashDialog() reads the numbering setting, opens the dialog and
 * turns its result into a bool. The footer button runs add(), which hands the typed values and the
 * goods remarks to the park store and waits for the answer: success clears the remarks and closes
 * with true, failure leaves the dialog open. afterParkTagUpdate() is a separate step on the sale
 * notifier that the dialog does not call itself.
 */
#include "pages/checkstand/menu/components/bag/order_stash_dialog.h"

#include "i18n/translations.h"
#include "pages/checkstand/local/check_stand_notifier.h"
#include "pages/checkstand/local/order_remark_config.h"
#include "pages/checkstand/local/order_stash.h"
#include "pages/checkstand/menu/components/bag/plate_number.h"
#include "provider/global/global_notifier.h"
#include "provider/providers.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_text_controller.h"
#include "widgets/common/kelo_text_field.h"
#include "widgets/common/kelo_theme.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace kelo {

using namespace Qt::StringLiterals;

namespace {

// A bordered box around a field.
class StashFieldBox : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(KeloColor::fieldBorder, 1));
        p.setBrush(KeloColor::white);
        // The half-pixel inset puts the 1-wide border inside the widget and on whole pixels; on
        // the bare rect its outer half would be cut off.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    }
};

}  // namespace

// The taller 412 makes room for the number field, which is built only without automatic numbering.
// With it, number_ stays null, so any use of number_ or numberController() has to allow for that,
// as add() does by testing autoNumber_ first.
OrderStashDialog::OrderStashDialog(const QString& plateNumber, bool autoNumber, QWidget* parent)
    : KeloDialogLayout(dialogWidth, autoNumber ? 290 : 412, nullptr, parent), plateNumber_(plateNumber),
      autoNumber_(autoNumber) {
    setObjectName(u"orderStashDialog"_s);
    const auto& tx = t().checkstand.stashDialog;
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(new KeloDialogHeader({.title = tx.title, .padding = QMargins()}, body));
    const auto fieldLabel = [&](const QString& text) {
        column->addWidget(keloLabel(text, 14, 500, KeloColor::text, body));
    };
    if (!autoNumber) {
        fieldLabel(tx.plateLabel);
        number_ = new KeloTextController(plateNumber, this);
        auto* box = new StashFieldBox(body);
        box->setFixedSize(552, 44);
        auto* bl = new QVBoxLayout(box);
        bl->setContentsMargins(12, 0, 12, 0);
        KeloInputDecoration d;
        d.hintText = tx.platePlaceholder;
        auto* field = new KeloTextField({.controller = number_, .decoration = d}, box);
        field->setObjectName(u"stashNumber"_s);
        bl->addWidget(field);
        column->addWidget(box);
    }
    fieldLabel(tx.remarkLabel);
    remark_ = new KeloTextController(QString(), this);
    auto* area = new StashFieldBox(body);
    area->setFixedSize(552, 90);
    auto* al = new QVBoxLayout(area);
    al->setContentsMargins(12, 8, 12, 4);
    al->setSpacing(0);
    KeloInputDecoration d;
    d.hintText = tx.remarkPlaceholder;
    auto* remark = new KeloTextField({.controller = remark_, .decoration = d, .maxLines = 3, .maxLength = maxRemark}, area);
    remark->setObjectName(u"stashRemark"_s);
    al->addWidget(remark, 1);
    // The limit is written out in this text and in the handler below; a change of maxRemark has to
    // reach both.
    auto* counter = keloLabel(u"0/200"_s, 12, 400, KeloColor::secondaryText, area);
    counter->setAlignment(Qt::AlignRight);
    al->addWidget(counter);
    connect(remark_, &KeloTextController::textChanged, counter,
            [counter](const QString& text) { counter->setText(QString::number(text.size()) + u"/200"_s); });
    column->addWidget(area);
    column->addStretch(1);
    column->addWidget(new KeloDialogFooter({.onConfirm = [this] { add(); }, .confirmText = tx.add}, body));
    setChild(body);
}

void OrderStashDialog::add() {
    ProviderScope* scope = ProviderScope::of(this);
    // adding_ stays set until the store answers, so a second press meanwhile does nothing; without
    // it one sale could be parked twice.
    if (adding_ || !scope) return;
    adding_ = true;
    // An empty tag is passed as no tag at all. The number likewise is absent under automatic
    // numbering, but a field left blank by the cashier is passed as an empty string.
    const std::optional<QString> tag = plateNumber_.isEmpty() ? std::nullopt : std::optional<QString>(plateNumber_);
    const std::optional<QString> number = autoNumber_ ? std::nullopt : std::optional<QString>(number_->text());
    QPointer<OrderStashDialog> self(this);
    OrderRemarkConfigRp* remarks = scope->read(orderRemarkConfigRpProvider);
    const JsonMap<QString> goodsRemarks = remarks->state();
    // The note is cut to maxRemark again here, so text set on the controller from code keeps the
    // limit too.
    scope->read(orderStashRpProvider)
        ->handleOrderStash(tag, remark_->text().left(maxRemark),
                           goodsRemarks.empty() ? std::nullopt : std::optional<JsonMap<QString>>(goodsRemarks), number)
        .then(this, [self, scope](const Result<void>& parked) {
            // The dialog may have been closed while the store was working; the answer then touches
            // neither the remarks nor the navigator.
            if (!self) return;
            self->adding_ = false;
            // Not parked (the database locked or full): the cashier is told,
            // and the dialog stays with what he typed, to add again.
            if (!parked) return KeloNavigator::showToast(self, t().checkstand.feedback.stashFailed(parked.error().message));
            // The goods remarks went with the parked sale, so they are emptied before the dialog
            // closes. This waits for success because a failed attempt needs them again.
            scope->read(orderRemarkConfigRpProvider)->restore({});
            KeloNavigator::pop(self, true);
        });
}

Future<bool> showOrderStashDialog(const QWidget* context, const QString& plateNumber) {
    ProviderScope* scope = ProviderScope::of(context);
    // Without a scope the setting cannot be read, and the dialog opens without the number field.
    const bool autoNumber = scope ? scope->read(globalNotifierRiver)->cashSettings.orderStashAutoNo : true;
    return KeloNavigator::showDialog(context, new OrderStashDialog(plateNumber, autoNumber)).map([](const QVariant& r) {
        // Only a bool that is true counts as parked; a dialog closed with no result, or one of
        // another type, gives false.
        return r.typeId() == QMetaType::Bool && r.toBool();
    });
}

void afterParkTagUpdate(CheckStandNotifier* sale, ProviderScope* scope, const QString& parkedTag) {
    if (!sale) return;
    // A set-aside tag wins over drawing a new one and is cleared once put back, so it is used a
    // single time. Each order type looks only at its own saved tag.
    if (sale->orderType == 0 && !sale->selfFetchPlateNumberSaved.isEmpty()) {
        sale->selfFetchPlateNumber = sale->selfFetchPlateNumberSaved;
        sale->selfFetchPlateNumberSaved.clear();
    } else if (sale->orderType == 1 && !sale->eatInPlateNumberSaved.isEmpty()) {
        sale->eatInPlateNumber = sale->eatInPlateNumberSaved;
        sale->eatInPlateNumberSaved.clear();
    } else if (!parkedTag.isEmpty() && scope) {
        const CashSettings& cash = scope->read(globalNotifierRiver)->cashSettings;
        PreferenceStore* prefs = scope->read(sharedPreferencesProvider);
        // With a stored count of 7 for today, a sale that did not come from the stash moves on to
        // 0008, while a recalled one reads 0007 again.
        const bool update = !sale->bagFromStash;
        // Only tag mode 1 draws from the counter, and each order type has its own key; in the
        // other modes the tag stays as it is.
        if (sale->orderType == 0 && cash.selfFetchOrderCodeType == 1)
            sale->selfFetchPlateNumber = getAutoCode(QLatin1StringView(kSelfFetchAutoCode), prefs, update);
        else if (sale->orderType == 1 && cash.eatInOrderCodeType == 1)
            sale->eatInPlateNumber = getAutoCode(QLatin1StringView(kEatInAutoCode), prefs, update);
    }
    // Listeners are told in every branch, even when no tag changed.
    sale->notifyListenersDebounced();
}

}  // namespace kelo

#include "moc_order_stash_dialog.cpp"
