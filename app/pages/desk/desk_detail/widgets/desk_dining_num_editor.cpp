/*
 * Shows a desk order's party size on a button and lets it be edited. Label and edit both use the
 * order repository, looked up through the provider scope: its change signal rewrites the label,
 * and a tap reads its state to fill the dialog. The dialog's answer goes back to the repository,
 * and once that call completes the label is rewritten and the owner's callback runs.
 */
#include "pages/desk/desk_detail/widgets/desk_dining_num_editor.h"

#include "pages/desk/desk_detail/desk_detail_repository.h"
#include "pages/desk/desk_detail/widgets/consumer_num_selector_dialog.h"
#include "provider/provider_scope.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_icon.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_theme.h"

#include <QHBoxLayout>

namespace kelo {

namespace {

// Null when no provider scope is found; the callers then connect nothing, show an empty label and
// ignore a tap.
DeskDetailRepository* editorDeskOrder(const QWidget* w) {
    ProviderScope* scope = ProviderScope::of(w);
    return scope ? scope->read(deskDetailRepositoryProvider) : nullptr;
}

}  // namespace

DeskDiningNumEditor::DeskDiningNumEditor(QSize size, std::function<void()> onChanged, QWidget* parent)
    : QWidget(parent), onChanged_(std::move(onChanged)) {
    setObjectName(QStringLiteral("deskDiningNumEditor"));
    setFixedSize(size);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    button_ = new KeloButton({.type = KeloButtonType::primary,
                              .size = size,
                              .fontSize = 14,
                              .fontWeight = 700,
                              .fillColor = KeloColor::accentLight,
                              .textColor = KeloColor::text},
                             this);
    button_->setPrefix(new KeloIconView(KeloIcon::user, 16, KeloColor::accent));
    button_->setSuffix(new KeloIconView(KeloIcon::edit, 16, KeloColor::accent));
    row->addWidget(button_);
    connect(button_, &KeloTapArea::tapped, this, &DeskDiningNumEditor::open);
    if (DeskDetailRepository* order = editorDeskOrder(parent ? parent : this))
        connect(order, &Notifier::changed, this, &DeskDiningNumEditor::refresh);
    refresh();
}

QString DeskDiningNumEditor::labelText() const {
    DeskDetailRepository* order = editorDeskOrder(this);
    if (!order) return {};
    const DeskOrderDetail& d = order->state();
    QString text = QStringLiteral(" ") + QString::number(d.diningNum);
    // The seats are added from 1 up, so a holdNum of 0 leaves the party size alone.
    if (d.deskInfo.holdNum >= 1) text += QStringLiteral("/") + QString::number(d.deskInfo.holdNum);
    return text + QStringLiteral("  ");
}

void DeskDiningNumEditor::refresh() { button_->setText(labelText()); }

void DeskDiningNumEditor::open() {
    DeskDetailRepository* order = editorDeskOrder(this);
    if (!order || busy_) return;
    // Stays set through both waits, the dialog and the send, so a second tap meanwhile opens
    // nothing.
    busy_ = true;
    const DeskOrderDetail& d = order->state();
    // The callbacks run later, when the widget or the repository may be gone, so each is checked
    // again before use.
    QPointer<DeskDiningNumEditor> self(this);
    QPointer<DeskDetailRepository> orderRef(order);
    showConsumerNumSelectorDialog(this, d.deskInfo.name, d.diningNum).then(this, [self, orderRef](std::optional<qint64> size) {
        if (!self) return;
        if (!orderRef) {
            // Without this the button would ignore every later tap.
            self->busy_ = false;
            return;
        }
        // Nothing chosen goes as 0, which sends nothing.
        orderRef->diningNumChange(size.value_or(0)).then(self.data(), [self](bool) {
            if (!self) return;
            // Cleared before the callback, which may therefore call open() again. The result is
            // not read: a failed change ends the same way.
            self->busy_ = false;
            self->refresh();
            if (self->onChanged_) self->onChanged_();
        });
    });
}

}  // namespace kelo

#include "moc_desk_dining_num_editor.cpp"
