#pragma once
// The prepaid IC-card dialog: the card number typed, entered by a reader
// that acts as a keyboard, or sent by a Wi-Fi reader while the dialog is
// open; the card's balance, what it pays of this bill, its period and state.
// In settlement mode Confirm records the card and amount in the request,
// re-prices, and starts the payment when the card pays the whole rest; with
// a callback it hands card and amount back instead.
//
//   showIcCardPayDialog(page, notifiers);                                   // settlement
//   showIcCardPayDialog(page, notifiers, {.price = 40, .usedPrice = 0, .onConfirm = ...});
#include "pages/settlement/apis/side_service_models.h"
#include "pages/settlement/widgets/checkout_notifiers.h"
#include "widgets/common/kelo_dialog.h"

#include <QPointer>

#include <functional>
#include <optional>

class QLabel;
class QVBoxLayout;

namespace kelo {

class KeloButton;
class KeloCodeScanner;
class KeloFormInput;
class KeloGlyphButton;

struct IcCardPayDialogArgs {
    std::optional<double> price;      // none: what the bill still has to pay
    std::optional<double> usedPrice;  // none: the request's IC-card amount
    std::function<void(qint64 cardId, double amount)> onConfirm;  // set: callback mode
    qint64 keyboardInputType = 1;     // 1: card numbers may be typed; else reader only
};

class IcCardPayDialog : public KeloDialogLayout {
    Q_OBJECT
public:
    static constexpr int dialogWidth = 520;
    static constexpr int dialogHeight = 480;

    IcCardPayDialog(CheckoutNotifiers checkout, IcCardPayDialogArgs args = {}, QWidget* parent = nullptr);
    ~IcCardPayDialog() override;

    void icCardSearch(const QString& cardNo);
    // The card a Wi-Fi reader sent ("" when its message named none).
    void onReaderUid(const QString& uid);

    const QString& uid() const { return uid_; }
    bool hasCard() const { return hasCard_; }
    const IcCardInfo& cardInfo() const { return card_; }
    double amountToPay() const { return amountToPay_; }
    double usedPrice() const;
    double availableNow() const;
    bool coversAll() const;
    KeloFormInput* input() const { return input_; }
    KeloButton* searchButton() const { return search_; }
    KeloGlyphButton* clearButton() const { return clear_; }
    KeloCodeScanner* scanner() const { return scanner_; }
    KeloDialogFooter* footer() const { return footer_; }
    // The card panel's lines and tag, the not-found line; empty when not shown.
    QStringList panelLines() const;
    QString tagText() const;
    QString notFoundText() const;

private:
    void rebuildBody();
    void rebuildFooter();
    void setUid(const QString& uid);
    void confirm();

    CheckoutNotifiers checkout_;
    IcCardPayDialogArgs args_;
    double amountToPay_ = 0;
    bool hasCard_ = false;
    IcCardInfo card_;
    QString uid_;
    QVBoxLayout* column_;
    QVBoxLayout* body_;
    KeloFormInput* input_ = nullptr;
    KeloButton* search_ = nullptr;
    KeloGlyphButton* clear_ = nullptr;
    KeloCodeScanner* scanner_ = nullptr;
    QPointer<QWidget> panel_;
    QByteArray panelKey_;  // what the panel shows: the card, its figures and the language
    QList<QLabel*> lines_;
    QLabel* tag_ = nullptr;
    KeloDialogFooter* footer_ = nullptr;
};

Future<QVariant> showIcCardPayDialog(const QWidget* context, CheckoutNotifiers checkout, IcCardPayDialogArgs args = {});

}  // namespace kelo
