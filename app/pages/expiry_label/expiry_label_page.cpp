/*
 * Lays out the expiry-label screen and its printer selector, and keeps the screen in step with two
 * notifiers, one for the goods list and one for printing. A tap or an edit calls a notifier; its
 * changed signal runs onListChanged or onPrintChanged, which write the state back into the
 * widgets. The widgets must therefore exist before the signals are connected and both refreshes
 * run once, at the end of the page's constructor. The selector works on its own filtered copy of
 * the printers and hands back just an id, which the page looks up again in the print notifier's
 * list.
 */
#include "pages/expiry_label/expiry_label_page.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/expiry_label/state/expiry_label_state.h"
#include "pages/goods/manage/widgets/goods_kit.h"
#include "provider/app_wide/app_state_providers.h"
#include "provider/provider_scope.h"
#include "router/navigator.h"
#include "services/printer/model/kelo_printer_model.h"
#include "widgets/business/global_menu.h"
#include "widgets/business/windows_title_bar.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_icon.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_input_rules.h"
#include "widgets/common/kelo_keyed_children.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_listview.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_radio_group.h"
#include "widgets/common/kelo_scaffold.h"
#include "widgets/common/kelo_table.h"
#include "widgets/common/kelo_tap_area.h"
#include "widgets/common/kelo_text_controller.h"
#include "widgets/common/kelo_text_field.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/kelo_touch_scroll.h"

#include <QHBoxLayout>
#include <QEvent>
#include <QFontMetrics>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPainter>
#include <QRegularExpression>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace kelo {

using namespace Qt::StringLiterals;

namespace {

const QString kRoute = u"/expiry-label"_s;
// What the category (160) and print (320) panels leave of the 1024 design
// width. The columns keep their own widths: wider in all (English), the
// table scrolls sideways to the last of them; narrower (the add-ons), the
// rest of the panel stays blank.
constexpr qreal kTableWidth = 1024 - 160 - 320 - 2;
constexpr qreal kTickColumn = 52;

// Read while the widgets are built, to pick widths that suit the language. Widths already set do
// not follow a later change of language.
bool chinese() { return LocaleSettings::instance().currentLocale() == AppLocale::zh; }

// The auto-fill is what makes the palette colour show; a plain QWidget without it lets its
// parent's background through. Without a parent here, the layout the box is added to has to give
// it one.
QWidget* whiteBox(QWidget* parent = nullptr) {
    auto* w = new QWidget(parent);
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, KeloColor::white);
    w->setPalette(p);
    return w;
}

QWidget* hLine(QWidget* parent = nullptr) {
    auto* line = new QWidget(parent);
    line->setFixedHeight(1);
    line->setAutoFillBackground(true);
    QPalette p = line->palette();
    p.setColor(QPalette::Window, KeloColor::separator);
    line->setPalette(p);
    return line;
}

// Names and storage texts come from data, so the label is held to plain text. By default QLabel
// would take a text that looks like markup as rich text.
QLabel* cellText(const QString& text, bool muted) {
    auto* l = keloLabel(text, 14, 400, muted ? KeloColor::secondaryText : KeloColor::text, nullptr);
    l->setTextFormat(Qt::PlainText);
    return l;
}

// A printer of the selector: icon, name, connection and state; the chosen
// one with an accent border and a tick, set in place.
class LabelPrinterRow : public KeloTapArea {
public:
    // can is the verdict of choosable() and only changes the look here: grey ink and a dimmed row.
    // Whether a tap does something is decided in showPrinters, which connects the signal for
    // choosable printers alone.
    LabelPrinterRow(const BrandPrinterList& p, bool can) {
        const auto& tr = t().goods.expiryLabel.dialog;
        // Must be set before setChosen, whose style rule addresses the row by this name. The name
        // also keeps the border on the row itself and off its icon and labels.
        setObjectName(u"printer-%1"_s.arg(p.id));
        setFixedHeight(68);
        setAttribute(Qt::WA_StyledBackground);
        auto* line = new QHBoxLayout(this);
        line->setContentsMargins(16, 8, 16, 8);
        line->setSpacing(12);
        const QColor ink = can ? KeloColor::text : KeloColor::placeholder;
        line->addWidget(new KeloIconView(KeloIcon::printer, 24, ink));
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(new KeloElidedLabel(p.name, KeloTheme::font(15, 600), ink));
        // Only locations 2 and 3 have a connection to report. An unset isConnect reads as
        // disconnected, and other locations show the selectable text whatever isConnect says. This
        // matches the rule in choosable().
        const bool wired = p.deviceLocation == 2 || p.deviceLocation == 3;
        const QString status = wired ? (p.isConnect == true ? tr.connected : tr.disconnected) : tr.selectable;
        const QString conn = KeloPrinterLocType::localizedText(KeloPrinterLocType::getTypeFormValue(p.deviceLocation));
        texts->addWidget(keloLabel(conn + u" · "_s + status, 12, 400, can ? KeloColor::finished : KeloColor::placeholder,
                                   nullptr));
        line->addLayout(texts, 1);
        tick_ = new KeloIconView(KeloIcon::checkCircle, 20, KeloColor::accent);
        line->addWidget(tick_);
        if (!can) {
            auto* dim = new QGraphicsOpacityEffect(this);
            dim->setOpacity(0.52);
            setGraphicsEffect(dim);
        }
        // The first call always gets past the early return, because chosen_ is still empty. It
        // draws the normal border and hides the tick.
        setChosen(false);
    }
    // Restyles the existing row, so a choice needs no new widget. An unchanged value returns early
    // and spares the style sheet being parsed again for each row.
    void setChosen(bool chosen) {
        if (chosen_ == chosen) return;
        chosen_ = chosen;
        setStyleSheet(u"#%1 { border: 1px solid %2; border-radius: 8px; }"_s.arg(
            objectName(), (chosen ? KeloColor::accent : KeloColor::fieldBorder).name()));
        tick_->setVisible(chosen);
    }

private:
    QWidget* tick_ = nullptr;
    // Empty until the first setChosen. A plain bool starting at false would make the constructor's
    // setChosen(false) return early, leaving the row without a border and with its tick showing.
    std::optional<bool> chosen_;
};

