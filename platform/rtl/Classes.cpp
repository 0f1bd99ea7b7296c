/*
 * Keeps lists of text lines with an object pointer beside each, and wraps Qt devices as byte
 * streams that raise on short reads and writes. The base list builds its operations from a few
 * virtual primitives, so a derived list inherits sorting-aware adding, lookups and text forms
 * through its own overrides. The in-memory list brackets its edits with a before and an after
 * event, which an open BeginUpdate/EndUpdate pair folds into one of each. Files and devices are
 * turned into bytes, decoded to one text and split into lines; saving runs the same path
 * backwards. The streams keep no position themselves but use that of the device under them.
 */
#include "platform/rtl/Classes.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"

#include <QBuffer>
#include <QFile>
#include <QIODevice>
#include <QSaveFile>

#include <algorithm>

// ---------------------------------------------------------------------------
// Comparisons

QString Classes::ListFoldCase(const QString &S) {
  QString Result = S;
  for (QChar &C : Result)
    switch (C.unicode()) {
    case u'i':
    case 0x0130: // İ
    case 0x0131: // ı
      C = QLatin1Char('I');
      break;
    default:
      break;
    }
  return Result.toUpper();
}

int Classes::ListCompareText(const QString &S1, const QString &S2) {
  if (S1 == S2)
    return 0;
  return AnsiCompareStr(ListFoldCase(S1), ListFoldCase(S2));
}

// Compares the folded keys directly, without the locale ordering that ListCompareText needs for
// its sign.
bool Classes::ListSameText(const QString &S1, const QString &S2) {
  return S1 == S2 || ListFoldCase(S1) == ListFoldCase(S2);
}

int Classes::ListCompareStr(const QString &S1, const QString &S2) { return AnsiCompareStr(S1, S2); }

// ---------------------------------------------------------------------------
// TStrings

void TStrings::ListError(const QString &AMessage, int AIndex) {
  // AMessage must hold a %1, which receives the index.
  throw EListError(AMessage.arg(AIndex));
}

// Fallback for lists that cannot overwrite a line: the object is fetched before Delete drops it
// and goes back in with the new text. The update bracket makes the two steps one change for
// listeners.
void TStrings::Put(int Index, const QString &S) {
  TObject *Obj = GetObject(Index);
  BeginUpdate();
  Delete(Index);
  InsertObject(Index, S, Obj);
  EndUpdate();
}

// A list without objects reports null here and ignores PutObject; one that stores objects has to
// override both, since InsertObject and Exchange go through the pair.
TObject *TStrings::GetObject(int) const { return nullptr; }

void TStrings::PutObject(int, TObject *) {}

// The object can only be attached once the line exists, hence Insert first.
void TStrings::InsertObject(int Index, const QString &S, TObject *AObject) {
  Insert(Index, S);
  PutObject(Index, AObject);
}

// Goes through the virtual AddObject, so a sorted TStringList also places plain lines by its order
// and duplicate rule.
int TStrings::Add(const QString &S) { return AddObject(S, nullptr); }

int TStrings::AddObject(const QString &S, TObject *AObject) {
  const int Index = Count();
  InsertObject(Index, S, AObject);
  return Index;
}

void TStrings::Exchange(int Index1, int Index2) {
  BeginUpdate();
  // Both lines and both objects are read before the first Put, which overwrites one of them.
  const QString S1 = Get(Index1), S2 = Get(Index2);
  TObject *O1 = GetObject(Index1), *O2 = GetObject(Index2);
  Put(Index1, S2);
  PutObject(Index1, O2);
  Put(Index2, S1);
  PutObject(Index2, O1);
  EndUpdate();
}

// NewIndex counts after the removal: moving 0 to 2 in A, B, C first leaves B, C and then gives B,
// C, A.
void TStrings::Move(int CurIndex, int NewIndex) {
  if (CurIndex == NewIndex)
    return;
  BeginUpdate();
  const QString S = Get(CurIndex);
  TObject *Obj = GetObject(CurIndex);
  PutObject(CurIndex, nullptr); // so that an owning list does not free it
  Delete(CurIndex);
  InsertObject(NewIndex, S, Obj);
  EndUpdate();
}

