#pragma once
// The small views the goods pages share: the sub-tab header, the side filter
// of channels and categories (CategoryTab), the status filter (Search), the
// choice boxes of the sell-off type and the channels, the goods card of the
// sell-off dialogs, and the goods dialog kit (title row, footer, number
// input). Each reads the one GoodsNotifier and redraws when it changes.
#include "pages/goods/api/goods_models.h"
#include "pages/goods/state/goods_channel_sync.h"
#include "pages/goods/store_goods/editor/kit/goods_editor_kit.h"
#include "router/navigator.h"
#include "utils/future.h"
#include "utils/json/json.h"
#include "widgets/common/kelo_tap_area.h"

#include <QColor>
#include <QLabel>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class QHBoxLayout;
class QVBoxLayout;
class QScrollArea;

namespace kelo {

class GoodsNotifier;
class KeloButton;
class KeloCheckbox;
class KeloKeyedChildren;
class KeloTable;
class KeloTableModel;
class KeloTextField;
class ProviderScope;
class Translations;

// A white box with the thin grey border and 4 of corner radius (search
// boxes, the goods card).
class GoodsBorderBox : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The thin line on top of a batch bar.
class GoodsTopLine : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// One button of a batch bar.
struct GoodsBatchButton {
    QString name;  // its object name
    bool primary = false;
    QSize size{134, 44};
    bool outlineLight = false;
    std::function<QString(const Translations&)> text;
    std::function<void()> onTap;
};

// The bar under a goods or add-on list: in batch mode the select-all box,
// "All" and "Selected N goods", then the buttons at the end. Made once with
// every button it may show; `setShown` shows, hides and updates what is
// there, so a press on a button or on the box that spans an answer still
// ends as a tap. Its object names start with `prefix` ("goods": goodsBatchBar,
// goodsSelectAll, goodsSelectedCount).
class GoodsBatchBar : public GoodsTopLine {
    Q_OBJECT
public:
    GoodsBatchBar(const QString& prefix, std::function<void()> selectAll, const QList<GoodsBatchButton>& buttons,
                  QWidget* parent = nullptr);
    // `batch` shows the select-all and the count; `buttons` names the buttons shown.
    void setShown(bool batch, bool selectedAll, const QString& count, const QStringList& buttons);
    // A shown button by its name.
    KeloButton* button(const QString& name) const;
    KeloCheckbox* selectAllBox() const { return selectAll_; }
    QString countText() const { return count_->text(); }

private:
    KeloCheckbox* selectAll_;
    QLabel* count_;
    QList<QWidget*> batchOnly_;
    QList<KeloButton*> buttons_;
};

// A bordered box showing a choice and a small down arrow; a tap opens its menu.
class GoodsDropBox : public KeloTapArea {
    Q_OBJECT
public:
    GoodsDropBox(QSize size, QWidget* parent = nullptr);
    void setText(const QString& text);
    QString text() const { return text_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
};

// The table of a goods list and its empty picture, shown in turn. The table
// is kept while its shape (mode, batch mode, window width) stays.
struct GoodsListBody {
    KeloTable* table = nullptr;
    KeloTableModel* model = nullptr;
    QWidget* noData = nullptr;
    QString shape;

