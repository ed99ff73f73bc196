#pragma once
// The option cards of the cash settings tabs: a white card with a title and
// a row of picture tiles, one of them selected; the two-option radio row;
// the coloured label chip of the quick-pay preview.
#include <QColor>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "widgets/common/kelo_tap_area.h"

#include <functional>

class QLabel;
class QVBoxLayout;
class QVariantAnimation;

namespace kelo {

class KeloImage;
class KeloRadioCircle;

// "assets/images/settings/<name>.png", or its ".en" variant in English.
QString settingsImage(const QString& name);

class SettingBigCard : public QWidget {
    Q_OBJECT
public:
    SettingBigCard(const QString& title, const QString& subtitle, QWidget* child, QWidget* parent = nullptr);
    // A new language: the texts change, the card and its child stay.
    void setTexts(const QString& title, const QString& subtitle);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* title_;
    QLabel* subtitle_ = nullptr;
};

struct SettingBigCardItemSpec {
    QSize size{190, 200};
    QString title;
    QString subtitle;
    QString picture;
    QSize pictureSize{160, 110};
    bool selected = false;
    std::function<void()> onTap;
};

class SettingBigCardItem : public KeloTapArea {
    Q_OBJECT
public:
    explicit SettingBigCardItem(const SettingBigCardItemSpec& spec, QWidget* parent = nullptr);
    void setSelected(bool selected);
    bool isSelected() const { return selected_; }
    QString title() const;
    void setTexts(const QString& title, const QString& subtitle, const QString& picture);
    QColor borderColor() const;
    void tap();  // as a tap would

protected:
    void onTap() override { tap(); }
    void paintEvent(QPaintEvent* event) override;

private:
    std::function<void()> onTap_;
    bool selected_;
    qreal look_;  // 0 unselected … 1 selected, animated over 200 ms
    QVariantAnimation* anim_;
    QLabel* title_;
    QLabel* subtitle_ = nullptr;
    KeloImage* picture_ = nullptr;
};

// Two options 32 apart: a radio mark, two spaces, the label.
class DoubleRadioGroup : public QWidget {
    Q_OBJECT
public:
    DoubleRadioGroup(const QString& left, const QString& right, qint64 value, std::function<void(qint64)> onChange,
                     QWidget* parent = nullptr);
    void setValue(qint64 value);
    void setLabels(const QString& left, const QString& right);

private:
    KeloRadioCircle* marks_[2];
    QLabel* labels_[2];
};

// A row of radio options (tones, call counts), each a mark and its label.
class SettingsRadioRow : public QWidget {
    Q_OBJECT
public:
    SettingsRadioRow(const QList<QPair<qint64, QString>>& options, qint64 value, std::function<void(qint64)> onChoose,
                     QWidget* parent = nullptr);
    void setValue(qint64 value);
    void setLabels(const QStringList& labels);  // in the options' order
    void choose(qint64 value);  // as a tap on that option would
    QList<KeloTapArea*> options() const { return options_; }

private:
    QList<QPair<qint64, QString>> values_;
    QList<KeloTapArea*> options_;
    QList<KeloRadioCircle*> marks_;
    QList<QLabel*> labels_;
    std::function<void(qint64)> onChoose_;
};

// A chip 86 × 35 in a colour with its label in white.
class SettingsBtnItem : public QWidget {
    Q_OBJECT
public:
    SettingsBtnItem(const QString& label, const QColor& color, QWidget* parent = nullptr);
    QString label() const { return label_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString label_;
    QColor color_;
};

}  // namespace kelo
