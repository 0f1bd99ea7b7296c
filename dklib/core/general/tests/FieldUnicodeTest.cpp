// The string and memo fields of a form's queries and empty memory tables become wide
// fields in a Unicode database: everything the form set on a field, its name and its
// position stay, an open query is open again and reads through the new fields, and a
// memory table that holds records is left alone.
#include "SQLExecTestDb.h"

#include "dklib/core/data/DkMemoryDataU.h"
#include "platform/db/MemData.h"

#include <QStringList>

using namespace DkGenelTest;

namespace {

// A form's query with persistent fields: key, name (string), notes (memo), a calculated
// string and a lookup string.
class FieldUnicodeTest : public CompanyDbTest {
protected:
  // The base class goes first because the query is tied to Con and Trs straight away. The objects
  // made here belong to Form, so the conversion under test, which is given Form, can reach the
  // query and its fields.
  void SetUp() override {
    CompanyDbTest::SetUp();
    Form = std::make_unique<TComponent>();
    Q = new TDkAdQuery(Form.get());
    Q->SetName(QStringLiteral("QCari"));
    Q->SetConnection(Con.get());
    Q->SetTransaction(Trs.get());
    // ORDER BY fixes which row comes first and last, and the tests rely on that: ALİ in group 1 is
    // first, AYŞE in group 2 is last. NOTLAR is a text blob built from ADI, so the first row reads
    // "ALİ notu".
    Q->SQL()->SetText(QStringLiteral(
        "SELECT BLKODU, ADI, GRUP, CAST(ADI || ' notu' AS BLOB SUB_TYPE TEXT) AS NOTLAR FROM CARI ORDER BY BLKODU"));

    auto *Key = new TLargeintField(Form.get());
    Key->SetName(QStringLiteral("QCariBLKODU"));
    Key->SetFieldName(QStringLiteral("BLKODU"));
    Key->SetDataSet(Q);

    Adi = new TStringField(Form.get());
    Adi->SetName(QStringLiteral("QCariADI"));
    Adi->SetFieldName(QStringLiteral("ADI"));
    Adi->SetDisplayLabel(QStringLiteral("Adı"));
    Adi->Size = 40;
    Adi->Origin = QStringLiteral("CARI.ADI");
    Adi->Required = true;
    Adi->ReadOnly = true;
    Adi->Visible = false;
    Adi->Transliterate = false;
    Adi->ProviderFlags = pfInWhere;
    Adi->SetTag(17);
    // The handler works on S, the field it is called for, and not on Adi. It can therefore run on
    // the replacement field, where ALİ is displayed as <ALİ>.
    Adi->OnGetText = [](TField *S, QString &Text, bool) { Text = QStringLiteral("<") + S->AsString() + QStringLiteral(">"); };
    // This handler only notes the text and stores nothing in the field. SetText therefore adds to
    // SetTexts but not to Changes.
    Adi->OnSetText = [this](TField *, const QString &T) { SetTexts << T; };
    Adi->OnChange = [this](TField *S) { Changes << S->FieldName(); };
    // Attaching decides the field's place in the query: the calls in this method give BLKODU 0,
    // ADI 1, GRUP 2, NOTLAR 3 and ETIKET 4, the order that Layout reports.
    Adi->SetDataSet(Q);

    auto *Grup = new TIntegerField(Form.get());
    Grup->SetName(QStringLiteral("QCariGRUP"));
    Grup->SetFieldName(QStringLiteral("GRUP"));
    Grup->SetDataSet(Q);

    Notlar = new TMemoField(Form.get());
    Notlar->SetName(QStringLiteral("QCariNOTLAR"));
    Notlar->SetFieldName(QStringLiteral("NOTLAR"));
    Notlar->SetDisplayLabel(QStringLiteral("Notlar"));
    Notlar->Transliterate = false;
    Notlar->SetTag(5);
    Notlar->SetDataSet(Q);

    // ETIKET is not in the SELECT; its value comes from OnCalcFields. It gets no display label,
    // which lets a test check that the label falls back to the field name.
    auto *Calc = new TStringField(Form.get());
    Calc->SetName(QStringLiteral("QCariETIKET"));
    Calc->SetFieldName(QStringLiteral("ETIKET"));
    Calc->FieldKind = fkCalculated;
    Calc->Size = 60;
    Calc->SetDataSet(Q);
    // Fields are looked up by name on every call, so the handler holds no pointer to a field that
    // the conversion replaces. For the first row it joins ALİ, "/" and 1 into "ALİ/1".
    Q->OnCalcFields = [](TDataSet *D) {
      D->FieldByName(QStringLiteral("ETIKET"))
          ->SetAsString(D->FieldByName(QStringLiteral("ADI"))->AsString() + QStringLiteral("/") +
                        D->FieldByName(QStringLiteral("GRUP"))->AsString());
    };
  }
  // Form is destroyed before the base class tears down, because the query it owns refers to the
  // connection and the transaction.
  void TearDown() override {
    Form.reset();
    CompanyDbTest::TearDown();
  }

