#pragma once
// One 60-high row of a booking's form: the label at the left (14, semi-bold),
// the caller's value view right-aligned within 200, an optional chevron, and
// a thin line under it unless the row is the last one.
//
//   column->addWidget(new PreFormItem({.label = tr.contactLabel, .value = keloLabel(contact, 14, 400, c, nullptr)}));
#include "widgets/common/kelo_tap_area.h"

#include <QString>

#include <functional>

class QLabel;

namespace kelo {

struct PreFormItemSpec {
    QString label;
    bool noBorder = false;         // no line under the row
    std::function<void()> onTap;   // none: the row takes no tap
    bool showChevron = false;
    QWidget* value = nullptr;      // the row owns it
};

class PreFormItem : public KeloTapArea {
    Q_OBJECT
public:
    static constexpr int rowHeight = 60;
    static constexpr int valueWidth = 200;

    explicit PreFormItem(const PreFormItemSpec& spec, QWidget* parent = nullptr);
    QWidget* value() const { return value_; }
    // The label in place (a language switch).
    void setLabel(const QString& label);
    bool hasBottomLine() const { return !spec_.noBorder; }

protected:
    bool acceptsTap() const override { return bool(spec_.onTap); }
    void onTap() override;
    void paintEvent(QPaintEvent* event) override;

private:
    PreFormItemSpec spec_;
    QLabel* label_;
    QWidget* value_ = nullptr;
};

}  // namespace kelo
