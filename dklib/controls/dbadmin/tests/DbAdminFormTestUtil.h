#pragma once
// The database engines of the backup form tests (the Firebird test server of ./test.sh
// and the embedded engine on files of the test's program folder), and the driving of the
// modal forms and message boxes they show.
#include "dklib/controls/dbadmin/DkDBAdminFormsU.h"
#include "dklib/core/dbadmin/DKIBYedekU.h"
#include "dklib/core/dbadmin/tests/BackupTestServer.h"
#include "dklib/core/general/DkGenelU.h"
#include "platform/db/ADConnection.h"
#include "platform/db/drivers/FbDatabaseTools.h"
#include "platform/ui/StdCtrls.h"
#include "testing/EventLoop.h"
#include "testing/Screenshot.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

namespace DbAdminTest {

using BackupTest::Names;
using BackupTest::Snapshot;

using BackupTest::EngineName;
using BackupTest::ekGomulu;
using BackupTest::ekSunucu;
using BackupTest::TEngine;
using BackupTest::TEngineKind;

// A backup component over the test's "Database_FB" folder (MISAFIRA.FDB with 3 rows of
// table T, DOSYA.FDB with 2) on the engine of the parameter, its sets going to "YEDEK".
class TYedekFormTesti : public testing::TestWithParam<TEngineKind> {
protected:
  void SetUp() override {
    if (!Engine.Load(GetParam()))
      GTEST_SKIP() << "No Firebird test server: ./test.sh starts one (MISAFIRA_TEST_FB_SERVER, _PORT, _PASSWORD).";
    Source = Testing::Home() + QStringLiteral("Database_FB");
    Target = Testing::Home() + QStringLiteral("YEDEK");
    Info = Source + QStringLiteral("/BACKUPINF");
    Db = Source + QStringLiteral("/MISAFIRA.FDB");
    QDir().mkpath(Source);
    Engine.MakeDatabase(Db, 3);
    Engine.MakeDatabase(Source + QStringLiteral("/DOSYA.FDB"), 2);
    Yedek.KaynakDizin = Source;
    Yedek.HedefDizin = Target;
    Yedek.YedekBilgiDizini = Info;
    Yedek.DBUzanti = QStringLiteral("FDB");
    Yedek.Caption = QStringLiteral("Misafira Otel");
    Yedek.ServerName = Engine.ServerName;
    Engine.FillParams(Yedek.Params());
    Yedek.DkGenel = &Genel;
  }