  // Gives one "class:field:name" text per field in dataset order, so a single list comparison
  // covers the field's class, position and component name.
  QStringList Layout() const {
    QStringList L;
    for (TField *F : Q->Fields())
      L << F->ClassName() + QLatin1Char(':') + F->FieldName() + QLatin1Char(':') + F->Name();
    return L;
  }

  // Form owns the query and the fields; the raw pointers below only refer to them. After a
  // conversion Adi and Notlar point to replaced fields, so tests must fetch the field again by
  // name.
  std::unique_ptr<TComponent> Form;
  TDkAdQuery *Q = nullptr;
  TStringField *Adi = nullptr;
  TMemoField *Notlar = nullptr;
  QStringList SetTexts, Changes;
};

TEST_F(FieldUnicodeTest, NothingChangesUnlessTheDatabaseIsUnicodeOrTheChangeIsForced) {
  Genel->SetDBIsUnicode(false);
  const QStringList Before = Layout();
  const int Owned = Form->ComponentCount();
  Genel->FieldToUnicode(Form.get(), false);
  Genel->FieldToUnicodeA(Form.get(), Adi, false);
  EXPECT_EQ(Layout(), Before);
  // Comparing pointers shows that the same object is still there, which an equal class name alone
  // would not prove.
  EXPECT_EQ(Q->FieldByName(QStringLiteral("ADI")), Adi);
  EXPECT_EQ(Form->ComponentCount(), Owned);

  Genel->FieldToUnicode(Form.get(), true);
  EXPECT_EQ(Q->FieldByName(QStringLiteral("ADI"))->ClassName(), QStringLiteral("TWideStringField"));
}

TEST_F(FieldUnicodeTest, StringAndMemoFieldsBecomeWideInTheirPlaceUnderTheirNames) {
  Genel->SetDBIsUnicode(true);
  const int Owned = Form->ComponentCount();
  Genel->FieldToUnicode(Form.get(), false);

  EXPECT_EQ(Layout(), (QStringList{
                          QStringLiteral("TLargeintField:BLKODU:QCariBLKODU"),
                          QStringLiteral("TWideStringField:ADI:QCariADI"),
                          QStringLiteral("TIntegerField:GRUP:QCariGRUP"),
                          QStringLiteral("TWideMemoField:NOTLAR:QCariNOTLAR"),
                          QStringLiteral("TWideStringField:ETIKET:QCariETIKET"),
                      }));
  // The old fields are gone: the form owns as many components, and its name finds the new one.
  EXPECT_EQ(Form->ComponentCount(), Owned);
  auto *W = dynamic_cast<TWideStringField *>(Form->FindComponent(QStringLiteral("QCariADI")));
  ASSERT_NE(W, nullptr);
  EXPECT_EQ(W, Q->FieldByName(QStringLiteral("ADI")));
  EXPECT_EQ(W->Owner(), Form.get());
  EXPECT_EQ(W->DataType(), ftWideString);
  EXPECT_EQ(W->DisplayLabel(), QStringLiteral("Adı"));
  EXPECT_EQ(W->Size, 40);
  EXPECT_EQ(W->Origin, QStringLiteral("CARI.ADI"));
  EXPECT_TRUE(W->Required);
  EXPECT_TRUE(W->ReadOnly);
  EXPECT_FALSE(W->Visible);
  EXPECT_FALSE(W->Transliterate);
  EXPECT_EQ(W->ProviderFlags, TProviderFlags(pfInWhere));
  EXPECT_EQ(W->Tag(), 17);
  EXPECT_EQ(W->FieldKind, fkData);

  auto *M = dynamic_cast<TWideMemoField *>(Q->FieldByName(QStringLiteral("NOTLAR")));
  ASSERT_NE(M, nullptr);
  EXPECT_EQ(M->DataType(), ftWideMemo);
  EXPECT_EQ(M->DisplayLabel(), QStringLiteral("Notlar"));
  EXPECT_FALSE(M->Transliterate);
  EXPECT_EQ(M->Tag(), 0); // a memo field's tag does not follow it

  EXPECT_EQ(Q->FieldByName(QStringLiteral("ETIKET"))->FieldKind, fkCalculated);
  // A field without a label keeps showing its field name.
  EXPECT_EQ(Q->FieldByName(QStringLiteral("ETIKET"))->DisplayLabel(), QStringLiteral("ETIKET"));

  // Already wide: left as it is on a second run.
  Genel->FieldToUnicode(Form.get(), false);
  EXPECT_EQ(Q->FieldByName(QStringLiteral("ADI")), W);
}

TEST_F(FieldUnicodeTest, AnOpenQueryIsOpenAgainAndReadsThroughTheNewFieldsAndHandlers) {
  Genel->SetDBIsUnicode(true);
  Q->Open();
  Genel->FieldToUnicode(Form.get(), false);
  ASSERT_TRUE(Q->Active());
  TField *A = Q->FieldByName(QStringLiteral("ADI"));
  EXPECT_EQ(A->ClassName(), QStringLiteral("TWideStringField"));
  EXPECT_EQ(Q->RecordCount(), 3);
  EXPECT_EQ(A->AsString(), QStringLiteral("ALİ"));
  EXPECT_EQ(A->DisplayText(), QStringLiteral("<ALİ>")); // get-text handler kept
  EXPECT_EQ(Q->FieldByName(QStringLiteral("NOTLAR"))->AsString(), QStringLiteral("ALİ notu"));
  EXPECT_EQ(Q->FieldByName(QStringLiteral("ETIKET"))->AsString(), QStringLiteral("ALİ/1"));
  Q->Last();
  EXPECT_EQ(A->AsString(), QStringLiteral("AYŞE"));
  EXPECT_EQ(Q->FieldByName(QStringLiteral("ETIKET"))->AsString(), QStringLiteral("AYŞE/2"));

  // Set-text and change handlers kept (the field is read-only only for the controls).
  A->ReadOnly = false;
  Q->Edit();
  // SetText ends in the OnSetText handler, which stores nothing, while SetAsString writes the
  // value itself and fires OnChange. One entry in each list shows that neither call ran both
  // handlers.
  A->SetText(QStringLiteral("ZEYNEP"));
  A->SetAsString(QStringLiteral("ZEYNEP"));
  EXPECT_EQ(SetTexts, QStringList{QStringLiteral("ZEYNEP")});
  EXPECT_EQ(Changes, QStringList{QStringLiteral("ADI")});
  // Cancel drops the edit, so ZEYNEP is not written to the database.
  Q->Cancel();
}

TEST_F(FieldUnicodeTest, EveryDatasetIsConvertedWhereverItsFieldsStandInTheForm) {
  // A field made before its query, and another query right after that one: removing the
  // early field from the form's list must not make the walk miss the next query.
  auto MakeField = [&](const char *AName) {
    // The field is left without a dataset so that the caller can attach it later. This separates
    // its place in the form from the place of its query.
    auto *F = new TStringField(Form.get());
    F->SetName(QString::fromLatin1(AName));
    F->SetFieldName(QStringLiteral("DEGER"));
    return F;
  };
  // Early must be created before Q2, and Q3 straight after Q2. If Q2 stands at position n, taking
  // Early out of the list moves Q3 from n+1 to n, so a walk that goes on at n+1 steps over it.
  TStringField *Early = MakeField("Q2DEGER");
  auto MakeQuery = [&](const char *AName) {
    auto *D = new TDkAdQuery(Form.get());
    D->SetName(QString::fromLatin1(AName));
    D->SetConnection(Con.get());
    D->SetTransaction(Trs.get());
    D->SQL()->SetText(QStringLiteral("SELECT DEGER FROM PTMP_LISTE ORDER BY DEGER"));
    return D;
  };
  TDkAdQuery *Q2 = MakeQuery("Q2");
  TDkAdQuery *Q3 = MakeQuery("Q3");
  Early->SetDataSet(Q2);
  MakeField("Q3DEGER")->SetDataSet(Q3);
  Q3->Open();

  Genel->SetDBIsUnicode(true);
  Genel->FieldToUnicode(Form.get(), false);
  EXPECT_EQ(Q->FieldByName(QStringLiteral("ADI"))->ClassName(), QStringLiteral("TWideStringField"));
  EXPECT_EQ(Q2->FieldByName(QStringLiteral("DEGER"))->ClassName(), QStringLiteral("TWideStringField"));
  EXPECT_EQ(Q3->FieldByName(QStringLiteral("DEGER"))->ClassName(), QStringLiteral("TWideStringField"));
  EXPECT_EQ(Q3->FieldByName(QStringLiteral("DEGER"))->AsString(), QStringLiteral("A"));
}

TEST_F(FieldUnicodeTest, ASingleFieldOfAnOpenDatasetIsRefusedAndKept) {
  Genel->SetDBIsUnicode(true);
  Q->Open();
  const QStringList Before = Layout();
  // Swapping a single field needs a closed dataset, so the call throws instead of closing the
  // query on the caller's behalf.
  EXPECT_THROW(Genel->FieldToUnicodeA(Form.get(), Adi, false), EDatabaseError);
  EXPECT_EQ(Layout(), Before);
  EXPECT_EQ(Q->FieldByName(QStringLiteral("ADI")), Adi);
  // Reading through the old pointer is right here, because a refused call leaves Adi attached to
  // the open query.
  EXPECT_EQ(Adi->AsString(), QStringLiteral("ALİ"));
}

// Memory tables: an empty one is converted (and opened again when it was open), one that
// holds records keeps its fields.
TEST_F(FieldUnicodeTest, OnlyMemoryTablesWithoutRecordsAreConverted) {
  Genel->SetDBIsUnicode(true);
  struct TCase {
    const char *Name;
    bool Open;
    bool WithRecord;
    bool Filtered; // the filter hides every record
    // Expected result: true when the string field must come out as TWideStringField.
    bool Converted;
  };
  const TCase Cases[] = {
      {"closed", false, false, false, true},
      {"open and empty", true, false, false, true},
      {"holding a record", true, true, false, false},
      {"holding a record the filter hides", true, true, true, false},
  };
  for (const TCase &C : Cases) {
    SCOPED_TRACE(C.Name);
    TComponent Owner;
    auto *M = new TDkMemoryData(&Owner);
    auto *Kod = new TIntegerField(&Owner);
    Kod->SetName(QStringLiteral("MKOD"));
    Kod->SetFieldName(QStringLiteral("KOD"));
    Kod->SetDataSet(M);
    auto *Ad = new TStringField(&Owner);
    Ad->SetName(QStringLiteral("MAD"));
    Ad->SetFieldName(QStringLiteral("AD"));
    Ad->Size = 30;
    Ad->SetDataSet(M);
    // CreateDataSet opens the table, and only then can a record be added; this is why no case has
    // WithRecord without Open.
    if (C.Open)
      M->CreateDataSet();
    if (C.WithRecord)
      M->AppendRecord({1, QStringLiteral("ÇİĞDEM")});
    if (C.Filtered) {
      M->OnFilterRecord = [](TDataSet *, bool &Accept) { Accept = false; };
      M->SetFiltered(true);
      // The hidden record makes RecordCount 0. A conversion that took this as proof of an empty
      // table would lose the record.
      ASSERT_EQ(M->RecordCount(), 0);
    }
    Genel->FieldToUnicode(&Owner, false);
    // The filter is lifted before the checks so that the record can be read again in the fourth
    // case.
    M->SetFiltered(false);

    TField *F = M->FieldByName(QStringLiteral("AD"));
    EXPECT_EQ(F->ClassName(), C.Converted ? QStringLiteral("TWideStringField") : QStringLiteral("TStringField"));
    EXPECT_EQ(F->Index(), 1);
    EXPECT_EQ(F->Name(), QStringLiteral("MAD"));
    EXPECT_EQ(M->Active(), C.Open);
    if (C.WithRecord) {
      EXPECT_EQ(F->AsString(), QStringLiteral("ÇİĞDEM"));
    }
    if (C.Open && !C.WithRecord) {
      // The reopened table takes text through the new field.
      M->AppendRecord({2, QStringLiteral("ŞÜKRÜ")});
      EXPECT_EQ(M->FieldByName(QStringLiteral("AD"))->AsString(), QStringLiteral("ŞÜKRÜ"));
    }
  }
}

TEST_F(FieldUnicodeTest, ALookupFieldStillShowsTheLookedUpText) {
  Genel->SetDBIsUnicode(true);
  // Form owns Gruplar, so the conversion visits it along with Q. Its two records are what protects
  // its string field.
  auto *Gruplar = new TADMemTable(Form.get());
  Gruplar->FieldDefs().Add(QStringLiteral("GRUP"), ftInteger);
  Gruplar->FieldDefs().Add(QStringLiteral("GRUPADI"), ftString, 20);
  Gruplar->CreateDataSet();
  Gruplar->AppendRecord({1, QStringLiteral("Müşteri")});
  Gruplar->AppendRecord({2, QStringLiteral("Tedarikçi")});

  auto *L = new TStringField(Form.get());
  L->SetName(QStringLiteral("QCariGRUPADI"));
  L->SetFieldName(QStringLiteral("GRUPADI"));
  // For a row of Q, the GRUP value is looked up in Gruplar and the GRUPADI found there is shown:
  // ALİ has group 1 and gives Müşteri, AYŞE has group 2 and gives Tedarikçi.
  L->FieldKind = fkLookup;
  L->LookupDataSet = Gruplar;
  L->KeyFields = QStringLiteral("GRUP");
  L->LookupKeyFields = QStringLiteral("GRUP");
  L->LookupResultField = QStringLiteral("GRUPADI");
  L->SetDataSet(Q);
  Q->Open();

  Genel->FieldToUnicode(Form.get(), false);
  TField *W = Q->FieldByName(QStringLiteral("GRUPADI"));
  EXPECT_EQ(W->ClassName(), QStringLiteral("TWideStringField"));
  EXPECT_EQ(W->FieldKind, fkLookup);
  EXPECT_EQ(W->AsString(), QStringLiteral("Müşteri"));
  Q->Last();
  EXPECT_EQ(W->AsString(), QStringLiteral("Tedarikçi"));
  // The memory table holding records kept its own string field.
  EXPECT_EQ(Gruplar->FieldByName(QStringLiteral("GRUPADI"))->ClassName(), QStringLiteral("TStringField"));
}

} // namespace
