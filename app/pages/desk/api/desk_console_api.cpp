/*
 * Turns the terminal's table operations into HTTP requests and hands back the future of the
 * outcome without waiting for it. Reads go through get(); changes pair a StoreChange constant,
 * which carries the verb, the path and the way a lost answer is settled, with a JSON body built in
 * the method or by the request type. The constants are built once, at load, and none is altered
 * later, so calls share no changing state. What to do after a lost answer lies with the caller,
 * who has to follow the Settle value of the constant the method uses.
 */
#include "pages/desk/api/desk_console_api.h"

#include "request/api_call.h"
#include "request/store_change.h"

namespace kelo {

namespace {

using namespace Qt::StringLiterals;

// Has to stay above the StoreChange constants: they call deskPath() while they are being
// initialised, and namespace-scope objects in one source file are initialised in the order they
// are written. Placed lower, it would be read before it is constructed.
const QString kDeskBase = u"api/store/v1/assistant/desk/"_s;

// Joins without adding a separator: the base ends in a slash, so a tail starts without one.
// u"desk-list" gives api/store/v1/assistant/desk/desk-list. The tail must end in a zero, as
// literals do, since no length is passed.
QString deskPath(const char16_t* tail) { return kDeskBase + QString::fromUtf16(tail); }

// Tests whether a value was given, not whether it is non-zero: an optional holding 0 is sent as 0,
// and an empty one as null.
Json nullable(std::optional<qint64> v) { return v ? Json(*v) : Json(); }
// Needed beside the integer overload: an optional bool converts implicitly to an optional qint64,
// so without this one a flag would go out as 1 or 0 instead of true or false.
Json nullable(std::optional<bool> v) { return v ? Json(*v) : Json(); }

// Takes the value by copy so that its object can be moved out. JSON that is not an object becomes
// an empty object, which sends the request with no query parameters rather than failing.
Json::Object objectOf(Json json) { return json.isObject() ? std::move(json).toObject() : Json::Object{}; }

// The verb and path come from the change, not from this function's name. The answer is read as a
// plain BaseApiModel, so a change whose answer carries data the caller needs calls apiChange with
// its own model instead, as the deposit methods do.
DeskConsoleApi::Command post(const StoreChange& change, const Json& body) { return apiChange<BaseApiModel>(change, body); }

// T appears in the return type alone, so callers must name it; it is the type of the data inside
// the usual answer wrapper. No StoreChange is involved, because a read that gets lost leaves
// nothing to settle.
template <typename T>
DeskConsoleApi::Reply<T> get(const QString& path, const Json::Object& query = {}, bool showMsg = true) {
    return apiCall<BaseApiModelEx<T>>(path, KeloHttpMethod::get, {}, query, showMsg);
}

// How each change of a table settles a lost answer. A table's order is
// shared with every terminal serving it, so only the dishes' own batch and a
// deposit's own order can prove an attempt; what moves or clears an order,
// returns dishes or gives money back is told unknown with the table as the
// store then shows it, and what only sets a value may go again.
const StoreChange kDeskOpenChange{KeloHttpMethod::post, deskPath(u"order-open"), Settle::toldUnknown,
                                  u"an open table is any terminal's; the panel's list is read and the table shown as "
                                  u"the store holds it before the tile is tapped again"_s};
// If two units of one dish were sent, a new batch with those two and a further dish does not prove
// this attempt, and neither does a batch with three units.
const StoreChange kDeskOrderAddChange{
    KeloHttpMethod::post, u"api/store/v1/assistant/order/add-desk-order"_s, Settle::byRecordRead,
    u"a batch of the table's order new since the send, placed at a till, holding exactly the units sent and the "
    u"note; a batch with dishes not sent is another's: told unknown"_s};
// Replaces the discounts as a whole, so sending the same body twice ends in the same state as
// sending it once.
const StoreChange kDeskDiscountSaveChange{KeloHttpMethod::post, deskPath(u"order-discount-save"), Settle::safeToResend,
                                          u"sets the order's discounts to those sent; the order is read again"_s};
const StoreChange kDeskRemarkChange{KeloHttpMethod::post, deskPath(u"desk-order-set-remark"), Settle::safeToResend,
                                    u"sets the table's note; the order is read again"_s};
const StoreChange kDeskDiningNumChange{KeloHttpMethod::post, deskPath(u"edit-dining-num"), Settle::safeToResend,
                                       u"sets the party size; the order is read again"_s};
const StoreChange kDeskLinkMemberChange{KeloHttpMethod::post, deskPath(u"desk-link-member"), Settle::safeToResend,
                                        u"sets the order's member; the order is read again"_s};
const StoreChange kDeskClearChange{KeloHttpMethod::post, deskPath(u"order-clear"), Settle::toldUnknown,
                                   u"a second clear would clear the next guests' order; the table is read and shown "
                                   u"as the store holds it"_s};
const StoreChange kDeskTransferChange{KeloHttpMethod::post, deskPath(u"order-transfer"), Settle::toldUnknown,
                                      u"the order is read where it was and shown where the store holds it"_s};
const StoreChange kDeskMergeChange{KeloHttpMethod::post, deskPath(u"merge-desk"), Settle::toldUnknown,
                                   u"both tables are read; the order is shown where the store holds it"_s};
const StoreChange kDeskDishTransferChange{KeloHttpMethod::post, deskPath(u"orderTransferOfFood"), Settle::toldUnknown,
                                          u"the order is read again and shown before dishes move again"_s};
const StoreChange kDeskGoodsRefundChange{KeloHttpMethod::post, deskPath(u"refund-goods"), Settle::toldUnknown,
                                         u"a second return takes more of the dish; the order is read again and "
                                         u"shown before another return"_s};
// The path speaks of cooking, while the change marks dishes as served; look for startCook when
// tracing a serve request.
const StoreChange kDeskServeChange{KeloHttpMethod::post, deskPath(u"startCook"), Settle::safeToResend,
                                   u"sets the dishes sent as served; the order is read again"_s};
// A repeat is accepted here but does have an effect: if the first request was carried out and its
// answer lost, sending again leaves two copies. The order itself is not changed, which also holds
// for the two prints below.
const StoreChange kDeskKitchenPrintChange{KeloHttpMethod::post, deskPath(u"order-print"), Settle::safeToResend,
                                          u"prints one more copy of the kitchen tickets"_s};
const StoreChange kDeskBatchBillPrintChange{KeloHttpMethod::post, deskPath(u"order-eat-in-customer-order-print"),
                                            Settle::safeToResend, u"prints one more copy of the batch's bill"_s};
const StoreChange kDeskPreBillPrintChange{KeloHttpMethod::post, deskPath(u"order-pre-print"), Settle::safeToResend,
                                          u"prints one more copy of the pre-bill"_s};
// After a resend, a refusal can mean that the first attempt worked. That is why the order is read
// again instead of taking the refusal as a failure.
const StoreChange kDeskBillChange{KeloHttpMethod::post, deskPath(u"order-set-willCheckout"), Settle::safeToResend,
                                  u"sets the order billed; a second one is refused as a changed state and the order "
                                  u"is read again"_s};
const StoreChange kDeskUndoBillChange{KeloHttpMethod::post, deskPath(u"order-cancel-pay"), Settle::safeToResend,
                                      u"sets the order back to unbilled; a second one is refused as a changed state "
                                      u"and the order is read again"_s};
const StoreChange kDeskPayingChange{KeloHttpMethod::post, deskPath(u"orderPaying"), Settle::safeToResend,
                                    u"only says the table is being paid; nothing of it is read back"_s};
const StoreChange kDeskPayFailChange{KeloHttpMethod::post, deskPath(u"order-pay-fail"), Settle::safeToResend,
                                     u"only says the table's payment ended unpaid; a second one says it again"_s};
// Unlike undoing a bill, this cannot go again blindly: if the first attempt worked and the guests
// have since paid again, a repeat would take back that newer checkout.
const StoreChange kDeskUndoCheckoutChange{KeloHttpMethod::post, deskPath(u"order-revoke-order"), Settle::toldUnknown,
                                          u"a second one would undo a checkout made since; the order is read again "
                                          u"and shown"_s};
// Deposits live outside the desk resource, so this path and the next are written in full and do
// not go through deskPath().
const StoreChange kDeskDepositSubmitChange{KeloHttpMethod::post, u"api/store/v1/deposit/submit"_s,
                                           Settle::byReturnedId,
                                           u"only the deposit order its answer names settles it; lost, the table's "
                                           u"order is read and told unknown before anything is taken again"_s};
// Relies on the deposit order named by the submit's answer, so a submit has to be settled before
// its payment is sent.
const StoreChange kDeskDepositPayChange{KeloHttpMethod::post, u"api/store/v1/deposit/pay"_s, Settle::byReturnedId,
                                        u"the payment is checked by the deposit order it pays, and that order alone"_s};
const StoreChange kDeskTimerStartChange{KeloHttpMethod::post, deskPath(u"startTimer"), Settle::safeToResend,
                                        u"a running timer is refused a second start; the timer is read again"_s};
const StoreChange kDeskTimerModifyChange{KeloHttpMethod::post, deskPath(u"modifyTimer"), Settle::safeToResend,
                                         u"sets the timer's start to the time sent; the timer is read again"_s};
const StoreChange kDeskServiceFeeSaveChange{KeloHttpMethod::post, deskPath(u"saveServiceFee"), Settle::safeToResend,
                                            u"sets the table's fees to those sent; the order is read again"_s};

}  // namespace

DeskConsoleApi::Reply<DeskAreaForConsole> DeskConsoleApi::deskAreaForConsole() const {
    return get<DeskAreaForConsole>(deskPath(u"desk-area"));
}

// The request's JSON fields become query parameters, so a field added to the request type's field
// list also reaches the address of this read.
DeskConsoleApi::Reply<DeskListForConsole> DeskConsoleApi::deskListForConsole(const DeskListForConsoleReq& req) const {
    return get<DeskListForConsole>(deskPath(u"desk-list"), objectOf(req.toJson()));
}

DeskConsoleApi::Reply<DeskOrderDetail> DeskConsoleApi::deskOrderDetail(qint64 deskId, bool showMsg) const {
    return get<DeskOrderDetail>(deskPath(u"desk-order"), {{u"deskId"_s, Json(deskId)}}, showMsg);
}

// The arguments and the body keys come in different orders, and four of the arguments are qint64,
// so swapped ids or counts still compile. A zero memberId or reserveDeskOrderId is sent as 0, not
// as null.
DeskConsoleApi::Command DeskConsoleApi::deskOpen(qint64 deskId, qint64 diningNum, qint64 memberId,
                                                 const QString& remark, qint64 reserveDeskOrderId) const {
    return post(kDeskOpenChange, Json::object({{u"deskId"_s, deskId},
                                               {u"diningNum"_s, diningNum},
                                               {u"remark"_s, remark},
                                               {u"reserveDeskOrderId"_s, reserveDeskOrderId},
                                               {u"memberId"_s, memberId}}));
}

DeskConsoleApi::Command DeskConsoleApi::deskOrderAdd(const DeskOrderAddReq& req) const {
    // The only desk operation under the order resource.
    return post(kDeskOrderAddChange, req.toJson());
}

// Takes the same request type as deskOrderAdd; the constant alone decides whether the body adds
// dishes or sets discounts. It also decides how a lost answer is settled, so the two constants
// must not be exchanged.
DeskConsoleApi::Command DeskConsoleApi::deskDiscountSave(const DeskOrderAddReq& req) const {
    return post(kDeskDiscountSaveChange, req.toJson());
}

DeskConsoleApi::Command DeskConsoleApi::openDeskRemarkEdit(qint64 deskId, const QString& remark) const {
    return post(kDeskRemarkChange, Json::object({{u"deskId"_s, deskId}, {u"remark"_s, remark}}));
}

DeskConsoleApi::Command DeskConsoleApi::deskDiningNumEdit(qint64 deskId, qint64 diningNum) const {
    return post(kDeskDiningNumChange, Json::object({{u"deskId"_s, deskId}, {u"diningNum"_s, diningNum}}));
}

DeskConsoleApi::Command DeskConsoleApi::deskLinkMember(qint64 deskId, qint64 memberId) const {
    return post(kDeskLinkMemberChange, Json::object({{u"deskId"_s, deskId}, {u"memberId"_s, memberId}}));
}

// Leaving print out and passing false are different requests: the first sends null, the second
// false. The same goes for refundType, where 0 is sent as 0.
DeskConsoleApi::Command DeskConsoleApi::deskClose(qint64 deskId, const QString& remark, std::optional<bool> print,
                                                  std::optional<qint64> refundType) const {
    return post(kDeskClearChange, Json::object({{u"deskId"_s, deskId},
                                                {u"remark"_s, remark},
                                                {u"print"_s, nullable(print)},
                                                {u"refundType"_s, nullable(refundType)}}));
}

// The order travels by its own id beside the desk's. Both are qint64 and the body lists them in
// the reverse of the argument order, so check the keys when changing a call.
DeskConsoleApi::Command DeskConsoleApi::deskTransform(qint64 deskId, qint64 deskOrderId, bool print) const {
    return post(kDeskTransferChange,
                Json::object({{u"deskOrderId"_s, deskOrderId}, {u"deskId"_s, deskId}, {u"print"_s, print}}));
}

// The argument order sets the direction of the merge: deskMerge(5, 8) sends 5 as aimDeskId and 8
// as fromDeskId. Swapping them compiles and merges the other way round.
DeskConsoleApi::Command DeskConsoleApi::deskMerge(qint64 aimDeskId, qint64 fromDeskId) const {
    return post(kDeskMergeChange, Json::object({{u"aimDeskId"_s, aimDeskId}, {u"fromDeskId"_s, fromDeskId}}));
}

DeskConsoleApi::Command DeskConsoleApi::deskOrderDishTransform(const DeskOrderDishTransformReq& req) const {
    return post(kDeskDishTransferChange, req.toJson());
}

// Must not be repeated on a lost answer: returning 1 of 3 units twice would leave 1 instead of 2.
// The caller reads the order first and decides from what it shows.
DeskConsoleApi::Command DeskConsoleApi::deskGoodsRefund(const DeskGoodsRefundReq& req) const {
    return post(kDeskGoodsRefundChange, req.toJson());
}

DeskConsoleApi::Reply<DeskOrderHoldOnDishes> DeskConsoleApi::deskOrderHoldOnDishes(qint64 deskOrderId) const {
    return get<DeskOrderHoldOnDishes>(deskPath(u"getCallingGoods"), {{u"deskOrderId"_s, Json(deskOrderId)}});
}

DeskConsoleApi::Command DeskConsoleApi::deskOrderDishesServe(const DeskOrderDishesServeReq& req) const {
    return post(kDeskServeChange, req.toJson());
}

// Three qint64 arguments stand in a row, an id and two flags, and the body lists them in another
// order. Match them by key, not by position.
DeskConsoleApi::Command DeskConsoleApi::deskOrderPrint(const QString& cashierEquipmentId, qint64 deskOrderId,
                                                       qint64 kitchenAllPrint, qint64 kitchenPrint) const {
    return post(kDeskKitchenPrintChange, Json::object({{u"kitchenAllPrint"_s, kitchenAllPrint},
                                                       {u"kitchenPrint"_s, kitchenPrint},
                                                       {u"deskOrderId"_s, deskOrderId},
                                                       {u"cashierEquipmentId"_s, cashierEquipmentId}}));
}

DeskConsoleApi::Command DeskConsoleApi::orderEatInCustomerOrderPrint(const QString& cashierEquipmentId,
                                                                     qint64 deskOrderId, qint64 goodsOrderId) const {
    return post(kDeskBatchBillPrintChange, Json::object({{u"deskOrderId"_s, deskOrderId},
                                                         {u"goodsOrderId"_s, goodsOrderId},
                                                         {u"cashierEquipmentId"_s, cashierEquipmentId}}));
}

// By its declaration this prints and nothing more; setting the order billed is deskWillCheckout's
// request.
DeskConsoleApi::Command DeskConsoleApi::deskOrderWillCheckPrint(const QString& cashierEquipmentId,
                                                                qint64 deskOrderId) const {
    return post(kDeskPreBillPrintChange,
                Json::object({{u"deskOrderId"_s, deskOrderId}, {u"cashierEquipmentId"_s, cashierEquipmentId}}));
}

DeskConsoleApi::Command DeskConsoleApi::deskWillCheckout(qint64 deskOrderId) const {
    return post(kDeskBillChange, Json::object({{u"deskOrderId"_s, deskOrderId}}));
}

// The reverse of deskWillCheckout, for an order that is billed but not checked out. A finished
// checkout is taken back with deskOrderRollback.
DeskConsoleApi::Command DeskConsoleApi::deskOrderPayCancel(qint64 deskOrderId) const {
    return post(kDeskUndoBillChange, Json::object({{u"deskOrderId"_s, deskOrderId}}));
}

// Keyed by the table, not by its order, as is deskOrderPayStatusCancel, which reports that the
// same payment ended unpaid.
DeskConsoleApi::Command DeskConsoleApi::deskOrderPayingNotice(qint64 deskId) const {
    return post(kDeskPayingChange, Json::object({{u"deskId"_s, deskId}}));
}

DeskConsoleApi::Command DeskConsoleApi::deskOrderPayStatusCancel(qint64 deskId) const {
    return post(kDeskPayFailChange, Json::object({{u"deskId"_s, deskId}}));
}

DeskConsoleApi::Command DeskConsoleApi::deskOrderRollback(qint64 deskOrderId) const {
    return post(kDeskUndoCheckoutChange, Json::object({{u"deskOrderId"_s, deskOrderId}}));
}

// Calls apiChange directly to keep the typed data of the answer: the deposit order it names is
// what settles this change, and post() would return the plain model.
DeskConsoleApi::Reply<DeskDepositSubmitResp> DeskConsoleApi::deskDepositSubmit(const DeskDepositSubmitReq& req) const {
    return apiChange<BaseApiModelEx<DeskDepositSubmitResp>>(kDeskDepositSubmitChange, req.toJson());
}

// The answer is read as OrderPayInterface itself, without the BaseApiModelEx wrapper that the
// other typed replies have, so callers cannot handle it like a Reply.
Future<ApiOutcome<OrderPayInterface>> DeskConsoleApi::deskDepositPayment(const Json::Object& params) const {
    // A scanned code's lost answer may stand for a payment under way: the
    // caller tells it as what the payment's status shows.
    return apiChange<OrderPayInterface>(kDeskDepositPayChange, Json(params));
}

// Asks about a payment and is sent as a read, so it needs no StoreChange.
DeskConsoleApi::Reply<DeskDepositPaymentQueryResp> DeskConsoleApi::deskDepositPaymentQuery(
    const DeskDepositPaymentQueryReq& req, bool showMsg) const {
    return get<DeskDepositPaymentQueryResp>(u"api/store/v1/deposit/pay/finish"_s, objectOf(req.toJson()), showMsg);
}

DeskConsoleApi::Reply<DeskRemarkConfig> DeskConsoleApi::deskRemarkConfGet() const {
    return get<DeskRemarkConfig>(deskPath(u"getSettings"));
}

// deskServiceFeeGet(std::nullopt, 12) sends deskId 12 and afterOrderId null. Both arguments have
// the same type and the order id comes first, so a desk id passed alone in first place would be
// sent as an order.
DeskConsoleApi::Reply<DeskServiceFeeResp> DeskConsoleApi::deskServiceFeeGet(std::optional<qint64> afterOrderId,
                                                                            std::optional<qint64> deskId) const {
    return get<DeskServiceFeeResp>(deskPath(u"getServiceFee"),
                                   {{u"deskId"_s, nullable(deskId)}, {u"afterOrderId"_s, nullable(afterOrderId)}});
}

DeskConsoleApi::Command DeskConsoleApi::deskServiceFeeSave(const DeskServiceFeeSaveReq& req) const {
    return post(kDeskServiceFeeSaveChange, req.toJson());
}

// Follows the same rule as deskServiceFeeGet: both keys are sent, and the one not given is null.
DeskConsoleApi::Reply<DeskServiceFeeTimerInfo> DeskConsoleApi::deskServiceFeeTimerInfoGet(
    std::optional<qint64> afterOrderId, std::optional<qint64> deskId) const {
    return get<DeskServiceFeeTimerInfo>(deskPath(u"getTimerInfo"),
                                        {{u"deskId"_s, nullable(deskId)}, {u"afterOrderId"_s, nullable(afterOrderId)}});
}

DeskConsoleApi::Command DeskConsoleApi::deskServiceFeeTimerStart(qint64 deskId) const {
    return post(kDeskTimerStartChange, Json::object({{u"deskId"_s, deskId}}));
}

// The time goes out as the text received, neither parsed nor converted, so the caller must already
// have put it in the expected form.
DeskConsoleApi::Command DeskConsoleApi::deskServiceFeeTimerModify(qint64 deskId, const QString& time) const {
    return post(kDeskTimerModifyChange, Json::object({{u"deskId"_s, deskId}, {u"time"_s, time}}));
}

}  // namespace kelo
