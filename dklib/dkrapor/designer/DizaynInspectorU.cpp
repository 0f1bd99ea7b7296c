/*
 * Implements the property grid at the left of the report designer: it paints one row per property
 * of the selected components, lays one editor over the current row and writes the edited value
 * back to the selection. DrawInspector rebuilds Rows, SetItemIndex picks the row, EditorFor and
 * FillEditor choose and load its widget, and PropEditorChange or BtnEditBtnClick store the result
 * and refresh through SetItemIndex. The type and key strings of a row are the contract between
 * these steps. The current row number, counted from 1, and the row count live in the form. Some
 * values sit inside the component's Hint and bypass DzGetProp and DzSetProp.
 */
#include "dklib/dkrapor/designer/DizaynInspectorU.h"

#include "dklib/controls/DkEditU.h"
#include "dklib/controls/DkQuickHelpBtnU.h"
#include "dklib/core/general/DkGenelU.h"
#include "dklib/dkrapor/DkRaporU.h"
#include "dklib/dkrapor/FaturaAyarU.h"
#include "dklib/dkrapor/ParametreEditorU.h"
#include "dklib/dkrapor/PrintOptU.h"
#include "dklib/dkrapor/designer/DatabaseEditorU.h"
#include "dklib/dkrapor/designer/DizaynAnaU.h"
#include "dklib/dkrapor/designer/DizaynLayoutU.h"
#include "dklib/dkrapor/designer/DizaynStageU.h"
#include "dklib/dkrapor/engine/DkBandEngineU.h"
#include "dklib/dkrapor/designer/StringListEditorU.h"
#include "dklib/dkrapor/files/DkrpModelU.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/ToolEdit.h"
#include "platform/vcl/Component.h"

#include <QBuffer>
#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>

#include <cmath>

namespace {

// One list serves as the items of ComboPaperSize and as the name table of TPaperSize, so a combo
// index converts to the stored name by position, for example index 9 to A4.
const QStringList &DzPaperSizes() {
  static const QStringList L = {
      "Default",      "Letter",       "LetterSmall",  "Tabloid",        "Ledger",          "Legal",
      "Statement",    "Executive",    "A3",           "A4",             "A4Small",         "A5",
      "B4",           "B5",           "Folio",        "Quarto",         "qr10X14",         "qr11X17",
      "Note",         "Env9",         "Env10",        "Env11",          "Env12",           "Env14",
      "CSheet",       "DSheet",       "ESheet",       "EnvDL",          "EnvC5",           "EnvC3",
      "EnvC4",        "EnvC6",        "EnvC65",       "EnvB4",          "EnvB5",           "EnvB6",
      "EnvItaly",     "EnvMonarch",   "EnvPersonal",  "FanfoldUS",      "FanfoldStdGerman", "FanfoldLglGerman",
      "ISOB4",        "JapanesePostcard", "qr9X11",   "qr10X11",        "qr15X11",         "EnvInvite",
      "LetterExtra",  "LegalExtra",   "TabloidExtra", "A4Extra",        "LetterTransverse", "A4Transverse",
      "LetterExtraTransverse", "APlus", "BPlus",      "LetterPlus",     "A4Plus",          "A5Transverse",
      "B5Transverse", "A3Extra",      "A5Extra",      "B5Extra",        "A2",              "A3Transverse",
      "A3ExtraTransverse", "Dbl_Japanese_Postcard", "A6", "Custom"};
  return L;
}

// The enumeration names of each list type in ordinal order.
QStringList DzEnumNames(const QString &T) {
  // Combos that show captions instead of these names, such as ComboShape, must list their items in
  // the same order, since only the index links the two.
  if (T == QLatin1String("TOrientation"))
    return {QStringLiteral("poPortrait"), QStringLiteral("poLandscape")};
  if (T == QLatin1String("TPaperSize"))
    return DzPaperSizes();
  // Both alignment types share one table in which right comes before centre; the items of
  // ComboAlignment follow that order.
  if (T == QLatin1String("TAlignment") || T == QLatin1String("TZrAlignment"))
    return {QStringLiteral("taLeftJustify"), QStringLiteral("taRightJustify"), QStringLiteral("taCenter")};
  if (T == QLatin1String("TSysData"))
    return {"qrsTime", "qrsDate", "qrsDateTime", "qrsPageNumber", "qrsReportTitle", "qrsDetailCount", "qrsDetailNo"};
  if (T == QLatin1String("TZSysLabel"))
    return {"zsTime", "zsDate", "zsDateTime", "zsPageNumber", "zsReportTitle", "zsRecordCount", "zsRecordNumber"};
  if (T == QLatin1String("TShape"))
    return {"qrsRectangle", "qrsCircle", "qrsVertLine", "qrsHorLine", "qrsTopAndBottom", "qrsRightAndLeft"};
  if (T == QLatin1String("TBrush"))
    return {"bsSolid", "bsClear", "bsHorizontal", "bsVertical", "bsFDiagonal", "bsBDiagonal", "bsCross", "bsDiagCross"};
  if (T == QLatin1String("TPen"))
    return {"psSolid", "psDash", "psDot", "psDashDot", "psDashDotDot", "psClear", "psInsideFrame"};
  if (T == QLatin1String("TBarcodeType"))
    return {"bcUPC_A", "bcUPC_E", "bcEAN_8", "bcEAN_13", "bcInterleaved2of5", "bcCodabar", "bcCode11", "bcCode39",
            "bcCode93", "bcCode128"};
  if (T == QLatin1String("TQrDataMatrixBarcodeType"))
    return {QStringLiteral("qrDmQrCode"), QStringLiteral("qrdmDataMatrix")};
  // An unknown type gives an empty list, which DzEnumName turns into an empty name and DzEnumIndex
  // into -1.
  return {};
}

QString DzMm(double V) {
  // The second section of the format puts the minus sign before a negative value; both sections
  // use thousands separators and a fixed four decimals, so 210 is shown with four zeros after the
  // decimal sign.
  return FormatFloat(QStringLiteral(",0.0000;-,0.0000"), V) + QStringLiteral(" mm");
}

// A null pointer gives false, as dynamic_cast of null yields null. DrawInspector uses the test to
// keep caption and picture rows off these barcodes.
bool DzIsQr2D(const TDkrpComponent *C) { return dynamic_cast<const TQrDataMatrixBarcode *>(C) != nullptr; }

} // namespace

// An index outside the table, such as the -1 of a combo without a selection, gives an empty string
// instead of reading past the list.
QString DzEnumName(const QString &AType, int AIndex) {
  const QStringList N = DzEnumNames(AType);
  return AIndex >= 0 && AIndex < N.size() ? N[AIndex] : QString();
}

// Returns -1 for a name that is not in the table. The comparison is case-sensitive, so a stored
// name must match in letter case too.
int DzEnumIndex(const QString &AType, const QString &AName) {
  return int(DzEnumNames(AType).indexOf(AName));
}

TDkrpValue DzPictureData(const QImage &AImage) { return DkrpPictureValue(AImage); }

// Decides which rows exist and which selected components a write may touch. The name carries no
// dot: for a key such as Frame.Width the callers ask for Frame. Names the Qt meta-object does not
// know are answered by the component's class, and a name that matches neither way counts as
// absent.
bool DzHasProp(const TDkrpComponent *C, const QString &AName) {
  if (!C)
    return false;
  // Answered with true for any non-null component, whatever its meta-object holds.
  if (AName == QLatin1String("Name") || AName == QLatin1String("Tag"))
    return true;
  if (C->metaObject()->indexOfProperty(AName.toLatin1().constData()) >= 0)
    return true;
  // Published by the report classes, kept in the stream by the model.
  if (AName == QLatin1String("Picture"))
    return dynamic_cast<const TQRImage *>(C) && !dynamic_cast<const TQRDBImage *>(C);
  if (AName == QLatin1String("Barcode") || AName == QLatin1String("Module"))
    return DzIsQr2D(C);
  if (AName == QLatin1String("BarToSpaceRatio"))
    return dynamic_cast<const TStBarCode *>(C) != nullptr;
  if (AName == QLatin1String("OnPrint"))
    return dynamic_cast<const TQRCustomLabel *>(C) != nullptr;
  if (AName == QLatin1String("BeforePrint"))
    return dynamic_cast<const TZRPrintable *>(C) || dynamic_cast<const TQRBand *>(C);
  if (AName == QLatin1String("Lines"))
    return dynamic_cast<const TQRMemo *>(C) != nullptr;
  return false;
}

// Reads a property by key, where a dotted key such as Page.Width names a sub-object and a member
// of it. The Qt property is tried first, then the value stored under the full key. If both are
// missing the result is an invalid QVariant, which the callers' toInt, toBool and toString turn
// into 0, false and an empty text.
QVariant DzGetProp(const TDkrpComponent *C, const QString &AKey) {
  const int Dot = AKey.indexOf(QLatin1Char('.'));
  const QObject *O = C;
  QString Name = AKey;
  if (Dot > 0) {
    // The part before the dot must be a property that holds a QObject pointer, otherwise the cast
    // gives null. For Page.Width the object is Page and Name becomes Width.
    O = qvariant_cast<QObject *>(C->property(AKey.left(Dot).toLatin1().constData()));
    Name = AKey.mid(Dot + 1);
    // Without a sub-object the value can only lie among the component's stored values, where the
    // key keeps its dot.
    if (!O)
      return C->Value(AKey) ? C->Value(AKey)->ToVariant() : QVariant();
  }
  const QVariant V = O->property(Name.toLatin1().constData());
  // A declared property wins, so a stored value under the same key is seen only when the object
  // has no such property.
  if (V.isValid())
    return V;
  if (const TDkrpValue *S = C->Value(AKey))
    return S->ToVariant();
  return {};
}

// Writes in the same order of places as DzGetProp reads, so a value is found again where it was
// put. If the object has no such Qt property, the value is stored under the full key by a setter
// chosen from the type of the QVariant. Callers must therefore pass the right type: the int 5 and
// the text "5" are stored by different setters.
void DzSetProp(TDkrpComponent *C, const QString &AKey, const QVariant &AValue) {
  const int Dot = AKey.indexOf(QLatin1Char('.'));
  QObject *O = C;
  QString Name = AKey;
  if (Dot > 0) {
    O = qvariant_cast<QObject *>(C->property(AKey.left(Dot).toLatin1().constData()));
    Name = AKey.mid(Dot + 1);
  }
  // Tested first because setProperty with an undeclared name would create a dynamic property on
  // the object, and the value would not reach the component's stored values.
  if (O && O->metaObject()->indexOfProperty(Name.toLatin1().constData()) >= 0) {
    O->setProperty(Name.toLatin1().constData(), AValue);
    return;
  }
  switch (AValue.typeId()) {
  case QMetaType::Bool:
    C->SetBoolProp(AKey, AValue.toBool());
    break;
  case QMetaType::Double:
    C->SetFloatProp(AKey, AValue.toDouble());
    break;
  case QMetaType::Int:
  case QMetaType::LongLong:
    C->SetIntProp(AKey, AValue.toInt());
    break;
  // Enumeration names chosen in the combos are strings and take this branch.
  default:
    C->SetTextProp(AKey, AValue.toString());
    break;
  }
}

