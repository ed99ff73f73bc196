/*
 * Decides which payment tiles the page offers, keeps them current and starts the road behind each
 * tap. A new answer, a sale change, another language or the on-account value runs rebuild, which
 * gathers the inputs from the SettlementEnv, lets payTiles choose, and matches the result to the
 * existing buttons by key. Most taps pass canUsedPaymentWay first and then open a dialog, call an
 * env callback or start the payment; balance settles a conflict with other payments before that. A
 * coupon tile checks the goods, has the env verify the coupon, and couponFound then picks the
 * dialog. Steps that finish later hold guarded pointers, because the page may close meanwhile.
 */
#include "pages/settlement/page/operator/settlement_operator_payment.h"

#include "i18n/locale_settings.h"

#include "i18n/label_text.h"
#include "i18n/translations.h"
#include "pages/settlement/page/components/settlement_operator_btn.h"
#include "pages/checkstand/local/check_stand_notifier.h"
#include "pages/settlement/page/discount/single_cashier_discount_config.h"
#include "pages/settlement/widgets/cash_pay_dialog.h"
#include "pages/settlement/widgets/coupon_verify_dialogs.h"
#include "pages/settlement/widgets/custom_pay_dialog.h"
#include "provider/provider_scope.h"
#include "utils/format/currency_format.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_flow_layout.h"
#include "widgets/common/kelo_keyed_children.h"
#include "widgets/common/kelo_image.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_theme.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QSet>
#include <QTimer>

