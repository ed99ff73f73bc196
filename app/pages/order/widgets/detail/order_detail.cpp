/*
 * Shows one order as two scrolling panes side by side, or a picture when no order is chosen.
 * rebuild() is where the constructor, a change signal, a new language, a changed right and a show
 * at another window width all lead; it makes what is lacking, then has showLeft() fill the left
 * pane and OrderDetailRight::showOrder() the right. The panes live as long as the page, so the
 * scroll places are read before the content changes and set again after it. showLeft() describes
 * its sections as string keys with matching factories and leaves it to KeloKeyedChildren to bring
 * the column in line.
 */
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
#include "utils/json/model.h"
#include "widgets/common/kelo_flow_layout.h"
#include "widgets/common/kelo_keyed_children.h"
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

// Passes ownership of content to the scroll area. rebuild() first gives it an empty widget, which
// is later exchanged for the real pane.
QScrollArea* detailScroll(QWidget* content, QWidget* parent) {
    auto* scroll = new QScrollArea(parent);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The bar is out of sight but still holds a range and a value, and rebuild() uses both to keep
    // the cashier's place.
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(content);
    keloTouchScroll(scroll);
    return scroll;
}

}  // namespace

// A null detail is allowed: rebuild() then takes the id as 0 and shows the empty picture. Without
// a height, the right pane takes its height from the window. drawerKey is just stored here and
// handed on to the right pane.
OrderDetail::OrderDetail(OrderDetailRp* detail, OrderChildPageDrawer* drawerKey, std::optional<int> height,
                         QWidget* parent)
    : QWidget(parent), rp_(detail), drawerKey_(drawerKey), height_(height) {
    setObjectName(QStringLiteral("orderDetail"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    if (rp_) connect(rp_, &Notifier::changed, this, &OrderDetail::rebuild);
    onLocaleChanged(this, [this](const Translations&) { rebuild(); });
    // The first build may come before the page stands in its final window. showEvent() builds
    // again if the width turns out different, and rebuild() looks for the provider scope anew each
    // time.
    rebuild();
}

// Null until an order has been shown. After that the kept right content answers, even while body_
// is hidden behind the empty picture.
OrderDetailPriceInfo* OrderDetail::priceInfo() const { return rightContent_ ? rightContent_->priceInfo() : nullptr; }

// The height asked for wins. Otherwise it is the window's height less 174: 700 gives 526, and a
// window under 174 gives 0 rather than a negative height. A page that is its own window counts as
// 700 high. Callers still cap the result to the page's own height.
int OrderDetail::rightHeight() const {
    if (height_) return *height_;
    const QWidget* w = window();
    const int windowHeight = w && w != this ? w->height() : 700;
    return std::max(0, windowHeight - 174);
}

void OrderDetail::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    const QWidget* w = window();
    // builtWidth_ is -1 when the last build had no host window, so the first show inside one
    // always differs and rebuilds with the real width.
    if (w && w != this && w->width() != builtWidth_) rebuild();
}

void OrderDetail::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // There is no right pane before the first order. With 526 wanted and a page only 500 high, the
    // pane gets 500, so its lower end stays within reach of scrolling.
    if (rightScroll_) rightScroll_->setFixedHeight(std::min(rightHeight(), height()));
}

