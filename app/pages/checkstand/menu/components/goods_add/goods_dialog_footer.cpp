#include "pages/checkstand/menu/components/goods_add/goods_dialog_footer.h"

#include "i18n/translations.h"
#include "pages/checkstand/local/check_stand_notifier.h"
#include "pages/checkstand/local/must_plan.h"
#include "pages/desk/desk_detail/widgets/desk_dish_hold_on_checkbox.h"
#include "provider/app_wide/app_state_providers.h"
#include "provider/app_wide/settle_cart_type.h"
#include "provider/global/global_notifier.h"
#include "provider/provider_scope.h"
#include "router/navigator.h"
#include "utils/decimal.h"
#include "utils/format/currency_format.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_checkbox.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_route_stack.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/kelo_touch_scroll.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kelo {

namespace {

const QColor kFooterGrey{0xCF, 0xCF, 0xCF};

QLabel* footerTag(const QString& text, const QColor& fill, const QColor& color, QWidget* parent) {
    QLabel* tag = keloLabel(text, 11, 400, color, parent);
    tag->setStyleSheet(QStringLiteral("background:%1;color:%2;border-radius:2px;padding:1px 4px")
                           .arg(fill.name(), color.name()));
    return tag;
}

void footerToast(const QWidget* w, const QString& text) {
    if (!text.isEmpty()) KeloNavigator::showToast(w, text);
}

}  // namespace

GoodsDialogFooter::GoodsDialogFooter(ProviderScope* scope, GoodsAddDialogMode mode, std::function<bool()> validate,
                                     GoodsFooterOps ops, QWidget* parent)
    : QWidget(parent), scope_(scope), mode_(mode), validate_(std::move(validate)), ops_(std::move(ops)) {
    if (scope_) sale_ = scope_->read(checkStandNotifierRiver);
    setFixedHeight(footerHeight);
    build();
    refresh();
}

GoodsDialogFooter::~GoodsDialogFooter() {
    // The dialog goes: the set-meal choices and the custom-tips flag with it.
    if (sale_) {
        sale_->setMealParamsClear();
        sale_->showCustomTips = false;
    }
}

QString GoodsDialogFooter::unitText(const GoodsDetailModel& goods) {
    if (goods.type != 2) return t().checkstand.goodsDialog.countUnit;
    const QList<GoodsDetailSpecData> specs = goods.spec.value_or(QList<GoodsDetailSpecData>{});
    return CheckStandNotifier::weightUnitText(specs.isEmpty() ? 3 : specs.first().weightUnit.value_or(-1));
}

bool GoodsDialogFooter::checkGoodsLimit(const GoodsDetailModel& goods, qint64 count) {
    if (goods.orderQuantityLimit != 1 || count <= goods.orderQuantity) return false;
    QString name = goods.name;
    if (goods.selectedSpecs && goods.selectedSpecs->specId != 0)
        name += u' ' + goods.selectedSpecs->name.value_or(QString());
    saleToast(t().checkstand.goodsDialog.goodsLimit(name, goods.orderQuantity, unitText(goods)));
    return true;
}

bool GoodsDialogFooter::hasUnavailablePart(const GoodsDetailModel& goods) {
    for (const GoodsDetailModel& part : goods.fixedGoods.value_or(QList<GoodsDetailModel>{})) {
        if (part.storeStatus == 0) return true;
        const QList<GoodsDetailSpecData> specs = part.spec.value_or(QList<GoodsDetailSpecData>{});
        if (!specs.isEmpty() && specs.first().stock == 0 && specs.first().stockType == 1) return true;
    }
    return false;
}

QString GoodsDialogFooter::activityText(const GoodsDetailNdiscountInfo& info) {
    const auto& a = t().checkstand.goodsDialog.discountActivity;
    switch (info.activityType) {
        case 1: return a.nthDiscount(info.goodsNum, Decimal::dropZero(info.discount));
        case 2: return a.secondHalfPrice;
        case 3: return a.buyOneGetOne;
        default: return {};  // no activity of a kind this terminal knows
    }
}

