#pragma once
// The side menu of the work pages: the account card (who is signed in, since
// when, the open shift or the link that opens one, the hand-over button), the
// grid of the features the account may open (the title bar's table), and the
// version line with the way to a newer version.
//
// Each time it is shown it starts afresh: the booking count (only with
// "CheckstandOrderBooking.view"), then the update check and the open-shift
// check one after the other; answers that come after it closed are dropped.
//
// GlobalMenuButton is the logo button of the checkstand's order-type bar: it
// opens the side menu, or, while the sale runs in a temporary cart type,
// brings the saved type back and shows the desk panel as the only page.
#include "utils/validators.h"
#include "widgets/business/feature_entries.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_tap_area.h"

#include <QList>
#include <QWidget>

#include <optional>

class QGridLayout;
class QScrollArea;
class QVBoxLayout;

namespace kelo {

class KeloButton;
class KeloElidedLabel;
class KeloGlyphButton;
class KeloImage;
class KeloKeyedChildren;

namespace global_menu {

// One tile of the grid.
class MenuItem : public KeloTapArea {
    Q_OBJECT
public:
    static constexpr QSize tileSize{90, 100};
    static constexpr int kTitleSide = 8;  // room kept free beside the title

    MenuItem(const FeatureEntry& entry, std::optional<qint64> badgeCount, bool selected, QWidget* parent = nullptr);
    const FeatureEntry& entry() const { return entry_; }
    std::optional<qint64> badgeCount() const { return badge_; }
    bool isSelected() const { return selected_; }
    // The badge's text, "" when none is shown.
    QString badgeText() const;
    // The title as the tile draws it: at 14 on at most two lines, made
    // smaller (by the kit's rule) when a line does not fit.
    KeloFittedLines titleLines() const;
    // The tile with its entry's new title, badge and highlight, drawn again in place.
    void showEntry(const FeatureEntry& entry, std::optional<qint64> badgeCount, bool selected);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    FeatureEntry entry_;
    std::optional<qint64> badge_;
    bool selected_;
};

}  // namespace global_menu

class GlobalMenu : public QWidget {
    Q_OBJECT
public:
    static constexpr int menuWidth = 360;

    explicit GlobalMenu(QWidget* parent = nullptr);

    QList<global_menu::MenuItem*> items() const { return items_; }
    global_menu::MenuItem* item(const QString& route) const;
    // The shift line as shown ("开班时间：..." and the opening link when no
    // shift is open), "" when the card has none.
    QString shiftLine() const;
    QString loginLine() const;
    QString versionLine() const;
    KeloTapArea* startWorkLink() const { return startWork_; }
    KeloButton* handoverButton() const { return handover_; }
    KeloGlyphButton* exitButton() const { return exit_; }
    KeloTapArea* versionTap() const { return version_; }
    qint64 goodsBookingOrderCount() const { return bookingCount_; }
    const CheckNewVersionModel& updateCheck() const { return check_; }

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void opened();
    void goodsBookingOrderCountGet();
    void rebuild();
    void tapTile(const FeatureEntry& entry);
    QString hostRoute() const;

    quint64 opening_ = 0;
    qint64 bookingCount_ = 0;
    CheckNewVersionModel check_;
    KeloImage* avatar_;
    KeloElidedLabel* nickname_;
    KeloElidedLabel* mobile_;
    KeloGlyphButton* exit_;
    KeloElidedLabel* login_;
    QWidget* shiftRow_;
    KeloElidedLabel* shift_;
    KeloTapArea* startWork_;
    KeloElidedLabel* startWorkText_;
    KeloButton* handover_;
    QScrollArea* gridArea_;
    QWidget* grid_;
    QGridLayout* gridLayout_;
    KeloKeyedChildren* tiles_;  // by route
    QList<global_menu::MenuItem*> items_;
    KeloTapArea* version_;
    KeloElidedLabel* versionText_;
    KeloElidedLabel* updateText_;
    QWidget* newBadge_;
};

class GlobalMenuButton : public KeloTapArea {
    Q_OBJECT
public:
    static constexpr QSize buttonSize{76, 40};

    explicit GlobalMenuButton(QWidget* parent = nullptr);
    bool hasNewVersion() const { return hasNewVersion_; }
    // KeloIcon::viewList while the cart type is the saved one, else navBack.
    KeloGlyph glyph() const;

protected:
    void onTap() override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool hasNewVersion_ = false;
};

}  // namespace kelo
