/*
 * Lets the user narrow the order query in two ways: a search sheet with a type selector and
 * keyboard, and a box that picks pickup points. Both read the shared query from the holders and
 * write the choice back to it, keeping no copy of the selection. The sheet listens to the query
 * and either refreshes its texts or replaces its keyboard, depending on whether the search type
 * changed. The box first loads its options over the API, and taps made meanwhile join the running
 * request.
 */
#include "pages/order/list/order_search.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/order/state/order_list_state.h"
#include "widgets/common/kelo_keyboard.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_text_field.h"
#include "widgets/common/kelo_theme.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QLoggingCategory>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace kelo {

Q_DECLARE_LOGGING_CATEGORY(lcOrderList)

QList<OrderSearchType> orderSearchTypes(qint64 orderType) {
    // The numbers are what the query stores as its search type, and their meaning depends on the
    // order type: 2 is the platform order number for -2 but the desk number otherwise.
    const auto& st = t().order.filter.searchTypes;
    if (orderType == -2)
        return {{1, st.orderNo}, {2, t().order.detail.platformOrderNo}, {3, t().order.detail.ecoOrderNo}};
    return {{1, st.orderNo}, {2, st.deskNo}, {3, st.pickupNo}, {4, st.mobile}, {5, st.goodsName}};
}

// ---- the search sheet ----

OrderSearchKeyboard::OrderSearchKeyboard(OrderListHolders* holders, QWidget* parent)
    : QWidget(parent), holders_(holders) {
    setObjectName(QStringLiteral("orderSearchKeyboard"));
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 12, 0, 12);
    // A new language or a republished query sets the texts there are; only a
    // new search type starts a fresh keyboard.
    onLocaleChanged(this, [this](const Translations&) { retitle(); });
    // The rebuild is queued because the change can come from the selector's own signal, and the
    // selector sits inside the keyboard being replaced; its handler finishes first. A change that
    // keeps the type, such as another order type, only renews the options and hint.
    if (holders_) connect(holders_->req(), &Notifier::changed, this, [this] {
            if (holders_ && holders_->req()->searchType() != shownType_)
                QMetaObject::invokeMethod(this, &OrderSearchKeyboard::rebuild, Qt::QueuedConnection);
            else retitle();
        });
    rebuild();
    if (QInputMethod* im = QGuiApplication::inputMethod()) {
        // Rounded up so that a fractional height, say 300.4, reserves 301 pixels and no content is
        // covered.
        const auto follow = [this, im] {
            setKeyboardInset(im->isVisible() ? int(std::ceil(im->keyboardRectangle().height())) : 0);
        };
        connect(im, &QInputMethod::keyboardRectangleChanged, this, follow);
        connect(im, &QInputMethod::visibleChanged, this, follow);
    }
}

// Negative insets count as 0 and an unchanged one skips the relayout. An inset of 300 makes the
// bottom margin 312.
void OrderSearchKeyboard::setKeyboardInset(int inset) {
    inset = std::max(0, inset);
    if (inset == inset_) return;
    inset_ = inset;
    // The sheet grows by the keyboard's height at its bottom, so its
    // content rises above the keyboard; the sheet stays anchored below.
    column_->setContentsMargins(0, 12, 0, 12 + inset_);
    updateGeometry();
    adjustSize();
}

void OrderSearchKeyboard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
}

// Empty when the current type is not offered for the order type, for example type 5 with order
// type -2.
QString OrderSearchKeyboard::hint() const {
    if (!holders_) return {};
    const int type = holders_->req()->searchType();
    for (const auto& s : orderSearchTypes(holders_->req()->current().orderType))
        if (s.value == type) return t().order.filter.searchByTypePlaceholder(s.label);
    return {};
}

QList<KeloFormSelectOption> OrderSearchKeyboard::typeOptions() const {
    QList<KeloFormSelectOption> options;
    if (!holders_) return options;
    for (const auto& s : orderSearchTypes(holders_->req()->current().orderType))
        options.append({s.label, QVariant(s.value)});
    return options;
}

