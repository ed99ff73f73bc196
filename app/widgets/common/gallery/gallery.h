#pragma once
// Shared helpers of the gallery pages. Each page file renders its components
// and registers itself once:
//
//   void tabsPage() { QWidget* w = gallery::window(); ...; gallery::save(w, "tabs"); delete w; }
//   KELO_GALLERY_PAGE(tabsPage)
//
// The gallery runs its built-in pages first, then every registered page in
// the order of the file names.
#include <QString>

class QLabel;
class QWidget;

namespace kelo {
class KeloRouteStack;
}

namespace kelo::gallery {

void setOutputFolder(const QString& folder);
// Runs the event loop for `ms` milliseconds (animations, deferred layouts).
void settle(int ms = 60);
// Saves `w` as <output>/<name>.png after the screen settled; a picture that
// is not 1024 × 700 or cannot be written counts as a failure.
void save(QWidget* w, const QString& name);
// The number of pictures not saved; the gallery exits with 1 when any.
int failures();
// A white top-level widget of the main window's size (1024 × 700).
QWidget* window();
// A small grey caption naming what a row shows.
QLabel* caption(const QString& text, QWidget* parent = nullptr);
// A press and release of the left button at the centre of `w`.
void tap(QWidget* w);
// A shown route stack of the window's size with one page on it.
KeloRouteStack* stackWithPage();

using PageFn = void (*)();
struct PageRegistration {
    PageRegistration(const char* file, PageFn fn);
};
void runRegisteredPages();

}  // namespace kelo::gallery

#define KELO_GALLERY_PAGE(fn) static const ::kelo::gallery::PageRegistration kGalleryPage_##fn(__FILE__, &fn);
