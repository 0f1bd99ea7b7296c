#pragma once
// String lists with Delphi's semantics: TStrings is the base every list of lines
// derives from (lists of controls included); TStringList keeps its lines in memory
// with an object per line, optional sorting, name=value access, delimited texts
// and loading and saving in the program's encodings.
#include "platform/rtl/CodePage.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/TObject.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QIODevice;

// An event with its sender, as Delphi's TNotifyEvent.
using TNotifyEvent = std::function<void(TObject *Sender)>;

// How a sorted list treats a line that it holds already.
enum TDuplicates { dupIgnore, dupAccept, dupError };

// Text comparisons of the lists and INI files, in the order of the program's
// Turkish locale. They differ from SysUtils' AnsiCompareText on one point: the
// four letters I, ı, İ and i count as one letter, so that a name finds its line
// whatever casing a caller used ("Dizin", "DİZİN" and "DIZIN" match).
namespace Classes {
// Case-blind comparison: <0, 0, >0.
int ListCompareText(const QString &S1, const QString &S2);
bool ListSameText(const QString &S1, const QString &S2);
// Case-sensitive comparison in the Turkish alphabetic order.
int ListCompareStr(const QString &S1, const QString &S2);
// The key that ListCompareText treats as equal (for hashing and lookups).
QString ListFoldCase(const QString &S);
} // namespace Classes

class TStrings : public TObject {
public:
  TStrings() = default;
  ~TStrings() override = default;
  QString ClassName() const override { return QStringLiteral("TStrings"); }

  // --- What a concrete list provides.
  virtual int Count() const = 0;
  virtual QString Get(int Index) const = 0;
  virtual void Put(int Index, const QString &S);
  virtual TObject *GetObject(int Index) const;
  virtual void PutObject(int Index, TObject *AObject);
  virtual void Insert(int Index, const QString &S) = 0;
  virtual void InsertObject(int Index, const QString &S, TObject *AObject);
  virtual void Delete(int Index) = 0;
  virtual void Clear() = 0;

  // --- Lines and objects.
  virtual int Add(const QString &S);
  virtual int AddObject(const QString &S, TObject *AObject);
  void Append(const QString &S) { Add(S); }
  QString Strings(int Index) const { return Get(Index); }
  void SetStrings(int Index, const QString &S) { Put(Index, S); }
  QString operator[](int Index) const { return Get(Index); }
  TObject *Objects(int Index) const { return GetObject(Index); }
  void SetObjects(int Index, TObject *AObject) { PutObject(Index, AObject); }
  virtual void Exchange(int Index1, int Index2);
  virtual void Move(int CurIndex, int NewIndex);
  virtual void AddStrings(const TStrings *AStrings);
  void AddStrings(const QStringList &AStrings);
  // Replaces the lines (and objects) with those of ASource, and takes over its
  // separators and encoding settings.
  virtual void Assign(const TStrings *ASource);
  void Assign(const QStringList &ASource);
  QStringList ToStringList() const;
  bool Equals(const TStrings *AOther) const;
  bool IsEmpty() const { return Count() == 0; }

  // --- Lookups (case-blind unless the list says otherwise).
  virtual int IndexOf(const QString &S) const;
  virtual int IndexOfName(const QString &Name) const;
  int IndexOfObject(const TObject *AObject) const;

  // --- name=value lines.
  // The part before the first separator; empty for a line without one.
  QString Names(int Index) const;
  // The part after the first separator; empty for a line without one.
  QString ValueFromIndex(int Index) const;
  void SetValueFromIndex(int Index, const QString &Value);
  // The value of the first line with that name; empty when none.
  QString Values(const QString &Name) const;
  // Sets the value of the first line with that name, appending a line when none;
  // an empty value removes the line.
  void SetValues(const QString &Name, const QString &Value);
  QChar NameValueSeparator() const { return FNameValueSeparator; }
  void SetNameValueSeparator(QChar C) { FNameValueSeparator = C; }

