/*
 * Builds a dialog from a header, one text field, a keypad of its own and a footer, and hands the
 * entered text back through `KeloNavigator`. The keys and the field work on one shared controller:
 * each tap goes through `pressKey()`, which replaces the controller's value. Confirming pops the
 * dialog with the text, cancelling pops it without a result, and `showCodePlateDialog()` turns the
 * two outcomes into an optional.
 */
#include "pages/checkstand/menu/components/bag/code_plate_dialog.h"

#include "i18n/translations.h"
#include "pages/checkstand/menu/components/bag/plate_number.h"
#include "widgets/common/kelo_keypad.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_text_controller.h"
#include "widgets/common/kelo_text_field.h"
#include "widgets/common/kelo_theme.h"

#include <QGridLayout>
#include <QVBoxLayout>

namespace kelo {

using namespace Qt::StringLiterals;

CodePlateDialog::CodePlateDialog(const QString& initial, const QString& cancelText, QWidget* parent)
    : KeloDialogLayout(dialogWidth, dialogHeight, nullptr, parent) {
    setObjectName(QStringLiteral("codePlateDialog"));
    const auto& tx = t().checkstand.plate;
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(new KeloDialogHeader({.title = tx.inputTitle, .padding = QMargins()}, body));

    controller_ = new KeloTextController(initial, this);
    controller_->selectAll();
    KeloInputDecoration decoration;
    decoration.hintText = tx.inputPlaceholder;
    field_ = new KeloTextField({.controller = controller_, .keypadField = true, .decoration = decoration,
                                .fontSize = 20, .autofocus = true, .maxLength = 4},
                               body);
    field_->setObjectName(QStringLiteral("plateField"));
    field_->setFixedHeight(48);
    column->addWidget(field_);

    auto* keys = new QWidget(body);
    auto* grid = new QGridLayout(keys);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(8);
    // The order matters for "1" to "9", whose index gives the cell: "5" has index 4 and lands in
    // row 1, column 1. "0" and delete are placed by hand in the last row.
    const QStringList order{u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s, u"6"_s, u"7"_s, u"8"_s, u"9"_s, u"0"_s, KeloKeyText::del};
    for (int i = 0; i < order.size(); ++i) {
        const QString& k = order[i];
        // "0" spans two columns, so its width is two keys and the gap between them: 94 + 8 + 94 =
        // 196.
        KeloKeyboardKeySpec spec{.label = k, .size = {k == u"0" ? 196 : 94, 56}, .fontSize = 20};
        if (k == KeloKeyText::del) spec.icon = KeloIcon::deleteBlack;
        auto* key = new KeloKeyboardKey(spec, keys);
        key->setObjectName(u"plateKey_"_s + k);
        // `k` refers into the local list, which is gone after the constructor; the lambda holds
        // its own copy.
        connect(key, &KeloTapArea::tapped, this, [this, k] { pressKey(k); });
        if (k == u"0") grid->addWidget(key, 3, 0, 1, 2);
        else if (k == KeloKeyText::del) grid->addWidget(key, 3, 2);
        else grid->addWidget(key, i / 3, i % 3);
    }
    column->addWidget(keys, 0, Qt::AlignHCenter);
    // Takes up the spare height, which keeps the footer at the bottom of the dialog.
    column->addStretch(1);

    auto* footer = new KeloDialogFooter({.onConfirm = [this] { confirm(); },
                                         .onCancel = [this] { KeloNavigator::pop(this); },
                                         .cancelText = cancelText},
                                        body);
    column->addWidget(footer);
    setChild(body);
}

void CodePlateDialog::pressKey(const QString& key) { controller_->setValue(plateKeyInsert(controller_->value(), key)); }

// Only emptiness is checked, and the dialog then stays open. The text is returned as typed and not
// as a number, so "0012" keeps its zeros.
void CodePlateDialog::confirm() {
    const QString text = controller_->text();
    if (text.isEmpty()) {
        KeloNavigator::showToast(this, t().checkstand.plate.inputRequired);
        return;
    }
    KeloNavigator::pop(this, text);
}

Future<std::optional<QString>> showCodePlateDialog(const QWidget* context, const QString& initial,
                                                   const QString& cancelText) {
    // The type is tested first because an invalid `QVariant` would convert to an empty string, and
    // a cancelled dialog would then look like an entered value.
    return KeloNavigator::showDialog(context, new CodePlateDialog(initial, cancelText)).map([](const QVariant& r) {
        return r.typeId() == QMetaType::QString ? std::optional<QString>(r.toString()) : std::nullopt;
    });
}

}  // namespace kelo

#include "moc_code_plate_dialog.cpp"
