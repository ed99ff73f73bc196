#pragma once
// The demo store: a simulation of the cloud back-end for the demo run
// (scripts/run) and the scenario tests. It sits on the fixture back-end: the
// seed folder's rules answer the fixed loads (sign-in, settings, menu), and
// each area below adds rules with a `respond` function that answer from the
// store's state, which lives in memory for the run (and in a state file, when
// one is given, across runs).
//
//   kelo::fixture::FixtureBackend backend;
//   kelo::demo::DemoStore store(backend, {.seedFolder = dir});
//   store.install();                 // seed rules, then every area's rules
//   backend.listen();
//
// Areas (one file each): the sign-in (who and when), the sale road (server
// carts, confirm, submit, pay, pay status), orders (list, detail,
// operations, order calling), members, desks, shift, printers and the
// pushes. An area keeps its own state as a JSON value under its name
// (`area(u"orders")`), so the whole state is one JSON object that the state
// file holds. Areas meet through the calls and signals of this class, never
// through each other's JSON.
#include "demo_resend_rule.h"
#include "fixture_backend/fixture_backend.h"
#include "utils/json/json.h"
#include "utils/result.h"
#include "utils/clock.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <QList>

#include <functional>
#include <map>
#include <optional>

namespace kelo::demo {

enum class UndeclaredKeys;  // demo_contract.h

// The seed's folder in this source tree (tests/fixture_backend/demo). A
// function rather than a compile definition: one file carries the tree's
// path, so the many files that name the seed compile the same in every
// checkout and a second checkout's build is served from the compiler cache.
QString seedDir();

struct DemoStoreOptions {
    // The folder of fixed rules (tests/fixture_backend/demo).
    QString seedFolder;
    // Where the state is kept across runs; empty keeps it in memory only.
    QString stateFile;
    // How many status checks of a scan or QR payment answer "not paid yet"
    // before it is paid (about three seconds a check in the application).
    int payChecksUntilPaid = 2;
    // The broker the push credential call hands out (scripts/run starts one).
    QString brokerHost = QStringLiteral("127.0.0.1");
    int brokerPort = 0;
    // The port the credential call hands the terminals when their way to the
    // broker is another than the store's own (a network between, in a
    // test); 0: `brokerPort`.
    int terminalBrokerPort = 0;
    QString brokerUser;
    QString brokerPassword;
    // The port of the demo's LAN receipt printer (127.0.0.1).
    int printerPort = 9100;
    // The loopback address of the demo's LAN receipt printer as its printer
    // list names it (a test gives its own loopback printer another one).
    QString printerAddress = QStringLiteral("127.0.0.1");
    // The device of the demo's USB label printer as its printer list names
    // it: the USB bridge's test device the labels go to (the push's
    // `usbDevice`); empty keeps the seed's address.
    QString usbDevice;
    // Refuse a request key that its endpoint's declaration does not name
    // (demo_contract.h), as the scenarios do; the demo run ignores it, as
    // the back-end does.
    bool refuseUndeclaredKeys = false;
    // The clock of the store: the application's own, so a test that sets
    // it moves the store and the terminal together (a test may pin another).
    std::function<QDateTime()> now = [] { return kelo::Clock::now(); };
};

// The payment codes a user can try at the scan dialog (README).
inline constexpr char16_t kRefusedPayCode[] = u"134000000000000000";
inline constexpr char16_t kNeverPaysCode[] = u"134999999999999999";

// The refusal codes of the sale road, as the envelope's "code".
inline constexpr qint64 kEmptyCartCode = 300101;      // confirm or submit of an empty cart
inline constexpr qint64 kUnknownMemberCode = 300102;  // a member id the store does not have
inline constexpr qint64 kNoSuchGoodsCode = 300103;    // a cart add of goods not on the menu
inline constexpr qint64 kNoSuchCartLineCode = 300104; // a change or removal of a line not in the cart
inline constexpr qint64 kReverseCountCode = 300105;   // a reverse checkout keeps more of a paid line than is left
inline constexpr qint64 kNoSuchExchangeCode = 300106; // an add-on line the store's deal does not offer so
inline constexpr qint64 kTablePaidCode = 300107;       // a checkout of a table already paid, waiting to be cleared
inline constexpr qint64 kPayMismatchCode = 300201;    // the payments do not add up to the amount due
inline constexpr qint64 kPayRefusedCode = 300202;     // the payment code was refused
inline constexpr qint64 kNoSuchSaleOrderCode = 300203;  // pay, status or cancel of an unknown order
inline constexpr qint64 kOrderNotFoundCode = 40400;     // the detail of an unknown order

class DemoStore : public QObject {
    Q_OBJECT
public:
    DemoStore(fixture::FixtureBackend& backend, DemoStoreOptions options, QObject* parent = nullptr);
    ~DemoStore() override;

