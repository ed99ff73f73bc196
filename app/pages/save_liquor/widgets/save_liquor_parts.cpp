/*
 * Builds the small widgets the saved-liquor pages are put together from, and links those pages to
 * the route stack. The builders allocate a widget, fix its sizes and hand back a raw pointer that
 * Qt's parent ownership frees; those without a parent parameter return a parentless widget that
 * the caller must place or delete. Cells nest: the text and goods builders make their content
 * first and pass it through saveLiquorCell, so inset and alignment are set in one place. Outside
 * text goes through saveLiquorText, which fixes the label to plain text.
 */
#include "pages/save_liquor/widgets/save_liquor_parts.h"

#include "i18n/locale_settings.h"
#include "provider/provider_scope.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_tap_area.h"
#include "widgets/common/kelo_text_field.h"
#include "widgets/common/kelo_image.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_route_stack.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/kelo_touch_scroll.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kelo {

using namespace Qt::StringLiterals;

namespace {

// The footer's white bar with its top rule.
class LiquorFooterBar : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), KeloColor::white);
        // Drawn after the fill, which would otherwise cover it; saveLiquorFooter keeps its layout
        // off this pixel row with a top margin of 1.
        p.fillRect(QRect(0, 0, width(), 1), KeloColor::fieldBorder);
    }
};

}  // namespace

void SaveLiquorBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(border_.isValid() ? QPen(border_, 1) : Qt::NoPen);
    p.setBrush(fill_);
    // A 1-wide pen is centred on its path, so the half-pixel inset keeps the whole stroke inside
    // the widget: a 550 × 120 box is traced from 0.5 to 549.5 and from 0.5 to 119.5. Without it
    // the outer half of the border would be clipped.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius_, radius_);
}

KeloTapArea* saveLiquorLink(const QString& text, const QString& name, QWidget* parent) {
    auto* link = new KeloTapArea(parent);
    link->setObjectName(name);
    // The text and the icon are much lower than this, so the minimum is what gives the link its
    // tappable height.
    link->setMinimumHeight(44);
    auto* row = new QHBoxLayout(link);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    row->addWidget(saveLiquorText(text, 14, 400, KeloColor::accent, link));
    row->addWidget(new KeloIconView(KeloIcon::chevronRight, 14, KeloColor::accent, link));
    return link;
}

// The object name goes to the text field and not to the box, so a lookup by name finds the input
// itself. Inside the margins the field has 550 - 24 = 526 by 120 - 16 = 104 to fill.
QWidget* saveLiquorRemarkBox(KeloTextController* controller, const QString& hint, const QString& name, qreal radius) {
    auto* box = new SaveLiquorBox(KeloColor::white, KeloColor::fieldBorder, radius);
    box->setFixedSize(550, 120);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(12, 8, 12, 8);
    auto* field = new KeloTextField({.controller = controller, .decoration = {.hintText = hint},
                                     .textInputAction = KeloInputAction::done, .maxLines = 3, .maxLength = 200},
                                    box);
    field->setObjectName(name);
    column->addWidget(field);
    return box;
}

// Read from the locale at each call, but a form row takes it once in its constructor, so rows
// already built keep their width when the language changes.
int SaveLiquorFormItem::labelWidth() { return LocaleSettings::instance().currentLocale() == AppLocale::zh ? 68 : 120; }

SaveLiquorFormItem::SaveLiquorFormItem(const QString& label, QWidget* content, int height, bool required,
                                       QWidget* parent)
    : QWidget(parent) {
    setFixedHeight(height);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(20, 0, 0, 0);
    row->setSpacing(0);
    auto* labelBox = new QWidget(this);
    // Capped at 38 so that in a tall row, say 120 high, the label stays beside the top of the
    // content and does not drift to the middle.
    labelBox->setFixedSize(labelWidth(), std::min(height, 38));
    auto* l = new QHBoxLayout(labelBox);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(2);
    // The leading stretch pushes the star and the text to the right edge, so labels of any length
    // end at the same x. With the 20 margin and the gap of 24, content starts at 20 + 68 + 24 =
    // 112 in Chinese and at 164 otherwise.
    l->addStretch(1);
    if (required) l->addWidget(keloLabel(u"*"_s, 14, 400, KeloColor::danger, labelBox));
    QLabel* text = keloLabel(label, 14, 400, KeloColor::secondaryText, labelBox);
    text->setTextFormat(Qt::PlainText);
    l->addWidget(text);
    row->addWidget(labelBox, 0, Qt::AlignLeft | Qt::AlignTop);
    row->addSpacing(24);
    // A null content is allowed and leaves a row with only its label; otherwise the row takes
    // ownership.
    if (content) {
        content->setParent(this);
        row->addWidget(content, 0, Qt::AlignLeft | Qt::AlignTop);
    }
    row->addStretch(1);
}

