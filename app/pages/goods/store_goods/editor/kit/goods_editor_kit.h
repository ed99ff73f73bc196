#pragma once
// Small display pieces the goods editor's sections and pickers share, and
// that the goods lists and pickers of other screens reuse: the section frame
// and its dashed add button, the goods kind chip, the value chip with its
// handle and star, the three-panel picker parts, and the footer of the goods
// dialogs. None holds state; each is rebuilt from its parameters.
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_tap_area.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class QVBoxLayout;

namespace kelo {

class KeloCheckbox;
class KeloElidedLabel;

// The footer row of the goods dialogs, right-aligned: Cancel (96 × 38,
// closes the dialog without a result) and Confirm (96 × 38, only calls onConfirm).
QWidget* getFooter(std::function<void()> onConfirm, QWidget* parent = nullptr);

namespace store_goods {

// The kind chip of a goods item, 40 × 18 whatever its caption: "store" green,
// "timePrice" blue, "exclusive" orange, "spec" indigo, any other kind
// (the callers use "weight" and "setMeal") orange. Not the corner badge of
// the bag and order rows, which has the same name in the goods remark area.
class GoodsTag : public QWidget {
    Q_OBJECT
public:
    GoodsTag(const QString& text, const QString& kind, QWidget* parent = nullptr);
    QString text() const { return text_; }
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
// reports the new recommend value; the chip changes when the caller rebuilds it.
class StoreGoodsMoveTag : public QWidget {
    Q_OBJECT
public:
    StoreGoodsMoveTag(const QString& label, qint64 recommend, QWidget* parent = nullptr);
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
    KeloTapArea* delete_;
};

// ---- the three-panel pickers

// "+ label" in the accent colour, a 50-high full-width strip.
class GoodsSelectorCreateButton : public KeloTapArea {
    Q_OBJECT
public:
    explicit GoodsSelectorCreateButton(const QString& label, QWidget* parent = nullptr);
    QString label() const { return label_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString label_;
};

// A bordered panel: a 50-high header with the bold title (and a trailing
// text at its right), the body filling the rest, and the create button's
// footer when there is one.
class GoodsSelectorPanel : public QWidget {
    Q_OBJECT
public:
    GoodsSelectorPanel(const QString& title, QWidget* body, GoodsSelectorCreateButton* create = nullptr,
                       const QString& trailing = {}, QWidget* parent = nullptr);
    QWidget* body() const { return body_; }
    GoodsSelectorCreateButton* createButton() const { return create_; }
    QString trailingText() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* body_;
    GoodsSelectorCreateButton* create_;
    QLabel* trailing_ = nullptr;
};

// A row at least 44 high: the title on one line (cut with an ellipsis), light
// blue when selected, an optional trailing icon button after 8.
class GoodsSelectorListItem : public KeloTapArea {
    Q_OBJECT
public:
    GoodsSelectorListItem(const QString& title, bool selected, bool bold = false, int indent = 0,
                          QWidget* trailing = nullptr, QWidget* parent = nullptr);
    QString title() const;
    bool isSelected() const { return selected_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    KeloElidedLabel* title_;
    bool selected_;
};

// The grey centred text of an empty panel.
QWidget* goodsSelectorEmpty(const QString& text, QWidget* parent = nullptr);

// A checkbox row: the box reports its new value, a tap elsewhere the opposite
// of the flag it was built with; the row itself does not change.
class GoodsSelectorCheckboxItem : public KeloTapArea {
    Q_OBJECT
public:
    GoodsSelectorCheckboxItem(bool checked, const QString& label, QWidget* parent = nullptr);
    bool isChecked() const { return checked_; }
    QString label() const;
    KeloCheckbox* box() const { return box_; }

signals:
    void changed(bool checked);

protected:
    void onTap() override { emit changed(!checked_); }

private:
    bool checked_;
    KeloCheckbox* box_;
    KeloElidedLabel* label_;
};

// A trailing icon button of a list row (delete or close), 24 × 24.
KeloTapArea* goodsSelectorIconButton(bool closeIcon, QWidget* parent = nullptr);

// The frame of the three pickers (920 × 620): the header, three panels side
// by side 12 apart, the goods dialogs' footer. A picker hands in new panels
// whenever its choice changes; Confirm calls `confirm`, Cancel closes.
class GoodsSelectorDialog : public KeloDialogLayout {
    Q_OBJECT
public:
    explicit GoodsSelectorDialog(const QString& title, QWidget* parent = nullptr);
    void setPanels(GoodsSelectorPanel* left, GoodsSelectorPanel* middle, GoodsSelectorPanel* right);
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
    virtual void rebuild() = 0;

    qint64 storeId_ = 0;
    bool brand_ = false;
    bool canCreate_ = false;
    bool loaded_ = false;

private:
    QWidget* row_;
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

// A panel body listing `rows` from the top, scrolled by touch.
QWidget* goodsSelectorList(const QList<QWidget*>& rows, QWidget* parent = nullptr);

}  // namespace store_goods
}  // namespace kelo
