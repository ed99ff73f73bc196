#pragma once
// The 40 × 40 icon-and-caption entry button of the work screens' tool bars.
// The style only sets the colours: "dark", "light" or "disabled" (any other
// text draws "light"); a "disabled" button still runs its action.
//
//   auto* search = new CsInletButton(KeloIcon::search, QStringLiteral("dark"), t().widgets.inletButtons.search);
//   connect(search, &KeloTapArea::tapped, this, [this] { ... });
#include "widgets/common/kelo_icon.h"
#include "widgets/common/kelo_tap_area.h"

#include <QColor>
#include <QString>

namespace kelo {

class CsInletButton : public KeloTapArea {
    Q_OBJECT
public:
    static constexpr int side = 40;

    CsInletButton(KeloGlyph icon, const QString& type, const QString& caption, QWidget* parent = nullptr);
    void setType(const QString& type);
    void setCaption(const QString& caption);
    QString type() const { return type_; }
    QString caption() const { return caption_; }
    QColor background() const;
    QColor foreground() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    KeloGlyph icon_;
    QString type_;
    QString caption_;
};

}  // namespace kelo
