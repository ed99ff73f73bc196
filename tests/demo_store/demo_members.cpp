// The demo store's members: six members to try (README), found by mobile,
// by member code (the code a member shows from the mini-program, sent as the
// lookup's qrToken) and by id, the keyword list of the member drawer, the
// registration with its SMS code (the demo's code is 1357, an integer on
// the wire, 0 without one; sending it asks for the picture captcha, whose code is always
// 2468), the member authorisation through a QR code that the demo
// customer agrees to on the third check (member 1002), the pay password of a
// balance payment, the desk's member link check and the charge the sale area
// makes when balance or points pay (the collect points are kept with the members' assets).
//
// State ("members"): {"list": [record ...]}. A record is the member as the
// lookup answers it plus what only the back-end knows: "memberCode", the pay
// password's salted digest ("payPasswordSalt", "payPasswordDigest"), the
// member's "coupons" and rights "cards" for the confirm. Answers are written
// through the app's own member records, so the private keys never leave.
#include "demo_store.h"

#include "pages/customer/apis/customer_models.h"
#include "pages/customer/apis/member_search_model.h"
#include "utils/decimal.h"
#include "utils/qr_code.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QImage>

using namespace Qt::StringLiterals;

namespace kelo::demo {

namespace {

// The back-end's codes of the member calls.
constexpr qint64 kMemberNotFound = 104401;  // the app's CustomerApi::kMemberNotFoundCode
constexpr qint64 kMemberPayPasswordWrong = 104402;
constexpr qint64 kMemberMobileTaken = 104403;
constexpr qint64 kMemberSmsCodeWrong = 104405;
// The SMS code the demo "sends" to every mobile: a leading zero on purpose.
constexpr qint64 kDemoSmsCode = 1357;
// The code drawn in every captcha picture the demo hands out.
const QString kDemoCaptchaCode = QStringLiteral("2468");
constexpr qint64 kCaptchaWrong = 100101;
// The demo customer agrees on this check of an authorisation.
constexpr qint64 kAuthAgreedOnCheck = 3;
const QString kAuthMobile = QStringLiteral("13800000002");

// The six demo members (1005 returning, 1006 silent). 1001 holds 20 of its
// balance frozen (a top-up of yesterday's evening). Only 1001 has a pay password; its digest is of
// "<salt>:<password>" (the password is in the README, not here).
constexpr char kMemberSeed[] = R"([
  {"avatar": "", "balance": 200.0, "frozenBalance": 20.0, "birthday": "1992-06-18", "couponNum": 2, "createTime": "2024-03-01 10:00:00",
   "credit": 1500, "id": 1001, "levelName": "金卡会员", "mobile": "13800000001", "name": "张小满", "nickname": "小满",
   "sex": 1, "canBalance": true, "levelId": 2, "memberCycleText": "活跃客", "cardNum": 0, "giftCardAllNum": 0,
   "openPayPassword": 1, "fromChannelText": "小程序", "fromStoreName": "演示门店", "joinBlacklist": 0,
   "memberCode": "880000001001",
   "payPasswordSalt": "kelo-demo-1001",
   "payPasswordDigest": "cb1b8295a0173cc235518cb61fb961afadd038dc651b5b4dd88a58c3c12537c5",
   "coupons": [
     {"condition": "满30元可用", "couponPrice": 5.0, "couponType": 1, "discount_type": 0, "endTime": "2030-12-31 23:59:59",
      "id": 7001, "name": "满30减5元", "startTime": "2024-01-01 00:00:00", "applyGoodsIds": [], "applyGoodsOptionData": [],
      "applyGoodsId": null, "isOverlying": 0, "orderLimit": 30, "orderLimitHas": 1, "dayUsedLimitHas": 0,
      "dayUsedLimit": 0, "couponId": 601},
     {"condition": "无门槛", "couponPrice": 9.0, "couponType": 2, "discount_type": 0, "endTime": "2030-12-31 23:59:59",
      "id": 7002, "name": "全场9折", "startTime": "2024-01-01 00:00:00", "applyGoodsIds": [], "applyGoodsOptionData": [],
      "applyGoodsId": null, "isOverlying": 0, "orderLimit": 0, "orderLimitHas": 0, "dayUsedLimitHas": 0,
      "dayUsedLimit": 0, "couponId": 602}],
   "cards": []},
  {"avatar": "", "balance": 0.0, "birthday": "", "couponNum": 0, "createTime": "2024-05-12 15:30:00",
   "credit": 0, "id": 1002, "levelName": "普通会员", "mobile": "13800000002", "name": "李一", "nickname": "",
   "sex": 0, "canBalance": true, "levelId": 1, "memberCycleText": "新客", "cardNum": 0, "giftCardAllNum": 0,
   "openPayPassword": 0, "fromChannelText": "收银台", "fromStoreName": "演示门店", "joinBlacklist": 0,
   "memberCode": "880000001002", "coupons": [], "cards": []},
  {"avatar": "", "balance": 50.0, "birthday": "", "couponNum": 0, "createTime": "2023-11-20 09:10:00",
   "credit": 80, "id": 1003, "levelName": "普通会员", "mobile": "13800000003", "name": "王黑", "nickname": "",
   "sex": 0, "canBalance": true, "levelId": 1, "memberCycleText": "流失客", "cardNum": 0, "giftCardAllNum": 0,
   "openPayPassword": 0, "fromChannelText": "收银台", "fromStoreName": "演示门店", "joinBlacklist": 1,
   "memberCode": "880000001003", "coupons": [], "cards": []},
  {"avatar": "", "balance": 80.0, "birthday": "1988-02-02", "couponNum": 0, "createTime": "2024-02-14 18:00:00",
   "credit": 300, "id": 1004, "levelName": "银卡会员", "mobile": "13800000004", "name": "赵一卡", "nickname": "卡卡",
   "sex": 1, "canBalance": true, "levelId": 3, "memberCycleText": "忠诚客", "cardNum": 1, "giftCardAllNum": 0,
   "openPayPassword": 0, "fromChannelText": "小程序", "fromStoreName": "演示门店", "joinBlacklist": 0,
   "memberCode": "880000001004", "coupons": [],
   "cards": [{"id": 501, "title": "月享卡", "thumb": "", "thumbType": 0, "thumbDefault": "", "expireTime": "2030-12-31",
              "cardNo": "MC202400010004", "goodsCount": 0, "limitGoods": "", "limitOrder": "", "orderCount": 0}]},
  {"avatar": "", "balance": 20.0, "birthday": "", "couponNum": 0, "createTime": "2023-08-08 12:00:00",
   "credit": 120, "id": 1005, "levelName": "普通会员", "mobile": "13900000005", "name": "周回归", "nickname": "",
   "sex": 1, "canBalance": true, "levelId": 1, "memberCycleText": "回流客", "cardNum": 0, "giftCardAllNum": 0,
   "openPayPassword": 0, "fromChannelText": "小程序", "fromStoreName": "演示门店", "joinBlacklist": 0,
   "memberCode": "880000001005", "coupons": [], "cards": []},
  {"avatar": "", "balance": 0.0, "birthday": "", "couponNum": 1, "createTime": "2024-01-06 19:20:00",
   "credit": 40, "id": 1006, "levelName": "普通会员", "mobile": "13700000006", "name": "钱静", "nickname": "静静",
   "sex": 2, "canBalance": true, "levelId": 1, "memberCycleText": "沉默客", "cardNum": 0, "giftCardAllNum": 0,
   "openPayPassword": 0, "fromChannelText": "收银台", "fromStoreName": "演示门店", "joinBlacklist": 0,
   "memberCode": "880000001006", "coupons": [], "cards": []}
])";

