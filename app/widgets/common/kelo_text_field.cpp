/*
 * Shows a KeloTextController in a Qt editor, a QLineEdit for one line or a QPlainTextEdit for
 * more, and keeps the two in step. What the user types passes from the editor through the
 * formatters into the controller, and back to the editor when they altered it; what code sets on
 * the controller is pushed to the editor. The flag syncing_ is raised while one side writes to the
 * other, so that the echo of a write is not taken for a new edit. An event filter on the editor
 * turns its focus and mouse events into the field's signals.
 */
#include "widgets/common/kelo_text_field.h"

#include "widgets/common/kelo_touch_scroll.h"

#include "widgets/common/kelo_label.h"

#include "utils/text_input_binding.h"
#include "widgets/common/kelo_theme.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QFocusEvent>
#include <QTimer>
#include <QWindow>

// The category starts at info level, so the debug line in the constructor prints only when a
// logging rule turns it on.
Q_LOGGING_CATEGORY(lcTextField, "kelo.widgets.textfield", QtInfoMsg)

namespace kelo {

namespace {

// The cursor width and the mask character of the kit's editors.
class EditorStyle : public QProxyStyle {
public:
    explicit EditorStyle(int cursorWidth) : cursorWidth_(cursorWidth) {}
    // A width of 0 leaves no caret to see, though the editor keeps its focus and its caret
    // position.
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
        if (metric == PM_TextCursorWidth) return cursorWidth_;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* ret) const override {
        if (hint == SH_LineEdit_PasswordCharacter) return 0x2022;  // "•"
        return QProxyStyle::styleHint(hint, option, widget, ret);
    }

private:
    int cursorWidth_;
};

QStyle* editorStyle(bool showCursor) {
    // One style object per cursor look, for the life of the application.
    static EditorStyle* shown = nullptr;
    static EditorStyle* hidden = nullptr;
    // A reference to the chosen pointer, so that the style made below lands in that static and the
    // next field finds it.
    EditorStyle*& s = showCursor ? shown : hidden;
    if (!s) {
        s = new EditorStyle(showCursor ? KeloTextField::cursorWidth : 0);
        // QWidget::setStyle takes no ownership. The application owns the style, which therefore
        // outlasts each field that shares it.
        s->setParent(qApp);
    }
    return s;
}

// Hints steer an input method, such as the layout of an on-screen keyboard. They reject nothing
// typed on a hardware keyboard; limiting the text is the formatters' work.
Qt::InputMethodHints hintsFor(KeloInputType type) {
    switch (type) {
        case KeloInputType::multiline: return Qt::ImhMultiLine;
        case KeloInputType::number: return Qt::ImhDigitsOnly;
        case KeloInputType::numberDecimal: return Qt::ImhFormattedNumbersOnly;
        case KeloInputType::phone: return Qt::ImhDialableCharactersOnly;
        case KeloInputType::none: return Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase;
        case KeloInputType::password:
            return Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase;
        case KeloInputType::text: break;
    }
    return Qt::ImhNone;
}

void styleEditor(QWidget* editor, const KeloTextFieldSpec& spec) {
    editor->setFont(KeloTheme::font(spec.fontSize, spec.fontWeight));
    QPalette pal = editor->palette();
    pal.setColor(QPalette::Text, spec.textColor);
    pal.setColor(QPalette::PlaceholderText, spec.decoration.hintColor);
    // The editor paints no ground of its own, so what lies behind the field shows through.
    pal.setColor(QPalette::Base, Qt::transparent);
    pal.setColor(QPalette::Highlight, KeloColor::accent);
    pal.setColor(QPalette::HighlightedText, Qt::white);
    editor->setPalette(pal);
    editor->setAutoFillBackground(false);
    editor->setStyle(editorStyle(spec.showCursor));
}

}  // namespace

// Watches every press of the application, once per press: when it reaches
// its window.
class KeloPressWatcher : public QObject {
public:
    KeloPressWatcher(QObject* parent, std::function<void(QPointF)> onPress)
        : QObject(parent), onPress_(std::move(onPress)) {
        // A filter on the application sees the events of every object in its main thread, hence
        // the narrow test in eventFilter.
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Qt delivers a press to the window first and then to widgets as further events. Counting
        // only the QWindow reports one press once, whichever widgets it visits.
        if (event->type() == QEvent::MouseButtonPress && qobject_cast<QWindow*>(watched))
            onPress_(static_cast<QMouseEvent*>(event)->globalPosition());
        // The press is only observed and still reaches its target.
        return false;
    }

private:
    std::function<void(QPointF)> onPress_;
};

