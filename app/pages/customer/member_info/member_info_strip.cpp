/*
 * Lists a member's recommended actions, or the latest remark, as rows, and carries an action out
 * once its dialog is confirmed. The strip reads the member's operation detail from
 * customerAnalysisProvider, and rebuild turns it into keyed rows when the detail or the texts
 * change. A tap on an action row hands copies of the action and the detail to a dialog, whose
 * confirm button closes it and runs the action for the widget that opened it. The remark row goes
 * through a second dialog that ends in the screen's onOpenRemark. The free counting functions work
 * from a detail alone, without a strip.
 */
#include "pages/customer/member_info/member_info_strip.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/customer/customer_360/customer_360_cards.h"
#include "pages/customer/customer_360/customer_strategy_icon.h"
#include "pages/customer/customer_360/customer_strategy_texts.h"
#include "provider/provider_scope.h"
#include "utils/format/currency_format.h"
#include "utils/json/model.h"
#include "widgets/common/kelo_keyed_children.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/kelo_touch_scroll.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kelo {

using namespace Qt::StringLiterals;

namespace {

const QColor kStripGrey{0x86, 0x90, 0x9C};

// A missing scene is allowed: an empty optional equals neither value, so no scene means no remark.
bool remarkScene(std::optional<CustomerStrategyScene> scene) {
    return scene == CustomerStrategyScene::shoppingBag || scene == CustomerStrategyScene::deskDetail;
}

// Null when there is no latest remark, empty when it holds only blanks; callers test isEmpty and
// so treat both alike.
QString latestRemarkText(const CustomerOperationDetail& detail) {
    return detail.latestRemark ? detail.latestRemark->remark.trimmed() : QString();
}

// One row of the strip: the icon, then the remark, the action's sentence or
// the empty text.
KeloTapArea* strategyRow(const QString& text, const QStringList& highlights, bool grey, QWidget* parent) {
    auto* row = new KeloTapArea(parent);
    row->setObjectName(u"memberStrategyRow"_s);
    row->setFixedHeight(CustomerStrategyStrip::kRowHeight);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(12, 0, 12, 0);
    line->setSpacing(4);
    auto* icon = new KeloCustomerStrategyIcon(row);
    icon->setFixedSize(14, 14);
    // The icon and the text let mouse events through, so a press on either reaches the row, which
    // is the tap area.
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    line->addWidget(icon, 0, Qt::AlignVCenter);
    QWidget* content = nullptr;
    if (grey) {
        content = keloLabel(text, 14, 400, kStripGrey, row);
    } else {
        content = new CustomerHighlightLine(text, highlights, row, 14);
    }
    content->setAttribute(Qt::WA_TransparentForMouseEvents);
    content->setObjectName(u"memberStrategyText"_s);
    // The stretch gives the text what the fixed parts leave: in a row 344 wide that is 344 - 24
    // (margins) - 14 (icon) - 4 (spacing) = 302.
    line->addWidget(content, 1, Qt::AlignVCenter);
    return row;
}

}  // namespace

// The flag alone is not enough: with hasRemark set but a remark of blanks only, the answer is
// false and no empty remark row appears.
bool customerHasRemark(const CustomerOperationDetail& detail) {
    return detail.hasRemark && !latestRemarkText(detail).isEmpty();
}

// 0 means there is nothing to offer, not a strip without height: without a detail or actions the
// strip still shows one grey row. In a remark scene a remark counts as one line and the actions
// are not looked at.
int customerStrategyLineCount(const std::optional<CustomerOperationDetail>& detail,
                              std::optional<CustomerStrategyScene> scene, const QSet<qint64>& orderedGoodsIds) {
    if (!detail) return 0;
    if (remarkScene(scene) && customerHasRemark(*detail)) return 1;
    return int(customerStrategyActions(*detail, scene, orderedGoodsIds).size());
}