// What a printer's row shows, but for the chosen look.
QString labelPrinterKey(const BrandPrinterList& p, bool can) {
    // Each value that affects the row has to be in this key, or a changed printer would keep its
    // old row. isConnect takes two places: unset gives 0 and 0, false gives 0 and 1, true gives 1
    // and 1. The language counts because the texts are translated, and the separator keeps
    // neighbouring values from running together.
    return QStringList{QString::number(p.id), p.name, QString::number(p.deviceLocation),
                       QString::number(p.isConnect.value_or(false)), QString::number(p.isConnect.has_value()),
                       QString::number(can), QString::number(chinese())}
        .join(QChar(0x1f));
}

}  // namespace

// ---- printer selector ----

QList<BrandPrinterList> LabelPrinterSelectorDialog::shown(const QList<BrandPrinterList>& all, qint64 paperType) {
    // Keeps the engine's order and drops printers of another type, paper or status. With paper
    // type 10 (40*30) chosen, a printer loaded with type 11 is left out even when it is connected.
    QList<BrandPrinterList> out;
    for (const BrandPrinterList& p : all)
        if (p.type == 1 && p.paperType == paperType && p.status == 1) out.append(p);
    return out;
}

// Locations 2 and 3 need a confirmed connection; elsewhere isConnect is ignored. Location 2 with
// isConnect unset gives false, location 1 with isConnect false gives true.
bool LabelPrinterSelectorDialog::choosable(const BrandPrinterList& p) {
    return !((p.deviceLocation == 2 || p.deviceLocation == 3) && p.isConnect != true);
}

// Both functions of the source may be empty: without current the list is empty, without reload a
// refresh does nothing. The selected printer is kept as a copy, so it outlives changes to the
// engine's list.
LabelPrinterSelectorDialog::LabelPrinterSelectorDialog(LabelPrinterSource source,
                                                       std::optional<BrandPrinterList> selected, qint64 paperType,
                                                       QWidget* parent)
    : QWidget(parent), source_(std::move(source)), selected_(std::move(selected)), paperType_(paperType) {
    setObjectName(u"LabelPrinterSelectorDialog"_s);
    // A copy of the engine's list as it is; nothing is fetched on opening.
    printers_ = shown(source_.current ? source_.current() : QList<BrandPrinterList>{}, paperType_);
    refreshTimer_.setSingleShot(true);
    refreshTimer_.setInterval(kRefreshPauseMs);
    connect(&refreshTimer_, &QTimer::timeout, this, &LabelPrinterSelectorDialog::reloadNow);
    const auto& tr = t().goods.expiryLabel.dialog;
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* header = new KeloDialogHeader({.title = tr.selectPrinter, .fontSize = 18, .hideClose = true});
    column->addWidget(header);
    // Parented to the header but in none of its layouts, so it needs a size of its own here and a
    // position from eventFilter.
    refresh_ = new KeloTapArea(header);
    refresh_->setObjectName(u"expiry-printer-refresh"_s);
    auto* refreshLine = new QHBoxLayout(refresh_);
    refreshLine->setContentsMargins(8, 0, 0, 0);
    refreshLine->setSpacing(4);
    refreshLine->addWidget(new KeloIconView(KeloIcon::refresh, 16, KeloColor::accent));
    refreshLine->addWidget(keloLabel(tr.refresh, 14, 400, KeloColor::accent, nullptr));
    // The width adds up the line's parts: left margin 8, icon 16, gap 4, the text as measured in
    // the label's font, and 2 to spare. A translation of another length changes it by itself.
    refresh_->resize(8 + 16 + 4 + QFontMetrics(KeloTheme::font(14)).horizontalAdvance(tr.refresh) + 2, 44);
    header->installEventFilter(this);
    header_ = header;
    connect(refresh_, &KeloTapArea::tapped, this, &LabelPrinterSelectorDialog::refreshPrinters);
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    keloTouchScroll(scroll);
    auto* inner = new QWidget;
    auto* body = new QVBoxLayout(inner);
    body->setContentsMargins(20, 10, 20, 10);
    body->setSpacing(0);
    list_ = new QWidget(inner);
    auto* rows = new QVBoxLayout(list_);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(10);
    // The stretch takes the spare height, so a few rows of fixed height are not spread over the
    // whole list.
    rows->addStretch(1);
    printerRows_ = new KeloKeyedChildren(rows, this);
    body->addWidget(list_, 1);
    const QString paper = KeloPrinterPaper::localizedText(KeloPrinterPaper::getTypeFormValue(paperType_));
    none_ = keloLabel(tr.noPrinter(paper), 14, 400, KeloColor::secondaryText, inner);
    none_->setAlignment(Qt::AlignCenter);
    none_->setWordWrap(true);
    // Expanding lets the message fill the height of the scroll area, so the centred text stands in
    // its middle.
    none_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    body->addWidget(none_, 1);
    scroll->setWidget(inner);
    column->addWidget(scroll, 1);
    column->addWidget(new KeloDialogFooter({.onConfirm = [this] { confirm(); }}));
    auto* frame = new KeloDialogLayout(420, 520, content, this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);
    // Comes last because it uses the list, the message and the keyed rows made above.
    showPrinters();
}

