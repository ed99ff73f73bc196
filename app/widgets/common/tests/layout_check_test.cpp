// The layout check finds each kind of fault it promises to find, names the
// widget, and passes a clean layout.
#include "support/layout_check.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/tests/widget_test_util.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>

#include <gtest/gtest.h>

#include <functional>

namespace {

// One row of the table below. `build` fills a host that has not been shown yet, and the test shows
// the host and runs the check afterwards. `expected` is compared as a substring, so a row can pin
// the widget, the text or the kind of fault without repeating the whole message.
struct LayoutCase {
    const char* name;
    std::function<void(QWidget* host)> build;
    const char* expected;  // a part of the one problem, or null for a clean layout
};

// The object name lets a row expect the label by name, as the centred one does with "QLabel
// 'probe'". The host owns the label; the pointer is returned so that a row can still set alignment
// or wrapping.
QLabel* placedLabel(const QString& text, QRect geometry, QWidget* host) {
    auto* l = new QLabel(text, host);
    l->setObjectName(QStringLiteral("probe"));
    l->setFont(kelo::KeloTheme::font(14));
    l->setGeometry(geometry);
    return l;
}

// A faulty row may hold one fault only, because the test demands exactly one problem. A second,
// accidental one, such as a cut text beside a stray child, would fail the row even though the
// expected message is there.
const LayoutCase kLayoutCases[] = {
    {"label that fits", [](QWidget* h) { placedLabel(QStringLiteral("Password"), {10, 10, 200, 30}, h); }, nullptr},
    {"label too narrow",
     [](QWidget* h) { placedLabel(QStringLiteral("Set a 6-20 character password"), {10, 10, 60, 30}, h); },
     "text \"Set a 6-20 character password\""},
    {"centred label cut on both sides",
     [](QWidget* h) { placedLabel(QStringLiteral("Password"), {10, 10, 30, 30}, h)->setAlignment(Qt::AlignCenter); },
     "QLabel 'probe'"},
    {"wrapped label with room",
     [](QWidget* h) {
         // Wrapping makes the height count: the text is too long for one line of 80, but has 120
         // pixels to break into.
         placedLabel(QStringLiteral("one two three four five six"), {10, 10, 80, 120}, h)->setWordWrap(true);
     },
     nullptr},
    {"child outside its parent",
     [](QWidget* h) {
         auto* box = new QWidget(h);
         // The inner widget is 41 high in a box of 40, so a single pixel of overhang must already
         // be reported.
         box->setGeometry(0, 0, 100, 40);
         (new QWidget(box))->setGeometry(0, 0, 100, 41);
     },
     "lies outside its parent"},
    {"button text cut",
     [](QWidget* h) { (new QPushButton(QStringLiteral("Continue signing in"), h))->setGeometry(10, 10, 40, 30); },
     "QPushButton"},
    {"desktop scroll bar",
     [](QWidget* h) {
         auto* list = new QListWidget(h);
         for (int i = 0; i < 40; ++i) list->addItem(QStringLiteral("row %1").arg(i));
         // Rows of 24 in a viewport of 96: the bar is the only fault, whatever the font.
         list->setGridSize({150, 24});
         // 98 less a frame of 1 at top and bottom leaves the 96, which is four whole rows of 24.
         // No row is cut, while 40 rows need 960 and bring up the bar.
         list->setGeometry(0, 0, 200, 98);
     },
     "desktop scroll bar"},
    {"elided text",
     [](QWidget* h) {
         new kelo::KeloElidedLabel(QStringLiteral("A long title of a drawer"), kelo::KeloTheme::font(14),
                                   Qt::black, h);
         // The pointer from `new` was not kept, so the label is fetched back as the host's only
         // child of its type.
         h->findChild<kelo::KeloElidedLabel*>()->setGeometry(0, 0, 60, 30);
     },
     "is elided"},
    {"elided text by design",
     [](QWidget* h) {
         auto* l = new kelo::KeloElidedLabel(QStringLiteral("A long title of a drawer"), kelo::KeloTheme::font(14),
                                             Qt::black, h);
         // Text, font and size equal those of the row above. The property alone turns the reported
         // elision into an accepted one.
         l->setProperty("keloElides", true);
         l->setGeometry(0, 0, 60, 30);
     },
     nullptr},
    {"a strip cut at its bottom",
     [](QWidget* h) {
         auto* area = new QScrollArea(h);
         // Without a frame the viewport has the full 38 pixels. The area is not widget-resizable,
         // so the content keeps its 40 and the overflow is exactly the 2 in the expected text.
         area->setFrameShape(QFrame::NoFrame);
         area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
         area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
         area->setGeometry(0, 0, 200, 38);
         auto* content = new QWidget;
         content->resize(200, 40);
         area->setWidget(content);
     },
     "2 px too high"},
    {"scrolled contents may leave the viewport",
     [](QWidget* h) {
         // The counterpart of the strip: here the content is 300 pixels taller than the viewport,
         // which is real scrolling. The label at 300 to 330 lies outside the viewport but inside
         // its 400-pixel parent, so nothing is reported.
         auto* area = new QScrollArea(h);
         area->setFrameShape(QFrame::NoFrame);
         area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
         area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
         area->setGeometry(0, 0, 200, 100);
         auto* content = new QWidget;
         content->resize(200, 400);
         placedLabel(QStringLiteral("far below"), {0, 300, 150, 30}, content);
         area->setWidget(content);
     },
     nullptr},
};

// The case's name, not its bytes (pointers that change from run to run),
// in the test list that CTest reads.
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class LayoutCheckTest : public ::testing::TestWithParam<LayoutCase> {};

// The size is asserted before `front()` is called, since that is not allowed on an empty list. A
// clean row returns early because its null `expected` must not reach the string conversion.
TEST_P(LayoutCheckTest, reports_exactly_the_fault_of_the_case) {
    QWidget host;
    GetParam().build(&host);
    kelo::test::showWindow(&host, {400, 300});
    const QStringList problems = kelo::test::layoutProblems(&host);
    if (!GetParam().expected) {
        EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
        return;
    }
    ASSERT_EQ(problems.size(), 1) << problems.join(u'\n').toStdString();
    EXPECT_TRUE(problems.front().contains(QString::fromUtf8(GetParam().expected))) << problems.front().toStdString();
}

// GoogleTest takes only letters, digits and underscores in these names, so "label that fits"
// becomes "label_that_fits". Two rows must still differ after that replacement, as duplicate names
// are refused.
INSTANTIATE_TEST_SUITE_P(Cases, LayoutCheckTest, ::testing::ValuesIn(kLayoutCases),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             for (char& c : n)
                                 if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                             return n;
                         });

}  // namespace
