// The dataset engine on memory tables: navigation, editing, events, data links,
// bookmarks, Locate, calculated fields, filters and the change log.
#include "platform/db/DataSource.h"
#include "platform/db/MemData.h"
#include "platform/rtl/SysUtils.h"

#include <gtest/gtest.h>

namespace {

// ID, ADI, TUTAR, TARIH with rows 1..N (ADI "Ali 1" ...).
std::unique_ptr<TADMemTable> MakeTable(int ARows) {
  auto T = std::make_unique<TADMemTable>();
  T->FieldDefs().Add(QStringLiteral("ID"), ftLargeint);
  T->FieldDefs().Add(QStringLiteral("ADI"), ftWideString, 40);
  T->FieldDefs().Add(QStringLiteral("TUTAR"), ftFloat);
  T->FieldDefs().Add(QStringLiteral("TARIH"), ftDate);
  T->CreateDataSet();
  // Row 3 is 3, "Ali 3", 4.5 and 3 January 2024. The row number is also the day of the month, so
  // ARows must not exceed 31.
  for (int I = 1; I <= ARows; ++I)
    T->AppendRecord({qlonglong(I), QStringLiteral("Ali %1").arg(I), I * 1.5, EncodeDate(2024, 1, I)});
  // Appending leaves the cursor on the last row; callers count on starting at row 1.
  T->First();
  return T;
}

QStringList Events(std::vector<QString> &ALog) { return QStringList(ALog.begin(), ALog.end()); }

} // namespace

TEST(DataSet, FieldsAreFoundCaseBlindAndMissingOnesRaise) {
  auto T = MakeTable(1);
  EXPECT_EQ(T->FieldByName(QStringLiteral("adi")), T->FindField(QStringLiteral("ADI")));
  // FindField answers a missing name with null, where FieldByName raises, so callers of the latter
  // need no check.
  EXPECT_EQ(T->FindField(QStringLiteral("YOK")), nullptr);
  try {
    T->FieldByName(QStringLiteral("YOK"));
    FAIL();
  } catch (EDatabaseError &E) {
    EXPECT_EQ(E.Message, QStringLiteral("Field 'YOK' not found"));
  }
  // Once the dataset has a name, the error message begins with it, which tells the user of several
  // datasets which one lacks the field.
  T->SetName(QStringLiteral("Cari_Q"));
  try {
    T->FieldByName(QStringLiteral("YOK"));
    FAIL();
  } catch (EDatabaseError &E) {
    EXPECT_EQ(E.Message, QStringLiteral("Cari_Q: Field 'YOK' not found"));
  }
  EXPECT_EQ(T->FieldByName(QStringLiteral("ID"))->ClassName(), QStringLiteral("TLargeintField"));
  EXPECT_EQ(T->FieldByName(QStringLiteral("TARIH"))->ClassName(), QStringLiteral("TDateField"));
}

TEST(DataSet, FieldLookupFollowsAddedRemovedAndRenamedFields) {
  auto T = std::make_unique<TADMemTable>();
  auto *A = new TWideStringField(nullptr);
  A->SetFieldName(QStringLiteral("Ad"));
  A->SetDataSet(T.get());
  // A lookup before a rename must not keep the old name.
  EXPECT_EQ(T->FindField(QStringLiteral("ad")), A);
  A->SetFieldName(QStringLiteral("Soyad"));
  EXPECT_EQ(T->FindField(QStringLiteral("AD")), nullptr);
  EXPECT_EQ(T->FindField(QStringLiteral("soyad")), A);
  // Turkish letters fold as the comparison does.
  auto *C = new TWideStringField(nullptr);
  C->SetFieldName(QStringLiteral("ÜNVAN"));
  C->SetDataSet(T.get());
  EXPECT_EQ(T->FindField(QStringLiteral("ünvan")), C);
  // A name there already in another case is refused, the index kept up as fields come.
  for (const QString &Ad : {QStringLiteral("ünvan"), QStringLiteral("SOYAD"), QStringLiteral("sOyAd")}) {
    SCOPED_TRACE(Ad.toStdString());
    // A refused field does not pass to the dataset, so the unique_ptr stays its owner and frees it
    // at the end of the pass.
    auto D = std::make_unique<TWideStringField>(nullptr);
    D->SetFieldName(Ad);
    EXPECT_THROW(D->SetDataSet(T.get()), EDatabaseError);
  }
  EXPECT_EQ(T->FieldCount(), 2);
  EXPECT_EQ(T->FindField(QStringLiteral("SOYAD")), A);
  // The field leaves the dataset before it is deleted. The lookup by name must forget it then, or
  // the search below would return a pointer to freed memory.
  A->SetDataSet(nullptr);
  delete A;
  EXPECT_EQ(T->FindField(QStringLiteral("Soyad")), nullptr);
  EXPECT_EQ(T->FindField(QStringLiteral("ÜNVAN")), C);
}

TEST(DataSet, NavigationSetsBofEofAndRecNo) {
  auto T = MakeTable(3);
  EXPECT_TRUE(T->Bof());
  EXPECT_FALSE(T->Eof());
  EXPECT_EQ(T->RecNo(), 1);
  EXPECT_EQ(T->RecordCount(), 3);
  T->Next();
  T->Next();
  EXPECT_EQ(T->FieldByName(QStringLiteral("ID"))->AsInteger(), 3);
  EXPECT_FALSE(T->Eof());
  // The second Next reached row 3 with Eof still false. It takes one more Next, which finds no
  // row, to set Eof, and the cursor stays on row 3.
  T->Next();
  EXPECT_TRUE(T->Eof());
  EXPECT_EQ(T->RecNo(), 3);
  T->SetRecNo(2);
  EXPECT_EQ(T->FieldByName(QStringLiteral("ADI"))->AsString(), QStringLiteral("Ali 2"));
  // MoveBy returns the distance really moved: from row 2 there is one row to go back, so -5 yields
  // -1, and running into the start sets Bof.
  EXPECT_EQ(T->MoveBy(-5), -1);
  EXPECT_TRUE(T->Bof());
  // Unlike a Next that lands on the last row, Last sets Eof at once.
  T->Last();
  EXPECT_TRUE(T->Eof());
  EXPECT_EQ(T->RecNo(), 3);
  int N = 0;
  // This usual loop visits the last row because Eof comes one step late; if it were set on
  // arrival, N would be 2.
  for (T->First(); !T->Eof(); T->Next())
    ++N;
  EXPECT_EQ(N, 3);

  TADMemTable Empty;
  Empty.FieldDefs().Add(QStringLiteral("ID"), ftInteger);
  Empty.CreateDataSet();
  EXPECT_TRUE(Empty.IsEmpty());
  // With no rows both ends are true together and RecNo is 0, so a loop until Eof does not run at
  // all.
  EXPECT_TRUE(Empty.Bof() && Empty.Eof());
  EXPECT_EQ(Empty.RecNo(), 0);
  EXPECT_THROW(Empty.Delete(), EDatabaseError);
}

