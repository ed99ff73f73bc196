#pragma once
// Which member a member screen works on, picked by the source route of the
// screen that opened it: the saved-liquor deposit's for
// "save_liquor/order-add", the customer page's for "/customer/manage", the
// sale's for any other route or none. The drawer's view key is the deposit's
// own for the deposit and the sale's otherwise. A MemberHolder is a handle:
// it owns nothing, and every call on a holder that went is a no-op (an empty
// member, a lookup refused with code -1).
//
//   MemberHolder holder = MemberHolder::of(scope, fromPath);
//   holder.watch(this, [this] { rebuild(); });
//   holder.memberSearch(std::nullopt, std::nullopt, row.id).then(this, ...);
#include "pages/customer/apis/customer_models.h"
#include "pages/customer/apis/member_search_model.h"
#include "request/api_outcome.h"
#include "request/models/base_api_model.h"
#include "utils/future.h"
#include "utils/result.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

namespace kelo {

class CheckStandNotifier;
class CustomerInfoRp;
class ProviderScope;
class SaveLiquorCustomerInfoRp;
class SaveLiquorMemberDrawerCardKey;

inline constexpr auto kSaveLiquorAddRoute = "save_liquor/order-add";
// The take-out and postpone pages' member drawers work on the sale's member.
inline constexpr auto kSaveLiquorTakeoutRoute = "save_liquor/order-takeout";
inline constexpr auto kSaveLiquorPostponeRoute = "save_liquor/order-postpone";
inline constexpr auto kCustomerManageRoute = "/customer/manage";

enum class MemberHolderKind { sale, savedLiquor, customerPage };
MemberHolderKind memberHolderKindOf(const QString& fromPath);

class MemberHolder {
public:
    using Lookup = ApiOutcome<BaseApiModelEx<MemberSearchModel>>;
    MemberHolder() = default;
    static MemberHolder of(ProviderScope* scope, const QString& fromPath);

    MemberHolderKind kind() const { return kind_; }
    bool valid() const;
    // The held member; the empty member when the holder went.
    MemberSearchModel member() const;
    qint64 memberId() const;
    // The drawer's view key: "select", "add" or "detail".
    QString cardKey() const;
    // A mobile of exactly 11 characters is kept to fill the registration form.
    void setCardKey(const QString& key, const std::optional<QString>& mobile = std::nullopt) const;
    // The number kept for the registration form, and forgetting it.
    QString memberAddMobile() const;
    void forgetMemberAddMobile() const;

    Future<Lookup> memberSearch(const std::optional<QString>& mobile, const std::optional<QString>& qrToken = std::nullopt,
                                std::optional<qint64> memberId = std::nullopt) const;
    Future<ApiOutcome<BaseApiModel>> memberAdd(const AssistantMemberAddReq& req) const;
    // The empty member and the search view (the sale announces it).
    void clear() const;

    // Runs `onChange` on `receiver` whenever the member or the view key
    // changes; the customer page's member is held while `receiver` lives.
    void watch(QObject* receiver, std::function<void()> onChange) const;
    // The object the held member lives on, for continuations that outlive
    // the screen that started them.
    QObject* context() const;

    // The sale, whatever the route (its card key serves the customer page).
    CheckStandNotifier* sale() const;
    // The customer page's and the deposit's holders, for their routes only.
    CustomerInfoRp* customerPage() const;
    SaveLiquorCustomerInfoRp* savedLiquor() const;

private:
    MemberHolderKind kind_ = MemberHolderKind::sale;
    QPointer<CheckStandNotifier> sale_;
    QPointer<CustomerInfoRp> customer_;
    QPointer<SaveLiquorCustomerInfoRp> liquor_;
    QPointer<SaveLiquorMemberDrawerCardKey> liquorKey_;
};

}  // namespace kelo
