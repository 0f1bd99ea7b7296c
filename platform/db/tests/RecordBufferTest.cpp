// The record store: records built with values given in any order, on the heap and in an
// arena (also when the values outgrow the room reserved for them), read back value for
// value; records past 16 KB, whose ends take 4 bytes, beside small ones; the fetch loop's
// text copy, eight bytes at a time out of a row buffer; and the list of a dataset's records.
#include "platform/db/RecordBuffer.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <tuple>

using namespace DbRecord;

namespace {

// Int, Text, Float, Bytes, Text, Int, Text: numbers between the values kept after the slots.
const std::vector<TFieldStorage> Storages{TFieldStorage::Int,  TFieldStorage::Text, TFieldStorage::Float,
                                          TFieldStorage::Bytes, TFieldStorage::Text, TFieldStorage::Int,
                                          TFieldStorage::Text};

struct TStep {
  int Slot;
  Variant Value; // unassigned: SetNull
};

// Where a record is built: on the heap, in an arena with room for every value but the
// longest, in an arena with room for 3 bytes of values (larger ones move it to the builder's
// buffers), in an arena with room for all of them.
enum class TWhere { Heap, Arena, SmallRoom, LargeRoom };

TRecord *Build(TBuilder &B, TArena &A, TWhere AWhere, const std::vector<TStep> &ASteps, quint32 AId) {
  B.Reset();
  if (AWhere != TWhere::Heap)
    B.StartIn(A, AWhere == TWhere::Arena ? 256 : AWhere == TWhere::SmallRoom ? 3 : 80000);
  for (const TStep &S : ASteps)
    B.SetVariant(S.Slot, S.Value);
  return B.Finish(AId, usModified, AWhere == TWhere::Heap ? nullptr : &A);
}

// The value each slot holds after the steps: the last one given.
std::vector<Variant> Expected(const std::vector<TStep> &ASteps) {
  std::vector<Variant> V(Storages.size());
  for (const TStep &S : ASteps)
    V[size_t(S.Slot)] = S.Value;
  return V;
}

void ExpectRecord(const TLayout &L, const TRecord *R, const std::vector<Variant> &AValues, quint32 AId) {
  EXPECT_EQ(RecordId(R), AId);
  EXPECT_EQ(RecordStatus(R), usModified);
  size_t Size = 0; // of the values
  for (int I = 0; I < L.Count(); ++I) {
    SCOPED_TRACE(I);
    const Variant &E = AValues[size_t(I)];
    ASSERT_EQ(IsNull(L, R, I), VarIsClear(E));
    if (VarIsClear(E))
      continue;
    switch (L.Slots[size_t(I)]) {
    case TFieldStorage::Int: EXPECT_EQ(GetInt(L, R, I), E.toLongLong()); break;
    case TFieldStorage::Float: EXPECT_EQ(GetFloat(L, R, I), E.toDouble()); break;
    case TFieldStorage::Text: {
      const QString S = E.toString();
      EXPECT_EQ(GetText(L, R, I), S);
      EXPECT_EQ(CompareText(L, R, I, S, Qt::CaseSensitive, false), 0);
      bool Latin1 = true;
      for (QChar C : S)
        Latin1 = Latin1 && C.unicode() < 0x100;
      Size += size_t(S.size()) * (Latin1 ? 1 : 2);
      break;
    }
    case TFieldStorage::Bytes:
      EXPECT_EQ(GetBytes(L, R, I), E.toByteArray());
      Size += size_t(E.toByteArray().size());
      break;
    }
  }
  // a record of at most 16 KB keeps 2-byte ends, a larger one 4-byte ends
  const size_t Fixed = size_t(L.FixedSize) + Size <= 0x3fff ? size_t(L.FixedSize) : size_t(L.WideFixedSize);
  EXPECT_EQ(RecordSize(L, R), Fixed + Size);
}

} // namespace

