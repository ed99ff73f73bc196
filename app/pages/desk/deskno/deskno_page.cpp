/*
 * Builds the desk-number page: an area column at the left, the shown area's desks as tiles at the
 * right, and buttons that open dialogs or drive sorting. The constructor makes the widgets without
 * data; the first show runs start(), which finds the scope, connects the shared holders and
 * fetches. From then on taps change a holder or open a dialog, and the holders' signals redraw
 * what depends on them through the rebuild methods. Those methods return at once while a holder
 * they need is missing, so they may be called before start().
 */
#include "pages/desk/deskno/deskno_page.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/desk/deskno/deskno_area_menu_dialog.h"
#include "pages/desk/deskno/deskno_editor_dialog.h"
#include "pages/desk/deskno/deskno_tile_grid.h"
#include "pages/desk/deskno/state/deskno_editor.h"
#include "pages/desk/deskno/state/deskno_floor_ls.h"
#include "pages/desk/deskno/state/deskno_page_state.h"
#include "pages/desk/deskno/widgets/area_manager_dialog.h"
#include "pages/desk/deskno/widgets/batch_add_dialog.h"
#include "pages/desk/deskno/widgets/current_area_dialog.h"
#include "pages/desk/deskno/widgets/floor_manager_dialog.h"
#include "pages/desk/desk_console/state/desk_panel_state.h"
#include "pages/desk/texts/desk_i18n.h"
#include "provider/provider_scope.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_drawer_header.h"
#include "widgets/common/kelo_icon.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_keyed_children.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_tap_area.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/kelo_touch_scroll.h"

#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelo {

