#pragma once
// Checks of texts that cashiers type or scanners send: a printer's or scale's
// LAN address, a customer's payment code, the order number inside a scanned
// ticket address, and version texts of the update check.
//
//   if (!kelo::ipValidator(field->text())) showError();
//   auto wallet = kelo::PaymentCodeValidator::channelOf(scanned);  // nullopt: not a payment code
//   kelo::compareVersions(u"1.10.0", u"1.9");                       // Result: 1
#include "utils/result.h"

#include <QString>
#include <QStringView>

#include <optional>

namespace kelo {

// The wallets that issue payment codes.
enum class PaymentCodeChannel { wechat, alipay, unionpay };

// "PaymentCodeChannel.wechat", "PaymentCodeChannel.alipay", "PaymentCodeChannel.unionpay".
QString toString(PaymentCodeChannel channel);

class PaymentCodeValidator {
public:
    // The wallet of a scanned payment code (surrounding white space ignored),
    // tried in the order WeChat, Alipay, UnionPay; nullopt when it is none.
    //   WeChat:   "10" to "16" and 16 more digits (18 digits)
    //   Alipay:   "25" to "30" and 14 to 22 more digits (16 to 24 digits)
    //   UnionPay: "62" and 17 more digits (19 digits)
    static std::optional<PaymentCodeChannel> channelOf(QStringView code);
};

// True when the whole text is a dotted IPv4 address: four groups of one to
// three decimal digits, each 0 to 255, joined by ".", nothing around them.
// A leading zero is read as decimal ("010" is ten), as the cashier means it.
bool ipValidator(QStringView text);
// The address with every group written without leading zeros
// ("127.0.0.010" → "127.0.0.10"), for the socket layer, which reads a
// leading zero as octal; nothing when ipValidator refuses the text.
std::optional<QString> ipDecimalForm(QStringView text);

// The order id in a scanned ticket address: the text after the first
// "orderid=" (any case) up to the next "&", lower-cased; "" when there is none.
QString getOrderIdFromUrl(QStringView url);

// 1 when version a is newer than b, -1 when older, 0 when equal. Parts are
// compared as whole numbers ("1.10" > "1.9", "1.02" == "1.2", "1.2" ==
// "1.2.0", an empty part counts as 0), of any length. A part that is not
// made of the digits 0 to 9 is an Error::Kind::Argument.
Result<int> compareVersions(QStringView a, QStringView b);

// The result of the update check (made by the application updater).
struct CheckNewVersionModel {
    qint64 buildNumber = 0;   // the running build
    QString currentVersion;   // the running version
    QString version;          // the offered version, "" when none
    QString downloadUrl;
    bool forceUpdate = false;
    QString filesize;
    bool updateReminder = false;
};

}  // namespace kelo
