#pragma once
// What the back-end reads from each request: its keys, their types, which of
// them it requires and which values an enumerated key takes. The demo store
// checks every request against its endpoint's declaration before any handler
// runs and refuses a malformed one as the back-end does (the envelope with
// `kMalformedRequestCode` and a message naming the key), so a client that
// drifts from the wire format fails where it sends, not three screens later.
//
// A declaration is written in a short notation, one endpoint a line of the
// table (demo_contract_table.cpp):
//
//   channel:int id:int num:int deskId:int? cartType:int=2|4? remark:text
//   goodsList:[id:int specId:int?] order:{id:int} ids:list<int> price:num
//
//   int    an integer (a JSON integer; in a query, digits)
//   num    any number (a JSON integer or real; in a query, a number text)
//   text   a JSON text (in a query, anything)
//   bool   true or false
//   list / list<int|num|text|bool>   a list (of that type; in a query, the
//          key once for each entry)
//   obj    an object whose keys are not read
//   [k:t ...]   a list of objects with those keys;  {k:t ...}  an object
//   @Model / [@Model]   an object with the keys of a record the table names
//               once (contractModels()), or a list of them
//   any    present, of any type
//   =a|b   the values the key may take (as written on the wire)
//   ?      optional: absent or null is fine (a required key may not be null)
//
// A GET's keys are its query parameters (an empty value counts as absent, as
// the back-end's binder reads it); every other method's are its JSON body's
// (a multipart form has none).
//
// A key the declaration does not name (at the top, or inside a declared
// object or list entry) is ignored, as the back-end ignores it, or refused
// naming the key: the scenarios refuse it, so that a client that sends what
// no request of its endpoint names fails where it sends. Inside `obj`, `list`
// and `any` nothing is named, so nothing is refused there.
#include "fixture_backend/fixture_backend.h"
#include "utils/json/json.h"
#include "utils/result.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace kelo::demo {

// The refusal code of a request the back-end cannot read (the envelope's "code").
inline constexpr qint64 kMalformedRequestCode = 400;

enum class WireType { Any, Integer, Number, Text, Boolean, List, Object };

struct WireKey {
    QString name;
    WireType type = WireType::Any;
    bool required = true;
    QStringList allowed;       // the values it may take; empty: any value of its type
    WireType entryType = WireType::Any;  // a list's entries
    QList<WireKey> fields;     // an object's keys, or the keys of a list's object entries
};

// How a terminal settles the outcome of a request of the endpoint that a
// lost answer leaves unknown (the fourth word of a line of the table):
//
//   read     it changes nothing (a POST that only asks)
//   id       the id its answer brings names the attempt; lost, it is told
//            unknown and read before it goes again
//   record   a record new since it was sent, matching all it sent, proves it;
//            else it is told unknown and read before it goes again
//   unknown  no record can prove it: told unknown, read before it goes again
//   resend   a second one does no harm (it sets a value, or the store
//            refuses it and that refusal reads right)
//
// A GET is a read and carries no word; every other endpoint carries one.
// A fifth word may name the reads (paths, space-separated) that read back
// what the request changed where that read names none of the request's ids
// (the server cart read back after a submit): the resend rule
// (demo_resend_rule.h) counts them as a read of what it was about.
inline constexpr const char* kSettleMarks[] = {"read", "id", "record", "unknown", "resend"};

struct RequestContract {
    QByteArray method;
    QString path;  // normalised ("api/...")
    QList<WireKey> keys;
    QByteArray settle;  // one of kSettleMarks; empty for a GET
    QStringList reads;  // the reads that read back what it changed, besides those naming its ids

    // It changes the store: anything but a read.
    bool changes() const { return method != "GET" && settle != "read"; }
};

// One line of the table: the endpoint, its keys in the notation above and,
// but for a GET, how a lost answer's outcome is settled.
struct ContractLine {
    const char* method;
    const char16_t* path;
    const char16_t* keys;
    const char* settle = nullptr;
    const char16_t* reads = nullptr;
};
const std::vector<ContractLine>& contractTable();

// A record several requests carry, named once: "@Name" in a line stands for
// {its keys}. A record may name another; none names itself.
struct ContractModel {
    const char16_t* name;
    const char16_t* keys;
};
const std::vector<ContractModel>& contractModels();

// Reads the notation above; an error names the word it could not read.
Result<QList<WireKey>> parseWireKeys(QStringView notation);

// What becomes of a key that the endpoint's declaration does not name.
enum class UndeclaredKeys { ignored, refused };

// Checks one request against its declaration; the error's message is the
// refusal's message (it names the key and what is wrong with it).
Result<void> checkRequest(const RequestContract& contract, const fixture::RecordedRequest& request,
                          UndeclaredKeys undeclared = UndeclaredKeys::ignored);

// Every declared endpoint, read from the table once; a bad line of the table
// fails with its endpoint.
const Result<QList<RequestContract>>& requestContracts();
// The declaration of method + path; nullptr when the endpoint has none.
const RequestContract* contractFor(const QByteArray& method, QStringView path);

// The back-end's refusal of a request that fails its declaration, or
// nothing when it passes (or has no declaration).
std::optional<fixture::FixtureReply> refusalOf(const fixture::RecordedRequest& request,
                                               UndeclaredKeys undeclared = UndeclaredKeys::ignored);

}  // namespace kelo::demo
