// The main form: its components, creation, the start-up after a login, the banner and
// the close sequence.
#include "tanitor/AnaFormU.h"

#include "dklib/ZenvaraSirketGenel/DkKPasswordU.h"
#include "dklib/ZenvaraSirketGenel/ZenvaraSirketGenelU.h"
#include "dklib/controls/DKAboutU.h"
#include "dklib/controls/DkFormHeaderU.h"
#include "dklib/controls/DkSkinManagerU.h"
#include "dklib/controls/grid/DKRXDBGridU.h"
#include "dklib/core/data/DkAdConnectionU.h"
#include "dklib/core/data/DkMemoryDataU.h"
#include "dklib/core/general/DkGenelU.h"
#include "dklib/core/general/FileSearchU.h"
#include "dklib/dkmailer/DkChromium2U.h"
#include "platform/db/DataSource.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/ProgramFolder.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/BalloonHint.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/JvFormStorage.h"
#include "platform/ui/NewControl.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/ToolEdit.h"
#include "platform/ui/TrayIcon.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Messages.h"
#include "platform/vcl/Screen.h"
#include "platform/vcl/Timer.h"
#include "tanitor/AkbsListesiU.h"
#include "tanitor/AktarimYoluU.h"
#include "tanitor/D_GenelU.h"
#include "tanitor/DkNotify2024.h"
#include "tanitor/ProgramSimgesiU.h"
#include "tanitor/TanitorGenelU.h"

#include <QApplication>
#include <QFileInfo>
#include <QMouseEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QResizeEvent>
#include <QScreen>
#include <QSessionManager>
#include <QTimer>

#include <cstdio>

#ifndef TANITOR_POLIS_ADRESI
// AdresOku falls back on this when Tanitor.ini has no usable POLIS key. The guard lets a
// definition given by the build win over this one, and the address below for JANDARMA works the
// same way.
#define TANITOR_POLIS_ADRESI ""
#endif
#ifndef TANITOR_JANDARMA_ADRESI
#define TANITOR_JANDARMA_ADRESI ""
#endif

// Points at the first TAnaF constructed. A further instance leaves it alone, and only the
// destructor of the form it points at sets it back to null, so code that can run before or after
// the form's life has to test it.
TAnaF *AnaF = nullptr;
bool gIlkAktivasyon = true;
bool gUyariGizli = true;
bool gEskiKayitSil = false;

namespace {

const QString CTepsiYok = QStringLiteral("Bu masaüstünde bildirim alanı (sistem tepsisi) yok; gizlenen program oradan "
                                         "geri açılamayacağı için pencere açık kalıyor.");

// The notice is kept as thirteen separate lines because it is used twice: UyariMetni joins them
// all, AfisMetni only the first ten. The last three are two blank lines and the request to
// confirm, which make sense only beside the dialog's buttons. A line added or removed among the
// first ten moves that cut. The bold text opened in the ninth line is closed in the tenth, so
// cutting one line earlier would leave the tag open.
const QStringList &UyariSatirlari() {
  static const QStringList Satirlar{
      QStringLiteral("<b>1774</b> Sayılı Kimlik Bildirme Kanunu çerçevesinde,"),
      QStringLiteral("<br>Emniyet Genel Müdürlüğü'nün <b>AKBS</b> bildirim sistemine ait"),
      QStringLiteral("<br>resmi entegrasyon <b>API</b>'si veya servisi bulunmaması<br>"),
      QStringLiteral("nedeniyle, teknik olarak entegrasyon sağlamak amacıyla<br>"),
      QStringLiteral("bildirimlerinizi kolaylaştırmak için program içerisinde gömülü<br>"),
      QStringLiteral("bir tarayıcı kullanılmaktadır. Bildirim işlemlerinizi Emniyet<br>"),
      QStringLiteral("Genel Müdürlüğü'nün sistemi üzerinden kontrol ediniz. <b>AKBS</b> <br>"),
      QStringLiteral("entegrasyonu tek taraflı gönderim olmasından dolayı,<br>"),
      QStringLiteral("<b>aktarım kontrollerinin yapılması ve bilginin gönderilme<br>"),
      QStringLiteral("sorumluluğu işletmelere aittir.</b>"),
      QStringLiteral("<br>"),
      QStringLiteral("<br>"),
      QStringLiteral("İşlemlerinize devam etmek için onaylayınız."),
  };
  return Satirlar;
}

// A warning sign drawn in code: a yellow triangle with an exclamation mark.
QPixmap UyariResmi(int ABoyut) {
  QPixmap P(ABoyut, ABoyut);
  P.fill(Qt::transparent);
  QPainter G(&P);
  G.setRenderHint(QPainter::Antialiasing);
  G.setPen(QPen(QColor(0x80, 0x50, 0x00), 1.5));
  G.setBrush(QColor(0xFF, 0xC8, 0x20));
  // Working in double keeps the proportions exact where integer division would round. For a size
  // of 48 the tip is at (24, 1.5), the base lies at 46.5, the pen is 4.8 wide, the stroke runs
  // from 16.8 to 32.64 and the dot sits at 39.36.
  const double S = ABoyut;
  G.drawPolygon(QPolygonF({QPointF(S / 2, 1.5), QPointF(S - 1.5, S - 1.5), QPointF(1.5, S - 1.5)}));
  G.setPen(QPen(Qt::black, S / 10, Qt::SolidLine, Qt::RoundCap));
  G.drawLine(QPointF(S / 2, S * 0.35), QPointF(S / 2, S * 0.68));
  // A single point drawn with the round-capped pen comes out as a round dot as wide as the pen,
  // which is the lower part of the exclamation mark.
  G.drawPoint(QPointF(S / 2, S * 0.82));
  return P;
}

// The banner's close picture: a small cross.
QPixmap KapatResmi() {
  QPixmap P(16, 16);
  P.fill(Qt::transparent);
  QPainter G(&P);
  G.setRenderHint(QPainter::Antialiasing);
  G.setPen(QPen(QColor(0x60, 0x60, 0x60), 2));
  G.drawLine(4, 4, 12, 12);
  G.drawLine(12, 4, 4, 12);
  return P;
}

// A left click on a picture runs AIs.
class TTiklama : public QObject {
public:
  // The widget is also the parent of this object, so the filter is deleted together with the
  // picture it watches. That is why the caller can create it with new and keep no pointer.
  TTiklama(QWidget *AWidget, std::function<void()> AIs) : QObject(AWidget), FIs(std::move(AIs)) {
    AWidget->installEventFilter(this);
  }

protected:
  bool eventFilter(QObject *AObject, QEvent *AEvent) override {
    // The action runs on the release of the button, not on the press. The release is then reported
    // as handled, so the picture itself does not receive it; other events and other buttons pass
    // through unchanged.
    if (AEvent->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(AEvent)->button() == Qt::LeftButton) {
      FIs();
      return true;
    }
    return QObject::eventFilter(AObject, AEvent);
  }

private:
  std::function<void()> FIs;
};

// The address key of [Adres] in Settings/Ini/Tanitor.ini, ADefault when missing.
QString AdresOku(const QString &AKey, const QString &ADefault) {
  TIniFile Ini(ProgramFolder() + QStringLiteral("Settings/Ini/Tanitor.ini"));
  // Reading with an empty default and trimming the answer makes a missing key, a key without a
  // value and a key holding only spaces look alike, so each of them ends in ADefault. The file is
  // read at the time of the call and nothing is kept here between calls.
  const QString V = Ini.ReadString(QStringLiteral("Adres"), AKey, QString()).trimmed();
  return V.isEmpty() ? ADefault : V;
}

} // namespace