QString memberPasswordDigest(const QString& salt, const QString& password) {
    return QString::fromLatin1(
        QCryptographicHash::hash((salt + u':' + password).toUtf8(), QCryptographicHash::Sha256).toHex());
}

class MemberArea {
public:
    explicit MemberArea(DemoStore& store) : store_(store) {}

    Json::Array& list() {
        Json& area = store_.area(u"members");
        if (!area.find(u"list")) area.set(u"list"_s, *Json::parse(kMemberSeed));
        return area.find(u"list")->toArray();
    }

    Json* byId(qint64 id) {
        for (Json& m : list())
            if (m[u"id"].toInt() == id && id > 0) return &m;
        return nullptr;
    }
    Json* byKey(QStringView key, const QString& value) {
        if (value.isEmpty()) return nullptr;
        for (Json& m : list())
            if (m[key].toString() == value) return &m;
        return nullptr;
    }

    // The lookup: by mobile, else by member code, else by id, as the app
    // sends exactly one of them.
    fixture::FixtureReply search(const fixture::RecordedRequest& r) {
        const QString mobile = r.queryValue(u"mobile").value_or(QString()).trimmed();
        const QString code = r.queryValue(u"qrToken").value_or(QString()).trimmed();
        const qint64 id = r.queryValue(u"memberId").value_or(QString()).toLongLong();
        Json* m = !mobile.isEmpty() ? byKey(u"mobile", mobile) : !code.isEmpty() ? byKey(u"memberCode", code) : byId(id);
        if (!m) return DemoStore::refuse(kMemberNotFound, u"会员不存在"_s);
        return DemoStore::ok(publicView(*m));
    }

