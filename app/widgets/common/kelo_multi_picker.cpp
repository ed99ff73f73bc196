/*
 * Shows a dialog in which the user ticks options from a flat list or from groups with children,
 * and hands the chosen ids back as a list. Search, folding and new options all end in
 * rebuildEntries(), which filters the options, flattens them into rows and gives them to the list;
 * a change of selection alone needs only refresh(). Rows hold just an index into the dialog's
 * entries and read name and tick state through it, so entries and rows must be brought in step
 * before a row is read again. The selection is one list of ids that outlives a search, so ids
 * hidden by the keyword stay chosen.
 */
#include "widgets/common/kelo_multi_picker.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_checkbox.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_form_input.h"
#include "widgets/common/kelo_icon.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_listview.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_route_stack.h"
#include "widgets/common/kelo_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace kelo {

namespace {

constexpr int kBox = 20;
// The circle is drawn smaller than the 20-pixel slot the row reserves: 20 * 0.86 = 17.2, rounded
// to 17 for the leaf rows' widget and left unrounded where a parent row paints its own.
constexpr qreal kBoxScale = 0.86;
constexpr int kChildIndent = 48;

// Paints the circle of a parent row, which has a third, partly chosen state. If both flags were
// set, checked would win.
void paintTriState(QPainter& p, const QRectF& box, KeloTriState state) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const bool on = state.checked || state.indeterminate;
    p.setPen(QPen(on ? KeloColor::accent : KeloColor::controlBorder, 1));
    p.setBrush(on ? KeloColor::accent : KeloColor::white);
    // Half a pixel in on each side keeps the 1-pixel outline inside `box`.
    p.drawEllipse(box.adjusted(0.5, 0.5, -0.5, -0.5));
    if (state.checked) {
        const qreal mark = box.width() - box.width() * 3 / 16;
        paintKeloCheckMark(p, QRectF(box.center().x() - mark / 2, box.center().y() - mark / 2, mark, mark), Qt::white);
    } else if (state.indeterminate) {
        p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
        // The dash leaves 28% free at each side, so in a 17.2-pixel circle it is about 7.6 pixels
        // long.
        p.drawLine(QPointF(box.left() + box.width() * 0.28, box.center().y()),
                   QPointF(box.right() - box.width() * 0.28, box.center().y()));
    }
    p.restore();
}

}  // namespace

// Without an argument the copy keeps its children; an empty list is an argument too and replaces
// them with none.
KeloMultiPickerOption KeloMultiPickerOption::copyWith(std::optional<QList<KeloMultiPickerOption>> newChildren) const {
    KeloMultiPickerOption o = *this;
    if (newChildren) o.children = std::move(newChildren);
    return o;
}

// ---- a row of the list

class KeloMultiPickerRow : public KeloTapArea {
public:
    KeloMultiPickerRow(KeloMultiPickerDialog* dialog, int index) : dialog_(dialog), index_(index) {
        const auto& e = dialog_->entries_[index_];
        setFont(KeloTheme::font(14));
        // A parent row gets no check box widget because its mark has three states and is painted
        // in paintEvent(). This choice is made once, so a row can't change between parent and
        // another kind later.
        if (e.kind != KeloMultiPickerDialog::Entry::parent) {
            const int side = int(std::lround(kBox * kBoxScale));
            box_ = new KeloCheckBox2({.size = {side, side}, .radius = side / 2.0, .readOnly = true}, this);
            // Presses fall through to the row, so the box and the text act as one target and the
            // tick changes only through refresh().
            box_->setAttribute(Qt::WA_TransparentForMouseEvents);
            if (dialog_->args_.optionExtraBuilder)
                extra_ = dialog_->args_.optionExtraBuilder(e.option, dialog_->selected_.contains(e.option.id));
            // The builder may return nullptr for an option that has nothing extra to show.
            if (extra_) {
                extra_->setParent(this);
                extra_->setAttribute(Qt::WA_TransparentForMouseEvents);
            }
        }
        refresh();
    }

