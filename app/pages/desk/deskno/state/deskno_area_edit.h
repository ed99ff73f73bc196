#pragma once
// The current-area editor's save: the area the desk-number page shows moves
// to `floorId` and gets `name` at the back-end; on success "Updated" shows,
// the area shown takes the new name and floor in place, and the page's area
// counts and the panel's desks and tabs reload. False leaves all as it was.
//
//   deskNoCurrentAreaEdit(scope, floorId, name).then(this, [this](bool ok) { if (ok) close(); });
#include "provider/provider_scope.h"
#include "utils/future.h"

#include <QString>

namespace kelo {

Future<bool> deskNoCurrentAreaEdit(ProviderScope& scope, qint64 floorId, const QString& name);

}  // namespace kelo
