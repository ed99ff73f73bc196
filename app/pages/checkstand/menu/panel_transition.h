#pragma once
// The panels' transition is the UI kit's.
#include "widgets/common/kelo_panel_transition.h"
