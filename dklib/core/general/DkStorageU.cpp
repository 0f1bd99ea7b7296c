#include "dklib/core/general/DkStorageU.h"

#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"

// ---------------------------------------------------------------------------
// TStoredValue

TStoredValue::TStoredValue(TStoredValues *ACollection) : FCollection(ACollection) {}

int TStoredValue::Index() const {
  if (!FCollection)
    return -1;
  for (int I = 0; I < FCollection->Count(); ++I)
    if (FCollection->Items(I) == this)
      return I;
  return -1;
}

QString TStoredValue::DisplayName() const {
  if (!Name.isEmpty())
    return Name;
  return QStringLiteral("Item %1").arg(Index());
}

QString TStoredValue::EnDeCrypt(const QString &Value) {
  QString R = Value;
  for (QChar &C : R)
    C = QChar(static_cast<char16_t>(0xFFFF - C.unicode()));
  return R;
}

namespace {

// Starts a unit that the inversion alone cannot keep in the file.
constexpr char16_t CEscape = 0x203B;
// Added to the inverted unit that follows CEscape.
constexpr char16_t CEscapeShift = 0x1000;

char16_t Inverted(char16_t U) { return static_cast<char16_t>(0xFFFF - U); }

// The inversion of a surrogate pair of the value: the first unit, the second one.
bool InvertedPairFirst(char16_t U) { return U >= 0x2400 && U <= 0x27FF; }
bool InvertedPairSecond(char16_t U) { return U >= 0x2000 && U <= 0x23FF; }

// What may follow CEscape: an inverted unit that the file cannot keep (a surrogate, a
// control or blank, the inversion of a surrogate), shifted.
bool IsEscaped(char16_t B) {
  const char16_t O = static_cast<char16_t>(B - CEscapeShift);
  return O <= 0x20 || (O >= 0x2000 && O <= 0x27FF) || QChar::isSurrogate(O);
}

} // namespace

QString TStoredValue::EncodeValue(const QString &Value) {
  const qsizetype N = Value.size();
  QString R;
  R.reserve(N);
  for (qsizetype I = 0; I < N; ++I) {
    const char16_t C = Value[I].unicode();
    const char16_t O = Inverted(C);
    const char16_t Next = I + 1 < N ? Value[I + 1].unicode() : 0;
    // Two inverted units that make a surrogate pair are one character of the file, and
    // a surrogate pair of the value inverts to two plain units.
    if ((QChar::isHighSurrogate(O) && I + 1 < N && QChar::isLowSurrogate(Inverted(Next))) ||
        (QChar::isHighSurrogate(C) && I + 1 < N && QChar::isLowSurrogate(Next))) {
      R += QChar(O);
      R += QChar(Inverted(Next));
      ++I;
      continue;
    }
    // The file writes a lone surrogate as "?", a line break as a blank, and drops blanks
    // at either end of the value.
    const bool Lost = QChar::isSurrogate(O) || QChar::isSurrogate(C) || O == u'\r' || O == u'\n' ||
                      ((I == 0 || I == N - 1) && O <= u' ');
    if (Lost) {
      R += QChar(CEscape);
      R += QChar(static_cast<char16_t>(O + CEscapeShift));
    } else {
      R += QChar(O);
    }
  }
  return R;
}

QString TStoredValue::DecodeValue(const QString &Stored) {
  const qsizetype N = Stored.size();
  QString R;
  R.reserve(N);
  for (qsizetype I = 0; I < N; ++I) {
    const char16_t U = Stored[I].unicode();
    if (I + 1 < N) {
      const char16_t Next = Stored[I + 1].unicode();
      // The inversion of a surrogate pair; its second unit may be CEscape.
      if (InvertedPairFirst(U) && InvertedPairSecond(Next)) {
        R += QChar(Inverted(U));
        R += QChar(Inverted(Next));
        ++I;
        continue;
      }
      if (U == CEscape && IsEscaped(Next)) {
        R += QChar(Inverted(static_cast<char16_t>(Next - CEscapeShift)));
        ++I;
        continue;
      }
    }
    R += QChar(Inverted(U));
  }
  return R;
}

// ---------------------------------------------------------------------------
// TStoredValues

TStoredValues::~TStoredValues() = default;

TStoredValue *TStoredValues::Items(int AIndex) const {
  if (AIndex < 0 || AIndex >= Count())
    throw EListError(QStringLiteral("List index out of bounds (%1)").arg(AIndex));
  return FItems[static_cast<size_t>(AIndex)].get();
}

TStoredValue *TStoredValues::Add() { return Insert(Count()); }

