#pragma once
// The reprint dialogs of the order centre. They print nothing and send
// nothing: OrderPrintDialog hands the chosen tickets (see
// order_print_options.h) to its caller's onConfirm, which posts them with the
// terminal's equipment id; PayCodeOrderPrintDialog asks once for a QR-pay
// order and hands {"orderId"}.
//
//   auto* dialog = new OrderPrintDialog({.orderId = id, .orderType = 2, .deskOrderId = 88, .payTime = "-",
//                                        .onConfirm = [](const Json::Object& choice) { post(choice); }});
//   KeloNavigator::showDialog(this, dialog);
#include "pages/order/print/order_print_options.h"
#include "utils/future.h"
#include "widgets/common/kelo_dialog.h"

#include <QHash>
#include <QList>
#include <QPointer>

#include <functional>

class QVBoxLayout;

namespace kelo {

class KeloSwitch;
class PreferenceStore;

// Printed counts by ticket key; a missing key counts 0.
using OrderPrintCounts = QHash<QString, qint64>;

struct OrderPrintDialogArgs {
    qint64 orderId = 0;
    QList<qint64> orderIds;  // batch mode
    bool isBatch = false;
    qint64 orderType = 0;
    qint64 isGoodsBooking = 0;
    qint64 deskOrderId = 0;  // batch: 1 when a chosen order pays later
    QString payTime;         // "-": not paid yet
    std::function<void(const Json::Object& choice)> onConfirm;
    bool showPrintCount = false;
    // Loads the order's printed counts when they are shown; absent: all 0.
    std::function<Future<OrderPrintCounts>()> loadPrintCounts;
    // Where the defaults are kept; absent: the scope's preference store.
    PreferenceStore* preferences = nullptr;
};

class OrderPrintDialog : public KeloAlertCustom {
    Q_OBJECT
public:
    static constexpr int kWidth = 368;
    static constexpr int kHeight = 400;

    explicit OrderPrintDialog(OrderPrintDialogArgs args, QWidget* parent = nullptr);

    const Json::Object& choice() const { return choice_; }
    // The ticket keys of the rows as shown, top to bottom.
    QStringList shownKeys() const;
    KeloSwitch* switchFor(const QString& key) const;
    QString countTextFor(const QString& key) const;
    QWidget* setDefaultButton() const { return setDefault_; }
    // True once the stored defaults (and counts) have been applied.
    bool settled() const { return settled_; }

    void confirm();
    void askSetDefault();

protected:
    void showEvent(QShowEvent* event) override;

private:
    PreferenceStore* preferences() const;
    OrderPrintContext context() const;
    void applyForcedZeros();
    void rebuildRows();
    void load();

    OrderPrintDialogArgs args_;
    Json::Object choice_;
    OrderPrintCounts counts_;
    QWidget* rowsHost_ = nullptr;
    QVBoxLayout* rows_ = nullptr;
    class KeloKeyedChildren* rowsKeyed_ = nullptr;
    QWidget* setDefault_ = nullptr;
    QHash<QString, KeloSwitch*> switches_;
    QHash<QString, QString> countTexts_;
    QStringList shown_;
    bool loadStarted_ = false;
    bool settled_ = false;
};

class PayCodeOrderPrintDialog : public KeloAlertCustom {
    Q_OBJECT
public:
    PayCodeOrderPrintDialog(qint64 orderId, std::function<void(const Json::Object&)> onConfirm,
                            QWidget* parent = nullptr);
};

}  // namespace kelo
