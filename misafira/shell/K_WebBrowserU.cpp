/*
 * Shows a small browser window and uses it to open an integrator's web portal with the login form
 * already filled in. A menu command gathers the integrator number and the stored login; PortalAc
 * then brings up the form, starts its browser, loads the address and runs a fill script in the
 * page, in that order. Address and script are plain strings chosen by the integrator number, so
 * both switches must know the same numbers 1 to 3. Page events come back through callbacks wired
 * in Olustur and feed the status bar, the address edit and the downloads. K_WebBrowserF points at
 * the open form, and the destructor clears it.
 */
#include "misafira/shell/K_WebBrowserU.h"

#include "dklib/dkmailer/DkChromium2U.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/ProgramFolder.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/NewControl.h"
#include "platform/ui/StdCtrls.h"
#include "platform/win/Shell.h"

#include "dklib/core/data/DkAdConnectionU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/general/DkGenelU.h"
#include "platform/db/Fields.h"
#include "platform/ui/Clipbrd.h"
#include "misafira/shell/AnaFormU.h"
#include "misafira/shell/D_GenelU.h"
#include "misafira/shell/GenelU.h"
#include "dklib/controls/DkFormHeaderU.h"
#include "dklib/controls/DkGenelFormGoster.h"
#include "dklib/edoc/efatura/DkEFatura_OtelU.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QStandardPaths>

#include <memory>

#ifndef MISAFIRA_PORTAL_1
// A build can define any of these six hosts itself; the literal applies only where it does not.
// Each is written without a trailing slash, because PortalAdresi appends a path that begins with
// one.
#define MISAFIRA_PORTAL_1 "https://portal.dtp.example"
#endif
#ifndef MISAFIRA_PORTAL_1_TEST
#define MISAFIRA_PORTAL_1_TEST "https://portaltest.dtp.example"
#endif
#ifndef MISAFIRA_PORTAL_2
#define MISAFIRA_PORTAL_2 "https://portal.edm.example"
#endif
#ifndef MISAFIRA_PORTAL_2_TEST
#define MISAFIRA_PORTAL_2_TEST "https://portaltest.edm.example"
#endif
#ifndef MISAFIRA_PORTAL_3
#define MISAFIRA_PORTAL_3 "https://portal.izibiz.example"
#endif
#ifndef MISAFIRA_PORTAL_3_TEST
#define MISAFIRA_PORTAL_3_TEST "https://portaltest.izibiz.example"
#endif

TK_WebBrowserF *K_WebBrowserF = nullptr;

namespace {
// A text of the form through the program's translation.
QString WbCevir(const QString &AText) { return gDkZenvaraGenel ? gDkZenvaraGenel->_(AText) : AText; }
} // namespace

