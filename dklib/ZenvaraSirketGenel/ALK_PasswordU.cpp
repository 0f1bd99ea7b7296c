/*
 * Builds the sign-in dialog and carries out its OK press. The constructor lays a user page and a
 * server page over each other, and MetinleriYukle gives them their texts at every show. DoShow can
 * start Timer1, which presses OK by itself when a remembered name and password are filled in.
 * BtnTamamClick copies the boxes into KPasswordData, lets a client ask its program server, calls
 * the host's OnOk, saves the settings and closes with mrOk. After a fetched setup, ProgramiKapat
 * makes DoClose close the main form, and the destructor starts the setup.
 */
#include "dklib/ZenvaraSirketGenel/ALK_PasswordU.h"

#include "dklib/ZenvaraSirketGenel/ZsgKontrolU.h"

#include "dklib/core/general/DkGenelU.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Timer.h"
#include "platform/win/Process.h"
#include "platform/win/Shell.h"
#include "platform/rtl/ProgramFolder.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"

#include <QFontDatabase>
#include <QProgressBar>

#include <QFile>
#include <QFileInfo>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QVersionNumber>

using namespace DkGenel;

namespace {

// Also fills the inside of the screen in BaslikResmi, so that it looks cut out of the header. Both
// follow when this colour changes.
const QColor CBaslikRengi(0x1B, 0x4F, 0x8C);

// The picture of a page's header: a person on the first page, a screen on the second.
QPixmap BaslikResmi(bool AServer) {
  QPixmap P(48, 48);
  // A new QPixmap holds undefined pixels; without this the header would not show through around
  // the shapes.
  P.fill(Qt::transparent);
  QPainter G(&P);
  G.setRenderHint(QPainter::Antialiasing);
  G.setPen(Qt::NoPen);
  G.setBrush(QColor(255, 255, 255, 230));
  if (AServer) {
    QPainterPath Ekran;
    Ekran.addRoundedRect(QRectF(6, 8, 36, 24), 3, 3);
    G.drawPath(Ekran);
    G.setBrush(CBaslikRengi);
    G.drawRect(QRectF(10, 12, 28, 16));
    G.setBrush(QColor(255, 255, 255, 230));
    G.drawRect(QRectF(21, 32, 6, 6));
    G.drawRoundedRect(QRectF(13, 38, 22, 4), 2, 2);
  } else {
    G.drawEllipse(QRectF(16, 5, 16, 16));
    QPainterPath Govde;
    Govde.addRoundedRect(QRectF(8, 24, 32, 20), 10, 10);
    G.drawPath(Govde);
  }
  return P;
}

// A page: the coloured header with its title and picture, and the body below it.
TPanel *Sayfa(TComponent *AOwner, QWidget *AParent, const char *AName, const char *AHeaderName,
              const char *ATitleName, bool AServer, TPanel *&AHeader, TLabel *&ATitle) {
  // AHeader and ATitle are handed back for the caller's fields, and the caller puts the page's
  // body on the returned panel, below the 64 pixels of the header.
  auto *P = new TPanel(AOwner);
  P->SetName(QString::fromLatin1(AName));
  P->SetParent(AParent);
  P->SetBevelOuter(bvNone);
  // Both pages take the same place. They end at 246, above the dividing line at 248 and the
  // buttons at 256, which stay visible on either page.
  P->SetBounds(0, 0, 372, 246);
  AHeader = new TPanel(AOwner);
  AHeader->SetName(QString::fromLatin1(AHeaderName));
  AHeader->SetParent(P);
  AHeader->SetBevelOuter(bvNone);
  AHeader->SetColor(CBaslikRengi);
  AHeader->SetBounds(0, 0, 372, 64);
  ATitle = ZsgKontrol::Etiket(AOwner, AHeader, ATitleName, QString(), 18, 10);
  QFont F = ATitle->font();
  F.setPixelSize(16);
  F.setBold(true);
  ATitle->setFont(F);
  QPalette Pal = ATitle->palette();
  Pal.setColor(QPalette::WindowText, Qt::white);
  ATitle->setPalette(Pal);
  auto *Resim = new TImage(AOwner);
  Resim->SetParent(AHeader);
  Resim->SetPicture(BaslikResmi(AServer));
  Resim->SetBounds(308, 8, 48, 48);
  return P;
}

// A blank never enters a password or a port; Enter presses OK.
void SifreTuslari(TEdit *AEdit, TButton *ATamam) {
  // The handler keeps the button's pointer, so the button has to live as long as the edit can
  // receive keys. Clearing Key swallows the character, and Click takes the same way as a press
  // with the mouse.
  AEdit->OnKeyPress = [ATamam](TObject *, QChar &Key) {
    if (Key == QLatin1Char(' ')) {
      Key = QChar();
    } else if (Key == QChar(13)) {
      Key = QChar();
      ATamam->Click();
    }
  };
}

} // namespace

