#pragma once
// The settings page ("/settings"): the 170-wide menu column and, beside it,
// the page chosen there. Every opening starts on the store information and
// fetches the store again; "Tables" pushes the desk numbers over the page
// without moving the highlight. The page that is left is disposed, so a page
// chosen again starts afresh.
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>

class QLabel;
class QStackedWidget;
class QVBoxLayout;

namespace kelo {

class KeloKeyedChildren;
class KeloScaffold;
class KeloTapArea;
class ProviderScope;

enum class SettingsPageType { storeInfo, cash, deskNo, hardware, payment, display, aboutUs, logs };

class SettingsMenuEntry;

// The menu column: the heading "通用设置" / "General" and the entries, keyed
// by the page each stands for. A choice, a language switch or the logs
// unlocked set the texts and the chosen look on the entries there are (the
// logs entry alone comes or goes), so the place scrolled to and a press held
// on an entry outlive them.
class SettingsSubMenu : public QWidget {
    Q_OBJECT
public:
    explicit SettingsSubMenu(QWidget* parent = nullptr);
    void setCurrent(SettingsPageType type);
    void setLogsShown(bool shown);
    QList<SettingsPageType> entries() const;
    QStringList labels() const;
    SettingsMenuEntry* entry(SettingsPageType type) const;

signals:
    void chosen(SettingsPageType type);

private:
    void refresh();

    SettingsPageType current_ = SettingsPageType::storeInfo;
    bool logsShown_ = false;
    QLabel* heading_;
    KeloKeyedChildren* items_;
};

class SettingsMenuEntry : public QWidget {
    Q_OBJECT
public:
    SettingsMenuEntry(SettingsPageType type, const QString& label, bool selected, QWidget* parent = nullptr);
    SettingsPageType type() const { return type_; }
    bool isSelected() const { return selected_; }
    QString label() const;
    // What a kept entry shows: its text in the language now and whether it is the chosen one.
    void show(const QString& label, bool selected);
    void tap() { emit tapped(type_); }

signals:
    void tapped(SettingsPageType type);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    SettingsPageType type_;
    bool selected_;
    bool pressed_ = false;
    QLabel* label_;
};

class Settings : public QWidget {
    Q_OBJECT
public:
    // How a page type's page is made.
    using PageFactory = std::function<QWidget*()>;

    explicit Settings(QWidget* parent = nullptr);
    ~Settings() override;

    SettingsPageType current() const { return current_; }
    SettingsSubMenu* menu() const { return menu_; }
    QWidget* page() const { return page_; }
    void choose(SettingsPageType type);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showPage(SettingsPageType type);

    SettingsPageType current_ = SettingsPageType::storeInfo;
    std::map<SettingsPageType, PageFactory> pages_;
    KeloScaffold* scaffold_;
    SettingsSubMenu* menu_;
    QStackedWidget* stack_;
    QPointer<QWidget> page_;
    bool started_ = false;
};

}  // namespace kelo
