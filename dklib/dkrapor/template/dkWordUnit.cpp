/*
 * Fills a word-processor template from data sets. The template's text is parsed into a list of
 * bracketed keys, and each key is then replaced by values or by a table. ReadKeyFromFile comes
 * first: it opens the document and parses its keys, and Compare, WordFileCreate and print throw
 * until that is done. FWordTipi picks the Word or the Writer engine for the later calls. Values
 * pass through GetValue, which asks the callbacks before the data set. FIslemiDurdur is the shared
 * stop flag, set from the progress window and tested between records by the fill loops.
 */
#include "dklib/dkrapor/template/dkWordUnit.h"

#include "platform/db/DataSet.h"
#include "platform/db/Fields.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/ProgramFolder.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Component.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QEventLoop>
#include <QTimer>
#include <QFile>
#include <QFileInfo>
#include <QKeySequence>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QShortcut>
#include <QTextStream>
#include <QThread>
#include <QVBoxLayout>

using namespace Office;

namespace {
// Leads CheckKey's messages about a missing table or field outside cmVeriKont mode; the message
// for a closed table goes without it.
const QString DkWordCode7Prefix = QStringLiteral("\x07\x07\x07 ");
}

// The comparison is exact, case included; an empty list gives false.
bool TAnahtarList::TabloVarmi(const QString &aTabloAdi) const {
  for (const TAnahtarRec &R : *this)
    if (R.TabloAdi == aTabloAdi)
      return true;
  return false;
}

// Ends in a slash, so callers append a bare file name; ProgramFolder() must end in one as well.
QString DkWordTempFolder() { return ProgramFolder() + QStringLiteral("Temp/"); }

// For "/home/a/rapor.v2.odt" Yol is "/home/a/", Dosya "rapor.v2" and Uzanti ".odt", so the parts
// joined again give the name. Only the last dot starts the extension, and a name without one
// leaves Uzanti empty. Surucu stays empty.
void GetFileInfo(const QString &aFileName, TFileInfoRec &aInfo) {
  const QFileInfo F(aFileName);
  aInfo.Surucu.clear();
  QString Dir = F.path();
  if (!Dir.endsWith(QLatin1Char('/')))
    Dir += QLatin1Char('/');
  if (!Dir.startsWith(QLatin1Char('/')))
    Dir.prepend(QLatin1Char('/'));
  aInfo.Yol = Dir;
  aInfo.Dosya = F.completeBaseName();
  aInfo.Uzanti = F.suffix().isEmpty() ? QString() : QLatin1Char('.') + F.suffix();
}

// For "/a/rapor.odt" the lock file beside it is "/a/.~lock.rapor.odt#". QFile::remove only returns
// false for a missing file, so the lock files are tried without a check.
void ClearLockFiles(const QString &aFileName, bool KeepFile) {
  TFileInfoRec I;
  GetFileInfo(aFileName, I);
  const QString P = DkWordTempFolder();
  QFile::remove(P + QStringLiteral(".~lock.Yeni.odt#"));
  QFile::remove(P + QStringLiteral(".~lock.") + I.Dosya + QStringLiteral(".odt#"));
  QFile::remove(I.Surucu + I.Yol + QStringLiteral(".~lock.") + I.Dosya + QStringLiteral(".odt#"));
  if (!KeepFile && QFileInfo::exists(aFileName))
    QFile::remove(aFileName);
}

// A run of commas and blanks counts as one separator: "Ad, Soyad" gives "Ad" and "Soyad".
QStringList DkWordSplitFields(const QString &AFields) {
  static const QRegularExpression Sep(QStringLiteral("[,\\s]+"));
  return AFields.split(Sep, Qt::SkipEmptyParts);
}

// ---------------------------------------------------------------------------------------

TdkWordRapor::TdkWordRapor(const QString &aSourceFileName)
    : FSourceFileName(aSourceFileName), tmpParamComp(std::make_unique<TComponent>()) {}

// The progress window goes first because its button and shortcut call back into this object.
// AfterClose runs once for each engine held, after its document is closed, and gets the source
// file name even when another file was opened.
TdkWordRapor::~TdkWordRapor() {
  HideProgress();
  if (FMSWord) {
    FMSWord->CloseDocument();
    if (AfterClose)
      AfterClose(nullptr, FSourceFileName);
    FMSWord.reset();
  }
  if (FOOWord) {
    FOOWord->CloseDocument();
    if (AfterClose)
      AfterClose(nullptr, FSourceFileName);
    FOOWord.reset();
  }
}

// Only raises or clears the flag and tells the user. The record loops see it before their next
// record, so the current record is still finished and WordFileCreate still saves what is there.
void TdkWordRapor::SetIslemiDurdur(bool Value) {
  FIslemiDurdur = Value;
  if (tmpBeniDurdurBtn) {
    tmpBeniDurdurBtn->setText(QStringLiteral("İşlem Durduruldu"));
    // Half a second for the user to see it (the window repaints meanwhile).
    QEventLoop Wait;
    QTimer::singleShot(500, &Wait, &QEventLoop::quit);
    // User input is held back during the wait, so a second click on the button cannot enter this
    // method again.
    Wait.exec(QEventLoop::ExcludeUserInputEvents);
  }
}

