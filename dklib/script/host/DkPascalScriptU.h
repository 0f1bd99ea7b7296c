#pragma once
// TDkPascalScript: a non-visual component that lets a form compile and run a user's or an
// installer's script. The script is a list of declarations (variables, procedures,
// functions) without a main block; the host appends the empty main block, so compiling
// also sets the script's globals, and the script's procedures are then run as event
// handlers, by name or by the host window's queued calls.
//
// The host registers the program's classes through the class recorder, keeps host
// variables the script sees as globals and reports compile and run errors.
#include "dklib/core/general/DkMessagesU.h"
#include "dklib/script/engine/ScriptValue.h"
#include "dklib/script/host/DkPsClassesU.h"
#include "platform/rtl/Classes.h"
#include "platform/vcl/Component.h"
#include "platform/vcl/Messages.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

class TDkGenelCmp;

namespace Script {
class TScriptEngine;
struct TScriptArgs;
}

enum TVType { VtObject, VtString, VtInteger, VtInt64, VtExtended, VtPointer };

// One host variable. A VtPointer variable points at program memory the owner gives (no
// script can make one); its C++ type must be the one its base-type code names: 1 bool,
// 4 qint16, 6 int, 7 float, 8 and 9 double, 10 and 19 QString, 13 void*, 16 QVariant,
// 17 qint64.
struct TVariable {
  QString Name;
  TVType VariableType = VtString;
  QVariant DefValue;
  TObject *DefValueObject = nullptr;
  QString ObjectClassName;
  void *Data = nullptr;
  quint8 PointerDataType = 0;
};

enum TPSOpT { opConst, opVar, opProcedure, opFunction, opType };

// One entry of the debug catalogue (a script editor's completion list).
struct TPSOperation {
  TPSOpT OpType = opConst;
  QString ConstName, ConstType, FClassName, VarName, VarType, MethodName, MethodParams, ResultType;
};

// A typed script variable for a form's component, declared by a "{$CompFinder ...}"
// directive and filled by ComponentToGlobalVariable.
struct TDkFormVariable {
  QString FullText; // the directive as written
  QString FormName, CompName, VarName, CompClassName; // lower case, trimmed
  int ID = 0; // 1, 2, ... in the order found
};

// One entry of the store every host of the process shares; the object is never owned.
struct TGlobalStore {
  QVariant StoreKey, StoreValue;
  TObject *StoreObject = nullptr;
};

class TMyTimer;

struct TCompileResult {
  bool Compile = false;
  QString HataMsg;
  unsigned Pos = 0, Row = 0, Col = 0;
};

class TDkPascalScript : public TComponent {
public:
  using TScriptCompImport = std::function<void(TObject *Sender, Script::TScriptEngine &x)>;
  using TScriptExecImport = std::function<void(TObject *Sender, Script::TScriptEngine &se)>;
  using TPSOnExceptionAs = std::function<void(const QString &AExceptText)>;
  using TWMessageEvent = std::function<void(int AValue)>;

  explicit TDkPascalScript(TComponent *AOwner = nullptr);
  ~TDkPascalScript() override;
  QString ClassName() const override { return QStringLiteral("TDkPascalScript"); }

  TScriptCompImport OnScriptCompImport;
  TScriptExecImport OnScriptExecImport;
  Script::TScriptEngine *PSScript() const { return FPSScript.get(); }

  bool RegisterAllClass = false;
  bool DebugMode = false;
  TStringList *AllClassListHash() const { return FAllClassListHash.get(); }
  void SetAllClassListHash(const TStrings *AValue) { FAllClassListHash->Assign(AValue); }
  const QString &UniqueID() const { return FUniqueID; }
  void SetUniqueID(const QString &AValue); // stored with a-z raised to A-Z

  TPSOnExceptionAs OnException;
  HWND FHWnd = 0;
  TWMessageEvent WMessage;
  // The script's procedure ScriptMessage after a successful compile (a method value).
  Script::TValue ScriptMessage;

  std::vector<std::unique_ptr<TVariable>> FDefVariableList, FVariableList;
  std::vector<std::unique_ptr<TPSOperation>> FOperationList;
  std::vector<DkPsClasses::TClass> RegisterClassList;

  void SetComponent(TDkGenelCmp *ADkGenel, TComponent *ABaseComponent);
  TCompileResult Compile(const QString &AScript);
  // The text the engine compiled last (directives replaced, main block appended).
  const QString &ScriptText() const { return FScriptText; }

  TVariable *AddVariable(const QString &AName, TVType AType, const QVariant &ADefValue);
  TVariable *AddVariableObject(const QString &AName, const QString &AObjectClassName, TObject *ADefValue);
  TVariable *AddVariablePointer(const QString &AName, void *AData, quint8 APointerDataType);
  void ClearVariable();
  void DefaultVaraibleYukle();

  // The block a lParam 2 message carries in wParam: a script procedure called as a notify
  // event with the sender. The host keeps it until the message runs or the host is freed;
  // a wParam that is no block of this host is ignored.
  struct TCalcEventBlock {
    Script::TValue Method;
    TObject *Sender = nullptr;
  };
  TCalcEventBlock *NewCalcEventBlock(const Script::TValue &AMethod, TObject *ASender);

