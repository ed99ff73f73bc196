/*
 * Gives member screens one interface over three places that can hold a member, and forwards each
 * call to the one the source route selects. MemberHolder::of fixes the kind and reads the matching
 * notifiers from the scope; later calls branch on that kind. The member and the drawer's view key
 * are chosen separately, since the customer page has its own member but shares the sale's key. The
 * pointers are weak, so each call tests its target again and falls back to an empty value, a no-op
 * or a refused result.
 */
#include "pages/customer/state/member_holder.h"

#include "pages/checkstand/local/check_stand_notifier.h"
#include "pages/customer/state/customer_info_rp.h"
#include "pages/customer/state/saved_liquor_member.h"
#include "provider/provider_scope.h"

namespace kelo {

using namespace Qt::StringLiterals;

MemberHolderKind memberHolderKindOf(const QString& fromPath) {
    // The match is exact. "save_liquor/order-takeout", "save_liquor/order-postpone" and an empty
    // path therefore fall through to the sale.
    if (fromPath == QLatin1StringView(kSaveLiquorAddRoute)) return MemberHolderKind::savedLiquor;
    if (fromPath == QLatin1StringView(kCustomerManageRoute)) return MemberHolderKind::customerPage;
    return MemberHolderKind::sale;
}

MemberHolder MemberHolder::of(ProviderScope* scope, const QString& fromPath) {
    MemberHolder h;
    h.kind_ = memberHolderKindOf(fromPath);
    // Without a scope the handle keeps its kind but points at nothing: valid() is false, member()
    // is the empty member and lookups are refused.
    if (!scope) return h;
    // Read for every kind, because the customer page needs the sale's card key and sale() is
    // offered whatever the route.
    h.sale_ = scope->read(checkStandNotifierRiver);
    if (h.kind_ == MemberHolderKind::customerPage) h.customer_ = scope->read(customerInfoRpProvider);
    if (h.kind_ == MemberHolderKind::savedLiquor) {
        h.liquor_ = scope->read(saveLiquorCustomerInfoRpProvider);
        h.liquorKey_ = scope->read(saveLiquorMemberDrawerCardKeyProvider);
    }
    return h;
}

CheckStandNotifier* MemberHolder::sale() const { return sale_; }
CustomerInfoRp* MemberHolder::customerPage() const { return customer_; }
SaveLiquorCustomerInfoRp* MemberHolder::savedLiquor() const { return liquor_; }

bool MemberHolder::valid() const {
    switch (kind_) {
    case MemberHolderKind::savedLiquor: return liquor_ && liquorKey_;
    // Both are needed here: the member lives on customer_, the drawer's view key on sale_. A
    // deposit has its own key, so it does not depend on the sale.
    case MemberHolderKind::customerPage: return customer_ && sale_;
    case MemberHolderKind::sale: return sale_;
    }
    return false;
}

MemberSearchModel MemberHolder::member() const {
    switch (kind_) {
    case MemberHolderKind::savedLiquor: return liquor_ ? liquor_->member() : pureMemberInfo();
    case MemberHolderKind::customerPage: return customer_ ? customer_->member() : pureMemberInfo();
    case MemberHolderKind::sale: return sale_ ? sale_->selectedMemberInfo : pureMemberInfo();
    }
    return pureMemberInfo();
}

qint64 MemberHolder::memberId() const {
    switch (kind_) {
    // Reads the id in place, where member() would copy the whole model. 0 stands for a holder that
    // went.
    case MemberHolderKind::savedLiquor: return liquor_ ? liquor_->member().id : 0;
    case MemberHolderKind::customerPage: return customer_ ? customer_->member().id : 0;
    case MemberHolderKind::sale: return sale_ ? sale_->selectedMemberInfo.id : 0;
    }
    return 0;
}

QString MemberHolder::cardKey() const {
    // Only the deposit is told apart; the customer page and the sale both use the key on sale_.
    // "select" is the answer when the key's owner went.
    if (kind_ == MemberHolderKind::savedLiquor) return liquorKey_ ? liquorKey_->state() : u"select"_s;
    return sale_ ? sale_->memberDrawerCardKey : u"select"_s;
}

void MemberHolder::setCardKey(const QString& key, const std::optional<QString>& mobile) const {
    if (kind_ == MemberHolderKind::savedLiquor) {
        if (liquorKey_) liquorKey_->setMemberDrawerCardKey(key, mobile);
        return;
    }
    if (sale_) sale_->setMemberDrawerCardKey(key, mobile);
}

QString MemberHolder::memberAddMobile() const {
    if (kind_ == MemberHolderKind::savedLiquor) return liquor_ ? liquor_->memberAddMobile() : QString();
    return sale_ ? sale_->memberAddMobile : QString();
}

void MemberHolder::forgetMemberAddMobile() const {
    if (kind_ == MemberHolderKind::savedLiquor) {
        if (liquor_) liquor_->setMemberAddMobile(QString());
        return;
    }
    // Clears the sale's field directly, so no signal is sent from here. The deposit's setter above
    // emits changed(), which runs the callbacks registered by watch().
    if (sale_) sale_->memberAddMobile.clear();
}

Future<MemberHolder::Lookup> MemberHolder::memberSearch(const std::optional<QString>& mobile,
                                                        const std::optional<QString>& qrToken,
                                                        std::optional<qint64> memberId) const {
    // Answers at once with a resolved future, so a caller's continuation still gets a result when
    // the holder went. The code -1 is set on both the error and the envelope, so either one shows
    // the refusal.
    auto gone = [] {
        BaseApiModelEx<MemberSearchModel> dropped;
        dropped.code = -1;
        return Future<Lookup>::ready(Lookup::refused({-1, QString()}, dropped));
    };
    switch (kind_) {
    case MemberHolderKind::savedLiquor: return liquor_ ? liquor_->memberSearch(mobile, qrToken, memberId) : gone();
    case MemberHolderKind::customerPage: return customer_ ? customer_->memberSearch(mobile, qrToken, memberId) : gone();
    case MemberHolderKind::sale: {
        if (!sale_) return gone();
        // The keys are reduced to one request before they reach the sale. The deposit's own
        // memberSearch passes its arguments through the same function, so it gets them as they
        // came.
        const AssistantMemberReq req = memberLookupRequest(mobile, qrToken, memberId);
        return sale_->memberSearch(req.mobile, req.qrToken, req.memberId);
    }
    }
    return gone();
}

Future<ApiOutcome<BaseApiModel>> MemberHolder::memberAdd(const AssistantMemberAddReq& req) const {
    auto gone = [] {
        return Future<ApiOutcome<BaseApiModel>>::ready(
            ApiOutcome<BaseApiModel>::refused({-1, QString()}, BaseApiModel{-1, QString()}));
    };
    switch (kind_) {
    case MemberHolderKind::savedLiquor: return liquor_ ? liquor_->memberAdd(req) : gone();
    case MemberHolderKind::customerPage: return customer_ ? customer_->memberAdd(req) : gone();
    case MemberHolderKind::sale: return sale_ ? sale_->memberAdd(req) : gone();
    }
    return gone();
}

void MemberHolder::clear() const {
    switch (kind_) {
    case MemberHolderKind::savedLiquor:
        if (liquor_) liquor_->handleSelectedMemberInfoClear();
        return;
    case MemberHolderKind::customerPage:
        if (customer_) customer_->handleSelectedMemberInfoClear();
        return;
    case MemberHolderKind::sale:
        if (sale_) sale_->handleSelectedMemberInfoClear(true);
        return;
    }
}

// Each connection has `receiver` as its context, so Qt drops it when the receiver is destroyed.
// Call this once per receiver: a second call adds a second set of connections, and `onChange` then
// runs twice per signal. Even with one call, an action that changes both the view key and the
// member can run it more than once, so it should be cheap to repeat.
void MemberHolder::watch(QObject* receiver, std::function<void()> onChange) const {
    if (!receiver) return;
    auto run = [onChange] {
        if (onChange) onChange();
    };
    // The sale carries the view key of every route but the deposit's.
    if (sale_ && kind_ != MemberHolderKind::savedLiquor) QObject::connect(sale_, &Notifier::changed, receiver, run);
    // No test of the kind is needed from here on: of() fills customer_, liquor_ and liquorKey_
    // only for their own routes.
    if (customer_) {
        customer_->hold(receiver);
        QObject::connect(customer_, &Notifier::changed, receiver, run);
    }
    if (liquor_) QObject::connect(liquor_, &Notifier::changed, receiver, run);
    if (liquorKey_) QObject::connect(liquorKey_, &Notifier::changed, receiver, run);
}

// Null once the holder went, so check the result before using it as a continuation's context.
QObject* MemberHolder::context() const {
    switch (kind_) {
    case MemberHolderKind::savedLiquor: return liquor_;
    case MemberHolderKind::customerPage: return customer_;
    case MemberHolderKind::sale: return sale_;
    }
    return nullptr;
}

}  // namespace kelo
