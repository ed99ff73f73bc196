/*
 * Builds the cards of the customer 360 panel from an operation detail, the member record and the
 * rule settings, and paints their small parts itself. The summary, total value, RFM and lifecycle
 * cards make their fixed widgets once in the constructor, and showDetail then writes an answer
 * into them, so reading again keeps those widgets. The first three stay blank until showDetail is
 * called, while the lifecycle card calls it itself. The tags card is different: it reads its
 * provider once when constructed and has to be built anew for a new state. Loading, pending and
 * error cards share one centred frame.
 */
#include "pages/customer/customer_360/customer_360_cards.h"

#include "i18n/translations.h"
#include "pages/customer/customer_360/customer_lifecycle_diagram.h"
#include "pages/customer/customer_360/customer_strategy_actions.h"
#include "provider/provider_scope.h"
#include "utils/format/currency_format.h"
#include "widgets/common/kelo_flow_layout.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_keyed_children.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_lines.h"
#include "widgets/common/kelo_popup.h"
#include "widgets/common/kelo_tap_area.h"
#include "widgets/common/kelo_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace kelo {

namespace {

const QColor kHighlight(0x5369F8);
const QColor kGrey(0x86909C);
const QColor kBorder(0xE5E6EB);
const QColor kDarkGrey(0x4E5969);
const QColor kIdle(0xC9CDD4);

const auto& tx360() { return t().customer.customerDetail.customer360; }

QVBoxLayout* columnOf(QWidget* w, int spacing = 0, QMargins margins = {}) {
    auto* c = new QVBoxLayout(w);
    c->setContentsMargins(margins);
    c->setSpacing(spacing);
    return c;
}

QHBoxLayout* rowOf(QWidget* w, int spacing = 0, QMargins margins = {}) {
    auto* r = new QHBoxLayout(w);
    r->setContentsMargins(margins);
    r->setSpacing(spacing);
    return r;
}

QLabel* label(const QString& text, qreal size, int weight, const QColor& colour, QWidget* parent) {
    return keloLabel(text, size, weight, colour, parent);
}

// An amount that is absent shows as a dash, which keeps it apart from a real zero, shown as money.
QString moneyOrDash(ProviderScope* ref, std::optional<double> amount) {
    if (!amount) return QStringLiteral("-");
    return CurrencyFormat::formatByRef(ref, *amount);
}

// Falls back to the root scope when the widget is under none, so a card can format money before it
// is placed in a page.
ProviderScope* refOf(const QWidget* w) {
    ProviderScope* s = ProviderScope::of(w);
    return s ? s : ProviderScope::root();
}

// A text button: a small glyph and a blue label.
KeloTapArea* textLink(KeloGlyph glyph, const QString& text, std::function<void()> action, QWidget* parent) {
    auto* link = new KeloTapArea(parent);
    link->setCursor(Qt::PointingHandCursor);
    link->setMinimumHeight(32);
    auto* r = rowOf(link, 4);
    r->addWidget(new KeloIconView(glyph, 14, kHighlight, link));
    r->addWidget(label(text, 12, 400, kHighlight, link));
    // The glyph and the label let the mouse through, so a tap on either one lands on the link
    // itself; otherwise the children would receive it.
    for (QWidget* child : link->findChildren<QWidget*>()) child->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The link is also the connection's context, so the action is dropped with it. The test is
    // needed because calling an empty std::function throws.
    QObject::connect(link, &KeloTapArea::tapped, link, [action = std::move(action)] {
        if (action) action();
    });
    return link;
}

// A fixed-height white card holding one centred widget.
QWidget* centredCard(QWidget* inner, int height, QWidget* parent) {
    // Made without a parent: the card below adopts the box, and the box's layout adopts `inner`.
    // Callers can therefore pass a widget that has no parent yet.
    auto* box = new QWidget;
    box->setFixedHeight(height);
    auto* c = columnOf(box);
    // The full width (the content centres itself), so a text that wraps
    // gets the height of its lines.
    c->addStretch(1);
    c->addWidget(inner);
    c->addStretch(1);
    return new Customer360Card(box, 12, KeloColor::white, kBorder, parent);
}

// Dots joined by lines: the filled ones blue.
class ProgressTrack : public QWidget {
public:
    ProgressTrack(int dots, int filled, QWidget* parent) : QWidget(parent), dots_(dots), filled_(filled) {
        setFixedHeight(10);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    // Repaints on a real change only, so showing the same answer again costs nothing here.
    void set(int dots, int filled) {
        if (dots == dots_ && filled == filled_) return;
        dots_ = dots;
        filled_ = filled;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        // A track without dots paints nothing; this is its state between construction and the
        // first metric.
        if (dots_ < 1) return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The step is the distance between the left edges of two dots, 10 wide each. At 210 pixels
        // and 5 dots it is 200 / 4 = 50, which puts the dots at 0, 50, 100, 150 and 200 and a line
        // of 40 between neighbours. A single dot has no step, which avoids dividing by zero.
        const double step = dots_ == 1 ? 0 : double(width() - 10) / (dots_ - 1);
        for (int i = 0; i + 1 < dots_; ++i)
            p.fillRect(QRectF(i * step + 10, 4.5, std::max(step - 10, 0.0), 1), i < filled_ - 1 ? kHighlight : kIdle);
        p.setPen(Qt::NoPen);
        for (int i = 0; i < dots_; ++i) {
            p.setBrush(i < filled_ ? kHighlight : kIdle);
            p.drawEllipse(QRectF(i * step, 0, 10, 10));
        }
    }

private:
    int dots_;
    int filled_;
};

// The scale's labels spread from edge to edge, the one of the last filled dot
// in blue; a smaller size when the row is too narrow for 10 pixels.
class ScaleLabels : public QWidget {
public:
    ScaleLabels(QStringList labels, int filled, QWidget* parent)
        : QWidget(parent), labels_(std::move(labels)), filled_(filled) {
        setFixedHeight(14);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    void set(const QStringList& labels, int filled) {
        if (labels == labels_ && filled == filled_) return;
        labels_ = labels;
        filled_ = filled;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        if (labels_.isEmpty()) return;
        QPainter p(this);
        p.setRenderHint(QPainter::TextAntialiasing);
        QFont f = KeloTheme::font(10, 400);
        // Tries 10 pixels first and goes down to 7, counting 2 pixels of air for each label. When
        // 7 doesn't fit either, the loop ends with 7 still chosen.
        for (int size = 10; size >= 7; --size) {
            f = KeloTheme::font(size, 400);
            int total = 0;
            for (const QString& l : labels_) total += QFontMetrics(f).horizontalAdvance(l) + 2;
            if (total <= width()) break;
        }
        p.setFont(f);
        const QFontMetrics fm(f);
        const int n = int(labels_.size());
        int used = 0;
        for (const QString& l : labels_) used += fm.horizontalAdvance(l);
        // The room left over is shared between the labels. Three labels of 20 in 100 pixels leave
        // gaps of 20, so they start at 0, 40 and 80 and the last ends at the right edge. One label
        // has no gap and stays on the left.
        const double gap = n > 1 ? double(width() - used) / (n - 1) : 0;
        double x = 0;
        for (int i = 0; i < n; ++i) {
            const int w = fm.horizontalAdvance(labels_.at(i));
            // `filled_` counts dots from 1, so the label is at index `filled_ - 1`; with 0 no
            // label is blue.
            p.setPen(filled_ > 0 && i == filled_ - 1 ? kHighlight : kDarkGrey);
            p.drawText(QRectF(x, 0, w + 1, height()), Qt::AlignLeft | Qt::AlignVCenter, labels_.at(i));
            x += w + gap;
        }
    }

private:
    QStringList labels_;
    int filled_;
};

// A group's tags as chips 22 high, as wide as their text, wrapping onto
// further lines; painted in one widget, so 600 tags cost no 600 widgets.
class TagChips : public QWidget {
public:
    TagChips(QStringList names, QWidget* parent) : QWidget(parent), names_(std::move(names)) {
        QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
        setObjectName(QStringLiteral("tagChips"));
        // The chips are painted and are no child widgets, so this property is how their texts can
        // be read from outside.
        setProperty("tags", names_);
        const QFontMetrics fm(KeloTheme::font(12, 400));
        // Measured once, with the font that paintEvent sets. The 12 is the 6 pixels of padding on
        // either side that the text box in `place` takes off again. Entry i belongs to name i.
        for (const QString& n : names_) widths_ << fm.horizontalAdvance(n) + 12;
    }
    bool hasHeightForWidth() const override { return true; }
    // Height and painting both go through `place`, so the space asked for is the space the chips
    // fill. Lay out chips nowhere else, or the two drift apart.
    int heightForWidth(int w) const override { return place(w, nullptr); }
    QSize sizeHint() const override { return {300, heightForWidth(300)}; }
    QSize minimumSizeHint() const override { return {60, 38}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setFont(KeloTheme::font(12, 400));
        place(width(), &p);
    }

private:
    // Lays the chips out in `w` (8 around, 6 between); paints them when given a painter.
    int place(int w, QPainter* p) const {
        int x = 8;
        int y = 8;
        for (qsizetype i = 0; i < names_.size(); ++i) {
            // A chip is never wider than the line, so a text of 200 in a width of 100 gets a chip
            // of 84. The floor of 20 keeps the width positive in a very narrow widget.
            const int cw = std::min(widths_.at(i), std::max(w - 16, 20));
            // The first chip of a line doesn't wrap, or an oversized one would leave an empty line
            // above it. Chips of 40, 40 and 30 in a width of 100: the second would end at 54 + 40
            // = 94, past 92, and moves to y = 36; the third ends at 84 and stays beside it.
            if (x > 8 && x + cw > w - 8) {
                x = 8;
                y += 22 + 6;
            }
            if (p) {
                const QRectF box(x + 0.5, y + 0.5, cw - 1, 21);
                p->setPen(QPen(QColor(0xBAC3FC), 1));
                p->setBrush(QColor(0xEEF0FE));
                p->drawRoundedRect(box, 4, 4);
                p->setPen(kHighlight);
                p->drawText(QRect(x + 6, y, cw - 12, 22), Qt::AlignCenter, names_.at(i));
            }
            x += cw + 6;
        }
        // The last line's chip height and the bottom margin: one line gives 8 + 22 + 8 = 38, as in
        // minimumSizeHint, and no names give the same.
        return y + 22 + 8;
    }

