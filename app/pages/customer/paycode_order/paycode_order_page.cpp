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
constexpr qint64 kPayCodeAll = -999;
}  // namespace

PayCodeOrderFilter::PayCodeOrderFilter(OrderListHolders* holders, QWidget* parent) : QWidget(parent), holders_(holders) {
    setObjectName(u"PayCodeOrderFilter"_s);
    setFixedHeight(kHeight);
    auto* h = new QHBoxLayout(this);
    h->setContentsMargins(0, 0, 0, 0);
    // Queued: a reset announces the request before its counter rises.
    connect(holders->req(), &Notifier::changed, this, &PayCodeOrderFilter::rebuild, Qt::QueuedConnection);
    bindTexts(this, [this](const Translations&) {
        resetCount_ = -1;
        rebuild();
    });
}

void PayCodeOrderFilter::rebuild() {
    if (!holders_) return;
    OrderListReqRp* req = holders_->req();
    // Brought up to date only by a reset (its controls show the restored
    // values) and a language switch.
    if (row_ && resetCount_ == req->resetCount()) return;
    resetCount_ = req->resetCount();
    auto* row = new QWidget(this);
    row->hide();
    row->setObjectName(u"payCodeOrderFilterRow"_s);
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(12, 7, 12, 7);
    h->setSpacing(12);
    const OrderListReq& q = req->state();
    const auto& f = t().customer.paycodeOrderFilter;
    QPointer<OrderListReqRp> r(req);
    auto set = [r](const char* key) {
        return [r, key](qint64 v) { if (r) r->set(QString::fromLatin1(key), v); };
    };
    h->addWidget(memberRecordDateField(f.orderTime, q.timeSpan.value_or(QList<QDateTime>()),
                                       [r](QDate a, QDate b) {
                                           if (!r) return;
                                           r->set(u"time"_s, orderListTimeText(a, b), true);
                                           r->set(u"timeSpan"_s, QVariant(QList<QVariant>{QDateTime(a, QTime(0, 0)),
                                                                                           QDateTime(b, QTime(0, 0))}));
                                       },
                                       row));
    h->addWidget(memberRecordSelect({{f.orderStatus, kPayCodeAll}, {f.pendingPayment, 0}, {f.completed, 40}, {f.closed, -10}},
                                    q.state, set("state"), row));
    h->addWidget(memberRecordSelect({{f.orderSource, kPayCodeAll},
                                     {f.wechatMiniProgram, 1},
                                     {f.alipayMiniProgram, 5},
                                     {f.douyinMiniProgram, 13},
                                     {f.wechatH5, 8},
                                     {f.alipayH5, 9}},
                                    q.orderChannel, set("orderChannel"), row));
    h->addWidget(memberRecordSelect({{f.payMethod, kPayCodeAll},
                                     {f.wechat, 2},
                                     {f.alipay, 8},
                                     {f.douyin, 2097152},
                                     {f.unionpay, 8589934592LL},
                                     {f.balance, 1}},
                                    q.payType, set("payType"), row));
    h->addWidget(memberRecordSearchButton(
        f.searchPlaceholder, [r] { return r ? r->state().orderNoMobile.value_or(QString()) : QString(); },
        [r](const QString& text) { if (r) r->set(u"orderNoMobile"_s, text); }, row));
    QPointer<OrderListHolders> holders(holders_);
    h->addWidget(memberRecordResetButton(f.reset, [holders] {
        // Back to the defaults, still on pay-code orders.
        if (holders) holders->req()->reset(false, false, PayCodeOrder::kOrderType);
    }, row));
    // The row there is takes what the fresh controls show (a Reset's
    // values, a language's texts): an open select, a press on Reset go on.
    QList<QWidget*> controls;
    for (int i = 0; i < h->count(); ++i)
        if (QWidget* w = h->itemAt(i)->widget()) controls << w;
    if (row_ && memberRecordControlsTakeFrom(controls_, controls)) {
        delete row;
        return;
    }
    if (row_) {
        row_->hide();  // a Reset tapped in it is still being delivered
        row_->deleteLater();
    }
    h->addStretch(1);
    layout()->addWidget(row);
    row->show();
    row_ = row;
    controls_ = controls;
}

PayCodeOrder::PayCodeOrder(QWidget* parent) : QWidget(parent) {
    setObjectName(u"PayCodeOrder"_s);
    ProviderScope* scope = ProviderScope::of(parent);
    holders_ = new OrderListHolders(scope, this);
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
    scanner->setFixedSize(0, 0);
}

void PayCodeOrder::resetAll() { holders_->req()->reset(false, false, kOrderType); }

}  // namespace kelo

#include "moc_paycode_order_page.cpp"
