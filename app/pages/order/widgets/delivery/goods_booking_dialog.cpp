/*
 * Lets the cashier pick a bookable day and one of its time slots, then sends both for the order.
 * Two dates are kept apart: the shown year and month decide which cells the grid holds, while the
 * chosen day, month and year are what gets sent. A tap travels from the grid to tapCell, which
 * loads the day's slots and, for a day of a neighbouring month, also switches the month. The grid
 * keeps no data of its own: it reads cells and looks back from the dialog each time it paints.
 */
#include "pages/order/widgets/delivery/goods_booking_dialog.h"

#include "i18n/translations.h"
#include "pages/order/api/order_api.h"
#include "utils/format/date_format.h"
#include "widgets/common/kelo_flow_layout.h"
#include "widgets/common/kelo_form_select.h"
#include "widgets/common/kelo_keyed_children.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_tap_area.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/kelo_touch_scroll.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kelo {

namespace {

// Shared by the weekday headings and the day grid, which keeps the headings above their columns.
constexpr int kBookingCellGap = 12;
constexpr int kBookingRowGap = 8;
constexpr int kBookingSlotGap = 12;

// A slot box: the text centred, the chosen one with an accent border and a light accent fill.
class BookingSlotBox : public KeloTapArea {
public:
    BookingSlotBox(const QString& text, bool chosen, QWidget* parent) : KeloTapArea(parent), text_(text), chosen_(chosen) {
        setFixedSize(GoodsBookingDialog::kSlot);
        setObjectName(QStringLiteral("bookingSlot"));
        setAccessibleName(text);
    }
    bool chosen() const { return chosen_; }
    void setChosen(bool chosen) {
        // An unchanged state skips the repaint, as showSlots sets the look of kept boxes on every
        // pass.
        if (chosen_ == chosen) return;
        chosen_ = chosen;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The half pixel inset centres the one pixel border on the pixels, so it is neither
        // blurred nor cut at the edge.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(QPen(chosen_ ? KeloColor::accent : KeloColor::fieldBorder, 1));
        p.setBrush(chosen_ ? KeloColor::accentLight : KeloColor::white);
        p.drawRoundedRect(box, 4, 4);
        QFont f = font();
        f.setPixelSize(14);
        p.setFont(f);
        p.setPen(chosen_ ? KeloColor::accent : KeloColor::text);
        p.drawText(rect(), Qt::AlignCenter, text_);
    }

private:
    QString text_;
    bool chosen_;
};

QStringList bookingMonthNames() {
    const auto& m = t().order.bookingDialog.months;
    return {m.jan, m.feb, m.mar, m.apr, m.may, m.jun, m.jul, m.aug, m.sep, m.oct, m.nov, m.dec};
}

// Sunday comes first, matching the columns that paddedDays fills.
QStringList bookingWeekdayNames() {
    const auto& w = t().order.bookingDialog.weekdays;
    return {w.sun, w.mon, w.tue, w.wed, w.thu, w.fri, w.sat};
}

}  // namespace

// The bookable test and the slot lookup both compare this text with bookingDate for equality, so
// its format has to match the order's dates character for character.
QString GoodsBookingDialog::dateKey(int year, int month, QStringView day) {
    return QString::number(year) + u'-' + zeroAdd(QString::number(month)) + u'-' + zeroAdd(day);
}

// Fills whole weeks from Sunday to Saturday. March 2024 starts on a Friday, so five days from 25
// February lead, 31 follow, and 1 to 6 April close the last row: 42 cells in six rows.
QList<GoodsBookingDialog::OrderDetailGoodsBookingTime> GoodsBookingDialog::paddedDays(
    int year, int month, const QList<kelo::OrderDetailGoodsBookingTime>& bookable) {
    QList<OrderDetailGoodsBookingTime> out;
    const QDate first(year, month, 1);
    // A month outside 1 to 12 gives an empty list, and the grid then has no height.
    if (!first.isValid()) return out;
    auto isBookable = [&](int y, int m, int d) {
        const QString key = dateKey(y, m, QString::number(d));
        for (const auto& b : bookable)
            if (b.bookingDate == key) return true;
        return false;
    };
    // Whether a cell can be tapped depends only on the bookable dates, so leading and trailing
    // days of other months can be open too.
    auto cell = [&](const QDate& date, bool current, const char* position) {
        out.append({.day = QString::number(date.day()),
                    .year = date.year(),
                    .month = date.month(),
                    .isCurrentMonth = current,
                    .disabled = !isBookable(date.year(), date.month(), date.day()),
                    .position = QString::fromLatin1(position)});
    };
    // Monday 1 … Sunday 7: a month starting on a Sunday gets a full leading row.
    const int lead = first.dayOfWeek();
    for (int i = lead; i >= 1; --i) cell(first.addDays(-i), false, "prev");
    for (int d = 1; d <= first.daysInMonth(); ++d) cell(QDate(year, month, d), true, "current");
    const QDate next = first.addMonths(1);
    // Counts the days left up to Saturday from the weekday of the next month's first day: Monday
    // gives 6, Saturday 1. A Sunday gives 0, as the month already ended on a full row.
    const int trail = 7 - next.dayOfWeek();
    for (int d = 0; d < trail; ++d) cell(next.addDays(d), false, "next");
    return out;
}

