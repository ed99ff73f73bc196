#pragma once
// The member of a saved-liquor deposit and the view key of the member drawer
// that the deposit form opens: the deposit keeps a member of its own, apart
// from the sale's. A lookup answered after the brand or the store changed,
// or after the holder went, or after a later lookup or a clear, changes
// nothing and answers code -1.
//
//   SaveLiquorCustomerInfoRp* liquor = scope->read(saveLiquorCustomerInfoRpProvider);
//   liquor->memberSearch(u"13800000001"_s);
#include "pages/customer/apis/customer_api.h"
#include "pages/customer/apis/customer_models.h"
#include "pages/customer/apis/member_search_model.h"
#include "provider/notifier.h"
#include "provider/provider_scope.h"
#include "utils/future.h"
#include "utils/result.h"

#include <QPointer>

#include <optional>

namespace kelo {

class PreferenceStore;

// "select", "add" or "detail".
class SaveLiquorMemberDrawerCardKey : public StateNotifier<QString> {
    Q_OBJECT
public:
    SaveLiquorMemberDrawerCardKey() : StateNotifier(QStringLiteral("select")) {}
    // A mobile of exactly 11 characters is kept to fill the registration form.
    void setMemberDrawerCardKey(const QString& key, const std::optional<QString>& mobile = std::nullopt);

signals:
    void mobileRemembered(const QString& mobile);
};
extern const Provider<SaveLiquorMemberDrawerCardKey> saveLiquorMemberDrawerCardKeyProvider;

class SaveLiquorCustomerInfoRp : public Notifier {
    Q_OBJECT
public:
    using Lookup = ApiOutcome<BaseApiModelEx<MemberSearchModel>>;
    SaveLiquorCustomerInfoRp(SaveLiquorMemberDrawerCardKey* cardKey, PreferenceStore* prefs, QObject* parent = nullptr);

    const MemberSearchModel& member() const { return member_; }
    // The number typed in the search, to fill the registration form.
    const QString& memberAddMobile() const { return memberAddMobile_; }
    void setMemberAddMobile(const QString& mobile);

    Future<Lookup> memberSearch(const std::optional<QString>& mobile, const std::optional<QString>& qrToken = std::nullopt,
                                std::optional<qint64> memberId = std::nullopt);
    Future<ApiOutcome<BaseApiModel>> memberAdd(const AssistantMemberAddReq& req);
    void handleSelectedMemberInfoClear();

private:
    CustomerApi api_;
    QPointer<SaveLiquorMemberDrawerCardKey> cardKey_;
    PreferenceStore* prefs_ = nullptr;
    MemberSearchModel member_ = pureMemberInfo();
    QString memberAddMobile_;
    quint64 choice_ = 0;  // counts the cashier's choices; only the latest lookup's answer is taken
};
extern const Provider<SaveLiquorCustomerInfoRp> saveLiquorCustomerInfoRpProvider;

}  // namespace kelo
