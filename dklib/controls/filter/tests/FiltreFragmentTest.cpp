// The WHERE fragments of the filter controls: each case as the control writes it, and run
// after the list form's base statement on a Firebird database through both query
// components; the dialect forms for MS SQL Server as text; the group test; the criteria
// objects.
#include "FiltreTestDb.h"

#include "dklib/controls/filter/DkFiltreCalcEditU.h"
#include "dklib/controls/filter/DkFiltreCheckBoxU.h"
#include "dklib/controls/filter/DkFiltreComboBoxU.h"
#include "dklib/controls/filter/DkFiltreCustomU.h"
#include "dklib/controls/filter/DkFiltreDateEditU.h"
#include "dklib/controls/filter/DkFiltreEditU.h"
#include "dklib/controls/filter/DkFiltreLangComboU.h"
#include "dklib/controls/filter/DkFiltreLangEditU.h"
#include "dklib/controls/filter/DkFiltreMultiEditU.h"
#include "dklib/controls/filter/DkFiltreRadioGroupU.h"
#include "dklib/controls/filter/DkFiltreTimeEditU.h"
#include "dklib/core/data/DkTranslateSQL.h"
#include "platform/rtl/DateTime.h"

#include <functional>

using namespace DkFiltre;
namespace {
// TEST_F takes the fixture's class name as the suite name, so this empty class makes the database
// tests appear as FiltreDb while the set-up and the Keys helpers come from the base. The unnamed
// namespace keeps the name local to this source file.
class FiltreDb : public FiltreTest::TFiltreDb {};
} // namespace

