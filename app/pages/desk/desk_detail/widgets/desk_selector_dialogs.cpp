/*
 * Shows the tables of one area as tiles beside a column of areas, and lets the cashier move or
 * merge an order between two tables or pick a single one. DeskPicker loads and draws but knows
 * nothing of the choice: each new list passes through onDesks, then the look callback tells how
 * each tile is drawn. The dialogs hold the choice, change it on tileTapped and call rebuildTiles()
 * to show it. They set onDesks and connect the tap before start(), so the first answer already
 * finds them in place.
 */
#include "pages/desk/desk_detail/widgets/desk_selector_dialogs.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/desk/api/desk_console_api.h"
#include "pages/desk/desk_console/state/desk_panel_state.h"
#include "pages/desk/desk_console/state/desk_status_updater.h"
#include "pages/desk/desk_detail/desk_detail_repository.h"
#include "pages/desk/texts/desk_i18n.h"
#include "pages/desk/widgets/desk_dialog_scroll.h"
#include "provider/provider_scope.h"
#include "utils/json/model.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_checkbox.h"
#include "widgets/common/kelo_flow_layout.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_keyed_children.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kelo {

using namespace Qt::StringLiterals;

namespace {

constexpr int kPickerWidth = 860;
constexpr int kPickerHeight = 600;
constexpr int kAreaColumnWidth = 170;
constexpr int kAreaRowHeight = 48;
constexpr int kTileWidth = 140;
constexpr int kTileHeight = 84;
constexpr int kTileGap = 8;

const QColor kSourceBorder{0xED, 0x7B, 0x2F};
const QColor kSourceFill{0xFE, 0xF3, 0xE6};
const QColor kTargetBorder{0x53, 0x69, 0xF8};
const QColor kTargetFill{0xEE, 0xF0, 0xFE};
const QColor kMergeWarning{0xE3, 0x4D, 0x59};

// The numbers must stay in step with deskStateText, as lookOf puts text and colour on one tile. A
// state outside 0 to 4 gets black here and the unknown text there.
QColor deskStateColor(qint64 state) {
    switch (state) {
    case 0: return QColor(0x86, 0x90, 0x9C);
    case 1: return QColor(0x00, 0xA8, 0x70);
    case 2: return QColor(0xE3, 0x4D, 0x59);
    case 3: return QColor(0xED, 0x7B, 0x2F);
    case 4: return QColor(0x47, 0x87, 0xF0);
    default: return Qt::black;
    }
}

QString deskStateText(const Translations& tr, qint64 state) {
    const auto& s = tr.desk.doubleSelector.status;
    switch (state) {
    case 0: return s.empty;
    case 1: return s.waitOrder;
    case 2: return s.waitPay;
    case 3: return s.preCheckout;
    case 4: return s.waitClear;
    default: return s.unknown;
    }
}

// A copy made by writing the record and reading it back.
AssistantDeskItem deskCopy(const AssistantDeskItem& desk) {
    // When the round trip fails, an ordinary copy of the record is returned, so callers have no
    // error to handle.
    Result<AssistantDeskItem> copy = json::copy(desk);
    return copy ? *copy : desk;
}

QWidget* pickerFooterRow(KeloDialogFooter* footer, QWidget* parent) {
    auto* wrap = new QWidget(parent);
    auto* row = new QHBoxLayout(wrap);
    row->setContentsMargins(20, 0, 20, 0);
    footer->setParent(wrap);
    row->addWidget(footer);
    return wrap;
}

}  // namespace

DeskAreaRow::DeskAreaRow(const AssistantAreaItem& area, bool selected, QWidget* parent)
    : KeloTapArea(parent), areaId_(area.id), selected_(selected) {
    setObjectName(u"deskAreaRow"_s);
    setFixedSize(kAreaColumnWidth, kAreaRowHeight);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 0, 12, 0);
    label_ = new KeloElidedLabel(deskAreaNameValueText(area.id, area.floorName, area.name),
                                 KeloTheme::font(14, selected ? 600 : 400), KeloColor::text, this);
    // Mouse events pass through the label to the row, so a press on the text counts as a press on
    // the row.
    label_->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(label_);
}

void DeskAreaRow::setArea(const AssistantAreaItem& area, bool selected) {
    areaId_ = area.id;
    const QString text = deskAreaNameValueText(area.id, area.floorName, area.name);
    // Set only on a difference, since rebuildAreas() comes through here for rows whose text has
    // usually stayed the same.
    if (label_->text() != text) label_->setText(text);
    setSelected(selected);
}