// --- The widget.

namespace {
// Only copies the pixmap that AddRow painted, so a repaint does not touch the components. A
// changed value becomes visible after SetItemIndex has rebuilt the bitmap.
class TDzPaintBox : public QWidget {
public:
  TDizaynInspector *Owner;
  explicit TDzPaintBox(TDizaynInspector *AOwner) : QWidget(AOwner), Owner(AOwner) {
    setObjectName(QStringLiteral("PaintBox1"));
  }

protected:
  void paintEvent(QPaintEvent *) override {
    QPainter P(this);
    P.drawPixmap(0, 0, Owner->Bitmap);
  }
};
} // namespace

// Creates each editor once, hidden and as a child of the inspector; SetItemIndex later places one
// of them over the current row. The inspector is installed as event filter on them all, so the
// arrow keys move between rows whichever editor has the focus.
TDizaynInspector::TDizaynInspector(TDizaynAnaF *AForm, QWidget *AParent) : QWidget(AParent), FForm(AForm) {
  setObjectName(QStringLiteral("Inspector"));
  setMinimumHeight(200);
  PaintBox1 = new TDzPaintBox(this);
  PaintBox1->installEventFilter(this);
  // No change signal is connected to the text and number editors here. Their value is committed by
  // Enter in eventFilter; moving to another row without Enter writes nothing.
  auto MakeEdit = [this](const char *AName) {
    auto *E = new QLineEdit(this);
    E->setObjectName(QString::fromLatin1(AName));
    E->hide();
    E->installEventFilter(this);
    return E;
  };
  Edit = MakeEdit("Edit");
  EditQrImage = MakeEdit("EditQrImage");
  EditDynamicSQL = MakeEdit("EditDynamicSQL");
  auto MakeCalc = [this](const char *AName, int ADecimals, const char *AFormat) {
    auto *E = new TCalcEdit();
    E->setParent(this);
    E->SetName(QString::fromLatin1(AName));
    E->setObjectName(QString::fromLatin1(AName));
    E->SetDecimalPlaces(ADecimals);
    E->SetDisplayFormat(QString::fromLatin1(AFormat));
    // One editor serves many properties, so the range is wide and no limit per property is applied
    // here.
    E->SetMinValue(-1e9);
    E->SetMaxValue(1e9);
    E->hide();
    E->installEventFilter(this);
    return E;
  };
  CEdit = MakeCalc("CEdit", 4, ",0.0000;-,0.0000");
  CeInteger = MakeCalc("CeInteger", 0, ",0;-,0");
  BtnEdit = new TDkBtnEdit();
  BtnEdit->setParent(this);
  BtnEdit->setObjectName(QStringLiteral("BtnEdit"));
  // The text is not typed in; the button opens the dialog that fits the row's type.
  BtnEdit->SetDirectInput(false);
  BtnEdit->hide();
  BtnEdit->installEventFilter(this);
  BtnEdit->OnButtonClick = [this](TObject *) { BtnEditBtnClick(); };
  // Index 0 must stay false and index 1 true. FillEditor replaces both texts with BoolNo and
  // BoolYes.
  ComboBoolean = MakeCombo("ComboBoolean", {QStringLiteral("Yok"), QStringLiteral("Var")});
  ComboAlignment = MakeCombo("ComboAlignment", {QStringLiteral("Sola"), QStringLiteral("Sağa"), QStringLiteral("Ortaya")});
  ComboOrientation = MakeCombo("ComboOrientation", {QStringLiteral("Dikey"), QStringLiteral("Yatay")});
  ComboPaperSize = MakeCombo("ComboPaperSize", DzPaperSizes());
  // Serves both TSysData and TZSysLabel, whose name tables hold their seven entries in the same
  // order.
  ComboSysData = MakeCombo("ComboSysData", {"Rapor Saati", "Rapor Tarihi", "Rp. Tarih ve Saat", "Sayfa No",
                                            QStringLiteral("Rapor Başlığı"), QStringLiteral("Satır Sayısı"),
                                            QStringLiteral("Satır No")});
  ComboShape = MakeCombo("ComboShape", {QStringLiteral("Dikdörtgen"), QStringLiteral("Çember"),
                                        QStringLiteral("Dikey Çizgi"), QStringLiteral("Yatay Çizgi"),
                                        QStringLiteral("Alt ve üst çizgi"), QStringLiteral("Sağ ve sol çizgi")});
  ComboBrush = MakeCombo("ComboBrush", DzEnumNames(QStringLiteral("TBrush")));
  ComboPen = MakeCombo("ComboPen", DzEnumNames(QStringLiteral("TPen")));
  // The items are the table's names without the bc prefix and must keep the table's order.
  ComboBarcode = MakeCombo("ComboBarcode", {"UPC_A", "UPC_E", "EAN_8", "EAN_13", "Interleaved2of5", "Codabar",
                                            "Code11", "Code39", "Code93", "Code128"});
  ComboQrBarcode = MakeCombo("ComboQrBarcode", {QStringLiteral("QRCode"), QStringLiteral("DataMatrix")});
  // These three stay empty here because their items depend on the open report; FillEditor fills
  // them each time they are shown.
  ComboClass = MakeCombo("ComboClass", {});
  ComboDatabase = MakeCombo("ComboDatabase", {});
  ComboDosya = MakeCombo("ComboDosya", {});
  // The help buttons stay hidden. A double click in the matching line edit runs them from
  // eventFilter.
  HelpQrImage = new TDkQuickHelpBtn();
  HelpQrImage->SetName(QStringLiteral("HelpQrImage"));
  HelpQrImage->setParent(this);
  HelpQrImage->hide();
  HelpQrImage->SetDk_Html({QStringLiteral("<p>%sb = Şirket kodu, %ad = Seçilen tablo alanının değeri, "
                                          "GETVALUE(DATASET.ALANADI) = Data setten okunan değer</p>"),
                           QStringLiteral("<p>Örnek Stok Resim : ZE_STLOGO_%sb_%ad</p>")});
  HelpDynamicSQL = new TDkQuickHelpBtn();
  HelpDynamicSQL->SetName(QStringLiteral("HelpDynamicSQL"));
  HelpDynamicSQL->setParent(this);
  HelpDynamicSQL->hide();
  HelpDynamicSQL->SetDk_Html(
      {QStringLiteral("<p>Örnek Fatura Dosya Resimleri : SELECT * FROM DOSYA WHERE "
                      "BAGKODU='ZE_FATURA1%sb_GETVALUE(FATURA.BLKODU)' AND (DOSYAADI LIKE '%.jpg' OR DOSYAADI "
                      "LIKE '%.jpeg' OR DOSYAADI LIKE '%.png')</p>")});
}

QComboBox *TDizaynInspector::MakeCombo(const char *AName, const QStringList &AItems) {
  auto *C = new QComboBox(this);
  C->setObjectName(QString::fromLatin1(AName));
  C->addItems(AItems);
  C->hide();
  C->installEventFilter(this);
  // The activated signal fires only on a choice by the user, so filling a combo or setting its
  // index in FillEditor writes nothing back. With currentIndexChanged, merely moving to a row
  // could mark the report as modified.
  connect(C, &QComboBox::activated, this, [this, C](int) { PropEditorChange(C); });
  return C;
}

// The selection belongs to the design surface and is asked for afresh on each call; the inspector
// keeps no list of its own between events.
QList<TDkrpComponent *> TDizaynInspector::Targets() const { return FForm->DsnStage1->Targets(); }

// Tells whether the whole selection has the property, the condition for showing one shared row. An
// empty selection gives false.
bool TDizaynInspector::CommonProps(const QString &AName) const {
  const QList<TDkrpComponent *> T = Targets();
  if (T.isEmpty())
    return false;
  for (TDkrpComponent *C : T)
    if (!DzHasProp(C, AName))
      return false;
  return true;
}

// Gives the scale for the barcode values kept in pixels: the page height in pixels divided by the
// page length in millimetres. A page 1123 pixels high and 297 mm long gives about 3.78. Without an
// active band report, or with a length of zero, the fixed scale of DizaynLayout is used, which
// also avoids a division by zero.
double TDizaynInspector::PxPerMm() const {
  if (TQuickRep *P = FForm->ActiveReport) {
    const QSize S = TDizaynStage::BandPageSize(P);
    double L = P->Page()->Length(), W = P->Page()->Width();
    // A landscape page may still have its shorter side stored as the width. For 210 by 297 the
    // sides are exchanged and 210 becomes the length, which is the height of the turned page; a
    // width that is already the larger one stays.
    if (P->Page()->Orientation() == QLatin1String("poLandscape") && W < L)
      std::swap(W, L);
    return L > 0 ? S.height() / L : DizaynLayout::PxPerMm;
  }
  return DizaynLayout::PxPerMm;
}

// The pixmap has the size of the paint box, so a resize has to rebuild it. SetItemIndex does that
// and fits the editor to the new width; with an unchanged row number it does not move the focus.
void TDizaynInspector::resizeEvent(QResizeEvent *) {
  PaintBox1->setGeometry(0, 0, width(), height());
  SetItemIndex(FForm->FItemIndex);
}

// Hides the editor without writing its value and without destroying it, since the same widgets are
// used again for later rows.
void TDizaynInspector::ForgetEditor() {
  if (CurrentEditor)
    CurrentEditor->hide();
  CurrentEditor = nullptr;
}

