// Messages and dialogs of the general component: information boxes and balloons, the
// checks that tell the user and abort, questions, the fixed confirmations, the dialog
// with caller-given buttons, error explanations, the suppressible notice and the error
// list.
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/general/DkGenelU.h"
#include "dklib/core/general/DkMessageFormU.h"
#include "dklib/core/general/DkMessagesU.h"
#include "dklib/core/general/K_DSA_MesajU.h"
#include "platform/db/ADConnection.h"
#include "platform/db/DataSet.h"
#include "platform/db/Fields.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/IniFiles.h"
#include "platform/ui/BalloonHint.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Timer.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextStream>
#include <QWidget>

#include <cstdlib>
#include <memory>

using namespace DkGenel;

namespace {

// Message texts are built with CR LF. The box, balloon and notice code turn it into a plain LF
// just before showing, while the error list is written with it as it stands.
const QString CLineBreak = QStringLiteral("\r\n");
const QString CEmptyLine = QStringLiteral("\r\n\r\n");

// Application may still be null, for example before it is created; captions then start with an
// empty title instead of failing.
QString AppTitle() { return Application ? Application->Title() : QString(); }

// Offers a message to the component's hook; true when the hook took it over.
bool OfferToHook(TDkGenelCmp *ACmp, TMesajHookType AKind, const QString &AText, int &AResult) {
  // Without a hook the caller goes on to its own box. AResult is reset to 0 before the call, so a
  // hook that accepts but sets no result hands 0 back to the caller.
  if (!ACmp->OnMessageHook)
    return false;
  bool Accept = false;
  AResult = 0;
  ACmp->OnMessageHook(Accept, AKind, AText, AResult);
  return Accept;
}

// Focuses a control after bringing forward the pages (tab sheets) that hold it.
void FocusControl(QWidget *AControl) {
  // A null control is allowed, since the checks pass their optional Control straight on.
  if (!AControl)
    return;
  // Child trails P by one step, so whenever P turns out to be a stack, Child is its direct child,
  // that is, the page to show. The walk goes on to the top, so nested tabs are all turned to the
  // right page: for an edit on an inner tab that sits on an outer tab, the inner stack is switched
  // first and then the outer one.
  QWidget *Child = AControl;
  for (QWidget *P = AControl->parentWidget(); P; Child = P, P = P->parentWidget())
    if (auto *Stack = qobject_cast<QStackedWidget *>(P)) {
      // A tab control's pages sit in its stack: the tab follows only when set on the tab.
      if (auto *Tabs = qobject_cast<QTabWidget *>(Stack->parentWidget()))
        Tabs->setCurrentWidget(Child);
      else
        Stack->setCurrentWidget(Child);
    }
  // A disabled control cannot take the focus; its page has still been brought forward, so the user
  // sees where the problem is.
  if (AControl->isEnabled())
    AControl->setFocus(Qt::OtherFocusReason);
}

// Only these two column names get a translated caption; other field names go into the message as
// the database gives them.
QString FieldDisplayName(const TDkGenelCmp *ACmp, const QString &AField) {
  if (AField == QLatin1String("GRUP_ADI"))
    return ACmp->_(QStringLiteral("GRUP ADI"));
  if (AField == QLatin1String("USERNAME"))
    return ACmp->_(QStringLiteral("KULLANICI ADI"));
  return AField;
}

} // namespace

// One set of hooks for the whole program, built on the first call. The reference lets a caller
// replace a hook, such as ApplicationTerminate, which HataMesajBul looks up at the moment it has
// to end the program.
TDkGenelMesajHooks &DkGenelMesajHooks() {
  static TDkGenelMesajHooks Hooks;
  return Hooks;
}

// ---------------------------------------------------------------------------------------
// The standard box

int TDkGenelCmp::MesajKutusu(const QString &AText, const QString &ACaption, int AFlags) {
  // Posted, so that the touch-screen sizing runs inside the box's own message loop.
  PostMessage(Handle, WM_DOKUNMATIKDIYALOG, 0, 0);
  // The text is copied first because replace changes the string in place and AText is const.
  return ::MessageBox(QString(AText).replace(CLineBreak, QStringLiteral("\n")), ACaption, AFlags);
}

// ---------------------------------------------------------------------------------------
// Information

