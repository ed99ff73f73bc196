#include "pages/account/shift/handover_amount_sections.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "provider/provider_scope.h"
#include "utils/decimal.h"
#include "utils/format/currency_format.h"
#include "utils/json/model.h"
#include "widgets/common/kelo_icon_glyph.h"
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
constexpr int kSectionsTreeLead = 32;  // the tree table's arrow box
constexpr int kSectionsCollectionCell = 120;
constexpr int kSectionsCollectionLabel = 200;
const QColor kSectionsHeaderFill{0xF7, 0xF8, 0xFA};
const QColor kSectionsLine{0xE5, 0xE6, 0xEB};

QString sectionsMoney(const QWidget* w, double amount) {
    return CurrencyFormat::formatByRef(ProviderScope::of(w), Number(amount));
}

KeloElidedLabel* sectionsCell(const QString& text, int width, const QFont& font, const QColor& color,
                              QWidget* parent) {
    auto* l = new KeloElidedLabel(text, font, color, parent);
    if (width > 0) l->setFixedWidth(width);
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    return l;
}

// A row of fixed-width cells; `lead` leaves room for the arrow boxes.
QWidget* sectionsRow(const QStringList& texts, const QList<int>& widths, int height, const QFont& font,
                     const QColor& color, const QColor& fill, int lead, QWidget* parent) {
    auto* row = new QWidget(parent);
    row->setFixedHeight(height);
    if (fill.isValid()) {
        row->setAutoFillBackground(true);
        QPalette pal = row->palette();
        pal.setColor(QPalette::Window, fill);
        row->setPalette(pal);
    }
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(lead, 0, 0, 0);
    h->setSpacing(0);
    for (int i = 0; i < texts.size(); ++i) h->addWidget(sectionsCell(texts[i], widths.value(i), font, color, row));
    h->addStretch(1);
    return row;
}