    // The empty picture when the list is empty and has no further page;
    // answers whether rows are shown.
    bool showRows(bool empty, QWidget* parent, QVBoxLayout* layout);
    // Rows 0 … count − 1 into the table when it has this shape; answers false
    // when the table must be made anew (the old one is then gone).
    bool refill(int count, const QString& newShape, bool loading, QObject* owner);
    // Places a new table above the rest of the list's body.
    void place(KeloTable* made, QVBoxLayout* layout);

private:
    static void drop(KeloTable*& old);
};

// What a goods or add-on list does when it opens: a white ground, the
// account's permission keys read once, the sold-out filter at all and batch
// mode off; answers its column (12 above and below, 12 apart).
QVBoxLayout* openGoodsList(QWidget* list, QWidget* parent, GoodsNotifier* goods, QList<QString>& perms);

// The 50 × 50 picture of a goods or add-on row; one the store created
// itself carries the 16 × 16 "门" / "S" badge on its top-left corner.
QWidget* goodsThumb(const QString& thumb, bool storeMade, QWidget* parent = nullptr);

// A table cell: its content at the start (or the end), centred in the row's height.
QWidget* goodsCell(QWidget* content, bool alignEnd = false);

// What kind of widgets a table cell holds (an edit mark or none, a button or
// a dash, the same picture and tags), kept on the cell. A column's
// cellUpdater brings a cell of the same shape up to date in place, so a
// press, a tick or a field in it survives an answer; a cell of another
// shape is built anew. Answers `cell`.
QWidget* goodsShaped(QWidget* cell, const QString& shape);
bool goodsHasShape(const QWidget* cell, const QString& shape);

// What the operate column of a goods or add-on row shows, and the update of
// a cell of that shape in place: the label's text and colour, or the kept
// button (`buttonName`) with its text and outline, so a press on it that
// spans an answer still ends as a tap. False when the cell must be built anew.
struct GoodsOperateShown {
    QString kind;  // "button", "status" (batch mode) or "dash" (without the key)
    QString text;
    QColor color;
    bool outlineLight = false;
};
bool goodsUpdateOperateCell(QWidget* cell, const GoodsOperateShown& shown, const QString& buttonName);

// The name of a goods or add-on row: bold 14, wrapped into at most two lines
// of the room its name column leaves beside the picture (and the batch check
// box), the second cut with "…". Its width is fixed, since a table cell gives
// its content only the content's own width.
QLabel* goodsRowName(const QString& name, int columnWidth, bool batch, QWidget* parent);

// A box of a choice row (sell-off type, channels): blue border and light fill when chosen.
class GoodsChoiceBox : public KeloTapArea {
    Q_OBJECT
public:
    GoodsChoiceBox(const QString& text, QSize size, QWidget* parent = nullptr);
    void setChosen(bool chosen);
    bool isChosen() const { return chosen_; }
    QString text() const { return text_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    QLabel* label_ = nullptr;
    bool chosen_ = false;
};

// The white header row of a tab's sub-tabs: 64 high, a 4-thick blue line
// under the current entry. A tap calls back with the entry's index, also for
// the current one.
class GoodsSubTabHeader : public QWidget {
    Q_OBJECT
public:
    GoodsSubTabHeader(QList<QString> titles, int current, std::function<void(int)> onTap, QWidget* parent = nullptr);
    QList<KeloTapArea*> entries() const { return entries_; }
    // The titles and the current sub-tab, set in place (the entry just
    // tapped stays under the finger).
    void show(const QList<QString>& titles, int current);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<KeloTapArea*> entries_;
    int current_;
};

// The side filter: the channel chooser (not for channel 3) and the option
// tiles. An option with children opens and closes; one without is chosen.
class CategoryTab : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 136;

    CategoryTab(std::function<void(const goods::FilterSubTabOpt&)> onSelect, std::function<void(qint64)> onChannelChange,
                QWidget* parent = nullptr);
    void setData(const QList<goods::FilterSubTabOpt>& options, qint64 currentId, qint64 channel);

    QWidget* channelBox() const { return channelBox_; }
    QList<KeloTapArea*> tiles() const { return tiles_; }
    // The tile of the option with this id, null when it is not shown.
    KeloTapArea* tileOf(qint64 id) const;
    void openChannelMenu();
    bool isExpanded(qint64 id) const { return expanded_.value(id, false); }

private:
    void rebuild();

