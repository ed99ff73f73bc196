#include "widgets/business/goods_selector.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "provider/app_wide/app_state_providers.h"
#include "provider/provider_scope.h"
#include "utils/format/currency_format.h"
#include "pages/goods/store_goods/editor/kit/goods_editor_kit.h"
#include "widgets/business/selector_parts.h"
#include "pages/goods/store_goods/apis/store_goods_api.h"
#include "widgets/common/kelo_image.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_pagination.h"
#include "widgets/common/kelo_table.h"
#include "widgets/common/kelo_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace kelo {

namespace {

constexpr int kGoodsRowHeight = 72;

qint64 goodsInt(const Json::Object& goods, QStringView key) {
    for (const auto& [k, v] : goods)
        if (k == key) return v.isNumber() ? v.toInt() : 0;
    return 0;
}

const Json& goodsValue(const Json::Object& goods, QStringView key) {
    static const Json none;
    for (const auto& [k, v] : goods)
        if (k == key) return v;
    return none;
}

QString goodsText(const Json::Object& goods, QStringView key) {
    const Json& v = goodsValue(goods, key);
    return v.isString() ? v.toString() : QString();
}

}  // namespace

GoodsSelector::GoodsSelector(GoodsSelectorSpec spec, QWidget* parent)
    : SelectorFrame(QStringLiteral("GoodsSelector"), t().widgets.selector.goods.title, parent), spec_(std::move(spec)),
      pendingIds_(spec_.selectedIds), selected_(spec_.selectedIds) {
    rows_ = new KeloTableModel(this);
    bindTexts(this, [this](const Translations&) { retranslate(); });
}

void GoodsSelector::showEvent(QShowEvent* event) {
    KeloDialogLayout::showEvent(event);
    if (started_) return;
    started_ = true;
    goodsListGet(1);
}

QList<qint64> GoodsSelector::pageSelection(int page) const {
    for (const auto& [p, ids] : pageSelected_)
        if (p == page) return ids;
    return {};
}

void GoodsSelector::goodsListGet(int page) {
    if (loading_) return;
    loading_ = true;
    ProviderScope* scope = ProviderScope::of(this);
    const qint64 storeId = scope ? scope->read(storeIdProvider)->state() : 0;
    const Json::Object query{{QStringLiteral("status"), Json(-1)},
                             {QStringLiteral("page"), Json(page)},
                             {QStringLiteral("pageSize"), Json(pageSize)},
                             {QStringLiteral("otherStoreIds[]"), Json(storeId)},
                             {QStringLiteral("type[]"), Json(spec_.goodsType.value_or(-1))},
                             {QStringLiteral("showBrand"), Json(true)},
                             {QStringLiteral("allGoods"), Json(true)}};
    selectorLoad(this, store_goods::StoreGoodsApi().storeBrandGoodsListGet(query),
                 [this, page](const ApiOutcome<store_goods::StoreBrandGoodsInterface>& outcome) {
                     // The envelope as read, taken or refused; an error when the answer was lost.
                     const auto* answer = outcome.answer();
                     applyAnswer(page, answer ? Result<store_goods::StoreBrandGoodsInterface>(*answer)
                                              : Result<store_goods::StoreBrandGoodsInterface>(
                                                    Error::io(QStringLiteral("no answer"))));
                 });
}

void GoodsSelector::applyAnswer(int page, const Result<store_goods::StoreBrandGoodsInterface>& answer) {
    page_ = page;
    if (page == 1) ++pageKey_;
    if (answer && answer->code == emptyCatalogueCode) {
        goodsLs_.clear();
        total_ = 0;
        pageCount_ = 1;
    } else if (answer && answer->code != 0) {
        KeloNavigator::showToast(this, answer->msg);
    } else if (answer) {
        goodsLs_ = answer->data ? answer->data->list : QList<Json::Object>{};
        selectorScrollToTop(table_);
        if (!pendingIds_.isEmpty()) {
            QList<qint64> found;
            for (const Json::Object& goods : std::as_const(goodsLs_)) {
                const qint64 id = goodsInt(goods, u"id");
                if (pendingIds_.removeOne(id)) found << id;
            }
            if (!found.isEmpty()) {
                bool replaced = false;
                for (auto& [p, ids] : pageSelected_)
                    if (p == page_) {
                        ids = found;
                        replaced = true;
                    }
                if (!replaced) pageSelected_.append({page_, found});
            }
        }
        total_ = std::max<qint64>(0, answer->data ? answer->data->count : 0);
        pageCount_ = selectorPageCount(total_);
    }
    loading_ = false;
    rebuild();
}

void GoodsSelector::selectedGoodsIdsCollector(const QList<qint64>& ids) {
    if (spec_.single) {
        pageSelected_ = {{page_, ids}};
    } else {
        bool replaced = false;
        for (auto& [p, chosen] : pageSelected_)
            if (p == page_) {
                chosen = ids;
                replaced = true;
            }
        if (!replaced) pageSelected_.append({page_, ids});
    }
    QList<qint64> all;
    for (const auto& [p, chosen] : std::as_const(pageSelected_)) all << chosen;
    for (qint64 id : std::as_const(pendingIds_))
        if (!all.contains(id)) all << id;
    selected_ = all;
    rebuild();
}

void GoodsSelector::confirm() {
    const auto done = spec_.onConfirm;
    const QList<qint64> result = selected_;
    KeloNavigator::pop(this);
    if (done) done(result);
}

