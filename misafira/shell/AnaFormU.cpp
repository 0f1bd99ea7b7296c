/*
 * Builds the main window and drives the program's life: construction, start-up, sign-in, menu
 * rights, timers and the close. The constructor makes components, menu and panels; FormCreate then
 * creates the shared services; the first activation posts the message that opens the sign-in. A
 * completed sign-in applies the user's rights to the menu and posts the restore and backup check.
 * Menu items are tied to commands and rights by their names, so other libraries can register
 * commands without the shell knowing them. The services live in global pointers, which FormDestroy
 * clears before the form's members go.
 */
#include "misafira/shell/AnaFormU.h"

#include "dklib/ZenvaraSirketGenel/DkKPasswordU.h"
#include "dklib/controls/DKAboutU.h"
#include "dklib/controls/DkCalc.h"
#include "dklib/controls/DkCalcMainU.h"
#include "dklib/controls/DkFFormExtPopupU.h"
#include "dklib/controls/DkFormHeaderU.h"
#include "dklib/controls/DkFrameImageU.h"
#include "dklib/controls/DkInputMenuU.h"
#include "dklib/controls/DkPopupU.h"
#include "dklib/controls/DkSkinManagerU.h"
#include "dklib/controls/attach/DkDBDosya.h"
#include "dklib/controls/filter/K_FiltreFormU.h"
#include "dklib/controls/grid/DkGenelGrid.h"
#include "dklib/controls/grid/DkRxDBGridPopupU.h"
#include "dklib/controls/grid/K_DkRxDBGridGenelU.h"
#include "dklib/core/data/DkAdConnectionU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/data/ThreadStringListU.h"
#include "dklib/core/dbadmin/DKFBUtilU.h"
#include "dklib/core/dbadmin/DKIBYedekU.h"
#include "dklib/core/dbadmin/DkDBUpdateU.h"
#include "dklib/core/general/DkGenelU.h"
#include "dklib/core/general/DkMessagesU.h"
#include "dklib/core/general/DkStorageU.h"
#include "dklib/core/general/FileSearchU.h"
#include "dklib/core/general/SQLHelperU.h"
#include "dklib/core/log/EssExceptionClass.h"
#include "dklib/dkmailer/DkAnalyzerClient2U.h"
#include "dklib/dkmailer/DkHaberU.h"
#include "dklib/dkmailer/DkNotU.h"
#include "dklib/dkmailer/DkNotify.h"
#include "dklib/dkrapor/DkRaporU.h"
#include "dklib/edoc/common/DkEStateCustomerQueryOtelU.h"
#include "dklib/edoc/efatura/DkEFatura_OtelU.h"
#include "dklib/navigation/DkAraclar.h"
#include "dklib/navigation/DKAnaMenuDesktop2.h"
#include "dklib/navigation/K_PKFKisayolCubuguDesktop2U.h"
#include "dklib/navigation/K_PKFKisayolCubugu2U.h"
#include "dklib/navigation/DkChromeTabsU.h"
#include "dklib/navigation/K_PGMenuAramaU.h"
#include "dklib/navigation/DkProjeGenelFormU.h"
#include "dklib/navigation/DkProjeKisayolFormU.h"
#include "misafira/database/DatabaseScripts.h"
#include "misafira/shell/RaporVeriKaydiU.h"
#include "misafira/shell/F_DeleteLogU.h"
#include "misafira/shell/D_GenelU.h"
#include "misafira/shell/GenelU.h"
#include "misafira/shell/K_MesajU.h"
#include "misafira/shell/K_OzelAyarlarU.h"
#include "misafira/shell/K_PrgAyarU.h"
#include "misafira/shell/ProgramResimleriU.h"
#include "misafira/shell/ProgramSimgesiU.h"
#include "misafira/shell/RaporKatalogU.h"
#include "platform/db/Fields.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/ProgramEnd.h"
#include "platform/rtl/ProgramFolder.h"
#include "platform/rtl/YanIs.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/BalloonHint.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/ImgList.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/ToolEdit.h"
#include "platform/ui/TrayIcon.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Messages.h"
#include "platform/vcl/Screen.h"
#include "platform/vcl/Timer.h"
#include "platform/win/Registry.h"

#include <QGuiApplication>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLinearGradient>
#include <QRadialGradient>
#include <QPainter>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QUrl>
#include <QtMath>
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

// Set by the first instance constructed and cleared by that instance's destructor. Callbacks that
// may run outside the form's life test it before use.
TAnaF *AnaF = nullptr;

// When true, the notes are neither loaded nor saved and the items of the notes menu are hidden and
// disabled, so that two running copies do not write the same notes.
bool IkinciKopya = false;
// Stays true until WmProgramYukle has run nearly to its end. While it is true, each activation of
// the form posts the start-up message again.
bool ProgramYukleniyor = true;
// Set by the "-g" argument in YGSistemi. Once it is true, that method ends the program after the
// restore step, whether or not a database is connected.
bool GeriYuklemeIstegi = false;
bool SilmeOnayi = true;
// Shared by the two online timers: each skips its tick while this is true, and each clears it when
// its own work ends.
bool gOnlineIslemMesgul = false;
// The settings file of the slot whose report was started last through the report menu. The printer
// and copies events of the report engine read it, and an unhandled exception clears it.
QString SonRaporAyarDosyasi;

// FormCreate fills most of these and FormDestroy sets them back to null. The form owns those made
// with it as their owner; Integrator is made without one and has to be deleted by hand.
TK_FiltreFormF *gDkFiltreForm = nullptr;
TDkProjeGenelForm *gDkProjeGenel = nullptr;
TDkProjeKisayolForm *DkPKF = nullptr;
TDkHaber *gDkHaber = nullptr;
TIntegrator *Integrator = nullptr;
TDkEFatura_Otel *EFaturaOtel = nullptr;

QString ProgramBaslik() { return QStringLiteral("Dolmatek Misafira"); }
QString ProgramAdi() { return QStringLiteral("Misafira"); }
QString ProgramKodu() { return QStringLiteral("MISAFIRA"); }
QString ProgramSurumu() { return QStringLiteral(MISAFIRA_PROGRAM_VERSION); }

