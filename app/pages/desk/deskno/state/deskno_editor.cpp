/*
 * Prepares the request for one desk: a default or a saved desk fills it, deskNoEditorCheck names
 * its first fault, and deskNoEditorBody makes the form that is sent.
 */
#include "pages/desk/deskno/state/deskno_editor.h"

namespace kelo {

DeskNoSaveReq deskNoEditorDefault(qint64 currentAreaId) {
    DeskNoSaveReq req;
    req.areaId = currentAreaId;
    return req;
}

DeskNoSaveReq deskNoEditorOf(const BrandStoreDeskListItem& desk) {
    DeskNoSaveReq req;
    req.areaId = desk.areaId;
    // A stored 0 stays empty, because deskNoEditorCheck would refuse it as a capacity.
    // deskNoEditorBody turns empty back into 0.
    if (desk.holdNum != 0) req.holdNum = desk.holdNum;
    req.id = desk.id;
    req.remark = desk.remark;
    req.status = desk.status;
    req.title = desk.title;
    return req;
}

DeskNoEditorFault deskNoEditorCheck(const DeskNoSaveReq& req) {
    if (req.title.isEmpty()) return DeskNoEditorFault::titleRequired;
    if (req.holdNum && (*req.holdNum < 1 || *req.holdNum > 99)) return DeskNoEditorFault::holdNumInvalid;
    return DeskNoEditorFault::none;
}

DeskNoSaveReq deskNoEditorBody(DeskNoSaveReq req) {
    req.holdNum = req.holdNum.value_or(0);
    req.areaName.reset();
    req.storeId.reset();
    return req;
}

}  // namespace kelo
