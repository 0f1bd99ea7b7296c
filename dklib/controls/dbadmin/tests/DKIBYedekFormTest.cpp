// The manual and automatic backup forms and the automatic restore form, on the Firebird
// test server and on the embedded engine.
#include "dklib/controls/dbadmin/DKIBOtoGeriYukleFormU.h"
#include "dklib/controls/dbadmin/DKIBOtoYedekFormU.h"
#include "dklib/controls/dbadmin/DKIBYedekFormU.h"
#include "dklib/controls/dbadmin/tests/DbAdminFormTestUtil.h"
#include "dklib/core/dbadmin/DKIBYedekU.h"
#include "dklib/core/dbadmin/DkIBServiceU.h"
#include "dklib/core/general/DkGenelU.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/ToolEdit.h"
#include "platform/vcl/Timer.h"

#include <QProgressBar>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace DbAdminTest;

namespace {

// Adds to the fixture a check on what a backup really contains: the file is restored and its rows
// are counted, because a file name alone cannot show that a backup was rewritten. The counts rest
// on SetUp, which makes MISAFIRA.FDB with 3 rows and DOSYA.FDB with 2.
class DKIBYedekFormTest : public TYedekFormTesti {
protected:
  // The rows of table T in a backup file, restored into a scratch database.
  int BackupRows(const QString &ABackup) {
    // The scratch path is the same for each call, so a second call in one test restores over the
    // file of the first.
    const QString Scratch = Testing::Home() + QStringLiteral("kontrol.fdb");
    DkIBService::Restore(Engine.ServerName, *Yedek.Params(), ABackup, Scratch, QString(), [](const QString &) {});
    return Engine.Rows(Scratch);
  }
};

// Presses "Yedekle" three times on one open form: a first backup, a refused one and an overwriting
// one. Drive blocks in the modal form while its callback works the controls, so what the status
// handler records is checked only after the form has closed.
TEST_P(DKIBYedekFormTest, ManualBackupTwiceInTheSameMinute) {
  struct TLine {
    QString Text;
    bool Kapat, Geri, Shown;
  };
  QList<TLine> Lines;
  QStringList Second;
  TDKIBYedekF *Form = nullptr;
  // The handler is set before the form exists, so it records nothing until the callback below
  // fills Form. It copies the button states at the moment of the line, as they change again when
  // the run ends.
  Yedek.OnDurum = [&](const QString &S) {
    if (Form)
      Lines << TLine{S, Form->BtnKapat->isEnabled(), Form->BtnGeri->isEnabled(), Form->LblDurum->Caption() == S};
  };
  Yedek.OnDurum2 = [&](const QString &S) { Second << S; };
  // The folder name comes from the clock cut to the minute: both 09:05:10 and 09:05:40 on 4
  // January 2027 give 20270104_0905. That is what makes the second run collide with the first.
  const QString Set = Target + QStringLiteral("/20270104_0905");

  const bool Driven = Drive<TDKIBYedekF>([&] { Yedek.Yedek(); }, [&](TDKIBYedekF *F) {
    Form = F;
    // The input panel.
    EXPECT_EQ(F->Caption(), QStringLiteral("Misafira Otel"));
    EXPECT_TRUE(F->PanelGiris->isVisible());
    EXPECT_FALSE(F->PanelIlerleme->isVisible());
    EXPECT_EQ(F->EdtKaynakDizin->Text(), Source);
    EXPECT_EQ(F->EdtHedefDizin->Text(), Target);
    EXPECT_EQ(F->ChkUzerineYaz->Caption(), QStringLiteral("Hedef Dizin Mevcutsa Üzerine Yaz"));
    EXPECT_FALSE(F->ChkUzerineYaz->Checked());
    EXPECT_EQ(F->BtnYedekle->Caption(), QStringLiteral("Yedekle"));
    EXPECT_EQ(F->BtnGeri->Caption(), QStringLiteral("Geri"));
    EXPECT_EQ(F->BtnKapat->Caption(), QStringLiteral("Kapat"));
    Shot(F, QStringLiteral("DKIBYedekF_giris.png"));

    // 1. The backup: every line on the status line while "Kapat" and "Geri" wait.
    F->Saat = [] { return EncodeDateTime(2027, 1, 4, 9, 5, 10, 0); };
    // The click returns only when the backup is over, so the final state can be checked on the
    // next lines without waiting.
    Click(F->BtnYedekle);
    EXPECT_TRUE(F->PanelIlerleme->isVisible());
    EXPECT_FALSE(F->PanelGiris->isVisible());
    EXPECT_EQ(F->LblDurum2->Caption(), QStringLiteral("Yedekleme işlemi tamamlandı..."));
    EXPECT_FALSE(F->Animate1->isVisible());
    EXPECT_TRUE(F->BtnKapat->isEnabled());
    EXPECT_TRUE(F->BtnGeri->isEnabled());
    Shot(F, QStringLiteral("DKIBYedekF_ilerleme.png"));

    // 2. Again in the same minute without the box: nothing is written.
    const QStringList Before = Snapshot(Target) + Snapshot(Info);
    Click(F->BtnGeri);
    EXPECT_TRUE(F->PanelGiris->isVisible());
    EXPECT_FALSE(F->BtnGeri->isEnabled());
    // Thirty seconds later but still 09:05, so the set folder is the same. The third run keeps
    // this clock too.
    F->Saat = [] { return EncodeDateTime(2027, 1, 4, 9, 5, 40, 0); };
    // Emptied so that the refused run can be seen to add nothing, and the third run to add exactly
    // one line.
    Second.clear();
    Click(F->BtnYedekle);
    EXPECT_EQ(F->LblDurum->Caption(), QStringLiteral("Hedef dizin mevcut..."));
    EXPECT_TRUE(F->LblDurum2->Caption().isEmpty());
    EXPECT_TRUE(Second.isEmpty());
    // Covers the info folder as well as the target, so a refused run that left only a new info
    // file would fail here.
    EXPECT_EQ(Snapshot(Target) + Snapshot(Info), Before);
    EXPECT_TRUE(F->BtnKapat->isEnabled());

    // 3. With the box checked the set's backup files are written anew.
    Engine.Exec(Source + QStringLiteral("/MISAFIRA.FDB"), QStringLiteral("INSERT INTO T VALUES (10, 'yeni')"));
    Click(F->BtnGeri);
    Click(F->ChkUzerineYaz);
    EXPECT_TRUE(F->ChkUzerineYaz->Checked());
    Click(F->BtnYedekle);
    EXPECT_EQ(Second, QStringList{QStringLiteral("Yedekleme işlemi tamamlandı...")});
    Key(F, Qt::Key_Escape);
  });
  // Without the form none of the checks above ran, so the rest would be meaningless.
  ASSERT_TRUE(Driven);
  EXPECT_FALSE(Yedek.UzerineYaz); // the form's choice is not kept on the component

  // An empty list would let the loop below pass without checking anything.
  ASSERT_FALSE(Lines.isEmpty());
  for (const TLine &L : Lines) {
    EXPECT_FALSE(L.Kapat) << L.Text.toStdString();
    EXPECT_FALSE(L.Geri) << L.Text.toStdString();
    EXPECT_TRUE(L.Shown) << L.Text.toStdString();
  }
  // The set: both backup files and the info file; its copy in the info folder.
  EXPECT_EQ(Names(Target), QStringList{QStringLiteral("20270104_0905")});
  EXPECT_EQ(Names(Set), (QStringList{QStringLiteral("BACKUP_20270104_0905.IBD"), QStringLiteral("DOSYA.IBK"),
                                     QStringLiteral("MISAFIRA.IBK")}));
  EXPECT_EQ(Names(Info), QStringList{QStringLiteral("BACKUP_20270104_0905.IBD")});
  const TYedekBilgi B = TDKIBYedek::BilgiDosyasiOku(Set + QStringLiteral("/BACKUP_20270104_0905.IBD"));
  EXPECT_EQ(B.Tip, QStringLiteral("Manuel Yedekleme"));
  EXPECT_EQ(B.Tarih, QStringLiteral("04.01.2027"));
  // The seconds tell the runs apart: 40 is the clock of the third run, while 10 would mean the
  // info file was left from the first.
  EXPECT_EQ(B.Saat, QStringLiteral("09:05:40"));
  EXPECT_EQ(B.KaynakDizin, Source);
  EXPECT_EQ(B.HedefDizin, Set);
  // The set's info file and its copy in the info folder must match byte for byte.
  QFile A(Set + QStringLiteral("/BACKUP_20270104_0905.IBD")), C(Info + QStringLiteral("/BACKUP_20270104_0905.IBD"));
  ASSERT_TRUE(A.open(QIODevice::ReadOnly));
  ASSERT_TRUE(C.open(QIODevice::ReadOnly));
  EXPECT_EQ(A.readAll(), C.readAll());
  // The overwritten backup holds the new row.
  EXPECT_EQ(BackupRows(Set + QStringLiteral("/MISAFIRA.IBK")), 4);
  // DOSYA.FDB got no new row, so it stays at 2 while MISAFIRA.FDB went from 3 to 4.
  EXPECT_EQ(BackupRows(Set + QStringLiteral("/DOSYA.IBK")), 2);
}

// Runs the automatic form twice in one test, first with success and then with an error. The order
// matters: the failing pass expects the info folder to hold just the file left by the succeeding
// one.
TEST_P(DKIBYedekFormTest, AutomaticBackupRunsOnceAndClosesItself) {
  // These runs use the real clock and may fall in the same minute, so a numbered name such as
  // 20270104_0905_2 is accepted besides the plain stamp.
  const QRegularExpression Stamp(QStringLiteral("^\\d{8}_\\d{4}(_\\d+)?$"));
  for (const bool Fails : {false, true}) {
    SCOPED_TRACE(Fails ? "failing" : "succeeding");
    if (Fails) {
      // A listed file that is not there ends the run with the service's error.
      Yedek.YedeklemeTuru = DKIBYedek::ytSecilenDosyalar;
      Yedek.DosyaListesi()->Add(Source + QStringLiteral("/YOK.FDB"));
    }
    // The new set is found by comparing the folder before and after, as its name is not known in
    // advance.
    const QStringList SetsBefore = Names(Target);
    int Lines = 0, WhileEnabled = 0, WhileTimer = 0;
    // Set anew on each pass because it counts into that pass's variables. It counts breaches
    // instead of asserting: WhileEnabled also grows when no form is modal or the status line
    // differs from the reported text.
    Yedek.OnDurum = [&](const QString &S) {
      auto *F = qobject_cast<TDKIBOtoYedekF *>(QApplication::activeModalWidget());
      ++Lines;
      if (!F || F->isEnabled() || F->LblDurum->Caption() != S)
        ++WhileEnabled;
      if (F && F->Timer1->Active())
        ++WhileTimer;
    };
    QString LastLine;
    bool TimerSeen = false;
    // A QPointer becomes null when the form is destroyed, so a later poll cannot touch a dead
    // form.
    QPointer<TDKIBOtoYedekF> P;
    TPoll Poll([&] {
      if (!P)
        P = qobject_cast<TDKIBOtoYedekF *>(QApplication::activeModalWidget());
      // After the run the closing timer is on (the program's two seconds); it closes the form.
      if (P && P->isVisible() && !TimerSeen && P->Timer1->Active()) {
        // Set first so that the checks and the screenshot happen once, although the timer stays on
        // for several polls: a 100 ms delay against a 10 ms poll.
        TimerSeen = true;
        LastLine = P->LblDurum->Caption();
        EXPECT_EQ(P->Caption(), QStringLiteral("Misafira Otel"));
        EXPECT_EQ(P->DateEdit1->Date(), Date());
        // The fixture saved this value before shortening KapanisSuresi for the tests, so the
        // interval checked next is the short one.
        EXPECT_EQ(ProgramKapanisi, 2000);
        EXPECT_EQ(P->Timer1->Interval(), DkDBAdminForms::KapanisSuresi);
        Shot(P, Fails ? QStringLiteral("DKIBOtoYedekF_hata.png") : QStringLiteral("DKIBOtoYedekF.png"));
      }
    });
    // After two minutes it cancels a form that did not close by itself, so OtoYedek returns and
    // the test fails instead of hanging.
    TWatchdog<TDKIBOtoYedekF> Watchdog(120000);
    Yedek.OtoYedek();
    EXPECT_TRUE(TimerSeen);
    EXPECT_FALSE(Watchdog.Fired());
    EXPECT_GT(Lines, 0);
    EXPECT_EQ(WhileEnabled, 0);
    EXPECT_EQ(WhileTimer, 0);

    QStringList New = Names(Target);
    for (const QString &S : SetsBefore)
      New.removeAll(S);
    // Stops here unless there is exactly one new folder, since New.first() needs an entry.
    ASSERT_EQ(New.size(), 1);
    EXPECT_TRUE(Stamp.match(New.first()).hasMatch()) << New.first().toStdString();
    const QString Set = Target + QStringLiteral("/") + New.first();
    const QString InfoName = QStringLiteral("BACKUP_") + New.first() + QStringLiteral(".IBD");
    if (!Fails) {
      EXPECT_EQ(LastLine, QStringLiteral("Yedekleme işlemi tamamlandı..."));
      EXPECT_EQ(Names(Set), (QStringList{InfoName, QStringLiteral("DOSYA.IBK"), QStringLiteral("MISAFIRA.IBK")}));
      EXPECT_EQ(Names(Info), QStringList{InfoName});
      EXPECT_EQ(TDKIBYedek::BilgiDosyasiOku(Info + QStringLiteral("/") + InfoName).Tip,
                QStringLiteral("Otomatik Yedekleme"));
      EXPECT_EQ(BackupRows(Set + QStringLiteral("/MISAFIRA.IBK")), 3);
    } else {
      EXPECT_FALSE(LastLine.isEmpty());
      EXPECT_NE(LastLine, QStringLiteral("Yedekleme işlemi tamamlandı..."));
      EXPECT_TRUE(Names(Set).isEmpty()); // the set folder is made, nothing is written in it
      EXPECT_EQ(Names(Info).size(), 1);  // only the first run's info file
    }
  }
}

// Restores over the emptied source database and then from a file that does not exist. The closing
// timer separates the two: it starts after a success and stays off after an error, where the user
// has to press "Kapat".
TEST_P(DKIBYedekFormTest, AutomaticRestoreClosesItselfAndStaysOpenOnError) {
  // Made without a form and with a fixed time, so the path of the backup is known.
  ASSERT_TRUE(Yedek.ManuelYedekle(EncodeDateTime(2027, 1, 4, 9, 5, 0, 0)));
  const QString Backup = Target + QStringLiteral("/20270104_0905/MISAFIRA.IBK");
  // With the table empty, the 3 rows counted later can only come from the backup.
  Engine.Exec(Db, QStringLiteral("DELETE FROM T"));

  QStringList Lines;
  int WhileEnabled = 0;
  Yedek.OnDurum = [&](const QString &S) {
    Lines << S;
    auto *F = qobject_cast<TDKIBOtoGeriYukleF *>(QApplication::activeModalWidget());
    if (!F || F->isEnabled() || F->BtnKapat->isEnabled() || F->LblDurum->Caption() != S)
      ++WhileEnabled;
  };
  bool TimerSeen = false;
  {
    // The enclosing block ends this poll and its watchdog before the second restore sets up its
    // own.
    TPoll Poll([&] {
      auto *P = qobject_cast<TDKIBOtoGeriYukleF *>(QApplication::activeModalWidget());
      if (P && P->isVisible() && !TimerSeen && P->Timer1->Active()) {
        TimerSeen = true;
        Shot(P, QStringLiteral("DKIBOtoGeriYukleF.png"));
      }
    });
    TWatchdog<TDKIBOtoGeriYukleF> Watchdog(120000);
    Yedek.OtoGeriYukle(Backup, Db);
    EXPECT_FALSE(Watchdog.Fired());
  }
  EXPECT_TRUE(TimerSeen);
  EXPECT_EQ(WhileEnabled, 0);
  EXPECT_TRUE(Lines.contains(QStringLiteral("Yedek dosyası kapatılıyor...")));
  EXPECT_EQ(Engine.Rows(Db), 3);

  // A backup file that is not there: the error stays on the status line until "Kapat".
  Lines.clear();
  WhileEnabled = 0;
  QString Shown;
  bool Handled = false;
  TPoll Poll([&] {
    auto *P = qobject_cast<TDKIBOtoGeriYukleF *>(QApplication::activeModalWidget());
    // Waits until the run is over and "Kapat" can be pressed; an earlier click would not reach an
    // enabled button. Handled keeps later polls from acting again.
    if (!P || !P->isVisible() || Handled || P->Calisiyor() || !P->BtnKapat->isEnabled())
      return;
    Handled = true;
    Shown = P->LblDurum->Caption();
    EXPECT_TRUE(P->isEnabled());
    EXPECT_FALSE(P->Timer1->Active());
    Shot(P, QStringLiteral("DKIBOtoGeriYukleF_hata.png"));
    Click(P->BtnKapat);
  });
  TWatchdog<TDKIBOtoGeriYukleF> Watchdog(120000);
  Yedek.OtoGeriYukle(Testing::Home() + QStringLiteral("yok.IBK"), Testing::Home() + QStringLiteral("YENI.FDB"));
  EXPECT_TRUE(Handled);
  EXPECT_FALSE(Watchdog.Fired());
  ASSERT_FALSE(Lines.isEmpty());
  // The text left on the form is the last one reported, so the error was not replaced afterwards.
  EXPECT_EQ(Shown, Lines.last());
  // A failed restore must not leave a new database file behind.
  EXPECT_FALSE(QFileInfo::exists(Testing::Home() + QStringLiteral("YENI.FDB")));
}

// Runs each test on both engines; SetUp skips those whose engine cannot be loaded.
INSTANTIATE_TEST_SUITE_P(Motorlar, DKIBYedekFormTest, testing::Values(ekSunucu, ekGomulu), EngineName);

} // namespace