void DeskAreaRow::setSelected(bool selected) {
    if (selected_ == selected) return;
    selected_ = selected;
    label_->setFont(KeloTheme::font(14, selected ? 600 : 400));
    // The label redraws itself on a new font, but the highlight is painted by the row, which has
    // to be told.
    update();
}

void DeskAreaRow::paintEvent(QPaintEvent* event) {
    if (selected_) {
        QPainter p(this);
        // Filled before the base class paints, so that whatever the base draws lies over the
        // highlight.
        p.fillRect(rect(), KeloColor::accentLight);
    }
    KeloTapArea::paintEvent(event);
}

DeskPickTile::DeskPickTile(const AssistantDeskItem& desk, const DeskPickTileLook& look, QWidget* parent)
    : KeloTapArea(parent), deskId_(desk.id), look_(look) {
    setObjectName(u"deskPickTile"_s);
    setFixedSize(kTileWidth, kTileHeight);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(10, 8, 10, 8);
    column->setSpacing(4);
    // The labels start empty; the setDesk() call at the end of the constructor fills them, so a
    // new tile and a kept one take their contents by the same path.
    titleLabel_ = keloLabel({}, 14, 700, KeloColor::text, this);
    titleLabel_->setProperty("keloElides", true);
    titleLabel_->setAttribute(Qt::WA_TransparentForMouseEvents);
    column->addWidget(titleLabel_);
    column->addStretch(1);
    auto* party = new QHBoxLayout;
    party->setSpacing(4);
    auto* user = new KeloIconView(KeloIcon::user, 14, KeloColor::secondaryText, this);
    user->setAttribute(Qt::WA_TransparentForMouseEvents);
    party->addWidget(user);
    count_ = keloLabel({}, 12, 400, KeloColor::secondaryText, this);
    count_->setAttribute(Qt::WA_TransparentForMouseEvents);
    party->addWidget(count_);
    party->addStretch(1);
    forbidden_ = new KeloIconView(KeloIcon::removeCircle, 16, KeloColor::danger, this);
    forbidden_->setObjectName(u"deskPickForbidden"_s);
    forbidden_->setAttribute(Qt::WA_TransparentForMouseEvents);
    party->addWidget(forbidden_);
    mark_ = keloLabel({}, 12, 400, look_.markColor, this);
    mark_->setObjectName(u"deskPickMark"_s);
    mark_->setAttribute(Qt::WA_TransparentForMouseEvents);
    party->addWidget(mark_);
    column->addLayout(party);
    setDesk(desk, look);
}

// A choice or another answer for the desk shows on the tile there is.
void DeskPickTile::setDesk(const AssistantDeskItem& desk, const DeskPickTileLook& look) {
    deskId_ = desk.id;
    // title_ keeps the title as received, because the label holds the wrapped form with line
    // breaks and could not be compared with it. The text is wrapped to two lines of 140 - 20 = 120
    // pixels, the tile less its side margins of 10.
    if (titleLabel_->text().isEmpty() || desk.title != title_) {
        title_ = desk.title;
        titleLabel_->setText(keloWrapLines(KeloTheme::font(14, 700), title_, kTileWidth - 20, 2).join(u'\n'));
    }
    // A head count of 0 or less shows as a dash.
    const QString count = desk.holdNum > 0 ? QString::number(desk.holdNum) : u"-"_s;
    if (count_->text() != count) count_->setText(count);
    forbidden_->setHidden(!look.forbidden);
    if (mark_->text() != look.mark) mark_->setText(look.mark);
    if (mark_->palette().color(QPalette::WindowText) != look.markColor) {
        QPalette pal = mark_->palette();
        pal.setColor(QPalette::WindowText, look.markColor);
        mark_->setPalette(pal);
    }
    // The forbidden icon takes the place of the mark. A look with an empty mark, as
    // DeskSelectorDialog gives, shows the icon or nothing.
    mark_->setHidden(look.forbidden || look.mark.isEmpty());
    // Compared before look_ is overwritten, or the difference would be lost. Only border and fill
    // count, as the labels redraw themselves.
    const bool repaint = look.border != look_.border || look.fill != look_.fill;
    look_ = look;
    if (repaint) update();
}

void DeskPickTile::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(look_.border, 1));
    p.setBrush(look_.fill);
    // The inset of half a pixel puts the 1 pixel pen on whole pixels: at a width of 140 the line
    // runs from 0.5 to 139.5 and covers the outermost columns exactly, where without it half the
    // pen would fall outside the tile.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    KeloTapArea::paintEvent(event);
}

