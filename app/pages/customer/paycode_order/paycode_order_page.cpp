/*
 * Builds the pay-code order page and the filter bar above it. The filter, list, detail and
 * operator bar share one OrderListHolders, and its request is the state they meet in: controls
 * write their picks there and are described again from the same values. The page creates the
 * holders and publishes the order type before it builds the widgets on them. Resets from the
 * filter or from the page pass that order type again.
 */
#include "pages/customer/paycode_order/paycode_order_page.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/customer/customer_info/widgets/member_record_tab.h"
#include "pages/order/list/order_list_column.h"
#include "pages/order/state/order_list_state.h"
#include "pages/order/widgets/detail/order_detail.h"
#include "pages/order/widgets/operator/order_operator.h"
#include "provider/provider_scope.h"
#include "widgets/business/small_business_widgets.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kelo {

using namespace Qt::StringLiterals;

namespace {
// First option of all three selects, standing for no choice made. It is an ordinary value to the
// request: an untouched status filter goes out as state=-999.
constexpr qint64 kPayCodeAll = -999;
}  // namespace

// The holders must exist here, since their request is read without a check; only later calls
// through the guarded pointer allow for them being gone.
PayCodeOrderFilter::PayCodeOrderFilter(OrderListHolders* holders, QWidget* parent) : QWidget(parent), holders_(holders) {
    setObjectName(u"PayCodeOrderFilter"_s);
    setFixedHeight(kHeight);
    auto* h = new QHBoxLayout(this);
    h->setContentsMargins(0, 0, 0, 0);
    row_ = new QWidget(this);
    row_->setObjectName(u"payCodeOrderFilterRow"_s);
    auto* controls = new QHBoxLayout(row_);
    controls->setContentsMargins(12, 7, 12, 7);
    controls->setSpacing(12);
    // The stretch comes before the controls, so spare width gathers on the left and the controls
    // sit at the right edge.
    controls->addStretch(1);
    h->addWidget(row_);
    // Made once: a pick, a Reset and a language show their values and texts
    // on the controls there are.
    new MemberRecordBar([this] { return describe(); }, holders->req(), controls, nullptr, 0, row_);
}

// Reads the request and the translations anew on each call, so the bar can call it again after a
// change and get current values and texts. Once the holders are gone it gives an empty list.
QList<MemberRecordControl> PayCodeOrderFilter::describe() const {
    if (!holders_) return {};
    const OrderListReq& q = holders_->req()->state();
    const auto& f = t().customer.paycodeOrderFilter;
    QPointer<OrderListReqRp> r(holders_->req());
    // Ties a select to one request field: choosing Closed calls set("state", -10). Values stay
    // qint64 because a payType option, 8589934592, does not fit in 32 bits.
    auto select = [r](const QString& key, const QList<MemberRecordOption>& options, qint64 value) {
        return memberRecordSelectControl(key, options, value, [r, key](qint64 v) { if (r) r->set(key, v); });
    };
    QPointer<OrderListHolders> holders(holders_);
    return {memberRecordDateControl(f.orderTime, q.timeSpan.value_or(QList<QDateTime>()),
                                    [r](QDate a, QDate b) {
                                        if (!r) return;
                                        r->set(u"time"_s, orderListTimeText(a, b), true);
                                        // Both ends are stored as midnight: picking 3 May to 5 May
                                        // keeps 3 May 00:00 and 5 May 00:00. This pair is what the
                                        // date control is given back by the next describe(), so it
                                        // must be set along with the text form above.
                                        r->set(u"timeSpan"_s, QVariant(QList<QVariant>{QDateTime(a, QTime(0, 0)),
                                                                                        QDateTime(b, QTime(0, 0))}));
                                    }),
            select(u"state"_s, {{f.orderStatus, kPayCodeAll}, {f.pendingPayment, 0}, {f.completed, 40}, {f.closed, -10}},
                   q.state),
            select(u"orderChannel"_s,
                   {{f.orderSource, kPayCodeAll},
                    {f.wechatMiniProgram, 1},
                    {f.alipayMiniProgram, 5},
                    {f.douyinMiniProgram, 13},
                    {f.wechatH5, 8},
                    {f.alipayH5, 9}},
                   q.orderChannel),
            select(u"payType"_s,
                   {{f.payMethod, kPayCodeAll},
                    {f.wechat, 2},
                    {f.alipay, 8},
                    {f.douyin, 2097152},
                    {f.unionpay, 8589934592LL},
                    {f.balance, 1}},
                   q.payType),
            memberRecordSearchControl(
                f.searchPlaceholder, [r] { return r ? r->state().orderNoMobile.value_or(QString()) : QString(); },
                [r](const QString& text) { if (r) r->set(u"orderNoMobile"_s, text); }),
            memberRecordResetControl(f.reset, [holders] {
                // Back to the defaults, still on pay-code orders.
                if (holders) holders->req()->reset(false, false, PayCodeOrder::kOrderType);
            })};
}

PayCodeOrder::PayCodeOrder(QWidget* parent) : QWidget(parent) {
    setObjectName(u"PayCodeOrder"_s);
    ProviderScope* scope = ProviderScope::of(parent);
    holders_ = new OrderListHolders(scope, this);
    // Must come before the filter and list are built, so that the list's first request already
    // carries orderType 3.
    holders_->req()->current().orderType = kOrderType;
    holders_->req()->publish();

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    filter_ = new PayCodeOrderFilter(holders_, this);
    column->addWidget(filter_);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    list_ = new OrderList(holders_, kOrderType, false, this);
    row->addWidget(list_);
    auto* detailColumn = new QVBoxLayout;
    detailColumn->setContentsMargins(0, 0, 0, 0);
    detailColumn->setSpacing(0);
    detail_ = new OrderDetail(holders_->detail(), holders_->drawerKey(), std::nullopt, this);
    detailColumn->addWidget(detail_, 1);
    operator_ = new OrderOperator(holders_->detail(), false, this);
    // The operator bar has only the detail holder, so refreshing the list is handed to it as a
    // callback. The guarded pointer turns a late call into a no-op.
    operator_->setListRefetch([h = QPointer<OrderListHolders>(holders_)] {
        if (h) (void)h->list()->reFetch(kOrderType);
    });
    detailColumn->addWidget(operator_);
    row->addLayout(detailColumn, 1);
    column->addLayout(row, 1);
    QPointer<OrderListHolders> h(holders_);
    // A verified ticket starts the list again, on pay-code orders still.
    auto* scanner = new TicketQrCodeScanner(
        [h](const QString& result) {
            if (h && result == u"success") h->req()->reset(true);
        },
        this);
    // The scanner is in no layout and takes no room; the page as its parent keeps it alive.
    // Results other than "success" leave the list as it is.
    scanner->setFixedSize(0, 0);
}

// Same call as the filter's Reset control: a state of -10 returns to -999 while orderType stays 3.
// The page's widgets are kept, not rebuilt.
void PayCodeOrder::resetAll() { holders_->req()->reset(false, false, kOrderType); }

}  // namespace kelo

#include "moc_paycode_order_page.cpp"
