/*
 * Gives a dataset the fields of a guest record list or of its log, and shows its codes as text and
 * colour. The data fields come from one table, then three calculated text fields join them, and a
 * handler fills those from the number fields of each record. Row colours are chosen separately,
 * from the record's result code.
 */
#include "tanitor/AkbsListesiU.h"

#include "platform/db/DataSet.h"
#include "platform/db/FieldTypes.h"
#include "platform/db/Fields.h"
#include "tanitor/TanitorGenelU.h"

namespace Tanitor {

void AkbsAlanlariEkle(TDataSet *ADataSet, bool ALog) {
  const struct {
    const char *Name;
    TFieldType Type;
    int Size;
    // Which of the two layouts takes the field. Most belong to both; GIRIS_TARIHI and CIKIS_TARIHI
    // are for the list alone, ISLEM_ZAMANI for the log alone.
    bool Liste, Log;
  } Alanlar[] = {{"BLKODU", ftLargeint, 0, true, true},          {"TC_NO", ftWideString, 11, true, true},
                 {"BELGE_NO", ftWideString, 100, true, true},    {"ADI", ftWideString, 100, true, true},
                 {"SOYADI", ftWideString, 100, true, true},      {"BABA_ADI", ftWideString, 100, true, true},
                 {"ANNE_ADI", ftWideString, 100, true, true},    {"DOGUM_TARIHI", ftDate, 0, true, true},
                 {"DOGUM_YERI", ftWideString, 100, true, true},  {"ULKE_KODU", ftWideString, 100, true, true},
                 {"PLAKA", ftWideString, 100, true, true},       {"ODA_NO", ftWideString, 100, true, true},
                 {"ISLEM_TURU", ftSmallint, 0, true, true},      {"ULKE_ID", ftWideString, 10, true, true},
                 {"CINSIYET", ftInteger, 0, true, true},         {"GIRIS_TARIHI", ftDateTime, 0, true, false},
                 {"CIKIS_TARIHI", ftDateTime, 0, true, false},   {"MEDENI_HALI", ftInteger, 0, true, true},
                 {"ISLEM_SONUC", ftSmallint, 0, true, true},     {"ISLEM_MESAJ", ftWideString, 500, true, true},
                 {"ISLEM_ZAMANI", ftDateTime, 0, false, true}};
  for (const auto &A : Alanlar)
    if (ALog ? A.Log : A.Liste)
      ADataSet->FieldDefs().Add(QString::fromLatin1(A.Name), A.Type, A.Size);
  // The data fields as objects, so that the calculated texts can join them.
  ADataSet->CreateFields();
  AkbsHesapliAlanlarEkle(ADataSet);
}

void AkbsHesapliAlanlarEkle(TDataSet *ADataSet) {
  const struct {
    const char *Name;
    int Size;
  } Alanlar[] = {{"ISLEM_TURU_STR", 100}, {"CINSIYET_STR", 50}, {"MEDENI_HALI_STR", 20}};
  for (const auto &A : Alanlar) {
    auto *F = new TWideStringField(nullptr);
    F->SetFieldName(QString::fromLatin1(A.Name));
    F->Size = A.Size;
    // A calculated field has no stored data behind it; its value comes from OnCalcFields.
    F->FieldKind = fkCalculated;
    F->SetDataSet(ADataSet);
  }
  // This replaces a handler the dataset already had.
  ADataSet->OnCalcFields = [](TDataSet *D) { AkbsHesapla(D); };
}

// The number fields may be absent, but the three text fields are used unchecked, so
// AkbsHesapliAlanlarEkle must have added them first. A missing ISLEM_TURU, like any value but 1,
// gives "Çıkış".
void AkbsHesapla(TDataSet *ADataSet) {
  TField *Tur = ADataSet->FindField(QStringLiteral("ISLEM_TURU"));
  TField *Cinsiyet = ADataSet->FindField(QStringLiteral("CINSIYET"));
  TField *Medeni = ADataSet->FindField(QStringLiteral("MEDENI_HALI"));
  ADataSet->FieldByName(QStringLiteral("ISLEM_TURU_STR"))
      ->SetAsString(Tur && Tur->AsInteger() == 1 ? QStringLiteral("Giriş") : QStringLiteral("Çıkış"));
  // The hotel stores 0 for men and 1 for women, the company's programs 1 and 2.
  QString C;
  // Null is kept apart from 0, which is a real value in the hotel's numbering, so an unknown
  // gender stays an empty text.
  if (Cinsiyet && !Cinsiyet->IsNull()) {
    // A stored 1 therefore reads "Bayan" when gMisafiraModu is set and "Erkek" when it is not.
    const int Erkek = gMisafiraModu ? 0 : 1;
    if (Cinsiyet->AsInteger() == Erkek)
      C = QStringLiteral("Erkek");
    else if (Cinsiyet->AsInteger() == Erkek + 1)
      C = QStringLiteral("Bayan");
  }
  ADataSet->FieldByName(QStringLiteral("CINSIYET_STR"))->SetAsString(C);
  // Stays empty for a missing field and for codes other than 1 and 2.
  QString M;
  if (Medeni && Medeni->AsInteger() == 1)
    M = QStringLiteral("Evli");
  else if (Medeni && Medeni->AsInteger() == 2)
    M = QStringLiteral("Bekar");
  ADataSet->FieldByName(QStringLiteral("MEDENI_HALI_STR"))->SetAsString(M);
}

void AkbsSatirRengi(TDataSet *ADataSet, TFont &AFont, TColor &ABackground, bool AHighlight) {
  // The highlight wins over the result colours, and the dataset is not looked at.
  if (AHighlight) {
    ABackground = clHighlight;
    AFont.Color = clHighlightText;
    return;
  }
  TField *Sonuc = ADataSet ? ADataSet->FindField(QStringLiteral("ISLEM_SONUC")) : nullptr;
  // Without a dataset or the field the code is 0, which falls to the plain window colours below.
  const int Kod = Sonuc ? Sonuc->AsInteger() : 0;
  switch (Kod) {
  case 1:
  case 2:
    ABackground = RenkTamamlanan;
    AFont.Color = clBlack;
    break;
  case 3:
  case 4:
    ABackground = RenkHatali;
    AFont.Color = clWhite;
    break;
  case 5:
    ABackground = RenkSilinen;
    AFont.Color = clWhite;
    break;
  default:
    ABackground = clWindow;
    AFont.Color = clBlack;
    break;
  }
}

} // namespace Tanitor
