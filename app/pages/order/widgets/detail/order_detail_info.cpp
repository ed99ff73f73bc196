#include "pages/order/widgets/detail/order_detail_info.h"

#include "i18n/label_text.h"
#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/order/detail/order_child_page_drawer.h"
#include "pages/order/detail/order_detail_rp.h"
#include "pages/desk/desk_detail/desk_cost_time.h"
#include "pages/desk/widgets/desk_service_fee_timer_info_dialog.h"
#include "pages/order/models/order_code_tables.h"
#include "pages/order/widgets/delivery/goods_booking_dialog.h"
#include "pages/order/widgets/detail/order_detail_goods.h"
#include "pages/order/widgets/detail/order_detail_values.h"
#include "pages/order/widgets/detail/order_info_item.h"
#include "pages/settlement/page/components/settlement_info_item.h"
#include "router/navigator.h"
#include "utils/format/currency_format.h"
#include "widgets/common/kelo_icon.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_lines.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_tap_area.h"
#include "widgets/common/kelo_theme.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace kelo {

namespace {

const QColor kRefundBoxFill{0xFD, 0xEC, 0xEE};
const QColor kRefundWarn{0xC9, 0x35, 0x3F};
const QColor kInfoRed{0xE3, 0x4D, 0x59};

// A text followed by a copy icon, tappable as one.
KeloTapArea* copyableText(const QString& text, QWidget* parent) {
    auto* area = new KeloTapArea(parent);
    area->setObjectName(QStringLiteral("copyableText"));
    auto* row = new QHBoxLayout(area);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    auto* label = new OrderClampedText(text, KeloTheme::font(14), KeloColor::text, 2, area);
    auto* icon = new KeloIconView(KeloIcon::copy, 14, KeloColor::secondaryText, area);
    // The whole row is the tap target.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The icon follows the text wherever the text ends, so every copy icon
    // of the pane sits the same way.
    row->addWidget(label, 0);
    row->addWidget(icon, 0, Qt::AlignTop);
    row->addStretch(1);
    return area;
}

QLabel* greyLabel(const QString& text, QWidget* parent) {
    return keloLabel(text, 14, 400, KeloColor::secondaryText, parent);
}

}  // namespace

void OrderDetailRight::openDrawer(QStringView key) {
    if (context_.drawerKey) context_.drawerKey->open(key);
}

void OrderDetailRight::copy(const QString& text) {
    if (auto* clipboard = QGuiApplication::clipboard()) clipboard->setText(text);
    KeloNavigator::showToast(this, t().order.detail.copySuccess);
}