    QStringList names_;
    QList<int> widths_;
};

// What one RFM row shows. `level` counts from 1 along `scale`; an absent or out-of-range level
// fills no dot. An absent score shows as two dashes, and an empty period hides its label.
struct RfmMetric {
    QString title;
    QString value;
    QString period;
    std::optional<qint64> level;
    std::optional<qint64> score;
    QStringList scale;
};

// The text column's width a metric needs: its title or its value line.
int rfmMetricTextWidth(const RfmMetric& m) {
    // The fonts here must stay those of the labels in RfmMetricRow, or the column computed from
    // them cuts the text.
    const int titleWidth = QFontMetrics(KeloTheme::font(11, 600)).horizontalAdvance(m.title);
    const int valueWidth = QFontMetrics(KeloTheme::font(12, 600)).horizontalAdvance(m.value) +
                           (m.period.isEmpty() ? 0 : QFontMetrics(KeloTheme::font(10, 400)).horizontalAdvance(QStringLiteral(" | ") + m.period));
    return std::max(titleWidth, valueWidth) + 2;
}

// A new answer sets what changed only: a text or a style set again lays
// the card out again, in the middle of the answer.
void recolour(QLabel* label, const QColor& colour) {
    // Setting an equal palette is avoided; the other colour roles are copied along unchanged.
    if (label->palette().color(QPalette::WindowText) == colour) return;
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, colour);
    label->setPalette(pal);
}

void setTextOf(KeloElidedLabel* label, const QString& text) {
    if (label->text() != text) label->setText(text);
}

// One metric: its title and value in a column as wide as the other rows'
// (so the tracks line up), the track with its scale, and the score.
class RfmMetricRow : public QWidget {
public:
    explicit RfmMetricRow(QWidget* parent) : QWidget(parent) {
        // Narrow gaps leave the scale its room beside a widened text column.
        auto* r = rowOf(this, 4);
        left_ = new QWidget(this);
        auto* lc = columnOf(left_, 2);
        title_ = label(QString(), 11, 600, KeloColor::text, left_);
        lc->addWidget(title_);
        auto* valueLine = new QWidget(left_);
        auto* vr = rowOf(valueLine, 0);
        value_ = new KeloElidedLabel(QString(), KeloTheme::font(12, 600), kHighlight, valueLine);
        value_->setProperty("keloElides", true);
        value_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        vr->addWidget(value_);
        period_ = label(QString(), 10, 400, kGrey, valueLine);
        vr->addWidget(period_);
        vr->addStretch(1);
        lc->addWidget(valueLine);
        r->addWidget(left_);
        auto* middle = new QWidget(this);
        auto* mc = columnOf(middle, 6);
        // Starts without dots or labels; showMetric supplies both.
        track_ = new ProgressTrack(0, 0, middle);
        mc->addWidget(track_);
        scale_ = new ScaleLabels({}, 0, middle);
        mc->addWidget(scale_);
        // The middle takes the remaining width. As the text column and the score are fixed, the
        // tracks of the three rows begin and end at the same x.
        r->addWidget(middle, 1);
        score_ = label(QString(), 12, 600, kHighlight, this);
        score_->setFixedWidth(36);
        score_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        r->addWidget(score_);
    }
    // The caller passes the same `textWidth` to the three rows, measured over all their metrics,
    // since a row can't know how wide the others are.
    void showMetric(const RfmMetric& m, int textWidth) {
        left_->setFixedWidth(textWidth);
        title_->setText(m.title);
        setTextOf(value_, m.value);
        period_->setText(QStringLiteral(" | ") + m.period);
        period_->setVisible(!m.period.isEmpty());
        const int dots = int(m.scale.size());
        int filled = int(m.level.value_or(0));
        // A level outside the scale is treated as unknown rather than clamped: 7 on a scale of 5
        // fills no dot, not five.
        if (filled < 1 || filled > dots) filled = 0;
        track_->set(dots, filled);
        scale_->set(m.scale, filled);
        score_->setText(m.score ? QString::number(*m.score) + tx360().points : QStringLiteral("--"));
    }

private:
    QWidget* left_;
    QLabel* title_;
    KeloElidedLabel* value_;
    QLabel* period_;
    ProgressTrack* track_;
    ScaleLabels* scale_;
    QLabel* score_;
};

}  // namespace

// ---- Kit --------------------------------------------------------------------

Customer360Card::Customer360Card(QWidget* content, int inset, const QColor& background, const QColor& border,
                                 QWidget* parent)
    : QFrame(parent), background_(background), border_(border) {
    auto* c = columnOf(this, 0, QMargins(inset, inset, inset, inset));
    // The content may be null. The subclasses here pass null and fill the layout afterwards
    // through layout(), which therefore has to exist either way.
    if (content) {
        content->setParent(this);
        c->addWidget(content);
    }
}

void Customer360Card::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(border_.alpha() == 0 ? Qt::NoPen : QPen(border_, 1));
    p.setBrush(background_);
    // Half a pixel in from each side, a 1-pixel border lies whole inside the widget instead of
    // being half cut off at the edge.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}

Customer360InlineError::Customer360InlineError(const QString& message, std::function<void()> retry, QWidget* parent)
    : QWidget(parent) {
    auto* c = columnOf(this, 4);
    QLabel* text = label(message, 12, 400, kGrey, this);
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    c->addWidget(text);
    // The callback moves into the link, which owns it from then on.
    retry_ = textLink(KeloIcon::refresh, tx360().retry, std::move(retry), this);
    c->addWidget(retry_, 0, Qt::AlignHCenter);
}

QWidget* customer360LoadingCard(QWidget* parent) {
    QLabel* spinner = label(t().common.pleaseWait, 12, 400, kGrey, nullptr);
    // Named so that the loading state can be found in the widget tree.
    spinner->setObjectName(QStringLiteral("customer360Loading"));
    spinner->setAlignment(Qt::AlignCenter);
    return centredCard(spinner, 220, parent);
}

QWidget* customer360PendingCard(std::function<void()> refresh, QWidget* parent) {
    // Here the refresh callback takes the place of a retry: the same message and link serve a
    // result that is still being calculated.
    return centredCard(new Customer360InlineError(tx360().operationCalculating, std::move(refresh)), 120, parent);
}

QWidget* customer360ErrorCard(const QString& message, std::function<void()> retry, QWidget* parent) {
    return centredCard(new Customer360InlineError(message, std::move(retry)), 180, parent);
}

KeloPopup* customer360HelpButton(const QString& tip, QWidget* parent) {
    auto* icon = new KeloIconView(KeloIcon::helpCircle, 14, kGrey);
    auto* popup = new KeloPopup(icon, tip, 220, true, true, parent);
    popup->setFixedSize(20, 20);
    return popup;
}

QWidget* customer360DottedDivider(QWidget* parent) {
    auto* box = new QWidget(parent);
    // 10 above, 1 for the line, 10 below. A change of the margins needs the height changed with
    // it.
    box->setFixedHeight(21);
    auto* c = columnOf(box, 0, QMargins(0, 10, 0, 10));
    auto* line = new KeloDottedLine(1, box);
    // Lifts any width limit the line has of its own, which would win over the expanding policy, so
    // the line spans the box.
    line->setMinimumWidth(0);
    line->setMaximumWidth(QWIDGETSIZE_MAX);
    line->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    c->addWidget(line);
    return box;
}

// The text is split into plain and highlighted runs once, here. Size hint and painting work from
// the runs, and there is no setter: another text means another line widget.
CustomerHighlightLine::CustomerHighlightLine(const QString& text, const QStringList& terms, QWidget* parent,
                                             int fontSize, bool dropDash)
    : QWidget(parent), runs_(highlightRuns(text, terms, dropDash)), fontSize_(fontSize) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setProperty("keloElides", true);  // one line, cut with an ellipsis by design
}

