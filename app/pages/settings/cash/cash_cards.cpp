/*
 * Provides the cards, radio rows and button face that settings pages are put together from. A tap
 * on a card or an option goes to the callback given at construction and changes no selection here;
 * the mark moves when the owner calls setSelected() or setValue(). Texts can be replaced in place,
 * for example after a change of language, so the widgets and their selection stay.
 */
#include "pages/settings/cash/cash_cards.h"

#include "i18n/locale_settings.h"
#include "widgets/common/kelo_checkbox.h"
#include "widgets/common/kelo_image.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace kelo {

using namespace Qt::StringLiterals;

namespace {
// The selected colours are what a card reaches at `look_` 1; kBorder and white are what it shows
// at 0.
const QColor kSelectedBorder{0x53, 0x69, 0xF8};
const QColor kSelectedFill{0xEE, 0xF0, 0xFE};
const QColor kBorder{0xD5, 0xD6, 0xDB};
}  // namespace

// For the name "card" this gives assets/images/settings/card.png in Chinese and card.en.png in any
// other locale. The locale is read at the call, so the path has to be asked for again after the
// language changes.
QString settingsImage(const QString& name) {
    const bool zh = LocaleSettings::instance().currentLocale() == AppLocale::zh;
    return u"assets/images/settings/"_s + name + (zh ? QString() : u".en"_s) + u".png"_s;
}

// `child` must not be null, and the card becomes its parent. With an empty subtitle no label is
// made.
SettingBigCard::SettingBigCard(const QString& title, const QString& subtitle, QWidget* child, QWidget* parent)
    : QWidget(parent) {
    setObjectName(u"SettingBigCard"_s);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 16, 20, 20);
    column->setSpacing(6);
    title_ = keloLabel(title, 16, 600, KeloColor::text, this);
    column->addWidget(title_);
    if (!subtitle.isEmpty()) {
        subtitle_ = keloLabel(subtitle, 14, 400, KeloColor::secondaryText, this);
        subtitle_->setWordWrap(true);
        column->addWidget(subtitle_);
    }
    column->addSpacing(10);
    child->setParent(this);
    column->addWidget(child);
}

void SettingBigCard::setTexts(const QString& title, const QString& subtitle) {
    title_->setText(title);
    // A card built without a subtitle has no label for one, so a subtitle given later is dropped.
    if (subtitle_) subtitle_->setText(subtitle);
}

void SettingBigCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(KeloColor::white);
    p.drawRoundedRect(QRectF(rect()), 8, 8);
}

// `selected_` is the chosen state, `look_` the drawn one between 0 and 1. Both start at the same
// end, so a new card appears in its final colours without a fade.
SettingBigCardItem::SettingBigCardItem(const SettingBigCardItemSpec& spec, QWidget* parent)
    : KeloTapArea(parent), onTap_(spec.onTap), selected_(spec.selected), look_(spec.selected ? 1 : 0) {
    setObjectName(u"SettingBigCardItem"_s);
    setFixedSize(spec.size);
    setCursor(Qt::PointingHandCursor);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(4);
    title_ = keloLabel(spec.title, 14, 600, KeloColor::text, this);
    title_->setWordWrap(true);
    column->addWidget(title_);
    if (!spec.subtitle.isEmpty()) {
        subtitle_ = keloLabel(spec.subtitle, 12, 400, KeloColor::secondaryText, this);
        subtitle_->setWordWrap(true);
        column->addWidget(subtitle_);
    }
    column->addStretch(1);
    picture_ = new KeloImage({.thumb = spec.picture, .width = qreal(spec.pictureSize.width()),
                                   .height = qreal(spec.pictureSize.height()), .fit = KeloBoxFit::fill,
                                   .exactSize = true},
                                  this);
    // Lets a press on the picture land on the card.
    picture_->setAttribute(Qt::WA_TransparentForMouseEvents);
    column->addWidget(picture_, 0, Qt::AlignHCenter | Qt::AlignBottom);
    anim_ = new QVariantAnimation(this);
    anim_->setDuration(200);
    // Each step of the animation stores the drawn position and asks for a repaint; paintEvent()
    // does the blending.
    connect(anim_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        look_ = v.toReal();
        update();
    });
}

QString SettingBigCardItem::title() const { return title_->text(); }

void SettingBigCardItem::setTexts(const QString& title, const QString& subtitle, const QString& picture) {
    title_->setText(title);
    if (subtitle_) subtitle_->setText(subtitle);
    picture_->setThumb(picture);
}

// Setting the current state again returns early, so a running fade is not restarted.
void SettingBigCardItem::setSelected(bool selected) {
    if (selected_ == selected) return;
    selected_ = selected;
    anim_->stop();
    // Starting from the drawn position avoids a jump when the choice flips midway: a card
    // deselected at 0.4 fades from 0.4 to 0, again in 200 ms.
    anim_->setStartValue(look_);
    anim_->setEndValue(selected ? 1.0 : 0.0);
    if (isVisible())
        anim_->start();
    else {
        // A hidden card has no fade to show, so it goes straight to the end position and is right
        // when it next appears.
        look_ = selected ? 1 : 0;
        update();
    }
}

// Follows the chosen state, so during a fade it already gives the final colour and not the blended
// one being drawn.
QColor SettingBigCardItem::borderColor() const { return selected_ ? kSelectedBorder : kBorder; }