void TDkGenelCmp::MesajBilgi(const QString &Mesaj, std::uint16_t MesajTipiA, QWidget *Control) {
  // The hook comes before the choice between balloon and box, so one that accepts suppresses both.
  int Result = 0;
  if (OfferToHook(this, mhtMesajBilgi, Mesaj, Result))
    return;
  // A type of 1 forces the box even when a control is given; HataMesajBul relies on this before it
  // ends the program. For other types the balloon needs a control to point at.
  if (MesajTipiA != 1 && Control) {
    // The cast gives null both for an unset hint and for one of another class; the message then
    // falls through to the box, so it is still shown.
    if (auto *Balloon = dynamic_cast<TBalloonHint *>(BalloonHint)) {
      Balloon->ActivateHint(Control, _(QStringLiteral("Bilgi")), QString(Mesaj).replace(CLineBreak, QStringLiteral("\n")),
                            biInfo, 5000);
      return;
    }
  }
  MesajKutusu(Mesaj, AppTitle() + QStringLiteral(" - ") + _(QStringLiteral("Bilgi")),
              MB_OK | MB_ICONINFORMATION);
}

// The B variants use the component's own MesajTipi setting in place of a type given by the caller.
void TDkGenelCmp::MesajBilgiB(const QString &Mesaj, QWidget *Control) { MesajBilgi(Mesaj, MesajTipi, Control); }

// The hook receives the same kind as for plain information, so it cannot tell an error from a
// notice by the kind alone. There is no balloon variant here: without a hook it is the box with
// the error icon.
void TDkGenelCmp::MesajHata(const QString &Mesaj) {
  int Result = 0;
  if (OfferToHook(this, mhtMesajBilgi, Mesaj, Result))
    return;
  MesajKutusu(Mesaj, AppTitle() + QStringLiteral(" - ") + _(QStringLiteral("Hata")),
              MB_OK | MB_ICONERROR);
}

// ---------------------------------------------------------------------------------------
// Checks that tell the user

void TDkGenelCmp::MesajBilgiExit(bool Sart, const QString &Mesaj, std::uint16_t MesajTipiA, QWidget *Control) {
  // Sart is the failure condition: true means something is wrong. When it is false the call has no
  // effect, so checks can be written one after another.
  if (!Sart)
    return;
  int Result = 0;
  // A hook that accepts also replaces the abort: the method returns normally and the caller's next
  // statements run. A hook that declines is asked a second time, by MesajBilgi with the kind
  // mhtMesajBilgi; accepting there only hides the message and Abort still follows.
  if (OfferToHook(this, mhtMesajBilgiExit, Mesaj, Result))
    return;
  // The focus is set before the message, so the page holding the control is already in front when
  // the balloon points at it or the box covers the form.
  FocusControl(Control);
  MesajBilgi(Mesaj, MesajTipiA, Control);
  Abort();
}

// Same check with the component's MesajTipi as the message type; the hook and abort rules of
// MesajBilgiExit apply unchanged.
void TDkGenelCmp::MesajBilgiExitB(bool Sart, const QString &Mesaj, QWidget *Control) {
  MesajBilgiExit(Sart, Mesaj, MesajTipi, Control);
}

// Variant for code that has called DisableControls on a dataset and must leave in the middle of
// its work. Ds may be null, and then only the message and the abort remain.
void TDkGenelCmp::MesajBilgiExitDs(TDataSet *Ds, bool Sart, const QString &Mesaj, std::uint16_t MesajTipiA,
                                   QWidget *Control) {
  if (!Sart)
    return;
  int Result = 0;
  // Accepting here returns before the dataset is touched, so its controls stay disabled and the
  // caller carries on with its own clean-up.
  if (OfferToHook(this, mhtMesajBilgiExit, Mesaj, Result))
    return;
  // The focused control must show the current record.
  if (Ds && Ds->ControlsDisabled())
    Ds->EnableControls();
  FocusControl(Control);
  // An empty text gives a silent abort: the focus is still moved, but no box or balloon appears.
  if (!Mesaj.isEmpty())
    MesajBilgi(Mesaj, MesajTipiA, Control);
  Abort();
}

// Tells the caller by its result instead of aborting: true means go on, false means the check
// failed and the user has been told. Note the inversion, since Sart true is the failure.
bool TDkGenelCmp::MesajBilgiExitF(bool Sart, const QString &Mesaj, std::uint16_t MesajTipiA, QWidget *Control) {
  if (!Sart)
    return true;
  int Result = 0;
  // A hook can let the work go on in spite of the failed check by setting the result to 1. Any
  // other value, including the 0 it starts with, counts as failed.
  if (OfferToHook(this, mhtMesajBilgiExitF, Mesaj, Result))
    return Result == 1;
  FocusControl(Control);
  MesajBilgi(Mesaj, MesajTipiA, Control);
  return false;
}

// ---------------------------------------------------------------------------------------
// Questions

