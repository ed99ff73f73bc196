#pragma once
// The creates of the goods library and the goods editor whose answers were
// lost. A create names only what the cashier typed (a name, a parent, the
// catalogue), and another terminal or the back office may make the same
// meanwhile, so nothing read back proves one: a lost one is told unknown and
// kept by what it sent, and the same create asked again reads the list it
// shows in first and goes only when the record is not there.
//
//   lost_.run(this, LostCreates::key(u"spec", body), name,
//             [this] { return specListGet(); },                 // the read that shows it
//             [this, name] { return shownInList(name); },       // whether the record is there
//             [this](const CreateSent& sent) {                  // the create itself
//                 api.storeSpecCreate(spec, brand).then(this, [sent](const auto& r) {
//                     sent(r.taken() != nullptr, r.unknown() != nullptr);
//                 });
//             });
#include "utils/future.h"
#include "utils/json/json.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringView>

#include <functional>

namespace kelo::store_goods {

// How a create's request ended: taken, or lost after it may have been made.
using CreateSent = std::function<void(bool taken, bool lost)>;

class LostCreates {
public:
    // What a create is known by: the list it shows in and what it sent.
    static Json key(QStringView list, Json sent);
    // The cashier told that the creates of `names` may or may not have been
    // made, and that the same again reads the list first.
    static void tell(const QString& names);

    // One create the cashier asked for, told by `name`: `send` sends it and
    // says how it ended (a lost one is kept and told). While the same create
    // is kept as lost, `read` reads its list first and `shown` says whether
    // the record is there: then it is not sent (the cashier is told) and the
    // result is true, as for one made. The continuations run on `receiver`,
    // which holds this list.
    Future<bool> run(QObject* receiver, const Json& key, const QString& name, std::function<Future<bool>()> read,
                     std::function<bool()> shown, std::function<void(const CreateSent&)> send);
    // Keeps a create of several sent one after another as lost, untold.
    void keep(const Json& key);
    bool has(const Json& key) const { return keys_.contains(key); }

private:
    QList<Json> keys_;
};

}  // namespace kelo::store_goods
