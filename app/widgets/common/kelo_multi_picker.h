#pragma once
// The multiple-choice dialog of report filters and order screens: a flat
// list or a two-level tree (category → goods), an optional search, a
// select-all box over what the search shows, tri-state parent boxes, a running
// count, and the chosen ids as the result.
//
//   KeloMultiPicker::show(this, {.optName = "商品", .options = goods, .selectedIds = ids,
//                                .showSearch = true, .title = "选择商品"})
//       .then(this, [this](const std::optional<QVariantList>& ids) { if (ids) applyGoods(*ids); });
//
// The dialog works on copies of the ids and options; the caller may replace
// the options while it is open through optionInjectCb's function.
#include "utils/future.h"

#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <optional>

namespace kelo {

class KeloCheckBox2;
class KeloElidedLabel;
class KeloFormInput;
class KeloListview;

struct KeloMultiPickerOption {
    QVariant id;
    QString name;
    QVariant payload;                                      // carried for the caller
    std::optional<QList<KeloMultiPickerOption>> children;  // none: a leaf

    KeloMultiPickerOption copyWith(std::optional<QList<KeloMultiPickerOption>> newChildren = std::nullopt) const;
    bool hasChildren() const { return children && !children->isEmpty(); }
};

struct KeloTriState {
    bool checked = false;
    bool indeterminate = false;
    friend bool operator==(const KeloTriState&, const KeloTriState&) = default;
};

struct KeloMultiPickerArgs {
    QString optName;                  // what is chosen; "项" / "item" is the generic wording
    QList<KeloMultiPickerOption> options;
    QVariantList selectedIds;
    bool showSearch = false;
    QString title;
    bool allowEmptySelection = false;
    bool autoSelectAllOnOpenWhenEmpty = false;
    QWidget* headerExtra = nullptr;   // before the close icon; the dialog owns it
    std::function<QWidget*(const KeloMultiPickerOption& option, bool isSelected)> optionExtraBuilder;
    // Called once on opening with a function that replaces the options.
    std::function<void(std::function<void(const QList<KeloMultiPickerOption>&)> update)> optionInjectCb;
    QString searchPlaceholder;        // empty: "请输入" / "Enter"
};

class KeloMultiPickerDialog : public QWidget {
    Q_OBJECT
public:
    explicit KeloMultiPickerDialog(const KeloMultiPickerArgs& args, QWidget* parent = nullptr);

    bool isTree() const;
    const QVariantList& selectedIds() const { return selected_; }
    const QList<KeloMultiPickerOption>& currentOptions() const { return options_; }
    QString keyword() const { return keyword_; }
    bool isExpanded(const QVariant& parentId) const;

    // The pieces of the rules, as the dialog applies them.
    QList<KeloMultiPickerOption> filteredOptions() const;  // flat or tree
    QVariantList visibleLeafIds() const;
    bool allVisibleSelected() const;
    KeloTriState parentState(const KeloMultiPickerOption& filteredParent) const;
    static QVariantList allLeafIds(const QList<KeloMultiPickerOption>& options);
    static QVariantList flattenAllIds(const QList<KeloMultiPickerOption>& options);

    // What the user's taps do.
    void search(const QString& keyword);
    void toggleLeaf(const QVariant& id);
    void toggleSelectAll();
    void toggleParent(const QVariant& parentId);  // the parent's box
    void toggleExpand(const QVariant& parentId);  // the parent's row
    void updateOptions(const QList<KeloMultiPickerOption>& options);
    void confirm();

    // What shows.
    QString countText() const;  // "已选 3 项"
    QStringList rowTexts() const;  // the rows in order, children indented by "  "
    KeloListview* list() const { return list_; }
    KeloFormInput* searchInput() const { return search_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    friend class KeloMultiPickerRow;
    struct Entry {
        enum Kind { leaf, parent, child } kind;
        KeloMultiPickerOption option;
        int parentIndex = -1;  // into filtered(), for a child
    };
    void rebuildEntries();
    void refresh();
    void addIds(const QVariantList& ids);
    bool isDefaultName() const;

    KeloMultiPickerArgs args_;
    QVariantList selected_;
    QList<KeloMultiPickerOption> options_;
    QString keyword_;
    QList<QVariant> expanded_;
    QList<KeloMultiPickerOption> filtered_;
    QList<Entry> entries_;

    KeloFormInput* search_ = nullptr;
    KeloListview* list_ = nullptr;
    QWidget* empty_ = nullptr;
    QWidget* footer_ = nullptr;
    KeloCheckBox2* allBox_ = nullptr;
    KeloElidedLabel* allLabel_ = nullptr;
    QWidget* count_ = nullptr;
};

class KeloMultiPicker {
public:
    // The chosen ids, or nothing when the dialog closed without confirming.
    static Future<std::optional<QVariantList>> show(const QWidget* context, const KeloMultiPickerArgs& args);
};

}  // namespace kelo
