#pragma once
// The pay dialogs as the checkout opens them: the scan-to-pay dialog, the
// QR-code dialog and the pay result dialog. The widgets module implements it
// over the navigator; the checkout only knows this contract. A dialog closed
// without a result gives nothing.
#include "pages/settlement/apis/settlement_api.h"
#include "pages/settlement/flow/settlement_types.h"
#include "utils/future.h"
#include "utils/json/json.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace kelo {

using PayFunction = std::function<Future<PayResult>(const Json::Object& payParams)>;
using StatusChecker = std::function<void(const Json::Object& checkParams, PayCheckCallback checkCb)>;
// The auto-return: true when it has scheduled the close-up itself.
using AutoBackFunction = std::function<bool(PayStatus payStatus, PaySituation situation)>;

struct ScanPayRequest {
    PayFunction payFn;
    Json::Object payParams;  // the dialog adds "authCode"
    // The payment went out earlier and its wait was cut off (a lapsed
    // sign-in, a restart): the dialog opens at its waiting-for-the-result
    // step and starts the status checker at once; no code is read or paid.
    bool resume = false;
    StatusChecker checkFn;
    Json::Object checkParams;
    double payPrice = 0;
    double settlementPrice = 0;
    AutoBackFunction autoBackFn;
    PaySituation situation = PaySituation::normalPay;
    std::optional<PaySource> source;
};

struct QrPayRequest {
    double payPrice = 0;
    double settlementPrice = 0;
    QString codeUrl;
    StatusChecker checkFn;
    Json::Object checkParams;
    qint64 orderId = 0;
    QList<qint64> payments;
    qint64 payType = 0;
    AutoBackFunction autoBackFn;
    PaySituation situation = PaySituation::normalPay;
    std::optional<PaySource> source;
    // The pay call of a channel switch; empty: the sale's orderPay.
    SettlementApi::PayFunction switchPayFn;
};

class PayDialogs {
public:
    virtual ~PayDialogs() = default;
    virtual Future<std::optional<PayStatus>> scanPay(ScanPayRequest request) = 0;
    virtual Future<std::optional<PayStatus>> qrPay(QrPayRequest request) = 0;
    virtual Future<std::optional<PayStatus>> payResult(double amount, PayStatus status, PaySituation situation) = 0;
};

}  // namespace kelo
