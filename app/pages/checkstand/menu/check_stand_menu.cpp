#include "pages/checkstand/menu/check_stand_menu.h"

#include "i18n/translations.h"
#include "widgets/business/state/kelo_window_service.h"
#include "pages/account/api/handover_open.h"
#include "pages/checkstand/local/check_stand_notifier.h"
#include "pages/checkstand/local/kelo_menu_database.h"
#include "pages/checkstand/menu/components/bag/bag_goods_list.h"
#include "pages/checkstand/menu/components/bag/shopping_bag.h"
#include "pages/checkstand/menu/components/discount/cash_discount_list.h"
#include "pages/checkstand/menu/components/discount/cash_discount_slider.h"
#include "pages/checkstand/menu/components/goods_list/goods_dimens.h"
#include "pages/checkstand/menu/components/goods_list/goods_list.h"
#include "pages/checkstand/menu/components/open_item/unnumbered_goods_add_dialog.h"
#include "pages/checkstand/menu/components/quick_pay/quick_pay_bar.h"
#include "pages/checkstand/menu/components/scanner/goods_add_or_order_scanner.h"
#include "pages/checkstand/menu/components/search/search_goods_list.h"
#include "pages/checkstand/menu/components/stash/order_stash_drawer.h"
#include "pages/customer/member_lookup/member_drawer.h"
#include "pages/desk/desk_console/state/desk_status_updater.h"
#include "pages/checkstand/menu/menu_neighbours.h"
#include "pages/desk/desk_detail/desk_detail_repository.h"
#include "pages/desk/desk_detail/widgets/open_desk_deposit_dialog.h"
#include "pages/checkstand/menu/panel_transition.h"
#include "pages/order_calling/notice/order_calling_notice.h"
#include "pages/checkstand/menu/menu_sale_ops.h"
#include "pages/checkstand/menu/utils_bar.h"
#include "pages/checkstand/third_party_coupon/coupon_goods_lists.h"
#include "pages/checkstand/third_party_coupon/redemption_panels.h"
#include "pages/checkstand/third_party_coupon/third_party_coupon_verify.h"
#include "pages/secondary_screen/api/second_screen_utils.h"
#include "provider/app_wide/app_state_providers.h"
#include "provider/app_wide/settle_cart_type.h"
#include "provider/global/global_notifier.h"
#include "provider/providers.h"
#include "services/network/kelo_network_observer.h"
#include "utils/posted_call.h"
#include "utils/preference_store.h"
#include "widgets/business/global_menu.h"
#include "widgets/business/kelo_version_and_update.h"
#include "widgets/business/start_work_dialog.h"
#include "widgets/business/windows_title_bar.h"
#include "widgets/common/kelo_code_scanner.h"
#include "widgets/common/kelo_listview.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_scaffold.h"
#include "widgets/common/kelo_theme.h"

#include <QHBoxLayout>
#include <QLoggingCategory>
#include <QStackedLayout>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

Q_LOGGING_CATEGORY(lcCheckStandMenu, "kelo.checkstand")

