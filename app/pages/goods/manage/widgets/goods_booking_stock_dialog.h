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

class QLabel;
class QVBoxLayout;

namespace kelo {

class KeloButton;
class KeloFormInput;
class KeloKeyedChildren;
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
    QList<KeloButton*> specButtons() const;
    QList<KeloTapArea*> dateCells() const;
    // The number field of the view shown (none in the overview).
    KeloFormInput* numberInput() const;
    // The card's links shown.
    QList<KeloTapArea*> links() const;

private:
    // The Unlimited and Custom choices of a view and the number field beside Custom.
    struct TypeChoices {
        QList<QWidget*> choices;  // unlimited, custom
        KeloFormInput* input = nullptr;
    };

    // The form is made once, every view's part with it; a change of the
    // state (another view, other specs, an answer, a tap) shows in the
    // widgets there are, so a field keeps its focus, its text and its
    // cursor, a held button its press and the spec strip its place.
    void showState();
    void showSpecs();
    void showDates();
    // The number of `value` in `input`, unless the field already reads it.
    static void showNumber(KeloFormInput* input, std::optional<qint64> value);
    void addCard(QVBoxLayout* column);
    void addSpecStrip(QVBoxLayout* column);
    void addOverview(QVBoxLayout* column);
    void addDateView(QVBoxLayout* column);
    void addBatchView(QVBoxLayout* column);
    void addInitialStockView(QVBoxLayout* column);
    // "Unlimited" with its tip, and "Custom" with its input (disabled while unlimited).
    TypeChoices addTypeChoices(QVBoxLayout* column, QWidget* parent, std::function<void(qint64)> pick,
                               std::function<void(qint64)> onNumber);
    KeloFormInput* numberField(QWidget* parent, qint64 lowerBound, std::function<void(qint64)> onNumber);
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
    // The card's links: batch, initial stock, reload.
    KeloTapArea* batchLink_ = nullptr;
    KeloTapArea* initialLink_ = nullptr;
    KeloTapArea* reloadLink_ = nullptr;
    QWidget* batchTip_ = nullptr;
    QWidget* specPart_ = nullptr;     // the heading and the strip of spec buttons
    KeloKeyedChildren* specs_ = nullptr;
    QWidget* overview_ = nullptr;
    QWidget* dateGrid_ = nullptr;
    KeloKeyedChildren* dates_ = nullptr;
    QWidget* dateView_ = nullptr;
    QLabel* dateValue_ = nullptr;
    TypeChoices dateChoices_;
    QWidget* batchView_ = nullptr;
    QWidget* noLimitChoices_ = nullptr;
    QWidget* modeRow_ = nullptr;
    QWidget* modeChoices_ = nullptr;
    QWidget* numberRow_ = nullptr;
    QLabel* numberKind_ = nullptr;
    // The batch number from 1 (add, reduce) and from 0 (set to): one shows.
    KeloFormInput* batchFromOne_ = nullptr;
    KeloFormInput* batchFromZero_ = nullptr;
    QWidget* initialView_ = nullptr;
    TypeChoices initialChoices_;
};

// Opens the booking stock dialog over `from` with the goods' spec groups.
void openGoodsBookingStockEditor(QWidget* from, GoodsNotifier* goods, const GoodsStockEditArgs& args,
                                 const QList<goods::GoodsBookingStockStruct>& groups);

}  // namespace kelo
