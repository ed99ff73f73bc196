/*
 * Lets the user tick which cart lines to hold and writes the choice into the cart. The ticks live
 * in one set of line keys, filled from the lines already held; each toggle edits the set and then
 * calls refresh(), which redraws the row boxes and the footer from it. Confirming reads the stored
 * cart afresh, marks its lines by key, saves it, posts it when a member is selected, and then
 * reloads the bag and closes.
 */
#include "pages/desk/desk_detail/widgets/desk_dish_hold_on_dialog.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/checkstand/api/checkstand_api.h"
#include "pages/checkstand/local/check_stand_notifier.h"
#include "pages/checkstand/local/kelo_menu_database.h"
#include "pages/desk/desk_detail/widgets/desk_dish_rows.h"
#include "pages/desk/widgets/desk_dialog_scroll.h"
#include "provider/provider_scope.h"
#include "utils/format/currency_format.h"
#include "utils/json/json.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_checkbox.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_tap_area.h"
#include "widgets/common/kelo_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace kelo {

using namespace Qt::StringLiterals;

namespace {

constexpr int kHoldDialogWidth = 600;
constexpr int kHoldDialogHeight = 560;

}  // namespace

QString DeskDishHoldOnDialog::goodsAttr(const GoodsCartStruct& line) { return goodsCartOptionText(line); }

// The order decides, not the amount: with a real price of 20, a usable member price of 15 and a
// usable newcomer price of 17, the result is 17. A line with goodsCashDiscountInfo returns before
// any of these are looked at.
double DeskDishHoldOnDialog::goodsTotalPrice(const GoodsCartStruct& line) {
    double price = line.realPrice.value_or(line.totalPrice);
    if (line.goodsCashDiscountInfo) return price;
    // In this order: the last price that applies wins.
    if (line.memberLevelDiscount.open) price = line.memberLevelDiscount.discountPrice;
    if (line.memberPrice.memberPriceUsable) price = line.memberPrice.memberPrice;
    if (line.balanceEquity.balanceEquityUsable) price = line.balanceEquity.balanceEquityPrice;
    if (line.memberDayPrice.memberDayPriceUsable) price = line.memberDayPrice.memberDayPrice;
    if (line.memberBirthdayPrice.memberBirthdayPriceUsable) price = line.memberBirthdayPrice.memberBirthdayPrice;
    if (line.memberCardPrice.memberCardPriceUsable) price = line.memberCardPrice.memberCardPrice;
    if (line.friendsPrice.friendsPriceUsable) price = line.friendsPrice.friendsPrice;
    if (line.newcomerActivity.newcomerUsable) price = line.newcomerActivity.newcomerPrice;
    return price;
}

// The footer and its select-all area must exist before the texts are bound, because that callback
// sets the confirm text and calls refresh(), which writes to both the boxes and the select-all
// area.
DeskDishHoldOnDialog::DeskDishHoldOnDialog(const QList<GoodsCartStruct>& lines, QWidget* parent)
    : KeloDialogLayout(kHoldDialogWidth, kHoldDialogHeight, nullptr, parent), lines_(lines) {
    setObjectName(u"deskDishHoldOnDialog"_s);
    setPadding({});
    // The dishes held already start ticked.
    for (const GoodsCartStruct& l : lines_)
        if (l.waitCall.value_or(0) == 1) selected_.insert(l.md5);

    auto* body = new QWidget(this);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* header = new KeloDialogHeader({}, body);
    column->addWidget(header);

    auto* list = new QWidget;
    list->setObjectName(u"holdOnList"_s);
    auto* rowsColumn = new QVBoxLayout(list);
    rowsColumn->setContentsMargins(20, 0, 20, 0);
    rowsColumn->setSpacing(0);
    for (qsizetype i = 0; i < lines_.size(); ++i) {
        // A rule goes before each row but the first, so none stands above the list or below it.
        if (i) rowsColumn->addWidget(deskDishRule(list));
        rowsColumn->addWidget(buildRow(lines_[i], list));
    }
    // Takes up the spare height, so a short list stays at the top instead of spreading out.
    rowsColumn->addStretch(1);
    column->addWidget(deskDialogScroll(list, body), 1);

    auto* footWrap = new QWidget(body);
    auto* footRow = new QHBoxLayout(footWrap);
    footRow->setContentsMargins(20, 0, 20, 0);
    footer_ = new KeloDialogFooter({.onConfirm = [this] { handleConfirm(); }}, footWrap);
    selectAll_ = new DeskDishSelectAll(footer_);
    selectAll_->setObjectName(u"holdOnSelectAll"_s);
    connect(selectAll_, &KeloTapArea::tapped, this, &DeskDishHoldOnDialog::toggleSelectAll);
    footer_->setLeading(selectAll_);
    footRow->addWidget(footer_);
    column->addWidget(footWrap);
    setChild(body);

    bindTexts(this, [this, header](const Translations& tr) {
        header->setTitle(tr.desk.holdOn.dialogTitle);
        footer_->confirmButton()->setText(tr.desk.holdOn.confirm);
        // The select-all label and the count are translated when they are shown, so they have to
        // be written again with the other texts.
        refresh();
    });
    refresh();
}

