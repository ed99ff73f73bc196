#pragma once
// A printer's routing: the order sources, cashier devices, goods or
// categories, floors, areas or desks and pickup codes it prints for, how
// kitchen tickets and set meals are cut and the Chinese script. Loaded when
// the dialog opens, checked and saved with one request on Confirm. The
// target lists are chosen in the selectors below, each working on its own
// copy and handing it back only on Confirm (ids of vanished targets kept).
#include "services/printer/model/kelo_printer_api_models.h"
#include "services/printer/model/kelo_printer_model.h"
#include "widgets/common/kelo_dialog.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QVariantMap>

#include <functional>

class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace kelo {

class KeloButtonGroup;
class KeloCheckbox;
class KeloFormInput;
class KeloKeyedChildren;
class KeloTable;
class KeloTableModel;
class KeloTapArea;

// An empty source list loads as every source but Douyin; a split by
// category keeps no split by goods group.
void normalizePrinterConfig(BrandPrinterConfig& config, bool loaded);
// The first failing check of Confirm, or none.
std::optional<QString> printerConfigCheck(const BrandPrinterConfig& config);

class PrinterConfigEditor : public KeloDialogLayout {
    Q_OBJECT
public:
    PrinterConfigEditor(qint64 printerId, const QString& printerName, KeloPrinterType printerType,
                        QWidget* parent = nullptr);

    BrandPrinterConfig& config() { return config_; }
    bool saving() const { return saving_; }
    bool loaded() const { return loaded_; }

    void setOrderChannel(const QList<int>& values);
    void setCashierEquipment(qint64 value);
    void setPrinterGoodsType(qint64 value);
    void setDeskType(qint64 value);
    void setAreaCodeType(qint64 value);
    void setSplitMethod(qint64 value);
    void setPackageSplitMethod(qint64 value);
    void setPrintTextType(qint64 value);
    void openSelector(const QString& key);
    void handlePrinterGoodsAndDeskConfSet();
    QWidget* row(const QString& name) const;

private:
    // A row that opens a selector (devices, goods or categories, floors,
    // areas or desks, pickup codes): made once, it shows the selector of
    // the choice in force, or hides.
    struct SelectorRow {
        QWidget* row = nullptr;
        QLabel* label = nullptr;
        KeloTapArea* tap = nullptr;
        QLabel* summary = nullptr;
        QLabel* link = nullptr;
    };
    void load();
    QWidget* buildForm();
    void refresh();
    SelectorRow makeSelectorRow(QVBoxLayout* column);
    void showSelectorRow(const SelectorRow& row, const QString& key, qsizetype count);

    qint64 printerId_;
    QString printerName_;
    KeloPrinterType printerType_;
    BrandPrinterConfig config_;
    bool saving_ = false;
    bool loaded_ = false;
    QScrollArea* scroll_;
    QPointer<QWidget> form_;
    KeloButtonGroup* orderSource_ = nullptr;
    KeloButtonGroup* device_ = nullptr;
    KeloButtonGroup* goods_ = nullptr;
    KeloButtonGroup* desk_ = nullptr;
    KeloButtonGroup* areaCode_ = nullptr;
    KeloButtonGroup* split_ = nullptr;  // receipt printers only
    KeloButtonGroup* text_ = nullptr;
    SelectorRow deviceRow_, goodsRow_, deskRow_, areaCodeRow_;
    QWidget* packageSplitRow_ = nullptr;
    QList<KeloButtonGroup*> packageSplits_;  // by category, by portion, by dish
    QList<QLabel*> packageHints_;
};

// Floors (1), areas (2) or desks (3) of the store, asked for all at once.
class PrinterDeskSelector : public KeloDialogLayout {
    Q_OBJECT
public:
    PrinterDeskSelector(const QList<qint64>& ids, qint64 deskType, std::function<void(const QList<qint64>&)> onConfirm,
                        QWidget* parent = nullptr);
    const QList<qint64>& selection() const { return selection_; }
    const QList<QVariantMap>& rows() const { return rows_; }
    void setSelection(const QList<qint64>& ids);
    void confirm();
    QString countText() const;

private:
    void rebuild();

