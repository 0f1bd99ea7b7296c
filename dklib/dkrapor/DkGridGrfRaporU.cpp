/*
 * Turns the rows behind a grid into chart groups and hands them to a chart form. A report
 * definition, read from an INI line or passed in as arguments, names a group field, the value
 * fields and a period. The preview first asks the database to group, by rewriting the grid's SQL,
 * and on failure walks the dataset's rows in memory. Both roads return the same group records,
 * with the values in the order of the definition. The preview then reorders series and values
 * together by title before the form gets them. SetComponent has to run first, since it supplies
 * the dataset, the grid and the INI file that the later calls use.
 */
#include "dklib/dkrapor/DkGridGrfRaporU.h"

#include "dklib/controls/grid/DKRXDBGridU.h"
#include "dklib/core/general/DkGenelU.h"
#include "dklib/dkrapor/DkGrafikU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "platform/db/ADConnection.h"
#include "platform/db/ADQuery.h"
#include "platform/db/DataSet.h"
#include "platform/db/Fields.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/SysUtils.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <memory>

namespace DkGridGrfRapor {

namespace {

// The order of two group values: null first, numbers and dates by value, texts by the
// Turkish alphabet without regard to case.
bool SiraOnce(const Variant &A, const Variant &B) {
  const bool ANull = VarIsNull(A) || VarIsEmpty(A), BNull = VarIsNull(B) || VarIsEmpty(B);
  // Two nulls compare as equal, so neither comes first. std::stable_sort needs that strictness:
  // returning true both ways would break its ordering contract.
  if (ANull || BNull)
    return ANull && !BNull;
  // Whatever is not a QString counts as a number here. Dates qualify because the callers store
  // them as double before sorting.
  const bool ANum = A.typeId() != QMetaType::QString, BNum = B.typeId() != QMetaType::QString;
  if (ANum && BNum)
    return A.toDouble() < B.toDouble();
  // A mixed pair puts the number before the text. This keeps the order consistent when one list
  // holds both, as when a database group has no GRFSIRA value and falls back to its text.
  if (ANum != BNum)
    return ANum;
  return AnsiCompareText(A.toString(), B.toString()) < 0;
}

// The hour is padded to two digits: 9 gives "09:00 - 09:59".
QString SaatEtiketi(int AHour) {
  const QString H = QString::number(AHour).rightJustified(2, QLatin1Char('0'));
  return H + QStringLiteral(":00 - ") + H + QStringLiteral(":59");
}

} // namespace

TField *GrfAlanBul(TDataSet *ADataSet, const QString &AName) {
  if (!ADataSet || AName.trimmed().isEmpty())
    return nullptr;
  const QString Name = AName.trimmed();
  if (TField *F = ADataSet->FindField(Name))
    return F;
  // The origin is tried before the prefix is cut off. With two joined tables that both have TUTAR,
  // the second field may carry another name but the origin "B.TUTAR"; cutting first would return
  // the other table's TUTAR.
  for (int I = 0; I < ADataSet->FieldCount(); ++I) {
    TField *F = ADataSet->Fields()[I];
    if (!F->Origin.isEmpty() && F->Origin.compare(Name, Qt::CaseInsensitive) == 0)
      return F;
  }
  const int Dot = Name.indexOf(QLatin1Char('.'));
  return Dot >= 0 ? ADataSet->FindField(Name.mid(Dot + 1)) : nullptr;
}

// Works in one pass: each row yields a key text, Yer maps that key to a place in Sonuc, and the
// row's values are added there. Groups are therefore created in the order of their first row, and
// sorting is a separate last step. A closed dataset gives an empty list, while an unknown field
// raises.
QList<TGrfGrup> GrfGrupla(TDataSet *ADataSet, const QString &AGrupField,
                          const QList<TDkGridGrfRaporBase::TVeri> &AVeriler, int AAnalizTipi,
                          const TDkGenelCmp &ADkGenel, bool ASirala,
                          const std::function<void(int APercent)> &AIlerleme) {
  if (!ADataSet || !ADataSet->Active())
    return {};
  TField *Grup = GrfAlanBul(ADataSet, AGrupField);
  if (!Grup)
    throw Exception(QStringLiteral("Alan bulunamadı : %1").arg(AGrupField));
  // Runs parallel to AVeriler: index V means the same data item here, in AVeriler and in a group's
  // Degerler. A field that cannot be found raises before any row is read, so the places never
  // shift.
  QList<TField *> Alanlar;
  for (const TDkGridGrfRaporBase::TVeri &V : AVeriler) {
    TField *F = GrfAlanBul(ADataSet, V.FieldName);
    if (!F)
      throw Exception(QStringLiteral("Alan bulunamadı : %1").arg(V.FieldName));
    Alanlar << F;
  }
  const bool Tarih = IsDateTimeType(Grup->DataType());
  // A period has no meaning for a field that is not a date, so it is dropped here. Otherwise a
  // text field with a leftover hour period would be force-sorted at the end.
  const int Analiz = Tarih ? AAnalizTipi : -1;

  QList<TGrfGrup> Sonuc;
  QHash<QString, int> Yer; // the index of a group by its key text
  // The count is requested only when somebody listens to the progress. With 0 the percentage is
  // not reported, which also avoids a division by zero.
  const int Toplam = AIlerleme ? ADataSet->RecordCount() : 0;
  for (int Row = 0;; ++Row) {
    // The fields read inside the lambda belong to row Row. The loop has no fixed end: it stops at
    // the first row number for which ReadRow returns false.
    const bool Var = ADataSet->ReadRow(Row, [&] {
      // 1. The key, the label and the order of the row's group.
      QString Anahtar, Etiket;
      Variant Sira;
      if (Grup->IsNull()) {
        Sira = Null();
      } else if (!Tarih) {
        // Rows are matched by AsString and only labelled by DisplayText, so two values that a
        // display format makes look alike still form two groups. The match is case sensitive
        // although the later ordering is not; texts differing only in case stay apart and keep
        // their order of arrival.
        Sira = Grup->Value();
        Etiket = Grup->DisplayText();
        Anahtar = Grup->AsString();
      } else {
        const TDateTime D = Grup->AsDateTime();
        switch (Analiz) {
        case atSaatlik: {
          const int H = HourOf(D);
          Sira = H;
          Etiket = SaatEtiketi(H);
          break;
        }
        case atHaftaninGunu: {
          // The index W % 7 + 1 maps Monday to 1 % 7 + 1 = 2 and Sunday to 7 % 7 + 1 = 1, while
          // Sira keeps W itself, so the groups still run from Monday to Sunday.
          const int W = DayOfTheWeek(D);
          Sira = W;
          // W counts from Monday (1) to Sunday (7), the day names from Sunday (1).
          Etiket = ADkGenel._(FormatSettings.LongDayNames[W % 7 + 1]);
          break;
        }
        case atGunluk:
        case atHaftalik:
        case atAylik:
        case at3Aylik:
        case at6Aylik:
        case atYillik: {
          TDateTime YilSira = 0;
          // The call also fills YilSira, so it has to come before Sira is set. An empty label is
          // treated as no date, and the row joins the null group.
          Etiket = ADkGenel.AnalizGunBul(Analiz, DateOf(D), YilSira);
          Sira = Etiket.isEmpty() ? Variant(Null()) : Variant(double(YilSira));
          break;
        }
        default:
          // Without a period the time of day is cut off, so 08:00 and 17:30 of one date fall into
          // the same group.
          Sira = double(DateOf(D));
          Etiket = DateToStr(DateOf(D));
          break;
        }
        // For dates the label itself is the key: rows with equal labels merge even when their
        // order values differ.
        Anahtar = Etiket;
      }
      if (VarIsNull(Sira))
        Anahtar.clear();
      // 2. The group, made when it is the first row of it.
      auto It = Yer.constFind(Anahtar);
      int I;
      if (It == Yer.constEnd()) {
        // The map keeps an index and not a pointer, because a later append may move the elements
        // of Sonuc. The new group starts with one 0.0 per data item, so the sums below can add to
        // it directly.
        I = int(Sonuc.size());
        Yer.insert(Anahtar, I);
        Sonuc.append(TGrfGrup{Etiket, Sira, QList<double>(Alanlar.size(), 0.0)});
      } else {
        I = *It;
        // A week is ordered by the first of its days' order dates.
        if (!VarIsNull(Sira) && Sira.toDouble() < Sonuc[I].Sira.toDouble() && Tarih)
          Sonuc[I].Sira = Sira;
      }
      // 3. The sums and the counts.
      for (int V = 0; V < Alanlar.size(); ++V) {
        // For rows holding 10, null and 5, kind 1 gives 15 and the other kinds give 3. A group
        // whose values are all null still exists, with the sum 0.
        if (AVeriler[V].Islem_Turu == 1) {
          if (!Alanlar[V]->IsNull())
            Sonuc[I].Degerler[V] += Alanlar[V]->AsFloat();
        } else {
          Sonuc[I].Degerler[V] += 1;
        }
      }
    });
    if (!Var)
      break;
    // Row counts from 0, hence the + 1: three rows report 33, 67 and 100. The factor 100.0 makes
    // the division a floating one.
    if (AIlerleme && Toplam > 0)
      AIlerleme(int(std::lround((Row + 1) * 100.0 / Toplam)));
  }
  // Hours and weekdays are sorted even without ASirala. The stable sort leaves groups with equal
  // order values in the order of their first row.
  if (ASirala || Analiz == atSaatlik || Analiz == atHaftaninGunu)
    std::stable_sort(Sonuc.begin(), Sonuc.end(),
                     [](const TGrfGrup &A, const TGrfGrup &B) { return SiraOnce(A.Sira, B.Sira); });
  return Sonuc;
}

namespace {

// The names are pasted into the statement as text, so anything beyond a plain name is refused:
// "T.TUTAR" passes, "TOPLAM TUTAR", "A.B.C" and "ŞUBE" do not. A refusal makes GrfSqlMetni return
// an empty text, which ends in grouping in memory.
bool GrfDuzAd(const QString &AName) {
  static const QRegularExpression Ad(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*(\\.[A-Za-z_][A-Za-z0-9_]*)?$"));
  return Ad.match(AName).hasMatch();
}

QString GrfAdParcasi(const QString &AName) {
  const qsizetype Dot = AName.indexOf(QLatin1Char('.'));
  return Dot >= 0 ? AName.mid(Dot + 1) : AName;
}

} // namespace

// Keeps only the source part of the grid's SQL and puts a new select list and GROUP BY around it.
// The column order is a contract with GrfGruplaSql, which reads by position: the group first, then
// one column per data item in the order of AVeriler, and GRFSIRA after them where present.
QString GrfSqlMetni(bool AMsSql, int AAnalizTipi, const QString &AGrupField,
                    const QList<TDkGridGrfRaporBase::TVeri> &AVeriler, const QString &AGridSql) {
  if (!GrfDuzAd(AGrupField) || AVeriler.isEmpty())
    return QString();
  QStringList Toplamlar;
  for (const TDkGridGrfRaporBase::TVeri &V : AVeriler) {
    if (!GrfDuzAd(V.FieldName))
      return QString();
    // Kind 1 on T.TUTAR becomes "SUM(T.TUTAR) TUTAR". The alias drops the table prefix, since a
    // dotted name cannot serve as a plain alias.
    Toplamlar << QStringLiteral("%1(%2) %3")
                     .arg(V.Islem_Turu == 1 ? QStringLiteral("SUM") : QStringLiteral("COUNT"), V.FieldName,
                          GrfAdParcasi(V.FieldName));
  }
  const QString Liste = Toplamlar.join(QStringLiteral(", "));
  // The source: what follows the first " FROM ", without a closing ORDER BY (an
  // aggregate cannot be ordered by the grid's columns).
  QString Sql = AGridSql;
  // The pattern must reach the end of the text without meeting a parenthesis or a quote. An ORDER
  // BY inside a subquery is thus left alone, because its closing parenthesis follows; so is a
  // final one that calls a function.
  static const QRegularExpression OrderBy(QStringLiteral("\\sORDER\\s+BY\\s[^()']*$"),
                                          QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression FromWord(QStringLiteral("\\sFROM\\s"), QRegularExpression::CaseInsensitiveOption);
  Sql.remove(OrderBy);
  const QRegularExpressionMatch From = FromWord.match(Sql);
  if (!From.hasMatch())
    return QString();
  // "SELECT A, B FROM T WHERE X = 1 ORDER BY A" leaves "T WHERE X = 1", so the grid's filter still
  // applies to the groups. The text is later inserted by the arg overload that fills all places in
  // one pass, so a "%1" within a LIKE pattern is not taken for a placeholder.
  const QString Kaynak = Sql.mid(From.capturedEnd()).trimmed();
  const QString &G = AGrupField;
  const QString P = GrfAdParcasi(G);
  if (AAnalizTipi < 0 || AAnalizTipi > 7)
    return QStringLiteral("SELECT %1, %2 FROM %3 GROUP BY %1").arg(G, Liste, Kaynak);
  if (AAnalizTipi <= 5) {
    if (AMsSql)
      return QStringLiteral("SELECT ANALIZGUNBUL(%1,COALESCE(%2,0)) As %3, %4 FROM %5 GROUP BY ANALIZGUNBUL(%1,COALESCE(%2,0))")
          .arg(QString::number(AAnalizTipi), G, P, Liste, Kaynak);
    // The order date is not part of the GROUP BY, so it needs an aggregate. MIN picks the earliest
    // one of a period, the same choice GrfGrupla makes row by row.
    return QStringLiteral("SELECT ANALIZGUNBUL(%1,%2) AS %3, %4, MIN(ANALIZGUNBULSIRA(%1,%2)) AS GRFSIRA FROM %5 "
                          "GROUP BY ANALIZGUNBUL(%1,%2)")
        .arg(QString::number(AAnalizTipi), G, P, Liste, Kaynak);
  }
  // Here only 6 and 7 are left. For period 6 and T.TARIH, Firebird gets "EXTRACT(HOUR FROM
  // T.TARIH) AS TARIH" and MS SQL "DATEPART(HOUR, T.TARIH) AS TARIH".
  const QString Parca = AAnalizTipi == 6 ? QStringLiteral("HOUR") : QStringLiteral("WEEKDAY");
  const QString Ifade = AMsSql ? QStringLiteral("DATEPART(%1, %2)").arg(Parca, G)
                               : QStringLiteral("EXTRACT(%1 FROM %2)").arg(Parca, G);
  return QStringLiteral("SELECT %1 AS %2, %3 FROM %4 GROUP BY %1").arg(Ifade, P, Liste, Kaynak);
}

QList<TGrfGrup> GrfGruplaSql(TADQuery *AQuery, const QString &AGrupField,
                             const QList<TDkGridGrfRaporBase::TVeri> &AVeriler, int AAnalizTipi,
                             const TDkGenelCmp &ADkGenel, bool ASirala) {
  if (!AQuery || !AQuery->Connection())
    throw Exception(QStringLiteral("Sorgu yok"));
  const bool MsSql = AQuery->Connection()->RDBMSKind() == mkMSSQL;
  QString Sql = GrfSqlMetni(MsSql, AAnalizTipi, AGrupField, AVeriler, AQuery->SQL()->Text());
  // Raising, rather than returning no groups, lets the caller tell a statement that could not be
  // built from a query without rows.
  if (Sql.isEmpty())
    throw Exception(QStringLiteral("Gruplama sorgusu kurulamadı"));
  // The query's aliases: "name." becomes "value.".
  if (auto *Dk = dynamic_cast<TDkAdQuery *>(AQuery))
    for (int I = 0; I < Dk->AliasList->Count(); ++I) {
      const QString Line = (*Dk->AliasList)[I];
      const qsizetype Eq = Line.indexOf(QLatin1Char('='));
      // A line "T=STOK" turns "T." into "STOK." throughout the statement. Lines without "=" or
      // with nothing before it are skipped; an empty name would otherwise replace every dot.
      if (Eq > 0)
        Sql.replace(Line.left(Eq) + QLatin1Char('.'), Line.mid(Eq + 1) + QLatin1Char('.'));
    }
  std::unique_ptr<TDkAdQuery> Q(const_cast<TDkGenelCmp &>(ADkGenel).QueryCreate(AQuery->Connection(), Sql, false, nullptr));
  QList<TGrfGrup> Sonuc;
  for (Q->First(); !Q->Eof(); Q->Next()) {
    TField *Grup = Q->Fields()[0];
    TGrfGrup R;
    R.Degerler.reserve(AVeriler.size());
    // Column 0 is the group, so data item V sits in column V + 1. SUM over nothing but nulls
    // returns null, which becomes 0.0 as in the in-memory road.
    for (int V = 0; V < AVeriler.size(); ++V)
      R.Degerler << (Q->Fields()[V + 1]->IsNull() ? 0.0 : Q->Fields()[V + 1]->AsFloat());
    if (Grup->IsNull()) {
      R.Sira = Null();
    } else if (AAnalizTipi == atSaatlik) {
      const int H = Grup->AsInteger();
      R.Sira = H;
      R.Etiket = SaatEtiketi(H);
    } else if (AAnalizTipi == atHaftaninGunu) {
      // The database counts from Sunday (0 on Firebird, 1 on MS SQL); the in-memory road
      // from Monday (1) to Sunday (7).
      int W = Grup->AsInteger();
      // MS SQL's 1 (Sunday) becomes 7 and its 2 becomes 1; Firebird's 0 becomes 7 and the rest
      // stay. After this step both databases share the numbering that the label lookup and the
      // sort expect.
      W = MsSql ? (W == 1 ? 7 : W - 1) : (W == 0 ? 7 : W);
      R.Sira = W;
      R.Etiket = ADkGenel._(FormatSettings.LongDayNames[W % 7 + 1]);
    } else if (AAnalizTipi >= atGunluk && AAnalizTipi <= atYillik) {
      R.Etiket = ADkGenel.AnalizGunBulDB(Grup->AsString());
      TField *Sira = Q->FindField(QStringLiteral("GRFSIRA"));
      // The MS SQL period statement has no GRFSIRA column, so there the groups are ordered by the
      // text the database returned.
      R.Sira = Sira && !Sira->IsNull() ? Variant(double(Sira->AsDateTime())) : Variant(Grup->AsString());
    } else {
      R.Sira = Grup->Value();
      R.Etiket = Grup->DisplayText();
    }
    Sonuc << R;
  }
  if (ASirala || AAnalizTipi == atSaatlik || AAnalizTipi == atHaftaninGunu)
    std::stable_sort(Sonuc.begin(), Sonuc.end(),
                     [](const TGrfGrup &A, const TGrfGrup &B) { return SiraOnce(A.Sira, B.Sira); });
  return Sonuc;
}

} // namespace DkGridGrfRapor

using namespace DkGridGrfRapor;

TDkGridGrfRapor::TDkGridGrfRapor(TComponent *AOwner) : TDkGridGrfRaporBase(AOwner) {}

TDkGridGrfRapor::~TDkGridGrfRapor() {
  // An embedded chart form stores its options as it goes; the parent control may have
  // freed it already.
  if (FDkGrafikF && FParentKontrol)
    FDkGrafikF->CloseEvent();
  SilGrafikF();
}

TDkGrafikF *TDkGridGrfRapor::DkGrafikF() const { return FDkGrafikF.data(); }

void TDkGridGrfRapor::SilGrafikF() {
  // The form may already be gone with its parent control. The QPointer is null then, and deleting
  // null does nothing, so this can be called at any time.
  delete FDkGrafikF.data();
  FDkGrafikF = nullptr;
}

void TDkGridGrfRapor::SetComponent(TDkGenelCmp *ADkGenel, TDataSet *ADataSet,
                                   const QString &AIniFilename, TDKRXDBGrid *AGrid) {
  FDkGenel = ADkGenel;
  SourceDS = ADataSet;
  FIniFilename = AIniFilename;
  FDkGrid = AGrid;
  // Has to follow the assignment of FIniFilename, from which the names are read.
  RaporlarYukle();
}

void TDkGridGrfRapor::RaporlarYukle() {
  // Cleared before the file is checked, so a missing file leaves an empty list and not the names
  // of the previous one.
  RaporlarList.Clear();
  if (FIniFilename.isEmpty() || !FileExists(FIniFilename))
    return;
  TMemIniFile Ini(FIniFilename);
  TStringList Lines;
  Ini.ReadSectionValues(QString(), &Lines);
  for (int I = 0; I < Lines.Count(); ++I) {
    const QString Name = Lines.Names(I).trimmed();
    if (!Name.isEmpty() && !Lines.ValueFromIndex(I).trimmed().isEmpty())
      RaporlarList.Add(Name);
  }
}

void TDkGridGrfRapor::RaporStringsYukle(TStrings *AStrings) {
  if (!AStrings)
    return;
  AStrings->BeginUpdate();
  AStrings->Clear();
  AStrings->AddStrings(&RaporlarList);
  AStrings->EndUpdate();
  if (auto *L = dynamic_cast<TStringList *>(AStrings))
    L->Sort();
}

void TDkGridGrfRapor::IniFileYukle(const QString &AName) {
  RaporAdi = AName;
  // Every load starts from an empty definition, so that nothing of the report loaded
  // before stays (its period above all).
  GroupField = TGroupField();
  VerilerList.clear();
  AnalizTipi = -1;
  if (FIniFilename.isEmpty() || !FileExists(FIniFilename))
    return;
  TMemIniFile Ini(FIniFilename);
  // For the value "Doluluk=TARIH,TUTAR=1=255,,[ANALIZGUN]=2", item 0 gives the group field TARIH,
  // item 1 a sum of TUTAR in colour 255, the empty item is skipped and the last one sets the
  // period 2. An unknown report name yields one empty item, hence an empty definition.
  const QStringList Items = Ini.ReadString(QString(), AName, QString()).split(QLatin1Char(','));
  for (int I = 0; I < Items.size(); ++I) {
    QStringList Parts = Items[I].split(QLatin1Char('='));
    for (QString &P : Parts)
      P = P.trimmed();
    if (Parts[0].compare(QLatin1String("[ANALIZGUN]"), Qt::CaseInsensitive) == 0) {
      AnalizTipi = Parts.size() > 1 ? StrToIntDef(Parts[1], -1) : -1;
      continue;
    }
    if (Items[I].trimmed().isEmpty())
      continue;
    // The first item is recognised by its place alone: its left side is the report name and is
    // ignored, its right side is the group field.
    if (I == 0) {
      GroupField.GrupFieldName = Parts.value(1);
      continue;
    }
    TVeri V;
    V.FieldName = Parts[0];
    // A missing or unreadable kind falls back to 1, a sum, and a missing colour to 255.
    V.Islem_Turu = StrToIntDef(Parts.value(1), 1);
    V.Color = StrToIntDef(Parts.value(2), 255);
    VerilerList.append(V);
  }
}

void TDkGridGrfRapor::RaporSil(const QString &AName) {
  if (FIniFilename.isEmpty() || !FileExists(FIniFilename))
    return;
  TMemIniFile Ini(FIniFilename);
  Ini.DeleteKey(QString(), AName);
  // DeleteKey changes only the copy in memory; without UpdateFile the report would be back in the
  // reload that follows.
  Ini.UpdateFile();
  RaporlarYukle();
}

QString TDkGridGrfRapor::AlanBaslik(const QString &AFieldName) const {
  TField *F = GrfAlanBul(SourceDS, AFieldName);
  // Grid columns carry the dataset's own field names, so a report name such as "T.TUTAR" is
  // resolved first; compared as it stands it would match no column named TUTAR.
  const QString Name = F ? F->FieldName() : AFieldName;
  // The first grid column that shows the field gives its caption, even a blank one.
  if (FDkGrid)
    for (int I = 0; I < FDkGrid->Columns().Count(); ++I) {
      TColumn *C = FDkGrid->Columns().Items(I);
      if (C->FieldName().compare(Name, Qt::CaseInsensitive) == 0)
        return C->Title().Caption();
    }
  // Else the field name, translated.
  TDkGenelCmp *Genel = FDkGenel ? FDkGenel.Get() : gDkGenelCmp;
  return Genel ? Genel->_(Name) : Name;
}

void TDkGridGrfRapor::Onizleme(QWidget *AParent) {
  TDkGenelCmp *Genel = FDkGenel ? FDkGenel.Get() : gDkGenelCmp;
  std::unique_ptr<TDkGenelCmp> OwnGenel;
  if (!Genel) {
    OwnGenel = std::make_unique<TDkGenelCmp>();
    Genel = OwnGenel.get();
  }
  // Embedding needs both the flag, set by the second preview, and a parent. A parent passed
  // without that flag still leads to the modal form.
  const bool Gomulu = FParentKontrol && AParent;
  QWidget *GridFormu = FDkGrid && !Gomulu ? FDkGrid->window() : nullptr;
  bool Bekliyor = false;
  // Closes the wait indication at most once, and only if it was opened, so the normal path and the
  // error handler can both call it.
  auto BeklemeBitir = [&] {
    if (Bekliyor)
      Genel->FFormFiltreBitir(GridFormu, nullptr);
    Bekliyor = false;
  };
  try {
    // 1. An empty grid has nothing to show.
    if (!Gomulu && (!SourceDS || !SourceDS->Active() || SourceDS->IsEmpty())) {
      Genel->MesajBilgi(Genel->_(QStringLiteral("Listelenmiş kayıt bulunamadı.")), 1);
      return;
    }
    // 2. The wait indication on the grid's form.
    if (GridFormu) {
      Genel->FFormFiltreBasla(GridFormu, nullptr, QString());
      Bekliyor = true;
    }
    // 3. The chart form, made on first use.
    if (!FDkGrafikF) {
      FDkGrafikF = new TDkGrafikF(nullptr);
      Genel->ControlDilYukle(FDkGrafikF);
    }
    TDkGrafikF *Form = FDkGrafikF;
    // Set on each preview and not just at creation, because an embedded form is reused and the
    // option may have changed since.
    Form->FooterShow = FooterShow;

    // 4. The groups: the database groups the rows of a query; any failure, or another data
    // set, takes the in-memory road (its progress on the shared wait form).
    QList<TGrfGrup> Gruplar;
    bool Gruplandi = false;
    if (auto *Q = dynamic_cast<TADQuery *>(SourceDS); Q && Q->Connection()) {
      TField *G = GrfAlanBul(SourceDS, GroupField.GrupFieldName);
      const int Analiz = G && IsDateTimeType(G->DataType()) ? AnalizTipi : -1;
      // Gruplandi is set only after the call has returned. When it throws, the assignment to
      // Gruplar has not happened either, and the in-memory road starts from an empty list.
      try {
        Gruplar = GrfGruplaSql(Q, GroupField.GrupFieldName, VerilerList, Analiz, *Genel, Sort);
        Gruplandi = true;
      } catch (...) {
      }
    }
    if (!Gruplandi) {
      std::function<void(int)> Ilerleme;
      if (Bekliyor && Genel->K_FiltreForm)
        Ilerleme = [&](int APercent) {
          Genel->FFormFiltreBasla(GridFormu, nullptr,
                                  Genel->_(QStringLiteral("Lütfen Bekleyiniz...")) + QStringLiteral("\n\n%") +
                                      QString::number(APercent));
          // Grouping runs on this thread, so without handling events here the wait form could not
          // repaint its percentage.
          QCoreApplication::processEvents();
        };
      Gruplar = GrfGrupla(SourceDS, GroupField.GrupFieldName, VerilerList, AnalizTipi, *Genel, Sort, Ilerleme);
    }

    // 5. The series in the order of their titles: "<title>=<place>" sorted as text, so that
    // the chart, its legend and the grid's columns follow it. A column of the second preview
    // brings its own title.
    auto Baslik = [&](const QString &AName) {
      TField *F = SourceDS ? GrfAlanBul(SourceDS, AName) : nullptr;
      for (const TGrfStnList &S : FGrfSutunList)
        if (F && S.Field == F)
          return S.Title;
      return AlanBaslik(AName);
    };
    TStringList Sirali;
    for (int I = 0; I < VerilerList.size(); ++I)
      Sirali.Add(Format(QStringLiteral("%s=%d"), Baslik(VerilerList[I].FieldName), I));
    Sirali.Sort();
    QList<int> Sira;
    // Titles "Tutar" and "Kisi" at places 0 and 1 sort to "Kisi=1", "Tutar=0", so Sira becomes 1,
    // 0. The last "=" is searched because a title may contain one itself.
    for (int I = 0; I < Sirali.Count(); ++I)
      Sira << StrToInt(Sirali[I].mid(Sirali[I].lastIndexOf(QLatin1Char('=')) + 1));
    QList<TDkGrafikF::TSeri> Seriler;
    for (int I : Sira) {
      const QString &Name = VerilerList[I].FieldName;
      Seriler.append({Baslik(Name), TColor(VerilerList[I].Color), true, Name.mid(Name.indexOf(QLatin1Char('.')) + 1)});
    }
    for (TGrfGrup &G : Gruplar) {
      QList<double> Degerler;
      // The values follow the same permutation as the series: with Sira 1, 0 a group's 100, 3
      // becomes 3, 100. Changing only one of the two would draw numbers under the wrong title.
      for (int I : Sira)
        Degerler << G.Degerler.value(I);
      G.Degerler = Degerler;
    }
    TField *Grup = SourceDS ? GrfAlanBul(SourceDS, GroupField.GrupFieldName) : nullptr;
    // Groups of hours or weekdays no longer show dates, so they get a general heading in place of
    // the field's title.
    const bool Donem = Grup && IsDateTimeType(Grup->DataType()) &&
                       (AnalizTipi == atSaatlik || AnalizTipi == atHaftaninGunu);
    const QString GrupBaslik = Donem                        ? Genel->_(QStringLiteral("Gruplama"))
                               : !Trim(FGrupFieldTitle).isEmpty() ? FGrupFieldTitle
                                                                  : AlanBaslik(GroupField.GrupFieldName);
    Form->GrafikAyarla(RaporAdi, GrupBaslik, Seriler, Gruplar);

    // 6. Shown maximised and modal, or embedded into the parent control and kept.
    if (!Gomulu) {
      Form->SetWindowState(wsMaximized);
      // The wait has to end before ShowModal, which returns only once the user closes the chart.
      BeklemeBitir();
      if (GrfShowing)
        Form->ShowModal();
      if (OnAfterGrfForm)
        OnAfterGrfForm(Form);
      // Comes after OnAfterGrfForm, which still needs a living form. The handler must not keep the
      // pointer, because the next modal preview makes a new form.
      SilGrafikF();
    } else {
      if (OnAfterGrfForm)
        OnAfterGrfForm(Form);
      Form->ParentKontrolAyarla(AParent, Genel);
    }
  } catch (const std::exception &E) {
    // The cause goes under the message (a column the data lacks, for instance).
    BeklemeBitir();
    // A modal form is dropped after a failure so that the next preview starts fresh; an embedded
    // one stays in its parent control.
    if (!Gomulu)
      SilGrafikF();
    const Exception *Ex = dynamic_cast<const Exception *>(&E);
    if (GrfShowing)
      Genel->MesajBilgi(Genel->_(QStringLiteral("Programda bir hatayla karşılaşıldı!..")) +
                            (Ex && !Ex->Message.isEmpty() ? QStringLiteral("\r\n") + Ex->Message : QString()),
                        1);
  }
}

void TDkGridGrfRapor::Onizleme(const QString &ARaporAdi, int AAnalizTipi, QWidget *AParentControl,
                               const QList<TGrfStnList> &ASutunlar, const QString &AGrupTitle, TField *AGrupField) {
  // The component set for this preview wins over the one from SetComponent, and the program's own
  // is taken only when neither exists.
  if (SetDkGenel)
    FDkGenel = SetDkGenel.Get();
  else if (!FDkGenel)
    FDkGenel = gDkGenelCmp;
  RaporAdi = ARaporAdi;
  AnalizTipi = AAnalizTipi;
  FParentKontrol = AParentControl != nullptr;
  // Without a group field the name stays empty, no field is found for it, and the preview ends in
  // its error message.
  GroupField.GrupFieldName = AGrupField ? AGrupField->FieldName() : QString();
  FGrupFieldTitle = AGrupTitle;
  VerilerList.clear();
  FGrfSutunList = ASutunlar;
  // Entries without a field are left out of the data items. The dataset is not taken from the
  // columns: it remains the one given to SetComponent.
  for (const TGrfStnList &S : ASutunlar)
    if (S.Field)
      VerilerList.append({S.Field->FieldName(), S.Islem_Turu, int(S.Color)});
  Onizleme(AParentControl);
}
