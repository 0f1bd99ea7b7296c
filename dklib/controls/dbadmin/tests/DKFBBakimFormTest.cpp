// The database maintenance form on the Firebird test server and on the embedded engine.
#include "dklib/controls/DKProgressU.h"
#include "dklib/controls/DkCheckListBoxU.h"
#include "dklib/controls/dbadmin/DKFBBakimFormU.h"
#include "dklib/controls/dbadmin/tests/DbAdminFormTestUtil.h"
#include "dklib/core/dbadmin/DKFBUtilU.h"
#include "platform/ui/Menus.h"
#include "platform/vcl/Application.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace DbAdminTest;

namespace {

ino_t Inode(const QString &APath) {
  struct stat St {};
  return ::stat(QFile::encodeName(APath).constData(), &St) == 0 ? St.st_ino : 0;
}

class DKFBBakimFormTest : public testing::TestWithParam<TEngineKind> {
protected:
  void SetUp() override {
    if (!Engine.Load(GetParam()))
      GTEST_SKIP() << "No Firebird test server: ./test.sh starts one (MISAFIRA_TEST_FB_SERVER, _PORT, _PASSWORD).";
    Folder = Testing::Home() + QStringLiteral("Database_FB");
    QDir().mkpath(Folder);
    Db = Folder + QStringLiteral("/MISAFIRA.FDB");
    Dosya = Folder + QStringLiteral("/DOSYA.FDB");
    Engine.MakeDatabase(Db, 3);
    Engine.MakeDatabase(Dosya, 2);
    Log = Testing::Home() + QStringLiteral("DBRepair.Log");
    Con = std::make_unique<TADConnection>();
    Con->Params()->Add(QStringLiteral("Database=") + Db);
    Con->Params()->Add(QStringLiteral("User_Name=") + Engine.User);
    Con->Params()->Add(QStringLiteral("Password=") + Engine.Password);
    U.SetDatabase(Con.get());
    U.ServerName = Engine.ServerName;
    U.OnLogAc = [this](const QString &S) { Opened << S; };
    Main.SetCaption(QStringLiteral("Misafira Otel Programı"));
    Application->SetMainForm(&Main);
  }
  void TearDown() override {
    if (Application)
      Application->SetMainForm(nullptr);
  }

  QStringList LogLines() const {
    TStringList L;
    L.LoadFromFile(Log);
    return L.ToStringList();
  }

  static void PopupItem(TDKFBBakimF *F, const QString &ACaption) {
    // A right click opens the list's menu (the context menu event it makes); the item is
    // clicked in it.
    QWidget *V = F->CheckListBox1->viewport();
    QContextMenuEvent E(QContextMenuEvent::Mouse, QPoint(20, 10), V->mapToGlobal(QPoint(20, 10)));
    QApplication::sendEvent(V, &E);
    QMenu *M = nullptr;
    ASSERT_TRUE(Testing::WaitFor([&] { return (M = qobject_cast<QMenu *>(QApplication::activePopupWidget())) != nullptr; }));
    QAction *Hit = nullptr;
    for (QAction *A : M->actions())
      if (A->text() == ACaption)
        Hit = A;
    ASSERT_NE(Hit, nullptr) << ACaption.toStdString();
    QTest::mouseClick(M, Qt::LeftButton, {}, M->actionGeometry(Hit).center());
    Testing::Settle();
  }

