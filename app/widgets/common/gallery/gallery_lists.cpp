// Gallery pages of the list states, the pager and the tabs.
#include "widgets/common/gallery/gallery.h"
#include "widgets/common/kelo_listview.h"
#include "widgets/common/kelo_pagination.h"
#include "widgets/common/kelo_tabs.h"
#include "widgets/common/kelo_theme.h"

#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>

using namespace kelo;
using namespace kelo::gallery;

namespace {

// Builds two gallery pictures, one of tabs and pagers and one of list, no-data and loading states.
// Each page function makes its own window, fills its layout, shows it, passes it to save and
// deletes it, so the two share no state. The list samples draw their rows with a small
// hand-painted widget whose height depends on its index, and sit in bordered boxes of fixed size.
// Scrolling to the end has to wait until the window is shown and settled, since the scroll range
// moves as rows are built.
class DemoRow : public QWidget {
public:
    // One row in five is taller, so the total height is not simply a row height times the count:
    // rows 0 to 4 are 52, 52, 72, 52 and 52, together 280, which makes 56,000 for 1000 rows.
    DemoRow(int i, QWidget* parent = nullptr) : QWidget(parent), i_(i) { setFixedHeight(i % 5 == 2 ? 72 : 52); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        p.fillRect(QRect(0, height() - 1, width(), 1), KeloColor::separator);
        p.setFont(KeloTheme::font(14));
        p.setPen(KeloColor::text);
        // Row 14 reads #1014 and A3, as 14 % 12 + 1 is 3; the A number runs from 1 to 12 and then
        // repeats. The price on the right of the same row is 20 + 14 * 3, so ¥62.00.
        p.drawText(rect().adjusted(16, 0, -16, 0), Qt::AlignVCenter | Qt::AlignLeft,
                   QStringLiteral("挂单 #%1   桌台 A%2").arg(1000 + i_).arg(i_ % 12 + 1));
        p.setPen(KeloColor::secondaryText);
        p.drawText(rect().adjusted(16, 0, -16, 0), Qt::AlignVCenter | Qt::AlignRight,
                   QStringLiteral("¥%1.00").arg(20 + i_ * 3));
    }

private:
    int i_;
};

QWidget* framed(QWidget* inner, int w, int h) {
    auto* box = new QWidget;
    box->setFixedSize(w, h);
    box->setObjectName(QStringLiteral("frame"));
    // The #frame selector ties the style to this box by its object name; a bare rule would cascade
    // to the inner widget and its children and draw borders there too.
    box->setStyleSheet(QStringLiteral("#frame { background: white; border: 1px solid #E5E6EB; }"));
    auto* l = new QVBoxLayout(box);
    // One pixel on each side keeps the inner widget off the border, which leaves it 308 by 278 in
    // a 310 by 280 frame.
    l->setContentsMargins(1, 1, 1, 1);
    l->addWidget(inner);
    return box;
}

void tabsAndPager() {
    QWidget* w = window();
    auto* col = new QVBoxLayout(w);
    col->setContentsMargins(30, 24, 30, 24);
    col->setSpacing(12);
    col->addWidget(caption(QStringLiteral("KeloTabs (value 2, the default 2-unit underline / value 3, a tab with a 4-unit one)")));
    const QList<KeloTabsOption> settingsTabs = {{"基础设置", 1}, {"收银设置", 2}, {"打印设置", 3, {}, 4}, {"支付设置", 4}};
    col->addWidget(new KeloTabs({.options = settingsTabs, .value = 2}));
    col->addWidget(new KeloTabs({.options = settingsTabs, .value = 3}));
    col->addWidget(caption(QStringLiteral("KeloTabs (value matches no option, itemWidth 120, grey bar, 50 high)")));
    // 99 is none of the values 1, 2 and 3, so no tab has a claim to be the selected one.
    col->addWidget(new KeloTabs({.options = {{"会员卡", 1}, {"储值", 2}, {"积分", 3}},
                                 .value = 99,
                                 .height = 50,
                                 .itemWidth = 120,
                                 .fontSize = 14,
                                 .color = KeloColor::pageGrey,
                                 .itemGap = 0}));
    col->addSpacing(12);
    col->addWidget(caption(QStringLiteral("KeloPagination: 20 pages of 10, on page 3 / on page 13")));
    col->addWidget(new KeloPagination({.pageTotal = 20, .currentPage = 3, .pageButtonCount = 10}));
    // Page 13 is past the first ten, so a row of ten buttons starting at page 1 could not show it.
    col->addWidget(new KeloPagination({.pageTotal = 20, .currentPage = 13, .pageButtonCount = 10}));
    col->addWidget(caption(QStringLiteral("KeloPagination: 7 pages of 5, on page 6")));
    // Page 6 is past the first five and only page 7 follows it, so fewer pages are left than the
    // five buttons allowed.
    col->addWidget(new KeloPagination({.pageTotal = 7, .currentPage = 6, .pageButtonCount = 5}));
    col->addStretch();
    w->show();
    save(w, QStringLiteral("lists_tabs_pagination"));
    delete w;
}

void listStates() {
    QWidget* w = window();
    auto* grid = new QHBoxLayout(w);
    grid->setContentsMargins(24, 24, 24, 24);
    grid->setSpacing(16);

    auto* left = new QVBoxLayout;
    left->addWidget(caption(QStringLiteral("KeloListview: 1000 rows, scrolled to the end, not loading")));
    auto* endList = new KeloListview({.itemCount = 1000, .itemBuilder = [](int i) { return new DemoRow(i); },
                                      .showFooter = true});
    left->addWidget(framed(endList, 310, 280));
    left->addWidget(caption(QStringLiteral("KeloListview: loading the next page")));
    // Three rows take 52 + 52 + 72 = 176 of the 278 inside the frame, which leaves 102 for the
    // footer without scrolling.
    auto* loadingList = new KeloListview({.loading = true, .itemCount = 3,
                                          .itemBuilder = [](int i) { return new DemoRow(i); }, .showFooter = true});
    left->addWidget(framed(loadingList, 310, 280));
    grid->addLayout(left);

    auto* mid = new QVBoxLayout;
    mid->addWidget(caption(QStringLiteral("KeloNoData()")));
    mid->addWidget(framed(new KeloNoData, 310, 280));
    mid->addWidget(caption(QStringLiteral("KeloNoData(text, 60 × 60, spacing 16)")));
    mid->addWidget(framed(new KeloNoData({.text = QStringLiteral("暂无挂单"), .imageSize = {60, 60}, .spacing = 16}), 310, 280));
    grid->addLayout(mid);

    auto* right = new QVBoxLayout;
    right->addWidget(caption(QStringLiteral("KeloPageLoading(text)")));
    right->addWidget(framed(new KeloPageLoading({.text = QStringLiteral("加载中...")}), 310, 280));
    right->addWidget(caption(QStringLiteral("KeloPageLoading(grey)")));
    right->addWidget(framed(new KeloPageLoading({.color = KeloColor::pageGrey}), 310, 280));
    grid->addLayout(right);
    w->show();
    settle();
    // Rows built near the end measure themselves, which moves the end: go there again.
    for (int i = 0; i < 3; ++i) {
        // maximum() is read anew in each pass, because the settle before it may have moved the
        // end; a value kept from the first pass could stop short of the last row.
        endList->scrollController()->setValue(endList->scrollController()->maximum());
        settle();
    }
    save(w, QStringLiteral("lists_states"));
    delete w;
}

void listsPages() {
    tabsAndPager();
    listStates();
}

}  // namespace

// listsPages has internal linkage and no caller in its own file, so without this line neither
// picture would be made.
KELO_GALLERY_PAGE(listsPages)
