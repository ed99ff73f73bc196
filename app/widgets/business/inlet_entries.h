#pragma once
// The entry buttons of the tool bars: the goods search of the checkstand, the
// goods manage and finance pages (each replaces the whole route stack), and
// the goods data sync, whose dialog reloads the menu cache's goods of the
// current channel and reports success or failure. The hosts decide which
// entries they show.
#include "widgets/business/cs_inlet_button.h"
#include "widgets/common/kelo_dialog.h"

class QVariantAnimation;

namespace kelo {

class KeloButton;
class KeloElidedLabel;

class GoodsSearchWidget : public CsInletButton {
    Q_OBJECT
public:
    explicit GoodsSearchWidget(QWidget* parent = nullptr);
};

class GoodsManageWidget : public CsInletButton {
    Q_OBJECT
public:
    explicit GoodsManageWidget(QWidget* parent = nullptr);
};

class FinanceWidget : public CsInletButton {
    Q_OBJECT
public:
    explicit FinanceWidget(QWidget* parent = nullptr);
};

class GoodsDataSyncWidget : public CsInletButton {
    Q_OBJECT
public:
    explicit GoodsDataSyncWidget(QWidget* parent = nullptr);
};

// The goods sync's dialog: "loading" while the reload runs, then "success" or
// "fail". Closing it does not stop the reload.
class GoodsDataSyncResDialog : public KeloDialogLayout {
    Q_OBJECT
public:
    explicit GoodsDataSyncResDialog(QWidget* parent = nullptr);
    QString status() const { return status_; }
    QString statusText() const;
    KeloButton* backButton() const { return back_; }
    qreal spinnerAngle() const { return angle_; }

signals:
    void finished(const QString& status);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void setStatus(const QString& status);

    QString status_ = QStringLiteral("loading");
    bool started_ = false;
    qreal angle_ = 0;
    QVariantAnimation* spinner_;
    QWidget* picture_;
    KeloElidedLabel* title_;
    KeloElidedLabel* text_;
    KeloElidedLabel* error_;
    KeloButton* back_;
};

}  // namespace kelo