TEST(DataSet, EditInsertDeleteAndCancel) {
  auto T = MakeTable(3);
  TField *Adi = T->FieldByName(QStringLiteral("ADI"));
  EXPECT_THROW(Adi->SetAsString(QStringLiteral("x")), EDatabaseError); // not editing
  T->SetRecNo(2);
  T->Edit();
  EXPECT_EQ(T->State(), dsEdit);
  Adi->SetAsString(QStringLiteral("Veli"));
  // OldValue keeps giving the stored "Ali 2" while the edit is open, and Cancel puts that value
  // back.
  EXPECT_TRUE(T->Modified());
  EXPECT_EQ(Adi->OldValue().toString(), QStringLiteral("Ali 2"));
  T->Cancel();
  EXPECT_EQ(Adi->AsString(), QStringLiteral("Ali 2"));

  T->Edit();
  Adi->SetAsString(QStringLiteral("Veli"));
  T->Next(); // navigation posts the pending edit
  EXPECT_EQ(T->State(), dsBrowse);
  T->Prior();
  EXPECT_EQ(Adi->AsString(), QStringLiteral("Veli"));

  T->Insert(); // before the current (second) record
  T->FieldByName(QStringLiteral("ID"))->SetAsInteger(10);
  T->Post();
  // The new row takes position 2 and pushes "Veli" to 3. A cancelled Append, as below, leaves the
  // count as it was.
  EXPECT_EQ(T->RecNo(), 2);
  EXPECT_EQ(T->RecordCount(), 4);
  T->Append();
  EXPECT_EQ(T->State(), dsInsert);
  T->Cancel();
  EXPECT_EQ(T->RecordCount(), 4);

  T->SetRecNo(2);
  // Removes the inserted row with ID 10. The cursor stays at position 2, where the following row,
  // "Veli", has moved up.
  T->Delete();
  EXPECT_EQ(T->RecordCount(), 3);
  EXPECT_EQ(T->FieldByName(QStringLiteral("ADI"))->AsString(), QStringLiteral("Veli"));
  T->Last();
  T->Delete();
  EXPECT_EQ(T->FieldByName(QStringLiteral("ID"))->AsInteger(), 2); // the one before the last
}

TEST(DataSet, EventsRunInDelphiOrderAndAbortKeepsTheState) {
  auto T = MakeTable(2);
  std::vector<QString> Log;
  // Makes a handler that logs the given name. The handler keeps the bare pointer, so pass string
  // literals, which live as long as the program.
  auto Ev = [&Log](const char *N) { return [&Log, N](TDataSet *) { Log.push_back(QString::fromLatin1(N)); }; };
  T->BeforeInsert = Ev("BeforeInsert");
  T->OnNewRecord = [&Log](TDataSet *D) {
    Log.push_back(QStringLiteral("OnNewRecord"));
    D->FieldByName(QStringLiteral("TUTAR"))->SetAsFloat(7);
  };
  T->AfterInsert = Ev("AfterInsert");
  T->BeforeScroll = Ev("BeforeScroll");
  T->AfterScroll = Ev("AfterScroll");
  T->BeforePost = Ev("BeforePost");
  T->AfterPost = Ev("AfterPost");
  T->Append();
  // Modified is still false although OnNewRecord has set TUTAR to 7, so a form can tell a record
  // the user has not touched yet.
  EXPECT_FALSE(T->Modified()); // values of OnNewRecord do not count as changes
  EXPECT_EQ(T->FieldByName(QStringLiteral("TUTAR"))->AsFloat(), 7);
  T->Post();
  // The scroll events belong to the Append, with BeforeScroll already ahead of OnNewRecord; the
  // Post adds none of its own.
  EXPECT_EQ(Events(Log), (QStringList{"BeforeInsert", "BeforeScroll", "OnNewRecord", "AfterInsert", "AfterScroll",
                                      "BeforePost", "AfterPost"}));

  // a before-post check that aborts keeps the record in edit with its values
  T->BeforePost = [](TDataSet *D) {
    if (D->FieldByName(QStringLiteral("ADI"))->AsString().isEmpty())
      Abort();
  };
  T->Edit();
  T->FieldByName(QStringLiteral("ADI"))->Clear();
  // The exception of Abort passes through Post to the caller. The record stays in dsEdit with ADI
  // cleared, so the code below can correct the value and post again without another Edit.
  EXPECT_THROW(T->Post(), EAbort);
  EXPECT_EQ(T->State(), dsEdit);
  EXPECT_TRUE(T->FieldByName(QStringLiteral("ADI"))->IsNull());
  T->FieldByName(QStringLiteral("ADI"))->SetAsString(QStringLiteral("Ayşe"));
  T->Post();
  EXPECT_EQ(T->State(), dsBrowse);

  // an aborting BeforeDelete keeps the record
  T->BeforeDelete = [](TDataSet *) { Abort(); };
  int Count = T->RecordCount();
  // The handler runs before anything is removed, so its exception leaves the row count untouched.
  EXPECT_THROW(T->Delete(), EAbort);
  EXPECT_EQ(T->RecordCount(), Count);
  // an aborting BeforeEdit leaves browse state
  T->BeforeEdit = [](TDataSet *) { Abort(); };
  EXPECT_THROW(T->Edit(), EAbort);
  EXPECT_EQ(T->State(), dsBrowse);
}

