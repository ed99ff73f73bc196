#pragma once
// The booking stock of one goods per spec and booking date: an overview of
// the dates' stock, one date's stock, a batch over the dates of chosen
// specs, and the goods' initial (daily) booking stock. The dialog saves by
// itself and hands nothing back; without "CheckstandGoodsBooking.stockChange"
// it only shows the stock.
#include "pages/goods/api/goods_models.h"
#include "pages/goods/state/goods_notifier.h"
#include "widgets/common/kelo_dialog.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <optional>

class QVBoxLayout;

namespace kelo {

class KeloButton;
class KeloFormInput;
class KeloTapArea;

// The values of one stock edit: the number typed (none until typed), how it
// applies (0 add, 1 reduce, 2 set to) and the no-limit switch (1 on).
struct EditStockModel {
    std::optional<qint64> number;
    qint64 mode = 0;
    qint64 noLimit = 0;
};

// The spec groups after a batch edit of the specs `specIds`: with the switch
// on each of their records becomes unlimited and keeps its stock; otherwise
// limited, with the number added, taken off (not below 0) or set.
QList<goods::GoodsBookingStockStruct> bookingBatchApplied(QList<goods::GoodsBookingStockStruct> groups,
                                                          const QList<qint64>& specIds, const EditStockModel& edit);

class DialogGoodsBookingStockEditor : public KeloAlertCustom {
    Q_OBJECT
public:
    enum class View { overview, date, batch, initialStock };

    DialogGoodsBookingStockEditor(GoodsNotifier* goods, const GoodsStockEditArgs& args,
                                  QList<goods::GoodsBookingStockStruct> groups, bool permitted, QWidget* parent = nullptr);

    // A spec button: 40, and 14 for each CJK character, 7 for any other.
    static int specButtonWidth(const QString& name);

    View view() const;
    const QList<goods::GoodsBookingStockStruct>& groups() const { return groups_; }
    int currentSpec() const { return specIndex_; }
    QList<qint64> selectedSpecIds() const { return selectedSpecIds_; }
    const EditStockModel& edit() const { return edit_; }
    qint64 dateStockType() const { return dateStockType_; }
    qint64 initialStockType() const { return initialType_; }
    std::optional<qint64> initialStock() const { return initialStock_; }
    bool isBusy() const { return busy_; }
    bool needsReload() const { return needsReload_; }

    // What the taps do.
    void tapSpec(int index);
    void tapDate(int index);
    void startBatch();
    void startInitialStock();
    void reloadStock();
    void chooseNoLimit(qint64 on);
    void chooseMode(qint64 mode);
    void chooseDateStockType(qint64 type);
    void chooseInitialStockType(qint64 type);
    void cancel();
    void confirm();

    // The views' parts the tests tap and read.
    QList<KeloButton*> specButtons() const { return specButtons_; }
    QList<KeloTapArea*> dateCells() const { return dateCells_; }
    KeloFormInput* numberInput() const { return input_; }
    QList<KeloTapArea*> links() const { return links_; }

private:
    // Builds the form anew only when its fields change (another view, other
    // specs); else shows the state in the widgets there are.
    void rebuild();
    QString formShape() const;
    void showInPlace();
    void fillDateGrid();
    void addCard(QVBoxLayout* column);
    void addSpecButtons(QVBoxLayout* column);
    void addOverview(QVBoxLayout* column);
    void addDateView(QVBoxLayout* column);
    void addBatchView(QVBoxLayout* column);
    void addInitialStockView(QVBoxLayout* column);
    // "Unlimited" with its tip, and "Custom" with its input (disabled while unlimited).
    void addTypeChoices(QVBoxLayout* column, qint64 type, std::function<void(qint64)> pick, std::optional<qint64> value,
                        std::function<void(qint64)> onNumber);
    void addNumberInput(QVBoxLayout* column, const QString& text, qint64 lowerBound, std::optional<qint64> value,
                        bool enabled, std::function<void(qint64)> onNumber);
    void saveStock(const QList<goods::GoodsBookingStockStruct>& edited);
    void refreshStockGrid(bool isRetry = false);
    qint64 storeId() const;

    QPointer<GoodsNotifier> goods_;
    GoodsStockEditArgs args_;
    QList<goods::GoodsBookingStockStruct> groups_;
    bool permitted_;
    int specIndex_ = 0;
    int dateIndex_ = -1;
    QList<qint64> selectedSpecIds_;
    bool batch_ = false;
    bool initial_ = false;
    qint64 initialType_ = 0;
    std::optional<qint64> initialStock_;
    qint64 refillNextDay_ = 0;
    qint64 dateStockType_ = 1;
    bool busy_ = false;
    bool needsReload_ = false;
    bool saving_ = false;
    EditStockModel edit_;

    QWidget* body_ = nullptr;
    QList<KeloButton*> specButtons_;
    QList<KeloTapArea*> dateCells_;
    QList<KeloTapArea*> links_;
    KeloFormInput* input_ = nullptr;
    QList<QWidget*> typeChoices_;  // the unlimited / custom choices of the date and initial views
    QWidget* dateGrid_ = nullptr;
    int shownSpec_ = -1;           // the spec whose dates the grid shows
    QString shape_;                // the form built, by formShape()
};

// Opens the booking stock dialog over `from` with the goods' spec groups.
void openGoodsBookingStockEditor(QWidget* from, GoodsNotifier* goods, const GoodsStockEditArgs& args,
                                 const QList<goods::GoodsBookingStockStruct>& groups);

}  // namespace kelo
