/*
 * Turns registered page functions into PNG files and counts the failures. PageRegistration objects
 * add functions to one list and runRegisteredPages() calls them; a widget passed to save() is
 * drawn and written into the folder given to setOutputFolder(). Folder, count and list are shared
 * by the whole process, so the folder has to be set before the first save() and failures() read
 * after the run.
 */
#include "widgets/common/gallery/gallery.h"

#include "widgets/common/kelo_route_stack.h"
#include "widgets/common/kelo_theme.h"
#ifdef KELO_GALLERY_LAYOUT_CHECK
#include "support/layout_check.h"
#endif

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QMouseEvent>
#include <QThread>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace kelo::gallery {

namespace {

QString& outputFolder() {
    static QString folder;
    return folder;
}

int& failureCount() {
    static int count = 0;
    return count;
}

// Built on first use, so a PageRegistration constructed during the static initialisation of
// another source file finds a live list.
std::vector<std::pair<QString, PageFn>>& pages() {
    static std::vector<std::pair<QString, PageFn>> all;
    return all;
}

}  // namespace

void setOutputFolder(const QString& folder) {
    outputFolder() = folder;
    QDir().mkpath(folder);
}

void settle(int ms) {
    QElapsedTimer t;
    t.start();
    // Handles events by hand, so timers and repaints go on without a running exec(); the short
    // sleep keeps the loop from spinning.
    while (t.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    }
}

void save(QWidget* w, const QString& name) {
    settle(300);
    const QString path = QDir(outputFolder()).filePath(name + QStringLiteral(".png"));
    // A grab is measured in device pixels: at a scale of 2, a 1024 × 700 widget gives 2048 × 1400
    // and counts as a failure. A wrong size also skips the write.
    const QPixmap shot = w->grab();
    // Every page is a screen of the main window's minimum size.
    if (shot.size() != QSize(1024, 700) || !shot.save(path)) {
        ++failureCount();
        qWarning("%s: not saved (%dx%d)", qPrintable(path), shot.width(), shot.height());
        return;
    }
    qInfo("%s", qPrintable(path));
#ifdef KELO_GALLERY_LAYOUT_CHECK
    // Each page is held to the screens' bar: every text whole, every child
    // inside its parent, no desktop scroll bar.
    const QStringList problems = kelo::test::layoutProblems(w);
    for (const QString& problem : problems) qWarning("%s: %s", qPrintable(path), qPrintable(problem));
    if (!problems.isEmpty()) ++failureCount();
#endif
}

int failures() { return failureCount(); }

QWidget* window() {
    auto* w = new QWidget;
    w->setAutoFillBackground(true);
    w->resize(1024, 700);
    return w;
}

QLabel* caption(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setFont(KeloTheme::font(12));
    l->setStyleSheet(QStringLiteral("color: %1;").arg(KeloColor::secondaryText.name()));
    return l;
}

void tap(QWidget* w) {
    const QPointF p = QRectF(w->rect()).center();
    QMouseEvent press(QEvent::MouseButtonPress, p, w->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton, {});
    // The held buttons are empty here because Qt reports the state after the release.
    QMouseEvent release(QEvent::MouseButtonRelease, p, w->mapToGlobal(p), Qt::LeftButton, {}, {});
    QCoreApplication::sendEvent(w, &press);
    QCoreApplication::sendEvent(w, &release);
}

KeloRouteStack* stackWithPage() {
    auto* stack = new KeloRouteStack;
    stack->resize(1024, 700);
    auto* page = new QWidget;
    auto* l = new QVBoxLayout(page);
    auto* text = new QLabel(QStringLiteral("收银台 — a page under the dialog"));
    text->setFont(KeloTheme::font(20, 600));
    l->addWidget(text, 0, Qt::AlignTop | Qt::AlignLeft);
    stack->pushPage(page, QStringLiteral("/checkstand/menu"));
    stack->show();
    return stack;
}

PageRegistration::PageRegistration(const char* file, PageFn fn) {
    pages().emplace_back(QDir(QString::fromUtf8(file)).dirName(), fn);
}

void runRegisteredPages() {
    auto all = pages();
    // Registration order across source files is not fixed, so pages run by file name; the stable
    // sort keeps the pages of one file in the order they registered.
    std::stable_sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [file, fn] : all) fn();
}

}  // namespace kelo::gallery
