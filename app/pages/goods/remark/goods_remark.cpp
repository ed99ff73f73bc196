/*
 * Shows a goods line's remark, lets it be edited in a dialog, and draws the small corner tag on
 * goods cards. The remark text comes from the spec when it carries one, otherwise from the sale's
 * remark map, looked up by the line's uuid. A tap on an editable line opens the dialog, whose
 * confirmed text is written back to that map under the same uuid, and the line then refreshes. The
 * dialog fills its quick remark chips and hint from the settings, found through the provider scope
 * of the widget it is given. The tag stands apart from this and follows its parent's size through
 * an event filter.
 */
#include "pages/goods/remark/goods_remark.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/checkstand/local/order_remark_config.h"
#include "provider/app_wide/app_state_providers.h"
#include "provider/provider_scope.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_icon.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_text_controller.h"
#include "widgets/common/kelo_text_field.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/kelo_touch_scroll.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

#include <memory>

namespace kelo {

using namespace Qt::StringLiterals;

namespace {

// Scans the map for the uuid and returns the first match. Without a scope, with an empty uuid or
// with no entry the result is an empty string, so callers can't tell "no entry" from "empty
// remark".
QString mapEntry(const QWidget* from, const QString& uuid) {
    ProviderScope* scope = ProviderScope::of(from);
    if (!scope || uuid.isEmpty()) return {};
    for (const auto& [key, value] : scope->read(orderRemarkConfigRpProvider)->state())
        if (key == uuid) return value;
    return {};
}

}  // namespace

// ---- GoodsRemark

GoodsRemark::GoodsRemark(const GoodsRemarkSpec& spec, QWidget* parent) : QWidget(parent), spec_(spec) {
    setObjectName(u"GoodsRemark"_s);
    auto* row = new QHBoxLayout(this);
    row->setSpacing(0);
    auto* label = keloLabel(t().goods.remark.labelWithColon, 12, 400, KeloColor::secondaryText, this);
    label->setFixedWidth(50);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    row->addWidget(label, 0, Qt::AlignTop);
    bindTexts(this, [label](const Translations& tr) { label->setText(tr.goods.remark.labelWithColon); });
    text_ = keloLabel({}, 12, 400, spec.textColor, this);
    text_->setObjectName(u"goodsRemarkText"_s);
    text_->setMinimumWidth(0);
    text_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    text_->setProperty("keloElides", true);
    row->addWidget(text_, 0, Qt::AlignTop);
    // Starts at zero width and doubles as the anchor behind which applySpec inserts the edit icon,
    // so it must be in the row before applySpec runs.
    iconGap_ = new QSpacerItem(0, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
    row->addItem(iconGap_);
    row->addStretch(1);
    // The map's entry is followed while the spec names no text of its own.
    if (ProviderScope* scope = ProviderScope::of(parent))
        connect(scope->read(orderRemarkConfigRpProvider), &Notifier::changed, this, [this] {
            if (!spec_.remark) refresh();
        });
    applySpec();
}

void GoodsRemark::setSpec(const GoodsRemarkSpec& spec) {
    spec_ = spec;
    applySpec();
}

// Brings the built widgets in line with spec_, so the constructor and setSpec can share it. It
// ends in refresh because the eliding depends on the new width and line count.
void GoodsRemark::applySpec() {
    auto* row = static_cast<QHBoxLayout*>(layout());
    row->setContentsMargins(0, int(spec_.marginTop), 0, 0);
    text_->setWordWrap(spec_.maxLines > 1);
    text_->setMaximumWidth(int(spec_.maxWidth));
    // The height cap cuts a wrapped text after maxLines lines of the 12 px font.
    text_->setMaximumHeight(spec_.maxLines * QFontMetrics(KeloTheme::font(12)).lineSpacing());
    // The icon is built the first time a spec is editable and afterwards only shown or hidden, so
    // switching specs back and forth never adds a second one.
    if (spec_.editable && !icon_) {
        icon_ = new KeloIconView(KeloIcon::remarkEdit, 16, KeloColor::secondaryText, this);
        row->insertWidget(row->indexOf(iconGap_) + 1, icon_, 0, Qt::AlignTop);
    }
    if (icon_) icon_->setVisible(spec_.editable);
    iconGap_->changeSize(spec_.editable ? 12 : 0, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
    // A spacer's changeSize has no effect on a layout already worked out until that layout is
    // invalidated.
    row->invalidate();
    // 50 is the label's fixed width and 28 the 12 gap plus the 16 icon. With maxWidth 200 an
    // editable line may be 278 wide, a read-only one 250.
    setMaximumWidth(50 + int(spec_.maxWidth) + (spec_.editable ? 28 : 0));
    refresh();
}

// A remark present in the spec wins even when it is an empty string; the map is asked only when
// the spec has none.
QString GoodsRemark::shownText() const { return spec_.remark ? *spec_.remark : mapEntry(this, spec_.uuid); }

void GoodsRemark::refresh() {
    const QString text = shownText();
    QString shown = text;
    // A single line doesn't wrap, so it is cut here with an ellipsis at maxWidth. Longer specs
    // keep the full text and rely on wrapping and the height cap.
    if (spec_.maxLines <= 1) shown = QFontMetrics(KeloTheme::font(12)).elidedText(text, Qt::ElideRight, int(spec_.maxWidth));
    text_->setText(shown);
    // Only the text is hidden when there is no remark; the label and the edit icon stay, so a
    // first remark can still be entered.
    text_->setVisible(!text.isEmpty());
}

// An editable line takes its taps: the goods line around it (a bag row opens
// its edit dialog on a tap) never sees them. A read-only one lets them through.
void GoodsRemark::mousePressEvent(QMouseEvent* event) {
    // Accepting the press is also what makes Qt deliver the matching release to this widget, where
    // the dialog is opened.
    if (spec_.editable) event->accept();
    else event->ignore();
}

void GoodsRemark::mouseReleaseEvent(QMouseEvent* event) {
    if (!spec_.editable) return event->ignore();
    event->accept();
    // Sliding off the line before letting go cancels the tap.
    if (rect().contains(event->position().toPoint())) openDialog();
}

void GoodsRemark::openDialog() {
    if (!spec_.editable) return;
    QPointer<GoodsRemark> self(this);
    // The uuid is copied now because setSpec may give this line another goods while the dialog is
    // open; the answer must go to the goods it was opened for.
    const QString uuid = spec_.uuid;
    ProviderScope* scope = ProviderScope::of(this);
    if (!scope) return;
    // The goods line may be drawn anew while the dialog is open (the bag
    // redraws its rows): the dialog is opened over the window and the sale's
    // remark map takes the answer, so the remark does not go with the line.
    auto* remarks = scope->read(orderRemarkConfigRpProvider);
    openGoodsRemarkDialog(window(), shownText(), spec_.isTempGoods).then(remarks, [self, uuid, remarks](const std::optional<QString>& text) {
        // No value means the dialog closed without a confirm, and the map stays as it was. A
        // confirmed empty text does have a value and is stored.
        if (!text) return;
        remarks->set(*text, uuid);
        if (self) self->refresh();
    });
}

// ---- the dialog

GoodsRemarkSource goodsRemarkSource(const QWidget* from, bool isTempGoods) {
    // Temporary goods use their own quick remarks and hint only while their remark setting is on;
    // otherwise they share the order setting's with ordinary goods. Settings that are absent
    // become an empty list and an empty hint.
    ProviderScope* scope = ProviderScope::of(from);
    if (!scope) return {};
    const auto& temp = scope->read(temporaryGoodsSettingRpProvider)->state();
    if (isTempGoods && temp.remarkOpen) return {temp.defaultRemarkArr, temp.defaultRemark};
    const OrderSettingModel& order = scope->read(generalSettingRpProvider)->state().orderSetting;
    return {order.orderGoodsRemark.value_or(QList<QString>{}), order.orderGoodsRemarkDefault.value_or(QString())};
}

// Estimates the width without font metrics: 24 in all for the sides, 14 for a character in U+4E00
// to U+9FA5 and 7 for any other. Two such Chinese characters followed by "ab" give 24 + 28 + 14 =
// 66. Full-width punctuation lies outside that range and counts 7.
int goodsRemarkChipWidth(const QString& text) {
    int width = 24;
    for (QChar c : text) width += (c.unicode() >= 0x4E00 && c.unicode() <= 0x9FA5) ? 14 : 7;
    return width;
}

namespace {

class RemarkInputBox : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(KeloColor::fieldBorder, 1));
        p.setBrush(KeloColor::white);
        // The half pixel inset centres the 1 px pen on the pixel grid, so the border stays sharp
        // and inside the widget.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    }
};

}  // namespace

GoodsRemarkDialog::GoodsRemarkDialog(const QString& remark, bool isTempGoods, QWidget* parent) : QWidget(parent) {
    setObjectName(u"GoodsRemarkDialog"_s);
    // The settings are read once, through the parent's scope, so the parent must already sit under
    // a provider scope; without one there are no chips and no hint.
    const GoodsRemarkSource source = goodsRemarkSource(parent, isTempGoods);
    remarks_ = source.quickRemarks;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 0, 24, 0);
    column->setSpacing(0);
    auto* header = new KeloDialogHeader({.title = t().goods.remark.enterGoodsRemark, .padding = QMargins(), .fontSize = 16}, this);
    column->addWidget(header);
    bindTexts(this, [header](const Translations& tr) { header->setTitle(tr.goods.remark.enterGoodsRemark); });
    auto* box = new RemarkInputBox(this);
    box->setFixedSize(552, 90);
    auto* boxLayout = new QVBoxLayout(box);
    boxLayout->setContentsMargins(12, 11, 12, 11);
    field_ = new KeloTextField({.decoration = {.hintText = source.hint}, .maxLines = 3, .maxLength = kGoodsRemarkMaxLength}, box);
    field_->setObjectName(u"goodsRemarkField"_s);
    // A stored remark longer than the limit is cut before it reaches the field.
    field_->controller()->setText(remark.left(kGoodsRemarkMaxLength));
    boxLayout->addWidget(field_);
    column->addWidget(box);
    column->addSpacing(10);
    auto* strip = new QScrollArea(this);
    strip->setFixedSize(552, 30);
    strip->setFrameShape(QFrame::NoFrame);
    strip->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    keloTouchScroll(strip);
    auto* chipsRow = new QWidget;
    auto* chipsLayout = new QHBoxLayout(chipsRow);
    chipsLayout->setContentsMargins(0, 0, 0, 0);
    chipsLayout->setSpacing(8);
    for (int i = 0; i < remarks_.size(); ++i) {
        auto* chip = new KeloButton({.text = remarks_[i], .size = {goodsRemarkChipWidth(remarks_[i]), 30}, .fontSize = 14}, chipsRow);
        chip->setObjectName(u"goodsRemarkChip"_s);
        // The chip carries its index into remarks_, which is filled above and not changed
        // afterwards, so the two stay in step.
        connect(chip, &KeloTapArea::tapped, this, [this, i] { tapChip(i); });
        chipsLayout->addWidget(chip);
        chips_ << chip;
    }
    chipsLayout->addStretch(1);
    // The scroll area takes ownership of chipsRow here, which is why it was made without a parent.
    strip->setWidget(chipsRow);
    column->addWidget(strip);
    column->addStretch(1);
    column->addWidget(new KeloDialogFooter({.onConfirm = [this] { confirm(); }}, this));
}

