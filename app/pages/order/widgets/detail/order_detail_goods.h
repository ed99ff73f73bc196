#pragma once
// The goods list of the order detail's left pane: the three-column header
// (item, unit price and quantity, order amount), one line per goods line with
// its options, set-meal parts, temporary tag, platform coupon tags and remark,
// and for a group order each participant with avatar, lines and share (whose
// breakdown opens and closes on a tap).
#include "pages/order/models/order_detail_models.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QVBoxLayout;

namespace kelo {

class KeloKeyedChildren;

struct OrderDetailGoodsContext {
    QString symbol;                          // the store's currency symbol
    std::optional<qint64> platformSource;    // the order's vazovevSource
    bool remarkOpen = false;                 // the brand shows line remarks
};

// One goods line; a set meal is followed by its parts (part flag true).
class OrderDetailGoodsLine : public QWidget {
    Q_OBJECT
public:
    OrderDetailGoodsLine(const OrderDetailGoodsItem& line, bool isPart, const OrderDetailGoodsContext& context,
                         QWidget* parent = nullptr);
};

class OrderDetailPersonInfo : public QWidget {
    Q_OBJECT
public:
    OrderDetailPersonInfo(const QString& nickname, bool host, const QString& avatar, QWidget* parent = nullptr);
};

class SplicingOrderPayInfo : public QWidget {
    Q_OBJECT
public:
    SplicingOrderPayInfo(const OrderDetailSpliceOrderDish& dish, std::function<void(qint64)> toggle,
                         const QString& symbol, QWidget* parent = nullptr);
    QWidget* headRow() const { return head_; }

private:
    QWidget* head_;
};

// The rows of a long order are built in steps: the first ones at once, so
// the page is painted without waiting for all of them, the rest on the next
// passes of the event loop, in order. The rows are keyed by what they show:
// new data (the order read again, a guest opened) keeps every row that
// shows the same and makes only the others, so the pane keeps its place.
class OrderDetailGoods : public QWidget {
    Q_OBJECT
public:
    static constexpr int paneWidth = 304;
    // Rows built before the page is first painted, and per later pass.
    static constexpr int firstRows = 12;
    static constexpr int rowsPerPass = 48;
    // `detail` may be null (no order loaded): the header alone.
    OrderDetailGoods(const OrderDetailModel* detail, std::function<void(qint64)> toggle,
                     const OrderDetailGoodsContext& context, QWidget* parent = nullptr);
    // The order as it is now, in place.
    void setDetail(const OrderDetailModel* detail, const OrderDetailGoodsContext& context);
    // True once every row is built.
    bool complete() const { return built_ >= int(rows_.size()); }
    // How many rows the last change made anew (tests).
    int lastMade() const;

private:
    struct Row {
        QString key;
        std::function<QWidget*()> make;
    };
    void buildRows(int count);

    std::function<void(qint64)> toggle_;
    QVBoxLayout* column_;
    KeloKeyedChildren* keyed_;
    QLabel* bandTexts_[3] = {};
    QList<Row> rows_;
    int built_ = 0;
    bool passQueued_ = false;
};

// The light grey 40-high band that heads the left pane's sections.
QWidget* orderDetailBand(QWidget* parent = nullptr);

}  // namespace kelo
