#include "pages/save_liquor/state/save_liquor_state.h"

#include "i18n/translations.h"
#include "pages/customer/state/saved_liquor_member.h"
#include "provider/providers.h"
#include "router/navigator.h"
#include "utils/json/model_def.h"

#include <limits>

namespace kelo {

using namespace Qt::StringLiterals;

namespace {

void saveLiquorToast(const QString& text) {
    if (Navigator* nav = Global::navigator()) nav->showToast(text);
}

template <typename T>
T saveLiquorJsonCopy(const T& value) {
    Result<T> copy = json::copy(value);
    return copy ? *copy : value;
}

}  // namespace

// ---- the list query

void SaveLiquorOrderListReqRp::set(const QString& key, const QString& value) {
    SaveLiquorOrderListReq next = state();
    if (key == u"orderNo") next.orderNo = value;
    else if (key == u"memberInfo") next.memberInfo = value;
    page_ = 1;
    next.page = 1;
    setState(saveLiquorJsonCopy(next));
    emit filterChanged();
}

void SaveLiquorOrderListReqRp::forceUpdate() { setState(saveLiquorJsonCopy(state())); }

// ---- the orders

SaveLiquorOrderListRp::SaveLiquorOrderListRp(SaveLiquorOrderListReqRp* req, SaveLiquorDetailRp* detail)
    : StateNotifier(QList<SaveLiquorOrderListItem>{}), req_(req), detail_(detail) {
    if (req_) connect(req_, &SaveLiquorOrderListReqRp::filterChanged, this, [this] { reFetch(); });
}

Future<bool> SaveLiquorOrderListRp::fetch() {
    if (!hasMore_ || loading_ || !req_) return Future<bool>::ready(false);
    loading_ = true;
    SaveLiquorOrderListReq query = req_->state();
    query.page = req_->page();
    const int generation = generation_;
    Promise<bool> done;
    QPointer<SaveLiquorOrderListRp> self(this);
    SaveLiquorApi().saveLiquorOrderListGet(query).then(this, [self, query, generation, done](const auto& r) {
        if (!self || generation != self->generation_) return done.resolve(false);
        self->loading_ = false;
        const bool ok = r && r->code == 0;
        const bool hasData = ok && r->data;
        QList<SaveLiquorOrderListItem> rows = hasData && r->data->list ? *r->data->list : QList<SaveLiquorOrderListItem>{};
        if (query.page <= 1) {
            if (!self->state().isEmpty()) emit self->scrollToTop();
            self->setState(rows);
            if (self->detail_) {
                if (!rows.isEmpty()) self->detail_->fetch(rows.first().id);
                else self->detail_->clear();
            }
        } else {
            QList<SaveLiquorOrderListItem> all = self->state();
            all.append(rows);
            self->setState(all);
        }
        const qint64 count = hasData ? r->data->count : 0;
        self->hasMore_ = query.page * query.pageSize < count;
        if (self->hasMore_ && self->req_) self->req_->setPageInPlace(query.page + 1);
        emit self->changed();
        done.resolve(ok);
    });
    return done.future();
}

Future<bool> SaveLiquorOrderListRp::reFetch() {
    // A page still on its way belongs to the query before: its answer is dropped.
    ++generation_;
    loading_ = false;
    hasMore_ = true;
    if (req_) req_->setPageInPlace(1);
    return fetch();
}

// ---- the selected order

QList<SaveLiquorRecordGoods> SaveLiquorDetailRp::workingLinesOf(const SaveLiquorOrderDetailResp& detail) {
    QList<SaveLiquorRecordGoods> lines;
    lines.reserve(detail.orderGoods.size());
    for (const SaveLiquorOrderGoods& g : detail.orderGoods) {
        SaveLiquorRecordGoods line;
        line.expireDate = g.expireDate;
        line.goodsId = g.goodsId;
        line.goodsName = g.goodsName;
        line.num = 0;
        line.optionId = g.optionId;
        line.optionName = g.optionName;
        line.postponeDate = g.expireDate;
        line.surplusNum = g.surplusNum;
        line.goodsImage = g.goodsImage;
        lines.append(line);
    }
    return lines;
}

Future<bool> SaveLiquorDetailRp::fetch(qint64 id) {
    if (loading_) return Future<bool>::ready(false);
    loading_ = true;
    selectedId_ = id;
    Promise<bool> done;
    QPointer<SaveLiquorDetailRp> self(this);
    api_.saveLiquorOrderListDetail(id).then(this, [self, id, done](const auto& r) {
        if (!self) return done.resolve(false);
        const bool ok = r && r->code == 0;
        self->loading_ = false;
        if (ok && r->data) {
            self->selectedId_ = id;
            self->showDetail(*r->data);
        } else {
            // The shown order stays the selected one.
            self->selectedId_ = self->detail_ ? self->id_ : 0;
            emit self->changed();
        }
        done.resolve(ok);
    });
    return done.future();
}

void SaveLiquorDetailRp::showDetail(const SaveLiquorOrderDetailResp& detail) {
    id_ = detail.id;
    if (selectedId_ == 0) selectedId_ = detail.id;
    detail_ = detail;
    operateGoods_ = workingLinesOf(detail);
    emit changed();
}

void SaveLiquorDetailRp::clear() {
    id_ = 0;
    selectedId_ = 0;
    detail_.reset();
    emit changed();
}

Future<std::optional<BaseApiModel>> SaveLiquorDetailRp::saveLiquorGetLiquor(const SaveLiquorGetLiquorReq& req) {
    if (operating_) return Future<std::optional<BaseApiModel>>::ready(std::nullopt);
    operating_ = true;
    Promise<std::optional<BaseApiModel>> done;
    QPointer<SaveLiquorDetailRp> self(this);
    api_.saveLiquorGetLiquor(req).then(this, [self, done](const Result<BaseApiModel>& r) {
        BaseApiModel envelope;
        if (r) envelope = *r;
        else envelope.code = -1;
        if (self) self->orderOperated(envelope.code);
        done.resolve(envelope);
    });
    return done.future();
}

Future<bool> SaveLiquorDetailRp::saveLiquorPostpone(const SaveLiquorPostponeReq& req) {
    if (operating_) return Future<bool>::ready(false);
    operating_ = true;
    Promise<bool> done;
    QPointer<SaveLiquorDetailRp> self(this);
    api_.saveLiquorPostpone(req).then(this, [self, done](const Result<BaseApiModel>& r) {
        const qint64 code = saveLiquorCode(r);
        if (self) self->orderOperated(code);
        done.resolve(code == 0);
    });
    return done.future();
}

void SaveLiquorDetailRp::orderOperated(qint64 code) {
    if (code != 0) {
        operating_ = false;
        return;
    }
    saveLiquorToast(t().saveLiquor.feedback.operationSuccess);
    // A detail already on its way is the one asked for; the flag waits for it.
    if (loading_) {
        auto* once = new QObject(this);
        connect(this, &Notifier::changed, once, [this, once] {
            if (loading_) return;
            operating_ = false;
            once->deleteLater();
        });
        return;
    }
    QPointer<SaveLiquorDetailRp> self(this);
    fetch(id_).then(this, [self](bool) {
        if (self) self->operating_ = false;
    });
}

// ---- the deposit request

void SaveLiquorOrderSaveReq::setDesk(qint64 id, const QString& text) {
    deskText = text;
    SaveLiquorOrderCreateReq next = state();
    next.deskId = id;
    setState(saveLiquorJsonCopy(next));
}

void SaveLiquorOrderSaveReq::setCabinetNumber(qint64 id, const QString& text) {
    cabinetText = text;
    SaveLiquorOrderCreateReq next = state();
    next.cabinetNumberId = id;
    setState(saveLiquorJsonCopy(next));
}

void SaveLiquorOrderSaveReq::setRelatedOrder(qint64 id, const QString& text) {
    relatedOrderText = text;
    SaveLiquorOrderCreateReq next = state();
    next.orderId = id;
    setState(saveLiquorJsonCopy(next));
}

void SaveLiquorOrderSaveReq::setRemark(const QString& remark) {
    SaveLiquorOrderCreateReq next = state();
    next.remark = remark;
    setState(saveLiquorJsonCopy(next));
}

void SaveLiquorOrderSaveReq::setGoods(QList<SaveLiquorOrderGoods> lines) {
    SaveLiquorOrderCreateReq next = state();
    next.goodsData = std::move(lines);
    setState(saveLiquorJsonCopy(next));
}

void SaveLiquorOrderSaveReq::forceUpdate() { setState(saveLiquorJsonCopy(state())); }

Future<bool> SaveLiquorOrderSaveReq::fetch(qint64 memberId) {
    // A second Confirm while the deposit is on its way would store it twice.
    if (sending_) return Future<bool>::ready(false);
    sending_ = true;
    SaveLiquorOrderCreateReq body = state();
    body.memberId = memberId;
    body.cabinetId = 0;
    Promise<bool> done;
    QPointer<SaveLiquorOrderSaveReq> self(this);
    api_.saveLiquorOrderCreate(body).then(this, [self, done](const Result<BaseApiModel>& r) {
        if (self) self->sending_ = false;
        done.resolve(saveLiquorCode(r) == 0);
    });
    return done.future();
}

// ---- the settings

Future<bool> SaveLiquorGetSetting::fetch() {
    Promise<bool> done;
    QPointer<SaveLiquorGetSetting> self(this);
    api_.getSaveLiquorSetting().then(this, [self, done](const auto& r) {
        if (self && r && r->code == 0 && r->data) {
            self->known_ = true;
            self->setState(*r->data);
        }
        done.resolve(saveLiquorCode(r) == 0);
    });
    return done.future();
}

// ---- the records

Future<bool> SaveLiquorOrderRecordRp::fetch(qint64 recordType) {
    recordType_ = recordType;
    const int generation = ++generation_;
    const qint64 orderId = detail_ ? detail_->id() : 0;
    Promise<bool> done;
    QPointer<SaveLiquorOrderRecordRp> self(this);
    api_.orderRecordGet(orderId, recordType).then(this, [self, generation, done](const auto& r) {
        const bool ok = r && r->code == 0;
        // Only the tab chosen last fills the table.
        if (!self || generation != self->generation_) return done.resolve(ok);
        QList<SaveLiquorRecord> kept;
        if (ok && r->data && r->data->list)
            for (const SaveLiquorRecord& rec : *r->data->list)
                if (!rec.goodsInfo.isEmpty()) kept.append(rec);
        self->setState(kept);
        done.resolve(ok);
    });
    return done.future();
}

// ---- providers and scopes

const Provider<SaveLiquorOrderListReqRp> saveLiquorOrderListReqRpProvider{
    "saveLiquorOrderListReqRpProvider", [](ProviderScope&) { return std::make_shared<SaveLiquorOrderListReqRp>(); }};
const Provider<SaveLiquorDetailRp> saveLiquorDetailRpProvider{
    "saveLiquorDetailRpProvider", [](ProviderScope&) { return std::make_shared<SaveLiquorDetailRp>(); }};
const Provider<SaveLiquorOrderListRp> saveLiquorOrderListRpProvider{
    "saveLiquorOrderListRpProvider", [](ProviderScope& s) {
        return std::make_shared<SaveLiquorOrderListRp>(s.read(saveLiquorOrderListReqRpProvider),
                                                       s.read(saveLiquorDetailRpProvider));
    }};
const Provider<SaveLiquorOrderSaveReq> saveLiquorOrderSaveReqProvider{
    "saveLiquorOrderSaveReqProvider", [](ProviderScope&) { return std::make_shared<SaveLiquorOrderSaveReq>(); }};
const Provider<SaveLiquorGetSetting> saveLiquorGetSettingProvider{
    "saveLiquorGetSettingProvider", [](ProviderScope&) { return std::make_shared<SaveLiquorGetSetting>(); }};

ProviderScope* saveLiquorPageScope(ProviderScope* outer, QObject* page) {
    ProviderScope* scope = ProviderScope::nested(outer, page);
    scope->attachTo(page);
    auto req = std::make_shared<SaveLiquorOrderListReqRp>();
    auto detail = std::make_shared<SaveLiquorDetailRp>();
    scope->overrideWith(saveLiquorOrderListReqRpProvider, req);
    scope->overrideWith(saveLiquorDetailRpProvider, detail);
    scope->overrideWith(saveLiquorOrderListRpProvider, std::make_shared<SaveLiquorOrderListRp>(req.get(), detail.get()));
    scope->overrideWith(saveLiquorOrderSaveReqProvider, std::make_shared<SaveLiquorOrderSaveReq>());
    scope->overrideWith(saveLiquorGetSettingProvider, std::make_shared<SaveLiquorGetSetting>());
    return scope;
}

ProviderScope* saveLiquorDepositScope(ProviderScope* outer, QObject* page) {
    ProviderScope* scope = ProviderScope::nested(outer, page);
    scope->attachTo(page);
    scope->overrideWith(saveLiquorOrderSaveReqProvider, std::make_shared<SaveLiquorOrderSaveReq>());
    scope->overrideWith(saveLiquorGetSettingProvider, std::make_shared<SaveLiquorGetSetting>());
    auto key = std::make_shared<SaveLiquorMemberDrawerCardKey>();
    scope->overrideWith(saveLiquorMemberDrawerCardKeyProvider, key);
    scope->overrideWith(saveLiquorCustomerInfoRpProvider,
                        std::make_shared<SaveLiquorCustomerInfoRp>(key.get(), outer ? outer->read(sharedPreferencesProvider)
                                                                                    : nullptr));
    return scope;
}

// ---- small rules

QString saveLiquorMaskedMobile(const QString& mobile) {
    if (mobile.size() < 7) return mobile.left(3) + u"****"_s;
    return mobile.left(3) + u"****"_s + mobile.mid(7);
}

qint64 saveLiquorClampedQty(const QString& text, qint64 max) {
    qint64 value = 0;
    for (QChar c : text) {
        if (!c.isDigit() || c.unicode() > 0x7f) break;
        const int d = c.unicode() - u'0';
        // Past the bound there is nothing more to read: the bound holds.
        if (value > (std::numeric_limits<qint64>::max() - d) / 10) {
            value = std::numeric_limits<qint64>::max();
            break;
        }
        value = value * 10 + d;
    }
    if (max < 0) max = 0;
    return std::min(value, max);
}

QString saveLiquorDeskText(qint64 floor, const QString& area, const QString& title) {
    const auto& tr = t().saveLiquor.add;
    return (floor >= 1 ? tr.floorWithDivider(floor) : QString()) + tr.deskWithArea(area, title);
}

}  // namespace kelo

#include "moc_save_liquor_state.cpp"