// The header row: a title longer than its column (English ones) goes on a
// second line of the 50-high row instead of being cut.
QWidget* sectionsHeader(const QStringList& titles, const QList<int>& widths, int lead, QWidget* parent) {
    auto* row = new QWidget(parent);
    row->setFixedHeight(kSectionsHeaderHeight);
    row->setAutoFillBackground(true);
    QPalette pal = row->palette();
    pal.setColor(QPalette::Window, kSectionsHeaderFill);
    row->setPalette(pal);
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(lead, 0, 0, 0);
    h->setSpacing(0);
    for (int i = 0; i < titles.size(); ++i) {
        auto* cell = new KeloParagraph(titles[i], KeloTheme::font(12, 500), KeloColor::secondaryText,
                                       kSectionsHeaderLine, row);
        if (widths.value(i) > 0) cell->setFixedWidth(widths.value(i));
        cell->setFixedHeight(std::min(kSectionsHeaderHeight, cell->heightForWidth(widths.value(i))));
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

QWidget* sectionsPlaceholder(QWidget* parent) {
    auto* box = new QWidget(parent);
    auto* v = new QVBoxLayout(box);
    v->setContentsMargins(0, 16, 0, 16);
    v->addWidget(new KeloNoData({}, box), 0, Qt::AlignHCenter);
    return box;
}

QString sectionsHtmlSpan(const QString& text, const QColor& color) {
    return QStringLiteral("<span style=\"color:%1\">%2</span>").arg(color.name(), text.toHtmlEscaped());
}

// The down arrow of an unfolding row, turned half a turn while unfolded.
class SectionsArrowBox : public QWidget {
public:
    SectionsArrowBox(bool arrow, bool expanded, bool animate, QWidget* parent)
        : QWidget(parent), arrow_(arrow), turn_(expanded ? 0.5 : 0.0) {
        setFixedSize(kSectionsTreeLead, kSectionsRowHeight - 1);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        if (!arrow || !animate) return;
        auto* anim = new QVariantAnimation(this);
        anim->setDuration(200);
        anim->setStartValue(expanded ? 0.0 : 0.5);
        anim->setEndValue(turn_);
        connect(anim, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
            turn_ = v.toReal();
            update();
        });
        turn_ = expanded ? 0.0 : 0.5;
        anim->start(QAbstractAnimation::DeleteWhenStopped);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        if (!arrow_) return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.translate(width() / 2.0, height() / 2.0);
        p.rotate(turn_ * 360);
        paintKeloGlyph(p, QRectF(-6, -6, 12, 12), KeloIcon::arrowDownS, KeloColor::secondaryText);
    }

private:
    bool arrow_;
    qreal turn_;
};

// One note of the order columns: its amount and its text around the amount.
struct SectionsNote {
    double amount;
    std::function<QString(const QString&)> text;
};

int sectionsCashierValueWidth() { return int((handoverScreenWidth() - 410) / 3); }

// The cell texts of a pay line in the by-payment-method table, after its label.
QStringList sectionsCollectionCells(const HandoverPayLine& l) {
    return {handoverCountPair(l.payNum, l.refundNum), handoverPlainAmount(l.allPrice),
            handoverPlainAmount(l.orderPrice),       handoverPlainAmount(l.payCodePrice),
            handoverPlainAmount(l.onAccountPrice),   handoverPlainAmount(l.reserveDeskPrice),
            handoverPlainAmount(l.balancePrice)};
}

KeloTreeSerialTableItem sectionsCollectionItem(const HandoverPayLine& l, bool top) {
    const QStringList cells = sectionsCollectionCells(l);
    KeloTreeSerialTableItem item{.name = l.name,
                                 .value = l.cardPrice,
                                 .labelWidth = qreal(top ? kSectionsCollectionLabel : kSectionsCollectionLabel - 10),
                                 .valueText = handoverPlainAmount(l.cardPrice),
                                 .valueWidth = qreal(kSectionsCollectionCell)};
    item.subValueWidget = [cells, top]() -> QWidget* {
        auto* w = new QWidget;
        auto* h = new QHBoxLayout(w);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(0);
        const QFont font = KeloTheme::font(12, top ? 600 : 400);
        for (const QString& c : cells) h->addWidget(sectionsCell(c, kSectionsCollectionCell, font, KeloColor::text, w));
        return w;
    };
    if (top)
        for (const HandoverPayLine& child : l.children) item.children << sectionsCollectionItem(child, false);
    return item;
}

QList<int> sectionsRepeat(int first, int width, int count) {
    QList<int> widths{first};
    for (int i = 0; i < count; ++i) widths << width;
    return widths;
}

// The width of one column of the two side-by-side order tables.
qreal sectionsOrderBox() { return (handoverScreenWidth() - 32) / 2; }

// One table row without children of the order tables: label, cells, value.
KeloTreeSerialTable* sectionsFlatRow(const QString& label, const QStringList& cells, const QString& value, int col,
                                     QWidget* parent) {
    KeloTreeSerialTableItem item{.name = label, .labelWidth = qreal(col), .valueText = value, .valueWidth = qreal(col)};
    item.subValueWidget = [cells, col]() -> QWidget* {
        auto* w = new QWidget;
        auto* h = new QHBoxLayout(w);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(0);
        for (const QString& c : cells) h->addWidget(sectionsCell(c, col, KeloTheme::font(12, 600), KeloColor::text, w));
        return w;
    };
    return new KeloTreeSerialTable({.item = item, .valueAtEnd = false}, parent);
}

QLabel* sectionsText(const QString& text, qreal size, int weight, const QColor& color, QWidget* parent) {
    return keloLabel(text, size, weight, color, parent);
}

}  // namespace

qreal handoverScreenWidth() {
    const int w = KeloScale::screenSize().width();
    return w > 0 ? w : KeloScale::designSize.width();
}

QString handoverPlainAmount(double value) { return Decimal::dropZero(Number(value)); }

QString handoverAmountWithCount(std::optional<double> price, qint64 count) {
    return (price ? handoverPlainAmount(*price) : QStringLiteral("-")) + u'(' + QString::number(count) + u')';
}

QString handoverCountPair(qint64 payNum, qint64 refundNum) {
    return QString::number(payNum) + u'/' + QString::number(refundNum);
}

QStringList splitAmountText(const QString& text, const QString& amountText) {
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
    content->setAutoFillBackground(false);
    content->installEventFilter(this);
    fitHeight();
}

bool HandoverSideScroll::eventFilter(QObject* watched, QEvent* event) {
    if (watched == widget() && (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Resize))
        fitHeight();
    return QScrollArea::eventFilter(watched, event);
}