// Without a controller in the spec the field makes one as its child; one from the spec stays its
// owner's. Exactly one of line_ and plain_ is created here, by maxLines, and the other methods
// choose their path by which is set.
KeloTextField::KeloTextField(const KeloTextFieldSpec& spec, QWidget* parent)
    : QWidget(parent),
      spec_(spec),
      controller_(spec.controller ? spec.controller : new KeloTextController({}, this)),
      row_(new QHBoxLayout(this)) {
    keypadField_ = spec.keypadField;
    // Autofocus counts for keypad fields only; an ordinary field that asks for it does not get it.
    autofocus_ = keypadField_ && spec.autofocus;
    keyboardType_ = spec.keyboardType.value_or(spec.maxLines == 1 ? KeloInputType::text : KeloInputType::multiline);
    formatters_ = spec.formatters;
    // Appended last, so the limit applies to what the spec's own formatters have made of the text.
    if (spec.maxLength) formatters_.append(keloLengthLimitFormatter(*spec.maxLength));
    qCDebug(lcTextField) << "this is a forbid keyboard text field:" << keypadField_;

    row_->setContentsMargins(spec.decoration.contentPadding);
    row_->setSpacing(0);
    if (spec.decoration.prefix) row_->addWidget(spec.decoration.prefix);

    QWidget* editor;
    if (spec.maxLines == 1) {
        line_ = new QLineEdit(this);
        line_->setFrame(false);
        line_->setAlignment(spec.textAlign | spec.textAlignVertical);
        line_->setEchoMode(spec.obscureText ? QLineEdit::Password : QLineEdit::Normal);
        line_->setPlaceholderText(spec.decoration.hintText);
        line_->setContextMenuPolicy(spec.readOnly && spec.obscureText ? Qt::NoContextMenu : Qt::DefaultContextMenu);
        // textEdited comes from the user's edits and not from setText, so pushToEditor does not
        // lead back into onUserEdit. textChanged, connected next, comes from both, as the hint's
        // font depends on whether there is text at all.
        connect(line_, &QLineEdit::textEdited, this, [this] { onUserEdit(); });
        connect(line_, &QLineEdit::textChanged, this, [this] { fitHint(); });
        auto selectionMoved = [this] {
            // While the texts differ an edit is under way. The caret alone would then be stored
            // against the old text and clamped to its length; onUserEdit takes text and caret
            // together.
            if (syncing_ || line_->text() != controller_->text()) return;
            syncing_ = true;
            controller_->setSelection(editorValue().selection);
            syncing_ = false;
        };
        connect(line_, &QLineEdit::cursorPositionChanged, this, selectionMoved);
        // Needed beside the caret's signal, because a selection can change while the caret stays
        // put, as when it is cleared.
        connect(line_, &QLineEdit::selectionChanged, this, selectionMoved);
        connect(line_, &QLineEdit::returnPressed, this, [this] { emit submitted(controller_->text()); });
        editor = line_;
    } else {
        plain_ = new QPlainTextEdit(this);
        plain_->setFrameShape(QFrame::NoFrame);
        plain_->document()->setDocumentMargin(0);
        plain_->setPlaceholderText(spec.decoration.hintText);
        // Lines beyond the box scroll as every area of the kit does, by drag
        // and without a desktop scroll bar.
        keloTouchScroll(plain_);
        plain_->viewport()->setAutoFillBackground(false);
        // In a QPlainTextEdit the mouse events go to the viewport and the focus events to the
        // editor itself, so both are filtered.
        plain_->viewport()->installEventFilter(this);
        // QPlainTextEdit has no signal for user edits alone. This one also fires for setPlainText,
        // and syncing_ tells the two apart.
        connect(plain_, &QPlainTextEdit::textChanged, this, [this] {
            if (!syncing_) onUserEdit();
        });
        connect(plain_, &QPlainTextEdit::cursorPositionChanged, this, [this] {
            if (syncing_ || plain_->toPlainText() != controller_->text()) return;
            syncing_ = true;
            controller_->setSelection(editorValue().selection);
            syncing_ = false;
        });
        editor = plain_;
    }
    styleEditor(editor, spec);
    editor->setInputMethodHints(hintsFor(keyboardType_));
    editor->setEnabled(spec.enabled);
    editor->installEventFilter(this);
    // A field takes the focus when it is tapped (or by autofocus), never by
    // itself when its window shows: the focus may belong to a scanner input.
    editor->setFocusPolicy(Qt::ClickFocus);
    if (keypadField_) KeloTextInputFocusNode::mark(editor);
    // Calling setFocus on the field gives the focus to its editor.
    setFocusProxy(editor);
    row_->addWidget(editor, 1);
    if (spec.decoration.suffix) row_->addWidget(spec.decoration.suffix);
    setReadOnly(spec.readOnly);

    // The controller may already hold a text, which no later signal would bring to the editor.
    pushToEditor();
    connect(controller_, &KeloTextController::changed, this, [this] {
        // Changes that began in the editor are already shown there; pushing them back in the
        // middle of an edit would disturb it.
        if (!syncing_) pushToEditor();
    });
}

