#pragma once
// The definition side of the envelopes with one fixed payload (the models
// named …Interface): a model deriving from BaseApiModel with one member
// `data`, an std::optional of the payload. The writer emits "code", "msg",
// "data"; the reader reads "data" first (absent or null give no payload),
// then "code" and "msg".
//
//   KELO_INTERFACE_DEFINE(StoreInfoInterface)
#include "request/models/base_api_model.h"
#include "utils/json/model_def.h"

#define KELO_INTERFACE_DEFINE(Type)     \
    KELO_JSON_DEFINE(Type) {            \
        KELO_BASE(::kelo::BaseApiModel) \
        KELO_FIELDS(data)               \
        KELO_READ_FIRST(data)           \
    }
