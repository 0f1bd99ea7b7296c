// The record navigator of the cards: its user button and layout, the card mode on a copy of
// the hotel database (through the buttons and through the form's actions as shortcuts),
// the plain navigation without it, the handlers it takes over and gives back, and the
// translation of its hints.
#include "dklib/controls/DkDBNavigatorU.h"

#include "dklib/core/data/DkAdConnectionU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/general/DkGenelU.h"
#include "dklib/core/general/FileSearchU.h"
#include "platform/db/ADQuery.h"
#include "platform/db/MemData.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/Forms.h"
#include "testing/DkTestConnection.h"
#include "testing/EventLoop.h"
#include "testing/HotelDatabase.h"
#include "testing/TestHome.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using Testing::OpenConnection;

namespace {

constexpr qint64 BigKey = 3000000000LL;

// The information messages of the general component, with the controls they were shown at.
struct TMessages {
  TMessages() {
    DkGenelUtilHooks().MesajBilgi = [this](TDkGenelCmp *, const QString &M, int, QWidget *C) {
      Texts << M;
      At << C;
    };
  }
  ~TMessages() { DkGenelUtilHooks().MesajBilgi = nullptr; }
  QStringList Texts;
  QList<QWidget *> At;
};

// A record card: a navigator over the card's data source, the form's previous and next
// actions with their shortcuts.
class TKartF : public TForm {
public:
  explicit TKartF(TComponent *AOwner) : TForm(AOwner) {
    resize(420, 120);
    Source = new TDataSource(this);
    Actions = new TActionList(this);
    PriorAct = new TAction(this);
    PriorAct->SetActionList(Actions);
    PriorAct->SetShortCut(TextToShortCut(QStringLiteral("Ctrl+PgUp")));
    NextAct = new TAction(this);
    NextAct->SetActionList(Actions);
    NextAct->SetShortCut(TextToShortCut(QStringLiteral("Ctrl+PgDn")));
    Nav = new TDkDBNavigator(this);
    Nav->SetName(QStringLiteral("DBNavigator1"));
    Nav->SetParent(this);
    Nav->SetBounds(8, 8, 300, 25);
    Nav->SetDataSource(Source);
    Nav->SetDk_PriorControl(PriorAct);
    Nav->SetDk_NextControl(NextAct);
    // Made as a form loads its components: Loaded comes with the end of the set-up.
    BeginLoading();
  }
  // The end of the form's set-up: the navigator wires its steps.
  void Ready() { EndLoading(); }

  TDataSource *Source;
  TActionList *Actions;
  TAction *PriorAct, *NextAct;
  TDkDBNavigator *Nav;
};

std::unique_ptr<TKartF> NewCard() { return std::unique_ptr<TKartF>(CreateForm<TKartF>(nullptr)); }

// A memory table of keys 1..ACount.
std::unique_ptr<TADMemTable> Rows(int ACount) {
  auto T = std::make_unique<TADMemTable>();
  T->FieldDefs().Add(QStringLiteral("BLKODU"), ftLargeint);
  T->CreateDataSet();
  for (int I = 1; I <= ACount; ++I)
    T->AppendRecord({I});
  T->First();
  return T;
}

bool StepsEnabled(TDkDBNavigator *N) {
  for (TNavigateBtn B : {nbFirst, nbPrior, nbNext, nbLast})
    if (!N->Buttons(B)->isEnabled())
      return false;
  return true;
}

void SaveShot(QWidget *W, const QString &AName) {
  const QString Path = Testing::Home() + AName;
  ASSERT_TRUE(W->grab().save(Path, "PNG"));
  const QString Dir = qEnvironmentVariable("MISAFIRA_ARTIFACTS");
  if (!Dir.isEmpty()) {
    QDir().mkpath(Dir);
    QFile::remove(Dir + QLatin1Char('/') + AName);
    QFile::copy(Path, Dir + QLatin1Char('/') + AName);
  }
}

} // namespace

TEST(DkDBNavigator, TheUserButtonIsAHiddenSubComponentNamedAfterTheNavigator) {
  auto F = NewCard();
  TUserSpeedButton *U = F->Nav->Dk_UserButton();
  ASSERT_NE(U, nullptr);
  EXPECT_EQ(U->Owner(), F->Nav);
  EXPECT_EQ(U->Navigator(), F->Nav);
  EXPECT_FALSE(U->Visible());
  EXPECT_EQ(U->Caption(), QStringLiteral("User Button"));
  EXPECT_EQ(U->Width(), 50);
  EXPECT_TRUE(U->Flat());
  EXPECT_EQ(U->Align(), alRight);
  EXPECT_FALSE(F->Nav->ConfirmDelete());
  F->Ready();
  EXPECT_EQ(U->Name(), QStringLiteral("DBNavigator1DkUserButton"));
  EXPECT_EQ(F->Nav->FindComponent(QStringLiteral("DBNavigator1DkUserButton")), U);
  EXPECT_EQ(F->Nav->Cursor(), crHandPoint);
  EXPECT_TRUE(F->Nav->ShowHint());
}

