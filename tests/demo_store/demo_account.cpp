// The sign-in: who signed in and when. The account sign-in (password or SMS)
// names the cashier by the mobile number; the terminal's store sign-in, which
// the application makes at each start, is the time the account dialog shows
// and the shift's open check answers; the user info is the cashier's. The
// orders made at the checkout record the store and this cashier.
//
// State ("account"): {"sessions": {token: {"user": the user info as
// get-info answers it, "signInTime": the first store sign-in's time since
// that sign-in, "" before it}}, "lastToken": the token handed out last,
// "user" and "signInTime": the newest sign-in's (also of a state kept
// before the store kept sessions), "lapsedTokens": the tokens that have
// lapsed, oldest first}.
//
// Each sign-in hands out a token of its own ("demo-token-0001", then
// "demo-token-0002" ...), and every request is answered for the sign-in
// whose token it carries: two terminals signed in as two cashiers are two
// cashiers, each sale, refund, deposit and hand-over filed under the one
// who sent it. A request whose token the store did not hand out (or none)
// is the newest sign-in's. A lapsed token is refused on every request that
// carries it with the back-end's code 101101, as a token past its expiry
// is; the sign-in's own requests carry none.
//
// Accounts see the seed's brand (brand version 2, the current platform)
// unless they are one of the two accounts of older brands below, so the
// screens that differ by brand version can be tried: each sees one brand
// with one store, chosen by itself as the seed's is.
//
// Three more accounts show the sign-in's other cards: the area manager's
// (13822220001) belongs to two brands, the seed's with a second store
// besides its own, so the brand and the store are chosen by hand; the
// password sign-in of 13822220002 is always asked for a picture captcha
// (code 101009); and 13822220003 has no password yet, so its SMS sign-in
// asks for one until it is set (set-password, 6 to 20 characters, both
// entries the same).
//
// A new store registered at the terminal is kept ("registered": {mobile,
// password, storeName, industryId, brandId, storeId} in the order made): the
// code sent to its mobile for the registration (send-message, scene 2, after
// the picture captcha) must come back, the industry must be one of the
// create/init tree's sub-industries, and a mobile that already has an
// account is refused with 101001. Its account then signs in with the
// password it set (another is refused) and sees its own brand of version 1
// with its one store, named as registered. Every SMS code sent is the demo's
// "1357".
#include "demo_order_steps.h"

using namespace Qt::StringLiterals;