namespace {

// Shared by the bar under the area column and the header and footer of the desk list, so the
// bottom bars of both sides line up.
constexpr int kDeskNoBarHeight = 64;

// One row of the area column: its label on one line and its count in grey.
class DeskNoCategoryItem : public KeloTapArea {
public:
    DeskNoCategoryItem(const QString& label, qint64 count, bool selected, QWidget* parent)
        : KeloTapArea(parent), selected_(selected) {
        setFixedHeight(52);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(20, 0, 20, 0);
        row->setSpacing(8);
        text_ = new KeloElidedLabel(label, KeloTheme::font(15, selected ? 600 : 400),
                                    selected ? KeloColor::accent : KeloColor::text, this);
        text_->setObjectName(u"DeskNoCategoryLabel"_s);
        row->addWidget(text_, 1);
        num_ = keloLabel(QString::number(count), 14, 400, KeloColor::secondaryText, this);
        num_->setObjectName(u"DeskNoCategoryCount"_s);
        num_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        row->addWidget(num_);
    }
    bool selected() const { return selected_; }
    // The same row for another answer, a choice or a language: set in place.
    void show(const QString& label, qint64 count, bool selected) {
        // Hides QWidget::show() for this type, so a caller that wants plain visibility has to go
        // through a base pointer.
        text_->setText(label);
        // Font and colour change only when the mark moves. The labels repaint themselves; update()
        // is for the row's background, which paintEvent() draws from selected_.
        if (selected != selected_) {
            selected_ = selected;
            text_->setFont(KeloTheme::font(15, selected ? 600 : 400));
            text_->setColor(selected ? KeloColor::accent : KeloColor::text);
            update();
        }
        num_->setText(QString::number(count));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        // A row neither selected nor pressed paints nothing and lets the white column show
        // through. For a row that is both, the selected colour wins.
        if (!selected_ && !isPressed()) return;
        QPainter p(this);
        p.fillRect(rect(), selected_ ? KeloColor::accentLight : KeloColor::softFill);
    }

private:
    bool selected_;
    KeloElidedLabel* text_;
    QLabel* num_;
};

KeloButton* deskNoBarButton(const QString& text, KeloButtonType type, int width, const char* name, QWidget* parent) {
    auto* b = new KeloButton({.type = type, .text = text, .size = {width, 40}, .fontSize = 14}, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

QWidget* deskNoBar(QWidget* parent, bool topBorder) {
    auto* bar = new QWidget(parent);
    bar->setFixedHeight(kDeskNoBarHeight);
    // A plain QWidget paints no background by itself; with auto-fill it takes the palette's Window
    // colour, which keeps the bar white on the grey page.
    bar->setAutoFillBackground(true);
    QPalette pal = bar->palette();
    pal.setColor(QPalette::Window, KeloColor::white);
    bar->setPalette(pal);
    if (topBorder) bar->setStyleSheet(u"QWidget#DeskNoBar { border-top: 1px solid %1; }"_s.arg(KeloColor::separator.name()));
    bar->setObjectName(u"DeskNoBar"_s);
    return bar;
}

}  // namespace

// Makes and connects widgets only; labels that depend on data stay empty until start(). The
// handlers here check their holder first, because it is null until then.
DeskNoManage::DeskNoManage(QWidget* parent) : QWidget(parent) {
    setObjectName(u"DeskNoManage"_s);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, KeloColor::pageGrey);
    setPalette(pal);
    const auto& tr = t().desk.deskno.manage;
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    // Left: the area column.
    auto* left = new QWidget(this);
    left->setObjectName(u"DeskNoCategory"_s);
    left->setFixedWidth(DeskNoTileGrid::areaColumnWidth);
    left->setAutoFillBackground(true);
    QPalette white = left->palette();
    white.setColor(QPalette::Window, KeloColor::white);
    left->setPalette(white);
    auto* lc = new QVBoxLayout(left);
    lc->setContentsMargins(0, 0, 0, 0);
    lc->setSpacing(0);
    header_ = new KeloDrawerHeader({.title = tr.title, .centerTitle = true, .showBack = true, .showBorder = true,
                                    .width = DeskNoTileGrid::areaColumnWidth},
                                   left);
    header_->setObjectName(u"DeskNoHeader"_s);
    connect(header_, &KeloDrawerHeader::backTapped, this, &DeskNoManage::goBack);
    lc->addWidget(header_);
    areaScroll_ = new QScrollArea(left);
    areaScroll_->setObjectName(u"DeskNoAreaScroll"_s);
    areaScroll_->setFrameShape(QFrame::NoFrame);
    areaScroll_->setWidgetResizable(true);
    auto* areaContent = new QWidget(areaScroll_);
    areaContent->setAutoFillBackground(true);
    areaContent->setPalette(white);
    areaColumn_ = new QVBoxLayout(areaContent);
    areaColumn_->setContentsMargins(0, 8, 0, 8);
    areaColumn_->setSpacing(0);
    // All and Unassigned, a gap, then the areas.
    allRow_ = makeAreaRow(-1, areaContent);
    unassignedRow_ = makeAreaRow(0, areaContent);
    areaColumn_->addWidget(allRow_);
    areaColumn_->addWidget(unassignedRow_);
    areaColumn_->addSpacing(12);
    areaColumn_->addStretch(1);
    // The 3 counts the layout items ahead of the keyed rows: All, Unassigned and the gap. Adding
    // another fixed item above the areas means raising it, or the rows would land in the wrong
    // place.
    areaRows_ = new KeloKeyedChildren(areaColumn_, this, 3);
    areaScroll_->setWidget(areaContent);
    keloTouchScroll(areaScroll_);
    lc->addWidget(areaScroll_, 1);
    auto* leftBar = deskNoBar(left, true);
    auto* lb = new QHBoxLayout(leftBar);
    // Two buttons of 128, the 12 between them and 16 at each side need 300 in all; wider buttons
    // have to fit the column's fixed width.
    lb->setContentsMargins(16, 0, 16, 0);
    lb->setSpacing(12);
    floorManager_ = deskNoBarButton(tr.floorManager, KeloButtonType::outline, 128, "DeskNoFloorManager", leftBar);
    areaManager_ = deskNoBarButton(tr.areaManager, KeloButtonType::outline, 128, "DeskNoAreaManager", leftBar);
    connect(floorManager_, &KeloButton::tapped, this, &DeskNoManage::openFloorManager);
    connect(areaManager_, &KeloButton::tapped, this, &DeskNoManage::openAreaManager);
    lb->addWidget(floorManager_);
    lb->addWidget(areaManager_);
    lc->addWidget(leftBar);
    row->addWidget(left);

    // Right: the shown area's header, its desks and the footer.
    auto* right = new QWidget(this);
    right->setObjectName(u"DeskNoList"_s);
    auto* rc = new QVBoxLayout(right);
    rc->setContentsMargins(0, 0, 0, 0);
    rc->setSpacing(0);
    auto* head = deskNoBar(right, false);
    head->setObjectName(u"DeskNoListHeader"_s);
    auto* hr = new QHBoxLayout(head);
    hr->setContentsMargins(20, 0, 20, 0);
    hr->setSpacing(8);
    areaTitle_ = new KeloElidedLabel({}, KeloTheme::font(16, 600), KeloColor::text, head);
    areaTitle_->setObjectName(u"DeskNoAreaTitle"_s);
    hr->addWidget(areaTitle_, 0);
    areaEdit_ = new KeloGlyphButton(KeloIcon::edit, 18, KeloColor::accent, head);
    areaEdit_->setObjectName(u"DeskNoAreaEdit"_s);
    areaEdit_->setFixedSize(44, 44);
    connect(areaEdit_, &KeloTapArea::tapped, this, [this] { (void)CurrentAreaEditorDialog::show(this); });
    hr->addWidget(areaEdit_);
    // Takes the spare width, so the edit button stays right beside the title instead of moving to
    // the far edge.
    hr->addStretch(1);
    rc->addWidget(head);

    gridScroll_ = new QScrollArea(right);
    gridScroll_->setObjectName(u"DeskNoGridScroll"_s);
    gridScroll_->setFrameShape(QFrame::NoFrame);
    gridScroll_->setWidgetResizable(true);
    // The grid stands on the page's own grey (nothing opaque in between, so
    // the page itself stays in view beneath its tiles).
    gridScroll_->setAutoFillBackground(false);
    gridScroll_->viewport()->setAutoFillBackground(false);
    keloTouchScroll(gridScroll_);
    grid_ = new DeskNoTileGrid(gridScroll_, gridScroll_);
    grid_->setObjectName(u"DeskNoGrid"_s);
    grid_->setAddLabel(tr.addDesk);
    gridScroll_->setWidget(grid_);
    grid_->setAutoFillBackground(false);  // setWidget() made it opaque
    connect(grid_, &DeskNoTileGrid::editTapped, this, &DeskNoManage::openEditor);
    connect(grid_, &DeskNoTileGrid::addTapped, this, &DeskNoManage::openAdd);
    connect(grid_, &DeskNoTileGrid::dropped, this, [this](int oldIndex, int newIndex) {
        if (sort_status_) sort_status_->sort(newIndex, oldIndex);
    });
    rc->addWidget(gridScroll_, 1);

    auto* foot = deskNoBar(right, true);
    foot->setObjectName(u"DeskNoListFooter"_s);
    auto* fr = new QHBoxLayout(foot);
    fr->setContentsMargins(20, 0, 20, 0);
    fr->setSpacing(12);
    sortHint_ = keloLabel(tr.sortHint, 14, 400, KeloColor::secondaryText, foot);
    sortHint_->setObjectName(u"DeskNoSortHint"_s);
    fr->addWidget(sortHint_);
    fr->addStretch(1);
    cancelSort_ = deskNoBarButton(tr.cancelSort, KeloButtonType::outline, 96, "DeskNoCancelSort", foot);
    saveSort_ = deskNoBarButton(tr.saveSort, KeloButtonType::primary, 112, "DeskNoSaveSort", foot);
    areaMenu_ = deskNoBarButton(tr.areaMenu, KeloButtonType::outline, 112, "DeskNoAreaMenu", foot);
    sort_ = deskNoBarButton(tr.deskSort, KeloButtonType::outline, 112, "DeskNoSort", foot);
    batchAdd_ = deskNoBarButton(tr.batchAdd, KeloButtonType::primary, 148, "DeskNoBatchAdd", foot);
    // All five are added once, in their order from left to right. rebuildFooter() shows those that
    // fit the state, and the layout gives hidden ones no room.
    for (KeloButton* b : {cancelSort_, saveSort_, areaMenu_, sort_, batchAdd_}) fr->addWidget(b);
    // Cancel and Sort only switch the shared sort state. The page keeps no flag of its own: the
    // state's signal redraws tiles and footer.
    connect(cancelSort_, &KeloButton::tapped, this, [this] {
        if (sort_status_) sort_status_->set(false);
    });
    connect(saveSort_, &KeloButton::tapped, this, [this] {
        if (sort_status_) (void)sort_status_->save();
    });
    connect(areaMenu_, &KeloButton::tapped, this, [this] { (void)DeskAreaMenuDialog::show(this); });
    connect(sort_, &KeloButton::tapped, this, [this] {
        if (sort_status_) sort_status_->set(true);
    });
    connect(batchAdd_, &KeloButton::tapped, this, [this] { (void)DeskNoBatchAddDialog::show(this); });
    rc->addWidget(foot);
    row->addWidget(right, 1);

    // The area rows and the title carry translated names too, so they are rebuilt along with the
    // fixed texts. Before start() those two calls do nothing.
    onLocaleChanged(this, [this](const Translations& all) {
        const auto& tr = all.desk.deskno.manage;
        header_->setTitle(tr.title);
        floorManager_->setText(tr.floorManager);
        areaManager_->setText(tr.areaManager);
        sortHint_->setText(tr.sortHint);
        cancelSort_->setText(tr.cancelSort);
        saveSort_->setText(tr.saveSort);
        areaMenu_->setText(tr.areaMenu);
        sort_->setText(tr.deskSort);
        batchAdd_->setText(tr.batchAdd);
        grid_->setAddLabel(tr.addDesk);
        rebuildAreas();
        rebuildHeader();
    });
}

DeskNoManage::~DeskNoManage() = default;

void DeskNoManage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The scope is looked up from the page's place in the widget tree, so this waits for the first
    // show. A set scope_ marks the page as started, which keeps later shows from connecting the
    // signals twice.
    if (!scope_) start();
}