// Appends the quick remark to the end of the text, whole or not at all: a result over the limit
// leaves the field as it was and shows a toast, one exactly at the limit is taken.
void GoodsRemarkDialog::tapChip(int index) {
    if (index < 0 || index >= remarks_.size()) return;
    const QString next = field_->text() + remarks_[index];
    if (next.size() > kGoodsRemarkMaxLength) {
        KeloNavigator::showToast(this, t().goods.remark.tooLong);
        return;
    }
    field_->controller()->setText(next);
}

void GoodsRemarkDialog::confirm() { KeloNavigator::pop(this, field_->text()); }

Future<std::optional<QString>> openGoodsRemarkDialog(QWidget* from, const QString& remark, bool isTempGoods) {
    auto* frame = new KeloDialogLayout(600, 262);
    frame->setPadding(QMargins());
    frame->setObjectName(u"goodsRemarkFrame"_s);
    // The dialog gets "from" as its parent because its constructor looks up the settings through
    // it, before the frame is shown.
    frame->setChild(new GoodsRemarkDialog(remark, isTempGoods, from));
    return KeloNavigator::showDialog(from, frame).map([](const QVariant& v) -> std::optional<QString> {
        // Only confirm pops a string, so any other result is read as a dismissal. The type is
        // tested rather than the content, which keeps a confirmed empty remark apart from a
        // cancel.
        if (v.typeId() != QMetaType::QString) return std::nullopt;
        return v.toString();
    });
}

