/*
 * Checks byte for byte the printer stream that receipt items give, and how those items are read
 * from a job's body. The stream tests make items with textItem, send them through esc and compare
 * the result with commands written in hex; itemBytes cuts away what surrounds the items of a
 * single copy. The reading tests start from JSON text and hold print_data::itemsOf and
 * readItemsDirectly against treeItems, a plain tree read that serves as the reference. The
 * forty-line receipt joins both halves, from body to bytes. The tests share no state, so their
 * order does not matter.
 */
#include "services/printer/gbk_encoder.h"
#include "services/printer/kelo_print_data_processor.h"
#include "services/printer/print_items_reader.h"
#include "utils/qr_code.h"

#include <QCryptographicHash>

#include <gtest/gtest.h>

using namespace kelo;
using namespace Qt::StringLiterals;

namespace {

// fromHex skips what is not a hex digit and takes either case, so expected bytes can be split over
// several literals wherever that reads best.
QByteArray hex(const char* text) { return QByteArray::fromHex(QByteArray(text)); }

// Sets only what an item needs to be printed; a test changes the one member it is about, and the
// others keep the defaults of the struct.
PrintInfoItemFromMqtt textItem(const QString& value) {
    PrintInfoItemFromMqtt item;
    item.open = true;
    item.value = value;
    return item;
}

// Runs items through printDataGet and hands back the bare bytes. A failure is reported by EXPECT,
// since ASSERT cannot be used in a function that returns a value, and the empty array returned
// then makes the caller's comparison fail too.
QByteArray esc(const QList<PrintInfoItemFromMqtt>& items, qint64 num = 1, qint64 paper = 1,
               std::optional<int> spacing = std::nullopt, const QString& printer = {}) {
    // The printer name comes before the spacing here and after it in esc's own parameters, so that
    // tests can leave the name out.
    Result<QByteArray> r = esc_printer::printDataGet(num, paper, printer, spacing, items, {});
    EXPECT_TRUE(r.ok());
    return r ? *r : QByteArray();
}

// The bytes of one copy between the copy header and the copy end, for a
// stream with one copy and the default spacing.
QByteArray itemBytes(const QByteArray& stream) {
    // 11 bytes: the 5 of the setup and the 6 that open a copy, each ending in the default spacing
    // 0x20 (32). The tail below has 14. A stream made with another spacing does not match this
    // head.
    const QByteArray head = hex("1b401b33201d42001b3320");
    const QByteArray tail = hex("1d21000a0a0a1d5642001b420402");
    EXPECT_TRUE(stream.startsWith(head) && stream.endsWith(tail));
    return stream.mid(head.size(), stream.size() - head.size() - tail.size());
}

// With no copies even an item that could be printed leaves no trace: neither the 6 bytes that open
// a copy nor the cut follow the 5 setup bytes.
TEST(EscPrinter, no_copies_give_only_the_setup) { EXPECT_EQ(esc({textItem(u"x"_s)}, 0), hex("1b401b3320")); }

// The layout the other tests rely on, one literal per part: setup (5 bytes), start of the copy
// (6), the item's commands (15) with its text 4142, the line end that puts inversion and spacing
// back (7), and the end of the copy (14). The centring shows as 01 after 1b61.
TEST(EscPrinter, one_centred_text_gives_the_whole_stream) {
    PrintInfoItemFromMqtt item = textItem(u"AB"_s);
    item.center = 1;
    EXPECT_EQ(esc({item}), hex("1b401b3320"
                               "1d42001b3320"
                               "1b33201d42001b61011d21001b45004142"
                               "0a1d42001b3320"
                               "1d21000a0a0a1d5642001b420402"));
}

// Each case changes one setting of a plain "A" (double height needs two) and gives the commands
// expected before the letter. Values outside the known ones fall back to the plain command instead
// of failing: size 4, bold 2 and centre 3 give the same bytes as the first case.
TEST(EscPrinter, item_settings_become_their_commands) {
    struct Case {
        const char* name;
        std::function<void(PrintInfoItemFromMqtt&)> set;
        std::optional<int> spacing;
        const char* expected;  // the item's bytes before its value "A"
    };
    // Line space 7 counts as 3: 0x38 is 56, three steps of 8 above the default 32. With a spacing
    // of 250 one step would give 258, more than the command's single byte holds, so it stops at
    // ff. Double height with size 1 gives 01, the byte of size 2, in place of 11.
    const Case cases[] = {
        {"plain", [](auto&) {}, {}, "1b33201d42001b61001d21001b4500"},
        {"line space 7 as 3", [](auto& i) { i.lineSpace = 7; }, {}, "1b33381d42001b61001d21001b4500"},
        {"line space clamped at 255", [](auto& i) { i.lineSpace = 1; }, 250, "1b33ff1d42001b61001d21001b4500"},
        {"size 1", [](auto& i) { i.fontSize = 1; }, {}, "1b33201d42001b61001d21111b4500"},
        {"size 2", [](auto& i) { i.fontSize = 2; }, {}, "1b33201d42001b61001d21011b4500"},
        {"size 3", [](auto& i) { i.fontSize = 3; }, {}, "1b33201d42001b61001d21221b4500"},
        {"size 4", [](auto& i) { i.fontSize = 4; }, {}, "1b33201d42001b61001d21001b4500"},
        {"double height", [](auto& i) { i.fontSize = 1, i.hb = 1; }, {}, "1b33201d42001b61001d21011b4500"},
        {"bold", [](auto& i) { i.bold = 1; }, {}, "1b33201d42001b61001d21001b4501"},
        {"bold 2 is normal", [](auto& i) { i.bold = 2; }, {}, "1b33201d42001b61001d21001b4500"},
        {"right", [](auto& i) { i.center = 2; }, {}, "1b33201d42001b61021d21001b4500"},
        {"centre 3 is left", [](auto& i) { i.center = 3; }, {}, "1b33201d42001b61001d21001b4500"},
        {"inverted", [](auto& i) { i.invertPrint = 1; }, {}, "1b33201d42011b61001d21001b4500"},
        {"line before", [](auto& i) { i.advanceBr = true; }, {}, "1d21000a1b33201d42001b61001d21001b4500"},
        {"barcode prints as text", [](auto& i) { i.isBar = true; }, {}, "1b33201d42001b61001d21001b4500"},
    };
    for (const Case& c : cases) {
        PrintInfoItemFromMqtt item = textItem(u"A"_s);
        c.set(item);
        // 32 is the spacing used when none is given; it has to be the same number as the 0x20 in
        // the hex literals of this file.
        const int n = c.spacing.value_or(32);
        // The lengths are given because the command holds a zero byte, at which a plain C string
        // would end. Only the length of this array is used below, to skip the 11 bytes before the
        // item.
        const QByteArray setup = QByteArray("\x1b\x40\x1b\x33", 4) + char(n) + QByteArray("\x1d\x42\x00\x1b\x33", 5) + char(n);
        const QByteArray end = QByteArray("\x0a\x1d\x42\x00\x1b\x33", 6) + char(n);
        // Two hex digits make a byte, so half of strlen is the length of the commands; the 1 is
        // the letter and end.size() the 7 bytes after it. The plain case compares 15 + 1 + 7 = 23
        // bytes, "line before" 27. The end is compared as well, so a setting that leaked past its
        // item would show.
        EXPECT_EQ(esc({item}, 1, 1, c.spacing).mid(setup.size()).left(qsizetype(strlen(c.expected) / 2) + 1 + end.size()),
                  hex(c.expected) + "A" + end)
            << c.name;
    }
}

// An item is left out whole, not printed as a blank line: the closed one despite its text, and the
// open one without text despite its advanceBr, which would otherwise feed a line. The copy's start
// is followed directly by its end.
TEST(EscPrinter, closed_and_empty_items_add_nothing) {
    PrintInfoItemFromMqtt closed = textItem(u"x"_s);
    closed.open = false;
    PrintInfoItemFromMqtt empty = textItem({});
    empty.advanceBr = true;
    EXPECT_EQ(esc({closed, empty}), hex("1b401b3320" "1d42001b3320" "1d21000a0a0a1d5642001b420402"));
}

TEST(EscPrinter, the_built_in_printer_feeds_six_lines_before_each_cut) {
    for (const QString& name : {u"InnerPrinter"_s, u"innerprinter"_s}) {
        // No items, so no line end of an item can add to the feeds counted. The pattern has a
        // command on both sides of the six 0a, so five or seven would not match, and the two
        // copies must each have it.
        const QByteArray s = esc({}, 2, 1, {}, name);
        EXPECT_EQ(s.count(hex("1d21000a0a0a0a0a0a1d5642001b420402")), 2) << name.toStdString();
    }
    // Another printer's copy ends with three feeds, so four in a row must not occur.
    EXPECT_FALSE(esc({}, 1, 1, {}, u"kitchen"_s).contains(hex("0a0a0a0a")));
}

TEST(EscPrinter, text_is_gbk_without_control_characters_and_unknown_characters_become_question_marks) {
    // Only the control characters themselves go: 1b and 00 vanish, while 0x70, which followed the
    // 1b, is the letter p and stays. The emoji is two UTF-16 units and still gives a single
    // question mark.
    const QByteArray bytes = itemBytes(esc({textItem(u"奶茶\x1b\x70\x00 A😀"_s)}));
    EXPECT_TRUE(bytes.contains(QByteArray(hex("c4CCb2e8") + "p A?"))) << bytes.toHex().toStdString();
    EXPECT_EQ(toGbk(u"中文abc"), hex("d6d0cec4616263"));
}

// The table the receipt lines are encoded with gives the converter's bytes
// for every character of the basic plane, one by one and within a text, and
// surrogates (a pair, a lone one) and control characters as the converter
// and the filter do.
TEST(EscPrinter, the_fast_gbk_bytes_are_the_converters_for_every_character) {
    // Collects each character tested alone, so that the same 63487 characters (65535 less the 2048
    // surrogates) are encoded once more as one text.
    QString all;
    for (char32_t c = 1; c < 0x10000; ++c) {
        if (c >= 0xd800 && c <= 0xdfff) continue;
        const QString one{QChar(char16_t(c))};
        // Starts non-empty to show that appendGbk adds to what is there and does not replace it.
        QByteArray fast("x");
        appendGbk(fast, one);
        // ASSERT, so that a wrong table stops at its first character, printed in hex, and does not
        // report thousands.
        ASSERT_EQ(fast, "x" + toGbk(withoutControlCharacters(one))) << std::hex << unsigned(c);
        all += one;
    }
    QByteArray whole;
    appendGbk(whole, all);
    EXPECT_EQ(whole, toGbk(withoutControlCharacters(all)));
    // What the loop above leaves out or cannot show: surrogates as a pair and alone, control
    // characters between printable ones, Chinese mixed with ASCII, and the empty text, which must
    // add nothing.
    const QString cases[] = {u"珍珠奶茶（大杯） x1      ￥12.50"_s, u"a\x1b\x70b\x7f中"_s, u"表情\U0001F600尾"_s,
                             u"lone"_s + QChar(char16_t(0xd83d)) + u"x中"_s, u""_s};
    for (const QString& text : cases) {
        QByteArray fast;
        appendGbk(fast, text);
        EXPECT_EQ(fast, toGbk(withoutControlCharacters(text))) << text.toStdString();
    }
}

// A QR item ignores its own alignment, size and weight: right, size 3 and bold are asked for, and
// the expected commands are centred, plain and normal.
TEST(EscPrinter, qr_codes_are_centred_squares_of_the_paper_width) {
    struct Case {
        qint64 paper;
        const char* header;
        int rowBytes, rows;
    };
    // The last four header bytes are the width in bytes and the height in dots, low byte first:
    // 1700 b600 is 23 bytes by 182 rows, 1c00 dc00 is 28 by 220. A row is filled up to whole
    // bytes, so 182 dots take 184 bits and 220 take 224.
    for (const Case& c : {Case{0, "1d763000170" "0b600", 23, 182}, Case{1, "1d7630001c00dc00", 28, 220}}) {
        PrintInfoItemFromMqtt item = textItem(u"https://kelo.example/p?id=1"_s);
        item.isQR = true;
        item.center = 2;
        item.fontSize = 3;
        item.bold = 1;
        const QByteArray bytes = itemBytes(esc({item}, 1, c.paper));
        ASSERT_TRUE(bytes.startsWith(QByteArray(hex("1b61011d21001b4500") + hex(c.header)))) << c.paper;
        // 9 bytes of commands, 8 of raster header, the dots, and the 7 that end an item: for paper
        // 0 that is 9 + 8 + 4186 + 7 = 4210. The dots therefore begin at byte 17, the one looked
        // at next.
        EXPECT_EQ(bytes.size(), 9 + 8 + c.rowBytes * c.rows + 7);
        // The symbol's top-left finder pattern: the first dot is printed.
        EXPECT_EQ(quint8(bytes.at(17)) & 0x80, 0x80);
    }
    Result<QByteArray> raster = esc_printer::qrCodeData(u"A"_s, 21);  // version 1: one dot per module
    ASSERT_TRUE(raster.ok());
    // The same text encoded apart from the raster, to compare module by module. The level matters:
    // another one could give a different pattern for the same text.
    Result<QrMatrix> qr = encodeQrCode("A", QrErrorLevel::Low);
    ASSERT_TRUE(qr.ok());
    EXPECT_EQ(qr->size(), 21);
    // 21 dots take 3 bytes a row, the leftmost dot in the highest bit, after the 8 header bytes.
    // Module x = 10, y = 2 is in byte 8 + 6 + 1 = 15, shifted right by 7 - 2 = 5. Module 0,0 is
    // the very first dot, so the raster has no blank margin of its own.
    for (int y = 0; y < 21; ++y)
        for (int x = 0; x < 21; ++x)
            EXPECT_EQ((quint8(raster->at(8 + y * 3 + x / 8)) >> (7 - x % 8)) & 1, qr->dark(x, y) ? 1 : 0);
}

// The kick begins with 1b40 as a print stream does, but has no spacing, copy or cut, so opening
// the drawer feeds no paper.
TEST(EscPrinter, the_drawer_kick_is_seven_fixed_bytes) {
    EXPECT_EQ(esc_printer::openCashDrawer(), hex("1b401b700032fa"));
}

// One bad item refuses the whole body, so a receipt is never printed in part. "open" must be there
// and be a boolean: absent or null is refused, though null is accepted for other members. A number
// too large for a double is refused even under an unknown key.
TEST(EscPrinter, bodies_that_are_no_list_of_items_are_refused) {
    for (const char* body : {"", "null", "{}", "[1]", R"([{"value":"x"}])", "not json", R"([{"open":true,"value":1}])",
                             R"([{"open":"true"}])", R"([{"open":null}])", R"([{"open":true,"fontSize":"1"}])",
                             R"([{"open":true,"isQR":1}])", R"([{"open":true}] x)", R"([{"open":true},])",
                             "[{\"open\":true,\"value\":\"a\x01\"}]", R"([{"open":true,"value":"a\q"}])",
                             R"([{"open":true,"x":1e999}])", R"([{"open":true "value":"x"}])"})
        EXPECT_FALSE(print_data::itemsOf(QString::fromUtf8(body)).ok()) << body;
    // An empty list is a valid body, unlike an empty text or null.
    EXPECT_TRUE(print_data::itemsOf(u"[]"_s).ok());
}

// Members as JSON allows them: unknown ones of any shape left out, keys and
// texts with escapes, integers written in any number form cut toward zero,
// white space and a byte order mark around.
TEST(EscPrinter, item_members_read_in_every_json_form) {
    struct Case {
        const char* body;
        std::function<void(PrintInfoItemFromMqtt&)> set;
    };
    // The expected values follow the rule above: -12.9 becomes -12, 1.5e1 becomes 15 and 2.5E+0
    // becomes 2, while 99999999999 needs more than 32 bits. A null leaves the member as a new item
    // has it. The memo's text holds a brace, which must not be taken for the end of the object.
    const Case cases[] = {
        {R"([{"open":true,"memo":{"a":[1,{"b":null}],"c":"}"},"value":"x"}])", [](auto& i) { i.value = u"x"_s; }},
        {"\xEF\xBB\xBF [ {\"op\\u0065n\" :true, \"value\": \"a\\u4e2d\\\"\\\\\\/\\n\\ud83d\\ude00\"} ] \n",
         [](auto& i) { i.value = u"a中\"\\/\n\U0001F600"_s; }},
        {R"([{"open":true,"fontSize":1e0,"x":-12.9,"y":99999999999,"w":3,"h":1.5e1,"lineSpace":2.5E+0}])",
         [](auto& i) { i.fontSize = 1, i.x = -12, i.y = 99999999999, i.w = 3, i.h = 15, i.lineSpace = 2; }},
        {R"([{"open":true,"value":null,"invertPrint":null,"bold":null,"isQR":false}])", [](auto& i) { i.isQR = false; }},
        {R"([{"center":2,"open":true,"value":"后","hb":1,"lr":true,"reservedWidth":7}])",
         [](auto& i) { i.value = u"后"_s, i.center = 2, i.hb = 1, i.lr = true, i.reservedWidth = 7; }},
    };
    for (const Case& c : cases) {
        const Result<QList<PrintInfoItemFromMqtt>> items = print_data::itemsOf(QString::fromUtf8(c.body));
        ASSERT_TRUE(items.ok()) << c.body;
        ASSERT_EQ(items->size(), 1) << c.body;
        // Built from a new item, so the comparison also catches a member that was filled though
        // the body did not name it.
        PrintInfoItemFromMqtt expected;
        expected.open = true;
        c.set(expected);
        EXPECT_EQ(json::toText(items->at(0)), json::toText(expected)) << c.body;
    }
    const Result<QList<PrintInfoItemFromMqtt>> none = print_data::itemsOf(u" [\n] "_s);
    ASSERT_TRUE(none.ok());
    EXPECT_TRUE(none->isEmpty());
}

