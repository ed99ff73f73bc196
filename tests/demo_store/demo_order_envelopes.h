#pragma once
// The order API's outcome as the demo store's own tests read it: the
// envelope the store answered with (taken or refused), or the error of an
// answer that never came or did not read. The store is what they check.
//
//   ASSERT_EQ(await(envelopeOf(OrderApi().orderAccept(body)))->code, 0);
#include "request/api_outcome.h"
#include "utils/future.h"
#include "utils/result.h"

namespace kelo::demo {

template <typename T>
Future<Result<T>> envelopeOf(const Future<ApiOutcome<T>>& outcome) {
    return outcome.map([](const ApiOutcome<T>& r) -> Result<T> {
        if (const T* answer = r.answer()) return *answer;
        if (const Refusal* no = r.refusal()) {
            T refused;
            refused.code = no->code;
            refused.msg = no->message;
            return refused;
        }
        return Error::io(r.unknown()->told);
    });
}

}  // namespace kelo::demo
