/*
 * Turns the arguments a screen is opened with into an order query, then builds the page around
 * that query. The arguments are parsed into optional fields and merged with the account's
 * permissions before any widget exists; the filter bar, list, detail and operator bar are then all
 * created on the same holders object. After that the parts talk through it: the operator bar asks
 * it to refetch the list, a scan resets its query, and a change of its drawer key opens an end
 * drawer.
 */
#include "pages/order/list/order_ls.h"

#include "pages/order/list/order_filter.h"
#include "pages/order/list/order_list_column.h"
#include "pages/order/detail/order_detail_rp.h"
#include "pages/order/dialogs/order_nullify_dialog.h"
#include "pages/order/widgets/operator/order_operator.h"
#include "pages/order/state/order_list_state.h"
#include "pages/order/widgets/detail/order_detail.h"
#include "pages/order/widgets/address/order_info_drawers.h"
#include "provider/app_wide/app_state_providers.h"
#include "provider/provider_scope.h"
#include "widgets/business/global_menu.h"
#include "widgets/business/small_business_widgets.h"
#include "widgets/business/windows_title_bar.h"
#include "widgets/common/kelo_scaffold.h"
#include "widgets/common/kelo_theme.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kelo {

// Anything but a QVariantMap, the default empty variant included, gives arguments with nothing
// set, which leave the query's own values in place.
OrderLsArgs OrderLsArgs::fromVariant(const QVariant& arguments) {
    OrderLsArgs a;
    if (arguments.metaType().id() != QMetaType::QVariantMap) return a;
    const QVariantMap map = arguments.toMap();
    // Presence is tested with contains() so that an absent key stays unset while a present one
    // counts even when its value is empty, 0 or false.
    if (map.contains(QStringLiteral("orderNoMobile"))) a.orderNoMobile = map.value(QStringLiteral("orderNoMobile")).toString();
    a.time = map.value(QStringLiteral("time")).toString();
    // A missing key yields an empty list; an entry that does not convert still gets in, as an
    // invalid date-time.
    for (const QVariant& v : map.value(QStringLiteral("timeSpan")).toList()) a.timeSpan.append(v.toDateTime());
    if (map.contains(QStringLiteral("timeType"))) a.timeType = map.value(QStringLiteral("timeType")).toLongLong();
    if (map.contains(QStringLiteral("isShop"))) a.isShop = map.value(QStringLiteral("isShop")).toBool();
    return a;
}

// The order of the steps matters, as later ones override earlier ones. With isShop true, timeType
// 2 and both permissions, isShop becomes 1, orderType -999, and timeType first 2, then 1.
void applyOrderLsArgs(OrderListHolders* holders, const OrderLsArgs& args, bool canViewStore, bool canViewMall) {
    OrderListReqRp* req = holders->req();
    if (args.orderNoMobile) req->set(QStringLiteral("orderNoMobile"), *args.orderNoMobile, true);
    OrderListReq& q = req->current();
    if (!args.time.isEmpty()) q.time = args.time;
    if (!args.timeSpan.isEmpty()) q.timeSpan = args.timeSpan;
    // An explicit false also clears the order type; true without the mall permission falls back to
    // 0.
    if (args.isShop) {
        q.isShop = *args.isShop && canViewMall ? 1 : 0;
        q.orderType = -999;
    }
    // Without the store permission only mall orders can be seen.
    if (!canViewStore) {
        q.orderType = -999;
        q.isShop = 1;
    }
    q.isGoodsBooking = 0;
    if (args.timeType) q.timeType = *args.timeType;
    // Has to follow the argument's timeType, since mall queries use 1 whatever the caller passed.
    if (q.isShop.value_or(0) == 1) q.timeType = 1;
}