DeskPicker::DeskPicker(qint64 limitAreaState, Look look, QWidget* parent)
    : QWidget(parent), limitAreaState_(limitAreaState), look_(std::move(look)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto* areaBox = new QWidget;
    areaColumn_ = new QVBoxLayout(areaBox);
    areaColumn_->setContentsMargins(0, 0, 0, 0);
    areaColumn_->setSpacing(0);
    // The stretch takes the height the rows leave over, so rows of a fixed height are not spread
    // across the column.
    areaColumn_->addStretch(1);
    areaKeyed_ = new KeloKeyedChildren(areaColumn_, this);
    QScrollArea* areaScroll = deskDialogScroll(areaBox, this);
    areaScroll->setFixedWidth(kAreaColumnWidth);
    row->addWidget(areaScroll);
    tileBox_ = new QWidget;
    tileBox_->setObjectName(u"deskPickTiles"_s);
    auto* tileFlow = new KeloFlowLayout(tileBox_, kTileGap, kTileGap);
    tileFlow->setContentsMargins(16, 8, 16, 8);
    tileKeyed_ = new KeloKeyedChildren(tileFlow, this);
    row->addWidget(deskDialogScroll(tileBox_, this), 1);
    // The rows' labels and the tiles' marks are texts of the language.
    onLocaleChanged(this, [this](const Translations&) {
        rebuildAreas();
        rebuildTiles();
    });
}

// Sends the area and table requests side by side; either may be answered first, and each fills its
// own half of the picker. A failed request leaves its half as it was.
void DeskPicker::start() {
    QPointer<DeskPicker> self(this);
    // Shared by both callbacks: the count goes 2, 1, 0, and loaded() is emitted once, at 0. A
    // failed or outdated answer counts too, so loaded() means both were answered, not that both
    // brought data.
    auto pending = std::make_shared<int>(2);
    auto done = [self, pending] {
        if (--*pending == 0 && self) emit self->loaded();
    };
    DeskConsoleApi().deskAreaForConsole().then(this, [this, done](const auto& r) {
        if (const auto* a = r.taken()) {
            areas_ = a->data ? a->data->areaList : QList<AssistantAreaItem>{};
            // The pseudo-areas go in front, -1 first and then 0 unless limitAreaState is 1. Areas
            // 5 and 7 become -1, 0, 5, 7, or -1, 5, 7 with the limit. An answer without data still
            // leaves the pseudo-areas to choose from.
            areas_.insert(0, AssistantAreaItem{.floorName = 0, .id = -1, .name = {}});
            if (limitAreaState_ != 1) areas_.insert(1, AssistantAreaItem{.floorName = 0, .id = 0, .name = {}});
            rebuildAreas();
        }
        done();
    });
    // Remembers which area was asked for. If the cashier taps another area before the answer,
    // selectArea() has sent its own request, and this answer is dropped.
    const qint64 asked = areaId_;
    DeskConsoleApi().deskListForConsole(DeskListForConsoleReq{.areaId = asked}).then(this, [this, asked, done](const auto& r) {
        if (const auto* a = r.taken(); a && asked == areaId_) {
            desks_ = a->data ? a->data->list : QList<AssistantDeskItem>{};
            // Must run before the tiles are built: the handler may change the records in place, as
            // markForbidden does, or take its source from them, and the look callback reads the
            // outcome.
            if (onDesks) onDesks(desks_);
            rebuildTiles();
        }
        done();
    });
}

void DeskPicker::selectArea(qint64 areaId) {
    // Set before fetchDesks(), which reads it both for the request and to recognise a late answer.
    // The old tiles stay up until the new list arrives, and remain if the request fails.
    areaId_ = areaId;
    // A tap moves the highlight on the rows there are.
    for (DeskAreaRow* row : std::as_const(areaRows_)) row->setSelected(row->areaId() == areaId_);
    fetchDesks();
}

void DeskPicker::fetchDesks() {
    const qint64 asked = areaId_;
    DeskConsoleApi().deskListForConsole(DeskListForConsoleReq{.areaId = asked}).then(this, [this, asked](const auto& r) {
        // An answer for an area the cashier has left since would show tiles of another area.
        const auto* a = r.taken();
        if (!a || asked != areaId_) return;
        desks_ = a->data ? a->data->list : QList<AssistantDeskItem>{};
        if (onDesks) onDesks(desks_);
        rebuildTiles();
    });
}