int TDkGenelCmp::MesajYESNO(const QString &Mesaj, int Pos, int Iconx) {
  // The result is the button's code, either from the box or from the hook. A hook that accepts
  // without setting it returns 0, which is neither IDYES nor IDNO.
  int Result = 0;
  if (OfferToHook(this, mhtMesajYesNo, Mesaj, Result))
    return Result;
  // The flags are added, not or-ed, so Pos and Iconx must not share bits with each other or with
  // MB_YESNO. With the Windows values, MB_DEFBUTTON2 (0x100) + MB_ICONQUESTION (0x20) + MB_YESNO
  // (0x4) gives 0x124.
  return MesajKutusu(Mesaj, AppTitle() + QLatin1Char(' ') + _(QStringLiteral("Soru")),
                     Pos + Iconx + MB_YESNO);
}

// Anything other than mtKayitSil is treated as the question about saving changes. That one has a
// third button, Cancel, so its callers must handle three answers, and DefaultButonState has no
// effect on it; only the delete question uses it.
int TDkGenelCmp::MesajGosterONAY(TMesajGosterONAYTipi MsgDrm, std::uint16_t DefaultButonState) {
  const QString Soru = MsgDrm == mtKayitSil
                           ? _(QStringLiteral("Bu kaydı silmek istediğinizden emin misiniz?"))
                           : _(QStringLiteral("Kart üzerindeki değişiklikleri kaydetmek ister misiniz?"));
  int Result = 0;
  // The hook is given the translated question, so a hook that compares texts depends on the
  // current language.
  if (OfferToHook(this, mhtMesajOnay, Soru, Result))
    return Result;
  if (MsgDrm == mtKayitSil)
    return MesajKutusu(Soru, _(QStringLiteral("Soru")),
                       MB_YESNO + MB_ICONQUESTION + DefaultButonState);
  return MesajKutusu(Soru, _(QStringLiteral("Soru")), MB_YESNOCANCEL + MB_ICONQUESTION);
}

// Unlike the other questions, this one is not offered to the message hook: the form is always
// built and run.
int TDkGenelCmp::OzelDiyalog(int ADiyalogTipi, const QString &ABaslik, const QString &AMesaj,
                             const QStringList &AButonlar, const QList<int> &ASonuclar, int AVarsayilan) {
  QString Baslik = ABaslik;
  // A title made only of blanks counts as missing and is replaced by the same caption that
  // MesajYESNO uses.
  if (Baslik.trimmed().isEmpty())
    Baslik = AppTitle() + QLatin1Char(' ') + _(QStringLiteral("Soru"));
  // The form is owned here and destroyed on return, after exec has delivered its result.
  std::unique_ptr<TMessageForm> Form(
      MesajFormuOlustur(AMesaj, ADiyalogTipi, Baslik, AButonlar, ASonuclar, AVarsayilan));
  return Form->exec();
}

// ---------------------------------------------------------------------------------------
// Error explanations

