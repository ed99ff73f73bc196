#include "pages/order/widgets/detail/order_detail.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/customer/apis/customer_api.h"
#include "pages/customer/state/customer_page_keys.h"
#include "pages/order/detail/order_child_page_drawer.h"
#include "pages/order/detail/order_detail_rp.h"
#include "pages/order/widgets/detail/order_detail_goods.h"
#include "pages/order/widgets/detail/order_detail_info.h"
#include "pages/order/widgets/detail/order_detail_values.h"
#include "pages/order/widgets/detail/order_info_item.h"
#include "provider/app_wide/app_state_providers.h"
#include "provider/provider_scope.h"
#include "router/navigator.h"
#include "utils/format/currency_format.h"
#include "widgets/common/kelo_flow_layout.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_listview.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_tap_area.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/kelo_touch_scroll.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace kelo {

namespace {

const QColor kPaidRed{0xE3, 0x4D, 0x59};
const QColor kSeparatorLine{0xE9, 0xEC, 0xF0};

QScrollArea* detailScroll(QWidget* content, QWidget* parent) {
    auto* scroll = new QScrollArea(parent);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(content);
    keloTouchScroll(scroll);
    return scroll;
}

}  // namespace

OrderDetail::OrderDetail(OrderDetailRp* detail, OrderChildPageDrawer* drawerKey, std::optional<int> height,
                         QWidget* parent)
    : QWidget(parent), rp_(detail), drawerKey_(drawerKey), height_(height) {
    setObjectName(QStringLiteral("orderDetail"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    if (rp_) connect(rp_, &Notifier::changed, this, &OrderDetail::rebuild);
    onLocaleChanged(this, [this](const Translations&) { rebuild(); });
    rebuild();
}

OrderDetailPriceInfo* OrderDetail::priceInfo() const { return rightContent_ ? rightContent_->priceInfo() : nullptr; }

int OrderDetail::rightHeight() const {
    if (height_) return *height_;
    const QWidget* w = window();
    const int windowHeight = w && w != this ? w->height() : 700;
    return std::max(0, windowHeight - 174);
}

void OrderDetail::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    const QWidget* w = window();
    if (w && w != this && w->width() != builtWidth_) rebuild();
}

void OrderDetail::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (rightScroll_) rightScroll_->setFixedHeight(std::min(rightHeight(), height()));
}

