/*
 * Builds the cell as a tree of child widgets: an optional picture, then a column with the name and
 * the option text. The cell owns them all, so deleting it frees them, and their object names let a
 * caller find them with findChild.
 */
#include "pages/order/ui/order_goods_cell.h"

#include "pages/order/ui/order_clamped_text.h"
#include "widgets/common/kelo_image.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_theme.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kelo {

namespace {

constexpr int kGoodsThumb = 50;
constexpr int kGoodsThumbGap = 8;

}  // namespace

QWidget* goodsCellWidgetGet(const QString& text, const QString& image, const QString& name, GoodsCellOptions options,
                            QWidget* parent) {
    auto* cell = new QWidget(parent);
    cell->setObjectName(QStringLiteral("goodsCell"));
    auto* row = new QHBoxLayout(cell);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    if (!options.noThumb) {
        auto* thumb = new KeloImage({.thumb = image, .width = kGoodsThumb, .height = kGoodsThumb, .fit = KeloBoxFit::cover,
                                     .exactSize = true},
                                    cell);
        thumb->setObjectName(QStringLiteral("goodsCellThumb"));
        row->addWidget(thumb, 0, Qt::AlignTop);
        // The gap belongs to the picture: without one, the name starts at x = 0.
        row->addSpacing(kGoodsThumbGap);
    }
    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    auto* title = new KeloElidedLabel(name, KeloTheme::font(14, 600), KeloColor::text, cell);
    title->setObjectName(QStringLiteral("goodsCellName"));
    title->setProperty("keloElides", true);
    column->addWidget(title);
    // An empty OrderClampedText would still take one line of height, so none is made.
    if (!text.isEmpty()) {
        auto* options = new OrderClampedText(text, KeloTheme::font(12), KeloColor::secondaryText, 2, cell);
        options->setObjectName(QStringLiteral("goodsCellText"));
        column->addWidget(options);
    }
    // Takes the spare height, which keeps the texts at the top beside the picture.
    column->addStretch(1);
    row->addLayout(column, 1);
    return cell;
}

}  // namespace kelo
