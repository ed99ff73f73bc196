/*
 * Builds the reservation page for wide screens: a filter bar on top, the booking list at the left,
 * and the chosen booking's detail and operator bar at the right. The page keeps little state of
 * its own; user actions write to the providers of its scope, and their change signals run the
 * rebuild methods, which read the state back and update the existing widgets. Bookings pass from
 * the list provider into a row snapshot, from which the list view builds, keys and updates its
 * cards by index. Nothing is built until the page is first shown, and the filter and list must
 * exist before the texts can be changed for another language.
 */
#include "pages/reserve/desk_ls/reserve_desk_ls.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/reserve/desk_ls/reserve_booking_form.h"
#include "pages/reserve/desk_ls/reserve_desk_detail.h"
#include "pages/reserve/state/reserve_list_state.h"
#include "provider/app_wide/app_state_providers.h"
#include "router/navigator.h"
#include "utils/json/model.h"
#include "widgets/business/global_menu.h"
#include "widgets/business/windows_title_bar.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_calendar_filter.h"
#include "widgets/common/kelo_form_input.h"
#include "widgets/common/kelo_icon.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_lines.h"
#include "widgets/common/kelo_listview.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_pull_refresh.h"
#include "widgets/common/kelo_radio_group.h"
#include "widgets/common/kelo_scaffold.h"
#include "widgets/common/kelo_tap_area.h"
#include "widgets/common/kelo_text_controller.h"
#include "widgets/common/kelo_text_field.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/kelo_touch_scroll.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>

namespace kelo {

using namespace Qt::StringLiterals;

namespace {

const QColor kListGround{0xF2, 0xF5, 0xF8};
const QColor kSelectedBorder{0x53, 0x69, 0xF8};
const QColor kSelectedFill{0xF6, 0xF7, 0xFF};
const QColor kCardBorder{0xE5, 0xE6, 0xEB};
const QColor kTagText{0xED, 0x7B, 0x2F};
const QColor kTagFill{0xFE, 0xF3, 0xE6};
constexpr QSize kPhoneBoxSize{200, 38};
// Taken off the box width to size the input: 200 - 48 + 4 gives a field 156 wide.
constexpr int kPhoneBoxChrome = 48;  // the search icon, gaps and padding around the text

// The range filter's face: 122 wide in Chinese, 142 in English.
int reserveRangeFaceWidth() { return LocaleSettings::instance().currentLocale() == AppLocale::en ? 142 : 122; }

// A white band with a thin line at one edge.
class ReserveBand : public QWidget {
public:
    // Only the top, bottom and right edges are drawn; a band given the left edge would show no
    // line.
    ReserveBand(QColor ground, Qt::Edge line, QWidget* parent = nullptr) : QWidget(parent), ground_(ground), line_(line) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), ground_);
        const QRect r = rect();
        // The line is painted inside the widget's own rectangle, over the ground, so a child
        // reaching that edge would cover it.
        if (line_ == Qt::BottomEdge) p.fillRect(QRect(0, r.height() - 1, r.width(), 1), KeloColor::fieldBorder);
        if (line_ == Qt::TopEdge) p.fillRect(QRect(0, 0, r.width(), 1), KeloColor::fieldBorder);
        if (line_ == Qt::RightEdge) p.fillRect(QRect(r.width() - 1, 0, 1, r.height()), KeloColor::fieldBorder);
    }

private:
    QColor ground_;
    Qt::Edge line_;
};

