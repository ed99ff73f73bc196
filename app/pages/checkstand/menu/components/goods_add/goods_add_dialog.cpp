#include "pages/checkstand/menu/components/goods_add/goods_add_dialog.h"

#include "pages/checkstand/third_party_coupon/third_party_coupon_tag.h"

#include "i18n/translations.h"
#include "pages/checkstand/local/check_stand_notifier.h"
#include "pages/checkstand/local/goods_options.h"
#include "pages/checkstand/menu/components/goods_add/goods_dialog_footer.h"
#include "pages/checkstand/menu/components/goods_add/goods_keypad_input.h"
#include "pages/checkstand/menu/components/goods_add/goods_options_wrapper.h"
#include "pages/checkstand/menu/components/discount/cash_discount_dialogs.h"
#include "pages/checkstand/menu/components/discount/goods_cash_discount_slider.h"
#include "pages/checkstand/menu/components/goods_add/goods_price_and_count.h"
#include "pages/checkstand/menu/components/goods_add/set_meal_layout.h"
#include "pages/checkstand/menu/components/price_override/goods_price_edit_dialog.h"
#include "provider/global/global_notifier.h"
#include "provider/provider_scope.h"
#include "widgets/common/kelo_icon.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_image.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/kelo_touch_scroll.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace kelo {

namespace {

bool inCouponPanel(const QString& key) { return key == u"tiktokVerifyList" || key == u"meituanVerifyList"; }

// The stock as its shortest exact text with a fraction part, whose ".0…" end
// is dropped: 5 -> "5", 12.5 -> "12.5".
QString addStockText(double stock) {
    QString s = QString::number(stock, 'f', QLocale::FloatingPointShortest);
    if (!s.contains(u'.')) s += QStringLiteral(".0");
    static const QRegularExpression zeros(QStringLiteral(".0+$"));
    return s.remove(zeros);
}

}  // namespace

QString goodsWeightUnitText(std::optional<qint64> unit) { return CheckStandNotifier::weightUnitText(unit.value_or(-1)); }

GoodsAddDialog::GoodsAddDialog(ProviderScope* scope, const GoodsAddDialogArgs& args, QWidget* parent)
    : KeloDialogLayout(dialogWidth, dialogHeight, nullptr, parent), scope_(scope), args_(args) {
    setPadding(QMargins());
    if (scope_) sale_ = scope_->read(checkStandNotifierRiver);
    overrideOpener_ = [](GoodsAddDialog* dialog) { openGoodsPriceEditDialog(dialog); };
    // A scale label's weight is taken as it is, before the first drawing.
    if (sale_ && args_.weight && *args_.weight > 0) sale_->goodsWeight = *args_.weight;
    build();
    if (sale_) connect(sale_, &Notifier::changed, this, &GoodsAddDialog::redraw);
    if (scope_) connect(scope_->read(globalNotifierRiver), &Notifier::changed, this, &GoodsAddDialog::redraw);
}

GoodsAddDialog::~GoodsAddDialog() = default;

CheckStandNotifier* GoodsAddDialog::sale() const { return sale_; }

