/*
 * Collects the return of one ordered dish into req_ and sends it through the desk detail
 * repository. deskGoodsRefundStart fills the request before the widgets are built; the stepper,
 * the type row, the note and the print box each write their change into it, so confirm reads
 * nothing but req_. The quantity passes through setRefundTotal, which bounds it and renews the
 * stepper and the footer text. A weighed dish has no stepper, so its quantity stays as it started.
 */
#include "pages/desk/desk_detail/widgets/desk_goods_refund_dialog.h"

#include "i18n/translations.h"
#include "pages/desk/desk_detail/desk_detail_repository.h"
#include "pages/desk/desk_detail/widgets/desk_clear_reason_dialog.h"
#include "pages/desk/desk_detail/widgets/desk_dish_transform_dialog.h"
#include "pages/desk/desk_detail/widgets/desk_note_input.h"
#include "pages/order/refund/refund_add_minus.h"
#include "pages/order/ui/order_goods_cell.h"
#include "provider/provider_scope.h"
#include "utils/number_text.h"
#include "widgets/common/kelo_checkbox.h"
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

constexpr int kReturnWidth = 760;
constexpr int kReturnHeight = 540;
constexpr int kReturnTableWidth = 720;
constexpr int kReturnLabelWidth = 110;
// Comes to 760 - 40 - 110 - 12 = 598; the 40 are the content column's side margins of 20 each. The
// type row and the note share this width.
constexpr int kReturnContentWidth = kReturnWidth - 40 - kReturnLabelWidth - 12;
constexpr int kReturnNoteMax = 200;

QString returnWeightText(const AssistantAddGoodsItem& dish) { return numberText(dish.weightValue) + dish.weightUnitText; }

}  // namespace

// The flags are only ever set to true; for a dish without the discount or coupon the field is left
// as the request type starts it.
DeskGoodsRefundReq deskGoodsRefundStart(const AssistantAddGoodsItem& dish, qint64 refundRule) {
    DeskGoodsRefundReq req;
    req.id = dish.id;
    req.refundTotal = dish.num;
    if (dish.cashierDiscount) req.refundGoodsDiscount = true;
    if (dish.tiktokDiscount) req.refundGoodsDouyinCoupon = true;
    if (dish.meituanDiscount) req.refundGoodsMeituanCoupon = true;
    // Every rule but 1 starts as type 0, including those where the type row may change it
    // afterwards.
    req.refundType = refundRule == 1 ? 1 : 0;
    return req;
}

// The dish is copied, because the cell builders and callbacks read it through this long after the
// caller's reference may be gone.
DeskGoodsRefundDialog::DeskGoodsRefundDialog(const AssistantAddGoodsItem& dish, qint64 refundRule, QWidget* parent)
    : KeloDialogLayout(kReturnWidth, kReturnHeight, nullptr, parent), dish_(dish), req_(deskGoodsRefundStart(dish, refundRule)) {
    setObjectName(u"deskGoodsRefundDialog"_s);
    setPadding({});
    const auto& tx = t().desk.refund;
    const bool weighed = dish_.goodsType == 2;
    auto* body = new QWidget(this);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new KeloDialogHeader({.title = tx.title}, body));

    rows_ = new KeloTableModel(this);
    rows_->setRows({QVariantMap{{u"id"_s, dish_.id}, {u"goodsName"_s, dish_.goodsName}, {u"num"_s, dish_.num},
                                {u"refundTotal"_s, req_.refundTotal}}});
    KeloTableColumn goods{.key = u"goodsName"_s, .width = 360, .title = tx.goods, .flex = true};
    goods.cellBuilder = [this](const KeloTableRow&, int) -> QWidget* {
        return goodsCellWidgetGet(deskDishGoodsOptions(dish_), dish_.goodsThumb, dish_.goodsName);
    };
    KeloTableColumn num{.key = u"num"_s, .width = 120, .title = tx.quantity};
    num.cellBuilder = [this, weighed](const KeloTableRow&, int) -> QWidget* {
        return keloLabel(weighed ? returnWeightText(dish_) : QString::number(dish_.num), 14, 400, KeloColor::text, nullptr);
    };
    KeloTableColumn back{.key = u"refundTotal"_s, .width = 200, .title = tx.refundQuantity, .align = u"end"_s,
                         .titleFont = KeloTheme::font(14, 700), .titleColor = KeloColor::danger};
    back.cellBuilder = [this, weighed](const KeloTableRow&, int) -> QWidget* {
        // Returns before a stepper is made, so stepper_ stays null for a weighed dish and
        // refundTotal keeps the full num.
        if (weighed) return keloLabel(returnWeightText(dish_), 14, 400, KeloColor::danger, nullptr);
        // Starts from req_ and not from the dish, so a cell that is built again shows the quantity
        // already chosen.
        auto* qty = new RefundAddMinus({.refundTotal = int(req_.refundTotal), .num = int(dish_.num)});
        qty->setObjectName(u"deskRefundStepper"_s);
        stepper_ = qty;
        connect(qty, &RefundAddMinus::changed, this, [this](const QString&, int v) { setRefundTotal(v); });
        // If the table builds a new cell before the old one is destroyed, stepper_ already points
        // to the new stepper; the comparison keeps the old one's end from clearing it.
        connect(qty, &QObject::destroyed, this, [this, qty] {
            if (stepper_ == qty) stepper_ = nullptr;
        });
        return qty;
    };
    table_ = new KeloTable({.columns = {goods, num, back}, .data = rows_, .rowKey = u"id"_s, .rowHeight = 74,
                            .height = 50 + 74, .width = kReturnTableWidth},
                           body);
    table_->setObjectName(u"deskGoodsRefundTable"_s);
    auto* tableRow = new QHBoxLayout;
    tableRow->setContentsMargins(20, 0, 20, 16);
    tableRow->addWidget(table_);
    column->addLayout(tableRow);

    auto* content = new QVBoxLayout;
    content->setContentsMargins(20, 0, 20, 0);
    content->setSpacing(16);
    auto labelled = [&](const QString& label, QWidget* value) { deskAddLabelledRow(content, label, value, kReturnLabelWidth); };
    type_ = new DeskRefundTypeRow(refundRule, kReturnContentWidth, body);
    type_->setRefundType(req_.refundType);
    // The start value was set above from req_, so from here on only later changes need to be
    // copied back.
    connect(type_, &DeskRefundTypeRow::changed, this, [this](qint64 v) { req_.refundType = v; });
    labelled(tx.refundType, type_);
    note_ = new DeskNoteInput({.hint = tx.remarkPlaceholder, .width = kReturnContentWidth, .lines = 3, .maxLength = kReturnNoteMax}, body);
    // The request follows the note at each change, which lets confirm test refundRemark without
    // asking the input.
    connect(note_, &DeskNoteInput::textChanged, this, [this](const QString& text) { req_.refundRemark = text; });
    labelled(tx.remark, note_);
    content->addStretch(1);
    column->addLayout(content, 1);

    const DeskTicketFooter foot = deskTicketFooter(body, [this] { confirm(); }, u" "_s + tx.printKitchenTicket);
    footer_ = foot.footer;
    print_ = foot.print;
    print_->setObjectName(u"deskRefundPrint"_s);
    // The box toggles itself first; the request follows it.
    connect(print_, &KeloTapArea::tapped, this, [this] { req_.print = print_->isChecked(); });
    QHBoxLayout* leadRow = foot.lead;
    QWidget* lead = leadRow->parentWidget();
    leadRow->addSpacing(16);
    leadRow->addWidget(keloLabel(tx.totalPrefix, 14, 400, KeloColor::text, lead));
    // The quantity has a label apart from its prefix, so setRefundTotal replaces just this text.
    total_ = keloLabel(refundQuantityText(), 14, 600, KeloColor::danger, lead);
    total_->setObjectName(u"deskRefundTotal"_s);
    leadRow->addWidget(total_);
    leadRow->addStretch(1);
    column->addWidget(foot.wrap);
    setChild(body);

    // The presets arrive after the dialog is shown and possibly after it has closed, so the
    // callback holds the note weakly and tests it.
    QPointer<DeskNoteInput> input(note_);
    loadDeskRemarkPresets(note_, [input](const DeskRemarkConfig& c) {
        if (input) input->setPresets(c.refundGoodsRemark);
    });
}

