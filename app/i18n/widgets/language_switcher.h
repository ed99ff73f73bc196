#pragma once
// The small language menu of the sign-in page: a rounded button with the
// language icon and the current mode's label; a tap opens the three modes in
// the kit's drop-down menu, the current one marked. It follows the language
// service and the current locale by itself.
#include <QPointer>
#include <QWidget>

namespace kelo {

class LanguageSwitcher : public QWidget {
    Q_OBJECT
public:
    explicit LanguageSwitcher(QWidget* parent = nullptr);

    // The label shown for the current mode.
    QString label() const { return label_; }
    // Opens the menu of modes: follow the system, 简体中文, English.
    void openMenu();
    // The open menu, nullptr while it is closed.
    QWidget* menu() const { return menu_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void refresh();
    QFont labelFont() const;

    QPointer<QWidget> menu_;
    QString label_;
};

}  // namespace kelo