void HandoverSideScroll::fitHeight() {
    QWidget* content = widget();
    if (!content) return;
    setFixedHeight(content->sizeHint().height());
}

// ---- income overview

HandoverIncomeOverview::HandoverIncomeOverview(double cashierIncomePrice, double nonCashierIncomePrice, QWidget* parent)
    : HandoverCard(parent) {
    setFixedHeight(cardHeight);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(24, 0, 24, 0);
    row->setSpacing(16);
    for (int i = 0; i < 3; ++i) {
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
    : QLabel(parent), parts_(splitAmountText(text, amountText)) {
    setFont(KeloTheme::font(12));
    setTextFormat(Qt::RichText);
    setWordWrap(true);
    QString html = QStringLiteral("<span style=\"white-space:pre-wrap\">");
    for (int i = 0; i < parts_.size(); ++i)
        html += sectionsHtmlSpan(parts_[i], parts_.size() == 3 && i == 1 ? KeloColor::accent : KeloColor::secondaryText);
    setText(html + QStringLiteral("</span>"));
}

// ---- by-cashier table

HandoverCashierComposition::HandoverCashierComposition(const QList<HandoverCashierEntry>& list,
                                                       const HandoverPayLine& total, QWidget* parent)
    : HandoverTableBlock(parent) {
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    setData(list, total);
}

void HandoverCashierComposition::setData(const QList<HandoverCashierEntry>& list, const HandoverPayLine& total) {
    list_ = list;
    total_ = total;
    lastToggled_.clear();
    rebuild();
}

void HandoverCashierComposition::toggle(const QString& key) {
    if (!expanded_.remove(key)) expanded_.insert(key);
    lastToggled_ = key;
    rebuild();
}

void HandoverCashierComposition::rebuild() {
    delete body_;
    body_ = new QWidget(this);
    auto* v = new QVBoxLayout(body_);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    rowTexts_.clear();
    rowKeys_.clear();
    const auto& tr = t().account.handover;
    const int valueW = sectionsCashierValueWidth();
    const QList<int> widths{140, 220, valueW, valueW, valueW};
    v->addWidget(sectionsHeader({tr.common.cashier, tr.collectionTable.payType, tr.collectionTable.totalIncome,
                                 tr.common.paymentAmountCount, tr.common.refundAmountCount},
                                widths, 0, body_));
    placeholder_ = list_.isEmpty();
    if (placeholder_) {
        v->addWidget(sectionsPlaceholder(body_));
        column_->addWidget(body_);
        return;
    }
    const QFont topFont = KeloTheme::font(12, 600);
    const QFont subFont = KeloTheme::font(12, 400);
    for (const HandoverCashierEntry& entry : list_) {
        auto* block = new QWidget(body_);
        auto* h = new QHBoxLayout(block);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(0);
        h->addWidget(sectionsCell(entry.userName, widths[0], topFont, KeloColor::text, block));
        auto* rows = new QVBoxLayout;
        rows->setSpacing(0);
        h->addLayout(rows, 1);
        bool first = true;
        auto addTexts = [&](QStringList cells, const QString& key) {
            cells.prepend(first ? entry.userName : QString());
            first = false;
            rowTexts_ << cells;
            rowKeys_ << key;
        };
        if (entry.payList.isEmpty()) {
            const QString dash = QStringLiteral("-");
            rows->addWidget(sectionsRow({dash, dash, dash, dash}, widths.mid(1), kSectionsRowHeight, topFont,
                                        KeloColor::text, {}, kSectionsTreeLead, block));
            addTexts({dash, dash, dash, dash}, QString());
        }
        std::function<void(const HandoverPayLine&, const QString&, int)> addLine =
            [&](const HandoverPayLine& line, const QString& key, int level) {
                const bool hasChildren = !line.children.isEmpty();
                const bool open = hasChildren && expanded_.contains(key);
                const QFont& font = level == 0 ? topFont : subFont;
                const QColor color = level == 0 ? KeloColor::text : KeloColor::secondaryText;
                auto* row = new KeloTapArea(block);
                row->setFixedHeight(kSectionsRowHeight);
                auto* rh = new QHBoxLayout(row);
                rh->setContentsMargins(level * KeloTreeSerialTable::indentStep, 0, 0, 0);
                rh->setSpacing(0);
                rh->addWidget(new SectionsArrowBox(hasChildren, open, key == lastToggled_, row));
                const QStringList cells{line.name, handoverPlainAmount(line.allPrice),
                                        handoverAmountWithCount(line.payPrice, line.payNum),
                                        handoverAmountWithCount(line.refundPrice, line.refundNum)};
                rh->addWidget(sectionsCell(cells[0], widths[1] - kSectionsTreeLead - level * KeloTreeSerialTable::indentStep,
                                           font, color, row));
                for (int c = 1; c < cells.size(); ++c) rh->addWidget(sectionsCell(cells[c], widths[c + 1], font, color, row));
                rh->addStretch(1);
                if (hasChildren) connect(row, &KeloTapArea::tapped, this, [this, key] { toggle(key); });
                rows->addWidget(row);
                addTexts(cells, key);
                if (!open) return;
                for (int c = 0; c < line.children.size(); ++c)
                    addLine(line.children[c], key + u'-' + QString::number(c), level + 1);
            };
        for (int i = 0; i < entry.payList.size(); ++i)
            addLine(entry.payList[i], QString::number(entry.userId) + u'-' + QString::number(i), 0);
        v->addWidget(block);
        v->addWidget(sectionsLine(body_));
    }
    const QStringList totals{tr.common.total, QString(), handoverPlainAmount(total_.allPrice),
                             handoverAmountWithCount(total_.payPrice, total_.payNum),
                             handoverAmountWithCount(total_.refundPrice, total_.refundNum)};
    v->addWidget(sectionsRow(totals, widths, kSectionsRowHeight, topFont, KeloColor::text, {}, 0, body_));
    rowTexts_ << totals;
    rowKeys_ << QString();
    column_->addWidget(body_);
}

// ---- by-payment-method table

HandoverCollectionComposition::HandoverCollectionComposition(const QList<HandoverPayLine>& list,
                                                             const HandoverPayLine& total, QWidget* parent)
    : HandoverTableBlock(parent) {
    const auto& tr = t().account.handover;
    auto* content = new QWidget;
    auto* v = new QVBoxLayout(content);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    const QList<int> widths = sectionsRepeat(kSectionsCollectionLabel, kSectionsCollectionCell, 8);
    const auto& c = tr.collectionTable;
    v->addWidget(sectionsHeader({c.payType, c.payRefundCount, c.totalIncome, c.businessIncome, c.payCodeIncome,
                                 c.onAccountIncome, c.reserveDeskIncome, c.storedIncome, c.memberCardIncome},
                                widths, kSectionsTreeLead, content));
    placeholder_ = list.isEmpty();
    if (placeholder_) {
        v->addWidget(sectionsPlaceholder(content));
    } else {
        for (const HandoverPayLine& line : list) {
            auto* row = new KeloTreeSerialTable({.item = sectionsCollectionItem(line, true), .valueAtEnd = false}, content);
            rows_ << row;
            v->addWidget(row);
            rowTexts_ << (QStringList{line.name} + sectionsCollectionCells(line) << handoverPlainAmount(line.cardPrice));
        }
        const QStringList totals =
            QStringList{tr.common.total} + sectionsCollectionCells(total) << handoverPlainAmount(total.cardPrice);
        v->addWidget(sectionsRow(totals, widths, kSectionsRowHeight, KeloTheme::font(12, 600), KeloColor::text, {},
                                 kSectionsTreeLead, content));
        rowTexts_ << totals;
    }
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(new HandoverSideScroll(content, int(handoverScreenWidth() - 24), this));
}

// ---- order tables

HandoverOrderComposition::HandoverOrderComposition(const QList<HandoverOrderTypeLine>& list,
                                                   const HandoverOrderTypeLine& total, QWidget* parent)
    : HandoverTableBlock(parent) {
    const auto& tr = t().account.handover;
    const int col = int((sectionsOrderBox() - 46) / 4);
    auto* content = new QWidget;
    auto* v = new QVBoxLayout(content);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    v->addWidget(sectionsHeader({tr.orderTable.orderType, tr.orderTable.validOrderCount, tr.orderTable.diningCount,
                                 tr.orderTable.turnover},
                                sectionsRepeat(col, col, 3), kSectionsTreeLead, content));
    placeholder_ = list.isEmpty();
    if (placeholder_) {
        v->addWidget(sectionsPlaceholder(content));
    } else {
        auto add = [&](const QString& label, const HandoverOrderTypeLine& l) {
            const QStringList cells{QString::number(l.validOrderNum), QString::number(l.dineNum)};
            const QString value = sectionsMoney(this, l.turnoverPrice);
            v->addWidget(sectionsFlatRow(label, cells, value, col, content));
            rowTexts_ << (QStringList{label} + cells << value);
        };
        for (const HandoverOrderTypeLine& l : list) add(l.orderTypeText, l);
        add(tr.common.total, total);
    }
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(new HandoverSideScroll(content, int(sectionsOrderBox()), this));
}

HandoverOutOrderComposition::HandoverOutOrderComposition(const QList<HandoverOutOrderLine>& list,
                                                         const HandoverOutOrderLine& total, QWidget* parent)
    : HandoverTableBlock(parent) {
    const auto& tr = t().account.handover.outOrderTable;
    const int col = int((sectionsOrderBox() - 46) / 6);
    auto* content = new QWidget;
    auto* v = new QVBoxLayout(content);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    v->addWidget(sectionsHeader({tr.businessType, tr.payCount, tr.payPrice, tr.refundCount, tr.refundPrice, tr.netIncome},
                                sectionsRepeat(col, col, 5), kSectionsTreeLead, content));
    placeholder_ = list.isEmpty();
    if (placeholder_) {
        v->addWidget(sectionsPlaceholder(content));
    } else {
        auto add = [&](const QString& label, const HandoverOutOrderLine& l) {
            const QStringList cells{QString::number(l.payNum), sectionsMoney(this, l.payPrice),
                                    QString::number(l.refundNum), sectionsMoney(this, l.refundPrice)};
            const QString value = sectionsMoney(this, l.realPayPrice);
            v->addWidget(sectionsFlatRow(label, cells, value, col, content));
            rowTexts_ << (QStringList{label} + cells << value);
        };
        for (const HandoverOutOrderLine& l : list) add(l.transactionTypeText, l);
        add(t().account.handover.common.total, total);
    }
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(new HandoverSideScroll(content, int(sectionsOrderBox()), this));
}

// ---- payment sections

HandoverPaymentSections::HandoverPaymentSections(const HandoverPaymentSectionsData& data, QWidget* parent)
    : QWidget(parent) {
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    setData(data);
}

namespace {

// What a block shows, to tell whether new data changes it: the records as
// written, the language and the currency symbol.
template <typename T>
QString sectionsShown(const QList<T>& list) {
    QString out;
    for (const T& item : list) out += QString::fromUtf8(json::toText(item)) + u'\n';
    return out;
}

QString sectionsShownPrefix(const QWidget* w) {
    return LocaleSettings::instance().currentLocale().toString() + u'|' +
           CurrencyFormat::symbolByRef(ProviderScope::of(w)) + u'|';
}

}  // namespace

void HandoverPaymentSections::setData(const HandoverPaymentSectionsData& data) {
    data_ = data;
    // The same figures again (an answer, a correction, a refresh) keep the
    // tables, where they were scrolled sideways and what was unfolded.
    const QString shown = sectionsShownPrefix(this) + QString::number(data.handoverType) + u'|' +
                          sectionsShown(data.cashierList) + sectionsShown(data.payList) +
                          sectionsShown(QList{data.payTotal}) + sectionsShown(data.nonCashierPayList) +
                          sectionsShown(QList{data.nonCashierPayTotal});
    if (body_ && shown == shown_) return;
    shown_ = shown;
    rebuild();
}

void HandoverPaymentSections::setMode(int mode) {
    if (mode == mode_) return;
    // The by-cashier table is made anew when it comes back, all rows folded.
    mode_ = mode;
    rebuild();
}

void HandoverPaymentSections::rebuild() {
    // The by-cashier table keeps its unfolded rows across new data.
    HandoverCashierComposition* keep = nullptr;
    if (cashierTable_ && data_.handoverType == 1 && mode_ == 0) {
        keep = cashierTable_;
        keep->setParent(this);
        keep->hide();
    }
    delete body_;
    body_ = new QWidget(this);
    switch_ = nullptr;
    cashierCollection_ = nullptr;
    summaries_.clear();
    auto* v = new QVBoxLayout(body_);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(12);
    const auto& tr = t().account.handover.common;
    auto head = [&](const QString& title, const QString& desc, const HandoverPayLine& total) {
        auto* titleRow = new QHBoxLayout;
        titleRow->setSpacing(10);
        titleRow->addWidget(sectionsText(title, 16, 600, KeloColor::text, body_));
        titleRow->addWidget(sectionsText(desc, 12, 400, KeloColor::secondaryText, body_), 1);
        v->addLayout(titleRow);
        const QString money = sectionsMoney(this, total.allPrice);
        const QString pay = QString::number(total.payNum);
        const QString refund = QString::number(total.refundNum);
        summaries_ << tr.collectionSummaryCountPrefix + pay + tr.collectionSummaryPaySuffix + refund +
                          tr.collectionSummaryRefundSuffix + tr.collectionSummaryTotalLabel + money +
                          tr.collectionSummaryCurrencySuffix;
        const QColor text = KeloColor::text;
        auto* summary = new QLabel(body_);
        summary->setTextFormat(Qt::RichText);
        summary->setFont(KeloTheme::font(14, 600));
        summary->setText(QStringLiteral("<span style=\"white-space:pre\">") +
                         sectionsHtmlSpan(tr.collectionSummaryCountPrefix, text) + sectionsHtmlSpan(pay, KeloColor::accent) +
                         sectionsHtmlSpan(tr.collectionSummaryPaySuffix, text) + sectionsHtmlSpan(refund, KeloColor::accent) +
                         sectionsHtmlSpan(tr.collectionSummaryRefundSuffix + tr.collectionSummaryTotalLabel, text) +
                         sectionsHtmlSpan(money, KeloColor::danger) +
                         sectionsHtmlSpan(tr.collectionSummaryCurrencySuffix, text) + QStringLiteral("</span>"));
        v->addWidget(summary);
    };
    head(tr.cashierIncome, tr.cashierIncomeDesc, data_.payTotal);
    if (data_.handoverType == 1) {
        switch_ = new KeloButtonRadioGroup({.options = {{tr.byCashier, 0}, {tr.byBusinessType, 1}},
                                            .value = mode_,
                                            .itemSize = {160, 38}},
                                           body_);
        connect(switch_, &KeloButtonRadioGroup::changed, this,
                [this](const KeloButtonRadioGroupOption& o) { setMode(o.value.toInt()); });
        v->addWidget(switch_, 0, Qt::AlignLeft);
    }
    if (data_.handoverType == 1 && mode_ == 0) {
        if (keep) {
            keep->setParent(body_);
            keep->setData(data_.cashierList, data_.payTotal);
            keep->show();
            cashierTable_ = keep;
        } else {
            cashierTable_ = new HandoverCashierComposition(data_.cashierList, data_.payTotal, body_);
        }
        v->addWidget(cashierTable_);
    } else {
        cashierCollection_ = new HandoverCollectionComposition(data_.payList, data_.payTotal, body_);
        v->addWidget(cashierCollection_);
    }
    v->addSpacing(8);
    head(tr.nonCashierIncome, tr.nonCashierIncomeDesc, data_.nonCashierPayTotal);
    nonCashierTable_ = new HandoverCollectionComposition(data_.nonCashierPayList, data_.nonCashierPayTotal, body_);
    v->addWidget(nonCashierTable_);
    column_->addWidget(body_);
}

// ---- order columns

HandoverOrderColumns::HandoverOrderColumns(const HandoverOrderColumnsData& data, QWidget* parent)
    : QWidget(parent) {
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    setData(data);
}

void HandoverOrderColumns::setData(const HandoverOrderColumnsData& data) {
    data_ = data;
    const QString shown = sectionsShownPrefix(this) + sectionsShown(data.orderTypeList) +
                          sectionsShown(QList{data.orderTypeTotal}) + sectionsShown(data.outOrderList) +
                          sectionsShown(QList{data.outOrderTotal}) +
                          QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
                              .arg(data.balancePrice)
                              .arg(data.balanceRewardPrice)
                              .arg(data.onAccountPrice)
                              .arg(data.iccardPrice)
                              .arg(data.reserveDeskPrice)
                              .arg(data.payCodeBalancePrice)
                              .arg(data.payCodeBalanceRewardPrice);
    if (body_ && shown == shown_) return;
    shown_ = shown;
    rebuild();
}

void HandoverOrderColumns::rebuild() {
    delete body_;
    body_ = new QWidget(this);
    salesNotes_.clear();
    otherNotes_.clear();
    const auto& tr = t().account.handover.common;
    const int colWidth = int(sectionsOrderBox());
    auto* row = new QHBoxLayout(body_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    auto column = [&]() {
        auto* w = new QWidget(body_);
        w->setMaximumWidth(colWidth);
        w->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        auto* v = new QVBoxLayout(w);
        v->setContentsMargins(0, 0, 0, 0);
        v->setSpacing(8);
        row->addWidget(w, 0, Qt::AlignTop);
        return std::make_pair(w, v);
    };
    // A note shows only for an amount that is not 0; a group's heading shows
    // when any of its amounts does.
    auto addNotes = [this](QWidget* parent, QVBoxLayout* v, QStringList& out, const QString& heading,
                           const QList<SectionsNote>& group, const QList<SectionsNote>& singles) {
        auto note = [&](const QString& text, const QString& amount) {
            auto* line = new HandoverAmountText(text, amount, parent);
            v->addWidget(line);
            out << line->plainText();
        };
        auto amountNotes = [&](const QList<SectionsNote>& notes) {
            for (const SectionsNote& n : notes) {
                if (n.amount == 0) continue;
                const QString a = sectionsMoney(this, n.amount);
                note(n.text(a), a);
            }
        };
        if (std::any_of(group.begin(), group.end(), [](const SectionsNote& n) { return n.amount != 0; })) {
            note(heading, {});
            amountNotes(group);
        }
        amountNotes(singles);
    };

    auto [left, lv] = column();
    auto* heading = new QLabel(left);
    heading->setTextFormat(Qt::RichText);
    heading->setFont(KeloTheme::font(16));
    heading->setText(QStringLiteral("<span style=\"white-space:pre\"><b>%1</b>%2</span>")
                         .arg(tr.businessOrdersTitle.toHtmlEscaped(), tr.businessOrdersDesc.toHtmlEscaped()));
    lv->addWidget(heading);
    orderTable_ = new HandoverOrderComposition(data_.orderTypeList, data_.orderTypeTotal, left);
    lv->addWidget(orderTable_);
    lv->addWidget(sectionsText(tr.businessIncomeFormula, 12, 600, KeloColor::text, left));
    const QList<SectionsNote> balance{
        {data_.balancePrice, [&tr](const QString& a) { return tr.balancePrincipalConsume(a); }},
        {data_.balanceRewardPrice, [&tr](const QString& a) { return tr.balanceGiftConsume(a); }}};
    const QList<SectionsNote> others{
        {data_.onAccountPrice, [&tr](const QString& a) { return tr.onAccountConsume(a); }},
        {data_.iccardPrice, [&tr](const QString& a) { return tr.iccardConsume(a); }},
        {data_.reserveDeskPrice, [&tr](const QString& a) { return tr.reserveDeskConsume(a); }}};
    addNotes(left, lv, salesNotes_, tr.balanceExcluded, balance, others);

    auto [right, rv] = column();
    rv->addWidget(sectionsText(tr.outOrdersTitle, 16, 600, KeloColor::text, right));
    outOrderTable_ = new HandoverOutOrderComposition(data_.outOrderList, data_.outOrderTotal, right);
    rv->addWidget(outOrderTable_);
    rv->addWidget(sectionsText(tr.otherIncomeFormula, 12, 600, KeloColor::text, right));
    const QList<SectionsNote> payCode{
        {data_.payCodeBalancePrice, [&tr](const QString& a) { return tr.payCodeBalancePrincipalConsume(a); }},
        {data_.payCodeBalanceRewardPrice, [&tr](const QString& a) { return tr.balanceGiftConsume(a); }}};
    addNotes(right, rv, otherNotes_, tr.payCodeBalanceExcluded, payCode, {});
    row->addStretch(1);
    layout()->addWidget(body_);
}

}  // namespace kelo

#include "moc_handover_amount_sections.cpp"
