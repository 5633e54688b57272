#include "ui/qt/qt_bus_states.h"

#include <QAccessible>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <utility>

namespace {

// An object as the accessibility bus names it: the sender's bus name and the object's path.
struct BusObject {
  QString service;
  QDBusObjectPath path;
};

QDBusArgument& operator<<(QDBusArgument& a, const BusObject& o) {
  a.beginStructure();
  a << o.service << o.path;
  a.endStructure();
  return a;
}

const QDBusArgument& operator>>(const QDBusArgument& a, BusObject& o) {
  a.beginStructure();
  a >> o.service >> o.path;
  a.endStructure();
  return a;
}

}  // namespace

Q_DECLARE_METATYPE(BusObject)

namespace sonvela::ui {

namespace {

// The connection and object paths the bridge itself uses, so the change is taken as the object's.
constexpr char kBridgeConnection[] = "a11y";
constexpr char kObjectPathPrefix[] = "/org/a11y/atspi/accessible/";
constexpr char kRootPath[] = "/org/a11y/atspi/accessible/root";
constexpr char kObjectEvents[] = "org.a11y.atspi.Event.Object";

}  // namespace

void TellExpandedOnBus(QAccessibleInterface* iface, bool expanded) {
  if (iface == nullptr || !iface->isValid()) return;
  const QDBusConnection bus(QString::fromLatin1(kBridgeConnection));
  if (!bus.isConnected()) return;
  [[maybe_unused]] static const QMetaType registered = qDBusRegisterMetaType<BusObject>();
  const QString path = QString::fromLatin1(kObjectPathPrefix) + QString::number(QAccessible::uniqueId(iface));
  const QDBusVariant self(QVariant::fromValue(BusObject{bus.baseService(), QDBusObjectPath(path)}));
  const QVariant root =
      QVariant::fromValue(BusObject{bus.baseService(), QDBusObjectPath(QString::fromLatin1(kRootPath))});
  // Both states: a client that keeps the states it was told would otherwise hold both at once.
  const std::pair<const char*, bool> changes[] = {{"collapsed", !expanded}, {"expanded", expanded}};
  for (const auto& [state, on] : changes) {
    QDBusMessage m = QDBusMessage::createSignal(path, QString::fromLatin1(kObjectEvents), QStringLiteral("StateChanged"));
    m.setArguments({QString::fromLatin1(state), on ? 1 : 0, 0, QVariant::fromValue(self), root});
    bus.send(m);
  }
}

}  // namespace sonvela::ui
