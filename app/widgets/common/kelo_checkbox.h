#pragma once
// The small state controls: KeloCheckbox (the 16 × 16 box of lists and
// tables), KeloCheckBox2 (a sizeable, by default round box of option lists and
// pickers), KeloRadio (a 20 × 20 check-mark radio), KeloRadioCircle (a ring
// with a dot) and KeloSwitch (an on/off switch in the iOS style).
//
// All are stateless: a tap emits changed() with the value the user asks for
// and leaves the shown value as it is; the owner answers with setChecked() /
// setValue():
//
//   auto* box = new KeloCheckbox({.checked = row.selected}, this);
//   connect(box, &KeloCheckbox::changed, this, [=](bool on) { row.selected = on; box->setChecked(on); });
//
// KeloRadio and KeloRadioCircle take no taps: the row around them does.
#include "widgets/common/kelo_tap_area.h"

#include <QColor>
#include <QMargins>
#include <QPointF>
#include <QSize>

#include <optional>

class QPainter;
class QRectF;
class QVariantAnimation;

namespace kelo {

// The white check mark (a Material "check" outline) filling the square `box`.
void paintKeloCheckMark(QPainter& painter, const QRectF& box, const QColor& color);

struct KeloCheckboxSpec {
    bool checked = false;
    bool disabled = false;
    bool indeterminate = false;
    QMargins padding;  // around the box
    int minWidth = 0;  // the tap area's minimum width; the box stays centred
};

class KeloCheckbox : public KeloTapArea {
    Q_OBJECT
public:
    static constexpr int boxSize = 16;

    explicit KeloCheckbox(const KeloCheckboxSpec& spec = {}, QWidget* parent = nullptr);
    const KeloCheckboxSpec& spec() const { return spec_; }
    void setSpec(const KeloCheckboxSpec& spec);
    void setChecked(bool checked);
    bool isChecked() const { return spec_.checked; }
    void setIndeterminate(bool indeterminate);
    void setCheckboxDisabled(bool disabled);
    // The box inside the tap area.
    QRect boxRect() const;

    QSize sizeHint() const override;

signals:
    // The value a tap asks for: !checked. Not emitted while disabled.
    void changed(bool checked);

protected:
    bool acceptsTap() const override { return !spec_.disabled; }
    void onTap() override { emit changed(!spec_.checked); }
    void paintEvent(QPaintEvent* event) override;

private:
    KeloCheckboxSpec spec_;
};

struct KeloCheckBox2Spec {
    bool checked = false;
    QSize size{16, 16};
    qreal radius = 16;
    bool readOnly = false;  // shows the state only; taps go to the parent
};

class KeloCheckBox2 : public KeloTapArea {
    Q_OBJECT
public:
    explicit KeloCheckBox2(const KeloCheckBox2Spec& spec = {}, QWidget* parent = nullptr);
    void setChecked(bool checked);  // the change animates over 200 ms
    bool isChecked() const { return spec_.checked; }
    // The edge of the check mark: the box width less 3/16 of it.
    qreal markSize() const;

signals:
    void changed(bool checked);

protected:
    bool acceptsTap() const override { return !spec_.readOnly; }
    void onTap() override { emit changed(!spec_.checked); }
    void paintEvent(QPaintEvent* event) override;

private:
    KeloCheckBox2Spec spec_;
    QVariantAnimation* anim_;
    qreal on_ = 0;  // 0 unchecked … 1 checked, as drawn
};

class KeloRadio : public QWidget {
    Q_OBJECT
public:
    static constexpr int size = 20;
    explicit KeloRadio(bool checked = false, bool disabled = false, QWidget* parent = nullptr);
    void setChecked(bool checked);
    bool isChecked() const { return checked_; }
    void setRadioDisabled(bool disabled);
    bool isRadioDisabled() const { return disabled_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool checked_;
    bool disabled_;
};

class KeloRadioCircle : public QWidget {
    Q_OBJECT
public:
    // Without `dotSize` the ring is 16 across with an 8 dot; with d, 2·d and d.
    explicit KeloRadioCircle(bool selected = false, std::optional<qreal> dotSize = std::nullopt,
                             QWidget* parent = nullptr);
    void setSelected(bool selected);
    bool isSelected() const { return selected_; }
    qreal diameter() const;
    qreal dotDiameter() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool selected_;
    std::optional<qreal> dotSize_;
};

struct KeloSwitchSpec {
    bool value = false;
    Qt::Alignment alignment = Qt::AlignTop | Qt::AlignLeft;  // the point that stays put when scaling
    qreal scale = 0.9;
    bool disabled = false;  // paints the knob #C9CDD4; a tap still asks for the change
};

class KeloSwitch : public KeloTapArea {
    Q_OBJECT
public:
    // The unscaled switch of the iOS style.
    static constexpr QSize trackSize{51, 31};

    explicit KeloSwitch(const KeloSwitchSpec& spec = {}, QWidget* parent = nullptr);
    void setValue(bool value);  // the knob slides over 200 ms
    bool value() const { return spec_.value; }
    void setSwitchDisabled(bool disabled);
    // The drawn track inside the widget (scaled about the alignment point).
    QRectF trackRect() const;
    QColor knobColor() const;

    QSize sizeHint() const override;

signals:
    void changed(bool value);

protected:
    void onTap() override { emit changed(!spec_.value); }
    void paintEvent(QPaintEvent* event) override;

private:
    KeloSwitchSpec spec_;
    QVariantAnimation* anim_;
    qreal position_;  // 0 off … 1 on
};

}  // namespace kelo
