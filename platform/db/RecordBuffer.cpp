#include "platform/db/RecordBuffer.h"

#include <cstdlib>
#include <new>
#include <stdexcept>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace DbRecord {

namespace {
inline const char *Bytes(const TRecord *R) { return reinterpret_cast<const char *>(R); }
inline char *Bytes(TRecord *R) { return reinterpret_cast<char *>(R); }

inline quint32 Word(const char *P) {
  quint32 V;
  std::memcpy(&V, P, 4);
  return V;
}

// The end of text or binary value AVar (among the text and binary values) in its
// 4-byte form.
inline quint32 EndWord(const TLayout &L, const char *R, int AVar) {
  if (R[4] & WideEndsBit)
    return Word(R + L.EndsAt + AVar * WideEndSize);
  quint16 W;
  std::memcpy(&W, R + L.EndsAt + AVar * NarrowEndSize, 2);
  return (W & NarrowEndMask) | (quint32(W & ~NarrowEndMask) << 16);
}

// Where the values start in the record.
inline quint32 ValuesStart(const TLayout &L, const char *R) {
  return quint32(R[4] & WideEndsBit ? L.WideFixedSize : L.FixedSize);
}

// Where the value of a text or binary slot lies in the record.
struct TSpan {
  quint32 Start, Size, Flags;
};
inline TSpan Span(const TLayout &L, const char *R, int ASlot) {
  const int V = L.VarIndex[size_t(ASlot)];
  const quint32 Start = V == 0 ? ValuesStart(L, R) : EndWord(L, R, V - 1) & EndMask;
  const quint32 W = EndWord(L, R, V);
  return {Start, (W & EndMask) - Start, W & ~EndMask};
}

// Writes end AWord (in its 4-byte form) of value AVar into record R.
inline void PutEnd(const TLayout &L, char *R, int AVar, quint32 AWord, bool AWide) {
  if (AWide)
    std::memcpy(R + L.EndsAt + AVar * WideEndSize, &AWord, 4);
  else {
    const quint16 W = quint16(AWord | (AWord >> 16));
    std::memcpy(R + L.EndsAt + AVar * NarrowEndSize, &W, 2);
  }
}

// Whether every character of the text fits in Latin-1.
bool FitsLatin1(QStringView AValue) {
  char16_t Or = 0;
  const char16_t *P = AValue.utf16();
  for (qsizetype I = 0, N = AValue.size(); I < N; ++I)
    Or |= P[I];
  return Or < 0x100;
}

// Whether the bytes are plain ASCII.
bool IsAscii(const char *AData, qsizetype ASize) {
  quint64 Or = 0;
  qsizetype I = 0;
  for (; I + 8 <= ASize; I += 8) {
    quint64 W;
    std::memcpy(&W, AData + I, 8);
    Or |= W;
  }
  for (; I < ASize; ++I)
    Or |= static_cast<unsigned char>(AData[I]);
  return !(Or & 0x8080808080808080ull);
}

[[noreturn]] void TooLarge() { throw std::length_error("record larger than 1 GB"); }
} // namespace

void TLayout::Build(const std::vector<TFieldStorage> &ASlots) {
  Slots = ASlots;
  BitmapBytes = int((Slots.size() + 7) / 8);
  Offsets.assign(Slots.size(), 0);
  VarIndex.assign(Slots.size(), -1);
  VarSlots.clear();
  int At = HeaderSize + BitmapBytes;
  for (int I = 0; I < Count(); ++I)
    if (Slots[size_t(I)] == TFieldStorage::Text || Slots[size_t(I)] == TFieldStorage::Bytes) {
      VarIndex[size_t(I)] = int(VarSlots.size());
      VarSlots.push_back(I);
    } else {
      Offsets[size_t(I)] = At;
      At += NumberSlotSize;
    }
  EndsAt = At;
  for (int S : VarSlots)
    Offsets[size_t(S)] = EndsAt + VarIndex[size_t(S)] * NarrowEndSize;
  FixedSize = EndsAt + VarCount() * NarrowEndSize;
  WideFixedSize = EndsAt + VarCount() * WideEndSize;
  EmptyFixed.assign(size_t(EndsAt), 0);
  for (int I = 0; I < Count(); ++I)
    EmptyFixed[size_t(HeaderSize + I / 8)] |= char(1 << (I % 8));
}