TStoredValue *TStoredValues::Insert(int AIndex) {
  if (AIndex < 0 || AIndex > Count())
    throw EListError(QStringLiteral("List index out of bounds (%1)").arg(AIndex));
  auto Item = std::make_unique<TStoredValue>(this);
  TStoredValue *R = Item.get();
  // An item added at the end joins the index at the next lookup; one put before others
  // moves them.
  if (AIndex < Count())
    DropIndex();
  FItems.insert(FItems.begin() + AIndex, std::move(Item));
  return R;
}

void TStoredValues::Delete(int AIndex) {
  Items(AIndex); // range check
  DropIndex();
  FItems.erase(FItems.begin() + AIndex);
}

void TStoredValues::Clear() {
  DropIndex();
  FItems.clear();
}

void TStoredValues::DropIndex() {
  FIndex.clear();
  FIndexedNames.clear();
}

void TStoredValues::UpdateIndex() const {
  const size_t Indexed = FIndexedNames.size();
  for (size_t I = 0; I < Indexed; ++I) {
    const QString &Name = FItems[I]->Name;
    const QString &Was = FIndexedNames[I];
    if (Name.constData() != Was.constData() || Name.size() != Was.size()) {
      FIndex.clear();
      FIndexedNames.clear();
      break;
    }
  }
  for (size_t I = FIndexedNames.size(); I < FItems.size(); ++I) {
    const QString &Name = FItems[I]->Name;
    FIndexedNames.push_back(Name);
    const QString Key = Classes::ListFoldCase(Name);
    if (!FIndex.contains(Key))
      FIndex.insert(Key, static_cast<int>(I));
  }
}

int TStoredValues::IndexOf(const QString &AName) const {
  UpdateIndex();
  return FIndex.value(Classes::ListFoldCase(AName), -1);
}

// ---------------------------------------------------------------------------
// TDkStorage

TDkStorage::TDkStorage(TComponent *AOwner)
    : TComponent(AOwner), FStoredValues(std::make_unique<TStoredValues>(this)) {}

// Nothing is saved on destruction: callers save when a setting changes.
TDkStorage::~TDkStorage() = default;

void TDkStorage::SetActive(bool AValue) {
  if (FActive == AValue)
    return;
  FActive = AValue;
  if (!ComponentState().Contains(csLoading))
    RestoreValues();
}

void TDkStorage::SetFileName(const QString &AValue) {
  if (FFileName == AValue)
    return;
  FFileName = AValue;
  if (!ComponentState().Contains(csLoading))
    RestoreValues();
}

QVariant TDkStorage::GetStoredValue(const QString &Name) const {
  const int I = FStoredValues->IndexOf(Name);
  if (I < 0)
    return QString();
  const TStoredValue *Item = FStoredValues->Items(I);
  return Item->Encode ? TStoredValue::DecodeValue(Item->Value) : Item->Value;
}

void TDkStorage::SetStoredValue(const QString &Name, const QVariant &Value) {
  const QString Text = VarToStr(Value);
  const int I = FStoredValues->IndexOf(Name);
  if (I >= 0) {
    TStoredValue *Item = FStoredValues->Items(I);
    Item->Value = Item->Encode ? TStoredValue::EncodeValue(Text) : Text;
    return;
  }
  TStoredValue *Item = FStoredValues->Add();
  Item->Name = Name;
  Item->Value = Text;
}

void TDkStorage::OpenIniFile() {
  // Also without a file (or while switched off) the old file object goes, so that a
  // store switched off or without a name neither reads nor writes its former file.
  FIniFile.reset();
  if (!FActive || FFileName.isEmpty() || ComponentState().Contains(csDesigning))
    return;
  const QString Dir = ExtractFileDir(FFileName);
  if (!Dir.isEmpty() && !DirectoryExists(Dir))
    ForceDirectories(Dir);
  FIniFile = std::make_unique<TMemIniFile>(FFileName, TEncoding::UTF8);
}

void TDkStorage::RestoreValues() {
  OpenIniFile();
  if (!FIniFile)
    return;
  for (int I = 0; I < FStoredValues->Count(); ++I) {
    TStoredValue *Item = FStoredValues->Items(I);
    Item->Value = FIniFile->ReadString(SectionName(), Item->Name, Item->Value);
  }
}

void TDkStorage::SaveValues() {
  OpenIniFile();
  if (!FIniFile)
    return;
  for (int I = 0; I < FStoredValues->Count(); ++I) {
    const TStoredValue *Item = FStoredValues->Items(I);
    FIniFile->WriteString(SectionName(), Item->Name, Item->Value);
  }
  FIniFile->UpdateFile();
}

void TDkStorage::Loaded() {
  TComponent::Loaded();
  if (!ComponentState().Contains(csDesigning))
    RestoreValues();
}
