#include "widgets/business/state/neighbours.h"

#include "request/api_call.h"

namespace kelo::standin {

void OrderListReqRp::reset(ResetOptions options) {
    resets_ << options;
    emit changed();
    if (!options.noFetch) emit fetchRequested();
}

Future<Result<BaseApiModel>> OrderCallingApi::orderChangeStatus(qint64 orderId) const {
    return apiCall<BaseApiModel>(QStringLiteral("api/application/v1/mealScreen/incrementOrderStatus"),
                                 KeloHttpMethod::post, Json::object({{"orderId", orderId}}));
}

QString menuDrawerKeyText(MenuDrawerKeys key) {
    switch (key) {
    case MenuDrawerKeys::global: return QStringLiteral("MenuDrawerKeys.global");
    case MenuDrawerKeys::orderStash: return QStringLiteral("MenuDrawerKeys.orderStash");
    case MenuDrawerKeys::member: return QStringLiteral("MenuDrawerKeys.member");
    case MenuDrawerKeys::orderCallingNotice: return QStringLiteral("MenuDrawerKeys.orderCallingNotice");
    }
    return {};
}

}  // namespace kelo::standin