// One booking of the list: time and status, party and table, contact.
class ReserveDeskCard : public KeloTapArea {
public:
    // The blend starts at its final value, so a card built already selected appears marked at once
    // instead of fading in. The texts are set here and have no setters: a booking whose data or
    // language changes needs a new card, which the list gets through a new item key.
    ReserveDeskCard(const ReserveDeskOrderListItem& row, bool selected, QWidget* parent = nullptr)
        : KeloTapArea(parent), selected_(selected), mix_(selected ? 1 : 0), id_(row.id) {
        setObjectName(u"reserveCard%1"_s.arg(row.id));
        fade_ = new QVariantAnimation(this);
        fade_->setObjectName(u"reserveCardSelection"_s);
        fade_->setDuration(300);
        // Each step of the fade only moves the blend and asks for a repaint; both the border and
        // the fill are derived from it in paintEvent.
        connect(fade_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
            mix_ = v.toReal();
            update();
        });
        setFixedSize(ReserveDeskLs::cardWidth, ReserveDeskLs::cardHeight);
        const auto& tr = t().reserve.list;
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(12, 12, 12, 12);
        column->setSpacing(8);
        auto* line1 = new QHBoxLayout;
        line1->setSpacing(6);
        line1->addWidget(new KeloIconView(KeloIcon::clock, 16, KeloColor::text, this));
        line1->addWidget(keloLabel(reserveDeskTimeText(row.reserveTime), 14, 600, KeloColor::text, this));
        line1->addStretch(1);
        // The status colour is optional: a status without one falls back to the ordinary text
        // colour and gets no style sheet.
        const auto color = reserveDeskStatusColor(row.status);
        auto* status = keloLabel(reserveDeskStatusText(row.status), 14, 400,
                                 color ? QColor::fromRgba(*color) : KeloColor::text, this);
        status->setObjectName(u"reserveCardStatus"_s);
        if (color) status->setStyleSheet(u"color:%1;"_s.arg(QColor::fromRgba(*color).name()));
        line1->addWidget(status);
        column->addLayout(line1);
        auto* line2 = new QHBoxLayout;
        line2->setSpacing(6);
        auto* tag = keloLabel(tr.reserveTagShort, 12, 400, kTagText, this);
        tag->setFixedSize(20, 20);
        tag->setAlignment(Qt::AlignCenter);
        tag->setStyleSheet(u"background:#FEF3E6;border-radius:2px;"_s);
        line2->addWidget(tag);
        line2->addWidget(keloLabel(tr.peopleCount(QString::number(row.seats)), 14, 400, KeloColor::text, this));
        // The table name wins; a booking without a table shows its area instead.
        auto* place = new KeloElidedLabel(row.deskName.isEmpty() ? row.area : row.deskName, KeloTheme::font(14),
                                          KeloColor::text, this);
        line2->addWidget(place, 1);
        column->addLayout(line2);
        column->addWidget(new KeloDottedLine(310, this));
        auto* line3 = new QHBoxLayout;
        line3->setSpacing(6);
        auto* user = new KeloImage({.defaultImg = u"assets/images/common/default.usr.png"_s, .width = 20, .height = 20},
                                   this);
        line3->addWidget(user);
        auto* who = new KeloElidedLabel(row.contact + u"  "_s + row.mobile, KeloTheme::font(14), KeloColor::text, this);
        // At most 230, less where the mark at the end needs it (the English
        // "Not Ordered" does): the contact then ends in "…" before the mark.
        who->setMaximumWidth(230);
        who->setProperty("keloElides", true);
        line3->addWidget(who);
        line3->addStretch(1);
        // Whether goods were ordered is shown only for a booking that has a table; without one the
        // line ends after the contact.
        if (!row.deskName.isEmpty())
            line3->addWidget(keloLabel(row.existGoods ? tr.orderedGoods : tr.unorderedGoods, 12, 400,
                                       KeloColor::secondaryText, this));
        column->addLayout(line3);
    }

    qint64 bookingId() const { return id_; }
    // The mark fades from the card left to the card chosen; a card off
    // screen takes it at once.
    void setSelected(bool selected) {
        // Updates call this for cards whose choice did not change, so an equal value must return
        // here or it would restart a running fade.
        if (selected == selected_) return;
        selected_ = selected;
        // A running fade is stopped first, otherwise its next step would overwrite the blend that
        // settle() sets.
        fade_->stop();
        if (!isVisible()) return settle();
        // Starting from the present blend avoids a jump when the choice changes halfway: a card
        // left at 0.4 fades from 0.4 to 0, not from 1.
        fade_->setStartValue(mix_);
        fade_->setEndValue(selected ? 1.0 : 0.0);
        fade_->start();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(KeloTheme::blend(kCardBorder, kSelectedBorder, mix_), 1));
        p.setBrush(KeloTheme::blend(KeloColor::white, kSelectedFill, mix_));
        // Moved in by half a pixel so that the one pixel wide border lies wholly inside the widget
        // and is not cut at its edges.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    }
    void hideEvent(QHideEvent* event) override {
        KeloTapArea::hideEvent(event);
        // Stopping an animation leaves its last intermediate value, so settle() must follow, or
        // the card would come back half marked when shown again.
        if (fade_->state() == QAbstractAnimation::Running) {
            fade_->stop();
            settle();
        }
    }

