// The sort panel: the sortable fields of a real list query, the ORDER BY line of the
// choice (run on Firebird), the sort page, and the choice kept per form in the fixed
// records of FilterSort.Ini.
#include "dklib/controls/DkDBEditU.h"
#include "dklib/controls/filter/FR_FiltreSiralamaU.h"
#include "dklib/core/data/DkAdConnectionU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/general/DkGenelU.h"
#include "platform/db/Fields.h"
#include "platform/rtl/CodePage.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "testing/DkTestConnection.h"
#include "testing/HotelDatabase.h"
#include "testing/Screenshot.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

class TF_CariF : public TForm {
  Q_OBJECT
public:
  // The form owns the frame, so the raw pointer is never deleted here. The component name set
  // here, F_CariF, is not the key of the sort file: the tests below expect the class name,
  // TF_CariF, in the record.
  explicit TF_CariF(TComponent *AOwner = nullptr) : TForm(AOwner) {
    SetName(QStringLiteral("F_CariF"));
    Frame = new TFR_FiltreSiralama(this);
    Frame->SetName(QStringLiteral("FR_FilterSort1"));
    Frame->SetParent(this);
  }
  TFR_FiltreSiralama *Frame;
};

// Inherits the layout and even the component name F_CariF, so the class name is the only thing
// that sets it apart. A record of its own in the sort file therefore shows that the class name
// makes the key.
class TF_StokF : public TF_CariF {
  Q_OBJECT
public:
  using TF_CariF::TF_CariF;
};

class SortPanel : public ::testing::Test {
protected:
  void SetUp() override {
    Con = Testing::OpenConnection(Testing::HotelDatabase());
    // Two of the three rows share the ADI value Ali, so an order by ADI alone leaves them tied and
    // the second sort field has to decide.
    for (const char *Sql : {"INSERT INTO CARI (BLKODU, ADI, SOYADI) VALUES (1, 'Ali', 'Kaya')",
                            "INSERT INTO CARI (BLKODU, ADI, SOYADI) VALUES (2, 'Zeki', 'Arslan')",
                            "INSERT INTO CARI (BLKODU, ADI, SOYADI) VALUES (3, 'Ali', 'Demir')"})
      Con->ExecSQL(QString::fromUtf8(Sql));
    Query.SetConnection(Con.get());
    Query.SetTransaction(Con->Transaction());
    // The text is two lines long on purpose: an added ORDER BY line can then be seen in the line
    // count.
    Query.SQL()->SetText(QStringLiteral("SELECT * FROM CARI\nWHERE BLKODU > 0"));
    Query.Open();
  }
  // The list position is the row of the panel, 0 to 4. Combos and Checks must keep the same order,
  // because the saved record pairs the two lists by position.
  QList<TDkLangComboBox *> Combos(TFR_FiltreSiralama *F) {
    QList<TDkLangComboBox *> L;
    for (int I = 0; I < 5; ++I)
      L << F->ComboSIRA(I);
    return L;
  }
  QList<TCheckBox *> Checks(TFR_FiltreSiralama *F) {
    QList<TCheckBox *> L;
    for (int I = 0; I < 5; ++I)
      L << F->CheckTERS(I);
    return L;
  }
  // Picks the entry by field name, not by caption, so the combo must have been filled first. An
  // empty AField finds entry 0, "Yok", and so clears the row. A failed ASSERT_GE leaves only this
  // helper; the calling test goes on.
  void Choose(TFR_FiltreSiralama *F, int ARow, const QString &AField, bool ADesc) {
    const int I = F->ComboSIRA(ARow)->FieldList().IndexOf(AField);
    ASSERT_GE(I, 0) << AField.toStdString();
    F->ComboSIRA(ARow)->SetItemIndex(I);
    F->CheckTERS(ARow)->SetChecked(ADesc);
  }
  QString SortFile() { return Genel.IniDizini() + QStringLiteral("FilterSort.Ini"); }
  // A missing file and an empty one both give an empty array, so a test that needs the difference
  // has to ask QFile::exists as well.
  QByteArray SortBytes() {
    QFile F(SortFile());
    return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
  }
  // Declared before Query, which holds a plain pointer to it: members are destroyed in reverse
  // order, so the query goes before its connection.
  std::unique_ptr<TDkAdConnection> Con;
  TDkAdQuery Query;
  TDkGenelCmp Genel;
};

} // namespace

