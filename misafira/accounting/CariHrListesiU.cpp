/*
 * Builds the searchable list of account movements on top of TCariListesi, with AIslem switching
 * between the movement list and a report. The constructor lays out filter controls that carry
 * their own field or SQL condition, and TabanSatirlari supplies the select to which conditions are
 * added. If a time is entered, KontrollerYerine writes moment bounds with parameters instead, and
 * ParametreAta fills them, so it has to run after the SQL is built. Opening a row leads to the
 * account's movement card or the stay's payment card.
 */
#include "misafira/accounting/CariHrListesiU.h"

#include "misafira/accounting/K_CariHrU.h"
#include "misafira/accounting/K_CariU.h"
#include "misafira/accounting/K_OdemeU.h"
#include "misafira/shell/GenelU.h"
#include "misafira/shell/MuhasebeKodlariU.h"

#include "dklib/controls/DkEditU.h"
#include "dklib/controls/filter/DkFiltreCheckBoxU.h"
#include "dklib/controls/filter/DkFiltreComboBoxU.h"
#include "dklib/controls/filter/DkFiltreDateEditU.h"
#include "dklib/controls/filter/DkFiltreEditU.h"
#include "dklib/controls/grid/DKRXDBGridU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "platform/db/Fields.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/StdCtrls.h"

#include <cmath>

