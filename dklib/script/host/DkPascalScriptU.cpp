/*
 * Hosts one script engine per TDkPascalScript object: it prepares a script's text, compiles and
 * runs it, and gives it routines, classes and variables of the program. Compile expands the
 * directives, closes the text with an empty main block and runs that block, and CompImport, hooked
 * to the engine in the constructor, makes the declarations. Afterwards script procedures are
 * looked up by name with GetMethod and called for events, timers, posted window messages and
 * messages from other hosts. The routines offered to scripts are first gathered in a table and
 * then declared in the order of one fixed list. The list of hosts, the shared store, the object
 * numbers and the string cells are static, so all hosts work on the same ones.
 */
#include "dklib/script/host/DkPascalScriptU.h"

#include "dklib/script/engine/ScriptEngine.h"
#include "dklib/script/engine/ScriptGraphics.h"
#include "dklib/script/host/DkEventPropsU.h"
#include "dklib/script/host/DkJSONScriptU.h"
#include "dklib/script/host/DkPSClassRecorderU.h"
#include "dklib/script/host/DkPsHelperU.h"
#include "dklib/script/host/DkScanDirectiveU.h"
#include "dklib/script/host/F_LogScrU.h"
#include "dklib/controls/grid/DKRXDBGridU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/general/DkGenelU.h"
#include "dklib/dkrapor/engine/DkQrControlsU.h"
#include "dklib/dkrapor/files/DkrpModelU.h"
#include "dklib/script/engine/ScriptClassList.h"
#include "platform/rtl/ProgramFolder.h"
#include "platform/db/ADConnection.h"
#include "platform/db/DataSet.h"
#include "platform/db/Fields.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"
#include "platform/vcl/Screen.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Clipbrd.h"
#include "platform/ui/Dialogs.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Contnrs.h"
#include "platform/vcl/Timer.h"
#include "platform/win/Shell.h"

#include <QCursor>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <QHash>
#include <QRandomGenerator>

using Script::TScriptEngine;
using Script::TValue;

namespace {

// DeclareVariables passes over a host variable with one of these names, whatever its letter case.
// QString::toUpper works in the C locale, so "dsinsert" becomes "DSINSERT" on a Turkish system too
// and the comparison holds there.
bool IsDataSetStateName(const QString &AName) {
  const QString U = AName.toUpper();
  return U == QLatin1String("DSEDIT") || U == QLatin1String("DSINSERT") || U == QLatin1String("DSBROWSE");
}

// The script type of a pointer variable by the engine's base-type code (its low seven bits).
QString PointerTypeName(quint8 ACode) {
  // The mask drops the top bit, so 0x86 and 0x06 both give 6 and "Integer". A code that is not
  // listed gives an empty name, which makes DeclareVariables leave the variable out without an
  // error.
  switch (ACode & 0x7F) {
  case 1: return QStringLiteral("Boolean");
  case 4: return QStringLiteral("SmallInt");
  case 6: return QStringLiteral("Integer");
  case 7: return QStringLiteral("Single");
  case 8: return QStringLiteral("Double");
  case 9: return QStringLiteral("Extended");
  case 10: return QStringLiteral("String");
  case 13: return QStringLiteral("Pointer");
  case 16: return QStringLiteral("Variant");
  case 17: return QStringLiteral("Int64");
  case 19: return QStringLiteral("WideString");
  default: return QString();
  }
}

// A folder of that name does not count, and an empty path gives false. A relative path is resolved
// against the current directory of the process, not against the program folder, so scripts write
// "{$FilePath}" in front where they mean the latter.
bool FileThere(const QString &APath) {
  const QFileInfo I(APath);
  return I.exists() && I.isFile();
}

// "{$FilePath}" becomes the program folder; each "{$fileexists(name)}" becomes true or false.
void ReplacePathDirectives(QString &AText) {
  // The folder has to be filled in before the search for "{$fileexists(" begins. In
  // "{$fileexists({$FilePath}/a.txt)}" the first "}" would otherwise be the one of the inner
  // directive, and the file name would be cut off there.
  AText.replace(QStringLiteral("{$FilePath}"), ProgramFolder(), Qt::CaseInsensitive);
  const QString Key = QStringLiteral("{$fileexists(");
  qsizetype Last = -1;
  for (;;) {
    const qsizetype At = AText.indexOf(Key, 0, Qt::CaseInsensitive);
    // A replaced directive leaves "true" or "false" at its old position, so the next hit lies
    // somewhere else. Meeting the same position again would mean that the last pass changed
    // nothing, and the loop ends instead of running for ever.
    if (At < 0 || At == Last)
      break;
    Last = At;
    const qsizetype End = AText.indexOf(u'}', At);
    if (End < 0)
      break; // a directive without "}" stays in the text
    const QString Directive = AText.mid(At, End - At + 1);
    const qsizetype Open = Directive.indexOf(u'(');
    const qsizetype Close = Directive.indexOf(u')', Open);
    // For "{$fileexists(a.txt)}" Open is 12 and Close is 18, so five characters from position 13
    // are taken: "a.txt". Without a ")" before the "}" the name stays empty, which FileThere
    // answers with false.
    const QString Name = Close < 0 ? QString() : Directive.mid(Open + 1, Close - Open - 1);
    // Replaces the equal directives in the whole text at once, so a file asked for in several
    // places is looked up a single time in this pass.
    AText.replace(Directive, FileThere(Name) ? QStringLiteral("true") : QStringLiteral("false"), Qt::CaseInsensitive);
  }
}

} // namespace

// A local static is created on first use, so a host built during static initialisation finds it
// ready. Hosts enter themselves in the constructor and leave in the destructor, which lets
// SendScriptMessage test by address whether a host still exists.
QList<TDkPascalScript *> &TDkPascalScript::List() {
  static QList<TDkPascalScript *> L;
  return L;
}

TDkPascalScript::TDkPascalScript(TComponent *AOwner)
    : TComponent(AOwner), FPSScript(std::make_unique<TScriptEngine>(true)), FAllClassListHash(std::make_unique<TStringList>()) {
  // The callbacks look at the host's own handlers when they run, not now, so OnScriptCompImport,
  // OnScriptExecImport and OnException may be assigned after construction. They hold a bare
  // pointer to the host, which works because the host owns the engine.
  FPSScript->OnCompImport = [this](TScriptEngine &E) { CompImport(E); };
  FPSScript->OnExecImport = [this](TScriptEngine &E) {
    if (OnScriptExecImport)
      OnScriptExecImport(this, E);
  };
  // Errors of event-driven runs arrive here as one text.
  FPSScript->OnException = [this](const QString &AText) {
    if (OnException)
      OnException(AText);
  };
  List().append(this);
  FHWnd = AllocateHWnd([this](TMessage &M) { WndProc(M); });
}

// A one-shot timer calling a script procedure of its host.
class TMyTimer : public TTimer {
public:
  // The procedure is looked up under this name when the timer fires, so a script compiled in the
  // meantime supplies the procedure.
  QString EventName;
};

// Timers and the message window go first, so that no tick or posted message can enter a host that
// is half taken down. Blocks still in FCalcBlocks belong to messages that were not delivered, and
// nobody else would free them. The reflection engine is released in the body because FPSScript is
// destroyed only after the body has ended.
TDkPascalScript::~TDkPascalScript() {
  for (TMyTimer *T : FTimers)
    delete T;
  FTimers.clear();
  DeallocateHWnd(FHWnd);
  for (TCalcEventBlock *B : std::as_const(FCalcBlocks))
    delete B;
  FCalcBlocks.clear();
  List().removeAll(this);
  DkPsHelper::ReleaseReflectionEngine(FPSScript.get());
}

// Raises only the letters a to z, so "Form1" becomes "FORM1" while "ş" stays as it is.
// SendScriptMessage folds the receiver's name in the same way and then compares exactly, so the
// two loops have to stay alike.
void TDkPascalScript::SetUniqueID(const QString &AValue) {
  QString S = AValue;
  for (QChar &C : S)
    if (C >= u'a' && C <= u'z')
      C = QChar(C.unicode() - 'a' + 'A');
  FUniqueID = S;
}

// ABaseComponent is deleted by WndProc when a message with LParam 1 arrives, so whoever passes it
// must expect that. A nil ADkGenel makes the routines fall back on gDkGenelCmp.
void TDkPascalScript::SetComponent(TDkGenelCmp *ADkGenel, TComponent *ABaseComponent) {
  FDkGenel = ADkGenel;
  FBaseComponent = ABaseComponent;
}

// The entry is held by a unique_ptr, so the returned pointer stays valid while the list grows,
// until ClearVariable frees it. The list is read in CompImport: a variable added later is not
// declared before the next import. Duplicate names are not looked for here.
TVariable *TDkPascalScript::AddVariable(const QString &AName, TVType AType, const QVariant &ADefValue) {
  auto V = std::make_unique<TVariable>();
  V->Name = AName;
  V->VariableType = AType;
  V->DefValue = ADefValue;
  FVariableList.push_back(std::move(V));
  return FVariableList.back().get();
}

// The class name has to be known to the engine by the time the variables are declared. Otherwise
// DeclareVariables drops the variable silently, and a script that uses it fails to compile.
TVariable *TDkPascalScript::AddVariableObject(const QString &AName, const QString &AObjectClassName, TObject *ADefValue) {
  TVariable *V = AddVariable(AName, VtObject, QVariant());
  V->ObjectClassName = AObjectClassName;
  V->DefValueObject = ADefValue;
  return V;
}

// AData is handed on as an address and not read here, so it has to point to a value of the type
// APointerDataType stands for. A nil address or a code that PointerTypeName does not list means
// the variable is not declared.
TVariable *TDkPascalScript::AddVariablePointer(const QString &AName, void *AData, quint8 APointerDataType) {
  TVariable *V = AddVariable(AName, VtPointer, QVariant());
  V->Data = AData;
  V->PointerDataType = APointerDataType;
  return V;
}

void TDkPascalScript::ClearVariable() { FVariableList.clear(); }

// Leaves the default list empty. Compile calls it before each import, so entries from an earlier
// compile are not declared again.
void TDkPascalScript::DefaultVaraibleYukle() { FDefVariableList.clear(); }

// Entering the block in FCalcBlocks is what lets WndProc recognise it later and the destructor
// free it when its message was not delivered. Whoever takes a block out of the set has to delete
// it.
TDkPascalScript::TCalcEventBlock *TDkPascalScript::NewCalcEventBlock(const TValue &AMethod, TObject *ASender) {
  auto *B = new TCalcEventBlock{AMethod, ASender};
  FCalcBlocks.insert(B);
  return B;
}

// LParam selects the action and with it the meaning of WParam: for 3 it is a number for the
// WMessage handler, for 2 the address of a TCalcEventBlock, and for 1 it is not read.
void TDkPascalScript::WndProc(TMessage &AMessage) {
  if (AMessage.Msg != WM_OZELISLEMLER)
    return;
  if (AMessage.LParam == 3 && WMessage)
    WMessage(static_cast<int>(AMessage.WParam));
  if (AMessage.LParam == 1 && FBaseComponent) {
    TComponent *C = FBaseComponent;
    // The field is cleared before the delete, so a second request, or a message handled while the
    // component is being destroyed, finds nil and does not delete it twice.
    FBaseComponent = nullptr;
    delete C;
  }
  if (AMessage.LParam == 2) {
    auto *B = reinterpret_cast<TCalcEventBlock *>(AMessage.WParam);
    // The address is checked against the set before it is used. A number that is no waiting block,
    // or a block already handled, ends here without being dereferenced.
    if (!FCalcBlocks.remove(B))
      return;
    std::unique_ptr<TCalcEventBlock> Owned(B); // released also when the call raises
    std::vector<TValue> Args{TValue(B->Sender)};
    TScriptEngine::CallEvent(B->Method, Args);
  }
}

// Runs once for the host's list and once for the default list. It works in list order, and entries
// that cannot be declared are skipped so that the remaining ones still reach the script.
void TDkPascalScript::DeclareVariables(TScriptEngine &E, const std::vector<std::unique_ptr<TVariable>> &AList) {
  for (const auto &V : AList) {
    if (IsDataSetStateName(V->Name))
      continue;
    switch (V->VariableType) {
    case VtString: E.AddVariable(V->Name, QStringLiteral("String"), TValue(V->DefValue.toString())); break;
    // QVariant's conversions do not raise: a default that is missing or cannot be read as a number
    // gives 0, and in the string case an empty text.
    case VtInteger: E.AddVariable(V->Name, QStringLiteral("Integer"), TValue(V->DefValue.toInt())); break;
    case VtInt64: E.AddVariable(V->Name, QStringLiteral("Int64"), TValue(qint64(V->DefValue.toLongLong()))); break;
    case VtExtended: E.AddVariable(V->Name, QStringLiteral("Extended"), TValue(V->DefValue.toDouble())); break;
    case VtPointer:
      // The script variable is tied to the host's address, unlike the cases above, which pass a
      // value. That is why both the type name and the address are needed.
      if (const QString T = PointerTypeName(V->PointerDataType); !T.isEmpty() && V->Data)
        E.AddHostVariable(V->Name, T, V->Data);
      break;
    case VtObject:
      if (E.KnowsType(V->ObjectClassName))
        E.AddVariable(V->Name, V->ObjectClassName, TValue(V->DefValueObject));
      break;
    }
  }
}