QString CustomerHighlightLine::text() const {
    QString s;
    for (const HighlightRun& r : runs_) s += r.text;
    return s;
}

// Adds up the runs with the same weights as paintEvent, 600 for highlighted and 400 for plain,
// because painting decides from this width whether the text fits. A 12-pixel line is 18 high.
QSize CustomerHighlightLine::sizeHint() const {
    int w = 0;
    for (const HighlightRun& r : runs_)
        w += QFontMetrics(KeloTheme::font(fontSize_, r.highlighted ? 600 : 400)).horizontalAdvance(r.text);
    return {w, int(std::ceil(fontSize_ * 1.5))};
}

void CustomerHighlightLine::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QFont ellipsisFont = KeloTheme::font(fontSize_, 400);
    const int ellipsis = QFontMetrics(ellipsisFont).horizontalAdvance(QStringLiteral("…"));
    const bool fits = sizeHint().width() <= width();
    int x = 0;
    // The ellipsis gets its room reserved up front when the whole text doesn't fit. With 100
    // pixels, an ellipsis of 10 and runs of 60 and 50, the limit is 90 and the second run is
    // chopped to at most 30.
    const int limit = fits ? width() : width() - ellipsis;
    for (const HighlightRun& r : runs_) {
        const QFont f = KeloTheme::font(fontSize_, r.highlighted ? 600 : 400);
        const QFontMetrics fm(f);
        QString piece = r.text;
        bool cut = false;
        // Takes characters off the end until the piece fits; it may end up empty, and then the
        // ellipsis follows the previous run directly.
        while (!piece.isEmpty() && x + fm.horizontalAdvance(piece) > limit) {
            piece.chop(1);
            cut = true;
        }
        p.setFont(f);
        p.setPen(r.highlighted ? kHighlight : kDarkGrey);
        p.drawText(QRect(x, 0, fm.horizontalAdvance(piece) + 1, height()), Qt::AlignLeft | Qt::AlignVCenter, piece);
        x += fm.horizontalAdvance(piece);
        if (cut) {
            p.setFont(ellipsisFont);
            p.setPen(kDarkGrey);
            p.drawText(QRect(x, 0, ellipsis + 1, height()), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("…"));
            // The runs after the cut are dropped, or they would be painted on beyond the ellipsis.
            return;
        }
    }
}

