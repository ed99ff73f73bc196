/*
 * Provides the building blocks of settings pages: headlines, section titles, card rows, tappable
 * values, a menu picker and a scrolling page to hold them. A page describes its content as a list
 * of SettingsRow values, each with a key, a function that makes the widget and one that updates
 * it. showRows() keeps one headline above the scroll area and passes the keys to
 * KeloKeyedChildren, which calls back for the widgets. Rows therefore fix their structure in the
 * constructor, while texts can be set later.
 */
#include "pages/settings/widgets/settings_cards.h"

#include "widgets/common/kelo_form_select.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_keyed_children.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_tabs.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/kelo_touch_scroll.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kelo {

namespace {

// A plain child widget does not paint its palette's window colour by itself, so auto-fill is
// switched on too. Qt fills the background before paintEvent() runs, which lets the divider be
// drawn on top.
void whiteFill(QWidget* w) {
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, KeloColor::white);
    w->setPalette(pal);
}

// Fills the lowest pixel line, y = 59 in a row 60 high. Call it only from the widget's own
// paintEvent(), as a QPainter on a widget is valid only there.
void paintBottomDivider(QWidget* w) {
    QPainter p(w);
    p.fillRect(QRect(0, w->height() - 1, w->width(), 1), settingsDividerColor);
}

}  // namespace

QWidget* settingsArrow(QWidget* parent) {
    auto* arrow = new KeloIconView(KeloIcon::arrowRight, 16, KeloColor::secondaryText, parent);
    arrow->setFixedSize(16, 16);
    return arrow;
}

// Shows either the tabs or a centred title, never both. When tabs are given they become children
// of the headline, the title text is ignored and title_ stays unset.
SettingsCardHeadline::SettingsCardHeadline(const QString& title, KeloTabs* tabs, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("SettingsCardHeadline"));
    setFixedHeight(60);
    whiteFill(this);
    auto* row = new QHBoxLayout(this);
    // The 1 pixel at the bottom keeps children off the divider line; they are painted after their
    // parent and could cover it.
    row->setContentsMargins(0, 0, 0, 1);
    row->setSpacing(0);
    if (tabs) {
        tabs->setParent(this);
        row->addWidget(tabs, 0, Qt::AlignLeft | Qt::AlignVCenter);
        row->addStretch(1);
        return;
    }
    title_ = keloLabel(title, 16, 400, KeloColor::text, this);
    title_->setAlignment(Qt::AlignCenter);
    row->addWidget(title_, 1);
}

QString SettingsCardHeadline::title() const { return title_ ? title_->text() : QString(); }

// Has no effect on a headline made with tabs, which has no title label.
void SettingsCardHeadline::setTitle(const QString& title) {
    if (title_) title_->setText(title);
}

void SettingsCardHeadline::paintEvent(QPaintEvent*) { paintBottomDivider(this); }

SettingsCardTitle::SettingsCardTitle(const QString& title, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("SettingsCardTitle"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 16);
    column->setSpacing(0);
    label_ = keloLabel(title, 14, 600, KeloColor::text, this);
    column->addWidget(label_);
}

QString SettingsCardTitle::title() const { return label_->text(); }
void SettingsCardTitle::setTitle(const QString& title) { label_->setText(title); }

