#include "pages/checkstand/api/checkstand_api.h"

#include "request/kelo_http_manager.h"
#include "router/navigator.h"

#include <QLoggingCategory>
#include <QThread>

#include <algorithm>
#include <thread>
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

// The goods list, its records read on a few threads when there are many; a
// record that does not read (its price is required) fails the whole read.
Result<GoodsAndCateInterface> readGoodsListAnswer(const QString& path, const std::optional<Json>& answer) {
    std::optional<std::pair<Json, const Json::Array*>> split = answer ? splitRecords(*answer, u"list") : std::nullopt;
    if (!split) return readAnswer<GoodsAndCateInterface>(path, answer);
    Result<GoodsAndCateInterface> read = readAnswer<GoodsAndCateInterface>(path, split->first);
    if (!read || !read->data) return read;
    const Json::Array& records = *split->second;
    // A slice of the records read into goods, and the first that does not read.
    struct Slice {
        qsizetype from = 0, to = 0;
        QList<GoodsListStruct> goods;
        std::optional<std::pair<qsizetype, QString>> failed;  // record index, why
    };
    auto readSlice = [&records](Slice& slice) {
        // The goods outlive the tree by the whole menu's life.
        json::OwnTexts own;
        slice.goods.reserve(slice.to - slice.from);
        for (qsizetype i = slice.from; i < slice.to; ++i) {
            const Json& record = records[size_t(i)];
            if (!record.isObject() || !record.find(u"minPrice") || !record[u"minPrice"].isNumber()) {
                slice.failed = {i, QStringLiteral("GoodsListStruct.minPrice: missing")};
                return;
            }
            Result<GoodsListStruct> goods = GoodsListStruct::fromJson(record);
            if (!goods) {
                slice.failed = {i, goods.error().message};
                return;
            }
            slice.goods.append(std::move(*goods));
        }
    };
    // A big list is read on a few threads of their own: reading 50,000
    // records on the parsing thread alone took a third of a second the first
    // tile waited for, and the goods' strings were strewn between the nodes
    // of the tree, whose freed memory they then kept from going back.
    const qsizetype n = qsizetype(records.size());
    const int threads = n >= 4096 ? std::clamp(QThread::idealThreadCount(), 1, 4) : 1;
    std::vector<Slice> slices(static_cast<size_t>(threads));
    for (int t = 0; t < threads; ++t) {
        slices[size_t(t)].from = n * t / threads;
        slices[size_t(t)].to = n * (t + 1) / threads;
    }
    if (threads == 1) {
        readSlice(slices.front());
    } else {
        std::vector<std::thread> readers;
        for (Slice& slice : slices) readers.emplace_back([&readSlice, &slice] { readSlice(slice); });
        for (std::thread& r : readers) r.join();
    }
    for (const Slice& slice : slices) {
        if (!slice.failed) continue;
        const QString why = QStringLiteral("GoodsAndCateInterface.data: GoodsAndCateModel.list: [%1]: %2")
                                .arg(slice.failed->first)
                                .arg(slice.failed->second);
        qCWarning(lcCheckstandApi).noquote() << path << "answer unreadable:" << why;
        return Error::type(why);
    }
    QList<GoodsListStruct>& list = read->data->list;
    list.reserve(n);
    for (Slice& slice : slices) {
        for (GoodsListStruct& goods : slice.goods) list.append(std::move(goods));
        slice.goods = {};
    }
    return read;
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
    return KeloHttpManager::instance()
        .requestRead<GoodsListAnswer>(path, KeloHttpMethod::get, {}, query, false,
                                      [path, prepareList](const std::optional<Json>& answer) {
                                          GoodsListAnswer read{readGoodsListAnswer(path, answer), goodsListMessage(answer)};
                                          if (prepareList && read.list && read.list->data) prepareList(read.list->data->list);
                                          return read;
                                      })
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

Future<Result<StoredGoodsDetailBatch>> CheckstandApi::goodsDetailBatchGetStored(const Json::Object& body) const {
    const QString path = QStringLiteral("api/store/v1/assistant/goods/get-batch-one");
    return KeloHttpManager::instance().requestRead<Result<StoredGoodsDetailBatch>>(
        path, KeloHttpMethod::post, Json(body), {}, true,
        [path](const std::optional<Json>& answer) -> Result<StoredGoodsDetailBatch> {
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