OrderDetailRight::OrderDetailRight(const std::optional<OrderDetailModel>& detail,
                                   const ThirdTakeoutStoreGetDeliveryInfoResp& rider, bool platform,
                                   const OrderDetailRightContext& context, QWidget* parent)
    : QWidget(parent), context_(context) {
    setObjectName(QStringLiteral("orderDetailRight"));
    const auto& tr = t().order.detail;
    const OrderDetailModel empty{};
    const OrderDetailModel& o = detail ? *detail : empty;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);

    // 1. The platform's refund request.
    if (detail && platform && o.vazovevOrder.vazovevOrderApplyRefund.value_or(0) == 1) {
        auto* box = new QWidget(this);
        box->setObjectName(QStringLiteral("refundRequestBox"));
        box->setAutoFillBackground(true);
        QPalette pal = box->palette();
        pal.setColor(QPalette::Window, kRefundBoxFill);
        box->setPalette(pal);
        auto* v = new QVBoxLayout(box);
        v->setContentsMargins(12, 10, 12, 10);
        v->setSpacing(6);
        auto* head = new QHBoxLayout;
        head->setSpacing(4);
        head->addWidget(new KeloIconView(KeloIcon::warning, 16, kRefundWarn, box));
        head->addWidget(keloLabel(tr.refundRequest, 14, 600, KeloColor::text, box));
        head->addStretch(1);
        head->addWidget(new ChildPageInlet(tr.viewDetails, [this] { openDrawer(orderDrawerKey::refundApply); },
                                           ChildPageInlet::linkColor, box));
        v->addLayout(head);
        const QString applied = o.vazovevOrder.vazovevOrderApplyRefundTime.value_or(QString());
        v->addWidget(new OrderClampedText(labelled(tr.requestTime, applied), KeloTheme::font(14), KeloColor::text, 2, box));
        v->addWidget(new OrderClampedText(tr.reason + o.vazovevOrder.vazovevOrderApplyRefundReason.value_or(QString()),
                                          KeloTheme::font(14), KeloColor::text, 2, box));
        column->addWidget(box);
    }

    // 2. Numbers and times.
    {
        auto* row = new QHBoxLayout;
        row->setSpacing(0);
        row->addWidget(greyLabel(tr.orderNo, this), 0, Qt::AlignTop);
        auto* number = copyableText(o.orderNo, this);
        number->setObjectName(QStringLiteral("orderNoCopy"));
        const QString orderNo = o.orderNo;
        connect(number, &KeloTapArea::tapped, this, [this, orderNo] { copy(orderNo); });
        row->addWidget(number, 1, Qt::AlignTop);
        if (o.refundState == 2) {
            row->addSpacing(14);
            row->addWidget(new ChildPageInlet(tr.aftersaleDetails, [this] { openDrawer(orderDrawerKey::refund); }, kInfoRed,
                                              this),
                           0, Qt::AlignTop);
        }
        column->addLayout(row);
    }
    column->addWidget(new OrderInfoItem({.label = tr.orderTime, .labelWidth = 72, .labelAlignment = Qt::AlignLeft,
                                         .value = o.createTime}));
    {
        auto* row = new QHBoxLayout;
        row->setSpacing(0);
        row->addWidget(greyLabel(tr.orderStore, this), 0, Qt::AlignTop);
        row->addWidget(new OrderClampedText(o.storeInfo.name + u'(' + (detail ? QString::number(o.storeInfo.id) : QString()) +
                                                u')',
                                            KeloTheme::font(14), KeloColor::text, 2, this),
                       1, Qt::AlignTop);
        row->addWidget(new ChildPageInlet(tr.operationLog, [this] { openDrawer(orderDrawerKey::log); },
                                          ChildPageInlet::linkColor, this),
                       0, Qt::AlignTop);
        column->addLayout(row);
    }
    if (detail && o.areaCodeId > 0) {
        column->addWidget(new OrderInfoItem({.label = tr.pickupCode, .labelWidth = 72, .labelAlignment = Qt::AlignLeft,
                                             .value = o.areaCodeTitle}));
        column->addWidget(new OrderInfoItem({.label = tr.pickupCodeAddress, .labelWidth = 88,
                                             .labelAlignment = Qt::AlignLeft, .value = o.areaCodeAddress}));
    }
    if (platform) {
        const auto platformNumber = [this](const QString& label, const QString& value) {
            auto* copyArea = copyableText(value, nullptr);
            connect(copyArea, &KeloTapArea::tapped, this, [this, value] { copy(value); });
            return new OrderInfoItem({.label = label, .labelWidth = 72, .labelAlignment = Qt::AlignLeft, .value = value,
                                      .valueWidget = copyArea});
        };
        column->addWidget(platformNumber(tr.platformOrderNo, o.vazovevOrder.vazovevOutOrderId.value_or(QString())));
        column->addWidget(platformNumber(tr.ecoOrderNo, o.vazovevOrder.vazovevEcoOrderId.value_or(QString())));
    }
    if (!o.outTradeNo.isEmpty()) {
        auto* row = new QHBoxLayout;
        row->setSpacing(4);  // the label's text ends in its colon
        row->addWidget(greyLabel(tr.paymentTradeNo, this), 0, Qt::AlignTop);
        auto* number = copyableText(o.outTradeNo, this);
        const QString trade = o.outTradeNo;
        connect(number, &KeloTapArea::tapped, this, [this, trade] { copy(trade); });
        row->addWidget(number, 1, Qt::AlignTop);
        column->addLayout(row);
    }
    if (detail && o.state == -10)
        column->addWidget(new OrderInfoItem({.label = tr.refundTime, .labelWidth = 72, .labelAlignment = Qt::AlignLeft,
                                             .value = o.refundTime}));
    if (detail && !o.reverseCheckoutReason.isEmpty())
        column->addWidget(new OrderInfoItem({.label = tr.reverseCheckoutReason, .value = o.reverseCheckoutReason,
                                             .maxLines = 3}));

    // 3. The dotted separator.
    column->addWidget(new KeloDottedLine(context.width, this));

    // 4. The summary block.
    const qint64 source = o.vazovevOrder.vazovevSource.value_or(0);
    const QString channel = platform ? orderTakeoutPlatformText(source) : o.orderChannelText;
    auto* summary = new OrderClampedText(tr.summary(channel, orderTypeText(o.orderType), orderStateText(o.orderType, o.state)),
                                         KeloTheme::font(14, 600), KeloColor::text, 2, this);
    summary->setObjectName(QStringLiteral("orderSummary"));
    column->addWidget(summary);
    if (detail && o.isGoodsBooking == 1) {
        auto* value = new QWidget;
        auto* row = new QHBoxLayout(value);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(8);
        row->addWidget(keloLabel(o.goodsBookingDate + u' ' + o.goodsBookingTimeInterval, 14, 400, KeloColor::text, value));
        if (o.state == 0 || o.state == 10 || o.state == 20) {
            auto* edit = new KeloTapArea(value);
            edit->setObjectName(QStringLiteral("bookingEdit"));
            auto* l = new QHBoxLayout(edit);
            l->setContentsMargins(0, 0, 0, 0);
            l->addWidget(keloLabel(tr.edit, 14, 400, ChildPageInlet::linkColor, edit));
            QPointer<OrderDetailRp> rp(context.rp);
            const OrderDetailModel order = o;
            connect(edit, &KeloTapArea::tapped, this, [this, rp, order] {
                // The answer is taken by the controller, not this pane: a push
                // may rebuild the page while the dialog is open.
                QObject* receiver = rp ? static_cast<QObject*>(rp.data()) : this;
                showGoodsBookingDialog(this, order).then(receiver, [rp, id = order.id](bool saved) {
                    if (saved && rp) rp->fetch(id);
                });
            });
            row->addWidget(edit);
        }
        row->addStretch(1);
        column->addWidget(new OrderInfoItem({.label = tr.bookingTime, .value = QString(), .valueWidget = value}));
    } else if (o.orderType != 3 && o.orderType != 4) {
        const bool chinese = LocaleSettings::instance().currentLocale() == AppLocale::zh;
        QString value = orderTakeTypeText(o.takeType);
        // English puts a space before the parenthesis: Scheduled (2024-05-01 12:00).
        if (o.takeType == 1) value += (chinese ? QStringLiteral("(") : QStringLiteral(" (")) + o.bookTime + u')';
        column->addWidget(new OrderInfoItem({.label = tr.pickupType, .labelWidth = chinese ? 72 : 100,
                                             .labelAlignment = Qt::AlignRight, .value = value}));
    }
    if (detail && o.deskId != 0) {
        auto* row = new QHBoxLayout;
        row->addWidget(keloLabel(tr.openTime(o.afterOpenTime), 14, 400, KeloColor::text, this));
        row->addStretch(1);
        const bool unpaid = o.payTime == u"-";
        if (!(o.state == -10 && unpaid)) {
            auto* elapsed = keloLabel(tr.duration(deskCostTimeGet(o.afterOpenTime, unpaid ? std::nullopt
                                                                                       : std::optional<QString>(o.payTime))),
                                      14, 400, KeloColor::text, this);
            elapsed->setObjectName(QStringLiteral("deskElapsed"));
            row->addWidget(elapsed);
        }
        column->addLayout(row);
    }
    if (detail && o.orderType == 4) {
        auto* row = new QHBoxLayout;
        row->setSpacing(8);
        row->addWidget(greyLabel(tr.deliveryAddress, this), 0, Qt::AlignTop);
        auto* address = new QVBoxLayout;
        address->setSpacing(4);
        address->addWidget(new OrderClampedText(o.addressInfo.name + u'(' + o.addressInfo.mobile + u')',
                                                KeloTheme::font(14), KeloColor::text, 2, this));
        address->addWidget(new OrderClampedText(o.addressInfo.provinceCityArea + o.addressInfo.address +
                                                    o.addressInfo.addressNumber,
                                                KeloTheme::font(14), KeloColor::text, 3, this));
        row->addLayout(address, 1);
        // The two links stand one above the other at the right, so the
        // address keeps the width of the pane.
        auto* links = new QVBoxLayout;
        links->setSpacing(8);
        if (o.canEditAddress == 1 && context.canEditAddress)
            links->addWidget(new ChildPageInlet(t().order.addressEditor.entry,
                                                [this] { openDrawer(orderDrawerKey::addressEditor); },
                                                ChildPageInlet::linkColor, this),
                             0, Qt::AlignRight);
        if (o.state > 30)
            links->addWidget(new ChildPageInlet(tr.deliveryInfo, [this] { openDrawer(orderDrawerKey::express); },
                                                ChildPageInlet::linkColor, this),
                             0, Qt::AlignRight);
        links->addStretch(1);
        row->addLayout(links);
        column->addLayout(row);
    }
    if (detail && (o.orderType == 1 || o.orderType == 5)) column->addSpacing(4);
    const bool selfDelivery = o.vazovevOrder.vazovevToSelfDelivery.value_or(0) == 1;
    if (detail && (o.orderType == 1 || (o.orderType == 5 && selfDelivery))) {
        QString value = o.deliveryTypeText;
        if (!o.deliveryStateText.isEmpty()) value += u'(' + o.deliveryStateText + u')';
        column->addWidget(new OrderInfoItem(
            {.label = tr.deliveryMethod, .value = value,
             .trailingWidget = new ChildPageInlet(tr.deliveryInfo, [this] { openDrawer(orderDrawerKey::delivery); })}));
    } else if (detail && o.orderType == 5 && o.state > 10) {
        column->addWidget(new OrderInfoItem(
            {.label = tr.deliveryMethod,
             .value = t().order.thirdDelivery.platformDelivery(orderTakeoutPlatformText(rider.deliveryType)),
             .trailingWidget = new ChildPageInlet(tr.deliveryInfo,
                                                  [this] { openDrawer(orderDrawerKey::thirdDelivery); })}));
    }

    // 5. The price panel.
    if (detail && context.priceState) {
        priceInfo_ = new OrderDetailPriceInfo(*detail, context.priceState, context.rp, context.width, this);
        column->addWidget(priceInfo_);
    }
    column->addStretch(1);
}