// The items as the declared reader reads them from the JSON tree, or its
// error: the answer every body must get.
Result<QList<PrintInfoItemFromMqtt>> treeItems(const QString& body) {
    // Written out here and not taken from itemsOf, which would otherwise be compared with itself.
    // The first element that does not read ends it with that element's error, and the items before
    // it are dropped.
    Result<Json> parsed = Json::parse(body.toUtf8());
    if (!parsed) return parsed.error();
    if (!parsed->isArray()) return Error::type(u"not a list"_s);
    QList<PrintInfoItemFromMqtt> items;
    for (const Json& element : parsed->toArray()) {
        Result<PrintInfoItemFromMqtt> item = PrintInfoItemFromMqtt::fromJson(element);
        if (!item) return item.error();
        items.append(std::move(*item));
    }
    return items;
}

// One text per item, so a failed comparison shows which item differs and how.
QStringList textsOf(const QList<PrintInfoItemFromMqtt>& items) {
    QStringList texts;
    // The value as it is too: the written text cannot carry a lone surrogate.
    for (const PrintInfoItemFromMqtt& item : items) texts.append(QString::fromUtf8(json::toText(item)) + u' ' + item.value);
    return texts;
}

// Every key of an item, each in turn dropped, moved first, repeated, null,
// of another kind, spelt with an escape, set apart by white space or by an
// unknown member, or the item ended after it: the items (or the refusal)
// are the tree read's, and where the body is read straight from its text,
// that read gives the same items. What the back-end writes (keys in any
// order, some left out or null, unknown ones, escapes in texts) is read so;
// a repeated key, an escaped key, a nested unknown member or a lone
// surrogate is left to the tree. Each item follows one with all its keys in
// the writer's order, so nothing of that one carries over.
TEST(EscPrinter, every_key_in_every_place_reads_as_the_tree_reads_it) {
    // A key with a value that reads, and one that is of another type or no JSON at all, such as
    // tru, 01 or -0x4.
    struct Member {
        QString key;
        QString value;
        QString otherKind;
    };
    const QList<Member> members = {
        {u"open"_s, u"true"_s, u"1"_s},           {u"value"_s, uR"("a\"中")"_s, u"1"_s},
        {u"fontSize"_s, u"1"_s, uR"("1")"_s},      {u"bold"_s, u"2.9"_s, u"true"_s},
        {u"center"_s, u"1"_s, uR"("1")"_s},        {u"advanceBr"_s, u"true"_s, u"1"_s},
        {u"isQR"_s, u"false"_s, uR"("false")"_s},  {u"isIMG"_s, u"false"_s, u"0"_s},
        {u"isBar"_s, u"true"_s, u"null1"_s},       {u"x"_s, u"3"_s, u"[3]"_s},
        {u"y"_s, u"-4"_s, u"-0x4"_s},              {u"w"_s, u"1.5"_s, uR"("1.5")"_s},
        {u"h"_s, u"2e1"_s, u"{}"_s},               {u"reservedWidth"_s, u"5"_s, u"fals"_s},
        {u"lr"_s, u"true"_s, u"tru"_s},            {u"hb"_s, u"1"_s, u"01"_s},
        {u"invertPrint"_s, u"1"_s, u"nul"_s},      {u"lineSpace"_s, u"2"_s, uR"("2")"_s},
    };
    // Counts the keys a new item writes, one colon each, against the 18 listed here. A member
    // added to the struct stops the test at this point until it has a row in the list.
    ASSERT_EQ(QString::fromUtf8(json::toText(PrintInfoItemFromMqtt{})).count(u':'), members.size());
    const auto object = [](const QStringList& written) -> QString { return u'{' + written.join(u',') + u'}'; };
    const auto written = [&members](qsizetype k, const QString& value) -> QString {
        return u'"' + members[k].key + u"\":"_s + value;
    };
    QStringList inOrder;
    for (qsizetype k = 0; k < members.size(); ++k) inOrder.append(written(k, members[k].value));

    struct Variant {
        QString item;
        bool direct;  // read straight from the text when the tree reads it
    };
    QList<Variant> variants;
    const auto add = [&variants](const QString& item, bool direct) { variants.append({item, direct}); };
    for (qsizetype k = 0; k < members.size(); ++k) {
        // Puts the given text in the place of member k. The text may hold more than one member,
        // which is how repeats and unknown neighbours are made.
        const auto with = [&](const QString& member) -> QString {
            QStringList all = inOrder;
            all[k] = member;
            return object(all);
        };
        QStringList without = inOrder;
        without.removeAt(k);
        // Without "open" the tree refuses the item. The flag can still be true, because it asks
        // for a direct read only where the tree reads the body.
        add(object(without), true);
        QStringList first = without;
        first.prepend(inOrder[k]);
        add(object(first), true);
        add(with(inOrder[k] + u',' + written(k, u"null"_s)), false);  // repeated: the tree keeps the last
        add(with(written(k, u"null"_s)), true);
        add(with(written(k, members[k].otherKind)), true);
        add(with(u"\"\\u"_s + QString::number(members[k].key.at(0).unicode(), 16).rightJustified(4, u'0') +
                 members[k].key.mid(1) + u"\":"_s + members[k].value),
            false);
        add(with(u" \n"_s + inOrder[k] + u"\t "_s), true);
        add(with(u"\"memo\":7,"_s + inOrder[k]), true);
        add(with(uR"("memo":[{"a":"}"}],)"_s + inOrder[k]), false);
        // The item ends after member k, so for k = 0 it is just {"open":true}. The keys cut off
        // must read as absent, although the item before this one had them all.
        add(object(inOrder.mid(0, k + 1)), true);
    }
    // Texts with a character that stops a plain run at each place of the
    // units read together: escapes, raw control characters, surrogates
    // paired and alone.
    const QChar high(0xD83D), low(0xDE00);
    // The flag says whether the direct read must manage the text. It is true for the raw control
    // character only because the tree refuses that body, so nothing is asked there; 0x7f is an
    // ordinary character in JSON.
    const std::pair<QString, bool> stoppers[] = {{u"\\\""_s, true},  {u"\\u4e2d"_s, true},      {u"\\n"_s, true},
                                                 {u"\x1f"_s, true},   {QString(high), false}, {QString(low), false},
                                                 {QString(high) + low, true}, {u"\x7f"_s, true}};
    for (const auto& [stopper, direct] : stoppers) {
        // Moves the stopper along: at = 3 gives aaa, the stopper, then bcdefghijk. The ten letters
        // behind it keep the closing quote away, so that the stopper and not the quote is what
        // ends the run.
        for (int at = 0; at < 10; ++at) {
            QStringList all = inOrder;
            all[1] = written(1, u'"' + QString(at, u'a') + stopper + u"bcdefghijk"_s + u'"');
            add(object(all), direct);
        }
    }
    add(object(QStringList{inOrder[0], written(1, u"\"\""_s)}), true);
    add(object(inOrder + QStringList{u"\"memo\":null"_s}), true);
    // A repeat far from the first one, with the same value: being harmless does not make it a
    // direct read. The loop above repeats a key only right after itself.
    add(object(inOrder + QStringList{inOrder[0]}), false);
    add(object(inOrder + QStringList{written(1, u"\"b\""_s)}), false);

    // 18 keys with 10 variants, 8 stoppers at 10 places and the 4 above: 264 bodies.
    for (const Variant& variant : variants) {
        const QString body = u'[' + object(inOrder) + u',' + variant.item + u']';
        const Result<QList<PrintInfoItemFromMqtt>> tree = treeItems(body);
        const Result<QList<PrintInfoItemFromMqtt>> items = print_data::itemsOf(body);
        ASSERT_EQ(items.ok(), tree.ok()) << body.toStdString();
        if (tree) {
            EXPECT_EQ(textsOf(*items), textsOf(*tree)) << body.toStdString();
        }
        QList<PrintInfoItemFromMqtt> direct;
        const bool read = print_data::readItemsDirectly(body, direct);
        // Holds in one direction only. Where direct is false the reader may still read the body,
        // but then the checks below require the tree's items from it.
        EXPECT_TRUE(read || !tree || !variant.direct) << body.toStdString();
        if (read) {
            ASSERT_TRUE(tree.ok()) << body.toStdString();
            EXPECT_EQ(textsOf(direct), textsOf(*tree)) << body.toStdString();
        }
    }
}