namespace K_WebBrowserU {

// Returns a reference into a static table, so an assignment through it changes the host for the
// rest of the run.
QString &PortalSunucusu(int AEntegrator, bool ATest) {
  static QString Sunucular[4][2] = {{QString(), QString()},
                                    {QStringLiteral(MISAFIRA_PORTAL_1), QStringLiteral(MISAFIRA_PORTAL_1_TEST)},
                                    {QStringLiteral(MISAFIRA_PORTAL_2), QStringLiteral(MISAFIRA_PORTAL_2_TEST)},
                                    {QStringLiteral(MISAFIRA_PORTAL_3), QStringLiteral(MISAFIRA_PORTAL_3_TEST)}};
  // Numbers outside 1..3 share row 0: 7 or -1 gives the empty pair instead of an index past the
  // table.
  const int I = AEntegrator >= 1 && AEntegrator <= 3 ? AEntegrator : 0;
  return Sunucular[I][ATest ? 1 : 0];
}

// Joins a host and the login path of the integrator. Integrator 2 without a marker file gives its
// live host followed by /EFaturaUI/Login.aspx.
QString PortalAdresi(int AEntegrator) {
  const QDir P(ProgramFolder());
  // One marker file is enough, and only its existence counts, not its content. The same flag then
  // picks the path, the ini key and the built-in host, so the three stay on the same side. It is
  // evaluated on each call, so adding or removing a file takes effect at the next opening.
  const bool Test = QFileInfo::exists(P.filePath(QStringLiteral("efatura_server.txt"))) ||
                    QFileInfo::exists(P.filePath(QStringLiteral("eirsaliye_server.txt")));
  QString Yol;
  switch (AEntegrator) {
  case 1:
    Yol = Test ? QStringLiteral("/login/index.html?returnUrl=/layouts/login.aspx") : QStringLiteral("/");
    break;
  case 2:
    Yol = Test ? QStringLiteral("/EFaturaUI21ea/Login.aspx") : QStringLiteral("/EFaturaUI/Login.aspx");
    break;
  case 3:
    Yol = QStringLiteral("/auth/login");
    break;
  default:
    // An unknown integrator leaves here with an empty address, before the ini file is looked at.
    return QString();
  }
  // The installation's own host (Settings/Kurulum.ini, [Portal] Entegrator<n> and
  // Entegrator<n>Test), else the one the program was built with.
  QString Sunucu;
  // A failure while reading leaves Sunucu empty, which selects the built-in host below, just as a
  // missing entry does.
  try {
    TMemIniFile Ini(ProgramFolder() + QStringLiteral("Settings/Kurulum.ini"));
    // For integrator 2 the key is Entegrator2, or Entegrator2Test in test mode. Trimming makes an
    // entry of blanks count as missing.
    Sunucu = Ini.ReadString(QStringLiteral("Portal"),
                            QStringLiteral("Entegrator%1%2").arg(AEntegrator).arg(Test ? QStringLiteral("Test") : QString()),
                            QString())
                 .trimmed();
  } catch (const Exception &) {
  }
  // Each Yol starts with a slash, so a host entered with one at its end would otherwise produce a
  // double slash.
  if (Sunucu.endsWith(QLatin1Char('/')))
    Sunucu.chop(1);
  return (Sunucu.isEmpty() ? PortalSunucusu(AEntegrator, Test) : Sunucu) + Yol;
}

// The statements run in order: the values have to be in the page before the last statement submits
// the form. An unknown integrator gives an empty script.
QString PortalDoldurmaBetigi(int AEntegrator, const TPortalGiris &AGiris) {
  using DkChromium2::JsLiteral;
  const auto Deger = [](const char *ASecici, const QString &AValue) {
    // The two-argument arg replaces both markers in one pass, so a password that contains %1 is
    // not mistaken for a marker. In the page, querySelector returns null for a missing element and
    // the assignment then throws, which ends the script before the submit.
    return QStringLiteral("document.querySelector(%1).value = %2;\n")
        .arg(JsLiteral(QString::fromLatin1(ASecici)), JsLiteral(AValue));
  };
  const auto Tikla = [](const char *ASecici) {
    return QStringLiteral("document.querySelector(%1).click();\n").arg(JsLiteral(QString::fromLatin1(ASecici)));
  };
  switch (AEntegrator) {
  case 1:
    // This page also wants the company code, and it is submitted by calling a function of its own
    // rather than by a click on a button.
    return Deger("#txtCorporateCode", AGiris.FirmaKodu) + Deger("#txtLoginName", AGiris.Kullanici) +
           Deger("#txtLoginPassword", AGiris.Sifre) + QStringLiteral("btnLogin_OnClick();\n");
  case 2:
    return Deger("#loginUserName", AGiris.Kullanici) + Deger("#loginPassword", AGiris.Sifre) + Tikla("#btnLogin");
  case 3:
    return Deger("#username", AGiris.Kullanici) + Deger("#password", AGiris.Sifre) + Tikla("#spnLoginSubmit");
  default:
    return QString();
  }
}

TPortalGiris PortalGirisOku() {
  TPortalGiris Giris;
  TDkZenvaraGenelCmp *G = gDkZenvaraGenel;
  // The order of the tests matters: D_Genel must be known to exist before its connection is asked.
  // The early return hands back three empty strings.
  if (!G || !D_Genel || !D_Genel->Ana_DB->Connected())
    return Giris;
  // The password deciphered with the mode the settings store it with.
  const std::unique_ptr<TDkAdQuery> Q(G->QueryCreate(
      D_Genel->Ana_DB,
      QStringLiteral("SELECT FIRMA_KODU, PORTAL_USER, ENDECRYPT(COALESCE(PORTAL_PWD, ''), -8) AS PORTAL_PWD "
                     "FROM EFATURA_AYAR"),
      true, G));
  // Only the row the query stands on after opening is read; further rows would be ignored.
  if (!Q->IsEmpty()) {
    Giris.FirmaKodu = Q->FieldByName(QStringLiteral("FIRMA_KODU"))->AsString();
    Giris.Kullanici = Q->FieldByName(QStringLiteral("PORTAL_USER"))->AsString();
    Giris.Sifre = Q->FieldByName(QStringLiteral("PORTAL_PWD"))->AsString();
  }
  return Giris;
}

void PortalKaydet() {
  // The command body runs when the menu row is chosen, not at registration, so the integrator and
  // the login are read afresh each time.
  MenuKomutuKaydet(QStringLiteral("YEFaturaPortal1"), [](TObject *) {
    // The browser's engine comes with its module: without it the portal cannot open.
    DkTarayiciModulGerekli();
    // 1. The integrator of the e-document component (1 without one); 4. the login data.
    int Entegrator = 1;
    TPortalGiris Giris;
    // Neither value is essential for opening the portal. If the integrator cannot be read, 1 stays
    // and the login remains empty; if only the login fails, the integrator already obtained is
    // kept.
    try {
      if (EFaturaOtel)
        Entegrator = static_cast<int>(EFaturaOtel->GetEntegrator());
      Giris = PortalGirisOku();
    } catch (...) {
    }
    TK_WebBrowserF::PortalAc(Entegrator, Giris);
  });
}

} // namespace K_WebBrowserU