TCariHrListesi::TCariHrListesi(TComponent *AOwner, const TListeAyari &AAyar, bool AIslem)
    : TCariListesi(AOwner, AAyar, true) {
  // "Yetkili": the movement's recorder, changer and change time (the account has columns of
  // the same names).
  ComboKAYD->SetF_FieldName(QStringLiteral("CARIHR.KAYDEDEN"));
  ComboDEGS->SetF_FieldName(QStringLiteral("CARIHR.DEGISTIREN"));
  DateDEGS1->SetF_FieldName(QStringLiteral("CARIHR.DEGISTIRME_TARIHI"));
  DateDEGS2->SetF_FieldName(QStringLiteral("CARIHR.DEGISTIRME_TARIHI"));
  TabFILTRE->SetCaption(QStringLiteral("Cari"));
  TabHAREKET = FiltreSayfasi("TabHAREKET", QStringLiteral("Cari Hareket"));
  TabHAREKET->SetPageIndex(0);
  QWidget *P = TabHAREKET;
  // Makes one text filter. The field name carries its table because the select joins CARI and
  // CARIHR, which share column names. Two boxes on one field, one with ftBuyukEsit and one with
  // ftKucukEsit, form a range.
  auto Kutu = [this, P](const char *AName, const char *AField, DkFiltre::TFilterType AType, int ALeft, int ATop,
                        int AWidth) {
    auto *E = new TDkFiltreEdit(this);
    E->SetName(QString::fromLatin1(AName));
    E->SetParent(P);
    E->SetBounds(ALeft, ATop, AWidth, 22);
    E->SetF_FieldName(QString::fromLatin1(AField));
    E->SetF_FilterType(AType);
    return E;
  };
  int Y = 8;
  Etiket(P, QStringLiteral("Bilg.Kodu"), 8, Y, 80);
  EditHRBLKODU1 = Kutu("EditHRBLKODU1", "CARIHR.BLKODU", DkFiltre::ftBuyukEsit, 96, Y, 96);
  EditHRBLKODU1->SetF_FieldType(DkEdit::ftInteger);
  EditHRBLKODU2 = Kutu("EditHRBLKODU2", "CARIHR.BLKODU", DkFiltre::ftKucukEsit, 214, Y, 92);
  EditHRBLKODU2->SetF_FieldType(DkEdit::ftInteger);
  Y += 26;
  Etiket(P, QStringLiteral("Evrak No"), 8, Y, 80);
  EditEVRAK_NO1 = Kutu("EditEVRAK_NO1", "CARIHR.EVRAK_NO", DkFiltre::ftBuyukEsit, 96, Y, 96);
  EditEVRAK_NO2 = Kutu("EditEVRAK_NO2", "CARIHR.EVRAK_NO", DkFiltre::ftKucukEsit, 214, Y, 92);
  Y += 26;
  Etiket(P, QStringLiteral("Açıklama-1"), 8, Y, 80);
  EditACIKLAMA1 = Kutu("EditACIKLAMA1", "CARIHR.ACIKLAMA1", DkFiltre::ftLike2, 96, Y, 210);
  Y += 26;
  Etiket(P, QStringLiteral("Açıklama-2"), 8, Y, 80);
  EditACIKLAMA2 = Kutu("EditACIKLAMA2", "CARIHR.ACIKLAMA2", DkFiltre::ftLike2, 96, Y, 210);
  Y += 26;
  Etiket(P, QStringLiteral("Özel Kodu"), 8, Y, 80);
  EditOZEL_KODU = new TDkFiltreBtnEdit(this);
  EditOZEL_KODU->SetName(QStringLiteral("EditOZEL_KODU"));
  EditOZEL_KODU->SetParent(P);
  EditOZEL_KODU->SetBounds(96, Y, 210, 22);
  EditOZEL_KODU->SetF_FieldName(QStringLiteral("CARIHR.OZEL_KODU"));
  EditOZEL_KODU->SetF_FilterType(DkFiltre::ftLike2);
  EditOZEL_KODU->OnButtonClick = [this](TObject *) {
    Genel::OzelKodSec(this, nullptr, QStringLiteral("CARIHR"), EditOZEL_KODU, QStringLiteral("OZEL_KODU"), QString());
  };
  Y += 26;
  auto Tarih = [this, P](const char *AName, const char *AField, DkFiltre::TDateFilterType AType, int ALeft, int ATop) {
    auto *D = new TDkFiltreDateEdit(this);
    D->SetName(QString::fromLatin1(AName));
    D->SetParent(P);
    D->SetBounds(ALeft, ATop, 100, 22);
    D->SetF_FieldName(QString::fromLatin1(AField));
    D->SetF_FilterType(AType);
    D->SetF_FieldType(DkGenel::dtDateOrTime);
    return D;
  };
  Etiket(P, QStringLiteral("Vade Tarihi"), 8, Y, 300);
  Y += 18;
  Etiket(P, QStringLiteral("Tarihinden"), 8, Y, 80);
  // The two boxes bound the due date from below and from above.
  DateVADE1 = Tarih("DateVADE1", "CARIHR.VADE_TARIHI", DkFiltre::dftBuyukEsit, 96, Y);
  Y += 26;
  Etiket(P, QStringLiteral("Tarihine"), 8, Y, 80);
  DateVADE2 = Tarih("DateVADE2", "CARIHR.VADE_TARIHI", DkFiltre::dftKucukEsit, 96, Y);
  Y += 26;
  Etiket(P, QStringLiteral("İşlem Türü"), 8, Y, 80);
  ComboISLEM_TURU = new TDkFiltreComboBox(this);
  ComboISLEM_TURU->SetName(QStringLiteral("ComboISLEM_TURU"));
  ComboISLEM_TURU->SetParent(P);
  ComboISLEM_TURU->SetBounds(96, Y, 210, 22);
  ComboISLEM_TURU->SetStyle(csDropDownList);
  ComboISLEM_TURU->SetF_FieldName(QStringLiteral("CARIHR.ISLEM_TURU"));
  // The values of this combo are whole SQL conditions and not values to compare with the field.
  ComboISLEM_TURU->SetF_SQLCode(true);
  // Adlar and Sartlar run in parallel: entry n of one belongs to entry n of the other, so both
  // must grow together. The first entry, "Hepsi", limits the report to kinds 1 to 8, while in the
  // movement list its condition is empty.
  QStringList Adlar{QStringLiteral("Hepsi")}, Sartlar{AIslem ? QStringLiteral("CARIHR.ISLEM_TURU IN (1,2,3,4,5,6,7,8)")
                                                              : QString()};
  for (const auto &K : MuhasebeKodlari::CariHrIslemTurleri()) {
    // The movement list names kind 6 "Rehin Hareketi" at the end; the report keeps the list.
    if (!AIslem && K.first == 6)
      continue;
    Adlar << K.second;
    Sartlar << QStringLiteral("CARIHR.ISLEM_TURU=%1").arg(K.first);
  }
  // Puts back kind 6, which the loop skipped for the movement list, so that it appears once and
  // last.
  if (!AIslem) {
    Adlar << QStringLiteral("Rehin Hareketi");
    Sartlar << QStringLiteral("CARIHR.ISLEM_TURU=6");
  }
  ComboISLEM_TURU->Items().Assign(Adlar);
  ComboISLEM_TURU->Values().Assign(Sartlar);
  Y += 26;
  auto Kutucuk = [this, P](const char *AName, const QString &ACap, const char *ASql, int ATop) {
    auto *C = new TDkFiltreCheckBox(this);
    C->SetName(QString::fromLatin1(AName));
    C->SetParent(P);
    C->SetCaption(ACap);
    C->SetBounds(8, ATop, 300, 20);
    C->SetF_CheckedSQL(QString::fromLatin1(ASql));
    return C;
  };
  CheckREZ = Kutucuk("CheckREZ", QStringLiteral("Sadece Rezervasyon Hareketleri"), "CARIHR.BLRZNO IS NOT NULL", Y);
  Y += 22;
  // The report has no CheckCARI, so Y moves on only in the movement list. The group below
  // therefore starts at 278 there and at 256 in the report.
  if (!AIslem) {
    CheckCARI = Kutucuk("CheckCARI", QStringLiteral("Sadece Cari Hareketler"), "CARIHR.BLRZNO IS NULL", Y);
    Y += 22;
  }
  auto *GroupISLEM = new TGroupBox(this);
  GroupISLEM->SetName(QStringLiteral("GroupISLEM"));
  GroupISLEM->SetParent(P);
  GroupISLEM->SetCaption(QStringLiteral("İşlem Zamanı"));
  GroupISLEM->SetBounds(8, Y, 300, 74);
  // Makes one date and time pair, returning the date box and handing out the time box through
  // ASaat. The date box has a filter field of its own and can work without a time. The time box
  // has none, and its value is used only by KontrollerYerine and Zaman.
  auto Zamani = [this, GroupISLEM](const char *ADate, const char *ATime, DkFiltre::TDateFilterType AType, int ATop,
                                   const QString &ACap, TDkTimeEdit *&ASaat) {
    Etiket(GroupISLEM, ACap, 10, ATop, 70);
    auto *D = new TDkFiltreDateEdit(this);
    D->SetName(QString::fromLatin1(ADate));
    D->SetParent(GroupISLEM);
    D->SetBounds(88, ATop, 100, 22);
    D->SetF_FieldName(QStringLiteral("CARIHR.KAYIT_TARIHI"));
    D->SetF_FilterType(AType);
    D->SetF_FieldType(DkGenel::dtDateOrTime);
    Etiket(GroupISLEM, QStringLiteral("Saat"), 194, ATop, 30);
    ASaat = new TDkTimeEdit(this);
    ASaat->SetName(QString::fromLatin1(ATime));
    ASaat->SetParent(GroupISLEM);
    ASaat->SetBounds(228, ATop, 60, 22);
    return D;
  };
  DateISLEM1 = Zamani("DateISLEM1", "TimeISLEM1", DkFiltre::dftBuyukEsit, 20, QStringLiteral("Tarihinden"), TimeISLEM1);
  DateISLEM2 = Zamani("DateISLEM2", "TimeISLEM2", DkFiltre::dftKucukEsit, 46, QStringLiteral("Tarihine"), TimeISLEM2);
}

