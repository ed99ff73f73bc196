#pragma once
// The fee-selection holder: the render items of the served desk's fees,
// priced against the goods of the current situation, their selection, the
// save to the desk and the timed fee's timer. While an open desk (state 1)
// is served outside a reverse checkout, priceCalc is the menu cache's
// service-fee calculator, so every cart recomputation adds the chosen fees.
#include "pages/checkstand/local/kelo_menu_database.h"
#include "pages/checkstand/models/goods_cart_struct.h"
#include "pages/desk/models/desk_service_fee_models.h"
#include "provider/notifier.h"
#include "provider/provider_scope.h"
#include "utils/future.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <functional>

namespace kelo {

class DeskServiceFeeEnv;

class SelectedDeskServiceFeeRp : public StateNotifier<QList<ServiceFeeForRender>> {
    Q_OBJECT
public:
    explicit SelectedDeskServiceFeeRp(ProviderScope& scope);
    ~SelectedDeskServiceFeeRp() override;

    static constexpr qint64 kFirstRunRefreshMs = 500;
    static constexpr qint64 kTimerRecalcMs = 200;

    bool calculated = false;
    QString situation;
    QList<GoodsCartStruct> rateSuitableGoods;
    QList<GoodsCartStruct> minChargeSuitableGoods;
    double minChargeOriginalPrice = 0;
    DeskServiceFeeTimerInfo timerInfo;

    // The rule line of `fee` in the current language, from the figures it holds.
    static QString ruleTextOf(const ServiceFeeForRender& fee, const std::function<QString(double)>& money);

    // The state becomes a copy of `items`, then priceCalc runs.
    void add(const QList<ServiceFeeForRender>& items);
    // Prices the items; {"totalServiceFee", "canJoinOrderDiscountServiceFee"}.
    ServiceFeeMap priceCalc();

    // Selection (the fee selector).
    void selectToggle(qint64 id);
    void resetTempJoin();
    Future<bool> saveToDesk();
    void saveForOrderReverse();
    // The timed fee. A save, start or change whose answer was lost reads the
    // table's fees again, tells the cashier and answers false.
    Future<bool> startServiceFeeTimer();
    Future<bool> modifyServiceFeeTimerStartTime(const QString& time);

private:
    void publish();
    void reword();
    QString money(double value) const;
    void replaceQuietly(QList<ServiceFeeForRender> items);
    void syncCalculator();
    void requestTimerInfo();
    void readBackUnknown(Promise<bool> done);
    ServiceFeeMap totals() const;
    ProviderScope& scope_;
    QPointer<DeskServiceFeeEnv> env_;
    qint64 lastDiningNum_ = 0;
    qint64 lastState_ = 0;
    quint64 timerRequest_ = 0;
};

inline const Provider<SelectedDeskServiceFeeRp> selectedDeskServiceFeeRpProvider{
    "selectedDeskServiceFeeRp", [](ProviderScope& s) { return std::make_shared<SelectedDeskServiceFeeRp>(s); }};

}  // namespace kelo
