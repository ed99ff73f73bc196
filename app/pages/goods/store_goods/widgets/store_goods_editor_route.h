#pragma once
// Where the library hands a goods item to the goods editor: the editor's
// page, pushed by name with its arguments, completing with true after a
// successful save (no result when it is left otherwise).
#include "utils/future.h"
#include "utils/seam.h"

#include <QString>
#include <QList>
#include <QVariantMap>

#include <functional>
#include <optional>

class QWidget;

namespace kelo {

inline const QString kStoreGoodsEditorRoute = QStringLiteral("/goods/store-goods-editor");

struct StoreGoodsEditorArgs {
    QString mode;             // "add" creates, "edit" edits
    qint64 id = 0;            // edit: the goods id
    qint64 categoryId = -1;   // add: the category it is created in
    QVariantMap preset;       // add: "type" and "hasSpec"
    bool replace = false;     // replaces the route of `from` (the kind dialog) instead of going over it
};

// True once the editor closed after a save.
Future<bool> openStoreGoodsEditor(const QWidget* from, const StoreGoodsEditorArgs& args);

// The goods editor's add-on dialog (create without an id, edit with one):
// the category preset in its form (-1 none), the add-on categories to
// choose from (label, id), and what to do after a save.
struct StoreGoodsIngredientCreatorArgs {
    qint64 categoryId = -1;
    std::optional<qint64> id;
    QList<std::pair<QString, qint64>> categories;
    std::function<void()> onSaved;
};
struct StoreGoodsEditorHooks {
    Seam<void(QWidget* from, const StoreGoodsIngredientCreatorArgs& args), "GoodsIngredientCreator.open",
         "pages/goods/store_goods">
        ingredientCreator;
};
StoreGoodsEditorHooks& storeGoodsEditorHooks();

}  // namespace kelo