TEST(DataSet, RequiredFieldsAndConversionErrors) {
  auto T = MakeTable(1);
  TField *Id = T->FieldByName(QStringLiteral("ID"));
  // Required is checked by Post, not by Clear: an empty value may stand while the record is being
  // edited.
  Id->Required = true;
  T->Edit();
  Id->Clear();
  try {
    T->Post();
    FAIL();
  } catch (EDatabaseError &E) {
    EXPECT_EQ(E.Message, QStringLiteral("Field 'ID' must have a value"));
  }
  // The failed Post leaves the edit open, which is what lets the next assignments go on without
  // calling Edit.
  EXPECT_EQ(T->State(), dsEdit);
  try {
    Id->SetAsString(QStringLiteral("abc"));
    FAIL();
  } catch (EConvertError &E) {
    // The value's conversion error names the field it was written into.
    EXPECT_EQ(E.Message, QStringLiteral("ID alanına yazılan 'abc' geçerli bir tam sayı değil."));
  }
  Id->SetAsString(QStringLiteral("3000000000")); // 64-bit keys
  EXPECT_EQ(Id->AsLargeInt(), 3000000000LL);
  // 3000000000 is above 2147483647, the largest 32-bit integer, and AsInteger raises instead of
  // returning a wrapped number.
  EXPECT_THROW(Id->AsInteger(), EConvertError);
  T->FieldByName(QStringLiteral("TUTAR"))->SetAsString(QStringLiteral("12,5")); // Turkish decimal comma
  EXPECT_DOUBLE_EQ(T->FieldByName(QStringLiteral("TUTAR"))->AsFloat(), 12.5);
  EXPECT_THROW(T->FieldByName(QStringLiteral("TUTAR"))->SetAsString(QStringLiteral("x")), EConvertError);
  T->FieldByName(QStringLiteral("TARIH"))->SetAsString(QStringLiteral("29.02.2024"));
  EXPECT_EQ(T->FieldByName(QStringLiteral("TARIH"))->AsVariant().toDate(), QDate(2024, 2, 29));
  // A date has no meaning as a boolean, and this raises the database error rather than the
  // conversion error that unreadable text gives.
  EXPECT_THROW(T->FieldByName(QStringLiteral("TARIH"))->AsBoolean(), EDatabaseError);
  T->Post();
}

TEST(DataSet, DisplayAndEditFormats) {
  auto T = MakeTable(1);
  auto *Tutar = static_cast<TFloatField *>(T->FieldByName(QStringLiteral("TUTAR")));
  T->Edit();
  Tutar->SetAsFloat(1234.5);
  // The pattern is written with a comma for thousands and a point for decimals, while the output
  // uses the Turkish separators: 1234.5 becomes 1.234,50.
  Tutar->DisplayFormat = QStringLiteral("#,##0.00");
  EXPECT_EQ(Tutar->DisplayText(), QStringLiteral("1.234,50"));
  // Text is what an editor shows. It ignores DisplayFormat and follows EditFormat once that is
  // set, so no thousands separators get into the typed value.
  EXPECT_EQ(Tutar->Text(), QStringLiteral("1234,5"));
  Tutar->EditFormat = QStringLiteral("0.00");
  EXPECT_EQ(Tutar->Text(), QStringLiteral("1234,50"));
  EXPECT_EQ(Tutar->AsString(), QStringLiteral("1234,5")); // no format
  auto *Tarih = T->FieldByName(QStringLiteral("TARIH"));
  EXPECT_EQ(Tarih->DisplayText(), QStringLiteral("01.01.2024"));
  Tarih->DisplayFormat = QStringLiteral("yyyy-mm-dd");
  EXPECT_EQ(Tarih->DisplayText(), QStringLiteral("2024-01-01"));
  // A handler replaces the format altogether. Display is true for DisplayText, so the handler can
  // show one text and offer another for editing.
  Tarih->OnGetText = [](TField *F, QString &S, bool Display) { S = Display ? QStringLiteral("*") : F->AsString(); };
  EXPECT_EQ(Tarih->DisplayText(), QStringLiteral("*"));
  // SetText passes the typed text to the handler instead of storing it. The handler stores through
  // SetAsString, which does not come back here, so there is no endless recursion.
  T->FieldByName(QStringLiteral("ADI"))->OnSetText = [](TField *F, const QString &S) { F->SetAsString(S.toUpper()); };
  T->FieldByName(QStringLiteral("ADI"))->SetText(QStringLiteral("abc"));
  EXPECT_EQ(T->FieldByName(QStringLiteral("ADI"))->AsString(), QStringLiteral("ABC"));
  T->Post();
}

TEST(DataSet, ValidateAndChangeHandlers) {
  auto T = MakeTable(1);
  TField *Tutar = T->FieldByName(QStringLiteral("TUTAR"));
  int Changes = 0;
  // The handler reads the new value through the field itself, before that value is accepted;
  // raising refuses it and the field goes back to 5.
  Tutar->OnValidate = [](TField *F) {
    if (F->AsFloat() < 0)
      throw EDatabaseError(QStringLiteral("Tutar eksi olamaz"));
  };
  Tutar->OnChange = [&Changes](TField *) { ++Changes; };
  T->Edit();
  Tutar->SetAsFloat(5);
  EXPECT_THROW(Tutar->SetAsFloat(-1), EDatabaseError);
  EXPECT_EQ(Tutar->AsFloat(), 5); // the refused value is not kept
  // OnChange ran for the 5 and not for the refused -1, so it follows a successful validation.
  EXPECT_EQ(Changes, 1);
  T->Post();
}

