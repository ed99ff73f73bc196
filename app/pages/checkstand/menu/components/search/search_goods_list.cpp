#include "pages/checkstand/menu/components/search/search_goods_list.h"

namespace kelo {

SearchGoodsList::SearchGoodsList(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("SearchGoodsList"));
}

SearchGoodsList::~SearchGoodsList() = default;

}  // namespace kelo
