#pragma once
// The desk in service and the desk's open order are the desk console's own
// records; this header only leads there until its last include is gone.
#include "pages/desk/api/desk_models.h"