PayCodeOdrInfo::PayCodeOdrInfo(const OrderDetailModel* detail, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("payCodeOdrInfo"));
    const auto& tr = t().order.detail;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    QWidget* band = orderDetailBand(this);
    auto* bandRow = static_cast<QHBoxLayout*>(band->layout());
    bandRow->addWidget(keloLabel(tr.payInfo, 14, 600, KeloColor::text, band));
    bandRow->addStretch(1);
    bandRow->addWidget(keloLabel(tr.amount, 14, 600, KeloColor::text, band));
    column->addWidget(band);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(12, 12, 12, 0);
    body->setSpacing(0);
    const double original = detail && !detail->goods.isEmpty() ? detail->goods.front().unitPrice : 0;
    const double extra = detail ? detail->payCodeExtraPrice : 0;
    body->addWidget(new SettlementInfoItem({.title = tr.orderOriginalPrice, .value = original, .valueBold = true}, this));
    if (extra > 0) body->addWidget(new KeloDottedLine(280, this));
    body->addSpacing(8);
    body->addWidget(new SettlementInfoItem({.title = tr.excludedDiscountAmount, .value = extra}, this));
    column->addLayout(body);
}

ServiceFeeInfo::ServiceFeeInfo(const QList<OrderServiceFeeItem>& fees, const QString& symbol, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("serviceFeeInfo"));
    const auto& tr = t().order.detail;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 12, 0, 0);
    column->setSpacing(0);
    QWidget* band = orderDetailBand(this);
    auto* bandRow = static_cast<QHBoxLayout*>(band->layout());
    auto* title = keloLabel(tr.serviceFee, 14, 600, KeloColor::text, band);
    title->setFixedWidth(150);
    bandRow->addWidget(title);
    bandRow->addStretch(1);
    auto* amount = keloLabel(tr.orderAmount, 14, 600, KeloColor::text, band);
    amount->setFixedWidth(130);
    amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    bandRow->addWidget(amount);
    column->addWidget(band);
    for (const OrderServiceFeeItem& fee : fees) {
        auto* row = new QHBoxLayout;
        row->setContentsMargins(12, 12, 12, 0);
        row->setSpacing(0);
        row->addWidget(keloLabel(fee.name, 14, 400, KeloColor::text, this));
        if (fee.serviceType == 4) {
            row->addSpacing(8);
            auto* details = new KeloTapArea(this);
            details->setObjectName(QStringLiteral("serviceFeeDetails"));
            auto* l = new QHBoxLayout(details);
            l->setContentsMargins(0, 0, 0, 0);
            l->addWidget(keloLabel(tr.detail, 14, 400, ChildPageInlet::linkColor, details));
            const OrderServiceFeeTimerRule rule = fee.timerRule;
            connect(details, &KeloTapArea::tapped, this, [this, rule, symbol] {
                // Read-only: an order's timed fee is settled, so its start time is not edited here.
                (void)KeloNavigator::showDialog(
                    this, new DeskServiceFeeTimerInfoDialog(rule.toDeskServiceFeeTimerInfo(), true, {},
                                                            [symbol](double v) {
                                                                return CurrencyFormat::format(v, {.symbol = symbol});
                                                            }));
            });
            row->addWidget(details);
        }
        row->addStretch(1);
        row->addWidget(keloLabel(CurrencyFormat::format(fee.price, {.symbol = symbol}), 14, 400, KeloColor::text, this));
        column->addLayout(row);
    }
}

