/*
 * Runs one report from its file to its output: a single button handler picks a road by file
 * extension, and the report road loads components, compiles the script, binds data and prepares
 * pages. Binding reads NAME=VALUE lines in the components' hints and fills the maps and flags that
 * the band handlers consult later. While pages are being prepared, a band engine calls back into
 * the form for data sets, pictures, label texts and band events. The finished pages then go to
 * preview, printer, mail or a file, as the process name says. Order matters: components must be
 * loaded before they are bound, and bound before the engine starts.
 */
#include "dklib/dkrapor/engine/DizaynPreviewU.h"

#include "dklib/controls/attach/DkDBDosya.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/general/DkGenelU.h"
#include "dklib/dkrapor/DkRaporPrintersU.h"
#include "dklib/dkrapor/engine/DkBandEngineU.h"
#include "dklib/dkrapor/engine/DkQrControlsU.h"
#include "dklib/dkrapor/engine/DkRaporPrintU.h"
#include "dklib/dkrapor/files/DkrpModelU.h"
#include "platform/db/DataSet.h"
#include "platform/db/Fields.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/ProgramEnd.h"
#include "platform/rtl/ProgramFolder.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/Graphics.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/TypInfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>

// The one shared set of callbacks, built on the first call. Members may be left empty, so the
// callers here test a hook before they invoke it; with no hook set, that road simply produces
// nothing.
TDizaynPreviewHooks &DizaynPreviewHooks() {
  static TDizaynPreviewHooks H;
  return H;
}

namespace {

// Every band-report control kind that carries a DataSet property.
bool DkPrvHasDataSet(const QString &K) {
  return K == QLatin1String("TQuickRep") || K == QLatin1String("TQRSubDetail") || K == QLatin1String("TQRDBText") ||
         K == QLatin1String("TQRPDBText") || K == QLatin1String("TDkQrDBText") || K == QLatin1String("TQRDBImage") ||
         K == QLatin1String("TQrDBDataMatrixBarcode") || K == QLatin1String("TStDbBarCode") ||
         K == QLatin1String("TZReport") || K == QLatin1String("TZRSubDetail");
}

// This list decides which components are translated, may carry PRINTOPTION, are offered to the
// owner's label event and take the band's font. A kind left out misses all four.
bool DkPrvIsLabelLike(const QString &K) {
  return K == QLatin1String("TQRLabel") || K == QLatin1String("TQRPLabel") || K == QLatin1String("TDkQrLabel") ||
         K == QLatin1String("TQRDBText") || K == QLatin1String("TQRPDBText") || K == QLatin1String("TDkQrDBText") ||
         K == QLatin1String("TQRExpr") || K == QLatin1String("TQRSysData") || K == QLatin1String("TQRMemo");
}

// For these kinds a positive or negative Tag selects a character or a record in CustomLabelPrint,
// and BindComponent leaves their empty Mask alone.
bool DkPrvIsDataField(const QString &K) {
  return K == QLatin1String("TQRDBText") || K == QLatin1String("TQRPDBText") || K == QLatin1String("TDkQrDBText");
}

// Title for the message boxes; without an application or a main form it is empty rather than an
// error.
QString DkPrvMainCaption() {
  if (Application)
    if (auto *F = qobject_cast<TForm *>(Application->MainForm()))
      return F->Caption();
  return QString();
}

// A colour of a QR_EK item: a colour name or a number; -1 when it is neither.
qint64 DkPrvColorValue(const QString &AText) {
  // The result is wider than a colour so that -1 can mean failure; callers apply the colour when
  // it is 0 or more, and so ignore a mistyped item.
  try {
    return qint64(StringToColor(AText.trimmed()));
  } catch (...) {
    return -1;
  }
}

// The picture the file database loads for a report picture.
class TDkPrvPictureTarget : public TComponent, public IDkGraphicTarget {
public:
  // Stays null until the file database delivers a picture, which is how LinkPicture tells found
  // from not found.
  QImage Picture;
  void AssignGraphic(const QImage &AGraphic) override { Picture = AGraphic; }
};

} // namespace

TDizaynPreviewF::TDizaynPreviewF(TComponent *AOwner) : TForm(AOwner) {
  SetName(QStringLiteral("DizaynPreviewF"));
  SetCaption(QStringLiteral("Rapor"));
}

// The dynamic data sets are cleared through the owner while the report components still exist, and
// then the components, which this form owns, are deleted.
TDizaynPreviewF::~TDizaynPreviewF() {
  if (FDkRaporComponent)
    FDkRaporComponent->DynamicDatasetListClear();
  qDeleteAll(Loaded);
}

// Report components are searched first, in the order of AllComponents and without regard to case,
// so they win over a component of the form itself with the same name.
TComponent *TDizaynPreviewF::FindRunComponent(const QString &AName) {
  for (TDkrpComponent *C : AllComponents())
    if (C->Name().compare(AName, Qt::CaseInsensitive) == 0)
      return C;
  return FindComponent(AName);
}

bool TDizaynPreviewF::HoldsRunComponent(TComponent *AComponent) const {
  auto *C = dynamic_cast<TDkrpComponent *>(AComponent);
  return C && AllComponents().contains(C);
}

// Gives null for a component that is not a report component or has no binding.
TDataSet *TDizaynPreviewF::RunDataSet(TComponent *AComponent) const {
  return Bound.value(dynamic_cast<TDkrpComponent *>(AComponent));
}

void TDizaynPreviewF::SetRunDataSet(TComponent *AComponent, TDataSet *ADataSet) {
  auto *C = dynamic_cast<TDkrpComponent *>(AComponent);
  if (!C)
    return;
  if (!ADataSet) {
    // Only the binding goes. The data set stays in DataSetList, since expressions or other
    // components may still use it.
    Bound.remove(C);
    return;
  }
  Bound.insert(C, ADataSet);
  if (!DataSetList.contains(ADataSet))
    DataSetList.append(ADataSet);
}

// Builds a new list on each call, each parent ahead of its children. Because it is a snapshot, a
// caller may add components while looping over it, as the barcode step of ReportRoad does.
QList<TDkrpComponent *> TDizaynPreviewF::AllComponents() const {
  QList<TDkrpComponent *> L;
  std::function<void(TDkrpComponent *)> Walk = [&](TDkrpComponent *C) {
    L.append(C);
    for (TDkrpComponent *K : C->Children())
      Walk(K);
  };
  for (TDkrpComponent *C : Loaded)
    Walk(C);
  return L;
}