QString TDkGenelCmp::HataMesajBul(TADConnection *MasterDB, TComponent *DkZSG, const QString &Mesaj) {
  // Turns a raw database or system error into text for the user. It is more than a lookup: some
  // branches close MasterDB, close the main form or end the process, so it must not be called just
  // to preview a text. The branches are tried from top to bottom and the first match wins, so
  // moving one changes which explanation a message with several phrases gets.
  const QString Upper = Mesaj.toUpper();
  const QString Lower = Mesaj.toLower();
  // The phrases must be written in capitals, because they are searched in the upper-cased text.
  // QString::toUpper does not follow the system language, so "i" becomes "I" under Turkish
  // settings too and the English phrases still match.
  auto Has = [&](const char *APhrase) { return Upper.contains(QLatin1String(APhrase)); };
  // Each paragraph is translated on its own, so the literals are the translation keys: editing one
  // also means editing its entry in the language texts.
  auto Paragraphs = [this](std::initializer_list<const char *> AItems) {
    QStringList Parts;
    for (const char *Item : AItems)
      Parts << _(QString::fromUtf8(Item));
    return Parts.join(CEmptyLine);
  };
  // Used where the program cannot go on without its database. The connection is closed before the
  // form, and either may be missing.
  auto CloseMainForm = [MasterDB] {
    if (MasterDB)
      MasterDB->Close();
    if (Application && Application->MainForm())
      Application->MainForm()->close();
  };

  QString Result;
  // A value the user typed that could not be read: the message quotes his text, which must
  // not be taken for any of the errors below (a text typed as "connection lost to database"
  // would close the program); it is told as it stands.
  if (IsFieldValueErrorText(Mesaj) || IsConvertErrorText(Mesaj)) {
    // If the quoted text is blank, the general sentence at the end still replaces it.
    Result = Mesaj;
  } else if (Has("UNABLE TO COMPLETE NETWORK REQUEST TO HOST")) {
    Result = Paragraphs({"Problem  :^M   Server bilgisayar ile bağlantı kurulamadı...",
                         "Çözüm  :^M   Ağ komşularından Server bilgisayarın göründüğünden^Memin olduktan sonra "
                         "yeniden deneyiniz.",
                         "NOT : Eğer herhangi bir firewall programı kullanıyorsanız,^M3050 nolu portu açmanız "
                         "gerekir."});
    // DkZSG is the company login object, found by its interface. The login is tried again only
    // when this component is a TDkZenvaraGenelCmp and DkZSG offers that interface; in all other
    // cases the main form is closed.
    auto *Sirket = dynamic_cast<IDkSirketGiris *>(DkZSG);
    if (!dynamic_cast<TDkZenvaraGenelCmp *>(this) || !DkZSG || !Sirket) {
      CloseMainForm();
    } else if (Sirket->K_PasswordF()) {
      // K_PasswordF returned true, so the program stays open and only the old connection is
      // dropped.
      if (MasterDB)
        MasterDB->Close();
    } else {
      // Must come before the termination below, as nothing can be shown after it. Type 1 makes it
      // a box, which waits for the user, and not a balloon.
      MesajBilgi(_(QStringLiteral("Dikkat : Veritabanı bağlantısı koptu!.^MŞimdi program kapatılacaktır.")), 1,
                 nullptr);
      // The hook lets a host or a test replace the hard exit; if it returns, the explanation is
      // returned as usual. std::_Exit ends the process at once, without running destructors or
      // atexit handlers.
      if (DkGenelMesajHooks().ApplicationTerminate)
        DkGenelMesajHooks().ApplicationTerminate();
      else
        std::_Exit(1);
    }
  } else if (Has("THE RECORD WAS NOT FOUND IN TABLE") && Has("CHANGED OR DELETED BY ANOTHER USER")) {
    // A save that would overwrite another user's change (the dataset's condition on the
    // values read found no row): the table and the key name the record.
    static const QRegularExpression Kayit(QStringLiteral("in table (\\S+) \\(([^)]*)\\)"),
                                          QRegularExpression::CaseInsensitiveOption);
    // From "... in table STOK (ID = 5) ..." the captures are "STOK" and "ID = 5", giving "STOK (ID
    // = 5)". The key part ends at the first closing bracket. Without a match Ad stays empty and
    // the sentence starts with the word for "This" instead.
    const QRegularExpressionMatch M = Kayit.match(Mesaj);
    const QString Ad = M.hasMatch() ? M.captured(1) + QStringLiteral(" (") + M.captured(2) + QLatin1Char(')')
                                    : QString();
    Result = _(QStringLiteral("%1 kaydı siz okuduktan sonra başka bir kullanıcı tarafından değiştirildiği ya da "
                              "silindiği için değişiklikleriniz kaydedilmedi; kaydı kapatıp yeniden açınız ve "
                              "değişikliklerinizi yeniden yapınız."))
                 .arg(Ad.isEmpty() ? _(QStringLiteral("Bu")) : Ad);
  } else if (Has("STRING RIGHT TRUNCATION")) {
    Result = _(QStringLiteral("Girilen yazılardan biri alanına sığmayacak kadar uzun olduğu için kayıt yapılamadı; "
                              "yazıyı kısaltıp yeniden kaydediniz."));
  } else if (Has("NO SPACE LEFT ON DEVICE") || Has("DISK FULL") || Has("INSUFFICIENT DISK SPACE")) {
    // This and the permission branch below stand above the general file error, so an "I/O error
    // for file" text that also names a full disk or a denied permission gets the more exact
    // explanation.
    Result = _(QStringLiteral("Veri klasörünün bulunduğu diskte yer kalmadığı için işlem tamamlanamadı; diskte "
                              "yer açıp yeniden deneyiniz."));
  } else if (Has("READ-ONLY DATABASE") || Has("READ_ONLY DATABASE") || Has("PERMISSION DENIED") ||
             Has("READ-ONLY FILE SYSTEM")) {
    Result = _(QStringLiteral("Veri klasörüne yazılamadığı (salt okunur ya da yazma izni yok) için işlem "
                              "tamamlanamadı; klasörün yazma iznini düzelttikten sonra yeniden deneyiniz."));
  } else if (Has("ERROR READING DATA FROM THE CONNECTION") || Has("ERROR WRITING DATA TO THE CONNECTION") ||
             Has("CONNECTION SHUTDOWN") || Has("CONNECTION REJECTED BY REMOTE INTERFACE")) {
    // Only explains the failure and leaves the connection and the main form alone, unlike the
    // lost-connection branch that follows.
    Result = _(QStringLiteral("Veritabanı sunucusu ile bağlantı koptuğu için işlem tamamlanamadı; ağ bağlantısını "
                              "ve sunucuyu kontrol edip programı yeniden başlatınız."));
  } else if (Has("CONNECTION LOST TO DATABASE")) {
    Result = _(QStringLiteral("Veritabanı ile bağlantı kurulamadı..."));
    CloseMainForm();
  } else if (Has("DEADLOCK")) {
    // A text that speaks of both a deadlock and a lock conflict is explained here, since this test
    // comes before the one for lock conflicts.
    Result = Paragraphs({"Problem  :^M   İşlem yapmaya çalıştığınız kayıt baska bir^Mkullanıcı tarafından "
                         "kullanılmaktadır.",
                         "Çözüm  :^M   Diğer kullanıcı işlemini bitirdikten sonra yeniden deneyiniz...",
                         "NOT : Düzenleme işlemine başlamadan önce mutlaka,^M\"Kaydı Yenile (Refresh)\" butonuna "
                         "basınız..."});
  } else if (Has("LOCK CONFLICT") || Has("LOCK TIME-OUT")) {
    Result = _(QStringLiteral("İşlem yapmaya çalıştığınız kayıt başka bir kullanıcının süren işlemince "
                              "kilitlendiği için işlem yapılamadı; diğer kullanıcı işlemini bitirdikten sonra yeniden "
                              "deneyiniz."));
  } else if (Has("YOUR USER NAME AND PASSWORD") || Lower.contains(QLatin1String("login failed for user"))) {
    Result = Paragraphs({"Problem  :^M   Geçersiz kullanıcı adı veya parolası...",
                         "Çözüm  :^M   Kullanıcı adını ve parolasını yeniden giriniz..",
                         "NOT : Programı Client olarak kullanıyorsanız, Server bilgisayara ^Mkullanıcı "
                         "hesabınızın kaydedildiğinden emin olunuz..."});
  } else if (Has("I/O ERROR FOR FILE")) {
    // The file name stands between the first double quote and the closing quote before
    // the line "Error while trying ...".
    QString Dosya;
    // Example: I/O error for file "D:\VERI\A.FDB", a line break, then Error while trying to open
    // file. The part between the first quote and "Error while" is D:\VERI\A.FDB" plus the line
    // break; the loop strips the break and the last step the closing quote, leaving D:\VERI\A.FDB.
    // Without any quote the file name stays empty.
    const qsizetype Quote = Mesaj.indexOf(QLatin1Char('"'));
    if (Quote >= 0) {
      // The search starts after the quote, so the end found can never lie before the file name.
      qsizetype End = Upper.indexOf(QLatin1String("ERROR WHILE TRYING"), Quote + 1);
      Dosya = End >= 0 ? Mesaj.mid(Quote + 1, End - Quote - 1) : Mesaj.mid(Quote + 1);
      while (!Dosya.isEmpty() && (Dosya.back().isSpace()))
        Dosya.chop(1);
      // Without the "Error while trying" line the rest of the message was taken, so the name is
      // cut at its closing quote; if there is none, the whole rest is kept.
      if (End < 0) {
        const qsizetype Close = Dosya.indexOf(QLatin1Char('"'));
        if (Close >= 0)
          Dosya.truncate(Close);
      } else if (Dosya.endsWith(QLatin1Char('"'))) {
        Dosya.chop(1);
      }
    }
    Result = _(QStringLiteral("Problem  :^M   Veritabanı dosyasına bağlanılamadı.")) + CLineBreak +
             QStringLiteral("   \"") + Dosya + QLatin1Char('"') + CEmptyLine +
             _(QStringLiteral("Çözüm  :^M   Yolun doğruluğunu kontrol edip yeniden deneyiniz.."));
    if (MasterDB)
      MasterDB->Close();
  } else if (Has("CANVAS DOES NOT ALLOW DRAWING") || Has("PARAMETRE HATALI") || Has("OUT OF SYSTEM RESOURCE")) {
    Result = Paragraphs({"Problem  :^M   Yetersiz sistem kaynakları...",
                         "Çözüm  :^M   1- Programı kapatıp yeniden açınız.^M   2- Bilgisayarı yeniden başlatınız."});
  } else if (Upper.left(17) == QLatin1String("CONNECTION FAILED") ||
             Upper.startsWith(QLatin1String("CONNECT TIME OUT"))) {
    // The two phrases count only at the start of the message (17 is the length of "CONNECTION
    // FAILED"), so a longer database error that mentions them further on is not told as a missing
    // internet connection.
    Result = Paragraphs({"Problem  :^M   Aktif bir internet bağlantısı bulunamadı...",
                         "Çözüm :^M   İşletim sistemi internete bağlanma yönlendirmelerini inceleyiniz."});
  } else if (Has("CANNOT INSERT INTO DATASET")) {
    Result = Paragraphs({"Problem  :^M   Kayıt eklemek için yetkiniz yok.", "Çözüm  :^M   Program yöneticinize başvurunuz."});
  } else if (Has("CANNOT UPDATE") || Has("MODIFY A READ-ONLY DATASET")) {
    Result = Paragraphs({"Problem  :^M   Kayıt düzenlemek için yetkiniz yok.", "Çözüm  :^M   Program yöneticinize başvurunuz."});
  } else if (Has("CANNOT DELETE FROM DATASET")) {
    Result = Paragraphs({"Problem  :^M   Kayıt silmek için yetkiniz yok.", "Çözüm  :^M   Program yöneticinize başvurunuz."});
  } else if (Has("NEW SIZE SPECIFIED FOR COLUMN")) {
    Result = Paragraphs({"Problem  :^M   Girilen alan boyutu önceki alan boyutundan küçük olamaz.",
                         "Çözüm  :^M   Girilen yeni alan boyutunu eski alan boyutundan daha uzun giriniz."});
  } else if (Has("SQLITE") && (Has("DATABASE IS LOCKED") || Has("TABLE IS LOCKED"))) {
    // Both SQLITE and a locked phrase are needed, because this text speaks of the local database
    // and would mislead for a lock on the server.
    Result = _(QStringLiteral("Yerel veritabanı üzerinde şuan devam eden bir işlem var ve veritabanı kilitli!")) +
             CLineBreak + _(QStringLiteral("Lütfen daha sonra tekrar deneyiniz."));
  } else {
    // Last resort: the unique-key explanation is the only one that queries the database. It gives
    // an empty string for other errors, which leads to the general sentence below.
    Result = UNIQUEMesajBul(MasterDB, Mesaj);
  }
  // Guarantees a non-blank answer: an unrecognised error is shown in its original wording under a
  // general sentence, so no detail is lost.
  if (Result.trimmed().isEmpty())
    Result = _(QStringLiteral("Programda bir hatayla karşılaşıldı!..")) + CLineBreak + Mesaj;
  return Result;
}

