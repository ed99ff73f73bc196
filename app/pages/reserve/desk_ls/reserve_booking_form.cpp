/*
 * Shows the page on which a cashier makes or edits a booking, with the form's rows on the left and
 * the desks or areas to choose from on the right. The booking being edited lives in a shared
 * notifier: rows and tiles write to it through the settings object, and its change signal brings
 * `rebuildForm` and `rebuildChooser` back to show the new state on the widgets that stay. The page
 * reads its notifiers from a provider scope, so it must be attached to one before it is first
 * shown. Confirming runs a check, then `save` and `send`; a new booking whose answer was lost is
 * looked up in the day's list before another is sent. A booking with a deposit goes on to the
 * payment page, and the form closes once that reports it paid.
 */
#include "pages/reserve/desk_ls/reserve_booking_form.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/desk/desk_console/state/desk_panel_state.h"
#include "pages/desk/desk_detail/widgets/desk_note_input.h"
#include "pages/desk/texts/desk_i18n.h"
#include "pages/reserve/state/reserve_desk_state.h"
#include "pages/reserve/state/reserve_form_state.h"
#include "pages/reserve/state/reserve_list_state.h"
#include "pages/reserve/widgets/pre_form_item.h"
#include "provider/app_wide/app_state_providers.h"
#include "router/navigator.h"
#include "utils/clock.h"
#include "utils/format/currency_format.h"
#include "utils/format/date_format.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_calendar_filter.h"
#include "widgets/common/kelo_checkbox.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_drawer_header.h"
#include "widgets/common/kelo_form_input.h"
#include "widgets/common/kelo_form_select.h"
#include "widgets/common/kelo_icon.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_keyed_children.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_route_stack.h"
#include "widgets/common/kelo_tap_area.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/kelo_touch_scroll.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace kelo {

using namespace Qt::StringLiterals;

namespace {

// Less the margins of 12 on both sides this leaves 336, the width of the confirm button; the two
// must change together.
constexpr int kFormColumn = 360;
const QColor kBlue{0x53, 0x69, 0xF8};
const QColor kPaleBlue{0xEE, 0xF0, 0xFE};
const QColor kPaleGrey{0xF2, 0xF5, 0xF8};
const QColor kTileBorder{0xD5, 0xD6, 0xDB};
const QColor kMarkGrey{0x4E, 0x59, 0x69};
const QColor kLightText{0xC9, 0xCD, 0xD4};

constexpr int kRowValueWidth = 200;  // the room of a form row's value

// What a select offers, to tell whether new choices differ from those it has.
QString choicesOf(const QList<KeloFormSelectOption>& options) {
    // Control characters part label from value and option from option, as they do not turn up in
    // ordinary labels. Order counts too: the same options in another order are different choices.
    QStringList out;
    for (const KeloFormSelectOption& o : options) out << o.label + u'\x1f' + o.value.toString();
    return out.join(u'\x1e');
}

// A form row's value, or its hint when empty; a long one (a note) ends in "…".
void showRowValue(QLabel* l, const QString& value, const QString& placeholder) {
    const QString text = value.isEmpty() ? placeholder : value;
    // The label holds the shortened text, so it is no source for the value; the full text is in
    // the booking.
    l->setText(QFontMetrics(l->font()).elidedText(text, Qt::ElideRight, kRowValueWidth));
    l->setStyleSheet(value.isEmpty() ? u"color:#C9CDD4;"_s : u"color:#272E3B;"_s);
}

QLabel* placeholderOr(const QString& value, const QString& placeholder) {
    auto* l = keloLabel(QString(), 14, 400, KeloColor::text, nullptr);
    // Names and notes are typed by people: as plain text, a note with angle brackets shows as it
    // was written instead of being taken for markup.
    l->setTextFormat(Qt::PlainText);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setProperty("keloElides", true);
    showRowValue(l, value, placeholder);
    return l;
}

void reserveTint(QLabel* l, const QColor& color) {
    QPalette pal = l->palette();
    // The tiles are shown anew on every change of the form; leaving an equal colour alone spares
    // the label a palette change and its repaint.
    if (pal.color(QPalette::WindowText) == color) return;
    pal.setColor(QPalette::WindowText, color);
    l->setPalette(pal);
}

// A tile of the chooser: a desk or an area, painted by its state.
class ReserveChoiceTile : public KeloTapArea {
public:
    ReserveChoiceTile(QColor border, QColor fill, QWidget* parent = nullptr)
        : KeloTapArea(parent), border_(border), fill_(fill) {}
    void setColors(QColor border, QColor fill) {
        // Equal colours cost no repaint, which matters as a change of one field passes through all
        // the tiles.
        if (border == border_ && fill == fill_) return;
        border_ = border;
        fill_ = fill;
        update();
    }
    QColor border() const { return border_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(border_, 1));
        p.setBrush(fill_);
        // A pen one wide is centred on its path, so the path runs half a pixel inside: on a tile
        // 110 high it goes from 0.5 to 109.5 and the line fills the outermost pixel row instead of
        // being cut in half.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    }

private:
    QColor border_;
    QColor fill_;
};

// A desk of the chooser: its name, seats and booking mark, shown anew in
// place as the form, the desks or their bookings change, so a tile under the
// cashier's finger stays the widget the release reaches.
class ReserveDeskChoiceTile : public ReserveChoiceTile {
public:
    // Builds the tile empty. The texts, the colours and whether it takes taps come from `present`,
    // which the chooser calls right after making or finding a tile.
    explicit ReserveDeskChoiceTile(QWidget* parent) : ReserveChoiceTile(kTileBorder, KeloColor::white, parent) {
        auto* tc = new QVBoxLayout(this);
        tc->setContentsMargins(12, 10, 12, 10);
        tc->setSpacing(2);
        title_ = new KeloElidedLabel(QString(), KeloTheme::font(20, 600), KeloColor::text, this);
        tc->addWidget(title_);
        auto* seatsRow = new QHBoxLayout;
        seatsRow->setSpacing(8);
        seatsRow->addWidget(new KeloIconView(KeloIcon::user, 16, KeloColor::secondaryText, this));
        seats_ = keloLabel(QString(), 16, 400, KeloColor::text, this);
        seatsRow->addWidget(seats_);
        seatsRow->addStretch(1);
        tc->addLayout(seatsRow);
        mark_ = keloLabel(QString(), 12, 400, kMarkGrey, this);
        mark_->setTextFormat(Qt::PlainText);
        tc->addWidget(mark_);
        tc->addStretch(1);
    }
    void present(const QString& title, qint64 holdNum, const QString& mark, bool expiring, bool chosen) {
        // An expiring booking wins over the choice for the fill and the texts, while the border
        // still tells whether the desk is chosen: a chosen desk that starts to expire turns grey
        // inside and keeps its blue border.
        setColors(chosen ? kBlue : kTileBorder, expiring ? kPaleGrey : chosen ? kPaleBlue : KeloColor::white);
        const QColor textColor = expiring ? kLightText : KeloColor::text;
        title_->setText(title);
        title_->setColor(textColor);
        // A desk whose seat count is 0 or less shows "-" rather than a number.
        seats_->setText(holdNum > 0 ? QString::number(holdNum) : u"-"_s);
        reserveTint(seats_, textColor);
        mark_->setText(mark);
        reserveTint(mark_, expiring ? KeloColor::danger : kMarkGrey);
        mark_->setVisible(!mark.isEmpty());
        tappable_ = !expiring;
    }
    QString title() const { return title_->text(); }

protected:
    // Follows the last `present`, so a desk that starts to expire stops taking taps without its
    // widget being replaced.
    bool acceptsTap() const override { return tappable_; }

private:
    KeloElidedLabel* title_;
    QLabel* seats_;
    QLabel* mark_;
    bool tappable_ = true;
};

// An area of the chooser (a booking by area): its name, its seats and, when
// no table is left, the badge; shown anew in place like the desk tiles.
class ReserveAreaChoiceTile : public ReserveChoiceTile {
public:
    explicit ReserveAreaChoiceTile(QWidget* parent) : ReserveChoiceTile(KeloColor::fieldBorder, KeloColor::white, parent) {
        auto* tc = new QVBoxLayout(this);
        tc->setContentsMargins(12, 10, 12, 10);
        name_ = keloLabel(QString(), 14, 700, KeloColor::text, this);
        name_->setTextFormat(Qt::PlainText);
        tc->addWidget(name_);
        tc->addStretch(1);
        range_ = keloLabel(QString(), 14, 400, KeloColor::text, this);
        tc->addWidget(range_);
        badge_ = keloLabel(QString(), 10, 400, KeloColor::white, this);
        badge_->setAlignment(Qt::AlignCenter);
        // The badge is in no layout, since it lies over the tile's upper right corner; the two
        // rounded corners follow the tile's border and the badge's inner edge.
        badge_->setStyleSheet(u"background:#272E3B;border-top-right-radius:4px;border-bottom-left-radius:4px;"_s);
        badge_->hide();
    }
    void present(const QString& name, const QString& range, const QString& badge, bool disabled, bool chosen, int width) {
        setColors(disabled ? KeloColor::fieldBorder : chosen ? kBlue : KeloColor::fieldBorder,
                  disabled ? kPaleGrey : chosen ? kPaleBlue : KeloColor::white);
        const QColor textColor = disabled ? kLightText : KeloColor::text;
        name_->setText(name);
        reserveTint(name_, textColor);
        range_->setText(range);
        reserveTint(range_, textColor);
        badge_->setText(badge);
        // The badge is 50 wide and stays one pixel inside the right border: on a tile 315 wide it
        // runs from 264 to 314. The caller passes the width it has just given the tile, so nothing
        // here waits for a layout pass.
        badge_->setGeometry(width - 51, 1, 50, 20);
        badge_->setVisible(!badge.isEmpty());
        badge_->raise();
        tappable_ = !disabled;
    }

protected:
    bool acceptsTap() const override { return tappable_; }

private:
    QLabel* name_;
    QLabel* range_;
    QLabel* badge_;
    bool tappable_ = true;
};

// The dialog's content has margins of 20 on both sides, and 592 less 40 gives the 552 of the note
// and the remark tiles.
constexpr int kRemarkDialogWidth = 592;
constexpr int kRemarkTileWidth = 552;
constexpr int kRemarkNoteHeight = 90;

// A quick remark of the remark dialog: its tick and its text (two lines at most).
class ReserveRemarkTile : public ReserveChoiceTile {
public:
    ReserveRemarkTile(const QString& text, QWidget* parent)
        : ReserveChoiceTile(KeloColor::fieldBorder, KeloColor::white, parent) {
        setObjectName(u"reserveQuickRemark"_s);
        setFixedWidth(kRemarkTileWidth);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(12, 10, 12, 10);
        row->setSpacing(8);
        // The box is read-only: the tile around it takes the tap, the tap changes the booking, and
        // the tick follows the booking.
        tick_ = new KeloCheckBox2({.readOnly = true}, this);
        row->addWidget(tick_, 0, Qt::AlignVCenter);
        auto* label = keloLabel(text, 14, 400, KeloColor::text, this);
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        // Room for two lines: at a line spacing of 20 the label gets at most 40, and the rest of a
        // longer remark is cut off.
        label->setMaximumHeight(2 * QFontMetrics(label->font()).lineSpacing());
        row->addWidget(label, 1);
    }
    void setTicked(bool ticked) {
        if (tick_->isChecked() != ticked) tick_->setChecked(ticked);
    }
    bool ticked() const { return tick_->isChecked(); }

private:
    KeloCheckBox2* tick_;
};

}  // namespace