void DeskNoManage::start() {
    scope_ = ProviderScope::of(this);
    if (!scope_) scope_ = ProviderScope::root();
    if (!scope_) return;
    // Comes before the reads, so the page's holders are already being kept when their pointers are
    // taken.
    watchDeskNoPage(*scope_, this);
    desks_ = scope_->read(storeDeskNoLsProvider);
    areas_ = scope_->read(storeDeskAreaLsProvider);
    current_ = scope_->read(currentDeskNoAreaProvider);
    sort_status_ = scope_->read(deskNoSortStatusProvider);
    connect(desks_, &Notifier::changed, this, &DeskNoManage::rebuildDesks);
    connect(areas_, &Notifier::changed, this, &DeskNoManage::rebuildAreas);
    // The tiles are not redrawn here: they are drawn from desks_ and the sort state, and follow
    // those signals.
    connect(current_, &Notifier::changed, this, [this] {
        rebuildAreas();
        rebuildHeader();
        rebuildFooter();
    });
    // Entering or leaving sorting changes the tiles, which become draggable and lose the add tile,
    // as well as the footer's buttons.
    connect(sort_status_, &Notifier::changed, this, [this] {
        rebuildDesks();
        rebuildFooter();
    });
    // Draws what the holders have now, then asks for fresh lists. With the signals connected
    // first, no answer can be missed.
    rebuildAreas();
    rebuildHeader();
    rebuildDesks();
    rebuildFooter();
    (void)desks_->fetch();
    (void)areas_->fetch();
    (void)scope_->read(deskNoFloorLsProvider)->fetch();
}

