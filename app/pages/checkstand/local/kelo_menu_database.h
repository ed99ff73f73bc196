#pragma once
// The local menu cache: the goods and categories of each sales channel (0
// take-away, 2 dine-in) of the signed-in store, and which channel the local
// cart prices against.
//
// This build of the cache keeps the goods list of each channel; the goods
// details and the local cart join it later.
//
//   KeloMenuDatabase* menu = scope.read(keloMenuDatabaseProvider);
//   menu->keloLocalizeInit(2).then(this, [](const Result<BaseApiModel>& r) { ... });
#include "pages/checkstand/models/checkstand_interfaces.h"
#include "provider/provider_scope.h"
#include "request/models/base_api_model.h"
#include "utils/future.h"

#include <QObject>

#include <map>
#include <optional>

namespace kelo {

class PreferenceStore;

struct MenuLoadOptions {
    qint64 deskId = 0;
    bool isFirstInit = false;
    bool onlyCateUpdate = false;
    bool showToast = true;
};

class KeloMenuDatabase : public QObject {
    Q_OBJECT
public:
    static constexpr int kTakeAwayChannel = 0;
    static constexpr int kDineInChannel = 2;

    explicit KeloMenuDatabase(PreferenceStore* preferences = nullptr, QObject* parent = nullptr);

    void setBrandId(qint64 id) { brandId_ = id; }
    void setStoreId(qint64 id) { storeId_ = id; }
    qint64 brandId() const { return brandId_; }
    qint64 storeId() const { return storeId_; }

    // Loads the channel's goods and categories and keeps them. A non-zero code
    // keeps an empty list that says why (canNotOrderTip = the message); the
    // loaded flag is set only by a successful load.
    Future<Result<BaseApiModel>> keloLocalizeInit(int channel, MenuLoadOptions options = {});
    // The channel's goods list as last loaded, if any.
    const GoodsAndCateInterface* goodsList(int channel) const;

    bool menuLoaded() const { return menuLoaded_; }
    // Signing out clears it: the next store's menu must be loaded first.
    void setMenuLoaded(bool loaded) { menuLoaded_ = loaded; }

    // The local cart prices against the dine-in (true) or take-away channel.
    void orderTypeChange(bool isDesk);
    int channel() const { return channel_; }

signals:
    void channelChanged(int channel);

private:
    PreferenceStore* prefs_;
    qint64 brandId_ = 0;
    qint64 storeId_ = 0;
    bool menuLoaded_ = false;
    int channel_ = kTakeAwayChannel;
    std::map<int, GoodsAndCateInterface> lists_;
};

// The menu cache of the process.
extern const Provider<KeloMenuDatabase> keloMenuDatabaseProvider;

}  // namespace kelo