// The order matters because later declarations name earlier ones: types and classes come first,
// then the routines that take them as parameters, then the owner's own import handler, and last
// the variables, whose class has to be known by then.
void TDkPascalScript::CompImport(TScriptEngine &E) {
  // 1, 3: the date and time routines, graphics constants and the standard classes come
  // with the engine's own imports; the JSON tree is added to them.
  SIRegister_JSON(E);
  // With RegisterAllClass off the engine gets the base block and the classes of RegisterClassList,
  // nothing more from the class catalogue. The class list is passed on as it stands, so with
  // DebugMode off it has to hold hashes, as a successful debug compile leaves them.
  if (RegisterAllClass)
    DkPSClassRecorder::RegisterAllClassesComp(E, FAllClassListHash->ToStringList(), DebugMode);
  else
    DkPSClassRecorder::RegisterBaseDeclarations(E);
  for (const DkPsClasses::TClass &C : RegisterClassList)
    DkPSClassRecorder::RegisterClassComp(E, C, false);
  if (RegisterAllClass)
    DkPSClassRecorder::RegisterDataTypes(E);
  // No routine may be imported from a library: scripts run no native code.
  DeclareRoutines(E);
  if (OnScriptCompImport)
    OnScriptCompImport(this, E);
  // The host variables, then the default ones.
  DeclareVariables(E, FVariableList);
  DeclareVariables(E, FDefVariableList);
  // Done last, when the engine has its complete set of declarations. The destructor undoes it with
  // ReleaseReflectionEngine.
  DkPsHelper::SetReflectionEngine(&E);
}

// Goes over the same symbol list four times, so the result is grouped as routines, constants,
// variables and types, with the engine's order kept inside each group. Compile calls it in debug
// mode once the script has compiled, even if the main block then fails.
void TDkPascalScript::BuildOperationList() {
  FOperationList.clear();
  const std::vector<Script::TScriptSymbol> Symbols = FPSScript->Symbols();
  const auto Add = [this](TPSOpT AType) {
    FOperationList.push_back(std::make_unique<TPSOperation>());
    FOperationList.back()->OpType = AType;
    return FOperationList.back().get();
  };
  for (const Script::TScriptSymbol &S : Symbols)
    if (S.Kind == Script::TScriptSymbol::Routine) {
      // A routine without a result type is a procedure. The type name is the only thing that tells
      // the two apart here.
      TPSOperation *O = Add(S.TypeName.isEmpty() ? opProcedure : opFunction);
      O->MethodName = S.Name;
      O->MethodParams = S.Params;
      O->ResultType = S.TypeName;
    }
  for (const Script::TScriptSymbol &S : Symbols)
    if (S.Kind == Script::TScriptSymbol::Constant) {
      TPSOperation *O = Add(opConst);
      O->ConstName = S.Name;
      O->ConstType = S.TypeName;
    }
  for (const Script::TScriptSymbol &S : Symbols)
    if (S.Kind == Script::TScriptSymbol::Variable) {
      TPSOperation *O = Add(opVar);
      O->VarName = S.Name;
      O->VarType = S.TypeName;
    }
  for (const Script::TScriptSymbol &S : Symbols)
    if (S.Kind == Script::TScriptSymbol::Type)
      Add(opType)->FClassName = S.Name;
}

// Compile is set to true only after both the compile and the run of the main block have succeeded.
// When the switch file exists, the result goes back with no message set, so a caller that shows
// HataMsg has nothing to show in that case. The script text must bring declarations only, since
// the main block is appended here.
TCompileResult TDkPascalScript::Compile(const QString &AScript) {
  TCompileResult R;
  // 1. The switch file stops every compile.
  if (FileThere(FindFileIgnoringCase(ProgramFolder(), QStringLiteral("notcompile.txt"))))
    return R;
  // 2-3. A fresh default list; the text.
  DefaultVaraibleYukle();
  // The directives are worked off on a copy and before the main block is appended:
  // ProcessFormVariables adds a procedure at the end of the text, and in Pascal nothing after the
  // closing "END." belongs to the program.
  QString Text = AScript;
  // 4. Path directives.
  ReplacePathDirectives(Text);
  // 5. Form-variable directives.
  ProcessFormVariables(Text);
  // 6. The empty main block.
  Text += QStringLiteral("\r\nBEGIN\r\nEND.");
  // The expanded text is kept, and it is the one the compiler sees. Pos, Row and Col of an error
  // therefore refer to this text and can differ from places in AScript, for example behind a
  // "{$FilePath}" that became a longer path.
  FScriptText = Text;
  // 7. No script messages until the new script is in.
  ScriptMessage = TValue();
  // 8. Compile; the errors in message order, the place of the last.
  if (!FPSScript->Compile(Text)) {
    QStringList Lines;
    for (const Script::TScriptMessage &M : FPSScript->Messages()) {
      // Only errors go into the message. Hints and other kinds are passed over, and they do not
      // move the reported position either.
      if (M.Kind != Script::TMessageKind::Error)
        continue;
      Lines << M.FullText();
      R.Pos = static_cast<unsigned>(M.Pos);
      R.Row = static_cast<unsigned>(M.Row);
      R.Col = static_cast<unsigned>(M.Col);
    }
    R.HataMsg = Lines.join(QStringLiteral("\r\n"));
    return R;
  }
  if (DebugMode)
    BuildOperationList();
  // 9. The main block sets the globals.
  if (!FPSScript->Run()) {
    // No position is set for a runtime error. ScriptMessage was cleared above and is not bound on
    // this path, so SendScriptMessage passes this host over until a later compile succeeds.
    R.HataMsg = FPSScript->RuntimeError().Text;
    return R;
  }
  // 10. Success; in debug mode the listed class names become their hashes.
  R.Compile = true;
  // Runs from the end because Delete moves the later entries down. With three entries, deleting
  // number 1 puts the old number 2 in its place, which has been handled already. Names whose hash
  // belongs to no known class are dropped.
  if (DebugMode)
    for (int I = FAllClassListHash->Count() - 1; I >= 0; --I) {
      const int H = DkPsClasses::DkNameHash(FAllClassListHash->Strings(I).trimmed());
      if (Script::FindClassByHash(H))
        FAllClassListHash->SetStrings(I, QString::number(H));
      else
        FAllClassListHash->Delete(I);
    }
  // 11. The script's ScriptMessage procedure receives the host's messages.
  ScriptMessage = FPSScript->GetMethod(QStringLiteral("ScriptMessage"));
  return R;
}

// ---------------------------------------------------------------------------------------
// Event binding and dynamic calls

namespace {

using DkPsHelper::TDkCalcHelperEvent;
using DkPsHelper::TToIntClass;

// The routines scripts see, in the order they are declared.
const char *const KRoutineOrder[] = {
    "GetParentForm", "Min", "Max", "Ceil", "Floor", "Frac", "Exp", "Int", "Power", "Sqrt", "IfThen",
    "IfThenStr", "SayiYuvarla", "Abort", "SetPropValue", "GetPropValue", "SetEventMethod", "QueryCreate",
    "SQLCalistir1", "StringsVeriAktar", "GetServerDate", "SQLCalistirScr", "TrsCommitA", "ExecProc", "DkFrac",
    "SQLSayiCevir", "IsNumeric", "KesisenSureInt", "KesisenSureExt", "DkIfThenV", "WebTo", "MailTo",
    "SetFocus", "ShellExec", "ShellExec2", "ShellExecAndWait", "ShellExecAndWait2", "Random", "RandomRange",
    "Randomize", "GetMachine", "NumaraUret", "AnalizGunBul", "FUPEng", "StringSaveToFile", "PanelFormGoster",
    "SayiyiYaziyaCevir", "SayiyiYaziyaCevirEng", "SureyiYaziyaCevir", "AnalizGunBulDB", "DkUpperCase",
    "MadSifrele", "MadSifreCoz", "YetkilimiFunc", "_", "AdSoyadAyir", "CheckTCNoA", "ProgramDizini",
    "DataDizini", "WindowsTempDizini", "TempDizini", "TempFileDizini", "IniDizini", "UtilsDizini",
    "FormAyarDizini", "KisayolDizini", "RaporDizini", "GridDizini", "RaporIniDizini", "DefDizaynDizini",
    "MesajBilgi", "MesajBilgiExit", "MesajYESNO", "CepTelKontrol", "CepTelHarfDuzelt", "MessageBox",
    "OtomatikSMSGonder", "FFormTemizle", "FFormSQLKodAktar", "FFormFiltreBasla", "FFormFiltreBitir",
    "GetValueItems", "NewKodu", "YetkiKontrol", "ToolButtonAdd", "ExecNotifyEvent", "ExecEvent", "ExecEvent1",
    "GetEvent", "CreateField", "_Pobject", "_PobjectToObj", "_PobjectFree", "_Integer", "_IntegerToObject",
    "DkIn", "GriddeAlanBulCol", "Clipboard", "CollItem", "Base64Decode", "Base64Encode", "Helper",
    "SendScriptMessage", "SendMessage", "PostMessage", "FreeAndNil", "TrsCommitB", "TrsCommitScr",
    "TrsRollbackA", "NewKoduField", "GetActiveMonitorNumber", "GridColumnsCreate", "DataSetAcInt",
    "StringToLineText", "FieldHassAyarla", "FieldHassAyarla1", "GlobalStoreExists", "GlobalStoreGetValue",
    "GlobalStoreGetObject", "GlobalStoreDelete", "GlobalStoreAdd", "GlobalStoreClear",
    "ComponentToGlobalVariable", "YearOf", "MonthOf", "WeekOf", "DayOf", "HourOf", "MinuteOf", "SecondOf",
    "MilliSecondOf", "FreeMessageBaseComponent", "PostMessageCalcEvent", "VarArrayOf", "FindWindowMessage",
    "Handle", "PCharToStr", "CopyDirectory", "MoveDirectory", "DeleteDirectory", "PathExtractPathDepth",
    "PathGetDepth", "ExecTimerEvent", "RestoreEvent", "TextToShortCut", "FileCopy", "GetTickCount",
    "GridColumnAdd", "GetFindForm", "ExecSQL", "FindClassToCompList", "DataSetClone", "OrdToChar",
    "PStringToStr", "PStringToStrAndDispose", "PDispose", "StrToPString", "AddLogScr", "Point",
    "BarcodePaintQrImage",
};

// The result read as a type kind; 22 (one past the last kind) stands for Boolean.
TValue AsTypeKind(const TValue &AValue, int AKind) {
  // Only script procedures called by DynamicCall pass through here. A kind not listed, such as the
  // tkVariant that ExecEvent asks for, returns the value unchanged. An enumeration is read as a
  // Boolean, the same as kind 22.
  switch (AKind) {
  case DkPsClasses::tkEnumeration:
  case 22: return TValue(AValue.AsBool());
  case DkPsClasses::tkInteger:
  case DkPsClasses::tkInt64: return TValue(AValue.AsInt());
  case DkPsClasses::tkFloat: return TValue(AValue.AsFloat());
  case DkPsClasses::tkChar:
  case DkPsClasses::tkString:
  case DkPsClasses::tkWChar:
  case DkPsClasses::tkLString:
  case DkPsClasses::tkWString:
  case DkPsClasses::tkUString: return TValue(AValue.AsString());
  case DkPsClasses::tkClass: return TValue(AValue.AsObject());
  default: return AValue;
  }
}

// The live captured handler behind an object, nil for any other object.
TDkCalcHelperEvent *CapturedEvent(TObject *AObject) { return dynamic_cast<TDkCalcHelperEvent *>(AObject); }

// Numbers of objects handed to scripts by _Integer, and the string cells.
QHash<qint64, TObject *> &ObjectNumbers() {
  // Shared by all hosts, so a number obtained in one script can be turned back into its object in
  // another. Nothing in this code takes entries out, and _Integer relies on that when it derives
  // the next number from the size.
  static QHash<qint64, TObject *> H;
  return H;
}
QHash<qint64, QString> &StringCells() {
  // Also shared by all hosts. A cell stands for a string in memory that scripts address by number;
  // no real address is involved, so an unknown number simply finds nothing.
  static QHash<qint64, QString> H;
  return H;
}

} // namespace

// An empty name, a nil object or a procedure the script does not have leaves the event as it was,
// and exceptions end here as well. Callers get no sign of failure.
void TDkPascalScript::SetEventMethod(TObject *AObject, const QString &AEventName, const QString &AMethod) {
  try {
    if (!AObject || AEventName.trimmed().isEmpty() || AMethod.trimmed().isEmpty())
      return;
    const TValue M = FPSScript->GetMethod(AMethod.trimmed());
    if (M.Kind != TValue::vMethod)
      return;
    // An event of the plain notify type is reached directly, and the script method is wrapped in a
    // handler that takes the sender. Events with other parameters are set through the engine's
    // property access, which takes the method value itself.
    if (TNotifyEvent *Slot = DkEventProps::FindNotifyEvent(AObject, AEventName))
      *Slot = TScriptEngine::NotifyEvent(M);
    else
      FPSScript->SetProperty(AObject, AEventName.trimmed(), M);
  } catch (...) {
  }
}

