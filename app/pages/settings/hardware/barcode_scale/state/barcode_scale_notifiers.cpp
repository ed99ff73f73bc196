/*
 * Keeps the state of the scale list and of one scale's goods and hotkeys, and carries uploads from
 * the back-end to a scale. A change goes to the back-end first; the lists are then read again
 * rather than edited in place. An upload fetches ready command lines from the back-end and sends
 * them to the scale one by one, each after the answer to the one before. An answer that got lost
 * is handled apart from a refusal: a lost add is remembered, so that repeating it reads the list
 * first and does not add twice.
 */
#include "pages/settings/hardware/barcode_scale/state/barcode_scale_notifiers.h"

#include "i18n/translations.h"
#include "provider/app_wide/app_state_providers.h"
#include "provider/provider_scope.h"
#include "router/navigator.h"
#include "services/scale/kelo_dh_net_scale.h"
#include "utils/area_code.h"

#include <QPointer>

namespace kelo {

using namespace Qt::StringLiterals;

namespace {

// Without a navigator the text is dropped, and the loading helpers below do nothing either, so
// callers need no check of their own.
void toast(const QString& text) {
    if (Navigator* nav = Global::navigator()) nav->showToast(text);
}
void showLoading(const QString& text) {
    if (Navigator* nav = Global::navigator()) nav->showLoading(text);
}
void hideLoading() {
    if (Navigator* nav = Global::navigator()) nav->hideLoading();
}
// An upload's "上传中..." lets every touch through: a scale that does not
// answer holds its own upload, not the till.
int showUploading() {
    // The mark belongs to this one upload and must be handed to hideUploading when its pushes end.
    // It is 0 when there is no navigator to show anything.
    Navigator* nav = Global::navigator();
    return nav ? nav->showPassingLoading(t().settings.hardware.barcodeScale.uploading) : 0;
}
void hideUploading(int mark) {
    if (Navigator* nav = Global::navigator()) nav->hidePassingLoading(mark);
}
// A change whose answer was lost: it sets what it names (a second one does
// no harm), so the cashier is told it is not confirmed and the list shown
// is read again.
void changeUnknown() { toast(t().settings.hardware.barcodeScale.changeUnknown); }
// An upload whose answer was lost brought no lines, so nothing went to the
// scale; the upload may be asked again.
void uploadUnknown() { toast(t().settings.hardware.barcodeScale.uploadUnknown); }
// An add whose answer was lost may have been made (a scale's told by its name).
void tellAddLost(const char* contentKey, const QString& name) {
    Navigator* nav = Global::navigator();
    // The alert needs a navigator that already has its state; without one the loss is not shown,
    // though the caller still remembers the add.
    if (!nav || !nav->hasState()) return;
    nav->showAlert({.height = 200,
                    .hideCancel = true,
                    .titleKey = {u"settings.hardware.barcodeScale.addLostTitle"_s, {}},
                    .contentKey = {QString::fromLatin1(contentKey),
                                   name.isEmpty() ? QVariantMap{} : QVariantMap{{u"name"_s, name}}}});
}

// Sends the line at `index` and calls itself from that line's answer, so one upload never has two
// lines under way. The outcome is copied from step to step as a running tally. Take three lines of
// which the second fails: with stopOnFailure the promise resolves there with sent 1 and the third
// line is not sent; without it sent ends at 2 and ok is false.
void sendFrom(const QString& address, std::shared_ptr<QList<BarcodeScaleLine>> lines, int index, bool stopOnFailure,
              BarcodeScaleLinesOutcome outcome, Promise<BarcodeScaleLinesOutcome> done) {
    // This is the normal end, and also the immediate one for an empty list, which contacts no
    // scale and gives back the outcome as it came in.
    if (index >= lines->size()) return done.resolve(outcome);
    const BarcodeScaleLine& line = lines->at(index);
    barcodeScaleNetUpload(address, line.text, line.close)
        .map([=](const BarcodeScaleResponse& r) mutable {
            if (r.code == BarcodeScaleResponse::success) {
                ++outcome.sent;
            } else if (outcome.ok) {
                // Only the first failure gets here, because ok is false from then on. The code
                // told at the end is thus that of the first failed line, also when later lines
                // fail differently.
                outcome.ok = false;
                outcome.code = r.code;
                if (stopOnFailure) {
                    done.resolve(outcome);
                    return 0;
                }
            }
            sendFrom(address, lines, index + 1, stopOnFailure, outcome, done);
            return 0;
        });
}

}  // namespace

Future<BarcodeScaleLinesOutcome> barcodeScaleSendLines(const QString& address, const QList<BarcodeScaleLine>& lines,
                                                       bool stopOnFailure) {
    // Only the lines of one upload wait for each other: another upload to
    // the same scale (a label still going in, a pushed one) goes its own way,
    // so a scale that does not answer holds no upload but its own.
    Promise<BarcodeScaleLinesOutcome> done;
    // The lines are copied once into shared ownership: the caller's list may be gone long before
    // the last line is sent.
    sendFrom(address, std::make_shared<QList<BarcodeScaleLine>>(lines), 0, stopOnFailure, {}, done);
    return done.future();
}

Future<BarcodeScaleLinesOutcome> barcodeScaleSendLines(const QString& address, const QStringList& lines,
                                                       bool stopOnFailure) {
    QList<BarcodeScaleLine> out;
    out.reserve(lines.size());
    // Only the last line carries the close flag, so three lines get false, false, true.
    for (qsizetype i = 0; i < lines.size(); ++i) out.append({lines[i], i == lines.size() - 1});
    return barcodeScaleSendLines(address, out, stopOnFailure);
}

// Puts the store name and the date caption, both turned into area codes, ahead of the back-end's
// label lines, which go unchanged. Two pushed lines make four commands, with close set on the
// fourth alone.
QList<BarcodeScaleLine> barcodeScaleLabelCommands(const QString& storeName, const QString& labelDate,
                                                  const QStringList& pushLabel) {
    // The store name and the date caption never close, also when the
    // back-end sends no label lines after them.
    QList<BarcodeScaleLine> out{{u"!0Z01A"_s + ToAreaCode::getAreaCodes(storeName) + u"0000B"_s, false},
                                {u"!0Z14A"_s + ToAreaCode::getAreaCodes(labelDate) + u"0000B"_s, false}};
    for (qsizetype i = 0; i < pushLabel.size(); ++i) out.append({pushLabel[i], i == pushLabel.size() - 1});
    return out;
}

// True means that the back-end gave its answer and the lines were tried, not that the scale
// accepted them. The callbacks hold values and no notifier, so the upload does not need the page
// that started it.
Future<bool> handleBarcodeScaleUploadLabel(qint64 id, const QString& address, const QString& storeName) {
    Promise<bool> done;
    KeloBarcodeScaleApi().barcodeScaleUploadLabel(id).map(
        [done, address, storeName](const ApiOutcome<BaseApiModelEx<BarcodeScaleUploadLabelResp>>& outcome) {
            const auto* r = outcome.taken();
            if (!r) {
                if (outcome.unknown()) uploadUnknown();
                done.resolve(false);
                return 0;
            }
            // An answer without data still sends the store name and the date caption.
            const QStringList push = r->data ? QStringList(r->data->pushLabel) : QStringList();
            const QList<BarcodeScaleLine> lines =
                barcodeScaleLabelCommands(storeName, t().settings.hardware.barcodeScale.labelDate, push);
            // The results of the label lines are not looked at: a refused line
            // does not stop the following ones.
            barcodeScaleSendLines(address, lines, false).map([done](const BarcodeScaleLinesOutcome&) {
                done.resolve(true);
                return 0;
            });
            return 0;
        });
    return done.future();
}

// --- device list --------------------------------------------------------------------------

BarcodeScaleLsRp::BarcodeScaleLsRp(qint64 storeId, std::function<QString()> storeName)
    : storeId_(storeId), storeName_(std::move(storeName)) {}

// All holders share one notifier. While somebody holds it, a further call returns it as it is,
// ignores `scope` and reads nothing anew; only a newly made one fetches here.
std::shared_ptr<BarcodeScaleLsRp> BarcodeScaleLsRp::acquire(ProviderScope* scope) {
    // The pointer is weak so that this static does not keep the notifier alive. After the last
    // holder lets go, the next call makes a new one with the store id of that moment.
    static std::weak_ptr<BarcodeScaleLsRp> shared;
    if (auto live = shared.lock()) return live;
    const qint64 storeId = scope ? scope->read(storeIdProvider)->state() : 0;
    // The store name is looked up when a label is uploaded, not now, so a later change is picked
    // up. The QPointer turns a store notifier that has since been destroyed into an empty name.
    QPointer<StoreInfoRp> store(scope ? scope->read(storeInfoRpProvider) : nullptr);
    auto made = std::make_shared<BarcodeScaleLsRp>(storeId, [store] { return store ? store->state().name : QString(); });
    shared = made;
    made->fetch();
    return made;
}

// The visible read, behind the wait notice. read() does the same quietly, for use after a lost
// answer or ahead of a repeated add.
void BarcodeScaleLsRp::fetch() {
    showLoading(t().common.pleaseWait);
    read().then(this, [](bool) { hideLoading(); });
}

Future<bool> BarcodeScaleLsRp::read() {
    Promise<bool> done;
    api_.barcodeScaleDeviceListGet(storeId_).then(this, [this, done](const auto& outcome) {
        const auto* r = outcome.taken();
        // A failed read, or an answer without data, leaves the shown list as it was; only the
        // former gives false.
        if (r && r->data) setState(r->data->list);
        done.resolve(r != nullptr);
    });
    return done.future();
}

Future<bool> BarcodeScaleLsRp::handleBarcodeScaleAdd(const BarcodeScaleAddDeviceReq& req) {
    BarcodeScaleAddDeviceReq sent = req;
    // An add carries no id. Clearing it also keeps a leftover id from making the same scale look
    // different in the comparison below.
    sent.id.reset();
    // The whole request is compared, so a changed name, address or type counts as another scale
    // and is sent straight away, as is any add when none was lost.
    if (lostAdd_ != sent.toJson()) return sendAdd(sent);
    // The same scale as an add whose answer was lost: the scales are read
    // first, and the add goes only when the scale is not there.
    Promise<bool> done;
    read().then(this, [this, done, sent](bool readOk) {
        if (!readOk) {
            toast(t().settings.hardware.barcodeScale.listUnread);
            return done.resolve(false);
        }
        // Cleared only after a successful read, which settles the doubt either way. After a failed
        // read it stays, and the next attempt reads again.
        lostAdd_.reset();
        for (const BarcodeScaleDeviceListItem& d : state())
            if (d.name == sent.name && d.ipAddress == sent.ipAddress && d.deviceType == sent.deviceType) {
                toast(t().settings.hardware.barcodeScale.alreadyAdded(sent.name));
                // True although nothing was sent: the scale asked for is there, so the caller may
                // treat the add as done.
                return done.resolve(true);
            }
        sendAdd(sent).then(this, [done](bool ok) { done.resolve(ok); });
    });
    return done.future();
}

Future<bool> BarcodeScaleLsRp::sendAdd(const BarcodeScaleAddDeviceReq& req) {
    Promise<bool> done;
    api_.barcodeScaleAddDevice(req).then(this, [this, done, req](const auto& outcome) {
        if (outcome.unknown()) {
            // Kept as JSON for the comparison in handleBarcodeScaleAdd. The read below shows the
            // scale if the add was made after all.
            lostAdd_ = req.toJson();
            tellAddLost("settings.hardware.barcodeScale.addLost", req.name);
            read();
        }
        const auto* r = outcome.taken();
        if (r) {
            fetch();
            // The label upload runs on its own. `done` resolves without waiting for it, so a slow
            // scale does not hold up the editor.
            handleBarcodeScaleUploadLabel(r->data ? r->data->id : 0, req.ipAddress, storeName_());
        }
        done.resolve(r != nullptr);
    });
    return done.future();
}

Future<bool> BarcodeScaleLsRp::handleBarcodeScaleEdit(const BarcodeScaleAddDeviceReq& req) {
    Promise<bool> done;
    api_.barcodeScaleEditDevice(req).then(this, [this, done, req](const ApiOutcome<BaseApiModel>& r) {
        const bool ok = r.taken() != nullptr;
        if (r.unknown()) {
            // The editor stays open on what was typed: Save sets it again.
            toast(t().settings.hardware.barcodeScale.saveUnknown);
            read();
        }
        if (ok) {
            fetch();
            // Uses the address just saved; the list still holds the old one until the fetch above
            // is answered.
            handleBarcodeScaleUploadLabel(req.id.value_or(0), req.ipAddress, storeName_());
        }
        done.resolve(ok);
    });
    return done.future();
}

Future<bool> BarcodeScaleLsRp::handleBarcodeScaleDelete(qint64 id) {
    Promise<bool> done;
    api_.barcodeScaleDeviceDelete(id).then(this, [this, done](const ApiOutcome<BaseApiModel>& r) {
        // A refusal gives false and no toast from here; only a lost answer or a success is told.
        // The goods and hotkeys changes below do the same.
        const bool ok = r.taken() != nullptr;
        if (r.unknown()) {
            changeUnknown();
            read();
        }
        if (ok) {
            toast(t().settings.hardware.barcodeScale.actionSuccess);
            fetch();
        }
        done.resolve(ok);
    });
    return done.future();
}

// --- one scale's goods and hotkeys ----------------------------------------------------------

namespace {

// The end of an upload's pushes: its mark goes and the outcome is told.
bool tellUploadOutcome(const BarcodeScaleLinesOutcome& outcome, int mark) {
    const auto& tr = t().settings.hardware.barcodeScale;
    // The mark goes before the outcome is looked at, so it disappears after a failure too. A
    // failed connection is told as a wrong address, any other failure as a failed upload.
    hideUploading(mark);
    if (outcome.ok) {
        toast(tr.uploadSuccess);
        return true;
    }
    toast(outcome.code == BarcodeScaleResponse::connectFailed ? tr.invalidIp : tr.uploadFailed);
    return false;
}

}  // namespace

BarcodeScaleGoodsLsRp::BarcodeScaleGoodsLsRp() = default;

Future<bool> BarcodeScaleGoodsLsRp::fetch(qint64 id, qint64 page, bool reFetch) {
    // A read asked for while another is under way is dropped, not queued, and its false looks the
    // same as a failed read.
    if (busy_) return Future<bool>::ready(false);
    busy_ = true;
    req_.id = id;
    // The page stays in req_, from where an upload reads the same page again. With the default
    // page size of 20, page 3 holds the 41st to the 60th goods.
    req_.page = page;
    Promise<bool> done;
    api_.barcodeScaleGoodsListGet(req_).then(this, [this, done, reFetch](const auto& outcome) {
        // Cleared before setState, so whoever reacts to the new state sees the read as finished
        // and may start another.
        busy_ = false;
        // answer() also lets through a reply with a non-zero code: the list then becomes that
        // reply's, or empty when it has no data, and the result is false.
        const auto* r = outcome.answer();
        if (!r) return done.resolve(false);  // lost or malformed: nothing changes
        if (r->data) {
            deviceInfo_ = r->data->deviceInfo;
            goodsIds_ = r->data->goodsIds;
            count_ = r->data->count;
            // Counts the reads that follow a change. Without it, a reread of page 1 could not be
            // told from page 1 merely being chosen.
            if (reFetch) ++reloads_;
        }
        // Comes last because it announces the change: device info, ids and count must already
        // belong to the same reply.
        setState(r->data ? r->data->list : QList<BarcodeScaleGoodsListItem>{});
        done.resolve(r->code == 0);
    });
    return done.future();
}

Future<bool> BarcodeScaleGoodsLsRp::handleBarcodeScaleAddGoods(qint64 id, const QList<qint64>& goodsIds) {
    // Only the scale id is compared, so an add to another scale goes straight out.
    if (!lostAdd_ || lostAdd_->first != id) return sendAddGoods(id, goodsIds);
    // An add to this scale lost its answer: the scale's goods are read first,
    // and only the goods not on it now are added.
    Promise<bool> done;
    fetch(id, 1, true).then(this, [this, done, id, goodsIds](bool readOk) {
        if (!readOk) {
            toast(t().settings.hardware.barcodeScale.listUnread);
            return done.resolve(false);
        }
        lostAdd_.reset();
        QList<qint64> missing;
        // goodsIds_ covers all goods of the scale, not just the page read, so page 1 is enough for
        // this check. If 5, 7 and 9 are asked for and 7 is already there, only 5 and 9 are sent.
        for (qint64 g : goodsIds)
            if (!goodsIds_.contains(g)) missing.append(g);
        if (missing.isEmpty()) {
            toast(t().settings.hardware.barcodeScale.goodsAlreadyAdded);
            return done.resolve(true);
        }
        sendAddGoods(id, missing).then(this, [done](bool ok) { done.resolve(ok); });
    });
    return done.future();
}

Future<bool> BarcodeScaleGoodsLsRp::sendAddGoods(qint64 id, const QList<qint64>& goodsIds) {
    Promise<bool> done;
    api_.barcodeScaleAddGoods(goodsIds, id).then(this, [this, done, id, goodsIds](const ApiOutcome<BaseApiModel>& r) {
        const bool ok = r.taken() != nullptr;
        if (r.unknown()) {
            lostAdd_ = std::pair(id, goodsIds);
            tellAddLost("settings.hardware.barcodeScale.goodsAddLost", QString());
            fetch(id, 1, true);
        }
        if (ok) {
            toast(t().settings.hardware.barcodeScale.addSuccess);
            fetch(id, 1, true);
        }
        done.resolve(ok);
    });
    return done.future();
}

// Both ids are qint64, so swapping them compiles unnoticed: the record id says what is deleted,
// `id` is only the scale to read again.
Future<bool> BarcodeScaleGoodsLsRp::handleBarcodeScaleGoodsDelete(qint64 recordId, qint64 id) {
    Promise<bool> done;
    api_.barcodeScaleGoodsDelete(recordId).then(this, [this, done, id](const ApiOutcome<BaseApiModel>& r) {
        const bool ok = r.taken() != nullptr;
        if (r.unknown()) {
            changeUnknown();
            fetch(id, 1, true);
        }
        if (ok) {
            toast(t().settings.hardware.barcodeScale.deleteSuccess);
            // Goes back to page 1 because the page shown may no longer exist: deleting one of 21
            // goods leaves 20, and page 2 is gone.
            fetch(id, 1, true);
        }
        done.resolve(ok);
    });
    return done.future();
}

Future<bool> BarcodeScaleGoodsLsRp::handleBarcodeScaleUploadGoods(qint64 id, const QString& ipAddress) {
    Promise<bool> done;
    api_.barcodeScaleUploadGoods(id).then(this, [this, done, id, ipAddress](const auto& outcome) {
        const auto* r = outcome.taken();
        if (!r) {
            if (outcome.unknown()) {
                uploadUnknown();
                fetch(id, req_.page);
            }
            return done.resolve(false);
        }
        const int mark = showUploading();
        // Reads the page again beside the pushes, without waiting for the scale, to refresh the
        // device info with its last upload times.
        fetch(id, req_.page);
        const QStringList lines = r->data ? QStringList(r->data->pushGoods) : QStringList();
        // The first line that fails ends the push. The callback holds only the promise and the
        // mark, so the mark is removed and the outcome told even if this notifier is gone by then.
        barcodeScaleSendLines(ipAddress, lines, true).map([done, mark](const BarcodeScaleLinesOutcome& outcome) {
            done.resolve(tellUploadOutcome(outcome, mark));
            return 0;
        });
    });
    return done.future();
}

BarcodeScaleHotkeysLsRp::BarcodeScaleHotkeysLsRp() = default;

Future<bool> BarcodeScaleHotkeysLsRp::fetch(qint64 id) {
    // Follows the rules of the goods read, but the hotkeys come as one list without pages.
    if (busy_) return Future<bool>::ready(false);
    busy_ = true;
    Promise<bool> done;
    api_.barcodeScaleHotkeysListGet(id).then(this, [this, done](const auto& outcome) {
        busy_ = false;
        const auto* r = outcome.answer();
        if (!r) return done.resolve(false);
        if (r->data) deviceInfo_ = r->data->deviceInfo;
        setState(r->data ? r->data->list : QList<BarcodeScaleHotkeysListItem>{});
        done.resolve(r->code == 0);
    });
    return done.future();
}

Future<bool> BarcodeScaleHotkeysLsRp::handleBarcodeScaleAddHotkey(qint64 id, const QString& hotKey, qint64 goodsId) {
    Promise<bool> done;
    // The api takes the goods id first and the scale id last, the reverse of this method. Both are
    // qint64, so the compiler would not notice a mix-up.
    api_.barcodeScaleAddHotkey(goodsId, hotKey, id).then(this, [this, done, id](const ApiOutcome<BaseApiModel>& r) {
        const bool ok = r.taken() != nullptr;
        if (r.unknown()) {
            // Unlike a goods add, a lost one is not remembered: setting the same key to the same
            // goods again does no harm.
            changeUnknown();
            fetch(id);
        }
        if (ok) {
            toast(t().settings.hardware.barcodeScale.addSuccess);
            fetch(id);
        }
        done.resolve(ok);
    });
    return done.future();
}

Future<bool> BarcodeScaleHotkeysLsRp::handleBarcodeScaleHotkeyDelete(qint64 recordId, qint64 id) {
    Promise<bool> done;
    api_.barcodeScaleHotkeyDelete(recordId).then(this, [this, done, id](const ApiOutcome<BaseApiModel>& r) {
        const bool ok = r.taken() != nullptr;
        if (r.unknown()) {
            changeUnknown();
            fetch(id);
        }
        if (ok) {
            toast(t().settings.hardware.barcodeScale.deleteSuccess);
            fetch(id);
        }
        done.resolve(ok);
    });
    return done.future();
}

Future<bool> BarcodeScaleHotkeysLsRp::handleBarcodeScaleUploadHotkeys(qint64 id, const QString& ipAddress) {
    Promise<bool> done;
    api_.barcodeScaleUploadHotkeys(id).then(this, [this, done, id, ipAddress](const auto& outcome) {
        const auto* r = outcome.taken();
        if (!r) {
            if (outcome.unknown()) {
                uploadUnknown();
                fetch(id);
            }
            return done.resolve(false);
        }
        const int mark = showUploading();
        fetch(id);
        const QStringList lines = r->data ? QStringList(r->data->pushHotkeys) : QStringList();
        // As with the goods, one failed line leaves the rest unsent, so a later attempt starts
        // again from new lines of the back-end.
        barcodeScaleSendLines(ipAddress, lines, true).map([done, mark](const BarcodeScaleLinesOutcome& outcome) {
            done.resolve(tellUploadOutcome(outcome, mark));
            return 0;
        });
    });
    return done.future();
}

}  // namespace kelo

#include "moc_barcode_scale_notifiers.cpp"
