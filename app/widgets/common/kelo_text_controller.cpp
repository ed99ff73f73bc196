/*
 * Holds a text and its selection as one value and announces changes to both. The other setters
 * build a whole value and hand it to setValue, which bounds it, drops it when nothing differs,
 * stores it and then signals. Slots therefore find the new value already in place.
 */
#include "widgets/common/kelo_text_controller.h"

namespace kelo {

namespace {
// With 2 characters, an offset of 5 becomes 2; a negative offset on either side drops the whole
// selection.
KeloTextSelection clamped(KeloTextSelection s, int length) {
    if (!s.isValid()) return {};
    return {std::min(s.base, length), std::min(s.extent, length)};
}
}  // namespace

KeloTextController::KeloTextController(const QString& text, QObject* parent) : QObject(parent), value_{text, {}} {}

void KeloTextController::setText(const QString& text) { setValue({text, {}}); }

void KeloTextController::setSelection(KeloTextSelection selection) { setValue({value_.text, selection}); }

void KeloTextController::setValue(const KeloTextEditingValue& value) {
    KeloTextEditingValue next{value.text, clamped(value.selection, int(value.text.size()))};
    // Compared after clamping, so a repeated value emits nothing.
    if (next == value_) return;
    const bool textChanges = next.text != value_.text;
    value_ = std::move(next);
    emit changed();
    if (textChanges) emit textChanged(value_.text);
}

void KeloTextController::selectAll() { setSelection(KeloTextSelection::range(0, int(value_.text.size()))); }

}  // namespace kelo

#include "moc_kelo_text_controller.cpp"
