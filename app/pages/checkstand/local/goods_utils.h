#pragma once
// The rule book of one goods as the cashier configures it: its unit prices
// under the store's price rules, the tile prices of the menu, the spec
// surcharge, whether it can be added without the option dialog, its default
// options and the identity of the cart line it makes (the readable uuid and
// the md5 under which equal lines merge, byte for byte the back-end's).
// Stateless; every operation runs at once and has no failure result (money
// goes through Decimal, a NaN or infinite price is priced as 0).
#include "pages/checkstand/models/goods_cart_struct.h"
#include "pages/checkstand/models/goods_detail_model.h"
#include "pages/checkstand/models/goods_list_models.h"
#include "pages/checkstand/models/set_meal_models.h"
#include "utils/decimal.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace kelo {

// The cart's money steps: Decimal's toFixed(x, 2) and getNum(m, a, b), where
// a value that is not finite counts as 0 (Decimal refuses NaN and the
// infinities, and a line must never be priced from them).
double cartFinite(double v);
double cartFixed2(double v);
double cartNum(DecimalMethod m, double a, double b);

// The prices of one configured goods. Other areas' names: plainPrice =
// originPrice, effectivePrice = price, hasDiscount = isDiscounted,
// reduceAmount = discountAmount.
struct GoodsCalcPrice {
    double originPrice = 0;    // before any reduction
    double price = 0;          // unit price to charge
    double specialPrice = -1;  // the member or activity price that applies; -1 none
    bool isDiscounted = false;
    double discountAmount = 0;  // set by the item-discount rules
    double discountRate = 0;
    bool operator==(const GoodsCalcPrice&) const = default;
};

// The default choice for one goods (shared with the option dialogs).
struct GoodsOptions {
    qint64 hasSpec = 0;
    QList<GoodsDetailSpecData> spec;
    QList<GoodsExtraList> attributeList;
    QList<GoodsExtraList> ingredientList;
    bool isSoldOut = false;
    QString goodsKey;
    GoodsDetailSpecData selectedSpecs;
    QList<QList<GoodsExtraStruct>> selectedAttrs;
    QList<QList<GoodsExtraStruct>> selectedIngreds;
    QList<GoodsExtraStruct> defaultSelectedAttrs;
    QList<GoodsExtraStruct> defaultSelectedIngreds;
    MutualRulesMap selectMutualRules;
    QList<MutualRulesMap> selectMutualRulesArr;
};

struct UuidCalculatorRes {
    QString uuid;
    qint64 specId = 0;
    QList<GoodsCartExtra> attrStruct;
    QList<GoodsCartExtra> ingredientStruct;
};

struct UuidMd5CalcRes {
    QString md5;  // 32 lower-case hex digits
    QString randomSalt;
    QString uuidStrForMd5;
};

enum class PriceKind { normal, setmeal };

class GoodsUtils {
public:
    // The empty spec record (spec id -1), for lines whose spec is unknown.
    static const GoodsDetailSpecData& pureGoodsDetailSpecData();
    // The spec chosen when none is available: the empty record with spec id
    // 0 and a member-day rate of 10.
    static GoodsDetailSpecData placeholderSpec();

    // Unit prices of the goods for unit `unitIndex`; levelRate is the
    // member-level factor (discountRights / 10).
    static GoodsCalcPrice priceCalculator(const GoodsDetailModel& goods, PriceKind kind, int unitIndex, double levelRate,
                                          bool isRequired = false);
    // Sets realPrice of every tile and gives the list back; a list whose
    // prices are already so is not touched (it stays shared). Uses nothing
    // but the list, so it may run where an answer is read.
    static QList<GoodsListStruct> goodsListPriceCalc(QList<GoodsListStruct>& list);
    // Where in the list the first goods of each id is, -1 for an id it has
    // not: one pass over the list that stops once all are found, mapping
    // only the ids asked for (a map of a 50,000-goods menu costs 10-15 ms).
    static QHash<qint64, qsizetype> placesOfIds(const QList<GoodsListStruct>& list, const QList<qint64>& ids);
    // The surcharge of one spec over the cheapest; nothing for the cheapest.
    static std::optional<double> specMarkupPrice(const QList<double>& specPrices, double price);
    static bool canQuickAdd(const GoodsDetailModel& goods, bool foundByCode);
    // Marks the default spec, attributes and add-ons on the goods (honouring
    // its mutual-exclusion rules) and gives the choice.
    static GoodsOptions selectedOptInitCalculator(GoodsDetailModel& goods, double levelRate);
    // {"str": spec and options, "strWithoutSpec": options only}.
    struct OptionTexts {
        QString str;
        QString strWithoutSpec;
    };
    static OptionTexts selectedOptStrCalculator(const GoodsDetailModel& goods, int unitIndex);
    static UuidCalculatorRes uuidCalculator(const GoodsDetailModel& goods, qint64 storeId, int unitIndex);
    // The picture of a line that has none of its own (open and custom items,
    // goods without pictures): the attachment store's default goods picture.
    static QString defaultGoodsThumb();
    struct Md5Options {
        std::optional<qint64> deskId;
        std::optional<QString> uuidStrForMd5;
    };
    static UuidMd5CalcRes uuidMd5Calculator(const QList<SetMealSelectedInfo>& fixedParts,
                                            const QList<SetMealSelectedInfo>& optionalParts,
                                            const std::optional<QString>& salt, qint64 storeId, qint64 userId,
                                            const QString& uuid, const Md5Options& options = {});
    // The lower-case hex MD5 of the UTF-8 text.
    static QString md5Hex(const QString& text);
};

// Where each goods of one goods list sits, made at the first lookup in that
// list and used while the list is the same: the category shown, the
// favourites and the bag's goods are looked up several times as a menu comes
// in, and each pass over a 50,000-goods list read records 976 bytes apart.
// It keeps a shared copy of the list it was made for, so the same data is
// the same, unchanged list (a list that was changed has been detached).
class GoodsPlaces {
public:
    // As GoodsUtils::placesOfIds.
    QHash<qint64, qsizetype> of(const QList<GoodsListStruct>& list, const QList<qint64>& ids);
    // The goods of the ids, in their order (of goods sharing an id, the
    // first). The last answer is kept and given again for the same ids of
    // the same list: the shown category is read several times as a menu
    // comes in, and copying its goods out of a 50,000-goods list took
    // milliseconds each time.
    QList<GoodsListStruct> goodsOf(const QList<GoodsListStruct>& list, const QList<qint64>& ids);
    // Lets go of the list it was made for unless that is `list`.
    void keepOnly(const QList<GoodsListStruct>& list);

private:
    bool madeFor(const QList<GoodsListStruct>& list) const;
    void makeFor(const QList<GoodsListStruct>& list);

    QList<GoodsListStruct> list_;
    QList<qint64> lastIds_;
    QList<GoodsListStruct> lastGoods_;
    // The first place of each id of list_: a lookup costs what its ids do,
    // where a pass over the list's ids until all were found went through
    // nearly all 50,000 for a category whose goods lie spread over the menu.
    QHash<qint64, qsizetype> firstPlaces_;
};

}  // namespace kelo
