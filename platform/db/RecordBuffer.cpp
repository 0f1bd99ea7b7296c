#include "platform/db/RecordBuffer.h"

#include <cstdlib>
#include <new>
#include <sys/mman.h>
#include <unistd.h>

#include <mutex>

namespace DbRecord {

namespace {
constexpr int HeaderSize = 8;
constexpr quint32 WideFlag = 0x80000000u; // text of UTF-16 characters
constexpr quint32 Utf8Flag = 0x40000000u; // text of UTF-8 bytes
constexpr quint32 LengthMask = 0x3fffffffu;

inline const char *Bytes(const TRecord *R) { return reinterpret_cast<const char *>(R); }
inline char *Bytes(TRecord *R) { return reinterpret_cast<char *>(R); }

inline quint64 Slot(const TLayout &L, const TRecord *R, int ASlot) {
  quint64 V;
  std::memcpy(&V, Bytes(R) + L.SlotsOffset + ASlot * 8, 8);
  return V;
}

// Whether every character of the text fits in Latin-1.
bool FitsLatin1(QStringView AValue) {
  char16_t Or = 0;
  const char16_t *P = AValue.utf16();
  for (qsizetype I = 0, N = AValue.size(); I < N; ++I)
    Or |= P[I];
  return Or < 0x100;
}
} // namespace

constexpr char ArenaFlag = 1;

void TLayout::Build(const std::vector<TFieldStorage> &ASlots) {
  Slots = ASlots;
  BitmapBytes = int((Slots.size() + 7) / 8);
  SlotsOffset = HeaderSize + BitmapBytes;
  FixedSize = SlotsOffset + Count() * 8;
  VarSlots.clear();
  for (int I = 0; I < Count(); ++I)
    if (Slots[size_t(I)] == TFieldStorage::Text || Slots[size_t(I)] == TFieldStorage::Bytes)
      VarSlots.push_back(I);
  EmptyFixed.assign(size_t(FixedSize), 0);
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
} // namespace

TArena::~TArena() {
  for (const TBlock &B : FBlocks) {
    if (B.Size == HugeBlock)
      UnmapHugeBlock(B.Data);
    else
      munmap(B.Data, B.Size);
  }
}

void *TArena::Reserve(size_t ASize) {
  ASize = (ASize + 7) & ~size_t(7);
  if (ASize > FLeft) {
    // blocks grow from 64 KB to 2 MB, so that small results stay small; the large
    // blocks ask for huge pages (fewer page faults while a big result is loaded)
    const size_t Block = qMin(HugeBlock, size_t(64) << 10 << qMin<size_t>(FBlocks.size(), 5));
    char *B = ASize <= Block && Block == HugeBlock ? MapHugeBlock() : nullptr;
    size_t Size = Block;
    if (!B) {
      Size = (qMax(Block, ASize) + PageSize() - 1) & ~(PageSize() - 1);
      void *P = mmap(nullptr, Size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
      if (P == MAP_FAILED)
        throw std::bad_alloc();
      B = static_cast<char *>(P);
    }
    FBlocks.push_back({B, Size});
    FCur = B;
    FLeft = Size;
    FTotal += Size;
  }
  return FCur;
}

void TArena::Commit(size_t ASize) {
  ASize = (ASize + 7) & ~size_t(7);
  FCur += ASize;
  FLeft -= ASize;
}

void *TArena::Alloc(size_t ASize) {
  void *P = Reserve(ASize);
  Commit(ASize);
  return P;
}

void TArena::Trim() {
  if (FBlocks.empty())
    return;
  TBlock &B = FBlocks.back();
  const size_t Used = size_t(FCur - B.Data);
  const size_t Keep = qMax(PageSize(), (Used + PageSize() - 1) & ~(PageSize() - 1));
  if (Keep < B.Size) {
    munmap(B.Data + Keep, B.Size - Keep);
    FTotal -= B.Size - Keep;
    B.Size = Keep;
  }
  // later records start a block of their own
  FCur = nullptr;
  FLeft = 0;
}

bool RecordInArena(const TRecord *ARecord) { return Bytes(ARecord)[5] & ArenaFlag; }

void FreeRecord(TRecord *ARecord) {
  if (ARecord && !RecordInArena(ARecord))
    std::free(ARecord);
}

quint32 RecordId(const TRecord *ARecord) {
  quint32 V;
  std::memcpy(&V, Bytes(ARecord), 4);
  return V;
}
void SetRecordId(TRecord *ARecord, quint32 AId) { std::memcpy(Bytes(ARecord), &AId, 4); }
TUpdateStatus RecordStatus(const TRecord *ARecord) { return TUpdateStatus(Bytes(ARecord)[4]); }
void SetRecordStatus(TRecord *ARecord, TUpdateStatus AStatus) { Bytes(ARecord)[4] = char(AStatus); }
size_t RecordSize(const TLayout &L, const TRecord *ARecord) {
  size_t End = size_t(L.FixedSize);
  for (int S : L.VarSlots) {
    if (IsNull(L, ARecord, S))
      continue;
    quint64 V = Slot(L, ARecord, S);
    quint32 Offset = quint32(V), Len = quint32(V >> 32);
    if (L.Slots[size_t(S)] == TFieldStorage::Text)
      Len = (Len & WideFlag) ? (Len & LengthMask) * 2 : Len & LengthMask;
    End = qMax(End, size_t(Offset) + Len);
  }
  return (End + 7) & ~size_t(7);
}

bool IsNull(const TLayout &L, const TRecord *R, int ASlot) {
  return (Bytes(R)[HeaderSize + ASlot / 8] >> (ASlot % 8)) & 1;
}

qint64 GetInt(const TLayout &L, const TRecord *R, int ASlot) { return qint64(Slot(L, R, ASlot)); }

double GetFloat(const TLayout &L, const TRecord *R, int ASlot) {
  quint64 V = Slot(L, R, ASlot);
  double D;
  std::memcpy(&D, &V, 8);
  return D;
}

QString GetText(const TLayout &L, const TRecord *R, int ASlot) {
  if (IsNull(L, R, ASlot))
    return QString();
  quint64 V = Slot(L, R, ASlot);
  quint32 Offset = quint32(V), Len = quint32(V >> 32);
  const char *P = Bytes(R) + Offset;
  if (Len & WideFlag) {
    Len &= LengthMask;
    QString S(qsizetype(Len), Qt::Uninitialized);
    std::memcpy(S.data(), P, size_t(Len) * 2);
    return S;
  }
  if (Len & Utf8Flag)
    return QString::fromUtf8(P, qsizetype(Len & LengthMask));
  return QString::fromLatin1(P, qsizetype(Len));
}

QByteArray GetBytes(const TLayout &L, const TRecord *R, int ASlot) {
  if (IsNull(L, R, ASlot))
    return QByteArray();
  quint64 V = Slot(L, R, ASlot);
  quint32 Offset = quint32(V), Len = quint32(V >> 32);
  return QByteArray(Bytes(R) + Offset, qsizetype(Len));
}

int CompareText(const TLayout &L, const TRecord *R, int ASlot, QStringView AValue,
                Qt::CaseSensitivity ACase, bool APrefix) {
  quint64 V = Slot(L, R, ASlot);
  quint32 Offset = quint32(V), Len = quint32(V >> 32);
  const char *P = Bytes(R) + Offset;
  if (Len & WideFlag) {
    Len &= LengthMask;
    QStringView Stored(reinterpret_cast<const char16_t *>(P), qsizetype(Len));
    if (APrefix && Stored.size() > AValue.size())
      Stored = Stored.left(AValue.size());
    return Stored.compare(AValue, ACase);
  }
  if (Len & Utf8Flag) {
    const QString Decoded = QString::fromUtf8(P, qsizetype(Len & LengthMask));
    QStringView Stored(Decoded);
    if (APrefix && Stored.size() > AValue.size())
      Stored = Stored.left(AValue.size());
    return Stored.compare(AValue, ACase);
  }
  QLatin1StringView Stored(P, qsizetype(Len));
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
  std::memcpy(P + L.SlotsOffset + ASlot * 8, &V, 8);
}

TBuilder::TBuilder(const TLayout &ALayout) : FLayout(ALayout) { Reset(); }

void TBuilder::Reset() {
  FFixed = FLayout.EmptyFixed; // every slot starts null
  FVar.clear();
  FRec = FFixed.data();
  FInArena = nullptr;
  FVarLen = 0;
}

void TBuilder::StartIn(TArena &AArena, size_t AMaxVar) {
  char *P = static_cast<char *>(AArena.Reserve(size_t(FLayout.FixedSize) + AMaxVar));
  std::memcpy(P, FLayout.EmptyFixed.data(), size_t(FLayout.FixedSize));
  FRec = P;
  FInArena = &AArena;
  FVarLen = 0;
  FVarCap = AMaxVar;
}

char *TBuilder::VarSpace(size_t ASize) {
  if (FInArena) {
    if (FVarLen + ASize <= FVarCap) {
      char *P = FRec + FLayout.FixedSize + FVarLen;
      FVarLen += ASize;
      return P;
    }
    // more than was reserved: the record goes on in the builder's own buffers
    std::memcpy(FFixed.data(), FRec, size_t(FLayout.FixedSize));
    FVar.assign(FRec + FLayout.FixedSize, FRec + FLayout.FixedSize + FVarLen);
    FRec = FFixed.data();
    FInArena = nullptr;
  }
  const size_t At = FVar.size();
  FVar.resize(At + ASize);
  FVarLen = FVar.size();
  return FVar.data() + At;
}

inline void TBuilder::SetPresent(int ASlot, quint64 AValue) {
  FRec[HeaderSize + ASlot / 8] &= char(~(1 << (ASlot % 8)));
  std::memcpy(FRec + FLayout.SlotsOffset + ASlot * 8, &AValue, 8);
}

void TBuilder::SetNull(int ASlot) {
  FRec[HeaderSize + ASlot / 8] |= char(1 << (ASlot % 8));
  std::memset(FRec + FLayout.SlotsOffset + ASlot * 8, 0, 8);
}

void TBuilder::SetInt(int ASlot, qint64 AValue) { SetPresent(ASlot, quint64(AValue)); }

void TBuilder::SetFloat(int ASlot, double AValue) {
  quint64 V;
  std::memcpy(&V, &AValue, 8);
  SetPresent(ASlot, V);
}

void TBuilder::SetText(int ASlot, QStringView AValue) {
  const quint64 Offset = quint64(FLayout.FixedSize) + FVarLen; // from the start of the record
  quint32 Len = quint32(AValue.size());
  const char16_t *S = AValue.utf16();
  if (FitsLatin1(AValue)) {
    char *P = VarSpace(Len);
    for (quint32 I = 0; I < Len; ++I)
      P[I] = char(S[I]);
  } else {
    std::memcpy(VarSpace(size_t(Len) * 2), S, size_t(Len) * 2);
    Len |= WideFlag;
  }
  SetPresent(ASlot, Offset | (quint64(Len) << 32));
}

void TBuilder::SetUtf8(int ASlot, const char *AData, qsizetype ASize) {
  const quint64 Offset = quint64(FLayout.FixedSize) + FVarLen;
  char *P = VarSpace(size_t(ASize));
  if (ASize > 0)
    std::memcpy(P, AData, size_t(ASize));
  // plain ASCII is Latin-1 as well: one byte a character either way
  quint64 Or = 0;
  qsizetype I = 0;
  for (; I + 8 <= ASize; I += 8) {
    quint64 W;
    std::memcpy(&W, AData + I, 8);
    Or |= W;
  }
  for (; I < ASize; ++I)
    Or |= static_cast<unsigned char>(AData[I]);
  quint32 Len = quint32(ASize);
  if (Or & 0x8080808080808080ull)
    Len |= Utf8Flag;
  SetPresent(ASlot, Offset | (quint64(Len) << 32));
}

void TBuilder::SetBytes(int ASlot, const char *AData, qsizetype ASize) {
  const quint64 Offset = quint64(FLayout.FixedSize) + FVarLen;
  if (ASize > 0)
    std::memcpy(VarSpace(size_t(ASize)), AData, size_t(ASize));
  SetPresent(ASlot, Offset | (quint64(quint32(ASize)) << 32));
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

void TBuilder::CopySlot(int ASlot, const TRecord *ASource) {
  if (IsNull(FLayout, ASource, ASlot)) {
    SetNull(ASlot);
    return;
  }
  quint64 V = Slot(FLayout, ASource, ASlot);
  switch (FLayout.Slots[size_t(ASlot)]) {
  case TFieldStorage::Int:
  case TFieldStorage::Float:
    SetPresent(ASlot, V);
    break;
  case TFieldStorage::Text:
  case TFieldStorage::Bytes: {
    quint32 Offset = quint32(V), Len = quint32(V >> 32);
    quint32 ByteLen = Len;
    if (FLayout.Slots[size_t(ASlot)] == TFieldStorage::Text)
      ByteLen = (Len & WideFlag) ? (Len & LengthMask) * 2 : Len & LengthMask;
    const quint64 NewOffset = quint64(FLayout.FixedSize) + FVarLen;
    if (ByteLen > 0)
      std::memcpy(VarSpace(ByteLen), Bytes(ASource) + Offset, ByteLen);
    SetPresent(ASlot, NewOffset | (quint64(Len) << 32));
    break;
  }
  }
}

TRecord *TBuilder::Finish(quint32 AId, TUpdateStatus AStatus, TArena *AArena) {
  char *P;
  if (FInArena) {
    // built in place
    Q_ASSERT(AArena == FInArena);
    P = FRec;
    FInArena->Commit(size_t(FLayout.FixedSize) + FVarLen);
    FInArena = nullptr;
    FRec = FFixed.data();
  } else {
    const size_t FixedSize = FFixed.size(), Total = FixedSize + FVar.size();
    P = static_cast<char *>(AArena ? AArena->Alloc(Total) : std::malloc(Total));
    if (!P)
      throw std::bad_alloc();
    std::memcpy(P, FFixed.data(), FixedSize);
    if (!FVar.empty())
      std::memcpy(P + FixedSize, FVar.data(), FVar.size());
  }
  auto *R = reinterpret_cast<TRecord *>(P);
  SetRecordId(R, AId);
  SetRecordStatus(R, AStatus);
  P[5] = AArena ? ArenaFlag : 0;
  return R;
}

} // namespace DbRecord
