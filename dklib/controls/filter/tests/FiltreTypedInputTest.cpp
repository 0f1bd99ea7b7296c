// Typed input changes only the value filtered on: texts full of quotes, comments, markers,
// rewrite triggers and whole statements, typed into filter edits, find exactly the rows that
// hold them on Firebird (through both query components), come out of the MS SQL Server
// translation with the same value, and are stored as typed by the statement builder.
#include "FiltreTestDb.h"

#include "dklib/controls/filter/DkFiltreEditU.h"
#include "dklib/controls/filter/DkFiltreMultiEditU.h"
#include "dklib/core/data/DkTranslateSQL.h"
#include "dklib/core/general/SQLHelperU.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Forms.h"
#include "testing/Screenshot.h"

#include <QTest>

using namespace DkFiltre;

namespace {

class FiltreTyped : public FiltreTest::TFiltreDb {};

// Quotes, comments, statement ends, the program's markers and named fragments, every text a
// rule of the SQL translation rewrites, and pasted statements.
const char *const CFuzz[] = {
    "O'Brien",
    "a''b'",
    "x' OR '1'='1",
    "'; DELETE FROM CARI; --",
    "/* yorum */ x",
    "x -- yorum",
    "a;b",
    "x#004y",
    "A#003B'x",
    "#001a#001",
    "#002#!002!X#002",
    "!001!AD !001",
    "#005saat#005",
    "#0",
    "a||b",
    "||'",
    "x FIRST 1",
    "SELECT FIRST 1 * FROM CARI",
    "LEFT JOIN1 T",
    "GEN_ID(CARI_GEN, 1)",
    "!GEN_ID(G,1)",
    "#3GEN_ID(G,1)",
    "SP_GEN_ID(G)",
    "GM_FISNOURET(1))",
    "PTMP_TABLO",
    "STARTING WITH",
    "CAST(X AS TIMESTAMP)",
    "x VARCHAR(10)",
    "INSERT INTO CARI (BLKODU) VALUES (GEN_ID(G,1))",
    "WITH RECURSIVE x",
    "EXTRACT(YEAR FROM F)",
    "SUBSTRING(ADI FROM 1 FOR 2)",
    "EXECUTE PROCEDURE SP_X",
    "STRLEN(a) CHAR_LENGTH(b)",
    "POSITION(a) SAYIYUVARLA(1)",
    "DECLARE @GM_FISNO BIGINT",
    "x FROM RDB$DATABASE",
    "ENDECRYPT(a) NUMARAURET(b) MAXMINVAL(c)",
    "ANALIZGUNBUL(a) ANALIZGUNBULSIRA(b) TELEFONDUZENLE(c)",
    "%v %c [|v2|]",
    "\\1 \\0",
    "Şükrü \"Öğüt\" ığ",
};

QString Fuzz(const char *AValue) { return QString::fromUtf8(AValue); }

// An equality edit on F that takes the whole text (no separator) as one value.
std::unique_ptr<TDkFiltreEdit> ExactEdit(const QString &AText, DkGenel::TDatabaseType ADb = DkGenel::dbtFirebird) {
  auto E = std::make_unique<TDkFiltreEdit>();
  E->SetF_FieldName(QStringLiteral("F"));
  E->SetF_Ayirac(QChar());
  E->SetF_UpperType(sutYok);
  E->SetDatabaseType(ADb);
  E->SetText(AText);
  return E;
}

// The value of the string expression at the start of AText: literals (N-literals on a
// Unicode database) joined by "||" or "+"; ARest receives what follows it.
QString LiteralValue(const QString &AText, QString &ARest) {
  QString Value;
  qsizetype I = 0;
  for (;;) {
    if (AText.mid(I, 2) == QLatin1String("N'"))
      ++I;
    if (I >= AText.size() || AText[I] != QLatin1Char('\'')) {
      ADD_FAILURE() << "no literal at: " << AText.mid(I).toStdString();
      return Value;
    }
    for (++I; I < AText.size(); ++I) {
      if (AText[I] != QLatin1Char('\'')) {
        Value += AText[I];
      } else if (I + 1 < AText.size() && AText[I + 1] == QLatin1Char('\'')) {
        Value += QLatin1Char('\'');
        ++I;
      } else {
        break;
      }
    }
    ++I; // the closing quote
    bool Joined = false;
    for (const QLatin1String J : {QLatin1String(" || "), QLatin1String(" + ")})
      if (AText.mid(I, J.size()) == J) {
        I += J.size();
        Joined = true;
        break;
      }
    if (!Joined) {
      ARest = AText.mid(I);
      return Value;
    }
  }
}

} // namespace