TEST_F(SortPanel, CombosOfferTheQueryFieldsAndTheChoiceRunsAsOrderBy) {
  TF_CariF Form;
  Genel.FFormSiralamaComboAktar(&Query, Combos(Form.Frame));
  TDkLangComboBox *C1 = Form.Frame->ComboSIRA(0);
  // "Yok" first with no field; then every field of the one table, sorted by caption.
  ASSERT_GT(C1->Items().Count(), 3);
  EXPECT_EQ(C1->Items().Get(0), QStringLiteral("Yok"));
  EXPECT_EQ(C1->FieldList().Get(0), QString());
  // The two lists run in parallel: the index of a caption is also the index of its field name, and
  // Choose relies on that.
  EXPECT_EQ(C1->Items().Count(), C1->FieldList().Count());
  EXPECT_GE(C1->FieldList().IndexOf(QStringLiteral("CARI.ADI")), 1);
  // With a single table the caption is just the origin; the table name in brackets appears only
  // when the query reads several tables.
  EXPECT_EQ(C1->Items().Get(C1->FieldList().IndexOf(QStringLiteral("CARI.ADI"))), QStringLiteral("CARI.ADI"));
  // Starts at 2 because each entry is compared with the one before it and entry 0, "Yok", stands
  // outside the sorting. The comparison ignores case.
  for (int I = 2; I < C1->Items().Count(); ++I)
    EXPECT_LE(C1->Items().Get(I - 1).toLower(), C1->Items().Get(I).toLower());
  EXPECT_EQ(Form.Frame->ComboSIRA(4)->FieldList().ToStringList(), C1->FieldList().ToStringList());

  // Each entry of Rows is a panel row, a field and the descending flag; Line is the expected text,
  // with its two blanks after ORDER BY. A field chosen again lower down is dropped, even with
  // another direction: SOYADI ascending in row 0 and descending in row 2 gives SOYADI once,
  // ascending. Empty rows are skipped without leaving a comma.
  struct TCase {
    const char *Name;
    QList<std::tuple<int, const char *, bool>> Rows;
    const char *Line;
  } Cases[] = {
      {"nothing chosen", {}, ""},
      {"two fields", {{0, "CARI.ADI", true}, {1, "CARI.SOYADI", false}}, "ORDER BY  CARI.ADI DESC, CARI.SOYADI"},
      {"a field twice", {{0, "CARI.SOYADI", false}, {2, "CARI.SOYADI", true}}, "ORDER BY  CARI.SOYADI"},
      {"a gap", {{1, "CARI.BLKODU", true}, {4, "CARI.ADI", false}}, "ORDER BY  CARI.BLKODU DESC, CARI.ADI"},
  };
  for (const TCase &C : Cases) {
    SCOPED_TRACE(C.Name);
    // All five rows are emptied first, otherwise the choice of the previous case would leak into
    // this one.
    for (int I = 0; I < 5; ++I)
      Choose(Form.Frame, I, QString(), false);
    for (const auto &[Row, Field, Desc] : C.Rows)
      Choose(Form.Frame, Row, QString::fromUtf8(Field), Desc);
    // Each case needs a fresh query, since the call below adds its line to the SQL text it is
    // given.
    TDkAdQuery Q;
    Q.SetConnection(Con.get());
    Q.SetTransaction(Con->Transaction());
    Q.SQL()->SetText(QStringLiteral("SELECT * FROM CARI\nWHERE BLKODU > 0"));
    EXPECT_EQ(TDkGenelCmp::FFormSiralamaSQLAktar(&Form, &Q, QString()), QString::fromUtf8(C.Line));
    // The base text has two lines. A non-empty expected line makes it three, while no choice must
    // leave the text as it was, without even a blank line.
    EXPECT_EQ(Q.SQL()->Count(), *C.Line ? 3 : 2);
    // Opening the query lets Firebird itself check the line; sorting may not change the number of
    // rows.
    Q.Open();
    EXPECT_EQ(Q.RecordCount(), 3);
  }
  // The two-field order on the rows: Zeki first, then the two Ali by surname.
  Choose(Form.Frame, 0, QStringLiteral("CARI.ADI"), true);
  Choose(Form.Frame, 1, QStringLiteral("CARI.SOYADI"), false);
  Choose(Form.Frame, 2, QString(), false);
  // The last case left CARI.ADI in row 4. Rows 0 and 1 have just been overwritten, but this one
  // has to be emptied by hand.
  Choose(Form.Frame, 4, QString(), false);
  // The query is closed while its text changes and opened again, so that the rows are read in the
  // new order.
  Query.Close();
  TDkGenelCmp::FFormSiralamaSQLAktar(&Form, &Query, QString());
  Query.Open();
  QStringList Names;
  for (Query.First(); !Query.Eof(); Query.Next())
    Names << Query.FieldByName(QStringLiteral("ADI"))->AsString() + QLatin1Char(' ') +
                 Query.FieldByName(QStringLiteral("SOYADI"))->AsString();
  EXPECT_EQ(Names, QStringList({"Zeki Arslan", "Ali Demir", "Ali Kaya"}));
}

