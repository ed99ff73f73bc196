/*
 * Draws a pill-shaped button that names the current language mode and opens a menu for choosing
 * another. A left click leads to openMenu(), whose entries only set the mode on AppLocaleService;
 * the button itself changes through refresh(), which runs on the service's signal and on text
 * changes. label_ is the state that ties the parts together: refresh() writes it, and sizeHint()
 * and paintEvent() read it with the same font, so the measured width fits the drawn text.
 */
#include "i18n/widgets/language_switcher.h"

#include "i18n/app_locale_service.h"
#include "i18n/translations.h"

#include "widgets/common/kelo_form_select.h"

#include <QMouseEvent>

#include <algorithm>
#include <QPainter>
#include <QPainterPath>

namespace kelo {

namespace {

constexpr int kHeight = 40;
constexpr int kPadding = 12;
constexpr int kIconSize = 18;
constexpr int kGap = 8;
const QColor kAccent(0x53, 0x69, 0xF8);
const QColor kText(0x27, 0x2E, 0x3B);
const QColor kBorder(0xE5, 0xE6, 0xEB);
constexpr int kMenuMinWidth = 160;

// The language glyph: a globe with its meridian and parallels.
void drawLanguageIcon(QPainter& p, const QRectF& box) {
    p.save();
    QPen pen(kAccent, 1.5);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // The pen is centred on the outline, so the inset keeps the stroke inside the box: 18 pixels
    // leave a circle of 15.
    const QRectF r = box.adjusted(1.5, 1.5, -1.5, -1.5);
    p.drawEllipse(r);
    p.drawEllipse(QRectF(r.center().x() - r.width() * 0.22, r.top(), r.width() * 0.44, r.height()));
    p.drawLine(QPointF(r.left(), r.center().y()), QPointF(r.right(), r.center().y()));
    const qreal dy = r.height() * 0.27;
    // Shortens the two parallels so that they end on the circle: at a width of 15 they lie 4.05
    // from the centre, where the circle is about 1.2 narrower on each side.
    const qreal inset = r.width() * 0.08;
    p.drawLine(QPointF(r.left() + inset, r.center().y() - dy), QPointF(r.right() - inset, r.center().y() - dy));
    p.drawLine(QPointF(r.left() + inset, r.center().y() + dy), QPointF(r.right() - inset, r.center().y() + dy));
    p.restore();
}

}  // namespace

LanguageSwitcher::LanguageSwitcher(QWidget* parent) : QWidget(parent) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The label depends on the mode as well as on the locale's texts, so both sources are
    // followed.
    connect(&AppLocaleService::instance(), &AppLocaleService::changed, this, &LanguageSwitcher::refresh);
    bindTexts(this, [this](const Translations&) { refresh(); });
}

void LanguageSwitcher::refresh() {
    const Translations& tr = t();
    const AppLocaleMode mode = AppLocaleService::instance().mode();
    // Any mode other than system and en shows the Chinese name.
    label_ = mode == AppLocaleMode::system ? tr.common.followSystem
             : mode == AppLocaleMode::en   ? tr.common.english
                                           : tr.common.chinese;
    setAccessibleName(label_);
    // The size policy is fixed, so the layout has to ask sizeHint() again when the label's width
    // changes.
    updateGeometry();
    update();
}

QFont LanguageSwitcher::labelFont() const {
    QFont f = font();
    f.setPixelSize(14);
    f.setWeight(QFont::Medium);
    return f;
}

QSize LanguageSwitcher::sizeHint() const {
    const QFontMetrics fm(labelFont());
    // The fixed parts add up to 50, so a label 56 wide gives 106 by 40.
    return {kPadding + kIconSize + kGap + fm.horizontalAdvance(label_) + kPadding, kHeight};
}

void LanguageSwitcher::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Half a pixel inwards puts the one-pixel border on whole pixels and keeps it from being cut
    // at the edge.
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(kBorder, 1));
    p.setBrush(Qt::white);
    p.drawRoundedRect(frame, frame.height() / 2, frame.height() / 2);
    const qreal iconTop = (height() - kIconSize) / 2.0;
    drawLanguageIcon(p, QRectF(kPadding, iconTop, kIconSize, kIconSize));
    p.setFont(labelFont());
    p.setPen(kText);
    // Starts at 38 and takes the width less 50, the counterpart of sizeHint(): a width of 106
    // leaves 56 for the label.
    const QRect textBox(kPadding + kIconSize + kGap, 0, width() - kPadding * 2 - kIconSize - kGap, height());
    p.drawText(textBox, Qt::AlignLeft | Qt::AlignVCenter, label_);
}

void LanguageSwitcher::openMenu() {
    // While menu_ is set, another click opens no second menu.
    if (menu_) return;
    const AppLocaleMode current = AppLocaleService::instance().mode();
    QList<KeloMenuEntry> entries;
    // The two language names read the same in every locale.
    const std::pair<AppLocaleMode, QString> modes[] = {{AppLocaleMode::system, t().common.followSystem},
                                                       {AppLocaleMode::zh, QStringLiteral("简体中文")},
                                                       {AppLocaleMode::en, QStringLiteral("English")}};
    for (const auto& [mode, text] : modes)
        entries.append({.text = text, .marked = mode == current, .onChoose = [mode] {
                            // mode is captured by value because the loop has ended long before an
                            // entry is chosen.
                            AppLocaleService::instance().setMode(mode);
                        }});
    menu_ = showKeloMenu(this, entries, std::max(width(), kMenuMinWidth));
}

void LanguageSwitcher::mouseReleaseEvent(QMouseEvent* event) {
    // The widget that was pressed also receives a release outside its bounds, so dragging off the
    // button before letting go cancels the click.
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint())) return;
    openMenu();
}

}  // namespace kelo

#include "moc_language_switcher.cpp"
