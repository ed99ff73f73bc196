/*
 * Parses fixed path data once into the outlines of seven stages and a ring mask, then paints them
 * from a 312 × 234 canvas scaled into the box it is given. The ring segments are filled through
 * the mask, which cuts the gaps between them, and the two arrows follow on top without it. The
 * widget only keeps the stage, labels and caption, works out a centred 4:3 box and hands these to
 * the paint function. That function restores the painter's state, so it can be used on any active
 * painter.
 */
#include "pages/customer/customer_360/customer_lifecycle_diagram.h"

#include "pages/customer/customer_360/customer_360_format.h"
#include "widgets/common/kelo_theme.h"

#include <QPainter>
#include <QPainterPath>

#include <array>

namespace kelo {

namespace {

// Reads path data of M, L, C and Z commands (absolute, numbers separated by
// blanks) into a path moved by `offset`.
QPainterPath outlineOf(const char* data, QPointF offset = {}) {
    // Splitting at blanks means a command letter and its numbers must be separate tokens: "M 0 0"
    // is read, while "M0 0" would match no command.
    const QStringList tokens = QString::fromLatin1(data).split(u' ', Qt::SkipEmptyParts);
    QPainterPath path;
    qsizetype i = 0;
    // Both lambdas advance the shared index i, so a command lacking numbers would read on into the
    // next command or past the end of the list.
    auto number = [&] { return tokens.at(i++).toDouble(); };
    auto point = [&] {
        // x and y are read in separate statements because C++ does not fix the order in which
        // function arguments are evaluated; QPointF(number(), number()) could swap them.
        const double x = number();
        const double y = number();
        return QPointF(x, y) + offset;
    };
    while (i < tokens.size()) {
        const QString command = tokens.at(i++);
        if (command == u"M") path.moveTo(point());
        else if (command == u"L") path.lineTo(point());
        else if (command == u"C") {
            // The two control points are read first for the same reason, which leaves a single
            // point() call in the argument list.
            const QPointF c1 = point();
            const QPointF c2 = point();
            path.cubicTo(c1, c2, point());
        } else if (command == u"Z") path.closeSubpath();
    }
    return path;
}

// Both members are in canvas coordinates, and label is the centre of the text, not its baseline
// start.
struct StageOutline {
    QPainterPath path;
    QPointF label;
};

// Indexed by stage code; [7] is the ring mask.
struct DiagramOutlines {
    // Codes 0 and 1 are the arrows and 2 to 6 the ring segments; the mask has a field of its own.
    std::array<StageOutline, 7> stages;
    QPainterPath ringMask;
    QPointF captionAt{192.95, 116.08};
};

// The static local is built on the first call, and the reference stays valid for later paints.
const DiagramOutlines& outlines() {
    static const DiagramOutlines built = [] {
        DiagramOutlines o;
        // Each outline starts near its own origin and the offset puts it on the canvas: this tip
        // at x 99.92 stays there, while the next arrow's tip lands at 78.41 + 120.78 = 199.19.
        o.stages[0] = {outlineOf("M 0 0 L 92.4928 0 L 99.9174 29.3079 L 92.4928 58.6157 L 0 58.6157 Z", {0, -0.07}),
                       {44.29, 29.07}};
        o.stages[1] = {outlineOf("M 0 0 L 113.356 0 L 120.781 29.3079 L 113.356 58.6157 L 0 58.6157 Z", {78.41, -0.07}),
                       {145.55, 29.07}};
        o.stages[2] = {outlineOf("M 103.438 0 C 78.3168 6.15155 59.6837 28.7298 59.6836 55.6426 C 59.6836 61.8615 "
                                 "60.6786 67.8492 62.5186 73.4561 L 31.7559 72.376 L 5.75293 91.8643 C 2.01886 80.4613 "
                                 "0 68.2867 0 55.6426 C 0.0000171446 35.4956 5.12519 16.5405 14.1484 0 L 103.438 0 Z",
                                 {77.5, 62.02}),
                       {108.6, 99.28}};
        o.stages[3] = {outlineOf("M 1.86621 0 C 52.7804 0.0000949854 96.1113 32.321 112.302 77.4814 L 87.6875 95.4229 "
                                 "L 56.2646 98.0293 C 48.4776 75.5699 27.0613 59.4376 1.86035 59.4375 C 1.39592 "
                                 "59.4375 0.932506 59.4432 0.470703 59.4541 L 8.3623 30.4404 L 0 0.015625 C 0.620844 "
                                 "0.00597771 1.24306 0 1.86621 0 Z",
                                 {193.77, 0}),
                       {246.89, 49.13}};
        o.stages[4] = {outlineOf("M 67.1445 0 C 71.2701 11.9242 73.5137 24.7216 73.5137 38.041 C 73.5137 67.1768 "
                                 "62.793 93.8188 45.0674 114.271 L 15.5928 105.432 L 0 75.29 C 8.61393 65.2733 13.8184 "
                                 "52.2625 13.8184 38.041 C 13.8183 31.4918 12.7135 25.1996 10.6816 19.3379 L 41.3838 "
                                 "17.1025 L 67.1445 0 Z",
                                 {236.62, 78.66}),
                       {278.94, 135.76}};
        o.stages[5] = {outlineOf("M 85.5781 28.9971 L 114.975 39.1162 C 93.4829 63.6787 61.8401 79.2031 26.5547 "
                                 "79.2031 C 19.4317 79.2031 12.4573 78.5693 5.68457 77.3574 L 0 46.5068 L 15.2832 "
                                 "18.667 C 18.9264 19.3871 22.6932 19.7666 26.5488 19.7666 C 43.9116 19.7666 59.4779 "
                                 "12.1085 70.0283 0 L 85.5781 28.9971 Z",
                                 {168.16, 154.25}),
                       {213.44, 200.52}};
        o.stages[6] = {outlineOf("M 26.8965 0 C 34.0986 0.170756 46.7183 0.488018 56.2861 0.773438 C 62.7493 20.12 "
                                 "79.2897 34.8825 99.709 38.8896 L 85.5107 66.5391 L 89.5801 97.4805 C 47.6767 "
                                 "89.8123 13.5713 59.9595 0 20.6006 L 26.8965 0 Z",
                                 {83.83, 134.063}),
                       {130.58, 175.88}};
        // Moves the mask to where the ring lies: its right edge at 234.463 becomes 311.963, just
        // inside the canvas width of 312.
        const QPointF mask(77.5, 0);
        QPainterPath ring;
        // Under the default odd-even rule an area covered by two pieces would drop out of the
        // clip.
        ring.setFillRule(Qt::WindingFill);
        // What lies between the pieces stays unpainted and separates the segments. The fourth
        // piece starts at y 63.44 while the outline of stage 2 starts at 62.02, so the top 1.4
        // units of that segment are cut off.
        for (const char* sub :
             {"M 174.142 183.579 L 174.533 184.314 L 175.327 184.577 L 204.801 194.345 C 183.329 218.35 152.054 "
              "233.469 117.231 233.469 C 110.698 233.469 104.29 232.935 98.0479 231.912 L 93.2793 200.585 L 108.383 "
              "173.359 C 111.265 173.802 114.219 174.032 117.226 174.032 C 133.851 174.032 148.828 167.011 159.333 "
              "155.784 L 174.142 183.579 Z",
              "M 63.3711 136.959 C 70.0728 154.644 85.3074 168.158 104.075 172.527 L 89.2852 199.189 L 88.9395 "
              "199.812 L 89.0459 200.516 L 93.7061 231.117 C 53.2193 222.904 20.3223 193.912 6.73242 155.812 L "
              "32.4082 135.773 L 63.3711 136.959 Z",
              "M 228.62 80.2432 C 232.411 91.7233 234.463 103.989 234.463 116.732 C 234.463 144.912 224.435 170.759 "
              "207.74 190.93 L 177.443 180.89 L 162.264 152.397 C 170.09 142.611 174.768 130.216 174.768 116.732 C "
              "174.768 111.028 173.93 105.519 172.371 100.319 L 202.267 97.6211 L 202.8 97.5732 L 203.242 97.2764 L "
              "228.62 80.2432 Z",
              "M 96.0508 63.4385 C 74.7495 71.8375 59.6838 92.5327 59.6836 116.732 C 59.6836 122.286 60.4779 127.655 "
              "61.958 132.733 L 31.7988 131.578 L 31.0361 131.549 L 30.4346 132.019 L 5.32422 151.615 C 1.86502 140.6 "
              "0 128.883 0 116.732 C 0.0000342079 97.5323 4.65588 79.4153 12.9033 63.4385 L 96.0508 63.4385 Z",
              "M 117.821 0 C 167.989 0.246129 210.705 31.8698 227.191 76.1738 L 201.352 93.5176 L 170.985 96.2598 C "
              "162.811 74.9898 142.274 59.8111 118.128 59.4414 L 125.062 31.0781 L 125.183 30.5859 L 125.063 30.0947 "
              "L 117.821 0 Z",
              "M 120.889 30.5791 L 114.001 58.749 L 15.4619 58.749 C 35.1035 24.6394 71.5407 1.34735 113.543 "
              "0.0546875 L 120.889 30.5791 Z"})
            ring.addPath(outlineOf(sub, mask));
        o.ringMask = ring;
        return o;
    }();
    return built;
}

const QColor kIdleStage(0xC9CDD4);

// The comparison is made in 64 bits, so a large stage value is not cut down to a valid code, and
// lifecycleMeta is asked only for the code being drawn.
QColor stageColour(int code, qint64 current) { return code == current ? lifecycleMeta(code).main : kIdleStage; }

// Centres the text on the point in both directions, measured with the painter's current font,
// which must therefore be set before. Text 40 wide at (100, 50) gets a box from (80, 41) to (120,
// 59).
void drawCentred(QPainter& p, const QString& text, QPointF at, const QColor& colour) {
    if (text.isEmpty()) return;
    p.setPen(colour);
    const QFontMetricsF fm(p.font());
    const double lineHeight = 12 * 1.5;
    const double w = fm.horizontalAdvance(text);
    const QRectF box(at.x() - w / 2, at.y() - lineHeight / 2, w, lineHeight);
    p.drawText(box, Qt::AlignCenter | Qt::TextDontClip, text);
}

}  // namespace

void paintCustomerLifecycleDiagram(QPainter& p, const QSizeF& size, qint64 currentStage, const QStringList& labels,
                                   const QString& caption) {
    if (size.width() <= 0 || size.height() <= 0) return;
    const DiagramOutlines& o = outlines();
    // The smaller ratio keeps the whole canvas visible: a 624 × 234 box gives min(2, 1) = 1, and
    // the translation below centres it with 156 free on each side.
    const double s = std::min(size.width() / kLifecycleDiagramWidth, size.height() / kLifecycleDiagramHeight);
    // A list shorter than seven gives empty texts for the rest, which drawCentred skips.
    auto label = [&](int i) { return i < labels.size() ? labels.at(i) : QString(); };
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.translate((size.width() - kLifecycleDiagramWidth * s) / 2, (size.height() - kLifecycleDiagramHeight * s) / 2);
    p.scale(s, s);
    p.setFont(KeloTheme::font(12, 600));
    p.setPen(Qt::NoPen);

    // The inner save limits the clip to the ring; without its restore the arrows would be cut by
    // the mask too.
    p.save();
    p.setClipPath(o.ringMask);
    // Where outlines overlap, the later segment covers the earlier one, so the order matters. The
    // labels wait for a second loop so that no fill can hide them.
    for (int code : {2, 6, 5, 4, 3}) p.fillPath(o.stages[code].path, stageColour(code, currentStage));
    for (int code : {2, 3, 4, 5, 6}) drawCentred(p, label(code), o.stages[code].label, Qt::white);
    p.restore();

    // The first arrow reaches to x 99.92 and the second begins at 78.41, so the first is painted
    // last to keep its tip visible.
    p.fillPath(o.stages[1].path, stageColour(1, currentStage));
    p.fillPath(o.stages[0].path, stageColour(0, currentStage));
    // The white line between the potential arrow's tip and the new arrow.
    QPen separator(Qt::white, 4.172);
    p.setPen(separator);
    p.setBrush(Qt::NoBrush);
    // Follows the tip of the first arrow and runs past its upper and lower edges, so the line
    // separates the arrows over their full height.
    const QPointF tip[] = {{89.65, -6.92}, {98.2, 28.75}, {90.72, 59.45}};
    p.drawPolyline(tip, 3);
    drawCentred(p, label(0), o.stages[0].label, Qt::white);
    drawCentred(p, label(1), o.stages[1].label, Qt::white);
    drawCentred(p, caption, o.captionAt, QColor(0x272E3B));
    p.restore();
}

CustomerLifecycleChart::CustomerLifecycleChart(qint64 stage, const QStringList& labels, const QString& caption,
                                               QWidget* parent)
    : QWidget(parent), stage_(stage), labels_(labels), caption_(caption) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // The minimum has the canvas's own ratio of 4:3.
    setMinimumSize(120, 90);
}

