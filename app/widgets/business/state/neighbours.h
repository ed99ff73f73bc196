#pragma once
// The thinnest forms of what the business components need of areas that have
// not landed yet, in one place; each owner replaces its part here with the
// real one:
//   - the categories the category picker offers (goods library; the picker
//     and the goods tag chip are widgets: business_neighbour_widgets.h).
// They live in their own namespace so that they never clash with the real
// ones while those land.
#include "provider/notifier.h"
#include "provider/provider_scope.h"
#include "request/models/base_api_model.h"
#include "request/models/interface_model.h"
#include "utils/future.h"
#include "utils/json/json.h"
#include "utils/json/model.h"
#include "utils/result.h"
#include "utils/seam.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace kelo::standin {

// ---- goods library

// The categories the category picker offers, as the goods library will load
// them; empty until somebody sets them.
struct GoodsCategoryChoice {
    qint64 id = 0;
    QString name;
};

class GoodsCategoryChoices : public StateNotifier<QList<GoodsCategoryChoice>> {
    Q_OBJECT
public:
    GoodsCategoryChoices() : StateNotifier(QList<GoodsCategoryChoice>{}) {}
};

inline const seam::StandIn goodsCategoryChoicesStandIn{"standin::goodsCategoryChoicesProvider", "widgets/business",
                                                       "goods library"};
inline const Provider<GoodsCategoryChoices> goodsCategoryChoicesProvider{
    "goodsCategoryChoicesProvider", [](ProviderScope&) { return std::make_shared<GoodsCategoryChoices>(); }};

}  // namespace kelo::standin
