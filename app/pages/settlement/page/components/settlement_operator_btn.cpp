#include "pages/settlement/page/components/settlement_operator_btn.h"

#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_keyed_children.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_theme.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace kelo {

namespace {

constexpr int kCaptionLines = 2;

// The first `count` characters, counted as the cashier sees them (a
// character outside the basic plane is one, not two).
QString firstCharacters(const QString& text, int count) {
    qsizetype pos = 0;
    for (int taken = 0; taken < count && pos < text.size(); ++taken)
        pos += (text.at(pos).isHighSurrogate() && pos + 1 < text.size() && text.at(pos + 1).isLowSurrogate()) ? 2 : 1;
    return text.left(pos);
}

int captionLineHeight() { return int(std::ceil(QFontMetricsF(SettlementOperatorBtn::captionFont()).height())); }

}  // namespace

const QColor SettlementOperatorBtn::squareTextColor = QColor::fromRgba(0xFF5369F8);

SettlementOperatorBtn::SettlementOperatorBtn(const SettlementOperatorBtnSpec& spec, QWidget* parent)
    : KeloTapArea(parent), spec_(spec), image_(spec.image) {
    spec_.image = nullptr;
    // The caption is cut with "…" by design wherever the tile stands.
    setProperty("keloElides", true);
    setFixedSize(tileWidth, squareSize + captionGap + kCaptionLines * captionLineHeight());
    if (image_) {
        image_->setParent(this);
        image_->setAttribute(Qt::WA_TransparentForMouseEvents);
        image_->setGeometry(squareRect());
        image_->show();
    }
    setCursor(Qt::PointingHandCursor);
}

QFont SettlementOperatorBtn::captionFont() { return KeloTheme::font(captionFontSize, 600); }
QFont SettlementOperatorBtn::squareTextFont() { return KeloTheme::font(squareTextSize, 600); }

void SettlementOperatorBtn::setLabel(const QString& label) {
    spec_.label = label;
    update();
}

QString SettlementOperatorBtn::squareText() const { return firstCharacters(spec_.label, squareTextLength); }

QStringList SettlementOperatorBtn::captionLines() const {
    // The caption takes the tile's whole width: the five characters of the
    // usual Chinese captions ("出示收款码", "预付卡支付") then stand on one
    // line instead of breaking inside a word. The tiles stand 26 apart, so a
    // full line never meets the neighbour's.
    // A word wider than the tile is cut with "…" on its line as well, not
    // at the tile's edges.
    QStringList lines = keloWrapLines(captionFont(), spec_.label, tileWidth, kCaptionLines);
    for (QString& line : lines) line = keloElide(captionFont(), line, tileWidth);
    return lines;
}

QRect SettlementOperatorBtn::squareRect() const {
    return QRect((tileWidth - squareSize) / 2, 0, squareSize, squareSize);
}

void SettlementOperatorBtn::onTap() {
    // A copy runs: the tap may bring an answer that gives the tile its next
    // tap (showTiles) while this one still runs.
    const std::function<void()> tap = spec_.onTap;
    if (tap) tap();
}

void SettlementOperatorBtn::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRect square = squareRect();
    if (!image_) {
        KeloTheme::fillRounded(p, square, squareRadius, spec_.backgroundColor);
        if (spec_.icon) {
            const QRectF box(square.center().x() + 0.5 - iconSize / 2.0, square.center().y() + 0.5 - iconSize / 2.0,
                             iconSize, iconSize);
            paintKeloGlyph(p, box, *spec_.icon, spec_.iconColor);
        } else {
            p.setFont(squareTextFont());
            p.setPen(squareTextColor);
            p.drawText(square.adjusted(2, 0, -2, 0), Qt::AlignCenter | Qt::TextWordWrap, squareText());
        }
    }
    if (isPressed()) KeloTheme::fillRounded(p, square, squareRadius, QColor::fromRgba(0x22000000));
    p.setFont(captionFont());
    p.setPen(KeloColor::text);
    const int lineHeight = captionLineHeight();
    int y = square.bottom() + 1 + captionGap;
    for (const QString& line : captionLines()) {
        p.drawText(QRect(0, y, tileWidth, lineHeight), Qt::AlignHCenter | Qt::AlignVCenter, line);
        y += lineHeight;
    }
}

QList<SettlementOperatorBtn*> SettlementOperatorBtn::showTiles(KeloKeyedChildren& keyed, const QStringList& keys,
                                                              const QList<SettlementOperatorBtnSpec>& specs, QWidget* parent) {
    keyed.update(
        keys,
        [&](int i) -> QWidget* {
            return new SettlementOperatorBtn(specs[i], parent);
        },
        [&](QWidget* w, int i) {
            auto* tile = static_cast<SettlementOperatorBtn*>(w);
            if (tile->label() != specs[i].label) tile->setLabel(specs[i].label);
            tile->setOnTap(specs[i].onTap);
            delete specs[i].image;  // the kept tile shows its own picture
        });
    QList<SettlementOperatorBtn*> tiles;
    for (QWidget* w : keyed.children()) tiles << static_cast<SettlementOperatorBtn*>(w);
    return tiles;
}

}  // namespace kelo

#include "moc_settlement_operator_btn.cpp"