// Tag -100 marks a component the run leaves out, so such pages are not counted.
int TDizaynPreviewF::QuickRepCount() const {
  int N = 0;
  for (TDkrpComponent *C : Loaded)
    if (dynamic_cast<TQuickRep *>(C) && C->Tag() != -100)
      ++N;
  return N;
}

int TDizaynPreviewF::ZRepCount() const {
  int N = 0;
  for (TDkrpComponent *C : Loaded)
    if (dynamic_cast<TZReport *>(C) && C->Tag() != -100)
      ++N;
  return N;
}

// The presence of the key alone makes a page an invoice; its value is not looked at here.
// "HAREKETSAYISI=15" and a bare "HAREKETSAYISI" both qualify, and ReportRoad falls back to 10 when
// the number is unusable.
bool TDizaynPreviewF::IsFatura(TDkrpComponent *APage) {
  if (!APage)
    return false;
  for (const QString &L : APage->Hint().split(QRegularExpression(QStringLiteral("\r\n|\n"))))
    if (L.section(QLatin1Char('='), 0, 0).trimmed().compare(QLatin1String("HAREKETSAYISI"), Qt::CaseInsensitive) == 0)
      return true;
  return false;
}

// Tells whether some label is limited to certain pages by options 0 to 3. OutputBand then moves
// the page's data set to its last record before the pages are prepared.
bool TDizaynPreviewF::LastYapilsin() const {
  for (TDkrpComponent *C : AllComponents())
    if (DkPrvIsLabelLike(C->ClassName())) {
      const QString H = C->Hint().toUpper();
      for (int I = 0; I <= 3; ++I)
        if (H.contains(QStringLiteral("PRINTOPTION=%1").arg(I)))
          return true;
    }
  return false;
}

void TDizaynPreviewF::Message(const QString &AText) {
  TDkGenelCmp *G = FDkRaporComponent ? FDkRaporComponent->DkGenel.Get() : nullptr;
  MessageBox(G ? G->_(AText) : AText, DkPrvMainCaption(), MB_OK);
}

void TDizaynPreviewF::LoadReportFile(const QString &FileToLoad) {
  const QString F = FDkRaporComponent ? FDkRaporComponent->ResolveFile(FileToLoad) : FileToLoad;
  if (!QFileInfo(F).isFile())
    throw Exception(F + QStringLiteral(" can not be read"));
  // The list is emptied right after the delete because loading may throw; otherwise the destructor
  // would delete the same components a second time.
  qDeleteAll(Loaded);
  Loaded.clear();
  // A damaged file says so below the line of the file that cannot be read.
  try {
    Loaded = LoadDkrpReport(F, nullptr);
  } catch (const EAbort &) {
    // A silent abort is passed on unchanged. It has to be caught ahead of Exception, its base
    // class, or it would be turned into a visible "can not be read" error.
    throw;
  } catch (const Exception &E) {
    throw Exception(F + QStringLiteral(" can not be read") + QStringLiteral("\r\n") + E.Message);
  }
}

TDataSet *TDizaynPreviewF::PageDataSet() const { return FirstQuickRep ? Bound.value(FirstQuickRep) : nullptr; }

// --- The run.

void TDizaynPreviewF::Button1Click() {
  // 1. A fresh run.
  DataSetList.clear();
  // BindComponent can only raise this flag, so it must start as false, or a second run without a
  // dynamic band would still try to open sub-detail queries.
  DynamicSubDetailVar = false;
  if (FDkRaporComponent)
    FDkRaporComponent->DynamicDatasetListClear();
  // 2. The file: the designer's current one while a designer is open (its published
  // Filename), else ours ("database:" names are resolved when loading).
  QString F = FileName;
  // The property is looked up by name, so the designer form needs no known type here; a form
  // without a published Filename leaves our own name in force.
  if (FDkRaporComponent && FDkRaporComponent->FDizaynForm &&
      IsPublishedProp(FDkRaporComponent->FDizaynForm, QStringLiteral("Filename")))
    F = GetPropValue(FDkRaporComponent->FDizaynForm, QStringLiteral("Filename")).toString();
  // 3. The road by the extension.
  const QString Ext = QFileInfo(QString(F).remove(QStringLiteral("database:"))).suffix().toLower();
  // The "database:" mark is cut off before the suffix is taken and the case is dropped, so
  // "database:Satis.DKRP" gives "dkrp". No extension counts as dkrp, and other extensions except
  // prn go to the template hook.
  if (Ext == QLatin1String("prn")) {
    if (Process == QLatin1String("Print")) {
      if (DizaynPreviewHooks().LabelRun)
        DizaynPreviewHooks().LabelRun(this, F);
    } else {
      MessageBox(QStringLiteral("prn uzantılı dosyalar sadece yazdırma işlemi yapılabilir."), QStringLiteral("Bilgi"),
                 MB_OK | MB_ICONINFORMATION);
    }
  } else if (!Ext.isEmpty() && Ext != QLatin1String("dkrp")) {
    if (DizaynPreviewHooks().TemplateRun)
      DizaynPreviewHooks().TemplateRun(this, F);
  } else {
    ReportRoad(F);
  }
  // Reached after each road that returns normally, also when nothing was printed. An exception,
  // such as a load error or the Abort after a program end, leaves the form without passing here.
  Close();
}

