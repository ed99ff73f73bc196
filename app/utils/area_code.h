#pragma once
// Texts for barcode scales, which take characters as GB2312 area-position
// codes: four digits per character, zone then position ("中" is zone 54,
// position 48: "5448"). A printable ASCII character is sent as its
// full-width form in zone 3 ("A" gives "0333", " " gives "0300").
//
//   ToAreaCode::getAreaCodes(u"日期");  // "40533858"
#include <QString>
#include <QStringView>

namespace kelo {

class ToAreaCode {
public:
    // The codes of every UTF-16 unit of the text, joined; a unit without a
    // code adds nothing.
    static QString getAreaCodes(QStringView text);
    // The code of one character; "" for "", for two or more characters, and
    // for a character that GB2312 has no place for (an emoji, a control
    // character, a GBK extension such as "€").
    static QString getAreaCode(QStringView character);
};

// The cameras the pay-code scanning can use: none on this platform, so the
// cash settings fall back from the built-in camera to the scanner.
inline int cameraNumGet() { return 0; }

}  // namespace kelo