// For a weighed dish the text comes from the weight alone and does not depend on refundTotal.
QString DeskGoodsRefundDialog::refundQuantityText() const {
    if (dish_.goodsType == 2) return returnWeightText(dish_) + QString(8, u' ');
    return t().desk.refund.piecesCount(QString::number(req_.refundTotal));
}

QString DeskGoodsRefundDialog::totalText() const { return t().desk.refund.totalPrefix + refundQuantityText(); }

// Bounds the value to 0 up to the ordered count: with 3 ordered, 5 becomes 3 and -1 becomes 0.
// std::clamp requires dish_.num not to be negative. The result goes back to the stepper so that
// both show the same number; 0 is allowed here and refused in confirm.
void DeskGoodsRefundDialog::setRefundTotal(int total) {
    req_.refundTotal = std::clamp<qint64>(total, 0, dish_.num);
    if (stepper_) stepper_->setRefundTotal(int(req_.refundTotal));
    total_->setText(refundQuantityText());
}

void DeskGoodsRefundDialog::confirm() {
    // The quantity is checked before the note, so a cashier who left out both is told of one at a
    // time.
    if (req_.refundTotal <= 0) {
        KeloNavigator::showToast(this, t().desk.refund.selectQuantity);
        return;
    }
    // A note of blanks is a note; only an empty one is refused.
    if (req_.refundRemark.isEmpty()) {
        KeloNavigator::showToast(this, t().desk.refund.inputRemark);
        return;
    }
    ProviderScope* scope = ProviderScope::of(this);
    // Without a provider scope there is no repository to ask: nothing is sent and the dialog stays
    // open.
    if (!scope) return;
    QPointer<DeskGoodsRefundDialog> self(this);
    // Done, or left unknown (the dish may have changed; the cashier was told
    // and the order read again): the dialog closes.
    scope->read(deskDetailRepositoryProvider)->goodsRefund(req_).then(this, [self](const std::optional<bool>& done) {
        // Only an outcome of false keeps the dialog open. The visibility test avoids popping again
        // when it was closed while the request ran.
        if (done.value_or(true) && self && self->isVisible()) KeloNavigator::pop(self);
    });
}

// The rule is read once, at opening. Without a context or a scope it falls back to 3, for which
// deskGoodsRefundStart picks type 0.
Future<QVariant> showDeskGoodsRefundDialog(const QWidget* context, const AssistantAddGoodsItem& dish) {
    ProviderScope* scope = context ? ProviderScope::of(context) : nullptr;
    const qint64 rule = scope ? scope->read(deskDetailRepositoryProvider)->state().refundRuleEatinRefundDishes : 3;
    return KeloNavigator::showDialog(context, new DeskGoodsRefundDialog(dish, rule), {.barrierDismissible = true});
}

}  // namespace kelo

#include "moc_desk_goods_refund_dialog.cpp"