void TDizaynPreviewF::ReportRoad(const QString &AFileName) {
  TDkRapor *R = FDkRaporComponent;
  // 1. The file and its script. A report without a script is compiled as an empty one, so
  // that no procedure of an earlier report's script runs in this one.
  LoadReportFile(AFileName);
  if (R) {
    // Stays empty when no memo has the script name; if several have it, the last one counts.
    QString Script;
    for (TDkrpComponent *C : Loaded)
      if (C->Name().compare(QLatin1String(DkrpScriptMemoName), Qt::CaseInsensitive) == 0)
        Script = C->LinesProp(QStringLiteral("Lines")).join(QStringLiteral("\r\n"));
    R->CompileScript(Script);
  }
  // The program ended while the script ran: the run goes no further.
  if (ProgramEndRequested())
    Abort();
  // 2. The first pages.
  FirstQuickRep = nullptr;
  FirstZReport = nullptr;
  // The first top-level page of each kind that is not tagged -100 is taken. The pointers had to be
  // cleared before this loop, because loading deleted the components of an earlier run.
  for (TDkrpComponent *C : Loaded) {
    if (C->Tag() == -100)
      continue;
    if (!FirstQuickRep)
      FirstQuickRep = dynamic_cast<TQuickRep *>(C);
    if (!FirstZReport)
      FirstZReport = dynamic_cast<TZReport *>(C);
  }
  FRecordNumber = 0;
  FHareketSayisi = 0;
  // Raised by BindComponent when the owner cannot supply a data set. It is acted on only after the
  // script hooks, so a hook that stops the run also prevents the message.
  FMissingData = false;
  FBarcodePictures = false;
  // 3. The binding loop.
  for (TDkrpComponent *C : AllComponents())
    if (C->Tag() != -100)
      BindComponent(C);
  // 4. The translation of a non-Turkish interface. Hidden switch: a program whose file
  // name holds "_release" is not translated.
  if (R && R->DkGenel && !R->DkGenel->TurkceAraYuz() &&
      !QFileInfo(QCoreApplication::applicationFilePath()).fileName().contains(QStringLiteral("_release")))
    for (TDkrpComponent *C : AllComponents())
      if (DkPrvIsLabelLike(C->ClassName()) && C->Value(QStringLiteral("Caption")))
        C->SetTextProp(QStringLiteral("Caption"), R->DkGenel->_(C->TextProp(QStringLiteral("Caption"))));
  // 6. The invoice page: the movement lines.
  if (FirstQuickRep && IsFatura(FirstQuickRep)) {
    // The movement area divided by the number of lines gives a fixed line height: an area of 120
    // with 15 lines makes each 8 high. Missing or unreadable values give 100 / 10 = 10. A count of
    // zero or less is also replaced by 10, which keeps the division valid.
    bool Ok = false;
    double Area = FirstQuickRep->HintValue(QStringLiteral("HAREKETALANIYUKSEKLIK")).toDouble(&Ok);
    if (!Ok)
      Area = 100;
    int Count = FirstQuickRep->HintValue(QStringLiteral("HAREKETSAYISI")).trimmed().toInt(&Ok);
    if (!Ok || Count <= 0)
      Count = 10;
    FInvoiceLineMm = Area / Count;
    FHareketSayisi = Count;
    if (TQRBand *D = FirstQuickRep->BandOf(QStringLiteral("rbDetail")))
      D->SetTag(Count);
  }
  // 7. The barcodes: a picture (tag -1250) in the place of each one-dimensional code.
  if (FirstQuickRep) {
    for (TDkrpComponent *C : AllComponents()) {
      if (!dynamic_cast<TStBarCode *>(C) || C->Tag() == -100)
        continue;
      // The picture gets the same parent as the code, so it is found among the children of the
      // band being printed.
      auto *Parent = dynamic_cast<TDkrpComponent *>(C->Owner());
      if (!Parent)
        continue;
      auto *P = new TQRImage(Parent);
      P->SetName(QStringLiteral("BarkodResim_") + C->Name());
      // The tag and the hint are the link back: DrawBarcodePictures picks out pictures by -1250
      // and finds the code by the name in the hint. CustomLabelPrint also excludes this number, so
      // it is not read as a record position.
      P->SetTag(-1250);
      P->SetHint(C->Name());
      const QRectF Mm = DkrpRectMm(C);
      P->SetFloatProp(QStringLiteral("Size.Left"), Mm.left());
      P->SetFloatProp(QStringLiteral("Size.Top"), Mm.top());
      P->SetFloatProp(QStringLiteral("Size.Width"), Mm.width());
      P->SetFloatProp(QStringLiteral("Size.Height"), Mm.height());
      P->SetBoolProp(QStringLiteral("Stretch"), true);
      // Makes OutputBand call MQRBeforePrint for the first page even when it is not an invoice.
      FBarcodePictures = true;
    }
    // Depends on the detail band, not on a barcode having been found, so the BAS switch in
    // DetayBeforePrint also works in a report without barcodes.
    if (FirstQuickRep->BandOf(QStringLiteral("rbDetail")))
      BarkodIslemVar = true;
  }
  // 8. The printer and the copies.
  Copies = 1;
  PrinterIndexYedek = -1;
  if ((FirstQuickRep || FirstZReport) && R) {
    // The preset printer, or the current one that the owner may change.
    int Index = DefaultPrinterIndex;
    // -1 means no preset. Only then is the owner asked, and it may change the index in place.
    if (Index == -1) {
      Index = DkRaporCurrentPrinter();
      R->DoGetPrinter(Index);
    }
    // Copies goes in as 1 and stays so unless the owner changes it.
    R->DoGetPrinterCopies(Copies);
    const QStringList Names = DkRaporPrinterNames();
    // An index outside the printer list yields an empty name instead of reading past the list.
    PrinterName = Index >= 0 && Index < Names.size() ? Names[Index] : QString();
  }
  // With no page of either kind the run ends quietly, before the script's start hook.
  if (!FirstQuickRep && !FirstZReport)
    return;
  // 11. The script's hooks: an error or a stop in one of them (its box shown) ends the run
  // before anything is printed.
  if (R && !R->CallStartScript())
    return;
  if (R) {
    // Either a failed hook or a hook that sets this to false stops the run, and then the end hook
    // is not called either. A report with text pages alone passes a null page here.
    bool PrintReport = true;
    if (!R->CallReportBeforePrint(FirstQuickRep, PrintReport) || !PrintReport)
      return;
  }
  // 12. A data set the owner does not know stops the output.
  if (FMissingData) {
    // This branch skips the output but not the end hook further down.
    Message(QStringLiteral("Bu raporu yazdırmak için uygun raporlama formunda değilsiniz"));
  } else if (!FirstQuickRep) {
    // 13. The output of a report of text pages.
    if (DizaynPreviewHooks().TextRun)
      DizaynPreviewHooks().TextRun(this, FirstZReport);
  } else {
    // 13. The output.
    QList<TQuickRep *> Pages;
    for (TDkrpComponent *C : Loaded)
      if (auto *Q = dynamic_cast<TQuickRep *>(C); Q && Q->Tag() != -100)
        Pages.append(Q);
    OutputBand(Pages);
  }
  // 14. The end of the run (an error of it is shown; the output is made already).
  if (R)
    R->CallEndScript();
}

