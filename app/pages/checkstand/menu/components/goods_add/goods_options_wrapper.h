#pragma once
// The option panel of one item of a goods: the spec row, one group per
// attribute group and per add-on group, each a wrapping row of option
// buttons (add-ons of counted groups with their stepper). It edits the
// selection on its own copy of the goods through GoodsOptionsEditor and
// hands the goods to its host after every change; the host reprices it and
// gives it back with setGoods(). It computes no price.
//
//   auto* options = new GoodsOptionsWrapper(sale->goodsDetail, 0, specId, this);
//   connect(options, &GoodsOptionsWrapper::changed, sale, &CheckStandNotifier::handleGoodsDetailUpdate);
//   if (!options->validateRequiredOptions()) return;   // marks, toast, scroll
#include "pages/checkstand/models/goods_detail_model.h"

#include <QStringList>
#include <QWidget>

class QVBoxLayout;

namespace kelo {

// What the panel edits and marks: its own copy of the goods, the item and
// spec it is for, and the group keys marked as missing.
struct GoodsOptionsWrapperState {
    GoodsDetailModel goods;
    int index = 0;
    qint64 specId = 0;
    QStringList invalidOptionKeys;
};

class GoodsOptionsWrapper : public QWidget {
    Q_OBJECT
public:
    GoodsOptionsWrapper(const GoodsDetailModel& goods, int index, qint64 specId = 0, QWidget* parent = nullptr);

    // Replaces the goods (and the item edited); the marks stay.
    void setGoods(const GoodsDetailModel& goods, int index);
    void setGoods(const GoodsDetailModel& goods) { setGoods(goods, state_.index); }
    const GoodsDetailModel& goods() const { return state_.goods; }
    int index() const { return state_.index; }

    // True when the item has every choice; else every missing group is
    // marked, the first gap is told in a toast and scrolled into view.
    bool validateRequiredOptions();
    QStringList invalidOptionKeys() const { return state_.invalidOptionKeys; }

    // The group of a key ("attr_1", "ingredient_2"; "spec" the spec row) and
    // the button of an option ("spec_10", "attr_11", "ingredient_21").
    QWidget* groupWidget(const QString& key) const;
    QWidget* optionButton(const QString& optionKey) const;

signals:
    void changed(const kelo::GoodsDetailModel& goods);

private:
    // Brings the groups and their buttons up to the goods in place: a
    // button the cashier presses or a list scrolled to a lower group stays.
    void refresh();
    // The taps read the goods as they are when the tap lands.
    void tapSpec(qint64 specId);
    void tapValue(bool attribute, qint64 groupId, qint64 valueId);
    void stepValue(qint64 groupId, qint64 valueId, const QString& action, int n);
    void apply(const struct OptionEdit& edit);
    void scrollTo(QWidget* anchor);

    GoodsOptionsWrapperState state_;
    QVBoxLayout* column_;
    class KeloKeyedChildren* groups_ = nullptr;
};

}  // namespace kelo