// ---- the remark dialog

ReserveDeskRemarkDialog::ReserveDeskRemarkDialog(ReserveDeskSaveReq* form, const QList<QString>& quickRemarks,
                                                 QWidget* parent)
    : QWidget(parent) {
    setObjectName(u"reserveRemarkDialog"_s);
    // The dialog is 50 taller when there are quick remarks to show. More of them than fit are
    // reached by scrolling, as header and footer stay in place.
    auto* layout = new KeloDialogLayout(kRemarkDialogWidth, quickRemarks.isEmpty() ? 232 : 282, nullptr, this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(layout);
    layout->setPadding({});
    auto* body = new QWidget(layout);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* header = new KeloDialogHeader({.title = t().reserve.remarkDialog.title}, body);
    column->addWidget(header);
    // The note and the quick remarks scroll between header and footer when
    // they do not fit.
    auto* scroll = new QScrollArea(body);
    scroll->setObjectName(u"reserveRemarkScroll"_s);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    keloTouchScroll(scroll);
    auto* content = new QWidget;
    auto* cc = new QVBoxLayout(content);
    cc->setContentsMargins(20, 0, 20, 10);
    cc->setSpacing(0);
    auto* note = new DeskNoteInput({.hint = t().reserve.remarkDialog.placeholder, .width = kRemarkTileWidth, .lines = 3,
                                    .maxLength = 200, .chipRule = DeskChipRule::orderNote, .boxHeight = kRemarkNoteHeight,
                                    .radius = 4},
                                   content);
    note->setObjectName(u"reserveRemarkInput"_s);
    // The note is copied in once and written back on confirm. Until then its text is the dialog's
    // own, unlike the ticks below, which go straight into the booking.
    if (form) note->setText(form->state().remark);
    cc->addWidget(note);
    // The quick remarks: each tap ticks or unticks one in the booking at once.
    QPointer<ReserveDeskSaveReq> booking(form);
    if (!quickRemarks.isEmpty()) cc->addSpacing(10);
    for (const QString& q : quickRemarks) {
        auto* tile = new ReserveRemarkTile(q, content);
        auto showTick = [booking, tile, q] {
            if (booking) tile->setTicked(booking->state().defaultRemark.value_or(QList<QString>{}).contains(q));
        };
        showTick();
        // Bound to the tile's life, so that no change of the booking reaches a tile that is gone.
        // The tick is read back from the booking rather than switched by the tap, which keeps it
        // right when the booking changes elsewhere.
        if (form) connect(form, &Notifier::changed, tile, showTick);
        connect(tile, &KeloTapArea::tapped, tile, [booking, q] {
            if (!booking) return;
            ReserveDeskOrderCreateReq r = booking->state();
            QList<QString> list = r.defaultRemark.value_or(QList<QString>{});
            // `removeAll` and not a single removal: a remark that stands twice in a loaded booking
            // must be gone after one tap.
            if (list.contains(q)) list.removeAll(q);
            else list << q;
            r.defaultRemark = list;
            booking->setState(r);
        });
        cc->addWidget(tile);
        cc->addSpacing(8);
    }
    cc->addStretch(1);
    scroll->setWidget(content);
    column->addWidget(scroll, 1);
    auto* footer = new KeloDialogFooter({.onConfirm = [this, booking, note] {
                                            if (booking) {
                                                ReserveDeskOrderCreateReq r = booking->state();
                                                // The state is read afresh here, so the quick
                                                // remarks ticked while the dialog was open are kept
                                                // when the note is put in.
                                                r.remark = note->text();
                                                booking->setState(r);
                                            }
                                            note->clearFocus();
                                            KeloNavigator::pop(this);
                                        }},
                                        body);
    auto* footerRow = new QWidget(body);
    auto* footerLine = new QHBoxLayout(footerRow);
    footerLine->setContentsMargins(20, 0, 20, 0);
    footerLine->addWidget(footer);
    column->addWidget(footerRow);
    layout->setChild(body);
    bindTexts(this, [header, note](const Translations& tr) {
        header->setTitle(tr.reserve.remarkDialog.title);
        note->setHint(tr.reserve.remarkDialog.placeholder);
    });
}

// ---- the form

ReserveDeskAdd::ReserveDeskAdd(const QString& type, qint64 id, QWidget* parent)
    : QWidget(parent), type_(type), id_(id) {
    setObjectName(u"ReserveDeskAdd"_s);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(u"#ReserveDeskAdd{background:#FFFFFF;}"_s);
}

ReserveDeskAdd::~ReserveDeskAdd() {
    // The next opening starts from the defaults; the desks' bookings go back to no time.
    if (!form_) return;
    // Must come before the reset: that changes the notifier, and its signal would otherwise call
    // `rebuildForm` on an object already being taken down.
    disconnect(form_, nullptr, this, nullptr);
    form_->setState({});
}

// Anything but 1 counts as a table booking, including the 0 of settings that have not arrived. So
// the form starts out with the desk rows and changes over if the store books by area.
bool ReserveDeskAdd::isTableBooking() const { return settings_ && settings_->state().checkstandReserve != 1; }

void ReserveDeskAdd::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The widgets are built at the first show and not in the constructor, because
    // `ProviderScope::of` finds a scope only after the opener has attached one. Later shows keep
    // what was built.
    if (built_) return;
    built_ = true;
    build();
}

