#include "pages/checkstand/menu/menu_neighbours.h"

#include "i18n/translations.h"
#include "pages/checkstand/local/check_stand_notifier.h"
#include "pages/checkstand/local/kelo_menu_database.h"
#include "pages/desk/api/desk_console_api.h"
#include "router/navigator.h"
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
#include <QTimer>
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

namespace standin {

DeskDetailRepository::DeskDetailRepository(ProviderScope& scope) : scope_(scope) {}

void DeskDetailRepository::setRemark(const QString& text) {
    remark = text;
    emit changed();
}

void DeskDetailRepository::deskOrderAddingStateCancel() {
    adding_ = false;
    emit changed();
}

void DeskDetailRepository::finish(bool ok) {
    // The overlay stays a moment so that a second tap meets the busy flag.
    QTimer::singleShot(ok ? 1000 : 2000, this, [this] {
        adding_ = false;
        if (Navigator* nav = Global::navigator()) nav->hideLoading();
        emit changed();
    });
}

Future<bool> DeskDetailRepository::deskOrderAdd(qint64 memberId, const QList<OrderGoodsRemarkModel>& goodsRemarks) {
    QPointer<CheckStandNotifier> sale = scope_.read(checkStandNotifierRiver);
    if (adding_ || !sale || !sale->isDeskSale()) return Future<bool>::ready(false);
    adding_ = true;
    emit changed();
    if (Navigator* nav = Global::navigator()) nav->showLoading(t().common.pleaseWait);
    const AssistantDeskItem desk = sale->deskInService;
    QPointer<DeskDetailRepository> self(this);
    Promise<bool> done;

    auto send = [self, sale, memberId, goodsRemarks, done] {
        if (!self || !sale) return done.resolve(false);
        DeskOrderAddReq req;
        req.deskId = sale->deskInService.id;
        req.remark = self->remark;
        if (!goodsRemarks.isEmpty()) req.orderGoodsRemark = goodsRemarks;
        QList<GoodsCartStruct> lines;
        if (KeloMenuDatabase* menu = sale->menuDatabase) {
            lines = menu->cartInfo().list;
            QList<AssistantCashierDiscountJoinGoods> itemDiscounts;
            for (const auto& [key, d] : menu->cashierDiscountJoinGoods) itemDiscounts.append(d);
            req.cashierDiscountJoinGoods = itemDiscounts;
            if (menu->cashierDiscountJoinOrder.cashierDiscountId >= 0)
                req.cashierDiscountJoinOrder = menu->cashierDiscountJoinOrder;
            QList<TiktokVerifySelectedCoupon> douyin;
            for (const auto& [key, c] : menu->tiktokVerifyGoodsMap) douyin.append(c);
            req.saleDouyinVerifySelectedCoupon = douyin;
            QList<AssistantSaleMeituanVerifyReqSelectedCouponInfo> meituan;
            for (const auto& [key, c] : menu->meituanVerifyGoodsMap) meituan.append(c);
            req.saleMeituanVerifySelectedCoupon = meituan;
        }
        if (self->cashierEquipmentId) req.cashierEquipmentId = self->cashierEquipmentId();
        QList<AssistantSubmitOrderGoodsPrinter> printers;
        for (const GoodsCartStruct& line : lines)
            if (line.printerId.value_or(0) > 0) printers.append({*line.printerId, line.goodsId});
        if (!printers.isEmpty()) req.goodsPrinter = printers;
        DeskConsoleApi().deskOrderAdd(req).then(self, [self, sale, memberId, done](const Result<BaseApiModel>& r) {
            const bool ok = r && r->code == 0;
            if (!self || !sale) return done.resolve(ok);
            if (ok) {
                sale->cartGoodsEmpty({.removeOnline = true});
                sale->setGoodsPanelKey(QStringLiteral("goodsList"));
                if (sale->menuDatabase)
                    sale->menuDatabase->releaseCouponSelections(sale->tiktokVerifyInfo, sale->meituanVerifyInfo);
                const qint64 deskId = sale->deskInService.id;
                DeskConsoleApi().deskOrderDetail(deskId).then(self, [self, sale, deskId](const auto& d) {
                    if (!self || !d || (*d).code != 0 || !(*d).data) return;
                    self->order = *(*d).data;
                    if (sale && sale->deskInService.id == deskId) {
                        sale->deskInService.deskOrderId = self->order.deskOrderId;
                        sale->deskInService.orderGoodsNum = self->order.orderGoodsNum;
                        sale->deskInService.state = self->order.state;
                    }
                    self->emit changed();
                });
                if (Navigator* nav = Global::navigator()) nav->pop();
                self->remark.clear();
            } else if (memberId <= 0) {
                // The lines stay here for another try; the server's copy goes.
                sale->cartGoodsEmpty({.notRemoveLocal = true, .removeOnline = true});
            }
            self->finish(ok);
            done.resolve(ok);
        });
    };

    if (desk.state != 4) {
        send();
        return done.future();
    }
    // A desk waiting to be cleared is cleared and opened again for this order.
    DeskConsoleApi().deskClose(desk.id, t().desk.detail.clearReason.afterCheckout)
        .then(this, [self, desk, memberId, send, done](const Result<BaseApiModel>& closed) {
            if (!self) return done.resolve(false);
            if (!closed || closed->code != 0) {
                self->finish(false);
                return done.resolve(false);
            }
            DeskConsoleApi()
                .deskOpen(desk.id, std::max<qint64>(1, desk.diningNum), memberId, self->remark, 0)
                .then(self, [self, send, done](const Result<BaseApiModel>& opened) {
                    if (!self) return done.resolve(false);
                    if (!opened || opened->code != 0) {
                        self->finish(false);
                        return done.resolve(false);
                    }
                    send();
                });
        });
    return done.future();
}

}  // namespace standin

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
    DeskOrderRemarkDialog(standin::DeskDetailRepository* repo, QWidget* parent = nullptr)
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
        if (repo_) input_->setText(repo_->remark);
        column->addWidget(input_, 1);
        column->addWidget(new KeloDialogFooter({.onConfirm = [this] {
                                                    if (repo_) repo_->setRemark(input_->text());
                                                    KeloNavigator::pop(this, 1);
                                                },
                                                .onCancel = [this] { KeloNavigator::pop(this, 0); }},
                                               body));
        setChild(body);
    }

private:
    QPointer<standin::DeskDetailRepository> repo_;
    KeloDialogRemarkInput* input_;
};

}  // namespace

void showDeskOrderRemarkDialog(QWidget* from) {
    ProviderScope* scope = ProviderScope::of(from);
    if (!scope) return;
    KeloNavigator::showDialog(from, new DeskOrderRemarkDialog(scope->read(standin::deskDetailRepositoryProvider)));
}

void setMainWindowResizable(QWidget* w, bool resizable) {
    QWidget* win = w ? w->window() : nullptr;
    if (!win) return;
    if (resizable) {
        win->setMaximumSize(QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    } else {
        win->setFixedSize(win->size());
    }
}

}  // namespace kelo
