/*
 * Changes the checkout's side state in place, so a later read of bookingTimeFor, the print flags
 * or the offers sees the new values.
 */
#include "pages/settlement/flow/checkout_services.h"

namespace kelo {

void CheckoutSideState::setBookingTime(bool dineIn, const QString& text) {
    if (dineIn) eatInBookingTime->setBookingTime(text);
    else selfFetchBookingTime->setBookingTime(text);
}

void CheckoutSideState::setGoodsRemark(const QString& uuid, const QString& remark) {
    for (auto& r : goodsRemarks) {
        // A known uuid keeps its place in the list, and an empty remark is stored like any other.
        if (r.uuid == uuid) {
            r.remark = remark;
            return;
        }
    }
    goodsRemarks.append({uuid, remark});
}

void CheckoutSideState::startVisit() {
    // New objects are made rather than the old ones reset, so a pointer taken before the visit
    // still refers to the earlier choice and no longer affects payPrintFlag or depositPrintFlag.
    isPrint = std::make_shared<IsPrintRp>();
    depositPrint = std::make_shared<DepositPrintRp>();
    exchangeGoodsId = 0;
    exchangeOffers.clear();
}

void CheckoutSideState::setExchangeOffers(qint64 activityId, QList<SaleExchangeGoodsListItem> offers) {
    for (auto& offer : offers) {
        offer.num = 0;
        QList<GoodsExtraStruct> selection;
        for (auto& group : offer.attributeList) {
            bool any = false;
            for (const auto& value : group.values) {
                if (value.selected != true) continue;
                selection.append(value);
                any = true;
            }
            // The default counts only in a group with nothing selected: with values 5 and 7 and
            // default 5, a selected 7 gives just 7, otherwise 5 is marked and added. A default
            // that matches no value adds nothing.
            if (any) continue;
            for (auto& value : group.values) {
                if (value.id != group.defaultId) continue;
                value.selected = true;
                selection.append(value);
                break;
            }
        }
        offer.selectedAttrs = selection;
    }
    exchangeGoodsId = activityId;
    exchangeOffers = std::move(offers);
}

}  // namespace kelo
