// The e-document log written from a background thread while the user-interface thread
// writes too and keeps using the program's statement builder. Kept in a source of its own
// so that it can be built and run under ThreadSanitizer (-fsanitize=thread):
//   test_misafira_shell --gtest_filter='GenelEFaturaLoguThread.*'
#include "misafira/shell/tests/ShellTestDb.h"

#include "dklib/core/data/ThreadStringListU.h"
#include "dklib/core/general/SQLHelperU.h"
#include "misafira/shell/GenelU.h"
#include "platform/rtl/SysUtils.h"

#include <QThread>

#include <atomic>
#include <thread>

using namespace ShellTest;

namespace {

class GenelEFaturaLoguThread : public TVeriModuluTesti {
protected:
  void SetUp() override {
    TVeriModuluTesti::SetUp();
    gDkSQLHelper = new TSQLHelper();
    DM->Ana_DB->Open();
    // What the sign-in leaves for the background threads.
    gDkThreadDBParams->SetText(DM->Ana_DB->Params()->Text());
    gDkThreadStrParams->SetValue(QStringLiteral("DriverName"), QStringLiteral("IB"));
  }
  void TearDown() override {
    delete gDkSQLHelper;
    gDkSQLHelper = nullptr;
    gDkThreadDBParams->Clear();
    gDkThreadStrParams->Clear();
    TVeriModuluTesti::TearDown();
  }
};

TEST_F(GenelEFaturaLoguThread, AWorkerThreadAndTheUserInterfaceThreadWriteAtTheSameTime) {
  constexpr int CAdet = 20;
  std::atomic<bool> Basla{false};
  QString Hata;
  std::thread Is([&] {
    while (!Basla.load())
      QThread::yieldCurrentThread();
    try {
      for (int I = 0; I < CAdet; ++I)
        Genel::EFaturaLogYaz(QStringLiteral("arka plan %1").arg(I), 1);
    } catch (const std::exception &E) {
      Hata = ExceptionMessage(E);
    }
  });
  Basla = true;
  QString ArayuzHatasi; // an exception must not leave the thread unjoined
  try {
    for (int I = 0; I < CAdet; ++I) {
      // The user-interface thread builds a statement of its own between the log rows.
      gDkSQLHelper->Clear();
      gDkSQLHelper->Add(DkGenel::TFieldClass::TStringField, QStringLiteral("ADI"), QStringLiteral("O'Neil"));
      EXPECT_TRUE(gDkSQLHelper->GetInsertSQL(QStringLiteral("CARI")).contains(QStringLiteral("CARI")));
      gDkSQLHelper->Clear();
      Genel::EFaturaLogYaz(QStringLiteral("arayüz %1").arg(I), 3);
    }
  } catch (const std::exception &E) {
    ArayuzHatasi = ExceptionMessage(E);
  }
  Is.join();
  EXPECT_TRUE(ArayuzHatasi.isEmpty()) << qPrintable(ArayuzHatasi);
  EXPECT_TRUE(Hata.isEmpty()) << qPrintable(Hata);

  EXPECT_EQ(Oku(QStringLiteral("SELECT COUNT(*) FROM EFATURA_LOG")).toInt(), 2 * CAdet);
  EXPECT_EQ(Oku(QStringLiteral("SELECT COUNT(*) FROM EFATURA_LOG WHERE LOG_TIPI=1")).toInt(), CAdet);
  EXPECT_EQ(Oku(QStringLiteral("SELECT COUNT(*) FROM EFATURA_LOG WHERE LOG_TIPI=3")).toInt(), CAdet);
  EXPECT_EQ(Oku(QStringLiteral("SELECT COUNT(DISTINCT MESAJ) FROM EFATURA_LOG")).toInt(), 2 * CAdet);
}

} // namespace
