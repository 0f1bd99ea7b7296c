/*
 * Builds the login form in three generations and carries a sign-in from the typed name to the
 * opened company register. KontrolleriYap creates the controls, DoShow fills them from the ini
 * file or the command line, and a posted message may then start PLogin through Timer1. PLogin asks
 * the control panel, opens the register, chooses company and branch, loads the rights and ends
 * with mrOk. UserPwd holds the plain password while the field may show its MD5 text, and
 * PasswordChanged tells which of the two counts. The form refuses to close until PasKapat is set.
 */
#include "dklib/ZenvaraSirketGenel/K_ZSGPasswordBaseU.h"


#include "dklib/ZenvaraSirketGenel/D_ZSGSirketU.h"
#include "dklib/ZenvaraSirketGenel/ZsgKontrolU.h"
#include "dklib/ZenvaraSirketGenel/DkAdminUserU.h"
#include "dklib/ZenvaraSirketGenel/DkKPasswordU.h"
#include "dklib/ZenvaraSirketGenel/DkSunucuKimligiU.h"
#include "dklib/ZenvaraSirketGenel/ZenvaraEntU.h"
#include "dklib/ZenvaraSirketGenel/ZenvaraSirketGenelU.h"
#include "dklib/controls/DkDBEditU.h"
#include "dklib/controls/grid/DkRxDBGridPopupU.h"
#include "dklib/controls/grid/K_DkRxDBGridGenelU.h"
#include "dklib/core/data/DkAdConnectionU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/general/DkGenelU.h"
#include "dklib/core/general/DkMessagesU.h"
#include "dklib/core/general/FileSearchU.h"
#include "dklib/core/util/SabitlerU.h"
#include "dklib/core/util/UtilsU.h"
#include "dklib/navigation/DkSmartTabsU.h"
#include "platform/db/Fields.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/ProgramFolder.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Variants.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Messages.h"
#include "platform/vcl/Timer.h"
#include "platform/win/DataProtection.h"
#include "platform/win/Process.h"
#include "platform/win/Shell.h"

#include <QApplication>
#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProgressBar>
#include <QResizeEvent>
#include <QScreen>
#include <QTime>

#include <cmath>
#include <dlfcn.h>

using namespace DkGenel;

namespace {

// A caret and a capital M as two plain characters. It joins the HOSTS and USERS lists into one ini
// value each, and DoShow splits them by the same mark, so both sides must keep it.
const QString CZsgSatir = QStringLiteral("^M");
// The remembered password is kept sealed under the user's key (Base64 after this mark).
const QString CZsgMuhur = QStringLiteral("DP1:");

// One language of the list: the text shown, and the base name of its .lng file, which is also what
// LANGUAGE in the ini file is compared with.
struct TZsgDil {
  const char *Metin;
  const char *Dosya;
};

// A button; generations 1 and 2 show theirs as plain clickable texts.
TButton *ZsgDugme(TComponent *AOwner, QWidget *AParent, const char *AName, const QString &ACaption, int ALeft,
                  int ATop, int AWidth, bool AYazi) {
  auto *B = new TButton(AOwner);
  B->SetName(QString::fromLatin1(AName));
  B->SetParent(AParent);
  B->SetCaption(ACaption);
  B->SetBounds(ALeft, ATop, AWidth, 27);
  // The text look is pure styling: the control stays a TButton, so its OnClick is set in the same
  // way for all generations.
  if (AYazi) {
    B->setFlat(true);
    B->setCursor(Qt::PointingHandCursor);
    B->setStyleSheet(QStringLiteral("QPushButton { color: #1B4F8C; border: none; text-align: left; }"
                                    "QPushButton:hover { text-decoration: underline; }"));
  }
  return B;
}

// The name given here matters for the card: resizeEvent finds it again as "PanelKart".
TPanel *ZsgPanel(TComponent *AOwner, QWidget *AParent, const char *AName, int ALeft, int ATop, int AWidth,
                 int AHeight) {
  auto *P = new TPanel(AOwner);
  P->SetName(QString::fromLatin1(AName));
  P->SetParent(AParent);
  P->SetBevelOuter(bvNone);
  P->SetBounds(ALeft, ATop, AWidth, AHeight);
  return P;
}

// Waits on the event loop until ADone or AMs milliseconds.
void ZsgBekle(const std::function<bool()> &ADone, int AMs) { TDkKPassword::MesajIsleyerekBekle(ADone, AMs); }

} // namespace

TK_ZSGPasswordBaseF::TK_ZSGPasswordBaseF(TComponent *AOwner, int AGen) : TForm(AOwner), FGen(AGen) {
  SetName(QStringLiteral("K_ZSGPasswordF"));
  // The program's own path is dropped, so index 0 is the company code, 1 the working year, 2 the
  // user and 3 the password. DoShow reads the last two, PLogin the first two.
  Argumanlar = QCoreApplication::arguments().mid(1);
  KontrolleriYap();
}

TK_ZSGPasswordBaseF::~TK_ZSGPasswordBaseF() = default;

