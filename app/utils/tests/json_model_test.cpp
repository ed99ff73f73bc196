/*
 * Drives the JSON model layer with small records that together cover its field kinds, each bound
 * to its keys by a macro block that gives it fromJson, toJson and a jsonModel description. There
 * are two ways in, through a parsed tree or straight from the text, and two ways out, through a
 * tree or straight to text; the tests hold each pair against the other, with the tree as the
 * reference. The straight reader may refuse a text, but what it accepts has to equal the tree's
 * record. The last part feeds whole list answers to parseEach, whose sinks gather the records one
 * by one on one or more threads.
 */
#include "utils/json/model.h"
#include "utils/json/model_def.h"
#include "utils/json/date_time_codec.h"
#include "utils/json/json_items.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <mutex>
#include <utility>
#include <optional>
#include <random>
#include <thread>
#include <tuple>
#include <vector>

using kelo::Json;
using namespace Qt::StringLiterals;

namespace {

// Travels as its number: the 1 in kGoods reads as EatIn, and the default Takeout is written as 0.
enum class Channel { Takeout = 0, EatIn = 1 };

// The small record nested in most of the others. Its three keys are all required, so a text
// without one fails with, for example, "Spec.specName: missing"; a key it does not know, such as
// the stock in kGoods, is passed over.
struct Spec {
    qint64 specId = 0;
    QString specName;
    double price = 0;
    KELO_JSON_MODEL(Spec)
};

// One record with nearly every field kind. The optional members, the raw extra and the two bound
// as defaults (unit and sort) may be absent from the text; the rest are required. Numbers are
// checked against the member's own type, so count has the range of int while id has that of
// qint64.
struct Goods {
    qint64 id = 0;
    QString name;
    double price = 0;
    int count = 0;
    bool sellOut = false;
    std::optional<QString> remark;
    std::optional<double> memberPrice;
    QList<Spec> specs;
    std::vector<qint64> tagIds;
    std::optional<QList<std::optional<Spec>>> extras;  // items may be null
    Channel channel = Channel::Takeout;
    kelo::Number amount;
    Json extra;
    Json::Object attrs;
    QString unit = u"份"_s;
    qint64 sort = 7;
    // Bound to the key "num", so texts and error messages speak of Goods.num and not of number.
    qint64 number = 0;
    KELO_JSON_MODEL(Goods)
};

struct Envelope {
    qint64 code = 0;
    QString msg;
    KELO_JSON_MODEL(Envelope)
};

// An envelope with a fixed payload: base fields first in writing, the
// payload read first.
struct GoodsInterface : Envelope {
    std::optional<Goods> data;
    KELO_JSON_MODEL(GoodsInterface)
};

struct Settings {
    bool open = false;
    KELO_JSON_MODEL(Settings)
};

// A block read leniently: whatever "badge" holds, absent included.
struct Badge {
    double price = 0;
    bool usable = false;
    // Cannot fail: a price that is no number becomes 0.0, and a usable that is no boolean becomes
    // false, so {"price":5,"usable":1} gives 5.0 and false. A field of this type is read through
    // here, while Badge::fromJson called directly still asks for both keys.
    static Badge fromAnyJson(const Json& value) {
        return {value[u"price"].isNumber() ? value[u"price"].toReal() : 0.0, value[u"usable"].toBool()};
    }
    KELO_JSON_MODEL(Badge)
};

// Optional members that absent or null read as a value of their own, while
// a record made in code leaves them empty.
struct Shelf {
    std::optional<QList<QString>> codes;
    std::optional<qint64> used;
    KELO_JSON_MODEL(Shelf)
};

struct Tile {
    qint64 id = 0;
    Badge badge;
    // Keeps its entries in the order of the text, not sorted by key; at(0) is the first one
    // written. The optional around it lets rules be absent or null, which specsByKey may not be.
    std::optional<kelo::JsonMap<QList<qint64>>> rules;
    kelo::JsonMap<Spec> specsByKey;
    KELO_JSON_MODEL(Tile)
};

// A large block held apart, read and written as an optional one.
struct Crate {
    qint64 id = 0;
    kelo::SharedOptional<Spec> spec;
    std::optional<Spec> plain;
    KELO_JSON_MODEL(Crate)
};

// Blocks most records hold empty, held apart: read and written as the plain
// value beside each.
struct Pallet {
    qint64 id = 0;
    kelo::SharedValue<Spec> spec;
    Spec plain;
    kelo::SharedValue<QString> note;
    QString plainNote;
    KELO_JSON_MODEL(Pallet)
};

// Lists and texts held apart that most records leave empty.
struct Bin {
    qint64 id = 0;
    kelo::SharedOptional<QList<qint64>> codes;
    kelo::SharedOptional<QString> note;
    KELO_JSON_MODEL(Bin)
};

// Lists of records, which a copy takes item by item.
struct Shop {
    qint64 id = 0;
    QList<Goods> goods;
    std::vector<Tile> tiles;
    std::optional<QList<Spec>> specials;
    KELO_JSON_MODEL(Shop)
};

}  // namespace

KELO_JSON_FIELDS(Spec, specId, specName, price)
KELO_JSON_FIELDS(Crate, id, spec, plain)
KELO_JSON_FIELDS(Pallet, id, spec, plain, note, plainNote)
KELO_JSON_FIELDS(Bin, id, codes, note)

KELO_JSON_DEFINE(Goods) {
    // The order of these lines is the order of writing, whatever order the text read had: the
    // plain fields, then unit and sort, then num. Moving a line changes the written bytes that the
    // tests below compare.
    KELO_FIELDS(id, name, price, count, sellOut, remark, memberPrice, specs, tagIds, extras, channel, amount, extra, attrs);
    KELO_DEFAULTS(unit, sort);
    KELO_FIELD_KEY(number, "num");
}

KELO_JSON_FIELDS(Envelope, code, msg)

KELO_JSON_DEFINE(GoodsInterface) {
    KELO_BASE(Envelope);
    KELO_FIELDS(data);
    KELO_READ_FIRST(data);
}

KELO_JSON_DEFINE(Settings) {
    // A checked key has a type but no member: it is read, tested and dropped. The two plain ones
    // must be present, so a text without payTimeoutCloseTime fails, while the optional one may be
    // absent or null and may hold nulls among its items.
    KELO_CHECK(bool, payTimeoutClose);
    KELO_CHECK(qint64, payTimeoutCloseTime);
    KELO_FIELDS(open);
    KELO_CHECK(std::optional<QList<std::optional<qint64>>>, hoppingCodeStore);
}

KELO_JSON_DEFINE(Shelf) {
    // The value given here applies only on reading, so {} reads as an empty list and 0. It does
    // not touch the members' initial state: a Shelf made in code still writes null for both.
    KELO_READ_DEFAULT(codes, QList<QString>());
    KELO_READ_DEFAULT(used, 0);
}

KELO_JSON_FIELDS(Badge, price, usable)
KELO_JSON_FIELDS(Tile, id, badge, rules, specsByKey)
KELO_JSON_DEFINE(Shop) {
    // The binding order differs from the struct's: goods is written last. As a default it may be
    // absent or null in the text, which leaves the list empty, while id and tiles are required.
    KELO_FIELDS(id, tiles, specials);
    KELO_DEFAULTS(goods);
}

namespace {

// For texts that are meant to parse. A failure is recorded but does not stop the test; the null
// value returned then makes the model read fail, where opening the empty result would be
// undefined.
Json parse(const char* text) {
    auto r = Json::parse(QByteArrayView(text));
    EXPECT_TRUE(r) << text;
    return r ? *r : Json();
}

// The text that most later cases are cut from. goodsWith and the random records look for pieces of
// it by exact match, spaces included, so a change in its layout or values has to be made in their
// search strings too. The fractions in id and tagIds are there to show the cut to integers.
const char* kGoods = R"({
    "id": 12.7, "name": "宫保鸡丁", "price": 30, "count": 2, "sellOut": false,
    "remark": null, "specs": [{"specId": 1, "specName": "大", "price": 5.5, "stock": 3}],
    "tagIds": [1, 2.9, -3.9], "extras": [null, {"specId": 2, "specName": "小", "price": 1}],
    "channel": 1, "amount": 3, "extra": {"z": [1]}, "attrs": {"b": 1, "a": 2},
    "unknown": {"deep": [1, 2, 3]}, "num": 4
})";

}  // namespace

TEST(JsonModel, reads_every_field_kind) {
    auto g = Goods::fromJson(parse(kGoods));
    ASSERT_TRUE(g) << g.error().message.toStdString();
    EXPECT_EQ(g->id, 12);  // cut toward zero
    EXPECT_EQ(g->name, u"宫保鸡丁");
    EXPECT_EQ(g->price, 30.0);  // an integer read as a real
    EXPECT_FALSE(g->remark);
    EXPECT_FALSE(g->memberPrice);  // absent
    ASSERT_EQ(g->specs.size(), 1);
    EXPECT_EQ(g->specs[0].specName, u"大");
    // Cut toward zero as well: 2.9 gives 2, and -3.9 gives -3 where rounding down would give -4.
    EXPECT_EQ(g->tagIds, (std::vector<qint64>{1, 2, -3}));
    ASSERT_TRUE(g->extras);
    ASSERT_EQ(g->extras->size(), 2);
    EXPECT_FALSE((*g->extras)[0]);
    EXPECT_EQ((*g->extras)[1]->specId, 2);
    EXPECT_EQ(g->channel, Channel::EatIn);
    // A Number remembers how it was written: 3 stays an integer, while 1.5 would be a real.
    EXPECT_TRUE(g->amount.isInt());
    EXPECT_EQ(Json::write(g->extra), QByteArray(R"({"z":[1]})"));
    ASSERT_EQ(g->attrs.size(), 2u);
    // The text has "b" before "a", so a sorted map would put "a" here.
    EXPECT_EQ(g->attrs[0].first, u"b");
    EXPECT_EQ(g->unit, u"份");  // default kept
    EXPECT_EQ(g->sort, 7);
    EXPECT_EQ(g->number, 4);
}

