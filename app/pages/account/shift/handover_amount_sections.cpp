/*
 * Shows the money figures of a shift: the income card, the payment sections for cashier and
 * non-cashier income, and the two order tables with their notes. New figures enter through setData
 * on an outer widget, which hands them down to its tables; these set texts in place on rows
 * matched by key, so that scroll positions and unfolded rows survive a refresh. Constructors build
 * blank widgets and then run the same filling code as later updates, which reads the translations
 * anew. The tables also keep their shown texts as lists, written in the same pass as the widgets.
 */
#include "pages/account/shift/handover_amount_sections.h"

#include "i18n/translations.h"
#include "provider/provider_scope.h"
#include "utils/decimal.h"
#include "utils/format/currency_format.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_keyed_children.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_listview.h"
#include "widgets/common/kelo_radio_group.h"
#include "widgets/common/kelo_tap_area.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/kelo_touch_scroll.h"
#include "widgets/common/kelo_tree_serial_table.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollBar>
#include <QVariantAnimation>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace kelo {

namespace {

constexpr int kSectionsHeaderHeight = 50;
constexpr qreal kSectionsHeaderLine = 16;
constexpr int kSectionsRowHeight = 39;
// In the tables made of tree rows, the header and the total row start with this same lead, so
// their first column lies over the labels and not over the arrows.
constexpr int kSectionsTreeLead = 32;  // the tree table's arrow box
constexpr int kSectionsCollectionCell = 120;
constexpr int kSectionsCollectionLabel = 200;
const QColor kSectionsHeaderFill{0xF7, 0xF8, 0xFA};
const QColor kSectionsLine{0xE5, 0xE6, 0xEB};

// Money in the currency format of the scope, used by the income card, the order tables, the notes
// and the summaries. The two payment tables show handoverPlainAmount instead.
QString sectionsMoney(const QWidget* w, double amount) {
    return CurrencyFormat::formatByRef(ProviderScope::of(w), Number(amount));
}

// One text cell of a row. A width of 0 or less leaves the label its natural width. The mouse
// passes through the cell, so a press on the text reaches the row underneath and can unfold it.
KeloElidedLabel* sectionsCell(const QString& text, int width, const QFont& font, const QColor& color,
                              QWidget* parent) {
    auto* l = new KeloElidedLabel(text, font, color, parent);
    if (width > 0) l->setFixedWidth(width);
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    return l;
}

// Sets the texts of the cells of a row made by sectionsRow or a tree row's
// cells; false when their number differs.
bool sectionsSetCells(QWidget* row, const QStringList& texts) {
    // Children come back in the order they were made, which is column order here, so text i
    // belongs to cell i. A row must hold no other elided label as a direct child, or the counts
    // differ and nothing is written.
    const QList<KeloElidedLabel*> cells = row->findChildren<KeloElidedLabel*>(Qt::FindDirectChildrenOnly);
    if (cells.size() != texts.size()) return false;
    for (int i = 0; i < texts.size(); ++i)
        if (cells[i]->text() != texts[i]) cells[i]->setText(texts[i]);
    return true;
}

// A row of fixed-width cells; `lead` leaves room for the arrow boxes.
QWidget* sectionsRow(const QStringList& texts, const QList<int>& widths, int height, const QFont& font,
                     const QColor& color, const QColor& fill, int lead, QWidget* parent) {
    auto* row = new QWidget(parent);
    row->setFixedHeight(height);
    // An invalid colour means that the row paints no background of its own and shows what lies
    // behind it.
    if (fill.isValid()) {
        row->setAutoFillBackground(true);
        QPalette pal = row->palette();
        pal.setColor(QPalette::Window, fill);
        row->setPalette(pal);
    }
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(lead, 0, 0, 0);
    h->setSpacing(0);
    // Past the end of the list widths.value(i) gives 0, which sectionsCell takes as no fixed
    // width.
    for (int i = 0; i < texts.size(); ++i) h->addWidget(sectionsCell(texts[i], widths.value(i), font, color, row));
    h->addStretch(1);
    return row;
}

// Sets the header's titles: a title longer than its column (English ones)
// goes on a second line of the 50-high row instead of being cut.
void sectionsSetTitles(QWidget* header, const QStringList& titles, const QList<int>& widths) {
    const QList<KeloParagraph*> cells = header->findChildren<KeloParagraph*>(Qt::FindDirectChildrenOnly);
    for (int i = 0; i < cells.size() && i < titles.size(); ++i) {
        if (cells[i]->text() != titles[i]) cells[i]->setText(titles[i]);
        // The height is that of the wrapped title, capped at the row's 50 so that a very long
        // title cannot push past the header. With its height fixed to the text, a one-line title
        // is centred in the row by the layout.
        cells[i]->setFixedHeight(std::min(kSectionsHeaderHeight, cells[i]->heightForWidth(widths.value(i))));
    }
}

// The header row of `count` titles, set by sectionsSetTitles.
QWidget* sectionsHeader(int count, const QList<int>& widths, int lead, QWidget* parent) {
    // The titles start empty and are written on each refresh, so a change of language needs no new
    // header.
    auto* row = new QWidget(parent);
    row->setFixedHeight(kSectionsHeaderHeight);
    row->setAutoFillBackground(true);
    QPalette pal = row->palette();
    pal.setColor(QPalette::Window, kSectionsHeaderFill);
    row->setPalette(pal);
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(lead, 0, 0, 0);
    h->setSpacing(0);
    for (int i = 0; i < count; ++i) {
        auto* cell = new KeloParagraph(QString(), KeloTheme::font(12, 500), KeloColor::secondaryText,
                                       kSectionsHeaderLine, row);
        if (widths.value(i) > 0) cell->setFixedWidth(widths.value(i));
        cell->setAttribute(Qt::WA_TransparentForMouseEvents);
        h->addWidget(cell, 0, Qt::AlignVCenter);
    }
    h->addStretch(1);
    return row;
}

QWidget* sectionsLine(QWidget* parent) {
    auto* line = new QWidget(parent);
    line->setFixedHeight(1);
    line->setAutoFillBackground(true);
    QPalette pal = line->palette();
    pal.setColor(QPalette::Window, kSectionsLine);
    line->setPalette(pal);
    return line;
}

// Stands in for the rows when a table has no lines; the table shows either this box or its rows.
QWidget* sectionsPlaceholder(QWidget* parent) {
    auto* box = new QWidget(parent);
    auto* v = new QVBoxLayout(box);
    v->setContentsMargins(0, 16, 0, 16);
    v->addWidget(new KeloNoData({}, box), 0, Qt::AlignHCenter);
    return box;
}

// A box of keyed rows, one under the other.
KeloKeyedChildren* sectionsKeyedBox(QWidget* box, QObject* owner) {
    auto* rows = new QVBoxLayout(box);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    return new KeloKeyedChildren(rows, owner);
}

// The text is escaped, so that a translation or currency sign holding an ampersand or a less-than
// sign shows as typed and is not read as markup.
QString sectionsHtmlSpan(const QString& text, const QColor& color) {
    return QStringLiteral("<span style=\"color:%1\">%2</span>").arg(color.name(), text.toHtmlEscaped());
}

void sectionsSetRichText(QLabel* label, const QString& html) {
    if (label->text() != html) label->setText(html);
}

// The down arrow of an unfolding row, turned half a turn while unfolded; a
// row that unfolds or folds turns it over 200 ms.
class SectionsArrowBox : public QWidget {
public:
    explicit SectionsArrowBox(QWidget* parent) : QWidget(parent), anim_(new QVariantAnimation(this)) {
        setFixedSize(kSectionsTreeLead, kSectionsRowHeight - 1);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        anim_->setDuration(200);
        connect(anim_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
            turn_ = v.toReal();
            update();
        });
    }
    // Sets whether there is an arrow and which way it points. Only an arrow that was there before
    // and still is gets animated; on the first showing, or when the arrow appears or goes, the
    // angle jumps. A call with the same state returns early, so figures arriving in the middle of
    // a turn do not restart it.
    void showState(bool arrow, bool expanded) {
        const qreal target = expanded ? 0.5 : 0.0;
        if (shown_ && arrow == arrow_ && target == target_) return;
        const bool turn = shown_ && arrow && arrow_;
        shown_ = true;
        arrow_ = arrow;
        target_ = target;
        // Stopped before either branch, since a running turn would go on writing turn_ over the
        // angle set below.
        anim_->stop();
        if (turn) {
            // Starts from the angle reached so far: a row folded while its arrow is still at 0.3
            // on the way to 0.5 turns back from 0.3 to 0, without a jump.
            anim_->setStartValue(turn_);
            anim_->setEndValue(target);
            anim_->start();
            return;
        }
        turn_ = target;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        // A line without sub-lines paints nothing, but the box keeps its width, so the names of
        // one level start at the same place.
        if (!arrow_) return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.translate(width() / 2.0, height() / 2.0);
        // turn_ counts whole turns: 0.5 is 180 degrees, which makes the down arrow point up. The
        // origin was moved to the middle of the box, so the glyph turns about its own centre.
        p.rotate(turn_ * 360);
        paintKeloGlyph(p, QRectF(-6, -6, 12, 12), KeloIcon::arrowDownS, KeloColor::secondaryText);
    }

private:
    QVariantAnimation* anim_;
    bool shown_ = false;
    bool arrow_ = false;
    qreal target_ = 0;
    qreal turn_ = 0;
};

