#pragma once
// The pager under paged lists: first, previous, next and last page around a
// window of numbered page buttons. The owner keeps the data and the page
// count and reloads on pageChanged(); the pager keeps only its current page
// and the window of numbers it shows. A new page count or a reload sets the
// pager's pages in place (setPages), its buttons kept.
//
//   auto* pager = new KeloPagination({.pageTotal = pages, .currentPage = page, .pageButtonCount = 10}, this);
//   connect(pager, &KeloPagination::pageChanged, this, &GoodsPicker::loadPage);
#include <QList>
#include <QWidget>

class QHBoxLayout;

namespace kelo {

class KeloTapArea;

struct KeloPaginationSpec {
    int pageTotal = 1;
    int currentPage = 1;       // the page shown at creation
    int pageButtonCount = 10;  // numbered buttons in one window
};

// The window of page numbers: pages rangeStart + 1 to rangeEnd.
struct KeloPageWindow {
    int rangeStart = 0;
    int rangeEnd = 0;
    // How many numbered buttons show for `pageTotal` pages.
    int buttonCount(int pageTotal, int pageButtonCount) const;
    static KeloPageWindow of(int page, int pageButtonCount);
};

class KeloPagination : public QWidget {
    Q_OBJECT
public:
    explicit KeloPagination(const KeloPaginationSpec& spec, QWidget* parent = nullptr);

    int currentPage() const { return current_; }
    KeloPageWindow window() const { return window_; }
    // Goes to `page` (clamped to 1 … pageTotal) and reports it.
    void changePage(int page);
    // The owner's page count and page (clamped), shown on the buttons there
    // are; nothing is reported.
    void setPages(int pageTotal, int currentPage);
    int pageTotal() const { return spec_.pageTotal; }

    KeloTapArea* firstButton() const { return first_; }
    KeloTapArea* previousButton() const { return previous_; }
    KeloTapArea* nextButton() const { return next_; }
    KeloTapArea* lastButton() const { return last_; }
    // The numbered buttons of the current window, in order.
    QList<KeloTapArea*> pageButtons() const { return pages_; }
    // The number that page button `i` shows, and whether it is the current one.
    int pageNumberAt(int i) const { return window_.rangeStart + i + 1; }
    bool isCurrentButton(int i) const;

signals:
    // After every press of any button, also when the page stays.
    void pageChanged(int page);

private:
    void rebuildPages();

    KeloPaginationSpec spec_;
    int current_;
    KeloPageWindow window_;
    QHBoxLayout* pageRow_;
    KeloTapArea* first_;
    KeloTapArea* previous_;
    KeloTapArea* next_;
    KeloTapArea* last_;
    QList<KeloTapArea*> pages_;
};

}  // namespace kelo
