#include "pages/checkstand/api/checkstand_api.h"
#include "pages/checkstand/models/menu_fingerprint.h"

#include "request/kelo_http_manager.h"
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

// A large answer (the goods list, a batch of details) is read off the UI thread.
template <typename T>
Future<Result<T>> sendCall(const QString& path, KeloHttpMethod method, const Json::Object& fields,
                           bool showMsg = true) {
    const bool get = method == KeloHttpMethod::get;
    return KeloHttpManager::instance().requestRead<Result<T>>(
        path, method, get ? Json() : Json(fields), get ? fields : Json::Object(), showMsg,
        [path](const std::optional<Json>& answer) { return readAnswer<T>(path, answer); });
}

template <typename T>
Future<Result<T>> postCall(const char* path, const Json::Object& body, bool showMsg = true) {
    return sendCall<T>(QLatin1StringView(path), KeloHttpMethod::post, body, showMsg);
}

template <typename T>
Future<Result<T>> getCall(const char* path, const Json::Object& query = {}, bool showMsg = true) {
    return sendCall<T>(QLatin1StringView(path), KeloHttpMethod::get, query, showMsg);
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

    GoodsListStruct& place(qsizetype index) {
        if (inOrder && goods.size() == index) goods.emplace_back();  // within the room reserved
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

// The goods list read where it was parsed, with the message to show.
struct GoodsListAnswer {
    Result<GoodsAndCateInterface> list;
    std::optional<QString> message;
};

}  // namespace

Future<Result<GoodsAndCateInterface>> CheckstandApi::goodsAndCateListGet(
    const Json::Object& query, bool showToast, std::function<void(QList<GoodsListStruct>&)> prepareList) const {
    const QString path = QStringLiteral("api/store/v1/assistant/goods/get-list");
    auto records = std::make_shared<GoodsRecords>();
    return KeloHttpManager::instance()
        .requestRead<GoodsListAnswer>(path, KeloHttpMethod::get, {}, query, false,
                                      [path, prepareList, records](const std::optional<Json>& answer) {
                                          GoodsListAnswer read{readGoodsListAnswer(path, answer, *records), goodsListMessage(answer)};
                                          if (prepareList && read.list && read.list->data) prepareList(read.list->data->list);
                                          return read;
                                      },
                                      GoodsRecords::items(records))
        .map([showToast](const GoodsListAnswer& answer) {
            if (showToast && answer.message)
                if (Navigator* nav = Global::navigator()) nav->showToast(*answer.message);
            return answer.list;
        });
}

Future<Result<GoodsDetailInterface>> CheckstandApi::goodsDetailGet(const Json::Object& query,
                                                                   std::optional<bool> showMsg) const {
    return getCall<GoodsDetailInterface>("api/store/v1/assistant/goods/get-one", query, showMsg.value_or(true));
}

Future<Result<GoodsDetailBatchInterface>> CheckstandApi::goodsDetailBatchGet(const Json::Object& body) const {
    const QString path = QStringLiteral("api/store/v1/assistant/goods/get-batch-one");
    return KeloHttpManager::instance().requestRead<Result<GoodsDetailBatchInterface>>(
        path, KeloHttpMethod::post, Json(body), {}, true,
        [path](const std::optional<Json>& answer) { return readAnswer<GoodsDetailBatchInterface>(path, answer); });
}

Future<Result<StoredGoodsDetailBatch>> CheckstandApi::goodsDetailBatchGetStored(
    const Json::Object& body, std::shared_ptr<const QHash<qint64, QString>> listNames) const {
    const QString path = QStringLiteral("api/store/v1/assistant/goods/get-batch-one");
    return KeloHttpManager::instance().requestRead<Result<StoredGoodsDetailBatch>>(
        path, KeloHttpMethod::post, Json(body), {}, true,
        [path, listNames](const std::optional<Json>& answer) -> Result<StoredGoodsDetailBatch> {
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
                    const Json* from = records && size_t(i) < records->size() ? (*records)[size_t(i)].find(u"goods") : nullptr;
                    detail = from ? StoredGoodsDetail::read(std::move(g.goods), *from) : StoredGoodsDetail::of(g.goods);
                }
                out.goodsList.append({g.code, g.id, std::move(detail)});
            }
            return out;
        });
}

Future<Result<CartListInterface>> CheckstandApi::cartListPost(const Json::Object& body) const {
    return postCall<CartListInterface>("api/store/v1/assistant/cart/get-list-post", body);
}

