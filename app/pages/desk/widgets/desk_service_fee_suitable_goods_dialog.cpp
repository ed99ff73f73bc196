/*
 * Shows the goods a fee applies to as a table, with a count and a total above it. The first
 * build() picks the goods from the fee holder by service type, sums them, lays out summary, column
 * heads and scrolled lines, and keeps the sums and the money formatter. Later calls write the
 * texts again from those kept values, so the table holds the goods read at the first build and
 * does not follow later changes in the holder.
 */
#include "pages/desk/widgets/desk_service_fee_suitable_goods_dialog.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/desk/service_fee/desk_service_fee_env.h"
#include "pages/desk/service_fee/selected_desk_service_fee_rp.h"
#include "pages/desk/service_fee/service_fee_price.h"
#include "pages/desk/widgets/desk_dialog_scroll.h"
#include "pages/order/models/order_side_models.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kelo {

namespace {

using namespace Qt::StringLiterals;

// Heads and lines share these widths, so the columns align. They add up to 410 of the 440 pixels
// left between the margins of 20 in a dialog of 480; the stretch after the goods column takes the
// other 30.
constexpr int kGoodsColumn = 220;
constexpr int kQuantityColumn = 80;
constexpr int kPriceColumn = 110;

// Keeps an absent list apart from an empty one: absent gives nullopt, empty gives a list with no
// names.
std::optional<QStringList> extraNames(const std::optional<QList<GoodsCartExtra>>& extras) {
    if (!extras) return std::nullopt;
    QStringList names;
    for (const GoodsCartExtra& e : *extras) names << e.name;
    return names;
}

QLabel* cell(const QString& text, int width, Qt::Alignment align, int weight, const QColor& colour, QWidget* parent,
             qreal size = 14) {
    QLabel* l = keloLabel(text, size, weight, colour, parent);
    l->setFixedWidth(width);
    l->setAlignment(align | Qt::AlignTop);
    return l;
}

// At most two lines of `width`, the second cut with "…" when the text goes on.
QLabel* twoLines(const QString& text, int width, qreal size, const QColor& colour, QWidget* parent) {
    const QFont font = KeloTheme::font(size);
    const QStringList lines = keloWrapLines(font, text, width, 2);
    QLabel* l = keloLabel(lines.join(u'\n'), size, 400, colour, parent);
    l->setFixedWidth(width);
    // Line breaks are removed from both sides, so wrapping alone does not count as a cut. A name
    // split into "AB" and "CD" joins to "ABCD" again and stays unmarked, while one cut with "…"
    // differs and is marked.
    if (lines.join(QString()) != QString(text).remove(u'\n')) l->setProperty("keloElides", true);
    return l;
}

}  // namespace

QString deskSuitableGoodsOptions(const GoodsCartStruct& line) {
    // An empty spec name is passed as nullopt, so it counts as no spec at all.
    return goodsSelectAttrCalc(extraNames(line.attrStruct), extraNames(line.ingredientStruct),
                               line.specName.isEmpty() ? std::nullopt : std::optional<QString>(line.specName));
}

DeskServiceFeeSuitableGoodsDialog::DeskServiceFeeSuitableGoodsDialog(qint64 serviceType, ProviderScope* scope,
                                                                     QWidget* parent)
    : KeloDialogLayout(480, 354, nullptr, parent), serviceType_(serviceType), scope_(scope) {
    setObjectName(u"deskServiceFeeSuitableGoodsDialog"_s);
    setPadding({});
    bindTexts(this, [this](const Translations&) { build(); });
}