// Creates the controls of all generations in one pass. The login page and the server page lie on
// the same rectangle of the card, one of them visible at a time, and the login button sits below
// both, so a sign-in can start from either page.
void TK_ZSGPasswordBaseF::KontrolleriYap() {
  const bool Yazi = FGen != 0;
  QFont F = font();
  F.setPixelSize(12);
  setFont(F);
  // The card that holds the two pages; generations 1 and 2 keep it centred on a form
  // that covers the host's main form.
  TPanel *Kart = ZsgPanel(this, this, "PanelKart", 0, 0, 400, 330);
  if (Yazi) {
    // A Qt type selector also matches subclasses, so the dark background reaches the derived forms
    // but not the panels on them. The card paints its own light background through its palette,
    // which needs autoFillBackground.
    setStyleSheet(QStringLiteral("TK_ZSGPasswordBaseF { background: #26425F; }"));
    Kart->setAutoFillBackground(true);
    QPalette P = Kart->palette();
    P.setColor(QPalette::Window, QColor(0xF4, 0xF6, 0xF9));
    Kart->setPalette(P);
  }
  PanelLogin = ZsgPanel(this, Kart, "PanelLogin", 0, 0, 400, 290);
  LabelBaslik = ZsgKontrol::Etiket(this, PanelLogin, "LabelBaslik", QStringLiteral("Kullanıcı Girişi"), 24, 12);
  LabelBaslik->SetAutoSize(false);
  LabelBaslik->SetBounds(24, 10, 352, 40);
  LabelBaslik->SetWordWrap(true);
  {
    QFont B = LabelBaslik->font();
    B.setPixelSize(15);
    B.setBold(true);
    LabelBaslik->setFont(B);
  }
  ZsgKontrol::Etiket(this, PanelLogin, "LabelDil", QStringLiteral("Dil"), 24, 62);
  ComboLANG = new TDkLangComboBox(this);
  ComboLANG->SetName(QStringLiteral("ComboLANG"));
  ComboLANG->SetParent(PanelLogin);
  ComboLANG->SetStyle(csDropDownList);
  ComboLANG->SetBounds(140, 58, 230, 24);
  ZsgKontrol::Etiket(this, PanelLogin, "LabelKullanici", QStringLiteral("Kullanıcı Adı"), 24, 94);
  // Exactly one of ComboUser and EditUser exists afterwards; the other stays null. UserText,
  // SetUserText and DoShow rely on this, and both controls carry the name "EditUser".
  if (FGen == 2) {
    ComboUser = new TComboBox(this);
    ComboUser->SetName(QStringLiteral("EditUser"));
    ComboUser->SetParent(PanelLogin);
    ComboUser->SetStyle(csDropDown);
    ComboUser->SetBounds(140, 90, 230, 24);
  } else {
    EditUser = ZsgKontrol::Kutu(this, PanelLogin, "EditUser", 140, 90, 230);
  }
  ZsgKontrol::Etiket(this, PanelLogin, "LabelParola", QStringLiteral("Parola"), 24, 126);
  EditPass = ZsgKontrol::Kutu(this, PanelLogin, "EditPass", 140, 122, 230);
  EditPass->SetPasswordChar(QLatin1Char('*'));
  CheckReMember = new TCheckBox(this);
  CheckReMember->SetName(QStringLiteral("CheckReMember"));
  CheckReMember->SetParent(PanelLogin);
  // With the text look the box is just wide enough for its mark; the caption is a button of its
  // own beside it, which toggles the box when clicked.
  CheckReMember->SetBounds(140, 154, Yazi ? 20 : 230, 20);
  if (!Yazi)
    CheckReMember->SetCaption(QStringLiteral("Şifremi Hatırla"));
  else {
    LabelSifremiHatirla =
        ZsgDugme(this, PanelLogin, "LabelSifremiHatirla", QStringLiteral("Şifremi Hatırla"), 160, 150, 200, true);
    LabelSifremiHatirla->OnClick = [this](TObject *) { CheckReMember->SetChecked(!CheckReMember->Checked()); };
  }
  BtnVarsayilanTemizle = ZsgDugme(this, PanelLogin, "BtnVarsayilanTemizle",
                                  QStringLiteral("Varsayılan Şirketi Temizle"), 140, 180, 230, Yazi);
  BtnVarsayilanTemizle->OnClick = [this](TObject *) { PClearDefaultCompany(); };
  if (FGen == 0) {
    PanelFirebird = ZsgPanel(this, PanelLogin, "PanelFirebird", 24, 214, 200, 56);
    PanelFirebird->SetBevelOuter(bvLowered);
    ZsgKontrol::Etiket(this, PanelFirebird, "LabelFirebird", QStringLiteral("Firebird için varsayılan;"), 8, 4);
    ZsgKontrol::Etiket(this, PanelFirebird, "LabelFirebirdKullanici", QStringLiteral("Kullanıcı Adı : SYSDBA"), 8, 20);
    ZsgKontrol::Etiket(this, PanelFirebird, "LabelFirebirdSifre",
              QStringLiteral("Parola : ") + TDkKPassword::KurulumVarsayilanSifre(), 8, 36);
  }
  BtnSunucuAyarlari = ZsgDugme(this, PanelLogin, "BtnSunucuAyarlari", QStringLiteral("Sunucu Ayarları"),
                               FGen == 0 ? 240 : 140, FGen == 0 ? 243 : 210, FGen == 0 ? 130 : 230, Yazi);
  BtnSunucuAyarlari->OnClick = [this](TObject *) { SunucuAyarlariGoster(true); };

  PanelServer = ZsgPanel(this, Kart, "PanelServer", 0, 0, 400, 290);
  LabelServerBaslik =
      ZsgKontrol::Etiket(this, PanelServer, "LabelServerBaslik", QStringLiteral("Kontrol Panel Bağlantı Ayarları"), 24, 16);
  {
    QFont B = LabelServerBaslik->font();
    B.setPixelSize(15);
    B.setBold(true);
    LabelServerBaslik->setFont(B);
  }
  ZsgKontrol::Etiket(this, PanelServer, "LabelHost", QStringLiteral("Ana Bilgisayar IP"), 24, 64);
  EditHost = new TComboBox(this);
  EditHost->SetName(QStringLiteral("EditHost"));
  EditHost->SetParent(PanelServer);
  EditHost->SetStyle(csDropDown);
  EditHost->SetBounds(210, 60, 160, 24);
  ZsgKontrol::Etiket(this, PanelServer, "LabelPort", QStringLiteral("Ana Bilgisayar Bağlantı Portu"), 24, 98);
  EditPort = ZsgKontrol::Kutu(this, PanelServer, "EditPort", 210, 94, 80);
  LabelHint = ZsgKontrol::Etiket(this, PanelServer, "LabelHint",
                        QStringLiteral("Başka bir bilgisayara bağlanmayacaksanız boş bırakınız"), 24, 134);
  BtnGeri = ZsgDugme(this, PanelServer, "BtnGeri", QStringLiteral("Geri"), 290, 243, 80, Yazi);
  BtnGeri->OnClick = [this](TObject *) { SunucuAyarlariGoster(false); };
  PanelServer->SetVisible(false);
  // Stands after the server page because the hints go into EditHost and EditPort as well as the
  // login fields.
  if (FGen == 2) {
    ComboUser->lineEdit()->setPlaceholderText(QStringLiteral("Kullanıcı Adı"));
    EditPass->setPlaceholderText(QStringLiteral("Parola"));
    EditHost->lineEdit()->setPlaceholderText(QStringLiteral("Ana Bilgisayar IP"));
    EditPort->setPlaceholderText(QStringLiteral("Port"));
  }

  // The login and the leave.
  if (FGen == 0) {
    BtnGiris = ZsgDugme(this, Kart, "BtnTamam", QStringLiteral("Tamam"), 140, 294, 110, false);
    BtnKapat = ZsgDugme(this, Kart, "BtnVazgec", QStringLiteral("Vazgeç"), 260, 294, 110, false);
    BtnYARDIM = ZsgDugme(this, Kart, "BtnYARDIM", QStringLiteral("?"), 24, 294, 30, false);
    // Opens the set-up notes one folder above the program. DoShow hides the button when that file
    // does not exist.
    BtnYARDIM->OnClick = [](TObject *) {
      TDkGenelCmp::ShellExec(QDir::cleanPath(ProgramFolder() + QStringLiteral("../Kurulum.Txt")), QString());
    };
  } else {
    BtnGiris = ZsgDugme(this, Kart, "LabelGiris", QStringLiteral("Giriş"), 140, 294, 110, false);
    // The parent is the form, not the card, so the button does not move with the card; resizeEvent
    // puts it at the right edge. The style sheet below replaces the one ZsgDugme has just set.
    BtnKapat = ZsgDugme(this, this, "ImageKapat", QStringLiteral("✕"), 0, 4, 32, true);
    BtnKapat->setStyleSheet(QStringLiteral("QPushButton { color: white; border: none; font-size: 18px; }"));
  }
  BtnGiris->OnClick = [this](TObject *) { GirisClick(); };
  BtnKapat->OnClick = [this](TObject *) { PClose(); };

  // Takes the strip of the login button, which GuncellemeYap hides during a download. Being
  // created after the buttons, it is stacked above them.
  sGauge1 = new QProgressBar(Kart);
  sGauge1->setObjectName(QStringLiteral("sGauge1"));
  sGauge1->setRange(0, 100);
  sGauge1->setGeometry(24, 296, 352, 22);
  sGauge1->hide();

  // The one-time code's panel (shown in a window of its own).
  PanelSMS = ZsgPanel(this, this, "PanelSMS", 0, 0, 320, 128);
  LabelSMS = ZsgKontrol::Etiket(this, PanelSMS, "LabelSMS", QStringLiteral("Tek Kullanımlık Doğrulama Kodunu Giriniz..."), 16,
                       12);
  LabelSMSSure = ZsgKontrol::Etiket(this, PanelSMS, "LabelSMSSure", QString(), 16, 36);
  EditSMSPWD = ZsgKontrol::Kutu(this, PanelSMS, "EditSMSPWD", 16, 58, 288);
  BtnSMSOK = ZsgDugme(this, PanelSMS, "BtnSMSOK", QStringLiteral("Devam"), 118, 92, 90, false);
  BtnSMSCancel = ZsgDugme(this, PanelSMS, "BtnSMSCancel", QStringLiteral("İptal"), 214, 92, 90, false);
  BtnSMSOK->OnClick = [this](TObject *) { SMSDevam(); };
  BtnSMSCancel->OnClick = [this](TObject *) { SMSIptal(); };
  EditSMSPWD->OnKeyPress = [this](TObject *, QChar &Key) {
    if (Key == QChar(13)) {
      Key = QChar();
      SMSDevam();
    }
  };
  PanelSMS->SetVisible(false);

  // Delays the automatic sign-in by a quarter of a second after the form is shown; WndProc
  // switches it on.
  Timer1 = new TTimer(this);
  Timer1->SetName(QStringLiteral("Timer1"));
  Timer1->SetInterval(250);
  Timer1->SetEnabled(false);
  Timer1->SetOnTimer([this](TObject *) {
    // Must be off before PLogin runs, because PLogin returns early while this timer is enabled.
    // That also makes it fire once.
    Timer1->SetEnabled(false);
    PLogin(true);
  });
  TimerSMS = new TTimer(this);
  TimerSMS->SetName(QStringLiteral("TimerSMS"));
  // One tick a second, so FSMSTime counts in seconds.
  TimerSMS->SetInterval(1000);
  TimerSMS->SetEnabled(false);
  TimerSMS->SetOnTimer([this](TObject *) { SMSTick(); });

  // Keys: a blank never enters the password, host or port; Enter logs in there and on
  // the remember box; Enter in the user field moves on to the password.
  auto Giris = [this](TObject *, QChar &Key) {
    if (Key == QLatin1Char(' ')) {
      Key = QChar();
    } else if (Key == QChar(13)) {
      Key = QChar();
      GirisClick();
    }
  };
  EditPass->OnKeyPress = Giris;
  EditPort->OnKeyPress = Giris;
  // The boxes: through the form's key preview.
  SetKeyPreview(true);
  // True when the focus is on the box or on a child inside it: an editable combo box gives the
  // focus to its inner line edit, so comparing with the box alone would miss it. A null box gives
  // false, which covers ComboUser in generations 0 and 1.
  auto Odakta = [this](QWidget *AKutu) {
    QWidget *W = focusWidget();
    return AKutu && W && (W == AKutu || AKutu->isAncestorOf(W));
  };
  // Handles Enter for the combo boxes and the check box, which have no OnKeyPress of their own
  // here. Key is set to 0 before the action so that the key counts as used.
  OnKeyDown = [this, Odakta](TObject *, WORD &Key, TShiftState) {
    if (Key != VK_RETURN)
      return;
    if (Odakta(EditHost) || Odakta(CheckReMember)) {
      Key = 0;
      GirisClick();
    } else if (Odakta(ComboUser)) {
      Key = 0;
      EditPass->SetFocus();
    } else if (FGen == 0 && Odakta(ComboLANG)) {
      Key = 0;
      EditUser->SetFocus();
    }
  };
  OnKeyPress = [this, Odakta](TObject *, QChar &Key) {
    if (Key == QLatin1Char(' ') && Odakta(EditHost))
      Key = QChar();
  };
  if (EditUser)
    EditUser->OnKeyPress = [this](TObject *, QChar &Key) {
      if (Key == QChar(13)) {
        Key = QChar();
        EditPass->SetFocus();
      }
    };
  // textEdited fires for typing and not for text set by code. The MD5 text that DoShow puts in the
  // field therefore does not count as a new password, and PLogin keeps using UserPwd.
  connect(EditPass, &QLineEdit::textEdited, this, [this] { PasswordChanged = true; });
  ComboLANG->OnChange = [this](TObject *) { DilDegisti(); };
  // Generation 2: another user's name empties the password; the remembered user's name
  // brings the remembered password back.
  if (ComboUser)
    ComboUser->OnChange = [this](TObject *) {
      if (!DkZSG || !DkZSG->IniFile)
        return;
      // The comparison is by exact case. With "ALI" saved, typing "AL" empties the password and
      // the final "I" brings it back if the remember box is checked.
      const QString Kayitli = DkZSG->IniFile->ReadString(QString(), QStringLiteral("USERNAME"), QString());
      if (UserText().trimmed() != Kayitli) {
        EditPass->clear();
        UserPwd.clear();
      } else if (CheckReMember->Checked()) {
        UserPwd = SifreAc(DkZSG->IniFile->ReadString(QString(), QStringLiteral("USERPWD"), QString()));
        // A stored value that cannot be opened gives an empty UserPwd; the field then stays empty
        // instead of showing the MD5 text of nothing.
        EditPass->SetText(UserPwd.isEmpty() ? QString() : TUtils::MD5(UserPwd));
      }
      PasswordChanged = false;
    };

  // The dialog's client area is the size of the card, 400 by 330, so nothing has to be centred.
  // The other generations get their size from PencereYerlestir.
  if (FGen == 0) {
    SetCaption(QStringLiteral("Kullanıcı Girişi"));
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    SetClientWidth(400);
    SetClientHeight(330);
  } else {
    SetBorderStyle(bsNone);
  }
}

