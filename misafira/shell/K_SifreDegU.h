#pragma once
// TK_SifreDegF: "Şifre Değiştirme", the signed-in user changes his own password. The
// database administrator changes the database's administrator password (on a database
// server the server account's, on the embedded engine the password the database keeps in
// AYAR.ADMINPASSWORD); a staff member changes his digest in PERSONEL.USERPWD. The form
// closes with mrOk after a change; the main form then logs off, so that the user signs in
// again with the new password.
//
// K_SifreDegF holds the open form (nullptr once it is freed).
#include "dklib/controls/DkFormBaseU.h"

#include <QString>

class TButton;
class TDKFormHeader;
class TEdit;
class TLabel;

class TK_SifreDegF : public TDkFormBaseKytF {
  Q_OBJECT
public:
  explicit TK_SifreDegF(TComponent *AOwner = nullptr);
  ~TK_SifreDegF() override;
  QString ClassName() const override { return QStringLiteral("TK_SifreDegF"); }

  TDKFormHeader *DkFormHeader1 = nullptr;
  TEdit *EditESKI = nullptr;  // "Eski Şifre"
  TEdit *EditYENI1 = nullptr; // "Yeni Şifre"
  TEdit *EditYENI2 = nullptr; // "Şifre Tekrarı"
  TButton *BtnDegistir = nullptr;
  TButton *BtnIptal = nullptr; // Esc

  // "Değiştir": checks the entries and changes the password; a refusal shows its message
  // and keeps the form open.
  void BtnDegistirClick(TObject *Sender);
  void BtnIptalClick(TObject *Sender);

private:
  void YoneticiSifresiDegistir(const QString &AYeni);
  void PersonelSifresiDegistir(const QString &AYeni);
};

extern TK_SifreDegF *K_SifreDegF;
