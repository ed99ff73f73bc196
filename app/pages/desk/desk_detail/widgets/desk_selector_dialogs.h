#pragma once
// Picking tables. Both dialogs list the store's areas on the left ("All",
// "Unassigned" unless the store leaves it out, then the real ones) and the
// tables of the highlighted area as tiles on the right; an answer that comes
// back for an area that is no longer highlighted is dropped, so the tiles
// always belong to the highlighted area.
//
// DeskDoubleSelectorDialog moves a table's order to an empty table or merges
// it into another open one: the source (orange) and the target (blue) with
// their rules, a confirmation, then the move or merge (through the desk
// detail when opened from it, else straight and the panel reloads); it
// closes on success and never answers. DeskSelectorDialog picks the table
// that receives moved dishes and answers its id; the table in service,
// pre-billed, to-clear and merged tables are marked and cannot be chosen.
#include "pages/desk/api/desk_models.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_tap_area.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QLabel;
class QVBoxLayout;

namespace kelo {

class KeloCheckbox;
class KeloElidedLabel;
class KeloKeyedChildren;

// One row of the area column.
class DeskAreaRow : public KeloTapArea {
    Q_OBJECT
public:
    DeskAreaRow(const AssistantAreaItem& area, bool selected, QWidget* parent = nullptr);
    qint64 areaId() const { return areaId_; }
    bool selected() const { return selected_; }
    void setSelected(bool selected);
    // Shows another area, or the same one in a new language, in place.
    void setArea(const AssistantAreaItem& area, bool selected);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qint64 areaId_;
    bool selected_;
    KeloElidedLabel* label_;
};

struct DeskPickTileLook {
    QColor border;
    QColor fill;
    QString mark;      // at the right of the party row
    QColor markColor;
    bool forbidden = false;  // a red remove mark instead
};

class DeskPickTile : public KeloTapArea {
    Q_OBJECT
public:
    DeskPickTile(const AssistantDeskItem& desk, const DeskPickTileLook& look, QWidget* parent = nullptr);
    qint64 deskId() const { return deskId_; }
    const DeskPickTileLook& look() const { return look_; }
    // Shows the desk's new record or look in place.
    void setDesk(const AssistantDeskItem& desk, const DeskPickTileLook& look);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qint64 deskId_;
    DeskPickTileLook look_;
    QString title_;
    QLabel* titleLabel_ = nullptr;
    QLabel* count_ = nullptr;
    QWidget* forbidden_ = nullptr;
    QLabel* mark_ = nullptr;
};

// The two columns both dialogs share, with their loading.
class DeskPicker : public QWidget {
    Q_OBJECT
public:
    using Look = std::function<DeskPickTileLook(const AssistantDeskItem&)>;
    DeskPicker(qint64 limitAreaState, Look look, QWidget* parent = nullptr);

    // Loads the areas and the desks of "All".
    void start();
    void selectArea(qint64 areaId);
    qint64 areaId() const { return areaId_; }
    const QList<AssistantDeskItem>& desks() const { return desks_; }
    const QList<AssistantAreaItem>& areas() const { return areas_; }
    QList<DeskAreaRow*> areaRows() const { return areaRows_; }
    QList<DeskPickTile*> tiles() const { return tiles_; }
    DeskPickTile* tileOf(qint64 deskId) const;
    // Redraws the tiles with their current looks.
    void rebuildTiles();
    // Marks applied to every list as it arrives (the selector's forbid marks,
    // the move dialog's source).
    std::function<void(QList<AssistantDeskItem>&)> onDesks;

signals:
    void tileTapped(const AssistantDeskItem& desk);
    void loaded();

private:
    void fetchDesks();
    void rebuildAreas();
    void tapDesk(qint64 deskId);

    qint64 limitAreaState_;
    Look look_;
    qint64 areaId_ = -1;
    QList<AssistantDeskItem> desks_;
    QList<AssistantAreaItem> areas_;
    QList<DeskAreaRow*> areaRows_;
    QList<DeskPickTile*> tiles_;
    QVBoxLayout* areaColumn_;
    KeloKeyedChildren* areaKeyed_;  // "area:<id>" rows, "gap" after Unassigned
    QWidget* tileBox_;
    KeloKeyedChildren* tileKeyed_;  // a tile per desk, keyed by its id
};

class DeskDoubleSelectorDialog : public KeloDialogLayout {
    Q_OBJECT
public:
    // "changeDesk" or "mergeDesk"; `deskId` the desk in service (the source,
    // fixed) when opened from the detail, 0 from the panel.
    DeskDoubleSelectorDialog(const QString& operationType, qint64 deskId, qint64 limitAreaState,
                             QWidget* parent = nullptr);

    bool merging() const { return merge_; }
    // The refusal of `desk` as source or target, or nothing.
    static std::optional<QString> deskErrorMessage(bool merge, const AssistantDeskItem& desk, bool selectingTarget);
    void handleDeskSelect(const AssistantDeskItem& desk);
    void handleConfirm();
    const AssistantDeskItem& source() const { return source_; }
    const AssistantDeskItem& target() const { return target_; }
    bool printTicket() const { return print_; }
    DeskPicker* picker() const { return picker_; }
    KeloDialogFooter* footer() const { return footer_; }
    KeloCheckbox* printBox() const { return printBox_; }
    // The sentence of the confirmation, as plain text.
    static QString confirmText(bool merge, const QString& source, const QString& target);

private:
    DeskPickTileLook lookOf(const AssistantDeskItem& desk) const;
    void act();
    void closeSelf();

    bool merge_;
    qint64 deskId_;
    AssistantDeskItem source_ = AssistantDeskItem::none();
    AssistantDeskItem target_ = AssistantDeskItem::none();
    bool print_ = true;
    bool acting_ = false;
    DeskPicker* picker_;
    KeloDialogFooter* footer_;
    KeloCheckbox* printBox_ = nullptr;
};

class DeskSelectorDialog : public KeloDialogLayout {
    Q_OBJECT
public:
    DeskSelectorDialog(qint64 deskInServiceId, qint64 limitAreaState, QWidget* parent = nullptr);
    // The selector's marks on a desk list: pre-billed, to-clear and merged
    // desks and the desk in service cannot be chosen; others keep the server's mark.
    static void markForbidden(QList<AssistantDeskItem>& desks, qint64 deskInServiceId);
    void choose(const AssistantDeskItem& desk);
    qint64 chosenId() const { return chosen_; }
    void confirm();
    DeskPicker* picker() const { return picker_; }
    KeloDialogFooter* footer() const { return footer_; }

private:
    qint64 deskInServiceId_;
    qint64 chosen_ = 0;
    DeskPicker* picker_;
    KeloDialogFooter* footer_;
};

// The move or merge dialog over `context`, on the desk detail state's order
// when `deskId` is the desk in service.
Future<QVariant> showDeskDoubleSelectorDialog(const QWidget* context, const QString& operationType, qint64 deskId);
// The table that receives moved dishes, or nothing.
Future<std::optional<qint64>> showDeskSelectorDialog(const QWidget* context);

}  // namespace kelo
