#pragma once
// Small display pieces the goods editor's sections and pickers share, and
// that the goods lists and pickers of other screens reuse: the section frame
// and its dashed add button, the goods kind chip, the value chip with its
// handle and star, the three-panel picker parts, and the footer of the goods
// dialogs. None holds state of the record; the pickers' panels show each
// change in the widgets they have.
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_tap_area.h"

#include <QColor>
#include <QMap>
#include <QPointer>
#include <QScrollArea>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QHBoxLayout;
class QLabel;
class QVBoxLayout;

namespace kelo {

// The largest stock a stock field of the goods screens takes: a longer
// figure is no longer held exactly (it reads as a real, or as 0 where a
// whole number is read), so the fields hold at it or refuse it.
inline constexpr qint64 kGoodsStockMax = 999999999;

class KeloCheckbox;
class KeloElidedLabel;
class KeloFormSelect;
class KeloKeyedChildren;

// The footer row of the goods dialogs, right-aligned: Cancel (96 × 38,
// closes the dialog without a result) and Confirm (96 × 38, only calls onConfirm).
QWidget* getFooter(std::function<void()> onConfirm, QWidget* parent = nullptr);

// A kept select of the editor shows the record's `value` (none: its
// placeholder), whatever the last pick or answer left in it; an open menu
// stays open. The select is made with resetOnValueChange.
void goodsEditorShowChoice(KeloFormSelect* select, const QVariant& value);
// Its placeholder in the language shown (a select of the kit takes it once).
void goodsEditorSelectPlaceholder(KeloFormSelect* select, const QString& placeholder);

// A section whose height changed in place: the layouts from it up to the
// page's scroll area take the change now, so the form is as tall as its
// sections at the next pass of the event loop, as a form made anew would be
// (a change posted level by level would leave it squeezed for several).
void goodsEditorRelayout(QWidget* section);

namespace store_goods {

// The kind chip of a goods item, 40 × 18 whatever its caption (drawn at 10,
// smaller down to 8 for a long one, clear of the border): "store" green,
// "timePrice" blue, "exclusive" orange, "spec" indigo, any other kind
// (the callers use "weight" and "setMeal") orange. Not the corner badge of
// the bag and order rows, which has the same name in the goods remark area.
class GoodsTag : public QWidget {
    Q_OBJECT
public:
    GoodsTag(const QString& text, const QString& kind, QWidget* parent = nullptr);
    QString text() const { return text_; }
    // A new caption (a language switch on a kept chip).
    void setText(const QString& text);
    QString kind() const { return kind_; }
    // Caption and border colour, and ground, of `kind`.
    static QColor textColor(const QString& kind);
    static QColor fillColor(const QString& kind);
    // The chip with its margins (2 above, 4 to its right), as callers place it.
    static constexpr int chipWidth = 40;
    static constexpr int chipHeight = 18;

