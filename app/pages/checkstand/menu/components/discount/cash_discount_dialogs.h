#pragma once
// The two dialogs of store discounts: the custom discount keyed in on the
// dialog's own keypad (an amount off or an x-of-10 rate), and the reason of a
// discount with its shortcut reasons. The settlement and desk pages open
// them too, for order and item discounts.
//
//   openCashDiscountCustomDialog(this, maxAmount, std::nullopt).then(this, [](auto answer) { ... });
//   openCashDiscountReasonDialog(this, reasons).then(this, [](const std::optional<QString>& r) { ... });
#include "pages/checkstand/menu/components/discount/cash_discount_rules.h"
#include "pages/checkstand/models/cashier_discount_models.h"
#include "utils/future.h"

#include <QWidget>

#include <optional>

class QLabel;

namespace kelo {

class KeloTabs;
class KeloTextController;
class KeloTextField;

struct CashDiscountCustomAnswer {
    double value = 0;
    qint64 type = 1;  // 1 amount off, 0 rate in tenths
};

// 368 × 520: the tabs, the entry and its keypad, Cancel and Confirm.
class CashDiscountCustomDialog : public QWidget {
    Q_OBJECT
public:
    // scope 1: an item discount (both tabs, no store setting); none: the
    // order discount under the store's custom setting.
    CashDiscountCustomDialog(double maxAmount, std::optional<qint64> scope, const StoreCashierDiscountCustom& setting,
                             QWidget* parent = nullptr);

    void discountTypeChange(const QString& type);
    void keyboardTextInsert(const QString& key);
    // Closes with the answer, or shows why not when the entry is empty.
    void confirm();

    QString type() const { return type_; }
    QString entryText() const;
    double maxAmount() const { return maxAmount_; }
    KeloTabs* tabs() const { return tabs_; }

signals:
    void answered(const CashDiscountCustomAnswer& answer);

private:
    void refreshEntry();
    double maxAmount_;
    QString type_;
    CashDiscountEntry entry_;
    KeloTabs* tabs_ = nullptr;
    KeloTextController* controller_ = nullptr;
    KeloTextField* field_ = nullptr;
    QLabel* suffix_ = nullptr;
};

// 460 × 292: the reason field, the shortcut reasons, Cancel and Confirm.
class CashDiscountReasonDialog : public QWidget {
    Q_OBJECT
public:
    explicit CashDiscountReasonDialog(const QList<QString>& shortcuts, QWidget* parent = nullptr);
    QString reason() const { return reason_; }
    void appendShortcut(const QString& reason);
    // Closes with the reason as it stands, or asks for one when it is empty.
    void confirm();

signals:
    void answered(const QString& reason);

private:
    QString reason_;
    KeloTextField* field_ = nullptr;
};

Future<std::optional<CashDiscountCustomAnswer>> openCashDiscountCustomDialog(QWidget* from, double maxAmount,
                                                                             std::optional<qint64> scope);
Future<std::optional<QString>> openCashDiscountReasonDialog(QWidget* from, const QList<QString>& shortcuts);

}  // namespace kelo
