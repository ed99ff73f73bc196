/*
 * Shows the analysis of one member as a scrolling column of cards that survive reloads.
 * Customer360Panel listens to the providers for the analysis, the tags and the rules, and to one
 * for a default nickname when the member has no name; their signals all lead to rebuild(). That
 * method gives the analysis section and the tags section a key each, and a changed key means a new
 * widget while an equal one means an update in place. Customer360OperationContent repeats the idea
 * one level down, keeping its cards by name and moving them between one column and paired rows as
 * the width changes.
 */
#include "pages/customer/customer_360/customer_360_panel.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/customer/customer_360/customer_strategy_actions.h"
#include "pages/customer/customer_360/customer_strategy_card.h"
#include "utils/json/model.h"
#include "widgets/common/kelo_checkbox.h"
#include "widgets/common/kelo_keyed_children.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/kelo_touch_scroll.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kelo {

namespace {

// The name must begin with "card:", since cardNames() finds the cards by that prefix.
QWidget* fixedHeight(QWidget* w, int h, const char* name) {
    w->setFixedHeight(h);
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

}  // namespace

// The new widget has no laid-out width of its own yet, so the first arrangement goes by the
// parent's width; resizeEvent() corrects it later if needed. arrange() also makes the cards, so
// the members it reads must be set before.
Customer360OperationContent::Customer360OperationContent(const MemberSearchModel& member,
                                                         const CustomerOperationDetail& detail, qint64 scene,
                                                         const CustomerOperationRuleConfig& rules,
                                                         std::optional<double> registrationMonths,
                                                         Customer360PanelMode mode, std::function<void()> refresh,
                                                         const QString& fromPath, QWidget* parent,
                                                         const QString& defaultNickname)
    : QWidget(parent), member_(member), defaultNickname_(defaultNickname), detail_(detail), scene_(scene), rules_(rules),
      registrationMonths_(registrationMonths), mode_(mode), refresh_(std::move(refresh)), fromPath_(fromPath) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    arrange(parent ? parent->width() : 0);
}

QStringList Customer360OperationContent::cardNames() const {
    QStringList names;
    // Cards sit directly in the column or, when paired, inside a row layout, hence the recursion.
    // Items that hold no layout pass null, which the loop condition absorbs.
    std::function<void(QLayout*)> walk = [&](QLayout* l) {
        for (int i = 0; l && i < l->count(); ++i) {
            QLayoutItem* item = l->itemAt(i);
            if (QWidget* w = item->widget(); w && w->objectName().startsWith(u"card:")) names << w->objectName().mid(5);
            walk(item->layout());
        }
    };
    walk(layout());
    return names;
}

void Customer360OperationContent::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The mark belongs to no layout, so it has to follow the size by hand.
    if (loadingMark_) loadingMark_->setGeometry(rect());
    // Only crossing kTwoRowsWidth can change the arrangement. While the analysis is not ready
    // twoRows_ stays false, so a wide panel calls arrange() on each resize and returns early
    // there.
    if (mode_ == Customer360PanelMode::adaptive && (event->size().width() >= kTwoRowsWidth) != twoRows_) arrange(event->size().width());
}

// One key per card to show, in order: the card's name. A card that stays
// shows a new answer in place (a press on it, an open help bubble and its
// links stay); only a card of a name that was not shown is made.
QStringList Customer360OperationContent::cardKeys() const {
    const bool ready = detail_.operationReady;
    QStringList keys{ready ? QStringLiteral("summary") : QStringLiteral("pending")};
    if (mode_ == Customer360PanelMode::compact) {
        // In compact mode a member whose analysis is not ready still gets the further cards if
        // there is a remark with visible text or at least one strategy action; otherwise the
        // pending card stands alone. Adaptive mode shows only the pending card in that case.
        const bool more = ready ||
                          (detail_.hasRemark && detail_.latestRemark && !detail_.latestRemark->remark.trimmed().isEmpty()) ||
                          !customerStrategyActions(detail_, std::nullopt).isEmpty();
        if (more) keys << QStringLiteral("strategy") << QStringLiteral("rfm") << QStringLiteral("lifecycle");
    } else if (ready) {
        keys << QStringLiteral("value") << QStringLiteral("strategy") << QStringLiteral("rfm") << QStringLiteral("lifecycle");
    }
    return keys;
}