// Turns the owner's data set keys into the names of the real data sets, because the engine's
// identifier lookup in OutputBand compares names. The data sets found are added to DataSetList,
// the list that lookup searches.
void TDizaynPreviewF::RewriteExpression(TDkrpComponent *C) {
  TDkRapor *R = FDkRaporComponent;
  if (!R)
    return;
  QString E = C->TextProp(QStringLiteral("Expression"));
  if (E.contains(QLatin1Char('.'))) {
    // The key is all the text before the first dot. If the owner maps MASTER to a data set named
    // qrySatis, "MASTER.TUTAR" becomes "qrySatis.TUTAR"; an unknown key leaves the text as it is.
    const QString Key = E.section(QLatin1Char('.'), 0, 0).trimmed();
    TDataSet *D = nullptr;
    R->DoGetDataSet(Key, D);
    if (D && !Key.isEmpty()) {
      E.replace(Key, D->Name());
      if (!DataSetList.contains(D))
        DataSetList.append(D);
    }
  }
  // One key is resolved per pass until no placeholder is left. For "GETDATASET(fis).TUTAR" the 11
  // characters of "GETDATASET(" are skipped, the owner is asked for "FIS" in upper case, and a
  // data set named qryFis gives "qryFis.TUTAR".
  for (;;) {
    const QString U = E.toUpper();
    const int B = U.indexOf(QStringLiteral("GETDATASET("));
    const int End = U.indexOf(QLatin1Char(')'), B < 0 ? 0 : B);
    if (B < 0 || End < 0)
      break;
    const QString Key = U.mid(B + 11, End - B - 11);
    TDataSet *D = nullptr;
    R->DoGetDataSet(Key, D);
    QString N = E;
    if (D)
      N.replace(QStringLiteral("GETDATASET(") + Key + QLatin1Char(')'), D->Name(), Qt::CaseInsensitive);
    // Going round again requires that the text changed, or the loop would meet the same
    // placeholder forever.
    if (D && N != E) {
      E = N;
      if (!DataSetList.contains(D))
        DataSetList.append(D);
      continue;
    }
    // One key that cannot be resolved replaces the whole expression, not just its placeholder.
    E = QStringLiteral("XYZ()");
    break;
  }
  C->SetTextProp(QStringLiteral("Expression"), E);
}

// Applies the hint of one component. The order counts: the ordinary data set comes before the
// dynamic query, so that the query can replace its binding and undo the missing-data flag.
void TDizaynPreviewF::BindComponent(TDkrpComponent *C) {
  TDkRapor *R = FDkRaporComponent;
  const QString K = C->ClassName();
  const QString DataSetKey = C->HintValue(QStringLiteral("DATASET"));
  const QString DataField = C->HintValue(QStringLiteral("DATAFIELD"));
  const QString Parametre = C->HintValue(QStringLiteral("PARAMETRE"));
  const QString DynDb = C->HintValue(QStringLiteral("DYNAMICDATASETDB"));
  const QString DynName = C->HintValue(QStringLiteral("DYNAMICDATASETNAME"));
  const QString DynSql = C->HintValue(QStringLiteral("DYNAMICDATASETSQL"));
  // Parameters of labels and pictures.
  if (!Parametre.isEmpty() && R &&
      (K == QLatin1String("TQRLabel") || K == QLatin1String("TQRPLabel") || K == QLatin1String("TDkQrLabel") ||
       K == QLatin1String("TQRImage") || K == QLatin1String("TZRLabel"))) {
    QString V;
    TComponent *Comp = C;
    R->DoGetParam(Comp, Parametre, V);
    // A picture only has its parameter requested, with the component passed along, and gets no
    // caption. On a label, an empty answer shows as ERROR instead of a blank.
    if (K != QLatin1String("TQRImage"))
      C->SetTextProp(QStringLiteral("Caption"), V.isEmpty() ? QStringLiteral("ERROR") : V);
  }
  // (A group band's expression is rewritten as an expression label's.)
  if (K == QLatin1String("TQRExpr") || K == QLatin1String("TQRGroup"))
    RewriteExpression(C);
  // Pictures of the file database.
  if ((K == QLatin1String("TQRImage") || K == QLatin1String("TQRDBImage")) &&
      !C->HintValue(QStringLiteral("DATAPREFIX")).trimmed().isEmpty() &&
      C->HintValue(QStringLiteral("DATADBDOSYA")).trimmed().toInt() > 0) {
    // Loading here gives the first picture; the flag makes the detail handlers load again for each
    // record, since the key may hold field values.
    QrBagImageVar = true;
    LinkPicture(C);
  }
  // The data set.
  if (!DataSetKey.isEmpty() && DkPrvHasDataSet(K) && R) {
    TDataSet *D = nullptr;
    R->DoGetDataSet(DataSetKey, D);
    if (D) {
      if (K != QLatin1String("TZRLabel"))
        Bound.insert(C, D);
      if (!DataSetList.contains(D))
        DataSetList.append(D);
    } else
      FMissingData = true;
  }
  // A sub-detail band with its own query.
  if (K == QLatin1String("TQRSubDetail") && R && !DynDb.trimmed().isEmpty() && !DynName.trimmed().isEmpty() &&
      !DynSql.trimmed().isEmpty()) {
    // A null result leaves the binding and the flag as the DATASET step set them.
    if (TDkAdQuery *Q = R->DynamicDatasetAdd(DynDb, DynName, DynSql, DataSetKey)) {
      DynamicSubDetailVar = true;
      // The owner need not know the DATASET key of a band that brings its own query, so the flag
      // that key may have raised is dropped.
      FMissingData = false;
      Bound.insert(C, Q);
      if (!DataSetList.contains(Q))
        DataSetList.append(Q);
    }
  }
  if (!DataField.isEmpty()) {
    // The property test keeps the hint off kinds that declare no DataField. The data matrix code
    // is let through by name and takes the field under both property names, CustomLabelPrint
    // reading the second.
    if (C->metaObject()->indexOfProperty("DataField") >= 0 || K == QLatin1String("TQrDBDataMatrixBarcode"))
      C->SetTextProp(QStringLiteral("DataField"), DataField);
    if (K == QLatin1String("TQrDBDataMatrixBarcode"))
      C->SetTextProp(QStringLiteral("BarcodeDataField"), DataField);
  }
  // The owner's general number mask is a default: it fills an empty Mask and does not replace one
  // set in the report. Data fields are left out, so their empty mask stays empty.
  if (R && !DkPrvIsDataField(K) && C->metaObject()->indexOfProperty("Mask") >= 0 &&
      C->TextProp(QStringLiteral("Mask")).isEmpty() && !R->Hassasiyet.isEmpty())
    C->SetTextProp(QStringLiteral("Mask"), R->Hassasiyet);
  if (K == QLatin1String("TQRMemo") && C->Name() != QLatin1String("Dpst_TQRMemo") && R) {
    TComponent *M = C;
    R->DoGetSqlContent(M);
  }
}

// --- Pictures.

