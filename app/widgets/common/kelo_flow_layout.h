#pragma once
// A layout that places its items left to right and wraps onto new rows when the
// width runs out (option groups, tag lists).
#include <QLayout>
#include <QList>

namespace kelo {

class KeloFlowLayout : public QLayout {
public:
    explicit KeloFlowLayout(QWidget* parent = nullptr, int hSpacing = 0, int vSpacing = 0);
    ~KeloFlowLayout() override;

    void setSpacings(int hSpacing, int vSpacing);

    void addItem(QLayoutItem* item) override;
    int count() const override { return int(items_.size()); }
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect& rect) override;

private:
    int doLayout(const QRect& rect, bool apply) const;

    QList<QLayoutItem*> items_;
    int hSpacing_;
    int vSpacing_;
};

}  // namespace kelo