// Brings cards_ in line with cardKeys(), reusing each card whose name was already shown. keys_ and
// cards_ are parallel lists: the index of a name in one is the index of its card in the other, so
// both are replaced together at the end.
void Customer360OperationContent::makeCards() {
    const QStringList keys = cardKeys();
    QList<QWidget*> cards;
    for (const QString& name : keys) {
        const qsizetype at = keys_.indexOf(name);
        // Taking the card out leaves null in the old list, so whatever is still there after the
        // loop is a card no longer wanted.
        QWidget* card = at >= 0 ? std::exchange(cards_[at], nullptr) : nullptr;
        if (!card) {
            // The summary, value and RFM cards are made empty and filled further down. The
            // strategy and lifecycle cards take their detail in the constructor, so their
            // showDetail() is called only on reuse.
            if (name == u"summary") card = new CustomerSummarySection(this);
            else if (name == u"pending") card = customer360PendingCard(refresh_, this);
            else if (name == u"value") card = fixedHeight(new CustomerTotalValueCard(this), 165, "card:value");
            else if (name == u"strategy") card = fixedHeight(new CustomerStrategyCard(member_.id, detail_, scene_, fromPath_, this), 165, "card:strategy");
            else if (name == u"rfm") card = fixedHeight(new CustomerRfmCard(this), 260, "card:rfm");
            else card = fixedHeight(new CustomerLifecycleCard(detail_, rules_, this), 260, "card:lifecycle");
            // These two have no fixed height here and so miss the name that fixedHeight() would
            // give them.
            if (name == u"summary" || name == u"pending") card->setObjectName(QStringLiteral("card:") + name);
        } else if (auto* strategy = qobject_cast<CustomerStrategyCard*>(card)) {
            strategy->showDetail(detail_);
        } else if (auto* lifecycle = qobject_cast<CustomerLifecycleCard*>(card)) {
            lifecycle->showDetail(detail_, rules_);
        }
        // Runs for new and reused cards alike, as a new one of these three has no content yet.
        if (auto* summary = qobject_cast<CustomerSummarySection*>(card)) summary->showDetail(member_, detail_, defaultNickname_);
        else if (auto* value = qobject_cast<CustomerTotalValueCard*>(card)) value->showDetail(detail_, member_, registrationMonths_);
        else if (auto* rfm = qobject_cast<CustomerRfmCard*>(card)) rfm->showDetail(detail_, rules_);
        cards << card;
    }
    for (QWidget* gone : std::as_const(cards_))
        if (gone) {
            // Deletion waits for the event loop, so the card is hidden now or it would stay on
            // screen until then. The wait also lets a handler of that card that is still running
            // finish.
            gone->hide();
            gone->deleteLater();
        }
    cards_ = cards;
    keys_ = keys;
}

void Customer360OperationContent::showDetail(const MemberSearchModel& member, const CustomerOperationDetail& detail,
                                       const CustomerOperationRuleConfig& rules, std::optional<double> registrationMonths,
                                       const QString& defaultNickname) {
    member_ = member;
    detail_ = detail;
    rules_ = rules;
    registrationMonths_ = registrationMonths;
    defaultNickname_ = defaultNickname;
    // The answer ends the loading state even when the cards turn out to be the same ones.
    setLoading(false);
    const QList<QWidget*> before = cards_;
    makeCards();
    // The same pointers in the same order mean that each card was updated in place, so the layout
    // can stay untouched.
    if (cards_ == before) return;
    // Without this, arrange() would return early when the number of columns has not changed, and
    // the new cards would never enter the layout.
    placed_ = false;
    arrange(width());
    // A child made after its parent became visible stays hidden until it is shown.
    for (QWidget* card : std::as_const(cards_)) card->show();
}

