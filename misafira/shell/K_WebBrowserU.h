#pragma once
// TK_WebBrowserF: a small browser window around the embedded browser (navigation bar,
// address edit, status bar, print and PDF commands, downloads). "e-Fatura Portal" opens it
// on the web portal of the hotel's e-document integrator and fills in the portal's login.
//
// The window stands on the embedded browser, whose engine the browser module brings when the
// window first opens (dklib/dkmailer/DkTarayiciModulIntf.h); it is a library of its own
// (misafira_shell_browser) that only the program links; PortalKaydet gives the menu row its
// command.
#include "platform/ui/Forms.h"

#include <QString>

class IDkWebIndirme;
class TButton;
class TDKFormHeader;
class TDkChromium2;
class TEdit;
class TPanel;
class TPopupMenu;
class TStatusBar;

namespace K_WebBrowserU {

// The login data of the portal (EFATURA_AYAR, the password deciphered).
struct TPortalGiris {
  QString FirmaKodu;
  QString Kullanici;
  QString Sifre;
};

// The portal hosts of the integrators 1..3 ("https://host[:port]"), live and test; build
// settings, replaceable at run time (the tests point them at a loopback server).
QString &PortalSunucusu(int AEntegrator, bool ATest);
// The portal address of the integrator: test when "efatura_server.txt" or
// "eirsaliye_server.txt" lies in the program folder.
QString PortalAdresi(int AEntegrator);
// The script that fills the login page of the integrator; every value a JavaScript string.
QString PortalDoldurmaBetigi(int AEntegrator, const TPortalGiris &AGiris);

// The login data from EFATURA_AYAR (empty without a row or a connection).
TPortalGiris PortalGirisOku();
// Registers the command of the menu row "e-Fatura Portal".
void PortalKaydet();

} // namespace K_WebBrowserU

class TK_WebBrowserF : public TForm {
  Q_OBJECT
public:
  explicit TK_WebBrowserF(TComponent *AOwner = nullptr);
  ~TK_WebBrowserF() override;
  QString ClassName() const override { return QStringLiteral("TK_WebBrowserF"); }

  TDKFormHeader *DKFormHeader1 = nullptr;
  TPanel *PanelUst = nullptr;
  TButton *BtnGeri = nullptr;
  TButton *BtnIleri = nullptr;
  TButton *BtnYenile = nullptr;
  TEdit *EdtAdres = nullptr;
  TButton *BtnSayfayaGit = nullptr;
  TButton *BtnSecenekler = nullptr;
  TButton *BtnKapat = nullptr;
  TPopupMenu *PopupSecenekler = nullptr;
  TDkChromium2 *DkChromium1 = nullptr;
  TStatusBar *StatusBar1 = nullptr;

  // Where downloads are saved ("" = the user's download folder); the save dialog starts
  // there with the name the site suggests. Tests set it and answer the dialog.
  QString IndirmeKlasoru;
  // The file of the last finished download.
  QString SonIndirilen;

  // Opens the portal of the integrator and fills its login form; waits for the page at
  // most ABeklemeMs. Errors are ignored: the form is shown in every case.
  static TK_WebBrowserF *PortalAc(int AEntegrator, const K_WebBrowserU::TPortalGiris &AGiris,
                                  int ABeklemeMs = 30000);

  void SayfayaGit();
  void PdfYazdir();

protected:
  void keyPressEvent(QKeyEvent *AEvent) override;

private:
  void Olustur();
  void IndirmeIstendi(IDkWebIndirme &AIstek);
  void Durum(const QString &AText);
};

extern TK_WebBrowserF *K_WebBrowserF;
