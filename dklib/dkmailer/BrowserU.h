#pragma once
// TBrowserF: the window of the maker's news. A window of its own on the desktop (with its
// taskbar button and only the system menu) that holds the embedded browser EmbeddedWB1,
// takes the main form's caption, comes up in the middle of the screen's work area with the
// client size it was given, in front, and navigates to its link a second after it is
// shown. Closing it frees it. Register() makes it the news component's window.
#include "platform/ui/Forms.h"

class TDkChromium2;
class TTimer;

class TBrowserF : public TForm {
  Q_OBJECT
public:
  explicit TBrowserF(TComponent *AOwner = nullptr);
  ~TBrowserF() override;
  QString ClassName() const override { return QStringLiteral("TBrowserF"); }

  QString Link;
  int Genislik = 650;
  int Yukseklik = 400;
  TDkChromium2 *EmbeddedWB1 = nullptr;
  TTimer *TimerNavigate = nullptr;

  // Opens a news window (not modal) for the link and client size.
  static TBrowserF *Goster(const QString &ALink, int AGenislik, int AYukseklik);
  // Installs Goster as the news component's window.
  static void Register();

private:
  void FormShow();
};
