#pragma once
// The baseline of the fetch benchmarks: every column of a fetched row read on the
// client's object API as a program needs the values (whole numbers, exact decimals as
// double, dates as TDateTime, text bytes copied out of the message buffer, CHAR
// without its trailing blanks); and the same with the rows kept, the least a dataset that
// keeps its rows does beyond the fetch: each row copied, compacted, into an arena.
#include "platform/db/drivers/DbDriver.h"

#include <benchmark/benchmark.h>
#include <firebird/Interface.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace BenchRaw {

template <typename T> inline T At(const unsigned char *P) {
  T V;
  std::memcpy(&V, P, sizeof V);
  return V;
}

// Rows kept in blocks of a megabyte: a row is its null flags (a bit a column), then for each
// column that is not null 8 bytes (a whole number, a double or a TDateTime) or a text's length
// (2 bytes) and its bytes; Rows points to each.
struct TArena {
  static constexpr size_t CBlock = size_t(1) << 20;
  std::vector<std::unique_ptr<unsigned char[]>> Blocks;
  std::vector<const unsigned char *> Rows;
  size_t Used = CBlock;

  unsigned char *Take(size_t N) {
    if (Used + N > CBlock) {
      Blocks.emplace_back(new unsigned char[std::max(N, CBlock)]);
      Used = 0;
    }
    unsigned char *P = Blocks.back().get() + Used;
    Used += N;
    return P;
  }
};

struct TColumns {
  std::vector<unsigned> Types, Offsets, NullOffsets, Lengths;
  std::vector<double> Divisors;
  unsigned MessageLength = 0;

  TColumns(Firebird::IMessageMetadata *AMeta, Firebird::ThrowStatusWrapper *ASt) {
    const unsigned N = AMeta->getCount(ASt);
    for (unsigned I = 0; I < N; ++I) {
      Types.push_back(AMeta->getType(ASt, I) & ~1u);
      Offsets.push_back(AMeta->getOffset(ASt, I));
      NullOffsets.push_back(AMeta->getNullOffset(ASt, I));
      Lengths.push_back(AMeta->getLength(ASt, I));
      double D = 1;
      for (int S = AMeta->getScale(ASt, I); S < 0; ++S)
        D *= 10;
      Divisors.push_back(D);
    }
    MessageLength = AMeta->getMessageLength(ASt);
  }

  // Reads every column of the row in ABuffer into the sums.
  void Read(const unsigned char *ABuffer, qint64 &ASum, double &AFSum) const {
    char Text[1024];
    for (size_t I = 0; I < Types.size(); ++I) {
      if (At<short>(ABuffer + NullOffsets[I]))
        continue;
      const unsigned char *P = ABuffer + Offsets[I];
      switch (Types[I]) {
      case SQL_SHORT: ASum += At<short>(P); break;
      case SQL_LONG: ASum += At<qint32>(P); break;
      case SQL_INT64:
        if (Divisors[I] != 1)
          AFSum += double(At<qint64>(P)) / Divisors[I];
        else
          ASum += At<qint64>(P);
        break;
      case SQL_DOUBLE: AFSum += At<double>(P); break;
      case SQL_TYPE_DATE: AFSum += DbDriver::DbDayTicksToDateTime(At<qint32>(P) - 15018, 0); break;
      case SQL_TIMESTAMP:
        AFSum += DbDriver::DbDayTicksToDateTime(At<qint32>(P) - 15018, At<quint32>(P + 4));
        break;
      case SQL_VARYING: {
        const unsigned Len = std::min<unsigned>(At<unsigned short>(P), sizeof Text);
        std::memcpy(Text, P + 2, Len);
        ASum += Len + (Len ? Text[0] : 0);
        break;
      }
      case SQL_TEXT: {
        unsigned Len = Lengths[I];
        while (Len > 0 && P[Len - 1] == ' ')
          --Len;
        Len = std::min<unsigned>(Len, sizeof Text);
        std::memcpy(Text, P, Len);
        ASum += Len + (Len ? Text[0] : 0);
        break;
      }
      default: break;
      }
    }
  }