TEST(JsonModel, texts_read_while_own_texts_lives_share_nothing_with_the_tree) {
    // Records kept after their answer's tree is freed must not hold the
    // tree's texts; elsewhere a read shares them (no copy made).
    const Json tree = parse(kGoods);
    // Addresses are compared, not contents, since that alone tells a shared text from an equal
    // copy. The pointers stay good because the tree lives to the end of the test.
    const QChar* treeName = tree[u"name"].toString().constData();
    const QChar* treeSpec = tree[u"specs"].at(0)[u"specName"].toString().constData();
    auto shared = Goods::fromJson(tree);
    ASSERT_TRUE(shared);
    EXPECT_EQ(shared->name.constData(), treeName);
    std::optional<Goods> own;
    {
        kelo::json::OwnTexts guard;
        EXPECT_TRUE(kelo::json::OwnTexts::active());
        auto read = Goods::fromJson(tree);
        ASSERT_TRUE(read);
        // Carries the record out of the guard's scope, so the checks below run once the guard is
        // gone and show that the texts stay its own.
        own = *read;
    }
    EXPECT_FALSE(kelo::json::OwnTexts::active());
    EXPECT_EQ(own->name, u"宫保鸡丁");
    EXPECT_NE(own->name.constData(), treeName);
    EXPECT_EQ(own->specs[0].specName, u"大");
    EXPECT_NE(own->specs[0].specName.constData(), treeSpec) << "nested records own their texts too";
    EXPECT_EQ(kelo::json::toText(*own), kelo::json::toText(*shared));
    // Another thread reading meanwhile shares as before.
    std::thread([&] {
        // This guard lives until the inner thread is joined. Were the switch one for the process
        // and not one for each thread, the inner read would copy its texts and the addresses would
        // differ.
        kelo::json::OwnTexts guard;
        std::thread([&] {
            auto other = Goods::fromJson(tree);
            ASSERT_TRUE(other);
            EXPECT_EQ(other->name.constData(), treeName);
        }).join();
    }).join();
}

TEST(JsonModel, a_block_held_apart_reads_and_writes_as_an_optional_and_is_copied_when_changed) {
    struct Case {
        const char* in;
        const char* out;  // nullptr: the read fails
    };
    // In each row spec and plain hold the same thing, so the block held apart is judged by the
    // ordinary optional beside it: both present or both empty, written alike. Prices given as 1
    // come back as 1.0, because a real is written with a fraction.
    const Case cases[] = {
        {R"({"id":1,"spec":{"specId":2,"specName":"大","price":1},"plain":{"specId":2,"specName":"大","price":1}})",
         R"({"id":1,"spec":{"specId":2,"specName":"大","price":1.0},"plain":{"specId":2,"specName":"大","price":1.0}})"},
        {R"({"id":1,"spec":null,"plain":null})", R"({"id":1,"spec":null,"plain":null})"},
        {R"({"id":1})", R"({"id":1,"spec":null,"plain":null})"},
        {R"({"id":1,"spec":{"specId":"x","specName":"大","price":1}})", nullptr},
        {R"({"id":1,"spec":[]})", nullptr},
    };
    for (const Case& c : cases) {
        auto read = Crate::fromJson(parse(c.in));
        ASSERT_EQ(bool(read), c.out != nullptr) << c.in;
        if (!read) continue;
        EXPECT_EQ(kelo::json::toText(*read), QByteArray(c.out)) << c.in;
        EXPECT_EQ(Json::write(read->toJson()), QByteArray(c.out)) << c.in;
        EXPECT_EQ(bool(read->spec), bool(read->plain)) << c.in;
    }
    auto read = Crate::fromJson(parse(cases[0].in));
    ASSERT_TRUE(read);
    Crate copy = *read;
    // Asked before any price is read, because -> on a holder that is not const counts as a change
    // and would part the two by itself.
    EXPECT_TRUE(copy.spec.sharesWith(read->spec)) << "a copy holds the same block";
    // The non-const -> first gives copy a block of its own and only then hands out the price, so
    // the block still held by read keeps its 1.0.
    copy.spec->price = 9;  // the change is the copy's alone
    EXPECT_FALSE(copy.spec.sharesWith(read->spec));
    EXPECT_EQ(read->spec->price, 1.0);
    EXPECT_EQ(copy.spec->price, 9.0);
    std::optional<Spec> out = copy.spec;  // converts both ways
    ASSERT_TRUE(out);
    EXPECT_EQ(out->price, 9.0);
    read->spec = std::optional<Spec>();
    EXPECT_FALSE(read->spec);
    EXPECT_EQ(read->spec.value_or(Spec{7, u"x"_s, 0}).specId, 7);
    // Assigning a plain value makes a new block. The two specs now hold the same price of 9.0 but
    // do not share, which the last check confirms: sharesWith is about the block, not about
    // equality.
    read->spec = *out;
    EXPECT_EQ(read->spec.value().price, 9.0);
    EXPECT_FALSE(read->spec.sharesWith(copy.spec));
}

// An empty list or text read is one block every record holds, never one of
// its own each; it reads and writes as the empty value it is, and a record
// that changes it gets its own.
TEST(JsonModel, empty_lists_and_texts_held_apart_are_one_shared_block) {
    struct Case {
        const char* in;
        const char* out;
        bool sharedEmpty;  // codes and note hold the one empty block
    };
    const Case cases[] = {
        {R"({"id":1,"codes":[],"note":""})", R"({"id":1,"codes":[],"note":""})", true},
        {R"({"id":2,"codes":[ ],"note":""})", R"({"id":2,"codes":[],"note":""})", true},
        {R"({"id":3,"codes":null,"note":null})", R"({"id":3,"codes":null,"note":null})", false},
        {R"({"id":4})", R"({"id":4,"codes":null,"note":null})", false},
        {R"({"id":5,"codes":[7],"note":"x"})", R"({"id":5,"codes":[7],"note":"x"})", false},
    };
    // Read on its own before the cases, so that sharing with it can only come from the one empty
    // block. A null or absent key holds no block at all, which counts as not shared.
    const Bin other = *Bin::fromJson(parse(R"({"id":9,"codes":[],"note":""})"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        auto tree = Bin::fromJson(parse(c.in));
        ASSERT_TRUE(tree);
        Bin text;
        ASSERT_TRUE(kelo::json::readTextInto(Bin::jsonModel(), QByteArrayView(c.in), &text));
        // The same three checks go over both ways of reading, since the tree read and the straight
        // read each have to find the common block.
        for (const Bin* read : {&*tree, &text}) {
            EXPECT_EQ(kelo::json::toText(*read), QByteArray(c.out));
            EXPECT_EQ(read->codes.sharesWith(other.codes), c.sharedEmpty);
            EXPECT_EQ(read->note.sharesWith(other.note), c.sharedEmpty);
        }
    }
    Bin changed = other;
    changed.codes->append(5);  // a change is the record's own
    *changed.note = u"y"_s;
    EXPECT_EQ(kelo::json::toText(changed), QByteArray(R"({"id":9,"codes":[5],"note":"y"})"));
    EXPECT_EQ(kelo::json::toText(other), QByteArray(R"({"id":9,"codes":[],"note":""})"));
    // Read after the change above. Had the append gone into the common block, this new record
    // would show [5] for its [] and so would each record that holds the empty list.
    const Bin again = *Bin::fromJson(parse(R"({"id":9,"codes":[],"note":""})"));
    EXPECT_TRUE(std::as_const(again).codes->isEmpty()) << "the shared block stays empty";
    EXPECT_TRUE(again.note->isEmpty());
}

// The value of a held-apart block lives while a holder does, and only once.
TEST(JsonModel, a_held_apart_block_is_one_pointer_and_freed_by_its_last_holder) {
    static_assert(sizeof(kelo::SharedOptional<Spec>) == sizeof(void*), "one pointer in each record");
    // Counts its living instances through a pointer: each constructor adds one and the destructor
    // takes one off. With a copy constructor of its own it has no implicit move constructor, so a
    // move is counted as the copy it then is.
    struct Counted {
        int* alive;
        int value;
        Counted(int* a, int v) : alive(a), value(v) { ++*alive; }
        Counted(const Counted& o) : alive(o.alive), value(o.value) { ++*alive; }
        ~Counted() { --*alive; }
    };
    int alive = 0;
    {
        // The temporary is gone by the end of the statement, so the 1 counted next is the value
        // inside the block.
        kelo::SharedOptional<Counted> a = Counted(&alive, 1);
        EXPECT_EQ(alive, 1);
        kelo::SharedOptional<Counted> b = a;
        kelo::SharedOptional<Counted> c;
        c = b;
        const kelo::SharedOptional<Counted>& same = c;
        c = same;  // itself: kept
        EXPECT_EQ(alive, 1) << "copies share the one value";
        EXPECT_TRUE(c.sharesWith(a));
        // From here there are two blocks: a and b share the one with value 1, and c alone holds
        // the one with value 2.
        c->value = 2;  // a change copies it first
        EXPECT_EQ(alive, 2);
        // Read through const: a non-const access is a change and would copy.
        EXPECT_EQ(std::as_const(a)->value, 1);
        EXPECT_EQ(std::as_const(c)->value, 2);
        EXPECT_EQ(alive, 2) << "reads copy nothing";
        // The move hands b's hold on the first block to d and copies no value. That block is then
        // held by a and d, so the reset of a still leaves 2 alive, and letting go of d brings the
        // count to 1, which is c's. The emplace puts a 3 in place of c's old value, so the count
        // stays at 1 until the scope ends.
        kelo::SharedOptional<Counted> d = std::move(b);
        EXPECT_FALSE(b.has_value());
        EXPECT_TRUE(d.sharesWith(a));
        a.reset();
        EXPECT_EQ(alive, 2) << "d still holds it";
        d = std::nullopt;
        EXPECT_EQ(alive, 1) << "the last holder frees it";
        c.emplace(&alive, 3);
        EXPECT_EQ(alive, 1);
        EXPECT_EQ(std::as_const(c)->value, 3);
    }
    EXPECT_EQ(alive, 0);
}

TEST(JsonModel, defaults_apply_to_absent_and_null_but_not_to_wrong_types) {
    Json j = parse(kGoods);
    j.set(u"unit"_s, Json());
    j.set(u"sort"_s, 9);
    auto g = Goods::fromJson(j);
    ASSERT_TRUE(g);
    EXPECT_EQ(g->unit, u"份");
    EXPECT_EQ(g->sort, 9);
    j.set(u"unit"_s, 5);
    EXPECT_FALSE(Goods::fromJson(j));

    // Read defaults: absent and null read as the value given, a value as it
    // is, a wrong type fails; a record made in code writes none.
    const struct {
        const char* in;
        const char* out;  // nullptr: the read fails
    } cases[] = {
        {"{}", R"({"codes":[],"used":0})"},
        {R"({"codes":null,"used":null})", R"({"codes":[],"used":0})"},
        {R"({"codes":["a"],"used":2.5})", R"({"codes":["a"],"used":2})"},
        {R"({"codes":"a"})", nullptr},
        {R"({"used":"1"})", nullptr},
    };
    for (const auto& c : cases) {
        auto shelf = Shelf::fromJson(parse(c.in));
        // A read that fails is compared as an empty text, which no record is written as, so the
        // rows with nullptr and the rows with an output go through one check.
        EXPECT_EQ(shelf ? Json::write(shelf->toJson()) : QByteArray(), QByteArray(c.out ? c.out : "")) << c.in;
    }
    EXPECT_EQ(Json::write(Shelf().toJson()), QByteArray(R"({"codes":null,"used":null})"));
}

TEST(JsonModel, fails_naming_the_model_and_key) {
    // A key that is missing and a key that holds null are two different errors, "missing" and
    // "found null", so a row needs the remove flag: the value alone cannot say which is meant.
    struct Case {
        const char* key;
        Json value;  // null Json with remove=true means: remove the key
        bool remove;
        const char* message;
    };
    // Messages run from the outside in: model and key, then the index in the list counted from 0,
    // then the inner model and its key, as in "Goods.specs: [1]: Spec.specName: missing". The
    // range is that of the member: 1e19 lies above the largest qint64, 9223372036854775807, while
    // 1 << 40 = 1099511627776 would fit a qint64 but not the int count.
    const Case cases[] = {
        {"name", Json(), true, "Goods.name: missing"},
        {"name", Json(), false, "Goods.name: expected String, found null"},
        {"name", Json(1), false, "Goods.name: expected String, found int"},
        {"id", Json(u"12"), false, "Goods.id: expected int, found String"},
        {"id", Json(1e19), false, "Goods.id: integer out of range: 10000000000000000000.0"},
        {"count", Json(qint64(1) << 40), false, "Goods.count: integer out of range: 1099511627776"},
        {"sellOut", Json(0), false, "Goods.sellOut: expected bool, found int"},
        {"price", Json(u"1.5"), false, "Goods.price: expected double, found String"},
        {"specs", Json::object(), false, "Goods.specs: expected List, found Map"},
        {"specs", parse(R"([{"specId":1,"specName":"a","price":1},{"specId":1,"price":1}])"), false,
         "Goods.specs: [1]: Spec.specName: missing"},
        {"specs", parse("[null]"), false, "Goods.specs: [0]: Spec: expected Map, found null"},
        {"tagIds", parse(R"([1,"2"])"), false, "Goods.tagIds: [1]: expected int, found String"},
        {"extras", parse(R"([{"specId":true}])"), false, "Goods.extras: [0]: Spec.specId: expected int, found bool"},
        {"attrs", Json::array(), false, "Goods.attrs: expected Map, found List"},
        {"amount", Json(true), false, "Goods.amount: expected num, found bool"},
        {"num", Json(), true, "Goods.num: missing"},
    };
    for (const Case& c : cases) {
        // Parsed again for every row, because the row then removes or replaces a key in its tree.
        Json j = parse(kGoods);
        const QString key = QString::fromUtf8(c.key);
        if (c.remove)
            j.remove(key);
        else
            j.set(key, c.value);
        auto g = Goods::fromJson(j);
        ASSERT_FALSE(g) << c.message;
        EXPECT_EQ(g.error().kind, kelo::Error::Kind::Type);
        EXPECT_EQ(g.error().message, QString::fromUtf8(c.message));
    }
    auto notObject = Goods::fromJson(Json::array());
    ASSERT_FALSE(notObject);
    EXPECT_EQ(notObject.error().message, u"Goods: expected Map, found List");
}

TEST(JsonModel, writes_fields_in_declaration_order_with_nulls_and_real_fractions) {
    Goods g;
    // The largest qint64 has to come out digit for digit; on the way through a double it would
    // turn into 9223372036854775808.
    g.id = INT64_MAX;
    g.name = u"a\"b"_s;
    g.price = 5;
    g.specs = {Spec{1, u"大"_s, 2}};
    // The sum is not 0.3 as a double, so it needs its 17 digits, 0.30000000000000004, to read back
    // as the same value.
    g.memberPrice = 0.1 + 0.2;
    g.amount = 2.0;
    EXPECT_EQ(Json::write(g.toJson()),
              QByteArray(R"({"id":9223372036854775807,"name":"a\"b","price":5.0,"count":0,"sellOut":false,"remark":null,)"
                         R"("memberPrice":0.30000000000000004,"specs":[{"specId":1,"specName":"大","price":2.0}],"tagIds":[],)"
                         R"("extras":null,"channel":0,"amount":2.0,"extra":null,"attrs":{},"unit":"份","sort":7,"num":0})"));
}