// ---- Summary ---------------------------------------------------------------

CustomerSummarySection::CustomerSummarySection(QWidget* parent)
    : Customer360Card(nullptr, 12, QColor(0xF6F7FF), QColor(0xF6F7FF), parent) {
    // Lays out two rows whose changing labels are still empty. The members kept here are those
    // that showDetail fills or hides.
    auto* content = new QWidget(this);
    auto* c = columnOf(content, 6);
    auto* first = new QWidget(content);
    auto* fr = rowOf(first, 8);
    name_ = label(QString(), 14, 600, KeloColor::text, first);
    fr->addWidget(name_);
    fr->addWidget(label(QStringLiteral("|"), 12, 400, kGrey, first));
    arrived_ = label(QString(), 12, 400, kGrey, first);
    fr->addWidget(arrived_);
    fr->addStretch(1);
    c->addWidget(first);
    auto* second = new QWidget(content);
    auto* sr = rowOf(second, 8);
    grade_ = label(QString(), 12, 600, KeloColor::text, second);
    grade_->setObjectName(QStringLiteral("customerSummaryGrade"));
    sr->addWidget(grade_);
    gradeBar_ = label(QStringLiteral("|"), 12, 400, kGrey, second);
    sr->addWidget(gradeBar_);
    strategy_ = new KeloElidedLabel(QString(), KeloTheme::font(12, 400), kGrey, second);
    sr->addWidget(strategy_, 1);
    help_ = customer360HelpButton(tx360().customerFeatureTip, second);
    sr->addWidget(help_);
    c->addWidget(second);
    layout()->addWidget(content);
}

void CustomerSummarySection::showDetail(const MemberSearchModel& member, const CustomerOperationDetail& detail,
                                     const QString& defaultNickname) {
    // The name is taken from the member first, then from the given default nickname, then from the
    // translated one. Blanks around the given nickname are trimmed, and one made of blanks counts
    // as missing.
    QString name = customerDisplayName(member.name, member.nickname);
    if (name.isEmpty()) name = defaultNickname.trimmed().isEmpty() ? tx360().defaultNickname : defaultNickname.trimmed();
    name_->setText(name);
    const auto duration = customerVisitDuration(detail.firstVisitTime);
    const QString durationText = !duration            ? QStringLiteral("-")
                                 : duration->inMonths ? tx360().monthsDuration(duration->count)
                                                      : tx360().daysDuration(duration->count);
    arrived_->setText(tx360().arrivedFor(durationText));
    // A potential customer has no grade yet: neither it nor its help shows.
    const bool potential = detail.isPotential.value_or(false);
    // The first grade text that isn't empty wins: the matrix feature, then the RFM grade label,
    // then the text for a pending evaluation.
    QString grade = detail.matrixFeature.value_or(QString()).trimmed();
    if (grade.isEmpty()) grade = detail.rfmGradeLabel.value_or(QString());
    if (grade.isEmpty()) grade = tx360().pendingEvaluation;
    grade_->setText(grade);
    recolour(grade_, customerScoreBandColour(detail.rfmScore).darker(160));
    grade_->setVisible(!potential);
    gradeBar_->setVisible(!potential);
    help_->setVisible(!potential);
    // A potential customer gets the fixed text even when the answer carries a strategy. A blank
    // strategy becomes the text for none, so the row is not left empty.
    QString strategy = potential ? tx360().potentialStrategy : detail.matrixStrategy.value_or(QString()).trimmed();
    if (strategy.isEmpty()) strategy = tx360().noStrategy;
    setTextOf(strategy_, strategy);
}

// ---- Total value -----------------------------------------------------------

