#include "pages/checkstand/menu/components/quick_pay/quick_pay_bar.h"

#include "pages/checkstand/menu/components/custom_item/temporary_goods_add_dialog.h"
#include "pages/checkstand/menu/components/must_goods/must_goods_dialogs.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/checkstand/local/check_stand_notifier.h"
#include "pages/checkstand/menu/components/bag/bag_goods_price.h"
#include "provider/app_wide/app_state_providers.h"
#include "provider/app_wide/settle_cart_type.h"
#include "provider/global/global_notifier.h"
#include "router/navigator.h"
#include "utils/guards.h"
#include "utils/seam.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_keyed_children.h"
#include "widgets/common/kelo_theme.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QTimer>

#include <algorithm>

namespace kelo {

using namespace Qt::StringLiterals;

namespace {

bool& quickPayingFlag() {
    static bool flag = false;
    return flag;
}

// Counts the quick pays started: the end of one clears the flag only while no
// later one has set it again (its bar may have gone and cleared it meanwhile).
quint64& quickPayRun() {
    static quint64 run = 0;
    return run;
}

using QuickPayHook = Seam<Future<bool>(QWidget* from, qint64 type), "QuickCashWidget.pay", "pages/checkstand">;

QuickPayHook& quickPayHook() {
    static QuickPayHook hook;
    return hook;
}
// Made as the program starts, so the seam is listed before anybody fills or calls it.
[[maybe_unused]] const bool quickPayHookInstanceMade = (quickPayHook(), true);

struct QuickPayLook {
    QString text;
    KeloIconData icon;
    int width;
};

QuickPayLook quickPayLookOf(qint64 type) {
    const auto& tx = t().checkstand.quickCash;
    switch (type) {
    case 0: return {tx.scanPay, KeloIcon::scanPay, 116};
    case 1: return {tx.showPayCode, KeloIcon::payQr, 132};
    case 2: return {tx.cashPay, KeloIcon::payBalance, 116};
    case 3: return {tx.openCashBox, KeloIcon::cashOpen, 100};
    case 5: return {tx.temporaryGoods, KeloIcon::emporaryGoods, 100};
    default: return {QString(), KeloIcon::payQuick, 116};
    }
}

}  // namespace

QList<qint64> quickPayTypes(const QuickPayVisibility& v) {
    QList<qint64> list = v.types;
    if (!v.cashDrawer) list.removeAll(3);
    std::sort(list.begin(), list.end());
    if (v.deskMode) list = list.contains(5) && !v.preOrder ? QList<qint64>{5} : QList<qint64>{};
    if (!v.scanPay) list.removeAll(0);
    if (!v.payCode) list.removeAll(1);
    QList<qint64> shown;
    for (qint64 type : list) {
        if (type == 5) {
            if (v.tempGoods) shown.prepend(5);
        } else if (type != 4) {
            shown << type;
        }
    }
    return shown;
}

void QuickCashWidget::setPay(Pay pay) { quickPayHook() = std::move(pay); }
bool QuickCashWidget::quickPaying() { return quickPayingFlag(); }

QuickCashWidget::QuickCashWidget(bool hasDiscountButtons, QWidget* parent)
    : QWidget(parent), hasDiscountButtons_(hasDiscountButtons) {
    setObjectName(u"quickPayBar"_s);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    entries_ = new KeloKeyedChildren(row, this);
    // The line between the entries and the discount strip, after the entries.
    divider_ = new QWidget(this);
    divider_->setObjectName(u"quickPayDivider"_s);
    divider_->setFixedSize(25, 30);
    divider_->setAutoFillBackground(false);
    auto* line = new QWidget(divider_);
    line->setGeometry(12, 0, 1, 30);
    line->setAutoFillBackground(true);
    QPalette pal = line->palette();
    pal.setColor(QPalette::Window, KeloColor::controlBorder);
    line->setPalette(pal);
    divider_->hide();
    row->addWidget(divider_);
    if (ProviderScope* scope = ProviderScope::of(parent)) {
        connect(scope->read(settleCartTypeProvider), &Notifier::changed, this, &QuickCashWidget::rebuild);
        connect(scope->read(temporaryGoodsSettingRpProvider), &Notifier::changed, this, &QuickCashWidget::rebuild);
        QTimer::singleShot(500, this, [this] {
            if (!isVisible()) return;
            if (ProviderScope* s = ProviderScope::of(this)) s->read(temporaryGoodsSettingRpProvider)->fetch();
        });
    }
    bindTexts(this, [this](const Translations&) { rebuild(); });
}

QuickCashWidget::~QuickCashWidget() {
    // The flag belongs to a running quick pay; a bar that leaves mid-way clears it.
    if (!buttons_.isEmpty()) quickPayingFlag() = false;
}

void QuickCashWidget::rebuild() {
    ProviderScope* scope = ProviderScope::of(this);
    if (!scope) scope = ProviderScope::of(parentWidget());
    QuickPayVisibility v;
    if (scope) {
        const CashSettings& cash = scope->read(globalNotifierRiver)->cashSettings;
        const PaySettings& pay = scope->read(paySettingsRpProvider)->state();
        v.types = cash.quickBuyTypeList;
        v.cashDrawer = scope->read(accountPermRpProvider)->has(u"CheckstandPay.cashDrawer"_s);
        v.deskMode = scope->read(settleCartTypeProvider)->state() == 2;
        v.preOrder = scope->read(checkStandNotifierRiver)->deskInService.isPreOrder.value_or(false);
        v.scanPay = pay.isScanPayEnabled;
        v.payCode = pay.isPaymentCodeEnabled;
        v.tempGoods = scope->read(temporaryGoodsSettingRpProvider)->state().isTempDishEnabled.value_or(false);
    }
    // The entries are kept by their type: the settings' answers come while
    // the cashier may be pressing one (the custom-item setting is fetched
    // half a second after the bar shows), and a press outlives the answer.
    shown_ = quickPayTypes(v);
    QStringList keys;
    for (qint64 type : shown_) keys << QString::number(type);
    entries_->update(
        keys,
        [this](int i) -> QWidget* {
            const qint64 type = shown_[i];
            const QuickPayLook look = quickPayLookOf(type);
            auto* b = new KeloButton({.type = KeloButtonType::primary, .text = look.text, .size = {look.width, 44},
                                      .fontSize = 16, .fontWeight = 600},
                                     this);
            b->setObjectName(u"quickPay_"_s + QString::number(type));
            b->setPrefix(new KeloIconView(look.icon, 16, Qt::white));
            connect(b, &KeloTapArea::tapped, this, [this, type] { tap(type); });
            return b;
        },
        [this](QWidget* w, int i) {
            // Another language: the text and width of the entry there is.
            auto* b = static_cast<KeloButton*>(w);
            const QuickPayLook look = quickPayLookOf(shown_[i]);
            KeloButtonSpec spec = b->spec();
            if (spec.text == look.text && spec.size.width() == look.width) return;
            spec.text = look.text;
            spec.size = {look.width, 44};
            b->setSpec(spec);
        });
    buttons_.clear();
    for (QWidget* w : entries_->children()) buttons_ << static_cast<KeloButton*>(w);
    divider_->setVisible(!shown_.isEmpty() && v.types.contains(4) && hasDiscountButtons_);
}

void QuickCashWidget::setHasDiscountButtons(bool has) {
    if (has == hasDiscountButtons_) return;
    hasDiscountButtons_ = has;
    rebuild();
}

void QuickCashWidget::tap(qint64 type) {
    clickLock([this, type] {
        if (type == 5) {
            openTemporaryGoodsAddDialog(this);
            return;
        }
        // Missing required goods: the warning first; Skip pays all the same.
        QPointer<QuickCashWidget> self(this);
        mustGoodsCheckThen(this, [self, type] {
            if (self) self->quickPay(type);
        });
    });
}

void QuickCashWidget::quickPay(qint64 type) {
    ProviderScope* scope = ProviderScope::of(this);
    // The drawer is a printer job, which screens reach only through the hook.
    if (type == 3) {
        if (quickPayHook()) (void)quickPayHook()(this, 3);
        return;
    }
    if (quickPayingFlag()) {
        QTimer::singleShot(3000, [] { quickPayingFlag() = false; });
        return;
    }
    quickPayingFlag() = true;
    const quint64 run = ++quickPayRun();
    Navigator* nav = Global::navigator();
    if (nav) nav->showLoading(t().checkstand.feedback.pleaseWait);
    QPointer<QuickCashWidget> self(this);
    checkIsCanOrder(scope).then(this, [self, type, nav, run](bool ok) {
        if (!ok) {
            quickPayingFlag() = false;
            // The navigator of the moment: the one of the tap may be gone by then.
            QTimer::singleShot(1500, [] {
                if (Navigator* now = Global::navigator()) now->hideLoading();
            });
            return;
        }
        if (nav) nav->hideLoading();
        if (!self || !self->isVisible()) {
            quickPayingFlag() = false;
            return;
        }
        if (!quickPayHook()) {
            quickPayingFlag() = false;
            return;
        }
        // The flag stays up until the submit and its pay dialog have ended,
        // whether or not the bar is still there then.
        quickPayHook()(self, type).then(QCoreApplication::instance(), [run](bool paid) {
            const auto clear = [run] {
                if (quickPayRun() == run) quickPayingFlag() = false;
            };
            if (!paid) return clear();
            QTimer::singleShot(500, clear);
        });
    });
}

}  // namespace kelo

#include "moc_quick_pay_bar.cpp"
