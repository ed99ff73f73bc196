#pragma once
// One row of a mix card's part list with its nested rows: 28 high, indented
// 20 per level, an arrow when it has sub-rows, a coloured dot on top-level
// rows, the name and the amount. A tap opens or closes the sub-rows with an
// animated height, and the change travels up to the top-level row.
//
//   auto* row = new OverallBusinessTreeTable({.item = {u"微信"_s, 800, {}, {{u"小程序"_s, 500}}},
//                                             .dotColor = palette[0]}, this);
#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QVariantAnimation;
class QVBoxLayout;

namespace kelo {

class FinanceGlyph;
class KeloTapArea;

struct KeloTreeTableItem {
    QString name;
    double value = 0;
    std::optional<QString> price;  // shown instead of the value
    QList<KeloTreeTableItem> children;
};

struct OverallBusinessTreeTableSpec {
    KeloTreeTableItem item;
    std::optional<QColor> dotColor;
    int level = 0;
    std::function<void(int)> onHeightChange;  // by how much this row's height changed
};

class OverallBusinessTreeTable : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 28;
    static constexpr int kIndent = 20;
    static constexpr int kAnimationMs = 200;

    explicit OverallBusinessTreeTable(const OverallBusinessTreeTableSpec& spec, QWidget* parent = nullptr);

    // A new item: a different number of sub-rows closes the row, the same
    // number keeps it as it is.
    void setItem(const KeloTreeTableItem& item);
    void setDotColor(std::optional<QColor> color);
    const KeloTreeTableItem& item() const { return spec_.item; }
    int targetHeight() const { return height_; }
    bool isExpanded() const { return expanded_; }
    QString amountText() const;
    KeloTapArea* line() const { return line_; }
    QList<OverallBusinessTreeTable*> subRows() const { return subRows_; }
    void toggleSlide();

    QSize sizeHint() const override;

private:
    void buildLine();
    void buildSubRows();
    void animateTo(int height);
    void childChanged(int delta);

    OverallBusinessTreeTableSpec spec_;
    int height_ = kRowHeight;
    bool expanded_ = false;
    KeloTapArea* line_ = nullptr;
    FinanceGlyph* arrow_ = nullptr;
    QWidget* dot_ = nullptr;
    class KeloElidedLabel* name_ = nullptr;
    QLabel* amount_ = nullptr;
    QVBoxLayout* column_;
    QList<OverallBusinessTreeTable*> subRows_;
    QVariantAnimation* heightAnim_;
    QVariantAnimation* arrowAnim_;
};

}  // namespace kelo
