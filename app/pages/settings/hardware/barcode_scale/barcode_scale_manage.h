#pragma once
// The store's LAN barcode scales ("/hardware/barcode-scale"): one card per
// scale with its edit, goods, hotkeys and delete buttons; the editor adds or
// edits a scale, after which the label layout is loaded into it in the
// background. The goods and hotkeys dialogs keep one scale's lists and load
// them into the scale; their list parts are made once and answers show in
// them (rows keyed by record).
#include "pages/settings/hardware/barcode_scale/state/barcode_scale_models.h"
#include "widgets/common/kelo_dialog.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QVBoxLayout;

namespace kelo {

class BarcodeScaleGoodsLsRp;
class BarcodeScaleHotkeysLsRp;
class BarcodeScaleLsRp;
class KeloButton;
class KeloFormInput;
class KeloKeyedChildren;
class KeloPagination;
class KeloTable;
class KeloTableModel;
class SettingsScrollColumn;

class BarcodeScaleEditor : public KeloDialogLayout {
    Q_OBJECT
public:
    using Confirm = std::function<void(const BarcodeScaleAddDeviceReq&, BarcodeScaleEditor*)>;
    BarcodeScaleEditor(BarcodeScaleAddDeviceReq info, Confirm onConfirm, QWidget* parent = nullptr);
    const BarcodeScaleAddDeviceReq& info() const { return info_; }
    KeloFormInput* nameInput() const { return name_; }
    KeloFormInput* addressInput() const { return address_; }
    // The checks in order; the first failure is toasted and keeps the dialog.
    void confirm();

private:
    BarcodeScaleAddDeviceReq info_;
    Confirm onConfirm_;
    KeloFormInput* name_;
    KeloFormInput* address_;
};

class BarcodeScaleGoodsDialog : public KeloDialogLayout {
    Q_OBJECT
public:
    BarcodeScaleGoodsDialog(qint64 id, QString ipAddress, QWidget* parent = nullptr);
    ~BarcodeScaleGoodsDialog() override;
    BarcodeScaleGoodsLsRp* notifier() const { return rp_.get(); }
    KeloPagination* pager() const { return pager_; }
    KeloTable* table() const { return table_; }
    KeloButton* uploadButton() const { return upload_; }
    KeloButton* addButton() const { return add_; }
    // The list part (table, pager, footer), shown while the page has goods.
    QWidget* listArea() const { return area_; }
    void openAdd();
    void askDelete(qint64 recordId);
    void upload();

private:
    void rebuild();

    qint64 id_;
    QString ipAddress_;
    std::unique_ptr<BarcodeScaleGoodsLsRp> rp_;
    QVBoxLayout* body_;
    QWidget* noData_ = nullptr;
    QWidget* area_ = nullptr;
    KeloTableModel* rows_;
    KeloTable* table_ = nullptr;
    KeloPagination* pager_ = nullptr;
    KeloButton* upload_ = nullptr;
    QLabel* lastUpload_ = nullptr;
    KeloButton* add_ = nullptr;
    qint64 shownPage_ = -1;
    int shownReloads_ = 0;
};

class BarcodeScaleHotkeysDialog : public KeloDialogLayout {
    Q_OBJECT
public:
    BarcodeScaleHotkeysDialog(qint64 id, QString ipAddress, QWidget* parent = nullptr);
    ~BarcodeScaleHotkeysDialog() override;
    BarcodeScaleHotkeysLsRp* notifier() const { return rp_.get(); }
    KeloTable* table() const { return table_; }
    KeloButton* uploadButton() const { return upload_; }
    QWidget* listArea() const { return area_; }
    void chooseGoods(const QString& hotKey);
    void askDelete(qint64 recordId);
    void upload();

private:
    void rebuild();

    qint64 id_;
    QString ipAddress_;
    std::unique_ptr<BarcodeScaleHotkeysLsRp> rp_;
    QVBoxLayout* body_;
    QWidget* noData_ = nullptr;
    QWidget* area_ = nullptr;
    KeloTableModel* rows_;
    KeloTable* table_ = nullptr;
    KeloButton* upload_ = nullptr;
    QLabel* lastUpload_ = nullptr;
};

class BarcodeScaleManage : public QWidget {
    Q_OBJECT
public:
    explicit BarcodeScaleManage(QWidget* parent = nullptr);
    ~BarcodeScaleManage() override;
    BarcodeScaleLsRp* notifier() const { return rp_.get(); }
    KeloButton* addButton() const { return add_; }
    QList<QWidget*> cards() const;
    void openAdd();
    void openEdit(const BarcodeScaleDeviceListItem& device);
    void askDelete(qint64 id);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void rebuild();

    std::shared_ptr<BarcodeScaleLsRp> rp_;
    KeloButton* add_;
    SettingsScrollColumn* list_;
    QVBoxLayout* column_;
    QPointer<KeloKeyedChildren> cardKeys_;  // the device cards, keyed by what they show
    bool shownEmpty_ = false;
    bool started_ = false;
};

}  // namespace kelo
