/*
 * Builds the search panel and routes its input into one text controller, which the field, the
 * clear button and applyKey share. A tap travels from a key to the keyboard's key() signal as the
 * label shown at that moment, and applyKey then edits the controller's text or emits search. Keys
 * are told apart by their translated label, so the labels and the texts applyKey compares with
 * must come from the same translation entries. Without the on-screen keyboard, search is emitted
 * by the search button or by submitting the field.
 */
#include "widgets/common/kelo_keyboard.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "widgets/common/kelo_icon.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_keypad.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_text_controller.h"
#include "widgets/common/kelo_theme.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace kelo {

namespace {

constexpr int kKeyW = 62;
constexpr int kKeyH = 56;
constexpr int kKeyboardGap = 8;
// The top letter row sets this width: it starts at 29 and takes ten steps of 62 + 8, so 29 + 700 =
// 729, the gap after P included.
constexpr int kLetterBlock = 729;
// Four number columns with three gaps between them: 4 × 62 + 3 × 8 = 272.
constexpr int kNumberBlock = 272;
constexpr int kBlockGap = 10;
// With three rows the keys end at 20 + 3 × 56 + 2 × 8 = 204, which has to stay within panelHeight
// (210).
constexpr int kTop = 20;

// The pill around the search input: #F7F8FA, a 1-pixel #E5E6EB border, fully rounded.
class Pill : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(KeloColor::fieldBorder, 1));
        p.setBrush(KeloColor::softFill);
        // Moved in by half a pixel so that the 1-pixel pen covers whole pixels and is not cut off
        // at the widget's edge.
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
    }
};

}  // namespace

// ---- KeloKeyboardInstance

KeloKeyboardInstance::KeloKeyboardInstance(QWidget* parent) : QWidget(parent) {
    setFixedSize(kLetterBlock + kBlockGap + kNumberBlock, panelHeight);
    const int rowStep = kKeyH + kKeyboardGap;
    // Returns the x behind the last key and its gap, where the next key can start: the Z row
    // begins at 90 and returns 90 + 7 × 70 = 580.
    auto letterRow = [&](const QString& letters, int x, int row) {
        for (QChar c : letters) {
            letters_.append(addKey(QString(c), QRect(x, kTop + row * rowStep, kKeyW, kKeyH)));
            x += kKeyW + kKeyboardGap;
        }
        return x;
    };
    letterRow(QStringLiteral("QWERTYUIOP"), 29, 0);
    letterRow(QStringLiteral("ASDFGHJKL"), 60, 1);
    shift_ = addKey({}, QRect(2, kTop + 2 * rowStep, 80, kKeyH), true);
    const int afterLetters = letterRow(QStringLiteral("ZXCVBNM"), 2 + 80 + kKeyboardGap, 2);
    // 580 + 141 = 721 is also the right edge of P (659 + 62), so 141 depends on the key width, the
    // gap and the row starts above.
    delete_ = addKey({}, QRect(afterLetters, kTop + 2 * rowStep, 141, kKeyH), true);

    const int nx = kLetterBlock + kBlockGap;
    const QList<QStringList> numbers = {{"7", "8", "9", "0"}, {"4", "5", "6"}, {"1", "2", "3"}};
    for (int r = 0; r < numbers.size(); ++r)
        for (int c = 0; c < numbers[r].size(); ++c)
            addKey(numbers[r][c], QRect(nx + c * (kKeyW + kKeyboardGap), kTop + r * rowStep, kKeyW, kKeyH));
    // The tall confirm key (54 × 104) sits in the middle of the place that the
    // fourth column leaves free in the two lower rows.
    const QRect freed(nx + 3 * (kKeyW + kKeyboardGap), kTop + rowStep, kKeyW, 2 * kKeyH + kKeyboardGap);
    // The freed place is 62 × 120 at (949, 84); centring adds 4 and 8, which puts the key at (953,
    // 92).
    confirm_ = addKey({}, QRect(freed.x() + (freed.width() - 54) / 2, freed.y() + (freed.height() - 104) / 2, 54, 104), true);

    connect(&LocaleSettings::instance(), &LocaleSettings::localeChanged, this, &KeloKeyboardInstance::retranslate);
    // Must come after the three function keys exist: it sets their labels, which are empty until
    // now, through the stored pointers.
    retranslate();
}

KeloKeyboardKey* KeloKeyboardInstance::addKey(const QString& text, QRect geometry, bool function) {
    // The function keys (texts of two or more characters in both languages) are grey.
    auto* key = new KeloKeyboardKey(
        {.label = text, .size = geometry.size(), .background = function ? KeloColor::secondaryText : QColor(Qt::white)}, this);
    key->setGeometry(geometry);
    // The comparison runs at tap time, when shift_ is already set; while addKey builds the shift
    // key, shift_ is still null.
    connect(key, &KeloTapArea::tapped, this, [this, key] {
        if (key == shift_) {
            capital_ = !capital_;
            relabel();
            return;
        }
        // The local variable `key` hides the signal of the same name, hence `this->`. The label is
        // read now, so it has the current case and language.
        emit this->key(key->label());
    });
    keys_.append(key);
    return key;
}

void KeloKeyboardInstance::retranslate() {
    const auto& k = t().widgets.keyboard;
    shift_->setLabel(k.toggle);
    delete_->setLabel(k.delete_);
    confirm_->setLabel(k.confirm);
    relabel();
}