TEST(JsonModel, writing_then_reading_gives_the_same_model) {
    auto g = Goods::fromJson(parse(kGoods));
    ASSERT_TRUE(g);
    // The round trip is compared from here and not from kGoods, which is not reproduced: its id of
    // 12.7 was cut to 12, and its unknown keys were dropped.
    const Json written = g->toJson();
    auto back = Goods::fromJson(written);
    ASSERT_TRUE(back) << back.error().message.toStdString();
    EXPECT_EQ(back->toJson(), written);
    EXPECT_EQ(Json::write(back->toJson()), Json::write(written));
}

TEST(JsonModel, derived_models_write_base_fields_first_and_read_in_their_order) {
    // A real with no fraction does for an integer: code comes in as 0.0 and is written as 0. The
    // keys stand in the reverse of the writing order, so the output shows that the text's order is
    // not kept.
    auto ok = GoodsInterface::fromJson(parse(R"({"data": null, "msg": "ok", "code": 0.0})"));
    ASSERT_TRUE(ok) << ok.error().message.toStdString();
    EXPECT_EQ(ok->code, 0);
    EXPECT_FALSE(ok->data);
    EXPECT_EQ(Json::write(ok->toJson()), QByteArray(R"({"code":0,"msg":"ok","data":null})"));

    // Both "data" and "msg" are bad: "data" is read first, so it is the one named.
    auto bad = GoodsInterface::fromJson(parse(R"({"code": 0, "data": {"id": 1}})"));
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.error().message, u"GoodsInterface.data: Goods.name: missing");
}

TEST(JsonModel, checked_keys_are_validated_but_neither_kept_nor_written) {
    auto s = Settings::fromJson(parse(R"({"payTimeoutClose": true, "payTimeoutCloseTime": 15, "open": true})"));
    ASSERT_TRUE(s) << s.error().message.toStdString();
    EXPECT_TRUE(s->open);
    EXPECT_EQ(Json::write(s->toJson()), QByteArray(R"({"open":true})"));

    auto missing = Settings::fromJson(parse(R"({"payTimeoutClose": true, "open": true})"));
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().message, u"Settings.payTimeoutCloseTime: missing");
    // The null at index 1 passes, because the items are optional themselves; the text at index 2
    // is what fails, though nothing of this key would have been kept.
    auto wrong = Settings::fromJson(parse(R"({"payTimeoutClose": true, "payTimeoutCloseTime": 1, "open": true,
                                              "hoppingCodeStore": [1, null, "x"]})"));
    ASSERT_FALSE(wrong);
    EXPECT_EQ(wrong.error().message, u"Settings.hoppingCodeStore: [2]: expected int, found String");
}

TEST(JsonModel, finds_keys_in_any_order_and_ignores_repeats_of_unknown_keys) {
    // The known keys run backwards through the binding order, so a lookup that hopes to find each
    // key just after the last one is wrong at every step and still has to find them all. The
    // optional members and the defaults are left out.
    auto g = Goods::fromJson(parse(R"({"num": 1, "attrs": {}, "extra": 1, "amount": 1.5, "channel": 0, "tagIds": [],
        "specs": [], "sellOut": true, "count": 1, "price": 1, "name": "x", "id": 3, "x1": 1, "x2": 2})"));
    ASSERT_TRUE(g) << g.error().message.toStdString();
    EXPECT_EQ(g->id, 3);
    EXPECT_TRUE(g->sellOut);
    EXPECT_TRUE(g->amount.isReal());
}

TEST(JsonModel, lenient_fields_take_any_value_and_fromJson_stays_strict) {
    const struct {
        const char* badge;  // nullptr: absent
        const char* written;
    } cases[] = {
        {nullptr, R"({"price":0.0,"usable":false})"},
        {"null", R"({"price":0.0,"usable":false})"},
        {"[1]", R"({"price":0.0,"usable":false})"},
        {R"("5")", R"({"price":0.0,"usable":false})"},
        {R"({"price":5,"usable":1})", R"({"price":5.0,"usable":false})"},
        {R"({"price":5,"usable":true,"x":1})", R"({"price":5.0,"usable":true})"},
    };
    for (const auto& c : cases) {
        // Holds just what a Tile cannot do without. The badge is added row by row, so the row with
        // nullptr shows that a lenient field may be absent altogether.
        Json j = parse(R"({"id": 1, "specsByKey": {}})");
        if (c.badge) j.set(u"badge"_s, parse(c.badge));
        auto t = Tile::fromJson(j);
        ASSERT_TRUE(t) << t.error().message.toStdString();
        EXPECT_EQ(Json::write(t->badge.toJson()), QByteArray(c.written)) << (c.badge ? c.badge : "absent");
    }
    auto strict = Badge::fromJson(parse(R"({"price": 1})"));
    ASSERT_FALSE(strict);
    EXPECT_EQ(strict.error().message, u"Badge.usable: missing");
}

TEST(JsonModel, maps_of_one_value_type_keep_their_key_order) {
    // Doubles as the expected output, so it is written the way the writer does it: no spaces,
    // reals with a fraction, keys in binding order. The rule keys are out of alphabetical order,
    // so a sorting map would fail the comparison.
    const char* text = R"({"id":1,"badge":{"price":1.0,"usable":true},"rules":{"spec_9":[1],"attr_2":[],"attr_1":[2,3]},)"
                       R"("specsByKey":{"b":{"specId":2,"specName":"x","price":1.5}}})";
    auto t = Tile::fromJson(parse(text));
    ASSERT_TRUE(t) << t.error().message.toStdString();
    ASSERT_TRUE(t->rules);
    ASSERT_EQ(t->rules->size(), 3u);
    EXPECT_EQ(t->rules->at(0).first, u"spec_9");
    EXPECT_EQ(t->rules->at(2).second, (QList<qint64>{2, 3}));
    EXPECT_EQ(t->specsByKey.at(0).second.specId, 2);
    EXPECT_EQ(Json::write(t->toJson()), QByteArray(text));

    const struct {
        const char* rules;
        const char* message;
    } bad[] = {
        {"[]", "Tile.rules: expected Map, found List"},
        {R"({"a":[1],"b":{}})", R"(Tile.rules: ["b"]: expected List, found Map)"},
        {R"({"a":[1,"2"]})", R"(Tile.rules: ["a"]: [1]: expected int, found String)"},
    };
    for (const auto& c : bad) {
        Json j = parse(text);
        j.set(u"rules"_s, parse(c.rules));
        auto r = Tile::fromJson(j);
        ASSERT_FALSE(r) << c.rules;
        EXPECT_EQ(r.error().message, QString::fromUtf8(c.message));
    }
    Json nested = parse(text);
    // find gives a pointer into the tree, so the removal changes nested itself and not a copy of
    // the inner object. An entry of a map is named by its key in the message, where an item of a
    // list is named by its index.
    nested.find(u"specsByKey")->find(u"b")->remove(u"price");
    EXPECT_EQ(Tile::fromJson(nested).error().message, uR"(Tile.specsByKey: ["b"]: Spec.price: missing)"_s);
}