// FName goes in as the template and comes out as the working copy: "/a/rapor.odt" becomes
// "rapor~.odt" in the Temp folder. It is changed even when no copy could be made.
void TdkWordRapor::SaveToTempFile(QString &FName, TWordTip aWordTip) {
  TFileInfoRec I;
  GetFileInfo(FName, I);
  const QString Temp = DkWordTempFolder();
  const QString Copy = Temp + I.Dosya + QLatin1Char('~') + I.Uzanti;
  // An older copy goes first; otherwise a failed save would leave the last run's copy to be taken
  // for the new one.
  QFile::remove(Copy);
  // The folder must exist; it is not made (a missing copy shows at the next step).
  if (QFileInfo(Temp).isDir()) {
    // An office error is swallowed here; ReadKeyFromFile then throws because the copy does not
    // exist.
    try {
      if (aWordTip == wtOOWord) {
        TDkOOWordExport W;
        // Set before Open, which shows the document according to this setting.
        W.SetVisible(false);
        if (W.Open(FName))
          W.SaveAs(Copy);
      } else {
        TDkMSWordExport W;
        W.SetVisible(false);
        if (W.Open(FName))
          W.SaveAs(Copy);
      }
    } catch (const EOfficeError &) {
    }
  }
  FName = Copy;
}

// Clears the stop flag of an earlier run. The engine is made on first use and kept, so the
// document opened here is the one that WordFileCreate fills later.
void TdkWordRapor::ReadKeyFromFile(const QString &aFileName, TWordTip aType) {
  FIslemiDurdur = false;
  if (!QFileInfo::exists(aFileName))
    throw Exception(aFileName + QStringLiteral(" dosyası yok"));
  FWordTipi = aType;
  FEditor.clear();
  bool Ok = false;
  if (aType == wtOOWord) {
    if (!FOOWord)
      FOOWord = std::make_unique<TDkOOWordExport>();
    Ok = FOOWord->Open(aFileName);
  } else {
    if (!FMSWord)
      FMSWord = std::make_unique<TDkMSWordExport>();
    Ok = FMSWord->Open(aFileName);
  }
  if (!Ok)
    return;
  // Runs before the text is read, so what a handler changes in the open document can still reach
  // the key list.
  if (AfterOpen)
    AfterOpen(nullptr, aFileName);
  QString Text = aType == wtOOWord ? FOOWord->GetContent() : FMSWord->GetContent();
  // Word uses character 7 as its end-of-cell mark; a blank in its place keeps the texts of
  // neighbouring cells apart.
  Text.replace(QChar(7), QLatin1Char(' '));
  FEditor = Text;
  ParseKeys();
}

// Takes the text bracket by bracket. "[$Kisi.Ad,Soyad]" gives TabloAdi "Kisi", Alanlar "Ad,Soyad",
// and both CokAlan and CokKayit set. A key that occurs twice is listed twice. FOpened is set even
// when no key is found; WordFileCreate reports the empty list itself.
void TdkWordRapor::ParseKeys() {
  FOpened = true;
  FAnahtarList.clear();
  QString S = FEditor;
  while (!S.isEmpty()) {
    const int B = S.indexOf(QLatin1Char('['));
    const int E = S.indexOf(QLatin1Char(']'));
    if (B < 0 || E < 0)
      break;
    if (E < B) {
      // A "]" before the first "[" opens no key.
      S = S.mid(E + 1);
      continue;
    }
    // The brackets stay in the key, because the engines later search the document for exactly this
    // text.
    const QString Key = S.mid(B, E - B + 1);
    S = S.mid(E + 1);
    const int Dot = Key.indexOf(QLatin1Char('.'));
    // A bracketed text without "." is no key: skipped.
    if (Dot < 0)
      continue;
    TAnahtarRec R;
    R.Anahtar = Key;
    const QChar Mark = Key.size() > 1 ? Key.at(1) : QChar();
    // A leading mark is no part of the table name, so the name starts after it, at index 2 instead
    // of 1.
    const int Start = (Mark == QLatin1Char('$') || Mark == QLatin1Char('@') || Mark == QLatin1Char('#')) ? 2 : 1;
    R.TabloAdi = Key.mid(Start, Dot - Start).remove(QLatin1Char('.')).trimmed();
    R.Alanlar = Key.mid(Dot + 1).remove(QLatin1Char(']')).trimmed();
    R.CokAlan = R.Alanlar.contains(QLatin1Char(',')) || R.Alanlar.contains(QLatin1Char('*'));
    // A "#" key sets neither of these flags; the row repeat methods know it by the character after
    // the bracket.
    R.CokKayit = Key.contains(QLatin1Char('$'));
    R.SatirKopyasi = Key.contains(QLatin1Char('@'));
    FAnahtarList.append(R);
  }
}