namespace {

// The registered menu commands by item name, in the order of registration.
QList<QPair<QString, TMenuKomutu>> &MenuKomutlari() {
  // A static inside the function is created at the first call, so a library may register commands
  // from its own static initialisation, whatever order the libraries are initialised in.
  static QList<QPair<QString, TMenuKomutu>> Komutlar;
  return Komutlar;
}

// A page of the help menu in the desktop's browser: an address with a scheme ("https:") as
// it stands, any other a file of the program folder (the help pages there), which is said
// to be missing when it is not there.
void YardimSayfasiAc(const QString &AAdres) {
  TDkZenvaraGenelCmp *G = gDkZenvaraGenel;
  if (!G)
    return;
  // A page that no program of the desktop takes is said so, with its place.
  const auto Ac = [G](const QString &AHedef, const QString &AGosterilen) {
    // The target that is opened and the text that is shown are separate, because a local page is
    // opened as a file address but named to the user by its path.
    if (!TDkGenelCmp::ShellExec(AHedef, QString()))
      G->MesajBilgi(G->_(QStringLiteral("Yardım sayfasını açacak bir program bulunamadı:")) + QLatin1Char(' ') +
                        AGosterilen,
                    1);
  };
  // At least two characters must stand before the colon. "https:" is therefore a scheme, while the
  // "C:" of a drive path is not and goes on to the file search.
  static const QRegularExpression Sema(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
  if (Sema.match(AAdres).hasMatch()) {
    Ac(AAdres, AAdres);
    return;
  }
  // The search ignores upper and lower case, so a help address still finds its page on a file
  // system that tells them apart.
  const QString Dosya = FindFileIgnoringCase(ProgramFolder(), AAdres);
  if (!QFileInfo(Dosya).isFile()) {
    G->MesajBilgi(G->_(QStringLiteral("Yardım sayfası bulunamadı:")) + QLatin1Char(' ') + Dosya, 1);
    return;
  }
  Ac(QUrl::fromLocalFile(Dosya).toString(), Dosya);
}

} // namespace

// A name that is registered again takes the new command but keeps its place in the list. Menu
// items already built learn of a new command only when KayitliKomutlariUygula runs;
// KayitliKomutuCalistir sees it at once.
void MenuKomutuKaydet(const QString &AItemName, TMenuKomutu AKomut) {
  for (auto &K : MenuKomutlari())
    if (K.first == AItemName) {
      K.second = std::move(AKomut);
      return;
    }
  MenuKomutlari().append({AItemName, std::move(AKomut)});
}

// A name registered with an empty function counts as not registered, just as it does when commands
// are run or applied to the menu.
bool KomutKayitli(const QString &AName) {
  for (const auto &K : std::as_const(MenuKomutlari()))
    if (K.first == AName && K.second)
      return true;
  return false;
}

// Runs a command by name, also one that has no menu item, such as "RezervasyonKontrolYenile". An
// unknown name does nothing and reports nothing, so a caller that must know asks KomutKayitli
// first.
void KayitliKomutuCalistir(const QString &AName, TObject *Sender) {
  for (const auto &K : std::as_const(MenuKomutlari()))
    if (K.first == AName && K.second) {
      K.second(Sender);
      return;
    }
}

namespace {

// The workstation settings in the store's order with their defaults.
struct TAyarVarsayilan {
  // A setting's key as the store names it; CreateComponents turns it into a QString.
  const char *Name;
  QString Value;
};

QList<TAyarVarsayilan> AyarIniVarsayilanlari() {
  // The values are texts in the form their readers expect: "True" or "False" for StrToBoolDef,
  // digits for StrToIntDef and "$" numbers for AyarRenk. A default in another form makes the
  // reader fall back to its own.
  return {
      {"OTOYEDEK", QStringLiteral("True")},
      {"YEDEKDIZIN", QStringLiteral("~/DK_YEDEK/Misafira")},
      {"YEDEKTURU", QStringLiteral("0")},
      {"PROGDIL", QStringLiteral("0")},
      {"DBCHARSET", QString()},
      {"DBCOLLATE", QString()},
      {"MESAJ_TIPI", QStringLiteral("2")},
      {"FORMHEADER_FONTCOLOR", QStringLiteral("$0037405D")},
      {"FORMHEADER_STARTCOLOR", QStringLiteral("$00D7D9E8")},
      {"FORMHEADER_ENDCOLOR", QStringLiteral("$003E456C")},
      {"BASLANGIC", QStringLiteral("0")},
      {"DIL", QStringLiteral("turkish")},
      {"SERVER", QStringLiteral("True")},
      {"NAVIGATOR_GIZLE", QStringLiteral("False")},
      {"FORMHEADER_GIZLE", QStringLiteral("False")},
      {"YARDIM_UYARI", QStringLiteral("False")},
      {"KIMLIKKULLAN", QStringLiteral("0")},
      {"KIMLIKYOL", QString()},
      {"XMLYOL", QString()},
      {"REZ_KAT", QStringLiteral("True")},
      {"OZEL_KOD_1", QStringLiteral("Özel Kod 1")},
      {"OZEL_KOD_2", QStringLiteral("Özel Kod 2")},
      {"OZEL_KOD_3", QStringLiteral("Özel Kod 3")},
      {"MisafirOZELKOD1", QStringLiteral("Özel Kod 1")},
      {"MisafirOZELKOD2", QStringLiteral("Özel Kod 2")},
      {"MisafirOZELKOD3", QStringLiteral("Özel Kod 3")},
      {"AKBS_KULLAN", QStringLiteral("False")},
      {"MENU_TIPI", QStringLiteral("1")},
      {"MDI_TURU", QStringLiteral("0")},
      {"PERF_KAYIT_SAYISI", QStringLiteral("False")},
      {"USTMENU", QStringLiteral("False")},
      {"CARI_GENEL_ARAMA", QString()},
      {"MISAFIR_GENEL_ARAMA", QString()},
      {"REZERVASYON_GENEL_ARAMA", QString()},
      // Without a default: the program server's link notices of a client workstation.
      {"SMESAJ", QString()},
  };
}

// An integer text of the settings; a leading "$" marks hexadecimal.
bool AyarRenk(const QString &AText, TColor &AColor) {
  // A text that is not a number leaves AColor untouched and returns false, so the caller can keep
  // its own colour. An empty setting takes this way too.
  int V = 0;
  if (!TryStrToInt(AText.trimmed(), V))
    return false;
  AColor = static_cast<TColor>(V);
  return true;
}

// The first command-line argument, lower-cased ("" without one).
QString IlkParametre() {
  // Entry 0 of the list is the program itself, so a list of size 1 means no argument. Lower case
  // makes "-G" and "-g" the same to the callers.
  const QStringList A = QCoreApplication::arguments();
  return A.size() > 1 ? A.at(1).toLower() : QString();
}

// The desktop picture behind the MDI children: the program's own night-blue gradient with
// a soft light at the top right, opaque (the desktop composes it with nothing under it).
// The vertical gradient is one colour a row: it is painted one pixel wide and each row
// filled with its pixel; the light is painted over the rows its circle reaches (below them
// its colour is fully transparent). The picture is the same as both painted over the whole.
// No text is drawn: it may be painted on any thread.
QImage MasaustuResmi() {
  QImage I(1024, 768, QImage::Format_RGB32);
  {
    // One pixel wide and as high as the picture, 768 rows, so the gradient is worked out 768 times
    // and not for each of the 1024 x 768 pixels.
    QImage Sutun(1, I.height(), QImage::Format_RGB32);
    QPainter S(&Sutun);
    QLinearGradient G(0, 0, 0, I.height());
    G.setColorAt(0, QColor(0x3E, 0x45, 0x6C));
    G.setColorAt(1, QColor(0x1E, 0x23, 0x3A));
    S.fillRect(Sutun.rect(), G);
    // The painter is ended before the rows are read, so its work on Sutun is finished.
    S.end();
    for (int Y = 0; Y < I.height(); ++Y) {
      // Both images are Format_RGB32, four bytes a pixel, which is what makes reading and writing
      // their rows as QRgb valid. Another format would need another copy.
      const QRgb Renk = reinterpret_cast<const QRgb *>(Sutun.constScanLine(Y))[0];
      QRgb *Satir = reinterpret_cast<QRgb *>(I.scanLine(Y));
      std::fill(Satir, Satir + I.width(), Renk);
    }
  }
  QPainter P(&I);
  // For the 1024 x 768 picture the centre is (870.4, 76.8) and the radius 614.4. The light thus
  // reaches down to 691.2, and the fill below covers 692 rows; the remaining 76 keep the plain
  // gradient.
  const QPointF Merkez(I.width() * 0.85, I.height() * 0.1);
  const qreal Yaricap = I.width() * 0.6;
  QRadialGradient Isik(Merkez, Yaricap);
  Isik.setColorAt(0, QColor(255, 255, 255, 46));
  Isik.setColorAt(1, QColor(255, 255, 255, 0));
  P.fillRect(QRect(0, 0, I.width(), qMin(I.height(), qCeil(Merkez.y() + Yaricap))), Isik);
  return I;
}

// The main form's handlers as the menu items and buttons call them.
template <void (TAnaF::*M)(TObject *)> TNotifyEvent Olay(TAnaF *F) {
  // The method is a template argument, so the lambda holds only the form pointer. The form must
  // outlive the component the handler is given to, which holds for components it owns.
  return [F](TObject *Sender) { (F->*M)(Sender); };
}

} // namespace

// Builds the visible parts only; what needs the settings file or the core component waits for
// FormCreate. The name is set first, and AnaF is set before any component is made, so code run
// during the building can already find the form.
TAnaF::TAnaF(TComponent *AOwner) : TForm(AOwner) {
  SetName(QStringLiteral("AnaF"));
  if (!AnaF)
    AnaF = this;
  SetFormStyle(fsMDIForm);
  resize(1024, 768);
  setMinimumSize(800, 600);
  // The order matters: the menu needs MainMenu1, the image lists and the services made here, and
  // the special-code panel is built inside PanelOZELKODU, which CreatePanels makes.
  CreateComponents();
  CreateMenu();
  CreatePanels();
  OzelKodPaneliniOlustur();
  BakiyePaneliniOlustur();
  // The components built above finish their set-up as loaded ones do.
  BeginLoading();
  EndLoading();
  // The form's own events are attached after the components are complete, so none of these
  // handlers runs on a half-built form.
  OnCreate = [this](TObject *Sender) { FormCreate(Sender); };
  OnActivate = [this](TObject *Sender) { FormActivate(Sender); };
  OnCloseQuery = [this](TObject *Sender, bool &CanClose) { FormCloseQuery(Sender, CanClose); };
  OnClose = [this](TObject *Sender, TCloseAction &Action) { FormClose(Sender, Action); };
  // Start-up and after-sign-in work arrives as posted messages, so it runs from the message loop
  // and not inside the event that asked for it.
  SetMessageHandler(WM_PROGRAMYUKLE, [this](TMessage &M) { WmProgramYukle(M); });
  SetMessageHandler(WM_OZELISLEMLER, [this](TMessage &M) { WmOzelIslemler(M); });
  SetMessageHandler(WM_ALERTWINDOW, [](TMessage &) {});
}

// Waits for the list thread, runs the destroy handler while the members still exist, and only then
// gives up the global pointer.
TAnaF::~TAnaF() {
  // The registered-user list thread uses the second core component: it ends first.
  if (JvThreadGIB)
    JvThreadGIB->wait();
  // The destroy handler uses the form's members: it runs here, before they go (the base
  // class would run it after them).
  Destroying();
  // Cleared so that the base class has no handler left to run a second time.
  OnDestroy = nullptr;
  // A form that never reached FormCreate has no services to release. CallGuarded keeps the call
  // apart from the rest of the destructor.
  if (FOlusturuldu)
    CallGuarded(this, [this] { FormDestroy(this); });
  if (AnaF == this)
    AnaF = nullptr;
}

void TAnaF::WndProc(TMessage &Message) { TForm::WndProc(Message); }

// Makes the non-menu parts of the form in dependency order. The names given here are more than
// labels: other code finds components through FindComponent, so a changed name breaks a lookup
// without a compile error.
void TAnaF::CreateComponents() {
  // The report designer's field lines (two thousand of them, plain data) are put together
  // on a thread of their own while the components before the report menu are made.
  const TYanIsSonucu<QStringList> RaporAlanlari(RaporAlanSatirlari);
  ImageList16 = new TImageList(this);
  ImageList16->SetName(QStringLiteral("ImageList16"));
  ImageList32 = new TImageList(this);
  ImageList32->SetName(QStringLiteral("ImageList32"));

  ImageMENU = new TDkFrameImage(this);
  ImageMENU->SetName(QStringLiteral("ImageMENU"));
  // The picture lies inside the viewport of the MDI area, so the child windows open above it;
  // lower() further down puts it beneath its siblings as well.
  ImageMENU->SetParent(MDIClient()->viewport());
  ImageMENU->SetAlign(alClient);
  // The desktop picture is painted on a thread of its own while the form is built; its
  // first paint (or the first ask for it) waits for it.
  ImageMENU->SetDk_BackgroundSource(
      [Resim = TYanIsSonucu<QImage>(MasaustuResmi)] { return Resim.Get(); });
  ImageMENU->SetDk_Active(true);
  ImageMENU->lower();
  {
    TPictureItem *Baslik = ImageMENU->Dk_Pictures().Add();
    Baslik->Name = QStringLiteral("ProgramBaslik");
    Baslik->Align = DkFrameImage::aiaSolAsagi;
    Baslik->Margin = {20, 0, 0, 20};
    Baslik->Text = ProgramBaslik();
    Baslik->Font.Name = QStringLiteral("Tahoma");
    Baslik->Font.Size = 26;
    Baslik->Font.Style = fsBold;
    Baslik->Font.Color = clWhite;
    // The logo entry is made without a picture. WmProgramYukle finds it again by the name
    // "FirmaLogo" and fills it once the file database is open.
    TPictureItem *Logo = ImageMENU->Dk_Pictures().Add();
    Logo->Name = QStringLiteral("FirmaLogo");
    Logo->Align = DkFrameImage::aiaSagAsagi;
    Logo->Margin = {0, 0, 20, 20};
  }

  DKFormHeader1 = new TDKFormHeader(this);
  DKFormHeader1->SetName(QStringLiteral("DKFormHeader1"));
  DKFormHeader1->SetParent(this);
  DKFormHeader1->SetVisible(false);
  // The same three numbers are the FORMHEADER_ defaults of the settings. This hidden header is
  // also where AssignFormHeader takes a colour from when a setting cannot be read.
  DKFormHeader1->SetTitleFontColor(ColorToQColor(0x0037405D));
  DKFormHeader1->SetStartColor(ColorToQColor(0x00D7D9E8));
  DKFormHeader1->SetEndColor(ColorToQColor(0x003E456C));

  MainMenu1 = new TMainMenu(this);
  MainMenu1->SetName(QStringLiteral("MainMenu1"));

  // The tab strip fills the top panel left of the menu search button; it runs the main
  // menu's shortcuts while the form shows no menu bar.
  PanelTab = new TPanel(this);
  PanelTab->SetName(QStringLiteral("PanelTab"));
  PanelTab->SetParent(this);
  PanelTab->SetCaption(QString());
  PanelTab->SetBevelOuter(bvNone);
  PanelTab->SetAlign(alTop);
  PanelTab->SetHeight(28);
  PanelGenelMenuArama = new TPanel(this);
  PanelGenelMenuArama->SetName(QStringLiteral("PanelGenelMenuArama"));
  PanelGenelMenuArama->SetParent(PanelTab);
  PanelGenelMenuArama->SetCaption(QString());
  PanelGenelMenuArama->SetBevelOuter(bvNone);
  PanelGenelMenuArama->SetAlign(alRight);
  PanelGenelMenuArama->SetWidth(300);
  BtnGenelMenuArama = new TButton(this);
  BtnGenelMenuArama->SetName(QStringLiteral("BtnGenelMenuArama"));
  BtnGenelMenuArama->SetParent(PanelGenelMenuArama);
  BtnGenelMenuArama->SetCaption(QStringLiteral("Genel Menü Arama"));
  BtnGenelMenuArama->SetTabStop(false);
  BtnGenelMenuArama->SetAlign(alClient);
  BtnGenelMenuArama->OnClick = [this](TObject *) { TGenelArama::Execute(BtnGenelMenuArama, MainMenu1); };
  DkSmartTabs1 = new TDkChromeTabs(this);
  DkSmartTabs1->SetName(QStringLiteral("DkSmartTabs1"));
  DkSmartTabs1->SetParent(PanelTab);
  DkSmartTabs1->SetAlign(alClient);
  // The strip gets the menu object while it is still empty; CreateMenu fills the same object
  // later.
  DkSmartTabs1->SetMainMenu(MainMenu1);

  HeaderControlMenu = new THeaderControl(this);
  HeaderControlMenu->SetName(QStringLiteral("HeaderControlMenu"));
  HeaderControlMenu->SetParent(this);
  HeaderControlMenu->SetAlign(alBottom);
  {
    THeaderSection *Kullanici = HeaderControlMenu->Sections()->Add();
    Kullanici->SetText(QStringLiteral("Kullanıcı :"));
    Kullanici->SetWidth(300);
  }
  HeaderControlMenu->OnSectionClick = [this](THeaderControl *Sender, THeaderSection *) {
    HeaderControlMenuSectionClick(Sender);
  };

  // The hints are given by position, so their order has to follow the buttons of the navigator:
  // first, previous, next, last, insert, delete, edit, post, cancel, refresh.
  const QStringList Ipuclari{QStringLiteral("İlk kayıt"),
                             QStringLiteral("Önceki kayıt"),
                             QStringLiteral("Sonraki kayıt"),
                             QStringLiteral("Son kayıt"),
                             QStringLiteral("Yeni kayıt ekle"),
                             QStringLiteral("Aktif kaydı sil"),
                             QStringLiteral("Aktif kayıtta düzenleme yap"),
                             QStringLiteral("Kaydet"),
                             QStringLiteral("Düzenlemeyi iptal et"),
                             QStringLiteral("Kaydı yenile")};
  // The loop walks over the addresses of the two members, so each new navigator lands in its own
  // field. Both stay hidden; FormCreate hands them to the core component.
  for (TDBNavigator **N : {&Navigator32, &Navigator16}) {
    *N = new TDBNavigator(this);
    (*N)->SetParent(this);
    (*N)->SetVisible(false);
    (*N)->SetHints(Ipuclari);
  }
  Navigator32->SetName(QStringLiteral("Navigator32"));
  Navigator16->SetName(QStringLiteral("Navigator16"));

  ActionList1 = new TActionList(this);
  ActionList1->SetName(QStringLiteral("ActionList1"));
  // Each action joins ActionList1, the list FormCreate passes to the core component. An action
  // made outside this helper would be missing there.
  auto Eylem = [this](const QString &AName, const QString &ACaption, const QString &AShortCut) {
    auto *A = new TAction(this);
    A->SetName(AName);
    A->SetCaption(ACaption);
    A->SetShortCut(TextToShortCut(AShortCut));
    A->SetActionList(ActionList1);
    return A;
  };
  PencereYoneticisi = Eylem(QStringLiteral("PencereYoneticisi"), QStringLiteral("Pencere Yöneticisi"),
                            QStringLiteral("Alt+A"));
  PencereYoneticisi->OnExecute = Olay<&TAnaF::PencereYoneticisiExecute>(this);
  SekmeDegistir = Eylem(QStringLiteral("SekmeDegistir"), QStringLiteral("Sekme Değiştir (Filtreleme, (Filtreleme 2)"),
                        QStringLiteral("Alt+S"));
  HizliArama = Eylem(QStringLiteral("HizliArama"), QStringLiteral("Hızlı Arama"), QStringLiteral("Ctrl+Space"));
  HizliArama->OnExecute = [](TObject *) {};

  JvBalloonHint1 = new TBalloonHint(this);
  JvBalloonHint1->SetName(QStringLiteral("JvBalloonHint1"));
  JvBalloonHint1->SetTitle(ProgramBaslik());

  FileSearch1 = new TFileSearch(this);
  FileSearch1->SetName(QStringLiteral("FileSearch1"));

  FSAyar = new TDkStorage(this);
  FSAyar->SetName(QStringLiteral("FSAyar"));
  // The defaults go in before the store has a file name, which FormCreate sets. A setting
  // therefore has a value even when the file lacks it or does not exist yet.
  for (const TAyarVarsayilan &V : AyarIniVarsayilanlari())
    FSAyar->SetStoredValue(QString::fromLatin1(V.Name), V.Value);

  ImageFIRMA_LOGO = new TImage(this);
  ImageFIRMA_LOGO->SetName(QStringLiteral("ImageFIRMA_LOGO"));
  ImageFIRMA_LOGO->SetParent(this);
  ImageFIRMA_LOGO->SetVisible(false);

  StrHolder1 = new TJvMultiStringHolder(this);
  StrHolder1->SetName(QStringLiteral("StrHolder1"));
  // The lists are reached by name later. The countries and the mandatory guest columns are filled
  // at once, while "RaporAyarlari" gets its lines in RaporMenusuOlustur.
  for (const char *L : {"RaporAyarlari", "Yardim", "Ulkeler", "MisafirZorunluAlan"}) {
    TStringList *Liste = StrHolder1->Add(QString::fromLatin1(L))->Strings();
    if (qstrcmp(L, "Ulkeler") == 0)
      Liste->Assign(UlkeSatirlari());
    else if (qstrcmp(L, "MisafirZorunluAlan") == 0)
      Liste->Assign(MisafirZorunluAlanSatirlari());
  }

  DkPopupDBNav = new TDkPopup(this);
  DkPopupDBNav->SetName(QStringLiteral("DkPopupDBNav"));

  DkKPassword1 = new TDkKPassword(this);
  DkKPassword1->SetName(QStringLiteral("DkKPassword1"));
  DkKPassword1->VarsayilanAyarlar.ServerPort = QStringLiteral("3060");
  DkKPassword1->VarsayilanAyarlar.GuncellemePortu = QStringLiteral("3061");
  // A workstation counts as the server until the sign-in settings say otherwise. Copying the
  // defaults to GelenAyarlarData gives code that tests ServerCalisma before a sign-in a defined
  // answer.
  DkKPassword1->VarsayilanAyarlar.ServerCalisma = true;
  DkKPassword1->VarsayilanAyarlar.SifremiHatirla = false;
  DkKPassword1->VarsayilanAyarlar.OtoGizlen = false;
  DkKPassword1->GelenAyarlarData = DkKPassword1->VarsayilanAyarlar;
  DkKPassword1->AfterExecute = [this](TObject *Sender, int AResult) { DkKPassword1AfterExecute(Sender, AResult); };
  DkKPassword1->OnCancel = [this](TObject *Sender) { DkKPassword1Cancel(Sender); };
  DkKPassword1->OnOk = [this](TKPasswordData &Data) { DkKPassword1Ok(Data); };
  DkKPassword1->OnClientUserControlEvent = [this](const QString &U, const QString &P, QString &B, QString &Y) {
    DkKPassword1ClientUserControlEvent(U, P, B, Y);
  };
  DkKPassword1->OnClientState = [this](int State) { DkKPassword1ClientState(State); };
  DkKPassword1->OnTCPMessage = [this](const QString &M) { DkKPassword1TCPMessage(M); };

  DkRapor = new TDkRapor(this);
  DkRapor->SetName(QStringLiteral("DkRapor"));
  DkRapor->OnGetDataSet = [this](TObject *Sender, const QString &DataStr, TDataSet *&Gdataset) {
    DkRaporGetDataSet(Sender, DataStr, Gdataset);
  };
  // Takes the field lines started on the other thread at the top of this method. It has to follow
  // the creation of DkRapor and StrHolder1, since the report set-up writes to both.
  RaporMenusuOlustur(RaporAlanlari.Get());
  GridMenuleriniOlustur();

  // The grid settings form and the grids' popup service of the program, made when the
  // first grid asks for it.
  SetDkRxDBGridPopupMaker([F = QPointer<TAnaF>(this)] {
    // The maker stays registered beyond the form's life. The QPointer turns null when the form is
    // destroyed, and a grid asking afterwards gets no popup service.
    if (!F)
      return;
    F->DkRxDBGridPopup1 = new TDkRxDBGridPopup(F);
    F->DkRxDBGridPopup1->SetName(QStringLiteral("DkRxDBGridPopup1"));
    // The rights were applied to the menu perhaps long before the first grid appeared, so they are
    // applied once more to what has just been made.
    F->GridYetkiAyarla();
  });

  DkNotify1 = new TDkNotify(this);
  DkNotify1->SetName(QStringLiteral("DkNotify1"));
  DkNotify1->SetNotifyWidth(300);
  DkNotify1->SetNotifyHeight(150);
  DkNotify1->StartColor = 0xFF8000;
  DkNotify1->EndColor = 0xFFFF80;
  DkNotify1->OnDkNotifyClick = [this](TObject *Sender, const QString &ID) { DkNotify1DkNotifyClick(Sender, ID); };

  DkNot1 = new TDkNot(this);
  DkNot1->SetName(QStringLiteral("DkNot1"));
  // The notes stay off until WmProgramYukle has given them their folder and the core component and
  // has loaded them.
  DkNot1->SetActive(false);
  DkNot1->SetParentForm(this);

  DkCalc1 = new TDkCalc(this);
  DkCalc1->SetName(QStringLiteral("DkCalc1"));

  DkAraclar1 = new TDkAraclar(this);
  DkAraclar1->SetName(QStringLiteral("DkAraclar1"));
  {
    const struct {
      const char *Caption, *ShortCut;
      int Image;
    } Araclar[] = {{"Doküman Şablonları", "Ctrl+F10", 142},
                   {"Saat", "Ctrl+F11", 143},
                   {"Hesap Makinesi", "Ctrl+F12", 144},
                   {"Dil Editörü", "", 145}};
    for (const auto &A : Araclar) {
      // Add returns a reference to the new entry, which is then filled in place. The tool without
      // a shortcut gets an empty text.
      TAraclarItem &I = DkAraclar1->Sabitler.Add();
      I.Caption = QString::fromUtf8(A.Caption);
      I.Hint = I.Caption;
      I.ShortCut = QString::fromLatin1(A.ShortCut);
      I.ImageIndex = A.Image;
    }
  }
  DkAraclar1->OnTnmClick = [this](TObject *S) { DkAraclar1TnmClick(S); };
  DkExtPopup1 = new TDkFFormExtPopup(this);
  DkExtPopup1->SetName(QStringLiteral("DkExtPopup1"));
  DKAbout1 = new TDKAbout(this);
  DKAbout1->SetName(QStringLiteral("DKAbout1"));

  DKIBYedek1 = new TDKIBYedek(this);
  DKIBYedek1->SetName(QStringLiteral("DKIBYedek1"));
  DKIBYedek1->DBUzanti = QStringLiteral("FDB");
  DKFBUtil1 = new TDKFBUtil(this);
  DKFBUtil1->SetName(QStringLiteral("DKFBUtil1"));
  // The data module is expected before the form. Without it the utility simply has no database.
  if (D_Genel)
    DKFBUtil1->SetDatabase(D_Genel->Ana_DB);
  DKFBUtil1->OnODSServer = Olay<&TAnaF::DKFBUtil1ODSServer>(this);
  DKFBUtil1->OnODSClient = Olay<&TAnaF::DKFBUtil1ODSClient>(this);

  PopupTray = new TPopupMenu(this);
  PopupTray->SetName(QStringLiteral("PopupTray"));
  // The handlers of the tray items are attached further down, after the icon itself is made.
  ProgramiAc1 = AddItem(PopupTray->Items(), QStringLiteral("ProgramiAc1"), QStringLiteral("Programı Göster"));
  ProgramGizle1 = AddItem(PopupTray->Items(), QStringLiteral("ProgramGizle1"), QStringLiteral("Programı Gizle"));
  AddItem(PopupTray->Items(), QStringLiteral("N_Tray1"), QStringLiteral("-"));
  ProgramiKapat1 = AddItem(PopupTray->Items(), QStringLiteral("ProgramiKapat1"), QStringLiteral("Programı Kapat"));
  // The program's icon on the window and in the tray: the application's when the start set
  // it (its pictures drawn once for every window), else one of its own.
  if (QGuiApplication::windowIcon().isNull())
    setWindowIcon(ProgramSimgesi());
  RxTrayIcon1 = new TRxTrayIcon(this);
  RxTrayIcon1->SetName(QStringLiteral("RxTrayIcon1"));
  RxTrayIcon1->SetIcon(windowIcon());
  RxTrayIcon1->SetHint(ProgramBaslik());
  RxTrayIcon1->SetPopupMenu(PopupTray);
  // The icon shows only while the program is hidden; YGizleClick switches it on.
  RxTrayIcon1->SetActive(false);
  RxTrayIcon1->OnDblClick = [this](TObject *Sender) { RxTrayIcon1DblClick(Sender); };
  ProgramiAc1->OnClick = [this](TObject *Sender) { ProgramiAc1Click(Sender); };
  ProgramGizle1->OnClick = [this](TObject *Sender) { YGizleClick(Sender); };
  ProgramiKapat1->OnClick = [this](TObject *Sender) { ProgramiKapat1Click(Sender); };

  // Makes each timer switched off, so no tick can arrive while the form is being built. FormCreate
  // starts the three periodic ones, and TimerGizle is started only by the start action of the
  // workstation.
  auto Zamanlayici = [this](const QString &AName, int AInterval, void (TAnaF::*AOnTimer)(TObject *)) {
    auto *T = new TTimer(this);
    T->SetName(AName);
    T->SetEnabled(false);
    T->SetInterval(AInterval);
    if (AOnTimer)
      T->SetOnTimer([this, AOnTimer](TObject *Sender) { (this->*AOnTimer)(Sender); });
    return T;
  };
  // One tick a minute, which is what lets TimerGENELTimer count its reminder periods in ticks.
  TimerGENEL = Zamanlayici(QStringLiteral("TimerGENEL"), 60000, &TAnaF::TimerGENELTimer);
  TimerOnlineOtelRzv_KontrolEt = Zamanlayici(QStringLiteral("TimerOnlineOtelRzv_KontrolEt"), 60000,
                                             &TAnaF::TimerOnlineOtelRzv_KontrolEtTimer);
  TimerOtelPrg_Musaitlik =
      Zamanlayici(QStringLiteral("TimerOtelPrg_Musaitlik"), 10000, &TAnaF::TimerOtelPrg_MusaitlikTimer);
  // Works as a single shot: its handler switches it off before hiding the form.
  TimerGizle = Zamanlayici(QStringLiteral("TimerGizle"), 1000, &TAnaF::TimerGizleTimer);
}

// Loads the update blocks of the file database or of the hotel database, as ADosya says. Each call
// makes a new holder under a fixed name; the form owns it, so the caller need not delete it.
TJvMultiStringHolder *TAnaF::GuncellemeBloklari(bool ADosya) {
  auto *H = new TJvMultiStringHolder(this);
  H->SetName(ADosya ? QStringLiteral("StrDosya_FB") : QStringLiteral("StrAna_FB"));
  H->LoadFromText(ADosya ? DatabaseScripts::DosyaUpdateBlocksText() : DatabaseScripts::AnaUpdateBlocksText());
  return H;
}

// A hidden memo owned by the form. AppEvents1Exception puts the lines of the error list into a
// memo of this name.
TMemo *TAnaF::HataMemosu() {
  auto *M = new TMemo(this);
  M->SetName(QStringLiteral("MemoHATA"));
  M->SetParent(this);
  M->SetVisible(false);
  return M;
}

// AName is the item's identity: command registration, the rights table, the card checks and the
// shortcut bars find the item by it. Without AClick the item has no command, and MenuYetkiAyarla
// hides it unless a library registers one.
TMenuItem *TAnaF::AddItem(TMenuItem *AParent, const QString &AName, const QString &ACaption,
                          void (TAnaF::*AClick)(TObject *), int ATag) {
  auto *I = new TMenuItem(this);
  I->SetName(AName);
  I->SetCaption(ACaption);
  I->SetTag(ATag);
  if (AClick)
    I->OnClick = [this, AClick](TObject *Sender) { (this->*AClick)(Sender); };
  AParent->Add(I);
  return I;
}

// Builds the whole menu, then applies the registered commands and last the pictures. Items the
// form must reach later are kept in members; the others are found by name.
void TAnaF::CreateMenu() {
  TMenuItem *Kok = MainMenu1->Items();
  // A short form for items without a handler of the shell. Names are plain Latin text, while
  // captions are read as UTF-8 because they hold Turkish letters.
  auto Ekle = [this](TMenuItem *AParent, const char *AName, const char *ACaption, int ATag = 0) {
    return AddItem(AParent, QString::fromLatin1(AName), QString::fromUtf8(ACaption), nullptr, ATag);
  };
  // Most items open forms of the libraries above the shell: those libraries register their
  // commands by the item's name; an item nobody registered stays without a command.
  // Rezervasyon.
  YRezervasyon1 = AddItem(Kok, QStringLiteral("YRezervasyon1"), QStringLiteral("Rezervasyon"), nullptr, 2);
  YMisafir1 = AddItem(YRezervasyon1, QStringLiteral("YMisafir1"), QStringLiteral("Misafir"));
  YMisafirKayit1 = AddItem(YMisafir1, QStringLiteral("YMisafirKayit1"), QStringLiteral("Misafir Kayıt"));
  Ekle(YMisafir1, "YMisafirListesi1", "Misafir Listesi", 66);
  YRezervasyonAlt1 = AddItem(YRezervasyon1, QStringLiteral("YRezervasyonAlt1"), QStringLiteral("Rezervasyon"));
  YRezervasyonKayit1 =
      AddItem(YRezervasyonAlt1, QStringLiteral("YRezervasyonKayit1"), QStringLiteral("Yeni Rezervasyon Kaydı"));
  Ekle(YRezervasyonAlt1, "YOtelRaporu1", "Otel Raporu", 66);
  YRezervasyonKontrolRaporu1 =
      AddItem(YRezervasyonAlt1, QStringLiteral("YRezervasyonKontrolRaporu1"), QStringLiteral("Rezervasyon Kontrol"),
              &TAnaF::YRezervasyonKontrolRaporu1Click);
  Ekle(YRezervasyonAlt1, "YRezervasyonListesi1", "Rezervasyon Listesi", 66);
  Ekle(YRezervasyonAlt1, "YRezervasyonCizelgesi1", "Rezervasyon Çizelgesi", 66);
  Ekle(YRezervasyonAlt1, "YRezerveOlanlar1", "Rezerve Olanlar", 66);
  Ekle(YRezervasyonAlt1, "YMevcutKonaklayanlar1", "Mevcut Konaklayanlar", 66);
  Ekle(YRezervasyonAlt1, "YCikisYapmayanMusteriler1", "Çıkış Yapmayan Müşteriler", 66);
  Ekle(YRezervasyon1, "YMaliGunlukMusteriListesi1", "Mali Günlük Müşteri Listesi", 66);
  Ekle(YRezervasyon1, "YOtelde1", "Otelde Kalanlar ve XML Raporu", 66);
  Ekle(YRezervasyon1, "YGirisVeGecelemeRaporu1", "Giriş Ve Geceleme Raporu", 66);
  Ekle(YRezervasyon1, "YGunlukDolulukListesi1", "Günlük Doluluk Listesi", 66);
  Ekle(YRezervasyon1, "YForecastRaporu1", "Forecast Raporu", 66);
  Ekle(YRezervasyon1, "YFaturaRaporu1", "Fatura Raporu", 66);
  // Cari.
  YCari1 = Ekle(Kok, "YCari1", "Cari", 2);
  YCariIslemleri1 = Ekle(YCari1, "YCariIslemleri1", "Cari İşlemleri");
  Ekle(YCariIslemleri1, "YCariKayit1", "Cari Kayıt");
  Ekle(YCariIslemleri1, "YCariListe1", "Cari Listesi", 66);
  Ekle(YCariIslemleri1, "YCariHareketGirisi1", "Cari Hareket Girişi");
  Ekle(YCariIslemleri1, "YCariHareketListesi1", "Cari Hareket Listesi", 66);
  Ekle(YCariIslemleri1, "YHareketIslemRaporu1", "Cari İşlem Raporu", 66);
  Ekle(YCariIslemleri1, "YCariBakiyeListesi1", "Cari Bakiye Listesi", 66);
  Ekle(YCariIslemleri1, "YCariGrupKayit1", "Cari Grup Kayıt");
  // Kept in a local variable because only its own items need it here; the rights code finds
  // "YCekSenet1" by name.
  TMenuItem *CekSenet = Ekle(YCari1, "YCekSenet1", "Çek / Senet");
  Ekle(CekSenet, "YCekSenetGirisi1", "Çek / Senet Girişi");
  Ekle(CekSenet, "YCekSenetListesi1", "Çek / Senet Listesi", 66);
  Ekle(CekSenet, "YCekSenetIslemleri1", "Çek / Senet İşlemleri");
  // Kasa.
  YKasa1 = Ekle(Kok, "YKasa1", "Kasa", 2);
  Ekle(YKasa1, "YKasaHareketGirisi1", "Kasa Hareket Girişi");
  Ekle(YKasa1, "YKasaHareketRaporu1", "Kasa Hareket Raporu", 66);
  Ekle(YKasa1, "YGunlukKasaRaporu1", "Günlük Kasa Raporu", 66);
  Ekle(YKasa1, "YKasaGrupKayit1", "Kasa Grup Kayıt");
  // Banka.
  YBanka1 = AddItem(Kok, QStringLiteral("YBanka1"), QStringLiteral("Banka"), nullptr, 2);
  Ekle(YBanka1, "YBankaHareketGirisi1", "Banka Hareket Girişi");
  Ekle(YBanka1, "YBankaKaydi1", "Banka Kaydı");
  Ekle(YBanka1, "YBankaTransferi1", "Banka Transferi");
  Ekle(YBanka1, "YBankaKasaTransferi1", "Banka-Kasa Transferi");
  YPosHesapTablosu1 = AddItem(YBanka1, QStringLiteral("YPosHesapTablosu1"), QStringLiteral("Pos Hesap Tablosu"));
  TMenuItem *BankaRaporlar = Ekle(YBanka1, "YBankaRaporlar1", "Raporlar");
  Ekle(BankaRaporlar, "YBankaHareketRaporu1", "Banka Hareket Raporu", 66);
  Ekle(BankaRaporlar, "YBankaLikitAkisi1", "Banka Likit Akışı", 66);
  Ekle(BankaRaporlar, "YBankaBakiyelerListesi1", "Banka Bakiyeler Listesi", 66);
  Ekle(BankaRaporlar, "YPosveProvizyonRaporu1", "Pos ve Provizyon Raporu", 66);
  // e-Fatura.
  YEFatura = Ekle(Kok, "YEFatura", "e-Fatura", 2);
  Ekle(YEFatura, "YEFaturaGonderimi1", "e-Fatura Gönderimi");
  Ekle(YEFatura, "YEFaturaDurumSorgula1", "e-Fatura Durum Sorgula");
  Ekle(YEFatura, "YGonderilmisEFaturalar1", "Gönderilmiş e-Faturalar", 66);
  Ekle(YEFatura, "YEFaturaPortal1", "e-Fatura Portal");
  Ekle(YEFatura, "YEFaturaAyarlari1", "e-Fatura Ayarları");
  // Oda Yönetimi: its cards come from the front office.
  YOdaYonetimi1 = AddItem(Kok, QStringLiteral("YOdaYonetimi1"), QStringLiteral("Oda Yönetimi"), nullptr, 2);
  YOdaKayit1 = AddItem(YOdaYonetimi1, QStringLiteral("YOdaKayit1"), QStringLiteral("Oda Kayıt"));
  YOdaTipTanimlari1 = AddItem(YOdaYonetimi1, QStringLiteral("YOdaTipTanimlari1"), QStringLiteral("Oda Tip Tanımları"));
  Ekle(YOdaYonetimi1, "YAcentaKayit1", "Turizm Şirketi Kayıt");
  TMenuItem *Kayip = Ekle(YOdaYonetimi1, "YKayipEsya2", "Kayıp Eşya");
  Ekle(Kayip, "YKayipEsyaKayit1", "Kayıp Eşya");
  Ekle(Kayip, "YKayipEsyaRaporu1", "Kayıp Eşya Raporu", 66);
  TMenuItem *Sikayet = Ekle(YOdaYonetimi1, "YSikayetveAriza1", "Şikayet ve Arıza");
  Ekle(Sikayet, "YSikayetveArizaKayit1", "Şikayet ve Arıza Kaydı");
  Ekle(Sikayet, "YSikayetListesi1", "Şikayet Listesi", 66);
  // SMS: the separate SMS program, and the bulk SMS form.
  YSMS1 = AddItem(Kok, QStringLiteral("YSMS1"), QStringLiteral("SMS"), nullptr, 2);
  AddItem(YSMS1, QStringLiteral("YTekSMSGonder1"), QStringLiteral("Tek SMS Gönder"), &TAnaF::YTekSMSGonder1Click);
  Ekle(YSMS1, "YTopluSMSGonder1", "Toplu SMS Gönder");
  AddItem(YSMS1, QStringLiteral("YKontrolBilgisiAl1"), QStringLiteral("Kontör Bilgisi Al"),
          &TAnaF::YKontrolBilgisiAl1Click);
  AddItem(YSMS1, QStringLiteral("YTopluSMSIletimRaporuAl1"), QStringLiteral("Toplu SMS İletim Raporu Al"),
          &TAnaF::YTopluSMSIletimRaporuAl1Click);
  AddItem(YSMS1, QStringLiteral("YSMSKullaniciHesabi1"), QStringLiteral("SMS Kullanıcı Hesabı"),
          &TAnaF::YSMSKullaniciHesabi1Click);
  // Yetkili.
  YYetkili1 = AddItem(Kok, QStringLiteral("YYetkili1"), QStringLiteral("Yetkili"), nullptr, 2);
  YOturumuKapat1 = AddItem(YYetkili1, QStringLiteral("YOturumuKapat1"), QStringLiteral("Oturumu Kapat"),
                           &TAnaF::YOturumuKapat1Click);
  Ekle(YYetkili1, "YSilinenKayitLoglari1", "Silinen Kayıt Logları", 66);
  // The system log (its list comes with the e-document log list).
  SistemLoglar1 = AddItem(YYetkili1, QStringLiteral("SistemLoglar1"), QStringLiteral("Sistem Logları"), nullptr, 66);
  Ekle(YYetkili1, "YSQLMonitor1", "SQL Monitör");
  // Personel: the staff forms come from the front office.
  YPersonel1 = AddItem(YYetkili1, QStringLiteral("YPersonel1"), QStringLiteral("Personel"));
  YPersonelKayit1 = AddItem(YPersonel1, QStringLiteral("YPersonelKayit1"), QStringLiteral("Personel Kayıt"));
  YPersonelListesi1 =
      AddItem(YPersonel1, QStringLiteral("YPersonelListesi1"), QStringLiteral("Personel Listesi"), nullptr, 66);
  YPersonelYetkileri1 = AddItem(YPersonel1, QStringLiteral("YPersonelYetkileri1"), QStringLiteral("Personel Yetkileri"));
  YPersonelDepartmanTanimlari1 = AddItem(YPersonel1, QStringLiteral("YPersonelDepartmanTanimlari1"),
                                         QStringLiteral("Personel Departman Tanımları"));
  YGenelAyarlar1 = AddItem(YYetkili1, QStringLiteral("YGenelAyarlar1"), QStringLiteral("Genel Ayarlar"),
                           &TAnaF::YGenelAyarlar1Click);
  YKullaniciyaOzelTanimlar1 =
      AddItem(YYetkili1, QStringLiteral("YKullaniciyaOzelTanimlar1"), QStringLiteral("Kullanıcıya Özel Tanımlar"));
  YOzelAyarlar1 = AddItem(YKullaniciyaOzelTanimlar1, QStringLiteral("YOzelAyarlar1"), QStringLiteral("Özel Ayarlar"),
                          &TAnaF::YOzelAyarlar1Click);
  YKlasikMenuyeGec = AddItem(YKullaniciyaOzelTanimlar1, QStringLiteral("YKlasikMenuyeGec"),
                             QStringLiteral("Klasik Menüye Geç"), &TAnaF::YKlasikMenuyeGecClick);
  // The shortcut settings of the shortcut service; the menu search under the tab strip.
  YKisayollar1 = AddItem(YKullaniciyaOzelTanimlar1, QStringLiteral("YKisayollar1"), QStringLiteral("Kısayollar"));
  // DkPKF does not exist yet when the menu is built, so it is looked at when the item is clicked
  // and not captured here.
  YKisayollar1->OnClick = [](TObject *) {
    if (DkPKF)
      DkPKF->ExecuteKisayolAyarForm();
  };
  YKisayolCubugu1 = AddItem(YKullaniciyaOzelTanimlar1, QStringLiteral("YKisayolCubugu1"),
                            QStringLiteral("Kısayol Çubuğu"), &TAnaF::YKisayolCubugu1Click);
  YKisayolCubugu1->SetShortCut(TextToShortCut(QStringLiteral("Alt+Space")));
  YGenelMenuArama1 =
      AddItem(YKullaniciyaOzelTanimlar1, QStringLiteral("YGenelMenuArama1"), QStringLiteral("Genel Menü Arama"));
  YGenelMenuArama1->SetShortCut(TextToShortCut(QStringLiteral("Ctrl+Space")));
  // The same search as the button beside the tab strip, but opened under the strip, because the
  // button may not be where the user is looking when a key starts it.
  YGenelMenuArama1->OnClick = [this](TObject *) { TGenelArama::Execute(DkSmartTabs1, MainMenu1); };
  YSifreDegistirme1 = AddItem(YKullaniciyaOzelTanimlar1, QStringLiteral("YSifreDegistirme1"),
                              QStringLiteral("Şifre Değiştirme"), &TAnaF::YSifreDegistirme1Click, -1);
  Ekle(YYetkili1, "YExeldenAktar1", "Excelden Veri Transferi");
  YVeritabaniIslemleri1 =
      AddItem(YYetkili1, QStringLiteral("YVeritabaniIslemleri1"), QStringLiteral("Veritabanı İşlemleri"));
  YYedekleme1 =
      AddItem(YVeritabaniIslemleri1, QStringLiteral("YYedekleme1"), QStringLiteral("Yedekleme"), &TAnaF::YYedekleme1Click);
  YGeriYukleme1 = AddItem(YVeritabaniIslemleri1, QStringLiteral("YGeriYukleme1"), QStringLiteral("Geri Yükleme"),
                          &TAnaF::YGeriYukleme1Click);
  TMenuItem *Upgrade = Ekle(YYetkili1, "YUpgrade1", "Upgrade");
  Ekle(Upgrade, "YKonukardenUpgrade1", "Konukar den Upgrade");
  // Notlar.
  YNotlar1 = AddItem(Kok, QStringLiteral("YNotlar1"), QStringLiteral("Notlar"), nullptr, 2);
  YYeniNotEkle1 = AddItem(YNotlar1, QStringLiteral("YYeniNotEkle1"), QStringLiteral("Yeni Not Ekle"));
  // DkNot1 is reached through the form at each click. The header passed with it is the form's
  // hidden one.
  YYeniNotEkle1->OnClick = [this](TObject *) { DkNot1->YeniNotEkle(DKFormHeader1); };
  YNotlariGoster1 = AddItem(YNotlar1, QStringLiteral("YNotlariGoster1"), QStringLiteral("Notları Göster"));
  YNotlariGoster1->OnClick = [this](TObject *) { DkNot1->NotlariGoster(); };
  YNotlariGizle1 = AddItem(YNotlar1, QStringLiteral("YNotlariGizle1"), QStringLiteral("Notları Gizle"));
  YNotlariGizle1->OnClick = [this](TObject *) { DkNot1->NotlariGizle(); };
  YNotlariListele1 = AddItem(YNotlar1, QStringLiteral("YNotlariListele1"), QStringLiteral("Notları Listele"));
  YNotlariListele1->OnClick = [this](TObject *) { DkNot1->NotlariListele(DKFormHeader1); };
  // Pencere: the window list of the MDI children.
  YPencere1 = AddItem(Kok, QStringLiteral("YPencere1"), QStringLiteral("Pencere"), nullptr, 2);
  // Yardım: the pages of the build's settings open in the browser; a page without an
  // address is not offered.
  YYardimMenu1 = AddItem(Kok, QStringLiteral("YYardimMenu1"), QStringLiteral("Yardım"), nullptr, 2);
  // An empty address leaves the item without a handler, and the pass over items without a command
  // in MenuYetkiAyarla then hides it. The page can thus be dropped by the build settings alone.
  auto Sayfa = [this](TMenuItem *AParent, const char *AName, const char *ACaption, const QString &AAdres) {
    TMenuItem *I = AddItem(AParent, QString::fromLatin1(AName), QString::fromUtf8(ACaption));
    if (!AAdres.isEmpty())
      I->OnClick = [AAdres](TObject *) { YardimSayfasiAc(AAdres); };
    return I;
  };
  Sayfa(YYardimMenu1, "YYardim1", "Yardım", QStringLiteral(MISAFIRA_WEB_YARDIM))
      ->SetShortCut(TextToShortCut(QStringLiteral("F1")));
  Sayfa(YYardimMenu1, "YBilgiBankasi1", "Dolmatek Bilgi Bankası", QStringLiteral(MISAFIRA_WEB_BILGI_BANKASI));
  Sayfa(YYardimMenu1, "YIrtibat1", "İrtibat", QStringLiteral(MISAFIRA_WEB_IRTIBAT));
  AddItem(YYardimMenu1, QStringLiteral("YHakkinda1"), QStringLiteral("Hakkında"), &TAnaF::YHakkinda1Click);
  Sayfa(YYardimMenu1, "YMusteriPaneli1", "Dolmatek Müşteri Paneli", QStringLiteral(MISAFIRA_WEB_MUSTERI_PANELI));
  YHaberler1 = AddItem(YYardimMenu1, QStringLiteral("YHaberler1"), QStringLiteral("Dolmatek tan Haberler"));
  YHaberler1->OnClick = [](TObject *) {
    if (gDkHaber)
      gDkHaber->HaberGoster();
  };
  {
    // The training channel: one address for the Turkish interface, another for the others.
    TMenuItem *Egitim = AddItem(YYardimMenu1, QStringLiteral("YEgitim1"), QStringLiteral("Dolmatek Eğitim"));
    const QString Tr = QStringLiteral(MISAFIRA_WEB_EGITIM), Diger = QStringLiteral(MISAFIRA_WEB_EGITIM_DIGER);
    // The item gets a command when at least one of the two addresses is set. If the one for the
    // current language is empty, the click does nothing.
    if (!Tr.isEmpty() || !Diger.isEmpty())
      Egitim->OnClick = [this, Tr, Diger](TObject *) {
        // The language is read at the click, so a change of the setting counts without building
        // the menu again. A missing or unreadable value counts as 0, Turkish.
        const bool Turkce = StrToIntDef(FSAyar->GetStoredValue(QStringLiteral("PROGDIL")).toString(), 0) == 0;
        const QString Adres = Turkce ? Tr : Diger;
        if (!Adres.isEmpty())
          YardimSayfasiAc(Adres);
      };
  }
  Sayfa(YYardimMenu1, "Ywwwdolmatekcom1", "Web Sitemiz", QStringLiteral(MISAFIRA_WEB_SITE));
  AddItem(YYardimMenu1, QStringLiteral("N_Yardim1"), QStringLiteral("-"), nullptr, 65);
  AddItem(YYardimMenu1, QStringLiteral("YProgramsurumunukontrolet1"), QStringLiteral("Program Sürümünü Kontrol Et"),
          &TAnaF::YProgramsurumunukontrolet1Click, 65);
  YGizle = AddItem(YYardimMenu1, QStringLiteral("YGizle"), QStringLiteral("Gizle"), &TAnaF::YGizleClick);
  // Esc hides the program. FormCreate gives the key to "Kapat" instead when the developer's marker
  // file is present.
  YGizle->SetShortCut(TextToShortCut(QStringLiteral("Esc")));
  YKapat1 = AddItem(YYardimMenu1, QStringLiteral("YKapat1"), QStringLiteral("Kapat"), &TAnaF::YKapat1Click, 65);
  // Comes after the last item is added, since a registered command whose item does not exist yet
  // would be passed over.
  KayitliKomutlariUygula();
  ModluKomutlariBagla();
  // The pictures of the menu's items, the shortcut bars' and the forms' (ImageList32 and
  // ImageList16 are the menu's and the forms' image lists).
  ProgramResimleri::Yukle(ImageList16, ImageList32, MainMenu1);
}

// Gives each registered command to the menu item of the same name, replacing a handler that
// AddItem set. Names without an item are skipped without a word: some commands exist only to be
// run by name.
void TAnaF::KayitliKomutlariUygula() {
  for (const auto &K : std::as_const(MenuKomutlari()))
    if (auto *Item = dynamic_cast<TMenuItem *>(TComponent::FindComponent(K.first)); Item && K.second)
      Item->OnClick = K.second;
}

// Hides the menu down to "Kapat" and the menus above it, and notes what it hid so that
// MenuYetkiAyarla can bring it back. Items already hidden are not noted and so stay hidden after
// the sign-in.
void TAnaF::MenuGirisOncesi() {
  // Returns whether the item or something below it stays visible. "Yardım" stays because "Kapat"
  // lies under it, while "Kasa" has no such item and goes together with its children.
  std::function<bool(TMenuItem *)> Gez = [&](TMenuItem *AItem) {
    bool Gorunur = AItem == YKapat1;
    // Gez must stand left of the "||". The other way round, the first visible child would end the
    // evaluation and the children after it would keep their old state.
    for (int I = 0; I < AItem->Count(); ++I)
      Gorunur = Gez(AItem->Items(I)) || Gorunur;
    if (AItem->Visible() && !Gorunur)
      FGirisOncesiGizlenen << AItem;
    AItem->SetVisible(Gorunur);
    return Gorunur;
  };
  for (int I = 0; I < MainMenu1->Items()->Count(); ++I)
    Gez(MainMenu1->Items()->Items(I));
}

void TAnaF::CreatePanels() {
  // The panels are made hidden and without a parent of their own beyond the form; they are shown
  // when some other window borrows them.
  auto Panel = [this](const QString &AName, int AWidth, int AHeight) {
    auto *P = new TPanel(this);
    P->SetName(AName);
    P->SetParent(this);
    P->SetVisible(false);
    P->SetBounds(0, 0, AWidth, AHeight);
    P->SetCaption(QString());
    return P;
  };
  // The date panel lent to the cheque card.
  PanelISTRH = Panel(QStringLiteral("PanelISTRH"), 260, 90);
  auto *L = new TLabel(this);
  L->SetName(QStringLiteral("LabelISTRH"));
  L->SetParent(PanelISTRH);
  L->SetCaption(QStringLiteral("İşlem Tarihi"));
  L->SetBounds(10, 12, 90, 20);
  DATEISTRH = new TDateEdit(this);
  DATEISTRH->SetName(QStringLiteral("DATEISTRH"));
  DATEISTRH->SetParent(PanelISTRH);
  DATEISTRH->SetBounds(100, 10, 140, 24);
  BtnISLTRHDEG = new TButton(this);
  BtnISLTRHDEG->SetName(QStringLiteral("BtnISLTRHDEG"));
  BtnISLTRHDEG->SetParent(PanelISTRH);
  BtnISLTRHDEG->SetCaption(QStringLiteral("Tamam"));
  BtnISLTRHDEG->SetBounds(60, 50, 85, 28);
  auto *Iptal = new TButton(this);
  Iptal->SetName(QStringLiteral("BtnISLTRHIPTAL"));
  Iptal->SetParent(PanelISTRH);
  Iptal->SetCaption(QStringLiteral("İptal"));
  Iptal->SetModalResult(mrCancel);
  Iptal->SetBounds(155, 50, 85, 28);

  PanelBAKIYE = Panel(QStringLiteral("PanelBAKIYE"), 300, 160);
  // Only the empty frame; OzelKodPaneliniOlustur fills it with the list and the buttons and
  // therefore runs after this method.
  PanelOZELKODU = Panel(QStringLiteral("PanelOZELKODU"), 260, 300);

  // The record-information panel: a title and five rows of a caption and a data-aware text.
  PanelDbNav = Panel(QStringLiteral("PanelDbNav"), 260, 25);
  PanelDbNav->SetBevelOuter(bvRaised);
  auto *Baslik = new TLabel(this);
  Baslik->SetName(QStringLiteral("LabelDbNavBaslik"));
  Baslik->SetParent(PanelDbNav);
  Baslik->SetAlign(alTop);
  Baslik->SetHeight(25);
  Baslik->SetCaption(QStringLiteral("Kayıt Bilgileri"));
  Baslik->setAlignment(Qt::AlignCenter);
  QFont F = Baslik->font();
  F.setBold(true);
  Baslik->setFont(F);
  // Each entry holds the address of the member that receives the row, so the loop can fill five
  // different fields. A new row needs an entry here and a member of the form.
  const struct {
    TPanel **Row;
    const char *Name;
    const char *Caption;
  } Satirlar[] = {{&PanelBLKODU, "PanelBLKODU", "Bilg.Kodu"},
                  {&PanelKAYDEDEN, "PanelKAYDEDEN", "Kaydeden"},
                  {&PanelKAYITTRH, "PanelKAYITTRH", "Kayıt Tarihi"},
                  {&PanelDEGISTIREN, "PanelDEGISTIREN", "Değiştiren"},
                  {&PanelDEGTRH, "PanelDEGTRH", "Değiştirme Tarihi"}};
  for (const auto &S : Satirlar) {
    auto *Row = new TPanel(this);
    const QString Ad = QString::fromLatin1(S.Name);
    Row->SetName(Ad);
    Row->SetParent(PanelDbNav);
    Row->SetBevelOuter(bvNone);
    Row->SetCaption(QString());
    Row->SetHeight(20);
    auto *Cap = new TLabel(this);
    // Dropping the five letters of "Panel" leaves the column part: "PanelBLKODU" gives "BLKODU",
    // and so "LabelBLKODU" here and "DBTextBLKODU" below. A row name must therefore begin with
    // "Panel".
    Cap->SetName(QStringLiteral("Label") + Ad.mid(5));
    Cap->SetParent(Row);
    Cap->SetCaption(QString::fromUtf8(S.Caption));
    Cap->SetBounds(6, 2, 110, 16);
    auto *Txt = new TDBText(this);
    Txt->SetName(QStringLiteral("DBText") + Ad.mid(5));
    Txt->SetParent(Row);
    Txt->SetBounds(118, 2, 136, 16);
    *S.Row = Row;
  }
}

// ---------------------------------------------------------------------------------------
// Creation.

void TAnaF::FormCreate(TObject *) {
  // Set before anything else, so that the destructor runs FormDestroy even if the creation stops
  // partway. FormDestroy accepts pointers that are still null.
  FOlusturuldu = true;
  // 1. The application's exception handler.
  Application->OnException = [this](TObject *Sender, const Exception &E) { AppEvents1Exception(Sender, E); };
  // 2. The core component and the wait form.
  RegisterGridRoutineHooks();
  RegisterInputContextMenuHooks();
  // Made this early because nearly each step below takes its folders, messages or settings from
  // it.
  gDkZenvaraGenel = new TDkZenvaraGenelCmp(this);
  gDkZenvaraGenel->SetName(QStringLiteral("DkGenel1"));
  gDkFiltreForm = new TK_FiltreFormF(this);
  // The components passed here were made in the constructor. Without the data module the core
  // component gets no connection but still works for folders and messages.
  gDkZenvaraGenel->SetComponent(JvBalloonHint1, FileSearch1, Navigator16, Navigator32,
                                D_Genel ? D_Genel->Ana_DB : nullptr, gDkFiltreForm, nullptr, DkGenel::dtDateOrTime,
                                ActionList1, nullptr);
  // 3. The exception log in front of the main form's handler.
  TErrRec Err;
  // The log goes to the program folder and the pictures to the temporary one, so the core
  // component must be there before the log is set up.
  Err.ErrFileName = gDkZenvaraGenel->ProgramDizini() + QStringLiteral("err.txt");
  Err.MaxLine = 20000;
  Err.PictureDir = gDkZenvaraGenel->TempDizini();
  Err.ScreenSave = false;
  Err.AutoSave = true;
  Err.ProgAdVers = ProgramAdi() + QStringLiteral(" ") + ProgramSurumu();
  Err.Detayli = false;
  Err.TrackDebug = false;
  Dkexcexption = std::make_unique<EssExceptionClass>(Err);
  Dkexcexption->SetActive(true);
  // 4. and 5. The form services.
  gDkProjeGenel = new TDkProjeGenelForm(this);
  gDkProjeGenel->SetComponent(gDkZenvaraGenel, ImageList32, 3, 4, nullptr);
  DkPKF = new TDkProjeKisayolForm(this);
  DkPKF->SetName(QStringLiteral("DkPKF"));
  DkPKF->SetComponent(gDkZenvaraGenel, ImageList32, 0, 2, MainMenu1, nullptr);
  // 6. The workstation settings.
  FSAyar->SetFileName(gDkZenvaraGenel->IniDizini() + QStringLiteral("ayar.ini"));
  // The file dialogs open next time where the user chose last, also after a new start.
  SetFileDialogFolderStore(
      [] {
        // Read straight from the settings file and not through FSAyar, because SON_KLASOR is not
        // among its stored values. AnaF is tested at each call, since the functions stay
        // registered after the form is gone.
        return AnaF && AnaF->FSAyar
                   ? TIniFile(AnaF->FSAyar->FileName()).ReadString(TDkStorage::SectionName(), QStringLiteral("SON_KLASOR"), QString())
                   : QString();
      },
      [](const QString &AKlasor) {
        if (!AnaF || !AnaF->FSAyar)
          return;
        try {
          TIniFile(AnaF->FSAyar->FileName()).WriteString(TDkStorage::SectionName(), QStringLiteral("SON_KLASOR"), AKlasor);
        } catch (const std::exception &) {
          // A settings file that cannot be written keeps the folder for this run only.
        }
      });
  // Both file names and the core component have to be set before AraclarYukle reads the tools.
  DkAraclar1->SbtFileName = gDkZenvaraGenel->IniDizini() + QStringLiteral("AraclarSabit.Ini");
  DkAraclar1->TnmFileName = gDkZenvaraGenel->IniDizini() + QStringLiteral("AraclarTanim.Ini");
  DkAraclar1->DkGenel = gDkZenvaraGenel;
  DkAraclar1->AraclarYukle();
  gDkZenvaraGenel->KisayolMenuCaptionAyarla(FSAyar, YKlasikMenuyeGec, QStringLiteral("MENU_TIPI"));
  // 7. The form display kind.
  gDkZenvaraGenel->FormGosterimTipi = static_cast<DkGenel::TDkFormGosterimTipi>(
      StrToIntDef(FSAyar->GetStoredValue(QStringLiteral("MDI_TURU")).toString(), 0) + 1);
  // 8. Login, backup, statement builder and the SQL check queue.
  DkKPassword1->SetDkGenel(gDkZenvaraGenel);
  DKIBYedek1->DkGenel = gDkZenvaraGenel;
  gDkSQLHelper = new TSQLHelper(this);
  gDkSQLHelper->SetDkGenel(gDkZenvaraGenel);
  // Made without an owner, unlike the statement builder above, so FormDestroy has to delete this
  // one and only clears the pointer of the other.
  gSqlKontrolExecute = new TSqlKontrolExecute(nullptr);
  // 9. No desktop picture with "-sp".
  if (IlkParametre() == QStringLiteral("-sp")) {
    // The entries go as well as the picture, so there is no "FirmaLogo" left; WmProgramYukle tests
    // for that before it sets the logo.
    ImageMENU->SetDk_Background(QImage());
    ImageMENU->Dk_Pictures().Clear();
    ImageMENU->SetDk_Active(false);
    ImageMENU->SetPicture(QPixmap());
  }
  // 10. Caption and the skin settings folder.
  SetCaption(ProgramBaslik() + QStringLiteral(" ") + ProgramSurumu());
  if (D_Genel)
    D_Genel->sSkinManager1->SetIniDizini(gDkZenvaraGenel->IniDizini());
  // 11.
  gDkDBResDosya = new TDkDBResDosya(this);
  gDkDBResDosya->SetDkGenel(gDkZenvaraGenel);
  // Follows the opening of the settings file, so that the fixed character set and collation
  // replace what the file holds.
  SetDkGenel();
  IlkKezCalistirmaDilBul();
  // 12. The core component of background work and the thread-safe parameter lists.
  gDkZenvaraGenel2 = new TDkZenvaraGenelCmp(this);
  gDkThreadStrParams->Clear();
  gDkThreadDBParams->Clear();
  // 13. The classic menu bar.
  if (StrToBoolDef(FSAyar->GetStoredValue(QStringLiteral("USTMENU")).toString(), false))
    SetMenu(MainMenu1);
  // 14.
  DkRapor->DkGenel = gDkZenvaraGenel;
  DkCalc1->SetDkGenel(gDkZenvaraGenel);
  // The address of the user name is passed and not its text, because nobody has signed in yet. The
  // core component must therefore live as long as the popup uses it.
  DkExtPopup1->SetComponent(gDkZenvaraGenel, &gDkZenvaraGenel->LoginUserName);
  DkExtPopup1->BilgiItemOnClick = [this](TObject *S, const QString &T) { DkExtPopup1BilgiItemOnClick(S, T); };
  DkExtPopup1->GetSQLItemOnClick = [this](TObject *S, const QString &T) { DkExtPopup1GetSQLItemOnClick(S, T); };
  // 15. Another interface language hides the SMS menu.
  if (StrToIntDef(FSAyar->GetStoredValue(QStringLiteral("PROGDIL")).toString(), 0) != 0)
    YSMS1->SetVisible(false);
  // 16. A second instance keeps no notes.
  for (int I = 0; I < YNotlar1->Count(); ++I) {
    YNotlar1->Items(I)->SetVisible(!IkinciKopya);
    YNotlar1->Items(I)->SetEnabled(!IkinciKopya);
  }
  // 17. The developer's marker file: Esc closes.
  if (QFileInfo::exists(gDkZenvaraGenel->ProgramDizini() + QStringLiteral("programci_dil_dosyasi.txt"))) {
    // Esc is taken from "Gizle" before it is given to "Kapat", so the key belongs to one item. The
    // same marker file spares the question in FormCloseQuery.
    YGizle->SetShortCut(0);
    YKapat1->SetShortCut(TextToShortCut(QStringLiteral("Esc")));
  }
  // 18.
  Genel::IlIlceTablosuYukle();
  // 19. News.
  gDkHaber = new TDkHaber(this);
  // Decided before MenuGirisOncesi runs at the end of this method. An item hidden here is not
  // noted there, and so the sign-in does not bring the news back.
  YHaberler1->SetVisible(gDkHaber->HaberDurum());
  gDkHaber->Execute(ProgramKodu(), ProgramSurumu());
  // 20.
  DkKPassword1->ConnectClientMesaj.Clear();
  TGenelArama::AramaKisayolOlustur(gDkZenvaraGenel);
  // 21. Timers (they do nothing before a sign-in).
  TimerGENEL->SetEnabled(true);
  // Cleared before the online timers start; a flag left set would make both skip each tick.
  gOnlineIslemMesgul = false;
  TimerOnlineOtelRzv_KontrolEt->SetEnabled(true);
  TimerOtelPrg_Musaitlik->SetEnabled(true);
  // 22. Usage statistics, the taxpayer-query cache and the integrator parameters.
  DkAnalyzerClient = new TDkAnalyzerClient2(this);
  DkAnalyzerClient->SetComponent(ProgramKodu(), gDkZenvaraGenel, D_Genel ? D_Genel->Ana_DB : nullptr);
  DkEStateCustomerQueryOtelU::InitCustomerQuery(ProgramKodu());
  // The taxpayer query's busy indication: the shared wait form.
  DkEStateCustomerQueryOtelU::CustomerQueryServices().Progress = [](bool AStart, const QString &ACaption) {
    // The function stays registered after the form is destroyed, and FormDestroy clears this
    // pointer, so it is tested at each call.
    if (!gDkZenvaraGenel)
      return;
    if (AStart)
      gDkZenvaraGenel->FFormFiltreBasla(nullptr, nullptr, ACaption);
    else
      gDkZenvaraGenel->FFormFiltreBitir(nullptr, nullptr);
  };
  // Not a component and without an owner; FormDestroy deletes it.
  Integrator = new TIntegrator();
  // 23. Until a user signs in only "Kapat" is offered.
  MenuGirisOncesi();
}

// The two database settings are first forced into the store and then read back from it, so the
// store and the core component agree, whatever the settings file said. Nothing is saved here, so
// the file changes only at the next SaveValues.
void TAnaF::SetDkGenel() {
  FSAyar->SetStoredValue(QStringLiteral("DBCHARSET"), QStringLiteral("WIN1254"));
  FSAyar->SetStoredValue(QStringLiteral("DBCOLLATE"), QStringLiteral("PXW_TURK_CI_AI"));
  gDkZenvaraGenel->DatabaseType = DkGenel::dbtFirebird;
  gDkZenvaraGenel->DBCharSet = FSAyar->GetStoredValue(QStringLiteral("DBCHARSET")).toString();
  gDkZenvaraGenel->DBCollate = FSAyar->GetStoredValue(QStringLiteral("DBCOLLATE")).toString();
  gDkZenvaraGenel->DBOSAuthent = false;
  gDkZenvaraGenel->FileSearch = FileSearch1;
  gDkZenvaraGenel->OzelAlanQuery = D_Genel ? D_Genel->OzelAlan_Q : nullptr;
  DkKPassword1->VarsayilanAyarlar.KullaniciAdi = QStringLiteral("SYSDBA");
}

// Takes over the language chosen at installation, once. The value is deleted after it is copied,
// so later starts keep what the user sets in the program.
void TAnaF::IlkKezCalistirmaDilBul() {
  TRegistry R;
  R.RootKey = HKEY_LOCAL_MACHINE;
  // The false means that a missing key is not created; the method then ends and the stored
  // language stands.
  if (!R.OpenKey(QStringLiteral("\\SOFTWARE\\Dolmatek\\") + ProgramAdi(), false))
    return;
  if (R.ValueExists(QStringLiteral("Language"))) {
    FSAyar->SetStoredValue(QStringLiteral("PROGDIL"), R.ReadString(QStringLiteral("Language")));
    R.DeleteValue(QStringLiteral("Language"));
    // Saved at once, because the registry value is already gone and the language would be lost if
    // the program ended first.
    FSAyar->SaveValues();
  }
  R.CloseKey();
}

// ---------------------------------------------------------------------------------------
// Start-up.

void TAnaF::FormActivate(TObject *) {
  // Posted and not called, so the activation finishes first and the sign-in dialog opens over a
  // window that is already shown.
  if (ProgramYukleniyor)
    PostMessage(Handle(), WM_PROGRAMYUKLE, 0, 0);
}

void TAnaF::WmProgramYukle(TMessage &) {
  // The activation while the sign-in dialog closes posts this again: one sign-in a start.
  if (FStartupLoginDone)
    return;
  // Set before the dialog opens, not after: the dialog runs its own message loop, in which a
  // second start-up message can arrive.
  FStartupLoginDone = true;
  // 1. Sign-in. The end of the program (a signal) while the dialog is open ends its loop
  // too: nothing of the start-up follows.
  if (DkKPassword1->Execute(false) == 2 || (Application && Application->Ending()))
    return;
  // 2. The company logo from the file database.
  if (D_Genel && D_Genel->Dosya_DB->Connected()) {
    try {
      TDkAdQuery *Q = D_Genel->DosyaKayit_Ds;
      // The data module's query is shared, so it is closed before its statement is replaced.
      Q->Close();
      Q->SQL()->SetText(QStringLiteral("SELECT * FROM DOSYA WHERE BAGKODU='FIRMALOGO'"));
      Q->Open();
      if (!Q->IsEmpty())
        gDkZenvaraGenel->GDBFileLoad(Q->FieldByName(QStringLiteral("DOSYAADI"))->AsString(), ImageFIRMA_LOGO,
                                      dynamic_cast<TBlobField *>(Q->FieldByName(QStringLiteral("FILEDATA"))), false,
                                      false, QStringLiteral("open"));
    } catch (const EAbort &) {
      // An abort is let through and ends the start-up, while a database error costs only the
      // picture.
      throw;
    } catch (const Exception &) {
      // No logo: the desktop stays without it.
    }
    // The entry is missing after a start with "-sp", which clears the desktop pictures.
    if (TPictureItem *Logo = ImageMENU->Dk_Pictures().FindItem(QStringLiteral("FirmaLogo")))
      Logo->Picture = ImageFIRMA_LOGO->Picture().toImage();
    ImageMENU->RefreshImage();
  }
  // 3. The company data.
  if (D_Genel && D_Genel->FirmaBilgiKontrol()) {
    // FirmaBilgiKontrol returns true while the company data is incomplete. Only an authorised user
    // may enter it, so another user is told so and the program closes.
    if (!gDkZenvaraGenel->Yetkili) {
      gDkZenvaraGenel->MesajBilgi(QStringLiteral("Programa yetkili personel tarafından firma bilgilerinin girilmesi "
                                                 "gerekiyor.\r\nSistem yöneticinize başvurunuz."),
                                  1);
      // The close is posted, so this handler returns before the form starts to close and free
      // itself.
      PostMessage(Handle(), WM_CLOSE, 0, 0);
      return;
    }
    gDkZenvaraGenel->MesajBilgi(QStringLiteral("Programı kullanmaya devam etmek için firma bilgilerini girmelisiniz."), 1);
    // Repeats until the data is complete or the user gives up. Each round opens the settings
    // dialog, checks again, and asks only if something is still missing.
    for (;;) {
      // The settings row is put into edit mode before the dialog opens, and again in each round,
      // since the dialog may have posted or cancelled the last edit.
      D_Genel->Ayar_Ds->Edit();
      Genel::FormAcModal(K_PrgAyarF, true);
      if (!D_Genel->FirmaBilgiKontrol())
        break;
      if (gDkZenvaraGenel->MesajYESNO(QStringLiteral("Firma bilgileri girilmedi. Girmek istiyor musunuz. Girilmedigi "
                                                     "taktirde program kapatilacaktir."),
                                      256, 32) != mrYes) {
        PostMessage(Handle(), WM_CLOSE, 0, 0);
        return;
      }
    }
  }
  // 4. Without the hotel database the program ends.
  if (!D_Genel || !D_Genel->Ana_DB->Connected()) {
    SilmeOnayi = false;
    Application->Terminate();
  }
  // 5. Notes.
  if (!IkinciKopya) {
    // The folder and the core component have to be known before the notes are loaded, and the
    // notes become active only when they are there.
    DkNot1->SetNotDizini(gDkZenvaraGenel->DataDizini() + QStringLiteral("Notlar/"));
    DkNot1->SetDkGenel(gDkZenvaraGenel);
    DkNot1->NotlariYukle();
    DkNot1->SetActive(true);
  }
  // 6. The start action of the workstation.
  switch (StrToIntDef(FSAyar->GetStoredValue(QStringLiteral("BASLANGIC")).toString(), 0)) {
  case 1:
    // The form is not hidden here but by the timer a second later, after the start-up has
    // finished.
    TimerGizle->SetEnabled(true);
    break;
  case 2:
    // Started only if the user's rights show the item and the menus above it. A start action must
    // not open what the menu refuses.
    if (YRezervasyonKontrolRaporu1->Visible() && TDkGenelCmp::MenuItemParentKontrol(YRezervasyonKontrolRaporu1)) {
      YRezervasyonKontrolRaporu1->Click();
      // Refreshes the list that the click opened; without a registered command of this name
      // nothing happens.
      KayitliKomutuCalistir(QStringLiteral("RezervasyonKontrolYenile"), this);
    }
    break;
  default:
    break;
  }
  // 7. The message form is made once and kept.
  if (!K_MesajF)
    Genel::FormAcModal(K_MesajF, false);
  // 8.
  ProgramYukleniyor = false;
  // 9. The help balloon of the first start.
  if (FSAyar->GetStoredValue(QStringLiteral("YARDIM_UYARI")).toString() == QStringLiteral("True")) {
    JvBalloonHint1->ActivateHint(DkSmartTabs1, JvBalloonHint1->Title(),
                                 QStringLiteral("Program genelinde yardım almak için \"F1\" tuşuna basınız,\r\n"
                                                "Programın herhangi bir bölümünden bilgi almak için ise,\r\n"
                                                "Açık olan form üzerinde \"F1\" tuşuna bazmanız yeterlidir..."),
                                 biInfo, 15000);
    // Switched off and saved at once, so the balloon comes a single time even if the program ends
    // badly afterwards.
    FSAyar->SetStoredValue(QStringLiteral("YARDIM_UYARI"), QStringLiteral("False"));
    FSAyar->SaveValues();
  }
}


// Results other than 1 change nothing. For a signed-in user the restore and backup check is
// posted, so it runs after the sign-in has ended, while the menu gets its rights at once.
void TAnaF::DkKPassword1AfterExecute(TObject *, int AResult) {
  if (AResult != 1)
    return;
  // Either an authorised user or a staff member with a positive code. An empty or unreadable code
  // counts as 0 and leaves the menu as it was before the sign-in.
  if (gDkZenvaraGenel->Yetkili || StrToIntDef(gDkZenvaraGenel->PersonelBlKodu, 0) > 0) {
    PostMessage(Handle(), WM_OZELISLEMLER, 2, 0);
    MenuDurumAyarla();
  }
  VarsayilanSifreUyarisi();
}

void TAnaF::DkKPassword1Cancel(TObject *) { Application->Terminate(); }

// Value 2 comes from a completed sign-in and starts the restore and backup check. Value 3 comes
// from the changed default password and signs the user out. Other values are ignored.
void TAnaF::WmOzelIslemler(TMessage &Message) {
  if (Message.WParam == 2)
    YGSistemi();
  else if (Message.WParam == 3)
    YOturumuKapat1Click(this);
}

// Decides after a sign-in whether the program restores, ends or goes on. Only Firebird is handled.
// The backup check is reached only with an open connection and without a restore request.
void TAnaF::YGSistemi() {
  if (gDkZenvaraGenel->DatabaseType != DkGenel::dbtFirebird)
    return;
  // 1. "-g": restore, then end.
  if (IlkParametre() == QStringLiteral("-g"))
    GeriYuklemeIstegi = true;
  // 2. The restore runs on the workstation that serves the database.
  if (GeriYuklemeIstegi && DkKPassword1->GelenAyarlarData.ServerCalisma)
    YGeriYukleme1Click(this);
  // 3.
  if (!D_Genel || !D_Genel->Ana_DB->Connected() || GeriYuklemeIstegi) {
    // Switches off the question in FormCloseQuery, since the user has no choice left at this
    // point.
    gDkZenvaraGenel->SoruSor = false;
    Application->Terminate();
    return;
  }
  // 4. The automatic backup check.
  if (DkKPassword1->GelenAyarlarData.ServerCalisma)
    YedekKontrol();
}

// ---------------------------------------------------------------------------------------
// Close.

void TAnaF::FormCloseQuery(TObject *, bool &CanClose) {
  // 1. The taxpayer-list thread holds its own connection until it ends.
  try {
    // Signals with EAbort that the program must stay open. Checked first, before the user is asked
    // a question whose answer could not be followed.
    GIBThreadStateControl();
  } catch (const EAbort &) {
    CanClose = false;
    return;
  }
  // 2. The question (not for the developer).
  if (!QFileInfo::exists(gDkZenvaraGenel->ProgramDizini() + QStringLiteral("programci_dil_dosyasi.txt")) &&
      gDkZenvaraGenel->SoruSor) {
    // Anything but OK, closing the box included, keeps the program running.
    if (Application->MessageBox(QStringLiteral("Programdan çıkmak istediğinizden emin misiniz?"),
                                QStringLiteral("Soru"), MB_OKCANCEL | MB_ICONQUESTION) != IDOK) {
      CanClose = false;
      return;
    }
  }
  // 3.
  if (!IkinciKopya)
    DkNot1->TumNotlariKaydet();
  // 4.
  if (D_Genel)
    D_Genel->EklenenAlanToplam = 0;
  // 5. Every child closes, or the program goes on.
  if (!gDkZenvaraGenel->ChildFormClose(this)) {
    // A child refused to close, for example over unsaved data. Up to here no service has been
    // released, so the program can carry on.
    CanClose = false;
    return;
  }
  // 6. The close goes ahead.
  if (DkAnalyzerClient && (DkAnalyzerClient->Unique() || DkAnalyzerClient->Counter()))
    DkAnalyzerClient->ExportToTable();
  // The statistics are written above while the database is still connected, so this part stands
  // before the connections are closed.
  delete DkAnalyzerClient;
  DkAnalyzerClient = nullptr;
  if (D_Genel) {
    D_Genel->Ana_DB->Close();
    D_Genel->Dosya_DB->Close();
  }
  // The pointer is cleared right after the delete, because FormDestroy and other code run after
  // this handler.
  delete gDkDBResDosya;
  gDkDBResDosya = nullptr;
  if (Dkexcexption)
    Dkexcexption->SetActive(false);
  DkEStateCustomerQueryOtelU::DoneCustomerQuery();
}

// Closing frees the form, and the destructor then runs FormDestroy.
void TAnaF::FormClose(TObject *, TCloseAction &Action) { Action = caFree; }

void TAnaF::FormDestroy(TObject *) {
  // The global becomes null before the object is deleted, so code that runs during the deletion
  // finds no pointer to a half-destroyed object.
  auto Birak = [](auto *&AGlobal) {
    auto *P = AGlobal;
    AGlobal = nullptr;
    delete P;
  };
  // Without the logging object set up the handler is left alone. With it, no exception of the
  // shutdown may reach a form whose services are being released.
  if (Application && Dkexcexption)
    Application->OnException = nullptr;
  Dkexcexption.reset();
  Birak(gSqlKontrolExecute);
  // The form owns this window and the services below, so the pointers are only cleared; deleting
  // them here is not needed.
  if (gDkFiltreForm)
    gDkFiltreForm = nullptr;
  gDkSQLHelper = nullptr;
  gDkProjeGenel = nullptr;
  DkPKF = nullptr;
  gDkHaber = nullptr;
  Birak(Integrator);
  delete EFaturaOtel;
  EFaturaOtel = nullptr;
  // The core components are owned by the form; the globals go first.
  auto *G2 = gDkZenvaraGenel2;
  // The second core component, used by background work, goes before the first. Both are deleted
  // here and not left to the form's owner list, so that they end before the form's members.
  gDkZenvaraGenel2 = nullptr;
  delete G2;
  auto *G = gDkZenvaraGenel;
  gDkZenvaraGenel = nullptr;
  delete G;
}

// ---------------------------------------------------------------------------------------
// Exceptions and the form headers.

void TAnaF::AppEvents1Exception(TObject *, const Exception &E) {
  // 1. Silent while the translation files are collected.
  if (gDkZenvaraGenel && gDkZenvaraGenel->VeritabaniDilIslemi)
    return;
  // 2.
  SonRaporAyarDosyasi.clear();
  // 3. The dated error list: at most 750 old lines and the new one.
  try {
    // Missing core component or unreadable file: what goes wrong in this block is swallowed, since
    // an error in the error handler would hide the first one.
    const QString Dosya = gDkZenvaraGenel->IniDizini() + QStringLiteral("Error.Ini");
    TStringList L;
    if (QFileInfo::exists(Dosya))
      L.LoadFromFile(Dosya);
    // The oldest lines stand at the top and are removed first. With the line added next the file
    // holds 751 at the most.
    while (L.Count() > 750)
      L.Delete(0);
    L.Add(DateTimeToStr(gDkZenvaraGenel->ServerDate) + QStringLiteral(" - ") + E.Message);
    // The memo shows the list with the new line even if the file cannot be written afterwards.
    MemoHATA->SetLines(L.ToStringList());
    L.SaveToFile(Dosya);
  } catch (...) {
    // The error list is a help; the message still reaches the user.
  }
  // 4. The user's text of the error.
  QString Mesaj = E.Message;
  // The translation may itself need the database that has just failed. If it throws, Mesaj still
  // holds the original text, which is then shown.
  try {
    Mesaj = gDkZenvaraGenel->HataMesajBul(D_Genel ? D_Genel->Ana_DB : nullptr, nullptr, E.Message);
  } catch (...) {
  }
  gDkZenvaraGenel->MesajBilgi(Mesaj, 1);
  // 5. A modal form left disabled gets its input back.
  if (Screen && Screen->FormCount() > 0)
    if (QWidget *W = Screen->Forms(0); W && !W->isEnabled())
      W->setEnabled(true);
}

// Colours a header from the workstation's settings. A sender of another type is ignored, so the
// method can serve as a general event handler.
void TAnaF::AssignFormHeader(TObject *Sender) {
  auto *H = dynamic_cast<TDKFormHeader *>(Sender);
  if (!H)
    return;
  // Each colour falls back on its own, so one unreadable setting does not discard the other two.
  auto Renk = [this](const char *AKey, const QColor &AFallback) {
    TColor C = 0;
    if (AyarRenk(FSAyar->GetStoredValue(QString::fromLatin1(AKey)).toString(), C))
      return ColorToQColor(C);
    return AFallback;
  };
  H->SetTitleFontColor(Renk("FORMHEADER_FONTCOLOR", DKFormHeader1->TitleFontColor()));
  H->SetStartColor(Renk("FORMHEADER_STARTCOLOR", DKFormHeader1->StartColor()));
  H->SetEndColor(Renk("FORMHEADER_ENDCOLOR", DKFormHeader1->EndColor()));
}

// Counts down, because a child that closes can drop out of the list and move those behind it. A
// child that refuses to close stays open, and no result tells the caller.
void TAnaF::ChildFormClose(TObject *) {
  for (int I = MDIChildCount() - 1; I >= 0; --I)
    if (TForm *F = MDIChildren(I))
      F->Close();
  // Lets the closings finish before the caller goes on; YGizleClick hides the form right after
  // this.
  QCoreApplication::processEvents();
}

// ---------------------------------------------------------------------------------------
// Menus and rights.

void TAnaF::MenuDurumAyarla() {
  // The rights come first; they test the use of e-documents themselves and do not depend on the
  // component set up below.
  MenuYetkiAyarla();
  // The e-document settings and the program-wide e-document component.
  if (EFaturaKullan()) {
    SetEntegratorType();
    EFCompAyarla();
  }
}

// Rebuilds the visibility of the whole menu for the current user. The passes depend on their
// order: what was hidden earlier is shown, rights decide the single items, items without a command
// go, and then empty submenus, bar menus and hidden branches follow from the result. A new rule
// for an item belongs before the pass that removes empty submenus.
void TAnaF::MenuYetkiAyarla() {
  TDkZenvaraGenelCmp *G = gDkZenvaraGenel;
  // 1. and 2. Pending messages first, then the user's rights. What only waited for a
  // sign-in is offered again ("Sistem Logları" the sign-in itself decides).
  QCoreApplication::processEvents();
  // The list is emptied after use, so a later sign-in does not undo what the rights have hidden
  // since.
  for (TMenuItem *I : std::as_const(FGirisOncesiGizlenen))
    if (I != SistemLoglar1)
      I->SetVisible(true);
  FGirisOncesiGizlenen.clear();
  // Items hidden merely because their branch was closed for the last user come back here, and the
  // passes below judge them afresh.
  for (TMenuItem *I : std::as_const(FDaldaGizlenen))
    I->SetVisible(true);
  FDaldaGizlenen.clear();
  // Without a connection the list is emptied, so the last user's rights do not carry over.
  if (D_Genel && D_Genel->Ana_DB->Connected())
    YetkiListesiYukle();
  else
    G->PersonelYetkiList->Clear();
  auto Yetki = [G](const char *AKey) { return G->YetkiKontrol(QString::fromLatin1(AKey), true); };
  // 3. Every item from its right. A submenu below the bar has no right of its own (the
  // database submenu aside): it is shown again first and step 4 decides it from its items,
  // so that a submenu an earlier user could not see comes back for the next one.
  std::function<void(TMenuItem *)> AltMenuler = [&](TMenuItem *AItem) {
    for (int I = 0; I < AItem->Count(); ++I) {
      TMenuItem *C = AItem->Items(I);
      // Such a submenu is, for instance, "Misafir" under "Rezervasyon". If it were not shown again
      // here it would stay hidden for good, because the later pass for submenus can only hide.
      if (C->Count() > 0 && !C->OnClick && !C->Action() && C != YVeritabaniIslemleri1)
        C->SetVisible(true);
      AltMenuler(C);
    }
  };
  for (int I = 0; I < MainMenu1->Items()->Count(); ++I)
    AltMenuler(MainMenu1->Items()->Items(I));
  // The items and their keys in the menu's order.
  static const char *const Yetkiler[][2] = {
      {"YRezervasyon1", "REZERVASYON"},
      {"YMisafirKayit1", "MUSTERIGORME"},
      {"YMisafirListesi1", "MISAFIRLISTE"},
      {"YRezervasyonKayit1", "REZGORME"},
      {"YRezervasyonKontrolRaporu1", "RKONTROLGORME"},
      {"YRezervasyonListesi1", "REZLISTESI"},
      {"YMaliGunlukMusteriListesi1", "MALIGUNLUK"},
      {"YOtelde1", "XML"},
      {"YCari1", "MUSTAHSILMUSTERIMENU"},
      {"YCariKayit1", "CARIGORME"},
      {"YCariListe1", "CARIARAMA"},
      {"YCariHareketGirisi1", "CARIHRGORME"},
      {"YCariHareketListesi1", "CARIHRARAMA"},
      {"YHareketIslemRaporu1", "HRISLEMARAMA"},
      {"YCariBakiyeListesi1", "CARIBAKIYE"},
      {"YCariGrupKayit1", "CARIGRUPGORME"},
      {"YCekSenet1", "CEKSENETMENU"},
      {"YCekSenetGirisi1", "CEKSENETGORME"},
      {"YCekSenetListesi1", "CEKSENETARAMA"},
      {"YCekSenetIslemleri1", "CEKSENETISLEM"},
      {"YKasa1", "KASAMENU"},
      {"YKasaHareketGirisi1", "KASAHRGORME"},
      {"YKasaHareketRaporu1", "KASAHRARAMA"},
      {"YGunlukKasaRaporu1", "KASAHRARAMA"},
      {"YBanka1", "BANKAMENU"},
      {"YBankaHareketGirisi1", "BANKAHAREKETGORME"},
      {"YBankaKaydi1", "BANKAGORME"},
      {"YBankaTransferi1", "BANKATRANSFER"},
      {"YBankaKasaTransferi1", "BANKAKASATRANSFER"},
      {"YPosHesapTablosu1", "POSHESAPLAMA"},
      {"YBankaHareketRaporu1", "BANKAHAREKETRAPORU"},
      {"YBankaLikitAkisi1", "BANKALIKITTABLOSU"},
      {"YBankaBakiyelerListesi1", "BANKABAKIYELERRAPORU"},
      {"YPosveProvizyonRaporu1", "POSVEPROVIZYONRAPORU"},
      {"YEFatura", "EFATURAMENU"},
      {"YEFaturaGonderimi1", "EFATURAGONDERIMI"},
      {"YEFaturaDurumSorgula1", "EFATURADURUMSORGULA"},
      {"YGonderilmisEFaturalar1", "GONDERILMISEFATURALAR"},
      {"YEFaturaPortal1", "EFATURAPORTAL"},
      {"YEFaturaAyarlari1", "EFATURAAYAR"},
      {"YOdaYonetimi1", "ODAYONETIMIMENU"},
      {"YOdaKayit1", "ODAGORME"},
      {"YOdaTipTanimlari1", "ODATIPGORME"},
      {"YAcentaKayit1", "ACENTAGORME"},
      {"YKayipEsya2", "KAYIPMENU"},
      {"YKayipEsyaKayit1", "KAYIPGORME"},
      {"YKayipEsyaRaporu1", "KAYIPLISTE"},
      {"YSikayetveAriza1", "SIKAYETMENU"},
      {"YSikayetveArizaKayit1", "SIKAYETGORME"},
      {"YSikayetListesi1", "SIKAYETLISTESI"},
      {"YSMS1", "SMS"},
      {"YTekSMSGonder1", "SMSTEK"},
      {"YTopluSMSGonder1", "SMSTOPLU"},
      {"YYetkili1", "MISAFIRA_ADMIN"},
      {"YSilinenKayitLoglari1", "LOGGORME"},
      // The statements of every desk are for the administrator level only.
      {"YSQLMonitor1", "MISAFIRA_ADMIN"},
      {"YPersonel1", "MISAFIRA_ADMIN"},
      {"YPersonelKayit1", "MISAFIRA_ADMIN"},
      {"YPersonelListesi1", "MISAFIRA_ADMIN"},
      {"YPersonelYetkileri1", "MISAFIRA_ADMIN"},
      {"YPersonelDepartmanTanimlari1", "MISAFIRA_ADMIN"},
      {"YGenelAyarlar1", "MISAFIRA_ADMIN"},
      {"YUpgrade1", "MISAFIRA_ADMIN"},
  };
  // A name without an item is skipped. A right replaces the item's visibility in both directions,
  // so it grants as well as hides.
  for (const auto &Y : Yetkiler)
    if (TMenuItem *I = MenuItem(QString::fromLatin1(Y[0])))
      I->SetVisible(Yetki(Y[1]));
  // The reserved and the current stays follow the reservation list.
  for (const char *Ad : {"YRezerveOlanlar1", "YMevcutKonaklayanlar1"})
    if (TMenuItem *I = MenuItem(QString::fromLatin1(Ad)))
      I->SetVisible(MenuItem(QStringLiteral("YRezervasyonListesi1"))->Visible());
  // "Cari İşlemleri": one of its items but the balance list.
  {
    // A user with only the balance list does not see this submenu, and the last pass then hides
    // the balance list too.
    bool Gorunen = false;
    for (const char *Ad : {"YCariKayit1", "YCariListe1", "YCariHareketGirisi1", "YCariHareketListesi1",
                           "YHareketIslemRaporu1", "YCariGrupKayit1"})
      Gorunen = Gorunen || MenuItem(QString::fromLatin1(Ad))->Visible();
    YCariIslemleri1->SetVisible(Gorunen);
  }
  // "Çek / Senet İşlemleri" is not offered in the menu (its command stays registered).
  if (TMenuItem *I = MenuItem(QStringLiteral("YCekSenetIslemleri1")))
    I->SetVisible(false);
  // The e-document items need both e-invoice and e-archive use besides their keys.
  if (!(EFaturaKullan() && EArsivKullan())) {
    // The items are hidden along with their menu, because the bar pass looks at the items and
    // would otherwise show the menu again.
    YEFatura->SetVisible(false);
    for (int I = 0; I < YEFatura->Count(); ++I)
      YEFatura->Items(I)->SetVisible(false);
  }
  // The key alone is not enough: backup and restore need an authorised user as well. Both items
  // are set along with their submenu.
  const bool Veritabani = G->Yetkili && Yetki("VERITABANI");
  YVeritabaniIslemleri1->SetVisible(Veritabani);
  YYedekleme1->SetVisible(Veritabani);
  YGeriYukleme1->SetVisible(Veritabani);
  // The grid menu's exports.
  GridYetkiAyarla();
  // An item without a command (its form is not in this program) is not offered.
  std::function<void(TMenuItem *)> Komutsuz = [&](TMenuItem *AItem) {
    // Only items without children are judged. Separators have no command either and are left
    // alone, and an item with an action counts as having one.
    for (int I = 0; I < AItem->Count(); ++I) {
      TMenuItem *C = AItem->Items(I);
      if (C->Count() > 0)
        Komutsuz(C);
      else if (!C->IsLine() && !C->OnClick && !C->Action())
        C->SetVisible(false);
    }
  };
  for (int I = 0; I < MainMenu1->Items()->Count(); ++I)
    Komutsuz(MainMenu1->Items()->Items(I));
  // 4. A submenu without a visible item goes.
  std::function<void(TMenuItem *)> Bos = [&](TMenuItem *AItem) {
    // Works from the bottom up: the children are settled before their parent is judged, so a
    // submenu whose only content is an empty submenu goes as well.
    if (AItem->Count() == 0)
      return;
    bool Gorunen = false;
    for (int I = 0; I < AItem->Count(); ++I) {
      Bos(AItem->Items(I));
      Gorunen = Gorunen || AItem->Items(I)->Visible();
    }
    // The "&&" keeps an item hidden by its right hidden, even when it has visible children. An
    // item with a command of its own is not touched.
    if (!AItem->OnClick && !AItem->Action())
      AItem->SetVisible(AItem->Visible() && Gorunen);
  };
  for (int I = 0; I < MainMenu1->Items()->Count(); ++I)
    Bos(MainMenu1->Items()->Items(I));
  // 5. A menu of the bar is shown exactly when a command is reachable through it.
  std::function<bool(TMenuItem *)> Komut = [&](TMenuItem *AItem) {
    // Separators and hidden items do not count. An item without children needs a handler or an
    // action, and a submenu needs such an item below it, so a menu left with nothing but lines
    // counts as empty.
    for (int I = 0; I < AItem->Count(); ++I) {
      TMenuItem *C = AItem->Items(I);
      if (!C->Visible() || C->IsLine())
        continue;
      if (C->Count() == 0 ? bool(C->OnClick) || C->Action() : Komut(C))
        return true;
    }
    return false;
  };
  for (int I = 0; I < MainMenu1->Items()->Count(); ++I) {
    TMenuItem *Ust = MainMenu1->Items()->Items(I);
    // Sets the bar menu both ways and so replaces what its own key gave it above: the reachable
    // items decide alone.
    Ust->SetVisible(Komut(Ust));
  }
  // What stands under a hidden item is hidden with it, so that no road that looks at an
  // item alone (its shortcut key, the shortcut bar, the menu search) reaches a command whose
  // branch the rights closed.
  std::function<void(TMenuItem *, bool)> Dal = [&](TMenuItem *AItem, bool AGizli) {
    // Only items that are still visible are noted, so the list holds just what this pass hid, and
    // the next run can restore exactly that.
    if (AGizli && AItem->Visible()) {
      AItem->SetVisible(false);
      FDaldaGizlenen << AItem;
    }
    // A hidden state is handed down through each level. With "Cari İşlemleri" hidden, for example,
    // the balance list below it is hidden too.
    const bool AltGizli = AGizli || !AItem->Visible();
    for (int I = 0; I < AItem->Count(); ++I)
      Dal(AItem->Items(I), AltGizli);
  };
  for (int I = 0; I < MainMenu1->Items()->Count(); ++I)
    Dal(MainMenu1->Items()->Items(I), false);
  // 6. The shortcut store follows the menu; then the macros of the reachable commands.
  G->KisayolAktarAnamenu(MainMenu1);
  if (DkPKF)
    DkPKF->MakroYukle();
}

// Called when the menu gets its rights and again when the grid popup is made, because either can
// come first. Without a core component there are no rights to ask and nothing changes.
void TAnaF::GridYetkiAyarla() {
  if (!gDkZenvaraGenel)
    return;
  const bool Excel = gDkZenvaraGenel->YetkiKontrol(QStringLiteral("EXCEL"), true);
  const bool HTML = gDkZenvaraGenel->YetkiKontrol(QStringLiteral("HTML"), true);
  // The shared grid form may not exist yet; its rights are then set when the popup maker calls
  // this again.
  if (TK_DkRxDBGridGenelF *F = DkRxDBGridGenelF()) {
    F->GridYetki->Excel = Excel;
    F->GridYetki->HTML = HTML;
  }
  // The main form's own grid menus.
  for (TMenuItem *I : {ExceleAktar1, MenuItem1, MenuItem(QStringLiteral("ExceleFormatliAktar1"))})
    if (I)
      I->SetVisible(Excel);
  for (TMenuItem *I : {HTMLyeAktar1, MenuItem2})
    if (I)
      I->SetVisible(HTML);
}

bool TAnaF::FormYetkiKontrol(const QString &AFormClassName, int) {
  // The record cards guarded by their menu item.
  static const QList<QPair<QString, QString>> Kartlar{
      {QStringLiteral("TK_CariF"), QStringLiteral("YCariKayit1")},
      {QStringLiteral("TK_CariHrF"), QStringLiteral("YCariHareketGirisi1")},
      {QStringLiteral("TK_GenelGrupF"), QStringLiteral("YCariGrupKayit1")},
      {QStringLiteral("TK_KasaHrF"), QStringLiteral("YKasaHareketGirisi1")},
      {QStringLiteral("TK_CekSenetF"), QStringLiteral("YCekSenetGirisi1")},
      {QStringLiteral("TK_RezKF"), QStringLiteral("YRezervasyonKayit1")},
      {QStringLiteral("TK_MusteriF"), QStringLiteral("YMisafirKayit1")},
      {QStringLiteral("TK_SikayetF"), QStringLiteral("YSikayetveArizaKayit1")},
      {QStringLiteral("TK_KayipF"), QStringLiteral("YKayipEsyaKayit1")}};
  // A card is allowed exactly as its menu item is: TK_CariF, for example, follows "YCariKayit1".
  // Classes outside the table, and entries whose item is missing, are allowed. The comparison is
  // with the class name's text, so a renamed class loses its guard.
  for (const auto &K : Kartlar)
    if (K.first == AFormClassName)
      if (auto *Item = dynamic_cast<TMenuItem *>(TComponent::FindComponent(K.second)))
        return MenuYetkiKontrol(Item, QString());
  return true;
}

// True when the item and the menus above it are open to the user; otherwise the user is told and
// the result is false. A null item means there is nothing to check and counts as allowed.
bool TAnaF::MenuYetkiKontrol(TMenuItem *MenuItem, const QString &Text) {
  if (!MenuItem || TDkGenelCmp::MenuItemParentKontrol(MenuItem))
    return true;
  // Without a text of its own the message names the item's caption, freed of its accelerator mark.
  const QString Bolum = Text.isEmpty() ? TDkGenelCmp::AccellTemizle(MenuItem->Caption()) : Text;
  QWidget *Hedef = nullptr;
  // Chooses where the message appears: at the header of the first form on the screen if it has
  // one, else at that form itself. Without any form the target stays null.
  if (Screen && Screen->FormCount() > 0) {
    QWidget *Ilk = Screen->Forms(0);
    auto *IlkForm = dynamic_cast<TForm *>(Ilk);
    TComponent *H = IlkForm ? IlkForm->TComponent::FindComponent(QStringLiteral("DKFormHeader1")) : nullptr;
    Hedef = H ? dynamic_cast<QWidget *>(H) : Ilk;
  }
  gDkZenvaraGenel->MesajBilgi(Bolum + QStringLiteral(" ") + gDkZenvaraGenel->_(QStringLiteral("bölümünü görme yetkiniz yok.")),
                              static_cast<std::uint16_t>(GenelMesajTipi), Hedef);
  return false;
}

void TAnaF::SendEventMessage(const QString &MessageStr) {
  if (!TDkGenelCmp::DkIn(MessageStr, {QStringLiteral("GRUPLARIYENILE")}))
    return;
  // Posted to each child, so the sender does not wait and a child refreshes when it next handles
  // its messages. A child that does not know the message is not disturbed by it.
  for (int I = 0; I < MDIChildCount(); ++I)
    if (TForm *F = MDIChildren(I))
      PostMessage(F->Handle(), WM_BIRIMLERIYENILE, 0, 0);
}

void TAnaF::YKisayolCubugu1Click(TObject *) {
  if (!FSAyar || !DkPKF)
    return;
  // The number decides between two different shortcut forms. A setting that is not a number gives
  // 0 and so the desktop menu.
  if (FSAyar->GetStoredValue(QStringLiteral("MENU_TIPI")).toInt() == 1) {
    // The classic shortcut bar with the default favourites (a command the menu lacks is skipped).
    auto *K = dynamic_cast<TK_PKFKisayolCubugu2F *>(DkPKF->K_KisayolCubugu2F);
    Genel::FormAc(K);
    if (!K)
      return;
    // Stored again after FormAc, which may have made the form, so that the shortcut service and
    // this method speak of the same one.
    DkPKF->K_KisayolCubugu2F = K;
    // Pictures 20 and 21 of the small list become pictures 0 and 1 of the bar. A list that is too
    // short leaves the bar's own pictures.
    for (int I = 0; I < 2; ++I)
      if (20 + I < ImageList16->Count())
        K->ImageLIST16->Replace(I, ImageList16->GetBitmap(20 + I));
    K->MenuItem_FoldoerIconIndex = 72;
    K->SetComponent(ImageList32, ProgramAdi(), DkGenel::ZenVrs8);
    QList<TMenuItem *> Varsayilan;
    // The order of the names is the order on the bar. Names the menu lacks are skipped, so the
    // list may be longer than what a build offers.
    for (const char *Ad : {"YMisafirKayit1", "YRezervasyonKayit1", "YOtelde1", "YCariKayit1", "YCariHareketGirisi1",
                           "YOdaKayit1", "YOdaTipTanimlari1", "YAcentaKayit1"})
      if (auto *M = dynamic_cast<TMenuItem *>(FindComponent(QString::fromLatin1(Ad))))
        Varsayilan << M;
    K->AddDefaultMenu(Varsayilan);
    return;
  }
  // The desktop menu (MENU_TIPI other than 1); an empty desktop gets the defaults.
  auto *F = dynamic_cast<TK_PKFKisayolCubuguDesktop2F *>(DkPKF->K_KisayolCubuguDesk2F);
  Genel::FormAc(F);
  if (!F)
    return;
  DkPKF->K_KisayolCubuguDesk2F = F;
  F->SetComponent(ImageList32, ImageMENU->Dk_Background(), MainMenu1, QString(), true);
  TDKAnaMenuDesktop2 *D = F->DKAnaMenuDesktop1;
  // A desktop that already has items was arranged by the user or by an earlier run and is left as
  // it is.
  if (D->ItemCount() > 0)
    return;
  // The distance from one row to the next, used for folders and shortcuts alike.
  const int H = D->PayHeight() + D->FItem_Height;
  // About how many rows fit, with 40 pixels kept free. With an item height of 90 and a desktop 740
  // high this is 700 / 100 = 7, and the six shortcuts below then start at row 1.
  const int N = DKAnaMenuDesktop2U::YuvarlaCift(double(D->height() - 40) / (D->FItem_Height + 10));
  const struct {
    const char *Caption;
    int Image;
    std::initializer_list<const char *> Members;
  } Klasorler[] = {{"Rezervasyon İşlemleri", 1, {"YMisafirKayit1", "YRezervasyonKayit1"}},
                   {"Cari İşlemleri", 59, {"YCariKayit1", "YCariListe1", "YCariHareketGirisi1"}},
                   {"Oda Yönetimi", 37, {"YOdaKayit1", "YOdaTipTanimlari1"}}};
  int Satir = 1;
  for (const auto &K : Klasorler) {
    // The row number is raised in the same expression, so the three folders stand at H + 20, 2H +
    // 20 and 3H + 20.
    TDKAnaMenuDesktopItem *I = D->KlasorOlustur(QString(), gDkZenvaraGenel->_(QString::fromUtf8(K.Caption)), 20,
                                                H * Satir++ + 20, K.Image);
    // A membership line ties the menu item's name to the name of its folder's item, so the folder
    // has to be created first.
    for (const char *Uye : K.Members)
      D->FFolderItemList->Add(QString::fromLatin1(Uye) + QLatin1Char('=') + I->MenuItem()->Name());
  }
  // Counted back from the last row, so that the six entries end in row N - 1. The row moves on for
  // a missing item too, which leaves a gap and keeps the others in place.
  int Alt = N - 6;
  for (const char *Ad : {"YKlasikMenuyeGec", "YYardim1", "YIrtibat1", "YHakkinda1", "Ywwwdolmatekcom1", "YKapat1"})
    if (auto *M = dynamic_cast<TMenuItem *>(FindComponent(QString::fromLatin1(Ad))))
      D->AddShortCut(M, 2000, H * Alt++ + 20, itMenuItem);
    else
      ++Alt;
  gDkZenvaraGenel->MesajBilgi(gDkZenvaraGenel->_(QStringLiteral("Kısayolları özelleştirmek için sağ tıklayınız.\n"
                                                               "Kısayolları istediğiniz konuma sürükleyip bırakabilirsiniz.")),
                              2, D);
}

void TAnaF::YRezervasyonKontrolRaporu1Click(TObject *) {}

void TAnaF::YOzelAyarlar1Click(TObject *) { Genel::FormAcModal(K_OzelAyarlarF, true); }

void TAnaF::YGenelAyarlar1Click(TObject *) { Genel::FormAcModal(K_PrgAyarF, true); }

void TAnaF::DkAraclar1TnmClick(TObject *Sender) {
  // A user tool starts its program file itself, without a shell.
  auto *M = dynamic_cast<TAraclarMenuItem *>(Sender);
  // The item number is an index into the user's tools, which can have changed since the menu was
  // built, so it is checked against the present count.
  if (!M || M->ItemNo < 0 || M->ItemNo >= DkAraclar1->Tanimlar.Count())
    return;
  const QString Dosya = DkAraclar1->Tanimlar.GetItem(M->ItemNo).FileName;
  if (!Dosya.isEmpty() && QFile::exists(Dosya)) {
    const TEndSignalsOpen Signals;
    // The path is passed as the program with an empty argument list, so blanks in it do not split
    // it. Being detached, the tool goes on when this program ends.
    QProcess::startDetached(Dosya, {});
  }
  else
    gDkZenvaraGenel->MesajBilgi(QStringLiteral("%1 dosyası bulunamadı.").arg(Dosya), 1);
}

void TAnaF::AraclarMenusunuDuzenle1Click(TObject *) { DkAraclar1->MenuDuzenle(DKFormHeader1); }

void TAnaF::YKlasikMenuyeGecClick(TObject *) {
  gDkZenvaraGenel->KisayolCubuguDegistir(FSAyar, DkPKF, YKisayolCubugu1, YKlasikMenuyeGec, QStringLiteral("MENU_TIPI"));
}

void TAnaF::PencereYoneticisiExecute(TObject *) {
  if (gDkProjeGenel)
    gDkProjeGenel->ExecuteTaskMenu();
}

bool TAnaF::PerfKayitSayisi() {
  return StrToBoolDef(FSAyar->GetStoredValue(QStringLiteral("PERF_KAYIT_SAYISI")).toString(), false);
}

// Cuts off the time of day: a server time of 45000.75 gives 45000.0, the date alone.
double TAnaF::SunucuTarihi() { return static_cast<double>(static_cast<long long>(gDkZenvaraGenel->ServerDate)); }

// ---------------------------------------------------------------------------------------
// Timers: the reminders and the online channel act only after a sign-in.

int CekHatirlatSayac = -1;
// As with the cheque counter above, -1 means that the reminder has not run since the start. The
// counters are globals because they must keep their values from tick to tick.
int RezCikisHatirlatSayac = -1;
int RezGirisHatirlatSayac = -1;

// Runs the reminders once a minute. The switches are read from the database at each tick, so a
// change made at another desk takes effect without a restart.
void TAnaF::TimerGENELTimer(TObject *) {
  if (!D_Genel || !D_Genel->Ana_DB || !D_Genel->Ana_DB->Connected())
    return;
  auto Q = std::make_unique<TDkAdQuery>(nullptr);
  Q->SetConnection(D_Genel->Ana_DB);
  // Puts a new statement into the one query and opens it. The row read before is lost with that,
  // so its values must be taken out first.
  auto Ac = [&Q](const QStringList &ASatirlar) {
    Q->Close();
    Q->SQL()->Clear();
    for (const QString &S : ASatirlar)
      Q->SQL()->Add(S);
    Q->Open();
  };
  // The switches and periods as they stand now.
  Ac({QStringLiteral("SELECT CEK_HATIRLAT, CEK_HATIRLATSURE, REZHATIRLAT, REZHATIRLATDK, REZGRSHATIRLAT, "
                     "REZGRSHATIRLATDK FROM AYAR")});
  if (Q->IsEmpty())
    return;
  // Reads a column of the open settings row by its position in the SELECT above; a new column
  // belongs at the end of that list.
  auto Ayar = [&Q](int AIndex) { return Q->Fields().Fields(AIndex)->AsInteger(); };
  struct THatirlatma {
    int Acik, Sure;
    // Points to the global counter of the reminder, so the count outlives this list, which is
    // built anew at each tick.
    int *Sayac;
    QStringList Sql;
    QString Metin;
    TColor Bitis, Baslangic;
    QString ID;
  };
  const QString Simdi = QStringLiteral("'NOW'");
  // All six settings are read while the list is built. They cannot be read later, because the loop
  // below opens other statements in the same query.
  const std::vector<THatirlatma> Liste = {
      {Ayar(0), Ayar(1), &CekHatirlatSayac,
       {QStringLiteral("SELECT VADESI FROM CEK_SENET"), QStringLiteral("WHERE EVRAK_DURUMU IN (11,12,16,21,22,31,41)"),
        QStringLiteral("AND VADESI<=CAST('NOW' AS TIMESTAMP)")},
       QStringLiteral("Vadesi dolan Çek / Senet kayıtlarınızı görmek için tıklayınız..."), 0x0000FF, 0xFFFFFF,
       QStringLiteral("CEKSEN")},
      {Ayar(2), Ayar(3), &RezCikisHatirlatSayac,
       {QStringLiteral("SELECT * FROM REZERVASYON"), QStringLiteral("WHERE REZERVE=0"),
        QStringLiteral("AND GIDIS_TARIHI<=CAST(") + Simdi + QStringLiteral(" AS TIMESTAMP)")},
       QStringLiteral("Çıkış Tarihi Gelen Rezervasyonlar Var"), 0xFF8000, 0xFFFF80, QStringLiteral("REZHAT")},
      {Ayar(4), Ayar(5), &RezGirisHatirlatSayac,
       {QStringLiteral("SELECT * FROM REZERVASYON"), QStringLiteral("WHERE REZERVE = 2 "),
        QStringLiteral(" AND GELIS_TARIHI>=") + Simdi, QStringLiteral(" AND GELIS_TARIHI<=") + Simdi},
       QStringLiteral("Giriş Tarihi Gelen Rezervasyonlar Var"), 0xF5F5F5, 0xB0FFB0, QStringLiteral("REZGRSHAT")},
  };
  // 1. Due cheques and notes, departures and arrivals: each at the first tick after start
  // and then every period.
  for (const THatirlatma &H : Liste) {
    // A reminder that is switched off does not count either; it goes on from its old count when it
    // is switched on again.
    if (H.Acik != 1)
      continue;
    // With a period of 30 the first tick lifts -1 to 30, fires, resets to 0 and ends at 1. The
    // next ticks count on, and the tick that starts at 30 fires again, thirty minutes after the
    // first. A period of 0 fires at each tick.
    if (*H.Sayac == -1)
      *H.Sayac = H.Sure;
    if (*H.Sayac >= H.Sure) {
      *H.Sayac = 0;
      // Run before the notice, which appears only if the statement finds a row. The counter has
      // been reset either way, so an empty result is also asked again only after a full period.
      Ac(H.Sql);
      if (!Q->IsEmpty())
        DkNotify1->Notify(QStringLiteral("Hatırlatma !"), H.Metin, H.ID, 20000, H.Baslangic, H.Bitis, false,
                          QString());
    }
    ++*H.Sayac;
  }
  // 2. Failed identity notifications, every tick.
  if (!StrToBoolDef(FSAyar->GetStoredValue(QStringLiteral("AKBS_KULLAN")).toString(), false))
    return;
  Ac({QStringLiteral("SELECT 1 AS KOD, COUNT(BLKODU) AS SAYI FROM OTEL_AKBS WHERE ISLEM_SONUC=4"),
      QStringLiteral("UNION ALL"),
      QStringLiteral("SELECT 2 AS KOD, COUNT(BLKODU) AS SAYI FROM OTEL_AKBS WHERE ISLEM_SONUC=3")});
  // The first column says which half of the UNION a row comes from: 1 is added to the arrivals and
  // anything else to the departures.
  int Giris = 0, Cikis = 0;
  for (Q->First(); !Q->Eof(); Q->Next())
    (Q->Fields().Fields(0)->AsInteger() == 1 ? Giris : Cikis) += Q->Fields().Fields(1)->AsInteger();
  const QString Baslik = QStringLiteral("AKBS İşlemleri");
  if (Giris > 0)
    DkNotify1->Notify(Baslik, QString::number(Giris) + QStringLiteral(" Adet AKBS giriş işlemi yapılmayan misafir var."),
                      QStringLiteral("AKBSNOTCHECK_IN"), 20000, 0xFFFFFF, 0x292084, false, QString());
  if (Cikis > 0)
    DkNotify1->Notify(Baslik, QString::number(Cikis) + QStringLiteral(" Adet AKBS çıkış işlemi yapılmayan misafir var."),
                      QStringLiteral("AKBSNOTCHECK_OUT"), 20000, 0xFFFFFF, 0x292084, false, QString());
}

// The texts are the IDs given to Notify in TimerGENELTimer, so both places must change together. A
// notice with another ID does nothing here.
void TAnaF::DkNotify1DkNotifyClick(TObject *, const QString &ClickID) {
  if (ClickID == QStringLiteral("CEKSEN"))
    CekSenetHatirlatmaAc();
  else if (ClickID == QStringLiteral("REZHAT"))
    KayitliKomutuCalistir(QStringLiteral("YCikisYapmayanMusteriler1"), this);
  else if (ClickID == QStringLiteral("REZGRSHAT"))
    KayitliKomutuCalistir(QStringLiteral("RezervasyonGirisHatirlatmasi"), this);
}
// Gives the time of day as a fraction of a day, 0.75 for 18:00. OnlineSaat, when set, takes the
// place of the system clock, so the timers can be driven by another time.
double TAnaF::OnlineSaati() const {
  const double T = OnlineSaat ? OnlineSaat() : static_cast<double>(Now());
  return T - std::floor(T);
}

namespace {

// The switch and the period of one online timer as they stand in AYAR now (0, 0 without a
// connection or a row).
QPair<int, int> OnlineZamanlayiciAyari(const char *ASwitch, const char *APeriod) {
  if (!D_Genel || !D_Genel->Ana_DB || !D_Genel->Ana_DB->Connected())
    return {0, 0};
  TDkAdQuery Q(nullptr);
  Q.SetConnection(D_Genel->Ana_DB);
  // Column names cannot be query parameters, so they are put into the text itself. The two callers
  // pass fixed names, and it must stay that way.
  Q.SQL()->SetText(QStringLiteral("SELECT %1, %2 FROM AYAR").arg(QString::fromLatin1(ASwitch), QString::fromLatin1(APeriod)));
  Q.Open();
  // The values are copied before the query closes. Only the first row of the settings counts.
  const QPair<int, int> A = Q.IsEmpty() ? QPair<int, int>{0, 0}
                                        : QPair<int, int>{Q.Fields().Fields(0)->AsInteger(), Q.Fields().Fields(1)->AsInteger()};
  Q.Close();
  return A;
}

// The whole milliseconds between two times of day (either order).
qint64 OnlineAralikMs(double A, double B) { return std::llround(std::fabs(A - B) * 86400000.0); }

} // namespace

// Imports the online reservations when their period has passed. The cheap tests stand first, so an
// idle tick costs one small query at the most.
void TAnaF::TimerOnlineOtelRzv_KontrolEtTimer(TObject *Sender) {
  // 1. Nothing while another channel action runs or the import is switched off.
  if (gOnlineIslemMesgul)
    return;
  // The second value is in minutes and is compared with whole ones: from 10:00:00 to 10:09:59
  // counts as 9, so a period of 10 is not yet reached.
  const QPair<int, int> Ayar = OnlineZamanlayiciAyari("REZERVASYON_KONTROL", "REZERVASYON_KONTROL_SURESI");
  if (Ayar.first == 0)
    return;
  // 2. The gate.
  try {
    // Refuses by throwing EAbort, which ends the tick quietly. Other exceptions are not caught
    // here and reach the application's handler.
    D_Genel->OnlineGenelBilgileriKontrolEt(Sender);
  } catch (const EAbort &) {
    return;
  }
  // 3. A period in minutes since the last import (or the arming).
  if (OnlineAralikMs(OnlineSaati(), FOtoSure) / 60000 < Ayar.second)
    return;
  // 4. The import, the timer off meanwhile.
  TimerOnlineOtelRzv_KontrolEt->SetEnabled(false);
  // The destructor starts the timer again and clears the shared flag, also when the import throws.
  // Without it a single failure would stop the imports until the next start.
  struct TSonra {
    TAnaF *F;
    ~TSonra() {
      F->TimerOnlineOtelRzv_KontrolEt->SetEnabled(true);
      gOnlineIslemMesgul = false;
    }
  } Sonra{this};
  D_Genel->OnlineRezervasyonlariAl();
  // Noted only after the import has succeeded. A failed one leaves the old time, so the next tick
  // tries again without waiting for a full period.
  FOtoSure = OnlineSaati();
}

// The counterpart of the import above for the room availability, with its own timer, switch and
// time stamp. The shared flag keeps the two from running into each other.
void TAnaF::TimerOtelPrg_MusaitlikTimer(TObject *Sender) {
  // 1. Nothing while another channel action runs or the push is switched off.
  if (gOnlineIslemMesgul)
    return;
  // Here the second value is in seconds. The timer ticks every ten seconds, so a period of 25 is
  // in practice met at the third tick, and one below 10 means each tick.
  const QPair<int, int> Ayar = OnlineZamanlayiciAyari("MUSAITLIK_KONTROL", "MUSAITLIK_KONTROL_SURESI");
  if (Ayar.first == 0)
    return;
  // 2. The gate.
  try {
    D_Genel->OnlineGenelBilgileriKontrolEt(Sender);
  } catch (const EAbort &) {
    return;
  }
  // 3. A period in seconds since the last push (or the arming).
  if (OnlineAralikMs(OnlineSaati(), FOtoZaman) / 1000 < Ayar.second)
    return;
  // 4. The push, the timer off meanwhile.
  TimerOtelPrg_Musaitlik->SetEnabled(false);
  // Ends the push in any case, an exception included: the flag is cleared first, then the timer
  // runs again.
  struct TSonra {
    TAnaF *F;
    ~TSonra() {
      gOnlineIslemMesgul = false;
      F->TimerOtelPrg_Musaitlik->SetEnabled(true);
    }
  } Sonra{this};
  D_Genel->ZOtelMusaitlikKontrolEt();
  // Taken after the push, so the period counts from its end and a slow push is not followed at
  // once by the next.
  FOtoZaman = OnlineSaati();
}

void TAnaF::DkRaporGetDataSet(TObject *, const QString &DataStr, TDataSet *&Gdataset) {
  // A data set that is already chosen is kept. The fixed names below give null while their owner
  // does not exist, so the engine may be left without a data set.
  if (Gdataset)
    return;
  // The program's settings row; every other name from the forms that registered it.
  if (DataStr == QLatin1String("GENEL") || DataStr == QLatin1String("SIRKET"))
    Gdataset = D_Genel ? D_Genel->Ayar_Ds : nullptr;
  else if (DataStr == QLatin1String("DELETELOG"))
    Gdataset = F_DeleteLogF ? F_DeleteLogF->DeleteLog_Q : nullptr;
  else
    Gdataset = RaporVeriKumesi(DataStr);
}

// The form that shows the due cheques belongs to a library above the shell, so it is reached
// through its registered command and not by a direct call.
void TAnaF::CekSenetHatirlatmaAc() { KayitliKomutuCalistir(QStringLiteral("CekSenetVadeHatirlatmasi"), this); }
