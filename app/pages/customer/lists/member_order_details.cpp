/*
 * Loads the detail of one member-sale order, passes its state back to the list it came from, and
 * turns the back-end's colour texts into ARGB. The card holders take one load at a time: finish
 * stores the detail, frees the guard, announces it and then, with updateLs, calls orderUpdate on
 * the list. The top-up holder lets loads overlap and compares ids instead. A list in turn calls
 * clear or fetch here when its first page arrives.
 */
#include "pages/customer/lists/member_order_details.h"

#include "i18n/translations.h"
#include "pages/customer/lists/member_record_lists.h"
#include "router/navigator.h"

namespace kelo {

namespace {

// The hexadecimal form: "#" dropped, six digits made opaque.
ArgbColor memberCardHexColor(const QString& text) {
    QString digits = text.toUpper().remove(u'#');
    if (digits.size() == 6) digits.prepend(u"FF");
    bool ok = false;
    const quint32 value = digits.toUInt(&ok, 16);
    // The length test refuses short forms that still parse as hex: "FFF" is dropped, while
    // "#1a2b3c" becomes "FF1A2B3C" and so 0xFF1A2B3C.
    if (!ok || digits.size() != 8) return {};
    return {value};
}

ArgbColor memberCardRgbaColor(const QString& text) {
    // From the character after "rgba(" to before the last one.
    const QStringList parts = text.mid(5, text.size() - 6).split(u',');
    // "rgba(255, 0, 16, 0.5)" gives the channels 255, 0 and 16 and an alpha of 128 (127.5
    // rounded), so 0x80FF0010. An unreadable channel counts as 0, but an unreadable opacity makes
    // the whole colour transparent.
    if (parts.size() < 4) return {};
    auto channel = [&](int i) { return quint32(parts[i].trimmed().toLongLong()) & 0xffu; };
    bool ok = false;
    const double opacity = parts[3].trimmed().toDouble(&ok);
    if (!ok) return {};
    const auto alpha = quint32(qRound(qBound(0.0, opacity, 1.0) * 255));
    return {(alpha << 24) | (channel(0) << 16) | (channel(1) << 8) | channel(2)};
}

void memberOrderOperatedToast() {
    if (Navigator* nav = Global::navigator()) nav->showToast(t().customer.operationSuccess);
}

}  // namespace

void tellMemberOrderRefundUnknown(const std::optional<QString>& state, bool done) {
    Navigator* nav = Global::navigator();
    if (!nav) return;
    const QString content = !state ? t().customer.orderLostUnread
                            : done ? t().customer.orderLostDone(*state)
                                   : t().customer.orderLost(*state);
    nav->showAlert({.title = t().customer.orderLostTitle, .content = content, .height = 200, .hideCancel = true});
}

ArgbColor memberCardFontColor(const QString& text) {
    if (!text.contains(u"rgba(")) return memberCardHexColor(text);
    return memberCardRgbaColor(text);
}

template <typename Model, typename List>
void MemberCardKindDetailRp<Model, List>::setList(List* list) {
    list_ = list;
}

template <typename Model, typename List>
Future<bool> MemberCardKindDetailRp<Model, List>::fetch(qint64 id, bool updateLs) {
    if (loading_) return Future<bool>::ready(false);
    loading_ = true;
    orderId_ = id;
    Promise<bool> done;
    auto finish = [this, done, updateLs](const BaseApiModelEx<Model>* reply) {
        const bool ok = reply != nullptr;
        if (ok) {
            detail_ = reply->data;
            if (detail_) adjust(*detail_);
        }
        // Freed before the announcement, so whatever bump, orderUpdate or done sets off can start
        // the next load.
        loading_ = false;
        bump();
        if (updateLs && list_) list_->orderUpdate(orderId_, detail_ ? detail_->state : 0);
        done.resolve(ok);
    };
    if (!api_) {
        finish(nullptr);
        return done.future();
    }
    get(*api_, id).then(this, [this, finish](const auto& r) { finish(api_ ? r.taken() : nullptr); });
    return done.future();
}

template <typename Model, typename List>
void MemberCardKindDetailRp<Model, List>::clear() {
    orderId_ = 0;
    detail_.reset();
    bump();
}

template <typename Model, typename List>
void MemberCardKindDetailRp<Model, List>::orderOperated(qint64 code) {
    if (code != 0) return;
    memberOrderOperatedToast();
    (void)fetch(orderId_, true);
}

// The template's bodies are in this .cpp, so a further card kind needs its own instantiation here
// to link.
template class MemberCardKindDetailRp<GiftCardOrderDetailModel, GiftCardOrderListRp>;
template class MemberCardKindDetailRp<MemberCardOrderDetailModel, MemberCardOrderListRp>;

Future<bool> StoredOrderDetailRp::fetch(qint64 id) {
    orderId_ = id;
    if (!api_) return Future<bool>::ready(false);
    Promise<bool> done;
    api_->balanceOrderDetail(id).then(this, [this, done, id](const ApiOutcome<BaseApiModelEx<BalanceOrderDetailResp>>& r) {
        // Loads overlap (there is no guard): the answer for an order asked
        // before the last one is dropped, so the detail is the last asked.
        const auto* a = r.taken();
        // The ids are compared when the answer arrives: after fetch(7) and fetch(9), the answer
        // for 7 resolves false and stores nothing. clear sets the id to 0, so it drops a late
        // answer too.
        const bool ok = a && api_ && id == orderId_;
        if (ok) setState(a->data);
        done.resolve(ok);
    });
    return done.future();
}

void StoredOrderDetailRp::clear() {
    orderId_ = 0;
    setState(std::nullopt);
}

}  // namespace kelo
