#include "dklib/script/host/DkPascalScriptU.h"

#include "dklib/script/engine/ScriptEngine.h"
#include "dklib/script/host/DkJSONScriptU.h"
#include "dklib/script/host/DkPSClassRecorderU.h"
#include "dklib/script/host/DkPsHelperU.h"
#include "platform/rtl/ProgramFolder.h"
#include "platform/rtl/SysUtils.h"

#include <QFileInfo>

using Script::TScriptEngine;
using Script::TValue;

namespace {

bool IsDataSetStateName(const QString &AName) {
  const QString U = AName.toUpper();
  return U == QLatin1String("DSEDIT") || U == QLatin1String("DSINSERT") || U == QLatin1String("DSBROWSE");
}

// The script type of a pointer variable by the engine's base-type code (its low seven bits).
QString PointerTypeName(quint8 ACode) {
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

bool FileThere(const QString &APath) {
  const QFileInfo I(APath);
  return I.exists() && I.isFile();
}

// "{$FilePath}" becomes the program folder; each "{$fileexists(name)}" becomes true or false.
void ReplacePathDirectives(QString &AText) {
  AText.replace(QStringLiteral("{$FilePath}"), ProgramFolder(), Qt::CaseInsensitive);
  const QString Key = QStringLiteral("{$fileexists(");
  qsizetype Last = -1;
  for (;;) {
    const qsizetype At = AText.indexOf(Key, 0, Qt::CaseInsensitive);
    if (At < 0 || At == Last)
      break;
    Last = At;
    const qsizetype End = AText.indexOf(u'}', At);
    if (End < 0)
      break; // a directive without "}" stays in the text
    const QString Directive = AText.mid(At, End - At + 1);
    const qsizetype Open = Directive.indexOf(u'(');
    const qsizetype Close = Directive.indexOf(u')', Open);
    const QString Name = Close < 0 ? QString() : Directive.mid(Open + 1, Close - Open - 1);
    AText.replace(Directive, FileThere(Name) ? QStringLiteral("true") : QStringLiteral("false"), Qt::CaseInsensitive);
  }
}

} // namespace

QList<TDkPascalScript *> &TDkPascalScript::List() {
  static QList<TDkPascalScript *> L;
  return L;
}

TDkPascalScript::TDkPascalScript(TComponent *AOwner)
    : TComponent(AOwner), FPSScript(std::make_unique<TScriptEngine>(true)), FAllClassListHash(std::make_unique<TStringList>()) {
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

TDkPascalScript::~TDkPascalScript() {
  DeallocateHWnd(FHWnd);
  for (TCalcEventBlock *B : std::as_const(FCalcBlocks))
    delete B;
  FCalcBlocks.clear();
  List().removeAll(this);
  DkPsHelper::ReleaseReflectionEngine(FPSScript.get());
}

void TDkPascalScript::SetUniqueID(const QString &AValue) {
  QString S = AValue;
  for (QChar &C : S)
    if (C >= u'a' && C <= u'z')
      C = QChar(C.unicode() - 'a' + 'A');
  FUniqueID = S;
}

void TDkPascalScript::SetComponent(TDkGenelCmp *ADkGenel, TComponent *ABaseComponent) {
  FDkGenel = ADkGenel;
  FBaseComponent = ABaseComponent;
}

TVariable *TDkPascalScript::AddVariable(const QString &AName, TVType AType, const QVariant &ADefValue) {
  auto V = std::make_unique<TVariable>();
  V->Name = AName;
  V->VariableType = AType;
  V->DefValue = ADefValue;
  FVariableList.push_back(std::move(V));
  return FVariableList.back().get();
}

TVariable *TDkPascalScript::AddVariableObject(const QString &AName, const QString &AObjectClassName, TObject *ADefValue) {
  TVariable *V = AddVariable(AName, VtObject, QVariant());
  V->ObjectClassName = AObjectClassName;
  V->DefValueObject = ADefValue;
  return V;
}

TVariable *TDkPascalScript::AddVariablePointer(const QString &AName, void *AData, quint8 APointerDataType) {
  TVariable *V = AddVariable(AName, VtPointer, QVariant());
  V->Data = AData;
  V->PointerDataType = APointerDataType;
  return V;
}

void TDkPascalScript::ClearVariable() { FVariableList.clear(); }

void TDkPascalScript::DefaultVaraibleYukle() { FDefVariableList.clear(); }

TDkPascalScript::TCalcEventBlock *TDkPascalScript::NewCalcEventBlock(const TValue &AMethod, TObject *ASender) {
  auto *B = new TCalcEventBlock{AMethod, ASender};
  FCalcBlocks.insert(B);
  return B;
}

void TDkPascalScript::WndProc(TMessage &AMessage) {
  if (AMessage.Msg != WM_OZELISLEMLER)
    return;
  if (AMessage.LParam == 3 && WMessage)
    WMessage(static_cast<int>(AMessage.WParam));
  if (AMessage.LParam == 1 && FBaseComponent) {
    TComponent *C = FBaseComponent;
    FBaseComponent = nullptr;
    delete C;
  }
  if (AMessage.LParam == 2) {
    auto *B = reinterpret_cast<TCalcEventBlock *>(AMessage.WParam);
    if (!FCalcBlocks.remove(B))
      return;
    std::unique_ptr<TCalcEventBlock> Owned(B); // released also when the call raises
    std::vector<TValue> Args{TValue(B->Sender)};
    TScriptEngine::CallEvent(B->Method, Args);
  }
}

void TDkPascalScript::DeclareVariables(TScriptEngine &E, const std::vector<std::unique_ptr<TVariable>> &AList) {
  for (const auto &V : AList) {
    if (IsDataSetStateName(V->Name))
      continue;
    switch (V->VariableType) {
    case VtString: E.AddVariable(V->Name, QStringLiteral("String"), TValue(V->DefValue.toString())); break;
    case VtInteger: E.AddVariable(V->Name, QStringLiteral("Integer"), TValue(V->DefValue.toInt())); break;
    case VtInt64: E.AddVariable(V->Name, QStringLiteral("Int64"), TValue(qint64(V->DefValue.toLongLong()))); break;
    case VtExtended: E.AddVariable(V->Name, QStringLiteral("Extended"), TValue(V->DefValue.toDouble())); break;
    case VtPointer:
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

void TDkPascalScript::CompImport(TScriptEngine &E) {
  // 1, 3: the date and time routines, graphics constants and the standard classes come
  // with the engine's own imports; the JSON tree is added to them.
  SIRegister_JSON(E);
  if (RegisterAllClass)
    DkPSClassRecorder::RegisterAllClassesComp(E, FAllClassListHash->ToStringList(), DebugMode);
  else
    DkPSClassRecorder::RegisterBaseDeclarations(E);
  for (const DkPsClasses::TClass &C : RegisterClassList)
    DkPSClassRecorder::RegisterClassComp(E, C, false);
  if (RegisterAllClass)
    DkPSClassRecorder::RegisterDataTypes(E);
  // No routine may be imported from a library: scripts run no native code.
  if (OnScriptCompImport)
    OnScriptCompImport(this, E);
  // The host variables, then the default ones.
  DeclareVariables(E, FVariableList);
  DeclareVariables(E, FDefVariableList);
  DkPsHelper::SetReflectionEngine(&E);
}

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

TCompileResult TDkPascalScript::Compile(const QString &AScript) {
  TCompileResult R;
  // 1. The switch file stops every compile.
  if (FileThere(FindFileIgnoringCase(ProgramFolder(), QStringLiteral("notcompile.txt"))))
    return R;
  // 2-3. A fresh default list; the text.
  DefaultVaraibleYukle();
  QString Text = AScript;
  // 4. Path directives.
  ReplacePathDirectives(Text);
  // 6. The empty main block.
  Text += QStringLiteral("\r\nBEGIN\r\nEND.");
  FScriptText = Text;
  // 7. No script messages until the new script is in.
  ScriptMessage = TValue();
  // 8. Compile; the errors in message order, the place of the last.
  if (!FPSScript->Compile(Text)) {
    QStringList Lines;
    for (const Script::TScriptMessage &M : FPSScript->Messages()) {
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
    R.HataMsg = FPSScript->RuntimeError().Text;
    return R;
  }
  // 10. Success; in debug mode the listed class names become their hashes.
  R.Compile = true;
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
