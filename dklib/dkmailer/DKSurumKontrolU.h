#pragma once
// TDKSurumKontrol: the version check. It asks the maker's version-check service for the
// latest version of a program, compares it with the running one and tells the user in
// its window (TSurumKontrolF), offering the download page when a newer version exists.
// Register() installs it as the version check the general component runs.
//
// The automatic check (OtoKontrolYap) keeps its state per user and computer in
// "guncellemeayar_<computer>.ini" of the user's settings folder: OTOKONTROL ("True" or
// "False"), ARALIK (days between checks, 7 to 30) and the date of the last automatic
// check (SONKONTROLGUN, SONKONTROLAY, SONKONTROLYIL). The window writes the first two
// when it closes.
#include "dklib/core/general/DkSurumKontrolBase.h"

#include "platform/rtl/DateTime.h"

#include <QDialog>
#include <QString>

#include <functional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QSlider;

class TDKSurumKontrol : public TDkSurumKontrolBase {
public:
  explicit TDKSurumKontrol(TComponent *AOwner = nullptr);
  ~TDKSurumKontrol() override;
  QString ClassName() const override { return QStringLiteral("TDKSurumKontrol"); }

  // The address of the version-check service (a setting of the build by default).
  QString WebServicePage;
  // The download address; replaced by the service's answer.
  QString DwnlAdres;
  bool UpdateButtonVisible = true;
  // Appended to the status when the update button is withheld.
  QString UpdateMessageText;

  // The program code the update news page is asked for (nothing sets it).
  QString GuncelProgKodu;
  // The update news page, opened when the service names no download address: the
  // version-check service's site with "programlar/guncelhaber.php?id=<GuncelProgKodu>&
  // surum=<the running version from its third character>" ("" without a service).
  QString GuncelHaberSayfasi(const QString &AVersion) const;
  // Show the automatic-check settings in the window.
  bool OtoKontrol = false;
  // The clock of the automatic check (empty: the computer's).
  std::function<TDateTime()> Saat;

  bool Execute(bool GizliKontrol) override;
  // The automatic check: the first run only writes the settings file; later runs check
  // quietly once ARALIK days have passed since the last check, and store today.
  void OtoKontrolYap();
  // The settings file of the automatic check ("" without the general component).
  QString AyarDosyasi() const;

  // Makes TDKSurumKontrol the version check of DkSurumKontrolMaker().
  static void Register();
  // The built-in address of the service.
  static QString DefaultWebServicePage();
};

// The version-check window.
class TSurumKontrolF : public QDialog {
public:
  TSurumKontrolF(TDKSurumKontrol *AOwner, QWidget *AParent = nullptr);
  // The check (once per window): the request, the comparison, the labels.
  void Kontrol();
  bool YeniSurumVar = false;
  QLabel *LblProgAdi, *LblProgKodu, *LblSonSurum, *LblKullanilan, *LblDurum;
  QPushButton *BtnGuncelle, *BtnKapat, *BtnTamam;
  // The automatic-check settings: the switch and the interval in days.
  QCheckBox *ChkOtoKontrol;
  QGroupBox *GrpAralik;
  QSlider *TrkAralik;
  QLabel *LblAralik;

protected:
  void done(int AResult) override;

private:
  void Guncelle();
  // Writes the switch and the interval into the settings file.
  void AyarKaydet();
  TDKSurumKontrol *FOwner;
  QString FVersion; // the running version without its first character
  bool FChecked = false;
};