// The extra 38 pixels surround the text, so a label of 70 gives 108, while one of up to 60 keeps
// 98.
int OrderSearchKeyboard::typeWidth(const QList<KeloFormSelectOption>& options) const {
    // 98 wide; a longer label of the chosen type widens it.
    int width = 98;
    for (const auto& o : options)
        if (holders_ && o.value.toInt() == holders_->req()->searchType())
            width = std::max(width, keloTextWidth(KeloTheme::font(14), o.label) + 12 + 12 + 10 + 4);
    return width;
}

// Changes the existing widgets in place, and does nothing until a first rebuild has made them.
void OrderSearchKeyboard::retitle() {
    if (!select_ || !keyboard_ || !holders_) return;
    const QList<KeloFormSelectOption> options = typeOptions();
    select_->setOptions(options);
    select_->setWidth(typeWidth(options));
    // After the keyboard's own retranslation, which puts back the hint it
    // was made with; what is typed and the focus stay.
    QMetaObject::invokeMethod(
        this, [this] { if (keyboard_) keyboard_->field()->setHintText(hint()); }, Qt::QueuedConnection);
}

// Several changes may queue several calls; the first one replaces the keyboard and the rest find
// the type already shown and merely retitle.
void OrderSearchKeyboard::rebuild() {
    // Keyed by the search type: a new type starts a fresh keyboard.
    if (keyboard_ && holders_ && holders_->req()->searchType() == shownType_) return retitle();
    if (keyboard_) {
        // Hiding takes the old keyboard out of the layout at once, while deleteLater keeps it
        // alive until pending events are done with it.
        keyboard_->hide();
        keyboard_->deleteLater();
    }
    keyboard_ = nullptr;
    select_ = nullptr;
    if (!holders_) return;
    OrderListReqRp* req = holders_->req();
    // Recorded before the new widgets are made, as the listener compares against it to tell a new
    // type from other changes.
    shownType_ = req->searchType();
    const QList<KeloFormSelectOption> options = typeOptions();
    select_ = new KeloFormSelect({.options = options, .value = QVariant(req->searchType()),
                                  .size = {typeWidth(options), 38}, .menuWidth = 150, .fontSize = 14,
                                  .bordered = false});
    select_->setObjectName(QStringLiteral("orderSearchType"));
    connect(select_, &KeloFormSelect::changed, this, [this](const QVariant& v, const QVariant&) {
        if (!holders_) return;
        if (QWidget* f = focusWidget()) f->clearFocus();
        // The republished query brings the fresh keyboard of a new type.
        holders_->req()->setSearchType(v.toInt());
    });
    // Goods names, type 5, need free text; the other types pass no input type.
    keyboard_ = new KeloKeyboard({.keywords = req->searchKeyword(),
                                  .placeholder = hint(),
                                  .prefix = select_,
                                  .keyboardType = req->searchType() == 5 ? KeloInputType::text : KeloInputType::none},
                                 this);
    connect(keyboard_, &KeloKeyboard::search, this, &OrderSearchKeyboard::search);
    column_->addWidget(keyboard_);
}

// Empty text is refused with a toast only when no keyword is set. With "12" in the query,
// submitting nothing goes through and clears the search.
void OrderSearchKeyboard::search(const QString& text) {
    if (!holders_) return;
    OrderListReqRp* req = holders_->req();
    if (text.isEmpty() && req->searchKeyword().isEmpty()) {
        KeloNavigator::showToast(this, hint());
        return;
    }
    req->set(QStringLiteral("searchKeyword"), text);
    KeloNavigator::pop(this);
}

// ---- the pickup-code filter ----

OrderAreaPickupCodeFilter::OrderAreaPickupCodeFilter(OrderListHolders* holders, QWidget* parent)
    : KeloFormSelectLayout({.size = {98, 38}}, parent), holders_(holders) {
    // The request is started without waiting for it; the box gets its text and width right away
    // and load() refreshes it once the names are known.
    setObjectName(QStringLiteral("orderAreaPickupCode"));
    (void)load();
    refresh();
}