    // The drawer's keyword list: members whose mobile or name holds the keyword.
    fixture::FixtureReply keywordList(const fixture::RecordedRequest& r) {
        const QString keyword = r.queryValue(u"mobile").value_or(QString()).trimmed();
        Json::Array found;
        if (!keyword.isEmpty()) {
            for (const Json& m : list()) {
                if (!m[u"mobile"].toString().contains(keyword) && !m[u"name"].toString().contains(keyword)) continue;
                AssistantMemberList row;
                row.name = m[u"name"].toString();
                row.avatar = m[u"avatar"].toString();
                row.id = m[u"id"].toInt();
                row.levelName = m[u"levelName"].toString();
                row.mobile = m[u"mobile"].toString();
                row.nickname = m[u"nickname"].toString();
                row.joinBlacklist = m[u"joinBlacklist"].toInt();
                found.push_back(row.toJson());
            }
        }
        return DemoStore::ok(Json::object({{u"list"_s, Json(std::move(found))}}));
    }

    // The code goes out for a mobile: a registration of that mobile must carry it.
    // A captcha picture with its own id; the id is good for one SMS code.
    fixture::FixtureReply captcha(const fixture::RecordedRequest&) {
        const QString id = u"demo-captcha-"_s + QString::number(store_.nextId(u"captcha", 1));
        Json& area = store_.area(u"members");
        if (!area.find(u"captchas")) area.set(u"captchas"_s, Json::object({}));
        area.find(u"captchas")->set(id, kDemoCaptchaCode);
        store_.changed();
        const QString picture = u"data:image/png;base64,"_s + captchaPicture(kDemoCaptchaCode);
        return DemoStore::ok(Json::object({{u"captchaId"_s, id}, {u"imageData"_s, picture}}));
    }

    bool takeCaptcha(const QString& id, const QString& code) {
        Json* captchas = store_.area(u"members").find(u"captchas");
        const Json* drawn = captchas && !id.isEmpty() ? captchas->find(id) : nullptr;
        if (!drawn) return false;
        const bool right = drawn->toString() == code;
        captchas->remove(id);
        store_.changed();
        return right;
    }

    fixture::FixtureReply sendSmsCode(const fixture::RecordedRequest& r) {
        const Json body = DemoStore::body(r);
        const QString mobile = body[u"mobile"].toString().trimmed();
        if (mobile.isEmpty()) return DemoStore::refuse(400, u"请输入手机号"_s);
        Json& area = store_.area(u"members");
        Json* captchas = area.find(u"captchas");
        const QString captchaId = body[u"captchaId"].toString();
        const Json* drawn = captchas ? captchas->find(captchaId) : nullptr;
        if (!drawn || drawn->toString() != body[u"captchaCode"].toString())
            return DemoStore::refuse(kCaptchaWrong, u"图形验证码错误"_s);
        captchas->remove(captchaId);
        if (!area.find(u"smsCodes")) area.set(u"smsCodes"_s, Json::object({}));
        area.find(u"smsCodes")->set(mobile, kDemoSmsCode);
        store_.changed();
        return DemoStore::ok();
    }

