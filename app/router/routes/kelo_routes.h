#pragma once
// The route table: every page of the application by its route name.
#include <QString>
#include <QVariant>
#include <QWidget>

class QLabel;

#include <functional>
#include <vector>

namespace kelo {

struct KeloRoute {
    QString name;
    std::function<QWidget*(const QVariant& arguments)> build;
};

class KeloRoutes {
public:
    // The table in its fixed order.
    static const std::vector<KeloRoute>& routes();
    // The page of `name`, or nullptr for a name that is not a route (such a
    // name cannot be navigated to).
    static QWidget* build(const QString& name, const QVariant& arguments = {});
    static const QString initialRoute;
    // The name of the not-found page; the application never navigates to it.
    static const QString notFoundRoute;
};

// Shown for routes whose page this build does not have. Its title bar leads
// back to the page below; when it is the only page (a saved desk mode opens
// the desk panel straight after sign-in), it offers the sign-out instead, so
// a cashier is never stuck on it.
class NotFoundPage : public QWidget {
    Q_OBJECT
public:
    explicit NotFoundPage(QWidget* parent = nullptr);
    QWidget* backAction() const { return back_; }
    QWidget* signOutAction() const { return signOut_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void updateActions();
    void retranslate();

    QWidget* back_;
    QWidget* signOut_;
    QLabel* backText_;
    QLabel* signOutText_;
    bool watching_ = false;
};

}  // namespace kelo