// Each lookup also moves the progress display and processes pending events, which is how a click
// on the cancel button gets through during a long fill. Handlers may therefore run inside any call
// that reaches this one.
TDataSet *TdkWordRapor::GetDataSetByName(const QString &aName) {
  ProgressTick();
  if (QCoreApplication::instance())
    QCoreApplication::processEvents();
  // When a handler is set its answer is final: a null from it does not fall back to the list.
  if (OnGetDataSet) {
    TDataSet *D = nullptr;
    OnGetDataSet(nullptr, aName, D);
    return D;
  }
  for (int I = 0; I < FKTabloAdlari.size(); ++I)
    if (FKTabloAdlari[I] == aName)
      return FKDataSet.value(I);
  return nullptr;
}

// The table is checked first, then whether it is open, then the field. In cmDosyaKont mode a
// closed data set passes and its fields are still looked up.
QString TdkWordRapor::CheckKey(const QString &aTable, const QString &aField, const QString &aKey,
                               TCompareMetot aMode) {
  TDataSet *D = GetDataSetByName(aTable);
  if (!D)
    return aMode == cmVeriKont ? aTable + QStringLiteral(" Yok")
                               : DkWordCode7Prefix + aKey + QStringLiteral(" »» ") + aTable + QStringLiteral(" Tablosu Yok.");
  if (!D->Active() && aMode != cmDosyaKont)
    return aTable + QStringLiteral(" Tablosu Kapalı");
  // "*" names no single field, so it passes once the table itself has passed.
  if (aField.trimmed() == QLatin1String("*"))
    return QString();
  if (!D->FindField(aField.trimmed()))
    return aMode == cmVeriKont ? aField + QStringLiteral(" Yok. ")
                               : DkWordCode7Prefix + aKey + QStringLiteral(" »» ") + aField + QStringLiteral(" Alanı Yok.");
  return QString();
}

// Three sources are asked in turn: OnSetVeriEvent, whose result is final once it sets Cik, even
// when empty; OnGetParam, which counts only when it gives a text; then the current record of the
// data set.
QString TdkWordRapor::GetValue(const QString &aTable, const QString &aField) {
  QString Result;
  if (OnSetVeriEvent) {
    bool Cik = false;
    OnSetVeriEvent(nullptr, aTable, aField, Result, Cik);
    if (Cik)
      return Result;
  }
  if (OnGetParam) {
    // The handler takes the pointer by reference; a local copy lets it point elsewhere without
    // touching the component owned here.
    TComponent *C = tmpParamComp.get();
    QString V;
    OnGetParam(nullptr, C, aField, V);
    if (!V.isEmpty())
      return V;
  }
  // The message becomes the value, so a missing table shows in the finished report as "Kisi Yok"
  // instead of stopping it.
  const QString Msg = CheckKey(aTable, aField, QString(), cmVeriKont);
  if (!Msg.isEmpty())
    return Msg;
  // An exception while reading gives an empty text, so one unreadable field does not end the whole
  // report.
  try {
    TDataSet *D = GetDataSetByName(aTable);
    TField *F = D ? D->FindField(aField.trimmed()) : nullptr;
    return F ? F->DisplayText() : QString();
  } catch (...) {
    return QString();
  }
}

// Names are joined in the data set's own field order; FieldsOf splits them again.
QString TdkWordRapor::AllFieldNames(const QString &aTable) {
  TDataSet *D = GetDataSetByName(aTable);
  if (!D)
    throw Exception(aTable + QStringLiteral(" Tablosu Bulunamıyor"));
  QStringList L;
  for (int I = 0; I < D->FieldCount(); ++I)
    L.append(D->Fields()[I]->FieldName());
  return L.join(QLatin1Char(','));
}

// Checks the parsed keys without touching the document. aList is emptied first and then holds one
// line per failure, and the result is true only when nothing was added.
bool TdkWordRapor::Compare(QStringList &aList, TCompareMetot CompareMetot) {
  if (!FOpened)
    throw Exception(QStringLiteral("Anahtar İfadeler Okunmadan Karşılaştırma Yapılamaz..."));
  aList.clear();
  bool Result = true;
  for (const TAnahtarRec &E : FAnahtarList) {
    const QString F = E.Alanlar.trimmed();
    QStringList Fields;
    if (F == QLatin1String("*") || !F.contains(QLatin1Char(',')))
      Fields << (F == QLatin1String("*") ? F : E.Alanlar);
    else
      Fields = DkWordSplitFields(F);
    // Every failing field is listed.
    for (const QString &Field : Fields) {
      const QString M = CheckKey(E.TabloAdi, Field, E.Anahtar, CompareMetot);
      if (!M.trimmed().isEmpty()) {
        aList.append(M);
        Result = false;
      }
    }
  }
  return Result;
}

// Blocks until the user closes it. The dialog lives on the stack and is the parent of the layout,
// memo and button, so they are destroyed with it.
void TdkWordRapor::ShowCompareInfoForm(const QStringList &aList) {
  QDialog D;
  D.setWindowTitle(QStringLiteral("Geçerli Dosya Aktif Modülle Uyumsuz !!"));
  D.setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowStaysOnTopHint | Qt::WindowCloseButtonHint);
  D.resize(500, 400);
  QFont Font(QStringLiteral("Tahoma"));
  Font.setPointSize(9);
  D.setFont(Font);
  auto *L = new QVBoxLayout(&D);
  auto *Memo = new QPlainTextEdit(&D);
  Memo->setObjectName(QStringLiteral("Memo"));
  Memo->setReadOnly(true);
  Memo->setFrameShape(QFrame::NoFrame);
  Memo->setPlainText(aList.join(QLatin1Char('\n')));
  L->addWidget(Memo);
  auto *Close = new QPushButton(QStringLiteral("&Kapat"), &D);
  QObject::connect(Close, &QPushButton::clicked, &D, &QDialog::accept);
  L->addWidget(Close, 0, Qt::AlignHCenter);
  D.exec();
}