void TStrings::AddStrings(const TStrings *AStrings) {
  if (!AStrings)
    return;
  BeginUpdate();
  // Copied first, so that adding a list to itself doubles it once.
  const int N = AStrings->Count();
  std::vector<std::pair<QString, TObject *>> Lines;
  Lines.reserve(N);
  for (int I = 0; I < N; ++I)
    Lines.emplace_back(AStrings->Get(I), AStrings->GetObject(I));
  // Only the pointers are copied, so both lists then refer to the same objects. AddObject lets the
  // receiving list apply its own order and duplicate rule.
  for (auto &[S, Obj] : Lines)
    AddObject(S, Obj);
  EndUpdate();
}

void TStrings::AddStrings(const QStringList &AStrings) {
  BeginUpdate();
  for (const QString &S : AStrings)
    Add(S);
  EndUpdate();
}

void TStrings::Assign(const TStrings *ASource) {
  // Without this exit, Clear would empty the source before it is read.
  if (ASource == this)
    return;
  BeginUpdate();
  Clear();
  // A null source leaves the list empty with its own settings kept.
  if (ASource) {
    FNameValueSeparator = ASource->FNameValueSeparator;
    FDelimiter = ASource->FDelimiter;
    FQuoteChar = ASource->FQuoteChar;
    FStrictDelimiter = ASource->FStrictDelimiter;
    FLineBreak = ASource->FLineBreak;
    FTrailingLineBreak = ASource->FTrailingLineBreak;
    FEncoding = ASource->FEncoding;
    FDefaultEncoding = ASource->FDefaultEncoding;
    FWriteBOM = ASource->FWriteBOM;
    AddStrings(ASource);
  }
  EndUpdate();
}

void TStrings::Assign(const QStringList &ASource) {
  BeginUpdate();
  Clear();
  AddStrings(ASource);
  EndUpdate();
}

QStringList TStrings::ToStringList() const {
  QStringList Result;
  const int N = Count();
  Result.reserve(N);
  for (int I = 0; I < N; ++I)
    Result.append(Get(I));
  return Result;
}

// Compares texts exactly, case included, whatever CompareStrings says; objects and settings play
// no part.
bool TStrings::Equals(const TStrings *AOther) const {
  if (!AOther || AOther->Count() != Count())
    return false;
  for (int I = 0; I < Count(); ++I)
    if (Get(I) != AOther->Get(I))
      return false;
  return true;
}

int TStrings::CompareStrings(const QString &S1, const QString &S2) const {
  return Classes::ListCompareText(S1, S2);
}

int TStrings::IndexOf(const QString &S) const {
  for (int I = 0; I < Count(); ++I)
    if (CompareStrings(Get(I), S) == 0)
      return I;
  return -1;
}

int TStrings::IndexOfName(const QString &Name) const {
  for (int I = 0; I < Count(); ++I) {
    const QString S = Get(I);
    const qsizetype P = S.indexOf(FNameValueSeparator);
    // A line without a separator never matches, not even an empty name. Only the first separator
    // counts: "a=b=c" has the name "a" and the value "b=c".
    if (P >= 0 && CompareStrings(S.left(P), Name) == 0)
      return I;
  }
  return -1;
}

int TStrings::IndexOfObject(const TObject *AObject) const {
  for (int I = 0; I < Count(); ++I)
    if (GetObject(I) == AObject)
      return I;
  return -1;
}

QString TStrings::Names(int Index) const {
  const QString S = Get(Index);
  const qsizetype P = S.indexOf(FNameValueSeparator);
  return P >= 0 ? S.left(P) : QString();
}

QString TStrings::ValueFromIndex(int Index) const {
  const QString S = Get(Index);
  const qsizetype P = S.indexOf(FNameValueSeparator);
  return P >= 0 ? S.mid(P + 1) : QString();
}

