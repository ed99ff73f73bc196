/*
 * Builds what the member asset dialogs share: text and link cells, a confirmation alert, a loading
 * handle, and a dialog frame that shows either a grid or an empty-state picture. A derived dialog
 * passes its tabs to showTabs and its lists to showRows, which compares column keys, first id and
 * shape with what is shown, then appends rows, keeps the grid or has rebuildTable replace it. The
 * table model belongs to the dialog and outlives its grids. Taps on tabs and the grid's end come
 * back through the virtual tabChosen and nextPage.
 */
#include "pages/customer/customer_info/widgets/member_assets/member_asset_list.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/customer/customer_info/widgets/member_dialog_frame.h"
#include "provider/app_wide/app_state_providers.h"
#include "provider/provider_scope.h"
#include "router/navigator.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_listview.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_tabs.h"
#include "widgets/common/kelo_tap_area.h"
#include "widgets/common/kelo_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace kelo {

using namespace Qt::StringLiterals;

namespace {

// The inset on both sides of the frame; it also sets the grid's visible width: 780 - 2 × 20 = 740.
constexpr int kAssetSide = 20;
// Used twice, and both must agree: the grid pads its cells by it, and the cell makers take it off
// both sides, so a column of 180 holds a text of 164.
constexpr int kCellPadding = 8;

}  // namespace

// Replaces just the id of what pureMemberInfo() gives, so the other fields tell nothing about this
// member.
MemberSearchModel memberAssetOwner(qint64 memberId) {
    MemberSearchModel m = pureMemberInfo();
    m.id = memberId;
    return m;
}

// Without a scope the answer is false, the same as a permission not held. Asked too early, before
// the widget has its place, it therefore hides what the account may do; ask again once the widget
// is placed.
bool memberAssetPermitted(const QWidget* w, const QString& permission) {
    ProviderScope* scope = ProviderScope::of(w);
    return scope && scope->read(accountPermRpProvider)->has(permission);
}

QWidget* memberAssetTextCell(const QString& text, int width, const QColor& color) {
    auto* label = new KeloElidedLabel(text, KeloTheme::font(14), color.isValid() ? color : KeloColor::text);
    label->setObjectName(u"memberAssetCell"_s);
    label->setProperty("keloElides", true);
    // A column narrower than its two paddings gives 0, since a widget's fixed width can't be
    // negative.
    label->setFixedWidth(std::max(0, width - 2 * kCellPadding));
    return label;
}

QWidget* memberAssetTwoLineCell(const QString& top, const QString& bottom, int width) {
    auto* cell = new QWidget;
    cell->setObjectName(u"memberAssetTwoLines"_s);
    cell->setProperty("keloElides", true);
    cell->setFixedWidth(std::max(0, width - 2 * kCellPadding));
    auto* v = new QVBoxLayout(cell);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(2);
    v->addWidget(new KeloElidedLabel(top, KeloTheme::font(14), KeloColor::text, cell));
    v->addWidget(new KeloElidedLabel(bottom, KeloTheme::font(12), KeloColor::secondaryText, cell));
    return cell;
}

// The link is as wide as its words, so neighbours in one cell don't share a tap area.
QWidget* memberAssetLink(const QString& text, const QColor& color, std::function<void()> onTap) {
    auto* link = new KeloTapArea;
    link->setObjectName(u"memberAssetLink"_s);
    link->setMinimumHeight(44);
    auto* row = new QHBoxLayout(link);
    row->setContentsMargins(0, 0, 0, 0);
    // Drawn in its own colour: a label made before its grid row takes the row's text colour.
    auto* label = new KeloElidedLabel(text, KeloTheme::font(14), color, link);
    label->setFixedWidth(keloTextWidth(label->font(), text));
    // Presses go through the label to the tap area around it, which is what raises tapped.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(label);
    QObject::connect(link, &KeloTapArea::tapped, link, [onTap = std::move(onTap)] {
        if (onTap) onTap();
    });
    return link;
}

// Takes the links over as children of the cell. `width` matters just for the dash: a cell with
// links takes its size from them, so the caller picks a column wide enough.
QWidget* memberAssetLinks(const QList<QWidget*>& links, int width, int gap) {
    if (links.isEmpty()) return memberAssetTextCell(u"-"_s, width);
    auto* cell = new QWidget;
    cell->setObjectName(u"memberAssetActions"_s);
    auto* row = new QHBoxLayout(cell);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(gap);
    for (QWidget* link : links) {
        link->setParent(cell);
        row->addWidget(link);
    }
    // Takes up the spare width, which keeps the links together at the left.
    row->addStretch(1);
    return cell;
}