TEST(DkDBNavigator, ShowingTheUserButtonNarrowsTheOtherButtonsByItsWidth) {
  auto F = NewCard();
  F->Ready();
  F->Show();
  TDkDBNavigator *N = F->Nav;
  TUserSpeedButton *U = N->Dk_UserButton();
  ASSERT_TRUE(Testing::WaitFor([&] { return N->isVisible(); }));
  const auto Widths = [N] {
    int Sum = 0;
    for (int I = 0; I < NavButtonCount; ++I)
      Sum += N->Buttons(I)->width();
    return Sum;
  };
  EXPECT_EQ(Widths(), 300);
  EXPECT_EQ(N->Buttons(nbFirst)->width(), 30);

  U->SetVisible(true);
  EXPECT_EQ(U->Parent(), N);
  EXPECT_TRUE(U->isVisible());
  EXPECT_EQ(N->width(), 300);
  EXPECT_EQ(Widths(), 250);
  EXPECT_EQ(N->Buttons(nbRefresh)->geometry().right() + 1, U->geometry().left());
  Testing::Settle();
  SaveShot(F.get(), QStringLiteral("dkdbnavigator_userbutton.png"));

  U->SetVisible(false);
  EXPECT_EQ(U->Parent(), nullptr);
  EXPECT_EQ(Widths(), 300);

  // Remainder pixels are spread over the row, one extra at every other button here.
  N->SetAlign(alCustom);
  N->resize(305, 25);
  N->ArrangeButtons();
  QList<int> W;
  for (int I = 0; I < NavButtonCount; ++I)
    W << N->Buttons(I)->width();
  EXPECT_EQ(W, (QList<int>{30, 31, 30, 31, 30, 31, 30, 31, 30, 31}));
  // Hidden buttons wait beyond the others.
  N->SetVisibleButtons(NavBtn(nbFirst) | NavBtn(nbPrior) | NavBtn(nbNext) | NavBtn(nbLast));
  EXPECT_EQ(N->Buttons(nbLast)->geometry().right() + 1, 305);
  EXPECT_GT(N->Buttons(nbInsert)->geometry().left(), 305);
}

TEST(DkDBNavigator, WithoutTheCardModeTheButtonsAndActionsMoveInsideTheCardsDataset) {
  auto F = NewCard();
  auto T = Rows(3);
  F->Source->SetDataSet(T.get());
  // Card mode on, but without a key column: a plain navigator.
  F->Nav->SetDk_DsPriorNext(true);
  F->Nav->SetDk_Table(QStringLiteral("CARI"));
  TDkGenelCmp Genel;
  F->Nav->SetComponent(&Genel);
  QList<QPair<TObject *, TNavigateBtn>> Changes;
  F->Nav->Dk_PriorNextChange = [&](TObject *S, TNavigateBtn B) { Changes.append({S, B}); };
  F->Ready();
  EXPECT_FALSE(F->Nav->CardModeUsable());
  EXPECT_FALSE(F->Nav->Buttons(nbPrior)->isEnabled());
  F->Nav->Buttons(nbNext)->Click();
  EXPECT_EQ(T->RecNo(), 2);
  F->Nav->Buttons(nbLast)->Click();
  EXPECT_EQ(T->RecNo(), 3);
  EXPECT_FALSE(F->Nav->Buttons(nbNext)->isEnabled());
  F->PriorAct->Execute();
  EXPECT_EQ(T->RecNo(), 2);
  F->Nav->Buttons(nbFirst)->Click();
  EXPECT_EQ(T->RecNo(), 1);
  ASSERT_EQ(Changes.size(), 4);
  EXPECT_EQ(Changes[0].first, F->Nav->Buttons(nbNext));
  EXPECT_EQ(Changes[1].second, nbLast);
  EXPECT_EQ(Changes[2].first, F->PriorAct);
  EXPECT_EQ(Changes[2].second, nbPrior);
  EXPECT_EQ(Changes[3].second, nbFirst);
}