KeloTextField::~KeloTextField() {
    // An ordinary field would hand the system keyboard back here; on the
    // desktop there is none to hand back.
    watchOutside(false);
    // QWidget's destructor still takes the focus out of the editor, which then
    // drops its selection and reports it. A controller given by the owner may
    // be gone by then (a form input's is freed before its field), so a dying
    // field hears nothing more from its editor.
    if (QWidget* ed = editor()) {
        ed->removeEventFilter(this);
        disconnect(ed, nullptr, this, nullptr);
    }
}

QWidget* KeloTextField::editor() const { return line_ ? static_cast<QWidget*>(line_) : plain_; }

QString KeloTextField::text() const { return controller_->text(); }

bool KeloTextField::editorHasFocus() const { return editor()->hasFocus(); }

// Blocks typing only: a text set on the controller still shows, which is how a keypad fills a
// read-only field.
void KeloTextField::setReadOnly(bool readOnly) {
    spec_.readOnly = readOnly;
    if (line_) line_->setReadOnly(readOnly);
    if (plain_) plain_->setReadOnly(readOnly);
}

void KeloTextField::setHintText(const QString& hint) {
    if (line_) line_->setPlaceholderText(hint);
    if (plain_) plain_->setPlaceholderText(hint);
    fitHint();
}

// A hint wider than a one-line field (an English hint in a field sized for
// the Chinese one) is drawn smaller until it fits, down to three fifths of
// the field's size, rather than cut; typed text keeps the field's size.
void KeloTextField::fitHint() {
    // Setting the font can resize the editor, and its Resize event calls this method again;
    // fittingHint_ ends that loop.
    if (!line_ || fittingHint_) return;
    const QFont base = KeloTheme::font(spec_.fontSize, spec_.fontWeight);
    QFont f = base;
    const QString hint = line_->placeholderText();
    // With text in the field, `f` stays the base font, so the first character typed brings back
    // the full size.
    if (line_->text().isEmpty() && !hint.isEmpty() && line_->width() > 0) {
        // QLineEdit keeps 2 pixels free on either side of its text.
        const int room = line_->contentsRect().marginsRemoved(line_->textMargins()).width() - 4;
        // The floor is three fifths of the size but at least 12: a 30-pixel font may shrink to 18,
        // while 16 gives 9 and is raised to 12.
        f = keloFitFont(base, hint, room, std::max(12, base.pixelSize() * 3 / 5));
    }
    if (line_->font() == f) return;
    fittingHint_ = true;
    line_->setFont(f);
    fittingHint_ = false;
}

void KeloTextField::setTextColor(const QColor& color) {
    spec_.textColor = color;
    QPalette pal = editor()->palette();
    pal.setColor(QPalette::Text, color);
    editor()->setPalette(pal);
}

KeloTextEditingValue KeloTextField::editorValue() const {
    if (line_) {
        const int cursor = line_->cursorPosition();
        if (!line_->hasSelectedText()) return {line_->text(), KeloTextSelection::collapsed(cursor)};
        // QLineEdit tells the two ends and the caret, not where the selection began, so the anchor
        // is the end without the caret. Dragging from 4 back to 1 gives start 1, end 4 and caret
        // 1, hence range(4, 1).
        const int anchor = cursor == line_->selectionStart() ? line_->selectionEnd() : line_->selectionStart();
        return {line_->text(), KeloTextSelection::range(anchor, cursor)};
    }
    const QTextCursor c = plain_->textCursor();
    return {plain_->toPlainText(), KeloTextSelection::range(c.anchor(), c.position())};
}