// Here there is no frame: the controls belong to the form and are found by prefix plus fixed name.
// Those names count from 1, so X_ComboSIRA1 is the control of row 0.
TEST_F(SortPanel, ControlsOnTheFormItselfWithAPrefix) {
  TForm Form;
  auto *Combo = new TDkLangComboBox(&Form);
  Combo->SetName(QStringLiteral("X_ComboSIRA1"));
  auto *Check = new TCheckBox(&Form);
  Check->SetName(QStringLiteral("X_CheckTERS1"));
  Genel.FFormSiralamaComboAktar(&Query, {Combo});
  Combo->SetItemIndex(Combo->FieldList().IndexOf(QStringLiteral("CARI.ADI")));
  Check->SetChecked(true);
  // Without a query the line is only returned and no SQL text is touched.
  EXPECT_EQ(TDkGenelCmp::FFormSiralamaSQLAktar(&Form, nullptr, QStringLiteral("X_")),
            QStringLiteral("ORDER BY  CARI.ADI DESC"));
  // Without the first combo of the prefix there is no line.
  EXPECT_EQ(TDkGenelCmp::FFormSiralamaSQLAktar(&Form, nullptr, QString()), QString());
}

TEST_F(SortPanel, TwoTablesNameTheTableAndCustomFieldsTheirTitle) {
  // The number at the end of a custom column is the key of its definition: OZELALANTANIM_10
  // belongs to the row with BLKODU 10, titled "Vergi Notu". No row 99 is inserted, so the other
  // column stays without a title.
  for (const char *Sql : {
           "CREATE TABLE T_OZEL (BLKODU BIGINT, OZELALANTANIM_10 VARCHAR(10), OZELALANTANIM_99 VARCHAR(10), "
           "NOTLAR BLOB SUB_TYPE TEXT, RESIM BLOB)",
           "INSERT INTO OZELALANGRUP (BLKODU, MODUL, BASLIK, AKTIF, SIRALAMA) VALUES (1, 'CARI', 'Ek', 1, 1)",
           "INSERT INTO OZELALANTANIM (BLKODU, BLGRUPKODU, BASLIK, VERITIPI, UZUNLUK) VALUES (10, 1, 'Vergi Notu', 1, 40)",
       })
    Con->ExecSQL(QString::fromUtf8(Sql));
  TDkAdQuery Custom;
  Custom.SetConnection(Con.get());
  Custom.SetTransaction(Con->Transaction());
  Custom.SQL()->SetText(QStringLiteral("SELECT BLKODU, BASLIK FROM OZELALANTANIM"));
  Custom.Open();
  TDkAdQuery Q;
  Q.SetConnection(Con.get());
  Q.SetTransaction(Con->Transaction());
  // Six columns go in and three are offered: the two blobs and the constant SABIT drop out. T_OZEL
  // has no rows, which does not matter, as only the field descriptions are used.
  Q.SQL()->SetText(QStringLiteral("SELECT C.ADI, T.OZELALANTANIM_10, T.OZELALANTANIM_99, T.NOTLAR, T.RESIM, 1 AS SABIT "
                                  "FROM CARI C LEFT JOIN T_OZEL T ON T.BLKODU = C.BLKODU WHERE C.BLKODU > 0"));
  Q.Open();
  TDkLangComboBox Combo;
  // Without the custom-field query the origin shows.
  Genel.FFormSiralamaComboAktar(&Q, {&Combo});
  EXPECT_EQ(Combo.Items().ToStringList(), QStringList({"Yok", "CARI.ADI (CARI)", "T_OZEL.OZELALANTANIM_10 (T_OZEL)",
                                                        "T_OZEL.OZELALANTANIM_99 (T_OZEL)"}));
  // With it a custom field shows its title; one without a definition keeps the origin.
  // Blobs and fields without an origin are not offered.
  Genel.OzelAlanQuery = &Custom;
  Genel.FFormSiralamaComboAktar(&Q, {&Combo});
  // Genel belongs to the fixture and outlives the local Custom, so the pointer is taken back
  // before the query goes.
  Genel.OzelAlanQuery = nullptr;
  EXPECT_EQ(Combo.Items().ToStringList(),
            QStringList({"Yok", "CARI.ADI (CARI)", "T_OZEL.OZELALANTANIM_99 (T_OZEL)", "Vergi Notu"}));
  // The title also changes the sorting: "Vergi Notu" moves behind the T_OZEL caption, and its
  // field name has to move with it to index 3.
  EXPECT_EQ(Combo.FieldList().ToStringList(),
            QStringList({"", "CARI.ADI", "T_OZEL.OZELALANTANIM_99", "T_OZEL.OZELALANTANIM_10"}));
}