namespace kelo {

namespace {

const QString kMenuRoute = QStringLiteral("/checkstand/menu");
const QString kOfflineKey = QStringLiteral("KELO_APP_OFFLINE");

// Each page registers under a name of its own, so closing one never takes
// another's away.
QString checkStandMenuOnlineName(const CheckStandMenu* page) {
    return QStringLiteral("checkStandMenuInit-") + QString::number(quintptr(page), 16);
}

// The redemption panels open afresh each time their key is chosen (each
// fetches its code again, the points mall with nothing chosen), in the
// widgets they have.
void openRedemptionPanel(QWidget* panel) {
    if (auto* mall = qobject_cast<IntegralMallVerifyDetail*>(panel)) mall->open();
    else if (auto* coupon = qobject_cast<CouponVerifyDetail*>(panel)) coupon->open();
}

// Runs fn in a later turn of the event loop, once the posted events already
// waiting (the repaint of a part just shown among them) are handled and the
// loop has come round to its timers and input. A timer, as posted calls that
// post the next are handled one after another without the loop coming
// round; a few milliseconds, so that the repaint is not in fn's turn.
void inLaterTurn(QObject* receiver, std::function<void()> fn) {
    QTimer::singleShot(5, Qt::PreciseTimer, receiver, std::move(fn));
}

}  // namespace

CheckStandMenu::CheckStandMenu(CheckStandMenuArgs args, QWidget* parent)
    : QWidget(parent), args_(std::move(args)), scanner_(new KeloCodeScannerController(this)) {
    setObjectName(QStringLiteral("CheckStandMenu"));
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    auto* body = new QWidget;
    state_ = new QStackedLayout(body);
    loading_ = new KeloPageLoading({.text = t().checkstand.loading.dataLoading}, body);
    state_->addWidget(loading_);

    frame_ = new QWidget(body);
    frameColumn_ = new QVBoxLayout(frame_);
    frameColumn_->setContentsMargins(0, 0, 0, 0);
    frameColumn_->setSpacing(0);
    titleBar_ = new WindowsTitleBarContainer(kMenuRoute, frame_);
    frameColumn_->addWidget(titleBar_);
    auto* row = new QWidget(frame_);
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(0);
    // The bag's place until the page is in the scope that the bag reads.
    bag_ = new QWidget(row);
    bag_->setFixedWidth(kBagWidth);
    rowLayout->addWidget(bag_);
    panelStack_ = new QStackedWidget(row);
    rowLayout->addWidget(panelStack_, 1);
    // The scanner input and the update check show nothing.
    auto* hidden = new QWidget(row);
    hidden->setFixedWidth(0);
    new KeloVersionAndUpdate(hidden, true);
    scannerInput_ = new GoodsAddOrOrderScanner(QStringLiteral("goodsList"), scanner_, hidden);
    rowLayout->addWidget(hidden);
    frameColumn_->addWidget(row, 1);
    state_->addWidget(frame_);

    // The goods grid's panel; the others are made when their key is first
    // selected (panelFor) and reused whenever it is selected again.
    utilsBar_ = new UtilsBar;
    // The strip under the grid, filled once the page is in the application's
    // scope (see showEvent).
    strip_ = new QWidget;
    strip_->setObjectName(QStringLiteral("discountStrip"));
    strip_->setFixedHeight(64);
    auto* stripRow = new QHBoxLayout(strip_);
    stripRow->setContentsMargins(12, 10, 12, 10);
    stripRow->setSpacing(8);
    goodsList_ = new GoodsList(utilsBar_, strip_, panelStack_);
    panels_.insert(QStringLiteral("goodsList"), goodsList_);
    panelStack_->addWidget(goodsList_);

    scaffold_ = new KeloScaffold(body, this);
    scaffold_->setBackgroundColor(KeloColor::white);
    root->addWidget(scaffold_);
    connect(scaffold_, &KeloScaffold::drawerChanged, this, [this](bool open) {
        if (!open) QTimer::singleShot(0, this, [this] { scanner_->requestFocus(); });
    });
    // A drawer that a part of the page asked for (the member, the parked
    // orders, the order calling) is done once it has slid shut: the swipe
    // from the left edge opens the side menu again, as it did before.
    connect(scaffold_, &KeloScaffold::drawerClosed, this, [this] {
        if (!scope_) return;
        MenuDrawerKeyRp* key = scope_->read(menuDrawerKeyRpProvider);
        if (key->state() != MenuDrawerKeys::global) key->setState(MenuDrawerKeys::global);
    });
}

// The other panels are not seen before their key is selected: each is made
// then, in the turn that shows it, and kept for the next time.
QWidget* CheckStandMenu::panelFor(const QString& key) {
    if (QWidget* made = panels_.value(key)) return made;
    QWidget* panel = nullptr;
    if (key == u"searchList") {
        panel = new SearchGoodsList(panelStack_);
    } else if (key == u"cashDiscount") {
        auto* discounts = new CashDiscountList(panelStack_);
        // The Douyin button of the discount panel redeems a Douyin coupon.
        discounts->setTiktokVerifyAction(
            [this] { thirdPartyCouponVerifyButtonClick(this, {.couponType = ThirdPartyCouponType::tiktok}); });
        panel = discounts;
    } else if (key == u"tiktokVerifyList") {
        panel = new TiktokCouponVerifyGoodsLs(panelStack_);
    } else if (key == u"meituanVerifyList") {
        panel = new MeituanCouponVerifyGoodsLs(panelStack_);
    } else if (key == u"integralMallVerifyDetail") {
        panel = new IntegralMallVerifyDetail(panelStack_);
    } else if (key == u"couponVerifyDetail") {
        panel = new CouponVerifyDetail(panelStack_);
    } else {
        return goodsList_;
    }
    panels_.insert(key, panel);
    panelStack_->addWidget(panel);
    return panel;
}

CheckStandMenu::~CheckStandMenu() {
    if (!started_) return;
    KeloNetworkObserver::instance().functionUnRegister(checkStandMenuOnlineName(this));
    if (!scope_) return;
    CheckStandNotifier* s = scope_->peek(checkStandNotifierRiver);
    if (!s) return;
    s->deskInService = AssistantDeskItem{};
    s->goodsPanelKey = QStringLiteral("goodsList");
    if (s->backFromSettlement) {
        s->backFromSettlement = false;
        return;
    }
    if (SecondScreenUtils* display = scope_->read(secondScreenUtils))
        display->sendDataToSecondScreen(QStringLiteral("closeBusy"));
}

QString CheckStandMenu::onlineCallbackName() const { return checkStandMenuOnlineName(this); }

QList<qint64> CheckStandMenu::parsePopularGoodsIds(const QString& stored) {
    QList<qint64> ids;
    if (stored.isEmpty()) return ids;
    for (const QString& part : stored.split(u',')) {
        bool ok = false;
        const qint64 id = part.toLongLong(&ok);
        if (ok && id > 0) ids << id;
    }
    return ids;
}

CheckStandNotifier* CheckStandMenu::sale() const { return scope_ ? scope_->read(checkStandNotifierRiver) : nullptr; }

QWidget* CheckStandMenu::currentPanel() const { return panelStack_->currentWidget(); }

void CheckStandMenu::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (started_) return;
    started_ = true;
    scope_ = ProviderScope::of(this);
    if (!scope_) return;
    // The bag, the strip and the start (the sale's state read, the menu
    // asked for) come once the page's frame is drawn, in a turn of their
    // own: built with it, the window's first turn held the screen past a
    // frame. After the page is shown, so the navigator is not re-entered
    // while it is still pushing this page.
    postAfterNextFrame(this, [this] {
        placeScopedParts();
        start();
    });
}

