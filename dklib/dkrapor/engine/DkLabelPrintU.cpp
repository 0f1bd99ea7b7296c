/*
 * Fills a printer-language template with data set values and spools the result as raw bytes.
 * DkLabelRun checks the report, settles the printer, template and label data set in turn, and
 * stops at the first that is missing. Its record loop then pours values into a working copy of the
 * template through DkLblFill, which cleans them with DkLabelValue. A finished block moves to the
 * output when the next copy begins, so the last block is added after the loop. The text is then
 * encoded, saved and handed to the spooler.
 */
#include "dklib/dkrapor/engine/DkLabelPrintU.h"

#include "dklib/core/general/DkGenelU.h"
#include "dklib/dkrapor/DkRaporPrintersU.h"
#include "dklib/dkrapor/DkRaporU.h"
#include "dklib/dkrapor/engine/DizaynPreviewU.h"
#include "dklib/dkrapor/engine/DkTextEngineU.h"
#include "dklib/dkrapor/files/DkRaporSlotU.h"
#include "platform/db/DataSet.h"
#include "platform/db/Fields.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/ProgramEnd.h"
#include "platform/rtl/Exceptions.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <cmath>

namespace {

void DkLblMessage(TDkGenelCmp *G, const QString &AText) { G->MesajBilgi(G->_(AText), G->MesajTipi); }

// Replaces the first "[" + AName + "]" of AText by the field's value (letter case counts).
void DkLblFill(QString &AText, const QString &AName, TField *AField) {
  // One occurrence is replaced per call, so repeated tags take successive copies: with [NAME]
  // twice in the template, the first copy fills the first tag and the second copy the other,
  // giving two labels in one block.
  const QString Tag = QLatin1Char('[') + AName + QLatin1Char(']');
  const qsizetype I = AText.indexOf(Tag, 0, Qt::CaseSensitive);
  if (I >= 0)
    AText.replace(I, Tag.size(), DkLabelValue(AField->DisplayText()));
}

} // namespace

QString DkLabelValue(const QString &AText) {
  // A line break inside a value would split the template line it lands in, so breaks go before the
  // folding.
  QString R = AText;
  R.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
  return DkTextFoldTurkish(R, true);
}