QString TK_ZSGPasswordBaseF::UserText() const { return EditUser ? EditUser->Text() : ComboUser->Text(); }

void TK_ZSGPasswordBaseF::SetUserText(const QString &AValue) {
  if (EditUser)
    EditUser->SetText(AValue);
  else
    ComboUser->SetText(AValue);
}

// Any spelling of "sysdba" becomes "SYSDBA"; other names stay as typed. PLogin compares the result
// with the database's user by exact case to decide Yetkili, and this form is also the one saved as
// USERNAME.
QString TK_ZSGPasswordBaseF::GetUserName() const {
  const QString U = UserText();
  return U.compare(QLatin1String("sysdba"), Qt::CaseInsensitive) == 0 ? QStringLiteral("SYSDBA") : U;
}

// Works on UserPwd and not on the field, so newly typed text shows up here once PLogin has copied
// it.
QString TK_ZSGPasswordBaseF::GetPassword() const { return TUtils::MD5(UserPwd); }

// Gives an empty string for an empty password and also when sealing fails, so the ini file
// receives a sealed value or nothing, not the plain text.
QString TK_ZSGPasswordBaseF::SifreKorumali(const QString &APlain) const {
  if (APlain.isEmpty())
    return QString();
  QByteArray Muhur;
  if (!CryptProtectData(APlain.toUtf8(), Muhur))
    return QString();
  return CZsgMuhur + QString::fromLatin1(Muhur.toBase64());
}

// A value without the mark counts as no password at all. The mark is 4 characters long, so from
// "DP1:QUJD" the part "QUJD" is decoded and then unsealed; a failure there also gives an empty
// string.
QString TK_ZSGPasswordBaseF::SifreAc(const QString &AStored) const {
  if (!AStored.startsWith(CZsgMuhur))
    return QString();
  QByteArray Acik;
  if (!CryptUnprotectData(QByteArray::fromBase64(AStored.mid(CZsgMuhur.size()).toLatin1()), Acik))
    return QString();
  return QString::fromUtf8(Acik);
}

// Swaps the two pages of the card. The page is made visible before its field is given the focus,
// since a hidden control cannot take it.
void TK_ZSGPasswordBaseF::SunucuAyarlariGoster(bool AGoster) {
  PanelLogin->SetVisible(!AGoster);
  PanelServer->SetVisible(AGoster);
  if (AGoster)
    EditHost->SetFocus();
  else
    EditPass->SetFocus();
}

// Lays the form over the host's main form, or over the free area of the screen when there is no
// main form or this form is the main one.
void TK_ZSGPasswordBaseF::PencereYerlestir() {
  TForm *Ana = ApplicationMainForm();
  if (!Ana || Ana == this) {
    if (QScreen *S = screen())
      setGeometry(S->availableGeometry());
    return;
  }
  const QRect G = Ana->frameGeometry();
  // The height of the title bar with the top border: the distance from the frame's top to the top
  // of the client area.
  const int Baslik = Ana->geometry().top() - G.top();
  // For a frame at 100,100 of 800 by 600 with a title of 30, a borderless host gives the frame
  // itself and bsSingle gives 100,130 with 800 by 570. Otherwise the form goes to 108,135 with 784
  // by 558, inside the host's borders.
  if (FGen == 2 && Ana->BorderStyle() == bsNone)
    setGeometry(G);
  else if (FGen == 2 && Ana->BorderStyle() == bsSingle)
    setGeometry(G.left(), G.top() + Baslik, G.width(), G.height() - Baslik);
  else
    setGeometry(G.left() + 8, G.top() + Baslik + 5, G.width() - 16, G.height() - Baslik - 12);
}

void TK_ZSGPasswordBaseF::resizeEvent(QResizeEvent *AEvent) {
  TForm::resizeEvent(AEvent);
  // In generation 0 the card fills the dialog and the leave button belongs to the card, so nothing
  // moves.
  if (FGen == 0)
    return;
  // The card stays in the middle; the close image at the right edge.
  if (QWidget *Kart = findChild<QWidget *>(QStringLiteral("PanelKart")))
    Kart->move((width() - Kart->width()) / 2, (height() - Kart->height()) / 2);
  // The button is 32 wide: on a form 1000 wide it goes to x = 962, which leaves 6 pixels to the
  // edge.
  BtnKapat->move(width() - BtnKapat->width() - 6, 4);
  FOldSize = size();
}

