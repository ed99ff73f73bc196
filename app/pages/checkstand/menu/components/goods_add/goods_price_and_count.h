#pragma once
// The right-hand column of the add-goods dialog: unit and sale price, the two
// optional manual reductions (amount off, x of 10), the quantity or the
// weight with the subtotal, and a keypad that types into the active field.
// For weighed goods it also reads the scale named by the weighing settings
// and writes each new reading into the weight field. It keeps only input
// state: every entry goes to its host at once, and the values it shows come
// back through setValues().
//
// Focus: a field reports a gain at once (its whole text selected) and a loss
// 200 ms late; a key press keeps the keypad busy for 210 ms, and a loss
// reported while busy keeps the active field.
#include "pages/checkstand/menu/components/goods_add/goods_keypad_input.h"

#include <QMap>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <chrono>
#include <functional>
#include <optional>

class QLabel;
class QTimer;

namespace kelo {

class CheckStandNotifier;
class KeloAddAndMinus;
class KeloKeyboardKey;
class KeypadFocusSelection;
class KeloTextController;
class KeloTextField;
class ProviderScope;
class WeighingScale;

struct PriceAndCountValues {
    double plainPrice = 0;
    double salePrice = 0;
    double subtotal = 0;
    qint64 count = 1;
    double weight = 0;  // in the goods' weight unit
    qint64 startQuantity = 1;
    std::optional<qint64> maxCount;  // the coupon count in the coupon panels
    double reduceAmount = 0;
    double discountRate = 0;
    bool showReduction = false;
    std::optional<qint64> goodsType;  // 2 weighed
    std::optional<qint64> weightUnit;  // the first spec's
    bool preOrderDesk = false;         // reductions are not offered at a pre-order desk
    bool operator==(const PriceAndCountValues&) const = default;
};

// The panel's timings; tests shorten nothing but may read them.
struct PriceAndCountTimings {
    std::chrono::milliseconds focusLossDelay{200};
    std::chrono::milliseconds keypadBusy{210};
};

class GoodsPriceAndCount : public QWidget {
    Q_OBJECT
public:
    static constexpr int columnWidth = 284;

    // Field keys of the active field.
    static inline const QString countField = QStringLiteral("countChange");
    static inline const QString weightField = QStringLiteral("weightValue");
    static inline const QString reduceField = QStringLiteral("reduce");
    static inline const QString discountField = QStringLiteral("discount");

    GoodsPriceAndCount(ProviderScope* scope, const PriceAndCountValues& values, QWidget* parent = nullptr);
    ~GoodsPriceAndCount() override;

    // New values from the host (the engine's state).
    void setValues(const PriceAndCountValues& values);
    const PriceAndCountValues& values() const { return values_; }

    QString activeField() const { return active_; }
    bool keypadBusy() const { return busy_; }
    bool canWeight() const { return canWeight_; }
    // One keypad key ("0"–"9", ".", "del").
    void pressKey(const QString& key);
    // A scale reading in kilograms.
    void onScaleWeight(double kilograms);
    // Frees the scale (also when the panel goes).
    void releaseScale();

    KeloKeyboardKey* keypadKey(const QString& key) const { return keys_.value(key); }
    KeloAddAndMinus* stepper() const { return stepper_; }
    KeloTextField* weightInput() const { return weightField_; }
    KeloTextField* reduceInput() const { return reduceInput_; }
    KeloTextField* discountInput() const { return discountInput_; }
    KeloTextController* controllerOf(const QString& field) const;

    // Weight units to and from kilograms; `unit` the goods' weight unit.
    static double kilogramsToUnit(double kilograms, std::optional<qint64> unit);
    // The weight of the bag's weighed lines in `unit` (continuous weighing).
    static double bagWeightInUnit(const CheckStandNotifier& sale, std::optional<qint64> unit);

signals:
    // "add", "minus" or "change" with the typed count.
    void countChanged(const QString& kind, std::optional<qint64> value);
    // "reduce" or "discount" with the field's text.
    void reductionChanged(const QString& kind, const QString& text);
    // A reduction field lost the focus (the edited line's discount record resets).
    void reductionLeft();

private:
    void build();
    QWidget* priceRow(const QString& label, QLabel** amount, bool wide);
    QWidget* reductionBox(const QString& kind);
    QWidget* countBox();
    QWidget* keypad();
    void refreshTexts();
    void focusReport(const QString& field, bool hasFocus);
    void watchFocus(KeloTextField* field, const QString& key);
    void insert(const QString& field, const QString& key);
    void weightTextChanged(const QString& text);
    void startScale();

    QPointer<ProviderScope> scope_;
    QPointer<CheckStandNotifier> sale_;
    PriceAndCountValues values_;
    PriceAndCountTimings timings_;
    QString active_;
    bool busy_ = false;
    bool canWeight_ = false;
    bool continuousWeighing_ = false;
    double lastReading_ = 0;
    // Weights typed or read into the field that the sale state has not taken
    // yet; its debounced echo of an older weight must not overwrite them.
    int weightsInFlight_ = 0;
    QPointer<WeighingScale> scale_;
    QTimer* busyTimer_;

    QLabel* unitPrice_ = nullptr;
    QLabel* salePrice_ = nullptr;
    QLabel* subtotal_ = nullptr;
    KeloAddAndMinus* stepper_ = nullptr;
    KeloTextField* weightField_ = nullptr;
    KeloTextController* weightCtrl_ = nullptr;
    KeloTextField* reduceInput_ = nullptr;
    KeloTextController* reduceCtrl_ = nullptr;
    KeloTextField* discountInput_ = nullptr;
    KeloTextController* discountCtrl_ = nullptr;
    QMap<QString, QWidget*> reduceBoxes_;
    QMap<QString, KeloKeyboardKey*> keys_;
    QMap<QString, KeypadFocusSelection*> selections_;  // the typed fields', owned by their controllers
    QWidget* keypadBox_ = nullptr;
};

}  // namespace kelo