GoodsBookingDialog::GoodsBookingDialog(const OrderDetailModel& order, QDate today, QWidget* parent)
    : KeloAlertCustom({.height = kHeight, .width = kWidth, .titleKey = {QStringLiteral("order.bookingDialog.title")}},
                      {.onConfirm = [this] { confirm(); }}, parent),
      order_(order),
      today_(today) {
    const auto& tr = t().order.bookingDialog;
    shownYear_ = today_.year();
    shownMonth_ = today_.month();

    auto* body = new QWidget;
    auto* h = new QHBoxLayout(body);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(20);

    auto* left = new QWidget(body);
    auto* lv = new QVBoxLayout(left);
    lv->setContentsMargins(0, 0, 0, 0);
    lv->setSpacing(8);
    lv->addWidget(keloLabel(tr.selectDate, 14, 500, KeloColor::text, left));
    auto* box = new QWidget(left);
    box->setObjectName(QStringLiteral("bookingDateBox"));
    box->setFixedSize(kDateBox);
    box->setStyleSheet(QStringLiteral("#bookingDateBox { border: 1px solid #E5E6EB; border-radius: 4px; }"));
    auto* bv = new QVBoxLayout(box);
    bv->setContentsMargins(19, 6, 19, 2);
    bv->setSpacing(0);
    auto* selects = new QHBoxLayout;
    selects->setSpacing(8);
    QList<KeloFormSelectOption> months;
    const QStringList monthNames = bookingMonthNames();
    for (int m = 1; m <= 12; ++m) months.append({monthNames[m - 1], m});
    monthSelect_ = new KeloFormSelect({.options = months, .value = shownMonth_, .size = {80, 38}, .resetOnValueChange = true}, box);
    // Only the current year and the next can be selected.
    const int year = today_.year();
    yearSelect_ = new KeloFormSelect(
        {.options = {{QString::number(year), year}, {QString::number(year + 1), year + 1}}, .value = shownYear_, .size = {80, 38}, .resetOnValueChange = true},
        box);
    // Each select changes its own half of the shown month and passes the other half on as it
    // stands. The chosen day is not touched.
    connect(monthSelect_, &KeloFormSelect::changed, this, [this](const QVariant& v) { showMonth(shownYear_, v.toInt()); });
    connect(yearSelect_, &KeloFormSelect::changed, this, [this](const QVariant& v) { showMonth(v.toInt(), shownMonth_); });
    selects->addWidget(monthSelect_);
    selects->addWidget(yearSelect_);
    selects->addStretch(1);
    bv->addLayout(selects);
    bv->addSpacing(6);
    auto* heads = new QHBoxLayout;
    heads->setSpacing(kBookingCellGap);
    for (const QString& w : bookingWeekdayNames()) {
        auto* head = keloLabel(w, 12, 400, KeloColor::secondaryText, box);
        // As wide as a grid cell, so each heading sits over its column.
        head->setFixedSize(kCell, 18);
        head->setAlignment(Qt::AlignCenter);
        heads->addWidget(head);
    }
    heads->addStretch(1);
    bv->addLayout(heads);
    bv->addSpacing(4);
    grid_ = new GoodsBookingDayGrid(this, box);
    bv->addWidget(grid_);
    bv->addStretch(1);
    lv->addWidget(box);
    lv->addStretch(1);
    h->addWidget(left);

    auto* right = new QWidget(body);
    auto* rv = new QVBoxLayout(right);
    rv->setContentsMargins(0, 0, 0, 0);
    rv->setSpacing(8);
    rv->addWidget(keloLabel(tr.selectTimeSlot, 14, 500, KeloColor::text, right));
    auto* scroll = new QScrollArea(right);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    keloTouchScroll(scroll);
    slotHost_ = new QWidget;
    slotBoxes_ = new KeloKeyedChildren(new KeloFlowLayout(slotHost_, kBookingSlotGap, kBookingRowGap), this);
    scroll->setWidget(slotHost_);
    rv->addWidget(scroll, 1);
    h->addWidget(right, 1);
    setContentWidget(body);

    // Comes last because it sets both selects and resizes the grid, which must exist by then.
    computePaddedDays();
    refresh();
}

