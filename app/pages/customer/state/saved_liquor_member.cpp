/*
 * Looks up, registers and clears the member of a saved-liquor deposit, and turns the drawer's view
 * key to match. A lookup notes the saved brand and store and takes a number from choice_ before
 * the request goes out; its answer is used only if both still hold. Registration ends in such a
 * lookup by mobile. The key notifier knows nothing of the member holder and hands it a typed
 * mobile through a signal.
 */
#include "pages/customer/state/saved_liquor_member.h"

#include "pages/customer/state/customer_info_rp.h"
#include "provider/providers.h"

namespace kelo {

using namespace Qt::StringLiterals;

void SaveLiquorMemberDrawerCardKey::setMemberDrawerCardKey(const QString& key, const std::optional<QString>& mobile) {
    // Sent before the state changes, so the number is already stored when the new view is
    // announced. The test counts characters, not digits; any other length leaves the number kept
    // earlier in place.
    if (mobile && mobile->size() == 11) emit mobileRemembered(*mobile);
    setState(key);
}

const Provider<SaveLiquorMemberDrawerCardKey> saveLiquorMemberDrawerCardKeyProvider{
    "saveLiquorMemberDrawerCardKeyProvider",
    [](ProviderScope&) { return std::make_shared<SaveLiquorMemberDrawerCardKey>(); }};

SaveLiquorCustomerInfoRp::SaveLiquorCustomerInfoRp(SaveLiquorMemberDrawerCardKey* cardKey, PreferenceStore* prefs,
                                                   QObject* parent)
    : Notifier(parent), cardKey_(cardKey), prefs_(prefs) {
    if (cardKey_)
        connect(cardKey_, &SaveLiquorMemberDrawerCardKey::mobileRemembered, this,
                &SaveLiquorCustomerInfoRp::setMemberAddMobile);
}

void SaveLiquorCustomerInfoRp::setMemberAddMobile(const QString& mobile) {
    memberAddMobile_ = mobile;
    emit changed();
}

Future<SaveLiquorCustomerInfoRp::Lookup> SaveLiquorCustomerInfoRp::memberSearch(const std::optional<QString>& mobile,
                                                                                const std::optional<QString>& qrToken,
                                                                                std::optional<qint64> memberId) {
    const auto store = savedBrandAndStore(prefs_);
    // Starting a lookup outdates those still running. If lookup 1 is waiting when lookup 2 starts,
    // choice_ is 2, so the answer to 1 is dropped whichever arrives first.
    const quint64 choice = ++choice_;
    Promise<Lookup> done;
    QPointer<SaveLiquorCustomerInfoRp> self(this);
    api_.memberSearch(memberLookupRequest(mobile, qrToken, memberId)).then(this, [self, store, choice, done](const Lookup& r) {
        // The deposit form went, or the terminal works for another store now,
        // or the cashier chose (or cleared) a member since this lookup began:
        // a slow lookup of a related order's member must not replace a pick
        // made in the drawer meanwhile.
        if (!self || savedBrandAndStore(self->prefs_) != store || self->choice_ != choice) {
            BaseApiModelEx<MemberSearchModel> dropped;
            dropped.code = -1;
            return done.resolve(Lookup::refused({-1, QString()}, dropped));
        }
        // A refusal or an answer without data skips this block: the held member, the view and the
        // kept mobile stay, and the caller gets the result as it came.
        if (const auto* a = r.taken(); a && a->data) {
            if (self->cardKey_) self->cardKey_->setMemberDrawerCardKey(u"detail"_s);
            self->member_ = *a->data;
            self->memberAddMobile_.clear();
            emit self->changed();
        }
        done.resolve(r);
    });
    return done.future();
}

Future<ApiOutcome<BaseApiModel>> SaveLiquorCustomerInfoRp::memberAdd(const AssistantMemberAddReq& req) {
    Promise<ApiOutcome<BaseApiModel>> done;
    QPointer<SaveLiquorCustomerInfoRp> self(this);
    api_.memberAdd(req).then(this, [self, req, done](const ApiOutcome<BaseApiModel>& r) {
        if (!self || !r.taken()) return done.resolve(r);
        // A registration answer carries no member, so the new one is fetched by its mobile. The
        // caller still receives the registration's own answer, not the lookup's.
        self->memberSearch(req.mobile).then(self, [self, r, done](const Lookup&) {
            if (self && self->cardKey_) self->cardKey_->setMemberDrawerCardKey(u"detail"_s);
            done.resolve(r);
        });
    });
    return done.future();
}

void SaveLiquorCustomerInfoRp::handleSelectedMemberInfoClear() {
    // Outdates a lookup still on its way, which would otherwise bring a member back after the
    // clear.
    ++choice_;
    if (cardKey_) cardKey_->setMemberDrawerCardKey(u"select"_s);
    member_ = pureMemberInfo();
    memberAddMobile_.clear();
    emit changed();
}

const Provider<SaveLiquorCustomerInfoRp> saveLiquorCustomerInfoRpProvider{
    "saveLiquorCustomerInfoRpProvider", [](ProviderScope& s) {
        return std::make_shared<SaveLiquorCustomerInfoRp>(s.read(saveLiquorMemberDrawerCardKeyProvider),
                                                          s.read(sharedPreferencesProvider));
    }};

}  // namespace kelo

#include "moc_saved_liquor_member.cpp"