// The bag and the quick-pay bar read the sale state when they are made, so
// they are made once the page sits in the application's scope.
void CheckStandMenu::placeScopedParts() {
    // A bag's open item opens the open-item dialog for editing.
    BagGoodsList::setEditLine(&editUnNumberedGoodsLine);
    QWidget* row = bag_->parentWidget();
    auto* bag = new ShoppingBag(row);
    bag->setObjectName(QStringLiteral("ShoppingBag"));
    delete row->layout()->replaceWidget(bag_, bag);
    bag_->deleteLater();
    bag_ = bag;
    // The strip: the quick-pay shortcuts and the store's order discounts.
    auto* stripRow = static_cast<QHBoxLayout*>(strip_->layout());
    stripRow->setContentsMargins(0, 0, 0, 0);
    auto* slider = new CashDiscountSlider(strip_);
    stripRow->addWidget(slider, 1);
    slider->rebuild(true);
}

void CheckStandMenu::start() {
    CheckStandNotifier* s = sale();
    if (!s) return;
    s->currentRoute = kMenuRoute;
    // Back on the menu, a push update may drop lines again.
    if (s->menuDatabase) s->menuDatabase->setOnPaying(false);
    KeloWindowService::setResizable(this, true);
    if (args_.origin == QStringLiteral("settlementReverse")) {
        s->isSettlementReverse = true;
        s->cartGoodsEmpty({.removeOnline = true});
    }
    // The tool bar was made before the page had its scope and the sale's
    // mode: it is built again for this sale (a reverse checkout offers fewer
    // entries).
    utilsBar_->rebuild();
    connect(s, &Notifier::changed, this, &CheckStandMenu::scheduleRebuild);
    // The drawer of a new key is in place at once: the inlet that sets the
    // key opens the drawer right after (the order-calling notice).
    connect(scope_->read(menuDrawerKeyRpProvider), &Notifier::changed, this, &CheckStandMenu::placeDrawer);
    connect(scope_->read(menuDrawerKeyRpProvider), &Notifier::changed, this, &CheckStandMenu::scheduleRebuild);
    connect(scope_->read(settleCartTypeProvider), &Notifier::changed, this, &CheckStandMenu::scheduleRebuild);
    connect(scope_->read(handoverOpenProvider), &Notifier::changed, this, &CheckStandMenu::scheduleRebuild);

    const bool fromDesk = args_.origin == QStringLiteral("/desk/panel");
    // Adding dishes to a served desk: a push about that desk (pre-billed or
    // paid elsewhere) is noticed here and closes the page.
    if (fromDesk)
        if (DeskStatusUpdater* updater = scope_->read(deskStatusUpdater)) updater->registerPage(this, kMenuRoute);
    GlobalNotifier* global = scope_->read(globalNotifierRiver);
    QPointer<CheckStandMenu> self(this);
    if (global->isLogin) {
        ready_ = fromDesk ? false : s->menuInitialized;
        menuInit(!s->menuInitialized, fromDesk);
    } else {
        global->init({.from = QStringLiteral("menu")}).then(this, [self](const Result<bool>& r) {
            if (!r) qCWarning(lcCheckStandMenu).noquote() << "sign-in did not finish:" << r.error().message;
            if (self && r && *r) self->menuInit(true);
        });
    }
    KeloNetworkObserver::instance().functionRegister(
        [self] {
            if (self) self->offlineToOnlineInit();
        },
        checkStandMenuOnlineName(this), KeloNetworkType::online);
    rebuild();
}