Future<Result<BaseApiModelEx<Json>>> CheckstandApi::goodsAddToCart(const Json::Object& body) const {
    return postCall<BaseApiModel>("api/store/v1/assistant/cart/add", body).map([](const Result<BaseApiModel>& r) {
        if (!r) return Result<BaseApiModelEx<Json>>(r.error());
        BaseApiModelEx<Json> out;
        out.code = r->code;
        out.msg = r->msg;
        return Result<BaseApiModelEx<Json>>(std::move(out));
    });
}

Future<Result<BaseApiModel>> CheckstandApi::goodsBatchAddToCart(const Json::Object& body) const {
    return postCall<BaseApiModel>("api/store/v1/assistant/cart/batch-add", body);
}

Future<Result<BaseApiModel>> CheckstandApi::goodsAddMinusFromCart(const Json::Object& body) const {
    return postCall<BaseApiModel>("api/store/v1/assistant/cart/cartAddSub", body, false);
}

Future<Result<BaseApiModel>> CheckstandApi::cartGoodsRemove(const Json::Object& body) const {
    return postCall<BaseApiModel>("api/store/v1/assistant/cart/remove", body);
}

Future<Result<BaseApiModel>> CheckstandApi::cartGoodsEmpty(std::optional<qint64> cartType,
                                                           std::optional<qint64> deskId) const {
    Json::Object body = oneKey("channel", 0);
    if (deskId) {
        body.emplace_back(QStringLiteral("deskId"), *deskId);
        body.emplace_back(QStringLiteral("cartType"), cartType.value_or(0));
    }
    return postCall<BaseApiModel>("api/store/v1/assistant/cart/empty-cart", body);
}

Future<Result<CartGoodsCheckInterface>> CheckstandApi::cartGoodsCheck() const {
    return getCall<CartGoodsCheckInterface>("api/store/v1/assistant/cart/check-goods", oneKey("channel", 0));
}

Future<Result<BaseApiModelEx<GetStoreMustPlanResp>>> CheckstandApi::storeMustPlanGet(const Json::Object& query) const {
    return getCall<BaseApiModelEx<GetStoreMustPlanResp>>("api/store/v1/assistant/cart/get-store-must-plan", query);
}

Future<Result<BaseApiModelEx<UnNumberedGoodsConfig>>> CheckstandApi::unNumberedGoodsConfig() const {
    return getCall<BaseApiModelEx<UnNumberedGoodsConfig>>("api/store/v1/assistant/setting/noGoodsSetting");
}

Future<Result<BaseApiModelEx<AssistantMemberCouponVerifyDetailResp>>> CheckstandApi::couponVerifyDetailGet(
    const QString& verifyCode) const {
    return getCall<BaseApiModelEx<AssistantMemberCouponVerifyDetailResp>>(
        "api/store/v1/assistant/member/assistantMemberCouponVerifyDetail", oneKey("verifyCode", verifyCode));
}

Future<Result<BaseApiModel>> CheckstandApi::couponConfirmVerify(const Json::Object& body) const {
    return postCall<BaseApiModel>("api/store/v1/assistant/member/assistantMemberCouponConfirmVerify", body);
}

Future<Result<BaseApiModelEx<CreditShopVerifyDetailResp>>> CheckstandApi::verifyDetailGet(
    const QString& verifyCode) const {
    return getCall<BaseApiModelEx<CreditShopVerifyDetailResp>>("api/application/v1/creditShop/verify-detail",
                                                               oneKey("verifyCode", verifyCode));
}

Future<Result<BaseApiModel>> CheckstandApi::confirmMallVerify(const Json::Object& body) const {
    return postCall<BaseApiModel>("api/application/v1/creditShop/confirm-verify", body);
}

Future<Result<TiktokVerifyGoodsLsInterface>> CheckstandApi::tiktokVerifyGoodsLiSearch(const Json::Object& query) const {
    return getCall<TiktokVerifyGoodsLsInterface>("api/sale/v1/douyinVerify/saleCertificatePrepare", query);
}

Future<Result<BaseApiModelEx<MeituanVerifyPrepareResp>>> CheckstandApi::meituanVerifyGoodsLsSearch(
    const QString& code) const {
    return postCall<BaseApiModelEx<MeituanVerifyPrepareResp>>("api/sale/v1/meituan/tuangou/meituanCouponPrepare",
                                                              oneKey("code", code));
}

}  // namespace kelo
