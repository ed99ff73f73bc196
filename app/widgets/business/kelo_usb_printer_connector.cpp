/*
 * Asks which type a detected USB printer has and returns the answer as a future. A tap on a type
 * button runs select, which keeps selected_ and the look of both buttons in step; Confirm pops the
 * dialog with selected_ as an int. showKeloUsbPrinterConnector turns that int back into the enum,
 * and a dialog closed without an answer into an empty optional.
 */
#include "widgets/business/kelo_usb_printer_connector.h"

#include "i18n/translations.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_checkbox.h"
#include "widgets/common/kelo_image.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_tap_area.h"
#include "widgets/common/kelo_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace kelo {

namespace {

const QColor kUnselectedBorder{0xD5, 0xD6, 0xDB};
const QColor kUnselectedText{0x27, 0x2E, 0x3B};

// One of the two type buttons: a radio circle and the type's name.
class PrinterTypeButton : public KeloTapArea {
public:
    explicit PrinterTypeButton(QWidget* parent) : KeloTapArea(parent) {
        setFixedSize(170, 44);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(8);
        row->addStretch(1);
        radio_ = new KeloRadioCircle(false, 4.5, this);  // 9 across
        row->addWidget(radio_, 0, Qt::AlignVCenter);
        text_ = new QLabel(this);
        text_->setFont(KeloTheme::font(14));
        row->addWidget(text_, 0, Qt::AlignVCenter);
        row->addStretch(1);
    }
    void setText(const QString& text) { text_->setText(text); }
    QString text() const { return text_->text(); }
    // Three parts show the choice: the radio circle, the text colour through the palette, and the
    // border, which paintEvent picks from selected_ and which therefore needs the update().
    void setSelected(bool selected) {
        selected_ = selected;
        radio_->setSelected(selected);
        QPalette pal = text_->palette();
        pal.setColor(QPalette::WindowText, selected ? KeloColor::accent : kUnselectedText);
        text_->setPalette(pal);
        update();
    }
    bool isSelected() const { return selected_; }

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(selected_ ? KeloColor::accent : kUnselectedBorder, 1));
        p.setBrush(Qt::white);
        // Moved in by half a pixel so that the 1 px line lies on whole pixels: at 170 wide it is
        // centred on 0.5 and 169.5 and isn't cut off at the edge.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
        // The base class paints last, because the white fill above would cover whatever it draws.
        KeloTapArea::paintEvent(event);
    }

private:
    KeloRadioCircle* radio_;
    QLabel* text_;
    bool selected_ = false;
};

}  // namespace

