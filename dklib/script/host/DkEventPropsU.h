#pragma once
// The event properties of the program's controls by name, for binding script procedures
// to them and for capturing, calling and putting back the handlers they hold. Every entry
// is a notify event (a handler with the sender as its only argument); libraries add the
// events of their own classes at start-up.
#include "platform/vcl/Events.h"

#include <QString>

#include <functional>

class TObject;

namespace DkEventProps {

// The handler slot of AObject's event property AName (letter case ignored); nil when the
// object's class has no such event.
TNotifyEvent *FindNotifyEvent(TObject *AObject, const QString &AName);

// Adds an event: AField gives the object's slot, nil when the object is not of the class.
void RegisterNotifyEvent(const QString &AName, std::function<TNotifyEvent *(TObject *)> AField);

} // namespace DkEventProps
