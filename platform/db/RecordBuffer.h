#pragma once
// Compact record storage of the dataset engine. One record is one block of bytes:
//
//   [Id u32][Status u8][null bitmap][8 bytes a number][end of each text/bytes][text/bytes]
//
// Integer and floating point values (also dates as TDateTime) sit in their 8-byte slot,
// in slot order. Text and binary values follow the ends, in slot order; the end of such
// a value says where it ends (from the start of the record) and, for text, how its
// characters are kept; a value starts where the one before it ends (the first one after
// the ends). An end takes 2 bytes in a record of at most 16 KB, 4 bytes in a larger one
// (the status byte tells which). Text whose characters all fit in Latin-1 is kept one
// byte a character, other text as UTF-16, or as UTF-8 when it came so from the database
// (fetched rows keep the engine's bytes). Values are decoded when a field is read.
// Records are byte-aligned (values are read with memcpy). The slot of a null number
// holds no defined value.
//
// Rows fetched in bulk come from an arena of large blocks (one allocation for many
// rows); records made by edits are single heap blocks.
#include "platform/db/Fields.h"

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <cstdint>
#include <cstring>
#include <vector>

namespace DbRecord {

struct TRecord; // opaque block

// The status byte: the update status, whether the record lives in an arena and whether
// its ends take 4 bytes.
constexpr int HeaderSize = 5;
constexpr unsigned char ArenaBit = 0x80;
constexpr unsigned char WideEndsBit = 0x40;
constexpr unsigned char StatusMask = 0x03;
// The end of a text or binary value, as 4 bytes: where it ends and (text) its kind. Two
// bytes keep the same with the kind in their top two bits.
constexpr quint32 WideFlag = 0x80000000u; // text of UTF-16 characters
constexpr quint32 Utf8Flag = 0x40000000u; // text of UTF-8 bytes
constexpr quint32 EndMask = 0x3fffffffu;  // records up to 1 GB
constexpr quint32 NarrowEndMask = 0x3fffu; // records of 2-byte ends: up to 16 KB
constexpr int NumberSlotSize = 8, NarrowEndSize = 2, WideEndSize = 4;

// Copies ASize bytes eight at a time (ASource readable and ADest writable 7 bytes past
// them); whether they are plain ASCII.
inline bool CopyWords(char *ADest, const void *ASource, size_t ASize) {
  const auto *S = static_cast<const unsigned char *>(ASource);
  quint64 Or = 0, W;
  size_t I = 0;
  for (; I + 8 <= ASize; I += 8) {
    std::memcpy(&W, S + I, 8);
    std::memcpy(ADest + I, &W, 8);
    Or |= W;
  }
  if (I < ASize) {
    std::memcpy(&W, S + I, 8);
    std::memcpy(ADest + I, &W, 8);
    Or |= W & (~quint64(0) >> (64 - 8 * (ASize - I)));
  }
  return !(Or & 0x8080808080808080ull);
}

// Slot layout of the data fields of a dataset.
struct TLayout {
  std::vector<TFieldStorage> Slots;
  std::vector<int> Offsets;  // of each number slot from the start of the record; of each text
                             // or binary slot, where its end is kept in a record of 2-byte ends
  std::vector<int> VarIndex; // of each slot among the text and binary slots, or -1
  std::vector<int> VarSlots; // slots of text and bytes, in order
  int BitmapBytes = 0;
  int EndsAt = 0;        // where the ends start (after the numbers)
  int FixedSize = 0;     // header, bitmap, numbers and 2-byte ends: where the values start
  int WideFixedSize = 0; // the same with 4-byte ends
  std::vector<char> EmptyFixed; // header, bitmap and numbers of a record whose slots are all null
  void Build(const std::vector<TFieldStorage> &ASlots);
  int Count() const { return int(Slots.size()); }
  int VarCount() const { return int(VarSlots.size()); }
};

// Large blocks that hold many records; freed all at once.
class TArena {
public:
  TArena() = default;
  TArena(const TArena &) = delete;
  TArena &operator=(const TArena &) = delete;
  ~TArena();
  void *Alloc(size_t ASize) {
    void *P = Reserve(ASize);
    Commit(ASize);
    return P;
  }
  // Room for ASize bytes at the next place, taken by Commit (of at most ASize bytes).
  void *Reserve(size_t ASize) { return ASize <= FLeft ? FCur : NewBlock(ASize); }
  void Commit(size_t ASize) {
    FCur += ASize;
    FLeft -= ASize;
  }
  // Gives the unused pages of the last block back (after a fetch); a later Alloc starts
  // a new block.
  void Trim();
  size_t Bytes() const { return FTotal; }

private:
  struct TBlock {
    char *Data;
    size_t Size;   // bytes held (all of them, or what Trim kept)
    size_t Mapped; // bytes mapped
  };
  void *NewBlock(size_t ASize);
  void DropAhead();
  std::vector<TBlock> FBlocks;
  char *FAhead = nullptr; // the next huge block, its pages faulted in meanwhile
  char *FCur = nullptr;
  size_t FLeft = 0, FTotal = 0;
};

// Frees a heap record (arena records are freed with their arena).
void FreeRecord(TRecord *ARecord);
// Whether the record lives in an arena (else it is a heap block of its own).
inline bool RecordInArena(const TRecord *ARecord) {
  return reinterpret_cast<const unsigned char *>(ARecord)[4] & ArenaBit;
}
struct TRecordDeleter {
  void operator()(TRecord *ARecord) const { FreeRecord(ARecord); }
};

inline quint32 RecordId(const TRecord *ARecord) {
  quint32 V;
  std::memcpy(&V, ARecord, 4);
  return V;
}
inline void SetRecordId(TRecord *ARecord, quint32 AId) { std::memcpy(ARecord, &AId, 4); }
inline TUpdateStatus RecordStatus(const TRecord *ARecord) {
  return TUpdateStatus(reinterpret_cast<const unsigned char *>(ARecord)[4] & StatusMask);
}
void SetRecordStatus(TRecord *ARecord, TUpdateStatus AStatus);
// Bytes held by the record (for the memory figures).
size_t RecordSize(const TLayout &L, const TRecord *ARecord);

inline bool IsNull(const TLayout &, const TRecord *R, int ASlot) {
  return (reinterpret_cast<const unsigned char *>(R)[HeaderSize + ASlot / 8] >> (ASlot % 8)) & 1;
}
inline qint64 GetInt(const TLayout &L, const TRecord *R, int ASlot) {
  qint64 V;
  std::memcpy(&V, reinterpret_cast<const char *>(R) + L.Offsets[size_t(ASlot)], 8);
  return V;
}
inline double GetFloat(const TLayout &L, const TRecord *R, int ASlot) {
  double V;
  std::memcpy(&V, reinterpret_cast<const char *>(R) + L.Offsets[size_t(ASlot)], 8);
  return V;
}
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

// Builds records: set every slot (untouched slots are null), then Finish. Text and
// binary values are cheapest set in slot order (they are then written where they stay);
// any order works.
class TBuilder {
public:
  explicit TBuilder(const TLayout &ALayout);
  void Reset();
  // Builds the next record in place, in room reserved in AArena for the fixed part and
  // AMaxVar bytes of text and bytes; Finish with the same arena then takes it without a
  // copy. Values beyond the room move the record to the builder's own buffers.
  void StartIn(TArena &AArena, size_t AMaxVar);
  void SetNull(int ASlot);
  void SetInt(int ASlot, qint64 AValue) { SetNumber(ASlot, quint64(AValue)); }
  void SetFloat(int ASlot, double AValue) {
    quint64 V;
    std::memcpy(&V, &AValue, 8);
    SetNumber(ASlot, V);
  }
  void SetText(int ASlot, QStringView AValue);
  // Text given as UTF-8 bytes, kept as they are (plain ASCII as Latin-1). AReadSlack:
  // AData may be read up to 7 bytes past ASize (the bytes there do not count).
  void SetUtf8(int ASlot, const char *AData, qsizetype ASize, bool AReadSlack = false) {
    const int V = FLayout.VarIndex[size_t(ASlot)];
    if (AReadSlack && FInArena && V >= FNextVar && FVarLen + size_t(ASize) <= FVarCap)
      AppendUtf8(ASlot, V, AData, ASize);
    else
      SetUtf8Copy(ASlot, AData, ASize);
  }
  void SetBytes(int ASlot, const char *AData, qsizetype ASize);
  // Sets the slot from a variant (converted to the slot's kind); null/unassigned: null.
  void SetVariant(int ASlot, const Variant &AValue);
  // Copies the slot from a record of the same layout.
  void CopySlot(int ASlot, const TRecord *ASource) { CopySlotFrom(ASlot, FLayout, ASource, ASlot); }
  // Copies the slot from slot ASourceSlot, of the same storage kind, of a record of
  // layout ASourceLayout (text keeps the way its characters are kept).
  void CopySlotFrom(int ASlot, const TLayout &ASourceLayout, const TRecord *ASource, int ASourceSlot);
  // The record, on the heap or (AArena) in the arena.
  TRecord *Finish(quint32 AId, TUpdateStatus AStatus, TArena *AArena = nullptr);

private:
  void SetNumber(int ASlot, quint64 AValue) {
    FRec[HeaderSize + ASlot / 8] &= char(~(1 << (ASlot % 8)));
    std::memcpy(FRec + FLayout.Offsets[size_t(ASlot)], &AValue, 8);
  }
  // Where ASize bytes of the value of text or binary slot ASlot go (the slot set not
  // null, its end and AFlags noted); valid until the next value is set.
  char *VarDest(int ASlot, size_t ASize, quint32 AFlags);
  char *VarSpace(size_t ASize); // room for the next value in slot order
  // SetUtf8 in the arena's room, in slot order: eight bytes at a time (AData readable
  // and the room writable 7 bytes past the value).
  void AppendUtf8(int ASlot, int AVar, const char *AData, qsizetype ASize) {
    const quint32 Start = quint32(FVarLen);
    for (; FNextVar < AVar; ++FNextVar) // skipped (null) values end where they start
      FEnds[size_t(FNextVar)] = Start;
    const bool Ascii = CopyWords(FRec + FLayout.FixedSize + Start, AData, size_t(ASize));
    FVarLen += size_t(ASize);
    FNextVar = AVar + 1;
    FRec[HeaderSize + ASlot / 8] &= char(~(1 << (ASlot % 8)));
    FEnds[size_t(AVar)] = (Start + quint32(ASize)) | (Ascii ? 0 : Utf8Flag);
  }
  void SetUtf8Copy(int ASlot, const char *AData, qsizetype ASize);
  // The values given so far move to FPending (a value set out of order).
  void GoUnordered();

