/*
 * Forwards string list calls to one inner TStringList, each under a guard on the same critical
 * section. One call is therefore atomic, but a series of calls is not: between a Count and the
 * Delete that depends on it another thread can change the list, unless the caller holds LockList
 * around both. Two such lists live for the whole run behind the global pointers at the end.
 */
#include "dklib/core/data/ThreadStringListU.h"

TThreadStringList::TThreadStringList()
    : FLock(std::make_unique<TCriticalSection>()), FList(std::make_unique<TStringList>()) {
  // Every line is kept: "ignore" would only matter for a sorted list.
  FList->SetDuplicates(dupIgnore);
}

// Entering the lock first lets a thread that is still inside an operation finish before the list
// is freed. The lock is left again before the members are destroyed, because FLock goes with them;
// no thread may begin a call from then on.
TThreadStringList::~TThreadStringList() {
  FLock->Enter();
  FList.reset();
  FLock->Leave();
}

// The list stays owned by this object, and the pointer may be used just until UnlockList. Locks
// nest, so each LockList needs its own UnlockList on the same thread.
TStringList *TThreadStringList::LockList() {
  FLock->Enter();
  return FList.get();
}

void TThreadStringList::UnlockList() { FLock->Leave(); }

// The guard lives to the end of the calling method, so a return expression is evaluated while the
// lock is still held.
#define LOCKED TCriticalSectionGuard Guard(*FLock)

int TThreadStringList::Add(const QString &S) {
  LOCKED;
  return FList->Add(S);
}
void TThreadStringList::AddStrings(const TStrings *Strings) {
  LOCKED;
  FList->AddStrings(Strings);
}
void TThreadStringList::Insert(int Index, const QString &S) {
  LOCKED;
  FList->Insert(Index, S);
}
void TThreadStringList::Delete(int Index) {
  LOCKED;
  FList->Delete(Index);
}
void TThreadStringList::Clear() {
  LOCKED;
  FList->Clear();
}
void TThreadStringList::Exchange(int Index1, int Index2) {
  LOCKED;
  FList->Exchange(Index1, Index2);
}
void TThreadStringList::Sort() {
  LOCKED;
  FList->Sort();
}
bool TThreadStringList::Find(const QString &S, int &Index) {
  LOCKED;
  return FList->Find(S, Index);
}
int TThreadStringList::IndexOf(const QString &S) {
  LOCKED;
  return FList->IndexOf(S);
}
int TThreadStringList::IndexOfName(const QString &Name) {
  LOCKED;
  return FList->IndexOfName(Name);
}
// The lock is held for the whole file access, so other threads wait until the file has been read.
void TThreadStringList::LoadFromFile(const QString &FileName) {
  LOCKED;
  FList->LoadFromFile(FileName);
}
void TThreadStringList::LoadFromStream(QIODevice &Stream) {
  LOCKED;
  FList->LoadFromStream(Stream);
}
void TThreadStringList::SaveToFile(const QString &FileName) {
  LOCKED;
  FList->SaveToFile(FileName);
}
void TThreadStringList::SaveToStream(QIODevice &Stream) {
  LOCKED;
  FList->SaveToStream(Stream);
}
TDuplicates TThreadStringList::Duplicates() {
  LOCKED;
  return FList->Duplicates();
}
void TThreadStringList::SetDuplicates(TDuplicates AValue) {
  LOCKED;
  FList->SetDuplicates(AValue);
}
int TThreadStringList::Capacity() {
  LOCKED;
  return FList->Capacity();
}
void TThreadStringList::SetCapacity(int AValue) {
  LOCKED;
  FList->SetCapacity(AValue);
}
QString TThreadStringList::CommaText() {
  LOCKED;
  return FList->CommaText();
}
void TThreadStringList::SetCommaText(const QString &AValue) {
  LOCKED;
  FList->SetCommaText(AValue);
}
int TThreadStringList::Count() {
  LOCKED;
  return FList->Count();
}
QChar TThreadStringList::Delimiter() {
  LOCKED;
  return FList->Delimiter();
}
void TThreadStringList::SetDelimiter(QChar AValue) {
  LOCKED;
  FList->SetDelimiter(AValue);
}
QString TThreadStringList::DelimitedText() {
  LOCKED;
  return FList->DelimitedText();
}
void TThreadStringList::SetDelimitedText(const QString &AValue) {
  LOCKED;
  FList->SetDelimitedText(AValue);
}
QString TThreadStringList::Text() {
  LOCKED;
  return FList->Text();
}
void TThreadStringList::SetText(const QString &AValue) {
  LOCKED;
  FList->SetText(AValue);
}
QString TThreadStringList::GetValue(const QString &Name) {
  LOCKED;
  return FList->Values(Name);
}
void TThreadStringList::SetValue(const QString &Name, const QString &Value) {
  LOCKED;
  FList->SetValues(Name, Value);
}

#undef LOCKED

namespace {
// Built on first use, so that they exist before any other unit's start-up code, and
// destroyed at the end of the run.
TThreadStringList &ThreadDBParams() {
  static TThreadStringList List;
  return List;
}
TThreadStringList &ThreadStrParams() {
  static TThreadStringList List;
  return List;
}
} // namespace

// The pointers are constant while the contents of the lists are not; nobody may delete them, as
// they point to static objects.
TThreadStringList *const gDkThreadDBParams = &ThreadDBParams();
TThreadStringList *const gDkThreadStrParams = &ThreadStrParams();
