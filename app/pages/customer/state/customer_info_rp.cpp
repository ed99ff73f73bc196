/*
 * Looks members up through the API and holds the one on show as notifier state. An answer with
 * data replaces that state, and a member not found by mobile or id empties it. A refresh drops its
 * answer if the member, brand or store has changed meanwhile, and adding a member runs a lookup
 * and then turns the tab to the detail page. Screens register with hold(), and when the last of
 * them is destroyed the member is cleared. Callbacks check a QPointer to the notifier before they
 * touch it.
 */
#include "pages/customer/state/customer_info_rp.h"

#include "provider/providers.h"
#include "utils/json/model.h"
#include "utils/preference_store.h"

namespace kelo {

using namespace Qt::StringLiterals;

// 0 stands for an id that is not saved, and for both when there is no store to read.
std::pair<qint64, qint64> savedBrandAndStore(const PreferenceStore* prefs) {
    if (!prefs) return {0, 0};
    return {prefs->getInt(u"KELO_BRAND_ID"_s).value_or(0), prefs->getInt(u"KELO_STORE_ID"_s).value_or(0)};
}

std::pair<qint64, qint64> savedBrandAndStore(ProviderScope* scope) {
    return savedBrandAndStore(scope ? scope->read(sharedPreferencesProvider) : nullptr);
}

// Sends one key only: the mobile before the token, the token before the id. An empty mobile that
// is set still wins, and with nothing given the id is 0.
AssistantMemberReq memberLookupRequest(const std::optional<QString>& mobile, const std::optional<QString>& qrToken,
                                       std::optional<qint64> memberId) {
    AssistantMemberReq req;
    if (mobile) req.mobile = *mobile;
    else if (qrToken) req.qrToken = *qrToken;
    else req.memberId = memberId.value_or(0);
    return req;
}

namespace {

// Every change is a new record, never one shared with another holder.
MemberSearchModel freshCopy(const MemberSearchModel& m) {
    // If the copy fails, the record itself is returned, so the caller always gets a member.
    Result<MemberSearchModel> copied = json::copy(m);
    return copied ? *copied : m;
}

}  // namespace

const Provider<CustomerTabKey> customerTabKeyProvider{
    "customerTabKeyProvider", [](ProviderScope&) { return std::make_shared<CustomerTabKey>(); }};

// The tab key and the preferences are kept as plain pointers; either may be null and is checked
// where it is used.
CustomerInfoRp::CustomerInfoRp(CustomerTabKey* tabKey, PreferenceStore* prefs, MemberSearchModel initial, QObject* parent)
    : StateNotifier(freshCopy(initial), parent), tabKey_(tabKey), prefs_(prefs) {}

CustomerInfoRp::~CustomerInfoRp() = default;

// Each call counts once and is paid back when that watcher is destroyed, so holding the same
// watcher twice counts twice.
void CustomerInfoRp::hold(QObject* watcher) {
    if (!watcher) return;
    ++holders_;
    QPointer<CustomerInfoRp> self(this);
    connect(watcher, &QObject::destroyed, this, [self, watcher] {
        if (!self) return;
        // The watcher is half gone here (a widget emits this before its
        // children go, its own connections still live): letting go may empty
        // the member, and neither it nor its parts may rebuild on that.
        disconnect(self, nullptr, watcher, nullptr);
        for (QObject* part : watcher->findChildren<QObject*>()) disconnect(self, nullptr, part, nullptr);
        self->release();
    });
}

// With two holders the first to go leaves 1 and the member stays; the second leaves 0 and clears
// it. An id of 0 is already empty, so no change is announced.
void CustomerInfoRp::release() {
    if (--holders_ > 0) return;
    holders_ = 0;
    // Nobody shows the member any more: the next screen starts afresh.
    if (state().id != 0) setState(pureMemberInfo());
}

Future<CustomerInfoRp::Lookup> CustomerInfoRp::memberSearch(const std::optional<QString>& mobile,
                                                            const std::optional<QString>& qrToken,
                                                            std::optional<qint64> memberId, bool showMsg) {
    const AssistantMemberReq req = memberLookupRequest(mobile, qrToken, memberId);
    // Follows the order in memberLookupRequest: a token given along with a mobile was not used. A
    // token that finds nobody leaves the current member in place.
    const bool byToken = !mobile && qrToken;
    Promise<Lookup> done;
    QPointer<CustomerInfoRp> self(this);
    // Overlapping lookups are not ordered: the last answer wins.
    api_.memberSearch(req, showMsg).then(this, [self, byToken, done](const Lookup& r) {
        if (self) {
            if (const auto* a = r.taken(); a && a->data) self->setState(*a->data);
            else if (r.refusal() && r.refusal()->code == CustomerApi::kMemberNotFoundCode && !byToken)
                self->setState(pureMemberInfo());
        }
        // Resolved whatever the outcome, and after the state is set, so whoever waits already sees
        // the new member.
        done.resolve(r);
    });
    return done.future();
}

Future<Result<void>> CustomerInfoRp::refreshCurrentMember(qint64 memberId) {
    // A member who is not on show needs no refresh: success, without a request.
    if (memberId != state().id) return Future<Result<void>>::ready(Result<void>{});
    // Noted before the request goes out, to be compared when the answer comes.
    const auto store = savedBrandAndStore(prefs_);
    Promise<Result<void>> done;
    QPointer<CustomerInfoRp> self(this);
    AssistantMemberReq req;
    req.memberId = memberId;
    api_.memberSearch(req, false).then(this, [self, memberId, store, done](const Lookup& r) {
        // Another member, brand or store by now: the answer is not for this page.
        if (!self || self->state().id != memberId || savedBrandAndStore(self->prefs_) != store)
            return done.resolve(Result<void>{});
        if (const auto* a = r.taken(); a && a->data) {
            self->setState(*a->data);
            return done.resolve(Result<void>{});
        }
        const Refusal* no = r.refusal();
        // The text comes from the refusal, else from the unknown outcome, else from an accepted
        // answer without data. The member on show stays as it was.
        done.resolve(Error::io(no ? no->message : r.unknown() ? r.unknown()->told : r.taken()->msg));
    });
    return done.future();
}

void CustomerInfoRp::handleSelectedMemberInfoUpdate(const QString& key, const QVariant& value) {
    // Works on a copy of the state. An unknown key changes no field but still sets the state, and
    // text that is no number turns into 0 for levelId and sex.
    MemberSearchModel m = state();
    if (key == u"levelName") m.levelName = value.toString();
    else if (key == u"levelId") m.levelId = value.toLongLong();
    else if (key == u"name") m.name = value.toString();
    else if (key == u"sex") m.sex = value.toLongLong();
    else if (key == u"birthday") m.birthday = value.toString();
    setState(freshCopy(m));
}

void CustomerInfoRp::handleSelectedMemberInfoClear() { setState(pureMemberInfo()); }

Future<ApiOutcome<BaseApiModel>> CustomerInfoRp::memberAdd(const AssistantMemberAddReq& req) {
    Promise<ApiOutcome<BaseApiModel>> done;
    QPointer<CustomerInfoRp> self(this);
    api_.memberAdd(req).then(this, [self, req, done](const ApiOutcome<BaseApiModel>& r) {
        if (!self || !r.taken()) return done.resolve(r);
        // The new member is fetched by the mobile just added. The tab turns to the detail page
        // even if this lookup fails, and the caller gets the outcome of the add, not of the
        // lookup.
        self->memberSearch(req.mobile).then(self, [self, r, done](const Lookup&) {
            if (self && self->tabKey_) self->tabKey_->set(CustomerManagerPage::detail);
            done.resolve(r);
        });
    });
    return done.future();
}

const Provider<CustomerInfoRp> customerInfoRpProvider{"customerInfoRpProvider", [](ProviderScope& s) {
    return std::make_shared<CustomerInfoRp>(s.read(customerTabKeyProvider), s.read(sharedPreferencesProvider));
}};

}  // namespace kelo

#include "moc_customer_info_rp.cpp"
