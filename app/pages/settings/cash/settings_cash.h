#pragma once
// The cash settings page: four tabs over the terminal's one cash settings
// record, which the global state holds and the order page, the checkout and
// the voice notices read. Every control changes the record in place; the
// general and notice tabs save it 1.5 s after the last change (while they
// are shown), and the page saves it whole when it leaves the screen.
//
// Each tab builds its controls once and refreshes their state on a change,
// so a tap neither rebuilds the tab nor moves it; a language switch sets
// their texts, so it keeps the tab's scroll and a picker's open menu too.
#include "provider/global/global_notifier.h"
#include "utils/guards.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

namespace kelo {

class KeloButton;
class KeloKeyedChildren;
class KeloSwitch;
class KeloTabs;
class ProviderScope;
class SettingsCardItem;
class SettingsCardTitle;
class SettingsScrollColumn;
class Translations;

// Plays the preview of a notice tone (0 the ding, else the spoken sample),
// one at a time: a request while one plays is dropped. False when it was
// dropped or could not start (a toast says why).
bool audioTips(qint64 type);
// Whether a preview is playing now.
bool audioTipsPlaying();

// A tab: a scrolling column built once, with refreshers that put the
// record's values back into its controls.
class CashTab : public QWidget {
    Q_OBJECT
public:
    explicit CashTab(QWidget* parent = nullptr);
    // Applies the record to every control.
    void refresh();
    // Sets every text of the tab in the language of now.
    void retext();
    // The switch rows' labels and switches, in page order.
    QList<QPair<QString, KeloSwitch*>> switches() const { return switches_; }
    KeloSwitch* switchOf(const QString& label) const;
    bool rowShown(const QString& label) const;
    QScrollArea* scrollArea() const;

protected:
    void showEvent(QShowEvent* event) override;
    virtual void build() = 0;
    CashSettings* record() const;
    GlobalNotifier* global() const { return global_; }
    ProviderScope* scope() const { return scope_; }
    QVBoxLayout* column() const;
    QWidget* content() const;
    void onRefresh(std::function<void()> fn) { refreshers_.append(std::move(fn)); }
    // A text of the text tree, read in the language of the moment.
    using Text = QString (*)(const Translations&);
    void onTexts(std::function<void()> fn) { texters_.append(std::move(fn)); }
    // A row with a switch on a boolean of the record; `changed` runs after
    // the value is set (or instead of setting it, when it returns false).
    QWidget* switchRow(Text label, bool CashSettings::* field, std::function<bool(bool)> handle = {},
                       bool divider = true, Text description = nullptr);
    // A row with a label and a trailing control or a value text.
    SettingsCardItem* textRow(Text label, QWidget* trailing, bool divider = true, Text value = nullptr);
    SettingsCardTitle* sectionTitle(Text title);
    void rememberRow(Text label, QWidget* row);

private:
    SettingsScrollColumn* scroll_;
    QPointer<GlobalNotifier> global_;
    ProviderScope* scope_ = nullptr;
    QList<std::function<void()>> refreshers_;
    QList<std::function<void()>> texters_;
    QList<QPair<QString, KeloSwitch*>> switches_;
    QList<QPair<QString, QPointer<QWidget>>> rows_;
    bool built_ = false;
};

class CashNormalSettings : public CashTab {
    Q_OBJECT
public:
    explicit CashNormalSettings(QWidget* parent = nullptr);
    void settingUpdate();
    void scheduleSave() { debounceSettingUpdate_(); }
    bool smallChangeOpen() const { return smallChange_; }
    QList<KeloButton*> quickButtons() const { return quickButtons_; }
    QStringList quickChips() const;
    void tapQuickBuy(qint64 code);

protected:
    void build() override;

private:
    void addOptionCards();
    void addQuickPay();
    void rebuildChips();
    void setSecondaryScreen(bool on);
    void askContinuousWeighing(bool on);

    Debounced<> debounceSettingUpdate_;
    bool smallChange_ = false;
    bool switching_ = false;
    QList<KeloButton*> quickButtons_;
    QList<qint64> quickCodes_;
    QWidget* chips_ = nullptr;
    KeloKeyedChildren* chipKeys_ = nullptr;
};

class CashNoticeSettings : public CashTab {
    Q_OBJECT
public:
    explicit CashNoticeSettings(QWidget* parent = nullptr);
    void settingUpdate();

protected:
    void build() override;

private:
    void changed();
    QWidget* toneRow(qint64 CashSettings::* field, bool divider = true);
    QWidget* timePicker(Text label, qint64 CashSettings::* field);
    QWidget* valueRow(Text label, Text value);

    Debounced<> debounceSettingUpdate_;
};

class CashCodeSettings : public CashTab {
    Q_OBJECT
public:
    explicit CashCodeSettings(QWidget* parent = nullptr);

protected:
    void build() override;

private:
    void addRules(Text title, qint64 CashSettings::* field, bool dineIn);
};

class OrderSettings : public CashTab {
    Q_OBJECT
public:
    explicit OrderSettings(QWidget* parent = nullptr);

protected:
    void build() override;
};

class SettingsCash : public QWidget {
    Q_OBJECT
public:
    explicit SettingsCash(QWidget* parent = nullptr);
    ~SettingsCash() override;
    QString currentTab() const { return current_; }
    void chooseTab(const QString& key);
    CashTab* tab() const { return tab_; }
    KeloTabs* tabs() const { return tabs_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QString current_ = QStringLiteral("settlement");
    KeloTabs* tabs_;
    QStackedWidget* stack_;
    QPointer<CashTab> tab_;
    QPointer<GlobalNotifier> global_;
};

}  // namespace kelo
