#pragma once
// The state behind the barcode-scale screens: the store's scale list (one
// list for every screen that shows it, released with the last of them), the
// label upload that follows an added or edited scale, and the goods and
// hotkeys of one scale with their uploads.
//
// The lines of one upload go one after another; uploads are not ordered
// against each other: a goods upload started while the label is still going
// in sends its lines at once, each on a connection of its own, as the
// uploads the back-end pushes do.
#include "pages/settings/hardware/barcode_scale/state/barcode_scale_models.h"
#include "pages/settings/hardware/barcode_scale/state/kelo_barcode_scale_api.h"
#include "provider/notifier.h"
#include "utils/future.h"
#include "utils/json/json.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace kelo {

class ProviderScope;
struct BarcodeScaleResponse;

// How a line sequence ended: every line taken, or the first refusal.
struct BarcodeScaleLinesOutcome {
    bool ok = true;
    QString code;  // of the first failed line
    int sent = 0;  // lines the scale took
};

// One command line for a scale and whether the sender ends the connection
// after it (`close` of barcodeScaleNetUpload).
struct BarcodeScaleLine {
    QString text;
    bool close = false;
    bool operator==(const BarcodeScaleLine&) const = default;
};

// Sends `lines` to the scale at `address` one at a time, each with its own
// close flag; stops at the first failure when `stopOnFailure`. Another
// upload to the same scale still running does not hold it.
Future<BarcodeScaleLinesOutcome> barcodeScaleSendLines(const QString& address, const QList<BarcodeScaleLine>& lines,
                                                       bool stopOnFailure);
// The same, `close` with the last line only (the goods and hotkeys uploads).
Future<BarcodeScaleLinesOutcome> barcodeScaleSendLines(const QString& address, const QStringList& lines,
                                                       bool stopOnFailure);
// The label commands of a store: its name and the date caption, never
// closing, then the back-end's lines, the last of them closing.
QList<BarcodeScaleLine> barcodeScaleLabelCommands(const QString& storeName, const QString& labelDate,
                                                  const QStringList& pushLabel);

class BarcodeScaleLsRp : public StateNotifier<QList<BarcodeScaleDeviceListItem>> {
    Q_OBJECT
public:
    BarcodeScaleLsRp(qint64 storeId, std::function<QString()> storeName);
    // The list every screen shares; it loads when it is made.
    static std::shared_ptr<BarcodeScaleLsRp> acquire(ProviderScope* scope);

    void fetch();
    // An add names only what the cashier typed, and another terminal may
    // add the same scale meanwhile: one whose answer was lost is told
    // unknown, and the same add asked again reads the scales first and goes
    // only when the scale is not there (true then, as for one added). An
    // edit or removal whose answer was lost is told so and the list read.
    Future<bool> handleBarcodeScaleAdd(const BarcodeScaleAddDeviceReq& req);
    Future<bool> handleBarcodeScaleEdit(const BarcodeScaleAddDeviceReq& req);
    Future<bool> handleBarcodeScaleDelete(qint64 id);

private:
    // The scales read into the state; whether they were read.
    Future<bool> read();
    Future<bool> sendAdd(const BarcodeScaleAddDeviceReq& req);

    qint64 storeId_;
    std::function<QString()> storeName_;
    KeloBarcodeScaleApi api_;
    std::optional<Json> lostAdd_;  // the add whose answer was lost, until a read settles it
};

// Uploads the store name, the date caption and the label layout of a
// device; true when the back-end's call succeeded. Runs to its end whatever
// screen is left meanwhile.
Future<bool> handleBarcodeScaleUploadLabel(qint64 id, const QString& address, const QString& storeName);

class BarcodeScaleGoodsLsRp : public StateNotifier<QList<BarcodeScaleGoodsListItem>> {
    Q_OBJECT
public:
    BarcodeScaleGoodsLsRp();
    Future<bool> fetch(qint64 id, qint64 page = 1, bool reFetch = false);
    // Goods added to a scale whose answer was lost may be on it: the cashier
    // is told so, and the next add to that scale reads its goods first and
    // adds only those not on it.
    Future<bool> handleBarcodeScaleAddGoods(qint64 id, const QList<qint64>& goodsIds);
    Future<bool> handleBarcodeScaleGoodsDelete(qint64 recordId, qint64 id);
    Future<bool> handleBarcodeScaleUploadGoods(qint64 id, const QString& ipAddress);

    const BarcodeScaleGoodsReq& request() const { return req_; }
    const BarcodeScaleDeviceInfo& deviceInfo() const { return deviceInfo_; }
    const QList<qint64>& goodsIds() const { return goodsIds_; }
    qint64 count() const { return count_; }
    int reloadCounter() const { return reloads_; }
    bool busy() const { return busy_; }

private:
    Future<bool> sendAddGoods(qint64 id, const QList<qint64>& goodsIds);

    KeloBarcodeScaleApi api_;
    std::optional<std::pair<qint64, QList<qint64>>> lostAdd_;  // the scale and goods of a lost add
    BarcodeScaleGoodsReq req_;
    bool busy_ = false;
    BarcodeScaleDeviceInfo deviceInfo_;
    QList<qint64> goodsIds_;
    qint64 count_ = 0;
    int reloads_ = 0;
};

class BarcodeScaleHotkeysLsRp : public StateNotifier<QList<BarcodeScaleHotkeysListItem>> {
    Q_OBJECT
public:
    BarcodeScaleHotkeysLsRp();
    Future<bool> fetch(qint64 id);
    Future<bool> handleBarcodeScaleAddHotkey(qint64 id, const QString& hotKey, qint64 goodsId);
    Future<bool> handleBarcodeScaleHotkeyDelete(qint64 recordId, qint64 id);
    Future<bool> handleBarcodeScaleUploadHotkeys(qint64 id, const QString& ipAddress);

    const BarcodeScaleDeviceInfo& deviceInfo() const { return deviceInfo_; }
    bool busy() const { return busy_; }

private:
    KeloBarcodeScaleApi api_;
    bool busy_ = false;
    BarcodeScaleDeviceInfo deviceInfo_;
};

}  // namespace kelo