TK_WebBrowserF::TK_WebBrowserF(TComponent *AOwner) : TForm(AOwner) {
  SetName(QStringLiteral("K_WebBrowserF"));
  SetCaption(QStringLiteral("e-Fatura Portal"));
  resize(1000, 700);
  Olustur();
  BeginLoading();
  EndLoading();
  // The workstation's size of the form.
  OnCreate = [this](TObject *) {
    if (gDkZenvaraGenel)
      gDkZenvaraGenel->FormBoyutlandirA(this);
  };
  // caFree makes closing destroy the form. That runs the destructor, which resets the global
  // pointer, so the next opening does not meet a stale one.
  OnClose = [](TObject *, TCloseAction &A) { A = caFree; };
}

TK_WebBrowserF::~TK_WebBrowserF() {
  // The comparison keeps the destruction of some other instance from clearing the pointer to the
  // form that is still registered.
  if (K_WebBrowserF == this)
    K_WebBrowserF = nullptr;
}

void TK_WebBrowserF::Olustur() {
  // The header stays hidden: it only names the form ("e-Fatura Portal") and has no menu item.
  DKFormHeader1 = new TDKFormHeader(this);
  DKFormHeader1->SetName(QStringLiteral("DKFormHeader1"));
  DKFormHeader1->SetParent(this);
  DKFormHeader1->SetAlign(alTop);
  DKFormHeader1->SetTitle(QStringLiteral("e-Fatura Portal"));
  DKFormHeader1->SetVisible(false);
  PanelUst = NewControl<TPanel>(this, this, "PanelUst", 0, 0, 1000, 34);
  PanelUst->SetAlign(alTop);
  PanelUst->SetCaption(QString());
  int X = 4;
  // Lays the buttons out from left to right: each call uses X as the left edge and moves it by the
  // width plus a gap of 4. The first three stand at 4, 68 and 132 and leave X at 196 for the
  // address edit, so the order of the calls is the order on screen.
  const auto Dugme = [&](TButton *&AButton, const char *AName, const QString &ACaption, int AWidth) {
    AButton = NewControl<TButton>(this, PanelUst, AName, X, 4, AWidth, 26);
    AButton->SetCaption(ACaption);
    X += AWidth + 4;
  };
  Dugme(BtnGeri, "BtnGeri", QStringLiteral("Geri"), 60);
  Dugme(BtnIleri, "BtnIleri", QStringLiteral("İleri"), 60);
  Dugme(BtnYenile, "BtnYenile", QStringLiteral("Yenile"), 60);
  EdtAdres = NewControl<TEdit>(this, PanelUst, "EdtAdres", X, 5, 548, 24);
  // The edit is 548 wide; 552 adds the same gap of 4, so the next button starts at 196 + 552 =
  // 748.
  X += 552;
  Dugme(BtnSayfayaGit, "BtnSayfayaGit", QStringLiteral("Sayfaya Git"), 80);
  Dugme(BtnSecenekler, "BtnSecenekler", QStringLiteral("Seçenekler"), 92);
  Dugme(BtnKapat, "BtnKapat", QStringLiteral("Kapat"), 60);

  StatusBar1 = NewControl<TStatusBar>(this, this, "StatusBar1", 0, 680, 1000, 20);
  StatusBar1->SetAlign(alBottom);
  StatusBar1->AddPanel(QString(), 600);
  StatusBar1->AddPanel(QString(), 300);

  DkChromium1 = NewControl<TDkChromium2>(this, this, "DkChromium1", 0, 34, 1000, 646);
  DkChromium1->SetAlign(alClient);
  DkChromium1->SetShowAlert(false);

  BtnGeri->OnClick = [this](TObject *) { DkChromium1->GoBack(); };
  BtnIleri->OnClick = [this](TObject *) { DkChromium1->GoForward(); };
  BtnYenile->OnClick = [this](TObject *) { DkChromium1->Reload(); };
  BtnSayfayaGit->OnClick = [this](TObject *) { SayfayaGit(); };
  BtnKapat->OnClick = [this](TObject *) { Close(); };
  connect(EdtAdres, &QLineEdit::returnPressed, this, [this] { SayfayaGit(); });

  auto *Menu = new QMenu(this);
  Menu->addAction(QStringLiteral("Yazdır"), this, [this] { DkChromium1->Print(); });
  Menu->addAction(QStringLiteral("Yazdır - (PDF)"), this, [this] { PdfYazdir(); });
  Menu->addAction(QStringLiteral("Show DevTools"), this, [this] { DkChromium1->DkShowDevTools(); });
  BtnSecenekler->setMenu(Menu);

  // The browser's context menu: a separator, "Yazdır - (PDF)", a separator, "Show DevTools".
  constexpr int cmPdf = DkChromium2::MENU_ID_USER_FIRST + 1, cmDevTools = DkChromium2::MENU_ID_USER_FIRST + 2;
  DkChromium1->ChromiumPopup()->OnBeforePopup = [this](TObject *) {
    TChromiumPopup *P = DkChromium1->ChromiumPopup();
    P->AddSeparator();
    P->AddItem(cmPdf, QStringLiteral("Yazdır - (PDF)"));
    P->AddSeparator();
    P->AddItem(cmDevTools, QStringLiteral("Show DevTools"));
  };
  // Reacts only to the two ids added in OnBeforePopup; other commands pass through untouched. Both
  // places must use the same constants.
  DkChromium1->ChromiumPopup()->OnCommand = [this](TObject *, int AId) {
    if (AId == cmPdf)
      PdfYazdir();
    else if (AId == cmDevTools)
      DkChromium1->DkShowDevTools();
  };
  // A load error is reported only for the portal's dashboard addresses.
  DkChromium1->OnLoadError = [](TObject *, int AErrorCode, const QString &AErrorText, const QString &AFailedUrl) {
    // Other addresses fail without a message. The same return covers a missing general component,
    // which is needed to show one.
    if (!AFailedUrl.contains(QLatin1String("wwwrootdashboard")) || !gDkZenvaraGenel)
      return;
    gDkZenvaraGenel->MesajBilgi(WbCevir(QStringLiteral("Sayfa yüklemedi!")) + QStringLiteral("\r\n") +
                                    WbCevir(QStringLiteral("Hata Kodu")) + QStringLiteral(" : ") +
                                    QString::number(AErrorCode) + QStringLiteral("\r\n") +
                                    WbCevir(QStringLiteral("Hata Mesajı")) + QStringLiteral(" : ") + AErrorText,
                                0);
  };
  // Text that a page script returns goes to the clipboard.
  DkChromium1->OnJSEvalMessage = [](TObject *, const QString &AText) { Clipboard()->SetAsText(AText); };

  // These handlers hang on the inner TChromium and its page, so they are attached when the control
  // announces that the browser was created, not while the form is being built.
  DkChromium1->OnChromiumCreated = [this](TObject *) {
    TChromium *C = DkChromium1->Chromium();
    C->OnStatusMessage = [this](TObject *, const QString &AValue) { Durum(AValue); };
    // F12 is kept from the page; its release opens the developer tools.
    C->OnPreKeyEvent = [this](TObject *, const TChromiumKeyEvent &AEvent, bool &AHandled) {
      // Press and release of F12 are both marked as handled, but only the release opens the tools.
      // A key held down repeats its press, so acting on the press would open them repeatedly.
      if (AEvent.WindowsKeyCode != VK_F12)
        return;
      AHandled = true;
      if (AEvent.Kind == DkChromium2::ketKeyUp)
        DkChromium1->DkShowDevTools();
    };
    // Without a page object the address edit does not follow the page and downloads are not taken
    // over; the status and key handlers above still work.
    if (IDkWebSayfa *P = C->Sayfa()) {
      // The address edit shows the main frame's address whenever the title changes.
      P->BaslikDegisince(this, [this](const QString &) { EdtAdres->SetText(DkChromium1->URL()); });
      P->IndirmeIstenince(this, [this](IDkWebIndirme &R) { IndirmeIstendi(R); });
    }
  };
}