namespace kelo::demo {

namespace {

// The account of the store's one cashier, who is signed in until someone
// signs in (a terminal that keeps its sign-in does not sign in again).
const QString kStoreCashierAccount = u"13800000000"_s;

// The store manager's account (installManagerAccountRules), known by the
// name the store's records give the manager elsewhere.
const QString kManagerAccount = u"13800000009"_s;
const QString kManagerName = u"店长"_s;

// The user info of a staff member ({userId, userMobile, userName}).
Json userOf(const Json& staff) {
    return Json::object({{u"avatar"_s, QString()},
                         {u"mobile"_s, staff[u"userMobile"]},
                         {u"nickname"_s, staff[u"userName"]},
                         {u"id"_s, staff[u"userId"]},
                         {u"sex"_s, 0},
                         {u"version"_s, 1}});
}

// The store of the seed's store answer ({"id", "name"}).
Json seededStore(const DemoStore& store) {
    const Json info = store.seedData(u"store.json"_s, u"store/v1/store/get")[u"store"];
    return Json::object({{u"id"_s, info[u"id"]}, {u"name"_s, info[u"name"]}});
}

// The brands of older versions: 1 made by the terminal's own new-store
// registration (the brand's name and logo edited at the counter), 0 a brand
// of the first platform.
struct OtherBrand {
    const char16_t* account;
    qint64 brandId;
    const char16_t* brandName;
    qint64 storeId;
    const char16_t* storeName;
    qint64 version;
};
constexpr OtherBrand kOtherBrands[] = {
    {u"13811110001", 1002, u"自营品牌", 2002, u"自营门店", 1},
    {u"13811110000", 1003, u"经典品牌", 2003, u"经典门店", 0},
};

// The accounts of the sign-in's other cards.
const QString kAreaManagerAccount = u"13822220001"_s;
const QString kCaptchaAccount = u"13822220002"_s;
const QString kNoPasswordAccount = u"13822220003"_s;

// The back-end's codes of the sign-in.
constexpr qint64 kCaptchaWantedCode = 101009;
constexpr qint64 kPasswordRefusedCode = 101010;
constexpr qint64 kSignInLapsedCode = 101101;
constexpr qint64 kAccountExistsCode = 101001;
constexpr qint64 kWrongPasswordCode = 101002;
constexpr qint64 kSmsCodeWrongCode = 101003;

// The SMS code the demo "sends" for every scene.
const QString kAccountSmsCode = u"1357"_s;
// The first ids given to a registered store's brand and store.
constexpr qint64 kFirstRegisteredBrandId = 1101;
constexpr qint64 kFirstRegisteredStoreId = 2101;

// A brand of an account of its own and its one store.
struct OwnBrand {
    qint64 brandId;
    QString brandName;
    qint64 storeId;
    QString storeName;
    qint64 version;
};

// The sub-industry `value` among the tree's children.
bool isSubIndustry(const Json& tree, qint64 value) {
    for (const Json& industry : tree.isArray() ? tree.toArray() : Json::Array())
        for (const Json& sub : industry[u"children"].isArray() ? industry[u"children"].toArray() : Json::Array())
            if (sub[u"value"].isNumber() && sub[u"value"].toInt() == value) return true;
    return false;
}

// A brand or store of the choice lists.
Json choiceItem(qint64 id, const QString& name, qint64 version) {
    return Json::object({{u"id"_s, id}, {u"industry"_s, u"茶饮"_s}, {u"isTry"_s, 0},
                         {u"logo"_s, Json()}, {u"name"_s, name}, {u"brandVersion"_s, version}});
}

class AccountArea {
public:
    explicit AccountArea(DemoStore& store) : store_(store), storeInfo_(seededStore(store)) {}

    Json& area() { return store_.area(u"account"); }

    // The sign-in of `token`, nullptr for a token the store did not hand out.
    Json* sessionOf(const QString& token) {
        if (token.isEmpty()) return nullptr;
        Json* sessions = area().find(u"sessions");
        Json* own = sessions && sessions->isObject() ? sessions->find(token) : nullptr;
        return own && own->isObject() ? own : nullptr;
    }

    // The sign-in the request being answered belongs to: its token's, else
    // the newest one; nullptr before any (or in a state kept before the
    // store kept sessions: then the account's own keys say who).
    Json* callerSession() {
        const std::optional<QByteArray> token = store_.callerHeader("Authorization");
        if (Json* own = token ? sessionOf(QString::fromUtf8(*token)) : nullptr) return own;
        return sessionOf(area()[u"lastToken"].isString() ? area()[u"lastToken"].toString() : QString());
    }
    Json& callerKeys() {
        Json* own = callerSession();
        return own ? *own : area();
    }

    // The signed-in user; the store's cashier until someone signs in.
    Json user() {
        const Json& kept = callerKeys()[u"user"];
        if (kept.isObject()) return kept;
        const Json* cashier = findStaff(kStoreCashierAccount);
        return cashier ? userOf(*cashier) : Json::object();
    }

    // A new sign-in of `user`: a token of its own, its store sign-in to come.
    QString startSession(Json user) {
        const QString token = u"demo-token-"_s + QString::number(store_.nextId(u"signInToken")).rightJustified(4, u'0');
        Json sessions = area()[u"sessions"].isObject() ? area()[u"sessions"] : Json::object();
        sessions.set(token, Json::object({{u"user"_s, user}, {u"signInTime"_s, QString()}}));
        area().set(u"sessions"_s, std::move(sessions));
        area().set(u"lastToken"_s, token);
        area().set(u"signInTime"_s, QString());
        area().set(u"user"_s, std::move(user));
        store_.changed();
        return token;
    }

