/*
 * Turns the editor's arguments into a route push and its result into a plain bool, and holds the
 * one set of editor hooks shared by all callers.
 */
#include "pages/goods/store_goods/widgets/store_goods_editor_route.h"

#include "router/navigator.h"

using namespace Qt::StringLiterals;

namespace kelo {

StoreGoodsEditorHooks& storeGoodsEditorHooks() {
    static StoreGoodsEditorHooks hooks;
    return hooks;
}

Future<bool> openStoreGoodsEditor(const QWidget*, const StoreGoodsEditorArgs& args) {
    Navigator* nav = Global::navigator();
    // With no navigator ready the caller gets false at once, the same as leaving without a save.
    if (!nav || !nav->hasState()) return Future<bool>::ready(false);
    QVariantMap arguments{{u"mode"_s, args.mode}, {u"preset"_s, args.preset}};
    if (args.mode == u"edit") arguments.insert(u"id"_s, args.id);
    else arguments.insert(u"categoryId"_s, args.categoryId);
    return nav->pushNamedForResult(kStoreGoodsEditorRoute, arguments).map([](const QVariant& r) {
        // The type is checked first because toBool would also accept a nonzero number.
        return r.typeId() == QMetaType::Bool && r.toBool();
    });
}

}  // namespace kelo
