#pragma once
// The envelopes with one fixed payload (the models named …Interface): a
// model deriving from BaseApiModel with one member `data`, the payload or
// nothing. The writer emits "code", "msg", "data"; the reader reads "data"
// first (absent or null give no payload), then "code" and "msg".
//
//   // header
//   KELO_INTERFACE_MODEL(StoreInfoInterface, StoreInfoModel)
//   // .cpp, with request/models/interface_model_def.h
//   KELO_INTERFACE_DEFINE(StoreInfoInterface)
#include "request/models/base_api_model.h"

#include <optional>

#define KELO_INTERFACE_MODEL(Type, Data)      \
    struct Type : ::kelo::BaseApiModel {      \
        std::optional<Data> data;             \
        KELO_JSON_MODEL(Type)                 \
    };

#define KELO_INTERFACE_DEFINE(Type)     \
    KELO_JSON_DEFINE(Type) {            \
        KELO_BASE(::kelo::BaseApiModel) \
        KELO_FIELDS(data)               \
        KELO_READ_FIRST(data)           \
    }
