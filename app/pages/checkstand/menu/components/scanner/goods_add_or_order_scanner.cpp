#include "pages/checkstand/menu/components/scanner/goods_add_or_order_scanner.h"

#include "pages/checkstand/local/check_stand_notifier.h"
#include "pages/checkstand/menu/components/goods_add/goods_add_dialog.h"
#include "provider/global/global_notifier.h"
#include "provider/provider_scope.h"
#include "utils/validators.h"
#include "widgets/business/small_business_widgets.h"

#include <QLoggingCategory>
#include <QTimer>

#include <algorithm>

namespace kelo {

namespace {

Q_LOGGING_CATEGORY(lcGoodsScanner, "kelo.checkstand.scanner")

constexpr int kScannerMinFastKeys = 6;
constexpr qsizetype kScaleLabelLength = 13;
constexpr qsizetype kScaleLabelSnLength = 7;
constexpr qsizetype kScaleLabelWeightDigits = 5;

// A goods that needs choices: the add-goods dialog for the goods the lookup
// configured, with the label's weight (0: none).
void openAddDialog(QWidget* from, double weight) {
    qCDebug(lcGoodsScanner) << "the scanned goods opens the add-goods dialog";
    (void)openGoodsAddDialog(from, {.mode = GoodsAddDialogMode::add, .specId = 0, .weight = weight});
}

}  // namespace

ScannedGoodsCode readScannedGoodsCode(const QString& code) {
    ScannedGoodsCode out;
    out.productSn = code;
    if (code.size() != kScaleLabelLength) return out;
    out.isScaleLabel = true;
    out.productSn = code.left(kScaleLabelSnLength);
    const QStringView digits = QStringView(code).sliced(kScaleLabelSnLength, kScaleLabelWeightDigits);
    // Only plain digits are a weight: no sign, blank or other numeral.
    if (std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        out.weightGrams = digits.toLongLong();
    return out;
}

double scaleLabelWeightInUnit(qint64 weightGrams, std::optional<qint64> weightUnit) {
    // From whole thousandths, so that 0.123 kg is 123 g, not 122.99999.
    switch (weightUnit.value_or(-1)) {
    case 0: return double(weightGrams);
    case 2: return double(weightGrams * 2) / 1000.0;
    default: return double(weightGrams) / 1000.0;
    }
}

GoodsAddOrOrderScanner::GoodsAddOrOrderScanner(const QString& key, KeloCodeScannerController* controller,
                                               QWidget* parent, KeloCodeScannerTimings timings)
    : QWidget(parent), key_(key), controller_(controller), timings_(timings), openDialog_(openAddDialog) {
    setObjectName(QStringLiteral("GoodsAddOrOrderScanner"));
    setFixedSize(0, 0);
    buildScanner();
}

GoodsAddOrOrderScanner::~GoodsAddOrOrderScanner() = default;

void GoodsAddOrOrderScanner::setKey(const QString& key) {
    if (key == key_) return;
    key_ = key;
    // The input stays: a code the scanner is typing while the panel changes
    // is read whole. It takes the focus back, as a new panel may have moved it.
    if (scanner_ && isVisible() && !scanner_->hasFocus()) {
        QPointer<KeloCodeScanner> input(scanner_);
        QTimer::singleShot(0, scanner_, [input] {
            if (input) input->setFocus(Qt::OtherFocusReason);
        });
    }
}

void GoodsAddOrOrderScanner::buildScanner() {
    scanner_ = new KeloCodeScanner({.onScan = [this](const QString& code) { (void)scanResResolve(code); },
                                    .minFastKeys = kScannerMinFastKeys,
                                    .controller = controller_.data(),
                                    .timings = timings_},
                                   this);
    if (isVisible()) scanner_->show();
}

Future<ScanOutcome> GoodsAddOrOrderScanner::scanResResolve(const QString& code) {
    const auto finish = [this](ScanOutcome outcome) {
        emit resolved(outcome);
        return Future<ScanOutcome>::ready(outcome);
    };
    // A customer's ticket: its order moves on; a value that is not a whole
    // number sends nothing. Nothing goes into the bag either way.
    const QString orderId = getOrderIdFromUrl(code);
    if (!orderId.isEmpty()) {
        orderStatusChangeAfterScanTicketQrCode(orderId);
        return finish(ScanOutcome::ticket);
    }
    ProviderScope* scope = ProviderScope::of(this);
    GlobalNotifier* global = scope ? scope->read(globalNotifierRiver) : nullptr;
    CheckStandNotifier* sale = scope ? scope->read(checkStandNotifierRiver) : nullptr;
    if (!global || !sale || !global->cashSettings.scanBarCodeAddGoods) return finish(ScanOutcome::ignored);

    const ScannedGoodsCode read = readScannedGoodsCode(code);
    QPointer<CheckStandNotifier> saleRef(sale);
    const auto lookUp = [saleRef](const QString& productSn) {
        GoodsDetailQuery query;
        query.productSn = productSn;
        if (saleRef->isDeskSale()) query.deskId = saleRef->deskInService.id;
        query.showMsg = false;
        return saleRef->handleGoodsDetailGet({}, saleRef->selectedMemberInfo.id, query);
    };

    Promise<ScanOutcome> done;
    // The last answer decides: added at once, the dialog, or its message.
    const auto settle = [this, saleRef, done](const GoodsDetailGetRes& res, double weight) {
        ScanOutcome outcome = ScanOutcome::notFound;
        if (res.resp.code == 0 && saleRef) {
            if (res.canQuickAdd) {
                // No dialog to close: without a callback the add would go back a route.
                (void)saleRef->quickAddToShoppingBag({.cb = [](const BaseApiModel&) {}});
                outcome = ScanOutcome::added;
            } else {
                openDialog_(this, weight);
                outcome = ScanOutcome::dialogOpened;
            }
        } else if (!res.resp.msg.isEmpty()) {
            saleToast(res.resp.msg);
        }
        emit resolved(outcome);
        done.resolve(outcome);
    };
    lookUp(read.productSn).then(this, [this, saleRef, read, code, lookUp, settle](const GoodsDetailGetRes& res) {
        if (!saleRef) return;
        if (res.resp.code == 0) {
            double weight = 0;
            if (read.weightGrams > 0) {
                const auto& specs = res.resp.data ? res.resp.data->spec : std::nullopt;
                const std::optional<qint64> unit =
                    specs && !specs->isEmpty() ? specs->first().weightUnit : std::nullopt;
                weight = scaleLabelWeightInUnit(read.weightGrams, unit);
                saleRef->goodsWeight = weight;
            }
            settle(res, weight);
        } else if (read.isScaleLabel) {
            // An ordinary 13-digit barcode: the whole code, no weight.
            lookUp(code).then(this, [settle](const GoodsDetailGetRes& whole) { settle(whole, 0); });
        } else {
            settle(res, 0);
        }
    });
    return done.future();
}

}  // namespace kelo

#include "moc_goods_add_or_order_scanner.cpp"
