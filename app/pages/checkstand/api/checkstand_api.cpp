#include "pages/checkstand/api/checkstand_api.h"
#include "pages/checkstand/models/menu_fingerprint.h"

#include "i18n/translations.h"
#include "request/api_call.h"
#include "request/kelo_http_manager.h"
#include "request/store_change.h"
#include "router/navigator.h"
#include "utils/json/json_items.h"

#include <QLoggingCategory>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <type_traits>
#include <vector>

Q_LOGGING_CATEGORY(lcCheckstandApi, "kelo.checkstand_api")

namespace kelo {

namespace {

template <typename T>
struct CheckstandEnvelopeEx : std::false_type {};
template <typename P>
struct CheckstandEnvelopeEx<BaseApiModelEx<P>> : std::true_type {
    // The payload's reader, its failures named from the envelope down like
    // those of the declared envelopes.
    static Result<BaseApiModelEx<P>> read(const Json& answer) {
        return BaseApiModelEx<P>::fromJson(answer, [](const Json& data) -> Result<P> {
            Result<P> payload = P::fromJson(data);
            if (!payload) {
                Error error = payload.error();
                error.message = QLatin1StringView("BaseApiModelEx.data: ") + error.message;
                return error;
            }
            return payload;
        });
    }
};

// Reads an answer with T's reader. No body, or a body that does not read, is
// an error of the call; the failing key path goes to the log.
template <typename T>
Result<T> readAnswer(const QString& path, const std::optional<Json>& answer) {
    if (!answer) {
        qCWarning(lcCheckstandApi).noquote() << path << "answered without a body";
        return Error::type(QStringLiteral("no answer from ") + path);
    }
    Result<T> read = [&] {
        if constexpr (CheckstandEnvelopeEx<T>::value)
            return CheckstandEnvelopeEx<T>::read(*answer);
        else
            return T::fromJson(*answer);
    }();
    if (!read) qCWarning(lcCheckstandApi).noquote() << path << "answer unreadable:" << read.error().message;
    return read;
}

// One request, its answer read with `read` where it was parsed (a worker
// thread for a large one), as one of the three outcomes: a change tells its
// own lost answer (`told` byCaller), a read leaves it to the client.
template <typename T, typename Read>
Future<ApiOutcome<T>> outcomeRead(const QString& path, KeloHttpMethod method, const Json& data, const Json::Object& query,
                                  bool showMsg, LostAnswerTold told, Read read,
                                  std::shared_ptr<const JsonItems> items = nullptr) {
    using Envelope = api_detail::EnvelopeRead<T>;
    return KeloHttpManager::instance()
        .requestReadOutcome<Envelope>(path, method, data, query, showMsg, told,
                                      [read](const std::optional<Json>& answer) {
                                          Envelope out;
                                          out.read = read(answer);
                                          api_detail::readEnvelopeHead(answer, out.hasCode, out.code, out.msg);
                                          return out;
                                      },
                                      std::move(items))
        .map([path, showMsg, told](const std::pair<HttpOutcome, Envelope>& r) {
            return api_detail::outcomeOf<T>(path, r.first, r.second, showMsg, told);
        });
}

// A request that only asks: a lost answer is the client's to tell.
template <typename T>
Future<ApiOutcome<T>> askCall(const char* path, KeloHttpMethod method, const Json::Object& fields, bool showMsg = true) {
    const QString at = QLatin1StringView(path);
    const bool get = method == KeloHttpMethod::get;
    return outcomeRead<T>(at, method, get ? Json() : Json(fields), get ? fields : Json::Object(), showMsg,
                          LostAnswerTold::byClient, [at](const std::optional<Json>& answer) { return readAnswer<T>(at, answer); });
}

template <typename T>
Future<ApiOutcome<T>> getCall(const char* path, const Json::Object& query = {}, bool showMsg = true) {
    return askCall<T>(path, KeloHttpMethod::get, query, showMsg);
}

// A request that changes the server cart or redeems a code, as `change` declares it.
template <typename T>
Future<ApiOutcome<T>> changeCall(const StoreChange& change, const Json::Object& body, bool showMsg = true) {
    const QString at = change.path();
    return outcomeRead<T>(at, change.method(), Json(body), {}, showMsg, LostAnswerTold::byCaller,
                          [at](const std::optional<Json>& answer) { return readAnswer<T>(at, answer); });
}

Json::Object oneKey(const char* key, Json value) { return {{QLatin1StringView(key), std::move(value)}}; }

// The goods list's own message: the bare text for any answer whose code is
// neither success nor the empty menu (an answer without a code included).
std::optional<QString> goodsListMessage(const std::optional<Json>& answer) {
    if (!answer) return std::nullopt;
    const Json& code = (*answer)[u"code"];
    const Json& msg = (*answer)[u"msg"];
    const bool quiet = code.isInt() && (code.toInt() == 0 || code.toInt() == CheckstandApi::kNoGoodsCode);
    if (quiet || !msg.isString()) return std::nullopt;
    return msg.toString();
}

// The answer without the records of its list at `key` in "data" (an empty
// list in their place), and those records; no such list: none.
std::optional<std::pair<Json, const Json::Array*>> splitRecords(const Json& answer, QStringView key) {
    const Json* data = answer.find(u"data");
    const Json* list = data ? data->find(key) : nullptr;
    if (!list || !list->isArray()) return std::nullopt;
    Json::Object envelope;
    for (const Json::Member& m : answer.toObject()) {
        if (m.first != u"data") {
            envelope.push_back(m);
            continue;
        }
        Json::Object rest;
        for (const Json::Member& d : data->toObject()) rest.emplace_back(d.first, d.first == key ? Json(Json::Array{}) : d.second);
        envelope.emplace_back(m.first, Json(std::move(rest)));
    }
    return std::pair<Json, const Json::Array*>{Json(std::move(envelope)), &list->toArray()};
}

// A record of the goods list read into `into`, a goods just made, in its
// place in the list; its price is required.
bool readGoodsRecord(const Json& record, GoodsListStruct& into, Error& error) {
    const Json* price = record.isObject() ? record.find(u"minPrice") : nullptr;
    if (!price || !price->isNumber()) {
        error = Error::type(QStringLiteral("GoodsListStruct.minPrice: missing"));
        return false;
    }
    return json::readInto(GoodsListStruct::jsonModel(), record, &into, error);
}

// The records of a large goods list, each read into its place as the answer
// is parsed, on the parse's threads, straight from the text: the tree of
// 50,000 records (about 190 MB) beside the goods read from it was the most
// memory a menu load ever took, and making each record's tree and reading it
// most of the list's time.
struct GoodsRecords {
    QList<GoodsListStruct> goods;
    GoodsListStruct* places = nullptr;
    bool begun = false;
    // Each record's text, fingerprinted where it was read; a record read
    // through its tree instead leaves the list without one.
    std::vector<quint64> texts;
    std::atomic<bool> untold = false;
    std::mutex failedLock;
    std::optional<std::pair<qsizetype, QString>> failed;  // the first record that does not read, and why
    bool inOrder = false;  // the records come one after the other, each made as it comes

