#pragma once
// Compact record storage of the dataset engine. One record is one heap block:
//
//   [Id u32][Status u8][Flags u8][pad 2][null bitmap][8-byte slot per data field][text/bytes]
//
// Integer and floating point values (also dates as TDateTime) sit in their slot; text
// and binary values sit after the slots and their slot holds offset and length. Text
// whose characters all fit in Latin-1 is kept one byte a character, other text as
// UTF-16, or as UTF-8 when it came so from the database (fetched rows keep the engine's
// bytes). Values are decoded when a field is read. Rows fetched in bulk come from an
// arena of large blocks (one allocation for many rows); records made by edits are
// single heap blocks.
#include "platform/db/Fields.h"

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <cstdint>
#include <cstring>
#include <vector>

namespace DbRecord {

struct TRecord; // opaque block

// Slot layout of the data fields of a dataset.
struct TLayout {
  std::vector<TFieldStorage> Slots;
  int BitmapBytes = 0;
  int SlotsOffset = 0;
  int FixedSize = 0;            // header, bitmap and slots
  std::vector<int> VarSlots;    // slots of text and bytes
  std::vector<char> EmptyFixed; // the fixed part of a record whose slots are all null
  void Build(const std::vector<TFieldStorage> &ASlots);
  int Count() const { return int(Slots.size()); }
};

// Large blocks that hold many records; freed all at once.
class TArena {
public:
  TArena() = default;
  TArena(const TArena &) = delete;
  TArena &operator=(const TArena &) = delete;
  ~TArena();
  void *Alloc(size_t ASize);
  // Room for ASize bytes at the next place, taken by Commit (of at most ASize bytes).
  void *Reserve(size_t ASize);
  void Commit(size_t ASize);
  // Gives the unused pages of the last block back (after a fetch); a later Alloc starts
  // a new block.
  void Trim();
  size_t Bytes() const { return FTotal; }

private:
  struct TBlock {
    char *Data;
    size_t Size; // mapped bytes
  };
  std::vector<TBlock> FBlocks;
  char *FCur = nullptr;
  size_t FLeft = 0, FTotal = 0;
};

// Frees a heap record (arena records are freed with their arena).
void FreeRecord(TRecord *ARecord);
// Whether the record lives in an arena (else it is a heap block of its own).
bool RecordInArena(const TRecord *ARecord);
struct TRecordDeleter {
  void operator()(TRecord *ARecord) const { FreeRecord(ARecord); }
};

quint32 RecordId(const TRecord *ARecord);
void SetRecordId(TRecord *ARecord, quint32 AId);
TUpdateStatus RecordStatus(const TRecord *ARecord);
void SetRecordStatus(TRecord *ARecord, TUpdateStatus AStatus);
// Bytes held by the record (for the memory figures).
size_t RecordSize(const TLayout &L, const TRecord *ARecord);

bool IsNull(const TLayout &L, const TRecord *R, int ASlot);
qint64 GetInt(const TLayout &L, const TRecord *R, int ASlot);
double GetFloat(const TLayout &L, const TRecord *R, int ASlot);
QString GetText(const TLayout &L, const TRecord *R, int ASlot);
QByteArray GetBytes(const TLayout &L, const TRecord *R, int ASlot);
// Text compared in place (no copy): negative, 0, positive as QString::compare.
// APrefix: only the first AValue.size() characters of the stored text count.
int CompareText(const TLayout &L, const TRecord *R, int ASlot, QStringView AValue,
                Qt::CaseSensitivity ACase, bool APrefix);
// The slot's value as a variant of the storage kind (null QVariant of the kind when null).
Variant GetVariant(const TLayout &L, const TRecord *R, int ASlot);

// Sets an integer or floating point slot of a stored record in place (values the
// database generated for an inserted record).
void PatchNumber(const TLayout &L, TRecord *R, int ASlot, const Variant &AValue);

// Builds records: set every slot (untouched slots are null), then Finish.
class TBuilder {
public:
  explicit TBuilder(const TLayout &ALayout);
  void Reset();
  // Builds the next record in place, in room reserved in AArena for the fixed part and
  // AMaxVar bytes of text and bytes; Finish with the same arena then takes it without a
  // copy. Values beyond the room move the record to the builder's own buffers.
  void StartIn(TArena &AArena, size_t AMaxVar);
  void SetNull(int ASlot);
  void SetInt(int ASlot, qint64 AValue);
  void SetFloat(int ASlot, double AValue);
  void SetText(int ASlot, QStringView AValue);
  // Text given as UTF-8 bytes, kept as they are (plain ASCII as Latin-1).
  void SetUtf8(int ASlot, const char *AData, qsizetype ASize);
  void SetBytes(int ASlot, const char *AData, qsizetype ASize);
  // Sets the slot from a variant (converted to the slot's kind); null/unassigned: null.
  void SetVariant(int ASlot, const Variant &AValue);
  // Copies the slot from a record of the same layout.
  void CopySlot(int ASlot, const TRecord *ASource);
  // The record, on the heap or (AArena) in the arena.
  TRecord *Finish(quint32 AId, TUpdateStatus AStatus, TArena *AArena = nullptr);

private:
  char *VarSpace(size_t ASize); // room for the next text or bytes value
  void SetPresent(int ASlot, quint64 AValue);

  const TLayout &FLayout;
  std::vector<char> FFixed; // header + bitmap + slots
  std::vector<char> FVar;   // text and bytes
  char *FRec = nullptr;     // the record being built: FFixed or its room in an arena
  TArena *FInArena = nullptr;
  size_t FVarLen = 0, FVarCap = 0;
};

} // namespace DbRecord
