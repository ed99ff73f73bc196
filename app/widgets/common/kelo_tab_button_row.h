#pragma once
// A page's row of tab buttons over a thin separator line (the deposit and the
// on-account pages): the chosen tab primary, the others outline. The row is
// built anew from the tabs the signed-in user may see, so a tab taken away by
// a permission change leaves no button behind.
#include <QList>
#include <QSize>
#include <QString>
#include <QWidget>

#include <functional>

class QHBoxLayout;

namespace kelo {

class KeloButton;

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

    // Replaces the buttons; `chosen` is drawn as the current one.
    void setTabs(const QList<Tab>& tabs, int chosen);
    KeloButton* button(const QString& objectName) const;

    std::function<void(int id)> onTap;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Look look_;
    QHBoxLayout* row_;
    QList<KeloButton*> buttons_;
};

}  // namespace kelo
