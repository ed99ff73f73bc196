#pragma once
// The goods page ("/goods/manage"): the tab column on the left (Sell Off,
// Sales, Store Goods, Brand Goods when the store manages brand goods,
// Booking, Settings with "CheckstandGoodsSetting.manage") and the chosen
// tab's view on the right, made anew on every arrival so it reloads.
//
// The tabs of this file: the sold-out tab (goods and add-on sold-out marks),
// the sale tab (goods, spec values, attribute values and add-ons on or off
// sale), the booking tab (booking goods and their stock) and the settings
// tab (the goods data the store keeps the same on every channel).
#include "pages/goods/api/goods_models.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class QHBoxLayout;
class QStackedWidget;
class QVBoxLayout;

namespace kelo {

class CategoryTab;
class GoodsNotifier;
class GoodsSubTabHeader;
class KeloScaffold;
class KeloKeyedChildren;
class KeloTapArea;

// The page's tabs, in order.
enum class GoodsType { sellOff, sale, store, brand, booking, setting };

// The frame the sold-out, sale and booking tabs share: the sub-tab header,
// the side filter and the view of the current sub-tab.
class GoodsSideTab : public QWidget {
    Q_OBJECT
public:
    CategoryTab* categoryTab() const { return category_; }
    GoodsSubTabHeader* header() const { return header_; }
    QWidget* view() const { return view_; }
    int subTab() const { return subTab_; }

    virtual void chooseSubTab(int index) = 0;
    virtual void chooseChannel(qint64 channel) = 0;
    virtual void chooseOption(const goods::FilterSubTabOpt& option) = 0;

protected:
    GoodsSideTab(const QString& name, QWidget* parent);
    void place(const QList<QString>& subTabs, QWidget* view, bool withTransition);
    virtual QList<goods::FilterSubTabOpt> options() const = 0;
    void refreshSide();

    QPointer<GoodsNotifier> goods_;
    int subTab_ = 0;

private:
    QVBoxLayout* column_ = nullptr;
    GoodsSubTabHeader* header_ = nullptr;
    CategoryTab* category_ = nullptr;
    QStackedWidget* stack_ = nullptr;
    QWidget* view_ = nullptr;
};

// "商品估清" / "Sell Off": goods (their specs) and add-ons by sold-out mark.
class GoodsSellOff : public GoodsSideTab {
    Q_OBJECT
public:
    // Its sub-tabs, in order: goods, add-ons.
    enum class GoodsType { normal, ingredient };
    explicit GoodsSellOff(QWidget* parent = nullptr);
    void chooseSubTab(int index) override;
    void chooseChannel(qint64 channel) override;
    void chooseOption(const goods::FilterSubTabOpt& option) override;

protected:
    QList<goods::FilterSubTabOpt> options() const override;

private:
    void showView(bool withTransition);
};

// "商品售卖" / "Sales": goods, spec values, attribute values and add-ons.
class GoodsSale : public GoodsSideTab {
    Q_OBJECT
public:
    // Its sub-tabs, in order: goods, spec values, attribute values, add-ons.
    enum class GoodsType { normal, specification, attribute, ingredient };
    explicit GoodsSale(QWidget* parent = nullptr);
    void chooseSubTab(int index) override;
    void chooseChannel(qint64 channel) override;
    void chooseOption(const goods::FilterSubTabOpt& option) override;

protected:
    QList<goods::FilterSubTabOpt> options() const override;

private:
    void showView(bool withTransition);
};

// "预订商品" / "Booking": the booking goods by category, on the booking channel.
class GoodsBooking : public GoodsSideTab {
    Q_OBJECT
public:
    explicit GoodsBooking(QWidget* parent = nullptr);
    void chooseSubTab(int) override {}
    void chooseChannel(qint64) override {}
    void chooseOption(const goods::FilterSubTabOpt& option) override;

protected:
    QList<goods::FilterSubTabOpt> options() const override;
};

// "商品设置" / "Settings": the goods data sync of the store goods permissions.
class GoodsSetting : public QWidget {
    Q_OBJECT
public:
    explicit GoodsSetting(QWidget* parent = nullptr);
    void chooseSystem();
    void chooseCustom();
    void setItem(qint64 value, bool on);
    QList<QWidget*> rows() const { return rows_; }
    QList<KeloTapArea*> choices() const { return choices_; }

private:
    void rebuild();
    QVBoxLayout* list_ = nullptr;
    QHBoxLayout* choiceRow_ = nullptr;
    QList<QWidget*> rows_;
    QList<KeloTapArea*> choices_;
};

// The library's catalogue tabs ("Store Goods" / "Brand Goods"): a goods
// library page each, under its key, with its own current tab.
QWidget* goodsLibraryTab(const QString& key, QWidget* parent);

class GoodsManageContainer : public QWidget {
    Q_OBJECT
public:
    explicit GoodsManageContainer(QWidget* parent = nullptr);

    GoodsType current() const { return current_; }
    QWidget* view() const { return view_; }
    // The tab column's entries as shown, and the tab of each.
    QList<KeloTapArea*> entries() const;
    QList<GoodsType> shownTabs() const { return shownTabs_; }
    void chooseTab(GoodsType tab);
    void rebuildTabs();

private:
    QWidget* makeView(GoodsType tab);

    QPointer<GoodsNotifier> goods_;
    GoodsType current_ = GoodsType::sellOff;
    QVBoxLayout* tabColumn_ = nullptr;
    KeloKeyedChildren* entries_ = nullptr;
    QList<GoodsType> shownTabs_;
    QStackedWidget* stack_ = nullptr;
    QWidget* view_ = nullptr;
};

class GoodsManage : public QWidget {
    Q_OBJECT
public:
    explicit GoodsManage(QWidget* parent = nullptr);
    KeloScaffold* scaffold() const { return scaffold_; }
    GoodsManageContainer* container() const { return container_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showContainer();
    KeloScaffold* scaffold_ = nullptr;
    QWidget* body_ = nullptr;
    QVBoxLayout* column_ = nullptr;
    GoodsManageContainer* container_ = nullptr;
};

}  // namespace kelo
