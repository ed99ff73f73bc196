/*
 * Builds a plain end drawer, 470 wide, with a titled header and empty space below, for the keys a
 * page allows.
 */
#include "pages/order/list/order_neighbours.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "provider/provider_scope.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_drawer_header.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_scaffold.h"
#include "widgets/common/kelo_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace kelo {

namespace {

class OrderStandInDrawer : public QWidget {
public:
    explicit OrderStandInDrawer(const QString& key) {
        setObjectName(QStringLiteral("orderDrawer_") + key);
        setFixedWidth(470);
        setAutoFillBackground(true);
        auto* v = new QVBoxLayout(this);
        v->setContentsMargins(0, 0, 0, 0);
        auto* header = new KeloDrawerHeader({.title = key, .showBack = true}, this);
        // The scaffold is looked up at the tap, because the drawer is created without a parent and
        // has none to find in its constructor.
        connect(header, &KeloDrawerHeader::backTapped, this, [this] {
            if (auto* s = KeloScaffold::of(this)) s->closeEndDrawer();
        });
        v->addWidget(header);
        v->addStretch(1);
    }
};

}  // namespace

// The result has no parent, so the caller must place it or delete it. Every key listed in `keys`
// gets a drawer; the key itself is not checked further.
QWidget* orderChildPageDrawerFor(const QString& key, const QStringList& keys) {
    if (!keys.contains(key)) return nullptr;
    return new OrderStandInDrawer(key);
}

}  // namespace kelo