// Sets the grid's columns in display order and its cell colours. AIslem changes the source of the
// date and key columns and the way the two amounts are shown.
void TCariHrListesi::HareketKolonlari(bool AIslem) {
  Kolon(DKRXDBGrid1, "CARIKODU", QStringLiteral("Cari Kodu"), 80);
  Kolon(DKRXDBGrid1, "ADI", QStringLiteral("Adı"), 90);
  Kolon(DKRXDBGrid1, "SOYADI", QStringLiteral("Soyadı"), 90);
  Kolon(DKRXDBGrid1, "EVRAK_NO", QStringLiteral("Evrak No"), 70);
  // ISLEM_TARIHI_STR is the alias given in TabanSatirlari. KAYIT_TARIHI_1 is the movement's own
  // column, renamed because the account has one of the same name.
  Kolon(DKRXDBGrid1, AIslem ? "ISLEM_TARIHI_STR" : "KAYIT_TARIHI_1", QStringLiteral("İşlem Tarihi"), 80);
  Kolon(DKRXDBGrid1, "VADE_TARIHI", QStringLiteral("Vade Tarihi"), 80);
  // The amounts are the same fields in both cases. The report shows the credit first, as income,
  // and the debit second, as expense.
  if (AIslem) {
    Kolon(DKRXDBGrid1, "ALACAK", QStringLiteral("Gelir"), 90);
    Kolon(DKRXDBGrid1, "BORC", QStringLiteral("Gider"), 90);
  } else {
    Kolon(DKRXDBGrid1, "BORC", QStringLiteral("Borç"), 90);
    Kolon(DKRXDBGrid1, "ALACAK", QStringLiteral("Alacak"), 90);
  }
  Kolon(DKRXDBGrid1, "ISLEM_TURU_C", QStringLiteral("İşlem Türü"), 90);
  Kolon(DKRXDBGrid1, "OZEL_KODU", QStringLiteral("Özel Kodu"), 80);
  Kolon(DKRXDBGrid1, "ACIKLAMA1", QStringLiteral("Açıklama-1"), 140);
  Kolon(DKRXDBGrid1, "ACIKLAMA2", QStringLiteral("Açıklama-2"), 140);
  Kolon(DKRXDBGrid1, "UNVANI", QStringLiteral("Ünvanı"), 140);
  Kolon(DKRXDBGrid1, "GRUBU", QStringLiteral("Grubu"), 90);
  Kolon(DKRXDBGrid1, "ALTGRUBU", QStringLiteral("Alt Grubu"), 90);
  Kolon(DKRXDBGrid1, "IL", QStringLiteral("İli"), 80);
  Kolon(DKRXDBGrid1, "ILCE", QStringLiteral("İlçesi"), 80);
  Kolon(DKRXDBGrid1, "OZEL_KOD1", QStringLiteral("Özel Kod-1"), 80);
  Kolon(DKRXDBGrid1, "OZEL_KOD2", QStringLiteral("Özel Kod-2"), 80);
  Kolon(DKRXDBGrid1, "OZEL_KOD3", QStringLiteral("Özel Kod-3"), 80);
  Kolon(DKRXDBGrid1, "KEFIL_ADISOYADI", QStringLiteral("Kefil Adı Soyadı"), 110);
  Kolon(DKRXDBGrid1, "VERGI_DR", QStringLiteral("Vergi Dairesi"), 90);
  Kolon(DKRXDBGrid1, "VERGI_NO", QStringLiteral("Vergi Nosu"), 90);
  Kolon(DKRXDBGrid1, "N_TCNO", QStringLiteral("T.C. Kimlik No"), 90);
  Kolon(DKRXDBGrid1, AIslem ? "BLKODU" : "BLKODU_1", QStringLiteral("Bilg.Kodu"), 60);
  Kolon(DKRXDBGrid1, "KAYDEDEN_1", QStringLiteral("Kaydeden"), 80);
  Kolon(DKRXDBGrid1, "DEGISTIREN_1", QStringLiteral("Değiştiren"), 80);
  Kolon(DKRXDBGrid1, "DEGISTIRME_TARIHI_1", QStringLiteral("Değişt.Tarihi"), 80);
  // Rows with a debit, and the kind cell coloured by the kind.
  DKRXDBGrid1->OnGetCellParams = [](TObject *, TField *Field, TFont &Font, TColor &Background, bool Highlight) {
    // A highlighted cell keeps its selection colours, and without a dataset there is no row to
    // judge.
    if (Highlight || !Field || !Field->DataSet())
      return;
    TDataSet *D = Field->DataSet();
    // Applied to each cell of the row first, so that the kind cell can override it further down.
    if (D->FieldByName(QStringLiteral("BORC"))->AsFloat() > 0)
      Background = static_cast<TColor>(0x00F9F2DD);
    if (Field->FieldName() != QStringLiteral("ISLEM_TURU_C"))
      return;
    // Indexed directly by the movement kind, 0 to 8. A new kind needs an entry here and a higher
    // limit in the range check below.
    static const unsigned Renkler[] = {0x000000FF, 0x00FF0000, 0x00FF00FF, 0x00800000, 0x00008000,
                                       0x00800080, 0x00808080, 0x00000080, 0x000080FF};
    TField *T = D->FieldByName(QStringLiteral("ISLEM_TURU"));
    // A null kind becomes -1 and fails the range check, so the cell keeps the row's colour instead
    // of taking that of kind 0.
    const int Tur = T->IsNull() ? -1 : T->AsInteger();
    if (Tur < 0 || Tur > 8)
      return;
    Background = static_cast<TColor>(Renkler[Tur]);
    Font.Color = static_cast<TColor>(0x00FFFFFF);
  };
}