void CheckStandMenu::offlineToOnlineInit() {
    if (!scope_) return;
    PreferenceStore* prefs = scope_->read(sharedPreferencesProvider);
    if (!prefs || !prefs->getBool(kOfflineKey).value_or(false)) return;
    if (!KeloNetworkObserver::instance().isOnline()) return;
    QPointer<CheckStandMenu> self(this);
    scope_->read(globalNotifierRiver)->init({.from = QStringLiteral("menu")}).then(this, [self](const Result<bool>& r) {
        if (!self || !r || !*r || !self->scope_) return;
        if (PreferenceStore* p = self->scope_->read(sharedPreferencesProvider)) (void)p->remove(kOfflineKey);
        self->menuInit(true);
    });
}

Future<bool> CheckStandMenu::menuInit(bool isFirst, bool fromDesk) {
    CheckStandNotifier* s = sale();
    if (!s || !s->menuDatabase) return Future<bool>::ready(false);
    Promise<bool> done;
    QPointer<CheckStandMenu> self(this);
    KeloMenuDatabase* menu = s->menuDatabase;
    const CashSettings cash = scope_->read(globalNotifierRiver)->cashSettings;

    // Steps after the menu cache is there.
    // The menu cache's details wait while `detailsHold` is held: till the
    // tiles are built, or the page is gone.
    auto rest = [self, isFirst, fromDesk, done, cash](std::shared_ptr<void> detailsHold) {
        if (!self) return done.resolve(false);
        CheckStandNotifier* s = self->sale();
        if (!s) return done.resolve(false);
        if (cash.popularGoodsCate == 1) {
            PreferenceStore* prefs = self->scope_->read(sharedPreferencesProvider);
            const qint64 storeId = self->scope_->read(storeIdProvider)->state();
            const QString stored =
                prefs ? prefs->getString(QStringLiteral("KELO_POPULAR_GOODS") + QString::number(storeId)).value_or(QString())
                      : QString();
            s->popularGoodsIds = parsePopularGoodsIds(stored);
        }
        s->getCategoryList(true, cash.allGoodsCate == 1, cash.popularGoodsCate == 1)
            .then(self, [self, isFirst, fromDesk, done, detailsHold](bool) {
                if (!self) return done.resolve(false);
                CheckStandNotifier* s = self->sale();
                if (!s) return done.resolve(false);
                auto finish = [self, done, detailsHold] {
                    if (!self) return done.resolve(false);
                    CheckStandNotifier* s = self->sale();
                    if (!s) return done.resolve(false);
                    s->shoppingBagGoodsStatusCheck({.isStopGetCardList = s->deskInService.isPreOrder.value_or(false)});
                    if (!self->ready_) {
                        self->ready_ = true;
                        self->rebuild();
                    }
                    done.resolve(true);
                };
                if (!isFirst) return finish();
                s->menuInitialized = true;
                SettleCartType* cartType = self->scope_->read(settleCartTypeProvider);
                auto afterMember = [self, finish] {
                    if (!self) return;
                    CheckStandNotifier* s = self->sale();
                    if (!s) return;
                    s->setGoodsPanelKey(QStringLiteral("goodsList"));
                    if (s->menuDatabase) {
                        s->menuDatabase->tiktokVerifyGoodsMap = {};
                        s->menuDatabase->meituanVerifyGoodsMap = {};
                    }
                    finish();
                };
                if (cartType->state() != SettleCartType::kDesk && !fromDesk) {
                    if (cartType->state() == cartType->savedType())
                        s->handleSelectedMemberInfoClear();
                    else
                        s->memberClear();
                    s->cartGoodsEmpty({.isFirstInit = true, .notRemoveLocal = true, .removeOnline = true})
                        .then(self, [afterMember](const Result<BaseApiModel>&) { afterMember(); });
                    return;
                }
                afterMember();
            });
    };

    if (!menu->menuLoaded()) {
        const int first = cash.defaultOrderType == 0 ? KeloMenuDatabase::kTakeAwayChannel : KeloMenuDatabase::kDineInChannel;
        const int second = first == KeloMenuDatabase::kTakeAwayChannel ? KeloMenuDatabase::kDineInChannel
                                                                       : KeloMenuDatabase::kTakeAwayChannel;
        // The page shows once the default channel's list is in (its details
        // follow behind the tiles); the other channel loads after it.
        auto shown = std::make_shared<bool>(false);
        auto show = [self, shown, rest](std::shared_ptr<void> detailsHold) {
            if (std::exchange(*shown, true)) return;
            if (self)
                if (CheckStandNotifier* s = self->sale()) s->injectCateAndGoodsGetFnToMenuDatabase();
            rest(std::move(detailsHold));
        };
        menu->keloLocalizeInit(first, {.isFirstInit = true, .listIn = show, .thenChannel = second})
            .then(this, [show](const Result<BaseApiModel>&) { show({}); });
    } else {
        rest({});
    }
    return done.future();
}