// One note of the order columns: its key, its amount and its text around the amount.
struct SectionsNote {
    QString key;
    // Also decides whether the note shows at all: 0 leaves it out.
    double amount;
    // Takes the formatted amount and returns the whole translated sentence around it, in which the
    // amount is later found again and coloured.
    std::function<QString(const QString&)> text;
};

// The 410 are the 140 and 220 of the two name columns plus 50 left over. On a screen 1280 wide
// each amount column gets (1280 - 410) / 3 = 290, and the table is 140 + 220 + 3 * 290 = 1230
// wide.
int sectionsCashierValueWidth() { return int((handoverScreenWidth() - 410) / 3); }

QList<int> sectionsCashierWidths() {
    const int valueW = sectionsCashierValueWidth();
    // Cashier, payment method, then the three amounts. Header, blocks and total row all take their
    // cell widths from this list by position, so a new column has to be added in all of them.
    return {140, 220, valueW, valueW, valueW};
}

// The cell texts of a pay line in the by-payment-method table, after its label.
QStringList sectionsCollectionCells(const HandoverPayLine& l) {
    // Seven cells; with the label before them and cardPrice after them they fill the nine columns.
    // The order must be that of the titles in HandoverCollectionComposition::setData, as only the
    // position ties an amount to its title.
    return {handoverCountPair(l.payNum, l.refundNum), handoverPlainAmount(l.allPrice),
            handoverPlainAmount(l.orderPrice),       handoverPlainAmount(l.payCodePrice),
            handoverPlainAmount(l.onAccountPrice),   handoverPlainAmount(l.reserveDeskPrice),
            handoverPlainAmount(l.balancePrice)};
}

// The value cells between a tree row's label and its value; new figures set
// their texts in place.
void sectionsTreeCells(KeloTreeSerialTableItem& item, const QStringList& cells, int width, const QFont& font) {
    // Both functions run after this one has returned, so they hold copies of the texts and the
    // font, not references. The widget is handed to the tree row without a parent.
    item.subValueWidget = [cells, width, font]() -> QWidget* {
        auto* w = new QWidget;
        auto* h = new QHBoxLayout(w);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(0);
        for (const QString& c : cells) h->addWidget(sectionsCell(c, width, font, KeloColor::text, w));
        return w;
    };
    // Writes into the cells made by the function above; false tells that the widget has another
    // number of cells than there are texts.
    item.subValueUpdater = [cells](QWidget* w) { return sectionsSetCells(w, cells); };
}

KeloTreeSerialTableItem sectionsCollectionItem(const HandoverPayLine& l, bool top) {
    // The member-card amount goes into the tree row's value slot and so becomes the last column,
    // behind the seven cells.
    KeloTreeSerialTableItem item{.name = l.name,
                                 .value = l.cardPrice,
                                 .labelWidth = qreal(top ? kSectionsCollectionLabel : kSectionsCollectionLabel - 10),
                                 .valueText = handoverPlainAmount(l.cardPrice),
                                 .valueWidth = qreal(kSectionsCollectionCell)};
    sectionsTreeCells(item, sectionsCollectionCells(l), kSectionsCollectionCell, KeloTheme::font(12, top ? 600 : 400));
    // Only one level of sub-lines is shown: a child is made with `top` false, so children of its
    // own are left out. The by-cashier table, in contrast, goes down through every level.
    if (top)
        for (const HandoverPayLine& child : l.children) item.children << sectionsCollectionItem(child, false);
    return item;
}

QList<int> sectionsRepeat(int first, int width, int count) {
    // For example, 200, 120 and 8 give nine widths: the label column of 200 and eight columns of
    // 120.
    QList<int> widths{first};
    for (int i = 0; i < count; ++i) widths << width;
    return widths;
}

// The width of one column of the two side-by-side order tables.
qreal sectionsOrderBox() { return (handoverScreenWidth() - 32) / 2; }

// One table row without children of the order tables: label, cells, value.
struct SectionsFlatLine {
    // Matches the line to its row across refreshes, so it must tell the lines of one table apart.
    QString key;
    QString label;
    QStringList cells;
    QString value;
};

