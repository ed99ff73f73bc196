#pragma once
// A page's row of tab buttons over a thin separator line (the deposit and the
// on-account pages): the chosen tab primary, the others outline. The row
// shows the tabs the signed-in user may see: a tab taken away by a permission
// change leaves no button behind, and the button of a tab that stays is kept
// (keyed by its id) and set to its new text and look, so a press on it that
// spans a change of the tabs (a language switch, a count in a title) lands.
#include <QList>
#include <QSize>
#include <QString>
#include <QWidget>

#include <functional>

class QHBoxLayout;

namespace kelo {

class KeloButton;
class KeloKeyedChildren;
struct KeloButtonSpec;

class KeloTabButtonRow : public QWidget {
public:
    struct Tab {
        int id = 0;
        QString text;
        QString objectName;
    };
    struct Look {
        QSize size{140, 38};
        int fontSize = 14;
        int fontWeight = 400;
    };

    explicit KeloTabButtonRow(Look look, QWidget* parent = nullptr);

    // Shows these tabs; `chosen` is drawn as the current one.
    void setTabs(const QList<Tab>& tabs, int chosen);
    KeloButton* button(const QString& objectName) const;

    std::function<void(int id)> onTap;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    KeloButtonSpec buttonSpec(const Tab& tab, int chosen) const;

    Look look_;
    QHBoxLayout* row_;
    KeloKeyedChildren* buttons_;
    QList<Tab> tabs_;
};

}  // namespace kelo
