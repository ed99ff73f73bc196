#pragma once
// The bag's lines between its header and its totals: one swipeable row per
// cart line with its minus button, the order discount chip and the footer
// of bag actions (Clear, and Hold at a desk or Park), or the empty picture. At a desk waiting for
// its first order the chosen service fees follow the lines. Every build that
// finds a new list marks the required lines and tells the customer display
// what the bag holds. Rows are kept by line: a changed line shows its new
// figures in its row.
#include "pages/checkstand/models/goods_cart_struct.h"
#include "pages/desk/models/desk_service_fee_models.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>
#include <utility>

class QScrollArea;
class QStackedLayout;
class QVBoxLayout;

namespace kelo {

class BagSwipeGroup;
class BagSwipeRow;
class CheckStandNotifier;
class DeskServiceFeeInShoppingBag;
class KeloKeyedChildren;
class OrderCashDiscountName;

class BagGoodsList : public QWidget {
    Q_OBJECT
public:
    explicit BagGoodsList(QWidget* parent = nullptr);

    // How a tap on an open item opens it for editing (the open-item dialog's
    // opening function is installed here); other lines open the add-goods
    // dialog in its edit mode.
    using EditLine = std::function<void(QWidget* from, qint64 position, const GoodsCartStruct& line)>;
    static void setEditLine(EditLine edit);

    // Builds from the sale state's lines when they changed.
    void rebuild(bool force = false);
    QList<BagSwipeRow*> rows() const { return rows_; }
    // The service-fee rows after the lines, in order.
    QList<DeskServiceFeeInShoppingBag*> feeRows() const { return feeRows_; }
    QWidget* emptyView() const { return empty_; }
    QWidget* footer() const { return footer_; }
    QScrollArea* scrollArea() const { return scroll_; }
    BagSwipeGroup* swipeGroup() const { return group_; }
    // The minus and remove buttons of the rows, in order.
    QList<QWidget*> minusButtons() const;

    // The footer actions (tests call them as a tap does).
    void clearCart();
    void park();
    void holdDishes();
    void editLine(qint64 position, const GoodsCartStruct& line);

private:
    // Which lines offer their remark (the order setting, or a custom
    // item's): read once per rebuild, not once per line.
    struct RemarkRule {
        bool every = false;
        bool customItems = false;
        bool shows(const GoodsCartStruct& line) const {
            return every || (customItems && line.isTempGoods.value_or(false));
        }
    };
    RemarkRule remarkRule() const;
    BagSwipeRow* buildRow(qint64 position, const GoodsCartStruct& line, const QByteArray& text, const RemarkRule& remark);
    // The row shows the line at `position` (its JSON text `text`) in place.
    void showLine(BagSwipeRow* row, qint64 position, const GoodsCartStruct& line, const QByteArray& text,
                  const RemarkRule& remark);
    // The bag's line now (its place and value) of a row drawn from `drawn`
    // at `position`; none when the line has left the bag.
    std::optional<std::pair<qint64, GoodsCartStruct>> currentLine(qint64 position, const GoodsCartStruct& drawn) const;
    // The chosen fees listed after the lines: in desk mode, at a desk that is
    // open and has no order yet.
    QList<ServiceFeeForRender> shownFees() const;
    void rebuildFees(const QList<ServiceFeeForRender>& fees);

    QPointer<CheckStandNotifier> sale_;
    QStackedLayout* stack_;
    QWidget* empty_;
    QWidget* filled_;
    QScrollArea* scroll_;
    QWidget* column_;
    QVBoxLayout* rowsLayout_;
    BagSwipeGroup* group_;
    OrderCashDiscountName* chip_;
    QWidget* footer_;
    QList<BagSwipeRow*> rows_;
    QWidget* feeBox_;
    QList<DeskServiceFeeInShoppingBag*> feeRows_;
    KeloKeyedChildren* rowKeys_ = nullptr;
    KeloKeyedChildren* feeKeys_ = nullptr;
    QList<ServiceFeeForRender> fees_;
    QByteArray shownKey_;       // the shown lines' texts as a JSON list
    QList<qsizetype> rowEnds_;  // where each shown line's text ends in it
    QByteArray spareKey_;       // the buffers the next rebuild writes over
    QList<qsizetype> spareEnds_;
    QByteArray shownDiscountKey_;  // the order discount the chip shows
    bool built_ = false;
};

}  // namespace kelo