// Shows `lines` on the keyed rows of an order table, each a tree row
// without children; their texts go to `texts`.
void sectionsShowFlatLines(KeloKeyedChildren* rows, const QList<SectionsFlatLine>& lines, int col,
                           QList<QStringList>& texts) {
    const auto itemOf = [col](const SectionsFlatLine& l) {
        KeloTreeSerialTableItem item{.name = l.label, .labelWidth = qreal(col), .valueText = l.value, .valueWidth = qreal(col)};
        // A type's name longer than its narrow column ("Booking Deposit")
        // takes the row's second line rather than being cut.
        item.labelLines = 2;
        sectionsTreeCells(item, l.cells, col, KeloTheme::font(12, 600));
        return item;
    };
    QStringList keys;
    for (const SectionsFlatLine& l : lines) keys << l.key;
    // A new key gets a row built from its line; a key already there gets the new item set on its
    // present row, which keeps the widget and a press on it alive.
    rows->update(
        keys, [&](int i) -> QWidget* { return new KeloTreeSerialTable({.item = itemOf(lines[i]), .valueAtEnd = false}); },
        [&](QWidget* w, int i) { static_cast<KeloTreeSerialTable*>(w)->setItem(itemOf(lines[i])); });
    texts.clear();
    // The plus binds tighter than the shift operator, and the outer brackets make label, cells and
    // value one list. Without them the texts would not be added as a single row.
    for (const SectionsFlatLine& l : lines) texts << (QStringList{l.label} + l.cells << l.value);
}

QLabel* sectionsText(const QString& text, qreal size, int weight, const QColor& color, QWidget* parent) {
    return keloLabel(text, size, weight, color, parent);
}

void sectionsSetText(QLabel* label, const QString& text) {
    if (label->text() != text) label->setText(text);
}

// One row of the by-cashier table: the arrow box, the method's name and its
// three amounts; a tap on a row whose line has sub-lines unfolds or folds it.
class SectionsCashierRow : public KeloTapArea {
public:
    // The level is fixed for the life of the row, as indent, weight and colour are set from it
    // here. Level 0 is a payment method, shown heavier and darker than the sub-lines below it.
    SectionsCashierRow(int level, std::function<void(const QString&)> onToggle, QWidget* parent = nullptr)
        : KeloTapArea(parent), onToggle_(std::move(onToggle)) {
        setFixedHeight(kSectionsRowHeight);
        const QList<int> widths = sectionsCashierWidths();
        const QFont font = KeloTheme::font(12, level == 0 ? 600 : 400);
        const QColor color = level == 0 ? KeloColor::text : KeloColor::secondaryText;
        auto* h = new QHBoxLayout(this);
        h->setContentsMargins(level * KeloTreeSerialTable::indentStep, 0, 0, 0);
        h->setSpacing(0);
        arrow_ = new SectionsArrowBox(this);
        h->addWidget(arrow_);
        cells_ = new QWidget(this);
        cells_->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto* ch = new QHBoxLayout(cells_);
        ch->setContentsMargins(0, 0, 0, 0);
        ch->setSpacing(0);
        // The name cell gives up what the indent and the arrow box take: indent + 32 + (220 - 32 -
        // indent) is 220, the width of the header's second column. The amounts of every level
        // therefore stay under their titles.
        ch->addWidget(sectionsCell({}, widths[1] - kSectionsTreeLead - level * KeloTreeSerialTable::indentStep, font,
                                   color, cells_));
        // Starts at column 2: column 1 is the name cell above, and column 0, the cashier, belongs
        // to the block around the rows.
        for (int c = 2; c < widths.size(); ++c) ch->addWidget(sectionsCell({}, widths[c], font, color, cells_));
        h->addWidget(cells_);
        h->addStretch(1);
        // The key read at the tap: the row stays while the table unfolds it.
        connect(this, &KeloTapArea::tapped, this, [this] {
            if (unfolds_ && onToggle_) onToggle_(key_);
        });
    }
    // The row keeps the key only to hand it back on a tap; what is unfolded is known to the table.
    // `cells` has to hold four texts, the name and three amounts, because with another number
    // sectionsSetCells leaves the old texts standing and its answer is not looked at here.
    void showLine(const QString& key, const QStringList& cells, bool unfolds, bool expanded) {
        key_ = key;
        unfolds_ = unfolds;
        arrow_->showState(unfolds, expanded);
        sectionsSetCells(cells_, cells);
    }

private:
    std::function<void(const QString&)> onToggle_;
    SectionsArrowBox* arrow_;
    QWidget* cells_;
    QString key_;
    bool unfolds_ = false;
};

// One cashier's block of the by-cashier table: the name spanning the block,
// the rows keyed by their key, and the line that closes the block.
class SectionsCashierBlock : public QWidget {
public:
    explicit SectionsCashierBlock(std::function<void(const QString&)> onToggle)
        : onToggle_(std::move(onToggle)) {
        auto* v = new QVBoxLayout(this);
        v->setContentsMargins(0, 0, 0, 0);
        v->setSpacing(0);
        auto* h = new QHBoxLayout;
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(0);
        // A single cell beside the column of rows, so the name spans the block however many rows
        // are unfolded.
        name_ = sectionsCell({}, sectionsCashierWidths()[0], KeloTheme::font(12, 600), KeloColor::text, this);
        h->addWidget(name_);
        auto* rows = new QVBoxLayout;
        rows->setSpacing(0);
        h->addLayout(rows, 1);
        v->addLayout(h);
        v->addWidget(sectionsLine(this));
        rows_ = new KeloKeyedChildren(rows, this);
    }

    struct Line {
        QString key;  // "-" for the row of a cashier without lines
        int level;
        bool unfolds;
        bool expanded;
        QStringList cells;
    };
    void showLines(const QString& userName, const QList<Line>& lines) {
        if (name_->text() != userName) name_->setText(userName);
        QStringList keys;
        for (const Line& l : lines) keys << l.key;
        // A kept row never needs another level, because the key settles it: 7-0 is always level 0
        // and 7-0-2 always level 1. No updater is passed, as the loop below fills new and kept
        // rows alike.
        rows_->update(keys, [&](int i) -> QWidget* { return new SectionsCashierRow(lines[i].level, onToggle_); });
        for (int i = 0; i < lines.size(); ++i)
            static_cast<SectionsCashierRow*>(rows_->at(i))->showLine(lines[i].key, lines[i].cells, lines[i].unfolds,
                                                                     lines[i].expanded);
    }

private:
    std::function<void(const QString&)> onToggle_;
    KeloElidedLabel* name_;
    KeloKeyedChildren* rows_;
};

}  // namespace

