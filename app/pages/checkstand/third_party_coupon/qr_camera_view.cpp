#include "pages/checkstand/third_party_coupon/qr_camera_view.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "widgets/common/kelo_theme.h"

#include <QPainter>

namespace kelo {

NullQrCameraView::NullQrCameraView(int side, QWidget* parent) : QrCameraView(parent) {
    setObjectName(QStringLiteral("qrCameraView"));
    setFixedSize(side, side);
    bindTexts(this, [this](const Translations&) { update(); });
}

void NullQrCameraView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), QColor(0x1D, 0x21, 0x29));
    // The scan window's four corner marks.
    const QRectF frame = QRectF(rect()).adjusted(24, 24, -24, -24);
    const qreal arm = 28;
    p.setPen(QPen(KeloColor::accent, 4, Qt::SolidLine, Qt::SquareCap));
    const QPointF corners[4] = {frame.topLeft(), frame.topRight(), frame.bottomLeft(), frame.bottomRight()};
    for (const QPointF& c : corners) {
        const qreal dx = c.x() == frame.left() ? arm : -arm;
        const qreal dy = c.y() == frame.top() ? arm : -arm;
        p.drawLine(c, c + QPointF(dx, 0));
        p.drawLine(c, c + QPointF(0, dy));
    }
    p.setPen(KeloColor::white);
    p.setFont(KeloTheme::font(14));
    p.drawText(frame.adjusted(16, 0, -16, 0), Qt::AlignCenter | Qt::TextWordWrap, t().widgets.scanner.cameraUnsupported);
}

QrCameraView* createQrCameraView(int side, QWidget* parent) { return new NullQrCameraView(side, parent); }

}  // namespace kelo

#include "moc_qr_camera_view.cpp"
