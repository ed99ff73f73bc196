#pragma once
// The goods pages' editing dialogs: goods and add-on stock, booking stock
// per spec and date, store prices of goods and add-ons, and the goods that
// use an add-on, spec value, attribute value or category. Each opens over
// the screen it is given and reads the one GoodsNotifier of its scope.
#include "pages/goods/api/goods_models.h"
#include "pages/goods/state/goods_notifier.h"
#include "utils/future.h"
#include "widgets/common/kelo_dialog.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <optional>

class QLabel;
class QVBoxLayout;

namespace kelo {

class GoodsDialogInput;
class KeloSwitch;
class KeloTable;
class KeloTableModel;

// ---- stock

// The stock of one goods, a block per spec (only the row's spec when opened
// from a spec row). Each typed figure goes into its record as it is typed;
// Confirm hands every record on to be saved and closes the dialog.
using GoodsStockSave = std::function<Future<bool>(const QList<goods::GoodsStoreGoodsStockData>&)>;
class DialogGoodsStockEditor : public KeloDialogLayout {
    Q_OBJECT
public:
    DialogGoodsStockEditor(GoodsNotifier* goods, const GoodsStockEditArgs& args,
                           QList<goods::GoodsStoreGoodsStockData> storeSpec, qint64 channel,
                           GoodsStockSave onConfirm, const QList<qint64>& channelGoodsData, QWidget* parent = nullptr);
    void confirm();
    // Stores the typed text of record `index` under "stock" or, for any other key, "defaultStock".
    void handleInputValueDeal(int index, const QString& key, const QString& text);
    const QList<goods::GoodsStoreGoodsStockData>& records() const { return records_; }
    QList<GoodsDialogInput*> stockInputs() const { return stockInputs_; }
    // One per block, hidden while its stock is unlimited.
    QList<QWidget*> baseInputs() const { return baseInputs_; }
    QList<KeloSwitch*> limitSwitches() const { return limitSwitches_; }
    bool showsChooser() const { return chooser_; }

private:
    // One record's block: its switches and the initial stock it shows or hides.
    struct StockBlock {
        int record = 0;
        GoodsDialogInput* stock = nullptr;
        KeloSwitch* limit = nullptr;
        KeloSwitch* reset = nullptr;
        QWidget* baseBlock = nullptr;
    };
    void showState();
    QPointer<GoodsNotifier> goods_;
    GoodsStockEditArgs args_;
    QList<goods::GoodsStoreGoodsStockData> records_;
    QList<QString> stockTexts_, baseTexts_;
    qint64 channel_;
    GoodsStockSave onConfirm_;
    bool confirmed_ = false;
    bool chooser_;
    QWidget* blocks_ = nullptr;
    QList<GoodsDialogInput*> stockInputs_;
    QList<QWidget*> baseInputs_;
    QList<KeloSwitch*> limitSwitches_;
    QList<StockBlock> blockList_;
};

// The stock of one add-on, on a copy; Confirm hands the copy on and closes
// the dialog, Cancel leaves the add-on as it was.
class DialogIngredientStockEditor : public KeloDialogLayout {
    Q_OBJECT
public:
    DialogIngredientStockEditor(GoodsNotifier* goods, const goods::GoodsStoreIngredientListStruct& ingredient,
                                std::function<Future<bool>(const goods::GoodsStoreIngredientListStruct&)> onConfirm,
                                const QList<qint64>& channelGoodsData, QWidget* parent = nullptr);
    void confirm();
    void handleInputValueDeal(const QString& key, const QString& text);
    const goods::GoodsStoreIngredientListStruct& copy() const { return copy_; }
    QList<GoodsDialogInput*> inputs() const { return inputs_; }
    bool showsChooser() const { return chooser_; }

private:
    void showState();
    QPointer<GoodsNotifier> goods_;
    goods::GoodsStoreIngredientListStruct copy_;
    QString stockText_, baseText_;
    std::function<Future<bool>(const goods::GoodsStoreIngredientListStruct&)> onConfirm_;
    bool confirmed_ = false;
    bool chooser_;
    QWidget* body_ = nullptr;
    QList<GoodsDialogInput*> inputs_;
    KeloSwitch* limit_ = nullptr;
    KeloSwitch* reset_ = nullptr;
    QWidget* baseBlock_ = nullptr;
};

// Opens the goods stock editor, whose Confirm saves the edited records with `save`.
void openGoodsStockEditor(QWidget* from, GoodsNotifier* goods, const GoodsStockEditArgs& args,
                          const QList<goods::GoodsStoreGoodsStockData>& rows, GoodsStockSave save);
// The stock editors of the list opened from `from`.
GoodsStockEditors goodsStockEditors(QWidget* from, GoodsNotifier* goods);
// Opens the add-on stock editor, whose Confirm saves the copy through the notifier.
void openIngredientStockEditor(QWidget* from, GoodsNotifier* goods, const goods::GoodsStoreIngredientListStruct& ingredient);

// The booking list's batch edits of the selected goods: the initial booking
// stock and the current booking stock.
void openBookingInitialStockBatch(QWidget* from, GoodsNotifier* goods);
void openBookingCurrentStockBatch(QWidget* from, GoodsNotifier* goods);

// ---- prices

// The store prices of one goods per spec: fetched when it opens; a typed
// price that parses becomes the spec's store price, any other text keeps the
// last one. Each Confirm saves the record it holds: after a failed fetch (the
// HTTP client has said why) that is the empty record, with no spec to change,
// which the store answers as it answers any save. Completes with true after
// the first save taken.
class DialogGoodsPriceEditor : public KeloDialogLayout {
    Q_OBJECT
public:
    DialogGoodsPriceEditor(GoodsNotifier* goods, qint64 goodsId, bool hasSpec, const QString& name, qint64 channel,
                           const QList<qint64>& channelGoodsData, QWidget* parent = nullptr);
    void confirm();
    bool loaded() const { return loaded_; }
    bool saving() const { return saving_ > 0; }
    const goods::GoodsStoreGoodsPriceStruct& price() const { return price_; }
    QList<GoodsDialogInput*> inputs() const { return inputs_; }
    KeloSwitch* storePriceSwitch() const { return switch_; }
    QWidget* confirmButton() const { return confirm_; }
    bool showsChooser() const { return chooser_; }

private:
    // One spec's row, made when the record arrives and then only shown:
    // the field while the store price is on, the price while it is off.
    struct PriceRow {
        GoodsDialogInput* input = nullptr;
        QWidget* storeParts = nullptr;
        QLabel* original = nullptr;
        QLabel* shown = nullptr;
    };
    void fetch();
    void addRows();
    void showState();
    QPointer<GoodsNotifier> goods_;
    qint64 goodsId_;
    bool hasSpec_;
    QString name_;
    qint64 channel_;
    bool chooser_;
    bool loaded_ = false;
    int saving_ = 0;  // saves sent and not yet answered
    bool closing_ = false;
    goods::GoodsStoreGoodsPriceStruct price_;
    QList<QString> texts_;
    QWidget* body_ = nullptr;
    QVBoxLayout* rowsColumn_ = nullptr;
    QWidget* confirm_ = nullptr;
    KeloSwitch* switch_ = nullptr;
    QList<GoodsDialogInput*> inputs_;
    QList<PriceRow> rows_;
};

// The store price of one add-on; each Confirm saves it.
class DialogIngredientPriceEditor : public KeloDialogLayout {
    Q_OBJECT
public:
    DialogIngredientPriceEditor(GoodsNotifier* goods, const goods::GoodsStoreIngredientListStruct& ingredient,
                                const QList<qint64>& channelGoodsData, QWidget* parent = nullptr);
    void confirm();
    GoodsDialogInput* input() const { return input_; }
    KeloSwitch* storePriceSwitch() const { return switch_; }
    bool saving() const { return saving_ > 0; }
    bool showsChooser() const { return chooser_; }

private:
    void showState();
    QPointer<GoodsNotifier> goods_;
    goods::GoodsStoreIngredientListStruct copy_;
    QString text_;
    bool chooser_;
    int saving_ = 0;  // saves sent and not yet answered
    bool closing_ = false;
    QWidget* body_ = nullptr;
    GoodsDialogInput* input_ = nullptr;
    QWidget* storeParts_ = nullptr;
    QLabel* shown_ = nullptr;
    KeloSwitch* switch_ = nullptr;
};

Future<bool> openGoodsPriceEditor(QWidget* from, GoodsNotifier* goods, qint64 goodsId, bool hasSpec,
                                  const QString& name, qint64 channel);
Future<bool> openIngredientPriceEditor(QWidget* from, GoodsNotifier* goods,
                                       const goods::GoodsStoreIngredientListStruct& ingredient);

// ---- linked goods

// The goods that use an add-on ({"ingredientId"}), spec value ({"specId"}),
// attribute value ({"attributeId"}) or category ({"categoryId"}): the store's
// sale goods ("sale") or the goods catalogue's ("store", the brand's or the
// store's own). It empties and fills the source's own goods list, through
// that list's load with the source's filters and the query's id (-1 for
// the ids it lacks); the list behind shows what it loaded until it reloads.
class DialogGoodsCorrelation : public KeloDialogLayout {
    Q_OBJECT
public:
    DialogGoodsCorrelation(GoodsNotifier* goods, const Json::Object& query, const QString& type, const QString& source,
                           QWidget* parent = nullptr);
    const QList<Json>& rows() const { return rows_; }
    qint64 count() const { return count_; }
    bool isLoading() const { return loading_; }
    KeloTable* table() const { return table_; }

private:
    void load(bool reset);
    void refresh();
    bool brandCatalogue() const;
    QPointer<GoodsNotifier> goods_;
    Json::Object query_;
    QString type_;
    QString source_;
    QList<Json> rows_;
    qint64 count_ = 0;
    bool loading_ = false;
    bool more_ = true;
    QWidget* title_ = nullptr;
    KeloTable* table_ = nullptr;
    KeloTableModel* model_ = nullptr;
    QWidget* noData_ = nullptr;
};

Future<DialogResult> openGoodsCorrelation(QWidget* from, GoodsNotifier* goods, const Json::Object& query,
                                          const QString& type, const QString& source = QStringLiteral("sale"));

}  // namespace kelo
