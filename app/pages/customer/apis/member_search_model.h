#pragma once
// The member record: the member of a sale, of the customer page and of a
// saved-liquor order, as the member lookup answers it. A member is selected
// exactly when id > 0; id 0 is the empty member (no member at all).
//
// Each holder owns its own record and replaces it as a whole: copies are made
// with kelo::json::copy (written and read back), resets with pureMemberInfo().
#include "utils/json/model.h"

#include <QString>

#include <optional>

namespace kelo {

struct MemberSearchModel {
    QString avatar;
    double balance = 0;
    QString birthday;
    qint64 couponNum = 0;
    QString createTime;
    qint64 credit = 0;
    qint64 id = 0;
    QString levelName;
    QString mobile;
    QString name;
    QString nickname;
    qint64 sex = 2;  // 0 male, 1 female, any other value not disclosed
    // Whether stored value may be topped up for this member; null when the
    // back-end did not say (the top-up is offered only for true).
    std::optional<bool> canBalance;
    qint64 levelId = 0;
    QString memberCycleText;
    qint64 cardNum = 0;
    qint64 giftCardAllNum = 0;
    qint64 openPayPassword = 0;  // 1: a balance payment asks for the pay password first
    QString fromChannelText;
    QString fromStoreName;
    qint64 joinBlacklist = 0;  // 1: on the brand's blacklist

    bool isSelected() const { return id > 0; }
    bool operator==(const MemberSearchModel&) const = default;
    KELO_JSON_MODEL(MemberSearchModel)
};

// A fresh empty member each call (sex 2, canBalance false, everything else 0
// or ""): holders reset to it and never share one record.
MemberSearchModel pureMemberInfo();

}  // namespace kelo
