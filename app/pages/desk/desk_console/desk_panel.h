#pragma once
// The page of "/desk/panel": the table console of a terminal in desk mode.
// From the top: the window title bar, the header row (table actions, search,
// unpaid totals, entries to other pages), the area strip, the grid of desk
// tiles and the status bar. Its data are the panel holders
// (state/desk_panel_state.h), which live while the page does.
#include <QList>
#include <QPointer>
#include <QWidget>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QScrollArea;
class QVariantAnimation;
class QVBoxLayout;

namespace kelo {

class DeskItem;
class DeskStatusBar;
class KeloButton;
class KeloScaffold;
class ProviderScope;

// The keyword search: a round box with the icon in the header; expanded, a
// 166-wide box with the field drawn over the page.
class DeskSearch : public QWidget {
    Q_OBJECT
public:
    DeskSearch(ProviderScope& scope, QWidget* page, QWidget* parent = nullptr);
    ~DeskSearch() override;
    bool isExpanded() const { return expanded_; }
    void toggle();
    void collapse();
    QLineEdit* field() const { return field_; }
    QWidget* expandedBox() const { return box_; }
    QWidget* clearButton() const { return clear_; }
    QWidget* layer() const { return layer_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // The expanded box follows its slot (a language switch widens the header's buttons).
    void moveEvent(QMoveEvent* event) override;

private:
    void placeBox();
    void followKeyword();

    ProviderScope& scope_;
    QPointer<QWidget> page_;
    bool expanded_ = false;
    QWidget* layer_ = nullptr;
    QWidget* box_ = nullptr;
    QLineEdit* field_ = nullptr;
    QWidget* clear_ = nullptr;
    QVariantAnimation* grow_ = nullptr;
};

// One area of the strip.
class DeskAreaItem : public QWidget {
    Q_OBJECT
public:
    DeskAreaItem(qint64 id, const QString& label, bool selected, QWidget* parent = nullptr);
    qint64 id() const { return id_; }
    bool selected() const { return selected_; }
    QString label() const { return label_; }
    // The tab of the same area, with its label and mark now.
    void setLabel(const QString& label, bool selected);

signals:
    void tapped();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    qint64 id_;
    QString label_;
    bool selected_;
    bool pressed_ = false;
};

class DeskAreaStrip : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 58;
    explicit DeskAreaStrip(ProviderScope& scope, QWidget* parent = nullptr);
    const QList<DeskAreaItem*>& items() const { return items_; }
    bool arrowsShown() const;
    QWidget* leftArrow() const { return left_; }
    QWidget* rightArrow() const { return right_; }
    QScrollArea* row() const { return scroll_; }
    int targetHeight() const { return target_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    void scrollBy(int dx);

    ProviderScope& scope_;
    QScrollArea* scroll_;
    QWidget* content_;
    QLabel* error_;
    QWidget* left_;
    QWidget* right_;
    // Opaque margins behind the arrows, so tabs scrolled under them do not show beside them.
    QWidget* leftCurtain_;
    QWidget* rightCurtain_;
    QList<DeskAreaItem*> items_;
    QVariantAnimation* fold_;
    QVariantAnimation* slide_;
    int target_ = 0;
};

// The desk grid, with its empty states.
class DeskGrid : public QWidget {
    Q_OBJECT
public:
    explicit DeskGrid(ProviderScope& scope, QWidget* parent = nullptr);
    // n = round((W − 12) / 202) columns of (W − 12 − 202 n) / n − 0.1 + 190.
    static int columnsFor(double width);
    static double tileWidthFor(double width);
    const QList<DeskItem*>& tiles() const { return tiles_; }
    QWidget* loadingView() const { return loading_; }
    QWidget* noDataView() const { return noData_; }
    QWidget* configButton() const { return config_; }
    QScrollArea* scrollArea() const { return scroll_; }
    // Places the tiles for the current width (the grid's relayout).
    void relayout();
    // Makes the tiles anew from the desk and booking lists.
    void rebuild();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void firstLoad();

    ProviderScope& scope_;
    QScrollArea* scroll_;
    QWidget* content_;
    QWidget* loading_;
    QWidget* noData_;
    QWidget* config_;
    QList<DeskItem*> tiles_;
    bool rebuildQueued_ = false;
};

class DeskPanel : public QWidget {
    Q_OBJECT
public:
    explicit DeskPanel(QWidget* parent = nullptr);
    ~DeskPanel() override;

    DeskSearch* search() const { return search_; }
    DeskAreaStrip* areaStrip() const { return strip_; }
    DeskGrid* grid() const { return grid_; }
    DeskStatusBar* statusBar() const { return bar_; }
    QLabel* unpaidLabel() const { return unpaid_; }
    QWidget* header() const { return header_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void build();
    void updateUnpaid();
    void updateDrawer();
    void remindOpenShift();
    void leave();

    ProviderScope* scope_ = nullptr;
    bool built_ = false;
    bool left_ = false;
    KeloScaffold* scaffold_ = nullptr;
    QWidget* header_ = nullptr;
    DeskSearch* search_ = nullptr;
    QLabel* unpaid_ = nullptr;
    DeskAreaStrip* strip_ = nullptr;
    DeskGrid* grid_ = nullptr;
    DeskStatusBar* bar_ = nullptr;
    QPointer<QWidget> drawer_;
    int drawerKey_ = -1;
};

}  // namespace kelo