qreal handoverScreenWidth() {
    // While no screen width is known the design width stands in, so that the column widths worked
    // out from it do not start from 0.
    const int w = KeloScale::screenSize().width();
    return w > 0 ? w : KeloScale::designSize.width();
}

QString handoverPlainAmount(double value) { return Decimal::dropZero(Number(value)); }

QString handoverAmountWithCount(std::optional<double> price, qint64 count) {
    // A price of 12 with a count of 3 gives 12(3). Without a price a dash takes its place and the
    // count stays: -(3).
    return (price ? handoverPlainAmount(*price) : QStringLiteral("-")) + u'(' + QString::number(count) + u')';
}

QString handoverCountPair(qint64 payNum, qint64 refundNum) {
    // Five payments and one refund give 5/1.
    return QString::number(payNum) + u'/' + QString::number(refundNum);
}

QStringList splitAmountText(const QString& text, const QString& amountText) {
    // An empty amount counts as not found, since indexOf would report it at position 0 and split
    // off an empty middle. The result has one part or three, and setNote relies on that. Only the
    // first match counts: "Used 5 of 15" with "5" gives "Used ", "5" and " of 15".
    const qsizetype i = amountText.isEmpty() ? -1 : text.indexOf(amountText);
    if (i < 0) return {text};
    return {text.left(i), amountText, text.mid(i + amountText.size())};
}

HandoverCard::HandoverCard(QWidget* parent) : QWidget(parent) {}

void HandoverCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    KeloTheme::fillRounded(p, rect(), 8, KeloColor::white);
}

HandoverSideScroll::HandoverSideScroll(QWidget* content, int width, QWidget* parent) : QScrollArea(parent) {
    // A frame that scrolls its table sideways. Its height is fixed to what the content asks for,
    // so a table is shown at full height and there is nothing to scroll up or down.
    setFrameShape(QFrame::NoFrame);
    keloTouchScroll(this);
    setWidgetResizable(true);
    // As wide as the design asks, narrower when the page has less room: the
    // content then scrolls sideways.
    setMinimumWidth(0);
    setMaximumWidth(width);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    viewport()->setAutoFillBackground(false);
    setWidget(content);
    // Has to come after setWidget, which turns the background fill of the content on; the table
    // would otherwise cover the card or page behind it.
    content->setAutoFillBackground(false);
    content->installEventFilter(this);
    fitHeight();
}

bool HandoverSideScroll::eventFilter(QObject* watched, QEvent* event) {
    // Rows that appear, go or unfold change the height the content asks for. Qt reports this as a
    // layout request or a resize, and the fixed height must follow, or the lower rows would be cut
    // off.
    if (watched == widget() && (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Resize))
        fitHeight();
    // Passed on in every case, because the scroll area itself watches the same widget to keep its
    // scroll range right.
    return QScrollArea::eventFilter(watched, event);
}

void HandoverSideScroll::fitHeight() {
    QWidget* content = widget();
    if (!content) return;
    setFixedHeight(content->sizeHint().height());
}

// ---- the parts of a table

QVBoxLayout* HandoverTableBlock::buildParts(int titleCount, const QList<int>& widths, int boxWidth) {
    // Called once, from the constructor of a table, since it also sets the layout of the table
    // itself. It returns the layout of the scrolled content, so that a table can add a row which
    // moves sideways with the columns, as the by-payment-method table does with its total.
    auto* content = new QWidget;
    auto* v = new QVBoxLayout(content);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    header_ = sectionsHeader(titleCount, widths, kSectionsTreeLead, content);
    v->addWidget(header_);
    rowsBox_ = new QWidget(content);
    rows_ = sectionsKeyedBox(rowsBox_, this);
    v->addWidget(rowsBox_);
    placeholderBox_ = sectionsPlaceholder(content);
    v->addWidget(placeholderBox_);
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(new HandoverSideScroll(content, boxWidth, this));
    return v;
}

void HandoverTableBlock::showParts(const QStringList& titles, const QList<int>& widths, bool empty) {
    sectionsSetTitles(header_, titles, widths);
    // The flag and the two visibilities are one state and change together: either the placeholder
    // is shown or the rows are.
    placeholder_ = empty;
    placeholderBox_->setVisible(empty);
    rowsBox_->setVisible(!empty);
}

// ---- income overview

HandoverIncomeOverview::HandoverIncomeOverview(double cashierIncomePrice, double nonCashierIncomePrice, QWidget* parent)
    : HandoverCard(parent) {
    setFixedHeight(cardHeight);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(24, 0, 24, 0);
    row->setSpacing(16);
    for (int i = 0; i < 3; ++i) {
        // The signs stand before the second and third blocks, so the card reads as total = cashier
        // + non-cashier.
        if (i > 0) row->addWidget(sectionsText(i == 1 ? QStringLiteral("=") : QStringLiteral("+"), 20, 600,
                                               KeloColor::secondaryText, this));
        auto* block = new QVBoxLayout;
        block->setSpacing(6);
        labels_[i] = sectionsText(QString(), 14, 400, KeloColor::secondaryText, this);
        amounts_[i] = sectionsText(QString(), 24, 700, KeloColor::text, this);
        block->addStretch(1);
        block->addWidget(labels_[i]);
        block->addWidget(amounts_[i]);
        block->addStretch(1);
        row->addLayout(block, 1);
    }
    setData(cashierIncomePrice, nonCashierIncomePrice);
}

void HandoverIncomeOverview::setData(double cashierIncomePrice, double nonCashierIncomePrice) {
    cashier_ = cashierIncomePrice;
    nonCashier_ = nonCashierIncomePrice;
    const auto& tr = t().account.handover.common;
    labels_[0]->setText(tr.shiftTotalIncome);
    labels_[1]->setText(tr.cashierIncome);
    labels_[2]->setText(tr.nonCashierIncome);
    // Added with the decimal helper because doubles drift: 0.1 + 0.2 as doubles is
    // 0.30000000000000004. If the helper gives no result, the plain sum is shown.
    const Result<double> total = Decimal::getNum(DecimalMethod::add, Number(cashier_), Number(nonCashier_));
    amounts_[0]->setText(sectionsMoney(this, total ? *total : cashier_ + nonCashier_));
    amounts_[1]->setText(sectionsMoney(this, cashier_));
    amounts_[2]->setText(sectionsMoney(this, nonCashier_));
}

QStringList HandoverIncomeOverview::amountTexts() const {
    return {amounts_[0]->text(), amounts_[1]->text(), amounts_[2]->text()};
}

// ---- amount text

HandoverAmountText::HandoverAmountText(const QString& text, const QString& amountText, QWidget* parent)
    : QLabel(parent) {
    setFont(KeloTheme::font(12));
    setTextFormat(Qt::RichText);
    setWordWrap(true);
    setNote(text, amountText);
}