void TStrings::SetValueFromIndex(int Index, const QString &Value) {
  // An empty value removes the whole line rather than leaving "name=".
  if (Value.isEmpty()) {
    Delete(Index);
    return;
  }
  Put(Index, Names(Index) + FNameValueSeparator + Value);
}

QString TStrings::Values(const QString &Name) const {
  const int I = IndexOfName(Name);
  return I >= 0 ? ValueFromIndex(I) : QString();
}

void TStrings::SetValues(const QString &Name, const QString &Value) {
  int I = IndexOfName(Name);
  if (Value.isEmpty()) {
    if (I >= 0)
      Delete(I);
    return;
  }
  // An existing line is rewritten with the caller's spelling of the name: in a case-blind list,
  // setting "DIZIN" to 2 turns "dizin=1" into "DIZIN=2".
  if (I < 0)
    Add(Name + FNameValueSeparator + Value);
  else
    Put(I, Name + FNameValueSeparator + Value);
}

QString TStrings::Text() const {
  const int N = Count();
  QString Result;
  for (int I = 0; I < N; ++I) {
    Result += Get(I);
    // With the trailing break off, breaks stand only between lines: a and b give "a", break, "b".
    if (FTrailingLineBreak || I + 1 < N)
      Result += FLineBreak;
  }
  return Result;
}

void TStrings::SetText(const QString &AText) {
  BeginUpdate();
  Clear();
  const qsizetype N = AText.size();
  qsizetype P = 0;
  // Each pass takes one line and the break after it, so an empty line in the middle is kept while
  // a break at the very end starts no further pass.
  while (P < N) {
    qsizetype Start = P;
    while (P < N && AText[P] != u'\r' && AText[P] != u'\n')
      ++P;
    Add(AText.mid(Start, P - Start));
    // Testing CR and then LF makes a CR LF pair one break; an LF followed by a CR counts as two.
    if (P < N && AText[P] == u'\r')
      ++P;
    if (P < N && AText[P] == u'\n')
      ++P;
  }
  EndUpdate();
}

QString TStrings::DelimitedTextWith(QChar ADelimiter, QChar AQuote, bool AStrict) const {
  const int N = Count();
  // An empty result would read back as a list with no lines, so one empty line is written as two
  // quotes.
  if (N == 1 && Get(0).isEmpty())
    return QString(2, AQuote);
  QString Result;
  for (int I = 0; I < N; ++I) {
    const QString S = Get(I);
    bool Quote = false;
    // The characters that force quotes are the ones at which SetDelimitedTextWith would end or
    // misread a bare item. With a comma, the lines a b and c"d become "a b","c""d" when not
    // strict; in strict mode a b stays bare.
    for (QChar C : S)
      if (C == AQuote || C == ADelimiter || (!AStrict && C.unicode() <= u' ')) {
        Quote = true;
        break;
      }
    if (I > 0)
      Result += ADelimiter;
    if (Quote) {
      QString Doubled = S;
      Doubled.replace(AQuote, QString(2, AQuote));
      Result += AQuote + Doubled + AQuote;
    } else {
      Result += S;
    }
  }
  return Result;
}