void ReserveDeskAdd::build() {
    ProviderScope* scope = ProviderScope::of(this);
    if (!scope) return;
    form_ = scope->read(reserveDeskSaveReqProvider);
    // The starting booking: desk and area at -1 for none chosen, `sex` at 1. The day stays empty,
    // so the row shows its hint, although the picker's span already points to today.
    ReserveDeskOrderCreateReq fresh;
    fresh.defaultRemark = QList<QString>{};
    fresh.deskName = QString();
    fresh.time = QString();
    fresh.timeSpan = QList<QDateTime>{kelo::Clock::now(), kelo::Clock::now()};
    form_->setState(fresh);
    // The settings object works on the same booking notifier. Fields set through it below are read
    // back from `form_`, so both must be there before any row or tile is built.
    settings_ = std::make_shared<ReserveDeskConfirmReqRp>(form_);
    const bool edit = type_ == u"edit";
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* header = new KeloDrawerHeader({.title = edit ? t().reserve.add.editTitle : t().reserve.add.createTitle,
                                         .centerTitle = true, .showBack = true, .showBorder = true},
                                        this);
    connect(header, &KeloDrawerHeader::backTapped, this, [this] { KeloNavigator::pop(this); });
    // The other language: the title, the rows and the chooser anew.
    bindTexts(this, [this, header, edit](const Translations& tr) {
        header->setTitle(edit ? tr.reserve.add.editTitle : tr.reserve.add.createTitle);
        rebuildForm();
        rebuildChooser();
    });
    column->addWidget(header);
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    auto* left = new QWidget(this);
    left->setFixedWidth(kFormColumn);
    auto* lc = new QVBoxLayout(left);
    lc->setContentsMargins(0, 0, 0, 0);
    lc->setSpacing(0);
    auto* scroll = new QScrollArea(left);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    keloTouchScroll(scroll);
    formHost_ = new QWidget;
    auto* fh = new QVBoxLayout(formHost_);
    fh->setContentsMargins(12, 12, 12, 12);
    // The panel with the rows is later inserted at index 0, above this stretch, which keeps it at
    // the top of a tall window.
    fh->addStretch(1);
    scroll->setWidget(formHost_);
    lc->addWidget(scroll, 1);
    auto* bar = new QWidget(left);
    bar->setObjectName(u"reserveFormBar"_s);
    // The button's 44 and the margins of 10 above and below make the 64.
    bar->setFixedHeight(64);
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setStyleSheet(u"#reserveFormBar{background:#FFFFFF;border-top:1px solid #E5E6EB;}"_s);
    auto* barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(12, 10, 12, 10);
    confirm_ = new KeloButton({.type = KeloButtonType::primary, .size = {336, 44}, .fontSize = 16, .fontWeight = 600}, bar);
    confirm_->setObjectName(u"reserveFormConfirm"_s);
    connect(confirm_, &KeloTapArea::tapped, this, &ReserveDeskAdd::confirm);
    barRow->addWidget(confirm_);
    lc->addWidget(bar);
    row->addWidget(left);
    chooserHost_ = new QWidget(this);
    chooserHost_->setObjectName(u"reserveChooser"_s);
    chooserHost_->setAttribute(Qt::WA_StyledBackground);
    chooserHost_->setStyleSheet(u"#reserveChooser{background:#FFFFFF;border-left:1px solid #E5E6EB;}"_s);
    new QVBoxLayout(chooserHost_);
    // The one pixel on the left keeps the content off the border that the style sheet draws there.
    chooserHost_->layout()->setContentsMargins(1, 0, 0, 0);
    row->addWidget(chooserHost_, 1);
    column->addLayout(row, 1);

    connect(form_, &Notifier::changed, this, [this] {
        rebuildForm();
        rebuildChooser();
    });
    connect(settings_.get(), &Notifier::changed, this, [this] {
        rebuildForm();
        rebuildChooser();
        // Area tiles are drawn from the settings alone; just a table booking needs the desks and
        // the bookings that hold them.
        if (isTableBooking()) reloadDesks();
    });
    ProviderScope* root = ProviderScope::of(this);
    // These four feed the chooser and no row of the form: the desks, their bookings, the areas and
    // the area chosen among them. A change in them therefore leaves the rows alone.
    connect(root->read(deskPanelDeskLsProvider), &Notifier::changed, this, &ReserveDeskAdd::rebuildChooser);
    connect(root->read(reserveDeskListRespProvider), &Notifier::changed, this, &ReserveDeskAdd::rebuildChooser);
    connect(root->read(deskPanelAreaLsProvider), &Notifier::changed, this, &ReserveDeskAdd::rebuildChooser);
    connect(root->read(deskPanelDeskLsReqProvider), &Notifier::changed, this, &ReserveDeskAdd::rebuildChooser);
    rebuildForm();
    rebuildChooser();
    if (!edit) {
        (void)settings_->fetch();
        return;
    }
    // Editing: the settings first, then the booking as the detail holds it.
    QPointer<ReserveDeskAdd> self(this);
    ReserveDeskDetailRp* detailRp = nullptr;
    // Walks outward from the parent for a scope that already holds a booking detail, so that the
    // form works with the one the opening page shows. If there is none, the form's own scope
    // provides it.
    for (ProviderScope* s = ProviderScope::of(parentWidget() ? parentWidget() : this); s; s = s->outer()) {
        if (ReserveDeskDetailRp* d = s->peek(reserveDeskDetailRpProvider)) {
            detailRp = d;
            break;
        }
    }
    QPointer<ReserveDeskDetailRp> rp = detailRp ? detailRp : root->read(reserveDeskDetailRpProvider);
    // The order matters: the booking may switch the settings to a table booking further down, and
    // a settings answer coming in after that would put the store's own kind back.
    settings_->fetch().then(this, [self, rp](bool) {
        if (!self || !rp) return;
        rp->fetch(self->id_).then(self.data(), [self, rp](bool) {
            // Without a detail to show, the form keeps its starting values.
            if (!self || !rp || !rp->detail) return;
            const ReserveDeskOrderDetailRp& d = *rp->detail;
            ReserveDeskOrderCreateReq r;
            r.areaId = d.areaId;
            r.areaName = d.area;
            r.contact = reserveContactForEditing(d.contact);
            r.defaultRemark = d.defaultRemark;
            r.mobile = d.mobile;
            r.remark = d.remark;
            r.seats = d.seats;
            r.sex = d.sex;
            r.deskId = d.deskId;
            r.deskName = d.deskName;
            r.deposit = d.deposit;
            r.id = 0;
            // The booking's own id travels as `orderId`; above 0 it makes the create call an edit.
            // `id` stays 0.
            r.orderId = d.id;
            // In "2024-05-01 18:30" the blank is at 10: the ten characters before it are the day,
            // and the text from 11 on, "18:30", is the slot. A text without a blank is taken as
            // the day alone and leaves the slot empty.
            const qsizetype blank = d.reserveTime.indexOf(u' ');
            r.reserveTime = blank > 0 ? d.reserveTime.left(blank) : d.reserveTime;
            r.time = blank > 0 ? d.reserveTime.mid(blank + 1) : QString();
            const QDateTime at = QDateTime::fromString(d.reserveTime, u"yyyy-MM-dd HH:mm"_s);
            r.timeSpan = QList<QDateTime>{at, at};
            // A booking that holds a desk is edited as a table booking even where the store now
            // books by area; otherwise its desk could be neither seen nor changed.
            if (d.deskId > 0) {
                ReserveDeskOrderConfirmRp s = self->settings_->state();
                s.checkstandReserve = 2;
                self->settings_->setState(s);
            }
            self->settings_->setAll(r);
        });
    });
}

