#pragma once
// The member-card purchase page: the cards the member may buy (left), the
// chosen card's price and perks (middle), the member with the payment tiles
// and the print choice (right). Its card list, chosen card, payments and
// print choice live in a scope of the page's own, dropped with it (and a
// running poll with them). It holds the window's size while it lives and
// closes with "success" (cash, a custom method) or the pay status succeed
// (online) after a paid card.
#include "pages/customer/member_card/state/member_card_state.h"
#include "pages/customer/member_deposit/member_sale_widgets.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class QLabel;
class QVBoxLayout;

namespace kelo {

class KeloCheckbox;
class KeloCutLine;
class KeloButton;
class KeloKeyedChildren;
class KeloNoData;
class SettlementHeader;
class MemberInfoCard;
class NavigatorPayDialogs;
struct CheckoutServices;

// The perks a card may give, each drawn as a round picture in the bill:
// item discount, special price, exclusive goods, balance gift, points gift,
// free shipping, coupon gifts, recurring coupons and monthly coupons.
enum class MemberCardPerk { discount, special, exclusive, balance, integral, package, coupon, cycleCoupon, monthCoupon };
// The asset path of the perk's picture.
QString memberCardPerkPicture(MemberCardPerk perk);

// The card sale's cash dialog: the price proposed, the change, the quick amounts.
class CardCashPayDialog : public MemberSaleAmountDialog {
    Q_OBJECT
public:
    explicit CardCashPayDialog(MemberCard* cards, MemberCardDetailRp* detail, QWidget* parent = nullptr);
};
// The card sale's custom-method dialog: the amount, never above the price.
class CardCustomPayDialog : public MemberSaleAmountDialog {
    Q_OBJECT
public:
    CardCustomPayDialog(MemberCard* cards, MemberCardDetailRp* detail, const CustomPayment& payment,
                        QWidget* parent = nullptr);
};

class MemberCardPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int listWidth = 360;
    static constexpr int operatorWidth = 361;
    static constexpr QSize cardSize{336, 121};
    static constexpr int foldedRules = 3;

    MemberCardPage(qint64 memberId, QString fromPath, QWidget* parent = nullptr);
    ~MemberCardPage() override;

    MemberCard* cards() const { return cards_; }
    MemberCardDetailRp* detail() const { return detail_; }
    IsPrintCardTicketRp* print() const { return print_; }
    bool isExpand() const { return isExpand_; }
    void changeExpandStatus(bool value);
    QList<QWidget*> cardItems() const { return items_; }
    MemberSalePayTiles* tiles() const { return tiles_; }
    KeloCheckbox* printBox() const { return printBox_; }
    KeloButton* settleButton() const { return settle_; }
    MemberInfoCard* memberCard() const { return member_; }
    QWidget* expandArrow() const { return arrow_; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void build();
    void rebuildList();
    void rebuildInfo();
    QWidget* buildOperator();
    // The texts of the widgets made once, in the language there is.
    void retranslate();
    void refreshTiles();

    qint64 memberId_;
    QString fromPath_;
    ProviderScope* scope_ = nullptr;
    QPointer<MemberCard> cards_;
    QPointer<MemberCardDetailRp> detail_;
    QPointer<SupportPaymentRp> support_;
    QPointer<CustomPaymentListRp> custom_;
    QPointer<IsPrintCardTicketRp> print_;
    std::unique_ptr<CheckoutServices> services_;
    std::unique_ptr<NavigatorPayDialogs> dialogs_;
    bool isExpand_ = false;
    QVBoxLayout* listColumn_ = nullptr;
    QList<QWidget*> items_;
    KeloKeyedChildren* cardKeys_ = nullptr;  // the cards, keyed by what they show
    KeloNoData* noCards_ = nullptr;
    QWidget* rest_ = nullptr;  // the middle and right columns, or the empty picture
    QWidget* infoHolder_ = nullptr;
    QVBoxLayout* infoColumn_ = nullptr;
    QWidget* info_ = nullptr;
    KeloNoData* infoEmpty_ = nullptr;
    QWidget* infoBill_ = nullptr;
    SettlementHeader* infoHeader_ = nullptr;
    KeloKeyedChildren* infoRows_ = nullptr;
    QLabel* infoDueCaption_ = nullptr;
    QLabel* infoDue_ = nullptr;
    QWidget* arrow_ = nullptr;
    SettlementHeader* header_ = nullptr;
    KeloButton* backButton_ = nullptr;
    SettlementHeader* cashierHeader_ = nullptr;
    KeloCutLine* payLine_ = nullptr;
    QLabel* printLabel_ = nullptr;
    MemberSalePayTiles* tiles_ = nullptr;
    KeloCheckbox* printBox_ = nullptr;
    KeloButton* settle_ = nullptr;
    MemberInfoCard* member_ = nullptr;
    QPointer<QWidget> heldWindow_;
};

}  // namespace kelo
