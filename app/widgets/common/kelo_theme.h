#pragma once
// The one place where the look of the application is defined: colours, fonts,
// metrics and the scaling against the 1024 × 768 design.
//
// Sizes in the kit are logical pixels of the design. Components use them as
// given unless their own rules scale them; callers that lay out screens scale
// with KeloScale:
//
//   button->setFixedSize(KeloScale::w(96), KeloScale::h(38));
//   label->setFont(KeloTheme::font(KeloScale::sp(14)));
//
// The main window calls KeloScale::track(window) once; every resize then updates
// the factors and emits KeloScale::instance()->changed().
#include <QColor>
#include <QFont>
#include <QMargins>
#include <QObject>
#include <QSize>
#include <QStringList>

class QApplication;
class QPainter;
class QRectF;
class QWidget;

namespace kelo {

// The palette. Opaque colours are #RRGGBB, translucent ones #AARRGGBB.
namespace KeloColor {
inline const QColor accent{0x53, 0x69, 0xF8};              // brand blue
inline const QColor text{0x27, 0x2E, 0x3B};                // main text
inline const QColor placeholder{0xC9, 0xCD, 0xD4};
inline const QColor fieldBorder{0xE5, 0xE6, 0xEB};
inline const QColor controlBorder{0xD5, 0xD6, 0xDB};
inline const QColor disabledFill{0xF2, 0xF3, 0xF5};
inline const QColor secondaryText{0x86, 0x90, 0x9C};
inline const QColor danger{0xE3, 0x4D, 0x59};              // also the badge red
inline const QColor finished{0x00, 0xA8, 0x70};            // a finished order's state
inline const QColor primaryDisabledFill{0xBA, 0xC3, 0xFC};
inline const QColor onPrimary = QColor::fromRgba(0xE6FFFFFF);  // white at 90 %
inline const QColor accentLight{0xEE, 0xF0, 0xFE};         // selected option, icon tile
inline const QColor message{0x4E, 0x59, 0x69};             // alert message text
inline const QColor separator{0xE9, 0xEC, 0xF0};           // drawer header line
inline const QColor pageGrey{0xF6, 0xF8, 0xFC};            // grey page background
inline const QColor softFill{0xF7, 0xF8, 0xFA};            // preset chips, search pill, table header
inline const QColor gridHeader{0xF2, 0xF5, 0xF8};          // the member grids' header cells
inline const QColor selectedFill{0xF6, 0xF7, 0xFF};        // the chosen box of a radio group
inline const QColor keyIcon{0x33, 0x33, 0x33};             // icons on keypad keys
inline const QColor switchOffTrack{0xE9, 0xE9, 0xEA};      // the track of a switch that is off
inline const QColor white{0xFF, 0xFF, 0xFF};
inline const QColor bubble = QColor::fromRgba(0x99000000);  // tip bubble, black at 60 %
inline const QColor barrier = QColor::fromRgba(0x8A000000);  // behind modal dialogs and drawers
inline const QColor toast = QColor::fromRgba(0xCC000000);
// The iOS-style alert.
inline const QColor iosAlertFill = QColor::fromRgba(0xF2F9F9F9);
inline const QColor iosAlertLine = QColor::fromRgba(0x4D3C3C43);
inline const QColor iosBlue{0x00, 0x7A, 0xFF};
inline const QColor iosRed{0xFF, 0x3B, 0x30};
}  // namespace KeloColor

// Fixed sizes shared by several components (design pixels).
namespace KeloMetric {
inline constexpr int buttonWidth = 120;
inline constexpr int buttonHeight = 54;
inline constexpr int buttonRadius = 4;
inline constexpr int buttonFontSize = 16;
inline constexpr int iconGap = 3;  // between a button label and its prefix or suffix
inline constexpr int dashLength = 6;
inline constexpr int dashGap = 4;
inline constexpr int dialogRadius = 8;
inline constexpr int dialogHeaderHeight = 64;
inline constexpr int dialogFooterHeight = 58;
inline constexpr int dialogButtonHeight = 38;
inline constexpr int dialogButtonWidth = 96;
inline constexpr int dialogButtonGap = 12;
inline constexpr int dialogPadding = 20;
inline constexpr int alertWidth = 412;
inline constexpr int alertHeight = 152;
}  // namespace KeloMetric

class KeloTheme {
public:
    // "Microsoft YaHei" first, then the CJK families found on Linux machines.
    static const QStringList& fontFamilies();
    // A font of the application at `pixelSize` logical pixels and a CSS-style
    // weight (400 regular, 500 medium, 600 semibold, 700 bold).
    static QFont font(qreal pixelSize, int weight = 400);
    // Application font, palette (main text #272E3B on white) and the tool tips.
    static void install(QApplication& app);
    // The colour `t` of the way from `from` to `to` (0 … 1), alpha included:
    // the frames of a colour animation.
    static QColor blend(const QColor& from, const QColor& to, qreal t);
    // Fills a rounded rectangle, antialiased, without an outline.
    static void fillRounded(QPainter& painter, const QRectF& rect, qreal radius, const QColor& color);
};

// Scaling of sizes and fonts against the design size.
class KeloScale : public QObject {
    Q_OBJECT
public:
    static constexpr QSize designSize{1024, 768};

    static KeloScale* instance();

    // The factors follow the window's size. The height is never taken below 700,
    // so a window of the minimum size keeps readable texts.
    static void setScreenSize(QSize size);
    static QSize screenSize();
    // Updates the factors from `window` now and on each of its resizes.
    static void track(QWidget* window);

    static qreal scaleWidth();
    static qreal scaleHeight();
    static qreal scaleText();  // the smaller of the two: text fits both ways

    static int w(qreal designWidth);
    static int h(qreal designHeight);
    static qreal sp(qreal designFontSize);
    static int r(qreal designRadius);  // radii and squares: the smaller factor

signals:
    void changed();

private:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace kelo
