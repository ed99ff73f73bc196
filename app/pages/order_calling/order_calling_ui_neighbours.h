#pragma once
// The thinnest forms of what the calling screens place from areas that have
// not landed yet, in one place; each owner replaces its part with the real one:
//   - the ticket QR-code scanner (business components),
//   - the platform icon table of delivery-platform orders (order code tables).
#include "widgets/common/kelo_icon.h"

#include <QColor>
#include <QWidget>

#include <functional>
#include <optional>

namespace kelo {
class KeloCodeScanner;
}

namespace kelo::standin {

// A scanner without a visible area: a scanned ticket's "orderid=" parameter
// (any case, up to the next "&") asks the back-end for the order's next
// calling status without waiting, then reports "success"; a code without it
// is ignored.
class TicketQrCodeScanner : public QWidget {
    Q_OBJECT
public:
    explicit TicketQrCodeScanner(std::function<void(const QString&)> onResult = {}, QWidget* parent = nullptr);
    // What a scan of `code` does (the scanner calls it).
    void handleCode(const QString& code);
    // The order id of a ticket code, if it carries one.
    static std::optional<qint64> orderIdOf(const QString& code);

private:
    std::function<void(const QString&)> onResult_;
    KeloCodeScanner* scanner_;
};

// Platform source 9 Meituan, 10 Taobao Instant Commerce, 31 JD; others none.
std::optional<KeloGlyph> vazovevTakeoutIcon(qint64 source);

}  // namespace kelo::standin
