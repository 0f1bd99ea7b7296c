#pragma once
// A string list behind a lock, for handing data from the main thread to background
// threads. Every operation takes the lock, works on the inner list and releases the
// lock (also when the operation fails). LockList/UnlockList hold the lock around
// several operations in a row; the lock is re-entrant, so the same thread may call
// the list's other operations in between.
#include "platform/rtl/Classes.h"
#include "platform/rtl/SyncObjs.h"

#include <QString>

#include <memory>

class QIODevice;

class TThreadStringList : public TObject {
public:
  TThreadStringList();
  ~TThreadStringList() override;
  QString ClassName() const override { return QStringLiteral("TThreadStringList"); }

  int Add(const QString &S);
  void AddStrings(const TStrings *Strings);
  void Insert(int Index, const QString &S);
  void Delete(int Index);
  void Clear();
  void Exchange(int Index1, int Index2);
  void Sort();

  bool Find(const QString &S, int &Index);
  int IndexOf(const QString &S);
  int IndexOfName(const QString &Name);

  void LoadFromFile(const QString &FileName);
  void LoadFromStream(QIODevice &Stream);
  void SaveToFile(const QString &FileName);
  void SaveToStream(QIODevice &Stream);

  TDuplicates Duplicates();
  void SetDuplicates(TDuplicates AValue);
  int Capacity();
  void SetCapacity(int AValue);
  QString CommaText();
  void SetCommaText(const QString &AValue);
  int Count();
  QChar Delimiter();
  void SetDelimiter(QChar AValue);
  QString DelimitedText();
  void SetDelimitedText(const QString &AValue);
  QString Text();
  void SetText(const QString &AValue);

  // The value of the first line that begins with Name and "="; "" when none.
  QString GetValue(const QString &Name);
  void SetValue(const QString &Name, const QString &Value);

  // Takes the lock and gives the inner list; the caller must call UnlockList.
  TStringList *LockList();
  void UnlockList();

private:
  std::unique_ptr<TCriticalSection> FLock;
  std::unique_ptr<TStringList> FList;
};

// The main connection's parameter lines (among them "Database=") and the value
// "DriverName", filled after sign-in and read by the background threads that open
// connections of their own. They exist for the whole run of the program.
extern TThreadStringList *const gDkThreadDBParams;
extern TThreadStringList *const gDkThreadStrParams;
