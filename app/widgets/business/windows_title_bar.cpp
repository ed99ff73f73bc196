#include "widgets/business/windows_title_bar.h"

#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_scaffold.h"
#include "widgets/common/kelo_theme.h"

#include <QHBoxLayout>
#include <QPainter>

namespace kelo {

namespace {

constexpr int kTitleBarIconSize = 16;

KeloGlyphButton* titleBarButton(KeloGlyph glyph, const QColor& color, QWidget* parent) {
    auto* b = new KeloGlyphButton(glyph, kTitleBarIconSize, color, parent);
    b->setFixedSize(WindowsTitleBarContainer::buttonWidth, WindowsTitleBarContainer::barHeight);
    return b;
}

}  // namespace

WindowsTitleBarContainer::WindowsTitleBarContainer(const QString& currentRoute, QWidget* parent)
    : QWidget(parent), currentRoute_(currentRoute) {
    setObjectName(QStringLiteral("WindowsTitleBarContainer"));
    setFixedHeight(barHeight);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 0, 0, 0);
    row->setSpacing(0);
    // The logo opens the page's side menu.
    logo_ = new KeloTapArea(this);
    logo_->setFixedSize(40, barHeight);
    auto* logoRow = new QHBoxLayout(logo_);
    logoRow->setContentsMargins(0, 0, 0, 0);
    logoRow->addWidget(new KeloIconView(KeloIcon::checkStand, 24, KeloColor::white, logo_));
    connect(logo_, &KeloTapArea::tapped, this, [this] {
        if (KeloScaffold* page = KeloScaffold::of(this)) page->openDrawer();
    });
    row->addWidget(logo_);
    row->addStretch(1);
    auto* min = titleBarButton(KeloIcon::windowsMin, KeloColor::white, this);
    auto* zoom = titleBarButton(KeloIcon::windowsMax, KeloColor::white, this);
    auto* close = titleBarButton(KeloIcon::windowsClose, KeloColor::white, this);
    connect(min, &KeloTapArea::tapped, this, [this] {
        if (!window()->isFullScreen()) window()->showMinimized();
    });
    connect(zoom, &KeloTapArea::tapped, this, [this] {
        QWidget* w = window();
        w->isFullScreen() ? w->showNormal() : w->showFullScreen();
    });
    connect(close, &KeloTapArea::tapped, this, [this] { window()->close(); });
    row->addWidget(min);
    row->addWidget(zoom);
    row->addWidget(close);
}

void WindowsTitleBarContainer::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), KeloColor::accent);
}

WindowsTitleBarOnlyClose::WindowsTitleBarOnlyClose(QWidget* parent) : QWidget(parent) {
    setFixedSize(WindowsTitleBarContainer::buttonWidth, WindowsTitleBarContainer::buttonWidth);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    auto* close = new KeloGlyphButton(KeloIcon::windowsClose, kTitleBarIconSize, KeloColor::text, this);
    connect(close, &KeloTapArea::tapped, this, [this] { window()->close(); });
    row->addWidget(close);
}

}  // namespace kelo