// A "*" anywhere in the field part stands for the whole list, so "Ad,*" gives each field once and
// not "Ad" twice.
QStringList TdkWordRapor::FieldsOf(const TAnahtarRec &E) {
  if (E.Alanlar.trimmed() == QLatin1String("*") || E.Alanlar.contains(QLatin1Char('*')))
    return DkWordSplitFields(AllFieldNames(E.TabloAdi));
  return DkWordSplitFields(E.Alanlar);
}

// Each value is preceded by a blank, the first one too: "Ali" and "Veli" give " Ali Veli". An
// empty value still adds its blank.
QString TdkWordRapor::ValuesOf(const QString &aTable, const QStringList &aFields) {
  QString V;
  for (const QString &F : aFields)
    V += QLatin1Char(' ') + GetValue(aTable, F);
  return V;
}

// Throws instead of returning null, so the table and repeat methods can use the result unchecked.
// CheckKey reports the same conditions as text.
TDataSet *TdkWordRapor::TableDataSet(const QString &aTable) {
  TDataSet *D = GetDataSetByName(aTable);
  if (!D)
    throw Exception(aTable + QStringLiteral(" Tablosuna erişilemiyor!"));
  if (!D->Active())
    throw Exception(aTable + QStringLiteral(" Tablosu kapalı!"));
  return D;
}

// The field list is settled here for both engines. For a "*" key this throws when the table is not
// found.
bool TdkWordRapor::FillKey(const TAnahtarRec &E) {
  const QStringList L = FieldsOf(E);
  if (FWordTipi == wtOOWord)
    return FillKeyWriter(E.Anahtar, E.TabloAdi, L, E.CokAlan, E.CokKayit);
  return FillKeyWord(E.Anahtar, E.TabloAdi, L, E.CokAlan, E.CokKayit);
}

// Without CokKayit the key is replaced by text from the current record. With it a table is added
// and filled from the first record on: 3 records with 2 fields make 3 rows of 2 columns. The data
// set stands at its end afterwards.
bool TdkWordRapor::FillKeyWord(const QString &K, const QString &T, const QStringList &L, bool CokAlan,
                               bool CokKayit) {
  TDkMSWordExport *W = FMSWord.get();
  if (!CokKayit) {
    const QString V = CokAlan ? ValuesOf(T, L) : GetValue(T, L.value(0));
    W->Replace(K, V);
    return true;
  }
  TDataSet *D = TableDataSet(T);
  // Must be matched by EnableControls on every way out; the catch block does that before it passes
  // the exception on.
  D->DisableControls();
  try {
    // An empty data set still gets a table of one empty row.
    const int Rows = std::max(1, D->RecordCount());
    D->First();
    const int C = CokAlan ? int(L.size()) : 1;
    W->Search(K, true);
    W->AddTable(Rows, std::max(1, C));
    int Row = 1;
    // After a stop the rows not yet reached stay empty in the table, which already has its full
    // size.
    while (!D->Eof() && !FIslemiDurdur) {
      for (int J = 0; J < C; ++J)
        W->SetCellValue(Row, J + 1, GetValue(T, L.value(J)));
      ++Row;
      D->Next();
    }
  } catch (...) {
    D->EnableControls();
    throw;
  }
  D->EnableControls();
  // A complete table fill counts as success.
  return true;
}

// Works like FillKeyWord, but addresses cells by name and gives the new table the data set's name.
bool TdkWordRapor::FillKeyWriter(const QString &K, const QString &T, const QStringList &L, bool CokAlan,
                                 bool CokKayit) {
  TDkOOWordExport *W = FOOWord.get();
  if (!CokKayit) {
    if (CokAlan)
      W->Search(K);
    const QString V = CokAlan ? ValuesOf(T, L) : GetValue(T, L.value(0));
    W->Replace(K, V);
    return true;
  }
  TDataSet *D = TableDataSet(T);
  D->DisableControls();
  try {
    const int Rows = std::max(1, D->RecordCount());
    D->First();
    const int C = CokAlan ? int(L.size()) : 1;
    // The key's text stays; it is removed at the end of the run.
    W->Search(K);
    TOfficeTable Table = W->AddTable(Rows, std::max(1, C), T, 0);
    int Row = 1;
    while (!D->Eof() && !FIslemiDurdur) {
      // Cell names are column letters and a row number, both counted from 1: J = 1 in row 3 is
      // "B3".
      for (int J = 0; J < C; ++J)
        W->InsertIntoCell(TDkOOWordExport::ColumnName(J + 1) + QString::number(Row), GetValue(T, L.value(J)), Table);
      ++Row;
      D->Next();
    }
  } catch (...) {
    D->EnableControls();
    throw;
  }
  D->EnableControls();
  return true;
}

