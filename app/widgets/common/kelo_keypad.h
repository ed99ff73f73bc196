#pragma once
// The application's keypads: the key kinds, the two key components, the
// numeric keypad, and the two functions that apply a pressed key to a text
// controller (whole numbers, and amounts with at most two decimals).
//
//   auto* keypad = new KeloNumericKeypad({.width = 331, .height = 270}, this);
//   connect(keypad, &KeloNumericKeypad::key, this, [this](const QString& key, KeloKeyboardKeyType type) {
//       doubleInsertByKeloKeypad(*amount_, type, key, {.max = Number(99999.99)});
//   });
//
// Key texts: "0"–"9", ".", "del" (delete) and "clear". Neither function
// handles "clear": a keypad with a clear key empties its value itself.
#include "utils/number_text.h"
#include "widgets/common/kelo_icon.h"
#include "widgets/common/kelo_tap_area.h"
#include "widgets/common/kelo_text_controller.h"
#include "widgets/common/kelo_theme.h"

#include <QColor>
#include <QMargins>
#include <QPointer>
#include <QSize>
#include <QString>

#include <functional>
#include <optional>

namespace kelo {

enum class KeloKeyboardKeyType {
    clear,      // empties the value
    delete_,    // removes one character ("del")
    singleNum,  // one character: a digit or the point
    wholeNum,   // a preset amount ("100") that replaces the whole text
};

namespace KeloKeyText {
inline const QString del = QStringLiteral("del");
inline const QString clear = QStringLiteral("clear");
inline const QString point = QStringLiteral(".");
}  // namespace KeloKeyText

struct KeloKeypadInsertOptions {
    std::optional<KeloKeyboardKeyType> keyType;
    std::optional<Number> max;  // a text above it becomes its text, without a caret
};

// What one key does to a text and its selection (the rule of every keypad).
KeloTextEditingValue keloKeypadApply(const KeloTextEditingValue& value, const QString& keyText,
                                     const KeloKeypadInsertOptions& options = {});
// Whether an amount keypad takes the key: not a second point, and not a third
// fraction digit typed after the point (see doubleInsertByKeloKeypad).
bool keloKeypadAmountAccepts(const KeloTextEditingValue& value, std::optional<KeloKeyboardKeyType> keyType,
                             const QString& keyText);

// Applies one key to `controller`, then calls `callback` when given.
void intInsertByKeloKeypad(const std::function<void()>& callback, KeloTextController& controller,
                           const QString& keyText, const KeloKeypadInsertOptions& options = {});

struct KeloAmountInsertOptions {
    std::function<void()> callback;
    std::optional<Number> max;
};
// The amount variant: a key that would break the two-decimal rule is ignored
// (nothing changes, no callback); any other goes to intInsertByKeloKeypad.
void doubleInsertByKeloKeypad(KeloTextController& controller, std::optional<KeloKeyboardKeyType> keyType,
                              const QString& keyText, const KeloAmountInsertOptions& options = {});

struct KeloKeyboardKeySpec {
    QString label;
    std::optional<KeloGlyph> icon;  // replaces the label
    int iconSize = 18;
    QSize size{62, 56};
    qreal fontSize = 16;
    QColor background = Qt::white;
};

// A raised key without shadow (the on-screen keyboard's letter and digit keys).
class KeloKeyboardKey : public KeloTapArea {
    Q_OBJECT
public:
    explicit KeloKeyboardKey(const KeloKeyboardKeySpec& spec, QWidget* parent = nullptr);
    const KeloKeyboardKeySpec& spec() const { return spec_; }
    void setLabel(const QString& label);
    QString label() const { return spec_.label; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    KeloKeyboardKeySpec spec_;
};

// The corner of a flat key that is rounded (the keypad's outer corners).
enum class KeloKeyCorner { none, topLeft, topRight, bottomLeft, bottomRight };

struct KeloKeyboardKeyV2Spec {
    QString keyValue;
    QString display;  // empty: keyValue
    int width = 0;
    int height = 0;
    qreal fontSize = 24;
    QColor textColor = KeloColor::text;
    bool leftBorder = false;
    bool rightBorder = false;
    bool topBorder = false;
    QColor background = Qt::white;
    qreal cornerRadius = 0;
    KeloKeyCorner corner = KeloKeyCorner::none;  // none: by key ("1", "3", "0"/"clear", "del")
};

// A flat grid cell of a keypad; tapped() carries its key text.
class KeloKeyboardKeyV2 : public KeloTapArea {
    Q_OBJECT
public:
    // `child`, when given, is shown instead of the text; the key owns it.
    explicit KeloKeyboardKeyV2(const KeloKeyboardKeyV2Spec& spec, QWidget* child = nullptr, QWidget* parent = nullptr);
    const KeloKeyboardKeyV2Spec& spec() const { return spec_; }
    QString keyValue() const { return spec_.keyValue; }
    KeloKeyCorner roundedCorner() const;

signals:
    void keyTapped(const QString& keyValue);

protected:
    void onTap() override { emit keyTapped(spec_.keyValue); }
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    KeloKeyboardKeyV2Spec spec_;
    QPointer<QWidget> child_;
};

struct KeloNumericKeypadSpec {
    int width = 0;
    int height = 0;
    QMargins margin;
    bool noDot = false;
    bool withClear = false;
    bool disabled = false;
};

// The 3 × 4 numeric keypad: 1 2 3 / 4 5 6 / 7 8 9 / 0 . del, or clear 0 del
// (withClear), or 0 and a wide del (noDot).
class KeloNumericKeypad : public QWidget {
    Q_OBJECT
public:
    explicit KeloNumericKeypad(const KeloNumericKeypadSpec& spec, QWidget* parent = nullptr);
    void setKeypadDisabled(bool disabled);
    bool isKeypadDisabled() const { return spec_.disabled; }
    // The keys in reading order.
    QList<KeloKeyboardKeyV2*> keys() const { return keys_; }
    KeloKeyboardKeyV2* keyFor(const QString& keyText) const;
    // The size of one cell: ((width − 2) / 3) × ((height − 2) / 4).
    QSizeF cellSize() const;
    // The rows of key texts for a layout.
    static QList<QStringList> rows(bool noDot, bool withClear);

signals:
    // Not emitted while disabled.
    void key(const QString& keyText, kelo::KeloKeyboardKeyType keyType);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    KeloNumericKeypadSpec spec_;
    QList<KeloKeyboardKeyV2*> keys_;
};

}  // namespace kelo