    // In order, each place is made as its record comes: within the room
    // reserved for a known count, else the list grows, moved by the
    // allocator's remap and not copied (its records are relocatable).
    GoodsListStruct& place(qsizetype index) {
        if (inOrder && goods.size() == index) {
            goods.emplace_back();
            places = goods.data();
            if (texts.size() == std::size_t(index)) texts.push_back(0);
        }
        return places[index];
    }

    static std::shared_ptr<const JsonItems> items(const std::shared_ptr<GoodsRecords>& records) {
        auto items = std::make_shared<JsonItems>();
        items->path = {"data", "list"};
        items->begin = [records](qsizetype count) {
            records->begun = true;
            records->goods.reserve(count);  // exactly: a resize alone asks for a third more
            records->goods.resize(count);
            records->places = records->goods.data();
            records->texts.assign(std::size_t(count), 0);
        };
        // Read in order, each record is made as it comes: the tens of
        // megabytes of records grow as the answer's text is handed back.
        items->beginInOrder = [records](qsizetype count) {
            records->begun = true;
            records->inOrder = true;
            if (count < 0) return;  // found as the text is read
            records->goods.reserve(count);
            records->places = records->goods.data();
            records->texts.assign(std::size_t(count), 0);
        };
        items->take = [records](qsizetype index, Json&& record) {
            records->untold = true;
            Error error;
            const bool read = readGoodsRecord(record, records->place(index), error);
            record = Json();
            if (read) return;
            const std::lock_guard lock(records->failedLock);
            if (!records->failed || records->failed->first > index) records->failed = {index, error.message};
        };
        // Most records read straight from the answer's text, no tree made of
        // them, each by the one before it (whose members it mostly repeats);
        // one that does not is parsed and read as above, for its error.
        items->read = [records](qsizetype index, json::TextReader& record) {
            GoodsListStruct& into = records->place(index);
            const qsizetype from = record.position();
            const GoodsListStruct* before = index > 0 ? &records->places[index - 1] : nullptr;
            if (json::readTextInto(GoodsListStruct::jsonModel(), record, &into, before)) {
                records->texts[std::size_t(index)] = textFingerprint(record.textSince(from));
                return true;
            }
            into = GoodsListStruct{};
            return false;
        };
        return items;
    }
};

Error unreadableRecord(const QString& path, qsizetype index, const QString& why) {
    const QString message =
        QStringLiteral("GoodsAndCateInterface.data: GoodsAndCateModel.list: [%1]: %2").arg(index).arg(why);
    qCWarning(lcCheckstandApi).noquote() << path << "answer unreadable:" << message;
    return Error::type(message);
}

// The goods list: from its records read as the answer was parsed (`records`
// begun, the answer's list then empty), else from the answer's own list; a
// record that does not read fails the whole read.
Result<GoodsAndCateInterface> readGoodsListAnswer(const QString& path, const std::optional<Json>& answer,
                                                  GoodsRecords& records) {
    // A menu read from a whole tree is fingerprinted from the tree, one read
    // record by record from the rest of the answer and each record's text
    // (the two roads give one answer two fingerprints: a menu read one road
    // is never taken for one read the other, and only loses its sharing).
    auto whole = [&answer](Result<GoodsAndCateInterface> read) {
        if (read && answer) read->fingerprint = jsonFingerprint(*answer) | 1;
        return read;
    };
    std::optional<std::pair<Json, const Json::Array*>> split = answer ? splitRecords(*answer, u"list") : std::nullopt;
    if (!split) return whole(readAnswer<GoodsAndCateInterface>(path, answer));
    Result<GoodsAndCateInterface> read = readAnswer<GoodsAndCateInterface>(path, split->first);
    if (!read || !read->data) return whole(std::move(read));
    const Json::Array& list = *split->second;
    if (records.begun && list.empty()) {
        if (records.failed) return unreadableRecord(path, records.failed->first, records.failed->second);
        read->data->list = std::move(records.goods);
        records.places = nullptr;
        if (!records.untold) {
            quint64 h = jsonFingerprint(split->first, 2);
            for (quint64 text : records.texts) h = foldedFingerprint(h, text);
            read->fingerprint = h | 1;
        }
        return read;
    }
    // An answer parsed whole: its goods outlive its tree by the menu's life.
    json::OwnTexts own;
    QList<GoodsListStruct>& goods = read->data->list;
    goods.resize(qsizetype(list.size()));
    for (qsizetype i = 0; i < qsizetype(list.size()); ++i) {
        Error error;
        if (!readGoodsRecord(list[size_t(i)], goods[i], error)) return unreadableRecord(path, i, error.message);
    }
    return whole(std::move(read));
}

// The goods list read where it was parsed, with the message to show and
// the envelope's code and message.
struct GoodsListAnswer {
    Result<GoodsAndCateInterface> list;
    std::optional<QString> message;
    bool hasCode = false;
    qint64 code = 0;
    std::optional<QString> msg;
};

}  // namespace

Future<ApiOutcome<GoodsAndCateInterface>> CheckstandApi::goodsAndCateListGet(
    const Json::Object& query, bool showToast, std::function<void(QList<GoodsListStruct>&)> prepareList) const {
    const QString path = QStringLiteral("api/store/v1/assistant/goods/get-list");
    auto records = std::make_shared<GoodsRecords>();
    return KeloHttpManager::instance()
        .requestReadOutcome<GoodsListAnswer>(
            path, KeloHttpMethod::get, {}, query, false, LostAnswerTold::byClient,
            [path, prepareList, records](const std::optional<Json>& answer) {
                GoodsListAnswer read{readGoodsListAnswer(path, answer, *records), goodsListMessage(answer)};
                if (prepareList && read.list && read.list->data) prepareList(read.list->data->list);
                api_detail::readEnvelopeHead(answer, read.hasCode, read.code, read.msg);
                return read;
            },
            GoodsRecords::items(records))
        .map([path, showToast](const std::pair<HttpOutcome, GoodsListAnswer>& r) {
            const GoodsListAnswer& answer = r.second;
            if (showToast && answer.message)
                if (Navigator* nav = Global::navigator()) nav->showToast(*answer.message);
            api_detail::EnvelopeRead<GoodsAndCateInterface> read;
            read.read = answer.list;
            read.hasCode = answer.hasCode;
            read.code = answer.code;
            read.msg = answer.msg;
            ApiOutcome<GoodsAndCateInterface> out = api_detail::outcomeOf<GoodsAndCateInterface>(
                path, r.first, std::move(read), false, LostAnswerTold::byClient);
            // A menu that is not read is told in the list's own words: the
            // client's text of its failure, or what did not read in a list
            // that came whole.
            if (const Unknown* lost = out.unknown()) {
                if (lost->answerUnread && !answer.list)
                    return ApiOutcome<GoodsAndCateInterface>::unknown(
                        {.told = t().feedback.dataParseFailed(answer.list.error().message), .answerUnread = true});
                if (!lost->answerUnread && answer.message)
                    return ApiOutcome<GoodsAndCateInterface>::unknown({.told = *answer.message});
            }
            return out;
        });
}

Future<ApiOutcome<GoodsDetailInterface>> CheckstandApi::goodsDetailGet(const Json::Object& query,
                                                                       std::optional<bool> showMsg) const {
    return getCall<GoodsDetailInterface>("api/store/v1/assistant/goods/get-one", query, showMsg.value_or(true));
}

Future<ApiOutcome<GoodsDetailBatchInterface>> CheckstandApi::goodsDetailBatchGet(const Json::Object& body) const {
    return askCall<GoodsDetailBatchInterface>("api/store/v1/assistant/goods/get-batch-one", KeloHttpMethod::post, body);
}

Future<ApiOutcome<StoredGoodsDetailBatch>> CheckstandApi::goodsDetailBatchGetStored(
    const Json::Object& body, std::shared_ptr<const QHash<qint64, QString>> listNames, TileShares tiles) const {
    const QString path = QStringLiteral("api/store/v1/assistant/goods/get-batch-one");
    return outcomeRead<StoredGoodsDetailBatch>(
        path, KeloHttpMethod::post, Json(body), {}, true, LostAnswerTold::byClient,
        [path, listNames, tiles = std::move(tiles)](const std::optional<Json>& answer) -> Result<StoredGoodsDetailBatch> {
            // The details outlive the answer's tree by the menu's life.
            json::OwnTexts own;
            Result<GoodsDetailBatchInterface> read = readAnswer<GoodsDetailBatchInterface>(path, answer);
            if (!read) return read.error();
            StoredGoodsDetailBatch out;
            out.code = read->code;
            out.msg = read->msg;
            if (!read->data) return out;
            // The entries are read in the order of the answer's records, so
            // each detail is kept with the goods object it was read from.
            const Json* list = answer ? (*answer)[u"data"].find(u"goodsList") : nullptr;
            const Json::Array* records = list && list->isArray() ? &list->toArray() : nullptr;
            out.goodsList.reserve(read->data->goodsList.size());
            for (qsizetype i = 0; i < read->data->goodsList.size(); ++i) {
                GoodsBatchResp& g = read->data->goodsList[i];
                StoredGoodsDetail detail;
                if (g.code == 0) {
                    if (listNames)
                        if (auto name = listNames->constFind(g.id); name != listNames->cend() && *name == g.goods.name)
                            g.goods.name = *name;
                    tiles.shareInto(g.goods);
                    const Json* from = records && size_t(i) < records->size() ? (*records)[size_t(i)].find(u"goods") : nullptr;
                    detail = from ? StoredGoodsDetail::read(std::move(g.goods), *from) : StoredGoodsDetail::of(g.goods);
                }
                out.goodsList.append({g.code, g.id, std::move(detail)});
            }
            return out;
        });
}

namespace {

using namespace Qt::StringLiterals;

// The server cart's changes. A lost add or count change is settled by the
// sale's server cart read back (the line of the md5 sent, its units those it
// held at the send with the change applied); a cart that other terminals
// fill too (a served table's) tells such a count and takes it for no proof.
const StoreChange kCartAdd{KeloHttpMethod::post, u"api/store/v1/assistant/cart/add"_s, Settle::byRecordRead,
                           u"the line of the md5 sent, read back in the sale's own server cart with the units sent "
                           u"added to those it held at the send"_s};
const StoreChange kCartBatchAdd{KeloHttpMethod::post, u"api/store/v1/assistant/cart/batch-add"_s, Settle::byRecordRead,
                                u"the sale's server cart read back after the post: the lines sent found in it, "
                                u"nothing posted again on top of them unread"_s};
const StoreChange kCartAddSub{KeloHttpMethod::post, u"api/store/v1/assistant/cart/cartAddSub"_s, Settle::byRecordRead,
                              u"the line read back in the sale's own server cart with the change sent applied to the "
                              u"units it held at the send"_s};
const StoreChange kCartRemove{KeloHttpMethod::post, u"api/store/v1/assistant/cart/remove"_s, Settle::safeToResend,
                              u"a line already gone is no error: the store changes nothing; the bag is read back"_s};
const StoreChange kCartEmpty{KeloHttpMethod::post, u"api/store/v1/assistant/cart/empty-cart"_s, Settle::safeToResend,
                             u"it empties the cart: a second one leaves it empty"_s};
// A redeemed code reads the same whichever terminal redeemed it.
const StoreChange kCouponConfirm{KeloHttpMethod::post,
                                 u"api/store/v1/assistant/member/assistantMemberCouponConfirmVerify"_s,
                                 Settle::toldUnknown,
                                 u"a redeemed coupon shows not who redeemed it: told unknown, its code read before a "
                                 u"second try"_s};
const StoreChange kMallConfirm{KeloHttpMethod::post, u"api/application/v1/creditShop/confirm-verify"_s,
                               Settle::toldUnknown,
                               u"a redeemed points-mall order shows not who redeemed it: told unknown, its code read "
                               u"before a second try"_s};

}  // namespace

Future<ApiOutcome<CartListInterface>> CheckstandApi::cartListPost(const Json::Object& body, bool showMsg) const {
    return askCall<CartListInterface>("api/store/v1/assistant/cart/get-list-post", KeloHttpMethod::post, body, showMsg);
}

Future<ApiOutcome<BaseApiModelEx<Json>>> CheckstandApi::goodsAddToCart(const Json::Object& body) const {
    return changeCall<BaseApiModel>(kCartAdd, body).map([](const ApiOutcome<BaseApiModel>& r) {
        return r.mapAnswer([](const BaseApiModel& m) {
            BaseApiModelEx<Json> out;
            out.code = m.code;
            out.msg = m.msg;
            return out;
        });
    });
}

Future<ApiOutcome<BaseApiModel>> CheckstandApi::goodsBatchAddToCart(const Json::Object& body) const {
    return changeCall<BaseApiModel>(kCartBatchAdd, body);
}

Future<ApiOutcome<BaseApiModel>> CheckstandApi::goodsAddMinusFromCart(const Json::Object& body) const {
    return changeCall<BaseApiModel>(kCartAddSub, body, false);
}

Future<ApiOutcome<BaseApiModel>> CheckstandApi::cartGoodsRemove(const Json::Object& body) const {
    return changeCall<BaseApiModel>(kCartRemove, body);
}

Future<ApiOutcome<BaseApiModel>> CheckstandApi::cartGoodsEmpty(std::optional<qint64> cartType,
                                                               std::optional<qint64> deskId) const {
    Json::Object body = oneKey("channel", 0);
    if (deskId) {
        body.emplace_back(QStringLiteral("deskId"), *deskId);
        body.emplace_back(QStringLiteral("cartType"), cartType.value_or(0));
    }
    return changeCall<BaseApiModel>(kCartEmpty, body);
}

Future<ApiOutcome<CartGoodsCheckInterface>> CheckstandApi::cartGoodsCheck() const {
    return getCall<CartGoodsCheckInterface>("api/store/v1/assistant/cart/check-goods", oneKey("channel", 0));
}

Future<ApiOutcome<BaseApiModelEx<GetStoreMustPlanResp>>> CheckstandApi::storeMustPlanGet(const Json::Object& query) const {
    return getCall<BaseApiModelEx<GetStoreMustPlanResp>>("api/store/v1/assistant/cart/get-store-must-plan", query);
}

Future<ApiOutcome<BaseApiModelEx<UnNumberedGoodsConfig>>> CheckstandApi::unNumberedGoodsConfig() const {
    return getCall<BaseApiModelEx<UnNumberedGoodsConfig>>("api/store/v1/assistant/setting/noGoodsSetting");
}

Future<ApiOutcome<BaseApiModelEx<AssistantMemberCouponVerifyDetailResp>>> CheckstandApi::couponVerifyDetailGet(
    const QString& verifyCode, bool showMsg) const {
    return getCall<BaseApiModelEx<AssistantMemberCouponVerifyDetailResp>>(
        "api/store/v1/assistant/member/assistantMemberCouponVerifyDetail", oneKey("verifyCode", verifyCode), showMsg);
}

Future<ApiOutcome<BaseApiModel>> CheckstandApi::couponConfirmVerify(const Json::Object& body) const {
    return changeCall<BaseApiModel>(kCouponConfirm, body);
}

Future<ApiOutcome<BaseApiModelEx<CreditShopVerifyDetailResp>>> CheckstandApi::verifyDetailGet(const QString& verifyCode,
                                                                                              bool showMsg) const {
    return getCall<BaseApiModelEx<CreditShopVerifyDetailResp>>("api/application/v1/creditShop/verify-detail",
                                                               oneKey("verifyCode", verifyCode), showMsg);
}

Future<ApiOutcome<BaseApiModel>> CheckstandApi::confirmMallVerify(const Json::Object& body) const {
    return changeCall<BaseApiModel>(kMallConfirm, body);
}

Future<ApiOutcome<TiktokVerifyGoodsLsInterface>> CheckstandApi::tiktokVerifyGoodsLiSearch(const Json::Object& query) const {
    return getCall<TiktokVerifyGoodsLsInterface>("api/sale/v1/douyinVerify/saleCertificatePrepare", query);
}

Future<ApiOutcome<BaseApiModelEx<MeituanVerifyPrepareResp>>> CheckstandApi::meituanVerifyGoodsLsSearch(
    const QString& code) const {
    // The prepare only reads the coupon: nothing is redeemed before the submit.
    return askCall<BaseApiModelEx<MeituanVerifyPrepareResp>>("api/sale/v1/meituan/tuangou/meituanCouponPrepare",
                                                             KeloHttpMethod::post, oneKey("code", code));
}

}  // namespace kelo