void HandoverAmountText::setNote(const QString& text, const QString& amountText) {
    parts_ = splitAmountText(text, amountText);
    // pre-wrap keeps the spaces as written, also where two spans meet, and still lets a long note
    // wrap.
    QString html = QStringLiteral("<span style=\"white-space:pre-wrap\">");
    // Three parts mean that the amount was found and is the middle one, which gets the accent
    // colour. A single part, such as a heading without an amount, keeps the secondary colour
    // throughout.
    for (int i = 0; i < parts_.size(); ++i)
        html += sectionsHtmlSpan(parts_[i], parts_.size() == 3 && i == 1 ? KeloColor::accent : KeloColor::secondaryText);
    sectionsSetRichText(this, html + QStringLiteral("</span>"));
}

// ---- by-cashier table

HandoverCashierComposition::HandoverCashierComposition(const QList<HandoverCashierEntry>& list,
                                                       const HandoverPayLine& total, QWidget* parent)
    : HandoverTableBlock(parent) {
    // This table does without buildParts: its rows are grouped in one block per cashier, and it
    // needs no scroll frame, as its amount columns are worked out from the screen width. It
    // therefore has to set header_ and placeholderBox_ itself.
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const QList<int> widths = sectionsCashierWidths();
    header_ = sectionsHeader(int(widths.size()), widths, 0, this);
    column->addWidget(header_);
    blocksBox_ = new QWidget(this);
    blocks_ = sectionsKeyedBox(blocksBox_, this);
    column->addWidget(blocksBox_);
    placeholderBox_ = sectionsPlaceholder(this);
    column->addWidget(placeholderBox_);
    // A list made from a number holds that many empty texts, so the row gets its five cells now
    // and the five totals set later find a matching count.
    totalRow_ = sectionsRow(QStringList(widths.size()), widths, kSectionsRowHeight, KeloTheme::font(12, 600),
                            KeloColor::text, {}, 0, this);
    column->addWidget(totalRow_);
    setData(list, total);
}

void HandoverCashierComposition::setData(const QList<HandoverCashierEntry>& list, const HandoverPayLine& total) {
    // Kept as copies, because a tap on a row builds the lines again without new data coming in.
    list_ = list;
    total_ = total;
    showRows();
}

void HandoverCashierComposition::toggle(const QString& key) {
    // remove tells whether the key was there, so a known key is folded and an unknown one
    // unfolded. Folding a line leaves the keys of its sub-lines in the set, and they come back
    // unfolded when it is opened again. New figures do not empty the set either.
    if (!expanded_.remove(key)) expanded_.insert(key);
    showRows();
}

void HandoverCashierComposition::showRows() {
    // The two lists are written together, one entry for each shown row from top to bottom. Rows
    // that stand for no pay line, the dash row and the total, have an empty key.
    rowTexts_.clear();
    rowKeys_.clear();
    const auto& tr = t().account.handover;
    const QList<int> widths = sectionsCashierWidths();
    sectionsSetTitles(header_,
                      {tr.common.cashier, tr.collectionTable.payType, tr.collectionTable.totalIncome,
                       tr.common.paymentAmountCount, tr.common.refundAmountCount},
                      widths);
    placeholder_ = list_.isEmpty();
    placeholderBox_->setVisible(placeholder_);
    blocksBox_->setVisible(!placeholder_);
    // The total goes with the blocks: without cashiers only the header and the placeholder are
    // left.
    totalRow_->setVisible(!placeholder_);

    QStringList blockKeys;
    for (const HandoverCashierEntry& entry : list_) blockKeys << QString::number(entry.userId);
    // Blocks are matched by user id and not by position. A block knows nothing of what is
    // unfolded; it only hands the key of a tapped row back to this table.
    blocks_->update(blockKeys, [this](int) -> QWidget* {
        return new SectionsCashierBlock([this](const QString& key) { toggle(key); });
    });
    for (int b = 0; b < list_.size(); ++b) {
        const HandoverCashierEntry& entry = list_[b];
        QList<SectionsCashierBlock::Line> lines;
        auto addTexts = [&](QStringList cells, const QString& key) {
            // Called right after a line was appended, so a size of 1 means the first row of the
            // block. The added text turns the row's four cells into five, one for each column of
            // the header.
            cells.prepend(lines.size() == 1 ? entry.userName : QString());  // the name on the block's first row
            rowTexts_ << cells;
            rowKeys_ << key;
        };
        // A cashier without payments still gets one row, made of dashes, so that the name appears.
        // It cannot unfold.
        if (entry.payList.isEmpty()) {
            const QString dash = QStringLiteral("-");
            lines.append({QStringLiteral("-"), 0, false, false, {dash, dash, dash, dash}});
            addTexts(lines.last().cells, QString());
        }
        // Adds a line and, if it is unfolded, its sub-lines right below it, level by level. The
        // key is the path to the line: for user 7, 7-0 is the first method and 7-0-2 its third
        // sub-line. A std::function is used because the lambda calls itself; it refers to locals
        // of this loop round and must not be kept.
        std::function<void(const HandoverPayLine&, const QString&, int)> addLine =
            [&](const HandoverPayLine& line, const QString& key, int level) {
                const bool unfolds = !line.children.isEmpty();
                // A line that has lost its sub-lines counts as folded, even if its key is still in
                // the set.
                const bool open = unfolds && expanded_.contains(key);
                lines.append({key, level, unfolds, open,
                              {line.name, handoverPlainAmount(line.allPrice),
                               handoverAmountWithCount(line.payPrice, line.payNum),
                               handoverAmountWithCount(line.refundPrice, line.refundNum)}});
                addTexts(lines.last().cells, key);
                if (!open) return;
                for (int c = 0; c < line.children.size(); ++c)
                    addLine(line.children[c], key + u'-' + QString::number(c), level + 1);
            };
        for (int i = 0; i < entry.payList.size(); ++i)
            addLine(entry.payList[i], QString::number(entry.userId) + u'-' + QString::number(i), 0);
        // at(b) is the block of this entry, because the keys were built from the same list in the
        // same order.
        static_cast<SectionsCashierBlock*>(blocks_->at(b))->showLines(entry.userName, lines);
    }
    // With no cashiers both lists stay empty, in step with the hidden total row.
    if (placeholder_) return;
    const QStringList totals{tr.common.total, QString(), handoverPlainAmount(total_.allPrice),
                             handoverAmountWithCount(total_.payPrice, total_.payNum),
                             handoverAmountWithCount(total_.refundPrice, total_.refundNum)};
    sectionsSetCells(totalRow_, totals);
    rowTexts_ << totals;
    rowKeys_ << QString();
}