void DeskPicker::rebuildAreas() {
    // The rows of the areas that stay are kept and set in place, so a press
    // or the column's scroll place lasts across an answer. The pseudo-areas
    // stand apart from the real ones: a gap follows "Unassigned".
    QStringList keys;
    QList<int> areaAt;  // the area of each key; -1 for the gap
    // Areas -1, 0, 5 give the keys area:-1, area:0, gap, area:5 and areaAt 0, 1, -1, 2. Without
    // area 0 there is no gap, and keys and areas run in step.
    for (int i = 0; i < areas_.size(); ++i) {
        keys << u"area:"_s + QString::number(areas_[i].id);
        areaAt << i;
        if (areas_[i].id == 0) {
            keys << u"gap"_s;
            areaAt << -1;
        }
    }
    QWidget* box = areaColumn_->parentWidget();
    // The lambdas hold areaAt by reference, so they may run only during this call. Their index
    // counts keys, not areas, and has to go through areaAt.
    areaKeyed_->update(
        keys,
        [&](int k) -> QWidget* {
            if (areaAt[k] < 0) {
                auto* gap = new QWidget(box);
                gap->setFixedSize(kAreaColumnWidth, 20);
                return gap;
            }
            const AssistantAreaItem& area = areas_[areaAt[k]];
            auto* row = new DeskAreaRow(area, area.id == areaId_, box);
            // The id is read from the row at the tap, so it is the one setArea() stored last.
            connect(row, &KeloTapArea::tapped, this, [this, row] { selectArea(row->areaId()); });
            return row;
        },
        [&](QWidget* w, int k) {
            if (areaAt[k] < 0) return;
            const AssistantAreaItem& area = areas_[areaAt[k]];
            static_cast<DeskAreaRow*>(w)->setArea(area, area.id == areaId_);
        });
    // Collected afresh, since selectArea() walks this list and must meet neither removed rows nor
    // the gap, which is a plain QWidget and no DeskAreaRow.
    areaRows_.clear();
    for (int k = 0; k < keys.size(); ++k)
        if (areaAt[k] >= 0) areaRows_ << static_cast<DeskAreaRow*>(areaKeyed_->at(k));
}

void DeskPicker::rebuildTiles() {
    // Keyed by desk: a tile shows one desk for its life, so a press held
    // while another list arrives ends on the desk it began on or on nothing
    // (the tile of a desk that left goes), never on a desk that came to its
    // place. The tiles of the desks that stay keep their press.
    QStringList keys;
    keys.reserve(desks_.size());
    // One key per table in list order, so the index handed to the lambdas below is also the index
    // into desks_.
    for (const AssistantDeskItem& desk : std::as_const(desks_)) keys << QString::number(desk.id);
    tileKeyed_->update(
        keys,
        [this](int i) -> QWidget* {
            auto* tile = new DeskPickTile(desks_[i], look_(desks_[i]), tileBox_);
            connect(tile, &KeloTapArea::tapped, this, [this, tile] { tapDesk(tile->deskId()); });
            return tile;
        },
        [this](QWidget* w, int i) { static_cast<DeskPickTile*>(w)->setDesk(desks_[i], look_(desks_[i])); });
    // Taken anew from the keyed children, so that tileOf() does not meet a tile whose table has
    // left the list.
    tiles_.clear();
    tiles_.reserve(tileKeyed_->count());
    for (QWidget* w : tileKeyed_->children()) tiles_ << static_cast<DeskPickTile*>(w);
}

void DeskPicker::tapDesk(qint64 deskId) {
    // The desk as the list holds it now; a tile let go after its desk left
    // the list chooses nothing. The signal gets a copy, as its handlers may
    // load another list.
    for (const AssistantDeskItem& desk : std::as_const(desks_))
        if (desk.id == deskId) {
            const AssistantDeskItem chosen = desk;
            emit tileTapped(chosen);
            return;
        }
}

// Searches the tiles on show only; a table of another area gives null.
DeskPickTile* DeskPicker::tileOf(qint64 deskId) const {
    for (DeskPickTile* t : tiles_)
        if (t->deskId() == deskId) return t;
    return nullptr;
}