void TStrings::SetDelimitedTextWith(const QString &AText, QChar ADelimiter, QChar AQuote,
                                    bool AStrict) {
  BeginUpdate();
  Clear();
  const qsizetype N = AText.size();
  qsizetype P = 0;
  auto SkipBlanks = [&] {
    if (!AStrict)
      while (P < N && AText[P].unicode() <= u' ')
        ++P;
  };
  // Leading blanks must go first, or the bare-item branch would stop at once and add an empty
  // item.
  SkipBlanks();
  while (P < N) {
    QString S;
    if (AText[P] == AQuote) {
      // A quoted item: doubled quotes stand for one; a missing closing quote takes
      // the rest of the text.
      ++P;
      while (P < N) {
        if (AText[P] == AQuote) {
          // Two quotes in a row add one and reading goes on; a single one closes the item.
          if (P + 1 < N && AText[P + 1] == AQuote) {
            S += AQuote;
            P += 2;
            continue;
          }
          ++P;
          break;
        }
        S += AText[P++];
      }
    } else {
      // A bare item may be empty, as between two delimiters: "a,,b" gives three items. Without
      // strict mode a blank ends it too, so "a b" gives two.
      const qsizetype Start = P;
      while (P < N && AText[P] != ADelimiter && (AStrict || AText[P].unicode() > u' '))
        ++P;
      S = AText.mid(Start, P - Start);
    }
    Add(S);
    SkipBlanks();
    // The delimiter is optional here, since a blank or a closing quote has already ended the item.
    // For "a," the loop would stop after the delimiter, so the empty second item is added now.
    if (P < N && AText[P] == ADelimiter) {
      // A delimiter at the very end stands for one more, empty item.
      if (P + 1 == N)
        Add(QString());
      ++P;
      SkipBlanks();
    }
  }
  EndUpdate();
}

QString TStrings::DelimitedText() const {
  return DelimitedTextWith(FDelimiter, FQuoteChar, FStrictDelimiter);
}

void TStrings::SetDelimitedText(const QString &AText) {
  SetDelimitedTextWith(AText, FDelimiter, FQuoteChar, FStrictDelimiter);
}

QString TStrings::CommaText() const {
  return DelimitedTextWith(QLatin1Char(','), QLatin1Char('"'), false);
}

void TStrings::SetCommaText(const QString &AText) {
  SetDelimitedTextWith(AText, QLatin1Char(','), QLatin1Char('"'), false);
}

void TStrings::LoadFromBytes(const QByteArray &ABytes) {
  TEncoding Found;
  bool Determined;
  // Decoding finishes before the list is touched, so an exception from it would leave the old
  // lines and the update count as they were.
  const QString S = DecodeText(ABytes, &Found, &Determined);
  BeginUpdate();
  SetText(S);
  // A plain ASCII file tells nothing: it keeps whatever encoding the list had.
  if (Determined)
    FEncoding = Found;
  EndUpdate();
}

void TStrings::LoadFromBytes(const QByteArray &ABytes, TEncoding AEncoding) {
  BeginUpdate();
  SetText(DecodeText(ABytes, AEncoding));
  // Remembered so that a later save without an encoding writes the same one.
  FEncoding = AEncoding;
  EndUpdate();
}

QByteArray TStrings::SaveToBytes() const { return SaveToBytes(Encoding()); }

QByteArray TStrings::SaveToBytes(TEncoding AEncoding) const {
  return EncodeText(Text(), AEncoding, FWriteBOM);
}

// The file is read before the list is cleared, so one that cannot be opened leaves the old lines
// in place.
void TStrings::LoadFromFile(const QString &FileName) { LoadFromBytes(ReadFileBytes(FileName)); }

void TStrings::LoadFromFile(const QString &FileName, TEncoding AEncoding) {
  LoadFromBytes(ReadFileBytes(FileName), AEncoding);
}

void TStrings::SaveToFile(const QString &FileName) const {
  WriteFileBytes(FileName, SaveToBytes());
}

void TStrings::SaveToFile(const QString &FileName, TEncoding AEncoding) const {
  WriteFileBytes(FileName, SaveToBytes(AEncoding));
}

void TStrings::LoadFromStream(QIODevice &AStream) { LoadFromBytes(AStream.readAll()); }

void TStrings::LoadFromStream(QIODevice &AStream, TEncoding AEncoding) {
  LoadFromBytes(AStream.readAll(), AEncoding);
}

void TStrings::SaveToStream(QIODevice &AStream) const {
  const QByteArray B = SaveToBytes();
  // The comparison catches a partial write as well as Qt's -1 for an error.
  if (AStream.write(B) != B.size())
    throw EInOutError(QStringLiteral("Stream write error: %1").arg(AStream.errorString()));
}