// The id decides what a tap chooses: -1 for All, 0 for Unassigned, anything else the area of that
// id. The row is made blank; rebuildAreas() gives it its label, count and mark.
KeloTapArea* DeskNoManage::makeAreaRow(qint64 id, QWidget* parent) {
    auto* item = new DeskNoCategoryItem(QString(), 0, false, parent);
    item->setObjectName(u"DeskNoCategoryItem"_s);
    item->setProperty("areaId", id);
    connect(item, &KeloTapArea::tapped, this, [this, id] {
        // The area as the list holds it now.
        if (!current_ || !areas_) return;
        // Only the id is captured, since a row outlives many answers and a captured area would go
        // stale. If the id is no longer in the list, the tap changes nothing.
        const DeskAreaList& now = areas_->state();
        if (id == -1) (void)current_->set(deskNoAllArea(now.allNum));
        else if (id == 0) (void)current_->set(deskNoUnassignedArea(now.notNum));
        else
            for (const AreaDeskListItem& a : now.areaDeskList)
                if (a.id == id) (void)current_->set(a);
    });
    return item;
}

// The rows are keyed by area: a row chooses its area from inside its own
// tap, and the list answers again after every save, so the rows stay (the
// column keeps its place) and show their label, count and mark in place.
void DeskNoManage::rebuildAreas() {
    if (!areas_ || !current_) return;
    const DeskAreaList& list = areas_->state();
    const qint64 shown = current_->state().id;
    // The cast is sound because every row passed here comes from makeAreaRow(), which makes
    // DeskNoCategoryItem objects only.
    const auto show = [shown](KeloTapArea* w, const AreaDeskListItem& area) {
        static_cast<DeskNoCategoryItem*>(w)->show(deskAreaNameValueText(area.id, area.floorName, area.name), area.deskNum,
                                                  area.id == shown);
    };
    show(allRow_, deskNoAllArea(list.allNum));
    show(unassignedRow_, deskNoUnassignedArea(list.notNum));
    const QList<AreaDeskListItem>& entries = list.areaDeskList;
    QStringList keys;
    for (const AreaDeskListItem& a : entries) keys << QString::number(a.id);
    // Both callbacks hold locals by reference, so they may run only inside this call. If the areas
    // go from 4, 7 to 7, 9, the row of 7 is shown anew in place and a row is made for 9.
    areaRows_->update(
        keys,
        [&](int i) -> QWidget* {
            KeloTapArea* row = makeAreaRow(entries[i].id, areaScroll_->widget());
            show(row, entries[i]);
            return row;
        },
        [&](QWidget* w, int i) { show(static_cast<KeloTapArea*>(w), entries[i]); });
    // Collected afresh after each update, in column order with the two fixed rows first, so that
    // no pointer to a removed row is left in the list.
    rows_ = {allRow_, unassignedRow_};
    for (QWidget* w : areaRows_->children()) rows_.append(static_cast<KeloTapArea*>(w));
}