TEST_F(SortPanel, FilterSortIniKeepsOneFixedRecordPerForm) {
  TF_CariF Cari;
  TF_StokF Stok;
  Genel.FFormSiralamaComboAktar(&Query, Combos(Cari.Frame));
  Genel.FFormSiralamaComboAktar(&Query, Combos(Stok.Frame));
  // No record yet: item 0 everywhere, every check cleared; the file is made empty.
  Cari.Frame->ComboSIRA(2)->SetItemIndex(3);
  // These marks are set so that the load has something to clear; on untouched controls the checks
  // below would prove nothing.
  Cari.Frame->CheckTERS(4)->SetChecked(true);
  Genel.FFormSiralamaYukle(&Cari, Combos(Cari.Frame), Checks(Cari.Frame), QString());
  for (int I = 0; I < 5; ++I) {
    EXPECT_EQ(Cari.Frame->ComboSIRA(I)->ItemIndex(), 0);
    EXPECT_FALSE(Cari.Frame->CheckTERS(I)->Checked());
  }
  // Asked separately, because SortBytes would be empty for a missing file too.
  ASSERT_TRUE(QFile::exists(SortFile()));
  EXPECT_EQ(SortBytes().size(), 0);

  Choose(Cari.Frame, 0, QStringLiteral("CARI.ADI"), true);
  Choose(Cari.Frame, 1, QStringLiteral("CARI.SOYADI"), false);
  Choose(Cari.Frame, 4, QStringLiteral("CARI.BLKODU"), true);
  // Saved through the frame: the key is the frame's form.
  Genel.FFormSiralamaKaydet(Cari.Frame, Combos(Cari.Frame), Checks(Cari.Frame), QString());
  QByteArray B = SortBytes();
  // A record is a key of 1 + 30 bytes, five fields of 1 + 100 bytes and five check bytes: 31 + 505
  // + 5 = 541. The first byte of each string is its length and the text follows, so the fields
  // start at 31, 132 and so on up to 435, and the checks at 536.
  ASSERT_EQ(B.size(), 541);
  EXPECT_EQ(int(B[0]), 8);
  EXPECT_EQ(B.mid(1, 8), QByteArray("TF_CariF"));
  EXPECT_EQ(int(B[31]), 8);
  EXPECT_EQ(B.mid(32, 8), QByteArray("CARI.ADI"));
  EXPECT_EQ(B.mid(133, int(B[132])), QByteArray("CARI.SOYADI"));
  EXPECT_EQ(int(B[234]), 0);
  EXPECT_EQ(B.mid(436, int(B[435])), QByteArray("CARI.BLKODU"));
  // One byte per check, set for rows 0 and 4. The explicit length 5 is needed because the literal
  // contains zero bytes, at which the array would otherwise end.
  EXPECT_EQ(B.mid(536, 5), QByteArray("\x01\x00\x00\x00\x01", 5));

  // The second close rewrites the same record.
  Cari.Frame->CheckTERS(0)->SetChecked(false);
  // This time the form itself is passed instead of its frame. Both must lead to the same key, or
  // the file would grow to 1082 bytes.
  Genel.FFormSiralamaKaydet(&Cari, Combos(Cari.Frame), Checks(Cari.Frame), QString());
  B = SortBytes();
  ASSERT_EQ(B.size(), 541);
  EXPECT_EQ(B.mid(536, 5), QByteArray("\x00\x00\x00\x00\x01", 5));
  // Another form appends its own record; a prefix makes another key.
  Genel.FFormSiralamaKaydet(&Stok, Combos(Stok.Frame), Checks(Stok.Frame), QString());
  Genel.FFormSiralamaKaydet(&Stok, Combos(Stok.Frame), Checks(Stok.Frame), QStringLiteral("P2"));
  B = SortBytes();
  // The record of the first form stays in front, so the new ones start at 541 and at 2 * 541 =
  // 1082.
  ASSERT_EQ(B.size(), 3 * 541);
  EXPECT_EQ(B.mid(541 + 1, int(B[541])), QByteArray("TF_StokF"));
  EXPECT_EQ(B.mid(1082 + 1, int(B[1082])), QByteArray("P2TF_StokF"));

  // Loading restores the choice.
  for (int I = 0; I < 5; ++I)
    Choose(Cari.Frame, I, QString(), true);
  // Every row was emptied and every check set just before, so each value found below must come
  // from the file. The right record has to be picked by key from the three.
  Genel.FFormSiralamaYukle(&Cari, Combos(Cari.Frame), Checks(Cari.Frame), QString());
  EXPECT_EQ(Cari.Frame->ComboSIRA(0)->GetValue(), QStringLiteral("CARI.ADI"));
  EXPECT_EQ(Cari.Frame->ComboSIRA(1)->GetValue(), QStringLiteral("CARI.SOYADI"));
  // An empty stored field matches the empty name of entry 0, so a row without a choice comes back
  // as "Yok".
  EXPECT_EQ(Cari.Frame->ComboSIRA(2)->ItemIndex(), 0);
  EXPECT_EQ(Cari.Frame->ComboSIRA(4)->GetValue(), QStringLiteral("CARI.BLKODU"));
  EXPECT_FALSE(Cari.Frame->CheckTERS(0)->Checked());
  EXPECT_TRUE(Cari.Frame->CheckTERS(4)->Checked());

  // A stored field the query no longer has leaves its combo without a selection.
  Cari.Frame->ComboSIRA(1)->FieldList().Put(Cari.Frame->ComboSIRA(1)->FieldList().IndexOf(QStringLiteral("CARI.SOYADI")),
                                            QStringLiteral("CARI.SOYADI2"));
  Genel.FFormSiralamaYukle(&Cari, Combos(Cari.Frame), Checks(Cari.Frame), QString());
  // The value -1 differs from 0 here: 0 would mean that "Yok" had been chosen.
  EXPECT_EQ(Cari.Frame->ComboSIRA(1)->ItemIndex(), -1);
}

