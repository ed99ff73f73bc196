#pragma once
// The expiry-label page ("/expiry-label"): goods or add-ons by category and
// search in a ticked table, and at the right the print panel (label size,
// printer, copies, the template's preview, test print and print). The page
// owns its list and print state, so each visit starts afresh.
#include "pages/expiry_label/expiry_label_preview.h"
#include "pages/expiry_label/state/expiry_label_api.h"
#include "services/printer/model/kelo_printer_api_models.h"

#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QVBoxLayout;

namespace kelo {

class CategoryTab;
class ExpiryLabelPrintRp;
class ExpiryLabelRp;
class KeloButton;
class KeloButtonRadioGroup;
class KeloElidedLabel;
class KeloKeyedChildren;
class KeloScaffold;
class KeloTable;
class KeloTableModel;
class KeloTapArea;
class KeloTextField;

// Where the selector's printers come from: the print engine's list of this
// terminal's printers as it is now, and its reload from the back-end.
struct LabelPrinterSource {
    std::function<QList<BrandPrinterList>()> current;
    std::function<Future<bool>()> reload;
};

// The label printers of the store of one size; closes with the chosen
// printer's id, or nothing.
class LabelPrinterSelectorDialog : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRefreshPauseMs = 300;

    LabelPrinterSelectorDialog(LabelPrinterSource source, std::optional<BrandPrinterList> selected, qint64 paperType,
                               QWidget* parent = nullptr);
    // Only enabled label printers of the size; an unconnected USB or Bluetooth
    // one is listed but cannot be chosen.
    static QList<BrandPrinterList> shown(const QList<BrandPrinterList>& all, qint64 paperType);
    static bool choosable(const BrandPrinterList& p);
    QList<KeloTapArea*> rows() const { return rows_; }
    const std::optional<BrandPrinterList>& selection() const { return selected_; }
    KeloTapArea* refreshButton() const { return refresh_; }
    bool refreshPending() const { return refreshTimer_.isActive(); }
    void confirm();

protected:
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Presses within the pause restart it: a burst reloads once.
    void refreshPrinters();
    void reloadNow();
    // The rows are keyed by what they show; the chosen look is set in place.
    void showPrinters();
    LabelPrinterSource source_;
    QList<BrandPrinterList> printers_;
    std::optional<BrandPrinterList> selected_;
    qint64 paperType_;
    QWidget* list_ = nullptr;
    KeloKeyedChildren* printerRows_ = nullptr;
    QLabel* none_ = nullptr;  // no printer of the size
    QWidget* header_ = nullptr;
    KeloTapArea* refresh_ = nullptr;
    QList<KeloTapArea*> rows_;
    QTimer refreshTimer_;
};

class ExpiryLabelPage : public QWidget {
    Q_OBJECT
public:
    explicit ExpiryLabelPage(QWidget* parent = nullptr);
    ExpiryLabelRp* listState() const { return list_; }
    ExpiryLabelPrintRp* printState() const { return print_; }
    KeloScaffold* scaffold() const { return scaffold_; }
    KeloTable* table() const { return table_; }
    KeloTextField* searchField() const { return search_; }
    CategoryTab* categories() const { return categories_; }
    QList<KeloTapArea*> typeTabs() const { return tabs_; }
    KeloButtonRadioGroup* sizeGroup() const { return sizes_; }
    KeloTapArea* printerRow() const { return printerRow_; }
    KeloButton* startButton() const { return start_; }
    KeloButton* testButton() const { return test_; }
    QLabel* placeholder() const { return placeholder_; }
    // The turning picture in the table's place while the first page loads.
    QWidget* loadingIndicator() const { return loadingIndicator_; }
    // The row with the small turning picture under the rows while a further page loads.
    QWidget* loadMoreRow() const { return loadMoreRow_; }
    ExpiryLabelPreview* preview() const { return preview_; }
    QWidget* previewLoading() const { return previewLoading_; }

    void showPrinterSelector();

private:
    QWidget* buildTabBar();
    QWidget* buildCategoryPanel();
    QWidget* buildTablePanel();
    QWidget* buildPrintPanel();
    // The table of one tab, made once: the goods' has the goods type column.
    struct TypeTable {
        KeloTableModel* rows = nullptr;
        KeloTable* table = nullptr;
        QList<qint64> shownIds;
    };
    void makeTable(TypeTable& into, bool forGoods);
    void onListChanged();
    void onPrintChanged();

    ExpiryLabelRp* list_;
    ExpiryLabelPrintRp* print_;
    bool canPrint_ = false;
    KeloScaffold* scaffold_ = nullptr;
    QList<KeloTapArea*> tabs_;
    QList<QWidget*> tabBars_;
    QList<QLabel*> tabLabels_;
    CategoryTab* categories_ = nullptr;
    KeloTextField* search_ = nullptr;
    QLabel* selectedCount_ = nullptr;
    QVBoxLayout* tableBox_ = nullptr;
    TypeTable goodsTable_;
    TypeTable addOnTable_;
    KeloTable* table_ = nullptr;  // the active tab's
    QLabel* placeholder_ = nullptr;
    QWidget* loadingIndicator_ = nullptr;
    QWidget* loadMoreRow_ = nullptr;
    QLabel* footer_ = nullptr;
    KeloButtonRadioGroup* sizes_ = nullptr;
    KeloTapArea* printerRow_ = nullptr;
    KeloElidedLabel* printerName_ = nullptr;
    KeloButton* minus_ = nullptr;
    KeloButton* plus_ = nullptr;
    KeloTextField* count_ = nullptr;
    ExpiryLabelPreview* preview_ = nullptr;
    QWidget* previewLoading_ = nullptr;
    KeloButton* test_ = nullptr;
    QLabel* testLabel_ = nullptr;
    KeloButton* start_ = nullptr;
};

}  // namespace kelo