  TEngine Engine;
  TDkGenelCmp Genel;
  TDKIBYedek Yedek;
  QString Source, Target, Info, Db;
  // The automatic forms close a moment after their run, not after the two seconds of the
  // program (ProgramKapanisi) that the user gets: the tests wait for the close itself.
  const int ProgramKapanisi = DkDBAdminForms::KapanisSuresi;
  DkDBAdminForms::TGeciciDeger<int> KisaKapanis{DkDBAdminForms::KapanisSuresi, 100};
};

// Runs AOnce on the modal widget of class W the first time one shows, looked for on every
// turn of the event loop while the object lives (events handled before it shows are not
// held up).
template <class W> class TWhenModal {
public:
  explicit TWhenModal(std::function<void(W *)> AOnce) : FOnce(std::move(AOnce)) {
    FLook.setInterval(10);
    QObject::connect(&FLook, &QTimer::timeout, [this] {
      auto *F = qobject_cast<W *>(QApplication::activeModalWidget());
      if (!F || !F->isVisible())
        return;
      FLook.stop();
      FDone = true;
      FOnce(F);
    });
    FLook.start();
  }
  bool Done() const { return FDone; }

private:
  std::function<void(W *)> FOnce;
  QTimer FLook;
  bool FDone = false;
};

// Calls AStep on every turn of the event loop while the object lives.
class TPoll {
public:
  explicit TPoll(std::function<void()> AStep) : FStep(std::move(AStep)) {
    FTimer.setInterval(10);
    QObject::connect(&FTimer, &QTimer::timeout, [this] { FStep(); });
    FTimer.start();
  }

private:
  std::function<void()> FStep;
  QTimer FTimer;
};

// Closes the modal form of class W still showing after AMs (a form that did not close by
// itself); Fired tells.
template <class W> class TWatchdog {
public:
  explicit TWatchdog(int AMs) {
    FTimer.setSingleShot(true);
    QObject::connect(&FTimer, &QTimer::timeout, [this] {
      if (auto *F = qobject_cast<W *>(QApplication::activeModalWidget())) {
        FFired = true;
        F->SetModalResult(mrCancel);
      }
    });
    FTimer.start(AMs);
  }
  bool Fired() const { return FFired; }

private:
  QTimer FTimer;
  bool FFired = false;
};

// Runs AUser on the modal form W that ARun shows; false when the form never showed.
template <class W> bool Drive(const std::function<void()> &ARun, const std::function<void(W *)> &AUser) {
  TWhenModal<W> When([&](W *F) {
    QPointer<W> P(F);
    AUser(F);
    // A form the test left open (a failed step) is closed, so that the test ends. (A form
    // that closes has its result by now; it goes once this handler returns.)
    if (P && P->isVisible() && P->ModalResult() == mrNone) {
      ADD_FAILURE() << "the form was left open";
      P->SetModalResult(mrCancel);
    }
  });
  ARun();
  return When.Done();
}

// One message box as the user saw it.
struct TBox {
  QString Caption, Text;
  bool Seen = false;
};

// The message box that is the modal widget now (nullptr when none).
inline QWidget *ActiveBox(QWidget *AOther = nullptr) {
  QWidget *W = QApplication::activeModalWidget();
  if (!W || W == AOther || !W->isVisible() || !W->findChild<TLabel *>(QStringLiteral("Message")))
    return nullptr;
  return W;
}

// Answers the next message boxes in turn while it lives: each button name ("Yes", "No",
// "OK"; empty for Enter), each box recorded into ABoxes; ABefore runs on each box before
// it is answered.
class TBoxAnswerer {
public:
  TBoxAnswerer(QList<TBox> &ABoxes, const QStringList &AButtons, std::function<void(int)> ABefore)
      : FBoxes(ABoxes), FButtons(AButtons), FBefore(std::move(ABefore)) {
    FLook.setInterval(10);
    QObject::connect(&FLook, &QTimer::timeout, [this] { Tick(); });
    FLook.start();
  }

private:
  void Tick() {
    if (FIndex >= FButtons.size()) {
      FLook.stop();
      return;
    }
    QWidget *Box = ActiveBox(FPrev.data());
    if (!Box)
      return;
    TBox B;
    B.Seen = true;
    B.Caption = Box->windowTitle();
    B.Text = Box->findChild<TLabel *>(QStringLiteral("Message"))->Caption();
    FBoxes << B;
    const int I = FIndex++;
    FPrev = Box;
    if (FBefore)
      FBefore(I);
    if (FButtons[I].isEmpty()) {
      QWidget *Target = Box->focusWidget() ? Box->focusWidget() : Box;
      QTest::keyClick(Target, Qt::Key_Return);
    } else if (auto *Btn = Box->findChild<QAbstractButton *>(FButtons[I])) {
      QTest::mouseClick(Btn, Qt::LeftButton);
    }
  }
  QList<TBox> &FBoxes;
  QStringList FButtons;
  std::function<void(int)> FBefore;
  QTimer FLook;
  int FIndex = 0;
  QPointer<QWidget> FPrev;
};

[[nodiscard]] inline std::unique_ptr<TBoxAnswerer> AnswerBoxes(QList<TBox> &ABoxes, const QStringList &AButtons,
                                                               std::function<void(int)> ABefore = nullptr) {
  return std::make_unique<TBoxAnswerer>(ABoxes, AButtons, std::move(ABefore));
}

// A key to the focused control of a form (the form itself without one).
inline void Key(QWidget *AForm, Qt::Key AKey) {
  QWidget *W = QApplication::focusWidget();
  if (!W || W->window() != AForm->window())
    W = AForm;
  QTest::keyClick(W, AKey);
}

inline void Click(QWidget *AWidget) { QTest::mouseClick(AWidget, Qt::LeftButton); }

inline void Shot(QWidget *AForm, const QString &AName) {
  EXPECT_FALSE(Testing::SaveScreenshot(AForm->grab(), AName).isEmpty()) << AName.toStdString();
}

} // namespace DbAdminTest