void ReserveDeskAdd::rebuildForm() {
    // The language binding in `build` is set up before the hosts exist. A call that comes that
    // early has nowhere to put rows and returns.
    if (!form_ || !settings_ || !formHost_) return;
    const ReserveDeskOrderCreateReq r = form_->state();
    const auto& tr = t().reserve.add;
    const bool add = type_ != u"edit";
    const bool table = isTableBooking();
    // The button's label follows the deposit.
    if (!add) confirm_->setText(tr.confirmButton);
    else if (r.deposit > 0)
        confirm_->setText(tr.confirmButtonWithDeposit(CurrencyFormat::formatByRef(ProviderScope::of(this), Number(r.deposit))));
    else confirm_->setText(tr.confirmButtonNoDeposit);
    if (!formContent_) {
        formContent_ = new QWidget(formHost_);
        formContent_->setObjectName(u"reserveFormPanel"_s);
        formContent_->setAttribute(Qt::WA_StyledBackground);
        formContent_->setStyleSheet(u"#reserveFormPanel{background:#F7F8FA;border-radius:8px;}"_s);
        static_cast<QVBoxLayout*>(formHost_->layout())->insertWidget(0, formContent_);
        auto* col = new QVBoxLayout(formContent_);
        col->setContentsMargins(12, 0, 12, 0);
        col->setSpacing(0);
        rows_ = new KeloKeyedChildren(col, this);
    }
    // One key per row. A row is made anew only when its key changes: its
    // kind (table or area booking, the slot select or its placeholder) or
    // the bookable days it offers; every other change, the language too, is
    // set on the row that stays, so a field being typed in keeps its text,
    // its cursor and the focus when the settings or a booking arrive.
    const bool haveSlots = !r.reserveTime.isEmpty() && !settings_->timeList.isEmpty();
    // `make` builds the widget for a key that is not shown yet, `update` puts the present values
    // on one that stays. Both hold copies of this run's values. What `make` wires up lasts as long
    // as the row, so a handler must not rely on a value that can change under the same key.
    struct Row {
        QString key;
        QString label;
        std::function<QWidget*()> make;
        std::function<void(QWidget*)> update;
    };
    QList<Row> rows;
    // Signals from inputs and tiles reach the settings through this guarded pointer and are
    // dropped once the settings are gone.
    QPointer<ReserveDeskConfirmReqRp> s = settings_.get();
    const auto valueRow = [&](const QString& field, const QString& label, const QString& value, const QString& hint,
                              std::function<void()> tap, bool border = true) {
        rows.append({field, label,
                     [=, this]() -> QWidget* {
                         auto* item = new PreFormItem({.label = label, .noBorder = !border, .onTap = tap,
                                                       .showChevron = true, .value = placeholderOr(value, hint)},
                                                      formContent_);
                         item->setObjectName(u"reserveRowValue"_s);
                         item->setProperty("field", field);
                         return item;
                     },
                     [=](QWidget* w) {
                         if (auto* l = qobject_cast<QLabel*>(static_cast<PreFormItem*>(w)->value())) showRowValue(l, value, hint);
                     }});
    };
    // A kept input takes a value from elsewhere (a loaded booking) only while
    // the cashier is not typing in it: what they type is the value.
    const auto syncInput = [](QWidget* w, const QString& want) {
        auto* input = static_cast<KeloFormInput*>(static_cast<PreFormItem*>(w)->value());
        if (!input->hasInputFocus() && input->text() != want) input->controller()->setText(want);
    };
    // `hint` gives the input's hint in a language: the input sets its own
    // (the one it was made with) when the language changes, so the row's
    // follows it.
    using Hint = QString (*)(const Translations&);
    // `hint` is a plain function pointer, so a lambda passed for it can capture nothing and must
    // take its text from the translations handed in. That makes it usable for whatever language
    // comes later.
    const auto inputRow = [&](const QString& name, const QString& label, const QString& want, KeloFormInputSpec spec,
                              Hint hint, std::function<void(const QString&)> onChange, bool border = true) {
        spec.placeholder = hint(t());
        rows.append({name, label,
                     [=, this]() -> QWidget* {
                         auto* input = new KeloFormInput(spec, nullptr);
                         input->setObjectName(name);
                         connect(input, &KeloFormInput::changed, this, onChange);
                         onLocaleChanged(input, [input, hint](const Translations& tr) { input->field()->setHintText(hint(tr)); });
                         return new PreFormItem({.label = label, .noBorder = !border, .value = input}, formContent_);
                     },
                     [=](QWidget* w) { syncInput(w, want); }});
    };
    // A select row: its choices and value set on the select that stays. The
    // options' values are the booking's own (a party size, a slot's time).
    const auto selectRow = [&](const QString& name, const QString& field, const QString& label,
                               const QList<KeloFormSelectOption>& options, const QVariant& value,
                               const QString& placeholder, const QString& rowName) {
        rows.append({name, label,
                     [=, this]() -> QWidget* {
                         auto* select = new KeloFormSelect({.options = options, .value = value, .size = {180, 38},
                                                            .placeholder = placeholder, .textAlign = Qt::AlignRight},
                                                           nullptr);
                         select->setObjectName(name);
                         // The signature of the choices is kept on the select itself, for the
                         // comparison the next update makes.
                         select->setProperty("choices", choicesOf(options));
                         connect(select, &KeloFormSelect::changed, this, [s, field](const QVariant& v, const QVariant&) {
                             if (s) s->set(field, v);
                         });
                         auto* row = new PreFormItem({.label = label, .showChevron = true, .value = select}, formContent_);
                         if (!rowName.isEmpty()) row->setObjectName(rowName);
                         return row;
                     },
                     [=](QWidget* w) {
                         auto* select = static_cast<KeloFormSelect*>(static_cast<PreFormItem*>(w)->value());
                         // The choices are set only when they changed: this runs from the
                         // select's own pick too, whose menu is closing then.
                         if (select->property("choices").toString() != choicesOf(options)) {
                             select->setProperty("choices", choicesOf(options));
                             select->setOptions(options);
                         }
                         // The value goes in after the choices, so that it meets the list it
                         // belongs to: a new day may bring other slots.
                         select->setValue(value);
                         // The hint lives in the specification of the select's inner face. It is
                         // written there when it differs, as after a change of language.
                         if (auto* face = select->findChild<KeloFormSelectLayout*>();
                             face && face->spec().placeholder != placeholder) {
                             KeloFormSelectLayoutSpec shown = face->spec();
                             shown.placeholder = placeholder;
                             face->setSpec(shown);
                         }
                     }});
    };
    // The desk or area row has no tap of its own: the choice is made on the tiles to the right,
    // and the row shows the name.
    if (table) valueRow(u"desk"_s, tr.deskLabel, r.deskName.value_or(QString()), tr.selectDesk, {});
    else valueRow(u"area"_s, tr.locationLabel, r.areaName.value_or(QString()), tr.selectLocation, {});
    // The deposit can be entered for a new table booking; an edit and an area booking have no such
    // row. A deposit of 0 leaves the field empty, so that the hint shows.
    if (table && add) {
        const QString deposit = r.deposit > 0 ? QString::number(r.deposit) : QString();
        inputRow(u"reserveDepositInput"_s, tr.depositLabel, deposit,
                 {.value = deposit, .size = {180, 38}, .keyboardType = KeloInputType::numberDecimal, .decimalMode = true,
                  .textAlign = Qt::AlignRight},
                 [](const Translations& x) { return x.reserve.add.inputDeposit; }, [s](const QString& text) {
                     bool ok = false;
                     const double v = text.toDouble(&ok);
                     // A text that is no number, the empty one too, sets 0. After "12.0" the
                     // booking holds 12 and the rebuild wants "12" in the field; the focus check
                     // in `syncInput` leaves the typed text alone.
                     if (s) s->set(u"deposit"_s, ok ? v : 0.0);
                 });
    }
    if (table) {
        const QString seats = r.seats > 0 ? QString::number(r.seats) : QString();
        inputRow(u"reserveSeatsInput"_s, tr.seatsLabel, seats,
                 {.value = seats, .size = {180, 38}, .keyboardType = KeloInputType::number, .maxLength = 10,
                  .textAlign = Qt::AlignRight},
                 [](const Translations& x) { return x.reserve.add.inputSeats; }, [s](const QString& text) {
                     bool ok = false;
                     // Ten characters at most cannot overflow a qint64, so the conversion fails
                     // just for a text that is no whole number, and the party size is then 0.
                     const qint64 n = text.toLongLong(&ok);
                     if (s) s->set(u"seats"_s, ok ? n : 0);
                 });
    } else {
        QList<KeloFormSelectOption> options;
        // The second condition caps the menu at 200 entries whatever the areas allow: from 1 to
        // 500 it offers 1 to 200.
        for (qint64 n = settings_->seatOptionMin; n <= settings_->seatOptionMax && n - settings_->seatOptionMin < 200; ++n) {
            QString label = tr.seatRange(QString::number(n), QString::number(n));
            // The range text is used for a single number: where a language writes "4 - 4", cutting
            // " - 4" leaves "4" with whatever words follow it.
            label.replace(u" - "_s + QString::number(n), QString());
            options << KeloFormSelectOption{.label = label, .value = n};
        }
        const QVariant value = r.seats > 0 ? QVariant(r.seats) : QVariant();
        selectRow(u"reserveSeatsSelect"_s, u"seats"_s, tr.seatsLabel, options, r.seats > 0 ? QVariant(r.seats) : QVariant(),
                  tr.selectSeats, {});
    }
    // The day: one of the bookable days of the settings; its picker holds
    // the range it was made with, so a new range makes the row anew. A day
    // chosen is shown on the picker that stays.
    const QDateTime firstDay(settings_->firstDate, QTime(0, 0));
    const QDateTime lastDay(settings_->lastDate, QTime(23, 59));
    rows.append({u"day/"_s + firstDay.toString(Qt::ISODate) + u'/' + lastDay.toString(Qt::ISODate), tr.reserveDateLabel,
                 [=, this]() -> QWidget* {
                     auto* dayFace = placeholderOr(r.reserveTime, tr.selectDate);
                     dayFace->setObjectName(u"reserveDayFace"_s);
                     auto* day = new KeloCalendarFilter({.label = QString(),
                                                         .dates = r.timeSpan.value_or(QList<QDateTime>{}),
                                                         .singleSelection = true,
                                                         .hasValue = !r.reserveTime.isEmpty(),
                                                         .width = 150,
                                                         .height = 50,
                                                         .minDate = firstDay,
                                                         .maxDate = lastDay,
                                                         .type = u"single"_s,
                                                         .child = dayFace,
                                                         .dateOnly = true},
                                                        nullptr);
                     day->setObjectName(u"reserveDayPicker"_s);
                     connect(day, &KeloCalendarFilter::changed, this, [s](const QList<QDateTime>& dates) {
                         // A pick without dates keeps the day that was chosen.
                         if (!s || dates.isEmpty()) return;
                         // The day is stored as "2024-05-01", the form in which an edited booking
                         // is split above and in which `settleLostCreate` parses it again.
                         s->set(u"reserveTime"_s, dates.first().date().toString(u"yyyy-MM-dd"_s));
                         QVariantList span;
                         for (const QDateTime& d : dates) span << d;
                         s->set(u"timeSpan"_s, span);
                     });
                     return new PreFormItem({.label = tr.reserveDateLabel, .showChevron = true, .value = day}, formContent_);
                 },
                 [=](QWidget* w) {
                     auto* day = static_cast<KeloCalendarFilter*>(static_cast<PreFormItem*>(w)->value());
                     if (auto* face = day->findChild<QLabel*>(u"reserveDayFace"_s)) showRowValue(face, r.reserveTime, tr.selectDate);
                     const QList<QDateTime> span = r.timeSpan.value_or(QList<QDateTime>{});
                     // Setting equal dates is skipped, since this also runs as a result of the
                     // picker's own change.
                     if (day->dates() != span) day->setDates(span);
                 }});
    if (haveSlots) {
        QList<KeloFormSelectOption> options;
        for (const QString& t : settings_->timeList) options << KeloFormSelectOption{.label = t, .value = t};
        selectRow(u"reserveSlotSelect"_s, u"time"_s, tr.timeSlotLabel, options,
                  r.time.value_or(QString()).isEmpty() ? QVariant() : QVariant(*r.time), tr.selectTimeSlot,
                  u"reserveSlotRow"_s);
    } else {
        const bool dayChosen = !r.reserveTime.isEmpty();
        // Whether a day is chosen is part of the key, because the tap handler keeps the value it
        // was made with. With a day chosen a tap says that there are no slots; without one it does
        // nothing.
        rows.append({u"reserveSlotNone/"_s + (dayChosen ? u"day"_s : QString()), tr.timeSlotLabel,
                     [=, this]() -> QWidget* {
                         QPointer<ReserveDeskAdd> self(this);
                         auto* row = new PreFormItem({.label = tr.timeSlotLabel,
                                                      .onTap = [self, dayChosen] {
                                                          if (self && dayChosen)
                                                              KeloNavigator::showToast(self, t().reserve.add.noTimeSlots);
                                                      },
                                                      .showChevron = true,
                                                      .value = placeholderOr(QString(), tr.selectTimeSlot)},
                                                     formContent_);
                         row->setObjectName(u"reserveSlotRow"_s);
                         return row;
                     },
                     [hint = tr.selectTimeSlot](QWidget* w) {
                         if (auto* l = qobject_cast<QLabel*>(static_cast<PreFormItem*>(w)->value())) showRowValue(l, QString(), hint);
                     }});
    }
    inputRow(u"reserveContactInput"_s, tr.contactLabel, r.contact,
             {.value = r.contact, .size = {180, 38}, .maxLength = 30, .textAlign = Qt::AlignRight},
             [](const Translations& x) { return x.reserve.add.inputContact; }, [s](const QString& text) {
                 if (s) s->set(u"contact"_s, text);
             },
             false);
    rows.append({u"sex"_s, QString(),
                 [=, this]() -> QWidget* {
                     auto* sexes = new QWidget;
                     auto* sexRow = new QHBoxLayout(sexes);
                     sexRow->setContentsMargins(0, 0, 0, 0);
                     sexRow->setSpacing(32);
                     for (auto [value, text] : {std::pair{2, tr.ms}, std::pair{1, tr.mr}}) {
                         auto* choice = new KeloTapArea(sexes);
                         choice->setObjectName(value == 2 ? u"reserveSexMs"_s : u"reserveSexMr"_s);
                         auto* choiceRow = new QHBoxLayout(choice);
                         choiceRow->setContentsMargins(0, 0, 0, 0);
                         choiceRow->setSpacing(0);
                         auto* radio = new KeloRadio(r.sex == value, false, choice);
                         radio->setProperty("sex", value);
                         // The radio lets presses through to the tap area around it, so button and
                         // caption act as one target.
                         radio->setAttribute(Qt::WA_TransparentForMouseEvents);
                         choiceRow->addWidget(radio);
                         auto* caption = keloLabel(u"  "_s + text, 14, 400, KeloColor::text, choice);
                         caption->setObjectName(u"reserveSexText"_s);
                         choiceRow->addWidget(caption);
                         // The tap writes the booking and leaves the radios alone. The update
                         // below then sets both by comparing their "sex" property with the
                         // booking, so they cannot disagree.
                         connect(choice, &KeloTapArea::tapped, this, [s, value] {
                             if (s) s->set(u"sex"_s, value);
                         });
                         sexRow->addWidget(choice);
                     }
                     return new PreFormItem({.label = QString(), .value = sexes}, formContent_);
                 },
                 [sex = r.sex, ms = tr.ms, mr = tr.mr](QWidget* w) {
                     for (auto* radio : w->findChildren<KeloRadio*>()) radio->setChecked(radio->property("sex").toInt() == sex);
                     for (const auto& [name, text] : {std::pair{u"reserveSexMs"_s, ms}, std::pair{u"reserveSexMr"_s, mr}})
                         if (auto* choice = w->findChild<QWidget*>(name))
                             if (auto* caption = choice->findChild<QLabel*>(u"reserveSexText"_s)) caption->setText(u"  "_s + text);
                 }});
    inputRow(u"reservePhoneInput"_s, tr.mobileLabel, r.mobile,
             {.value = r.mobile, .size = {180, 38}, .keyboardType = KeloInputType::phone, .maxLength = 11,
              .textAlign = Qt::AlignRight},
             [](const Translations& x) { return x.reserve.add.inputMobile; }, [s](const QString& text) {
                 if (s) s->set(u"mobile"_s, text);
             });
    QPointer<ReserveDeskAdd> self(this);
    valueRow(u"remark"_s, tr.remarkLabel, r.remark, tr.inputRemark,
             [self] {
                 if (!self || !self->form_) return;
                 // The quick remarks are looked up at the tap. The row stays from its first
                 // making, which may be before the settings arrived, and a list captured then
                 // would be empty.
                 const QList<QString> quick = self->settings_->state().defaultRemark.value_or(QList<QString>{});
                 KeloNavigator::showDialog(self, new ReserveDeskRemarkDialog(self->form_, quick));
             },
             false);
    QStringList keys;
    for (const Row& row : rows) keys.append(row.key);
    // The keys stand in the order of the rows on screen. Both callbacks refer to the local `rows`,
    // so they are valid just while this call runs.
    rows_->update(
        keys, [&](int i) { return rows[i].make(); },
        [&](QWidget* w, int i) {
            if (auto* item = qobject_cast<PreFormItem*>(w)) item->setLabel(rows[i].label);
            if (rows[i].update) rows[i].update(w);
        });
}

