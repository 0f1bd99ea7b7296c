#pragma once
// TDkHaber: the maker's news. The component keeps its settings in "haberayar.ini" in the
// program folder: two lines, the MD5 digest (32 upper-case hexadecimal digits) of the
// second line followed by CR LF, and the settings text in Base64 (NAME=VALUE lines after
// the marker line "DOLMATEKHABERAYAR", in the Windows code page). A file that is missing,
// damaged or edited by hand counts as no settings, and the defaults hold.
//
// HaberDurum is true while a news link (HABERLINK) is known; HaberGoster opens that link
// (an http or https address only) in the desktop's browser. Execute runs once per
// component: it keeps the program code, version and language and loads the settings. It
// asks the news service nothing: this build knows no service address (WebServisLink is
// empty), so no connection is scheduled, no request is made and no news is shown by
// itself.
#include "platform/vcl/Component.h"

#include <QObject>
#include <QString>

#include <memory>

class TStringList;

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
  QString FProgramKodu;
  QString FProgramSurumu;
  QString FDil;
  std::unique_ptr<TStringList> FAyar;
};