TEST(RecordBuffer, ValuesGivenInAnyOrderReadBackAsTheLastOneSet) {
  const QString Wide = QStringLiteral("Şişli İstanbul");
  const QByteArray Blob("\x00\x01\xff", 3);
  TLayout L;
  L.Build(Storages);
  const struct {
    const char *Name;
    std::vector<TStep> Steps;
  } Cases[] = {
      {"every slot in order",
       {{0, 1}, {1, QStringLiteral("Ali")}, {2, 2.5}, {3, Blob}, {4, Wide}, {5, -7}, {6, QStringLiteral("K12")}}},
      {"nothing set", {}},
      {"texts only, the first and the last null",
       {{1, Variant()}, {3, QByteArray("xy")}, {4, QStringLiteral("Veli")}, {6, Variant()}}},
      {"empty texts and bytes", {{1, QString()}, {3, QByteArray()}, {4, QStringLiteral("")}, {6, QStringLiteral("z")}}},
      {"backwards", {{6, QStringLiteral("son")}, {4, Wide}, {3, Blob}, {1, QStringLiteral("ilk")}, {0, 9}}},
      {"a text set twice", {{1, QStringLiteral("eski")}, {4, QStringLiteral("orta")}, {1, QStringLiteral("yeni değer")}}},
      {"a text set, then null", {{1, QStringLiteral("gider")}, {4, QStringLiteral("kalır")}, {1, Variant()}}},
      {"null, then set", {{4, Variant()}, {4, QStringLiteral("sonra")}, {6, QStringLiteral("x")}}},
      {"a number set, then null", {{0, 5}, {2, 1.25}, {0, Variant()}}},
      {"a long text past a small room", {{1, QStringLiteral("ab")}, {4, QString(300, QLatin1Char('u'))}, {6, Wide}}},
      {"values past 16 KB",
       {{0, 3}, {1, QString(9000, QLatin1Char('a'))}, {3, QByteArray(5000, '\x7f')}, {4, Wide.repeated(300)},
        {6, QStringLiteral("son")}}},
      {"exactly 16 KB", {{1, QString(0x3fff - L.FixedSize - 1, QLatin1Char('b'))}, {4, QStringLiteral("x")}}},
      {"a byte past 16 KB", {{1, QString(0x3fff - L.FixedSize, QLatin1Char('b'))}, {4, QStringLiteral("x")}}},
      {"small, then past 16 KB by a text set again",
       {{1, QStringLiteral("ilk")}, {4, QStringLiteral("x")}, {1, QString(0x3fff, QLatin1Char('c'))}}},
      {"past 16 KB, then small again", {{4, QString(20000, QLatin1Char('d'))}, {6, Wide}, {4, QStringLiteral("kısa")}}},
  };
  TBuilder B(L);
  for (TWhere W : {TWhere::Heap, TWhere::Arena, TWhere::SmallRoom, TWhere::LargeRoom}) {
    TArena A;
    std::vector<TRecord *> Records;
    quint32 Id = 0;
    for (const auto &C : Cases)
      Records.push_back(Build(B, A, W, C.Steps, ++Id));
    // the records stay intact while later ones are built after them
    Id = 0;
    for (const auto &C : Cases) {
      SCOPED_TRACE(testing::Message() << C.Name << ", built " << int(W));
      TRecord *R = Records[Id];
      ExpectRecord(L, R, Expected(C.Steps), ++Id);
      EXPECT_EQ(RecordInArena(R), W != TWhere::Heap);
      // a copy slot by slot holds the same values
      B.Reset();
      for (int I = 0; I < L.Count(); ++I)
        B.CopySlot(L.Count() - 1 - I, R);
      std::unique_ptr<TRecord, TRecordDeleter> Copy(B.Finish(Id, usModified));
      ExpectRecord(L, Copy.get(), Expected(C.Steps), Id);
    }
    for (TRecord *R : Records)
      FreeRecord(R);
  }
}