void KeloTextField::pushToEditor() {
    syncing_ = true;
    const KeloTextEditingValue& v = controller_->value();
    const KeloTextSelection sel = v.selection;
    if (line_) {
        // setText moves the caret to the end and clears the undo history, so it is called only for
        // a different text.
        if (line_->text() != v.text) line_->setText(v.text);
        if (sel.isValid()) {
            // setSelection takes a start and a signed length: range(4, 1) becomes 4 and -3, which
            // leaves the caret at 1, so the direction survives.
            if (sel.isCollapsed())
                line_->setCursorPosition(sel.extent);
            else
                line_->setSelection(sel.base, sel.extent - sel.base);
        }
    } else {
        if (plain_->toPlainText() != v.text) plain_->setPlainText(v.text);
        QTextCursor c = plain_->textCursor();
        if (sel.isValid()) {
            // The first call sets anchor and caret together, the second moves the caret alone.
            c.setPosition(sel.base);
            c.setPosition(sel.extent, QTextCursor::KeepAnchor);
        } else {
            // No caret in the controller: it goes to the end, where keypads count from.
            c.movePosition(QTextCursor::End);
        }
        plain_->setTextCursor(c);
    }
    syncing_ = false;
}

// Runs once the editor has already taken the edit, so `before` comes from the controller, which
// still holds the value ahead of it.
void KeloTextField::onUserEdit() {
    const KeloTextEditingValue before = controller_->value();
    KeloTextEditingValue after = editorValue();
    // Each formatter gets the same `before` and the result of the one ahead of it, so their order
    // matters.
    for (const KeloInputFormatter& f : formatters_) after = f(before, after);
    const bool textChanges = after.text != before.text;
    syncing_ = true;
    controller_->setValue(after);
    syncing_ = false;
    // If a formatter turns "12x" into "12", the editor still shows "12x" until it is rewritten
    // here. The controller cannot prompt this: when the result equals its old value it emits
    // nothing.
    if (after != editorValue()) pushToEditor();
    // Sent last, when editor and controller agree, and only for the user's edits; a text set by
    // code is reported by the controller's own signals.
    if (textChanges) emit changed(after.text);
}

void KeloTextField::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (autofocus_ && !autofocusDone_) {
        autofocusDone_ = true;
        // Waits for the event loop, so that the show event is over first; with `this` as context
        // the call is dropped if the field is gone by then.
        QTimer::singleShot(0, this, [this] { editor()->setFocus(Qt::OtherFocusReason); });
    }
}

void KeloTextField::watchOutside(bool on) {
    // Asking for the present state again changes nothing, so the destructor may call this whether
    // or not the field had the focus.
    if (on == bool(outside_) || !qApp) return;
    if (!on) {
        // It may be in the middle of reporting the press that took the focus.
        qApp->removeEventFilter(outside_);
        outside_->deleteLater();
        outside_ = nullptr;
        return;
    }
    outside_ = new KeloPressWatcher(this, [this](QPointF global) {
        // Worked out at each press, as the field may have moved. It spans the whole field, so a
        // press on the padding, prefix or suffix is not outside.
        const QRect mine(mapToGlobal(QPoint(0, 0)), size());
        if (!mine.contains(global.toPoint())) emit tappedOutside(global);
    });
}

// Only observes: the editor still handles each of these events after the filter has run.
bool KeloTextField::eventFilter(QObject* watched, QEvent* event) {
    QWidget* ed = editor();
    const bool mine = watched == ed || (plain_ && watched == plain_->viewport());
    switch (event->type()) {
        case QEvent::Resize:
            if (watched == line_) fitHint();
            break;
        case QEvent::FocusIn:
            if (watched == ed) {
                // Stored before focusChanged is emitted, so its slots find the reason for this
                // focus and not the last one.
                lastFocusReason_ = static_cast<QFocusEvent*>(event)->reason();
                watchOutside(true);
                emit focusChanged(true);
            }
            break;
        case QEvent::FocusOut:
            if (watched == ed) {
                watchOutside(false);
                emit focusChanged(false);
            }
            break;
        case QEvent::MouseButtonRelease:
            // The filter runs ahead of the editor, so tapped() is put off until the editor has
            // dealt with the release itself.
            if (mine && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
                QTimer::singleShot(0, this, [this] { emit tapped(); });
            break;
        default:
            break;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace kelo

#include "moc_kelo_text_field.cpp"
