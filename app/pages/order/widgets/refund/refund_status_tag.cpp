/*
 * Builds a tag of an icon and one line of text whose bubble explains the state of a refund. The
 * public constructor turns the abnormal type and reason into a Look and delegates, so one Look
 * feeds the content, the bubble's text and width, and the values behind the getters. Resting the
 * pointer on the tag starts a single-shot timer that ends in the same onTap call as a tap.
 */
#include "pages/order/widgets/refund/refund_status_tag.h"

#include "i18n/translations.h"
#include "widgets/common/kelo_icon.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_theme.h"

#include <QHBoxLayout>
#include <QTimer>

#include <algorithm>

namespace kelo {

namespace {

const QColor kRefundingOrange{0xED, 0x7B, 0x2F};

QWidget* tagContent(const RefundStatusTag::Look& look) {
    auto* content = new QWidget;
    auto* h = new QHBoxLayout(content);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(4);
    auto* icon = new KeloIconView(KeloIcon::errorCircle, 16, look.color, content);
    h->addWidget(icon, 0, Qt::AlignVCenter);
    auto* text = new KeloElidedLabel(look.text, KeloTheme::font(14, 600), look.color, content);
    text->setObjectName(QStringLiteral("refundStatusText"));
    text->setProperty("keloElides", true);  // one line, cut with an ellipsis when the bar is narrow
    h->addWidget(text, 0, Qt::AlignVCenter);
    return content;
}

// As wide as the tip needs, at most the tag's limit: the bubble's padding is 10 each side.
int tipWidth(const QString& tip) {
    // The 20 covers both sides' padding and the 1 is a spare pixel: a text 100 wide gives 121, one
    // 290 wide is cut to 300.
    return std::min(RefundStatusTag::kTipMaxWidth, keloTextWidth(KeloTheme::font(12), tip) + 20 + 1);
}

}  // namespace

// Type 1 alone reads as running; any other value, 0 included, takes the failed look. A missing,
// empty or blank reason gives the general failure text as the tip.
RefundStatusTag::Look RefundStatusTag::lookOf(qint64 abnormalType, const std::optional<QString>& abnormalReason) {
    const auto& tr = t().order.list;
    if (abnormalType == 1) return {tr.refundProcessing, kRefundingOrange, tr.refundProcessingTip};
    const QString reason = abnormalReason ? abnormalReason->trimmed() : QString();
    return {tr.refundAbnormal, KeloColor::danger, reason.isEmpty() ? tr.refundFailure : reason};
}

RefundStatusTag::RefundStatusTag(qint64 abnormalType, const std::optional<QString>& abnormalReason, QWidget* parent)
    : RefundStatusTag(lookOf(abnormalType, abnormalReason), parent) {}

RefundStatusTag::RefundStatusTag(const Look& look, QWidget* parent)
    : KeloPopup(tagContent(look), look.tip, tipWidth(look.tip), /*useOverlay=*/true, /*below=*/false, parent),
      text_(look.text),
      tip_(look.tip),
      color_(look.color),
      hover_(new QTimer(this)) {
    setObjectName(QStringLiteral("refundStatusTag"));
    setHideAfter(kShowForMs);
    hover_->setSingleShot(true);
    hover_->setInterval(kHoverDelayMs);
    connect(hover_, &QTimer::timeout, this, [this] {
        // A tap within the 200 ms may have opened the bubble already, so a second onTap is held
        // back.
        if (!isBubbleShown()) onTap();
    });
}

void RefundStatusTag::enterEvent(QEnterEvent* event) {
    KeloPopup::enterEvent(event);
    hover_->start();
}

void RefundStatusTag::leaveEvent(QEvent* event) {
    KeloPopup::leaveEvent(event);
    // Leaving early cancels the pending call, so a pointer just crossing the tag opens nothing.
    hover_->stop();
}

}  // namespace kelo

#include "moc_refund_status_tag.cpp"