// Safe to call repeatedly: widgets are made on first need and reused after that. Past the early
// return rp_ cannot be null, since a null one gives id 0, but the order itself may still be absent
// while its id is known.
void OrderDetail::rebuild() {
    const qint64 id = rp_ ? rp_->orderId() : 0;
    if (id == 0) {
        if (body_) body_->hide();
        // Forgetting the id makes the next order start at the top, even if it is the one shown
        // before.
        shownId_ = 0;
        if (!empty_) {
            empty_ = new QWidget(this);
            auto* centre = new QVBoxLayout(empty_);
            centre->addStretch(1);
            empty_->setObjectName(QStringLiteral("orderDetailEmpty"));
            emptyPicture_ = new KeloNoData({.text = t().order.detail.empty,
                                            .textFont = KeloTheme::font(16),
                                            .textColor = KeloColor::secondaryText,
                                            .image = QStringLiteral("assets/images/order/empty.order_detail.png"),
                                            .imageSize = {130, 130},
                                            .spacing = 16},
                                           empty_);
            centre->addWidget(emptyPicture_, 0, Qt::AlignHCenter);
            centre->addStretch(1);
            layout()->addWidget(empty_);
        }
        // Made once; a new language sets its caption.
        emptyPicture_->setText(t().order.detail.empty);
        empty_->show();
        return;
    }
    // empty_ and body_ share the outer layout, so one is hidden whenever the other is shown.
    if (empty_) empty_->hide();
    const std::optional<OrderDetailModel>& detail = rp_->orderDetail();
    const bool platform = isPlatformOrderDetail(detail);
    const QWidget* w = window();
    // The -1 records that no host window was there to measure; showEvent() compares against it.
    builtWidth_ = w && w != this ? w->width() : -1;
    // A 1024 wide window leaves 1024 - 664 = 360 for the right pane. At 864 or less the floor of
    // 200 applies, and with no host window 1024 is assumed.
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
        // The empty widget is a placeholder until showLeft() puts left_ in its place; the right
        // scroll area gets one too, exchanged further down.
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
                // Negative means no place is waiting to be restored.
                if (wanted < 0) return;
                // With 800 wanted and a range of only 300 so far, the pane goes to 300 and keeps
                // waiting; once the range reaches 900 it goes to 800.
                pane->verticalScrollBar()->setValue(std::min(wanted, max));
                // Cleared once reached, or a later change of range would pull the pane back after
                // the cashier has scrolled on.
                if (max >= wanted) wanted = -1;
            });
    }
    // The same order again keeps where each pane was; another starts at the top.
    const bool same = id == shownId_;
    // Both places must be read before showLeft() and showOrder(), because a pane that gets shorter
    // on the way would cut its bar's value down.
    leftWanted_ = same ? leftScroll_->verticalScrollBar()->value() : -1;
    rightWanted_ = same ? rightScroll_->verticalScrollBar()->value() : -1;
    shownId_ = id;

    // The left pane stays: its sections are keyed by what they show, so the
    // goods that stay keep their rows (a reprint, a guest opened).
    showLeft(platform);

    ProviderScope* scope = ProviderScope::of(this);
    // The flag keeps this to one connection. Without it each rebuild would add another, and one
    // change of rights would then rebuild the page several times over.
    if (scope && !permsWatched_) {
        // The address editor's link follows the cashier's rights (the scope
        // is found once the page stands in its window).
        permsWatched_ = true;
        connect(scope->read(accountPermRpProvider), &Notifier::changed, this, &OrderDetail::rebuild);
    }
    // With no scope the address cannot be edited. priceState_ belongs to the page and is passed by
    // address, so it outlasts each rebuild. A pane of 360 gives a content width of 327.
    OrderDetailRightContext context{.rp = rp_, .drawerKey = drawerKey_, .priceState = &priceState_,
                                    .canEditAddress = scope && scope->read(accountPermRpProvider)->has(
                                                                   QStringLiteral("CheckstandOrderMall.editAddress")),
                                    .width = paneWidth - 33};  // less the margins and the line
    // The right pane stays too: its sections are keyed by what they show and
    // set their links in place (a state change, a refund, a right taken away).
    if (!rightContent_) {
        rightContent_ = new OrderDetailRight;
        right_ = rightContent_;
        // takeWidget() hands ownership back, so the placeholder has to be deleted here.
        if (QWidget* old = rightScroll_->takeWidget()) old->deleteLater();
        rightScroll_->setWidget(right_);
    }
    rightContent_->showOrder(detail, rp_->thirdDeliveryInfo(), platform, context);
    // As high as asked, but never past the room the host gives (a shorter
    // window than the one the height was set for).
    rightScroll_->setFixedHeight(std::min(rightHeight(), std::max(0, height())));
    // A wanted place of -1 becomes 0, the top. A place beyond the present range is cut to it for
    // now, and the rangeChanged handler above finishes the move when the content has grown.
    for (QScrollArea* pane : {leftScroll_, rightScroll_}) {
        const int wanted = pane == leftScroll_ ? leftWanted_ : rightWanted_;
        pane->verticalScrollBar()->setValue(std::max(0, wanted));
    }
    body_->show();
}

