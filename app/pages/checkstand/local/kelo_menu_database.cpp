#include "pages/checkstand/local/kelo_menu_database.h"

#include "pages/checkstand/api/checkstand_api.h"
#include "provider/providers.h"
#include "utils/preference_store.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcMenuDatabase, "kelo.checkstand.menu")

namespace kelo {

const Provider<KeloMenuDatabase> keloMenuDatabaseProvider{
    "keloMenuDatabase",
    [](ProviderScope& s) { return std::make_shared<KeloMenuDatabase>(s.read(sharedPreferencesProvider)); },
    ProviderLife::process};

KeloMenuDatabase::KeloMenuDatabase(PreferenceStore* preferences, QObject* parent)
    : QObject(parent), prefs_(preferences) {}

Future<Result<BaseApiModel>> KeloMenuDatabase::keloLocalizeInit(int channel, MenuLoadOptions options) {
    if (prefs_) {
        brandId_ = prefs_->getInt(QStringLiteral("KELO_BRAND_ID")).value_or(0);
        storeId_ = prefs_->getInt(QStringLiteral("KELO_STORE_ID")).value_or(0);
    }
    const Json::Object query{{QStringLiteral("channel"), Json(qint64(channel))},
                             {QStringLiteral("name"), Json(QString())},
                             {QStringLiteral("memberId"), Json(qint64(0))},
                             {QStringLiteral("desk"), Json(options.deskId)}};
    Promise<Result<BaseApiModel>> done;
    CheckstandApi().goodsAndCateListGet(query, options.showToast).then(this, [this, channel, done](const Result<GoodsAndCateInterface>& r) {
        if (!r) {
            qCWarning(lcMenuDatabase).noquote() << "channel" << channel << "menu unreadable:" << r.error().message;
            done.resolve(r.error());
            return;
        }
        BaseApiModel answer{r->code, r->msg};
        if (r->code != 0) {
            GoodsAndCateInterface empty;
            empty.code = r->code;
            empty.msg = r->msg;
            empty.data = GoodsAndCateModel{};
            empty.data->canNotOrderTip = r->msg;
            lists_[channel] = std::move(empty);
            done.resolve(answer);
            return;
        }
        lists_[channel] = *r;
        menuLoaded_ = true;
        done.resolve(BaseApiModel{0, QString()});
    });
    return done.future();
}

const GoodsAndCateInterface* KeloMenuDatabase::goodsList(int channel) const {
    auto it = lists_.find(channel);
    return it == lists_.end() ? nullptr : &it->second;
}

void KeloMenuDatabase::orderTypeChange(bool isDesk) {
    const int next = isDesk ? kDineInChannel : kTakeAwayChannel;
    if (next == channel_) return;
    channel_ = next;
    emit channelChanged(channel_);
}

}  // namespace kelo
