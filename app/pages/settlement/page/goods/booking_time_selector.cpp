/*
 * Shows a booking row and its drop-down, both fed from the current confirm answer. The selector
 * owns the state (day and time index) and the picker is a view of it: a row tap goes to the
 * selector, which moves the indices and has the picker rebuilt on the next event loop turn. A
 * final tap runs selectTime, which stores the choice, confirms the order again and closes the
 * picker. Each change of the answer or the sale runs refresh, which updates visibility and an open
 * panel.
 */
#include "pages/settlement/page/goods/booking_time_selector.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "widgets/common/kelo_icon.h"
#include "widgets/common/kelo_keyed_children.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/kelo_touch_scroll.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace kelo {

namespace {

constexpr int kDayColumnWidth = 96;
// The stored and transmitted form of "as soon as possible". It is compared as is and translated
// just for display.
const QString kNow = QStringLiteral("now");

struct BookingTexts {
    QString title, now, today;
    QString monthDay(const QString& month, const QString& day) const { return monthDayFn(month, day); }
    std::function<QString(const QString&, const QString&)> monthDayFn;
};

// The plain texts are copied now, while the month and day function calls t() each time it runs.
BookingTexts textsOf(BookingTimeType type) {
    const auto& g = t().settlement.goodsList;
    if (type == BookingTimeType::selfFetch) {
        const auto& tr = g.selfFetchBookingTime;
        return {tr.title, tr.now, tr.today, [](const QString& m, const QString& d) {
                    return t().settlement.goodsList.selfFetchBookingTime.monthDay(m, d);
                }};
    }
    const auto& tr = g.eatInBookingTime;
    return {tr.title, tr.now, tr.today, [](const QString& m, const QString& d) {
                return t().settlement.goodsList.eatInBookingTime.monthDay(m, d);
            }};
}

// Gives nullptr for an empty list, otherwise the nearest entry: index 7 in a list of 3 gives entry
// 2. This keeps an old index usable after a new answer shortens the list. The pointer goes into
// the list, so the list must outlive it.
template <typename T>
const T* clampedAt(const QList<T>& list, int index) {
    if (list.isEmpty()) return nullptr;
    return &list[std::clamp(index, 0, int(list.size()) - 1)];
}

// One row of a column: its label on one line, the highlighted one in the accent colour.
class BookingRow : public KeloTapArea {
public:
    BookingRow(const QString& label, bool highlighted, QWidget* parent)
        : KeloTapArea(parent), label_(label), highlighted_(highlighted) {
        setFixedHeight(BookingTimePicker::itemHeight);
        setProperty("keloElides", true);
    }
    const QString& label() const { return label_; }
    int index() const { return index_; }
    // The entry at `index` now: a kept row follows the list in place.
    void show(const QString& label, bool highlighted, int index) {
        // Set before the early return, because a row can move without changing its look and a tap
        // must still report its new place.
        index_ = index;
        if (label == label_ && highlighted == highlighted_) return;
        label_ = label;
        highlighted_ = highlighted;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        if (highlighted_ || isPressed()) p.fillRect(rect(), KeloColor::accentLight);
        const QFont f = KeloTheme::font(14, highlighted_ ? 600 : 400);
        p.setFont(f);
        p.setPen(highlighted_ ? KeloColor::accent : KeloColor::text);
        const QRect box = rect().adjusted(12, 0, -8, 0);
        p.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, keloElide(f, label_, box.width()));
    }

private:
    QString label_;
    bool highlighted_;
    int index_ = 0;
};