void CheckStandMenu::scheduleRebuild() {
    if (rebuildQueued_) return;
    rebuildQueued_ = true;
    QTimer::singleShot(0, this, [this] {
        rebuildQueued_ = false;
        rebuild();
    });
}

void CheckStandMenu::rebuild() {
    if (!ready_) {
        state_->setCurrentWidget(loading_);
        return;
    }
    CheckStandNotifier* s = sale();
    if (!s) return;
    const Store& store = scope_->read(storeInfoRpProvider)->state();
    // The ask waits for the build's close-up, which takes it: another rebuild
    // before that (a change of the sale as the table's order loads) leaves
    // it pending, else the form of a table opened to take a deposit never came.
    if (store.depositOpen.value_or(false) && args_.openDeposit && !depositAsked_) {
        depositAsked_ = true;
        depositAskedThisBuild_ = true;
    }

    scannerInput_->setKey(s->goodsPanelKey);
    QWidget* panel = panelFor(s->goodsPanelKey);
    if (panelStack_->currentWidget() != panel) {
        openRedemptionPanel(panel);
        PanelTransition::switchTo(panelStack_, panel);
    }

    // The desk pages carry the title bar in desk mode.
    SettleCartType* cartType = scope_->read(settleCartTypeProvider);
    const bool counter = cartType->state() != SettleCartType::kDesk && cartType->savedType() != SettleCartType::kDesk;
    titleBar_->setVisible(counter);

    if (!revealing_) {
        revealInTurns();
    } else {
        placeDrawer();
        state_->setCurrentWidget(frame_);
    }
    QTimer::singleShot(0, this, &CheckStandMenu::afterBuild);
}

