/*
 * Lists the dishes of one add-order that can be moved, keeps track of the ticked ones and moves
 * them to a table picked in a second dialog. The constructor fills movable_, selected_ and count_
 * once, and the table rows are built from movable_ in the same order, which the cell builders
 * depend on. Later ticks pass through setSelected, which renews the ids, the count and the footer
 * label together. confirm then chains two asynchronous steps, the desk selector and the
 * repository's move, with busy_ held across both.
 */
#include "pages/desk/desk_detail/widgets/desk_dish_transform_dialog.h"

#include "i18n/translations.h"
#include "pages/desk/desk_detail/desk_detail_repository.h"
#include "pages/desk/desk_detail/widgets/desk_selector_dialogs.h"
#include "pages/desk/desk_detail/widgets/desk_setmeal_goods.h"
#include "pages/order/models/order_side_models.h"
#include "pages/order/ui/order_goods_cell.h"
#include "provider/provider_scope.h"
#include "utils/format/currency_format.h"
#include "utils/number_text.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_table.h"
#include "widgets/common/kelo_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace kelo {

using namespace Qt::StringLiterals;

namespace {

constexpr int kMoveWidth = 800;
constexpr int kMoveHeight = 560;
constexpr int kMoveTableWidth = 760;
constexpr int kMoveTableHeight = 380;

QStringList extraNames(const QList<GoodsCartExtra>& extras) {
    QStringList out;
    for (const GoodsCartExtra& e : extras) out << e.name;
    return out;
}

}  // namespace

// Walks the dishes and not the ids, so an id that matches no dish adds nothing. With nums 2, 5 and
// 4 for the ids 1, 2 and 3, ticking 1 and 3 gives 6; no ids give 0.
qint64 deskDishTransformCount(const QList<AssistantAddGoodsItem>& dishes, const QList<qint64>& ids) {
    qint64 n = 0;
    for (const AssistantAddGoodsItem& d : dishes)
        if (ids.contains(d.id)) n += d.num;
    return n;
}

QString deskDishGoodsOptions(const AssistantAddGoodsItem& dish) {
    return goodsSelectAttrCalc(extraNames(dish.attrStruct), extraNames(dish.ingredientStruct), dish.specName);
}

// The two branches read different fields: a weighed dish shows weightValue followed directly by
// its unit, although the footer count still adds its num.
QString deskDishQuantityText(const AssistantAddGoodsItem& dish) {
    if (dish.goodsType == 2) return u"x "_s + numberText(dish.weightValue) + dish.weightUnitText;
    return u"x "_s + QString::number(dish.num);
}

DeskDishTransformDialog::DeskDishTransformDialog(const QList<AssistantAddGoodsItem>& dishes, qint64 addOrderId, QWidget* parent)
    : KeloDialogLayout(kMoveWidth, kMoveHeight, nullptr, parent), addOrderId_(addOrderId) {
    setObjectName(u"deskDishTransformDialog"_s);
    // Runs before any widget is made, since the rows, the ticked keys and the count label are all
    // read from these three members. Dishes with state -1 are left out of all three, so they can
    // neither be ticked nor counted.
    for (const AssistantAddGoodsItem& d : dishes) {
        if (d.state == -1) continue;
        movable_ << d;
        count_ += d.num;
        selected_ << d.id;
    }
    const auto& tx = t().desk.dishTransform;
    auto* body = new QWidget(this);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new KeloDialogHeader({.title = tx.title}, body));

    rows_ = new KeloTableModel(this);
    QList<QVariantMap> rows;
    // One row per movable dish in the same order: the builders below take the row index straight
    // into movable_, which does not change after the constructor.
    for (const AssistantAddGoodsItem& d : movable_)
        rows << QVariantMap{{u"id"_s, d.id}, {u"goodsName"_s, d.goodsName}, {u"num"_s, d.num},
                            {u"totalPrice"_s, numberText(d.totalPrice)}, {u"state"_s, d.state}};
    rows_->setRows(rows);
    // The start keys are the same qint64 ids that the rows carry under "id", the field named as
    // rowKey.
    QVariantList keys;
    for (qint64 id : selected_) keys << id;
    const QColor grey = KeloColor::secondaryText;
    KeloTableColumn goods{.key = u"goodsName"_s, .width = 300, .title = tx.goods, .flex = true};
    goods.cellBuilder = [this](const KeloTableRow& row, int index) -> QWidget* {
        const AssistantAddGoodsItem& d = movable_.at(index);
        Q_UNUSED(row);
        return goodsCellWidgetGet(deskDishGoodsOptions(d), d.goodsThumb, d.goodsName);
    };
    goods.expandBuilder = [this](const KeloTableRow&, qreal, int index) -> QWidget* {
        const AssistantAddGoodsItem& d = movable_.at(index);
        // A dish without parts, whether the list is absent or empty, returns null and so gets no
        // strip under its row.
        if (!d.subCartItem || d.subCartItem->isEmpty()) return nullptr;
        auto* strip = new QWidget;
        auto* h = new QHBoxLayout(strip);
        h->setContentsMargins(110, 0, 300, 8);
        h->addWidget(new DeskDetailSetmealGoods(*d.subCartItem, false, strip));
        return strip;
    };
    KeloTableColumn num{.key = u"num"_s, .width = 110, .title = tx.quantity};
    num.cellBuilder = [this](const KeloTableRow&, int index) -> QWidget* {
        return keloLabel(deskDishQuantityText(movable_.at(index)), 14, 400, KeloColor::text, nullptr);
    };
    KeloTableColumn price{.key = u"totalPrice"_s, .width = 120,
                          .title = CurrencyFormat::runtimeCurrencyTextByRef(nullptr, tx.amount)};
    KeloTableColumn state{.key = u"state"_s, .width = 110, .title = tx.status, .align = u"end"_s};
    // The same word stands in each row, because the dishes with state -1 were already filtered
    // out.
    state.cellBuilder = [grey](const KeloTableRow&, int) -> QWidget* {
        QLabel* l = keloLabel(t().desk.dishTransform.ordered, 14, 400, grey, nullptr);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return l;
    };
    // The given column widths add up to 48 + 300 + 110 + 120 + 110 = 688 of the 760 the table has;
    // goods is the one column marked flexible.
    table_ = new KeloTable({.columns = {{.key = KeloTableColumn::selectKey, .width = 48}, goods, num, price, state},
                            .data = rows_,
                            .rowKey = u"id"_s,
                            .rowHeight = 74,
                            .selectedKeys = keys,
                            .height = kMoveTableHeight,
                            .width = kMoveTableWidth},
                           body);
    table_->setObjectName(u"deskDishTransformTable"_s);
    connect(table_, &KeloTable::selectChanged, this, &DeskDishTransformDialog::setSelected);
    auto* tableRow = new QHBoxLayout;
    tableRow->setContentsMargins(0, 0, 0, 0);
    tableRow->addWidget(table_);
    column->addLayout(tableRow, 1);

    footer_ = new KeloDialogFooter({.onConfirm = [this] { confirm(); }, .confirmText = tx.selectDeskButton, .confirmWidth = 120},
                                   body);
    // The label is a child of footer_ and reads count_, so both must be ready before this line.
    countLabel_ = keloLabel(countText(), 14, 600, KeloColor::danger, footer_);
    countLabel_->setObjectName(u"deskDishTransformCount"_s);
    countLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    countLabel_->setContentsMargins(0, 0, 12, 0);
    footer_->setLeading(countLabel_);
    column->addWidget(footer_);
    setChild(body);
}

