#pragma once
// The frame the store's member order pages (top-up, member-card and
// gift-card orders) share: the 52-high filter bar across the top, made once
// and showing each request, Reset and language on its controls; the 360-wide column of 336 × 90
// order cards that asks for the next page of 20 once less than 120 px remain
// below, with the empty picture or the end line; and beside it the chosen
// order's detail (the empty picture, or the page's two panels) above the
// 64-high footer with the page's action. A page fills the frame through the
// hooks and calls bind() once its holders exist.
//
//   class GiftCardOrder : public StoreOrderFrame { ... cardSpec(row) ... };
#include "pages/customer/customer_info/widgets/member_record_tab.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_tap_area.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

#include <optional>

class QHBoxLayout;
class QLabel;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

namespace kelo {

class KeloNoData;
class Notifier;

// What one order card shows.
struct StoreOrderCardSpec {
    qint64 id = 0;
    QString title;  // the first line's lead: a name, or an amount
    int titlePx = 16;
    int titleWeight = 600;
    QColor titleColor;  // invalid: the text colour
    QString payTime;    // shown compact
    QString stateText;
    bool done = false;  // green state, else red
    QString avatar;     // empty: the default member picture
    QString who;
    std::optional<qint64> channel;  // none: the tag's room stays empty
    bool posPalChannel = true;      // channel 4 has its own icon on this page
    QString orderNo;                // shown by its last 6 characters
    bool operator==(const StoreOrderCardSpec&) const = default;
};

class StoreOrderCard : public KeloTapArea {
    Q_OBJECT
public:
    StoreOrderCard(const StoreOrderCardSpec& spec, QWidget* parent = nullptr);
    qint64 id() const { return id_; }
    const StoreOrderCardSpec& spec() const { return spec_; }
    void setSelected(bool on);
    // The texts of a new language (the state, "No.") on the card there is.
    void retext(const StoreOrderCardSpec& spec);

private:
    StoreOrderCardSpec spec_;
    qint64 id_;
    bool selected_ = false;
    bool styled_ = false;
};

class StoreOrderFrame : public QWidget {
    Q_OBJECT
public:
    static constexpr int kListWidth = 360;
    static constexpr int kCardWidth = 336;
    static constexpr int kCardHeight = 90;
    static constexpr int kLoadMoreRoom = 120;
    static constexpr int kFilterHeight = 52;
    static constexpr int kFooterHeight = 64;
    // The bar's last controls (the search and Reset), kept in sight.
    static constexpr int kFixedFilterControls = 2;

    QScrollArea* listArea() const { return scroll_; }
    QWidget* filterRow() const { return filter_; }
    QWidget* footer() const { return footer_; }
    // The footer's action, when the chosen order offers one.
    KeloButton* footerAction() const { return action_; }
    int cardCount() const;
    QWidget* card(int index) const;
    QString endLineText() const;

protected:
    StoreOrderFrame(const QString& name, QWidget* parent);

    // Connects the page's holders (and the account's rights) and builds the
    // bar, cards and detail once.
    void bind(Notifier* request, Notifier* list, Notifier* detail);
    // The bar's controls show filterControls() again (the store's custom
    // pay methods arrived): in place, an open select staying open. A
    // request change and a language show it by themselves.
    void showFilter();
    void syncCards();
    // The column as tall as its cards, the end line under the last, the
    // cards in sight made.
    void placeCards();
    void buildShownCards();
    QWidget* buildCard(int index);
    void markSelected();
    void rebuildDetail();

    // The bar's controls as the request and the language have them, left to
    // right, the search and Reset last.
    virtual QList<MemberRecordControl> filterControls() = 0;
    virtual int rowCount() const = 0;
    virtual StoreOrderCardSpec cardSpec(int row) const = 0;
    virtual qint64 selectedId() const = 0;
    virtual void cardTapped(qint64 id) = 0;
    virtual bool hasMore() const = 0;
    virtual bool loading() const = 0;
    virtual void fetchNext() = 0;
    virtual QString endText() const = 0;
    virtual QString emptyDetailText() const = 0;
    // Fills `columns` of `body` with the two panels; false when no order is
    // chosen (the empty picture shows).
    virtual bool buildDetail(QHBoxLayout* columns, QWidget* body) = 0;
    // Shows the chosen order in the panels buildDetail made in `body`, in
    // place (a field, a scroll place and a press in them go on); false when
    // they cannot show it, and the frame makes the detail anew.
    virtual bool updateDetail(QWidget* body) {
        (void)body;
        return false;
    }
    // True when the footer's `action` is still the one offered (kept as it
    // is); false makes it anew or drops it.
    virtual bool keepAction(KeloButton* action) {
        (void)action;
        return false;
    }
    // The footer's right-aligned action, or nullptr.
    virtual KeloButton* buildAction(QWidget* footer) = 0;
    // After the cards changed (a page's extra work).
    virtual void cardsSynced() {}

private:
    void buildFilter(Notifier* request);
    void maybeLoadMore();

    QVBoxLayout* outer_ = nullptr;
    QWidget* filter_ = nullptr;
    MemberRecordBar* filterBar_ = nullptr;
    KeloNoData* emptyList_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QWidget* cards_ = nullptr;
    QList<QPointer<QWidget>> cardList_;  // one per row, made once in sight (buildShownCards)
    QLabel* endLine_ = nullptr;
    QStackedWidget* listStack_ = nullptr;
    QWidget* detailHost_ = nullptr;
    QPointer<QWidget> detailBody_;
    bool detailShown_ = false;  // the body holds the page's panels, not the empty picture
    QPointer<KeloButton> action_;
    QWidget* footer_ = nullptr;
    qint64 firstCardId_ = 0;
    bool nextPageAsked_ = false;
};

}  // namespace kelo
