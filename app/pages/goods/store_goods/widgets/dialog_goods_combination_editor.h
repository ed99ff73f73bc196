#pragma once
// The product group editor: a group's name, note, goods (each in one spec,
// with an extra price and an extra-packaging switch, at most 30) and rule
// (a fixed count, or a range). Creating sends the group with status 1; an
// edit sends it back with the id, status and version it was loaded with. The
// dialog closes only after a save the back-end accepted; `onCreated` gets
// the new group as a list record (as reloaded when that works).
#include "pages/goods/store_goods/apis/store_goods_catalogue_models.h"
#include "pages/goods/store_goods/apis/store_goods_models.h"
#include "widgets/common/kelo_dialog.h"

#include <QList>
#include <QPointer>

#include <functional>
#include <optional>

class QLabel;
class QVBoxLayout;

namespace kelo {

class KeloFormInput;
class KeloFormItem;
class KeloKeyedChildren;
class KeloRadioCircle;
class StoreGoodsNotifier;

struct DialogGoodsCombinationEditorSpec {
    std::optional<qint64> id;  // absent: a new group
    std::function<void(const store_goods::GoodsCombinationListItem&)> onCreated;
};

class DialogGoodsCombinationEditor : public KeloDialogLayout {
    Q_OBJECT
public:
    DialogGoodsCombinationEditor(StoreGoodsNotifier* goods, DialogGoodsCombinationEditorSpec spec, QWidget* parent = nullptr);
    static Future<QVariant> show(const QWidget* from, DialogGoodsCombinationEditorSpec spec);

    // The form's values as typed (the tests and the inputs set them).
    QString name, remark, rule0Num = QStringLiteral("1"), rule1MinNum = QStringLiteral("1"), rule1MaxNum = QStringLiteral("2");
    qint64 rule = 0;
    QList<store_goods::GoodsCombinationGoodsInfo> goodsInfo;

    bool isLoading() const { return loading_; }
    // The box of the goods: 90 high without goods, 58 × n + 46 with n.
    static int goodsListHeight(qsizetype n) { return n == 0 ? 90 : int(58 * n + 46); }
    // The checks in order; the first failing one's toast, or nothing.
    std::optional<QString> validate();
    void submit();
    void openGoodsPicker();
    // The picker's answer: goods that stay keep their price and switch.
    void takeGoods(const QList<store_goods::GoodsSpecMapList>& records);
    void refresh();

private:
    void load();
    void build();
    QWidget* goodsRow(const QString& key);
    store_goods::GoodsCombinationGoodsInfo* entryOf(const QString& key);

    QPointer<StoreGoodsNotifier> goods_;
    DialogGoodsCombinationEditorSpec spec_;
    qint64 status_ = 1;
    std::optional<qint64> version_;
    bool loading_ = false;
    bool saving_ = false;
    QVBoxLayout* body_;
    KeloDialogHeader* header_ = nullptr;
    QLabel* waiting_ = nullptr;
    QWidget* form_ = nullptr;
    KeloFormItem* nameItem_ = nullptr;
    KeloFormItem* remarkItem_ = nullptr;
    KeloFormItem* goodsItem_ = nullptr;
    KeloFormItem* ruleItem_ = nullptr;
    KeloFormInput* nameInput_ = nullptr;
    KeloFormInput* remarkInput_ = nullptr;
    QWidget* goodsList_ = nullptr;
    QLabel* noGoods_ = nullptr;
    QWidget* goodsHeader_ = nullptr;
    QList<QLabel*> headerLabels_;
    KeloKeyedChildren* goodsRows_ = nullptr;
    QLabel* addText_ = nullptr;
    QList<KeloRadioCircle*> ruleRadios_;
    QList<QLabel*> ruleTexts_;
    QList<std::pair<KeloFormInput*, QString*>> ruleInputs_;
};

}  // namespace kelo