QList<GoodsSelectorTag> GoodsSelector::goodsTags(const Json::Object& goods) {
    const auto& tags = t().widgets.selector.goods.tags;
    QList<GoodsSelectorTag> out;
    if (goodsInt(goods, u"type") == 2) out.append({tags.weight, QStringLiteral("weight")});
    else if (goodsInt(goods, u"hasSpec") == 1) out.append({tags.spec, QStringLiteral("spec")});
    else if (goodsInt(goods, u"type") == 1) out.append({tags.setMeal, QStringLiteral("setMeal")});
    if (goodsInt(goods, u"storeId") > 0) out.append({tags.store, QStringLiteral("store")});
    if (goodsInt(goods, u"isTimePriceGoods") == 1) out.append({tags.timePrice, QStringLiteral("timePrice")});
    if (goodsInt(goods, u"saleMethod") == 2) out.append({tags.exclusive, QStringLiteral("exclusive")});
    return out;
}

QString GoodsSelector::priceText(const Json::Object& goods) {
    const QString min = selectorValueText(goodsValue(goods, u"minPrice"));
    if (goodsInt(goods, u"hasSpec") != 1) return min;
    return min + u'~' + selectorValueText(goodsValue(goods, u"maxPrice"));
}

QWidget* GoodsSelector::nameCell(int index) const {
    if (index < 0 || index >= goodsLs_.size()) return nullptr;
    const Json::Object& goods = goodsLs_[index];
    auto* cell = new QWidget;
    cell->setFixedWidth(200 - 24);
    auto* column = new QVBoxLayout(cell);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(selectorTwoLines(goodsText(goods, u"name"), 200 - 24, cell));
    const QList<GoodsSelectorTag> tags = goodsTags(goods);
    if (!tags.isEmpty()) {
        auto* row = new QHBoxLayout;
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(4);
        for (const GoodsSelectorTag& tag : tags) row->addWidget(new store_goods::GoodsTag(tag.text, tag.kind, cell));
        row->addStretch(1);
        column->addLayout(row);
    }
    return cell;
}

QWidget* GoodsSelector::statusCell(int index) const {
    if (index < 0 || index >= goodsLs_.size()) return nullptr;
    return selectorStatusLabel(goodsInt(goodsLs_[index], u"status") != 0);
}

QList<KeloTableColumn> GoodsSelector::columns() const {
    const auto& tr = t().widgets.selector;
    const QString price = CurrencyFormat::runtimeCurrencyTextByRef(ProviderScope::of(this), tr.common.priceYuan);
    return {{.key = KeloTableColumn::selectKey, .width = 48},
            {.key = QStringLiteral("name"), .width = 200, .title = tr.common.goodsName,
             .cellBuilder = [this](const KeloTableRow&, int i) { return nameCell(i); }},
            {.key = QStringLiteral("thumb"), .width = 100, .title = tr.common.image,
             .cellBuilder =
                 [this](const KeloTableRow&, int i) -> QWidget* {
                     if (i < 0 || i >= goodsLs_.size()) return nullptr;
                     return new KeloImage({.thumb = goodsText(goodsLs_[i], u"thumb"), .width = 50, .height = 50,
                                           .fit = KeloBoxFit::cover, .exactSize = true});
                 }},
            {.key = QStringLiteral("minPrice"), .width = 290, .title = price},
            {.key = QStringLiteral("status"), .width = 96, .title = tr.common.status,
             .cellBuilder = [this](const KeloTableRow&, int i) { return statusCell(i); }}};
}

void GoodsSelector::retranslate() {
    const auto& tr = t().widgets.selector;
    setTitle(tr.goods.title);
    setFooterTexts(tr.common.selectedPrefix, tr.common.selectedGoodsSuffix);
    if (table_) {
        // The same table in the new language: its titles in place, and its
        // rows drawn again for their tags and status (the scroll, the
        // selection and a press stay).
        table_->retitle(columns());
        rows_->setRows(QList<QVariantMap>(rows_->rows()));
        return;
    }
    QVariantList disabled;
    for (qint64 id : std::as_const(spec_.disabledIds)) disabled << QVariant(id);
    table_ = new KeloTable({.columns = columns(),
                            .data = rows_,
                            .rowKey = QStringLiteral("id"),
                            .rowHeight = kGoodsRowHeight,
                            .selectedKeys = {},
                            .width = qreal(dialogWidth),
                            .singleSelect = spec_.single,
                            .disabledKeys = disabled});
    connect(table_, &KeloTable::selectChanged, this, [this](const QVariantList& keys) {
        QList<qint64> ids;
        for (const QVariant& k : keys) ids << k.toLongLong();
        selectedGoodsIdsCollector(ids);
    });
    body()->addWidget(table_, 1);
    rebuild();
}

void GoodsSelector::rebuild() {
    QList<QVariantMap> rows;
    rows.reserve(goodsLs_.size());
    for (const Json::Object& goods : std::as_const(goodsLs_))
        rows.append({{QStringLiteral("id"), QVariant(goodsInt(goods, u"id"))},
                     {QStringLiteral("minPrice"), priceText(goods)}});
    if (rows != rows_->rows()) rows_->setRows(std::move(rows));
    QVariantList chosen;
    for (qint64 id : pageSelection(page_)) chosen << QVariant(id);
    table_->setSelectedKeys(chosen);
    setCount(selected_.size());
    refreshPager(pageKey_, pageCount_, page_, 20, [this](int p) { goodsListGet(p); });
}

Future<QVariant> showGoodsSelector(const QWidget* context, GoodsSelectorSpec spec) {
    return KeloNavigator::showDialog(context, new GoodsSelector(std::move(spec)));
}

}  // namespace kelo

#include "moc_goods_selector.cpp"