namespace {
// Counts the notifications a data-aware control would get, so a test can tell silence from a
// single refresh.
class TTestLink : public TDataLink {
public:
  int Changes = 0, Scrolls = 0, Actives = 0, Editings = 0;
protected:
  void DataSetChanged() override { ++Changes; }
  void DataSetScrolled(int) override { ++Scrolls; }
  void ActiveChanged() override { ++Actives; }
  void EditingChanged() override { ++Editings; }
};
} // namespace

TEST(DataSet, DisableControlsCountsAndSilencesTheLinks) {
  auto T = MakeTable(5);
  TDataSource Src;
  Src.SetDataSet(T.get());
  TTestLink Link;
  Link.SetDataSource(&Src);
  EXPECT_TRUE(Link.Active());
  int States = 0, DataChanges = 0;
  // Set after the link is connected, so the state changes of connecting are not counted.
  Src.OnStateChange = [&States](TObject *) { ++States; };
  Src.OnDataChange = [&DataChanges](TObject *, TField *) { ++DataChanges; };

  T->Next();
  EXPECT_EQ(Link.Scrolls, 1);
  T->DisableControls();
  // The calls are counted: two DisableControls need two EnableControls, so nested routines can
  // each silence the controls without waking them early.
  T->DisableControls();
  EXPECT_TRUE(T->ControlsDisabled());
  // A move, an edit and a post while disabled: none of them reaches the link or the source's
  // OnStateChange.
  T->Next();
  T->Edit();
  T->FieldByName(QStringLiteral("ADI"))->SetAsString(QStringLiteral("x"));
  T->Post();
  T->EnableControls();
  EXPECT_TRUE(T->ControlsDisabled()); // still disabled once
  EXPECT_EQ(Link.Scrolls, 1);
  EXPECT_EQ(Link.Changes, 0);
  EXPECT_EQ(Link.Editings, 0);
  EXPECT_EQ(States, 0);
  T->EnableControls();
  EXPECT_FALSE(T->ControlsDisabled());
  // The last EnableControls sends one general change in place of the events held back, and the
  // control then reads everything anew. Scrolls and edits are not replayed.
  EXPECT_EQ(Link.Changes, 1); // one change at the end
  EXPECT_GE(DataChanges, 1);

  T->Edit();
  EXPECT_EQ(Src.State(), dsEdit);
  // Both counters are at 1 for this Edit alone, which shows that the silenced edit was not
  // reported late.
  EXPECT_TRUE(Link.Editings == 1 && States == 1);
  T->Cancel();
  T->Close();
  EXPECT_FALSE(Link.Active());
}

TEST(DataSet, FieldDataLinkFollowsItsField) {
  auto T = MakeTable(2);
  TDataSource Src;
  Src.SetDataSet(T.get());
  TFieldDataLink L;
  QStringList Shown;
  // Records what a control would show on each notice; "-" stands for a link with no field yet.
  L.OnDataChange = [&](TObject *) { Shown << (L.Field() ? L.Field()->AsString() : QStringLiteral("-")); };
  QString Typed;
  L.OnUpdateData = [&](TObject *) { L.Field()->SetAsString(Typed); };
  // The name is given before there is a dataset to look it up in; the field is resolved once the
  // source is set.
  L.SetFieldName(QStringLiteral("ADI"));
  L.SetDataSource(&Src);
  ASSERT_NE(L.Field(), nullptr);
  T->Next();
  EXPECT_EQ(Shown.last(), QStringLiteral("Ali 2"));
  // a control edit is written back when the record is posted
  EXPECT_TRUE(L.Edit());
  Typed = QStringLiteral("Yazılan");
  // Modify marks the link as holding text not yet written. Post then calls OnUpdateData, which
  // puts Typed into the field before the record is stored; without the mark nothing here would ask
  // for that text.
  L.Modify();
  T->Post();
  EXPECT_EQ(T->FieldByName(QStringLiteral("ADI"))->AsString(), QStringLiteral("Yazılan"));
}

TEST(DataSet, BookmarksSurviveInsertsAndDeletes) {
  auto T = MakeTable(5);
  T->SetRecNo(3);
  TBookmark B3 = T->GetBookmark();
  T->SetRecNo(5);
  TBookmark B5 = T->GetBookmark();
  T->First();
  // Inserted in front of row 1, so every old row moves down by one: the record with ID 3 goes from
  // position 3 to 4, and its bookmark still finds it.
  T->Insert();
  T->FieldByName(QStringLiteral("ID"))->SetAsInteger(100);
  T->Post();
  T->GotoBookmark(B3);
  EXPECT_EQ(T->FieldByName(QStringLiteral("ID"))->AsInteger(), 3);
  EXPECT_EQ(T->RecNo(), 4);
  // The order is that of the records' positions: -1 when the first bookmark lies earlier, 1 when
  // later, 0 for the same record.
  EXPECT_EQ(T->CompareBookmarks(B3, B5), -1);
  EXPECT_EQ(T->CompareBookmarks(B5, B3), 1);
  EXPECT_EQ(T->CompareBookmarks(B3, B3), 0);
  T->Delete();
  // A bookmark dies with its record and does not slide on to the neighbour, while B5 stays valid
  // though its row has moved.
  EXPECT_FALSE(T->BookmarkValid(B3));
  EXPECT_TRUE(T->BookmarkValid(B5));
  try {
    T->GotoBookmark(B3);
    FAIL();
  } catch (EDatabaseError &E) {
    EXPECT_EQ(E.Message, QStringLiteral("Record not found"));
  }
  T->GotoBookmark(B5);
  EXPECT_EQ(T->FieldByName(QStringLiteral("ID"))->AsInteger(), 5);
  EXPECT_FALSE(T->BookmarkValid(TBookmark()));
}

