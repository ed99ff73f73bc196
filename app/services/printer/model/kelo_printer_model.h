#pragma once
// The records of the print engine: a print job as the back-end renders it
// (pushed over MQTT or inside replies), one item of its body, the unit handed
// to a USB or driver transport, a printer found by discovery, and the code
// tables (connection kind, command language, paper, template) with their
// display texts.
//
//   Result<PrintInfoFromMqtt> job = PrintInfoFromMqtt::fromJson(json);
//   KeloPrinterLocType::localizedText(KeloPrinterLocType::getTypeFormValue(job->deviceLocation));
#include "services/db/apis/print_response.h"
#include "utils/json/model.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace kelo {

// One print job. `printId` is the id of the job's local print-log row: a
// pushed job's own value is replaced by the engine; jobs handed over as
// records keep theirs.
struct PrintInfoFromMqtt {
    qint64 type = 0;  // 0 ticket (ESC/POS), otherwise label (TSC)
    QString body;     // JSON text of a list of PrintInfoItemFromMqtt
    qint64 num = 0;   // copies
    QString clientId;
    QString ip;  // LAN address, or the USB / driver identifier
    qint64 paperType = 0;
    qint64 direction = 0;
    qint64 printType = -1;       // KeloPrintTplType code
    qint64 deviceLocation = -1;  // KeloPrinterDeviceLocation code
    QString orderNo;
    QString orderChannel;
    std::optional<qint64> taskId;
    QString orderDisplayNo;
    std::optional<qint64> printId;

    static constexpr qint64 kHandoverPrintType = 5;
    static constexpr qint64 kCashDrawerPrintType = -999999;
    KELO_JSON_MODEL(PrintInfoFromMqtt)
};

// One item of a job's body: a text, a QR code (isQR), a picture (isIMG) or a
// barcode (isBar).
struct PrintInfoItemFromMqtt {
    bool open = false;
    QString value;
    std::optional<qint64> fontSize;
    std::optional<qint64> bold;
    std::optional<qint64> center;
    std::optional<bool> advanceBr;
    std::optional<bool> isQR;
    std::optional<bool> isIMG;
    std::optional<bool> isBar;
    std::optional<qint64> x;
    std::optional<qint64> y;
    std::optional<double> w;
    std::optional<double> h;
    std::optional<qint64> reservedWidth;
    std::optional<bool> lr;
    std::optional<qint64> hb;
    qint64 invertPrint = 0;
    qint64 lineSpace = 0;
    KELO_JSON_MODEL(PrintInfoItemFromMqtt)
};

// What the engine hands to a USB or driver transport.
struct PrintInfoForPrinter {
    QByteArray printData;
    qint64 printerConnType = 0;
    QString identifier;
    QString deviceName;
    QString commandType;  // "esc" or "tsc"
    qint64 printId = -1;
    std::optional<bool> byDriver;

    // The writer: printData as a list of byte values.
    Json toJson() const;
};

// A printer found by discovery or reported by the USB transport.
struct KeloPrinterInstance {
    qint64 printerType = 0;  // KeloPrinterDeviceLocation code
    QString identifier;
    QString printerName;
    QString usbDevicePath;
    bool isConnected = false;
    bool byDriver = false;
    KELO_JSON_MODEL(KeloPrinterInstance)
};

// Reader and writer of the print result (code and message texts, printId a
// number).
Result<PrintResponse> printResponseFromJson(const Json& json);
Json printResponseToJson(const PrintResponse& response);

inline constexpr const char* kPrintSuccess = "PRINT_SUCCESS";
inline constexpr const char* kPrintFailed = "PRINTER_PRINT_FAILED";
inline constexpr const char* kPrintQueued = "PRINT_QUEUED";
inline constexpr const char* kPrinting = "PRINTING";

enum class KeloPrinterDeviceLocation { online, net, usb, bt, unknown };
enum class KeloPrinterType { esc, tsc };
enum class KeloPrinterPaperType { s58, s80, s4030, s4060, unknown };
enum class KeloPrintTplType {
    selfFetch,
    takeout,
    thirdTakeout,
    thirdSelfFetch,
    eatIn,
    eatInPreSettle,
    guest,
    booking,
    bookingTake,
    reserveDesk,
    deposit,
    depositRefund,
    payCode,
    shop,
    recharge,
    memberCard,
    verification,
    queue,
    saveLiquor,
    kitchenTotal,
    kitchenSub,
    dishAddTotal,
    dishAddSub,
    kitchenRefund,
    deskDishServe,
    deskTransfer,
    cupStick,
    weighing,
    saveLiquorLabel,
    expiryLabel,
    handover,
    dailySummary,
    unknown,
};

// "KeloPrinterDeviceLocation.net" and the like.
QString toString(KeloPrinterDeviceLocation v);
QString toString(KeloPrinterType v);
QString toString(KeloPrinterPaperType v);
QString toString(KeloPrintTplType v);

struct KeloPrinterLocType {
    static KeloPrinterDeviceLocation getTypeFormValue(qint64 code);
    static qint64 code(KeloPrinterDeviceLocation v);  // -1 for unknown
    static QString localizedText(KeloPrinterDeviceLocation v);
};

struct KeloPrinterPaper {
    static KeloPrinterPaperType getTypeFormValue(qint64 code);
    static qint64 code(KeloPrinterPaperType v);  // -1 for unknown
    static QString localizedText(KeloPrinterPaperType v);
};

struct KeloPrintTemplate {
    static KeloPrintTplType getTypeFormValue(qint64 code);
    static qint64 code(KeloPrintTplType v);  // -1 for unknown
    static QString localizedText(KeloPrintTplType v);
    // A template name as the back-end spells it ("外卖订单小票") as the
    // display name; an unknown name is returned unchanged.
    static QString localizedTemplateNameFromRaw(const QString& name);
};

}  // namespace kelo