QLabel* saveLiquorText(const QString& text, qreal size, int weight, const QColor& color, QWidget* parent,
                       int maxLines) {
    QLabel* l = keloLabel(text, size, weight, color, parent);
    l->setTextFormat(Qt::PlainText);
    // One line gets neither wrapping nor a height limit. For more, the cap takes 1.5 times the
    // size per line: 2 lines at size 14 give 42, and text beyond that is cut off without an
    // ellipsis.
    if (maxLines > 1) {
        l->setWordWrap(true);
        l->setMaximumHeight(int(maxLines * size * 1.5));
    }
    return l;
}

// Takes ownership of the content, which must not be null. The stretch reserves the full width
// between the insets, while the alignment keeps the content at its own size on the left.
QWidget* saveLiquorCell(QWidget* content) {
    auto* cell = new QWidget;
    auto* row = new QHBoxLayout(cell);
    row->setContentsMargins(12, 0, 12, 0);
    row->setSpacing(0);
    content->setParent(cell);
    row->addWidget(content, 1, Qt::AlignLeft | Qt::AlignVCenter);
    return cell;
}

QWidget* saveLiquorTextCell(const QString& text) { return saveLiquorCell(saveLiquorText(text, 14, 400, KeloColor::text, nullptr, 2)); }

QWidget* saveLiquorGoodsCell(const QString& image, const QString& name) {
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    row->addWidget(new KeloImage({.thumb = image, .width = 50, .height = 50, .radius = 4, .exactSize = true}, box));
    // The stretch gives the name whatever width is left after the picture and the gap of 10; its
    // two lines, at most 42 high, fit beside the 50-high picture.
    row->addWidget(saveLiquorText(name, 14, 600, KeloColor::text, box, 2), 1);
    return saveLiquorCell(box);
}

QWidget* saveLiquorFooter(const QString& text, KeloButton** button, QWidget* parent) {
    auto* bar = new LiquorFooterBar(parent);
    bar->setFixedHeight(64);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(20, 1, 20, 0);
    row->addStretch(1);
    auto* b = new KeloButton({.type = KeloButtonType::primary, .text = text, .size = {134, 44}, .fontSize = 16,
                              .fontWeight = 600},
                             bar);
    row->addWidget(b);
    // Optional output for callers that connect to the button; the bar owns it, so the pointer is
    // good only while the bar lives.
    if (button) *button = b;
    return bar;
}

QScrollArea* saveLiquorScroll(QWidget* content, QWidget* parent) {
    auto* scroll = new QScrollArea(parent);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The content follows the viewport's width, which matters because no horizontal bar is there
    // to reach anything wider.
    scroll->setWidgetResizable(true);
    scroll->setWidget(content);
    keloTouchScroll(scroll);
    return scroll;
}

// Takes over the page in every case. Without a stack around the context or a primary one, the page
// is deleted and the future is ready at once with an invalid QVariant, so the caller must not use
// the page pointer after that.
Future<QVariant> saveLiquorPushPage(const QWidget* context, QWidget* page, const QString& name) {
    KeloRouteStack* stack = KeloRouteStack::of(context);
    if (!stack) stack = KeloRouteStack::primary();
    if (!stack) {
        delete page;
        return Future<QVariant>::ready(QVariant());
    }
    return stack->pushPage(page, name);
}

void saveLiquorClosePage(QWidget* page, const QVariant& result) {
    // Unlike pushing, closing does not fall back to the primary stack: a page outside any stack
    // has no route to remove, and the call does nothing.
    if (KeloRouteStack* stack = KeloRouteStack::of(page)) stack->removeRouteOf(page, result);
}

ProviderScope* saveLiquorScopeOf(const QWidget* w) { return ProviderScope::of(w); }

}  // namespace kelo