  // --- Whole-text forms.
  // Every line followed by the line break (CR LF unless set otherwise); "" when empty.
  QString Text() const;
  // Splits on CR LF, LF or CR; a final line break adds no empty line.
  void SetText(const QString &AText);
  QString LineBreak() const { return FLineBreak; }
  void SetLineBreak(const QString &ALineBreak) { FLineBreak = ALineBreak; }
  // Whether Text ends with a line break (true as in Delphi).
  bool TrailingLineBreak() const { return FTrailingLineBreak; }
  void SetTrailingLineBreak(bool AValue) { FTrailingLineBreak = AValue; }
  // Lines joined by Delimiter; a line holding a blank, a control character, the
  // quote or the delimiter (only the quote and delimiter with StrictDelimiter) is
  // quoted with its quotes doubled; a list of one empty line gives two quotes.
  QString DelimitedText() const;
  // Splits on Delimiter; without StrictDelimiter also on blanks and control
  // characters, and blanks around items are dropped. Quoted items keep everything
  // inside their quotes.
  void SetDelimitedText(const QString &AText);
  // DelimitedText with ',' and '"' and StrictDelimiter off, whatever the list has.
  QString CommaText() const;
  void SetCommaText(const QString &AText);
  QChar Delimiter() const { return FDelimiter; }
  void SetDelimiter(QChar C) { FDelimiter = C; }
  QChar QuoteChar() const { return FQuoteChar; }
  void SetQuoteChar(QChar C) { FQuoteChar = C; }
  bool StrictDelimiter() const { return FStrictDelimiter; }
  void SetStrictDelimiter(bool AValue) { FStrictDelimiter = AValue; }

  // --- Files. Loading detects the encoding (UTF-8 or UTF-16 mark, else UTF-8 when
  // the bytes are valid UTF-8, else the ANSI code page) and remembers it; saving
  // without an encoding uses the remembered one, else DefaultEncoding (ANSI, as
  // Delphi). A missing file raises EFOpenError; an unwritable one EFCreateError.
  virtual void LoadFromFile(const QString &FileName);
  virtual void LoadFromFile(const QString &FileName, TEncoding AEncoding);
  virtual void SaveToFile(const QString &FileName) const;
  virtual void SaveToFile(const QString &FileName, TEncoding AEncoding) const;
  void LoadFromBytes(const QByteArray &ABytes);
  void LoadFromBytes(const QByteArray &ABytes, TEncoding AEncoding);
  QByteArray SaveToBytes() const;
  QByteArray SaveToBytes(TEncoding AEncoding) const;
  // Streams: reads the device to its end / writes at its position.
  void LoadFromStream(QIODevice &AStream);
  void LoadFromStream(QIODevice &AStream, TEncoding AEncoding);
  void SaveToStream(QIODevice &AStream) const;
  void SaveToStream(QIODevice &AStream, TEncoding AEncoding) const;
  // The encoding found by the last load (or given to it); DefaultEncoding when none.
  TEncoding Encoding() const { return FEncoding.value_or(FDefaultEncoding); }
  bool HasEncoding() const { return FEncoding.has_value(); }
  void SetEncoding(TEncoding AEncoding) { FEncoding = AEncoding; }
  TEncoding DefaultEncoding() const { return FDefaultEncoding; }
  void SetDefaultEncoding(TEncoding AEncoding) { FDefaultEncoding = AEncoding; }
  // Whether saving writes the byte-order mark of encodings that have one.
  bool WriteBOM() const { return FWriteBOM; }
  void SetWriteBOM(bool AValue) { FWriteBOM = AValue; }

  // --- Change notification.
  void BeginUpdate();
  void EndUpdate();
  int UpdateCount() const { return FUpdateCount; }

  // --- Iteration over the lines: for (const QString &S : List).
  class const_iterator {
  public:
    const_iterator(const TStrings *AList, int AIndex) : FList(AList), FIndex(AIndex) {}
    QString operator*() const { return FList->Get(FIndex); }
    const_iterator &operator++() {
      ++FIndex;
      return *this;
    }
    bool operator!=(const const_iterator &O) const { return FIndex != O.FIndex; }
    bool operator==(const const_iterator &O) const { return FIndex == O.FIndex; }