  // The length of a text column's value in ABuffer (CHAR without its trailing blanks).
  unsigned TextLength(const unsigned char *ABuffer, size_t I) const {
    const unsigned char *P = ABuffer + Offsets[I];
    if (Types[I] == SQL_VARYING)
      return At<unsigned short>(P);
    unsigned Len = Lengths[I];
    while (Len > 0 && P[Len - 1] == ' ')
      --Len;
    return Len;
  }

  // Copies the row in ABuffer, compacted, into AArena.
  void Keep(const unsigned char *ABuffer, TArena &AArena) const {
    const size_t N = Types.size(), Flags = (N + 7) / 8;
    size_t Size = Flags;
    for (size_t I = 0; I < N; ++I) {
      if (At<short>(ABuffer + NullOffsets[I]))
        continue;
      Size += (Types[I] == SQL_VARYING || Types[I] == SQL_TEXT) ? 2 + TextLength(ABuffer, I) : 8;
    }
    unsigned char *Row = AArena.Take(Size);
    std::memset(Row, 0, Flags);
    unsigned char *Q = Row + Flags;
    for (size_t I = 0; I < N; ++I) {
      if (At<short>(ABuffer + NullOffsets[I])) {
        Row[I / 8] |= (unsigned char)(1u << (I % 8));
        continue;
      }
      const unsigned char *P = ABuffer + Offsets[I];
      auto Put = [&Q](auto V) {
        std::memcpy(Q, &V, 8);
        Q += 8;
      };
      switch (Types[I]) {
      case SQL_SHORT: Put(qint64(At<short>(P))); break;
      case SQL_LONG: Put(qint64(At<qint32>(P))); break;
      case SQL_INT64:
        if (Divisors[I] != 1)
          Put(double(At<qint64>(P)) / Divisors[I]);
        else
          Put(At<qint64>(P));
        break;
      case SQL_DOUBLE: Put(At<double>(P)); break;
      case SQL_TYPE_DATE: Put(DbDriver::DbDayTicksToDateTime(At<qint32>(P) - 15018, 0)); break;
      case SQL_TIMESTAMP: Put(DbDriver::DbDayTicksToDateTime(At<qint32>(P) - 15018, At<quint32>(P + 4))); break;
      case SQL_VARYING:
      case SQL_TEXT: {
        const unsigned short Len = (unsigned short)TextLength(ABuffer, I);
        std::memcpy(Q, &Len, 2);
        std::memcpy(Q + 2, Types[I] == SQL_VARYING ? P + 2 : P, Len);
        Q += 2 + Len;
        break;
      }
      default: Put(qint64(0)); break;
      }
    }
    AArena.Rows.push_back(Row);
  }
};

// Runs ASql in a transaction of its own on AAtt and reads every column of every row (with
// AKeep, copies every row into it instead); answers the rows read.
inline qint64 OpenFetch(Firebird::IAttachment *AAtt, Firebird::ThrowStatusWrapper &St, const char *ASql,
                        TArena *AKeep = nullptr) {
  using namespace Firebird;
  ITransaction *Tra = AAtt->startTransaction(&St, 0, nullptr);
  IStatement *Stmt = AAtt->prepare(&St, Tra, 0, ASql, 3, IStatement::PREPARE_PREFETCH_METADATA);
  IMessageMetadata *Meta = Stmt->getOutputMetadata(&St);
  const TColumns Cols(Meta, &St);
  std::vector<unsigned char> Buf(Cols.MessageLength);
  IResultSet *Rs = Stmt->openCursor(&St, Tra, nullptr, nullptr, Meta, 0);
  qint64 Rows = 0, Sink = 0;
  double FSink = 0;
  while (Rs->fetchNext(&St, Buf.data()) == IStatus::RESULT_OK) {
    if (AKeep)
      Cols.Keep(Buf.data(), *AKeep);
    else
      Cols.Read(Buf.data(), Sink, FSink);
    ++Rows;
  }
  Rs->close(&St);
  Meta->release();
  Stmt->free(&St);
  Tra->commit(&St);
  benchmark::DoNotOptimize(Sink);
  benchmark::DoNotOptimize(FSink);
  return Rows;
}

} // namespace BenchRaw
