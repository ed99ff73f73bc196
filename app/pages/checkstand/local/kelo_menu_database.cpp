#include "pages/checkstand/local/kelo_menu_database.h"

#include "pages/checkstand/api/checkstand_api.h"
#include "provider/providers.h"
#include "request/kelo_http_manager.h"
#include "i18n/translations.h"
#include "router/navigator.h"
#include "utils/json/model.h"
#include "utils/format/date_format.h"
#include "utils/background_work.h"
#include "utils/freed_memory.h"
#include "utils/posted_call.h"
#include "utils/preference_store.h"

#include <QLoggingCategory>
#include <QSet>
#include <QTimer>

#include <algorithm>
#include <utility>

Q_LOGGING_CATEGORY(lcMenuDatabase, "kelo.checkstand.menu")

namespace kelo {

namespace {
constexpr QStringView kLostSaleKeyPrefix = u"KELO_LOCALIZE_LOSTSALE_";

QString tempGoodsKeyOf(qint64 brandId, qint64 storeId) {
    return u"KELO_LOCALIZE_TEMP_GOODS_IDs_" + QString::number(brandId) + u'&' + QString::number(storeId);
}

// The tiles are priced where the list is read, so the sale's priced list is
// this one, shared, and not a copy made on the UI thread.
void priceTiles(QList<GoodsListStruct>& list) { GoodsUtils::goodsListPriceCalc(list); }

// Names from this length on are held once for a goods' tile and its detail.
constexpr qsizetype kSharedNameLength = 256;
}  // namespace

const Provider<KeloMenuDatabase> keloMenuDatabaseProvider{
    "keloMenuDatabase",
    [](ProviderScope& s) { return std::make_shared<KeloMenuDatabase>(s.read(sharedPreferencesProvider)); },
    ProviderLife::process};

KeloMenuDatabase::KeloMenuDatabase(PreferenceStore* preferences, QObject* parent)
    : QObject(parent), prefs_(preferences) {}

void KeloMenuDatabase::readIdentity() {
    if (!prefs_) return;
    brandId_ = prefs_->getInt(QStringLiteral("KELO_BRAND_ID")).value_or(0);
    storeId_ = prefs_->getInt(QStringLiteral("KELO_STORE_ID")).value_or(0);
    uId_ = prefs_->getInt(QStringLiteral("KELO_U_ID")).value_or(0);
}

Future<Result<BaseApiModel>> KeloMenuDatabase::keloLocalizeInit(int channel, MenuLoadOptions options) {
    readIdentity();
    // A lost sale saved with the bag is held before the sign-in's first use
    // of the server cart (the checkstand empties it once the list is in),
    // which would otherwise wipe the only proof of that sale.
    if (options.isFirstInit) readSavedLostSale();
    const Json::Object query{{QStringLiteral("channel"), Json(qint64(channel))},
                             {QStringLiteral("name"), Json(QString())},
                             {QStringLiteral("memberId"), Json(qint64(0))},
                             {QStringLiteral("desk"), Json(options.deskId)}};
    // One load of a channel at a time: a newer one supersedes it, and what
    // the older one still receives is dropped; its caller gets the newer
    // one's result.
    const quint64 load = ++loads_[channel];
    newestResult_[channel].reset();
    // The saved cart is read back once this load's details are in (or a
    // newer load's, should one supersede it).
    if (options.isFirstInit && !cartRead_) savedCartWaits_ = true;
    listComing_[channel] = true;
    if (options.thenChannel) {
        thenLoads_[channel] = *options.thenChannel;
        listComing_[*options.thenChannel] = true;
    }
    Promise<Result<BaseApiModel>> done;
    auto finish = [this, channel, load, done](const Result<BaseApiModel>& result) { finishLoad(channel, load, done, result); };
    // The long names of the list, found where it is read: the details that
    // carry the same text hold it, shared (a store that pastes a whole
    // description into its names held each twice).
    auto longNames = std::make_shared<QHash<qint64, QString>>();
    auto prepare = [longNames](QList<GoodsListStruct>& list) {
        priceTiles(list);
        for (const GoodsListStruct& g : list)
            if (g.name.size() >= kSharedNameLength) longNames->insert(g.id, g.name);
    };
    CheckstandApi().goodsAndCateListGet(query, options.showToast, prepare).then(this, [this, channel, load, finish, options, longNames](const ApiOutcome<GoodsAndCateInterface>& r) {
        if (loads_[channel] != load) return finish(BaseApiModel{});
        // Whichever way the list answered, the lookups that waited for it go
        // on once the channel is as this answer leaves it.
        struct ListAnswered {
            KeloMenuDatabase* menu;
            int channel;
            ~ListAnswered() { menu->listAnswered(channel); }
        } answered{this, channel};
        const GoodsAndCateInterface* taken = r.taken();
        if (!taken) {
            const Refusal* refused = r.refusal();
            const Unknown* lost = r.unknown();
            const qint64 code = refused ? refused->code : -1;
            // A list that came whole but does not read (a record of the wrong
            // shape, say) brings no message of the back-end's: it is told as
            // the client tells an answer of the wrong type, and that text is
            // the reason the empty menu gives.
            const QString msg = refused ? refused->message : lost->told;
            if (lost && lost->answerUnread) {
                qCWarning(lcMenuDatabase).noquote() << "channel" << channel << "menu unreadable:" << msg;
                if (options.showToast)
                    if (Navigator* nav = Global::navigator()) nav->showToast(msg);
            }
            // A load whose answer never wholly came (cut off half way, timed
            // out, unreadable) keeps the channel's last complete menu; a
            // refused load leaves an empty menu that takes no orders and says
            // why.
            const bool complete = lists_.contains(channel) && lists_[channel].code == 0 && lists_[channel].data;
            if (!(lost && complete)) {
                GoodsAndCateInterface empty;
                empty.code = code;
                empty.msg = msg;
                empty.data = GoodsAndCateModel{};
                empty.data->canOrder = false;
                empty.data->canNotOrderTip = msg;
                lists_[channel] = std::move(empty);
            }
            if (lost && lost->answerUnread) return finish(Error::type(msg));
            return finish(BaseApiModel{code, msg});
        }
        lists_[channel] = *taken;
        if (longNames->isEmpty()) listNames_.erase(channel);
        else listNames_[channel] = longNames;
        shareAlikeList(channel);
        menuLoaded_ = true;
        if (options.onlyCateUpdate) return finish(BaseApiModel{0, QString()});
        dropDetails(channel);
        // The tiles need only the list: the details of a 50,000-goods menu
        // take a second more, so they come behind the shown menu. The saved
        // cart waits for them: a line is judged by the whole menu, and a
        // push meanwhile, which drops the lines of goods without a detail,
        // finds none of it.
        detailsComing_[channel] = true;
        QList<qint64> ids, setMeals;
        if (taken->data)
            for (const GoodsListStruct& g : taken->data->list) {
                ids.append(g.id);
                if (g.type == 1) setMeals.append(g.id);
            }
        // The kept tiles by their place, for this load's details to share
        // with (the first pass asks for them in the list's order); let go of
        // once they are in.
        auto tiles = std::make_shared<std::vector<TileShare>>();
        if (const GoodsAndCateInterface* kept = goodsList(channel); kept && kept->data) {
            tiles->reserve(size_t(kept->data->list.size()));
            for (const GoodsListStruct& g : std::as_const(kept->data->list))
                tiles->push_back({g.id, g.name, g.productSns.value_or(QList<QString>()), g.cateIds});
        }
        tileShares_[channel] = std::move(tiles);
        ids << localizeTempGoodsIdsGet();
        // Sized once: growing a map of thousands of details rehashes it again and again.
        details_[channel].reserve(ids.size());
        places_[channel].reserve(ids.size());
        // A detail fetched by anything but this load's batches goes after them.
        nextPlace_[channel] = quint64(ids.size());
        auto fetch = [this, channel, load, ids = std::move(ids), setMeals, finish] {
            if (loads_[channel] != load) return finish(BaseApiModel{});
            fetchDetails(ids, channel, false, load).then(this, [this, channel, load, setMeals, finish](bool) {
                if (loads_[channel] != load) return finish(BaseApiModel{});
                fetchSetMealParts(setMeals, channel, load).then(this, [finish](bool) { finish(BaseApiModel{0, QString()}); });
            });
        };
        if (!options.listIn) return fetch();
        // The details wait until the page has shown its tiles: a 50,000-goods
        // menu's thousand batches, answered and read on the same core as the
        // page, held its first tile back by a fifth of a second. They go once
        // the page lets go of the hold, after the repaints it then asked for.
        struct DetailsHold {
            QPointer<KeloMenuDatabase> menu;
            std::function<void()> fetch;
            ~DetailsHold() {
                if (menu && fetch) postAfterPendingEvents(menu, std::move(fetch));
            }
        };
        auto hold = std::make_shared<DetailsHold>();
        hold->menu = this;
        hold->fetch = std::move(fetch);
        // The page builds its tiles in a later turn (from a timer: a posted
        // call follows this one without the loop coming round): this one has
        // read the list and the saved cart, and a 50,000-goods menu held the
        // loop for both.
        QTimer::singleShot(1, Qt::PreciseTimer, this, [this, channel, load, listIn = options.listIn, hold] {
            if (loads_[channel] == load) listIn(hold);
        });
    });
    return done.future();
}

void KeloMenuDatabase::finishLoad(int channel, quint64 load, Promise<Result<BaseApiModel>> done,
                                  const Result<BaseApiModel>& result) {
    // A superseded load gives the newest one's result, once it is there.
    if (loads_[channel] != load) {
        if (const auto& newest = newestResult_[channel]) return done.resolve(*newest);
        return waitingLoads_[channel].append(std::move(done));
    }
    newestResult_[channel] = result;
    tileShares_.erase(channel);
    const bool detailsWereComing = std::exchange(detailsComing_[channel], false);
    if (detailsWereComing) releaseFreedMemory();
    const bool detailsIn = detailsWereComing && result && result->code == 0;
    // The saved cart comes back now, its lines and prices as they were saved.
    if (detailsIn && savedCartWaiting()) takeSavedCart();
    if (detailsIn && channel == channel_) {
        if (std::exchange(judgeSavedCart_, false)) {
            // A saved line whose goods this menu no longer sells would be a
            // line the bag does not show (it shows the goods of the menu
            // only) but counts in the total: it is taken out, and named.
            QSet<qint64> gone;
            QStringList names;
            for (const GoodsCartStruct& line : linesNotSold()) {
                gone.insert(line.id);
                if (!names.contains(line.goodsName)) names << line.goodsName;
            }
            if (!gone.isEmpty()) {
                cartInfo_.list.removeIf([&gone](const GoodsCartStruct& line) { return gone.contains(line.id); });
                forgetCartSums();
                cartPriceInfoUpdate();
                QMetaObject::invokeMethod(this, [this] { emit savedCartRestored(); }, Qt::QueuedConnection);
                if (Navigator* nav = Global::navigator()) nav->showToast(t().checkstand.feedback.goodsOffShelf(names.join(u',')));
            }
        } else if (!cartInfo_.list.isEmpty()) {
            // While the details came, the cart kept the lines of goods it had
            // no detail of (a switch of the order type); now that they are all
            // in, a line whose goods left the menu (or failed every pass) goes
            // and the others are priced from their details, as a rebuild
            // does, and the bag is redrawn.
            const qsizetype linesBefore = cartInfo_.list.size();
            const double totalBefore = cartInfo_.totalPrice;
            syncCartInfoAfterMqttUpdate();
            cartPriceInfoUpdate();
            if (cartInfo_.list.size() != linesBefore || cartInfo_.totalPrice != totalBefore) requestCateAndGoodsRefresh(true);
        }
    }
    // The next channel starts here, before any continuation of this one
    // runs: nothing comes between its lookups' wait and its load.
    if (auto next = thenLoads_.extract(channel)) keloLocalizeInit(next.mapped(), {.isFirstInit = true});
    done.resolve(result);
    for (Promise<Result<BaseApiModel>>& waiting : std::exchange(waitingLoads_[channel], {})) waiting.resolve(result);
}

Future<bool> KeloMenuDatabase::localizeGoodsDetail(const QList<qint64>& ids, int channel, bool retry) {
    return fetchDetails(ids, channel, retry, 0);
}

// One first pass over a list of ids: its batches, how far it has come.
struct KeloMenuDatabase::DetailPass {
    int channel = 0;
    quint64 load = 0;  // the channel load it belongs to; 0: none
    bool placed = false;  // the load's first pass: its details take their goods' places
    QList<QList<qint64>> batches;
    qsizetype next = 0;
    int running = 0;
    bool nextQueued = false;  // a send is waiting for the next turn
    bool finished = false;
    Promise<bool> done;
};

Future<bool> KeloMenuDatabase::fetchDetails(const QList<qint64>& ids, int channel, bool retry, quint64 load) {
    // The ids that failed in the first pass are retried together once all
    // its batches have answered.
    const std::optional<quint64> firstPlace = load && !retry ? std::optional<quint64>(0) : std::nullopt;
    if (retry || ids.size() <= kDetailBatch) {
        Promise<bool> done;
        fetchDetailBatch(ids, channel, retry, load, firstPlace).then(this, [this, done, channel, retry, load](bool) {
            if (retry || pendingDetailIds_.isEmpty()) return done.resolve(true);
            const QList<qint64> pending = std::exchange(pendingDetailIds_, {});
            fetchDetailBatch(pending, channel, true, load).then(this, [done](bool) { done.resolve(true); });
        });
        return done.future();
    }
    auto pass = std::make_shared<DetailPass>();
    pass->channel = channel;
    pass->load = load;
    for (qsizetype i = 0; i < ids.size(); i += kDetailBatch) pass->batches.append(ids.mid(i, kDetailBatch));
    pass->placed = load != 0;
    sendDetailBatches(pass);
    return pass->done.future();
}

void KeloMenuDatabase::sendDetailBatches(const std::shared_ptr<DetailPass>& pass) {
    // A superseded load sends nothing more.
    const bool superseded = pass->load && loads_[pass->channel] != pass->load;
    if (superseded) pass->next = pass->batches.size();
    // A few batches at a time, the next as one answers: a 50,000-goods menu
    // is a thousand batches, and sending them in one go held the UI thread
    // for the whole send and left the last ones queued behind the others
    // while their time-outs ran. One is sent per turn of the event loop:
    // the first two dozen, sent together as the list came in, held the
    // screen's first paint for tens of milliseconds.
    auto room = [pass] { return pass->running < kDetailBatchesInFlight && pass->next < pass->batches.size(); };
    if (room()) {
        ++pass->running;
        const qsizetype at = pass->next++;
        const std::optional<quint64> firstPlace =
            pass->placed ? std::optional<quint64>(quint64(at) * kDetailBatch) : std::nullopt;
        fetchDetailBatch(pass->batches[at], pass->channel, false, pass->load, firstPlace).then(this, [this, pass](bool) {
            --pass->running;
            sendDetailBatches(pass);
        });
        if (room() && !std::exchange(pass->nextQueued, true))
            QMetaObject::invokeMethod(this, [this, pass] {
                pass->nextQueued = false;
                sendDetailBatches(pass);
            }, Qt::QueuedConnection);
    }
    if (pass->running > 0 || pass->next < pass->batches.size() || pass->finished) return;
    pass->finished = true;
    if (superseded || pendingDetailIds_.isEmpty()) return pass->done.resolve(true);
    const QList<qint64> pending = std::exchange(pendingDetailIds_, {});
    fetchDetailBatch(pending, pass->channel, true, pass->load).then(this, [pass](bool) { pass->done.resolve(true); });
}

Future<bool> KeloMenuDatabase::fetchDetailBatch(const QList<qint64>& ids, int channel, bool retry, quint64 load,
                                                std::optional<quint64> firstPlace) {
    // What a superseded load would still fetch or drop is the newer one's to decide.
    auto superseded = [this, channel, load] { return load && loads_[channel] != load; };
    if (superseded()) return Future<bool>::ready(true);
    if (ids.isEmpty() || detailRetryCount_ >= 3) {
        // Goods that failed three passes leave this channel's menu.
        for (qint64 id : ids) {
            dropDetail(channel, id);
            if (auto it = lists_.find(channel); it != lists_.end() && it->second.data) {
                it->second.data->list.removeIf([id](const GoodsListStruct& g) { return g.id == id; });
                it->second.fingerprint = 0;  // no longer the answer's menu
            }
        }
        detailRetryCount_ = 0;
        pendingDetailIds_.clear();
        return Future<bool>::ready(true);
    }
    if (retry) ++detailRetryCount_;
    Json::Array list;
    list.reserve(size_t(ids.size()));
    for (qint64 id : ids) list.push_back(Json::object({{QStringLiteral("id"), id}}));
    const Json::Object body{{QStringLiteral("channel"), Json(qint64(channel))},
                            {QStringLiteral("goodsList"), Json(std::move(list))}};
    Promise<bool> done;
    // The batches of a load give way to any other call (a tapped goods'
    // detail is fetched on its own, at once).
    std::optional<KeloHttpManager::Background> behind;
    if (load) behind.emplace();
    TileShares tiles;
    if (auto it = tileShares_.find(channel); firstPlace && it != tileShares_.end())
        tiles = {it->second, *firstPlace, ids};
    CheckstandApi().goodsDetailBatchGetStored(body, listNamesOf(channel), std::move(tiles)).then(this, [this, channel, retry, load, superseded, done, ids, firstPlace](const ApiOutcome<StoredGoodsDetailBatch>& r) {
        const StoredGoodsDetailBatch* batch = r.taken();
        if (superseded() || !batch) return done.resolve(true);
        QList<qint64> failed;
        for (const StoredGoodsBatchEntry& g : batch->goodsList) {
            if (g.code == 0) {
                const qsizetype at = firstPlace ? ids.indexOf(g.id) : -1;
                putDetail(channel, g.id, g.detail,
                          at >= 0 ? std::optional<quint64>(*firstPlace + quint64(at)) : std::nullopt);
            } else if (g.code != 314016) {
                dropDetail(channel, g.id);
                if (retry) failed.append(g.id);
                else pendingDetailIds_.append(g.id);
            }
        }
        if (failed.isEmpty()) {
            if (retry) detailRetryCount_ = 0;
            return done.resolve(true);
        }
        fetchDetailBatch(failed, channel, true, load).then(this, [done](bool) { done.resolve(true); });
    });
    return done.future();
}

Future<bool> KeloMenuDatabase::fetchSetMealParts(const QList<qint64>& setMealIds, int channel, quint64 load) {
    QList<qint64> missing;
    const QHash<qint64, StoredGoodsDetail>& map = details_[channel];
    for (qint64 id : setMealIds) {
        auto it = map.constFind(id);
        if (it == map.cend()) continue;
        for (qint64 part : it->partIds())
            if (!map.contains(part) && !missing.contains(part)) missing.append(part);
    }
    if (missing.isEmpty()) return Future<bool>::ready(true);
    return fetchDetailBatch(missing, channel, true, load);
}

bool KeloMenuDatabase::listComing(int channel) const {
    auto it = listComing_.find(channel);
    return it != listComing_.end() && it->second;
}

void KeloMenuDatabase::listAnswered(int channel) {
    listComing_[channel] = false;
    for (const std::function<void()>& lookUp : std::exchange(listWaiters_[channel], {})) lookUp();
}

bool KeloMenuDatabase::detailsComing(int channel) const {
    auto it = detailsComing_.find(channel);
    return it != detailsComing_.end() && it->second;
}

Future<bool> KeloMenuDatabase::fetchGoodsDetailNow(std::optional<qint64> goodsId, const std::optional<QString>& productSn) {
    const int channel = channel_;
    // A goods tapped before its channel's list came (the desk's tiles come
    // from the back-end while the menu cache still loads): its detail is
    // neither in nor coming yet, and without the wait the tap found nothing.
    if (listComing(channel)) {
        Promise<bool> done;
        listWaiters_[channel].append([this, goodsId, productSn, done] {
            fetchGoodsDetailNow(goodsId, productSn).then(this, [done](bool r) { done.resolve(r); });
        });
        return done.future();
    }
    if (!detailsComing(channel)) return Future<bool>::ready(true);
    qint64 id = goodsId.value_or(0);
    if (!goodsId && productSn)
        if (const GoodsAndCateInterface* list = goodsList(channel); list && list->data)
            for (const GoodsListStruct& g : list->data->list)
                if (g.productSns && g.productSns->contains(*productSn)) id = g.id;  // the later goods wins
    if (id == 0 || hasDetail(channel, id)) return Future<bool>::ready(true);
    return fetchDetailsNow({id}, channel, true);
}

Future<bool> KeloMenuDatabase::fetchDetailsNow(const QList<qint64>& ids, int channel, bool withParts) {
    // A request of its own beside the load's batches: the load's retries and
    // the ids they drop stay the load's, and a goods that fails here is
    // still fetched by its batch.
    Json::Array list;
    for (qint64 id : ids) list.push_back(Json::object({{QStringLiteral("id"), id}}));
    const Json::Object body{{QStringLiteral("channel"), Json(qint64(channel))},
                            {QStringLiteral("goodsList"), Json(std::move(list))}};
    const quint64 load = loads_[channel];
    Promise<bool> done;
    CheckstandApi().goodsDetailBatchGetStored(body, listNamesOf(channel)).then(this, [this, channel, load, withParts, done](const ApiOutcome<StoredGoodsDetailBatch>& r) {
        const StoredGoodsDetailBatch* batch = r.taken();
        if (loads_[channel] != load || !batch) return done.resolve(true);
        QList<qint64> parts;
        for (const StoredGoodsBatchEntry& g : batch->goodsList) {
            if (g.code != 0) continue;
            // One the load's batch brought meanwhile stays (a read copy may point at it).
            if (!hasDetail(channel, g.id)) putDetail(channel, g.id, g.detail);
            if (withParts)
                for (qint64 part : g.detail.partIds())
                    if (!hasDetail(channel, part) && !parts.contains(part)) parts.append(part);
        }
        if (parts.isEmpty()) return done.resolve(true);
        fetchDetailsNow(parts, channel, false).then(this, [done](bool) { done.resolve(true); });
    });
    return done.future();
}

int KeloMenuDatabase::detailCount(int channel) const {
    auto it = details_.find(channel);
    return it == details_.end() ? 0 : int(it->second.size());
}

GoodsDetailInterface KeloMenuDatabase::keloGetGoodsDetail(std::optional<qint64> goodsId,
                                                         const std::optional<QString>& productSn) const {
    GoodsDetailInterface out;
    const StoredGoodsDetail* found = nullptr;
    if (auto it = details_.find(channel_); it != details_.end()) {
        if (goodsId) {
            if (auto d = it->second.constFind(*goodsId); d != it->second.cend()) found = &*d;
        } else if (productSn) {
            // Of the goods holding the bar code, the last in the map's order.
            const QHash<qint64, quint64> none;
            const auto places = places_.find(channel_);
            const QHash<qint64, quint64>& placeOf = places == places_.end() ? none : places->second;
            std::optional<quint64> last;
            for (auto d = it->second.cbegin(); d != it->second.cend(); ++d) {
                if (!d->productSn.contains(*productSn)) continue;
                const quint64 place = placeOf.value(d.key());
                if (!last || place > *last) {
                    last = place;
                    found = &*d;
                }
            }
        }
    }
    if (!found || !*found) {
        out.code = -1;
        if (productSn) out.msg = t().services.menuDatabase.invalidBarcode;
        return out;
    }
    // A copy: callers change it freely, its lists detach from the record then.
    out.data = *found->goods;
    return out;
}

QList<qint64> KeloMenuDatabase::localizeTempGoodsIdsGet() const {
    if (!prefs_) return {};
    const qint64 brand = prefs_->getInt(QStringLiteral("KELO_BRAND_ID")).value_or(0);
    const qint64 store = prefs_->getInt(QStringLiteral("KELO_STORE_ID")).value_or(0);
    const std::optional<QString> text = prefs_->getString(tempGoodsKeyOf(brand, store));
    if (!text) return {};
    auto json = Json::parse(text->toUtf8());
    QList<qint64> ids;
    if (!json || !json->isArray()) {
        qCDebug(lcMenuDatabase) << "the custom-item ids do not read";
        return {};
    }
    for (const Json& v : json->toArray()) {
        if (!v.isInt()) {
            qCDebug(lcMenuDatabase) << "the custom-item ids do not read";
            return {};
        }
        ids.append(v.toInt());
    }
    return ids;
}

void KeloMenuDatabase::localizeTempGoodsIdsSet(const QList<qint64>& ids) {
    if (!prefs_) return;
    const qint64 brand = prefs_->getInt(QStringLiteral("KELO_BRAND_ID")).value_or(0);
    const qint64 store = prefs_->getInt(QStringLiteral("KELO_STORE_ID")).value_or(0);
    Json::Array list;
    for (qint64 id : ids) list.push_back(Json(id));
    if (auto saved = prefs_->setString(tempGoodsKeyOf(brand, store), QString::fromUtf8(Json::write(Json(std::move(list))))); !saved)
        qCDebug(lcMenuDatabase).noquote() << "the custom-item ids are not saved:" << saved.error().message;
}

void KeloMenuDatabase::clearMenuData() {
    cartInfo_.list.clear();
    forgetCartSums();
    cartPriceInfoUpdate();
    lists_.clear();
    listNames_.clear();
    tileShares_.clear();
    menuLoaded_ = false;
}

GoodsAndCateInterface KeloMenuDatabase::keloGoodsAndCateListGet() const {
    if (const GoodsAndCateInterface* list = goodsList(channel_)) {
        // A failed load is handed out as the empty menu it left (no orders,
        // with the reason), not as a failure: the sale then refuses to order.
        GoodsAndCateInterface copy = *list;
        copy.code = 0;
        copy.msg.clear();
        return copy;
    }
    GoodsAndCateInterface none;
    none.code = -1;
    return none;
}

void KeloMenuDatabase::shareAlikeList(int channel) {
    // The two channels of a store often sell the same goods at the same
    // prices: a menu read from an answer equal to the one the other
    // channel's menu was read from (and still is as read) is held once, its
    // lists shared. They are copied on a change, so a change to one
    // channel's menu (a push, a goods dropped) never reaches the other.
    GoodsAndCateInterface& mine = lists_[channel];
    const auto other = lists_.find(channel == kTakeAwayChannel ? kDineInChannel : kTakeAwayChannel);
    if (other == lists_.end() || !mine.fingerprint || other->second.fingerprint != mine.fingerprint) return;
    if (!mine.data || !other->second.data) return;
    freeOnWorker(std::exchange(mine.data->list, {}));
    mine.data = other->second.data;
    // Its long names too: the ones read with the list that goes would hold their texts.
    if (auto names = listNames_.find(other->first); names != listNames_.end()) listNames_[channel] = names->second;
    else listNames_.erase(channel);
}

// The goods list this channel read goes: freeing its records (50,000 of a
// big menu) held the loop for 30-45 ms. The answer it was read from holds it
// until the end of this turn; in the next one, a worker frees what is left
// and hands the pages back, as the end of a load does.
void KeloMenuDatabase::freeOnWorker(QList<GoodsListStruct> list) {
    QTimer::singleShot(0, this, [list = std::move(list)]() mutable {
        runInBackground([list = std::move(list)]() mutable {
            list = {};
            returnFreedMemory();
        });
    });
}

void KeloMenuDatabase::releaseFreedMemory() {
    // The answers of a big menu are read on several threads, whose freed
    // memory the allocator keeps for them: tens of megabytes of a
    // 50,000-goods load stay resident after it. They go back to the system
    // once the details are in, on a worker (a trim walks the whole heap).
    runInBackground(&returnFreedMemory);
}

const GoodsAndCateInterface* KeloMenuDatabase::goodsList(int channel) const {
    auto it = lists_.find(channel);
    return it == lists_.end() ? nullptr : &it->second;
}

void KeloMenuDatabase::orderTypeChange(int orderType) {
    orderType_ = orderType;
    const int next = orderType != 0 ? kDineInChannel : kTakeAwayChannel;
    const bool switched = next != channel_;
    channel_ = next;
    const QHash<qint64, StoredGoodsDetail>& known = details_[channel_];
    // While the channel's details still come, a goods it has no detail of
    // yet is not known to be gone: its line stays as it is.
    const bool coming = detailsComing(channel_);
    auto isKnown = [&](qint64 goodsId) { return coming || known.contains(goodsId); };
    QList<GoodsCartStruct> kept;
    for (const GoodsCartStruct& line : cartInfo_.list) {
        const bool keep = isKnown(line.goodsId) || line.isTempGoods == true || line.uuid.contains(u"-100");
        if (!keep) continue;
        if (line.goodsType == 1 && line.subCartItem) {
            const bool partMissing = std::any_of(line.subCartItem->begin(), line.subCartItem->end(),
                                                 [&](const GoodsCartStruct& p) { return !isKnown(p.goodsId); });
            if (partMissing) continue;
        }
        kept.append(line);
    }
    cartInfo_.list = std::move(kept);
    forgetCartSums();
    // The kept lines take the new channel's prices, pack fees and stock.
    syncCartInfoAfterMqttUpdate();
    cartPriceInfoUpdate();
    if (switched) emit channelChanged(channel_);
}

void KeloMenuDatabase::menuDatabaseClear() {
    menuLoaded_ = false;
    lists_.clear();
    listNames_.clear();
    tileShares_.clear();
    details_.clear();
    places_.clear();
    nextPlace_.clear();
    detailsComing_.clear();
    // Nothing more loads for the cashier who left; a lookup that waited for
    // a list ends with nothing found.
    thenLoads_.clear();
    listComing_.clear();
    for (auto& [channel, waiters] : std::exchange(listWaiters_, {}))
        for (const std::function<void()>& lookUp : waiters) lookUp();
    cartInfo_ = CartListModel::empty();
    forgetCartSums();
    savedCartWaits_ = false;
    judgeSavedCart_ = false;
    // The bag goes with the cashier who signs out: the next cashier's sign-in
    // must not find these lines saved (a restart within one session still
    // does, since it does not pass the sign-in page). A sign-in that lapsed
    // is no sign-out, and a start on the sign-in page follows one or a
    // sign-out that emptied the bag already: the saved bag stays, and the
    // next sign-in gives it back to the same cashier only.
    if (!std::exchange(keepSavedCart_, false)) {
        lostSaleSubmit_.reset();
        if (cartRead_) forgetSavedCarts();
    }
    // The next sign-in reads its store's saved cart (and lost sale) before anything saves.
    cartRead_ = false;
    lostSaleRead_ = false;
    orderType_ = 0;
    tiktokVerifyGoodsMap.clear();
    meituanVerifyGoodsMap.clear();
    cashierDiscountJoinGoods.clear();
    cashierDiscountJoinOrder = AssistantCashierDiscountJoinOrder::none();
}

void KeloMenuDatabase::forgetSavedCarts() {
    // A lost sale of the bag is no longer this terminal's to settle.
    lostSaleSubmit_.reset();
    if (!prefs_) return;
    // The store served now: the empty cart, saved after any save still on its
    // way, so no earlier one lands after it.
    const QString current = cartRead_ ? cartPreferenceKey() : QString();
    if (cartRead_) cacheMenuCartData();
    // A cart saved in an earlier run that this one never read (a start on the
    // sign-in page) belongs to a session that has ended as well, and so does
    // every lost sale saved beside a bag.
    for (const QString& key : prefs_->getKeys()) {
        const bool earlierCart = key.startsWith(u"KELO_LOCALIZE_CARTINFO_") && key != current;
        if (!earlierCart && !key.startsWith(kLostSaleKeyPrefix)) continue;
        if (auto removed = prefs_->remove(key); !removed)
            qCDebug(lcMenuDatabase).noquote() << "a saved cart is not removed:" << removed.error().message;
    }
}

QString KeloMenuDatabase::lostSalePreferenceKey() const {
    return kLostSaleKeyPrefix + QString::number(brandId_) + u'&' + QString::number(storeId_);
}

void KeloMenuDatabase::holdLostSaleSubmit(std::any submit, const QString& text) {
    lostSaleSubmit_ = std::move(submit);
    if (!prefs_ || text.isEmpty()) return;
    // Written at once, after every save of the bag still on its way: a kill
    // right after leaves both on the disk.
    if (Result<void> saved = prefs_->setString(lostSalePreferenceKey(), text); !saved)
        qCWarning(lcMenuDatabase).noquote() << "the lost sale is not saved with the bag:" << saved.error().message;
}

void KeloMenuDatabase::dropLostSaleSubmit() {
    lostSaleSubmit_.reset();
    if (!prefs_ || !prefs_->containsKey(lostSalePreferenceKey())) return;
    if (Result<void> removed = prefs_->remove(lostSalePreferenceKey()); !removed)
        qCWarning(lcMenuDatabase).noquote() << "the settled lost sale is not removed:" << removed.error().message;
}

void KeloMenuDatabase::readSavedLostSale() {
    if (std::exchange(lostSaleRead_, true) || !prefs_ || !readLostSale) return;
    const QString key = lostSalePreferenceKey();
    const std::optional<QString> text = prefs_->getString(key);
    if (!text || text->isEmpty()) return;
    Result<std::any> sale = readLostSale(*text);
    if (!sale) {
        // As a saved cart that does not read: nothing is known of that sale.
        qCWarning(lcMenuDatabase).noquote() << "the saved lost sale does not read, dropped:" << sale.error().message;
        if (auto removed = prefs_->remove(key); !removed)
            qCWarning(lcMenuDatabase).noquote() << "the unread lost sale is not removed:" << removed.error().message;
        return;
    }
    lostSaleSubmit_ = std::move(*sale);
}

void KeloMenuDatabase::setGoodsDetail(int channel, const GoodsDetailModel& detail) {
    StoredGoodsDetail stored = StoredGoodsDetail::of(detail);
    if (!stored) {
        qCWarning(lcMenuDatabase).noquote() << "the detail of goods" << detail.id << "does not read back its own writing";
        return;
    }
    putDetail(channel, detail.id, std::move(stored));
}

void KeloMenuDatabase::putDetail(int channel, qint64 goodsId, StoredGoodsDetail detail, std::optional<quint64> place) {
    // A goods the other channel holds read from the same JSON is held once.
    const int other = channel == kTakeAwayChannel ? kDineInChannel : kTakeAwayChannel;
    if (auto o = details_.find(other); o != details_.end())
        if (auto same = o->second.constFind(goodsId); same != o->second.cend() && same->sameAs(detail)) detail = *same;
    details_[channel].insert(goodsId, std::move(detail));
    QHash<qint64, quint64>& places = places_[channel];
    if (place) places.insert(goodsId, *place);
    else if (!places.contains(goodsId)) places.insert(goodsId, ++nextPlace_[channel]);
}

std::shared_ptr<const QHash<qint64, QString>> KeloMenuDatabase::listNamesOf(int channel) const {
    auto it = listNames_.find(channel);
    return it == listNames_.end() ? nullptr : it->second;
}

void KeloMenuDatabase::dropDetail(int channel, qint64 goodsId) {
    if (auto it = details_.find(channel); it != details_.end()) it->second.remove(goodsId);
    if (auto it = places_.find(channel); it != places_.end()) it->second.remove(goodsId);
}

void KeloMenuDatabase::dropDetails(int channel) {
    details_[channel].clear();
    places_[channel].clear();
    nextPlace_[channel] = 0;
}

bool KeloMenuDatabase::hasDetail(int channel, qint64 goodsId) const {
    auto it = details_.find(channel);
    return it != details_.end() && it->second.contains(goodsId);
}

const GoodsDetailModel* KeloMenuDatabase::goodsDetail(int channel, qint64 goodsId) const {
    auto it = details_.find(channel);
    if (it == details_.end()) return nullptr;
    auto d = it->second.constFind(goodsId);
    return d == it->second.cend() ? nullptr : d->goods.get();
}

void KeloMenuDatabase::setServiceFeeGetFn(std::function<ServiceFeeMap()> fn) { serviceFeeGetFn_ = std::move(fn); }

void KeloMenuDatabase::setCateAndGoodsGetFn(std::function<void(bool)> fn, std::chrono::milliseconds delay) {
    cateAndGoodsGetFn_.cancel();
    cateAndGoodsGetFn_ = Debounced<bool>(fn ? std::move(fn) : [](bool) {}, delay);
}

void KeloMenuDatabase::requestCateAndGoodsRefresh(bool force) { cateAndGoodsGetFn_(force); }

void KeloMenuDatabase::patchGoodsList(int channel, const QList<qint64>& ids, const GoodsAndCateInterface& answer,
                                      bool addNew, QList<qint64>* setMeals, QList<qint64>* keptIds) {
    if (answer.code != 0) return;
    QHash<qint64, GoodsListStruct> fresh;
    QList<qint64> order;
    if (answer.data)
        for (const GoodsListStruct& g : answer.data->list) {
            if (!fresh.contains(g.id)) order.append(g.id);
            fresh.insert(g.id, g);
            if (g.type == 1 && setMeals) setMeals->append(g.id);
        }
    auto slot = lists_.find(channel);
    if (slot == lists_.end() || !slot->second.data) return;
    const QSet<qint64> asked(ids.begin(), ids.end());
    QList<GoodsListStruct> out;
    for (const GoodsListStruct& e : slot->second.data->list) {
        if (!asked.contains(e.id)) {
            out.append(e);
        } else if (auto it = fresh.find(e.id); it != fresh.end()) {
            out.append(*it);
            fresh.erase(it);
        } else {
            dropDetail(channel, e.id);
            if (keptIds) keptIds->removeOne(e.id);
        }
    }
    if (addNew)
        for (qint64 id : order)
            if (auto it = fresh.constFind(id); it != fresh.cend()) out.append(*it);
    slot->second.data->list = std::move(out);
    if (answer.data) slot->second.data->orderUnit = answer.data->orderUnit;
    slot->second.fingerprint = 0;  // no longer the answer's menu
}

namespace {
QString joinedIds(const QList<qint64>& ids) {
    QStringList parts;
    for (qint64 id : ids) parts << QString::number(id);
    return parts.join(u',');
}
}  // namespace

Future<bool> KeloMenuDatabase::keloGoodsDetailSync(const MqttGoodsUpdate& update, int channel) {
    Promise<bool> done;
    auto ids = std::make_shared<QList<qint64>>(update.goodsIds.value_or(QList<qint64>{}));
    auto finish = [this, done, update, channel] {
        auto next = [this, done](bool) {
            keloGoodsDetailSyncNext();
            done.resolve(true);
        };
        if (update.categoryUpdate) keloLocalizeInit(channel, {.onlyCateUpdate = true}).then(this, [next](const Result<BaseApiModel>&) { next(true); });
        else if (update.goodsListUpdate) keloLocalizeInit(channel).then(this, [next](const Result<BaseApiModel>&) { next(true); });
        else next(true);
    };
    if (ids->isEmpty()) {
        finish();
        return done.future();
    }
    const Json::Object query{{QStringLiteral("channel"), Json(qint64(channel))},
                             {QStringLiteral("goodsIds"), Json(joinedIds(*ids))}};
    CheckstandApi().goodsAndCateListGet(query, false, priceTiles).then(this, [this, ids, channel, finish](const ApiOutcome<GoodsAndCateInterface>& r) {
        auto setMeals = std::make_shared<QList<qint64>>();
        if (const GoodsAndCateInterface* a = r.answer()) patchGoodsList(channel, QList<qint64>(*ids), *a, true, setMeals.get(), ids.get());
        localizeGoodsDetail(*ids, channel).then(this, [this, channel, setMeals, finish](bool) {
            auto afterPending = [this, channel, setMeals, finish](bool) {
                fetchSetMealParts(*setMeals, channel);
                finish();
            };
            if (pendingDetailIds_.isEmpty()) return afterPending(true);
            fetchDetailBatch(pendingDetailIds_, channel, true).then(this, afterPending);
        });
    });
    return done.future();
}

void KeloMenuDatabase::keloGoodsDetailSyncNext() {
    const QHash<qint64, StoredGoodsDetail>& map = details_[channel_];
    // While the channel's details still come, a goods it has no detail of
    // yet is not known to be gone: its line stays.
    const bool coming = detailsComing(channel_);
    auto known = [&](qint64 goodsId) { return coming || map.contains(goodsId); };
    QList<GoodsCartStruct> kept;
    for (const GoodsCartStruct& line : cartInfo_.list) {
        if (line.goodsId != -100 && !known(line.goodsId)) continue;
        if (line.goodsType == 1 && line.subCartItem &&
            std::any_of(line.subCartItem->begin(), line.subCartItem->end(),
                        [&](const GoodsCartStruct& p) { return !known(p.goodsId); }))
            continue;
        kept.append(line);
    }
    cartInfo_.list = std::move(kept);
    forgetCartSums();
    syncCartInfoAfterMqttUpdate();
    cartPriceInfoUpdate();
    requestCateAndGoodsRefresh(true);
}

Future<bool> KeloMenuDatabase::keloGoodsStockSync(const MqttGoodsStockUpdate& update, int channel) {
    const QList<MqttGoodsStockItem> items = update.goodsStock.value_or(QList<MqttGoodsStockItem>{});
    QList<qint64> ids;
    for (const MqttGoodsStockItem& i : items) ids.append(i.goodsId);
    const Json::Object query{{QStringLiteral("channel"), Json(qint64(channel))},
                             {QStringLiteral("goodsIds"), Json(joinedIds(ids))}};
    Promise<bool> done;
    CheckstandApi().goodsAndCateListGet(query, false, priceTiles).then(this, [this, ids, items, channel, done](const ApiOutcome<GoodsAndCateInterface>& r) {
        if (const GoodsAndCateInterface* a = r.answer()) patchGoodsList(channel, ids, *a, false, nullptr, nullptr);
        localizeGoodsDetail(ids, channel).then(this, [this, items, channel, done](bool) {
            for (const MqttGoodsStockItem& item : items) {
                const GoodsDetailModel* g = goodsDetail(channel, item.goodsId);
                if (!g || !g->spec) continue;
                for (const GoodsDetailSpecData& s : *g->spec)
                    if (s.specId == item.specId && s.stockType == 1 && s.stock <= 0) cartPriceInfoUpdate();
            }
            requestCateAndGoodsRefresh(true);
            done.resolve(true);
        });
    });
    return done.future();
}

void KeloMenuDatabase::keloCartListUnNumberedNameUpdate(const QString& name) {
    // Open-item numbers from 100 up have three digits: the whole number stays.
    for (GoodsCartStruct& line : cartInfo_.list)
        if (line.goodsId == -100) line.goodsName = zeroAdd(QString::number(line.specId)) + name;
}

void KeloMenuDatabase::changingCartOnPurpose() {
    if (savedCartWaiting()) takeSavedCart();
    cartRead_ = true;
}

void KeloMenuDatabase::takeSavedCartNow() {
    if (savedCartWaiting()) takeSavedCart();
}

void KeloMenuDatabase::takeSavedCart() {
    savedCartWaits_ = false;
    restoreSavedCart();
    // Only lines read back are judged: an empty saved bag leaves the cart to
    // the usual pricing once the details are in (a table's fee among it).
    judgeSavedCart_ = !cartInfo_.list.isEmpty();
    // Told after the change under way (an add that read it first) is done.
    if (!cartInfo_.list.isEmpty())
        QMetaObject::invokeMethod(this, [this] { emit savedCartRestored(); }, Qt::QueuedConnection);
}

QList<GoodsCartStruct> KeloMenuDatabase::linesNotSold() const {
    QList<GoodsCartStruct> out;
    for (const GoodsCartStruct& line : cartInfo_.list) {
        if (line.goodsId == -100) continue;
        const GoodsDetailModel* d = goodsDetail(channel_, line.goodsId);
        // A custom item made at this terminal may be known to one channel only.
        if (!d && line.isTempGoods == true) continue;
        const bool specKnown = d && d->spec &&
                               std::any_of(d->spec->begin(), d->spec->end(),
                                           [&](const GoodsDetailSpecData& s) { return s.specId == line.specId; });
        const bool partGone = line.goodsType == 1 && line.subCartItem &&
                              std::any_of(line.subCartItem->begin(), line.subCartItem->end(),
                                          [&](const GoodsCartStruct& p) { return !hasDetail(channel_, p.goodsId); });
        if (!specKnown || partGone) out.append(line);
    }
    return out;
}

void KeloMenuDatabase::syncCartInfoAfterMqttUpdate() {
    // Every line is priced again from its details.
    forgetCartSums();
    QSet<qint64> gone;
    for (GoodsCartStruct& line : cartInfo_.list) {
        if (line.goodsId == -100) continue;
        const GoodsDetailModel* d = goodsDetail(channel_, line.goodsId);
        const bool specKnown = d && d->spec &&
                               std::any_of(d->spec->begin(), d->spec->end(),
                                           [&](const GoodsDetailSpecData& s) { return s.specId == line.specId; });
        if (!specKnown) {
            if (!d && detailsComing(channel_)) continue;  // its detail is still coming
            // A custom item made at this terminal may be known to one channel
            // only; switching the order type keeps it as it is.
            if (line.isTempGoods != true || hasDetail(channel_, line.goodsId)) gone.insert(line.id);
            continue;
        }
        GoodsDetailModel g = *d;
        const Json::Object req = line.reqParams.value_or(Json::Object{});
        auto listOf = [&req]<typename T>(QStringView key, T*) {
            QList<T> out;
            for (const auto& [k, v] : req)
                if (k == key && v.isArray())
                    for (const Json& item : v.toArray())
                        if (auto r = T::fromJson(item)) out.append(*r);
            return out;
        };
        QList<SetMealSelectedInfo> optional = listOf(u"optionalGoodsCart", static_cast<SetMealSelectedInfo*>(nullptr));
        const QList<SetMealSelectedInfo> fixed = listOf(u"fixedGoodsCart", static_cast<SetMealSelectedInfo*>(nullptr));
        if (g.isSetMeal()) {
            QHash<qint64, double> markUp, addOnPrice;
            for (const GoodsCombinationStruct& group : g.appOptionalGoods.value_or(QList<GoodsCombinationStruct>{}))
                for (const GoodsDetailModel& part : group.goodsInfo) {
                    markUp.insert(part.id, part.priceMarkup.value_or(0));
                    for (const GoodsExtraList& l : part.ingredientList.value_or(QList<GoodsExtraList>{}))
                        for (const GoodsExtraStruct& v : l.values) addOnPrice.insert(v.id, v.price);
                }
            for (SetMealSelectedInfo& part : optional) {
                part.priceMarkup = markUp.value(part.goodsId, 0);
                if (part.ingredientStruct)
                    for (GoodsCartExtra& e : *part.ingredientStruct)
                        if (addOnPrice.contains(e.id)) e.price = addOnPrice.value(e.id);
            }
        }
        UuidCalculatorRes uuid;
        uuid.uuid = line.uuid;
        uuid.specId = line.specId;
        uuid.attrStruct = listOf(u"attrStruct", static_cast<GoodsCartExtra*>(nullptr));
        uuid.ingredientStruct = listOf(u"ingredientStruct", static_cast<GoodsCartExtra*>(nullptr));
        for (GoodsCartExtra& e : uuid.ingredientStruct)
            for (const GoodsExtraList& l : g.ingredientList.value_or(QList<GoodsExtraList>{}))
                for (const GoodsExtraStruct& v : l.values)
                    if (v.id == e.id) e.price = v.price;
        auto rebuilt = localizeNewGoodsToCart(g, line.md5, optional, line.randomSalt, req, fixed, uuid);
        if (!rebuilt) continue;  // a line that cannot be priced anew stays as it was
        const Json* specName = nullptr;
        for (const auto& [k, v] : req)
            if (k == u"specName") specName = &v;
        rebuilt->id = line.id;
        rebuilt->uuid = line.uuid;
        // A set meal's parts keep their ids too, part for part, as long as
        // they are the same goods: a rebuild that changes nothing leaves the
        // line as it was.
        if (rebuilt->subCartItem && line.subCartItem && rebuilt->subCartItem->size() == line.subCartItem->size())
            for (qsizetype i = 0; i < line.subCartItem->size(); ++i)
                if ((*rebuilt->subCartItem)[i].goodsId == (*line.subCartItem)[i].goodsId)
                    (*rebuilt->subCartItem)[i].id = (*line.subCartItem)[i].id;
        if (specName && specName->isString()) rebuilt->specName = specName->toString();
        // The item discount stays on the line; its reduction follows the new
        // unit price.
        rebuilt->goodsCashDiscountInfo = line.goodsCashDiscountInfo;
        const auto entries = selectedGoodsDiscountGet(line.md5);
        rebuilt->cashDiscountPrice =
            entries.isEmpty() ? line.cashDiscountPrice : goodsCashDiscountPriceCalc(entries, rebuilt->unitPrice);
        line = std::move(*rebuilt);
    }
    if (!gone.isEmpty() && !cartInfo_.onPaying.value_or(false))
        cartInfo_.list.removeIf([&gone](const GoodsCartStruct& line) { return gone.contains(line.id); });
}

}  // namespace kelo

#include "moc_kelo_menu_database.cpp"