namespace {

const QChar Comma = QLatin1Char(',');

// Builds a fresh text edit per call, so no setting leaks from one case into the next. AUpper
// matters even for plain comparisons: with the default sutVTSART the value is followed by an extra
// blank (ADI<>'ab' and then two spaces before AND), while sutYok writes none. That is why most
// text cases pass sutYok explicitly.
QString Edit(const QString &AField, const QString &AText, TFilterType AType, TDKFSQLUpperType AUpper = sutVTSART,
             DkEdit::TDkFFieldType AFieldType = DkEdit::FtString) {
  TDkFiltreEdit E;
  E.SetF_FieldName(AField);
  E.SetText(AText);
  E.SetF_FilterType(AType);
  E.SetF_UpperType(AUpper);
  E.SetF_FieldType(AFieldType);
  return E.GetFilterCode();
}

// A date edit on F with 1 March 2024, optionally linked to a time edit showing ATime.
QString DateCode(TDateFilterType AType, double ATime = -1, DkGenel::TDatabaseType ADb = DkGenel::dbtFirebird,
                 DkGenel::TFiltreDateType AFieldType = DkGenel::dtTimeStamp) {
  // The date edit is given the address of the time edit, so T has to be declared at function level
  // and still exist when GetFilterCode runs; moving it into the if block would leave a dangling
  // pointer.
  TDkFiltreDateEdit D;
  TDkFiltreTimeEdit T;
  D.SetF_FieldName(QStringLiteral("F"));
  D.SetF_FilterType(AType);
  D.SetF_FieldType(AFieldType);
  D.SetDatabaseType(ADb);
  D.SetDate(EncodeDate(2024, 3, 1));
  // Times are fractions of a day, so 0 is midnight and counts as a real time to link. A negative
  // ATime is the sign for "no time edit", and then the field is compared by day or as it stands,
  // depending on AFieldType.
  if (ATime >= 0) {
    T.SetTime(ATime);
    D.SetF_DkFltTimeEdit(&T);
  }
  return D.GetFilterCode();
}

// The value is set even for the null and empty tests. Zero counts as no value for a comparison
// such as dftEsit, but dftEmpty still writes its COALESCE condition with it.
QString CalcCode(double AValue, TDateFilterType AType) {
  TDkFiltreCalcEdit C;
  C.SetF_FieldName(QStringLiteral("F"));
  C.SetF_FilterType(AType);
  C.SetValue(AValue);
  return C.GetFilterCode();
}

QString ValueCombo(const QString &AValue, TDateFilterType AType) {
  TDkFiltreLangCombo C;
  C.SetF_FieldName(QStringLiteral("F"));
  C.SetF_FilterType(AType);
  // The caption must not be blank: a chosen item with a blank caption yields no fragment, whatever
  // its value. Caption and value belong together by position, so index 0 picks AValue.
  C.Items().Add(QStringLiteral("Seçilen"));
  C.Values().Add(AValue);
  C.SetItemIndex(0);
  return C.GetFilterCode();
}

// AField may be a plain name or a finished expression. A plain F is written between #005 marks,
// which the Firebird translation turns into CAST(F AS TIME); an expression that already holds the
// cast is written unchanged.
QString TimeCode(double ATime, TDateFilterType AType, const QString &AField = QStringLiteral("F")) {
  TDkFiltreTimeEdit T;
  T.SetF_FieldName(AField);
  T.SetF_FilterType(AType);
  T.SetTime(ATime);
  return T.GetFilterCode();
}

// A multi-choice edit on F with AItems items valued 1 ... AItems.
QString LangEditCode(int AItems, const QString &AChecked, bool AAll, TDkFiltreLangEditSQLOperator AOperator,
                     DkEdit::TDkFFieldType AType = DkEdit::ftInteger,
                     TDkFiltreLangEditSQLCompare ACompare = lngEdCmpOR) {
  // AChecked is the checked values as one comma-separated text, in the form they take in SQL: 1,3
  // for integers but '2','5' with the quotes for strings. With AAll the fragment covers the whole
  // item list even though nothing is checked.
  TDkFiltreLangEdit E(nullptr, false);
  E.SetDK_FieldName(QStringLiteral("F"));
  E.SetDK_FieldType(AType);
  TStringList Items, Values;
  // Counting from 1 makes the values match the integers used by the expected fragments: three
  // items give IN(1,2,3). Items and Values are filled in step because they are paired by position.
  for (int I = 1; I <= AItems; ++I) {
    Items.Add(QStringLiteral("Değer %1").arg(I));
    Values.Add(QString::number(I));
  }
  E.SetDK_Items(Items);
  E.SetDK_Values(Values);
  E.SetDK_SQLOperator(AOperator);
  E.SetDK_SQLCompare(ACompare);
  E.SetDK_FilterAllItems(AAll);
  E.DK_SetCheckedValue(AChecked);
  return E.GetFilterCode();
}

// 8 hours and 5 minutes are 485 of the day's 1440 minutes, about 0.3368. The single-digit minute
// shows that the fragments carry no leading zeros: '8.5.0' for Firebird and '8:5:0' for MS SQL
// Server.
const double T0805 = (8 * 60 + 5) / 1440.0;

// Code is a function and not a finished string, so the control is built inside the loop, where
// SCOPED_TRACE already names the case. Keys is the expected comma-separated key list; an empty
// text means that no row may be found.
struct TFragmentCase {
  const char *Name;
  std::function<QString()> Code;
  const char *Fragment;
  const char *Table;     // where it runs
  const char *Keys;      // the rows it finds
  // With nullptr the loop leaves out the translation comparison; the fragment is still run against
  // the table.
  const char *Firebird;  // the fragment after the Firebird translation (nullptr: unchanged)
  bool IBQuery = true;   // also run through TDkIBQuery
};

} // namespace

