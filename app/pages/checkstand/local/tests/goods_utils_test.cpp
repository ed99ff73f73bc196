// The price rules and the line identity of one configured goods.
#include "pages/checkstand/local/goods_utils.h"

#include "pages/checkstand/local/cart_cents.h"
#include "utils/nearest_integer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace kelo {
namespace {

using namespace Qt::StringLiterals;

// The defaults describe a spec that can be sold: 10 in stock with stockType 0. Tests of sold-out
// specs pass stock 0 with stockType 1. The name follows from the id, so spec 5 is called "S5".
GoodsDetailSpecData spec(qint64 id, double price, double stock = 10, qint64 stockType = 0) {
    GoodsDetailSpecData s;
    s.specId = id;
    s.price = price;
    s.stock = stock;
    s.stockType = stockType;
    s.name = QStringLiteral("S") + QString::number(id);
    return s;
}

// Leaving number out keeps it absent rather than 0, and the code under test reads an absent count
// as one. Pass a number wherever the quantity matters: extra(9, 2, 2) is two portions at 2 each,
// adding 4 to a base price.
GoodsExtraStruct extra(qint64 id, double price, std::optional<qint64> number = std::nullopt, qint64 parent = 1) {
    GoodsExtraStruct e;
    e.id = id;
    e.name = QStringLiteral("E") + QString::number(id);
    e.price = price;
    e.number = number;
    e.parentId = parent;
    return e;
}

// Builds goods 100 with one spec that is both listed and selected. The chosen attributes and
// add-ons each go into a single group, and that group is present even when its list is empty.
// Tests of goods without a selected spec must reset selectedSpecs themselves.
GoodsDetailModel goodsWith(const GoodsDetailSpecData& s, QList<GoodsExtraStruct> attrs = {},
                           QList<GoodsExtraStruct> ingreds = {}) {
    GoodsDetailModel g;
    g.id = 100;
    g.name = QStringLiteral("Tea");
    g.hasSpec = 1;
    g.spec = QList<GoodsDetailSpecData>{s};
    g.selectedSpecs = s;
    g.selectedAttrs = QList<QList<GoodsExtraStruct>>{attrs};
    g.selectedIngreds = QList<QList<GoodsExtraStruct>>{ingreds};
    return g;
}

// One row of the price table. The numbers in expected are originPrice, price and specialPrice,
// then the isDiscounted flag. A specialPrice of -1 means that no special price was taken, even if
// the level rate lowered price.
struct PriceCase {
    const char* name;
    // A function rather than a ready model, so the goods are built afresh inside the test that
    // asks for them and no row can change the goods of another.
    std::function<GoodsDetailModel()> goods;
    PriceKind kind;
    double levelRate;
    bool isRequired;
    GoodsCalcPrice expected;
};

// Named in the test list, so the list is the same from run to run.
void PrintTo(const PriceCase& c, std::ostream* os) { *os << c.name; }

// Holds no state of its own; whatever a test needs comes from its PriceCase.
class PriceCalculator : public ::testing::TestWithParam<PriceCase> {};

TEST_P(PriceCalculator, prices_the_configured_goods) {
    const PriceCase& c = GetParam();
    // The third argument stays 0 for the whole table, so the rows differ just in the goods, the
    // kind, the level rate and isRequired.
    const GoodsCalcPrice got = GoodsUtils::priceCalculator(c.goods(), c.kind, 0, c.levelRate, c.isRequired);
    EXPECT_DOUBLE_EQ(got.originPrice, c.expected.originPrice) << c.name;
    EXPECT_DOUBLE_EQ(got.price, c.expected.price) << c.name;
    EXPECT_DOUBLE_EQ(got.specialPrice, c.expected.specialPrice) << c.name;
    EXPECT_EQ(got.isDiscounted, c.expected.isDiscounted) << c.name;
    // Compared with a plain 0 for each row, including the one with a cashier discount selected:
    // choosing the discount changes which rules apply, but this calculation doesn't report an
    // amount or a rate for it.
    EXPECT_EQ(got.discountAmount, 0);
    EXPECT_EQ(got.discountRate, 0);
}

// Each row isolates one rule or one clash between rules. When adding a row, give it a name of its
// own, since that name is what the test output prints.
const PriceCase kPriceCases[] = {
    {"member card price: add-on counted once, attribute not added",
     [] {
         auto s = spec(5, 12);
         s.memberCardPrice = {9, true, true};
         // The base price takes every option in full: 12 + 1 + 2 * 2 = 17. The special price
         // starts from the card price and takes the add-on's unit price a single time: 9 + 2 = 11.
         return goodsWith(s, {extra(3, 1)}, {extra(9, 2, 2)});
     },
     PriceKind::normal, 1, false, {17, 11, 11, true, 0, 0}},
    {"member-day 8.5 on 19.99 rounds up to 17.00",
     [] {
         auto s = spec(5, 19.99);
         s.memberDayPrice.memberDayPriceUsable = true;
         // The discount is on a scale of ten, so 8.5 means 85%: 19.99 * 0.85 = 16.9915. Ordinary
         // rounding would give 16.99; the expected 17.00 holds the rule that the next cent up is
         // taken.
         s.memberDayPrice.discount = 8.5;
         return goodsWith(s);
     },
     PriceKind::normal, 1, false, {19.99, 17.00, 17.00, true, 0, 0}},
    {"card price wins over the limited-time price (order of the rules)",
     [] {
         auto s = spec(5, 10);
         s.memberCardPrice = {7, true, true};
         s.limitedTimeDiscount = LimitedTimeDiscount{};
         s.limitedTimeDiscount->join = true;
         // Deliberately lower than the card price of 7. The expected 7 proves that the order of
         // the rules decides and not the smallest amount.
         s.limitedTimeDiscount->discountPrice = 6;
         return goodsWith(s);
     },
     PriceKind::normal, 1, false, {10, 7, 7, true, 0, 0}},
    {"limited-time price",
     [] {
         auto s = spec(5, 10);
         s.limitedTimeDiscount = LimitedTimeDiscount{};
         s.limitedTimeDiscount->join = true;
         // The same set-up as the row before but without a card price, so the limited-time price
         // is reached and its 8 is used.
         s.limitedTimeDiscount->discountPrice = 8;
         return goodsWith(s);
     },
     PriceKind::normal, 1, false, {10, 8, 8, true, 0, 0}},
    {"level rate applies when joinMemberLevelDiscount is absent",
     [] { return goodsWith(spec(5, 10)); }, PriceKind::normal, 0.88, false, {10, 8.8, -1, true, 0, 0}},
    {"level rate off when joinMemberLevelDiscount is 0",
     [] {
         auto g = goodsWith(spec(5, 10));
         // An explicit 0 differs from an absent value: absent lets the 0.88 rate through and gives
         // 8.8, while 0 keeps the price at 10.
         g.joinMemberLevelDiscount = 0;
         return g;
     },
     PriceKind::normal, 0.88, false, {10, 10, -1, false, 0, 0}},
    {"a cashier discount switches off special prices and the level rate",
     [] {
         auto s = spec(5, 10);
         s.memberCardPrice = {7, true, true};
         auto g = goodsWith(s);
         g.selectedDiscount = StoreCashierDiscountItem{};
         // The presence of the item is what counts, not its id: even with id 0 it blocks both the
         // card price of 7 and the 0.8 level rate, leaving 10.
         g.selectedDiscount->id = 0;
         return g;
     },
     PriceKind::normal, 0.8, false, {10, 10, -1, false, 0, 0}},
    {"a set-meal part ignores the member price and its own spec price",
     [] {
         auto s = spec(5, 10);
         s.memberPrice = {4, true, false};
         // As a part of a set meal the goods costs just its options, 1.5 * 2 = 3. Neither the spec
         // price of 10 nor the member price of 4 shows up in the result.
         return goodsWith(s, {}, {extra(9, 1.5, 2)});
     },
     PriceKind::setmeal, 1, false, {3, 3, -1, false, 0, 0}},
    {"a set meal takes no member price either",
     [] {
         auto s = spec(5, 20);
         s.memberPrice = {15, true, false};
         auto g = goodsWith(s);
         // Type 1 marks the goods itself as the set meal. Its kind is still normal, so the spec
         // price of 20 counts, but the member price of 15 is passed over.
         g.type = 1;
         return g;
     },
     PriceKind::normal, 1, false, {20, 20, -1, false, 0, 0}},
    {"member price of a plain goods, add-on once",
     [] {
         auto s = spec(5, 10);
         s.memberPrice = {8, true, false};
         // The base is 10 + 1 * 3 = 13, while the member price adds one portion: 8 + 1 = 9.
         return goodsWith(s, {}, {extra(9, 1, 3)});
     },
     PriceKind::normal, 1, false, {13, 9, 9, true, 0, 0}},
    {"isRequired prices no option, not even on a special price",
     [] {
         auto s = spec(5, 12);
         s.memberCardPrice = {9, true, true};
         // The same goods as in the first row. With isRequired set, the options drop out of both
         // sums, so 17 becomes 12 and 11 becomes 9.
         return goodsWith(s, {extra(3, 1)}, {extra(9, 2, 2)});
     },
     PriceKind::normal, 1, true, {12, 9, 9, true, 0, 0}},
    {"options and the mark-up go into the base price",
     [] {
         auto g = goodsWith(spec(5, 9.99), {extra(3, 0.5)}, {extra(9, 1.25, 2)});
         // The mark-up is added once on top of the options: 9.99 + 0.5 + 1.25 * 2 + 1 = 13.99.
         g.priceMarkup = 1;
         return g;
     },
     PriceKind::normal, 1, false, {13.99, 13.99, -1, false, 0, 0}},
    {"x-of-10 level 8.8 on 9.99 rounds up",
     [] { return goodsWith(spec(5, 9.99)); }, PriceKind::normal, 0.88, false, {9.99, 8.80, -1, true, 0, 0}},
    {"a NaN price is priced as 0",
     [] { return goodsWith(spec(5, std::nan(""))); }, PriceKind::normal, 1, false, {0, 0, -1, false, 0, 0}},
};

// Makes one test per row, so a failing rule is reported alone and the other rows still run.
INSTANTIATE_TEST_SUITE_P(Rules, PriceCalculator, ::testing::ValuesIn(kPriceCases));

// All four goods start from a minPrice of 10 and differ in which discounts they carry; the first
// has none and must keep 10.
TEST(GoodsListPrice, tiles_show_the_first_special_price_that_applies) {
    QList<GoodsListStruct> list(4);
    for (auto& g : list) g.minPrice = 10;
    list[1].joinMemberLevelDiscount = 1;
    list[1].memberLevelDiscount = {true, 9};
    list[2].joinMemberLevelDiscount = 1;
    list[2].memberLevelDiscount = {true, 9};
    // This goods has the same level discount as the one before it, plus a member-day discount. The
    // expected 8.8 instead of 9 shows that the member-day price is the one taken when both are
    // there.
    list[2].memberDayPrice.edit().memberDayPriceUsable = true;
    list[2].memberDayPrice.edit().discount = 8.8;
    list[3].memberPrice = {7, true, true};  // hidden: not taken
    const QList<GoodsListStruct> out = GoodsUtils::goodsListPriceCalc(list);
    // Stops the test on a wrong size, because the lines below index into the result.
    ASSERT_EQ(out.size(), 4);
    EXPECT_EQ(out[0].realPrice, 10);
    EXPECT_EQ(out[1].realPrice, 9);
    EXPECT_EQ(out[2].realPrice, 8.8);
    EXPECT_EQ(out[3].realPrice, 10);
    EXPECT_EQ(list[2].realPrice, 8.8);  // changed in place too
}

TEST(GoodsPlaces, the_first_goods_of_each_id_asked_for_and_none_for_the_others) {
    QList<GoodsListStruct> list;
    // Ids 5 and 7 appear twice, at places 0 and 2 and at 1 and 4, so a lookup that kept the last
    // match would give 2 and 4 instead of 0 and 1.
    for (qint64 id : {5, 7, 5, 9, 7}) {
        GoodsListStruct g;
        g.id = id;
        list.append(g);
    }
    struct Case {
        QList<qint64> ids;
        QHash<qint64, qsizetype> places;
    };
    // An id that is not in the list still gets an entry, with place -1, so callers can look up
    // every id they asked for. Asking for an id twice gives one entry.
    const Case cases[] = {
        {{}, {}},
        {{9}, {{9, 3}}},
        {{7, 5}, {{7, 1}, {5, 0}}},          // a repeated id: its first goods
        {{9, 9, 4}, {{9, 3}, {4, -1}}},      // asked twice, and one not listed
        {{5, 7, 9}, {{5, 0}, {7, 1}, {9, 3}}},
    };
    for (const Case& c : cases) EXPECT_EQ(GoodsUtils::placesOfIds(list, c.ids), c.places) << c.ids.size();
    EXPECT_EQ(GoodsUtils::placesOfIds({}, {3}), (QHash<qint64, qsizetype>{{3, -1}}));

    // Kept beside the list they were made for, the places answer the same.
    GoodsPlaces kept;
    // One object serves all the cases, so answers for earlier ids must not leak into the result
    // for later ones, though the list stays the same.
    for (const Case& c : cases) EXPECT_EQ(kept.of(list, c.ids), c.places) << c.ids.size();
    // Switching to an empty list must drop the places of the earlier one: id 3 gets -1 here.
    EXPECT_EQ(kept.of({}, {3}), (QHash<qint64, qsizetype>{{3, -1}}));
}

// Relies on Qt's implicit sharing: a held copy shares its buffer with the list until one of them
// is written to. isDetached therefore tells whether the places still hold on to a list.
TEST(GoodsPlaces, kept_places_follow_a_changed_list_and_let_go_of_an_old_one) {
    QList<GoodsListStruct> list;
    for (qint64 id : {5, 7, 9}) {
        GoodsListStruct g;
        g.id = id;
        list.append(g);
    }
    GoodsPlaces places;
    EXPECT_EQ(places.of(list, {9}), (QHash<qint64, qsizetype>{{9, 2}}));
    EXPECT_FALSE(list.isDetached());  // the places hold the list as it was

    // A changed list is another list, even of the same size.
    list[0].id = 9;
    // Writing to list[0] detached it from the copy the places hold, so the list now has another
    // buffer. Its ids are 9, 7, 9: the place of 9 moves from 2 to 0, and 5 is gone.
    EXPECT_EQ(places.of(list, {9, 5}), (QHash<qint64, qsizetype>{{9, 0}, {5, -1}}));
    QList<GoodsListStruct> next = list;
    // Makes next a buffer of its own with ids 9 and 7. The lookup that follows moves the places
    // from list to next, which the keepOnly checks below depend on.
    next.removeLast();
    EXPECT_EQ(places.of(next, {7, 9}), (QHash<qint64, qsizetype>{{7, 1}, {9, 0}}));

    places.keepOnly(next);  // the list they were made for: kept
    EXPECT_FALSE(next.isDetached());
    places.keepOnly(list);  // another one: the old list is let go
    // True only once the places have released their copy, since no other list shares this buffer.
    EXPECT_TRUE(next.isDetached());
}

TEST(GoodsPlaces, the_goods_of_ids_come_in_their_order_and_are_read_again_only_for_other_ids_or_lists) {
    QList<GoodsListStruct> list;
    for (qint64 id : {5, 7, 5, 9}) {
        GoodsListStruct g;
        g.id = id;
        // The size before appending is the place the goods will get, so "5@0" and "5@2" tell the
        // two goods with id 5 apart.
        g.name = QString::number(id) + u'@' + QString::number(list.size());
        list.append(g);
    }
    auto names = [](const QList<GoodsListStruct>& goods) {
        QStringList out;
        for (const GoodsListStruct& g : goods) out << g.name;
        return out;
    };
    GoodsPlaces places;
    // In the ids' order, the first of a repeated id, none for an unknown id.
    const QList<GoodsListStruct> first = places.goodsOf(list, {9, 4, 5});
    EXPECT_EQ(names(first), (QStringList{u"9@3"_s, u"5@0"_s}));
    // The same ids again: the same goods, not copied out once more.
    EXPECT_EQ(places.goodsOf(list, {9, 4, 5}).constData(), first.constData());
    EXPECT_EQ(names(places.goodsOf(list, {7})), QStringList{u"7@1"_s});
    EXPECT_TRUE(places.goodsOf(list, {}).isEmpty());

    // A changed list is read anew, for the same ids too.
    list[3].name = u"nine"_s;
    EXPECT_EQ(names(places.goodsOf(list, {7})), QStringList{u"7@1"_s});
    EXPECT_EQ(names(places.goodsOf(list, {9, 4, 5})), (QStringList{u"nine"_s, u"5@0"_s}));
}

// The surcharge is the distance to the cheapest spec: 12.5 - 10 = 2.5. The cheapest spec, equal
// prices and an empty price list give no value at all rather than 0, so callers must handle the
// absent case.
TEST(SpecMarkup, only_dearer_specs_get_a_surcharge) {
    EXPECT_EQ(GoodsUtils::specMarkupPrice({10, 12.5, 10}, 12.5), 2.5);
    EXPECT_EQ(GoodsUtils::specMarkupPrice({10, 12.5}, 10), std::nullopt);
    EXPECT_EQ(GoodsUtils::specMarkupPrice({8, 8}, 8), std::nullopt);
    EXPECT_EQ(GoodsUtils::specMarkupPrice({}, 8), std::nullopt);
}

TEST(QuickAdd, only_simple_goods_skip_the_option_dialog) {
    struct Case {
        std::optional<qint64> type;
        int specs;
        bool attrs, ingreds, byCode, expected;
    };
    // Type 1 is refused even when added by code, type 2 is accepted only by code, and type 0 is
    // treated like an absent type. Beyond that, a second spec, an attribute group or an add-on
    // group is enough to need the dialog; having no spec is not.
    const Case cases[] = {
        {std::nullopt, 1, false, false, false, true}, {0, 0, false, false, false, true},
        {1, 1, false, false, true, false},            {2, 1, false, false, false, false},
        {2, 1, false, false, true, true},             {0, 2, false, false, false, false},
        {0, 1, true, false, false, false},            {0, 1, false, true, false, false},
    };
    for (const Case& c : cases) {
        GoodsDetailModel g;
        g.type = c.type;
        g.spec = QList<GoodsDetailSpecData>(c.specs);
        if (c.attrs) g.attributeList = QList<GoodsExtraList>(1);
        if (c.ingreds) g.ingredientList = QList<GoodsExtraList>(1);
        EXPECT_EQ(GoodsUtils::canQuickAdd(g, c.byCode), c.expected)
            << "type " << c.type.value_or(-1) << " specs " << c.specs << " byCode " << c.byCode;
    }
}

TEST(LineIdentity, uuid_sorts_attributes_by_number_and_add_ons_as_text) {
    struct Case {
        QList<GoodsExtraStruct> attrs, ingreds;
        const char* uuid;
    };
    // The text is made of the number passed in, the goods id and the spec id, then the attribute
    // ids, then each add-on as id-count. Attributes sort as numbers (9 before 10), add-ons as text
    // ("10-1" before "9-1"). Empty parts keep their dashes. A changed order would give the same
    // choice another identity.
    const Case cases[] = {
        {{extra(7, 0), extra(3, 0)}, {extra(9, 1, 2)}, "12:100:5---3/7---9-2"},
        {{}, {extra(9, 1), extra(10, 1)}, "12:100:5------10-1/9-1"},
        {{extra(10, 0), extra(9, 0)}, {}, "12:100:5---9/10---"},
        {{}, {}, "12:100:5------"},
    };
    for (const Case& c : cases) {
        const UuidCalculatorRes r = GoodsUtils::uuidCalculator(goodsWith(spec(5, 1), c.attrs, c.ingreds), 12, 0);
        EXPECT_EQ(r.uuid, QString::fromLatin1(c.uuid));
        EXPECT_EQ(r.specId, 5);
        EXPECT_EQ(r.attrStruct.size(), c.attrs.size());
        // Attributes are carried as a single unit without a price, whatever price the option
        // itself had; add-ons keep theirs, as checked further down.
        for (const GoodsCartExtra& a : r.attrStruct) {
            EXPECT_EQ(a.number, 1);
            EXPECT_FALSE(a.price.has_value());
        }
    }
    GoodsDetailModel noSpec = goodsWith(spec(5, 1));
    // Without a selected spec the id in the text falls back to 0, though the goods still lists
    // spec 5.
    noSpec.selectedSpecs.reset();
    EXPECT_EQ(GoodsUtils::uuidCalculator(noSpec, 12, 0).uuid, QStringLiteral("12:100:0------"));
    const auto withAddOn = GoodsUtils::uuidCalculator(goodsWith(spec(5, 1), {}, {extra(9, 1.5)}), 12, 0);
    ASSERT_EQ(withAddOn.ingredientStruct.size(), 1);
    EXPECT_EQ(withAddOn.ingredientStruct[0].number, 1);  // an absent count is one
    EXPECT_EQ(withAddOn.ingredientStruct[0].price, 1.5);
}

TEST(LineIdentity, md5_is_the_hex_digest_of_the_sorted_identity_list_and_the_salt) {
    const QString uuid = QStringLiteral("12:100:5---3/7---9-2");
    // Digests computed independently over the same UTF-8 bytes.
    auto cashier = GoodsUtils::uuidMd5Calculator({}, {}, std::nullopt, 12, 34, uuid, {.deskId = 0});
    EXPECT_EQ(cashier.uuidStrForMd5, QStringLiteral("0/12/12:100:5---3/7---9-2/store:12:uid:34"));
    EXPECT_EQ(cashier.md5, QStringLiteral("e8e592725e6c018db15781658f535d08"));
    EXPECT_EQ(cashier.randomSalt, QString());

    // A real desk replaces the user in the last piece and the leading "0" and "12" disappear, so
    // the text no longer depends on user 34.
    auto desk = GoodsUtils::uuidMd5Calculator({}, {}, std::nullopt, 12, 34, uuid, {.deskId = 7});
    EXPECT_EQ(desk.uuidStrForMd5, QStringLiteral("12:100:5---3/7---9-2/store:12:desk:7"));
    EXPECT_EQ(desk.md5, QStringLiteral("477ab7d85a4ceda2d5cbf4d9ae062edd"));

    SetMealSelectedInfo a, b;
    a.uuid = QStringLiteral("12:101:1------");
    // The count becomes part of the identity as a "*2" suffix, so the same meal part taken twice
    // is a different line from the same part taken once.
    a.number = 2;
    b.uuid = QStringLiteral("12:102:0---4---");
    b.number = 1;
    // No options are given, and the text has the same shape as with deskId 0. The salt is returned
    // and goes into the digest, but it doesn't appear in uuidStrForMd5.
    auto meal = GoodsUtils::uuidMd5Calculator({a}, {b}, QStringLiteral("5"), 12, 34, QStringLiteral("12:300:0------"));
    EXPECT_EQ(meal.uuidStrForMd5,
              QStringLiteral("0/12/12:101:1------*2/12:102:0---4---*1/12:300:0------/store:12:uid:34"));
    EXPECT_EQ(meal.md5, QStringLiteral("cbb7660c6a576d40a761c1265a08839a"));
    EXPECT_EQ(meal.randomSalt, QStringLiteral("5"));

    // A text handed in is used as it stands: neither the meal part nor the uuid is added to it.
    // The non-ASCII character pins the encoding, because other encodings would give other bytes
    // and another digest.
    auto given = GoodsUtils::uuidMd5Calculator({a}, {}, QStringLiteral("x"), 1, 1, uuid,
                                               {.uuidStrForMd5 = QStringLiteral("店:1")});
    EXPECT_EQ(given.uuidStrForMd5, QStringLiteral("店:1"));
    EXPECT_EQ(given.md5, QStringLiteral("b81cfe6917b8c13102d5b66fa2771b81"));  // UTF-8, salt appended
}

// The count is written only where it says something: the attribute has none, while the add-on with
// a count of 2 gets " x2". Both texts come from the same call and differ just in the leading spec
// name.
TEST(OptionTexts, spec_attributes_and_counted_add_ons) {
    auto s = spec(5, 1);
    s.name = QStringLiteral("Large");
    GoodsExtraStruct ice = extra(3, 0);
    ice.name = QStringLiteral("Less ice");
    GoodsExtraStruct pearl = extra(9, 1, 2);
    pearl.name = QStringLiteral("Pearl");
    const auto t = GoodsUtils::selectedOptStrCalculator(goodsWith(s, {ice}, {pearl}), 0);
    EXPECT_EQ(t.str, QStringLiteral("Large/Less ice/Pearl x2"));
    EXPECT_EQ(t.strWithoutSpec, QStringLiteral("Less ice/Pearl x2"));
}

TEST(DefaultOptions, a_sold_out_only_spec_leaves_the_placeholder) {
    GoodsDetailModel g;
    g.id = 100;
    g.hasSpec = 0;
    // Stock 0 together with stockType 1 makes this spec sold out, and as it is the only one there
    // is nothing to fall back on.
    g.spec = QList<GoodsDetailSpecData>{spec(5, 10, 0, 1)};
    const GoodsOptions o = GoodsUtils::selectedOptInitCalculator(g, 1);
    EXPECT_TRUE(o.isSoldOut);
    EXPECT_EQ(o.selectedSpecs.specId, 0);
    // On the scale of ten, 10 means the full price, so the placeholder brings no member-day
    // reduction with it.
    EXPECT_EQ(o.selectedSpecs.memberDayPrice.discount, 10);
    EXPECT_EQ(o.goodsKey, QStringLiteral("100_0"));
    g.selectedSpecs = o.selectedSpecs;
    // The placeholder's specId 0 gives the same text as having no selected spec at all.
    EXPECT_EQ(GoodsUtils::uuidCalculator(g, 12, 0).uuid, QStringLiteral("12:100:0------"));

    GoodsDetailModel empty;
    empty.id = 7;
    empty.hasSpec = 1;
    // A list that is present but empty must also count as sold out, without reading a first spec
    // that isn't there.
    empty.spec = QList<GoodsDetailSpecData>{};
    const GoodsOptions e = GoodsUtils::selectedOptInitCalculator(empty, 1);
    EXPECT_TRUE(e.isSoldOut);
    EXPECT_EQ(e.goodsKey, QStringLiteral("7_0"));
}

TEST(DefaultOptions, honour_mutual_exclusion_and_required_add_on_groups) {
    GoodsDetailModel g;
    g.id = 100;
    g.hasSpec = 1;
    g.fixedGoodsNum = 2;
    // Spec 5 is sold out, so the default has to move on to spec 6. That choice is also what
    // triggers the exclusion rule set up below.
    g.spec = QList<GoodsDetailSpecData>{spec(5, 10, 0, 1), spec(6, 11), spec(7, 12)};
    GoodsExtraList sugar;
    sugar.id = 1;
    sugar.name = QStringLiteral("Sugar");
    sugar.defaultId = 31;
    sugar.values = {extra(31, 0), extra(32, 0)};
    GoodsExtraList temp;
    temp.id = 2;
    temp.defaultId = 41;
    temp.values = {extra(41, 0), extra(42, 0)};
    // Set against defaultId 41 on purpose: an option that arrives already selected must win over
    // the group's default.
    temp.values[1].selected = true;
    GoodsExtraList toppings;
    toppings.id = 3;
    toppings.required = 1;
    toppings.defaultId = 52;
    toppings.values = {extra(51, 1), extra(52, 2)};
    GoodsExtraList free;
    free.id = 4;
    free.required = 0;
    free.defaultId = 61;
    free.values = {extra(61, 1)};
    g.attributeList = QList<GoodsExtraList>{sugar, temp};
    g.ingredientList = QList<GoodsExtraList>{toppings, free};
    // Spec 6 (the first available) on side two excludes sugar 31 on side one.
    MutualRules rule;
    rule.mutualRulesOne.attributeIds = {31};
    rule.mutualRulesTwo.specIds = {6};
    g.mutualRules = {rule};

    // Also writes into g: the checks on attributeList, ingredientList and spec below read what
    // this call left there. The 0.5 is the rate applied to option prices.
    const GoodsOptions o = GoodsUtils::selectedOptInitCalculator(g, 0.5);
    EXPECT_FALSE(o.isSoldOut);
    // The key carries id 5, the spec listed first, although the selected one is 6. Don't read the
    // selected spec back from the key.
    EXPECT_EQ(o.goodsKey, QStringLiteral("100_5"));
    EXPECT_EQ(o.selectedSpecs.specId, 6);
    ASSERT_EQ(o.defaultSelectedAttrs.size(), 1);
    EXPECT_EQ(o.defaultSelectedAttrs[0].id, 42);  // sugar's default clashes; temperature came selected
    // The temperature group was given no name, so its option reports an empty parent name.
    EXPECT_EQ(o.defaultSelectedAttrs[0].parentName, QString());
    ASSERT_EQ(o.defaultSelectedIngreds.size(), 1);
    EXPECT_EQ(o.defaultSelectedIngreds[0].id, 52);  // only the required group gets its default
    // Half of the add-on's price of 2.
    EXPECT_EQ(o.defaultSelectedIngreds[0].realPrice, 1.0);
    // One entry per attribute group: the sugar group keeps its place although none of its options
    // is selected.
    EXPECT_EQ(o.selectedAttrs.size(), 2);
    EXPECT_EQ(o.selectMutualRulesArr.size(), 2);
    EXPECT_EQ(g.attributeList->at(0).values[0].mutualRulesKey->size(), 1);
    // Option 31 stands on side one of the rule, and its key names the opposite side, where the
    // specs that exclude it are found.
    EXPECT_EQ(g.attributeList->at(0).values[0].mutualRulesKey->at(0).key, QStringLiteral("mutualRulesTwo"));
    EXPECT_NE(g.attributeList->at(0).values[0].selected, true);
    // Real prices are filled in for options that are not selected too: 1 * 0.5 in the group that
    // isn't required.
    EXPECT_EQ(g.ingredientList->at(1).values[0].realPrice, 0.5);
    EXPECT_EQ(g.spec->at(1).selected, true);
    ASSERT_EQ(o.selectMutualRules.size(), 0u);  // spec 6 is on side two only: no keys
}

TEST(PureSpec, is_the_empty_spec_record) {
    // Its specId is -1, unlike the 0 of the placeholder for a sold-out goods, so the two records
    // can be told apart.
    const GoodsDetailSpecData& p = GoodsUtils::pureGoodsDetailSpecData();
    EXPECT_EQ(p.specId, -1);
    EXPECT_EQ(p.weightUnit, 3);
    EXPECT_TRUE(p.memberPrice.disableShow);
    EXPECT_TRUE(p.memberCardPrice.hasMemberCard);
    EXPECT_FALSE(p.name.has_value());
    EXPECT_EQ(p.stockType, 0);
}

// The totals' steps in cents give Decimal's own result, bit for bit, for
// amounts of any kind: cents, more fraction digits, noise, weights, signed
// zeros, the limits of the cents and values Decimal refuses.
::testing::AssertionResult sameBits(double got, double want) {
    // Comparing bytes separates 0.0 from -0.0, which == treats as equal. NaN is handled apart
    // because it has many bit patterns, and any of them is accepted for any other.
    if (std::memcmp(&got, &want, sizeof got) == 0 || (std::isnan(got) && std::isnan(want)))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << numberText(got).toStdString() << ", want "
                                         << numberText(want).toStdString();
}

TEST(CartCents, each_step_gives_the_decimal_result) {
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<double> amounts{0.0,
                                      -0.0,
                                      0.01,
                                      0.1,
                                      0.2,
                                      0.1 + 0.2,  // noise
                                      0.5,
                                      1.005,
                                      1.257,
                                      9.9,
                                      10.99,
                                      15.9,
                                      -3.3,
                                      -0.01,
                                      8.5,
                                      1.5e-7,
                                      1e-6,
                                      123456789.12,
                                      90493.48,
                                      8173.65,
                                      538085.81,
                                      11258998.99,
                                      11258999.01,
                                      9999999999999.99,
                                      1e13,
                                      1.1258999068426e13,
                                      -9999999999999.99,
                                      4503599627370.49,
                                      1e15,
                                      1e21,
                                      inf,
                                      -inf,
                                      std::numeric_limits<double>::quiet_NaN()};
    // Pairs every amount with every other in both orders and with itself, since subtraction
    // depends on the order and a limit may be crossed from either operand.
    for (const double a : amounts) {
        for (const double b : amounts) {
            SCOPED_TRACE(numberText(a).toStdString() + " and " + numberText(b).toStdString());
            EXPECT_TRUE(sameBits(cartAddFixed2(a, b), cartFixed2(Decimal::add(a, b))));
            EXPECT_TRUE(sameBits(cartSubtFixed2(a, b), cartFixed2(Decimal::subt(a, b))));
            EXPECT_TRUE(sameBits(cartMultiFixed2(a, b), cartFixed2(Decimal::multi(a, b))));
        }
        // Whole counts as qint64, up to the largest one, which a double cannot hold exactly.
        // Multiplying by a double is checked separately below.
        for (const qint64 n : {qint64(0), qint64(1), qint64(3), qint64(-2), qint64(1000), qint64(1) << 40,
                               std::numeric_limits<qint64>::max()}) {
            SCOPED_TRACE(numberText(a).toStdString() + " times " + std::to_string(n));
            EXPECT_TRUE(sameBits(cartMultiFixed2(a, n), cartFixed2(Decimal::multi(a, n))));
        }
    }
    // Quantities passed as doubles: whole ones, weights such as 1.234, both zeros and very large
    // values.
    for (const double q : {1.0, 2.0, -1.0, 0.0, -0.0, 1.234, 0.5, 1e15, 1e16}) {
        SCOPED_TRACE(numberText(q).toStdString());
        for (const double a : amounts) EXPECT_TRUE(sameBits(cartMultiFixed2(a, q), cartFixed2(Decimal::multi(a, q))));
    }
}

TEST(CartCents, running_sums_of_many_amounts_match_the_decimal_sums) {
    // A long cart summed both ways: cents of every size, and now and then an
    // amount with three digits or noise, which takes Decimal's way mid-sum.
    std::mt19937_64 random(20270101);
    // Amounts from -5000.00 to 50000.00, drawn as whole cents and divided by 100 afterwards.
    std::uniform_int_distribution<qint64> cents(-500000, 5000000);
    std::uniform_int_distribution<int> kind(0, 9);
    double fast = 0, slow = 0, fastProduct = 0, slowProduct = 0;
    CartCentsSum held;
    for (int i = 0; i < 20000; ++i) {
        double v = double(cents(random)) / 100;
        if (kind(random) == 0) v += 0.001;
        // About one amount in ten gets binary noise from the multiplication, as 0.1 * 3 gives
        // slightly more than 0.3.
        if (kind(random) == 0) v = v * 0.1 * 3;
        // The remainder keeps the sign of the dividend in C++, so the counts run from -6 to 6 and
        // include zero.
        const qint64 count = cents(random) % 7;
        fast = cartAddFixed2(fast, v);
        slow = cartFixed2(Decimal::add(slow, v));
        // An assertion that ends the test, because one wrong step would carry into all the sums
        // after it.
        ASSERT_TRUE(sameBits(fast, slow)) << i;
        held.add(v);
        // Reading the value after every amount also checks that reading doesn't disturb the sum
        // being held.
        ASSERT_TRUE(sameBits(held.value(), slow)) << i;
        fastProduct = cartSubtFixed2(fastProduct, cartMultiFixed2(v, count));
        // The product is rounded to two digits before it is subtracted, and the difference is
        // rounded again. Rounding once at the end could give another cent.
        slowProduct = cartFixed2(Decimal::subt(slowProduct, cartFixed2(Decimal::multi(v, count))));
        ASSERT_TRUE(sameBits(fastProduct, slowProduct)) << i;
    }
}

TEST(CartCents, a_held_sum_leaves_the_cents_and_comes_back_as_decimal_sums) {
    // The sequences cross the limits in both directions. In the fifth, 9999999999999.99 + 0.01
    // reaches 1e13, 5 is added there, and the last step brings the sum back down to 5.01.
    for (const std::vector<double>& steps :
         std::vector<std::vector<double>>{{},
                                          {-0.0},
                                          {0.1, 0.2, -0.3},
                                          {1.005, 2.5, 0.001, 3.1},
                                          {9999999999999.99, 0.01, 5.0, -9999999999999.99},
                                          {0.5, std::numeric_limits<double>::infinity(), 1.5},
                                          {0.1 * 3, 1.25, 2.0}}) {
        CartCentsSum held;
        double slow = 0;
        for (const double v : steps) {
            held.add(v);
            slow = cartFixed2(Decimal::add(slow, v));
            EXPECT_TRUE(sameBits(held.value(), slow)) << numberText(v).toStdString();
        }
        // Needed for the empty sequence, where the loop never runs: an untouched sum must be 0.0.
        EXPECT_TRUE(sameBits(held.value(), slow));
    }
}

TEST(NearestInteger, rounds_as_nearbyint_does) {
    // In the default rounding mode ties go to the even number: 0.5 gives 0, 1.5 and 2.5 both give
    // 2, and -0.5 gives -0.0. 0.49999999999999994 must give 0, though adding 0.5 to it yields 1 in
    // double arithmetic. From 4503599627370496 upwards doubles have no fraction left and must come
    // back unchanged.
    std::vector<double> values{0.0,  -0.0, 0.5,   1.5,  2.5,  -0.5, -1.5, -2.5, 0.49999999999999994, -0.3, 0.3,
                               1e-300, 4503599627370495.5, -4503599627370495.5, 4503599627370496.0, 9007199254740993.0,
                               1e300, std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> spread(-1e6, 1e6);
    for (int i = 0; i < 10000; ++i) values.push_back(spread(random));
    // Eighths are exact in binary, so this sweep from -500 to 500 hits every tie in that range as
    // well as values close to either side of it.
    for (int i = -4000; i <= 4000; ++i) values.push_back(i / 8.0);
    for (const double v : values) EXPECT_TRUE(sameBits(nearestInteger(v), std::nearbyint(v))) << v;
    EXPECT_TRUE(std::isnan(nearestInteger(std::numeric_limits<double>::quiet_NaN())));
}

}  // namespace
}  // namespace kelo
