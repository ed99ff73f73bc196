#pragma once
// The parts of a set meal under its goods row: per part its name with
// "x count", its options on one line when there are any, and its remark (grey,
// at most 5 lines, 200 wide) when it is not blank. A returned set meal draws
// every text in the light grey of a returned line. It reads its parts only.
#include "pages/desk/api/desk_models.h"

#include <QList>
#include <QWidget>

namespace kelo {

// One part's option text: the spec, "/" and each attribute, "/" and each
// add-on with " x" and its count, without a leading "/".
QString deskSetmealPartOptions(const AssistantAddGoodsItem& part);

class DeskDetailSetmealGoods : public QWidget {
    Q_OBJECT
public:
    DeskDetailSetmealGoods(const QList<AssistantAddGoodsItem>& parts, bool returned, QWidget* parent = nullptr);
};

}  // namespace kelo