DeliveryInfo::DeliveryInfo(const QString& method, double fee, double subsidy, bool showSubsidy, const QString& symbol,
                           QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("deliveryInfoSection"));
    const auto& tr = t().order.detail;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 12, 0, 0);
    column->setSpacing(0);
    QWidget* band = orderDetailBand(this);
    auto* bandRow = static_cast<QHBoxLayout*>(band->layout());
    const int side = showSubsidy ? 70 : 150;
    auto* methodTitle = keloLabel(tr.deliveryMethod, 14, 600, KeloColor::text, band);
    methodTitle->setFixedWidth(side);
    methodTitle->setWordWrap(true);
    bandRow->addWidget(methodTitle);
    if (showSubsidy) {
        auto* middle = keloLabel(t().order.priceInfo.merchantDeliverySubsidy, 14, 600, KeloColor::text, band);
        middle->setAlignment(Qt::AlignCenter);
        middle->setWordWrap(true);
        bandRow->addWidget(middle, 1);
    } else {
        bandRow->addStretch(1);
    }
    auto* amountTitle = keloLabel(tr.orderAmount, 14, 600, KeloColor::text, band);
    amountTitle->setFixedWidth(showSubsidy ? 70 : 130);
    amountTitle->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    amountTitle->setWordWrap(true);
    bandRow->addWidget(amountTitle);
    column->addWidget(band);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(12, 12, 12, 0);
    auto* methodText = keloLabel(method.isEmpty() ? QStringLiteral("-") : method, 14, 400, KeloColor::text, this);
    methodText->setWordWrap(true);
    auto* feeText = keloLabel(CurrencyFormat::format(fee, {.symbol = symbol}), 14, 400, KeloColor::text, this);
    feeText->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (showSubsidy) {
        methodText->setFixedWidth(76);
        feeText->setFixedWidth(76);
        row->addWidget(methodText);
        auto* sub = keloLabel(CurrencyFormat::format(subsidy, {.symbol = symbol}), 14, 400, KeloColor::text, this);
        sub->setAlignment(Qt::AlignCenter);
        row->addWidget(sub, 1);
        row->addWidget(feeText);
    } else {
        row->addWidget(methodText, 1);
        row->addWidget(feeText);
    }
    column->addLayout(row);
}

}  // namespace kelo

#include "moc_order_detail_info.cpp"
