/*
 * Asks for a new store price for the goods held by the sale state and saves it for the selected
 * spec. The store's price entries are fetched when the dialog opens, because a save sends the
 * whole list and not just the changed entry. After a successful save the new price is written into
 * the sale state's goods, the prices are calculated again and the dialog closes.
 */
#include "pages/checkstand/menu/components/price_override/goods_price_edit_dialog.h"

#include "i18n/translations.h"
#include "pages/checkstand/local/check_stand_notifier.h"
#include "provider/app_wide/settle_cart_type.h"
#include "provider/global/global_notifier.h"
#include "provider/provider_scope.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_route_stack.h"
#include "widgets/common/kelo_text_field.h"
#include "widgets/common/kelo_text_input_layout.h"
#include "widgets/common/kelo_theme.h"

#include <QVBoxLayout>

namespace kelo {

GoodsPriceEditDialog::GoodsPriceEditDialog(ProviderScope* scope, QWidget* parent)
    : KeypadDialogLayout({.title = t().checkstand.goodsPriceEdit.title,
                          .height = dialogHeight,
                          .onConfirm = [this] { confirm(); },
                          .confirmText = t().checkstand.goodsPriceEdit.confirm},
                         parent),
      scope_(scope) {
    if (scope_) {
        sale_ = scope_->read(checkStandNotifierRiver);
        storeId_ = scope_->read(globalNotifierRiver)->storeId;
        const bool desk = scope_->read(settleCartTypeProvider)->state() == SettleCartType::kDesk;
        // The conditional operator binds more loosely than ||, so a desk or an orderType of 1
        // gives channel 2 and all else gives 0. Fetching and saving use the same channel.
        channel_ = desk || (sale_ && sale_->orderType == 1) ? 2 : 0;
    }
    // Without a sale state the default goods fill the dialog, and confirm then does nothing.
    // Without a selected spec the price starts at 0.
    const GoodsDetailModel goods = sale_ ? sale_->goodsDetail : CheckStandNotifier::defaultGoodsDetail();
    const double price = goods.selectedSpecs ? goods.selectedSpecs->price : 0;
    QString name = goods.name;
    if (goods.hasSpec == 1 && goods.selectedSpecs) name += u'-' + goods.selectedSpecs->name.value_or(QString());

    auto* content = new QWidget;
    content->setFixedWidth(446);
    auto* col = new QVBoxLayout(content);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(16);
    QLabel* title = keloLabel(name, 16, 600, KeloColor::text, content);
    title->setObjectName(QStringLiteral("goodsName"));
    col->addWidget(title);
    amount_ = new KeypadAmountField({.initial = price});
    col->addWidget(new TextInputLayout({.label = t().checkstand.goodsPriceEdit.price, .width = 446}, amount_, content));
    setContent(content);
    keepFocusOn(amount_->field()->editor());
    connect(this, &KeypadDialogLayout::key, amount_, &KeypadAmountField::applyKey);
    getGoodsPrice();
}

double GoodsPriceEditDialog::newPrice() const { return amount_->amount(); }

// Runs at opening, and again from confirm as long as no entries have been loaded.
void GoodsPriceEditDialog::getGoodsPrice() {
    if (!sale_) return;
    if (auto* stack = KeloRouteStack::primary()) stack->showLoading();
    QPointer<GoodsPriceEditDialog> self(this);
    GoodsApi()
        .goodsPriceInfoGet({.storeId = storeId_, .goodsId = sale_->goodsDetail.id, .channel = channel_})
        .then(this, [self](const ApiOutcome<goods::GoodsPriceInfoInterface>& outcome) {
            // Comes before the tests below, since an early return would leave the loading display
            // up.
            if (auto* stack = KeloRouteStack::primary()) stack->hideLoading();
            const auto* r = outcome.taken();
            if (!self || !r || !r->data) return;
            self->storeSpecs_ = r->data->data.storeSpec;
            self->loaded_ = true;
        });
}

void GoodsPriceEditDialog::confirm() {
    if (!sale_ || saving_) return;
    const auto& tr = t().checkstand.goodsPriceEdit;
    // Without the store's entries the save would send none and wipe them.
    if (!loaded_) {
        KeloNavigator::showToast(this, tr.pricesNotLoaded);
        getGoodsPrice();
        return;
    }
    const double price = newPrice();
    if (amount_->text().isEmpty() || price <= 0) {
        KeloNavigator::showToast(this, tr.priceRequired);
        return;
    }
    const GoodsDetailModel& goods = sale_->goodsDetail;
    // With no selected spec the id is 0, so an entry whose specId is 0 takes the new price.
    const qint64 selectedId = goods.selectedSpecs ? goods.selectedSpecs->specId : 0;
    Json::Array specs;
    // Each entry is a copy, so storeSpecs_ keeps the fetched prices for another try if the save
    // fails. With specs 1 and 2, spec 1 selected and 9 typed, entry 1 is sent with 9 and entry 2
    // with the price the goods shows for it.
    for (goods::GoodsStoreGoodsPriceData s : storeSpecs_) {
        if (s.specId == selectedId) {
            s.storePrice = price;
        } else {
            // The other specs keep the prices the goods shows; an entry of no
            // spec of the goods keeps its own.
            for (const GoodsDetailSpecData& d : goods.spec.value_or(QList<GoodsDetailSpecData>{}))
                if (d.specId == s.specId) {
                    if (d.specId > 0) s.storePrice = d.price;
                    break;
                }
        }
        specs.push_back(s.toJson());
    }
    const Json::Object body{
        {QStringLiteral("data"),
         Json::object({{"channel", channel_}, {"goodsId", goods.id}, {"openStorePrice", 1}, {"storeId", storeId_},
                       {"storeSpec", Json(std::move(specs))}, {"channels", Json(Json::Array{Json(channel_)})}})}};
    // Blocks a second confirm until the answer is in.
    saving_ = true;
    if (auto* stack = KeloRouteStack::primary()) stack->showLoading(t().checkstand.feedback.pleaseWait);
    QPointer<GoodsPriceEditDialog> self(this);
    GoodsApi().goodsPriceUpdate(body).then(this, [self, price, selectedId](const ApiOutcome<BaseApiModel>& r) {
        if (auto* stack = KeloRouteStack::primary()) stack->hideLoading();
        if (!self) return;
        self->saving_ = false;
        // A lost answer: the price set again does no harm.
        if (r.unknown()) KeloNavigator::showToast(self, t().goods.notifier.toasts.saveUnknown);
        // Without a taken answer the goods keeps its old price and the dialog stays open, ready
        // for another confirm.
        if (!r.taken() || !self->sale_) return;
        GoodsDetailModel& g = self->sale_->goodsDetail;
        // The price is held both in the selected spec and in the spec list. Both are set before
        // the calculation, so that they agree.
        if (g.selectedSpecs) g.selectedSpecs->price = price;
        if (g.spec)
            for (GoodsDetailSpecData& s : *g.spec)
                if (s.specId == selectedId) s.price = price;
        if (self->isVisible()) self->sale_->handleSelectedPricesCalc(true);
        KeloNavigator::pop(self, 1);
    });
}

Future<DialogResult> openGoodsPriceEditDialog(const QWidget* from) {
    return toDialogResult(KeloNavigator::showDialog(from, new GoodsPriceEditDialog(ProviderScope::of(from))));
}

}  // namespace kelo

#include "moc_goods_price_edit_dialog.cpp"