// The tool bar is passed as the button's owner and made its parent. The click handler is set by
// SetEventMethod, so a procedure name the script does not have still gives a button, just without
// a handler. An object that is no tool bar gives nil.
TObject *TDkPascalScript::ToolButtonAdd(TObject *AToolBar, const QString &AOnClickMethodName, const QString &ACaption) {
  auto *Bar = dynamic_cast<TToolBar *>(AToolBar);
  if (!Bar)
    return nullptr;
  auto *B = new TToolButton(Bar);
  B->SetParent(Bar);
  B->SetCaption(ACaption);
  if (!AOnClickMethodName.trimmed().isEmpty())
    SetEventMethod(B, QStringLiteral("OnClick"), AOnClickMethodName);
  return B;
}

// AMethodName names the event of the object, not a script procedure. True means that the object
// has such an event, even when no handler is assigned; false means there is none. The handler
// receives this host as its sender.
bool TDkPascalScript::ExecNotifyEvent(TObject *AObject, const QString &AMethodName) {
  TNotifyEvent *Slot = DkEventProps::FindNotifyEvent(AObject, AMethodName);
  if (!Slot)
    return false;
  if (*Slot) {
    const TNotifyEvent Handler = *Slot; // the handler may replace itself
    Handler(this);
  }
  return true;
}

// Captures a handler so that a script can replace it, call the old one with ExecEvent and put it
// back with RestoreEvent. With an object it copies what the event holds now, even if that is
// empty; without one it captures the script procedure of that name. The result is released from
// its unique_ptr, so the caller has to free it.
TObject *TDkPascalScript::GetEvent(TObject *AObject, const QString &AMethodName) {
  auto E = std::make_unique<TDkCalcHelperEvent>();
  E->Obj = AObject;
  E->HType = DkPsHelper::vtMethod;
  E->MName = AMethodName;
  if (AObject) {
    TNotifyEvent *Slot = DkEventProps::FindNotifyEvent(AObject, AMethodName);
    if (!Slot)
      return nullptr;
    E->Handler = *Slot;
  } else {
    E->Method = FPSScript->GetMethod(AMethodName.trimmed());
    if (E->Method.Kind != TValue::vMethod)
      return nullptr;
  }
  return E.release();
}

void TDkPascalScript::RestoreEvent(TObject *ADkCalcHelperEvent) {
  TDkCalcHelperEvent *E = CapturedEvent(ADkCalcHelperEvent);
  if (!E)
    return;
  // Puts back the captured handler, else the captured script method, else an empty handler. An
  // event that was empty when it was captured therefore becomes empty again. The capture itself is
  // not freed and can be used once more.
  if (TNotifyEvent *Slot = DkEventProps::FindNotifyEvent(E->Obj, E->MName))
    *Slot = E->Handler ? E->Handler : E->Method.Kind == TValue::vMethod ? TScriptEngine::NotifyEvent(E->Method) : TNotifyEvent();
}

// Asks for tkVariant, which AsTypeKind leaves alone, so the script procedure's result comes back
// in the type it already has.
TValue TDkPascalScript::ExecEvent(TObject *AObject, const QString &AMethodName, const std::vector<TValue> &AParams) {
  return DynamicCall(AObject, AMethodName, AParams, DkPsClasses::tkVariant);
}

TValue TDkPascalScript::ExecEvent1(TObject *AObject, const QString &AMethodName, const std::vector<TValue> &AParams,
                                   int AReturnTypeKind) {
  return DynamicCall(AObject, AMethodName, AParams, AReturnTypeKind);
}

// Looks for something to call in a fixed order: a captured handler, the event of the object, a
// public method of the object and, without an object, a script procedure. When nothing fits or an
// exception is raised, the result is an empty value, so a caller cannot tell a failed call from
// one without a result.
TValue TDkPascalScript::DynamicCall(TObject *AObject, const QString &AMethodName, const std::vector<TValue> &AParams,
                                    int AReturnTypeKind) {
  TValue Result;
  try {
    // 1. The arguments; a live object handle becomes its object (or pointer) and is freed.
    std::vector<TValue> Args;
    Args.reserve(AParams.size());
    for (const TValue &P : AParams) {
      // Only integers can be handles. One that FromHandle does not recognise, such as a plain 5,
      // is passed on as the number it is.
      TToIntClass *H = P.Kind == TValue::vInt ? TToIntClass::FromHandle(P.I) : nullptr;
      if (!H) {
        Args.push_back(P);
        continue;
      }
      // The wrapper is deleted as soon as its content has become an argument, so a number from
      // _Pobject serves for one call. Owned also frees it when storing the argument raises.
      std::unique_ptr<TToIntClass> Owned(H);
      Args.push_back(H->DataType == DkPsHelper::achDTObject ? TValue(H->ObjectData)
                                                            : TValue(qint64(reinterpret_cast<intptr_t>(H->PointerData))));
    }
    // Handlers of the notify type take just a sender. They get the first argument as an object, or
    // nil without arguments, and the other arguments are not passed to them.
    TObject *Sender = Args.empty() ? nullptr : Args.front().AsObject();
    // 2. A captured handler: its own method, else its member by name.
    TObject *Target = AObject;
    QString Name = AMethodName.trimmed();
    // GetEvent fills either Method or Handler. If the event was empty when captured, both are
    // empty, and the call goes on with the object and event name of the capture, so it reaches
    // whatever that event holds now.
    if (TDkCalcHelperEvent *E = CapturedEvent(AObject)) {
      if (E->Method.Kind == TValue::vMethod) {
        TScriptEngine::CallEvent(E->Method, Args); // captured without a result type
        return Result;
      }
      if (E->Handler) {
        const TNotifyEvent Handler = E->Handler;
        Handler(Sender);
        return Result;
      }
      Target = E->Obj;
      Name = E->MName;
      if (!Target)
        return Result;
    }
    // 3. An object: the handler its event holds (no result), else its public method.
    if (Target) {
      // An event found under the name settles the matter even when it is empty: the call then does
      // nothing, and no method of the same name is tried.
      if (TNotifyEvent *Slot = DkEventProps::FindNotifyEvent(Target, Name)) {
        if (*Slot) {
          const TNotifyEvent Handler = *Slot;
          Handler(Sender);
        }
        return Result;
      }
      TValue R;
      if (DkPsHelper::CallMethod(Target, Name, Args, R))
        Result = R;
      return Result;
    }
    // 4. No object: the script procedure, its result read as the kind asked for.
    const TValue M = FPSScript->GetMethod(Name);
    if (M.Kind != TValue::vMethod)
      return Result;
    const TValue R = TScriptEngine::CallEvent(M, Args);
    Result = AsTypeKind(R, AReturnTypeKind);
  } catch (...) {
  }
  return Result;
}

// The procedure is looked up now but runs later from the message loop, after the calling script
// has returned. An unknown name posts nothing. ASender is kept as a bare pointer, so the object
// has to live until the message has been handled.
void TDkPascalScript::PostMessageCalcEvent(const QString &AEventName, TObject *ASender) {
  try {
    if (AEventName.trimmed().isEmpty())
      return;
    const TValue M = FPSScript->GetMethod(AEventName.trimmed());
    if (M.Kind != TValue::vMethod)
      return;
    TCalcEventBlock *B = NewCalcEventBlock(M, ASender);
    PostMessage(FHWnd, WM_OZELISLEMLER, reinterpret_cast<WPARAM>(B), 2);
  } catch (...) {
  }
}

// Makes a new wrapper on each call, so two calls for the same object give two handles that have to
// be released separately, by _PobjectFree or by passing them as a parameter to ExecEvent or
// ExecEvent1.
qint64 TDkPascalScript::_Pobject(TObject *AObject) {
  auto *H = new TToIntClass;
  H->DataType = DkPsHelper::achDTObject;
  H->ObjectData = AObject;
  return H->Handle();
}

// Reading does not use the handle up. A number that is no handle, or a handle that holds a pointer
// instead of an object, gives nil.
TObject *TDkPascalScript::_PobjectToObj(qint64 AValue) {
  TToIntClass *H = TToIntClass::FromHandle(AValue);
  return H && H->DataType == DkPsHelper::achDTObject ? H->ObjectData : nullptr;
}

// FromHandle gives nil for a number it does not recognise, and deleting nil does nothing, so such
// a number has no effect.
void TDkPascalScript::_PobjectFree(qint64 AValue) { delete TToIntClass::FromHandle(AValue); }

// An object keeps its number for the run of the program; numbers start far above the
// small integers scripts pass as values.
qint64 TDkPascalScript::_Integer(TObject *AObject) {
  // Nil is given 0, which lies outside the range of issued numbers, so _IntegerToObject turns it
  // back into nil.
  if (!AObject)
    return 0;
  QHash<qint64, TObject *> &H = ObjectNumbers();
  // The search by value keeps the number of an object the same however often it is asked for. Its
  // cost grows with the count of objects numbered so far.
  for (auto I = H.cbegin(); I != H.cend(); ++I)
    if (I.value() == AObject)
      return I.key();
  // The first object gets 0x5C000000, which is 1543503872, the next one 1543503873. These values
  // fit a signed 32-bit integer. The size works as a counter only as long as no entry is removed.
  const qint64 N = 0x5C000000 + H.size();
  H.insert(N, AObject);
  return N;
}

TObject *TDkPascalScript::_IntegerToObject(qint64 AValue) { return ObjectNumbers().value(AValue, nullptr); }

// Reads a cell the way a C string is read, up to the first zero character: a cell with "AB", a
// zero and "C" gives "AB". PStringToStr returns the same cell in full.
QString TDkPascalScript::PCharToStr(qint64 AValue) {
  const QString S = StringCells().value(AValue);
  const qsizetype End = S.indexOf(QChar(0));
  return End < 0 ? S : S.left(End);
}

qint64 TDkPascalScript::StrToPString(qint64 AMemAdress, const QString &AValue) {
  static qint64 Next = 0x5B000000;
  qint64 Cell = AMemAdress;
  // A known number is written over in place; zero, a negative or an unknown number opens a new
  // cell. The first call with 0 returns 1526726656 (0x5B000000), and a call with that number
  // replaces the text and returns it again. New numbers count upwards, so the number of a disposed
  // cell is not given out a second time. The object numbers of _Integer begin 16777216 higher.
  if (AMemAdress < 1 || !StringCells().contains(AMemAdress))
    Cell = Next++;
  StringCells().insert(Cell, AValue);
  return Cell;
}

QString TDkPascalScript::PStringToStr(qint64 AValue) { return StringCells().value(AValue); }

// Reads and removes in one step, so a second call with the same number gives an empty string.
QString TDkPascalScript::PStringToStrAndDispose(qint64 AValue) { return StringCells().take(AValue); }

void TDkPascalScript::PDispose(qint64 AValue) { StringCells().remove(AValue); }

bool TDkPascalScript::IsStringCell(qint64 AValue) { return StringCells().contains(AValue); }