// Writes the program's name and the translated title on two lines, or the title alone when there
// is no name. It copes with a missing DkZSG, as DilDegisti may call it without one.
void TK_ZSGPasswordBaseF::BaslikYaz() {
  TDkZenvaraGenelCmp *G = DkZSG ? DkZSG->DkGenel : nullptr;
  const QString Giris = G ? G->_(QStringLiteral("Kullanıcı Girişi")) : QStringLiteral("Kullanıcı Girişi");
  const QString Program = DkZSG ? DkZSG->ProgramAdi : QString();
  LabelBaslik->SetCaption(Program.isEmpty() ? Giris : Program + QStringLiteral("\n") + Giris);
  // The other generations have no border and so no title bar to write to.
  if (FGen == 0)
    SetCaption(Giris);
}

// Loads the chosen language into the form. ReLoadOrginal runs before DilDosyasiYukle, the same
// pair that PLogin applies to the grids' settings form. BaslikYaz comes last, so the title with
// the program's name is what remains on LabelBaslik.
void TK_ZSGPasswordBaseF::DilDegisti() {
  if (DkZSG && DkZSG->FileSearch) {
    const QString Dosya = ComboLANG->GetValue();
    DkZSG->FileSearch->SetFilename(ProgramFolder() + QStringLiteral("Language/") + Dosya + QStringLiteral(".lng"));
    DkZSG->FileSearch->ReLoadOrginal(this);
    DkZSG->FileSearch->DilDosyasiYukle(this, true);
  }
  BaslikYaz();
}

// Prepares the form at each showing: window place, languages, lists, fields, then the message that
// may start the automatic sign-in. The order matters, as the flags at the end describe the fields
// filled before.
void TK_ZSGPasswordBaseF::DoShow() {
  TForm::DoShow();
  // Without the component the form still appears, but nothing is filled and no automatic sign-in
  // is requested.
  if (!DkZSG || !DkZSG->DkGenel)
    return;
  TDkZenvaraGenelCmp *G = DkZSG->DkGenel;
  TMemIniFile *Ini = DkZSG->IniFile.get();
  if (FGen != 0)
    PencereYerlestir();
  // Created at the first showing and kept afterwards. It binds SurumKontrol to an ini file;
  // generation 0 does without it because its GirisClick passes true.
  if (FGen != 0 && !DkAdminUser1) {
    DkAdminUser1 = new TDkAdminUser(this);
    DkAdminUser1->SetName(QStringLiteral("DkAdminUser1"));
    DkAdminUser1->SetFileName(G->IniDizini() + QStringLiteral("ZSGPasswordAdmin.ini"));
    DkAdminUser1->Add(QStringLiteral("SURUMKONTROL"), QStringLiteral("Sürüm kontrolleri"), true,
                      DkAdminUser::auVtBoolean, &SurumKontrol);
  }
  // 1. - 3. The languages whose files are there; the saved one chosen.
  OldLngFileName = DkZSG->FileSearch ? DkZSG->FileSearch->Filename() : QString();
  static const TZsgDil CDiller[] = {
      {"Türkçe", "türkçe"},       {"English", "english"},      {"Azəri", "azerbaycan"}, {"Pусский", "russian"},
      {"Français", "french"},     {"Nederlands", "nederlands"}, {"Shqip", "albanian"},   {"العربية", "arabic"},
      {"Norsk", "norsk"},         {"Deutsch", "german"}};
  // Items and FieldList run in parallel: the same index gives the shown text and the file name, so
  // both are cleared and filled together.
  ComboLANG->Items().Clear();
  ComboLANG->FieldList().Clear();
  const QString DilDizini = ProgramFolder() + QStringLiteral("Language/");
  for (const TZsgDil &D : CDiller) {
    const QString Dosya = QString::fromUtf8(D.Dosya);
    if (FGen == 0 && Dosya == QLatin1String("french"))
      continue;
    // Turkish is listed even when no file for it exists. It comes first, so the list is never
    // empty and index 0 is a valid fallback below.
    const bool Ilk = Dosya == QStringLiteral("türkçe");
    if (!Ilk && (!DkZSG->FileSearch || !QFileInfo::exists(DilDizini + Dosya + QStringLiteral(".lng"))))
      continue;
    QString Metin = QString::fromUtf8(D.Metin);
    if (FGen == 2 && Dosya == QLatin1String("azerbaycan"))
      Metin = QStringLiteral("Azərbaycan Dili");
    ComboLANG->Items().Add(Metin);
    ComboLANG->FieldList().Add(Dosya);
  }
  const QString Dil = Ini ? Ini->ReadString(QString(), QStringLiteral("LANGUAGE"), QString()) : QString();
  // A language that is unknown, or whose file has gone, is not found and gives -1, which selects
  // Turkish.
  const int Yer = ComboLANG->FieldList().IndexOf(Dil);
  ComboLANG->SetItemIndex(Yer >= 0 ? Yer : 0);
  DilDegisti();
  // 4. The help button only when the set-up notes are there.
  if (BtnYARDIM)
    BtnYARDIM->SetVisible(QFileInfo::exists(QDir::cleanPath(ProgramFolder() + QStringLiteral("../Kurulum.Txt"))));
  // 5. The hosts (and users) used before.
  EditHost->Items().Clear();
  // Splitting an empty value gives one empty string, which the length check leaves out.
  if (Ini)
    for (const QString &H : Ini->ReadString(QString(), QStringLiteral("HOSTS"), QString()).split(CZsgSatir))
      if (!H.isEmpty())
        EditHost->Items().Add(H);
  if (ComboUser) {
    ComboUser->Items().Clear();
    if (Ini)
      for (const QString &U : Ini->ReadString(QString(), QStringLiteral("USERS"), QString()).split(CZsgSatir))
        if (!U.isEmpty())
          ComboUser->Items().Add(U);
  }
  // 6. Nothing stays connected from before.
  DkZSG->D_Sirket->Sirket_DB->Close();
  // Closes what an earlier sign-in left open, so changing the user starts from a closed state.
  DkZSG->BaglantiyiKapat();
  // PClose sets this flag. Left on, it would make DoClose close the main form after a later
  // successful sign-in.
  G->ProgramiKapat = false;
  // 7. - 8. The user, the server and the remembered password (the field shows its MD5
  // text, never the password). From the command line: user and password.
  if (!CheckReMember->Checked())
    EditPass->clear();
  const QString Port = Ini ? Ini->ReadString(QString(), QStringLiteral("PORT"), QStringLiteral("3055"))
                           : QStringLiteral("3055");
  const QString Host = Ini ? Ini->ReadString(QString(), QStringLiteral("SERVERNAME"), QString()) : QString();
  {
    // The name set by code must not count as the user's own change, since ComboUser's OnChange can
    // empty the password.
    const QSignalBlocker B1(ComboUser ? static_cast<QObject *>(ComboUser) : static_cast<QObject *>(EditUser));
    // The arguments count on the program's first sign-in, and four are needed for user and
    // password. Later showings read the ini file.
    if (ProgramIlk && Argumanlar.size() > 3) {
      SetUserText(Argumanlar.at(2));
      UserPwd = Argumanlar.at(3);
      // Our copy of the password argument is overwritten once it is read.
      Argumanlar[3].fill(QLatin1Char('*'));
      EditPass->SetText(TUtils::MD5(UserPwd));
    } else {
      SetUserText(Ini ? Ini->ReadString(QString(), QStringLiteral("USERNAME"), QString()) : QString());
      CheckReMember->SetChecked(Ini && Ini->ReadBool(QString(), QStringLiteral("PWDHAT"), false));
      if (CheckReMember->Checked()) {
        UserPwd = SifreAc(Ini->ReadString(QString(), QStringLiteral("USERPWD"), QString()));
        EditPass->SetText(UserPwd.isEmpty() ? QString() : TUtils::MD5(UserPwd));
      }
    }
  }
  EditHost->SetText(Host);
  EditPort->SetText(Port);
  // 9. - 10.
  PasswordChanged = false;
  if (UserText().isEmpty()) {
    if (EditUser)
      EditUser->SetFocus();
    else
      ComboUser->SetFocus();
  } else {
    EditPass->SetFocus();
  }
  // From here the form cannot be closed until PLogin succeeds or PClose is called.
  PasKapat = false;
  // Posted and not called, so the showing finishes first and WndProc handles the message from the
  // event loop.
  PostMessage(Handle(), WM_PROGRAMYUKLE, 0, 0);
}

