#pragma once
// TdkWordRapor: template reports. A template is a word-processor document holding key
// phrases in square brackets, each naming a data set of the report and fields of it:
//   [T.F]        the field's value in T's current record
//   [T.F1,F2]    the values, each after one blank
//   [T.*]        every field's value, each after one blank
//   [$T.F1,F2]   a table in place of the key, one row per record of T
//   [@T.F]       row repeat: the block from the key on is repeated once per record of T
//   [#D.F1,F2]   inside a row repeat: a table of the detail data set D
//   { ... }      Writer: a block cut out before filling and appended after the repeat
//   & in a table Word: that table is cut out and appended after the repeat
// Writer fills ".odt" templates, the Word-style engine ".doc" ones (both on the office
// bridge). The working copy is "Temp/<name>~<ext>" of the program folder; the cut-out
// blocks "~ab~<n>" and a detail table's scratch document "~odt~.odt" lie in the program
// folder (per user, ProgramFolder()).
#include "dklib/dkrapor/template/dkMsWordExportUnit.h"
#include "dklib/dkrapor/template/dkOOWordExportUnit.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class TComponent;
class TObject;
class TDataSet;
class QWidget;
class QLabel;
class QPushButton;

enum TWordTip { wtMSWord = 0, wtOOWord = 1 };
enum TCompareMetot { cmNormal = 0, cmDosyaKont = 1, cmVeriKont = 2 };

struct TAnahtarRec {
  QString Anahtar;
  QString TabloAdi;
  QString Alanlar;
  bool SatirKopyasi = false;
  bool CokAlan = false;
  bool CokKayit = false;
};

class TAnahtarList : public QList<TAnahtarRec> {
public:
  bool TabloVarmi(const QString &aTabloAdi) const;
};

struct TFileInfoRec {
  QString Surucu;
  QString Yol;
  QString Dosya;
  QString Uzanti;
};

using TGetDataSetEvent = std::function<void(TObject *Sender, const QString &DataStr, TDataSet *&Gdataset)>;
using TGetParamEvent =
    std::function<void(TObject *Sender, TComponent *&Component, const QString &ParamStr, QString &GValue)>;
using TSetVeriEvent = std::function<void(TObject *Sender, const QString &aTabloAdi, const QString &aAlanAdi,
                                         QString &sResult, bool &bCik)>;
using TAfterOpenEvent = std::function<void(TObject *Sender, const QString &aFileName)>;
using TAfterCloseEvent = std::function<void(TObject *Sender, const QString &aFileName)>;

void GetFileInfo(const QString &aFileName, TFileInfoRec &aInfo);
// Removes the office's lock files of the file (in the program's Temp folder and beside
// the file), and the file itself unless KeepFile.
void ClearLockFiles(const QString &aFileName, bool KeepFile);
// The program's temporary folder: ProgramFolder() + "Temp/" (not made here).
QString DkWordTempFolder();

class TdkWordRapor {
public:
  explicit TdkWordRapor(const QString &aSourceFileName = QString());
  ~TdkWordRapor();

  void SaveToTempFile(QString &FName, TWordTip aWordTip);
  void ReadKeyFromFile(const QString &aFileName, TWordTip aType);
  // The keys of the text (every bracketed text with a "."), in document order.
  void ParseKeys();
  bool Compare(QStringList &aList, TCompareMetot CompareMetot);
  void ShowCompareInfoForm(const QStringList &aList);
  void WordFileCreate(const QString &aNewFileName);
  void Open(const QString &aFileName, bool bShow);
  void Show();
  void Hide();
  void print();
  void SetKullanilabilirDataSetListesi(const QStringList &aNames, const QList<TDataSet *> &aDataSets);
  void SablonFileCreateFromAnahtar(const QString &aFileName, TWordTip aTip, const QStringList &aLines);
  bool DataSetExport(TDataSet *ADataSet, const TOnGetDataEvent &aOnGetDataEvent, bool AddFieldTitle,
                     bool AllFields, const QStringList &AlanList);
  bool DataSetExport(TDataSet *ADataSet, const TOnGetDataEvent &aOnGetDataEvent);
  void CreateDataSetFieldNameScript(TDataSet *aDataSet, const QString &aDataSetName, const QString &aFileName);

  // The key check of one (data set, field); empty when fine.
  QString CheckKey(const QString &aTable, const QString &aField, const QString &aKey, TCompareMetot aMode);
  QString GetValue(const QString &aTable, const QString &aField);
  TDataSet *GetDataSetByName(const QString &aName);
  QString AllFieldNames(const QString &aTable);

  bool IslemiDurdur() const { return FIslemiDurdur; }
  void SetIslemiDurdur(bool Value);
  const TAnahtarList &AnahtarList() const { return FAnahtarList; }
  TWordTip WordTipi() const { return FWordTipi; }
  bool Opened() const { return FOpened; }
  bool WriteFieldTitle() const { return FWriteFieldTitle; }
  void SetWriteFieldTitle(bool AValue) { FWriteFieldTitle = AValue; }
  QString Editor() const { return FEditor; }
  TDkOOWordExport *OOWord() const { return FOOWord.get(); }
  TDkMSWordExport *MSWord() const { return FMSWord.get(); }
  // The progress window while WordFileCreate runs.
  QWidget *ProgressWindow() const { return FProgress; }

  TGetDataSetEvent OnGetDataSet;
  TGetParamEvent OnGetParam;
  TSetVeriEvent OnSetVeriEvent;
  TAfterOpenEvent AfterOpen;
  TAfterCloseEvent AfterClose;

private:
  std::unique_ptr<TDkMSWordExport> FMSWord;
  std::unique_ptr<TDkOOWordExport> FOOWord;
  QString FSourceFileName;
  QString FEditor;
  TAnahtarList FAnahtarList;
  TWordTip FWordTipi = wtMSWord;
  QList<TDataSet *> FKDataSet;
  QStringList FKTabloAdlari;
  bool FOpened = false;
  bool FWriteFieldTitle = false;
  int FAppPrcCount = 0;
  bool FIslemiDurdur = false;
  std::unique_ptr<TComponent> tmpParamComp;
  QPointer<QWidget> FProgress;
  QPointer<QPushButton> tmpBeniDurdurBtn;
  QPointer<QLabel> tmpLabel;

  QStringList FieldsOf(const TAnahtarRec &E);
  QString ValuesOf(const QString &aTable, const QStringList &aFields);
  TDataSet *TableDataSet(const QString &aTable);
  bool FillKeyWord(const QString &K, const QString &T, const QStringList &L, bool CokAlan, bool CokKayit);
  bool FillKeyWriter(const QString &K, const QString &T, const QStringList &L, bool CokAlan, bool CokKayit);
  bool FillKey(const TAnahtarRec &E);
  bool RepeatRowsWord(const TAnahtarRec &K);
  bool RepeatRowsWriter(const TAnahtarRec &K);
  void FillDetailWriter(const TAnahtarRec &E);
  int CutBlocksWord();
  int CutBlocksWriter();
  void AppendBlockWord(const QString &aFile);
  void AppendBlockWriter(const QString &aFile);
  void ShowProgress();
  void HideProgress();
  void ProgressTick();
};

// The field list of a key's field part: split at "," and blanks, empty names dropped.
QStringList DkWordSplitFields(const QString &AFields);