namespace Tanitor {

QString UyariMetni() { return UyariSatirlari().join(QStringLiteral("\r\n")); }
// The ten is a count of lines in UyariSatirlari and has to follow when lines are added to or taken
// from the banner's part of the notice.
QString AfisMetni() { return UyariSatirlari().mid(0, 10).join(QStringLiteral("\r\n")); }
QString PolisAdresi() { return AdresOku(QStringLiteral("POLIS"), QStringLiteral(TANITOR_POLIS_ADRESI)); }
QString JandarmaAdresi() { return AdresOku(QStringLiteral("JANDARMA"), QStringLiteral(TANITOR_JANDARMA_ADRESI)); }

} // namespace Tanitor

// The order of the Create calls matters. CreatePages makes the tab sheets that CreateUyariPaneli
// and CreateLoginPaneli use as parents, and CreateAfis comes after the pages because its panel
// lies over them. The event handlers are attached after the components have been built, since
// FormCreate uses them without testing for null.
TAnaF::TAnaF(TComponent *AOwner) : TForm(AOwner) {
  SetName(QStringLiteral("AnaF"));
  if (!AnaF)
    AnaF = this;
  resize(1024, 700);
  setMinimumSize(966, 577);
  setWindowIcon(Tanitor::ProgramSimgesi());
  CreateComponents();
  CreateActions();
  CreatePages();
  CreateUyariPaneli();
  CreateLoginPaneli();
  CreateAfis();
  TarayiciHazirla();
  // The components built above finish their set-up as loaded ones do.
  BeginLoading();
  EndLoading();
  OnCreate = [this](TObject *Sender) { FormCreate(Sender); };
  OnActivate = [this](TObject *Sender) { FormActivate(Sender); };
  // Started by another program, the window may come up without the activation (the
  // desktop keeps it for the program the user works in): its first showing starts the
  // sign-in too, once.
  OnShow = [this](TObject *) {
    // The flag is tested here and again in FormActivate, which clears it. Whichever of the showing
    // and the activation comes first therefore starts the sign-in, and the other finds the flag
    // false. The zero timer puts the call on the event loop, so the showing is finished before the
    // login begins.
    if (gIlkAktivasyon)
      QTimer::singleShot(0, this, [this] { FormActivate(this); });
  };
  OnCloseQuery = [this](TObject *Sender, bool &CanClose) { FormCloseQuery(Sender, CanClose); };
  SetMessageHandler(WM_GIRISBASLAT, [this](TMessage &M) { WmGirisBaslat(M); });
  SetMessageHandler(WM_PROGRAMYUKLE, [this](TMessage &M) { WmAktarimBaslat(M); });
  SetMessageHandler(WM_GELISTIRICIAC, [this](TMessage &M) { WmGelistiriciAc(M); });
  SetMessageHandler(WM_GELISTIRICIKAPAT, [this](TMessage &M) { WmGelistiriciKapat(M); });
  // However the program's loop ends, the settings are written on the way out.
  connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, [this] { DonguBitti(); });
  // A desktop logout is refused once; the form closes itself then.
  if (auto *App = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
    connect(App, &QGuiApplication::commitDataRequest, this, [this](QSessionManager &AManager) {
      // The first logout request is cancelled to give the form time for its own close sequence.
      // When the desktop asks again the flag is already set, so the handler returns without
      // cancelling and the logout can go on.
      if (FCommitIptalEdildi)
        return;
      FCommitIptalEdildi = true;
      AManager.cancel();
      // The close is posted and not run in place, so the session manager gets its answer first and
      // the form closes on a later turn of the event loop.
      PostMessage(Handle(), WM_CLOSE, 0, 0);
    });
}

TAnaF::~TAnaF() {
  if (AnaF == this)
    AnaF = nullptr;
}

