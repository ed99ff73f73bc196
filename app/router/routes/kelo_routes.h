#pragma once
// The route table: every page of the application by its route name.
#include <QString>
#include <QVariant>
#include <QWidget>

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

// Shown for routes whose page this build does not have.
class NotFoundPage : public QWidget {
    Q_OBJECT
public:
    explicit NotFoundPage(QWidget* parent = nullptr);
};

}  // namespace kelo
