// Every goods code read as its text, in both languages, and what falls
// outside the tables.
#include "pages/goods/state/goods_status_texts.h"

#include "i18n/locale_settings.h"

#include <gtest/gtest.h>

#include <functional>

namespace kelo {
namespace {

using namespace Qt::StringLiterals;

struct Row {
    // The call is kept as a function and not as its result, because the text follows the locale in
    // force when it runs; a QString built along with the table would be fixed before the loop
    // below sets a language.
    std::function<QString()> text;
    // Zero-terminated UTF-16, as QString::fromUtf16 needs when it is given no length. An empty
    // literal stands for no text, and since QString compares null and empty as equal, such a row
    // passes for either.
    const char16_t* zh;
    const char16_t* en;
};

TEST(GoodsStatusTextsTest, every_code_in_both_languages) {
    // The fallbacks differ by table. Shelf codes 0, 2 and -1 all read as off sale, sell-off code 3
    // and type code 0 give empty text, tag keys match by exact case and spacing, and an unknown
    // correlation type comes back unchanged even in English. The status filter's flag picks the
    // wording: code 1 is On with true and On Sale with false.
    const Row rows[] = {
        {[] { return goodsShelfStatusText(1); }, u"上架", u"On Sale"},
        {[] { return goodsShelfStatusText(0); }, u"下架", u"Off Sale"},
        {[] { return goodsShelfStatusText(2); }, u"下架", u"Off Sale"},
        {[] { return goodsShelfStatusText(-1); }, u"下架", u"Off Sale"},
        {[] { return goodsSaleStatusText(true); }, u"在售", u"On"},
        {[] { return goodsSaleStatusText(false); }, u"停售", u"Off"},
        {[] { return goodsSellOffStatusText(0); }, u"在售", u"On"},
        {[] { return goodsSellOffStatusText(1); }, u"当日估清", u"Today"},
        {[] { return goodsSellOffStatusText(2); }, u"长期估清", u"Long-term"},
        {[] { return goodsSellOffStatusText(3); }, u"", u""},
        {[] { return goodsTagText(u"weight"_s); }, u"称重", u"Wt"},
        {[] { return goodsTagText(u"spec"_s); }, u"多规格", u"Variants"},
        {[] { return goodsTagText(u"setMeal"_s); }, u"套餐", u"Combo"},
        {[] { return goodsTagText(u"timePrice"_s); }, u"时价", u"Mkt"},
        {[] { return goodsTagText(u"exclusive"_s); }, u"专享", u"Exclusive"},
        {[] { return goodsTagText(u"Weight"_s); }, u"", u""},
        {[] { return goodsTagText(u"spec "_s); }, u"", u""},
        {[] { return goodsTypeFilterText(-1); }, u"商品类型", u"Type"},
        {[] { return goodsTypeFilterText(1); }, u"套餐商品", u"Set"},
        {[] { return goodsTypeFilterText(2); }, u"称重商品", u"Weighted Item"},
        {[] { return goodsTypeFilterText(100); }, u"普通商品", u"Std"},
        {[] { return goodsTypeFilterText(101); }, u"多规格商品", u"Multi-spec"},
        {[] { return goodsTypeFilterText(0); }, u"", u""},
        {[] { return goodsCorrelationTypeText(u"规格"_s); }, u"规格", u"Variant"},
        {[] { return goodsCorrelationTypeText(u"加料"_s); }, u"加料", u"Add-on"},
        {[] { return goodsCorrelationTypeText(u"做法"_s); }, u"做法", u"Option"},
        {[] { return goodsCorrelationTypeText(u"分类"_s); }, u"分类", u"Category"},
        {[] { return goodsCorrelationTypeText(u"套餐"_s); }, u"套餐", u"套餐"},
        {[] { return goodsStatusFilterText(-1, true); }, u"售卖状态", u"Sale Stat"},
        {[] { return goodsStatusFilterText(1, true); }, u"在售", u"On"},
        {[] { return goodsStatusFilterText(0, true); }, u"停售", u"Off"},
        {[] { return goodsStatusFilterText(-1, false); }, u"商品状态", u"Status"},
        {[] { return goodsStatusFilterText(1, false); }, u"上架", u"On Sale"},
        {[] { return goodsStatusFilterText(0, false); }, u"下架", u"Off Sale"},
    };
    for (const AppLocale locale : {AppLocale::zh, AppLocale::en}) {
        // Set before the rows run, since the texts are looked up through this shared instance at
        // call time.
        LocaleSettings::instance().setLocale(locale);
        int i = 0;
        for (const Row& r : rows)
            EXPECT_EQ(r.text(), QString::fromUtf16(locale == AppLocale::zh ? r.zh : r.en)) << "row " << i++;
    }
    // The instance outlives this test, so leaving it on English would leak into later tests in the
    // same process. EXPECT_EQ does not end the test on a mismatch, so this line is reached after
    // failed rows too.
    LocaleSettings::instance().setLocale(AppLocale::zh);
}

}  // namespace
}  // namespace kelo
