#pragma once
// The settlement page's left column: the priced lines of the confirm answer,
// the controls of the sale above them (the order type and booking time at
// the counter; the desk's card, party size and opening line at a desk), the
// desk's chosen service fees after the lines, and the way back to the menu.
#include <QWidget>

#include <functional>

namespace kelo {

class OrderTypeAndCode;
struct SettlementEnv;

class SettlementGoodsColumn : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 360;

    SettlementGoodsColumn(const SettlementEnv& env, std::function<void()> onBack, QWidget* parent = nullptr);
    ~SettlementGoodsColumn() override;
    int lineCount() const;
    // The order type switch under the header; none in desk mode.
    OrderTypeAndCode* orderType() const;
    QWidget* exchangeBanner() const;
    // The desk's row of its card and party size under the header; none at the counter.
    QWidget* deskInfo() const;
    void rebuild();
    void openExchange();

private:
    void rebuildFees();

    class Impl;
    Impl* d_;
};

}  // namespace kelo
