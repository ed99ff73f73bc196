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

#include <QPointer>
#include <QString>

class QStackedWidget;

namespace kelo {

class KeloButton;
class KeloGlyphButton;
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
    QWidget* tablePage() const { return table_; }
    // What the footer's confirm does on each page.
    void confirm();
    void goBack();

private:
    void showPage(const QString& page);

    ProviderScope& scope_;
    QPointer<DeskNoBatchAdd> batch_;
    QString page_ = QStringLiteral("info");
    KeloDialogHeader* header_ = nullptr;
    KeloGlyphButton* back_ = nullptr;
    QStackedWidget* pages_ = nullptr;
    QWidget* info_ = nullptr;
    QWidget* table_ = nullptr;
    KeloDialogFooter* footer_ = nullptr;
    bool sending_ = false;
};

}  // namespace kelo
