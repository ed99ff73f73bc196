// The scale frame readers, chunk by chunk as the serial port delivers them.
#include "services/scale/scale_frame_reader.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace kelo {
namespace {

// One chunk fed to a reader, the weight that feed() should return for it (empty for none) and the
// text the buffer should hold afterwards.
struct Step {
    QByteArray chunk;
    std::optional<double> weight;
    QString buffer;
};

// Feeds all steps to the same reader, so each expectation depends on the chunks before it. The
// case name and chunk index in the messages tell which step of a table failed.
template <typename Reader>
void play(Reader& reader, const std::vector<Step>& steps, const char* name) {
    for (size_t i = 0; i < steps.size(); ++i) {
        const auto kg = reader.feed(steps[i].chunk);
        EXPECT_EQ(kg.has_value(), steps[i].weight.has_value()) << name << " chunk " << i;
        // A missing or surplus weight was already reported above; the values are compared only
        // when both exist, as neither optional may be read empty.
        if (kg && steps[i].weight) {
            EXPECT_DOUBLE_EQ(*kg, *steps[i].weight) << name << " chunk " << i;
        }
        // Checked after a completed weight as well: the text stays in the buffer until a new
        // marker replaces it.
        EXPECT_EQ(reader.buffer(), steps[i].buffer) << name << " chunk " << i;
    }
}

// A status letter starts the buffer anew with the text behind it, and "kg" closes it: "S   1.23"
// leaves "   1.23", then "4kg     " adds the 4, drops what follows and gives 1.234. Blanks around
// the number do not matter, and text that is no number gives 0, not an empty result.
TEST(ScaleLineReader, follows_the_status_letter_rules_of_os2_scales) {
    const struct {
        const char* name;
        std::vector<Step> steps;
    } cases[] = {
        {"weight split over two chunks",
         {{"S   1.23", {}, QStringLiteral("   1.23")}, {"4kg     ", 1.234, QStringLiteral("   1.234")}}},
        {"unstable U then F letters restart the buffer",
         {{"U  0.500", {}, QStringLiteral("  0.500")}, {"F 0.75  ", {}, QStringLiteral(" 0.75  ")},
          {"kg      ", 0.75, QStringLiteral(" 0.75  ")}}},
        {"a chunk without markers is appended",
         {{"S 0.", {}, QStringLiteral(" 0.")}, {"12", {}, QStringLiteral(" 0.12")}, {"kg", 0.12, QStringLiteral(" 0.12")}}},
        {"a weight text that is no number reads as 0",
         {{"S  abc  ", {}, QStringLiteral("  abc  ")}, {"kg", 0.0, QStringLiteral("  abc  ")}}},
    };
    for (const auto& c : cases) {
        ScaleLineReader reader(ScaleLineReader::Kind::statusLetter);
        play(reader, c.steps, c.name);
    }
}

// The two signs differ: a plus is dropped from the buffer, while a minus stays as part of the
// number. A chunk with a sign is taken whole, so "-0.125kg" gives no weight although it holds a
// "kg".
TEST(ScaleLineReader, follows_the_sign_rules_of_qihua_scales) {
    const struct {
        const char* name;
        std::vector<Step> steps;
    } cases[] = {
        {"a chunk with a sign is never searched for kg", {{"-0.125kg", {}, QStringLiteral("-0.125kg")}}},
        {"plus sign then kg in the next chunk",
         {{"+  1.500", {}, QStringLiteral("  1.500")}, {"kg\r\n", 1.5, QStringLiteral("  1.500")}}},
        {"minus sign keeps the sign",
         {{"-0.2    ", {}, QStringLiteral("-0.2    ")}, {"kg", -0.2, QStringLiteral("-0.2    ")}}},
        {"digits without markers are appended",
         {{"+ 2", {}, QStringLiteral(" 2")}, {".25", {}, QStringLiteral(" 2.25")}, {"kg", 2.25, QStringLiteral(" 2.25")}}},
    };
    for (const auto& c : cases) {
        ScaleLineReader reader(ScaleLineReader::Kind::sign);
        play(reader, c.steps, c.name);
    }
}

TEST(ScaleLineReader, a_stream_without_markers_cannot_grow_the_buffer) {
    for (auto kind : {ScaleLineReader::Kind::statusLetter, ScaleLineReader::Kind::sign}) {
        ScaleLineReader reader(kind);
        // Feeds 80,000 characters without a letter, sign or "kg", so nothing but the limit itself
        // can keep the buffer short.
        for (int i = 0; i < 10000; ++i) reader.feed("12345678");
        EXPECT_LE(reader.buffer().size(), kScaleMaxBuffer);
    }
}

// The frame holds grams, so "1234" gives 1.234. A blank closes it only after at least four
// characters: in "\r  1234 " the two leading blanks are kept as text and the last one closes. The
// closing character stays in the buffer. Unlike the line reader, text that is no number gives no
// weight here.
TEST(DahuaScaleReader, reads_grams_between_a_carriage_return_and_a_closing_blank) {
    const struct {
        const char* name;
        std::vector<Step> steps;
    } cases[] = {
        {"leading blanks stay, the blank after four characters closes",
         {{QByteArray("\r  1234 "), 1.234, QStringLiteral("  1234 ")}}},
        {"a frame over two chunks closed by a line feed",
         {{QByteArray("\r05"), {}, QStringLiteral("05")}, {QByteArray("00\n"), 0.5, QStringLiteral("0500\n")}}},
        {"the start of the next frame in the same chunk is dropped",
         {{QByteArray("\r1000 \r2"), 1.0, QStringLiteral("1000 ")},
          {QByteArray("000 "), {}, QStringLiteral("1000 ")},
          {QByteArray("\r3000 "), 3.0, QStringLiteral("3000 ")}}},
        {"bytes outside a frame are ignored", {{QByteArray("xx 99 "), {}, QString()}}},
        {"a frame whose text is no number gives nothing, the next frame reads",
         {{QByteArray("\rab.c "), {}, QStringLiteral("ab.c ")}, {QByteArray("\r0250 "), 0.25, QStringLiteral("0250 ")}}},
    };
    for (const auto& c : cases) {
        DahuaScaleReader reader;
        play(reader, c.steps, c.name);
    }
}

TEST(DahuaScaleReader, a_frame_that_never_closes_is_given_up) {
    DahuaScaleReader reader;
    // Opens a frame; the digits that follow hold neither a blank nor a line feed, so only the
    // limit can end it.
    reader.feed("\r");
    for (int i = 0; i < 1000; ++i) reader.feed("12345678");
    EXPECT_LE(reader.buffer().size(), kScaleMaxBuffer);
    EXPECT_FALSE(reader.inFrame());
    // A new carriage return starts clean: none of the abandoned digits get into the 1500 grams.
    const auto kg = reader.feed("\r1500 ");
    ASSERT_TRUE(kg);
    EXPECT_DOUBLE_EQ(*kg, 1.5);
}

}  // namespace
}  // namespace kelo