    void refresh() {
        if (box_) box_->setChecked(dialog_->selected_.contains(entry().option.id));
        // Needed even when there is no box_: a parent row paints its state from the current
        // selection.
        update();
    }
    // A kept row shows the entry now at `index` (the same option, maybe moved).
    void setIndex(int index) {
        index_ = index;
        refresh();
        // The entry's name may have changed, and with it the number of lines and the row's height.
        updateGeometry();
    }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override {
        // An empty name still counts as one line. One line gives 12 + 20 + 12 = 44 pixels, two
        // give 64, which is the most a row takes.
        const int lines = std::max<qsizetype>(1, keloWrapLines(font(), entry().option.name, textWidth(width), 2).size());
        return 12 + lines * 20 + 12;
    }
    QSize sizeHint() const override { return {460, heightForWidth(460)}; }

protected:
    void mousePressEvent(QMouseEvent* event) override {
        // onTap() gets no position, so the press is remembered here for telling the box from the
        // rest of a parent row.
        pressX_ = event->position().x();
        KeloTapArea::mousePressEvent(event);
    }
    void onTap() override {
        const auto& e = entry();
        if (e.kind == KeloMultiPickerDialog::Entry::parent) {
            // The box chooses the children; the rest of the row unfolds them.
            if (pressX_ >= width() - 20 - kBox - 4) {
                dialog_->toggleParent(e.option.id);
            } else {
                dialog_->toggleExpand(e.option.id);
            }
            return;
        }
        dialog_->toggleLeaf(e.option.id);
    }
    void resizeEvent(QResizeEvent*) override {
        const int boxX = width() - 20 - kBox;
        if (box_) box_->move(boxX + (kBox - box_->width()) / 2, (height() - box_->height()) / 2);
        // The extra widget ends 8 pixels before the box. With a row 500 wide and an extra of 60,
        // it starts at 460 - 8 - 60 = 392, and textWidth() gives the name 364 pixels from x = 20,
        // ending 8 pixels before it.
        if (extra_) {
            const QSize s = extra_->sizeHint();
            extra_->setGeometry(boxX - 8 - s.width(), (height() - s.height()) / 2, s.width(), s.height());
        }
    }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const auto& e = entry();
        int x = 20 + (e.kind == KeloMultiPickerDialog::Entry::child ? kChildIndent : 0);
        if (e.kind == KeloMultiPickerDialog::Entry::parent) {
            const QRectF arrow(x, (height() - 16) / 2.0, 16, 16);
            p.save();
            // Moving the origin to the arrow's centre and back makes the half turn of an unfolded
            // group happen in place.
            p.translate(arrow.center());
            if (dialog_->isExpanded(e.option.id)) p.rotate(180);
            p.translate(-arrow.center());
            paintKeloGlyph(p, arrow, KeloIcon::arrowDownS, KeloColor::secondaryText);
            p.restore();
            x += 16 + 8;
            const qreal side = kBox * kBoxScale;
            // The state comes from the filtered group, so during a search it speaks only of the
            // children that match. parentIndex is an index into filtered_, which is why filtered_
            // and entries_ have to be rebuilt together.
            paintTriState(p, QRectF(width() - 20 - kBox + (kBox - side) / 2, (height() - side) / 2, side, side),
                          dialog_->parentState(dialog_->filtered_[dialog_->entries_[index_].parentIndex]));
        }
        p.setFont(font());
        p.setPen(KeloColor::text);
        // Wraps with the same font, width and limit as heightForWidth(); if the two differed, the
        // text would no longer fit the row's height.
        const QStringList lines = keloWrapLines(font(), e.option.name, textWidth(width()), 2);
        qreal y = (height() - lines.size() * 20) / 2.0;
        for (const QString& line : lines) {
            p.drawText(QRectF(x, y, textWidth(width()), 20), Qt::AlignLeft | Qt::AlignVCenter, line);
            y += 20;
        }
    }

private:
    // The reference is valid only until entries_ is rebuilt, and index_ only once setIndex() has
    // run after that.
    const KeloMultiPickerDialog::Entry& entry() const { return dialog_->entries_[index_]; }
    // The width left for the name: 68 pixels go to the margins, the box and its gap, 48 more to a
    // child's indent or 24 to a parent's arrow and gap. At 500 wide a leaf has 432, a child 384
    // and a parent 408.
    int textWidth(int width) const {
        const auto& e = entry();
        int used = 20 + 20 + kBox + 8;
        if (e.kind == KeloMultiPickerDialog::Entry::child) used += kChildIndent;
        if (e.kind == KeloMultiPickerDialog::Entry::parent) used += 24;
        if (extra_) used += extra_->sizeHint().width() + 8;
        return width - used;
    }

    KeloMultiPickerDialog* dialog_;
    int index_;
    KeloCheckBox2* box_ = nullptr;
    QWidget* extra_ = nullptr;
    qreal pressX_ = 0;
};