void TAnaF::CreateComponents() {
  JvBalloonHint1 = new TBalloonHint(this);
  JvBalloonHint1->SetName(QStringLiteral("JvBalloonHint1"));
  FileSearch1 = new TFileSearch(this);
  FileSearch1->SetName(QStringLiteral("FileSearch1"));
  JvFormStorage1 = new TJvFormStorage(this);
  JvFormStorage1->SetName(QStringLiteral("JvFormStorage1"));
  // The window is always maximised: its placement is not kept.
  JvFormStorage1->SetOptions(0);
  DKAbout1 = new TDKAbout(this);
  DKAbout1->SetName(QStringLiteral("DKAbout1"));
  DKAbout1->SetProgramName(Tanitor::ProgramAdi);
  DKAbout1->SetProgramVersion(Tanitor::SurumMetni);
  sSkinManager1 = new TsSkinManagerDK(this);
  sSkinManager1->SetName(QStringLiteral("sSkinManager1"));

  DkKPasswordAKBS = new TDkKPassword(this);
  DkKPasswordAKBS->SetName(QStringLiteral("DkKPasswordAKBS"));
  DkKPasswordAKBS->VarsayilanAyarlar.ServerPort = QStringLiteral("3060");
  DkKPasswordAKBS->VarsayilanAyarlar.GuncellemePortu = QStringLiteral("3061");
  // On the hotel road a desk that has signed in nowhere yet works as the hotel program on
  // this desk does: by default on the embedded database of the program folder ("Program
  // Server Olarak Çalışacak"), there being no program server to sign in through.
  DkKPasswordAKBS->VarsayilanAyarlar.ServerCalisma =
      gMisafiraModu && TMemIniFile(ProgramFolder() + QStringLiteral("Settings/Ini/DkKPassword1.ini"))
                           .ReadBool(QStringLiteral("FVasrasyilanAyar"), QStringLiteral("FServerCalisma"), true);
  DkKPasswordAKBS->VarsayilanAyarlar.SifremiHatirla = false;
  DkKPasswordAKBS->VarsayilanAyarlar.OtoGizlen = false;
  DkKPasswordAKBS->OnOk = [this](TKPasswordData &D) { DkKPasswordAKBSOk(D); };
  DkKPasswordAKBS->OnCancel = [this](TObject *Sender) { DkKPasswordAKBSCancel(Sender); };
  // For a user of a program-server client the login component gets the staff key from
  // KullaniciKontrol. The list of rights is emptied, so nothing left in that string from before is
  // taken for a right of this user.
  DkKPasswordAKBS->OnClientUserControlEvent = [this](const QString &U, const QString &P, QString &BLPERKODU,
                                                     QString &YETKILER) {
    BLPERKODU = KullaniciKontrol(U, P);
    YETKILER.clear();
  };

  DkNotify1 = new TDkNotify2024(this);
  DkNotify1->SetName(QStringLiteral("DkNotify1"));
  DkNotify1->SetNotifyWidth(410);
  DkNotify1->SetNotifyHeight(120);
  DkNotify1->StartColor = 15921131;
  DkNotify1->EndColor = 2695300;
  DkNotify1->SoundActive = true;
  DkNotify1->MaxNotify = -1;

  // The timers made here start switched off, so no transfer is attempted before the login and the
  // legal notice are done; WmAktarimBaslat switches them on. Intervals are in milliseconds: 30000
  // is half a minute, 500 half a second and 7200000 two hours.
  auto Zamanlayici = [this](const char *AName, int AInterval) {
    auto *T = new TTimer(this);
    T->SetName(QString::fromLatin1(AName));
    T->SetEnabled(false);
    T->SetInterval(AInterval);
    return T;
  };
  TimerMusteriAktar = Zamanlayici("TimerMusteriAktar", 30000);
  TimerMusteriAktar->SetOnTimer([this](TObject *Sender) { TimerMusteriAktarTimer(Sender); });
  TimerUyariIcon = Zamanlayici("TimerUyariIcon", 500);
  TimerUyariIcon->SetOnTimer([this](TObject *) {
    // The pictures do not exist yet when this handler is attached. It works because the lambda
    // captures the form and reads the members at each tick, by which time CreateUyariPaneli and
    // CreateAfis have run. Each tick flips the visibility, so a full blink takes two ticks, or one
    // second.
    for (TImage *I : {ImageUyari1, ImageUyari2, ImageAfisUyari})
      I->SetVisible(!I->Visible());
  });
  TimerUyariKontrol = Zamanlayici("TimerUyariKontrol", 7200000);
  TimerUyariKontrol->SetOnTimer([this](TObject *) {
    // This only asks AfisGoster to decide again. Its own conditions still hold, so a banner the
    // user has closed, or one asked for on another page, stays hidden.
    if (!sPanel5->Visible())
      AfisGoster(true);
  });

  Musteri_M = new TDkMemoryData(this);
  Musteri_M->SetName(QStringLiteral("Musteri_M"));
  // The fields have to be in place before FormCreate calls CreateDataSet on this table.
  Tanitor::AkbsAlanlariEkle(Musteri_M, false);
  // The texts are worked out when a row is read or posted, not at every field a reload
  // copies into it.
  Musteri_M->AutoCalcFields = false;
  Musteri_M->BeforePost = [this](TDataSet *D) { Musteri_MBeforePost(D); };
  Musteri_S = new TDataSource(this);
  Musteri_S->SetName(QStringLiteral("Musteri_S"));
  Musteri_S->SetDataSet(Musteri_M);

  // These lists live from here until FormCloseQuery resets them. Code that may still run while the
  // program closes, such as a late report of the browser, has to expect null pointers.
  ConsoleMsg = std::make_unique<TStringList>();
  ConsoleObj = std::make_unique<TStringList>();
}