TEST(JsonModel, text_writer_gives_the_bytes_of_the_value_writer) {
    // Every field kind: optionals, nulls in lists, enums, raw values and
    // objects, texts to escape, a real without a fraction, checked keys left out.
    Goods g = *Goods::fromJson(parse(kGoods));
    // Mixes what has to be escaped (quote, backslash, line break) with a character that takes a
    // surrogate pair and half of a pair at the end, where the two writers could most easily part
    // ways.
    g.remark = u"a \"quote\", a \\ and\n\U0001F600 and a lone "_s + QChar(0xD83D);
    g.memberPrice = 5;
    g.amount = kelo::Number(2.5);
    g.price = std::numeric_limits<double>::quiet_NaN();  // no JSON form: null, as the value writer has it
    GoodsInterface answer;
    answer.code = 314004;
    answer.msg = u"暂无"_s;
    answer.data = g;
    EXPECT_EQ(kelo::json::toText(answer), Json::write(answer.toJson()));
    EXPECT_EQ(kelo::json::toText(Goods()), Json::write(Goods().toJson()));
    Settings s;
    s.open = true;
    EXPECT_EQ(kelo::json::toText(s), QByteArray(R"({"open":true})"));

    Tile t = *Tile::fromJson(parse(R"({"id":1,"badge":"x","rules":{"spec_9":[1],"attr_2":[]},)"
                                   R"("specsByKey":{"b":{"specId":2,"specName":"x","price":1}}})"));
    EXPECT_EQ(kelo::json::toText(t), Json::write(t.toJson()));

    // A copy is that text read back: the NaN comes back as null, which a
    // required real refuses.
    auto copy = kelo::json::copy(answer);
    ASSERT_FALSE(copy);
    EXPECT_EQ(copy.error().message, u"GoodsInterface.data: Goods.price: expected double, found null");
    g.price = 0;
    // data holds a copy of g, so the mended price reaches the answer only by assigning it again.
    answer.data = g;
    copy = kelo::json::copy(answer);
    ASSERT_TRUE(copy) << copy.error().message.toStdString();
    EXPECT_EQ(copy->toJson(), answer.toJson());
}

// A copy takes a list of records item by item; it is what reading the whole
// text gives, and a record that does not read its own writing fails the copy
// as it fails that read.
TEST(JsonModel, records_compare_as_their_texts_do) {
    // A change in each kind of field, nested in lists, optionals, maps and
    // lenient blocks, and values that differ but are written alike.
    Shop base;
    base.id = 1;
    base.goods = {*Goods::fromJson(parse(kGoods))};
    // Empty but not null. A null text is written as "" too, so the row that makes it null has to
    // count as no change.
    base.goods[0].unit = u""_s;
    // An integer 1, so that the row putting in the real 1.0 differs in its text, 1.0 against 1,
    // though the two numbers are equal.
    base.goods[0].extra = Json(1);
    base.tiles = {Tile{.id = 3, .badge = {1.5, true}, .rules = kelo::JsonMap<QList<qint64>>{{u"a"_s, {1, 2}}},
                       .specsByKey = {{u"k"_s, Spec{1, u"大"_s, 5.5}}}}};
    // The price of 0.0 is for the row with -0.0: == calls the two equal, but one is written "0.0"
    // and the other "-0.0".
    base.specials = QList<Spec>{Spec{2, u"小"_s, 0.0}};
    // Each row names a change, makes it on a copy of base and says whether the written text stays
    // the same. The text is the measure, not ==: setting memberPrice to 0.0 is a change, since an
    // empty optional is written as null.
    const std::vector<std::tuple<const char*, std::function<void(Shop&)>, bool>> cases = {
        {"nothing changed", [](Shop&) {}, true},
        {"an empty text made null", [](Shop& s) { s.goods[0].unit = QString(); }, true},
        {"a count", [](Shop& s) { s.goods[0].number += 1; }, false},
        {"a text", [](Shop& s) { s.goods[0].name += u"辣"_s; }, false},
        {"a real", [](Shop& s) { s.goods[0].price = 30.000000001; }, false},
        {"a zero real made negative", [](Shop& s) { (*s.specials)[0].price = -0.0; }, false},
        {"an optional set", [](Shop& s) { s.goods[0].remark = u"少冰"_s; }, false},
        {"an optional set to its default", [](Shop& s) { s.goods[0].memberPrice = 0.0; }, false},
        {"an enum", [](Shop& s) { s.goods[0].channel = Channel::Takeout; }, false},
        {"a raw value", [](Shop& s) { s.goods[0].extra = Json(1.0); }, false},
        {"a raw object's member", [](Shop& s) { s.goods[0].attrs[0].second = Json(9); }, false},
        {"a kept number", [](Shop& s) { s.goods[0].amount = kelo::Number(3.0); }, false},
        {"a field of a listed record", [](Shop& s) { s.goods[0].specs[0].specName = u"中"_s; }, false},
        {"a null item of a list made a record", [](Shop& s) { (*s.goods[0].extras)[0] = Spec{}; }, false},
        {"an integer list", [](Shop& s) { s.goods[0].tagIds.push_back(4); }, false},
        {"a record added to a list", [](Shop& s) { s.goods << s.goods[0]; }, false},
        {"a lenient block", [](Shop& s) { s.tiles[0].badge.usable = false; }, false},
        {"a map's key", [](Shop& s) { s.tiles[0].specsByKey[0].first = u"j"_s; }, false},
        {"a map's record", [](Shop& s) { s.tiles[0].specsByKey[0].second.specId = 7; }, false},
        {"an optional map's list", [](Shop& s) { (*s.tiles[0].rules)[0].second << 3; }, false},
        {"an optional list cleared", [](Shop& s) { s.specials.reset(); }, false},
    };
    for (const auto& [name, change, same] : cases) {
        Shop changed = base;
        change(changed);
        EXPECT_EQ(kelo::json::toText(changed) == kelo::json::toText(base), same) << name;
        // The line above shows from the full texts that the row's expectation is right; sameText
        // has to reach the same verdict with the records in either order.
        EXPECT_EQ(kelo::json::sameText(changed, base), same) << name;
        EXPECT_EQ(kelo::json::sameText(base, changed), same) << name;
    }
    // A block held apart: empty, shared, or a copy changed in place.
    Crate a{.id = 1, .spec = Spec{1, u"大"_s, 5.5}};
    Crate b = a;
    EXPECT_TRUE(kelo::json::sameText(a, b));
    // Until now b holds the same block as a. The non-const access gives b its own, so 6 against
    // 5.5 differs.
    b.spec->price = 6;
    EXPECT_FALSE(kelo::json::sameText(a, b));
    b.spec = std::nullopt;
    EXPECT_FALSE(kelo::json::sameText(a, b));
    a.spec = std::nullopt;
    EXPECT_TRUE(kelo::json::sameText(a, b));
}

TEST(JsonModel, a_copy_of_lists_of_records_reads_as_the_whole_text_does) {
    Shop shop;
    shop.id = 3;
    const Goods g = *Goods::fromJson(parse(kGoods));
    // A record left at its defaults stands between two full ones, so a copy that carried members
    // over from the item before would show it.
    shop.goods = {g, Goods(), g};
    Tile lenient = *Tile::fromJson(parse(R"({"id":1,"badge":"x","specsByKey":{}})"));
    lenient.badge.price = 2.5;
    shop.tiles = {lenient, Tile()};
    // The reference for a copy: the whole text written, parsed and read. The parse result is
    // opened unchecked, as a record's own text is JSON even with a NaN in it, which is written as
    // null; only the model read may fail, and its error is handed on.
    auto whole = [](const Shop& s) { return Shop::fromJson(*Json::parse(kelo::json::toText(s))); };

    auto copy = kelo::json::copy(shop);
    ASSERT_TRUE(copy) << copy.error().message.toStdString();
    ASSERT_EQ(copy->goods.size(), 3);
    EXPECT_EQ(copy->tiles.size(), 2u);
    EXPECT_EQ(copy->goods[2].specs[0].specName, u"大");
    EXPECT_FALSE(copy->specials);
    EXPECT_EQ(kelo::json::toText(*copy), kelo::json::toText(*whole(shop)));

    shop.goods.clear();
    shop.specials = QList<Spec>{Spec{5, u"小"_s, 1}};
    copy = kelo::json::copy(shop);
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->goods.isEmpty());
    EXPECT_EQ(kelo::json::toText(*copy), kelo::json::toText(*whole(shop)));

    shop.goods = {g, g};
    // Written as null, which a required price refuses. The item at index 1 is spoilt and not the
    // first, so the message shows that the copy counts its items as the whole read does.
    shop.goods[1].price = std::numeric_limits<double>::quiet_NaN();
    copy = kelo::json::copy(shop);
    ASSERT_FALSE(copy);
    EXPECT_EQ(copy.error().message, whole(shop).error().message);
    EXPECT_EQ(copy.error().message, u"Shop.goods: [1]: Goods.price: expected double, found null");
}

namespace {

// A model read straight from its text gives what the tree read gives, its
// value or its error; a straight read that goes through agrees with the
// tree read (`straight`: whether it should go through at all).
template <typename T>
void expectReadAsTheTree(const QByteArray& text, std::optional<bool> straight = std::nullopt) {
    SCOPED_TRACE(text.left(200).toStdString());
    kelo::Result<Json> tree = Json::parse(text);
    // A text that does not parse has its parse error taken over as the model's, so malformed texts
    // and wrong types are compared in the same way below.
    kelo::Result<T> viaTree = tree ? T::fromJson(*tree) : kelo::Result<T>(tree.error());
    // Has to match the tree read in both outcomes, down to the wording of the error, whichever way
    // it took inside.
    kelo::Result<T> viaText = kelo::json::readModel<T>(text);
    ASSERT_EQ(bool(viaText), bool(viaTree)) << (viaTree ? viaText.error() : viaTree.error()).message.toStdString();
    if (viaTree)
        EXPECT_EQ(kelo::json::toText(*viaText).toStdString(), kelo::json::toText(*viaTree).toStdString());
    else
        EXPECT_EQ(viaText.error().message, viaTree.error().message);
    T direct{};
    // The straight reader alone, which may say no to a text the tree accepts, such as one with a
    // repeated key. The other way round is an error: once it says yes, the tree must have read the
    // text too, and to the same record.
    const bool read = kelo::json::readTextInto(T::jsonModel(), text, &direct);
    if (read) {
        ASSERT_TRUE(viaTree) << "read straight where the tree read fails: " << viaTree.error().message.toStdString();
        EXPECT_EQ(kelo::json::toText(direct).toStdString(), kelo::json::toText(*viaTree).toStdString());
    }
    // Left out by callers for whom either answer will do; given, it fails a text that is read
    // rightly but not straight.
    if (straight) {
        EXPECT_EQ(read, *straight);
    }
}

// Gives kGoods with one piece replaced. A piece that is not found fails the test, as the case
// would otherwise run on the unchanged text and prove nothing.
QByteArray goodsWith(const char* from, const char* to) {
    QByteArray text(kGoods);
    // The first match alone is replaced, so the piece has to be long enough to be the right one:
    // "name" with its opening quote does not match inside specName, and "price": 30 is told from
    // the price of a spec by its value.
    const qsizetype at = text.indexOf(from);
    EXPECT_GE(at, 0) << from;
    return at < 0 ? text : text.replace(at, qsizetype(std::strlen(from)), to);
}

}  // namespace

