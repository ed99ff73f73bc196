/*
 * Paints one service fee of the bag by hand, without child widgets. relayout() measures the texts
 * and keeps the currency symbol, the wrapped rule lines and the row's fixed size; paintEvent()
 * draws from these and works out the remaining widths with the same fonts. A new fee or a new
 * parent therefore has to pass through relayout() before the next paint. A fee that is no longer
 * valid is drawn in faded colours with a line across it.
 */
#include "pages/desk/widgets/desk_service_fee_in_shopping_bag.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "provider/provider_scope.h"
#include "utils/decimal.h"
#include "utils/format/currency_format.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_theme.h"

#include <QEvent>
#include <QPainter>

namespace kelo {

namespace {

// Geometry of the row (design pixels): 12 in from both edges, the tag, then
// the text column up to the right edge.
constexpr int kFeeSide = 12;
constexpr int kFeeTagWidth = 40;
constexpr int kFeeTagHeight = 22;
// The text column starts at 12 + 40 + 8 = 60.
constexpr int kFeeTextLeft = kFeeSide + kFeeTagWidth + 8;
constexpr int kFeeRight = DeskServiceFeeInShoppingBag::kWidth - kFeeSide;
constexpr int kFeeTop = 10;
constexpr int kFeeNameHeight = 20;
constexpr int kFeeGap = 4;
constexpr int kFeeRuleHeight = 17;
constexpr int kFeeBottom = 10;
constexpr int kFeeStrikeWidth = 336;

const QColor kFeeTagColor{0x47, 0x87, 0xF0};
// QColor::fromRgba reads the value as alpha, red, green, blue: the same blue as above at alpha
// 0x77, a little under half.
const QColor kFeeTagFaded = QColor::fromRgba(0x774787F0);

// These fonts serve both measuring and drawing. Using another font in only one of the two places
// would make texts overlap or be cut.
QFont feeNameFont() { return KeloTheme::font(14, 700); }
QFont feeSymbolFont() { return KeloTheme::font(12); }
QFont feePriceFont() { return KeloTheme::font(14, 500); }
QFont feeRuleFont() { return KeloTheme::font(12); }
QFont feeTimesFont() { return KeloTheme::font(10); }
QFont feeCountFont() { return KeloTheme::font(12); }

// The space at the end is measured along with the "x" and makes the gap before the count.
QString feeTimesText() { return QStringLiteral("x "); }

}  // namespace

DeskServiceFeeInShoppingBag::DeskServiceFeeInShoppingBag(const ServiceFeeForRender& fee, QWidget* parent)
    : QWidget(parent), fee_(fee) {
    setObjectName(QStringLiteral("deskServiceFeeRow"));
    // The name and the rule end with "…" when they do not fit, by design.
    setProperty("keloElides", true);
    relayout();
    bindTexts(this, [this](const Translations&) { update(); });
}

// An equal fee returns early, without measuring or painting again.
void DeskServiceFeeInShoppingBag::showFee(const ServiceFeeForRender& fee) {
    if (fee == fee_) return;
    fee_ = fee;
    relayout();
    update();
}

QString DeskServiceFeeInShoppingBag::priceText() const { return Decimal::dropZero(fee_.price); }

QString DeskServiceFeeInShoppingBag::countText() const { return QString::number(fee_.diningNum); }

QStringList DeskServiceFeeInShoppingBag::ruleLines() const { return ruleLines_; }

// Shortens the name to what the amount and a gap of 8 leave free. paintEvent() computes the same
// width for the name's rectangle, so the two must change together.
QString DeskServiceFeeInShoppingBag::nameText() const {
    const int priceWidth = keloTextWidth(feeSymbolFont(), symbol_) + keloTextWidth(feePriceFont(), priceText());
    return keloElide(feeNameFont(), fee_.name, kFeeRight - kFeeTextLeft - priceWidth - 8);
}

void DeskServiceFeeInShoppingBag::relayout() {
    // Starts the search at the parent when there is one. An empty symbol, for whatever reason,
    // falls back to the home symbol.
    const QString symbol = CurrencyFormat::symbolByRef(ProviderScope::of(parentWidget() ? parentWidget() : this));
    symbol_ = symbol.isEmpty() ? CurrencyFormat::kHomeSymbol : symbol;
    const int countWidth = keloTextWidth(feeTimesFont(), feeTimesText()) + keloTextWidth(feeCountFont(), countText());
    // Both rule lines are narrowed by the width of the count, although the count stands only
    // beside the first.
    ruleLines_ = fee_.ruleText.isEmpty()
                     ? QStringList{}
                     : keloWrapLines(feeRuleFont(), fee_.ruleText, kFeeRight - kFeeTextLeft - countWidth - 8, 2);
    // One line is reserved even without a rule, because the count is drawn there. The height is
    // thus 10 + 20 + 4 + 17 + 10 = 61 with no rule or one line, and 78 with two.
    const int lines = std::max<int>(1, int(ruleLines_.size()));
    setFixedSize(kWidth, kFeeTop + kFeeNameHeight + kFeeGap + lines * kFeeRuleHeight + kFeeBottom);
    update();
}

// The base class still gets each event, the parent change included.
bool DeskServiceFeeInShoppingBag::event(QEvent* event) {
    // The store's currency symbol is read from the scope of the screen the row is on.
    if (event->type() == QEvent::ParentChange) relayout();
    return QWidget::event(event);
}

void DeskServiceFeeInShoppingBag::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool faded = isInvalid();
    const QColor main = faded ? KeloColor::placeholder : KeloColor::text;
    const QColor grey = faded ? KeloColor::placeholder : KeloColor::secondaryText;

