#pragma once
// TK_ZSGPasswordBaseF: the common base of the company login forms (one per product
// generation). It holds the sign-in sequence PLogin: reach the control panel, check the
// versions, offer the client update, connect the company register, ask for the one-time
// SMS code when the register demands it, choose company, working year and branch, load
// the rights, save the login settings (SettingSR_<machine>.ini) and hand over to the host
// through OnLoginComplete. The variants only lay the controls out; every control the
// sequence uses is made here under its name.
#include "platform/ui/Forms.h"

#include <QString>

class QProgressBar;
class TButton;
class TCheckBox;
class TComboBox;
class TDkAdminUser;
class TDkLangComboBox;
class TEdit;
class TLabel;
class TPanel;
class TTimer;
class TZenvaraSirketGenel;

class TK_ZSGPasswordBaseF : public TForm {
  Q_OBJECT
public:
  // AGen: the product generation (0, 1, 2) whose look the variant has.
  TK_ZSGPasswordBaseF(TComponent *AOwner, int AGen);
  ~TK_ZSGPasswordBaseF() override;

  // The user name as sent: any letter case of "sysdba" is "SYSDBA".
  QString GetUserName() const;
  // The MD5 text of UserPwd (32 upper-case hex digits).
  QString GetPassword() const;
  // The sign-in sequence; a stop shows its message and leaves the form open.
  void PLogin(bool ASurumKontrol);
  // Closes the form and the host program (nothing while the automatic login is pending).
  void PClose();
  void PClearDefaultCompany();
  // The user field's text (an edit, or generation 2's box of the last users).
  QString UserText() const;
  void SetUserText(const QString &AValue);
  // Shows the server settings ("Sunucu Ayarları") or the login page ("Geri").
  void SunucuAyarlariGoster(bool AGoster);
  // The login's click ("Tamam" / "Giriş"): version checks as the generation has them.
  void GirisClick();

  int Gen() const { return FGen; }

  bool PasKapat = false;
  QString UserPwd;
  bool PasswordChanged = false;
  QString OldLngFileName;
  bool FSMSLogon = false;
  QString FSMSPwd;
  // Seconds left of the one-time code.
  int FSMSTime = 0;
  bool ProgramIlk = false;
  // Version checks of "Giriş" (generations 1 and 2; administrator setting SURUMKONTROL
  // "Sürüm kontrolleri" of the form's store, made when the form is first shown).
  bool SurumKontrol = true;
  TDkAdminUser *DkAdminUser1 = nullptr;
  TZenvaraSirketGenel *DkZSG = nullptr;
  // The command-line arguments after the program (tests set their own).
  QStringList Argumanlar;

  // --- Controls the sequence uses.
  TPanel *PanelLogin = nullptr;
  TPanel *PanelServer = nullptr;
  TLabel *LabelBaslik = nullptr;
  TLabel *LabelServerBaslik = nullptr;
  TEdit *EditUser = nullptr;       // generations 0 and 1
  TComboBox *ComboUser = nullptr;  // generation 2 ("EditUser")
  TEdit *EditPass = nullptr;
  TComboBox *EditHost = nullptr;
  TEdit *EditPort = nullptr;
  TCheckBox *CheckReMember = nullptr;
  TDkLangComboBox *ComboLANG = nullptr;
  // "Tamam" (generation 0) / "Giriş"; "Vazgeç" / the close image; "Sunucu Ayarları";
  // "Geri"; "Varsayılan Şirketi Temizle"; "Şifremi Hatırla" (generations 1 and 2); "?".
  TButton *BtnGiris = nullptr;
  TButton *BtnKapat = nullptr;
  TButton *BtnSunucuAyarlari = nullptr;
  TButton *BtnGeri = nullptr;
  TButton *BtnVarsayilanTemizle = nullptr;
  TButton *LabelSifremiHatirla = nullptr;
  TButton *BtnYARDIM = nullptr;
  TLabel *LabelHint = nullptr;
  TPanel *PanelFirebird = nullptr;
  QProgressBar *sGauge1 = nullptr;
  TTimer *Timer1 = nullptr;
  TTimer *TimerSMS = nullptr;
  // The one-time code's panel.
  TPanel *PanelSMS = nullptr;
  TLabel *LabelSMS = nullptr;
  TLabel *LabelSMSSure = nullptr;
  TEdit *EditSMSPWD = nullptr;
  TButton *BtnSMSOK = nullptr;
  TButton *BtnSMSCancel = nullptr;

protected:
  void DoShow() override;
  void DoClose(TCloseAction &Action) override;
  void WndProc(TMessage &Message) override;
  void resizeEvent(QResizeEvent *AEvent) override;
  // Generations 1 and 2 cover the host's main form.
  virtual void PencereYerlestir();

private:
  void KontrolleriYap();
  void DilDegisti();
  void BaslikYaz();
  void AyarlariKaydet();
  void SMSAdimi();
  void SMSDevam();
  void SMSIptal();
  void SMSTick();
  bool GuncellemeYap();
  QString SifreKorumali(const QString &APlain) const;
  QString SifreAc(const QString &AStored) const;
  QStringList SonKullanicilar() const;

  int FGen;
  bool FGirisCalisiyor = false;
  QSize FOldSize;
};