TEST_F(FiltreDb, FragmentsRunAfterTheBaseStatement) {
  // The blanks around both pieces are deliberate: the expected fragments hold 'ab' and 'cd', so
  // they also prove the trimming. The lambdas capture this string by reference, which works
  // because they are called before the test ends.
  const QString AbCd = QStringLiteral(" ab, cd ");
  // Row 5 of CARI has a null ADI and shows how nulls are treated. ADI<>'ab' is unknown for null,
  // so the not-equal cases find 1,2,3,4, whereas the NOT LIKE and NOT STARTING WITH forms add OR
  // ADI IS NULL and do find 5. Negative tests join their pieces with AND, positive ones with OR.
  // An empty fragment adds no condition, so the whole table comes back. A complete list of 1001
  // items becomes IS NOT NULL, while one of three is written out as IN(1,2,3).
  const TFragmentCase Cases[] = {
      {"starts with, two pieces", [&] { return Edit(QStringLiteral("ADI"), AbCd, ftLike1, sutYok); },
       " AND (ADI LIKE 'ab%#004 #004' OR ADI LIKE 'cd%#004 #004')", "CARI", "1,2",
       " AND (ADI LIKE 'ab%' OR ADI LIKE 'cd%')"},
      {"not equal joins with AND", [&] { return Edit(QStringLiteral("ADI"), AbCd, ftEsitDegil, sutYok); },
       " AND (ADI<>'ab' AND ADI<>'cd')", "CARI", "1,2,3,4", nullptr},
      {"not equal, default upper type", [&] { return Edit(QStringLiteral("ADI"), AbCd, ftEsitDegil); },
       " AND (ADI<>'ab'  AND ADI<>'cd' )", "CARI", "1,2,3,4", nullptr},
      {"one piece has no parentheses", [] { return Edit(QStringLiteral("ADI"), QStringLiteral(" abc "), ftEsit, sutYok); },
       " AND ADI='abc'", "CARI", "1", nullptr},
      {"quote doubled", [] { return Edit(QStringLiteral("ADI"), QStringLiteral("O'Brien"), ftEsit, sutYok); },
       " AND ADI='O''Brien'", "CARI", "4", nullptr},
      {"does not start with", [] { return Edit(QStringLiteral("ADI"), QStringLiteral("a"), ftNotLike1, sutYok); },
       " AND (ADI NOT STARTING WITH 'a#004 #004' OR ADI IS NULL)", "CARI", "2,3,4,5",
       " AND (ADI NOT STARTING WITH 'a' OR ADI IS NULL)"},
      {"contains, not contains", [] { return Edit(QStringLiteral("ADI"), QStringLiteral("d, y"), ftNotLike2, sutYok); },
       " AND ((ADI NOT LIKE '%d%' OR ADI IS NULL) AND (ADI NOT LIKE '%y%' OR ADI IS NULL))", "CARI", "1,4,5",
       nullptr},
      {"null test ignores the text", [] { return Edit(QStringLiteral("ADI"), QStringLiteral("abc"), ftIsNull); },
       " AND ADI IS NULL", "CARI", "5", nullptr},
      {"empty test", [] { return Edit(QStringLiteral("ADI"), QString(), ftEmpty); },
       " AND COALESCE(ADI,'') = ''", "CARI", "5", nullptr},
      {"integer pieces, a non-number dropped",
       [] { return Edit(QStringLiteral("F"), QStringLiteral("1, x, 3"), ftEsit, sutVTSART, DkEdit::ftInteger); },
       " AND (F=1 OR F=3)", "FT_INT", "1,3", nullptr},
      {"integer empty", [] { return Edit(QStringLiteral("F"), QString(), ftEmpty, sutYok, DkEdit::ftInteger); },
       " AND COALESCE(F,'') = ''", "FT_INT", "5", nullptr},
      {"integer starts with", [] { return Edit(QStringLiteral("F"), QStringLiteral("5"), ftLike1, sutYok, DkEdit::ftInteger); },
       " AND F LIKE '5%'", "FT_INT", "4", nullptr},
      {"date cut to its day", [] { return DateCode(dftBuyukEsit); },
       " AND CAST(CAST(F AS DATE) AS TIMESTAMP)>='1.Mar.2024'", "FT_TS", "1,3,5", nullptr},
      {"date with a linked time", [] { return DateCode(dftBuyukEsit, T0805); }, " AND F >='1.Mar.2024 8.5.0'",
       "FT_TS", "1,3", nullptr},
      {"date of a date-only field", [] { return DateCode(dftKucuk, -1, DkGenel::dbtFirebird, DkGenel::dtDateOrTime); },
       " AND F<'1.Mar.2024'", "FT_TS", "2", nullptr},
      {"date null test", [] { return DateCode(dftIsNull); }, " AND CAST(CAST(F AS DATE) AS TIMESTAMP) IS NULL",
       "FT_TS", "4", nullptr},
      {"number zero is no value", [] { return CalcCode(0, dftEsit); }, "", "FT_NUM", "1,2,3,4", nullptr},
      {"number zero or null", [] { return CalcCode(0, dftEmpty); }, " AND COALESCE(F,0)=0", "FT_NUM", "1,3",
       nullptr},
      {"number with decimals", [] { return CalcCode(2.5, dftBuyukEsit); }, " AND F>=2.5", "FT_NUM", "2,4", nullptr},
      {"time of a time field", [] { return TimeCode(T0805, dftEsit); }, " AND #005F#005='8.5.0'", "FT_TIME", "1",
       " AND CAST(F AS TIME)='8.5.0'", false},
      {"time of a cast field stays", [] { return TimeCode(0.5, dftKucuk, QStringLiteral("CAST(F AS TIME)")); },
       " AND CAST(F AS TIME)<'12.0.0'", "FT_TIME", "1", nullptr},
      {"all 1001 items, IN", [] { return LangEditCode(1001, QString(), true, soprIN); }, " AND F IS NOT NULL ",
       "FT_INT", "1,2,3,4", nullptr},
      {"all items, IN list", [] { return LangEditCode(3, QString(), true, soprIN); }, " AND F IN(1,2,3) ", "FT_INT",
       "1,2,3", nullptr},
      {"nothing checked", [] { return LangEditCode(3, QString(), false, soprIN); }, "", "FT_INT", "1,2,3,4,5",
       nullptr},
      {"checked, equal and AND",
       [] { return LangEditCode(3, QStringLiteral("1,3"), false, soprEqual, DkEdit::ftInteger, lngEdCmpAND); },
       " AND (F=1 AND F=3)", "FT_INT", "", nullptr},
      {"checked text values, IN", [] { return LangEditCode(5, QStringLiteral("'2','5'"), false, soprIN, DkEdit::FtString); },
       " AND F IN('2','5') ", "FT_INT", "2,4", nullptr},
      {"value combo list", [] { return ValueCombo(QStringLiteral("1,2"), dftEsit); }, " AND F IN(1,2)", "FT_INT",
       "1,2", nullptr},
      {"value combo less", [] { return ValueCombo(QStringLiteral("5"), dftKucuk); }, " AND F<5", "FT_INT", "1,2,3",
       nullptr},
  };
  for (const TFragmentCase &C : Cases) {
    SCOPED_TRACE(C.Name);
    // Evaluated once, so the text comparison, the translation and both queries work on the same
    // fragment.
    const QString Code = C.Code();
    // The comparison is exact, blanks included, so a change in spacing fails here even if the SQL
    // means the same.
    EXPECT_EQ(Code, QString::fromUtf8(C.Fragment));
    if (C.Firebird) {
      EXPECT_EQ(TranslateSQL(QStringLiteral("IB"), Code), QString::fromUtf8(C.Firebird));
    }
    const QString Table = QString::fromLatin1(C.Table);
    // The query gets the fragment as the control wrote it, with its #004 and #005 marks, and not
    // the translated text compared above.
    EXPECT_EQ(Keys(Table, Code), QString::fromLatin1(C.Keys));
    if (C.IBQuery) {
      EXPECT_EQ(KeysIB(Table, Code), QString::fromLatin1(C.Keys));
    }
  }
}

