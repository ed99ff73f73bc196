#include "pages/customer/customer_info/widgets/member_record_hooks.h"

#include "pages/customer/customer_info/member_overview.h"
#include "pages/customer/customer_info/widgets/member_asset_dialogs.h"
#include "pages/customer/customer_info/widgets/member_edit_dialogs.h"
#include "pages/customer/customer_info/widgets/member_assets/member_card_manage.h"
#include "pages/customer/customer_info/widgets/member_assets/member_collect_dialogs.h"
#include "pages/customer/customer_info/widgets/member_assets/member_coupon_manage.h"
#include "pages/customer/customer_info/widgets/member_assets/member_gift_manage.h"
#include "pages/customer/customer_360/dialog_smart_coupon.h"
#include "pages/customer/state/customer_info_rp.h"
#include "provider/app_wide/app_state_providers.h"
#include "widgets/common/kelo_navigator.h"
#include "pages/customer/member_lookup/member_detail_view.h"
#include "provider/provider_scope.h"

namespace kelo {

void installMemberRecordDialogs(ProviderScope& scope) {
    MemberEditDialogs edits;
    edits.open = [](const QWidget* context, MemberEditField field, const MemberSearchModel& member,
                    std::function<Future<bool>()> onSuccess) {
        return openMemberEditDialog(context, field, member, std::move(onSuccess));
    };
    scope.read(memberEditDialogsProvider)->setState(std::move(edits));

    MemberAssetDialogs assets;
    // The panel checks the edit rights first and reads the member (or the
    // collect-points standing) again when a dialog closes with 1; the card
    // and coupon dialogs read the member themselves after each change.
    assets.open = [](const QWidget* context, MemberAssetKind kind, const MemberSearchModel& member,
                     const MemberAssetContext& opener) -> Future<DialogResult> {
        ProviderScope* scope = ProviderScope::of(context);
        QPointer<CustomerInfoRp> info(scope ? scope->read(customerInfoRpProvider) : nullptr);
        std::function<Future<bool>()> refresh = opener.refresh;
        if (!refresh)
            refresh = [info, id = member.id]() -> Future<bool> {
                if (!info || info->member().id != id) return Future<bool>::ready(false);
                return info->memberSearch(std::nullopt, std::nullopt, id).map([](const auto& r) { return r.taken() != nullptr; });
            };
        auto show = [context](QWidget* dialog) { return toDialogResult(KeloNavigator::showDialog(context, dialog)); };
        switch (kind) {
        // Opened by a panel, the new level is read back through the panel's
        // holder (the drawer's member is the sale's); without a panel the
        // dialog writes it into the customer page's member.
        case MemberAssetKind::level: return openMemberLevelDialog(context, member, opener.refresh ? refresh : MemberEditSuccess{});
        case MemberAssetKind::balance:
            return show(new DialogStoreBalance(
                member.id, refresh, opener.openRecord,
                scope && scope->read(accountPermRpProvider)->has(QStringLiteral("CheckstandCustomer.storedOrder")),
                scope && scope->read(accountPermRpProvider)->has(QStringLiteral("CheckstandCustomer.stored"))));
        case MemberAssetKind::credit: return show(new DialogCreditEdit(member.id, member.credit));
        case MemberAssetKind::card: return show(new DialogCardManage(member.id, refresh, opener.fromPath));
        case MemberAssetKind::coupon: return show(new DialogCouponManage(member.id, refresh));
        case MemberAssetKind::gift: return show(new DialogGiftManage(member.id));
        case MemberAssetKind::collect:
            if (!opener.collect) return Future<DialogResult>::ready(std::nullopt);
            return show(new DialogCollectManage(member.id, *opener.collect));
        }
        return Future<DialogResult>::ready(std::nullopt);
    };
    scope.read(memberAssetDialogsProvider)->setState(std::move(assets));

    // The smart-coupon dialog and the strategy card open the member's coupons.
    CustomerCouponHooks coupons;
    coupons.couponManage = [](const QWidget* context, qint64 memberId, std::function<Future<bool>()> refresh) {
        return toDialogResult(KeloNavigator::showDialog(context, new DialogCouponManage(memberId, std::move(refresh))));
    };
    scope.read(customerCouponHooksProvider)->setState(std::move(coupons));
}

}  // namespace kelo
