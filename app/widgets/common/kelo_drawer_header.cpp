/*
 * Builds the row once, in the constructor, as one horizontal layout whose parts and order follow
 * from the spec; afterwards only the title text changes. A tap on the left area leaves as
 * backTapped and one on the close button as closeTapped, and the receiver decides what they do.
 * The separator is painted by the header itself, below its children.
 */
#include "widgets/common/kelo_drawer_header.h"

#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_theme.h"

#include <QHBoxLayout>
#include <QPainter>

namespace kelo {

namespace {

// The white tap area on the left of the header.
class BackArea : public KeloTapArea {
public:
    // The palette's window colour is painted only with autoFillBackground on, so both settings are
    // needed for the white area.
    explicit BackArea(KeloDrawerHeader* header) : KeloTapArea(header) {
        setAutoFillBackground(true);
        QPalette pal = palette();
        pal.setColor(QPalette::Window, KeloColor::white);
        setPalette(pal);
        setFixedHeight(60);
    }
};

}  // namespace

KeloDrawerHeader::KeloDrawerHeader(const KeloDrawerHeaderSpec& spec, QWidget* parent) : QWidget(parent), spec_(spec) {
    if (spec.width > 0)
        setFixedSize(spec.width, spec.height);
    else
        setFixedHeight(spec.height);
    const QMargins pad = spec.padding.value_or(QMargins(16, 0, 20, 0));
    auto* row = new QHBoxLayout(this);
    // The extra pixel at the bottom keeps the children off the separator, which they would
    // otherwise cover, since children paint over their parent.
    row->setContentsMargins(pad.left(), pad.top(), pad.right(), pad.bottom() + (spec.showBorder ? 1 : 0));
    row->setSpacing(0);

    title_ = new KeloElidedLabel(spec.title, spec.titleFont.value_or(KeloTheme::font(16, 600)),
                                 spec.titleColor.isValid() ? spec.titleColor : KeloColor::text, this);
    title_->setProperty("keloElides", true);

    backArea_ = new BackArea(this);
    // The member is a plain QWidget pointer because BackArea exists only in this source file; the
    // cast gets its signal back.
    connect(static_cast<BackArea*>(backArea_), &KeloTapArea::tapped, this, &KeloDrawerHeader::backTapped);
    auto* left = new QHBoxLayout(backArea_);
    left->setContentsMargins(0, 0, 0, 0);
    left->setSpacing(0);
    if (spec.showBack) {
        left->addWidget(new KeloIconView(KeloGlyphs::chevronLeft, 20, KeloColor::secondaryText, backArea_));
        left->addSpacing(6);
    }
    // A centred title is a child of the header and fills the room between the two ends, so tapping
    // it is no back tap. Otherwise it moves into the left area and becomes part of what can be
    // tapped.
    if (spec.centerTitle) {
        left->addSpacing(30);
        backArea_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        row->addWidget(backArea_);
        title_->setAlignment(Qt::AlignCenter);
        row->addWidget(title_, 1);
    } else {
        title_->setParent(backArea_);
        title_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        left->addWidget(title_);
        row->addWidget(backArea_, 0);
        row->addStretch(1);
    }
    if (spec.showClose) {
        close_ = new KeloGlyphButton(KeloGlyphs::close, 30, KeloColor::secondaryText, this);
        close_->setFixedSize(48, 48);
        connect(close_, &KeloGlyphButton::tapped, this, &KeloDrawerHeader::closeTapped);
        row->addWidget(close_);
    }
}

void KeloDrawerHeader::setTitle(const QString& title) {
    spec_.title = title;
    title_->setText(title);
}

void KeloDrawerHeader::paintEvent(QPaintEvent*) {
    if (!spec_.showBorder) return;
    QPainter p(this);
    p.fillRect(QRect(0, height() - 1, width(), 1), KeloColor::separator);
}

}  // namespace kelo

#include "moc_kelo_drawer_header.cpp"