TEST(FiltreFragment, MSSQLForms) {
  // The wildcard lists are reached through functions and shared by the filter controls, so this
  // test's entries would change the LIKE values of later tests. The present content is kept here
  // and put back at the end.
  const QStringList Saved = DkFiltreSQLWildCard2().ToStringList();
  DkFiltreSQLWildCard2().Clear();
  // One entry is a group of letters that count as equal. In a LIKE value each letter found in a
  // group is replaced by the whole group as a class: Işık becomes [i,ı,İ,I][s,ş][i,ı,İ,I]k, the k
  // staying because no group holds it. An equality test keeps the typed letters.
  DkFiltreSQLWildCard2().Add(QStringLiteral("i,ı,İ,I"));
  DkFiltreSQLWildCard2().Add(QStringLiteral("s,ş"));
  // A character in this list is replaced by the one-character wildcard _, and unlike the letter
  // groups this also happens for equality: a*b is written as 'a_b'.
  DkFiltreSQLWildCard().Add(QStringLiteral("*"));
  // Sets the database type, which the Edit helper above leaves at the control's default.
  auto MsEdit = [](const QString &AText, TFilterType AType) {
    TDkFiltreEdit E;
    E.SetF_FieldName(QStringLiteral("ADI"));
    E.SetDatabaseType(DkGenel::dbtSQLServer);
    E.SetF_UpperType(sutYok);
    E.SetF_FilterType(AType);
    E.SetText(AText);
    return E.GetFilterCode();
  };
  // Code is a finished string here, so the fragments are built while this array is initialised.
  // The wildcard lists must therefore be filled before this point. The day cut differs from
  // Firebird's double cast: DATEDIFF counts the whole days since day 0 and DATEADD turns that
  // count back into a date, which drops the time.
  struct {
    const char *Name;
    QString Code;
    const char *Fragment;
    const char *MSSQL; // after the MS SQL Server translation
  } Cases[] = {
      {"date cut to its day", DateCode(dftEsit, -1, DkGenel::dbtSQLServer),
       " AND DATEADD(DAY,DATEDIFF(DAY,0,F),0)='1.Mar.2024'", nullptr},
      {"date and time", DateCode(dftKucukEsit, T0805, DkGenel::dbtSQLServer), " AND F <='1.Mar.2024 8:5:0'", nullptr},
      {"LIKE value with classes", MsEdit(QStringLiteral("Işık"), ftLike1),
       " AND ADI LIKE '[i,ı,İ,I][s,ş][i,ı,İ,I]k%#004 #004'", " AND ADI LIKE '[i,ı,İ,I][s,ş][i,ı,İ,I]k%%'"},
      {"equality keeps the letters", MsEdit(QStringLiteral("Işık"), ftEsit), " AND ADI='Işık'", nullptr},
      {"ignored character", MsEdit(QStringLiteral("a*b"), ftEsit), " AND ADI='a_b'", nullptr},
  };
  for (const auto &C : Cases) {
    SCOPED_TRACE(C.Name);
    EXPECT_EQ(C.Code, QString::fromUtf8(C.Fragment));
    if (C.MSSQL) {
      // The mark #004 #004 depends on the dialect: it disappears for Firebird, but here it becomes
      // a second %, so 'k%#004 #004' ends as 'k%%'.
      EXPECT_EQ(TranslateSQL(QStringLiteral("MSSQL"), C.Code), QString::fromUtf8(C.MSSQL));
    }
  }
  DkFiltreSQLWildCard().Clear();
  // Reached after failed comparisons too, since EXPECT_EQ lets the test go on. An ASSERT in the
  // loop would return early and leave the changed list to the following tests.
  DkFiltreSQLWildCard2().Assign(Saved);
}

