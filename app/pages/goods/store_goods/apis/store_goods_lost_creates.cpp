/*
 * Runs creates so that one whose answer was lost is not blindly sent twice. A key not kept as lost
 * is sent at once; a kept one goes through the list read, and is sent again only if the record is
 * not shown.
 */
#include "pages/goods/store_goods/apis/store_goods_lost_creates.h"

#include "i18n/translations.h"
#include "router/navigator.h"

#include <QPointer>

namespace kelo::store_goods {

using namespace Qt::StringLiterals;

namespace {

void lostCreatesToast(const QString& text) {
    if (Navigator* nav = Global::navigator(); nav && nav->hasState()) nav->showToast(text);
}

}  // namespace

Json LostCreates::key(QStringView list, Json sent) {
    return Json::object({{u"list"_s, Json(list.toString())}, {u"sent"_s, std::move(sent)}});
}

void LostCreates::tell(const QString& names) {
    Navigator* nav = Global::navigator();
    if (!nav || !nav->hasState()) return;
    nav->showAlert({.height = 200,
                    .hideCancel = true,
                    .titleKey = {u"goods.storeGoods.notifier.createLostTitle"_s, {}},
                    .contentKey = {u"goods.storeGoods.notifier.createLost"_s, {{u"name"_s, names}}}});
}

void LostCreates::keep(const Json& key) {
    // One entry per key, however often the same create is lost.
    if (!keys_.contains(key)) keys_.append(key);
}

Future<bool> LostCreates::run(QObject* receiver, const Json& key, const QString& name,
                              std::function<Future<bool>()> read, std::function<bool()> shown,
                              std::function<void(const CreateSent&)> send) {
    Promise<bool> done;
    // The receiver holds this object, so testing the pointer also guards the captured this.
    QPointer<QObject> alive(receiver);
    auto go = [this, alive, key, name, send, done] {
        if (!alive) return done.resolve(false);
        send([this, alive, key, name, done](bool taken, bool lost) {
            if (alive && lost) {
                keep(key);
                tell(name);
            }
            // Resolved even when the receiver is gone, so whoever waits still gets the outcome.
            done.resolve(taken);
        });
    };
    if (!keys_.contains(key)) {
        go();
        return done.future();
    }
    // The same create lost its answer before and may have been made: what
    // the store holds is read first, and it goes again only when the record
    // is not there.
    read().then(receiver, [this, key, name, shown, go, done](bool ok) {
        // The key stays kept after a failed read, so the next try reads the list again.
        if (!ok) {
            lostCreatesToast(t().goods.storeGoods.notifier.toasts.createUnread);
            return done.resolve(false);
        }
        // The read has settled the doubt, so the key goes first; if the create is sent and lost
        // again, keep puts it back.
        keys_.removeAll(key);
        if (!shown()) return go();
        lostCreatesToast(t().goods.storeGoods.notifier.toasts.alreadyThere(name));
        done.resolve(true);
    });
    return done.future();
}

}  // namespace kelo::store_goods