    fixture::FixtureReply add(const fixture::RecordedRequest& r) {
        const Json body = DemoStore::body(r);
        // The code is an integer (0 when the brand asks for none); a text is refused.
        if (!body[u"code"].isInt()) return DemoStore::refuse(400, u"参数错误：code 应为整数"_s);
        auto req = AssistantMemberAddReq::fromJson(body);
        if (!req || req->mobile.trimmed().isEmpty()) return DemoStore::refuse(400, u"请输入手机号"_s);
        if (!DemoStore::isMobile(req->mobile.trimmed())) return DemoStore::refuse(400, u"手机号格式错误"_s);
        // The brand holds a member's name of up to 20 characters, as its name edit does.
        if (req->name.size() > 20) return DemoStore::refuse(400, u"姓名不能超过20个字符"_s);
        if (byKey(u"mobile", req->mobile.trimmed())) return DemoStore::refuse(kMemberMobileTaken, u"该手机号已是会员"_s);
        // A code sent for the mobile must come back.
        Json* codes = store_.area(u"members").find(u"smsCodes");
        if (const Json* sent = codes ? codes->find(req->mobile.trimmed()) : nullptr) {
            if (body[u"code"].toInt() != sent->toInt()) return DemoStore::refuse(kMemberSmsCodeWrong, u"验证码错误"_s);
        }
        const qint64 id = store_.nextId(u"memberId", 1101);
        MemberSearchModel m = pureMemberInfo();
        m.id = id;
        m.mobile = req->mobile.trimmed();
        m.name = req->name;
        m.birthday = req->birthday;
        m.sex = req->sex;
        m.levelId = req->levelId > 0 ? req->levelId : 1;
        m.levelName = u"普通会员"_s;
        m.canBalance = true;
        m.createTime = store_.now().toString(u"yyyy-MM-dd HH:mm:ss"_s);
        m.fromChannelText = u"收银台"_s;
        m.fromStoreName = u"演示门店"_s;
        Json record = m.toJson();
        record.set(u"memberCode"_s, QString(u"88000000"_s + QString::number(id)));
        record.set(u"coupons"_s, Json::array());
        record.set(u"cards"_s, Json::array());
        list().push_back(std::move(record));
        store_.changed();
        return DemoStore::ok();
    }

    // The authorisation's QR code: a real QR picture (PNG, Base64) of its key.
    fixture::FixtureReply authQrcode(const fixture::RecordedRequest&) {
        const QString key = u"demo-auth-"_s + QString::number(store_.nextId(u"memberAuth", 1));
        Json& area = store_.area(u"members");
        if (!area.find(u"authChecks")) area.set(u"authChecks"_s, Json::object({}));
        area.find(u"authChecks")->set(key, qint64(0));
        store_.changed();
        return DemoStore::ok(Json::object({{u"qrcode"_s, qrPicture(key)}, {u"uniqueKey"_s, key}}));
    }

    // Each check of a key counts; the customer has agreed from the third on.
    fixture::FixtureReply authCheck(const fixture::RecordedRequest& r) {
        const QString key = DemoStore::body(r)[u"uniqueKey"].toString();
        Json* checks = store_.area(u"members").find(u"authChecks");
        Json* count = checks ? checks->find(key) : nullptr;
        if (!count) return DemoStore::refuse(104406, u"授权已失效"_s);
        const qint64 n = count->toInt() + 1;
        checks->set(key, n);
        store_.changed();
        return DemoStore::ok(Json::object({{u"mobile"_s, n >= kAuthAgreedOnCheck ? kAuthMobile : QString()}}));
    }

    static QString qrPicture(const QString& text) {
        const Result<QrMatrix> qr = encodeQrCode(text.toUtf8());
        if (!qr) return {};
        constexpr int kModule = 4;
        const int side = (qr->size() + 8) * kModule;
        QImage image(side, side, QImage::Format_Grayscale8);
        image.fill(255);
        for (int y = 0; y < qr->size(); ++y)
            for (int x = 0; x < qr->size(); ++x)
                if (qr->dark(x, y))
                    for (int dy = 0; dy < kModule; ++dy)
                        for (int dx = 0; dx < kModule; ++dx)
                            image.setPixel((x + 4) * kModule + dx, (y + 4) * kModule + dy, qRgb(0, 0, 0));
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return QString::fromLatin1(png.toBase64());
    }