// The component is kept as a plain pointer and not owned. It may be null: the texts then stay
// untranslated and OK does nothing.
TALK_PasswordF::TALK_PasswordF(TComponent *AOwner, TDkKPassword *AKPassword) : TForm(AOwner), FKPassword(AKPassword) {
  SetName(QStringLiteral("ALK_PasswordF"));
  SetCaption(QStringLiteral("Kullanıcı Girişi"));
  SetBorderStyle(bsDialog);
  SetBorderIcons(biSystemMenu);
  SetPosition(poScreenCenter);
  QFont F = font();
  F.setPixelSize(12);
  setFont(F);
  SetClientWidth(372);
  SetClientHeight(292);
  // Freezes the size just set, so it has to come after both client measures.
  setFixedSize(size());

  // Page "Kullanıcı Bilgileri".
  PanelKullanici = Sayfa(this, this, "PanelKullanici", "PanelBaslik", "LabelBaslik", false, PanelBaslik, LabelBaslik);
  LabelKullaniciAdi = ZsgKontrol::Etiket(this, PanelKullanici, "LabelKullaniciAdi", QString(), 28, 86);
  EditUser = ZsgKontrol::Kutu(this, PanelKullanici, "EditUser", 134, 82, 206);
  EditUser->SetMaxLength(16);
  LabelSifre = ZsgKontrol::Etiket(this, PanelKullanici, "LabelSifre", QString(), 28, 118);
  EditPass = ZsgKontrol::Kutu(this, PanelKullanici, "EditPass", 134, 114, 206);
  EditPass->SetMaxLength(16);
  EditPass->SetPasswordChar(QLatin1Char('*'));
  CheckBoxSHatirla = ZsgKontrol::Onay(this, PanelKullanici, "CheckBoxSHatirla", 134, 144, 206);
  CheckBoxOtoGizlen = ZsgKontrol::Onay(this, PanelKullanici, "CheckBoxOtoGizlen", 134, 166, 230);
  // Hidden until DoShow asks the component whether this choice is offered.
  CheckBoxOtoGizlen->SetVisible(false);

  PanelVarsayilan = new TPanel(this);
  PanelVarsayilan->SetName(QStringLiteral("PanelVarsayilan"));
  PanelVarsayilan->SetParent(PanelKullanici);
  PanelVarsayilan->SetBevelOuter(bvLowered);
  PanelVarsayilan->SetBounds(28, 184, 178, 56);
  LabelVarsayilan = ZsgKontrol::Etiket(this, PanelVarsayilan, "LabelVarsayilan", QString(), 8, 5);
  QFont Kalin = LabelVarsayilan->font();
  Kalin.setBold(true);
  LabelVarsayilan->setFont(Kalin);
  LabelVarsayilanKullanici = ZsgKontrol::Etiket(this, PanelVarsayilan, "LabelVarsayilanKullanici", QString(), 8, 21);
  LabelVarsayilanSifre = ZsgKontrol::Etiket(this, PanelVarsayilan, "LabelVarsayilanSifre", QString(), 8, 36);
  BtnSunucuAyarlari = ZsgKontrol::Dugme(this, PanelKullanici, "BtnSunucuAyarlari", 214, 213, 126);
  // Changing the page only switches the visible panel; what was typed on the other page stays and
  // is read from both pages at OK.
  BtnSunucuAyarlari->OnClick = [this](TObject *) { SayfaGoster(true); };

  // Page "Server Bilgileri".
  PanelServer = Sayfa(this, this, "PanelServer", "PanelServerBaslik", "LabelServerBaslik", true, PanelServerBaslik,
                      LabelServerBaslik);
  LabelAnaMakine = ZsgKontrol::Etiket(this, PanelServer, "LabelAnaMakine", QString(), 28, 86);
  ComboHost = new TComboBox(this);
  ComboHost->SetName(QStringLiteral("ComboHost"));
  ComboHost->SetParent(PanelServer);
  ComboHost->SetStyle(csDropDown);
  ComboHost->SetBounds(160, 82, 180, 24);
  LabelServerPortu = ZsgKontrol::Etiket(this, PanelServer, "LabelServerPortu", QString(), 28, 118);
  EditPort = ZsgKontrol::Kutu(this, PanelServer, "EditPort", 160, 114, 80);
  LabelGncPortu = ZsgKontrol::Etiket(this, PanelServer, "LabelGncPortu", QString(), 28, 150);
  EditGncPort = ZsgKontrol::Kutu(this, PanelServer, "EditGncPort", 160, 146, 80);
  CheckBoxServer = ZsgKontrol::Onay(this, PanelServer, "CheckBoxServer", 28, 180, 312);
  // The fingerprint's small fixed font is set with its first text (MetinleriYukle): a
  // workstation without a server certificate shows none and loads no font for it.
  LabelParmakIzi = ZsgKontrol::Etiket(this, PanelServer, "LabelParmakIzi", QString(), 28, 202);
  BtnKullaniciAyarlari = ZsgKontrol::Dugme(this, PanelServer, "BtnKullaniciAyarlari", 214, 213, 126);
  BtnKullaniciAyarlari->OnClick = [this](TObject *) { SayfaGoster(false); };
  PanelServer->SetVisible(false);

  // Below both pages.
  auto *Cizgi = new QFrame(this);
  Cizgi->setFrameShape(QFrame::HLine);
  Cizgi->setFrameShadow(QFrame::Sunken);
  Cizgi->setGeometry(12, 248, 348, 2);
  BtnTamam = ZsgKontrol::Dugme(this, this, "BtnTamam", 164, 256, 85);
  BtnTamam->OnClick = [this](TObject *) { BtnTamamClick(); };
  BtnVazgec = ZsgKontrol::Dugme(this, this, "BtnVazgec", 255, 256, 85);
  BtnVazgec->OnClick = [this](TObject *) { BtnVazgecClick(); };
  // Lies exactly over the two buttons: they span 164 to 340, and 164 + 176 = 340. SetupIndir hides
  // them while the bar is visible.
  Gosterge = new QProgressBar(this);
  Gosterge->setObjectName(QStringLiteral("Gosterge"));
  Gosterge->setGeometry(164, 258, 176, 22);
  Gosterge->setFormat(QStringLiteral("%p%"));
  Gosterge->setVisible(false);

  // Created switched off. DoShow or SetIsLogout starts it, and Timer1Timer stops it at its first
  // tick, so it works as a single delay of half a second.
  Timer1 = new TTimer(this);
  Timer1->SetName(QStringLiteral("Timer1"));
  Timer1->SetEnabled(false);
  Timer1->SetInterval(500);
  Timer1->SetOnTimer([this](TObject *) { Timer1Timer(); });

  // Keys: Enter in the user box goes on to the password.
  EditUser->OnKeyPress = [this](TObject *, QChar &Key) {
    if (Key == QChar(13)) {
      Key = QChar();
      EditPass->SetFocus();
    }
  };
  // The user box has its own handler above because a blank is allowed in a name, and because Enter
  // there moves on instead of pressing OK.
  SifreTuslari(EditPass, BtnTamam);
  SifreTuslari(EditPort, BtnTamam);
  SifreTuslari(EditGncPort, BtnTamam);

  // The labels take their texts unsized until the dialog is first shown (MetinleriYukle):
  // the language pass before the show gives them the language font, and a size measured
  // with the font they have now would be measured again with that one. The texts come
  // with the component's fill of the dialog and with every show.
  for (TLabel *L :
       {LabelBaslik, LabelKullaniciAdi, LabelSifre, LabelVarsayilan, LabelVarsayilanKullanici, LabelVarsayilanSifre,
        LabelServerBaslik, LabelAnaMakine, LabelServerPortu, LabelGncPortu, LabelParmakIzi})
    L->SetAutoSize(false);
}