private:
    // Jumps to the end state of the current choice without animation; the callers stop the fade
    // beforehand.
    void settle() {
        mix_ = selected_ ? 1 : 0;
        update();
    }

    bool selected_;
    qreal mix_;  // 0 plain, 1 selected
    QVariantAnimation* fade_ = nullptr;
    qint64 id_ = 0;
};

// A card and the gap below it, as one list item.
class ReserveCardSlot : public QWidget {
public:
    // Adding the card to the layout makes it a child of the slot, so the slot owns it and the
    // plain pointer stays valid as long as the slot lives.
    ReserveCardSlot(ReserveDeskCard* card, bool last, QWidget* parent = nullptr) : QWidget(parent), card_(card) {
        column_ = new QVBoxLayout(this);
        column_->addWidget(card);
        setLast(last);
    }
    ReserveDeskCard* card() const { return card_; }
    // The last card has no gap under it; a page added below gives it one.
    void setLast(bool last) {
        // The margin and the fixed height must change together: the card has a fixed size, so a
        // gap of 8 needs exactly 8 more of height.
        column_->setContentsMargins(12, 0, 12, last ? 0 : 8);
        setFixedHeight(ReserveDeskLs::cardHeight + (last ? 0 : 8));
    }

private:
    ReserveDeskCard* card_;
    QVBoxLayout* column_;
};

}  // namespace

ReserveDeskLs::ReserveDeskLs(QWidget* parent) : QWidget(parent) { setObjectName(u"ReserveDeskLs"_s); }

// The page can be shown many times, but the build and the first load run only once. The flag is
// set before build(), so a show event arriving during the build cannot start a second one.
void ReserveDeskLs::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (built_) return;
    built_ = true;
    build();
    // The day tabs load after the first frame.
    QTimer::singleShot(0, this, [this] {
        // The timer is bound to the page and does not fire once the page is destroyed. The
        // returned future is dropped on purpose: the answer reaches the page through the
        // provider's change signal.
        if (scope_) (void)scope_->read(reserveDeskDateRespProvider)->fetch();
    });
}

// The order matters here: the scope comes first because everything reads from it, the scaffold
// before buildBody(), which puts the body into it, and the language hook last, because retext()
// uses the widgets without null checks. The change handlers are connected before the body exists,
// which works because each rebuild method returns while its widgets are still null.
void ReserveDeskLs::build() {
    scope_ = reservePageScope(ProviderScope::of(this), this);
    scaffold_ = new KeloScaffold(nullptr, this);
    scaffold_->setBackgroundColor(KeloColor::white);
    scaffold_->setAppBar(new WindowsTitleBarContainer(u"reserve/desk-list"_s));
    scaffold_->setDrawer(new GlobalMenu);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scaffold_);

    auto* req = scope_->read(reserveDeskListReqRpProvider);
    auto* rows = scope_->read(reserveDeskListRpProvider);
    auto* days = scope_->read(reserveDeskDateRespProvider);
    auto* shown = scope_->read(reserveDeskDetailRpProvider);
    connect(days, &Notifier::changed, this, &ReserveDeskLs::rebuildTabs);
    // A changed request moves the chosen tab, the clear mark, the range and the caption. The list
    // is left alone until the rows themselves change.
    connect(req, &Notifier::changed, this, [this] {
        rebuildTabs();
        rebuildTitle();
    });
    connect(rows, &Notifier::changed, this, [this] {
        rebuildTitle();
        rebuildList();
    });
    connect(shown, &Notifier::changed, this, &ReserveDeskLs::markSelected);
    connect(rows, &ReserveDeskListRp::scrollToTop, this, [this] {
        if (!list_) return;
        // With no start value set, the animation begins at the scroll bar's current value. It
        // lasts 1 ms, so the list practically jumps to the top, and the object deletes itself when
        // it stops.
        auto* anim = new QPropertyAnimation(list_->scrollController(), "value", this);
        anim->setDuration(1);
        anim->setEndValue(0);
        anim->start(QAbstractAnimation::DeleteWhenStopped);
    });
    // Built once: the other language sets the texts of the widgets there are,
    // so a field being typed in, the list's place and a press stay.
    buildBody();
    onLocaleChanged(this, [this](const Translations&) { retext(); });
}

