#include "dklib/script/engine/ScriptCompiler.h"

#include "dklib/script/engine/ScriptLexer.h"
#include "dklib/script/engine/ScriptProgram.h"
#include "dklib/script/engine/ScriptWatch.h"

#include <QHash>

#include <limits>

namespace Script {

namespace {

// What a name stands for. Kind decides which of the other fields count: Value for sConst, Level
// and Slot for sVar, R for sRoutine, H for sHostVar, F for sIntrinsic. Symbols live only as long
// as the compiler, so the nodes of the program copy what they need and never point back here.
struct TSym {
  enum TKind { sConst, sVar, sType, sRoutine, sHostVar, sIntrinsic } Kind = sConst;
  QString Name;
  TType *Type = nullptr;
  TValue Value;
  int Level = 0, Slot = 0;
  TRoutine *R = nullptr;
  THostVar *H = nullptr;
  TIntrinsic F = TIntrinsic::Length;
  // HintUnused speaks only of variables with Local set and Used clear. VarSection alone sets
  // Local, and only inside routines, so parameters, Result and program-level variables give no
  // hint.
  bool Used = false, Local = false, ReadOnly = false;
  int Pos = 0, Row = 0, Col = 0;
};

// Names finds a symbol by its name in capitals, Order keeps the sequence of declaration for the
// hints and the symbol catalogue. After a duplicate, Names leads to the newer symbol while Order
// still holds both.
struct TScope {
  QHash<QString, TSym *> Names;
  std::vector<TSym *> Order;
  // The nesting of routines, not of scopes: 0 for the host's and the script's top scope, 1 inside
  // a top-level routine. The scopes of with and of exception handlers take over the level they
  // stand in, because their slots belong to the surrounding routine.
  int Level = 0;
  // Set only for the scope of a routine's body. CurRoutine walks outwards over the scopes where it
  // is null.
  TRoutine *R = nullptr;
  TType *WithType = nullptr; // a with scope: the members of this type on the temporary
  int WithSlot = 0;
};

// Thrown on a syntax error: the parser skips to a point where it can go on.
struct TSyntax {};
// Thrown when the text nests deeper than the compiler goes: the compile ends there.
struct TTooDeep {};

// How deep statements, expressions, types and routines may nest in one another. The
// native stack may set a lower bound (a thread with a small stack).
constexpr int MaxNesting = 1000;

// Words that can never be names, in capitals to match TToken::Upper. Words such as ON, OUT,
// FORWARD, BREAK and EXIT are missing on purpose of the grammar: they are recognised only where
// they have a meaning and may be ordinary names elsewhere.
const QSet<QString> &Keywords() {
  static const QSet<QString> K = {
      QStringLiteral("AND"),      QStringLiteral("ARRAY"),    QStringLiteral("AS"),        QStringLiteral("BEGIN"),
      QStringLiteral("CASE"),     QStringLiteral("CONST"),    QStringLiteral("CONSTRUCTOR"), QStringLiteral("DIV"),
      QStringLiteral("DO"),       QStringLiteral("DOWNTO"),   QStringLiteral("ELSE"),      QStringLiteral("END"),
      QStringLiteral("EXCEPT"),   QStringLiteral("FINALLY"),  QStringLiteral("FOR"),       QStringLiteral("FUNCTION"),
      QStringLiteral("IF"),       QStringLiteral("IN"),       QStringLiteral("IS"),        QStringLiteral("MOD"),
      QStringLiteral("NIL"),      QStringLiteral("NOT"),      QStringLiteral("OF"),        QStringLiteral("OR"),
      QStringLiteral("PROCEDURE"), QStringLiteral("PROGRAM"), QStringLiteral("RAISE"),     QStringLiteral("RECORD"),
      QStringLiteral("REPEAT"),   QStringLiteral("SET"),      QStringLiteral("SHL"),       QStringLiteral("SHR"),
      QStringLiteral("THEN"),     QStringLiteral("TO"),       QStringLiteral("TRY"),       QStringLiteral("TYPE"),
      QStringLiteral("UNTIL"),    QStringLiteral("USES"),     QStringLiteral("VAR"),       QStringLiteral("WHILE"),
      QStringLiteral("WITH"),     QStringLiteral("XOR")};
  return K;
}

// Serves a single compile: the cursor, the scopes and the error count are not reset anywhere, so a
// second text needs a new object. Types, routines and nodes are owned by the program and referred
// to by plain pointers.
class TCompiler {
public:
  TCompiler(TScriptEngine &AEngine, TProgram &AProgram, std::vector<TScriptMessage> &AMessages)
      : Eng(AEngine), P(AProgram), Msgs(AMessages) {}

  bool Run(const std::vector<TScriptEngine::TDecl> &ADecls, const QString &AText);

private:
  bool Parse(const std::vector<TScriptEngine::TDecl> &ADecls, const QString &AText);
  static QString TooDeepText() {
    return QStringLiteral("İç içe yapı çok derin: deyimler, ifadeler ve türler en çok %1 düzey iç içe olabilir").arg(MaxNesting);
  }

  TScriptEngine &Eng;
  TProgram &P;
  std::vector<TScriptMessage> &Msgs;
  // Tok reads T[I] without a test, so T must hold at least one token whenever the parser runs, and
  // the skipping loops need the last one to be the end-of-file token.
  std::vector<TToken> T;
  size_t I = 0;
  std::unique_ptr<TLexer> Lex;
  // While a host declaration is read, the position of a token says nothing about the script, and
  // errors must not make the script fail. Message looks at this flag for both.
  bool InImport = false;
  bool ImportFailed = false;
  // Whether break and continue are allowed at the cursor. Loops set it for their body and put the
  // former value back, so that after an inner loop the rest of the outer loop still counts as a
  // loop.
  bool InLoop = false;
  QString ImportText;
  // Counts the errors that were really added to the list. The compile has succeeded exactly when
  // this is 0 at the end; hints and warnings do not touch it.
  int Errors = 0;
  // Shared by statements, expressions, types and routines, since they call one another: a begin
  // block inside a routine and a bracket inside its expressions add up to the same depth.
  int Nesting = 0;
  const char *StackLimit = Script::StackLimit();
  std::vector<TScope> Scopes;
  // Held by pointer so that the addresses in the scopes stay good while the vector grows. A symbol
  // outlives its scope and is freed with the compiler.
  std::vector<std::unique_ptr<TSym>> Syms;
  QHash<const TScriptClass *, TType *> ClassTypes;
  // For each class only the methods it declares itself, by name in capitals; the inherited ones
  // are found by FindMethod's walk over the parents.
  QHash<const TScriptClass *, QHash<QString, TRoutine *>> ClassMethods;
  // These types are compared by address. TErr marks an expression whose mistake has been reported:
  // the checks let it pass, so that one mistake does not bring a chain of further messages.
  TType *TInt = nullptr, *TInt64 = nullptr, *TExt = nullptr, *TBool = nullptr, *TChar = nullptr, *TStr = nullptr,
        *TVar = nullptr, *TErr = nullptr, *TNil = nullptr;

  // ---- messages ----
  void Message(TMessageKind K, const QString &AText, const TToken &At) {
    // Only errors are lowered here. As the message is then a warning, it is not counted in Errors,
    // and the flag set below lets WithText report the failure to its caller.
    if (InImport && K == TMessageKind::Error) {
      // A host declaration the compiler cannot read is left out with one warning: the
      // script fails only where it uses that name.
      if (ImportFailed)
        return;
      K = TMessageKind::Warning;
      ImportFailed = true;
    }
    TScriptMessage M;
    M.Kind = K;
    // The text of the declaration replaces the position, which stays at its default for a message
    // about a host declaration.
    M.Text = InImport ? QStringLiteral("%1 (in the declaration \"%2\")").arg(AText, ImportText) : AText;
    if (!InImport) {
      M.Pos = At.Pos;
      M.Row = At.Row;
      M.Col = At.Col;
    }
    if (K == TMessageKind::Error) {
      // One error per place: a recovery may meet the same token again.
      for (const TScriptMessage &X : Msgs)
        if (X.Kind == TMessageKind::Error && X.Pos == M.Pos && !InImport && X.Row == M.Row)
          return;
      ++Errors;
    }
    Msgs.push_back(M);
  }
  void Error(const QString &AText) { Message(TMessageKind::Error, AText, Tok()); }
  // Reports at a token kept from earlier. A wrong type is known only after the whole expression
  // has been read, when the cursor already stands behind it.
  void ErrorAt(const QString &AText, const TToken &At) { Message(TMessageKind::Error, AText, At); }
  // Leaves the current construct through TSyntax, caught by the nearest of Statement, RoutineDecl,
  // Declarations, WithText or Parse. Nodes built so far need no clean-up, since the program owns
  // them.
  [[noreturn]] void Fatal(const QString &AText) {
    Error(AText);
    throw TSyntax();
  }

  // One level of nesting for as long as it lives.
  class TNest {
  public:
    explicit TNest(TCompiler &AC) : C(AC) {
      // With 1000 levels open the next one counts to 1001 and is refused. A constructor that
      // throws gets no destructor call, so the count is taken back by hand before the throw.
      // TTooDeep is no TSyntax and therefore passes through the recovery points up to Run.
      if (++C.Nesting > MaxNesting || StackBelow(C.StackLimit)) {
        --C.Nesting;
        C.Error(TooDeepText());
        throw TTooDeep();
      }
    }
    ~TNest() { --C.Nesting; }
    TNest(const TNest &) = delete;
    TNest &operator=(const TNest &) = delete;

  private:
    TCompiler &C;
  };

  // ---- tokens ----
  const TToken &Tok() const { return T[I]; }
  // Looking past the end yields the last token: with 5 tokens and I = 4, Peek() reads min(5, 4) =
  // 4.
  const TToken &Peek(size_t N = 1) const { return T[std::min(I + N, T.size() - 1)]; }
  // Stays on the last token, so stepping at the end of the text does no harm, but a loop that
  // skips tokens must test for Eof itself or it never ends.
  void Next() {
    if (I + 1 < T.size())
      ++I;
  }
  // The kind is compared too, so that a string literal holding ";" is not taken for the symbol.
  bool IsSym(const char *S) const { return Tok().Kind == TTok::Sym && Tok().Text == QLatin1String(S); }
  // Works for any word, reserved or not, which is how ON or FORWARD are recognised by their place.
  // K must be given in capitals.
  bool IsKw(const char *K) const { return Tok().Kind == TTok::Ident && Tok().Upper == QLatin1String(K); }
  bool IsKeyword() const { return Tok().Kind == TTok::Ident && Keywords().contains(Tok().Upper); }
  QString Found() const {
    if (Tok().Kind == TTok::Eof)
      return QStringLiteral("end of file");
    return QStringLiteral("'%1'").arg(Tok().Kind == TTok::Str ? Tok().Text : T[I].Text);
  }
  void ExpectSym(const char *S) {
    if (!IsSym(S))
      Fatal(QStringLiteral("'%1' expected but %2 found").arg(QLatin1String(S), Found()));
    Next();
  }
  void ExpectKw(const char *K) {
    if (!IsKw(K))
      Fatal(QStringLiteral("'%1' expected but %2 found").arg(QLatin1String(K), Found()));
    Next();
  }
  // Returns a copy, since the cursor moves on and the caller still needs the text and the position
  // for symbols and messages.
  TToken ExpectIdent() {
    if (Tok().Kind != TTok::Ident || IsKeyword())
      Fatal(QStringLiteral("Identifier expected but %1 found").arg(Found()));
    TToken R = Tok();
    Next();
    return R;
  }
  bool AcceptSym(const char *S) {
    if (!IsSym(S))
      return false;
    Next();
    return true;
  }
  bool AcceptKw(const char *K) {
    if (!IsKw(K))
      return false;
    Next();
    return true;
  }

  // Parses AText (a declaration of the host) with AParse; false when it could not be read
  // (AParse sees ImportFailed set as soon as that is so).
  template <class F> bool WithText(const QString &AText, F AParse) {
    // The tokens, the cursor and the import state are set aside and put back afterwards, so the
    // caller goes on where it stood. Only TSyntax is caught here; a TTooDeep leaves with the
    // import state still set, which Run takes into account.
    auto SavedT = std::move(T);
    const size_t SavedI = I;
    const bool SavedImport = InImport;
    const bool SavedFailed = ImportFailed;
    const QString SavedText = ImportText;
    InImport = true;
    ImportFailed = false;
    ImportText = AText;
    TLexer L(AText, [&](const QString &M, int) { Error(M); });
    T = L.Tokens();
    I = 0;
    try {
      AParse();
    } catch (const TSyntax &) {
    }
    // Must be read before the saved state comes back, as ImportFailed is overwritten two steps
    // later.
    const bool Ok = !ImportFailed;
    T = std::move(SavedT);
    I = SavedI;
    InImport = SavedImport;
    ImportFailed = SavedFailed;
    ImportText = SavedText;
    return Ok;
  }

