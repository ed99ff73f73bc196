#pragma once
// The window's own title bars, in their least form: WindowsTitleBarContainer,
// the blue top row of a main page (the logo, which opens the page's side
// menu, and the minimise, full-screen and close buttons), and
// WindowsTitleBarOnlyClose, the login page's close-only button.
//
//   auto* page = new KeloScaffold(body);
//   page->setAppBar(new WindowsTitleBarContainer(QStringLiteral("/handover/manage")));
//   page->setDrawer(new GlobalMenu);
#include <QString>
#include <QWidget>

namespace kelo {

class KeloGlyphButton;
class KeloTapArea;

class WindowsTitleBarContainer : public QWidget {
    Q_OBJECT
public:
    static constexpr int barHeight = 48;
    static constexpr int buttonWidth = 46;

    explicit WindowsTitleBarContainer(const QString& currentRoute, QWidget* parent = nullptr);
    QString currentRoute() const { return currentRoute_; }
    KeloTapArea* logo() const { return logo_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString currentRoute_;
    KeloTapArea* logo_;
};

class WindowsTitleBarOnlyClose : public QWidget {
    Q_OBJECT
public:
    explicit WindowsTitleBarOnlyClose(QWidget* parent = nullptr);
};

}  // namespace kelo
