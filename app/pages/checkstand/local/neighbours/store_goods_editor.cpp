/*
 * Keeps the goods template that a dialog edits in place, loads the unit names it offers and posts
 * the template as a new store goods. The public fields are plain data, so a caller that changes
 * them directly causes no changed signal; init and goodsUnitListGet send it themselves.
 */
#include "pages/checkstand/local/neighbours/store_goods_editor.h"

#include "i18n/translations.h"
#include "request/kelo_http_manager.h"

#include <QPointer>

namespace kelo {

void StoreGoodsEditorNotifier::init() {
    goods = GoodsStruct{};
    emit changed();
}

Future<bool> StoreGoodsEditorNotifier::goodsUnitListGet() {
    QPointer<StoreGoodsEditorNotifier> self(this);
    return KeloHttpManager::instance()
        .request(QStringLiteral("api/goods/v1/goods/unit-list"), KeloHttpMethod::get, Json(), Json::Object{}, false)
        .map([self](const std::optional<Json>& answer) {
            // A failed answer leaves the old unitList in place and sends no signal.
            if (!self || !answer || (*answer)[u"code"].toInt() != 0) return false;
            QStringList names;
            const Json& data = (*answer)[u"data"];
            if (data.isArray())
                for (qsizetype i = 0; i < data.size(); ++i) {
                    const Json& e = data.at(i);
                    // An entry may be a plain string or an object with a name; entries with an
                    // empty name are left out.
                    const QString name = e.isString() ? e.toString() : e[u"name"].toString();
                    if (!name.isEmpty()) names << name;
                }
            // The list is never left empty after a good answer, so there is a unit to choose.
            if (names.isEmpty()) names << t().checkstand.goodsItem.defaultUnit;
            self->unitList = names;
            self->emit changed();
            return true;
        });
}

Future<std::optional<qint64>> StoreGoodsEditorNotifier::handleStoreGoodsSubmit(const QString& action,
                                                                              bool isAddTempGoods) {
    // One save at a time: a second press while the first is on its way would create the goods
    // twice.
    if (saving_) return Future<std::optional<qint64>>::ready(qint64(0));
    if (action != u"add") return Future<std::optional<qint64>>::ready(std::nullopt);
    Json::Array specs;
    // A price or weight that is not filled in goes out as null, not as 0, which would be a real
    // value.
    for (const StoreGoodsSpecTemplate& s : goods.spec)
        specs.push_back(Json::object({{"price", s.price ? Json(*s.price) : Json()},
                                      {"weight", s.weight ? Json(*s.weight) : Json()},
                                      {"weightUnit", s.weightUnit}}));
    const Json data = Json::object({{"name", goods.name},
                                    {"type", goods.type},
                                    {"hasSpec", goods.hasSpec},
                                    {"unit", goods.unit},
                                    {"storeId", goods.storeId},
                                    {"isTempGoods", isAddTempGoods || goods.isTempGoods},
                                    {"spec", Json(std::move(specs))}});
    const Json body = Json::object(
        {{"data", data},
         {"isSync", 0},
         {"syncChannel", Json::object({{"selffetch", 0}, {"takeout", 0}, {"eatIn", 0}, {"booking", 0}})},
         {"isStoreAddBrand", false}});
    saving_ = true;
    QPointer<StoreGoodsEditorNotifier> self(this);
    return KeloHttpManager::instance()
        .request(QStringLiteral("api/goods/v1/goods/create"), KeloHttpMethod::post, body, Json::Object{}, true)
        .map([self](const std::optional<Json>& answer) -> std::optional<qint64> {
            // Lowered before the answer is judged, so that a refused save can be tried again.
            if (self) self->saving_ = false;
            if (!answer || (*answer)[u"code"].toInt() != 0) return std::nullopt;
            const qint64 id = (*answer)[u"data"][u"id"].toInt();
            // 0 already stands for a running save, so an id that is not above 0 counts as a
            // failure.
            if (id <= 0) return std::nullopt;
            return id;
        });
}

}  // namespace kelo