// Copies the rows from the key's row to the end of its table, then fills and pastes in turn. With
// 3 records the original rows take the first and two pasted copies take the others. The result is
// true even when the key is not found; errors come as exceptions.
bool TdkWordRapor::RepeatRowsWord(const TAnahtarRec &K) {
  TDkMSWordExport *W = FMSWord.get();
  const int N = W->GetTableCount();
  TDataSet *D = TableDataSet(K.TabloAdi);
  // The repeat walks the whole data set, so its position is kept and restored both on success and
  // on an exception.
  const TBookmark Mark = D->GetBookmark();
  D->DisableControls();
  try {
    D->First();
    if (N > 0 && W->Search(K.Anahtar, true)) {
      const int T = W->GetCurrentTableIndex();
      const int R = W->GetCurrentRowIndex();
      // Must come before the first fill: the copied rows have to hold the keys still unfilled, and
      // the same copy is pasted for each later record.
      W->CopyRow(W->GetTable(T), R, W->GetRowCount(T));
      const TAnahtarList Keys = FAnahtarList;
      while (!D->Eof() && !FIslemiDurdur) {
        for (const TAnahtarRec &E : Keys) {
          if (E.Anahtar.size() > 1 && E.Anahtar.at(1) == QLatin1Char('#'))
            FillKeyWord(E.Anahtar, E.TabloAdi, FieldsOf(E), true, true);
          QString V;
          if (E.Alanlar.contains(QLatin1Char('*')) || E.Alanlar.contains(QLatin1Char(',')))
            V = ValuesOf(E.TabloAdi, FieldsOf(E));
          else
            V = GetValue(E.TabloAdi, E.Alanlar);
          W->Replace(E.Anahtar, V);
        }
        D->Next();
        // Pasting only when another record waits keeps a block of unfilled keys from being left at
        // the end.
        if (!D->Eof()) {
          // Below the filled rows: the copied rows again.
          W->Document()->ViewGotoEnd(false);
          W->Paste();
        }
      }
    }
  } catch (...) {
    if (D->BookmarkValid(Mark))
      D->GotoBookmark(Mark);
    D->EnableControls();
    throw;
  }
  if (D->BookmarkValid(Mark))
    D->GotoBookmark(Mark);
  D->EnableControls();
  return true;
}

// The Writer form of the row repeat: the block is a stretch of text instead of table rows, and "#"
// keys go through a scratch document.
bool TdkWordRapor::RepeatRowsWriter(const TAnahtarRec &K) {
  TDkOOWordExport *W = FOOWord.get();
  const int N = W->GetTableCount();
  TDataSet *D = TableDataSet(K.TabloAdi);
  const TBookmark Mark = D->GetBookmark();
  D->DisableControls();
  try {
    D->First();
    if (N > 0 && W->Search(K.Anahtar)) {
      // The block: from the key to the end of the text that holds it.
      TOfficeDocument *Doc = W->OfficeDocument();
      Doc->ViewGotoEndOfText(true);
      // Taken while the keys are unfilled, since this copy is pasted again for each later record.
      W->CopySelection();
      const TAnahtarList Keys = FAnahtarList;
      while (!D->Eof() && !FIslemiDurdur) {
        for (const TAnahtarRec &E : Keys) {
          if (E.Anahtar.size() > 1 && E.Anahtar.at(1) == QLatin1Char('#')) {
            FillDetailWriter(E);
            continue;
          }
          QString V;
          if (E.Alanlar.contains(QLatin1Char('*')))
            V = ValuesOf(E.TabloAdi, FieldsOf(E));
          else if (!E.Alanlar.contains(QLatin1Char(',')))
            V = GetValue(E.TabloAdi, E.Alanlar);
          else
            V = ValuesOf(E.TabloAdi, FieldsOf(E));
          // Replaces every occurrence in the document, so a block must be filled before the next
          // copy is pasted; otherwise both would get the same record's values.
          W->Replace(E.Anahtar, V);
        }
        D->Next();
        if (D->Eof())
          break;
        // The copied block again at the end, on a line of its own.
        Doc->ViewGotoEnd(false);
        Doc->InsertParagraphBreak();
        W->Paste();
      }
    }
  } catch (...) {
    if (D->BookmarkValid(Mark))
      D->GotoBookmark(Mark);
    D->EnableControls();
    throw;
  }
  if (D->BookmarkValid(Mark))
    D->GotoBookmark(Mark);
  D->EnableControls();
  return true;
}

// Builds the detail table in a separate hidden document, saves that to the scratch file and
// inserts the file where the key stands. When the export or the save fails, the key's text is left
// as it is.
void TdkWordRapor::FillDetailWriter(const TAnahtarRec &E) {
  const QStringList Fields = FieldsOf(E);
  TDataSet *D = TableDataSet(E.TabloAdi);
  const QString Scratch = ProgramFolder() + QStringLiteral("~odt~.odt");
  bool Ok = false;
  {
    // The inner scope ends X, and its hold on the shared office connection, before the scratch
    // file is inserted.
    TDkOOWordExport X;
    X.SetVisible(false);
    Ok = X.DataSetExport(D, FWriteFieldTitle, Fields, false);
    X.SetVisible(false);
    if (Ok)
      Ok = X.SaveAs(Scratch);
  }
  if (!Ok)
    return;
  // The search comes before the replacement because the key can no longer be found once its text
  // is gone.
  FOOWord->Search(E.Anahtar);
  FOOWord->Replace(E.Anahtar, QString());
  FOOWord->InsertFile(Scratch);
}

