// The fillers of combo boxes, value lists, multi-choice edits, string lists, pick lists and
// the user-name combos, on queries of a real Firebird database (AnyDAC and IBX), and the
// chosen-list field edited through the two-list dialog.
#include "dklib/controls/DkDualListBoxU.h"
#include "dklib/controls/DkDualListDialogU.h"
#include "dklib/controls/DkEditU.h"
#include "dklib/core/data/DkAdConnectionU.h"
#include "dklib/core/data/DkMemoryDataU.h"
#include "dklib/core/general/DkGenelU.h"
#include "platform/db/Fields.h"
#include "platform/db/IBDatabase.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/CheckLst.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/StdCtrls.h"
#include "testing/DkTestConnection.h"
#include "testing/EventLoop.h"
#include "testing/HotelDatabase.h"

#include <QApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A multi-choice edit with no behaviour of its own.
class TPlainLangEdit : public TDkLangEditBase {
public:
  TPlainLangEdit() : TDkLangEditBase(nullptr, false) {}

protected:
  // The hooks stay empty because the tests read just the item and value lists that the fillers
  // write.
  void AfterClearSelection() override {}
  void AfterChecksChanged() override {}
};

// Column 0 is the text and column 1 the key; the fixed order lets the tests compare whole lists.
const QString CTwoColumns = QStringLiteral("SELECT ADI, BLKODU FROM CARI WHERE BLKODU > 0 ORDER BY BLKODU");
const QString COneColumn = QStringLiteral("SELECT ADI FROM CARI WHERE BLKODU > 0 ORDER BY BLKODU");

class ComboFill : public ::testing::Test {
protected:
  void SetUp() override {
    Path = Testing::HotelDatabase();
    Con = Testing::OpenConnection(Path);
    // The doubled quote is SQL's escape for one apostrophe, so the row holds O'Brien and shows
    // that fillers pass such names through unchanged.
    for (const char *Sql : {"INSERT INTO CARI (BLKODU, ADI) VALUES (1, 'Ayşe')",
                            "INSERT INTO CARI (BLKODU, ADI) VALUES (2, 'Mehmet')",
                            "INSERT INTO CARI (BLKODU, ADI) VALUES (3, 'O''Brien')"})
      Con->ExecSQL(QString::fromUtf8(Sql));
    // OpenIB reads through a second connection, and Firebird shows it these rows once they are
    // committed.
    Con->Commit();
  }
  std::unique_ptr<TIBDatabase> OpenIB() {
    auto Db = std::make_unique<TIBDatabase>();
    Db->DatabaseName = Path;
    Db->Params()->Add(QStringLiteral("user_name=") + Testing::CUser);
    Db->Params()->Add(QStringLiteral("password=") + Testing::CPassword);
    // The client character set has to be UTF-8 for the ş of Ayşe to arrive intact.
    Db->Params()->Add(QStringLiteral("lc_ctype=UTF8"));
    Db->LoginPrompt = false;
    // The transaction is created with the database as its owner, so it needs no separate holder
    // after the return.
    auto *Trs = new TIBTransaction(Db.get());
    Trs->SetDefaultDatabase(Db.get());
    Db->SetDefaultTransaction(Trs);
    Db->Open();
    return Db;
  }
  QString Path;
  std::unique_ptr<TDkAdConnection> Con;
  TDkGenelCmp Genel;
};

} // namespace

TEST_F(ComboFill, CombosTakeColumnZeroAndTheValueListColumnOne) {
  TComboBox Combo;
  Combo.Items().Add(QStringLiteral("eski"));
  TStringList Values;
  Values.Add(QStringLiteral("eski"));
  // The old entry must disappear from both lists, and the blank is added to both, so that index 2
  // still pairs Mehmet with 2.
  Genel.ComboVeriAktar(Con.get(), CTwoColumns, {&Combo}, true, &Values);
  EXPECT_EQ(Combo.Items().ToStringList(), QStringList({" ", "Ayşe", "Mehmet", "O'Brien"}));
  EXPECT_EQ(Values.ToStringList(), QStringList({" ", "1", "2", "3"}));

  // Two combos without a blank and without values, on the IBX database.
  auto Db = OpenIB();
  TComboBox A, B;
  // The null between A and B must be skipped without stopping the filling of B.
  Genel.ComboVeriAktarIB(Db.get(), CTwoColumns, {&A, nullptr, &B}, false, nullptr);
  EXPECT_EQ(A.Items().ToStringList(), QStringList({"Ayşe", "Mehmet", "O'Brien"}));
  EXPECT_EQ(B.Items().ToStringList(), A.Items().ToStringList());

  // A bad statement reaches the caller; the lists are left cleared.
  EXPECT_THROW(Genel.ComboVeriAktar(Con.get(), QStringLiteral("SELECT NOPE FROM CARI"), {&Combo}, true, &Values),
               Exception);
  // The failed call had asked for a blank entry as well, yet not even that is left behind.
  EXPECT_EQ(Combo.Items().Count(), 0);
  EXPECT_EQ(Values.Count(), 0);
}

