#pragma once
// The title row at the top of every side drawer: an optional back arrow, the
// title, an optional close icon and an optional separator line below.
//
//   auto* head = new KeloDrawerHeader({.title = tr.customer.detail.title, .centerTitle = true,
//                                      .showClose = true, .width = 480}, this);
//   connect(head, &KeloDrawerHeader::closeTapped, this, &MemberDrawer::close);
#include <QFont>
#include <QMargins>
#include <QString>
#include <QWidget>

#include <optional>

namespace kelo {

class KeloElidedLabel;
class KeloGlyphButton;

struct KeloDrawerHeaderSpec {
    QString title;
    std::optional<QFont> titleFont;   // absent: 16 pixels, semibold
    QColor titleColor;                // invalid: the main text colour
    bool centerTitle = false;         // centred between the two ends, else right after the back arrow
    std::optional<QMargins> padding;  // absent: 16 left, 20 right
    bool showBack = false;
    bool showClose = false;
    bool showBorder = false;
    int width = 0;
    int height = 64;
};

class KeloDrawerHeader : public QWidget {
    Q_OBJECT
public:
    explicit KeloDrawerHeader(const KeloDrawerHeaderSpec& spec, QWidget* parent = nullptr);
    void setTitle(const QString& title);
    KeloElidedLabel* titleLabel() const { return title_; }
    QWidget* backArea() const { return backArea_; }
    KeloGlyphButton* closeButton() const { return close_; }

signals:
    // The left area reacts to taps even without the back arrow.
    void backTapped();
    void closeTapped();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    KeloDrawerHeaderSpec spec_;
    QWidget* backArea_;
    KeloElidedLabel* title_;
    KeloGlyphButton* close_ = nullptr;
};

}  // namespace kelo
