#pragma once
// The small language menu of the sign-in page: a rounded button with the
// language icon and the current mode's label; a tap opens the three modes.
// It follows the language service and the current locale by itself.
#include <QWidget>

class QMenu;

namespace kelo {

class LanguageSwitcher : public QWidget {
    Q_OBJECT
public:
    explicit LanguageSwitcher(QWidget* parent = nullptr);

    // The label shown for the current mode.
    QString label() const { return label_; }
    // The menu of modes: follow the system, 简体中文, English.
    QMenu* menu() const { return menu_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void refresh();
    QFont labelFont() const;

    QMenu* menu_;
    QString label_;
};

}  // namespace kelo
