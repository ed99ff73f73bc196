#pragma once
// The outcome of a request of another area's API whose road still answers
// with the envelope (a refusal's code in it, no envelope for an answer that
// did not read): the same envelope as taken or refused, none as unknown. A
// road that answers with the outcome already is taken as it is, so a caller
// reads either the same way.
//
//   list = [api](Req& q) { return envelopeOutcome(api->orderListGetV2(q)); };
#include "request/api_outcome.h"
#include "utils/future.h"
#include "utils/result.h"

namespace kelo {

template <typename E>
Future<ApiOutcome<E>> envelopeOutcome(Future<ApiOutcome<E>> answer) {
    return answer;
}

template <typename E>
Future<ApiOutcome<E>> envelopeOutcome(const Future<Result<E>>& answer) {
    return answer.map([](const Result<E>& r) {
        if (!r) return ApiOutcome<E>::unknown({.told = r.error().message});
        if (r->code != 0) return ApiOutcome<E>::refused({r->code, r->msg}, *r);
        return ApiOutcome<E>::taken(*r);
    });
}

}  // namespace kelo