// SetupIndir sets Upd and LocalFileName only after a complete fetch, so a failed or declined one
// starts nothing here. The program folder is passed as one quoted argument, because its path may
// contain blanks.
TALK_PasswordF::~TALK_PasswordF() {
  // A downloaded setup starts once the program is closing, so that it can replace it.
  if (Upd && !LocalFileName.isEmpty() && QFileInfo::exists(LocalFileName))
    ShellExecuteEx(LocalFileName,
                   QStringLiteral("--silent --tasks=!fbserver ") + ShellQuote(QStringLiteral("--dir=") + ProgramFolder()),
                   1, QStringLiteral("open"));
}

// True tells BtnTamamClick to go on, false to leave the dialog open. A size of 0 or less also
// returns true, but with nothing fetched and ProgramiKapat untouched, so the caller then reaches
// its version check.
bool TALK_PasswordF::SetupIndir(qint64 ABoyut) {
  // 1.
  if (ABoyut <= 0)
    return true;
  TDkKPassword &K = *FKPassword;
  TDkGenelCmp &G = *K.DkGenel();
  // 2. - 3. The dialog waits while the setup and its signature arrive.
  const QString Yerel = G.TempDizini() + QFileInfo(K.ProgramAyarlari.SetupName).fileName();
  // Keeps clicks and keys away from the dialog while the fetch runs and reports its progress.
  SetEnabled(false);
  BtnTamam->SetVisible(false);
  BtnVazgec->SetVisible(false);
  Gosterge->setVisible(true);
  const bool Tamam = K.SetupIndir(ComboHost->Text(), EditGncPort->Text(), Yerel, ABoyut, [this](qint64 AGelen, qint64 AToplam) {
    // Counted in units of 1024 bytes, as the bar takes an int and a size in bytes can exceed it:
    // 52,428,800 bytes make a maximum of 51,200. The maximum is set with each report because the
    // total arrives with it.
    Gosterge->setMaximum(int(qMax<qint64>(AToplam, 1) / 1024));
    Gosterge->setValue(int(AGelen / 1024));
  });
  Gosterge->setValue(0);
  Gosterge->setVisible(false);
  BtnTamam->SetVisible(true);
  BtnVazgec->SetVisible(true);
  SetEnabled(true);
  // 4. - 5. A failed fetch, a wrong size or signature.
  if (!Tamam) {
    Mesaj(G._(QStringLiteral("Güncelleme sırasında bazı hatalar oluştu.")) + QStringLiteral("\r\n") +
          G._(QStringLiteral("Lütfen tekrar deneyiniz.")));
    // The buttons are back by now, so the user can press OK again and repeat the whole attempt.
    return false;
  }
  // 6. - 7.
  K.SendMessage(K.DuyuruMetni(QStringLiteral("DOWNLOAD")));
  // These three are set together, and only after a good fetch. ProgramiKapat makes BtnTamamClick
  // skip the login and the databases and makes DoClose close the main form; Upd and LocalFileName
  // let the destructor start the file.
  LocalFileName = Yerel;
  G.ProgramiKapat = true;
  Upd = true;
  return true;
}