// Starting a running timer begins its pause anew, so several quick taps lead to one reload,
// kRefreshPauseMs after the last of them.
void LabelPrinterSelectorDialog::refreshPrinters() { refreshTimer_.start(); }

// Qt sends the resize event after the header has its new geometry, so width and height are already
// the new ones. The event is passed on, and the header still lays itself out.
bool LabelPrinterSelectorDialog::eventFilter(QObject* watched, QEvent* event) {
    // Over the header's right end, as far in as the frame lets it.
    if (watched == header_ && event->type() == QEvent::Resize)
        refresh_->move(header_->width() - refresh_->width(), (header_->height() - refresh_->height()) / 2);
    return QWidget::eventFilter(watched, event);
}

void LabelPrinterSelectorDialog::hideEvent(QHideEvent* event) {
    refreshTimer_.stop();  // a closed dialog reloads nothing
    QWidget::hideEvent(event);
}

void LabelPrinterSelectorDialog::reloadNow() {
    // Checked before the loading layer appears, since only the continuation below takes that layer
    // away again.
    if (!source_.reload) return;
    Navigator* nav = Global::navigator();
    if (nav) nav->showLoading(t().common.pleaseWait);
    source_.reload().then(this, [this](bool) {
        if (Navigator* n = Global::navigator()) n->hideLoading();
        // A failed reload keeps the engine's old list, so this shows it again.
        printers_ = shown(source_.current ? source_.current() : QList<BrandPrinterList>{}, paperType_);
        // The search covers the engine's whole list and not the filtered one, so the choice is
        // dropped only when its id is gone altogether. Otherwise selected_ keeps its older copy,
        // of which the marking and confirm() use just the id.
        if (selected_) {
            const QList<BrandPrinterList> all = source_.current ? source_.current() : QList<BrandPrinterList>{};
            const qint64 id = selected_->id;
            if (std::none_of(all.begin(), all.end(), [id](const BrandPrinterList& p) { return p.id == id; })) selected_.reset();
        }
        showPrinters();
    });
}

// Brings the rows in line with printers_ and selected_. It runs on opening, after a reload and
// after a tap on a row. The rows are matched by key first and marked afterwards, because a kept
// row may still wear the mark of an earlier choice.
void LabelPrinterSelectorDialog::showPrinters() {
    none_->setVisible(printers_.isEmpty());
    list_->setVisible(!printers_.isEmpty());
    QStringList keys;
    // One key per printer in the order of printers_, so that index i means the same printer in the
    // builder and in the marking loop.
    for (const BrandPrinterList& p : printers_) keys << labelPrinterKey(p, choosable(p));
    // A printer that reads the same keeps its row: a reload or a choice keeps
    // the list's place and a press on a row.
    printerRows_->update(keys, [this](int i) {
        const BrandPrinterList& p = printers_[i];
        const bool can = choosable(p);
        auto* row = new LabelPrinterRow(p, can);
        // A printer that cannot be chosen gets no tap handler. When that changes, its key changes
        // too, and a new row with the right wiring replaces the old one.
        if (can) {
            // The id is captured and not the index or the reference: a reload replaces printers_
            // while the row may live on, and either could then point to another printer or to
            // none.
            const qint64 id = p.id;
            connect(row, &KeloTapArea::tapped, this, [this, id] {
                for (const BrandPrinterList& q : std::as_const(printers_))
                    if (q.id == id) selected_ = q;
                // Runs inside the tap of one of the rows. That row survives, because the chosen
                // look is not part of its key.
                showPrinters();
            });
        }
        return row;
    });
    rows_.clear();
    for (int i = 0; i < printers_.size(); ++i) {
        // The cast holds because the builder above makes nothing but LabelPrinterRow widgets.
        auto* row = static_cast<LabelPrinterRow*>(printerRows_->at(i));
        row->setChosen(selected_ && selected_->id == printers_[i].id);
        rows_.append(row);
    }
}

// Without a choice the dialog stays open and a toast asks for one. Otherwise the id is the
// dialog's result, a valid QVariant, which the page tells apart from closing without a choice.
void LabelPrinterSelectorDialog::confirm() {
    if (!selected_) return KeloNavigator::showToast(this, t().goods.expiryLabel.feedback.selectPrinter);
    KeloNavigator::pop(this, QVariant(selected_->id));
}

// ---- page ----

