#include "pages/customer/customer_info/widgets/member_record_hooks.h"

#include "pages/customer/customer_info/member_overview.h"
#include "pages/customer/customer_info/widgets/member_edit_dialogs.h"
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
    assets.open = [](const QWidget* context, MemberAssetKind kind, const MemberSearchModel& member,
                     std::function<void(CustomerOrderType)>) -> Future<DialogResult> {
        if (kind == MemberAssetKind::level) return openMemberLevelDialog(context, member, {});
        return Future<DialogResult>::ready(std::nullopt);
    };
    scope.read(memberAssetDialogsProvider)->setState(std::move(assets));
}

}  // namespace kelo