std::shared_ptr<void> memberAssetBusy() {
    if (Navigator* nav = Global::navigator()) nav->showLoading(t().common.pleaseWait);
    // A shared_ptr made with a deleter runs it even for a null pointer, so the handle needs no
    // object. It tests as false, though: hold it, don't check it. The navigator is looked up again
    // at release because it may be gone by then.
    return std::shared_ptr<void>(nullptr, [](void*) {
        if (Navigator* nav = Global::navigator()) nav->hideLoading();
    });
}

KeloAlertCustom* showMemberAssetConfirm(const QWidget* context, const MemberAssetConfirm& confirm,
                                        std::function<void(KeloAlertCustom* alert)> onConfirm) {
    // The callback is built before the alert exists, so it reaches the alert through this holder,
    // filled right after. The QPointer inside doesn't own the alert and turns null when the alert
    // is destroyed.
    auto holder = std::make_shared<QPointer<KeloAlertCustom>>();
    auto* alert = new KeloAlertCustom({.title = confirm.title,
                                       .content = QString(),
                                       .height = confirm.height,
                                       .width = confirm.width,
                                       .confirmText = confirm.confirmText},
                                      {.onConfirm = [holder, onConfirm = std::move(onConfirm)] {
                                          // The alert stays open, so a second tap runs onConfirm
                                          // again; callers need a flag of their own against
                                          // sending twice.
                                          if (*holder && onConfirm) onConfirm(*holder);
                                      }});
    *holder = alert;
    if (!confirm.lines.isEmpty()) {
        auto* body = new QWidget;
        auto* v = new QVBoxLayout(body);
        v->setContentsMargins(0, 0, 0, 0);
        v->setSpacing(0);
        for (const auto& [text, danger] : confirm.lines)
            v->addWidget(new KeloParagraph(text, KeloAlertCustom::contentFont(),
                                           danger ? KeloColor::danger : KeloAlertCustom::contentColor(),
                                           KeloAlertCustom::contentLineHeight, body));
        v->addStretch(1);
        alert->setContentWidget(body);
    }
    KeloNavigator::showDialog(context, alert, {.barrierDismissible = confirm.outsideCloses});
    return alert;
}

MemberAssetListDialog::MemberAssetListDialog(const QString& title, QWidget* parent)
    : KeloDialogLayout(kWidth, kHeight, nullptr, parent) {
    QVBoxLayout* column = memberDialogColumn(this, title);
    actionRow_ = new QWidget(this);
    actionRow_->setObjectName(u"memberAssetActionRow"_s);
    actions_ = new QHBoxLayout(actionRow_);
    actions_->setContentsMargins(kAssetSide, 0, kAssetSide, 4);
    actions_->setSpacing(12);
    actions_->addStretch(1);
    actionRow_->hide();
    column->addWidget(actionRow_);
    tabs_ = new KeloTabs({.height = 48, .padding = QMargins(kAssetSide, 0, kAssetSide, 0), .itemGap = 32}, this);
    tabs_->setObjectName(u"memberAssetTabs"_s);
    connect(tabs_, &KeloTabs::changed, this, [this](const QVariant& v) { tabChosen(v.toLongLong()); });
    column->addWidget(tabs_);
    column->addSpacing(12);
    auto* body = new QWidget(this);
    auto* bv = new QVBoxLayout(body);
    bv->setContentsMargins(kAssetSide, 0, kAssetSide, kAssetSide);
    stack_ = new QStackedWidget(body);
    // As the first page of the stack it is the one in sight until showRows brings rows; no grid
    // exists before that.
    noData_ = new KeloNoData({}, stack_);
    stack_->addWidget(noData_);
    bv->addWidget(stack_);
    column->addWidget(body, 1);
    model_ = new KeloTableModel(this);
}

void MemberAssetListDialog::addAction(QWidget* button) {
    button->setParent(actionRow_);
    // Goes in before the trailing stretch: the first button at index 0, the next at 1, so they
    // stand from the left in the order added.
    actions_->insertWidget(actions_->count() - 1, button);
    actionRow_->show();
}

void MemberAssetListDialog::showTabs(const QList<MemberAssetTab>& tabs, qint64 selected) {
    QList<KeloTabsOption> options;
    for (const MemberAssetTab& tab : tabs) options << KeloTabsOption{.label = tab.label, .value = QVariant(tab.value)};
    // The options come before the value, so the selection is applied to the new tabs.
    tabs_->setOptions(options);
    tabs_->setValue(QVariant(selected));
}