// Moves each table that holds "&" out of the report, over the clipboard, into a file of its own.
// The files are numbered from 1, and the count returned tells WordFileCreate which ones to append.
int TdkWordRapor::CutBlocksWord() {
  int Count = 0;
  TDkMSWordExport *W = FMSWord.get();
  // The limit ends the loop even if a cut should leave its mark in the document.
  while (Count < 1000 && W->Search(QStringLiteral("&"), true)) {
    ++Count;
    const int T = W->GetCurrentTableIndex();
    // From row 1 to the last row, so the whole table goes, whichever cell holds the mark.
    W->CutRow(W->GetTable(T), 1, W->GetRowCount(T));
    TDkMSWordExport Y;
    Y.SetVisible(false);
    Y.AddPage();
    Y.Paste();
    Y.SaveAs(ProgramFolder() + QStringLiteral("~ab~%1.doc").arg(Count));
  }
  return Count;
}

// Each cut takes the "{" away with the block, so the next search finds the following one. Two
// blocks give "~ab~1.odt" and "~ab~2.odt" and the result 2.
int TdkWordRapor::CutBlocksWriter() {
  int Count = 0;
  TDkOOWordExport *W = FOOWord.get();
  while (Count < 1000 && W->Search(QStringLiteral("{"))) {
    ++Count;
    TOfficeDocument *Doc = W->OfficeDocument();
    // The block: from "{" to the "}" after it (to the end of the text without one).
    if (!Doc->SelectFromFoundTo(QStringLiteral("}")))
      Doc->ViewGotoEndOfText(true);
    W->CutSelection();
    TDkOOWordExport Y;
    Y.SetVisible(false);
    Y.AddPage();
    Y.Paste();
    // The braces become "><" in the block's file; WordFileCreate removes these markers once the
    // blocks are back in the report.
    Y.Replace(QStringLiteral("{"), QStringLiteral("><"));
    Y.Replace(QStringLiteral("}"), QStringLiteral("><"));
    Y.SaveAs(ProgramFolder() + QStringLiteral("~ab~%1.odt").arg(Count));
  }
  return Count;
}

// Moves the block's table to the end of the report and fills it there with the block's own keys.
// FEditor and FAnahtarList describe the block afterwards, no longer the template.
void TdkWordRapor::AppendBlockWord(const QString &aFile) {
  if (!QFileInfo::exists(aFile))
    return;
  TDkMSWordExport Y;
  Y.SetVisible(false);
  if (!Y.Open(aFile))
    return;
  if (Y.Search(QStringLiteral("&"), true)) {
    // Done before the table is cut, so the mark does not travel into the report.
    Y.Replace(QStringLiteral("&"), QString());
    FEditor = Y.GetContent().replace(QChar(7), QLatin1Char(' '));
    ParseKeys();
    // The first key serves to find the block's table; if the table index cannot be read, the first
    // table is taken.
    Y.Search(FAnahtarList.isEmpty() ? QString() : FAnahtarList.first().Anahtar, true);
    int T = 1;
    try {
      T = Y.GetCurrentTableIndex();
    } catch (const EOfficeError &) {
    }
    Y.CutRow(Y.GetTable(T), 1, Y.GetRowCount(T));
    TDkMSWordExport *W = FMSWord.get();
    W->GotoLine(W->GetParagrafCount());
    // A new paragraph keeps the pasted table apart from the text or table before it.
    W->InsertParagraphAfter();
    W->Document()->ViewGotoEnd(false);
    W->Paste();
    const TAnahtarList Keys = FAnahtarList;
    for (const TAnahtarRec &E : Keys) {
      if (!E.SatirKopyasi) {
        FillKey(E);
      } else {
        RepeatRowsWord(E);
        // One repeat fills all keys of the block for each record, so nothing is left for the later
        // keys.
        break;
      }
    }
  }
}

// The block is opened only to read its keys; its content comes in from the file, not over the
// clipboard. Here too FEditor and FAnahtarList are overwritten with the block's.
void TdkWordRapor::AppendBlockWriter(const QString &aFile) {
  if (!QFileInfo::exists(aFile))
    return;
  TDkOOWordExport Y;
  if (!Y.Open(aFile))
    return;
  FEditor = Y.GetContent().replace(QChar(7), QLatin1Char(' '));
  ParseKeys();
  // After the listing: at the end of the report document.
  TOfficeDocument *Doc = FOOWord->OfficeDocument();
  Doc->ViewGotoEnd(false);
  Doc->InsertParagraphBreak();
  FOOWord->InsertFile(aFile);
  const TAnahtarList Keys = FAnahtarList;
  for (const TAnahtarRec &E : Keys) {
    if (!E.SatirKopyasi)
      FillKey(E);
    else
      RepeatRowsWriter(E);
  }
  // FillKeyWriter leaves the key's text standing where it adds a table, so what remains is
  // blanked.
  for (const TAnahtarRec &E : Keys)
    FOOWord->Replace(E.Anahtar, QString());
}

