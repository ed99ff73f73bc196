/*
 * Draws the label preview from a list of placed boxes that setState computes, so painting works
 * from stored positions. setState fixes the widget's size and vertical scale first, then places
 * the elements, and only then matches the pictures, since that step reads the placed list.
 * Pictures arrive later through the loader, and a result is kept only if its entry still holds the
 * token of that request. paintContent draws the elements in list order, later ones over earlier
 * ones.
 */
#include "pages/expiry_label/expiry_label_preview.h"

#include "widgets/common/kelo_theme.h"

#include <QPainter>
#include <QPointer>
#include <QTextLayout>

#include <algorithm>
#include <array>
#include <cmath>

namespace kelo {

using namespace Qt::StringLiterals;

namespace {

constexpr qreal kPreviewWidth = 180;
constexpr qreal kHorizontalScale = kPreviewWidth / 320.0;
constexpr std::array<int, 14> kBarWidths{1, 2, 1, 3, 2, 1, 4, 1, 2, 3, 1, 1, 3, 2};

bool tallLabel(qint64 paperType) { return paperType == 11; }

// An align text of center or right wins; with any other text the numeric center field decides, so
// an empty align with center 2 sits at the right.
Qt::Alignment previewAlign(const ExpiryLabelTemplateStyle& s) {
    if (s.align == u"center"_s) return Qt::AlignHCenter;
    if (s.align == u"right"_s) return Qt::AlignRight;
    if (s.center == 1) return Qt::AlignHCenter;
    if (s.center == 2) return Qt::AlignRight;
    return Qt::AlignLeft;
}

int roundedDots(double v, int max) { return std::clamp(int(std::lround(v)), 1, max); }

void paintText(QPainter& p, const ExpiryLabelPreview::Placed& item) {
    const ExpiryLabelTemplateStyle& s = item.style;
    const qreal size = s.fontSize == 1 ? 14 : 12;
    const bool multiLine = item.text.contains(u'\n') || s.wrap == 1;
    // QTextLayout breaks a line at the Unicode line separator, not at a plain newline, so the
    // breaks are swapped before layout.
    QTextLayout layout(QString(item.text).replace(u'\n', QChar::LineSeparator), KeloTheme::font(size, s.bold == 1 ? 600 : 400));
    QTextOption option(previewAlign(s));
    option.setWrapMode(s.wrap == 1 ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    layout.setTextOption(option);
    // A one-line text is as high as its box; lines of a multi-line one are
    // 1.12 times the type size, from the top.
    const qreal lineHeight = multiLine ? size * 1.12 : item.box.height() > 0 ? item.box.height() : size;
    layout.beginLayout();
    qreal y = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(item.box.width());
        // Centres the line's natural height in its slot: at size 12 a multi-line slot is 13.44
        // high, so the second slot starts at 13.44.
        line.setPosition(QPointF(0, y + (lineHeight - line.height()) / 2));
        y += lineHeight;
        if (!multiLine) break;
    }
    layout.endLayout();
    p.save();
    p.setClipRect(item.box, Qt::IntersectClip);
    p.setPen(KeloColor::text);
    layout.draw(&p, item.box.topLeft());
    p.restore();
}

}  // namespace

// Widths and gaps are preview pixels, unscaled. A box from 0 to 10 gets bars at 0, 3, 6 and 9, the
// last 3 wide and ending at 12. Each step moves at least 2, so the loop ends; a box without width
// gets none.
QList<QRectF> expiryLabelBars(const QRectF& box) {
    QList<QRectF> bars;
    qreal x = box.left();
    for (int i = 0; x < box.right(); ++i) {
        const int w = kBarWidths[size_t(i) % kBarWidths.size()];
        bars.append(QRectF(x, box.top(), w, box.height()));
        x += w + (i % 2 == 0 ? 2 : 1);
    }
    return bars;
}

// The smaller of the two ratios fits both sides: 100 × 50 in a 60 × 60 box scales by 0.6 to 60 ×
// 30, 15 below the box's top. Small pictures are enlarged as well.
QRectF expiryLabelPictureRect(QSizeF picture, const QRectF& box) {
    if (box.width() <= 0 || box.height() <= 0 || picture.isEmpty()) return {};
    const qreal scale = std::min(box.width() / picture.width(), box.height() / picture.height());
    const QSizeF size = picture * scale;
    return QRectF(box.center() - QPointF(size.width() / 2, size.height() / 2), size);
}

ExpiryLabelPreview::ExpiryLabelPreview(ExpiryLabelPictureLoad loadPicture, QWidget* parent)
    : QWidget(parent), load_(std::move(loadPicture)) {
    setObjectName(u"expiry-preview"_s);
    setFixedSize(int(kPreviewWidth), 135);
}

void ExpiryLabelPreview::setState(const ExpiryLabelPrintState& state) {
    const bool tall = tallLabel(state.paperType);
    setFixedSize(int(kPreviewWidth), tall ? 264 : 135);
    // The tall label's vertical scale is 0.55 against 0.5625 across, so its boxes come out
    // slightly flatter; on the short one both are 0.5625.
    vScale_ = tall ? 264.0 / 480.0 : 135.0 / 240.0;
    hasTemplate_ = state.templ.has_value();
    error_ = state.templateErrorMessage;
    turned_ = state.printDirection() == u"2"_s;
    placed_.clear();
    for (const ExpiryLabelTemplateStyle& s : state.previewItems()) {
        Placed item{s, QRectF(s.x * kHorizontalScale, s.y * vScale_, s.w * kHorizontalScale, s.h * vScale_), {}};
        // Bar codes and pictures keep an empty text. For the others, CRLF is replaced before a
        // lone CR, or one break would become two.
        if (s.key != u"barCode"_s && s.key != u"customImg"_s)
            item.text = s.displayText().replace(u"\r\n"_s, u"\n"_s).replace(u'\r', u'\n');
        placed_.append(std::move(item));
    }
    syncPictures();
    update();
}

// Builds a new map from the placed elements, so entries whose element is gone drop out. A kept
// entry keeps its token too, so a load still under way can fill it; one that failed stays empty
// and is not asked for again while address and size stay.
void ExpiryLabelPreview::syncPictures() {
    QHash<QString, Picture> next;
    for (const Placed& item : placed_) {
        const ExpiryLabelTemplateStyle& s = item.style;
        if (s.key != u"customImg"_s) continue;
        const QString url = s.imageUrl();
        if (auto it = pictures_.constFind(s.key); it != pictures_.constEnd() && it->url == url && it->w == s.w && it->h == s.h) {
            next.insert(s.key, *it);
            continue;
        }
        Picture pic{url, s.w, s.h, url.trimmed(), nullptr, ++nextToken_};
        if (!pic.address.isEmpty() && load_) {
            const int token = pic.token;
            load_(pic.address, roundedDots(s.h, 480), roundedDots(s.w, 320))
                .then(this, [this, key = s.key, token](const Result<QImage>& r) {
                    auto it = pictures_.find(key);
                    // A picture that failed to load leaves its box empty.
                    if (it == pictures_.end() || it->token != token || !r || r->isNull()) return;
                    it->image = std::make_shared<const QImage>(*r);
                    update();
                });
        }
        next.insert(s.key, std::move(pic));
    }
    pictures_ = std::move(next);
}

QStringList ExpiryLabelPreview::picturesAsked() const {
    QStringList out;
    for (const Picture& p : pictures_)
        if (!p.address.isEmpty()) out.append(p.address);
    return out;
}

bool ExpiryLabelPreview::pictureShown(const QString& key) const {
    auto it = pictures_.constFind(key);
    return it != pictures_.constEnd() && it->image;
}

void ExpiryLabelPreview::paintContent(QPainter& p) const {
    const QRectF all(0, 0, width(), height());
    p.fillRect(all, KeloColor::white);
    p.setPen(KeloColor::controlBorder);
    p.drawRect(all.adjusted(0.5, 0.5, -0.5, -0.5));
    // The error takes the label's place only when there is no template; with one, the elements are
    // drawn and the error is not.
    if (!error_.isEmpty() && !hasTemplate_) {
        p.setFont(KeloTheme::font(12));
        p.setPen(KeloColor::secondaryText);
        p.drawText(all.adjusted(8, 8, -8, -8), Qt::AlignCenter | Qt::TextWordWrap, error_);
        return;
    }
    p.save();
    if (turned_) {
        // Turns around the label's centre, so on the short label the corner at 0, 0 lands at 180,
        // 135. The frame is drawn before this and is not turned.
        p.translate(all.center());
        p.rotate(180);
        p.translate(-all.center());
    }
    for (const Placed& item : placed_) {
        if (item.style.key == u"barCode"_s) {
            for (const QRectF& bar : expiryLabelBars(item.box)) p.fillRect(bar, KeloColor::text);
        } else if (item.style.key == u"customImg"_s) {
            auto it = pictures_.constFind(item.style.key);
            if (it == pictures_.constEnd() || !it->image) continue;
            const QRectF target = expiryLabelPictureRect(it->image->size(), item.box);
            if (target.isEmpty()) continue;
            // White leaves the label white, black prints black.
            p.save();
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.setCompositionMode(QPainter::CompositionMode_Multiply);
            p.drawImage(target, *it->image);
            p.restore();
        } else {
            paintText(p, item);
        }
    }
    p.restore();
}

void ExpiryLabelPreview::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    paintContent(p);
}

}  // namespace kelo
