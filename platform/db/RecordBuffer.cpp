#include "platform/db/RecordBuffer.h"

#include <cstdlib>
#include <new>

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

void TLayout::Build(const std::vector<TFieldStorage> &ASlots) {
  Slots = ASlots;
  BitmapBytes = int((Slots.size() + 7) / 8);
  SlotsOffset = HeaderSize + BitmapBytes;
}

void FreeRecord(TRecord *ARecord) { std::free(ARecord); }

quint32 RecordId(const TRecord *ARecord) {
  quint32 V;
  std::memcpy(&V, Bytes(ARecord), 4);
  return V;
}
void SetRecordId(TRecord *ARecord, quint32 AId) { std::memcpy(Bytes(ARecord), &AId, 4); }
TUpdateStatus RecordStatus(const TRecord *ARecord) { return TUpdateStatus(Bytes(ARecord)[4]); }
void SetRecordStatus(TRecord *ARecord, TUpdateStatus AStatus) { Bytes(ARecord)[4] = char(AStatus); }
size_t RecordSize(const TRecord *ARecord) {
  quint32 V;
  std::memcpy(&V, Bytes(ARecord) + 5, 3);
  return V & 0xFFFFFF; // kept for statistics only; large blobs report 16 MB at most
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

TBuilder::TBuilder(const TLayout &ALayout) : FLayout(ALayout) { Reset(); }

void TBuilder::Reset() {
  FFixed.assign(size_t(FLayout.SlotsOffset + FLayout.Count() * 8), 0);
  // every slot starts null
  for (int I = 0; I < FLayout.Count(); ++I)
    FFixed[size_t(HeaderSize + I / 8)] |= char(1 << (I % 8));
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
  quint64 Offset = FVar.size(); // relative to the variable part; fixed up in Finish
  quint32 Len = quint32(AValue.size());
  if (FitsLatin1(AValue)) {
    FVar.resize(FVar.size() + size_t(Len));
    char *P = FVar.data() + Offset;
    const char16_t *S = AValue.utf16();
    for (quint32 I = 0; I < Len; ++I)
      P[I] = char(S[I]);
  } else {
    FVar.resize(FVar.size() + size_t(Len) * 2);
    std::memcpy(FVar.data() + Offset, AValue.utf16(), size_t(Len) * 2);
    Len |= WideFlag;
  }
  quint64 V = Offset | (quint64(Len) << 32);
  std::memcpy(FFixed.data() + FLayout.SlotsOffset + ASlot * 8, &V, 8);
}

void TBuilder::SetBytes(int ASlot, const char *AData, qsizetype ASize) {
  FFixed[size_t(HeaderSize + ASlot / 8)] &= char(~(1 << (ASlot % 8)));
  quint64 Offset = FVar.size();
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
    quint64 NewOffset = FVar.size();
    const char *P = Bytes(ASource) + Offset;
    FVar.insert(FVar.end(), P, P + ByteLen);
    quint64 NV = NewOffset | (quint64(Len) << 32);
    std::memcpy(FFixed.data() + FLayout.SlotsOffset + ASlot * 8, &NV, 8);
    break;
  }
  }
}

TRecord *TBuilder::Finish(quint32 AId, TUpdateStatus AStatus) {
  size_t FixedSize = FFixed.size(), Total = FixedSize + FVar.size();
  char *P = static_cast<char *>(std::malloc(Total));
  if (!P)
    throw std::bad_alloc();
  std::memcpy(P, FFixed.data(), FixedSize);
  if (!FVar.empty())
    std::memcpy(P + FixedSize, FVar.data(), FVar.size());
  // variable offsets become offsets from the block start
  for (int I = 0; I < FLayout.Count(); ++I) {
    TFieldStorage K = FLayout.Slots[size_t(I)];
    if ((K == TFieldStorage::Text || K == TFieldStorage::Bytes) && !((P[HeaderSize + I / 8] >> (I % 8)) & 1)) {
      quint64 V;
      std::memcpy(&V, P + FLayout.SlotsOffset + I * 8, 8);
      V += FixedSize;
      std::memcpy(P + FLayout.SlotsOffset + I * 8, &V, 8);
    }
  }
  auto *R = reinterpret_cast<TRecord *>(P);
  SetRecordId(R, AId);
  SetRecordStatus(R, AStatus);
  quint32 Size = quint32(qMin<size_t>(Total, 0xFFFFFF));
  std::memcpy(P + 5, &Size, 3);
  return R;
}

} // namespace DbRecord
