#pragma once
// The desk-number page ("/desk/desk-number"): the areas on the left (all
// desks, unassigned, then each area with its count), the desks of the chosen
// area as tiles on the right, and the way to every desk-number dialog. In
// sort mode the area's desks are reordered by dragging and the order saved;
// leaving the area or the page with a changed order asks first.
#include <QList>
#include <QPointer>
#include <QWidget>

class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace kelo {

class CurrentDeskNoArea;
class DeskNoSortStatus;
class DeskNoTileGrid;
class KeloButton;
class KeloDrawerHeader;
class KeloElidedLabel;
class KeloGlyphButton;
class KeloTapArea;
class ProviderScope;
class StoreDeskAreaLs;
class StoreDeskNoLs;

class DeskNoManage : public QWidget {
    Q_OBJECT
public:
    explicit DeskNoManage(QWidget* parent = nullptr);
    ~DeskNoManage() override;

    KeloDrawerHeader* header() const { return header_; }
    // The area rows in their order: all, unassigned, then the areas.
    QList<KeloTapArea*> areaRows() const { return rows_; }
    QScrollArea* areaScroll() const { return areaScroll_; }
    KeloButton* floorManagerButton() const { return floorManager_; }
    KeloButton* areaManagerButton() const { return areaManager_; }
    KeloElidedLabel* areaTitle() const { return areaTitle_; }
    KeloGlyphButton* areaEditButton() const { return areaEdit_; }
    DeskNoTileGrid* grid() const { return grid_; }
    QScrollArea* gridScroll() const { return gridScroll_; }
    QLabel* sortHint() const { return sortHint_; }
    KeloButton* areaMenuButton() const { return areaMenu_; }
    KeloButton* sortButton() const { return sort_; }
    KeloButton* batchAddButton() const { return batchAdd_; }
    KeloButton* cancelSortButton() const { return cancelSort_; }
    KeloButton* saveSortButton() const { return saveSort_; }

    // What the page's taps do.
    void goBack();
    void openFloorManager();
    void openAreaManager();
    void openEditor(int index);
    void openAdd();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void start();
    void rebuildAreas();
    KeloTapArea* makeAreaRow(qint64 id, QWidget* parent);
    void rebuildDesks();
    void rebuildHeader();
    void rebuildFooter();

    ProviderScope* scope_ = nullptr;
    QPointer<StoreDeskNoLs> desks_;
    QPointer<StoreDeskAreaLs> areas_;
    QPointer<CurrentDeskNoArea> current_;
    QPointer<DeskNoSortStatus> sort_status_;
    bool leaving_ = false;

    KeloDrawerHeader* header_ = nullptr;
    QScrollArea* areaScroll_ = nullptr;
    QVBoxLayout* areaColumn_ = nullptr;
    QList<KeloTapArea*> rows_;
    KeloTapArea* allRow_ = nullptr;         // the two first rows, always there
    KeloTapArea* unassignedRow_ = nullptr;
    class KeloKeyedChildren* areaRows_ = nullptr;
    KeloButton* floorManager_ = nullptr;
    KeloButton* areaManager_ = nullptr;
    KeloElidedLabel* areaTitle_ = nullptr;
    KeloGlyphButton* areaEdit_ = nullptr;
    DeskNoTileGrid* grid_ = nullptr;
    QScrollArea* gridScroll_ = nullptr;
    QLabel* sortHint_ = nullptr;
    KeloButton* areaMenu_ = nullptr;
    KeloButton* sort_ = nullptr;
    KeloButton* batchAdd_ = nullptr;
    KeloButton* cancelSort_ = nullptr;
    KeloButton* saveSort_ = nullptr;
};

}  // namespace kelo