void OrderDetail::rebuild() {
    const qint64 id = rp_ ? rp_->orderId() : 0;
    if (id == 0) {
        if (body_) body_->hide();
        left_ = right_ = nullptr;
        rightContent_ = nullptr;
        shownId_ = 0;
        if (!empty_) {
            empty_ = new QWidget(this);
            auto* centre = new QVBoxLayout(empty_);
            centre->addStretch(1);
            empty_->setObjectName(QStringLiteral("orderDetailEmpty"));
            centre->addStretch(1);
            layout()->addWidget(empty_);
        }
        // Its text is taken when made: made again for a new language.
        auto* centre = static_cast<QVBoxLayout*>(empty_->layout());
        if (QLayoutItem* old = centre->count() == 3 ? centre->takeAt(1) : nullptr) {
            if (QWidget* picture = old->widget()) {
                picture->hide();
                picture->deleteLater();
            }
            delete old;
        }
        centre->insertWidget(1,
                             new KeloNoData({.text = t().order.detail.empty,
                                             .textFont = KeloTheme::font(16),
                                             .textColor = KeloColor::secondaryText,
                                             .image = QStringLiteral("assets/images/order/empty.order_detail.png"),
                                             .imageSize = {130, 130},
                                             .spacing = 16},
                                            empty_),
                             0, Qt::AlignHCenter);
        empty_->show();
        return;
    }
    if (empty_) empty_->hide();
    const std::optional<OrderDetailModel>& detail = rp_->orderDetail();
    const bool platform = isPlatformOrderDetail(detail);
    const QWidget* w = window();
    builtWidth_ = w && w != this ? w->width() : -1;
    const int paneWidth = std::max(200, (builtWidth_ > 0 ? builtWidth_ : 1024) - 664);

    if (!body_) {
        // The two panes stay for the page's life: a change of the order
        // (a reprint, a guest opened) must not throw the cashier back to
        // the top of the goods.
        body_ = new QWidget(this);
        layout()->addWidget(body_);
        auto* row = new QHBoxLayout(body_);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        leftScroll_ = detailScroll(new QWidget, body_);
        leftScroll_->setObjectName(QStringLiteral("orderDetailLeft"));
        leftScroll_->setFixedWidth(leftWidth);
        row->addWidget(leftScroll_);
        auto* line = new QWidget(body_);
        line->setFixedWidth(1);
        line->setAutoFillBackground(true);
        QPalette pal = line->palette();
        pal.setColor(QPalette::Window, kSeparatorLine);
        line->setPalette(pal);
        row->addWidget(line);
        rightScroll_ = detailScroll(new QWidget, body_);
        rightScroll_->setObjectName(QStringLiteral("orderDetailRightScroll"));
        row->addWidget(rightScroll_, 1, Qt::AlignTop);
        for (QScrollArea* pane : {leftScroll_, rightScroll_})
            connect(pane->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this, pane](int, int max) {
                // The goods come in a few lines at a time: the place the
                // cashier was at is taken again once there is room for it.
                int& wanted = pane == leftScroll_ ? leftWanted_ : rightWanted_;
                if (wanted < 0) return;
                pane->verticalScrollBar()->setValue(std::min(wanted, max));
                if (max >= wanted) wanted = -1;
            });
    }
    // The same order again keeps where each pane was; another starts at the top.
    const bool same = id == shownId_;
    leftWanted_ = same ? leftScroll_->verticalScrollBar()->value() : -1;
    rightWanted_ = same ? rightScroll_->verticalScrollBar()->value() : -1;
    shownId_ = id;

    left_ = buildLeft(platform);
    if (QWidget* old = leftScroll_->takeWidget()) old->deleteLater();
    leftScroll_->setWidget(left_);

    ProviderScope* scope = ProviderScope::of(this);
    OrderDetailRightContext context{.rp = rp_, .drawerKey = drawerKey_, .priceState = &priceState_,
                                    .canEditAddress = scope && scope->read(accountPermRpProvider)->has(
                                                                   QStringLiteral("CheckstandOrderMall.editAddress")),
                                    .width = paneWidth - 33};  // less the margins and the line
    rightContent_ = new OrderDetailRight(detail, rp_->thirdDeliveryInfo(), platform, context);
    right_ = rightContent_;
    if (QWidget* old = rightScroll_->takeWidget()) old->deleteLater();
    rightScroll_->setWidget(right_);
    // As high as asked, but never past the room the host gives (a shorter
    // window than the one the height was set for).
    rightScroll_->setFixedHeight(std::min(rightHeight(), std::max(0, height())));
    for (QScrollArea* pane : {leftScroll_, rightScroll_}) {
        const int wanted = pane == leftScroll_ ? leftWanted_ : rightWanted_;
        pane->verticalScrollBar()->setValue(std::max(0, wanted));
    }
    body_->show();
}