  private:
    const TStrings *FList;
    int FIndex;
  };
  const_iterator begin() const { return const_iterator(this, 0); }
  const_iterator end() const { return const_iterator(this, Count()); }

  // The comparison IndexOf, IndexOfName and Values use (case-blind here).
  virtual int CompareStrings(const QString &S1, const QString &S2) const;

protected:
  // Called when the update count goes from 0 to 1 (true) and back (false).
  virtual void SetUpdateState(bool Updating) {}
  [[noreturn]] static void ListError(const QString &AMessage, int AIndex);

private:
  QString DelimitedTextWith(QChar ADelimiter, QChar AQuote, bool AStrict) const;
  void SetDelimitedTextWith(const QString &AText, QChar ADelimiter, QChar AQuote, bool AStrict);

  QChar FNameValueSeparator = QLatin1Char('=');
  QChar FDelimiter = QLatin1Char(',');
  QChar FQuoteChar = QLatin1Char('"');
  bool FStrictDelimiter = false;
  QString FLineBreak = QStringLiteral("\r\n");
  bool FTrailingLineBreak = true;
  std::optional<TEncoding> FEncoding;
  TEncoding FDefaultEncoding = TEncoding::Default;
  bool FWriteBOM = true;
  int FUpdateCount = 0;
};

class TStringList;
// Orders two lines of a list by their indexes: <0, 0, >0.
using TStringListSortCompare = std::function<int(TStringList *List, int Index1, int Index2)>;

class TStringList : public TStrings {
public:
  TStringList() = default;
  explicit TStringList(bool AOwnsObjects) : FOwnsObjects(AOwnsObjects) {}
  TStringList(TDuplicates ADuplicates, bool ASorted, bool ACaseSensitive)
      : FDuplicates(ADuplicates), FSorted(ASorted), FCaseSensitive(ACaseSensitive) {}
  ~TStringList() override;
  QString ClassName() const override { return QStringLiteral("TStringList"); }

  int Count() const override { return static_cast<int>(FItems.size()); }
  QString Get(int Index) const override;
  void Put(int Index, const QString &S) override;
  TObject *GetObject(int Index) const override;
  void PutObject(int Index, TObject *AObject) override;
  int AddObject(const QString &S, TObject *AObject) override;
  void Insert(int Index, const QString &S) override { InsertObject(Index, S, nullptr); }
  void InsertObject(int Index, const QString &S, TObject *AObject) override;
  void Delete(int Index) override;
  void Clear() override;
  void Exchange(int Index1, int Index2) override;
  void Assign(const TStrings *ASource) override;
  using TStrings::Assign;

  // Binary search for S (meaningful on a sorted list): true when found, AIndex is
  // the first equal line or the place where S would be inserted.
  virtual bool Find(const QString &S, int &AIndex) const;
  int IndexOf(const QString &S) const override;
  virtual void Sort();
  virtual void CustomSort(const TStringListSortCompare &ACompare);

  bool Sorted() const { return FSorted; }
  void SetSorted(bool AValue);
  TDuplicates Duplicates() const { return FDuplicates; }
  void SetDuplicates(TDuplicates AValue) { FDuplicates = AValue; }
  bool CaseSensitive() const { return FCaseSensitive; }
  void SetCaseSensitive(bool AValue);
  // The list deletes the objects of the lines it deletes (and all on destruction).
  bool OwnsObjects() const { return FOwnsObjects; }
  void SetOwnsObjects(bool AValue) { FOwnsObjects = AValue; }
  int Capacity() const { return static_cast<int>(FItems.capacity()); }
  void SetCapacity(int ACapacity);

  int CompareStrings(const QString &S1, const QString &S2) const override;

  TNotifyEvent OnChange;
  TNotifyEvent OnChanging;

protected:
  void SetUpdateState(bool Updating) override;
  virtual void Changed();
  virtual void Changing();

private:
  struct TItem {
    QString FString;
    TObject *FObject = nullptr;
  };
  void CheckIndex(int Index) const;
  void InsertItem(int Index, const QString &S, TObject *AObject);

