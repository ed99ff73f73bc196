#pragma once
// The settlement page ("/settlement"): the goods column (360), the bill
// (320) and the operator column (the rest of the screen). Opening clears the
// checkout request and confirm state, resets the booking times and asks for
// the first confirm; every column then rebuilds from the answers. The page
// is left by the goods column's back arrow or "Back to Menu", which return
// to the menu, or by a finished payment.
#include "pages/settlement/page/goods/settlement_goods_column.h"
#include "pages/customer/member_lookup/member_drawer.h"

#include <QPointer>
#include <QWidget>

namespace kelo {

class KeloScaffold;
class MemberDrawer;
class OrderTypeAndCode;
class ProviderScope;
class SettlementCheckout;
class SettlementOrderInfo;
class SettlementOperator;

class OrderSettlement : public QWidget {
    Q_OBJECT
public:
    static constexpr int goodsWidth = SettlementGoodsList::kWidth;
    explicit OrderSettlement(QWidget* parent = nullptr);
    ~OrderSettlement() override;

    SettlementCheckout* checkout() const { return checkout_; }
    SettlementOrderInfo* bill() const { return bill_; }
    SettlementOperator* operatorColumn() const { return operator_; }
    SettlementGoodsList* goods() const { return goods_; }
    KeloScaffold* scaffold() const { return scaffold_; }
    MemberDrawer* memberDrawer() const { return memberDrawer_; }
    // Leaves without paying: back to the menu.
    void leave();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void build();
    // The steps at once: the sale's route, the desk push registration, the fixed window.
    void enter();
    // The first confirm and the rest, right after.
    void open();
    void setMenuCartPaying(bool paying);
    // The member drawer's follow-ups on this page's checkout: a member taken
    // or cleared there has the order priced anew for it.
    MemberDrawerSettlementSteps memberDrawerSteps();

    SettlementCheckout* checkout_ = nullptr;
    QPointer<ProviderScope> pageScope_;  // the checkout's notifiers for what is inside the page
    KeloScaffold* scaffold_ = nullptr;
    MemberDrawer* memberDrawer_ = nullptr;
    SettlementGoodsList* goods_ = nullptr;
    SettlementOrderInfo* bill_ = nullptr;
    SettlementOperator* operator_ = nullptr;
};

}  // namespace kelo
