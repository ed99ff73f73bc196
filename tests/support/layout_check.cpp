#include "support/layout_check.h"

#include <algorithm>

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEngine>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextEdit>
#include <QWidget>

namespace kelo::test {

namespace {

QString rectText(const QRectF& r) {
    return QStringLiteral("(%1,%2 %3×%4)")
        .arg(qRound(r.x()))
        .arg(qRound(r.y()))
        .arg(qRound(r.width()))
        .arg(qRound(r.height()));
}

// "QLabel 'title' in LoginCard 'card'": the widget and its nearest named ancestor.
QString widgetName(const QWidget* w) {
    auto one = [](const QWidget* x) {
        QString s = QString::fromLatin1(x->metaObject()->className());
        if (!x->objectName().isEmpty()) s += QStringLiteral(" '%1'").arg(x->objectName());
        return s;
    };
    QString name = one(w);
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (!p->objectName().isEmpty() || p->isWindow()) {
            name += QStringLiteral(" in ") + one(p);
            break;
        }
    return name;
}

bool isViewport(const QWidget* w) {
    const auto* area = w->parentWidget() ? qobject_cast<const QAbstractScrollArea*>(w->parentWidget()) : nullptr;
    return area && area->viewport() == w;
}

bool isEditor(const QWidget* w) {
    for (const QWidget* p = w; p; p = p->parentWidget())
        if (qobject_cast<const QLineEdit*>(p) || qobject_cast<const QTextEdit*>(p) ||
            qobject_cast<const QPlainTextEdit*>(p) || qobject_cast<const QAbstractSpinBox*>(p))
            return true;
    return false;
}

bool elidesByDesign(const QWidget* w) {
    for (const QWidget* p = w; p; p = p->parentWidget())
        if (p->property("keloElides").toBool()) return true;
    return false;
}

// What of `w` can be seen: its rectangle cut by its ancestors, up to the
// viewport of a scrolling area (whose contents may be scrolled out of view).
QRect visiblePart(const QWidget* w, const QWidget* root) {
    QRect part = w->rect();
    if (isViewport(w)) return part;
    QPoint offset;
    for (const QWidget* c = w; c != root && c->parentWidget(); c = c->parentWidget()) {
        offset += c->pos();
        const QWidget* p = c->parentWidget();
        if (isViewport(p)) break;
        part &= p->rect().translated(-offset);
    }
    return part;
}

struct DrawnText {
    QString text;
    QRectF box;   // in the widget's coordinates
    QRectF clip;  // the painter's clip, in the same coordinates; null when none
};

class TextRecordingEngine : public QPaintEngine {
public:
    TextRecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
    void drawTextItem(const QPointF& p, const QTextItem& item) override {
        const QString text = item.text().trimmed();
        if (text.isEmpty()) return;
        QPainter* painter = this->painter();
        const QRectF logical(p.x(), p.y() - item.ascent(), item.width(), item.ascent() + item.descent());
        const QTransform t = painter->deviceTransform();
        DrawnText d{text, t.mapRect(logical), {}};
        if (painter->hasClipping()) d.clip = t.mapRect(painter->clipBoundingRect());
        drawn.push_back(d);
    }
    Type type() const override { return QPaintEngine::User; }

    std::vector<DrawnText> drawn;
};

class TextRecordingDevice : public QPaintDevice {
public:
    explicit TextRecordingDevice(const QWidget* w) : widget_(w) {}
    QPaintEngine* paintEngine() const override { return &engine; }
    mutable TextRecordingEngine engine;

protected:
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
        case PdmWidth: return widget_->width();
        case PdmHeight: return widget_->height();
        case PdmWidthMM: return widget_->widthMM();
        case PdmHeightMM: return widget_->heightMM();
        case PdmNumColors: return INT_MAX;
        case PdmDepth: return 32;
        case PdmDpiX: return widget_->logicalDpiX();
        case PdmDpiY: return widget_->logicalDpiY();
        case PdmPhysicalDpiX: return widget_->physicalDpiX();
        case PdmPhysicalDpiY: return widget_->physicalDpiY();
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        default: return QPaintDevice::metric(m);
        }
    }

private:
    const QWidget* widget_;
};

// Half a pixel of anti-aliasing sideways; the font's ascent and descent carry
// some leading above and below the glyphs.
constexpr qreal kSideSlack = 1.0;
constexpr qreal kHeightSlack = 3.0;
constexpr int kCutContentSlack = 4;

bool inside(const QRectF& box, const QRectF& area) {
    return box.left() >= area.left() - kSideSlack && box.right() <= area.right() + kSideSlack &&
           box.top() >= area.top() - kHeightSlack && box.bottom() <= area.bottom() + kHeightSlack;
}