// ---- KeloMultiPickerDialog

KeloMultiPickerDialog::KeloMultiPickerDialog(const KeloMultiPickerArgs& args, QWidget* parent)
    : QWidget(parent), args_(args), selected_(args.selectedIds), options_(args.options) {
    // Runs before anything is shown, so an empty selection passed in opens as everything chosen.
    // In a tree only the leaves are taken, since a parent's tick is derived from its children.
    if (args_.autoSelectAllOnOpenWhenEmpty && selected_.isEmpty())
        selected_ = isTree() ? allLeafIds(options_) : flattenAllIds(options_);
    // Groups start unfolded.
    if (isTree())
        for (const auto& o : options_)
            if (o.hasChildren()) expanded_.append(o.id);

    const auto& tr = t().widgets.multiPicker;
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    auto* header = new QWidget(this);
    header->setFixedHeight(56);
    auto* hrow = new QHBoxLayout(header);
    hrow->setContentsMargins(20, 0, 20, 0);
    hrow->setSpacing(0);
    hrow->addWidget(new KeloElidedLabel(args_.title, KeloTheme::font(16, 600), KeloColor::text, header), 1);
    if (args_.headerExtra) {
        args_.headerExtra->setParent(header);
        hrow->addWidget(args_.headerExtra);
        hrow->addSpacing(12);
    }
    auto* close = new KeloGlyphButton(KeloIcon::close, 20, KeloColor::secondaryText, header);
    close->setFixedSize(28, 28);
    // Pops without a list, which show() turns into an absent result, unlike a confirmed empty
    // selection.
    connect(close, &KeloTapArea::tapped, this, [this] { KeloNavigator::pop(this); });
    hrow->addWidget(close);
    col->addWidget(header);

    if (args_.showSearch) {
        search_ = new KeloFormInput({.size = {460, 36}, .placeholder = args_.searchPlaceholder}, this);
        connect(search_, &KeloFormInput::submitted, this, &KeloMultiPickerDialog::search);
        col->addWidget(search_, 0, Qt::AlignHCenter);
        col->addSpacing(8);
    }

    // Rows are keyed by their option, so a search or an unfolded group keeps
    // the rows that stay and the list where the cashier scrolled it.
    list_ = new KeloListview({.itemBuilder = [this](int i) { return static_cast<QWidget*>(new KeloMultiPickerRow(this, i)); },
                              .itemKey = [this](int i) -> QString {
                                  // The kind is part of the key so that an option that gains or
                                  // loses children gets a new row: the row's constructor decides
                                  // by kind whether it has a check box.
                                  const Entry& e = entries_[i];
                                  return QString::number(int(e.kind)) + u':' + e.option.id.toString();
                              },
                              .itemUpdater = [](QWidget* w, int i) { static_cast<KeloMultiPickerRow*>(w)->setIndex(i); }},
                             this);
    col->addWidget(list_, 1);
    auto* empty = new KeloElidedLabel(tr.noOptions, KeloTheme::font(14), KeloColor::secondaryText, this);
    empty->setAlignment(Qt::AlignCenter);
    empty_ = empty;
    col->addWidget(empty_, 1);

    footer_ = new QWidget(this);
    footer_->setFixedHeight(64);
    auto* frow = new QHBoxLayout(footer_);
    frow->setContentsMargins(20, 10, 20, 10);
    frow->setSpacing(0);
    allBox_ = new KeloCheckBox2({.size = {18, 18}, .radius = 9}, footer_);
    // The slot ignores what the box now shows and decides from the selection; refresh() then sets
    // the box to match.
    connect(allBox_, &KeloCheckBox2::changed, this, &KeloMultiPickerDialog::toggleSelectAll);
    frow->addWidget(allBox_);
    frow->addSpacing(8);
    auto* allTap = new KeloTapArea(footer_);
    auto* allRow = new QHBoxLayout(allTap);
    allRow->setContentsMargins(0, 0, 0, 0);
    allLabel_ = new KeloElidedLabel(tr.selectAll, KeloTheme::font(14), KeloColor::text, allTap);
    allLabel_->setFixedWidth(keloTextWidth(allLabel_->font(), tr.selectAll) + 2);
    allRow->addWidget(allLabel_);
    allTap->setFixedWidth(allLabel_->width());
    connect(allTap, &KeloTapArea::tapped, this, &KeloMultiPickerDialog::toggleSelectAll);
    frow->addWidget(allTap);
    frow->addSpacing(12);
    auto* count = new QLabel(footer_);
    // Rich text, because refresh() gives the number another colour and weight than the words
    // around it.
    count->setTextFormat(Qt::RichText);
    count_ = count;
    frow->addWidget(count_);
    frow->addStretch();
    auto* ok = new KeloButton({.type = KeloButtonType::primary, .text = t().common.confirm, .size = {100, 36}, .fontSize = 14},
                              footer_);
    connect(ok, &KeloTapArea::tapped, this, &KeloMultiPickerDialog::confirm);
    frow->addWidget(ok);
    col->addWidget(footer_);

    // Has to come after the list, the empty text and the footer exist, as it shows, hides and
    // fills them.
    rebuildEntries();
    if (args_.optionInjectCb) {
        // The caller may keep the callback and use it after the dialog has closed; the guarded
        // pointer then makes the call do nothing.
        QPointer<KeloMultiPickerDialog> self(this);
        args_.optionInjectCb([self](const QList<KeloMultiPickerOption>& options) {
            if (self) self->updateOptions(options);
        });
    }
}

