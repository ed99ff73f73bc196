/*
 * Offers the kinds of goods that can be created in one scope and hands the chosen kind to the
 * goods editor. The constructor asks kinds() for the list and makes one row for each entry; a tap
 * carries the row's index to choose(), which closes the dialog and opens the editor with that
 * entry's preset. The global scope flag is written before the dialog is built and again when it
 * shows, so the editor starts in the scope named by the spec.
 */
#include "pages/goods/store_goods/widgets/dialog_goods_add.h"

#include "i18n/translations.h"
#include "pages/goods/store_goods/notifier/notifier_store_goods.h"
#include "pages/goods/store_goods/widgets/store_goods_editor_route.h"
#include "pages/goods/store_goods/widgets/store_goods_kit.h"
#include "provider/global/global_notifier.h"
#include "provider/provider_scope.h"
#include "utils/format/currency_format.h"
#include "widgets/common/kelo_icon.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_tap_area.h"
#include "widgets/common/kelo_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelo {

// The context widget serves to reach the provider scope, from which the weight description gets
// its currency text. Single and multi spec goods share type 0 and differ by hasSpec alone.
QList<AddGoodsTypeItem> DialogGoodsAdd::kinds(bool brand, const QWidget* context) {
    const auto& tr = t().goods.storeGoods.addDialog.types;
    QList<AddGoodsTypeItem> out{
        {tr.singleSpec.name, tr.singleSpec.desc, {{u"type"_s, 0}}},
        {tr.multiSpec.name, tr.multiSpec.desc, {{u"type"_s, 0}, {u"hasSpec"_s, 1}}},
        {tr.weight.name, CurrencyFormat::runtimeCurrencyTextByRef(ProviderScope::of(context), tr.weight.desc),
         {{u"type"_s, 2}}}};
    // Appended last, so the first three kinds keep the same indexes in both scopes.
    if (brand) out.append({tr.package.name, tr.package.desc, {{u"type"_s, 1}}});
    return out;
}

// The brand dialog is 80 taller (405 against 325), which is the fixed height of the one extra row
// it holds.
DialogGoodsAdd::DialogGoodsAdd(const DialogGoodsAddSpec& spec, QWidget* parent)
    : KeloDialogLayout(401, spec.isStoreAddBrand ? 405 : 325, nullptr, parent), spec_(spec) {
    setObjectName(u"dialogGoodsAdd"_s);
    kinds_ = kinds(spec_.isStoreAddBrand, parent);
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 20);
    column->setSpacing(0);
    const auto& tr = t().goods.storeGoods.addDialog;
    column->addWidget(new KeloDialogHeader({.title = tr.title, .padding = QMargins(0, 0, 0, 0)}));
    const QString line = spec_.isStoreAddBrand
                             ? tr.brandSync(spec_.brandSync == 1 ? tr.syncModes.auto_ : tr.syncModes.manual)
                             : tr.storeOnly;
    auto* scopeLine = keloLabel(line, 14, 400, KeloColor::secondaryText, body);
    scopeLine->setWordWrap(true);
    column->addWidget(scopeLine);
    column->addSpacing(8);
    for (int i = 0; i < kinds_.size(); ++i) {
        auto* row = new KeloTapArea(body);
        row->setObjectName(u"goodsKindRow"_s);
        row->setFixedHeight(80);
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(0, 0, 0, 0);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(9);
        texts->addStretch(1);
        texts->addWidget(keloLabel(kinds_[i].name, 14, 700, KeloColor::text, row));
        auto* desc = keloLabel(kinds_[i].desc, 14, 400, KeloColor::secondaryText, row);
        desc->setWordWrap(true);
        texts->addWidget(desc);
        texts->addStretch(1);
        h->addLayout(texts, 1);
        auto* arrow = new QLabel(KeloIcon::arrowRight.text(), row);
        arrow->setFont(keloIconFont(24));
        arrow->setStyleSheet(u"color: #86909C;"_s);
        h->addWidget(arrow);
        // The index is captured by value and stays valid because kinds_ is not changed after the
        // constructor.
        connect(row, &KeloTapArea::tapped, this, [this, i] { choose(i); });
        rows_.append(row);
        column->addWidget(row);
    }
    column->addStretch(1);
    setChild(body);
}

void DialogGoodsAdd::showEvent(QShowEvent* event) {
    KeloDialogLayout::showEvent(event);
    // The editor opened from here works in this dialog's scope.
    if (ProviderScope* scope = ProviderScope::of(this)) scope->read(globalNotifierRiver)->modifyBrandStatus(spec_.isStoreAddBrand);
}

Future<QVariant> DialogGoodsAdd::show(const QWidget* from, const DialogGoodsAddSpec& spec) {
    // Set ahead of the constructor, so whatever reads the flag while the dialog is being built
    // already finds the new scope.
    if (ProviderScope* scope = ProviderScope::of(from)) scope->read(globalNotifierRiver)->modifyBrandStatus(spec.isStoreAddBrand);
    return KeloNavigator::showDialog(from, new DialogGoodsAdd(spec, const_cast<QWidget*>(from)));
}

void DialogGoodsAdd::choose(int index) {
    if (index < 0 || index >= kinds_.size()) return;
    // The notifier is looked up while the dialog is still in place, before the pop below.
    QPointer<StoreGoodsNotifier> goods = storeGoodsOf(this);
    const StoreGoodsEditorArgs args{.mode = u"add"_s, .categoryId = spec_.categoryId, .preset = kinds_[index].preset,
                                    .replace = true};
    // Also read before the pop: the editor is opened from the parent, not from the dialog that is
    // closing.
    const QWidget* anchor = parentWidget();
    KeloNavigator::pop(this);
    openStoreGoodsEditor(anchor, args).then(goods, [goods](bool saved) {
        if (!saved) return;
        // The timer has the notifier as its context, so the reload is dropped if the notifier is
        // destroyed within that second. A cancelled editor returns above and leaves the list as it
        // is.
        QTimer::singleShot(1000, goods, [goods] {
            if (goods) goods->goodsListGet({.isReset = true});
        });
    });
}

}  // namespace kelo

#include "moc_dialog_goods_add.cpp"
