#include "pages/order/api/order_ticket_step.h"

#include "i18n/translations.h"
#include "pages/order/api/order_api.h"
#include "pages/order/api/order_calling_api.h"
#include "pages/order/models/order_code_tables.h"
#include "router/navigator.h"

#include <QCoreApplication>
#include <QLoggingCategory>

namespace kelo {

namespace {

Q_LOGGING_CATEGORY(lcTicketStep, "kelo.order_api")

void ticketToast(const QString& text) {
    if (Navigator* nav = Global::navigator()) nav->showToast(text);
}

OrderTicketSteps* ticketSteps() {
    ProviderScope* root = ProviderScope::root();
    return root ? root->read(orderTicketStepsProvider) : nullptr;
}

}  // namespace

Future<bool> orderTicketStep(qint64 orderId) {
    OrderTicketSteps* steps = ticketSteps();
    Promise<bool> done;
    if (steps && steps->unknown.contains(orderId)) {
        // The last step may have moved it: the order as the store holds it,
        // shown, before any further step goes.
        OrderApi().orderDetailGet(orderId, false).then(QCoreApplication::instance(), [orderId, done](const ApiOutcome<OrderDetailInterface>& r) {
            const OrderDetailInterface* read = r.taken();
            if (read && read->data) {
                if (OrderTicketSteps* s = ticketSteps()) s->unknown.remove(orderId);
                ticketToast(t().orderCalling.feedback.scanRead(read->data->code,
                                                               orderStateText(read->data->orderType, read->data->state)));
            }
            // Unread, the client has told why; the next scan reads again.
            done.resolve(false);
        });
        return done.future();
    }
    OrderCallingApi().orderChangeStatus(orderId).then(QCoreApplication::instance(), [orderId, done](const ApiOutcome<BaseApiModel>& r) {
        // A refusal has been shown by the client.
        if (r.unknown()) {
            qCWarning(lcTicketStep) << "the step of ticket order" << orderId << "has an unknown outcome";
            if (OrderTicketSteps* s = ticketSteps()) s->unknown.insert(orderId);
            ticketToast(t().orderCalling.feedback.scanUnknown);
        }
        done.resolve(r.taken() != nullptr);
    });
    return done.future();
}

}  // namespace kelo