void CustomerLifecycleChart::setContent(qint64 stage, const QStringList& labels, const QString& caption) {
    if (stage == stage_ && labels == labels_ && caption == caption_) return;
    stage_ = stage;
    labels_ = labels;
    caption_ = caption;
    // A repaint is enough, since no size hint depends on the content.
    update();
}

// Fits by width first and by height if that is too tall: 400 × 300 gives 312 × 234 at (44, 33),
// while 300 × 100 would need a height of 225 and so becomes 133.3 × 100 at x 83.3.
QRectF CustomerLifecycleChart::diagramRect() const {
    double w = std::min<double>(width(), kLifecycleDiagramWidth);
    double h = w * 3 / 4;
    if (h > height()) {
        h = std::min<double>(height(), kLifecycleDiagramHeight);
        w = h * 4 / 3;
    }
    return {(width() - w) / 2, (height() - h) / 2, w, h};
}

// Matches the cap of diagramRect: a width of 200 asks for 150, a width of 400 for 234 instead of
// 300.
int CustomerLifecycleChart::heightForWidth(int w) const { return std::min(234, w * 3 / 4); }

void CustomerLifecycleChart::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRectF box = diagramRect();
    p.translate(box.topLeft());
    paintCustomerLifecycleDiagram(p, box.size(), stage_, labels_, caption_);
}

}  // namespace kelo

#include "moc_customer_lifecycle_diagram.cpp"
