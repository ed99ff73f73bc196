#pragma once
// What the order operations, the order-calling board and the shift share:
// the refusals the back-end sends for an operation an order does not allow,
// the step of a stored order to a new state, and the store's staff.
//
// A stored order is the orders area's record (findOrder, allOrders), keyed
// as the order detail answers it: "id", "state" (0 unpaid, 10 new, 20
// preparing, 30 ready or to deliver, 35 out for delivery, 40 completed, -10
// closed), "orderType", "isPaid", "payPrice", "payType", "createTime",
// "payTime", "orderLog" ... Only the keys named in these files are read or
// written here.
#include "demo_store.h"

#include <QList>
#include <QString>
#include <QStringView>

namespace kelo::demo {

// The refusal codes of the order operations.
inline constexpr qint64 kNoSuchOrder = 40400;        // "订单不存在"
inline constexpr qint64 kStateNotAllowed = 40901;    // the order's state does not allow the operation
inline constexpr qint64 kBadRequest = 40001;         // a required value is missing
inline constexpr qint64 kAuthRefused = 40301;        // the authorising account is not the store's
inline constexpr qint64 kNotCollectable = 40902;     // not an unpaid pay-later order
inline constexpr qint64 kAmountMismatch = 40903;     // the collected amount is more than is due

// The order states.
inline constexpr qint64 kStateUnpaid = 0;
inline constexpr qint64 kStateNew = 10;
inline constexpr qint64 kStatePreparing = 20;
inline constexpr qint64 kStateReady = 30;
inline constexpr qint64 kStateDelivering = 35;
inline constexpr qint64 kStateCompleted = 40;
inline constexpr qint64 kStateClosed = -10;

// The refusal of an unknown order, and of an operation (named in the
// message) that the order's state does not allow.
fixture::FixtureReply refuseNoSuchOrder();
fixture::FixtureReply refuseState(const QString& operation);

// The store's clock as the back-end writes times: "yyyy-MM-dd HH:mm:ss".
QString storeTime(const DemoStore& store);
// An integer member of an object (0 when absent or not a number).
qint64 intOf(const Json& object, QStringView key);
// An integer query parameter (`otherwise` when absent, empty or not a number).
qint64 queryInt(const fixture::RecordedRequest& request, QStringView key, qint64 otherwise);
// One page of a list as the list endpoints answer it: {count, list}; every
// item when page or pageSize is below 1.
Json pageOf(const Json& all, qint64 page, qint64 pageSize);
// The stored order of an id in the request body (its "id", else its
// "orderId"); nullptr when there is none.
Json* orderOfBody(DemoStore& store, const Json& body);

// Moves the order to `state`, adds the log line and tells the other areas
// (orderChanged, and callingChanged for the board).
void stepOrder(DemoStore& store, Json& order, qint64 state, const QString& logText,
               const QString& operatorName = {});
// Adds a line to the order's operation log without a change of state.
void logOrder(DemoStore& store, Json& order, const QString& logText, const QString& operatorName = {});

// The store's staff member with this account (the mobile number), as the
// shift's staff list answers it ({userId, userMobile, userName}); nullptr
// for an account the store does not have.
const Json* findStaff(QStringView account);
// The staff member with this user id; nullptr for none.
const Json* findStaffById(qint64 userId);
// Who works the till now: the signed-in account ({userId, userMobile,
// userName}), else (before anyone signed in) the store's cashier. Every
// collection and every refund records the one who took or gave back its
// money, so the hand-over counts it in that cashier's row.
Json cashierNow(const DemoStore& store);

// The store's pay type of UnionPay QuickPass (the QR pay type of its code).
inline constexpr qint64 kUnionPayType = 8589934592;

// One tender of a paid order: its pay type, name and amount (cash less the
// change), from the order's tender amounts, else its pay type and amount.
struct Tender {
    qint64 payType;
    QString name;
    double amount;
};
QList<Tender> tendersOf(const Json& order);
// The channel of a shown pay code by the pay call's type (2 WeChat,
// 8589934592 UnionPay, any other Alipay): the order's key of its amount,
// the store's pay type and its name.
struct QrChannel {
    QString key;
    qint64 payType;
    QString name;
};
QrChannel qrChannelOf(qint64 qrPayType);
// What the order was paid, every tender of it with a deposit taken off its
// bill ("payPrice" of an order is only the part its sale road took).
double paidAmountOf(const Json& order);

// The back-end's name of a pay type (1 balance, 2 WeChat, 3 Alipay, 4 cash,
// 16384 prepaid card, 1048576 on account; any other a custom method).
QString payTypeName(qint64 payType);
// The name of a pay type at this store: its own methods by their names.
QString payMethodName(const DemoStore& store, qint64 payType);

// The name of a weight unit code as a goods line carries it (0 克, 1 千克,
// 2 斤, 3 公斤; any other 公斤, the unit a line without one is weighed in).
QString weightUnitName(qint64 weightUnit);

// A ticket the back-end renders and pushes when the terminal asked for it
// (nothing without a printer or a push): the customer's tickets go to the
// store's receipt printers, the kitchen's (a refund's and a returned dish's
// return ticket, a table's kitchen reprint and its move) to the printers
// that take the kitchen ticket. Only the terminal `clientId` prints it;
// without one, the terminal whose request made it (the one that acted), and
// any terminal of the store only for a ticket made outside a request.
enum class StoreTicket {
    deposit,
    depositRefund,
    recharge,
    memberCard,
    refund,
    kitchenTotal,   // the kitchen summary ticket of a table's order, printed again
    kitchenOrder,   // the kitchen ticket of a table's first dishes, as they are sent
    dishAdd,        // the kitchen ticket of dishes added to a table's order
    kitchenSplit,   // a kitchen split ticket (one dish) of a table's order, printed again
    guestBill,      // the bill of one batch of a table's order
    preBill,        // the pre-bill of a table's order
    deskTransfer,   // a table's order moved to another table
    dishReturn,     // dishes of a table's order returned
    saveLiquor,     // a member's liquor deposited
};
void pushTicket(DemoStore& store, StoreTicket kind, const QStringList& lines, const QString& clientId = {});
// Jobs the store renders for a terminal's request, pushed for the terminal
// that sent it (those that name none); any terminal's outside a request.
void pushForAsker(DemoStore& store, QList<Json> jobs);

// The name of a delivery kind ("商家配送" for 1, the store's own riders).
QString deliveryTypeText(qint64 deliveryType);

// The store's area pickup points, as the pickup-code list answers them
// (demo_order_delivery.cpp), and the point an order is fetched at (0 for
// none): the mini-program's orders at the first.
Json pickupPoints();
qint64 pickupPointOf(const Json& order);

// The board's rules (demo_order_calling.cpp) and the delivery, address,
// booking-date and refund-amount rules (demo_order_delivery.cpp).
void installOrderCallingRules(DemoStore& store);
void installOrderDeliveryRules(DemoStore& store);

}  // namespace kelo::demo
