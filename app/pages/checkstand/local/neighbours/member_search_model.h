#pragma once
// Moved: the member record is the member area's own.
#include "pages/customer/apis/member_search_model.h"