void SettingBigCardItem::tap() {
    if (onTap_) onTap_();
}

void SettingBigCardItem::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(KeloTheme::blend(kBorder, kSelectedBorder, look_), 1));
    p.setBrush(KeloTheme::blend(KeloColor::white, kSelectedFill, look_));
    // A pen 1 wide is centred on its path, so the outline is moved in by half a pixel: at a width
    // of 100 it runs from 0.5 to 99.5 and the stroke stays within the card.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
}

namespace {

// One option of a radio row: the mark, two spaces, the label.
KeloTapArea* radioOption(const QString& label, bool selected, KeloRadioCircle** mark, QLabel** text, QWidget* parent) {
    // The mark and the label are handed back through `mark` and `text`, which must not be null;
    // the groups keep them to update the option later.
    auto* option = new KeloTapArea(parent);
    option->setObjectName(u"SettingsRadioOption"_s);
    option->setCursor(Qt::PointingHandCursor);
    // Makes the area to tap taller than the mark and the text need.
    option->setMinimumHeight(44);
    auto* row = new QHBoxLayout(option);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    *mark = new KeloRadioCircle(selected, std::nullopt, option);
    row->addWidget(*mark, 0, Qt::AlignVCenter);
    *text = keloLabel(u"  "_s + label, 14, 400, QColor(0x4E, 0x59, 0x69), option);
    row->addWidget(*text);
    return option;
}

}  // namespace

// The values are the positions: 0 is the left option, 1 the right. Any other value marks neither.
DoubleRadioGroup::DoubleRadioGroup(const QString& left, const QString& right, qint64 value,
                                   std::function<void(qint64)> onChange, QWidget* parent)
    : QWidget(parent) {
    setObjectName(u"DoubleRadioGroup"_s);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(32);
    row->addStretch(1);
    const QString labels[2] = {left, right};
    for (int i = 0; i < 2; ++i) {
        KeloTapArea* option = radioOption(labels[i], value == i, &marks_[i], &labels_[i], this);
        // Each option keeps its own copy of the callback and of its index, as both outlive this
        // constructor.
        connect(option, &KeloTapArea::tapped, this, [onChange, i] {
            if (onChange) onChange(i);
        });
        row->addWidget(option);
    }
}

void DoubleRadioGroup::setValue(qint64 value) {
    for (int i = 0; i < 2; ++i) marks_[i]->setSelected(value == i);
}

void DoubleRadioGroup::setLabels(const QString& left, const QString& right) {
    // The two spaces are the gap after the mark, since the option's layout has no spacing; they
    // must be put back with every new text.
    labels_[0]->setText(u"  "_s + left);
    labels_[1]->setText(u"  "_s + right);
}

// Unlike the pair above, the options carry values of their own. `values_`, `options_`, `marks_`
// and `labels_` run in parallel, so one index means the same option in each.
SettingsRadioRow::SettingsRadioRow(const QList<QPair<qint64, QString>>& options, qint64 value,
                                   std::function<void(qint64)> onChoose, QWidget* parent)
    : QWidget(parent), values_(options), onChoose_(std::move(onChoose)) {
    setObjectName(u"SettingsRadioRow"_s);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(32);
    row->addStretch(1);
    for (const auto& [v, label] : options) {
        KeloRadioCircle* mark = nullptr;
        QLabel* text = nullptr;
        KeloTapArea* option = radioOption(label, v == value, &mark, &text, this);
        labels_.append(text);
        // A plain copy, so the lambda does not depend on the caller's list.
        const qint64 chosen = v;
        connect(option, &KeloTapArea::tapped, this, [this, chosen] { choose(chosen); });
        options_.append(option);
        marks_.append(mark);
        row->addWidget(option);
    }
}

// With options 5, 10 and 15, a value of 10 marks the second and clears the others; 7 matches none
// and clears all three.
void SettingsRadioRow::setValue(qint64 value) {
    for (int i = 0; i < marks_.size(); ++i) marks_[i]->setSelected(values_[i].first == value);
}

void SettingsRadioRow::setLabels(const QStringList& labels) {
    // Stops at the shorter list: options without a new label keep their old text, and surplus
    // labels are ignored.
    for (int i = 0; i < labels_.size() && i < labels.size(); ++i) labels_[i]->setText(u"  "_s + labels[i]);
}

// Reports the value and leaves the marks alone, so the owner can decline a choice by not calling
// setValue().
void SettingsRadioRow::choose(qint64 value) {
    if (onChoose_) onChoose_(value);
}

SettingsBtnItem::SettingsBtnItem(const QString& label, const QColor& color, QWidget* parent)
    : QWidget(parent), label_(label), color_(color) {
    setObjectName(u"SettingsBtnItem"_s);
    setFixedSize(86, 35);
}

void SettingsBtnItem::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(color_);
    p.drawRoundedRect(QRectF(rect()), 4, 4);
    QFont f = font();
    f.setPixelSize(14);
    // The label is fitted to 86 - 8 = 78 pixels, which leaves 4 free at each side when it is
    // centred. This is done at each paint, from the widget's current font.
    f = keloFitFont(f, label_, width() - 8, 10);
    p.setFont(f);
    p.setPen(KeloColor::white);
    p.drawText(rect(), Qt::AlignCenter, label_);
}

}  // namespace kelo

#include "moc_cash_cards.cpp"