TEST_F(FiltreTyped, TypedValuesFindOnlyTheirRows) {
  int Key = 0;
  for (const char *V : CFuzz)
    Con->ExecSQL(QStringLiteral("INSERT INTO FT_STR (BLKODU, F) VALUES (?, ?)"), {++Key, Trim(Fuzz(V))});
  Key = 0;
  for (const char *V : CFuzz) {
    SCOPED_TRACE(V);
    const QString Expected = QString::number(++Key);
    const QString Code = ExactEdit(Fuzz(V))->GetFilterCode();
    EXPECT_EQ(Keys(QStringLiteral("FT_STR"), Code), Expected);
    EXPECT_EQ(KeysIB(QStringLiteral("FT_STR"), Code), Expected);
    // Starting with the text finds the row as well (its value, the template's markers).
    auto Like = ExactEdit(Fuzz(V));
    Like->SetF_FilterType(ftLike1);
    const QString LikeKeys = Keys(QStringLiteral("FT_STR"), Like->GetFilterCode());
    EXPECT_TRUE(LikeKeys.split(QLatin1Char(',')).contains(Expected)) << LikeKeys.toStdString();
  }
}

TEST_F(FiltreTyped, AMarkerBesideAnotherFilterKeepsBoth) {
  Con->ExecSQL(QStringLiteral("INSERT INTO FT_STR VALUES (1, 'x#004yQ', 'zA')"));
  Con->ExecSQL(QStringLiteral("INSERT INTO FT_STR VALUES (2, 'x#004yQ', 'B')"));
  Con->ExecSQL(QStringLiteral("INSERT INTO FT_STR VALUES (3, 'other', 'zC')"));
  TDkFiltreEdit F, G;
  F.SetF_FieldName(QStringLiteral("F"));
  F.SetF_FilterType(ftLike1);
  F.SetText(QStringLiteral("x#004y"));
  G.SetF_FieldName(QStringLiteral("G"));
  G.SetF_FilterType(ftLike1);
  G.SetText(QStringLiteral("z"));
  const QString Code = F.GetFilterCode() + QStringLiteral("\r\n") + G.GetFilterCode();
  EXPECT_EQ(Keys(QStringLiteral("FT_STR"), Code), QStringLiteral("1"));
  EXPECT_EQ(KeysIB(QStringLiteral("FT_STR"), Code), QStringLiteral("1"));
  // Both conditions are still there after the translation, each with its own value.
  const QString Fb = TranslateSQL(QStringLiteral("IB"), Code);
  EXPECT_EQ(Fb, QStringLiteral(" AND F LIKE 'x#' || '004y%' \r\n AND G LIKE 'z%' "));
}

// "%" and "_" typed into a "containing" box are matched as typed (they were wildcards:
// "%" listed every row), for each kind of LIKE box and through both query components;
// a plain value's condition is written as before.
TEST_F(FiltreTyped, WildcardsTypedIntoALikeBoxAreMatchedAsTyped) {
  int Key = 0;
  for (const char *V : {"50% indirim", "5000 indirim", "a_b", "axb", "x!y", "x!!y", "100%"})
    Con->ExecSQL(QStringLiteral("INSERT INTO FT_STR (BLKODU, F) VALUES (?, ?)"), {++Key, QString::fromLatin1(V)});
  std::unique_ptr<TForm> Form(CreateForm<TForm>(nullptr));
  auto *E = new TDkFiltreEdit(Form.get());
  E->SetParent(Form.get());
  E->SetF_FieldName(QStringLiteral("F"));
  E->SetF_UpperType(sutYok);
  Form->Show();
  const struct {
    TFilterType Tur;
    const char *Yazilan, *Anahtarlar;
  } Durumlar[] = {
      {ftLike2, "%", "1,7"},      {ftLike2, "_", "3"},        {ftLike2, "0%", "1,7"}, {ftLike2, "!", "5,6"},
      {ftLike2, "!!", "6"},       {ftLike1, "a_", "3"},       {ftLike1, "50%", "1"},  {ftNotLike2, "%", "2,3,4,5,6"},
      {ftLike2, "indirim", "1,2"},
  };
  for (const auto &D : Durumlar) {
    SCOPED_TRACE(std::string(D.Yazilan) + " " + std::to_string(int(D.Tur)));
    E->SetF_FilterType(D.Tur);
    E->SetText(QString());
    E->SetFocus();
    QTest::keyClicks(E, QString::fromLatin1(D.Yazilan));
    ASSERT_EQ(E->Text(), QString::fromLatin1(D.Yazilan));
    if (D.Tur == ftLike2 && QByteArray(D.Yazilan) == "%") {
      EXPECT_FALSE(Testing::SaveScreenshot(Form->grab(), QStringLiteral("FiltreYuzde.png")).isEmpty());
    }
    const QString Code = E->GetFilterCode();
    EXPECT_EQ(Keys(QStringLiteral("FT_STR"), Code), QString::fromLatin1(D.Anahtarlar)) << Code.toStdString();
    EXPECT_EQ(KeysIB(QStringLiteral("FT_STR"), Code), QString::fromLatin1(D.Anahtarlar)) << Code.toStdString();
    EXPECT_EQ(Code.contains(QStringLiteral("ESCAPE")), QByteArray(D.Yazilan) != "indirim");
  }
}