// Runs once. The filter and the list are made first, since the three rebuild calls at the end fill
// widgets they create; those calls show whatever state the providers already hold, without waiting
// for a change signal.
void ReserveDeskLs::buildBody() {
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(reserveDeskFilter());
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    row->addWidget(reserveDeskList());
    auto* right = new QVBoxLayout;
    right->setSpacing(0);
    detail_ = new ReserveDeskDetail(body);
    operator_ = new ReserveDeskOperator(body);
    // The detail takes all spare height, so the operator bar stays at the bottom of the pane.
    right->addWidget(detail_, 1);
    right->addWidget(operator_);
    row->addLayout(right, 1);
    column->addLayout(row, 1);
    scaffold_->setBody(body);
    rebuildTabs();
    rebuildTitle();
    rebuildList();
}

// Every widget touched directly here must have been made by buildBody(). Texts that depend on
// provider state are not set here but come from the rebuild calls at the end, which read the
// language anew.
void ReserveDeskLs::retext() {
    const auto& tr = t().reserve;
    filterTitle_->setText(tr.filter.title);
    phoneHint_->setText(tr.filter.phonePlaceholder);
    rangeFace_->setText(tr.filter.customDateRange);
    // The face and its filter are resized as a pair, for example from 122 to 142 when the language
    // becomes English; changing just one would leave them out of step.
    rangeFace_->setFixedSize(reserveRangeFaceWidth(), 38);
    range_->setFixedWidth(reserveRangeFaceWidth());
    range_->setLabel(tr.filter.reserveTimeLabel);
    ordersLabel_->setText(tr.title.reserveOrders);
    add_->setText(tr.list.addReserve);
    placeEmpty();
    rebuildTabs();
    rebuildTitle();
    // The cards are keyed with the language: each shows its booking anew.
    rebuildList();
}

// The empty list's picture and text, made once; a new language sets its text.
void ReserveDeskLs::placeEmpty() {
    const QString text = t().reserve.list.empty + u"     "_s;
    if (empty_) {
        empty_->setText(text);
        return;
    }
    empty_ = new KeloNoData({.text = text,
                             .textFont = KeloTheme::font(16),
                             .textColor = KeloColor::secondaryText,
                             .image = u"assets/images/order/empty.order.png"_s,
                             .imageSize = {90, 100},
                             .spacing = 15},
                            listColumn_);
    empty_->setObjectName(u"reserveListEmpty"_s);
    empty_->setContentsMargins(0, 0, 0, 40);
    // The cast is unchecked and relies on reserveDeskList() giving this column a vertical box
    // layout.
    auto* column = static_cast<QVBoxLayout*>(listColumn_->layout());
    column->insertWidget(column->indexOf(list_) + 1, empty_, 1);
}