void TStrings::SaveToStream(QIODevice &AStream, TEncoding AEncoding) const {
  const QByteArray B = SaveToBytes(AEncoding);
  if (AStream.write(B) != B.size())
    throw EInOutError(QStringLiteral("Stream write error: %1").arg(AStream.errorString()));
}

void TStrings::BeginUpdate() {
  // Calls nest: only the outermost BeginUpdate and its matching EndUpdate reach SetUpdateState.
  if (FUpdateCount++ == 0)
    SetUpdateState(true);
}

void TStrings::EndUpdate() {
  // An EndUpdate without a BeginUpdate is ignored, which keeps the count from going below zero.
  if (FUpdateCount <= 0)
    return;
  if (--FUpdateCount == 0)
    SetUpdateState(false);
}

// ---------------------------------------------------------------------------
// TStringList

TStringList::~TStringList() {
  // No change events while the list goes away.
  OnChange = nullptr;
  OnChanging = nullptr;
  if (FOwnsObjects)
    for (TItem &Item : FItems)
      delete Item.FObject;
}

void TStringList::CheckIndex(int Index) const {
  if (Index < 0 || Index >= Count())
    ListError(QStringLiteral("List index out of bounds (%1)"), Index);
}

// Silent while an update is open; the closing EndUpdate then raises one event through
// SetUpdateState.
void TStringList::Changed() {
  if (UpdateCount() == 0 && OnChange)
    OnChange(this);
}

void TStringList::Changing() {
  if (UpdateCount() == 0 && OnChanging)
    OnChanging(this);
}

void TStringList::SetUpdateState(bool Updating) {
  // Called with the count already at 1 (begin) or 0 (end).
  if (Updating) {
    // OnChanging is called directly because the count is already 1, at which Changing would stay
    // silent.
    if (OnChanging)
      OnChanging(this);
  } else {
    Changed();
  }
}

QString TStringList::Get(int Index) const {
  CheckIndex(Index);
  return FItems[Index].FString;
}

// Overwrites the text in place, so the line's object is untouched; the inherited delete-and-insert
// would free it in an owning list. A sorted list refuses, because a new text could break the order
// that Find relies on.
void TStringList::Put(int Index, const QString &S) {
  if (FSorted)
    ListError(QStringLiteral("Operation not allowed on sorted list (%1)"), Index);
  CheckIndex(Index);
  Changing();
  FItems[Index].FString = S;
  Changed();
}

TObject *TStringList::GetObject(int Index) const {
  CheckIndex(Index);
  return FItems[Index].FObject;
}

// Allowed on a sorted list, as objects do not affect the order. The previous object is not freed
// even in an owning list, and TStrings::Move depends on that.
void TStringList::PutObject(int Index, TObject *AObject) {
  CheckIndex(Index);
  Changing();
  FItems[Index].FObject = AObject;
  Changed();
}

int TStringList::AddObject(const QString &S, TObject *AObject) {
  int Index;
  // The duplicate rule applies to sorted lists only; an unsorted one appends whatever comes. When
  // Find fails it has still set Index to the place that keeps the order.
  if (!FSorted) {
    Index = Count();
  } else if (Find(S, Index)) {
    // The existing line's index is returned and AObject is not stored, so it stays with the
    // caller.
    if (FDuplicates == dupIgnore)
      return Index;
    if (FDuplicates == dupError)
      throw EListError(QStringLiteral("String list does not allow duplicates"));
    // dupAccept: after the equal lines already there.
    while (Index < Count() && CompareStrings(FItems[Index].FString, S) == 0)
      ++Index;
  }
  InsertItem(Index, S, AObject);
  return Index;
}

void TStringList::InsertObject(int Index, const QString &S, TObject *AObject) {
  if (FSorted)
    ListError(QStringLiteral("Operation not allowed on sorted list (%1)"), Index);
  // Index may equal Count(), which appends.
  if (Index < 0 || Index > Count())
    ListError(QStringLiteral("List index out of bounds (%1)"), Index);
  InsertItem(Index, S, AObject);
}

