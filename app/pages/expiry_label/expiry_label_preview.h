#pragma once
// The label preview of the print panel: the template of the chosen size drawn
// at label scale (320 dots across in 180; 40*30 in 180 × 135, 40*60 in
// 180 × 264), each open element in its box: texts with their samples, the bar
// code as a fixed bar pattern, pictures black and white as the label printer
// prints them, multiplied onto the white label. Turned half a turn when the
// template prints upside down. No goods data enters it.
#include "pages/expiry_label/state/expiry_label_state.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QPainter;

namespace kelo {

using ExpiryLabelPictureLoad = std::function<Future<Result<QImage>>(const QString& address, int maxHeight, int maxWidth)>;

// The bar code's pattern from the box's left edge: bar i is kExpiryBarWidths[i
// % 14] wide, followed by a gap of 2 after an even bar and 1 after an odd one.
// Every bar whose left edge lies inside the box is drawn (the last may reach
// past it).
QList<QRectF> expiryLabelBars(const QRectF& box);

// A loaded picture inside its element's box: as large as fits, proportions
// kept, centred; empty for a box without area.
QRectF expiryLabelPictureRect(QSizeF picture, const QRectF& box);

class ExpiryLabelPreview : public QWidget {
public:
    struct Placed {
        ExpiryLabelTemplateStyle style;
        QRectF box;    // in the box's pixels, before the half turn
        QString text;  // for a text element, line breaks as "\n"
    };

    explicit ExpiryLabelPreview(ExpiryLabelPictureLoad loadPicture, QWidget* parent = nullptr);

    // Follows the print state: size, template, error. Pictures whose address
    // and size stay are kept; a changed one is fetched again.
    void setState(const ExpiryLabelPrintState& state);

    const QList<Placed>& placed() const { return placed_; }
    bool turned() const { return turned_; }
    qreal verticalScale() const { return vScale_; }
    // The pictures asked for (the addresses, trimmed) and those shown.
    QStringList picturesAsked() const;
    bool pictureShown(const QString& key) const;
    void paintContent(QPainter& p) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Picture {
        QString url;  // untrimmed, as the element gives it
        double w = 0, h = 0;
        QString address;  // trimmed; empty: nothing to load
        std::shared_ptr<const QImage> image;
        int token = 0;
    };
    void syncPictures();

    ExpiryLabelPictureLoad load_;
    QList<Placed> placed_;
    QString error_;
    bool hasTemplate_ = false;
    bool turned_ = false;
    qreal vScale_ = 0.5625;
    QHash<QString, Picture> pictures_;  // by element key
    int nextToken_ = 0;
};

}  // namespace kelo
