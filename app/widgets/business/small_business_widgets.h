#pragma once
// Three small components other screens embed.
//
// TicketQrCodeScanner: the hidden scanner input of the order list. A scanned
// order ticket (its text holds "orderid=", in any case) moves that order one
// step on in the calling flow; the page hears "success" at once and reloads.
//
// TableHeaderTitle: the header cell of the finance report tables, with an
// optional explanation that opens in a small alert.
//
// CashierDiscountTag: the notched tag under a goods line for a counter
// discount or a redeemed group-buy coupon.
#include "widgets/common/kelo_tap_area.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace kelo {

class KeloCodeScanner;

// Sends the status step for a ticket's order id; a text that is not a whole
// number sends nothing.
void orderStatusChangeAfterScanTicketQrCode(const QString& orderId);

class TicketQrCodeScanner : public QWidget {
    Q_OBJECT
public:
    explicit TicketQrCodeScanner(std::function<void(const QString&)> onScanned = {}, QWidget* parent = nullptr);
    // What a complete scan does (the hidden input calls it).
    void scanned(const QString& code);
    KeloCodeScanner* input() const { return input_; }

private:
    std::function<void(const QString&)> onScanned_;
    KeloCodeScanner* input_;
};

class TableHeaderTitle : public KeloTapArea {
    Q_OBJECT
public:
    TableHeaderTitle(const QString& title, std::optional<qreal> tipHeight = std::nullopt,
                     std::optional<QString> tip = std::nullopt, QWidget* parent = nullptr);
    // The alert's height: the given one, else 180 below 37 characters, else 230.
    static int tipDialogHeight(const QString& tip, std::optional<qreal> tipHeight);
    bool hasTip() const { return tip_.has_value(); }

    QSize sizeHint() const override;

protected:
    bool acceptsTap() const override { return hasTip(); }
    void onTap() override;
    void paintEvent(QPaintEvent* event) override;

private:
    QString title_;
    std::optional<qreal> tipHeight_;
    std::optional<QString> tip_;
};

class CashierDiscountTag : public QWidget {
    Q_OBJECT
public:
    static constexpr int tagHeight = 22;

    explicit CashierDiscountTag(const QString& label, const QColor& background = QColor(0x53, 0x69, 0xF8),
                                const QColor& textColour = QColor::fromRgba(0xE6FFFFFF), QWidget* parent = nullptr);
    QString label() const { return label_; }
    // Another label in place (a new language): the tag takes its width.
    void setLabel(const QString& label);

    // The label of an item discount: type 0 a rate ("8.8折" / "Pay 8.8/10"),
    // 2 a gift ("赠送" / "Free"), any other an amount off (symbol + value).
    static QString singleCashierDiscountNameGet(const QString& currencySymbol, qint64 discountType, double discountValue);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString label_;
    QColor background_;
    QColor text_;
};

}  // namespace kelo