QWidget* ReserveDeskLs::reserveDeskFilter() {
    const auto& tr = t().reserve.filter;
    auto* bar = new ReserveBand(KeloColor::white, Qt::BottomEdge);
    bar->setObjectName(u"reserveFilter"_s);
    bar->setFixedHeight(112);
    auto* column = new QVBoxLayout(bar);
    column->setContentsMargins(12, 0, 12, 0);
    column->setSpacing(0);
    auto* title = keloLabel(tr.title, 16, 600, KeloColor::text, bar);
    filterTitle_ = title;
    title->setFixedHeight(60);
    column->addWidget(title);
    auto* line = new QHBoxLayout;
    line->setSpacing(8);
    // The day tabs scroll sideways when a week is wider than their room.
    auto* tabScroll = new QScrollArea(bar);
    tabScroll->setFrameShape(QFrame::NoFrame);
    // The scroll area does not size its content, so rebuildTabs() has to give the host a fixed
    // size each time the tabs change.
    tabScroll->setWidgetResizable(false);
    tabScroll->setFixedHeight(46);
    tabScroll->setStyleSheet(u"background:transparent;"_s);
    keloTouchScroll(tabScroll);
    tabsHost_ = new QWidget;
    auto* tabsRow = new QHBoxLayout(tabsHost_);
    tabsRow->setContentsMargins(0, 0, 0, 0);
    tabScroll->setWidget(tabsHost_);
    line->addWidget(tabScroll, 1);

    // The search box, 200 × 38 in both languages. Its hint is drawn over the
    // empty field and wraps onto a second line when one does not hold it
    // (the English one), so it shows whole in the box.
    auto* box = new QWidget(bar);
    box->setObjectName(u"reservePhoneBox"_s);
    box->setFixedSize(kPhoneBoxSize);
    box->setAttribute(Qt::WA_StyledBackground);
    box->setStyleSheet(u"#reservePhoneBox{border:1px solid #E5E6EB;border-radius:4px;background:#FFFFFF;}"_s);
    auto* boxGrid = new QGridLayout(box);
    boxGrid->setContentsMargins(8, 0, 4, 0);
    boxGrid->setHorizontalSpacing(4);
    boxGrid->setVerticalSpacing(0);
    boxGrid->addWidget(new KeloIconView(KeloIcon::search, 14, KeloColor::secondaryText, box), 0, 0);
    auto* input = new KeloFormInput({.size = {kPhoneBoxSize.width() - kPhoneBoxChrome + 4, 36},
                                     .placeholder = u" "_s,  // the hint is drawn over the field
                                     .keyboardType = KeloInputType::number,
                                     .maxLength = 11,
                                     .bordered = false,
                                     .padding = QMargins(0, 0, 0, 0)},
                                    box);
    input->setObjectName(u"reservePhoneInput"_s);
    // Kept for the hint, which watches the field's text.
    search_ = input->field();
    boxGrid->addWidget(input, 0, 1);
    auto* hint = new QLabel(tr.phonePlaceholder, box);
    hint->setObjectName(u"reservePhoneHint"_s);
    hint->setTextFormat(Qt::PlainText);
    hint->setWordWrap(true);
    hint->setFont(KeloTheme::font(12));
    hint->setStyleSheet(u"color:%1;background:transparent;"_s.arg(KeloColor::placeholder.name()));
    // The hint lies over the field, so it must let presses through, or a tap on it would not reach
    // the input.
    hint->setAttribute(Qt::WA_TransparentForMouseEvents);
    hint->setContentsMargins(2, 0, 0, 0);
    // Shares the grid cell of the input; being created later, it is stacked above it.
    boxGrid->addWidget(hint, 0, 1, Qt::AlignVCenter);
    phoneHint_ = hint;
    // Follows the text itself rather than the focus, so the hint also returns when the clear mark
    // empties the field. It is called once by hand because the signal comes only with a change.
    auto showHint = [hint, field = search_] { hint->setVisible(field->text().isEmpty()); };
    connect(search_->controller(), &KeloTextController::textChanged, hint, showHint);
    showHint();
    line->addWidget(box);
    auto* clear = new KeloTapArea(bar);
    clear->setObjectName(u"reservePhoneClear"_s);
    clear->setFixedSize(38, 38);
    auto* clearRow = new QHBoxLayout(clear);
    clearRow->setContentsMargins(0, 0, 0, 0);
    clearRow->addWidget(new KeloIconView(KeloIcon::closeCircle, 18, KeloColor::secondaryText, clear), 0, Qt::AlignCenter);
    clear->hide();
    clear_ = clear;
    line->addWidget(clear);
    // The number reaches the request only when submitted, not with each key, and with surrounding
    // spaces removed.
    connect(input, &KeloFormInput::submitted, this, [this](const QString& text) {
        if (scope_) scope_->read(reserveDeskListReqRpProvider)->set(u"mobile"_s, text.trimmed());
    });
    // Both steps are needed: emptying the field does not submit it, so the request would otherwise
    // keep the old number and go on filtering by it.
    connect(clear, &KeloTapArea::tapped, this, [this, input] {
        input->controller()->setText(QString());
        if (scope_) scope_->read(reserveDeskListReqRpProvider)->set(u"mobile"_s, QString());
    });
    // The range filter is its bordered face, 122 wide in Chinese and 142 in
    // English, always reading "Custom Date Range"; its title is the filter's
    // label, which a face takes the place of. The picker opens on the range chosen.
    const int faceWidth = reserveRangeFaceWidth();
    auto* rangeFace = keloLabel(tr.customDateRange, 14, 400, KeloColor::text, nullptr);
    rangeFace_ = rangeFace;
    rangeFace->setObjectName(u"reserveRangeFace"_s);
    rangeFace->setFixedSize(faceWidth, 38);
    rangeFace->setAlignment(Qt::AlignCenter);
    rangeFace->setStyleSheet(u"QLabel#reserveRangeFace{border:1px solid #E5E6EB;border-radius:4px;background:#FFFFFF;}"_s);
    range_ = new KeloCalendarFilter({.label = tr.reserveTimeLabel,
                                     .width = faceWidth,
                                     .child = rangeFace,
                                     .dateOnly = true},
                                    static_cast<QWidget*>(bar));
    range_->setObjectName(u"reserveRange"_s);
    connect(range_, &KeloCalendarFilter::changed, this, [this](const QList<QDateTime>& dates) {
        // A range needs both ends; a change carrying fewer than two dates is ignored and the
        // present request stays.
        if (dates.size() < 2 || !scope_) return;
        scope_->read(reserveDeskDateRespProvider)->chooseRange(dates.first(), dates.last());
    });
    line->addWidget(range_);
    column->addLayout(line);
    column->addStretch(1);
    return bar;
}