bool customerHasStrategy(const std::optional<CustomerOperationDetail>& detail, std::optional<CustomerStrategyScene> scene,
                         const QSet<qint64>& orderedGoodsIds) {
    return detail && customerStrategyLineCount(detail, scene, orderedGoodsIds) >= 1;
}

CustomerStrategyStrip::CustomerStrategyStrip(CustomerStrategyStripSpec spec, QWidget* parent)
    : QWidget(parent), spec_(std::move(spec)) {
    setObjectName(u"memberStrategyStrip"_s);
    auto* column = new QVBoxLayout(this);
    // No margins and no spacing, so the height set in rebuild, rows times kRowHeight, fits the
    // rows exactly.
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // An id below 1 means no member: nothing is read or bound, so the strip stays without rows and
    // keeps no fixed height from rebuild.
    if (spec_.memberId < 1) return;
    // Without a scope detail_ stays null, and rebuild then shows the grey row.
    if (ProviderScope* scope = ProviderScope::of(parent)) {
        detail_ = scope->read(customerAnalysisProvider)->operationDetail(spec_.memberId, 1);
        connect(detail_.get(), &Notifier::changed, this, &CustomerStrategyStrip::rebuild);
    }
    // The constructor does not call rebuild itself: rows come from this binding and from the
    // detail's changed signal.
    bindTexts(this, [this](const Translations&) { rebuild(); });
}