  // Every living host, in creation order.
  static QList<TDkPascalScript *> &List();

  // Event binding and dynamic calls. Nothing here raises: a failure leaves the handler as
  // it was, posts nothing or gives Unassigned.
  void SetEventMethod(TObject *AObject, const QString &AEventName, const QString &AMethod);
  TObject *ToolButtonAdd(TObject *AToolBar, const QString &AOnClickMethodName, const QString &ACaption);
  bool ExecNotifyEvent(TObject *AObject, const QString &AMethodName);
  // A new captured handler (the caller frees it): the handler AObject's event holds, or with
  // AObject nil the script procedure of that name; nil when there is no such event or
  // procedure.
  TObject *GetEvent(TObject *AObject, const QString &AMethodName);
  void RestoreEvent(TObject *ADkCalcHelperEvent);
  // Calls a captured handler, an object's event or public method, or with AObject nil the
  // script procedure AMethodName. An integer argument that is a live object handle arrives
  // as its object and the handle is freed. ExecEvent1 reads the result as the type kind
  // AReturnTypeKind (22: Boolean).
  Script::TValue ExecEvent(TObject *AObject, const QString &AMethodName, const std::vector<Script::TValue> &AParams);
  Script::TValue ExecEvent1(TObject *AObject, const QString &AMethodName, const std::vector<Script::TValue> &AParams,
                            int AReturnTypeKind);
  // Queues the script procedure as a notify event with ASender through the host window.
  void PostMessageCalcEvent(const QString &AEventName, TObject *ASender);

  // Objects and texts carried through scripts as integers: entries of tables of live
  // handles and cells, so an integer that is no entry gives nil or "".
  static qint64 _Pobject(TObject *AObject);
  static TObject *_PobjectToObj(qint64 AValue);
  static void _PobjectFree(qint64 AValue);
  static qint64 _Integer(TObject *AObject);
  static TObject *_IntegerToObject(qint64 AValue);
  static QString PCharToStr(qint64 AValue);
  static qint64 StrToPString(qint64 AMemAdress, const QString &AValue);
  static QString PStringToStr(qint64 AValue);
  static QString PStringToStrAndDispose(qint64 AValue);
  static void PDispose(qint64 AValue);
  static bool IsStringCell(qint64 AValue);

  // The shared store: keys compared as Variants, the first equal entry wins.
  static int GlobalStoreAdd(const QVariant &AKey, const QVariant &AValue, TObject *AObject);
  static QVariant GlobalStoreGetValue(const QVariant &AKey);
  static TObject *GlobalStoreGetObject(const QVariant &AKey);
  static bool GlobalStoreExists(const QVariant &AKey);
  static bool GlobalStoreDelete(const QVariant &AKey);
  static void GlobalStoreClear();
  static std::vector<TGlobalStore> &GlobalStore();

  // Delivers a message to the scripts of the other hosts whose UniqueID is the receiver's
  // name raised to upper case (every other host when it is blank); returns how many got it.
  int SendScriptMessage(const QString &AReceiverClassName, const QString &AMessage, int AParam, TObject *AObject);
  // Calls the script procedure AEventName once, AInterval milliseconds later (never for 0).
  // A host's pending timers are cancelled when it is freed.
  void ExecTimerEvent(int AInterval, const QString &AEventName);
  int PendingTimerCount() const { return static_cast<int>(FTimers.size()); }

  // The form variables of the last compile; ComponentToGlobalVariable fills those of the
  // form AComponent (matched by its name, by ACompName or by its class name).
  std::vector<std::unique_ptr<TDkFormVariable>> FDkFormVariableList;
  TComponent *ComponentToGlobalVariable(TComponent *AComponent, const QString &ACompName);

protected:
  void WndProc(TMessage &AMessage);

private:
  void CompImport(Script::TScriptEngine &E);
  void DeclareVariables(Script::TScriptEngine &E, const std::vector<std::unique_ptr<TVariable>> &AList);
  void BuildOperationList();
  void DeclareRoutines(Script::TScriptEngine &E);
  using TRoutineAdd = std::function<void(const QString &ADecl, std::function<Script::TValue(Script::TScriptArgs &)> AImpl)>;
  void AddLibraryRoutines(const TRoutineAdd &AAdd);
  TDkGenelCmp *DkGenel() const; // the host's core component, else the program's first
  void ProcessFormVariables(QString &AText);
  void TimerFired(TMyTimer *ATimer);
  Script::TValue DynamicCall(TObject *AObject, const QString &AMethodName, const std::vector<Script::TValue> &AParams,
                             int AReturnTypeKind);

  std::unique_ptr<Script::TScriptEngine> FPSScript;
  TDkGenelCmp *FDkGenel = nullptr;
  std::unique_ptr<TStringList> FAllClassListHash;
  QString FUniqueID;
  TComponentRef<TComponent> FBaseComponent{this};
  QString FScriptText;
  QSet<TCalcEventBlock *> FCalcBlocks;
  std::vector<TMyTimer *> FTimers;
};