void Customer360OperationContent::setLoading(bool on) {
    if (on == loading_) return;
    loading_ = on;
    if (on && !loadingMark_) {
        // Over the cards, passing every touch through: the cashier scrolls
        // and presses as before while the new analysis is on its way.
        auto* mark = new QLabel(t().common.pleaseWait, this);
        mark->setObjectName(QStringLiteral("customer360Reloading"));
        mark->setAttribute(Qt::WA_TransparentForMouseEvents);
        mark->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        loadingMark_ = mark;
        mark->setStyleSheet(QStringLiteral("#customer360Reloading { background: rgba(255,255,255,150); color: #86909C; "
                                                   "font-size: 12px; padding-top: 8px; }"));
    }
    if (!loadingMark_) return;
    if (on) {
        static_cast<QLabel*>(loadingMark_)->setText(t().common.pleaseWait);
        loadingMark_->setGeometry(rect());
        // Cards made after the mark would otherwise lie above it.
        loadingMark_->raise();
    }
    loadingMark_->setVisible(on);
}

// Places the cards for the given width and does nothing if they already stand that way. The first
// call also makes them; later changes to the set of cards come through showDetail(), which clears
// placed_ first.
void Customer360OperationContent::arrange(int width) {
    const bool two = mode_ == Customer360PanelMode::adaptive && detail_.operationReady && width >= kTwoRowsWidth;
    if (placed_ && two == twoRows_) return;
    twoRows_ = two;
    placed_ = true;
    auto* column = static_cast<QVBoxLayout*>(layout());
    if (!arranged_) {
        // The cards are made once; a width across the two-row line only
        // places them again (a press on one, its scroll go on).
        arranged_ = true;
        makeCards();
    }
    // Out of their rows (the widgets stay), then placed again.
    while (QLayoutItem* item = column->takeAt(0)) {
        if (QLayout* row = item->layout())
            while (QLayoutItem* inner = row->takeAt(0)) delete inner;
        delete item;
    }
    // Lifts the fixed width that the left card of a pair received, or it would stay 316 wide in
    // the single column. Only the width is reset; the fixed heights must remain.
    for (QWidget* card : std::as_const(cards_)) {
        card->setMinimumWidth(0);
        card->setMaximumWidth(QWIDGETSIZE_MAX);
    }
    // Pairs need the full adaptive set of summary, value, strategy, RFM and lifecycle.
    if (!two || cards_.size() != 5) {
        for (QWidget* card : std::as_const(cards_)) column->addWidget(card);
        return;
    }
    column->addWidget(cards_[0]);
    // With five cards i takes the values 1 and 3: value beside strategy, then RFM beside
    // lifecycle. The left one is 316 wide and the right one takes the rest.
    for (int i = 1; i + 1 < cards_.size(); i += 2) {
        auto* row = new QHBoxLayout;
        row->setSpacing(12);
        cards_[i]->setFixedWidth(316);
        row->addWidget(cards_[i]);
        row->addWidget(cards_[i + 1], 1);
        column->addLayout(row);
    }
}