void GoodsDialogFooter::build() {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(24, 0, 24, 0);
    row->setSpacing(0);
    summary_ = new QWidget(this);
    auto* col = new QVBoxLayout(summary_);
    col->setContentsMargins(0, 14, 0, 14);
    col->setSpacing(4);
    priceRow_ = new QHBoxLayout;
    priceRow_->setSpacing(0);
    col->addLayout(priceRow_);
    // The price row's parts are made once; each answer sets their texts and
    // shows the ones that apply, the gaps with them.
    const auto gap = [this] {
        auto* spacer = new QSpacerItem(0, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
        priceRow_->addSpacerItem(spacer);
        return spacer;
    };
    price_ = keloLabel(QString(), 24, 600, KeloColor::danger, summary_);
    price_->setObjectName(QStringLiteral("price"));
    priceRow_->addWidget(price_);
    unit_ = keloLabel(QString(), 12, 400, KeloColor::secondaryText, summary_);
    priceRow_->addWidget(unit_);
    priceRow_->addSpacing(14);
    plain_ = keloLabel(QString(), 12, 400, KeloColor::secondaryText, summary_);
    QFont struck = plain_->font();
    struck.setStrikeOut(true);
    plain_->setFont(struck);
    priceRow_->addWidget(plain_);
    marketGap_ = gap();
    marketTag_ = footerTag(QString(), QColor(0xE8, 0xF7, 0xFF), QColor(0x47, 0x87, 0xF0), summary_);
    priceRow_->addWidget(marketTag_);
    exclusiveGap_ = gap();
    exclusiveTag_ = footerTag(QString(), QColor(0xFE, 0xF3, 0xE6), QColor(0xED, 0x7B, 0x2F), summary_);
    priceRow_->addWidget(exclusiveTag_);
    activityGap_ = gap();
    activity_ = new QWidget(summary_);
    activity_->setObjectName(QStringLiteral("activityBadge"));
    activity_->setStyleSheet(QStringLiteral("#activityBadge{background:#FDECEE;border-radius:2px}"));
    auto* badgeRow = new QHBoxLayout(activity_);
    badgeRow->setContentsMargins(4, 1, 6, 1);
    badgeRow->setSpacing(4);
    activityLabel_ = keloLabel(QString(), 11, 400, KeloColor::danger, activity_);
    activityLabel_->setStyleSheet(QStringLiteral("color:#E34D59;border:1px solid #E34D59;border-radius:2px;padding:0 2px"));
    badgeRow->addWidget(activityLabel_);
    activityText_ = keloLabel(QString(), 11, 400, KeloColor::danger, activity_);
    badgeRow->addWidget(activityText_);
    priceRow_->addWidget(activity_);
    priceRow_->addStretch(1);
    options_ = new KeloElidedLabel({}, KeloTheme::font(12), KeloColor::secondaryText, summary_);
    options_->setProperty("keloElides", true);
    col->addWidget(options_);
    row->addWidget(summary_, 1);

    holdBox_ = new DeskDishHoldOnCheckbox(0, this, [this](qint64 hold) {
        if (!sale_) return;
        sale_->goodsDetail.waitCall = hold;
        holdBox_->setValue(hold);
    });
    // The gaps are the layouts' spacing, which a hidden box or button does
    // not take: at the counter the hold box leaves no gap behind it.
    auto* trailing = new QHBoxLayout;
    trailing->setSpacing(24);
    trailing->addWidget(holdBox_);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    trailing->addLayout(buttons);
    row->addLayout(trailing);

    const auto& d = t().checkstand.goodsDialog;
    payOrDelete_ = new KeloButton({.text = mode_ == GoodsAddDialogMode::edit ? d.delete_ : d.instantCash,
                                   .size = {110, 54}},
                                  this);
    payOrDelete_->setObjectName(QStringLiteral("payOrDelete"));
    buttons->addWidget(payOrDelete_);
    override_ = new KeloButton({.text = d.editPrice, .size = {110, 54}, .isOutlineLight = true}, this);
    override_->setObjectName(QStringLiteral("override"));
    buttons->addWidget(override_);
    main_ = new KeloButton({.type = KeloButtonType::primary,
                            .text = mode_ == GoodsAddDialogMode::edit ? d.edit : d.add,
                            .size = {170, 54}},
                           this);
    main_->setObjectName(QStringLiteral("main"));
    buttons->addWidget(main_);
    connect(main_, &KeloTapArea::tapped, this, &GoodsDialogFooter::pressMain);
    connect(payOrDelete_, &KeloTapArea::tapped, this, &GoodsDialogFooter::pressPayOrDelete);
    connect(override_, &KeloTapArea::tapped, this, &GoodsDialogFooter::pressOverride);
}

void GoodsDialogFooter::refresh() {
    if (!sale_) return;
    const GoodsDetailModel& g = sale_->goodsDetail;
    const GoodsCalcPrice& price = sale_->goodsPrice;
    const QString symbol = CurrencyFormat::symbolByRef(scope_);

    price_->setText(symbol + Decimal::dropZero(Number(price.price)));
    const bool orderUnit = scope_ && scope_->read(globalNotifierRiver)->unNumberedGoodsConfig.orderUnit;
    const bool unitShown = !g.unit.isEmpty() && g.type != 1 && orderUnit;
    if (unitShown) unit_->setText(QStringLiteral(" /") + g.unit);
    unit_->setVisible(unitShown);
    if (price.isDiscounted) plain_->setText(CurrencyFormat::formatByRef(scope_, Number(price.originPrice)));
    plain_->setVisible(price.isDiscounted);
    const auto& item = t().checkstand.goodsItem;
    const bool market = g.isTimePriceGoods == 1;
    const bool exclusive = g.saleMethod == 2;
    const bool activity = g.ndiscountInfo && g.ndiscountInfo->joinNdiscount;
    marketTag_->setText(item.marketPriceTag);
    marketTag_->setVisible(market);
    exclusiveTag_->setText(item.exclusiveTag);
    exclusiveTag_->setVisible(exclusive);
    if (activity) {
        activityLabel_->setText(sale_->ndiscountInfo.label);
        activityText_->setText(t().checkstand.goodsDialog.availableDiscount(activityText(*g.ndiscountInfo)));
    }
    activity_->setVisible(activity);
    // 8 between the struck price and the tags, 16 before the activity badge.
    marketGap_->changeSize(market && price.isDiscounted ? 8 : 0, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
    exclusiveGap_->changeSize(exclusive && (market || price.isDiscounted) ? 8 : 0, 0, QSizePolicy::Fixed,
                              QSizePolicy::Minimum);
    activityGap_->changeSize(activity ? 16 : 0, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
    priceRow_->invalidate();

    if (g.type == 1) {
        QStringList names;
        for (const SetMealSelectedInfo& p : sale_->fixedGoodsCart) names << p.name;
        for (const SetMealSelectedInfo& p : sale_->optionalGoodsCart) names << p.name;
        options_->setText(names.join(QStringLiteral("；")));
    } else {
        options_->setText(GoodsUtils::selectedOptStrCalculator(g, 0).str);
    }

    const bool desk = scope_ && scope_->read(settleCartTypeProvider)->state() == SettleCartType::kDesk;
    holdBox_->setVisible(desk);
    holdBox_->setValue(g.waitCall.value_or(0));

    const bool add = mode_ == GoodsAddDialogMode::add;
    // A must-order plan in force keeps a lone goods from going to payment.
    const bool planInForce = scope_ && scope_->read(mustPlanRpProvider)->state().planId > 0;
    payOrDelete_->setVisible((!desk || !add) && !(add && planInForce) && !sale_->isSettlementReverse);
    override_->setVisible(g.isTimePriceGoods == 1);
    const bool grey = add && hasUnavailablePart(g);
    KeloButtonSpec mainSpec = main_->spec();
    mainSpec.fillColor = grey ? kFooterGrey : QColor();
    main_->setSpec(mainSpec);
    KeloButtonSpec paySpec = payOrDelete_->spec();
    paySpec.backgroundColor = grey ? kFooterGrey : QColor();
    paySpec.textColor = grey ? KeloColor::white : QColor();
    payOrDelete_->setSpec(paySpec);
}

QString GoodsDialogFooter::priceText() const {
    return price_->text();
}

QString GoodsDialogFooter::optionsText() const { return options_->text(); }

bool GoodsDialogFooter::startQuantityRefused() const {
    const GoodsDetailModel& g = sale_->goodsDetail;
    if (g.startQuantityLimit != 1 || sale_->goodsCount >= g.startQuantity) return false;
    footerToast(this, t().checkstand.goodsDialog.startQuantitySale(g.startQuantity, unitText(g)));
    return true;
}

bool GoodsDialogFooter::weightMissing() const {
    if (sale_->goodsDetail.type != 2 || sale_->goodsWeight != 0) return false;
    footerToast(this, t().checkstand.goodsDialog.weightRequired);
    return true;
}

bool GoodsDialogFooter::setMealIncomplete() {
    if (sale_->goodsDetail.type != 1) return false;
    const QStringList gaps = sale_->checkCustomGoodsRequiredStatus();
    if (gaps.isEmpty()) return false;
    auto* list = new QWidget;
    auto* col = new QVBoxLayout(list);
    col->setContentsMargins(0, 0, 0, 0);
    for (const QString& text : gaps)
        col->addWidget(new KeloParagraph(text, KeloTheme::font(16), KeloAlertCustom::contentColor(), 24, list));
    col->addStretch(1);
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(list);
    keloTouchScroll(scroll);
    auto* alert = new KeloAlertCustom({.height = 250,
                                       .width = 600,
                                       .hideCancel = true,
                                       .titleKey = {QStringLiteral("checkstand.goodsDialog.tipTitle")}});
    alert->setContentWidget(scroll);
    KeloNavigator::showDialog(this, alert);
    return true;
}

void GoodsDialogFooter::pressMain() {
    if (!sale_) return;
    const GoodsDetailModel& g = sale_->goodsDetail;
    if (hasUnavailablePart(g) || startQuantityRefused() || weightMissing()) return;
    if (validate_ && !validate_()) return;
    if (setMealIncomplete()) return;
    if (mode_ == GoodsAddDialogMode::add) {
        if (payBusy_) return;
        (void)sale_->handleAddToShoppingBag();
        return;
    }
    if (checkGoodsLimit(g, sale_->goodsCount)) return;
    if (ops_.editLine) ops_.editLine(false);
}

void GoodsDialogFooter::pressPayOrDelete() {
    if (!sale_ || startQuantityRefused()) return;
    if (mode_ == GoodsAddDialogMode::edit) {
        if (ops_.editLine) ops_.editLine(true);
        return;
    }
    const GoodsDetailModel& g = sale_->goodsDetail;
    if (hasUnavailablePart(g) || checkGoodsLimit(g, sale_->goodsCount) || weightMissing()) return;
    if (validate_ && !validate_()) return;
    if (setMealIncomplete()) return;
    if (!sale_->canOrder) {
        footerToast(this, sale_->canNotOrderTip);
        return;
    }
    if (!sale_->mustSelectCheckForImmediateCash() || paying_) return;
    if (auto* stack = KeloRouteStack::of(this)) stack->showLoading(t().checkstand.feedback.pleaseWait);
    paying_ = true;
    payBusy_ = true;
    QPointer<GoodsDialogFooter> self(this);
    (void)sale_->handleAddToShoppingBag({.cb = [self](const BaseApiModel& r) {
                                             if (self) self->payNowAnswered(r);
                                         },
                                         .immediateCash = true});
}

void GoodsDialogFooter::payNowAnswered(const BaseApiModel& answer) {
    paying_ = false;
    if (auto* stack = KeloRouteStack::of(this)) stack->hideLoading();
    if (answer.code != 0 || !sale_) {
        payBusy_ = false;
        return;
    }
    const auto& f = t().checkstand.feedback;
    for (const auto& [key, e] : sale_->goodsLimitBuyInfo.goodsLimitBuyMap) {
        QString message;
        const QString nums = Decimal::dropZero(Number(e.addedNum));
        if (e.addedNum < e.startQuantity) message = f.goodsStartPurchase(e.goodsName, e.startQuantity, e.unitText, nums);
        else if (e.orderQuantity > 0 && e.addedNum > e.orderQuantity)
            message = f.goodsLimitReached(e.goodsName, e.orderQuantity, e.unitText, nums);
        if (!message.isEmpty() && e.addedNum > 0) {
            footerToast(this, message);
            payBusy_ = false;
            return;
        }
    }
    if (!sale_->hasMember() && ops_.pushLocalCart) {
        QPointer<GoodsDialogFooter> self(this);
        ops_.pushLocalCart().then(this, [self](bool ok) {
            if (!self) return;
            if (!ok && self->sale_ && !self->sale_->hasMember()) {
                self->payBusy_ = false;
                return;
            }
            self->finishPayNow();
        });
        return;
    }
    finishPayNow();
}

void GoodsDialogFooter::finishPayNow() {
    payBusy_ = false;
    // The settlement page takes the dialog's place.
    KeloNavigator::pop(this);
    if (auto* nav = Global::navigator()) nav->pushNamed(QStringLiteral("/settlement"));
}

void GoodsDialogFooter::pressOverride() {
    if (!sale_) return;
    const GoodsDetailModel& g = sale_->goodsDetail;
    if (g.hasSpec == 1 && (!g.selectedSpecs || g.selectedSpecs->specId == 0)) {
        footerToast(this, t().checkstand.goodsDialog.selectSpecRequired);
        return;
    }
    if (ops_.openPriceOverride) ops_.openPriceOverride();
}

}  // namespace kelo

#include "moc_goods_dialog_footer.cpp"