// Built from the chosen date, not the shown month, so browsing to another month after a tap
// doesn't alter what is sent.
QString GoodsBookingDialog::chosenDate() const {
    return QString::number(chosenYear_) + u'-' + zeroAdd(QString::number(chosenMonth_)) + u'-' + zeroAdd(chosenDay_);
}

QWidget* GoodsBookingDialog::slotBox(int index) const { return slotBoxes_->at(index); }

// The order of the tests decides: a day that can't be booked looks unavailable even when it is
// today, and an open day of a neighbouring month looks outside whatever its number. The index must
// lie within cells_.
GoodsBookingDialog::CellLook GoodsBookingDialog::cellLook(int index) const {
    const auto& c = cells_[index];
    if (c.disabled) return CellLook::unavailable;
    if (!c.isCurrentMonth) return CellLook::outside;
    // The chosen day is matched by its number alone: on another month the
    // same day number is drawn chosen too.
    if (c.day == chosenDay_) return CellLook::chosen;
    if (c.day == QString::number(today_.day())) return CellLook::today;
    return CellLook::plain;
}

void GoodsBookingDialog::showMonth(int year, int month) {
    // Also ends the round trip if setting the selects in computePaddedDays reports a change, since
    // the shown month is already stored by then.
    if (year == shownYear_ && month == shownMonth_) return;
    shownYear_ = year;
    shownMonth_ = month;
    computePaddedDays();
}

// To be called after any change of the shown month. The cells are replaced before the grid is laid
// out again, because its size comes from their count.
void GoodsBookingDialog::computePaddedDays() {
    cells_ = paddedDays(shownYear_, shownMonth_, order_.goodsBookingTime);
    monthSelect_->setValue(shownMonth_);
    yearSelect_->setValue(shownYear_);
    grid_->relayout();
    refresh();
}

void GoodsBookingDialog::tapCell(int index) {
    // The grid passes on taps on disabled cells as well; they are turned away here.
    if (index < 0 || index >= cells_.size() || cells_[index].disabled) return;
    const auto c = cells_[index];
    chosenDay_ = c.day;
    chosenMonth_ = c.month;
    chosenYear_ = c.year;
    const QString key = dateKey(c.year, c.month, c.day);
    // The old slots go first, so a day without an entry ends with an empty list. If a date is
    // listed twice, the first entry counts.
    slots_.clear();
    for (const auto& b : order_.goodsBookingTime)
        if (b.bookingDate == key) {
            slots_ = b.bookingTimeInterval;
            break;
        }
    showSlots();
    // Tapping a padding cell moves the view: with March 2024 shown, a tap on 2 April makes April
    // the shown month and rebuilds the cells, where that day is now a current one.
    if (c.year != shownYear_ || c.month != shownMonth_) {
        shownYear_ = c.year;
        shownMonth_ = c.month;
        computePaddedDays();
    } else {
        refresh();
    }
}

void GoodsBookingDialog::tapSlot(int index) {
    // Covers the -1 that indexOf gives for a box no longer in the list.
    if (index < 0 || index >= slots_.size()) return;
    chosenSlot_ = slots_[index];
    showSlots();
    refresh();
}

void GoodsBookingDialog::showSlots() {
    // Keyed by the slot's text: a slot that stays keeps its box (a press on
    // it, the list's place), only its chosen look is set again.
    slotBoxes_->update(
        slots_,
        [this](int i) {
            auto* b = new BookingSlotBox(slots_[i], slots_[i] == chosenSlot_, slotHost_);
            // The index is looked up at the tap, not stored, because a kept box can stand at
            // another position once a different day's slots are loaded.
            connect(b, &KeloTapArea::tapped, this, [this, b] { tapSlot(int(slotBoxes_->children().indexOf(b))); });
            return b;
        },
        [this](QWidget* w, int i) { static_cast<BookingSlotBox*>(w)->setChosen(slots_[i] == chosenSlot_); });
}

// A repaint is enough, as paintEvent asks cellLook for every cell again; only a new set of cells
// needs relayout.
void GoodsBookingDialog::refresh() { grid_->update(); }

