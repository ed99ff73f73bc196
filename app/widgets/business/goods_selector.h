#pragma once
// The goods picker: the store's and its brand's whole catalogue in pages of
// 20, one ticked id list per page, the number chosen in the footer and the
// chosen ids handed back on confirm. Ids chosen before the dialog opened
// count from the start, also on pages never opened, and are ticked when
// their page shows.
//
//   showGoodsSelector(this, {.selectedIds = area.goodsIds, .onConfirm = [this](const QList<qint64>& ids) { ... }});
#include "router/navigator.h"
#include "utils/future.h"
#include "utils/json/json.h"
#include "widgets/business/selector_parts.h"
#include "pages/goods/store_goods/apis/store_goods_api.h"

#include <QList>
#include <QPair>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class QLabel;
class QHBoxLayout;

namespace kelo {


class KeloTable;
class KeloTableModel;
struct KeloTableColumn;

struct GoodsSelectorSpec {
    QList<qint64> selectedIds;
    QList<qint64> disabledIds;        // greyed boxes that cannot be ticked
    std::optional<qint64> goodsType;  // sent as type[]; absent: -1 (every type)
    bool single = false;              // a radio mark per row, no select-all box
    std::function<void(const QList<qint64>& ids)> onConfirm;
};

// One tag chip under a goods name: its text and kind.
struct GoodsSelectorTag {
    QString text;
    QString kind;
    bool operator==(const GoodsSelectorTag&) const = default;
};

class GoodsSelector : public SelectorFrame {
    Q_OBJECT
public:
    static constexpr int pageSize = kSelectorPageSize;
    static constexpr qint64 emptyCatalogueCode = 314004;

    explicit GoodsSelector(GoodsSelectorSpec spec, QWidget* parent = nullptr);

    // Loads one page; asked while a page loads, it does nothing.
    void goodsListGet(int page);
    // What a page's answer does to the picker (the end of goodsListGet).
    void applyAnswer(int page, const Result<store_goods::StoreBrandGoodsInterface>& answer);
    // The ids now ticked on the page on show.
    void selectedGoodsIdsCollector(const QList<qint64>& ids);
    void confirm() override;

    const QList<qint64>& selected() const { return selected_; }
    const QList<qint64>& pendingIds() const { return pendingIds_; }
    QList<qint64> pageSelection(int page) const;
    int page() const { return page_; }
    bool single() const { return spec_.single; }
    int pageCount() const { return pageCount_; }
    qint64 total() const { return total_; }
    bool loading() const { return loading_; }
    int pageKey() const { return pageKey_; }
    const QList<Json::Object>& goods() const { return goodsLs_; }
    KeloTable* table() const { return table_; }

    // The tags under a goods name, in order.
    static QList<GoodsSelectorTag> goodsTags(const Json::Object& goods);
    // "minPrice~maxPrice" for goods with specs, else minPrice, as sent.
    static QString priceText(const Json::Object& goods);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void rebuild();
    void retranslate();
    QList<KeloTableColumn> columns() const;
    QWidget* nameCell(int index) const;
    QWidget* statusCell(int index) const;

    GoodsSelectorSpec spec_;
    QList<Json::Object> goodsLs_;
    QList<qint64> pendingIds_;
    QList<QPair<int, QList<qint64>>> pageSelected_;  // in the order pages were first chosen on
    QList<qint64> selected_;
    bool loading_ = false;
    qint64 total_ = 0;
    int pageCount_ = 1;
    int pageKey_ = 0;
    int page_ = 1;
    bool started_ = false;

    KeloTableModel* rows_ = nullptr;
    KeloTable* table_ = nullptr;
};

// Opens the picker over the page that shows `context`.
Future<QVariant> showGoodsSelector(const QWidget* context, GoodsSelectorSpec spec);

}  // namespace kelo