// Exactly "mergeDesk" makes this a merge; any other operation type is a move. A deskId of 0 means
// that no table is in service, so the cashier picks the source as well as the target.
DeskDoubleSelectorDialog::DeskDoubleSelectorDialog(const QString& operationType, qint64 deskId, qint64 limitAreaState,
                                                   QWidget* parent)
    : KeloDialogLayout(kPickerWidth, kPickerHeight, nullptr, parent), merge_(operationType == u"mergeDesk"),
      deskId_(deskId) {
    setObjectName(u"deskDoubleSelectorDialog"_s);
    setPadding({});
    const auto& tr = t();
    auto* body = new QWidget(this);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* header = new KeloDialogHeader({.title = merge_ ? tr.desk.doubleSelector.mergeTitle : tr.desk.doubleSelector.changeTitle}, body);
    column->addWidget(header);
    picker_ = new DeskPicker(limitAreaState, [this](const AssistantDeskItem& d) { return lookOf(d); }, body);
    picker_->onDesks = [this](QList<AssistantDeskItem>& desks) {
        // The desk in service is the source whenever the list holds it.
        if (deskId_ == 0) return;
        // Another area's list may lack the table; source_ then keeps the copy from an earlier
        // list, so browsing areas for a target does not lose the source. It is a copy because the
        // picker replaces its list on each answer.
        for (const AssistantDeskItem& d : desks)
            if (d.id == deskId_) source_ = deskCopy(d);
    };
    connect(picker_, &DeskPicker::tileTapped, this, &DeskDoubleSelectorDialog::handleDeskSelect);
    column->addWidget(picker_, 1);
    footer_ = new KeloDialogFooter({.onConfirm = [this] { handleConfirm(); }}, body);
    QLabel* printLabel = nullptr;
    // Only a move offers the transfer ticket: neither merge call takes a print flag.
    if (!merge_) {
        auto* lead = new KeloTapArea(footer_);
        lead->setObjectName(u"deskMovePrint"_s);
        auto* leadRow = new QHBoxLayout(lead);
        leadRow->setContentsMargins(0, 0, 0, 0);
        leadRow->setSpacing(6);
        printBox_ = new KeloCheckbox({.checked = true}, lead);
        // The checkbox takes no clicks itself. A tap anywhere on the lead, box or text, flips
        // print_, and the box is then set to match, so one tap cannot toggle twice.
        printBox_->setAttribute(Qt::WA_TransparentForMouseEvents);
        leadRow->addWidget(printBox_);
        printLabel = keloLabel(tr.desk.doubleSelector.printTransferTicket, 14, 400, KeloColor::text, lead);
        printLabel->setObjectName(u"deskMovePrintText"_s);
        QLabel* label = printLabel;
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        leadRow->addWidget(label);
        leadRow->addStretch(1);
        connect(lead, &KeloTapArea::tapped, this, [this] {
            print_ = !print_;
            printBox_->setChecked(print_);
        });
        footer_->setLeading(lead);
    }
    column->addWidget(pickerFooterRow(footer_, body));
    setChild(body);
    // A language switch sets the texts in place: the picker keeps its
    // tables, the chosen source and target, and a press under way.
    onLocaleChanged(this, [this, header, printLabel](const Translations& next) {
        header->setTitle(merge_ ? next.desk.doubleSelector.mergeTitle : next.desk.doubleSelector.changeTitle);
        if (printLabel) printLabel->setText(next.desk.doubleSelector.printTransferTicket);
    });
    connect(picker_, &DeskPicker::loaded, picker_, &DeskPicker::rebuildTiles);
    // Comes last, once the look, onDesks and the tap handler are set, as the answers make use of
    // them.
    picker_->start();
}

// No message means the table may be chosen. A move needs a source that is not empty and a target
// that is. A merge holds both sides to one rule: not part of a merge already, and neither in state
// 0 nor 4. So a table in state 4 can be the source of a move but is refused for a merge. Missing
// merge fields count as 0.
std::optional<QString> DeskDoubleSelectorDialog::deskErrorMessage(bool merge, const AssistantDeskItem& desk,
                                                                  bool selectingTarget) {
    const auto& f = t().desk.doubleSelector.feedback;
    if (!merge) {
        if (!selectingTarget && desk.state == 0) return f.selectOpenedDesk;
        if (selectingTarget && desk.state != 0) return f.selectEmptyDesk;
        return std::nullopt;
    }
    if (desk.isMerge.value_or(0) == 1 || desk.mergeDeskAimOrderId.value_or(0) >= 1) return f.mergedDeskUnavailable;
    if (desk.state == 0 || desk.state == 4) return f.selectOpenedUnsettledDesk;
    return std::nullopt;
}