void TDizaynPreviewF::LinkPicture(TDkrpComponent *C) {
  // Finds the picture by file pattern or by record key and stores it in Pictures, where PictureOf
  // looks first. It runs at binding and again before bands print, so it must also cope with a
  // record that has no picture.
  TDkRapor *R = FDkRaporComponent;
  if (!R)
    return;
  const QString Prefix = C->HintValue(QStringLiteral("DATAPREFIX")).trimmed();
  const int N = C->HintValue(QStringLiteral("DATADBDOSYA")).trimmed().toInt();
  // The hint counts file databases from 1: DATADBDOSYA=1 is element 0 of the list. A number
  // outside the list gives null and the component is left as it was.
  TDkDBResDosya *Db = N > 0 && N <= R->DkDbDosyaAllComp.size() ? R->DkDbDosyaAllComp[N - 1] : nullptr;
  if (!Db || Prefix.isEmpty())
    return;
  TDkPrvPictureTarget Target;
  if (!Prefix.startsWith(QLatin1String("BLKODU="), Qt::CaseInsensitive)) {
    // A file pattern: "%ad" a field's text, "%sb" the company code.
    QString Key = Prefix;
    // With the pattern "urun%ad_%sb", a field text of A12 and company code 7, the key becomes
    // "urunA12_7". When the data set is closed or the field is unknown, "%ad" stays in the key.
    const QString Set = C->HintValue(QStringLiteral("DATASET")), Field = C->HintValue(QStringLiteral("DATAFIELD"));
    if (!Set.isEmpty() && !Field.isEmpty()) {
      TDataSet *D = nullptr;
      R->DoGetDataSet(Set, D);
      if (D && D->Active())
        if (TField *F = D->FindField(Field))
          Key.replace(QStringLiteral("%ad"), F->AsString());
    }
    // A company code of zero counts as none, and "%sb" is then left unreplaced.
    if (R->DkZSG && R->ActiveCompanyCode)
      Key.replace(QStringLiteral("%sb"), QString::number(R->ActiveCompanyCode()));
    Db->ResimOku3(Key, &Target,
                  {QStringLiteral(".bmp"), QStringLiteral(".jpg"), QStringLiteral(".jpeg"), QStringLiteral(".png"),
                   QStringLiteral(".pneg")});
  } else {
    // A record key made of GETVALUE(key.FIELD) placeholders.
    QString Key = Prefix.mid(7);
    // Each pass swaps one placeholder for its field text. After the 7 characters of "BLKODU=",
    // "GETVALUE(STOK.RESIMNO)" with a field value of 452 becomes "452". A value that cannot be
    // read becomes empty text.
    for (;;) {
      const int B = Key.indexOf(QStringLiteral("GETVALUE("), 0, Qt::CaseInsensitive);
      const int E = B < 0 ? -1 : Key.indexOf(QLatin1Char(')'), B);
      if (B < 0 || E < 0)
        break;
      const QString Inner = Key.mid(B + 9, E - B - 9);
      TDataSet *D = nullptr;
      R->DoGetDataSet(Inner.section(QLatin1Char('.'), 0, 0), D);
      QString Value;
      if (D && D->Active() && !D->IsEmpty())
        if (TField *F = D->FindField(Inner.section(QLatin1Char('.'), 1)))
          Value = F->AsString();
      Key.replace(B, E - B + 1, Value);
    }
    bool Ok = false;
    // The finished key must be a whole number above zero. An unresolved placeholder usually leaves
    // an empty key, which fails here, and no picture is requested.
    const qint64 BlKodu = Key.trimmed().toLongLong(&Ok);
    if (Ok && BlKodu > 0)
      Db->ResimOku2(BlKodu, &Target);
  }
  // Dropping the entry matters: otherwise a record without a picture would print the one of the
  // record before it.
  if (Target.Picture.isNull())
    Pictures.remove(C);
  else
    Pictures.insert(C, Target.Picture);
}

void TDizaynPreviewF::DetayQrImageBagBeforePrint(TQRBand *Sender) {
  // Looks at the band's direct children. The -1250 pictures are skipped because
  // DrawBarcodePictures fills them.
  for (TDkrpComponent *C : Sender->Children())
    if ((C->ClassName() == QLatin1String("TQRImage") || C->ClassName() == QLatin1String("TQRDBImage")) &&
        C->Tag() != -1250 && !C->HintValue(QStringLiteral("DATAPREFIX")).trimmed().isEmpty())
      LinkPicture(C);
}

QImage TDizaynPreviewF::PictureOf(TDkrpComponent *C) {
  // Linked pictures and drawn barcodes take precedence over the blob field and over the data
  // stored in the report.
  if (Pictures.contains(C))
    return Pictures.value(C);
  // A database picture from its blob field, a picture from its stored data.
  if (C->ClassName() == QLatin1String("TQRDBImage")) {
    TDataSet *D = Bound.value(C);
    const QString Field = C->TextProp(QStringLiteral("DataField"));
    // The field name is what follows the last dot: "qry.RESIM" gives "RESIM". Without a dot the
    // search returns -1, so the cut starts at 0 and keeps the whole name.
    if (D && D->Active() && !D->IsEmpty())
      if (TField *F = D->FindField(Field.mid(Field.lastIndexOf(QLatin1Char('.')) + 1)))
        return QImage::fromData(F->AsBytes());
    return QImage();
  }
  if (const TDkrpValue *V = C->Value(QStringLiteral("Picture.Data")))
    return DkrpPictureImage(*V);
  return QImage();
}

// --- Band handlers.

void TDizaynPreviewF::DrawBarcodePictures(TQRBand *ABand, bool AEnable) {
  // A null band means the whole report, as used at the start of a page; the detail handlers pass
  // their band.
  QList<TDkrpComponent *> Targets = ABand ? ABand->Children() : AllComponents();
  for (TDkrpComponent *P : Targets) {
    if (P->Tag() != -1250)
      continue;
    auto *B = dynamic_cast<TStBarCode *>(FindRunComponent(P->Hint()));
    if (!B)
      continue;
    // The code stored in the report is the fallback; a field that can be read replaces it, even
    // with empty text.
    QString Code = B->Code();
    const QString Key = B->HintValue(QStringLiteral("DATASET"));
    if (!Key.isEmpty() && FDkRaporComponent) {
      TDataSet *D = nullptr;
      FDkRaporComponent->DoGetDataSet(Key, D);
      if (D && D->Active())
        if (TField *F = D->FindField(B->HintValue(QStringLiteral("DATAFIELD"))))
          Code = F->DisplayText();
    }
    // An empty code hides the picture, so that the barcode of the previous record is not printed
    // again. With AEnable false the enabled state is left alone.
    if (AEnable)
      P->SetEnabled(!Code.isEmpty());
    if (!Code.isEmpty())
      Pictures.insert(P, DkBarcodeImage(DkStBarcodeSymbology(B->BarcodeType()), Code, B->ShowCode()));
  }
}

