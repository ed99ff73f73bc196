/*
 * Turns the checkout's enumerations into "type.member" text, picks the pay-code reader from a cash
 * setting and shortens pay codes for breadcrumbs.
 */
#include "pages/settlement/flow/settlement_types.h"

namespace kelo {

namespace {

QString named(const char* type, const char* member) {
    return QString::fromLatin1(type) + u'.' + QString::fromLatin1(member);
}

}  // namespace

QString enumName(PayStatus v) {
    // Indexed by the enumerator's value, so the order must follow PayStatus; an enumerator added
    // without a name here would read past the table.
    static const char* const names[] = {"succeed", "failed", "timeout", "loading", "cancel", "again", "ended"};
    return named("PayStatus", names[int(v)]);
}

QString enumName(PaySituation v) { return named("PaySituation", v == PaySituation::quickPay ? "quickPay" : "normalPay"); }

QString enumName(PaymentWay v) {
    static const char* const names[] = {"balance", "cash", "custom", "iccard", "meituan", "tiktok", "onaccount", "reserve"};
    return named("PaymentWay", names[int(v)]);
}

QString enumName(PaySource) { return named("PaySource", "order"); }

QString enumName(ScanGunType v) { return named("ScanGunType", v == ScanGunType::scanGun ? "scanGun" : "camera"); }

ScanGunType scanGunTypeOf(qint64 scanPayCodeType) {
    return scanPayCodeType != 0 ? ScanGunType::scanGun : ScanGunType::camera;
}

QString maskPayCode(const QString& code) {
    // No code stays empty, so it is not shown as a masked one.
    if (code.isEmpty()) return {};
    if (code.size() <= 6) return code.left(1) + u"***";
    // 134567890123456789 becomes 1345***89.
    return code.left(4) + u"***" + code.right(2);
}

}  // namespace kelo