QString TDkGenelCmp::UNIQUEConstraintName(const QString &Mesaj) {
  // The name stands between "constraint" and "on table" (Firebird) or the next full stop
  // (MS SQL Server), in double or single quotes.
  const QString Upper = Mesaj.toUpper();
  // Positions found in the upper-cased text are used on Source, so both must have the same length.
  // Upper-casing can lengthen a text ("ß" becomes "SS"); the upper-cased text is then used itself,
  // at the price of the name's original case.
  const QString Source = Upper.size() == Mesaj.size() ? Mesaj : Upper;
  const qsizetype Key = Upper.indexOf(QLatin1String("CONSTRAINT"));
  if (Key < 0)
    return QString();
  // 10 is the length of "CONSTRAINT"; the search for the name starts right behind the word.
  const qsizetype Start = Key + 10;
  QString Name;
  const qsizetype Open = Source.indexOf(QRegularExpression(QStringLiteral("[\"']")), Start);
  const qsizetype OnTable = Upper.indexOf(QLatin1String("ON TABLE"), Start);
  // A quote counts only when it comes before "on table"; a later one belongs to the table's name.
  // In: constraint "PK_STOK" on table "STOK", the first quote opens the name, giving PK_STOK. In:
  // constraint INTEG_5 on table "STOK", the other branch takes the text up to "on table", giving
  // INTEG_5 once trimmed.
  if (Open >= 0 && (OnTable < 0 || Open < OnTable)) {
    const QChar Q = Source.at(Open);
    // The closing quote must be of the same kind as the opening one, so the other kind may occur
    // inside the name. If it is missing, the rest of the message is taken.
    const qsizetype Close = Source.indexOf(Q, Open + 1);
    Name = Close > Open ? Source.mid(Open + 1, Close - Open - 1) : Source.mid(Open + 1);
  } else {
    qsizetype End = OnTable;
    if (End < 0)
      End = Upper.indexOf(QLatin1Char('.'), Start);
    // With neither "on table" nor a full stop to end it, the name runs to the end of the message.
    Name = End >= 0 ? Source.mid(Start, End - Start) : Source.mid(Start);
  }
  return Name.trimmed();
}

