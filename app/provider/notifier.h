#pragma once
// Observable state holders. Screens connect to changed() and rebuild from
// state(); a fetch replaces the value, and a failed answer leaves it unchanged.
//
//   class StoreInfoRp : public kelo::StateNotifier<Store> { ... };
//   connect(rp, &kelo::Notifier::changed, this, &StorePage::rebuild);
#include <QObject>

#include <utility>

namespace kelo {

class Notifier : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
signals:
    void changed();
};

template <typename T>
class StateNotifier : public Notifier {
public:
    explicit StateNotifier(T initial = T{}, QObject* parent = nullptr) : Notifier(parent), state_(std::move(initial)) {}
    const T& state() const { return state_; }
    void setState(T value) {
        state_ = std::move(value);
        emit changed();
    }

private:
    T state_;
};

}  // namespace kelo
