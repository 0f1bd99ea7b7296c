#pragma once
// TDkHaber: the maker's news. The component keeps its settings in "haberayar.ini" in the
// program folder: two lines, the MD5 digest (32 upper-case hexadecimal digits) of the
// second line followed by CR LF, and the settings text in Base64 (NAME=VALUE lines after
// the marker line "DOLMATEKHABERAYAR", in the Windows code page). A file that is missing,
// damaged or edited by hand counts as no settings, and the defaults hold.
//
// HaberDurum is true while a news link (HABERLINK) is known; HaberGoster opens that link
// in the news window (the window maker the program installs, TBrowserF of the browser
// library; without one the desktop's browser gets it, an http or https address only).
// Execute runs once per component: at most every KONTROLARALIK days it schedules one
// connection to the news service at a random minute of the next six hours; the 60-second
// timer makes it when it is due, in a worker thread, and shows the news the service names
// at the time it names. A build or installation without a service address asks nothing.
#include "platform/rtl/DateTime.h"
#include "platform/vcl/Component.h"
#include "platform/vcl/Messages.h"

#include <QRecursiveMutex>
#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

class TStringList;
class TTimer;

// Opens the news window of a link with its client width and height.
using THaberPenceresi = std::function<void(const QString &ALink, int AGenislik, int AYukseklik)>;
// The installed news window (empty: the desktop's browser).
THaberPenceresi &HaberPenceresi();

class TDkHaber : public QObject, public TComponent {
  Q_OBJECT
public:
  explicit TDkHaber(TComponent *AOwner = nullptr);
  ~TDkHaber() override;
  QString ClassName() const override { return QStringLiteral("TDkHaber"); }

  // Once per component: keeps the three values and loads the settings.
  void Execute(const QString &ProgramKodu, const QString &ProgramSurumu, const QString &Dil = QString());
  // True while a news link is stored (the settings are loaded first when none are).
  bool HaberDurum();
  // Opens the stored news link (nothing without one).
  void HaberGoster();
  // The timer's work (every 60 s while it runs).
  void MTimerTimer();
  // The request to the news service and the handling of its reply (the worker's work).
  void HaberIstegi();
  // Schedules a connection 1 to 359 minutes ahead (only while none is scheduled).
  void BaglantiPlanla();
  // The hidden window's messages: WM_DEFAULTAYARYUKLE starts the timer.
  void HaberWndProc(TMessage &Message);
  HWND MessageWindowHandle = 0;
  TTimer *MTimer() const { return FTimer; }
  // True while the worker runs.
  bool IstekSuruyor() const { return FCalisiyor.load(); }

  // Test seam: the clock (empty: the computer's).
  std::function<TDateTime()> Saat;

  // The settings (loaded or defaults) and their file.
  TStringList *MStrAyar() const { return FAyar.get(); }
  QString AyarDosyasi;
  // The address of the news service (empty: none is asked).
  QString WebServisLink;
  QString PostDataVersion = QStringLiteral("1");
  bool ExecuteOK = false;
  QString ProgramKodu() const { return FProgramKodu; }
  QString ProgramSurumu() const { return FProgramSurumu; }

  // Loads the settings file (the defaults when it is not whole and ours); writes it.
  void HaberAyarYukle();
  void HaberAyarKaydet();
  // The settings' defaults.
  void VarsayilanAyar();

private:
  TDateTime Simdi() const;
  // A stored time of the settings (the prefix's YIL, AY, GUN, SAAT, DAKIKA); one hour ago
  // when it is none or more than a day away.
  TDateTime KayitliZaman(const QString &APrefix) const;
  QString Deger(const QString &AName) const;
  QString FProgramKodu;
  QString FProgramSurumu;
  QString FDil;
  std::unique_ptr<TStringList> FAyar;
  // Guards the settings and their file between the worker and the UI thread.
  mutable QRecursiveMutex FKilit;
  TTimer *FTimer = nullptr;
  std::thread MThread;
  std::atomic<bool> FDur{false};
  std::atomic<bool> FCalisiyor{false};
  bool Kontrol = false;
};
