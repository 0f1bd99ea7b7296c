#include "dklib/dkrapor/engine/DkListReportU.h"

#include "dklib/dkrapor/DkRaporU.h"
#include "dklib/dkrapor/files/DkrpModelU.h"
#include "platform/db/DataSet.h"
#include "platform/db/Fields.h"

#include <QDir>
#include <QFontMetricsF>
#include <QTemporaryDir>

void DkRaporListReport(TDataSet *ADataSet, const QStringList &AFieldNames) {
  if (!ADataSet)
    return;
  const QString Font = QStringLiteral("DejaVu Sans Mono");
  constexpr int Size = 8;
  // One character of the font in millimetres (measured in hundredths of a millimetre).
  QFont F(Font);
  F.setPixelSize(qRound(Size * 25.4 / 72.0 * 100));
  const double CharMm = QFontMetricsF(F).averageCharWidth() / 100.0;

  TComponent Root;
  auto *Page = new TQuickRep(&Root);
  Page->SetName(QStringLiteral("Report1"));
  Page->SetReportTitle(QStringLiteral("Liste"));
  Page->SetHintValue(QStringLiteral("DATASET"), QStringLiteral("LISTE"));
  Page->SetTextProp(QStringLiteral("Font.Name"), Font);
  Page->SetIntProp(QStringLiteral("Font.Size"), Size);
  const double Width = Page->Page()->Width() - Page->Page()->LeftMargin() - Page->Page()->RightMargin();
  auto NewBand = [&](const QString &AName, const QString &AType, double AHeight) {
    auto *B = new TQRBand(Page);
    B->SetName(AName);
    B->SetBandType(AType);
    B->Size()->SetWidth(Width);
    B->Size()->SetHeight(AHeight);
    return B;
  };
  TQRBand *Title = NewBand(QStringLiteral("Baslik"), QStringLiteral("rbTitle"), 8);
  auto *Caption = new TQRLabel(Title);
  Caption->SetName(QStringLiteral("LblListe"));
  Caption->SetCaption(QStringLiteral("Liste"));
  Caption->SetSetProp(QStringLiteral("Font.Style"), {QStringLiteral("fsBold")});
  Caption->SetTextProp(QStringLiteral("Font.Name"), Font);
  Caption->SetIntProp(QStringLiteral("Font.Size"), Size);
  Caption->SetBoolProp(QStringLiteral("ParentFont"), false);
  Caption->Size()->SetWidth(40);
  Caption->Size()->SetHeight(5);
  TQRBand *Header = NewBand(QStringLiteral("Sutunlar"), QStringLiteral("rbColumnHeader"), 5);
  TQRBand *Detail = NewBand(QStringLiteral("Detay"), QStringLiteral("rbDetail"), 4);
  double X = 0;
  int N = 0;
  for (const QString &Name : AFieldNames) {
    TField *Field = ADataSet->FindField(Name);
    if (!Field)
      continue;
    const int Chars = std::max<int>(Field->DisplayWidth(), int(Field->DisplayLabel().size()));
    const double W = Chars * CharMm;
    const bool Number = dynamic_cast<TNumericField *>(Field) != nullptr;
    auto *L = new TQRLabel(Header);
    L->SetName(QStringLiteral("Lbl%1").arg(++N));
    L->SetCaption(Field->DisplayLabel());
    auto *T = new TQRDBText(Detail);
    T->SetName(QStringLiteral("Fld%1").arg(N));
    T->SetHintValue(QStringLiteral("DATASET"), QStringLiteral("LISTE"));
    T->SetHintValue(QStringLiteral("DATAFIELD"), Field->FieldName());
    for (TQRCustomLabel *C : {static_cast<TQRCustomLabel *>(L), static_cast<TQRCustomLabel *>(T)}) {
      C->Size()->SetLeft(X);
      C->Size()->SetTop(0.5);
      C->Size()->SetWidth(W);
      C->Size()->SetHeight(3.5);
      C->SetAutoSize(false);
      C->SetWordWrap(false);
      if (Number)
        C->SetAlignment(QStringLiteral("taRightJustify"));
    }
    X += W + CharMm;
  }
  // The report goes through a file of its own, as every report does.
  QTemporaryDir Dir;
  const QString File = Dir.path() + QStringLiteral("/Liste.dkrp");
  SaveDkrpReport(File, {Page});
  TDkRapor R;
  R.OnGetDataSet = [ADataSet](TObject *, const QString &AKey, TDataSet *&D) {
    if (AKey == QLatin1String("LISTE"))
      D = ADataSet;
  };
  R.Preview(File);
}
