// Tanitor's pop-up notices: stacked 10 pixels apart up a column of their own cell table, one
// sound at most every 15 seconds (the file or the built-in chime), the options picture,
// the flat notice in the end colour.
#include "tanitor/DkNotify2024.h"
#include "tanitor/Notify2024U.h"

#include "dklib/dkmailer/DkNotify.h"

#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "testing/EventLoop.h"
#include "testing/Screenshot.h"

#include <QCoreApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QFile>
#include <QFontMetrics>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <gtest/gtest.h>

#include <memory>

namespace {

using Testing::WaitFor;

QList<TNotify2024Form *> Notices(TDkNotify2024 &N) {
  QList<TNotify2024Form *> L;
  for (TNotifyFormBase *F : N.Notices())
    L.append(static_cast<TNotify2024Form *>(F));
  return L;
}

// Tanitor's DkNotify1 on a 1920 × 1040 work area with a recorded sound player and a clock
// the test sets.
class Notify2024 : public testing::Test {
protected:
  void SetUp() override { Ready(N); }
  void Ready(TDkNotify2024 &A, QRect AWork = QRect(0, 0, 1920, 1040)) {
    A.SetNotifyWidth(410);
    A.SetNotifyHeight(120);
    A.StartColor = 15921131;
    A.EndColor = 2695300;
    A.SoundActive = true;
    A.MaxNotify = -1;
    A.WorkArea = [AWork] { return AWork; };
    A.SoundPlayer = [this](const QString &S, bool R) { Played << (R ? "res:" : "file:") + S; };
    // Far enough from the last sound of the program that the first call sounds.
    Tick = TDkNotify2024::LastSoundTick() + 1000000u;
    A.TickCount = [this] { return Tick; };
  }
  TNotify2024Form *Open(TDkNotify2024 &A, const QString &ID, bool ShowPopup = false) {
    A.Notify(QStringLiteral("AKBS Giriş İşlemleri"),
             QStringLiteral("Bazı müşterilerin giriş işlemi yapılamadı. Lütfen kontrol ediniz."), ID, -1, 0, 0,
             ShowPopup, QStringLiteral("SESKAYNAGI"));
    return Notices(A).isEmpty() ? nullptr : Notices(A).last();
  }
  static void OpenFully(TDkNotify2024 &A, TNotifyFormBase *F) {
    for (int I = 0; I < 1000 && F->FDurum == 1; ++I)
      A.SlideStep();
  }
  TDkNotify2024 N;
  QStringList Played;
  std::uint32_t Tick = 0;
};

} // namespace

TEST_F(Notify2024, NoticesUpAColumnStandTenPixelsApart) {
  struct Case {
    QRect Work;
    QList<int> Bottoms; // of the notices opened one after another
  };
  const Case Cases[] = {
      {QRect(0, 0, 1920, 1040), {1040, 910, 780}},
      // Counted from the work area's corner.
      {QRect(0, 40, 1920, 1000), {1040, 910, 780, 650}},
  };
  for (const Case &C : Cases) {
    SCOPED_TRACE(testing::Message() << C.Work.y());
    auto A = std::make_unique<TDkNotify2024>();
    Ready(*A, C.Work);
    for (int I = 0; I < C.Bottoms.size(); ++I) {
      TNotify2024Form *F = Open(*A, QString::number(I));
      OpenFully(*A, F);
      EXPECT_EQ(F->FNotifyRow, I + 1);
      // 120 is a multiple of 4: the notice grows to exactly its height.
      EXPECT_EQ(F->geometry(), QRect(1510, C.Bottoms[I] - 120, 410, 120)) << I;
    }
  }
  // The counter starts again at a notice in the bottom row: with rows 2 and 3 busy, the
  // next notice after row 1's stands one gap above its cell.
  TNotify2024Form *A = Open(N, "A");
  Open(N, "B");
  Open(N, "C");
  A->Close();
  TNotify2024Form *A2 = Open(N, "A2");
  EXPECT_EQ(A2->FNotifyRow, 1);
  EXPECT_EQ(A2->FTop1, 1040);
  TNotify2024Form *D = Open(N, "D");
  EXPECT_EQ(D->FNotifyRow, 4);
  EXPECT_EQ(D->FTop1, 1040 - 360 - 10);
}