// Cuts the blocks out, fills the keys in order and saves. With [A.X], [@B.Y], [B.Z] the first key
// is filled alone, the second starts the repeat, which also fills the third, and the loop ends
// there.
void TdkWordRapor::WordFileCreate(const QString &aNewFileName) {
  ShowProgress();
  // Closes the progress window on every way out, including the two exceptions just below.
  struct TClose {
    TdkWordRapor *R;
    ~TClose() { R->HideProgress(); }
  } Close{this};
  bool Ok = true;
  if (!FOpened)
    throw Exception(QStringLiteral("Anahtar İfadeler Okunmadan Dosya Oluşturulamaz..."));
  if (FAnahtarList.isEmpty())
    throw Exception(FSourceFileName + QStringLiteral(" Dosyasında Tanımlı Anahtar İfade Bulunamadı"));
  const int Blocks = FWordTipi == wtOOWord ? CutBlocksWriter() : CutBlocksWord();
  // A copy is needed because appending a block parses again and overwrites FAnahtarList while this
  // loop runs.
  const TAnahtarList Keys = FAnahtarList;
  for (const TAnahtarRec &E : Keys) {
    if (!E.SatirKopyasi) {
      if (!FillKey(E))
        Ok = false;
      continue;
    }
    if (!(FWordTipi == wtOOWord ? RepeatRowsWriter(E) : RepeatRowsWord(E)))
      Ok = false;
    if (Blocks > 0 && Ok) {
      for (int N = 1; N <= Blocks; ++N) {
        if (FWordTipi == wtOOWord)
          AppendBlockWriter(ProgramFolder() + QStringLiteral("~ab~%1.odt").arg(N));
        else
          AppendBlockWord(ProgramFolder() + QStringLiteral("~ab~%1.doc").arg(N));
      }
      if (FWordTipi == wtOOWord) {
        FOOWord->Replace(QStringLiteral("}"), QString());
        FOOWord->Replace(QStringLiteral("><"), QString());
      }
    }
    break;
  }
  if (FWordTipi == wtMSWord) {
    FMSWord->SaveAs(aNewFileName);
    FMSWord->SetVisible(true);
  } else {
    // Blanks the keys of the current list that still stand in the text, such as those left beside
    // their tables; this must precede the save.
    for (const TAnahtarRec &E : FAnahtarList)
      FOOWord->Replace(E.Anahtar, QString());
    FOOWord->SaveAs(aNewFileName);
  }
}

// An empty name means the source file. Only an "odt" extension, in any case, goes to Writer; any
// other goes to the Word engine. No keys are parsed here, so this does not replace
// ReadKeyFromFile.
void TdkWordRapor::Open(const QString &aFileName, bool bShow) {
  const QString F = aFileName.trimmed().isEmpty() ? FSourceFileName : aFileName;
  if (QFileInfo(F).suffix().toLower() == QLatin1String("odt")) {
    FWordTipi = wtOOWord;
    if (!FOOWord)
      FOOWord = std::make_unique<TDkOOWordExport>();
    FOOWord->SetVisible(bShow);
    FOOWord->Open(F);
  } else {
    FWordTipi = wtMSWord;
    if (!FMSWord)
      FMSWord = std::make_unique<TDkMSWordExport>();
    FMSWord->SetVisible(bShow);
    FMSWord->Open(F);
  }
}

// Falls back to the Writer engine when Word is chosen but not held; with neither engine it does
// nothing.
void TdkWordRapor::Show() {
  if (FWordTipi == wtMSWord && FMSWord)
    FMSWord->SetVisible(true);
  else if (FOOWord)
    FOOWord->SetVisible(true);
}

void TdkWordRapor::Hide() {
  if (FWordTipi == wtMSWord && FMSWord)
    FMSWord->SetVisible(false);
  else if (FOOWord)
    FOOWord->SetVisible(false);
}

void TdkWordRapor::print() {
  if (!FOpened)
    throw Exception(QStringLiteral("Anahtar İfadeler Okunmadan Dosya Oluşturulamaz..."));
  if (FWordTipi == wtMSWord && FMSWord)
    FMSWord->Print();
  else if (FOOWord)
    FOOWord->Print();
}

// Names and data sets are paired by index, and the surplus of the longer list is dropped. The data
// sets are not owned here and must live as long as they can be looked up.
void TdkWordRapor::SetKullanilabilirDataSetListesi(const QStringList &aNames, const QList<TDataSet *> &aDataSets) {
  FKTabloAdlari.clear();
  FKDataSet.clear();
  for (int I = 0; I < aNames.size() && I < aDataSets.size(); ++I) {
    FKTabloAdlari.append(aNames[I].toUpper());
    FKDataSet.append(aDataSets[I]);
  }
}

