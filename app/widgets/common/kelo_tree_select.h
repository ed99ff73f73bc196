#pragma once
// A select field for a two-level choice (industry group, then industry): a
// tap slides up a sheet with two columns, the groups on the left and the
// children of the chosen group on the right; choosing a child closes the
// sheet, shows "group/child" in the field and reports the child's value.
//
//   auto* industry = new KeloFormTreeSelect({.options = industries, .size = {400, 50}}, this);
//   connect(industry, &KeloFormTreeSelect::changed, this, [this](const QVariant& v) { form.industry = v; });
#include "widgets/common/kelo_form_select.h"

#include <QList>
#include <QMargins>
#include <QSize>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace kelo {

class KeloKeyedChildren;

struct KeloFormTreeSelectSpec {
    QList<KeloFormSelectOption> options;  // the groups; their children the second level
    QSize size{400, 50};
    QVariant value;                       // taken, but nothing is preselected from it
    QString placeholder;                  // empty: "请选择" / "Select"
    qreal fontSize = 14;
    QMargins padding{12, 0, 12, 0};
    qreal radius = 4;
};

// One scrolling column of the sheet: 54-high rows, the selected one in the
// accent colour, with an arrow when asked.
class KeloTreeSelectColumn : public QWidget {
    Q_OBJECT
public:
    KeloTreeSelectColumn(bool showArrow, QWidget* parent = nullptr);
    void setOptions(const QList<KeloFormSelectOption>& options, const QVariant& selectedValue);
    QStringList labels() const;
    // The label of the row shown in the accent colour, or empty.
    QString highlighted() const;
    QWidget* rowAt(int i) const;

signals:
    void tapped(const KeloFormSelectOption& option);

private:
    bool showArrow_;
    QList<KeloFormSelectOption> options_;
    QVariant selected_;
    QWidget* list_;
    QVBoxLayout* rows_;
    KeloKeyedChildren* keyed_;
};

// The sheet's content: the two columns and their divider.
class KeloTreeSelectSheet : public QWidget {
    Q_OBJECT
public:
    static constexpr int sheetHeight = 260;

    KeloTreeSelectSheet(const QList<KeloFormSelectOption>& options, const QList<KeloFormSelectOption>& path,
                        QWidget* parent = nullptr);
    KeloTreeSelectColumn* firstColumn() const { return left_; }
    KeloTreeSelectColumn* secondColumn() const { return right_; }

    void tapFirst(const KeloFormSelectOption& option);
    void tapSecond(const KeloFormSelectOption& option);

signals:
    // The chosen group and child; the sheet then closes.
    void changed(const QList<KeloFormSelectOption>& path);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<KeloFormSelectOption> options_;
    KeloFormSelectOption first_{QString(), QVariant(-1)};
    KeloFormSelectOption second_{QString(), QVariant(-1)};
    QList<KeloFormSelectOption> secondList_;
    KeloTreeSelectColumn* left_;
    KeloTreeSelectColumn* right_;
};

class KeloFormTreeSelect : public QWidget {
    Q_OBJECT
public:
    explicit KeloFormTreeSelect(const KeloFormTreeSelectSpec& spec, QWidget* parent = nullptr);

    bool isOpen() const { return open_; }
    QString text() const { return text_; }
    const QList<KeloFormSelectOption>& path() const { return path_; }
    KeloFormSelectLayout* field() const { return field_; }
    // The open sheet, or nullptr.
    KeloTreeSelectSheet* sheet() const { return sheet_; }

    void openSheet();

signals:
    // The chosen child's value.
    void changed(const QVariant& value);

private:
    void setPath(const QList<KeloFormSelectOption>& path);

    KeloFormTreeSelectSpec spec_;
    bool open_ = false;
    QString text_;
    QList<KeloFormSelectOption> path_;
    KeloFormSelectLayout* field_;
    QPointer<KeloTreeSelectSheet> sheet_;
};

}  // namespace kelo