// Paints one row into Bitmap and records it in Rows in the same call, so the painted position and
// the row number cannot drift apart. The number is the old count plus one: the third row lies
// between two and three times RowHeight, which is where eventFilter and SetItemIndex expect it.
void TDizaynInspector::AddRow(const QString &ACaption, const QString &AValue, const QString &AType,
                              const QString &AKey) {
  const int Row = int(Rows.size()) + 1;
  // Painting needs a pixmap that is not null, which SetItemIndex ensures by making it at least 1
  // by 1 pixel before the rows are drawn.
  QPainter P(&Bitmap);
  QFont F(QStringLiteral("Tahoma"));
  F.setPointSize(8);
  P.setFont(F);
  const QFontMetrics M(F);
  // The text is placed by its baseline, so the font's ascent is added to the row's top edge and a
  // margin of 3 pixels.
  const int Base = (Row - 1) * RowHeight + 3 + M.ascent();
  P.setPen(palette().color(QPalette::WindowText));
  P.drawText(105, Base, AValue);
  // Only the painted caption is translated; Rows keeps the untranslated one.
  P.drawText(7, Base, FForm->_(ACaption));
  P.setPen(palette().color(QPalette::Dark));
  P.drawLine(0, Row * RowHeight, Bitmap.width(), Row * RowHeight);
  P.drawLine(CaptionWidth, (Row - 1) * RowHeight, CaptionWidth, Row * RowHeight);
  P.setPen(palette().color(QPalette::Light));
  P.drawLine(CaptionWidth + 1, (Row - 1) * RowHeight, CaptionWidth + 1, Row * RowHeight);
  // Type and key are limited to 150 characters. The value is kept in full, as FillEditor may put
  // it into BtnEdit.
  Rows.append({ACaption, AValue, AType.left(150), AKey.left(150)});
}