// The answer to the message DoShow posts. The timer starts during the first sign-in when the
// password is remembered or came with the arguments; otherwise the user has to press the button.
void TK_ZSGPasswordBaseF::WndProc(TMessage &Message) {
  if (Message.Msg == WM_PROGRAMYUKLE) {
    if ((CheckReMember->Checked() || Argumanlar.size() > 3) && ProgramIlk)
      Timer1->SetEnabled(true);
    return;
  }
  TForm::WndProc(Message);
}

void TK_ZSGPasswordBaseF::DoClose(TCloseAction &Action) {
  // A close request that came neither from PClose nor from a finished sign-in, such as one from
  // the window system, is refused here.
  if (!PasKapat) {
    Action = caNone;
    return;
  }
  TForm::DoClose(Action);
  // Leaving the login also ends the program: the main form gets its close message by post, after
  // this form has finished closing.
  if (DkZSG && DkZSG->DkGenel && DkZSG->DkGenel->ProgramiKapat)
    if (TForm *Ana = ApplicationMainForm(); Ana && Ana != this)
      PostMessage(Ana->Handle(), WM_CLOSE, 0, 0);
}

void TK_ZSGPasswordBaseF::PClose() {
  // While the automatic sign-in is waiting for its quarter of a second, a request to leave is
  // ignored.
  if (Timer1->Enabled())
    return;
  // Both flags must be set before the modal result, because DoClose reads them when the form
  // closes.
  PasKapat = true;
  if (DkZSG && DkZSG->DkGenel)
    DkZSG->DkGenel->ProgramiKapat = true;
  SetModalResult(mrCancel);
}

void TK_ZSGPasswordBaseF::PClearDefaultCompany() {
  if (DkZSG)
    DkZSG->PClearDefaultCompany();
}

// Starts a sign-in by hand. An EAbort, such as the one from Abort() in PLogin, ends the attempt
// quietly and the form stays open for another try; other exceptions pass on.
void TK_ZSGPasswordBaseF::GirisClick() {
  try {
    // Generation 0 checks the versions at each try; the others follow the setting kept in
    // ZSGPasswordAdmin.ini.
    PLogin(FGen == 0 ? true : SurumKontrol);
  } catch (const EAbort &) {
  }
}

// Gives the whole list of the box in its order, and an empty list in generations 0 and 1. The cut
// to five names happens in AyarlariKaydet.
QStringList TK_ZSGPasswordBaseF::SonKullanicilar() const {
  QStringList L;
  if (!ComboUser)
    return L;
  for (int I = 0; I < ComboUser->Items().Count(); ++I)
    L << ComboUser->Items().Strings(I);
  return L;
}

