#include "pages/settlement/page/discount/settlement_operator_discount.h"

#include "i18n/translations.h"
#include "pages/settlement/page/components/settlement_info_item.h"
#include "pages/settlement/page/discount/price_change_dialog.h"
#include "provider/provider_scope.h"
#include "utils/format/currency_format.h"
#include "utils/number_text.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_checkbox.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_flow_layout.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_lines.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_tap_area.h"
#include "widgets/common/kelo_theme.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <cmath>

namespace kelo {

namespace {

constexpr int kButtonHeight = 38;
constexpr int kButtonGap = 8;

}  // namespace

double smallPriceDropAmount(double due, qint64 priceType) {
    const QString text = numberText(due);
    const qsizetype point = text.indexOf(u'.');
    const QString fraction = point < 0 ? QString() : text.mid(point + 1);
    if (priceType == 0) return fraction.isEmpty() ? 0 : QString(QStringLiteral("0.") + fraction).toDouble();
    if (fraction.size() != 2) return 0;
    return QString(QStringLiteral("0.0") + fraction.at(1)).toDouble();
}

std::optional<DropOrChangeRefusal> dropOrChangeRefusal(const PaymentUseStatus& s, PriceDropOrChange kind) {
    const auto& tr = t().settlement.discount;
    const QString option = kind == PriceDropOrChange::drop ? tr.type.drop : tr.type.change;
    if (s.onAccountUsed) return DropOrChangeRefusal{tr.tips.cancelOnAccountThenSelect(option), tr.confirm.cancelOnAccount};
    if (s.paymentUsed) {
        if (kind == PriceDropOrChange::change && s.priceChangeJoin)
            return DropOrChangeRefusal{tr.tips.cancelPaymentThenAdjustChange, tr.confirm.cancelPayment};
        return DropOrChangeRefusal{tr.tips.cancelPaymentThenSelect(option), tr.confirm.cancelPayment};
    }
    if (kind == PriceDropOrChange::drop && s.priceChangeJoin)
        return DropOrChangeRefusal{tr.tips.cancelChangeThenDrop, tr.confirm.cancelChange};
    if (kind == PriceDropOrChange::change && s.priceSmallJoin)
        return DropOrChangeRefusal{tr.tips.cancelDropThenChange, tr.confirm.cancelDrop};
    return std::nullopt;
}

bool canAdjustPriceDropOrChange(const QWidget* context, const SettlementEnv& env, PriceDropOrChange kind) {
    if (!env.checkout.request) return false;
    const PaymentUseStatus status = paymentUseCheck(env.checkout.request->state(), env.answer());
    const auto refusal = dropOrChangeRefusal(status, kind);
    if (!refusal) return true;
    auto request = env.checkout.request;
    auto reconfirm = [env] { env.reconfirm(); };
    showKeloAlert(context, {.title = t().common.tip, .content = refusal->content, .confirmText = refusal->confirmText})
        .then(QCoreApplication::instance(), [request, status, reconfirm](DialogResult r) {
            if (r != 1 || !request) return;
            // The undo follows the flags, not the text.
            if (status.paymentUsed || status.onAccountUsed) paymentWayCancel(request->state());
            else if (status.priceSmallJoin) priceDropOrChangeCancel(request->state(), PriceDropOrChange::drop);
            else if (status.priceChangeJoin) priceDropOrChangeCancel(request->state(), PriceDropOrChange::change);
            reconfirm();
        });
    return false;
}

std::optional<double> overrideAmount(const QString& text) {
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (text.isEmpty() || !ok) return std::nullopt;
    return v;
}

qreal SettlementOperatorDiscount::buttonWidth(int usable) {
    const int n = std::max(1, int(std::lround((usable + kButtonGap) / 96.0)));
    return (usable + kButtonGap - 96.0 * n) / n + 88;
}

SettlementOperatorDiscount::SettlementOperatorDiscount(SettlementEnv env, int width, QWidget* parent)
    : QWidget(parent), env_(std::move(env)), width_(width) {
    setFixedWidth(width);
    if (env_.checkout.confirm)
        connect(env_.checkout.confirm.data(), &Notifier::changed, this, &SettlementOperatorDiscount::rebuild);
    rebuild();
}

void SettlementOperatorDiscount::rebuild() {
    delete layout();
    qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
    drop_ = change_ = nullptr;
    const OrderConfirmModel* m = env_.answer();
    const QStringList perms = env_.permissions ? env_.permissions() : QStringList{};
    const bool drop = m && m->priceSmall.open && perms.contains(QStringLiteral("CheckstandPay.zero"));
    const bool change = m && m->priceChange.open && perms.contains(QStringLiteral("CheckstandPay.changePrice"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (!drop && !change) return;  // an empty section takes no space
    const auto& tr = t().settlement.discount;
    column->addSpacing(10);
    column->addWidget(new KeloCutLine({.width = width_, .margin = QMargins(0, 20, 0, 20), .text = tr.sectionTitle}, this));
    auto* buttons = new QWidget(this);
    auto* flow = new KeloFlowLayout(buttons, kButtonGap, kButtonGap);
    flow->setContentsMargins(0, 0, 0, 0);
    const int w = int(std::floor(buttonWidth(width_)));
    if (drop) {
        drop_ = new KeloButton({.text = tr.drop, .size = QSize(w, kButtonHeight), .fontSize = 14}, buttons);
        connect(drop_, &KeloButton::tapped, this, &SettlementOperatorDiscount::openDrop);
        flow->addWidget(drop_);
    }
    if (change) {
        change_ = new KeloButton({.text = tr.change, .size = QSize(w, kButtonHeight), .fontSize = 14}, buttons);
        connect(change_, &KeloButton::tapped, this, &SettlementOperatorDiscount::openChange);
        flow->addWidget(change_);
    }
    column->addWidget(buttons);
}

void SettlementOperatorDiscount::openChange() {
    if (!canAdjustPriceDropOrChange(this, env_, PriceDropOrChange::change)) return;
    const OrderConfirmReq& req = env_.checkout.request->state();
    const QString start = numberText(req.priceChange ? req.priceChange->changePrice : 0.0);
    const OrderConfirmModel* m = env_.answer();
    auto env = env_;
    showPriceChangeDialog(this, start, m ? m->priceChange.discountPrice : 0, env_.price().needPayPrice)
        .then(this, [env](const std::optional<QString>& text) {
            if (!text || !env.checkout.request) return;
            const auto amount = overrideAmount(*text);
            if (!amount) return;
            env.checkout.request->state().priceChange = AssistantPriceChange{.changePrice = *amount, .join = true};
            env.reconfirm();
        });
}

void SettlementOperatorDiscount::openDrop() {
    if (!canAdjustPriceDropOrChange(this, env_, PriceDropOrChange::drop)) return;
    const OrderConfirmModel* m = env_.answer();
    const OrderConfirmReq& req = env_.checkout.request->state();
    const double due = env_.price().needPayPrice;
    const double amount = m && m->priceSmall.join ? m->priceSmall.discountPrice
                                                  : smallPriceDropAmount(due, m ? m->priceSmall.priceType : 0);
    const auto& tr = t().settlement.discount.smallPrice;
    ProviderScope* scope = ProviderScope::of(this);
    auto* box = new KeloTapArea;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(12, 12, 12, 12);
    auto* texts = new QVBoxLayout;
    texts->addWidget(keloLabel(tr.needPay(CurrencyFormat::formatByRef(scope, due)), 14, 400, KeloColor::text, box));
    auto* dropLine = new QHBoxLayout;
    dropLine->addWidget(keloLabel(tr.dropAmount, 14, 400, KeloColor::text, box));
    dropLine->addWidget(keloLabel(u'-' + CurrencyFormat::formatByRef(scope, amount), 14, 400,
                                  SettlementInfoItem::highlightColor, box));
    dropLine->addStretch(1);
    texts->addLayout(dropLine);
    auto* note = keloLabel(tr.note, 12, 400, KeloColor::secondaryText, box);
    note->setWordWrap(true);
    texts->addWidget(note);
    row->addLayout(texts, 1);
    auto* mark = new KeloCheckbox({.checked = req.priceSmall ? req.priceSmall->join : false}, box);
    mark->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(mark, 0, Qt::AlignVCenter);
    box->setAutoFillBackground(true);
    QPalette pal = box->palette();
    pal.setColor(QPalette::Window, KeloColor::accentLight);
    box->setPalette(pal);
    connect(box, &KeloTapArea::tapped, box, [box, mark, amount] {
        if (amount <= 0) return KeloNavigator::showToast(box, t().settlement.discount.smallPrice.invalid);
        mark->setChecked(!mark->isChecked());
    });
    auto env = env_;
    auto* alert = new KeloAlertCustom({.title = t().settlement.discount.drop, .height = 280},
                                      {.onConfirm = [env, mark] {
                                           if (env.checkout.request)
                                               env.checkout.request->state().priceSmall = AssistantPriceSmall{.join = mark->isChecked()};
                                           env.reconfirm();
                                           KeloNavigator::pop(mark, 1);
                                       }});
    alert->setContentWidget(box);
    KeloNavigator::showDialog(this, alert);
}

}  // namespace kelo
