/*
 * Names, for each of the four ticket models, the fields that travel as JSON, by way of the macro
 * that pairs with KELO_JSON_MODEL in the struct.
 */
#include "pages/verify/api/verify_models.h"

#include "utils/json/model_def.h"

namespace kelo {

// Each list holds all the fields of its struct under the back-end's own key names; a field added
// to a struct belongs here too, and so do the test fixtures' keys.
KELO_JSON_FIELDS(TicketVerifyDetailModel, activitySubtitle, activityThumb, activityTitle, allVerifyNum, buyerMobile,
                 buyerName, id, sessionDate, sessionTimeInterval, sessionWeek, storeAddress, storeName,
                 surplusVerifyNum, ticketNumber, ticketTitle, ticketDesc, unitPrice, salesMethod)
KELO_JSON_FIELDS(ActivityReservationTicketVerifyRecordItem, activityTitle, id, memberMobile, memberNickname,
                 ticketNumber, ticketStallTitle, userMobile, userName, verifyNum, verifyTime, state)
KELO_JSON_FIELDS(TicketVerifyRecordModel, count, list)
KELO_JSON_FIELDS(TicketRecordDetailModel, activitySubtitle, activityThumb, activityTitle, buyerMobile, buyerName, id,
                 memberMobile, memberNickname, sessionDate, sessionTimeInterval, sessionWeek, storeAddress, storeName,
                 ticketDesc, ticketNumber, ticketTitle, unitPrice, userMobile, userName, verifyNum, verifyTime,
                 salesMethod, canCancel, state, refundTime, refundUserMobile, refundUserName)

}  // namespace kelo