// One option with children makes the whole list a tree, and the others show as plain leaves in it.
// It asks options_ and not filtered_, so a search can't switch the mode.
bool KeloMultiPickerDialog::isTree() const {
    return std::any_of(options_.begin(), options_.end(), [](const auto& o) { return o.hasChildren(); });
}

bool KeloMultiPickerDialog::isExpanded(const QVariant& id) const { return expanded_.contains(id); }

// The Chinese default counts in every language, so a caller passing that word still gets the
// default wording of the current language.
bool KeloMultiPickerDialog::isDefaultName() const {
    return args_.optName.isEmpty() || args_.optName == t().widgets.multiPicker.defaultOptName ||
           args_.optName == AppLocale::zh.translations().widgets.multiPicker.defaultOptName;
}

// Leaves in display order, without the ids of parents: group A with 1 and 2, followed by a plain
// B, gives 1, 2, B.
QVariantList KeloMultiPickerDialog::allLeafIds(const QList<KeloMultiPickerOption>& options) {
    QVariantList out;
    for (const auto& o : options) {
        if (o.hasChildren())
            out += allLeafIds(*o.children);
        else
            out.append(o.id);
    }
    return out;
}

// Parents too, each before its children: group A with 1 and 2, followed by a plain B, gives A, 1,
// 2, B.
QVariantList KeloMultiPickerDialog::flattenAllIds(const QList<KeloMultiPickerOption>& options) {
    QVariantList out;
    for (const auto& o : options) {
        out.append(o.id);
        if (o.children) out += flattenAllIds(*o.children);
    }
    return out;
}

// The match is case-sensitive and on any part of the name. A group whose own name matches keeps
// all its children; otherwise it stays only with the children that match. Searching "ap" in Fruit
// {apple, pear, grape} gives Fruit {apple, grape}.
QList<KeloMultiPickerOption> KeloMultiPickerDialog::filteredOptions() const {
    QList<KeloMultiPickerOption> out;
    if (!isTree()) {
        for (const auto& o : options_)
            if (keyword_.isEmpty() || o.name.contains(keyword_)) out.append(o);
        return out;
    }
    for (const auto& o : options_) {
        if (keyword_.isEmpty() || o.name.contains(keyword_)) {
            out.append(o.copyWith());
            continue;
        }
        QList<KeloMultiPickerOption> matching;
        if (o.children)
            for (const auto& c : *o.children)
                if (c.name.contains(keyword_)) matching.append(c);
        // Cutting the children down in the copy is what limits parentState() and toggleParent() to
        // the matches; options_ keeps the full group.
        if (!matching.isEmpty()) out.append(o.copyWith(matching));
    }
    return out;
}

// Visible here means let through by the search: children of a folded group count as well.
QVariantList KeloMultiPickerDialog::visibleLeafIds() const {
    return isTree() ? allLeafIds(filtered_) : flattenAllIds(filtered_);
}