QString TDkGenelCmp::UNIQUEMesajBul(TADConnection *MasterDB, const QString &Mesaj) {
  // Answers only for unique-key violations, worded as SQL Server or Firebird do; the empty result
  // tells HataMesajBul to use its general sentence.
  const QString Upper = Mesaj.toUpper();
  if (!Upper.contains(QLatin1String("VIOLATION OF UNIQUE KEY CONSTRAINT")) &&
      !Upper.contains(QLatin1String("PRIMARY OR UNIQUE KEY")))
    return QString();
  const QString Constraint = UNIQUEConstraintName(Mesaj);
  QString Tablo, Alan;
  // Without a connection or a constraint name the lookup is skipped and the explanation is still
  // given, with table and field left blank.
  if (MasterDB && !Constraint.isEmpty()) {
    TDkAdQuery Query(nullptr);
    Query.SetConnection(MasterDB);
    // The lookup runs in the connection's own transaction when it has one.
    if (MasterDB->Transaction())
      Query.SetTransaction(MasterDB->Transaction());
    if (DatabaseType == dbtSQLServer) {
      // On SQL Server a unique constraint is backed by an index of the same name, so the
      // constraint's name is looked up in sys.indexes. Field 0 is the column and field 1 the
      // table, in the order of the SELECT list.
      Query.SQL()->SetText(QStringLiteral(
          "SELECT C.name AS COLUMN_NAME, T.name AS TABLE_NAME FROM sys.indexes I "
          "INNER JOIN sys.index_columns IC ON IC.object_id = I.object_id AND IC.index_id = I.index_id "
          "INNER JOIN sys.columns C ON C.object_id = IC.object_id AND C.column_id = IC.column_id "
          "INNER JOIN sys.tables T ON T.object_id = I.object_id WHERE I.name = :NAME"));
      Query.ParamByName(QStringLiteral("NAME"))->SetAsString(Constraint);
      Query.Open();
      if (!Query.IsEmpty()) {
        // Only the first row is read, so for a key over several columns just one of them is named.
        Alan = Query.Fields()[0]->AsString().trimmed();
        Tablo = Query.Fields()[1]->AsString().trimmed();
      }
    } else {
      // Firebird needs two steps: the constraint gives its index and table, then the index gives
      // the column. The index may have another name than the constraint, so the second query
      // cannot use the constraint's name.
      Query.SQL()->SetText(QStringLiteral("SELECT RDB$INDEX_NAME, RDB$RELATION_NAME FROM RDB$RELATION_CONSTRAINTS "
                                          "WHERE RDB$CONSTRAINT_NAME = :NAME"));
      Query.ParamByName(QStringLiteral("NAME"))->SetAsString(Constraint);
      Query.Open();
      QString Index;
      if (!Query.IsEmpty()) {
        // Firebird pads the names in its system tables with blanks; trimming keeps them out of the
        // message and out of the next parameter.
        Index = Query.Fields()[0]->AsString().trimmed();
        Tablo = Query.Fields()[1]->AsString().trimmed();
      }
      // The same query object is used again, so it is closed before its text and parameter are
      // replaced.
      Query.Close();
      Query.SQL()->SetText(
          QStringLiteral("SELECT RDB$FIELD_NAME FROM RDB$INDEX_SEGMENTS WHERE RDB$INDEX_NAME = :NAME"));
      Query.ParamByName(QStringLiteral("NAME"))->SetAsString(Index);
      Query.Open();
      if (!Query.IsEmpty())
        Alan = Query.Fields()[0]->AsString().trimmed();
      Query.Close();
    }
  }
  return _(QStringLiteral("Problem  :^M   Bu veri değeri daha önce kaydedilmiş.")) + CLineBreak +
         _(QStringLiteral("Veri Tablosu")) + QStringLiteral("\t: ") + Tablo + CLineBreak +
         _(QStringLiteral("Veri Alanı")) + QStringLiteral("\t\t: ") + FieldDisplayName(this, Alan) + CEmptyLine +
         _(QStringLiteral("Çözüm  :^M   Veri değerini değiştirerek yeniden kaydediniz..."));
}

