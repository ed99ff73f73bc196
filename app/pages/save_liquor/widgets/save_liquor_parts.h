#pragma once
// The small pieces the saved-liquor pages share: the labelled form row, the
// goods grids' cells, the white footer bar with its button, a plain text
// label, and pushing a page over the stack that shows a widget.
#include "utils/future.h"

#include <QString>
#include <QVariant>
#include <QWidget>

class QLabel;
class QScrollArea;

namespace kelo {

class KeloButton;
class KeloTapArea;
class KeloTextController;
class KeloTable;
class ProviderScope;

// label column (68 in Chinese, 120 otherwise), a red "*" when required,
// 24 of gap, then the content; `height` high, aligned to the top.
class SaveLiquorFormItem : public QWidget {
public:
    SaveLiquorFormItem(const QString& label, QWidget* content, int height, bool required = false,
                       QWidget* parent = nullptr);
    static int labelWidth();
};

// A filled box with rounded corners and an optional border (invalid: none).
class SaveLiquorBox : public QWidget {
public:
    SaveLiquorBox(const QColor& fill, const QColor& border, qreal radius, QWidget* parent = nullptr)
        : QWidget(parent), fill_(fill), border_(border), radius_(radius) {}

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QColor fill_, border_;
    qreal radius_;
};

// An accent link with a chevron (Select Table, Select Order), 44 high.
KeloTapArea* saveLiquorLink(const QString& text, const QString& name, QWidget* parent);

// The bordered remark box, 550 × 120: up to 3 lines, 200 characters.
QWidget* saveLiquorRemarkBox(KeloTextController* controller, const QString& hint, const QString& name, qreal radius);

// A label that shows outside data as plain text.
QLabel* saveLiquorText(const QString& text, qreal size, int weight, const QColor& color, QWidget* parent = nullptr,
                       int maxLines = 1);
// A grid body cell: 12 of inset, `content` left-aligned (the grid draws the rule).
QWidget* saveLiquorCell(QWidget* content);
QWidget* saveLiquorTextCell(const QString& text);
// Picture 50 × 50 and the name in at most 2 lines.
QWidget* saveLiquorGoodsCell(const QString& image, const QString& name);
// A white bar with a top rule, its primary button (134 × 44) at the right.
QWidget* saveLiquorFooter(const QString& text, KeloButton** button, QWidget* parent = nullptr);
// A vertical touch scroll area around `content`, no scroll bars.
QScrollArea* saveLiquorScroll(QWidget* content, QWidget* parent = nullptr);

// Pushes `page` as a plain page over the stack that shows `context`.
Future<QVariant> saveLiquorPushPage(const QWidget* context, QWidget* page, const QString& name);
// Closes the route of `page` with `result`.
void saveLiquorClosePage(QWidget* page, const QVariant& result = {});
// The scope that shows `w` (the root scope when none).
ProviderScope* saveLiquorScopeOf(const QWidget* w);

}  // namespace kelo
