/*
 * Keeps the sale state's notification timer and lifecycle, and empties the cart on this terminal
 * and on the server. An emptying picks its target cart from the options, the member and the desk,
 * then clears server and local cart in an order that depends on who owns the goods. At a shared
 * table it can instead read the table's cart and take this terminal's units out step by step,
 * using the tally in tablePosted_. Callbacks of server calls hold a QPointer to the notifier,
 * because an answer may arrive after it is gone. cartGoodsEmptying stays set from the start of an
 * emptying until its bag refresh has ended.
 */
#include "pages/checkstand/local/check_stand_notifier.h"

#include "i18n/translations.h"
#include "pages/checkstand/local/kelo_menu_database.h"
#include "utils/crash/sentry.h"

#include <QHash>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcCheckStand, "kelo.checkstand.sale")

namespace kelo {

const Provider<CheckStandNotifier> checkStandNotifierRiver{
    "checkStand", [](ProviderScope& s) { return std::make_shared<CheckStandNotifier>(s.read(keloMenuDatabaseProvider)); }};

const Provider<MenuDrawerKeyRp> menuDrawerKeyRpProvider{
    "menuDrawerKeyRpProvider", [](ProviderScope&) { return std::make_shared<MenuDrawerKeyRp>(); }};

CheckStandNotifier::CheckStandNotifier(KeloMenuDatabase* menu, CheckStandTimings t, QObject* parent)
    : Notifier(parent), menuDatabase(menu), timings(t) {
    notifyTimer_.setSingleShot(true);
    notifyTimer_.setTimerType(Qt::PreciseTimer);
    // Stopping the timer in dispose() already prevents a later timeout; the flag covers one that
    // is still being delivered.
    connect(&notifyTimer_, &QTimer::timeout, this, [this] {
        if (!disposed) emit changed();
    });
    // The saved cart read back at start-up shows in a bag of the local cart.
    if (menu)
        connect(menu, &KeloMenuDatabase::savedCartRestored, this, [this] {
            // With a member or a desk the bag does not come from the local cart alone, so a
            // restored local cart must not trigger a refresh there.
            if (!disposed && !hasMember() && !isDeskSale()) shoppingBagListGet();
        });
}

// An owner may have called dispose() earlier, so the destructor runs it only when that has not
// happened.
CheckStandNotifier::~CheckStandNotifier() {
    if (!disposed) dispose();
}

GoodsDetailModel CheckStandNotifier::defaultGoodsDetail() {
    GoodsDetailModel g;
    g.discountRights = 10;
    g.everybodyQuantity = 1;
    g.orderQuantity = 1;
    g.startQuantity = 1;
    return g;
}

MeituanVerifyPrepareResp CheckStandNotifier::emptyMeituanCoupon() {
    MeituanVerifyPrepareResp m;
    m.couponType = -1;
    return m;
}

void CheckStandNotifier::notifyListenersDebounced() {
    if (disposed) return;
    // Starting a running QTimer restarts it. With a wait of 100 ms, calls at 0, 60 and 90 ms give
    // one notification at about 190 ms.
    notifyTimer_.start(timings.notify);
}

void CheckStandNotifier::setGoodsPanelKey(const QString& key) {
    goodsPanelKey = key;
    notifyListenersDebounced();
}

void CheckStandNotifier::setMemberDrawerCardKey(const QString& key, const std::optional<QString>& mobile) {
    memberDrawerCardKey = key;
    // A missing mobile or one of another length leaves the number stored earlier in place; it does
    // not clear it.
    if (mobile && mobile->size() == 11) memberAddMobile = *mobile;
    notifyListenersDebounced();
}

void CheckStandNotifier::setShowCustomTips() { showCustomTips = false; }

void CheckStandNotifier::plateNumberInfoClear() {
    selfFetchPlateNumber = QStringLiteral("-1");
    eatInPlateNumber = QStringLiteral("-1");
    selfFetchPlateFromStash = false;
    eatInPlateFromStash = false;
    selfFetchPlateNumberSaved.clear();
    eatInPlateNumberSaved.clear();
}

// Nothing is announced here, so a caller that wants the screens to follow must notify itself.
void CheckStandNotifier::clearMemberSilently() {
    selectedMemberInfo = pureMemberInfo();
    // The bag is the local cart again: a lost change of the member's cart
    // is no longer what the next add is read against.
    lostCartChange_.reset();
}

void CheckStandNotifier::dispose() {
    disposed = true;
    notifyTimer_.stop();
    qCDebug(lcCheckStand) << "checkstand notifier dispose";
}

Future<Result<BaseApiModel>> CheckStandNotifier::cartGoodsEmpty(CartEmptyOptions options) {
    using Answer = Result<BaseApiModel>;
    // The running emptying is left alone. The caller gets code -1 at once and its own options are
    // dropped, so it has to ask again.
    if (cartGoodsEmptying) return Future<Answer>::ready(BaseApiModel{-1, QString()});
    cartGoodsEmptying = true;
    // Server first means a refusal leaves the local cart as it was. notRemoveLocal belongs here
    // too: with the local cart kept, the server's answer is the whole result.
    const bool serverFirst = hasMember() || options.removeOnline || options.notRemoveLocal;
    const bool atTable = isDeskSale() && !options.deskLetGo;
    // A table just cleared takes precedence over the one in service. With desk 7 in service and
    // deskLetGo set, this gives 0, so the request carries neither cart type nor desk id.
    const qint64 table = options.clearedDeskId > 0 ? options.clearedDeskId : (atTable ? deskInService.id : 0);
    const std::optional<qint64> cartType = table > 0 ? std::optional<qint64>(2) : std::nullopt;
    const std::optional<qint64> deskId = table > 0 ? std::optional<qint64>(table) : std::nullopt;
    QPointer<CheckStandNotifier> self(this);
    Promise<Answer> done;

    // The buy-limit tally and the coupon selections describe lines of the local cart, so they go
    // together with it.
    auto clearLocal = [self, options] {
        if (!self || options.notRemoveLocal) return;
        if (self->menuDatabase) self->menuDatabase->keloCartClear(self->isSettlementReverse);
        self->goodsLimitBuyInfo = GoodsLimitBuyInfoInterface{};
        if (self->menuDatabase) self->menuDatabase->releaseCouponSelections(self->tiktokVerifyInfo, self->meituanVerifyInfo);
    };
    auto finish = [self, done, options](const Answer& answer) {
        if (!self) return done.resolve(answer);
        // Runs after the refresh, or directly when there is none, and ignores whether the refresh
        // succeeded: the caller gets the emptying's answer. Clearing the flag here keeps a second
        // emptying out until the refresh has ended.
        auto end = [self, done, answer](bool) {
            if (self) {
                self->cartGoodsEmptying = false;
                self->notifyListenersDebounced();
            }
            done.resolve(answer);
        };
        const bool refused = !answer || answer->code != 0;
        if (refused || options.notGetShoppingBagLs) return end(false);
        self->shoppingBagListGet({.isFirstInit = options.isFirstInit}).then(self, end);
    };

    // This terminal's part of a served table's cart, read before the local
    // cart may go: what it posted there in a batch, or with a member (every
    // add of whose goes there at once) its local lines; none once the table's
    // cart went into an order.
    const bool ownLines = options.ownTableLinesOnly && atTable;
    QHash<QString, qint64> own;
    if (ownLines && !options.tableCartSent) {
        if (hasMember() && menuDatabase) {
            // Lines of the same identity add up, and a weighed line counts 1 whatever its weight.
            // A line without an identity could not be found in the table's cart, so it is left
            // out.
            for (const GoodsCartStruct& line : menuDatabase->cartInfo().list)
                if (!line.md5.isEmpty()) own[line.md5] += line.goodsType == 2 ? 1 : line.number;
        } else if (tablePostedDesk_ == deskInService.id) {
            own = tablePosted_;
        }
    }
    // A tally kept for another desk, or for goods an order has taken, must not count against this
    // table later. With own empty, the removal below answers code 0 without a request.
    if (ownLines && (options.tableCartSent || own.isEmpty())) tablePosted_.clear();
    // The lambda copies own, so it has to be created after the tally above is filled.
    auto emptyServer = [this, ownLines, own, cartType, deskId]() -> Future<Answer> {
        if (ownLines) return tableCartOwnLinesRemove(own);
        // A second emptying leaves the cart empty: a lost answer is told, and
        // the next try empties it again.
        return checkstandApi.cartGoodsEmpty(cartType, deskId).map([](const ApiOutcome<BaseApiModel>& r) -> Answer {
            if (r.taken()) return BaseApiModel{0, QString()};
            if (const Refusal* refused = r.refusal()) return BaseApiModel{refused->code, refused->message};
            saleToast(r.unknown()->told);
            return Error::io(r.unknown()->told);
        });
    };

    if (serverFirst) {
        emptyServer().then(this, [clearLocal, finish](const Answer& r) {
            if (!r || r->code != 0) return finish(r);
            clearLocal();
            finish(r);
        });
        return done.future();
    }
    // Without a member the local cart is the one the cashier sees, so it goes at once. A failed
    // server call is reported to Sentry, and the caller still gets code 0.
    clearLocal();
    emptyServer().then(this, [finish](const Answer& r) {
        if (!r)
            sentryCaptureError(QStringLiteral("checkstand online cart clear failed after local cart cleared"), r.error());
        finish(BaseApiModel{0, QString()});
    });
    return done.future();
}

Future<Result<BaseApiModel>> CheckStandNotifier::tableCartOwnLinesRemove(const QHash<QString, qint64>& own) {
    using Answer = Result<BaseApiModel>;
    if (own.isEmpty()) return Future<Answer>::ready(BaseApiModel{0, QString()});
    Promise<Answer> done;
    QPointer<CheckStandNotifier> self(this);
    // Line ids and counts must be fresh, since other terminals may have changed the table's cart
    // after this one posted to it.
    checkstandApi.cartListPost(shoppingBagRequest({})).then(this, [self, own, done](const ApiOutcome<CartListInterface>& r) {
        if (!self) return done.resolve(BaseApiModel{-1, QString()});
        if (const Refusal* refused = r.refusal()) return done.resolve(BaseApiModel{refused->code, refused->message});
        const CartListInterface* a = r.taken();
        if (!a) return done.resolve(Error::io(r.unknown()->told));
        if (!a->data) return done.resolve(BaseApiModel{-1, a->msg});
        QList<TableCartStep> steps;
        QHash<QString, qint64> left = own;
        for (const GoodsCartStruct& line : a->data->list) {
            const qint64 held = line.goodsType == 2 ? 1 : line.number;
            // The tally is used up across lines of one identity. With 5 own units and lines
            // holding 3 and 4, the first gives 3 and the second 2. An identity that is not in the
            // tally gives 0 and is skipped.
            const qint64 mine = std::min(left.value(line.md5), held);
            if (mine < 1) continue;
            left[line.md5] -= mine;
            // Units of 0 ask for the whole line to be removed. Own 2 of 5 becomes units 2; own 3
            // of 3, or a weighed line, becomes units 0.
            steps.append({line.id, line.goodsType != 2 && mine < held ? mine : 0, line.md5, held, mine});
        }
        Promise<Answer> ran;
        ran.future().then(self, [self, done](const Answer& a) {
            // Taken out: nothing of this terminal's waits there any more.
            if (self && a && a->code == 0) self->tablePosted_.clear();
            done.resolve(a);
        });
        self->tableCartStepsRun(steps, ran);
    });
    return done.future();
}

// Works on its own copy of the list and calls itself with the shorter rest after each step that is
// taken, so done resolves once, at the end or at the first failure.
void CheckStandNotifier::tableCartStepsRun(QList<TableCartStep> steps, Promise<Result<BaseApiModel>> done) {
    // One at a time: the first that fails ends it, and the rest stay for the next try.
    if (steps.isEmpty()) return done.resolve(BaseApiModel{0, QString()});
    const TableCartStep step = steps.takeFirst();
    Json::Object body{
        {QStringLiteral("channel"), Json(qint64(menuDatabase ? menuDatabase->channel() : KeloMenuDatabase::kTakeAwayChannel))},
        {QStringLiteral("id"), Json(step.id)}};
    // The count request takes a change, not a new total: taking off 2 units sends num -2. A
    // removal sends no num.
    if (step.units > 0) body.emplace_back(QStringLiteral("num"), Json(-step.units));
    body.emplace_back(QStringLiteral("deskId"), Json(deskInService.id));
    body.emplace_back(QStringLiteral("cartType"), Json(qint64(2)));
    QPointer<CheckStandNotifier> self(this);
    // A step taken: this terminal's units of it are no longer in the table's
    // cart, so a later try takes none of another terminal's in their place.
    auto taken = [self, step, steps, done] {
        if (!self) return done.resolve(BaseApiModel{-1, QString()});
        // With a member the units were counted from the local lines, so the tally may have no
        // entry for this identity.
        if (auto it = self->tablePosted_.find(step.md5); it != self->tablePosted_.end()) {
            *it -= step.mine;
            if (*it < 1) self->tablePosted_.erase(it);
        }
        self->tableCartStepsRun(steps, done);
    };
    auto next = [self, step, taken, done](const ApiOutcome<BaseApiModel>& a) {
        if (!self) return done.resolve(BaseApiModel{-1, QString()});
        if (a.taken()) return taken();
        if (const Refusal* refused = a.refusal()) return done.resolve(BaseApiModel{refused->code, refused->message});
        // Lost: the table's cart read back says whether the line lost this
        // terminal's units (a removal of a line already gone is no error).
        const QString told = a.unknown()->told;
        // The step is not simply sent again after a lost answer: if the first request did go in, a
        // repeat would take off another terminal's units.
        self->checkstandApi.cartListPost(self->shoppingBagRequest({}), false)
            .then(self, [self, step, taken, told, done](const ApiOutcome<CartListInterface>& read) {
                const CartListInterface* cart = read.taken();
                if (!self || !cart || !cart->data) {
                    saleToast(t().checkstand.feedback.cartChangeUnknown);
                    return done.resolve(Error::io(told));
                }
                const GoodsCartStruct* line = nullptr;
                for (const GoodsCartStruct& l : cart->data->list)
                    if (l.id == step.id) line = &l;
                // A line missing from the cart read back counts as 0, which is what a completed
                // removal should leave.
                const qint64 held = line ? (line->goodsType == 2 ? 1 : line->number) : 0;
                // For a line that held 5 with 2 to take off, 3 means the step went in and the run
                // goes on. 5 means it did not, and any other count, such as 4, proves neither;
                // both end the run with the error.
                if (held == step.held - step.mine) return taken();
                if (held == step.held) saleToast(told);
                else saleToast(t().checkstand.feedback.cartChangeUnproven(line ? line->goodsName : QString(),
                                                                          QString::number(held)));
                done.resolve(Error::io(told));
            });
    };
    if (step.units > 0) checkstandApi.goodsAddMinusFromCart(body).then(this, next);
    else checkstandApi.cartGoodsRemove(body).then(this, next);
}

void CheckStandNotifier::injectCateAndGoodsGetFnToMenuDatabase() {
    if (!menuDatabase) return;
    // The menu cache keeps this function and may call it after the notifier is gone, hence the
    // weak pointer.
    QPointer<CheckStandNotifier> self(this);
    menuDatabase->setCateAndGoodsGetFn(
        [self](bool force) {
            if (self) self->updateCateAndGoodsForMenuDatabase(force);
        },
        timings.refresh);
}

void CheckStandNotifier::updateCateAndGoodsForMenuDatabase(bool force) {
    // Forcing passes the member check only; the page check below still applies.
    if (hasMember() && !force) return;
    if (currentRoute != QStringLiteral("/checkstand/menu")) return;
    // Passing false keeps the chosen category. Both reloads are started without waiting, so
    // neither may rely on the other having finished.
    getCategoryList(false);
    shoppingBagListGet();
}

}  // namespace kelo

#include "moc_check_stand_notifier.cpp"