void DeskServiceFeeSuitableGoodsDialog::build() {
    if (body_) {
        // A language: the texts change where they are (the list, its scroll stay).
        const auto& tr = t().desk.serviceFee.suitableGoods;
        countText_ = tr.totalCount(count_);
        totalText_ = tr.originalPrice(money_(total_));
        header_->setTitle(tr.title);
        countLabel_->setText(countText_);
        totalLabel_->setText(totalText_);
        headCells_[0]->setText(tr.goods);
        headCells_[1]->setText(tr.quantity);
        headCells_[2]->setText(tr.originalPriceColumn);
        return;
    }
    lines_.clear();
    SelectedDeskServiceFeeRp* selected = scope_ ? scope_->read(selectedDeskServiceFeeRpProvider) : nullptr;
    DeskServiceFeeEnv* env = scope_ ? scope_->read(deskServiceFeeEnvProvider) : nullptr;
    // Without a formatter from the env, amounts get two decimals: 12.5 reads 12.50. It is a member
    // because addLine() and each language change use it again.
    money_ = env && env->money ? env->money : [](double v) { return QString::number(v, 'f', 2); };
    QList<GoodsCartStruct> goods;
    // Any type but 2 takes the minimum-charge goods; the selector opens this dialog for types 2
    // and 3 alone.
    if (selected) goods = serviceType_ == 2 ? selected->rateSuitableGoods : selected->minChargeSuitableGoods;
    qint64 count = 0;
    // Adds up the top lines alone, so a set meal counts by its own number and not by its parts.
    // Lines with numbers 2 and 1 give 3, whatever the second contains.
    for (const GoodsCartStruct& line : goods) count += line.number;
    const double total = service_fee::linesTotalPrice(goods);
    count_ = count;
    total_ = total;

    const auto& tr = t().desk.serviceFee.suitableGoods;
    countText_ = tr.totalCount(count);
    totalText_ = tr.originalPrice(money_(total));
    body_ = new QWidget(this);
    auto* column = new QVBoxLayout(body_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    header_ = new KeloDialogHeader({.title = tr.title}, body_);
    column->addWidget(header_);

    auto* summary = new QHBoxLayout;
    summary->setContentsMargins(20, 0, 20, 12);
    QLabel* countLabel = countLabel_ = keloLabel(countText_, 14, 400, KeloColor::text, body_);
    countLabel->setObjectName(u"suitableCount"_s);
    summary->addWidget(countLabel);
    summary->addStretch(1);
    QLabel* totalLabel = totalLabel_ = keloLabel(totalText_, 14, 600, KeloColor::text, body_);
    totalLabel->setObjectName(u"suitableTotal"_s);
    summary->addWidget(totalLabel);
    column->addLayout(summary);

    auto* head = new QWidget(body_);
    head->setAttribute(Qt::WA_StyledBackground, true);
    head->setStyleSheet(u"background: #F7F8FA;"_s);
    auto* headRow = new QHBoxLayout(head);
    headRow->setContentsMargins(20, 8, 20, 8);
    headRow->setSpacing(0);
    headCells_[0] = cell(tr.goods, kGoodsColumn, Qt::AlignLeft, 400, KeloColor::secondaryText, head);
    headCells_[1] = cell(tr.quantity, kQuantityColumn, Qt::AlignRight, 400, KeloColor::secondaryText, head);
    headCells_[2] = cell(tr.originalPriceColumn, kPriceColumn, Qt::AlignRight, 400, KeloColor::secondaryText, head);
    headRow->addWidget(headCells_[0]);
    headRow->addStretch(1);
    headRow->addWidget(headCells_[1]);
    headRow->addWidget(headCells_[2]);
    column->addWidget(head);

    auto* content = new QWidget;
    content->setObjectName(u"suitableGoodsList"_s);
    auto* list = new QVBoxLayout(content);
    list->setContentsMargins(0, 0, 0, 20);
    list->setSpacing(0);
    // Parts are followed one level deep, and a set meal without a part list shows just its own
    // line.
    for (const GoodsCartStruct& line : goods) {
        addLine(list, line, false);
        // A set meal's parts follow it, without money.
        if (line.goodsType == 1 && line.subCartItem)
            for (const GoodsCartStruct& part : *line.subCartItem) addLine(list, part, true);
    }
    list->addStretch(1);
    column->addWidget(deskDialogScroll(content, body_), 1);
    setChild(body_);
}

void DeskServiceFeeSuitableGoodsDialog::addLine(QVBoxLayout* into, const GoodsCartStruct& line, bool sub) {
    auto* w = new QWidget;
    w->setObjectName(sub ? u"suitableSubLine"_s : u"suitableLine"_s);
    w->setAttribute(Qt::WA_StyledBackground, true);
    w->setStyleSheet(sub ? u"#suitableSubLine { background: #F7F8FA; }"_s : u"#suitableLine { background: #FFFFFF; }"_s);
    auto* column = new QVBoxLayout(w);
    column->setContentsMargins(20, sub ? 6 : 10, 20, sub ? 6 : 4);
    column->setSpacing(4);
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    const qreal size = sub ? 13 : 14;
    row->addWidget(twoLines(line.goodsName, kGoodsColumn, size, KeloColor::text, w), 0, Qt::AlignTop);
    row->addStretch(1);
    // Goods of type 2 show their weight, others their number. The 'g' format drops trailing zeros,
    // so a weight of 0.50 reads x0.5 and a number of 3 reads x3.
    const QString quantity =
        u"x"_s + (line.goodsType == 2 ? QString::number(line.weightValue, 'g', 10) : QString::number(line.number));
    row->addWidget(cell(quantity, kQuantityColumn, Qt::AlignRight, 400, KeloColor::text, w, size));
    const QString price = sub ? QString() : money_(line.totalPrice);
    // A part gets this cell too, though empty, because its width keeps the quantity under its
    // column head.
    row->addWidget(cell(price, kPriceColumn, Qt::AlignRight, 600, KeloColor::text, w, size));
    column->addLayout(row);
    const QString options = deskSuitableGoodsOptions(line);
    if (!options.isEmpty()) column->addWidget(twoLines(options, kGoodsColumn, 12, KeloColor::secondaryText, w));
    into->addWidget(w);
    // A part keeps the last bar with nothing after it, as in "Rice|x1|", so an entry has three
    // fields with or without a price.
    lines_ << line.goodsName + u'|' + quantity + u'|' + price;
}

}  // namespace kelo

#include "moc_desk_service_fee_suitable_goods_dialog.cpp"