TEST(FiltreFragment, OnlyTheControlsOfTheAskedGroupAnswer) {
  // Each control gets a complete, working condition, so that an empty answer can come only from
  // the group and not from a missing field or value.
  TDkFiltreEdit X;
  X.SetF_FieldName(QStringLiteral("ADI"));
  X.SetText(QStringLiteral("a"));
  X.SetF_FiltreGrubu(QStringLiteral("X"));
  // No group is set, so this edit belongs to the unnamed group and answers when the asked group is
  // empty.
  TDkFiltreEdit Main;
  Main.SetF_FieldName(QStringLiteral("ADI"));
  Main.SetText(QStringLiteral("a"));
  TDkFiltreCheckBox Check;
  Check.SetF_FiltreGrubu(QStringLiteral("X"));
  Check.SetF_CheckedSQL(QStringLiteral("AKTIF=1"));
  Check.SetChecked(true);
  TDkFiltreMultiEdit Multi;
  Multi.SetDK_FilterGroup(QStringLiteral("X"));
  Multi.DK_FieldsText().Add(QStringLiteral("Adı"));
  Multi.DK_FieldsName().Add(QStringLiteral("ADI"));
  Multi.DK_SetCheckedValue(QStringLiteral("ADI"));
  Multi.SetText(QStringLiteral("a"));
  // The empty group is answered by Main alone, X by the other three controls, and the lower-case x
  // by none, which shows that group names are compared case-sensitively.
  for (const QString &G : {QString(), QStringLiteral("X"), QStringLiteral("x")}) {
    SCOPED_TRACE(G.toStdString());
    const bool IsX = G == QStringLiteral("X");
    EXPECT_EQ(X.GetFilterCode(QString(), G).isEmpty(), !IsX);
    EXPECT_EQ(Check.GetFilterCode(G).isEmpty(), !IsX);
    EXPECT_EQ(Multi.GetFilterCode(G).isEmpty(), !IsX);
    // The criteria object follows the same group rule, but a control that does not take part
    // returns a null pointer instead of an empty text.
    EXPECT_EQ(X.GetFilterCodeEx(QString(), G) == nullptr, !IsX);
    EXPECT_EQ(Main.GetFilterCode(QString(), G).isEmpty(), !G.isEmpty());
  }
}