    // An account sign-in: the staff member of the mobile number, or a user
    // known by the number alone.
    fixture::FixtureReply signIn(const fixture::RecordedRequest& r) {
        const Json body = DemoStore::body(r);
        const QString mobile = body[u"mobile"].isString() ? body[u"mobile"].toString().trimmed() : QString();
        if (mobile.isEmpty()) return DemoStore::refuse(kBadRequest, u"请输入手机号"_s);
        const bool byPassword = r.path.endsWith(u"login-password");
        if (byPassword && mobile == kCaptchaAccount) {
            const QString id = body[u"captchaId"].isString() ? body[u"captchaId"].toString() : QString();
            const QString code = body[u"captchaCode"].isString() ? body[u"captchaCode"].toString() : QString();
            if (id.isEmpty()) return DemoStore::refuse(kCaptchaWantedCode, u"请输入图形验证码"_s);
            if (!store_.takeCaptcha || !store_.takeCaptcha(id, code))
                return DemoStore::refuse(kCaptchaWantedCode, u"图形验证码错误，请重新输入"_s);
        }
        if (const Json* own = registered(mobile); own && byPassword && body[u"password"].toString() != (*own)[u"password"].toString())
            return DemoStore::refuse(kWrongPasswordCode, u"账号或密码错误"_s);
        const bool needPassword = !byPassword && mobile == kNoPasswordAccount && !area()[u"passwordSet"].toBool();
        const Json* staff = findStaff(mobile);
        const QString name = mobile == kManagerAccount ? kManagerName : mobile;
        const QString token = startSession(
            userOf(staff ? *staff : Json::object({{u"userId"_s, 0}, {u"userMobile"_s, mobile}, {u"userName"_s, name}})));
        return DemoStore::ok(Json::object({{u"accessExpire"_s, 604800},
                                           {u"accessToken"_s, token},
                                           {u"needPassword"_s, needPassword},
                                           {u"refreshAfter"_s, 302400}}));
    }

    // The signed-in account's first password: both entries the same, 6 to 20 characters.
    fixture::FixtureReply setPassword(const fixture::RecordedRequest& r) {
        const Json body = DemoStore::body(r);
        const QString password = body[u"password"].isString() ? body[u"password"].toString() : QString();
        const QString confirm = body[u"confirmPassword"].isString() ? body[u"confirmPassword"].toString() : QString();
        if (password != confirm) return DemoStore::refuse(kPasswordRefusedCode, u"两次输入的密码不一致"_s);
        if (password.size() < 6 || password.size() > 20)
            return DemoStore::refuse(kPasswordRefusedCode, u"请设置 6-20 位登录密码"_s);
        if (user()[u"mobile"].toString() == kNoPasswordAccount) area().set(u"passwordSet"_s, true);
        store_.changed();
        return DemoStore::ok();
    }

    // An SMS code for `mobile` and its scene (1 sign-in, 2 registration),
    // sent once the picture captcha is right.
    fixture::FixtureReply sendMessage(const fixture::RecordedRequest& r) {
        const Json body = DemoStore::body(r);
        const QString mobile = body[u"mobile"].isString() ? body[u"mobile"].toString().trimmed() : QString();
        if (mobile.isEmpty()) return DemoStore::refuse(kBadRequest, u"请输入手机号"_s);
        const QString id = body[u"captchaId"].isString() ? body[u"captchaId"].toString() : QString();
        const QString code = body[u"captchaCode"].isString() ? body[u"captchaCode"].toString() : QString();
        if (!store_.takeCaptcha || !store_.takeCaptcha(id, code))
            return DemoStore::refuse(kCaptchaWantedCode, u"图形验证码错误，请重新输入"_s);
        Json codes = area()[u"smsCodes"].isObject() ? area()[u"smsCodes"] : Json::object();
        codes.set(smsKey(body[u"scene"].toInt(), mobile), kAccountSmsCode);
        area().set(u"smsCodes"_s, std::move(codes));
        store_.changed();
        return DemoStore::ok();
    }

