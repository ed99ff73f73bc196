#pragma once
// The tool bar at the top of the goods panel, 60 high and as wide as the
// screen less the bag: goods search, the open-item entry (not for a
// pre-order), the new-order notice, goods management and finance (not in a
// reverse checkout; finance only with a "CheckstandFinance" permission),
// then on the right the redemption entry, order calling (not in a reverse
// checkout), the network state, data sync and the staff account.
#include <QWidget>

namespace kelo {

class KeloKeyedChildren;
class ProviderScope;

class UtilsBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int barHeight = 60;

    explicit UtilsBar(QWidget* parent = nullptr);
    // The entries shown, left to right, by object name.
    QStringList entryNames() const;
    void rebuild();

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // Whether the signed-in account holds a "CheckstandFinance" key.
    static bool financeAllowed(ProviderScope* scope);

    KeloKeyedChildren* left_;   // the entries before the free space
    KeloKeyedChildren* right_;  // and those after it
    bool redeemShown_ = false;
    bool financeShown_ = false;
    bool watchingSettings_ = false;
};

}  // namespace kelo
