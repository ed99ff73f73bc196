/*
 * Lays out a search glyph and a text field in one fixed-size row and paints the white rounded box
 * behind them. What is typed goes straight into the caller's controller, so the widget holds no
 * text of its own and passes on only the focus changes of its field.
 */
#include "pages/checkstand/menu/components/search/goods_search_input.h"

#include "i18n/translations.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_text_field.h"
#include "widgets/common/kelo_theme.h"

#include <QHBoxLayout>
#include <QPainter>

namespace kelo {

namespace {

constexpr int kSearchIconSize = 18;

}  // namespace

GoodsSearchInput::GoodsSearchInput(KeloTextController* controller, int width, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("GoodsSearchInput"));
    // width is the constructor's parameter and height the class constant, which hides
    // QWidget::height() here.
    setFixedSize(width, height);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 0, 8, 0);
    row->setSpacing(6);
    row->addWidget(new KeloIconView(KeloIcon::search, kSearchIconSize, KeloColor::placeholder, this));
    field_ = new KeloTextField({.controller = controller,
                                .decoration = {.hintText = t().checkstand.search.goodsPlaceholder},
                                .keyboardType = KeloInputType::text,
                                .textInputAction = KeloInputAction::search,
                                .autofocus = true},
                               this);
    row->addWidget(field_, 1);
    connect(field_, &KeloTextField::focusChanged, this, &GoodsSearchInput::focusChanged);
    // A tap elsewhere ends the typing.
    connect(field_, &KeloTextField::tappedOutside, this, [this] {
        // The editor is fetched at each tap and checked, as field_ may return none.
        if (QWidget* editor = field_->editor()) editor->clearFocus();
    });
}

void GoodsSearchInput::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(KeloColor::controlBorder, 1));
    p.setBrush(Qt::white);
    // A 1-pixel pen is centred on its path, so the half-pixel inset keeps the border inside the
    // widget: at 316 wide the path runs from 0.5 to 315.5.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
}

}  // namespace kelo

#include "moc_goods_search_input.cpp"
