#include "demo_store.h"

#include "demo_contract.h"

#include "utils/atomic_file.h"

#include <QDir>
#include <QHash>
#include <QRegularExpression>
#include <QFile>

#include <algorithm>
#include <map>

using namespace Qt::StringLiterals;

namespace kelo::demo {

namespace {

// The texts the back-end words itself (coupon kinds and sources, the refund
// reason's hint), as an English terminal reads them; names the store wrote
// stay as written.
const QHash<QString, QString>& demoEnglishWords() {
    static const QHash<QString, QString> words{
        {u"代金券"_s, u"Voucher"_s},          {u"折扣券"_s, u"Discount"_s},
        {u"满减券"_s, u"Spend & Save"_s},     {u"兑换券"_s, u"Exchange"_s},
        {u"商品券"_s, u"Item Coupon"_s},      {u"运费券"_s, u"Shipping"_s},
        {u"换购券"_s, u"Add-on Deal"_s},      {u"核销券"_s, u"Redeemable"_s},
        {u"买A赠B券"_s, u"Buy A Get B"_s},    {u"商家发放"_s, u"By Store"_s},
        {u"注册赠送"_s, u"Sign-up Gift"_s},   {u"活动领取"_s, u"Campaign"_s},
        {u"请选择或填写退款原因"_s, u"Choose or enter a refund reason"_s},
        // The kinds the reports name (tenders, discounts) and the refund reasons.
        {u"在线支付"_s, u"Online Pay"_s}, {u"微信"_s, u"WeChat"_s}, {u"支付宝"_s, u"Alipay"_s},
        {u"云闪付"_s, u"UnionPay"_s}, {u"现金"_s, u"Cash"_s}, {u"余额"_s, u"Balance"_s},
        {u"余额本金"_s, u"Balance Principal"_s}, {u"预付卡"_s, u"Prepaid Card"_s}, {u"挂账"_s, u"On Account"_s},
        {u"抖音团购"_s, u"Douyin Group Buy"_s}, {u"美团团购"_s, u"Meituan Group Buy"_s}, {u"订金"_s, u"Deposit"_s},
        {u"自定义支付"_s, u"Custom Payment"_s}, {u"其他"_s, u"Other"_s}, {u"合计"_s, u"Total"_s},
        {u"订单优惠"_s, u"Order Discounts"_s}, {u"支付优惠"_s, u"Payment Discounts"_s},
        {u"订单支出"_s, u"Order Expenses"_s}, {u"优惠券"_s, u"Coupon"_s}, {u"会员价"_s, u"Member Price"_s},
        {u"收银优惠"_s, u"Cashier Discounts"_s}, {u"抹零"_s, u"Cents Off"_s}, {u"改价"_s, u"Override"_s},
        {u"整单折扣"_s, u"Order Discount"_s}, {u"微信支付"_s, u"WeChat Pay"_s}, {u"银联"_s, u"UnionPay Card"_s},
        {u"小程序"_s, u"Mini Program"_s}, {u"收银台扫码"_s, u"Checkstand Scan"_s}, {u"菜品质量问题"_s, u"Food quality"_s},
        {u"顾客不想要了"_s, u"Changed mind"_s}, {u"上错菜"_s, u"Wrong dish"_s}, {u"出餐太慢"_s, u"Too slow"_s},
    };
    return words;
}

void demoWordInEnglish(Json& value) {
    if (value.isArray()) {
        for (Json& v : value.toArray()) demoWordInEnglish(v);
        return;
    }
    if (!value.isObject()) return;
    for (auto& [key, v] : value.toObject()) {
        if ((key == u"couponTypeText" || key == u"formChannelText" || key == u"refundRemarkDefault") && v.isString()) {
            const auto it = demoEnglishWords().constFind(v.toString());
            if (it != demoEnglishWords().cend()) v = Json(*it);
        } else {
            demoWordInEnglish(v);
        }
    }
}

}  // namespace

DemoStore::DemoStore(fixture::FixtureBackend& backend, DemoStoreOptions options, QObject* parent)
    : QObject(parent), backend_(backend), options_(std::move(options)) {}

DemoStore::~DemoStore() {
    // The back-end may outlive the store: its check must not reach it then.
    backend_.setRequestCheck({});
}

Result<void> DemoStore::install() {
    if (!options_.seedFolder.isEmpty()) {
        auto loaded = backend_.loadFolder(options_.seedFolder);
        if (!loaded) return loaded.error();
    }
    if (auto state = loadState(); !state) return state.error();
    // Every request is read as the back-end reads it before any rule answers.
    if (const auto& contracts = requestContracts(); !contracts) return contracts.error();
    backend_.setRequestCheck([this](const fixture::RecordedRequest& request) -> std::optional<fixture::FixtureReply> {
        // A lapsed sign-in is refused before the request is read at all.
        if (lapsedSignIn)
            if (auto lapsed = lapsedSignIn(request)) return lapsed;
        auto refusal = refusalOf(request, undeclaredKeys());
        if (refusal)
            contractRefusals_ << QString::fromLatin1(request.method) + u' ' + fixture::normalizedPath(request.path) +
                                     u": "_s + refusal->body[u"msg"].toString();
        return refusal;
    });
    installAccountRules(*this);
    installIcCardRules(*this);
    installSaleRules(*this);
    installOrderRules(*this);
    installOrderOperationRules(*this);
    installRefundRecordRules(*this);
    installStateOrderRules(*this);
    installMemberRules(*this);
    installCustomer360Rules(*this);
    installMemberRecordRules(*this);
    installMemberOrderRules(*this);
    installMemberEditRules(*this);
    installMemberSaleRules(*this);
    installCouponSendingRules(*this);
    installDeskRules(*this);
    installShiftRules(*this);
    installPrinterRules(*this);
    installDeskNumberRules(*this);  // after the desks: it keeps their floors, areas and desk numbers
    installRefundRules(*this);
    installRedemptionRules(*this);
    installOnAccountRules(*this);
    installDepositBillRules(*this);  // after the desks: it hands the tables' deposit refunds on to them
    installReservationRules(*this);  // after the deposit bills: it hands the other deposit refunds on to them
    installSettingsRules(*this);  // after the member sales: it answers the offered custom pay methods
    installGoodsSaleRules(*this);  // last: it answers the store goods permissions and adds the goods keys
    installGoodsLibraryRules(*this);  // after the goods sale control: it adds the library's keys to the account's
    installFinanceReportRules(*this);  // reads the goods library's catalogue when it answers
    installFinanceRules(*this);
    installSaveLiquorRules(*this);  // after the goods: it answers the deposit's liquor and hands other spec lists on
    installExpiryLabelRules(*this);
    installManagerAccountRules(*this);  // last: it adds to the account's keys and the store's settings
    installStoreVariantRules(*this);
    return {};
}

UndeclaredKeys DemoStore::undeclaredKeys() const {
    return options_.refuseUndeclaredKeys ? UndeclaredKeys::refused : UndeclaredKeys::ignored;
}

Result<void> DemoStore::loadState() {
    if (options_.stateFile.isEmpty() || !QFile::exists(options_.stateFile)) return {};
    QFile file(options_.stateFile);
    if (!file.open(QIODevice::ReadOnly))
        return Error::io(QStringLiteral("cannot read the demo state %1").arg(options_.stateFile));
    auto parsed = Json::parse(file.readAll());
    if (!parsed || !parsed->isObject())
        return Error::parse(QStringLiteral("the demo state %1 is not a JSON object").arg(options_.stateFile));
    areas_.clear();
    for (auto& [name, value] : parsed->toObject()) areas_[name] = value.isObject() ? std::move(value) : Json::object();
    return {};
}

Json& DemoStore::area(QStringView name) {
    auto found = areas_.find(name.toString());
    if (found != areas_.end()) return found->second;
    return areas_.emplace(name.toString(), Json::object()).first->second;
}

void DemoStore::changed() {
    if (options_.stateFile.isEmpty()) return;
    Json state = Json::object();
    for (const auto& [name, value] : areas_) state.set(name, value);
    (void)writeFileAtomically(options_.stateFile, Json::write(state));
}

qint64 DemoStore::nextId(QStringView counter, qint64 first) {
    Json& counters = area(u"counters");
    const Json* current = counters.find(counter);
    const qint64 next = current && current->isInt() ? current->toInt() + 1 : first;
    counters.set(counter.toString(), next);
    return next;
}

void DemoStore::on(const QByteArray& method, const QString& path, Handler handler) {
    routes_.append({method, fixture::normalizedPath(path)});
    handlers_.append(handler);
    // The back-end's own words reach an English terminal in English.
    auto worded = [rule = std::move(handler)](const fixture::RecordedRequest& request) {
        fixture::FixtureReply reply = rule(request);
        if (inEnglish(request)) demoWordInEnglish(reply.body);
        return reply;
    };
    backend_.addRule({.method = method, .path = path, .respond = std::move(worded)});
}

DemoStore::Handler DemoStore::handlerOf(const QByteArray& method, const QString& path) const {
    const QString normalized = fixture::normalizedPath(path);
    for (qsizetype i = routes_.size() - 1; i >= 0; --i)
        if ((routes_[i].first.isEmpty() || routes_[i].first == method) && routes_[i].second == normalized)
            return handlers_[i];
    return {};
}

std::optional<fixture::FixtureReply> DemoStore::respond(const fixture::RecordedRequest& request) const {
    if (lapsedSignIn)
        if (auto lapsed = lapsedSignIn(request)) return lapsed;
    if (auto refusal = refusalOf(request, undeclaredKeys())) return refusal;
    const QString path = fixture::normalizedPath(request.path);
    for (qsizetype i = routes_.size() - 1; i >= 0; --i)
        if ((routes_[i].first.isEmpty() || routes_[i].first == request.method) && routes_[i].second == path)
            return handlers_[i](request);
    return std::nullopt;
}

const Json& DemoStore::answerTemplate(QStringView name) {
    static std::map<QString, Json> cache;
    auto found = cache.find(name.toString());
    if (found != cache.end()) return found->second;
    QFile file(u":/demo_store/templates/"_s + name + u".json"_s);
    Json value = Json::object();
    if (file.open(QIODevice::ReadOnly))
        if (auto parsed = Json::parse(file.readAll())) value = std::move(*parsed);
    return cache.emplace(name.toString(), std::move(value)).first->second;
}

Json DemoStore::projected(const Json& record, const Json& shape) {
    Json::Object out;
    out.reserve(shape.toObject().size());
    for (const auto& [key, value] : shape.toObject()) {
        const Json* own = record.find(key);
        out.emplace_back(key, own ? *own : value);
    }
    return Json(std::move(out));
}

QDateTime DemoStore::seedTimeToday(qint64 secsAgo, qint64 span) const {
    const QDateTime at = now();
    const QDateTime dayStart = at.date().startOfDay();
    const QDateTime newest = std::max(dayStart, at.addSecs(-60));
    const qint64 room = dayStart.secsTo(newest);
    secsAgo = std::clamp<qint64>(secsAgo, 0, std::max<qint64>(span, 0));
    if (span <= room) return newest.addSecs(-secsAgo);
    return newest.addSecs(-qRound64(double(secsAgo) * double(room) / double(span)));
}

Json DemoStore::seedData(const QString& file, QStringView pathEnd) const {
    if (options_.seedFolder.isEmpty()) return Json();
    QFile seed(QDir(options_.seedFolder).filePath(file));
    if (!seed.open(QIODevice::ReadOnly)) return Json();
    auto rules = Json::parse(seed.readAll());
    if (!rules) return Json();
    const Json::Array one{*rules};
    for (const Json& rule : rules->isArray() ? rules->toArray() : one)
        if (rule[u"path"].isString() && rule[u"path"].toString().endsWith(pathEnd)) return rule[u"body"][u"data"];
    return Json();
}

fixture::FixtureReply DemoStore::ok(Json data) {
    return {.body = Json::object({{u"code"_s, 0}, {u"msg"_s, u"ok"_s}, {u"data"_s, std::move(data)}})};
}

fixture::FixtureReply DemoStore::refuse(qint64 code, const QString& message) {
    return {.body = Json::object({{u"code"_s, code}, {u"msg"_s, message}, {u"data"_s, nullptr}})};
}

Json DemoStore::body(const fixture::RecordedRequest& request) {
    auto parsed = request.bodyJson();
    if (parsed && parsed->isObject()) return std::move(*parsed);
    return Json::object();
}

bool DemoStore::isMobile(const QString& mobile) {
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(u"1[1-9][0-9]{9}"_s));
    return pattern.match(mobile).hasMatch();
}

bool DemoStore::inEnglish(const fixture::RecordedRequest& request) {
    const std::optional<QByteArray> lang = request.header("X-Lang");
    return lang && lang->toLower().startsWith("en");
}

namespace {

void putInEnglish(Json& value) {
    if (value.isString()) {
        if (auto it = demoEnglishWords().constFind(value.toString()); it != demoEnglishWords().constEnd()) value = Json(*it);
    } else if (value.isArray()) {
        for (Json& v : value.toArray()) putInEnglish(v);
    } else if (value.isObject()) {
        for (Json::Member& m : value.toObject()) putInEnglish(m.second);
    }
}

}  // namespace

Json DemoStore::inLanguageOf(const fixture::RecordedRequest& request, Json data) {
    if (inEnglish(request)) putInEnglish(data);
    return data;
}

}  // namespace kelo::demo

#include "moc_demo_store.cpp"