// Runs one attempt from the typed values to mrOk. An early return or an exception leaves the modal
// result unset, so the form remains open; the next attempt begins by closing and clearing what
// this one set.
void TK_ZSGPasswordBaseF::PLogin(bool ASurumKontrol) {
  // The waits below keep the event loop running, so a second click or Enter can arrive during an
  // attempt; the flag turns it away.
  if (!DkZSG || !DkZSG->DkGenel || FGirisCalisiyor)
    return;
  TDkZenvaraGenelCmp *G = DkZSG->DkGenel;
  TD_ZSGSirket *D = DkZSG->D_Sirket;
  // Resets the flag on every way out, exceptions included. Without that, one failed attempt would
  // block the ones after it.
  struct TCalisiyor {
    bool &B;
    explicit TCalisiyor(bool &A) : B(A) { B = true; }
    ~TCalisiyor() { B = false; }
  } Calisiyor(FGirisCalisiyor);
  // 2. - 4.
  if (PasswordChanged)
    UserPwd = EditPass->Text();
  D->DkZSG = DkZSG;
  DkZSG->BaglantiyiKapat();
  // A click in the short time before the automatic sign-in does not start a second one: the timer
  // will call this method itself.
  if (Timer1->Enabled())
    return;
  // 5. Nothing of an earlier attempt stays. The server clock of an earlier sign-in reads
  // the register: it lets go of it before the register closes.
  if (G->Master_DB == D->Sirket_DB)
    G->Master_DB = nullptr;
  D->Sirket_DB->Close();
  // Firebird is the starting assumption. The cleared database fields are read again when the
  // register's parameters are built, so values of an earlier server must not survive into this
  // attempt.
  G->DatabaseType = dbtFirebird;
  G->DBUserName.clear();
  G->DBPassword.clear();
  G->DBCollate.clear();
  G->DBCharSet.clear();
  G->DBPath.clear();
  G->DBServer.clear();
  G->Server_UserList->Clear();
  G->Server_ActiveUserList->Clear();
  G->Server_TerminalList->Clear();
  DkZSG->TCPDataOk = false;
  DkZSG->ConnectionError = true;
  // 6. The control panel: started here when it is this machine's and not running.
  const QString HostAlani = EditHost->Text().trimmed();
  QString Hata;
  bool Cevap = false;
  // The form is disabled because events are still handled during the wait. Each way out of the
  // block, the catch included, has to enable it again and end the filter.
  setEnabled(false);
  G->FFormFiltreBasla(this, nullptr, QString());
  try {
    if (HostAlani.isEmpty()) {
      const QString Dizin = QDir::cleanPath(ProgramFolder() + QStringLiteral("../Sarvonel")) + QLatin1Char('/');
      // The file name ends in 7 plus the number of the version: a ZenvaraVersion of 2 gives
      // "Sarvonel9".
      const QString Program = Dizin + QStringLiteral("Sarvonel%1").arg(7 + static_cast<int>(G->ZenvaraVersion));
      if (QFileInfo::exists(Program)) {
        QList<TProcessEntry> Calisanlar;
        ProcessSnapshot(Calisanlar);
        const QString Ad = QFileInfo(Program).fileName();
        // A running control panel is recognised by its file name alone, without regard to case or
        // folder.
        const bool Calisiyor = std::any_of(Calisanlar.cbegin(), Calisanlar.cend(), [&](const TProcessEntry &P) {
          return P.ExeFile.compare(Ad, Qt::CaseInsensitive) == 0;
        });
        if (!Calisiyor) {
          const QString Isaret = Dizin + QStringLiteral("startup.txt");
          // A marker left by an earlier start would end the wait at once, so it is removed before
          // the start.
          QFile::remove(Isaret);
          ShellExecuteEx(Program, QString(), 1, QStringLiteral("open"));
          // Waits just under ten seconds for the marker. The result is not looked at: the
          // connection below is tried either way and reports its own error.
          ZsgBekle([&] { return QFileInfo::exists(Isaret); }, 9999);
          QFile::remove(Isaret);
        }
      }
    }
    Cevap = DkZSG->KontrolPaneliGiris(EditHost->Text(), EditPort->Text(), GetUserName(), UserPwd, Hata);
  } catch (...) {
    setEnabled(true);
    G->FFormFiltreBitir(this, nullptr);
    throw;
  }
  setEnabled(true);
  G->FFormFiltreBitir(this, nullptr);
  repaint();
  // 7. - 8.
  G->MesajBilgiExit(!Cevap, Hata, 1);
  // Two different failures: above, the call itself did not succeed and Hata says why; here it did,
  // but an error text of the server is present.
  G->MesajBilgiExit(!G->Server_Error.isEmpty(), G->Server_Error, 1);
  // 9. The client update.
  if (ASurumKontrol && DkZSG->GuncellemeVar() &&
      G->MesajYESNO(G->_(QStringLiteral("Kullandığınız programın, server bilgisayarda ^Mdaha yeni bir sürümü tespit "
                                        "edildi.^MŞimdi güncelleme yapılsın mı?")),
                    0, 32) == 6) {
    // By then GuncellemeYap has closed the form through PClose and started the setup, so the
    // sign-in must not go on.
    if (GuncellemeYap())
      return;
  }
  // 10. - 11.
  if (ASurumKontrol) {
    // Also reached after the user has declined the update, so a version mismatch can still end the
    // sign-in.
    QString Mesaj;
    G->MesajBilgiExit(DkZSG->SurumUyusmazligi(Mesaj), Mesaj, 1);
  }
  // 12. The database client.
  if (G->DatabaseType == dbtFirebird) {
    // RTLD_NOLOAD gives a handle if the library is already in the process; otherwise the second
    // call loads it. The handle is not closed, so the client stays loaded for the connection
    // below.
    void *Lib = dlopen("libfbclient.so.2", RTLD_LAZY | RTLD_NOLOAD);
    if (!Lib)
      Lib = dlopen("libfbclient.so.2", RTLD_LAZY);
    G->MesajBilgiExit(!Lib, G->_(QStringLiteral("Öncelikle firebird veritabanı sistemini kurmalısınız.")), 1);
    if (!G->FirebirdSurumKontrol())
      Abort();
  }
  // 13. The company register.
  TDkAdConnection *C = D->Sirket_DB;
  // The same connection object serves each attempt, so it is closed and its old parameters are
  // removed before new ones are added.
  C->Close();
  C->Params()->Clear();
  C->LoginPrompt = false;
  const QString Veritabani = DkZSG->GetDatabaseAlias(G->AliasSirket, QString());
  QString Sunucu;
  if (G->DatabaseType == dbtFirebird) {
    Sunucu = HostAlani.isEmpty() ? QStringLiteral("127.0.0.1") : EditHost->Text();
    C->SetDriverName(QStringLiteral("IB"));
    for (const QString &P : {QStringLiteral("Database=") + Veritabani, QStringLiteral("Server=") + Sunucu,
                             QStringLiteral("Protocol=TCPIP"), QStringLiteral("CharacterSet=") + G->DBCharSet,
                             QStringLiteral("User_Name=") + G->DBUserName,
                             QStringLiteral("Password=") + G->DBPassword})
      C->Params()->Add(P);
  } else {
    // For MSSQL the server comes from GetMSSQLInstance and OSAuthent decides between the system's
    // login and the user name; the Firebird branch above names protocol and character set instead.
    Sunucu = DkZSG->GetMSSQLInstance(EditHost->Text());
    C->SetDriverName(QStringLiteral("MSSQL"));
    for (const QString &P :
         {QStringLiteral("Database=") + Veritabani, QStringLiteral("Server=") + Sunucu,
          QStringLiteral("OSAuthent=") + (G->DBOSAuthent ? QStringLiteral("Yes") : QStringLiteral("No")),
          QStringLiteral("User_Name=") + G->DBUserName, QStringLiteral("Password=") + G->DBPassword,
          QStringLiteral("App=") + QCoreApplication::applicationFilePath(), QStringLiteral("DriverID=MSSQL")})
      C->Params()->Add(P);
  }
  // 14. The session.
  G->Server_IP = HostAlani.isEmpty() ? QStringLiteral("127.0.0.1") : EditHost->Text();
  // An empty port means 3055, the same default DoShow puts in the field.
  G->Server_Port = EditPort->Text().trimmed().isEmpty() ? QStringLiteral("3055") : EditPort->Text();
  G->LoginUserName = GetUserName();
  G->LoginUserPass = UserPwd;
  G->DBServer = Sunucu;
  // The database's own user is the authorised administrator.
  G->Yetkili = G->LoginUserName == G->DBUserName && GetPassword() == TUtils::MD5(G->DBPassword);
  // 16.
  if (G->DBIsUnicode())
    G->FieldToUnicode(D, false);
  // Opened after the parameters, the session fields and the FieldToUnicode pass over D are in
  // place.
  C->Open();
  // 17. The one-time SMS code.
  if (!G->Yetkili && !FSMSLogon) {
    // Skipped for the administrator and once a code has been accepted, so a retry after a later
    // failure does not ask again. When LoginSMSKuyrugaYaz gives false, the sign-in goes on without
    // a code.
    QString Kod;
    if (D->LoginSMSKuyrugaYaz(Kod)) {
      FSMSPwd = Kod;
      // The message goes out after FSMSPwd is set, so SMSDevam has something to compare with as
      // soon as the panel opens. SMSAdimi comes back when the panel is closed, and FSMSLogon holds
      // the outcome.
      DkZSG->SendMessage(QStringLiteral("SENDLOGINSMS"));
      SMSAdimi();
      if (!FSMSLogon)
        return;
    }
  }
  // 18. The companies the user may open.
  D->SirketListesiAc(DkZSG->KPYetkiAdi);
  // The steps below read the current company record, so an empty list has to end the attempt here.
  G->MesajBilgiExit(D->Sirket_Q->IsEmpty(),
                    G->_(QStringLiteral("Şirket kaydı bulunamadı.^MOlası Durumlar;^M   * Şirket kaydı yapılmamış.^M   "
                                        "* Şirket kayıtları uygulamayı kullanmak için uygun değil.^M   * Hiçbir "
                                        "şirketi kullanmak için yetkiniz yok.^M   * Kullanabileceğiniz uygun vkn "
                                        "tanımlı şirket yok.")),
                    1);
  // 19. The company: from the command line, the default one, or chosen.
  TMemIniFile *Ini = DkZSG->IniFile.get();
  const QString VarsayilanSirket =
      Ini ? Ini->ReadString(QString(), QStringLiteral("VARSAYILAN_SIRKET_BLKODU"), QString()) : QString();
  // False when the text is not a number, the year query is closed or the year is not there. When
  // found, Yil_Q stays on that record, from which DEVIR_TARIHI is read later.
  auto YilBul = [&](const QString &AYil) {
    bool Ok = false;
    const int Y = AYil.toInt(&Ok);
    return Ok && D->Yil_Q->Active() && D->Yil_Q->Locate(QStringLiteral("CALISMA_YILI"), Variant(QVariant(Y)));
  };
  // Reads the record Sirket_Q stands on, so it must follow the Locate in the condition of its
  // branch.
  auto SirketAl = [&] {
    DkZSG->AktifSirketBlKodu = D->Sirket_Q->FieldByName(QStringLiteral("BLKODU"))->AsLargeInt();
    DkZSG->AktifSirketKodu = D->Sirket_Q->FieldByName(QStringLiteral("SIRKETKODU"))->AsString();
  };
  // Company and year on the command line are enough for this branch. A company code that is not in
  // the list falls through to the default company or the choice form.
  if (ProgramIlk && Argumanlar.size() > 1 &&
      D->Sirket_Q->Locate(QStringLiteral("SIRKETKODU"), Variant(QVariant(Argumanlar.at(0))))) {
    DkZSG->TZenvaraSirketGenelBase::AktifCalismaYili = Argumanlar.at(1);
    SirketAl();
    DkZSG->TZenvaraSirketGenelBase::AktifSubeKodu.clear();
    G->MesajBilgiExit(!YilBul(Argumanlar.at(1)), G->_(QStringLiteral("Varsayılan çalışma yılı bulunamadı.")), 1);
    D->AktifBilgiAl();
  } else if (!VarsayilanSirket.isEmpty() &&
             D->Sirket_Q->Locate(QStringLiteral("BLKODU"), Variant(QVariant(VarsayilanSirket.toLongLong())))) {
    const QString Yil = Ini->ReadString(QString(), QStringLiteral("VARSAYILAN_CALISMA_YILI"), QString());
    DkZSG->TZenvaraSirketGenelBase::AktifCalismaYili = Yil;
    SirketAl();
    // A saved branch counts only while the branch choice is in use.
    const QString Sube = DkZSG->SubeSecimiYap
                             ? Ini->ReadString(QString(), QStringLiteral("VARSAYILAN_SUBE_KODU"), QString())
                             : QString();
    DkZSG->TZenvaraSirketGenelBase::AktifSubeKodu = Sube;
    G->MesajBilgiExit(!YilBul(Yil), G->_(QStringLiteral("Varsayılan çalışma yılı bulunamadı.")), 1);
    G->MesajBilgiExit(!Sube.isEmpty() && !(D->Sube_Q->Active() &&
                                           D->Sube_Q->Locate(QStringLiteral("SUBE_KODU"), Variant(QVariant(Sube)))),
                      G->_(QStringLiteral("Varsayılan şube kaydı bulunamadı.")), 1);
    // With the branch choice in use and no branch saved, a company with 2 branches is refused and
    // one with 0 passes.
    G->MesajBilgiExit(DkZSG->SubeSecimiYap && Sube.isEmpty() && D->SubeSayisi > 0,
                      G->_(QStringLiteral("Varsayılan şube belirtilmemiş.")), 1);
    D->SonCalismaYiliKontrol();
    D->AktifBilgiAl();
  } else {
    // Neither the arguments nor the ini file named a usable company, so the user chooses. Leaving
    // that form without a choice returns to the login form.
    if (!DkZSG->ExecuteSirketSecForm(false, QString()))
      return;
    repaint();
  }
  // 20. The branch.
  const bool SubeVar = D->Sube_Q->Active() && !D->Sube_Q->IsEmpty();
  if (!DkZSG->SubeSecimiYap) {
    DkZSG->TZenvaraSirketGenelBase::AktifSubeKodu.clear();
  } else {
    const QString SubeMesaji = G->_(
        QStringLiteral("Dikkat : Şube kaydı yapılmamış yada^Mkullanabileceğiniz şube kaydı yok.^MLütfen yöneticinize "
                       "başvurun."));
    // Refused when the company has more than one branch but none is open to this user. The check
    // after it is stricter: in generation 2, offline, a missing branch is refused whatever the
    // count is.
    G->MesajBilgiExit(D->SubeSayisi > 1 && !SubeVar, SubeMesaji, 1);
    if (FGen == 2 && G->OffLineMode && !SubeVar)
      G->MesajBilgiExit(true,
                        G->Yetkili ? G->_(QStringLiteral("Dikkat : Offline kullanıcı girişlerinde sistem yöneticisi "
                                                         "ile giriş yapılamaz. ^MLütfen kullanıcı tanımı yapınız."))
                                   : SubeMesaji,
                        1);
  }
  // 21. - 22. The user's record and rights.
  D->Personel2_Q->Close();
  // The administrator has no personnel record to read, so the query stays closed for him. For the
  // others the parameter is set before the query opens.
  if (!G->Yetkili) {
    D->Personel2_Q->ParamByName(QStringLiteral("P1"))->SetAsString(G->PersonelBlKodu);
    D->Personel2_Q->Open();
  }
  D->PersonelYetkiYukle();
  // 23. The register is the session's database; the server's clock.
  G->Master_DB = C;
  // Comes after Master_DB is set, because the server clock reads the register.
  G->ServerTarihCreate();
  if (!HostAlani.isEmpty()) {
    G->ServerDate = G->GetServerDate(C);
    // The whole part of the value is the day: 45000.1 and 45000.9 agree, 45000.9 and 45001.1 do
    // not. A ServerDate of 0 gives no warning.
    if (G->ServerDate != 0 && std::floor(G->ServerDate) != std::floor(static_cast<double>(Date())))
      G->MesajBilgi(G->_(QStringLiteral("Dikkat : Server sistem tarihi ile bilgisayarınızdaki sistem^Mtarihi "
                                        "uyuşmuyor.Tüm tarih işlemleri server tarihi üzerinden yapılacaktır.")),
                    1);
  } else {
    G->ServerDate = Now();
  }
  // 24. The login settings.
  AyarlariKaydet();
  // 25. - 26.
  G->Yetki_KaydDegs = G->YetkiKontrol(DkZSG->ZYetkiAdi_KaydDegs, true);
  // Both rights are asked for after PersonelYetkiYukle has loaded the rights of this user.
  G->Yetki_VT_Islem = G->YetkiKontrol(DkZSG->ZYetkiAdi_VT_Islem, true);
  DkZSG->ChangedLangFile = DkZSG->FileSearch && DkZSG->FileSearch->Filename() != OldLngFileName;
  DkZSG->CalismaYiliDevirTarihi = 0;
  // Stays 0 for ZenVrs7, for a closed year query and when the field does not exist; otherwise it
  // is read from the year record selected above.
  if (G->ZenvaraVersion != ZenVrs7)
    if (TField *F = D->Yil_Q->Active() ? D->Yil_Q->FindField(QStringLiteral("DEVIR_TARIHI")) : nullptr)
      DkZSG->CalismaYiliDevirTarihi = F->AsFloat();
  // 27. The host's part.
  if (DkZSG->OnLoginComplete)
    DkZSG->OnLoginComplete();
  // 28. - 29.
  TZEntXML::ServerInfoYaz(G, DkZSG->GetDatabaseAlias(G->AliasOM, QStringLiteral("S")),
                          DkZSG->TZenvaraSirketGenelBase::AktifSubeKodu);
  // The grids' settings form in the language of the sign-in.
  if (TK_DkRxDBGridGenelF *Izgara = DkRxDBGridGenelF(); Izgara && DkZSG->FileSearch) {
    DkZSG->FileSearch->ReLoadOrginal(Izgara);
    DkZSG->FileSearch->DilDosyasiYukle(Izgara, true);
  }
  // A null TabMenu or one of another type fails the cast and is left alone.
  if (auto *Sekmeler = dynamic_cast<TDkSmartTabs *>(G->TabMenu))
    Sekmeler->RefreshData();
  // 30.
  PasswordChanged = false;
  // Without this DoClose would refuse to close the form although the modal result is set.
  PasKapat = true;
  SetModalResult(mrOk);
}

