#pragma once
// The account area's answers and requests: the sign-in token, the brand and
// store choice lists, the new-store registration and its industry choices,
// and the login-conflict check. The broker access of the push client
// (MqttInfoModel) lives with the push client (services/mqtt).
//
// Envelopes with one fixed payload (…Interface, LoginConflictCheckRes) read
// "data" only when it is present and not null; a missing list reads as no
// data, which callers treat as an empty list with count 0.
#include "request/models/base_api_model.h"
#include "utils/json/model.h"

#include <QList>
#include <QString>

#include <optional>

namespace kelo {

// The token granted by a sign-in with password or SMS code.
struct LoginInfoModel {
    qint64 accessExpire = 0;  // kept unchanged under KELO_USR_TOKEN_EXPIRE
    QString accessToken;      // the bearer token: never logged
    bool needPassword = false;
    qint64 refreshAfter = 0;  // kept unchanged under KELO_USR_TOKEN_REFRESH
    KELO_JSON_MODEL(LoginInfoModel)
};

// One brand or one store of the choice lists.
struct BrandOrStoreListItem {
    qint64 id = 0;
    std::optional<QString> industry;
    std::optional<qint64> isTry;
    std::optional<QString> logo;  // brands only
    QString name;
    std::optional<qint64> brandVersion;  // absent counts as 0

    qint64 brandVersionOrZero() const { return brandVersion.value_or(0); }
    KELO_JSON_MODEL(BrandOrStoreListItem)
};

struct BrandListModel {
    qint64 brandNum = 0;
    qint64 count = 0;  // brands over all pages
    QList<BrandOrStoreListItem> list;
    qint64 selfCreateCount = 0;
    KELO_JSON_MODEL(BrandListModel)
};

struct StoreListModel {
    qint64 count = 0;  // stores of the brand over all pages
    QList<BrandOrStoreListItem> list;
    KELO_JSON_MODEL(StoreListModel)
};

// The new-store registration form; the registration card edits it in place.
// Written as exactly these five keys in this order.
struct UsrRegisterReq {
    qint64 industryId = -1;  // -1: nothing chosen
    QString mobile;
    QString password;  // never logged
    QString storeName;
    QString viCode;
    KELO_JSON_MODEL(UsrRegisterReq)
};

struct UsrRegisterResp {
    qint64 accessExpire = 0;
    QString accessToken;
    qint64 brandId = 0;
    qint64 refreshAfter = 0;
    qint64 storeId = 0;
    KELO_JSON_MODEL(UsrRegisterResp)
};

// One node of the industry tree; no children means a leaf.
struct BrandIndustryStruct {
    std::optional<QList<BrandIndustryStruct>> children;
    QString label;
    qint64 value = 0;
    KELO_JSON_MODEL(BrandIndustryStruct)
};

struct Item {
    qint64 key = 0;
    QString value;
    KELO_JSON_MODEL(Item)
};

struct StoreCreateInfoInitResp {
    QList<BrandIndustryStruct> industryList;
    QList<Item> storeNumList;
    KELO_JSON_MODEL(StoreCreateInfoInitResp)
};

// A picture captcha: its id (sent back with the typed code) and the picture
// in Base64, bare or as a data address ("data:image/png;base64,...").
struct GetCaptchaResp {
    QString captchaId;
    QString imageData;
    KELO_JSON_MODEL(GetCaptchaResp)
};

// true: the account is already signed in on another cashier device of the store.
struct LoginConflictCheck {
    bool logging = false;
    KELO_JSON_MODEL(LoginConflictCheck)
};

#define KELO_ACCOUNT_ENVELOPE(Type, Data) \
    struct Type : BaseApiModel {          \
        std::optional<Data> data;         \
        KELO_JSON_MODEL(Type)             \
    };

KELO_ACCOUNT_ENVELOPE(LoginRespInterface, LoginInfoModel)
KELO_ACCOUNT_ENVELOPE(BrandListInterface, BrandListModel)
KELO_ACCOUNT_ENVELOPE(StoreListInterface, StoreListModel)
KELO_ACCOUNT_ENVELOPE(LoginConflictCheckRes, LoginConflictCheck)

#undef KELO_ACCOUNT_ENVELOPE

}  // namespace kelo