void TAnaF::CreateActions() {
  ActionList1 = new TActionList(this);
  ActionList1->SetName(QStringLiteral("ActionList1"));
  // Builds one action and enters it in ActionList1. An empty shortcut text means that no key is
  // assigned, and TextToShortCut is then not called.
  auto Eylem = [this](const char *AName, const QString &ACaption, const QString &AShortCut) {
    auto *A = new TAction(this);
    A->SetName(QString::fromLatin1(AName));
    A->SetCaption(ACaption);
    if (!AShortCut.isEmpty())
      A->SetShortCut(TextToShortCut(AShortCut));
    A->SetActionList(ActionList1);
    return A;
  };
  actDurdur = Eylem("actDurdur", QStringLiteral("Durdur"), QString());
  actDurdur->SetImageIndex(0);
  actDurdur->OnExecute = [this](TObject *Sender) { actDurdurExecute(Sender); };
  actAyarlar = Eylem("actAyarlar", QStringLiteral("Ayarlar"), QString());
  actAyarlar->OnExecute = [this](TObject *) { AyarlariGoster(); };
  actGizle = Eylem("actGizle", QStringLiteral("Gizle"), QString());
  actGizle->OnExecute = [this](TObject *) {
    // Only the tray brings a hidden program back: without one the window stays.
    if (!TRxTrayIcon::SystemTrayAvailable()) {
      gDkZenvaraGenel->MesajBilgi(gDkZenvaraGenel->_(CTepsiYok), 1);
      return;
    }
    // The tray icon is switched on before the window disappears, so there is a way back from the
    // moment the form is hidden. FormActivate switches the icon off again when the window returns.
    if (D_Genel && D_Genel->JvTrayIcon1)
      D_Genel->JvTrayIcon1->SetActive(true);
    Hide();
  };
  actHakkinda = Eylem("actHakkinda", QStringLiteral("Hakkında"), QString());
  actHakkinda->OnExecute = [this](TObject *) { DKAbout1->Execute(); };
  actKapat = Eylem("actKapat", QStringLiteral("Kapat"), QStringLiteral("Esc"));
  actKapat->OnExecute = [this](TObject *Sender) { actKapatExecute(Sender); };
  actListele = Eylem("actListele", QStringLiteral("Listele (F2)"), QStringLiteral("F2"));
  actListele->OnExecute = [this](TObject *) { LogListele(); };

  DKFormHeader1 = new TDKFormHeader(this);
  DKFormHeader1->SetName(QStringLiteral("DKFormHeader1"));
  DKFormHeader1->SetParent(this);
  DKFormHeader1->SetAlign(alTop);
  DKFormHeader1->SetHeight(58);
  DKFormHeader1->SetTitle(Tanitor::UygulamaBasligi);
  DKFormHeader1->SetStartColor(ColorToQColor(13538147));
  DKFormHeader1->SetEndColor(ColorToQColor(16773093));

  auto *PanelSag = new TPanel(this);
  PanelSag->SetName(QStringLiteral("PanelBaslikSag"));
  PanelSag->SetParent(DKFormHeader1);
  PanelSag->SetAlign(alRight);
  // The two sections of HeaderControlMenu below take 250 + 170 = 420 pixels of this width;
  // widening a section means widening the panel too.
  PanelSag->SetWidth(424);
  PanelSag->SetBevelOuter(bvNone);
  PanelSag->SetCaption(QString());
  PanelSag->SetParentBackground(true);

  ToolBar1 = new TToolBar(this);
  ToolBar1->SetName(QStringLiteral("ToolBar1"));
  ToolBar1->SetParent(PanelSag);
  ToolBar1->SetAlign(alTop);
  ToolBar1->SetShowCaptions(true);
  ToolBar1->SetButtonHeight(36);
  ToolBar1->SetAutoSize(true);
  // The toolbar from left to right. An entry without an action becomes a separator; the others
  // take caption, picture and click from their action, so a button is added here by naming its
  // action.
  const struct {
    const char *Name;
    TAction *Action;
  } Dugmeler[] = {{"BtnDurdur", actDurdur},     {"ToolSep1", nullptr}, {"BtnAyarlar", actAyarlar},
                  {"BtnGizle", actGizle},       {"BtnHakkinda", actHakkinda}, {"ToolSep2", nullptr},
                  {"BtnKapat", actKapat},       {"ToolSep3", nullptr}};
  for (const auto &D : Dugmeler) {
    auto *B = new TToolButton(this);
    B->SetName(QString::fromLatin1(D.Name));
    B->SetParent(ToolBar1);
    if (!D.Action) {
      B->SetStyle(tbsSeparator);
      continue;
    }
    B->SetCaption(D.Action->Caption());
    B->SetImageIndex(D.Action->ImageIndex());
    // The pointer is copied out of the table because the lambdas below outlive this function,
    // while the table and the loop's reference D end with it.
    TAction *A = D.Action;
    B->OnClick = [A](TObject *) { A->Execute(); };
    // The button shows what its action shows now ("Durdur" becomes "Başlat").
    QObject::connect(A, &TAction::Changed, B, [A, B] {
      B->SetCaption(A->Caption());
      B->SetImageIndex(A->ImageIndex());
    });
  }

  HeaderControlMenu = new THeaderControl(this);
  HeaderControlMenu->SetName(QStringLiteral("HeaderControlMenu"));
  HeaderControlMenu->SetParent(PanelSag);
  HeaderControlMenu->SetAlign(alBottom);
  {
    THeaderSection *Sirket = HeaderControlMenu->Sections()->Add();
    Sirket->SetText(QStringLiteral("Şirket :"));
    Sirket->SetWidth(250);
    THeaderSection *Kullanici = HeaderControlMenu->Sections()->Add();
    Kullanici->SetText(QStringLiteral("Kullanıcı :"));
    Kullanici->SetWidth(170);
  }
  HeaderControlMenu->OnSectionClick = [this](THeaderControl *, THeaderSection *S) {
    HeaderControlMenuSectionClick(S);
  };

  StatusBar1 = new TStatusBar(this);
  StatusBar1->SetName(QStringLiteral("StatusBar1"));
  StatusBar1->SetParent(this);
  // The single panel has index 0, which is where DurumYaz writes its text.
  StatusBar1->AddPanel(QString(), 600);
}