namespace kelo {

namespace {

// Lines with this goodsId are left out when the coupon checks look for goods to redeem on.
constexpr qint64 kOpenItemGoodsId = -100;
// These three are looked up in the answer's paymentWay list; see payTiles.
constexpr qint64 kWayCash = 1;
constexpr qint64 kWayQr = 2;
constexpr qint64 kWayScan = 3;

// True for an empty list too, since all_of finds nothing against it, so an empty bill is refused
// like one of open items. Ids -100 and -100 give true, -100 and 7 give false.
bool onlyOpenItems(const QList<GoodsCartStruct>& lines) {
    return std::all_of(lines.begin(), lines.end(), [](const GoodsCartStruct& l) { return l.goodsId == kOpenItemGoodsId; });
}

// The picture is made without a parent and travels to its tile inside the spec.
QWidget* platformPicture(const QString& path) {
    return new KeloImage({.thumb = path, .width = SettlementOperatorBtn::squareSize,
                          .height = SettlementOperatorBtn::squareSize, .radius = SettlementOperatorBtn::squareRadius,
                          .exactSize = true});
}

}  // namespace

const QColor SettlementOperatorPayment::tileBlue = QColor::fromRgba(0xFF4787F0);
const QColor SettlementOperatorPayment::customFill = QColor::fromRgba(0xFFDADEFF);

// Works from its input alone, and the order of the appends is the order of the tiles. With ways 1
// and 3, scan pay enabled, a member, and no coupons, on-account or custom methods, the result is
// scan, cash, balance, icCard.
QList<PayTile> payTiles(const PayTilesInput& in) {
    QList<PayTile> out;
    // Scan and QR need both the answer's paymentWay and the store's setting, while cash needs the
    // answer alone. Before the first answer the list is empty and none of the three shows.
    if (in.paymentWay.contains(kWayScan) && in.paySettings.isScanPayEnabled) out << PayTile{PayTileKind::scan};
    if (in.paymentWay.contains(kWayQr) && in.paySettings.isPaymentCodeEnabled) out << PayTile{PayTileKind::qr};
    if (in.paymentWay.contains(kWayCash)) out << PayTile{PayTileKind::cash};
    if (in.hasMember) out << PayTile{PayTileKind::balance};
    // This tile has no condition, so the result is never empty.
    out << PayTile{PayTileKind::icCard};
    // Both platforms share this condition, and each also needs its own store id. A reverse
    // checkout drops both tiles.
    const bool coupons = in.thirdCouponVerify && !in.reverseCheckout;
    if (coupons && !in.meituanStoreId.isEmpty()) out << PayTile{PayTileKind::meituan};
    if (coupons && !in.douyinStoreId.isEmpty()) out << PayTile{PayTileKind::tiktok};
    // Permission, store setting and the person's value must agree. The last arrives later than the
    // first build, so this tile can appear after the others.
    if (in.permissions.contains(QStringLiteral("CheckstandPay.onAccount")) && in.paySettings.isOnAccountEnabled &&
        in.personOnAccount == 1)
        out << PayTile{PayTileKind::onAccount};
    // The index points into the caller's list of methods, so it must be resolved against the same
    // list whose size was passed in.
    for (int i = 0; i < in.customMethods; ++i) out << PayTile{PayTileKind::custom, i};
    return out;
}

// True lets the caller go on. False means that nothing is left to pay and a prompt has been opened
// instead, so the caller must stop; confirming that prompt submits the order without a further
// payment method.
bool canUsedPaymentWay(const QWidget* context, const SettlementEnv& env) {
    const double remaining = env.price().remainPayPrice;
    if (remaining != 0) return true;
    const auto& tr = t().settlement.payment;
    // Three labels in a row instead of one text, so that the amount can have its own colour.
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    const QFont font = KeloAlertCustom::contentFont();
    row->addWidget(keloLabel(tr.zeroAmountPrefix, font.pixelSize(), 400, KeloAlertCustom::contentColor(), content));
    // The separate labels lose the blank between prefix and amount. Where labelGap reports one, a
    // spacing as wide as a space in the same font replaces it.
    if (!labelGap(tr.zeroAmountPrefix).isEmpty()) row->addSpacing(QFontMetrics(font).horizontalAdvance(u' '));
    row->addWidget(keloLabel(CurrencyFormat::formatByRef(ProviderScope::of(context), remaining), font.pixelSize(), 400,
                             SettlementInfoItem::highlightColor, content));
    row->addWidget(keloLabel(tr.zeroAmountSuffix, font.pixelSize(), 400, KeloAlertCustom::contentColor(), content));
    row->addStretch(1);
    auto* alert = new KeloAlertCustom({.height = 194,
                                       .cancelKey = {QStringLiteral("common.back")},
                                       .confirmKey = {QStringLiteral("settlement.payment.payNow")}});
    alert->setContentWidget(content);
    // The continuation is tied to the application and not to the page widget, so it carries its
    // own submit pointer and tests it when the answer comes.
    auto submit = env.checkout.submit;
    KeloNavigator::showDialog(context, alert).then(QCoreApplication::instance(), [submit](const QVariant& r) {
        if (toDialogResult(r) == 1 && submit) submit->startOrderPay();
    });
    return false;
}

// Resolves to true when the balance road must stop, and to false at once when nothing conflicts.
// There is a conflict when the bill is bound to the balance and another payment is already
// entered; either one alone passes.
Future<bool> checkBalancePaymentConflict(const QWidget* context, const SettlementEnv& env) {
    const OrderConfirmModel* m = env.answer();
    const OrderConfirmReq* req = env.checkout.request ? &env.checkout.request->state() : nullptr;
    // The cart's own word comes first and counts even without an answer. An answer can add to it
    // but not take it back.
    bool bound = env.balanceBoundCart && env.balanceBoundCart();
    if (m) {
        bound = bound || (m->memberEquityDiscount.join &&
                          (m->memberEquityDiscount.payType == 1 || m->memberEquityDiscount.payType == 2)) ||
                m->balanceEquityDiscount.join || m->balanceEquityDiscount.hasBalanceEquity.value_or(false);
    }
    // Cash and on-account count with an amount above 0 only: a cash flag with a price of 0 is no
    // conflict, nor is person 5 with an on-account price of 0. On-account is read from the
    // request, the others from the answer.
    bool otherPayment = false;
    if (m)
        otherPayment = (m->cash && m->cashPrice > 0) || m->customPayType > 0 || !m->customPayData.isEmpty() ||
                       (m->iccardData && m->iccardData->usedDenom > 0);
    if (req) otherPayment = otherPayment || (req->onAccountPersonId.value_or(0) >= 1 && req->onAccountPrice.value_or(0) > 0);
    if (!bound || !otherPayment) return Future<bool>::ready(false);
    Promise<bool> out;
    auto checkout = env.checkout;
    // Copies env, because the lambda runs after the reference passed in may have ended.
    auto reconfirm = [env] { env.reconfirm(); };
    showKeloAlert(context, {.contentKey = {QStringLiteral("settlement.payment.balancePaymentConflictContent")}})
        .then(QCoreApplication::instance(), [out, checkout, reconfirm](DialogResult r) {
            if (r == 1 && checkout.request) {
                // The payments are taken off the request before the order is confirmed again, so
                // that the new answer is asked for without them.
                paymentWayCancel(checkout.request->state());
                reconfirm();
            }
            // Both buttons resolve to true: even after the other payments are taken off, the
            // cashier has to tap balance again.
            out.resolve(true);
        });
    return out.future();
}

SettlementOperatorPayment::SettlementOperatorPayment(SettlementEnv env, QWidget* parent)
    : QWidget(parent), env_(std::move(env)) {
    // Read once, so the coupon tiles keep this answer for the widget's life.
    // checkUnRefundedReCheckout asks the env afresh instead.
    reverseCheckout_ = env_.reverseMode && env_.reverseMode();
    flow_ = new KeloFlowLayout(this, tileGap, rowGap);
    flow_->setContentsMargins(0, 0, 0, 0);
    tileKeyed_ = new KeloKeyedChildren(flow_, this);
    if (env_.checkout.confirm) connect(env_.checkout.confirm.data(), &Notifier::changed, this, &SettlementOperatorPayment::rebuild);
    if (env_.saleChanged) connect(env_.saleChanged.data(), &Notifier::changed, this, &SettlementOperatorPayment::rebuild);
    // The tiles there are take the new language's names.
    onLocaleChanged(this, [this](const Translations&) { rebuild(); });
    // Asked for once. The tiles do not wait for the value; its arrival builds them again.
    if (env_.personOnAccount) {
        env_.personOnAccount().then(this, [this](qint64 value) {
            personOnAccount_ = value;
            rebuild();
        });
    }
    rebuild();
}

// Optional env callbacks are tested one by one, and a missing one leaves its input at the default.
// Calling this repeatedly is fine, since existing buttons are matched by key.
void SettlementOperatorPayment::rebuild() {
    const OrderConfirmModel* m = env_.answer();
    PayTilesInput in;
    if (m) in.paymentWay = m->paymentWay;
    if (env_.paySettings) in.paySettings = env_.paySettings();
    in.hasMember = env_.hasMember();
    if (env_.meituanStoreId) in.meituanStoreId = env_.meituanStoreId();
    if (env_.douyinStoreId) in.douyinStoreId = env_.douyinStoreId();
    in.thirdCouponVerify = env_.cashSettings().thirdCouponVerify;
    in.reverseCheckout = reverseCheckout_;
    if (env_.permissions) in.permissions = env_.permissions();
    in.personOnAccount = personOnAccount_;
    // The count given to payTiles and the lookup by customIndex below must use this same list, or
    // an index could point at another method.
    const QList<CustomPayment> methods = env_.customPayments ? env_.customPayments() : QList<CustomPayment>{};
    in.customMethods = int(methods.size());
    const QList<PayTile> tiles = payTiles(in);
    // The tiles are keyed by what they pay with (the store's method by its
    // id, not by its place in the list): an answer that comes while the
    // cashier presses a tile keeps the tile under the finger, and the press
    // pays with the method the tile showed. A kept tile takes its name (a
    // method renamed, another language) and its tap in place.
    const auto& tr = t().settlement.payment;
    // Filled in step with tiles: entry i of keys and specs belongs to tile i.
    QStringList keys;
    QList<SettlementOperatorBtnSpec> specs;
    for (const PayTile& tile : tiles) {
        SettlementOperatorBtnSpec spec{.iconColor = KeloColor::onPrimary, .backgroundColor = tileBlue};
        QString key;
        // Sets the key as well as the look, so it has to run before picture, which searches for
        // the existing tile by that key.
        const auto shows = [&](const char* name, const QString& label, std::optional<KeloGlyph> icon) {
            key = QString::fromLatin1(name);
            spec.label = label;
            spec.icon = icon;
        };
        const auto picture = [&](const char* path) {
            // Only a tile not there yet loads its picture.
            if (!tileKeyed_->child(key)) spec.image = platformPicture(QString::fromLatin1(path));
        };
        switch (tile.kind) {
            case PayTileKind::scan: shows("scan", tr.scanPay, KeloIcon::scanPay); break;
            case PayTileKind::qr: shows("qr", tr.showPayCode, KeloIcon::payQr); break;
            case PayTileKind::cash: shows("cash", tr.cashPay, KeloIcon::payBalance); break;
            case PayTileKind::balance: shows("balance", tr.balancePay, KeloIcon::wallet); break;
            case PayTileKind::icCard: shows("icCard", tr.icCardPay, KeloIcon::icCard); break;
            case PayTileKind::meituan:
                shows("meituan", tr.meituanVerify, std::nullopt);
                picture("assets/images/settlement/payment.meituan.png");
                break;
            case PayTileKind::tiktok:
                shows("tiktok", tr.tiktokVerify, std::nullopt);
                picture("assets/images/settlement/payment.douyin.png");
                break;
            case PayTileKind::onAccount: shows("onAccount", tr.onAccountPay, KeloIcon::onAccount); break;
            case PayTileKind::custom: {
                // A copy, since the tap keeps it after this local list is gone.
                const CustomPayment method = methods[tile.customIndex];
                key = QStringLiteral("custom:") + QString::number(method.id);
                spec.label = method.name;
                spec.backgroundColor = customFill;
                spec.onTap = [this, method] { tapCustom(method); };
                break;
            }
        }
        // The custom case has already set its own tap; the other kinds get the common one, with
        // the tile captured by value because the loop variable ends here.
        if (!spec.onTap) spec.onTap = [this, tile] { tap(tile); };
        keys << key;
        specs << spec;
    }
    // Both lists are replaced in the same pass, because tileButton uses an index in tiles_ to read
    // buttons_.
    tiles_ = tiles;
    buttons_ = SettlementOperatorBtn::showTiles(*tileKeyed_, keys, specs, this);
}

// Gives the first match, so for custom it is the first of the store's methods. A kind that is not
// offered now gives null.
SettlementOperatorBtn* SettlementOperatorPayment::tileButton(PayTileKind kind) const {
    for (int i = 0; i < tiles_.size(); ++i)
        if (tiles_[i].kind == kind) return buttons_[i];
    return nullptr;
}

void SettlementOperatorPayment::toast(const QString& text) const { KeloNavigator::showToast(this, text); }

void SettlementOperatorPayment::tap(const PayTile& tile) {
    switch (tile.kind) {
        case PayTileKind::scan:
        case PayTileKind::qr:
            // A tap while a road runs does nothing, not even the zero prompt.
            if (paying_ || !canUsedPaymentWay(this, env_)) return;
            thirdPaymentPay(tile.kind == PayTileKind::qr ? QStringLiteral("wechatPrimaryScan") : QStringLiteral("wechatScanned"));
            return;
        case PayTileKind::cash:
            if (canUsedPaymentWay(this, env_)) showCashPayDialog(this, env_.checkout);
            return;
        // No zero check here: balanceRoad makes it itself, after the conflict and the refusal
        // reason have been dealt with.
        case PayTileKind::balance: balanceRoad(); return;
        case PayTileKind::icCard:
            if (canUsedPaymentWay(this, env_) && env_.openIcCardPay) env_.openIcCardPay(this);
            return;
        case PayTileKind::meituan:
        case PayTileKind::tiktok: {
            const bool meituan = tile.kind == PayTileKind::meituan;
            if (!canUsedPaymentWay(this, env_)) return;
            // True means the check has already told the cashier why, so the tap ends without
            // another message.
            if (meituan ? checkMeituanCoupons() : checkDouyinCoupons()) return;
            QPointer<SettlementOperatorPayment> self(this);
            // The env verifies the coupon and calls back. The callback passes on just the
            // platform; couponFound fetches the coupon from the sale.
            if (env_.verifyThirdPartyCoupon)
                env_.verifyThirdPartyCoupon(this, meituan, [self, meituan] {
                    if (self) self->couponFound(meituan);
                });
            return;
        }
        case PayTileKind::onAccount:
            if (canUsedPaymentWay(this, env_) && env_.openOnAccountPay) env_.openOnAccountPay(this);
            return;
        case PayTileKind::custom: return;  // its tile taps with the method it shows (tapCustom)
    }
}

void SettlementOperatorPayment::tapCustom(const CustomPayment& method) {
    if (canUsedPaymentWay(this, env_)) showCustomPayDialog(this, env_.checkout, {.payment = method});
}

// Starts the scan or QR payment through the order's submit. The missing-pointer tests come before
// paying_ is set, so a call that cannot start does not leave the guard on.
void SettlementOperatorPayment::thirdPaymentPay(const QString& type) {
    if (paying_ || !env_.checkout.submit || !env_.checkout.request) return;
    paying_ = true;
    OrderConfirmReq& req = env_.checkout.request->state();
    const bool qr = type == u"wechatPrimaryScan";
    // Both flags are written on each run, as opposites. Setting just one would leave the flag of
    // an earlier road standing, such as scan followed by QR.
    req.wechatPrimaryScan = qr;
    req.wechatScanned = !qr;
    QPointer<SettlementOperatorPayment> self(this);
    env_.checkout.submit->startOrderPay().then(this, [self](PayStatus) {
        // The guard is lifted a little after the payment's result, whatever its status, so a quick
        // second tap does not start another one.
        QTimer::singleShot(payGuardMs, self.data(), [self] {
            if (self) self->paying_ = false;
        });
    });
}

// The steps run in a fixed order: conflict with other payments, the answer's reason against using
// the balance, the zero prompt, then the question about the selection. Any of them can end the
// road before the balance dialog opens.
void SettlementOperatorPayment::balanceRoad() {
    QPointer<SettlementOperatorPayment> self(this);
    checkBalancePaymentConflict(this, env_).then(this, [self](bool conflict) {
        if (conflict || !self) return;
        // Read inside the continuation, so it is the answer that stands once the conflict check
        // has resolved.
        const OrderConfirmModel* m = self->env_.answer();
        if (m && !m->balanceData.canDiscount) return self->toast(m->balanceData.reason);
        if (!canUsedPaymentWay(self, self->env_)) return;
        auto open = [self] {
            if (self && self->env_.openBalancePay) self->env_.openBalancePay(self);
        };
        // With balanceDiscount already in the request, the question is skipped and the dialog
        // opens directly.
        if (self->env_.checkout.request && self->env_.checkout.request->state().balanceDiscount) return open();
        // The symbol is looked up now, so the formatter carries plain text and does not need the
        // widget later.
        const QString symbol = CurrencyFormat::symbolByRef(ProviderScope::of(self));
        confirmBalanceSelection(m, [symbol](double v) { return CurrencyFormat::format(v, {.symbol = symbol}); })
            .then(self.data(), [open](bool ok) {
                if (ok) open();
            });
    });
}

// The lines the coupon checks work on. In scene 1 they first pass through the coupon object's
// goodsLsSet, otherwise they come as the env gives them. A missing callback gives an empty list,
// which onlyOpenItems treats as no applicable goods.
QList<GoodsCartStruct> SettlementOperatorPayment::shoppingList() const {
    QList<GoodsCartStruct> lines = env_.shoppingList ? env_.shoppingList() : QList<GoodsCartStruct>{};
    if (env_.cashSettings().thirdPartyCouponVerifyScene == 1 && env_.checkout.confirm &&
        env_.checkout.confirm->thirdPartyCoupons)
        return env_.checkout.confirm->thirdPartyCoupons->goodsLsSet(lines);
    return lines;
}

// True while a reverse checkout still waits for its refund. A confirmed refund wins over the mode,
// and a missing callback counts as no.
bool SettlementOperatorPayment::checkUnRefundedReCheckout() const {
    if (env_.reverseRefundConfirmed && env_.reverseRefundConfirmed()) return false;
    return env_.reverseMode && env_.reverseMode();
}

// In desk mode, finds a coupon discount that this request did not select: the answer shows a
// Douyin discount of 8 while the request's Douyin list is empty. It then shows the message itself
// and gives true. With an own selection on that platform the discount is expected and does not
// count.
bool SettlementOperatorPayment::checkIsThirdCouponUsedInPayLater() const {
    if (!env_.deskMode()) return false;
    const OrderConfirmModel* m = env_.answer();
    const OrderConfirmReq* req = env_.checkout.request ? &env_.checkout.request->state() : nullptr;
    if (!m || !req) return false;
    const bool douyin = req->saleDouyinVerifySelectedCoupon.value_or(QList<TiktokVerifySelectedCoupon>{}).isEmpty() &&
                        m->saleDouyinVerifyInfo.discountPrice > 0;
    const bool meituan =
        req->saleMeituanVerifySelectedCoupon.value_or(QList<AssistantSaleMeituanVerifyReqSelectedCouponInfo>{}).isEmpty() &&
        m->saleMeituanVerifyInfo.discountPrice > 0;
    if (!douyin && !meituan) return false;
    toast(t().settlement.payment.couponUsedInPayLater);
    return true;
}

// True means refused, with the toast already shown. The goods are tested before the refund, so a
// bill of open items gets the goods message even during a reverse checkout.
bool SettlementOperatorPayment::checkDouyinCoupons() const {
    const auto& tr = t().settlement.payment;
    if (onlyOpenItems(shoppingList())) {
        toast(tr.douyinNoApplicable);
        return true;
    }
    if (checkUnRefundedReCheckout()) {
        toast(tr.refundFirst);
        return true;
    }
    return false;
}

// Goes further than the Douyin check: it can also refuse because the selected coupons already
// cover the lines.
bool SettlementOperatorPayment::checkMeituanCoupons() const {
    const auto& tr = t().settlement.payment;
    const QList<GoodsCartStruct> lines = shoppingList();
    const auto selected = env_.checkout.request ? env_.checkout.request->state().saleMeituanVerifySelectedCoupon.value_or(
                                                      QList<AssistantSaleMeituanVerifyReqSelectedCouponInfo>{})
                                                : QList<AssistantSaleMeituanVerifyReqSelectedCouponInfo>{};
    if (onlyOpenItems(lines)) {
        toast(tr.meituanNoApplicable);
        return true;
    }
    // Lines are compared with the selection in scene 0 only, and only when there is one. Otherwise
    // the pending refund decides.
    if (selected.isEmpty() || env_.cashSettings().thirdPartyCouponVerifyScene != 0) {
        if (checkUnRefundedReCheckout()) {
            toast(tr.refundFirst);
            return true;
        }
        return false;
    }
    // Lines are matched by md5. With lines A and B and a coupon on A, B is still free and the
    // check passes; with coupons on both, the toast follows. Open items do not count as free
    // lines.
    QSet<QString> taken;
    for (const auto& c : selected) taken.insert(c.md5);
    for (const GoodsCartStruct& l : lines)
        if (!taken.contains(l.md5) && l.goodsId != kOpenItemGoodsId) return false;
    toast(tr.meituanNoApplicable);
    return true;
}

// Takes the verified coupon from the sale, runs the refusals that fit its platform and kind, and
// opens the verify dialog if none applies. It works on copies, so lowering couponNum here leaves
// the sale's own record as it was.
void SettlementOperatorPayment::couponFound(bool meituan) {
    ProviderScope* scope = ProviderScope::of(this);
    CheckStandNotifier* sale = scope ? scope->peek(checkStandNotifierRiver) : nullptr;
    if (!sale || !env_.checkout.request) return;
    // Back on the menu the goods grid shows again, not the coupon's goods.
    sale->goodsPanelKey = QStringLiteral("goodsList");
    const auto& tr = t().settlement.payment;
    // Scene 0 accepts vouchers only. The platforms number their kinds differently: the goods
    // coupon turned away here is couponType 0 for Douyin and 1 for Meituan.
    const qint64 scene = env_.cashSettings().thirdPartyCouponVerifyScene;
    const OrderConfirmReq& req = env_.checkout.request->state();
    QPointer<SettlementThirdPartyCoupon> coupons =
        env_.checkout.confirm ? env_.checkout.confirm->thirdPartyCoupons : QPointer<SettlementThirdPartyCoupon>{};
    QPointer<SingleCashierDiscountConfig> config = env_.singleDiscount;
    // Shared by the dialogs of both platforms. maxNum is set only in the goods coupon branches,
    // and before the lambda copies common.
    CouponVerifyCommon common{.coupons = coupons, .clearMatchedGoodsCashDiscountList = [config] {
                                  if (config) config->clearMatchedGoodsCashDiscountList();
                              }};
    QPointer<SettlementOperatorPayment> self(this);
    // The dialog opens a moment after the entry has gone.
    auto openLater = [self](std::function<void(SettlementOperatorPayment*)> open) {
        QTimer::singleShot(100, self.data(), [self, open] {
            if (self) open(self);
        });
    };
    const QList<GoodsCartStruct> lines = shoppingList();
    if (!meituan) {
        TiktokVerifyGoodsLsModel coupon = sale->tiktokVerifyInfo;
        // No Douyin coupon in hand (a scan the store refused, or one that went to
        // Meituan): the empty coupon has no kind, so it ends here without a word
        // of its own and the store's refusal stays what the cashier reads.
        if (coupon.certificateId <= 0) return;
        if (scene == 0 && coupon.couponType == 0) return toast(tr.voucherOnlyError);
        const QList<SaleDouyinVerifyCertificatePrepareItem> units =
            coupon.goodsMap.value_or(QList<SaleDouyinVerifyCertificatePrepareItem>{});
        // Also protects units.first() further down, which needs at least one unit.
        if (units.isEmpty()) return toast(tr.couponNoApplicable);
        if (coupon.couponType == 0) {
            if (!coupons) return;
            // An empty match is reported before the count is looked at, so a coupon without
            // fitting goods is not called exhausted.
            const qint64 count = coupons->checkIfTiktokCouponCanUse(coupon);
            if (coupons->matchedGoodsLs.isEmpty()) return toast(tr.couponNoApplicable);
            if (count < 1) return toast(tr.tiktokCouponExhausted);
            // Comes after the coupon's own refusals, because this check shows a toast of its own.
            if (checkIsThirdCouponUsedInPayLater()) return;
            common.maxNum = count;
            return openLater([coupon, common](SettlementOperatorPayment* p) {
                showTiktokCouponVerifyDialog(p, p->env_.checkout, {.coupon = coupon, .common = common});
            });
        }
        // A coupon that arrives with couponNum 0 skips the goods test below and ends at the
        // exhausted message.
        QSet<qint64> goodsIds, certificates;
        for (const auto& u : units) {
            goodsIds.insert(u.goodsId);
            certificates.insert(u.certificateId);
        }
        // A voucher bound to goods needs a line of them without a TikTok coupon.
        if (coupon.couponNum > 0 && units.first().goodsId > 0 &&
            std::none_of(lines.cbegin(), lines.cend(), [&](const GoodsCartStruct& l) {
                return !l.tiktokCouponInfo && goodsIds.contains(l.goodsId);
            }))
            return toast(tr.noApplicableGoods);
        for (const auto& v : req.saleDouyinVerifySelectedVoucherCoupon.value_or(
                 QList<AssistantSaleDouyinVerifyReqSelectedCouponInfo>{}))
            if (certificates.contains(v.certificateId.value_or(0))) {
                --coupon.couponNum;
                break;
            }
        if (coupon.couponNum <= 0) return toast(tr.voucherExhausted);
        return openLater([coupon, common](SettlementOperatorPayment* p) {
            showTiktokCouponVerifyDialog(p, p->env_.checkout, {.coupon = coupon, .common = common});
        });
    }
    MeituanVerifyPrepareResp coupon = sale->meituanVerifyInfo;
    if (scene == 0 && coupon.couponType == 1) return toast(tr.voucherOnlyError);
    // Without a Meituan coupon in hand the road ends quietly.
    if (coupon.meituanCouponId <= 0) return;
    if (coupon.couponType == 1) {
        if (!coupons) return;
        // The same order as for Douyin: no matching goods, then exhausted, then a coupon already
        // used in desk mode, and the count goes on as maxNum.
        const qint64 count = coupons->checkIfMeituanCouponCanUse(coupon);
        if (coupons->matchedGoodsLs.isEmpty()) return toast(tr.couponNoApplicable);
        if (count <= 0) return toast(tr.meituanCouponExhausted);
        if (checkIsThirdCouponUsedInPayLater()) return;
        common.maxNum = count;
        return openLater([coupon, common](SettlementOperatorPayment* p) {
            showMeituanCouponVerifyDialog(p, p->env_.checkout, {.coupon = coupon, .common = common});
        });
    }
    // What this order has already selected of the same code comes off the count: with 3 on the
    // coupon and 2 selected 1 is left, with 3 selected the exhausted message follows.
    for (const auto& v : req.saleMeituanVerifySelectedVoucherCoupon.value_or(
             QList<AssistantSaleMeituanVerifySelectedVoucherCouponInfo>{}))
        if (v.code == coupon.code) {
            coupon.couponNum -= v.num;
            break;
        }
    // A coupon for all goods skips this test. Otherwise one line must be on the coupon's goods
    // list and carry no Meituan coupon yet.
    if (coupon.isAllGoods != 1 && std::none_of(lines.cbegin(), lines.cend(), [&](const GoodsCartStruct& l) {
            return !l.meituanCouponInfo && coupon.goodsId.contains(l.goodsId);
        }))
        return toast(tr.noApplicableGoods);
    if (coupon.couponNum <= 0) return toast(tr.voucherExhausted);
    // The dialog takes its checkout from the widget that is alive when the timer fires.
    openLater([coupon, common](SettlementOperatorPayment* p) {
        showMeituanCouponVerifyDialog(p, p->env_.checkout, {.coupon = coupon, .common = common});
    });
}

}  // namespace kelo

#include "moc_settlement_operator_payment.cpp"
