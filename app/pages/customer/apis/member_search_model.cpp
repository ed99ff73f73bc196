#include "pages/customer/apis/member_search_model.h"

#include "utils/json/model_def.h"

namespace kelo {

// Twelve keys the lookup always carries, canBalance kept null when absent,
// the later additions defaulted so older answers still read.
KELO_JSON_DEFINE(MemberSearchModel) {
    KELO_FIELDS(avatar, balance, birthday, couponNum, createTime, credit, id, levelName, mobile, name, nickname, sex,
                canBalance);
    KELO_DEFAULTS(levelId, memberCycleText, cardNum, giftCardAllNum, openPayPassword, fromChannelText, fromStoreName,
                  joinBlacklist);
}

MemberSearchModel pureMemberInfo() {
    MemberSearchModel empty;
    empty.canBalance = false;
    return empty;
}

}  // namespace kelo
