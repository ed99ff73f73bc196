#pragma once
// The definition side of the envelopes with one fixed payload: include it in
// the .cpp that defines them (see interface_model.h).
//
//   KELO_INTERFACE_DEFINE(StoreInfoInterface)
#include "request/models/interface_model.h"
#include "utils/json/model_def.h"