// One column of the drop-down, made once: its rows are keyed by their
// labels, so a new answer or a day tap keeps the rows that stay and the
// place the column is scrolled to.
class BookingColumn : public QScrollArea {
public:
    // A width of 0 leaves the column flexible, so the layout shares the remaining panel width.
    BookingColumn(std::function<void(int)> onTap, int width, QWidget* parent)
        : QScrollArea(parent), onTap_(std::move(onTap)) {
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(true);
        keloTouchScroll(this);
        auto* host = new QWidget;
        auto* col = new QVBoxLayout(host);
        col->setContentsMargins(0, 0, 0, 0);
        col->setSpacing(0);
        col->addStretch(1);
        rows_ = new KeloKeyedChildren(col, this);
        setWidget(host);
        if (width > 0) setFixedWidth(width);
    }
    void show(const QStringList& labels, int highlighted) {
        QWidget* host = widget();
        rows_->update(
            labels,
            [&, this, host](int i) -> QWidget* {
                auto* r = new BookingRow(labels[i], i == highlighted, host);
                r->show(labels[i], i == highlighted, i);
                // The index is read from the row at tap time, not captured, since a kept row may
                // have moved since it was made.
                connect(r, &KeloTapArea::tapped, this, [this, r] {
                    if (onTap_) onTap_(r->index());
                });
                // Qt leaves a child added to a visible parent hidden until it is shown. The call
                // is qualified because BookingRow's own show() hides QWidget's.
                if (host->isVisible()) r->QWidget::show();
                return r;
            },
            [&](QWidget* w, int i) { static_cast<BookingRow*>(w)->show(labels[i], i == highlighted, i); });
        // Three rows give 144; seven would give 336 and are capped at 288, six rows, with the rest
        // reached by scrolling. An empty column keeps the height of one row.
        setFixedHeight(std::min(BookingTimePicker::maxColumnHeight,
                                int(std::max<qsizetype>(1, labels.size())) * BookingTimePicker::itemHeight));
    }

private:
    std::function<void(int)> onTap_;
    KeloKeyedChildren* rows_;
};

}  // namespace

// A key "Y-05-01" passes "05" and "01" on, zeros included. A text with fewer than three parts is
// returned unchanged.
QString bookingDayLabel(const AppBookItem& day, BookingTimeType type) {
    const BookingTexts tx = textsOf(type);
    if (day.key == tx.today || day.key == u"今天") return tx.today;
    const QString text = day.key.isEmpty() ? day.value : day.key;
    const QStringList parts = text.split(u'-');
    if (parts.size() < 3) return text;
    return tx.monthDay(parts[1], parts[2]);
}

// A "now" entry drops the day. Otherwise a day value "D" and an item value "12:30" give "D 12:30";
// without a day the trim removes the leading blank.
QString bookingChoiceText(const AppBookItem* day, const AppBookItem& item) {
    if (item.value == kNow) return kNow;
    return QString((day ? day->value : QString()) + u' ' + item.value).trimmed();
}

// The order type alone does not suffice: the store must also allow booking for that type and offer
// at least one day.
bool bookingSelectorShown(BookingTimeType type, qint64 bagOrderType, const OrderConfirmModel* m) {
    if (!m) return false;
    const bool selfFetch = type == BookingTimeType::selfFetch;
    if (bagOrderType != (selfFetch ? 0 : 1)) return false;
    const OrderConfirmStore& s = m->store;
    return selfFetch ? s.canSelffetchBook && !s.selffetchBookData.isEmpty() : s.canEatInBook && !s.eatInBookData.isEmpty();
}

BookingTimeSelector::BookingTimeSelector(BookingTimeType type, SettlementEnv env, QWidget* parent)
    : KeloTapArea(parent), type_(type), env_(std::move(env)) {
    setFixedHeight(rowHeight);
    connect(this, &KeloTapArea::tapped, this, &BookingTimeSelector::showOverlay);
    if (env_.checkout.confirm) connect(env_.checkout.confirm.data(), &Notifier::changed, this, &BookingTimeSelector::refresh);
    if (env_.saleChanged) connect(env_.saleChanged.data(), &Notifier::changed, this, &BookingTimeSelector::refresh);
    bindTexts(this, [this](const Translations&) { update(); });
    refresh();
}

BookingTimeSelector::~BookingTimeSelector() {
    // The picker is a child of the window, not of this widget, so it would otherwise stay behind.
    // The QPointer is null if the window has already deleted it.
    if (picker_) picker_->deleteLater();
}

const OrderConfirmStore* BookingTimeSelector::store() const {
    const OrderConfirmModel* m = env_.answer();
    return m ? &m->store : nullptr;
}