TEST_F(SortPanel, LongKeysAndTurkishFieldsAreFoundAgain) {
  TF_CariF Form;
  TDkLangComboBox *C = Form.Frame->ComboSIRA(0);
  // Both lists are filled by hand, in step, without a query. The other four combos stay empty and
  // must still be saved and loaded without trouble.
  C->Items().Assign(QStringList({"Yok", "Müşteri Şubesi"}));
  C->FieldList().Assign(QStringList({"", QString::fromUtf8("CARİ.ŞUBE_ĞÜ")}));
  C->SetItemIndex(1);
  // The prefix alone has 38 characters. Cut to 30, the key holds none of the class name.
  const QString Prefix = QStringLiteral("UzunBirÖnEkİleKırkKarakterAşanAnahtar_");
  Genel.FFormSiralamaKaydet(&Form, Combos(Form.Frame), Checks(Form.Frame), Prefix);
  // The second save has to cut the key in the same way before it searches. Comparing the full key
  // with the stored 30 characters would never match and would append a second record.
  Genel.FFormSiralamaKaydet(&Form, Combos(Form.Frame), Checks(Form.Frame), Prefix);
  const QByteArray B = SortBytes();
  ASSERT_EQ(B.size(), 541);
  EXPECT_EQ(int(B[0]), 30);
  // Windows-1254, one byte per letter.
  EXPECT_EQ(B.mid(32, int(B[31])), StringToCp1254(QString::fromUtf8("CARİ.ŞUBE_ĞÜ")));
  C->SetItemIndex(0);
  Genel.FFormSiralamaYukle(&Form, Combos(Form.Frame), Checks(Form.Frame), Prefix);
  // The stored bytes must turn back into the same Turkish letters, since the entry is found again
  // by comparing field names.
  EXPECT_EQ(C->ItemIndex(), 1);
}

