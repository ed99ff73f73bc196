#include "widgets/common/kelo_dialog.h"

#include "i18n/translations.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/kelo_touch_scroll.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVariantAnimation>
#include <QVBoxLayout>

#include <algorithm>

namespace kelo {

// ---- KeloDialogLayout

KeloDialogLayout::KeloDialogLayout(int width, int height, QWidget* child, QWidget* parent)
    : QWidget(parent), layout_(new QVBoxLayout(this)) {
    setFixedSize(width, height);
    layout_->setContentsMargins(defaultPadding());
    layout_->setSpacing(0);
    if (child) setChild(child);
}

KeloDialogLayout* KeloDialogLayout::withContainer(QWidget* container, QWidget* parent) {
    const QSize size = container->sizeHint().isValid() ? container->sizeHint() : container->size();
    auto* frame = new KeloDialogLayout(size.width(), size.height(), nullptr, parent);
    frame->drawsFrame_ = false;
    frame->setPadding(QMargins());
    frame->setChild(container);
    return frame;
}

void KeloDialogLayout::setChild(QWidget* child) {
    if (child_ == child) return;
    if (child_) child_->deleteLater();
    child_ = child;
    if (child) layout_->addWidget(child);
}

void KeloDialogLayout::setPadding(const QMargins& padding) { layout_->setContentsMargins(padding); }
QMargins KeloDialogLayout::padding() const { return layout_->contentsMargins(); }

void KeloDialogLayout::setFrameSize(int width, int height) {
    const QSize target(width, height);
    if (!animated_) {
        setFixedSize(target);
        return;
    }
    if (!animation_) {
        animation_ = new QVariantAnimation(this);
        animation_->setDuration(200);
        connect(animation_, &QVariantAnimation::valueChanged, this,
                [this](const QVariant& v) { setFixedSize(v.toSize()); });
    }
    animation_->stop();
    animation_->setStartValue(size());
    animation_->setEndValue(target);
    animation_->start();
}

void KeloDialogLayout::paintEvent(QPaintEvent*) {
    if (!drawsFrame_) return;
    QPainter p(this);
    KeloTheme::fillRounded(p, QRectF(rect()), KeloMetric::dialogRadius, KeloColor::white);
}

// ---- KeloDialogHeader

namespace {
constexpr int kCloseBox = 48;    // the tap area of the close icon
constexpr int kCloseShift = 10;  // the icon sits this far right of its place in the row
}  // namespace

KeloDialogHeader::KeloDialogHeader(const KeloDialogHeaderSpec& spec, QWidget* parent)
    : QWidget(parent),
      spec_(spec),
      title_(new KeloElidedLabel(spec.title, KeloTheme::font(spec.fontSize, 600), KeloColor::text, this)) {
    title_->setProperty("keloElides", true);  // a long title ends with "…"; the close icon stays
    setFixedHeight(KeloMetric::dialogHeaderHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    title_->setAlignment(spec.textAlign);
    if (!spec.hideClose) {
        close_ = new KeloGlyphButton(KeloGlyphs::close, 24, KeloColor::secondaryText, this);
        connect(close_, &KeloGlyphButton::tapped, this, [this] {
            if (spec_.onClose)
                spec_.onClose();
            else
                KeloNavigator::pop(this);
        });
    }
    place();
}

void KeloDialogHeader::setTitle(const QString& title) {
    spec_.title = title;
    title_->setText(title);
}

void KeloDialogHeader::setTitleWidget(QWidget* widget) {
    if (titleWidget_ && titleWidget_ != widget) titleWidget_->deleteLater();
    titleWidget_ = widget;
    if (widget) widget->setParent(this);
    title_->setVisible(!widget);
    if (widget) widget->show();
    place();
}

void KeloDialogHeader::resizeEvent(QResizeEvent*) { place(); }

void KeloDialogHeader::place() {
    const QMargins pad = spec_.padding.value_or(QMargins(20, 0, 20, 0));
    const QRect row = rect().marginsRemoved(QMargins(pad.left(), pad.top(), pad.right(), pad.bottom()));
    const int iconRoom = close_ ? kCloseBox : 0;
    const QRect titleRect(row.x(), row.y(), std::max(0, row.width() - iconRoom), row.height());
    title_->setGeometry(titleRect);
    if (titleWidget_) {
        const int h = std::min(titleRect.height(), titleWidget_->sizeHint().height());
        titleWidget_->setGeometry(titleRect.x(), titleRect.y() + (titleRect.height() - h) / 2, titleRect.width(), h);
    }
    // A header without padding keeps the whole tap area inside it: the part
    // of it beyond the header's edge could neither be seen nor tapped.
    if (close_)
        close_->setGeometry(std::min(row.right() + 1 - kCloseBox + kCloseShift, width() - kCloseBox),
                            row.y() + (row.height() - kCloseBox) / 2, kCloseBox, kCloseBox);
}

// ---- KeloDialogFooter

KeloDialogFooter::KeloDialogFooter(const KeloDialogFooterSpec& spec, QWidget* parent)
    : QWidget(parent), spec_(spec), row_(new QHBoxLayout(this)) {
    setFixedHeight(KeloMetric::dialogFooterHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    row_->setContentsMargins(0, 0, 0, 0);
    row_->setSpacing(0);
    row_->addStretch(1);  // replaced by the leading content when one is set
    // A tap runs the given handler, else closes the dialog without a result.
    using Handler = std::function<void()> KeloDialogFooterSpec::*;
    auto add = [this](KeloButtonType type, int width, bool disabled, Handler handler) {
        auto* b = new KeloButton(
            {.type = type, .size = {width, KeloMetric::dialogButtonHeight}, .fontSize = 14, .disabled = disabled}, this);
        connect(b, &KeloButton::tapped, this, [this, handler] {
            if (spec_.*handler)
                (spec_.*handler)();
            else
                KeloNavigator::pop(this);
        });
        row_->addWidget(b, 0, Qt::AlignVCenter);
        return b;
    };
    if (!spec.hideCancel)
        cancel_ = add(KeloButtonType::outline, spec.cancelWidth, spec.cancelDisabled, &KeloDialogFooterSpec::onCancel);
    if (!spec.hideConfirm) {
        // The gap belongs to the confirm button, also when there is no cancel.
        confirmGap_ = new QSpacerItem(KeloMetric::dialogButtonGap, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
        row_->addSpacerItem(confirmGap_);
        confirm_ = add(KeloButtonType::primary, spec.confirmWidth, spec.confirmDisabled, &KeloDialogFooterSpec::onConfirm);
    }
    retranslate();
    onLocaleChanged(this, [this](const Translations&) { retranslate(); });
}

void KeloDialogFooter::retranslate() {
    const Translations& tr = t();
    // A text longer than the button's width (English) widens the button
    // instead of losing its ends; the leading content gives up the room.
    auto show = [](KeloButton* b, const QString& text, int width) {
        b->setText(text);
        const int needed = keloTextWidth(KeloTheme::font(14), text) + 2 * 12;
        if (needed > width) b->setFixedWidth(needed);
    };
    if (cancel_) show(cancel_, spec_.cancelText.isEmpty() ? tr.common.cancel : spec_.cancelText, spec_.cancelWidth);
    if (confirm_) show(confirm_, spec_.confirmText.isEmpty() ? tr.common.confirm : spec_.confirmText, spec_.confirmWidth);
}

void KeloDialogFooter::setLeading(QWidget* leading) {
    if (leading_ == leading) return;
    QLayoutItem* first = row_->takeAt(0);
    if (first && !first->widget()) delete first;
    if (leading_) leading_->deleteLater();
    leading_ = leading;
    if (leading)
        row_->insertWidget(0, leading, 1);
    else
        row_->insertStretch(0, 1);
}

void KeloDialogFooter::setConfirmDisabled(bool disabled) {
    spec_.confirmDisabled = disabled;
    if (confirm_) confirm_->setButtonDisabled(disabled);
}

void KeloDialogFooter::setCancelDisabled(bool disabled) {
    spec_.cancelDisabled = disabled;
    if (cancel_) cancel_->setButtonDisabled(disabled);
}

void KeloDialogFooter::setTexts(const QString& cancelText, const QString& confirmText) {
    spec_.cancelText = cancelText;
    spec_.confirmText = confirmText;
    retranslate();
}

void KeloDialogFooter::setConfirmHidden(bool hidden) {
    spec_.hideConfirm = hidden;
    if (!confirm_) return;
    confirm_->setVisible(!hidden);
    confirmGap_->changeSize(hidden ? 0 : KeloMetric::dialogButtonGap, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
    row_->invalidate();
}

// ---- KeloAlertCustom

namespace {

// Room kept between an alert grown to the window's height and its edges.
constexpr int kAlertWindowMargin = 20;

}  // namespace

// The message's view: as high as the message at its width, so the frame
// grows with it, and scrolled by touch when the frame gives it less.
class AlertMessageScroll : public QScrollArea {
public:
    explicit AlertMessageScroll(QWidget* parent) : QScrollArea(parent) {
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(true);
        keloTouchScroll(this);
        viewport()->setAutoFillBackground(false);
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Expanding);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return widget() ? widget()->heightForWidth(width) : 0; }
    QSize sizeHint() const override { return QSize(QScrollArea::sizeHint().width(), heightForWidth(width())); }
    QSize minimumSizeHint() const override { return QSize(0, 0); }
};

QFont KeloAlertCustom::contentFont() { return KeloTheme::font(14); }
QColor KeloAlertCustom::contentColor() { return KeloColor::message; }

KeloAlertCustom::KeloAlertCustom(const AlertSpec& spec, KeloAlertActions actions, QWidget* parent)
    : KeloDialogLayout(spec.width > 0 ? spec.width : KeloMetric::alertWidth,
                       spec.height > 0 ? spec.height : KeloMetric::alertHeight, nullptr, parent),
      spec_(spec) {
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    header_ = new KeloDialogHeader({.title = spec.title, .padding = QMargins(), .fontSize = 16, .hideClose = spec.hideClose},
                                   column);
    layout->addWidget(header_);

    auto* body = new QWidget(column);
    body_ = new QVBoxLayout(body);
    body_->setContentsMargins(0, 0, 0, 10);
    body_->setSpacing(0);
    // The message scrolls by touch once the frame has reached the window's
    // height; until then the frame grows with it and nothing scrolls.
    messageScroll_ = new AlertMessageScroll(body);
    auto* message = new QWidget;
    message->setAutoFillBackground(false);
    auto* messageColumn = new QVBoxLayout(message);
    messageColumn->setContentsMargins(0, 0, 0, 0);
    messageColumn->setSpacing(0);
    content_ = new KeloParagraph(spec.content, contentFont(), contentColor(), contentLineHeight, message);
    messageColumn->addWidget(content_);
    messageColumn->addStretch(1);
    messageScroll_->setWidget(message);
    body_->addWidget(messageScroll_, 1);
    body_->addStretch(0);
    layout->addWidget(body, 1);

    // The confirm and cancel actions close with 1 and 0 unless the caller takes over.
    KeloDialogFooterSpec footer{
        .cancelText = spec.cancelText,
        .confirmText = spec.confirmText,
        .hideCancel = spec.hideCancel,
        .hideConfirm = spec.hideConfirm,
    };
    footer.onConfirm = actions.onConfirm ? actions.onConfirm : [this] { KeloNavigator::pop(this, 1); };
    footer.onCancel = actions.onCancel ? actions.onCancel : [this] { KeloNavigator::pop(this, 0); };
    footer_ = new KeloDialogFooter(footer, column);
    layout->addWidget(footer_);

    setChild(column);
    retranslate();
    onLocaleChanged(this, [this](const Translations&) { retranslate(); });
}

namespace {

// The text of `key` in the language of now; without a key, `given`. A key
// the text tree lacks shows itself, so a screen's picture shows the slip.
QString alertText(const TextKey& key, const QString& given) {
    if (key.isEmpty()) return given;
    const std::optional<TextValue> value = t()[key.key];
    if (!value) return key.key;
    const Result<QString> text = value->call(key.args);
    return text ? *text : key.key;
}

}  // namespace

void KeloAlertCustom::retranslate() {
    // A title given as a text is the caller's to change.
    if (!spec_.titleKey.isEmpty())
        header_->setTitle(alertText(spec_.titleKey, spec_.title));
    else if (spec_.title.isEmpty())
        header_->setTitle(t().common.tip);
    if (!spec_.contentKey.isEmpty()) content_->setText(alertText(spec_.contentKey, spec_.content));
    // The footer follows a switch by itself for the default texts; keyed
    // ones are set on its buttons after it.
    if (!spec_.cancelKey.isEmpty() || !spec_.confirmKey.isEmpty())
        footer_->setTexts(alertText(spec_.cancelKey, spec_.cancelText), alertText(spec_.confirmKey, spec_.confirmText));
    fitMessage();
}

void KeloAlertCustom::fitMessage() {
    // A message longer than the height given (a text of the back-end's, a
    // language whose words wrap more) makes the frame taller, never cut; but
    // only up to the window, so that Confirm stays on screen: beyond that the
    // message scrolls, its view a whole number of lines high.
    if (contentWidget_ || !child()) return;
    const int frameWidth = spec_.width > 0 ? spec_.width : KeloMetric::alertWidth;
    const int given = spec_.height > 0 ? spec_.height : KeloMetric::alertHeight;
    const QMargins pad = padding();
    const int needed = child()->layout()->totalHeightForWidth(frameWidth - pad.left() - pad.right()) + pad.top() + pad.bottom();
    int height = std::max(given, needed);
    if (const QWidget* room = parentWidget(); room && !isWindow() && height > room->height() - 2 * kAlertWindowMargin) {
        const int most = std::max(given, room->height() - 2 * kAlertWindowMargin);
        const int messageHeight = content_->heightForWidth(frameWidth - pad.left() - pad.right());
        const int view = messageHeight - (needed - most);
        const int line = int(contentLineHeight);
        height = most - (view > line ? view % line : 0);
    }
    setFrameSize(frameWidth, height);
}

bool KeloAlertCustom::event(QEvent* event) {
    // The window's height bounds the frame: watch the widget it is shown in.
    if (event->type() == QEvent::ParentAboutToChange && parentWidget()) parentWidget()->removeEventFilter(this);
    if (event->type() == QEvent::ParentChange) {
        if (parentWidget()) parentWidget()->installEventFilter(this);
        fitMessage();
    }
    return KeloDialogLayout::event(event);
}

bool KeloAlertCustom::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) fitMessage();
    return KeloDialogLayout::eventFilter(watched, event);
}

void KeloAlertCustom::setContentWidget(QWidget* content) {
    if (contentWidget_ == content) return;
    if (contentWidget_) contentWidget_->deleteLater();
    contentWidget_ = content;
    messageScroll_->setVisible(!content);
    if (!content) {
        body_->setContentsMargins(0, 0, 0, 10);
        body_->setStretch(body_->count() - 1, 0);
        fitMessage();
        return;
    }
    // A given content widget takes the body's height it needs, without the
    // message's margin, and what it leaves stays empty under it. One that
    // grows (a scroll area, whose size hint tells neither its content's
    // height nor a row shown later) takes the whole body: sharing it with
    // the stretch would cut its rows off halfway down.
    body_->setContentsMargins(0, 0, 0, 0);
    const bool grows = content->sizePolicy().verticalPolicy() & QSizePolicy::ExpandFlag;
    body_->insertWidget(0, content, grows ? 1 : 0);
    body_->setStretch(body_->count() - 1, grows ? 0 : 1);
}

void KeloAlertCustom::setFooterLeading(QWidget* leading) { footer_->setLeading(leading); }

QScrollArea* KeloAlertCustom::messageScroll() const { return messageScroll_; }

Future<DialogResult> showKeloAlert(const QWidget* context, const AlertSpec& spec, KeloAlertActions actions) {
    return toDialogResult(KeloNavigator::showDialog(context, new KeloAlertCustom(spec, std::move(actions))));
}

Future<DialogResult> showKeloDialog(const QWidget* context, const QString& content, const QString& title) {
    AlertSpec spec;
    spec.title = title;
    spec.content = content;
    spec.height = 180;
    return showKeloAlert(context, spec);
}

// ---- KeloAlert

namespace {

constexpr int kIosWidth = 270;
constexpr int kIosActionHeight = 44;
constexpr qreal kIosRadius = 14;

// One action of the iOS-style alert: a label over the full cell.
class IosAction : public KeloTapArea {
public:
    IosAction(const QColor& color, int weight, std::function<void()> onTap, QWidget* parent)
        : KeloTapArea(parent), color_(color), onTap_(std::move(onTap)) {
        setFont(KeloTheme::font(17, weight));
        setFixedHeight(kIosActionHeight);
        setCursor(Qt::PointingHandCursor);
    }
    void setText(const QString& text) {
        text_ = text;
        update();
    }
    const QString& text() const { return text_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        if (isPressed()) p.fillRect(rect(), QColor(0, 0, 0, 20));
        p.setPen(color_);
        p.drawText(rect(), Qt::AlignCenter, keloElide(font(), text_, width() - 16));
    }
    void onTap() override {
        if (onTap_) onTap_();
    }

private:
    QColor color_;
    std::function<void()> onTap_;
    QString text_;
};

}  // namespace

KeloAlert::KeloAlert(const KeloIosAlertSpec& spec, QWidget* parent) : QWidget(parent), spec_(spec) {
    setFixedWidth(kIosWidth);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* texts = new QWidget(this);
    auto* textLayout = new QVBoxLayout(texts);
    textLayout->setContentsMargins(16, 20, 16, 20);
    textLayout->setSpacing(4);
    auto* title = new KeloParagraph(spec.title, KeloTheme::font(17, 600), QColor(0, 0, 0), 22, texts);
    title->setObjectName(QStringLiteral("title"));
    title->setAlignment(Qt::AlignHCenter);
    textLayout->addWidget(title);
    if (!spec.msg.isEmpty()) {
        auto* msg = new KeloParagraph(spec.msg, KeloTheme::font(13), QColor(0, 0, 0), 18, texts);
        msg->setObjectName(QStringLiteral("msg"));
        msg->setAlignment(Qt::AlignHCenter);
        textLayout->addWidget(msg);
    }
    layout->addWidget(texts);

    auto* actions = new QWidget(this);
    actions->setFixedHeight(kIosActionHeight + 1);
    auto* row = new QHBoxLayout(actions);
    row->setContentsMargins(0, 1, 0, 0);
    row->setSpacing(1);
    // Each action closes the alert first, then tells the caller.
    auto* cancel = new IosAction(KeloColor::iosBlue, 400, [this] {
        KeloNavigator::pop(this, 0);
        if (spec_.onCancel) spec_.onCancel();
    }, actions);
    auto* confirm = new IosAction(KeloColor::iosRed, 400, [this] {
        KeloNavigator::pop(this, 1);
        if (spec_.onConfirm) spec_.onConfirm();
    }, actions);
    cancel_ = cancel;
    confirm_ = confirm;
    row->addWidget(cancel, 1);
    row->addWidget(confirm, 1);
    layout->addWidget(actions);

    retranslate();
    onLocaleChanged(this, [this](const Translations&) { retranslate(); });
    adjustSize();
}

void KeloAlert::retranslate() {
    const Translations& tr = t();
    static_cast<IosAction*>(cancel_)->setText(spec_.cancelText.isEmpty() ? tr.common.cancel : spec_.cancelText);
    static_cast<IosAction*>(confirm_)->setText(spec_.confirmText.isEmpty() ? tr.common.confirm : spec_.confirmText);
}

void KeloAlert::paintEvent(QPaintEvent*) {
    QPainter p(this);
    KeloTheme::fillRounded(p, QRectF(rect()), kIosRadius, KeloColor::iosAlertFill);
    // Hairlines above the actions and between them.
    p.setPen(QPen(KeloColor::iosAlertLine, 1));
    const int top = height() - kIosActionHeight - 1;
    p.drawLine(QPointF(0, top + 0.5), QPointF(width(), top + 0.5));
    const qreal mid = cancel_->geometry().right() + 1.5;
    p.drawLine(QPointF(mid, top), QPointF(mid, height()));
}

Future<DialogResult> showKeloIosAlert(const QWidget* context, const KeloIosAlertSpec& spec) {
    return toDialogResult(KeloNavigator::showDialog(context, new KeloAlert(spec)));
}

}  // namespace kelo

#include "moc_kelo_dialog.cpp"
