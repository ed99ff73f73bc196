#include "pages/checkstand/menu/goods_dialog_opener.h"

#include <QLoggingCategory>
#include <QWidget>

Q_LOGGING_CATEGORY(lcGoodsDialogOpener, "kelo.checkstand.opener")

namespace kelo {

void openGoodsAddDialogFor(QWidget* from, const GoodsDialogRequest& request) {
    // The add-goods dialog is not part of this build yet: the goods stays the
    // sale state's goods being configured and nothing opens.
    qCInfo(lcGoodsDialogOpener).noquote() << "add-goods dialog not available; goods kept for configuring, spec"
                                          << request.specId << "from" << (from ? from->objectName() : QString());
}

}  // namespace kelo