// The order of the two stars matters. Columns present in both tables keep their plain name for
// CARI and get the suffix _1 for CARIHR, so BLKODU is the account and BLKODU_1 the movement, as
// KartiniAcExecute and CariAcExecute read them. The left join keeps movements without an account,
// and WHERE 1=1 lets each condition be added with a leading AND.
QStringList TCariHrListesi::TabanSatirlari() const {
  return {QStringLiteral("SELECT CARI.*, CARIHR.*, CARIHR.KAYIT_TARIHI AS ISLEM_TARIHI_STR FROM CARIHR"),
          QStringLiteral("LEFT JOIN CARI ON CARI.BLKODU=CARIHR.BLCRKODU"), QStringLiteral("WHERE 1=1")};
}

// Returns true when it has written the conditions itself and false when the filter controls are to
// be used. It adds only the parameter names; the values come from ParametreAta.
bool TCariHrListesi::KontrollerYerine(TDkAdQuery *AQuery) {
  // A time in either box: only the moment bounds, every other filter control aside.
  if (TimeISLEM1->IsEmpty() && TimeISLEM2->IsEmpty())
    return false;
  // Date and time are joined into one moment so that a range can cross midnight. From the 10th at
  // 22:00 to the 11th at 06:00 includes 23:00 on the 10th, which separate comparisons of date and
  // time would miss.
  const QString Ani = QStringLiteral("CAST(CARIHR.KAYIT_TARIHI + CARIHR.KAYIT_SAATI AS TIMESTAMP)");
  if (!TimeISLEM1->IsEmpty())
    AQuery->SQL()->Add(QStringLiteral(" AND ") + Ani + QStringLiteral(" >= :ISLEM_ANI1"));
  if (!TimeISLEM2->IsEmpty())
    AQuery->SQL()->Add(QStringLiteral(" AND ") + Ani + QStringLiteral(" <= :ISLEM_ANI2"));
  return true;
}

