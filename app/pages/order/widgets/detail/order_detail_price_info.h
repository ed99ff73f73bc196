#pragma once
// The price panel of the order detail: a strip of up to three tabs (revenue,
// payment, refund) and the bill rows of the tab shown. The tab chosen lives in
// a small state the page keeps; it is chosen again by the tab rule only when
// another order is shown. The panel is kept across the order's answers: the
// tab strip stays and takes the tabs offered in place (a refund's tab comes
// beside the others), and the bill rows are keyed by kind and title, their
// amounts set in place (an open tip stays up).
#include "pages/order/widgets/detail/order_price_rows.h"

#include <QStringList>
#include <QWidget>

namespace kelo {

class KeloRadioGroup;
class OrderDetailRp;

struct OrderDetailPriceInfoState {
    qint64 orderId = -1;  // the order the tab was chosen for; -1: none yet
    PriceInfoType selectedType = PriceInfoType::businessIncome;
    bool isNewDataOrder = true;
};

class OrderDetailPriceInfo : public QWidget {
    Q_OBJECT
public:
    // `rp` gives the new-data flag when another order arrives (read, not watched).
    OrderDetailPriceInfo(const OrderDetailModel& detail, OrderDetailPriceInfoState* state, const OrderDetailRp* rp,
                         int width, QWidget* parent = nullptr);
    KeloRadioGroup* tabs() const { return tabs_; }
    PriceInfoType shownType() const { return shown_; }
    QWidget* content() const { return content_; }
    // Taps the tab of `type`, as the strip does.
    void select(PriceInfoType type);
    // Another answer for the order (or another order) in the panel there is.
    void showOrder(const OrderDetailModel& detail, int width);

private:
    void rebuild();
    void showRows();

    OrderDetailModel detail_;
    OrderDetailPriceInfoState* state_;
    int width_;
    KeloRadioGroup* tabs_ = nullptr;
    QWidget* content_ = nullptr;
    class KeloKeyedChildren* rows_ = nullptr;
    const OrderDetailRp* rp_ = nullptr;
    PriceInfoType shown_ = PriceInfoType::payInfo;
};

// One price row as the bill row of the panel; nullptr for a row hidden at 0.
QWidget* orderPriceRowWidget(const PriceRow& row, int width, QWidget* parent);

}  // namespace kelo