void CustomerStrategyStrip::rebuild() {
    const auto& tx = t().customer.customerDetail.customer360;
    // One entry per row: its key (what it shows) and how it is made.
    QStringList keys;
    // Keys and makers are filled together by addRow, so makers[i] builds the row of keys[i]. Add
    // rows through addRow only, or the indices drift apart.
    QList<std::function<KeloTapArea*()>> makers;
    auto addRow = [&](const QString& key, std::function<KeloTapArea*()> make) {
        keys << key;
        makers << std::move(make);
    };
    const auto finish = [&] {
        keyed_->update(keys, [&](int i) { return makers[i](); });
        rows_.clear();
        // The cast holds because each maker returns a row from strategyRow; a maker for another
        // widget type would break it.
        for (QWidget* w : keyed_->children()) rows_ << static_cast<KeloTapArea*>(w);
        // Each path to finish adds at least one row, so the height is never 0: the grey row alone
        // gives kRowHeight, three actions give three times that.
        setFixedHeight(kRowHeight * int(rows_.size()));
    };
    // Created on the first run and kept, since it has to know the earlier keys to tell which rows
    // can stay.
    if (!keyed_) keyed_ = new KeloKeyedChildren(layout(), this);
    // Read again: the rows shown stay until the answer.
    if (detail_ && detail_->isLoading() && !rows_.isEmpty()) return;
    // Reached during a first load as well, when there are no rows to keep yet, so the grey row
    // stands in until the answer. The text is part of its key, so another language makes a new
    // row.
    if (!detail_ || !detail_->hasValue()) {
        const QString none = tx.noStrategy;
        addRow(u"none|"_s + none, [this, none] { return strategyRow(none, {}, true, this); });
        finish();
        return;
    }
    // This reference is for use within this run only. What a row needs later is copied into its
    // lambdas, or read again from detail_ at the tap.
    const CustomerOperationDetail& detail = detail_->value();
    // Goods in hand matter at the bag only; other scenes pass an empty set. They are read at this
    // moment, so a later change of goods counts from the next rebuild.
    const QSet<qint64> ordered = spec_.scene == CustomerStrategyScene::shoppingBag
                                     ? customerOrderingGoodsIds(ProviderScope::of(this))
                                     : QSet<qint64>{};
    QList<CustomerRecommendedAction> actions;
    // At the bag a remark takes the place of the actions: the list stays empty and the branch
    // below adds the remark as the only row.
    if (!(spec_.scene == CustomerStrategyScene::shoppingBag && customerHasRemark(detail)))
        actions = customerStrategyActions(detail, spec_.scene, ordered);
    // The remark dialog can outlive the strip, so its callback goes through this guarded pointer
    // and does nothing once the strip is gone.
    QPointer<CustomerStrategyStrip> self(this);
    if (actions.isEmpty()) {
        const QString remark = remarkScene(spec_.scene) && customerHasRemark(detail) ? latestRemarkText(detail) : QString();
        if (remark.isEmpty()) {
            const QString none = tx.noStrategy;
            addRow(u"none|"_s + none, [this, none] { return strategyRow(none, {}, true, this); });
        } else {
            const QString text = tx.remarkPrefix(remark);
            const bool opens = bool(spec_.onOpenRemark);
            // Whether the row can be tapped is part of the key, because the handler is attached
            // only when the row is made. With a remark action the key starts with "remark|1|",
            // without one with "remark|0|".
            addRow(u"remark|"_s + QString::number(opens) + u'|' + text, [this, self, text, remark, opens] {
                KeloTapArea* row = strategyRow(text, {}, false, this);
                // The remark row offers adding one more.
                if (opens) {
                    row->setCursor(Qt::PointingHandCursor);
                    connect(row, &KeloTapArea::tapped, this, [self, remark] {
                        if (!self) return;
                        auto* dialog = new CustomerRemarkActionDialog(remark, [self] {
                            if (self && self->spec_.onOpenRemark) self->spec_.onOpenRemark(self->spec_.memberId);
                        });
                        KeloNavigator::showDialog(self, dialog);
                    });
                }
                return row;
            });
        }
    }
    const QString symbol = CurrencyFormat::symbolByRef(ProviderScope::of(this));
    for (const CustomerRecommendedAction& action : actions) {
        const CustomerStrategyDescription d = buildCustomerStrategyDescription(action, symbol, detail);
        // The whole action goes into the key, not just its sentence: the tap handler keeps a copy
        // of the action, and a row kept for an equal sentence would go on offering the old one.
        const QString key = u"action|"_s + QString::fromUtf8(json::toText(action)) + u'|' + d.sentence + u'|' +
                            d.highlights.join(u'|');
        addRow(key, [this, self, action, d] {
            KeloTapArea* row = strategyRow(d.sentence, d.highlights, false, this);
            row->setCursor(Qt::PointingHandCursor);
            connect(row, &KeloTapArea::tapped, this, [self, action] {
                // The detail is taken at the tap, so the dialog gets the current one even if the
                // row was made from an earlier answer; with no value the tap does nothing.
                if (self && self->detail_ && self->detail_->hasValue())
                    showCustomerStrategyActionDialog(self, self->spec_.memberId, action, self->detail_->value(),
                                                     self->spec_.fromPath);
            });
            return row;
        });
    }
    finish();
}

// --- The dialogs ---------------------------------------------------------------