  const TLayout &FLayout;
  std::vector<char> FFixed; // header, bitmap and numbers
  std::vector<char> FVar;   // text and bytes
  // Of each text or binary value in slot order: where it ends, counted from the start of
  // the values, and its kind (the flags of an end).
  std::vector<quint32> FEnds;
  char *FRec = nullptr; // the record being built: FFixed or its room in an arena, where the
                        // values start at FLayout.FixedSize
  TArena *FInArena = nullptr;
  size_t FVarLen = 0, FVarCap = 0;
  int FNextVar = 0; // index (in VarSlots) of the next value in slot order
  // Out of order: each text and binary value on its own, laid out by Finish.
  bool FUnordered = false;
  struct TPending {
    QByteArray Data;
    quint32 Flags = 0;
  };
  std::vector<TPending> FPending;
};

// Writes fetched records straight into an arena, for fetch loops that give every slot
// once and in slot order (a number or a null, a text or a null): numbers at their
// slot's offset, texts and bytes one after the other; the null bitmap is written when
// the record is done. For layouts of at most 64 slots whose text and binary values
// together fit AMaxVar bytes (the caller bounds them). The records are those the
// builder makes.
class TRowWriter {
public:
  TRowWriter(const TLayout &ALayout, TArena &AArena, size_t AMaxVar);
  // Reserves the room of the next record.
  void Start() {
    FRec = static_cast<char *>(FArena.Reserve(FRoom));
    FEnd = FFixedSize;
    FPresent = 0;
  }
  // AOffset: the slot's offset (TLayout::Offsets); ABit: 1 << slot.
  void Number(int AOffset, quint64 ABit, quint64 AValue) {
    std::memcpy(FRec + AOffset, &AValue, 8);
    FPresent |= ABit;
  }
  // The value of a text or binary slot left null.
  void NullVar(int AOffset) { PutEnd(AOffset, FEnd); }
  // ASize bytes, read eight at a time (AData readable 7 bytes past them); AUtf8: the
  // bytes are text, kept as UTF-8 unless they are plain ASCII.
  void Var(int AOffset, quint64 ABit, const unsigned char *AData, quint32 ASize, bool AUtf8) {
    const bool Ascii = CopyWords(FRec + FEnd, AData, ASize);
    FEnd += ASize;
    PutEnd(AOffset, FEnd | (AUtf8 && !Ascii ? Utf8Flag : 0));
    FPresent |= ABit;
  }
  // The record done: takes its bytes from the arena.
  TRecord *Finish(quint32 AId) {
    std::memcpy(FRec, &AId, 4);
    FRec[4] = char(usUnmodified | ArenaBit);
    if (!FNarrowOnly)
      FinishEnds();
    const quint64 Nulls = FAllNull & ~FPresent;
    for (int I = 0; I < FBitmapBytes; ++I)
      FRec[HeaderSize + I] = char(Nulls >> (8 * I));
    FArena.Commit(FEnd);
    return reinterpret_cast<TRecord *>(FRec);
  }

private:
  // The end of the value whose 2-byte end sits at AOffset: written there when every
  // record fits 2-byte ends, else noted for FinishEnds.
  void PutEnd(int AOffset, quint32 AWord) {
    if (FNarrowOnly) {
      const quint16 W = quint16(AWord | (AWord >> 16));
      std::memcpy(FRec + AOffset, &W, 2);
    } else
      FEnds[size_t(AOffset - FEndsAt) / NarrowEndSize] = AWord;
  }
  void FinishEnds(); // writes the ends noted, 4-byte ones (the values moved) when needed

