#pragma once
// The small views that the goods library's tabs share: the side-list entry
// (SubMenuItem), the search box, the footer bar, the row actions and sort
// icons, and the reads of the one state, the scope and the rights.
#include "utils/json/json.h"
#include "utils/seam.h"
#include "widgets/common/kelo_icon.h"
#include "widgets/common/kelo_tap_area.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <utility>

class QVBoxLayout;

namespace kelo {

class KeloButton;
class KeloElidedLabel;
class KeloKeyedChildren;
class KeloTable;
class KeloTextField;
class StoreGoodsNotifier;
namespace goods {
struct FilterSubTabOpt;
}

// The app-wide state of the library, found through the widget's scope.
StoreGoodsNotifier* storeGoodsOf(const QWidget* from);
// Whether the account holds the library's right for `area` in the scope
// shown now ("CheckstandGoodsBrand." or "CheckstandGoodsStore." + area).
bool storeGoodsRight(const QWidget* from, QStringView area);
bool storeGoodsBrandScope(const QWidget* from);

// The goods sale control's linked-goods dialog, which the goods page that
// hosts the library installs: the goods that use a value ({"specId": id},
// {"attributeId": id}, {"ingredientId": id} or {"categoryId": id}), the kind
// word of its count line, listed through the library's state.
struct StoreGoodsLinkedGoods {
    Seam<void(QWidget* from, const Json::Object& query, const QString& kind), "StoreGoodsLinkedGoods.open",
         "pages/goods/store_goods">
        open;
};
StoreGoodsLinkedGoods& storeGoodsLinkedGoods();

struct SubMenuItemSpec {
    QString title;
    QSize size{136, 38};
    bool selected = false;
    bool storeBadge = false;
    qreal fontSize = 14;
    QList<QWidget*> trailing;  // after the title; the entry owns them
    int leftInset = 12;
    int rightInset = 8;
};

// One entry of a side list: the darker ground #DADEFF and a semi-bold title
// when selected, #F6F7FF otherwise; the title on one line with an ellipsis.
class SubMenuItem : public KeloTapArea {
    Q_OBJECT
public:
    explicit SubMenuItem(const SubMenuItemSpec& spec, QWidget* parent = nullptr);
    QString title() const { return spec_.title; }
    bool isSelected() const { return spec_.selected; }
    // A kept entry showing its new title and selection in place.
    void setTitle(const QString& title);
    void setSelected(bool selected);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    SubMenuItemSpec spec_;
    KeloElidedLabel* title_;
};

// The place and name of the entry `id` among `options` as they are now
// (none: gone): a kept entry's icons act on what it shows when tapped.
std::optional<std::pair<qsizetype, QString>> storeGoodsOptionNow(const QList<goods::FilterSubTabOpt>& options, qint64 id);
// An icon of a side entry (pin, edit, delete): 20 pixels in a 32 × 38 tap area named `name`.
QWidget* storeGoodsEntryIcon(KeloGlyph glyph, const QColor& color, const char* name, std::function<void()> onTap);

// A white bordered search box: search icon, one-line field, and a clear
// icon while the box holds text (when clearable).
class StoreGoodsSearchBox : public QWidget {
    Q_OBJECT
public:
    StoreGoodsSearchBox(const QString& hint, int width, bool clearable, QWidget* parent = nullptr);
    KeloTextField* field() const { return field_; }
    QString text() const;
    void setText(const QString& text);
    void setHint(const QString& hint);
    void setClearable(bool clearable);
    QWidget* clearButton() const { return clear_; }

signals:
    void changed(const QString& text);
    void submitted(const QString& text);
    void cleared();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void showClear();
    KeloTextField* field_;
    QWidget* clear_;
    bool clearable_;
};

// The box of a filter menu: the chosen value's text and a small down arrow.
class StoreGoodsMenuBox : public KeloTapArea {
    Q_OBJECT
public:
    StoreGoodsMenuBox(int width, QWidget* parent = nullptr);
    void setText(const QString& text);
    QString text() const { return text_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
};

// A side column: white, with a rule along its right edge.
class StoreGoodsSideColumn : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent* event) override;
};
// The column's list of entries: a touch-scrolling area (no bars) added to
// `column`'s layout; its entries go in before the trailing stretch.
QVBoxLayout* storeGoodsSideList(QWidget* column, int sideInset);
// The "View" link of a row's linked goods, opening the hook's dialog.
QWidget* storeGoodsLinkCell(QWidget* from, const Json::Object& query, const QString& kind);
// The position drop-down of sort mode: positions 1 to `count`, showing
// index + 1. `choose` gets the chosen position and the row's index as the
// cell holds it then (a kept cell follows its row's moves).
QWidget* storeGoodsPositionSelect(qsizetype index, qsizetype count, int width,
                                  std::function<void(qint64 position, qsizetype index)> choose);
// The drop-down of a kept row brought to its row's place and the list's
// length, in place: an open menu stays open (false: no drop-down in `cell`).
bool storeGoodsUpdatePositionSelect(QWidget* cell, qsizetype index, qsizetype count);

KeloButton* storeGoodsButton(const QString& text, bool primary, QSize size, std::function<void()> onTap,
                             bool accentOutline = false, QWidget* parent = nullptr);
// A kept button of storeGoodsButton showing a new text, widened as it needs.
void storeGoodsSetButtonText(KeloButton* button, const QString& text, QSize size);

// One button of a footer: the footer keeps it by its name.
struct StoreGoodsFooterButton {
    QString name;  // its object name
    QString text;
    bool primary = false;
    QSize size{134, 44};
    std::function<void()> onTap;
    bool accentOutline = false;
};

// The bar under a tab or a side column: a rule above, its buttons at the
// right end, 8 apart. Made once; each state change hands it the buttons
// there are now: the button of every name that stays is kept and shows its
// new text (a press on it ends as a tap, which runs the latest action), only
// new names are made. It hides while it has no button, unless `showEmpty`.
class StoreGoodsFooter : public QWidget {
    Q_OBJECT
public:
    explicit StoreGoodsFooter(QWidget* parent = nullptr, bool showEmpty = false);
    void setButtons(const QList<StoreGoodsFooterButton>& buttons);
    KeloButton* button(const QString& name) const;
    QList<KeloButton*> buttons() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    KeloKeyedChildren* keyed_;
    QHash<QString, std::function<void()>> taps_;
    bool showEmpty_;
};
// Drops a tab's table (`area`: it or the box around it) when its columns
// change or its list empties: hidden at once, deleted later, both cleared.
void storeGoodsDropTable(QPointer<QWidget>& area, KeloTable*& table);
// A table cell: `content` at the start or the end, centred in height.
QWidget* storeGoodsCell(QWidget* content, Qt::Alignment align = Qt::AlignLeft);
// Text of a cell, 14 pixels.
QWidget* storeGoodsTextCell(const QString& text, const QColor& color, Qt::Alignment align = Qt::AlignLeft,
                            int maxLines = 1);
// The text cell of a kept row showing its new text and colour (false: no text in `cell`).
bool storeGoodsUpdateTextCell(QWidget* cell, const QString& text, const QColor& color);
// The row actions: outline buttons 60 × 38, 8 apart, at the end; "-" when none.
QWidget* storeGoodsActions(const QList<std::pair<QString, std::function<void()>>>& actions);
// The sort icons of a row (stick to top, up, down), 24 pixels, 16 apart:
// blue where they can move the row, grey and inert where they cannot.
// `move` gets the new position (counted from 1).
QWidget* storeGoodsMoveIcons(qsizetype index, qsizetype count, std::function<void(qint64 position)> move);

}  // namespace kelo
