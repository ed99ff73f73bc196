#pragma once
// The window's own title bars. WindowsTitleBarContainer is the top row of
// every work page: the logo block (a press moves the window, a double tap
// toggles full screen), one button per feature the account may open, a filler
// that takes the width the buttons leave (the same press and double tap), and
// the minimise, full-screen and close buttons. It owns the close policy:
// while a work page is shown, a request to close the window opens the
// sign-out dialog and the window stays open.
//
// WindowsTitleBarOnlyClose is the sign-in page's close-only bar; its button
// ends the application at once.
//
//   auto* page = new KeloScaffold(body);
//   page->setAppBar(new WindowsTitleBarContainer(QStringLiteral("/handover/manage")));
//   page->setDrawer(new GlobalMenu);
#include "widgets/business/feature_entries.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_tap_area.h"

#include <QFont>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class QHBoxLayout;
class QScrollArea;

namespace kelo {

class KeloGlyphButton;
class KeloKeyedChildren;
class KeloRowPosition;
class KeloWindowService;

namespace windows_title_bar {

// One feature button of the title bar.
class MenuItem : public KeloTapArea {
    Q_OBJECT
public:
    static constexpr int itemWidth = 100;
    static constexpr int itemHeight = 44;

    MenuItem(const FeatureEntry& entry, const QString& currentRoute, QWidget* parent = nullptr);
    const FeatureEntry& entry() const { return entry_; }
    // The entry as the bar reads it now (another language, say), in place.
    void setEntry(const FeatureEntry& entry);
    bool isSelected() const;
    // How the title is drawn beside the icon: one line at 14, or a pixel
    // smaller at a time down to the kit's smallest (11); a title still too
    // long takes two lines, made smaller the same way.
    KeloFittedLines titleLayout() const;
    // The room the title has beside the icon.
    int titleRoom() const;

protected:
    bool acceptsTap() const override { return !isSelected(); }
    void onTap() override;
    void paintEvent(QPaintEvent* event) override;

private:
    FeatureEntry entry_;
    QString currentRoute_;
};

}  // namespace windows_title_bar

// The logo block and the filler: a press starts a window move, a double tap
// toggles full screen.
class WindowsTitleBarDragArea : public QWidget {
    Q_OBJECT
public:
    explicit WindowsTitleBarDragArea(QWidget* parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

class WindowsTitleBarMinButton : public KeloTapArea {
    Q_OBJECT
public:
    explicit WindowsTitleBarMinButton(QWidget* parent = nullptr);
    bool looksDisabled() const;

protected:
    void onTap() override;
    void paintEvent(QPaintEvent* event) override;
};

class WindowsTitleBarZoomButton : public KeloTapArea {
    Q_OBJECT
public:
    explicit WindowsTitleBarZoomButton(QWidget* parent = nullptr);
    KeloGlyph glyph() const;

protected:
    void onTap() override;
    void paintEvent(QPaintEvent* event) override;
};

// Asks the window to close (a request, which close prevention holds back).
class WindowsTitleBarCloseButton : public KeloTapArea {
    Q_OBJECT
public:
    explicit WindowsTitleBarCloseButton(QWidget* parent = nullptr);

protected:
    void onTap() override;
    void paintEvent(QPaintEvent* event) override;
};

// The sign-in page's close button: ends the window at once, without a dialog.
class WindowsTitleBarCloseButtonDirect : public KeloTapArea {
    Q_OBJECT
public:
    explicit WindowsTitleBarCloseButtonDirect(QWidget* parent = nullptr);
    bool isHovered() const { return hovered_; }

protected:
    void onTap() override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool hovered_ = false;
};

// What the bar keeps: the scroller of its row of feature buttons, made with
// the bar, and the window service whose close requests it listens to.
struct WindowsTitleBarContainerState {
    QScrollArea* featureRow = nullptr;
    QPointer<KeloWindowService> windowService;
};

class WindowsTitleBarContainer : public QWidget {
    Q_OBJECT
public:
    static constexpr int barHeight = 46;
    static constexpr int buttonWidth = 46;
    static constexpr int logoBlockWidth = 261;
    static constexpr QSize logoSize{131, 24};

    explicit WindowsTitleBarContainer(const QString& currentRoute, QWidget* parent = nullptr);
    ~WindowsTitleBarContainer() override;

    QString currentRoute() const { return currentRoute_; }
    // "" and "/settlement/" count as the checkstand.
    static QString effectiveRoute(const QString& route);

    QList<windows_title_bar::MenuItem*> items() const { return items_; }
    windows_title_bar::MenuItem* item(const QString& route) const;
    QWidget* logoBlock() const { return logo_; }
    QWidget* filler() const { return filler_; }
    // The empty end of an overflowing row, narrower than a button (0 wide otherwise).
    QWidget* rowRest() const { return rest_; }
    // The thin position line of an overflowing row (hidden while the row fits).
    QWidget* rowPosition() const;
    QScrollArea* featureRow() const { return state_.featureRow; }
    WindowsTitleBarMinButton* minButton() const { return min_; }
    WindowsTitleBarZoomButton* zoomButton() const { return zoom_; }
    WindowsTitleBarCloseButton* closeButton() const { return close_; }

    // Shows the feature buttons of the permissions, cart type and language
    // now: a button whose route stays is kept (a press on it goes on).
    void rebuild();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void placeFiller();
    void onCloseRequested();

    QString currentRoute_;
    WindowsTitleBarContainerState state_;
    QWidget* logo_;
    QWidget* row_;
    QHBoxLayout* rowLayout_;
    QWidget* filler_ = nullptr;
    QWidget* rest_;
    KeloRowPosition* rowPosition_;
    QList<windows_title_bar::MenuItem*> items_;
    KeloKeyedChildren* itemKeys_;  // the feature buttons, keyed by route
    WindowsTitleBarMinButton* min_;
    WindowsTitleBarZoomButton* zoom_;
    WindowsTitleBarCloseButton* close_;
    bool rebuildQueued_ = false;
};

class WindowsTitleBarOnlyClose : public QWidget {
    Q_OBJECT
public:
    explicit WindowsTitleBarOnlyClose(QWidget* parent = nullptr);
    WindowsTitleBarCloseButtonDirect* closeButton() const { return close_; }

private:
    WindowsTitleBarCloseButtonDirect* close_;
};

// Toggles the window's full screen from `context`'s flag and records it.
void toggleWindowFullScreen(QWidget* context);

}  // namespace kelo