// Clearing the flag starts the timer at once, even while the dialog is hidden; Timer1Timer drops
// such a tick, and DoShow starts the count again.
void TALK_PasswordF::SetIsLogout(bool AValue) {
  FIsLogout = AValue;
  Timer1->SetEnabled(!AValue);
}

// One page is visible at a time, and the focus goes to its first box, so that it does not stay in
// a box of the hidden page.
void TALK_PasswordF::SayfaGoster(bool AServerSayfasi) {
  PanelServer->SetVisible(AServerSayfasi);
  PanelKullanici->SetVisible(!AServerSayfasi);
  if (AServerSayfasi)
    ComboHost->setFocus();
  else
    EditUser->setFocus();
}

// Read from the panel itself, so there is no second flag to keep in step with SayfaGoster.
bool TALK_PasswordF::ServerSayfasi() const { return PanelServer->Visible(); }

// Can run before the first show and runs again with every show, so it sets each text anew from the
// current language and component.
void TALK_PasswordF::MetinleriYukle() {
  TDkGenelCmp *G = FKPassword ? FKPassword->DkGenel() : nullptr;
  // Without a component the texts stay as written here.
  auto T = [G](const QString &AText) { return G ? G->_(AText) : AText; };
  const bool MsSql = G && G->DatabaseType == dbtSQLServer;
  // A label fits its text from the first show on (see the constructor).
  const bool Boyutla = FEtiketlerBoyutlu;
  // Turns automatic sizing on once per label, on the first call after DoShow has set the flag.
  // Later calls change the caption alone.
  auto EtiketYaz = [Boyutla](TLabel *L, const QString &AText) {
    L->SetCaption(AText);
    if (Boyutla && !L->AutoSize())
      L->SetAutoSize(true);
  };
  SetCaption(T(QStringLiteral("Kullanıcı Girişi")));
  EtiketYaz(LabelBaslik, T(Application ? Application->Title() : QString()) + QStringLiteral(" \n") +
                             T(QStringLiteral("Kullanıcı Girişi")));
  EtiketYaz(LabelKullaniciAdi, T(QStringLiteral("Kullanıcı Adı")));
  EtiketYaz(LabelSifre, T(QStringLiteral("Şifre")));
  CheckBoxSHatirla->SetCaption(T(QStringLiteral("Şifremi Hatırla")));
  CheckBoxOtoGizlen->SetCaption(T(QStringLiteral("Bağlantı kurulunca otomatik gizlen")));
  EtiketYaz(LabelVarsayilan, T(QStringLiteral("Varsayılan")));
  EtiketYaz(LabelVarsayilanKullanici, T(QStringLiteral("Kullanıcı Adı")) + QStringLiteral(" : ") +
                                          (MsSql ? QStringLiteral("sa") : QStringLiteral("SYSDBA")));
  // The default password is shown only while it may still hold: once this workstation
  // knows another administrator password (changed here, or signed in with it), the hint
  // names the account alone.
  const QString Varsayilan = MsSql ? QString() : TDkKPassword::KurulumVarsayilanSifre();
  const QString Bilinen = FKPassword ? FKPassword->ReadDBAdminPasswordFromIni() : QString();
  // An unknown password counts as the default. For SQL Server the default is empty, so the hint
  // has no value after its colon, and any known password hides it.
  const bool VarsayilanGecerli = Bilinen.isEmpty() || Bilinen == Varsayilan;
  EtiketYaz(LabelVarsayilanSifre,
            VarsayilanGecerli ? T(QStringLiteral("Parola")) + QStringLiteral(" : ") + Varsayilan : QString());
  LabelVarsayilanSifre->SetVisible(VarsayilanGecerli);
  BtnSunucuAyarlari->SetCaption(T(QStringLiteral("Sunucu Ayarları")));
  EtiketYaz(LabelServerBaslik,
            T(QStringLiteral("Server ")) + QLatin1Char('\n') + T(QStringLiteral("Bağlantı Ayarları")));
  EtiketYaz(LabelAnaMakine, T(QStringLiteral("Ana Makine İsmi")));
  EtiketYaz(LabelServerPortu, T(QStringLiteral("Server Portu")));
  EtiketYaz(LabelGncPortu, T(QStringLiteral("Güncelleme Portu")));
  CheckBoxServer->SetCaption(T(QStringLiteral("Program Server Olarak Çalışacak")));
  BtnKullaniciAyarlari->SetCaption(T(QStringLiteral("Kullanıcı Ayarları")));
  // The program server's fingerprint, which its clients are asked to trust.
  const QString Izi = FKPassword ? FKPassword->SunucuParmakIzi() : QString();
  QStringList Satirlar;
  // Steps by 33 but takes 32, so the character at each break (index 32, 65 and so on) is dropped.
  // A text of 95 characters gives lines of 32, 32 and 29.
  for (int I = 0; I < Izi.size(); I += 33)
    Satirlar << Izi.mid(I, 32);
  // Runs once, with the first fingerprint. The font has to be set before the caption, so that the
  // label is measured with it.
  if (!Izi.isEmpty() && !FParmakIziYazisi) {
    QFont Kucuk = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    Kucuk.setPixelSize(9);
    LabelParmakIzi->setFont(Kucuk);
    FParmakIziYazisi = true;
  }
  EtiketYaz(LabelParmakIzi,
            Izi.isEmpty() ? QString()
                          : T(QStringLiteral("Parmak izi")) + QStringLiteral(":\n") + Satirlar.join(QLatin1Char('\n')));
  LabelParmakIzi->adjustSize();
  BtnTamam->SetCaption(T(QStringLiteral("Tamam")));
  BtnVazgec->SetCaption(T(QStringLiteral("Vazgeç")));
}

