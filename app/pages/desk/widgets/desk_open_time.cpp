/*
 * Builds the line from two labels, the prefix with the opening time and the elapsed time in the
 * accent colour. The constructor works out both values once from the repository's `createTime`,
 * and after that each change notice runs read(), which does it again. retranslate() writes the
 * prefix from the kept `openTime_`, so a language switch needs no new reading.
 */
#include "pages/desk/widgets/desk_open_time.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/desk/desk_detail/desk_cost_time.h"
#include "pages/desk/desk_detail/desk_detail_repository.h"
#include "utils/clock.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_lines.h"
#include "widgets/common/kelo_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace kelo {

namespace {
constexpr int kOpenTimeCutWidth = 336;
}  // namespace

DeskOpenTime::DeskOpenTime(const QString& situation, QWidget* parent, std::function<QDateTime()> now)
    : QWidget(parent), now_(std::move(now)) {
    setObjectName(QStringLiteral("deskOpenTime"));
    DeskDetailRepository* detail = nullptr;
    // Without a scope or repository the line is still built, with an empty opening time and no
    // subscription.
    if (ProviderScope* scope = ProviderScope::of(parent ? parent : this)) detail = scope->read(deskDetailRepositoryProvider);
    QString createTime = detail ? detail->state().createTime : QString();
    // Cuts the five characters of "yyyy-": "2025-03-03 08:30:00" becomes "03-03 08:30:00". A text
    // of five characters or fewer, such as that of an order not loaded yet, gives an empty one.
    openTime_ = createTime.size() > 5 ? createTime.mid(5) : QString();
    elapsed_ = deskCostTimeGet(createTime, std::nullopt, now_ ? now_() : kelo::Clock::now());

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 10, 0, situation == QStringLiteral("settlement") ? 10 : 0);
    column->setSpacing(0);
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    prefix_ = keloLabel(QString(), 14, 400, KeloColor::text, this);
    elapsedLabel_ = keloLabel(elapsed_, 14, 400, KeloColor::accent, this);
    elapsedLabel_->setObjectName(QStringLiteral("deskOpenElapsed"));
    row->addWidget(prefix_);
    row->addWidget(elapsedLabel_);
    row->addStretch(1);
    column->addLayout(row);
    column->addSpacing(10);
    column->addWidget(new KeloCutLine({.width = kOpenTimeCutWidth, .margin = QMargins(0, 0, 0, 1)}, this));
    bindTexts(this, [this](const Translations&) { retranslate(); });
    // The order of a table just opened may still be on its way.
    if (detail) connect(detail, &Notifier::changed, this, &DeskOpenTime::read);
}

// Looks the repository up again through the scope instead of keeping a pointer to it. The elapsed
// time is measured against the clock at this moment.
void DeskOpenTime::read() {
    ProviderScope* scope = ProviderScope::of(this);
    DeskDetailRepository* detail = scope ? scope->read(deskDetailRepositoryProvider) : nullptr;
    if (!detail) return;
    const QString createTime = detail->state().createTime;
    openTime_ = createTime.size() > 5 ? createTime.mid(5) : QString();
    elapsed_ = deskCostTimeGet(createTime, std::nullopt, now_ ? now_() : kelo::Clock::now());
    elapsedLabel_->setText(elapsed_);
    retranslate();
}

void DeskOpenTime::retranslate() {
    const auto& tr = t().desk.serviceFee;
    prefix_->setText(tr.openTimePrefix(openTime_) + tr.elapsedPrefix);
}

// Joined from the labels, so it is what the row shows.
QString DeskOpenTime::lineText() const { return prefix_->text() + elapsedLabel_->text(); }

}  // namespace kelo

#include "moc_desk_open_time.cpp"