// Fills the left pane from keys and makes, two lists that run in step: makes[i] builds the section
// named by keys[i], so each key needs its factory added with it. A section's texts are set when it
// is made, so whatever it draws must be in its key or it would go stale. Needs rp_ and
// leftScroll_, which rebuild() has ensured.
void OrderDetail::showLeft(bool platform) {
    const auto& tr = t().order.detail;
    const std::optional<OrderDetailModel>& detail = rp_->orderDetail();
    // Null while the order has not arrived; the values below then fall back to 0, an empty text or
    // a dash, so the head can still be drawn.
    const OrderDetailModel* o = detail ? &*detail : nullptr;
    ProviderScope* scope = ProviderScope::of(this);
    const QString symbol = CurrencyFormat::symbolByRef(scope);
    bool remarkOpen = false;
    if (scope) remarkOpen = scope->read(generalSettingRpProvider)->state().orderSetting.orderGoodsRemarkOpen.value_or(false);
    const qint64 type = o ? o->orderType : 0;
    // Part of the keys of the sections that are not refreshed in place, so a new language makes
    // them again.
    const QString locale = LocaleSettings::instance().currentLocale().toString();

    if (!left_) {
        left_ = new QWidget;
        left_->setObjectName(QStringLiteral("orderDetailLeftPane"));
        auto* column = new QVBoxLayout(left_);
        column->setContentsMargins(0, 16, 0, 16);
        column->setSpacing(0);
        column->addStretch(1);
        leftSections_ = new KeloKeyedChildren(column, left_);
        if (QWidget* old = leftScroll_->takeWidget()) old->deleteLater();
        leftScroll_->setWidget(left_);
    }
    QWidget* pane = left_;
    QStringList keys;
    QList<std::function<QWidget*()>> makes;

    // The head: headline, pick-up code, customer, count, desk, cashier, paid amount.
    const QString headline = orderDetailHeadline(detail, platform);
    const QString pickup = o && type == 4 && !o->code.isEmpty() ? tr.mallPickupCode(o->code) : QString();
    const QString mobile = o ? o->memberInfo.mobile : QString();
    // Without a member id there is nothing to look up, so the number is shown but does not react.
    // The flag is in the key because the tap is connected only when the head is made.
    const bool mobileTaps = o && o->memberInfo.id >= 1;
    const qint64 orderCount = o ? o->memberInfo.effectiveOrderNum.value_or(0) : 0;
    const QString count = type != 3 ? tr.totalItems(QString::number(o ? orderItemCount(*o) : 0)) : QString();
    const QString desk = o && type == 2 ? orderDeskTitle(*o) : QString();
    const QString cashier = type != 3 && type != 4 ? tr.cashier(o ? o->storeName : QStringLiteral("-")) : QString();
    const QString paid = tr.payAmount(CurrencyFormat::format(o ? orderPaidAmount(*o) : 0.0, {.symbol = symbol}));
    // The type is not in the key itself but shows through it: type 3 leaves both count and cashier
    // empty, type 4 just the cashier. If one value changes, such as the paid amount, the whole
    // head is made again.
    keys << QStringList{QStringLiteral("head"), locale, headline, pickup, mobile, QString::number(mobileTaps),
                        QString::number(orderCount), count, desk, cashier, paid}
                .join(u'|');
    // Captures this function's locals by reference, so it may run only until showLeft() returns.
    makes << [&] {
        auto* box = new QWidget(pane);
        auto* head = new QVBoxLayout(box);
        head->setContentsMargins(12, 0, 12, 20);
        head->setSpacing(0);
        auto* headlineLabel = keloLabel(headline, 16, 600, KeloColor::text, box);
        headlineLabel->setObjectName(QStringLiteral("orderHeadline"));
        headlineLabel->setWordWrap(true);
        head->addWidget(headlineLabel);
        if (!pickup.isEmpty()) {
            head->addSpacing(4);
            auto* pickupLabel = keloLabel(pickup, 16, 600, KeloColor::text, box);
            pickupLabel->setObjectName(QStringLiteral("mallPickupCode"));
            head->addWidget(pickupLabel);
        }
        head->addSpacing(12);
        // The customer line.
        auto* customer = new QWidget(box);
        auto* flow = new KeloFlowLayout(customer, 8, 8);
        // The caption is made with an empty name, because the number follows as a widget of its
        // own that can be tapped.
        flow->addWidget(keloLabel(tr.customer(QString()), 14, 400, KeloColor::text, customer));
        if (!mobile.isEmpty()) {
            auto* tapArea = new KeloTapArea(customer);
            tapArea->setObjectName(QStringLiteral("customerMobile"));
            auto* l = new QHBoxLayout(tapArea);
            l->setContentsMargins(0, 0, 0, 0);
            l->addWidget(keloLabel(mobile, 14, 400, ChildPageInlet::linkColor, tapArea));
            if (mobileTaps) connect(tapArea, &KeloTapArea::tapped, this, &OrderDetail::openCustomerManage);
            flow->addWidget(tapArea);
        }
        if (orderCount > 0) flow->addWidget(new OrderCountTag(orderCount, customer));
        head->addWidget(customer);
        head->addSpacing(6);
        if (type != 3) {
            auto* countLabel = keloLabel(count, 14, 400, KeloColor::text, box);
            countLabel->setObjectName(QStringLiteral("orderItemCount"));
            head->addWidget(countLabel);
            head->addSpacing(12);
            if (!desk.isEmpty()) {
                auto* deskLabel = keloLabel(desk, 14, 600, KeloColor::text, box);
                deskLabel->setObjectName(QStringLiteral("orderDeskTitle"));
                deskLabel->setWordWrap(true);
                head->addWidget(deskLabel);
                head->addSpacing(12);
            }
            if (type != 4) {
                auto* cashierLabel = keloLabel(cashier, 14, 400, KeloColor::text, box);
                cashierLabel->setObjectName(QStringLiteral("orderCashier"));
                cashierLabel->setWordWrap(true);
                head->addWidget(cashierLabel);
                head->addSpacing(6);
            }
        }
        auto* paidLabel = keloLabel(paid, 14, 600, kPaidRed, box);
        paidLabel->setObjectName(QStringLiteral("orderPaidAmount"));
        head->addWidget(paidLabel);
        return box;
    };

    const OrderDetailGoodsContext goodsContext{
        .symbol = symbol, .platformSource = o ? o->vazovevOrder.vazovevSource : std::nullopt, .remarkOpen = remarkOpen};
    if (type == 3) {
        // The whole order as JSON is in the key, so a change to whichever of its fields the JSON
        // carries makes this section again.
        keys << QStringLiteral("payCode|") + locale + u'|' + (o ? QString::fromUtf8(json::toText(*o)) : QString());
        makes << [o, pane] { return new PayCodeOdrInfo(o, pane); };
    } else {
        // The goods list is one kept section: it keys its own rows.
        keys << QStringLiteral("goods");
        // The goods section keeps this callback for its whole life; the QPointer turns a tap into
        // nothing if the OrderDetailRp has gone by then.
        QPointer<OrderDetailRp> rp(rp_);
        makes << [o, rp, goodsContext, pane] {
            return new OrderDetailGoods(
                o, [rp](qint64 dishId) { if (rp) rp->toggleExpansion(dishId); }, goodsContext, pane);
        };
        const QString remark = o && !o->remark.isEmpty() ? o->remark : QStringLiteral("-");
        keys << QStringLiteral("note|") + locale + u'|' + remark;
        makes << [pane, remark, &tr] {
            auto* box = new QWidget(pane);
            auto* note = new QHBoxLayout(box);
            note->setContentsMargins(12, 12, 12, 0);
            // The Chinese prefix ends in a full-width colon, which carries its own
            // space; the English "Note:" needs one before the remark.
            note->setSpacing(LocaleSettings::instance().currentLocale() == AppLocale::en ? 4 : 0);
            note->addWidget(keloLabel(tr.remarkPrefix, 14, 600, KeloColor::text, box), 0, Qt::AlignTop);
            auto* text = new OrderClampedText(remark, KeloTheme::font(14), KeloColor::text, 20, box);
            text->setObjectName(QStringLiteral("orderRemark"));
            note->addWidget(text, 1);
            return box;
        };
    }
    if (o && !o->serviceFee.isEmpty()) {
        QString fees;
        for (const OrderServiceFeeItem& fee : o->serviceFee) fees += QString::fromUtf8(json::toText(fee));
        // The symbol is in the key beside the fees, since the amounts are drawn with it.
        keys << QStringLiteral("fees|") + locale + u'|' + symbol + u'|' + fees;
        makes << [list = o->serviceFee, symbol, pane] { return new ServiceFeeInfo(list, symbol, pane); };
    }
    // No section at all for a free delivery or for type 4.
    if (o && o->deliveryPrice > 0 && type != 4) {
        const QString method = orderDeliveryMethodText(*o, platform);
        const double fee = o->deliveryPrice;
        const double subsidy = o->vazovevOrder.merchantDeliverySubsidy;
        // A missing source counts as 0, which hides the subsidy.
        const bool showSubsidy = o->vazovevOrder.vazovevSource.value_or(0) > 0;
        // The first arg() fills %1 to %3 together and the later ones go on from %4, so a fee of 6
        // and a subsidy of 2 put 6|2 before the closing flag.
        keys << QStringLiteral("delivery|%1|%2|%3|%4|%5|%6").arg(locale, method, symbol).arg(fee).arg(subsidy).arg(showSubsidy);
        makes << [=] { return new DeliveryInfo(method, fee, subsidy, showSubsidy, symbol, pane); };
    }
    leftSections_->update(
        keys, [&makes](int i) { return makes[i](); },
        [o, goodsContext](QWidget* w, int) {
            // The goods key is constant and says nothing of the content, so this call is what
            // brings new lines, symbol and remark setting into a kept list. The cast gives null
            // for the other sections, which their keys keep up to date.
            if (auto* goods = qobject_cast<OrderDetailGoods*>(w)) goods->setDetail(o, goodsContext);
        });
}