QList<CustomerValueLine> customerTotalValueLines(const CustomerOperationDetail& d, const MemberSearchModel& member,
                                                 std::optional<double> registrationMonths, ProviderScope* ref,
                                                 QDate today) {
    // Chooses the sentences by lifecycle stage. A line carries its text and the values inside it
    // that are to be blue; they are the very strings put into the sentence, because highlighting
    // looks for them there as text. Format a value once and use it for both. `today` is a
    // parameter, so the relative times don't depend on the clock.
    const auto& tx = tx360();
    auto money = [ref](std::optional<double> v) { return moneyOrDash(ref, v); };
    auto number = [](std::optional<double> v) { return customerNumberText(v); };
    auto toD = [](std::optional<qint64> v) { return v ? std::optional<double>(double(*v)) : std::nullopt; };
    QList<CustomerValueLine> lines;
    const QString retentionMonths = number(d.retentionMonths);
    const QString predicted = money(d.predictedClv);
    // Shared sentences, added at the moment of the call. Their place in a branch below is their
    // place on the card.
    auto retention = [&] { lines.push_back({tx.retentionPrediction(retentionMonths, predicted), {retentionMonths, predicted}}); };
    auto income90 = [&] {
        const QString amount = money(d.orderIncome90);
        lines.push_back({tx.last90Income(amount), {QStringLiteral("90"), amount}});
    };
    auto orders90 = [&] {
        const QString count = number(toD(d.orderCount90));
        const QString amount = money(customerAverageOrder(d.orderIncome90, toD(d.orderCount90)));
        lines.push_back({tx.last90Orders(count, amount), {QStringLiteral("90"), count, amount}});
    };
    // A positive number of registration months is preferred; when it is absent or zero, the time
    // since the member's creation date stands in.
    const QString registered = registrationMonths && *registrationMonths > 0
                                   ? tx.monthsDuration(number(registrationMonths))
                                   : customerRelativeTimeText(customerRelativeDays(member.createTime, today));
    // A detail without a stage is handled as kLifecyclePending.
    switch (d.lifeCycle.value_or(kLifecyclePending)) {
    case 0:
        // An inactive potential customer gets one sentence and neither the visit nor the
        // contribution line.
        if (d.isInvalidPotential.value_or(false)) {
            lines.push_back({tx.potentialInactive(registered), {registered}});
        } else {
            // The first visit stands in when no last visit is known.
            const auto visitedAt = d.lastVisitTime ? d.lastVisitTime : d.firstVisitTime;
            const QString visited = customerRelativeTimeText(customerRelativeDays(visitedAt, today));
            lines.push_back({tx.potentialVisited(registered, visited), {registered, visited}});
            lines.push_back({tx.potentialContribution(predicted), {predicted}});
        }
        break;
    case 1: {
        const auto average = customerAverageOrder(d.monthlyConsume, d.monthlyFrequency);
        const QString amount = money(d.firstOrderIncome);
        const QString avg = money(average);
        // Without an average there is nothing to compare with, so another sentence is used that
        // makes no claim of above or below.
        if (!average) lines.push_back({tx.newCustomerFirstOrderUnknown(amount, avg), {amount, avg}});
        else {
            // An exact match counts as above: a first order of 30 against an average of 30. The
            // comparing word is not among the highlights.
            const QString cmp = d.firstOrderIncome.value_or(0) >= *average ? tx.aboveAverage : tx.belowAverage;
            lines.push_back({tx.newCustomerFirstOrder(amount, cmp, avg), {amount, avg}});
        }
        const QString freq = number(d.monthlyFrequency);
        lines.push_back({tx.newCustomerMonthlyFrequency(freq), {freq}});
        retention();
        break;
    }
    case 2: {
        QString churn;
        // Takes the first log that entered stage 6 and, below, the first that entered stage 2. The
        // order of the list thus decides which change counts when a stage occurs more than once.
        for (const auto& log : d.lifecycleLogs)
            if (log.toLifeCycle == 6) {
                churn = log.changeTime;
                break;
            }
        QString returnedAt;
        for (const auto& log : d.lifecycleLogs)
            if (log.toLifeCycle == 2) {
                returnedAt = log.changeTime;
                break;
            }
        // Without a log of the return, the time of the current stage is used.
        if (returnedAt.isEmpty()) returnedAt = d.lifeCycleTime.value_or(QString());
        const auto churnDays = customerDaysBetween(churn, returnedAt);
        // When the days between churn and return can't be worked out, a dash takes their place and
        // the sentence stays.
        const QString days = churnDays ? QString::number(*churnDays) : QStringLiteral("-");
        const QString lastConsume = d.lastConsumeTime.value_or(QString());
        // Measured from the last consumption if there is one, else from the return.
        const QString returned = customerRelativeTimeText(
            customerRelativeDays(lastConsume.isEmpty() ? returnedAt : lastConsume, today), true);
        lines.push_back({tx.returningAfterChurn(days, returned), {days, returned}});
        lines.push_back({tx.returningKeyPeriod, {QStringLiteral("30"), tx.doubleValue}});
        retention();
        break;
    }
    case 5:
    case 6: {
        // Counted up to today from the last consumption; the answer's own `rDays` is the fallback
        // when that gives no number.
        auto daysValue = customerRelativeDays(d.lastConsumeTime, today);
        if (!daysValue) daysValue = d.rDays;
        const QString days = number(toD(daysValue));
        // Stages 5 and 6 share the day count, but stage 5 also opens with the income of the last
        // 90 days.
        if (d.lifeCycle == 5) {
            income90();
            lines.push_back({tx.inactiveDays(days), {days}});
            lines.push_back({tx.inactiveRetention(retentionMonths, predicted), {retentionMonths, predicted}});
        } else {
            lines.push_back({tx.churnedDays(days), {days}});
            lines.push_back({tx.churnedRetention(retentionMonths, predicted), {retentionMonths, predicted}});
        }
        break;
    }
    // Serves stages 3 and 4 and whatever value has no case above, so the card has its three lines
    // for an unfamiliar stage as well.
    default:
        income90();
        orders90();
        retention();
    }
    return lines;
}

CustomerTotalValueCard::CustomerTotalValueCard(QWidget* parent)
    : Customer360Card(nullptr, 12, QColor(0xF7F8FA), QColor(0xF7F8FA), parent) {
    const auto& tx = tx360();
    auto* content = new QWidget(this);
    auto* c = columnOf(content, 4);
    auto* heads = new QWidget(content);
    auto* hr = rowOf(heads, 0);
    auto* values = new QWidget(content);
    auto* vr = rowOf(values, 0);
    const std::pair<QString, QString> headings[] = {{tx.totalValue, tx.totalValueTip},
                                                    {tx.futureContribution, tx.futureContributionTip},
                                                    {tx.historyContribution, tx.historyContributionTip}};
    const QColor colours[] = {kHighlight, QColor(0xED7B2F), QColor(0x00A870)};
    for (int i = 0; i < 3; ++i) {
        // These 16 pixels leave room above the sign that the value row has at the same place.
        if (i > 0) hr->addSpacing(16);
        auto* head = new QWidget(heads);
        auto* h = rowOf(head, 2);
        h->addStretch(1);
        auto* title = new CustomerFitTitle(headings[i].first, KeloTheme::font(12, 600), KeloColor::text, head);
        head->setMinimumHeight(20);
        h->addWidget(title);
        helps_ << customer360HelpButton(headings[i].second, head);
        h->addWidget(helps_.last());
        h->addStretch(1);
        hr->addWidget(head, 1);
        // The signs make the row read as an equation: total = future + history. The order of
        // headings, colours and figures has to stay the same for that.
        if (i > 0) vr->addWidget(label(i == 1 ? QStringLiteral("=") : QStringLiteral("+"), 16, 600, kGrey, values));
        QLabel* amount = label(QString(), 18, 600, colours[i], values);
        amount->setAlignment(Qt::AlignCenter);
        amounts_ << amount;
        vr->addWidget(amount, 1);
    }
    c->addWidget(heads);
    c->addWidget(values);
    c->addWidget(customer360DottedDivider(content));
    c->addStretch(1);
    // The description lines follow the divider; the stretch stays last.
    lines_ = new KeloKeyedChildren(c, this, 3);
    layout()->addWidget(content);
}

void CustomerTotalValueCard::showDetail(const CustomerOperationDetail& d, const MemberSearchModel& member,
                                        std::optional<double> registrationMonths) {
    ProviderScope* ref = refOf(this);
    const std::optional<double> figures[] = {d.totalClv, d.predictedClv, d.historyClv};
    for (int i = 0; i < 3; ++i) {
        const QString text = moneyOrDash(ref, figures[i]);
        // An unchanged amount keeps its text and font, which spares a new layout.
        if (amounts_[i]->text() == text) continue;
        amounts_[i]->setText(text);
        // Fitted from 18 pixels anew for each new text, down to 10 at the least, so a short amount
        // after a long one is large again.
        amounts_[i]->setFont(keloFitFont(KeloTheme::font(18, 600), text, 90, 10));
    }
    // Each line only shows its text: a line that stays is kept, a new one made.
    const QList<CustomerValueLine> lines = customerTotalValueLines(d, member, registrationMonths, ref);
    QStringList keys;
    // The key holds text and highlights, since a line widget can change neither; if one of them
    // differs, a new line is needed.
    for (const CustomerValueLine& line : lines) keys << line.text + u'|' + line.highlights.join(u'|');
    QWidget* content = layout()->itemAt(0)->widget();
    // The factory refers to the local `lines`, so it must not be called after this method returns.
    lines_->update(keys, [&lines, content](int i) { return new CustomerHighlightLine(lines[i].text, lines[i].highlights, content); });
}