QWidget* OrderDetail::buildLeft(bool platform) {
    const auto& tr = t().order.detail;
    const std::optional<OrderDetailModel>& detail = rp_->orderDetail();
    const OrderDetailModel* o = detail ? &*detail : nullptr;
    ProviderScope* scope = ProviderScope::of(this);
    const QString symbol = CurrencyFormat::symbolByRef(scope);
    bool remarkOpen = false;
    if (scope) remarkOpen = scope->read(generalSettingRpProvider)->state().orderSetting.orderGoodsRemarkOpen.value_or(false);

    auto* pane = new QWidget;
    pane->setObjectName(QStringLiteral("orderDetailLeftPane"));
    auto* column = new QVBoxLayout(pane);
    column->setContentsMargins(0, 16, 0, 16);
    column->setSpacing(0);
    auto* head = new QVBoxLayout;
    head->setContentsMargins(12, 0, 12, 20);
    head->setSpacing(0);
    const qint64 type = o ? o->orderType : 0;

    auto* headline = keloLabel(orderDetailHeadline(detail, platform), 16, 600, KeloColor::text, pane);
    headline->setObjectName(QStringLiteral("orderHeadline"));
    headline->setWordWrap(true);
    head->addWidget(headline);
    if (o && type == 4 && !o->code.isEmpty()) {
        head->addSpacing(4);
        auto* pickup = keloLabel(tr.mallPickupCode(o->code), 16, 600, KeloColor::text, pane);
        pickup->setObjectName(QStringLiteral("mallPickupCode"));
        head->addWidget(pickup);
    }
    head->addSpacing(12);

    // The customer line.
    auto* customer = new QWidget(pane);
    auto* flow = new KeloFlowLayout(customer, 8, 8);
    flow->addWidget(keloLabel(tr.customer(QString()), 14, 400, KeloColor::text, customer));
    if (o && !o->memberInfo.mobile.isEmpty()) {
        auto* mobile = new KeloTapArea(customer);
        mobile->setObjectName(QStringLiteral("customerMobile"));
        auto* l = new QHBoxLayout(mobile);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(keloLabel(o->memberInfo.mobile, 14, 400, ChildPageInlet::linkColor, mobile));
        if (o->memberInfo.id >= 1) connect(mobile, &KeloTapArea::tapped, this, &OrderDetail::openCustomerManage);
        flow->addWidget(mobile);
    }
    if (o && o->memberInfo.effectiveOrderNum.value_or(0) > 0)
        flow->addWidget(new OrderCountTag(*o->memberInfo.effectiveOrderNum, customer));
    head->addWidget(customer);
    head->addSpacing(6);

    if (type != 3) {
        auto* count = keloLabel(tr.totalItems(QString::number(o ? orderItemCount(*o) : 0)), 14, 400, KeloColor::text, pane);
        count->setObjectName(QStringLiteral("orderItemCount"));
        head->addWidget(count);
        head->addSpacing(12);
        if (o && type == 2) {
            const QString desk = orderDeskTitle(*o);
            if (!desk.isEmpty()) {
                auto* deskLabel = keloLabel(desk, 14, 600, KeloColor::text, pane);
                deskLabel->setObjectName(QStringLiteral("orderDeskTitle"));
                deskLabel->setWordWrap(true);
                head->addWidget(deskLabel);
                head->addSpacing(12);
            }
        }
        if (type != 4) {
            auto* cashier = keloLabel(tr.cashier(o ? o->storeName : QStringLiteral("-")), 14, 400, KeloColor::text, pane);
            cashier->setObjectName(QStringLiteral("orderCashier"));
            cashier->setWordWrap(true);
            head->addWidget(cashier);
            head->addSpacing(6);
        }
    }
    auto* paid = keloLabel(tr.payAmount(CurrencyFormat::format(o ? orderPaidAmount(*o) : 0.0, {.symbol = symbol})), 14,
                           600, kPaidRed, pane);
    paid->setObjectName(QStringLiteral("orderPaidAmount"));
    head->addWidget(paid);
    column->addLayout(head);

    if (type == 3) {
        column->addWidget(new PayCodeOdrInfo(o, pane));
    } else {
        QPointer<OrderDetailRp> rp(rp_);
        column->addWidget(new OrderDetailGoods(
            o, [rp](qint64 dishId) { if (rp) rp->toggleExpansion(dishId); },
            {.symbol = symbol, .platformSource = o ? o->vazovevOrder.vazovevSource : std::nullopt, .remarkOpen = remarkOpen},
            pane));
        auto* note = new QHBoxLayout;
        note->setContentsMargins(12, 12, 12, 0);
        // The Chinese prefix ends in a full-width colon, which carries its own
        // space; the English "Note:" needs one before the remark.
        note->setSpacing(LocaleSettings::instance().currentLocale() == AppLocale::en ? 4 : 0);
        note->addWidget(keloLabel(tr.remarkPrefix, 14, 600, KeloColor::text, pane), 0, Qt::AlignTop);
        auto* remark = new OrderClampedText(o && !o->remark.isEmpty() ? o->remark : QStringLiteral("-"),
                                            KeloTheme::font(14), KeloColor::text, 20, pane);
        remark->setObjectName(QStringLiteral("orderRemark"));
        note->addWidget(remark, 1);
        column->addLayout(note);
    }
    if (o && !o->serviceFee.isEmpty()) column->addWidget(new ServiceFeeInfo(o->serviceFee, symbol, pane));
    if (o && o->deliveryPrice > 0 && type != 4)
        column->addWidget(new DeliveryInfo(orderDeliveryMethodText(*o, platform), o->deliveryPrice,
                                           o->vazovevOrder.merchantDeliverySubsidy,
                                           o->vazovevOrder.vazovevSource.value_or(0) > 0, symbol, pane));
    column->addStretch(1);
    return pane;
}

void OrderDetail::openCustomerManage() {
    if (!rp_ || !rp_->orderDetail()) return;
    const qint64 memberId = rp_->orderDetail()->memberInfo.id;
    Navigator* nav = Global::navigator();
    if (nav) nav->showLoading();
    CustomerApi().memberSearch({.memberId = memberId}, false).then(this, [this](const auto& answer) {
        if (Navigator* n = Global::navigator()) n->hideLoading();
        if (!answer || answer.value().code != 0 || !answer.value().data) {
            KeloNavigator::showToast(this, answer ? answer.value().msg : QString());
            return;
        }
        const MemberSearchModel& member = *answer.value().data;
        if (!isVisible()) return;
        if (Navigator* n = Global::navigator())
            n->pushNamed(QStringLiteral("/customer/manage"),
                         QVariant::fromValue(CustomerManageNavigation{member, CustomerOrderType::customer360}));
    });
}

}  // namespace kelo

#include "moc_order_detail.cpp"