  std::vector<TItem> FItems;
  TDuplicates FDuplicates = dupIgnore;
  bool FSorted = false;
  bool FCaseSensitive = false;
  bool FOwnsObjects = false;
};

// --- Streams.

class QBuffer;
class QFile;

// File open modes of TFileStream: one access mode, OR-ed with one share mode (the share
// modes are kept for the callers that pass them; Linux files are not locked by them).
constexpr int fmCreate = 0xFF00;
constexpr int fmOpenRead = 0x0000;
constexpr int fmOpenWrite = 0x0001;
constexpr int fmOpenReadWrite = 0x0002;
constexpr int fmShareCompat = 0x0000;
constexpr int fmShareExclusive = 0x0010;
constexpr int fmShareDenyWrite = 0x0020;
constexpr int fmShareDenyRead = 0x0030;
constexpr int fmShareDenyNone = 0x0040;

enum TSeekOrigin { soBeginning, soCurrent, soEnd };

// A sequence of bytes with a position, on a device of its own. Reads and writes move the
// position; ReadBuffer and WriteBuffer raise when fewer bytes move than asked.
class TStream : public TObject {
public:
  ~TStream() override;
  QString ClassName() const override { return QStringLiteral("TStream"); }
  // The device the stream reads and writes (for the string lists' stream routines).
  virtual QIODevice &Device() const = 0;

  qint64 Position() const;
  void SetPosition(qint64 AValue);
  virtual qint64 Size() const;
  virtual void SetSize(qint64 AValue);
  qint64 Seek(qint64 AOffset, TSeekOrigin AOrigin);
  // Up to ACount bytes from the position (fewer at the end).
  QByteArray Read(qint64 ACount);
  qint64 Write(const QByteArray &ABytes);
  // EReadError "Stream read error" when fewer bytes are left.
  QByteArray ReadBuffer(qint64 ACount);
  // EWriteError "Stream write error" when not every byte was written.
  void WriteBuffer(const QByteArray &ABytes);
  // Copies ACount bytes of ASource from its position (0: the whole stream from its start);
  // returns the bytes copied.
  qint64 CopyFrom(TStream &ASource, qint64 ACount);
};

RTL_DECLARE_EXCEPTION(EStreamError, Exception)
RTL_DECLARE_EXCEPTION(EReadError, EStreamError)
RTL_DECLARE_EXCEPTION(EWriteError, EStreamError)

// A stream in memory.
class TMemoryStream : public TStream {
public:
  TMemoryStream();
  ~TMemoryStream() override;
  QString ClassName() const override { return QStringLiteral("TMemoryStream"); }
  QIODevice &Device() const override;
  void SetSize(qint64 AValue) override;
  // The bytes, whatever the position.
  const QByteArray &Memory() const;
  void Clear();
  // The whole file, the position at 0; EFOpenError when it cannot be read.
  void LoadFromFile(const QString &AFileName);
  void LoadFromStream(TStream &AStream);
  // The whole stream into the file (written whole or not at all); EFCreateError when it
  // cannot be written.
  void SaveToFile(const QString &AFileName) const;
  void SaveToStream(TStream &AStream) const;

private:
  std::unique_ptr<QByteArray> FBytes;
  std::unique_ptr<QBuffer> FBuffer;
};

// A file opened in a mode of fmCreate (made or emptied), fmOpenRead, fmOpenWrite or
// fmOpenReadWrite; EFCreateError or EFOpenError with the file name when it cannot be.
class TFileStream : public TStream {
public:
  TFileStream(const QString &AFileName, int AMode);
  ~TFileStream() override;
  QString ClassName() const override { return QStringLiteral("TFileStream"); }
  QIODevice &Device() const override;
  QString FileName() const;

private:
  std::unique_ptr<QFile> FFile;
};

// A stream over the UTF-8 bytes of a text.
class TStringStream : public TMemoryStream {
public:
  explicit TStringStream(const QString &AText = QString());
  QString ClassName() const override { return QStringLiteral("TStringStream"); }
  // The bytes read as UTF-8.
  QString DataString() const;
};