ExpiryLabelPage::ExpiryLabelPage(QWidget* parent) : QWidget(parent) {
    setObjectName(u"ExpiryLabelPage"_s);
    // The scope may be missing. Then there are no permissions, canPrint_ stays false and both
    // print buttons are disabled.
    ProviderScope* scope = ProviderScope::of(parent);
    const AccountPermRp* perms = scope ? scope->read(accountPermRpProvider) : nullptr;
    canPrint_ = perms && perms->has(u"CheckstandGoodsExpiryLabel.print"_s);
    StoreId* store = scope ? scope->read(storeIdProvider) : nullptr;
    // The store is watched through a QPointer and asked on each call, so a changed store is picked
    // up, and a missing or destroyed one gives 0 instead of a dangling read.
    list_ = new ExpiryLabelRp([store = QPointer<StoreId>(store)] { return store ? store->state() : qint64(0); }, this);
    print_ = new ExpiryLabelPrintRp(list_, scope, this);

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildTabBar());
    auto* panels = new QHBoxLayout;
    panels->setContentsMargins(0, 0, 0, 0);
    // One pixel of the grey ground shows between the three panels. These two gaps are the 2 in
    // kTableWidth, which comes to 1024 - 160 - 320 - 2 = 542.
    panels->setSpacing(1);
    panels->addWidget(buildCategoryPanel());
    panels->addWidget(buildTablePanel(), 1);
    panels->addWidget(buildPrintPanel());
    auto* ground = new QWidget;
    ground->setAutoFillBackground(true);
    QPalette gp = ground->palette();
    gp.setColor(QPalette::Window, KeloColor::pageGrey);
    ground->setPalette(gp);
    ground->setLayout(panels);
    column->addWidget(ground, 1);

    scaffold_ = new KeloScaffold(body, this);
    scaffold_->setBackgroundColor(KeloColor::white);
    scaffold_->setAppBar(new WindowsTitleBarContainer(kRoute));
    scaffold_->setDrawer(new GlobalMenu);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scaffold_);

    connect(list_, &Notifier::changed, this, &ExpiryLabelPage::onListChanged);
    connect(print_, &Notifier::changed, this, &ExpiryLabelPage::onPrintChanged);
    connect(print_, &ExpiryLabelPrintRp::loading, this, [](const QString& text) {
        if (Navigator* nav = Global::navigator()) nav->showLoading(text);
    });
    // A toast also ends the loading layer, and does so first, so the message does not compete with
    // it.
    connect(print_, &ExpiryLabelPrintRp::toast, this, [this](const QString& text) {
        if (Navigator* nav = Global::navigator()) nav->hideLoading();
        KeloNavigator::showToast(this, text);
    });
    // The notifiers already hold a state that no signal has announced to this page, so both
    // refreshes run once by hand to fill the widgets.
    onListChanged();
    onPrintChanged();
}

QWidget* ExpiryLabelPage::buildTabBar() {
    const auto& tr = t().goods.expiryLabel;
    auto* bar = whiteBox();
    bar->setFixedHeight(64);
    auto* line = new QHBoxLayout(bar);
    line->setContentsMargins(20, 0, 20, 0);
    line->setSpacing(28);
    line->addWidget(keloLabel(tr.title, 18, 700, KeloColor::text, nullptr));
    line->addSpacing(12);
    // The order matters: onListChanged takes the first tab as goods and the other as ingredients.
    // The tab, its label and its underline share one index in the three lists filled below.
    const QList<std::pair<QString, ExpiryLabelGoodsType>> tabs{{tr.tabs.goods, ExpiryLabelGoodsType::goods},
                                                               {tr.tabs.ingredient, ExpiryLabelGoodsType::ingredient}};
    for (const auto& [text, type] : tabs) {
        auto* tab = new KeloTapArea;
        tab->setFixedHeight(64);
        auto* col = new QVBoxLayout(tab);
        col->setContentsMargins(0, 0, 0, 0);
        col->setSpacing(0);
        auto* label = keloLabel(text, 16, 500, KeloColor::text, nullptr);
        label->setAlignment(Qt::AlignCenter);
        col->addWidget(label, 1);
        auto* underline = new QWidget;
        underline->setFixedHeight(4);
        underline->setAutoFillBackground(true);
        QPalette p = underline->palette();
        p.setColor(QPalette::Window, KeloColor::accent);
        underline->setPalette(p);
        col->addWidget(underline);
        connect(tab, &KeloTapArea::tapped, this, [this, type] { list_->changeType(type); });
        tabs_.append(tab);
        tabLabels_.append(label);
        tabBars_.append(underline);
        line->addWidget(tab);
    }
    line->addStretch(1);
    auto* box = new QWidget;
    auto* col = new QVBoxLayout(box);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    col->addWidget(bar);
    col->addWidget(hLine());
    return box;
}

QWidget* ExpiryLabelPage::buildCategoryPanel() {
    auto* panel = whiteBox();
    panel->setFixedWidth(160);
    auto* col = new QVBoxLayout(panel);
    col->setContentsMargins(12, 0, 12, 0);
    // A choice goes to the list notifier only; the marked category comes back through setData in
    // onListChanged. The second callback is given but does nothing.
    categories_ = new CategoryTab([this](const goods::FilterSubTabOpt& opt) { list_->changeCategory(opt.id); },
                                  [](qint64) {}, panel);
    col->addWidget(categories_, 1);
    return panel;
}