// Checks neither the index nor the sorted flag: AddObject uses it to insert into sorted lists,
// where InsertObject raises.
void TStringList::InsertItem(int Index, const QString &S, TObject *AObject) {
  Changing();
  FItems.insert(FItems.begin() + Index, TItem{S, AObject});
  Changed();
}

void TStringList::Delete(int Index) {
  CheckIndex(Index);
  Changing();
  // The pointer is saved before erase drops the item, and the object is freed afterwards, so its
  // destructor already sees the list without the line.
  TObject *Obj = FItems[Index].FObject;
  FItems.erase(FItems.begin() + Index);
  if (FOwnsObjects)
    delete Obj;
  Changed();
}

void TStringList::Clear() {
  if (FItems.empty())
    return;
  Changing();
  std::vector<TItem> Old;
  // Swapping the items out first means the list is already empty while the objects are being
  // destroyed.
  Old.swap(FItems);
  if (FOwnsObjects)
    for (TItem &Item : Old)
      delete Item.FObject;
  Changed();
}

void TStringList::Exchange(int Index1, int Index2) {
  // Both indexes are checked before the event and the swap, so a bad one changes nothing.
  CheckIndex(Index1);
  CheckIndex(Index2);
  Changing();
  std::swap(FItems[Index1], FItems[Index2]);
  Changed();
}

void TStringList::Assign(const TStrings *ASource) {
  if (ASource == this)
    return;
  BeginUpdate();
  if (auto *Src = dynamic_cast<const TStringList *>(ASource)) {
    // The flags first, so that the lines arrive as in the source.
    Clear();
    // With sorting off, AddObject appends each line, which keeps the source's order and its equal
    // lines. Any other kind of source leaves the flags alone, so a sorted list sorts the lines it
    // receives.
    FSorted = false;
    FCaseSensitive = Src->FCaseSensitive;
    FDuplicates = Src->FDuplicates;
    TStrings::Assign(ASource);
    // Restored without a new sort, since the lines arrived in the source's order and the case rule
    // was copied with them. It happens before EndUpdate, so OnChange sees the final state.
    FSorted = Src->FSorted;
  } else {
    TStrings::Assign(ASource);
  }
  EndUpdate();
}

// A match does not end the search but moves H left, so L ends at the first equal line. In a, b, b,
// c, looking for b hits index 1, then tests index 0 and stops with AIndex 1. An empty list gives
// false and 0.
bool TStringList::Find(const QString &S, int &AIndex) const {
  int L = 0, H = Count() - 1;
  bool Found = false;
  while (L <= H) {
    const int I = (L + H) / 2;
    const int C = CompareStrings(FItems[I].FString, S);
    if (C < 0) {
      L = I + 1;
    } else {
      H = I - 1;
      if (C == 0)
        Found = true;
    }
  }
  AIndex = L;
  return Found;
}

int TStringList::IndexOf(const QString &S) const {
  if (!FSorted)
    return TStrings::IndexOf(S);
  int I;
  return Find(S, I) ? I : -1;
}

// Leaves the sorted flag as it is.
void TStringList::CustomSort(const TStringListSortCompare &ACompare) {
  if (Count() < 2)
    return;
  Changing();
  // The comparer sees indexes; sort a permutation, then apply it.
  std::vector<int> Order(FItems.size());
  for (size_t I = 0; I < Order.size(); ++I)
    Order[I] = static_cast<int>(I);
  // FItems stays unmoved during the sort, so the indexes passed to ACompare remain valid. Lines
  // comparing equal keep their order.
  std::stable_sort(Order.begin(), Order.end(),
                   [&](int A, int B) { return ACompare(this, A, B) < 0; });
  std::vector<TItem> Sorted;
  Sorted.reserve(FItems.size());
  // Order holds old indexes in their new sequence: 2, 0, 1 turns a, b, c into c, a, b.
  for (int I : Order)
    Sorted.push_back(std::move(FItems[I]));
  FItems.swap(Sorted);
  Changed();
}