void TK_WebBrowserF::Durum(const QString &AText) {
  if (StatusBar1->PanelCount() > 0)
    StatusBar1->Panels(0)->SetText(AText);
}

void TK_WebBrowserF::SayfayaGit() { DkChromium1->LoadURL(EdtAdres->Text()); }

void TK_WebBrowserF::PdfYazdir() {
  // The file name, ".pdf" by default; the page goes into it as a PDF.
  QFileDialog Dialog(this);
  Dialog.setObjectName(QStringLiteral("PdfDialog"));
  Dialog.setAcceptMode(QFileDialog::AcceptSave);
  Dialog.setNameFilter(QStringLiteral("PDF dosyaları (*.pdf *.PDF)"));
  Dialog.setDefaultSuffix(QStringLiteral("pdf"));
  // Cancelling the dialog ends the command before anything is sent to the page.
  if (ExecFileDialog(Dialog) != QDialog::Accepted || Dialog.selectedFiles().isEmpty())
    return;
  if (IDkWebSayfa *P = DkChromium1->Chromium()->Sayfa())
    P->PdfYazdir(Dialog.selectedFiles().first());
}

// Answers a download request in one of two ways: Iptal when the dialog is cancelled, otherwise
// Kabul with the chosen folder and name.
void TK_WebBrowserF::IndirmeIstendi(IDkWebIndirme &AIstek) {
  const QString Klasor = IndirmeKlasoru.isEmpty()
                             ? QStandardPaths::writableLocation(QStandardPaths::DownloadLocation)
                             : IndirmeKlasoru;
  // The save dialog, on the name the site suggests.
  QFileDialog Dialog(this);
  Dialog.setObjectName(QStringLiteral("IndirmeDialog"));
  Dialog.setAcceptMode(QFileDialog::AcceptSave);
  if (ExecFileDialog(Dialog, QDir(Klasor).filePath(AIstek.OnerilenAd())) != QDialog::Accepted ||
      Dialog.selectedFiles().isEmpty()) {
    AIstek.Iptal();
    Durum(WbCevir(QStringLiteral("Dosya indirme işlemi iptal edildi")));
    return;
  }
  const QFileInfo Hedef(Dialog.selectedFiles().first());
  // The callbacks capture the form but not AIstek, which is a reference valid for this call, while
  // progress is reported later.
  AIstek.Kabul(
      Hedef.absolutePath(), Hedef.fileName(), this,
      [this](qint64 AAlinan, qint64 AToplam) {
        // A total of 0 or less means that the size is not known; the test also prevents a division
        // by zero. With a known size, 512 of 2048 bytes gives 512 * 100 / 2048 = 25%, rounded
        // down; otherwise the plain byte count is shown.
        if (AToplam > 0)
          Durum(WbCevir(QStringLiteral("Dosya indiriliyor")) + QLatin1Char(' ') +
                QString::number(AAlinan * 100 / AToplam) + QLatin1Char('%'));
        else
          Durum(WbCevir(QStringLiteral("Dosya indiriliyor")) + QLatin1Char(' ') + QString::number(AAlinan) +
                QStringLiteral(" bytes received"));
      },
      [this](bool ATamam, const QString &ADosya) {
        // SonIndirilen changes only on success, so after a failed download it still names the
        // previous file. A failure shows the same text as a cancelled dialog.
        if (ATamam) {
          SonIndirilen = ADosya;
          Durum(WbCevir(QStringLiteral("Dosya indirme işlemi tamamlandı")));
          ShellExecuteEx(SonIndirilen, QString(), 1, QString());
        } else {
          Durum(WbCevir(QStringLiteral("Dosya indirme işlemi iptal edildi")));
        }
      });
}

