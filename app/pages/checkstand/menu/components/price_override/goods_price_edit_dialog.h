#pragma once
// The price override of a market-price goods: a keypad dialog that sets a new
// store price for the chosen spec of the goods being configured, saves it as
// the store's price of that spec for the sale's channel and reprices the goods
// at once. A price of 0 or an empty field is refused, and so is Confirm while
// the store's price entries are not loaded (saving then would send none).
// Closes with 1 after a save, with nothing when cancelled.
//
//   openGoodsPriceEditDialog(this).then(this, [](DialogResult r) { ... });
#include "pages/goods/api/goods_api.h"
#include "router/navigator.h"
#include "utils/future.h"
#include "widgets/business/keypad_dialog_layout.h"

#include <QPointer>

namespace kelo {

class CheckStandNotifier;
class ProviderScope;

class GoodsPriceEditDialog : public KeypadDialogLayout {
    Q_OBJECT
public:
    static constexpr int dialogHeight = 542;

    explicit GoodsPriceEditDialog(ProviderScope* scope, QWidget* parent = nullptr);

    KeypadAmountField* amountField() const { return amount_; }
    double newPrice() const;
    qint64 channel() const { return channel_; }
    bool specsLoaded() const { return loaded_; }
    void confirm();

private:
    void getGoodsPrice();

    QPointer<ProviderScope> scope_;
    QPointer<CheckStandNotifier> sale_;
    KeypadAmountField* amount_;
    qint64 storeId_ = 0;
    qint64 channel_ = 0;
    bool loaded_ = false;
    bool saving_ = false;
    QList<goods::GoodsStoreGoodsPriceData> storeSpecs_;
};

Future<DialogResult> openGoodsPriceEditDialog(const QWidget* from);

}  // namespace kelo