    std::function<void(const goods::FilterSubTabOpt&)> onSelect_;
    std::function<void(qint64)> onChannelChange_;
    QList<goods::FilterSubTabOpt> options_;
    qint64 currentId_ = 0;
    qint64 channel_ = 0;
    QMap<qint64, bool> expanded_;
    KeloTapArea* channelBox_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QWidget* list_ = nullptr;
    QVBoxLayout* listLayout_ = nullptr;
    KeloKeyedChildren* tileRows_ = nullptr;
    QList<KeloTapArea*> tiles_;
};

// The status filter of the spec, attribute and add-on lists: All, On Sale, Off Sale.
class GoodsStatusSearch : public QWidget {
    Q_OBJECT
public:
    GoodsStatusSearch(GoodsNotifier* goods, const QString& filterKey, QWidget* parent = nullptr);
    QList<KeloButton*> buttons() const { return buttons_; }

private:
    void refresh();
    QPointer<GoodsNotifier> goods_;
    QString key_;
    QList<KeloButton*> buttons_;
};

// "Sell-Off Type": Today or Long-term, kept in the notifier's sellOffType.
class SellOffChoose : public QWidget {
    Q_OBJECT
public:
    explicit SellOffChoose(GoodsNotifier* goods, QWidget* parent = nullptr);
    QList<GoodsChoiceBox*> boxes() const { return boxes_; }

private:
    void refresh();
    QPointer<GoodsNotifier> goods_;
    QList<GoodsChoiceBox*> boxes_;
};

// What the channel chooser keeps: the page's goods notifier, read once when
// the chooser is made.
struct ChannelChooseState {
    QPointer<GoodsNotifier> goods;
};

// "Channels": pickup, delivery, dine-in; never leaves the chosen channels empty.
class ChannelChoose : public QWidget {
    Q_OBJECT
public:
    explicit ChannelChoose(GoodsNotifier* goods, QWidget* parent = nullptr);
    QList<GoodsChoiceBox*> boxes() const { return boxes_; }

private:
    void refresh();
    ChannelChooseState state_;
    QList<GoodsChoiceBox*> boxes_;
};

// The goods card of the sell-off dialogs, 372 × 76: picture, name (with the
// spec name), stock.
class GoodsInfo : public QWidget {
    Q_OBJECT
public:
    explicit GoodsInfo(const Json& goods, QWidget* parent = nullptr);
    QString nameText() const { return name_; }
    QString stockText() const { return stock_; }

private:
    QString name_;
    QString stock_;
};

// The goods dialog kit.
QWidget* getHeader(const QString& title, const QString& second = {}, QWidget* parent = nullptr);
// getFooter (goods_editor_kit.h) closes the kit: Cancel closes the dialog; Confirm only calls onConfirm.

// A 180 × 38 number field; every edit is handed on as typed. A new value
// from the owner replaces the text only while the field is not focused.
class GoodsDialogInput : public QWidget {
    Q_OBJECT
public:
    GoodsDialogInput(const QString& value, std::function<void(const QString&)> onChanged, bool hasDecimal = false,
                     QWidget* parent = nullptr);
    void setValue(const QString& value);
    QString text() const;
    KeloTextField* field() const { return field_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    KeloTextField* field_;
    QString value_;
    std::function<void(const QString&)> onChanged_;
};
GoodsDialogInput* getInput(const QString& value, std::function<void(const QString&)> onChanged,
                           bool hasDecimal = false, QWidget* parent = nullptr);

// A number typed into a booking stock field, or nothing when it is not one
// the field takes: a whole number from 0 to kGoodsStockMax (goods_editor_kit.h).
std::optional<qint64> goodsStockInput(const QString& text);

// The alert frame of the goods dialogs with a content view under its
// message; `content` may be null.
Future<DialogResult> showGoodsAlert(const QWidget* from, const AlertSpec& spec, QWidget* content,
                                    std::function<void(class KeloAlertCustom*)> prepare = {});

// The content column of a goods alert: the message, then the views given,
// `gap` apart (null entries are left out).
QWidget* goodsAlertContent(const QString& message, const QList<QWidget*>& views, int gap = 20);

// The batch sell-off dialog (or its undo) of a list's selection: the type
// chooser when marking, the channel chooser unless the store syncs the
// sold-out mark; completes with the dialog's result. Nothing selected: the
// toast, and no dialog.
Future<DialogResult> showBatchSellOff(QWidget* from, GoodsNotifier* goods, bool undo, GoodsSyncDialog dialog);

// A row of radio choices (text, value), the one of `current` chosen; a tap
// calls `pick` with its value after the tap, so the caller may make the row anew.
QWidget* goodsRadioChoices(const QList<std::pair<QString, qint64>>& choices, qint64 current,
                           std::function<void(qint64)> pick, QWidget* parent = nullptr, qreal fontSize = 14);
// The choice of `current` marked in choices goodsRadioChoices made, in place.
void goodsRadioChoose(QWidget* choices, qint64 current);

// The widths of a goods or add-on list's columns in a table of `available`
// pixels: the other columns keep their widths and the name column takes the
// rest. Where that leaves the name no more than `nameFloor`, the name column
// is `nameFloor` wide and it and the actions stay in view while the columns
// between them scroll sideways under a finger (a 1024 window).
struct GoodsColumnWidths {
    int name = 0;
    bool frozen = false;
};
GoodsColumnWidths goodsColumnWidths(int available, int nameFloor, const QList<int>& others);
// A header title that takes two lines of 12 when it is too long for its column.
QWidget* goodsWrappedTitle(const QString& title);

// The store's channel-sync items, as the store goods permissions hold them now.
QList<qint64> storeChannelGoodsData(const QWidget* from);
// Whether the signed-in account holds the permission key.
bool goodsPermitted(const QWidget* from, const QString& key);

}  // namespace kelo
