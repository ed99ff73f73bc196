#include "pages/order/list/order_neighbours.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/order/print/order_print_dialog.h"
#include "pages/order/state/order_list_state.h"
#include "provider/provider_scope.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_drawer_header.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_scaffold.h"
#include "widgets/common/kelo_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace kelo {

OrderDetail::OrderDetail(OrderDetailRp* detail, QWidget* parent) : QWidget(parent), detail_(detail) {
    setObjectName(QStringLiteral("orderDetail"));
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(16, 16, 16, 16);
    label_ = new QLabel(this);
    label_->setTextFormat(Qt::PlainText);
    v->addWidget(label_, 0, Qt::AlignTop | Qt::AlignLeft);
    v->addStretch(1);
    if (detail_) connect(detail_, &Notifier::changed, this, &OrderDetail::refresh);
    refresh();
}

void OrderDetail::refresh() {
    const qint64 id = detail_ ? detail_->orderId() : 0;
    label_->setVisible(id != 0);
    label_->setText(id != 0 ? QStringLiteral("#%1").arg(id) : QString());
}

OrderOperator::OrderOperator(OrderDetailRp* detail, bool showPrintCount, QWidget* parent)
    : QWidget(parent), detail_(detail), showPrintCount_(showPrintCount) {
    setObjectName(QStringLiteral("orderOperator"));
    setFixedHeight(68);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 12, 16, 12);
    row->addStretch(1);
    print_ = new KeloButton({.type = KeloButtonType::outline, .text = t().order.operator_.printReceipt,
                             .size = {-1, 44}, .fontSize = 16, .padding = QMargins(16, 0, 16, 0)});
    print_->setObjectName(QStringLiteral("orderPrintButton"));
    connect(print_, &KeloButton::tapped, this, &OrderOperator::print);
    row->addWidget(print_);
    if (detail_) connect(detail_, &Notifier::changed, this, &OrderOperator::refresh);
    onLocaleChanged(this, [this](const Translations&) { refresh(); });
    refresh();
}

void OrderOperator::refresh() {
    const bool shown = detail_ && detail_->orderDetail() && detail_->orderId() != 0;
    print_->setVisible(shown);
    const qint64 count = shown ? detail_->printCount().countOf(u"orderPrint") : 0;
    print_->setText(showPrintCount_ && count > 0 ? t().order.printDialog.printReceiptWithCount(QString::number(count))
                                                 : t().order.operator_.printReceipt);
}

void OrderOperator::print() {
    if (!detail_ || !detail_->orderDetail()) return;
    const OrderDetailModel& order = *detail_->orderDetail();
    const qint64 id = detail_->orderId();
    if (order.orderType == 4) {
        Json::Object choice = initialOrderPrintChoice();
        for (const char* key : {"orderPrint", "kitchenAllPrint", "kitchenPrint", "labelPrint", "weightLabelPrint"})
            setOrderPrintFlag(choice, QString::fromLatin1(key), Json(qint64(0)));
        setOrderPrintFlag(choice, QStringLiteral("shopOrderPrint"), Json(qint64(1)));
        setOrderPrintFlag(choice, QStringLiteral("id"), Json(id));
        post(std::move(choice), false);
        return;
    }
    QPointer<OrderOperator> self(this);
    if (order.orderType == 3) {
        KeloNavigator::showDialog(this, new PayCodeOrderPrintDialog(id, [self](const Json::Object& map) {
            if (!self || !self->detail_) return;
            self->detail_->api().payCodeOrderPrint(Json(map)).then(self, [self](const Result<BaseApiModel>& r) {
                if (self && r && r->code == 0) KeloNavigator::showToast(self, t().order.operator_.printCommandSent);
            });
        }));
        return;
    }
    const qint64 deskOrderId = order.isAfterPay ? order.deskOrderId : 0;
    OrderPrintDialogArgs args{.orderId = id,
                              .orderType = order.orderType,
                              .isGoodsBooking = order.isGoodsBooking,
                              .deskOrderId = deskOrderId,
                              .payTime = order.payTime,
                              .onConfirm = [self, deskOrderId](const Json::Object& choice) {
                                  if (!self) return;
                                  Json::Object body = choice;
                                  if (deskOrderId != 0)
                                      setOrderPrintFlag(body, QStringLiteral("deskOrderId"), Json(deskOrderId));
                                  self->post(std::move(body), deskOrderId != 0);
                              },
                              .showPrintCount = showPrintCount_};
    args.loadPrintCounts = [self, id, deskOrderId, type = order.orderType] {
        Promise<OrderPrintCounts> out;
        if (!self || !self->detail_) {
            out.resolve({});
            return out.future();
        }
        self->detail_->api().orderPrintCountGet(id, deskOrderId, type).then(self, [out](const Result<OrderPrintCount>& r) {
            OrderPrintCounts counts;
            if (r)
                for (const QString& key : orderPrintTicketKeys()) counts.insert(key, r->countOf(key));
            out.resolve(counts);
        });
        return out.future();
    };
    KeloNavigator::showDialog(this, new OrderPrintDialog(std::move(args)));
}

void OrderOperator::post(Json::Object choice, bool afterPay) {
    ProviderScope* scope = ProviderScope::of(this);
    setOrderPrintFlag(choice, QStringLiteral("cashierEquipmentId"), Json(orderCashierEquipmentId(scope)));
    QPointer<OrderOperator> self(this);
    const Json body(std::move(choice));
    auto sent = afterPay ? detail_->api().orderAfterPayPrint(body) : detail_->api().orderPrint(body);
    sent.then(this, [self](const Result<BaseApiModel>& r) {
        if (self && r && r->code == 0) KeloNavigator::showToast(self, t().order.operator_.printCommandSent);
    });
}

namespace {

class OrderStandInDrawer : public QWidget {
public:
    explicit OrderStandInDrawer(const QString& key) {
        setObjectName(QStringLiteral("orderDrawer_") + key);
        setFixedWidth(470);
        setAutoFillBackground(true);
        auto* v = new QVBoxLayout(this);
        v->setContentsMargins(0, 0, 0, 0);
        auto* header = new KeloDrawerHeader({.title = key, .showBack = true}, this);
        connect(header, &KeloDrawerHeader::backTapped, this, [this] {
            if (auto* s = KeloScaffold::of(this)) s->closeEndDrawer();
        });
        v->addWidget(header);
        v->addStretch(1);
    }
};

}  // namespace

QWidget* orderChildPageDrawerFor(const QString& key, const QStringList& keys) {
    if (!keys.contains(key)) return nullptr;
    return new OrderStandInDrawer(key);
}

Future<std::optional<int>> showOrderNullifyDialog(const QWidget* context, qint64) {
    return showKeloDialog(context, t().order.list.nullify);
}

}  // namespace kelo