// The host's OnShow runs first, so a name or password it fills in already counts when step 4
// chooses the box for the focus.
void TALK_PasswordF::DoShow() {
  TForm::DoShow();
  // 1.
  if (FKPassword && FKPassword->OnShow)
    FKPassword->OnShow(this);
  // 2.
  SayfaGoster(false);
  // 3. The automatic sign-in counts from the show; on a log-off, or when the dialog was
  // closed from outside before, the dialog waits for the user.
  Timer1->SetEnabled(false);
  // The timer was switched off just above, so one already started by SetIsLogout begins its 500 ms
  // again from the show.
  if (FKPassword && !FKPassword->IlkGiris && !FIsLogout)
    Timer1->SetEnabled(true);
  // 4.
  SetActiveControl(!EditUser->Text().isEmpty() && EditPass->Text().isEmpty() ? EditPass : EditUser);
  // 5.
  FEtiketlerBoyutlu = true;
  // Has to follow the flag set above, since only then do the labels begin to fit their texts.
  MetinleriYukle();
  CheckBoxOtoGizlen->SetVisible(FKPassword && FKPassword->OtoGizlenCheckBox);
}

// Stops itself before pressing OK: the click can wait for many seconds while messages are
// processed, and a running timer would tick again in that time.
void TALK_PasswordF::Timer1Timer() {
  Timer1->SetEnabled(false);
  if (!isVisible())
    return;
  // All three conditions are needed. With the box unchecked or one text blank, the dialog just
  // waits for the user.
  if (!EditUser->Text().trimmed().isEmpty() && !EditPass->Text().trimmed().isEmpty() && CheckBoxSHatirla->Checked())
    BtnTamam->Click();
}