// Decides which rows exist and in which order. Values come from the first selected component,
// while a row guarded by Has needs the property on the whole selection. Bitmap must be ready
// before the call because AddRow paints on it. The type passed to AddRow selects the editor and
// the key tells the write methods where to store, so a new row needs strings that those methods
// handle.
void TDizaynInspector::DrawInspector() {
  Rows.clear();
  const QList<TDkrpComponent *> T = Targets();
  if (T.isEmpty())
    return;
  TDkrpComponent *F = T.first();
  const bool One = T.size() == 1;
  const bool Text = FForm->IsZReport();
  // Has is the test for a row shared by the selection. Rows that combine DzHasProp with One appear
  // for a single component only.
  auto Has = [&](const char *N) { return DzHasProp(F, QString::fromLatin1(N)) && CommonProps(QString::fromLatin1(N)); };
  auto Bool = [&](const QString &K) { return DzGetProp(F, K).toBool() ? BoolYes : BoolNo; };
  auto Hint = [&](const char *N) { return F->HintValue(QString::fromLatin1(N)); };
  auto Mm = [&](const QString &K) { return DzMm(DzGetProp(F, K).toDouble()); };
  auto IsA = [&](auto *P) { return P != nullptr; };
  const bool IsPage = dynamic_cast<TQuickRep *>(F) || dynamic_cast<TZReport *>(F);
  // 1.
  if (IsPage && FForm->IsFatura())
    AddRow(QStringLiteral("Fatura Ayarları"), FForm->_(QStringLiteral("Fatura Ayarları")), QStringLiteral("TFatura"),
           QStringLiteral("Fatura"));
  // 2-7.
  if (Has("Bands")) {
    // The two report kinds show the same six switches in a different order. Captions and keys are
    // paired by index, so both arrays of a pair must be changed together.
    if (dynamic_cast<TQuickRep *>(F)) {
      const char *Cap[] = {"Detay Başlığı", "Detay", "Sayfa Altı", "Sayfa Başlığı", "Detay Özeti", "Başlık"};
      const char *Key[] = {"HasColumnHeader", "HasDetail", "HasPageFooter", "HasPageHeader", "HasSummary", "HasTitle"};
      for (int I = 0; I < 6; ++I)
        AddRow(QString::fromUtf8(Cap[I]), Bool(QStringLiteral("Bands.") + Key[I]), QStringLiteral("Boolean"),
               QStringLiteral("Bands.") + Key[I]);
    } else {
      const char *Cap[] = {"Sayfa Başlığı", "Başlık", "Detay Başlığı", "Detay", "Detay Özeti", "Sayfa Altı"};
      const char *Key[] = {"HasPageHeader", "HasTitle", "HasColumnHeader", "HasDetail", "HasSummary", "HasPageFooter"};
      for (int I = 0; I < 6; ++I)
        AddRow(QString::fromUtf8(Cap[I]), Bool(QStringLiteral("Bands.") + Key[I]), QStringLiteral("Boolean"),
               QStringLiteral("Bands.") + Key[I]);
    }
  }
  // 8-17.
  if (Has("Page")) {
    const char *Cap[] = {"Yükseklik", "Genişlik", "Sol Boşluk", "Üst Boşluk", "Alt Boşluk", "Sağ Boşluk"};
    const char *Key[] = {"Length", "Width", "LeftMargin", "TopMargin", "BottomMargin", "RightMargin"};
    for (int I = 0; I < 6; ++I)
      AddRow(QString::fromUtf8(Cap[I]), Mm(QStringLiteral("Page.") + Key[I]), QStringLiteral("Extended"),
             QStringLiteral("Page.") + Key[I]);
    // Any value other than poLandscape, an empty one included, is shown as portrait.
    AddRow(QStringLiteral("Sayfa"),
           DzGetProp(F, QStringLiteral("Page.Orientation")).toString() == QLatin1String("poLandscape")
               ? QStringLiteral("Yatay")
               : QStringLiteral("Dikey"),
           QStringLiteral("TOrientation"), QStringLiteral("Page.Orientation"));
    AddRow(QStringLiteral("Sayfa Boyutu"), DzGetProp(F, QStringLiteral("Page.PaperSize")).toString(),
           QStringLiteral("TPaperSize"), QStringLiteral("Page.PaperSize"));
    AddRow(QStringLiteral("Sütun Sayısı"), QString::number(DzGetProp(F, QStringLiteral("Page.Columns")).toInt()),
           QStringLiteral("Integer"), QStringLiteral("Page.Columns"));
    AddRow(QStringLiteral("Sütun Aralığı"), Mm(QStringLiteral("Page.ColumnSpace")), QStringLiteral("Extended"),
           QStringLiteral("Page.ColumnSpace"));
  }
  // 18-21.
  if (Has("Margins") && dynamic_cast<TZReport *>(F)) {
    // The value is read from Margins.Left, but the row's key is Page.LeftMargin, the same as on a
    // band page. FillEditor and PropEditorChange turn the key back into Margins.Left when the
    // component is a text page.
    const char *Cap[] = {"Sol Boşluk", "Üst Boşluk", "Alt Boşluk", "Sağ Boşluk"};
    const char *Key[] = {"LeftMargin", "TopMargin", "BottomMargin", "RightMargin"};
    const char *Sub[] = {"Left", "Top", "Bottom", "Right"};
    for (int I = 0; I < 4; ++I)
      AddRow(QString::fromUtf8(Cap[I]), QString::number(DzGetProp(F, QStringLiteral("Margins.") + Sub[I]).toInt()),
             QStringLiteral("Integer"), QStringLiteral("Page.") + Key[I]);
  }
  // 22.
  if (Has("DataSet"))
    AddRow(QStringLiteral("Tablo"), Hint("DATASET"), QStringLiteral("TDataSet"), QStringLiteral("DataSet"));
  // 23-25.
  if (Has("Hint") && dynamic_cast<TQRSubDetail *>(F)) {
    // The stored number counts from 1, so 2 shows Names[1]. A missing or non-numeric value becomes
    // 0, and 0 or a number past the end of the list leaves the cell empty.
    const int Db = Hint("DYNAMICDATASETDB").toInt();
    const QStringList Names = FForm->FDkRaporComponent ? FForm->FDkRaporComponent->DkDbConnAllName : QStringList();
    AddRow(QStringLiteral("Veritabanı"), Db > 0 && Db <= Names.size() ? Names[Db - 1] : QString(),
           QStringLiteral("String"), QStringLiteral("DynamicDatasetDb"));
    AddRow(QStringLiteral("Dataset Adı"), Hint("DYNAMICDATASETNAME"), QStringLiteral("String"),
           QStringLiteral("DynamicDatasetName"));
    AddRow(QStringLiteral("SQL Sorgu"), Hint("DYNAMICDATASETSQL"), QStringLiteral("String"),
           QStringLiteral("DynamicDatasetSql"));
  }
  // 27-28.
  if (Has("Variable")) {
    AddRow(QStringLiteral("Tablo"), Hint("DATASET"), QStringLiteral("TDataSet"), QStringLiteral("DataSet"));
    AddRow(QStringLiteral("Alan"), Hint("DATAFIELD"), QStringLiteral("TDataField"), QStringLiteral("DataField"));
  }
  // 29.
  if (Has("DataField") && !dynamic_cast<TQRImage *>(F))
    AddRow(QStringLiteral("Alan"), Hint("DATAFIELD"), QStringLiteral("TDataField"), QStringLiteral("DataField"));
  // 31-32.
  if (Has("Data"))
    AddRow(QStringLiteral("Sistem Bilgisi"),
           ComboSysData->itemText(DzEnumIndex(QStringLiteral("TSysData"), DzGetProp(F, QStringLiteral("Data")).toString())),
           QStringLiteral("TSysData"), QStringLiteral("SysData"));
  // Both system rows use the key SysData, which is not a property name. The row's type tells
  // FillEditor whether to read Data or DataKind.
  if (Has("DataKind"))
    AddRow(QStringLiteral("Sistem Bilgisi"),
           ComboSysData->itemText(
               DzEnumIndex(QStringLiteral("TZSysLabel"), DzGetProp(F, QStringLiteral("DataKind")).toString())),
           QStringLiteral("TZSysLabel"), QStringLiteral("SysData"));
  // 33-38.
  if (Has("Caption") && !DzIsQr2D(F))
    AddRow(QStringLiteral("Metin"), DzGetProp(F, QStringLiteral("Caption")).toString(), QStringLiteral("String"),
           QStringLiteral("Caption"));
  // The cell shows just the translated word; the font itself is seen and changed in the dialog
  // behind the button.
  if (Has("Font") && !Text)
    AddRow(QStringLiteral("Font"), FForm->_(QStringLiteral("Font")), QStringLiteral("TFont"), QStringLiteral("Font"));
  if (Has("Color"))
    AddRow(QStringLiteral("Renk"), FForm->_(QStringLiteral("Renk")), QStringLiteral("TColor"), QStringLiteral("Color"));
  if (DzHasProp(F, QStringLiteral("Lines")) && One)
    AddRow(QStringLiteral("Yazı"), FForm->_(QStringLiteral("Yazı")), QStringLiteral("TStringList"),
           QStringLiteral("Lines"));
  if (DzHasProp(F, QStringLiteral("Picture")) && One && !DzIsQr2D(F))
    AddRow(QStringLiteral("Resim"), FForm->_(QStringLiteral("Resim")), QStringLiteral("TImage"), QStringLiteral("Image"));
  // 39-43.
  if (Text && dynamic_cast<TZRLabel *>(F)) {
    // Position rows, like the size rows below, appear for a single control only, because
    // PropEditorChange would otherwise give each selected control the same number.
    if (One) {
      AddRow(QStringLiteral("Sol"), QString::number(F->Left()), QStringLiteral("Integer"), QStringLiteral("Left"));
      AddRow(QStringLiteral("Üst"), QString::number(F->Top()), QStringLiteral("Integer"), QStringLiteral("Top"));
    }
    if (Has("FontStyles"))
      AddRow(QStringLiteral("Font"), FForm->_(QStringLiteral("Font")), QStringLiteral("TFont"), QStringLiteral("Font"));
  }
  if (Text && One && !IsPage) {
    AddRow(QStringLiteral("Genişlik"), QString::number(F->Width()), QStringLiteral("Integer"), QStringLiteral("Width"));
    AddRow(QStringLiteral("Yükseklik"), QString::number(F->Height()), QStringLiteral("Integer"),
           QStringLiteral("Height"));
  }
  // 44-47.
  if (Has("Size")) {
    // A band shows its width and height but no position, unlike the controls placed on it.
    if (dynamic_cast<TQRBand *>(F)) {
      AddRow(QStringLiteral("Genişlik"), Mm(QStringLiteral("Size.Width")), QStringLiteral("Extended"),
             QStringLiteral("Size.Width"));
      AddRow(QStringLiteral("Yükseklik"), Mm(QStringLiteral("Size.Height")), QStringLiteral("Extended"),
             QStringLiteral("Size.Height"));
    } else {
      const char *Cap[] = {"Sol Boşluk", "Üst Boşluk", "Genişlik", "Yükseklik"};
      const char *Key[] = {"Left", "Top", "Width", "Height"};
      for (int I = 0; I < 4; ++I)
        AddRow(QString::fromUtf8(Cap[I]), Mm(QStringLiteral("Size.") + Key[I]), QStringLiteral("Extended"),
               QStringLiteral("Size.") + Key[I]);
    }
  }
  // 48.
  if (Has("Alignment")) {
    // A name missing from the table gives -1, which std::max below turns into 0, so it is shown as
    // left-aligned.
    const int A = DzEnumIndex(QStringLiteral("TAlignment"), DzGetProp(F, QStringLiteral("Alignment")).toString());
    AddRow(QStringLiteral("Hizalama"), ComboAlignment->itemText(std::max(0, A)),
           Text ? QStringLiteral("TZrAlignment") : QStringLiteral("TAlignment"), QStringLiteral("Alignment"));
  }
  // 49-54.
  if (Has("Frame")) {
    const char *Cap[] = {"Alt Çizgi", "Üst Çizgi", "Sol Çizgi", "Sağ Çizgi"};
    const char *Key[] = {"DrawBottom", "DrawTop", "DrawLeft", "DrawRight"};
    const char *ZKey[] = {"Bottom", "Top", "Left", "Right"};
    // On text controls the sides are numbers under Frame.Left and its siblings, yet the key stays
    // Frame.DrawLeft. The later mid(10) cuts the ten characters of "Frame.Draw" to get the side
    // back.
    const bool ZFrame = dynamic_cast<TZRPrintable *>(F) != nullptr;
    for (int I = 0; I < 4; ++I) {
      if (ZFrame)
        AddRow(QString::fromUtf8(Cap[I]), QString::number(DzGetProp(F, QStringLiteral("Frame.") + ZKey[I]).toInt()),
               QStringLiteral("Integer"), QStringLiteral("Frame.") + Key[I]);
      else
        AddRow(QString::fromUtf8(Cap[I]), Bool(QStringLiteral("Frame.") + Key[I]), QStringLiteral("Boolean"),
               QStringLiteral("Frame.") + Key[I]);
    }
    if (!ZFrame) {
      AddRow(QStringLiteral("Çizgi Rengi"), FForm->_(QStringLiteral("Çizgi Rengi")), QStringLiteral("TColor"),
             QStringLiteral("Frame.Color"));
      AddRow(QStringLiteral("Çizgi Genişliği"), QString::number(DzGetProp(F, QStringLiteral("Frame.Width")).toInt()),
             QStringLiteral("Integer"), QStringLiteral("Frame.Width"));
    }
  }
  // 55-61.
  struct TBoolRow {
    const char *Caption, *Key;
  };
  const TBoolRow Bools[] = {{"Transparan", "Transparent"},       {"Transparan", "TransparentBand"},
                            {"Kaydırma", "WordWrap"},            {"Otomatik Boyut", "AutoSize"},
                            {"Otomatik Uzat", "AutoStretch"}};
  for (const TBoolRow &B : Bools)
    if (Has(B.Key))
      AddRow(QString::fromUtf8(B.Caption), Bool(QString::fromLatin1(B.Key)), QStringLiteral("Boolean"),
             QString::fromLatin1(B.Key));
  if (Has("Center") && !DzIsQr2D(F))
    AddRow(QStringLiteral("Resim Ortalama"), Bool(QStringLiteral("Center")), QStringLiteral("Boolean"),
           QStringLiteral("Center"));
  // The same property gets its caption by class: automatic height for a text band, fitting the
  // picture for images and two-dimensional barcodes.
  if (Has("Stretch") && (dynamic_cast<TQRImage *>(F) || dynamic_cast<TZRBand *>(F) || DzIsQr2D(F)))
    AddRow(dynamic_cast<TZRBand *>(F) ? QStringLiteral("Otomatik Yükseklik") : QStringLiteral("Resim Sığdır"),
           Bool(QStringLiteral("Stretch")), QStringLiteral("Boolean"), QStringLiteral("Stretch"));
  // 62-67.
  if (Has("Shape")) {
    // An unknown shape name gives -1 and leaves the cell empty, unlike the alignment row, which
    // falls back to its first item.
    const int S = DzEnumIndex(QStringLiteral("TShape"), DzGetProp(F, QStringLiteral("Shape")).toString());
    AddRow(QStringLiteral("Şekil"), S >= 0 ? ComboShape->itemText(S) : QString(), QStringLiteral("TShape"),
           QStringLiteral("Shape"));
  }
  // The cells of the style rows hold only a word; the stored style is seen in the combo once the
  // row is the current one.
  if (Has("Brush")) {
    AddRow(QStringLiteral("Dolgu Stili"), FForm->_(QStringLiteral("Dolgu")), QStringLiteral("TBrush"),
           QStringLiteral("Brush.Style"));
    AddRow(QStringLiteral("Dolgu Rengi"), FForm->_(QStringLiteral("Renk")), QStringLiteral("TColor"),
           QStringLiteral("Brush.Color"));
  }
  if (Has("Pen")) {
    AddRow(QStringLiteral("Kalem Stili"), FForm->_(QStringLiteral("Kalem")), QStringLiteral("TPen"),
           QStringLiteral("Pen.Style"));
    AddRow(QStringLiteral("Kalem Rengi"), FForm->_(QStringLiteral("Renk")), QStringLiteral("TColor"),
           QStringLiteral("Pen.Color"));
    AddRow(QStringLiteral("Kalem Boyutu"), QString::number(DzGetProp(F, QStringLiteral("Pen.Width")).toInt()),
           QStringLiteral("Integer"), QStringLiteral("Pen.Width"));
  }
  // 68-71.
  if (One) {
    // The value is the name of another component of the report, and the row is present even when
    // that name is empty.
    const char *Cap[] = {"Link Band", "Master", "Alt Band", "Üst Band"};
    const char *Key[] = {"LinkBand", "Master", "FooterBand", "HeaderBand"};
    for (int I = 0; I < 4; ++I)
      if (DzHasProp(F, QString::fromLatin1(Key[I])))
        AddRow(QString::fromUtf8(Cap[I]), DzGetProp(F, QString::fromLatin1(Key[I])).toString(),
               QStringLiteral("TBandClass"), QString::fromLatin1(Key[I]));
  }
  // 73-80.
  if (Has("Tag") && (dynamic_cast<TQRDBText *>(F) || dynamic_cast<TQrDBDataMatrixBarcode *>(F)))
    AddRow(QStringLiteral("Karakter"), QString::number(F->Tag()), QStringLiteral("Integer"), QStringLiteral("Karakter"));
  // The parameter name is kept in the Hint under PARAMETRE. TQRDBText is left out although other
  // labels get the row.
  if (Has("Hint") && ((dynamic_cast<TQRLabel *>(F) && !dynamic_cast<TQRDBText *>(F)) || dynamic_cast<TQRImage *>(F) ||
                      dynamic_cast<TZRLabel *>(F)))
    AddRow(QStringLiteral("Parametre"), Hint("PARAMETRE"), QStringLiteral("TParameter"), QStringLiteral("Parameter"));
  if (DzHasProp(F, QStringLiteral("Expression")) && One)
    AddRow(QStringLiteral("Expression"), DzGetProp(F, QStringLiteral("Expression")).toString(), QStringLiteral("String"),
           QStringLiteral("Expression"));
  if (Has("ResetAfterPrint"))
    AddRow(QStringLiteral("Yaz Resetle"), Bool(QStringLiteral("ResetAfterPrint")), QStringLiteral("Boolean"),
           QStringLiteral("ResetAfterPrint"));
  if (Has("Mask"))
    AddRow(QStringLiteral("Gösterim Formatı"), DzGetProp(F, QStringLiteral("Mask")).toString(), QStringLiteral("String"),
           QStringLiteral("Mask"));
  if (dynamic_cast<TZRLabel *>(F))
    AddRow(QStringLiteral("Gösterim Formatı"), Hint("DISPLAYFORMAT"), QStringLiteral("String"),
           QStringLiteral("DisplayFormat"));
  // A name must be unique in the document, so the row exists for a single component only, and a
  // band report page does not offer it.
  if (One && !dynamic_cast<TQuickRep *>(F))
    AddRow(QStringLiteral("Nesne Adı"), F->Name(), QStringLiteral("String"), QStringLiteral("ComponentName"));
  // Shown when the selection shares Hint and OnPrint, or else Hint, BeforePrint and Variable. The
  // choice itself is kept in the Hint, which is why Hint is required in both cases.
  if (DzHasProp(F, QStringLiteral("Hint")) &&
      ((DzHasProp(F, QStringLiteral("OnPrint")) && CommonProps(QStringLiteral("Hint")) &&
        CommonProps(QStringLiteral("OnPrint"))) ||
       (DzHasProp(F, QStringLiteral("BeforePrint")) && CommonProps(QStringLiteral("Hint")) &&
        CommonProps(QStringLiteral("BeforePrint")) && CommonProps(QStringLiteral("Variable")))))
    AddRow(QStringLiteral("Yazdırma"), FForm->_(QStringLiteral("Yazdırma")), QStringLiteral("TPrintPage"),
           QStringLiteral("PrintPage"));
  // 81-90.
  if (Has("BarcodeType"))
    AddRow(QStringLiteral("Barkod Tipi"), DzGetProp(F, QStringLiteral("BarcodeType")).toString(),
           QStringLiteral("TBarcodeType"), QStringLiteral("BarcodeType"));
  if (Has("QrBarcodeType"))
    AddRow(QStringLiteral("Barkod Tipi"), DzGetProp(F, QStringLiteral("QrBarcodeType")).toString(),
           QStringLiteral("TQrDataMatrixBarcodeType"), QStringLiteral("QrBarcodeType"));
  if (Has("Code"))
    AddRow(QStringLiteral("Barkod"), DzGetProp(F, QStringLiteral("Code")).toString(), QStringLiteral("String"),
           QStringLiteral("Code"));
  if (Has("BarWidth"))
    AddRow(QStringLiteral("Bar Genişliği"),
           FormatFloat(QStringLiteral(",0.0000;-,0.0000"), DzGetProp(F, QStringLiteral("BarWidth")).toDouble()),
           QStringLiteral("Extended"), QStringLiteral("BarWidth"));
  // Read with FloatProp and not DzGetProp, as this ratio is kept among the component's stored
  // values; 0 is the fallback.
  if (Has("BarToSpaceRatio"))
    AddRow(QStringLiteral("Çizgi Boşluk Oranı"),
           FormatFloat(QStringLiteral(",0.0000;-,0.0000"), F->FloatProp(QStringLiteral("BarToSpaceRatio"), 0)),
           QStringLiteral("Extended"), QStringLiteral("BarToSpaceRatio"));
  if (Has("ShowCode"))
    AddRow(QStringLiteral("Kod Göster"), Bool(QStringLiteral("ShowCode")), QStringLiteral("Boolean"),
           QStringLiteral("ShowCode"));
  if (Has("ForceNewPage"))
    AddRow(QStringLiteral("Yeni Sayfa Aç"), Bool(QStringLiteral("ForceNewPage")), QStringLiteral("Boolean"),
           QStringLiteral("ForceNewPage"));
  if (Has("ParentFont"))
    AddRow(QStringLiteral("Parent Font"), Bool(QStringLiteral("ParentFont")), QStringLiteral("Boolean"),
           QStringLiteral("ParentFont"));
  // The angle is kept in tenths of a degree: a stored 900 is shown as 90, and PropEditorChange
  // multiplies by 10 on the way back.
  if (Has("Degree"))
    AddRow(QStringLiteral("Yazdırma Açısı"), QString::number(DzGetProp(F, QStringLiteral("Degree")).toInt() / 10),
           QStringLiteral("Integer"), QStringLiteral("Degree"));
  if (Has("Barcode") && DzIsQr2D(F))
    AddRow(QStringLiteral("Barkod"), F->TextProp(QStringLiteral("Barcode")), QStringLiteral("String"),
           QStringLiteral("Barcode"));
  // 91-94.
  if (Has("Hint") && dynamic_cast<TQRImage *>(F) && !DzIsQr2D(F)) {
    AddRow(QStringLiteral("Bağ Tablo"), Hint("DATASET"), QStringLiteral("TDataSet"), QStringLiteral("DataSet"));
    AddRow(QStringLiteral("Bağ Alan"), Hint("DATAFIELD"), QStringLiteral("TDataField"), QStringLiteral("DataField"));
    // Counted from 1 like the database number of the sub-detail band, so 0 or a number past the
    // list shows an empty cell.
    const int D = Hint("DATADBDOSYA").toInt();
    const QStringList Names = FForm->FDkRaporComponent ? FForm->FDkRaporComponent->DkDbDosyaAllName : QStringList();
    AddRow(QStringLiteral("Veritabanı"), D > 0 && D <= Names.size() ? Names[D - 1] : QString(), QStringLiteral("String"),
           QStringLiteral("DataDbDosya"));
    AddRow(QStringLiteral("Bağ Kodu Formatı"), Hint("DATAPREFIX"), QStringLiteral("String"), QStringLiteral("DataPrefix"));
  }
  // 95.
  if (Has("Module") && DzIsQr2D(F))
    AddRow(QStringLiteral("Modül"), QString::number(F->IntProp(QStringLiteral("Module"), 1)), QStringLiteral("Integer"),
           QStringLiteral("Module"));
  // 96-100.
  if (dynamic_cast<TStBarCode *>(F) && CommonProps(QStringLiteral("Width"))) {
    // This barcode keeps its geometry in whole pixels, so the rows divide by PxPerMm and the write
    // multiplies and rounds. At 3.78 pixels per millimetre, 100 pixels are shown as about 26.455
    // mm.
    const char *Cap[] = {"Genişlik", "Yükseklik", "Sol Boşluk", "Üst Boşluk", "Y.Çizgi Yüksekliği"};
    const char *Key[] = {"Width", "Height", "Left", "Top", "GuardHeight"};
    for (int I = 0; I < 5; ++I) {
      const double Px = F->IntProp(QString::fromLatin1(Key[I]), 0);
      AddRow(QString::fromUtf8(Cap[I]), FormatFloat(QStringLiteral("0.0000"), Px / PxPerMm()) + QStringLiteral(" mm"),
             QStringLiteral("Extended"), QString::fromLatin1(Key[I]));
    }
  }
  Q_UNUSED(IsA);
}

