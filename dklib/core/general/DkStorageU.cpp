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
  FItems.insert(FItems.begin() + AIndex, std::move(Item));
  return R;
}

void TStoredValues::Delete(int AIndex) {
  Items(AIndex); // range check
  FItems.erase(FItems.begin() + AIndex);
}

void TStoredValues::Clear() { FItems.clear(); }

int TStoredValues::IndexOf(const QString &AName) const {
  for (int I = 0; I < Count(); ++I)
    if (Classes::ListSameText(FItems[static_cast<size_t>(I)]->Name, AName))
      return I;
  return -1;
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
  return Item->Encode ? TStoredValue::EnDeCrypt(Item->Value) : Item->Value;
}

void TDkStorage::SetStoredValue(const QString &Name, const QVariant &Value) {
  const QString Text = VarToStr(Value);
  const int I = FStoredValues->IndexOf(Name);
  if (I >= 0) {
    TStoredValue *Item = FStoredValues->Items(I);
    Item->Value = Item->Encode ? TStoredValue::EnDeCrypt(Text) : Text;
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