// ---------------------------------------------------------------------------------------
// The suppressible notice

void TDkGenelCmp::DSAMesajGoster(const QString &AMesaj, const QString &aDSAName, bool aOtoKapan, int aKapanmaSuresi) {
  // Shows a notice that the user can switch off for good. aDSAName is its key in DSA.ini, so two
  // notices with the same name are switched off together.
  const QString GeriSayim = _(QStringLiteral("saniye sonra pencere kapanacaktır."));
  TMemIniFile Ini(IniDizini() + QStringLiteral("DSA.ini"));
  // A missing entry reads as true, so a notice is shown until the user has ticked the box.
  if (!Ini.ReadBool(QStringLiteral("DSA"), aDSAName, true))
    return;
  QWidget *Parent = Application ? Application->MainForm() : nullptr;
  // The form is deleted here even when it has a parent; a Qt child removes itself from its parent
  // on destruction, so it is not deleted twice.
  auto Form = std::make_unique<TK_DSA_MesajF>(Parent);
  Form->ButtonTamam->setText(_(QStringLiteral("Tamam")));
  Form->CheckBoxGosterme->setText(_(QStringLiteral("Bu mesajı bir daha gösterme")));
  Form->LabelMesaj->setText(QString(AMesaj).replace(CLineBreak, QStringLiteral("\n")));
  Form->LabelSure->setText(QString());
  Form->CheckBoxGosterme->setChecked(false);
  // The countdown's text and remaining time are filled in before the timer is enabled, so its
  // first tick finds them ready.
  Form->GeriSayimMetni = GeriSayim;
  Form->KalanSure = aKapanmaSuresi;
  if (aOtoKapan) {
    Form->Timer1->SetEnabled(true);
  } else {
    Form->LabelSure->setVisible(false);
    // Without automatic closing the countdown label is hidden and the window gets a fixed height
    // of 180.
    Form->setFixedSize(Form->width(), 180);
  }
  Form->setWindowTitle(AppTitle());
  ControlDilYukle(Form.get());
  // Moves the form's top left corner back by half its size from the parent's centre. This follows
  // the size change above, since it uses the final width and height.
  if (Parent)
    Form->move(Parent->geometry().center() - QPoint(Form->width() / 2, Form->height() / 2));
  Form->ButtonTamam->setFocus();
  // Posted before exec for the same reason as in MesajKutusu: it is handled once the dialog's own
  // loop runs.
  PostMessage(Handle, WM_DOKUNMATIKDIYALOG, 0, 0);
  Form->exec();
  // Stops the countdown as soon as the dialog is over, however it was closed.
  Form->Timer1->SetEnabled(false);
  // The entry means "show", the box "do not show again", hence the negation: a ticked box stores
  // false, and the next call returns at the ReadBool above.
  Ini.WriteBool(QStringLiteral("DSA"), aDSAName, !Form->CheckBoxGosterme->isChecked());
  // TMemIniFile keeps changes in memory; without this call the user's choice would be lost when
  // Ini goes out of scope.
  Ini.UpdateFile();
}