void TAnaF::CreatePages() {
  PageControl = new TPageControl(this);
  PageControl->SetName(QStringLiteral("PageControl"));
  PageControl->SetParent(this);
  PageControl->SetAlign(alClient);
  PageControl->setStyleSheet(QStringLiteral("QTabBar::tab { height: 28px; padding: 0 14px; }"));
  PageControl->OnChange = [this](TObject *Sender) { PageControlChange(Sender); };
  auto Sayfa = [this](const char *AName, const QString &ACaption) {
    auto *S = new TTabSheet(this);
    S->SetName(QString::fromLatin1(AName));
    S->SetPageControl(PageControl);
    S->SetCaption(ACaption);
    return S;
  };
  TabSheetAktarimlar = Sayfa("TabSheetAktarimlar", QStringLiteral("Aktarımlar"));
  TabSheetAktarimLoglari = Sayfa("TabSheetAktarimLoglari", QStringLiteral("Aktarım Logları"));
  TabSheetLog = Sayfa("TabSheetLog", QStringLiteral("Log"));
  TabSheetProgramci = Sayfa("TabSheetProgramci", QStringLiteral("Programcı"));
  TabSheetProgramci2 = Sayfa("TabSheetProgramci2", QStringLiteral("Programcı2"));

  // "Aktarımlar": the transfer group, the browser and the developer-tools pane.
  DevTools = new TPanel(this);
  DevTools->SetName(QStringLiteral("DevTools"));
  DevTools->SetParent(TabSheetAktarimlar);
  DevTools->SetAlign(alRight);
  DevTools->SetCaption(QString());
  DevTools->SetBevelOuter(bvNone);
  // The developer-tools pane starts with no width and hidden, together with its splitter, so the
  // browser has the full width of the page until the tools are opened.
  DevTools->SetWidth(0);
  DevTools->SetVisible(false);
  Splitter1 = new TSplitter(this);
  Splitter1->SetName(QStringLiteral("Splitter1"));
  Splitter1->SetParent(TabSheetAktarimlar);
  Splitter1->SetAlign(alRight);
  Splitter1->SetVisible(false);

  GroupBoxAktarim = new TGroupBox(this);
  GroupBoxAktarim->SetName(QStringLiteral("GroupBoxAktarim"));
  GroupBoxAktarim->SetParent(TabSheetAktarimlar);
  GroupBoxAktarim->SetCaption(QStringLiteral("Aktarım Listesi"));
  GroupBoxAktarim->SetAlign(alTop);
  GroupBoxAktarim->SetHeight(201);
  CreateAktarimListesi();
  // The roads of the two channels.
  SetAktarimYolu(true, std::make_unique<TPolisYolu>());
  SetAktarimYolu(false, std::make_unique<TJandarmaYolu>());

  PanelTarayici = new TPanel(this);
  PanelTarayici->SetName(QStringLiteral("PanelTarayici"));
  PanelTarayici->SetParent(TabSheetAktarimlar);
  PanelTarayici->SetAlign(alClient);
  PanelTarayici->SetCaption(QString());
  PanelTarayici->SetBevelOuter(bvNone);
  auto *PanelYenile = new TPanel(this);
  PanelYenile->SetName(QStringLiteral("PanelYenile"));
  PanelYenile->SetParent(PanelTarayici);
  PanelYenile->SetAlign(alTop);
  PanelYenile->SetHeight(32);
  PanelYenile->SetCaption(QString());
  PanelYenile->SetBevelOuter(bvNone);
  BtnYenile = NewControl<TButton>(this, PanelYenile, "BtnYenile", 4, 3, 90, 26);
  BtnYenile->SetCaption(QStringLiteral("Yenile"));
  // DkChromium1 is created a few lines further down. The lambda captures the form and not the
  // browser pointer, so it reads the member when the button is clicked.
  BtnYenile->OnClick = [this](TObject *) { DkChromium1->Reload(); };
  DkChromium1 = new TDkChromium2(this);
  DkChromium1->SetName(QStringLiteral("DkChromium1"));
  DkChromium1->SetParent(PanelTarayici);
  DkChromium1->SetAlign(alClient);

  // "Aktarım Logları" and "Log".
  CreateLogSayfalari();
}

// Builds the notice on a page whose tab FormCreate hides. The page serves only as a place to keep
// the panel; WmAktarimBaslat shows it as a dialog through PanelFormGoster and goes by the modal
// result of the two buttons.
void TAnaF::CreateUyariPaneli() {
  PanelUyari = new TPanel(this);
  PanelUyari->SetName(QStringLiteral("PanelUyari"));
  PanelUyari->SetParent(TabSheetProgramci);
  PanelUyari->SetBounds(0, 0, 560, 270);
  PanelUyari->SetCaption(QString());
  ImageUyari1 = NewControl<TImage>(this, PanelUyari, "ImageUyari1", 16, 16, 48, 48);
  ImageUyari1->SetPicture(UyariResmi(48));
  ImageUyari2 = NewControl<TImage>(this, PanelUyari, "ImageUyari2", 496, 16, 48, 48);
  ImageUyari2->SetPicture(UyariResmi(48));
  LabelUyari = NewControl<TLabel>(this, PanelUyari, "LabelUyari", 76, 16, 412, 196);
  // The notice carries its own bold and line-break tags, so it must be shown as rich text. The CR
  // LF between the joined lines counts as plain white space there; only the break tags start a new
  // line.
  LabelUyari->setTextFormat(Qt::RichText);
  LabelUyari->SetWordWrap(true);
  LabelUyari->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  LabelUyari->SetCaption(Tanitor::UyariMetni());
  BtnOnayla = NewControl<TButton>(this, PanelUyari, "BtnOnayla", 176, 226, 100, 30);
  BtnOnayla->SetCaption(QStringLiteral("Onayla"));
  // The start-up goes on only with mrOk. Any other result of the dialog, from the second button or
  // otherwise, ends the program.
  BtnOnayla->SetModalResult(mrOk);
  BtnVazgec = NewControl<TButton>(this, PanelUyari, "BtnVazgec", 284, 226, 100, 30);
  BtnVazgec->SetCaption(QStringLiteral("Vazgeç"));
  BtnVazgec->SetModalResult(mrCancel);
}