// ---- Fitted heading and timeline --------------------------------------------

namespace {

// The sum has to match the painting: the label starts at 10 + 5 = 15, and the time starts 6 after
// the label's box.
constexpr int kTimelineFixed = 10 + 5 + 6;  // marker, gap, gap
QFont timelineLabelFont() { return KeloTheme::font(10, 600); }
QFont timelineTimeFont() { return KeloTheme::font(10, 400); }
// Whole means that joining the at most two lines gives the text back. A shortened text fails, and
// so does one broken inside a word, because the join puts a space there. Differences in spacing
// are ignored.
bool wrapsWhole(const QFont& f, const QString& text, int width) {
    return keloWrapLines(f, text, width, 2).join(u' ').simplified() == text.simplified();
}
int timelineLabelWidth(const CustomerLifecycleTimelineItem& item) { return keloTextWidth(timelineLabelFont(), item.label); }
// The narrowest width that holds the time in two lines.
int timelineTimeWidth(const CustomerLifecycleTimelineItem& item) {
    // Two lines can't hold the text in less than half its width, so the search starts there: for
    // 100 pixels it tries 50, 51 and so on. If no width below the whole one works, the time needs
    // a single line.
    const QFont f = timelineTimeFont();
    const int whole = keloTextWidth(f, item.time);
    for (int w = whole / 2; w < whole; ++w)
        if (wrapsWhole(f, item.time, w)) return w;
    return whole;
}

}  // namespace

CustomerFitTitle::CustomerFitTitle(const QString& text, const QFont& font, const QColor& colour, QWidget* parent)
    : QWidget(parent), text_(text), colour_(colour) {
    setFont(font);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

// Works from the widget's own font each time, so the title grows back when the widget gets wider.
// It doesn't go below kFloorPixels.
QFont CustomerFitTitle::shownFont() const { return keloFitFont(font(), text_, width(), kFloorPixels); }

// True when the text is too wide even at the fitted size, which is when paintEvent shortens it.
bool CustomerFitTitle::isCut() const { return keloTextWidth(shownFont(), text_) > width(); }

QSize CustomerFitTitle::sizeHint() const { return {keloTextWidth(font(), text_), fontMetrics().height()}; }

QSize CustomerFitTitle::minimumSizeHint() const {
    // Fitting to a width of 0 yields the floor size, so this is the narrowest width that shows the
    // whole text. The height stays that of the full font, and the heading row doesn't jump when
    // the title shrinks.
    return {keloTextWidth(keloFitFont(font(), text_, 0, kFloorPixels), text_), fontMetrics().height()};
}

void CustomerFitTitle::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QFont f = shownFont();
    p.setFont(f);
    p.setPen(colour_);
    p.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, keloElide(f, text_, width()));
}

CustomerLifecycleTimeline::CustomerLifecycleTimeline(QList<CustomerLifecycleTimelineItem> items, QWidget* parent)
    : QWidget(parent) {
    setItems(std::move(items));
}

void CustomerLifecycleTimeline::setItems(QList<CustomerLifecycleTimelineItem> items) {
    items_ = std::move(items);
    timeWidths_.clear();
    // The width grows from kWidth to what the widest row needs, up to kMaxWidth; beyond that,
    // labelBox divides the row.
    int needed = kWidth;
    for (const auto& item : items_) {
        // Measured here once and kept in step with `items_`, since labelBox reads both by the same
        // row number on each paint.
        timeWidths_ << timelineTimeWidth(item);
        needed = std::max(needed, kTimelineFixed + timelineLabelWidth(item) + timeWidths_.last());
    }
    setFixedWidth(std::min(needed, kMaxWidth));
    setFixedHeight(int(items_.size()) * 32);
    update();
}

int CustomerLifecycleTimeline::labelBox(qsizetype row) const {
    const int rest = width() - kTimelineFixed;
    // The label gets its own width, less if the time needs the room, but at least two fifths. At a
    // width of 121 the rest is 100: a label of 50 beside a time of 70 would be left 30, is raised
    // to 40, and the time has 60.
    return std::max(std::min(timelineLabelWidth(items_.at(row)), rest - timeWidths_.at(row)), rest * 2 / 5);
}

int CustomerLifecycleTimeline::cutRows() const {
    int n = 0;
    for (qsizetype row = 0; row < items_.size(); ++row) {
        const auto& item = items_.at(row);
        const int labelW = labelBox(row);
        // Uses the same boxes as paintEvent, so it tells which rows are really shortened without
        // painting. A row with both parts cut counts once.
        if (timelineLabelWidth(item) > labelW || !wrapsWhole(timelineTimeFont(), item.time, width() - kTimelineFixed - labelW))
            ++n;
    }
    return n;
}

void CustomerLifecycleTimeline::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const int n = int(items_.size());
    for (int i = 0; i < n; ++i) {
        const auto& item = items_.at(i);
        const int top = i * 32;
        const int mid = top + 16;
        p.setPen(QPen(kBorder, 1));
        // Each row draws the halves of the connecting line inside its own 32 pixels. The first has
        // none above and the last none below, so the line runs from dot to dot. The dot is painted
        // afterwards and covers the joint.
        if (i > 0) p.drawLine(QPointF(4.5, top), QPointF(4.5, mid));
        if (i < n - 1) p.drawLine(QPointF(4.5, mid), QPointF(4.5, top + 32));
        p.setPen(Qt::NoPen);
        p.setBrush(item.colour);
        p.drawEllipse(QRectF(2, mid - 3, 6, 6));
        const int labelW = labelBox(i);
        p.setFont(timelineLabelFont());
        p.setPen(item.colour);
        p.drawText(QRect(15, top, labelW, 32), Qt::AlignLeft | Qt::AlignVCenter,
                   keloElide(timelineLabelFont(), item.label, labelW));
        p.setFont(timelineTimeFont());
        p.setPen(kGrey);
        // The box ends at the widget's right edge: 15 + labelW + 6 plus the remaining width gives
        // exactly width().
        const QRect timeBox(15 + labelW + 6, top, width() - kTimelineFixed - labelW, 32);
        p.drawText(timeBox, Qt::AlignRight | Qt::AlignVCenter,
                   keloWrapLines(timelineTimeFont(), item.time, timeBox.width(), 2).join(u'\n'));
    }
}

// ---- RFM -------------------------------------------------------------------

