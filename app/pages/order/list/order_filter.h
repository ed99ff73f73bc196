#pragma once
// The filter bar of the order pages: the title cell with the new-order
// notice and the order-type tabs on top; below them the refund-request
// button (platform takeout), the pickup-code filter, the selects, the date
// range with its time type, the search and the reset. Every control writes
// into the list query, which restarts the list from page 1. The bar keeps no
// state: it shows the query whenever that is published, keeping every
// control that stays (a select may be open, a tab pressed).
#include "widgets/common/kelo_tap_area.h"

#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class QHBoxLayout;
class QScrollArea;
class QVariantAnimation;

namespace kelo {

class GlobalNotifier;
class KeloButton;
class KeloFormSelect;
class KeloIconView;
class KeloKeyedChildren;
struct KeloButtonSpec;
struct KeloFormSelectOption;
class OrderListHolders;

// The new-order notice of the title cell: 120 × 40, the counter of new (or,
// on the booking list, new booking) orders counted while it shows; a tap
// restarts the list and clears the counters.
class OrderNewOrderNotice : public KeloTapArea {
    Q_OBJECT
public:
    static constexpr QSize kSize{120, 40};
    OrderNewOrderNotice(OrderListHolders* holders, const QString& mode, QWidget* parent = nullptr);
    ~OrderNewOrderNotice() override;
    qint64 count() const;
    bool showsDot() const { return count() > 0; }
    qreal rotation() const { return rotation_; }

protected:
    void onTap() override;
    void paintEvent(QPaintEvent* event) override;

private:
    QPointer<OrderListHolders> holders_;
    QString mode_;
    QPointer<GlobalNotifier> global_;
    qreal rotation_ = 0;  // turns
    qreal shown_ = 0;
    QVariantAnimation* spin_;
};

class OrderFilter : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTitleWidth = 360;
    static constexpr int kTopHeight = 60;
    static constexpr int kRowHeight = 52;

    // `kind` "booking" for the goods-booking list, else empty.
    OrderFilter(OrderListHolders* holders, const QString& kind = {}, QWidget* parent = nullptr);

    // The tabs as shown, left to right (their texts), and the current one.
    QList<KeloButton*> tabs() const { return tabs_; }
    KeloButton* refundRequestButton() const { return refundRequest_; }
    KeloButton* resetButton() const { return reset_; }
    QWidget* searchButton() const { return search_; }
    OrderNewOrderNotice* notice() const { return notice_; }
    // The second row's controls by their keys ("orderStatus0", "abnormalType",
    // "orderSource", "vazovevSource", "takeType", "deliveryMethod",
    // "payMethod", "areaPickupCode", "calendar"), nullptr when not shown.
    QWidget* control(const QString& key) const;
    QStringList controlKeys() const;
    void openSearch();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuild();
    void rebuildTabs();
    void rebuildRow();
    KeloButton* makeRefundRequest(const KeloButtonSpec& spec);
    QWidget* makeCalendar(const QList<QDateTime>& dates, const QList<KeloFormSelectOption>& timeTypes, qint64 timeType,
                          qint64 isShop, qint64 booking);
    QWidget* makeSearchButton();
    bool isBooking() const { return kind_ == u"booking"; }

    QPointer<OrderListHolders> holders_;
    QString kind_;
    QWidget* titleCell_;
    class KeloElidedLabel* title_;
    QHBoxLayout* titleRow_;
    OrderNewOrderNotice* notice_ = nullptr;
    QHBoxLayout* tabRow_;
    KeloKeyedChildren* tabKids_;
    QList<KeloButton*> tabs_;
    QWidget* rowHost_;
    QHBoxLayout* row_;
    KeloKeyedChildren* rowKids_;
    KeloButton* refundRequest_ = nullptr;
    KeloButton* reset_ = nullptr;
    QWidget* search_ = nullptr;
    QList<QPair<QString, QWidget*>> controls_;
};

}  // namespace kelo
