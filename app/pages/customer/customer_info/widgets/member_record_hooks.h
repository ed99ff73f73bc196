#pragma once
// Gives the member screens the dialogs of this module: the member detail's
// rows open the profile edit dialogs, the level tag the level dialog, the
// asset tiles the asset dialogs, and the customer 360 the member's coupons.
// Start-up calls it once on the root scope.
namespace kelo {

class ProviderScope;

void installMemberRecordDialogs(ProviderScope& scope);

}  // namespace kelo
