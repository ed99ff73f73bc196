/*
 * Connects the online pay dialogs to checkout hooks that may be unset, and draws the status line
 * and amount bar they show. PayDialogEnv tests a hook or pointer before using it and otherwise
 * answers with a default, so a dialog runs the same code with or without a checkout behind it.
 * Coupon lines found by meituanLines can be handed to removeMeituanLines, which works through them
 * by asynchronous recursion. payStatusResult packs a PayStatus into a QVariant, and payStatusOf
 * reads it back after a range check.
 */
#include "pages/settlement/widgets/pay_dialog_parts.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "provider/provider_scope.h"
#include "utils/decimal.h"
#include "utils/format/currency_format.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_icon.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace kelo {

namespace {

// Removes lines[index...] one after another, then refreshes the bag once.
Future<bool> payRemoveLinesFrom(CheckoutServices services, QList<GoodsCartStruct> lines, int index, bool refreshEach) {
    // Without a bag hook a refresh counts as done, so the chain goes on and can still end in true.
    auto refresh = [services] {
        return services.shoppingBagListGet ? services.shoppingBagListGet() : Future<bool>::ready(true);
    };
    // The end of the recursion. For two lines with refreshEach false the steps are remove 0,
    // remove 1, refresh, and the refresh's answer is the result. With refreshEach true they are
    // remove 0, refresh, remove 1, refresh, and the result is true. An empty list therefore
    // refreshes once in the first case and not at all in the second.
    if (index >= lines.size()) return refreshEach ? Future<bool>::ready(true) : refresh();
    // With no removal hook the index jumps past the last line: nothing is removed, but the closing
    // refresh still runs when refreshEach is false.
    if (!services.cartGoodsRemove) return payRemoveLinesFrom(services, lines, int(lines.size()), refreshEach);
    // The caller gets this promise's future at once; the answer from the end of the recursion is
    // passed back up through each level's promise.
    Promise<bool> out;
    const GoodsCartStruct line = lines[index];
    (void)services.cartGoodsRemove(line).map([=](bool) {
        // Captures by value, because it may run after this function has returned. The removal's
        // own answer is ignored, so the following lines are tried whatever it was.
        auto next = [=] {
            (void)payRemoveLinesFrom(services, lines, index + 1, refreshEach).map([out](bool ok) {
                out.resolve(ok);
                return 0;
            });
        };
        if (!refreshEach) {
            next();
            return 0;
        }
        (void)refresh().map([next](bool) {
            next();
            return 0;
        });
        return 0;
    });
    return out.future();
}

constexpr int kPayStatusIcon = 18;
constexpr int kPayStatusFont = 14;
constexpr int kPayStatusMaxText = 400;  // the dialogs' 440 less the icon

}  // namespace

TimerSource& PayDialogEnv::clock() const { return timers ? *timers : QtTimerSource::shared(); }

CashSettings PayDialogEnv::cashSettings() const {
    return services.cashSettings ? services.cashSettings() : CashSettings{};
}

void PayDialogEnv::display(const QString& key, const QVariantMap& value) const {
    if (services.display) services.display(key, value);
}

void PayDialogEnv::breadcrumb(const QString& category, const QString& message, const Json& data, bool warning) const {
    if (services.breadcrumb) services.breadcrumb(category, message, data, warning);
}

// Desk mode is tested first, so the coupon hook is not even called there.
QList<GoodsCartStruct> PayDialogEnv::meituanLines() const {
    if (services.deskMode && services.deskMode()) return {};
    if (!services.meituanCouponLines) return {};
    QList<GoodsCartStruct> lines = services.meituanCouponLines();
    // Dropping lines without coupon info keeps ordinary goods out of a later removeMeituanLines
    // call.
    lines.removeIf([](const GoodsCartStruct& line) { return !line.meituanCouponInfo.has_value(); });
    return lines;
}

Future<bool> PayDialogEnv::removeMeituanLines(QList<GoodsCartStruct> lines, bool refreshEach) const {
    return payRemoveLinesFrom(services, std::move(lines), 0, refreshEach);
}

