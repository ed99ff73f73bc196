#pragma once
// GoodsAddOrOrderScanner: the menu page's hidden listener for the store's
// barcode scanner (which types like a keyboard). A scanned code is either a
// customer's ticket, whose order then moves one step on in the calling flow,
// or a goods barcode, including the 13-character labels of a weighing scale
// that carry the weight, which adds the goods at once or opens the add-goods
// dialog for it.
//
// The key is the page's left-panel key: when it changes, the hidden input
// stays (a code being scanned at that moment is read whole) and takes the
// focus back.
//
//   scanner_ = new GoodsAddOrOrderScanner(sale->goodsPanelKey, &scannerFocus_, this);
//   connect(sale, &Notifier::changed, this, [this] { scanner_->setKey(sale->goodsPanelKey); });
#include "utils/future.h"
#include "utils/seam.h"
#include "widgets/common/kelo_code_scanner.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace kelo {

// How a scanned goods code reads: a 13-character scale label is looked up by
// its first 7 characters with the weight (kilograms) from characters 8 to 12
// in thousandths, 0 when those are not digits; any other code as it is.
struct ScannedGoodsCode {
    QString productSn;
    qint64 weightGrams = 0;  // thousandths of a kilogram
    bool isScaleLabel = false;
};
ScannedGoodsCode readScannedGoodsCode(const QString& code);

// A label's weight in the goods' unit: weightUnit 0 grams, 2 jin (500 g),
// any other kilograms.
double scaleLabelWeightInUnit(qint64 weightGrams, std::optional<qint64> weightUnit);

// What became of one scanned code.
enum class ScanOutcome { ticket, ignored, added, dialogOpened, notFound };

class GoodsAddOrOrderScanner : public QWidget {
    Q_OBJECT
public:
    GoodsAddOrOrderScanner(const QString& key, KeloCodeScannerController* controller, QWidget* parent = nullptr,
                           KeloCodeScannerTimings timings = {});
    ~GoodsAddOrOrderScanner() override;

    // A new key keeps the hidden input and gives it the focus back.
    void setKey(const QString& key);
    const QString& key() const { return key_; }
    KeloCodeScanner* scanner() const { return scanner_; }

    // Resolves one code as a complete scan does.
    Future<ScanOutcome> scanResResolve(const QString& code);

    // Opens the add-goods dialog for the goods being configured with a
    // label's weight (0: none). Tests replace it.
    void setDialogOpener(std::function<void(QWidget* from, double weight)> open) { openDialog_ = std::move(open); }

signals:
    void resolved(kelo::ScanOutcome outcome);

private:
    void buildScanner();

    QString key_;
    QPointer<KeloCodeScannerController> controller_;
    KeloCodeScannerTimings timings_;
    KeloCodeScanner* scanner_ = nullptr;
    Seam<void(QWidget*, double), "GoodsAddOrOrderScanner.dialogOpener", "pages/checkstand"> openDialog_;
};

}  // namespace kelo