// ---- by-payment-method table

HandoverCollectionComposition::HandoverCollectionComposition(const QList<HandoverPayLine>& list,
                                                             const HandoverPayLine& total, QWidget* parent)
    : HandoverTableBlock(parent) {
    const QList<int> widths = sectionsRepeat(kSectionsCollectionLabel, kSectionsCollectionCell, 8);
    // The lead of 32, the label of 200 and eight columns of 120 make 1192. The frame is at most 24
    // narrower than the screen, so below a screen width of 1216 the table has to scroll sideways.
    QVBoxLayout* v = buildParts(int(widths.size()), widths, int(handoverScreenWidth() - 24));
    // A child of the scrolled content, so the totals stay under their columns when the table is
    // moved sideways.
    totalRow_ = sectionsRow(QStringList(widths.size()), widths, kSectionsRowHeight, KeloTheme::font(12, 600),
                            KeloColor::text, {}, kSectionsTreeLead, v->parentWidget());
    v->addWidget(totalRow_);
    setData(list, total);
}

void HandoverCollectionComposition::setData(const QList<HandoverPayLine>& list, const HandoverPayLine& total) {
    const auto& tr = t().account.handover;
    const auto& c = tr.collectionTable;
    showParts({c.payType, c.payRefundCount, c.totalIncome, c.businessIncome, c.payCodeIncome, c.onAccountIncome,
               c.reserveDeskIncome, c.storedIncome, c.memberCardIncome},
              sectionsRepeat(kSectionsCollectionLabel, kSectionsCollectionCell, 8), list.isEmpty());
    totalRow_->setVisible(!list.isEmpty());
    // A method's row is keyed by the method it stands for.
    QStringList keys;
    // Type and name together, so two lines of one type with different names keep separate rows:
    // type 3 named Cash gives 3|Cash.
    for (const HandoverPayLine& line : list) keys << QString::number(line.payType) + u'|' + line.name;
    rows_->update(
        keys,
        [&](int i) -> QWidget* {
            return new KeloTreeSerialTable({.item = sectionsCollectionItem(list[i], true), .valueAtEnd = false});
        },
        [&](QWidget* w, int i) { static_cast<KeloTreeSerialTable*>(w)->setItem(sectionsCollectionItem(list[i], true)); });
    // Collected afresh in list order, as the update may have made, removed or moved rows; pointers
    // from an earlier call must not be used.
    trees_.clear();
    rowTexts_.clear();
    for (int i = 0; i < list.size(); ++i) {
        trees_ << static_cast<KeloTreeSerialTable*>(rows_->at(i));
        // Only the methods themselves are listed here; the sub-lines are shown by the tree rows
        // but do not enter rowTexts_.
        rowTexts_ << (QStringList{list[i].name} + sectionsCollectionCells(list[i]) << handoverPlainAmount(list[i].cardPrice));
    }
    // The total row is already hidden at this point, so its earlier texts may stay.
    if (list.isEmpty()) return;
    const QStringList totals =
        QStringList{tr.common.total} + sectionsCollectionCells(total) << handoverPlainAmount(total.cardPrice);
    sectionsSetCells(totalRow_, totals);
    rowTexts_ << totals;
}

// ---- order tables

HandoverOrderComposition::HandoverOrderComposition(const QList<HandoverOrderTypeLine>& list,
                                                   const HandoverOrderTypeLine& total, QWidget* parent)
    : HandoverTableBlock(parent) {
    // The 46 are the arrow lead of 32 plus 14 to spare. On a screen 1280 wide the box is 624 and a
    // column (624 - 46) / 4 = 144.5, cut to 144; with the lead the row takes 608. setData works
    // the width out again, and both must agree or the titles would not stand over their cells.
    const int col = int((sectionsOrderBox() - 46) / 4);
    buildParts(4, sectionsRepeat(col, col, 3), int(sectionsOrderBox()));
    setData(list, total);
}

void HandoverOrderComposition::setData(const QList<HandoverOrderTypeLine>& list, const HandoverOrderTypeLine& total) {
    const auto& tr = t().account.handover;
    const int col = int((sectionsOrderBox() - 46) / 4);
    showParts({tr.orderTable.orderType, tr.orderTable.validOrderCount, tr.orderTable.diningCount, tr.orderTable.turnover},
              sectionsRepeat(col, col, 3), list.isEmpty());
    QList<SectionsFlatLine> lines;
    auto add = [&](const QString& key, const QString& label, const HandoverOrderTypeLine& l) {
        lines.append({key, label, {QString::number(l.validOrderNum), QString::number(l.dineNum)},
                      sectionsMoney(this, l.turnoverPrice)});
    };
    for (const HandoverOrderTypeLine& l : list) add(QString::number(l.orderType) + u'|' + l.orderTypeText, l.orderTypeText, l);
    // The total is a keyed row like the others and comes last. Its key cannot meet that of an
    // order type, because those contain a bar. An empty list gets no total, which leaves the table
    // without rows.
    if (!list.isEmpty()) add(QStringLiteral("total"), tr.common.total, total);
    sectionsShowFlatLines(rows_, lines, col, rowTexts_);
}

HandoverOutOrderComposition::HandoverOutOrderComposition(const QList<HandoverOutOrderLine>& list,
                                                         const HandoverOutOrderLine& total, QWidget* parent)
    : HandoverTableBlock(parent) {
    // Six columns share a box of the same size: on a screen 1280 wide (624 - 46) / 6 = 96.33, cut
    // to 96.
    const int col = int((sectionsOrderBox() - 46) / 6);
    buildParts(6, sectionsRepeat(col, col, 5), int(sectionsOrderBox()));
    setData(list, total);
}

void HandoverOutOrderComposition::setData(const QList<HandoverOutOrderLine>& list, const HandoverOutOrderLine& total) {
    const auto& tr = t().account.handover.outOrderTable;
    const int col = int((sectionsOrderBox() - 46) / 6);
    showParts({tr.businessType, tr.payCount, tr.payPrice, tr.refundCount, tr.refundPrice, tr.netIncome},
              sectionsRepeat(col, col, 5), list.isEmpty());
    QList<SectionsFlatLine> lines;
    auto add = [&](const QString& key, const QString& label, const HandoverOutOrderLine& l) {
        // Label, four cells and value have to follow the six titles above: payment count and
        // amount, refund count and amount, and realPayPrice under the net income.
        lines.append({key, label,
                      {QString::number(l.payNum), sectionsMoney(this, l.payPrice), QString::number(l.refundNum),
                       sectionsMoney(this, l.refundPrice)},
                      sectionsMoney(this, l.realPayPrice)});
    };
    for (const HandoverOutOrderLine& l : list)
        add(QString::number(l.transactionType) + u'|' + l.transactionTypeText, l.transactionTypeText, l);
    if (!list.isEmpty()) add(QStringLiteral("total"), t().account.handover.common.total, total);
    sectionsShowFlatLines(rows_, lines, col, rowTexts_);
}