// Appends to rows_ and rowBoxes_ in step. refresh() pairs rowBoxes_[i] with lines_[i], so rows
// must be built once per line and in the order of lines_.
QWidget* DeskDishHoldOnDialog::buildRow(const GoodsCartStruct& line, QWidget* parent) {
    DeskDishRowView view{.name = line.goodsName,
                         .setMeal = line.goodsType == 1,
                         .options = goodsAttr(line),
                         .count = line.number,
                         .price = CurrencyFormat::formatByRef(ProviderScope::of(parent), goodsTotalPrice(line)),
                         .namePrefix = u"holdOn"_s};
    for (const GoodsCartStruct& part : line.subCartItem.value_or(QList<GoodsCartStruct>{}))
        view.parts << DeskDishRowPart{part.goodsName, part.number, goodsAttr(part)};
    auto* row = new DeskDishRow(view, parent);
    // Copied for the lambda, which outlives this call and the reference to the line.
    const QString key = line.md5;
    connect(row, &KeloTapArea::tapped, this, [this, key] { toggleSelectItem(key); });
    rows_ << row;
    rowBoxes_ << row->box();
    return row;
}

// Counts units, not lines: ticked lines with different keys and numbers of 2 and 3 give 5. A key
// that matches no line adds nothing.
int DeskDishHoldOnDialog::selectedCount() const {
    int count = 0;
    for (const QString& key : selected_) {
        const auto it = std::find_if(lines_.cbegin(), lines_.cend(), [&](const GoodsCartStruct& l) { return l.md5 == key; });
        if (it != lines_.cend()) count += int(it->number);
    }
    return count;
}

// An empty list does not count as all selected, so the All box stays unticked there.
bool DeskDishHoldOnDialog::isAllSelected() const { return !lines_.isEmpty() && selected_.size() == lines_.size(); }

// A partial selection is completed first; the ticks are cleared only when every line already has
// one.
void DeskDishHoldOnDialog::toggleSelectAll() {
    if (isAllSelected()) {
        selected_.clear();
    } else {
        for (const GoodsCartStruct& l : lines_) selected_.insert(l.md5);
    }
    refresh();
}

void DeskDishHoldOnDialog::toggleSelectItem(const QString& key) {
    // remove() tells whether the key was there, so one lookup serves both directions of the
    // toggle.
    if (!selected_.remove(key)) selected_.insert(key);
    refresh();
}

KeloTapArea* DeskDishHoldOnDialog::selectAllArea() const { return selectAll_; }

QString DeskDishHoldOnDialog::selectedCountText() const { return selectAll_->countText(); }

void DeskDishHoldOnDialog::refresh() {
    for (qsizetype i = 0; i < rowBoxes_.size(); ++i) rowBoxes_[i]->setChecked(selected_.contains(lines_[i].md5));
    selectAll_->showState(isAllSelected(), selectedCount());
}

void DeskDishHoldOnDialog::handleConfirm() {
    // A second tap while a member's cart is sent sends nothing more.
    if (confirming_) return;
    // Not reset on any path below, since each of them ends in closing the dialog.
    confirming_ = true;
    ProviderScope* scope = ProviderScope::of(this);
    CheckStandNotifier* sale = scope ? scope->read(checkStandNotifierRiver) : nullptr;
    KeloMenuDatabase* menu = scope ? scope->read(keloMenuDatabaseProvider) : nullptr;
    if (!sale || !menu) return KeloNavigator::pop(this);
    // Every line of the cart takes its mark, also lines the dialog did not list.
    CartListModel cart = menu->cartInfo();
    Json::Array goodsList;
    for (GoodsCartStruct& line : cart.list) {
        // Lines that are not ticked get an explicit 0, which also takes the mark off a dish held
        // before.
        const qint64 hold = selected_.contains(line.md5) ? 1 : 0;
        line.waitCall = hold;
        // Such a line has its mark already, but no request to update. The placeholder keeps
        // goodsList at one entry per cart line.
        if (!line.reqParams) {
            goodsList.push_back(Json());
            continue;
        }
        Json params(*line.reqParams);
        // The mark is kept twice, on the line and in its request map, and both must agree because
        // the map is what gets posted.
        params.set(u"waitCall"_s, Json(hold));
        line.reqParams = params.toObject();
        // An independent copy of the request map, as the server cart receives it.
        Result<Json> copy = Json::parse(Json::write(params));
        goodsList.push_back(copy ? *copy : Json());
    }
    // The loop worked on a local cart, so it has to be stored before the update below can save the
    // new marks.
    menu->setCartInfo(std::move(cart));
    // Saved with the cart, so the marks outlive a restart.
    menu->cartPriceInfoUpdate();
    // The reply may arrive after the dialog or the notifier is gone. Each is guarded on its own,
    // so the bag is still reloaded when only the dialog has closed.
    QPointer<DeskDishHoldOnDialog> self(this);
    QPointer<CheckStandNotifier> saleRef(sale);
    auto finish = [self, saleRef] {
        if (saleRef) (void)saleRef->shoppingBagListGet();
        if (self) KeloNavigator::pop(self);
    };
    if (sale->selectedMemberInfo.id > 0) {
        // The server cart of a member takes the lines in the reverse order.
        std::reverse(goodsList.begin(), goodsList.end());
        CheckstandApi().goodsBatchAddToCart(Json::Object{{u"goodsList"_s, Json(std::move(goodsList))}})
            // However the post went, the bag shows the member's cart read back.
            .then(this, [finish](const ApiOutcome<BaseApiModel>&) { finish(); });
        return;
    }
    // Without a member nothing is posted and goodsList is dropped; the stored cart already holds
    // the marks.
    finish();
}

// Confirming pops without a value, so the marks are to be read from the cart, not from the future.
Future<QVariant> showDeskDishHoldOnDialog(const QWidget* context, const QList<GoodsCartStruct>& lines) {
    return KeloNavigator::showDialog(context, new DeskDishHoldOnDialog(lines), {.barrierDismissible = true});
}

}  // namespace kelo

#include "moc_desk_dish_hold_on_dialog.cpp"