void TStringList::Sort() {
  if (Count() < 2)
    return;
  Changing();
  // Stable, so equal lines keep the order they were in, each with its object.
  std::stable_sort(FItems.begin(), FItems.end(), [this](const TItem &A, const TItem &B) {
    return CompareStrings(A.FString, B.FString) < 0;
  });
  Changed();
}

// Sorts before raising the flag, so the events of Sort still see an unsorted list. Turning the
// flag off leaves the lines where they are.
void TStringList::SetSorted(bool AValue) {
  if (FSorted == AValue)
    return;
  if (AValue)
    Sort();
  FSorted = AValue;
}

void TStringList::SetCaseSensitive(bool AValue) {
  if (FCaseSensitive == AValue)
    return;
  // Set before sorting because Sort compares through it. A sorted list must be reordered at once,
  // or Find would search by a rule the lines do not follow.
  FCaseSensitive = AValue;
  if (FSorted)
    Sort();
}

// Only reserves room; a value at or below Count() is ignored and no line is dropped.
void TStringList::SetCapacity(int ACapacity) {
  if (ACapacity > Count())
    FItems.reserve(ACapacity);
}

// The one rule behind IndexOf, IndexOfName, Find and Sort, so lookups and order agree.
int TStringList::CompareStrings(const QString &S1, const QString &S2) const {
  return FCaseSensitive ? Classes::ListCompareStr(S1, S2) : Classes::ListCompareText(S1, S2);
}

// --- Streams.

TStream::~TStream() = default;

qint64 TStream::Position() const { return Device().pos(); }

// A negative position is taken as 0.
void TStream::SetPosition(qint64 AValue) { Device().seek(std::max<qint64>(0, AValue)); }

qint64 TStream::Size() const { return Device().size(); }

// The default for streams of fixed size, TFileStream among them; TMemoryStream overrides it.
void TStream::SetSize(qint64) { throw EStreamError(QStringLiteral("Stream size cannot be changed")); }

// Returns the position the device really has. With 10 bytes, an offset of -4 from soEnd gives 6.
qint64 TStream::Seek(qint64 AOffset, TSeekOrigin AOrigin) {
  const qint64 Base = AOrigin == soBeginning ? 0 : AOrigin == soCurrent ? Position() : Size();
  SetPosition(Base + AOffset);
  return Position();
}

QByteArray TStream::Read(qint64 ACount) { return ACount > 0 ? Device().read(ACount) : QByteArray(); }

// Qt's -1 for an error becomes 0 bytes written, which WriteBuffer reports for any non-empty data.
qint64 TStream::Write(const QByteArray &ABytes) { return std::max<qint64>(0, Device().write(ABytes)); }

QByteArray TStream::ReadBuffer(qint64 ACount) {
  QByteArray B = Read(ACount);
  // The bytes that were left have been consumed by the time this raises, so the position has
  // moved.
  if (B.size() < ACount)
    throw EReadError(QStringLiteral("Stream read error"));
  return B;
}

void TStream::WriteBuffer(const QByteArray &ABytes) {
  if (Write(ABytes) != ABytes.size())
    throw EWriteError(QStringLiteral("Stream write error"));
}

qint64 TStream::CopyFrom(TStream &ASource, qint64 ACount) {
  if (ACount == 0) {
    ASource.SetPosition(0);
    ACount = ASource.Size();
  }
  // The whole amount is held in memory and checked first, so a source that is too short raises
  // before anything is written here.
  const QByteArray B = ASource.ReadBuffer(ACount);
  WriteBuffer(B);
  return B.size();
}