namespace {
constexpr size_t HugeBlock = size_t(2) << 20;

size_t PageSize() {
  static const size_t Size = size_t(sysconf(_SC_PAGESIZE));
  return Size;
}

// Freed huge blocks kept for the next large result (unmapping costs a TLB flush on
// every processor); at most 8 blocks (16 MB) wait here.
std::mutex CacheLock;
std::vector<char *> BlockCache;

// The small blocks: a result's first blocks grow from 64 KB to 1 MB. Freed ones are kept
// with their pages for the next result that needs one of their size, at most two of each
// size (4 MB in all): a mid-size result that is opened again (a list filtered anew) finds its
// store present instead of faulting every page of it in again.
constexpr size_t FirstBlock = size_t(64) << 10;
constexpr int SmallSizes = 5; // 64 KB, 128 KB, 256 KB, 512 KB, 1 MB
constexpr size_t SmallKept = 2;
std::vector<char *> SmallCache[SmallSizes];

// The size class of a small block of ASize mapped bytes, or -1.
int SmallClass(size_t ASize) {
  for (int K = 0; K < SmallSizes; ++K)
    if (ASize == FirstBlock << K)
      return K;
  return -1;
}

char *TakeSmallBlock(size_t ASize) {
  const int K = SmallClass(ASize);
  if (K < 0)
    return nullptr;
  std::lock_guard<std::mutex> G(CacheLock);
  if (SmallCache[K].empty())
    return nullptr;
  char *B = SmallCache[K].back();
  SmallCache[K].pop_back();
  return B;
}

void UnmapSmallBlock(char *B, size_t ASize) {
  if (const int K = SmallClass(ASize); K >= 0) {
    std::lock_guard<std::mutex> G(CacheLock);
    if (SmallCache[K].size() < SmallKept) {
      SmallCache[K].push_back(B);
      return;
    }
  }
  munmap(B, ASize);
}

void UnmapHugeBlock(char *B) {
  {
    std::lock_guard<std::mutex> G(CacheLock);
    if (BlockCache.size() < 8) {
      BlockCache.push_back(B);
      return;
    }
  }
  munmap(B, HugeBlock);
}

// A 2 MB block aligned to 2 MB, advised to use a huge page; nullptr when mmap fails.
char *MapHugeBlock() {
  {
    std::lock_guard<std::mutex> G(CacheLock);
    if (!BlockCache.empty()) {
      char *B = BlockCache.back();
      BlockCache.pop_back();
      return B;
    }
  }
  void *P = mmap(nullptr, HugeBlock * 2, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (P == MAP_FAILED)
    return nullptr;
  uintptr_t Start = reinterpret_cast<uintptr_t>(P);
  uintptr_t Aligned = (Start + HugeBlock - 1) & ~(uintptr_t(HugeBlock) - 1);
  if (Aligned > Start)
    munmap(P, Aligned - Start);
  if (uintptr_t End = Start + HugeBlock * 2; End > Aligned + HugeBlock)
    munmap(reinterpret_cast<void *>(Aligned + HugeBlock), End - (Aligned + HugeBlock));
  madvise(reinterpret_cast<void *>(Aligned), HugeBlock, MADV_HUGEPAGE);
  return reinterpret_cast<char *>(Aligned);
}
// Faults in the pages of huge blocks ahead of their use, on a thread of its own, so that
// a thread filling an arena does not wait for fresh memory (the kernel clears each huge
// page when it is first touched). It only asks the kernel to map the pages: what the
// block holds never changes.
class TPrefaulter {
public:
  static TPrefaulter &Instance() {
    static TPrefaulter P;
    return P;
  }
  void Post(char *ABlock) {
    std::lock_guard<std::mutex> G(FLock);
    FJobs.push_back(ABlock);
    FWake.notify_one();
  }
  // The block is not touched after this returns (it may be unmapped).
  void Cancel(char *ABlock) {
    std::unique_lock<std::mutex> G(FLock);
    FJobs.erase(std::remove(FJobs.begin(), FJobs.end(), ABlock), FJobs.end());
    FDone.wait(G, [&] { return FRunning != ABlock; });
  }
  ~TPrefaulter() {
    {
      std::lock_guard<std::mutex> G(FLock);
      FStop = true;
    }
    FWake.notify_one();
    FThread.join();
  }

private:
  TPrefaulter() : FThread([this] { Run(); }) {}
  void Run() {
    std::unique_lock<std::mutex> G(FLock);
    for (;;) {
      FWake.wait(G, [&] { return FStop || !FJobs.empty(); });
      if (FStop)
        return;
      FRunning = FJobs.front();
      FJobs.pop_front();
      G.unlock();
      madvise(FRunning, HugeBlock, MADV_POPULATE_WRITE); // a kernel without it: nothing done
      G.lock();
      FRunning = nullptr;
      FDone.notify_all();
    }
  }
  std::mutex FLock;
  std::condition_variable FWake, FDone;
  std::deque<char *> FJobs;
  char *FRunning = nullptr;
  bool FStop = false;
  std::thread FThread;
};
} // namespace

TArena::~TArena() {
  DropAhead();
  for (const TBlock &B : FBlocks) {
    if (B.Mapped == HugeBlock && B.Size == HugeBlock)
      UnmapHugeBlock(B.Data);
    else
      UnmapSmallBlock(B.Data, B.Mapped);
  }
}

void TArena::DropAhead() {
  if (!FAhead)
    return;
  TPrefaulter::Instance().Cancel(FAhead);
  munmap(FAhead, HugeBlock);
  FAhead = nullptr;
}

void *TArena::NewBlock(size_t ASize) {
  // blocks grow from 64 KB to 2 MB, so that small results stay small; the large
  // blocks ask for huge pages (fewer page faults while a big result is loaded)
  auto BlockSize = [](size_t AIndex) { return qMin(HugeBlock, FirstBlock << qMin<size_t>(AIndex, SmallSizes)); };
  const size_t Block = BlockSize(FBlocks.size());
  char *B = nullptr;
  if (ASize <= Block && Block == HugeBlock) {
    B = FAhead ? FAhead : MapHugeBlock();
    FAhead = nullptr;
  }
  size_t Size = Block;
  if (!B && ASize <= Block)
    B = TakeSmallBlock(Block);
  if (!B) {
    Size = (qMax(Block, ASize) + PageSize() - 1) & ~(PageSize() - 1);
    void *P = mmap(nullptr, Size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (P == MAP_FAILED)
      throw std::bad_alloc();
    B = static_cast<char *>(P);
  }
  FBlocks.push_back({B, Size, Size});
  FCur = B;
  FLeft = Size;
  FTotal += Size;
  // once the rows fill huge blocks, the next one is made ready while this one fills (a
  // result that ends in the smaller blocks before has no huge block faulted in for nothing)
  if (Size == HugeBlock && !FAhead && BlockSize(FBlocks.size()) == HugeBlock && (FAhead = MapHugeBlock()))
    TPrefaulter::Instance().Post(FAhead);
  return FCur;
}

void TArena::Trim() {
  DropAhead();
  if (FBlocks.empty())
    return;
  TBlock &B = FBlocks.back();
  const size_t Used = size_t(FCur - B.Data);
  const size_t Keep = qMax(PageSize(), (Used + PageSize() - 1) & ~(PageSize() - 1));
  if (Keep < B.Size) {
    if (SmallClass(B.Mapped) >= 0) {
      // a small block stays whole for the next result of its size; the pages past the rows
      // (present when the block served a larger result before) are given back
      madvise(B.Data + Keep, B.Mapped - Keep, MADV_DONTNEED);
    } else {
      munmap(B.Data + Keep, B.Mapped - Keep);
      B.Mapped = Keep;
    }
    FTotal -= B.Size - Keep;
    B.Size = Keep;
  }
  // later records start a block of their own
  FCur = nullptr;
  FLeft = 0;
}

void FreeRecord(TRecord *ARecord) {
  if (ARecord && !RecordInArena(ARecord))
    std::free(ARecord);
}

void SetRecordStatus(TRecord *ARecord, TUpdateStatus AStatus) {
  auto *P = reinterpret_cast<unsigned char *>(ARecord);
  P[4] = (P[4] & ~StatusMask) | static_cast<unsigned char>(AStatus);
}

size_t RecordSize(const TLayout &L, const TRecord *ARecord) {
  // the last text or binary value ends the record
  return L.VarSlots.empty() ? size_t(L.FixedSize) : EndWord(L, Bytes(ARecord), L.VarCount() - 1) & EndMask;
}

QString GetText(const TLayout &L, const TRecord *R, int ASlot) {
  if (IsNull(L, R, ASlot))
    return QString();
  const TSpan V = Span(L, Bytes(R), ASlot);
  const char *P = Bytes(R) + V.Start;
  if (V.Flags & WideFlag) {
    QString S(qsizetype(V.Size / 2), Qt::Uninitialized);
    std::memcpy(S.data(), P, V.Size);
    return S;
  }
  if (V.Flags & Utf8Flag)
    return QString::fromUtf8(P, qsizetype(V.Size));
  return QString::fromLatin1(P, qsizetype(V.Size));
}

QByteArray GetBytes(const TLayout &L, const TRecord *R, int ASlot) {
  if (IsNull(L, R, ASlot))
    return QByteArray();
  const TSpan V = Span(L, Bytes(R), ASlot);
  return QByteArray(Bytes(R) + V.Start, qsizetype(V.Size));
}

int CompareText(const TLayout &L, const TRecord *R, int ASlot, QStringView AValue,
                Qt::CaseSensitivity ACase, bool APrefix) {
  const TSpan V = Span(L, Bytes(R), ASlot);
  const char *P = Bytes(R) + V.Start;
  if (V.Flags & WideFlag) {
    QStringView Stored(reinterpret_cast<const char16_t *>(P), qsizetype(V.Size / 2));
    if (APrefix && Stored.size() > AValue.size())
      Stored = Stored.left(AValue.size());
    return Stored.compare(AValue, ACase);
  }
  if (V.Flags & Utf8Flag) {
    const QString Decoded = QString::fromUtf8(P, qsizetype(V.Size));
    QStringView Stored(Decoded);
    if (APrefix && Stored.size() > AValue.size())
      Stored = Stored.left(AValue.size());
    return Stored.compare(AValue, ACase);
  }
  QLatin1StringView Stored(P, qsizetype(V.Size));
  if (APrefix && Stored.size() > AValue.size())
    Stored = Stored.left(AValue.size());
  return -AValue.compare(Stored, ACase);
}

Variant GetVariant(const TLayout &L, const TRecord *R, int ASlot) {
  switch (L.Slots[size_t(ASlot)]) {
  case TFieldStorage::Int:
    return IsNull(L, R, ASlot) ? Variant() : Variant(GetInt(L, R, ASlot));
  case TFieldStorage::Float:
    return IsNull(L, R, ASlot) ? Variant() : Variant(GetFloat(L, R, ASlot));
  case TFieldStorage::Text:
    return IsNull(L, R, ASlot) ? Variant() : Variant(GetText(L, R, ASlot));
  case TFieldStorage::Bytes:
    return IsNull(L, R, ASlot) ? Variant() : Variant(GetBytes(L, R, ASlot));
  }
  return Variant();
}

void PatchNumber(const TLayout &L, TRecord *R, int ASlot, const Variant &AValue) {
  char *P = Bytes(R);
  if (VarIsClear(AValue)) {
    P[HeaderSize + ASlot / 8] |= char(1 << (ASlot % 8));
    return;
  }
  quint64 V;
  if (L.Slots[size_t(ASlot)] == TFieldStorage::Int) {
    qint64 I = AValue.toLongLong();
    std::memcpy(&V, &I, 8);
  } else if (L.Slots[size_t(ASlot)] == TFieldStorage::Float) {
    double D = AValue.toDouble();
    std::memcpy(&V, &D, 8);
  } else
    return;
  P[HeaderSize + ASlot / 8] &= char(~(1 << (ASlot % 8)));
  std::memcpy(P + L.Offsets[size_t(ASlot)], &V, 8);
}

// TBuilder ---------------------------------------------------------------------------------

namespace {
// Room after the values of a record built in an arena: AppendUtf8 writes eight bytes at a time.
constexpr size_t WriteSlack = 8;

// Whether a record of AFixed bytes before its values (with 2-byte ends) and AValues bytes of
// values needs 4-byte ends.
inline bool NeedsWideEnds(size_t AFixed, size_t AValues) { return AFixed + AValues > NarrowEndMask; }
} // namespace

TBuilder::TBuilder(const TLayout &ALayout) : FLayout(ALayout), FEnds(size_t(ALayout.VarCount())) { Reset(); }

void TBuilder::Reset() {
  FFixed = FLayout.EmptyFixed; // every slot starts null
  FVar.clear();
  FRec = FFixed.data();
  FInArena = nullptr;
  FVarLen = 0;
  FNextVar = 0;
  FUnordered = false;
  FPending.clear();
}

void TBuilder::StartIn(TArena &AArena, size_t AMaxVar) {
  if (size_t(FLayout.WideFixedSize) + AMaxVar > EndMask)
    TooLarge();
  // room for 4-byte ends too: the values move up when the record turns out larger than 16 KB
  char *P = static_cast<char *>(AArena.Reserve(size_t(FLayout.WideFixedSize) + AMaxVar + WriteSlack));
  // the null bitmap; numbers are written when set, ends when the record is finished
  std::memcpy(P + HeaderSize, FLayout.EmptyFixed.data() + HeaderSize, size_t(FLayout.BitmapBytes));
  FRec = P;
  FInArena = &AArena;
  FVarLen = 0;
  FVarCap = AMaxVar;
  FNextVar = 0;
  FUnordered = false;
}

char *TBuilder::VarSpace(size_t ASize) {
  if (FInArena) {
    if (FVarLen + ASize <= FVarCap) {
      char *P = FRec + FLayout.FixedSize + FVarLen;
      FVarLen += ASize;
      return P;
    }
    // more than was reserved: the record goes on in the builder's own buffers
    std::memcpy(FFixed.data(), FRec, size_t(FLayout.EndsAt));
    FVar.assign(FRec + FLayout.FixedSize, FRec + FLayout.FixedSize + FVarLen);
    FRec = FFixed.data();
    FInArena = nullptr;
  }
  if (size_t(FLayout.WideFixedSize) + FVar.size() + ASize > EndMask)
    TooLarge();
  const size_t At = FVar.size();
  FVar.resize(At + ASize);
  FVarLen = FVar.size();
  return FVar.data() + At;
}

char *TBuilder::VarDest(int ASlot, size_t ASize, quint32 AFlags) {
  FRec[HeaderSize + ASlot / 8] &= char(~(1 << (ASlot % 8)));
  const int V = FLayout.VarIndex[size_t(ASlot)];
  if (V < FNextVar)
    GoUnordered();
  if (FUnordered) {
    TPending &E = FPending[size_t(V)];
    E.Data.resize(qsizetype(ASize));
    E.Flags = AFlags;
    return E.Data.data();
  }
  const quint32 Start = quint32(FVarLen);
  char *P = VarSpace(ASize); // may move the record to the builder's buffers
  for (; FNextVar < V; ++FNextVar)
    FEnds[size_t(FNextVar)] = Start;
  FEnds[size_t(V)] = (Start + quint32(ASize)) | AFlags;
  FNextVar = V + 1;
  return P;
}

void TBuilder::GoUnordered() {
  if (FUnordered)
    return;
  FPending.assign(FLayout.VarSlots.size(), TPending());
  const char *Var = FInArena ? FRec + FLayout.FixedSize : FVar.data();
  for (int K = 0; K < FNextVar; ++K) {
    const int S = FLayout.VarSlots[size_t(K)];
    if (IsNull(FLayout, reinterpret_cast<const TRecord *>(FRec), S))
      continue;
    const quint32 Start = K == 0 ? 0 : FEnds[size_t(K - 1)] & EndMask;
    const quint32 W = FEnds[size_t(K)];
    FPending[size_t(K)].Data = QByteArray(Var + Start, qsizetype((W & EndMask) - Start));
    FPending[size_t(K)].Flags = W & ~EndMask;
  }
  if (FInArena) {
    std::memcpy(FFixed.data(), FRec, size_t(FLayout.EndsAt));
    FRec = FFixed.data();
    FInArena = nullptr;
  }
  FVar.clear();
  FVarLen = 0;
  FUnordered = true;
}

void TBuilder::SetNull(int ASlot) {
  FRec[HeaderSize + ASlot / 8] |= char(1 << (ASlot % 8));
  const int V = FLayout.VarIndex[size_t(ASlot)];
  if (V < 0)
    std::memset(FRec + FLayout.Offsets[size_t(ASlot)], 0, NumberSlotSize);
  else if (FUnordered || V < FNextVar) {
    // a value already laid out goes again
    GoUnordered();
    FPending[size_t(V)] = TPending();
  }
}

void TBuilder::SetText(int ASlot, QStringView AValue) {
  const qsizetype Len = AValue.size();
  const char16_t *S = AValue.utf16();
  if (FitsLatin1(AValue)) {
    char *P = VarDest(ASlot, size_t(Len), 0);
    for (qsizetype I = 0; I < Len; ++I)
      P[I] = char(S[I]);
  } else
    std::memcpy(VarDest(ASlot, size_t(Len) * 2, WideFlag), S, size_t(Len) * 2);
}

void TBuilder::SetUtf8Copy(int ASlot, const char *AData, qsizetype ASize) {
  // plain ASCII is Latin-1 as well: one byte a character either way
  char *P = VarDest(ASlot, size_t(ASize), IsAscii(AData, ASize) ? 0 : Utf8Flag);
  if (ASize > 0)
    std::memcpy(P, AData, size_t(ASize));
}

void TBuilder::SetBytes(int ASlot, const char *AData, qsizetype ASize) {
  char *P = VarDest(ASlot, size_t(ASize), 0);
  if (ASize > 0)
    std::memcpy(P, AData, size_t(ASize));
}

void TBuilder::SetVariant(int ASlot, const Variant &AValue) {
  if (VarIsClear(AValue)) {
    SetNull(ASlot);
    return;
  }
  switch (FLayout.Slots[size_t(ASlot)]) {
  case TFieldStorage::Int:
    SetInt(ASlot, AValue.toLongLong());
    break;
  case TFieldStorage::Float:
    SetFloat(ASlot, AValue.toDouble());
    break;
  case TFieldStorage::Text: {
    QString S = AValue.toString();
    SetText(ASlot, S);
    break;
  }
  case TFieldStorage::Bytes: {
    QByteArray B = AValue.typeId() == QMetaType::QString ? AValue.toString().toUtf8() : AValue.toByteArray();
    SetBytes(ASlot, B.constData(), B.size());
    break;
  }
  }
}

void TBuilder::CopySlotFrom(int ASlot, const TLayout &ASourceLayout, const TRecord *ASource, int ASourceSlot) {
  if (IsNull(ASourceLayout, ASource, ASourceSlot)) {
    SetNull(ASlot);
    return;
  }
  switch (FLayout.Slots[size_t(ASlot)]) {
  case TFieldStorage::Int:
  case TFieldStorage::Float: {
    quint64 V;
    std::memcpy(&V, Bytes(ASource) + ASourceLayout.Offsets[size_t(ASourceSlot)], 8);
    SetNumber(ASlot, V);
    break;
  }
  case TFieldStorage::Text:
  case TFieldStorage::Bytes: {
    const TSpan V = Span(ASourceLayout, Bytes(ASource), ASourceSlot);
    char *P = VarDest(ASlot, V.Size, V.Flags);
    if (V.Size > 0)
      std::memcpy(P, Bytes(ASource) + V.Start, V.Size);
    break;
  }
  }
}

TRecord *TBuilder::Finish(quint32 AId, TUpdateStatus AStatus, TArena *AArena) {
  const TLayout &L = FLayout;
  const int NVar = L.VarCount();
  auto Allocate = [AArena](size_t ASize) {
    char *P = static_cast<char *>(AArena ? AArena->Alloc(ASize) : std::malloc(ASize));
    if (!P)
      throw std::bad_alloc();
    return P;
  };
  char *P;
  bool Wide;
  if (FUnordered) {
    // the values laid out in slot order
    size_t VarSize = 0;
    for (const TPending &E : FPending)
      VarSize += size_t(E.Data.size());
    Wide = NeedsWideEnds(size_t(L.FixedSize), VarSize);
    const size_t Fixed = size_t(Wide ? L.WideFixedSize : L.FixedSize);
    if (Fixed + VarSize > EndMask)
      TooLarge();
    P = Allocate(Fixed + VarSize);
    std::memcpy(P, FRec, size_t(L.EndsAt));
    quint32 End = quint32(Fixed);
    for (int K = 0; K < NVar; ++K) {
      const TPending &E = FPending[size_t(K)];
      if (!E.Data.isEmpty())
        std::memcpy(P + End, E.Data.constData(), size_t(E.Data.size()));
      End += quint32(E.Data.size());
      PutEnd(L, P, K, End | E.Flags, Wide);
    }
  } else {
    // values not set end where the last one ends
    for (; FNextVar < NVar; ++FNextVar)
      FEnds[size_t(FNextVar)] = quint32(FVarLen);
    Wide = NeedsWideEnds(size_t(L.FixedSize), FVarLen);
    const size_t Fixed = size_t(Wide ? L.WideFixedSize : L.FixedSize);
    if (FInArena) {
      // built in place; a large record's values move up to make room for 4-byte ends
      Q_ASSERT(AArena == FInArena);
      P = FRec;
      if (Wide)
        std::memmove(P + Fixed, P + L.FixedSize, FVarLen);
      FInArena->Commit(Fixed + FVarLen);
    } else {
      P = Allocate(Fixed + FVar.size());
      std::memcpy(P, FFixed.data(), size_t(L.EndsAt));
      if (!FVar.empty())
        std::memcpy(P + Fixed, FVar.data(), FVar.size());
    }
    for (int K = 0; K < NVar; ++K) {
      const quint32 W = FEnds[size_t(K)];
      PutEnd(L, P, K, ((W & EndMask) + quint32(Fixed)) | (W & ~EndMask), Wide);
    }
  }
  FInArena = nullptr;
  FRec = FFixed.data();
  auto *R = reinterpret_cast<TRecord *>(P);
  SetRecordId(R, AId);
  reinterpret_cast<unsigned char *>(P)[4] =
      static_cast<unsigned char>(AStatus) | (AArena ? ArenaBit : 0) | (Wide ? WideEndsBit : 0);
  return R;
}

// TRowWriter -------------------------------------------------------------------------------

TRowWriter::TRowWriter(const TLayout &ALayout, TArena &AArena, size_t AMaxVar)
    : FArena(AArena), FRoom(size_t(ALayout.WideFixedSize) + AMaxVar + WriteSlack),
      FFixedSize(quint32(ALayout.FixedSize)), FEndsAt(ALayout.EndsAt),
      FNarrowOnly(!NeedsWideEnds(size_t(ALayout.FixedSize), AMaxVar)),
      FAllNull(ALayout.Count() >= 64 ? ~quint64(0) : (quint64(1) << ALayout.Count()) - 1),
      FBitmapBytes(ALayout.BitmapBytes), FEnds(size_t(ALayout.VarCount())) {
  Q_ASSERT(ALayout.Count() <= 64);
  if (size_t(ALayout.WideFixedSize) + AMaxVar > EndMask)
    TooLarge();
}

void TRowWriter::FinishEnds() {
  const int NVar = int(FEnds.size());
  const bool Wide = FEnd > NarrowEndMask;
  // the values were written after 2-byte ends: with 4-byte ones they start further on
  const quint32 Shift = Wide ? quint32(NVar * (WideEndSize - NarrowEndSize)) : 0;
  if (Wide) {
    std::memmove(FRec + FFixedSize + Shift, FRec + FFixedSize, FEnd - FFixedSize);
    FEnd += Shift;
    FRec[4] = char(FRec[4] | WideEndsBit);
  }
  for (int K = 0; K < NVar; ++K) {
    const quint32 W = FEnds[size_t(K)];
    const quint32 Word = ((W & EndMask) + Shift) | (W & ~EndMask);
    if (Wide)
      std::memcpy(FRec + FEndsAt + K * WideEndSize, &Word, 4);
    else {
      const quint16 N = quint16(Word | (Word >> 16));
      std::memcpy(FRec + FEndsAt + K * NarrowEndSize, &N, 2);
    }
  }
}

// TRowList ---------------------------------------------------------------------------------

namespace {
// Lists of up to a page stay in the heap.
constexpr size_t RowListHeapBytes = 4096;
inline size_t PageRound(size_t ASize) { return (ASize + PageSize() - 1) & ~(PageSize() - 1); }
} // namespace

void TRowList::Grow() {
  const size_t Capacity = FCapacity ? FCapacity * 2 : 16;
  const size_t Bytes = Capacity * sizeof(TRecord *);
  if (Bytes <= RowListHeapBytes) {
    void *P = std::realloc(FData, Bytes);
    if (!P)
      throw std::bad_alloc();
    FData = static_cast<TRecord **>(P);
  } else if (FMapped) {
    void *P = mremap(FData, PageRound(FCapacity * sizeof(TRecord *)), PageRound(Bytes), MREMAP_MAYMOVE);
    if (P == MAP_FAILED)
      throw std::bad_alloc();
    FData = static_cast<TRecord **>(P);
  } else {
    void *P = mmap(nullptr, PageRound(Bytes), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (P == MAP_FAILED)
      throw std::bad_alloc();
    if (FSize)
      std::memcpy(P, FData, FSize * sizeof(TRecord *));
    std::free(FData);
    FData = static_cast<TRecord **>(P);
    FMapped = true;
  }
  FCapacity = Capacity;
}

void TRowList::Release() {
  if (FMapped)
    munmap(FData, PageRound(FCapacity * sizeof(TRecord *)));
  else
    std::free(FData);
  FData = nullptr;
  FSize = FCapacity = 0;
  FMapped = false;
}

TRowList::iterator TRowList::insert(const_iterator APos, TRecord *ARecord) {
  const size_t At = size_t(APos - FData);
  if (FSize == FCapacity)
    Grow();
  std::memmove(FData + At + 1, FData + At, (FSize - At) * sizeof(TRecord *));
  FData[At] = ARecord;
  ++FSize;
  return FData + At;
}

TRowList::iterator TRowList::erase(const_iterator APos) {
  const size_t At = size_t(APos - FData);
  std::memmove(FData + At, FData + At + 1, (FSize - At - 1) * sizeof(TRecord *));
  --FSize;
  return FData + At;
}

} // namespace DbRecord