TEST(RecordBuffer, StatusAndPatchedNumbersKeepTheRestOfTheRecord) {
  TLayout L;
  L.Build(Storages);
  TBuilder B(L);
  TArena A;
  // a record of 2-byte ends and one of 4-byte ends
  for (const QString &Text : {QStringLiteral("Şişli"), QString(17000, QLatin1Char('s'))}) {
    SCOPED_TRACE(Text.size());
    const std::vector<TStep> Steps{{1, QStringLiteral("Ali")}, {4, Text}, {5, 3}};
    TRecord *R = Build(B, A, TWhere::Arena, Steps, 42);
    for (TUpdateStatus S : {usUnmodified, usInserted, usDeleted, usModified}) {
      SetRecordStatus(R, S);
      EXPECT_EQ(RecordStatus(R), S);
      EXPECT_TRUE(RecordInArena(R));
    }
    PatchNumber(L, R, 0, 77);
    PatchNumber(L, R, 5, Variant());
    std::vector<Variant> E = Expected(Steps);
    E[0] = 77;
    E[5] = Variant();
    ExpectRecord(L, R, E, 42);
  }
}

TEST(RecordBuffer, FetchedTextIsCopiedExactlyAndUtf8IsTold) {
  // texts of 0 to 20 bytes, plain or with one two-byte letter at each place, in a row
  // buffer whose bytes past the value are not ASCII
  std::vector<QByteArray> Texts;
  for (int N = 0; N <= 20; ++N) {
    const QByteArray Plain(N, 'a');
    Texts.push_back(Plain);
    for (int At = 0; At + 2 <= N; ++At)
      Texts.push_back(Plain.left(At) + QByteArray("\xc3\xa7") + Plain.mid(At + 2));
  }
  TLayout L;
  L.Build({TFieldStorage::Text, TFieldStorage::Int, TFieldStorage::Text});
  TBuilder B(L);
  TArena A;
  std::vector<TRecord *> Records;
  for (const QByteArray &T : Texts) {
    QByteArray Row = T + QByteArray(8, '\xff');
    B.StartIn(A, 40);
    B.SetUtf8(0, Row.constData(), T.size(), true);
    B.SetInt(1, T.size());
    B.SetUtf8(2, Row.constData(), T.size(), true);
    Records.push_back(B.Finish(quint32(Records.size() + 1), usUnmodified, &A));
  }
  A.Trim();
  for (size_t I = 0; I < Texts.size(); ++I) {
    SCOPED_TRACE(Texts[I].toHex().toStdString());
    const QString S = QString::fromUtf8(Texts[I]);
    EXPECT_EQ(GetText(L, Records[I], 0), S);
    EXPECT_EQ(GetText(L, Records[I], 2), S);
    EXPECT_EQ(GetInt(L, Records[I], 1), Texts[I].size());
    EXPECT_EQ(RecordSize(L, Records[I]), size_t(L.FixedSize) + 2 * size_t(Texts[I].size()));
  }
}

TEST(RecordBuffer, ArenasOfManyBlocksKeepEveryRecordAndGiveTheRestBack) {
  // about 8 MB of rows: small blocks first, then huge ones made ready ahead of their use
  TLayout L;
  L.Build({TFieldStorage::Int, TFieldStorage::Text, TFieldStorage::Float});
  constexpr int Rows = 160000;
  auto Text = [](int I) { return QByteArray::number(I).repeated(1 + I % 5); };
  TArena A;
  std::vector<TRecord *> Records;
  Records.reserve(Rows);
  size_t Used = 0;
  {
    TRowWriter W(L, A, 64);
    for (int I = 0; I < Rows; ++I) {
      const QByteArray T = Text(I) + QByteArray(8, ' ');
      W.Start();
      W.Number(L.Offsets[0], 1, quint64(I));
      if (I % 7 == 0)
        W.NullVar(L.Offsets[1]);
      else
        W.Var(L.Offsets[1], 2, reinterpret_cast<const unsigned char *>(T.constData()), quint32(T.size() - 8), true);
      Records.push_back(W.Finish(quint32(I + 1)));
      Used += RecordSize(L, Records.back());
    }
  }
  A.Trim();
  EXPECT_GE(A.Bytes(), Used);
  EXPECT_LT(A.Bytes(), Used + Used / 4); // the blocks' unused room given back, bar the last page
  for (int I = 0; I < Rows; ++I) {
    const TRecord *R = Records[size_t(I)];
    ASSERT_EQ(RecordId(R), quint32(I + 1));
    ASSERT_EQ(RecordStatus(R), usUnmodified);
    ASSERT_EQ(GetInt(L, R, 0), I);
    ASSERT_EQ(IsNull(L, R, 1), I % 7 == 0);
    if (I % 7) {
      ASSERT_EQ(GetText(L, R, 1), QString::fromLatin1(Text(I))) << I;
    }
    ASSERT_TRUE(IsNull(L, R, 2));
  }
}

