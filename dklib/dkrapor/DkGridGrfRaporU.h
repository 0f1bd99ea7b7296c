#pragma once
// The chart report of a data grid: its definitions are keys of the section with the
// empty name of one INI file per grid, one key per report, each value made of the
// report name and the horizontal field, the data items (field, kind, colour) and the
// period of a date field:
//
//   Doluluk=Doluluk=TARIH,TUTAR=1=255,KISI=2=65280,,[ANALIZGUN]=2
//
// The preview groups the grid dataset's rows by the horizontal field (by period when it
// is a date or time field and a period is chosen), sums or counts every data field per
// group and shows the chart form.
#include "dklib/controls/grid/DkGridReportIntf.h"

#include "platform/rtl/Variants.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>

class TADQuery;
class TDataSet;
class TField;
class TDkGenelCmp;
class TDKRXDBGrid;
class TDkGrafikF;
class QWidget;

namespace DkGridGrfRapor {

// The periods of a date field (AnalizTipi).
enum TAnalizTipi {
  atYok = -1,
  atGunluk = 0,
  atHaftalik = 1,
  atAylik = 2,
  at3Aylik = 3,
  at6Aylik = 4,
  atYillik = 5,
  atSaatlik = 6,
  atHaftaninGunu = 7
};

// One group of the result: the text shown for it, the value it is ordered by and one
// value per data item (a sum or a count).
struct TGrfGrup {
  QString Etiket;
  Variant Sira;
  QList<double> Degerler;
};

// The field of ADataSet that a report names: by field name, else the field whose origin
// is the whole name, else by the part of the name after its first "."; none when no
// field matches.
TField *GrfAlanBul(TDataSet *ADataSet, const QString &AName);

// Groups the visible rows of ADataSet by AGrupField and computes every data item per
// group: kind 1 adds the field's value (null values are left out), any other kind counts
// the rows. A date or time field is grouped by the period AAnalizTipi when that is 0 or
// more (the labels of the days, weeks, months, quarters, half years and years are those
// of the general component), any other field by its value (a date field without period
// by its day). The groups come in the order of their values or periods. Neither the
// dataset's record nor its events are touched. A field the dataset lacks raises.
// The grouping statement of the database road over the grid's SQL (Firebird, or MS SQL
// when AMsSql), with the period AAnalizTipi of the group column (-1 none); empty when a
// column name is not a plain name (letters, digits, "_", one ".") or the SQL has no
// " FROM ". Firebird's period statements carry the period's order date (ANALIZGUNBULSIRA)
// as the last column GRFSIRA.
QString GrfSqlMetni(bool AMsSql, int AAnalizTipi, const QString &AGrupField,
                    const QList<TDkGridGrfRaporBase::TVeri> &AVeriler, const QString &AGridSql);
// The groups of the grid's query counted by the database, on the query's connection;
// raises on any failure (the caller takes the in-memory road then).
// Without ASirala the groups keep the order in which they came (the hour and the weekday
// are always ordered).
QList<TGrfGrup> GrfGruplaSql(TADQuery *AQuery, const QString &AGrupField,
                             const QList<TDkGridGrfRaporBase::TVeri> &AVeriler, int AAnalizTipi,
                             const TDkGenelCmp &ADkGenel, bool ASirala = true);

// AIlerleme, when given, hears the percentage of the rows read after every row.
QList<TGrfGrup> GrfGrupla(TDataSet *ADataSet, const QString &AGrupField,
                          const QList<TDkGridGrfRaporBase::TVeri> &AVeriler, int AAnalizTipi,
                          const TDkGenelCmp &ADkGenel, bool ASirala = true,
                          const std::function<void(int APercent)> &AIlerleme = {});

} // namespace DkGridGrfRapor

class TDkGridGrfRapor : public TDkGridGrfRaporBase {
public:
  // A value column handed straight to the second preview: its title, the grid's field, how
  // it is counted (1 sum, 2 count) and its colour.
  struct TGrfStnList {
    QString Title;
    TField *Field = nullptr;
    int Islem_Turu = 1;
    std::uint32_t Color = 255;
  };
  // Hears the chart form after its modal showing, or before it is embedded.
  using TGraphForm = std::function<void(TDkGrafikF *AForm)>;

  explicit TDkGridGrfRapor(TComponent *AOwner = nullptr);
  ~TDkGridGrfRapor() override;
  QString ClassName() const override { return QStringLiteral("TDkGridGrfRapor"); }

  void SetComponent(TDkGenelCmp *ADkGenel, TDataSet *ADataSet, const QString &AIniFilename,
                    TDKRXDBGrid *AGrid) override;
  void RaporStringsYukle(TStrings *AStrings) override;
  void IniFileYukle(const QString &AName) override;
  void RaporSil(const QString &AName) override;
  // Groups the data and shows the chart form maximised and modal; embedded (after the second
  // preview with a parent control) the chart form is put into AParent and kept. An empty
  // grid gets "Listelenmiş kayıt bulunamadı." (not when embedded); any error
  // "Programda bir hatayla karşılaşıldı!.." (while GrfShowing).
  void Onizleme(QWidget *AParent) override;
  // Sets the report from its arguments: the name, the period, the horizontal field with its
  // title and the value columns; embedded when AParentControl is given. Then the preview.
  void Onizleme(const QString &ARaporAdi, int AAnalizTipi, QWidget *AParentControl,
                const QList<TGrfStnList> &ASutunlar, const QString &AGrupTitle, TField *AGrupField);

  TDkGenelCmp *DkGenel() const { return FDkGenel; }
  // The chart form while it exists (kept while embedded).
  TDkGrafikF *DkGrafikF() const;

  // The core component the second preview takes (else the program's).
  TComponentRef<TDkGenelCmp> SetDkGenel{this};
  // Show the chart form modally (else it is only prepared, for OnAfterGrfForm).
  bool GrfShowing = true;
  // Order the groups by the horizontal field.
  bool Sort = true;
  TGraphForm OnAfterGrfForm;
  TDKRXDBGrid *DkGrid() const { return FDkGrid; }

  // The summary footer in the chart form's grid.
  bool FooterShow = false;

  // The title of a field of the grid: the caption of the first grid column that shows it
  // (even a blank one), else the field's name translated by the general component.
  QString AlanBaslik(const QString &AFieldName) const;

private:
  // The saved report names (the keys of the file), into RaporlarList.
  void RaporlarYukle();

  TComponentRef<TDkGenelCmp> FDkGenel{this};
  TComponentRef<TDKRXDBGrid> FDkGrid{this};
  // The columns of the second preview, whose titles stand over the grid's.
  QList<TGrfStnList> FGrfSutunList;
  // The horizontal field's title of the second preview (blank: the grid's).
  QString FGrupFieldTitle;
  bool FParentKontrol = false;
  // Owned here; an embedded one also goes with the control it was put into.
  QPointer<TDkGrafikF> FDkGrafikF;
  void SilGrafikF();
};