    // Loads the seed folder, then the state file (when it exists), then
    // every area's rules. Fails with the name of a bad file.
    Result<void> install();

    const DemoStoreOptions& options() const { return options_; }
    fixture::FixtureBackend& backend() { return backend_; }
    QDateTime now() const { return options_.now(); }
    // An instant of a seed that means "today so far": `secsAgo` before the
    // seed's newest entry, in a seed whose oldest entry is `span` seconds
    // before its newest. The newest is a minute before now; the others keep
    // their spacing while the day so far holds the span, and are squeezed
    // toward the day's start (in their order) when it does not, just after
    // midnight. So none is in the future and none on an earlier day.
    QDateTime seedTimeToday(qint64 secsAgo, qint64 span) const;

    // One area's state (an object, created empty on first use). A change
    // is saved with `changed()`.
    Json& area(QStringView name);
    // Saves the state file (when there is one) after a change.
    void changed();
    // The next number of a counter kept in the state ("orderId", "orderNo" ...).
    qint64 nextId(QStringView counter, qint64 first = 1);

    // A rule answering method + path from the request. The handler gives the
    // whole envelope (`ok`, `refuse`) or, for a misbehaviour, a FixtureReply.
    using Handler = std::function<fixture::FixtureReply(const fixture::RecordedRequest&)>;
    void on(const QByteArray& method, const QString& path, Handler handler);

    static fixture::FixtureReply ok(Json data = nullptr);
    // An envelope with a refusal code and message, as the back-end sends one.
    static fixture::FixtureReply refuse(qint64 code, const QString& message);
    // The request body as a JSON object (an object for an empty or broken body).
    static Json body(const fixture::RecordedRequest& request);
    // Whether the request asks for English ("X-Lang" "en-US"): the back-end
    // words the texts it makes itself (kinds, sources, durations, hints) in
    // the terminal's language; what the store wrote stays as written.
    static bool inEnglish(const fixture::RecordedRequest& request);
    // A mainland mobile number as the back-end takes one: eleven digits, the
    // first 1 and the second 1 to 9.
    static bool isMobile(const QString& mobile);
    // `data` in the language the terminal asks for ("X-Lang"): asked in
    // English, the store's own names of the kinds it reports (tenders,
    // discounts, refund reasons) read English; what the store's staff named
    // (their own methods, goods) stays as it was.
    static Json inLanguageOf(const fixture::RecordedRequest& request, Json data);
    // A text the back-end words itself (a refusal's message, a kind's or a
    // channel's word) as it reads in English; itself when the store has no
    // English for it.
    static QString englishOf(const QString& text);
    // Every answer goes through it: asked in English, a refusal's message
    // and the back-end's words read English.
    void inLanguage(const fixture::RecordedRequest& request, fixture::FixtureReply& reply);
    // Answers a request by the store's own rules (the last one added for its
    // method and path wins), without the network: for benchmarks and for
    // callers that drive the store directly. Nothing when no rule matches.
    std::optional<fixture::FixtureReply> respond(const fixture::RecordedRequest& request) const;
    // The requests that came over the network and were refused because they
    // do not follow their endpoint's declaration, oldest first: "METHOD path:
    // the refusal's message". A scenario fails on any (support/scenario_test.cpp).
    const QStringList& contractRefusals() const { return contractRefusals_; }
    // The refusals an English terminal was answered with in Chinese, the
    // store having no English for them: "METHOD path: the message". A
    // scenario fails on any.
    const QStringList& untranslatedRefusals() const { return untranslated_; }
    // What each terminal sends after a lost answer (demo_resend_rule.h): a
    // fault that loses the answer of a request the store took tells it
    // here; a scenario fails on any breach.
    ResendRule& resendRule() { return resendRule_; }
    const ResendRule& resendRule() const { return resendRule_; }
    // The rule that answers method + path now (the last one added), to be
    // handed on by a rule added later for the same path; empty when none.
    Handler handlerOf(const QByteArray& method, const QString& path) const;
    // The value of header `name` of the request being answered now: of the
    // innermost one that has it, since a rule's own look-ups through
    // `respond` are made on behalf of the request that reached the rule.
    // Nothing outside an answer (a timer, a test driving the store).
    std::optional<QByteArray> callerHeader(QByteArrayView name) const;
    // The terminal that sent the request being answered (its "X-Device",
    // the equipment id its print engine compares a job's clientId with);
    // empty outside an answer.
    QString callerDevice() const;