    // A new store with its brand and its owner's account, signed in at once.
    fixture::FixtureReply registerUser(const fixture::RecordedRequest& r) {
        const Json body = DemoStore::body(r);
        const QString storeName = body[u"storeName"].toString();
        const QString mobile = body[u"mobile"].toString().trimmed();
        const QString password = body[u"password"].toString();
        const qint64 industryId = body[u"industryId"].toInt();
        if (storeName.trimmed().isEmpty()) return DemoStore::refuse(kBadRequest, u"请输入门店名称"_s);
        if (!isSubIndustry(store_.seedData(u"account_shift.json"_s, u"brand/v1/create/init")[u"industryList"], industryId))
            return DemoStore::refuse(kBadRequest, u"请选择行业"_s);
        if (!DemoStore::isMobile(mobile)) return DemoStore::refuse(kBadRequest, u"请输入正确的手机号码"_s);
        if (hasAccount(mobile)) return DemoStore::refuse(kAccountExistsCode, u"该手机号已注册"_s);
        Json codes = area()[u"smsCodes"].isObject() ? area()[u"smsCodes"] : Json::object();
        const QString key = smsKey(2, mobile);
        if (!codes[key].isString() || codes[key].toString() != body[u"viCode"].toString())
            return DemoStore::refuse(kSmsCodeWrongCode, u"短信验证码错误"_s);
        if (password.size() < 6 || password.size() > 20) return DemoStore::refuse(kBadRequest, u"请设置 6-20 位登录密码"_s);
        codes.remove(key);
        area().set(u"smsCodes"_s, std::move(codes));
        const qint64 brandId = store_.nextId(u"registeredBrand", kFirstRegisteredBrandId);
        const qint64 storeId = store_.nextId(u"registeredStore", kFirstRegisteredStoreId);
        Json list = area()[u"registered"].isArray() ? area()[u"registered"] : Json::array();
        list.append(Json::object({{u"mobile"_s, mobile}, {u"password"_s, password}, {u"storeName"_s, storeName},
                                  {u"industryId"_s, industryId}, {u"brandId"_s, brandId}, {u"storeId"_s, storeId}}));
        area().set(u"registered"_s, std::move(list));
        const QString token =
            startSession(userOf(Json::object({{u"userId"_s, 0}, {u"userMobile"_s, mobile}, {u"userName"_s, mobile}})));
        return DemoStore::ok(Json::object({{u"accessExpire"_s, 604800},
                                           {u"accessToken"_s, token},
                                           {u"brandId"_s, brandId},
                                           {u"refreshAfter"_s, 302400},
                                           {u"storeId"_s, storeId}}));
    }

    // The registered account of `mobile`, if any.
    const Json* registered(const QString& mobile) {
        const Json& list = area()[u"registered"];
        if (!list.isArray()) return nullptr;
        for (const Json& a : list.toArray())
            if (a[u"mobile"].toString() == mobile) return &a;
        return nullptr;
    }

    // A mobile that signs in already: staff, the demo's own accounts, a registered one.
    bool hasAccount(const QString& mobile) {
        if (findStaff(mobile) || registered(mobile)) return true;
        for (const OtherBrand& b : kOtherBrands)
            if (mobile == QStringView(b.account)) return true;
        return mobile == kAreaManagerAccount || mobile == kCaptchaAccount || mobile == kNoPasswordAccount;
    }

    static QString smsKey(qint64 scene, const QString& mobile) { return QString::number(scene) + u':' + mobile; }