// Each tap sends the choice as it stands: the change sets the order's day and
// slot, so a second one while the first goes only sets them again. The first
// success closes the dialog; a later answer finds it gone. A lost answer may
// have set them: the dialog closes as done, so the order is read again, and
// the cashier is told it is not confirmed.
void GoodsBookingDialog::confirm() {
    const OrderUpdateGoodsBookingDateReq req{
        .goodsBookingDate = chosenDate(), .goodsBookingTimeInterval = chosenSlot_, .orderId = order_.id};
    QPointer<GoodsBookingDialog> self(this);
    OrderApi().updateGoodsBookingDate(req).then(this, [self](const ApiOutcome<BaseApiModel>& r) {
        if (!self) return;
        if (r.unknown()) {
            // The route stack is fetched before the pop, since the dialog may be gone afterwards
            // and can't be used to find it; the toast then shows on the stack.
            QPointer<KeloRouteStack> stack = KeloRouteStack::of(self);
            KeloNavigator::pop(self, 1);
            if (stack) stack->showToast(t().order.operator_.outcomeUnknownToast);
            return;
        }
        // Refused, the dialog stays as it is: the HTTP client has shown the message.
        if (r.taken()) KeloNavigator::pop(self, 1);
    });
}

GoodsBookingDayGrid::GoodsBookingDayGrid(GoodsBookingDialog* dialog, QWidget* parent) : QWidget(parent), dialog_(dialog) {
    setObjectName(QStringLiteral("bookingDayGrid"));
}

// Cells run row by row, seven to a row. Index 9 is column 2 of row 1, so it starts two cells and
// two gaps from the left and one cell and one gap from the top. Painting and hit testing both use
// this, so they can't drift apart.
QRect GoodsBookingDayGrid::cellRect(int index) const {
    const int col = index % 7;
    const int row = index / 7;
    return {col * (GoodsBookingDialog::kCell + kBookingCellGap), row * (GoodsBookingDialog::kCell + kBookingRowGap),
            GoodsBookingDialog::kCell, GoodsBookingDialog::kCell};
}

QSize GoodsBookingDayGrid::sizeHint() const {
    // Rounds up to whole rows: 42 cells give 6. With no cells there are 0 rows, the gap term turns
    // negative, and qMax holds the height at 0.
    const int rows = (int(dialog_->cells().size()) + 6) / 7;
    return {7 * GoodsBookingDialog::kCell + 6 * kBookingCellGap,
            qMax(0, rows * GoodsBookingDialog::kCell + (rows - 1) * kBookingRowGap)};
}

// Months differ in their number of rows, so the fixed size is set again along with the repaint.
void GoodsBookingDayGrid::relayout() {
    setFixedSize(sizeHint());
    update();
}

void GoodsBookingDayGrid::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QFont f = font();
    f.setPixelSize(12);
    p.setFont(f);
    const auto& cells = dialog_->cells();
    for (int i = 0; i < cells.size(); ++i) {
        QColor fill = KeloColor::white;
        QColor ink = KeloColor::text;
        switch (dialog_->cellLook(i)) {
        case GoodsBookingDialog::CellLook::unavailable:
            fill = KeloColor::disabledFill;
            ink = KeloColor::placeholder;
            break;
        case GoodsBookingDialog::CellLook::chosen:
            fill = KeloColor::accent;
            ink = KeloColor::white;
            break;
        case GoodsBookingDialog::CellLook::today:
            fill = KeloColor::accentLight;
            ink = KeloColor::accent;
            break;
        case GoodsBookingDialog::CellLook::plain:
            break;
        case GoodsBookingDialog::CellLook::outside:
            ink = KeloColor::secondaryText;
            break;
        }
        const QRect r = cellRect(i);
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawRoundedRect(r, 4, 4);
        p.setPen(ink);
        p.drawText(r, Qt::AlignCenter, cells[i].day);
    }
}

// A release in a gap between cells matches nothing and is ignored.
void GoodsBookingDayGrid::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    for (int i = 0; i < dialog_->cells().size(); ++i)
        if (cellRect(i).contains(at)) {
            // tapCell may replace the cells being looped over, so the loop must end right after
            // it.
            dialog_->tapCell(i);
            return;
        }
}

// True means the dialog closed with 1, which confirm does both for an accepted change and for a
// lost answer; closing it in another way gives false. True is therefore a reason to read the order
// again, not proof that the booking was changed.
Future<bool> showGoodsBookingDialog(const QWidget* context, const OrderDetailModel& order) {
    return toDialogResult(KeloNavigator::showDialog(context, new GoodsBookingDialog(order)))
        .map([](const DialogResult& r) { return r == 1; });
}

}  // namespace kelo

#include "moc_goods_booking_dialog.cpp"
