#pragma once
// Dispatches a delivery order: the recipient and address, the delivery
// platform the store is bound to (or store self-delivery), the options the
// platform needs (direct delivery; dispatch mode; couriers for "Assigned"),
// the freight estimate, and Confirm. The dialog sends nothing itself: it
// checks the choice, builds the send map and hands it to `onConfirm`, which
// posts it; a true answer closes the dialog with 1.
#include "pages/order/models/order_side_models.h"
#include "utils/json/json.h"
#include "widgets/common/kelo_dialog.h"

#include <QList>
#include <QMap>
#include <QStringList>

#include <functional>
#include <optional>

class QLabel;
class QScrollArea;
class QVariantAnimation;

namespace kelo {

class DeliveryFeeLsRp;
class DeliveryRadioChoice;
class KeloFormSelectLayout;
class KeloGlyphButton;
class ProviderScope;

struct OrderDeliveryDialogArgs {
    qint64 orderId = 0;
    qint64 orderType = 0;  // 5: always store self-delivery
    // Posts the send map; true closes the dialog.
    std::function<Future<bool>(const Json& sendMap)> onConfirm;
};

struct DeliverySendOrderModeOption {
    QString label;
    int value = 0;
};
// The dispatch modes a platform type offers: two for type 8, five for any other.
QList<DeliverySendOrderModeOption> deliverySendOrderModeOptions(qint64 deliveryType);

// The dialog's 68-high title row with its close icon.
class OrderDeliveryDialogHeader : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 68;
    explicit OrderDeliveryDialogHeader(QWidget* parent = nullptr);
    KeloGlyphButton* closeButton() const { return close_; }

private:
    KeloGlyphButton* close_;
};

// The 78-high row: "Estimate Freight" on the left for platform types 7 and 8,
// Cancel and Confirm (96 × 38) on the right.
class OrderDeliveryDialogFooter : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 78;
    static constexpr QSize kButton{96, 38};
    OrderDeliveryDialogFooter(std::function<void()> onConfirm, std::function<void()> onEstimate, QWidget* parent = nullptr);
    void setEstimateShown(bool shown);
    class KeloButton* estimateButton() const { return estimate_; }
    class KeloButton* cancelButton() const { return cancel_; }
    class KeloButton* confirmButton() const { return confirm_; }

private:
    class KeloButton* estimate_;
    class KeloButton* cancel_;
    class KeloButton* confirm_;
};

class OrderDeliveryDialog : public KeloDialogLayout {
    Q_OBJECT
public:
    static constexpr int kWidth = 400;
    static constexpr int kHeight = 340;
    static constexpr int kBodyHeight = 194;
    static constexpr int kLabelWidth = 60;
    static constexpr int kValueWidth = 252;
    static constexpr QSize kField{252, 38};

    explicit OrderDeliveryDialog(OrderDeliveryDialogArgs args, ProviderScope* ref = nullptr, QWidget* parent = nullptr);

    bool loaded() const { return loaded_; }
    bool selfDelivery() const { return selfDelivery_; }
    std::optional<qint64> deliveryType() const { return deliveryType_; }
    int sendOrderMode() const { return sendOrderMode_; }
    int directDelivery() const { return isDirectDelivery_; }
    const QStringList& courierCodes() const { return courierCodes_; }
    QString courierLabel() const { return courierLabel_; }
    const QMap<QString, QString>& addressTexts() const { return addressTexts_; }
    const QList<DeliverItem>& platforms() const { return platforms_; }
    QString sendOrderModeText() const;
    DeliveryFeeLsRp* fees() const { return fees_; }
    QString addressShown() const;

    KeloFormSelectLayout* platformField() const { return platformField_; }
    QLabel* selfDeliveryLabel() const { return selfLabel_; }
    QWidget* directRow() const { return directRow_; }
    DeliveryRadioChoice* directYes() const { return directYes_; }
    DeliveryRadioChoice* directNo() const { return directNo_; }
    QWidget* modeRow() const { return modeRow_; }
    KeloFormSelectLayout* modeField() const { return modeField_; }
    QWidget* courierRow() const { return courierRow_; }
    KeloFormSelectLayout* courierField() const { return courierField_; }
    QScrollArea* body() const { return body_; }
    OrderDeliveryDialogFooter* footer() const { return footer_; }
    OrderDeliveryDialogHeader* header() const { return header_; }

    // The menu choices, as a tap on the menu's entry makes them.
    void choosePlatform(int index);
    void chooseSendOrderMode(int value);
    void setDirectDelivery(int value);
    void setCouriers(const QStringList& codes, const QString& label);
    void openPlatformMenu();
    void openModeMenu();
    void openCourierSelector();
    void estimateFreight();
    void confirm();
    // The map Confirm hands over.
    Json sendMap() const;

private:
    void load();
    void refresh();
    void scrollBy(int delta);
    void withLoading(const Future<Result<bool>>& fetch, std::function<void(const Result<bool>&)> after);

    OrderDeliveryDialogArgs args_;
    ProviderScope* ref_;
    DeliveryFeeLsRp* fees_;
    bool loaded_ = false;
    QString platformName_;
    std::optional<qint64> deliveryType_;
    int sendOrderMode_ = 0;
    QString courierLabel_;
    QStringList courierCodes_;
    QMap<QString, QString> addressTexts_;
    QList<DeliverItem> platforms_;
    int isDirectDelivery_ = 0;
    bool selfDelivery_ = false;
    bool sending_ = false;

    OrderDeliveryDialogHeader* header_;
    QScrollArea* body_;
    QLabel* name_;
    QLabel* mobile_;
    QLabel* address_;
    KeloFormSelectLayout* platformField_;
    QLabel* selfLabel_;
    QWidget* directRow_;
    DeliveryRadioChoice* directYes_;
    DeliveryRadioChoice* directNo_;
    QWidget* modeRow_;
    KeloFormSelectLayout* modeField_;
    QWidget* courierRow_;
    KeloFormSelectLayout* courierField_;
    QVariantAnimation* scroll_ = nullptr;
    OrderDeliveryDialogFooter* footer_;
};

// Opens the dialog over `context` (a tap outside closes it).
Future<DialogResult> showOrderDeliveryDialog(const QWidget* context, OrderDeliveryDialogArgs args);

}  // namespace kelo
