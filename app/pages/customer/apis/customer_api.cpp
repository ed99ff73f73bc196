#include "pages/customer/apis/customer_api.h"

#include "request/api_call.h"

namespace kelo {

Future<Result<BaseApiModelEx<MemberSearchModel>>> CustomerApi::memberSearch(const AssistantMemberReq& req,
                                                                            bool showMsg) const {
    return apiCall<BaseApiModelEx<MemberSearchModel>>(QStringLiteral("api/store/v1/assistant/member/assistantMember"),
                                                      KeloHttpMethod::get, {}, req.toJson().toObject(), showMsg);
}

Future<Result<BaseApiModel>> CustomerApi::memberAdd(const AssistantMemberAddReq& req) const {
    return apiCall<BaseApiModel>(QStringLiteral("api/store/v1/assistant/member/assistantMemberAdd"),
                                 KeloHttpMethod::post, req.toJson());
}

}  // namespace kelo