void ReserveDeskAdd::reloadDesks() {
    ProviderScope* root = ProviderScope::of(this);
    if (!root) return;
    QPointer<ReserveDeskAdd> self(this);
    // The desks come first because the question for their bookings is made of their ids. An empty
    // answer ends it here: there is nothing to ask about.
    root->read(deskPanelDeskLsProvider)->fetch(true).then(this, [self](const DeskRecords& list) {
        if (!self || list.isEmpty()) return;
        QList<qint64> ids;
        for (const DeskRecord& d : list) ids << d->id;
        (void)ProviderScope::of(self)->read(reserveDeskListRespProvider)->fetch(ids);
    });
}

// The chooser's frame, made once: the area chips (shown for a table
// booking) over the grid of desks or areas.
void ReserveDeskAdd::buildChooserFrame(bool table) {
    chooserTable_ = table;
    chooserContent_ = new QWidget(chooserHost_);
    chooserHost_->layout()->addWidget(chooserContent_);
    auto* col = new QVBoxLayout(chooserContent_);
    col->setContentsMargins(12, 12, 12, 12);
    col->setSpacing(8);
    {
        auto* strip = new QScrollArea(chooserContent_);
        chipStrip_ = strip;
        strip->setVisible(table);
        strip->setFrameShape(QFrame::NoFrame);
        strip->setFixedHeight(40);
        keloTouchScroll(strip);
        auto* chips = new QWidget;
        chipRow_ = new QHBoxLayout(chips);
        chipRow_->setContentsMargins(0, 0, 0, 0);
        chipRow_->setSpacing(8);
        // Chips are inserted by index from 0 and so stay ahead of this stretch, which holds them
        // to the left.
        chipRow_->addStretch(1);
        strip->setWidget(chips);
        strip->setWidgetResizable(true);
        col->addWidget(strip);
    }
    auto* scroll = new QScrollArea(chooserContent_);
    chooserScroll_ = scroll;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    keloTouchScroll(scroll);
    auto* gridHost = new QWidget;
    auto* down = new QVBoxLayout(gridHost);
    down->setContentsMargins(0, 0, 0, 0);
    auto* across = new QHBoxLayout;
    across->setContentsMargins(0, 0, 0, 0);
    grid_ = new QGridLayout;
    grid_->setContentsMargins(0, 0, 0, 0);
    grid_->setSpacing(8);
    across->addLayout(grid_);
    // The two stretches take up the spare room, so that a few tiles sit in the upper left corner
    // at their fixed size.
    across->addStretch(1);
    down->addLayout(across);
    down->addStretch(1);
    scroll->setWidget(gridHost);
    col->addWidget(scroll, 1);
}