void TDizaynPreviewF::DetaySubDetailDatasetOpen() {
  TDkRapor *R = FDkRaporComponent;
  if (!R || !FirstQuickRep)
    return;
  // The queries are opened with the key of the page's data set, whereas BindComponent registered
  // them with the band's own DATASET key.
  const QString PageKey = FirstQuickRep->HintValue(QStringLiteral("DATASET"));
  for (TDkrpComponent *C : AllComponents())
    if (dynamic_cast<TQRSubDetail *>(C)) {
      const QString Db = C->HintValue(QStringLiteral("DYNAMICDATASETDB"));
      const QString Name = C->HintValue(QStringLiteral("DYNAMICDATASETNAME"));
      const QString Sql = C->HintValue(QStringLiteral("DYNAMICDATASETSQL"));
      // The same three-hint condition as in BindComponent, so the bands opened here are the kind
      // registered there.
      if (!Db.trimmed().isEmpty() && !Name.trimmed().isEmpty() && !Sql.trimmed().isEmpty())
        R->DynamicDatasetOpen(Db, Name, Sql, PageKey);
    }
}

void TDizaynPreviewF::DetayBeforePrint(TQRBand *Sender, bool &) {
  if (FirstQuickRep && IsFatura(FirstQuickRep) && FInvoiceLineMm > 0)
    Sender->SetFloatProp(QStringLiteral("Size.Height"), FInvoiceLineMm);
  // A BAS field switches the content of the band per record: true disables its children, false
  // enables them again. Without such a field they are left alone.
  TDataSet *D = PageDataSet();
  if (D && D->Active())
    if (TField *Bas = D->FindField(QStringLiteral("BAS")))
      for (TDkrpComponent *C : Sender->Children())
        C->SetEnabled(!Bas->AsBoolean());
  // Must come after the BAS step: a barcode picture is then shown or hidden by its own code, even
  // where BAS has just disabled it.
  DrawBarcodePictures(Sender, true);
}

void TDizaynPreviewF::NormalDetailBandBeforePrint(TQRBand *Sender, bool &PrintBand) {
  if (BarkodIslemVar)
    DetayBeforePrint(Sender, PrintBand);
  // The queries are opened ahead of the pictures and of the early return below, so they open even
  // when the page has no usable data set.
  if (DynamicSubDetailVar)
    DetaySubDetailDatasetOpen();
  if (QrBagImageVar)
    DetayQrImageBagBeforePrint(Sender);
  TDataSet *D = PageDataSet();
  if (!D || !D->Active() || D->IsEmpty())
    return;
  if (TField *Ek = D->FindField(QStringLiteral("QR_EK")); Ek && !Ek->AsString().trimmed().isEmpty()) {
    // Every label takes the band's font, then the items ("NAME=VALUE|") format the band.
    for (TDkrpComponent *C : Sender->Children())
      if (DkPrvIsLabelLike(C->ClassName()))
        C->SetBoolProp(QStringLiteral("ParentFont"), true);
    // Styles add up over the items, so they start from none, or the bold of an earlier record
    // would carry over. Band colour, font size and font colour are not reset here.
    Sender->SetSetProp(QStringLiteral("Font.Style"), QStringList());
    const QString Text = Ek->AsString();
    // An item counts only when a bar closes it. "FONT.SIZE=12|FONT.STYLE=BOLD|" gives two items;
    // without the last bar the style would be dropped, and a text with no bar gives none.
    const int Last = Text.lastIndexOf(QLatin1Char('|'));
    const QStringList Items = Last < 0 ? QStringList() : Text.left(Last).split(QLatin1Char('|'));
    for (const QString &Item : Items) {
      const QString U = Item.trimmed().toUpper();
      const QString Value = Item.section(QLatin1Char('='), 1).trimmed();
      // This has to test the start of the item, because "FONT.COLOR=" also contains "COLOR=" and
      // would otherwise paint the band.
      if (U.startsWith(QLatin1String("COLOR="))) {
        if (const qint64 Col = DkPrvColorValue(Value); Col >= 0) {
          Sender->SetColor(int(Col));
          Sender->SetTransparentBand(false);
        }
      } else if (U.contains(QLatin1String("FONT.SIZE="))) {
        bool Ok = false;
        const int S = Value.toInt(&Ok);
        if (Ok)
          Sender->SetIntProp(QStringLiteral("Font.Size"), S);
      } else if (U.contains(QLatin1String("FONT.COLOR="))) {
        if (const qint64 Col = DkPrvColorValue(Value); Col >= 0)
          Sender->SetIntProp(QStringLiteral("Font.Color"), int(Col));
      } else if (U.contains(QLatin1String("FONT.STYLE="))) {
        // Adds to the styles already set, so BOLD and ITALIC as two items give both. An unknown
        // word changes nothing.
        QStringList St = Sender->SetProp(QStringLiteral("Font.Style"));
        const QString V = Value.toUpper();
        const char *Name = V == QLatin1String("BOLD")        ? "fsBold"
                           : V == QLatin1String("ITALIC")    ? "fsItalic"
                           : V == QLatin1String("UNDERLINE") ? "fsUnderline"
                           : V == QLatin1String("STRIKEOUT") ? "fsStrikeOut"
                                                             : nullptr;
        if (Name && !St.contains(QLatin1String(Name)))
          St.append(QLatin1String(Name));
        Sender->SetSetProp(QStringLiteral("Font.Style"), St);
      }
    }
  }
  // This runs before the band prints, so the new page begins ahead of the current record and not
  // after it.
  if (TField *Komut = D->FindField(QStringLiteral("QR_KOMUT")))
    if (Komut->AsString().trimmed().compare(QLatin1String("NEWPAGE"), Qt::CaseInsensitive) == 0 && FEngine)
      FEngine->NewPage();
}

void TDizaynPreviewF::FaturaDetayBeforePrint(TQRBand *Sender, bool &PrintBand) {
  Q_UNUSED(PrintBand);
  if (DynamicSubDetailVar)
    DetaySubDetailDatasetOpen();
  // The height is set again before each line to hold the line count per page that
  // FaturaDetayAfterPrint relies on.
  if (FInvoiceLineMm > 0)
    Sender->SetFloatProp(QStringLiteral("Size.Height"), FInvoiceLineMm);
  if (QrBagImageVar)
    DetayQrImageBagBeforePrint(Sender);
  DrawBarcodePictures(Sender, true);
}