// A 40-line receipt as the back-end writes its body (keys in any order, some
// absent, null or unknown, integers written as reals, escapes in texts, lines
// laid out in columns of mixed Chinese and ASCII, a QR code), two copies:
// its items are the ones the body says and its bytes stay the same to the
// byte.
struct ReceiptLine {
    QString json;  // the item's text in the body
    PrintInfoItemFromMqtt item;
};

// 5 lines of heading, 30 of goods and 5 of closing. Each has its JSON next to the item it must
// give, set by hand, so the expected items do not depend on a reader.
QList<ReceiptLine> fortyLineReceipt() {
    QList<ReceiptLine> lines;
    const auto add = [&lines](const QString& json, const std::function<void(PrintInfoItemFromMqtt&)>& set) {
        PrintInfoItemFromMqtt item;
        set(item);
        lines.append({json, item});
    };
    // The raw literals need the delimiter j: this text holds a bracket followed by a quote, which
    // would end a literal without one.
    add(uR"j({"open":true,"value":"可乐茶饮 (旗舰店)","fontSize":1,"bold":1,"center":1,"advanceBr":null,"isQR":null,"isIMG":null,"isBar":null,"x":null,"y":null,"w":null,"h":null,"reservedWidth":null,"lr":null,"hb":null,"invertPrint":0,"lineSpace":0})j"_s,
        [](auto& i) { i.open = true, i.value = u"可乐茶饮 (旗舰店)"_s, i.fontSize = 1, i.bold = 1, i.center = 1; });
    add(uR"j({"center":1,"value":"\u8ba2\u5355\u53f7: 2026123100012345","open":true,"lineSpace":1.0})j"_s,
        [](auto& i) { i.open = true, i.value = u"订单号: 2026123100012345"_s, i.center = 1, i.lineSpace = 1; });
    add(uR"j( { "open" : true , "value" : "桌号 A12\t人数 4" , "hb" : 1 , "memo" : "窗口" } )j"_s,
        [](auto& i) { i.open = true, i.value = u"桌号 A12\t人数 4"_s, i.hb = 1; });
    add(uR"j({"open":true,"value":"------------------------------------------------"})j"_s,
        [](auto& i) { i.open = true, i.value = QString(48, u'-'); });
    add(uR"j({"open":true,"value":"品名                      数量        金额","bold":1})j"_s,
        [](auto& i) { i.open = true, i.value = u"品名                      数量        金额"_s, i.bold = 1; });
    const QString goods[] = {u"珍珠奶茶（大杯）"_s, u"Oolong Milk Tea"_s, u"杨枝甘露 L"_s, u"芋泥波波 \"招牌\""_s,
                             u"柠檬红茶/少冰"_s, u"Espresso 双份"_s};
    for (int k = 0; k < 30; ++k) {
        const QString& name = goods[k % 6];
        const QString price = QString::number(12.5 + k, 'f', 2);
        // Pads the name to 26 UTF-16 units, not printed columns. Names must stay shorter than
        // that, or the count of spaces goes negative.
        const QString value = name + QString(26 - name.size(), u' ') + u'x' + QString::number(k % 3 + 1) + u"        ￥"_s + price;
        // Only the JSON gets the escaped quotes; the expected item keeps the plain value.
        QString escaped = value;
        escaped.replace(u'"', u"\\\""_s);
        // Every fourth line writes its size as 2.9, to be read as 2. For k = 7 that gives Oolong
        // Milk Tea, x2, 19.50, size 2, centred, line space 2, and it is the one inverted line.
        const QString fontSize = k % 4 == 3 ? u"2.9"_s : QString::number(k % 4);
        add(uR"j({"open":true,"value":")j"_s + escaped + uR"j(","fontSize":)j"_s + fontSize + uR"j(,"center":)j"_s +
                QString::number(k % 3) + uR"j(,"invertPrint":)j"_s + (k == 7 ? u"1"_s : u"0"_s) +
                uR"j(,"lineSpace":)j"_s + QString::number(k % 5) + uR"j(,"advanceBr":)j"_s + (k % 10 == 0 ? u"true"_s : u"false"_s) +
                uR"j(,"w":-0.5,"x":12,"y":-3})j"_s,
            [&](auto& i) {
                i.open = true, i.value = value, i.fontSize = k % 4 == 3 ? 2 : k % 4, i.center = k % 3;
                i.invertPrint = k == 7 ? 1 : 0, i.lineSpace = k % 5, i.advanceBr = k % 10 == 0;
                i.w = -0.5, i.x = 12, i.y = -3;
            });
    }
    // Stays in the list of items and is compared there, but adds nothing to the bytes; the same
    // goes for the next line, which is open and has no text.
    add(uR"j({"open":false,"value":"不打印的一行"})j"_s, [](auto& i) { i.value = u"不打印的一行"_s; });
    add(uR"j({"open":true,"value":"","advanceBr":true})j"_s, [](auto& i) { i.open = true, i.advanceBr = true; });
    add(uR"j({"open":true,"value":"合计:                               ￥ 742.50","fontSize":3,"center":2,"bold":2})j"_s,
        [](auto& i) { i.open = true, i.value = u"合计:                               ￥ 742.50"_s, i.fontSize = 3, i.center = 2, i.bold = 2; });
    add(uR"j({"open":true,"value":"https://kelo.example/order/2026123100012345?store=345","isQR":true,"center":0,"fontSize":3})j"_s,
        [](auto& i) {
            i.open = true, i.value = u"https://kelo.example/order/2026123100012345?store=345"_s, i.isQR = true;
            i.center = 0, i.fontSize = 3;
        });
    add(uR"j({"open":true,"value":"谢谢惠顾，欢迎再来！ Thank you!","center":1,"isBar":true,"lr":false})j"_s,
        [](auto& i) { i.open = true, i.value = u"谢谢惠顾，欢迎再来！ Thank you!"_s, i.center = 1, i.isBar = true, i.lr = false; });
    return lines;
}