  // ---- types and symbols ----
  TType *NewType(TK K, const QString &AName) {
    // Each call makes a type of its own, and types are the same only if their addresses are. Two
    // variables written with separate "array of Integer" texts thus have different types, and it
    // is Compatible that compares them by structure.
    auto X = std::make_unique<TType>();
    X->Kind = K;
    X->Name = AName;
    P.Types.push_back(std::move(X));
    return P.Types.back().get();
  }
  TType *IntType(const QString &AName, qint64 ALow, qint64 AHigh) {
    TType *X = NewType(TK::Int, AName);
    X->Low = ALow;
    X->High = AHigh;
    return X;
  }
  // Enters a name in the innermost scope, regardless of case. A duplicate is reported only when a
  // token is given; without one, as for most host names, a later declaration silently takes the
  // place of an earlier one.
  TSym *AddSym(TSym::TKind K, const QString &AName, const TToken *At = nullptr) {
    TScope &S = Scopes.back();
    const QString U = AName.toUpper();
    // The symbol is added even after the error, so that later uses of the name find something and
    // bring no message of their own.
    if (S.Names.contains(U) && At) {
      ErrorAt(QStringLiteral("Duplicate identifier '%1'").arg(AName), *At);
    }
    auto X = std::make_unique<TSym>();
    X->Kind = K;
    X->Name = AName;
    X->Level = S.Level;
    if (At) {
      X->Pos = At->Pos;
      X->Row = At->Row;
      X->Col = At->Col;
    }
    TSym *R = X.get();
    Syms.push_back(std::move(X));
    S.Names.insert(U, R);
    S.Order.push_back(R);
    return R;
  }
  // Goes from the innermost scope outwards, so a local name hides a program-level one and that
  // hides the host's. The name must be in capitals. Members of with targets are not found here;
  // Designator looks for those first.
  TSym *Lookup(const QString &AUpper) {
    for (auto It = Scopes.rbegin(); It != Scopes.rend(); ++It)
      if (TSym *S = It->Names.value(AUpper))
        return S;
    return nullptr;
  }
  // The first symbol of that name decides: if it is not a type, the answer is null even when a
  // scope further out has a type of that name.
  TType *TypeByName(const QString &AName) {
    TSym *S = Lookup(AName.trimmed().toUpper());
    return S && S->Kind == TSym::sType ? S->Type : nullptr;
  }
  int CurLevel() const { return Scopes.back().Level; }
  // Scopes of with and of handlers carry no routine, so the walk goes on to the body around them;
  // at the program level it ends with the main routine.
  TRoutine *CurRoutine() const {
    for (auto It = Scopes.rbegin(); It != Scopes.rend(); ++It)
      if (It->R)
        return It->R;
    return P.MainRoutine;
  }
  // At level 0 a slot is an index into the program's globals, elsewhere an index into the frame of
  // the current routine. Slots are not given back when a scope ends, so two handlers of one
  // routine get different ones. AType may be null, as for the temporary of a with statement.
  int NewSlot(TType *AType) {
    if (CurLevel() == 0) {
      const int S = static_cast<int>(P.Globals.size());
      P.Globals.push_back(DefaultValue(AType));
      P.GlobalTypes.push_back({S, AType});
      return S;
    }
    TRoutine *R = CurRoutine();
    // SlotCount starts behind the result and the parameters: in a function with two parameters it
    // is 3, so the first local variable gets slot 3.
    const int S = R->SlotCount++;
    R->Locals.push_back({S, AType});
    return S;
  }

  // ---- declarations ----
  void Builtins();
  void ImportDecl(const TScriptEngine::TDecl &D);
  void ImportClassMembers(const TScriptEngine::TDecl &D);
  TType *ParseType(bool AInParam = false, const QString &AName = QString());
  TRoutine *ParseHeader(const QString &AKind);
  void ParseParams(TRoutine *R);
  void Declarations();
  void VarSection();
  void ConstSection();
  void TypeSection();
  void RoutineDecl();
  TValue ConstValue(TExpr *X);

  // ---- statements ----
  TStmt *Statement();
  TBlockStmt *StatementList(std::initializer_list<const char *> AEnd);
  TStmt *Compound();
  void SkipStatement();
  TStmt *ForStmt();
  TStmt *CaseStmt();
  TStmt *TryStmt();
  TStmt *WithStmt();

