#pragma once
// The goods editor's notifier as far as the custom item dialog uses it: the
// template goods it edits in place, the unit names and the creation of a
// temporary store goods. The goods editor area replaces this file and keeps
// the names.
#include "pages/checkstand/api/checkstand_api.h"
#include "provider/notifier.h"
#include "provider/provider_scope.h"
#include "utils/future.h"
#include "utils/seam.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace kelo {

struct StoreGoodsSpecTemplate {
    std::optional<double> price;  // none: the price field is still empty
    std::optional<double> weight = 1.0;
    qint64 weightUnit = 3;  // 0 g, 1 kg, 2 jin (500 g), 3 kg
};

struct GoodsStruct {
    QString name;
    qint64 type = 0;  // 0 sold by count, 2 weighed
    qint64 hasSpec = 0;
    QString unit;
    qint64 storeId = 0;
    bool isTempGoods = false;
    QList<StoreGoodsSpecTemplate> spec{StoreGoodsSpecTemplate{}};
};

class StoreGoodsEditorNotifier : public Notifier {
    Q_OBJECT
public:
    StoreGoodsEditorNotifier() = default;

    GoodsStruct goods;
    QStringList unitList;

    // The template back to an empty goods.
    void init();
    // Loads the unit names (none on the back-end: the one default unit) and notifies.
    Future<bool> goodsUnitListGet();
    // Creates the template as a store goods; its new id, or 0 at once while a
    // save runs; nothing when the back-end refused it (the client showed why).
    Future<std::optional<qint64>> handleStoreGoodsSubmit(const QString& action, bool isAddTempGoods);
    bool saving() const { return saving_; }

private:
    bool saving_ = false;
};

inline const seam::StandIn storeGoodsEditorNotifierStandIn{"storeGoodsEditorNotifierProvider", "pages/checkstand",
                                                          "goods editor"};

inline const Provider<StoreGoodsEditorNotifier> storeGoodsEditorNotifierProvider{
    "storeGoodsEditorNotifierProvider", [](ProviderScope&) { return std::make_shared<StoreGoodsEditorNotifier>(); }};

}  // namespace kelo