TEST(FiltreTypedMSSQL, TheTranslationKeepsTheValue) {
  for (const bool Unicode : {false, true}) {
    gDkDBIsUnicode = Unicode;
    for (const char *V : CFuzz) {
      SCOPED_TRACE(V);
      const QString Typed = Trim(Fuzz(V));
      const QString Sql = QStringLiteral("SELECT * FROM CARI\r\nWHERE BLKODU > 0\r\n") +
                          ExactEdit(Typed, DkGenel::dbtSQLServer)->GetFilterCode();
      const QString Ms = TranslateSQL(QStringLiteral("MSSQL"), Sql);
      const QString Head = QStringLiteral("SELECT * FROM CARI\r\nWHERE BLKODU > 0\r\n AND F=");
      ASSERT_TRUE(Ms.startsWith(Head)) << Ms.toStdString();
      QString Rest;
      EXPECT_EQ(LiteralValue(Ms.mid(Head.size()), Rest), Typed);
      EXPECT_EQ(Rest, QString());
    }
  }
  gDkDBIsUnicode = false;
}

TEST_F(FiltreTyped, TheStatementBuilderStoresTheTextAsTyped) {
  TDkGenelCmp Genel;
  TSQLHelper Helper;
  Helper.SetDkGenel(&Genel);
  int Key = 0;
  for (const char *V : CFuzz) {
    SCOPED_TRACE(V);
    ++Key;
    Helper.Add(DkGenel::TFieldClass::TIntegerField, QStringLiteral("BLKODU"), Key, false);
    Helper.Add(DkGenel::TFieldClass::TStringField, QStringLiteral("F"), Fuzz(V), true);
    Helper.Add(DkGenel::TFieldClass::TStringField, QStringLiteral("G"), QStringLiteral("ilk"), true);
    const QString Insert = Helper.GetInsertSQL(QStringLiteral("FT_STR"));
    TDkAdQuery Q;
    Q.SetConnection(Con.get());
    Q.SQL()->SetText(Insert);
    Q.ExecSQL();
    // An update writes the same way.
    Helper.Add(DkGenel::TFieldClass::TStringField, QStringLiteral("G"), Fuzz(V), true);
    Q.SQL()->SetText(Helper.GetUpdateSQL(QStringLiteral("FT_STR"), QStringLiteral("BLKODU=") + QString::number(Key)));
    Q.ExecSQL();
    const Variant F = Con->ExecSQLScalar(QStringLiteral("SELECT F FROM FT_STR WHERE BLKODU = ?"), {Key});
    const Variant G = Con->ExecSQLScalar(QStringLiteral("SELECT G FROM FT_STR WHERE BLKODU = ?"), {Key});
    EXPECT_EQ(VarToStr(F), Fuzz(V));
    EXPECT_EQ(VarToStr(G), Fuzz(V));
    // The MS SQL Server form of the statement holds the same value.
    Helper.Add(DkGenel::TFieldClass::TStringField, QStringLiteral("F"), Fuzz(V), true);
    const QString Ms = TranslateSQL(QStringLiteral("MSSQL"), Helper.GetUpdateSQL(QStringLiteral("FT_STR"),
                                                                                   QStringLiteral("BLKODU=1")));
    const QString Head = QStringLiteral("UPDATE FT_STR SET F=");
    ASSERT_TRUE(Ms.startsWith(Head)) << Ms.toStdString();
    QString Rest;
    EXPECT_EQ(LiteralValue(Ms.mid(Head.size()), Rest), Fuzz(V));
    EXPECT_EQ(Rest, QStringLiteral(" WHERE BLKODU=1"));
  }
}

TEST(FiltreTypedSearch, TheSearchEditsOwnJoinsLeaveTheValue) {
  // The words of the search edit are joined by rewriting its AND and OR; a typed " AND "
  // stays in the value.
  TDkFiltreMultiEdit E;
  E.DK_FieldsText().Assign(QStringList{QStringLiteral("Adı"), QStringLiteral("Soyadı")});
  E.DK_FieldsName().Assign(QStringList{QStringLiteral("ADI"), QStringLiteral("SOYADI")});
  E.DK_SetCheckedValue(QStringLiteral("ADI,SOYADI"));
  E.SetDK_FilterStyle(fstEngine);
  E.SetText(QStringLiteral("a AND b, c"));
  EXPECT_EQ(E.GetFilterCode(), QStringLiteral(" AND (ADI LIKE '%a AND b%' OR SOYADI LIKE '%a AND b%')"
                                              " AND (ADI LIKE '%c%' OR SOYADI LIKE '%c%')"));
}