bool MemberAssetListDialog::showsGrid() const { return table_ && stack_->currentWidget() == table_; }

int MemberAssetListDialog::shownRows() const { return model_->rowCount(); }

// Reads the model, not the cell on screen: a column with its own builder may draw more than this,
// such as a second line. A row out of range or an unknown key gives an empty text.
QString MemberAssetListDialog::cellText(int row, const QString& key) const {
    if (row < 0 || row >= model_->rowCount()) return {};
    return model_->row(row).value(key).toString();
}

void MemberAssetListDialog::showRows(QList<KeloTableColumn> columns, QList<QVariantMap> rows, const Paging& paging,
                                     const QString& shape) {
    QStringList keys;
    for (const KeloTableColumn& c : columns) keys << c.key;
    // Counted before the model changes. With 20 rows shown and 40 given, same keys and same first
    // id, rows.mid(20) adds the last 20; the first 20 keep their old values, as they are not
    // compared beyond the first id.
    const int shown = model_->rowCount();
    // A later page continues the shown rows: only the new ones are added, so
    // the grid keeps its place.
    const bool appends = paging.on && keys == columnKeys_ && shown > 0 && rows.size() >= shown &&
                         rows.first().value(u"id"_s) == model_->row(0).value(u"id"_s);
    if (appends)
        model_->appendRows(rows.mid(shown));
    else
        model_->setRows(std::move(rows));
    paged_ = paging.on;
    hasMore_ = paging.hasMore;
    // The cells follow the tab (their actions differ), so a list that was not
    // merely continued gets a grid of its own, unless its owner says the
    // cells are made alike.
    const QString shapeKey =
        shape.isEmpty() ? QString() : shape + u'|' + LocaleSettings::instance().currentLocale().toString();
    const bool sameGrid = table_ && !shapeKey.isEmpty() && shapeKey == shape_ && keys == columnKeys_;
    // A kept grid drops the columns and paging passed in and goes on with those it was built with.
    // What a cell builder captures must therefore be part of `shape`, or be looked up when the
    // cell is made.
    if (!table_ || !(appends || sameGrid)) rebuildTable(std::move(columns), paging);
    shape_ = shapeKey;
    columnKeys_ = keys;
    if (paged_) table_->setLoading(hasMore_);
    // With no rows the grid stays in the stack behind the picture and can come back without a
    // rebuild.
    stack_->setCurrentWidget(model_->rowCount() > 0 ? static_cast<QWidget*>(table_) : noData_);
}

void MemberAssetListDialog::rebuildTable(QList<KeloTableColumn> columns, const Paging& paging) {
    if (table_) {
        stack_->removeWidget(table_);
        table_->hide();
        // Deleted later, not at once: the rebuild may have been started by a signal from this grid
        // or one of its cells.
        table_->deleteLater();
    }
    for (KeloTableColumn& c : columns) {
        if (c.cellBuilder) continue;
        // Copied out, since the columns are moved into the spec while the builder lives on in the
        // grid.
        const QString key = c.key;
        const int width = int(c.width);
        c.cellBuilder = [key, width](const KeloTableRow& row, int) {
            return memberAssetTextCell(row.value(key).toString(), width);
        };
    }
    KeloTableSpec spec{.columns = std::move(columns),
                       .data = model_,
                       .rowKey = u"id"_s,
                       .headerHeight = kHeaderHeight,
                       .headerColor = KeloColor::gridHeader,
                       .headerFont = KeloTheme::font(14, 600),
                       .headerTextColor = KeloColor::text,
                       .rowHeight = kRowHeight,
                       .showFooter = paging.on,
                       .horizontalScroll = true,
                       .width = kWidth - 2 * kAssetSide,
                       .hideRowDivider = true,
                       .slimFooter = paging.on,
                       .footerEndText = paging.endText};
    spec.loadMoreThreshold = 0;
    spec.cellPadding = kCellPadding;
    table_ = new KeloTable(spec, stack_);
    table_->setObjectName(u"memberAssetGrid"_s);
    connect(table_, &KeloTable::loadMore, this, [this] {
        // The end row may come into sight again after the last page; the flags from the latest
        // showRows stop that from asking for more.
        if (paged_ && hasMore_) nextPage();
    });
    stack_->addWidget(table_);
}

}  // namespace kelo

#include "moc_member_asset_list.cpp"