    // The token of the request being answered lapses (outside a request,
    // the one handed out last: before any sign-in, the first one); the
    // next sign-in gets a new one.
    void expireSignIn() {
        const std::optional<QByteArray> sent = store_.callerHeader("Authorization");
        QString token = sent && sessionOf(QString::fromUtf8(*sent)) ? QString::fromUtf8(*sent) : QString();
        if (token.isEmpty() && area()[u"lastToken"].isString()) token = area()[u"lastToken"].toString();
        if (token.isEmpty()) token = u"demo-token-0001"_s;
        Json lapsed = area()[u"lapsedTokens"].isArray() ? area()[u"lapsedTokens"] : Json::array();
        lapsed.append(token);
        area().set(u"lapsedTokens"_s, std::move(lapsed));
        store_.changed();
    }

    std::optional<fixture::FixtureReply> lapsedSignIn(const fixture::RecordedRequest& r) {
        const std::optional<QByteArray> token = r.header("Authorization");
        const Json& lapsed = area()[u"lapsedTokens"];
        if (!token || token->isEmpty() || !lapsed.isArray()) return std::nullopt;
        const QString sent = QString::fromUtf8(*token);
        for (const Json& t : lapsed.toArray())
            if (t.isString() && t.toString() == sent)
                return DemoStore::refuse(kSignInLapsedCode, u"登录已失效，请重新登录"_s);
        return std::nullopt;
    }

    // The terminal's sign-in to the store starts the cashier's time there
    // once: the terminal calls it again at every start-up and re-read of the
    // session, which keeps the time of the account's sign-in.
    fixture::FixtureReply storeSignIn() {
        Json& keys = callerKeys();
        const Json& since = keys[u"signInTime"];
        if (since.isString() && !since.toString().isEmpty())
            return DemoStore::ok(Json::object({{u"startTime"_s, since}}));
        const QString at = storeTime(store_);
        keys.set(u"signInTime"_s, at);
        if (&keys != &area() && callerSession() == sessionOf(area()[u"lastToken"].toString())) area().set(u"signInTime"_s, at);
        store_.changed();
        return DemoStore::ok(Json::object({{u"startTime"_s, at}}));
    }

    // Who is signed in, and at the store of the account's brand: an older
    // brand's account works at that brand's one store.
    Json signedIn() {
        const Json u = user();
        const Json& at = callerKeys()[u"signInTime"];
        const std::optional<OwnBrand> b = ownBrand();
        const Json storeId = b ? Json(b->storeId) : storeInfo_[u"id"].isNumber() ? storeInfo_[u"id"] : Json(0);
        const Json storeName = b ? Json(b->storeName) : storeInfo_[u"name"].isString() ? storeInfo_[u"name"] : Json(QString());
        return Json::object({{u"userId"_s, u[u"id"]},
                             {u"userName"_s, u[u"nickname"]},
                             {u"mobile"_s, u[u"mobile"]},
                             {u"signInTime"_s, at.isString() ? at : Json(QString())},
                             {u"storeId"_s, storeId},
                             {u"storeName"_s, storeName}});
    }

    Json olderBrandStore(qint64 storeId) {
        for (const OtherBrand& b : kOtherBrands)
            if (b.storeId == storeId)
                return Json::object({{u"storeId"_s, b.storeId},
                                     {u"storeName"_s, QString::fromUtf16(b.storeName)},
                                     {u"brandName"_s, QString::fromUtf16(b.brandName)}});
        const Json& list = area()[u"registered"];
        for (const Json& a : list.isArray() ? list.toArray() : Json::Array())
            if (a[u"storeId"].toInt() == storeId)
                return Json::object({{u"storeId"_s, storeId}, {u"storeName"_s, a[u"storeName"]}, {u"brandName"_s, a[u"storeName"]}});
        return Json();
    }