// ---- payment sections

HandoverPaymentSections::HandoverPaymentSections(const HandoverPaymentSectionsData& data, QWidget* parent)
    : QWidget(parent) {
    // Each part is appended to this column, so the order of the calls below is the order on the
    // screen. makeHead appends as well and needs column_ to be there already.
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(12);
    cashierHead_ = makeHead();
    switch_ = new KeloButtonRadioGroup({.value = mode_, .itemSize = {160, 38}}, this);
    connect(switch_, &KeloButtonRadioGroup::changed, this,
            [this](const KeloButtonRadioGroupOption& o) { setMode(o.value.toInt()); });
    column_->addWidget(switch_, 0, Qt::AlignLeft);
    // Holds the place of the by-cashier table, which showData makes only when it is wanted. Added
    // to the column itself at that time, the table would land below the non-cashier part.
    cashierSlot_ = new QVBoxLayout;
    cashierSlot_->setContentsMargins(0, 0, 0, 0);
    column_->addLayout(cashierSlot_);
    cashierCollection_ = new HandoverCollectionComposition(data.payList, data.payTotal, this);
    column_->addWidget(cashierCollection_);
    column_->addSpacing(8);
    nonCashierHead_ = makeHead();
    nonCashierTable_ = new HandoverCollectionComposition(data.nonCashierPayList, data.nonCashierPayTotal, this);
    column_->addWidget(nonCashierTable_);
    // The two collection tables already have their figures; the heads, the switch and the
    // by-cashier table get theirs only here.
    setData(data);
}

HandoverPaymentSections::Head HandoverPaymentSections::makeHead() {
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(10);
    Head head{sectionsText({}, 16, 600, KeloColor::text, this), sectionsText({}, 12, 400, KeloColor::secondaryText, this),
              new QLabel(this)};
    titleRow->addWidget(head.title);
    titleRow->addWidget(head.desc, 1);
    column_->addLayout(titleRow);
    head.summary->setTextFormat(Qt::RichText);
    head.summary->setFont(KeloTheme::font(14, 600));
    column_->addWidget(head.summary);
    return head;
}

void HandoverPaymentSections::showHead(const Head& head, const QString& title, const QString& desc,
                                       const HandoverPayLine& total) {
    const auto& tr = t().account.handover.common;
    sectionsSetText(head.title, title);
    sectionsSetText(head.desc, desc);
    const QString money = sectionsMoney(this, total.allPrice);
    const QString pay = QString::number(total.payNum);
    const QString refund = QString::number(total.refundNum);
    // The summary as plain text. It must be put together from the same pieces in the same order as
    // the coloured version below. As this appends, showData empties the list first; entry 0 is
    // then the cashier summary and entry 1 the non-cashier one.
    summaries_ << tr.collectionSummaryCountPrefix + pay + tr.collectionSummaryPaySuffix + refund +
                      tr.collectionSummaryRefundSuffix + tr.collectionSummaryTotalLabel + money +
                      tr.collectionSummaryCurrencySuffix;
    const QColor text = KeloColor::text;
    sectionsSetRichText(head.summary,
                        QStringLiteral("<span style=\"white-space:pre\">") +
                            sectionsHtmlSpan(tr.collectionSummaryCountPrefix, text) + sectionsHtmlSpan(pay, KeloColor::accent) +
                            sectionsHtmlSpan(tr.collectionSummaryPaySuffix, text) + sectionsHtmlSpan(refund, KeloColor::accent) +
                            sectionsHtmlSpan(tr.collectionSummaryRefundSuffix + tr.collectionSummaryTotalLabel, text) +
                            sectionsHtmlSpan(money, KeloColor::danger) +
                            sectionsHtmlSpan(tr.collectionSummaryCurrencySuffix, text) + QStringLiteral("</span>"));
}

KeloButtonRadioGroup* HandoverPaymentSections::modeSwitch() const {
    // The switch widget always exists, but it is shown and handed out only for hand-over by shift,
    // type 1.
    return data_.handoverType == 1 ? switch_ : nullptr;
}

HandoverCashierComposition* HandoverPaymentSections::cashierTable() const {
    // At most one of this and cashierCollectionTable is not null, namely the view of the cashier
    // income now on screen.
    return byCashier() ? cashierTable_.data() : nullptr;
}

HandoverCollectionComposition* HandoverPaymentSections::cashierCollectionTable() const {
    return byCashier() ? nullptr : cashierCollection_;
}

void HandoverPaymentSections::setData(const HandoverPaymentSectionsData& data) {
    // The tables stay and take the new figures: where they were scrolled
    // sideways, what was unfolded and a press on a row survive them.
    data_ = data;
    showData();
}

void HandoverPaymentSections::setMode(int mode) {
    // Ends here for the present mode, which also stops a loop should setting the switch in
    // showData report back as a change.
    if (mode == mode_) return;
    mode_ = mode;
    // The by-cashier table is made anew when it comes back, all rows folded.
    if (mode_ != 0) delete cashierTable_;
    // showData tests cashierTable_ right after the deletion above, so it relies on a pointer that
    // turns null when its table is destroyed.
    showData();
}

void HandoverPaymentSections::showData() {
    const auto& tr = t().account.handover.common;
    summaries_.clear();
    showHead(cashierHead_, tr.cashierIncome, tr.cashierIncomeDesc, data_.payTotal);
    const QList<KeloButtonRadioGroupOption> modes{{tr.byCashier, 0}, {tr.byBusinessType, 1}};
    const QList<KeloButtonRadioGroupOption>& shown = switch_->options();
    // The options are replaced only when there are none yet or a label has changed, for example
    // with the language. The size is compared first, because shown[0] must not be read from an
    // empty list.
    if (shown.size() != modes.size() || shown[0].label != modes[0].label || shown[1].label != modes[1].label)
        switch_->setOptions(modes);
    if (switch_->selectedIndex() != mode_) switch_->setValue(mode_);
    switch_->setVisible(data_.handoverType == 1);
    if (byCashier()) {
        if (!cashierTable_) {
            // Both views of the cashier income end in the same payTotal; they differ only in how
            // it is broken down.
            cashierTable_ = new HandoverCashierComposition(data_.cashierList, data_.payTotal, this);
            cashierSlot_->addWidget(cashierTable_);
        } else {
            cashierTable_->setData(data_.cashierList, data_.payTotal);
        }
        cashierTable_->show();
    } else if (cashierTable_) {
        // After a switch of mode the table is already gone, so this is reached when new data no
        // longer calls for it while the mode stays. It is only hidden then and keeps its unfolded
        // rows.
        cashierTable_->hide();
    }
    cashierCollection_->setData(data_.payList, data_.payTotal);
    cashierCollection_->setVisible(!byCashier());
    showHead(nonCashierHead_, tr.nonCashierIncome, tr.nonCashierIncomeDesc, data_.nonCashierPayTotal);
    nonCashierTable_->setData(data_.nonCashierPayList, data_.nonCashierPayTotal);
}

