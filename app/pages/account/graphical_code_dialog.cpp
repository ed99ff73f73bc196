/*
 * Shows a captcha picture beside a four-digit input and hands the captcha id and typed code to the
 * opener's callback. The captcha notifier holds the picture data, the typed code and the refresh
 * counter; each of its changed() signals runs rebuild(), which updates only what differs from the
 * values last shown. Typing flows the other way, from the input into the notifier, and confirm()
 * reads the code from there. The callback's verdict then either closes the route or fetches
 * another picture, which in turn empties the input.
 */
#include "pages/account/graphical_code_dialog.h"

#include "i18n/translations.h"
#include "pages/account/widgets/account_parts.h"
#include "widgets/common/kelo_form_input.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_tap_area.h"
#include "widgets/common/kelo_theme.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace kelo {

namespace {

// Wider than the picture by 20, so the fill shows as a 10 pixel margin on the left and right.
constexpr QSize kCaptchaBoxSize{156, 60};
constexpr int kCaptchaBoxRadius = 4;

// The tappable box the picture is drawn in, stretched to 136 × 60.
class CaptchaPictureBox : public KeloTapArea {
public:
    // The image is borrowed from the dialog, which replaces its content in place; a call to
    // update() is then enough to show the new one.
    explicit CaptchaPictureBox(const QImage* picture, QWidget* parent) : KeloTapArea(parent), picture_(picture) {
        setFixedSize(kCaptchaBoxSize);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        KeloTheme::fillRounded(p, QRectF(rect()), kCaptchaBoxRadius, KeloColor::disabledFill);
        // Without a decoded picture the box stays a plain filled area that can still be tapped.
        if (picture_->isNull()) return;
        const QSize s = GraphicalCodeDialog::pictureSize;
        // Centres the picture: (156 - 136) / 2 = 10 from the left and (60 - 60) / 2 = 0 from the
        // top.
        const QRect target((width() - s.width()) / 2, (height() - s.height()) / 2, s.width(), s.height());
        p.drawImage(target, *picture_);
    }

private:
    const QImage* picture_;
};

}  // namespace

// The confirm lambda must not run while the base is being built, since confirm() reads members
// that are initialised after it.
GraphicalCodeDialog::GraphicalCodeDialog(GraphicalCodeConfirm onConfirm, QWidget* parent)
    : KeloAlertCustom({.height = dialogHeight}, {.onConfirm = [this] { confirm(); }}, parent),
      onConfirm_(std::move(onConfirm)),
      captcha_(new GraphicalCodeRepRq(this)) {
    setObjectName(QStringLiteral("GraphicalCodeDialog"));
    auto* body = new QWidget(this);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 4, 0, 0);
    column->setSpacing(8);

    auto* row = new QHBoxLayout;
    row->setSpacing(16);
    input_ = new KeloFormInput({.size = {200, 60},
                                .keyboardType = KeloInputType::number,
                                .integerMode = true,
                                .maxLength = 4,
                                .fontSize = 20},
                               body);
    input_->setFixedSize(200, 60);
    // The typed text itself: a code keeps its leading zeros.
    connect(input_->controller(), &KeloTextController::textChanged, this,
            [this](const QString& text) { captcha_->setTypedCode(text); });
    row->addWidget(input_);
    pictureBox_ = new CaptchaPictureBox(&picture_, body);
    connect(pictureBox_, &KeloTapArea::tapped, this, &GraphicalCodeDialog::refresh);
    row->addWidget(pictureBox_);
    row->addStretch(1);
    column->addLayout(row);

    auto* link = new AccountLink(QString(), 14, body);
    refreshLink_ = link;
    connect(link, &KeloTapArea::tapped, this, &GraphicalCodeDialog::refresh);
    column->addWidget(link, 0, Qt::AlignRight);
    column->addStretch(1);
    setContentWidget(body);

    bindTexts(this, [this, link](const Translations& tr) {
        header()->setTitle(tr.account.login.inputCaptchaTitle);
        input_->field()->setHintText(tr.account.login.inputCaptcha);
        link->setText(tr.account.login.captchaRefresh);
    });
    // Connected before the first refresh() because fetch() emits changed() before it returns.
    connect(captcha_, &Notifier::changed, this, &GraphicalCodeDialog::rebuild);
    refresh();  // every opening shows a fresh captcha
}

void GraphicalCodeDialog::refresh() { captcha_->fetch(); }

// Also runs when a fetch starts or fails. Neither the image data nor the counter has moved then,
// so the picture and the half-typed code stay.
void GraphicalCodeDialog::rebuild() {
    const GetCaptchaResp& c = captcha_->state();
    if (c.imageData != shownImageData_) {
        shownImageData_ = c.imageData;
        // Cleared first, so data that does not decode leaves an empty box and not the previous
        // captcha's picture.
        picture_ = QImage();
        const QByteArray bytes = GraphicalCodeRepRq::pictureBytes(c.imageData);
        if (!bytes.isEmpty()) picture_.loadFromData(bytes);
        pictureBox_->update();
    }
    // The counter is compared apart from the image data, so the input is emptied even if the same
    // picture arrives twice.
    if (captcha_->refreshCount() != shownRefresh_) {
        // A new picture: the input starts again from the (emptied) typed code.
        shownRefresh_ = captcha_->refreshCount();
        input_->controller()->setText(captcha_->typedCode());
    }
}

void GraphicalCodeDialog::confirm() {
    // Ignores the button while a verdict is pending, while the captcha is being replaced, and
    // before the first one has arrived.
    if (submitting_ || captcha_->busy() || captcha_->state().captchaId.isEmpty()) return;
    const QString code = captcha_->typedCode();
    // Measured on the text, so "0042" passes while "42" only brings up the toast.
    if (code.size() < 4) {
        KeloNavigator::showToast(this, t().feedback.invalidCaptcha);
        return;
    }
    if (!onConfirm_) return;
    // Set before the callback runs, so an answer that is ready at once still clears it afterwards.
    submitting_ = true;
    onConfirm_(captcha_->state().captchaId, code).then(this, [this](const GraphicalCodeVerdict& verdict) {
        submitting_ = false;
        finish(verdict);
    });
}

void GraphicalCodeDialog::finish(const GraphicalCodeVerdict& verdict) {
    if (!verdict.close) {
        captcha_->fetch();
        return;
    }
    // Removes this dialog's own route by name of the widget, not whichever route is on top.
    // Without a stack nothing happens.
    if (auto* stack = KeloRouteStack::of(this)) stack->removeRouteOf(this, verdict.result);
}

Future<DialogResult> showGraphicalCodeDialog(const QWidget* context, GraphicalCodeConfirm onConfirm) {
    return toDialogResult(KeloNavigator::showDialog(context, new GraphicalCodeDialog(std::move(onConfirm)),
                                                    {.barrierDismissible = true}));
}

}  // namespace kelo

#include "moc_graphical_code_dialog.cpp"
