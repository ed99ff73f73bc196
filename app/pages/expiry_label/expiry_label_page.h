#pragma once
// The expiry-label page ("/expiry-label"): goods or add-ons by category and
// search in a ticked table, and at the right the print panel (label size,
// printer, copies, the template's preview, test print and print). The page
// owns its list and print state, so each visit starts afresh.
#include "pages/expiry_label/state/expiry_label_api.h"
#include "services/printer/model/kelo_printer_api_models.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <optional>

class QLabel;
class QVBoxLayout;

namespace kelo {

class CategoryTab;
class ExpiryLabelPrintRp;
class ExpiryLabelRp;
class KeloButton;
class KeloScaffold;
class KeloTable;
class KeloTableModel;
class KeloTapArea;
class KeloTextField;

// The template drawn at label scale: 40*30 in 180 × 135, 40*60 in 180 × 264.
class ExpiryLabelPreview : public QWidget {
public:
    // Keeps its own copy: the state replaces its template on every change.
    ExpiryLabelPreview(std::optional<ExpiryLabelTemplateResp> templ, qint64 paperType, const QString& error,
                       QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<ExpiryLabelTemplateResp> templ_;
    qint64 paperType_;
    QString error_;
};

// The label printers of the store of one size; closes with the chosen
// printer's id, or nothing.
class LabelPrinterSelectorDialog : public QWidget {
    Q_OBJECT
public:
    LabelPrinterSelectorDialog(QList<BrandPrinterList> printers, std::optional<BrandPrinterList> selected,
                               qint64 paperType, QWidget* parent = nullptr);
    // Only enabled label printers of the size; an unconnected USB or Bluetooth
    // one is listed but cannot be chosen.
    static QList<BrandPrinterList> shown(const QList<BrandPrinterList>& all, qint64 paperType);
    static bool choosable(const BrandPrinterList& p);
    QList<KeloTapArea*> rows() const { return rows_; }
    const std::optional<BrandPrinterList>& selection() const { return selected_; }
    void confirm();

private:
    void rebuild();
    QList<BrandPrinterList> printers_;
    std::optional<BrandPrinterList> selected_;
    qint64 paperType_;
    QVBoxLayout* body_;
    QList<KeloTapArea*> rows_;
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
    QList<KeloButton*> sizeButtons() const { return sizes_; }
    KeloTapArea* printerRow() const { return printerRow_; }
    KeloButton* startButton() const { return start_; }
    KeloButton* testButton() const { return test_; }
    QLabel* placeholder() const { return placeholder_; }

    void showPrinterSelector();

private:
    QWidget* buildTabBar();
    QWidget* buildCategoryPanel();
    QWidget* buildTablePanel();
    QWidget* buildPrintPanel();
    void rebuildTable();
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
    KeloTableModel* rows_ = nullptr;
    KeloTable* table_ = nullptr;
    QLabel* placeholder_ = nullptr;
    QLabel* footer_ = nullptr;
    bool tableForGoods_ = true;
    QList<qint64> shownIds_;
    QList<KeloButton*> sizes_;
    KeloTapArea* printerRow_ = nullptr;
    QLabel* printerName_ = nullptr;
    KeloButton* minus_ = nullptr;
    KeloButton* plus_ = nullptr;
    KeloTextField* count_ = nullptr;
    QVBoxLayout* previewBox_ = nullptr;
    QPointer<QWidget> preview_;
    KeloButton* test_ = nullptr;
    QLabel* testLabel_ = nullptr;
    KeloButton* start_ = nullptr;
};

}  // namespace kelo