QWidget* ExpiryLabelPage::buildTablePanel() {
    const auto& tr = t().goods.expiryLabel;
    auto* panel = whiteBox();
    auto* col = new QVBoxLayout(panel);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    auto* top = new QWidget;
    top->setFixedHeight(60);
    auto* line = new QHBoxLayout(top);
    line->setContentsMargins(16, 11, 16, 11);
    search_ = new KeloTextField({.decoration = {.hintText = tr.search.goods, .contentPadding = QMargins(10, 0, 10, 0)}});
    search_->setObjectName(u"expiry-search"_s);
    search_->setFixedSize(chinese() ? 230 : 270, 38);
    search_->setStyleSheet(u"#expiry-search { border: 1px solid %1; border-radius: 4px; }"_s.arg(KeloColor::fieldBorder.name()));
    search_->setAttribute(Qt::WA_StyledBackground);
    connect(search_, &KeloTextField::changed, this, [this](const QString& text) { list_->keywordChanged(text); });
    line->addWidget(search_);
    line->addStretch(1);
    selectedCount_ = keloLabel(QString(), 14, 400, KeloColor::secondaryText, nullptr);
    line->addWidget(selectedCount_);
    col->addWidget(top);
    col->addWidget(hLine());
    auto* holder = new QWidget;
    tableBox_ = new QVBoxLayout(holder);
    tableBox_->setContentsMargins(0, 0, 0, 0);
    tableBox_->setSpacing(0);
    col->addWidget(holder, 1);
    placeholder_ = keloLabel(QString(), 14, 400, KeloColor::secondaryText, nullptr);
    placeholder_->setAlignment(Qt::AlignCenter);
    placeholder_->setTextFormat(Qt::PlainText);
    col->addWidget(placeholder_, 1);
    loadingIndicator_ = new QWidget;
    loadingIndicator_->setObjectName(u"expiry-loading"_s);
    auto* loadingBox = new QVBoxLayout(loadingIndicator_);
    loadingBox->addWidget(new KeloSpinningPicture(u"assets/images/common/list_loading.png"_s, {40, 40}), 0, Qt::AlignCenter);
    loadingIndicator_->hide();
    col->addWidget(loadingIndicator_, 1);
    loadMoreRow_ = new QWidget;
    loadMoreRow_->setObjectName(u"expiry-load-more"_s);
    loadMoreRow_->setFixedHeight(36);
    auto* moreBox = new QHBoxLayout(loadMoreRow_);
    moreBox->setContentsMargins(0, 0, 0, 0);
    moreBox->addWidget(new KeloSpinningPicture(u"assets/images/common/list_loading.png"_s, {20, 20}), 0, Qt::AlignCenter);
    loadMoreRow_->hide();
    col->addWidget(loadMoreRow_);
    footer_ = keloLabel(tr.empty.noMore, 12, 400, KeloColor::secondaryText, nullptr);
    footer_->setAlignment(Qt::AlignCenter);
    footer_->setFixedHeight(36);
    col->addWidget(footer_);
    // Each type has a table and a model of its own, both hidden at first. Switching tabs swaps
    // them, so each keeps its rows and its scroll position.
    makeTable(goodsTable_, true);
    makeTable(addOnTable_, false);
    return panel;
}

// Columns are put together in display order, tick and name first, since those two are the frozen
// ones. The cell builders read the row maps that onListChanged fills, so the keys here and there
// must agree.
void ExpiryLabelPage::makeTable(TypeTable& into, bool forGoods) {
    const auto& tr = t().goods.expiryLabel.table;
    const bool zh = chinese();
    QList<KeloTableColumn> columns{{.key = KeloTableColumn::selectKey, .width = kTickColumn},
                                   {.key = u"name"_s, .width = 200, .title = tr.goodsName,
                                    .cellBuilder = [](const KeloTableRow& r, int) {
                                        return cellText(r[u"name"_s].toString(), false);
                                    }}};
    // Only goods have this column. In Chinese the goods table is 52 + 200 + 120 + 150 + 120 = 642
    // wide and scrolls within 542, while the add-on table needs 522 and fits.
    if (forGoods)
        columns.append({.key = u"goodsType"_s, .width = zh ? 120.0 : 132.0, .title = tr.goodsType});
    columns.append({.key = u"saveType"_s, .width = zh ? 150.0 : 132.0, .title = tr.saveType,
                    .cellBuilder = [](const KeloTableRow& r, int) {
                        const QString s = r[u"saveType"_s].toString();
                        return cellText(s.isEmpty() ? u"--"_s : s, s.isEmpty());
                    }});
    columns.append({.key = u"shelfLife"_s, .width = zh ? 120.0 : 128.0, .title = tr.shelfLife,
                    .cellBuilder = [](const KeloTableRow& r, int) {
                        // The muted flag is worked out with the row in onListChanged, where a
                        // shelf life below 1 sets it.
                        return cellText(r[u"shelfLife"_s].toString(), r[u"shelfLifeMuted"_s].toBool());
                    }});
    into.rows = new KeloTableModel(this);
    // The id is the row key, so the keys coming back in selectChanged are goods ids. The two
    // frozen columns take 252 of the 542 pixels and leave 290 for the scrolling ones.
    auto* table = new KeloTable({.columns = columns, .data = into.rows, .rowKey = u"id"_s, .headerHeight = 38,
                                 .headerColor = KeloColor::softFill, .headerTextColor = KeloColor::text,
                                 .rowHeight = 48, .horizontalScroll = true, .width = kTableWidth,
                                 .loadMoreThreshold = 48, .frozenColumns = 2});
    table->setObjectName(u"expiry-table"_s);
    table->hide();
    // The table reports its whole new set of keys, while the notifier takes single changes, so the
    // two are compared. Selecting or clearing everything goes out as one call instead of one per
    // row. Otherwise only differences are sent: with 1 and 2 selected and 1, 2 and 3 reported, the
    // one call is toggleSelect(3, true).
    connect(table, &KeloTable::selectChanged, this, [this](const QVariantList& keys) {
        QSet<qint64> wanted;
        for (const QVariant& k : keys) wanted.insert(k.toLongLong());
        const ExpiryLabelState& s = list_->state();
        // The emptiness check is needed because all_of is true for an empty list, which would
        // count as everything selected.
        const bool all = !s.list.isEmpty() && std::all_of(s.list.begin(), s.list.end(),
                                                           [&](const ExpiryLabelGoods& g) { return wanted.contains(g.id); });
        if (all && !s.allVisibleSelected()) return list_->toggleSelectAll(true);
        if (wanted.isEmpty() && !s.selectedIds.isEmpty()) return list_->toggleSelectAll(false);
        for (const ExpiryLabelGoods& g : s.list)
            if (wanted.contains(g.id) != s.selectedIds.contains(g.id)) list_->toggleSelect(g.id, wanted.contains(g.id));
    });
    connect(table, &KeloTable::loadMore, this, [this] { list_->loadMore(); });
    tableBox_->addWidget(table);
    into.table = table;
}