TEST(FiltreFragment, EmptyValuesContributeNothing) {
  TDkFiltreComboBox Combo;
  Combo.SetF_FieldName(QStringLiteral("ADI"));
  TDkFiltreRadioGroup Radio;
  Radio.SetItemsList({QStringLiteral("Hepsi"), QStringLiteral("Aktif")});
  // Conditions are paired with the radio items by position; the first item, the "no restriction"
  // choice, has an empty one.
  Radio.F_SQLValues().Assign(QStringList{QString(), QStringLiteral("AKTIF=1")});
  TDkFiltreLangCombo Value;
  Value.SetF_FieldName(QStringLiteral("F"));
  Value.Items().Add(QStringLiteral(" "));
  Value.Values().Add(QStringLiteral("1"));
  Value.SetItemIndex(0);
  TDkFiltreTimeEdit Time;
  Time.SetF_FieldName(QStringLiteral("F"));
  TDkFiltreDateEdit Date;
  Date.SetF_FieldName(QStringLiteral("F"));
  TDkFiltreEdit SQLNoCode;
  SQLNoCode.SetF_FieldName(QStringLiteral("F"));
  // This filter type expects the control's own SQL code. None is set, so the two typed pieces have
  // nothing to go into and the result stays empty.
  SQLNoCode.SetF_FilterType(ftSQLCode);
  SQLNoCode.SetText(QStringLiteral("x, y"));
  // Cut at the commas, this text leaves only blank pieces, which are dropped; the next two lines
  // cover a missing text and a blank field name.
  EXPECT_EQ(Edit(QStringLiteral("ADI"), QStringLiteral(" , ,"), ftEsit), QString());
  EXPECT_EQ(Edit(QStringLiteral("ADI"), QString(), ftLike2), QString());
  EXPECT_EQ(Edit(QStringLiteral(" "), QStringLiteral("a"), ftEsit), QString());
  // Neither the combo box nor the radio group has a chosen item yet.
  EXPECT_EQ(Combo.GetFilterCode(), QString());
  EXPECT_EQ(Radio.GetFilterCode(), QString());
  Radio.SetItemIndex(0);
  EXPECT_EQ(Radio.GetFilterCode(), QString());
  // The counter-check: the same group does write a condition once an item with SQL is chosen, so
  // the empty results before it are not due to a wrong set-up.
  Radio.SetItemIndex(1);
  EXPECT_EQ(Radio.GetFilterCode(), QStringLiteral(" AND AKTIF=1"));
  EXPECT_EQ(Value.GetFilterCode(), QString()); // a blank caption
  EXPECT_EQ(Time.GetFilterCode(), QString());
  EXPECT_EQ(Date.GetFilterCode(), QString());
  EXPECT_EQ(SQLNoCode.GetFilterCode(), QString());
}

