#pragma once
// The left-hand column of the order-taking page: the header of the current
// sale mode, the bag's lines with their footer actions and, at the bottom,
// the totals and checkout bar. It keeps no sale data of its own; everything
// comes from the sale state and goes back through its operations.
#include <QPointer>
#include <QWidget>

namespace kelo {

class BagGoodsList;
class BagGoodsPrice;
class CheckStandNotifier;
class OrderTypeAndCode;

class ShoppingBag : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 360;
    static constexpr int kMemberCardWidth = 336;
    explicit ShoppingBag(QWidget* parent = nullptr);
    ~ShoppingBag() override;

    BagGoodsList* goodsList() const { return list_; }
    BagGoodsPrice* price() const { return price_; }
    QWidget* header() const { return header_; }
    // The member card of the sale (none at a booking's pre-order).
    QWidget* memberCard() const { return memberCard_; }

private:
    void buildHeader();
    void buildMemberCard();
    void openMemberDrawer();

    QPointer<CheckStandNotifier> sale_;
    QWidget* header_ = nullptr;
    QWidget* memberBox_ = nullptr;
    QWidget* memberCard_ = nullptr;
    QString memberCardKey_;
    QWidget* weighing_ = nullptr;
    BagGoodsList* list_ = nullptr;
    BagGoodsPrice* price_ = nullptr;
    qint64 headerKind_ = -1;
};

}  // namespace kelo