// Lays out the label, an optional description and the value area from left to right. Which of
// these exist, and whether the value is a text or a trailing control, is settled here for the life
// of the row.
SettingsCardItem::SettingsCardItem(const SettingsCardItemSpec& spec, QWidget* parent)
    : QWidget(parent), divider_(spec.divider) {
    setObjectName(QStringLiteral("SettingsCardItem"));
    setFixedHeight(60);
    whiteFill(this);
    auto* row = new QHBoxLayout(this);
    // Leaves the last pixel line free only when a divider is drawn there.
    row->setContentsMargins(20, 0, 20, spec.divider ? 1 : 0);
    row->setSpacing(0);
    label_ = keloLabel(spec.label, 14, 400, KeloColor::text, this);
    label_->setWordWrap(true);
    label_->setMinimumWidth(0);
    if (spec.labelWidth) {
        label_->setFixedWidth(*spec.labelWidth);
        row->addWidget(label_);
    } else {
        // Ignoring the text's own width lets the stretch factors alone divide the row, so values
        // line up across rows whatever the length of their labels.
        label_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        row->addWidget(label_, 1);
    }
    if (!spec.description.isEmpty()) {
        description_ = keloLabel(spec.description, 14, 400, KeloColor::secondaryText, this);
        description_->setWordWrap(true);
        description_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        row->addWidget(description_, 1);
    }
    valueArea_ = new QWidget(this);
    valueArea_->setObjectName(QStringLiteral("SettingsCardItemValue"));
    valueArea_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* value = new QHBoxLayout(valueArea_);
    value->setContentsMargins(0, 0, 0, 0);
    value->setSpacing(0);
    // Takes up the free space on the left, so a trailing control sits at the right edge.
    value->addStretch(1);
    // Without a trailing control the row keeps a value text, so an answer
    // can set the value of a row that had none.
    if (!spec.value.isEmpty() || !spec.trailing) {
        value_ = keloLabel(spec.value, 14, 400, KeloColor::text, valueArea_);
        value_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        value_->setWordWrap(true);
        // Caps the text at three lines so that it fits the fixed row height: with a line spacing
        // of 17 the limit is 51, within the 60 of the row.
        value_->setMaximumHeight(value_->fontMetrics().lineSpacing() * 3);
        value->addWidget(value_, 1);
        // The row owns the control passed in the spec. A non-empty value text takes its place, so
        // the control is deleted here and would otherwise linger under the parent it was made
        // with.
        if (spec.trailing) spec.trailing->deleteLater();
    } else if (spec.trailing) {
        trailing_ = spec.trailing;
        trailing_->setParent(valueArea_);
        value->addWidget(trailing_, 0, Qt::AlignRight | Qt::AlignVCenter);
    }
    // Without a description the label and value share the width 1 to 2, with one all three parts
    // are equal. In a row 640 wide, 600 remain inside the margins: 200 and 400, or 200 each. A
    // fixed label width is taken off first.
    row->addWidget(valueArea_, spec.description.isEmpty() ? 2 : 1);
}

QString SettingsCardItem::label() const { return label_->text(); }

void SettingsCardItem::setLabel(const QString& label) { label_->setText(label); }
QString SettingsCardItem::valueText() const { return value_ ? value_->text() : QString(); }

// Does nothing on a row with a trailing control; there the text has to be set on the control
// itself.
void SettingsCardItem::setValueText(const QString& value) {
    if (value_) value_->setText(value);
}

void SettingsCardItem::paintEvent(QPaintEvent*) {
    if (divider_) paintBottomDivider(this);
}