void PayDialogEnv::meituanVerifyReset() const {
    if (services.meituanVerifyReset) services.meituanVerifyReset();
}

// submit is a QPointer and turns null when the OrderSubmitRp is destroyed; the cancel then reports
// true instead of leaving a dialog waiting. closeUp follows the same rule.
Future<bool> PayDialogEnv::orderCancel() const {
    return submit ? submit->handleOrderCancel() : Future<bool>::ready(true);
}

Future<bool> PayDialogEnv::closeUp(PayStatus status, PaySituation situation) const {
    return submit ? submit->closeUpAfterPayFinish(status, situation) : Future<bool>::ready(true);
}

QVariant payStatusResult(PayStatus status) { return QVariant(int(status)); }

// A route closed without a result gives an invalid QVariant and so no status. The range check must
// come before the cast and relies on succeed and ended being the lowest and highest values of
// PayStatus; a status added outside them would be read as none.
std::optional<PayStatus> payStatusOf(const QVariant& result) {
    bool ok = false;
    const int v = result.toInt(&ok);
    if (!result.isValid() || !ok || v < int(PayStatus::succeed) || v > int(PayStatus::ended)) return std::nullopt;
    return PayStatus(v);
}

QString payAmountText(const QWidget* context, double amount) {
    return CurrencyFormat::symbolByRef(ProviderScope::of(context)) + u' ' + Decimal::dropZero(Number(amount));
}

// --- Status line -------------------------------------------------------------

PayStatusLine::PayStatusLine(QWidget* parent) : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    // This stretch and the one after the text share the spare width, which keeps icon and text
    // centred as a pair.
    row->addStretch(1);
    // The text is created before the icon box, whose height comes from its font: with a font 20
    // high the box is 20 and the 18 px icon sits 1 px below the top.
    text_ = keloLabel(QString(), kPayStatusFont, 400, textColor(type_), nullptr);
    // The icon stands at the middle of the text's first line, also when the text takes two.
    iconBox_ = new QWidget(this);
    iconBox_->setFixedSize(kPayStatusIcon, qMax(kPayStatusIcon, text_->fontMetrics().height()));
    auto* box = new QVBoxLayout(iconBox_);
    box->setContentsMargins(0, 0, 0, 0);
    icon_ = new KeloIconView(KeloIcon::helpCircle, kPayStatusIcon, iconColor(type_));
    box->addWidget(icon_, 0, Qt::AlignCenter);
    row->addWidget(iconBox_, 0, Qt::AlignTop);
    text_->setWordWrap(true);
    // Plain text shows characters such as < as they are instead of reading them as markup.
    text_->setTextFormat(Qt::PlainText);
    text_->setAlignment(Qt::AlignCenter);
    // Two lines at most; longer texts are cut by the width.
    text_->setMaximumHeight(2 * text_->fontMetrics().lineSpacing() + 2);
    // Some status texts end in an ellipsis of their own.
    text_->setProperty("keloElides", true);
    row->addWidget(text_, 0);
    row->addStretch(1);
}

// Swaps in a new icon view within the fixed-size iconBox_, then recolours and refits the text. A
// word-wrapping QLabel may settle for a narrow, tall shape, so the minimum width is set to the
// measured text plus 8, at most 400: a text of 150 gets 158 and stays on one line, one of 600 gets
// 400 and wraps.
void PayStatusLine::setStatus(PayStatusTextType type, const QString& text) {
    type_ = type;
    // Warning and error share a glyph and differ in the icon's colour alone.
    const KeloGlyph glyph = type == PayStatusTextType::info      ? KeloGlyph(KeloIcon::helpCircle)
                            : type == PayStatusTextType::success ? KeloGlyph(KeloIcon::successCircle)
                                                                 : KeloGlyph(KeloIcon::errorCircle);
    auto* icon = new KeloIconView(glyph, kPayStatusIcon, iconColor(type));
    iconBox_->layout()->replaceWidget(icon_, icon);
    iconBox_->layout()->setAlignment(icon, Qt::AlignCenter);
    delete icon_;
    icon_ = icon;
    QPalette p = text_->palette();
    p.setColor(QPalette::WindowText, textColor(type));
    text_->setPalette(p);
    text_->setText(text);
    // One line when it fits, else two lines over the row's width.
    text_->setMinimumWidth(qMin(keloTextWidth(text_->font(), text) + 8, kPayStatusMaxText));
}