void GoodsAddDialog::build() {
    auto* body = new QWidget;
    auto* col = new QVBoxLayout(body);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    const GoodsDetailModel goods = sale_ ? sale_->goodsDetail : CheckStandNotifier::defaultGoodsDetail();

    header_ = new QWidget(body);
    header_->setFixedHeight(headerHeight);
    auto* head = new QHBoxLayout(header_);
    head->setContentsMargins(24, 0, 16, 0);
    head->setSpacing(8);
    name_ = new KeloElidedLabel(goods.name, KeloTheme::font(20, 600), KeloColor::text, header_);
    name_->setObjectName(QStringLiteral("goodsName"));
    name_->setProperty("keloElides", true);
    head->addWidget(name_, 0);
    const QList<QString> thumbs = goods.thumbs.value_or(QList<QString>{});
    auto* preview = new KeloImagePreviewer(
        {.image = thumbs.isEmpty() ? QString() : thumbs.first(), .size = {20, 20}, .iconSize = {16, 16}}, header_);
    preview->setFixedSize(20, 20);
    head->addWidget(preview);
    // From a coupon goods list: the coupon in hand, which what is added takes.
    if (sale_ && (sale_->goodsPanelKey == u"tiktokVerifyList" || sale_->goodsPanelKey == u"meituanVerifyList")) {
        const bool meituan = sale_->goodsPanelKey == u"meituanVerifyList";
        ThirdPartyCouponTagSpec spec{.text = meituan ? sale_->meituanVerifyInfo.title : sale_->tiktokVerifyInfo.title,
                                     .maxWidth = 300};
        if (meituan) {
            spec.bgColor = ThirdPartyCouponTag::meituanBackground;
            spec.textColor = ThirdPartyCouponTag::meituanText;
        }
        auto* tag = new ThirdPartyCouponTag(spec, header_);
        tag->setObjectName(QStringLiteral("goodsAddCouponTag"));
        head->addWidget(tag);
    }
    head->addStretch(1);
    auto* close = new KeloGlyphButton(KeloIcon::close, 30, KeloColor::secondaryText, header_);
    close->setObjectName(QStringLiteral("close"));
    close->setFixedSize(40, 40);
    connect(close, &KeloTapArea::tapped, this, [this] { KeloNavigator::pop(this); });
    head->addWidget(close);
    col->addWidget(header_);

    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 24, 0);
    row->setSpacing(0);
    auto* left = new QVBoxLayout;
    left->setContentsMargins(0, 0, 0, 0);
    left->setSpacing(8);
    stock_ = keloLabel({}, 14, 400, KeloColor::secondaryText, body);
    stock_->setObjectName(QStringLiteral("stock"));
    stock_->setContentsMargins(24, 0, 0, 0);
    left->addWidget(stock_);
    scroll_ = new QScrollArea(body);
    scroll_->setObjectName(QStringLiteral("optionsArea"));
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    keloTouchScroll(scroll_);
    auto* inner = new QWidget;
    auto* innerCol = new QVBoxLayout(inner);
    innerCol->setContentsMargins(24, 4, 24, 12);
    if (goods.type == 1) {
        // The set-meal parts take the options' place.
        setMeal_ = new SetMealLayout(scope_, goods.fixedGoods.value_or(QList<GoodsDetailModel>{}),
                                     goods.appOptionalGoods.value_or(QList<GoodsCombinationStruct>{}),
                                     args_.mode == GoodsAddDialogMode::edit, inner);
        setMeal_->setObjectName(QStringLiteral("setMeal"));
        innerCol->addWidget(setMeal_);
    } else {
        options_ = new GoodsOptionsWrapper(goods, 0, args_.specId, inner);
        innerCol->addWidget(options_);
        connect(options_, &GoodsOptionsWrapper::changed, this, [this](const GoodsDetailModel& g) {
            if (sale_) sale_->handleGoodsDetailUpdate(g);
        });
    }
    innerCol->addStretch(1);
    scroll_->setWidget(inner);
    left->addWidget(scroll_, 1);
    // The item discounts' row; empty until discounts are offered.
    discounts_ = new QWidget(body);
    discounts_->setObjectName(QStringLiteral("itemDiscounts"));
    discounts_->setFixedHeight(0);
    auto* discountsRow = new QVBoxLayout(discounts_);
    discountsRow->setContentsMargins(0, 0, 0, 0);
    left->addWidget(discounts_);
    row->addLayout(left, 1);
    panel_ = new GoodsPriceAndCount(scope_, panelValues(), body);
    row->addWidget(panel_);
    connect(panel_, &GoodsPriceAndCount::countChanged, this, [this](const QString& kind, std::optional<qint64> v) {
        if (sale_) sale_->handleGoodsCountChange(v, kind);
    });
    connect(panel_, &GoodsPriceAndCount::reductionChanged, this, &GoodsAddDialog::reductionChanged);
    connect(panel_, &GoodsPriceAndCount::reductionLeft, this, [this] {
        if (sale_) sale_->editingGoodsDiscount = AssistantCashierDiscountJoinGoods::none();
    });
    col->addLayout(row, 1);

    GoodsFooterOps ops;
    ops.editLine = [this](bool isDelete) {
        if (!sale_) return;
        // The line being edited: removed, or replaced by the goods as configured now.
        sale_->cartGoodsRemove(isDelete).then(this, [this](bool done) {
            if (done) KeloNavigator::pop(this);
        });
    };
    ops.pushLocalCart = [this] { return sale_ ? sale_->localizeCash() : Future<bool>::ready(false); };
    ops.openPriceOverride = [this] { openPriceOverride(); };
    footer_ = new GoodsDialogFooter(scope_, args_.mode, [this] { return validateRequiredSelection(); }, ops, body);
    col->addWidget(footer_);
    setChild(body);
    redraw();
}