TEST(JsonModel, a_shared_value_reads_and_writes_as_its_plain_value_and_holds_nothing_when_empty) {
    static_assert(sizeof(kelo::SharedValue<Spec>) == sizeof(void*), "one pointer in each record");
    struct Case {
        const char* in;
        const char* out;  // nullptr: the read fails
        bool held;        // the block is held (not the empty value)
    };
    // The held column follows the written text: a block is kept only for a value that differs from
    // the empty one in what it writes. spec and plain carry the same input, so the shared value is
    // checked against the plain one in each row that reads.
    const Case cases[] = {
        {R"({"id":1,"spec":{"specId":2,"specName":"大","price":1},"plain":{"specId":2,"specName":"大","price":1},"note":"n","plainNote":"n"})",
         R"({"id":1,"spec":{"specId":2,"specName":"大","price":1.0},"plain":{"specId":2,"specName":"大","price":1.0},"note":"n","plainNote":"n"})",
         true},
        {R"({"id":1,"spec":{"specId":0,"specName":"","price":0},"plain":{"specId":0,"specName":"","price":0},"note":"","plainNote":""})",
         R"({"id":1,"spec":{"specId":0,"specName":"","price":0.0},"plain":{"specId":0,"specName":"","price":0.0},"note":"","plainNote":""})",
         false},
        // A price of -0 is not the empty value's 0: it is kept, and written as it was read.
        {R"({"id":1,"spec":{"specId":0,"specName":"","price":-0.0},"plain":{"specId":0,"specName":"","price":-0.0},"note":"","plainNote":""})",
         R"({"id":1,"spec":{"specId":0,"specName":"","price":-0.0},"plain":{"specId":0,"specName":"","price":-0.0},"note":"","plainNote":""})",
         true},
        // Required as the plain value is: null, absent and the wrong kind fail.
        {R"({"id":1,"spec":null,"plain":{"specId":0,"specName":"","price":0},"note":"","plainNote":""})", nullptr, false},
        {R"({"id":1,"plain":{"specId":0,"specName":"","price":0},"note":"","plainNote":""})", nullptr, false},
        {R"({"id":1,"spec":[],"plain":{"specId":0,"specName":"","price":0},"note":"","plainNote":""})", nullptr, false},
        {R"({"id":1,"spec":{"specId":0,"specName":"","price":0},"plain":{"specId":0,"specName":"","price":0},"note":5,"plainNote":""})", nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        auto read = Pallet::fromJson(parse(c.in));
        ASSERT_EQ(bool(read), c.out != nullptr);
        expectReadAsTheTree<Pallet>(QByteArray(c.in));
        if (!read) continue;
        EXPECT_EQ(kelo::json::toText(*read), QByteArray(c.out));
        EXPECT_EQ(Json::write(read->toJson()), QByteArray(c.out));
        EXPECT_EQ(read->spec.held(), c.held);
        // plainNote serves as the measure here: a note is held exactly when its text is not empty.
        EXPECT_EQ(read->note.held(), !read->plainNote.isEmpty());
        EXPECT_EQ(read->spec->specName, read->plain.specName);
        const QString& note = read->note;  // converts to the plain value
        EXPECT_EQ(note, read->plainNote);
        // Read straight from the text, the same.
        Pallet direct;
        ASSERT_TRUE(kelo::json::readTextInto(Pallet::jsonModel(), QByteArrayView(c.in), &direct));
        EXPECT_EQ(direct.spec.held(), c.held);
        EXPECT_TRUE(kelo::json::sameText(direct, *read));
    }

    // A record read by the one before it holds the same block where the
    // text repeats it; a copy shares it until one of them changes it.
    const QByteArray list = R"([{"id":1,"spec":{"specId":2,"specName":"大","price":1},"plain":{"specId":2,"specName":"大","price":1},"note":"n","plainNote":"n"},)"
                            R"({"id":2,"spec":{"specId":2,"specName":"大","price":1},"plain":{"specId":2,"specName":"大","price":1},"note":"n","plainNote":"n"}])";
    // Sized before reading starts, so the pointer to the first record stays valid while the second
    // is read.
    std::vector<Pallet> pallets(2);
    kelo::json::TextReader in(list);
    bool closed = false;
    ASSERT_TRUE(in.enterArray());
    ASSERT_TRUE(kelo::json::readTextInto(Pallet::jsonModel(), in, &pallets[0]));
    ASSERT_TRUE(in.nextItem(closed));
    // The last argument is the record read just before. Where the text of a member repeats, its
    // value is taken from there, which is why the two specs share a block; the differing id is
    // read as usual.
    ASSERT_TRUE(kelo::json::readTextInto(Pallet::jsonModel(), in, &pallets[1], &pallets[0]));
    EXPECT_EQ(pallets[1].id, 2);
    EXPECT_TRUE(pallets[1].spec.sharesWith(pallets[0].spec));
    Pallet copy = pallets[0];
    EXPECT_TRUE(copy.spec.sharesWith(pallets[0].spec)) << "a copy holds the same block";
    // A shared value is changed through edit(), which parts it from the other holders first, so
    // the pallet it was copied from keeps its price of 1.0.
    copy.spec.edit().price = 9;  // the change is the copy's alone
    EXPECT_FALSE(copy.spec.sharesWith(pallets[0].spec));
    EXPECT_EQ(pallets[0].spec->price, 1.0);
    EXPECT_EQ(copy.spec->price, 9.0);
    Pallet empty;
    EXPECT_FALSE(empty.spec.held());
    // Reading through an empty holder works and gives the members of an empty Spec, so callers
    // need not ask held() first.
    EXPECT_EQ(empty.spec->specName, QString());
    empty.note.edit() = u"x"_s;  // an empty one gets a block of its own
    EXPECT_TRUE(empty.note.held());
    EXPECT_EQ(*empty.note, u"x");
    empty.note.clear();
    EXPECT_FALSE(empty.note.held());
    EXPECT_TRUE(empty.note->isEmpty());
}

TEST(JsonModel, a_model_read_straight_from_its_text_reads_as_its_tree) {
    // Texts that read straight: every field kind, escapes, numbers at their
    // edges, nulls and absent keys, unknown values of any depth.
    const QByteArray straight[] = {
        kGoods,
        goodsWith(R"("name": "宫保鸡丁")", R"("name": "a\"b\\c\/d\b\f\n\r\t\u0041\u4e2D\ud83d\ude00 \udc00é")"),
        goodsWith(R"("name")", R"("na\u006de")"),
        goodsWith(R"("id": 12.7)", R"("id": 9223372036854775807)"),
        goodsWith(R"("id": 12.7)", R"("id": -9223372036854775808)"),
        goodsWith(R"("id": 12.7)", R"("id": -1.9e3)"),
        goodsWith(R"("price": 30)", R"("price": -0.0)"),
        goodsWith(R"("price": 30)", R"("price": 1e-400)"),
        goodsWith(R"("price": 30)", R"("price": 12345678901234567890123)"),
        goodsWith(R"("count": 2)", R"("count": -2147483648)"),
        goodsWith(R"("amount": 3)", R"("amount": 2.50E+1)"),
        goodsWith(R"("price": 30)", R"("price": -5.25)"),
        goodsWith(R"("price": 30)", R"("price": 0.1234567890123456789)"),
        goodsWith(R"("price": 30)", R"("price": 123456789012345678.5)"),
        goodsWith(R"("price": 30)", R"("price": 9007199254740993)"),
        goodsWith(R"("price": 30)", R"("price": 900719925474099.3)"),
        goodsWith(R"("price": 30)", R"("price": -123456789012345678)"),
        goodsWith(R"("price": 30)", R"("price": 1234567890123456789)"),
        goodsWith(R"("price": 30)", R"("price": 0.0000000000000000001)"),
        goodsWith(R"("id": 12.7)", R"("id": -0)"),
        goodsWith(R"("id": 12.7)", R"("id": 999999999999999999)"),
        goodsWith(R"("id": 12.7)", R"("id": -0.5)"),
        goodsWith(R"("count": 2)", R"("count": 2147483647)"),
        goodsWith(R"("remark": null)", R"("remark": "r", "memberPrice": 3, "unit": null, "sort": 9.9)"),
        goodsWith(R"("remark": null)", R"("unit": "杯", "sort": null)"),
        goodsWith(R"("extra": {"z": [1]})", R"("extra": null)"),
        goodsWith(R"("extra": {"z": [1]}, )", ""),
        goodsWith(R"("tagIds": [1, 2.9, -3.9])", R"("tagIds": [ ])"),
        goodsWith(R"("extras": [null, {"specId": 2, "specName": "小", "price": 1}])", R"("extras": null)"),
        goodsWith(R"("unknown": {"deep": [1, 2, 3]})", R"("unknown": [{"a": [true, false, null, "\u00e9", -1e5]}, {}], "x": {})"),
        QByteArray("\xEF\xBB\xBF \n\t") + kGoods + "\r\n",
        R"({"num": 1, "attrs": {}, "extra": 1, "amount": 1.5, "channel": 0, "tagIds": [], "specs": [],
            "sellOut": true, "count": 1, "price": 1, "name": "x", "id": 3, "x1": 1, "x1": 2})",
    };
    // With true the straight read itself has to go through; falling back on the tree would give
    // the right record and still fail here. The list goes to the edges of the types: -2147483648
    // and 2147483647 for count, both ends of qint64 for id, and 9007199254740993, which is 2 to
    // the 53rd plus 1 and has no exact double.
    for (const QByteArray& text : straight) expectReadAsTheTree<Goods>(text, true);

    // Texts the tree reads otherwise (a repeated key keeps its last value,
    // and a repeated record only the last one's members) or not at all: each
    // gives the tree read's value or error.
    const QByteArray other[] = {
        goodsWith(R"("extras": [null, )", R"("extras": [null, {"specId": 3, "specName": "中", "price": 2}], "extras": [null, )"),
        goodsWith(R"("count": 2)", R"("count": 1, "count": 2)"),
        goodsWith(R"("count": 2)", R"("count": "x", "count": 2)"),
        goodsWith(R"("specs": [)", R"("specs": 5, "specs": [)"),
        goodsWith(R"("name": "宫保鸡丁")", R"("name": null)"),
        goodsWith(R"("name": "宫保鸡丁", )", ""),
        goodsWith(R"("count": 2)", R"("count": 3000000000)"),
        goodsWith(R"("count": 2)", R"("count": 2147483648)"),
        goodsWith(R"("count": 2)", R"("count": -)"),
        goodsWith(R"("count": 2)", R"("count": 2.)"),
        goodsWith(R"("price": 30)", R"("price": 00.5)"),
        goodsWith(R"("price": 30)", R"("price": .5)"),
        goodsWith(R"("id": 12.7)", R"("id": 1e19)"),
        goodsWith(R"("id": 12.7)", R"("id": "12")"),
        goodsWith(R"("price": 30)", R"("price": "30")"),
        goodsWith(R"("price": 30)", R"("price": 1e400)"),
        goodsWith(R"("sellOut": false)", R"("sellOut": 0)"),
        goodsWith(R"("tagIds": [1, 2.9, -3.9])", R"("tagIds": [1, "2"])"),
        goodsWith(R"("tagIds": [1, 2.9, -3.9])", R"("tagIds": [1, 2,])"),
        goodsWith(R"("specs": [{"specId": 1,)", R"("specs": [{"specId": true,)"),
        goodsWith(R"("num": 4)", R"("unit": 5, "num": 4)"),
        goodsWith(R"("num": 4)", R"("num": 4,)"),
        goodsWith(R"("num": 4)", R"("num" 4)"),
        goodsWith(R"("sellOut": false)", R"("sellOut": fals)"),
        goodsWith(R"("count": 2)", R"("count": 02)"),
        goodsWith(R"("name": "宫保鸡丁")", "\"name\": \"a\x01\""),
        goodsWith(R"("name": "宫保鸡丁")", "\"name\": \"\xC0\x80\""),
        goodsWith(R"("name": "宫保鸡丁")", R"("name": "\x")"),
        goodsWith(R"("name": "宫保鸡丁")", R"("name": "\u12G4")"),
        goodsWith(R"("unknown": {"deep": [1, 2, 3]})", QByteArray("\"unknown\": " + QByteArray(600, '[') + QByteArray(600, ']')).constData()),
        goodsWith(R"("channel": 1)", R"("channel": {"a":)"),
        QByteArray(kGoods) + "x",
        QByteArray(kGoods).left(QByteArray(kGoods).size() / 2),
        "[1]", "\"x\"", "null", "", "  ", "{", "{}",
    };
    // No third argument: whether the straight reader accepts or refuses these is left open, as
    // long as value and error agree with the tree's. A count of 2147483648 is one more than an int
    // holds, and for the 600 nested arrays both reads have to come to the same end.
    for (const QByteArray& text : other) expectReadAsTheTree<Goods>(text);

    // Checked keys, read defaults, lenient blocks, maps, a base model, blocks
    // held apart, lists of records.
    for (const char* text : {R"({"payTimeoutClose": true, "payTimeoutCloseTime": 1, "open": true})",
                             R"({"payTimeoutClose": true, "payTimeoutCloseTime": 1, "open": true, "hoppingCodeStore": null})",
                             R"({"payTimeoutClose": true, "payTimeoutCloseTime": 1, "open": true, "hoppingCodeStore": [1, null, "x"]})",
                             R"({"payTimeoutClose": true, "open": true})",
                             R"({"payTimeoutClose": null, "payTimeoutCloseTime": 1, "open": true})"})
        expectReadAsTheTree<Settings>(text);
    // The defaults given on reading have to apply on the straight way too, for a key that never
    // turns up as well as for one that holds null.
    for (const char* text : {"{}", R"({"codes":null,"used":null})", R"({"codes":["a","\u00e9"],"used":2.5})",
                             R"({"codes":"a"})", R"({"used":"1"})"})
        expectReadAsTheTree<Shelf>(text);
    for (const char* text : {R"({"id": 1, "specsByKey": {}})", R"({"id": 1, "badge": null, "specsByKey": {}})",
                             R"({"id": 1, "badge": [1], "specsByKey": {}})", R"({"id": 1, "badge": "5", "specsByKey": {}})",
                             R"({"id": 1, "badge": {"price": 5, "usable": true, "x": 1}, "specsByKey": {}})",
                             R"({"id": 1, "rules": {"b": [1, 2], "a": []}, "specsByKey": {"k": {"specId": 1, "specName": "a", "price": 1}}})",
                             R"({"id": 1, "rules": {"b": ["1"]}, "specsByKey": {}})", R"({"id": 1, "specsByKey": []})"})
        expectReadAsTheTree<Tile>(text);
    // In the fifth text both msg and num are wrong, and the one inside data has to be named,
    // because data is read first. The last text writes data twice, and only the first has the unit
    // 杯: the second has to replace it whole, so unit goes back to its default. Reading the second
    // into what the first left behind would keep 杯.
    const QByteArray envelopes[] = {QByteArray(R"({"code": 0, "msg": "ok", "data": )") + kGoods + "}",
                                    R"({"code": 0, "msg": "ok", "data": null})", R"({"code": 0, "msg": "ok"})",
                                    R"({"code": "0", "msg": "ok", "data": {}})",
                                    R"({"code": 0, "msg": 5, "data": )" + goodsWith(R"("num": 4)", R"("num": "4")") + "}",
                                    R"({"code": 0, "msg": "ok", "data": )" + goodsWith(R"("num": 4)", R"("num": 4, "unit": "杯")") +
                                        R"(, "data": )" + kGoods + "}"};
    for (const QByteArray& text : envelopes) expectReadAsTheTree<GoodsInterface>(text);
    for (const char* text : {R"({"id":1,"spec":{"specId":2,"specName":"大","price":1},"plain":{"specId":2,"specName":"大","price":1}})",
                             R"({"id":1,"spec":null,"plain":null})", R"({"id":1})",
                             R"({"id":1,"spec":{"specId":"x","specName":"大","price":1}})", R"({"id":1,"spec":[]})"})
        expectReadAsTheTree<Crate>(text);
    // Lists of full records, a null where a default list may stand, and a record with a count of
    // the wrong type, whose error has to carry the list's key and the index.
    const QByteArray shops[] = {QByteArray(R"({"id": 1, "tiles": [], "goods": [)") + kGoods + "," + kGoods + "]}",
                                R"({"id": 1, "tiles": [{"id": 2, "specsByKey": {}}], "goods": null, "specials": null})",
                                R"({"id": 1, "tiles": [], "goods": [)" + goodsWith(R"("count": 2)", R"("count": [])") + "]}"};
    for (const QByteArray& text : shops) expectReadAsTheTree<Shop>(text);
}

