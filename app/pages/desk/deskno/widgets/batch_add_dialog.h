#pragma once
// The batch add: a form (area, prefix, number range, skipped digits,
// capacity, status) that generates a numbered run, then the run as an
// editable preview that Confirm sends in one request. It closes without a
// result; a successful send reloads the page's and the desk panel's lists:
//
//   DeskNoBatchAddDialog::show(this);
#include "pages/desk/deskno/state/deskno_batch_add.h"
#include "router/navigator.h"
#include "utils/future.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_form_select.h"

#include <QList>
#include <QPointer>
#include <QString>

class QHBoxLayout;
class QLabel;
class QStackedWidget;
class QVBoxLayout;

namespace kelo {

class KeloButton;
class KeloCheckbox;
class KeloFormInput;
class KeloFormItem;
class KeloGlyphButton;
class KeloRadioCircle;
class KeloTable;
class KeloTableModel;
class KeloTapArea;
class ProviderScope;

class DeskNoBatchAddDialog : public KeloDialogLayout {
    Q_OBJECT
public:
    static constexpr int dialogWidth = 780;
    static constexpr int dialogHeight = 580;

    explicit DeskNoBatchAddDialog(ProviderScope& scope, QWidget* parent = nullptr);
    ~DeskNoBatchAddDialog() override;
    static Future<DialogResult> show(const QWidget* context);

    DeskNoBatchAdd* batch() const { return batch_; }
    // "info" (the form) or "table" (the preview).
    QString page() const { return page_; }
    KeloDialogFooter* footer() const { return footer_; }
    KeloGlyphButton* backButton() const { return back_; }
    QWidget* infoPage() const { return info_; }
    QWidget* tablePage() const { return tablePage_; }
    KeloFormSelect* areaSelect() const { return areaSelect_.data(); }
    KeloFormInput* prefixInput() const { return prefix_; }
    KeloFormInput* startInput() const { return start_; }
    KeloFormInput* endInput() const { return end_; }
    KeloFormInput* capacityInput() const { return capacity_; }
    const QList<KeloCheckbox*>& skipBoxes() const { return skipBoxes_; }
    KeloButton* addAreaButton() const { return addArea_; }
    KeloButton* refreshButton() const { return refresh_; }
    // Taps on the status choices (1 enabled, 0 disabled).
    void chooseStatus(qint64 status);
    KeloTable* table() const { return table_; }
    // What the footer's confirm does on each page.
    void confirm();
    void goBack();

private:
    void buildInfo();
    void buildTable();
    void rebuildAreas();
    void showForm();
    void showRows();
    void showPage(const QString& page);
    // The texts of the widgets there are, in the language now shown.
    void retext();

    ProviderScope& scope_;
    QPointer<DeskNoBatchAdd> batch_;
    QString page_ = QStringLiteral("info");
    KeloDialogHeader* header_ = nullptr;
    KeloGlyphButton* back_ = nullptr;
    QLabel* title_ = nullptr;
    QStackedWidget* pages_ = nullptr;
    QWidget* info_ = nullptr;
    QWidget* tablePage_ = nullptr;
    KeloDialogFooter* footer_ = nullptr;
    QHBoxLayout* areaSlot_ = nullptr;
    QPointer<KeloFormSelect> areaSelect_;
    KeloButton* addArea_ = nullptr;
    KeloButton* refresh_ = nullptr;
    KeloFormInput* prefix_ = nullptr;
    KeloFormInput* start_ = nullptr;
    KeloFormInput* end_ = nullptr;
    KeloFormInput* capacity_ = nullptr;
    QList<KeloCheckbox*> skipBoxes_;
    QList<KeloTapArea*> skipChoices_;
    QList<KeloRadioCircle*> statusMarks_;
    QList<KeloTapArea*> statusChoices_;  // enabled, disabled
    // The form's rows: area, prefix, range, skipped digits, capacity, status.
    QList<KeloFormItem*> items_;
    QLabel* rangeTo_ = nullptr;
    QLabel* capacityHint_ = nullptr;
    QLabel* statusHint_ = nullptr;
    KeloTableModel* rows_ = nullptr;
    KeloTable* table_ = nullptr;
    QVBoxLayout* tableColumn_ = nullptr;
    bool sending_ = false;
};

}  // namespace kelo