const QList<AppBookItem>& BookingTimeSelector::days() const {
    // The method returns a reference, so the empty result needs storage that outlives the call.
    static const QList<AppBookItem> none;
    const OrderConfirmStore* s = store();
    if (!s) return none;
    return type_ == BookingTimeType::selfFetch ? s->selffetchBookData : s->eatInBookData;
}

// Precision 0 shows the third column, and 1 makes a tap on a time complete the choice. Without an
// answer it is 0.
qint64 BookingTimeSelector::precision() const {
    const OrderConfirmStore* s = store();
    if (!s) return 0;
    return type_ == BookingTimeType::selfFetch ? s->selffetchBookPrecision : s->eatInBookPrecision;
}

QString BookingTimeSelector::stored() const {
    CheckoutSideState* side = env_.side();
    if (!side) return kNow;
    return side->bookingTimeFor(type_ == BookingTimeType::eatIn);
}

QString BookingTimeSelector::shownText() const {
    const QString s = stored();
    return s == kNow ? textsOf(type_).now : s;
}

void BookingTimeSelector::refresh() {
    // Without a callback the bag counts as takeout (0).
    const qint64 bagType = env_.bagOrderType ? env_.bagOrderType() : 0;
    const bool shown = bookingSelectorShown(type_, bagType, env_.answer());
    setVisible(shown);
    if (!shown && picker_) {
        // Closed after the current turn, as the selector goes.
        QPointer<BookingTimeSelector> self(this);
        QTimer::singleShot(0, this, [self] {
            if (self) self->hideOverlay();
        });
    }
    // An open panel follows the new answer at once; its rows must not go on offering times that
    // are gone.
    if (picker_) picker_->rebuildPanel();
    update();
}

void BookingTimeSelector::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const BookingTexts tx = textsOf(type_);
    const QFont f = KeloTheme::font(14, 400);
    p.setFont(f);
    p.setPen(KeloColor::text);
    const int titleWidth = keloTextWidth(f, tx.title);
    p.drawText(QRect(0, 0, titleWidth, height()), Qt::AlignLeft | Qt::AlignVCenter, tx.title);
    // The arrow points up while the drop-down is open.
    const QFont arrowFont = keloIconFont(12);
    p.setFont(arrowFont);
    p.setPen(KeloColor::secondaryText);
    const QRect arrow(width() - 14, 0, 14, height());
    p.drawText(arrow, Qt::AlignCenter, (isOpen() ? KeloIcon::arrowUp : KeloIcon::arrowDown).text());
    p.setFont(f);
    p.setPen(isOpen() || isPressed() ? KeloColor::accent : KeloColor::text);
    // Room left for the time after the title, a gap of 12, the arrow and a gap of 4. With a width
    // of 300 and a title of 60 it is 300 - 60 - 12 - 14 - 4 = 210; longer text is elided.
    const int room = width() - titleWidth - 12 - arrow.width() - 4;
    p.drawText(QRect(titleWidth + 12, 0, room, height()), Qt::AlignRight | Qt::AlignVCenter, keloElide(f, shownText(), room));
}

// Works as a toggle, since a tap on the row runs it whether or not the picker is open.
void BookingTimeSelector::showOverlay() {
    if (picker_) return hideOverlay();
    // With "now" stored, the picker starts at the first day and time. With a booked time, the
    // indices of the last taps are kept.
    if (stored() == kNow) dayIndex_ = timeIndex_ = 0;
    QWidget* host = window();
    picker_ = new BookingTimePicker(this, host);
    // A child added to a window already on screen must be shown explicitly, and raised to lie
    // above its siblings.
    picker_->show();
    picker_->raise();
    update();
}

void BookingTimeSelector::hideOverlay() {
    if (picker_) {
        picker_->hide();
        // Deletion is deferred because this can run inside the picker's own mouse press or a row's
        // tap. Clearing the pointer makes isOpen() false at once, so the arrow turns with the next
        // paint.
        picker_->deleteLater();
        picker_ = nullptr;
    }
    update();
}

void BookingTimeSelector::rebuildPickerLater() {
    // After the tap has run: a row that is no longer listed goes with the update.
    QPointer<BookingTimePicker> picker = picker_;
    QTimer::singleShot(0, this, [picker] {
        if (picker) picker->rebuildPanel();
    });
}