CustomerStrategyActionDialog::CustomerStrategyActionDialog(qint64 memberId, CustomerRecommendedAction action,
                                                           CustomerOperationDetail detail, QString fromPath,
                                                           QPointer<const QWidget> host, QWidget* parent)
    : KeloDialogLayout(kWidth, kHeight, nullptr, parent), memberId_(memberId), action_(std::move(action)),
      fromPath_(std::move(fromPath)), host_(std::move(host)) {
    setObjectName(u"customerStrategyActionDialog"_s);
    const auto& tx = t();
    // A balance reminder has nothing to carry out: its confirm button is hidden and the other
    // button reads "close" instead of "cancel".
    const bool reminder = isCustomerBalanceReminderAction(action_);
    QString confirmText = tx.common.confirm;
    if (isCustomerStoredValueAction(action_)) confirmText = tx.customer.memberInfoCard.strategy.recharge;
    else if (isCustomerFavoriteProductAction(action_)) confirmText = tx.customer.memberInfoCard.strategy.addGoods;
    auto* body = new QWidget(this);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 20, 0, 0);
    column->setSpacing(0);
    // The dialog's size is fixed, so a long sentence scrolls while the footer, outside the scroll
    // area, stays in view. The resizable content takes the viewport's width, which lets the label
    // wrap.
    auto* scroll = new QScrollArea(body);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    keloTouchScroll(scroll);
    // The currency is looked up from the host, as showCustomerStrategyActionDialog gives the
    // dialog no parent to look from. The detail is used just here and not kept, so the sentence
    // does not change while the dialog is open.
    const CustomerStrategyDescription d =
        buildCustomerStrategyDescription(action_, CurrencyFormat::symbolByRef(ProviderScope::of(host_.data())), detail);
    QLabel* text = keloLabel(d.sentence, 16, 400, KeloColor::text, scroll);
    text->setObjectName(u"customerStrategyActionText"_s);
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    scroll->setWidget(text);
    text_ = text;
    column->addWidget(scroll, 1);
    QPointer<CustomerStrategyActionDialog> self(this);
    footer_ = new KeloDialogFooter({.onConfirm = [self] { if (self) self->confirm(); },
                                    .cancelText = reminder ? tx.common.close : tx.common.cancel,
                                    .confirmText = confirmText,
                                    .hideConfirm = reminder},
                                   body);
    column->addWidget(footer_);
    setChild(body);
}

// text_ is stored as a plain widget; the cast relies on the constructor having put the label
// there.
QString CustomerStrategyActionDialog::sentence() const { return static_cast<QLabel*>(text_)->text(); }

void CustomerStrategyActionDialog::confirm() {
    // Closed first, so that whatever the action opens does not come up over this dialog. The
    // members are read after the pop, so the dialog object has to outlast that call.
    KeloNavigator::pop(this, 1);
    // The action runs for the screen that opened the dialog, while it is there.
    if (host_) executeCustomerStrategyAction(host_, memberId_, action_, fromPath_);
}

CustomerRemarkActionDialog::CustomerRemarkActionDialog(const QString& remark, std::function<void()> onConfirm,
                                                       QWidget* parent)
    : KeloDialogLayout(CustomerStrategyActionDialog::kWidth, CustomerStrategyActionDialog::kHeight, nullptr, parent) {
    setObjectName(u"customerRemarkActionDialog"_s);
    const auto& tx = t().customer;
    auto* body = new QWidget(this);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 20, 0, 0);
    column->setSpacing(0);
    // A blank remark shows the placeholder rather than a prefix with nothing after it.
    const QString trimmed = remark.trimmed();
    QLabel* text = keloLabel(trimmed.isEmpty() ? tx.customerDetail.customer360.remarkPlaceholder
                                               : tx.customerDetail.customer360.remarkPrefix(trimmed),
                             16, 400, KeloColor::text, body);
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    column->addWidget(text, 1);
    QPointer<CustomerRemarkActionDialog> self(this);
    // The callback is copied into the lambda and does not depend on the dialog: it runs after the
    // pop, and also when the dialog is already gone.
    footer_ = new KeloDialogFooter({.onConfirm =
                                        [self, onConfirm] {
                                            if (self) KeloNavigator::pop(self, 1);
                                            if (onConfirm) onConfirm();
                                        },
                                    .confirmText = tx.memberInfoCard.strategy.addRemark},
                                   body);
    column->addWidget(footer_);
    setChild(body);
}

Future<QVariant> showCustomerStrategyActionDialog(const QWidget* context, qint64 memberId,
                                                  const CustomerRecommendedAction& action,
                                                  const CustomerOperationDetail& detail, const QString& fromPath) {
    // The context serves twice: as the host the action later runs for, and as the place the dialog
    // is shown from. Action and detail are copied, so the strip may rebuild while the dialog is
    // open.
    auto* dialog = new CustomerStrategyActionDialog(memberId, action, detail, fromPath, context);
    return KeloNavigator::showDialog(context, dialog);
}

}  // namespace kelo

#include "moc_member_info_strip.cpp"
