/*
 * Supplies the dialog frame the pickers are built in, plus the small widgets and helpers they
 * place inside it. A picker derives from the frame, adds its rows to the body layout and then
 * pushes texts, count and page numbers into it. The frame passes presses back through the virtual
 * `confirm` and the stored page callback. The header and row helpers update what exists in place
 * where they can, so a redraw keeps its widgets.
 */
#include "widgets/business/selector_parts.h"

#include "i18n/translations.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_icon.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_table.h"
#include "widgets/common/kelo_text_controller.h"
#include "widgets/common/kelo_text_field.h"
#include "widgets/common/kelo_theme.h"

#include <QEasingCurve>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollBar>
#include <QVariantAnimation>
#include <QVBoxLayout>

namespace kelo {

int selectorPageCount(qint64 total) {
    if (total <= 0) return 0;
    // Adding one less than the page size makes the integer division round up: 40 orders give 59 /
    // 20 = 2 pages, 41 give 60 / 20 = 3.
    return int((total + kSelectorPageSize - 1) / kSelectorPageSize);
}

// Stacks title, body, pager row and footer without gaps. The body alone has a stretch factor, so
// it takes the spare height. The footer texts stay empty until the picker sets them.
SelectorFrame::SelectorFrame(const QString& objectName, const QString& title, QWidget* parent)
    : KeloDialogLayout(dialogWidth, dialogHeight, nullptr, parent) {
    setObjectName(objectName);
    setPadding(QMargins());
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    header_ = new KeloDialogHeader({.title = title});
    layout->addWidget(header_);
    body_ = new QVBoxLayout;
    body_->setContentsMargins(0, 0, 0, 0);
    body_->setSpacing(0);
    layout->addLayout(body_, 1);
    pagerRow_ = new QHBoxLayout;
    pagerRow_->setContentsMargins(20, 8, 20, 0);
    layout->addLayout(pagerRow_);
    // `confirm` is virtual and is called from a press, long after construction, so the picker's
    // own version runs. Cancel only closes the dialog and reports nothing.
    footer_ = new KeloDialogFooter({.onConfirm = [this] { confirm(); }, .onCancel = [this] { KeloNavigator::pop(this); }});
    footer_->setContentsMargins(20, 0, 20, 0);
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // Three labels, because the number has its own weight and colour. They are set with no
    // spacing, so any blank around the number must be part of the prefix or suffix text.
    prefix_ = keloLabel(QString(), 14, 400, KeloColor::text, box);
    count_ = keloLabel(QStringLiteral("0"), 14, 600, KeloColor::accent, box);
    suffix_ = keloLabel(QString(), 14, 400, KeloColor::text, box);
    count_->setObjectName(QStringLiteral("SelectedCount"));
    row->addWidget(prefix_);
    row->addWidget(count_);
    row->addWidget(suffix_);
    row->addStretch(1);
    footer_->setLeading(box);
    layout->addWidget(footer_);
    setChild(column);
}

QString SelectorFrame::footerText() const { return prefix_->text() + count_->text() + suffix_->text(); }

void SelectorFrame::setTitle(const QString& title) { header_->setTitle(title); }

void SelectorFrame::setFooterTexts(const QString& prefix, const QString& suffix) {
    prefix_->setText(prefix);
    suffix_->setText(suffix);
}

void SelectorFrame::setCount(qsizetype count) { count_->setText(QString::number(count)); }

// Acts only when the key or the page count has changed. Going from page 2 to 3 of the same result
// changes neither, so the pager keeps the page it has already moved to.
void SelectorFrame::refreshPager(int pageKey, int pageCount, int page, int pageButtonCount,
                                 std::function<void(int)> onPage) {
    // Stored before the early return, so a press reaches the latest callback even when the pager
    // itself is left alone.
    onPage_ = std::move(onPage);
    if (pagerKey_ == pageKey && pagerTotal_ == pageCount) return;
    // Must be worked out before `pagerKey_` is overwritten on the next line.
    const bool fresh = pagerKey_ != pageKey;
    pagerKey_ = pageKey;
    pagerTotal_ = pageCount;
    // An empty result makes no pager, but its key and count are already noted. If a later load
    // brings 3 pages, the count differs and the pager is made then.
    if (!pager_ && pageCount <= 0) return;
    if (!pager_) {
        pager_ = new KeloPagination({.pageTotal = pageCount, .currentPage = page, .pageButtonCount = pageButtonCount});
        // Connected once, when the pager is made. The lambda reads `onPage_` at the time of the
        // press, so replacing the callback needs no new connection.
        connect(pager_, &KeloPagination::pageChanged, this, [this](int p) {
            if (onPage_) onPage_(p);
        });
        pagerRow_->addWidget(pager_, 0, Qt::AlignRight);
    }
    // The pager there is shows the new pages, back at page 1 when page 1 was
    // loaded again: a press on one of its buttons goes on.
    pager_->setPages(pageCount, fresh ? 1 : page);
    // With no pages the pager is hidden, not deleted, and `pager()` then returns null.
    pager_->setVisible(pageCount > 0);
}

// Returns the existing layout so that cells a picker added earlier and the titles share one row.
// `headerRow` must not carry another kind of layout, since a Qt widget holds only one.
QHBoxLayout* selectorHeaderLayout(QWidget* headerRow) {
    if (auto* row = qobject_cast<QHBoxLayout*>(headerRow->layout())) return row;
    auto* row = new QHBoxLayout(headerRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    return row;
}

void selectorHeaderTitles(QWidget* headerRow, QList<QLabel*>& labels, const QStringList& titles, const QList<int>& widths,
                          int height) {
    // `labels` doubles as the sign that the header was built. Later calls change texts only and
    // ignore `widths` and `height`.
    if (!labels.isEmpty()) {
        for (int i = 0; i < labels.size() && i < titles.size(); ++i) labels[i]->setText(titles[i]);
        return;
    }
    QHBoxLayout* row = selectorHeaderLayout(headerRow);
    for (int i = 0; i < titles.size(); ++i) {
        // `value(i)` gives 0 for a missing width where an index would be out of range.
        QWidget* cell = labelWidgetGet(titles[i], widths.value(i), height, Qt::AlignLeft, headerRow);
        row->addWidget(cell);
        // Keeps the label inside each cell, in the order of the titles, so a later call can match
        // them by position.
        labels << cell->findChild<QLabel*>();
    }
}

QHBoxLayout* selectorToolbar() {
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(20, 0, 20, 12);
    bar->setSpacing(12);
    return bar;
}

QString selectorValueText(const Json& value) {
    if (value.isString()) return value.toString();
    if (value.isNumber()) return QString::fromUtf8(Json::write(value));
    return {};
}

// The text is broken into lines by measuring it in the size 14 font, so the label has to use the
// same size, or the breaks would no longer fit `width`.
QLabel* selectorTwoLines(const QString& text, int width, QWidget* parent) {
    const QFont font = KeloTheme::font(14);
    auto* label = keloLabel(keloWrapLines(font, text, width, 2).join(u'\n'), 14, 400, KeloColor::text, parent);
    label->setFixedWidth(width);
    label->setProperty("keloElides", true);
    return label;
}

// The text is read once, when the label is made; after a language switch a new label is needed.
// The object name records which state it shows.
QWidget* selectorStatusLabel(bool onSale, QWidget* parent) {
    const auto& tr = t().widgets.selector.common;
    auto* label = new KeloElidedLabel(onSale ? tr.onShelf : tr.offShelf, KeloTheme::font(14),
                                      onSale ? QColor(0x00, 0xA8, 0x70) : QColor(0xE3, 0x4D, 0x59), parent);
    label->setObjectName(onSale ? QStringLiteral("OnSale") : QStringLiteral("OffSale"));
    return label;
}

void selectorScrollToTop(KeloTable* table) {
    if (!table) return;
    QScrollBar* bar = table->scrollController();
    // At the top already there is nothing to move, so no animation is started.
    if (!bar || bar->value() == 0) return;
    // The scroll bar owns the animation, which therefore ends with the table; otherwise it deletes
    // itself once it stops.
    auto* anim = new QVariantAnimation(bar);
    anim->setStartValue(bar->value());
    anim->setEndValue(0);
    anim->setDuration(200);
    anim->setEasingCurve(QEasingCurve::InOutCubic);
    QPointer<QScrollBar> guard(bar);
    QObject::connect(anim, &QVariantAnimation::valueChanged, bar, [guard](const QVariant& v) {
        if (guard) guard->setValue(v.toInt());
    });
    anim->start(QAbstractAnimation::DeleteWhenStopped);
}

SelectorSearchField::SelectorSearchField(int width, const QString& hint, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("SelectorSearchField"));
    // A plain `QWidget` subclass paints a style sheet background only with this attribute. The
    // rule below selects by object name, so the border doesn't spread to the child widgets.
    setAttribute(Qt::WA_StyledBackground);
    setFixedSize(width, 38);
    setStyleSheet(QStringLiteral(
        "#SelectorSearchField { background: white; border: 1px solid #D5D6DB; border-radius: 4px; }"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 0, 8, 0);
    row->setSpacing(6);
    auto* icon = new QLabel(KeloIcon::search.text(), this);
    icon->setFont(keloIconFont(16));
    icon->setStyleSheet(QStringLiteral("color: #86909C; border: none; background: transparent;"));
    row->addWidget(icon);
    field_ = new KeloTextField({.decoration = {.hintText = hint}, .textInputAction = KeloInputAction::search}, this);
    field_->setProperty("keloElides", true);
    row->addWidget(field_, 1);
    clear_ = new KeloGlyphButton(KeloIcon::closeCircle, 16, KeloColor::placeholder, this);
    clear_->setFixedSize(24, 24);
    row->addWidget(clear_);
    connect(field_, &KeloTextField::changed, this, [this](const QString& text) {
        refreshClear();
        emit changed(text);
    });
    connect(field_, &KeloTextField::submitted, this, &SelectorSearchField::submitted);
    connect(field_, &KeloTextField::tappedOutside, this, [this](QPointF) {
        if (QWidget* editor = field_->editor()) editor->clearFocus();
    });
    // The field is emptied before `cleared` goes out, so a listener that reads `text()` gets an
    // empty text.
    connect(clear_, &KeloTapArea::tapped, this, [this] {
        setText(QString());
        emit cleared();
    });
    refreshClear();
}

QString SelectorSearchField::text() const { return field_->text(); }

void SelectorSearchField::setText(const QString& text) {
    field_->controller()->setText(text);
    // Called here as well, so the clear icon doesn't depend on `changed` being emitted for a text
    // set by code.
    refreshClear();
}

void SelectorSearchField::setHint(const QString& hint) { field_->setHintText(hint); }

void SelectorSearchField::refreshClear() { clear_->setVisible(!field_->text().isEmpty()); }

}  // namespace kelo

namespace kelo {

// Rows are compared by position, not by id. If row 1 was chosen and row 4 is ticked instead, two
// maps differ and two rows are set again. A different number of rows replaces the whole list.
void selectorApplyRows(KeloTableModel* model, QList<QVariantMap> rows) {
    const QList<QVariantMap>& old = model->rows();
    if (old.size() != rows.size()) {
        model->setRows(std::move(rows));
        return;
    }
    for (int i = 0; i < rows.size(); ++i)
        if (old[i] != rows[i]) model->setRow(i, rows[i]);
}

}  // namespace kelo

#include "moc_selector_parts.cpp"