TEST_F(Notify2024, ItsCellsAreItsOwn) {
  TNotify2024Form *F = Open(N, "X");
  EXPECT_TRUE(gNotify2024Slots.IsBusy(1, 1));
  EXPECT_FALSE(gNotifySlots.IsBusy(1, 1));
  // The hotel program's notifier clears only its own table; a second 2024 notifier clears
  // this one.
  { TDkNotify Other; }
  EXPECT_TRUE(gNotify2024Slots.IsBusy(1, 1));
  { TDkNotify2024 Second; }
  EXPECT_FALSE(gNotify2024Slots.IsBusy(1, 1));
  EXPECT_EQ(F->FNotifyCol, 1);
}

TEST_F(Notify2024, OneSoundInFifteenSecondsTheFileOrTheChimeNeverTheCallsResource) {
  struct Step {
    std::uint32_t After; // milliseconds since the first call
    bool Sounds;
  };
  // Two within 10 s sound once; the third at 15 s again; the limit counts from the last sound.
  const Step Steps[] = {{0, true}, {9000, false}, {14999, false}, {15000, true}, {29999, false}, {30000, true}};
  const std::uint32_t Start = Tick;
  for (const Step &S : Steps) {
    Played.clear();
    Tick = Start + S.After;
    Open(N, QString::number(S.After));
    EXPECT_EQ(Played, S.Sounds ? QStringList{"res:NOTWAV2024"} : QStringList{}) << S.After;
  }
  // The clock wraps: compared as an unsigned difference.
  Tick = 0xFFFFF000u;
  Played.clear();
  Open(N, "w1");
  Tick = 0x00002000u; // 12288 ms later
  Open(N, "w2");
  Tick = 0x00003000u; // 16384 ms later
  Open(N, "w3");
  EXPECT_EQ(Played, (QStringList{"res:NOTWAV2024", "res:NOTWAV2024"}));

  // Which sound: the file when it is there, else the chime; nothing with SoundActive off,
  // not even the call's own resource, and the limit is left as it was.
  QTemporaryDir Dir;
  const QString File = Dir.filePath(QStringLiteral("uyari.wav"));
  QFile W(File);
  ASSERT_TRUE(W.open(QIODevice::WriteOnly));
  W.write("RIFF");
  W.close();
  struct Which {
    bool Active;
    QString SoundFile;
    QStringList Expected;
  };
  const Which Cases[] = {
      {true, File, {"file:" + File}},
      {true, Dir.filePath(QStringLiteral("yok.wav")), {"res:NOTWAV2024"}},
      {true, Dir.path(), {"res:NOTWAV2024"}}, // a folder is no sound file
      {true, QString(), {"res:NOTWAV2024"}},
      {false, File, {}},
  };
  for (const Which &C : Cases) {
    SCOPED_TRACE(C.SoundFile.toStdString());
    Tick += 20000;
    const std::uint32_t Before = TDkNotify2024::LastSoundTick();
    N.SoundActive = C.Active;
    N.NotifySoundFile = C.SoundFile;
    Played.clear();
    Open(N, "s");
    EXPECT_EQ(Played, C.Expected);
    EXPECT_EQ(TDkNotify2024::LastSoundTick(), C.Active ? Tick : Before);
  }

  // A request that waits still sounds when asked, and again when it is replayed; OnNotify
  // gets the call's SoundRES.
  QStringList Heard;
  N.OnNotify = [&](const QString &, const QString &, const QString &ID, int, TColor, TColor, bool,
                   const QString &S) { Heard << ID + "/" + S; };
  N.SoundActive = true;
  N.NotifySoundFile.clear();
  N.MaxNotify = 0;
  Tick += 20000;
  Played.clear();
  Open(N, "q");
  EXPECT_EQ(N.QueuedCount(), 1);
  EXPECT_EQ(Played, QStringList{"res:NOTWAV2024"});
  N.MaxNotify = 100;
  Tick += 20000;
  N.QueueTimerTimer();
  EXPECT_EQ(N.QueuedCount(), 0);
  EXPECT_EQ(Played, (QStringList{"res:NOTWAV2024", "res:NOTWAV2024"}));
  EXPECT_EQ(Heard, (QStringList{"q/SESKAYNAGI", "q/SESKAYNAGI"}));
}