// Writes one paragraph per line into a new hidden document, saves it and then shows it. FWordTipi
// changes too, so a later Show or Hide acts on this engine.
void TdkWordRapor::SablonFileCreateFromAnahtar(const QString &aFileName, TWordTip aTip, const QStringList &aLines) {
  FWordTipi = aTip;
  if (aTip == wtMSWord) {
    if (!FMSWord)
      FMSWord = std::make_unique<TDkMSWordExport>();
    FMSWord->SetVisible(false);
    FMSWord->AddPage();
    for (const QString &L : aLines) {
      // The Word engine needs its paragraph made first; the Writer engine's Write adds the break
      // itself.
      FMSWord->AddParagraf();
      FMSWord->Write(L);
    }
    FMSWord->SaveAs(aFileName);
    FMSWord->SetVisible(true);
  } else {
    if (!FOOWord)
      FOOWord = std::make_unique<TDkOOWordExport>();
    FOOWord->SetVisible(false);
    FOOWord->AddPage();
    for (const QString &L : aLines)
      FOOWord->Write(L);
    FOOWord->SaveAs(aFileName);
    FOOWord->SetVisible(true);
  }
}

// Uses the engine chosen last, Word by default, and makes it if needed. The handler stays set in
// that engine after the call.
bool TdkWordRapor::DataSetExport(TDataSet *ADataSet, const TOnGetDataEvent &aOnGetDataEvent, bool AddFieldTitle,
                                 bool AllFields, const QStringList &AlanList) {
  if (FWordTipi == wtOOWord) {
    if (!FOOWord)
      FOOWord = std::make_unique<TDkOOWordExport>();
    FOOWord->OnGetData = aOnGetDataEvent;
    return FOOWord->DataSetExport(ADataSet, AddFieldTitle, AlanList, AllFields);
  }
  if (!FMSWord)
    FMSWord = std::make_unique<TDkMSWordExport>();
  FMSWord->OnGetData = aOnGetDataEvent;
  return FMSWord->DataSetExport(ADataSet, AddFieldTitle, AlanList, AllFields);
}

bool TdkWordRapor::DataSetExport(TDataSet *ADataSet, const TOnGetDataEvent &aOnGetDataEvent) {
  return DataSetExport(ADataSet, aOnGetDataEvent, true, true, QStringList());
}

// Writes one ready key per line, such as "[Kisi.Ad]". A null data set leaves an empty file, and a
// file that cannot be opened is passed over silently.
void TdkWordRapor::CreateDataSetFieldNameScript(TDataSet *aDataSet, const QString &aDataSetName,
                                                const QString &aFileName) {
  QFile F(aFileName);
  if (!F.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
    return;
  QTextStream S(&F);
  for (int I = 0; aDataSet && I < aDataSet->FieldCount(); ++I)
    S << "[" << aDataSetName << "." << aDataSet->Fields()[I]->FieldName() << "]\n";
}

// ---------------------------------------------------------------------------------------
// The progress window.

void TdkWordRapor::ShowProgress() {
  // Widgets need a QApplication; without one there is no window, and the ticks only count.
  if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
    return;
  auto *W = new QWidget(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  // A closed window deletes itself; the QPointer members then turn null, so HideProgress does not
  // delete it again.
  W->setAttribute(Qt::WA_DeleteOnClose);
  W->setObjectName(QStringLiteral("DkWordProgress"));
  W->setWindowTitle(QFileInfo(FSourceFileName).fileName() + QStringLiteral(" Yazılıyor."));
  W->resize(300, 145);
  QFont Font(QStringLiteral("Tahoma"));
  Font.setPointSize(9);
  Font.setBold(true);
  W->setFont(Font);
  auto *B = new QPushButton(QStringLiteral("VAZGEÇ [Ctrl + End]"), W);
  B->setCursor(Qt::PointingHandCursor);
  B->setGeometry(40, 10, 200, 75);
  // With W as the context the connection ends together with the window.
  QObject::connect(B, &QPushButton::clicked, W, [this] { SetIslemiDurdur(true); });
  auto *L = new QLabel(QStringLiteral("Lütfen Bekleyiniz."), W);
  L->move(40, 90);
  L->adjustSize();
  auto *S = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_End), W);
  QObject::connect(S, &QShortcut::activated, W, [this] { SetIslemiDurdur(true); });
  if (QScreen *Sc = QGuiApplication::primaryScreen())
    W->move(Sc->geometry().center() - W->rect().center());
  W->show();
  FProgress = W;
  tmpBeniDurdurBtn = B;
  tmpLabel = L;
  FAppPrcCount = 0;
}

// May be called with no window open. Deleting the window takes its button and label along, which
// clears their pointers too.
void TdkWordRapor::HideProgress() {
  if (FProgress)
    delete FProgress.data();
  FProgress = nullptr;
}

void TdkWordRapor::ProgressTick() {
  ++FAppPrcCount;
  if (!tmpLabel)
    return;
  // The counter runs from 1 to 21 and starts over, so 2 to 22 dots are added to the text.
  if (FAppPrcCount > 21)
    FAppPrcCount = 1;
  tmpLabel->setText(QStringLiteral("Lütfen Bekleyiniz.") + QString(FAppPrcCount + 1, QLatin1Char('.')));
  tmpLabel->adjustSize();
  tmpLabel->parentWidget()->update();
}