  TArena &FArena;
  size_t FRoom;
  quint32 FFixedSize;
  int FEndsAt;
  bool FNarrowOnly;
  quint64 FAllNull;
  int FBitmapBytes;
  char *FRec = nullptr;
  quint32 FEnd = 0;
  quint64 FPresent = 0;
  std::vector<quint32> FEnds;
};

// The records of a dataset in their order: a list of pointers. Beyond a page the list
// lives in memory mapped for it alone, grown by remapping: nothing is copied, nothing is
// left behind in the heap, and only the pages the pointers reach are taken.
class TRowList {
public:
  using iterator = TRecord **;
  using const_iterator = TRecord *const *;
  TRowList() = default;
  TRowList(const TRowList &) = delete;
  TRowList &operator=(const TRowList &) = delete;
  ~TRowList() { Release(); }

  size_t size() const { return FSize; }
  bool empty() const { return FSize == 0; }
  TRecord *&operator[](size_t AIndex) { return FData[AIndex]; }
  TRecord *operator[](size_t AIndex) const { return FData[AIndex]; }
  iterator begin() { return FData; }
  iterator end() { return FData + FSize; }
  const_iterator begin() const { return FData; }
  const_iterator end() const { return FData + FSize; }
  void push_back(TRecord *ARecord) {
    if (FSize == FCapacity)
      Grow();
    FData[FSize++] = ARecord;
  }
  iterator insert(const_iterator APos, TRecord *ARecord);
  iterator erase(const_iterator APos);
  // Empties the list and gives its memory back.
  void clear() { Release(); }

private:
  void Grow();
  void Release();
  TRecord **FData = nullptr;
  size_t FSize = 0, FCapacity = 0;
  bool FMapped = false; // FData is a mapping of its own (else a heap block)
};

} // namespace DbRecord