TEST_F(ComboFill, MultiChoiceEditsTakeItemsAndValues) {
  TPlainLangEdit E1, E2;
  E1.DK_Items().Add(QStringLiteral("eski"));
  // One column: the text is the value too.
  Genel.ComboVeriAktarB(Con.get(), COneColumn, {&E1, &E2});
  EXPECT_EQ(E1.DK_Items().ToStringList(), QStringList({"Ayşe", "Mehmet", "O'Brien"}));
  EXPECT_EQ(E1.DK_Values().ToStringList(), E1.DK_Items().ToStringList());
  EXPECT_EQ(E2.DK_Values().ToStringList(), E1.DK_Items().ToStringList());

  Genel.ComboVeriAktarC(Con.get(), CTwoColumns, {&E1}, true);
  // The blank entry of these edits is an empty string, unlike the single space the combos get.
  EXPECT_EQ(E1.DK_Items().ToStringList(), QStringList({"", "Ayşe", "Mehmet", "O'Brien"}));
  EXPECT_EQ(E1.DK_Values().ToStringList(), QStringList({"", "1", "2", "3"}));
  auto Db = OpenIB();
  // E2 still holds names as values from the one-column call, so this also shows that a refill
  // replaces them.
  Genel.ComboVeriAktarC(Db.get(), CTwoColumns, {&E2}, false);
  EXPECT_EQ(E2.DK_Values().ToStringList(), QStringList({"1", "2", "3"}));
}

TEST_F(ComboFill, StringListsTakeTheirColumnAndPickListsColumnZero) {
  TStringList L1, L2, L3;
  L3.Add(QStringLiteral("eski"));
  // Each list takes the column of its own position; the query has two columns, so L3 is cleared
  // and gets nothing.
  Genel.StringsVeriAktar(Con.get(), CTwoColumns, {&L1, &L2, &L3}, false);
  EXPECT_EQ(L1.ToStringList(), QStringList({"Ayşe", "Mehmet", "O'Brien"}));
  EXPECT_EQ(L2.ToStringList(), QStringList({"1", "2", "3"}));
  EXPECT_EQ(L3.Count(), 0);
  auto Db = OpenIB();
  Genel.StringsVeriAktar(Db.get(), CTwoColumns, {&L1, &L2, &L3}, true);
  EXPECT_EQ(L2.ToStringList(), QStringList({"", "1", "2", "3"}));
  // The blank does not depend on a column: L3 has no column to read and still receives it.
  EXPECT_EQ(L3.ToStringList(), QStringList({""}));

  TDBGrid Grid;
  TColumn *Col = Grid.Columns().Add();
  Col->PickList().Add(QStringLiteral("eski"));
  Genel.PickListVeriAktar(Con.get(), CTwoColumns, Col);
  EXPECT_EQ(Col->PickList().ToStringList(), QStringList({"Ayşe", "Mehmet", "O'Brien"}));
  // A numeric column in position 0 arrives as text, and the filter leaves 2 and 3 of the three
  // rows.
  Genel.PickListVeriAktarIB(Db.get(), QStringLiteral("SELECT BLKODU FROM CARI WHERE BLKODU > 1"), Col);
  EXPECT_EQ(Col->PickList().ToStringList(), QStringList({"2", "3"}));
}

TEST_F(ComboFill, UserNameCombos) {
  TComboBox Empty, Full;
  // This local object hides the fixture's member of the same name for the rest of the test.
  TDkZenvaraGenelCmp Genel;
  Genel.Server_UserList->Add(QStringLiteral("zeynep"));
  Genel.Server_UserList->Add(QStringLiteral("ali"));
  // The database user is trimmed and placed right after the blank, and an empty name adds no
  // entry. The server users, added as zeynep and ali, are expected in the order ali, zeynep.
  struct TCase {
    const char *DbUser;
    QStringList WithUsers, WithoutUsers;
  } Cases[] = {
      {"", {" ", "ali", "zeynep"}, {" "}},
      {"  SYSDBA ", {" ", "SYSDBA", "ali", "zeynep"}, {" ", "SYSDBA"}},
  };
  for (const TCase &C : Cases) {
    SCOPED_TRACE(C.DbUser);
    Genel.DBUserName = QString::fromUtf8(C.DbUser);
    Genel.Server_UserList->Clear();
    Genel.PersonelComboYukle({&Empty});
    EXPECT_EQ(Empty.Items().ToStringList(), C.WithoutUsers);
    Genel.Server_UserList->Add(QStringLiteral("zeynep"));
    Genel.Server_UserList->Add(QStringLiteral("ali"));
    // The null entry must be passed over and the combo after it still filled.
    Genel.PersonelComboYukle({nullptr, &Full});
    EXPECT_EQ(Full.Items().ToStringList(), C.WithUsers);
  }
}

