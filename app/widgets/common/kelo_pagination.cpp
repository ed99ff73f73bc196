/*
 * Draws the pager's buttons and turns each tap into a page change. Taps go through changePage,
 * which clamps the page, derives the window of numbers from it, refreshes the numbered buttons and
 * only then emits pageChanged. setPages takes the same path without the signal, so an owner can
 * call it from its pageChanged handler without starting a loop. The window and the highlighted
 * button both follow from the current page and the button count, so these must be up to date
 * before rebuildPages runs.
 */
#include "widgets/common/kelo_pagination.h"

#include "widgets/common/kelo_tap_area.h"
#include "widgets/common/kelo_theme.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <functional>

namespace kelo {

namespace {

enum class PagerIcon { first, previous, next, last };

// A white square control with a 1-pixel #D5D6DB border and an accent chevron
// (with a bar for the first and last page).
class ControlButton : public KeloTapArea {
public:
    ControlButton(PagerIcon icon, QWidget* parent) : KeloTapArea(parent), icon_(icon) {
        setMinimumSize(32, 32);
        setFixedSize(32, 32);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillRect(rect(), KeloColor::white);
        p.setPen(QPen(KeloColor::controlBorder, 1));
        // The half-pixel inset centres the 1-pixel pen on whole pixels; on the bare edge,
        // antialiasing would smear it over two.
        p.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
        const bool left = icon_ == PagerIcon::first || icon_ == PagerIcon::previous;
        const qreal cx = width() / 2.0;
        const qreal cy = height() / 2.0;
        QPen pen(KeloColor::accent, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        p.setPen(pen);
        // The sign s mirrors one drawing for both directions. At width 32 the centre is 16:
        // pointing left, the tip is at 13 and the arms end at 18; pointing right, they are at 19
        // and 14.
        const qreal s = left ? 1 : -1;
        const qreal tip = cx - s * 3;
        QPainterPath chevron(QPointF(tip + s * 5, cy - 5));
        chevron.lineTo(tip, cy);
        chevron.lineTo(tip + s * 5, cy + 5);
        if (icon_ == PagerIcon::first || icon_ == PagerIcon::last) {
            // Moves the chevron away from its bar: for the first page the bar stands at 11 and the
            // tip goes from 13 to 15.
            chevron.translate(s * 2, 0);
            const qreal barX = cx - s * 5;
            p.drawLine(QPointF(barX, cy - 5.5), QPointF(barX, cy + 5.5));
        }
        p.drawPath(chevron);
    }

private:
    PagerIcon icon_;
};

// A numbered page button: 32 × 32 inside a margin of 4, radius 4, no press
// highlight. The current page is filled with the accent.
class PageButton : public KeloTapArea {
public:
    PageButton(int number, bool current, QWidget* parent)
        : KeloTapArea(parent), number_(number), current_(current) {
        // The width may shrink from 40 to 8 when the row is short of space, while the height stays
        // 40. At 8 the two margins of 4 leave no box, and paintEvent draws nothing.
        setMinimumSize(8, 40);
        setMaximumSize(40, 40);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        setFont(KeloTheme::font(14));
    }
    QSize sizeHint() const override { return {40, 40}; }
    int number() const { return number_; }
    void setNumber(int number, bool current) {
        if (number == number_ && current == current_) return;
        number_ = number;
        current_ = current;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(4, 4, -4, -4);
        if (box.width() <= 0) return;
        p.setPen(QPen(KeloColor::controlBorder, 1));
        p.setBrush(current_ ? KeloColor::accent : KeloColor::white);
        p.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
        p.setFont(font());
        p.setPen(current_ ? KeloColor::white : KeloColor::accent);
        p.drawText(box, Qt::AlignCenter, QString::number(number_));
    }

private:
    int number_;
    bool current_;
};

}  // namespace

KeloPageWindow KeloPageWindow::of(int page, int n) {
    n = std::max(1, n);
    // Adding n before the second modulo keeps the remainder non-negative for a negative page too.
    const int r = ((page % n) + n) % n;
    KeloPageWindow w;
    // A multiple of n is the last page of its window, not the first of the next. With n = 10, page
    // 10 gives start 0 (pages 1 to 10) and page 11 gives start 10 (pages 11 to 20).
    w.rangeStart = r != 0 ? (page / n) * n : page - n;
    w.rangeEnd = w.rangeStart + n;
    return w;
}

int KeloPageWindow::buttonCount(int pageTotal, int n) const {
    if (pageTotal < 1) return 0;  // no pages: no numbers (owners hide the pager then)
    // A total below rangeEnd means the last window is only partly filled: 23 pages with n = 10
    // show 3 buttons in the window 20 to 30, but 10 in the window 10 to 20.
    return pageTotal < rangeEnd ? pageTotal % std::max(1, n) : n;
}

KeloPagination::KeloPagination(const KeloPaginationSpec& spec, QWidget* parent)
    : QWidget(parent), spec_(spec), current_(spec.currentPage) {
    // Must come before the first use of the count: isCurrentButton divides by it without a check
    // of its own.
    spec_.pageButtonCount = std::max(1, spec_.pageButtonCount);
    window_ = KeloPageWindow::of(current_, spec_.pageButtonCount);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    first_ = new ControlButton(PagerIcon::first, this);
    previous_ = new ControlButton(PagerIcon::previous, this);
    next_ = new ControlButton(PagerIcon::next, this);
    last_ = new ControlButton(PagerIcon::last, this);
    pageRow_ = new QHBoxLayout;
    pageRow_->setSpacing(0);
    row->addStretch(1);
    row->addWidget(first_);
    row->addSpacing(4);
    row->addWidget(previous_);
    row->addSpacing(1);
    row->addLayout(pageRow_, 0);
    row->addSpacing(1);
    row->addWidget(next_);
    row->addSpacing(1);
    row->addWidget(last_);
    connect(first_, &KeloTapArea::tapped, this, [this] { changePage(0); });
    connect(previous_, &KeloTapArea::tapped, this, [this] { changePage(current_ - 1); });
    connect(next_, &KeloTapArea::tapped, this, [this] { changePage(current_ + 1); });
    // The total is read at the tap, so a count set later through setPages is followed.
    connect(last_, &KeloTapArea::tapped, this, [this] { changePage(spec_.pageTotal); });
    setFixedHeight(40);
    rebuildPages();
}

bool KeloPagination::isCurrentButton(int i) const {
    const int n = spec_.pageButtonCount;
    // Pages count from 1 and buttons from 0: with n = 10, page 10 is button 9 and page 11 is
    // button 0.
    return i == (((current_ - 1) % n) + n) % n;
}

void KeloPagination::changePage(int page) {
    if (page < 1) page = 1;
    if (page > spec_.pageTotal) page = spec_.pageTotal;
    current_ = page;
    window_ = KeloPageWindow::of(current_, spec_.pageButtonCount);
    rebuildPages();
    // Emitted last, so a handler already sees the new page, window and buttons.
    emit pageChanged(current_);
}

void KeloPagination::setPages(int pageTotal, int currentPage) {
    spec_.pageTotal = pageTotal;
    current_ = std::clamp(currentPage, 1, std::max(1, pageTotal));
    window_ = KeloPageWindow::of(current_, spec_.pageButtonCount);
    rebuildPages();
}

void KeloPagination::rebuildPages() {
    // The buttons there are show the window's numbers (a press on one goes
    // on); only the count that differs is made or dropped.
    const int count = window_.buttonCount(spec_.pageTotal, spec_.pageButtonCount);
    while (pages_.size() > count) {
        KeloTapArea* b = pages_.takeLast();
        pageRow_->removeWidget(b);
        b->hide();
        // Deletion is deferred because this can run inside the tapped signal of the very button
        // being dropped, when the owner lowers the total from its pageChanged handler.
        b->deleteLater();
    }
    for (int i = 0; i < count; ++i) {
        if (i < pages_.size()) {
            // The cast holds because pages_ is filled only below, with PageButton objects.
            static_cast<PageButton*>(pages_[i])->setNumber(pageNumberAt(i), isCurrentButton(i));
            continue;
        }
        auto* b = new PageButton(pageNumberAt(i), isCurrentButton(i), this);
        // The number is read from the button at the tap, not captured, since a reused button
        // changes its number when the window moves.
        connect(b, &KeloTapArea::tapped, this, [this, b] { changePage(b->number()); });
        pageRow_->addWidget(b);
        pages_.append(b);
    }
}

}  // namespace kelo

#include "moc_kelo_pagination.cpp"