void TAnaF::CreateLoginPaneli() {
  PanelLogin = new TPanel(this);
  PanelLogin->SetName(QStringLiteral("PanelLogin"));
  PanelLogin->SetParent(TabSheetProgramci2);
  PanelLogin->SetBounds(0, 0, 380, 250);
  PanelLogin->SetCaption(QString());
  LabelKullaniciAdi = NewControl<TLabel>(this, PanelLogin, "LabelKullaniciAdi", 16, 20, 130, 16);
  EditKullaniciAdi = NewControl<TEdit>(this, PanelLogin, "EditKullaniciAdi", 152, 16, 210, 24);
  LabelKullaniciSifresi = NewControl<TLabel>(this, PanelLogin, "LabelKullaniciSifresi", 16, 52, 130, 16);
  EditKullaniciSifresi = NewControl<TEdit>(this, PanelLogin, "EditKullaniciSifresi", 152, 48, 210, 24);
  EditKullaniciSifresi->SetPasswordChar(QLatin1Char('*'));
  LabelKullaniciTCNo = NewControl<TLabel>(this, PanelLogin, "LabelKullaniciTCNo", 16, 84, 130, 16);
  LabelKullaniciTCNo->SetCaption(QStringLiteral("Kullanıcı T.C. No"));
  EditKullaniciTCNo = NewControl<TEdit>(this, PanelLogin, "EditKullaniciTCNo", 152, 80, 210, 24);
  RadioGrup_BildirimTuru =
      NewControl<TRadioGroup>(this, PanelLogin, "RadioGrup_BildirimTuru", 16, 114, 346, 76);
  RadioGrup_BildirimTuru->SetCaption(QStringLiteral("Bildirim Türü"));
  // The position of an item is the channel number that is stored in the settings: 0 for the
  // police, 1 for the gendarmerie. Changing the order would turn stored choices into the other
  // channel.
  RadioGrup_BildirimTuru->SetItemsList({QStringLiteral("Polis"), QStringLiteral("Jandarma")});
  RadioGrup_BildirimTuru->SetColumns(2);
  RadioGrup_BildirimTuru->SetItemIndex(0);
  // Attached after the first item has been selected, so that this initial choice does not run the
  // click handler while the panel is still being built.
  RadioGrup_BildirimTuru->OnClick = [this](TObject *Sender) { RadioGrup_BildirimTuruClick(Sender); };
  BtnTema = NewControl<TButton>(this, PanelLogin, "BtnTema", 16, 204, 100, 30);
  BtnTema->SetCaption(QStringLiteral("Tema"));
  BtnTema->OnClick = [this](TObject *) { sSkinManager1->Customize(); };
  BtnTamam = NewControl<TButton>(this, PanelLogin, "BtnTamam", 262, 204, 100, 30);
  BtnTamam->SetCaption(QStringLiteral("Tamam"));
  BtnTamam->SetModalResult(mrOk);
  // The labels for the user name and the password were given no caption above because their
  // wording depends on the channel. This sets them for the default channel; FormCreate calls it
  // again once the stored channel is known.
  BildirimTuruUygula();
}

void TAnaF::CreateAfis() {
  sPanel5 = new TPanel(this);
  sPanel5->SetName(QStringLiteral("sPanel5"));
  // The form itself is the parent, not a page, so the banner can float over the page control. It
  // takes no part in the alignment, and AfisGoster has to place it and hide it when another page
  // is open.
  sPanel5->SetParent(this);
  sPanel5->SetCaption(QString());
  sPanel5->SetBounds(8, 360, 476, 150);
  sPanel5->setAutoFillBackground(true);
  // The selector names this panel so that the background and the border are not applied to the
  // label and the pictures inside it.
  sPanel5->setStyleSheet(QStringLiteral("#sPanel5 { background: #FFF8DC; border: 1px solid #C8A000; }"));
  ImageAfisUyari = NewControl<TImage>(this, sPanel5, "ImageAfisUyari", 8, 8, 32, 32);
  ImageAfisUyari->SetPicture(UyariResmi(32));
  LabelAfis = NewControl<TLabel>(this, sPanel5, "LabelAfis", 46, 8, 400, 134);
  LabelAfis->setTextFormat(Qt::RichText);
  // The text carries its own line breaks.
  LabelAfis->SetWordWrap(false);
  LabelAfis->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  LabelAfis->SetCaption(Tanitor::AfisMetni());
  Image1 = NewControl<TImage>(this, sPanel5, "Image1", 454, 6, 16, 16);
  Image1->SetPicture(KapatResmi());
  Image1->setCursor(Qt::PointingHandCursor);
  // The new object belongs to Image1 and is freed with it, so no pointer is kept.
  new TTiklama(Image1, [this] { Image1Click(Image1); });
  sPanel5->SetVisible(false);
}

// ---------------------------------------------------------------------------------------
// Creation.

void TAnaF::SetDkZSG(TZenvaraSirketGenel *AValue) { DkZSG = AValue; }