namespace {

// Runs ADo while the two-list form shows modally (what the user does there).
void WhileShown(const std::function<void(TDkDualListBoxF *)> &ADo) {
  // Call this before the code that opens the dialog: the timer then fires inside the dialog's own
  // event loop. ADo is copied because this function has returned by that time.
  QTimer::singleShot(0, [ADo] {
    TDkDualListBoxF *F = nullptr;
    Testing::WaitFor([&] {
      F = qobject_cast<TDkDualListBoxF *>(QApplication::activeModalWidget());
      return F && F->isVisible();
    });
    // If another modal window came up instead, it is closed, so that the test fails on its checks
    // and does not hang.
    if (F)
      ADo(F);
    else if (QWidget *W = QApplication::activeModalWidget())
      W->close();
  });
}

QStringList Lines(TListBox *AList) {
  QStringList L;
  for (int I = 0; I < AList->count(); ++I)
    L << AList->item(I)->text();
  return L;
}

} // namespace

TEST_F(ComboFill, DualListKeepsTheChosenEntriesInTheFieldOrItsPart) {
  TDkMemoryData Ds;
  TField *F = CreateFieldOfType(ftMemo, &Ds).release();
  F->SetFieldName(QStringLiteral("ALANLAR"));
  F->SetDataSet(&Ds);
  Ds.Open();
  Ds.Append();
  // Each chosen entry is stored with a bar after it, the last one too.
  F->SetAsString(QStringLiteral("A|B|"));
  Ds.Post();
  TStringList Source;
  Source.Assign(QStringList({"A", "B", "C"}));

  // Confirmed without a change: C on offer, A and B chosen, the same text stored.
  QStringList Offered, Chosen;
  QString Title;
  // Capturing the locals by reference works because DualListAyarla returns after the dialog has
  // closed.
  WhileShown([&](TDkDualListBoxF *Form) {
    Offered = Lines(Form->ListBox1);
    Chosen = Lines(Form->ListBox2);
    Title = Form->Label1->Caption() + QLatin1Char('/') + Form->Label2->Caption() + QLatin1Char('/') +
            Form->OkBtn->Caption() + QLatin1Char('/') + Form->CancelBtn->Caption();
    Form->OkBtn->click();
  });
  Genel.DualListAyarla(&Source, F, QString(), QStringLiteral("Alanlar"), QStringLiteral("Mevcut"),
                       QStringLiteral("Seçilen"));
  EXPECT_EQ(Offered, QStringList({"C"}));
  EXPECT_EQ(Chosen, QStringList({"A", "B"}));
  EXPECT_EQ(Title, QStringLiteral("Mevcut/Seçilen/Tamam/İptal"));
  // Confirming puts the dataset in edit state even though the text is the same, and posting is
  // left to the caller.
  EXPECT_EQ(Ds.State(), dsEdit);
  EXPECT_EQ(F->AsString(), QStringLiteral("A|B|"));
  // Posting returns the dataset to browsing; otherwise the dsBrowse check after the cancelled
  // dialog would prove nothing.
  Ds.Post();

  // Cancelled after moving everything: nothing changes, the dataset stays browsing.
  WhileShown([](TDkDualListBoxF *Form) {
    // Everything is moved to the chosen side first, so a dialog that wrote before OK would change
    // the stored text.
    Form->IncAllBtn->click();
    Form->CancelBtn->click();
  });
  Genel.DualListAyarla(&Source, F, QString(), QString(), QString(), QString());
  EXPECT_EQ(Ds.State(), dsBrowse);
  EXPECT_EQ(F->AsString(), QStringLiteral("A|B|"));

  // A named part: C added to the part, the rest of the field kept.
  Ds.Edit();
  F->SetAsString(QString());
  Ds.Post();
  TDkGenelCmp::BlobSetPart(F, QStringLiteral("KOLON"), QStringLiteral("B|"));
  // A second part in the same field shows whether writing KOLON disturbs its neighbours.
  TDkGenelCmp::BlobSetPart(F, QStringLiteral("DIGER"), QStringLiteral("x"));
  Ds.Post();
  WhileShown([](TDkDualListBoxF *Form) {
    // With B already in the part, C is among the entries on offer; its row is looked up by text,
    // so the test does not depend on its position.
    Form->ListBox1->setCurrentRow(Lines(Form->ListBox1).indexOf(QStringLiteral("C")));
    Form->ListBox1->item(Lines(Form->ListBox1).indexOf(QStringLiteral("C")))->setSelected(true);
    Form->IncBtn->click();
    Form->OkBtn->click();
  });
  Genel.DualListAyarla(&Source, F, QStringLiteral("KOLON"), QString(), QString(), QString());
  // The new entry goes behind the one already there: B| becomes B|C|.
  EXPECT_EQ(TDkGenelCmp::BlobGetPart(F, QStringLiteral("KOLON")), QStringLiteral("B|C|"));
  EXPECT_EQ(TDkGenelCmp::BlobGetPart(F, QStringLiteral("DIGER")), QStringLiteral("x"));
}
