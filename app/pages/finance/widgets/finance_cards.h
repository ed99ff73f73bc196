#pragma once
// The finance reports' cards, of one common width (four to a row):
// FinanceSimpleDataCard shows one figure in large type under its label, the
// label's help icon opening the hint in a bubble.
//
//   auto* card = new FinanceSimpleDataCard(tr.fields.depositCount, tr.tips.depositCount, u"12"_s, this);
//
// The label gets the store's currency symbol in place of
// "__CURRENCY_SYMBOL__"; the value is shown as given.
#include <QString>
#include <QWidget>

class QLabel;

namespace kelo {

class KeloPopup;
class ProviderScope;

// (screen width − 48) / 4: 244 on a 1024-wide screen.
int financeCardWidthCalc();

class FinanceSimpleDataCard : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 87;
    static constexpr int kHintWidth = 226;

    FinanceSimpleDataCard(const QString& label, const QString& hint, const QString& value, QWidget* parent = nullptr);

    QString label() const;
    QString value() const;
    KeloPopup* hint() const { return hint_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QString rawLabel_;
    QLabel* label_;
    QLabel* value_;
    KeloPopup* hint_;
};

}  // namespace kelo
