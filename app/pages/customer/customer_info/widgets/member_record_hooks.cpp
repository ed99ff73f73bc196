#include "pages/customer/customer_info/widgets/member_record_hooks.h"

#include "pages/customer/customer_info/member_overview.h"
#include "pages/customer/customer_info/widgets/member_asset_dialogs.h"
#include "pages/customer/customer_info/widgets/member_edit_dialogs.h"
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
    // The panel checks the edit rights first and reads the member again when
    // a dialog closes with 1.
    assets.open = [](const QWidget* context, MemberAssetKind kind, const MemberSearchModel& member,
                     std::function<void(CustomerOrderType)> openRecord) -> Future<DialogResult> {
        ProviderScope* scope = ProviderScope::of(context);
        QPointer<CustomerInfoRp> info(scope ? scope->read(customerInfoRpProvider) : nullptr);
        auto refresh = [info, id = member.id]() -> Future<bool> {
            if (!info || info->member().id != id) return Future<bool>::ready(false);
            return info->memberSearch(std::nullopt, std::nullopt, id).map([](const auto& r) { return r && r->code == 0; });
        };
        switch (kind) {
        case MemberAssetKind::level: return openMemberLevelDialog(context, member, {});
        case MemberAssetKind::balance:
            return toDialogResult(KeloNavigator::showDialog(
                context, new DialogStoreBalance(member.id, refresh, openRecord,
                                                scope && scope->read(accountPermRpProvider)->has(
                                                             QStringLiteral("CheckstandCustomer.storedOrder")))));
        case MemberAssetKind::credit:
            return toDialogResult(KeloNavigator::showDialog(context, new DialogCreditEdit(member.id, member.credit)));
        default: return Future<DialogResult>::ready(std::nullopt);
        }
    };
    scope.read(memberAssetDialogsProvider)->setState(std::move(assets));
}

}  // namespace kelo
