#pragma once
// The goods library page: the main-tab bar (goods, specs, attributes,
// add-ons, product groups in brand scope only, categories) over the panel of
// the current tab. It has no route of its own: the goods manage page shows
// one instance under its Store Goods tab and one under its Brand Goods tab,
// each with its own current tab; the host sets the scope flag when its tab
// is chosen. Only the current panel is mounted: a panel chosen again starts
// afresh (reloads, leaves sort mode).
#include <QMap>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class QStackedWidget;

class QVBoxLayout;

namespace kelo {

class KeloKeyedChildren;
class KeloTapArea;

enum class StoreGoodsType { normal, specification, attribute, category, ingredient, combination };
// "StoreGoodsType." followed by the value's name.
QString storeGoodsTypeText(StoreGoodsType type);

class StoreGoods : public QWidget {
    Q_OBJECT
public:
    // `brand`: the scope this instance shows (the host's tab); its bar
    // follows the global flag on every redraw.
    explicit StoreGoods(QWidget* parent = nullptr);

    StoreGoodsType currentTab() const { return current_; }
    // Makes `type` the current tab (nothing once the page is gone).
    void mainTabChange(StoreGoodsType type);
    QWidget* panel() const { return panel_; }
    QList<KeloTapArea*> tabs() const { return tabs_; }
    QList<StoreGoodsType> shownTabs() const { return shown_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void open();
    void rebuildBar();
    void mountPanel();
    QWidget* makePanel(StoreGoodsType type);

    bool opened_ = false;
    StoreGoodsType current_ = StoreGoodsType::normal;
    QWidget* bar_;
    KeloKeyedChildren* tabRow_ = nullptr;
    QVBoxLayout* layout_;
    QPointer<QWidget> panel_;
    QStackedWidget* stack_ = nullptr;
    QList<KeloTapArea*> tabs_;
    QList<StoreGoodsType> shown_;
};

}  // namespace kelo