CustomerRfmCard::CustomerRfmCard(QWidget* parent) : Customer360Card(nullptr, 12, KeloColor::white, kBorder, parent) {
    const auto& tx = tx360();
    auto* content = new QWidget(this);
    auto* c = columnOf(content, 4);
    auto* head = new QWidget(content);
    auto* hr = rowOf(head, 6);
    hr->addWidget(label(tx.rfmScore, 14, 600, KeloColor::text, head));
    score_ = label(QString(), 16, 600, KeloColor::text, head);
    hr->addWidget(score_);
    points_ = label(tx.points, 12, 600, KeloColor::text, head);
    hr->addWidget(points_);
    // Created without a tip, because the text depends on the rules and weights that showDetail
    // gets.
    scoreHelp_ = customer360HelpButton(QString(), head);
    hr->addWidget(scoreHelp_);
    hr->addStretch(1);
    c->addWidget(head);
    auto* second = new QWidget(content);
    auto* sr = rowOf(second, 6);
    potential_ = label(tx.potentialStrategy, 12, 400, kGrey, second);
    sr->addWidget(potential_);
    belongTo_ = label(tx.belongTo, 12, 400, kGrey, second);
    sr->addWidget(belongTo_);
    percent_ = label(QString(), 12, 600, KeloColor::text, second);
    sr->addWidget(percent_);
    grade_ = label(QString(), 12, 600, KeloColor::text, second);
    sr->addWidget(grade_);
    gradeHelp_ = customer360HelpButton(tx.rfmGradeTip, second);
    sr->addWidget(gradeHelp_);
    sr->addStretch(1);
    c->addWidget(second);
    c->addWidget(customer360DottedDivider(content));
    for (int i = 0; i < 3; ++i) {
        // Equal stretches before, between and after the three rows spread them over the card's
        // height.
        c->addStretch(1);
        rows_ << new RfmMetricRow(content);
        c->addWidget(rows_.last());
    }
    c->addStretch(1);
    layout()->addWidget(content);
}

void CustomerRfmCard::showDetail(const CustomerOperationDetail& d, const CustomerOperationRuleConfig& rules) {
    const auto& tx = tx360();
    ProviderScope* ref = refOf(this);
    const bool potential = d.isPotential.value_or(false);
    // Scores and levels show only for a customer who is not potential and whose analysis is ready.
    // Otherwise the rows keep their titles and values, but with empty tracks and dashes for
    // scores.
    const bool scored = !potential && d.operationReady;
    const QColor band = customerScoreBandColour(d.rfmScore).darker(150);
    score_->setText(potential ? tx.potentialLocked
                              : customerNumberText(d.rfmScore ? std::optional<double>(double(*d.rfmScore)) : std::nullopt));
    recolour(score_, band);
    recolour(points_, band);
    points_->setVisible(!potential);
    // A weight missing from the answer is shown as its default; the three defaults 30, 30 and 40
    // add up to 100.
    auto weight = [](std::optional<qint64> w, const char* fallback) {
        return w ? QString::number(*w) : QString::fromLatin1(fallback);
    };
    scoreHelp_->setTips(tx.rfmScoreTip(rules.frequencyDays, rules.transactionAmountDays, weight(d.rWeight, "30"),
                                       weight(d.fWeight, "30"), weight(d.mWeight, "40")));
    potential_->setVisible(potential);
    QString percent = customerPercentText(d.rfmPercentile);
    // Up to and including 20 the percentile is worded as a top share; 21 shows as the plain
    // percentage.
    if (d.rfmPercentile && *d.rfmPercentile <= 20) percent = tx.topPercent(percent);
    percent_->setText(percent);
    grade_->setText(d.rfmGradeLabel.value_or(QString()).isEmpty() ? tx.pendingEvaluation : *d.rfmGradeLabel);
    for (QLabel* l : {percent_, grade_}) recolour(l, band);
    for (QLabel* l : {belongTo_, percent_, grade_}) l->setVisible(!potential);
    const QStringList recencyScale{tx.rfmScale.far, tx.rfmScale.farther, tx.rfmScale.middle, tx.rfmScale.nearer,
                                   tx.rfmScale.near};
    const QStringList amountScale{tx.rfmScale.low, tx.rfmScale.lower, tx.rfmScale.middle, tx.rfmScale.higher,
                                  tx.rfmScale.high};
    // The days since the recent consumption come first, and `rDays` is used when they can't be
    // determined. Unlike a missing value, 0 is a real answer and doesn't trigger the fallback.
    std::optional<qint64> days = customerRelativeDays(d.recentConsume ? std::optional<QString>(d.recentConsume->consumeTime)
                                                                      : std::nullopt);
    if (!days) days = d.rDays;
    const QString recency = potential    ? tx.pendingConsume
                            : days == 0  ? tx.today
                                         : tx.daysAgo(days ? QString::number(*days) : QStringLiteral("-"));
    // The recency level runs against its scale, which goes from far to near, so it is turned
    // round: 1 becomes 5 and fills the track, 5 becomes 1. A value outside 1 to 5 becomes 0, an
    // empty track.
    const std::optional<qint64> rLevel =
        scored && d.rLevel && *d.rLevel >= 1 && *d.rLevel <= 5 ? std::optional<qint64>(6 - *d.rLevel) : std::optional<qint64>(0);
    const RfmMetric metrics[] = {
        {tx.recentConsume, recency, {}, rLevel, scored ? d.rScore : std::nullopt, recencyScale},
        {tx.consumeFrequency,
         potential ? tx.pendingConsume
                   : tx.consumeCount(customerNumberText(d.fCount ? std::optional<double>(double(*d.fCount)) : std::nullopt)),
         potential ? QString() : tx.statisticsPeriod(rules.frequencyDays), scored ? d.fLevel : std::optional<qint64>(0),
         scored ? d.fScore : std::nullopt, amountScale},
        {tx.consumeAmount, potential ? tx.pendingConsume : moneyOrDash(ref, d.mAmount),
         potential ? QString() : tx.statisticsPeriod(rules.transactionAmountDays), scored ? d.mLevel : std::optional<qint64>(0),
         scored ? d.mScore : std::nullopt, amountScale}};
    // 98 as designed; a longer title or value (English) widens the column of all three.
    int textWidth = 98;
    for (const RfmMetric& m : metrics) textWidth = std::max(textWidth, rfmMetricTextWidth(m));
    // Capped so that the track keeps its room; a value that needs more is shortened by its eliding
    // label.
    textWidth = std::min(textWidth, 150);
    // The cast holds because the constructor puts nothing but RfmMetricRow into `rows_`, one for
    // each metric.
    for (int i = 0; i < 3; ++i) static_cast<RfmMetricRow*>(rows_[i])->showMetric(metrics[i], textWidth);
}

// ---- Lifecycle -------------------------------------------------------------

