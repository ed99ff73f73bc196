#include "pages/deposit/deposit_texts.h"

#include "i18n/translations.h"
#include "provider/provider_scope.h"
#include "utils/format/currency_format.h"
#include "utils/format/date_format.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_tap_area.h"
#include "widgets/common/kelo_theme.h"

#include <QHBoxLayout>
#include <QLabel>

#include <cmath>

namespace kelo {

using namespace Qt::StringLiterals;

QString depositStateText(qint64 state) {
    const auto& tr = t().deposit;
    switch (state) {
    case 1: return tr.state.collected;
    case 2: return tr.state.refunded;
    case 3: return tr.state.used;
    default: return tr.common.all;
    }
}

QColor depositStateColor(qint64 state) {
    switch (state) {
    case 1: return QColor(0xED, 0x7B, 0x2F);
    case 2: return QColor(0x86, 0x90, 0x9C);
    case 3: return QColor(0x00, 0xA8, 0x70);
    default: return QColor(0x27, 0x2E, 0x3B);
    }
}

QString depositPayTypeText(qint64 payType, const QString& payTypeText) {
    return payType == 4 ? t().deposit.common.cash : payTypeText;
}

QString depositEmptyDash(const QString& text) { return text.trimmed().isEmpty() ? u"-"_s : text; }

QString depositOperatorText(const QString& name, const QString& mobile) {
    if (name == u"-" && mobile == u"-") return u"-"_s;
    if (mobile == u"-") return name;
    return name + u"（"_s + mobile + u"）"_s;
}

QString depositMoney(const QWidget* context, double amount) {
    const double rounded = QString::number(amount, 'f', 2).toDouble();
    return CurrencyFormat::formatByRef(ProviderScope::of(context), rounded);
}

QList<QString> depositTimeParam(const QList<QDateTime>& dates) {
    QList<QString> out;
    for (const QDateTime& d : dates) out << dayTimeGet(d);
    return out;
}

QList<KeloFormSelectOption> depositTypeOptions() {
    const auto& tr = t().deposit;
    return {{tr.fields.depositType, -1}, {tr.common.openDeskDeposit, 1}, {tr.common.reserveDesk, 0}};
}

QList<KeloFormSelectOption> depositStateOptions() {
    const auto& tr = t().deposit;
    return {{tr.fields.depositState, -1}, {tr.state.collected, 1}, {tr.state.refunded, 2}, {tr.state.used, 3}};
}

QList<KeloFormSelectOption> depositTimeTypeOptions() {
    const auto& tr = t().deposit.timeType;
    return {{tr.businessDate, 1}, {tr.payTime, 2}, {tr.consumeTime, 3}, {tr.refundTime, 4}};
}

QWidget* depositTextCell(const QString& text, const QColor& color) {
    auto* cell = new QWidget;
    auto* row = new QHBoxLayout(cell);
    row->setContentsMargins(0, 0, 0, 0);
    auto* label = new KeloElidedLabel(text, KeloTheme::font(14), color.isValid() ? color : KeloColor::text, cell);
    label->setProperty("keloElides", true);
    row->addWidget(label, 1);
    return cell;
}

QWidget* depositLinkCell(const QString& text, std::function<void()> onTap) {
    auto* cell = new QWidget;
    auto* row = new QHBoxLayout(cell);
    row->setContentsMargins(0, 0, 0, 0);
    auto* link = new KeloTapArea(cell);
    link->setObjectName(u"depositRowLink"_s);
    auto* inner = new QHBoxLayout(link);
    inner->setContentsMargins(0, 8, 0, 8);
    QLabel* label = keloLabel(text, 14, 400, KeloColor::accent, link);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    inner->addWidget(label);
    QObject::connect(link, &KeloTapArea::tapped, link, std::move(onTap));
    inner->addStretch(1);
    row->addWidget(link, 1);
    return cell;
}

}  // namespace kelo
