/*
 * Keeps the state of one order's full refund in a single JSON map, params_, which is both the body
 * of each calc request and the base of the submission. start reads what is refundable and builds
 * the lines. A change of quantity or a tender report edits the map and asks for a new calc, and
 * the latest answer writes the back-end's split back into it and emits changed. submit then sends
 * a copy of the map, with the records check left to the submission object. The line index, the
 * counts and the caps are derived from the last read and the last good calc, so they hold only
 * once those have come.
 */
#include "pages/order/refund/full_refund_flow.h"

#include "i18n/translations.h"
#include "router/navigator.h"
#include "utils/decimal.h"

#include <QLoggingCategory>

namespace kelo {

namespace {

Q_LOGGING_CATEGORY(lcRefund, "kelo.order_refund")

QString k(const char* key) { return QString::fromLatin1(key); }

Json customShares(const QList<RefundCustomPayItem>& items) {
    Json list = Json::array();
    for (const auto& i : items)
        list.append(Json::object({{k("customPayType"), Json(i.customPayType)},
                                  {k("refundCustomPayPrice"), Json(i.refundCustomPayPrice)}}));
    return list;
}

// Limits an entered amount to the range 0 to cap; a negative cap counts as 0. With a cap of 50, 80
// becomes 50 and -3 becomes 0.
double clampAmount(double value, double cap) {
    if (!(value > 0)) return 0;  // negatives and NaN
    return std::min(value, std::max(cap, 0.0));
}

}  // namespace

// Fills the map so that later code finds its keys, above all refundData, which quantityOf and
// setQuantity reach through without a check. Order type 4 starts with orderPrint false and isShop
// 1, any other type with true and 0. The refundType of 2 is only a start value: submit overwrites
// it with refundType_.
FullRefundFlow::FullRefundFlow(qint64 orderId, qint64 orderType, QObject* parent)
    : QObject(parent), orderId_(orderId), orderType_(orderType), submission_(new RefundSubmission(orderId, this)),
      params_(Json::object()) {
    set(k("orderId"), Json(orderId));
    set(k("refundData"), Json::array());
    set(k("refundType"), Json(2));
    set(k("refundReason"), Json(QString()));
    set(k("refundChannel"), Json(5));
    set(k("orderPrint"), Json(orderType != 4));
    set(k("refundCashPrice"), Json(0));
    set(k("refundCustomPrice"), Json(0));
    set(k("refundCustomPayData"), Json::array());
    set(k("refundOnAccountPrice"), Json(0));
    set(k("refundReserveDeskDepositDeductPrice"), Json(0));
    set(k("refundDiyType"), Json(0));
    set(k("refundIccard"), Json(0));
    set(k("isShop"), Json(orderType == 4 ? 1 : 0));
}

bool FullRefundFlow::printKitchenTicket() const {
    const Json* p = params_.find(u"orderPrint");
    return p && p->toBool();
}

// Units still open on a line: 3 ordered with 1 refunded leaves 2. Never below 0, so it can serve
// as the upper bound of std::clamp.
int FullRefundFlow::refundableUnits(const CanRefundGoods& line) { return int(std::max<qint64>(0, line.total - line.refundNum)); }

int FullRefundFlow::defaultRefundType(qint64 rule) {
    if (rule == 1) return 2;
    return 1;  // 3 offers the choice and starts at refund only; anything else is refund only
}

// The map is the only place a quantity is kept; lineIndex_ gives the line's position in
// refundData. An unknown line counts as 0.
int FullRefundFlow::quantityOf(qint64 orderGoodsId) const {
    const auto it = lineIndex_.constFind(orderGoodsId);
    if (it == lineIndex_.cend()) return 0;
    return int(params_[u"refundData"].at(*it)[u"refundTotal"].toInt());
}

void FullRefundFlow::start() { readInfo(); }

void FullRefundFlow::readInfo() {
    api_.orderCanRefundInfoGet(orderId_).then(this, [this](const ApiOutcome<BaseApiModelEx<OrderCanRefundInfoModel>>& outcome) {
        const auto* r = outcome.taken();
        // A refusal leaves the page as it is (empty at the start): the client
        // has shown the message.
        if (!r || !r->data) return;
        // Read again as it was (the refusal had another cause): the page
        // stays as entered.
        if (loaded_ && r->data->toJson() == info_.toJson()) return;
        // Read again changed, a line keeps what was chosen of it, cut to what is left.
        QHash<qint64, int> chosen;
        // Must run before info_, lineIndex_ and refundData are replaced, since quantityOf reads
        // through the old index. A line with 3 units, none refunded, of which 2 were chosen and
        // which now comes back with 2 refunded, keeps clamp(2, 0, 1) = 1. A line no longer in the
        // order loses its choice.
        for (auto it = lineIndex_.cbegin(); it != lineIndex_.cend(); ++it) chosen.insert(it.key(), quantityOf(it.key()));
        info_ = *r->data;
        Json lines = Json::array();
        orderedTotal_ = 0;
        lineIndex_.clear();
        for (const CanRefundGoods& g : info_.refundGoods) {
            // The index is taken before the append, so it is the position the entry is about to
            // get. refundData must not be reordered afterwards, or setQuantity would edit another
            // line.
            lineIndex_.insert(g.id, int(lines.size()));
            const int n = std::clamp(chosen.value(g.id, 0), 0, refundableUnits(g));
            lines.append(Json::object({{k("orderGoodsId"), Json(g.id)}, {k("refundTotal"), Json(n)},
                                       {k("weightValue"), n != 0 ? Json(g.weightValue) : Json(0.0)}}));
            orderedTotal_ += int(g.total);
        }
        set(k("refundData"), std::move(lines));
        loaded_ = true;
        // Counts only the reads that were taken over; a refused or unchanged one returns above,
        // without a calc or a changed signal.
        ++infoReads_;
        // The page is drawn with what is refundable when its split ends.
        recalculate();
    });
}

void FullRefundFlow::countSelected() {
    selectedTotal_ = 0;
    for (const Json& e : params_[u"refundData"].toArray()) selectedTotal_ += int(e[u"refundTotal"].toInt());
    refundedTotal_ = 0;
    for (const CanRefundGoods& g : info_.refundGoods) refundedTotal_ += int(g.refundNum);
}

// Clears the tender amounts so that the next calc does not carry a split made for other
// quantities. The deposit part is kept on a quantity change (false) and cleared too when the whole
// order is selected (true).
void FullRefundFlow::resetTenders(bool deposit) {
    set(k("refundCashPrice"), Json(0));
    set(k("refundCustomPrice"), Json(0));
    set(k("refundCustomPayData"), Json::array());
    set(k("refundIccardPrice"), Json(0));
    set(k("refundOnAccountPrice"), Json(0));
    if (deposit) set(k("refundReserveDeskDepositDeductPrice"), Json(0));
}

// Sends the map as it stands now, so an edit has to be complete before this call. The counts come
// first because the whole-order test needs them. orderedTotal_ includes units refunded earlier: of
// 5 ordered with 1 refunded at most 4 can be selected, so such an order is never treated as whole.
void FullRefundFlow::recalculate() {
    countSelected();
    // Everything selected: the back-end splits the whole order itself.
    if (orderedTotal_ == selectedTotal_) resetTenders(true);
    // Numbers the request, so that of two quick taps sent as 7 and 8 only the answer to 8 is used,
    // whichever arrives first.
    const qint64 seq = ++sent_;
    api_.orderRefundDataCalc(params_).then(this, [this, seq](const ApiOutcome<OrderRefundDataCalcInterface>& r) { onCalc(seq, r); });
}

void FullRefundFlow::onCalc(qint64 seq, const ApiOutcome<OrderRefundDataCalcInterface>& answer) {
    // An answer to an earlier map than the latest one sent says nothing of
    // the refund as it stands now.
    if (seq != sent_) {
        qCDebug(lcRefund) << "calc answer" << seq << "dropped, latest is" << sent_;
        return;
    }
    // A refused calc skips this block: the previous split, line refunds and tender amounts stay,
    // and okSeq_ stays behind while answered_ still moves on below. That difference tells an
    // answered calc from a successful one.
    if (const OrderRefundDataCalcInterface* r = answer.taken(); r && r->data) {
        calc_ = *r->data;
        lineRefunds_.clear();
        // Lines the order does not have are ignored; of repeated entries the last wins.
        for (const CalcRefundGoods& g : calc_.refundGoodsData)
            if (lineIndex_.contains(g.orderGoodsId)) lineRefunds_.insert(g.orderGoodsId, g.refundPrice);
        set(k("refundCashPrice"), Json(calc_.refundCash));
        const QList<CustomPayItem> custom = calc_.refundCustomPayData.value_or(QList<CustomPayItem>{});
        double customSum = 0;
        Json shares = Json::array();
        for (const CustomPayItem& c : custom) {
            customSum = Decimal::add(customSum, c.customPayPrice);
            shares.append(Json::object({{k("customPayType"), Json(c.customPayType)},
                                        {k("refundCustomPayPrice"), Json(c.customPayPrice)}}));
        }
        set(k("refundCustomPrice"), Json(customSum));
        set(k("refundCustomPayData"), std::move(shares));
        set(k("refundIccardPrice"), Json(calc_.refundIccard));
        set(k("refundOnAccountPrice"), Json(calc_.refundOnAccount));
        set(k("refundReserveDeskDepositDeductPrice"), Json(calc_.refundReserveDeskDepositDeduct));
        // -1 means no type has been settled yet. Once one is, by this default or by setRefundType,
        // later calcs leave it alone.
        if (refundType_ == -1) refundType_ = defaultRefundType(calc_.refundRuleGoodsRefund);
        okSeq_ = seq;
    }
    // Set on failure as well, and changed is emitted either way, so a listener also learns of a
    // calc that ended without a split.
    answered_ = seq;
    emit changed();
}

// Returns false, with no calc sent, for a line the order does not have. Other quantities are cut
// to what is refundable: 5 asked of a line with 2 left sets 2. A calc goes out even when the
// quantity ends up the same.
bool FullRefundFlow::setQuantity(qint64 orderGoodsId, int quantity) {
    const auto it = lineIndex_.constFind(orderGoodsId);
    if (it == lineIndex_.cend()) return false;
    const CanRefundGoods* line = nullptr;
    for (const CanRefundGoods& g : info_.refundGoods)
        if (g.id == orderGoodsId) line = &g;
    const int n = std::clamp(quantity, 0, line ? refundableUnits(*line) : 0);
    Json& entry = params_.find(u"refundData")->toArray()[size_t(*it)];
    entry.set(k("refundTotal"), Json(n));
    entry.set(k("weightValue"), n != 0 && line ? Json(line->weightValue) : Json(0));
    resetTenders(false);
    recalculate();
    return true;
}

// No single tender may exceed the whole refund: with a refund of 30 and 50 refundable in cash, the
// cap is 30. The sum of the tenders is not limited here.
double FullRefundFlow::cap(double refundable) const { return std::min(calc_.refundPrice, refundable); }

// Takes the amounts the cashier entered, cuts each to its cap from the last good calc and sends
// them for a new split. That answer then overwrites them in the map, so the figures that stay are
// the back-end's.
void FullRefundFlow::reportTenders(const RefundTenderReport& report) {
    // Only a part of the order is open to correction.
    if (!loaded_ || selectedTotal_ == 0 || selectedTotal_ == orderedTotal_) return;
    QHash<qint64, double> customCaps;
    for (const RefundCustomPayItem& c : calc_.canRefundCustomPayData.value_or(QList<RefundCustomPayItem>{}))
        customCaps.insert(c.customPayType, c.canRefundPrice);
    QList<RefundCustomPayItem> custom;
    double customSum = 0;
    for (RefundCustomPayItem item : report.custom) {
        // A custom pay type the calc did not list as refundable is dropped, and so is missing from
        // the sum too.
        if (!customCaps.contains(item.customPayType)) continue;
        item.refundCustomPayPrice = clampAmount(item.refundCustomPayPrice, cap(customCaps.value(item.customPayType)));
        customSum = Decimal::add(customSum, item.refundCustomPayPrice);
        custom << item;
    }
    set(k("refundCashPrice"), Json(clampAmount(report.cash, cap(calc_.canRefundCashPrice))));
    set(k("refundCustomPrice"), Json(customSum));
    set(k("refundCustomPayData"), customShares(custom));
    set(k("refundIccardPrice"), Json(clampAmount(report.iccard, cap(calc_.canRefundIccardPrice))));
    set(k("refundOnAccountPrice"), Json(clampAmount(report.onAccount, cap(calc_.canRefundOnAccountPrice))));
    set(k("refundReserveDeskDepositDeductPrice"),
        Json(clampAmount(report.deposit, cap(calc_.canRefundReserveDeskDepositDeductPrice))));
    set(k("refundDiyType"), Json(std::clamp(report.diyType, 0, 3)));
    recalculate();
}

void FullRefundFlow::setRefundType(int type) {
    if (type != 1 && type != 2) return;
    refundType_ = type;
    emit changed();
}

// Neither this nor setReason starts a calc or emits changed; the value simply travels with the
// next request.
void FullRefundFlow::setPrintKitchenTicket(bool print) { set(k("orderPrint"), Json(print)); }

void FullRefundFlow::setReason(const QString& reason) { set(k("refundReason"), Json(reason)); }

// refundType_ is what the page shows and is not copied into the map when it changes, so it is put
// into the body here.
Json FullRefundFlow::submissionBody() const {
    Json body = params_;
    body.set(k("refundType"), Json(refundType_));
    return body;
}

// Restates the body in the form the submission compares with the order's refund records. It reads
// lines and tenders from the body, not from the live map, so it describes exactly what is sent;
// the shown amount comes from the last good calc.
RefundAsked FullRefundFlow::askedOf(const Json& body) const {
    RefundAsked asked{.refundType = body[u"refundType"].toInt(),
                      .channel = body[u"refundChannel"].toInt(),
                      .reason = body[u"refundReason"].toString(),
                      .shownAmount = calc_.refundPrice};
    for (const Json& e : body[u"refundData"].toArray()) {
        const qint64 units = e[u"refundTotal"].toInt();
        if (units <= 0) continue;
        for (const CanRefundGoods& g : info_.refundGoods)
            if (g.id == e[u"orderGoodsId"].toInt()) {
                asked.lines << RefundAsked::Line{.goodsName = g.goodsName, .optionName = g.optionName,
                                                 .attribute = g.attribute, .ingredient = g.ingredient, .units = units};
                break;
            }
    }
    // The tender parts the body sets; what it leaves out is the store's to split.
    using Price = BrandOrderRefundDetailsNewItemRefundPriceItem;
    const std::pair<const char16_t*, RefundAsked::Amount> parts[] = {
        {u"refundCashPrice", &Price::refundCashPrice},
        {u"refundCustomPrice", &Price::refundCustomPrice},
        {u"refundIccardPrice", &Price::refundIccardPrice},
        {u"refundOnAccountPrice", &Price::refundOnAccountPrice},
        {u"refundReserveDeskDepositDeductPrice", &Price::refundReserveDeskDepositDeductPrice},
    };
    // A key that is absent or not a number adds no tender, whereas a 0 does. refundIccardPrice,
    // for one, is absent until a reset, a calc answer or a report has set it.
    for (const auto& [key, amount] : parts)
        if (const Json* v = body.find(QStringView(key)); v && v->isNumber()) asked.tenders.append({amount, v->toReal()});
    for (const Json& c : body[u"refundCustomPayData"].toArray()) asked.customAmounts << c[u"refundCustomPayPrice"].toReal();
    return asked;
}

Future<RefundOutcome> FullRefundFlow::submit(const std::optional<RefundAuthorisation>& auth) {
    if (auth) {
        set(k("authAccount"), Json(auth->account));
        set(k("authPassword"), Json(auth->encryptedPassword));
    }
    // A second call while one is under way sends nothing and gets a default outcome at once.
    if (submitting_) return Future<RefundOutcome>::ready(RefundOutcome{});
    submitting_ = true;
    set(k("refundType"), Json(refundType_));
    emit changed();
    Promise<RefundOutcome> done;
    // The map as Confirm saw it: a stepper tapped while the records are read changes nothing sent.
    const Json body = submissionBody();
    // The body is captured by value, so each call of this sender posts the same refund that
    // askedOf described, even if the map has changed since.
    submission_
        ->submit(askedOf(body), [this, body] { return api_.orderRefundSubmit(body); },
                 decideResend)
        .then(this, [this, done](const RefundOutcome& outcome) {
            // Cleared before changed is emitted and the future resolved, so that both the page and
            // the caller find the flow ready for another Confirm.
            submitting_ = false;
            if (outcome.fate == RefundFate::unknown) mayHaveRefunded_ = true;
            // Known not made: what is refundable may have changed meanwhile
            // (a line refunded at another terminal), so it is read again
            // before the cashier chooses again. A result not known keeps the
            // page as entered: the next Confirm reads the records first.
            if (outcome.fate == RefundFate::notTaken && outcome.sent) readInfo();
            emit changed();
            done.resolve(outcome);
        });
    return done.future();
}

QList<OpenRefundAttempt> FullRefundFlow::openRefunds() const { return submission_->openAttempts(); }

}  // namespace kelo

#include "moc_full_refund_flow.cpp"
