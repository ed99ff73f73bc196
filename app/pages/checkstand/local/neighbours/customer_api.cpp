/*
 * Looks members up and adds new ones through the store's HTTP interface, turning each answer into
 * a typed result or an error.
 */
#include "pages/checkstand/local/neighbours/customer_api.h"

#include "request/api_call.h"

namespace kelo {

Future<Result<BaseApiModelEx<MemberSearchModel>>> CustomerApi::memberSearch(const AssistantMemberReq& req,
                                                                            bool showMsg) const {
    Json::Object query;
    // Only the fields that are set go into the query, so a search by mobile carries no empty
    // memberId or qrToken beside it.
    if (req.memberId) query.emplace_back(QStringLiteral("memberId"), *req.memberId);
    if (req.mobile) query.emplace_back(QStringLiteral("mobile"), *req.mobile);
    if (req.qrToken) query.emplace_back(QStringLiteral("qrToken"), *req.qrToken);
    const QString path = QStringLiteral("api/store/v1/assistant/member/assistantMember");
    return KeloHttpManager::instance()
        .request(path, KeloHttpMethod::get, {}, query, showMsg)
        .map([path](const std::optional<Json>& answer) {
            // An answer of the wrong shape is logged with its path and handed on as the error, so
            // the caller still learns of it. path is captured by value because the answer comes
            // after this method has returned.
            auto r = BaseApiModelEx<MemberSearchModel>::fromJson(answer, &MemberSearchModel::fromJson);
            if (!r) logUnreadableAnswer(path, r.error());
            return r;
        });
}

Future<Result<BaseApiModel>> CustomerApi::memberAdd(const AssistantMemberAddReq& req) const {
    // Unlike the search, the body names all seven keys, whatever the request holds for them.
    const Json body = Json::object({{QStringLiteral("birthday"), req.birthday},
                                    {QStringLiteral("mobile"), req.mobile},
                                    {QStringLiteral("name"), req.name},
                                    {QStringLiteral("code"), req.code},
                                    {QStringLiteral("sex"), req.sex},
                                    {QStringLiteral("levelId"), req.levelId},
                                    {QStringLiteral("level"), req.level}});
    return apiCall<BaseApiModel>(QStringLiteral("api/store/v1/assistant/member/assistantMemberAdd"),
                                 KeloHttpMethod::post, body);
}

}  // namespace kelo
