#include "widgets/business/inlet_entries.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/checkstand/local/check_stand_notifier.h"
#include "pages/checkstand/local/kelo_menu_database.h"
#include "provider/provider_scope.h"
#include "router/navigator.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_theme.h"

#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace kelo {

namespace {

const QColor kSuccess{0x00, 0xA8, 0x70};
const QColor kFail{0xE3, 0x4D, 0x59};

void replaceAllBy(const QString& route) {
    if (Navigator* nav = Global::navigator(); nav && nav->hasState()) nav->pushNamedAndRemoveUntil(route);
}

// The sync's picture: the refresh drawing, turning while loading, with the
// outcome's sign at its lower right corner afterwards.
class SyncPicture : public QWidget {
public:
    SyncPicture(const GoodsDataSyncResDialog* dialog, QWidget* parent) : QWidget(parent), dialog_(dialog) {
        setFixedSize(100, 100);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        static const QPixmap plain(QStringLiteral(":/assets/images/common/refresh.png"));
        static const QPixmap fail(QStringLiteral(":/assets/images/common/refresh.fail.png"));
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        const QString status = dialog_->status();
        p.save();
        p.translate(width() / 2.0, height() / 2.0);
        if (status == u"loading") p.rotate(-dialog_->spinnerAngle());  // against the clock
        p.drawPixmap(QRectF(-50, -50, 100, 100), status == u"fail" ? fail : plain, QRectF(plain.rect()));
        p.restore();
        if (status == u"loading") return;
        const QRectF sign(width() - 30, height() - 30, 28, 28);
        p.setPen(Qt::NoPen);
        p.setBrush(KeloColor::white);
        p.drawEllipse(sign.adjusted(2, 2, -2, -2));
        paintKeloGlyph(p, sign, status == u"success" ? KeloIcon::successCircle : KeloIcon::errorCircle,
                       status == u"success" ? kSuccess : kFail);
    }

private:
    const GoodsDataSyncResDialog* dialog_;
};

}  // namespace

GoodsSearchWidget::GoodsSearchWidget(QWidget* parent)
    : CsInletButton(KeloIcon::search, QStringLiteral("dark"), t().widgets.inletButtons.search, parent) {
    setObjectName(QStringLiteral("GoodsSearchWidget"));
    onLocaleChanged(this, [this](const Translations& tr) { setCaption(tr.widgets.inletButtons.search); });
    connect(this, &KeloTapArea::tapped, this, [this] {
        ProviderScope* scope = ProviderScope::of(this);
        if (CheckStandNotifier* sale = scope ? scope->read(checkStandNotifierRiver) : nullptr)
            sale->setGoodsPanelKey(QStringLiteral("searchList"));
    });
}

GoodsManageWidget::GoodsManageWidget(QWidget* parent)
    : CsInletButton(KeloIcon::goods, QStringLiteral("dark"), t().widgets.inletButtons.goodsManage, parent) {
    setObjectName(QStringLiteral("GoodsManageWidget"));
    onLocaleChanged(this, [this](const Translations& tr) { setCaption(tr.widgets.inletButtons.goodsManage); });
    connect(this, &KeloTapArea::tapped, this, [] { replaceAllBy(QStringLiteral("/goods/manage")); });
}

FinanceWidget::FinanceWidget(QWidget* parent)
    : CsInletButton(KeloIcon::finance, QStringLiteral("dark"), t().widgets.inletButtons.finance, parent) {
    setObjectName(QStringLiteral("FinanceWidget"));
    onLocaleChanged(this, [this](const Translations& tr) { setCaption(tr.widgets.inletButtons.finance); });
    connect(this, &KeloTapArea::tapped, this, [] { replaceAllBy(QStringLiteral("/finance2")); });
}

GoodsDataSyncWidget::GoodsDataSyncWidget(QWidget* parent)
    : CsInletButton(KeloIcon::dataSync2, QStringLiteral("light"), t().widgets.inletButtons.dataSync, parent) {
    setObjectName(QStringLiteral("GoodsDataSyncWidget"));
    onLocaleChanged(this, [this](const Translations& tr) { setCaption(tr.widgets.inletButtons.dataSync); });
    connect(this, &KeloTapArea::tapped, this, [this] {
        KeloNavigator::showDialog(this, new GoodsDataSyncResDialog, {.barrierDismissible = true});
    });
}