// Writes the list state into tabs, categories, search field, table and messages. It runs on every
// change, also for a single tick, so the costly part, the table's rows, is skipped when the ids
// are the same as before.
void ExpiryLabelPage::onListChanged() {
    const ExpiryLabelState& s = list_->state();
    const auto& tr = t().goods.expiryLabel;
    const bool goodsTab = s.activeType == ExpiryLabelGoodsType::goods;
    for (int i = 0; i < tabs_.size(); ++i) {
        // The comparison covers both tabs: on the goods tab index 0 is active, and on the
        // ingredient tab index 1 is, because false equals false.
        const bool active = (i == 0) == goodsTab;
        tabLabels_[i]->setStyleSheet(u"color: %1;"_s.arg((active ? KeloColor::text : KeloColor::secondaryText).name()));
        tabBars_[i]->setVisible(active);
    }
    // A copy, since the entry with id -1 gets the translated word for "all" as its name and the
    // state must stay as it is.
    QList<goods::FilterSubTabOpt> options = goodsTab ? s.goodsCategories : s.ingredientCategories;
    for (goods::FilterSubTabOpt& o : options)
        if (o.id == -1) o.name = t().common.all;
    categories_->setData(options, s.activeCategoryId, 3);
    // The cashier's own typing comes back here as the keyword. Comparing first avoids writing the
    // same text into the field in the middle of typing.
    if (search_->text() != s.keyword) search_->controller()->setText(s.keyword);
    search_->setHintText(goodsTab ? tr.search.goods : tr.search.ingredient);
    selectedCount_->setText(tr.selectedCount(QString::number(s.selectedIds.size())));

    TypeTable& shown = goodsTab ? goodsTable_ : addOnTable_;
    (goodsTab ? addOnTable_ : goodsTable_).table->hide();
    table_ = shown.table;
    QList<qint64> ids;
    for (const ExpiryLabelGoods& g : s.list) ids.append(g.id);
    // While the first page is on its way the tab's table keeps its rows out
    // of sight: a reload, or a return to the tab, that brings the same rows
    // back finds it where the cashier left it.
    const bool awaitingFirstPage = s.list.isEmpty() && s.hasMore;
    // Ticks leave the ids as they are, so a selection change never rebuilds the rows and only the
    // selected keys further down are renewed.
    if (!awaitingFirstPage && ids != shown.shownIds) {
        QList<QVariantMap> rows;
        for (const ExpiryLabelGoods& g : s.list)
            rows.append({{u"id"_s, g.id},
                         {u"name"_s, g.name},
                         {u"goodsType"_s, expiryLabelGoodsTypeText(g.goodsType)},
                         {u"saveType"_s, g.saveType},
                         {u"shelfLife"_s, expiryLabelShelfLifeText(g)},
                         {u"shelfLifeMuted"_s, g.shelfLifeValue < 1},
                         {u"reminder"_s, expiryLabelReminderText(g)},
                         {u"reminderMuted"_s, g.expiryReminderValue < 1}});
        // True when the old ids are the beginning of the new ones, as after loading a further
        // page: from 1, 2 to 1, 2, 3 only the row of 3 is added. With no rows before, all of them
        // count as added. A shorter or reordered list replaces everything.
        const bool appended = ids.size() > shown.shownIds.size() && ids.mid(0, shown.shownIds.size()) == shown.shownIds;
        if (appended) shown.rows->appendRows(rows.mid(shown.shownIds.size()));
        else shown.rows->setRows(rows);
        // Set only now, because the test and the cut above still need the old ids.
        shown.shownIds = ids;
    }
    // Only selected goods that are in the loaded list are passed on, in list order. The count
    // above the table is taken from selectedIds itself.
    QVariantList selected;
    for (const ExpiryLabelGoods& g : s.list)
        if (s.selectedIds.contains(g.id)) selected.append(g.id);
    table_->setSelectedKeys(selected);

    const bool empty = s.list.isEmpty();
    table_->setVisible(!empty);
    // With an empty list either this text or the large spinner shows, depending on isLoading. An
    // error message takes precedence over the plain text for no goods.
    placeholder_->setVisible(empty && !s.isLoading);
    placeholder_->setText(!s.errorMessage.isEmpty() ? s.errorMessage : tr.empty.noGoods);
    loadingIndicator_->setVisible(empty && s.isLoading);
    // This row and the footer cannot show together: one needs hasMore to be true, the other needs
    // it to be false. Both need at least one row.
    loadMoreRow_->setVisible(!empty && s.isLoadingMore && s.hasMore);
    footer_->setVisible(!s.hasMore && !empty && !s.isLoading);
}