// Converts whatever the letter keys show, so no separate list of letters is kept. Digits and
// function keys are not in letters_ and stay as they are.
void KeloKeyboardInstance::relabel() {
    for (KeloKeyboardKey* key : letters_) key->setLabel(capital_ ? key->label().toUpper() : key->label().toLower());
}

KeloKeyboardKey* KeloKeyboardInstance::keyFor(const QString& text) const {
    for (KeloKeyboardKey* key : keys_)
        if (key->label() == text) return key;
    return nullptr;
}

void KeloKeyboardInstance::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), KeloColor::controlBorder);
}

// ---- KeloKeyboard

KeloKeyboard::KeloKeyboard(const KeloKeyboardSpec& spec, QWidget* parent)
    : QWidget(parent), spec_(spec), controller_(new KeloTextController(spec.keywords, this)) {
    // Type none means that the panel brings its own keyboard; the other types leave typing to the
    // field itself.
    const bool own = spec_.keyboardType == KeloInputType::none;
    // The search row takes 64 and the keyboard 210, so 14 of 288 (or 16 of 80) are left for the
    // stretches above and below.
    setFixedHeight(own ? 288 : 80);

    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    col->addStretch();
    auto* searchRow = new QWidget(this);
    searchRow->setFixedHeight(64);
    auto* row = new QHBoxLayout(searchRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addStretch();
    title_ = new KeloElidedLabel({}, KeloTheme::font(16), KeloColor::text, searchRow);
    row->addWidget(title_);
    row->addSpacing(10);
    auto* pill = new Pill(searchRow);
    pill->setFixedSize(400, 50);
    auto* inner = new QHBoxLayout(pill);
    inner->setContentsMargins(16, 0, 16, 0);
    inner->setSpacing(0);
    // A prefix given in the spec is reparented into the pill and so is deleted with the panel; the
    // caller must not delete it as well or use it in a second panel.
    QWidget* prefix = spec_.prefix ? spec_.prefix : new KeloIconView(KeloIcon::search, 24, KeloColor::secondaryText);
    prefix->setParent(pill);
    inner->addWidget(prefix);
    inner->addSpacing(4);
    field_ = new KeloTextField({.controller = controller_,
                                .keypadField = own,
                                .keyboardType = spec_.keyboardType,
                                .textInputAction = KeloInputAction::search,
                                .fontSize = 16,
                                .showCursor = !own},
                               pill);
    inner->addWidget(field_, 1);
    clear_ = new KeloGlyphButton(KeloIcon::closeCircle, 18, KeloColor::placeholder, pill);
    clear_->setFixedSize(28, 28);
    inner->addWidget(clear_);
    row->addWidget(pill);
    if (!own) {
        row->addSpacing(10);
        searchButton_ = new KeloGlyphButton(KeloIcon::search, 24, KeloColor::accent, searchRow);
        searchButton_->setFixedSize(40, 40);
        row->addWidget(searchButton_);
        connect(searchButton_, &KeloTapArea::tapped, this, [this] { emit search(text()); });
        connect(field_, &KeloTextField::submitted, this, [this] { emit search(text()); });
    }
    row->addStretch();
    col->addWidget(searchRow);
    if (own) {
        keyboard_ = new KeloKeyboardInstance(this);
        col->addWidget(keyboard_, 0, Qt::AlignHCenter);
        connect(keyboard_, &KeloKeyboardInstance::key, this, &KeloKeyboard::applyKey);
    }
    col->addStretch();

    connect(clear_, &KeloTapArea::tapped, controller_, [this] { controller_->setText({}); });
    // Called once by hand below, because the initial keywords were set before this connection
    // existed and the button would otherwise ignore them.
    auto showClear = [this] { clear_->setVisible(!controller_->text().isEmpty()); };
    connect(controller_, &KeloTextController::textChanged, this, showClear);
    showClear();
    connect(&LocaleSettings::instance(), &LocaleSettings::localeChanged, this, &KeloKeyboard::retranslate);
    retranslate();
}

QString KeloKeyboard::text() const { return controller_->text(); }

// Works at the end of the text, not at a caret: "AB" becomes "AB7" with 7 and "A" with delete.
// Confirm emits the text and leaves it unchanged; delete on an empty text does nothing.
void KeloKeyboard::applyKey(const QString& keyText) {
    const auto& k = t().widgets.keyboard;
    QString text = controller_->text();
    if (keyText == k.delete_) {
        if (text.isEmpty()) return;
        text.chop(1);
    } else if (keyText == k.confirm) {
        emit search(text);
        return;
    } else {
        text += keyText;
    }
    controller_->setText(text);
}

void KeloKeyboard::retranslate() {
    title_->setText(t().widgets.keyboard.quickSearch);
    // The width follows the translated title, so it has to be set again after each change of its
    // text.
    title_->setFixedWidth(keloTextWidth(title_->font(), title_->text()) + 2);
    field_->setHintText(spec_.placeholder.isEmpty() ? t().common.enter : spec_.placeholder);
}

void KeloKeyboard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), spec_.keyboardType == KeloInputType::none ? KeloColor::controlBorder : KeloColor::white);
}

}  // namespace kelo

#include "moc_kelo_keyboard.cpp"