// Joins the whole day of one box with the day fraction of the other. A date of 45000.7 with the
// time 18:00 gives 45000 + 0.75 = 45000.75. A blank date stands for today.
double TCariHrListesi::Zaman(TDkFiltreDateEdit *ADate, TDkTimeEdit *ATime) {
  const double Gun = ADate->IsBlank() ? std::floor(Now()) : std::floor(ADate->Date());
  return Gun + ATime->Time();
}

// A bound whose time box was empty has no parameter in the SQL, so FindParam returns null and that
// bound is skipped.
void TCariHrListesi::ParametreAta(TDkAdQuery *AQuery) {
  if (TParam *P = AQuery->FindParam(QStringLiteral("ISLEM_ANI1")))
    P->SetAsDateTime(Zaman(DateISLEM1, TimeISLEM1));
  if (TParam *P = AQuery->FindParam(QStringLiteral("ISLEM_ANI2")))
    P->SetAsDateTime(Zaman(DateISLEM2, TimeISLEM2));
}

// Adds the field for the kind's name, which HesapliAlanlar fills for each row. It is attached to
// Arama_Q last, once its name, size and kind are set. A text longer than 15 characters needs a
// larger Size.
void TCariHrListesi::HesapliAlanlariEkle() {
  TCariListesi::HesapliAlanlariEkle();
  auto *F = new TStringField(ftString, this);
  F->SetFieldName(QStringLiteral("ISLEM_TURU_C"));
  F->Size = 15;
  F->FieldKind = fkCalculated;
  F->SetDataSet(Arama_Q);
}

