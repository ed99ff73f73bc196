/*
 * Turns the numeric and string codes of goods into display texts taken from the translation table
 * that t() returns. The lookup happens on each call and nothing is kept here, so a text follows
 * whatever table t() gives at that moment. The status filter has texts of its own for its titles
 * alone and hands other codes to the shelf or sale function, so a wording changed there changes in
 * the filter too.
 */
#include "pages/goods/state/goods_status_texts.h"

#include "i18n/translations.h"

namespace kelo {

QString goodsShelfStatusText(qint64 status) {
    const auto& s = t().goods.shared.statuses;
    return status == 1 ? s.listed : s.unlisted;
}

QString goodsSaleStatusText(bool onSale) {
    const auto& s = t().goods.shared.statuses;
    return onSale ? s.onSale : s.offSale;
}

QString goodsSellOffStatusText(qint64 sellOff) {
    const auto& s = t().goods.shared.sellOffStatuses;
    switch (sellOff) {
    case 0: return s.onSale;
    case 1: return s.today;
    case 2: return s.longTerm;
    default: return {};
    }
}

QString goodsTagText(const QString& tag) {
    const auto& s = t().goods.shared.tags;
    if (tag == u"weight") return s.weight;
    if (tag == u"spec") return s.multiSpec;
    if (tag == u"setMeal") return s.setMeal;
    if (tag == u"timePrice") return s.timePrice;
    if (tag == u"exclusive") return s.exclusive;
    return {};
}

QString goodsTypeFilterText(qint64 type) {
    const auto& s = t().goods.shared.filters;
    switch (type) {
    case -1: return s.goodsType;
    case 1: return s.setMealGoods;
    case 2: return s.weightGoods;
    case 100: return s.normalGoods;
    case 101: return s.multiSpecGoods;
    default: return {};
    }
}

QString goodsCorrelationTypeText(const QString& type) {
    const auto& s = t().goods.shared.correlations;
    if (type == u"规格") return s.specType;
    if (type == u"加料") return s.ingredientType;
    if (type == u"做法") return s.attributeType;
    if (type == u"分类") return s.categoryType;
    return type;
}

QString goodsStatusFilterText(qint64 status, bool isStoreAddBrand) {
    const auto& l = t().goods.storeGoods.shared.labels;
    // The sale text takes a bool, so a code other than -1 and 1 reads as off sale: 0 and 7 give
    // the same text.
    if (isStoreAddBrand) return status == -1 ? l.saleStatusFilter : goodsSaleStatusText(status == 1);
    return status == -1 ? l.statusFilter : goodsShelfStatusText(status);
}

}  // namespace kelo