QWidget* ExpiryLabelPage::buildPrintPanel() {
    const auto& tr = t().goods.expiryLabel.panel;
    auto* panel = new QWidget;
    panel->setFixedWidth(320);
    auto* col = new QVBoxLayout(panel);
    col->setContentsMargins(0, 0, 0, 16);
    col->setSpacing(1);
    // Adds a white row with a title on the left to the column. It returns the row's line, so the
    // caller's controls land to the right of the stretch.
    auto card = [&](const QString& title, int height) {
        auto* row = whiteBox();
        row->setFixedHeight(height);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(16, 0, 16, 0);
        line->addWidget(keloLabel(title, 16, 600, KeloColor::text, nullptr));
        line->addStretch(1);
        col->addWidget(row);
        return std::pair{row, line};
    };
    auto [sizeRow, sizeLine] = card(tr.labelSize, 60);
    // The values 10 and 11 are the paper types as the print state holds them. The printer selector
    // filters by the same numbers.
    sizes_ = new KeloButtonRadioGroup({.options = {{u"40*30"_s, qint64(10), {}}, {u"40*60"_s, qint64(11), {}}},
                                       .value = print_->state().paperType, .font = KeloTheme::font(14),
                                       .itemSize = {80, 38}});
    sizes_->setObjectName(u"expiry-label-size"_s);
    connect(sizes_, &KeloButtonRadioGroup::changed, this,
            [this](const KeloButtonRadioGroupOption& o) { print_->changePaperType(o.value.toLongLong()); });
    sizeLine->addWidget(sizes_);
    printerRow_ = new KeloTapArea;
    printerRow_->setObjectName(u"expiry-printer-row"_s);
    printerRow_->setFixedHeight(50);
    printerRow_->setAutoFillBackground(true);
    QPalette wp = printerRow_->palette();
    wp.setColor(QPalette::Window, KeloColor::white);
    printerRow_->setPalette(wp);
    auto* pl = new QHBoxLayout(printerRow_);
    pl->setContentsMargins(16, 0, 16, 0);
    pl->addWidget(keloLabel(tr.printer, 16, 600, KeloColor::text, nullptr));
    pl->addStretch(1);
    // A long printer name is cut with an ellipsis.
    printerName_ = new KeloElidedLabel(QString(), KeloTheme::font(14), KeloColor::text);
    printerName_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    printerName_->setMaximumWidth(180);
    pl->addWidget(printerName_);
    pl->addSpacing(4);
    pl->addWidget(new KeloIconView(KeloIcon::chevronRight, 16, KeloColor::secondaryText));
    connect(printerRow_, &KeloTapArea::tapped, this, &ExpiryLabelPage::showPrinterSelector);
    col->addWidget(printerRow_);
    auto [countRow, countLine] = card(tr.printCount, 50);
    minus_ = new KeloButton({.text = u"-"_s, .size = {42, 40}, .fontSize = 18, .fontWeight = 600});
    plus_ = new KeloButton({.text = u"+"_s, .size = {42, 40}, .fontSize = 18, .fontWeight = 600});
    // The formatters let through digits only and at most four of them, so neither a sign nor an
    // overflow can reach the conversion below.
    count_ = new KeloTextField({.keyboardType = KeloInputType::number, .fontSize = 16, .textAlign = Qt::AlignCenter,
                                .formatters = {keloAllowFormatter(QRegularExpression(u"[0-9]"_s)), keloLengthLimitFormatter(4)}});
    count_->setObjectName(u"expiry-count"_s);
    count_->setFixedSize(84, 40);
    // The count is read at the moment of the tap, so repeated taps go on from the current value.
    connect(minus_, &KeloButton::tapped, this, [this] { print_->changePrintCount(print_->state().printCount - 1); });
    connect(plus_, &KeloButton::tapped, this, [this] { print_->changePrintCount(print_->state().printCount + 1); });
    connect(count_, &KeloTextField::changed, this, [this](const QString& text) {
        bool ok = false;
        const qint64 n = text.toLongLong(&ok);
        // An emptied field does not convert, and the count in the state stays. The cashier can
        // clear the 12 and type a 5 without a number being forced in between.
        if (ok) print_->changePrintCount(n);
    });
    countLine->setSpacing(0);
    countLine->addWidget(minus_);
    countLine->addWidget(count_);
    countLine->addWidget(plus_);
    col->addSpacing(12);
    auto* caption = keloLabel(tr.labelPreview, 14, 400, KeloColor::secondaryText, nullptr);
    caption->setAlignment(Qt::AlignCenter);
    col->addWidget(caption);
    col->addSpacing(8);
    // The preview may ask for a picture when the print notifier is already gone. It then gets a
    // finished error instead of a call through a dangling pointer.
    preview_ = new ExpiryLabelPreview([rp = QPointer<ExpiryLabelPrintRp>(print_)](const QString& address, int h, int w) {
        return rp ? rp->loadPreviewPicture(address, h, w) : Future<Result<QImage>>::ready(Error::io(u"Failed to load image"_s));
    });
    col->addWidget(preview_, 0, Qt::AlignHCenter);
    previewLoading_ = new QWidget;
    previewLoading_->setFixedSize(180, 135);
    auto* spinnerBox = new QVBoxLayout(previewLoading_);
    spinnerBox->setContentsMargins(0, 0, 0, 0);
    spinnerBox->addWidget(new KeloSpinningPicture(u"assets/images/common/list_loading.png"_s, {20, 20}), 0, Qt::AlignCenter);
    col->addWidget(previewLoading_, 0, Qt::AlignHCenter);
    col->addSpacing(20);
    col->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(16, 0, 16, 0);
    buttons->setSpacing(12);
    // The button gets no text of its own; the label laid over it carries the caption. Its colour
    // therefore has to be set by hand in onPrintChanged.
    test_ = new KeloButton({.size = {48, 52}, .fontSize = 14, .padding = QMargins(0, 0, 0, 0)});
    testLabel_ = keloLabel(tr.testPrint, 14, 400, KeloColor::text, nullptr);
    testLabel_->setAlignment(Qt::AlignCenter);
    auto* testLines = new QVBoxLayout(test_);
    testLines->setContentsMargins(0, 0, 0, 0);
    testLines->addWidget(testLabel_);
    start_ = new KeloButton({.type = KeloButtonType::primary, .text = tr.startPrint, .size = {228, 52}, .fontSize = 14,
                             .fontWeight = 600});
    connect(test_, &KeloButton::tapped, this, [this] { print_->testPrint(); });
    connect(start_, &KeloButton::tapped, this, [this] { print_->startPrint(); });
    buttons->addWidget(test_);
    buttons->addWidget(start_, 1);
    col->addLayout(buttons);
    return panel;
}

