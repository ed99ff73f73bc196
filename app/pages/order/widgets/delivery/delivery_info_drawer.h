#pragma once
// The read-only delivery information of the selected order in the order
// pages' end drawer: recipient and address (with a copy action), platform
// and status, the rider's phone, the delivery and platform numbers (with
// copy actions), the fee and the delivery log. For store self-delivery the
// start and, past state 35, the end of the delivery are added to the log as
// shown; the fetched detail never changes. The drawer keeps the order it
// opened with.
#include "pages/order/detail/order_detail_rp.h"

#include <QList>
#include <QStringList>
#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace kelo {

class KeloDrawerHeader;
class KeloGlyphButton;
class KeloKeyedChildren;

// The texts the drawer derives from the order and its delivery detail.
struct DeliveryInfoTexts {
    QString recipient;  // name with "(Male)" / "(Female)" unless a platform order
    QString address;    // region, street, unit, "(tag)"
    QString status;
    QList<OrderDeliveryLog> log;  // as shown
    QStringList riderCells;       // one per shown log row
    QString copyText;             // the recipient row's copy text
};
DeliveryInfoTexts deliveryInfoTexts(const OrderDetailModel& order, const OrderDeliveryInfoModel& info);

class DeliveryInfoDrawer : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 670;

    explicit DeliveryInfoDrawer(OrderDetailRp* detail, QWidget* parent = nullptr);

    const OrderDeliveryInfoModel& info() const { return info_; }
    bool loaded() const { return loaded_; }
    // The shown value of a row by its label key ("platform", "status", "riderPhone",
    // "deliveryNo", "thirdPartyNo", "deliveryFee", "recipient", "mobile", "address");
    // empty when the row is hidden.
    QString rowValue(const QString& key) const;
    KeloGlyphButton* copyButton(const QString& key) const;
    // The log table's cells, row by row: status | time | rider | reason.
    QStringList logRows() const;

private:
    void getDeliveryInfo();
    void showInfo();
    void copy(const QString& text);

    std::optional<OrderDetailModel> order_;
    OrderApi api_;
    OrderDeliveryInfoModel info_;
    bool loaded_ = false;
    KeloDrawerHeader* header_;
    QVBoxLayout* content_;
    KeloKeyedChildren* rows_ = nullptr;  // the rows, then the log
    QMap<QString, QString> copyTexts_;   // what each row's copy button copies
    QMap<QString, QLabel*> values_;
    QMap<QString, KeloGlyphButton*> copies_;
    QStringList logRows_;
};

}  // namespace kelo