TEST(JsonModel, list_records_read_straight_as_they_are_parsed_read_as_their_trees_whatever_the_text) {
    // A small list answer cut at every byte and with each byte spoilt: the
    // parse fails with the whole parse's error or gives its envelope, and
    // every record, read straight or handed over as a tree, reads as the
    // record of the whole parse's tree does. Each record is read by the one
    // before it, as a long list's are: the records repeat members of the one
    // before (a number that only begins alike, a null where a text was, a
    // repeated key after repeated members, a record written wholly alike).
    const QByteArray answer = QByteArray(R"({"code":0,"msg":"o\"k","data":{"count":3,"list":[)") + kGoods + "," +
                              goodsWith(R"("count": 2)", R"("count": 20)") + "," +
                              goodsWith(R"("name": "宫保鸡丁")", R"("na\u006de": "\ud83d\ude00\n")") + "," +
                              goodsWith(R"("count": 2)", R"("count": 1, "count": 2)") + "," +
                              goodsWith(R"("remark": null)", R"("remark": "r")") + "," + kGoods + "," + kGoods + "," +
                              goodsWith(R"("num": 4)", R"("num": 4, "remark": null)") + R"(],"more":[{}]}})";
    const char spoilers[] = {'"', '}', ',', '0', 'x', '\\', '\xff'};
    struct Text {
        QByteArray text;
        int threads;  // the cut texts are read on one thread and on two
        std::string what;
    };
    std::vector<Text> texts;
    // Runs up to and including the full size, so the empty text and the uncut one are both among
    // the cases.
    for (qsizetype n = 0; n <= answer.size(); ++n)
        for (int threads : {1, 2}) texts.push_back({answer.left(n), threads, "cut at " + std::to_string(n)});
    for (qsizetype i = 0; i < answer.size(); ++i)
        for (const char c : spoilers) {
            // Putting in the byte that is there already would only repeat the whole answer.
            if (answer[i] == c) continue;
            QByteArray t = answer;
            t[i] = c;
            texts.push_back({std::move(t), 1, "byte " + std::to_string(i) + " = " + std::to_string(int(c))});
        }
    texts.push_back({answer, 1, "whole"});
    int readStraight = 0;
    for (const auto& [text, threads, what] : texts) {
        {
            SCOPED_TRACE(what);
            std::mutex lock;
            // Each record read into its place, by the one before it; none: a
            // tree that does not read.
            std::vector<Goods> goods;
            // Three states: empty while the record has not been handed over, false when its tree
            // did not read, true when it was read either way. The first is what shows a record
            // that was lost.
            std::vector<std::optional<bool>> got;
            // Made of the keys that lead to the list, the call that tells the number of records,
            // the one that takes a record as a tree and the one that takes it as text.
            kelo::JsonItems sink{{"data", "list"},
                                 [&](qsizetype count) {
                                     // Every place exists before the first record comes, so
                                     // records can go to their index in whatever order the threads
                                     // deliver them.
                                     goods.assign(size_t(count), Goods{});
                                     got.assign(size_t(count), std::nullopt);
                                 },
                                 [&](qsizetype index, Json&& item) {
                                     auto g = Goods::fromJson(item);
                                     const std::lock_guard guard(lock);
                                     if (g) goods[size_t(index)] = *g;
                                     got[size_t(index)] = bool(g);
                                 },
                                 [&](qsizetype index, kelo::json::TextReader& item) {
                                     Goods& g = goods[size_t(index)];
                                     const Goods* before = index > 0 ? &goods[size_t(index) - 1] : nullptr;
                                     // The refusal is not the end of the record: false sends it on
                                     // to the callback above as a tree. The place is set back to
                                     // an empty record first, in case the refused read had filled
                                     // part of it.
                                     if (!kelo::json::readTextInto(Goods::jsonModel(), item, &g, before)) {
                                         g = Goods{};
                                         return false;
                                     }
                                     const std::lock_guard guard(lock);
                                     got[size_t(index)] = true;
                                     ++readStraight;
                                     return true;
                                 }};
            // The plain parse of the whole text is the reference for all that follows: success,
            // error, envelope and records.
            kelo::Result<Json> one = Json::parse(text);
            kelo::Result<Json> each = kelo::json::parseEach(text, sink, threads);
            ASSERT_EQ(bool(each), bool(one));
            if (!one) {
                EXPECT_EQ(each.error().message, one.error().message);
                continue;
            }
            const Json* list = (*one)[u"data"].find(u"list");
            // These are the texts where no record may have been handed over: the path does not
            // lead to an array, the array is empty, or parseEach left the items in its envelope.
            // The envelope then has to be the complete value. In the other cases the list in the
            // envelope is empty and the records are in goods.
            if (!list || !list->isArray() || (*each)[u"data"][u"list"].size() != 0 || list->size() == 0) {
                EXPECT_TRUE(std::none_of(got.begin(), got.end(), [](const auto& g) { return g.has_value(); }));
                EXPECT_EQ(Json::write(*each), Json::write(*one));
                continue;
            }
            ASSERT_EQ(qsizetype(goods.size()), list->size());
            for (qsizetype i = 0; i < list->size(); ++i) {
                auto expected = Goods::fromJson(list->at(i));
                ASSERT_TRUE(got[size_t(i)].has_value()) << "record " << i;
                // A record that the model refuses is no failure of the parse; it only has to be
                // refused here as well.
                ASSERT_EQ(*got[size_t(i)], bool(expected)) << "record " << i;
                if (expected) {
                    EXPECT_EQ(kelo::json::toText(goods[size_t(i)]).toStdString(), kelo::json::toText(*expected).toStdString())
                        << "record " << i;
                }
            }
            if (what == "whole") {
                // The record written as the one before it holds that record's values, shared.
                ASSERT_EQ(goods.size(), 8u);
                // Counted from 0, the plain kGoods that stand side by side are records 5 and 6 of
                // the eight.
                EXPECT_TRUE(goods[6].name.isSharedWith(goods[5].name));
                EXPECT_TRUE(goods[6].specs.isSharedWith(goods[5].specs));
            }
        }
    }
    // Without this the test would also pass if the straight reader refused every record and the
    // trees did all the work.
    EXPECT_GT(readStraight, 0) << "no record was read straight";
}

namespace {

// Random list answers for the one-pass read: envelopes with their members in
// any order, white space anywhere, keys repeated on and off the list's path
// (before and after the list), escaped keys, records that read straight and
// records that only their tree reads (or does not), scalars among them, an
// empty list, a list that is not one; then cut anywhere or one byte spoilt.
class AnswerMaker {
public:
    // One seed gives the same run of texts each time with a given toolchain. The standard leaves
    // the results of uniform_int_distribution and shuffle to the library, so another one may give
    // other texts, and with them other counts at the end of the test.
    explicit AnswerMaker(unsigned seed) : rng_(seed) {}

    struct Answer {
        QByteArray text;
        bool pathKeyAfterList = false;  // a key of data.list written again after the list
    };

    Answer make(bool large) {
        Answer a;
        // A large answer has 2500 to 3499 records. A small one is empty in one case of six and
        // otherwise has 0 to 8.
        const int count = large ? 2500 + pick(1000) : pick(6) == 0 ? 0 : pick(9);
        QByteArray list = "[" + space();
        for (int i = 0; i < count; ++i) list += (i ? "," + space() : QByteArray()) + item(large) + space();
        list += "]";
        // data's members: the list, maybe a key of the path before and after it.
        std::vector<QByteArray> members = {member("count", QByteArray::number(count)), member("more", value(2))};
        if (pick(4) == 0) members.push_back(member("count", "7"));  // a repeat off the path
        std::shuffle(members.begin(), members.end(), rng_);
        const QByteArray listKey = pick(8) == 0 ? QByteArray("l\\u0069st") : QByteArray("list");
        const size_t at = size_t(pick(int(members.size()) + 1));
        // One time in twelve the key holds some other value, which may be no array at all, so the
        // path can end in nothing to hand over.
        members.insert(members.begin() + std::ptrdiff_t(at), pick(12) == 0 ? member(listKey, value(1)) : member(listKey, list));
        if (pick(8) == 0) {
            // An array there is a list the real one repeats the key of.
            const QByteArray before = value(1);
            // Any bracket counts, even one deeper inside the value or within a text such as
            // "]},[{", so the flag can be set where no list stood. That does no harm: it allows
            // the one-pass read to fail and does not demand it.
            a.pathKeyAfterList |= before.contains('[');
            // The position is drawn from 0 to at, so this key comes before the real list, which
            // then has the last word as the later of two equal keys.
            members.insert(members.begin() + std::ptrdiff_t(pick(int(at) + 1)), member("list", before));
        }
        if (pick(14) == 0) {
            // Added at the end and so after the list, whose records may have been handed over by
            // then. In a whole parse this later value replaces the list, which a single pass can
            // no longer undo.
            members.push_back(member("list", value(1)));
            a.pathKeyAfterList = true;
        }
        QByteArray data = object(members);
        std::vector<QByteArray> root = {member("code", "0"), member("msg", text())};
        // A repeat away from the list's path, which has to be settled as in a whole parse: the
        // later msg counts.
        if (pick(5) == 0) root.push_back(member("msg", text()));
        std::shuffle(root.begin(), root.end(), rng_);
        const size_t dataAt = size_t(pick(int(root.size()) + 1));
        const QByteArray dataKey = pick(8) == 0 ? QByteArray("d\\u0061ta") : QByteArray("data");
        root.insert(root.begin() + std::ptrdiff_t(dataAt), member(dataKey, pick(15) == 0 ? value(1) : data));
        if (pick(8) == 0) {
            const QByteArray before = value(2);
            // The same as for the list's key above, one level up: an array in an earlier data may
            // already pass for the list.
            a.pathKeyAfterList |= before.contains('[');
            root.insert(root.begin() + std::ptrdiff_t(pick(int(dataAt) + 1)), member("data", before));
        }
        if (pick(14) == 0) {
            // The later data may hold no list or an empty one, so the whole parse ends with an
            // envelope in which the first list plays no part.
            root.push_back(member("data", pick(2) ? value(1) : QByteArray(R"({"list":[]})")));
            a.pathKeyAfterList = true;
        }
        a.text = (pick(6) == 0 ? QByteArray("\xEF\xBB\xBF") : QByteArray()) + space() + object(root) + space();
        // Spoilt: cut anywhere, or one byte changed, or as it is.
        const int how = pick(10);
        // Of ten answers about two are cut, two get one byte changed and six stay as they are.
        if (how < 2) {
            // From nothing up to the full length, so a cut can also leave the text whole or empty.
            a.text.truncate(pick(int(a.text.size()) + 1));
        } else if (how < 4 && !a.text.isEmpty()) {
            static const char spoilers[] = {'"', '}', ']', ',', '0', 'x', '\\', ':', '\xff', '\x01', '['};
            // The table holds single characters with no closing zero, so sizeof is its number of
            // entries. The byte drawn may equal the one it replaces, which leaves the answer
            // unspoilt.
            a.text[pick(int(a.text.size()))] = spoilers[pick(int(sizeof spoilers))];
        }
        return a;
    }

private:
    // Gives 0 to n - 1, so n has to be at least 1; callers drawing from something that may be
    // empty add one or test for it first.
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    QByteArray space() {
        // Half of the eight entries are empty, so about every second gap has no white space. The 8
        // below is the length of this table.
        static const char* const spaces[] = {"", "", "", "", " ", "\n", "\t ", "\r\n  "};
        return spaces[pick(8)];
    }
    QByteArray member(const QByteArray& key, const QByteArray& v) {
        return "\"" + key + "\"" + space() + ":" + space() + v;
    }
    QByteArray object(const std::vector<QByteArray>& members) {
        QByteArray o = "{" + space();
        for (size_t i = 0; i < members.size(); ++i) o += (i ? "," + space() : QByteArray()) + members[i] + space();
        return o + "}";
    }
    QByteArray text() {
        static const char* const texts[] = {R"("ok")", R"("")", R"("宫保鸡丁")", R"("a\"b\\c\/\b\f\n\r\t")",
                                            R"("\u4e2D\ud83d\ude00 \udc00")", R"("é😀")", "\"\xC3\x28\"",
                                            "\"\xED\xA0\x80\"", R"("\u12")", R"("]},[{")"};
        return texts[pick(int(std::size(texts)))];
    }
    QByteArray value(int depth) {
        // At depth 0 only the first five cases can come up, none of which calls value again, so
        // the nesting ends: value(2) goes at most two levels down.
        switch (depth > 0 ? pick(8) : pick(5)) {
        case 0: return text();
        case 1: return QByteArray::number(pick(2000) - 1000);
        case 2: return pick(2) ? "1.5e3" : "-0.25";
        case 3: return pick(2) ? "true" : "null";
        case 4: return "[]";
        case 5: return "[" + value(depth - 1) + "," + space() + value(depth - 1) + "]";
        case 6: return object({member("a", value(depth - 1)), member("b", value(depth - 1))});
        // Puts the path's own keys inside other values, so the reader has to go by where a key
        // stands and not by its name alone.
        default: return object({member("list", value(depth - 1)), member("data", value(depth - 1))});
        }
    }
    // A record: mostly the goods written alike (as one before it), often
    // with a member changed; now and then a scalar or another value.
    QByteArray item(bool large) {
        // Some of these still read as goods, such as the escaped key or the repeated count. Others
        // are good JSON that the model refuses: a price that is a text, a sellOut of 0, a spec
        // with nothing but its specId. Such a record has to come out as not read without failing
        // the answer around it.
        static const std::pair<const char*, const char*> changes[] = {
            {R"("count": 2)", R"("count": 20)"},
            {R"("name": "宫保鸡丁")", R"("na\u006de": "\ud83d\ude00\n")"},
            {R"("count": 2)", R"("count": 1, "count": 2)"},
            {R"("remark": null)", R"("remark": "r")"},
            {R"("num": 4)", R"("num": 4, "remark": null)"},
            {R"("price": 30)", R"("price": "30")"},
            {R"("specs": [)", R"("specs": [{"specId": 9}, )"},
            {R"("tagIds": [1, 2.9, -3.9])", R"("tagIds": [])"},
            {R"("extra": {"z": [1]})", R"("extra": [{"list": [1]}, "data"])"},
            {R"("sellOut": false)", R"("sellOut": 0)"},
            {R"("id": 12.7)", R"("id": 1e400)"},
            {R"("name": "宫保鸡丁")", "\"name\": \"\xE5\xAE\xAB\xFF\""},
        };
        // Of twenty records about one is some other value, seven get a change and twelve are
        // kGoods as it stands, so records often repeat the one before them, which the straight
        // read makes use of.
        const int kind = pick(20);
        if (kind == 0) return value(2);
        QByteArray r = kGoods;
        // A name of 300 to 349 letters in nearly every record brings a large answer to more than a
        // megabyte before any cut.
        if (large) r.replace(R"("name": "宫保鸡丁")", QByteArray("\"name\": \"" + QByteArray(300 + pick(50), 'n') + "\""));
        if (kind < 8) {
            const auto& [from, to] = changes[pick(int(std::size(changes)))];
            const qsizetype at = r.indexOf(from);
            // In a large answer the name has been replaced by now, so the changes that look for
            // the old one find nothing and leave the record as it is.
            if (at >= 0) r.replace(at, qsizetype(std::strlen(from)), to);
        }
        return r;
    }

    std::mt19937 rng_;
};

// The list's records as GoodsRecords gathers them: each place made as its
// record comes (the list grown) when they come in order, else all at once.
struct GoodsSink {
    std::mutex lock;
    QList<Goods> goods;
    std::vector<int> got;  // 1 read straight or from its tree, 0 its tree did not read, -1 not handed over
    std::vector<qsizetype> handed;  // the places handed over, as they came
    std::vector<qsizetype> told;    // what begin or beginInOrder was told
    bool inOrder = false;

    // Gives the place of a record and, when they come in order, makes it on the first call. A
    // record refused by the straight read asks twice: for index 3 the list grows from 3 to 4, and
    // when the tree follows the size is 4 already, so the same place is returned and no second one
    // is added.
    Goods& place(qsizetype index) {
        if (inOrder && goods.size() == index) {
            goods.emplace_back();
            got.push_back(-1);
        }
        return goods.data()[index];
    }
    // The callbacks keep a pointer to this sink, so it has to outlive the parse. With read false
    // there is no straight reader, and each record comes as a tree.
    kelo::JsonItems items(bool read) {
        kelo::JsonItems items{{"data", "list"},
                              [this](qsizetype n) {
                                  told.push_back(n);
                                  goods.resize(n);
                                  got.assign(size_t(n), -1);
                              },
                              [this](qsizetype index, Json&& record) {
                                  auto g = Goods::fromJson(record);
                                  Goods& into = place(index);
                                  const std::lock_guard guard(lock);
                                  if (g) into = *g;
                                  got[size_t(index)] = g ? 1 : 0;
                                  handed.push_back(index);
                              }};
        // Called in place of the first callback when the records come in order. A negative number
        // says that their count is not known yet, so nothing is sized and place() adds each record
        // as it comes.
        items.beginInOrder = [this](qsizetype n) {
            told.push_back(n);
            inOrder = true;
            if (n < 0) return;
            goods.reserve(n);
            got.assign(size_t(n), -1);
        };
        if (read) {
            items.read = [this](qsizetype index, kelo::json::TextReader& record) {
                Goods& into = place(index);
                // Taken after place(), which may grow the list and move its records; a pointer
                // from before that could be left pointing at freed memory.
                const Goods* before = index > 0 ? &goods.data()[index - 1] : nullptr;
                if (!kelo::json::readTextInto(Goods::jsonModel(), record, &into, before)) {
                    // Back to an empty record, as the tree that follows writes into this place
                    // only if it reads.
                    into = Goods{};
                    return false;
                }
                const std::lock_guard guard(lock);
                got[size_t(index)] = 1;
                handed.push_back(index);
                return true;
            };
        }
        // Lets the parse give back the text as it goes, which is why the test hands it a text of
        // its own.
        items.handBackText = true;
        return items;
    }
};

}  // namespace

TEST(JsonModel, random_list_answers_read_as_they_are_parsed_read_as_one_parse_of_them) {
    // Each answer read on one thread (one pass, the text handed back as it
    // goes) and on three, its records handed over as trees and read
    // straight: the same success and error as Json::parse, the records put
    // back (or each read as its tree reads) make parse()'s value, every
    // place handed over once, in order on one thread. One thread alone may
    // fail a text that writes a key of the list's path again after the
    // list, and says so.
    AnswerMaker maker(20270102);
    // handedOver and failedOnePass count runs, of which each answer has up to four (as trees or
    // straight, on one thread or three), while large counts answers.
    int handedOver = 0, failedOnePass = 0, large = 0;
    for (int n = 0; n < 1500; ++n) {
        const bool big = n % 100 == 99;
        large += big;
        const AnswerMaker::Answer answer = maker.make(big);
        const Result<Json> one = Json::parse(answer.text);
        for (const bool read : {false, true}) {
            for (const int threads : {1, 3}) {
                SCOPED_TRACE("answer " + std::to_string(n) + (read ? " read straight" : " as trees") + " on " +
                             std::to_string(threads) + ": " + answer.text.left(300).toStdString());
                GoodsSink sink;
                const kelo::JsonItems items = sink.items(read);
                // Built from pointer and size, this is a real copy. A plain copy of the QByteArray
                // would share its bytes with answer.text, which the later rounds still need.
                QByteArray own(answer.text.constData(), answer.text.size());  // the parse's own
                const Result<Json> each = kelo::json::parseEach(own, items, threads);
                // The text is dropped before anything is compared, so records and envelope have to
                // stand without it.
                own = QByteArray();
                // Each place once; on one thread from the first in order.
                std::vector<qsizetype> places = sink.handed;
                // Sorted, equal places lie side by side, so one pass finds a record handed over
                // twice. Together with the comparison of the sizes below this means that none is
                // missing.
                std::sort(places.begin(), places.end());
                EXPECT_TRUE(std::adjacent_find(places.begin(), places.end()) == places.end());
                if (sink.inOrder) {
                    for (size_t i = 0; i < sink.handed.size(); ++i) ASSERT_EQ(sink.handed[i], qsizetype(i));
                }
                ASSERT_LE(sink.told.size(), 1u);
                // The one difference allowed, and narrowly: one thread, an answer marked by its
                // maker, and an error that says so itself. Any other failure goes on to the
                // comparison with the whole parse.
                if (threads == 1 && !each && answer.pathKeyAfterList &&
                    each.error().message.contains(u"repeated after the list")) {
                    ++failedOnePass;
                    continue;
                }
                // Where the two disagree, one of them failed, and its error is the one printed.
                ASSERT_EQ(bool(each), bool(one)) << (one ? each.error().message : one.error().message).toStdString();
                if (!one) {
                    EXPECT_EQ(each.error().message.toStdString(), one.error().message.toStdString());
                    continue;
                }
                // Neither begin was called, so no list was found on the path and the envelope has
                // to be the whole value, with nothing handed over.
                if (sink.told.empty()) {
                    EXPECT_TRUE(sink.handed.empty());
                    EXPECT_EQ(Json::write(*each), Json::write(*one));
                    continue;
                }
                // A single pass cannot know the count when the list begins and tells a negative
                // number; on three threads the count is known first.
                EXPECT_EQ(sink.told[0] < 0, threads == 1);
                // Points into the whole parse, or is null when either key is absent; a list was
                // announced, so the array has to be there.
                const Json* list = one->find(u"data");
                list = list ? list->find(u"list") : nullptr;
                ASSERT_TRUE(list && list->isArray());
                ASSERT_EQ(sink.goods.size(), list->size());
                ASSERT_EQ(qsizetype(sink.handed.size()), list->size());
                // The envelope as parse() reads it, the list left empty.
                Json rest = *one;
                // Only the copy is emptied. list points into the value it was copied from and
                // still has the records for the loop below.
                rest.find(u"data")->set(u"list"_s, Json(Json::Array{}));
                EXPECT_EQ(Json::write(*each), Json::write(rest));
                for (qsizetype i = 0; i < list->size(); ++i) {
                    auto expected = Goods::fromJson(list->at(i));
                    // Not handed over is -1, so a lost record matches neither of the two expected
                    // values.
                    ASSERT_EQ(sink.got[size_t(i)], expected ? 1 : 0) << "record " << i;
                    if (expected) {
                        ASSERT_EQ(kelo::json::toText(sink.goods[i]).toStdString(), kelo::json::toText(*expected).toStdString())
                            << "record " << i;
                    }
                }
                handedOver += list->size() > 0;
            }
        }
    }
    // The answers reach every road.
    EXPECT_GT(handedOver, 200);
    EXPECT_GT(failedOnePass, 0);
    // The answers numbered 99, 199 and so on are large, 15 of the 1500.
    EXPECT_GT(large, 10);
}

// The date-time field reads its own form directly and leaves every other
// text to Qt's ISO-8601 reader; both roads give the same local time.
TEST(DateTimeCodec, reads_and_writes_as_qt_s_iso_form_does) {
    // No results are written beside the texts, because Qt's own answer for each is the measure,
    // for the impossible dates and hours and the odd fractions too.
    const char* texts[] = {"2026-12-17T10:30:00.123", "2026-12-17T10:30:00",       "2026-02-30T10:00:00",
                           "2026-12-17T24:00:00",     "2026-12-17 10:30:00",       "2026-12-17T10:30:00Z",
                           "2026-12-17T10:30:00.123+08:00", "0000-01-01T00:00:00", "2026-12-17T10:30:60",
                           "abcd-12-17T10:30:00",     "2026-12-17T10:30:00.1234",  "2026-1a-17T10:30:00",
                           "",                        "2026-12-17T10:30:00.12"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        const QString s = QString::fromLatin1(text);
        QDateTime expected = QDateTime::fromString(s, Qt::ISODateWithMs);
        // A text with Z or an offset is turned into the machine's local time, while one without is
        // local already. The hour therefore depends on where the test runs, but it does so on both
        // sides.
        if (expected.isValid()) expected = expected.toLocalTime();
        const QDateTime read = kelo::json::dateTimeFromText(s);
        ASSERT_EQ(read.isValid(), expected.isValid());
        if (!expected.isValid()) continue;
        EXPECT_EQ(read, expected);
        // Needed beside ==, which compares moments: the same moment held in UTC would pass there
        // with another date and hour to show.
        EXPECT_EQ(read.timeSpec(), expected.timeSpec());
        EXPECT_EQ(read.date(), expected.date());
        EXPECT_EQ(read.time(), expected.time());
    }
    // Chosen for the padding and the conversion: 9:05:07 and 42 ms has to come out as
    // 09:05:07.042, the year 5 as 0005, and a UTC value in local time. The invalid one at the end
    // has to give an empty text.
    const QDateTime values[] = {QDateTime(QDate(2026, 12, 17), QTime(9, 5, 7, 42)),
                                QDateTime(QDate(2026, 6, 1), QTime(23, 59, 59, 999), Qt::UTC),
                                QDateTime(QDate(5, 3, 4), QTime(0, 0)), QDateTime()};
    for (const QDateTime& v : values)
        EXPECT_EQ(kelo::json::dateTimeText(v), v.toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")))
            << v.toString(Qt::ISODateWithMs).toStdString();
}
