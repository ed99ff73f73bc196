/*
 * Builds the finance section titles and the refresh control inside them. The refresher makes its
 * tap area first and hands it to a plain title, which becomes its parent and lays it out after the
 * text. A tap starts an animation whose values reach the glyph as turns and repaint it, and then
 * calls the refresh callback. The update time is kept beside its label so that the text can be
 * built again.
 */
#include "pages/finance/widgets/finance_title.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVariantAnimation>

namespace kelo {

using namespace Qt::StringLiterals;

FinanceTitle::FinanceTitle(const QString& title, QWidget* trailing, std::optional<QMargins> margins, QWidget* parent)
    : QWidget(parent) {
    setObjectName(u"FinanceTitle"_s);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(margins.value_or(QMargins(12, 12, 0, 12)));
    row->setSpacing(0);
    title_ = keloLabel(title, 14, 600, KeloColor::text, this);
    title_->setTextFormat(Qt::PlainText);
    title_->setFixedHeight(22);
    row->addWidget(title_);
    if (trailing) {
        trailing->setParent(this);
        row->addWidget(trailing);
    }
    row->addStretch(1);
}

void FinanceTitle::setTitle(const QString& title) { title_->setText(title); }
QString FinanceTitle::title() const { return title_->text(); }

FinanceGlyph::FinanceGlyph(KeloGlyph glyph, int size, const QColor& color, qreal turns, QWidget* parent)
    : QWidget(parent), glyph_(glyph), size_(size), color_(color), turns_(turns) {
    setFixedSize(size, size);
    // Mouse events pass through to the widget beneath, so a press on the refresh icon reaches the
    // tap area around it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void FinanceGlyph::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The origin moves to the centre before the rotation, so the glyph turns about its own middle
    // and not its corner. A turns value of 1.5 becomes 540 degrees, which leaves the glyph half a
    // turn from where it began.
    p.translate(width() / 2.0, height() / 2.0);
    p.rotate(turns_ * 360.0);
    const QRectF box(-size_ / 2.0, -size_ / 2.0, size_, size_);
    paintKeloGlyph(p, box, glyph_, color_);
}

FinanceTitleWithRefresher::FinanceTitleWithRefresher(const QString& title, const QString& updateTime,
                                                     std::function<void()> onRefresh, QWidget* parent)
    : QWidget(parent), updateTime_(updateTime), onRefresh_(std::move(onRefresh)) {
    setObjectName(u"FinanceTitleWithRefresher"_s);
    refresher_ = new KeloTapArea;
    refresher_->setObjectName(u"financeRefresher"_s);
    auto* row = new QHBoxLayout(refresher_);
    row->setContentsMargins(16, 0, 0, 0);
    row->setSpacing(12);
    updated_ = keloLabel(QString(), 14, 400, KeloColor::secondaryText, refresher_);
    updated_->setTextFormat(Qt::PlainText);
    row->addWidget(updated_);
    icon_ = new FinanceGlyph(KeloIcon::refresh, 20, KeloColor::accent, 0, refresher_);
    icon_->setObjectName(u"financeRefreshIcon"_s);
    row->addWidget(icon_);
    // A touch target of 40 around the small icon and text.
    refresher_->setMinimumHeight(40);
    connect(refresher_, &KeloTapArea::tapped, this, &FinanceTitleWithRefresher::tapRefresh);
    spin_ = new QVariantAnimation(this);
    spin_->setDuration(kSpinMs);
    spin_->setEasingCurve(QEasingCurve::OutCubic);
    connect(spin_, &QVariantAnimation::valueChanged, icon_, [this](const QVariant& v) { icon_->setTurns(v.toReal()); });

    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // With 3 above and below a tap area at least 40 high, the row needs at least 46.
    title_ = new FinanceTitle(title, refresher_, QMargins(12, 3, 0, 3), this);
    outer->addWidget(title_);
    // The label holds only the finished sentence, so the callback builds it again from the kept
    // time.
    bindTexts(this, [this](const Translations&) { setUpdateTime(updateTime_); });
}

void FinanceTitleWithRefresher::setTitle(const QString& title) { title_->setTitle(title); }

void FinanceTitleWithRefresher::setUpdateTime(const QString& updateTime) {
    updateTime_ = updateTime;
    updated_->setText(t().finance.shared.updatedAt(updateTime));
}

QString FinanceTitleWithRefresher::updateText() const { return updated_->text(); }

void FinanceTitleWithRefresher::tapRefresh() {
    // This is the target, not the angle on screen, so a tap in mid-spin reverses the icon.
    rotation_ = rotation_ == 0 ? 1.5 : 0;
    // Stopped before its ends change, then started from the angle on screen to avoid a jump: a tap
    // at 0.9 turns runs from 0.9 back to 0, again over kSpinMs.
    spin_->stop();
    spin_->setStartValue(icon_->turns());
    spin_->setEndValue(rotation_);
    spin_->start();
    // Calling an empty std::function would throw, so a title without a callback just spins.
    if (onRefresh_) onRefresh_();
}

}  // namespace kelo

#include "moc_finance_title.cpp"
