#pragma once
// The thinnest forms of what the business components need of areas that have
// not landed yet, in one place; each owner replaces its part here with the
// real one:
//   (none left: every area the components need has landed).
// They live in their own namespace so that they never clash with the real
// ones while those land.
#include "provider/notifier.h"
#include "provider/provider_scope.h"
#include "request/models/base_api_model.h"
#include "request/models/interface_model.h"
#include "utils/future.h"
#include "utils/json/json.h"
#include "utils/json/model.h"
#include "utils/result.h"
#include "utils/seam.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace kelo::standin {

}  // namespace kelo::standin