// `prepare` runs while the frame is still under construction: it may fill the query but finds no
// filter, list or scaffold yet. It may also be empty.
OrderCentreFrame::OrderCentreFrame(const QString& route, const QString& filterKind, const QStringList& drawerKeys,
                                   std::function<void(OrderListHolders*)> prepare, bool resetOnScan, QWidget* parent)
    : QWidget(parent), drawerKeys_(drawerKeys) {
    ProviderScope* scope = ProviderScope::of(parent);
    holders_ = new OrderListHolders(scope, this);
    if (prepare) prepare(holders_);
    // The bar is built from the prepared query; the list's first load sends it.
    holders_->req()->publish();

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    filter_ = new OrderFilter(holders_, filterKind, body);
    column->addWidget(filter_);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    list_ = new OrderList(holders_, std::nullopt, true, body);
    row->addWidget(list_);
    auto* detailColumn = new QVBoxLayout;
    detailColumn->setContentsMargins(0, 0, 0, 0);
    detailColumn->setSpacing(0);
    detailColumn->addWidget(new OrderDetail(holders_->detail(), holders_->drawerKey(), std::nullopt, body), 1);
    auto* bar = new OrderOperator(holders_->detail(), true, body);
    // The callback holds a QPointer, so a refetch asked for after the holders are gone does
    // nothing.
    bar->setListRefetch([h = QPointer<OrderListHolders>(holders_)] {
        if (h) h->list()->reFetch();
    });
    detailColumn->addWidget(bar);
    row->addLayout(detailColumn, 1);
    column->addLayout(row, 1);
    QPointer<OrderListHolders> h(holders_);
    // Without resetOnScan the scanner gets an empty function. With it, only the result "success"
    // resets the query.
    auto* scanner = new TicketQrCodeScanner(
        resetOnScan ? std::function<void(const QString&)>([h](const QString& result) {
            if (h && result == u"success") h->req()->reset(true);
        })
                    : std::function<void(const QString&)>(),
        body);
    // The scanner has to live in the page's widget tree but shows nothing, so it takes no space.
    scanner->setFixedSize(0, 0);

    scaffold_ = new KeloScaffold(body, this);
    scaffold_->setBackgroundColor(KeloColor::white);
    scaffold_->setAppBar(new WindowsTitleBarContainer(route));
    scaffold_->setDrawer(new GlobalMenu);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scaffold_);
    connect(holders_->drawerKey(), &Notifier::changed, this, &OrderCentreFrame::showDrawer);
}

OrderCentreFrame::~OrderCentreFrame() = default;

// A key outside drawerKeys_, or one that yields no drawer, leaves the scaffold as it is; an open
// drawer is not closed here.
void OrderCentreFrame::showDrawer() {
    const QString key = holders_->drawerKey()->state();
    QWidget* drawer = drawerKeys_.contains(key) ? orderDetailDrawerFor(key, holders_->detail()) : nullptr;
    if (!drawer) return;
    scaffold_->setEndDrawer(drawer);
    scaffold_->openEndDrawer();
}

namespace {

const QStringList& orderLsDrawerKeys() {
    static const QStringList keys = {QStringLiteral("log"),      QStringLiteral("refund"),
                                     QStringLiteral("refundApply"), QStringLiteral("delivery"),
                                     QStringLiteral("express"),  QStringLiteral("thirdDelivery"),
                                     QStringLiteral("addressEditor")};
    return keys;
}

}  // namespace

OrderLs::OrderLs(const QVariant& arguments, QWidget* parent)
    : OrderCentreFrame(
          QStringLiteral("/order-list"), QString(), orderLsDrawerKeys(),
          [arguments](OrderListHolders* holders) {
              // The lambda runs inside the base constructor, so it captures only the arguments and
              // takes the scope from the holders. A missing scope or permission state counts as
              // having neither permission.
              const AccountPermRp* perms = holders->scope() ? holders->scope()->read(accountPermRpProvider) : nullptr;
              applyOrderLsArgs(holders, OrderLsArgs::fromVariant(arguments),
                               perms && perms->has(QStringLiteral("CheckstandOrder.view")),
                               perms && perms->has(QStringLiteral("CheckstandOrderMall.view")));
          },
          true, parent) {
    setObjectName(QStringLiteral("orderLs"));
}

}  // namespace kelo

#include "moc_order_ls.cpp"