// Maps a row to its editor by type, and for strings by key as well. A type not listed here, such
// as TColor, TFont or TDataSet, falls through to BtnEdit. A new dialog type therefore needs a
// branch in BtnEditBtnClick, while a new combo type needs one here.
QWidget *TDizaynInspector::EditorFor(const TRow &R) const {
  const QString &T = R.Type, &K = R.Key;
  if (T == QLatin1String("Boolean"))
    return ComboBoolean;
  if (T == QLatin1String("Integer"))
    return CeInteger;
  if (T == QLatin1String("Extended"))
    return CEdit;
  if (T == QLatin1String("String")) {
    if (K == QLatin1String("DataPrefix"))
      return EditQrImage;
    if (K == QLatin1String("DynamicDatasetSql"))
      return EditDynamicSQL;
    if (K == QLatin1String("DynamicDatasetDb"))
      return ComboDatabase;
    if (K == QLatin1String("DataDbDosya"))
      return ComboDosya;
    return Edit;
  }
  if (T == QLatin1String("TOrientation"))
    return ComboOrientation;
  if (T == QLatin1String("TPaperSize"))
    return ComboPaperSize;
  if (T == QLatin1String("TAlignment") || T == QLatin1String("TZrAlignment"))
    return ComboAlignment;
  if (T == QLatin1String("TSysData") || T == QLatin1String("TZSysLabel"))
    return ComboSysData;
  if (T == QLatin1String("TShape"))
    return ComboShape;
  if (T == QLatin1String("TBrush"))
    return ComboBrush;
  if (T == QLatin1String("TPen"))
    return ComboPen;
  if (T == QLatin1String("TBarcodeType"))
    return ComboBarcode;
  if (T == QLatin1String("TQrDataMatrixBarcodeType"))
    return ComboQrBarcode;
  if (T == QLatin1String("TBandClass"))
    return ComboClass;
  return BtnEdit;
}

