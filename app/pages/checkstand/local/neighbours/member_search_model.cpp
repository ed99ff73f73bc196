#include "pages/checkstand/local/neighbours/member_search_model.h"

#include "utils/json/model_def.h"

namespace kelo {

// The member answer may leave any field out: absent or null keep the empty
// member's value.
KELO_JSON_DEFINE(MemberSearchModel) {
    KELO_FIELDS(id);
    KELO_DEFAULTS(avatar, birthday, createTime, levelName, mobile, name, nickname, memberCycleText, fromChannelText,
                  fromStoreName, balance, couponNum, credit, sex, canBalance, cardNum, openPayPassword, levelId,
                  giftCardAllNum, joinBlacklist);
}

}  // namespace kelo