    // A neutral answer record of the back-end (templates/<name>.json): every
    // key the app's reader needs, with zero values, to be filled in.
    static const Json& answerTemplate(QStringView name);
    // The keys of `shape`, in its order, each with the record's value, or
    // the shape's own when the record lacks it: one stored record answered
    // in the shape of each endpoint that shows it.
    static Json projected(const Json& record, const Json& shape);
    // The answer's "data" of the seed folder's rule in `file` (orders.json
    // ...) whose path ends with `pathEnd`: where an area starts from the
    // seed. Null when the file or the rule is missing.
    Json seedData(const QString& file, QStringView pathEnd) const;

    // Cross-area calls. The orders area installs these when it is built;
    // the others call them (a missing one does nothing).
    std::function<Json(const Json& order)> addOrder;      // stores a new order, gives it back with id and number
    // The pointers stay valid until the next order is added.
    std::function<Json*(qint64 orderId)> findOrder;       // nullptr when there is no such order
    std::function<QList<Json*>()> allOrders;              // every stored order, newest first
    // The member as the lookup answers it (balance, credit, openPayPassword
    // ...) with its "coupons" (as the confirm's coupon list reads them) and
    // "cards" (as the confirm's rights cards).
    std::function<Json*(qint64 memberId)> findMember;     // the members area's record
    // The desk as the desk list answers it (state, deskOrderId ...) with its
    // open "order" as the desk order detail answers it (null when empty):
    // batches in "addGoodsOrder", each line with totalPrice, num and md5;
    // "orderCart", the order's dishes as the cart lines they were sent
    // from (as the cart list answers them, each under its dish's id, with
    // the add request in "reqParams"); "discounts", the order's discounts as
    // the discount save sends them (its "cashierDiscountJoinGoods" and
    // "cashierDiscountJoinOrder"); and "serviceGoods", the chosen fees as
    // the confirm's "serviceGoodsList" reads them: what a desk's checkout
    // prices.
    std::function<Json*(qint64 deskId)> findDesk;         // the desks area's record
    // The goods library: a custom item the checkstand saved (a temporary
    // goods) as the sale's goods detail answers it; null for another id.
    std::function<Json(qint64 goodsId)> tempGoodsDetail;
    // The goods sale control: a menu goods (its detail, with "spec", or its
    // entry of the goods list) as sales channel `channel` sells it now: the
    // store's prices of its specs, a sold-off spec without stock; false when
    // the channel has the goods off sale. Without it the menu is the seed's.
    std::function<bool(qint64 channel, Json& goods)> sellGoods;
    // A goods the store made for itself (the goods library's save with its
    // sync to the store): the sale area puts its detail (as the batch
    // answers it) on the menus of `channels` (0 pickup, 2 dine-in) and the
    // goods sale control lists its row (as the control's goods list answers
    // it) on the channels of the sales list (0..3). `categories` are the
    // goods' categories as the library keeps them ({id, name, parentId,
    // isMustSelect}, a child with its "parent" the same way): the menus list
    // the goods under them, adding those they do not have yet.
    std::function<void(const Json& detail, const QList<qint64>& channels, const Json& categories)> addMenuGoods;
    std::function<void(const Json& row, const QList<qint64>& channels)> addSaleGoods;
    // The members area: takes balance and points off a member (negative
    // values give them back); fails, changing nothing, for an unknown member
    // or one who has too little (the message says which).
    std::function<Result<void>(qint64 memberId, double balance, qint64 points)> chargeMember;
    // The coupon sending: gives a member `sheets` sheets of the brand coupon
    // `couponId` in the member's own list (false for an unknown member or coupon).
    std::function<bool(qint64 memberId, qint64 couponId, qint64 sheets)> giveCoupons;
    // The same for a coupon given by its record in the brand's coupon form
    // (a top-up tier's reward names its coupons so).
    std::function<bool(qint64 memberId, const Json& coupon, qint64 sheets)> giveCouponSheets;
    // The picture captchas (the members area hands them out): whether `code`
    // is the one drawn in the captcha `captchaId`; a captcha is good for one
    // answer, right or wrong, so a second try needs a new picture.
    std::function<bool(const QString& captchaId, const QString& code)> takeCaptcha;
    // The sale area: the lines of a server cart (its list, each line as the
    // cart list answers it), of the desk's cart when deskId > 0, else of the
    // member's (0: no member). The desk order add makes a batch of them.
    std::function<Json(qint64 memberId, qint64 deskId)> cartLines;
    // The sale area: the desk's cart emptied, its lines gone into the batch
    // the desk order add made of them (whichever terminal put them there).
    std::function<void(qint64 deskId)> takeDeskCart;
    // The sale area: the unpaid orders made for a table's order (its
    // deskOrderId) closed, their payment given up at the table.
    std::function<void(qint64 deskOrderId)> closeTableOrders;
    // The prepaid cards area: the card of an id as the card lookup answers
    // it, its "availableDenom" what it may pay today (null for an unknown
    // card); and the charge of a sale it pays, which fails, changing
    // nothing, for an unknown card or one that cannot pay that much.
    std::function<Json(qint64 cardId)> icCardOf;
    std::function<Result<void>(qint64 cardId, double amount)> chargeIcCard;
    // The on-account holders: what a holder may still be charged (no value
    // for an unknown holder), and the charge of a sale put on the holder's
    // account (a negative amount takes it back), which fails, changing
    // nothing, for an unknown holder or one without that much credit left.
    std::function<std::optional<double>(qint64 personId)> onAccountLeft;
    std::function<Result<void>(qint64 personId, double amount, const Json& order)> chargeOnAccount;
    // The order operations: closes the paid order that a reverse checkout
    // replaces by the new order (the sale road calls it at a submit with
    // reverseCheckoutOrderId); fails, changing nothing, when the order cannot
    // be reversed: the error's code is the refusal's envelope code (digits),
    // its message the refusal's message.
    std::function<Result<void>(qint64 orderId, qint64 newOrderId)> reverseOrder;
    // The refunds area: what is left of a paid order given back whole, each
    // tender the way it came, recorded as a refund (by the cashier of the
    // request) with its refund ticket, the member's balance and points
    // back; fails, changing nothing, when nothing is left to give back.
    std::function<Result<void>(qint64 orderId, const QString& reason)> refundWhole;
    // Whether the order owes the rest of a collection begun at the terminal
    // (paid later online through the sale road's pay), and that rest paid.
    std::function<bool(qint64 orderId)> owesCollect;
    std::function<void(qint64 orderId, qint64 payType)> collectOnline;
    // The return step of a reverse checkout (the sale road's order cancel
    // with closeType 10; its body): the paid order's payment goes back, the
    // returned units are recorded on its lines, and the order stays open for
    // the new order that will replace it. Fails, changing nothing, as
    // reverseOrder does, and for a return the order's lines do not hold.
    std::function<Result<void>(const Json& body)> reverseReturn;
    // The account area: who sent the request being answered and where, as
    // an order records its store and cashier: {"userId", "userName",
    // "mobile", "signInTime" (the terminal's store sign-in, "" before one),
    // "storeId", "storeName"}. Each sign-in has a token of its own, and a
    // request is its token's; one without a token the store handed out (and
    // a call outside any request) is the newest sign-in's.
    std::function<Json()> signedIn;
    // The account area: the store `storeId` of a brand of an older version
    // ({"storeId", "storeName", "brandName"}), as its accounts see it; null
    // for the seed's brand's stores.
    std::function<Json(qint64 storeId)> olderBrandStore;
    // The member assets area: a member card bought at the counter is bound
    // to the member ({id, title, effectiveType, effectiveDate, effectiveDays,
    // limitOrder, limitGoods} of the card), which counts it.
    std::function<void(qint64 memberId, const Json& card)> bindMemberCard;
    // The account area: the signed-in account's token lapses at the store,
    // as one past its expiry does: every later request that carries it is
    // refused with the back-end's code 101101 before any rule reads it,
    // until the account signs in again, which hands out a new token.
    std::function<void()> expireSignIn;
    // The refusal of a request whose token has lapsed (none for any other).
    std::function<std::optional<fixture::FixtureReply>(const fixture::RecordedRequest&)> lapsedSignIn;
    // The desks area: a deposit order given back elsewhere (a booking's on
    // its page or the deposit bills'), which the table's order that held it
    // holds no more.
    std::function<void(qint64 depositOrderId)> depositGivenBack;
    // The desks area: a booking marked seated, whose table (opened for it)
    // takes its deposit now.
    std::function<void(qint64 bookingId)> bookingSeated;
    // The reservations area: a seated booking's paid deposit spent on its
    // table's bill at the checkout, `used` of it paying the bill and
    // `givenBack` (what it held beyond the bill) handed back to the guest.
    std::function<void(qint64 bookingId, double used, double givenBack)> bookingDepositUsed;
    // The reservations area: the deposits its bookings took, each as a
    // deposit bill of the finance lists ("depositType" 0, its deposit order
    // the booking's), dated by when it was paid.
    std::function<QList<Json>()> bookingDepositBills;
    // The printers area: keeps a print job that the store pushed as a print
    // task (waiting until the terminal reports it) and gives its task id.
    std::function<qint64(const Json& job)> addPrintTask;
    // The printers area: the store's printers as the printer list answers
    // them (its "list"); without it the pushes read the seed's list.
    std::function<Json()> printerList;
    // The pushes (DemoPush): a ticket of plain lines (a hand-over receipt)
    // for the store's receipt printers (a kitchen template's for the
    // kitchen's) as print jobs in the print engine's format, for answers
    // that carry their jobs; and jobs pushed to the terminals as the
    // back-end pushes them.
    std::function<QList<Json>(const QString& title, const QStringList& lines, qint64 printType)> ticketJobs;
    std::function<void(const QList<Json>& jobs)> printJobs;
    // The redemption area: the refusal of a sale whose group-buy selections
    // (the confirm's "saleMeituanVerifySelectedCoupon" and
    // "saleDouyinVerifySelectedCoupon" with their voucher lists, each
    // selection one unit) take a unit that paid sales redeemed already;
    // nothing when every unit is still to be redeemed.
    std::function<std::optional<fixture::FixtureReply>(const Json& body)> groupBuyRefusal;
    // The add-on deal (超值换购) the signed-in store offers a sale now, as the
    // exchange-goods list answers it ({"id", "list": the offers, each with
    // its goodsId, specId, exchangePrice, limitNum and stock ...}); the sale
    // road prices a confirm's "exchangeGoodsData" by it and refuses a line
    // it does not offer. Without it no deal is offered.
    std::function<Json()> exchangeOffer;

signals:
    // A sale was paid: the order as stored and the submit request that made
    // it (its print flags say which tickets to print).
    void orderPaid(const kelo::Json& order, const kelo::Json& submit);
    // An order changed state (accept, make, finish, cancel ...).
    void orderChanged(const kelo::Json& order);
    // A desk changed state (open, add, pay, clear).
    void deskChanged(const kelo::Json& desk);
    // The order-calling board changed.
    void callingChanged();
    // A print of a stored order was asked (reprint from the order screens,
    // the order-calling detail or the batch print): the order and the request.
    void orderPrintAsked(const kelo::Json& order, const kelo::Json& request);
    // The print-task list asked for a task to be printed again.
    void printTaskReprint(const kelo::Json& task);
    // Goods of the menu changed (price, sell-off, on or off sale, a goods
    // added): the terminals refetch them.
    void goodsChanged(const QList<qint64>& goodsIds);

private:
    Result<void> loadState();
    UndeclaredKeys undeclaredKeys() const;

