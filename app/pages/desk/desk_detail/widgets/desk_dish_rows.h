#pragma once
// The dish rows of the hold and serve dialogs: a tick box, the name (two
// lines), the options or, for a set meal, its parts with their counts and
// options, and at the right the count and the price. The whole row is the
// tap target; the dialog owns the ticks.
#include "pages/checkstand/models/goods_cart_struct.h"
#include "widgets/common/kelo_tap_area.h"

#include <QList>
#include <QString>

class QLabel;

namespace kelo {

class KeloCheckBox2;

// A dish's options: the spec, "/" and each attribute, "/" and each add-on
// with " x" and its count, without a leading "/".
QString deskDishOptionText(const QString& spec, const QList<GoodsCartExtra>& attrs, const QList<GoodsCartExtra>& addOns);

struct DeskDishRowPart {
    QString name;
    qint64 count = 0;
    QString options;
};

struct DeskDishRowView {
    QString name;
    bool setMeal = false;
    QString options;  // shown for a dish that is not a set meal
    QList<DeskDishRowPart> parts;
    qint64 count = 0;
    QString price;
    QString namePrefix;  // of the children's object names: <prefix>Name, <prefix>PartCount, <prefix>Price
};

class DeskDishRow : public KeloTapArea {
    Q_OBJECT
public:
    DeskDishRow(const DeskDishRowView& view, QWidget* parent = nullptr);
    KeloCheckBox2* box() const { return box_; }

private:
    KeloCheckBox2* box_;
};

// The footer's lead of both dialogs: the All box, its label and the count of
// ticked units ("4 selected"); a tap anywhere on it is the dialog's.
class DeskDishSelectAll : public KeloTapArea {
    Q_OBJECT
public:
    explicit DeskDishSelectAll(QWidget* parent = nullptr);
    void showState(bool all, qint64 count);
    QString countText() const;
    bool isTicked() const;

private:
    KeloCheckBox2* box_;
    QLabel* label_;
    QLabel* count_;
};

// The thin rule between two rows.
QWidget* deskDishRule(QWidget* parent);

}  // namespace kelo