TEST(FiltreFragment, ReadySQLOfTheCodedControls) {
  // A text edit's own code takes the typed value and the collation; no " AND " is added.
  TDkFiltreEdit E;
  E.SetF_FieldName(QStringLiteral("ADI"));
  // The code brings its own AND, and the control puts just a blank before it. %C becomes the
  // COLLATE clause and %v the typed text with its quotes doubled. The % after %v is no placeholder
  // and stays as the LIKE wildcard, giving 'O''Neil%'.
  E.SetF_SQLCode(QStringLiteral("AND UPPER(ADI%C) LIKE UPPER('%v%')"));
  E.SetF_Collate(QStringLiteral("PXW_TURK"));
  EXPECT_EQ(E.GetFilterCode(), QString()); // no text: the value builder, which finds nothing
  E.SetText(QStringLiteral("O'Neil"));
  EXPECT_EQ(E.GetFilterCode(), QStringLiteral(" AND UPPER(ADI COLLATE PXW_TURK) LIKE UPPER('O''Neil%')"));
  // Without a collation %C vanishes completely, so ADI is followed directly by the closing
  // parenthesis.
  E.SetF_Collate(QString());
  EXPECT_EQ(E.GetFilterCode(), QStringLiteral(" AND UPPER(ADI) LIKE UPPER('O''Neil%')"));
  // The combo box's ready conditions.
  TDkFiltreComboBox C;
  // Here the property is a switch, not a text: the chosen item's value is taken as a finished
  // condition. Unlike the text edit, the combo box adds " AND " itself, and a blank value, as for
  // the first item, gives no fragment.
  C.SetF_SQLCode(true);
  C.Items().Add(QStringLiteral("Hepsi"));
  C.Items().Add(QStringLiteral("Borçlu"));
  C.Values().Add(QStringLiteral(" "));
  C.Values().Add(QStringLiteral("BAKIYE>0"));
  C.SetItemIndex(0);
  EXPECT_EQ(C.GetFilterCode(), QString());
  C.SetItemIndex(1);
  EXPECT_EQ(C.GetFilterCode(), QStringLiteral(" AND BAKIYE>0"));
  // A text combo filters like the text edit, always in the Firebird form.
  TDkFiltreComboBox T;
  T.SetF_FieldName(QStringLiteral("IL"));
  T.SetF_FilterType(ftLike1);
  T.SetF_UpperType(sutYok);
  T.SetText(QStringLiteral("Ank"));
  EXPECT_EQ(T.GetFilterCode(), QStringLiteral(" AND IL LIKE 'Ank%#004 #004'"));
  // The check box in both states.
  TDkFiltreCheckBox B;
  B.SetF_CheckedSQL(QStringLiteral("AKTIF=1"));
  B.SetF_UnCheckedSQL(QStringLiteral("AKTIF=0"));
  // A new check box is unchecked, so the unchecked condition is written without any call to
  // SetChecked.
  EXPECT_EQ(B.GetFilterCode(), QStringLiteral(" AND AKTIF=0"));
  B.SetChecked(true);
  EXPECT_EQ(B.GetFilterCode(), QStringLiteral(" AND AKTIF=1"));
  // The non-visual filter returns what its event writes.
  TDkFiltreCustom Custom;
  // Without an event the result is empty.
  EXPECT_EQ(Custom.GetFilterCode(QStringLiteral("X")), QString());
  // The event writes the complete fragment, including " AND ", because the control adds nothing to
  // it. The asked group is passed through, so the handler itself can decide what to answer.
  Custom.FilterEvent = [](const QString &AGroup, QString &AResult) { AResult = QStringLiteral(" AND G=") + AGroup; };
  EXPECT_EQ(Custom.GetFilterCode(QStringLiteral("X")), QStringLiteral(" AND G=X"));
}

