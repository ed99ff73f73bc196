#pragma once
// The goods search field of the search panel and the favourites selector: a
// white box with a search glyph and one line of text, the hint naming what
// may be typed. The search itself listens to the controller.
#include <QWidget>

namespace kelo {

class KeloTextController;
class KeloTextField;

class GoodsSearchInput : public QWidget {
    Q_OBJECT
public:
    static constexpr int defaultWidth = 316;
    static constexpr int height = 40;

    // The controller is the caller's.
    GoodsSearchInput(KeloTextController* controller, int width = defaultWidth, QWidget* parent = nullptr);

    KeloTextField* field() const { return field_; }

signals:
    void focusChanged(bool hasFocus);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    KeloTextField* field_;
};

}  // namespace kelo