QString DeskDishTransformDialog::countText() const {
    return t().desk.dishTransform.totalCount(QString::number(count_));
}

// Hands the keys back to the table, so that its ticks and selected_ name the same dishes, then
// recounts from scratch instead of adding or subtracting. With dishes of 2 and 3 units, unticking
// the second turns the count from 5 to 2.
void DeskDishTransformDialog::setSelected(const QVariantList& keys) {
    table_->setSelectedKeys(keys);
    selected_.clear();
    for (const QVariant& k : keys) selected_ << k.toLongLong();
    count_ = deskDishTransformCount(movable_, selected_);
    countLabel_->setText(countText());
}

void DeskDishTransformDialog::confirm() {
    // The test is on units, so an empty selection, which counts 0, ends here with a toast and
    // before busy_ is touched.
    if (count_ <= 0) {
        KeloNavigator::showToast(this, t().desk.dishTransform.selectGoods);
        return;
    }
    if (busy_) return;
    // Keeps a second press from opening another selector or sending the move twice. The paths
    // below that leave the dialog open must set it back, or the button would stay dead.
    busy_ = true;
    QPointer<DeskDishTransformDialog> self(this);
    showDeskSelectorDialog(this).then(this, [self](const std::optional<qint64>& deskId) {
        // The selector may outlive this dialog, so self is tested before any member is used.
        if (!self) return;
        // Leaving the selector without a choice, or the dialog no longer being visible, ends the
        // attempt. deskId may be dereferenced only after this test.
        if (!deskId || !self->isVisible()) {
            self->busy_ = false;
            return;
        }
        ProviderScope* scope = ProviderScope::of(self);
        if (!scope) {
            self->busy_ = false;
            return;
        }
        // The ids are read from selected_ at this moment, after the table was chosen, and not when
        // the button was pressed.
        scope->read(deskDetailRepositoryProvider)
            ->dishTransform(self->addOrderId_, self->selected_, *deskId)
            .then(self.data(), [self](const std::optional<bool>& done) {
                if (!self) return;
                self->busy_ = false;
                // Left unknown, the dishes may have moved: the dialog closes.
                if (done.value_or(true) && self->isVisible()) KeloNavigator::pop(self);
            });
    });
}

Future<QVariant> showDeskDishTransformDialog(const QWidget* context, const QList<AssistantAddGoodsItem>& dishes,
                                             qint64 addOrderId) {
    return KeloNavigator::showDialog(context, new DeskDishTransformDialog(dishes, addOrderId), {.barrierDismissible = true});
}

}  // namespace kelo

#include "moc_desk_dish_transform_dialog.cpp"
