#pragma once
// A figure with its breakdown as a tree of rows (the shift handover summary,
// the finance overviews): serial, label, sub-value and value per row; a tap on
// a row with children unfolds them below it, indented, with an animated
// height. A nested row is a nested table one level deeper.
//
//   auto* cash = new KeloTreeSerialTable({.item = {"现金收入", 1280.5, {.serial = "1.",
//                                                 .children = {{"微信", 800}, {"支付宝", 480.5}}}}}, this);
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QVariantAnimation;
class QVBoxLayout;

namespace kelo {

class KeloElidedLabel;


struct KeloTreeSerialTableItem {
    QString name;
    double value = 0;
    std::optional<QString> serial;                // shown before the label ("1.")
    qreal labelWidth = 200;
    std::optional<QString> valueText;             // shown instead of the figure
    std::optional<qreal> valueWidth;              // absent: the text's own width
    std::optional<QString> subValueText;          // between label and value
    std::function<QWidget*()> subValueWidget;     // shown there instead of the text
    // Brings the widget subValueWidget made up to date for new figures
    // (false: it cannot, and the row is made anew); absent: a new item makes
    // the row anew.
    std::function<bool(QWidget*)> subValueUpdater;
    QList<KeloTreeSerialTableItem> children;
    int labelLines = 1;  // more than 1: a long label wraps into that many lines
};

struct KeloTreeSerialTableSpec {
    KeloTreeSerialTableItem item;
    int level = 0;
    bool initiallyExpanded = false;
    bool valueAtEnd = true;  // false: the value follows the sub-value directly
};

class KeloTreeSerialTable : public QWidget {
    Q_OBJECT
public:
    static constexpr int rowHeight = 39;  // a 38-unit cell area and a 1-unit line
    static constexpr int indentStep = 10;

    explicit KeloTreeSerialTable(const KeloTreeSerialTableSpec& spec, QWidget* parent = nullptr);

    // A new item; a different number of children collapses the row.
    void setItem(const KeloTreeSerialTableItem& item);
    const KeloTreeSerialTableItem& item() const { return spec_.item; }
    bool isExpanded() const { return expanded_; }
    // The height the box animates to: 39, or 39 per shown row when unfolded.
    int targetHeight() const { return height_; }
    void toggle();

    QWidget* row() const { return row_; }
    int leadWidth() const;
    QString valueShown() const;
    QList<KeloTreeSerialTable*> nestedTables() const { return nested_; }

signals:
    // The target height changed by `delta` (nested tables tell their parent).
    void heightChanged(int delta);

private:
    void buildRow();
    void showTexts();
    static bool sameShape(const KeloTreeSerialTableItem& a, const KeloTreeSerialTableItem& b);
    void showNested(bool show);
    void animateTo(int height);
    void onNestedHeightChanged(int delta);

    KeloTreeSerialTableSpec spec_;
    bool expanded_;
    int height_;
    QVBoxLayout* column_;
    QWidget* row_ = nullptr;
    QWidget* lead_ = nullptr;
    KeloElidedLabel* name_ = nullptr;
    KeloElidedLabel* sub_ = nullptr;
    QWidget* subWidget_ = nullptr;
    KeloElidedLabel* value_ = nullptr;
    QList<KeloTreeSerialTable*> nested_;
    QVariantAnimation* heightAnim_;
    QVariantAnimation* arrowAnim_;
    qreal arrowTurn_ = 0;  // 0 … 0.5 turn
};

}  // namespace kelo