void DeskNoManage::rebuildHeader() {
    if (!current_) return;
    const AreaDeskListItem& area = current_->state();
    areaTitle_->setText(deskAreaNameValueText(area.id, area.floorName, area.name));
    // Must be the same font the title was made with, or the measured width would not fit its text.
    const QFontMetrics fm(KeloTheme::font(16, 600));
    // The width follows the text, with 4 to spare, up to a limit: a name measuring 120 gets 124,
    // one measuring 700 gets 560 and is elided.
    areaTitle_->setFixedWidth(std::min(fm.horizontalAdvance(areaTitle_->text()) + 4, 560));
    // All (-1) and Unassigned (0) are not areas that can be edited, so the button shows for
    // positive ids only.
    areaEdit_->setVisible(area.id > 0);
}

// Outside sorting, the tiles follow the desk list one for one with the add tile last, and
// openEditor() relies on this to turn a tile's index into a desk. While sorting, they follow the
// order held by the sort state.
void DeskNoManage::rebuildDesks() {
    if (!desks_ || !sort_status_) return;
    const bool sorting = sort_status_->state();
    const auto& list = desks_->state();
    QList<DeskNoTile> tiles;
    auto tileOf = [&](const BrandStoreDeskListItem& d) {
        return DeskNoTile{.title = d.title,
                          .capacity = d.holdNum == 0 ? u"-"_s : QString::number(d.holdNum),
                          .disabled = d.status == 0,
                          .draggable = sorting};
    };
    if (sorting) {
        // The order being made, by id.
        QHash<qint64, int> at;
        at.reserve(list.size());
        // Maps each desk id to its place in the list, so ordering needs no search per tile. For a
        // list of 5, 8, 9 and an order of 9, 5, 8, the tiles take places 2, 0, 1.
        for (int i = 0; i < list.size(); ++i) at.insert(list[i].id, i);
        tiles.reserve(sort_status_->current().size());
        // An id whose desk is no longer in the list is passed over and gets no tile. No add tile
        // is appended here, as it has no place in the order.
        for (qint64 id : sort_status_->current())
            if (auto it = at.constFind(id); it != at.cend()) tiles.append(tileOf(list[*it]));
    } else {
        // One more than the desks, for the add tile at the end.
        tiles.reserve(list.size() + 1);
        for (const auto& d : list) tiles.append(tileOf(d));
        tiles.append(DeskNoTile{.add = true});
    }
    grid_->setTiles(std::move(tiles), sorting);
}

