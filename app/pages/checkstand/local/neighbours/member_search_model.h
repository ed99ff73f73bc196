#pragma once
// The member attached to a sale; id 0 is the empty member. Read from the
// member search answer, copied through its JSON form.
#include "utils/json/model.h"

#include <QString>

namespace kelo {

struct MemberSearchModel {
    qint64 id = 0;
    QString avatar;
    QString birthday;
    QString createTime;
    QString levelName;
    QString mobile;
    QString name;
    QString nickname;
    QString memberCycleText;
    QString fromChannelText;
    QString fromStoreName;
    double balance = 0;
    qint64 couponNum = 0;
    double credit = 0;
    qint64 sex = 2;
    bool canBalance = false;
    qint64 cardNum = 0;
    qint64 openPayPassword = 0;
    qint64 levelId = 0;
    qint64 giftCardAllNum = 0;
    qint64 joinBlacklist = 0;
    KELO_JSON_MODEL(MemberSearchModel)
};

// The member search query; the sale fills exactly one of the three.
struct AssistantMemberReq {
    std::optional<qint64> memberId;
    std::optional<QString> mobile;
    std::optional<QString> qrToken;
};

struct AssistantMemberAddReq {
    QString birthday;
    QString mobile;
    QString name;
    QString code;
    qint64 sex = 2;
    qint64 levelId = 0;
    qint64 level = 0;
};

}  // namespace kelo
