#pragma once
// The text and selection behind an input, apart from the widget that shows
// it: keypads, steppers and dialogs edit a controller, the field follows.
//
//   auto* amount = new KeloTextController(QString(), this);
//   auto* field = new KeloTextField({.controller = amount, .keypadField = true, .readOnly = true}, this);
//   connect(keypad, &KeloNumericKeypad::key, this, [=](const QString& key, KeloKeyboardKeyType type) {
//       doubleInsertByKeloKeypad(*amount, type, key);
//   });
//
// Offsets count UTF-16 code units. A selection of -1 means "no caret": a text
// set with setText() has none until the user or the code places one; keypads
// then count from the end of the text.
#include <QObject>
#include <QString>

#include <algorithm>

namespace kelo {

struct KeloTextSelection {
    int base = -1;    // where the selection was started
    int extent = -1;  // where the caret is

    static constexpr KeloTextSelection collapsed(int offset) { return {offset, offset}; }
    static constexpr KeloTextSelection range(int base, int extent) { return {base, extent}; }
    constexpr bool isValid() const { return base >= 0 && extent >= 0; }
    constexpr bool isCollapsed() const { return base == extent; }
    constexpr int start() const { return std::min(base, extent); }
    constexpr int end() const { return std::max(base, extent); }
    friend constexpr bool operator==(const KeloTextSelection&, const KeloTextSelection&) = default;
};

struct KeloTextEditingValue {
    QString text;
    KeloTextSelection selection;
    friend bool operator==(const KeloTextEditingValue&, const KeloTextEditingValue&) = default;
};

class KeloTextController : public QObject {
    Q_OBJECT
public:
    explicit KeloTextController(const QString& text = {}, QObject* parent = nullptr);

    const QString& text() const { return value_.text; }
    KeloTextSelection selection() const { return value_.selection; }
    const KeloTextEditingValue& value() const { return value_; }

    // A new text has no caret (selection -1).
    void setText(const QString& text);
    // Offsets beyond the text are clamped to its length.
    void setSelection(KeloTextSelection selection);
    void setValue(const KeloTextEditingValue& value);
    void selectAll();
    void clear() { setText({}); }

signals:
    // After every change of the text or the selection.
    void changed();
    // After every change of the text.
    void textChanged(const QString& text);

private:
    KeloTextEditingValue value_;
};

}  // namespace kelo
