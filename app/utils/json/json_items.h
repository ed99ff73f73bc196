#pragma once
// A large list answer read without the tree of all its records: the items
// of one array are handed over one by one as they are parsed, and the
// document comes back with that array empty.
//
//   JsonItems items{{"data", "list"}, [&](qsizetype n) { goods.resize(n); },
//                   [&](qsizetype i, Json&& record) { goods[i] = read(record); }};
//   Result<Json> envelope = json::parseEach(bytes, items, 4);
#include "utils/json/json.h"

#include <functional>
#include <vector>

namespace kelo {

namespace json {
class TextReader;
}

struct JsonItems {
    std::vector<QByteArrayView> path;  // the object keys that lead to the array
    // Told the number of items before the first is handed over.
    std::function<void(qsizetype count)> begin;
    // Each item with its place in the array; called on several threads at
    // once, never twice for one place.
    std::function<void(qsizetype index, Json&& item)> take;
    // Optional: reads the item at its place straight from its text, with no
    // tree (utils/json/text_reader.h), on the same threads as `take`. False:
    // it could not, and the item is parsed from its start again and handed
    // to `take`, which then gives its value or its error.
    std::function<bool(qsizetype index, json::TextReader& item)> read;
    // Optional, called instead of `begin` when the items will be handed
    // over one after the other from the first, on one thread: each place
    // may be made as its item comes (a list of tens of thousands of records
    // then grows as the text it is read from goes, see handBackText). The
    // count is -1 where the items are found as the one pass over the text
    // meets them (one thread with handBackText): not known before the last.
    std::function<void(qsizetype count)> beginInOrder;
    // The text is the parse's own and read once (a large answer's body):
    // its pages are handed back to the system as its items are read (each
    // thread its slice's), so the text and the records read from it are
    // not held in full at once. Nothing reads the text after the parse.
    bool handBackText = false;
};

namespace json {

// The value Json::parse() gives, but the items of the array at `items.path`
// are handed to `items.take` as each is parsed (a slice of them on each of
// `threads` threads) and the array is left empty. Nothing is handed over
// unless the rest of the document reads and its path leads to that array;
// where the items cannot be found as Json::parseSpread finds them, the
// result is parse()'s with nothing handed over. After an error some items
// may have been handed over or read. On one thread with beginInOrder and
// handBackText the text is read in one pass, the items handed over as they
// are met: a document that repeats a key of the path after the array fails.
Result<Json> parseEach(QByteArrayView utf8, const JsonItems& items, int threads);

}  // namespace json
}  // namespace kelo