TEST_F(Notify2024, TheChimeIsAShortWaveResourceAndPlaysWithoutWaiting) {
  const QString Path = NotifyWaveResource(QStringLiteral("NOTWAV2024"));
  ASSERT_FALSE(Path.isEmpty());
  EXPECT_TRUE(NotifyWaveResource(QStringLiteral("YOKBOYLESES")).isEmpty());
  QFile F(Path);
  ASSERT_TRUE(F.open(QIODevice::ReadOnly));
  const QByteArray B = F.readAll();
  ASSERT_GE(B.size(), 44);
  auto U16 = [&](int At) { return qFromLittleEndian<quint16>(B.constData() + At); };
  auto U32 = [&](int At) { return qFromLittleEndian<quint32>(B.constData() + At); };
  EXPECT_EQ(B.left(4), QByteArray("RIFF"));
  EXPECT_EQ(U32(4), static_cast<quint32>(B.size() - 8));
  EXPECT_EQ(B.mid(8, 8), QByteArray("WAVEfmt "));
  EXPECT_EQ(U16(20), 1); // PCM
  EXPECT_EQ(U16(22), 1); // mono
  EXPECT_EQ(U16(34), 16);
  EXPECT_EQ(B.mid(36, 4), QByteArray("data"));
  const double Seconds = double(U32(40)) / (U32(24) * 2);
  EXPECT_GT(Seconds, 0.3);
  EXPECT_LT(Seconds, 0.6);
  EXPECT_EQ(U32(40), static_cast<quint32>(B.size() - 44));
  // Never blocking, never failing, with or without a sound device, for a resource, a file
  // that is no sound and one that is missing.
  QElapsedTimer T;
  T.start();
  NotifyDefaultPlaySound(QStringLiteral("NOTWAV2024"), true);
  NotifyDefaultPlaySound(QStringLiteral("/yok/boyle/bir/ses.wav"), false);
  NotifyDefaultPlaySound(QStringLiteral("YOKBOYLESES"), true);
  EXPECT_LT(T.elapsed(), 2000);
  Testing::Settle();
}

TEST_F(Notify2024, TheOptionsPictureNeedsAMenuAndTheCallsConsent) {
  TPopupMenu Menu;
  struct Case {
    bool WithMenu, ShowPopup, Shown;
  };
  for (const Case &C : {Case{false, true, false}, Case{true, false, false}, Case{true, true, true}}) {
    SCOPED_TRACE(testing::Message() << C.WithMenu << C.ShowPopup);
    N.SetPopupMenu(C.WithMenu ? &Menu : nullptr);
    TNotify2024Form *F = Open(N, "o", C.ShowPopup);
    EXPECT_EQ(!F->btnSecenek->isHidden(), C.Shown);
    EXPECT_EQ(F->btnSecenek->PopupMenu(), C.Shown ? &Menu : nullptr);
  }
  // A click opens the menu where the mouse cursor stands.
  TNotify2024Form *F = Notices(N).last();
  OpenFully(N, F);
  int Opened = 0;
  Menu.OnPopup = [&](TObject *) { ++Opened; };
  const QPoint At = QCursor::pos();
  QTest::mouseClick(F->btnSecenek, Qt::LeftButton);
  EXPECT_EQ(Opened, 1);
  EXPECT_EQ(Menu.PopupPoint(), At);
  EXPECT_EQ(N.NotifyCount(), 3); // not a click on the notice
  if (QWidget *P = QApplication::activePopupWidget())
    P->close();
}

