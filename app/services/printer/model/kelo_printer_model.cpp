/*
 * Describes the JSON form of the print records and translates the back-end's numeric codes and
 * template names into enum members, debug names and display texts. The records are read and
 * written through the macro definitions, while the unit for a printer and the print result have
 * hand-written conversions. Codes pass through constant tables that serve both directions, with
 * `unknown` and -1 as the fallbacks. Display texts are fetched from the translations at the time
 * of the call, so they follow the current language. The name and text-key arrays are indexed by
 * enum value, so their order has to match the enums in the header.
 */
#include "services/printer/model/kelo_printer_model.h"

#include "i18n/translations.h"
#include "utils/json/model_def.h"

#include <array>
#include <utility>

using namespace Qt::StringLiterals;

namespace kelo {

// The fields are listed in several runs because the written JSON keeps this order: `taskId` has to
// come out between `orderChannel` and `orderDisplayNo`. A plain member under KELO_FIELDS must be
// present with the right type, while an optional one there may be absent and is written as null.
// Members under KELO_DEFAULTS keep their initial value when absent, so a job without `printType`
// reads as -1, which maps to the unknown template.
KELO_JSON_DEFINE(PrintInfoFromMqtt) {
    KELO_FIELDS(type, body, num, clientId, ip, paperType, direction);
    KELO_DEFAULTS(printType, deviceLocation, orderNo, orderChannel);
    KELO_FIELDS(taskId);
    KELO_DEFAULTS(orderDisplayNo);
    KELO_FIELDS(printId);
}

// The direct reader in print_items_reader.cpp keeps its own table of these keys and compares it
// with what this definition writes, in count and order. Adding, renaming or moving a key here
// without changing that table makes the direct read return false for every body.
KELO_JSON_DEFINE(PrintInfoItemFromMqtt) {
    KELO_FIELDS(open);
    KELO_DEFAULTS(value);
    KELO_FIELDS(fontSize, bold, center, advanceBr, isQR, isIMG, isBar, x, y, w, h, reservedWidth, lr, hb);
    KELO_DEFAULTS(invertPrint, lineSpace);
}

// The first three keys describe the printer and are always expected; a record without the last
// three still reads, as not connected and not reached through a driver.
KELO_JSON_DEFINE(KeloPrinterInstance) {
    KELO_FIELDS(printerType, identifier, printerName);
    KELO_DEFAULTS(usbDevicePath, isConnected, byDriver);
}

Json PrintInfoForPrinter::toJson() const {
    Json::Array bytes;
    bytes.reserve(printData.size());
    // `char` may be signed, so the cast to quint8 comes first: byte 0xFF is written as 255, where
    // a plain widening could give -1.
    for (char c : printData) bytes.push_back(Json(qint64(quint8(c))));
    Json out = Json::object({{u"printData"_s, Json(std::move(bytes))},
                             {u"printerConnType"_s, printerConnType},
                             {u"identifier"_s, identifier},
                             {u"deviceName"_s, deviceName},
                             {u"commandType"_s, commandType},
                             {u"printId"_s, printId}});
    // Set after the others so that the key stands last, and written as null when no value is
    // known, which keeps "not stated" apart from false.
    out.set(u"byDriver"_s, byDriver ? Json(*byDriver) : Json());
    return out;
}

// Reads a print result strictly: the first key that is absent or of another type ends the read
// with an error naming it, checked in the order code, message, printId. A null value is refused
// too, and a number written as text, such as "1", does not pass for `printId`. Other keys in the
// object are ignored.
Result<PrintResponse> printResponseFromJson(const Json& json) {
    if (!json.isObject()) return Error::type(QStringLiteral("PrintResponse: not an object"));
    const Json* code = json.find(u"code");
    const Json* message = json.find(u"message");
    const Json* printId = json.find(u"printId");
    // The pointer is tested before it is used, since a missing key gives a null one.
    if (!code || !code->isString()) return Error::type(QStringLiteral("PrintResponse.code: not a text"));
    if (!message || !message->isString()) return Error::type(QStringLiteral("PrintResponse.message: not a text"));
    if (!printId || !printId->isNumber()) return Error::type(QStringLiteral("PrintResponse.printId: not a number"));
    return PrintResponse{code->toString(), message->toString(), printId->toInt()};
}

Json printResponseToJson(const PrintResponse& response) {
    return Json::object(
        {{u"code"_s, response.code}, {u"message"_s, response.message}, {u"printId"_s, response.printId}});
}

namespace {

// Searches from the front and returns the first row with the code, so a code used twice would hide
// the later member. The caller supplies the fallback because the enums have no common one.
template <typename E, std::size_t N>
E memberOfCode(const std::array<std::pair<E, qint64>, N>& table, qint64 code, E unknown) {
    for (const auto& [member, c] : table)
        if (c == code) return member;
    return unknown;
}

// The reverse search over the same table. The `unknown` members have no row, so they end at -1; as
// no table lists -1 as a code, reading it back gives `unknown` again.
template <typename E, std::size_t N>
qint64 codeOfMember(const std::array<std::pair<E, qint64>, N>& table, E v) {
    for (const auto& [member, c] : table)
        if (member == v) return c;
    return -1;
}

// These codes happen to equal the enum positions, but the conversions go through the table and do
// not depend on that.
constexpr std::array<std::pair<KeloPrinterDeviceLocation, qint64>, 4> kLocationCodes{{
    {KeloPrinterDeviceLocation::online, 0},
    {KeloPrinterDeviceLocation::net, 1},
    {KeloPrinterDeviceLocation::usb, 2},
    {KeloPrinterDeviceLocation::bt, 3},
}};

// The codes have a gap: 0 and 1, then 10 and 11. A cast between code and member would therefore be
// wrong; code 10 is `s4030`, whose enum position is 2.
constexpr std::array<std::pair<KeloPrinterPaperType, qint64>, 4> kPaperCodes{{
    {KeloPrinterPaperType::s58, 0},
    {KeloPrinterPaperType::s80, 1},
    {KeloPrinterPaperType::s4030, 10},
    {KeloPrinterPaperType::s4060, 11},
}};

// The back-end's template numbers; the hand-over ticket is 5.
constexpr std::array<std::pair<KeloPrintTplType, qint64>, 32> kTemplateCodes{{
    {KeloPrintTplType::selfFetch, 1},       {KeloPrintTplType::takeout, 2},
    {KeloPrintTplType::thirdTakeout, 3},    {KeloPrintTplType::thirdSelfFetch, 4},
    {KeloPrintTplType::eatIn, 31},          {KeloPrintTplType::eatInPreSettle, 6},
    {KeloPrintTplType::guest, 7},           {KeloPrintTplType::booking, 8},
    {KeloPrintTplType::bookingTake, 9},     {KeloPrintTplType::reserveDesk, 10},
    {KeloPrintTplType::deposit, 11},        {KeloPrintTplType::depositRefund, 12},
    {KeloPrintTplType::payCode, 13},        {KeloPrintTplType::shop, 14},
    {KeloPrintTplType::recharge, 15},       {KeloPrintTplType::memberCard, 16},
    {KeloPrintTplType::verification, 17},   {KeloPrintTplType::queue, 18},
    {KeloPrintTplType::saveLiquor, 19},     {KeloPrintTplType::kitchenTotal, 20},
    {KeloPrintTplType::kitchenSub, 21},     {KeloPrintTplType::dishAddTotal, 22},
    {KeloPrintTplType::dishAddSub, 23},     {KeloPrintTplType::kitchenRefund, 24},
    {KeloPrintTplType::deskDishServe, 25},  {KeloPrintTplType::deskTransfer, 26},
    {KeloPrintTplType::cupStick, 27},       {KeloPrintTplType::weighing, 28},
    {KeloPrintTplType::saveLiquorLabel, 29}, {KeloPrintTplType::expiryLabel, 30},
    {KeloPrintTplType::handover, PrintInfoFromMqtt::kHandoverPrintType},
    {KeloPrintTplType::dailySummary, 32},
}};

// Indexed by the enum value, with `unknown` in the last place: 32 templates and one more make 33.
// A member inserted in the enum needs its name at the same position here and in the text keys
// below, or the later ones shift. For example, `saveLiquorLabel` has value 28 and finds the 29th
// entry.
constexpr std::array<const char*, 33> kTemplateNames{
    "selfFetch",   "takeout",      "thirdTakeout",  "thirdSelfFetch", "eatIn",         "eatInPreSettle",
    "guest",       "booking",      "bookingTake",   "reserveDesk",    "deposit",       "depositRefund",
    "payCode",     "shop",         "recharge",      "memberCard",     "verification",  "queue",
    "saveLiquor",  "kitchenTotal", "kitchenSub",    "dishAddTotal",   "dishAddSub",    "kitchenRefund",
    "deskDishServe", "deskTransfer", "cupStick",    "weighing",       "saveLiquorLabel", "expiryLabel",
    "handover",    "dailySummary", "unknown"};

// The text-tree key of each template, in member order.
constexpr std::array<const char*, 33> kTemplateTextKeys{
    "selfFetch",  "takeout",      "thirdTakeout",   "thirdSelfFetch", "eatIn",          "eatInPreSettle",
    "eatInGuest", "booking",      "bookingPickup",  "reservePre",     "deposit",        "depositRefund",
    "payCode",    "shopOrder",    "rechargeSuccess", "memberCardCreate", "writeOffCoupon", "queue",
    "saveLiquor", "kitchenTotal", "kitchenSub",     "dishAddTotal",   "dishAddSub",     "kitchenRefund",
    "startCook",  "deskTransfer", "cupStick",       "weighing",       "saveLiquorTag",  "expiryLabel",
    "handover",   "dailySummary", "unknown"};

// Back-end template names and the text-tree key of their display name.
constexpr std::array<std::pair<const char16_t*, const char*>, 35> kRawTemplateNames{{
    {u"自提订单小票", "selfFetch"},        {u"外卖订单小票", "takeout"},
    {u"堂食订单小票", "eatIn"},            {u"堂食预结单小票", "eatInPreSettle"},
    {u"堂食客单小票", "eatInGuest"},       {u"充值成功小票", "rechargeSuccess"},
    {u"权益卡开卡小票", "memberCardCreate"}, {u"收款码订单小票", "payCode"},
    {u"商城订单小票", "shopOrder"},        {u"第三方外卖小票", "thirdTakeout"},
    {u"第三方自提小票", "thirdSelfFetch"}, {u"预订单小票", "booking"},
    {u"预订单取货小票", "bookingPickup"},  {u"预订桌预点单小票", "reservePre"},
    {u"订金小票", "deposit"},              {u"退订金小票", "depositRefund"},
    {u"排队等位小票", "queue"},            {u"厨打总单小票", "kitchenTotal"},
    {u"厨打分单小票", "kitchenSub"},       {u"加菜总单小票", "dishAddTotal"},
    {u"加菜分单小票", "dishAddSub"},       {u"厨打退款小票", "kitchenRefund"},
    {u"起菜小票", "startCook"},            {u"转台小票", "deskTransfer"},
    {u"收银交班小票", "handover"},         {u"日结小票", "dailySummary"},
    {u"核销券核销小票", "writeOffCoupon"}, {u"排队小票", "queue"},
    {u"存酒小票", "saveLiquor"},           {u"预点单小票", "reservePre"},
    {u"标签小票", "tag"},                  {u"称重标签", "weightTag"},
    {u"存酒标签", "saveLiquorTag"},        {u"效期标签", "expiryLabel"},
    {u"杯贴小票", "cupStick"},
}};

// Builds the full path of the text, so "cupStick" is looked up as
// "settings.printer.templates.cupStick". A key without a text gives an empty string, not the key
// itself.
QString templateText(const char* key) {
    const std::optional<TextValue> v = t()[QString(u"settings.printer.templates."_s + QLatin1StringView(key))];
    return v ? v->text() : QString();
}

}  // namespace

// Gives a fixed name that does not depend on the language. The value is used as an array index
// without a range check, so it must be a declared member; a raw number from the back-end has to go
// through `getTypeFormValue` first.
QString toString(KeloPrinterDeviceLocation v) {
    static constexpr std::array<const char*, 5> names{"online", "net", "usb", "bt", "unknown"};
    return u"KeloPrinterDeviceLocation."_s + QLatin1StringView(names[std::size_t(v)]);
}

// This enum has two members and no `unknown`, so whatever is not `esc` is named `tsc`.
QString toString(KeloPrinterType v) {
    return u"KeloPrinterType."_s + (v == KeloPrinterType::esc ? u"esc"_s : u"tsc"_s);
}

QString toString(KeloPrinterPaperType v) {
    static constexpr std::array<const char*, 5> names{"s58", "s80", "s4030", "s4060", "unknown"};
    return u"KeloPrinterPaperType."_s + QLatin1StringView(names[std::size_t(v)]);
}

QString toString(KeloPrintTplType v) {
    return u"KeloPrintTplType."_s + QLatin1StringView(kTemplateNames[std::size_t(v)]);
}

// Accepts any number: 3 gives `bt`, and a code outside the table, including the default -1 of a
// job, gives `unknown`.
KeloPrinterDeviceLocation KeloPrinterLocType::getTypeFormValue(qint64 code) {
    return memberOfCode(kLocationCodes, code, KeloPrinterDeviceLocation::unknown);
}

qint64 KeloPrinterLocType::code(KeloPrinterDeviceLocation v) { return codeOfMember(kLocationCodes, v); }

QString KeloPrinterLocType::localizedText(KeloPrinterDeviceLocation v) {
    const auto& p = t().services.printer;
    // The switch lists the members without a default, which lets a compiler warn when a new one is
    // left out. `unknown` leaves the switch and meets the fallback text after it.
    switch (v) {
    case KeloPrinterDeviceLocation::online: return p.locationOnline;
    case KeloPrinterDeviceLocation::net: return p.locationNet;
    case KeloPrinterDeviceLocation::usb: return p.locationUsb;
    case KeloPrinterDeviceLocation::bt: return p.locationBt;
    case KeloPrinterDeviceLocation::unknown: break;
    }
    return p.locationUnknown;
}

KeloPrinterPaperType KeloPrinterPaper::getTypeFormValue(qint64 code) {
    return memberOfCode(kPaperCodes, code, KeloPrinterPaperType::unknown);
}

qint64 KeloPrinterPaper::code(KeloPrinterPaperType v) { return codeOfMember(kPaperCodes, v); }

QString KeloPrinterPaper::localizedText(KeloPrinterPaperType v) {
    const auto& p = t().services.printer;
    switch (v) {
    case KeloPrinterPaperType::s58: return p.paper58;
    case KeloPrinterPaperType::s80: return p.paper80;
    case KeloPrinterPaperType::s4030: return p.paper4030;
    case KeloPrinterPaperType::s4060: return p.paper4060;
    case KeloPrinterPaperType::unknown: break;
    }
    // Paper has no fallback text of its own among the printer texts, so it borrows the one of the
    // templates.
    return t().settings.printer.templates.unknown;
}

// Codes do not follow the enum order here: 5 gives `handover` and 31 gives `eatIn`, although
// `eatIn` stands fifth in the enum.
KeloPrintTplType KeloPrintTemplate::getTypeFormValue(qint64 code) {
    return memberOfCode(kTemplateCodes, code, KeloPrintTplType::unknown);
}

qint64 KeloPrintTemplate::code(KeloPrintTplType v) { return codeOfMember(kTemplateCodes, v); }

// Uses the text keys and not the member names, because they differ for some templates: `guest` is
// looked up as "eatInGuest" and `shop` as "shopOrder". As in `toString`, the value is an unchecked
// index.
QString KeloPrintTemplate::localizedText(KeloPrintTplType v) { return templateText(kTemplateTextKeys[std::size_t(v)]); }

// Compares the whole name exactly. "外卖订单小票" finds "takeout" and reads "Takeout" in English, while
// "外卖订单" without its ending matches no row and comes back as it is. Two spellings may share one
// key, as "排队等位小票" and "排队小票" both do with "queue".
QString KeloPrintTemplate::localizedTemplateNameFromRaw(const QString& name) {
    for (const auto& [raw, key] : kRawTemplateNames)
        if (name == QStringView(raw)) return templateText(key);
    return name;
}

}  // namespace kelo