    // The digits as seven-segment figures, dark grey on light grey, without
    // any font (the store may run without a screen).
    static QString captchaPicture(const QString& digits) {
        // Segments a..g of each digit: top, upper right, lower right, bottom,
        // lower left, upper left, middle.
        static constexpr unsigned char kSegments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
        QImage image(136, 60, QImage::Format_RGB32);
        image.fill(qRgb(0xEE, 0xEE, 0xEE));
        const auto fill = [&image](int x, int y, int w, int h) {
            for (int dy = 0; dy < h; ++dy)
                for (int dx = 0; dx < w; ++dx) image.setPixel(x + dx, y + dy, qRgb(0x33, 0x33, 0x55));
        };
        constexpr int kW = 20, kH = 40, kT = 4, kTop = 10;
        for (int i = 0; i < digits.size(); ++i) {
            const int d = digits[i].digitValue();
            if (d < 0) continue;
            const int x = 12 + i * 30;
            const unsigned char on = kSegments[d];
            if (on & 0x01) fill(x, kTop, kW, kT);
            if (on & 0x02) fill(x + kW - kT, kTop, kT, kH / 2);
            if (on & 0x04) fill(x + kW - kT, kTop + kH / 2, kT, kH / 2);
            if (on & 0x08) fill(x, kTop + kH - kT, kW, kT);
            if (on & 0x10) fill(x, kTop + kH / 2, kT, kH / 2);
            if (on & 0x20) fill(x, kTop, kT, kH / 2);
            if (on & 0x40) fill(x, kTop + kH / 2 - kT / 2, kW, kT);
        }
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return QString::fromLatin1(png.toBase64());
    }

    fixture::FixtureReply verifyPayPassword(const fixture::RecordedRequest& r) {
        const Json body = DemoStore::body(r);
        Json* m = byId(body[u"memberId"].toInt());
        if (!m) return DemoStore::refuse(kMemberNotFound, u"会员不存在"_s);
        const QString digest = (*m)[u"payPasswordDigest"].toString();
        if (digest.isEmpty() || memberPasswordDigest((*m)[u"payPasswordSalt"].toString(), body[u"payPassword"].toString()) != digest)
            return DemoStore::refuse(kMemberPayPasswordWrong, u"支付密码错误"_s);
        return DemoStore::ok();
    }

    Result<void> charge(qint64 memberId, double balance, qint64 points) {
        Json* m = byId(memberId);
        if (!m) return Error::argument(u"会员不存在"_s);
        const double hasBalance = (*m)[u"balance"].toReal();
        const qint64 hasPoints = (*m)[u"credit"].toInt();
        if (Decimal::subt(hasBalance, balance, 2) < 0) return Error::range(u"会员余额不足"_s);
        if (hasPoints - points < 0) return Error::range(u"会员积分不足"_s);
        const double left = Decimal::subt(hasBalance, balance, 2);
        m->set(u"balance"_s, left);
        // The principal goes first: the bonus is spent only once it is gone.
        if (m->find(u"rewardBalance") && (*m)[u"rewardBalance"].toReal() > left) m->set(u"rewardBalance"_s, left);
        m->set(u"credit"_s, hasPoints - points);
        store_.changed();
        return {};
    }

    // The record as the lookup answers it: the app's member record's keys only.
    static Json publicView(const Json& record) {
        auto m = MemberSearchModel::fromJson(record);
        return m ? m->toJson() : Json();
    }

private:
    DemoStore& store_;
};

}  // namespace

void installMemberRules(DemoStore& store) {
    auto members = std::make_shared<MemberArea>(store);
    (void)members->list();  // seeds a store that has no members yet
    store.findMember = [members](qint64 id) { return members->byId(id); };
    store.chargeMember = [members](qint64 id, double balance, qint64 points) { return members->charge(id, balance, points); };
    store.takeCaptcha = [members](const QString& id, const QString& code) { return members->takeCaptcha(id, code); };
    const QString base = u"api/store/v1/assistant/member/"_s;
    store.on("GET", base + u"assistantMember", [members](const auto& r) { return members->search(r); });
    store.on("GET", base + u"assistantMemberList", [members](const auto& r) { return members->keywordList(r); });
    store.on("POST", base + u"assistantMemberAdd", [members](const auto& r) { return members->add(r); });
    store.on("GET", u"api/user/v1/get-captcha"_s, [members](const auto& r) { return members->captcha(r); });
    store.on("POST", u"api/member/v1/member/brandMemberRegisterVerifyCodeSend"_s,
             [members](const auto& r) { return members->sendSmsCode(r); });
    store.on("POST", base + u"assistantMemberAuthQrcode", [members](const auto& r) { return members->authQrcode(r); });
    store.on("POST", base + u"assistantMemberCheckLoginInfo", [members](const auto& r) { return members->authCheck(r); });
    store.on("POST", base + u"assistantMemberVerifyPayPassword",
             [members](const auto& r) { return members->verifyPayPassword(r); });
}

}  // namespace kelo::demo