DeskPickTileLook DeskDoubleSelectorDialog::lookOf(const AssistantDeskItem& desk) const {
    const auto& l = t().desk.doubleSelector.labels;
    // A chosen table shows its role in place of its state. Id 0 stands for nothing chosen, hence
    // the test before each comparison.
    if (source_.id != 0 && desk.id == source_.id)
        return {kSourceBorder, kSourceFill, merge_ ? l.mergeSource : l.changeSource, kSourceBorder};
    if (target_.id != 0 && desk.id == target_.id)
        return {kTargetBorder, kTargetFill, merge_ ? l.mergeTarget : l.changeTarget, kTargetBorder};
    return {KeloColor::controlBorder, KeloColor::white, deskStateText(t(), desk.state), deskStateColor(desk.state)};
}

// The first accepted tap sets the source, the next one the target. With deskId_ 0: tap A, A is the
// source; tap B, B is the target; tap A, ignored; tap B, the target is cleared; tap A, the source
// is cleared. A refused tap shows its reason and changes nothing.
void DeskDoubleSelectorDialog::handleDeskSelect(const AssistantDeskItem& desk) {
    if (source_.id == 0) {
        if (auto refused = deskErrorMessage(merge_, desk, false)) return KeloNavigator::showToast(this, *refused);
        source_ = deskCopy(desk);
        target_ = AssistantDeskItem::none();
    } else if (desk.id == source_.id) {
        // The source cannot be dropped while a target stands; the target has to be released first.
        if (target_.id != 0) return;
        // From the detail the desk in service stays the source.
        if (deskId_ >= 1) return;
        source_ = AssistantDeskItem::none();
        target_ = AssistantDeskItem::none();
    } else {
        if (auto refused = deskErrorMessage(merge_, desk, true)) return KeloNavigator::showToast(this, *refused);
        // Tapping the target again releases it; tapping another table that passes the check
        // replaces it directly.
        target_ = desk.id == target_.id ? AssistantDeskItem::none() : deskCopy(desk);
    }
    picker_->rebuildTiles();
}

// The same sentence as handleConfirm() shows, as plain text without colours. Both put the parts
// together in the same order, with a space before the target's prefix in English only, so a change
// to one belongs in the other.
QString DeskDoubleSelectorDialog::confirmText(bool merge, const QString& source, const QString& target) {
    const auto& c = t().desk.doubleSelector.confirm;
    const bool en = LocaleSettings::instance().currentLocale() == AppLocale::en;
    return c.prefix + source + c.sourceSuffix + (merge ? c.mergeAction : c.changeAction) + (en ? u" "_s : QString()) +
           c.targetPrefix + target + c.targetSuffix;
}

void DeskDoubleSelectorDialog::handleConfirm() {
    const auto& f = t().desk.doubleSelector.feedback;
    // The source is asked for first, since until one is set the next tap is taken as the source.
    if (source_.id == 0) return KeloNavigator::showToast(this, merge_ ? f.selectMergeSource : f.selectChangeSource);
    if (target_.id == 0) return KeloNavigator::showToast(this, merge_ ? f.selectMergeTarget : f.selectChangeTarget);
    const auto& c = t().desk.doubleSelector.confirm;
    // The merge alert is 30 taller, as it carries the extra warning under the sentence.
    auto* alert = new KeloAlertCustom({.height = merge_ ? 200 : 170,
                                       .hideClose = true,
                                       .titleKey = {merge_ ? u"desk.doubleSelector.confirm.mergeTitle"_s
                                                           : u"desk.doubleSelector.confirm.changeTitle"_s}});
    auto* content = new QWidget;
    auto* col = new QVBoxLayout(content);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(10);
    // The label is rich text, so titles and translated parts are escaped and the two colour spans
    // remain the only markup: a table titled A<1> reaches the label as A&lt;1&gt; and is shown as
    // typed.
    const auto esc = [](const QString& s) { return s.toHtmlEscaped(); };
    const bool en = LocaleSettings::instance().currentLocale() == AppLocale::en;
    const QString html = esc(c.prefix) + u"<span style=\"color:#ED7B2F\">"_s + esc(source_.title) + u"</span>"_s +
                         esc(c.sourceSuffix) + esc(merge_ ? c.mergeAction : c.changeAction) + (en ? u" "_s : QString()) +
                         esc(c.targetPrefix) + u"<span style=\"color:#5369F8\">"_s + esc(target_.title) +
                         u"</span>"_s + esc(c.targetSuffix);
    QLabel* sentence = keloLabel(html, 14, 400, KeloColor::message, content);
    sentence->setObjectName(u"deskMoveConfirmText"_s);
    sentence->setTextFormat(Qt::RichText);
    sentence->setWordWrap(true);
    sentence->setAlignment(Qt::AlignCenter);
    col->addWidget(sentence);
    if (merge_) {
        QLabel* warn = keloLabel(c.mergeWarning, 14, 400, kMergeWarning, content);
        warn->setWordWrap(true);
        warn->setAlignment(Qt::AlignCenter);
        col->addWidget(warn);
    }
    alert->setContentWidget(content);
    QPointer<DeskDoubleSelectorDialog> self(this);
    KeloNavigator::showDialog(this, alert).then(this, [this](const QVariant& r) {
        // Only a result of 1 goes ahead; an empty result reads as 0, so an alert closed without an
        // answer does nothing.
        if (r.toInt() == 1) act();
    });
}