// The view of a table's columns that scroll sideways around `w`: the nearest
// area above it whose contents scroll sideways, when it is a table's (it
// tells its frozen edges). A text that scrolls in an area of its own (a long
// note in its cell) is that area's to cut.
QWidget* sidewaysViewport(const QWidget* w, const QWidget* root) {
    for (const QWidget* p = w; p && p != root; p = p->parentWidget()) {
        if (!isViewport(p)) continue;
        const QScrollBar* bar = static_cast<const QAbstractScrollArea*>(p->parentWidget())->horizontalScrollBar();
        if (bar->maximum() <= bar->minimum()) continue;
        return p->property("keloFrozenLeft").isValid() ? const_cast<QWidget*>(p) : nullptr;
    }
    return nullptr;
}

// A text in a table's columns that scroll sideways: the view may cut it at
// either edge, as long as it fits the part of the view that the columns kept
// in place (`keloFrozenLeft`, `keloFrozenRight` on the viewport) leave, so a
// drag brings it whole into view; scrolled to its start, nothing lies before
// the first column. Empty when it reads whole, or can be dragged whole into
// view.
QString sidewaysCut(const QWidget* w, const QWidget* view, const QRectF& box) {
    const QScrollBar* bar = static_cast<const QAbstractScrollArea*>(view->parentWidget())->horizontalScrollBar();
    const QRectF at = box.translated(QPointF(w->mapTo(view, QPoint(0, 0))));
    const qreal left = view->property("keloFrozenLeft").toInt();
    const qreal right = view->width() - view->property("keloFrozenRight").toInt();
    // Under the frozen columns (or their own texts), or scrolled out of view.
    if (at.right() <= left + kSideSlack || at.left() >= right - kSideSlack) return {};
    if (at.width() > right - left + 2 * kSideSlack)
        return QStringLiteral("is wider than the view's %1 px and never reads whole").arg(qRound(right - left));
    const bool cutLeft = at.left() < left - kSideSlack;
    const bool cutRight = at.right() > right + kSideSlack;
    if (cutLeft && bar->value() == bar->minimum()) return QStringLiteral("is cut at the left edge of the view scrolled to its start");
    if (cutRight && bar->value() == bar->maximum()) return QStringLiteral("is cut at the right edge of the view scrolled to its end");
    return {};
}

void checkTexts(QWidget* w, QWidget* root, QStringList& problems) {
    if (isEditor(w)) return;
    TextRecordingDevice device(w);
    w->render(&device, QPoint(), QRegion(), QWidget::RenderFlags());
    const QRect seen = visiblePart(w, root);
    const bool mayElide = elidesByDesign(w);
    const QWidget* side = sidewaysViewport(w, root);
    for (const DrawnText& d : device.engine.drawn) {
        if (const QString cut = side ? sidewaysCut(w, side, d.box) : QString(); !cut.isEmpty()) {
            problems << QStringLiteral("%1: text \"%2\" %3 %4").arg(widgetName(w), d.text, rectText(d.box), cut);
        } else if (!d.clip.isNull() && !inside(d.box, d.clip)) {
            problems << QStringLiteral("%1: text \"%2\" %3 is cut by its clip %4")
                            .arg(widgetName(w), d.text, rectText(d.box), rectText(d.clip));
        } else if (!inside(d.box, QRectF(seen))) {
            problems << QStringLiteral("%1: text \"%2\" %3 runs out of the visible %4")
                            .arg(widgetName(w), d.text, rectText(d.box), rectText(QRectF(seen)));
        } else if (!mayElide && d.text.endsWith(QChar(0x2026))) {
            problems << QStringLiteral("%1: text \"%2\" %3 is elided in %4")
                            .arg(widgetName(w), d.text, rectText(d.box), rectText(QRectF(w->rect())));
        }
    }
}