// The caption and the total start empty and are filled by rebuildTitle(); only the label between
// them has a text of its own, which retext() replaces.
QWidget* ReserveDeskLs::reserveDeskListTitle(QWidget* parent) {
    auto* title = new QWidget(parent);
    title->setFixedHeight(44);
    auto* titleRow = new QHBoxLayout(title);
    titleRow->setContentsMargins(12, 0, 12, 0);
    caption_ = keloLabel(QString(), 14, 600, KeloColor::text, title);
    caption_->setObjectName(u"reserveListCaption"_s);
    caption_->setTextFormat(Qt::PlainText);
    titleRow->addWidget(caption_);
    titleRow->addStretch(1);
    ordersLabel_ = keloLabel(t().reserve.title.reserveOrders, 14, 400, KeloColor::text, title);
    titleRow->addWidget(ordersLabel_);
    total_ = keloLabel(QString(), 14, 700, KeloColor::text, title);
    total_->setObjectName(u"reserveListTotal"_s);
    titleRow->addWidget(total_);
    return title;
}

// Makes the column in the order title, list, empty picture, add bar. The list view asks for its
// items through callbacks that work by index on the row snapshot, so they are meaningful only for
// the rows last taken by rebuildList().
QWidget* ReserveDeskLs::reserveDeskList() {
    auto* columnHost = new ReserveBand(kListGround, Qt::RightEdge);
    listColumn_ = columnHost;
    columnHost->setObjectName(u"reserveListColumn"_s);
    columnHost->setFixedWidth(listWidth);
    auto* column = new QVBoxLayout(columnHost);
    // One pixel is kept free at the right so that the children do not cover the line the band
    // paints there.
    column->setContentsMargins(0, 0, 1, 0);
    column->setSpacing(0);
    column->addWidget(reserveDeskListTitle(columnHost));
    // The callbacks hold a guarded pointer, so one that runs after the page is gone gets null and
    // returns an empty widget, an empty key or a false result.
    QPointer<ReserveDeskLs> self(this);
    list_ = new KeloListview(
        {.padding = QMargins(0, 0, 0, 12),
         .itemBuilder = [self](int i) -> QWidget* { return self ? self->buildCard(i) : new QWidget; },
         .itemExtent = cardHeight + 8,
         .itemKey = [self](int i) { return self ? self->itemKey(i) : QString(); },
         .itemUpdater = [self](QWidget* item, int i) {
             if (self) self->updateCard(item, i);
         }},
        columnHost);
    list_->setObjectName(u"reserveList"_s);
    // The cards lie on the column's grey ground.
    list_->viewport()->setAutoFillBackground(false);
    // Pulling the list down loads page 1 of the query again.
    refresher_ = new KeloPullRefresh(list_, [self]() -> Future<bool> {
        if (!self || !self->scope_) return Future<bool>::ready(false);
        return self->scope_->read(reserveDeskListRpProvider)->reFetch();
    });
    // The page passes on only the scroll position and its maximum; the decision whether to load
    // more lies with the list provider.
    connect(list_, &KeloListview::loadMore, this, [this] {
        if (!scope_) return;
        QScrollBar* bar = list_->scrollController();
        scope_->read(reserveDeskListRpProvider)->scrolled(bar->value(), bar->maximum());
    });
    column->addWidget(list_, 1);
    placeEmpty();
    addBar_ = new ReserveBand(KeloColor::white, Qt::TopEdge, columnHost);
    addBar_->setFixedHeight(64);
    auto* addRow = new QHBoxLayout(addBar_);
    addRow->setContentsMargins(13, 10, 13, 10);
    add_ = new KeloButton({.type = KeloButtonType::primary, .text = t().reserve.list.addReserve, .size = {334, 44},
                           .fontSize = 16, .fontWeight = 600},
                          addBar_);
    add_->setObjectName(u"reserveAddButton"_s);
    addRow->addWidget(add_);
    connect(add_, &KeloTapArea::tapped, this, &ReserveDeskLs::openForm);
    column->addWidget(addBar_);
    ProviderScope* root = ProviderScope::of(this);
    StoreInfoRp* store = root ? root->read(storeInfoRpProvider) : nullptr;
    // The bar shows only while the store's reservation desk is open, and stays hidden when no
    // store provider is found. It is evaluated once now and again at each store change; the
    // connection ends with the bar.
    auto addShown = [this, store] { addBar_->setVisible(store && store->state().reserveDeskOpen); };
    addShown();
    if (store) connect(store, &Notifier::changed, addBar_, addShown);
    return columnHost;
}

