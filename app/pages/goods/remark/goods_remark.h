#pragma once
// The remark line under a goods line ("备注：" and the remark) and the corner
// badge of goods tiles and goods lines. An editable remark line (the bag,
// the settlement) opens the remark dialog on a tap and stores its text as
// the line's remark in the sale's remark map; elsewhere it only shows.
//
//   auto* r = new GoodsRemark({.maxWidth = 270, .marginTop = 8, .editable = true, .uuid = line.uuid});
//   auto* tag = new GoodsTag(u"称"_s, KeloColor::accent, cash.goodsCardType, picture);
#include "utils/future.h"

#include <QColor>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

class QLabel;
class QSpacerItem;

namespace kelo {

class KeloTextField;
class KeloButton;

// A goods remark holds at most this many characters.
inline constexpr int kGoodsRemarkMaxLength = 50;

struct GoodsRemarkSpec {
    qreal maxWidth = 270;
    qreal marginTop = 0;
    bool editable = false;
    bool isTempGoods = false;
    QString uuid;                 // the cart line ("" when not editable)
    std::optional<QString> remark;  // shown instead of the map's entry for uuid
    int maxLines = 1;
    QColor textColor = QColor(0x4E, 0x59, 0x69);
};

class GoodsRemark : public QWidget {
    Q_OBJECT
public:
    explicit GoodsRemark(const GoodsRemarkSpec& spec, QWidget* parent = nullptr);
    QString shownText() const;
    // The line's remark again (another uuid, text, margin or editability): the
    // widget there is shows it.
    void setSpec(const GoodsRemarkSpec& spec);
    // What a tap does: the dialog when editable, nothing otherwise.
    void openDialog();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void refresh();
    GoodsRemarkSpec spec_;
    void applySpec();
    QLabel* text_ = nullptr;
    QWidget* icon_ = nullptr;
    QSpacerItem* iconGap_ = nullptr;
};

// The quick remarks and hint of the remark dialog, by the remark source rule.
struct GoodsRemarkSource {
    QList<QString> quickRemarks;
    QString hint;
};
GoodsRemarkSource goodsRemarkSource(const QWidget* from, bool isTempGoods);
// The width of a quick-remark chip: 24, and 14 for each CJK character, 7 for any other.
int goodsRemarkChipWidth(const QString& text);

// "请输入商品备注": the text, the quick remarks, Cancel and Confirm.
class GoodsRemarkDialog : public QWidget {
    Q_OBJECT
public:
    GoodsRemarkDialog(const QString& remark, bool isTempGoods, QWidget* parent = nullptr);
    KeloTextField* field() const { return field_; }
    QList<KeloButton*> chips() const { return chips_; }
    void tapChip(int index);
    void confirm();

private:
    KeloTextField* field_ = nullptr;
    QList<KeloButton*> chips_;
    QList<QString> remarks_;
};

// Opens the remark dialog; completes with the text, or none when cancelled.
Future<std::optional<QString>> openGoodsRemarkDialog(QWidget* from, const QString& remark, bool isTempGoods);

// The 20 × 20 corner badge ("称", "多", "套", "等" …) in its parent's corner:
// top left for card type 0 (rounded top-left and bottom-right), top right
// for 1 (rounded top-right and bottom-left), no corner for any other type.
class GoodsTag : public QWidget {
    Q_OBJECT
public:
    GoodsTag(const QString& text, const QColor& color, qint64 cardType = 0, QWidget* parent = nullptr);
    QString text() const { return text_; }
    // A new text (a language switch) on the badge there is.
    void setText(const QString& text);
    // The badge's box in a parent of that width, and how it is drawn;
    // painted tiles draw it with paint() themselves.
    static QRectF boxIn(qreal parentWidth, qint64 cardType);
    static void paint(QPainter& p, const QRectF& box, const QString& text, const QColor& color, qint64 cardType);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();
    QString text_;
    QColor color_;
    qint64 cardType_;
};

}  // namespace kelo