TEST(DataSet, LocateAndLookup) {
  auto T = MakeTable(20);
  // Renames row 1, on which MakeTable leaves the cursor. This takes "Ali 1" out of the table and
  // provides a text with Turkish capitals.
  T->Edit();
  T->FieldByName(QStringLiteral("ADI"))->SetAsString(QStringLiteral("İSTANBUL Şubesi"));
  T->Post();
  struct Case {
    const char *Fields;
    Variant Values;
    TLocateOptions Options;
    int Expected; // ID, 0 = not found
  };
  // Several field names are joined by semicolons and take a list of values, all of which must
  // match: 9 with "Ali 8" finds nothing. Text that cannot become a number, "abc" for ID, counts as
  // not found and does not raise.
  const Case Cases[] = {
      {"ID", qlonglong(7), 0, 7},
      {"ID", QStringLiteral("12"), 0, 12}, // text converted to the field's type
      {"ID", QStringLiteral("abc"), 0, 0},
      {"ADI", QStringLiteral("Ali 15"), 0, 15},
      {"ADI", QStringLiteral("ali 15"), 0, 0},
      {"ADI", QStringLiteral("ali 15"), loCaseInsensitive, 15},
      {"ADI", QStringLiteral("Ali 1"), loPartialKey, 10}, // first beginning with it (1 was renamed)
      {"adi", QStringLiteral("İSTANBUL"), loPartialKey, 1},
      {"ADI", QStringLiteral("İSTANBUL"), 0, 0},
      {"ID;ADI", QVariantList{qlonglong(9), QStringLiteral("Ali 9")}, 0, 9},
      {"ID;ADI", QVariantList{qlonglong(9), QStringLiteral("Ali 8")}, 0, 0},
      {"TUTAR", 4.5, 0, 3},
      {"TARIH", QDate(2024, 1, 5), 0, 5},
  };
  for (const Case &C : Cases) {
    // Starting from the last row shows two things: a hit on an earlier row means the search covers
    // the whole table, and a miss must leave the cursor on 20.
    T->SetRecNo(20);
    bool Found = T->Locate(QString::fromLatin1(C.Fields), C.Values, C.Options);
    EXPECT_EQ(Found, C.Expected != 0) << C.Fields << " " << C.Values.toString().toStdString();
    EXPECT_EQ(T->FieldByName(QStringLiteral("ID"))->AsInteger(), C.Expected ? C.Expected : 20) << C.Fields;
  }
  // The last case left the cursor on row 5, so this is the row whose TUTAR becomes null. Locate
  // with Null() then has to match the null.
  T->Edit();
  T->FieldByName(QStringLiteral("TUTAR"))->Clear();
  T->Post();
  EXPECT_TRUE(T->Locate(QStringLiteral("TUTAR"), Null()));
  T->SetRecNo(4);
  EXPECT_EQ(T->Lookup(QStringLiteral("ID"), 6, QStringLiteral("ADI")).toString(), QStringLiteral("Ali 6"));
  // A key that is not there gives a null result, so Lookup alone does not tell a missing record
  // from an empty field.
  EXPECT_TRUE(VarIsNull(T->Lookup(QStringLiteral("ID"), 99, QStringLiteral("ADI"))));
  EXPECT_EQ(T->RecNo(), 4); // Lookup does not move
  EXPECT_THROW(T->Locate(QStringLiteral("YOK"), 1), EDatabaseError);
}

TEST(DataSet, CalculatedFieldsFollowScrollAndEdits) {
  TADMemTable T;
  T.FieldDefs().Add(QStringLiteral("MIKTAR"), ftInteger);
  T.FieldDefs().Add(QStringLiteral("FIYAT"), ftFloat);
  // Makes field objects from the two definitions first, so that the calculated field can join them
  // before the table is created.
  T.CreateFields();
  auto *Toplam = new TFloatField();
  Toplam->SetFieldName(QStringLiteral("TOPLAM"));
  Toplam->FieldKind = fkCalculated;
  Toplam->SetDataSet(&T);
  int Calls = 0;
  T.OnCalcFields = [&Calls](TDataSet *D) {
    // The dataset is in dsCalcFields for the length of this handler, and that state is what allows
    // the write to TOPLAM; outside it the same write raises, as checked below.
    ++Calls;
    EXPECT_EQ(D->State(), dsCalcFields);
    D->FieldByName(QStringLiteral("TOPLAM"))
        ->SetAsFloat(D->FieldByName(QStringLiteral("MIKTAR"))->AsInteger() * D->FieldByName(QStringLiteral("FIYAT"))->AsFloat());
  };
  T.CreateDataSet();
  // The values go to MIKTAR and FIYAT in field order; TOPLAM comes last and is left to the
  // handler.
  T.AppendRecord({2, 10.0});
  T.AppendRecord({3, 5.0});
  T.First();
  EXPECT_DOUBLE_EQ(Toplam->AsFloat(), 20);
  T.Next();
  EXPECT_DOUBLE_EQ(Toplam->AsFloat(), 15);
  T.Edit();
  T.FieldByName(QStringLiteral("MIKTAR"))->SetAsInteger(4);
  // 4 * 5 is already 20 before the Post, so a changed field recalculates at once and a form shows
  // the new total while the user types.
  EXPECT_DOUBLE_EQ(Toplam->AsFloat(), 20);
  T.Post();
  EXPECT_DOUBLE_EQ(Toplam->AsFloat(), 20);
  EXPECT_THROW(Toplam->SetAsFloat(1), EDatabaseError); // only inside OnCalcFields
  EXPECT_GT(Calls, 0);
}

