#pragma once
// KeloFormInput: the boxed one-line input of every form and filter, with the
// application's number entry rules: an integer mode, a decimal mode with two
// or three fraction digits, and clamping to a minimum and a maximum while the
// user types.
//
//   auto* price = new KeloFormInput({.value = QStringLiteral("12.5"), .size = {200, 38},
//                                    .keyboardType = KeloInputType::numberDecimal,
//                                    .decimalMode = true, .min = Number(0), .max = Number(9999)}, this);
//   connect(price, &KeloFormInput::changed, this, [this](const QString& v) { price_ = v; });
//   price->controller()->setText(...);   // the input's own controller (what onInit hands over)
//
// The input owns its controller and its editor; it never takes the focus by
// itself (autofocus is for keypad fields only).
#include "utils/number_text.h"
#include "widgets/common/kelo_text_field.h"
#include "widgets/common/kelo_theme.h"

#include <QMargins>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QWidget>

#include <optional>

class QLabel;

namespace kelo {

struct KeloFormInputSpec {
    std::optional<QString> value;  // the initial text
    QSize size;
    QString placeholder;           // empty: "请输入" / "Enter"
    KeloInputType keyboardType = KeloInputType::text;  // number types switch the digit filter on
    bool integerMode = false;
    bool decimalMode = false;
    int decimalDigits = 2;         // 3 allows three fraction digits, anything else two
    std::optional<Number> min;
    std::optional<Number> max;
    int maxLength = 9999;
    bool showCounter = false;      // "length/maxLength" after the text
    bool readOnly = false;
    bool obscureText = false;
    bool autofocus = false;        // passed on; the text field ignores it here
    bool bordered = true;
    qreal radius = 4;
    QMargins padding{12, 0, 12, 0};
    qreal fontSize = 14;
    QColor textColor = KeloColor::text;
    Qt::Alignment textAlign = Qt::AlignLeft;
    bool unfocusOnTapOutside = true;
    bool syncValue = false;        // a new value from setValue() replaces the text
    QWidget* suffix = nullptr;     // 10 after the text; the input owns it
};

class KeloFormInput : public QWidget {
    Q_OBJECT
public:
    explicit KeloFormInput(const KeloFormInputSpec& spec, QWidget* parent = nullptr);

    KeloTextController* controller() const { return field_->controller(); }
    KeloTextField* field() const { return field_; }
    QString text() const { return controller()->text(); }
    bool hasInputFocus() const { return hasFocus_; }
    // The counter's text ("3/20"), empty without a counter.
    QString counterText() const;
    // The border in effect (transparent when not bordered).
    QColor borderColor() const;
    QColor fillColor() const;

    // The parent's new value: replaces the text only with syncValue, and only
    // when it differs from the previous value.
    void setValue(const std::optional<QString>& value);
    // A field that becomes editable or read-only keeps its focus and text.
    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return spec_.readOnly; }
    // The highest number a decimal or integer field takes (a new cap).
    void setMax(std::optional<Number> max) { spec_.max = max; }
    // A new placeholder (a language switch on a kept field); the text stays.
    void setPlaceholder(const QString& placeholder);

signals:
    // Every edit: the text, or in integer and decimal mode the clamped
    // number's canonical text ("7" for 007, "0" for an empty field).
    void changed(const QString& value);
    void submitted(const QString& text);
    void focusChanged(bool hasFocus);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void onEdited(const QString& text);
    void onFocus(bool hasFocus);
    void retranslate();
    void updateCounter();

    KeloFormInputSpec spec_;
    KeloTextField* field_;
    QLabel* counter_ = nullptr;
    bool hasFocus_ = false;
};

}  // namespace kelo
