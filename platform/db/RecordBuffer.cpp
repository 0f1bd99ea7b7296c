#include "platform/db/RecordBuffer.h"

#include <cstdlib>
#include <new>
#include <sys/mman.h>

#include <mutex>

namespace DbRecord {

namespace {
constexpr int HeaderSize = 8;
constexpr quint32 WideFlag = 0x80000000u;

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
  for (size_t I = 0; I < FBlocks.size(); ++I) {
    if (FMapped[I])
      UnmapHugeBlock(FBlocks[I]);
    else
      std::free(FBlocks[I]);
  }
}

void *TArena::Alloc(size_t ASize) {
  ASize = (ASize + 7) & ~size_t(7);
  if (ASize > FLeft) {
    // blocks grow from 64 KB to 2 MB, so that small results stay small; the large
    // blocks ask for huge pages (fewer page faults while a big result is loaded)
    size_t Block = qMax(qMin(HugeBlock, size_t(64) << 10 << qMin<size_t>(FBlocks.size(), 5)), ASize);
    char *B = Block == HugeBlock ? MapHugeBlock() : nullptr;
    bool Mapped = B != nullptr;
    if (!B)
      B = static_cast<char *>(std::malloc(Block));
    if (!B)
      throw std::bad_alloc();
    FBlocks.push_back(B);
    FMapped.push_back(Mapped);
    FCur = B;
    FLeft = Block;
    FTotal += Block;
  }
  void *P = FCur;
  FCur += ASize;
  FLeft -= ASize;
  return P;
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
    if (L.Slots[size_t(S)] == TFieldStorage::Text && (Len & WideFlag))
      Len = (Len & ~WideFlag) * 2;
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
    Len &= ~WideFlag;
    QString S(qsizetype(Len), Qt::Uninitialized);
    std::memcpy(S.data(), P, size_t(Len) * 2);
    return S;
  }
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
    Len &= ~WideFlag;
    QStringView Stored(reinterpret_cast<const char16_t *>(P), qsizetype(Len));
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
}

void TBuilder::SetNull(int ASlot) {
  FFixed[size_t(HeaderSize + ASlot / 8)] |= char(1 << (ASlot % 8));
  std::memset(FFixed.data() + FLayout.SlotsOffset + ASlot * 8, 0, 8);
}

void TBuilder::SetInt(int ASlot, qint64 AValue) {
  FFixed[size_t(HeaderSize + ASlot / 8)] &= char(~(1 << (ASlot % 8)));
  std::memcpy(FFixed.data() + FLayout.SlotsOffset + ASlot * 8, &AValue, 8);
}

void TBuilder::SetFloat(int ASlot, double AValue) {
  FFixed[size_t(HeaderSize + ASlot / 8)] &= char(~(1 << (ASlot % 8)));
  std::memcpy(FFixed.data() + FLayout.SlotsOffset + ASlot * 8, &AValue, 8);
}

void TBuilder::SetText(int ASlot, QStringView AValue) {
  FFixed[size_t(HeaderSize + ASlot / 8)] &= char(~(1 << (ASlot % 8)));
  const size_t At = FVar.size();
  quint64 Offset = quint64(FLayout.FixedSize) + At; // from the start of the record
  quint32 Len = quint32(AValue.size());
  if (FitsLatin1(AValue)) {
    FVar.resize(At + size_t(Len));
    char *P = FVar.data() + At;
    const char16_t *S = AValue.utf16();
    for (quint32 I = 0; I < Len; ++I)
      P[I] = char(S[I]);
  } else {
    FVar.resize(At + size_t(Len) * 2);
    std::memcpy(FVar.data() + At, AValue.utf16(), size_t(Len) * 2);
    Len |= WideFlag;
  }
  quint64 V = Offset | (quint64(Len) << 32);
  std::memcpy(FFixed.data() + FLayout.SlotsOffset + ASlot * 8, &V, 8);
}

void TBuilder::SetBytes(int ASlot, const char *AData, qsizetype ASize) {
  FFixed[size_t(HeaderSize + ASlot / 8)] &= char(~(1 << (ASlot % 8)));
  quint64 Offset = quint64(FLayout.FixedSize) + FVar.size();
  FVar.insert(FVar.end(), AData, AData + ASize);
  quint64 V = Offset | (quint64(quint32(ASize)) << 32);
  std::memcpy(FFixed.data() + FLayout.SlotsOffset + ASlot * 8, &V, 8);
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
    FFixed[size_t(HeaderSize + ASlot / 8)] &= char(~(1 << (ASlot % 8)));
    std::memcpy(FFixed.data() + FLayout.SlotsOffset + ASlot * 8, &V, 8);
    break;
  case TFieldStorage::Text:
  case TFieldStorage::Bytes: {
    quint32 Offset = quint32(V), Len = quint32(V >> 32);
    quint32 ByteLen = (Len & WideFlag) && FLayout.Slots[size_t(ASlot)] == TFieldStorage::Text
                          ? (Len & ~WideFlag) * 2
                          : Len;
    FFixed[size_t(HeaderSize + ASlot / 8)] &= char(~(1 << (ASlot % 8)));
    quint64 NewOffset = quint64(FLayout.FixedSize) + FVar.size();
    const char *P = Bytes(ASource) + Offset;
    FVar.insert(FVar.end(), P, P + ByteLen);
    quint64 NV = NewOffset | (quint64(Len) << 32);
    std::memcpy(FFixed.data() + FLayout.SlotsOffset + ASlot * 8, &NV, 8);
    break;
  }
  }
}

TRecord *TBuilder::Finish(quint32 AId, TUpdateStatus AStatus, TArena *AArena) {
  size_t FixedSize = FFixed.size(), Total = FixedSize + FVar.size();
  char *P = static_cast<char *>(AArena ? AArena->Alloc(Total) : std::malloc(Total));
  if (!P)
    throw std::bad_alloc();
  std::memcpy(P, FFixed.data(), FixedSize);
  if (!FVar.empty())
    std::memcpy(P + FixedSize, FVar.data(), FVar.size());
  auto *R = reinterpret_cast<TRecord *>(P);
  SetRecordId(R, AId);
  SetRecordStatus(R, AStatus);
  P[5] = AArena ? ArenaFlag : 0;
  return R;
}

} // namespace DbRecord
