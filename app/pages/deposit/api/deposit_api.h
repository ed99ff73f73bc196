#pragma once
// The deposit calls: for now the refund of one deposit order, and the name of
// a deposit's type. No state: make one wherever it is needed.
//
// The refund lets the HTTP client toast a non-zero code; callers test `code`.
#include "request/models/base_api_model.h"
#include "utils/future.h"
#include "utils/result.h"

#include <QString>

namespace kelo {

struct DepositRefundReq {
    qint64 orderId = 0;     // the deposit order
    bool needPrint = false;  // travels as the number 1 or 0
};

class DepositApi {
public:
    // POST api/store/v1/deposit/refund with {orderId, needPrint}.
    Future<Result<BaseApiModel>> refund(const DepositRefundReq& req) const;
};

// 0 a reserved table's deposit; any other type an open-table deposit.
QString depositTypeText(qint64 depositType);

}  // namespace kelo