PriceAndCountValues GoodsAddDialog::panelValues() const {
    PriceAndCountValues v;
    if (!sale_) return v;
    const GoodsDetailModel& g = sale_->goodsDetail;
    const GoodsCalcPrice& p = sale_->goodsPrice;
    v.plainPrice = p.originPrice;
    v.salePrice = p.specialPrice != -1 ? p.specialPrice : p.price;
    const bool weighed = g.type == 2;
    v.subtotal = cartNum(DecimalMethod::multi, v.salePrice, weighed ? sale_->goodsWeight : double(sale_->goodsCount));
    v.count = sale_->goodsCount;
    v.weight = sale_->goodsWeight;
    v.startQuantity = g.startQuantityLimit == 1 ? g.startQuantity : 1;
    if (sale_->goodsPanelKey == u"tiktokVerifyList") v.maxCount = sale_->tiktokVerifyInfo.couponNum;
    else if (sale_->goodsPanelKey == u"meituanVerifyList") v.maxCount = sale_->meituanVerifyInfo.couponNum;
    v.reduceAmount = p.discountAmount;
    v.discountRate = p.discountRate;
    v.showReduction = showsReductions();
    v.goodsType = g.type;
    const QList<GoodsDetailSpecData> specs = g.spec.value_or(QList<GoodsDetailSpecData>{});
    if (!specs.isEmpty()) v.weightUnit = specs.first().weightUnit;
    v.preOrderDesk = sale_->deskInService.isPreOrder == true;
    return v;
}

bool GoodsAddDialog::showsReductions() const {
    if (!sale_) return false;
    const bool reduceOpen = scope_ && scope_->read(globalNotifierRiver)->cashReduceOpen;
    return (sale_->goodsDetail.isStoreGoods || reduceOpen) && !inCouponPanel(sale_->goodsPanelKey);
}

QList<StoreCashierDiscountItem> GoodsAddDialog::offeredItemDiscounts() const {
    QList<StoreCashierDiscountItem> out;
    if (!sale_ || !scope_ || inCouponPanel(sale_->goodsPanelKey)) return out;
    const QDateTime now = sale_->now();
    for (const StoreCashierDiscountItem& d : scope_->read(globalNotifierRiver)->goodsDiscountList)
        if (d.goodsIds.value_or(QList<qint64>{}).contains(sale_->goodsDetail.id) && checkDiscountTimeValid(d, now))
            out << d;
    return out;
}

void GoodsAddDialog::onItemDiscountTapped(const StoreCashierDiscountItem& item) {
    if (!sale_) return;
    GoodsDetailModel g = sale_->goodsDetail;
    if (g.selectedDiscount && g.selectedDiscount->id == item.id) {
        g.selectedDiscount.reset();
        sale_->handleGoodsDetailUpdate(g);
        return;
    }
    auto choose = [this](StoreCashierDiscountItem chosen) {
        if (!sale_ || !isVisible()) return;
        GoodsDetailModel next = sale_->goodsDetail;
        next.selectedDiscount = std::move(chosen);
        sale_->handleGoodsDetailUpdate(next);
    };
    const QList<QString> reasons = item.reason.value_or(QList<QString>{});
    if (item.reasonOpen != 1 || reasons.isEmpty()) return choose(item);
    // The reason comes first; cancelling keeps the old choice.
    QPointer<GoodsAddDialog> self(this);
    openCashDiscountReasonDialog(this, reasons).then(this, [self, item, choose](const std::optional<QString>& reason) {
        if (!self || !reason || reason->isEmpty()) return;
        StoreCashierDiscountItem withReason = item;
        withReason.writeReason = *reason;
        choose(withReason);
    });
}