void TDizaynPreviewF::FaturaDetayAfterPrint(TQRBand *, bool) {
  // With 10 lines a page and 25 records, a new page follows records 10 and 20. With 20 records
  // none follows the last, because the count then equals the record count, which avoids an empty
  // closing page.
  ++FRecordNumber;
  TDataSet *D = PageDataSet();
  if (D && FHareketSayisi > 0 && FRecordNumber != D->RecordCount() && FRecordNumber % FHareketSayisi == 0 && FEngine)
    FEngine->NewPage();
}

void TDizaynPreviewF::FaturaSubDetailAfterPrint(TQRBand *Sender, bool BandPrinted) {
  // A sub-detail counts as a line only if it really printed; the detail band itself counts either
  // way.
  if (BandPrinted)
    FaturaDetayAfterPrint(Sender, BandPrinted);
}

void TDizaynPreviewF::MQRBeforePrint() {
  // The line count starts anew with the report, or page breaks would fall at the wrong records.
  // Barcodes are drawn once for the whole report without touching their enabled state.
  FRecordNumber = 0;
  DrawBarcodePictures(nullptr, false);
}

void TDizaynPreviewF::CustomLabelPrint(TDkrpComponent *Sender, QString &Value) {
  // Three steps work on the same text, and a later one overrides an earlier one: the owner's
  // value, then the part chosen by Tag, then the page option, which can blank it.
  const QString K = Sender->ClassName();
  const bool LabelLike = DkPrvIsLabelLike(K);
  // 1. The owner's say.
  if (LabelLike && FDkRaporComponent)
    FDkRaporComponent->DoLabelPrint(Sender, Value);
  // 2. A character or a record of a data field.
  if (DkPrvIsDataField(K) || K == QLatin1String("TQrDBDataMatrixBarcode")) {
    const int Tag = Sender->Tag();
    if (Tag > 0) {
      // Tag counts characters from 1: with Tag 3, "12345" prints "3". A position past the end
      // gives empty text.
      Value = Value.mid(Tag - 1, 1);
    } else if (Tag < 0 && Tag != -100 && Tag != -1250) {
      TDataSet *D = Bound.value(Sender);
      if (D && D->Active()) {
        // The engine is walking through this data set, so its position is saved and restored;
        // otherwise printing would go on from the record read here.
        const TBookmark Mark = D->GetBookmark();
        const int N = -Tag;
        QString Field = K == QLatin1String("TQrDBDataMatrixBarcode") ? Sender->TextProp(QStringLiteral("BarcodeDataField"))
                                                                     : Sender->TextProp(QStringLiteral("DataField"));
        Field = Field.mid(Field.lastIndexOf(QLatin1Char('.')) + 1);
        Value.clear();
        // Tag -2 prints the field of record 2. If there are fewer records the text stays empty, so
        // fixed slots on a form can remain blank.
        if (N <= D->RecordCount()) {
          D->SetRecNo(N);
          if (TField *F = D->FindField(Field))
            Value = F->DisplayText();
        }
        D->GotoBookmark(Mark);
      }
    }
  }
  // 3. The pages a label prints on.
  if (LabelLike && FEngine) {
    bool Ok = false;
    int Option = Sender->HintValue(QStringLiteral("PRINTOPTION")).trimmed().toInt(&Ok);
    // A missing, unreadable or out-of-range option becomes 4, which prints on all pages.
    if (!Ok || Option < 0 || Option > 4)
      Option = 4;
    const int P = FEngine->PageNumber(), Count = FEngine->PageCount();
    bool Suppressed = false;
    // Each case names the pages where the text is withheld. Of 3 pages, option 0 leaves it on page
    // 1, option 1 on page 3, option 2 on pages 2 and 3, and option 3 on pages 1 and 2.
    switch (Option) {
    case 0: Suppressed = P != 1; break;
    case 1: Suppressed = P != Count; break;
    case 2: Suppressed = P == 1; break;
    case 3: Suppressed = P == Count; break;
    default: break;
    }
    // Stored on the first call and not overwritten, so the report's own colour can be put back on
    // later pages.
    if (!FFontColors.contains(Sender))
      FFontColors.insert(Sender, Sender->IntProp(QStringLiteral("Font.Color"), 0));
    if (Suppressed) {
      Value.clear();
      Sender->SetIntProp(QStringLiteral("Frame.Color"), int(clWhite));
    } else if (Option != 4) {
      Sender->SetIntProp(QStringLiteral("Font.Color"), FFontColors.value(Sender));
    }
  }
}

// --- Output.

