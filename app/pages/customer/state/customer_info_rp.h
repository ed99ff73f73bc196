#pragma once
// The customer page's member and what the page shows.
//
// CustomerInfoRp holds the member the customer page works on: its search,
// record tabs, member drawer and member card read it. A lookup by mobile or id
// that the back-end answers "member not found" (104401) empties it, so no
// screen keeps showing a member that is gone; any other failure leaves it.
// The member is held while something watches it (hold()): when the last
// watcher goes, the next one starts from the empty member.
//
//   CustomerInfoRp* page = scope->read(customerInfoRpProvider);
//   page->hold(this);
//   connect(page, &Notifier::changed, this, &CustomerPage::rebuild);
//   page->memberSearch(u"13800000001"_s);
#include "pages/customer/apis/customer_api.h"
#include "pages/customer/apis/customer_models.h"
#include "pages/customer/apis/member_search_model.h"
#include "provider/notifier.h"
#include "provider/provider_scope.h"
#include "utils/future.h"
#include "utils/result.h"

#include <QPointer>
#include <QVariant>

#include <optional>
#include <utility>

namespace kelo {

class PreferenceStore;

// The brand and the store the terminal works for (0 when not saved): a step
// that waited drops its result when either changed meanwhile.
std::pair<qint64, qint64> savedBrandAndStore(ProviderScope* scope);
std::pair<qint64, qint64> savedBrandAndStore(const PreferenceStore* prefs);

// The lookup request with exactly one key: the mobile when given, else the
// QR token when given, else the member id.
AssistantMemberReq memberLookupRequest(const std::optional<QString>& mobile, const std::optional<QString>& qrToken,
                                       std::optional<qint64> memberId);

// What the customer page's body shows.
enum class CustomerManagerPage { select, detail, storedOrder, memberCardOrder, giftCardOrder, payCodeOrder };

class CustomerTabKey : public StateNotifier<CustomerManagerPage> {
public:
    explicit CustomerTabKey(CustomerManagerPage initial = CustomerManagerPage::select) : StateNotifier(initial) {}
    void set(CustomerManagerPage page) {
        if (page != state()) setState(page);
    }
};
extern const Provider<CustomerTabKey> customerTabKeyProvider;

class CustomerInfoRp : public StateNotifier<MemberSearchModel> {
    Q_OBJECT
public:
    using Lookup = ApiOutcome<BaseApiModelEx<MemberSearchModel>>;
    // `tabKey` is the page key a registration turns to the detail view;
    // `initial` the member a page opened for one starts from.
    CustomerInfoRp(CustomerTabKey* tabKey, PreferenceStore* prefs, MemberSearchModel initial = pureMemberInfo(),
                   QObject* parent = nullptr);
    ~CustomerInfoRp() override;

    const MemberSearchModel& member() const { return state(); }

    // Keeps the member while `watcher` lives. As it goes it and its children
    // hear no more of this holder, so the emptied member rebuilds nothing of it.
    void hold(QObject* watcher);
    int holders() const { return holders_; }

    // Looks a member up by exactly one of mobile, QR token or id (in that
    // order) and holds it; answers the envelope whatever it says.
    Future<Lookup> memberSearch(const std::optional<QString>& mobile, const std::optional<QString>& qrToken = std::nullopt,
                                std::optional<qint64> memberId = std::nullopt, bool showMsg = true);
    // Reads the shown member again after its assets changed. Nothing for
    // another member; an answer for a member, brand or store no longer shown
    // is dropped (ok); a refused read is the back-end's message.
    Future<Result<void>> refreshCurrentMember(qint64 memberId);
    // Patches one field after an edit ("levelName", "levelId", "name", "sex",
    // "birthday"; any other key patches nothing) and publishes a fresh copy.
    void handleSelectedMemberInfoUpdate(const QString& key, const QVariant& value);
    void handleSelectedMemberInfoClear();
    // Registers a member; on success holds it (found by its mobile) and
    // turns the page to its detail view.
    Future<ApiOutcome<BaseApiModel>> memberAdd(const AssistantMemberAddReq& req);

private:
    void release();

    CustomerApi api_;
    QPointer<CustomerTabKey> tabKey_;
    PreferenceStore* prefs_ = nullptr;
    int holders_ = 0;
};
extern const Provider<CustomerInfoRp> customerInfoRpProvider;

}  // namespace kelo