QString GoodsAddDialog::stockText() const {
    if (!sale_) return {};
    const GoodsDetailModel& g = sale_->goodsDetail;
    if (!g.selectedSpecs || g.selectedSpecs->showStock != 1 || g.selectedSpecs->stock <= 0) return {};
    const QList<GoodsDetailSpecData> specs = g.spec.value_or(QList<GoodsDetailSpecData>{});
    const QString unit = g.type == 2 ? goodsWeightUnitText(specs.isEmpty() ? std::nullopt : specs.first().weightUnit)
                                     : g.unit;
    return t().checkstand.goodsPanel.remainingPrefix + addStockText(g.selectedSpecs->stock) + unit;
}

void GoodsAddDialog::redraw() {
    if (!sale_) return;
    const GoodsDetailModel& g = sale_->goodsDetail;
    name_->setText(g.name);
    const QString stock = stockText();
    stock_->setText(stock);
    stock_->setVisible(!stock.isEmpty());
    if (options_) {
        const QByteArray text = json::toText(g);
        if (text != shownGoods_) {
            shownGoods_ = text;
            options_->setGoods(g);
        }
    }
    panel_->setValues(panelValues());
    // The item discounts' row, brought up to date in place when the offer or
    // the choice changes: the tapped button stays under the finger.
    const QList<StoreCashierDiscountItem> offered = offeredItemDiscounts();
    const std::optional<qint64> chosen =
        g.selectedDiscount ? std::optional<qint64>(g.selectedDiscount->id) : std::nullopt;
    QByteArray key = chosen ? QByteArray::number(*chosen) : QByteArray("-");
    for (const StoreCashierDiscountItem& d : offered) key += ',' + json::toText(d);
    if (!slider_) {
        shownDiscounts_ = key;
        slider_ = new GoodsCashDiscountSlider(
            offered, chosen, [this](const StoreCashierDiscountItem& d) { onItemDiscountTapped(d); }, discounts_);
        discounts_->layout()->addWidget(slider_);
    } else if (key != shownDiscounts_) {
        shownDiscounts_ = key;
        slider_->setOffer(offered, chosen);
    }
    discounts_->setFixedHeight(offered.isEmpty() ? 0 : 64);
    footer_->refresh();
}

void GoodsAddDialog::reductionChanged(const QString& kind, const QString& text) {
    if (!sale_) return;
    const double value = keypadNumber(text);
    const GoodsCalcPrice& p = sale_->goodsPrice;
    const bool same = (kind == u"reduce" && value == p.discountAmount) || (kind == u"discount" && value == p.discountRate);
    if (same && (p.discountAmount != 0 || p.discountRate != 0) && !text.isEmpty()) return;
    sale_->handleGoodsReduceChange(kind, text);
}

bool GoodsAddDialog::validateRequiredSelection() {
    if (setMeal_) return setMeal_->validateRequiredSelection();
    if (options_) return options_->validateRequiredOptions();
    return true;
}

void GoodsAddDialog::openPriceOverride() {
    if (overrideOpener_) overrideOpener_(this);
}

void GoodsAddDialog::showEvent(QShowEvent* event) {
    KeloDialogLayout::showEvent(event);
    if (opened_) return;
    opened_ = true;
    if (!sale_ || overrideOffered_ || args_.mode == GoodsAddDialogMode::edit) return;
    const GoodsDetailModel& g = sale_->goodsDetail;
    if (g.isTimePriceGoods != 1) return;
    if (g.hasSpec == 1 && (!g.selectedSpecs || g.selectedSpecs->specId == 0)) return;
    overrideOffered_ = true;
    QPointer<GoodsAddDialog> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self && self->isVisible()) self->openPriceOverride();
    });
}

Future<DialogResult> openGoodsAddDialog(const QWidget* from, const GoodsAddDialogArgs& args) {
    return toDialogResult(KeloNavigator::showDialog(from, new GoodsAddDialog(ProviderScope::of(from), args)));
}

}  // namespace kelo

#include "moc_goods_add_dialog.cpp"
