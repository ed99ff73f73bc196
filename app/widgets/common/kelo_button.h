#pragma once
// The standard buttons: KeloButton (outlined, filled "primary", dashed "dotted"
// or plain text, with an optional prefix, suffix and count badge),
// KeloButtonGroup (a wrapping row of toggle buttons) and KeloIconButton (an
// icon tile).
//
//   auto* ok = new KeloButton({.type = KeloButtonType::primary, .text = t().common.confirm,
//                              .size = {96, 38}, .fontSize = 14}, this);
//   connect(ok, &KeloButton::tapped, this, &MyDialog::confirm);
//
// A disabled button keeps its pressed feedback and only changes its colours; a
// tap on it emits nothing.
#include <QColor>
#include <QList>
#include <QMargins>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QWidget>

#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_tap_area.h"

#include <climits>
#include <optional>

namespace kelo {

class KeloFloatingAnchor;
class KeloFlowLayout;

enum class KeloButtonType { outline, primary, dotted, text };

// "outline", "primary", "dotted"; any other name is the plain text button.
KeloButtonType keloButtonTypeFromName(const QString& name);

struct KeloBadgeConstraints {
    int minWidth = 20;
    int minHeight = 20;
    int maxWidth = INT_MAX;
    int maxHeight = INT_MAX;
};

struct KeloButtonSpec {
    KeloButtonType type = KeloButtonType::outline;
    QString text;
    QSize size;                        // a dimension below 0 falls back on 120 × 54
    std::optional<qreal> fontSize;     // absent: 16
    int fontWeight = 400;
    bool isOutlineLight = false;       // accent label and border (outline and dotted)
    QColor backgroundColor;            // outline fill; invalid: white
    QColor fillColor;                  // primary fill; invalid: accent
    QColor textColor;                  // label of primary and text, label and border of a light outline
    QColor borderColor;                // replaces the border of an enabled outline
    bool disabled = false;
    qreal radius = 4;
    QMargins padding;                  // inner padding of an outline or a fitted label
    // Any type draws a longer label as the outline does: a little smaller,
    // then cut with "…" (a row of tabs of one width, whose chosen tab must
    // read like the others).
    bool fitLabel = false;
    // A fitted label breaks into up to this many lines (at its blanks, or
    // between Chinese characters) before it is set smaller: a tab high
    // enough for two lines shows a long English label whole.
    int labelLines = 1;
    int badgeCount = 0;                // below 1: no badge
    KeloBadgeConstraints badgeConstraints;
};

class KeloButton : public KeloTapArea {
    Q_OBJECT
public:
    explicit KeloButton(const KeloButtonSpec& spec, QWidget* parent = nullptr);
    ~KeloButton() override;

    const KeloButtonSpec& spec() const { return spec_; }
    void setSpec(const KeloButtonSpec& spec);
    void setText(const QString& text);
    QString text() const { return spec_.text; }
    void setButtonDisabled(bool disabled);
    bool isButtonDisabled() const { return spec_.disabled; }
    void setBadgeCount(int count);

    // Shown before / after the label with a 3-pixel gap; the button owns them.
    // They do not take taps: the whole button reacts.
    void setPrefix(QWidget* prefix);
    void setSuffix(QWidget* suffix);
    QWidget* prefix() const { return prefix_; }
    QWidget* suffix() const { return suffix_; }

    // The look in effect, for tests and for components that draw alike.
    QColor fillColorInEffect() const;   // transparent for the text button
    QColor labelColorInEffect() const;
    QColor borderColorInEffect() const; // transparent when there is no border
    QFont labelFont() const;
    // The label as drawn, its lines joined by "\n": an outlined button (or one
    // with `fitLabel`) breaks a longer one into its `labelLines`, draws it a
    // little smaller, then cuts it with "…".
    QString shownLabel() const;
    QFont shownLabelFont() const;
    // The badge's text ("99+" from 100 on), empty when no badge shows.
    QString badgeText() const;
    QWidget* badgeWidget() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    bool acceptsTap() const override { return !spec_.disabled; }
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QSize designSize() const;
    bool fitsLabel() const { return spec_.type == KeloButtonType::outline || spec_.fitLabel; }
    KeloFittedLines fittedLabel() const;
    QSize contentSize() const;
    void applySize();
    void layoutContent();
    void updateBadge();
    void setSide(QPointer<QWidget>& side, QWidget* w);

    KeloButtonSpec spec_;
    QPointer<QWidget> prefix_;
    QPointer<QWidget> suffix_;
    QRect labelRect_;
    KeloFloatingAnchor* badge_ = nullptr;
};

struct KeloButtonGroupOption {
    QString label;
    int value = 0;
    QSize size;  // invalid: the group's size
};

enum class KeloButtonGroupSelectType { single, multi };

struct KeloButtonGroupSpec {
    QList<int> value;  // the selected values
    QList<KeloButtonGroupOption> options;
    KeloButtonType activeType = KeloButtonType::primary;  // the look of a selected option
    QSize size;
    std::optional<qreal> fontSize;
    KeloButtonGroupSelectType selectType = KeloButtonGroupSelectType::single;
};

// Stateless: a tap emits changed() with the new selection and leaves the shown
// selection as it is; the owner answers with setValue().
class KeloButtonGroup : public QWidget {
    Q_OBJECT
public:
    explicit KeloButtonGroup(const KeloButtonGroupSpec& spec, QWidget* parent = nullptr);
    void setValue(const QList<int>& value);
    // New options in place (their labels in another language): the buttons
    // there are take their labels and sizes, so a press on one goes on;
    // another count of options makes the buttons anew.
    void setOptions(const QList<KeloButtonGroupOption>& options);
    const QList<int>& value() const { return spec_.value; }
    QList<KeloButton*> buttons() const { return buttons_; }

    // The selection after a tap on `option` (the rule of the group).
    static QList<int> toggled(const QList<int>& value, int option, KeloButtonGroupSelectType type);

signals:
    void changed(const QList<int>& value);

private:
    KeloButtonSpec optionSpec(const KeloButtonGroupOption& option) const;
    void rebuild();

    KeloButtonGroupSpec spec_;
    KeloFlowLayout* flow_;
    QList<KeloButton*> buttons_;
};

// A tile (64 × 64, #EEF0FE at every use) with an icon above a label.
class KeloIconButton : public KeloTapArea {
    Q_OBJECT
public:
    KeloIconButton(int width, int height, const QColor& color, QWidget* icon, QWidget* label,
                   QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor color_;
};

}  // namespace kelo