  TEngine Engine;
  QString Folder, Db, Dosya, Log;
  std::unique_ptr<TADConnection> Con;
  TDKFBUtil U;
  TForm Main;
  QStringList Opened;
};

TEST_P(DKFBBakimFormTest, AFailedRestoreLeavesTheDatabaseAndItsCheckMark) {
  // MISAFIRA's restore cannot write its file: "<file>2" is a link into a folder that is not
  // there. DOSYA goes through.
  ASSERT_TRUE(QFile::link(Testing::Home() + QStringLiteral("yok/klasor/x.fdb"), Db + QStringLiteral("2")));
  const ino_t DbBefore = Inode(Db), DosyaBefore = Inode(Dosya);
  struct TStep {
    int Position;
    QString File, Gauge;
    bool GaugeShown, ButtonShown, Selected;
  };
  QList<TStep> Steps;
  int LinesWhileEnabled = 0, Lines = 0;
  TDKFBBakimF *Form = nullptr;
  U.OnIlerleme = [&](int APosition, int, const QString &AFile) {
    if (Form)
      Steps << TStep{APosition, AFile, Form->Gauge1->Statement(), Form->Gauge1->isVisible(), Form->BtnBasla->isVisible(),
                     Form->CheckListBox1->ItemIndex() == APosition};
  };
  U.OnDurum = [&](const QString &S) {
    ++Lines;
    if (!Form || Form->isEnabled() || Form->LblDurum->Caption() != S)
      ++LinesWhileEnabled;
  };
  QStringList Events;
  U.OnSoru = [](const QString &) { return false; }; // the form asks with its own boxes
  QList<TBox> Boxes;
  QStringList MemoAtEnd;
  QList<bool> ChecksAtEnd;
  QStringList Left;

  const bool Driven = Drive<TDKFBBakimF>(
      [&] {
        Left = U.DBBackupRestore(Folder, Log, {}, false, [&](TDKFBUtil *AUtil, bool ADone) {
          Events << QStringLiteral("%1 %2 %3")
                        .arg(AUtil == &U ? "U" : "?")
                        .arg(ADone ? "1" : "0")
                        .arg(AUtil->BakimFormu == Form && Form ? "form" : "-");
        });
      },
      [&](TDKFBBakimF *F) {
        Form = F;
        EXPECT_EQ(F->Caption(), QStringLiteral("Misafira Otel Programı"));
        ASSERT_EQ(F->CheckListBox1->Count(), 2);
        EXPECT_EQ(F->CheckListBox1->Items()[0], Dosya);
        EXPECT_EQ(F->CheckListBox1->Items()[1], Db);
        EXPECT_TRUE(F->CheckListBox1->Checked(0));
        EXPECT_TRUE(F->CheckListBox1->Checked(1));
        EXPECT_EQ(F->BtnBasla->Caption(), QStringLiteral("Bakım İşlemlerine Başla"));
        EXPECT_FALSE(F->Gauge1->isVisible());
        // The popup menu.
        PopupItem(F, QStringLiteral("Tümünü Kaldır"));
        EXPECT_FALSE(F->CheckListBox1->Checked(0));
        EXPECT_FALSE(F->CheckListBox1->Checked(1));
        PopupItem(F, QStringLiteral("Tümünü Seç"));
        EXPECT_TRUE(F->CheckListBox1->Checked(0));
        EXPECT_TRUE(F->CheckListBox1->Checked(1));
        Shot(F, QStringLiteral("DKFBBakimF.png"));

        // No to the first question: nothing happens, the form stays.
        auto A1 = AnswerBoxes(Boxes, {QStringLiteral("No")});
        Click(F->BtnBasla);
        ASSERT_EQ(Boxes.size(), 1);
        EXPECT_TRUE(F->isVisible());
        EXPECT_FALSE(QFileInfo::exists(Log));
        EXPECT_TRUE(Events.isEmpty());

        // Yes to both; the warning and the closing message follow.
        Boxes.clear();
        auto A2 = AnswerBoxes(Boxes, {QStringLiteral("Yes"), QStringLiteral("Yes"), QStringLiteral("OK"), QStringLiteral("OK")},
                    [&](int I) {
                      if (I == 2)
                        Shot(QApplication::activeModalWidget(), QStringLiteral("DKFBBakimF_dikkat.png"));
                      if (I == 3) {
                        MemoAtEnd = F->MemoLog->Lines();
                        for (int J = 0; J < F->CheckListBox1->Count(); ++J)
                          ChecksAtEnd << F->CheckListBox1->Checked(J);
                      }
                    });
        Click(F->BtnBasla);
      });
  ASSERT_TRUE(Driven);
  // The form closed itself at the end.
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_EQ(Left, QStringList{Db});
  EXPECT_EQ(U.BakimFormu, nullptr);

  ASSERT_EQ(Boxes.size(), 4);
  EXPECT_EQ(Boxes[0].Text, QStringLiteral("Veritabanı bakımına başlanılacaktır.\nDevam etmek istiyor musunuz?"));
  EXPECT_EQ(Boxes[1].Text, QStringLiteral("Bu işlemi yapmadan önce diğer kullanıcıların bağlı olmadıklarından emin "
                                          "olun!..\nAksi takdirde problemle karşılaşabilirsiniz.\n"
                                          "Devam etmek istiyor musunuz?"));
  EXPECT_EQ(Boxes[2].Text, QStringLiteral("Dikkat : Bazı veritabanlarının bakımı tamamlanamadı.\n"
                                          "Lütfen yetkili satıcınızla irtibat kurunuz."));
  EXPECT_EQ(Boxes[3].Text, QStringLiteral("Veritabanı bakımı işlemi tamamlandı.\nBakım log dosyası \"") + Log +
                               QStringLiteral("\" olarak kaydedildi."));
  EXPECT_EQ(Opened, QStringList{Log});
  EXPECT_EQ(Events, (QStringList{QStringLiteral("U 0 form"), QStringLiteral("U 1 form")}));

  // MISAFIRA: untouched, its backup and the file in the way are gone, still checked.
  EXPECT_EQ(Inode(Db), DbBefore);
  EXPECT_EQ(Engine.Rows(Db), 3);
  EXPECT_FALSE(QFileInfo::exists(Folder + QStringLiteral("/MISAFIRA.FBK")));
  EXPECT_FALSE(QFileInfo(Db + QStringLiteral("2")).isSymLink());
  EXPECT_FALSE(QFileInfo::exists(Db + QStringLiteral("2")));
  // DOSYA: rebuilt and swapped in.
  EXPECT_NE(Inode(Dosya), DosyaBefore);
  EXPECT_EQ(Engine.Rows(Dosya), 2);
  EXPECT_EQ(Names(Folder), (QStringList{QStringLiteral("DOSYA.FDB"), QStringLiteral("MISAFIRA.FDB")}));

  const QStringList L = LogLines();
  ASSERT_GE(L.size(), 6); // the engine's error may take several lines
  EXPECT_EQ(L.mid(0, 5), (QStringList{Dosya, QStringLiteral("Yedekleniyor : OK..."),
                                      QStringLiteral("Geri Yükleniyor : OK..."), Db,
                                      QStringLiteral("Yedekleniyor : OK...")}));
  EXPECT_TRUE(L[5].startsWith(QStringLiteral("Geri Yükleniyor : ")));
  EXPECT_GT(L[5].length(), QStringLiteral("Geri Yükleniyor : ").length());
  EXPECT_EQ(MemoAtEnd, L);
  EXPECT_EQ(ChecksAtEnd, (QList<bool>{false, true}));

  // The gauge named each file, the list showed it; the form waited while lines came.
  ASSERT_EQ(Steps.size(), 2);
  for (int I = 0; I < 2; ++I) {
    EXPECT_EQ(Steps[I].Position, I);
    EXPECT_EQ(Steps[I].Gauge, Steps[I].File);
    EXPECT_TRUE(Steps[I].GaugeShown);
    EXPECT_FALSE(Steps[I].ButtonShown);
    EXPECT_TRUE(Steps[I].Selected);
  }
  EXPECT_EQ(Steps[1].File, Db);
  EXPECT_EQ(LinesWhileEnabled, 0);
}

TEST_P(DKFBBakimFormTest, AutoStartRunsWithoutQuestionsAndCloses) {
  const ino_t DbBefore = Inode(Db);
  QList<TBox> Boxes;
  bool Shown = false;
  U.OnIlerleme = [&](int APosition, int, const QString &) {
    auto *F = qobject_cast<TDKFBBakimF *>(QApplication::activeModalWidget());
    if (F && APosition == 0 && !Shown) {
      Shown = true;
      Shot(F, QStringLiteral("DKFBBakimF_calisiyor.png"));
    }
  };
  // Any box would stay unanswered: none must come.
  bool BoxCame = false;
  QTimer Watch;
  Watch.setInterval(50);
  QObject::connect(&Watch, &QTimer::timeout, [&] {
    if (QWidget *B = ActiveBox()) {
      BoxCame = true;
      if (auto *Ok = B->findChild<QAbstractButton *>(QStringLiteral("OK")))
        Ok->click();
    }
  });
  Watch.start();
  const QStringList Left = U.DBBackupRestore(Folder, Log, {Db}, true);
  Watch.stop();
  EXPECT_TRUE(Left.isEmpty());
  EXPECT_FALSE(BoxCame);
  EXPECT_TRUE(Shown);
  EXPECT_TRUE(Opened.isEmpty());
  EXPECT_NE(Inode(Db), DbBefore);
  EXPECT_EQ(Engine.Rows(Db), 3);
  EXPECT_EQ(LogLines(), (QStringList{Db, QStringLiteral("Yedekleniyor : OK..."), QStringLiteral("Geri Yükleniyor : OK...")}));
}

INSTANTIATE_TEST_SUITE_P(Motorlar, DKFBBakimFormTest, testing::Values(ekSunucu, ekGomulu), EngineName);

} // namespace