// ---- order columns

HandoverOrderColumns::HandoverOrderColumns(const HandoverOrderColumnsData& data, QWidget* parent)
    : QWidget(parent), data_(data) {
    const int colWidth = int(sectionsOrderBox());
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    auto column = [&]() {
        auto* w = new QWidget(this);
        // A column may get narrower than its design width but not wider; the stretch at the end of
        // the row takes up what a wider page has left.
        w->setMaximumWidth(colWidth);
        w->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        auto* v = new QVBoxLayout(w);
        v->setContentsMargins(0, 0, 0, 0);
        v->setSpacing(8);
        row->addWidget(w, 0, Qt::AlignTop);
        return std::make_pair(w, v);
    };
    auto [left, lv] = column();
    salesHeading_ = new QLabel(left);
    salesHeading_->setTextFormat(Qt::RichText);
    salesHeading_->setFont(KeloTheme::font(16));
    lv->addWidget(salesHeading_);
    orderTable_ = new HandoverOrderComposition(data.orderTypeList, data.orderTypeTotal, left);
    lv->addWidget(orderTable_);
    salesFormula_ = sectionsText({}, 12, 600, KeloColor::text, left);
    lv->addWidget(salesFormula_);
    // The 3 matches the heading, the table and the formula added to this column before the notes,
    // and has to change with them.
    salesNoteRows_ = new KeloKeyedChildren(lv, this, 3);

    auto [right, rv] = column();
    otherHeading_ = sectionsText({}, 16, 600, KeloColor::text, right);
    rv->addWidget(otherHeading_);
    outOrderTable_ = new HandoverOutOrderComposition(data.outOrderList, data.outOrderTotal, right);
    rv->addWidget(outOrderTable_);
    otherFormula_ = sectionsText({}, 12, 600, KeloColor::text, right);
    rv->addWidget(otherFormula_);
    otherNoteRows_ = new KeloKeyedChildren(rv, this, 3);
    row->addStretch(1);
    showData();
}

void HandoverOrderColumns::setData(const HandoverOrderColumnsData& data) {
    data_ = data;
    showData();
}

void HandoverOrderColumns::showData() {
    const auto& tr = t().account.handover.common;
    sectionsSetRichText(salesHeading_, QStringLiteral("<span style=\"white-space:pre\"><b>%1</b>%2</span>")
                                           .arg(tr.businessOrdersTitle.toHtmlEscaped(), tr.businessOrdersDesc.toHtmlEscaped()));
    sectionsSetText(salesFormula_, tr.businessIncomeFormula);
    sectionsSetText(otherHeading_, tr.outOrdersTitle);
    sectionsSetText(otherFormula_, tr.otherIncomeFormula);
    orderTable_->setData(data_.orderTypeList, data_.orderTypeTotal);
    outOrderTable_->setData(data_.outOrderList, data_.outOrderTotal);

    // A note shows only for an amount that is not 0; a group's heading shows
    // when any of its amounts does. Each note is keyed by what it tells.
    auto showNotes = [this](KeloKeyedChildren* rows, QStringList& out, const QString& headingKey, const QString& heading,
                            const QList<SectionsNote>& group, const QList<SectionsNote>& singles) {
        struct Line {
            QString key, text, amount;
        };
        // For a balance of 0 and a reward of 5 the lines are the group's heading and the reward
        // note, followed by the singles that are not 0. With both at 0 the heading is gone too.
        QList<Line> lines;
        auto amountNotes = [&](const QList<SectionsNote>& notes) {
            for (const SectionsNote& n : notes) {
                // Compared with exactly 0, so a negative amount gets its note as well.
                if (n.amount == 0) continue;
                const QString a = sectionsMoney(this, n.amount);
                lines.append({n.key, n.text(a), a});
            }
        };
        if (std::any_of(group.begin(), group.end(), [](const SectionsNote& n) { return n.amount != 0; })) {
            // The heading carries no amount, so setNote leaves it in one colour.
            lines.append({headingKey, heading, {}});
            amountNotes(group);
        }
        amountNotes(singles);
        QStringList keys;
        for (const Line& l : lines) keys << l.key;
        rows->update(
            keys, [&](int i) -> QWidget* { return new HandoverAmountText(lines[i].text, lines[i].amount); },
            [&](QWidget* w, int i) { static_cast<HandoverAmountText*>(w)->setNote(lines[i].text, lines[i].amount); });
        out.clear();
        // Read back from the widgets and not from `lines`, so the list tells what the notes really
        // show.
        for (int i = 0; i < lines.size(); ++i) out << static_cast<HandoverAmountText*>(rows->at(i))->plainText();
    };
    // The functions in these lists refer to `tr` by reference. They are called before showData
    // returns and must not be stored beyond it.
    const QList<SectionsNote> balance{
        {QStringLiteral("balance"), data_.balancePrice, [&tr](const QString& a) { return tr.balancePrincipalConsume(a); }},
        {QStringLiteral("balanceReward"), data_.balanceRewardPrice, [&tr](const QString& a) { return tr.balanceGiftConsume(a); }}};
    const QList<SectionsNote> others{
        {QStringLiteral("onAccount"), data_.onAccountPrice, [&tr](const QString& a) { return tr.onAccountConsume(a); }},
        {QStringLiteral("iccard"), data_.iccardPrice, [&tr](const QString& a) { return tr.iccardConsume(a); }},
        {QStringLiteral("reserveDesk"), data_.reserveDeskPrice, [&tr](const QString& a) { return tr.reserveDeskConsume(a); }}};
    showNotes(salesNoteRows_, salesNotes_, QStringLiteral("balanceExcluded"), tr.balanceExcluded, balance, others);
    const QList<SectionsNote> payCode{
        {QStringLiteral("payCode"), data_.payCodeBalancePrice, [&tr](const QString& a) { return tr.payCodeBalancePrincipalConsume(a); }},
        {QStringLiteral("payCodeReward"), data_.payCodeBalanceRewardPrice, [&tr](const QString& a) { return tr.balanceGiftConsume(a); }}};
    showNotes(otherNoteRows_, otherNotes_, QStringLiteral("payCodeExcluded"), tr.payCodeBalanceExcluded, payCode, {});
}

}  // namespace kelo

#include "moc_handover_amount_sections.cpp"
