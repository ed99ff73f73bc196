#pragma once
// The thinnest forms of the widgets the pickers need of areas that have not
// landed yet, beside the data ones of state/neighbours.h; each owner replaces
// its part with the real one:
//   - the goods tag chip and the category picker (goods editor),
//   - the header cell of data grids (member records).
#include "utils/seam.h"
#include "widgets/common/kelo_dialog.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class QLabel;

namespace kelo {
class KeloCheckbox;
}

namespace kelo::standin {

inline const seam::StandIn goodsTagStandIn{"standin::GoodsTag", "widgets/business", "goods editor"};

// A small chip (40 × 18; longer texts widen it) in the colours of its kind:
// "store" green, "timePrice" blue, "exclusive" orange, "spec" indigo, any other orange.
class GoodsTag : public QWidget {
    Q_OBJECT
public:
    GoodsTag(const QString& text, const QString& kind, QWidget* parent = nullptr);
    QString text() const { return text_; }
    QString kind() const { return kind_; }
    // The chip's text and fill colours for `kind`.
    static QColor textColor(const QString& kind);
    static QColor fillColor(const QString& kind);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    QString kind_;
};

struct GoodsCateSelectorSpec {
    QList<qint64> selectedIds;
    bool includeBrand = true;
    bool allowCreate = false;
    // The chosen ids and their names joined by "，" (Chinese) or ", " (English).
    std::function<void(const QList<qint64>& ids, const QString& names)> onConfirm;
};

inline const seam::StandIn goodsCateSelectorStandIn{"standin::GoodsCateSelector", "widgets/business", "goods editor"};

// The category picker "选择分类" / "Choose Categories": a ticked list of the
// categories the goods library offers.
class GoodsCateSelector : public KeloDialogLayout {
    Q_OBJECT
public:
    explicit GoodsCateSelector(GoodsCateSelectorSpec spec, QWidget* parent = nullptr);
    QList<KeloCheckbox*> boxes() const { return boxes_; }
    void confirm();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void rebuild();

    GoodsCateSelectorSpec spec_;
    QList<qint64> chosen_;
    QWidget* list_;
    QList<KeloCheckbox*> boxes_;
    bool built_ = false;
};

}  // namespace kelo::standin
