#pragma once
// The screen of one table in service ("/desk/detail", the table's id as its
// argument): a loading phase until 100 ms after its first load, then the
// header (name, status, opening time and counts, party size, table actions,
// member card; built once, its texts updated by each load) over either the
// Order button (a table opened and not yet ordered, with its note and
// deposit row) or the order list beside the operator panel, each form made
// once and kept across the table going from one to the other. The part below
// the header follows every change of the table's order in place (the order
// list keeps its rows and its scroll position), points the push updater at itself, and leaving it drops the discount cart so the
// next discount page starts afresh. Back closes it with the table's state.
// A language switch sets the new texts on the widgets there are.
#include <QPointer>
#include <QWidget>

namespace kelo {

class DeskDetailHeader;
class KeloScaffold;
class ProviderScope;

class DeskDetailPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kLoadingTailMs = 100;
    explicit DeskDetailPage(qint64 deskId, QWidget* parent = nullptr);
    ~DeskDetailPage() override;

    bool isLoading() const { return loading_; }
    // The header, built once and updated in place by every load.
    QWidget* header() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void start();
    void rebuild();
    // A language switch: the texts of the widgets there are.
    void retext();

    qint64 deskId_;
    bool started_ = false;
    bool loading_ = true;
    bool rebuildQueued_ = false;
    QPointer<ProviderScope> scope_;
    KeloScaffold* scaffold_ = nullptr;
    QWidget* loadingView_ = nullptr;
    QPointer<QWidget> content_;
    DeskDetailHeader* header_ = nullptr;
    // The two forms below the header, each made the first time the table
    // takes it and kept; one shows.
    QWidget* openedForm_ = nullptr;
    QWidget* orderedForm_ = nullptr;
    // Their parts (nullptr until their form is made).
    QWidget* noteRow_ = nullptr;
    QWidget* orderList_ = nullptr;
    QWidget* panel_ = nullptr;
};

// The route table's name of the page ("/desk/detail").
using DeskDetail = DeskDetailPage;

}  // namespace kelo