// Writes the print state into the right-hand panel. It never changes the state itself, apart from
// what the controls report when they are set.
void ExpiryLabelPage::onPrintChanged() {
    const ExpiryLabelPrintState& s = print_->state();
    sizes_->setValue(s.paperType);
    printerName_->setText(s.selectedPrinter ? s.selectedPrinter->name : t().goods.expiryLabel.panel.selectPlaceholder);
    printerName_->setColor(s.selectedPrinter ? KeloColor::text : KeloColor::placeholder);
    // At a count of 1 the minus button is off, and at kMaxCount the plus button is, so the buttons
    // cannot lead out of that range.
    minus_->setButtonDisabled(s.printCount <= 1);
    plus_->setButtonDisabled(s.printCount >= ExpiryLabelPrintRp::kMaxCount);
    // Compares the texts and not the numbers, so a typed 007 becomes 7. A field left blank is
    // filled again at the next change of the print state.
    if (count_->text() != QString::number(s.printCount)) count_->controller()->setText(QString::number(s.printCount));
    test_->setButtonDisabled(s.isPrinting || !canPrint_);
    // Must follow setButtonDisabled, because the colour is taken from the button's new condition.
    testLabel_->setStyleSheet(u"color: %1;"_s.arg((test_->isButtonDisabled() ? KeloColor::placeholder : KeloColor::text).name()));
    start_->setButtonDisabled(s.isPrinting || !canPrint_);
    // The spinner and the preview take turns in the same place. The preview still gets the state
    // while it is hidden, so it is up to date when it appears.
    previewLoading_->setVisible(s.isTemplateLoading);
    preview_->setVisible(!s.isTemplateLoading);
    preview_->setState(s);
}

void ExpiryLabelPage::showPrinterSelector() {
    const ExpiryLabelPrintState& s = print_->state();
    // The dialog's functions hold the notifier weakly. Should it go first, they give an empty list
    // and a finished false.
    QPointer<ExpiryLabelPrintRp> rp(print_);
    LabelPrinterSource source{.current = [rp] { return rp ? rp->printers() : QList<BrandPrinterList>{}; },
                              .reload = [rp] { return rp ? rp->reloadPrinters() : Future<bool>::ready(false); }};
    // Gets copies of the chosen printer and the paper type, so nothing done in the dialog touches
    // the print state before a confirmed id comes back.
    auto* dialog = new LabelPrinterSelectorDialog(std::move(source), s.selectedPrinter, s.paperType);
    KeloNavigator::showDialog(this, dialog).then(this, [this](const QVariant& result) {
        // No valid result means the dialog was closed without a choice, and the printer stays. The
        // same holds when the id is no longer in the list: the loop ends without selecting.
        if (!result.isValid()) return;
        // The list as the dialog last read it: a refresh may have brought the printer.
        for (const BrandPrinterList& p : print_->printers())
            if (p.id == result.toLongLong()) return print_->selectPrinter(p);
    });
}

}  // namespace kelo

#include "moc_expiry_label_page.cpp"
