#pragma once
// The layout check of screen tests: laid out at its real size (1024 × 700), a
// page or dialog must show every text whole, keep every visible child inside
// its parent and show no desktop scroll bar.
//
// Texts are checked as they are painted: every widget is rendered alone into a
// recording device, and each piece of text it draws must lie inside the
// widget (and inside the clip it painted with). So a label, a button, a tab,
// a table cell or a painted control whose text runs past its box is caught,
// whatever class draws it. A drawn text ending in "…" counts as cut unless its
// widget (or an ancestor) says that it elides by design with the dynamic
// property `keloElides` set to true. Editors (line and text edits) are left
// out: their text scrolls inside them. A widget that stands out of its parent
// by design (a tap area reaching past a small control's edge) says so with
// `keloOverhangs`.
//
// The contents of a scrolling area may lie outside its viewport; the
// viewport itself may cut what is scrolled half out of view. A table's
// columns that scroll sideways (a viewport that tells the widths of the
// columns kept in place at its edges, `keloFrozenLeft` and `keloFrozenRight`
// in pixels, whose inner edges count as the view's) may be cut at either
// edge, a drag bringing them whole into view, but never beyond their first
// or last column (the left edge at the start, the right one at the end), and
// none shows a text wider than the view between the frozen ones.
#include <QRect>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <source_location>

class QWidget;

namespace kelo::test {

// One line per fault, naming the widget (object name and class), its text and
// the two rectangles concerned; empty when the layout is clean.
QStringList layoutProblems(QWidget* root);

// For EXPECT_TRUE / ASSERT_TRUE: fails with every problem listed.
::testing::AssertionResult layoutClean(QWidget* root);

// Adds a failure at the caller's line for each problem of `root`; `what` names
// the screen in the message (e.g. "login en").
void expectLayoutClean(QWidget* root, const QString& what = {},
                       std::source_location where = std::source_location::current());

// What a picture of `root` shows as text: for each visible widget under it
// (editors included), the texts it paints, joined in paint order. Pieces of
// one text that the painter draws apart (by script or font) come together
// again, without the spaces between them.
QStringList paintedTexts(QWidget* root);

// The texts of `texts` with a Chinese character in them: what a screen
// switched to English still shows of the Chinese texts.
QStringList chineseOf(const QStringList& texts);

// For EXPECT_TRUE: no widget under `root` paints Chinese; fails with the
// texts that do.
::testing::AssertionResult showsNoChinese(QWidget* root);

// For EXPECT_TRUE: some widget under `root` shows `text` (spaces aside);
// fails with what is shown.
::testing::AssertionResult showsText(QWidget* root, const QString& text);

}  // namespace kelo::test
