#pragma once
// What the grid menu form needs of the report library (dklib/dkrapor), which the
// controls library cannot link: the chart report of a grid and the spreadsheet reader of
// the import. The report library registers its classes when the program starts
// (SetGridReportFactory); without it the menu form offers neither the chart reports nor
// the import.
#include "platform/rtl/Classes.h"
#include "platform/vcl/Component.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class TDataSet;
class TDkGenelCmp;
class TDKRXDBGrid;
class QWidget;

// The chart report of one grid: definitions kept as keys of the section with the empty
// name in FIniFilename, one key per report.
class TDkGridGrfRaporBase : public TComponent {
public:
  explicit TDkGridGrfRaporBase(TComponent *AOwner = nullptr) : TComponent(AOwner) {}

  // A data item: the field, how it is counted (1 sum, 2 count) and its colour.
  struct TVeri {
    QString FieldName;
    int Islem_Turu = 1;
    int Color = 255;
  };
  // The horizontal field.
  struct TGroupField {
    QString GrupFieldName;
  };

  // The names of the saved reports.
  TStringList RaporlarList;
  // The loaded report; empty for a new one.
  QString RaporAdi;
  TGroupField GroupField;
  QList<TVeri> VerilerList;
  // The period of a date field: -1 none, 0 daily … 7 day of the week.
  int AnalizTipi = -1;
  TDataSet *SourceDS = nullptr;
  QString FIniFilename;

  // Binds the general component, the grid's dataset, the definition file and the grid,
  // then loads RaporlarList from the file.
  virtual void SetComponent(TDkGenelCmp *ADkGenel, TDataSet *ADataSet, const QString &AIniFilename,
                            TDKRXDBGrid *AGrid) = 0;
  // Clears AStrings and fills it with the saved report names (sorted for a string list).
  virtual void RaporStringsYukle(TStrings *AStrings) = 0;
  // Loads the report AName from the definition file.
  virtual void IniFileYukle(const QString &AName) = 0;
  // Deletes the key AName of the definition file.
  virtual void RaporSil(const QString &AName) = 0;
  // Groups the grid's data by the loaded report and shows the chart form.
  virtual void Onizleme(QWidget *AParent) = 0;
};

// A spreadsheet read cell by cell.
class TDkExcelBase : public TComponent {
public:
  explicit TDkExcelBase(TComponent *AOwner = nullptr) : TComponent(AOwner) {}

  QString FDosyaAdi;
  // 1-based.
  int FSayfaNo = 1;
  // 0 Microsoft Excel, 1 OpenOffice Calc.
  int FExcelTuru = 0;

  // True opens the workbook, false closes it; an unreadable file raises.
  virtual void SetActive(bool AValue) = 0;
  virtual bool Active() const = 0;
  // The number of used rows of the sheet.
  virtual int UsedRows() const = 0;
  // The text of one cell, column and row 1-based; empty outside the used range.
  virtual QString GetStrValue(int AColumn, int ARow) const = 0;
};

// The classes behind the two bases, registered by the report library.
struct TDkGridReportFactory {
  std::function<TDkGridGrfRaporBase *(TComponent *AOwner)> CreateGrfRapor;
  std::function<TDkExcelBase *(TComponent *AOwner)> CreateExcel;
  // The list report of chosen fields ("Seçili Çıktı"): a band report of the fields in
  // their order, each as wide as its display width, previewed modally.
  std::function<void(TDataSet *ADataSet, const QStringList &AFieldNames)> ListReport;
};
TDkGridReportFactory &GridReportFactory();