// Collects the routines under their lower-case names and then declares them in the order of
// KRoutineOrder. A new routine therefore needs both an Add and an entry in that list: an
// implementation missing from the list is not declared, and a listed name without an
// implementation, such as "Sqrt", is passed over silently.
void TDkPascalScript::DeclareRoutines(TScriptEngine &E) {
  // Every routine by its name; they are declared in the order of the routine list.
  QHash<QString, std::pair<QString, Script::THostProc>> Table;
  const auto Add = [&Table](const QString &ADecl, Script::THostProc AImpl) {
    // Takes the name from the declaration: the word before the first blank is dropped and the rest
    // is cut at "(", ":" or ";". "function YearOf(const AValue: TDateTime): Word;" gives "YearOf",
    // and "function GetTickCount: Cardinal;" is cut at the colon. A second Add with the same name
    // replaces the first.
    QString Name = ADecl.section(u' ', 1).trimmed();
    for (qsizetype I = 0; I < Name.size(); ++I)
      if (Name[I] == u'(' || Name[I] == u':' || Name[I] == u';') {
        Name.truncate(I);
        break;
      }
    Name = Name.trimmed();
    Table.insert(Name.toLower(), {ADecl, std::move(AImpl)});
  };
  const auto Obj = [](Script::TScriptArgs &A, size_t I) { return A[I].AsObject(); };
  const auto Str = [](Script::TScriptArgs &A, size_t I) { return A[I].AsString(); };
  const auto Items = [](Script::TScriptArgs &A, size_t I) {
    // A value that is not a list counts as an empty parameter list, so the event is still called,
    // without arguments.
    return A[I].Kind == TValue::vList ? A[I].Items() : std::vector<TValue>{};
  };
  Add(QStringLiteral("procedure SetEventMethod(AObject:TObject; AEventName, AMethod:String);"),
               [this, Obj, Str](Script::TScriptArgs &A) {
                 SetEventMethod(Obj(A, 0), Str(A, 1), Str(A, 2));
                 return TValue();
               });
  Add(QStringLiteral("function ToolButtonAdd(AToolBar: TObject; AOnClickMethodName: string; ACaption: String): TObject;"),
               [this, Obj, Str](Script::TScriptArgs &A) { return TValue(ToolButtonAdd(Obj(A, 0), Str(A, 1), Str(A, 2))); });
  Add(QStringLiteral("function ExecNotifyEvent(AObject: TObject; AMethodName: string): Boolean;"),
               [this, Obj, Str](Script::TScriptArgs &A) { return TValue(ExecNotifyEvent(Obj(A, 0), Str(A, 1))); });
  Add(QStringLiteral("function GetEvent(AObject: TObject; AMethodName: string): TObject;"),
               [this, Obj, Str](Script::TScriptArgs &A) { return TValue(GetEvent(Obj(A, 0), Str(A, 1))); });
  Add(QStringLiteral("procedure RestoreEvent(ADkCalcHelperEvent: TObject);"), [this, Obj](Script::TScriptArgs &A) {
    RestoreEvent(Obj(A, 0));
    return TValue();
  });
  Add(QStringLiteral("function ExecEvent(AObject: TObject; AMethodName: string; AParams: Array of Variant): Variant;"),
               [this, Obj, Str, Items](Script::TScriptArgs &A) { return ExecEvent(Obj(A, 0), Str(A, 1), Items(A, 2)); });
  Add(QStringLiteral("function ExecEvent1(AObject: TObject; AMethodName: string;  AParams: array of Variant; "
                              "AReturnTypeKind: TTypeKind): Variant;"),
               [this, Obj, Str, Items](Script::TScriptArgs &A) {
                 return ExecEvent1(Obj(A, 0), Str(A, 1), Items(A, 2), int(A[3].AsInt()));
               });
  Add(QStringLiteral("procedure PostMessageCalcEvent(AEventName: String; ASender: TObject);"),
               [this, Obj, Str](Script::TScriptArgs &A) {
                 PostMessageCalcEvent(Str(A, 0), Obj(A, 1));
                 return TValue();
               });
  Add(QStringLiteral("function _Pobject(AObject: TObject): Integer;"),
               [Obj](Script::TScriptArgs &A) { return TValue(_Pobject(Obj(A, 0))); });
  Add(QStringLiteral("function _PobjectToObj(AValue: Integer): TObject;"),
               [](Script::TScriptArgs &A) { return TValue(_PobjectToObj(A[0].AsInt())); });
  Add(QStringLiteral("procedure _PobjectFree(AValue: Integer);"), [](Script::TScriptArgs &A) {
    _PobjectFree(A[0].AsInt());
    return TValue();
  });
  Add(QStringLiteral("function _Integer(AObject: TObject): Integer;"),
               [Obj](Script::TScriptArgs &A) { return TValue(_Integer(Obj(A, 0))); });
  Add(QStringLiteral("function _IntegerToObject(AValue: Integer): TObject;"),
               [](Script::TScriptArgs &A) { return TValue(_IntegerToObject(A[0].AsInt())); });
  // Returns the object unchanged. Only the declared result type differs, which lets the script
  // reach the members that THelper offers for it.
  Add(QStringLiteral("function Helper(AObject: TObject): THelper;"), [Obj](Script::TScriptArgs &A) { return TValue(Obj(A, 0)); });
  Add(QStringLiteral("function CollItem(ACollList: TObject; AIndex: Integer): TObject;"), [Obj](Script::TScriptArgs &A) {
    auto *L = dynamic_cast<TList *>(Obj(A, 0));
    if (!L)
      return TValue(static_cast<TObject *>(nullptr));
    const qint64 Index = A[1].AsInt();
    // A wrong index raises, while an object that is no list gives nil. In a list of three items
    // the indexes 0 to 2 are valid, and 3 as well as -1 raise with the index in the text.
    if (Index < 0 || Index >= L->Count())
      throw EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
    return TValue(static_cast<TObject *>(L->Items(int(Index))));
  });
  Add(QStringLiteral("procedure FreeAndNil(Obj: TObject);"), [Obj](Script::TScriptArgs &A) {
    // A view a property read handed out (a control's font) belongs to its value.
    TObject *O = Obj(A, 0);
    // The test has to come before the delete, because a held view looks like any other object to
    // the script. For nil the cast gives nil as well, and the delete then does nothing.
    if (!dynamic_cast<Script::TScriptHeld *>(O))
      delete O;
    return TValue();
  });
  Add(QStringLiteral("function PCharToStr(AValue: Integer): String;"),
               [](Script::TScriptArgs &A) { return TValue(PCharToStr(A[0].AsInt())); });
  Add(QStringLiteral("function StrToPString(AMemAdress: Integer; AValue: String): Integer;"),
               [Str](Script::TScriptArgs &A) { return TValue(StrToPString(A[0].AsInt(), Str(A, 1))); });
  Add(QStringLiteral("function PStringToStr(AValue: Integer): String;"),
               [](Script::TScriptArgs &A) { return TValue(PStringToStr(A[0].AsInt())); });
  Add(QStringLiteral("function PStringToStrAndDispose(AValue: Integer): String;"),
               [](Script::TScriptArgs &A) { return TValue(PStringToStrAndDispose(A[0].AsInt())); });
  Add(QStringLiteral("procedure PDispose(AValue: Integer);"), [](Script::TScriptArgs &A) {
    PDispose(A[0].AsInt());
    return TValue();
  });
  // The shared store, messages, timers and form variables.
  Add(QStringLiteral("function GlobalStoreExists(AKey: Variant): Boolean;"),
               [](Script::TScriptArgs &A) { return TValue(GlobalStoreExists(A[0].ToVariant())); });
  Add(QStringLiteral("function GlobalStoreGetValue(AKey: Variant): Variant;"),
               [](Script::TScriptArgs &A) { return TValue::FromVariant(GlobalStoreGetValue(A[0].ToVariant())); });
  Add(QStringLiteral("function GlobalStoreGetObject(AKey: Variant): TObject;"),
               [](Script::TScriptArgs &A) { return TValue(GlobalStoreGetObject(A[0].ToVariant())); });
  Add(QStringLiteral("function GlobalStoreDelete(AKey: Variant): Boolean;"),
               [](Script::TScriptArgs &A) { return TValue(GlobalStoreDelete(A[0].ToVariant())); });
  Add(QStringLiteral("function GlobalStoreAdd(AKey: Variant; AValue: Variant; AObject: TObject): Integer;"),
               [Obj](Script::TScriptArgs &A) { return TValue(GlobalStoreAdd(A[0].ToVariant(), A[1].ToVariant(), Obj(A, 2))); });
  Add(QStringLiteral("procedure GlobalStoreClear;"), [](Script::TScriptArgs &) {
    GlobalStoreClear();
    return TValue();
  });
  Add(QStringLiteral("function SendScriptMessage(AReceiverClassName: String; AMessage: String; AParam:Integer; "
                              "AObject: TObject): Integer;"),
               [this, Obj, Str](Script::TScriptArgs &A) {
                 return TValue(SendScriptMessage(Str(A, 0), Str(A, 1), int(A[2].AsInt()), Obj(A, 3)));
               });
  Add(QStringLiteral("procedure ExecTimerEvent(AInterval: Integer; AEventName: String);"),
               [this, Str](Script::TScriptArgs &A) {
                 // Returns at once. The procedure runs later and a single time, since TimerFired
                 // retires the timer before calling it.
                 ExecTimerEvent(int(A[0].AsInt()), Str(A, 1));
                 return TValue();
               });
  Add(QStringLiteral("function ComponentToGlobalVariable(AComponent: TComponent; ACompName: String): TComponent;"),
               [this, Str](Script::TScriptArgs &A) {
                 return TValue(static_cast<TObject *>(ComponentToGlobalVariable(dynamic_cast<TComponent *>(A[0].AsObject()), Str(A, 1))));
               });
  AddLibraryRoutines(Add);
  // These names appear in the declarations, for example LargeInt as the result of NewKodu and
  // TDBGrid as a parameter of GriddeAlanBulCol, so they have to exist before AddRoutine is called.
  // The tests keep a type that the class import has already declared.
  if (!E.KnowsType(QStringLiteral("HWND")))
    E.AddType(QStringLiteral("HWND"), QStringLiteral("Integer"));
  if (!E.KnowsType(QStringLiteral("TCustomForm")))
    E.AddType(QStringLiteral("TCustomForm"), QStringLiteral("TForm"));
  if (!E.KnowsType(QStringLiteral("LargeInt")))
    E.AddType(QStringLiteral("LargeInt"), QStringLiteral("Int64"));
  if (!E.KnowsType(QStringLiteral("TDBGrid")))
    E.AddClass<TDBGrid>(QStringLiteral("TDBGrid"), QStringLiteral("TWinControl"));
  if (!E.KnowsType(QStringLiteral("TAdCustomConnection")))
    E.AddType(QStringLiteral("TAdCustomConnection"), QStringLiteral("TObject"));
  for (const char *Name : KRoutineOrder)
    if (auto It = Table.constFind(QString::fromLatin1(Name).toLower()); It != Table.constEnd())
      E.AddRoutine(It->first, It->second);
}

// ---------------------------------------------------------------------------------------
// Shared store, script messages, timers and form variables

std::vector<TGlobalStore> &TDkPascalScript::GlobalStore() {
  // One store for all hosts, which lets scripts hand values to each other. It keeps the order in
  // which keys were first added.
  static std::vector<TGlobalStore> L;
  return L;
}

namespace {

// Searches from the front and compares keys with QVariant's own equality. It returns -1 for an
// unknown key, which the callers turn into an empty value, nil or false.
int StoreIndex(const QVariant &AKey) {
  const std::vector<TGlobalStore> &L = TDkPascalScript::GlobalStore();
  for (size_t I = 0; I < L.size(); ++I)
    if (L[I].StoreKey == AKey)
      return static_cast<int>(I);
  return -1;
}

} // namespace

// A key occurs once: adding it again replaces its value and object in place. Adding K1, K2 and K1
// again returns 0, 1 and 0. The returned index holds until an earlier entry is deleted, since the
// later ones then move down by one.
int TDkPascalScript::GlobalStoreAdd(const QVariant &AKey, const QVariant &AValue, TObject *AObject) {
  int I = StoreIndex(AKey);
  if (I < 0) {
    GlobalStore().push_back({});
    I = static_cast<int>(GlobalStore().size()) - 1;
  }
  GlobalStore()[size_t(I)] = {AKey, AValue, AObject};
  return I;
}

// An unknown key and a key stored with an empty value give the same answer. GlobalStoreExists
// tells the two apart.
QVariant TDkPascalScript::GlobalStoreGetValue(const QVariant &AKey) {
  const int I = StoreIndex(AKey);
  return I < 0 ? QVariant() : GlobalStore()[size_t(I)].StoreValue;
}

TObject *TDkPascalScript::GlobalStoreGetObject(const QVariant &AKey) {
  const int I = StoreIndex(AKey);
  return I < 0 ? nullptr : GlobalStore()[size_t(I)].StoreObject;
}

bool TDkPascalScript::GlobalStoreExists(const QVariant &AKey) { return StoreIndex(AKey) >= 0; }

bool TDkPascalScript::GlobalStoreDelete(const QVariant &AKey) {
  const int I = StoreIndex(AKey);
  if (I < 0)
    return false;
  GlobalStore().erase(GlobalStore().begin() + I);
  return true;
}

void TDkPascalScript::GlobalStoreClear() { GlobalStore().clear(); }

// Returns how many scripts were called, without counting the sender, which is passed over. The
// receiver's procedure gets the sender's UniqueID, the message, the number and the object, so
// ScriptMessage in a script has to take these four parameters.
int TDkPascalScript::SendScriptMessage(const QString &AReceiverClassName, const QString &AMessage, int AParam,
                                       TObject *AObject) {
  // 1. The receiver's name as an address (blanks kept).
  const bool Everyone = AReceiverClassName.trimmed().isEmpty();
  // Only a name made up of nothing but blanks addresses everyone. Otherwise blanks count: " form1"
  // becomes " FORM1" and does not match a host called "FORM1".
  QString Receiver = AReceiverClassName;
  for (QChar &C : Receiver)
    if (C >= u'a' && C <= u'z')
      C = QChar(C.unicode() - 'a' + 'A');
  // 2. Every other host with a bound ScriptMessage, in order; a receiver may free hosts.
  int Count = 0;
  // The loop runs over a copy because a receiver can create or free hosts and so change the live
  // list.
  const QList<TDkPascalScript *> Hosts = List();
  for (TDkPascalScript *H : Hosts) {
    // The order of these tests matters. H may be freed by now, so its address is looked up in the
    // live list before ScriptMessage is read from it.
    if (H == this || !List().contains(H) || H->ScriptMessage.Kind != TValue::vMethod)
      continue;
    if (!Everyone && Receiver != H->UniqueID())
      continue;
    std::vector<TValue> Args{TValue(UniqueID()), TValue(AMessage), TValue(qint64(AParam)), TValue(AObject)};
    // Called through a copy, since the receiver may compile its script again during the call, and
    // Compile resets ScriptMessage.
    const TValue M = H->ScriptMessage;
    TScriptEngine::CallEvent(M, Args);
    ++Count;
  }
  return Count;
}

// The timer stays disabled until its handler is set and it has been entered in FTimers, where
// TimerFired looks for it and from where the destructor frees timers that have not fired. Several
// timers can wait at the same time, even for the same procedure.
void TDkPascalScript::ExecTimerEvent(int AInterval, const QString &AEventName) {
  auto *T = new TMyTimer;
  T->SetEnabled(false);
  T->EventName = AEventName;
  T->SetInterval(AInterval);
  T->SetOnTimer([this, T](TObject *) { TimerFired(T); });
  FTimers.push_back(T);
  T->SetEnabled(true);
}