// Needs FKPassword to be set, which BtnTamamClick checks before anything here is reached. Without
// a DkGenel the text is not shown.
void TALK_PasswordF::Mesaj(const QString &AText) {
  if (TDkGenelCmp *G = FKPassword->DkGenel())
    G->MesajBilgi(AText, G->MesajTipi, BtnTamam);
}

// Starts the program server on this machine if the client is to use it and it is not running yet.
// For another host, a missing program file or a running server it returns without doing anything.
void TALK_PasswordF::LocalServerBaslat() {
  const QString Host = ComboHost->Text().trimmed();
  const QString Program = FKPassword->StartServerFileName.trimmed();
  if (!(Host.isEmpty() || Host == QLatin1String("127.0.0.1") || Host == QLatin1String("localhost")) ||
      Program.isEmpty() || !QFileInfo::exists(Program))
    return;
  QList<TProcessEntry> Calisanlar;
  ProcessSnapshot(Calisanlar);
  // Running programs are compared by lower-case file name without the folder, so a copy started
  // from another folder also counts as running.
  const QString Ad = QFileInfo(Program).fileName().toLower();
  for (const TProcessEntry &P : Calisanlar)
    if (P.ExeFile.toLower() == Ad)
      return;
  // The program server writes its start-up mark once it listens.
  const QString Isaret = QFileInfo(Program).absolutePath() + QStringLiteral("/startup.txt");
  // A mark left from an earlier start would end the wait below at once, before the new server
  // listens.
  QFile::remove(Isaret);
  ShellExecuteEx(Program, QString(), 1, QStringLiteral("open"));
  // Gives up after 9999 ms without a message of its own. The caller then tries to connect anyway
  // and reports what is missing there.
  TDkKPassword::MesajIsleyerekBekle([&] { return QFileInfo::exists(Isaret); }, 9999);
  QFile::remove(Isaret);
}

