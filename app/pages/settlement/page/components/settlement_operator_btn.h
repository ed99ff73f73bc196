#pragma once
// The square pay-method or operation tile with its caption, 60 wide: the
// picture (the caller's image, or a 58 × 58 square holding an icon or the
// label's first six characters), 10 of gap, and the label in two lines at
// most. The tile has no disabled look; whoever handles the tap decides.
//
//   auto* cash = new SettlementOperatorBtn({.icon = KeloIcon::payBalance, .iconColor = KeloColor::onPrimary,
//                                          .label = t().settlement.payment.cashPay,
//                                          .backgroundColor = QColor(0x47, 0x87, 0xF0),
//                                          .onTap = [this] { openCash(); }});
#include "widgets/common/kelo_icon.h"
#include "widgets/common/kelo_tap_area.h"

#include <QColor>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

namespace kelo {

class KeloKeyedChildren;

struct SettlementOperatorBtnSpec {
    std::optional<KeloGlyph> icon;
    QColor iconColor;
    QString label;
    QColor backgroundColor;
    QWidget* image = nullptr;  // shown in place of the square; the tile owns it
    std::function<void()> onTap;
};

class SettlementOperatorBtn : public KeloTapArea {
    Q_OBJECT
public:
    static constexpr int tileWidth = 60;
    static constexpr int squareSize = 58;
    static constexpr int squareRadius = 4;
    static constexpr int iconSize = 36;
    static constexpr int captionGap = 10;
    static constexpr int captionFontSize = 12;
    static constexpr int squareTextSize = 14;
    static constexpr int squareTextLength = 6;
    static const QColor squareTextColor;

    explicit SettlementOperatorBtn(const SettlementOperatorBtnSpec& spec, QWidget* parent = nullptr);

    const SettlementOperatorBtnSpec& spec() const { return spec_; }
    void setLabel(const QString& label);
    // What a tap does from now on (a press under way ends with it).
    void setOnTap(std::function<void()> onTap) { spec_.onTap = std::move(onTap); }
    QString label() const { return spec_.label; }
    // What the square shows when there is neither icon nor image.
    QString squareText() const;
    // The caption as drawn: up to two lines, the last cut with "…".
    QStringList captionLines() const;
    QRect squareRect() const;
    QWidget* image() const { return image_; }

    // The tiles of `specs`, one per key, in `keyed`'s layout: a kept tile
    // takes its new caption and tap in place (a press on it survives an
    // answer and ends with the tap of the latest specs), only a new key makes
    // one (a kept tile keeps its picture; a spec's new one is deleted). The
    // tiles in order.
    static QList<SettlementOperatorBtn*> showTiles(KeloKeyedChildren& keyed, const QStringList& keys,
                                                   const QList<SettlementOperatorBtnSpec>& specs, QWidget* parent = nullptr);

    static QFont captionFont();
    static QFont squareTextFont();

protected:
    void onTap() override;
    void paintEvent(QPaintEvent* event) override;

private:
    SettlementOperatorBtnSpec spec_;
    QPointer<QWidget> image_;
};

}  // namespace kelo