bool KeloMultiPickerDialog::allVisibleSelected() const {
    const QVariantList ids = visibleLeafIds();
    // The check for an empty list is needed because all_of is true for no ids, which would tick
    // the box when a search finds nothing.
    return !ids.isEmpty() && std::all_of(ids.begin(), ids.end(), [&](const QVariant& id) { return selected_.contains(id); });
}

// Counts the direct children of the option it is given: none of 3 chosen gives an empty circle, 2
// a dash, 3 a tick.
KeloTriState KeloMultiPickerDialog::parentState(const KeloMultiPickerOption& parent) const {
    if (!parent.children || parent.children->isEmpty()) return {};
    int n = 0;
    for (const auto& c : *parent.children) n += selected_.contains(c.id) ? 1 : 0;
    if (n == 0) return {};
    if (n == parent.children->size()) return {.checked = true};
    return {.indeterminate = true};
}

// Skipping ids already chosen keeps each id once. The toggles rely on that, as removeOne() takes
// out a single copy and a second one would leave the option chosen.
void KeloMultiPickerDialog::addIds(const QVariantList& ids) {
    for (const QVariant& id : ids)
        if (!selected_.contains(id)) selected_.append(id);
}

void KeloMultiPickerDialog::search(const QString& keyword) {
    keyword_ = keyword;
    // Needed before the loop below, which unfolds the groups that have matches.
    filtered_ = filteredOptions();
    if (isTree()) {
        // A search replaces the folding the user had: groups with matches open so that the matches
        // show, and clearing the keyword leaves the groups folded.
        expanded_.clear();
        if (!keyword_.isEmpty())
            for (const auto& o : filtered_)
                if (o.hasChildren()) expanded_.append(o.id);
    }
    rebuildEntries();
}

void KeloMultiPickerDialog::toggleLeaf(const QVariant& id) {
    // removeOne() returns false when the id was not there, so one call both tests and removes.
    if (!selected_.removeOne(id)) selected_.append(id);
    refresh();
}

// Works on what the search lets through and leaves the rest alone: with 5 hidden ids chosen and 2
// unchosen ones showing, it ends at 7, and a second call goes back to 5.
void KeloMultiPickerDialog::toggleSelectAll() {
    const QVariantList ids = visibleLeafIds();
    if (ids.isEmpty()) return;
    if (allVisibleSelected()) {
        for (const QVariant& id : ids) selected_.removeOne(id);
    } else {
        addIds(ids);
    }
    refresh();
}

void KeloMultiPickerDialog::toggleParent(const QVariant& parentId) {
    // Looks in filtered_, so during a search only the matching children are switched. A partly
    // chosen group is filled first and emptied by the next tap.
    for (const auto& o : filtered_) {
        if (o.id != parentId) continue;
        if (!o.hasChildren()) return;
        QVariantList ids;
        for (const auto& c : *o.children) ids.append(c.id);
        if (parentState(o).checked) {
            for (const QVariant& id : ids) selected_.removeOne(id);
        } else {
            addIds(ids);
        }
        refresh();
        return;
    }
}

// Folding changes which rows exist, so a refresh() would not be enough.
void KeloMultiPickerDialog::toggleExpand(const QVariant& parentId) {
    if (!expanded_.removeOne(parentId)) expanded_.append(parentId);
    rebuildEntries();
}

// Takes a new set of options while the dialog is open. Chosen ids that no longer occur are
// dropped, so they are neither counted nor returned; the keyword and the unfolded groups stay, and
// a group with a new id arrives folded.
void KeloMultiPickerDialog::updateOptions(const QList<KeloMultiPickerOption>& options) {
    options_ = options;
    const QVariantList all = flattenAllIds(options_);
    QVariantList kept;
    for (const QVariant& id : selected_)
        if (all.contains(id)) kept.append(id);
    selected_ = kept;
    filtered_ = filteredOptions();
    rebuildEntries();
}

// Derives filtered_, entries_ and the rows from options_, keyword_ and expanded_, which must be
// set before the call.
void KeloMultiPickerDialog::rebuildEntries() {
    filtered_ = filteredOptions();
    entries_.clear();
    const bool tree = isTree();
    for (int i = 0; i < filtered_.size(); ++i) {
        const auto& o = filtered_[i];
        if (tree && o.hasChildren()) {
            entries_.append({Entry::parent, o, i});
            if (isExpanded(o.id))
                for (const auto& c : *o.children) entries_.append({Entry::child, c, i});
        } else {
            // Has no group, hence -1; only parent rows look up filtered_ by this index.
            entries_.append({Entry::leaf, o, -1});
        }
    }
    // Asks for the options themselves, not the matches: a search without a match leaves an empty
    // list with its footer, so the selection can still be confirmed.
    const bool none = options_.isEmpty();
    list_->setVisible(!none);
    empty_->setVisible(none);
    footer_->setVisible(!none);
    // Must come before refresh(): it moves kept rows to their new indexes and drops the others,
    // while a row with an old index could read past the end of entries_.
    list_->updateItems(int(entries_.size()));
    refresh();
}