// The page's first showing, in turns of the event loop: the title bar and
// the bag; then the goods panel (the category bar and the tiles); then the
// tool bar and the discount strip above and under the tiles; then the side
// drawer, which nothing can open before the page is painted. Each part is
// built in one turn and painted in the next. Built and painted at once, the
// page of a 50,000-goods menu held the loop for 25-60 ms on a busy machine.
// The parts still to come keep their room, so nothing moves as they come.
void CheckStandMenu::revealInTurns() {
    revealing_ = true;
    auto hold = [](QWidget* part) {
        QSizePolicy policy = part->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        part->setSizePolicy(policy);
        part->hide();
    };
    auto release = [](QWidget* part) {
        part->show();
        QSizePolicy policy = part->sizePolicy();
        policy.setRetainSizeWhenHidden(false);
        part->setSizePolicy(policy);
    };
    hold(panelStack_);
    hold(utilsBar_);
    hold(strip_);
    state_->setCurrentWidget(frame_);
    inLaterTurn(this, [this, release] {
        release(panelStack_);
        inLaterTurn(this, [this, release] {
            release(utilsBar_);
            release(strip_);
            inLaterTurn(this, [this] { placeDrawer(); });
        });
    });
}

void CheckStandMenu::placeDrawer() {
    if (!scope_) return;
    // The side drawer of the current key.
    const int key = int(scope_->read(menuDrawerKeyRpProvider)->state());
    QWidget* drawer = drawers_.value(key);
    if (!drawer) {
        switch (MenuDrawerKeys(key)) {
        case MenuDrawerKeys::global: drawer = new GlobalMenu; break;
        case MenuDrawerKeys::orderStash: drawer = new OrderStashDrawer(this); break;
        case MenuDrawerKeys::member: drawer = new MemberDrawer(QStringLiteral("/checkstand/menu"), this); break;
        case MenuDrawerKeys::orderCallingNotice:
            drawer = new OrderCallingNoticeDrawer;
            break;
        }
        drawers_.insert(key, drawer);
    }
    if (scaffold_->drawer() != drawer) {
        // The scaffold takes the drawer as its child and deletes the one it
        // held: that one is made anew when its key comes back.
        if (QWidget* old = scaffold_->drawer()) {
            old->hide();
            for (auto it = drawers_.begin(); it != drawers_.end();)
                it = it.value() == old ? drawers_.erase(it) : std::next(it);
        }
        const bool open = scaffold_->isDrawerOpen();
        scaffold_->setDrawer(drawer);
        if (open) scaffold_->openDrawer();
    }
}

void CheckStandMenu::askDeposit() {
    // The deposit belongs to the table just opened: its order is read (after
    // any load still on its way) and the form is given that order's id, never
    // whatever order the desk detail held before.
    DeskDetailRepository* detail = scope_->read(deskDetailRepositoryProvider);
    const qint64 deskId = detail->deskId;
    if (!detail->isLoading() && deskId > 0 && detail->state().deskInfo.id == deskId && detail->state().deskOrderId > 0) {
        (void)showOpenDeskDepositDialog(this, detail->state().deskOrderId);
        return;
    }
    QPointer<DeskDetailRepository> held(detail);
    detail->fetch({.notClearMember = true}).then(this, [this, held, deskId](bool ok) {
        const qint64 orderId = ok && held && held->deskId == deskId ? held->state().deskOrderId : 0;
        if (orderId <= 0) {
            KeloNavigator::showToast(this, t().deposit.openDesk.deskOrderUnread, 3000);
            return;
        }
        (void)showOpenDeskDepositDialog(this, orderId);
    });
}

void CheckStandMenu::afterBuild() {
    if (!scope_ || !ready_) return;
    if (depositAskedThisBuild_) {
        depositAskedThisBuild_ = false;
        askDeposit();
    }
    GlobalNotifier* global = scope_->read(globalNotifierRiver);
    if (global->handoverRemindShown || scope_->read(settleCartTypeProvider)->state() == SettleCartType::kDesk) return;
    global->handoverRemindShown = true;
    const Store& store = scope_->read(storeInfoRpProvider)->state();
    if (store.handoverState == 1 && store.handoverOpenRemind == 1 && !scope_->read(handoverOpenProvider)->state().isOpen)
        showStartWorkDialog(this);
}

}  // namespace kelo

#include "moc_check_stand_menu.cpp"