QString PayStatusLine::text() const { return text_->text(); }

QColor PayStatusLine::iconColor(PayStatusTextType type) {
    switch (type) {
    case PayStatusTextType::info: return QColor(0x53, 0x69, 0xF8);
    case PayStatusTextType::warning: return QColor(0xFF, 0x99, 0x00);
    case PayStatusTextType::success: return QColor(0x00, 0xA8, 0x70);
    case PayStatusTextType::error: return QColor(0xE3, 0x4D, 0x59);
    }
    // Reached just for a value outside the four enumerators.
    return KeloColor::text;
}

QColor PayStatusLine::textColor(PayStatusTextType type) {
    return type == PayStatusTextType::info ? QColor(0x4E, 0x59, 0x69) : QColor(0x27, 0x2E, 0x3B);
}

// --- Amount bar --------------------------------------------------------------

PayAmountBar::PayAmountBar(double amount, QWidget* parent) : QWidget(parent), amount_(amount) {
    setObjectName(QStringLiteral("payAmountBar"));
    // A plain QWidget subclass paints its style sheet background only with this attribute. The
    // sheet selects by object name, so the labels inside don't take on the background and radius.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#payAmountBar { background: #F7F8FA; border-radius: 4px; }"));
    setFixedHeight(48);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 0, 16, 0);
    label_ = keloLabel(QString(), 14, 400, KeloColor::message, nullptr);
    amountLabel_ = keloLabel(QString(), 20, 600, KeloColor::text, nullptr);
    row->addWidget(label_);
    row->addStretch(1);
    row->addWidget(amountLabel_);
    // The labels start empty and get their texts here. The amount is kept as a number so that its
    // text can be built anew on each run.
    bindTexts(this, [this](const Translations& tr) {
        label_->setText(tr.settlement.payDialog.paymentAmount);
        amountLabel_->setText(payAmountText(this, amount_));
    });
}

QString PayAmountBar::amountText() const { return amountLabel_->text(); }

// --- Questions ---------------------------------------------------------------

QWidget* payAlertLines(const QStringList& lines, const QList<bool>& red) {
    // The box has no parent yet; the caller has to hand it to an owner, as askMeituanCancel does
    // with the alert.
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    for (int i = 0; i < lines.size(); ++i) {
        // value(i) gives false past the end of the list, so with two lines and red = {true} the
        // second takes the normal colour.
        auto* line = new KeloParagraph(lines[i], KeloAlertCustom::contentFont(),
                                       red.value(i) ? KeloColor::danger : KeloAlertCustom::contentColor(),
                                       KeloAlertCustom::contentLineHeight);
        column->addWidget(line);
    }
    column->addStretch(1);
    return box;
}

Future<bool> askMeituanCancel(const QWidget* context, const QString& firstLine) {
    const auto& tr = t().settlement.payDialog;
    auto* alert = new KeloAlertCustom({.height = 200,
                                       .titleKey = {QStringLiteral("settlement.payDialog.cancelPayment")},
                                       .cancelKey = {QStringLiteral("common.close")}});
    alert->setContentWidget(payAlertLines({firstLine, tr.confirmCancelCurrentPay}, {true, true}));
    // Any result other than 1 counts as no, so a new way of closing the alert keeps the payment
    // unless it returns 1.
    return KeloNavigator::showDialog(context, alert).map([](const QVariant& r) { return toDialogResult(r) == 1; });
}

}  // namespace kelo

#include "moc_pay_dialog_parts.cpp"