void TAnaF::FormCreate(TObject *) {
  FOlusturuldu = true;
  // 1. Close state; the transfer list is open from the start.
  FCanClose = false;
  FClosing = false;
  Musteri_M->CreateDataSet();
  // 2. Caption, header colours, the log's date filters, the console lists, the banner.
  SetCaption(Tanitor::AnaFormBasligi());
  DKFormHeader1->SetStartColor(ColorToQColor(13538147));
  DKFormHeader1->SetEndColor(ColorToQColor(16773093));
  DateEditGirisTarihi->SetDate(Date());
  DateEditCikisTarihi->SetDate(Date());
  ConsoleMsg->Clear();
  ConsoleObj->Clear();
  KBSisLogin = false;
  gUyariGizli = true;
  sPanel5->SetVisible(false);
  // 3. The core component.
  gDkZenvaraGenel = new TDkZenvaraGenelCmp(this);
  gDkZenvaraGenel->SetName(QStringLiteral("DkGenel1"));
  // D_Genel may be absent, and the core component then gets no database connection. The later uses
  // of D_Genel in this form test it in the same way.
  gDkZenvaraGenel->SetComponent(JvBalloonHint1, FileSearch1, nullptr, nullptr, D_Genel ? D_Genel->Zenvara_DB : nullptr,
                                nullptr, nullptr, DkGenel::dtDateOrTime, ActionList1, nullptr);
  DKAbout1->SetDkGenel(gDkZenvaraGenel);
  // 4. The road's login.
  if (gMisafiraModu) {
    // The hotel road's login was created in the constructor, before the core component existed, so
    // the two can be joined only here. They have to be joined before GirisYap executes the login.
    DkKPasswordAKBS->SetDkGenel(gDkZenvaraGenel);
    DkKPasswordAKBS->ConnectClientMesaj.Clear();
  } else {
    QString Surum = Tanitor::SurumMetni;
    gDkZenvaraGenel->SetComponentWL(Surum, static_cast<DkGenel::TZenvaraVersion>(gZenvaraSurumTipi));
    gDkZenvaraGenel->ZEntDllInit();
  }
  // 5. Over the whole screen; the settings restored.
  if (QScreen *S = QGuiApplication::primaryScreen())
    setGeometry(S->availableGeometry());
  SetWindowState(wsMaximized);
  // The names must be in the list before CreateJvStorage is called, as that is the call that
  // restores them. The password is deliberately absent from the list and comes in separately
  // through SifreyiOku.
  JvFormStorage1->StoredProps().Add(QStringLiteral("EditKullaniciAdi.Text"));
  JvFormStorage1->StoredProps().Add(QStringLiteral("EditKullaniciTCNo.Text"));
  JvFormStorage1->StoredProps().Add(QStringLiteral("RadioGrup_BildirimTuru.ItemIndex"));
  gDkZenvaraGenel->CreateJvStorage(this, JvFormStorage1);
  SifreyiOku();
  // Set only after both the stored properties and the password have been read. From here on
  // DonguBitti may write the settings; if creation fails earlier, the stored file is left
  // untouched.
  FAyarlarOkundu = true;
  // The restored channel may differ from the one the settings panel was built with, so the labels
  // and the layout are applied once more.
  BildirimTuruUygula();
  // 6. The company road's colours and company login.
  if (!gMisafiraModu) {
    if (gPelorinModu) {
      DKFormHeader1->SetStartColor(ColorToQColor(9260032));
      DKFormHeader1->SetEndColor(ColorToQColor(15790320));
    }
    // The company login component "DkZSG" of the form (a test may have set its own).
    if (!DkZSG)
      DkZSG = new TZenvaraSirketGenel(this);
    if (DkZSG) {
      DkZSG->SetComponent(gDkZenvaraGenel, gPelorinModu ? QStringLiteral("PELORIN") : QStringLiteral("ZENVARA8"),
                          QStringLiteral("ZE_GENEL_ADMIN"), true, FileSearch1, QStringLiteral("ZE_GENEL_ADMIN"),
                          gPelorinModu ? QStringLiteral("PelorinSetup.exe") : QStringLiteral("ZenvaraSetup.exe"),
                          QStringLiteral("OTELPROGRAM"), Tanitor::ProgramAdi, true, QStringLiteral("otel"));
      DkZSG->SetAktifSubeKodu(QString());
      // A user the company's database cannot be opened for stays in the login form.
      DkZSG->OnLoginComplete = [this] {
        if (!DBBaglantiIslemleri())
          Abort();
      };
    }
    // The company title depends on the opened database, so it is written whenever this connection
    // reports that it has connected, not at a fixed step of the login.
    if (D_Genel && D_Genel->Zenvara_DB)
      D_Genel->Zenvara_DB->AfterConnect = [this](TObject *) { SirketBasligiYaz(); };
  }
  // 7. The skin folders and the pages.
  sSkinManager1->SetIniDizini(gDkZenvaraGenel->ProgramDizini());
  sSkinManager1->SetSkinDirectory(gDkZenvaraGenel->ProgramDizini() + QStringLiteral("Skins"));
  // These two pages only hold the notice and the settings panel, which are shown as dialogs, so
  // the user never needs their tabs.
  TabSheetProgramci->SetTabVisible(false);
  TabSheetProgramci2->SetTabVisible(false);
  // The presence of akbslog.txt in the program folder decides whether the diagnostic page is
  // shown. It is looked at once, during creation, so a file put there later takes effect at the
  // next start.
  TabSheetLog->SetTabVisible(QFileInfo::exists(gDkZenvaraGenel->ProgramDizini() + QStringLiteral("akbslog.txt")));
  PageControl->SetActivePage(TabSheetAktarimlar);
}

// ---------------------------------------------------------------------------------------
// Start-up.

void TAnaF::FormActivate(TObject *) {
  // Runs at every activation, before the test for the first one, because the window can come back
  // from the tray many times.
  if (D_Genel && D_Genel->JvTrayIcon1)
    D_Genel->JvTrayIcon1->SetActive(false);
  if (!gIlkAktivasyon)
    return;
  // Cleared before the message is posted, so a second activation arriving before or during the
  // login cannot start another one. Posting lets the activation finish before the login dialog
  // opens its own loop.
  gIlkAktivasyon = false;
  PostMessage(Handle(), WM_GIRISBASLAT, 0, 0);
}

void TAnaF::WmGirisBaslat(TMessage &) { GirisYap(false); }