// Called late in PLogin, so an attempt that fails before it changes nothing in the saved settings.
// The permission to remember passwords comes from the opened register.
void TK_ZSGPasswordBaseF::AyarlariKaydet() {
  TMemIniFile *Ini = DkZSG->IniFile.get();
  if (!Ini)
    return;
  const QString Bos;
  Ini->WriteString(Bos, QStringLiteral("LANGUAGE"), ComboLANG->GetValue());
  Ini->WriteString(Bos, QStringLiteral("SERVERNAME"), EditHost->Text());
  Ini->WriteString(Bos, QStringLiteral("USERNAME"), GetUserName());
  Ini->WriteString(Bos, QStringLiteral("PORT"), EditPort->Text());
  TDkAdQuery *Ayar = DkZSG->D_Sirket->Ayar_Q;
  TField *IzinAlani = Ayar->Active() && !Ayar->IsEmpty() ? Ayar->FindField(QStringLiteral("PAROLA_HATIRLAMAYA_IZIN_VER"))
                                                         : nullptr;
  // A closed or empty settings query, a missing field or a value other than 1 all count as no
  // permission.
  const bool Izin = IzinAlani && IzinAlani->AsInteger() == 1;
  const bool Hatirla = CheckReMember->Checked() && Izin;
  Ini->WriteBool(Bos, QStringLiteral("PWDHAT"), Hatirla);
  // Without the tick or the permission an empty text is written, which also removes a password
  // saved earlier.
  Ini->WriteString(Bos, QStringLiteral("USERPWD"), Hatirla ? SifreKorumali(UserPwd) : QString());
  const QString Host = EditHost->Text();
  QStringList Hostlar;
  for (int I = 0; I < EditHost->Items().Count(); ++I)
    Hostlar << EditHost->Items().Strings(I);
  // A host is added once, by exact comparison; a blank one, meaning this machine, is not listed.
  if (!Host.trimmed().isEmpty() && !Hostlar.contains(Host)) {
    Hostlar << Host;
    // A new entry of the list would take the place of the typed text.
    EditHost->Items().Add(Host);
    EditHost->SetText(Host);
  }
  Ini->WriteString(Bos, QStringLiteral("HOSTS"), Hostlar.join(CZsgSatir));
  if (ComboUser) {
    QStringList Kullanicilar = SonKullanicilar();
    const QString U = GetUserName();
    // A new name goes to the end of the list, while a known one keeps its place. The typed text is
    // put back after the insertion, as with the host above.
    if (!U.trimmed().isEmpty() && !Kullanicilar.contains(U)) {
      Kullanicilar << U;
      const QString Yazilan = ComboUser->Text();
      ComboUser->Items().Add(U);
      ComboUser->SetText(Yazilan);
    }
    // Keeps the last five entries: of 7 names the first 2 are skipped, and with 3 names the start
    // would be -2, so it is held at 0.
    Ini->WriteString(Bos, QStringLiteral("USERS"), Kullanicilar.mid(std::max<qsizetype>(0, Kullanicilar.size() - 5))
                                                       .join(CZsgSatir));
  }
  // A TMemIniFile holds its values in memory; this call writes them to the file.
  Ini->UpdateFile();
}