KeloUsbPrinterConnector::KeloUsbPrinterConnector(const KeloPrinterInstance& printer, QWidget* parent)
    : KeloDialogLayout(dialogWidth, dialogHeight, nullptr, parent), printer_(printer) {
    setObjectName(QStringLiteral("KeloUsbPrinterConnector"));
    auto* body = new QWidget;
    auto* v = new QVBoxLayout(body);
    v->setContentsMargins(0, 0, 0, 24);
    v->setSpacing(0);
    header_ = new KeloDialogHeader({.title = QString(), .fontSize = 16}, body);
    v->addWidget(header_);
    // The picture reaches 18 px up into the header.
    auto* picture = new KeloImage({.thumb = QStringLiteral("assets/images/common/printer.png"), .width = 120, .height = 120,
                                   .fit = KeloBoxFit::contain, .exactSize = true},
                                  body);
    // With the overlap of 18 px the 120 px picture takes up only 102 px below the header.
    v->addSpacing(-18);
    v->addWidget(picture, 0, Qt::AlignHCenter);
    v->addSpacing(16);
    printerLine_ = new KeloElidedLabel(QString(), KeloTheme::font(18, 600), KeloColor::text, body);
    printerLine_->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    printerLine_->setProperty("keloElides", true);  // a long name is cut with an ellipsis
    auto* lineBox = new QHBoxLayout;
    lineBox->setContentsMargins(24, 0, 24, 0);
    lineBox->addWidget(printerLine_);
    v->addLayout(lineBox);
    v->addSpacing(12);
    auto* question = new QLabel(body);
    question->setFont(KeloTheme::font(18, 600));
    question->setAlignment(Qt::AlignHCenter);
    v->addWidget(question);
    v->addSpacing(20);
    auto* types = new QHBoxLayout;
    types->setSpacing(12);
    types->addStretch(1);
    // The local pointers keep the real type for the calls below. The members are plain QWidget
    // pointers, since PrinterTypeButton exists only in this file and the header can't name it.
    auto* receipt = new PrinterTypeButton(body);
    auto* label = new PrinterTypeButton(body);
    receipt_ = receipt;
    label_ = label;
    types->addWidget(receipt);
    types->addWidget(label);
    types->addStretch(1);
    v->addLayout(types);
    v->addSpacing(16);
    auto* hint = new QLabel(body);
    hint->setFont(KeloTheme::font(12));
    hint->setWordWrap(true);
    hint->setAlignment(Qt::AlignHCenter);
    QPalette hp = hint->palette();
    hp.setColor(QPalette::WindowText, KeloColor::secondaryText);
    hint->setPalette(hp);
    auto* hintBox = new QHBoxLayout;
    hintBox->setContentsMargins(24, 0, 24, 0);
    hintBox->addWidget(hint);
    v->addLayout(hintBox);
    v->addStretch(1);
    confirm_ = new KeloButton({.type = KeloButtonType::primary, .size = QSize(170, 44)}, body);
    v->addWidget(confirm_, 0, Qt::AlignHCenter);
    setPadding(QMargins());
    setChild(body);

    connect(receipt, &KeloTapArea::tapped, this, [this] { select(KeloPrinterType::esc); });
    connect(label, &KeloTapArea::tapped, this, [this] { select(KeloPrinterType::tsc); });
    // The type travels as an int inside the QVariant; showKeloUsbPrinterConnector checks for
    // exactly that type, so both ends have to change together.
    connect(confirm_, &KeloButton::tapped, this,
            [this] { KeloNavigator::pop(this, QVariant(int(selected_))); });
    // Sets all visible texts in one place, so they can be written again in another language; the
    // labels were created empty. The printer's name comes from the member printer_, as the
    // constructor's argument may be gone by then.
    bindTexts(this, [this, question, hint, receipt, label](const Translations& tr) {
        const auto& texts = tr.widgets.usbPrinterConnector;
        printerLine_->setText(texts.detectedPrinter(printer_.printerName));
        question->setText(texts.selectDeviceType);
        receipt->setText(texts.ticketPrinter);
        label->setText(texts.labelPrinter);
        hint->setText(texts.reconnectHint);
        confirm_->setText(tr.common.confirm);
    });
    // selected_ already starts as esc, but only this call gives the buttons the matching look.
    select(KeloPrinterType::esc);
}

// Any type other than esc yields the label button.
QWidget* KeloUsbPrinterConnector::typeButton(KeloPrinterType type) const {
    return type == KeloPrinterType::esc ? receipt_ : label_;
}

// Both buttons are set on every call, so choosing one clears the other. The casts hold because the
// constructor stores nothing but PrinterTypeButton objects in these two members.
void KeloUsbPrinterConnector::select(KeloPrinterType type) {
    selected_ = type;
    static_cast<PrinterTypeButton*>(receipt_)->setSelected(type == KeloPrinterType::esc);
    static_cast<PrinterTypeButton*>(label_)->setSelected(type == KeloPrinterType::tsc);
}

Future<std::optional<KeloPrinterType>> showKeloUsbPrinterConnector(const QWidget* context,
                                                                   const KeloPrinterInstance& printer) {
    return KeloNavigator::showDialog(context, new KeloUsbPrinterConnector(printer))
        .map([](const QVariant& result) -> std::optional<KeloPrinterType> {
            // The check must come before toInt, which gives 0 for an empty QVariant; a closed
            // dialog would then pass for a chosen type.
            if (!result.isValid() || result.typeId() != QMetaType::Int) return std::nullopt;
            // Compares with tsc instead of casting the number, so the result is one of the two
            // offered types whatever int arrives.
            return result.toInt() == int(KeloPrinterType::tsc) ? KeloPrinterType::tsc : KeloPrinterType::esc;
        });
}

}  // namespace kelo

#include "moc_kelo_usb_printer_connector.cpp"