// Shows the chooser for the form as it is now. Chips and tiles are kept by
// their area or desk id and shown anew in place: a tap on one changes the
// form, which comes back here while the tap's release is still delivered to
// it, and a tile deleted then ended the process.
void ReserveDeskAdd::rebuildChooser() {
    if (!chooserHost_ || !settings_ || !form_) return;
    const bool table = isTableBooking();
    // Later, and hidden now: a tile or chip may be what is being released.
    const auto drop = [](QWidget* w) {
        w->hide();
        w->deleteLater();
    };
    if (!chooserContent_) buildChooserFrame(table);
    if (chooserTable_ != table) {
        // The other kind of booking: the frame, its strip and scroll stay;
        // the tiles of the other kind go (an id may be a desk's and an area's).
        chooserTable_ = table;
        chipStrip_->setVisible(table);
        // Keeping them would be wrong in type as well: below, a tile found by its id is cast to
        // the class of the present kind, and area 3 would be taken for desk 3.
        for (auto& [id, tile] : tiles_) drop(tile);
        tiles_.clear();
        // A table booking sorts out its chips further down; an area booking does not come by
        // there, so they go here.
        if (!table) {
            for (auto& [id, chip] : chips_) drop(chip);
            chips_.clear();
        }
        chooserScroll_->verticalScrollBar()->setValue(0);
    }
    const ReserveDeskOrderCreateReq r = form_->state();
    const auto& tr = t().reserve.add;
    ProviderScope* root = ProviderScope::of(this);
    QPointer<ReserveDeskConfirmReqRp> s = settings_.get();
    // 25 is the content's margins of 12 and 12 and the border's pixel: a host 664 wide leaves 639.
    // Before the first layout there is no width to go by and 640 stands in; below 300 the tiles
    // are not squeezed further.
    const int width = std::max(300, chooserHost_->width() > 0 ? chooserHost_->width() - 25 : 640);
    // The tiles in their new order; those no longer listed go.
    std::map<qint64, KeloTapArea*> kept;
    QList<KeloTapArea*> order;
    // Moves a tile from `tiles_` to `kept`, or makes it when its id is new. What is still in
    // `tiles_` after the last call is no longer listed and is dropped at the end. An id may come
    // once in a list, as `kept` holds one tile for it.
    auto place = [&](qint64 key, auto make) {
        auto it = tiles_.find(key);
        KeloTapArea* tile = it != tiles_.end() ? it->second : make();
        if (it != tiles_.end()) tiles_.erase(it);
        kept.emplace(key, tile);
        order << tile;
        return tile;
    };
    int n = 1;
    if (table) {
        // The area chips over the desks of the chosen area.
        std::map<qint64, KeloButton*> chips;
        const qint64 current = root->read(deskPanelDeskLsReqProvider)->state().areaId;
        int at = 0;
        for (const AssistantAreaItem& a : root->read(deskPanelAreaLsProvider)->state().areas) {
            // "All" in the screen's language (the entry keeps the text of the load).
            const QString label = a.id > 0 ? tr.areaNameWithFloor(QString::number(a.floorName), a.name)
                                           : deskAreaNameValueText(a.id, a.floorName, a.name);
            const bool on = a.id == current;
            // An entry with a negative id has a fixed width of 76. Others are as wide as their
            // text and 24 more, so a label of 60 makes a chip of 84.
            const KeloButtonSpec spec{.type = on ? KeloButtonType::primary : KeloButtonType::outline, .text = label,
                                      .size = {a.id < 0 ? 76 : QFontMetrics(KeloTheme::font(14)).horizontalAdvance(label) + 24, 38},
                                      .fontSize = 14, .fontWeight = 600};
            KeloButton* chip = nullptr;
            if (auto it = chips_.find(a.id); it != chips_.end()) {
                chip = it->second;
                chips_.erase(it);
                if (chip->spec().type != spec.type || chip->text() != spec.text || chip->spec().size != spec.size)
                    chip->setSpec(spec);
            } else {
                chip = new KeloButton(spec, chipRow_->parentWidget());
                chip->setObjectName(u"reserveAreaChip%1"_s.arg(a.id));
                const qint64 id = a.id;
                QPointer<ProviderScope> ref(root);
                // The area chosen here filters the desks and is no part of the booking. It goes to
                // the desks' request, whose change signal brings the chooser back to colour the
                // chips.
                connect(chip, &KeloTapArea::tapped, this, [ref, id] {
                    if (ref) ref->read(deskPanelDeskLsReqProvider)->set(u"areaId"_s, id);
                });
            }
            // Taken out and put in at its new place, so that a chip that stayed follows the order
            // of the areas; for a new chip the removal does nothing.
            chipRow_->removeWidget(chip);
            chipRow_->insertWidget(at++, chip);
            chips.emplace(a.id, chip);
        }
        for (auto& [id, chip] : chips_) drop(chip);
        chips_ = std::move(chips);
        // Columns are rounded to the nearest number of 206 wide tiles, and the tiles then share
        // the exact width. For 639 that is 3.1, so 3 columns; less two gaps of 8 each tile gets
        // 623 / 3 = 207.
        n = std::max(1, int(std::lround(double(width) / 206.0)));
        const int tileWidth = (width - 8 * (n - 1)) / n;
        ReserveDeskListResp* bookings = root->read(reserveDeskListRespProvider);
        const DeskRecords& desks = root->read(deskPanelDeskLsProvider)->state();
        for (const DeskRecord& d : desks) {
            const DeskBooking b = bookings->bookingOf(d->id);
            // A free desk answers with the empty booking, whose id is 0, so the id is tested
            // before the mark is believed.
            const bool expiring = b->id > 0 && b->isAboutToExpire;
            const qint64 id = d->id;
            auto* tile = static_cast<ReserveDeskChoiceTile*>(place(id, [&]() -> KeloTapArea* {
                auto* t = new ReserveDeskChoiceTile(grid_->parentWidget());
                t->setObjectName(u"reserveDeskTile%1"_s.arg(id));
                QPointer<ReserveDeskChoiceTile> self(t);
                connect(t, &KeloTapArea::tapped, this, [s, self, id] {
                    if (!s || !self) return;
                    // The name is read from the tile at the tap, as a tile that stays may have
                    // been given another title since it was made.
                    const QString name = self->title();
                    // Both calls change the booking and come back to `rebuildChooser` while this
                    // handler still runs. The tile survives that because its desk is still listed.
                    s->set(u"deskName"_s, name);
                    s->set(u"deskId"_s, id);
                });
                return t;
            }));
            tile->setFixedSize(tileWidth, 110);
            tile->present(d->title, d->holdNum, b->id > 0 ? tr.bookedAt(formatToChineseDateTime(b->reserveTime)) : QString(),
                       expiring, r.deskId == d->id);
        }
    } else {
        // The same reckoning with tiles about 313 wide: 639 gives 2 columns of (639 - 8) / 2 =
        // 315.
        n = std::max(1, int(std::lround(double(width) / 313.0)));
        const int tileWidth = (width - 8 * (n - 1)) / n;
        const bool judged = !r.reserveTime.isEmpty() && r.time.has_value() && r.seats > 0;
        for (const auto& a : settings_->state().areaList) {
            // An area for 2 to 8 guests takes a party of 4 once a slot is chosen. A party of 9, or
            // no slot yet, greys it out, and so does an area with no desk left, whatever the
            // party.
            const bool fits = a.minSeats <= r.seats && r.seats <= a.maxSeats && !r.time.value_or(QString()).isEmpty();
            const bool disabled = a.deskNum <= 0 || !fits;
            const qint64 id = a.id;
            auto* tile = static_cast<ReserveAreaChoiceTile*>(place(id, [&]() -> KeloTapArea* {
                auto* t = new ReserveAreaChoiceTile(grid_->parentWidget());
                t->setObjectName(u"reserveAreaTile%1"_s.arg(id));
                connect(t, &KeloTapArea::tapped, this, [s, id] {
                    if (!s) return;
                    // The area is looked up by its id at the tap, so the booking gets the name the
                    // settings hold now. An area gone from them in the meantime changes nothing.
                    for (const auto& area : s->state().areaList)
                        if (area.id == id) {
                            s->set(u"areaId"_s, id);
                            s->set(u"areaName"_s, area.name);
                            return;
                        }
                });
                return t;
            }));
            tile->setFixedSize(tileWidth, 110);
            tile->present(a.name, tr.seatRange(QString::number(a.minSeats), QString::number(a.maxSeats)),
                       a.deskNum < 1 && judged ? tr.noSeatLeft : QString(), disabled, r.areaId == a.id, tileWidth);
        }
    }
    for (auto& [id, tile] : tiles_) drop(tile);
    tiles_ = std::move(kept);
    // All the tiles leave the grid before the first goes back in, since a cell can hold more than
    // one widget and a moved tile would lie over another. With 3 columns the fifth tile, index 4,
    // lands in row 1, column 1.
    for (KeloTapArea* tile : order) grid_->removeWidget(tile);
    for (qsizetype i = 0; i < order.size(); ++i) grid_->addWidget(order[i], int(i / n), int(i % n));
}