// ---------------------------------------------------------------------------------------
// The one-time SMS code.

void TK_ZSGPasswordBaseF::SMSAdimi() {
  TDkZenvaraGenelCmp *G = DkZSG->DkGenel;
  // Three minutes, shown as 00:03:00. The count restarts each time the panel is shown.
  FSMSTime = 180;
  LabelSMSSure->SetCaption(QTime(0, 0).addSecs(FSMSTime).toString(QStringLiteral("HH:mm:ss")));
  TimerSMS->SetEnabled(true);
  EditSMSPWD->clear();
  // Queued for the event loop, so that the focus is set once the panel's window is running and not
  // before it exists.
  QTimer::singleShot(0, EditSMSPWD, [this] { EditSMSPWD->SetFocus(); });
  G->PanelFormGoster(PanelSMS, G->_(QStringLiteral("SMS Doğrulama")), true, true, false);
  // Reached after the panel has closed, in whatever way, so the clock cannot run on behind the
  // login form.
  TimerSMS->SetEnabled(false);
}

// Counts down one second and stops at 0, where running out of time is treated like pressing the
// cancel button.
void TK_ZSGPasswordBaseF::SMSTick() {
  FSMSTime = std::max(0, FSMSTime - 1);
  LabelSMSSure->SetCaption(QTime(0, 0).addSecs(FSMSTime).toString(QStringLiteral("HH:mm:ss")));
  if (FSMSTime == 0)
    SMSIptal();
}

void TK_ZSGPasswordBaseF::SMSDevam() {
  TDkZenvaraGenelCmp *G = DkZSG->DkGenel;
  // With no code issued nothing can match; otherwise an empty entry would equal an empty FSMSPwd.
  // After a wrong code the panel stays open and the clock runs on.
  if (FSMSPwd.isEmpty() || EditSMSPWD->Text() != FSMSPwd) {
    G->MesajBilgi(G->_(QStringLiteral("Geçersiz Doğrulama Kodu!")), 2, EditSMSPWD);
    return;
  }
  FSMSLogon = true;
  TimerSMS->SetEnabled(false);
  // The panel belongs to the login form except while it has a window of its own. The check keeps
  // the result from landing on the login form and ending it with mrOk.
  if (TForm *F = GetParentForm(PanelSMS); F && F != this)
    F->SetModalResult(mrOk);
}

// Shared by the cancel button and the expired clock. FSMSLogon is false afterwards, so PLogin
// returns and the login form stays open.
void TK_ZSGPasswordBaseF::SMSIptal() {
  TimerSMS->SetEnabled(false);
  FSMSLogon = false;
  if (TForm *F = GetParentForm(PanelSMS); F && F != this)
    F->SetModalResult(mrCancel);
}

// ---------------------------------------------------------------------------------------
// The client update: the setup and its signature from the control panel's update port;
// started only when the signature is the publisher's.

bool TK_ZSGPasswordBaseF::GuncellemeYap() {
  TDkZenvaraGenelCmp *G = DkZSG->DkGenel;
  // 1. - 2.
  const QString HostAlani = EditHost->Text().trimmed();
  // An empty host means this machine. What follows a slash is cut off: "sunucu/ornek" gives
  // "sunucu".
  const QString Host = HostAlani.isEmpty() ? QStringLiteral("127.0.0.1") : HostAlani.section(QLatin1Char('/'), 0, 0);
  const QString Adres = QStringLiteral("http://") + Host + QLatin1Char(':') + G->Server_UpdatePort +
                        QLatin1Char('/') + DkZSG->SetupFileName;
  const QString Dosya = G->TempDizini() + QStringLiteral("Setup.Exe");
  // A file left from an earlier download must not be taken for the new one.
  QFile::remove(Dosya);
  // 3. The download, with the gauge in place of the login controls.
  G->FFormFiltreBasla(this, nullptr, G->_(QStringLiteral("Güncelleme Dosyası Alınıyor...")));
  BtnGiris->hide();
  sGauge1->setValue(0);
  sGauge1->show();
  QNetworkAccessManager Nam;
  // Downloads one address into AHedef and returns when it is done, running the event loop
  // meanwhile so that the gauge moves. The reply is deleted on return, before the manager that
  // made it.
  auto Getir = [&](const QString &AUrl, QIODevice *AHedef, QString &AHata) {
    QNetworkRequest Istek{QUrl(AUrl)};
    std::unique_ptr<QNetworkReply> R(Nam.get(Istek));
    bool Bitti = false;
    QObject::connect(R.get(), &QIODevice::readyRead, R.get(), [&] { AHedef->write(R->readAll()); });
    QObject::connect(R.get(), &QNetworkReply::downloadProgress, R.get(), [&](qint64 AGelen, qint64 AToplam) {
      // The total is not positive when the server gives no size, and the gauge then stays where it
      // is. With 30 of 120 bytes it shows 25.
      if (AToplam > 0)
        sGauge1->setValue(static_cast<int>(AGelen * 100 / AToplam));
    });
    QObject::connect(R.get(), &QNetworkReply::finished, R.get(), [&] { Bitti = true; });
    // At most ten minutes for each of the two files.
    ZsgBekle([&] { return Bitti; }, 600000);
    // abort() itself emits finished, which sets Bitti; the reply's error is then what makes the
    // check below fail.
    if (!Bitti)
      R->abort();
    // Takes what has arrived since the last readyRead.
    AHedef->write(R->readAll());
    const int Durum = R->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // The status must be exactly 200; without an HTTP answer it is 0.
    if (!Bitti || R->error() != QNetworkReply::NoError || Durum != 200) {
      AHata = R->errorString();
      return false;
    }
    return true;
  };
  QString Hata;
  bool Tamam = false;
  {
    // The inner block closes the file, so what was written is complete on disk before it is opened
    // again for the signature check.
    QFile F(Dosya);
    Tamam = F.open(QIODevice::WriteOnly | QIODevice::Truncate) && Getir(Adres, &F, Hata);
  }
  // The signature is held in memory and not written to a file. It is fetched after the setup has
  // arrived, and a failed setup skips it.
  QBuffer Imza;
  Imza.open(QIODevice::ReadWrite);
  Tamam = Tamam && Getir(Adres + QStringLiteral(".sig"), &Imza, Hata);
  if (Tamam) {
    // The whole setup is read back from disk and checked with the signature under the publisher's
    // key. A missing or wrong signature takes the same way out as a failed download.
    QFile F(Dosya);
    Tamam = F.open(QIODevice::ReadOnly) &&
            DkSunucuKimligi::ImzaDogru(F.readAll(), Imza.data(), DkSunucuKimligi::YayinciAnahtari());
    if (!Tamam)
      Hata = G->_(QStringLiteral("Güncelleme dosyasının imzası doğrulanamadı."));
  }
  sGauge1->hide();
  BtnGiris->show();
  G->FFormFiltreBitir(this, nullptr);
  // 4.
  if (!Tamam) {
    // The file is removed before the message, so a setup that was refused does not stay in the
    // temporary folder.
    QFile::remove(Dosya);
    G->MesajBilgiExit(true, G->_(QStringLiteral("Serverdan güncelleme dosyası alınamadı.")) + QStringLiteral("\r\n") +
                                Hata,
                      1);
    return false;
  }
  // 5. The setup replaces the program: the form and the program close first.
  QFile::setPermissions(Dosya, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  DkZSG->D_Sirket->Sirket_DB->Close();
  // Sets ProgramiKapat as well, so that closing this form makes DoClose close the main form too.
  PClose();
  // Comes last, after the register is closed and the file has been made executable for its owner.
  // The target is the folder above the program's: a program in /opt/ornek/Bin/ gives /opt/ornek/.
  ShellExecuteEx(Dosya,
                 QStringLiteral("/NOCANCEL /SILENT /DIR=") +
                     ShellQuote(QDir::cleanPath(ProgramFolder() + QStringLiteral("..")) + QLatin1Char('/')) +
                     QStringLiteral(" /TASKS=") + ShellQuote(QStringLiteral("!fbserver,!sarvonel")),
                 1, QStringLiteral("open"));
  // Tells PLogin to stop at once, as the form is already on its way to closing.
  return true;
}
