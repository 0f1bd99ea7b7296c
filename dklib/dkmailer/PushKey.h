#pragma once
// PushKey: types a key string into the widget that has the keyboard focus, by posting key
// events to it in this process (classic send-keys notation): "~" Enter; "+", "^", "%" Shift,
// Ctrl and Alt for the next character or a "( )" / "{ }" group; "{NAME}" or "{NAME n}" a
// named key n times ("{SLEEP n}" waits n seconds); the characters ! # $ & ' ( ) * : < > ?
// @ A-Z _ | typed with Shift. Every key press is key down, a wait of 50 ms, key up and 50
// ms; the waits keep processing the program's events (PushKeyBekle, which tests shorten).
#include <QString>

#include <functional>

namespace PushKey {

void PushKeys(const QString &Keys);
void PushKeyName(const QString &Name);

// The wait between the events: milliseconds, events processed meanwhile.
extern std::function<void(unsigned AMs)> PushKeyBekle;

} // namespace PushKey