TEST(EscPrinter, a_forty_line_receipt_from_its_body_keeps_its_items_and_its_bytes) {
    QString body = u"[\n"_s;
    QList<PrintInfoItemFromMqtt> expected;
    for (const ReceiptLine& line : fortyLineReceipt()) {
        if (!expected.isEmpty()) body += u",\n"_s;
        body += line.json;
        expected.append(line.item);
    }
    body += u"\n]"_s;
    ASSERT_EQ(expected.size(), 40);
    Result<QList<PrintInfoItemFromMqtt>> items = print_data::itemsOf(body);
    ASSERT_TRUE(items.ok()) << items.error().message.toStdString();
    ASSERT_EQ(items->size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i)
        EXPECT_EQ(json::toText(items->at(i)), json::toText(expected.at(i))) << i;

    PrintInfoFromMqtt job;
    job.type = 0;
    job.num = 2;
    job.paperType = 1;
    // Spacing 40 is the 0x28 in the commands checked at the end, where the default would show
    // 0x20.
    Result<QByteArray> bytes = print_data::build(job, *items, u"kitchen"_s, 40, {});
    ASSERT_TRUE(bytes.ok());
    EXPECT_EQ(*bytes, esc(expected, 2, 1, 40, u"kitchen"_s));
    // The comparison above would miss a change that reaches both calls; the size and the hash
    // would not. They change with any change to the lines, the spacing, the number of copies or
    // the paper, and have to be taken anew then.
    EXPECT_EQ(bytes->size(), 17347);
    EXPECT_EQ(QCryptographicHash::hash(*bytes, QCryptographicHash::Sha256).toHex().toStdString(), "433a0e32907621e0f67953a8de014c814fa6dc407f0dc1dfed84f9ff66f27def");
    // The first line as the commands say, its text in GBK.
    EXPECT_TRUE(bytes->startsWith(QByteArray(hex("1b401b3328" "1d42001b3328" "1b33281d42001b61011d21111b4501") + toGbk(u"可乐茶饮 (旗舰店)"))));
}

TEST(EscPrinter, a_megabyte_of_text_and_ten_thousand_items_stay_bounded) {
    // Each of the 2^20 characters takes two bytes in GBK, which makes exactly 2 << 20; the
    // commands around them bring the stream above it.
    const QByteArray one = esc({textItem(QString(1 << 20, u'字'))});
    EXPECT_GT(one.size(), 2 << 20);
    QList<PrintInfoItemFromMqtt> many(10000, textItem(u"line"_s));
    // 11 bytes before the items and 14 after, and for each item 15 of commands, 4 of text and 7 of
    // line end: 260025 in all. The cost of an item does not grow with the number of items.
    EXPECT_EQ(esc(many).size(), 11 + 14 + 10000 * (15 + 4 + 7));
}

}  // namespace