    QSize sizeHint() const override { return {chipWidth + 4, chipHeight + 2}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    QString kind_;
};

// The bordered frame of a section's table or list (1-wide light grey border,
// radius 4, 10 inside along its bottom); it takes the width it is given.
class StoreGoodsEditorLayout : public QWidget {
    Q_OBJECT
public:
    explicit StoreGoodsEditorLayout(QWidget* child, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The dashed accent "+ label" button, 44 high, with which a section adds a row.
class StoreGoodsEditorButton : public KeloTapArea {
    Q_OBJECT
public:
    StoreGoodsEditorButton(const QString& label, QWidget* parent = nullptr);
    void setLabel(const QString& label);
    QString label() const { return label_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString label_;
};

// One value of an attribute or add-on group: handle, recommend star, label
// and a delete cross on a light indigo chip sized to its content. The star
// reports the new recommend value; `show` sets what a kept chip shows.
class StoreGoodsMoveTag : public QWidget {
    Q_OBJECT
public:
    StoreGoodsMoveTag(const QString& label, qint64 recommend, QWidget* parent = nullptr);
    void show(const QString& label, qint64 recommend);
    QString label() const { return label_; }
    qint64 recommend() const { return recommend_; }
    QWidget* star() const { return star_; }
    QWidget* deleteButton() const { return delete_; }
    QWidget* handle() const { return handle_; }

signals:
    void deleted();
    void recommendChanged(qint64 recommend);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString label_;
    qint64 recommend_;
    QWidget* handle_;
    KeloTapArea* star_;
    QLabel* caption_;
    KeloTapArea* delete_;
};

// ---- the three-panel pickers

// "+ label" in the accent colour, a 50-high full-width strip.
class GoodsSelectorCreateButton : public KeloTapArea {
    Q_OBJECT
public:
    explicit GoodsSelectorCreateButton(const QString& label, QWidget* parent = nullptr);
    QString label() const { return label_; }
    void setLabel(const QString& label);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString label_;
};

// One row of a picker's groups or of its choice: what it stands for (its
// key, so an answer keeps the row), its title, its look, and what a tap on
// it or on its trailing button does.
struct GoodsSelectorRow {
    enum class Trailing { none, remove, close };
    QString key;
    QString title;
    bool selected = false;
    bool bold = false;
    int indent = 0;
    Trailing trailing = Trailing::none;
    std::function<void()> onTap;
    std::function<void()> onTrailing;
};

// A row at least 44 high: the title on one line (cut with an ellipsis), light
// blue when selected, an optional trailing icon button after 8. `show` sets
// what a kept row shows and does.
class GoodsSelectorListItem : public KeloTapArea {
    Q_OBJECT
public:
    explicit GoodsSelectorListItem(const GoodsSelectorRow& row, QWidget* parent = nullptr);
    void show(const GoodsSelectorRow& row);
    QString title() const;
    bool isSelected() const { return selected_; }
    // The trailing button, nullptr when the row has none.
    KeloTapArea* trailingButton() const { return trailingKind_ == GoodsSelectorRow::Trailing::none ? nullptr : trailing_; }

protected:
    void onTap() override;
    void paintEvent(QPaintEvent* event) override;

private:
    KeloElidedLabel* title_;
    QHBoxLayout* row_;
    KeloTapArea* trailing_ = nullptr;
    GoodsSelectorRow::Trailing trailingKind_ = GoodsSelectorRow::Trailing::none;
    bool selected_ = false;
    bool bold_ = false;
    std::function<void()> onTap_;
    std::function<void()> onTrailing_;
};

// A checkbox row: a tap anywhere on it, the square included, asks for the
// opposite of the value it shows; the picker's answer sets what it shows.
class GoodsSelectorCheckboxItem : public KeloTapArea {
    Q_OBJECT
public:
    GoodsSelectorCheckboxItem(bool checked, const QString& label, QWidget* parent = nullptr);
    bool isChecked() const { return checked_; }
    QString label() const;
    KeloCheckbox* box() const { return box_; }
    void show(bool checked, const QString& label);

signals:
    void changed(bool checked);

protected:
    void onTap() override { emit changed(!checked_); }
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool checked_;
    KeloCheckbox* box_;
    KeloElidedLabel* label_;
    QPoint pressedAt_;  // where the row was when the finger went down
};

// A panel body of rows of one height, one per key, scrolled by touch, that
// makes a row (`row(index, parent)`) only while it is in view or close to it
// and drops it once it is far out, so a catalogue of thousands of values
// opens and scrolls at once. `setRows` shows other rows in place: a built
// row whose key stays moves to that key's place and is handed to `update`,
// one whose key went is dropped, the scroll place is kept.
class GoodsSelectorLazyList : public QScrollArea {
    Q_OBJECT
public:
    using RowFactory = std::function<QWidget*(int index, QWidget* parent)>;
    using RowUpdater = std::function<void(QWidget* row, int index)>;
    GoodsSelectorLazyList(int rowHeight, RowFactory row, QWidget* parent = nullptr);

    int count() const { return int(keys_.size()); }
    void setRows(const QStringList& keys, const RowUpdater& update);
    int builtCount() const { return int(built_.size()); }
    // The row of `index` when it is built, else nullptr.
    QWidget* builtRow(int index) const { return built_.value(index); }
    // The place of a built row now, else -1.
    int indexOf(const QWidget* row) const;
    // How far the list is scrolled.
    int offset() const;
    void setOffset(int offset);

    static constexpr int margin = 4;
    // Rows made beyond each edge of the view, so a flick never shows a gap.
    static constexpr int overscan = 8;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void fill();

    QStringList keys_;
    // The offset asked for before the list was laid out, held until it is first drawn.
    int pendingOffset_ = -1;
    int rowHeight_;
    RowFactory row_;
    QWidget* content_;
    QMap<int, QWidget*> built_;
};

// A bordered panel: a 50-high header with the bold title (and a trailing
// text at its right), the body filling the rest, and the create button's
// footer when there is one. Made once with its picker: each change of the
// choice or the catalogue shows in the widgets there are (a row keyed by
// what it stands for, the values' list with its scroll place), so a press
// held across an answer and the place scrolled to stay.
class GoodsSelectorPanel : public QWidget {
    Q_OBJECT
public:
    explicit GoodsSelectorPanel(QWidget* parent = nullptr);
    void setTitle(const QString& title);
    void setTrailingText(const QString& text);
    QString trailingText() const;
    // The create button's caption and tap; an empty caption: no button.
    void setCreate(const QString& label, std::function<void()> onTap);
    GoodsSelectorCreateButton* createButton() const;
    // A list of rows (the groups, the choice), or `empty` when there are none.
    void showRows(const QList<GoodsSelectorRow>& rows, const QString& empty);
    // The values of `group` as checkbox rows made as they scroll in, one per
    // key (the value it stands for), or `empty` when there are none; another
    // group opens at its top.
    void showValues(std::optional<qint64> group, const QStringList& keys, std::function<QString(int)> label,
                    std::function<bool(int)> checked, std::function<void(int, bool)> changed, const QString& empty);
    // The list shown, or the empty text.
    QWidget* body() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void showBody(QWidget* body);

    KeloElidedLabel* title_;
    QLabel* trailing_;
    QVBoxLayout* column_;
    QLabel* empty_;
    QScrollArea* rowsArea_ = nullptr;
    KeloKeyedChildren* rows_ = nullptr;
    GoodsSelectorLazyList* values_ = nullptr;
    std::optional<qint64> valuesGroup_;
    std::function<QString(int)> valueLabel_;
    std::function<bool(int)> valueChecked_;
    std::function<void(int, bool)> valueChanged_;
    QWidget* footLine_;
    GoodsSelectorCreateButton* create_;
    std::function<void()> onCreate_;
};

// The grey centred text of an empty panel.
QWidget* goodsSelectorEmpty(const QString& text, QWidget* parent = nullptr);

// A trailing icon button of a list row (delete or close), 24 × 24.
KeloTapArea* goodsSelectorIconButton(bool closeIcon, QWidget* parent = nullptr);

// The frame of the three pickers (920 × 620): the header, three panels side
// by side 12 apart, made once, the goods dialogs' footer. A picker shows
// each change of its choice in them (`panel(i)`); Confirm calls `confirm`,
// Cancel closes.
class GoodsSelectorDialog : public KeloDialogLayout {
    Q_OBJECT
public:
    explicit GoodsSelectorDialog(const QString& title, QWidget* parent = nullptr);
    GoodsSelectorPanel* panel(int index) const;
    virtual void confirm() = 0;
    bool canCreate() const { return canCreate_; }
    // True once the catalogue's answer came (whatever it was).
    bool isLoaded() const { return loaded_; }

protected:
    // When first shown: the scope and the create right, then, in a task of
    // its own, the store id and the catalogue (`load`, once per opening).
    void showEvent(QShowEvent* event) override;
    virtual void load() = 0;
    // Shows the catalogue and the choice as they are now in the panels.
    virtual void refresh() = 0;

    qint64 storeId_ = 0;
    bool brand_ = false;
    bool canCreate_ = false;
    bool loaded_ = false;

private:
    QList<GoodsSelectorPanel*> panels_;
    bool started_ = false;
};

// Fills a sync confirmation (the goods and the add-on one): the header, the
// text, the "Sync goods stock" box (a tap on its label toggles it too; the
// box shows each new state and reports it) and the goods dialogs' footer.
KeloCheckbox* goodsSyncDialogBody(KeloDialogLayout* dialog, const QString& title, const QString& desc,
                                  const QString& syncText, bool checked, std::function<void(bool)> toggled,
                                  std::function<void()> confirm);

// Whether the signed-in user may create spec, attribute and add-on groups
// and values in the catalogue edited ("CheckstandGoodsBrand.attribute" or
// "CheckstandGoodsStore.attribute").
bool goodsEditorMayCreateValues(const QWidget* from, bool brand);

// The values' panel of a picker over its catalogue values (each with
// `selected`), as they are at this change: a change of a box reports the
// value's id and its new state to `choose`.
template <typename Value>
void goodsSelectorShowValues(GoodsSelectorPanel* panel, std::optional<qint64> group, const QList<Value>& values,
                             std::function<QString(const Value&)> label, std::function<qint64(const Value&)> id,
                             std::function<void(qint64, bool)> choose, const QString& empty) {
    auto shown = std::make_shared<const QList<Value>>(values);
    QStringList keys;
    keys.reserve(shown->size());
    for (const Value& v : *shown) keys.append(QString::number(id(v)));
    panel->showValues(
        group, keys, [shown, label](int i) { return label(shown->at(i)); },
        [shown](int i) { return shown->at(i).selected.value_or(false); },
        [shown, id, choose](int i, bool on) {
            if (i < shown->size()) choose(id(shown->at(i)), on);
        },
        empty);
}

}  // namespace store_goods
}  // namespace kelo