TEST_F(Notify2024, TheNoticeIsAFlatTopMostWindowInItsEndColour) {
  TNotify2024Form *F = Open(N, "AKBSISLEM");
  OpenFully(N, F);
  const Qt::WindowFlags Flags = F->windowFlags();
  EXPECT_NE(Flags & Qt::WindowType_Mask, Qt::Tool);
  EXPECT_TRUE(Flags.testFlag(Qt::FramelessWindowHint));
  EXPECT_TRUE(Flags.testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_TRUE(F->testAttribute(Qt::WA_ShowWithoutActivating));
  EXPECT_EQ(F->parentWidget(), nullptr);
  // Layout for 410 × 120.
  struct Box {
    QWidget *W;
    QRect R;
  };
  for (const Box &B : {Box{F->Image1, QRect(380, 12, 20, 20)}, Box{F->LabelTitle, QRect(141, 21, 365, 23)},
                       Box{F->LabelNotify, QRect(141, 50, 241, 53)}, Box{F->Image2, QRect(8, 8, 397, 105)},
                       Box{F->Image3, QRect(8, 8, 98, 105)}})
    EXPECT_EQ(B.W->geometry(), B.R) << B.W->objectName().toStdString();
  EXPECT_EQ(F->btnSecenek->Top(), 120 - 25 - 10);
  EXPECT_EQ(F->btnSecenek->Left(), 370);
  EXPECT_EQ(F->LabelNotify->Caption(),
            QStringLiteral("Bazı müşterilerin giriş işlemi yapılamadı. Lütfen kontrol ediniz."));
  // The end colour all round the card; the call's colours would stand above 0.
  const QImage I = F->grab().toImage();
  for (const QPoint &P : {QPoint(2, 2), QPoint(407, 60), QPoint(200, 117)})
    EXPECT_EQ(I.pixelColor(P), ColorToQColor(2695300)) << P.x() << "," << P.y();
  EXPECT_GT(I.pixelColor(300, 100).lightness(), 200);
  EXPECT_FALSE(Testing::SaveScreenshot(F->grab(), QStringLiteral("notify2024_akbs.png")).isEmpty());

  // A message too long for its box ends at a word with an ellipsis and fits.
  N.Notify(QStringLiteral("AKBS Çıkış İşlemleri"),
           QStringLiteral("Bazı müşterilerin çıkış işlemi yapılamadı. Lütfen kontrol ediniz. Oda 101, 102, 103, "
                          "104 ve 105 numaralı odaların misafirleri jandarma sistemine bildirilemedi."),
           QStringLiteral("UZUN"), -1, 0, 0, false, QString());
  TNotify2024Form *L = Notices(N).last();
  const QString Shown = L->LabelNotify->Caption();
  EXPECT_TRUE(Shown.endsWith(QStringLiteral("…")));
  EXPECT_TRUE(L->FMesaj.startsWith(Shown.chopped(1).trimmed()));
  EXPECT_FALSE(Shown.chopped(1).endsWith(QLatin1Char(' ')));
  const QFontMetrics FM(L->LabelNotify->font());
  EXPECT_LE(FM.boundingRect(QRect(0, 0, 241, 10000), Qt::TextWordWrap, Shown).height(), 53);
  OpenFully(N, L);
  EXPECT_FALSE(Testing::SaveScreenshot(L->grab(), QStringLiteral("notify2024_long.png")).isEmpty());

  // A click reports the identifier and closes.
  QString Clicked;
  N.OnDkNotifyClick = [&](TObject *, const QString &ID) { Clicked = ID; };
  QTest::mouseClick(F->LabelNotify, Qt::LeftButton);
  EXPECT_EQ(Clicked, QStringLiteral("AKBSISLEM"));
  EXPECT_TRUE(WaitFor([&] { return Notices(N).size() == 1; }));
}