GoodsDataSyncResDialog::GoodsDataSyncResDialog(QWidget* parent) : KeloDialogLayout(360, 326, nullptr, parent) {
    setObjectName(QStringLiteral("GoodsDataSyncResDialog"));
    setPadding(QMargins(10, 24, 10, 10));
    auto* content = new QWidget(this);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    title_ = new KeloElidedLabel(QString(), KeloTheme::font(18, 600), KeloColor::text, content);
    title_->setAlignment(Qt::AlignCenter);
    column->addWidget(title_);
    picture_ = new SyncPicture(this, content);
    column->addWidget(picture_, 0, Qt::AlignHCenter);
    text_ = new KeloElidedLabel(QString(), KeloTheme::font(16), KeloColor::text, content);
    text_->setAlignment(Qt::AlignCenter);
    column->addWidget(text_);
    error_ = new KeloElidedLabel(QString(), KeloTheme::font(14), KeloColor::secondaryText, content);
    error_->setAlignment(Qt::AlignCenter);
    column->addWidget(error_);
    column->addStretch(1);
    back_ = new KeloButton({.type = KeloButtonType::outline, .text = QString(), .size = {340, 44}}, content);
    connect(back_, &KeloButton::tapped, this, [this] { KeloNavigator::pop(this); });
    column->addWidget(back_, 0, Qt::AlignHCenter);
    setChild(content);

    spinner_ = new QVariantAnimation(this);
    spinner_->setStartValue(0.0);
    spinner_->setEndValue(360.0);
    spinner_->setDuration(1000);
    spinner_->setLoopCount(-1);
    connect(spinner_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        angle_ = v.toReal();
        picture_->update();
    });
    bindTexts(this, [this](const Translations&) { setStatus(status_); });
}

QString GoodsDataSyncResDialog::statusText() const { return text_->text(); }

void GoodsDataSyncResDialog::showEvent(QShowEvent* event) {
    KeloDialogLayout::showEvent(event);
    if (started_) return;
    started_ = true;
    spinner_->start();
    ProviderScope* scope = ProviderScope::of(this);
    if (!scope) return;
    KeloMenuDatabase* menu = scope->read(keloMenuDatabaseProvider);
    // In desk mode the goods are reloaded for the desk being served.
    CheckStandNotifier* sale = scope->read(checkStandNotifierRiver);
    const qint64 deskId = sale ? sale->deskInService.id : 0;  // 0: no desk served
    QPointer<GoodsDataSyncResDialog> self(this);
    // The reload finishes (the cart's re-pricing included) even when the
    // dialog has closed meanwhile; then nothing is shown. The cache outlives
    // the dialog, so the continuation hangs on it.
    menu->keloLocalizeInit(menu->channel(), {.deskId = deskId, .showToast = false})
        .then(menu, [self, menu](const Result<BaseApiModel>& r) {
            const bool ok = r && r->code == 0;
            // The cart keeps only goods still offered and is priced anew.
            if (ok) menu->keloGoodsDetailSyncNext();
            if (self) self->setStatus(ok ? QStringLiteral("success") : QStringLiteral("fail"));
        });
}

void GoodsDataSyncResDialog::setStatus(const QString& status) {
    status_ = status;
    const auto& tr = t().widgets.goodsSync;
    title_->setText(tr.title);
    back_->setText(t().common.back);
    if (status_ == u"loading") text_->setText(tr.loading);
    else if (status_ == u"success") text_->setText(tr.success);
    else text_->setText(tr.fail);
    error_->setText(tr.networkError);
    error_->setVisible(status_ == u"fail");
    if (status_ != u"loading") spinner_->stop();
    setFrameSize(360, status_ == u"fail" ? 358 : 326);
    picture_->update();
    if (status_ != u"loading") emit finished(status_);
}

}  // namespace kelo

#include "moc_inlet_entries.cpp"
