#pragma once
// TALK_PasswordF: the modal login dialog of the login component (TDkKPassword). Two pages
// that replace each other: "Kullanıcı Bilgileri" (user, password, the remember and hide
// check boxes, the default administrator account) and "Server Bilgileri" (program-server
// host and ports, server mode); below them "Tamam" and "Vazgeç".
//
// OK fills the dialog's record, hands it to the component (GelenAyarlarData), connects a
// client workstation to its program server and waits for it (a server seen for the first
// time is trusted only when the user accepts its fingerprint; a newer client setup the
// server offers is downloaded, checked and started as the program ends), fires the
// component's OnOk (the host connects the databases there), saves the settings and
// closes with OK. A message of the dialog or an EAbort of the host stops the OK: the
// dialog stays open with its contents and nothing is saved.
//
// With a remembered password the dialog presses OK by itself 500 ms after it is shown,
// except when the user logs off and on again.
#include "dklib/ZenvaraSirketGenel/DkKPasswordU.h"
#include "platform/ui/Forms.h"

class QProgressBar;
class TButton;
class TCheckBox;
class TComboBox;
class TEdit;
class TLabel;
class TPanel;
class TTimer;

class TALK_PasswordF : public TForm {
  Q_OBJECT
public:
  TALK_PasswordF(TComponent *AOwner, TDkKPassword *AKPassword);
  ~TALK_PasswordF() override;
  QString ClassName() const override { return QStringLiteral("TALK_PasswordF"); }

  // The log-off flag; setting it arms the automatic sign-in exactly when it is false.
  bool IsLogout() const { return FIsLogout; }
  void SetIsLogout(bool AValue);

  // The dialog's record: filled on OK, then the component's GelenAyarlarData.
  TKPasswordData KPasswordData;
  TDkKPassword *KPassword() const { return FKPassword; }

  // Shows the first ("Kullanıcı Bilgileri") or the second page ("Server Bilgileri").
  void SayfaGoster(bool AServerSayfasi);
  bool ServerSayfasi() const;
  // The texts of the dialog, translated.
  void MetinleriYukle();

  // "Tamam", "Vazgeç".
  void BtnTamamClick();
  void BtnVazgecClick();

  // --- Page "Kullanıcı Bilgileri".
  TPanel *PanelKullanici = nullptr;
  TPanel *PanelBaslik = nullptr;
  TLabel *LabelBaslik = nullptr;
  TLabel *LabelKullaniciAdi = nullptr;
  TEdit *EditUser = nullptr;
  TLabel *LabelSifre = nullptr;
  TEdit *EditPass = nullptr;
  TCheckBox *CheckBoxSHatirla = nullptr;
  TCheckBox *CheckBoxOtoGizlen = nullptr;
  TPanel *PanelVarsayilan = nullptr;
  TLabel *LabelVarsayilan = nullptr;
  TLabel *LabelVarsayilanKullanici = nullptr;
  TLabel *LabelVarsayilanSifre = nullptr;
  TButton *BtnSunucuAyarlari = nullptr;
  // --- Page "Server Bilgileri".
  TPanel *PanelServer = nullptr;
  TPanel *PanelServerBaslik = nullptr;
  TLabel *LabelServerBaslik = nullptr;
  TLabel *LabelAnaMakine = nullptr;
  TComboBox *ComboHost = nullptr;
  TLabel *LabelServerPortu = nullptr;
  TEdit *EditPort = nullptr;
  TLabel *LabelGncPortu = nullptr;
  TEdit *EditGncPort = nullptr;
  TCheckBox *CheckBoxServer = nullptr;
  TButton *BtnKullaniciAyarlari = nullptr;
  // --- Below both pages.
  TButton *BtnTamam = nullptr;
  TButton *BtnVazgec = nullptr;
  // The automatic sign-in (500 ms, one shot).
  TTimer *Timer1 = nullptr;
  // In place of the buttons while a setup downloads.
  QProgressBar *Gosterge = nullptr;
  // The server page: the fingerprint of this workstation's program server.
  TLabel *LabelParmakIzi = nullptr;
  // A downloaded setup (started when the dialog goes) and whether one was downloaded.
  QString LocalFileName;
  bool Upd = false;

protected:
  void DoShow() override;
  void DoClose(TCloseAction &Action) override;

private:
  void Timer1Timer();
  // Client mode: starts the local program server when it is not running and waits for
  // its start-up mark.
  void LocalServerBaslat();
  // Downloads the offered setup of ABoyut bytes and checks it; false after the failure
  // message (the OK stops).
  bool SetupIndir(qint64 ABoyut);
  // Shows a message of the OK on the OK button.
  void Mesaj(const QString &AText);

  TDkKPassword *FKPassword;
  bool FIsLogout = false;
  bool FTamamCalisiyor = false;
  // The fingerprint's label has its fixed font (set with its first text).
  bool FParmakIziYazisi = false;
  // The labels fit their texts (from the first show on).
  bool FEtiketlerBoyutlu = false;
};