// Null before the chooser is built and for a desk that has no tile.
QWidget* ReserveDeskAdd::deskTile(qint64 deskId) const {
    return chooserContent_ ? chooserContent_->findChild<QWidget*>(u"reserveDeskTile%1"_s.arg(deskId)) : nullptr;
}

void ReserveDeskAdd::confirm() {
    // While a save or the look-up of a lost one is under way, further taps on the button do
    // nothing, so one booking is not sent twice.
    if (!form_ || !settings_ || saving_) return;
    const ReserveDeskOrderCreateReq r = form_->state();
    // The check answers with the text to show the cashier, or with an empty one when the booking
    // may be sent.
    if (const QString error = reserveBookingCheck(r, settings_->state(), settings_->timeList); !error.isEmpty()) {
        KeloNavigator::showToast(this, error);
        return;
    }
    const bool add = type_ != u"edit";
    // A new booking with a deposit goes to payment next and skips the question; the others are
    // asked about first.
    if (add && r.deposit > 0) return save(true);
    QPointer<ReserveDeskAdd> self(this);
    showKeloAlert(this, {.height = 156,
                         .titleKey = {QStringLiteral("reserve.add.confirmTitle")},
                         .contentKey = {QStringLiteral("reserve.add.confirmContent")}})
        .then(this, [self](DialogResult result) {
            if (self && result == 1) self->save(false);
        });
}