TEST(FiltreFragment, CriteriaObjects) {
  // The text edit: its pieces untrimmed, blank ones dropped, the operator by meaning.
  TDkFiltreEdit E;
  E.SetF_FieldName(QStringLiteral("ADI"));
  E.SetF_FilterType(ftKucuk);
  // Four pieces come out of this text: "a", " b", an empty one and one of blanks. The last two are
  // dropped, and " b" keeps its blank, unlike in the SQL fragment, where pieces are trimmed.
  E.SetText(QStringLiteral("a, b,,  "));
  auto C = E.GetFilterCodeEx(QString(), QString());
  // ASSERT stops the test here if there is no object, because the following lines dereference it.
  ASSERT_TRUE(C);
  EXPECT_EQ(C->FieldName, QStringLiteral("ADI"));
  EXPECT_EQ(C->CompOperator, dfcoLess);
  EXPECT_EQ(C->Values, (QStringList{QStringLiteral("a"), QStringLiteral(" b")}));
  E.SetText(QString());
  EXPECT_EQ(E.GetFilterCodeEx(QString(), QString()), nullptr);
  E.SetF_FilterType(ftIsNotNull);
  // The first argument replaces the control's own field name; when it is empty, as above, ADI is
  // used. The null tests need no text, so an object comes back although the edit is empty, with no
  // values in it.
  C = E.GetFilterCodeEx(QStringLiteral("SOYADI"), QString());
  ASSERT_TRUE(C);
  EXPECT_EQ(C->FieldName, QStringLiteral("SOYADI"));
  EXPECT_EQ(C->CompOperator, dfcoIsNotNull);
  EXPECT_TRUE(C->Values.isEmpty());
  // A coded text edit: its code with the lower-cased text, without collation.
  E.SetF_SQLCode(QStringLiteral("UPPER(ADI%c)=UPPER('%v')"));
  E.SetF_Collate(QStringLiteral("PXW_TURK"));
  E.SetText(QStringLiteral("ALi"));
  C = E.GetFilterCodeEx(QString(), QString());
  ASSERT_TRUE(C);
  EXPECT_EQ(C->CompOperator, dfcoSQLCode);
  EXPECT_EQ(C->Values, QStringList{QStringLiteral("UPPER(ADI)=UPPER('ali')")});
  // The value combo: its value cut at commas, the date operator mapped.
  TDkFiltreLangCombo V;
  V.SetF_FieldName(QStringLiteral("F"));
  V.SetF_FilterType(dftBuyuk);
  V.Items().Add(QStringLiteral("Büyük"));
  V.Values().Add(QStringLiteral("1,2"));
  V.SetItemIndex(0);
  C = V.GetFilterCodeEx(QString(), QString());
  // Two values arrive with one operator; the comma in the item's value separates them as it does
  // for the IN list of the fragment.
  ASSERT_TRUE(C);
  EXPECT_EQ(C->CompOperator, dfcoGreater);
  EXPECT_EQ(C->Values, (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
  // The number edit: its fragment without " AND".
  TDkFiltreCalcEdit N;
  N.SetF_FieldName(QStringLiteral("F"));
  N.SetF_FilterType(dftKucukEsit);
  N.SetValue(7);
  C = N.GetFilterCodeEx(QString(), QString());
  ASSERT_TRUE(C);
  EXPECT_EQ(C->CompOperator, dfcoSQLCode);
  // Cutting off " AND" leaves the blank that followed it, so the value starts with a space.
  EXPECT_EQ(C->Values, QStringList{QStringLiteral(" F<=7")});
  // Zero is no value here either, and the empty fragment turns into a null object.
  N.SetValue(0);
  EXPECT_EQ(N.GetFilterCodeEx(QString(), QString()), nullptr);
}

TEST(FiltreFragment, ValueComboChoosesByValue) {
  TDkFiltreLangCombo C;
  C.Items().Assign(QStringList{QStringLiteral("Bir"), QStringLiteral("İki")});
  C.Values().Assign(QStringList{QStringLiteral("1"), QStringLiteral("2")});
  // Nothing is chosen yet, so the value is empty although the list has entries.
  EXPECT_EQ(C.GetValue(), QString());
  // The text is looked up among the values, not the captions, and the matching position becomes
  // the item index: "2" is the second value, hence index 1.
  C.SetValue(QStringLiteral("2"));
  EXPECT_EQ(C.ItemIndex(), 1);
  EXPECT_EQ(C.GetValue(), QStringLiteral("2"));
  C.SetValue(QStringLiteral("9"));
  EXPECT_EQ(C.ItemIndex(), 1); // unknown, no default: unchanged
  // The second argument is the item index to fall back on when the value is not in the list.
  C.SetValue(QStringLiteral("9"), 0);
  EXPECT_EQ(C.ItemIndex(), 0);
}
