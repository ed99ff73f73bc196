#pragma once
// The new goods kind dialog: where the new item will be sold (this store
// only, or every store of the brand with its sync mode) and the kinds that
// can be created. It sets the scope flag to its own scope when it shows;
// choosing a kind replaces it by the goods editor in create mode, preset for
// that kind, and a save there reloads the goods list a second later.
#include "widgets/common/kelo_dialog.h"

#include <QVariantMap>

namespace kelo {

class KeloTapArea;

struct DialogGoodsAddSpec {
    bool isStoreAddBrand = false;  // true: the brand's goods
    qint64 brandSync = 0;          // 1 automatic, else manual (brand scope)
    qint64 categoryId = -1;        // the category the new item is created in
};

struct AddGoodsTypeItem {
    QString name;
    QString desc;
    QVariantMap preset;  // "type", "hasSpec"
};

class DialogGoodsAdd : public KeloDialogLayout {
    Q_OBJECT
public:
    explicit DialogGoodsAdd(const DialogGoodsAddSpec& spec, QWidget* parent = nullptr);
    static Future<QVariant> show(const QWidget* from, const DialogGoodsAddSpec& spec);
    // The kinds offered in a scope, in order.
    static QList<AddGoodsTypeItem> kinds(bool brand, const QWidget* context);
    QList<KeloTapArea*> kindRows() const { return rows_; }
    void choose(int index);

protected:
    void showEvent(QShowEvent* event) override;

private:
    DialogGoodsAddSpec spec_;
    QList<AddGoodsTypeItem> kinds_;
    QList<KeloTapArea*> rows_;
};

}  // namespace kelo