    fixture::FixtureBackend& backend_;
    DemoStoreOptions options_;
    // The areas by name; a map, so a reference to an area stays valid when
    // other areas are added.
    std::map<QString, Json> areas_;
    QList<QPair<QByteArray, QString>> routes_;  // method and normalised path of each rule, in order
    QList<Handler> handlers_;
    QStringList contractRefusals_;
    ResendRule resendRule_;
    QStringList untranslated_;
    // The requests being answered, innermost last.
    mutable QList<const fixture::RecordedRequest*> answering_;
};

// The areas' rules, each in its own file.
void installSaleRules(DemoStore& store);
void installOrderRules(DemoStore& store);
void installOrderOperationRules(DemoStore& store);
void installRefundRecordRules(DemoStore& store);
// After the refund records: the goods-booking orders and the pay-later order
// ready to collect, which the other seeds do not hold.
void installStateOrderRules(DemoStore& store);
void installMemberRules(DemoStore& store);
void installCustomer360Rules(DemoStore& store);
void installMemberRecordRules(DemoStore& store);
void installMemberOrderRules(DemoStore& store);
// The top-up orders the store's pages refund: known ids, their seeded state,
// and whether one has been refunded since.
bool demoStoredOrderKnown(qint64 id);
qint64 demoStoredOrderSeededState(qint64 id);
bool demoStoredOrderRefunded(DemoStore& store, qint64 id);
// The pay-code orders the store holds (order type 3: paid, waiting for
// payment, closed), as their detail answers them.
const Json::Array& demoPayCodeOrders(DemoStore& store);
void installMemberEditRules(DemoStore& store);
void installMemberSaleRules(DemoStore& store);
// After the member sales: it answers the brand-coupon list and hands the others on to the seed.
void installCouponSendingRules(DemoStore& store);
void installDeskRules(DemoStore& store);
void installShiftRules(DemoStore& store);
// The back-end's name of an order type (0 and 6 self-fetch, 1 and 5 take-out,
// 2 eat-in, 3 pay-code, 4 mall), as the order detail names it too.
QString demoOrderTypeText(qint64 type);
void installPrinterRules(DemoStore& store);
// The store's floors, areas and desk numbers, kept in the desk console's state.
void installDeskNumberRules(DemoStore& store);
void installAccountRules(DemoStore& store);
void installManagerAccountRules(DemoStore& store);
void installRefundRules(DemoStore& store);
void installDepositBillRules(DemoStore& store);
// After the deposit bills and the sale road: it refunds the bookings' deposit orders and seeds their pre-order carts.
void installReservationRules(DemoStore& store);
void installGoodsLibraryRules(DemoStore& store);
void installRedemptionRules(DemoStore& store);
// Saved liquor: deposits, take-outs with the SMS code, postponements, records, cabinets (after the members and the goods).
void installSaveLiquorRules(DemoStore& store);
// Expiry labels: goods and add-ons with shelf lives by category, label templates, rendered label jobs.
void installExpiryLabelRules(DemoStore& store);
void installIcCardRules(DemoStore& store);
void installSettingsRules(DemoStore& store);
void installOnAccountRules(DemoStore& store);
// The goods sale control: goods, add-ons, spec and attribute values per channel, stock, prices, permissions.
void installGoodsSaleRules(DemoStore& store);
// Finance reports II: goods sales (overview and five paged reports) and hourly sales.
void installFinanceReportRules(DemoStore& store);
// Finance reports I: overall business, the daily close and its print.
void installFinanceRules(DemoStore& store);
// Last: the stores that differ from the seed's by one setting, each seen by an
// account of its own (a required-items plan, item discounts, an add-on deal).
void installStoreVariantRules(DemoStore& store);

}  // namespace kelo::demo
