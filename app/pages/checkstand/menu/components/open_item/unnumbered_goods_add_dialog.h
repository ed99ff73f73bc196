#pragma once
// Open items: sale lines without a catalogue goods. The tool bar's entry
// button (shown while the store's open-item setting is on) opens the dialog
// in its add mode; a tap on an open item in the bag opens it in its edit mode
// with the line's numbers. The cashier types the unit price and the quantity
// on the dialog's keypad and may keep part of the price out of discounts; the
// sale state makes the line, replaces the edited one and closes the dialog.
//
//   openUnNumberedGoodsAddDialog(this, {.config = global->unNumberedGoodsConfig});
#include "pages/checkstand/models/cashier_discount_models.h"
#include "pages/checkstand/models/goods_cart_struct.h"
#include "router/navigator.h"
#include "utils/future.h"
#include "widgets/business/cs_inlet_button.h"
#include "widgets/common/kelo_dialog.h"

#include <QMap>
#include <QPointer>

#include <chrono>
#include <optional>

class QLabel;
class QTimer;

namespace kelo {

class CheckStandNotifier;
class DeskDishHoldOnCheckbox;
class KeloButton;
class KeloCheckBox2;
class KeloNumericKeypad;
class KeloTextController;
class KeloTextField;
class ProviderScope;

// The tool bar's open-item entry; it hides itself while the store's setting is off.
class UnNumberedGoodsAddWidget : public CsInletButton {
    Q_OBJECT
public:
    explicit UnNumberedGoodsAddWidget(QWidget* parent = nullptr);
    void refresh();

protected:
    void showEvent(QShowEvent* event) override;
};

struct UnNumberedGoodsDialogArgs {
    UnNumberedGoodsConfig config;
    std::optional<QString> totalPrice;  // edit: the line's, without trailing zeros
    std::optional<QString> unitPrice;
    std::optional<qint64> count;
    std::optional<double> notJoinDiscountPrice;
    QString mode = QStringLiteral("add");  // "add" or "edit"
    std::optional<qint64> waitCall;
    // Edit: the open-item number of the line (its spec id), which its name starts with.
    std::optional<qint64> goodsIdx;
};

// The dialog's waits; tests read them.
struct UnNumberedGoodsTimings {
    std::chrono::milliseconds focusLossDelay{200};
    std::chrono::milliseconds keypadBusy{210};
};

class UnNumberedGoodsAddDialog : public KeloDialogLayout {
    Q_OBJECT
public:
    static constexpr int dialogWidth = 780;
    static constexpr int dialogHeight = 438;

    // Field keys of the active field.
    static inline const QString unitPriceField = QStringLiteral("unitPrice");
    static inline const QString countField = QStringLiteral("countChange");
    static inline const QString excludedField = QStringLiteral("notJoinDiscountPrice");

    UnNumberedGoodsAddDialog(ProviderScope* scope, const UnNumberedGoodsDialogArgs& args, QWidget* parent = nullptr);
    ~UnNumberedGoodsAddDialog() override;

    // State, as the buttons and the keypad see it.
    qint64 count() const { return count_; }
    QString subtotalText() const { return subtotal_; }
    QString unitPriceText() const;
    QString excludedText() const;
    QString activeField() const { return active_; }
    bool priceInvalid() const { return priceInvalid_; }
    bool excludeOn() const { return excludeOn_; }
    qint64 holdFlag() const { return hold_; }
    bool payNowShown() const;
    bool submitting() const { return submitting_; }

    // What taps do (tests call them as a tap does).
    void pressKey(const QString& key);
    void setCount(qint64 n);
    void selectCountInput();
    void setNotJoinDiscount();
    void confirm();
    void payNow();
    // The excluded amount to send, or nothing (with the toast) when it is above the unit price.
    std::optional<double> validatedNotJoinDiscountPrice();

    KeloTextField* unitPriceInput() const { return unitPriceField_; }
    KeloTextField* countInput() const { return countField_; }
    KeloTextField* excludedInput() const { return excludedField_; }
    KeloButton* confirmButton() const { return confirm_; }
    KeloButton* payNowButton() const { return payNow_; }
    KeloButton* minusButton() const { return minus_; }
    KeloButton* plusButton() const { return plus_; }
    KeloNumericKeypad* keypad() const { return keypad_; }
    DeskDishHoldOnCheckbox* holdBox() const { return holdBox_; }

private:
    void totalPriceCalc();
    void onUnitPriceChange();
    void onCountChange();
    void watchFocus(KeloTextField* field, const QString& key);
    void refresh();
    QWidget* buildUnitPriceCard();
    QWidget* buildInfoRow();
    QWidget* buildSubtotalRow();
    QWidget* buildFooter();
    KeloTextController* controllerOf(const QString& field) const;
    bool deskMode() const;

    QPointer<ProviderScope> scope_;
    QPointer<CheckStandNotifier> sale_;
    UnNumberedGoodsDialogArgs args_;
    UnNumberedGoodsTimings timings_;
    qint64 count_ = 1;
    QString subtotal_ = QStringLiteral("0");
    QString lastUnitPrice_;
    QString active_ = unitPriceField;
    qint64 hold_ = 0;
    bool excludeOn_ = false;
    bool priceInvalid_ = true;
    bool keyPressed_ = false;
    bool submitting_ = false;
    QTimer* keyTimer_;

    KeloTextController* unitPriceCtrl_ = nullptr;
    KeloTextController* countCtrl_ = nullptr;
    KeloTextController* excludedCtrl_ = nullptr;
    KeloTextField* unitPriceField_ = nullptr;
    KeloTextField* countField_ = nullptr;
    KeloTextField* excludedField_ = nullptr;
    KeloCheckBox2* excludeBox_ = nullptr;
    QLabel* subtotalLabel_ = nullptr;
    KeloButton* minus_ = nullptr;
    KeloButton* plus_ = nullptr;
    KeloButton* confirm_ = nullptr;
    KeloButton* payNow_ = nullptr;
    KeloNumericKeypad* keypad_ = nullptr;
    DeskDishHoldOnCheckbox* holdBox_ = nullptr;
};

Future<DialogResult> openUnNumberedGoodsAddDialog(const QWidget* from, const UnNumberedGoodsDialogArgs& args);

// Opens a bag's open item for editing: its number and name, the numbers of
// the line, the line made the one being edited.
void editUnNumberedGoodsLine(QWidget* from, qint64 position, const GoodsCartStruct& line);

}  // namespace kelo
