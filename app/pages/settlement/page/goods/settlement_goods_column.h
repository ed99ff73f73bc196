#pragma once
// The settlement page's left column: the priced lines of the confirm answer,
// the controls of the sale above them (the order type and booking time at
// the counter; the desk's card, party size and opening line at a desk), the
// desk's chosen service fees after the lines, and the way back to the menu.
#include "pages/checkstand/models/goods_cart_struct.h"
#include "pages/settlement/apis/order_confirm_models.h"

#include <QHash>
#include <QWidget>

namespace kelo {

class KeloButton;
class OrderTypeAndCode;
struct SettlementEnv;

// The lines of the sale as the back-end priced them, in the answer's order:
// for each confirmed goods the first cart (or desk order) line of its md5,
// with the confirmed count and prices, or, for an add-on deal goods that no
// line carries, a line made from the answer; any other goods is left out.
// The lines are copies: nothing in them is shared with the cart.
QList<GoodsCartStruct> settlementDisplayLines(const QList<AssistantConfirmOrderGoods>& goods,
                                              const QList<GoodsCartStruct>& source);

// The remarks the back-end holds for the lines, by line uuid: each goods
// before its set-meal parts, blank remarks left out, a later uuid winning.
QHash<QString, QString> serverRemarkMapFromConfirmGoods(const QList<AssistantConfirmOrderGoods>& goods);

class CsOrderGoods;

class SettlementGoodsList : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 360;

    SettlementGoodsList(const SettlementEnv& env, std::function<void()> onBack, QWidget* parent = nullptr);
    ~SettlementGoodsList() override;
    int lineCount() const;
    // The rows built so far, in the order of the lines: the first screenful,
    // then more as the list is scrolled towards its end.
    QList<CsOrderGoods*> rows() const;
    // The order type switch under the header; none in desk mode.
    OrderTypeAndCode* orderType() const;
    QWidget* exchangeBanner() const;
    // The desk's row of its card and party size under the header; none at the counter.
    QWidget* deskInfo() const;
    // The footer's "Back to Menu" and its item count as read ("共 3 件商品", " 3 items").
    KeloButton* backButton() const;
    QString itemCountText() const;
    // Redraws the rows and tells the customer display, the choice kept.
    void rebuild();
    // A build from what the lines are made from: rebuild, then the choice
    // starts again at the first line that can take an item discount.
    void build();
    void openExchange();

private:
    static constexpr qsizetype kFirstRows = 10;
    static constexpr qsizetype kMoreRows = 10;
    void rebuildRows(bool tellDisplay);
    void rebuildFees();
    void placeRows(qsizetype count);
    void growRows();
    void openFirstLine();

    class Impl;
    Impl* d_;
};

}  // namespace kelo
