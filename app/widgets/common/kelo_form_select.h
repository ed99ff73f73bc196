#pragma once
// The drop-down select of forms and filters.
//
// KeloFormSelectOption is the option record of every select (also of the tree
// select and the pickers). KeloFormSelectLayout is the select-looking field
// (text or placeholder, arrow) that selects and pickers draw. KeloFormSelect
// opens a menu of its options under that field:
//
//   auto* kind = new KeloFormSelect({.options = {{"全部", -1}, {"堂食", 1}, {"外卖", 2, {}, {}, true}},
//                                    .value = -1, .size = {98, 38}, .allValue = -1}, this);
//   connect(kind, &KeloFormSelect::changed, this, [this](const QVariant& value, const QVariant& extra) { ... });
//
// The select keeps its working copy of the choice; the parent stays the owner
// of the value and may pass a new one with setValue().
#include "widgets/common/kelo_icon.h"
#include "widgets/common/kelo_tap_area.h"

#include <QColor>
#include <QList>
#include <QMargins>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

namespace kelo {

struct KeloFormSelectOption {
    QString label;
    QVariant value;
    QList<KeloFormSelectOption> children;  // for the tree select
    QVariant extra;                        // any payload; invalid: none
    bool disabled = false;
};

// A box look that replaces the field's own border and fill.
struct KeloBoxDecoration {
    QColor fill = Qt::white;
    QColor border = Qt::transparent;
    qreal radius = 4;
};

struct KeloFormSelectLayoutSpec {
    QSize size;
    bool active = false;  // the accent border (the menu is open)
    QString text;
    QString placeholder;  // empty: "请选择" / "Select"
    bool disabled = false;
    qreal fontSize = 14;
    QMargins padding{12, 0, 12, 0};
    qreal radius = 4;
    std::optional<KeloGlyph> icon;  // none: arrowDown, 10, #86909C
    int iconSize = 10;
    QColor iconColor{0x86, 0x90, 0x9C};
    std::optional<KeloBoxDecoration> decoration;
    bool bordered = true;
    Qt::Alignment textAlign = Qt::AlignLeft;
};

class KeloFormSelectLayout : public KeloTapArea {
    Q_OBJECT
public:
    explicit KeloFormSelectLayout(const KeloFormSelectLayoutSpec& spec, QWidget* parent = nullptr);
    const KeloFormSelectLayoutSpec& spec() const { return spec_; }
    void setSpec(const KeloFormSelectLayoutSpec& spec);
    void setText(const QString& text);
    void setActive(bool active);
    // What the field shows: the text, or the placeholder while it is empty.
    QString shownText() const;
    bool showsPlaceholder() const { return spec_.text.isEmpty(); }
    QColor borderColor() const;  // transparent when there is none
    QColor fillColor() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    KeloFormSelectLayoutSpec spec_;
};

struct KeloFormSelectSpec {
    QList<KeloFormSelectOption> options;
    QVariant value;
    QSize size;
    std::optional<int> menuWidth;  // none: the field's width
    QString placeholder;           // empty: "请选择" / "Select"
    bool disabled = false;
    std::optional<int> allValue;   // an option of this value is listed as "全部" / "All"
    std::optional<qreal> fontSize;
    std::optional<QMargins> padding;
    std::optional<KeloBoxDecoration> decoration;
    std::optional<KeloGlyph> suffixIcon;
    bool bordered = true;
    Qt::Alignment textAlign = Qt::AlignLeft;
    bool resetOnValueChange = false;
};

class KeloSelectMenu;

// One entry of the kit's drop-down menu.
struct KeloMenuEntry {
    QString text;
    bool marked = false;             // the current choice: in the accent colour
    std::function<void()> onChoose;  // after the menu closed
};

// The kit's drop-down menu under `anchor`, with the look of the select's
// menu, for controls that are no select (the language menu). A tap on an
// entry closes the menu and runs its action; a tap outside only closes it.
// Returns the open menu; its entries' texts and colours read as the select's.
QWidget* showKeloMenu(QWidget* anchor, const QList<KeloMenuEntry>& entries, int width);
QStringList keloMenuTexts(const QWidget* menu);
QList<QColor> keloMenuColors(const QWidget* menu);
// Chooses the entry at `index` of an open menu as a tap on it would.
void keloMenuChoose(QWidget* menu, int index);

class KeloFormSelect : public QWidget {
    Q_OBJECT
public:
    static constexpr int entryHeight = 44;
    static constexpr int menuMaxHeight = 300;

    explicit KeloFormSelect(const KeloFormSelectSpec& spec, QWidget* parent = nullptr);
    ~KeloFormSelect() override;

    // The parent's new value; re-selects only with resetOnValueChange.
    void setValue(const QVariant& value);
    // New options in place (an answer that brings them, a language switch):
    // the choice stays when its value is among them, an open menu stays open
    // and shows them.
    void setOptions(const QList<KeloFormSelectOption>& options);
    // Disabled or enabled in place (a list that came or went empty); a
    // disabled select closes its menu.
    void setDisabled(bool disabled);
    void setPlaceholder(const QString& placeholder);
    // The options it offers now (those of the spec, or the last setOptions).
    const QList<KeloFormSelectOption>& options() const { return spec_.options; }
    const KeloFormSelectOption& selected() const { return selected_; }
    bool isOpen() const { return open_; }
    KeloFormSelectLayout* layoutField() const { return field_; }

    void openMenu();
    void closeMenu();
    // The open menu (nullptr while closed) and the texts and colours of its entries.
    QWidget* menu() const;
    QStringList menuTexts() const;
    QList<QColor> menuColors() const;
    // Chooses the entry at `index` as a tap on it would.
    void choose(int index);
    // A new width of the field; a menu that was as wide as the field follows it.
    void setWidth(int width);

signals:
    // `extra` is the option's extra, invalid when it has none.
    void changed(const QVariant& value, const QVariant& extra);

private:
    KeloFormSelectLayoutSpec fieldSpec() const;
    void matchValue();
    void refresh();
    // The menu's entries for the options: those it has keep their widgets.
    void fillMenu(KeloSelectMenu* menu);

    KeloFormSelectSpec spec_;
    KeloFormSelectOption selected_{QString(), QVariant(0)};
    bool open_ = false;
    KeloFormSelectLayout* field_;
    QPointer<KeloSelectMenu> menu_;
};

}  // namespace kelo