namespace {

// Card mode on a copy of the hotel database: CARI holds the keys 10, 20 and BigKey.
class DkDBNavigatorCard : public testing::Test {
protected:
  void SetUp() override {
    const QString Path = Testing::HotelDatabase(Testing::THotelDbLevel::Base);
    {
      auto Setup = OpenConnection(Path);
      for (qint64 K : {qint64(10), qint64(20), BigKey})
        Setup->ExecSQL(QStringLiteral("INSERT INTO CARI (BLKODU, ADI) VALUES (?, 'CARİ')"), {K});
    }
    Con = OpenConnection(Path);
    Trs = std::make_unique<TADTransaction>();
    Con->SetTransaction(Trs.get());
    Card = std::make_unique<TDkAdQuery>();
    Card->SetConnection(Con.get());
    Card->SetTransaction(Trs.get());
    Card->SQL()->SetText(QStringLiteral("SELECT BLKODU, ADI FROM CARI WHERE BLKODU = :BLKODU"));
    Genel.DataSetAcInt(Card.get(), {10});
    F = NewCard();
    F->Source->SetDataSet(Card.get());
    F->Nav->SetDk_DsPriorNext(true);
    F->Nav->SetDk_Table(QStringLiteral("CARI"));
    F->Nav->SetDk_BlKodu(QStringLiteral("BLKODU"));
    F->Nav->SetComponent(&Genel);
    F->Nav->Dk_PriorNextChange = [this](TObject *S, TNavigateBtn B) { Changes.append({S, B, Key()}); };
    F->Ready();
  }
  void TearDown() override {
    F.reset();
    Card.reset();
    Con.reset();
    Trs.reset();
  }
  qint64 Key() const { return Card->IsEmpty() ? 0 : Card->FieldByName(QStringLiteral("BLKODU"))->AsLargeInt(); }

  struct TChange {
    TObject *Sender;
    TNavigateBtn Button;
    qint64 KeyBefore;
  };
  std::unique_ptr<TDkAdConnection> Con;
  std::unique_ptr<TADTransaction> Trs;
  std::unique_ptr<TDkAdQuery> Card;
  TDkGenelCmp Genel;
  std::unique_ptr<TKartF> F;
  QList<TChange> Changes;
};

} // namespace

TEST_F(DkDBNavigatorCard, TheFourButtonsStayEnabledAndStepThroughTheTable) {
  TMessages Msg;
  TDkDBNavigator *N = F->Nav;
  ASSERT_TRUE(N->CardModeUsable());
  // The card's one-record query stands at its beginning and end: a plain navigator on it
  // has nowhere to go, ours keeps all four enabled.
  TDBNavigator Plain;
  Plain.SetDataSource(F->Source);
  EXPECT_FALSE(Plain.Buttons(nbPrior)->isEnabled());
  EXPECT_FALSE(Plain.Buttons(nbFirst)->isEnabled());
  EXPECT_TRUE(StepsEnabled(N));
  N->Buttons(nbPrior)->Click();
  EXPECT_EQ(Key(), 10);
  ASSERT_EQ(Msg.Texts, QStringList{QStringLiteral("Şu an ilk kayıttasınız.")});
  EXPECT_EQ(Msg.At.first(), N->Buttons(nbPrior));
  EXPECT_TRUE(StepsEnabled(N));

  N->Buttons(nbNext)->Click();
  EXPECT_EQ(Key(), 20);
  N->Buttons(nbLast)->Click();
  EXPECT_EQ(Key(), BigKey);
  EXPECT_TRUE(StepsEnabled(N));
  N->Buttons(nbFirst)->Click();
  EXPECT_EQ(Key(), 10);
  // Every step was announced first, with the key the card showed before it.
  ASSERT_EQ(Changes.size(), 4);
  EXPECT_EQ(Changes[1].Sender, N->Buttons(nbNext));
  EXPECT_EQ(Changes[1].KeyBefore, 10);
  EXPECT_EQ(Changes[2].Button, nbLast);
  EXPECT_EQ(Changes[2].KeyBefore, 20);
  EXPECT_EQ(Changes[3].KeyBefore, BigKey);

  // From the list the card was opened from (a list with an owner).
  TComponent ListForm;
  auto List = Rows(0);
  List->SetName(QStringLiteral("Liste"));
  ListForm.InsertComponent(List.get());
  for (qint64 K : {BigKey, qint64(20)})
    List->AppendRecord({K});
  List->First();
  N->SetFilterDs(List.get());
  N->Buttons(nbNext)->Click();
  EXPECT_EQ(Key(), 20);
  ListForm.RemoveComponent(List.get());
}