// Loads the editor from the first selected component; only BtnEdit takes the painted text for some
// types. The selection must not be empty, as first() on an empty list is undefined, and
// SetItemIndex checks this before the call. A key that is converted here has to be converted back
// in PropEditorChange.
void TDizaynInspector::FillEditor(QWidget *E, const TRow &R) {
  TDkrpComponent *F = Targets().first();
  const QString &K = R.Key;
  auto Hint = [&](const char *N) { return F->HintValue(QString::fromLatin1(N)); };
  if (E == ComboBoolean) {
    ComboBoolean->setItemText(0, BoolNo);
    ComboBoolean->setItemText(1, BoolYes);
    ComboBoolean->setCurrentIndex(DzGetProp(F, K).toBool() ? 1 : 0);
  } else if (E == CeInteger) {
    int V;
    if (K == QLatin1String("Degree"))
      V = DzGetProp(F, K).toInt() / 10;
    else if (K == QLatin1String("Karakter"))
      V = int(F->Tag());
    else if (K.startsWith(QLatin1String("Frame.Draw")))
      V = DzGetProp(F, QStringLiteral("Frame.") + K.mid(10)).toInt();
    else if (K.startsWith(QLatin1String("Page.")) && dynamic_cast<TZReport *>(F)) {
      // Page.LeftMargin loses its first five characters and the word Margin, which leaves Left and
      // so reads Margins.Left.
      const QString S = K.mid(5).remove(QStringLiteral("Margin"));
      V = DzGetProp(F, QStringLiteral("Margins.") + S).toInt();
    } else if (K == QLatin1String("Module"))
      V = F->IntProp(K, 1);
    else
      V = DzGetProp(F, K).toInt();
    CeInteger->SetValue(V);
  } else if (E == CEdit) {
    double V;
    // A barcode key without a dot, such as Width, is in pixels and is turned into millimetres.
    // BarWidth and BarToSpaceRatio are excluded because they are shown without this scale.
    if (dynamic_cast<TStBarCode *>(F) && !K.contains(QLatin1Char('.')) && K != QLatin1String("BarWidth") &&
        K != QLatin1String("BarToSpaceRatio"))
      V = F->IntProp(K, 0) / PxPerMm();
    else if (K == QLatin1String("BarToSpaceRatio"))
      V = F->FloatProp(K, 0);
    else
      V = DzGetProp(F, K).toDouble();
    CEdit->SetValue(V);
  } else if (E == Edit) {
    QString V;
    if (K == QLatin1String("ComponentName"))
      V = F->Name();
    else if (K == QLatin1String("DisplayFormat"))
      V = Hint("DISPLAYFORMAT");
    else if (K == QLatin1String("DynamicDatasetName"))
      V = Hint("DYNAMICDATASETNAME");
    else if (K == QLatin1String("Barcode"))
      V = F->TextProp(K);
    else
      V = DzGetProp(F, K).toString();
    Edit->setText(V);
    // Selected in full so that typing replaces the old value.
    Edit->selectAll();
  } else if (E == EditQrImage)
    EditQrImage->setText(Hint("DATAPREFIX"));
  else if (E == EditDynamicSQL)
    EditDynamicSQL->setText(Hint("DYNAMICDATASETSQL"));
  else if (E == ComboDatabase || E == ComboDosya) {
    auto *C = static_cast<QComboBox *>(E);
    C->clear();
    // The empty first item makes the combo index equal to the stored number, which counts from 1:
    // item 0 is no database and item 2 is the second name.
    C->addItem(QString());
    if (TDkRapor *Rp = FForm->FDkRaporComponent)
      C->addItems(E == ComboDatabase ? Rp->DkDbConnAllName : Rp->DkDbDosyaAllName);
    bool Ok = false;
    const int I = Hint(E == ComboDatabase ? "DYNAMICDATASETDB" : "DATADBDOSYA").toInt(&Ok);
    // A Hint value that is not a number, an empty one included, leaves the combo without a
    // selection.
    C->setCurrentIndex(Ok ? I : -1);
  } else if (E == ComboClass) {
    ComboClass->clear();
    // The blank item lets the user remove the link to a band.
    ComboClass->addItem(QStringLiteral(" "));
    if (TQuickRep *P = FForm->ActiveReport) {
      // Bands with Tag -100 are toolbox templates, not parts of the report, and are not offered.
      // The page itself is added after the bands.
      for (TDkrpComponent *B : P->Children())
        if (dynamic_cast<TQRBand *>(B) && B->Tag() != -100)
          ComboClass->addItem(B->Name());
      ComboClass->addItem(P->Name());
    }
    // A stored name that is not in the list gives -1 and so no selection, rather than a wrong
    // band.
    ComboClass->setCurrentIndex(ComboClass->findText(DzGetProp(F, K).toString()));
  } else if (auto *C = qobject_cast<QComboBox *>(E)) {
    // The key SysData names no property, so the row's type leads to Data or DataKind; the other
    // combos read their own key. The stored name then becomes an index, and an unknown name gives
    // -1 and an empty combo.
    const QString Stored = R.Type == QLatin1String("TSysData")    ? DzGetProp(F, QStringLiteral("Data")).toString()
                           : R.Type == QLatin1String("TZSysLabel") ? DzGetProp(F, QStringLiteral("DataKind")).toString()
                                                                   : DzGetProp(F, K).toString();
    C->setCurrentIndex(DzEnumIndex(R.Type, Stored));
  } else if (E == BtnEdit) {
    // These two are read from the Hint again; the other dialog types show the text painted in the
    // row.
    if (R.Type == QLatin1String("TDataSet"))
      BtnEdit->SetText(Hint("DATASET"));
    else if (R.Type == QLatin1String("TDataField"))
      BtnEdit->SetText(Hint("DATAFIELD"));
    else
      BtnEdit->SetText(R.Value);
  }
}

// Refreshes the whole grid: repaints the rows, limits the row number and puts the matching editor
// over that row. The order matters, since Rows must be rebuilt before the number is limited and
// the editor is chosen. ARow counts from 1 and may be out of range: with 8 rows, 12 becomes 8 and
// 0 becomes 1.
void TDizaynInspector::SetItemIndex(int ARow) {
  // 1.
  Bitmap = QPixmap(std::max(1, PaintBox1->width()), std::max(1, PaintBox1->height()));
  Bitmap.fill(palette().color(QPalette::Button));
  // With nothing selected only the blank background is drawn; the editor and the remembered row
  // number are not touched here.
  if (Targets().isEmpty()) {
    PaintBox1->update();
    return;
  }
  // 2.
  DrawInspector();
  FForm->FPropCount = int(Rows.size());
  // Without any rows the result is still 1, which is why Rows is tested again before it is
  // indexed.
  const int Row = std::max(1, std::min(ARow, FForm->FPropCount));
  // Must be worked out before FItemIndex is overwritten. Only a move to another row calls
  // setFocus, so a refresh after a write or a resize does not pull the focus here.
  const bool Changed = Row != FForm->FItemIndex;
  FForm->FItemIndex = Row;
  // 3.
  if (CurrentEditor)
    CurrentEditor->hide();
  CurrentEditor = nullptr;
  // 4.
  if (!Rows.isEmpty()) {
    const TRow &R = Rows[Row - 1];
    QWidget *E = EditorFor(R);
    FillEditor(E, R);
    // The editor covers the value column from x 102 to the right edge; for row 3 its top lies at
    // twice RowHeight.
    E->setGeometry(PaintBox1->x() + 102, PaintBox1->y() + (Row - 1) * RowHeight, PaintBox1->width() - 102, RowHeight);
    E->show();
    // The paint box is a sibling widget in the same place, so the editor has to be brought in
    // front of it.
    E->raise();
    CurrentEditor = E;
    if (Changed)
      E->setFocus();
  }
  // 5.
  PaintBox1->update();
}

// Receives the events of the paint box and of the editors. On the paint box the mouse picks rows;
// in an editor Up and Down change the row and Enter commits. Returning true stops the event, so a
// combo that has the focus does not change its value on the arrow keys.
bool TDizaynInspector::eventFilter(QObject *O, QEvent *Ev) {
  if (O == PaintBox1) {
    if (Ev->type() == QEvent::MouseButtonPress) {
      const int Y = static_cast<QMouseEvent *>(Ev)->position().toPoint().y();
      FPressed = true;
      FLastY = Y;
      // The division gives 0 for the first row, hence the 1 added. A click below the last row is
      // limited in SetItemIndex.
      SetItemIndex(Y / RowHeight + 1);
      return true;
    }
    if (Ev->type() == QEvent::MouseMove && FPressed) {
      const int Y = static_cast<QMouseEvent *>(Ev)->position().toPoint().y();
      // Each step rebuilds the bitmap, so a drag acts only after 6 pixels of movement since the
      // last step.
      if (std::abs(Y - FLastY) >= 6) {
        FLastY = Y;
        SetItemIndex(Y / RowHeight + 1);
      }
      return true;
    }
    if (Ev->type() == QEvent::MouseButtonRelease) {
      FPressed = false;
      return true;
    }
    return false;
  }
  if (Ev->type() == QEvent::KeyPress) {
    auto *K = static_cast<QKeyEvent *>(Ev);
    if (K->key() == Qt::Key_Up || K->key() == Qt::Key_Down) {
      if (K->key() == Qt::Key_Up && FForm->FItemIndex > 1)
        SetItemIndex(FForm->FItemIndex - 1);
      else if (K->key() == Qt::Key_Down && FForm->FItemIndex < FForm->FPropCount)
        SetItemIndex(FForm->FItemIndex + 1);
      // Consumed at the first and last row as well, where the row does not change.
      return true;
    }
    // Combos and BtnEdit are not listed, as they write through their activated signal and their
    // button.
    if ((K->key() == Qt::Key_Return || K->key() == Qt::Key_Enter) &&
        (O == Edit || O == CEdit || O == CeInteger || O == EditQrImage || O == EditDynamicSQL)) {
      PropEditorChange(static_cast<QWidget *>(O));
      return true;
    }
  }
  // The double click is not consumed, so the line edit handles it as well.
  if (Ev->type() == QEvent::MouseButtonDblClick) {
    if (O == EditQrImage)
      HelpQrImage->Execute();
    else if (O == EditDynamicSQL)
      HelpDynamicSQL->Execute();
  }
  return QWidget::eventFilter(O, Ev);
}

// --- Writing.

void TDizaynInspector::RebuildDocument() {
  // The message is only queued, so whatever handles it runs after the current write has returned
  // to the event loop, while the two calls below act at once.
  PostMessage(FForm->Handle(), WM_USER + 4097);
  FForm->DsnStage1->SetPage(FForm->ActivePage());
  FForm->ZReportDuzenle();
}

namespace {
// Makes or frees the band a band switch names.
void DzSyncBand(TDizaynAnaF *AForm, TDkrpComponent *APage, const QString &ASwitch, bool AOn) {
  // Each switch leads to a band type and to the base of the new band's name. Text reports use the
  // table Z, where the summary and title bands have the types zbtFooter and zbtHeader.
  static const QHash<QString, QPair<QString, QString>> Q = {
      {QStringLiteral("HasColumnHeader"), {QStringLiteral("rbColumnHeader"), QStringLiteral("ColumnHeaderBand")}},
      {QStringLiteral("HasDetail"), {QStringLiteral("rbDetail"), QStringLiteral("DetailBand")}},
      {QStringLiteral("HasPageFooter"), {QStringLiteral("rbPageFooter"), QStringLiteral("PageFooterBand")}},
      {QStringLiteral("HasPageHeader"), {QStringLiteral("rbPageHeader"), QStringLiteral("PageHeaderBand")}},
      {QStringLiteral("HasSummary"), {QStringLiteral("rbSummary"), QStringLiteral("SummaryBand")}},
      {QStringLiteral("HasTitle"), {QStringLiteral("rbTitle"), QStringLiteral("TitleBand")}}};
  static const QHash<QString, QString> Z = {{QStringLiteral("HasColumnHeader"), QStringLiteral("zbtColumnHeader")},
                                            {QStringLiteral("HasDetail"), QStringLiteral("zbtDetail")},
                                            {QStringLiteral("HasPageFooter"), QStringLiteral("zbtPageFooter")},
                                            {QStringLiteral("HasPageHeader"), QStringLiteral("zbtPageHeader")},
                                            {QStringLiteral("HasSummary"), QStringLiteral("zbtFooter")},
                                            {QStringLiteral("HasTitle"), QStringLiteral("zbtHeader")}};
  if (auto *P = dynamic_cast<TQuickRep *>(APage)) {
    // ASwitch is the key without its Bands. prefix: HasDetail yields rbDetail and DetailBand.
    const auto T = Q.value(ASwitch);
    // A sub-detail band found here counts as present, so no second band is made, but switching off
    // does not delete it.
    TQRBand *B = P->BandOf(T.first);
    // A band is made only when none of its type exists, so writing the same switch twice adds
    // nothing.
    if (AOn && !B) {
      B = new TQRBand(P);
      // The table's name is only a base; UniqueName adapts it to the names already in the
      // document.
      B->SetName(AForm->DsnStage1->UniqueName(T.second));
      B->SetBandType(T.first);
      DizaynLayout::SetRect(B, QRect(0, 0, 718, 40));
    } else if (!AOn && B && !dynamic_cast<TQRSubDetail *>(B))
      delete B;
  } else if (auto *P = dynamic_cast<TZReport *>(APage)) {
    const QString T = Z.value(ASwitch);
    TZRBand *B = P->BandOf(T);
    if (AOn && !B) {
      B = new TZRBand(P);
      B->SetName(AForm->DsnStage1->UniqueName(QStringLiteral("ZRBand")));
      B->SetBandType(T);
      B->SetHeight(1);
    } else if (!AOn && B)
      delete B;
  }
}
} // namespace

