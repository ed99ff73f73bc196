#pragma once
// Section titles of the finance reports.
//
// FinanceTitle: the title (14, semi-bold) with an optional trailing element,
// inside a margin (12 left, 12 top, 0 right, 12 bottom unless given).
//
// FinanceTitleWithRefresher: a FinanceTitle whose trailing row shows
// "更新于 " and the time of the last load, then the refresh icon; a tap on the
// row turns the icon one and a half turns (back on the next tap) and asks for
// a reload at once.
//
//   auto* title = new FinanceTitleWithRefresher(tr.overview.title, rp->updateTime(), [rp] { rp->fetch(); }, this);
//   title->setUpdateTime(rp->updateTime());
#include "widgets/common/kelo_icon.h"
#include "widgets/common/kelo_tap_area.h"

#include <QColor>

#include <QMargins>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QVariantAnimation;

namespace kelo {

class FinanceTitle : public QWidget {
    Q_OBJECT
public:
    explicit FinanceTitle(const QString& title, QWidget* trailing = nullptr,
                          std::optional<QMargins> margins = std::nullopt, QWidget* parent = nullptr);
    void setTitle(const QString& title);
    QString title() const;

private:
    QLabel* title_;
};

// A glyph turned by `turns` (1 = a full turn clockwise): the refresh icon,
// the comparison arrows.
class FinanceGlyph : public QWidget {
    Q_OBJECT
public:
    FinanceGlyph(KeloGlyph glyph, int size, const QColor& color, qreal turns = 0, QWidget* parent = nullptr);
    qreal turns() const { return turns_; }
    KeloGlyph glyph() const { return glyph_; }
    QColor color() const { return color_; }
    // Another mark in place (the sort cell's order).
    void setGlyph(KeloGlyph glyph, const QColor& color) {
        if (glyph_ == glyph && color_ == color) return;
        glyph_ = glyph;
        color_ = color;
        update();
    }
    void setTurns(qreal turns) {
        turns_ = turns;
        update();
    }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    KeloGlyph glyph_;
    int size_;
    QColor color_;
    qreal turns_ = 0;
};

class FinanceTitleWithRefresher : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSpinMs = 1500;

    FinanceTitleWithRefresher(const QString& title, const QString& updateTime, std::function<void()> onRefresh,
                              QWidget* parent = nullptr);
    void setTitle(const QString& title);
    void setUpdateTime(const QString& updateTime);
    QString updateText() const;
    // The turn the icon heads for: 0 or 1.5.
    qreal rotation() const { return rotation_; }
    KeloTapArea* refresher() const { return refresher_; }
    FinanceGlyph* icon() const { return icon_; }
    void tapRefresh();

private:
    FinanceTitle* title_;
    KeloTapArea* refresher_;
    QLabel* updated_;
    FinanceGlyph* icon_;
    QVariantAnimation* spin_;
    QString updateTime_;
    std::function<void()> onRefresh_;
    qreal rotation_ = 0;
};

}  // namespace kelo
