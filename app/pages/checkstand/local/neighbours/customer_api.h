#pragma once
// The two member endpoints of a sale: search and add.
#include "pages/checkstand/local/neighbours/member_search_model.h"
#include "request/models/base_api_model.h"
#include "utils/future.h"
#include "utils/result.h"

namespace kelo {

class CustomerApi {
public:
    // GET member/assistantMember with the one filled key of the query.
    Future<Result<BaseApiModelEx<MemberSearchModel>>> memberSearch(const AssistantMemberReq& req, bool showMsg = true) const;
    // POST member/assistantMemberAdd.
    Future<Result<BaseApiModel>> memberAdd(const AssistantMemberAddReq& req) const;
};

}  // namespace kelo
