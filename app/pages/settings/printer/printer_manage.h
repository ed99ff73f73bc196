#pragma once
// The printer settings page ("/printer/manage"): the tabs of the store's
// printers, this terminal's print tasks and its failed ones. A printer is a
// card with its picture, name (tap to rename), type, state, the connection
// of a USB or Bluetooth printer, the test link, its templates and the
// enable, edit and print-settings buttons. Every change goes through the
// printer list state.
#include "pages/settings/printer/state/printer_ls_rp.h"
#include "services/printer/model/kelo_printer_api_models.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class QLabel;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

namespace kelo {

class KeloButton;
class KeloScaffold;
class KeloTabs;
class KeloTapArea;

// The add flow: type, then the picker of a LAN, USB or Bluetooth printer,
// then the editor, whose save adds the printer (the picked address in
// `ipAddress`) and closes it on success.
void handlePrinterAdd(QWidget* context, PrinterLsRp* printers);
// The edit flow: the configuration fetched once (a second tap meanwhile
// does nothing), then the editor, which saves or deletes.
void handlePrinterEdit(QWidget* context, PrinterLsRp* printers, const BrandPrinterList& record);

// The picture's brand key of a card: "feie", "xy", "yly" or "other".
QString printerCardBrandKey(const BrandPrinterList& record);
// "小票打印机 (飞鹅)" and the like, with the driver mark first.
QString printerCardTypeLine(const BrandPrinterList& record);

class PrinterCard : public QWidget {
    Q_OBJECT
public:
    static constexpr int kNarrowBelow = 460;
    PrinterCard(const BrandPrinterList& record, PrinterLsRp* printers, QWidget* parent = nullptr);

    const BrandPrinterList& record() const { return record_; }
    // Rebuilds the card when the row changed.
    void setRecord(const BrandPrinterList& record);
    bool narrow() const { return width() < kNarrowBelow; }
    bool testOpen() const { return testOpen_; }

    // The card's actions, as its taps start them.
    void tapName();
    void tapClearQueue();
    void tapStatus();
    void tapConnect();
    void tapTest();
    void tapEdit();
    void tapPrintSettings();

    QWidget* part(const QString& name) const;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void build();
    void place();

    BrandPrinterList record_;
    QPointer<PrinterLsRp> printers_;
    bool testOpen_ = false;
    QWidget* picture_ = nullptr;
    QWidget* info_ = nullptr;
    QScrollArea* strip_ = nullptr;
    QList<KeloButton*> buttons_;
};

class PrinterList : public QWidget {
    Q_OBJECT
public:
    explicit PrinterList(QWidget* parent = nullptr);
    PrinterLsRp* printers() const { return printers_; }
    QList<PrinterCard*> cards() const;
    PrinterCard* card(qint64 id) const { return cards_.value(id); }
    KeloButton* addButton() const { return add_; }
    QWidget* emptyView() const { return empty_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void sync();

    QPointer<PrinterLsRp> printers_;
    KeloButton* add_;
    QWidget* empty_;
    QScrollArea* scroll_;
    QVBoxLayout* column_;
    QLabel* noMore_;
    QHash<qint64, PrinterCard*> cards_;
    QList<qint64> order_;
};

class SettingsPrinterManage : public QWidget {
    Q_OBJECT
public:
    explicit SettingsPrinterManage(QWidget* parent = nullptr);
    const QString& tab() const { return tab_; }
    void chooseTab(const QString& tab);
    QWidget* content() const { return content_; }
    KeloTabs* tabs() const { return tabs_; }
    KeloScaffold* scaffold() const { return scaffold_; }

private:
    QString tab_ = QStringLiteral("printer");
    KeloScaffold* scaffold_;
    KeloTabs* tabs_;
    QStackedWidget* stack_;
    QPointer<QWidget> content_;
};

}  // namespace kelo
