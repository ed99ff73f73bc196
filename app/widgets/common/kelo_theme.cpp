/*
 * Builds the application's fonts and palette, offers two colour and painting helpers, and turns
 * design sizes into screen sizes. All scaling reads one shared screen size, which changes when a
 * tracked window is resized. Listeners of the changed signal must then ask for their sizes again,
 * since values already handed out are plain numbers.
 */
#include "widgets/common/kelo_theme.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QPalette>
#include <QToolTip>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace kelo {

const QStringList& KeloTheme::fontFamilies() {
    static const QStringList families{
        QStringLiteral("Microsoft YaHei"),  QStringLiteral("Noto Sans CJK SC"),
        QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("WenQuanYi Zen Hei"),
        QStringLiteral("Source Han Sans SC"), QStringLiteral("Noto Sans"),
        QStringLiteral("DejaVu Sans"),
    };
    return families;
}

QFont KeloTheme::font(qreal pixelSize, int weight) {
    QFont f;
    f.setFamilies(fontFamilies());
    f.setStyleHint(QFont::SansSerif);
    // Rounds to whole pixels, 12.76 to 13, and stays at 1 or more because Qt rejects a pixel size
    // of zero or less.
    f.setPixelSize(std::max(1, int(std::lround(pixelSize))));
    f.setWeight(QFont::Weight(std::clamp(weight, 100, 900)));
    return f;
}

void KeloTheme::install(QApplication& app) {
    app.setFont(font(14));
    QPalette p = app.palette();
    // Without a colour group, setColor sets the active, inactive and disabled groups alike, so
    // disabled text gets the main colour too.
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) p.setColor(role, KeloColor::text);
    p.setColor(QPalette::PlaceholderText, KeloColor::placeholder);
    p.setColor(QPalette::Window, KeloColor::white);
    p.setColor(QPalette::Base, KeloColor::white);
    p.setColor(QPalette::Button, KeloColor::white);
    p.setColor(QPalette::Highlight, KeloColor::accent);
    p.setColor(QPalette::HighlightedText, KeloColor::white);
    p.setColor(QPalette::ToolTipBase, KeloColor::bubble);
    p.setColor(QPalette::ToolTipText, KeloColor::onPrimary);
    app.setPalette(p);
    QToolTip::setFont(font(12));
}

// Each channel moves linearly: alpha 0.2 to 1.0 at t = 0.25 gives 0.4. t is not clamped, so
// callers keep it within 0 to 1.
QColor KeloTheme::blend(const QColor& a, const QColor& b, qreal t) {
    return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t, a.greenF() + (b.greenF() - a.greenF()) * t,
                            a.blueF() + (b.blueF() - a.blueF()) * t, a.alphaF() + (b.alphaF() - a.alphaF()) * t);
}

void KeloTheme::fillRounded(QPainter& p, const QRectF& rect, qreal radius, const QColor& color) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawRoundedRect(rect, radius, radius);
    p.restore();
}

namespace {
// Starting at the design size makes every factor 1 until a window is tracked.
QSize g_screen = KeloScale::designSize;
}

// Created on first use as a child of the application object, which therefore has to exist by then.
KeloScale* KeloScale::instance() {
    static KeloScale* s = new KeloScale(QCoreApplication::instance());
    return s;
}

void KeloScale::setScreenSize(QSize size) {
    // An empty size would bring the width factor to 0, and an unchanged one needs no signal.
    if (size.isEmpty() || size == g_screen) return;
    // Stored before the signal, so slots already read the new factors.
    g_screen = size;
    emit instance()->changed();
}

QSize KeloScale::screenSize() { return g_screen; }

void KeloScale::track(QWidget* window) {
    if (!window) return;
    window->installEventFilter(instance());
    setScreenSize(window->size());
}

bool KeloScale::eventFilter(QObject* watched, QEvent* event) {
    // The widget has its new size by the time Resize arrives; returning false lets the event go on
    // to it.
    if (event->type() == QEvent::Resize) {
        if (auto* w = qobject_cast<QWidget*>(watched)) setScreenSize(w->size());
    }
    return false;
}

// A 1280 × 600 window gives 1.25 for width, 700 / 768 = 0.91 for height and 0.91 for text, so
// w(96) is 120, h(38) is 35 and sp(14) about 12.76.
qreal KeloScale::scaleWidth() { return qreal(g_screen.width()) / designSize.width(); }
qreal KeloScale::scaleHeight() { return qreal(std::max(g_screen.height(), 700)) / designSize.height(); }
qreal KeloScale::scaleText() { return std::min(scaleWidth(), scaleHeight()); }

int KeloScale::w(qreal designWidth) { return int(std::lround(designWidth * scaleWidth())); }
int KeloScale::h(qreal designHeight) { return int(std::lround(designHeight * scaleHeight())); }
qreal KeloScale::sp(qreal designFontSize) { return designFontSize * scaleText(); }
int KeloScale::r(qreal designRadius) { return int(std::lround(designRadius * scaleText())); }

}  // namespace kelo

#include "moc_kelo_theme.cpp"