// Brings ticks, the select-all box and the count up to the selection without changing the rows.
// Only built rows are visited; one built later reads the selection in its constructor.
void KeloMultiPickerDialog::refresh() {
    list_->forEachBuiltItem([](int, QWidget* w) { static_cast<KeloMultiPickerRow*>(w)->refresh(); });
    allBox_->setChecked(allVisibleSelected());
    const auto& tr = t().widgets.multiPicker;
    const QString suffix = isDefaultName() ? tr.selectedDefaultSuffix : tr.selectedNamedSuffix(args_.optName);
    // The words are escaped because the label reads HTML and the suffix can hold the caller's
    // optName. Passing them in a single arg() call also keeps a "%1" inside a name from being
    // taken for a placeholder.
    static_cast<QLabel*>(count_)->setText(
        QStringLiteral("<span style=\"font-size:14px; font-weight:600; color:%1\">%3</span>"
                       "<span style=\"font-size:14px; font-weight:700; color:%2\">%4</span>"
                       "<span style=\"font-size:14px; font-weight:600; color:%1\">%5</span>")
            .arg(KeloColor::text.name(), KeloColor::accent.name(), tr.selectedPrefix.toHtmlEscaped(),
                 QString::number(selected_.size()), suffix.toHtmlEscaped()));
}

// The same sentence as the footer's count, without markup.
QString KeloMultiPickerDialog::countText() const {
    const auto& tr = t().widgets.multiPicker;
    const QString suffix = isDefaultName() ? tr.selectedDefaultSuffix : tr.selectedNamedSuffix(args_.optName);
    return tr.selectedPrefix + QString::number(selected_.size()) + suffix;
}

// The names of the current rows from top to bottom, a child's led by two spaces; children of
// folded groups are absent.
QStringList KeloMultiPickerDialog::rowTexts() const {
    QStringList out;
    for (const Entry& e : entries_) out << (e.kind == Entry::child ? QStringLiteral("  ") : QString()) + e.option.name;
    return out;
}

// With nothing chosen and an empty selection not allowed, a toast asks for a choice and the dialog
// stays open.
void KeloMultiPickerDialog::confirm() {
    if (selected_.isEmpty() && !args_.allowEmptySelection) {
        const auto& tr = t().widgets.multiPicker;
        KeloNavigator::showToast(this, isDefaultName() ? tr.selectDefault : tr.selectNamed(args_.optName));
        return;
    }
    KeloNavigator::pop(this, QVariant(selected_));
}

void KeloMultiPickerDialog::paintEvent(QPaintEvent*) {}

Future<std::optional<QVariantList>> KeloMultiPicker::show(const QWidget* context, const KeloMultiPickerArgs& args) {
    // Without a context, or when it has no route stack, the primary stack sets the size, and
    // failing that the screen. The dialog takes 70% of that height: 1000 gives 700.
    const QWidget* stack = context ? static_cast<const QWidget*>(KeloRouteStack::of(context)) : nullptr;
    if (!stack) stack = KeloRouteStack::primary();
    const int height = int(std::lround((stack ? stack->height() : KeloScale::screenSize().height()) * 0.7));
    auto* frame = new KeloDialogLayout(500, height, new KeloMultiPickerDialog(args));
    frame->setPadding(QMargins());
    return KeloNavigator::showDialog(context, frame, {.barrierDismissible = true})
        .map([](const QVariant& r) -> std::optional<QVariantList> {
            // Anything but a list, such as the result of the close button, means no choice was
            // made. A list is passed on even when empty, so callers can tell "chose none" from
            // "cancelled".
            if (!r.isValid() || r.typeId() != QMetaType::QVariantList) return std::nullopt;
            return r.toList();
        });
}

}  // namespace kelo

#include "moc_kelo_multi_picker.cpp"