// Each day has its own times, so the time goes back to the first. Nothing is stored until a time
// or minute completes the choice.
void BookingTimeSelector::dayTap(int index) {
    dayIndex_ = index;
    timeIndex_ = 0;
    rebuildPickerLater();
    update();
}

void BookingTimeSelector::timeTap(int index) {
    timeIndex_ = index;
    rebuildPickerLater();
    update();
    // At other precisions this tap just moves the highlight and refills the finer column; at 1 the
    // time itself is the choice.
    if (precision() != 1) return;
    const AppBookItem* day = clampedAt(days(), dayIndex_);
    const QList<AppBookItem> times = day ? day->children : QList<AppBookItem>{};
    // A day without times gives nullptr and nothing is stored.
    if (const AppBookItem* item = clampedAt(times, timeIndex_)) selectTime(day, *item);
}

// Unlike day and time, the tapped index is not clamped: one past the end is ignored rather than
// booking a neighbouring entry. The stored text joins the day's value and the minute entry's
// value, so the time entry's own value does not appear in it.
void BookingTimeSelector::minuteTap(int index) {
    const AppBookItem* day = clampedAt(days(), dayIndex_);
    const QList<AppBookItem> times = day ? day->children : QList<AppBookItem>{};
    const AppBookItem* time = clampedAt(times, timeIndex_);
    const QList<AppBookItem> minutes = time ? time->children : QList<AppBookItem>{};
    if (index >= 0 && index < minutes.size()) selectTime(day, minutes[index]);
}

// The side state and the request are written before orderConfirm, so that the new confirmation can
// carry the chosen time. An empty text goes into the request as "now".
void BookingTimeSelector::selectTime(const AppBookItem* day, const AppBookItem& item) {
    const QString text = bookingChoiceText(day, item);
    const bool eatIn = type_ == BookingTimeType::eatIn;
    if (CheckoutSideState* side = env_.side()) side->setBookingTime(eatIn, text);
    if (env_.checkout.request) env_.checkout.request->state().bookingTime = text.isEmpty() ? kNow : text;
    // The confirm call uses 2 for dine-in, while the bag's order type uses 1; takeout is 0 in
    // both.
    if (env_.checkout.confirm) env_.checkout.confirm->orderConfirm({.orderType = eatIn ? 2 : 0});
    hideOverlay();
}

BookingTimePicker::BookingTimePicker(BookingTimeSelector* selector, QWidget* window) : QWidget(window), selector_(selector) {
    setGeometry(window->rect());
    // The layer is not in a layout, so it watches the window to follow its size.
    window->installEventFilter(this);
    panel_ = new QWidget(this);
    panel_->setObjectName(QStringLiteral("bookingPanel"));
    panel_->setAttribute(Qt::WA_StyledBackground);
    panel_->setStyleSheet(QStringLiteral("#bookingPanel{background:white;border:1px solid #E5E6EB;border-radius:8px;}"));
    // The layer starts at the window's top left corner, so window coordinates also serve as
    // positions within it. The panel begins 12 to the right of the row's left edge and overlaps
    // its bottom by 12.
    const QPoint origin = selector->mapTo(window, QPoint(0, selector->height()));
    panel_->move(origin.x() + 12, origin.y() - 12);
    // The three columns are made once; rebuildPanel brings their entries up to date.
    auto* row = new QHBoxLayout(panel_);
    row->setContentsMargins(1, 1, 1, 1);
    row->setSpacing(0);
    // The picker can outlive its selector until the deferred deletion runs, so taps go through a
    // guarded pointer.
    QPointer<BookingTimeSelector> sel = selector_;
    days_ = new BookingColumn([sel](int i) { if (sel) sel->dayTap(i); }, kDayColumnWidth, panel_);
    times_ = new BookingColumn([sel](int i) { if (sel) sel->timeTap(i); }, 0, panel_);
    minutes_ = new BookingColumn([sel](int i) { if (sel) sel->minuteTap(i); }, 0, panel_);
    row->addWidget(days_, 0, Qt::AlignTop);
    row->addWidget(times_, 1, Qt::AlignTop);
    row->addWidget(minutes_, 1, Qt::AlignTop);
    rebuildPanel();
}

