#pragma once
// Moved: the member API is the member area's own.
#include "pages/customer/apis/customer_api.h"
