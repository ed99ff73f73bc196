/*
 * Builds the whole list in the constructor: for every part a line with name and count, then an
 * options label and a remark when there is something to show. The widget keeps neither the parts
 * nor the returned flag, so showing changed parts takes a new widget. An empty list leaves an
 * empty column.
 */
#include "pages/desk/desk_detail/widgets/desk_setmeal_goods.h"

#include "pages/desk/desk_detail/widgets/desk_dish_rows.h"
#include "pages/goods/remark/goods_remark.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace kelo {

using namespace Qt::StringLiterals;

namespace {

constexpr int kRemarkWidth = 200;
constexpr int kRemarkLines = 5;

}  // namespace

// Hands the part's spec, attributes and add-ons to deskDishOptionText, which builds the text. An
// empty result makes the constructor leave the options label out.
QString deskSetmealPartOptions(const AssistantAddGoodsItem& part) {
    return deskDishOptionText(part.specName, part.attrStruct, part.ingredientStruct);
}

DeskDetailSetmealGoods::DeskDetailSetmealGoods(const QList<AssistantAddGoodsItem>& parts, bool returned, QWidget* parent)
    : QWidget(parent) {
    setObjectName(u"deskSetmealGoods"_s);
    const QColor nameColor = returned ? KeloColor::placeholder : KeloColor::text;
    const QColor greyColor = returned ? KeloColor::placeholder : KeloColor::secondaryText;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    for (const AssistantAddGoodsItem& part : parts) {
        auto* line = new QHBoxLayout;
        line->setSpacing(8);
        auto* name = new KeloElidedLabel(part.goodsName, KeloTheme::font(13, 600), nameColor, this);
        name->setObjectName(u"setmealPartName"_s);
        name->setProperty("keloElides", true);
        // The stretch of 1 gives the name all the width the count leaves over.
        line->addWidget(name, 1);
        QLabel* count = keloLabel(u"x "_s + QString::number(part.num), 13, 400, nameColor, this);
        count->setObjectName(u"setmealPartCount"_s);
        line->addWidget(count);
        column->addLayout(line);
        const QString options = deskSetmealPartOptions(part);
        if (!options.isEmpty()) {
            auto* spec = new KeloElidedLabel(options, KeloTheme::font(12, 400), greyColor, this);
            spec->setObjectName(u"setmealPartOptions"_s);
            spec->setProperty("keloElides", true);
            column->addWidget(spec);
        }
        // Trimmed for the test only: a remark of blanks adds no line, while any other remark is
        // passed on below with its own spacing.
        const QString remark = part.remark.trimmed();
        if (!remark.isEmpty()) {
            // The goods remark line ("Note:" and the remark), only shown here.
            auto* note = new GoodsRemark({.maxWidth = kRemarkWidth, .marginTop = 0, .editable = false,
                                          .remark = part.remark, .maxLines = kRemarkLines, .textColor = greyColor},
                                         this);
            note->setObjectName(u"setmealPartRemark"_s);
            column->addWidget(note);
        }
        // The extra gap sets a part with details apart from the next one; parts with a bare name
        // stay close together.
        if (!options.isEmpty() || !remark.isEmpty()) column->addSpacing(6);
    }
}

}  // namespace kelo

#include "moc_desk_setmeal_goods.cpp"