// Each return on the way leaves the dialog open for another try; only the end of the method sets
// mrOk. The steps depend on their order: the record is filled first, the server's answers complete
// it, and the host connects with the result.
void TALK_PasswordF::BtnTamamClick() {
  // One OK at a time (the waits below process the window messages).
  if (FTamamCalisiyor || !FKPassword || !FKPassword->DkGenel())
    return;
  FTamamCalisiyor = true;
  // Clears the flag on every way out, including the early returns and an exception from OnOk.
  // Otherwise OK would stay dead after the first failed try.
  struct TBitince {
    bool &Flag;
    ~TBitince() { Flag = false; }
  } Bitince{FTamamCalisiyor};
  TDkKPassword &K = *FKPassword;
  TDkGenelCmp &G = *K.DkGenel();
  // A reference, so what is written to D stays in KPasswordData even if this press ends early.
  // K.GelenAyarlarData is assigned from it and has to be assigned again after each later change.
  TKPasswordData &D = KPasswordData;
  // 1. The record.
  D.KullaniciAdi = EditUser->Text();
  D.LoginKullaniciAdi = EditUser->Text();
  D.KullaniciSifresi = EditPass->Text();
  D.LoginKullaniciSifresi = EditPass->Text();
  D.SifremiHatirla = CheckBoxSHatirla->Checked();
  D.ServerCalisma = CheckBoxServer->Checked();
  D.ServerIp = ComboHost->Text();
  D.ServerPort = EditPort->Text();
  D.GuncellemePortu = EditGncPort->Text();
  D.OtoGizlen = CheckBoxOtoGizlen->Checked();
  // 2. A client keeps the hosts it used.
  const QString Host = ComboHost->Text().trimmed();
  // Host names that differ only in case count as one entry. A machine that works as server itself
  // adds none.
  if (!D.ServerCalisma && !D.ServerIpList.contains(Host, Qt::CaseInsensitive))
    D.ServerIpList << Host;
  // 3. An empty host is this machine.
  if (Host.isEmpty() && K.StartServerFileName.trimmed().isEmpty())
    ComboHost->SetText(QStringLiteral("127.0.0.1"));
  // 4.
  K.GelenAyarlarData = D;
  // 5. A client asks its program server.
  if (!D.ServerCalisma) {
    // Has to come before the connection attempt, which needs a listening server.
    LocalServerBaslat();
    G.FFormFiltreBasla(this, nullptr, QString());
    // Drops the answers of an earlier try. They would otherwise be read below as if they had come
    // from this connection.
    K.ServerGelenMesaj.Clear();
    K.ClientConnect();
    // Waits 10 seconds at most and does not look at the outcome; a server that stayed silent shows
    // up below as a missing SERVER_DBPATH.
    TDkKPassword::MesajIsleyerekBekle([&K] { return K.DataOK; }, 10000);
    G.FFormFiltreBitir(this, nullptr);
    // A server seen for the first time: the user decides on its fingerprint.
    if (K.SunucuKimlikDurumu() == TDkKPassword::skdBilinmiyor) {
      // No is the default button, so pressing Enter without reading does not accept the server.
      const int Cevap = G.MesajYESNO(G._(QStringLiteral("Program sunucusunun parmak izi:")) + QStringLiteral("\r\n") +
                                         K.BekleyenParmakIzi() + QStringLiteral("\r\n") +
                                         G._(QStringLiteral("Bu sunucuya güveniyor musunuz?")),
                                     MB_DEFBUTTON2, MB_ICONQUESTION);
      // Any answer but Yes closes the connection and stops before a reply is used.
      if (Cevap != mrYes) {
        K.ClientClose();
        return;
      }
      G.FFormFiltreBasla(this, nullptr, QString());
      // Once trusted, the server's data still has to arrive, hence the second wait of up to 10
      // seconds.
      K.SunucuyaGuven();
      TDkKPassword::MesajIsleyerekBekle([&K] { return K.DataOK; }, 10000);
      G.FFormFiltreBitir(this, nullptr);
    }
    // Checked before any reply is read, so a server whose identity changed gets no further than
    // this message.
    if (K.SunucuKimlikDurumu() == TDkKPassword::skdDegisti) {
      Mesaj(G._(QStringLiteral("Program sunucusunun kimliği değişmiş. Bağlantı kurulmadı.")));
      return;
    }
    // 5.1
    const QString Hata = K.ServerGelenMesaj.Values(QStringLiteral("SERVER_ERROR")).trimmed();
    if (!Hata.isEmpty()) {
      Mesaj(Hata);
      return;
    }
    // 5.2
    if (K.ServerGelenMesaj.Values(QStringLiteral("SERVER_DBPATH")).trimmed().isEmpty()) {
      // Also reached when the wait ran out, because the answers were cleared before connecting and
      // the path is then empty.
      Mesaj(G._(QStringLiteral("Server bilgisayarda")) + QLatin1Char(' ') + (Application ? Application->Title() : QString()) +
            QLatin1Char(' ') + G._(QStringLiteral("Programı \"Server\" olarak çalışmıyor veya gerekli ayarları yapılmamış")));
      return;
    }
    // 5.3 The other version the server offers. The question names the version that would
    // be installed; one older than this program's is asked about as such, No the default
    // (the signature proves the maker's setup, not which version it is).
    const QString Surum = K.SurumMetni();
    const QString ServerSurum = K.ServerGelenMesaj.Values(QStringLiteral("SERVER_SURUM"));
    // Any difference between the two version texts leads to the question, but only if the server
    // reports a setup it can hand out.
    if (ServerSurum != Surum && K.ServerGelenMesaj.Values(QStringLiteral("ISSETUPEXISTS")) == QLatin1String("1")) {
      const QVersionNumber Sunulan = QVersionNumber::fromString(ServerSurum.trimmed());
      const QVersionNumber Kullanilan = QVersionNumber::fromString(Surum.trimmed());
      // Compared number by number: 2.9 is older than 2.10, which a comparison of the texts would
      // turn round. If either text does not parse, the offered version is not treated as older.
      const bool DahaEski = !Sunulan.isNull() && !Kullanilan.isNull() && Sunulan < Kullanilan;
      const QString Surumler = QStringLiteral("\r\n\r\n") + G._(QStringLiteral("Yüklenecek sürüm")) +
                               QStringLiteral(" : ") + ServerSurum + QStringLiteral("\r\n") +
                               G._(QStringLiteral("Kullandığınız sürüm")) + QStringLiteral(" : ") + Surum;
      const QString Soru =
          DahaEski ? G._(QStringLiteral("Server bilgisayardaki program sürümü, kullandığınız sürümden daha eski.^MEski "
                                        "sürüm yüklensin mi?"))
                   : G._(QStringLiteral("Kullandığınız programın, server bilgisayarda ^Mdaha yeni bir sürümü tespit "
                                        "edildi.^MŞimdi güncelleme yapılsın mı?"));
      // The "^M" marks belong to the texts looked up for translation, so they become line breaks
      // only afterwards.
      const int Cevap = G.MesajYESNO(QString(Soru).replace(QStringLiteral("^M"), QStringLiteral("\r\n")) + Surumler,
                                     DahaEski ? MB_DEFBUTTON2 : MB_DEFBUTTON1, MB_ICONQUESTION);
      // A missing or unreadable SETUPSIZE counts as 0; nothing is fetched then, and the press ends
      // at the version message below, as it does after a No.
      if (Cevap == mrYes && !SetupIndir(StrToInt64Def(K.ServerGelenMesaj.Values(QStringLiteral("SETUPSIZE")), 0)))
        return;
    }
    // 5.4 - 5.7
    if (!G.ProgramiKapat) {
      // A login therefore happens only with equal version texts on both machines.
      if (ServerSurum != Surum) {
        Mesaj(G._(QStringLiteral("Problem : ")) + QStringLiteral("\r\n") + G._(QStringLiteral("Server-Client sürüm uyuşmazlığı")) +
              QStringLiteral("\r\n    ") + G._(QStringLiteral("Server Bilgisayarda kullanılan sürüm")) +
              QStringLiteral(" : ") + ServerSurum + QStringLiteral("\r\n    ") +
              G._(QStringLiteral("Client Bilgisayarda kullanılan sürüm")) + QStringLiteral(" : ") + Surum +
              QStringLiteral("\r\n\r\n") + G._(QStringLiteral("Çözüm")) + QStringLiteral(" : ") + QStringLiteral("\r\n") +
              G._(QStringLiteral("Bilgisayarınıza serverda kurulu olan program sürümünü yükleyiniz...")));
        return;
      }
      // The database path and BlPerKodu come from the server. The record is assigned again below,
      // as OnOk gets K.GelenAyarlarData and not D.
      D.DBPath = K.ServerGelenMesaj.Values(QStringLiteral("SERVER_DBPATH"));
      D.BlPerKodu = K.ServerGelenMesaj.Values(QStringLiteral("SERVER_PERSONELBLKODU"));
      K.GelenAyarlarData = D;
      K.SendMessage(K.DuyuruMetni(QStringLiteral("LOGIN")));
    }
  }
  // 6. The host connects the databases; its EAbort keeps the dialog open (and the
  // program server started for it stops again).
  if (!G.ProgramiKapat) {
    K.ServerPasCloseKontrol();
    // The exception is passed on unchanged after the clean-up, so mrOk is not set and nothing is
    // saved.
    try {
      if (K.OnOk)
        K.OnOk(K.GelenAyarlarData);
    } catch (...) {
      K.SunucuDurdur();
      throw;
    }
    // Takes back what the host may have changed in the record, so that IniKaydet saves the values
    // the connection ended up with.
    D = K.GelenAyarlarData;
  }
  // 7. - 8.
  K.IniKaydet(D);
  // Also reached after a fetched setup, without a login or a database connection; DoClose then
  // sees to closing the program.
  SetModalResult(mrOk);
}

// A host with an OnCancel handler decides for itself what cancelling does, and no modal result is
// set here. Once K_PasswordClose is set, or without a handler, the dialog simply closes with
// mrCancel.
void TALK_PasswordF::BtnVazgecClick() {
  if (FKPassword && FKPassword->OnCancel && !FKPassword->K_PasswordClose)
    FKPassword->OnCancel(this);
  else
    SetModalResult(mrCancel);
}

// The main form is left alone if it is this dialog, which is closing already. The host's OnClose
// comes last and receives Action, after the base class has dealt with it.
void TALK_PasswordF::DoClose(TCloseAction &Action) {
  TForm::DoClose(Action);
  TDkGenelCmp *G = FKPassword ? FKPassword->DkGenel() : nullptr;
  // After a downloaded setup the program closes so that the setup can replace it.
  if (G && G->ProgramiKapat && Application && Application->MainForm() && Application->MainForm() != this)
    Application->MainForm()->close();
  if (FKPassword && FKPassword->OnClose)
    FKPassword->OnClose(this, Action);
}
