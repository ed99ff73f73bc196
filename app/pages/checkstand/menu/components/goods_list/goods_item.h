#pragma once
// The goods tile of the goods grid, the search results and the required-items
// list: name, picture (picture tiles), the price with the member right that
// sets it, corner and state tags, stock left or sold out, and how many of the
// goods are already in the bag. A tap fetches the goods into the sale state
// and adds it at once, or opens the add-goods dialog.
//
// Everything a tile shows of the sale (member, bag, settings) comes in a
// GoodsTileContext that the host makes once per build, so a grid of
// thousands of goods reads the state once, not per tile.
//
//   auto ctx = goodsTileContext(ProviderScope::of(this));
//   auto* tile = new GoodsItem(goods, dims.width, ctx, {}, grid);
#include "pages/checkstand/menu/components/goods_list/goods_dimens.h"
#include "pages/checkstand/models/goods_list_models.h"
#include "widgets/common/kelo_tap_area.h"

#include <QColor>
#include <QHash>
#include <QPointer>

namespace kelo {

class KeloImage;
class ProviderScope;

// What the tiles of one build share.
struct GoodsTileContext {
    bool memberSelected = false;      // the sale's member has a mobile
    qint64 goodsCardType = 0;         // 0 picture tiles, else text tiles
    bool orderUnit = false;           // prices carry "/" and the unit
    QString currencySymbol = QStringLiteral("￥");
    QString goodsPanelKey = QStringLiteral("goodsList");
    QHash<qint64, qint64> bagCounts;  // goods id -> pieces in the bag
};

GoodsTileContext goodsTileContext(ProviderScope* scope);

struct GoodsItemFlags {
    bool withStepper = false;        // required-items mode
    bool showRequiredLabel = false;
    bool hideStock = false;
};

// The badge and price of the price row, first matching rule.
struct GoodsTilePrice {
    QString badge;  // empty: none
    double price = 0;
};
GoodsTilePrice goodsTilePrice(const GoodsListStruct& goods, bool memberSelected, const QString& goodsPanelKey);

// The member-day badge shows in the tag row.
bool goodsShowsMemberDay(const GoodsListStruct& goods, bool memberSelected);

// One tag of the tag row.
struct GoodsTileTag {
    QString text;
    QColor fill;
    QColor color;
};

// The corner badge by kind (weighed, specs, set meal), empty for the others.
struct GoodsCornerTag {
    QString text;
    QColor color;
};
GoodsCornerTag goodsCornerTag(const GoodsListStruct& goods);

// The unit texts and the required label.
QString goodsDisplayUnitText(const QString& unit);
QString goodsWeightUnitText(qint64 weightUnit);
QString goodsRequiredLabel(std::optional<qint64> mustAllNum, const QString& unit);

// The tile's add: the goods detail is fetched into the sale state under the
// please-wait overlay; a goods that needs no choice goes straight into the
// bag, one whose specs are all disabled is refused with a toast, any other
// opens the add-goods dialog (with the start quantity preset when the goods
// has one). `from` is the tile (or whoever stands for it): once it is gone,
// the answer does nothing.
void goodsTileAddToCart(QWidget* from, const GoodsListStruct& goods);

class GoodsItem : public KeloTapArea {
    Q_OBJECT
public:
    // The bag bubble stands this far out of the tile's top right corner; the
    // widget is that much wider and taller than the tile it draws.
    static constexpr int overhang = 4;

    GoodsItem(const GoodsListStruct& goods, double width, const GoodsTileContext& context,
              const GoodsItemFlags& flags = {}, QWidget* parent = nullptr);

    // Readies the tiles' fallback picture off the UI thread before the first
    // tile shows it.
    static void preparePicture();

    const GoodsListStruct& goods() const { return goods_; }
    void setContext(const GoodsTileContext& context);
    // The goods read anew (its count in the bag, its price): the tile and its
    // stepper stay while the stepper keeps its form, so the next tap lands.
    void setGoods(const GoodsListStruct& goods);
    bool isSoldOut() const { return goods_.isSoldOut(); }
    qint64 bagCount() const;
    // What the tile shows, for tests.
    GoodsTilePrice price() const { return price_; }
    QString cornerText() const { return corner_.text; }
    QString extraText() const;  // the stock text or the struck price, "" when none
    QStringList tagTexts() const;
    int nameLines() const;
    QString shownName() const;  // as drawn, lines joined by "\n"
    KeloImage* picture() const { return picture_; }
    // A tap would act (not sold out; in required-items mode only set meals
    // and goods with extras).
    bool tappable() const { return acceptsTap(); }
    // The tile's own box inside the widget.
    QRect tileRect() const;

    void addToCart();
    // Required-items mode: removes the goods' bag line; an order discount no
    // bag line qualifies for any more is dropped.
    void removeGoods(qint64 index);
    // Required-items mode: the stepper's change ("add" or "minus").
    void stepperChanged(const QString& action);
    // The stepper or the option button of required-items mode (nullptr otherwise).
    QWidget* requiredControl() const { return control_; }

    QSize sizeHint() const override;

protected:
    bool acceptsTap() const override;
    void onTap() override;
    void paintEvent(QPaintEvent* event) override;
    // Paints the corner badge and sold-out band over the picture, which is a
    // child and so covers whatever the tile itself paints there.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();
    void paintCorner(QPainter& p) const;
    void paintSoldOutBand(QPainter& p) const;
    void placeRequiredControl();
    int controlWidth() const;

    GoodsListStruct goods_;
    double width_;
    GoodsTileContext context_;
    GoodsItemFlags flags_;
    GoodsTilePrice price_;
    GoodsCornerTag corner_;
    KeloImage* picture_ = nullptr;
    QWidget* pictureCover_ = nullptr;
    QWidget* control_ = nullptr;
    // What the paint draws, worked out when the goods or context change.
    QList<GoodsTileTag> tags_;
    QStringList nameText_;
    QString priceText_;
    QString extra_;
};

// The last cell of the grid: "New Item" (with the store's switch and the
// add permission) or, in the Favourites category, "Add Favorites".
class NewGoodsCreateButton : public KeloTapArea {
    Q_OBJECT
public:
    NewGoodsCreateButton(double width, bool favouritesMode, QWidget* parent = nullptr);
    bool favouritesMode() const { return favouritesMode_; }
    // Whether it takes any space for the store and account of `scope`.
    static bool shownFor(ProviderScope* scope, bool favouritesMode);
    QString text() const;
    QSize sizeHint() const override;

signals:
    void favouritesRequested();
    void newGoodsRequested();

protected:
    void onTap() override;
    void paintEvent(QPaintEvent* event) override;

private:
    double width_;
    bool favouritesMode_;
};

}  // namespace kelo
