#pragma once
// A component the host tests bind to scripts: a read-write and a read-only property,
// a list behind a default indexed property, and a notify event.
#include "platform/vcl/Component.h"
#include "platform/vcl/Events.h"

#include <QObject>
#include <QStringList>

class TScriptTestObject : public QObject, public TComponent {
  Q_OBJECT
  Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
  Q_PROPERTY(int Total READ Total)

public:
  explicit TScriptTestObject(TComponent *AOwner = nullptr) : TComponent(AOwner) {}
  QString Caption() const { return FCaption; }
  void SetCaption(const QString &AValue) { FCaption = AValue; }
  int Total() const { return static_cast<int>(Items.size()); }
  Q_INVOKABLE QString Join(const QString &ASeparator, int AFrom) const { return Items.mid(AFrom).join(ASeparator); }
  Q_INVOKABLE void Clear() { Items.clear(); }

  QStringList Items;
  TNotifyEvent OnFire;

private:
  QString FCaption;
};
