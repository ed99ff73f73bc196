/*
 * Builds one cart line out of plain labels: the name above its options, then the quantity and the
 * price. The constructor copies the line's values into the labels, so a changed line needs a new
 * row. Pixel sizes are multiplied by the spec's scale.
 */
#include "pages/secondary_screen/display_cart_row.h"

#include "utils/decimal.h"
#include "utils/format/currency_format.h"
#include "widgets/common/kelo_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace kelo {

namespace {

QLabel* rowLabel(const QString& text, qreal px, int weight, const QColor& color, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText);  // names and options come from the back-end
    l->setFont(KeloTheme::font(px, weight));
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, color);
    l->setPalette(pal);
    return l;
}

}  // namespace

// Empty parts are left out, so no stray slash appears. A spec "L", an attribute "hot" and two of
// the add-on "milk" give "L/hot/milk×2"; a line with none of these gives an empty string.
QString DisplayCartRow::optionsText(const GoodsCartStruct& line) {
    QStringList parts;
    if (!line.specName.isEmpty()) parts << line.specName;
    for (const auto* list : {&line.attrStruct, &line.ingredientStruct}) {
        if (!*list) continue;
        for (const GoodsCartExtra& extra : **list) {
            parts << (extra.number > 1 ? extra.name + QStringLiteral("×") + QString::number(extra.number) : extra.name);
        }
    }
    return parts.join(QLatin1Char('/'));
}

// Goods of type 2 are shown by weight and their number is ignored.
QString DisplayCartRow::quantityText(const GoodsCartStruct& line) {
    if (line.goodsType == 2) return Decimal::dropZero(line.weightValue) + line.unit;
    return QStringLiteral("x") + QString::number(line.number);
}

DisplayCartRow::DisplayCartRow(const GoodsCartStruct& line, const DisplayCartRowSpec& spec, QWidget* parent)
    : QWidget(parent) {
    const qreal k = spec.scale;
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(int(16 * k), int(10 * k), int(16 * k), int(10 * k));
    row->setSpacing(int(8 * k));
    auto* names = new QVBoxLayout;
    names->setSpacing(int(2 * k));
    auto* name = rowLabel(line.goodsName, 14 * k, 500, KeloColor::text, this);
    name->setWordWrap(true);
    names->addWidget(name);
    const QString options = optionsText(line);
    // Without options no label is made, which keeps the row's size hint, and so its height in the
    // list, smaller.
    if (!options.isEmpty()) {
        auto* o = rowLabel(options, 12 * k, 400, KeloColor::secondaryText, this);
        o->setWordWrap(true);
        names->addWidget(o);
    }
    row->addLayout(names, 1);
    row->addWidget(rowLabel(quantityText(line), 14 * k, 400, KeloColor::text, this), 0, Qt::AlignTop);
    auto* price = rowLabel(CurrencyFormat::format(line.totalPrice, {.dropZero = true, .symbol = spec.currencySymbol}),
                           14 * k, 500, KeloColor::text, this);
    price->setAlignment(Qt::AlignRight | Qt::AlignTop);
    // Prices narrower than this take the same width, so the quantities beside them end at the same
    // x.
    price->setMinimumWidth(int(72 * k));
    row->addWidget(price, 0, Qt::AlignTop);
}

}  // namespace kelo

#include "moc_display_cart_row.cpp"