    // The brand of an older version the signed-in account belongs to, if any:
    // one of the demo's or a registered store's, named as its store.
    std::optional<OwnBrand> ownBrand() {
        const Json mobile = user()[u"mobile"];
        if (!mobile.isString()) return std::nullopt;
        for (const OtherBrand& b : kOtherBrands)
            if (mobile.toString() == QStringView(b.account))
                return OwnBrand{b.brandId, QString::fromUtf16(b.brandName), b.storeId, QString::fromUtf16(b.storeName), b.version};
        if (const Json* a = registered(mobile.toString()))
            return OwnBrand{(*a)[u"brandId"].toInt(), (*a)[u"storeName"].toString(), (*a)[u"storeId"].toInt(),
                            (*a)[u"storeName"].toString(), 1};
        return std::nullopt;
    }

    bool areaManager() { return user()[u"mobile"].toString() == kAreaManagerAccount; }

    fixture::FixtureReply brandList() {
        if (areaManager()) {
            const Json seeded = store_.seedData(u"account.json"_s, u"brand/v1/list");
            Json list = seeded[u"list"].isArray() ? seeded[u"list"] : Json::array();
            list.append(choiceItem(kEastBrandId, u"东湖茶饮"_s, 2));
            return DemoStore::ok(Json::object({{u"brandNum"_s, 2}, {u"count"_s, 2}, {u"list"_s, std::move(list)},
                                               {u"selfCreateCount"_s, 0}}));
        }
        const std::optional<OwnBrand> b = ownBrand();
        if (!b) return DemoStore::ok(store_.seedData(u"account.json"_s, u"brand/v1/list"));
        const Json brand = Json::object({{u"id"_s, b->brandId}, {u"industry"_s, u"茶饮"_s}, {u"isTry"_s, 0},
                                         {u"logo"_s, Json()}, {u"name"_s, b->brandName},
                                         {u"brandVersion"_s, b->version}});
        return DemoStore::ok(Json::object(
            {{u"brandNum"_s, 1}, {u"count"_s, 1}, {u"list"_s, Json::array({brand})}, {u"selfCreateCount"_s, 1}}));
    }

    fixture::FixtureReply storeList(const fixture::RecordedRequest& r) {
        if (areaManager()) {
            const qint64 brandId = r.queryValue(u"brandId").value_or(QString()).toLongLong();
            if (brandId == kEastBrandId)
                return DemoStore::ok(Json::object({{u"count"_s, 1}, {u"list"_s, Json::array({choiceItem(kEastStoreId, u"东湖门店"_s, 2)})}}));
            const Json seeded = store_.seedData(u"account.json"_s, u"brand/v1/store-list");
            Json list = seeded[u"list"].isArray() ? seeded[u"list"] : Json::array();
            list.append(choiceItem(kSecondStoreId, u"演示二店"_s, 2));
            return DemoStore::ok(Json::object({{u"count"_s, qint64(list.size())}, {u"list"_s, std::move(list)}}));
        }
        const std::optional<OwnBrand> b = ownBrand();
        if (!b) return DemoStore::ok(store_.seedData(u"account.json"_s, u"brand/v1/store-list"));
        const Json shop = Json::object({{u"id"_s, b->storeId}, {u"industry"_s, u"茶饮"_s}, {u"isTry"_s, 0},
                                        {u"logo"_s, Json()}, {u"name"_s, b->storeName},
                                        {u"brandVersion"_s, b->version}});
        return DemoStore::ok(Json::object({{u"count"_s, 1}, {u"list"_s, Json::array({shop})}}));
    }

private:
    // The area manager's second brand with its store, and the seed's brand's second store.
    static constexpr qint64 kEastBrandId = 1004;
    static constexpr qint64 kEastStoreId = 2004;
    static constexpr qint64 kSecondStoreId = 2005;