// Holds a text or a picture, with an optional arrow at the right. The picture and icon widgets in
// the spec pass into its ownership, and an empty action leaves it without the hand cursor.
SettingCardVal::SettingCardVal(const SettingCardValSpec& spec, QWidget* parent)
    : KeloTapArea(parent), onTap_(spec.onTap) {
    setObjectName(QStringLiteral("SettingCardVal"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(20, 0, 0, 0);
    row->setSpacing(0);
    label_ = keloLabel(spec.text, 14, 400, spec.color.isValid() ? spec.color : KeloColor::text, this);
    label_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(label_);
    if (spec.picture) {
        // The label is hidden rather than left out, so text() and setText() still have a label to
        // work on.
        label_->hide();
        spec.picture->setParent(this);
        row->addWidget(spec.picture, 0, Qt::AlignVCenter);
    }
    if (spec.arrow) {
        row->addSpacing(10);
        // A given icon takes the place of the standard arrow, and is shown only when `arrow` is
        // set.
        arrow_ = spec.icon ? spec.icon : settingsArrow(this);
        arrow_->setParent(this);
        row->addWidget(arrow_, 0, Qt::AlignVCenter);
    } else if (spec.icon) {
        // An icon without `arrow` is not shown, so it is deleted instead of staying behind under
        // its old parent.
        spec.icon->deleteLater();
    }
    if (onTap_) setCursor(Qt::PointingHandCursor);
    setMinimumHeight(44);
}

QString SettingCardVal::text() const { return label_->text(); }
void SettingCardVal::setText(const QString& text) { label_->setText(text); }

void SettingCardVal::tap() {
    if (onTap_) onTap_();
}

// Shows the label it is given and does not look it up in the options, so the caller keeps value
// and label in step.
SettingsPicker::SettingsPicker(const QVariant& value, const QString& label, const Options& options,
                               std::function<void(const QVariant&)> onChange, int itemWidth, QWidget* parent)
    : KeloTapArea(parent), value_(value), options_(options), onChange_(std::move(onChange)), itemWidth_(itemWidth) {
    setObjectName(QStringLiteral("SettingsPicker"));
    setCursor(Qt::PointingHandCursor);
    setMinimumHeight(44);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(100, 0, 0, 0);
    row->setSpacing(0);
    row->addStretch(1);
    label_ = keloLabel(label, 14, 400, KeloColor::text, this);
    label_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(label_);
    row->addSpacing(10);
    row->addWidget(settingsArrow(this), 0, Qt::AlignVCenter);
}

QString SettingsPicker::label() const { return label_->text(); }

// Replaces value, options and label together without calling onChange_, so a page can refresh the
// picker without setting off a save. The next open() uses the new options.
void SettingsPicker::setChoices(const QVariant& value, const QString& label, const Options& options) {
    value_ = value;
    options_ = options;
    label_->setText(label);
}

// Builds the menu from the current options and flags the entry equal to value_: with options 0 and
// 1 and value_ 1, the second is flagged. Choosing an entry only calls onChange_; value and label
// stay as they are until setChoices() is called.
void SettingsPicker::open() {
    QList<KeloMenuEntry> entries;
    for (const auto& [value, text] : options_) {
        const QVariant chosen = value;
        // The entry holds its own copies of the callback and the value, so it does not depend on
        // the picker's members later.
        entries.append({text, value == value_, [onChange = onChange_, chosen] {
                            if (onChange) onChange(chosen);
                        }});
    }
    menu_ = showKeloMenu(this, entries, itemWidth_);
}

SettingsScrollColumn::SettingsScrollColumn(QWidget* parent) : QWidget(parent) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    area_ = new QScrollArea(this);
    area_->setFrameShape(QFrame::NoFrame);
    // Lets the content follow the width of the area. With both scroll bars off, moving the content
    // is left to the touch scrolling set up below.
    area_->setWidgetResizable(true);
    area_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    content_ = new QWidget;
    content_->setObjectName(QStringLiteral("SettingsScrollContent"));
    column_ = new QVBoxLayout(content_);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    // The content is made without a parent; the scroll area takes ownership of it here.
    area_->setWidget(content_);
    keloTouchScroll(area_);
    outer->addWidget(area_);
}

// Starts with the scroll column as the only layout item; keepHeadline() relies on this to tell
// whether something already sits above it.
SettingsScrollPage::SettingsScrollPage(QWidget* parent) : QWidget(parent) {
    outer_ = new QVBoxLayout(this);
    outer_->setContentsMargins(0, 0, 0, 0);
    outer_->setSpacing(0);
    scroll_ = new SettingsScrollColumn(this);
    outer_->addWidget(scroll_, 1);
}

QWidget* SettingsScrollPage::content() const { return scroll_->content(); }

// The first call finds one item, the scroll column, and inserts a headline above it. Later calls
// find two and only change the title, so repeated rebuilds do not pile up headlines. Returns the
// column the rows go into.
QVBoxLayout* SettingsScrollPage::keepHeadline(const QString& title) {
    if (auto* kept = outer_->count() > 1 ? qobject_cast<SettingsCardHeadline*>(outer_->itemAt(0)->widget()) : nullptr)
        kept->setTitle(title);
    else
        outer_->insertWidget(0, new SettingsCardHeadline(title, nullptr, this));
    return scroll_->column();
}

// The title is made empty, because showRows() runs the update function right after making a widget
// and that sets the text.
SettingsRow SettingsScrollPage::titleRow(const QString& key, const QString& title) const {
    return {key, [this] { return new SettingsCardTitle({}, content()); },
            [title](QWidget* w) { static_cast<SettingsCardTitle*>(w)->setTitle(title); }};
}

void SettingsScrollPage::showRows(const QString& title, const QList<SettingsRow>& rows) {
    QVBoxLayout* col = keepHeadline(title);
    // Done on the first call only; otherwise each rebuild would add another stretch and another
    // owner of the same column.
    if (!rows_) {
        col->addStretch(1);
        rows_ = new KeloKeyedChildren(col, this);
    }
    QStringList keys;
    keys.reserve(rows.size());
    // Keys are in the same order as `rows`, so the index passed to the functions below finds the
    // matching row. Those functions hold `rows` by reference and are valid only during this call.
    for (const SettingsRow& row : rows) keys << row.key;
    rows_->update(
        keys,
        [&rows](int i) {
            QWidget* w = rows[i].make();
            // New widgets get the update as well, so the make function need not set texts and both
            // paths end with the same content.
            if (rows[i].update) rows[i].update(w);
            return w;
        },
        [&rows](QWidget* w, int i) {
            if (rows[i].update) rows[i].update(w);
        });
}

}  // namespace kelo

#include "moc_settings_cards.cpp"
