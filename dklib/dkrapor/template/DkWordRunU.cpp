#include "dklib/dkrapor/template/DkWordRunU.h"

#include "dklib/dkrapor/DkRaporU.h"
#include "dklib/dkrapor/engine/DizaynPreviewU.h"
#include "dklib/dkrapor/template/dkWordUnit.h"
#include "platform/office/OfficeU.h"
#include "platform/rtl/ProgramFolder.h"
#include "platform/win/Shell.h"

#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>

#include <memory>

namespace {

// The filled document opens in the word processor: with the desktop's program for its type,
// or, where the desktop has none (its opener would hand the file to a browser or to nothing),
// in the office's Writer itself.
void KelimeIslemcisindeAc(const QString &AFile) {
  const QString Tur = QMimeDatabase().mimeTypeForFile(AFile).name();
  const QString Writer = Office::WriterProgram();
  if (!DesktopDefaultCommand(Tur, AFile).isEmpty() || Writer.isEmpty())
    ShellExecuteEx(AFile, QString(), 1, QStringLiteral("open"));
  else
    ShellExecuteEx(Writer, QStringLiteral("--writer ") + ShellQuote(AFile), 1, QStringLiteral("open"));
}

} // namespace

void DkWordTemplateRun(TDizaynPreviewF *AForm, const QString &AFileName) {
  const QString Temp = DkWordTempFolder();
  const QString Ext = QLatin1Char('.') + QFileInfo(AFileName).suffix();
  const bool Writer = Ext.compare(QStringLiteral(".odt"), Qt::CaseInsensitive) == 0;
  const TWordTip Tip = Writer ? wtOOWord : wtMSWord;
  // An earlier output and its lock file go first (failures ignored).
  QFile::remove(Temp + QStringLiteral(".~lock.tmpprint.odt#"));
  QFile::remove(Temp + QStringLiteral("tmpprint") + Ext);
  const QString Out = Temp + QStringLiteral("tmpprint") + Ext;
  bool Ok = false;
  {
    // The form's engine, made for the file when the form has none; freed at the end of
    // the run, also after an error.
    std::unique_ptr<TdkWordRapor> Own;
    TdkWordRapor *R = AForm ? AForm->DkWordRapor : nullptr;
    if (!R) {
      Own = std::make_unique<TdkWordRapor>(AFileName);
      R = Own.get();
    }
    struct TSlot {
      TDizaynPreviewF *Form;
      ~TSlot() {
        if (Form)
          Form->DkWordRapor = nullptr;
      }
    } Slot{AForm};
    if (AForm)
      AForm->DkWordRapor = R;
    QString Copy = AFileName;
    R->SaveToTempFile(Copy, Tip);
    TDkRapor *Rapor = AForm ? AForm->FDkRaporComponent : nullptr;
    R->OnGetDataSet = [Rapor](TObject *, const QString &DataStr, TDataSet *&D) {
      D = nullptr;
      if (Rapor)
        Rapor->DoGetDataSet(DataStr, D);
    };
    R->OnGetParam = [Rapor](TObject *, TComponent *&Component, const QString &ParamStr, QString &Value) {
      if (Rapor)
        Rapor->DoGetParam(Component, ParamStr, Value);
    };
    R->ReadKeyFromFile(Copy, Tip);
    QStringList L;
    Ok = R->Compare(L, cmNormal);
    if (Ok)
      R->WordFileCreate(Out);
    else
      R->ShowCompareInfoForm(L);
  }
  if (Ok && QFileInfo::exists(Out))
    KelimeIslemcisindeAc(Out);
}
