#pragma once
// The desk editor's request: a new desk starts in the area the page shows
// (-1 all desks, 0 unassigned), enabled, without capacity; a saved one is
// checked name first, then capacity 1 to 99, and goes out with 0 for none.
#include "pages/desk/api/desk_no_manage_api.h"

namespace kelo {

enum class DeskNoEditorFault { none, titleRequired, holdNumInvalid };

DeskNoSaveReq deskNoEditorDefault(qint64 currentAreaId);
// The tapped desk as the editor shows it: capacity 0 as an empty field.
DeskNoSaveReq deskNoEditorOf(const BrandStoreDeskListItem& desk);
DeskNoEditorFault deskNoEditorCheck(const DeskNoSaveReq& req);
// The body sent: capacity 0 when none, area name and store id null.
DeskNoSaveReq deskNoEditorBody(DeskNoSaveReq req);

}  // namespace kelo