Customer360Panel::Customer360Panel(const Customer360PanelSpec& spec, QWidget* parent) : QWidget(parent), spec_(spec) {
    setObjectName(QStringLiteral("customer360Panel"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, KeloColor::white);
    setPalette(pal);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    scroll_ = new QScrollArea(this);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    keloTouchScroll(scroll_);
    column->addWidget(scroll_, 1);
    if (spec_.showFooter) {
        auto* footer = new QFrame(this);
        footer->setObjectName(QStringLiteral("customer360-auto-expand-footer"));
        footer->setFixedHeight(64);
        footer->setStyleSheet(QStringLiteral("#customer360-auto-expand-footer { background: white; border-top: 1px solid #E5E6EB; }"));
        auto* r = new QHBoxLayout(footer);
        r->setContentsMargins(16, 0, 16, 0);
        r->setSpacing(8);
        r->addStretch(1);
        QLabel* caption = keloLabel(t().customer.customerDetail.customer360.autoExpand, 14, 400, KeloColor::text, footer);
        bindTexts(caption, [caption](const Translations& tr) { caption->setText(tr.customer.customerDetail.customer360.autoExpand); });
        r->addWidget(caption);
        // Without a getter in the spec the switch starts on.
        switch_ = new KeloSwitch({.value = spec_.autoExpand ? spec_.autoExpand() : true}, footer);
        connect(switch_, &KeloSwitch::changed, this, [this](bool v) {
            switch_->setValue(v);
            if (spec_.setAutoExpand) spec_.setAutoExpand(v);
        });
        r->addWidget(switch_);
        column->addWidget(footer);
    }
    // If neither the parent nor the root gives a scope, the provider members stay null, and
    // rebuild() treats that as loading.
    if (ProviderScope* scope = ProviderScope::of(parent) ? ProviderScope::of(parent) : ProviderScope::root()) {
        CustomerAnalysisStore* store = scope->read(customerAnalysisProvider);
        operation_ = store->operationDetail(spec_.member.id, spec_.scene);
        tags_ = store->memberDetail(spec_.member.id);
        rules_ = store->ruleConfig();
        for (Notifier* n : std::initializer_list<Notifier*>{operation_.get(), tags_.get(), rules_.get()})
            connect(n, &Notifier::changed, this, &Customer360Panel::rebuild);
    }
    watchNickname();
    bindTexts(this, [this](const Translations&) {
        // The number is part of both section keys, so raising it makes rebuild() create both
        // sections again with the new texts.
        ++language_;
        rebuild();
    });
}

void Customer360Panel::watchNickname() {
    // The default nickname is requested only for a member without a name to display, and at most
    // once. setMember() calls this again because an updated member may have lost its name.
    if (nickname_ || !customerDisplayName(spec_.member.name, spec_.member.nickname).isEmpty()) return;
    ProviderScope* scope = ProviderScope::of(parentWidget()) ? ProviderScope::of(parentWidget()) : ProviderScope::root();
    if (!scope) return;
    nickname_ = scope->read(customerAnalysisProvider)->defaultNickname();
    connect(nickname_.get(), &Notifier::changed, this, &Customer360Panel::rebuild);
}

void Customer360Panel::setMember(const MemberSearchModel& member) {
    // The providers were chosen for this id in the constructor, so another member needs another
    // panel; only newer data of the same member is accepted.
    if (member.id != spec_.member.id) return;
    spec_.member = member;
    watchNickname();
    rebuild();
}

// Serves both the error card's retry and the pending card's refresh. It leaves the cards alone;
// they follow when the provider signals a change.
void Customer360Panel::retryOperation() {
    if (ProviderScope* scope = ProviderScope::of(this))
        scope->read(customerAnalysisProvider)->invalidateOperationDetail(spec_.member.id, spec_.scene);
}

void Customer360Panel::retryTags() {
    if (ProviderScope* scope = ProviderScope::of(this)) scope->read(customerAnalysisProvider)->invalidateMemberDetail(spec_.member.id);
}

void Customer360Panel::rebuild() {
    if (!content_) {
        auto* content = new QWidget;
        content->setObjectName(QStringLiteral("customer360Content"));
        auto* column = new QVBoxLayout(content);
        column->setContentsMargins(12, 12, 12, 12);
        column->setSpacing(12);
        column->addStretch(1);
        sections_ = new KeloKeyedChildren(column, this);
        scroll_->setWidget(content);
        content_ = content;
    }
    // The content stays, and with it the scroll; a section is made anew only
    // when what it shows changed (its answer, the rules, the language).
    const CustomerOperationRuleConfig rules =
        rules_ && rules_->hasValue() ? rules_->value() : CustomerOperationRuleConfig{};
    // While the tags are being read again the last known months stay, so the total value card does
    // not lose them for a moment. An error or an absent provider clears them.
    if (tags_ && tags_->hasValue()) lastMonths_ = tags_->value().registrationMonths;
    else if (!tags_ || tags_->hasError()) lastMonths_.reset();
    const std::optional<double> months = lastMonths_;
    const QString nickname = nickname_ && nickname_->hasValue() ? nickname_->value() : QString();
    const QString language = QString::number(language_);
    // Once the analysis has shown, a new read keeps its cards (marked as
    // loading) and its answer is shown on them: a press, a scroll, a link
    // held on a card stay. Only an error or a language makes it anew.
    auto* shown = qobject_cast<Customer360OperationContent*>(sections_->at(0));
    QString operationKey;
    // Suppose the key is "content|1" and a new read starts: there is neither value nor error, so
    // the third case keeps "content|1" and the cards stay. If the language has moved on to 2
    // meanwhile, the keys differ and the loading card appears.
    if (operation_ && operation_->hasValue()) operationKey = QStringLiteral("content|") + language;
    else if (operation_ && operation_->hasError()) operationKey = QStringLiteral("error|") + language;
    else if (shown && sections_->keys().value(0) == QStringLiteral("content|") + language) operationKey = sections_->keys().value(0);
    else operationKey = QStringLiteral("loading|") + language;
    // CustomerTagsCard takes its data only in the constructor, so its key carries the phase and
    // the whole answer as text. Any difference makes a new card, while an identical answer keeps
    // the old one.
    QString tagsKey = QStringLiteral("tags|") + language + u'|' + QString::number(int(tags_ ? tags_->phase() : CustomerMemberDetailProvider::Phase::loading));
    if (tags_ && tags_->hasValue()) tagsKey += u'|' + QString::fromUtf8(json::toText(tags_->value()));
    // The callbacks given to the cards check this pointer, as they may be called when the panel is
    // already gone.
    QPointer<Customer360Panel> self(this);
    QWidget* content = content_;
    const auto showOn = [this, rules, months, nickname](QWidget* w, int i) {
        // Only the analysis section can be updated in place. Loading, error and tags cards give
        // null here and are left as they are.
        auto* content = i == 0 ? qobject_cast<Customer360OperationContent*>(w) : nullptr;
        if (!content) return;
        if (operation_ && operation_->hasValue()) content->showDetail(spec_.member, operation_->value(), rules, months, nickname);
        else content->setLoading(true);
    };
    // The order of the keys fixes the index in both callbacks: 0 is the analysis, 1 the tags.
    sections_->update({operationKey, tagsKey}, [this, self, content, rules, months, nickname](int i) -> QWidget* {
        if (i == 1) {
            auto* tagsCard = new CustomerTagsCard(tags_.get(), spec_.mode == Customer360PanelMode::compact,
                                                  [self] { if (self) self->retryTags(); }, content);
            tagsCard->setObjectName(QStringLiteral("card:tags"));
            return tagsCard;
        }
        auto retryOperation = [self] { if (self) self->retryOperation(); };
        if (!operation_ || operation_->isLoading()) return customer360LoadingCard(content);
        if (operation_->hasError())
            return customer360ErrorCard(t().customer.customerDetail.customer360.operationLoadFailed, retryOperation, content);
        // The viewport is passed as parent for its width, from which the constructor chooses
        // between one column and paired rows.
        return new Customer360OperationContent(spec_.member, operation_->value(), spec_.scene, rules, months, spec_.mode,
                                               retryOperation, spec_.fromPath, scroll_->viewport(), nickname);
    }, showOn);
}

}  // namespace kelo

#include "moc_customer_360_panel.cpp"
