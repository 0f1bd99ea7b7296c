// The record store: records built with values given in any order, on the heap and in an
// arena (also when the values outgrow the room reserved for them), read back value for
// value; and the fetch loop's text copy, eight bytes at a time out of a row buffer.
#include "platform/db/RecordBuffer.h"

#include <gtest/gtest.h>

#include <optional>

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

// Where a record is built: on the heap, in an arena with room for every value, in an
// arena with room for 3 bytes of values (larger ones move it to the builder's buffers).
enum class TWhere { Heap, Arena, SmallRoom };

TRecord *Build(TBuilder &B, TArena &A, TWhere AWhere, const std::vector<TStep> &ASteps, quint32 AId) {
  B.Reset();
  if (AWhere != TWhere::Heap)
    B.StartIn(A, AWhere == TWhere::Arena ? 256 : 3);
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
  size_t Size = size_t(L.FixedSize);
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
  EXPECT_EQ(RecordSize(L, R), Size);
}

} // namespace

TEST(RecordBuffer, ValuesGivenInAnyOrderReadBackAsTheLastOneSet) {
  const QString Wide = QStringLiteral("Şişli İstanbul");
  const QByteArray Blob("\x00\x01\xff", 3);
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
  };
  TLayout L;
  L.Build(Storages);
  TBuilder B(L);
  for (TWhere W : {TWhere::Heap, TWhere::Arena, TWhere::SmallRoom}) {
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
  const std::vector<TStep> Steps{{1, QStringLiteral("Ali")}, {4, QStringLiteral("Şişli")}, {5, 3}};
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