void TK_WebBrowserF::keyPressEvent(QKeyEvent *AEvent) {
  // Enter on the form itself becomes Ctrl+M to the focused control.
  if ((AEvent->key() == Qt::Key_Return || AEvent->key() == Qt::Key_Enter) && AEvent->modifiers() == Qt::NoModifier) {
    // With no focused child the event goes to the base class as usual. When Ctrl+M has been sent,
    // the return keeps the original Enter from being processed a second time.
    if (QWidget *W = focusWidget(); W && W != this) {
      QKeyEvent CtrlM(QEvent::KeyPress, Qt::Key_M, Qt::ControlModifier);
      QCoreApplication::sendEvent(W, &CtrlM);
      return;
    }
  }
  TForm::keyPressEvent(AEvent);
}

TK_WebBrowserF *TK_WebBrowserF::PortalAc(int AEntegrator, const K_WebBrowserU::TPortalGiris &AGiris,
                                         int ABeklemeMs) {
  // 2. The browser form, titled "e-Fatura Portal", and its browser.
  Genel::FormAc(K_WebBrowserF);
  TK_WebBrowserF *F = K_WebBrowserF;
  if (!F)
    return nullptr;
  if (!F->isVisible())
    F->Show();
  // The steps build on each other: the cache name is given before the browser is initialised, and
  // the page must be loaded before the script can find its fields. An exception skips the
  // remaining steps, and the form is returned all the same.
  try {
    // The cache and cookies of the signed-in user.
    if (gDkZenvaraGenel && !gDkZenvaraGenel->LoginUserName.isEmpty())
      F->DkChromium1->CacheName(gDkZenvaraGenel->LoginUserName, false);
    F->DkChromium1->Initialized();
    // 3. The portal address; the wait ends also when the page never finishes.
    const QString Adres = K_WebBrowserU::PortalAdresi(AEntegrator);
    F->EdtAdres->SetText(Adres);
    // The wait is limited to ABeklemeMs, by default 30000 ms or 30 seconds. Running the script
    // without it would look for login fields that are not there yet.
    F->DkChromium1->LoadURLWait(Adres, ABeklemeMs);
    // 4. The login form filled; its failure is ignored.
    F->DkChromium1->ExecuteJavaScript(K_WebBrowserU::PortalDoldurmaBetigi(AEntegrator, AGiris));
  } catch (...) {
  }
  return F;
}
