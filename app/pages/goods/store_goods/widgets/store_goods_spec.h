#pragma once
// The spec tab and the attribute tab: one panel for both kinds (the values
// creator's type says which). Left, a 240-wide column with the search box,
// the groups and "New Spec" / "New Option"; right, the selected group's
// values with their linked goods and actions, and "Add Spec Value" / "Add
// Option Value". The two differ in their texts, the linked-goods key, how a
// rename is sent and how a pin works (a spec reloads, an attribute moves
// its entry first at once); everything else is shared.
#include <QPointer>
#include <QWidget>

class QVBoxLayout;

namespace kelo {

class KeloKeyedChildren;
class KeloTable;
class KeloTableModel;
class StoreGoodsFooter;
class StoreGoodsNotifier;
class StoreGoodsSearchBox;
class SubMenuItem;

enum class StoreGoodsValueCreatorType { spec, attribute };
// "StoreGoodsValueCreatorType." followed by the value's name.
QString storeGoodsValueCreatorTypeText(StoreGoodsValueCreatorType type);

class StoreGoodsSpec : public QWidget {
    Q_OBJECT
public:
    explicit StoreGoodsSpec(StoreGoodsValueCreatorType type, QWidget* parent = nullptr);

    StoreGoodsValueCreatorType type() const { return type_; }
    QList<SubMenuItem*> entries() const { return entries_; }
    KeloTable* table() const { return table_; }
    StoreGoodsSearchBox* searchBox() const { return search_; }
    QWidget* newGroupButton() const;
    QWidget* addValueButton() const;
    StoreGoodsFooter* groupFooter() const { return groupFooter_; }
    StoreGoodsFooter* footer() const { return footer_; }
    // The group entry's icons (pin, edit, delete), by entry.
    QList<QWidget*> entryIcons(int entry) const;

    void newGroup();
    void addValue();
    void editGroup(qint64 id, const QString& name);
    void deleteGroup(qint64 id, const QString& name);
    void editValue(qint64 id, const QString& name);
    void deleteValue(qint64 id, const QString& name);
    void pinGroup(qint64 id, qsizetype index);

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool isSpec() const { return type_ == StoreGoodsValueCreatorType::spec; }
    void open();
    void rebuild();

    StoreGoodsValueCreatorType type_;
    QPointer<StoreGoodsNotifier> goods_;
    bool opened_ = false;
    QWidget* column_;
    QVBoxLayout* list_;
    StoreGoodsSearchBox* search_;
    StoreGoodsFooter* groupFooter_;
    KeloKeyedChildren* entriesKeyed_;
    QList<SubMenuItem*> entries_;
    QList<QList<QWidget*>> icons_;
    QWidget* right_;
    QVBoxLayout* rightLayout_;
    QPointer<QWidget> tableArea_;
    KeloTable* table_ = nullptr;
    KeloTableModel* rows_;
    QPointer<QWidget> noData_;
    QString tableShape_;  // the kind, rights and language the table's columns were made for
    StoreGoodsFooter* footer_;
};

// The attribute tab ("做法管理" / "Options"): the same panel over the
// store's or the brand's attributes and their values.
class StoreGoodsAttr final : public StoreGoodsSpec {
public:
    explicit StoreGoodsAttr(QWidget* parent = nullptr) : StoreGoodsSpec(StoreGoodsValueCreatorType::attribute, parent) {}
};

}  // namespace kelo
