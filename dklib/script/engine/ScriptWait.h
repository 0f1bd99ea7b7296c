#pragma once
// The wait a long script run shows on the window's thread: a small application-modal
// window whose one live control is "Durdur". The run watch (ScriptWatch) shows it after a
// few seconds of running and lets its events through between the script's steps; a click
// on "Durdur" stops every script running on the thread.
#include "platform/ui/Forms.h"

#include <functional>

class TButton;
class TLabel;

namespace Script {

class TScriptWaitForm : public TForm {
  Q_OBJECT
public:
  explicit TScriptWaitForm(std::function<void()> AOnStop);
  QString ClassName() const override { return QStringLiteral("TScriptWaitForm"); }

  TButton *DurdurButton() const { return FDurdur; }

protected:
  // The close box does not end the wait: only "Durdur" does, or the run's end.
  void CloseBoxClick() override {}

private:
  TLabel *FText;
  TButton *FDurdur;
};

} // namespace Script