  // ---- expressions ----
  TExpr *Expr(TType *AExpected = nullptr);
  TExpr *Simple(TType *AExpected);
  TExpr *Term(TType *AExpected);
  TExpr *Factor(TType *AExpected);
  TExpr *Designator(TType *AExpected);
  TExpr *Postfix(TExpr *X);
  TExpr *Member(TExpr *ABase, const TToken &AName);
  TExpr *CallRoutine(TRoutine *R, TExpr *ASelf, const TToken &At, TScriptClass *ACtorClass = nullptr);
  TExpr *Intrinsic(TIntrinsic F, const TToken &At);
  TExpr *Binary(TOp Op, TExpr *L, TExpr *R, const TToken &At);
  // Stands for an expression that could not be understood. The parser can go on with it as with
  // any other node, and its type TErr keeps further checks silent.
  TExpr *ErrExpr(const TToken &At) {
    auto *X = P.NewExpr<TConstExpr>();
    X->Pos = At.Pos;
    X->Type = TErr;
    return X;
  }
  bool Compatible(TType *ADst, TExpr *ASrc);
  void CheckAssign(TType *ADst, TExpr *ASrc, const TToken &At);
  // Searches the class before its parents, so a property declared again in a descendant wins.
  // Properties without a type, those that could not be read, are passed over, and a parent's
  // property of the same name may then be found. With ADefault the name is ignored and the first
  // default property is taken.
  TScriptClass::TProp *FindProp(const TScriptClass *C, const QString &AUpper, bool ADefault = false) {
    for (const TScriptClass *X = C; X; X = X->Parent)
      for (auto &Pr : const_cast<TScriptClass *>(X)->Props)
        if (Pr.Type && (ADefault ? Pr.Default : Pr.Name.toUpper() == AUpper))
          return &Pr;
    return nullptr;
  }
  TRoutine *FindMethod(const TScriptClass *C, const QString &AUpper) {
    for (const TScriptClass *X = C; X; X = X->Parent)
      if (TRoutine *R = ClassMethods.value(X).value(AUpper))
        return R;
    return nullptr;
  }
  void MarkUsed(TSym *S) { S->Used = true; }
  // Has to run before the scope is popped. Any mention of a variable counts as a use, even one on
  // the left of an assignment, because Designator marks both.
  void HintUnused(const TScope &S) {
    for (TSym *X : S.Order)
      if (X->Kind == TSym::sVar && X->Local && !X->Used) {
        TToken At;
        At.Pos = X->Pos;
        At.Row = X->Row;
        At.Col = X->Col;
        Message(TMessageKind::Hint,
                QStringLiteral("Variable '%1' is declared but never used in '%2'").arg(X->Name, S.R ? S.R->Name : P.Name),
                At);
      }
  }
};

// ---------------------------------------------------------------------------------------

void TCompiler::Builtins() {
  // Fills scope 0 and must run before any host declaration is read, because those name their types
  // by the names entered here.
  const qint64 I32Min = std::numeric_limits<qint32>::min(), I32Max = std::numeric_limits<qint32>::max();
  // Several names may lead to one TType: Integer and LongInt are the same type by address, while
  // Double and Extended are two types that Compatible treats alike as numbers.
  const auto Alias = [&](const char *N, TType *X) {
    TSym *S = AddSym(TSym::sType, QLatin1String(N));
    S->Type = X;
  };
  TInt = IntType(QStringLiteral("Integer"), I32Min, I32Max);
  Alias("Integer", TInt);
  Alias("LongInt", TInt);
  Alias("NativeInt", TInt);
  TInt64 = IntType(QStringLiteral("Int64"), std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max());
  Alias("Int64", TInt64);
  TType *Card = IntType(QStringLiteral("Cardinal"), 0, 4294967295LL);
  Alias("Cardinal", Card);
  Alias("LongWord", Card);
  Alias("Byte", IntType(QStringLiteral("Byte"), 0, 255));
  Alias("ShortInt", IntType(QStringLiteral("ShortInt"), -128, 127));
  Alias("Word", IntType(QStringLiteral("Word"), 0, 65535));
  Alias("SmallInt", IntType(QStringLiteral("SmallInt"), -32768, 32767));
  TExt = NewType(TK::Float, QStringLiteral("Extended"));
  Alias("Extended", TExt);
  Alias("Real", TExt);
  Alias("Double", NewType(TK::Float, QStringLiteral("Double")));
  Alias("Single", NewType(TK::Float, QStringLiteral("Single")));
  Alias("Currency", NewType(TK::Currency, QStringLiteral("Currency")));
  TType *DT = NewType(TK::Float, QStringLiteral("TDateTime"));
  Alias("TDateTime", DT);
  Alias("TDate", DT);
  Alias("TTime", DT);
  TBool = NewType(TK::Bool, QStringLiteral("Boolean"));
  TBool->High = 1;
  Alias("Boolean", TBool);
  Alias("ByteBool", TBool);
  Alias("WordBool", TBool);
  Alias("LongBool", TBool);
  TChar = NewType(TK::Char, QStringLiteral("Char"));
  // The highest value a set element may have: "set of Char" passes the test in ParseType because
  // 65535 > 65535 is false.
  TChar->High = 65535;
  Alias("Char", TChar);
  Alias("WideChar", TChar);
  Alias("AnsiChar", TChar);
  TStr = NewType(TK::Str, QStringLiteral("String"));
  Alias("String", TStr);
  Alias("AnsiString", TStr);
  Alias("WideString", TStr);
  Alias("UnicodeString", TStr);
  Alias("ShortString", TStr);
  TVar = NewType(TK::Variant, QStringLiteral("Variant"));
  Alias("Variant", TVar);
  Alias("OleVariant", TVar);
  P.VariantType = TVar;
  Alias("Pointer", NewType(TK::Pointer, QStringLiteral("Pointer")));
  // Neither this type nor that of nil gets a name in the scope, so no script can declare a
  // variable of it.
  TErr = NewType(TK::Error, QStringLiteral("<error>"));
  TNil = NewType(TK::Nil, QStringLiteral("nil"));
  const auto Const = [&](const char *N, TType *X, const TValue &V) {
    TSym *S = AddSym(TSym::sConst, QLatin1String(N));
    S->Type = X;
    S->Value = V;
  };
  Const("True", TBool, TValue(true));
  Const("False", TBool, TValue(false));
  Const("Unassigned", TVar, TValue());
  Const("Null", TVar, TValue::Null());
  Const("MaxInt", TInt, TValue(qint64(I32Max)));
  static const std::pair<const char *, TIntrinsic> Intr[] = {
      {"Length", TIntrinsic::Length}, {"High", TIntrinsic::High},       {"Low", TIntrinsic::Low},
      {"SetLength", TIntrinsic::SetLength}, {"Inc", TIntrinsic::Inc},    {"Dec", TIntrinsic::Dec},
      {"Ord", TIntrinsic::Ord},       {"Chr", TIntrinsic::Chr},         {"Succ", TIntrinsic::Succ},
      {"Pred", TIntrinsic::Pred},     {"Assigned", TIntrinsic::Assigned}, {"Include", TIntrinsic::Include},
      {"Exclude", TIntrinsic::Exclude}};
  // Intrinsics have a symbol kind of their own because their arguments follow rules no parameter
  // list can state, such as a type name in High(Integer). Being ordinary names of scope 0, they
  // can be hidden by a routine of the script.
  for (const auto &X : Intr)
    AddSym(TSym::sIntrinsic, QLatin1String(X.first))->F = X.second;
}

// Enters one declaration of the host. They are handled in their given order, so a type must come
// before the declarations that use it; only the members of classes wait for a second round.
void TCompiler::ImportDecl(const TScriptEngine::TDecl &D) {
  switch (D.Kind) {
  case TScriptEngine::TDecl::dType:
    WithText(D.Text, [&] {
      TType *X = ParseType(false, D.Name);
      if (Tok().Kind != TTok::Eof && !IsSym(";"))
        Error(QStringLiteral("Unexpected %1").arg(Found()));
      // An error that does not throw, such as an unknown element type, still returns a type, so
      // ImportFailed has to be asked as well. The name then stays unknown to the script.
      if (X && !ImportFailed)
        AddSym(TSym::sType, D.Name)->Type = X;
    });
    break;
  case TScriptEngine::TDecl::dConst:
  case TScriptEngine::TDecl::dVar:
  case TScriptEngine::TDecl::dHostVar: {
    TType *X = nullptr;
    WithText(D.Text, [&] {
      // The whole text is looked up as one name. A constant or variable of the host can therefore
      // have only a type that has a name; a text like "array of Integer" gives the warning and the
      // declaration is left out.
      X = TypeByName(D.Text);
      if (!X)
        Error(QStringLiteral("Unknown type '%1'").arg(D.Text));
    });
    if (!X)
      break;
    if (D.Kind == TScriptEngine::TDecl::dConst) {
      TSym *S = AddSym(TSym::sConst, D.Name);
      S->Type = X;
      S->Value = Coerce(X, D.Value);
    } else if (D.Kind == TScriptEngine::TDecl::dVar) {
      TSym *S = AddSym(TSym::sVar, D.Name);
      S->Type = X;
      S->Slot = NewSlot(X);
      auto *C = P.NewExpr<TConstExpr>();
      // The first value is kept as a constant node in GlobalInits, the same way as for a variable
      // the script initialises. An empty value means the default of the type, any other is brought
      // to the declared type.
      C->V = D.Value.IsEmpty() ? DefaultValue(X) : Coerce(X, D.Value);
      C->Type = X;
      P.GlobalInits.push_back({S->Slot, C});
      P.GlobalByName.insert(D.Name.toUpper(), S->Slot);
    } else {
      // The program takes ownership below, and the symbol keeps the plain pointer fetched before
      // the move. The object stays where it is, so nodes may refer to it.
      auto H = std::make_unique<THostVar>();
      H->Name = D.Name;
      H->Type = X;
      H->Data = D.Data;
      TSym *S = AddSym(TSym::sHostVar, D.Name);
      S->Type = X;
      S->H = H.get();
      P.HostVars.push_back(std::move(H));
    }
    break;
  }
  case TScriptEngine::TDecl::dRoutine:
    WithText(D.Text, [&] {
      const QString K = Tok().Upper;
      if (K != u"PROCEDURE" && K != u"FUNCTION")
        Fatal(QStringLiteral("'procedure' or 'function' expected"));
      Next();
      TRoutine *R = ParseHeader(K);
      // An unknown parameter type is reported without a throw, so a routine can come back from a
      // failed declaration. It stays in the program's list, but without a symbol no script can
      // call it.
      if (!R || ImportFailed)
        return;
      // The function object is copied into the program, so the routine does not depend on the list
      // of declarations after the compile.
      P.Impls.push_back(std::make_unique<THostProc>(D.Impl));
      R->Host = P.Impls.back().get();
      AddSym(TSym::sRoutine, R->Name)->R = R;
      P.HostRoutines.insert(R->Name.toUpper(), R);
    });
    break;
  case TScriptEngine::TDecl::dClass: {
    TScriptClass *C = D.Class;
    // Only the type is made here, which lets later declarations and the members of other classes
    // name it. ImportClassMembers finds it again through ClassTypes.
    TType *X = NewType(TK::Class, C->Name);
    X->Class = C;
    ClassTypes.insert(C, X);
    AddSym(TSym::sType, C->Name)->Type = X;
    if (C->Name.compare(u"TObject", Qt::CaseInsensitive) == 0)
      P.TObjectType = X;
    break;
  }
  }
}

// A class's properties and methods are read once every declaration is in, so that they
// may name the types and classes declared after the class.
void TCompiler::ImportClassMembers(const TScriptEngine::TDecl &D) {
  TScriptClass *C = D.Class;
  TType *X = ClassTypes.value(C);
    for (auto &Pr : C->Props) {
      // Properties and methods belong to the class, not to the program, while the types and
      // routines they point to belong to one program. The pointers are therefore cleared before
      // they are set for this compile.
      Pr.Type = nullptr;
      Pr.IdxType = nullptr;
      // A property whose type cannot be read is left out (FindProp passes over it).
      bool Ok = WithText(Pr.TypeName, [&] { Pr.Type = ParseType(); });
      // WithText stands before "&& Ok" so that the index type is read even when the property's
      // type has failed.
      if (!Pr.IndexType.isEmpty())
        Ok = WithText(Pr.IndexType, [&] { Pr.IdxType = ParseType(); }) && Ok;
      if (!Ok)
        Pr.Type = nullptr;
    }
    // The reference is good only while nothing is inserted into ClassMethods for another class;
    // the reading of headers below does not do that.
    auto &Map = ClassMethods[C];
    for (auto &M : C->Methods) {
      M.Routine = nullptr;
      WithText(M.Decl, [&] {
        const QString K = Tok().Upper;
        if (K != u"PROCEDURE" && K != u"FUNCTION" && K != u"CONSTRUCTOR")
          Fatal(QStringLiteral("'procedure', 'function' or 'constructor' expected"));
        Next();
        TRoutine *R = ParseHeader(K);
        if (!R || ImportFailed)
          return;
        // Unlike a routine of the host, a method uses the function object inside the class
        // description, so the class must outlive the program and its list of methods must not
        // move.
        R->Host = &M.Impl;
        R->Class = C;
        if (K == u"CONSTRUCTOR") {
          R->IsConstructor = true;
          // A constructor's text names no result type; it yields an object of its class.
          // Designator narrows this to the class the script has written.
          R->Result = X;
        }
        M.Routine = R;
        // There is one routine per name: of two methods of the same name in a class the later one
        // remains.
        Map.insert(R->Name.toUpper(), R);
      });
    }
}

// Reads one type and returns it; an unknown name gives TErr after a message. AName is the name
// from a type declaration, used for a newly made type. AInParam turns "array of" into an open
// array, but only at the outermost level: in a parameter "array of array of Integer" the inner
// array is a dynamic one.
TType *TCompiler::ParseType(bool AInParam, const QString &AName) {
  const TNest Nest(*this);
  const TToken At = Tok();
  if (IsSym("(")) {
    Next();
    TType *X = NewType(TK::Enum, AName.isEmpty() ? QStringLiteral("(enumeration)") : AName);
    for (;;) {
      const TToken N = ExpectIdent();
      // The names of an enumeration become constants of the scope the type stands in, not members
      // of the type.
      TSym *S = AddSym(TSym::sConst, N.Text, &N);
      S->Type = X;
      // The count before the append is the ordinal: for (Red, Green, Blue) the values are 0, 1 and
      // 2, and High becomes 3 - 1 = 2.
      S->Value = TValue(static_cast<qint64>(X->EnumNames.size()));
      X->EnumNames.append(N.Text);
      if (!AcceptSym(","))
        break;
    }
    ExpectSym(")");
    X->High = X->EnumNames.size() - 1;
    return X;
  }
  if (AcceptKw("SET")) {
    ExpectKw("OF");
    TType *E = ParseType();
    TType *X = NewType(TK::Set, AName.isEmpty() ? QStringLiteral("set of %1").arg(E->Name) : AName);
    X->Elem = E;
    // Elements must lie in 0..65535: Byte with 0..255 passes, Integer fails because its low bound
    // is negative. The type is returned all the same, so the declaration can be completed.
    if (!E->IsOrdinal() || E->Low < 0 || E->High > 65535)
      ErrorAt(QStringLiteral("Sets may have at most 65536 elements"), At);
    return X;
  }
  if (AcceptKw("ARRAY")) {
    if (AcceptSym("[")) {
      TExpr *Lo = Expr();
      qint64 L = 0, H = 0;
      if (AcceptSym("..")) {
        TExpr *Hi = Expr();
        L = ConstValue(Lo).AsInt();
        H = ConstValue(Hi).AsInt();
      } else if (Lo->Type && Lo->Type->IsOrdinal()) {
        L = Lo->Type->Low;
        H = Lo->Type->High;
      }
      ExpectSym("]");
      ExpectKw("OF");
      TType *E = ParseType();
      TType *X = NewType(TK::Array, AName.isEmpty() ? QStringLiteral("array[%1..%2] of %3").arg(L).arg(H).arg(E->Name)
                                                     : AName);
      X->Low = L;
      X->High = H;
      X->Elem = E;
      return X;
    }
    ExpectKw("OF");
    // "array of const" takes elements of any kind, so its element type is Variant.
    TType *E = AcceptKw("CONST") ? TVar : ParseType();
    TType *X = NewType(AInParam ? TK::OpenArray : TK::DynArray,
                       AName.isEmpty() ? QStringLiteral("array of %1").arg(E->Name) : AName);
    X->Elem = E;
    return X;
  }
  if (AcceptKw("RECORD")) {
    TType *X = NewType(TK::Record, AName.isEmpty() ? QStringLiteral("record") : AName);
    while (!IsKw("END") && Tok().Kind != TTok::Eof) {
      std::vector<TToken> Names{ExpectIdent()};
      while (AcceptSym(","))
        Names.push_back(ExpectIdent());
      ExpectSym(":");
      TType *F = ParseType();
      // Names declared together, as in "X, Y: Integer", share one type object. A double name is
      // found without regard to case.
      for (const TToken &N : Names) {
        if (X->FieldIndex(N.Upper) >= 0)
          ErrorAt(QStringLiteral("Duplicate identifier '%1'").arg(N.Text), N);
        X->Fields.push_back({N.Text, F});
      }
      if (!AcceptSym(";"))
        break;
    }
    ExpectKw("END");
    return X;
  }
  if (IsKw("PROCEDURE") || IsKw("FUNCTION")) {
    const bool Fn = IsKw("FUNCTION");
    Next();
    // Only a holder for ParseParams to fill. The parameters are copied into the type and the
    // routine itself is dropped on return.
    auto R = std::make_unique<TRoutine>();
    ParseParams(R.get());
    TType *X = NewType(TK::Method, AName.isEmpty() ? QStringLiteral("procedure") : AName);
    X->Params = R->Params;
    if (Fn) {
      ExpectSym(":");
      X->Result = ParseType();
    }
    // "of object" is read and has no influence on the type.
    if (AcceptKw("OF"))
      ExpectIdent(); // object
    return X;
  }
  if (AcceptSym("^")) {
    // What the pointer points to is read to get past it and then dropped; every such type is the
    // untyped Pointer.
    ParseType();
    return TypeByName(QStringLiteral("Pointer"));
  }
  if (Tok().Kind == TTok::Ident && !IsKeyword() && !IsSym("-")) {
    TSym *S = Lookup(Tok().Upper);
    if (S && S->Kind == TSym::sType) {
      Next();
      // A plain name gives the existing type itself: after "type TAge = Integer" both names mean
      // one type, and its name in messages is still Integer.
      return S->Type;
    }
    // A constant may begin a subrange such as Low1..High1, so it falls through to the code below.
    // For anything else the name is passed first, so that parsing goes on behind it.
    if (!S || S->Kind != TSym::sConst) {
      Next();
      ErrorAt(QStringLiteral("Unknown type '%1'").arg(At.Text), At);
      return TErr;
    }
  }
  // A subrange: low..high.
  TExpr *Lo = Simple(nullptr);
  if (!AcceptSym(".."))
    Fatal(QStringLiteral("Type expected but %1 found").arg(Found()));
  // Bounds are read with Simple, which stops before "=". In "X: 1..5 = 3" Expr would take "5 = 3"
  // as a comparison and swallow the first value.
  TExpr *Hi = Simple(nullptr);
  const TValue L = ConstValue(Lo), H = ConstValue(Hi);
  TType *Base = Lo->Type ? Lo->Type : TInt;
  // The low bound decides the kind: 'a'..'z' is a Char type, a range of enumeration values an Enum
  // type, everything else an integer one.
  TType *X = NewType(Base->Kind == TK::Char ? TK::Char : (Base->Kind == TK::Enum ? TK::Enum : TK::Int),
                     AName.isEmpty() ? QStringLiteral("%1..%2").arg(L.AsString(), H.AsString()) : AName);
  // A character literal is stored as a string value, so its ordinal is the code of its first
  // character: 'a'..'z' gives 97..122.
  const auto Ord = [](const TValue &V) { return V.Kind == TValue::vStr ? qint64(V.S.isEmpty() ? 0 : V.S[0].unicode()) : V.AsInt(); };
  X->Low = Ord(L);
  X->High = Ord(H);
  // Enumerations are compared by their names, so the subrange needs the list of its base to be
  // assignable to and from it.
  X->EnumNames = Base->EnumNames;
  return X;
}

// Appends the parameters to R. A missing list and an empty one "()" both leave it without any.
void TCompiler::ParseParams(TRoutine *R) {
  if (!AcceptSym("("))
    return;
  if (AcceptSym(")"))
    return;
  for (;;) {
    TParam::TMode Mode = TParam::Value;
    if (AcceptKw("VAR"))
      Mode = TParam::Var;
    else if (AcceptKw("CONST"))
      Mode = TParam::Const;
    else if (IsKw("OUT") && Peek().Kind == TTok::Ident) {
      Next();
      Mode = TParam::Out;
    }
    std::vector<TToken> Names{ExpectIdent()};
    while (AcceptSym(","))
      Names.push_back(ExpectIdent());
    // Stays null for an untyped var, const or out parameter. Callers may then pass any type, and
    // inside the body the parameter counts as Variant.
    TType *X = nullptr;
    if (AcceptSym(":"))
      X = ParseType(true);
    else if (Mode == TParam::Value)
      Fatal(QStringLiteral("':' expected but %1 found").arg(Found()));
    TParam Pm;
    Pm.Mode = Mode;
    Pm.Type = X;
    if (AcceptSym("=")) {
      Pm.HasDefault = true;
      // The default is worked out once at compile time. In "A, B: Integer = 5" both parameters get
      // it, as they share one description.
      Pm.Default = Coerce(X, ConstValue(Expr(X)));
    }
    for (const TToken &N : Names) {
      Pm.Name = N.Text;
      R->Params.push_back(Pm);
    }
    if (!AcceptSym(";"))
      break;
  }
  ExpectSym(")");
}

// Serves host routines, methods and script routines alike. The caller has taken the word in AKind
// and reads what follows the header. Result stays null for a procedure, and a call's null type is
// how the rest of the compiler knows that it has no value.
TRoutine *TCompiler::ParseHeader(const QString &AKind) {
  const TToken N = ExpectIdent();
  auto R = std::make_unique<TRoutine>();
  R->Name = N.Text;
  ParseParams(R.get());
  if (AKind == u"FUNCTION") {
    ExpectSym(":");
    R->Result = ParseType();
  }
  P.Routines.push_back(std::move(R));
  return P.Routines.back().get();
}

TValue TCompiler::ConstValue(TExpr *X) {
  // The node is evaluated by the same Eval that runs it in a program, only with an execution state
  // holding nothing but the engine and the program. Constant folding and running thus cannot
  // disagree.
  TExec E;
  E.Engine = &Eng;
  E.Prog = &P;
  // The mistake has been reported where the expression was read; the empty value only lets the
  // caller go on.
  if (X->Type == TErr)
    return TValue();
  if (dynamic_cast<TConstExpr *>(X) || dynamic_cast<TBinaryExpr *>(X) || dynamic_cast<TUnaryExpr *>(X) ||
      dynamic_cast<TSetCtorExpr *>(X) || dynamic_cast<TCastExpr *>(X) || dynamic_cast<TIntrinsicExpr *>(X)) {
    // An error raised while evaluating becomes a compile error with its own text. Any other
    // exception leads on to the general message at the end.
    try {
      return X->Eval(E);
    } catch (const TScriptRaise &R) {
      ErrorAt(R.Obj->Message, Tok());
      return TValue();
    } catch (const Exception &R) {
      ErrorAt(R.Message, Tok());
      return TValue();
    } catch (...) {
    }
  }
  TToken At = Tok();
  At.Pos = X->Pos;
  Lex->RowCol(X->Pos, At.Row, At.Col);
  ErrorAt(QStringLiteral("Constant expression expected"), At);
  return TValue();
}

// ---- declarations of the script ----

void TCompiler::Declarations() {
  // Reads sections in any order and number until a token starts none of them, and leaves that
  // token to the caller. RoutineDecl calls this for the declarations inside a routine, which is
  // how routines nest.
  for (;;) {
    try {
      if (AcceptKw("VAR"))
        VarSection();
      else if (AcceptKw("CONST"))
        ConstSection();
      else if (AcceptKw("TYPE"))
        TypeSection();
      else if (IsKw("PROCEDURE") || IsKw("FUNCTION"))
        RoutineDecl();
      else
        return;
    } catch (const TSyntax &) {
      // Go on at the next declaration.
      while (Tok().Kind != TTok::Eof && !IsSym(";") && !IsKw("BEGIN") && !IsKw("VAR") && !IsKw("CONST") &&
             !IsKw("TYPE") && !IsKw("PROCEDURE") && !IsKw("FUNCTION"))
        Next();
      // The skip stops at ";" or at a word that can start a section or a body. Only the ";" is
      // taken, since the words are needed for the next round.
      AcceptSym(";");
    }
  }
}

void TCompiler::VarSection() {
  // A reserved word ends the section, so "var" needs no closing mark before the next section or
  // "begin".
  while (Tok().Kind == TTok::Ident && !IsKeyword()) {
    std::vector<TToken> Names{ExpectIdent()};
    while (AcceptSym(","))
      Names.push_back(ExpectIdent());
    ExpectSym(":");
    TType *X = ParseType();
    TExpr *Init = nullptr;
    if (AcceptSym("=")) {
      const TToken At = Tok();
      Init = Expr(X);
      // The value is read and checked once. With "A, B: Integer = 5" both slots refer to the same
      // node in GlobalInits.
      CheckAssign(X, Init, At);
    }
    for (const TToken &N : Names) {
      TSym *S = AddSym(TSym::sVar, N.Text, &N);
      S->Type = X;
      S->Slot = NewSlot(X);
      S->Local = CurLevel() > 0;
      if (CurLevel() == 0) {
        P.GlobalByName.insert(N.Upper, S->Slot);
        if (Init)
          P.GlobalInits.push_back({S->Slot, Init});
      } else if (Init) {
        ErrorAt(QStringLiteral("Cannot initialize local variables"), N);
      }
    }
    ExpectSym(";");
  }
}

void TCompiler::ConstSection() {
  while (Tok().Kind == TTok::Ident && !IsKeyword()) {
    const TToken N = ExpectIdent();
    TType *X = nullptr;
    if (AcceptSym(":"))
      X = ParseType();
    ExpectSym("=");
    // The value is read before the name is entered, so in "const N = N + 1" the N on the right is
    // the one from an outer scope.
    TExpr *V = Expr(X);
    if (X) {
      // A typed constant: a variable with its first value.
      CheckAssign(X, V, N);
      TSym *S = AddSym(TSym::sVar, N.Text, &N);
      S->Type = X;
      // The typed constant gets a global slot like a variable, and ReadOnly stays clear, so the
      // script may assign to it.
      S->Slot = NewSlot(X);
      S->Used = true;
      if (CurLevel() == 0) {
        P.GlobalInits.push_back({S->Slot, V});
        P.GlobalByName.insert(N.Upper, S->Slot);
      } else {
        ErrorAt(QStringLiteral("Typed constants are only allowed at the program level"), N);
      }
    } else {
      TSym *S = AddSym(TSym::sConst, N.Text, &N);
      // An untyped constant has no slot: it is evaluated now, and each use copies the value into a
      // constant node.
      S->Value = ConstValue(V);
      S->Type = V->Type;
    }
    ExpectSym(";");
  }
}

void TCompiler::TypeSection() {
  while (Tok().Kind == TTok::Ident && !IsKeyword()) {
    const TToken N = ExpectIdent();
    ExpectSym("=");
    // While the type is read its own name is not yet known, or still means one from an outer
    // scope.
    TType *X = ParseType(false, N.Text);
    AddSym(TSym::sType, N.Text, &N)->Type = X;
    ExpectSym(";");
  }
}

void TCompiler::RoutineDecl() {
  // Guards routines declared inside routines, which recurse through Declarations before any
  // statement or expression is met.
  const TNest Nest(*this);
  const QString K = Tok().Upper;
  Next();
  const TToken N = Tok();
  TRoutine *R = ParseHeader(K);
  ExpectSym(";");
  // Directives.
  for (;;) {
    if (IsKw("FORWARD")) {
      Next();
      ExpectSym(";");
      R->Forward = true;
      continue;
    }
    if (IsKw("EXTERNAL")) {
      ErrorAt(QStringLiteral("External routines are not supported: '%1' cannot be imported from a library").arg(R->Name),
              Tok());
      while (Tok().Kind != TTok::Eof && !IsSym(";"))
        Next();
      AcceptSym(";");
      // Returns before a symbol is made, so a later call of the routine is reported as an unknown
      // identifier.
      return;
    }
    if (IsKw("OVERLOAD") || IsKw("STDCALL") || IsKw("CDECL") || IsKw("REGISTER") || IsKw("PASCAL") ||
        IsKw("SAFECALL")) {
      // These words are accepted for the sake of existing texts and change nothing. OVERLOAD in
      // particular gives no second routine of the same name: AddSym reports that as a duplicate.
      Next();
      ExpectSym(";");
      continue;
    }
    break;
  }
  // A body for an earlier forward declaration takes its place.
  TSym *Prev = Scopes.back().Names.value(N.Upper);
  // Only a forward declaration of the same scope that still has no body is completed; any other
  // second routine of that name goes to AddSym and is a duplicate.
  if (Prev && Prev->Kind == TSym::sRoutine && Prev->R->Forward && !Prev->R->Body && !R->Forward) {
    Prev->R->Forward = false;
    // Calls read since the forward declaration point at the first routine object, so the body must
    // go there. The header just read is dropped, and the parameters and result of the forward
    // declaration hold.
    R = Prev->R;
  } else {
    TSym *S = AddSym(TSym::sRoutine, R->Name, &N);
    S->R = R;
    S->Used = true;
  }
  if (R->Forward)
    return;
  // One more than the routines entered so far: with two in the map the next gets 3.
  R->Index = static_cast<int>(P.ScriptRoutines.size()) + 1;
  if (CurLevel() == 0)
    P.ScriptRoutines.insert(N.Upper, R);
  else
    P.ScriptRoutines.insert(QStringLiteral("%1#%2").arg(N.Upper).arg(R->Index), R);
  R->Level = CurLevel() + 1;
  // Slot 0 is kept for the result, even in a procedure, and one slot for each parameter; local
  // variables follow.
  R->SlotCount = 1 + static_cast<int>(R->Params.size());
  TScope S;
  S.Level = R->Level;
  S.R = R;
  Scopes.push_back(S);
  for (size_t J = 0; J < R->Params.size(); ++J) {
    // The token is the routine's name, so a parameter named twice is reported there.
    TSym *X = AddSym(TSym::sVar, R->Params[J].Name, &N);
    X->Type = R->Params[J].Type ? R->Params[J].Type : TVar;
    X->Slot = R->ParamSlot(J);
    // Only const parameters are closed to assignment; this also keeps them from being passed on as
    // var or out.
    X->ReadOnly = R->Params[J].Mode == TParam::Const;
  }
  if (R->Result) {
    // Result is a variable on slot 0, the same slot that assigning to the function's name and
    // Exit(value) write to.
    TSym *X = AddSym(TSym::sVar, QStringLiteral("Result"));
    X->Type = R->Result;
    X->Slot = 0;
  }
  const bool SavedLoop = InLoop;
  // The body begins outside any loop: a break in it needs a loop of its own.
  InLoop = false;
  try {
    Declarations();
    R->Body = Compound();
    ExpectSym(";");
  } catch (const TSyntax &) {
    while (Tok().Kind != TTok::Eof && !IsSym(";"))
      Next();
    AcceptSym(";");
  }
  InLoop = SavedLoop;
  // After a syntax error the routine gets an empty body, so that Body is never null for a routine
  // whose text has been met.
  if (!R->Body)
    R->Body = P.NewStmt<TBlockStmt>();
  HintUnused(Scopes.back());
  Scopes.pop_back();
}

// ---- statements ----

void TCompiler::SkipStatement() {
  // Counts the blocks opened during the skip, so that their ";" and END are passed over. Skipping
  // "begin A; end; B" goes from depth 0 to 1, ignores the first ";", returns to 0 at END and stops
  // before the second. The token it stops at is not taken, so it may not move at all, and callers
  // must see to their own progress.
  int Depth = 0;
  while (Tok().Kind != TTok::Eof) {
    if (IsKw("BEGIN") || IsKw("TRY") || IsKw("CASE") || IsKw("RECORD"))
      ++Depth;
    else if (IsKw("END")) {
      if (Depth == 0)
        return;
      --Depth;
    } else if (Depth == 0 && (IsSym(";") || IsKw("ELSE") || IsKw("UNTIL") || IsKw("EXCEPT") || IsKw("FINALLY")))
      return;
    Next();
  }
}

// Reads statements up to one of the words in AEnd, which is left for the caller to check and take.
// The end of the text stops it as well, so an unclosed block ends here and the caller's ExpectKw
// reports the missing word.
TBlockStmt *TCompiler::StatementList(std::initializer_list<const char *> AEnd) {
  auto *B = P.NewStmt<TBlockStmt>();
  B->Pos = Tok().Pos;
  const auto AtEnd = [&] {
    for (const char *K : AEnd)
      if (IsKw(K))
        return true;
    return Tok().Kind == TTok::Eof;
  };
  for (;;) {
    if (AtEnd())
      return B;
    // Null means an empty statement or one that could not be read; neither goes into the list.
    if (TStmt *S = Statement())
      B->List.push_back(S);
    if (AcceptSym(";"))
      continue;
    if (AtEnd())
      return B;
    // Two statements without ";" between them: report it and go on.
    Error(QStringLiteral("';' expected but %1 found").arg(Found()));
    // If the skip stopped at once, as at an END in a list that ends with UNTIL, one token is taken
    // by force. Otherwise the loop would meet the same token for ever.
    const size_t Before = I;
    SkipStatement();
    if (I == Before)
      Next();
    AcceptSym(";");
  }
}

TStmt *TCompiler::Compound() {
  ExpectKw("BEGIN");
  TBlockStmt *B = StatementList({"END"});
  ExpectKw("END");
  return B;
}

TStmt *TCompiler::Statement() {
  // Counts the nesting of blocks, loops and branches, all of which come back here for their inner
  // statements.
  const TNest Nest(*this);
  const TToken At = Tok();
  try {
    if (IsKw("BEGIN"))
      return Compound();
    if (AcceptKw("IF")) {
      auto *S = P.NewStmt<TIfStmt>();
      S->Pos = At.Pos;
      const TToken C = Tok();
      S->Cond = Expr(TBool);
      // A Variant is let through, as its content is known only at run time.
      if (S->Cond->Type && S->Cond->Type->Kind != TK::Bool && S->Cond->Type->Kind != TK::Variant &&
          S->Cond->Type != TErr)
        ErrorAt(QStringLiteral("Type of expression must be BOOLEAN"), C);
      ExpectKw("THEN");
      if (!IsKw("ELSE"))
        S->Then = Statement();
      // In "if A then if B then X else Y" the inner call has already taken the ELSE, so it belongs
      // to the nearest if.
      if (AcceptKw("ELSE"))
        S->Else = Statement();
      return S;
    }
    if (AcceptKw("WHILE")) {
      auto *S = P.NewStmt<TWhileStmt>();
      S->Pos = At.Pos;
      S->Cond = Expr(TBool);
      ExpectKw("DO");
      const bool Saved = InLoop;
      InLoop = true;
      S->Body = Statement();
      InLoop = Saved;
      return S;
    }
    if (AcceptKw("REPEAT")) {
      auto *S = P.NewStmt<TRepeatStmt>();
      S->Pos = At.Pos;
      const bool Saved = InLoop;
      InLoop = true;
      S->Body = StatementList({"UNTIL"});
      InLoop = Saved;
      ExpectKw("UNTIL");
      // The condition is read after InLoop has been put back, since it stands outside the body.
      S->Cond = Expr(TBool);
      return S;
    }
    if (IsKw("FOR"))
      return ForStmt();
    if (IsKw("CASE"))
      return CaseStmt();
    if (IsKw("TRY"))
      return TryStmt();
    if (IsKw("WITH"))
      return WithStmt();
    if (AcceptKw("RAISE")) {
      auto *S = P.NewStmt<TRaiseStmt>();
      S->Pos = At.Pos;
      // For "raise" alone X stays null, which tells it from a raise with an object.
      if (!IsSym(";") && !IsKw("END") && !IsKw("ELSE") && !IsKw("EXCEPT") && !IsKw("FINALLY") && !IsKw("UNTIL"))
        S->X = Expr();
      return S;
    }
    // An empty statement. The token belongs to the construct around it and is left where it is.
    if (IsSym(";") || IsKw("END") || IsKw("ELSE") || IsKw("UNTIL") || IsKw("EXCEPT") || IsKw("FINALLY"))
      return nullptr;
    if (Tok().Kind == TTok::Ident && !IsKeyword()) {
      // break, continue and exit, unless the script named something so.
      TSym *S = Lookup(Tok().Upper);
      if (!S && (Tok().Upper == u"BREAK" || Tok().Upper == u"CONTINUE" || Tok().Upper == u"EXIT")) {
        const QString U = Tok().Upper;
        Next();
        auto *F = P.NewStmt<TFlowStmt>();
        F->Pos = At.Pos;
        F->F = U == u"BREAK" ? TFlow::Break : (U == u"CONTINUE" ? TFlow::Continue : TFlow::Exit);
        // Exit(value) becomes a block of two statements: an assignment to slot 0 of the function,
        // then the exit itself. The order matters, as nothing after the exit would run.
        if (U == u"EXIT" && AcceptSym("(")) {
          TRoutine *R = CurRoutine();
          auto *B = P.NewStmt<TBlockStmt>();
          B->Pos = At.Pos;
          if (R && R->Result && R != P.MainRoutine) {
            auto *V = P.NewExpr<TVarExpr>();
            V->Level = R->Level;
            V->Slot = 0;
            V->Type = R->Result;
            auto *A = P.NewStmt<TAssignStmt>();
            A->Pos = At.Pos;
            A->L = V;
            const TToken VT = Tok();
            A->R = Expr(R->Result);
            CheckAssign(R->Result, A->R, VT);
            B->List.push_back(A);
          } else {
            Error(QStringLiteral("Exit with a value outside a function"));
            // The value is read and dropped, so that the cursor reaches the closing bracket.
            Expr();
          }
          ExpectSym(")");
          B->List.push_back(F);
          return B;
        }
        // Exit is allowed anywhere, break and continue only within a loop of the same routine.
        if (U != u"EXIT" && !InLoop)
          ErrorAt(QStringLiteral("%1 outside a loop").arg(At.Text), At);
        return F;
      }
      // The function's own name on the left of ":=" is its result.
      if (S && S->Kind == TSym::sRoutine && Peek().Kind == TTok::Sym && Peek().Text == u":=") {
        bool Own = false;
        // All open scopes are searched, so a routine nested in the function may set the outer
        // function's result too. Outside the function the name is read as a call, and the
        // assignment is refused below because a call is no variable.
        for (const TScope &Sc : Scopes)
          if (Sc.R == S->R)
            Own = true;
        if (Own && S->R->Result) {
          Next();
          Next();
          auto *V = P.NewExpr<TVarExpr>();
          // The level of the function itself, not the current one: from a nested routine this
          // reaches the frame of the outer function.
          V->Level = S->R->Level;
          V->Slot = 0;
          V->Type = S->R->Result;
          auto *A = P.NewStmt<TAssignStmt>();
          A->Pos = At.Pos;
          A->L = V;
          const TToken VT = Tok();
          A->R = Expr(V->Type);
          CheckAssign(V->Type, A->R, VT);
          return A;
        }
      }
      TExpr *L = Designator(nullptr);
      if (IsSym(":=")) {
        Next();
        const TToken RT = Tok();
        TExpr *R = Expr(L->Type);
        // If the left side is already in error, the right side has still been read to move the
        // cursor, but nothing more is reported.
        if (L->Type != TErr) {
          if (!L->IsLValue())
            ErrorAt(QStringLiteral("Left side cannot be assigned to"), At);
          else if (L->IsReadOnly())
            ErrorAt(dynamic_cast<TPropExpr *>(L) ? QStringLiteral("Cannot assign to a read-only property")
                                                 : QStringLiteral("Cannot assign to a constant parameter"),
                    At);
          else
            CheckAssign(L->Type, R, RT);
        }
        auto *A = P.NewStmt<TAssignStmt>();
        A->Pos = At.Pos;
        A->L = L;
        A->R = R;
        return A;
      }
      // A designator on its own must do something: a call or an intrinsic such as Inc. A lone
      // variable or property is reported.
      if (!dynamic_cast<TCallExpr *>(L) && !dynamic_cast<TIntrinsicExpr *>(L) && L->Type != TErr)
        ErrorAt(QStringLiteral("Statement expected, but expression found"), At);
      auto *S2 = P.NewStmt<TExprStmt>();
      S2->Pos = At.Pos;
      S2->X = L;
      return S2;
    }
    Fatal(QStringLiteral("Statement expected but %1 found").arg(Found()));
  } catch (const TSyntax &) {
    const size_t Before = I;
    SkipStatement();
    // SkipStatement may stop at the very token that failed. ";", END and the end of the text are
    // left for the list around; any other, such as a stray ELSE, is passed so that the list moves
    // on.
    if (I == Before && !IsSym(";") && !IsKw("END") && Tok().Kind != TTok::Eof)
      Next();
    return nullptr;
  }
}

TStmt *TCompiler::ForStmt() {
  const TToken At = Tok();
  Next();
  auto *S = P.NewStmt<TForStmt>();
  S->Pos = At.Pos;
  const TToken VT = Tok();
  // Any assignable designator of an ordinal type will do, so a record field or an array element
  // may be the loop variable.
  S->Var = Designator(nullptr);
  if (S->Var->Type != TErr && (!S->Var->IsLValue() || !S->Var->Type || !S->Var->Type->IsOrdinal()))
    ErrorAt(QStringLiteral("For loop control variable must have ordinal type"), VT);
  ExpectSym(":=");
  const TToken FT = Tok();
  // The variable's type is the expected type of both bounds, and both are checked as if assigned
  // to it.
  S->From = Expr(S->Var->Type);
  CheckAssign(S->Var->Type, S->From, FT);
  if (AcceptKw("DOWNTO"))
    S->Down = true;
  else
    ExpectKw("TO");
  const TToken TT = Tok();
  S->To = Expr(S->Var->Type);
  CheckAssign(S->Var->Type, S->To, TT);
  ExpectKw("DO");
  const bool Saved = InLoop;
  InLoop = true;
  S->Body = Statement();
  InLoop = Saved;
  return S;
}

TStmt *TCompiler::CaseStmt() {
  const TToken At = Tok();
  Next();
  auto *S = P.NewStmt<TCaseStmt>();
  S->Pos = At.Pos;
  S->Sel = Expr();
  // A string selector is allowed besides ordinals and Variant; the flag marks the statement so
  // that its labels are strings.
  S->IsString = S->Sel->Type && S->Sel->Type->Kind == TK::Str;
  if (S->Sel->Type && !S->Sel->Type->IsOrdinal() && !S->IsString && S->Sel->Type != TErr &&
      S->Sel->Type->Kind != TK::Variant)
    ErrorAt(QStringLiteral("Ordinal type required"), At);
  ExpectKw("OF");
  while (!IsKw("END") && !IsKw("ELSE") && Tok().Kind != TTok::Eof) {
    TCaseStmt::TBranch Br;
    for (;;) {
      const TValue A = ConstValue(Simple(S->Sel->Type));
      // A single label is a range of one: "3" is stored as {3, 3} and "1..5" as {1, 5}. Labels are
      // evaluated here, so they must be constants.
      TValue B = A;
      if (AcceptSym(".."))
        B = ConstValue(Simple(S->Sel->Type));
      Br.Ranges.push_back({A, B});
      if (!AcceptSym(","))
        break;
    }
    ExpectSym(":");
    Br.Body = Statement();
    S->Branches.push_back(Br);
    // The ";" may be missing before ELSE or END. If something else follows, ExpectKw below reports
    // it.
    if (!AcceptSym(";"))
      break;
  }
  if (AcceptKw("ELSE")) {
    // Unlike the ELSE of an if, this part is a whole list of statements up to END.
    S->Else = StatementList({"END"});
  }
  ExpectKw("END");
  return S;
}

TStmt *TCompiler::TryStmt() {
  const TToken At = Tok();
  Next();
  // Which of the two statements it is shows only after the body, so the node is made once EXCEPT
  // or FINALLY has been seen.
  TBlockStmt *Body = StatementList({"EXCEPT", "FINALLY"});
  if (AcceptKw("FINALLY")) {
    auto *S = P.NewStmt<TTryFinallyStmt>();
    S->Pos = At.Pos;
    S->Body = Body;
    S->Final = StatementList({"END"});
    ExpectKw("END");
    return S;
  }
  ExpectKw("EXCEPT");
  auto *S = P.NewStmt<TTryExceptStmt>();
  S->Pos = At.Pos;
  S->Body = Body;
  if (IsKw("ON")) {
    while (AcceptKw("ON")) {
      TTryExceptStmt::THandler H;
      // Each handler has a scope of its own, so several may use the same name, as in "on E: ..."
      // twice. The level is taken over because the variable's slot lies in the surrounding
      // routine.
      TScope Sc;
      Sc.Level = CurLevel();
      Scopes.push_back(Sc);
      TToken N = ExpectIdent();
      // In "on E: EFoo do" the first name is the variable and the second the class; in "on EFoo
      // do" the only name is the class. N is therefore emptied when no colon follows, and an empty
      // N means that there is no variable.
      TToken CT = N;
      if (AcceptSym(":"))
        CT = ExpectIdent();
      else
        N = TToken();
      TSym *CS = Lookup(CT.Upper);
      if (!CS || CS->Kind != TSym::sType || CS->Type->Kind != TK::Class)
        ErrorAt(QStringLiteral("Unknown exception class '%1'").arg(CT.Text), CT);
      else
        H.C = CS->Type->Class;
      if (!N.Text.isEmpty()) {
        TSym *V = AddSym(TSym::sVar, N.Text, &N);
        V->Type = CS && CS->Kind == TSym::sType ? CS->Type : TErr;
        V->Slot = NewSlot(V->Type);
        V->Used = true;
        H.Level = CurLevel();
        H.Slot = V->Slot;
      }
      ExpectKw("DO");
      try {
        H.Body = Statement();
      } catch (...) {
        Scopes.pop_back();
        throw;
      }
      Scopes.pop_back();
      S->Handlers.push_back(H);
      if (!AcceptSym(";"))
        break;
    }
    if (AcceptKw("ELSE"))
      S->Else = StatementList({"END"});
  } else {
    // Without ON all that follows EXCEPT handles any exception. It is kept in the same field as
    // the ELSE after handlers, with an empty handler list.
    S->Else = StatementList({"END"});
  }
  ExpectKw("END");
  return S;
}

TStmt *TCompiler::WithStmt() {
  const TToken At = Tok();
  Next();
  std::vector<TWithStmt *> Chain;
  size_t Pushed = 0;
  for (;;) {
    const TToken XT = Tok();
    // The next target is read while the scopes of the former ones are open: in "with A, B do" B
    // may be a member of A, just as in two nested with statements.
    TExpr *X = Expr();
    auto *S = P.NewStmt<TWithStmt>();
    S->Pos = At.Pos;
    S->Target = X;
    if (X->Type && X->Type->Kind != TK::Record && X->Type->Kind != TK::Class && X->Type != TErr)
      ErrorAt(QStringLiteral("Record or object type required"), XT);
    S->Level = CurLevel();
    // The target is kept in an unnamed slot, and members are later read from there. With no type
    // at hand the slot is made for null.
    S->Slot = NewSlot(nullptr);
    TScope Sc;
    Sc.Level = CurLevel();
    Sc.WithType = X->Type;
    Sc.WithSlot = S->Slot;
    Scopes.push_back(Sc);
    ++Pushed;
    Chain.push_back(S);
    if (!AcceptSym(","))
      break;
  }
  TStmt *Body = nullptr;
  try {
    ExpectKw("DO");
    Body = Statement();
  } catch (...) {
    for (size_t J = 0; J < Pushed; ++J)
      Scopes.pop_back();
    throw;
  }
  for (size_t J = 0; J < Pushed; ++J)
    Scopes.pop_back();
  // Wraps the body from the inside out: for targets A and B the node of B gets the body, the node
  // of A gets the node of B, and that of A is returned.
  for (size_t J = Chain.size(); J-- > 0;) {
    Chain[J]->Body = Body;
    Body = Chain[J];
  }
  return Body;
}

// ---- expressions ----

bool TCompiler::Compatible(TType *D, TExpr *X) {
  // Decides whether X may go where type D is wanted. This is more than a test: a bracket list
  // going to an array is turned into a list of values on the way, so it must be called before the
  // node is used.
  TType *S = X->Type;
  // A null type is an untyped parameter, and an error type has had its message; both fit
  // everything.
  if (!D || !S || D == S || D->Kind == TK::Error || S->Kind == TK::Error)
    return true;
  auto *Br = dynamic_cast<TSetCtorExpr *>(X);
  switch (D->Kind) {
  case TK::Variant: return S->Kind != TK::Record && S->Kind != TK::Method;
  // Widths are not compared: an Integer may go to a Byte as far as the compiler is concerned. A
  // floating-point value is refused.
  case TK::Int: return S->Kind == TK::Int || S->Kind == TK::Variant;
  case TK::Float:
  case TK::Currency: return S->IsNumeric() || S->Kind == TK::Variant;
  case TK::Str: return S->IsStringLike() || S->Kind == TK::Variant;
  case TK::Char: {
    auto *C = dynamic_cast<TConstExpr *>(X);
    return S->Kind == TK::Char || S->Kind == TK::Variant ||
           (C && C->V.Kind == TValue::vStr && C->V.S.size() == 1);
  }
  case TK::Bool: return S->Kind == TK::Bool || S->Kind == TK::Variant;
  // The lists of names are compared instead of the types, which makes a subrange and its
  // enumeration fit each other.
  case TK::Enum: return (S->Kind == TK::Enum && S->EnumNames == D->EnumNames) || S->Kind == TK::Variant;
  case TK::Set:
    // A bracket list is checked element by element against the wanted element type, both ends
    // where an element is a range. An empty list has nothing to check and fits every set.
    if (Br) {
      for (auto &E : Br->Elems)
        if (D->Elem && (!Compatible(D->Elem, E.first) || (E.second && !Compatible(D->Elem, E.second))))
          return false;
      return true;
    }
    return S->Kind == TK::Set && (S->Elem == D->Elem || (S->Elem && D->Elem && S->Elem->Kind == D->Elem->Kind));
  case TK::Class:
    // A descendant fits its ancestor, not the other way round; that direction needs "as" or a
    // cast.
    return S->Kind == TK::Nil || (S->Kind == TK::Class && S->Class->InheritsFrom(D->Class)) || S->Kind == TK::Pointer;
  case TK::Method: return S->Kind == TK::Method || S->Kind == TK::Nil;
  case TK::Pointer: return S->Kind == TK::Pointer || S->Kind == TK::Nil || S->Kind == TK::Class;
  case TK::DynArray:
  case TK::OpenArray:
    if (Br) {
      // The node has been read as a set, for instance because the type wanted was not known then.
      // From here on it yields a list of values and takes the array's type.
      Br->AsList = true;
      for (auto &E : Br->Elems)
        if (D->Elem && !Compatible(D->Elem, E.first))
          return false;
      Br->Type = D;
      return true;
    }
    return (S->Kind == TK::DynArray || S->Kind == TK::OpenArray || S->Kind == TK::Array) &&
           (!D->Elem || !S->Elem || D->Elem == S->Elem || D->Elem->Kind == TK::Variant || D->Elem->Kind == S->Elem->Kind);
  // Records and arrays with fixed bounds end here: they fit only their very own type, which the
  // comparison at the top has let through.
  default: return false;
  }
}

// When Compatible says no, both types are there, since it accepts a null on either side; their
// names can be used without a test.
void TCompiler::CheckAssign(TType *D, TExpr *X, const TToken &At) {
  if (!Compatible(D, X))
    ErrorAt(QStringLiteral("Incompatible types: '%1' and '%2'").arg(D->Name, X->Type->Name), At);
}

TExpr *TCompiler::Expr(TType *AExpected) {
  // Counts one level for each bracket, index and argument, as all of them come back to Expr.
  const TNest Nest(*this);
  // Comparisons, in and is bind weakest, as in Pascal: "A = 1 and B = 2" is read as "(A = 1 and B)
  // = 2" with "1 and B" grouped first, so scripts need brackets round each comparison.
  TExpr *L = Simple(AExpected);
  for (;;) {
    const TToken At = Tok();
    TOp Op;
    if (IsSym("="))
      Op = TOp::Eq;
    else if (IsSym("<>"))
      Op = TOp::Ne;
    else if (IsSym("<"))
      Op = TOp::Lt;
    else if (IsSym("<="))
      Op = TOp::Le;
    else if (IsSym(">"))
      Op = TOp::Gt;
    else if (IsSym(">="))
      Op = TOp::Ge;
    else if (IsKw("IN"))
      Op = TOp::In;
    else if (IsKw("IS")) {
      Next();
      const TToken CT = ExpectIdent();
      TSym *S = Lookup(CT.Upper);
      auto *X = P.NewExpr<TIsExpr>();
      X->Pos = At.Pos;
      X->A = L;
      X->Type = TBool;
      if (!S || S->Kind != TSym::sType || S->Type->Kind != TK::Class)
        ErrorAt(QStringLiteral("Class type expected: '%1'").arg(CT.Text), CT);
      else
        X->C = S->Type->Class;
      if (!X->C)
        X->Type = TErr;
      L = X;
      continue;
    } else
      return L;
    Next();
    // The left type helps to read the right side, for instance a routine's name compared with a
    // method value. For "in" the left side is an element and says nothing about the set.
    TExpr *R = Simple(Op == TOp::In ? nullptr : L->Type);
    L = Binary(Op, L, R, At);
  }
}

TExpr *TCompiler::Simple(TType *AExpected) {
  const TToken At = Tok();
  TExpr *L;
  // The sign covers the whole first term and nothing beyond: "-A * B + C" is (-(A * B)) + C.
  if (AcceptSym("-")) {
    TExpr *A = Term(AExpected);
    auto *X = P.NewExpr<TUnaryExpr>();
    X->Pos = At.Pos;
    X->Depth = A->Depth + 1;
    X->Op = TOp::Neg;
    X->A = A;
    // Negating an integer gives Int64, because the lowest Integer, -2147483648, has no positive
    // counterpart within 32 bits.
    X->Type = A->Type && A->Type->Kind == TK::Int ? TInt64 : A->Type;
    if (A->Type && !A->Type->IsNumeric() && A->Type->Kind != TK::Variant && A->Type != TErr)
      ErrorAt(QStringLiteral("Operator not applicable to this operand type"), At);
    L = X;
  } else {
    // A leading plus is read and leaves no trace in the tree.
    AcceptSym("+");
    L = Term(AExpected);
  }
  for (;;) {
    const TToken OT = Tok();
    TOp Op;
    if (IsSym("+"))
      Op = TOp::Add;
    else if (IsSym("-"))
      Op = TOp::Sub;
    else if (IsKw("OR"))
      Op = TOp::Or;
    else if (IsKw("XOR"))
      Op = TOp::Xor;
    else
      return L;
    Next();
    // Term has taken all stronger operators, and the loop puts each result on the left: "A - B -
    // C" becomes (A - B) - C.
    L = Binary(Op, L, Term(L->Type), OT);
  }
}

TExpr *TCompiler::Term(TType *AExpected) {
  TExpr *L = Factor(AExpected);
  for (;;) {
    const TToken OT = Tok();
    TOp Op;
    if (IsSym("*"))
      Op = TOp::Mul;
    else if (IsSym("/"))
      Op = TOp::Div;
    else if (IsKw("DIV"))
      Op = TOp::IntDiv;
    else if (IsKw("MOD"))
      Op = TOp::Mod;
    else if (IsKw("AND"))
      Op = TOp::And;
    else if (IsKw("SHL"))
      Op = TOp::Shl;
    else if (IsKw("SHR"))
      Op = TOp::Shr;
    else if (IsKw("AS")) {
      Next();
      const TToken CT = ExpectIdent();
      TSym *S = Lookup(CT.Upper);
      auto *X = P.NewExpr<TIsExpr>();
      X->Pos = OT.Pos;
      X->A = L;
      X->As = true;
      if (!S || S->Kind != TSym::sType || S->Type->Kind != TK::Class) {
        ErrorAt(QStringLiteral("Class type expected: '%1'").arg(CT.Text), CT);
        X->Type = TErr;
      } else {
        X->C = S->Type->Class;
        X->Type = S->Type;
      }
      // What follows the class name applies to the converted object, so "X as TFoo.Name" reads
      // Name from X as a TFoo.
      L = Postfix(X);
      continue;
    } else
      return L;
    Next();
    L = Binary(Op, L, Factor(L->Type), OT);
  }
}

TExpr *TCompiler::Binary(TOp Op, TExpr *L, TExpr *R, const TToken &At) {
  // A chain of one operator (1+1+...+1) nests to the left without any parenthesis: it is
  // counted as deep as it is evaluated.
  const int Depth = 1 + std::max(L->Depth, R->Depth);
  // Tested before the node is made, so no tree in the program is deeper than the limit. TTooDeep
  // ends the compile, since each further operator would fail again.
  if (Depth > MaxNesting) {
    ErrorAt(TooDeepText(), At);
    throw TTooDeep();
  }
  auto *X = P.NewExpr<TBinaryExpr>();
  X->Pos = At.Pos;
  X->Depth = Depth;
  X->Op = Op;
  X->L = L;
  X->R = R;
  // An operand without a type is treated as a Variant, which also gives the messages a name to
  // show.
  TType *A = L->Type ? L->Type : TVar, *B = R->Type ? R->Type : TVar;
  // Reports the pair of types and gives TErr, so the expressions around this one stay silent.
  const auto Bad = [&] {
    ErrorAt(QStringLiteral("Incompatible types: '%1' and '%2'").arg(A->Name, B->Name), At);
    return TErr;
  };
  if (A == TErr || B == TErr) {
    X->Type = TErr;
    return X;
  }
  // Comparisons and "in" are settled before the rule for Variants below: they give Boolean even
  // with a Variant operand, while any arithmetic with one gives Variant.
  const bool AV = A->Kind == TK::Variant, BV = B->Kind == TK::Variant;
  switch (Op) {
  case TOp::In:
    if (auto *Br = dynamic_cast<TSetCtorExpr *>(R))
      Br->Type = B;
    X->Type = (B->Kind == TK::Set || BV || dynamic_cast<TSetCtorExpr *>(R)) && (A->IsOrdinal() || AV) ? TBool : Bad();
    return X;
  case TOp::Eq:
  case TOp::Ne:
  case TOp::Lt:
  case TOp::Le:
  case TOp::Gt:
  case TOp::Ge: {
    // Numbers compare with numbers and text with characters, whatever their exact types. Otherwise
    // the kinds must match, except that classes, nil, methods and pointers compare with one
    // another. Records and fixed arrays do not compare at all, and a Variant compares with
    // anything.
    const bool Ok = AV || BV || (A->IsNumeric() && B->IsNumeric()) || (A->IsStringLike() && B->IsStringLike()) ||
                    (A->Kind == B->Kind && A->Kind != TK::Record && A->Kind != TK::Array) ||
                    ((A->Kind == TK::Class || A->Kind == TK::Nil || A->Kind == TK::Method || A->Kind == TK::Pointer) &&
                     (B->Kind == TK::Class || B->Kind == TK::Nil || B->Kind == TK::Method || B->Kind == TK::Pointer)) ||
                    (A->Kind == TK::Set && dynamic_cast<TSetCtorExpr *>(R)) ||
                    (B->Kind == TK::Set && dynamic_cast<TSetCtorExpr *>(L));
    X->OrdinalCompare = A->Kind == TK::Enum && B->Kind == TK::Enum;
    X->Type = Ok ? TBool : Bad();
    return X;
  }
  default: break;
  }
  if (AV || BV) {
    X->Type = TVar;
    return X;
  }
  const bool SetOp = (A->Kind == TK::Set || dynamic_cast<TSetCtorExpr *>(L)) &&
                     (B->Kind == TK::Set || dynamic_cast<TSetCtorExpr *>(R));
  switch (Op) {
  case TOp::Add:
    // Two characters add up to a String. Two integers give Int64, so that 2147483647 + 1 still has
    // room; if either side is not an integer the result is Extended.
    if (A->IsStringLike() && B->IsStringLike())
      X->Type = TStr;
    else if (A->IsNumeric() && B->IsNumeric())
      X->Type = A->Kind == TK::Int && B->Kind == TK::Int ? TInt64 : TExt;
    else if (SetOp)
      X->Type = A->Kind == TK::Set ? A : B;
    else
      X->Type = Bad();
    break;
  case TOp::Sub:
  case TOp::Mul:
    if (A->IsNumeric() && B->IsNumeric())
      X->Type = A->Kind == TK::Int && B->Kind == TK::Int ? TInt64 : TExt;
    else if (SetOp)
      X->Type = A->Kind == TK::Set ? A : B;
    else
      X->Type = Bad();
    break;
  // "/" gives Extended even for two integers, while DIV takes only integers and gives Int64.
  case TOp::Div: X->Type = A->IsNumeric() && B->IsNumeric() ? TExt : Bad(); break;
  case TOp::IntDiv:
  case TOp::Mod:
  case TOp::Shl:
  case TOp::Shr: X->Type = A->Kind == TK::Int && B->Kind == TK::Int ? TInt64 : Bad(); break;
  case TOp::And:
  case TOp::Or:
  case TOp::Xor:
    // Both sides must be Boolean, or both integers for the bitwise form; a mixture is an error.
    if (A->Kind == TK::Bool && B->Kind == TK::Bool)
      X->Type = TBool;
    else if (A->Kind == TK::Int && B->Kind == TK::Int)
      X->Type = TInt64;
    else
      X->Type = Bad();
    break;
  default: X->Type = Bad();
  }
  // In "S + [1, 2]" the bracket list takes over the type of S in place of the one made up from its
  // first element, so both operands have the same element type.
  if (SetOp && X->Type != TErr) {
    if (auto *Br = dynamic_cast<TSetCtorExpr *>(L))
      Br->Type = X->Type;
    if (auto *Br = dynamic_cast<TSetCtorExpr *>(R))
      Br->Type = X->Type;
  }
  return X;
}

TExpr *TCompiler::Factor(TType *AExpected) {
  const TToken At = Tok();
  switch (Tok().Kind) {
  case TTok::Int: {
    Next();
    auto *X = P.NewExpr<TConstExpr>();
    X->Pos = At.Pos;
    X->V = TValue(At.IntValue);
    // The value chooses the type: 2147483647 is an Integer, 2147483648 an Int64.
    X->Type = At.IntValue >= std::numeric_limits<qint32>::min() && At.IntValue <= std::numeric_limits<qint32>::max()
                  ? TInt
                  : TInt64;
    return X;
  }
  case TTok::Float: {
    Next();
    auto *X = P.NewExpr<TConstExpr>();
    X->Pos = At.Pos;
    X->V = TValue(At.FloatValue);
    X->Type = TExt;
    return X;
  }
  case TTok::Str: {
    Next();
    auto *X = P.NewExpr<TConstExpr>();
    X->Pos = At.Pos;
    X->V = TValue(At.Text);
    // One character makes a Char, though the value stored is still a string; ParseType and
    // Compatible rely on that.
    X->Type = At.Text.size() == 1 ? TChar : TStr;
    return Postfix(X);
  }
  case TTok::Eof: Fatal(QStringLiteral("Expression expected but end of file found"));
  default: break;
  }
  if (AcceptSym("(")) {
    // Brackets leave no node of their own, only the order of the tree; the depth they cost is
    // counted by Expr.
    TExpr *X = Expr(AExpected);
    ExpectSym(")");
    return Postfix(X);
  }
  if (AcceptSym("[")) {
    auto *X = P.NewExpr<TSetCtorExpr>();
    X->Pos = At.Pos;
    TType *ElemType = nullptr;
    // Passes the wanted element type inwards, so that names of routines in a list of methods are
    // read as references and not as calls.
    if (AExpected && (AExpected->Kind == TK::Set || AExpected->Kind == TK::OpenArray || AExpected->Kind == TK::DynArray))
      ElemType = AExpected->Elem;
    if (!IsSym("]")) {
      for (;;) {
        TExpr *A = Expr(ElemType);
        TExpr *B = nullptr;
        if (AcceptSym(".."))
          B = Expr(ElemType);
        // The second part is null for a single element and set for a range such as 1..5.
        X->Elems.push_back({A, B});
        if (!AcceptSym(","))
          break;
      }
    }
    ExpectSym("]");
    // A set of the elements' type, unless the place it goes to wants an open array.
    TType *E0 = X->Elems.empty() ? nullptr : X->Elems.front().first->Type;
    TType *S = NewType(TK::Set, QStringLiteral("set of %1").arg(E0 ? E0->Name : QStringLiteral("()")));
    S->Elem = E0;
    X->Type = S;
    if (AExpected && (AExpected->Kind == TK::OpenArray || AExpected->Kind == TK::DynArray)) {
      X->AsList = true;
      X->Type = AExpected;
    }
    return X;
  }
  if (AcceptKw("NOT")) {
    // "not not not A" calls Factor again without going through Expr, so this recursion has to be
    // counted here.
    const TNest Nest(*this);
    TExpr *A = Factor(AExpected);
    auto *X = P.NewExpr<TUnaryExpr>();
    X->Pos = At.Pos;
    X->Depth = A->Depth + 1;
    X->Op = TOp::Not;
    X->A = A;
    // The result has the operand's type: logical for a Boolean, bitwise for an integer.
    X->Type = A->Type;
    if (A->Type && A->Type->Kind != TK::Bool && A->Type->Kind != TK::Int && A->Type->Kind != TK::Variant &&
        A->Type != TErr)
      ErrorAt(QStringLiteral("Operator not applicable to this operand type"), At);
    return X;
  }
  if (AcceptKw("NIL")) {
    auto *X = P.NewExpr<TConstExpr>();
    X->Pos = At.Pos;
    X->V = TValue(static_cast<TObject *>(nullptr));
    X->Type = TNil;
    return X;
  }
  if (AcceptSym("@")) {
    const TToken N = ExpectIdent();
    TSym *S = Lookup(N.Upper);
    // Only script routines declared at the program level, whose Level is 1, can be referred to.
    // Deeper ones use slots of the routine around them, and those of the host have no body in the
    // script.
    if (!S || S->Kind != TSym::sRoutine || S->R->Host || S->R->Level > 1) {
      ErrorAt(QStringLiteral("A routine of the script's top level expected: '%1'").arg(N.Text), N);
      return ErrExpr(N);
    }
    auto *X = P.NewExpr<TMethodRefExpr>();
    X->Pos = At.Pos;
    X->R = S->R;
    X->Type = NewType(TK::Method, S->R->Name);
    return X;
  }
  if (Tok().Kind == TTok::Ident && !IsKeyword()) {
    TExpr *X = Designator(AExpected);
    // A procedure (or Inc, SetLength ...) stands only as a statement.
    if (!X->Type && (dynamic_cast<TCallExpr *>(X) || dynamic_cast<TIntrinsicExpr *>(X))) {
      ErrorAt(QStringLiteral("'%1' has no value: a procedure cannot stand in an expression").arg(At.Text), At);
      X->Type = TErr;
    }
    return X;
  }
  Fatal(QStringLiteral("Expression expected but %1 found").arg(Found()));
}

// Reads a name with all that follows it. AExpected matters only for a routine's name: where a
// method value is wanted, it is a reference instead of a call.
TExpr *TCompiler::Designator(TType *AExpected) {
  const TToken At = ExpectIdent();
  // Members of the with targets come first, innermost first.
  for (auto It = Scopes.rbegin(); It != Scopes.rend(); ++It) {
    // A scope that declares the name itself ends the search, so a variable of a handler inside the
    // with wins over the target's member. A with scope is further in than the routine around it,
    // so the member wins over a local variable of the same name.
    if (It->Names.contains(At.Upper))
      break;
    if (!It->WithType || It->WithType == TErr)
      continue;
    TType *W = It->WithType;
    const bool Has = (W->Kind == TK::Record && W->FieldIndex(At.Upper) >= 0) ||
                     (W->Kind == TK::Class && (FindProp(W->Class, At.Upper) || FindMethod(W->Class, At.Upper)));
    if (!Has)
      continue;
    auto *V = P.NewExpr<TVarExpr>();
    V->Pos = At.Pos;
    V->Level = It->Level;
    V->Slot = It->WithSlot;
    V->Type = W;
    // The name is treated as if written behind the target, with the temporary slot in the target's
    // place, so the target is not evaluated again.
    return Postfix(Member(V, At));
  }
  TSym *S = Lookup(At.Upper);
  if (!S) {
    ErrorAt(QStringLiteral("Unknown identifier '%1'").arg(At.Text), At);
    // Skip what belongs to the unknown name.
    if (IsSym("(")) {
      // Counts brackets to get past the arguments, nested ones included: for "Foo(A, (B))" the
      // depth runs 1, 2, 1, 0. Without this the arguments would bring errors of their own.
      int D = 0;
      do {
        if (IsSym("("))
          ++D;
        else if (IsSym(")"))
          --D;
        Next();
      } while (D > 0 && Tok().Kind != TTok::Eof);
    }
    return ErrExpr(At);
  }
  MarkUsed(S);
  switch (S->Kind) {
  case TSym::sConst: {
    auto *X = P.NewExpr<TConstExpr>();
    X->Pos = At.Pos;
    X->V = S->Value;
    X->Type = S->Type;
    return Postfix(X);
  }
  case TSym::sVar: {
    auto *X = P.NewExpr<TVarExpr>();
    X->Pos = At.Pos;
    X->Level = S->Level;
    X->Slot = S->Slot;
    X->Type = S->Type;
    X->ReadOnly = S->ReadOnly;
    return Postfix(X);
  }
  case TSym::sHostVar: {
    auto *X = P.NewExpr<THostVarExpr>();
    X->Pos = At.Pos;
    X->H = S->H;
    X->Type = S->Type;
    return Postfix(X);
  }
  case TSym::sIntrinsic: return Postfix(Intrinsic(S->F, At));
  case TSym::sType: {
    // A type's name followed by a bracket is a cast; the operand is read without an expected type.
    if (AcceptSym("(")) {
      auto *X = P.NewExpr<TCastExpr>();
      X->Pos = At.Pos;
      X->A = Expr();
      X->Type = S->Type;
      ExpectSym(")");
      return Postfix(X);
    }
    if (S->Type->Kind == TK::Class && AcceptSym(".")) {
      const TToken N = ExpectIdent();
      TRoutine *R = FindMethod(S->Type->Class, N.Upper);
      if (!R) {
        ErrorAt(QStringLiteral("Unknown member '%1' of %2").arg(N.Text, S->Type->Name), N);
        return ErrExpr(N);
      }
      if (!R->IsConstructor) {
        ErrorAt(QStringLiteral("'%1' needs an object of %2").arg(N.Text, S->Type->Name), N);
        return ErrExpr(N);
      }
      TExpr *X = CallRoutine(R, nullptr, N, S->Type->Class);
      // An inherited constructor has the ancestor's class as its result; the object made here is
      // of the class the script has named.
      X->Type = S->Type;
      return Postfix(X);
    }
    ErrorAt(QStringLiteral("Type '%1' used as a value").arg(At.Text), At);
    return ErrExpr(At);
  }
  case TSym::sRoutine: {
    // Where a method value is wanted, a bare name is the routine itself; with a bracket behind it,
    // it is a call whose result is used. Elsewhere a name without brackets is a call with no
    // arguments.
    if (AExpected && AExpected->Kind == TK::Method && !IsSym("(")) {
      if (S->R->Host || S->R->Level > 1) {
        ErrorAt(QStringLiteral("A routine of the script's top level expected: '%1'").arg(At.Text), At);
        return ErrExpr(At);
      }
      auto *X = P.NewExpr<TMethodRefExpr>();
      X->Pos = At.Pos;
      X->R = S->R;
      X->Type = AExpected;
      return X;
    }
    return Postfix(CallRoutine(S->R, nullptr, At));
  }
  }
  return ErrExpr(At);
}

// Builds the call and reads its arguments, if there is a bracket. ASelf is the object of a method
// and ACtorClass the class a constructor is to make; both are null for a plain routine.
TExpr *TCompiler::CallRoutine(TRoutine *R, TExpr *ASelf, const TToken &At, TScriptClass *ACtorClass) {
  auto *X = P.NewExpr<TCallExpr>();
  X->Pos = At.Pos;
  X->R = R;
  X->Self = ASelf;
  X->Class = ACtorClass;
  X->Type = R->Result;
  if (AcceptSym("(")) {
    if (!IsSym(")")) {
      for (;;) {
        const size_t J = X->Args.size();
        const TToken AT = Tok();
        // Surplus arguments are read too, without a type to go by, so that the cursor reaches the
        // bracket; the count is judged afterwards.
        TType *PT = J < R->Params.size() ? R->Params[J].Type : nullptr;
        TExpr *A = Expr(PT);
        if (J < R->Params.size()) {
          const TParam &Pm = R->Params[J];
          // The routine writes through a var or out parameter, so it needs a variable that may be
          // changed. The type is looked at only when that holds, which keeps it to one message per
          // argument.
          if ((Pm.Mode == TParam::Var || Pm.Mode == TParam::Out) && A->Type != TErr &&
              (!A->IsLValue() || A->IsReadOnly()))
            ErrorAt(QStringLiteral("Variable required"), AT);
          else if (PT && !Compatible(PT, A))
            ErrorAt(QStringLiteral("Incompatible types: '%1' and '%2'").arg(PT->Name, A->Type->Name), AT);
        }
        X->Args.push_back(A);
        if (!AcceptSym(","))
          break;
      }
    }
    ExpectSym(")");
  }
  // With (A; B = 1; C = 2) one argument is needed and three are the most. Arguments left out are
  // not added here, so Args may be shorter than the parameter list.
  size_t Need = 0;
  for (const TParam &Pm : R->Params)
    if (!Pm.HasDefault)
      ++Need;
  if (X->Args.size() < Need)
    ErrorAt(QStringLiteral("Not enough actual parameters for '%1'").arg(R->Name), At);
  else if (X->Args.size() > R->Params.size())
    ErrorAt(QStringLiteral("Too many actual parameters for '%1'").arg(R->Name), At);
  return X;
}

TExpr *TCompiler::Intrinsic(TIntrinsic F, const TToken &At) {
  auto *X = P.NewExpr<TIntrinsicExpr>();
  X->Pos = At.Pos;
  X->F = F;
  if (AcceptSym("(")) {
    // High(Integer), Low(TMyEnum): a type name as the argument.
    if (Tok().Kind == TTok::Ident && (F == TIntrinsic::High || F == TIntrinsic::Low)) {
      TSym *S = Lookup(Tok().Upper);
      // The closing bracket must follow directly: in High(Integer(X)) the name starts a cast and
      // the argument is read as an expression. ArgType then stands alone, without an argument
      // node.
      if (S && S->Kind == TSym::sType && Peek().Kind == TTok::Sym && Peek().Text == u")") {
        Next();
        X->ArgType = S->Type;
      }
    }
    if (!X->ArgType && !IsSym(")")) {
      for (;;) {
        const TToken AT = Tok();
        // If the first argument is a set, the others are read with its element type in view, as in
        // Include(S, X).
        TExpr *A = Expr(X->Args.empty() ? nullptr : X->Args.front()->Type && X->Args.front()->Type->Kind == TK::Set
                                                        ? X->Args.front()->Type->Elem
                                                        : nullptr);
        if (X->Args.empty())
          X->ArgType = A->Type;
        // These intrinsics change their first argument, so it must be assignable.
        if (X->Args.empty() &&
            (F == TIntrinsic::SetLength || F == TIntrinsic::Inc || F == TIntrinsic::Dec || F == TIntrinsic::Include ||
             F == TIntrinsic::Exclude) &&
            (!A->IsLValue() || A->IsReadOnly()) && A->Type != TErr)
          ErrorAt(QStringLiteral("Variable required"), AT);
        X->Args.push_back(A);
        if (!AcceptSym(","))
          break;
      }
    }
    ExpectSym(")");
  }
  // Indexed by the value of TIntrinsic, so the numbers must stand in the order of the enumerators,
  // and a new intrinsic needs its entry here at the same place.
  static const int MinArgs[] = {1, 1, 1, 2, 1, 1, 1, 1, 1, 1, 1, 2, 2};
  // A type name given in place of an argument counts as one.
  const size_t Got = X->Args.size() + ((X->ArgType && X->Args.empty()) ? 1 : 0);
  if (Got < static_cast<size_t>(MinArgs[static_cast<int>(F)]))
    ErrorAt(QStringLiteral("Not enough actual parameters for '%1'").arg(At.Text), At);
  switch (F) {
  case TIntrinsic::Length:
  case TIntrinsic::Ord: X->Type = TInt64; break;
  case TIntrinsic::High:
  case TIntrinsic::Low:
    // For an ordinal the bound has the same type, so that High of an enumeration can be assigned
    // to a variable of it. For arrays and strings the bound is an index and so an Int64.
    X->Type = X->ArgType && X->ArgType->IsOrdinal() ? X->ArgType : TInt64;
    break;
  case TIntrinsic::Chr: X->Type = TChar; break;
  case TIntrinsic::Succ:
  case TIntrinsic::Pred: X->Type = X->ArgType; break;
  case TIntrinsic::Assigned: X->Type = TBool; break;
  // The intrinsics that only change their argument have no value. Factor refuses them inside an
  // expression by this null type.
  default: X->Type = nullptr;
  }
  return X;
}

// Applies each ".Name" and "[Index]" to the result of the one before, from left to right, until
// neither follows.
TExpr *TCompiler::Postfix(TExpr *X) {
  for (;;) {
    if (X->Type == TErr) {
      // Skip what follows an erroneous part.
      while (IsSym(".") || IsSym("[") || IsSym("(")) {
        if (IsSym(".")) {
          Next();
          if (Tok().Kind == TTok::Ident)
            Next();
          continue;
        }
        // Both kinds of bracket share one counter, which is enough to find the end of a group that
        // will not be read anyway.
        int D = 0;
        do {
          if (IsSym("[") || IsSym("("))
            ++D;
          else if (IsSym("]") || IsSym(")"))
            --D;
          Next();
        } while (D > 0 && Tok().Kind != TTok::Eof);
      }
      return X;
    }
    const TToken At = Tok();
    if (AcceptSym(".")) {
      const TToken N = ExpectIdent();
      X = Member(X, N);
      continue;
    }
    if (IsSym("[")) {
      TType *Tp = X->Type;
      if (!Tp)
        return X;
      if (Tp->Kind == TK::Class) {
        // Brackets directly behind an object mean its default property, which may come from a
        // parent class.
        TScriptClass::TProp *Pr = FindProp(Tp->Class, QString(), true);
        if (!Pr) {
          ErrorAt(QStringLiteral("Class %1 has no default property").arg(Tp->Name), At);
          Next();
          X = ErrExpr(At);
          continue;
        }
        Next();
        auto *PX = P.NewExpr<TPropExpr>();
        PX->Pos = At.Pos;
        PX->Obj = X;
        PX->P = Pr;
        PX->Index = Expr(Pr->IdxType);
        PX->Type = Pr->Type;
        ExpectSym("]");
        X = PX;
        continue;
      }
      Next();
      for (;;) {
        // "M[I, J]" is built as "M[I][J]": each comma wraps the node made so far, and the next
        // index is checked against its element type.
        auto *IX = P.NewExpr<TIndexExpr>();
        IX->Pos = At.Pos;
        IX->Base = X;
        const TToken IT = Tok();
        IX->Index = Expr();
        if (IX->Index->Type && !IX->Index->Type->IsOrdinal() && IX->Index->Type->Kind != TK::Variant &&
            IX->Index->Type != TErr)
          ErrorAt(QStringLiteral("Ordinal type required"), IT);
        TType *BT = X->Type;
        if (BT->Kind == TK::Str) {
          IX->IsString = true;
          IX->Type = TChar;
        } else if (BT->Kind == TK::Array) {
          // The declared low bound goes into the node, so that the index of array[5..9] can be
          // counted from 5.
          IX->Low = BT->Low;
          IX->Type = BT->Elem;
        } else if (BT->Kind == TK::DynArray || BT->Kind == TK::OpenArray) {
          IX->Type = BT->Elem ? BT->Elem : TVar;
        } else if (BT->Kind == TK::Variant) {
          IX->Type = TVar;
        } else {
          ErrorAt(QStringLiteral("Array type required"), At);
          IX->Type = TErr;
        }
        X = IX;
        if (!AcceptSym(","))
          break;
        if (X->Type == TErr)
          break;
      }
      ExpectSym("]");
      continue;
    }
    return X;
  }
}

// Resolves a name behind a point, and for with targets a name without one. In a class a property
// is looked for before a method, so it hides a method of the same name.
TExpr *TCompiler::Member(TExpr *ABase, const TToken &N) {
  TType *Tp = ABase->Type;
  if (Tp && Tp->Kind == TK::Record) {
    const int J = Tp->FieldIndex(N.Upper);
    if (J < 0) {
      ErrorAt(QStringLiteral("Unknown field '%1' of %2").arg(N.Text, Tp->Name), N);
      return ErrExpr(N);
    }
    auto *X = P.NewExpr<TFieldExpr>();
    X->Pos = N.Pos;
    X->Base = ABase;
    X->Index = J;
    X->Type = Tp->Fields[static_cast<size_t>(J)].second;
    return X;
  }
  if (Tp && Tp->Kind == TK::Class) {
    if (TScriptClass::TProp *Pr = FindProp(Tp->Class, N.Upper)) {
      auto *X = P.NewExpr<TPropExpr>();
      X->Pos = N.Pos;
      X->Obj = ABase;
      X->P = Pr;
      X->Type = Pr->Type;
      // An indexed property is complete only with its index, which must follow at once.
      if (Pr->IdxType) {
        ExpectSym("[");
        X->Index = Expr(Pr->IdxType);
        ExpectSym("]");
      }
      // A write-only property may only stand left of ":=".
      if (!Pr->Get && !IsSym(":=")) {
        ErrorAt(QStringLiteral("Cannot read a write-only property '%1'").arg(Pr->Name), N);
      }
      return X;
    }
    if (TRoutine *R = FindMethod(Tp->Class, N.Upper))
      return CallRoutine(R, ABase, N);
    ErrorAt(QStringLiteral("Unknown member '%1' of %2").arg(N.Text, Tp->Name), N);
    return ErrExpr(N);
  }
  if (Tp && Tp->Kind == TK::Variant) {
    ErrorAt(QStringLiteral("Members of a Variant are not supported: '%1'").arg(N.Text), N);
    return ErrExpr(N);
  }
  ErrorAt(QStringLiteral("Record or object type required before '.%1'").arg(N.Text), N);
  return ErrExpr(N);
}

// Whatever happens, the program is left with a main block, so users of TProgram need not test for
// null; Ok tells whether it may be run.
bool TCompiler::Run(const std::vector<TScriptEngine::TDecl> &ADecls, const QString &AText) {
  try {
    return Parse(ADecls, AText);
  } catch (const TTooDeep &) {
    // The text is not read on: the compile fails with the message of the place.
    if (Errors == 0) {
      // Errors is still 0 when the limit was met inside a host declaration, where the message was
      // turned into a warning. WithText had no chance to clear the flag, so it is cleared here to
      // make this one a true error.
      InImport = false;
      Error(TooDeepText());
    }
    if (!P.Main)
      P.Main = P.NewStmt<TBlockStmt>();
    if (P.MainRoutine)
      P.MainRoutine->Body = P.Main;
    P.Ok = false;
    return false;
  }
}

// The order is fixed: the main routine and scope 0 first, then the built-in names, the host's
// declarations, the members of its classes, and only then the script with its own scope.
bool TCompiler::Parse(const std::vector<TScriptEngine::TDecl> &ADecls, const QString &AText) {
  auto Main = std::make_unique<TRoutine>();
  Main->Name = QStringLiteral("main");
  Main->Level = 0;
  // The pointer is fetched before the move; the object stays at its address when the program takes
  // it over.
  P.MainRoutine = Main.get();
  P.Routines.push_back(std::move(Main));
  Scopes.push_back(TScope());
  Builtins();
  for (const auto &D : ADecls)
    ImportDecl(D);
  for (const auto &D : ADecls)
    if (D.Kind == TScriptEngine::TDecl::dClass)
      ImportClassMembers(D);
  // The script's own names may hide those of the host.
  Scopes.push_back(TScope());
  Lex = std::make_unique<TLexer>(AText, [&](const QString &M, int APos) {
    // The lexer gives only an offset, so a token is made up to carry the place. Error cannot be
    // used, as it looks at the current token and T has none of this text yet.
    TToken At;
    At.Pos = APos;
    Lex->RowCol(APos, At.Row, At.Col);
    ErrorAt(M, At);
  });
  T = Lex->Tokens();
  I = 0;
  P.Name = QStringLiteral("Script");
  try {
    if (AcceptKw("PROGRAM")) {
      P.Name = ExpectIdent().Text;
      ExpectSym(";");
    }
    if (AcceptKw("USES")) {
      // The units named are read and ignored; what a script may use comes from the host's
      // declarations.
      while (Tok().Kind != TTok::Eof && !IsSym(";"))
        Next();
      ExpectSym(";");
    }
  } catch (const TSyntax &) {
    while (Tok().Kind != TTok::Eof && !IsSym(";"))
      Next();
    AcceptSym(";");
  }
  for (;;) {
    // Returns at the first token that starts no section. Unless that is BEGIN or the end, the text
    // up to the next ";" is skipped and the reading of declarations starts again.
    Declarations();
    if (IsKw("BEGIN") || Tok().Kind == TTok::Eof)
      break;
    Error(QStringLiteral("Declaration expected but %1 found").arg(Found()));
    while (Tok().Kind != TTok::Eof && !IsSym(";") && !IsKw("BEGIN"))
      Next();
    AcceptSym(";");
  }
  if (Tok().Kind == TTok::Eof) {
    // A declaration list without a main block.
    P.Main = P.NewStmt<TBlockStmt>();
  } else {
    try {
      P.Main = Compound();
      // Nothing behind the final point is looked at.
      if (!IsSym("."))
        Error(QStringLiteral("'.' expected but %1 found").arg(Found()));
    } catch (const TSyntax &) {
      if (!P.Main)
        P.Main = P.NewStmt<TBlockStmt>();
    }
  }
  // Can be judged only after the whole text, since the body may stand anywhere in the
  // declarations. RoutineDecl clears Forward when it finds the body.
  for (const auto &R : P.Routines)
    if (R->Forward && !R->Host)
      Error(QStringLiteral("Unsatisfied forward declaration: '%1'").arg(R->Name));
  P.MainRoutine->Body = P.Main;
  // The catalogue of the program level: the host's names, then the script's.
  for (size_t J = 0; J < Scopes.size() && J < 2; ++J)
    for (TSym *S : Scopes[J].Order) {
      TScriptSymbol Y;
      Y.Name = S->Name;
      Y.Host = J == 0;
      switch (S->Kind) {
      case TSym::sRoutine: {
        Y.Kind = TScriptSymbol::Routine;
        Y.TypeName = S->R->Result ? S->R->Result->Name : QString();
        QStringList Ps;
        for (const TParam &Pm : S->R->Params) {
          // Indexed by the mode, so the words must follow the order of TParam::TMode. A routine is
          // listed as, for example, "A: Integer; var B: String".
          static const char *const Modes[] = {"", "var ", "const ", "out "};
          Ps << QLatin1String(Modes[Pm.Mode]) + Pm.Name + (Pm.Type ? QStringLiteral(": ") + Pm.Type->Name : QString());
        }
        Y.Params = Ps.join(QStringLiteral("; "));
        break;
      }
      case TSym::sConst:
        Y.Kind = TScriptSymbol::Constant;
        Y.TypeName = S->Type ? S->Type->Name : QString();
        break;
      case TSym::sVar:
      case TSym::sHostVar:
        Y.Kind = TScriptSymbol::Variable;
        Y.TypeName = S->Type ? S->Type->Name : QString();
        break;
      case TSym::sType:
        Y.Kind = TScriptSymbol::Type;
        Y.TypeName = S->Type ? S->Type->Name : QString();
        break;
      // Here continue acts on the loop around the switch, so intrinsics are left out of the
      // catalogue.
      case TSym::sIntrinsic: continue;
      }
      P.Symbols.push_back(Y);
    }
  P.Ok = Errors == 0;
  return P.Ok;
}

} // namespace

// Answers without a compiler. The list repeats, in capitals, the type names Builtins enters, so a
// type name added there has to be added here too.
bool IsBuiltinTypeName(const QString &AName) {
  static const QSet<QString> Names = {
      QStringLiteral("INTEGER"),  QStringLiteral("LONGINT"),  QStringLiteral("NATIVEINT"), QStringLiteral("INT64"),
      QStringLiteral("CARDINAL"), QStringLiteral("LONGWORD"), QStringLiteral("BYTE"),      QStringLiteral("SHORTINT"),
      QStringLiteral("WORD"),     QStringLiteral("SMALLINT"), QStringLiteral("EXTENDED"),  QStringLiteral("REAL"),
      QStringLiteral("DOUBLE"),   QStringLiteral("SINGLE"),   QStringLiteral("CURRENCY"),  QStringLiteral("TDATETIME"),
      QStringLiteral("TDATE"),    QStringLiteral("TTIME"),    QStringLiteral("BOOLEAN"),   QStringLiteral("BYTEBOOL"),
      QStringLiteral("WORDBOOL"), QStringLiteral("LONGBOOL"), QStringLiteral("CHAR"),      QStringLiteral("WIDECHAR"),
      QStringLiteral("ANSICHAR"), QStringLiteral("STRING"),   QStringLiteral("ANSISTRING"), QStringLiteral("WIDESTRING"),
      QStringLiteral("UNICODESTRING"), QStringLiteral("SHORTSTRING"), QStringLiteral("VARIANT"),
      QStringLiteral("OLEVARIANT"), QStringLiteral("POINTER")};
  return Names.contains(AName.trimmed().toUpper());
}

// Expects a fresh program, as everything is appended to it. AMessages should start empty as well:
// an error already in it at the same place would suppress a new one and keep it from being
// counted.
bool CompileProgram(TScriptEngine &AEngine, const std::vector<TScriptEngine::TDecl> &ADecls, const QString &AText,
                    TProgram &AProgram, std::vector<TScriptMessage> &AMessages) {
  TCompiler C(AEngine, AProgram, AMessages);
  return C.Run(ADecls, AText);
}

} // namespace Script