// Looks the order's customer up by member id and opens the customer page with the answer. It does
// nothing before the order has loaded, and the loading overlay is up while the request runs.
void OrderDetail::openCustomerManage() {
    if (!rp_ || !rp_->orderDetail()) return;
    const qint64 memberId = rp_->orderDetail()->memberInfo.id;
    Navigator* nav = Global::navigator();
    if (nav) nav->showLoading();
    CustomerApi().memberSearch({.memberId = memberId}, false).then(this, [this](const auto& answer) {
        // The navigator is asked for again, since the global one may have been changed or cleared
        // during the wait. Hiding the overlay before the checks below takes it down on failure as
        // well.
        if (Navigator* n = Global::navigator()) n->hideLoading();
        const auto* a = answer.taken();
        if (!a || !a->data) {
            // The toast takes the server's message if there was an answer, else the text of the
            // unknown failure, else an empty string.
            KeloNavigator::showToast(this, answer.answer() ? answer.answer()->msg
                                           : answer.unknown() ? answer.unknown()->told : QString());
            return;
        }
        const MemberSearchModel& member = *a->data;
        // If the page was hidden during the wait, the late answer must not push a page over what
        // the cashier is now looking at.
        if (!isVisible()) return;
        if (Navigator* n = Global::navigator())
            n->pushNamed(QStringLiteral("/customer/manage"),
                         QVariant::fromValue(CustomerManageNavigation{member, CustomerOrderType::customer360}));
    });
}

}  // namespace kelo

#include "moc_order_detail.cpp"
