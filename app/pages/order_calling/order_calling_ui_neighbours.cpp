#include "pages/order_calling/order_calling_ui_neighbours.h"

#include "pages/order/api/order_calling_api.h"
#include "widgets/common/kelo_code_scanner.h"

#include <QRegularExpression>
#include <QVBoxLayout>

namespace kelo::standin {

TicketQrCodeScanner::TicketQrCodeScanner(std::function<void(const QString&)> onResult, QWidget* parent)
    : QWidget(parent), onResult_(std::move(onResult)) {
    setFixedSize(0, 0);
    scanner_ = new KeloCodeScanner({.onScan = [this](const QString& code) { handleCode(code); }}, this);
}

std::optional<qint64> TicketQrCodeScanner::orderIdOf(const QString& code) {
    static const QRegularExpression re(QStringLiteral("orderid=([^&]*)"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(code);
    if (!m.hasMatch()) return std::nullopt;
    bool ok = false;
    const qint64 id = m.captured(1).toLongLong(&ok);
    if (!ok) return std::nullopt;
    return id;
}

void TicketQrCodeScanner::handleCode(const QString& code) {
    const std::optional<qint64> id = orderIdOf(code);
    if (!id) return;
    OrderCallingApi().orderChangeStatus(*id);
    if (onResult_) onResult_(QStringLiteral("success"));
}

std::optional<KeloGlyph> vazovevTakeoutIcon(qint64 source) {
    switch (source) {
    case 9: return KeloIcon::thirdMeituan;
    case 10: return KeloIcon::thirdEleme;
    case 31: return KeloIcon::thirdJingdong;
    default: return std::nullopt;
    }
}


}  // namespace kelo::standin