CustomerLifecycleCard::CustomerLifecycleCard(const CustomerOperationDetail& d, const CustomerOperationRuleConfig& rules,
                                             QWidget* parent)
    : Customer360Card(nullptr, 12, KeloColor::white, kBorder, parent) {
    const auto& tx = tx360();
    // Works directly in the base's column, which is still empty as no content was passed. The cast
    // relies on the base making a QVBoxLayout.
    auto* c = static_cast<QVBoxLayout*>(layout());
    c->setSpacing(4);
    auto* header = new QWidget(this);
    // A flow layout moves the chip and its help to a further line when the card is narrow.
    auto* hr = new KeloFlowLayout(header, 8, 4);
    hr->addWidget(label(tx.lifecycle, 14, 600, KeloColor::text, header));
    chip_ = label(QString(), 12, 400, KeloColor::text, header);
    chip_->setObjectName(QStringLiteral("customerLifecycleChip"));
    chip_->setContentsMargins(6, 1, 6, 1);
    hr->addWidget(chip_);
    stageHelp_ = customer360HelpButton(QString(), header);
    hr->addWidget(stageHelp_);
    c->addWidget(header);
    auto* ratio = new QWidget(this);
    auto* rr = new KeloFlowLayout(ratio, 6, 4);
    ratio_ = label(QString(), 12, 400, kDarkGrey, ratio);
    rr->addWidget(ratio_);
    description_ = label(QString(), 12, 600, kHighlight, ratio);
    rr->addWidget(description_);
    rr->addWidget(customer360HelpButton(tx.lifecycleRatioTip, ratio));
    c->addWidget(ratio);
    c->addWidget(customer360DottedDivider(this));
    auto* body = new QWidget(this);
    auto* br = rowOf(body, 8);
    chart_ = new CustomerLifecycleChart(currentLifecycleStage(d), lifecycleChartLabels(), tx.currentStage, body);
    br->addWidget(chart_, 1);
    timeline_ = new CustomerLifecycleTimeline({}, body);
    br->addWidget(timeline_, 0, Qt::AlignVCenter);
    c->addWidget(body, 1);
    // The chip, ratio and timeline are empty up to here; this fills them, so the card is complete
    // as soon as it is constructed.
    showDetail(d, rules);
}

void CustomerLifecycleCard::showDetail(const CustomerOperationDetail& d, const CustomerOperationRuleConfig& rules) {
    const qint64 stage = currentLifecycleStage(d);
    const CustomerLifecycleMeta meta = lifecycleMeta(stage);
    chip_->setText(lifecycleStageLabel(d));
    recolour(chip_, meta.main);
    const QString chipStyle = QStringLiteral("QLabel { color: %1; background: %2; border: 1px solid %1; border-radius: 4px; }")
                                  .arg(meta.main.name(), meta.background.name());
    // Compared first, since setting a style sheet again restyles the label even if the text is the
    // same.
    if (chip_->styleSheet() != chipStyle) chip_->setStyleSheet(chipStyle);
    stageHelp_->setTips(lifecycleTipText(rules.loyalRepurchaseCount, rules.inactiveDays, rules.lossDays));
    ratio_->setText(QStringLiteral("属于") + customerPercentText(d.lifeCycleRatio));
    description_->setText(meta.description);
    chart_->setContent(stage, lifecycleChartLabels(), tx360().currentStage);
    const auto items = buildCustomerLifecycleTimeline(d);
    // Items are set before the visibility. With none, the timeline is hidden and its width goes to
    // the chart.
    timeline_->setItems(items);
    timeline_->setVisible(!items.isEmpty());
}

// ---- Tags ------------------------------------------------------------------

CustomerTagsCard::CustomerTagsCard(const CustomerMemberDetailProvider* tags, bool compact, std::function<void()> retry,
                                   QWidget* parent)
    : QFrame(parent) {
    const auto& tx = tx360();
    // The margin of 1 keeps the rows off the border that paintEvent draws around the card.
    auto* c = columnOf(this, 0, QMargins(1, 1, 1, 1));
    auto centred = [&](QWidget* w, int height) {
        auto* box = new QWidget(this);
        box->setMinimumHeight(height);
        auto* bc = columnOf(box);
        bc->addWidget(w, 0, Qt::AlignCenter);
        c->addWidget(box);
    };
    // The order of these checks matters: the value is read further down, once null, loading and
    // error have been ruled out. Each of these states adds one centred widget and leaves the
    // constructor.
    if (!tags || tags->isLoading()) {
        centred(label(t().common.pleaseWait, 12, 400, kGrey, nullptr), 80);
        return;
    }
    if (tags->hasError()) {
        centred(new Customer360InlineError(tx.tagsLoadFailed, std::move(retry)), 100);
        return;
    }
    const QList<MemberTagGroup>& groups = tags->value().behaviorDiyLacels;
    if (groups.isEmpty()) {
        centred(label(tx.noTags, 12, 400, kGrey, nullptr), 60);
        return;
    }
    for (qsizetype i = 0; i < groups.size(); ++i) {
        const MemberTagGroup& g = groups.at(i);
        auto* row = new QWidget(this);
        auto* r = rowOf(row, 0);
        auto* name = new QWidget(row);
        name->setFixedWidth(compact ? 82 : 108);
        name->setAutoFillBackground(true);
        QPalette pal = name->palette();
        pal.setColor(QPalette::Window, KeloColor::softFill);
        name->setPalette(pal);
        auto* nc = columnOf(name, 0, QMargins(8, 8, 8, 8));
        // The text width is the cell less its two margins of 8: 66 when compact, else 92. Breaking
        // the name here limits it to two lines, which a wrapping label would not do.
        const QStringList nameLines = keloWrapLines(KeloTheme::font(12, 600), g.name, (compact ? 82 : 108) - 16, 2);
        QLabel* nameText = label(nameLines.join(u'\n'), 12, 600, KeloColor::text, name);
        nameText->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        nc->addWidget(nameText, 1);
        nameCells_ << name;
        r->addWidget(name);
        // A group without tags keeps its row and says so, instead of vanishing from the card.
        if (g.label.isEmpty()) {
            auto* empty = new QWidget(row);
            auto* ec = columnOf(empty, 0, QMargins(8, 8, 8, 8));
            ec->addWidget(label(tx.noTags, 12, 400, kGrey, empty));
            r->addWidget(empty, 1);
        } else {
            QStringList names;
            for (const MemberTagItem& tag : g.label) names << tag.name;
            r->addWidget(new TagChips(names, row), 1);
        }
        c->addWidget(row);
        // Dividers go between rows, so there is none below the last one, where the card's own
        // border follows.
        if (i + 1 < groups.size()) {
            auto* divider = new QFrame(this);
            divider->setFixedHeight(1);
            divider->setStyleSheet(QStringLiteral("background: #E5E6EB;"));
            c->addWidget(divider);
        }
    }
}

void CustomerTagsCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kBorder, 1));
    p.setBrush(KeloColor::white);
    // Painted by the card itself in the same shape as Customer360Card, since this class derives
    // from QFrame directly.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}

}  // namespace kelo

#include "moc_customer_360_cards.cpp"