    DemoStore& store_;
    const Json storeInfo_;
};

}  // namespace

void installAccountRules(DemoStore& store) {
    auto area = std::make_shared<AccountArea>(store);
    store.signedIn = [area] { return area->signedIn(); };
    store.olderBrandStore = [area](qint64 storeId) { return area->olderBrandStore(storeId); };
    store.expireSignIn = [area] { area->expireSignIn(); };
    store.lapsedSignIn = [area](const fixture::RecordedRequest& r) { return area->lapsedSignIn(r); };
    store.on("POST", u"api/user/v1/login-password"_s, [area](const auto& r) { return area->signIn(r); });
    store.on("POST", u"api/user/v1/login-mobile"_s, [area](const auto& r) { return area->signIn(r); });
    store.on("POST", u"api/store/v1/assistant/handover/padCashStoreLogin"_s,
             [area](const auto&) { return area->storeSignIn(); });
    // The terminal's cashier signed out at the back-end; a second sign-out is the same.
    store.on("POST", u"api/store/v1/assistant/handover/padCashStoreLoginOut"_s,
             [](const auto&) { return DemoStore::ok(); });
    store.on("GET", u"api/brand/v1/list"_s, [area](const auto&) { return area->brandList(); });
    store.on("GET", u"api/brand/v1/store-list"_s, [area](const auto& r) { return area->storeList(r); });
    store.on("POST", u"api/user/v1/set-password"_s, [area](const auto& r) { return area->setPassword(r); });
    store.on("POST", u"api/user/v1/send-message"_s, [area](const auto& r) { return area->sendMessage(r); });
    store.on("POST", u"api/store/v1/assistant/user/register-user"_s, [area](const auto& r) { return area->registerUser(r); });
    store.on("GET", u"api/store/v1/assistant/user/get-info"_s, [area](const auto&) { return DemoStore::ok(area->user()); });
    // The update service: the terminal runs the newest version. Its answer is
    // the bare record, not the back-end's envelope.
    store.on("GET", u"api/win-update-json"_s, [](const fixture::RecordedRequest& r) {
        fixture::FixtureReply reply;
        reply.body = Json::object({{u"version"_s, r.queryValue(u"currentVersion").value_or(u"0.0.0"_s)},
                                   {u"forceUpdate"_s, false}, {u"updateReminder"_s, false}});
        return reply;
    });
}

void installManagerAccountRules(DemoStore& store) {
    // The store manager's account: the cashier's permissions and wipe-zero,
    // the price change and the reverse checkout of a paid order besides, and
    // a store that works in shifts (its sign-in reminds to open one when
    // none is open).
    auto isManager = [&store] { return store.signedIn && store.signedIn()[u"mobile"].toString() == QStringView(kManagerAccount); };
    if (const DemoStore::Handler keys = store.handlerOf("GET", u"api/brand/v1/manage/managerPrem"_s))
        store.on("GET", u"api/brand/v1/manage/managerPrem"_s, [keys, isManager](const fixture::RecordedRequest& r) {
            fixture::FixtureReply reply = keys(r);
            Json* data = reply.body.find(u"data");
            if (!isManager() || !data || !data->isObject()) return reply;
            Json prem = (*data)[u"prem"].isArray() ? (*data)[u"prem"] : Json::array();
            for (const char16_t* key : {u"CheckstandPay.zero", u"CheckstandPay.changePrice", u"CheckstandOrder.reverseCheckout"}) prem.append(QString::fromUtf16(key));
            data->set(u"prem"_s, std::move(prem));
            return reply;
        });
    if (const DemoStore::Handler info = store.handlerOf("GET", u"api/store/v1/store/get"_s))
        store.on("GET", u"api/store/v1/store/get"_s, [info, isManager](const fixture::RecordedRequest& r) {
            fixture::FixtureReply reply = info(r);
            Json* data = reply.body.find(u"data");
            Json* shop = data && data->isObject() ? data->find(u"store") : nullptr;
            if (!isManager() || !shop || !shop->isObject()) return reply;
            shop->set(u"handoverState"_s, 1);
            shop->set(u"handoverOpenRemind"_s, 1);
            return reply;
        });
}

}  // namespace kelo::demo