// Replaces the complete Hint of each selected component, not just the value edited. Other values
// in the Hint that differed between the components become those of the text passed in.
void TDizaynInspector::WriteHintToAll(const QString &AHint) {
  for (TDkrpComponent *C : Targets())
    C->SetHint(AHint);
}

// Commits the value of editor E to the selected components. The current row supplies the key and E
// the value, so E must be the editor of that row. Values that FillEditor converted for display,
// such as Degree or barcode lengths, are converted back here. It ends with a refresh, so the row
// shows what was really stored.
void TDizaynInspector::PropEditorChange(QWidget *E) {
  const QList<TDkrpComponent *> T = Targets();
  // Covers the empty grid too, where the row number can be 1 while Rows has no entry.
  if (T.isEmpty() || FForm->FItemIndex < 1 || FForm->FItemIndex > Rows.size())
    return;
  // A copy and not a reference, because SetItemIndex clears and refills Rows.
  const TRow Row = Rows[FForm->FItemIndex - 1];
  const QString K = Row.Key;
  // 1.
  FForm->SetModified();
  // Collected in the loop and acted on once after it, so a large selection rebuilds or resizes the
  // surface a single time.
  bool Rebuild = false, Resize = false;
  // 2.
  for (TDkrpComponent *C : T) {
    if (E == Edit) {
      const QString Text = Edit->text();
      if (K == QLatin1String("ComponentName")) {
        const QString Old = C->Name();
        // Not a component name (an identifier): the name stays.
        static const QRegularExpression Ident(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
        // The break leaves the loop and not the method, so the refresh at the end puts the old
        // name back into the editor.
        if (!Ident.match(Text).hasMatch())
          break;
        // A change of letter case only, such as report1 to Report1, skips the search, which might
        // otherwise find the component itself.
        if (Text.compare(Old, Qt::CaseInsensitive) != 0 && FForm->DsnStage1->FindDocComponent(Text)) {
          MessageBox(FForm->_(QStringLiteral("Bu komponent ismi daha önce verilmiş")), QStringLiteral("Bilgi"),
                     MB_ICONINFORMATION);
          FForm->DsnStage1->Select(C);
          return;
        }
        C->SetName(Text);
        if (Text.compare(Old, Qt::CaseInsensitive) != 0) {
          // The component list holds names as plain text, so the entry is looked up by the name
          // from before the rename and changed in place.
          const int I = FForm->ComboBox1->findText(Old);
          if (I >= 0) {
            FForm->ComboBox1->setItemText(I, Text);
            FForm->ComboBox1->setCurrentIndex(I);
          }
        }
      } else if (K == QLatin1String("DisplayFormat"))
        C->SetHintValue(QStringLiteral("DISPLAYFORMAT"), Text);
      else if (K == QLatin1String("DynamicDatasetName"))
        C->SetHintValue(QStringLiteral("DYNAMICDATASETNAME"), Text);
      else if (K == QLatin1String("Barcode"))
        C->SetTextProp(K, Text);
      else if (DzHasProp(C, K))
        DzSetProp(C, K, Text);
    } else if (E == EditQrImage)
      C->SetHintValue(QStringLiteral("DATAPREFIX"), EditQrImage->text());
    else if (E == EditDynamicSQL)
      C->SetHintValue(QStringLiteral("DYNAMICDATASETSQL"), EditDynamicSQL->text());
    else if (E == ComboDosya)
      C->SetHintValue(QStringLiteral("DATADBDOSYA"), QString::number(std::max(0, ComboDosya->currentIndex())));
    else if (E == ComboDatabase)
      C->SetHintValue(QStringLiteral("DYNAMICDATASETDB"), QString::number(std::max(0, ComboDatabase->currentIndex())));
    else if (E == CeInteger) {
      const int V = int(std::lround(CeInteger->Value()));
      if (K.startsWith(QLatin1String("Frame.Draw")) && dynamic_cast<TZRPrintable *>(C))
        DzSetProp(C, QStringLiteral("Frame.") + K.mid(10), V);
      else if (FForm->IsZReport() && (K == QLatin1String("Width") || K == QLatin1String("Height") ||
                                      K == QLatin1String("Top") || K == QLatin1String("Left"))) {
        C->SetIntProp(K, V);
        // The surface needs a new size only when the page itself changes, not when a label on it
        // does.
        Resize = Resize || dynamic_cast<TZReport *>(C);
      } else if (K == QLatin1String("Karakter"))
        C->SetTag(V);
      else if (K == QLatin1String("Module"))
        C->SetIntProp(K, V);
      else if (K == QLatin1String("Degree")) {
        // Back to tenths of a degree: 90 entered is stored as 900.
        if (DzHasProp(C, K))
          DzSetProp(C, K, V * 10);
      } else if (K.startsWith(QLatin1String("Page.")) && dynamic_cast<TZReport *>(C)) {
        const QString S = QString(K.mid(5)).remove(QStringLiteral("Margin"));
        DzSetProp(C, QStringLiteral("Margins.") + S, V);
        Resize = true;
      } else if (DzHasProp(C, K.section(QLatin1Char('.'), 0, 0)))
        DzSetProp(C, K, V);
    } else if (E == CEdit) {
      const double V = CEdit->Value();
      if (K == QLatin1String("BarWidth") || K == QLatin1String("BarToSpaceRatio"))
        C->SetFloatProp(K, V);
      else if (dynamic_cast<TStBarCode *>(C) && !K.contains(QLatin1Char('.')))
        C->SetIntProp(K, int(std::nearbyint(V * PxPerMm())));
      else if (K.startsWith(QLatin1String("Size."))) {
        // In a mixed selection a new left or top position goes to the controls but is not written
        // to the bands.
        if (DzHasProp(C, QStringLiteral("Size")) &&
            !(dynamic_cast<TQRBand *>(C) && (K == QLatin1String("Size.Left") || K == QLatin1String("Size.Top")))) {
          C->SetFloatProp(K, V);
          // The pixel properties follow.
          QRect R = DizaynLayout::Rect(C);
          DizaynLayout::SetRect(C, R);
        }
      } else if (K.startsWith(QLatin1String("Page.")) && DzHasProp(C, QStringLiteral("Page"))) {
        DzSetProp(C, K, V);
        Resize = true;
      }
    } else if (E == ComboBoolean) {
      const bool V = ComboBoolean->currentIndex() == 1;
      if (K.startsWith(QLatin1String("Bands."))) {
        if (DzHasProp(C, QStringLiteral("Bands"))) {
          // The flag alone makes no band; DzSyncBand has to create or delete the object so that
          // both agree.
          DzSetProp(C, K, V);
          DzSyncBand(FForm, C, K.mid(6), V);
          Rebuild = true;
        }
      } else if (DzHasProp(C, K.section(QLatin1Char('.'), 0, 0)))
        DzSetProp(C, K, V);
    } else if (E == ComboAlignment) {
      // The names are the same for both alignment types, so this table fits text controls as well.
      if (DzHasProp(C, QStringLiteral("Alignment")))
        DzSetProp(C, QStringLiteral("Alignment"), DzEnumName(QStringLiteral("TAlignment"), ComboAlignment->currentIndex()));
    } else if (E == ComboClass) {
      // A name that is not in the document, the trimmed blank item included, stores an empty text
      // and so clears the link.
      const QString Name = ComboClass->currentText().trimmed();
      if (DzHasProp(C, K))
        DzSetProp(C, K, FForm->DsnStage1->FindDocComponent(Name) ? Name : QString());
    } else if (E == ComboOrientation || E == ComboPaperSize) {
      auto *Cb = static_cast<QComboBox *>(E);
      const QString Key = E == ComboOrientation ? QStringLiteral("Page.Orientation") : QStringLiteral("Page.PaperSize");
      if (DzHasProp(C, QStringLiteral("Page"))) {
        DzSetProp(C, Key, DzEnumName(Row.Type, Cb->currentIndex()));
        if (E == ComboPaperSize) {
          // A known paper sets the page's size.
          const QPageSize PS(DkrpPaperSize(DzEnumName(Row.Type, Cb->currentIndex())));
          // A custom or unknown paper leaves width and length as they are. A4 writes 210 by 297
          // mm, the upright form, even on a landscape page; PxPerMm allows for that by exchanging
          // the sides.
          if (PS.isValid() && PS.id() != QPageSize::Custom) {
            const QSizeF S = PS.size(QPageSize::Millimeter);
            DzSetProp(C, QStringLiteral("Page.Width"), S.width());
            DzSetProp(C, QStringLiteral("Page.Length"), S.height());
          }
        }
        Resize = true;
      }
    } else if (auto *Cb = qobject_cast<QComboBox *>(E)) {
      QString Key = K;
      // SysData is only the row's key, so the component's class decides which property is written.
      // Index 2 stores zsDateTime in the DataKind of a text label and qrsDateTime in the Data of a
      // band label.
      if (E == ComboSysData)
        Key = dynamic_cast<TZRSystemLabel *>(C) ? QStringLiteral("DataKind") : QStringLiteral("Data");
      const QString Type = E == ComboSysData && dynamic_cast<TZRSystemLabel *>(C) ? QStringLiteral("TZSysLabel") : Row.Type;
      if (DzHasProp(C, Key.section(QLatin1Char('.'), 0, 0)))
        DzSetProp(C, Key, DzEnumName(Type, Cb->currentIndex()));
    }
  }
  // Comes before the selection is updated, as the surface first has to learn of the bands that
  // were added or freed.
  if (Rebuild)
    RebuildDocument();
  if (Resize)
    FForm->SizeStage();
  // 3.
  FForm->DsnStage1->UpdateSelection();
  FForm->DsnStage1->update();
  // The painted rows show the new values.
  const int Keep = FForm->FItemIndex;
  SetItemIndex(Keep);
}

// Opens the dialog for the row's type, starting from the values of the first selected component,
// and stores the answer. A cancelled dialog returns before anything is written or marked as
// modified, and so does a type that has no dialog.
void TDizaynInspector::BtnEditBtnClick() {
  const QList<TDkrpComponent *> T = Targets();
  if (T.isEmpty() || FForm->FItemIndex < 1 || FForm->FItemIndex > Rows.size())
    return;
  // A copy, as a modal dialog runs its own event loop, in which Rows could be rebuilt.
  const TRow Row = Rows[FForm->FItemIndex - 1];
  TDkrpComponent *F = T.first();
  TDkGenelCmp *G = FForm->DkGenel;
  const QString &Type = Row.Type;
  if (Type == QLatin1String("TColor")) {
    // Frame.Color gives the object Frame, while a plain Color gives an empty one. The object's
    // name, or Color itself, is what each component is tested for before the write.
    const QString Obj = Row.Key.contains(QLatin1Char('.')) ? Row.Key.section(QLatin1Char('.'), 0, 0) : QString();
    const QString Key = Obj.isEmpty() ? QStringLiteral("Color") : Obj + QStringLiteral(".Color");
    QColorDialog D(DkrpColor(DzGetProp(F, Key).toInt()), this);
    D.setOption(QColorDialog::DontUseNativeDialog);
    if (D.exec() != QDialog::Accepted)
      return;
    const QColor Q = D.selectedColor();
    // Stored colours keep red in the lowest byte and blue in the third: pure blue becomes
    // 16711680, which is FF0000 in hexadecimal.
    const int V = Q.red() | (Q.green() << 8) | (Q.blue() << 16);
    FForm->SetModified();
    for (TDkrpComponent *C : T)
      if (DzHasProp(C, Obj.isEmpty() ? QStringLiteral("Color") : Obj))
        DzSetProp(C, Key, V);
  } else if (Type == QLatin1String("TFont")) {
    QFont Start(F->TextProp(QStringLiteral("Font.Name")).isEmpty() ? QStringLiteral("Tahoma")
                                                                   : F->TextProp(QStringLiteral("Font.Name")));
    // A missing size starts the dialog at 8 points, and std::max guards against zero or a negative
    // number, which QFont does not accept as a point size.
    Start.setPointSize(std::max(1, F->IntProp(QStringLiteral("Font.Size"), 8)));
    // Text controls keep their styles directly under FontStyles, other components under
    // Font.Style. Bold, italic and underline are the three flags carried to the dialog and back.
    const QStringList St = dynamic_cast<TZRPrintable *>(F) ? F->SetProp(QStringLiteral("FontStyles"))
                                                           : F->SetProp(QStringLiteral("Font.Style"));
    Start.setBold(St.contains(QStringLiteral("fsBold")));
    Start.setItalic(St.contains(QStringLiteral("fsItalic")));
    Start.setUnderline(St.contains(QStringLiteral("fsUnderline")));
    QFontDialog D(Start, this);
    D.setOption(QFontDialog::DontUseNativeDialog);
    if (D.exec() != QDialog::Accepted)
      return;
    const QFont Fn = D.selectedFont();
    QStringList Styles;
    if (Fn.bold())
      Styles << QStringLiteral("fsBold");
    if (Fn.italic())
      Styles << QStringLiteral("fsItalic");
    if (Fn.underline())
      Styles << QStringLiteral("fsUnderline");
    FForm->SetModified();
    for (TDkrpComponent *C : T) {
      // Text controls take only the styles; the family and size chosen in the dialog are written
      // to the other components alone.
      if (dynamic_cast<TZRPrintable *>(C))
        C->SetSetProp(QStringLiteral("FontStyles"), Styles);
      else if (DzHasProp(C, QStringLiteral("Font"))) {
        C->SetTextProp(QStringLiteral("Font.Name"), Fn.family());
        C->SetIntProp(QStringLiteral("Font.Size"), Fn.pointSize());
        C->SetSetProp(QStringLiteral("Font.Style"), Styles);
      }
    }
  } else if (Type == QLatin1String("TImage")) {
    QFileDialog D(this);
    D.setFileMode(QFileDialog::ExistingFile);
    if (ExecFileDialog(D) != QDialog::Accepted || D.selectedFiles().isEmpty() || !QFileInfo::exists(D.selectedFiles().first()))
      return;
    const QImage ImageBuffer(D.selectedFiles().first());
    // A file that Qt cannot decode as an image gives a null QImage; the old picture then stays and
    // the report is not marked as modified.
    if (ImageBuffer.isNull())
      return;
    FForm->SetModified();
    for (TDkrpComponent *C : T)
      if (dynamic_cast<TQRImage *>(C))
        C->SetValue(QStringLiteral("Picture.Data"), DzPictureData(ImageBuffer));
  } else if (Type == QLatin1String("TDataSet") || Type == QLatin1String("TDataField")) {
    if (!DzHasProp(F, QStringLiteral("Hint")))
      return;
    const bool FieldMode = Type == QLatin1String("TDataField");
    const QString OldTable = F->HintValue(QStringLiteral("DATASET"));
    // A field is chosen within a table, so the dialog for fields opens only once DATASET has a
    // value.
    if (FieldMode && OldTable.isEmpty()) {
      FForm->MesajBilgi(FForm->_(QStringLiteral("Önce veri tablosunu seçiniz.")));
      return;
    }
    TDatabaseEditorF D(FForm, FieldMode);
    if (FForm->FDkRaporComponent)
      D.FieldList = FForm->FDkRaporComponent->FieldList()->ToStringList();
    D.FGrup = F->HintValue(QStringLiteral("GRUPADI"));
    D.FTable = OldTable;
    D.FField = F->HintValue(QStringLiteral("DATAFIELD"));
    D.ShowModal();
    // FOK, and not the result of ShowModal, tells whether the choice is to be stored.
    if (!D.FOK)
      return;
    F->SetHintValue(QStringLiteral("DATASET"), D.FTable);
    // Field mode stores the chosen field. In table mode another table empties the field, since the
    // old one belonged to the previous table; choosing the same table again keeps it.
    if (FieldMode)
      F->SetHintValue(QStringLiteral("DATAFIELD"), D.FField);
    else if (D.FTable != OldTable)
      F->SetHintValue(QStringLiteral("DATAFIELD"), QString());
    F->SetHintValue(QStringLiteral("GRUPADI"), D.FGrup);
    // Must follow the last SetHintValue above, as it copies the finished Hint of the first
    // component to the whole selection.
    WriteHintToAll(F->Hint());
    // Joins table and field with a dot, as in FATURA.BLKODU.
    const QString Bound = F->HintValue(QStringLiteral("DATASET")) + QLatin1Char('.') +
                          F->HintValue(QStringLiteral("DATAFIELD"));
    for (TDkrpComponent *C : T) {
      // Field-bound labels of band reports receive the joined text as their data field and text
      // labels as their caption; other components keep the binding in the Hint alone.
      if (auto *Db = dynamic_cast<TQRDBText *>(C))
        Db->SetDataField(Bound);
      else if (auto *Z = dynamic_cast<TZRLabel *>(C))
        Z->SetCaption(Bound);
    }
    FForm->SetModified();
  } else if (Type == QLatin1String("TParameter")) {
    TParametreEditorF D(G);
    if (FForm->FDkRaporComponent)
      D.ParametreList = FForm->FDkRaporComponent->ParametreList()->ToStringList();
    D.Translate = [this](const QString &S) { return FForm->_(S); };
    D.FParametre = F->HintValue(QStringLiteral("PARAMETRE"));
    D.Load();
    D.ShowModal();
    // As with the database editor, FOK decides; the parameter then goes to the whole selection
    // together with the rest of the first component's Hint.
    if (!D.FOK)
      return;
    F->SetHintValue(QStringLiteral("PARAMETRE"), D.FParametre);
    WriteHintToAll(F->Hint());
    FForm->SetModified();
  } else if (Type == QLatin1String("TStringList")) {
    TStringListEditorF D(FForm);
    // The lines are joined with CR LF for the editor, and on return the text is split at CR LF or
    // a plain LF, so either line ending works.
    D.FText = DzGetProp(F, QStringLiteral("Lines")).toStringList().join(QStringLiteral("\r\n"));
    if (D.ShowModal() != mrOk)
      return;
    FForm->SetModified();
    for (TDkrpComponent *C : T)
      if (auto *M = dynamic_cast<TQRMemo *>(C))
        M->SetLines(D.FText.split(QRegularExpression(QStringLiteral("\r\n|\n"))));
  } else if (Type == QLatin1String("TFatura")) {
    TFaturaAyarF D(F, G);
    if (D.ShowModal() != mrOk)
      return;
    // The dialog returns its settings as one text with a NAME=VALUE pair per line.
    for (const QString &L : D.FSonuc.split(QRegularExpression(QStringLiteral("\r\n|\n")))) {
      // The first equals sign separates the pair, so A=B=C sets A to B=C. Lines without the sign,
      // or with nothing before it, are skipped.
      const int Eq = int(L.indexOf(QLatin1Char('=')));
      if (Eq <= 0)
        continue;
      const QString Name = L.left(Eq);
      // Only names that already have a value in the Hint are replaced; one that is absent or empty
      // is not added.
      if (!F->HintValue(Name).isEmpty())
        F->SetHintValue(Name, L.mid(Eq + 1));
    }
    FForm->SizeStage();
    FForm->DsnStage1->SetPage(FForm->ActivePage());
    FForm->SetModified();
  } else if (Type == QLatin1String("TPrintPage")) {
    TPrintOptF D(G);
    bool Ok = false;
    const int Cur = F->HintValue(QStringLiteral("PRINTOPTION")).toInt(&Ok);
    // Without a numeric option in the Hint the dialog starts on the fifth choice, index 4.
    D.RadioGroup1->SetItemIndex(Ok ? Cur : 4);
    if (D.ShowModal() != mrOk)
      return;
    // The index of the radio button is itself the stored value, so reordering the choices in the
    // dialog would change the meaning of saved reports.
    F->SetHintValue(QStringLiteral("PRINTOPTION"), QString::number(D.RadioGroup1->ItemIndex()));
    WriteHintToAll(F->Hint());
    FForm->SetModified();
  } else
    return;
  FForm->DsnStage1->update();
  // Reached only after an accepted dialog. The row number is unchanged, so this repaints the
  // values and reloads the editor without calling setFocus.
  SetItemIndex(FForm->FItemIndex);
}