void TDkPascalScript::TimerFired(TMyTimer *ATimer) {
  // Being in the list is the permission to fire. A timer that has been taken out is on its way to
  // deletion, and a further tick from it does nothing.
  const auto It = std::find(FTimers.begin(), FTimers.end(), ATimer);
  if (It == FTimers.end())
    return;
  // The timer is taken out and stopped before the script runs, because the script may open a
  // dialog whose message loop would let it tick again. The script may also start new timers, which
  // changes the list, so the iterator must not be used after this.
  FTimers.erase(It);
  ATimer->SetEnabled(false);
  ATimer->deleteLater(); // freed once its tick has returned
  ExecEvent(nullptr, ATimer->EventName, {});
}

// Turns "{$CompFinder frmA, edtX, TEdit, e1}" into the declaration "e1:tedit;" and appends a
// procedure with the line "if (AIndex=1) then e1 := tedit(AComponent);". The directive therefore
// has to stand in a var section. ComponentToGlobalVariable later calls that procedure to fill the
// variables.
void TDkPascalScript::ProcessFormVariables(QString &AText) {
  // 1. A fresh list.
  FDkFormVariableList.clear();
  try {
    // 2-3. Each distinct directive becomes a variable declaration.
    const QStringList Directives =
        ScanDirectives(AText, QStringLiteral("{$CompFinder"), QStringLiteral("}")).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    for (const QString &D : Directives) {
      // The names go into the script in lower case, which changes nothing for it because Pascal
      // ignores letter case. ComponentToGlobalVariable ignores case as well when it compares form
      // names.
      QString S = D.trimmed().toLower();
      S.remove(QStringLiteral("{$compfinder"));
      S.remove(u'}');
      QStringList Parts;
      for (const QString &P : S.split(u','))
        if (!P.trimmed().isEmpty())
          Parts << P.trimmed();
      auto V = std::make_unique<TDkFormVariable>();
      V->FullText = D;
      V->FormName = Parts.value(0);
      V->CompName = Parts.value(1);
      V->CompClassName = Parts.value(2);
      // Without a fourth part the variable takes the name of the component, so "{$CompFinder frmA,
      // edtX, TEdit}" declares "edtx:tedit;".
      V->VarName = Parts.value(3).isEmpty() ? V->CompName : Parts.value(3);
      // Numbers begin at 1 and follow the list. The same number is written into the generated
      // procedure and passed to it later as AIndex, which is what links a component to its
      // variable.
      V->ID = static_cast<int>(FDkFormVariableList.size()) + 1;
      AText.replace(D, QStringLiteral("%1:%2;").arg(V->VarName, V->CompClassName), Qt::CaseInsensitive);
      FDkFormVariableList.push_back(std::move(V));
    }
    // 4. The procedure that fills them.
    if (!FDkFormVariableList.empty()) {
      // The name has to stay the same as the one ComponentToGlobalVariable looks up, spelling
      // included. The procedure is written only when there are form variables, so a script without
      // directives gets no extra text.
      AText += QStringLiteral("\r\n\r\nprocedure SetDkFormVaraible(AComponent: TComponent; AIndex: Integer);\r\nbegin\r\n");
      for (const auto &V : FDkFormVariableList)
        AText += QStringLiteral(" if (AIndex=%1) then %2 := %3(AComponent);\r\n").arg(V->ID).arg(V->VarName, V->CompClassName);
      AText += QStringLiteral("end;\r\n");
    }
  } catch (...) {
    // 5. A faulty directive: the message, and no form variables.
    if (FDkGenel)
      FDkGenel->MesajBilgi(FDkGenel->_(QStringLiteral("DkForm variable kullanım hatası.")), 1);
    FDkFormVariableList.clear();
  }
}

// Hands the components of a form to the script variables that were declared for it. It returns
// AComponent whether or not something was filled, so a script can wrap the expression that creates
// the form.
TComponent *TDkPascalScript::ComponentToGlobalVariable(TComponent *AComponent, const QString &ACompName) {
  if (FDkFormVariableList.empty() || !AComponent)
    return AComponent;
  const TValue M = FPSScript->GetMethod(QStringLiteral("SetDkFormVaraible"));
  if (M.Kind != TValue::vMethod)
    return AComponent;
  for (const auto &V : FDkFormVariableList) {
    // A directive may name the form by its component name, by the name given in the call or by its
    // class name. The last one suits forms whose name changes from instance to instance.
    const bool Applies = V->FormName.compare(AComponent->Name(), Qt::CaseInsensitive) == 0 ||
                         V->FormName.compare(ACompName, Qt::CaseInsensitive) == 0 ||
                         V->FormName.compare(AComponent->ClassName(), Qt::CaseInsensitive) == 0;
    if (!Applies)
      continue;
    // Searched by name inside AComponent. When there is no such component the script variable
    // keeps the value it had, and the remaining variables are still handled.
    if (TComponent *C = AComponent->FindComponent(V->CompName)) {
      std::vector<TValue> Args{TValue(static_cast<TObject *>(C)), TValue(V->ID)};
      TScriptEngine::CallEvent(M, Args);
    }
  }
  return AComponent;
}

// ---------------------------------------------------------------------------------------
// Routines of the library

TDkGenelCmp *TDkPascalScript::DkGenel() const {
  // Raises instead of returning nil, so the routines below can use the result without a test. The
  // host's own component has priority over the global one.
  if (TDkGenelCmp *G = FDkGenel ? FDkGenel : gDkGenelCmp)
    return G;
  throw Exception(QStringLiteral("Betik için genel bileşen yok"));
}

namespace {

using Script::TScriptArgs;
using Script::TValueList;

// A new field of the class the name gives (letter case ignored); nil for any other name.
TField *NewFieldOfClass(const QString &AName, TComponent *AOwner) {
  using DkGenel::TFieldClass;
  // A class name the component does not map to one of these kinds gives nil, and CreateField then
  // returns nil to the script without touching the data set.
  switch (TDkGenelCmp::StrToFieldClass(AName)) {
  case TFieldClass::TStringField: return new TStringField(AOwner);
  case TFieldClass::TWideStringField: return new TWideStringField(AOwner);
  case TFieldClass::TSmallintField: return new TSmallintField(AOwner);
  case TFieldClass::TIntegerField: return new TIntegerField(AOwner);
  case TFieldClass::TLargeIntField: return new TLargeintField(AOwner);
  case TFieldClass::TFloatField: return new TFloatField(AOwner);
  case TFieldClass::TCurrencyField: return new TCurrencyField(AOwner);
  case TFieldClass::TBCDField: return new TBCDField(AOwner);
  case TFieldClass::TBooleanField: return new TBooleanField(AOwner);
  case TFieldClass::TDateField: return new TDateField(AOwner);
  case TFieldClass::TTimeField: return new TTimeField(AOwner);
  case TFieldClass::TDateTimeField: return new TDateTimeField(AOwner);
  case TFieldClass::TMemoField: return new TMemoField(AOwner);
  case TFieldClass::TWideMemoField: return new TWideMemoField(AOwner);
  case TFieldClass::TBlobField: return new TBlobField(AOwner);
  default: return nullptr;
  }
}

// A value that is no list gives an empty list, so the routines that take arrays of texts treat it
// like an empty array.
QStringList Texts(const TValue &AArray) {
  QStringList L;
  if (AArray.Kind == TValue::vList)
    for (const TValue &V : AArray.Items())
      L << V.AsString();
  return L;
}

} // namespace