// The form answers later, when the page may already be gone, hence the guarded pointer. Only the
// result 1 loads the days again; an empty result converts to 0 and does nothing.
void ReserveDeskLs::openForm() {
    if (!scope_) return;
    QPointer<ReserveDeskLs> self(this);
    openReserveBookingForm(this, u"add"_s, 0).then(this, [self](const QVariant& result) {
        if (self && result.toInt() == 1 && self->scope_) (void)self->scope_->read(reserveDeskDateRespProvider)->fetch();
    });
}

// Besides the tabs, this sets the clear mark and the dates of the range filter, since all three
// mirror the same request. It does nothing before the tab host exists.
void ReserveDeskLs::rebuildTabs() {
    if (!scope_ || !tabsHost_) return;
    const auto& days = scope_->read(reserveDeskDateRespProvider)->state();
    const QString week = scope_->read(reserveDeskListReqRpProvider)->state().week.value_or(QString());
    QList<KeloRadioOption> options;
    for (const ReserveDeskOrderListDate& d : days)
        options << KeloRadioOption{.label = reserveDayTabLabel(d.week), .subLabel = d.date, .count = int(std::min<qint64>(d.orderNum, 1000)),
                                   .width = 80, .value = d.week};
    // One group for the page: new days, counts or a new choice are shown on
    // it, so a finger on a tab while the days answer still chooses that tab.
    if (!tabs_) {
        tabs_ = new KeloRadioGroup({.options = options, .value = week, .fontSize = 12}, tabsHost_);
        tabs_->setObjectName(u"reserveDayTabs"_s);
        tabsHost_->layout()->addWidget(tabs_);
        connect(tabs_, &KeloRadioGroup::changed, this, [this](const QVariant& value) {
            if (scope_) scope_->read(reserveDeskDateRespProvider)->choose(value.toString());
        });
    } else {
        // The options go in before the value, so that the chosen day is already among them when it
        // is set.
        tabs_->setOptions(options);
        tabs_->setValue(week);
    }
    // The host takes the size the tabs ask for, as the scroll area does not fit it; without this,
    // added days would not widen the scrollable room.
    tabsHost_->setFixedSize(tabs_->sizeHint());
    const auto& req = scope_->read(reserveDeskListReqRpProvider)->state();
    // Depends on the number in the request, not on the typed text: digits not yet submitted do not
    // bring up the mark.
    if (clear_) clear_->setVisible(!req.mobile.isEmpty());
    // The range filter shows dates only when a span is set and no day is chosen; with a day chosen
    // it is emptied, so the tabs and the range never both look active.
    if (range_) range_->setDates(req.timeSpan && week.isEmpty() ? *req.timeSpan : QList<QDateTime>{});
}

void ReserveDeskLs::rebuildTitle() {
    if (!scope_ || !caption_) return;
    const auto& req = scope_->read(reserveDeskListReqRpProvider)->state();
    // A day's caption, its date and the day's label, in the screen's language.
    QString caption = req.timeText.value_or(QString());
    const QString week = req.week.value_or(QString());
    // Only the day at the end is replaced, and the space before it stays: with the day "Mon",
    // "05-12 Mon" loses its last 3 characters and gets the label after "05-12 ". A caption without
    // that ending is shown as it came.
    if (!week.isEmpty() && caption.endsWith(u' ' + week)) caption = caption.chopped(week.size()) + reserveDayTabLabel(week);
    caption_->setText(caption);
    total_->setText(QString::number(scope_->read(reserveDeskListRpProvider)->total));
}

// The rows and the selection are copied before the list view is updated, because its callbacks
// read these copies. An empty result hides the list, shows the picture and gives 0 items, so not
// even the footer is built.
void ReserveDeskLs::rebuildList() {
    if (!scope_ || !list_) return;
    rows_ = scope_->read(reserveDeskListRpProvider)->state();
    selected_ = scope_->read(reserveDeskDetailRpProvider)->orderId;
    empty_->setVisible(rows_.isEmpty());
    list_->setVisible(!rows_.isEmpty());
    // The last item is the footer line: more to load, or the end. A card
    // whose booking stays keeps its widget (a press on it, the list's place).
    list_->updateItems(rows_.isEmpty() ? 0 : int(rows_.size()) + 1);
}

