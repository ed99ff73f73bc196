#pragma once
// The bar at the foot of the desk panel: Quick Pay and one filter button per
// desk state with its count. 64 high, folded to 0 while a keyword is in force.
#include <QList>
#include <QWidget>

class QHBoxLayout;
class QVariantAnimation;

namespace kelo {

class KeloButton;
class ProviderScope;

// One state filter: a dot in the state's colour and the text with its count.
class DeskStatusFilterButton : public QWidget {
    Q_OBJECT
public:
    DeskStatusFilterButton(qint64 code, QWidget* parent = nullptr);
    qint64 code() const { return code_; }
    void setTextAndSelected(const QString& text, bool selected);
    QString text() const { return text_; }
    bool selected() const { return selected_; }
    QSize sizeHint() const override;

signals:
    void tapped();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    qint64 code_;
    QString text_;
    bool selected_ = false;
    bool pressed_ = false;
};

class DeskStatusBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 64;

    explicit DeskStatusBar(ProviderScope& scope, QWidget* parent = nullptr);
    KeloButton* quickPayButton() const { return quickPay_; }
    const QList<DeskStatusFilterButton*>& filters() const { return filters_; }
    // The height it is heading for (0 with a keyword).
    int targetHeight() const { return target_; }

private:
    void rebuild();
    void quickPay();

    ProviderScope& scope_;
    KeloButton* quickPay_;
    QList<DeskStatusFilterButton*> filters_;
    QVariantAnimation* fold_;
    int target_ = kHeight;
};

}  // namespace kelo