// ---- GoodsTag

GoodsTag::GoodsTag(const QString& text, const QColor& color, qint64 cardType, QWidget* parent)
    : QWidget(parent), text_(text), color_(color), cardType_(cardType) {
    setObjectName(u"GoodsTag"_s);
    setFixedSize(20, 20);
    // Taps on the tag go through to the card beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // The parent's resizes are watched because a tag at the right edge has to move along with it.
    if (parent) parent->installEventFilter(this);
    place();
}

void GoodsTag::setText(const QString& text) {
    if (text == text_) return;
    text_ = text;
    update();
}

// Keeps 1 px from the card's edges. In a parent 120 wide, card type 1 starts at x = 120 - 1 - 20 =
// 99; other types start at x = 1.
QRectF GoodsTag::boxIn(qreal parentWidth, qint64 cardType) {
    if (cardType == 1) return {parentWidth - 1 - 20, 1, 20, 20};
    return {1, 1, 20, 20};
}

// Works on any painter and box, and the save and restore leave the caller's pen, font and hints as
// they were.
void GoodsTag::paint(QPainter& p, const QRectF& box, const QString& text, const QColor& color, qint64 cardType) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const qreal r = 4;
    QPainterPath path;
    // Two opposite corners rounded: top-left and bottom-right (0), top-right and bottom-left (1), none otherwise.
    const bool tl = cardType == 0, br = cardType == 0, tr = cardType == 1, bl = cardType == 1;
    path.moveTo(box.left() + (tl ? r : 0), box.top());
    path.lineTo(box.right() - (tr ? r : 0), box.top());
    // Each rounded corner is a curve with the box's own corner as its control point, running
    // between points 4 px away on either side. Square corners skip the curve and the lines meet
    // there.
    if (tr) path.quadTo(box.topRight(), {box.right(), box.top() + r});
    path.lineTo(box.right(), box.bottom() - (br ? r : 0));
    if (br) path.quadTo(box.bottomRight(), {box.right() - r, box.bottom()});
    path.lineTo(box.left() + (bl ? r : 0), box.bottom());
    if (bl) path.quadTo(box.bottomLeft(), {box.left(), box.bottom() - r});
    path.lineTo(box.left(), box.top() + (tl ? r : 0));
    if (tl) path.quadTo(box.topLeft(), {box.left() + r, box.top()});
    path.closeSubpath();
    p.fillPath(path, color);
    p.setPen(KeloColor::onPrimary);
    p.setFont(KeloTheme::font(12));
    p.drawText(box, Qt::AlignCenter, text);
    p.restore();
}

void GoodsTag::place() {
    if (!parentWidget()) return;
    const QRectF box = boxIn(parentWidget()->width(), cardType_);
    // For card types other than 0 and 1 the x set from outside is kept and only y is fixed at 1.
    move(cardType_ == 0 || cardType_ == 1 ? int(box.left()) : x(), 1);
    raise();
}

bool GoodsTag::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) place();
    // The event is passed on, so the parent still handles its own resize.
    return QWidget::eventFilter(watched, event);
}

void GoodsTag::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The box starts at 0, 0 because place has already moved the widget itself to its spot on the
    // card.
    paint(p, QRectF(0, 0, 20, 20), text_, color_, cardType_);
}

}  // namespace kelo

#include "moc_goods_remark.cpp"
