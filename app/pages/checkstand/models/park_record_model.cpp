/*
 * Maps a parked order to and from its JSON text and makes the record that stands for no selection.
 */
#include "pages/checkstand/models/park_record_model.h"

#include "utils/json/model_def.h"

namespace kelo {

GoodsTemporaryListStruct GoodsTemporaryListStruct::emptySelection() {
    GoodsTemporaryListStruct out;
    // Set by hand, as the member's own default is 0 while no discount is a rate of 1.
    out.discountRights = 1.0;
    out.id = -1;
    out.remark = QString();
    return out;
}

KELO_JSON_DEFINE(GoodsTemporaryListStruct) {
    KELO_FIELDS(count, createTime, discountRights, id);
    KELO_DEFAULTS(list);
    KELO_FIELDS(memberId, number, remark, packPrice, preferentialAmount, totalPrice, localizeCartInfo,
                localizeRemarkInfo, orderType, numberPlate, isAutoPlateNumber, selectedOrderDiscount,
                selectedGoodsDiscount);
}

}  // namespace kelo
