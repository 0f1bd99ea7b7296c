#pragma once
// TDKSurumKontrol: the version check. It asks the maker's version-check service for the
// latest version of a program, compares it with the running one and tells the user in
// its window (TSurumKontrolF), offering the download page when a newer version exists.
// Register() installs it as the version check the general component runs.
#include "dklib/core/general/DkSurumKontrolBase.h"

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;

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

  bool Execute(bool GizliKontrol) override;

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

private:
  void Guncelle();
  TDKSurumKontrol *FOwner;
  QString FVersion; // the running version without its first character
  bool FChecked = false;
};
