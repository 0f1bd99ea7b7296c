// Services that reach beyond one script run: the shared store, messages between the
// scripts of several hosts, one-shot timers, and form variables declared by directives.
#include "dklib/script/engine/ScriptEngine.h"
#include "dklib/script/host/DkPascalScriptU.h"
#include "dklib/script/host/DkScanDirectiveU.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "testing/EventLoop.h"

#include <gtest/gtest.h>

#include <memory>

using Script::TValue;

namespace {

// A host whose script can record texts through Rec.
struct THost {
  // Held by pointer so that a test can free the script host with reset() and still read Log, which
  // belongs to THost itself.
  std::unique_ptr<TDkPascalScript> Script = std::make_unique<TDkPascalScript>();
  QStringList Log;
  explicit THost(const QString &AID = QString()) {
    Script->SetUniqueID(AID);
    // Both lambdas capture this, so a THost has to stay at its address after construction. Moving
    // or copying one would leave Rec writing to the old object's Log.
    Script->OnScriptCompImport = [this](TObject *, Script::TScriptEngine &E) {
      E.AddRoutine(QStringLiteral("procedure Rec(S: string);"), [this](Script::TScriptArgs &A) {
        Log << A[0].AsString();
        return TValue();
      });
    };
  }
  void Compile(const QString &AText) {
    const TCompileResult R = Script->Compile(AText);
    // A failed ASSERT in a helper returns from the helper only. The calling test runs on, and its
    // later checks fail too, so read the first failure.
    ASSERT_TRUE(R.Compile) << R.HataMsg.toStdString() << "\n" << Script->ScriptText().toStdString();
  }
};

TEST(DkScriptServices, TheStoreKeepsOneEntryPerKeyAndNeverFreesItsObjects) {
  // The store is static and shared by the whole process. Entries left by another test would upset
  // the size check below.
  TDkPascalScript::GlobalStoreClear();
  THost H;
  TButton Kept;
  H.Script->AddVariableObject(QStringLiteral("Kept"), QStringLiteral("TObject"), &Kept);
  // The second add of 'oda' must return the index of the first and replace both parts of the
  // entry: 102 for 101 and Kept for nil. The integer key 7 lives beside the text key. The first
  // delete of 'oda' answers True and the second False, because the key is gone by then.
  H.Compile(QStringLiteral(
      "procedure Dene;\n"
      "var I, J: Integer;\n"
      "begin\n"
      "  I := GlobalStoreAdd('oda', 101, nil);\n"
      "  GlobalStoreAdd(7, 'yedi', nil);\n"
      "  J := GlobalStoreAdd('oda', 102, Kept);\n"
      "  if I = J then Rec('aynı sıra');\n"
      "  Rec(VarToStr(GlobalStoreGetValue('oda')));\n"
      "  if GlobalStoreGetObject('oda') = Kept then Rec('nesne');\n"
      "  if VarIsEmpty(GlobalStoreGetValue('yok')) and (GlobalStoreGetObject('yok') = nil) then Rec('boş');\n"
      "  if GlobalStoreDelete('oda') and not GlobalStoreDelete('oda') then Rec('silindi');\n"
      "  if not GlobalStoreExists('oda') and GlobalStoreExists(7) then Rec('var');\n"
      "end;\n"));
  H.Script->PSScript()->Call(QStringLiteral("Dene"));
  EXPECT_EQ(H.Log, (QStringList{QStringLiteral("aynı sıra"), QStringLiteral("102"), QStringLiteral("nesne"),
                                QStringLiteral("boş"), QStringLiteral("silindi"), QStringLiteral("var")}));
  // Two keys were added and one was deleted, which leaves the entry of key 7.
  EXPECT_EQ(TDkPascalScript::GlobalStore().size(), 1u);
  EXPECT_EQ(Kept.ClassName(), QStringLiteral("TButton")); // the deleted entry's object lives
  // The store outlives the host that filled it.
  H.Script.reset();
  EXPECT_EQ(TDkPascalScript::GlobalStoreGetValue(7), QVariant(QStringLiteral("yedi")));
  TDkPascalScript::GlobalStoreClear();
  EXPECT_FALSE(TDkPascalScript::GlobalStoreExists(7));
}

// Writes sender, message and parameter as one text, so a message from host B with parameter 5 is
// logged as "B:selam:5".
const char *const KReceiver = "procedure ScriptMessage(ASenderClassName: string; AMessage: string; AParam: Int64; AObject: TObject);\n"
                              "begin Rec(ASenderClassName + ':' + AMessage + ':' + IntToStr(AParam)); end;\n";

TEST(DkScriptServices, MessagesReachTheHostsNamedAndNeverTheSender) {
  // The identifiers differ in case on purpose: a script that sends to "A" has to find the host
  // named "a".
  THost A(QStringLiteral("a")), B(QStringLiteral("B")), C(QStringLiteral("c")), Deaf(QStringLiteral("d"));
  for (THost *H : {&A, &B, &C})
    H->Compile(QString::fromLatin1(KReceiver) +
               QStringLiteral("function Gonder(R: string): Integer; begin Result := SendScriptMessage(R, 'selam', 5, nil); end;\n"));
  Deaf.Compile(QStringLiteral("function Gonder(R: string): Integer; begin Result := SendScriptMessage(R, 'x', 0, nil); end;\n"));
  // Sends from inside the script of AFrom, so the script's own host is the sender. The result is
  // the number of hosts that received the message.
  const auto Send = [](THost &AFrom, const char *ATo) {
    return AFrom.Script->PSScript()->Call(QStringLiteral("Gonder"), {TValue(QLatin1String(ATo))}).AsInt();
  };
  struct TCase {
    const char *To;
    qint64 Count;
    QStringList A, C;
  };
  // Names match without regard to case but are not trimmed, so " A" reaches nobody. An empty name
  // goes to every host but the sender: from B that is A and C, hence 2, since Deaf declares no
  // ScriptMessage.
  for (const TCase &K : std::vector<TCase>{
           {"A", 1, {QStringLiteral("B:selam:5")}, {}},
           {"a", 1, {QStringLiteral("B:selam:5")}, {}},
           {" A", 0, {}, {}},
           {"Z", 0, {}, {}},
           {"", 2, {QStringLiteral("B:selam:5")}, {QStringLiteral("B:selam:5")}},
       }) {
    // The hosts live through all cases, so without clearing, a case would also see the messages of
    // the one before.
    A.Log.clear();
    B.Log.clear();
    C.Log.clear();
    EXPECT_EQ(Send(B, K.To), K.Count) << "'" << K.To << "'";
    EXPECT_EQ(A.Log, K.A) << "'" << K.To << "'";
    EXPECT_EQ(C.Log, K.C) << "'" << K.To << "'";
    EXPECT_TRUE(B.Log.isEmpty()) << "the sender heard itself";
  }
  // A host without ScriptMessage is not counted.
  EXPECT_EQ(Send(A, ""), 2);
}

TEST(DkScriptServices, ATimerFiresOnceAndAFreedHostsTimerNever) {
  THost H;
  H.Compile(QStringLiteral("procedure Zil; begin Rec('zil'); end;\n"
                           "procedure Kur(N: Integer); begin ExecTimerEvent(N, 'Zil'); end;\n"));
  // Both calls count as pending at once, the one of interval 0 included, which is why the count is
  // 2 before anything fires.
  H.Script->PSScript()->Call(QStringLiteral("Kur"), {TValue(0)});
  H.Script->PSScript()->Call(QStringLiteral("Kur"), {TValue(1000)});
  EXPECT_EQ(H.Script->PendingTimerCount(), 2);
  // The wait ends with the first log line. The limit is well above the interval of 1000, so a slow
  // machine does not fail the test.
  ASSERT_TRUE(Testing::WaitFor([&] { return !H.Log.isEmpty(); }, 4000));
  EXPECT_EQ(H.Log, QStringList{QStringLiteral("zil")});
  EXPECT_EQ(H.Script->PendingTimerCount(), 1); // the one of interval 0 never fires
  // A timer of an unknown procedure fires, calls nothing and is gone.
  H.Script->ExecTimerEvent(10, QStringLiteral("Yok"));
  // The count returns to 1 and not to 0, because the timer of interval 0 is still pending.
  ASSERT_TRUE(Testing::WaitFor([&] { return H.Script->PendingTimerCount() == 1; }));
  Testing::Settle();
  EXPECT_EQ(H.Log.size(), 1);

  // A host freed with a timer pending is never called.
  auto Other = std::make_unique<THost>();
  // Only Script is freed below. Other and its Log stay alive, so this pointer remains valid for
  // the last check.
  QStringList *OtherLog = &Other->Log;
  Other->Compile(QStringLiteral("procedure Zil; begin Rec('geç'); end;\n"));
  Other->Script->ExecTimerEvent(20, QStringLiteral("Zil"));
  // The event loop does not run between setting the timer and this reset, so the timer is
  // certainly still pending when its host goes.
  Other->Script.reset();
  H.Script->ExecTimerEvent(200, QStringLiteral("Zil")); // something to wait for past the freed one's tick
  // H already holds one line from the first timer, so the second "zil" brings the size to 2.
  ASSERT_TRUE(Testing::WaitFor([&] { return H.Log.size() == 2; }, 4000));
  EXPECT_TRUE(OtherLog->isEmpty());
}

TEST(DkScriptServices, TheScannerCollectsEachDistinctBlock) {
  struct TCase {
    const char *Text, *Result;
  };
  // The opening mark is matched without regard to case, but blocks are compared exactly, so "{$X
  // 1}" and "{$x 1}" both stay. A block ends at the first closing mark, and one without a closing
  // mark is dropped. Results are joined by CR LF with none at the end.
  for (const TCase &K : std::vector<TCase>{
           {"a {$X 1} b {$x 1} c", "{$X 1}\r\n{$x 1}"},
           {"{$x 1} {$x 1}", "{$x 1}"},
           {"{$X 1} {$x 2", "{$X 1}"},
           {"{$x", ""},
           {"yok", ""},
           {"{$X a}}{$X b}", "{$X a}\r\n{$X b}"},
       })
    EXPECT_EQ(ScanDirectives(QLatin1String(K.Text), QStringLiteral("{$x"), QStringLiteral("}")), QLatin1String(K.Result)) << K.Text;
}

TEST(DkScriptServices, FormVariablesAreDeclaredOnceAndFilledForTheirForm) {
  // A directive gives the form, the component, its type and optionally a variable name. Without
  // the fourth part the variable takes the component's name, as with Edit1.
  const QString Script = QStringLiteral(
      "var\n"
      "  {$CompFinder TForm1,Edit1,TEdit}\n"
      "  // {$CompFinder TForm1,Edit1,TEdit}\n"
      "  {$CompFinder Musteri,Edit2,TEdit,ed}\n"
      "  {$CompFinder TForm1,Yok,TEdit}\n"
      "  {$CompFinder TForm,Edit2,TEdit,e3}\n"
      "procedure Goster;\n"
      "begin\n"
      "  if edit1 <> nil then Rec('1:' + edit1.Text);\n"
      "  if ed <> nil then Rec('2:' + ed.Text);\n"
      "  if e3 <> nil then Rec('3:' + e3.Text);\n"
      "end;\n");
  THost H;
  H.Compile(Script);
  const QString Text = H.Script->ScriptText();
  EXPECT_EQ(Text.count(QLatin1String("edit1:tedit;")), 2); // the equal directive counts once, replaced twice
  EXPECT_TRUE(Text.contains(QLatin1String("ed:tedit;")));
  EXPECT_FALSE(Text.contains(QLatin1String("{$")));
  // Five directives, of which the first two are equal, leave four entries in the order of the
  // text: edit1, ed, yok, e3.
  ASSERT_EQ(H.Script->FDkFormVariableList.size(), 4u);
  EXPECT_EQ(H.Script->FDkFormVariableList[1]->VarName, QStringLiteral("ed"));
  EXPECT_EQ(H.Script->FDkFormVariableList[1]->ID, 2);
  // The generated assignment picks the variable by the entry's ID, so this number has to agree
  // with the ID checked above.
  EXPECT_TRUE(Text.contains(QLatin1String(" if (AIndex=2) then ed := tedit(AComponent);")));

  // A form matches by its name, by the name given or by its class name; a missing component
  // is skipped.
  TForm Form;
  // The names set here are what the second part of a directive refers to. No component is called
  // Yok, which makes the skipped case.
  auto *Edit1 = new TEdit(&Form);
  Edit1->SetName(QStringLiteral("Edit1"));
  Edit1->SetText(QStringLiteral("bir"));
  auto *Edit2 = new TEdit(&Form);
  Edit2->SetName(QStringLiteral("Edit2"));
  Edit2->SetText(QStringLiteral("iki"));
  struct TCase {
    QString FormName, CompName;
    QStringList Log;
  };
  // The name TForm1 fills edit1, while e3 is filled in all three cases through the class name
  // TForm. In the second case the passed name MUSTERI matches Musteri despite its case and fills
  // ed.
  for (const TCase &K : std::vector<TCase>{
           {QStringLiteral("TForm1"), QString(), {QStringLiteral("1:bir"), QStringLiteral("3:iki")}},
           {QStringLiteral("Form9"), QStringLiteral("MUSTERI"), {QStringLiteral("2:iki"), QStringLiteral("3:iki")}},
           {QStringLiteral("Form9"), QString(), {QStringLiteral("3:iki")}},
       }) {
    // Compiling again gives each case fresh variables. Otherwise edit1, filled in the first case,
    // could still be set in the next ones.
    H.Compile(Script);
    H.Log.clear();
    Form.SetName(K.FormName);
    EXPECT_EQ(H.Script->ComponentToGlobalVariable(&Form, K.CompName), &Form);
    H.Script->PSScript()->Call(QStringLiteral("Goster"));
    EXPECT_EQ(H.Log, K.Log) << K.FormName.toStdString() << "/" << K.CompName.toStdString();
  }
  // No directives: nothing declared, nothing called.
  H.Compile(QStringLiteral("procedure Goster; begin end;"));
  // The four entries of the previous compile must be gone, so the list is rebuilt by each compile
  // and not extended.
  EXPECT_TRUE(H.Script->FDkFormVariableList.empty());
  EXPECT_FALSE(H.Script->ScriptText().contains(QLatin1String("SetDkFormVaraible")));
}

} // namespace