TMemoryStream::TMemoryStream()
    : FBytes(std::make_unique<QByteArray>()), FBuffer(std::make_unique<QBuffer>(FBytes.get())) {
  // The buffer works on the array behind FBytes, which is declared first and so is created before
  // it and destroyed after it.
  FBuffer->open(QIODevice::ReadWrite);
}

TMemoryStream::~TMemoryStream() = default;

QIODevice &TMemoryStream::Device() const { return *FBuffer; }

void TMemoryStream::SetSize(qint64 AValue) {
  // The position is kept unless it lies past the new end: at 8 of 10 bytes, shrinking to 4 moves
  // it to 4. The array is resized behind the buffer, so the seek brings the buffer back in step.
  const qint64 P = std::min(Position(), std::max<qint64>(0, AValue));
  FBytes->resize(std::max<qint64>(0, AValue));
  FBuffer->seek(P);
}

const QByteArray &TMemoryStream::Memory() const { return *FBytes; }

void TMemoryStream::Clear() { SetSize(0); }

void TMemoryStream::LoadFromFile(const QString &AFileName) {
  QFile F(AFileName);
  if (!F.open(QIODevice::ReadOnly))
    throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(AFileName, F.errorString()));
  *FBytes = F.readAll();
  FBuffer->seek(0);
}

void TMemoryStream::LoadFromStream(TStream &AStream) {
  // Reads the source from its start whatever its position, and leaves it at its end.
  AStream.SetPosition(0);
  *FBytes = AStream.Device().readAll();
  FBuffer->seek(0);
}

void TMemoryStream::SaveToFile(const QString &AFileName) const {
  QSaveFile F(AFileName);
  // QSaveFile replaces the target only at commit, which is reached once every byte is written; a
  // failure before that leaves an existing file as it was.
  if (!F.open(QIODevice::WriteOnly) || F.write(*FBytes) != FBytes->size() || !F.commit())
    throw EFCreateError(QStringLiteral("Cannot create file \"%1\". %2").arg(AFileName, F.errorString()));
}

// Writes at the target's current position, while this stream's own position neither matters nor
// moves.
void TMemoryStream::SaveToStream(TStream &AStream) const { AStream.WriteBuffer(*FBytes); }

TFileStream::TFileStream(const QString &AFileName, int AMode) : FFile(std::make_unique<QFile>(AFileName)) {
  // Masking drops the share bits: fmCreate with fmShareDenyNone is 0xFF40, which still counts as
  // fmCreate. Below, the low two bits pick the access mode in the same way.
  const bool Create = (AMode & 0xFF00) == fmCreate;
  QIODevice::OpenMode M = QIODevice::ReadOnly;
  if (Create)
    M = QIODevice::ReadWrite | QIODevice::Truncate;
  else if ((AMode & 3) == fmOpenWrite || (AMode & 3) == fmOpenReadWrite)
    // Opening for writing keeps the bytes of the file (Qt empties a file opened write-only).
    M = QIODevice::ReadWrite | QIODevice::ExistingOnly;
  // Gives a missing file a fixed message ahead of Qt's own; creating skips the test because the
  // file need not exist.
  if (!Create && (M & QIODevice::WriteOnly) && !FFile->exists())
    throw EFOpenError(QStringLiteral("Cannot open file \"%1\". No such file or directory").arg(AFileName));
  if (!FFile->open(M)) {
    const QString Why = FFile->errorString();
    if (Create)
      throw EFCreateError(QStringLiteral("Cannot create file \"%1\". %2").arg(AFileName, Why));
    throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(AFileName, Why));
  }
}

TFileStream::~TFileStream() = default;

QIODevice &TFileStream::Device() const { return *FFile; }

QString TFileStream::FileName() const { return FFile->fileName(); }

TStringStream::TStringStream(const QString &AText) {
  // Writing leaves the position at the end, so it is set back to 0 for the first read.
  WriteBuffer(AText.toUtf8());
  SetPosition(0);
}

// Covers all the bytes, including later writes, wherever the position stands.
QString TStringStream::DataString() const { return QString::fromUtf8(Memory()); }