// Each Add pairs a Pascal declaration with a lambda that reads its arguments by position, so A[0]
// is the first declared parameter and both have to be changed together. Routines that need the
// core component ask DkGenel() when they are called, so a component set later by SetComponent is
// used.
void TDkPascalScript::AddLibraryRoutines(const TRoutineAdd &Add) {
  const auto F = [](TScriptArgs &A, size_t I) { return A[I].AsFloat(); };
  // Arithmetic.
  Add(QStringLiteral("function Min(const A, B:Extended):Extended;"), [F](TScriptArgs &A) { return TValue(std::min(F(A, 0), F(A, 1))); });
  Add(QStringLiteral("function Max(const A, B:Extended):Extended;"), [F](TScriptArgs &A) { return TValue(std::max(F(A, 0), F(A, 1))); });
  // Ceil rounds upwards and Floor downwards, also below zero: Ceil(-2.1) gives -2 and Floor(-2.1)
  // gives -3.
  Add(QStringLiteral("function Ceil(const X:Extended):Integer;"), [F](TScriptArgs &A) { return TValue(qint64(std::ceil(F(A, 0)))); });
  Add(QStringLiteral("function Floor(const X:Extended):Integer;"), [F](TScriptArgs &A) { return TValue(qint64(std::floor(F(A, 0)))); });
  Add(QStringLiteral("function Exp(const X:Extended):Extended;"), [F](TScriptArgs &A) { return TValue(std::exp(F(A, 0))); });
  Add(QStringLiteral("function IfThen(AValue:Boolean; const ATrue:Integer; const AFalse:Integer):Integer;"),
      [](TScriptArgs &A) { return A[0].AsBool() ? TValue(A[1].AsInt()) : TValue(A[2].AsInt()); });
  Add(QStringLiteral("function IfThenStr(AValue: Boolean; const ATrue: string;  AFalse: string): string;"),
      [](TScriptArgs &A) { return A[0].AsBool() ? TValue(A[1].AsString()) : TValue(A[2].AsString()); });
  Add(QStringLiteral("function RandomRange(const AFrom,ATo:Integer):Integer;"), [](TScriptArgs &A) {
    const qint64 From = A[0].AsInt(), To = A[1].AsInt();
    // bounded needs a lower bound below the upper one, so equal bounds are answered first. The
    // upper bound is excluded: RandomRange(1, 7) gives 1 to 6, and RandomRange(7, 1) does the same
    // because the bounds are put in order.
    if (From == To)
      return TValue(From);
    const qint64 Lo = std::min(From, To), Hi = std::max(From, To);
    return TValue(qint64(QRandomGenerator::global()->bounded(Lo, Hi)));
  });
  // Kept so that scripts which call it compile. There is nothing to do, because Qt seeds the
  // global generator that RandomRange uses.
  Add(QStringLiteral("procedure Randomize;"), [](TScriptArgs &) { return TValue(); });
  Add(QStringLiteral("function GetTickCount: Cardinal;"), [](TScriptArgs &) {
    // Cut to 32 bits, so the count starts again at 0 after 4294967296 milliseconds, about 49.7
    // days. It comes from the steady clock, so only the difference of two values has a meaning and
    // changes of the system time do not affect it.
    return TValue(qint64(quint32(std::chrono::duration_cast<std::chrono::milliseconds>(
                                    std::chrono::steady_clock::now().time_since_epoch())
                                    .count())));
  });
  // Dates.
  Add(QStringLiteral("function YearOf(const AValue: TDateTime): Word;"), [F](TScriptArgs &A) { return TValue(YearOf(F(A, 0))); });
  Add(QStringLiteral("function MonthOf(const AValue: TDateTime): Word;"), [F](TScriptArgs &A) { return TValue(MonthOf(F(A, 0))); });
  Add(QStringLiteral("function DayOf(const AValue: TDateTime): Word;"), [F](TScriptArgs &A) { return TValue(DayOf(F(A, 0))); });
  Add(QStringLiteral("function HourOf(const AValue: TDateTime): Word;"), [F](TScriptArgs &A) { return TValue(HourOf(F(A, 0))); });
  Add(QStringLiteral("function MinuteOf(const AValue: TDateTime): Word;"), [F](TScriptArgs &A) { return TValue(MinuteOf(F(A, 0))); });
  Add(QStringLiteral("function SecondOf(const AValue: TDateTime): Word;"), [F](TScriptArgs &A) { return TValue(SecondOf(F(A, 0))); });
  Add(QStringLiteral("function MilliSecondOf(const AValue: TDateTime): Word;"),
      [F](TScriptArgs &A) { return TValue(MilliSecondOf(F(A, 0))); });
  // QDate counts weeks by ISO 8601, where weeks begin on Monday. The first days of January can
  // therefore belong to week 52 or 53, and the last days of December to week 1.
  Add(QStringLiteral("function WeekOf(const AValue: TDateTime): Word;"),
      [F](TScriptArgs &A) { return TValue(DateTimeToQDateTime(F(A, 0)).date().weekNumber()); });
  // Properties and forms.
  Add(QStringLiteral("procedure SetPropValue(Instance:TObject; const PropName:string; const Value:Variant);"), [](TScriptArgs &A) {
    // Raises for an unknown property, so the script stops with the name in the message, in
    // contrast to SetEventMethod, which ignores a name it cannot find.
    if (!DkPsHelper::WriteProperty(A[0].AsObject(), A[1].AsString(), A[2]))
      throw Exception(QStringLiteral("Property %1 not found").arg(A[1].AsString()));
    return TValue();
  });
  Add(QStringLiteral("function GetPropValue(Instance:TObject; const PropName:string; PreferStrings:Boolean):Variant;"),
      [](TScriptArgs &A) {
        TValue V;
        if (!DkPsHelper::ReadProperty(A[0].AsObject(), A[1].AsString(), V))
          throw Exception(QStringLiteral("Property %1 not found").arg(A[1].AsString()));
        return V;
      });
  Add(QStringLiteral("function GetParentForm(Control: TControl; TopForm: Boolean): TCustomForm;"), [](TScriptArgs &A) {
    auto *W = dynamic_cast<QWidget *>(A[0].AsObject());
    TForm *Form = W ? GetParentForm(W) : nullptr;
    // With TopForm set the search climbs through forms embedded in other forms: for a control on
    // C, with C inside B and B inside A, the result is A instead of C. It ends at a form without a
    // parent or when no further form lies above.
    while (A[1].AsBool() && Form && Form->parentWidget()) {
      TForm *Upper = GetParentForm(Form->parentWidget());
      if (!Upper)
        break;
      Form = Upper;
    }
    return TValue(static_cast<TObject *>(Form));
  });
  // Texts.
  Add(QStringLiteral("function Base64Encode(const Input : AnsiString) : AnsiString;"),
      [](TScriptArgs &A) { return TValue(QString::fromLatin1(A[0].AsString().toUtf8().toBase64())); });
  Add(QStringLiteral("function Base64Decode(const Input : AnsiString) : AnsiString;"), [](TScriptArgs &A) {
    // The counterpart of Base64Encode, which goes through UTF-8: "ş" is encoded as "xZ8=" and
    // comes back as "ş". Line breaks are taken out first so that text wrapped into lines decodes
    // as well.
    QByteArray B = A[0].AsString().toLatin1();
    B.replace('\r', QByteArray()).replace('\n', QByteArray());
    return TValue(QString::fromUtf8(QByteArray::fromBase64(B)));
  });
  Add(QStringLiteral("function StringToLineText(AValue: Array of String): String;"),
      [](TScriptArgs &A) { return TValue(Texts(A[0]).join(QStringLiteral("\r\n"))); });
  // Only the low 16 bits are used: 65 gives "A", and so does 65601, which is 65536 more.
  Add(QStringLiteral("function OrdToChar(AKeyVal: Integer): Char;"), [](TScriptArgs &A) { return TValue(QString(QChar(char16_t(A[0].AsInt())))); });
  // The core component's routines.
  Add(QStringLiteral("function SayiYuvarla(GelSayi, Hassasiyet:Extended; YuvarlamaTuru:Integer):Extended;"),
      [F](TScriptArgs &A) { return TValue(double(TDkGenelCmp::SayiYuvarla(F(A, 0), F(A, 1), DkGenel::TSayiYuvarlaDrmA(A[2].AsInt())))); });
  Add(QStringLiteral("Function DkFrac(Value:Extended):Extended;"), [F](TScriptArgs &A) { return TValue(double(TDkGenelCmp::DkFrac(F(A, 0)))); });
  Add(QStringLiteral("Function SQLSayiCevir(Value:Extended):String;"), [F](TScriptArgs &A) { return TValue(TDkGenelCmp::SQLSayiCevir(F(A, 0))); });
  Add(QStringLiteral("Function IsNumeric(aValue:String):Boolean;"), [](TScriptArgs &A) { return TValue(TDkGenelCmp::IsNumeric(A[0].AsString())); });
  Add(QStringLiteral("Function KesisenSureExt(Baslangic1, Bitis1, Baslangic2, Bitis2:Extended):Extended;"), [F](TScriptArgs &A) {
    return TValue(double(TDkGenelCmp::KesisenSureExt(F(A, 0), F(A, 1), F(A, 2), F(A, 3))));
  });
  Add(QStringLiteral("Function KesisenSureInt(Baslangic1, Bitis1, Baslangic2, Bitis2:TDateTime):Integer;"), [F](TScriptArgs &A) {
    return TValue(TDkGenelCmp::KesisenSureInt(F(A, 0), F(A, 1), F(A, 2), F(A, 3)));
  });
  Add(QStringLiteral("Function GetMachine:String;"), [this](TScriptArgs &) { return TValue(DkGenel()->GetMachine()); });
  Add(QStringLiteral("Function NumaraUret(Numara:Extended;BasSay:Integer):String;"),
      [F](TScriptArgs &A) { return TValue(TDkGenelCmp::NumaraUret(F(A, 0), int(A[1].AsInt()))); });
  Add(QStringLiteral("Function FUPEng(AStr:String):String;"), [](TScriptArgs &A) { return TValue(TDkGenelCmp::FUPEng(A[0].AsString())); });
  Add(QStringLiteral("Function SayiyiYaziyaCevir(Sayi:Extended; ParaOran:Integer; ParaSimge, KurusSimge:String):String;"),
      [this, F](TScriptArgs &A) {
        return TValue(DkGenel()->SayiyiYaziyaCevir(F(A, 0), int(A[1].AsInt()), A[2].AsString(), A[3].AsString()));
      });
  Add(QStringLiteral("Function SureyiYaziyaCevir(aSaniye:Integer):String;"),
      [this](TScriptArgs &A) { return TValue(DkGenel()->SureyiYaziyaCevir(int(A[0].AsInt()))); });
  Add(QStringLiteral("Function DkUpperCase(Value:String):String;"), [](TScriptArgs &A) { return TValue(TDkGenelCmp::DkUpperCase(A[0].AsString())); });
  Add(QStringLiteral("Function _(Value:String):String;"), [this](TScriptArgs &A) { return TValue(DkGenel()->_(A[0].AsString())); });
  Add(QStringLiteral("Function AdSoyadAyir(Str:String; DonusTipi:SmallInt):String;"),
      [](TScriptArgs &A) { return TValue(TDkGenelCmp::AdSoyadAyir(A[0].AsString(), qint16(A[1].AsInt()))); });
  Add(QStringLiteral("Function CheckTCNoA(TCNo:String):Boolean;"), [](TScriptArgs &A) { return TValue(TDkGenelCmp::CheckTCNoA(A[0].AsString())); });
  Add(QStringLiteral("Function CepTelKontrol(CepTel: String): String;"),
      [this](TScriptArgs &A) { return TValue(DkGenel()->CepTelKontrol(A[0].AsString())); });
  Add(QStringLiteral("Function CepTelHarfDuzelt(AStr: String): String;"),
      [](TScriptArgs &A) { return TValue(TDkGenelCmp::CepTelHarfDuzelt(A[0].AsString())); });
  Add(QStringLiteral("function GetValueItems(AValue: String; ItemIndex: Integer; AAyrac: String): String;"),
      [](TScriptArgs &A) { return TValue(TDkGenelCmp::GetValueItems(A[0].AsString(), int(A[1].AsInt()), A[2].AsString())); });
  // The folders.
  using TFolder = QString (TDkGenelCmp::*)() const;
  // The folder routines have no parameter and return a text, so a table of names and member
  // pointers is enough. A further folder needs a line here and its name in KRoutineOrder.
  for (const auto &[Name, Folder] : std::initializer_list<std::pair<const char *, TFolder>>{
           {"ProgramDizini", &TDkGenelCmp::ProgramDizini},
           {"DataDizini", &TDkGenelCmp::DataDizini},
           {"WindowsTempDizini", &TDkGenelCmp::WindowsTempDizini},
           {"TempDizini", &TDkGenelCmp::TempDizini},
           {"TempFileDizini", &TDkGenelCmp::TempFileDizini},
           {"IniDizini", &TDkGenelCmp::IniDizini},
           {"UtilsDizini", &TDkGenelCmp::UtilsDizini},
           {"FormAyarDizini", &TDkGenelCmp::FormAyarDizini},
           {"KisayolDizini", &TDkGenelCmp::KisayolDizini},
           {"RaporDizini", &TDkGenelCmp::RaporDizini},
           {"GridDizini", &TDkGenelCmp::GridDizini},
           {"RaporIniDizini", &TDkGenelCmp::RaporIniDizini},
           {"DefDizaynDizini", &TDkGenelCmp::DefDizaynDizini},
       }) {
    // Copied into a variable of its own so that the lambda can capture it by value. The structured
    // binding refers to the list of this loop, which is gone by the time a script calls the
    // routine.
    const TFolder Of = Folder;
    Add(QStringLiteral("Function %1:String;").arg(QLatin1String(Name)), [this, Of](TScriptArgs &) { return TValue((DkGenel()->*Of)()); });
  }
  // Messages.
  Add(QStringLiteral("Function MesajYESNO(Mesaj:String; Pos:Integer; Iconx:Integer): Integer;"), [this](TScriptArgs &A) {
    // Zero or a negative number stands for "not given" and selects 256 here and 32 below. Positive
    // values go through unchanged.
    const int Pos = A[1].AsInt() <= 0 ? 256 : int(A[1].AsInt());
    const int Iconx = A[2].AsInt() <= 0 ? 32 : int(A[2].AsInt());
    return TValue(DkGenel()->MesajYESNO(A[0].AsString(), Pos, Iconx));
  });
  // The host window.
  Add(QStringLiteral("function Handle: Integer;"), [this](TScriptArgs &) { return TValue(qint64(FHWnd)); });
  Add(QStringLiteral("procedure FreeMessageBaseComponent;"), [this](TScriptArgs &) {
    // Posted instead of deleted on the spot, because the script may be running in an event of that
    // very component. WndProc deletes it once the message loop is reached again. For LParam 1 the
    // WParam is not read.
    PostMessage(FHWnd, WM_OZELISLEMLER, 5142, 1);
    return TValue();
  });
  // Forms and data sets.
  Add(QStringLiteral("function GetFindForm(aClassName: String; aFormDurumKodu: Integer): TForm;"), [](TScriptArgs &A) {
    const QString Class = A[0].AsString();
    const qint64 State = A[1].AsInt();
    // Returns the first open form of that class in the order of Screen. A negative state accepts
    // any such form; with 0 or more, the form must have the property FormDurumKodu with exactly
    // that value, and a form without the property is passed over.
    for (int I = 0; Screen && I < Screen->FormCount(); ++I) {
      auto *Form = dynamic_cast<TForm *>(Screen->Forms(I));
      if (!Form || Form->ClassName().compare(Class, Qt::CaseInsensitive) != 0)
        continue;
      if (State >= 0) {
        const QVariant Code = Form->property("FormDurumKodu");
        if (!Code.isValid() || Code.toLongLong() != State)
          continue;
      }
      return TValue(static_cast<TObject *>(Form));
    }
    return TValue(static_cast<TObject *>(nullptr));
  });
  Add(QStringLiteral("procedure FieldHassAyarla1(ADataSet: TDataSet; AFields: array of String; DisplayFormat, EditFormat: String);"),
      [](TScriptArgs &A) {
        auto *Ds = dynamic_cast<TDataSet *>(A[0].AsObject());
        if (!Ds)
          return TValue();
        for (const QString &Name : Texts(A[1])) {
          // An unknown name gives nil, both casts then fail and the loop goes on with the next
          // name. Date fields take the display format only, and other kinds of field are left as
          // they are.
          TField *Fd = Ds->FindField(Name);
          if (auto *N = dynamic_cast<TNumericField *>(Fd)) {
            N->DisplayFormat = A[2].AsString();
            N->EditFormat = A[3].AsString();
          } else if (auto *D = dynamic_cast<TDateTimeField *>(Fd)) {
            D->DisplayFormat = A[2].AsString();
          }
        }
        return TValue();
      });
  // A column of the data grid with field name, title caption and width.
  const auto ColumnAdd = [](TDKRXDBGrid *AGrid, const QString &AFieldName, const QString &ACaption, qint64 AWidth) {
    TColumn *C = AGrid->Columns().Add();
    C->SetFieldName(AFieldName);
    C->Title().SetCaption(ACaption);
    C->SetWidth(int(AWidth));
    return C;
  };
  Add(QStringLiteral("procedure GridColumnsCreate(AGrid: TObject; AFieldName: Array of String; ACaption: Array of String; "
                     "AWidth: Array of Integer);"),
      [ColumnAdd](TScriptArgs &A) {
        auto *Grid = dynamic_cast<TDKRXDBGrid *>(A[0].AsObject());
        if (!Grid)
          return TValue();
        const QStringList Names = Texts(A[1]), Captions = Texts(A[2]);
        const TValueList Widths = A[3].Kind == TValue::vList ? A[3].Items() : TValueList{};
        // Checked before the old columns are cleared, so a call with lists that are too short
        // leaves the grid as it was. The number in the text is the first missing index: with three
        // names, two captions and three widths it is 2. Surplus captions or widths are ignored.
        if (Captions.size() < Names.size() || qsizetype(Widths.size()) < Names.size())
          throw EListError(QStringLiteral("List index out of bounds (%1)").arg(std::min(Captions.size(), qsizetype(Widths.size()))));
        Grid->Columns().Clear();
        for (qsizetype I = 0; I < Names.size(); ++I)
          ColumnAdd(Grid, Names.at(I), Captions.at(I), Widths[size_t(I)].AsInt());
        return TValue();
      });
  Add(QStringLiteral("function GridColumnAdd(AGrid: TObject; AFieldName: String;  ACaption: String; AWidth: Integer): TColumn;"),
      [ColumnAdd](TScriptArgs &A) {
        auto *Grid = dynamic_cast<TDKRXDBGrid *>(A[0].AsObject());
        if (!Grid)
          return TValue(static_cast<TObject *>(nullptr));
        return TValue(static_cast<TObject *>(ColumnAdd(Grid, A[1].AsString(), A[2].AsString(), A[3].AsInt())));
      });
  Add(QStringLiteral("Function GriddeAlanBulCol(Grid: TDBGrid; FieldName: String): TColumn;"), [this](TScriptArgs &A) {
    auto *Grid = dynamic_cast<TDKRXDBGrid *>(A[0].AsObject());
    return TValue(static_cast<TObject *>(Grid ? DkGenel()->GriddeAlanBulCol(Grid, A[1].AsString()) : nullptr));
  });
  Add(QStringLiteral("function CreateField(ADataSet: TDataSet; AFielTypeName, AFieldName: String; ASize: Integer; "
                     "ACalcField: Boolean): TField;"),
      [](TScriptArgs &A) {
        auto *Ds = dynamic_cast<TDataSet *>(A[0].AsObject());
        TField *Fd = Ds ? NewFieldOfClass(A[1].AsString(), Ds->Owner()) : nullptr;
        if (!Fd)
          return TValue(static_cast<TObject *>(nullptr));
        Fd->SetFieldName(A[2].AsString());
        // The size argument is ignored for numeric fields, so a script can pass 0 for them. Text
        // fields and the other kinds take it as it is.
        if (!dynamic_cast<TNumericField *>(Fd))
          Fd->Size = int(A[3].AsInt());
        if (A[4].AsBool())
          Fd->FieldKind = fkCalculated;
        // Attached last, so that the data set receives the field with its name, size and kind
        // already in place.
        Fd->SetDataSet(Ds);
        return TValue(static_cast<TObject *>(Fd));
      });
  // Data access and transactions.
  const auto Connection = [](TScriptArgs &A, size_t I) {
    // Raises for nil or an object of another class, so the routines that use it do not go on
    // without a connection, and the script ends with a clear message.
    auto *C = dynamic_cast<TADConnection *>(A[I].AsObject());
    if (!C)
      throw Exception(QStringLiteral("Bağlantı bulunamadı"));
    return C;
  };
  const auto DataSets = [](const TValue &AArray) {
    // Keeps the order and leaves out nil entries and objects that are no data sets. TrsCommitScr
    // depends on the order, since it takes the connection from the first one left.
    QList<TDataSet *> L;
    if (AArray.Kind == TValue::vList)
      for (const TValue &V : AArray.Items())
        if (auto *D = dynamic_cast<TDataSet *>(V.AsObject()))
          L << D;
    return L;
  };
  Add(QStringLiteral("function QueryCreate(Connection:TObject; Sql:String):TDataSet;"), [this, Connection](TScriptArgs &A) {
    return TValue(static_cast<TObject *>(DkGenel()->QueryCreate(Connection(A, 0), A[1].AsString(), false, DkGenel())));
  });
  Add(QStringLiteral("Function SQLCalistir1(Connection:TObject; SQLStr:String; DefaultValue:Variant):Variant;"),
      [this, Connection](TScriptArgs &A) {
        return TValue::FromVariant(DkGenel()->SQLCalistir1(Connection(A, 0), A[1].AsString(), A[2].ToVariant(), true, false));
      });
  Add(QStringLiteral("procedure ExecSQL(Connection:TObject; ASqlStr:String);"), [this, Connection](TScriptArgs &A) {
    TADConnection *C = Connection(A, 0);
    // Held by a unique_ptr so that the query is freed also when ExecSQL raises. In that case
    // Commit is not reached and the exception goes on to the caller.
    std::unique_ptr<TDkAdQuery> Q(DkGenel()->QueryCreate(C, QString(), false, DkGenel()));
    Q->SQL()->SetText(A[1].AsString());
    Q->ExecSQL();
    C->Commit();
    return TValue();
  });
  Add(QStringLiteral("procedure ExecProc(Query:TDataSet);"), [this](TScriptArgs &A) {
    DkGenel()->ExecProc(dynamic_cast<TADQuery *>(A[0].AsObject()));
    return TValue();
  });
  Add(QStringLiteral("Function GetServerDate(Connection:TObject):TDateTime;"),
      [this](TScriptArgs &A) { return TValue(double(DkGenel()->GetServerDate(dynamic_cast<TComponent *>(A[0].AsObject())))); });
  Add(QStringLiteral("function NewKodu(Connection: TObject;  GeneratorName: String; Step: Integer): LargeInt;"),
      [this, Connection](TScriptArgs &A) { return TValue(DkGenel()->NewKodu(Connection(A, 0), A[1].AsString(), int(A[2].AsInt()))); });
  Add(QStringLiteral("procedure StringsVeriAktar(Connection:TObject; SqlStr:String; Strings:TStrings; BosSatir:Boolean);"),
      [this](TScriptArgs &A) {
        // The connection is cast without the check used by most of its neighbours: an object that
        // is no component arrives as nil, and no exception is raised here.
        DkGenel()->StringsVeriAktar(dynamic_cast<TComponent *>(A[0].AsObject()), A[1].AsString(),
                                    {dynamic_cast<TStrings *>(A[2].AsObject())}, A[3].AsBool());
        return TValue();
      });
  Add(QStringLiteral("function DataSetClone(ASourceDS, ATargetDS: TDataSet; AllRecord, AutoPost: Boolean; ANotFields: Array of String): TDataSet;"),
      [this](TScriptArgs &A) {
        return TValue(static_cast<TObject *>(DkGenel()->DataSetClone(dynamic_cast<TDataSet *>(A[0].AsObject()),
                                                                      dynamic_cast<TDataSet *>(A[1].AsObject()), A[2].AsBool(),
                                                                      A[3].AsBool(), Texts(A[4]))));
      });
  Add(QStringLiteral("Procedure FFormTemizle(Form: TControl; FiltreGrubu: String);"), [](TScriptArgs &A) {
    TDkGenelCmp::FFormTemizle(dynamic_cast<TComponent *>(A[0].AsObject()), A[1].AsString());
    return TValue();
  });
  Add(QStringLiteral("Function FFormSQLKodAktar(Ds: TDataSet; Form: TForm;  FiltreGrubu: String): String;"), [](TScriptArgs &A) {
    return TValue(TDkGenelCmp::FFormSQLKodAktar(dynamic_cast<TDataSet *>(A[0].AsObject()),
                                                 dynamic_cast<TComponent *>(A[1].AsObject()), A[2].AsString()));
  });
  Add(QStringLiteral("Procedure FFormFiltreBasla(Form: TForm; Mesaj: String);"), [this](TScriptArgs &A) {
    DkGenel()->FFormFiltreBasla(dynamic_cast<QWidget *>(A[0].AsObject()), nullptr, A[1].AsString());
    return TValue();
  });
  Add(QStringLiteral("Procedure FFormFiltreBitir(Form: TForm);"), [this](TScriptArgs &A) {
    DkGenel()->FFormFiltreBitir(dynamic_cast<QWidget *>(A[0].AsObject()), nullptr);
    return TValue();
  });
  Add(QStringLiteral("Function MessageBox(const Text, Caption: String; Flags: Longint): Integer;"), [](TScriptArgs &A) {
    // Without an application object no box can be shown, and the script gets 0.
    if (!Application)
      return TValue(0);
    return TValue(Application->MessageBox(A[0].AsString(), A[1].AsString(), int(A[2].AsInt())));
  });
  Add(QStringLiteral("Procedure TrsRollbackA(Query: Array Of TDataSet);"), [this, DataSets](TScriptArgs &A) {
    DkGenel()->TrsRollbackA(DataSets(A[0]));
    return TValue();
  });
  // The SQL lists a script hands over (nil entries left out).
  const auto Listeler = [](const TValue &AValue) {
    // Takes both a list of string lists and a single one, because TrsCommitB declares an array
    // here while SQLCalistirScr and TrsCommitA declare one TStringList.
    TDkScriptList L;
    if (AValue.Kind == TValue::vList) {
      for (const TValue &V : AValue.Items())
        if (auto *S = dynamic_cast<TStrings *>(V.AsObject()))
          L << S;
    } else if (auto *S = dynamic_cast<TStrings *>(AValue.AsObject())) {
      L << S;
    }
    return L;
  };
  Add(QStringLiteral("function SQLCalistirScr(Connection:TObject; List:TStringList; Commit:Boolean; "
                     "CommandEndChar:String; CursorChange:Boolean):Boolean;"),
      [this, Connection, Listeler](TScriptArgs &A) {
        return TValue(DkGenel()->SQLCalistirScr(Connection(A, 0), Listeler(A[1]), A[2].AsBool(), A[3].AsString(),
                                                A[4].AsBool()));
      });
  Add(QStringLiteral("procedure TrsCommitA(Connection:TObject; Query:TDataSet; SQLList:TStringList; "
                     "CursorChange, Commit:Boolean);"),
      [this, Connection, Listeler](TScriptArgs &A) {
        // The callee works on a list of data sets and the script passes one. Nil gives an empty
        // list, so a commit with SQL lists alone is possible.
        QList<TDataSet *> L;
        if (auto *D = dynamic_cast<TDataSet *>(A[1].AsObject()))
          L << D;
        DkGenel()->TrsCommitA(Connection(A, 0), L, Listeler(A[2]), A[3].AsBool(), A[4].AsBool());
        return TValue();
      });
  Add(QStringLiteral("Procedure TrsCommitB(Connection:TObject;  Query: Array Of TDataSet; SQLList: Array Of "
                     "TStringList; MhConnection : TObject; MhList : TStringList);"),
      [this, Connection, DataSets, Listeler](TScriptArgs &A) {
        // The first connection is required and raises when it is missing. The second connection
        // and its list may be nil, which is also what TrsCommitScr passes.
        DkGenel()->TrsCommitB(Connection(A, 0), DataSets(A[1]), Listeler(A[2]),
                              dynamic_cast<TADConnection *>(A[3].AsObject()), dynamic_cast<TStrings *>(A[4].AsObject()));
        return TValue();
      });
  // The rights of the product-line component; a plain core component knows no users.
  Add(QStringLiteral("function YetkiKontrol(YetkiAdi: String; YetkiliyiDahilEt : Boolean): Boolean;"),
      [this](TScriptArgs &A) {
        // With a core component of another kind the cast gives nil. This check then answers True,
        // while YetkilimiFunc below answers False.
        auto *Z = dynamic_cast<TDkZenvaraGenelCmp *>(DkGenel());
        return TValue(Z ? Z->YetkiKontrol(A[0].AsString(), A[1].AsBool()) : true);
      });
  Add(QStringLiteral("Function YetkilimiFunc:Boolean;"), [this](TScriptArgs &) {
    auto *Z = dynamic_cast<TDkZenvaraGenelCmp *>(DkGenel());
    return TValue(Z && Z->YetkilimiFunc());
  });
  Add(QStringLiteral("function PanelFormGoster(Panel:TObject; Title:String; OldWH,FormHeaderVisible:Boolean):Integer;"),
      [this](TScriptArgs &A) {
        auto *P = dynamic_cast<TPanel *>(A[0].AsObject());
        if (!P)
          throw Exception(QStringLiteral("Panel bulunamadı"));
        return TValue(DkGenel()->PanelFormGoster(P, A[1].AsString(), A[2].AsBool(), A[3].AsBool(), true));
      });
  // TrsCommitB on the connection of the first data set, with no lists and no second connection.
  Add(QStringLiteral("procedure TrsCommitScr(Query: array of TDataSet);"), [this, DataSets](TScriptArgs &A) {
    const QList<TDataSet *> L = DataSets(A[0]);
    // The first data set has to be a TADQuery with a connection, otherwise the routine raises
    // before anything is committed. The other data sets are committed through that same
    // connection.
    auto *Q = L.isEmpty() ? nullptr : dynamic_cast<TADQuery *>(L.first());
    if (!Q || !Q->Connection())
      throw Exception(QStringLiteral("Bağlantı bulunamadı"));
    DkGenel()->TrsCommitB(Q->Connection(), L, {}, nullptr, nullptr);
    return TValue();
  });
  Add(QStringLiteral("procedure NewKoduField(Connection: TAdCustomConnection; Field: TField; GeneratorName: String);"),
      [this, Connection](TScriptArgs &A) {
        DkGenel()->NewKoduField(Connection(A, 0), dynamic_cast<TField *>(A[1].AsObject()), A[2].AsString());
        return TValue();
      });
  Add(QStringLiteral("function DataSetAcInt(Ds: TDataSet; ParamValue: Array Of Variant): Boolean;"), [this](TScriptArgs &A) {
    QVariantList L;
    if (A[1].Kind == TValue::vList)
      for (const TValue &V : A[1].Items())
        L << V.ToVariant();
    return TValue(DkGenel()->DataSetAcInt(dynamic_cast<TDataSet *>(A[0].AsObject()), L));
  });
  // Other routines of the core component.
  Add(QStringLiteral("Function DkIfThenV(AValue:Boolean; Const ATrue,AFalse:Variant):Variant;"), [](TScriptArgs &A) {
    return TValue::FromVariant(TDkGenelCmp::DkIfThenV(A[0].AsBool(), A[1].ToVariant(), A[2].ToVariant()));
  });
  Add(QStringLiteral("function DkIn(Value: String; InValue: Array Of String): Boolean;"),
      [](TScriptArgs &A) { return TValue(TDkGenelCmp::DkIn(A[0].AsString(), Texts(A[1]))); });
  Add(QStringLiteral("Procedure WebTo(Adress:String);"), [](TScriptArgs &A) {
    TDkGenelCmp::WebTo(A[0].AsString());
    return TValue();
  });
  Add(QStringLiteral("Procedure MailTo(Adress:String);"), [](TScriptArgs &A) {
    TDkGenelCmp::MailTo(A[0].AsString());
    return TValue();
  });
  Add(QStringLiteral("Procedure SetFocus(Comp:TControl);"), [](TScriptArgs &A) {
    TDkGenelCmp::SetFocus(dynamic_cast<TComponent *>(A[0].AsObject()));
    return TValue();
  });
  Add(QStringLiteral("procedure FieldHassAyarla(Field: array of TField;DisplayFormat, EditFormat: String);"), [](TScriptArgs &A) {
    QList<TField *> L;
    if (A[0].Kind == TValue::vList)
      for (const TValue &V : A[0].Items())
        if (auto *Fd = dynamic_cast<TField *>(V.AsObject()))
          L << Fd;
    TDkGenelCmp::FieldHassAyarla(L, A[1].AsString(), A[2].AsString());
    return TValue();
  });
  Add(QStringLiteral("Function ShellExec(FileName,Params:String):Boolean;"),
      [](TScriptArgs &A) { return TValue(TDkGenelCmp::ShellExec(A[0].AsString(), A[1].AsString())); });
  Add(QStringLiteral("Procedure StringSaveToFile(Str, FileName:String);"), [](TScriptArgs &A) {
    TDkGenelCmp::StringSaveToFile(A[0].AsString(), A[1].AsString());
    return TValue();
  });
  Add(QStringLiteral("Function SayiyiYaziyaCevirEng(Sayi:Extended; ParaOran:Integer;ParaSimge,KurusSimge:String):String;"),
      [F](TScriptArgs &A) {
        return TValue(TDkGenelCmp::SayiyiYaziyaCevirEng(F(A, 0), int(A[1].AsInt()), A[2].AsString(), A[3].AsString()));
      });
  Add(QStringLiteral("function AnalizGunBul(Analiz:Integer; Tarih, YilSira:TDateTime):String;"), [this, F](TScriptArgs &A) {
    // Floor removes the time of day, which is the fraction of a TDateTime: 45000.75 becomes 45000.
    // The local variable is needed because it is handed over as a variable of its own.
    TDateTime YilSira = std::floor(F(A, 2)); // not passed back
    return TValue(DkGenel()->AnalizGunBul(int(A[0].AsInt()), std::floor(F(A, 1)), YilSira));
  });
  Add(QStringLiteral("Function AnalizGunBulDB(Value:String):String;"),
      [this](TScriptArgs &A) { return TValue(DkGenel()->AnalizGunBulDB(A[0].AsString())); });
  Add(QStringLiteral("Function MadSifrele(DataStr:AnsiString;PasswordStr:AnsiString):AnsiString;"),
      [](TScriptArgs &A) { return TValue(TDkGenelCmp::MadSifrele(A[0].AsString(), A[1].AsString())); });
  Add(QStringLiteral("Function MadSifreCoz(DataStr:AnsiString;PasswordStr:AnsiString):AnsiString;"),
      [](TScriptArgs &A) { return TValue(TDkGenelCmp::MadSifreCoz(A[0].AsString(), A[1].AsString())); });
  Add(QStringLiteral("Function OtomatikSMSGonder(SMSAppFolder, Alici, Mesaj : String) : String;"), [this](TScriptArgs &A) {
    return TValue(DkGenel()->OtomatikSMSGonder(A[0].AsString(), A[1].AsString(), A[2].AsString()));
  });
  Add(QStringLiteral("Procedure MesajBilgi(Mesaj : String; Control: TControl);"), [this](TScriptArgs &A) {
    TDkGenelCmp *G = DkGenel();
    G->MesajBilgi(A[0].AsString(), G->MesajTipi, dynamic_cast<QWidget *>(A[1].AsObject()));
    return TValue();
  });
  Add(QStringLiteral("Procedure MesajBilgiExit(Sart : Boolean; Mesaj : String; Control: TControl);"), [this](TScriptArgs &A) {
    TDkGenelCmp *G = DkGenel();
    if (A[0].AsBool()) {
      // The message is shown before the exception is raised, since nothing after the throw would
      // run. With a false condition neither happens and the script goes on.
      G->MesajBilgi(A[1].AsString(), G->MesajTipi, dynamic_cast<QWidget *>(A[2].AsObject()));
      throw EAbort(QStringLiteral("Operation aborted")); // ends the script silently
    }
    return TValue();
  });
  // Files and folders.
  Add(QStringLiteral("function DeleteDirectory(const DirectoryName: string; MoveToRecycleBin: Boolean): Boolean;"),
      [](TScriptArgs &A) {
        const QString Dir = A[0].AsString();
        // A missing folder or a plain file gives False at once. Afterwards the answer comes from
        // looking again, so a folder that could be emptied only in part gives False too.
        if (!QFileInfo(Dir).isDir())
          return TValue(false);
        TDkGenelCmp::DeleteFolder(Dir);
        return TValue(!QFileInfo::exists(Dir));
      });
  Add(QStringLiteral("function CopyDirectory(ExistingDirectoryName, NewDirectoryName: string): Boolean;"), [](TScriptArgs &A) {
    std::error_code Ec;
    // The overload with an error code reports failure instead of raising. Files of the same name
    // are overwritten, and other files already in the target stay. After a failure the part copied
    // so far remains there.
    std::filesystem::copy(A[0].AsString().toStdString(), A[1].AsString().toStdString(),
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing, Ec);
    return TValue(!Ec);
  });
  Add(QStringLiteral("function MoveDirectory(ExistingDirectoryName, NewDirectoryName: string): Boolean;"), [](TScriptArgs &A) {
    std::error_code Ec;
    // This is a plain rename and copies nothing, so moving a folder to another file system gives
    // False and leaves it where it was.
    std::filesystem::rename(A[0].AsString().toStdString(), A[1].AsString().toStdString(), Ec);
    return TValue(!Ec);
  });
  Add(QStringLiteral("function FileCopy(const ExistingFileName, NewFileName: string; ReplaceExisting: Boolean): Boolean;"),
      [](TScriptArgs &A) {
        std::error_code Ec;
        // Without ReplaceExisting an existing target is an error for copy_file, so the result is
        // False and the target keeps its content.
        const auto Options = A[2].AsBool() ? std::filesystem::copy_options::overwrite_existing : std::filesystem::copy_options::none;
        return TValue(std::filesystem::copy_file(A[0].AsString().toStdString(), A[1].AsString().toStdString(), Options, Ec) && !Ec);
      });
  // Counts the non-empty parts between slashes: "/a/b/c.txt" gives 3, "a//b" gives 2 and an empty
  // path 0. Only "/" separates.
  Add(QStringLiteral("function PathGetDepth(const Path: string): Integer;"),
      [](TScriptArgs &A) { return TValue(qint64(A[0].AsString().split(u'/', Qt::SkipEmptyParts).size())); });
  Add(QStringLiteral("function PathExtractPathDepth(const Path: string; Depth: Integer): string;"), [](TScriptArgs &A) {
    const QString P = A[0].AsString();
    const QStringList Parts = P.split(u'/', Qt::SkipEmptyParts);
    // The split loses a leading slash, so it is put back here: "/a/b/c" with depth 2 gives "/a/b".
    // A depth of 0 or less leaves just "/" or an empty text, and one beyond the number of parts
    // gives them all.
    const QString Head = P.startsWith(u'/') ? QStringLiteral("/") : QString();
    return TValue(Head + Parts.mid(0, int(std::max<qint64>(0, A[1].AsInt()))).join(u'/'));
  });
  Add(QStringLiteral("procedure AddLogScr(Const ALogType, ALogMsg: String);"), [](TScriptArgs &A) {
    AddLogScrLine(A[0].AsString(), A[1].AsString());
    return TValue();
  });
  // Shell and window messages: only the program's own windows are reached.
  Add(QStringLiteral("function ShellExec2(filename, params: string;ShowCommand: Integer): boolean;"), [](TScriptArgs &A) {
    return TValue(ShellExecuteEx(A[0].AsString(), A[1].AsString(), int(A[2].AsInt()), QStringLiteral("open")));
  });
  // True stands for every result other than -1, so the script does not learn the value itself.
  Add(QStringLiteral("Function ShellExecAndWait(FileName,Params:String):Boolean;"),
      [](TScriptArgs &A) { return TValue(ShellExecuteAndWait(A[0].AsString(), A[1].AsString()) != -1); });
  Add(QStringLiteral("function ShellExecAndWait2(filename, params: string;ShowCommand: Integer): boolean;"),
      [](TScriptArgs &A) { return TValue(ShellExecuteAndWait(A[0].AsString(), A[1].AsString()) != -1); });
  // The message box of that title (the system's dialog windows), or the active window for
  // an empty title, gets the message with no arguments.
  Add(QStringLiteral("function FindWindowMessage(AWindowTitle: String; AMsg: Cardinal): Boolean;"), [](TScriptArgs &A) {
    const QString Title = A[0].AsString();
    QWidget *Target = Title.trimmed().isEmpty() ? (Screen ? Screen->ActiveForm() : nullptr) : FindDialogWindow(Title);
    // The cast gives nil both when no window was found and when the window takes no messages, so
    // one test covers the two. True means that the message was posted, not that it has been
    // handled.
    auto *Receiver = dynamic_cast<TMessageReceiver *>(Target);
    if (!Receiver)
      return TValue(false);
    ::PostMessage(Receiver->Handle(), UINT(A[1].AsInt()), 0, 0);
    return TValue(true);
  });
  // A report's barcode control drawn onto its picture control.
  Add(QStringLiteral("procedure BarcodePaintQrImage(ABarcodeObj:TControl;AQrImageObj:TWinControl);"), [](TScriptArgs &A) {
    DkBarcodePaintImage(dynamic_cast<TDkrpComponent *>(A[0].AsObject()), dynamic_cast<TDkrpComponent *>(A[1].AsObject()));
    return TValue();
  });
  // A TPoint travels as a list of two integers, X first, so code that reads it has to take the
  // items in that order.
  Add(QStringLiteral("function Point(AX, AY: Integer): TPoint;"),
      [](TScriptArgs &A) { return TValue::List({TValue(A[0].AsInt()), TValue(A[1].AsInt())}); });
  Add(QStringLiteral("function Clipboard: TClipboard;"), [](TScriptArgs &) { return TValue(static_cast<TObject *>(::Clipboard())); });
  Add(QStringLiteral("function SendMessage(hWnd: HWND; Msg: Cardinal;  wParam, lParam: Integer): Integer;"), [](TScriptArgs &A) {
    return TValue(qint64(::SendMessage(HWND(A[0].AsInt()), UINT(A[1].AsInt()), WPARAM(A[2].AsInt()), LPARAM(A[3].AsInt()))));
  });
  Add(QStringLiteral("function PostMessage(hWnd: HWND; Msg: Cardinal;  wParam, lParam: Integer): Integer;"), [](TScriptArgs &A) {
    return TValue(qint64(::PostMessage(HWND(A[0].AsInt()), UINT(A[1].AsInt()), WPARAM(A[2].AsInt()), LPARAM(A[3].AsInt()))));
  });
  Add(QStringLiteral("function GetActiveMonitorNumber:Integer;"), [](TScriptArgs &) {
    const QList<QScreen *> Screens = QGuiApplication::screens();
    // Gives the position, counted from 0, of the screen the mouse pointer is on. When no screen is
    // found there, indexOf returns -1 and the first screen is reported.
    return TValue(qint64(std::max<qsizetype>(0, Screens.indexOf(QGuiApplication::screenAt(QCursor::pos())))));
  });
  // Keys and lists.
  Add(QStringLiteral("function TextToShortCut(Text: string): Integer;"), [](TScriptArgs &A) { return TValue(qint64(TextToShortCut(A[0].AsString()))); });
  Add(QStringLiteral("function FindClassToCompList(AComponent: TComponent; AClassName: String): TList;"), [](TScriptArgs &A) {
    const Script::TDkClass *C = Script::FindClassByName(A[1].AsString());
    // The class must be registered and have a type test, because the search below depends on IsA.
    // Otherwise the call raises instead of returning an empty list, which would look like a search
    // without hits.
    if (!C || !C->ClassItem() || !C->ClassItem()->IsA)
      throw Exception(QStringLiteral("Class %1 not found").arg(A[1].AsString()));
    // The list is new on each call and passes to the script, which has to free it. It goes through
    // the components that AComponent owns directly, not through those owned by them in turn. An
    // argument that is no component gives an empty list.
    auto L = std::make_unique<TList>();
    if (auto *Owner = dynamic_cast<TComponent *>(A[0].AsObject()))
      for (int I = 0; I < Owner->ComponentCount(); ++I)
        if (C->ClassItem()->IsA(Owner->Components(I)))
          L->Add(Owner->Components(I));
    return TValue(static_cast<TObject *>(L.release()));
  });
}
