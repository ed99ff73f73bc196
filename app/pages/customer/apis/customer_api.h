#pragma once
// The member area's client of the back-end: member lookup and registration,
// profile and asset edits, level, balance and collect-point queries, the
// customer 360 calls, and the member log, asset and order lists.
//
// Stateless; make instances freely. Each method sends one request through
// KeloHttpManager and completes with the answer read by its model's reader.
// A non-zero code is no error here: the envelope carries it (104401 from the
// lookup means no such member), and so does a transport failure, as the
// client's local code and text. The future fails only when the client gave
// no body or the answer cannot be read; nothing retries, caches or catches.
//
//   CustomerApi().memberSearch(req, false).then(this, [this](const Result<BaseApiModelEx<MemberSearchModel>>& r) {
//       if (!r || r->code != 0 || !r->data) return;
//       ...
//   });
#include "pages/customer/apis/customer_models.h"
#include "pages/customer/apis/member_search_model.h"
#include "request/models/base_api_model.h"
#include "utils/future.h"
#include "utils/result.h"

namespace kelo {

class CustomerApi {
public:
    // The lookup's code for a member that does not exist.
    static constexpr qint64 kMemberNotFoundCode = 104401;

    // --- Lookup and registration -------------------------------------------
    // GET member/assistantMember; the query always carries the three keys.
    Future<Result<BaseApiModelEx<MemberSearchModel>>> memberSearch(const AssistantMemberReq& req,
                                                                   bool showMsg = true) const;
    // POST member/assistantMemberAdd; the answer carries no member.
    Future<Result<BaseApiModel>> memberAdd(const AssistantMemberAddReq& req) const;

    // Member log, asset and order list queries

    // (end of the list queries)
};

}  // namespace kelo