TEST(DataSet, FilterRecordHidesRows) {
  auto T = MakeTable(10);
  T->OnFilterRecord = [](TDataSet *D, bool &Accept) { Accept = D->FieldByName(QStringLiteral("ID"))->AsInteger() % 2 == 0; };
  // The cursor stood on ID 1, which the filter hides, so it must end on the first accepted row, ID
  // 2.
  T->SetFiltered(true);
  EXPECT_EQ(T->RecordCount(), 5);
  EXPECT_EQ(T->FieldByName(QStringLiteral("ID"))->AsInteger(), 2);
  T->Next();
  EXPECT_EQ(T->FieldByName(QStringLiteral("ID"))->AsInteger(), 4);
  // Positions count the visible rows: of 2, 4, 6, 8, 10 the record with ID 4 is the second. Locate
  // is bound by the filter too and does not find ID 3.
  EXPECT_EQ(T->RecNo(), 2);
  EXPECT_FALSE(T->Locate(QStringLiteral("ID"), 3));
  EXPECT_TRUE(T->Locate(QStringLiteral("ID"), 8));
  T->Last();
  EXPECT_EQ(T->FieldByName(QStringLiteral("ID"))->AsInteger(), 10);
  T->SetFiltered(false);
  EXPECT_EQ(T->RecordCount(), 10);
}

TEST(DataSet, FilterTextHoldsOnlyWhenEmptyOrAlwaysTrue) {
  auto T = MakeTable(5);
  // The handler accepts IDs 1 and 2, so a count of 2 below shows that the handler is at work and
  // that the text neither hides a row nor switches it off.
  T->OnFilterRecord = [](TDataSet *D, bool &Accept) { Accept = D->FieldByName(QStringLiteral("ID"))->AsInteger() <= 2; };
  for (const QString &Text : {QString(), QStringLiteral(" 1=1"), QStringLiteral("1 = 1")}) {
    T->Filter = Text;
    T->SetFiltered(true);
    EXPECT_EQ(T->RecordCount(), 2) << Text.toStdString();
    T->SetFiltered(false);
    EXPECT_EQ(T->RecordCount(), 5) << Text.toStdString();
  }

  // Another text never passes silently: switching on, checking a record and opening raise.
  T->Filter = QStringLiteral("ADI='X'");
  try {
    T->SetFiltered(true);
    FAIL() << "no error";
  } catch (const EDatabaseError &E) {
    EXPECT_TRUE(E.Message.contains(QStringLiteral("ADI='X'"))) << E.Message.toStdString();
  }
  // The failed switch leaves the filter off and all five rows visible, not half applied.
  EXPECT_FALSE(T->Filtered());
  EXPECT_EQ(T->RecordCount(), 5);

  T->Filter = QStringLiteral(" 1=1");
  T->SetFiltered(true);
  // The filter is on already, and assigning the text does not raise by itself; the error comes
  // when records are next checked, here by RecordCount.
  T->Filter = QStringLiteral("ADI='X'");
  EXPECT_THROW(T->RecordCount(), EDatabaseError);
  T->Close();
  // Filtered is still on with the unsupported text, so Open raises as well and the table stays
  // closed.
  EXPECT_THROW(T->Open(), EDatabaseError);
  EXPECT_FALSE(T->Active());
}

TEST(DataSet, ChangeLogCancelAndCommit) {
  auto T = MakeTable(4);
  T->SetCachedUpdates(true);
  T->SetRecNo(2);
  T->Edit();
  T->FieldByName(QStringLiteral("ADI"))->SetAsString(QStringLiteral("Değişti"));
  T->Post();
  EXPECT_EQ(T->UpdateStatus(), usModified);
  EXPECT_EQ(T->FieldByName(QStringLiteral("ADI"))->OldValue().toString(), QStringLiteral("Ali 2"));
  T->Edit(); // a second edit keeps the value as fetched as the old value
  T->FieldByName(QStringLiteral("ADI"))->SetAsString(QStringLiteral("Yine"));
  T->Post();
  EXPECT_EQ(T->FieldByName(QStringLiteral("ADI"))->OldValue().toString(), QStringLiteral("Ali 2"));
  T->Last();
  T->Delete();
  T->Append();
  T->FieldByName(QStringLiteral("ID"))->SetAsInteger(50);
  T->Post();
  EXPECT_EQ(T->UpdateStatus(), usInserted);
  T->Append();
  T->FieldByName(QStringLiteral("ID"))->SetAsInteger(51);
  T->Post();
  // Row 51 was never known outside the log, so its insert and delete cancel out and leave no
  // entry.
  T->Delete(); // inserted and deleted: nothing left to apply
  EXPECT_TRUE(T->UpdatesPending());
  // One entry per record, not per Post: row 2 modified (twice), row 4 deleted, row 50 inserted.
  EXPECT_EQ(T->ChangeCount(), 3);

  T->CancelUpdates();
  EXPECT_FALSE(T->UpdatesPending());
  EXPECT_EQ(T->RecordCount(), 4);
  QStringList Names;
  for (T->First(); !T->Eof(); T->Next())
    Names << T->FieldByName(QStringLiteral("ADI"))->AsString();
  // Cancelling takes back all three kinds: the old name returns, the deleted row is in its former
  // place again and the inserted one is gone.
  EXPECT_EQ(Names, (QStringList{"Ali 1", "Ali 2", "Ali 3", "Ali 4"}));

  T->First();
  T->Edit();
  T->FieldByName(QStringLiteral("ADI"))->SetAsString(QStringLiteral("Kalıcı"));
  T->Post();
  T->CommitUpdates();
  EXPECT_FALSE(T->UpdatesPending());
  EXPECT_EQ(T->UpdateStatus(), usUnmodified);
  // CommitUpdates made the present values the new base, so a later cancel has nothing to take back
  // and "Kalıcı" stays.
  T->CancelUpdates();
  EXPECT_EQ(T->FieldByName(QStringLiteral("ADI"))->AsString(), QStringLiteral("Kalıcı"));
}

