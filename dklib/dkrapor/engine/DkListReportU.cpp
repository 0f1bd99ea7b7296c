#include "dklib/dkrapor/engine/DkListReportU.h"

#include "dklib/dkrapor/DkRaporU.h"
#include "dklib/dkrapor/files/DkrpModelU.h"
#include "platform/db/DataSet.h"
#include "platform/db/Fields.h"

#include <QDir>
#include <QFontMetricsF>

#include <algorithm>
#include <QTemporaryDir>

namespace {

// A chosen field of the list: its column is as wide as its display width or its label,
// whichever is longer, in characters.
struct TListeSutunu {
  TField *Field = nullptr;
  int Chars = 0;
  bool Number = false;
};

// The width of one character of the list's font at ASize points, in millimetres.
double KarakterMm(const QString &AFont, int ASize) {
  QFont F(AFont);
  F.setPixelSize(qRound(ASize * 25.4 / 72.0 * 100)); // measured in hundredths of a millimetre
  return QFontMetricsF(F).averageCharWidth() / 100.0;
}

// The width of the columns side by side with one character between them, in millimetres.
double ToplamMm(const QList<TListeSutunu> &ASutunlar, double ACharMm) {
  double W = 0;
  for (const TListeSutunu &S : ASutunlar)
    W += S.Chars * ACharMm;
  return W + std::max<qsizetype>(0, ASutunlar.size() - 1) * ACharMm;
}

} // namespace

void DkRaporListReport(TDataSet *ADataSet, const QStringList &AFieldNames) {
  if (!ADataSet)
    return;
  const QString Font = QStringLiteral("DejaVu Sans Mono");
  QList<TListeSutunu> Sutunlar;
  for (const QString &Name : AFieldNames)
    if (TField *Field = ADataSet->FindField(Name))
      Sutunlar.append({Field, std::max<int>(Field->DisplayWidth(), int(Field->DisplayLabel().size())),
                       dynamic_cast<TNumericField *>(Field) != nullptr});

  // Every chosen field is printed: on an upright page at size 8 when they fit, else across a
  // page turned on its side, at size 8 or smaller down to 6 to fit its width; beyond that the
  // fields go in turn onto parts of the list, each part beginning with the first field, so that
  // every line of a part shows which row it is.
  constexpr int Size = 8, SmallestSize = 6;
  TQuickRep Ornek(nullptr);
  const double Kenar = Ornek.Page()->LeftMargin() + Ornek.Page()->RightMargin();
  const double Dik = Ornek.Page()->Width() - Kenar, Yatay = Ornek.Page()->Length() - Kenar;
  int Boyut = Size;
  bool Yan = false;
  if (ToplamMm(Sutunlar, KarakterMm(Font, Size)) > Dik) {
    Yan = true;
    while (Boyut > SmallestSize && ToplamMm(Sutunlar, KarakterMm(Font, Boyut)) > Yatay)
      --Boyut;
  }
  const double CharMm = KarakterMm(Font, Boyut);
  const double Width = Yan ? Yatay : Dik;
  QList<QList<TListeSutunu>> Parcalar{{}};
  for (const TListeSutunu &S : Sutunlar) {
    // A field that no longer fits begins the next part, once the part has a field of its
    // own beside the first one.
    const qsizetype Kendi = Parcalar.size() == 1 ? 0 : 1;
    if (Parcalar.last().size() > Kendi && ToplamMm(Parcalar.last() + QList{S}, CharMm) > Width)
      Parcalar.append({Sutunlar.first()});
    Parcalar.last().append(S);
  }

  TComponent Root;
  QList<TDkrpComponent *> Sayfalar;
  for (qsizetype Parca = 0; Parca < Parcalar.size(); ++Parca) {
    auto *Page = new TQuickRep(&Root);
    Page->SetName(QStringLiteral("Report%1").arg(Parca + 1));
    Page->SetReportTitle(QStringLiteral("Liste"));
    Page->SetHintValue(QStringLiteral("DATASET"), QStringLiteral("LISTE"));
    Page->SetTextProp(QStringLiteral("Font.Name"), Font);
    Page->SetIntProp(QStringLiteral("Font.Size"), Boyut);
    if (Yan)
      Page->Page()->SetOrientation(QStringLiteral("poLandscape"));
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
    // A list in parts names its part.
    Caption->SetCaption(Parcalar.size() > 1 ? QStringLiteral("Liste (%1/%2)").arg(Parca + 1).arg(Parcalar.size())
                                            : QStringLiteral("Liste"));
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
    for (const TListeSutunu &S : Parcalar.at(Parca)) {
      const double W = S.Chars * CharMm;
      auto *L = new TQRLabel(Header);
      L->SetName(QStringLiteral("Lbl%1").arg(++N));
      L->SetCaption(S.Field->DisplayLabel());
      auto *T = new TQRDBText(Detail);
      T->SetName(QStringLiteral("Fld%1").arg(N));
      T->SetHintValue(QStringLiteral("DATASET"), QStringLiteral("LISTE"));
      T->SetHintValue(QStringLiteral("DATAFIELD"), S.Field->FieldName());
      for (TQRCustomLabel *C : {static_cast<TQRCustomLabel *>(L), static_cast<TQRCustomLabel *>(T)}) {
        C->Size()->SetLeft(X);
        C->Size()->SetTop(0.5);
        C->Size()->SetWidth(W);
        C->Size()->SetHeight(3.5);
        C->SetAutoSize(false);
        C->SetWordWrap(false);
        if (S.Number)
          C->SetAlignment(QStringLiteral("taRightJustify"));
      }
      X += W + CharMm;
    }
    Sayfalar.append(Page);
  }
  // The report goes through a file of its own, as every report does.
  QTemporaryDir Dir;
  const QString File = Dir.path() + QStringLiteral("/Liste.dkrp");
  SaveDkrpReport(File, Sayfalar);
  TDkRapor R;
  R.OnGetDataSet = [ADataSet](TObject *, const QString &AKey, TDataSet *&D) {
    if (AKey == QLatin1String("LISTE"))
      D = ADataSet;
  };
  R.Preview(File);
}
