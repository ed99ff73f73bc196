#pragma once
// The store's required-items plan for the current desk and order type: which
// goods a sale must hold, in which counts, before it is checked out. MustPlanRp
// keeps the plan, works out the required goods and may put them into the bag;
// MustPlanGoodsList publishes them with their counts in the bag (for the
// required-goods dialog); MustPlanRequire is true while some are missing, and
// the checkout paths (pay button, quick pay, a parked order's checkout) go on
// only while it is false.
//
//   auto* plan = scope.read(mustPlanRpProvider);
//   plan->fetch(QString()).then(this, [this](bool) { ... });
#include "pages/checkstand/api/checkstand_api.h"
#include "pages/checkstand/models/goods_list_models.h"
#include "pages/checkstand/models/must_plan_models.h"
#include "provider/notifier.h"
#include "provider/provider_scope.h"
#include "utils/future.h"

#include <QPointer>

namespace kelo {

class CheckStandNotifier;
class KeloMenuDatabase;

class MustPlanRequire : public StateNotifier<bool> {
public:
    MustPlanRequire() : StateNotifier(false) {}
};

class MustPlanGoodsList : public StateNotifier<QList<GoodsListStruct>> {
public:
    MustPlanGoodsList() : StateNotifier(QList<GoodsListStruct>{}) {}
    void set(const QList<GoodsListStruct>& goods) { setState(goods); }
};

class MustPlanRp : public StateNotifier<GetStoreMustPlanResp> {
    Q_OBJECT
public:
    MustPlanRp(CheckStandNotifier* sale, KeloMenuDatabase* menu, MustPlanRequire* require, MustPlanGoodsList* goods);

    // Loads the plan of the desk and order type ("settlement": nothing is
    // added by itself) and handles it; true when the answer's code was 0.
    Future<bool> fetch(const QString& page);
    // Rebuilds the required goods, may add the simple ones that are short,
    // then counts them in the bag and publishes whether any are missing. A
    // call while one runs does nothing.
    Future<bool> handleMustGoods(const QString& page = {});
    void handleUpdateMustGoods();
    void checkRequired();
    // Back to no plan, with the flag off and no required goods.
    void reset();

    const QList<GoodsListStruct>& requiredGoods() const { return requiredGoods_; }
    bool handling() const { return handling_; }
    void setSale(CheckStandNotifier* sale) { sale_ = sale; }

private:
    qint64 diners() const;
    Future<bool> autoAdd(QList<GoodsListStruct> pending);
    QPointer<CheckStandNotifier> sale_;
    QPointer<KeloMenuDatabase> menu_;
    QPointer<MustPlanRequire> require_;
    QPointer<MustPlanGoodsList> goods_;
    CheckstandApi api_;
    QList<GoodsListStruct> requiredGoods_;
    bool handling_ = false;
};

extern const Provider<MustPlanRequire> mustPlanRequireProvider;
extern const Provider<MustPlanGoodsList> mustPlanGoodsListProvider;
extern const Provider<MustPlanRp> mustPlanRpProvider;

}  // namespace kelo
