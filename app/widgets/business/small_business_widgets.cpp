/*
 * Handles scanned order tickets and paints two small widgets, a table header title with an
 * optional help tip and a ticket-shaped discount tag. A scanned code is turned into an order id,
 * the id is passed on to `orderTicketStep`, and the page is told to reload. The two painted
 * widgets size themselves with the same font helpers they paint with, so a change of font or inset
 * has to reach both places.
 */
#include "widgets/business/small_business_widgets.h"

#include "pages/order/api/order_ticket_step.h"

#include "i18n/translations.h"
#include "router/navigator.h"
#include "utils/decimal.h"
#include "utils/validators.h"
#include "widgets/common/kelo_code_scanner.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_theme.h"

#include <QHBoxLayout>
#include <QPainter>

namespace kelo {

namespace {

constexpr int kTagPadding = 10;
// The notch's full diameter; `paintEvent` centres each one on a side edge, so 3 of the 6 fall
// inside the tag.
constexpr int kNotch = 6;
constexpr int kHeaderInset = 12;
constexpr int kHelpIcon = 14;

QFont tagFont() { return KeloTheme::font(12); }
QFont headerFont() { return KeloTheme::font(12, 600); }

}  // namespace

void orderStatusChangeAfterScanTicketQrCode(const QString& orderId) {
    bool ok = false;
    const qint64 id = orderId.toLongLong(&ok);
    // An id that is empty, not a whole number or too large for 64 bits fails the conversion and is
    // dropped without a request.
    if (!ok) return;
    // The step tells its own outcome.
    (void)orderTicketStep(id);
}

TicketQrCodeScanner::TicketQrCodeScanner(std::function<void(const QString&)> onScanned, QWidget* parent)
    : QWidget(parent), onScanned_(std::move(onScanned)) {
    setObjectName(QStringLiteral("TicketQrCodeScanner"));
    // Takes no room in the page's layout; the widget is there only to hold the scanner.
    setFixedSize(0, 0);
    input_ = new KeloCodeScanner({.onScan = [this](const QString& code) { scanned(code); }}, this);
}

void TicketQrCodeScanner::scanned(const QString& code) {
    const QString id = getOrderIdFromUrl(code);
    // A code that yields no order id is ignored: no step is asked for and the page isn't told.
    if (id.isEmpty()) return;
    orderStatusChangeAfterScanTicketQrCode(id);
    // Before the server has answered: the page reloads its list at once.
    if (onScanned_) onScanned_(QStringLiteral("success"));
}

TableHeaderTitle::TableHeaderTitle(const QString& title, std::optional<qreal> tipHeight, std::optional<QString> tip,
                                   QWidget* parent)
    : KeloTapArea(parent), title_(title), tipHeight_(tipHeight), tip_(std::move(tip)) {
    setObjectName(QStringLiteral("TableHeaderTitle"));
    setMinimumHeight(40);
}

int TableHeaderTitle::tipDialogHeight(const QString& tip, std::optional<qreal> tipHeight) {
    // A height given by the caller wins, cut to a whole number. Otherwise the tip's length
    // decides: 36 characters give 180, 37 give 230.
    if (tipHeight) return int(*tipHeight);
    return tip.size() < 37 ? 180 : 230;
}

QSize TableHeaderTitle::sizeHint() const {
    const int text = QFontMetrics(headerFont()).horizontalAdvance(title_);
    // A title 50 wide needs 12 + 50 + 12 = 74, and with a tip another 4 + 14 for the gap and icon,
    // 92 in all.
    return {kHeaderInset * 2 + text + (tip_ ? 4 + kHelpIcon : 0), 40};
}

void TableHeaderTitle::onTap() {
    // Without a tip a tap does nothing. With one, the dialog has only its close button, as there
    // is nothing to confirm.
    if (!tip_) return;
    AlertSpec spec{.title = title_, .content = *tip_, .height = tipDialogHeight(*tip_, tipHeight_), .hideConfirm = true,
                   .cancelText = t().common.close};
    (void)showKeloAlert(this, spec);
}

void TableHeaderTitle::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), KeloColor::softFill);
    const QFont font = headerFont();
    const QFontMetrics fm(font);
    // The same sum as in `sizeHint`, turned round: a width of 92 with a tip leaves 50 for the
    // title. In a narrower column the title is cut so that the icon still fits.
    const int room = width() - 2 * kHeaderInset - (tip_ ? 4 + kHelpIcon : 0);
    const QString shown = fm.elidedText(title_, Qt::ElideRight, room);
    p.setFont(font);
    p.setPen(KeloColor::text);
    p.drawText(QRect(kHeaderInset, 0, room, height()), Qt::AlignVCenter | Qt::AlignLeft, shown);
    if (tip_) {
        // The icon follows the text as drawn, not the right edge. A shown text 50 wide puts it at
        // 12 + 50 + 4 = 66.
        const qreal x = kHeaderInset + fm.horizontalAdvance(shown) + 4;
        paintKeloGlyph(p, QRectF(x, (height() - kHelpIcon) / 2.0, kHelpIcon, kHelpIcon), KeloIcon::helpCircle,
                       KeloColor::secondaryText);
    }
}

CashierDiscountTag::CashierDiscountTag(const QString& label, const QColor& background, const QColor& textColour,
                                       QWidget* parent)
    : QWidget(parent), label_(label), background_(background), text_(textColour) {
    setObjectName(QStringLiteral("CashierDiscountTag"));
    // `label_` is set in the initialiser list, so the size can already be measured here.
    setFixedSize(sizeHint());
}

void CashierDiscountTag::setLabel(const QString& label) {
    if (label == label_) return;
    label_ = label;
    // The size is fixed to the old label, so it must be measured again or a longer text would be
    // cut off.
    setFixedSize(sizeHint());
    update();
}

// Type 0 puts the value into the discount text and type 2 ignores it. Any other type is shown as
// an amount: symbol "$" and a value text of "5" give "$5".
QString CashierDiscountTag::singleCashierDiscountNameGet(const QString& currencySymbol, qint64 discountType,
                                                         double discountValue) {
    const QString value = Decimal::dropZero(Number(discountValue));
    switch (discountType) {
    case 0: return t().widgets.cashierDiscount.option.discount(value);
    case 2: return t().widgets.cashierDiscount.option.gift;
    default: return currencySymbol + value;
    }
}

QSize CashierDiscountTag::sizeHint() const {
    return {QFontMetrics(tagFont()).horizontalAdvance(label_) + 2 * kTagPadding, tagHeight};
}

void CashierDiscountTag::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    KeloTheme::fillRounded(p, QRectF(rect()), 2, background_);
    p.setFont(tagFont());
    p.setPen(text_);
    p.drawText(rect(), Qt::AlignCenter, label_);
    // The white notches: half of each dot outside the tag, on a white page
    // they read as a ticket's cut-outs.
    p.setPen(Qt::NoPen);
    p.setBrush(KeloColor::white);
    const qreal top = 8;
    // Drawn after the background, which would otherwise cover it. This dot runs from x -3 to 3 and
    // from y 8 to 14.
    p.drawEllipse(QRectF(-kNotch / 2.0, top, kNotch, kNotch));
    p.drawEllipse(QRectF(width() - kNotch / 2.0, top, kNotch, kNotch));
}

}  // namespace kelo

#include "moc_small_business_widgets.cpp"
