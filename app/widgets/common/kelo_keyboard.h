#pragma once
// The quick-search panel that order filters slide up from the bottom of the
// screen: "快速搜索：" with a pill-shaped input, and below it the
// application's own keyboard (letters, digits, shift, delete, confirm), so
// that order and phone numbers are typed on the touch screen.
//
//   auto* panel = new KeloKeyboard({.keywords = filter.keyword}, nullptr);
//   connect(panel, &KeloKeyboard::search, this, [=](const QString& text) { applyKeyword(text); closeSheet(); });
//
// With a keyboard type other than none the panel is only the search bar, with
// a search button, for a physical keyboard.
#include "widgets/common/kelo_text_field.h"

#include <QList>
#include <QString>
#include <QWidget>

namespace kelo {

class KeloGlyphButton;
class KeloKeyboardKey;
class KeloTextController;

// The keyboard alone: a tap on a key emits key() with its shown text (a letter
// in the current case, a digit, or the delete or confirm text); Shift only
// switches the case of the letters.
class KeloKeyboardInstance : public QWidget {
    Q_OBJECT
public:
    static constexpr int panelHeight = 210;

    explicit KeloKeyboardInstance(QWidget* parent = nullptr);
    bool isCapital() const { return capital_; }
    QList<KeloKeyboardKey*> keys() const { return keys_; }
    // The key that shows `text` now ("Q" or "q", "7", "删除" …), or nullptr.
    KeloKeyboardKey* keyFor(const QString& text) const;
    KeloKeyboardKey* shiftKey() const { return shift_; }

signals:
    void key(const QString& keyText);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void retranslate();
    void relabel();
    KeloKeyboardKey* addKey(const QString& text, QRect geometry, bool function = false);

    bool capital_ = true;
    QList<KeloKeyboardKey*> keys_;
    QList<KeloKeyboardKey*> letters_;
    KeloKeyboardKey* shift_ = nullptr;
    KeloKeyboardKey* delete_ = nullptr;
    KeloKeyboardKey* confirm_ = nullptr;
};

struct KeloKeyboardSpec {
    QString keywords;                               // the initial search text
    QString placeholder;                            // empty: "请输入" / "Enter"
    QWidget* prefix = nullptr;                      // left of the input; none: a search icon
    KeloInputType keyboardType = KeloInputType::none;
};

class KeloKeyboard : public QWidget {
    Q_OBJECT
public:
    explicit KeloKeyboard(const KeloKeyboardSpec& spec = {}, QWidget* parent = nullptr);

    QString text() const;
    KeloTextController* controller() const { return controller_; }
    KeloTextField* field() const { return field_; }
    // Shown only while the text is not empty.
    KeloGlyphButton* clearButton() const { return clear_; }
    KeloKeyboardInstance* keyboard() const { return keyboard_; }
    KeloGlyphButton* searchButton() const { return searchButton_; }

    // What a key of the keyboard does to the text.
    void applyKey(const QString& keyText);

signals:
    void search(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void retranslate();

    KeloKeyboardSpec spec_;
    KeloTextController* controller_;
    KeloTextField* field_;
    KeloGlyphButton* clear_;
    KeloGlyphButton* searchButton_ = nullptr;
    KeloKeyboardInstance* keyboard_ = nullptr;
    class KeloElidedLabel* title_;
};

}  // namespace kelo