// A single chosen point shows its name, but only once the options hold it; until then it is
// counted like a larger selection.
QString OrderAreaPickupCodeFilter::boxText() const {
    if (!holders_) return t().order.filter.areaPickupCode;
    const auto& ids = holders_->req()->state().areaCodeId;
    if (ids.isEmpty()) return t().order.filter.areaPickupCode;
    if (ids.size() == 1)
        for (const auto& o : options_)
            if (o.id.toLongLong() == ids.first()) return o.name;
    return t().order.filter.selectedAreaPickupCodes(QString::number(ids.size()));
}

void OrderAreaPickupCodeFilter::refresh() {
    // 98 wide; a longer (English) text widens the box, as the row scrolls.
    const QString text = boxText();
    KeloFormSelectLayoutSpec spec = this->spec();
    spec.text = text;
    // The padding is 44, so a text of 60 makes the box 104 wide and anything up to 54 keeps 98.
    spec.size = {std::max(98, keloTextWidth(KeloTheme::font(spec.fontSize), text) + 12 + 12 + 10 + 10), 38};
    setSpec(spec);
    setFixedSize(spec.size);
}

// Resolves to true once the options were replaced and to false on failure, which keeps the
// previous options. Only one request runs at a time.
Future<bool> OrderAreaPickupCodeFilter::load() {
    if (!holders_) return Future<bool>::ready(false);
    if (loading_) {
        // A tap while the points are on their way waits for them: the
        // running request is not sent twice, and the picker opens with them.
        Promise<bool> waiting;
        waiting_.append(waiting);
        return waiting.future();
    }
    loading_ = true;
    AreaPickupCodeListReq req;
    req.page = 1;
    req.pageSize = 999;
    req.storeId = holders_->req()->current().storeId;
    Promise<bool> done;
    holders_->list()->api()->areaPickupCodeList(req).then(this, [this, done](const auto& outcome) {
        // The flag and the waiting list are cleared before any promise is resolved, so a
        // continuation that calls load() again starts a new request instead of joining the
        // finished one.
        loading_ = false;
        const QList<Promise<bool>> waiting = std::exchange(waiting_, {});
        const auto* r = outcome.answer();
        if (!r) {
            qCWarning(lcOrderList) << "pickup points not read";
            done.resolve(false);
            for (const Promise<bool>& w : waiting) w.resolve(false);
            return;
        }
        QList<KeloMultiPickerOption> options;
        // An answer without data still counts as success and leaves no options.
        if (r->data)
            for (const auto& item : r->data->list) options.append({.id = QVariant(item.id), .name = item.name});
        options_ = options;
        refresh();
        done.resolve(true);
        for (const Promise<bool>& w : waiting) w.resolve(true);
    });
    return done.future();
}

void OrderAreaPickupCodeFilter::onTap() {
    // Loading and picking both finish later, when the box may be gone, so each step checks the
    // guarded pointer again.
    QPointer<OrderAreaPickupCodeFilter> self(this);
    auto open = [self] {
        if (!self || !self->holders_) return;
        QVariantList selected;
        for (qint64 id : self->holders_->req()->state().areaCodeId) selected.append(id);
        const QString name = t().order.filter.areaPickupCode;
        KeloMultiPicker::show(self, {.optName = name, .options = self->options_, .selectedIds = selected,
                                           .showSearch = false, .title = name, .allowEmptySelection = true})
            .then(self, [self](const std::optional<QVariantList>& ids) {
                // No value means the picker was left without a choice and the filter stays; an
                // empty list is a real choice and clears it.
                if (!self || !self->holders_ || !ids) return;
                self->holders_->req()->set(QStringLiteral("areaCodeId"), QVariant(*ids));
            });
    };
    // Empty options mean that loading is unfinished, failed or found no points, so the tap asks
    // again or joins the running request.
    if (options_.isEmpty()) load().then(this, [open](bool) { open(); });
    else open();
}

}  // namespace kelo

#include "moc_order_search.cpp"