// A card is keyed by what it shows, in the screen's language; the footer by
// its text.
QString ReserveDeskLs::itemKey(int i) const {
    const QString language = LocaleSettings::instance().currentLocale().languageCode();
    if (i == rows_.size()) {
        // The footer's key changes when the last page arrives, so its text is made anew instead of
        // staying at loading.
        const bool more = scope_ && scope_->read(reserveDeskListRpProvider)->hasMore;
        return u"footer/"_s + (more ? u"more/"_s : u"end/"_s) + language;
    }
    if (i < 0 || i > rows_.size()) return QString();
    return QString::fromUtf8(json::toText(rows_[i])) + u'/' + language;
}

// Brings a kept widget up to date with what its key does not cover. If a list of 20 grows to 40,
// card 19 stops being last and gets its gap of 8. The footer's index equals the row count, so it
// returns at the first check.
void ReserveDeskLs::updateCard(QWidget* item, int i) {
    if (i < 0 || i >= rows_.size()) return;
    auto* slot = dynamic_cast<ReserveCardSlot*>(item);
    if (!slot) return;
    slot->setLast(i == int(rows_.size()) - 1);
    slot->card()->setSelected(rows_[i].id == selected_);
}

// The booking shown changed: the cards on screen follow it in place, so a
// finger already on the list keeps its drag (no card is built anew under it).
void ReserveDeskLs::markSelected() {
    if (!scope_ || !list_) return;
    selected_ = scope_->read(reserveDeskDetailRpProvider)->orderId;
    list_->forEachBuiltItem([this](int, QWidget* item) {
        // The card class has no meta-object of its own, so the search can only ask for its base
        // type and the cast picks out the cards. The footer has none and is passed over.
        for (KeloTapArea* tap : item->findChildren<KeloTapArea*>())
            if (auto* card = dynamic_cast<ReserveDeskCard*>(tap)) card->setSelected(card->bookingId() == selected_);
    });
}

// Called by the list view for one index of the current snapshot. The index equal to the row count
// gives the footer; one outside the rows gives an empty widget, so the view always has something
// to place.
QWidget* ReserveDeskLs::buildCard(int i) {
    if (i == rows_.size()) {
        const bool more = scope_ && scope_->read(reserveDeskListRpProvider)->hasMore;
        auto* footer = keloLabel(more ? t().reserve.list.loadingMore : t().reserve.list.noMore, 14, 400,
                                 KeloColor::secondaryText, nullptr);
        footer->setObjectName(u"reserveListFooter"_s);
        footer->setAlignment(Qt::AlignCenter);
        footer->setFixedHeight(40);
        return footer;
    }
    if (i < 0 || i > rows_.size()) return new QWidget;
    const ReserveDeskOrderListItem& row = rows_[i];
    auto* card = new ReserveDeskCard(row, row.id == selected_);
    // The id is copied for the tap handler: the row reference points into the snapshot, which the
    // next rebuildList() replaces while the card may live on.
    const qint64 id = row.id;
    QPointer<ReserveDeskLs> self(this);
    // The tap only tells the detail provider which booking to show. The card does not mark itself;
    // markSelected() does so for all built cards when that provider reports its change.
    connect(card, &KeloTapArea::tapped, card, [self, id] {
        if (self && self->scope_) self->scope_->read(reserveDeskDetailRpProvider)->show(id);
    });
    return new ReserveCardSlot(card, i == int(rows_.size()) - 1);
}

// Returns null when the booking is not in the list or its card is not built at the moment, so
// callers must check. The card belongs to its slot and may be deleted by a later list update, so
// the pointer should not be kept.
QWidget* ReserveDeskLs::cardOf(qint64 bookingId) const {
    // Among the built items only: a card dropped by an update waits for its
    // deletion out of sight.
    QWidget* found = nullptr;
    if (list_)
        list_->forEachBuiltItem([&](int, QWidget* item) {
            if (auto* slot = dynamic_cast<ReserveCardSlot*>(item); slot && slot->card()->bookingId() == bookingId)
                found = slot->card();
        });
    return found;
}

}  // namespace kelo

#include "moc_reserve_desk_ls.cpp"