// Sorting shows the hint, Cancel and Save. Otherwise a real area, with an id above 0, shows the
// menu, sort and batch add buttons, while All and Unassigned show batch add alone.
void DeskNoManage::rebuildFooter() {
    if (!current_ || !sort_status_) return;
    const bool sorting = sort_status_->state();
    const bool realArea = current_->state().id > 0;
    sortHint_->setVisible(sorting);
    cancelSort_->setVisible(sorting);
    saveSort_->setVisible(sorting);
    areaMenu_->setVisible(!sorting && realArea);
    sort_->setVisible(!sorting && realArea);
    batchAdd_->setVisible(!sorting);
}

void DeskNoManage::goBack() {
    // Without a sort state the page never started and there is nothing to leave, so it closes at
    // once. If a leave is already under way, a second tap on back is dropped, which prevents a
    // second pop.
    if (leaving_ || !sort_status_) {
        if (!sort_status_) KeloNavigator::pop(this);
        return;
    }
    leaving_ = true;
    QPointer<DeskNoManage> self(this);
    // The page closes whatever the answer is, but not before it has come. leaving_ is cleared
    // ahead of the pop, so back works again should the page stay.
    sort_status_->leaveWithoutSave().then(this, [self](bool) {
        if (!self) return;
        self->leaving_ = false;
        KeloNavigator::pop(self);
    });
}

// The floors are fetched first and the dialog opens on the answer, successful or not, so it starts
// from the newest list that could be had.
void DeskNoManage::openFloorManager() {
    if (!scope_) return;
    QPointer<DeskNoFloorLs> floors = scope_->read(deskNoFloorLsProvider);
    QPointer<DeskNoManage> self(this);
    floors->fetch().then(this, [self, floors](bool) {
        // The user may have left the page while the fetch ran; a dialog should not open over
        // whatever is shown by then.
        if (!self || !self->isVisible()) return;
        DeskFloorManagerDialog::show(self).then(self, [floors](DialogResult r) {
            // Any result but 1 counts as closed without saving, and the floor holder is told to
            // drop its invalid data. The holder is checked because it may be gone once the dialog
            // closes.
            if (r != 1 && floors) floors->invalidDataDrop();
        });
    });
}

// The result is ignored: areas may have been changed in the dialog however it was closed, so the
// list is fetched again each time.
void DeskNoManage::openAreaManager() {
    QPointer<DeskNoManage> self(this);
    DeskAreaManagerDialog::show(this).then(this, [self](DialogResult) {
        if (!self || !self->scope_) return;
        if (self->areas_) (void)self->areas_->fetch();
        // Uses peek() and checks for null, so the desk console's area list is refreshed only if
        // there is one to refresh.
        if (DeskPanelAreaLs* panel = self->scope_->peek(deskPanelAreaLsProvider)) (void)panel->fetch();
    });
}

void DeskNoManage::openEditor(int index) {
    // The list may have shrunk since the tile was drawn. The check also turns away the add tile,
    // whose index equals the number of desks.
    if (!desks_ || !scope_ || index < 0 || index >= desks_->state().size()) return;
    // The request is filled before the dialog is made, because its constructor copies the draft
    // into the fields. Done the other way round, the form would show the entries of the desk
    // edited before.
    scope_->read(deskNoEditorProvider)->set(deskNoEditorOf(desks_->state()[index]));
    (void)DeskNoEditorDialog::show(this, DeskNoEditorDialog::Mode::edit);
}

void DeskNoManage::openAdd() {
    // Resetting the shared request clears what an earlier add or edit left in it, and has to come
    // before the dialog for the same reason as in openEditor().
    if (!scope_) return;
    (void)scope_->read(deskNoEditorProvider)->reset();
    (void)DeskNoEditorDialog::show(this, DeskNoEditorDialog::Mode::add);
}

}  // namespace kelo

#include "moc_deskno_page.cpp"