void TDizaynPreviewF::OutputBand(const QList<TQuickRep *> &APages) {
  // Prepares each page component with its own engine, joins the results into one report and hands
  // that to the chosen output. Errors are shown here and not passed on, so ReportRoad still
  // reaches the end hook.
  TDkRapor *R = FDkRaporComponent;
  if (APages.isEmpty())
    return;
  TQuickRep *First = APages.first();
  if (TDataSet *D = Bound.value(First); D && D->Active() && LastYapilsin())
    D->Last();
  // Preparing moves through the records; with controls disabled, the visible grids and editors do
  // not follow each step.
  for (TDataSet *D : DataSetList)
    D->DisableControls();
  // Enables the controls again on any way out of the function. It refers to the live list, so data
  // sets added during the run are visited too, and the check passes over those that are not
  // disabled.
  struct TEnable {
    QList<TDataSet *> &L;
    ~TEnable() {
      for (TDataSet *D : L)
        if (D->ControlsDisabled())
          D->EnableControls();
    }
  } Enable{DataSetList};
  try {
    auto All = std::make_unique<TDkPreparedReport>();
    for (TQuickRep *Page : APages) {
      TDkBandEngine E(Page);
      // The handlers reach the running engine through this pointer. The engine lives for one pass
      // of the loop, so the pointer is cleared after Prepare and in both error branches.
      FEngine = &E;
      // Line height and line count were read from the first page's hint, so the invoice rules are
      // not applied to other pages.
      const bool Fatura = IsFatura(Page) && Page == FirstQuickRep;
      TQRBand *Detail = Page->BandOf(QStringLiteral("rbDetail"));
      E.DataSetOf = [this](TDkrpComponent *C) { return Bound.value(C); };
      E.PictureOf = [this](TDkrpComponent *C) { return PictureOf(C); };
      E.OnLabelPrint = [this](TDkrpComponent *C, QString &V) { CustomLabelPrint(C, V); };
      E.OnReportBeforePrint = [this, Page, Fatura] {
        if (Page == FirstQuickRep && (Fatura || FBarcodePictures))
          MQRBeforePrint();
      };
      E.OnBandBeforePrint = [this, Detail, Fatura](TQRBand *B, bool &Print) {
        if (B == Detail) {
          if (Fatura)
            FaturaDetayBeforePrint(B, Print);
          else
            NormalDetailBandBeforePrint(B, Print);
        } else if (DynamicSubDetailVar && QrBagImageVar && dynamic_cast<TQRSubDetail *>(B)) {
          // SubDetailBandBeforePrint
          DetayQrImageBagBeforePrint(B);
        }
      };
      E.OnBandAfterPrint = [this, Detail, Fatura](TQRBand *B, bool Printed) {
        if (!Fatura)
          return;
        // Invoice lines may come from the detail band, from a sub-detail or from the band the
        // detail names as its link; all of them advance the same line counter.
        if (B == Detail)
          FaturaDetayAfterPrint(B, Printed);
        else if (dynamic_cast<TQRSubDetail *>(B) ||
                 (Detail && B->Name().compare(Detail->LinkBand(), Qt::CaseInsensitive) == 0))
          FaturaSubDetailAfterPrint(B, Printed);
      };
      E.ExprEnv.Identifier = [this](const QString &AName, TDkExprValue &V) {
        // Resolves names of the form Set.Field, such as the "qrySatis.TUTAR" written by
        // RewriteExpression. A closed data set or an unknown field is passed over, and false
        // reports the name as unresolved.
        const QString Set = AName.section(QLatin1Char('.'), 0, 0), Field = AName.section(QLatin1Char('.'), 1);
        for (TDataSet *D : DataSetList)
          if (D->Name().compare(Set, Qt::CaseInsensitive) == 0 && D->Active())
            if (TField *F = D->FindField(Field)) {
              V = DkrpFieldValue(F);
              return true;
            }
        return false;
      };
      E.ExprEnv.AmountInWords = DkRaporAmountInWords(R);
      if (R)
        E.ExprEnv.Parameter = [R](const QString &AName) {
          QString V;
          // A parameter used in an expression belongs to no single component, so the owner
          // receives null here.
          TComponent *C = nullptr;
          R->DoGetParam(C, AName, V);
          return V.trimmed();
        };
      std::unique_ptr<TDkPreparedReport> Part = E.Prepare();
      FEngine = nullptr;
      if (All->Title.isEmpty())
        All->Title = Part->Title;
      All->Pages.append(Part->Pages);
    }
    // The form keeps the report, because the outputs below receive a plain pointer to it.
    FPrepared = std::move(All);
    FPageCount = FPrepared->PageCount();
    FRecordNumber = 0;
    if (R)
      R->DoBeforeReportPrint(First);
    if (Process == QLatin1String("Preview")) {
      DkRaporShowPreview(FPrepared.get(), this);
    } else if (Process == QLatin1String("Print")) {
      // Zero until printing succeeds, so after a print error the owner does not see the page count
      // of an earlier run.
      if (R)
        R->FPrinterPageCount = 0;
      const QString Err = DkRaporPrintPages(*FPrepared, PrinterName, Copies);
      if (!Err.isEmpty())
        throw Exception(Err);
      if (R) {
        R->FPrinterPageCount = FPrepared->PageCount();
        // The owner's after-print event is raised for a report with a single page component, not
        // for one with several.
        if (APages.size() == 1)
          R->DoAfterReportPrint(First);
      }
    } else if (Process == QLatin1String("EMail")) {
      if (DizaynPreviewHooks().MailRun)
        DizaynPreviewHooks().MailRun(this, FPrepared.get());
    } else if (Process == QLatin1String("PDF")) {
      SaveReportPdf(FPrepared.get(), QString());
    } else if (Process == QLatin1String("QRP")) {
      SaveReportQrp(FPrepared.get());
    } else if (Process == QLatin1String("HTML")) {
      // HTML is written only under a preset file name; unlike PDF and QRP, it opens no save
      // dialog.
      if (R && !R->DefaultSaveFileName.isEmpty()) {
        const QString Err = FPrepared->SaveHtml(R->DefaultSaveFileName);
        if (!Err.isEmpty())
          throw Exception(Err);
      }
    }
  } catch (const Exception &Ex) {
    FEngine = nullptr;
    MessageBox(QStringLiteral("Yazdırma işlemninde problem meydana geldi") + QStringLiteral("\r\n") + Ex.Message,
               DkPrvMainCaption(), MB_OK);
  } catch (const std::exception &Ex) {
    FEngine = nullptr;
    MessageBox(QStringLiteral("Yazdırma işlemninde problem meydana geldi") + QStringLiteral("\r\n") +
                   QString::fromLocal8Bit(Ex.what()),
               DkPrvMainCaption(), MB_OK);
  }
}

void TDizaynPreviewF::SaveReportPdf(TDkPreparedReport *AReport, const QString &FileName) {
  TDkRapor *R = FDkRaporComponent;
  QDir().mkpath(ProgramFolder() + QStringLiteral("Temp"));
  QString Target = FileName;
  // The name is sought in a fixed order: the argument, the owner's preset, then the save dialog.
  // If it is still blank, nothing is saved and no error is raised.
  if (Target.isEmpty() && R)
    Target = R->DefaultSaveFileName;
  if (Target.isEmpty())
    Target = SaveFileName(this, QString(), R ? R->DefaultSaveDialogFileName : QString(),
                          QStringLiteral("PDF Dosyalari (*.pdf)"), QStringLiteral("pdf"));
  if (Target.trimmed().isEmpty())
    return;
  // The ending is added only when there is none: "rapor" becomes "rapor.pdf", while "rapor.v2"
  // keeps its name because "v2" counts as a suffix.
  if (QFileInfo(Target).suffix().isEmpty())
    Target += QStringLiteral(".pdf");
  const QString Err = AReport->SavePdf(Target);
  if (!Err.isEmpty())
    throw Exception(Err);
}

void TDizaynPreviewF::SaveReportQrp(TDkPreparedReport *AReport) {
  TDkRapor *R = FDkRaporComponent;
  // A preset name saves without asking; the dialog appears only when there is none, and leaving it
  // blank ends quietly.
  QString Target = R ? R->DefaultSaveFileName : QString();
  if (Target.isEmpty())
    Target = SaveFileName(this, QString(), R ? R->DefaultSaveDialogFileName : QString(),
                          QStringLiteral("QRP Dosyalari (*.qrp)"), QStringLiteral("qrp"));
  if (Target.trimmed().isEmpty())
    return;
  if (QFileInfo(Target).suffix().isEmpty())
    Target += QStringLiteral(".qrp");
  const QString Err = AReport->SaveQrp(Target);
  // The save reports failure as text; throwing it lets OutputBand show it in its message box.
  if (!Err.isEmpty())
    throw Exception(Err);
}