// Runs the login of the chosen road and arranges the page for the channel. False means that no
// sign-in took place; the layout and the browser are then left as they were.
bool TAnaF::GirisYap(bool AIsLogout) {
  bool Tamam = false;
  // The sign-in comes in front of the program that started this one: the main window is
  // raised, and the dialog, once its loop runs.
  raise();
  activateWindow();
  // The timer is set before the dialog exists and fires inside the dialog's own event loop, where
  // the dialog is the active modal widget. If no modal widget is up at that moment, nothing is
  // done.
  QTimer::singleShot(0, this, [] {
    if (QWidget *W = QApplication::activeModalWidget()) {
      W->raise();
      W->activateWindow();
    }
  });
  // On this road only the answer 2 counts as no sign-in; any other value goes on.
  if (gMisafiraModu)
    Tamam = DkKPasswordAKBS->Execute(AIsLogout) != 2;
  else {
    // The first company login gets 1 and the later ones 0. The flag is cleared whatever the
    // result, so a failed first attempt is not repeated as a first one. Without a login component
    // the result is false.
    Tamam = DkZSG && DkZSG->ExecutePasswordForm(IlkSirketGirisi ? 1 : 0);
    IlkSirketGirisi = false;
  }
  if (!Tamam)
    return false;
  // The police channel needs the browser, so the transfer list is placed above it and the browser
  // is brought up. The other channel sends through a web service, and the list gets the page to
  // itself.
  if (PolisYolu()) {
    AktarimGrubuYerlestir(true);
    DkChromium1->SetShowAlert(false);
    DkChromium1->Initialized();
  } else {
    AktarimGrubuYerlestir(false);
  }
  return true;
}

void TAnaF::WmAktarimBaslat(TMessage &) {
  // The notice's and the banner's warning pictures blink from now on.
  TimerUyariIcon->SetEnabled(true);
  if (gDkZenvaraGenel->PanelFormGoster(PanelUyari, QString(), true, false, false) != mrOk) {
    // The return makes sure that none of the steps below, above all the start of the transfer
    // timer, runs for a user who did not confirm the notice.
    gDkZenvaraGenel->ApplicationTerminate();
    return;
  }
  // The outcome of the settings dialog is not looked at here: the start-up continues even if the
  // settings are still incomplete.
  if (!AyarlarTamam())
    AyarlariGoster();
  // Only notes that a purge is due; no row is removed at this point, so the start is not held up
  // by it.
  if (EskiKayitVarmi())
    gEskiKayitSil = true;
  // Has to come before the call below, since AfisGoster refuses to show anything while this flag
  // is true.
  gUyariGizli = false;
  AfisGoster(true);
  // The browser may still be coming up (this runs while the login waits for it): a page
  // asked for before it exists would be lost.
  DkChromium1->Initialized();
  PolisSayfasiAc(QStringLiteral("/ProjeDosya/homepage.aspx"));
  TimerMusteriAktar->SetInterval(30000);
  TimerMusteriAktar->SetEnabled(true);
  // Runs the first tick at once; otherwise waiting rows would stay untouched for the first 30
  // seconds after the start.
  TimerMusteriAktarTimer(TimerMusteriAktar);
  TimerUyariKontrol->SetInterval(7200000);
  TimerUyariKontrol->SetEnabled(true);
}

// ---------------------------------------------------------------------------------------
// Banner.

void TAnaF::AfisGoster(bool AGoster) {
  // The banner is shown only if asked for, not suppressed, on the transfer page and in a form at
  // least 600 pixels high. The form may be shrunk to 577, where the banner would cover too much of
  // the page. When a condition fails the banner is hidden, so calling this with true can also take
  // it away.
  const bool Goster = AGoster && !gUyariGizli && height() >= 600 && PageControl->ActivePage() == TabSheetAktarimlar;
  if (Goster) {
    // Places the banner 8 pixels from the left and 8 above the status bar. In a form 700 high with
    // a status bar of 24, the 150 high banner gets 700 - 150 - 24 - 8 = 518 as its top.
    sPanel5->move(8, height() - sPanel5->height() - StatusBar1->height() - 8);
    sPanel5->raise();
  }
  sPanel5->SetVisible(Goster);
}

void TAnaF::Image1Click(TObject *) {
  // Hiding the panel alone would not last: the next resize, page change or timer tick would show
  // it again. The flag keeps it closed until it is cleared, as WmAktarimBaslat does.
  gUyariGizli = true;
  sPanel5->SetVisible(false);
}

// Passing true is right for both directions: AfisGoster hides the banner when the transfer page is
// left and shows it again when the user returns.
void TAnaF::PageControlChange(TObject *) { AfisGoster(true); }

void TAnaF::resizeEvent(QResizeEvent *AEvent) {
  TForm::resizeEvent(AEvent);
  // The form can be resized before CreateAfis has made the banner, as the constructor sets the
  // size first.
  if (!sPanel5)
    return;
  AfisGoster(true);
}

// ---------------------------------------------------------------------------------------
// Close.

void TAnaF::FormCloseQuery(TObject *, bool &CanClose) {
  CanClose = FCanClose;
  // The steps below hide the form and end in the close action, which may lead to another close
  // query. That one gets its answer from FCanClose and does not run the sequence again.
  if (FClosing)
    return;
  FClosing = true;
  Hide();
  ConsoleMsg.reset();
  ConsoleObj.reset();
  // The logout page is asked for only if the police channel is chosen and its application has
  // shown the home page in this run; otherwise there is no session to end.
  if (PolisYolu() && KBSisLogin)
    PolisSayfasiAc(QStringLiteral("/ProjeDosya/logout.aspx"));
  // Ends through the same action as the Kapat button, so the settings are written on this way out
  // as well.
  actKapat->Execute();
}

void TAnaF::actKapatExecute(TObject *) {
  // The settings have to be written first, because nothing after the terminate call can be relied
  // on to run.
  AyarlariKaydet();
  gDkZenvaraGenel->ApplicationTerminate();
}

void TAnaF::DonguBitti() {
  // A form whose settings were never read would write empty ones over the stored.
  if (!FAyarlarOkundu)
    return;
  // This runs from a signal of the application while its loop ends. Exceptions must not travel
  // through Qt's signal delivery, so a failed write is caught here and reported on the error
  // stream.
  try {
    AyarlariKaydet();
  } catch (const std::exception &E) {
    // Nothing is left on the screen to tell: the file stays as it was.
    std::fprintf(stderr, "%s\n", qPrintable(ExceptionMessage(E)));
  }
}

void TAnaF::DurumYaz(const QString &AText) {
  if (StatusBar1->PanelCount() > 0)
    StatusBar1->Panels(0)->SetText(AText);
}
