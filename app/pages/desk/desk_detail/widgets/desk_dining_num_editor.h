#pragma once
// The party-size button of the served desk (the bag's desk header, the desk
// detail's header, the settlement page's desk row): the order's party size,
// with the desk's seats after a "/" when it has any. A tap opens the
// party-size editor; a chosen size is sent and the desk reloaded, then the
// change callback runs (also after a cancelled editor, which sends nothing).
#include <QPointer>
#include <QSize>
#include <QWidget>

#include <functional>

namespace kelo {

class KeloButton;

class DeskDiningNumEditor : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize kDefaultSize{136, 40};

    explicit DeskDiningNumEditor(QSize size = kDefaultSize, std::function<void()> onChanged = {},
                                 QWidget* parent = nullptr);

    KeloButton* button() const { return button_; }
    // " 4/6  " for a party of 4 at a desk of 6 seats, " 4  " without seats.
    QString labelText() const;
    void open();

private:
    void refresh();

    std::function<void()> onChanged_;
    KeloButton* button_;
    bool busy_ = false;
};

}  // namespace kelo
