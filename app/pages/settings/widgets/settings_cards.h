#pragma once
// The building blocks of every settings page (and of the printer pages): the
// 60-high headline bar, the section title, the 60-high setting row, the
// tappable row value and the drop-down picker. They hold no state: a page
// builds them from its record and sets them in place when the record
// changes (`SettingsScrollPage::showRows` keys a page's rows).
//
//   column->addWidget(new SettingsCardHeadline(tr.headline));
//   column->addWidget(new SettingsCardTitle(tr.section));
//   column->addWidget(new SettingsCardItem({.label = tr.name, .trailing = new SettingCardVal({.text = name,
//       .arrow = true, .onTap = [this] { editName(); }})}));
#include <QColor>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>

#include "widgets/common/kelo_tap_area.h"

#include <functional>
#include <optional>

class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace kelo {

class KeloKeyedChildren;
class KeloTabs;

// The standard 1-px grey divider under settings rows and headlines.
inline const QColor settingsDividerColor{0xE9, 0xEC, 0xF0};

// A white bar 60 high with the divider below: the title centred at 16 px, or
// the tab bar in its place.
class SettingsCardHeadline : public QWidget {
    Q_OBJECT
public:
    explicit SettingsCardHeadline(const QString& title, KeloTabs* tabs = nullptr, QWidget* parent = nullptr);
    QString title() const;
    void setTitle(const QString& title);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* title_ = nullptr;
};

// A section title at 14 px semibold, 20 above and 16 below.
class SettingsCardTitle : public QWidget {
    Q_OBJECT
public:
    explicit SettingsCardTitle(const QString& title, QWidget* parent = nullptr);
    QString title() const;
    void setTitle(const QString& title);

private:
    QLabel* label_;
};

struct SettingsCardItemSpec {
    QString label;
    std::optional<int> labelWidth;  // none: one share of the free width
    QString description;            // empty: no description column
    QString value;                  // not empty: shown instead of the trailing control
    QWidget* trailing = nullptr;    // taken over by the row
    bool divider = true;
};

// A white row 60 high with 20 at both ends: label, description, value area.
class SettingsCardItem : public QWidget {
    Q_OBJECT
public:
    explicit SettingsCardItem(const SettingsCardItemSpec& spec, QWidget* parent = nullptr);
    QString label() const;
    void setLabel(const QString& label);
    QString valueText() const;               // empty when the value area shows no text
    void setValueText(const QString& value);  // a row made without a trailing control
    QWidget* trailing() const { return trailing_; }  // nullptr when a value text stands instead
    QLabel* labelView() const { return label_; }
    QLabel* descriptionView() const { return description_; }
    QWidget* valueArea() const { return valueArea_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool divider_;
    QLabel* label_;
    QLabel* description_ = nullptr;
    QLabel* value_ = nullptr;
    QWidget* valueArea_;
    QWidget* trailing_ = nullptr;
};

struct SettingCardValSpec {
    QString text;
    QColor color;                   // invalid: the normal text colour
    QWidget* picture = nullptr;     // shown in place of the text (a logo)
    QWidget* icon = nullptr;        // in place of the grey arrow
    bool arrow = false;
    std::function<void()> onTap;    // none: the value does not react
};

// A row value: the text, then (with the arrow flag) 10 apart the icon or a
// 16-px grey right arrow.
class SettingCardVal : public KeloTapArea {
    Q_OBJECT
public:
    explicit SettingCardVal(const SettingCardValSpec& spec, QWidget* parent = nullptr);
    QString text() const;
    void setText(const QString& text);
    bool hasArrow() const { return arrow_ != nullptr; }
    bool tappable() const { return static_cast<bool>(onTap_); }
    void tap();  // as a tap would

protected:
    bool acceptsTap() const override { return static_cast<bool>(onTap_); }
    void onTap() override { tap(); }

private:
    QLabel* label_;
    QWidget* arrow_ = nullptr;
    std::function<void()> onTap_;
};

// A right-aligned drop-down: the shown label and a grey arrow; a tap opens
// the kit's menu below it, the item equal to the current value in blue. It
// never changes its own label: its user rebuilds it with the new value.
class SettingsPicker : public KeloTapArea {
    Q_OBJECT
public:
    using Options = QList<QPair<QVariant, QString>>;
    SettingsPicker(const QVariant& value, const QString& label, const Options& options,
                   std::function<void(const QVariant&)> onChange, int itemWidth = 150, QWidget* parent = nullptr);
    QString label() const;
    // The choice and the entries anew (a language switch): the picker stays.
    void setChoices(const QVariant& value, const QString& label, const Options& options);
    void open();
    QWidget* menu() const { return menu_; }

protected:
    void onTap() override { open(); }

private:
    QVariant value_;
    Options options_;
    std::function<void(const QVariant&)> onChange_;
    int itemWidth_;
    QLabel* label_;
    QPointer<QWidget> menu_;
};

// A vertical column that scrolls by touch without desktop scroll bars; the
// pages put their cards into column().
class SettingsScrollColumn : public QWidget {
    Q_OBJECT
public:
    explicit SettingsScrollColumn(QWidget* parent = nullptr);
    QVBoxLayout* column() const { return column_; }
    QWidget* content() const { return content_; }
    QScrollArea* area() const { return area_; }

private:
    QScrollArea* area_;
    QWidget* content_;
    QVBoxLayout* column_;
};

// One row of a settings page: `make` builds it, `update` shows the current
// values on it (on a new row right after `make`, on a kept one at each
// change). A key names what the row is; a row whose shape changes (another
// control, another tap) takes another key.
struct SettingsRow {
    QString key;
    std::function<QWidget*()> make;
    std::function<void(QWidget*)> update;
};

// A settings page: the headline over a touch-scrolling column.
class SettingsScrollPage : public QWidget {
    Q_OBJECT
public:
    explicit SettingsScrollPage(QWidget* parent = nullptr);

protected:
    // The page now shows `rows` under `title`. The row of every key that
    // stays keeps its widget, so a press on it, its open menu and the scroll
    // of the column outlive the answer that asked for the change.
    void showRows(const QString& title, const QList<SettingsRow>& rows);
    // A section title's row.
    SettingsRow titleRow(const QString& key, const QString& title) const;
    // For a page that keeps its rows and sets them in place: the headline
    // (made on the first call, its title set after) and the column.
    QVBoxLayout* keepHeadline(const QString& title);
    QWidget* content() const;
    SettingsScrollColumn* scroll() const { return scroll_; }

private:
    QVBoxLayout* outer_;
    SettingsScrollColumn* scroll_;
    KeloKeyedChildren* rows_ = nullptr;
};

// A 16-px grey right arrow, as rows and pickers draw it.
QWidget* settingsArrow(QWidget* parent = nullptr);

}  // namespace kelo