// ---------------------------------------------------------------------------------------
// The error list

void TDkGenelCmp::AddError(const QString &Error) {
  // Writing the log must not cause a second error while a first one is being handled, so a file
  // that cannot be opened and any exception are passed over in silence.
  try {
    QFile File(IniDizini() + QStringLiteral("Error.Log"));
    // Opened without the Text flag, so the CR LF added below reaches the file unchanged on every
    // platform.
    if (!File.open(QIODevice::WriteOnly | QIODevice::Append))
      return;
    // In Qt's format "MM" is the month and "mm" the minute; "hh" without an AM/PM mark runs from
    // 00 to 23.
    const QString Line =
        QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm")) + QStringLiteral(" : ") + Error;
    File.write((Line + CLineBreak).toUtf8());
  } catch (...) {
  }
}

// ---------------------------------------------------------------------------------------
// Keyboard helpers

void TDkGenelCmp::TabMesaj(QWidget *Form, QChar &Key) {
  // Clears the caller's key first, so the typed character is swallowed even when there is no form
  // or no focused control to send the Tab to.
  Key = QChar(0);
  if (!Form)
    return;
  QWidget *Active = Form->focusWidget();
  if (!Active)
    return;
  // Makes the typed key act as Tab and move on to the next control. The event is posted, so it is
  // handled after the current key event; Qt takes ownership of it, which is why it must come from
  // new and is not deleted here.
  QCoreApplication::postEvent(Active, new QKeyEvent(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier));
}

void TDkGenelCmp::ControlExitMessage() {
  // Lets the focused control run its exit handling while it keeps the focus, for commands that
  // start without the focus moving. SendMessage returns only after the control has handled
  // CM_EXIT. No focused widget, or one that does not receive messages, gives a null cast and
  // nothing is sent.
  QWidget *Active = QApplication::focusWidget();
  if (auto *Receiver = dynamic_cast<TMessageReceiver *>(Active))
    SendMessage(Receiver->Handle(), CM_EXIT, 0, 0);
}