void checkWidget(QWidget* w, QWidget* root, QStringList& problems) {
    if (w->isWindow() && w != root) return;  // popups are checked as their own windows
    if (!w->isVisible() || w->width() <= 0 || w->height() <= 0) return;
    if (auto* bar = qobject_cast<QScrollBar*>(w); bar && !bar->property("keloOverlay").toBool()) {
        problems << QStringLiteral("%1: a desktop scroll bar is shown %2")
                        .arg(widgetName(w), rectText(QRectF(w->geometry())));
        return;
    }
    if (w != root) {
        QWidget* parent = w->parentWidget();
        if (!isViewport(parent) && !w->property("keloOverhangs").toBool() && !parent->rect().contains(w->geometry()))
            problems << QStringLiteral("%1%2: %3 lies outside its parent %4 %5")
                            .arg(widgetName(w),
                                 w->property("text").toString().isEmpty()
                                     ? QString()
                                     : QStringLiteral(" \"%1\"").arg(w->property("text").toString()),
                                 rectText(QRectF(w->geometry())), widgetName(parent),
                                 rectText(QRectF(parent->rect())));
    }
    // Contents a few pixels larger than their scrolling area are no list to
    // scroll but a row cut at its edge (a border lost at the bottom).
    if (auto* area = qobject_cast<QAbstractScrollArea*>(w)) {
        for (auto [bar, axis] : {std::pair{area->horizontalScrollBar(), "wide"}, std::pair{area->verticalScrollBar(), "high"}})
            if (bar->maximum() - bar->minimum() > 0 && bar->maximum() - bar->minimum() <= kCutContentSlack)
                problems << QStringLiteral("%1: its contents are %2 px too %3 for %4 and are cut")
                                .arg(widgetName(w))
                                .arg(bar->maximum() - bar->minimum())
                                .arg(QLatin1StringView(axis), rectText(QRectF(area->viewport()->geometry())));
    }
    // A wrapped label paints no line that lies out of its height, so the
    // text check never sees that line. A line more than half out is lost;
    // less is the leading of the last line.
    if (auto* label = qobject_cast<QLabel*>(w); label && label->wordWrap() && !label->text().isEmpty() &&
                                                !elidesByDesign(w)) {
        const int needed = label->heightForWidth(label->width());
        if (needed > label->height() + QFontMetrics(label->font()).lineSpacing() / 2)
            problems << QStringLiteral("%1: wrapped text \"%2\" needs %3 px high and has %4")
                            .arg(widgetName(w), label->text())
                            .arg(needed)
                            .arg(label->height());
    }
    checkTexts(w, root, problems);
    for (QObject* child : w->children())
        if (auto* cw = qobject_cast<QWidget*>(child)) checkWidget(cw, root, problems);
}

void collectTexts(QWidget* w, QWidget* root, QStringList& out) {
    if (w->isWindow() && w != root) return;
    if (!w->isVisible() || w->width() <= 0 || w->height() <= 0) return;
    if (visiblePart(w, root).isEmpty()) return;
    TextRecordingDevice device(w);
    w->render(&device, QPoint(), QRegion(), QWidget::RenderFlags());
    QString joined;
    for (const DrawnText& d : device.engine.drawn) joined += d.text;
    if (!joined.isEmpty()) out << joined;
    for (QObject* child : w->children())
        if (auto* cw = qobject_cast<QWidget*>(child)) collectTexts(cw, root, out);
}

QString withoutSpaces(QString s) {
    s.removeIf([](QChar c) { return c.isSpace(); });
    return s;
}

}  // namespace

QStringList paintedTexts(QWidget* root) {
    QStringList out;
    if (!root) return out;
    for (int round = 0; round < 4; ++round) QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    collectTexts(root, root, out);
    return out;
}

QStringList chineseOf(const QStringList& texts) {
    QStringList out;
    for (const QString& text : texts)
        if (std::ranges::any_of(text, [](QChar c) { return c.script() == QChar::Script_Han; })) out << text;
    return out;
}

::testing::AssertionResult showsNoChinese(QWidget* root) {
    const QStringList chinese = chineseOf(paintedTexts(root));
    if (chinese.isEmpty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "Chinese shown: " << chinese.join(u" | ").toStdString();
}

::testing::AssertionResult showsText(QWidget* root, const QString& text) {
    const QStringList shown = paintedTexts(root);
    const QString wanted = withoutSpaces(text);
    for (const QString& s : shown)
        if (withoutSpaces(s).contains(wanted)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "\"" << text.toStdString() << "\" is not shown; shown: "
                                         << shown.join(u" | ").toStdString();
}

QStringList layoutProblems(QWidget* root) {
    QStringList problems;
    if (!root) return {QStringLiteral("no widget to check")};
    for (int round = 0; round < 4; ++round) QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    checkWidget(root, root, problems);
    return problems;
}

::testing::AssertionResult layoutClean(QWidget* root) {
    const QStringList problems = layoutProblems(root);
    if (problems.isEmpty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << problems.join(u'\n').toStdString();
}

void expectLayoutClean(QWidget* root, const QString& what, std::source_location where) {
    for (const QString& problem : layoutProblems(root))
        ADD_FAILURE_AT(where.file_name(), int(where.line()))
            << (what.isEmpty() ? QString() : what + u": ").toStdString() << problem.toStdString();
}

}  // namespace kelo::test
