#pragma once
// The goods report tables' filter fields: goods, spec values, add-ons and
// goods categories. A field shows the first chosen name (a "+n" tag for the
// others); a tap loads the catalogue once per field and opens the common
// multi picker over it; a confirmed choice is kept and handed to the table.
//
//   auto* goods = new GoodsSelector({}, [rp](const QList<qint64>& ids) { rp->set(u"goodsId"_s, ...); }, this);
//
// The goods picker lists deleted goods too, behind the dialog's show-deleted
// switch, and tags the store's own and the deleted goods. The spec, add-on
// and category pickers are trees (only leaves are chosen) and ask with the
// store id current when the field was made.
#include "pages/goods/store_goods/apis/store_goods_api.h"
#include "widgets/common/kelo_multi_picker.h"
#include "widgets/common/kelo_tap_area.h"

#include <QList>
#include <QPointer>

#include <functional>

class QLabel;

namespace kelo {
class KeloCheckBox2;
}

namespace kelo::finance {

// The finance report's own pickers, apart from the goods editor's and the
// business components' selectors of the same names.
// What the four fields share: the text, the count tag, the arrow, the tap.
class FinancePickerField : public KeloTapArea {
    Q_OBJECT
public:
    static constexpr QSize kSize{260, 36};
    using OnChanged = std::function<void(const QList<qint64>& ids)>;

    const QList<qint64>& selectedIds() const { return selected_; }
    bool loaded() const { return loaded_; }
    bool loadingNow() const { return loading_; }
    const QList<KeloMultiPickerOption>& options() const { return visible_; }
    QString displayText() const;
    QString countText() const;  // "+n", or empty below two
    // Replaces the selection by a copy of a list the host passes anew.
    void setSelectedIds(const QList<qint64>& ids);

    // What a tap does: load, then the dialog.
    void open();

protected:
    // `nameOf` gives the field's name ("goods", "spec") in the language of
    // now: a switch sets the placeholder and the dialog's texts anew.
    FinancePickerField(std::function<QString()> nameOf, QList<qint64> selected, OnChanged onChanged, QWidget* parent);
    void onTap() override { open(); }
    void paintEvent(QPaintEvent* event) override;

    // Loads the options once; the future completes when the load has ended.
    virtual Future<bool> load() = 0;
    virtual KeloMultiPickerArgs pickerArgs() const;
    virtual bool isTree() const { return true; }

    void finishLoad(QList<KeloMultiPickerOption> options);
    void refreshText();

    QString name_;
    QList<qint64> selected_;
    QList<KeloMultiPickerOption> all_;
    QList<KeloMultiPickerOption> visible_;
    bool loaded_ = false;
    bool loading_ = false;
    qint64 storeId_ = 0;
    store_goods::StoreGoodsApi api_;

private:
    std::function<QString()> nameOf_;
    OnChanged onChanged_;
    QLabel* text_;
    QLabel* tag_;
};

class GoodsSelector : public FinancePickerField {
    Q_OBJECT
public:
    GoodsSelector(const QList<qint64>& selectedIds, OnChanged onChanged, QWidget* parent = nullptr);
    bool showDel() const { return showDel_; }
    // What the dialog's switch does.
    void setShowDel(bool show);

protected:
    Future<bool> load() override;
    KeloMultiPickerArgs pickerArgs() const override;
    bool isTree() const override { return false; }

private:
    bool showDel_ = true;
    std::function<void(const QList<KeloMultiPickerOption>&)> updateDialog_;
};

class GoodsSpecSelector : public FinancePickerField {
    Q_OBJECT
public:
    GoodsSpecSelector(const QList<qint64>& selectedIds, OnChanged onChanged, QWidget* parent = nullptr);

protected:
    Future<bool> load() override;
};

class GoodsIngredientSelector : public FinancePickerField {
    Q_OBJECT
public:
    GoodsIngredientSelector(const QList<qint64>& selectedIds, OnChanged onChanged, QWidget* parent = nullptr);

protected:
    Future<bool> load() override;
};

class GoodsCateSelector : public FinancePickerField {
    Q_OBJECT
public:
    GoodsCateSelector(const QList<qint64>& selectedIds, OnChanged onChanged, QWidget* parent = nullptr);

protected:
    Future<bool> load() override;
};

// The goods dialog's header switch: a round box and "展示已删除商品".
class ShowDeletedToggle : public KeloTapArea {
    Q_OBJECT
public:
    ShowDeletedToggle(bool showDel, std::function<void(bool)> onChanged, QWidget* parent = nullptr);
    bool value() const { return current_; }

protected:
    void onTap() override;

private:
    bool current_;
    std::function<void(bool)> onChanged_;
    KeloCheckBox2* box_;
};

}  // namespace kelo::finance