TEST(DataSet, SortingKeepsTheCurrentRecord) {
  auto T = MakeTable(5);
  T->SetRecNo(2);
  // ":D" sorts descending, giving 5, 4, 3, 2, 1. The cursor stays with its record, so ID 2 is now
  // at position 4.
  T->SetIndexFieldNames(QStringLiteral("ID:D"));
  EXPECT_EQ(T->FieldByName(QStringLiteral("ID"))->AsInteger(), 2);
  EXPECT_EQ(T->RecNo(), 4);
  T->First();
  EXPECT_EQ(T->FieldByName(QStringLiteral("ID"))->AsInteger(), 5);
  TADIndex *I = T->Indexes().Add();
  I->Name = QStringLiteral("IX_ADI");
  I->Fields = QStringLiteral("ADI");
  I->Active = true;
  // Choosing an index by name replaces the sort by field names: the first row is "Ali 1" again,
  // where the descending order had ID 5.
  T->SetIndexName(QStringLiteral("IX_ADI"));
  T->First();
  EXPECT_EQ(T->FieldByName(QStringLiteral("ADI"))->AsString(), QStringLiteral("Ali 1"));
}

TEST(DataSet, MemTableCopiesAnotherDataSet) {
  auto Src = MakeTable(3);
  // Stands in the middle on purpose: coRestart must still copy row 1, and the source must be back
  // on row 2 afterwards.
  Src->SetRecNo(2);
  TADMemTable Copy;
  Copy.CopyDataSet(Src.get(), coStructure | coRestart | coAppend);
  EXPECT_EQ(Copy.RecordCount(), 3);
  EXPECT_EQ(Src->RecNo(), 2);
  Copy.Last();
  EXPECT_EQ(Copy.FieldByName(QStringLiteral("ADI"))->AsString(), QStringLiteral("Ali 3"));
  EXPECT_EQ(Copy.FieldByName(QStringLiteral("TARIH"))->AsDateTime(), EncodeDate(2024, 1, 3));
  Copy.EmptyDataSet();
  EXPECT_TRUE(Copy.IsEmpty());
}

TEST(DataSet, MemTableTakesFieldsAddedLater) {
  TADMemTable T;
  auto *A = new TIntegerField();
  A->SetFieldName(QStringLiteral("A"));
  A->SetDataSet(&T);
  // There are no definitions here; the table takes its columns from the field objects attached to
  // it.
  T.CreateDataSet();
  T.AppendRecord({1});
  T.Close();
  auto *B = new TWideStringField();
  B->SetFieldName(QStringLiteral("B"));
  B->SetDataSet(&T);
  T.Open(); // a memory table starts empty each time it opens
  EXPECT_TRUE(T.IsEmpty());
  T.AppendRecord({2, QStringLiteral("iki")});
  EXPECT_EQ(T.FieldByName(QStringLiteral("B"))->AsString(), QStringLiteral("iki"));
}

TEST(DataSet, FieldsOwnedByAFormOutliveNothing) {
  TComponent Form;
  auto *Q = new TADMemTable(&Form);
  auto *F = new TIntegerField(&Form);
  F->SetFieldName(QStringLiteral("ID"));
  // The component name, by which the form finds it, is separate from the field name ID, by which
  // the dataset does.
  F->SetName(QStringLiteral("QID"));
  F->SetDataSet(Q);
  Q->CreateDataSet();
  Q->AppendRecord({5});
  EXPECT_EQ(Form.FindComponent(QStringLiteral("QID")), F);
  EXPECT_EQ(F->AsInteger(), 5);
  Q->Close();
  delete F; // the form's field leaves its dataset
  // The form still owns Q and frees it later, so Q must not keep a pointer to the deleted field.
  EXPECT_EQ(Q->Fields().Count(), 0);
}

