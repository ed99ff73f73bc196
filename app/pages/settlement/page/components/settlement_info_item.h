#pragma once
// The rows of every bill and the title bar of its panels.
//
// SettlementInfoItem: one line with an optional prefix icon, the title (cut
// with "…"), an optional suffix icon and grey sub-title, then the amount and,
// when a delete action is given, a close icon in a 30 × 30 tap area. A number
// is shown as the currency symbol and its magnitude without trailing zeros:
// one minus before the symbol for a value below 0, another one for a
// deduction (-￥5, --￥5). A text value is shown as it stands. A row whose
// number is 0 takes no space at all unless it says showWhenZero.
// SettlementInfoItemWithSubItems: a deduction row with a drop-down arrow that
// folds its grey sub-rows in and out (open at first).
// SettlementHeader: the 60-high bar with its centred title and an optional
// back arrow. A fixed title is bound with bindTitle, so a panel built before
// a language switch shows it in the new language.
//
//   column->addWidget(new SettlementInfoItem({.title = tr.goodsTotal, .value = 12.5, .valueBold = true,
//                                             .showWhenZero = true}));
#include "widgets/common/kelo_icon.h"
#include "widgets/common/kelo_tap_area.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <variant>

class QLabel;
class QVariantAnimation;
class QVBoxLayout;

namespace kelo {

class KeloElidedLabel;
class KeloKeyedChildren;
class ProviderScope;

// No value, an amount, or a text shown unchanged.
using SettlementItemValue = std::variant<std::monostate, double, QString>;

struct SettlementInfoItemSpec {
    qreal height = 20;
    qreal bottomSpacing = 10;
    std::optional<KeloGlyph> prefixIcon;
    QString title;
    QWidget* titleWidget = nullptr;  // replaces the title; the row owns it
    std::optional<KeloGlyph> suffixIcon;
    qreal suffixIconSize = 16;
    std::optional<QString> subTitle;
    SettlementItemValue value;
    bool isMinus = false;
    bool highlight = false;
    bool valueBold = false;
    qreal titleFontSize = 14;
    qreal valueFontSize = 14;
    QWidget* valueWidget = nullptr;  // replaces the amount; the row owns it
    std::function<void()> onDelete;
    bool showWhenZero = false;
    QColor color;  // one colour for title, sub-title and amount
};

class SettlementInfoItem : public QWidget {
    Q_OBJECT
public:
    static const QColor highlightColor;  // #E34D59
    static const QColor subTitleColor;   // #86909C
    static const QColor closeColor;      // #5369F8
    static constexpr int prefixIconSize = 16;
    static constexpr int closeIconSize = 20;
    static constexpr int closeTapSize = 30;

    explicit SettlementInfoItem(const SettlementInfoItemSpec& spec, QWidget* parent = nullptr);

    // What a row is made of beyond its texts and amount (icons, sizes, a
    // close icon, emptiness): rows of one shape are brought up to date by show().
    static QString shapeOf(const SettlementInfoItemSpec& spec);
    // The texts, amount and actions of `spec`, which has this row's shape.
    void show(const SettlementInfoItemSpec& spec);

    // True when the value is the number 0 (never for a text).
    static bool isZero(const SettlementItemValue& value);
    // The amount as shown: signs, symbol and the magnitude without trailing zeros.
    static QString amountText(const SettlementItemValue& value, bool isMinus, const QString& symbol);

    const SettlementInfoItemSpec& spec() const { return spec_; }
    // A zero row without showWhenZero: hidden, no space.
    bool isEmptyRow() const { return empty_; }
    QString title() const { return spec_.title; }
    QString valueText() const;
    KeloElidedLabel* titleLabel() const { return title_; }
    KeloElidedLabel* subTitleLabel() const { return subTitle_; }
    QLabel* valueLabel() const { return value_; }
    // The close icon's tap area; nullptr without a delete action.
    KeloTapArea* closeArea() const { return close_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    SettlementInfoItemSpec spec_;
    bool empty_ = false;
    KeloElidedLabel* title_ = nullptr;
    KeloElidedLabel* subTitle_ = nullptr;
    QLabel* value_ = nullptr;
    QWidget* closeSlot_ = nullptr;
    KeloTapArea* close_ = nullptr;
};

struct SettlementSubItemInfo {
    QString title;
    std::optional<double> value;
    std::function<void()> onDelete;
};

struct SettlementInfoItemWithSubItemsSpec {
    QString title;
    KeloGlyph icon = 0;
    std::function<void()> onDelete;
    double value = 0;
    QList<SettlementSubItemInfo> subItems;
};

class SettlementInfoItemWithSubItems : public QWidget {
    Q_OBJECT
public:
    static constexpr int arrowLeft = 100;
    static constexpr int turnMs = 200;

    explicit SettlementInfoItemWithSubItems(const SettlementInfoItemWithSubItemsSpec& spec, QWidget* parent = nullptr);

    // The main row's spec: its shape is the folding row's shape.
    static SettlementInfoItemSpec mainSpec(const SettlementInfoItemWithSubItemsSpec& spec);
    // A new answer's figures for the same kind of row: the main row and
    // sub-rows update in place, the fold stays.
    void show(const SettlementInfoItemWithSubItemsSpec& spec);

    bool isExpanded() const { return expanded_; }
    SettlementInfoItem* mainRow() const { return main_; }
    QList<SettlementInfoItem*> subRows() const { return subRows_; }
    // The arrow's turn: 0 open (pointing down), 0.5 folded.
    qreal arrowTurn() const { return turn_; }
    QWidget* arrow() const { return arrow_; }
    void toggle();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // 100 from the left; after a title that runs longer, which then gives way to it before the amount.
    void placeArrow();
    void showSubs(const QList<SettlementSubItemInfo>& subs);

    SettlementInfoItem* main_;
    KeloTapArea* mainArea_;
    QWidget* subs_;
    KeloKeyedChildren* subKeyed_ = nullptr;
    QList<SettlementInfoItem*> subRows_;
    QWidget* arrow_;
    QVariantAnimation* turnAnimation_;
    bool expanded_ = true;
    qreal turn_ = 0;
};

class Translations;

struct SettlementHeaderSpec {
    QString title;
    bool noBorder = false;
    bool showBack = false;
    std::function<void()> onBack;
};

class SettlementHeader : public QWidget {
    Q_OBJECT
public:
    static constexpr int barHeight = 60;
    explicit SettlementHeader(const SettlementHeaderSpec& spec, QWidget* parent = nullptr);
    void setTitle(const QString& title);
    // Sets the title from the text tree now and again after every language switch.
    void bindTitle(std::function<QString(const Translations&)> title);
    QString title() const;
    // The back arrow's tap area; nullptr without showBack.
    KeloTapArea* backArea() const { return back_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    SettlementHeaderSpec spec_;
    QLabel* title_;
    KeloTapArea* back_ = nullptr;
};

}  // namespace kelo