void ReserveDeskAdd::save(bool withDeposit) {
    if (!ProviderScope::of(this) || !form_) return;
    ReserveDeskOrderCreateReq r = form_->state();
    // A booking made here and left unpaid is this form's booking still: it is
    // saved again with what the form shows now (deposit, table, slot,
    // contact) before it is paid, and never made a second time beside it.
    if (unpaidBooking_ > 0) r.orderId = unpaidBooking_;
    QPointer<ReserveDeskAdd> self(this);
    if (lostCreate_ && r.orderId == 0) {
        // The last new booking's answer was lost: its day is read first.
        settleLostCreate([self, withDeposit] {
            if (self) self->send(withDeposit);
        });
        return;
    }
    send(withDeposit);
}

void ReserveDeskAdd::send(bool withDeposit) {
    ProviderScope* scope = ProviderScope::of(this);
    if (!scope) return;
    QPointer<ReserveDeskAdd> self(this);
    auto pay = [self](qint64 bookingId) {
        if (!self) return;
        Navigator* nav = Global::navigator();
        if (!nav) return;
        nav->pushNamedForResult(u"/settlement-reserve-order"_s, QVariantMap{{u"reserveOrderId"_s, bookingId}})
            .then(self.data(), [self](const QVariant& paid) {
                // Any result but 1 leaves the form open with the booking's id remembered, so the
                // next save changes that booking instead of making a second.
                if (!self || paid.toInt() != 1) return;
                self->unpaidBooking_ = 0;
                KeloNavigator::pop(self, 1);
            });
    };
    saving_ = true;
    ReserveDeskOrderCreateReq r = form_->state();
    // Taken before the unpaid booking's id goes in, so it is 0 for a booking made on this form.
    // After a save it decides whether a booking detail has to be read again.
    const qint64 edited = r.orderId;
    if (unpaidBooking_ > 0) r.orderId = unpaidBooking_;
    auto* listReq = scope->read(reserveDeskListReqRpProvider);
    QPointer<ReserveDeskListReqRp> list(listReq);
    ReserveApi().reserveDeskOrderCreate(r).then(this, [self, withDeposit, pay, list, edited, r](const auto& answer) {
        if (!self) return;
        // Cleared before the outcome is looked at, as several ways out follow and the button must
        // work again after each.
        self->saving_ = false;
        // The list starts anew whatever the outcome: a save whose answer was lost may have gone
        // through.
        if (list) list->reset();
        if (const Unknown* lost = answer.unknown()) {
            if (r.orderId > 0) {
                // An edit sets the booking's fields: it is read again and
                // shown; saving again sets the same.
                if (ProviderScope* sc = ProviderScope::of(self))
                    (void)sc->read(reserveDeskDetailRpProvider)->fetch(r.orderId, true);
                KeloNavigator::showToast(self, t().reserve.feedback.saveUnknown);
                return;
            }
            // A second create would book the guest twice.
            self->lostCreate_ = r;
            // Copied out, because `lost` points into the answer, which is gone by the time the
            // list has been read.
            const QString told = lost->told;
            // The message appears when the list shows that no such booking was made; the cashier
            // can then confirm again. In the other cases `settleLostCreate` gives its own notice.
            self->settleLostCreate([self, told] {
                if (self) KeloNavigator::showToast(self, told);
            });
            return;
        }
        const auto* taken = answer.taken();
        const qint64 id = taken && taken->data ? taken->data->orderId : 0;
        // Without a booking id nothing was saved as far as this form can tell. It stays open with
        // what was typed.
        if (id < 1) return;
        if (withDeposit) {
            // Remembered before the payment page opens, so that leaving that page unpaid loses
            // nothing.
            self->unpaidBooking_ = id;
            return pay(id);
        }
        // A booking left unpaid earlier and now saved with its deposit taken off has nothing left
        // to pay.
        self->unpaidBooking_ = 0;
        if (edited > 0)
            if (ProviderScope* sc = ProviderScope::of(self))
                (void)sc->read(reserveDeskDetailRpProvider)->fetch(edited, true);
        KeloNavigator::showToast(self, t().reserve.add.bookSuccess);
        KeloNavigator::pop(self, 1);
    });
}

void ReserveDeskAdd::settleLostCreate(std::function<void()> send) {
    ProviderScope* scope = ProviderScope::of(this);
    // With no lost booking to look for, the caller's step runs at once.
    if (!scope || !lostCreate_) return send();
    const ReserveDeskOrderCreateReq sent = *lostCreate_;
    const QDate day = QDate::fromString(sent.reserveTime, u"yyyy-MM-dd"_s);
    // Asks for one day, one phone number and up to 100 bookings, so the booking sought does not
    // hide on a later page of a busy day.
    ReserveDeskOrderListReq query = ReserveDeskListReqRp::initialQuery(scope->read(storeIdProvider)->state(), day);
    query.endTime = sent.reserveTime + u" 23:59:59"_s;
    query.pageSize = 100;
    query.mobile = sent.mobile;
    saving_ = true;
    QPointer<ReserveDeskAdd> self(this);
    ReserveApi().reserveDeskOrderListGet(query).then(this, [self, sent, send](const auto& r) {
        if (!self) return;
        self->saving_ = false;
        const auto* read = r.taken();
        // The list could not be read, so nothing is known yet. `send` is not run and `lostCreate_`
        // stays, which makes the next save ask again.
        if (!read) {
            showDeskOutcomeUnknown(u"reserve.feedback.outcomeUnknownTitle"_s, u"reserve.feedback.createUnknown"_s);
            return;
        }
        // A booking of this phone number at this time, for this many, at
        // this table: maybe this one, maybe another terminal's.
        const QString at = sent.reserveTime + u' ' + sent.time.value_or(QString());
        const QList<ReserveDeskOrderListItem> rows = read->data ? read->data->list.value_or(QList<ReserveDeskOrderListItem>{})
                                                                : QList<ReserveDeskOrderListItem>{};
        for (const ReserveDeskOrderListItem& b : rows) {
            if (b.status == reserve_status::cancelled || b.mobile != sent.mobile || b.seats != sent.seats) continue;
            // The back-end may add a salutation to the contact, so "王" as sent has to match "王先生"
            // as listed; hence the comparison of the beginning alone.
            if (b.reserveTime.left(16) != at.left(16) || !b.contact.startsWith(sent.contact)) continue;
            // An area booking has no desk name to compare; for it the phone number, time, party
            // size and contact decide.
            if (sent.deskId > 0 && b.deskName != sent.deskName.value_or(QString())) continue;
            showDeskOutcomeUnknown(u"reserve.feedback.outcomeUnknownTitle"_s, u"reserve.feedback.createUnknownFound"_s,
                                   {{u"time"_s, reserveDeskTimeText(b.reserveTime)},
                                    {u"contact"_s, b.contact},
                                    {u"seats"_s, QString::number(b.seats)}});
            // `send` is not run here either: the cashier has to judge whether the booking found is
            // this one, and `lostCreate_` stays until a look-up finds none.
            return;
        }
        // None: it was never made.
        self->lostCreate_.reset();
        send();
    });
}

// The result is 1 when the booking was saved or its deposit paid. Leaving by the back arrow gives
// no such value, and without a route stack around `context` an empty one is ready at once.
Future<QVariant> openReserveBookingForm(QWidget* context, const QString& type, qint64 id) {
    KeloRouteStack* stack = KeloRouteStack::of(context);
    if (!stack) return Future<QVariant>::ready(QVariant());
    auto* form = new ReserveDeskAdd(type, id);
    // The form reads the page's notifiers through the page's scope.
    if (ProviderScope* scope = ProviderScope::of(context)) {
        ProviderScope* inner = ProviderScope::nested(scope, form);
        // The scope has to be attached before the page is pushed: the form builds itself at its
        // first show and does not try a second time.
        inner->attachTo(form);
    }
    return stack->pushPage(form);
}

}  // namespace kelo

#include "moc_reserve_booking_form.cpp"