    // The tag, level with the name's line.
    const QRect tag(kFeeSide, kFeeTop + (kFeeNameHeight - kFeeTagHeight) / 2, kFeeTagWidth, kFeeTagHeight);
    // The tag is 2 taller than the name's line, so its top is 10 + (20 - 22) / 2 = 9 and it stands
    // out by 1 above and below.
    KeloTheme::fillRounded(p, tag, 2, faded ? kFeeTagFaded : kFeeTagColor);
    p.setPen(KeloColor::white);
    p.setFont(KeloTheme::font(12));
    p.drawText(tag, Qt::AlignCenter, keloElide(KeloTheme::font(12), t().desk.serviceFee.tag, kFeeTagWidth));

    // First line: the name, and at the right the symbol and the amount.
    const QRect nameLine(kFeeTextLeft, kFeeTop, kFeeRight - kFeeTextLeft, kFeeNameHeight);
    // The line is laid out from the right: the amount ends at the right edge, the symbol ends
    // where the amount begins, and the name gets what is left.
    const QString price = priceText();
    const int priceWidth = keloTextWidth(feePriceFont(), price);
    const int symbolWidth = keloTextWidth(feeSymbolFont(), symbol_);
    p.setPen(main);
    p.setFont(feePriceFont());
    p.drawText(QRect(kFeeRight - priceWidth, nameLine.top(), priceWidth, kFeeNameHeight), Qt::AlignRight | Qt::AlignVCenter,
               price);
    p.setFont(feeSymbolFont());
    p.drawText(QRect(kFeeRight - priceWidth - symbolWidth, nameLine.top(), symbolWidth, kFeeNameHeight),
               Qt::AlignRight | Qt::AlignVCenter, symbol_);
    p.setFont(feeNameFont());
    p.drawText(QRect(kFeeTextLeft, nameLine.top(), kFeeRight - kFeeTextLeft - priceWidth - symbolWidth - 8, kFeeNameHeight),
               Qt::AlignLeft | Qt::AlignVCenter, nameText());

    // Below: the rule in up to two lines, and "x" with the count at the right.
    const int ruleTop = kFeeTop + kFeeNameHeight + kFeeGap;
    const QString count = countText();
    const int countWidth = keloTextWidth(feeCountFont(), count);
    const int timesWidth = keloTextWidth(feeTimesFont(), feeTimesText());
    p.setPen(grey);
    p.setFont(feeCountFont());
    p.drawText(QRect(kFeeRight - countWidth, ruleTop, countWidth, kFeeRuleHeight), Qt::AlignRight | Qt::AlignVCenter, count);
    p.setFont(feeTimesFont());
    p.drawText(QRect(kFeeRight - countWidth - timesWidth, ruleTop, timesWidth, kFeeRuleHeight),
               Qt::AlignRight | Qt::AlignVCenter, feeTimesText());
    p.setFont(feeRuleFont());
    const int ruleWidth = kFeeRight - kFeeTextLeft - countWidth - timesWidth - 8;
    // The rule lines start at 34 and 51, which is the room relayout() has counted for them.
    for (qsizetype i = 0; i < ruleLines_.size(); ++i)
        p.drawText(QRect(kFeeTextLeft, ruleTop + int(i) * kFeeRuleHeight, ruleWidth, kFeeRuleHeight),
                   Qt::AlignLeft | Qt::AlignVCenter, ruleLines_[i]);

    // Drawn last so that it lies over the texts, centred across the row at half its height: 30 for
    // a row of 61.
    if (faded) p.fillRect(QRect((width() - kFeeStrikeWidth) / 2, height() / 2, kFeeStrikeWidth, 1), KeloColor::placeholder);
}

}  // namespace kelo

#include "moc_desk_service_fee_in_shopping_bag.cpp"
