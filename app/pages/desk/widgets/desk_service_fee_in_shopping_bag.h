#pragma once
// One chosen service fee as a row under the goods of a desk's order (the
// bag in desk mode, the settlement list): the blue "Svc" tag, the fee's
// name and amount, its rule and how many times it applies. A fee that does
// not apply stays listed, faded and struck through. The row shows what the
// fee state priced; it computes nothing.
#include "pages/desk/models/desk_service_fee_models.h"

#include <QStringList>
#include <QWidget>

namespace kelo {

class DeskServiceFeeInShoppingBag : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 360;

    explicit DeskServiceFeeInShoppingBag(const ServiceFeeForRender& fee, QWidget* parent = nullptr);

    const ServiceFeeForRender& fee() const { return fee_; }
    // The row with the fee's new figures, drawn again in place.
    void showFee(const ServiceFeeForRender& fee);
    bool isInvalid() const { return fee_.invalid.value_or(false); }
    // What the row draws, as drawn (elided where the row elides).
    QString nameText() const;
    QString symbolText() const { return symbol_; }
    QString priceText() const;
    QStringList ruleLines() const;
    QString countText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    void relayout();

    ServiceFeeForRender fee_;
    QString symbol_;
    QStringList ruleLines_;
};

}  // namespace kelo