// The bulk load of a memory table stores what an Append, SetAsVariant of each source
// value and a Post store, field by field: values copied as stored (a wider whole number,
// a string, a floating value, a date into a date or a time stamp), values converted (a
// narrower whole number, a number into text, a memo, a time stamp) and nulls; a field
// without a source field and a read-only field stay null, Set takes the copied value's
// place for one record only. No event fires while it loads; the controls hear of it when
// it ends, and the table stands on its first record. A value that does not convert raises
// as the field's setter or a Post would, and the record is not added.
TEST(MemTableLoad, RecordsHoldWhatAnAppendAndAPostOfTheSourceValuesHold) {
  TADMemTable Kaynak;
  // The types differ from those of the target below where a conversion is wanted: ADET is widened,
  // BUYUK narrowed, SAYI turned into text and GUN from a date into a time stamp.
  for (auto [Ad, Tur] : {std::pair{"KOD", ftLargeint}, {"ADET", ftSmallint}, {"ADI", ftWideString},
                         {"NOT", ftWideMemo}, {"TUTAR", ftFloat}, {"GUN", ftDate}, {"AN", ftDateTime},
                         {"SAYI", ftLargeint}, {"BUYUK", ftLargeint}})
    Kaynak.FieldDefs().Add(QString::fromLatin1(Ad), Tur, Tur == ftWideString ? 40 : 0);
  Kaynak.CreateDataSet();
  // The last term is half of a ten-thousandth of a second, 0.05 milliseconds. A time with
  // millisecond precision loses it, so the comparison of AN at the end shows whether the value was
  // converted or copied raw.
  const double An = EncodeDate(2026, 3, 14) + EncodeTime(9, 26, 53, 0) + 0.5 / 864000000.0;
  Kaynak.AppendRecord({qlonglong(1), 7, QStringLiteral("Işık Ünal"), QStringLiteral("çok satırlı\nnot"), 12.345,
                       EncodeDate(2026, 3, 1), An, qlonglong(42), qlonglong(700)});
  Kaynak.AppendRecord({qlonglong(2), QVariant(), QString(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(),
                       qlonglong(5)});
  // Negative values; a date set as a floating value (the field keeps its day).
  Kaynak.AppendRecord({qlonglong(3), -3, QStringLiteral("Ali"), QStringLiteral("x"), -0.5, QVariant(), QVariant(),
                       qlonglong(-1), qlonglong(-2)});
  Kaynak.Last();
  Kaynak.Edit();
  // The .25 is six in the morning. The target's GUN is a time stamp and would show that hour if
  // the source had not kept the bare day.
  Kaynak.FieldByName(QStringLiteral("GUN"))->SetAsFloat(46000.25);
  Kaynak.Post();

  // Called twice, so that the expected and the loaded table have the same structure. YOK and SALT
  // have no counterpart in the source.
  auto Hedef = [] {
    auto T = std::make_unique<TADMemTable>();
    for (auto [Ad, Tur] : {std::pair{"KOD", ftLargeint}, {"ADET", ftInteger}, {"ADI", ftWideString}, {"NOT", ftWideMemo},
                           {"TUTAR", ftFloat}, {"GUN", ftDateTime}, {"AN", ftDateTime}, {"SAYI", ftWideString},
                           {"BUYUK", ftSmallint}, {"YOK", ftWideString}, {"SALT", ftInteger}})
      T->FieldDefs().Add(QString::fromLatin1(Ad), Tur, Tur == ftWideString ? 100 : 0);
    T->CreateDataSet();
    T->FieldByName(QStringLiteral("SALT"))->ReadOnly = true;
    return T;
  };
  // The rows of a table, every field's value and text.
  auto Satirlar = [](TDataSet &T) {
    // Writes a null as <null> so that it differs from an empty text. It walks the table to its
    // end, so the caller must reposition before reading a current value.
    QStringList L;
    for (T.First(); !T.Eof(); T.Next()) {
      QStringList S;
      for (TField *F : T.Fields())
        S << F->FieldName() + QLatin1Char('=') + (F->IsNull() ? QStringLiteral("<null>") : F->AsVariant().toString());
      L << S.join(QLatin1Char(' '));
    }
    return L;
  };

  // What Append, SetAsVariant and Post store (the second row's KOD set in place).
  auto Beklenen = Hedef();
  for (Kaynak.First(); !Kaynak.Eof(); Kaynak.Next()) {
    Beklenen->Append();
    // YOK and SALT find no source field and stay null. The "99" for row 2 is written after the
    // copying, as the copied KOD would otherwise overwrite it.
    for (TField *F : Beklenen->Fields())
      if (TField *K = Kaynak.FindField(F->FieldName()); K && !F->ReadOnly)
        F->SetAsVariant(K->AsVariant());
    if (Kaynak.RecNo() == 2)
      Beklenen->FieldByName(QStringLiteral("KOD"))->SetAsString(QStringLiteral("99"));
    Beklenen->Post();
  }
  auto Yuklenen = Hedef();
  std::vector<QString> Olaylar;
  Yuklenen->BeforePost = [&](TDataSet *) { Olaylar.push_back(QStringLiteral("BeforePost")); };
  Yuklenen->AfterScroll = [&](TDataSet *) { Olaylar.push_back(QStringLiteral("AfterScroll")); };
  TDataSource Kaynak2;
  Kaynak2.SetDataSet(Yuklenen.get());
  int Degisim = 0;
  Kaynak2.OnDataChange = [&](TObject *, TField *) { ++Degisim; };
  {
    // The loader reads the record on which Kaynak stands at each Append, so the loop moves the
    // source and the loader adds to the target.
    TADMemTable::TRowLoader Y(*Yuklenen, Kaynak);
    for (Kaynak.First(); !Kaynak.Eof(); Kaynak.Next()) {
      if (Kaynak.RecNo() == 2)
        Y.Set(Yuklenen->FieldByName(QStringLiteral("KOD")), QStringLiteral("99"));
      Y.Append();
    }
    EXPECT_TRUE(Olaylar.empty());
    EXPECT_EQ(Degisim, 0);
    // Ends the silence: the table goes to its first record, which brings one AfterScroll, and the
    // controls are told.
    Y.Finish();
  }
  EXPECT_GE(Degisim, 1);
  EXPECT_EQ(Yuklenen->RecNo(), 1);
  // Has to be checked before Satirlar runs, since walking the table would add further AfterScroll
  // entries.
  EXPECT_EQ(Events(Olaylar), QStringList{QStringLiteral("AfterScroll")});
  EXPECT_EQ(Satirlar(*Yuklenen), Satirlar(*Beklenen));
  ASSERT_EQ(Yuklenen->RecordCount(), 3);
  // The time stamp went through the conversion as the Post's did (the field's own value).
  Yuklenen->First();
  Beklenen->First();
  // Compares the raw doubles of row 1, where the fraction below a millisecond would show; the
  // texts compared above need not reveal it.
  EXPECT_EQ(Yuklenen->FieldByName(QStringLiteral("AN"))->AsFloat(), Beklenen->FieldByName(QStringLiteral("AN"))->AsFloat());

  // A value that does not convert: the error of the field's setter (at Set) or of the Post
  // (at Append, the record not added); the next record loads.
  auto Hatali = std::make_unique<TADMemTable>();
  Hatali->FieldDefs().Add(QStringLiteral("KOD"), ftLargeint);
  // ADI is an integer here while the source holds names, so "Işık Ünal" of row 1 cannot convert.
  Hatali->FieldDefs().Add(QStringLiteral("ADI"), ftInteger);
  Hatali->CreateDataSet();
  TADMemTable::TRowLoader Y(*Hatali, Kaynak);
  Kaynak.First();
  // Set converts at once, so a bad value raises here and not at the Append.
  EXPECT_THROW(Y.Set(Hatali->FieldByName(QStringLiteral("KOD")), QStringLiteral("bir")), EFieldValueError);
  EXPECT_THROW(Y.Append(), EFieldValueError);
  EXPECT_EQ(Hatali->RecordCount(), 0);
  Kaynak.Next(); // an empty name: null
  Y.Append();
  Y.Finish();
  ASSERT_EQ(Hatali->RecordCount(), 1);
  // KOD is the 2 of the source's second row: neither the refused "bir" nor anything of the failed
  // first record was carried over.
  EXPECT_EQ(Hatali->FieldByName(QStringLiteral("KOD"))->AsLargeInt(), 2);
  EXPECT_TRUE(Hatali->FieldByName(QStringLiteral("ADI"))->IsNull());
}