void DkLabelRun(TDizaynPreviewF *AForm, const QString &AFileName) {
  TDkRapor *R = AForm->FDkRaporComponent;
  if (!R || !R->DkGenel || R->PrintingReportSettingFile.isEmpty() ||
      !QFileInfo(R->PrintingReportSettingFile).isFile())
    return;
  TDkGenelCmp *G = R->DkGenel.Get();
  // 1. The printer.
  int Index = AForm->DefaultPrinterIndex;
  // -1 means no printer was chosen beforehand; the report is then asked, with 0 standing if it
  // leaves Index alone.
  if (Index == -1) {
    Index = 0;
    R->DoGetPrinter(Index);
  }
  const QStringList Names = DkRaporPrinterNames();
  const QString Printer = Index >= 0 && Index < Names.size() ? Names[Index] : QString();
  if (Printer.trimmed().isEmpty()) {
    DkLblMessage(G, QStringLiteral("Lütfen barkod yazıcısını belirtiniz"));
    return;
  }
  // 2. The template and the label data set.
  const QString File = R->ResolveFile(AFileName);
  QFile In(File);
  if (!QFileInfo(File).isFile() || !In.open(QIODevice::ReadOnly)) {
    DkLblMessage(G, QStringLiteral("PRN dosyası bulunamadı."));
    return;
  }
  // Decoded here and encoded again on writing with the same code page, so Turkish letters in the
  // template's fixed text survive.
  const QString Template = Cp1254ToString(In.readAll());
  In.close();
  const TDkRaporSlot Slot = TDkRaporSlot::Load(R->PrintingReportSettingFile);
  const QString Key = DkRaporKey(R->PrintingReportFile);
  const QString DataKey = Slot.Value(QStringLiteral("[*]DATA_TABLE_") + Key);
  TDataSet *Data = nullptr;
  if (!DataKey.isEmpty())
    R->DoGetDataSet(DataKey, Data);
  if (!Data) {
    DkLblMessage(G, QStringLiteral("Etiket basımına uygun veri tablosu seçilmemiş."));
    return;
  }
  // 3. The copies: a field of the label data set, or a number.
  const QString CopySetting = Slot.Value(QStringLiteral("[*]DATA_FIELD_") + Key);
  // 4. The other data sets the placeholders name ("[KEY.FIELD]").
  QList<QPair<QString, TDataSet *>> Others;
  static const QRegularExpression Placeholder(QStringLiteral("\\[([^\\[\\]]*)\\]"));
  for (auto It = Placeholder.globalMatch(Template); It.hasNext();) {
    const QString Inside = It.next().captured(1);
    if (!Inside.contains(QLatin1Char('.')))
      continue;
    const QString K = Inside.section(QLatin1Char('.'), 0, 0);
    // A key already in the list is not looked up again, so its data set is stored once however
    // many placeholders name it.
    bool Known = false;
    for (const auto &O : Others)
      Known = Known || O.first == K;
    if (Known)
      continue;
    TDataSet *D = nullptr;
    R->DoGetDataSet(K, D);
    if (D && D != Data)
      Others.append({K, D});
  }
  // 5. The label blocks, record by record and copy by copy.
  QString Output, Work = Template;
  Data->DisableControls();
  try {
    for (Data->First(); !Data->Eof(); Data->Next()) {
      // The end of the program breaks a long run off between two records.
      if (ProgramEndRequested())
        Abort();
      int Copies = 1;
      // A field name wins over a number. A field holding "2,5" gives 3 copies, unreadable text
      // gives 1, and 0 prints nothing for that record. Without such a field, "3" means 3 copies,
      // while an empty, zero or negative setting means 1.
      if (TField *F = CopySetting.isEmpty() ? nullptr : Data->FindField(CopySetting)) {
        bool Ok = false;
        const double V = F->AsString().trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&Ok);
        Copies = Ok ? int(std::lround(V)) : 1;
      } else {
        bool Ok = false;
        const int N = CopySetting.trimmed().toInt(&Ok);
        Copies = Ok && N > 0 ? N : 1;
      }
      for (int C = 0; C < Copies; ++C) {
        // No bracket left means the block is full: it is stored and a fresh template begun before
        // this copy is filled in.
        if (!Work.contains(QLatin1Char('['))) {
          Output += Work;
          Work = Template;
        }
        for (TField *F : Data->Fields())
          DkLblFill(Work, F->FieldName(), F);
        // This loop moves the label data set alone; the others supply their current record, and
        // closed ones are passed over.
        for (const auto &O : Others)
          if (O.second->Active())
            for (TField *F : O.second->Fields())
              DkLblFill(Work, O.first + QLatin1Char('.') + F->FieldName(), F);
      }
    }
  } catch (...) {
    // Abort and failing field reads also come through here, so the controls are enabled again
    // before the exception travels on.
    Data->EnableControls();
    throw;
  }
  Data->EnableControls();
  // 6. The last, partly filled block.
  if (Work != Template)
    Output += Work;
  // 7. temp.prn, raw to the printer.
  const QString Temp = G->TempDizini() + QStringLiteral("temp.prn");
  QSaveFile Out(Temp);
  // QSaveFile puts the file in place at commit, so a failed write raises the exception before
  // anything is spooled.
  if (!Out.open(QIODevice::WriteOnly) || Out.write(StringToCp1254(Output)) < 0 || !Out.commit())
    throw Exception(QStringLiteral("Cannot write ") + Temp);
  const int Rc = TDkGenelCmp::SpoolFile(Temp, Printer);
  if (Rc != 0)
    throw Exception(QStringLiteral("lp: %1").arg(Rc));
}