void DeskDoubleSelectorDialog::act() {
    // The dialog stays open while a request runs and Confirm can be pressed again; the flag keeps
    // a second move or merge from being sent. It is set only after the scope is found, so that an
    // early return does not leave it on, and both answer handlers clear it.
    if (acting_) return;
    ProviderScope* scope = ProviderScope::of(this);
    if (!scope) return;
    acting_ = true;
    QPointer<DeskDoubleSelectorDialog> self(this);
    if (deskId_ != 0) {
        // A move of the desk in service is marked as this terminal's own, so
        // its push event shows no notice here; a merge is not.
        if (!merge_)
            if (DeskStatusUpdater* updater = scope->read(deskStatusUpdater))
                updater->selfStatusChangeMark(u"selfChangeDesk"_s, source_.id);
        // With a table in service the request goes through the detail repository and names only
        // the target. The source is passed along on the panel path below.
        DeskDetailRepository* repo = scope->read(deskDetailRepositoryProvider);
        Future<bool> done = merge_ ? repo->deskMerge(target_) : repo->deskTransform(print_, target_);
        done.then(this, [this](bool ok) {
            acting_ = false;
            // A false result leaves the dialog open with source and target still chosen, ready for
            // another attempt.
            if (ok) closeSelf();
        });
        return;
    }
    // From the panel: straight to the back-end, unmarked (the panel reloads
    // its tables once answered).
    DeskConsoleApi api;
    // The target comes first in both calls, but the source is named differently: a merge sends its
    // table id, a move the id of its order, taken from the copy made when the source was chosen.
    Future<ApiOutcome<BaseApiModel>> sent = merge_ ? api.deskMerge(target_.id, source_.id)
                                                   : api.deskTransform(target_.id, source_.deskOrderId, print_);
    QPointer<ProviderScope> sc(scope);
    sent.then(this, [this, sc](const ApiOutcome<BaseApiModel>& r) {
        acting_ = false;
        // Three ways out: a refusal keeps the dialog and its choice; a success reloads the panel's
        // tables and closes; an unknown outcome does the same and opens a notice besides.
        if (r.refusal()) return;
        // The scope may be gone by the time of the answer, and peek() may find no panel list;
        // either way there is nothing to reload. The reload is not waited for.
        if (sc)
            if (DeskPanelDeskLs* desks = sc->peek(deskPanelDeskLsProvider)) (void)desks->fetch();
        // Lost, the tables may have changed: the panel's tables, read again,
        // show where the order is, and the cashier is told it is unknown.
        if (r.unknown())
            showDeskOutcomeUnknown(u"desk.detail.feedback.outcomeUnknownTitle"_s, u"desk.detail.feedback.panelMoveUnknown"_s);
        closeSelf();
    });
}

void DeskDoubleSelectorDialog::closeSelf() {
    // The answer comes a while after the tap: a notice opened meanwhile (the
    // desk event of another terminal's change) is on top and stays.
    if (KeloRouteStack* stack = KeloRouteStack::of(this)) stack->removeRouteOf(this);
}

// Sets the mark and never clears it, so a forbid already on the record stands. With table 12 in
// service, table 12 is marked whatever its state, a table in state 3 or 4 is marked, and an
// unmerged table 8 in state 0 is left as it came.
void DeskSelectorDialog::markForbidden(QList<AssistantDeskItem>& desks, qint64 deskInServiceId) {
    for (AssistantDeskItem& d : desks) {
        if (d.state == 3 || d.state == 4) d.forbid = true;
        else if (d.mergeDeskAimOrderId.value_or(0) >= 1) d.forbid = true;
        if (d.id == deskInServiceId) d.forbid = true;
    }
}

