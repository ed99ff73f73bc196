#pragma once
// The one way to show a keyed list of children in a layout (rows, cards,
// tiles, tabs, buttons, form rows) when the data behind them changes: the
// widget of every key that stays is kept and brought up to date in place,
// moved when the order changed; only new keys are made and gone keys
// dropped. Focus, a text cursor, an open popup and a press in progress live
// in the kept widgets, so they survive the update.
//
//   tabs_ = new KeloKeyedChildren(tabRow, this);  // slots from 0 on; a stretch after them stays last
//   tabs_->update(keys,                                             // one key per child, in order
//                 [this](int i) { return new AreaTab(areas_[i]); }, // a new key
//                 [this](QWidget* w, int i) { static_cast<AreaTab*>(w)->show(areas_[i]); });  // a kept one
//
// A box layout gets the children from slot `first` on; any other layout
// (a flow, a grid) gets them placed by `setPlacer`, or added in order.
// The lists that build only what shows (KeloListview, KeloTable) do the same
// for their built items, keyed by `itemKey` / `rowKey`.
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>

class QLayout;

namespace kelo {

class KeloKeyedChildren : public QObject {
    Q_OBJECT
public:
    using Make = std::function<QWidget*(int index)>;
    using Update = std::function<void(QWidget* child, int index)>;
    using Placer = std::function<void(QLayout* layout, const QList<QWidget*>& children)>;

    explicit KeloKeyedChildren(QLayout* layout, QObject* parent = nullptr, int first = 0);

    // The children are now `keys`, in this order (a key may repeat: its n-th
    // child stays its n-th). `update` is called for every kept child with its
    // new index; `make` for every new key.
    void update(const QStringList& keys, const Make& make, const Update& update = {});
    // For a layout that is no box layout: puts the children where they go.
    void setPlacer(Placer placer) { placer_ = std::move(placer); }
    // The placer of a QGridLayout filled row by row, `perRow` to a row; a
    // child moves only when its cell changed.
    static Placer gridPlacer(int perRow, Qt::Alignment alignment = {});

    int count() const { return int(children_.size()); }
    const QStringList& keys() const { return keys_; }
    QWidget* at(int index) const { return index >= 0 && index < children_.size() ? children_[index].data() : nullptr; }
    QWidget* child(const QString& key) const { return at(int(keys_.indexOf(key))); }
    QList<QWidget*> children() const;
    // How many children were made and dropped by the last update (tests).
    int lastMade() const { return lastMade_; }
    int lastDropped() const { return lastDropped_; }

private:
    void place();

    QPointer<QLayout> layout_;
    int first_;
    Placer placer_;
    QStringList keys_;
    QList<QPointer<QWidget>> children_;
    int lastMade_ = 0;
    int lastDropped_ = 0;
};

}  // namespace kelo
