#include "pages/checkstand/menu/menu_neighbours.h"

#include "i18n/translations.h"
#include "pages/desk/desk_detail/desk_detail_repository.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_remark_input.h"
#include "widgets/common/kelo_checkbox.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_tap_area.h"
#include "widgets/common/kelo_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcMenuNeighbours, "kelo.checkstand.neighbours")

namespace kelo {

ThirdPartyCouponVerifyWidget::ThirdPartyCouponVerifyWidget(QWidget* parent)
    : CsInletButton(KeloIcon::verify, QStringLiteral("dark"), t().widgets.inletButtons.verify, parent) {
    setObjectName(QStringLiteral("ThirdPartyCouponVerifyWidget"));
}

MenuPlaceholderPanel::MenuPlaceholderPanel(const QString& key, int width, QWidget* parent)
    : QWidget(parent), key_(key) {
    setObjectName(u"placeholder:" + key);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, KeloColor::white);
    setPalette(pal);
    if (width > 0) setFixedWidth(width);
}

void openNewStoreGoodsDialog(QWidget*, qint64 categoryId) {
    qCInfo(lcMenuNeighbours) << "new store goods dialog not available; category" << categoryId;
}

void openDeskDepositDialog(QWidget*, qint64 deskOrderId) {
    qCInfo(lcMenuNeighbours) << "desk deposit dialog not available; desk order" << deskOrderId;
}

QStringList deskOrderGoodsRemarkItemsFromCart(const QList<GoodsCartStruct>& lines) {
    QStringList uuids;
    for (const GoodsCartStruct& line : lines) {
        if (!line.uuid.isEmpty()) uuids << line.uuid;
        for (const GoodsCartStruct& part : line.subCartItem.value_or(QList<GoodsCartStruct>{}))
            if (!part.uuid.isEmpty()) uuids << part.uuid;
    }
    return uuids;
}

QList<OrderGoodsRemarkModel> buildDeskOrderGoodsRemarks(const QStringList& items, const JsonMap<QString>& remarks) {
    QList<OrderGoodsRemarkModel> out;
    for (const QString& uuid : items)
        for (const auto& [key, text] : remarks)
            if (key == uuid && !text.trimmed().isEmpty()) {
                out.append({uuid, text});
                break;
            }
    return out;
}

namespace {

// The note field's fixed 643 and the dialog's padding of 20 on each side.
constexpr int kRemarkDialogWidth = 643 + 2 * 20;

// The desk order's remark: one note field, Cancel and Confirm.
class DeskOrderRemarkDialog : public KeloDialogLayout {
public:
    DeskOrderRemarkDialog(DeskDetailRepository* repo, QWidget* parent = nullptr)
        : KeloDialogLayout(kRemarkDialogWidth, 300, nullptr, parent), repo_(repo) {
        setObjectName(QStringLiteral("deskOrderRemarkDialog"));
        auto* body = new QWidget;
        auto* column = new QVBoxLayout(body);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(12);
        const auto& tx = t().desk.detail.orderRemark;
        column->addWidget(new KeloDialogHeader({.title = tx.title, .padding = QMargins()}, body));
        input_ = new KeloDialogRemarkInput(QString(), body);
        input_->setObjectName(QStringLiteral("deskOrderRemarkInput"));
        if (repo_) input_->setText(repo_->orderRemark);
        column->addWidget(input_, 1);
        column->addWidget(new KeloDialogFooter({.onConfirm = [this] {
                                                    if (repo_) repo_->orderRemark = input_->text();
                                                    KeloNavigator::pop(this, 1);
                                                },
                                                .onCancel = [this] { KeloNavigator::pop(this, 0); }},
                                               body));
        setChild(body);
    }

private:
    QPointer<DeskDetailRepository> repo_;
    KeloDialogRemarkInput* input_;
};

}  // namespace

void showDeskOrderRemarkDialog(QWidget* from) {
    ProviderScope* scope = ProviderScope::of(from);
    if (!scope) return;
    KeloNavigator::showDialog(from, new DeskOrderRemarkDialog(scope->read(deskDetailRepositoryProvider)));
}

void setMainWindowResizable(QWidget* w, bool resizable) {
    QWidget* win = w ? w->window() : nullptr;
    if (!win) return;
    // Holding the size raises the minimum to it; the window's own minimum is
    // kept beside it, so that giving the size back lets the window shrink again.
    static constexpr char kMinimumBeforeHeld[] = "keloMinimumBeforeHeld";
    if (resizable) {
        if (const QVariant kept = win->property(kMinimumBeforeHeld); kept.isValid()) {
            win->setMinimumSize(kept.toSize());
            win->setProperty(kMinimumBeforeHeld, QVariant());
        }
        win->setMaximumSize(QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    } else {
        if (!win->property(kMinimumBeforeHeld).isValid()) win->setProperty(kMinimumBeforeHeld, win->minimumSize());
        win->setFixedSize(win->size());
    }
}

}  // namespace kelo