void TCariHrListesi::HesapliAlanlar(TDataSet *ADataSet) {
  TCariListesi::HesapliAlanlar(ADataSet);
  // Passes the field's value as it is and not as an integer, so that a null kind is not mistaken
  // for kind 0.
  ADataSet->FieldByName(QStringLiteral("ISLEM_TURU_C"))
      ->SetAsString(MuhasebeKodlari::CariHrIslemTuruAdi(ADataSet->FieldByName(QStringLiteral("ISLEM_TURU"))->Value()));
}

// Chooses the card by BLRZNO: null or 0 means an account movement, any other value is the key of a
// stay.
void TCariHrListesi::KartiniAcExecute() {
  const qint64 Hareket = Arama_Q->FieldByName(QStringLiteral("BLKODU_1"))->AsLargeInt();
  TField *Rez = Arama_Q->FieldByName(QStringLiteral("BLRZNO"));
  if (Rez->IsNull() || Rez->AsLargeInt() == 0) {
    // An account movement: the account on the movement card, then the movement.
    const qint64 Cari = Arama_Q->FieldByName(QStringLiteral("BLCRKODU"))->AsLargeInt();
    // The form pointer is checked after FormAc because it can still be null if the card did not
    // open.
    Genel::FormAc(K_CariHrF);
    if (!K_CariHrF)
      return;
    // AdresBulExecute is not given a key, so the account goes through the shared SecilenBlKodu,
    // set just before the call. The account has to be on the card before HareketAc looks for the
    // movement.
    SecilenBlKodu = double(Cari);
    K_CariHrF->AdresBulExecute(false);
    K_CariHrF->HareketAc(Hareket);
    return;
  }
  // A stay's folio movement: the stay on the payment card, on that movement.
  const qint64 Kalis = Rez->AsLargeInt();
  Genel::FormAc(K_OdemeF);
  if (!K_OdemeF)
    return;
  // Same handover as above, with the stay's key: first the stay, then the movement within it.
  SecilenBlKodu = double(Kalis);
  K_OdemeF->CariBulExecute(false);
  K_OdemeF->HareketBul(Hareket);
}

// Here the plain BLKODU is wanted, which is the account's key and not the movement's. It is passed
// as an argument, so SecilenBlKodu is left alone.
void TCariHrListesi::CariAcExecute() {
  const qint64 Kod = Arama_Q->FieldByName(QStringLiteral("BLKODU"))->AsLargeInt();
  Genel::FormAc(K_CariF);
  if (K_CariF)
    K_CariF->CariKartAc(nullptr, nullptr, Kod);
}

// Names the lower document number box as the first control, although EditHRBLKODU1 stands above it
// on the page.
QWidget *TCariHrListesi::IlkKontrol() const { return EditEVRAK_NO1; }