// isHidden() reports the column's own flag, so the answer is right even before the picker is on
// screen, when isVisible() would be false.
bool BookingTimePicker::showsDays() const { return !days_->isHidden(); }
bool BookingTimePicker::showsMinutes() const { return !minutes_->isHidden(); }
QWidget* BookingTimePicker::dayColumn() const { return showsDays() ? days_ : nullptr; }
QWidget* BookingTimePicker::minuteColumn() const { return showsMinutes() ? minutes_ : nullptr; }

// Reads everything afresh from the answer, so it can be called after any change. The selector's
// indices are clamped for reading but not written back. The constructor calls it too, before the
// picker is shown.
void BookingTimePicker::rebuildPanel() {
    if (!selector_) return;
    const OrderConfirmModel* m = selector_->env_.answer();
    const QList<AppBookItem> days = m ? (selector_->type() == BookingTimeType::selfFetch ? m->store.selffetchBookData
                                                                                       : m->store.eatInBookData)
                                      : QList<AppBookItem>{};
    const AppBookItem* day = clampedAt(days, selector_->dayIndex_);
    const QList<AppBookItem> times = day ? day->children : QList<AppBookItem>{};
    const AppBookItem* time = clampedAt(times, selector_->timeIndex_);
    const QList<AppBookItem> minutes = time ? time->children : QList<AppBookItem>{};
    const QString today = textsOf(selector_->type()).today;
    const bool showDays = days.size() > 1 || (days.size() == 1 && days.first().key != today);
    const qint64 precision = selector_->precision();
    QStringList dayLabels, timeLabels, minuteLabels;
    for (const AppBookItem& d : days) dayLabels << bookingDayLabel(d, selector_->type());
    for (const AppBookItem& x : times) timeLabels << x.key;
    for (const AppBookItem& x : minutes) minuteLabels << x.key;
    static_cast<BookingColumn*>(days_)->show(showDays ? dayLabels : QStringList{},
                                             std::clamp(selector_->dayIndex_, 0, int(days.size()) - 1));
    days_->setVisible(showDays);
    // A highlight of -1 matches no row, which suits an empty list.
    static_cast<BookingColumn*>(times_)->show(
        timeLabels, times.isEmpty() ? -1 : std::clamp(selector_->timeIndex_, 0, int(times.size()) - 1));
    // No minute is highlighted, as a tap on one completes the choice and closes the panel.
    static_cast<BookingColumn*>(minutes_)->show(precision == 0 ? minuteLabels : QStringList{}, -1);
    minutes_->setVisible(precision == 0);
    int h = 0;
    // Each column fixed its height in show(), so maximumHeight() is that height even before the
    // layout has run. Hidden columns don't count.
    for (QWidget* c : {days_, times_, minutes_})
        if (!c->isHidden()) h = std::max(h, c->maximumHeight());
    // The 2 covers the layout's margins of 1 at top and bottom: columns of 144 and 240 give a
    // panel of 242.
    panel_->setFixedSize(panelWidth, h + 2);
    // Kept inside the window.
    QPoint at = panel_->pos();
    // Leaves 8 to the window's bottom and right edges: a window of 600 and a panel of 242 allow a
    // top of at most 350. The start is the current place, so a panel moved up for a long list
    // stays there when the list shrinks.
    at.setY(std::min(at.y(), height() - panel_->height() - 8));
    at.setX(std::min(at.x(), width() - panelWidth - 8));
    panel_->move(at);
    // Applies the new column sizes now rather than at the next layout pass.
    if (panel_->layout()) panel_->layout()->activate();
}

void BookingTimePicker::mousePressEvent(QMouseEvent* event) {
    // A tap outside the panel closes the drop-down.
    if (!panel_->geometry().contains(event->position().toPoint()) && selector_) selector_->hideOverlay();
}

bool BookingTimePicker::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
    // The event is observed, not consumed, so the window still handles its own resize.
    return QWidget::eventFilter(watched, event);
}

}  // namespace kelo

#include "moc_booking_time_selector.cpp"