TEST(RecordBuffer, ArenasMadeAgainReadOnlyTheirOwnRowsFromTheBlocksEarlierOnesGaveBack) {
  // A result of about 1.5 MB fills the small blocks (64 KB up to 1 MB) with its bytes and
  // gives them back; then two results that live at once take them again: each reads its own
  // rows (its nulls where the earlier rows had values), and holds no more than its rows.
  TLayout L;
  L.Build({TFieldStorage::Int, TFieldStorage::Text, TFieldStorage::Float});
  auto Fill = [&](TArena &A, int ARows, char AChar, int ANullEvery, std::vector<TRecord *> &ARecords) {
    size_t Used = 0;
    TRowWriter W(L, A, 64);
    for (int I = 0; I < ARows; ++I) {
      const QByteArray T = QByteArray(1 + I % 23, AChar) + QByteArray(8, ' ');
      W.Start();
      W.Number(L.Offsets[0], 1, quint64(I));
      if (ANullEvery && I % ANullEvery == 0)
        W.NullVar(L.Offsets[1]);
      else
        W.Var(L.Offsets[1], 2, reinterpret_cast<const unsigned char *>(T.constData()), quint32(T.size() - 8), true);
      if (!ANullEvery)
        W.Number(L.Offsets[2], 4, quint64(0x4045000000000000ull)); // 42.0
      ARecords.push_back(W.Finish(quint32(I + 1)));
      Used += RecordSize(L, ARecords.back());
    }
    A.Trim();
    return Used;
  };
  for (int Round = 0; Round < 3; ++Round) {
    SCOPED_TRACE(Round);
    {
      TArena Big;
      std::vector<TRecord *> R;
      Fill(Big, 40000, 'x', 0, R);
    }
    TArena A, B;
    std::vector<TRecord *> RA, RB;
    const size_t UsedA = Fill(A, 9000, 'a', 3, RA);
    const size_t UsedB = Fill(B, 14000, 'b', 5, RB);
    EXPECT_LT(A.Bytes(), UsedA + UsedA / 4);
    EXPECT_LT(B.Bytes(), UsedB + UsedB / 4);
    for (auto [Records, Char, NullEvery] : {std::tuple{&RA, 'a', 3}, std::tuple{&RB, 'b', 5}})
      for (int I = 0; I < int(Records->size()); ++I) {
        const TRecord *R = (*Records)[size_t(I)];
        ASSERT_EQ(RecordId(R), quint32(I + 1));
        ASSERT_EQ(GetInt(L, R, 0), I);
        ASSERT_EQ(IsNull(L, R, 1), I % NullEvery == 0) << I;
        if (I % NullEvery) {
          ASSERT_EQ(GetText(L, R, 1), QString(1 + I % 23, QLatin1Char(Char))) << I;
        }
        ASSERT_TRUE(IsNull(L, R, 2)) << I;
      }
  }
}

