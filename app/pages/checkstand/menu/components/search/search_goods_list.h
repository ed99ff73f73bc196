#pragma once
// The search panel of the menu page (panel key "searchList"), shown in place
// of the goods grid: a back arrow and the search field, the category bar led
// by "All", and the goods whose name, pinyin, product number or goods code
// hold the text, as tiles that add goods as the grid's do. The search runs
// over an index of the menu's goods kept here, never through the back-end.
#include <QWidget>

namespace kelo {

class SearchGoodsList : public QWidget {
    Q_OBJECT
public:
    explicit SearchGoodsList(QWidget* parent = nullptr);
    ~SearchGoodsList() override;
};

}  // namespace kelo