TEST_F(DkDBNavigatorCard, TheFormsNextActionAsAShortcutStepsAsTheNextButton) {
  F->Show();
  ASSERT_TRUE(Testing::WaitFor([&] { return F->isActiveWindow() || F->isVisible(); }));
  F->activateWindow();
  F->Nav->Buttons(nbNext)->Click();
  ASSERT_EQ(Key(), 20);
  Changes.clear();

  QTest::keyClick(F.get(), Qt::Key_PageDown, Qt::ControlModifier);
  EXPECT_EQ(Key(), BigKey);
  ASSERT_EQ(Changes.size(), 1);
  EXPECT_EQ(Changes[0].Sender, F->NextAct);
  EXPECT_EQ(Changes[0].Button, nbNext);
  QTest::keyClick(F.get(), Qt::Key_PageUp, Qt::ControlModifier);
  EXPECT_EQ(Key(), 20);
  EXPECT_EQ(Changes.size(), 2);

  // The next action at the end gives the end message at the next button, as the button does.
  TMessages Msg;
  F->Nav->Buttons(nbLast)->Click();
  QTest::keyClick(F.get(), Qt::Key_PageDown, Qt::ControlModifier);
  F->Nav->Buttons(nbNext)->Click();
  EXPECT_EQ(Key(), BigKey);
  EXPECT_EQ(Msg.Texts, (QStringList{QStringLiteral("Şu an son kayıttasınız."), QStringLiteral("Şu an son kayıttasınız.")}));
  EXPECT_EQ(Msg.At, (QList<QWidget *>{F->Nav->Buttons(nbNext), F->Nav->Buttons(nbNext)}));
}

TEST(DkDBNavigator, FreedActionsAreForgottenAndTakenOverHandlersGoBack) {
  auto F = NewCard();
  auto T = Rows(3);
  F->Source->SetDataSet(T.get());
  int OwnRuns = 0, DataChanges = 0;
  F->NextAct->OnExecute = [&](TObject *) { ++OwnRuns; };
  F->Source->OnDataChange = [&](TObject *, TField *) { ++DataChanges; };
  F->Ready();

  // A freed action leaves nothing behind: the buttons go on working.
  delete F->PriorAct;
  F->PriorAct = nullptr;
  EXPECT_EQ(F->Nav->Dk_PriorControl(), nullptr);
  F->Nav->Buttons(nbLast)->Click();
  F->Nav->Buttons(nbPrior)->Click();
  EXPECT_EQ(T->RecNo(), 2);
  // The data source's own handler still runs.
  EXPECT_GT(DataChanges, 0);

  // The navigator took the next action over; once it is gone, the action's own handler runs.
  F->NextAct->Execute();
  EXPECT_EQ(OwnRuns, 0);
  EXPECT_EQ(T->RecNo(), 3);
  // Replacing the action gives the old one its handler back.
  auto *Other = new TAction(F.get());
  F->Nav->SetDk_NextControl(Other);
  F->NextAct->Execute();
  EXPECT_EQ(OwnRuns, 1);
  F->Nav->SetDk_NextControl(F->NextAct);
  delete F->Nav;
  F->Nav = nullptr;
  F->NextAct->Execute();
  EXPECT_EQ(OwnRuns, 2);
  const int Before = DataChanges;
  T->Prior();
  EXPECT_EQ(DataChanges, Before + 1);
}

TEST(DkDBNavigator, AFormTranslatedWithALanguageFileGetsTheNavigatorsHintsTranslated) {
  const QString Lng = Testing::Home() + QStringLiteral("English.lng");
  {
    QFile L(Lng);
    ASSERT_TRUE(L.open(QIODevice::WriteOnly | QIODevice::Truncate));
    L.write(QStringLiteral("[English]\r\nÖnceki kayıt=Previous record\r\nSon kayıt=Last record\r\n").toUtf8());
  }
  auto F = NewCard();
  auto *Plain = new TDBNavigator(F.get());
  Plain->SetName(QStringLiteral("DBNavigator2"));
  Plain->SetParent(F.get());
  F->Ready();
  TFileSearch Trs;
  Trs.SetFilename(Lng);
  Trs.DilDosyasiYukle(F.get(), true);
  for (TDBNavigator *N : {static_cast<TDBNavigator *>(F->Nav), Plain}) {
    EXPECT_EQ(N->Hints().at(nbPrior), QStringLiteral("Previous record")) << N->Name().toStdString();
    EXPECT_EQ(N->Hints().at(nbLast), QStringLiteral("Last record"));
    EXPECT_EQ(N->Hints().at(nbNext), QStringLiteral("Sonraki kayıt"));
  }
  // Translated as the navigator's hint list (so that the original list comes back).
  auto *Rec = dynamic_cast<TFormTrsObject *>(F->FindComponent(QStringLiteral("TranslatedObject1")));
  ASSERT_NE(Rec, nullptr);
  int ListRecords = 0;
  for (int I = 0; I < Rec->Count(); ++I)
    if (Rec->Items(I).RefIsStrings && Rec->Items(I).RefPropInfo == QStringLiteral("Hints"))
      ++ListRecords;
  EXPECT_EQ(ListRecords, 4);
  Trs.ReLoadOrginal(F.get());
  EXPECT_EQ(Plain->Hints().at(nbPrior), QStringLiteral("Önceki kayıt"));
  EXPECT_EQ(F->Nav->Hints().at(nbLast), QStringLiteral("Son kayıt"));
}