TEST(RecordBuffer, FetchedRowsPastSixteenKilobytesBesideSmallOnes) {
  // rows of two texts and a number, the texts up to 12,000 bytes each: rows past 16 KB take
  // 4-byte ends, written straight into the arena and built there, both one after the other
  // (8,000 and 8,365 bytes make a row of exactly 16 KB)
  TLayout L;
  L.Build({TFieldStorage::Text, TFieldStorage::Int, TFieldStorage::Text});
  auto Text = [](int I, int ALen) {
    QByteArray T(ALen, char('a' + I % 26));
    if (ALen >= 2 && I % 3 == 0)
      T.replace(ALen / 2, 2, "\xc3\xbc"); // "ü": kept as UTF-8
    return T;
  };
  const int Lengths[][2] = {{5, 7}, {12000, 4}, {0, 0}, {8000, 8365}, {8000, 8366}, {12000, 12000}, {1, 16300}, {3, 9}};
  for (bool Writer : {true, false}) {
    SCOPED_TRACE(Writer ? "row writer" : "builder");
    TArena A;
    TBuilder B(L);
    std::vector<TRecord *> Records;
    TRowWriter W(L, A, 24000);
    for (int I = 0; I < int(std::size(Lengths)); ++I) {
      const QByteArray T0 = Text(I, Lengths[I][0]) + QByteArray(8, '\xff'), T2 = Text(I + 1, Lengths[I][1]) + QByteArray(8, '\xff');
      const bool Null0 = I == 2;
      if (Writer) {
        W.Start();
        if (Null0)
          W.NullVar(L.Offsets[0]);
        else
          W.Var(L.Offsets[0], 1, reinterpret_cast<const unsigned char *>(T0.constData()), quint32(T0.size() - 8), true);
        W.Number(L.Offsets[1], 2, quint64(I));
        W.Var(L.Offsets[2], 4, reinterpret_cast<const unsigned char *>(T2.constData()), quint32(T2.size() - 8), true);
        Records.push_back(W.Finish(quint32(I + 1)));
      } else {
        B.StartIn(A, 24000);
        if (!Null0)
          B.SetUtf8(0, T0.constData(), T0.size() - 8, true);
        B.SetInt(1, I);
        B.SetUtf8(2, T2.constData(), T2.size() - 8, true);
        Records.push_back(B.Finish(quint32(I + 1), usUnmodified, &A));
      }
    }
    A.Trim();
    for (int I = 0; I < int(Records.size()); ++I) {
      SCOPED_TRACE(I);
      const TRecord *R = Records[size_t(I)];
      EXPECT_EQ(RecordId(R), quint32(I + 1));
      EXPECT_EQ(RecordStatus(R), usUnmodified);
      EXPECT_EQ(IsNull(L, R, 0), I == 2);
      if (I != 2) {
        EXPECT_EQ(GetText(L, R, 0), QString::fromUtf8(Text(I, Lengths[I][0])));
      }
      EXPECT_EQ(GetInt(L, R, 1), I);
      EXPECT_EQ(GetText(L, R, 2), QString::fromUtf8(Text(I + 1, Lengths[I][1])));
      const size_t Values = size_t(Lengths[I][0] + Lengths[I][1]);
      const size_t Fixed = size_t(L.FixedSize) + Values <= 0x3fff ? size_t(L.FixedSize) : size_t(L.WideFixedSize);
      EXPECT_EQ(RecordSize(L, R), Fixed + Values);
    }
  }
}

TEST(RecordBuffer, RowListKeepsItsOrderThroughAppendsInsertsAndDeletions) {
  // the list against a vector doing the same, past the page it starts with in the heap and
  // through the remapping of its own memory; emptied, it fills again
  std::mt19937 Random(7);
  auto Rec = [](size_t I) { return reinterpret_cast<TRecord *>(uintptr_t(I) * 16 + 8); };
  TRowList List;
  for (int Round = 0; Round < 2; ++Round) {
    std::vector<TRecord *> Model;
    for (size_t I = 0; I < 70000; ++I) {
      const unsigned Op = Random() % 10;
      if (Op < 7 || Model.empty()) {
        List.push_back(Rec(I));
        Model.push_back(Rec(I));
      } else if (Op < 9) {
        const size_t At = Random() % (Model.size() + 1);
        EXPECT_EQ(*List.insert(List.begin() + At, Rec(I)), Rec(I));
        Model.insert(Model.begin() + std::ptrdiff_t(At), Rec(I));
      } else {
        const size_t At = Random() % Model.size();
        List.erase(List.begin() + At);
        Model.erase(Model.begin() + std::ptrdiff_t(At));
      }
      if (I % 997 == 0 || I + 1 == 70000) {
        ASSERT_EQ(List.size(), Model.size());
        ASSERT_TRUE(std::equal(List.begin(), List.end(), Model.begin())) << I;
      }
    }
    List[3] = Rec(1);
    EXPECT_EQ(static_cast<const TRowList &>(List)[3], Rec(1));
    List.clear();
    EXPECT_TRUE(List.empty());
    EXPECT_EQ(List.begin(), List.end());
  }
}