    qint64 deskType_;
    QList<qint64> selection_;
    QList<QVariantMap> rows_;
    std::function<void(const QList<qint64>&)> onConfirm_;
    KeloTableModel* model_;
    QVBoxLayout* slot_;
    QPointer<KeloTable> table_;
    QLabel* count_;
};

// The goods categories of the store and the brand, of every status.
class PrinterGoodsCateSelector : public KeloDialogLayout {
    Q_OBJECT
public:
    PrinterGoodsCateSelector(const QList<qint64>& ids, std::function<void(const QList<qint64>&)> onConfirm,
                             QWidget* parent = nullptr);
    const QList<qint64>& selection() const { return selection_; }
    int rowCount() const { return int(rows_.size()); }
    const QList<QVariantMap>& rows() const { return rows_; }
    void setSelection(const QList<qint64>& ids);
    void confirm();
    QString countText() const;

private:
    void rebuild();

    QList<qint64> selection_;
    QList<QVariantMap> rows_;
    std::function<void(const QList<qint64>&)> onConfirm_;
    KeloTableModel* model_;
    QVBoxLayout* slot_;
    QPointer<KeloTable> table_;
    QLabel* count_;
};

// The store's pickup-code points.
class PrinterAreaCodeSelector : public KeloDialogLayout {
    Q_OBJECT
public:
    PrinterAreaCodeSelector(const QList<qint64>& ids, std::function<void(const QList<qint64>&)> onConfirm,
                            QWidget* parent = nullptr);
    const QList<qint64>& selection() const { return selection_; }
    int rowCount() const { return int(rows_.size()); }
    void toggle(qint64 id, bool on);
    void toggleAll(bool on);
    void confirm();
    QString countText() const;
    KeloTable* table() const { return table_; }

private:
    // The table is made once; a tick (from inside the tapped box's own
    // signal) or the points' answer only sets the ticks and rows it shows.
    void buildTable();
    void refresh();
    bool allChosen() const;

    QList<qint64> selection_;
    QList<QVariantMap> rows_;
    std::function<void(const QList<qint64>&)> onConfirm_;
    KeloTableModel* model_;
    QVBoxLayout* slot_;
    QPointer<KeloTable> table_;
    QPointer<KeloCheckbox> allBox_;
    QLabel* count_;
};

// The cashier devices a printer serves: one editable id per row.
class PrinterDeviceManager : public KeloDialogLayout {
    Q_OBJECT
public:
    struct AddedDevice {
        qint64 id = 0;
        QString deviceId;
    };
    PrinterDeviceManager(const QList<QString>& deviceIds, const QString& currentDevice,
                         std::function<void(const QList<QString>&)> onConfirm, QWidget* parent = nullptr);

    const QList<AddedDevice>& devices() const { return rows_; }
    int validCount() const { return validCount_; }
    // The count the footer shows (it follows typing after 1 s).
    int shownCount() const { return shownCount_; }
    void type(qint64 rowId, const QString& text);
    void addCurrent(qint64 rowId);
    void remove(qint64 rowId);
    void add();
    void confirm();
    KeloFormInput* input(qint64 rowId) const { return inputs_.value(rowId); }

private:
    void validDeviceCountCalc();
    void rebuild();

    QList<AddedDevice> rows_;
    QString current_;
    int validCount_ = 0;
    int shownCount_ = 0;
    std::function<void(const QList<QString>&)> onConfirm_;
    QTimer* inputDebounce_;
    QHash<qint64, KeloFormInput*> inputs_;
    KeloKeyedChildren* rowsView_;
    QLabel* count_;
};

}  // namespace kelo