TEST_F(SortPanel, AFileThatCannotBeReadOrWrittenRaisesInOutError) {
  TF_CariF Form;
  // A folder in the file's place.
  ASSERT_TRUE(QDir().mkpath(SortFile()));
  // Saving and loading must both report the failure to the caller instead of quietly losing the
  // choice.
  EXPECT_THROW(Genel.FFormSiralamaKaydet(&Form, Combos(Form.Frame), Checks(Form.Frame), QString()), EInOutError);
  EXPECT_THROW(Genel.FFormSiralamaYukle(&Form, Combos(Form.Frame), Checks(Form.Frame), QString()), EInOutError);
}

TEST_F(SortPanel, SortPageHoldsTheFrameAndEnterReachesTheKeyHandler) {
  TForm Form;
  Form.resize(400, 260);
  auto *Pages = new TPageControl(&Form);
  Pages->SetParent(&Form);
  Pages->SetAlign(alClient);
  // A page that is already there, so that index 0 has to put the new page in front of it.
  auto *First = new TTabSheet(&Form);
  First->SetCaption(QStringLiteral("Filtre"));
  First->SetPageControl(Pages);
  QStringList Keys;
  TTabSheet *Sheet = Genel.CreateFilterSortPage(Pages, 0, [&Keys](TObject *Sender, QChar &Key) {
    Keys << dynamic_cast<TComponent *>(Sender)->Name() + QLatin1Char(':') + QString::number(Key.unicode());
  });
  ASSERT_NE(Sheet, nullptr);
  EXPECT_EQ(Sheet->Name(), QStringLiteral("TabSIRA"));
  EXPECT_EQ(Sheet->Caption(), QStringLiteral("Sıralama"));
  EXPECT_EQ(Sheet->PageIndex(), 0);
  EXPECT_EQ(Sheet->Owner(), &Form);
  // The frame is found through the form, not through the page, so it has to be owned by the form.
  // The name is the same one that TF_CariF gives its frame.
  auto *Frame = dynamic_cast<TFR_FiltreSiralama *>(Form.FindComponent(QStringLiteral("FR_FilterSort1")));
  ASSERT_NE(Frame, nullptr);
  EXPECT_EQ(Frame->Align(), alTop);
  Genel.FFormSiralamaComboAktar(&Query, Combos(Frame));
  Choose(Frame, 0, QStringLiteral("CARI.ADI"), true);
  // Row 3 has no choice, yet its drop-down handler must be in place already.
  EXPECT_TRUE(bool(Frame->ComboSIRA(3)->OnDropDown));
  Form.Show();
  Pages->SetActivePage(Sheet);
  QTest::keyClick(Frame->ComboSIRA(2), Qt::Key_Return);
  QTest::keyClick(Frame->CheckTERS(1), Qt::Key_Return);
  // The handler receives the control that had the key, with the carriage return code 13. Rows
  // count from 0 and names from 1, so row 2 reports ComboSIRA3 and row 1 reports CheckTERS2.
  EXPECT_EQ(Keys, QStringList({"ComboSIRA3:13", "CheckTERS2:13"}));
  Testing::SaveScreenshot(Form.grab(), QStringLiteral("SortPage.png"));
}

#include "SortPanelTest.moc"