DeskSelectorDialog::DeskSelectorDialog(qint64 deskInServiceId, qint64 limitAreaState, QWidget* parent)
    : KeloDialogLayout(kPickerWidth, kPickerHeight, nullptr, parent), deskInServiceId_(deskInServiceId) {
    setObjectName(u"deskSelectorDialog"_s);
    setPadding({});
    const auto& tr = t();
    auto* body = new QWidget(this);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* header = new KeloDialogHeader({.title = deskSelectorTitleText(tr)}, body);
    column->addWidget(header);
    // Reads chosen_ anew at each rebuild, so choose() has only to change the id. The mark stays
    // empty: a tile here shows the choice by border and fill, and a forbidden table by its icon.
    picker_ = new DeskPicker(
        limitAreaState,
        [this](const AssistantDeskItem& d) {
            const bool chosen = chosen_ != 0 && d.id == chosen_;
            return DeskPickTileLook{chosen ? kTargetBorder : KeloColor::controlBorder, chosen ? kTargetFill : KeloColor::white,
                                    {}, {}, d.forbid.value_or(false)};
        },
        body);
    // Marked before the tiles are built, so the icon on a tile and the refusal in choose() rest on
    // the same flag.
    picker_->onDesks = [this](QList<AssistantDeskItem>& desks) { markForbidden(desks, deskInServiceId_); };
    connect(picker_, &DeskPicker::tileTapped, this, &DeskSelectorDialog::choose);
    column->addWidget(picker_, 1);
    footer_ = new KeloDialogFooter({.onConfirm = [this] { confirm(); },
                                    .cancelText = deskSelectorCancelText(tr),
                                    .confirmText = deskSelectorConfirmText(tr),
                                    .confirmWidth = 120},
                                   body);
    column->addWidget(pickerFooterRow(footer_, body));
    setChild(body);
    onLocaleChanged(this, [this, header](const Translations& next) {
        header->setTitle(deskSelectorTitleText(next));
        footer_->setTexts(deskSelectorCancelText(next), deskSelectorConfirmText(next));
    });
    picker_->start();
}

void DeskSelectorDialog::choose(const AssistantDeskItem& desk) {
    // A forbidden table is passed over without a toast, as its icon already tells why; the earlier
    // choice stays.
    if (desk.forbid.value_or(false)) return;
    // Only the id is kept, so the choice lasts while other areas are shown and is highlighted
    // again when its table returns. A second tap on the same table does not release it.
    chosen_ = desk.id;
    picker_->rebuildTiles();
}

void DeskSelectorDialog::confirm() {
    if (chosen_ == 0) return KeloNavigator::showToast(this, t().desk.selector.selectDesk);
    KeloNavigator::pop(this, chosen_);
}

Future<QVariant> showDeskDoubleSelectorDialog(const QWidget* context, const QString& operationType, qint64 deskId) {
    ProviderScope* scope = context ? ProviderScope::of(context) : nullptr;
    // Without a scope the limit is 0, and the picker then lists area 0 as well.
    const qint64 limit = scope ? scope->read(deskDetailRepositoryProvider)->state().limitAreaState : 0;
    return KeloNavigator::showDialog(context, new DeskDoubleSelectorDialog(operationType, deskId, limit));
}

Future<std::optional<qint64>> showDeskSelectorDialog(const QWidget* context) {
    ProviderScope* scope = context ? ProviderScope::of(context) : nullptr;
    // A copy of the state at opening; the table in service and the area limit stay fixed for this
    // dialog. Without a scope an empty record stands in.
    const DeskOrderDetail detail = scope ? scope->read(deskDetailRepositoryProvider)->state() : DeskOrderDetail{};
    return KeloNavigator::showDialog(context, new DeskSelectorDialog(detail.deskInfo.id, detail.limitAreaState),
                                     {.barrierDismissible = true})
        .map([](const QVariant& r) -> std::optional<qint64> {
            // Closing without a choice gives a result that does not convert, which becomes
            // nullopt, as does 0, the value for no table. A popped 42 comes back as 42.
            bool ok = false;
            const qint64 id = r.toLongLong(&ok);
            if (!r.isValid() || !ok || id == 0) return std::nullopt;
            return id;
        });
}

}  // namespace kelo

#include "moc_desk_selector_dialogs.cpp"
