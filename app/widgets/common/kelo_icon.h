#pragma once
// The application's pictograms: glyphs of its icon font "kelopad" (shipped in
// the assets, made by scripts/make-icon-font), one named icon per pictogram.
//
//   auto* icon = new KeloIconView(KeloIcon::close, 24, KeloColor::secondaryText);
//   label->setFont(keloIconFont(16));
//   label->setText(KeloIcon::search.text());
//
// An icon is a code point of the private-use area in the family "kelopad"; it
// converts to a KeloGlyph, so every component that draws glyphs takes it. The
// name `delete` is a C++ keyword: it is spelled `delete_`.
#include <QFont>
#include <QPainterPath>
#include <QString>

#include <span>

namespace kelo {

using KeloGlyph = char32_t;

// Every icon, once: X(member, code point). The font script reads this list.
// clang-format off
#define KELO_ICON_LIST(X) \
    X(closeCircle, 0xE001) X(arrowRight, 0xE002) X(delete_, 0xE003) X(search, 0xE004) \
    X(close, 0xE005) X(filePaste, 0xE006) X(viewList, 0xE008) X(vip, 0xE01C) \
    X(balance, 0xE01F) X(memberPrice, 0xE020) X(coupon, 0xE021) X(discount, 0xE023) \
    X(credit, 0xE025) X(deleteBlack, 0xE026) X(finance, 0xE027) X(goods, 0xE02A) \
    X(order, 0xE02B) X(cash, 0xE02C) X(setting, 0xE02D) X(arrowDown, 0xE02F) \
    X(arrowUp, 0xE030) X(navBack, 0xE033) X(nDiscount, 0xE034) X(removeCircle, 0xE037) \
    X(edit, 0xE03E) X(wxApp, 0xE03F) X(checkStand, 0xE040) X(assistant, 0xE041) \
    X(memberCardPrice, 0xE042) X(tiktok, 0xE043) X(posPal, 0xE045) X(upStick, 0xE047) \
    X(move, 0xE048) X(upStickLine, 0xE049) X(storedRights, 0xE04A) X(alipay, 0xE04B) \
    X(roundingDiscount, 0xE04C) X(priceChange, 0xE04D) X(cashDiscount, 0xE04F) X(windowsClose, 0xE050) \
    X(windowsZoom, 0xE051) X(windowsMax, 0xE052) X(windowsMin, 0xE053) X(caretLeftSmall, 0xE056) \
    X(chevronRight, 0xE058) X(chevronLeft, 0xE059) X(add, 0xE05C) X(qiwei, 0xE05D) \
    X(checkCircle, 0xE05E) X(closeCircle2, 0xE05F) X(user, 0xE060) X(desks, 0xE061) \
    X(backOut, 0xE062) X(print, 0xE064) X(rollback, 0xE065) X(discount1, 0xE068) \
    X(order1, 0xE069) X(refresh, 0xE06B) X(addDish, 0xE06C) X(clock, 0xE072) \
    X(orderWithCode, 0xE073) X(odrWithCode, 0xE074) X(copy, 0xE075) X(wallet, 0xE076) \
    X(errorCircle, 0xE077) X(warning, 0xE078) X(successCircle, 0xE079) X(payBalance, 0xE07A) \
    X(payQuick, 0xE07B) X(payQr, 0xE07C) X(scanPay, 0xE07D) X(usr, 0xE07E) \
    X(wifiOff, 0xE080) X(wifiOn, 0xE081) X(qrCode, 0xE082) X(removeCircleOutline, 0xE085) \
    X(dataSync2, 0xE086) X(orderLs, 0xE087) X(recommend1, 0xE090) X(operatorRights, 0xE097) \
    X(operatorLevel, 0xE098) X(operatorCredit, 0xE099) X(operatorCoupon, 0xE09A) X(arrow2, 0xE09B) \
    X(remarkEdit, 0xE09E) X(helpCircle, 0xE09F) X(meituan, 0xE0A0) X(online, 0xE0A5) \
    X(prtLabel, 0xE0A7) X(prtTicket, 0xE0A8) X(wifi, 0xE0AA) X(blt, 0xE0AE) \
    X(net, 0xE0B0) X(usb, 0xE0B1) X(exchangeGoods, 0xE0B2) X(cashOpen, 0xE0B4) \
    X(memberDay, 0xE0B5) X(reserveTable, 0xE0B6) X(calendar, 0xE0B8) X(qiahuguanli, 0xE0BA) \
    X(verify, 0xE0BC) X(man, 0xE0BE) X(emporaryGoods, 0xE0BF) X(arrowUpS, 0xE0C0) \
    X(arrowDownS, 0xE0C1) X(birthday, 0xE0C5) X(arrowDown2, 0xE0C6) X(arrowUp2, 0xE0C7) \
    X(thirdEleme, 0xE0C8) X(thirdMeituan, 0xE0C9) X(thirdJingdong, 0xE0CA) X(goodsBooking, 0xE0CB) \
    X(vazovevSettlement, 0xE0CC) X(cunjiu, 0xE0CE) X(guazhang, 0xE0CF) X(onAccount, 0xE0D2) \
    X(browseOff, 0xE0D3) X(browseOn, 0xE0D4) X(unfoldMore, 0xE0D5) X(icCard, 0xE0D9) \
    X(exit, 0xE0DA) X(douyin, 0xE0DB) X(printer, 0xE0DC) X(deskOperations, 0xE0DE) \
    X(merge, 0xE0DF) X(sofa, 0xE0E1) X(table, 0xE0E2) X(special, 0xE0E3) \
    X(dingjin, 0xE0E4) X(label, 0xE0E5)
// clang-format on

// An icon of the font: its code point, in the family "kelopad", with no font
// package and no mirroring for right-to-left text.
struct KeloIconData {
    char32_t codePoint = 0;

    static constexpr bool matchTextDirection = false;
    static QString fontFamily() { return QStringLiteral("kelopad"); }

    constexpr operator KeloGlyph() const { return codePoint; }  // NOLINT: an icon is its glyph
    // The glyph as a one-character text, for a label in keloIconFont().
    QString text() const;
    friend constexpr bool operator==(KeloIconData, KeloIconData) = default;
};

// The icon of a code point in the family "kelopad".
constexpr KeloIconData _iconGet(char32_t codePoint) { return KeloIconData{codePoint}; }

namespace KeloIcon {
#define KELO_ICON_MEMBER(name, codePoint) inline constexpr KeloIconData name = _iconGet(codePoint);
KELO_ICON_LIST(KELO_ICON_MEMBER)
#undef KELO_ICON_MEMBER
}  // namespace KeloIcon

struct KeloIconEntry {
    const char* name;  // as the screens spell it ("delete", not "delete_")
    KeloIconData icon;
};
// All 130 icons in code point order.
std::span<const KeloIconEntry> keloIconTable();

// Registers the font with the application (once) and returns its family name.
QString keloIconFontFamily();
// The icon font at `pixelSize`; a glyph drawn in it fills the em square.
QFont keloIconFont(qreal pixelSize);
// Whether the shipped font has a glyph at `glyph`.
bool keloIconFontHasGlyph(KeloGlyph glyph);

namespace detail {
// The outline of `glyph` in the unit square (y down), cached; nullptr when the
// font lacks it.
const QPainterPath* keloIconPath(KeloGlyph glyph);
}  // namespace detail

}  // namespace kelo
