/*
 * Judges a closed page's result by its stored type first, so an invalid QVariant or an unrelated
 * type counts as unpaid.
 */
#include "pages/customer/member_info/member_sale_pages.h"

#include "pages/settlement/flow/settlement_types.h"

namespace kelo {

bool isMemberDepositSuccess(const QVariant& result) {
    if (result.typeId() == QMetaType::QString) return result.toString() == u"success";
    if (result.typeId() == QMetaType::Int) return result.toInt() == int(PayStatus::succeed);
    return false;
}

}  // namespace kelo
