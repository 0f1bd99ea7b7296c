/*
 * Builds the filter pages, the account columns and the card opening that the current-account lists
 * inherit on top of TListeFormu. The constructor lays the boxes out from top to bottom with a
 * running Y and ties them to CARI columns, and ABakiye decides which page takes the tax and
 * special-code boxes. The province list is loaded once there, while groups, sub-groups and
 * districts are read when their combo is entered, the last two according to the choice in the
 * combo above them. For the result rows the class adds one calculated name field to Arama_Q and
 * fills it record by record.
 */
#include "misafira/accounting/CariListesiU.h"

#include "misafira/accounting/K_CariU.h"
#include "misafira/shell/D_GenelU.h"
#include "misafira/shell/GenelU.h"

#include "dklib/controls/filter/DkFiltreComboBoxU.h"
#include "dklib/controls/filter/DkFiltreDateEditU.h"
#include "dklib/controls/filter/DkFiltreEditU.h"
#include "dklib/controls/filter/DkFiltreMultiEditU.h"
#include "dklib/controls/grid/DKRXDBGridU.h"
#include "dklib/core/data/DkAdConnectionU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "platform/db/Fields.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/StdCtrls.h"

#include <memory>

namespace {

// Left edge of the labels, left edge of the boxes and height of a row. The boxes are 22 high, so a
// row of 26 leaves a gap of 4; row n, counted from 0, stands at 8 + 26 * n.
constexpr int CariListeEtiket = 8, CariListeKutu = 96, CariListeSatir = 26;

} // namespace

// The filter fields carry the prefix "CARI.", so the SQL of a derived list has to know the account
// table under that name. Both layouts create the same members; what differs is their place, a few
// captions and the "Cari Kodu" entry of the general search.
TCariListesi::TCariListesi(TComponent *AOwner, const TListeAyari &AAyar, bool ABakiye) : TListeFormu(AOwner, AAyar) {
  TabFILTRE = FiltreSayfasi("TabFILTRE", QStringLiteral("Filtreleme"));
  TabFILTRE2 = FiltreSayfasi("TabFILTRE2", ABakiye ? QStringLiteral("Filtreleme-2") : QStringLiteral("Filtreleme 2"));
  auto Kutu = [this](QWidget *AParent, const char *AName, const char *AField, DkFiltre::TFilterType AType, int ALeft,
                     int ATop, int AWidth) {
    auto *E = new TDkFiltreEdit(this);
    E->SetName(QString::fromLatin1(AName));
    E->SetParent(AParent);
    E->SetBounds(ALeft, ATop, AWidth, 22);
    E->SetF_FieldName(QString::fromLatin1(AField));
    E->SetF_FilterType(AType);
    return E;
  };
  auto Secim = [this](QWidget *AParent, const char *AName, const char *AField, int ATop) {
    auto *C = new TDkFiltreComboBox(this);
    C->SetName(QString::fromLatin1(AName));
    C->SetParent(AParent);
    C->SetBounds(CariListeKutu, ATop, 210, 22);
    C->SetF_FieldName(QString::fromLatin1(AField));
    C->SetF_FilterType(DkFiltre::ftEsit);
    return C;
  };
  QWidget *P = TabFILTRE;
  int Y = 8;
  Etiket(P, QStringLiteral("Cari Kodu"), CariListeEtiket, Y, 80);
  // The two boxes of a range filter the same column, this one with ftBuyukEsit as the lower bound
  // and the next with ftKucukEsit as the upper one.
  EditCARIKODU1 = Kutu(P, "EditCARIKODU1", "CARI.CARIKODU", DkFiltre::ftBuyukEsit, CariListeKutu, Y, 96);
  Etiket(P, QStringLiteral("ile"), 196, Y, 16);
  EditCARIKODU2 = Kutu(P, "EditCARIKODU2", "CARI.CARIKODU", DkFiltre::ftKucukEsit, 214, Y, 92);
  Y += CariListeSatir;
  Etiket(P, QStringLiteral("Adı"), CariListeEtiket, Y, 80);
  EditADI = Kutu(P, "EditADI", "CARI.ADI", DkFiltre::ftLike2, CariListeKutu, Y, 210);
  Y += CariListeSatir;
  Etiket(P, QStringLiteral("Soyadı"), CariListeEtiket, Y, 80);
  EditSOYADI = Kutu(P, "EditSOYADI", "CARI.SOYADI", DkFiltre::ftLike2, CariListeKutu, Y, 210);
  Y += CariListeSatir;
  Etiket(P, QStringLiteral("Ünvanı"), CariListeEtiket, Y, 80);
  EditUNVANI = Kutu(P, "EditUNVANI", "CARI.UNVANI", DkFiltre::ftLike2, CariListeKutu, Y, 210);
  Y += CariListeSatir;
  Etiket(P, QStringLiteral("Grubu"), CariListeEtiket, Y, 80);
  ComboGRUBU = Secim(P, "ComboGRUBU", "CARI.GRUBU", Y);
  // The groups are read again at each entry, so the constructor needs no query for them and a
  // group added meanwhile shows up.
  ComboGRUBU->OnEnter = [this](TObject *) { GrupDoldur(); };
  Y += CariListeSatir;
  Etiket(P, QStringLiteral("Alt Grubu"), CariListeEtiket, Y, 80);
  ComboALTGRUBU = Secim(P, "ComboALTGRUBU", "CARI.ALTGRUBU", Y);
  ComboALTGRUBU->OnEnter = [this](TObject *) { AltGrupDoldur(); };
  Y += CariListeSatir;
  Etiket(P, QStringLiteral("İli"), CariListeEtiket, Y, 80);
  ComboIL = Secim(P, "ComboIL", "CARI.IL", Y);
  Genel::IlListesiDoldur(&ComboIL->Items(), &ComboIL->Values());
  // Items and Values are matched by position, so the blank choice goes in at index 0 of both;
  // adding it to one alone would shift each province onto its neighbour's value.
  ComboIL->Items().Insert(0, QString());
  ComboIL->Values().Insert(0, QString());
  Y += CariListeSatir;
  Etiket(P, QStringLiteral("İlçesi"), CariListeEtiket, Y, 80);
  ComboILCE = Secim(P, "ComboILCE", "CARI.ILCE", Y);
  // The districts depend on the province chosen at this moment, which is why they are filled on
  // entry and not together with the provinces.
  ComboILCE->OnEnter = [this](TObject *) { Genel::IlceComboDoldur(ComboIL, ComboILCE); };
  Y += CariListeSatir;
  Etiket(P, QStringLiteral("Bilg.Kodu"), CariListeEtiket, Y, 80);
  EditBLKODU1 = Kutu(P, "EditBLKODU1", "CARI.BLKODU", DkFiltre::ftBuyukEsit, CariListeKutu, Y, 96);
  EditBLKODU1->SetF_FieldType(DkEdit::ftInteger);
  Etiket(P, QStringLiteral("ile"), 196, Y, 16);
  EditBLKODU2 = Kutu(P, "EditBLKODU2", "CARI.BLKODU", DkFiltre::ftKucukEsit, 214, Y, 92);
  EditBLKODU2->SetF_FieldType(DkEdit::ftInteger);
  Y += CariListeSatir;
  // "Genel Arama": one text in the ticked fields, OR'ed.
  Etiket(P, QStringLiteral("Genel Arama"), CariListeEtiket, Y, 80);
  EditGNLARM = new TDkFiltreMultiEdit(this);
  EditGNLARM->SetName(QStringLiteral("EditGNLARM"));
  EditGNLARM->SetParent(P);
  EditGNLARM->SetBounds(CariListeKutu, Y, 210, 22);
  EditGNLARM->SetDK_FilterType(DkFiltre::ftLike2);
  EditGNLARM->SetDK_ValueSep(QLatin1Char('!'));
  // Captions and column names are two parallel lists: entry n of one belongs to entry n of the
  // other. A new search field has to be added at the same place in both. The balance layout has 13
  // pairs, the other one 14 with "Cari Kodu" in front.
  QStringList Basliklar, Alanlar;
  if (!ABakiye) {
    Basliklar << QStringLiteral("Cari Kodu");
    Alanlar << QStringLiteral("CARI.CARIKODU");
  }
  Basliklar << QStringLiteral("Adı") << QStringLiteral("Soyadı") << QStringLiteral("Ticari Ünvanı")
            << QStringLiteral("Özel Kodu 1") << QStringLiteral("Özel Kodu 2") << QStringLiteral("Özel Kodu 3")
            << QStringLiteral("Telefon 1") << QStringLiteral("Telefon 2") << QStringLiteral("Cep Telefon 1")
            << QStringLiteral("Cep Telefon 2") << QStringLiteral("E-Mail") << QStringLiteral("Vergi No")
            << QStringLiteral("T.C. Kimlik No");
  Alanlar << QStringLiteral("CARI.ADI") << QStringLiteral("CARI.SOYADI") << QStringLiteral("CARI.UNVANI")
          << QStringLiteral("CARI.OZEL_KOD1") << QStringLiteral("CARI.OZEL_KOD2") << QStringLiteral("CARI.OZEL_KOD3")
          << QStringLiteral("CARI.TEL1") << QStringLiteral("CARI.TEL2") << QStringLiteral("CARI.CEPTEL1")
          << QStringLiteral("CARI.CEPTEL2") << QStringLiteral("CARI.EMAIL") << QStringLiteral("CARI.VERGI_NO")
          << QStringLiteral("CARI.N_TCNO");
  EditGNLARM->DK_FieldsText().Assign(Basliklar);
  EditGNLARM->DK_FieldsName().Assign(Alanlar);
  // Nine rows precede "Genel Arama", which puts it at 8 + 9 * 26 = 242 and FSatir at 268. In the
  // balance layout that place is free for the derived list's own boxes; in the other layout the
  // tax boxes below start there.
  FSatir = Y + CariListeSatir;

  // The second page: tax, guarantor, special codes and the record date.
  P = ABakiye ? static_cast<QWidget *>(TabFILTRE2) : static_cast<QWidget *>(TabFILTRE);
  Y = ABakiye ? 8 : FSatir;
  Etiket(P, QStringLiteral("Vergi Dairesi"), CariListeEtiket, Y, 80);
  EditVERGI_DR = Kutu(P, "EditVERGI_DR", "CARI.VERGI_DR", DkFiltre::ftLike2, CariListeKutu, Y, 210);
  Y += CariListeSatir;
  Etiket(P, QStringLiteral("Vergi Nosu"), CariListeEtiket, Y, 80);
  EditVERGI_NO = Kutu(P, "EditVERGI_NO", "CARI.VERGI_NO", DkFiltre::ftEsit, CariListeKutu, Y, 210);
  Y += CariListeSatir;
  Etiket(P, QStringLiteral("TC Kimlik No"), CariListeEtiket, Y, 80);
  EditN_TCNO = Kutu(P, "EditN_TCNO", "CARI.N_TCNO", DkFiltre::ftEsit, CariListeKutu, Y, 210);
  Y += CariListeSatir;
  Etiket(P, QStringLiteral("Kefil"), CariListeEtiket, Y, 80);
  EditKEFIL = Kutu(P, "EditKEFIL", "CARI.KEFIL_ADISOYADI", DkFiltre::ftLike2, CariListeKutu, Y, 210);
  Y += CariListeSatir;
  // Pointers to the three members, so that the loop can create the buttons and still store each in
  // its own field: I = 0 gives "Özel Kod-1", the column OZEL_KOD1 and DkFiltreBtnEdit1.
  TDkFiltreBtnEdit **Kodlar[] = {&DkFiltreBtnEdit1, &DkFiltreBtnEdit2, &DkFiltreBtnEdit3};
  for (int I = 0; I < 3; ++I) {
    Etiket(P, QStringLiteral("Özel Kod-%1").arg(I + 1), CariListeEtiket, Y, 80);
    auto *E = new TDkFiltreBtnEdit(this);
    E->SetName(QStringLiteral("DkFiltreBtnEdit%1").arg(I + 1));
    E->SetParent(P);
    E->SetBounds(CariListeKutu, Y, 210, 22);
    // Kept without the table prefix because the value picker takes table and column separately,
    // while the filter needs "CARI." in front.
    const QString Alan = QStringLiteral("OZEL_KOD%1").arg(I + 1);
    E->SetF_FieldName(QStringLiteral("CARI.") + Alan);
    E->SetF_FilterType(DkFiltre::ftLike2);
    // The values that occur in the column.
    E->OnButtonClick = [this, E, Alan](TObject *) { Genel::OzelKodSec(this, nullptr, QStringLiteral("CARI"), E, Alan, QString()); };
    *Kodlar[I] = E;
    Y += CariListeSatir;
  }
  P = TabFILTRE2;
  // The record date is on the second page in both layouts. With ABakiye it follows the seven rows
  // already there, at 8 + 7 * 26 = 190; otherwise the page is still empty and Y goes back to the
  // top.
  if (!ABakiye)
    Y = 8;
  auto *GroupKAYIT = new TGroupBox(this);
  GroupKAYIT->SetName(QStringLiteral("GroupKAYIT"));
  GroupKAYIT->SetParent(P);
  GroupKAYIT->SetCaption(ABakiye ? QStringLiteral("Cari Kayıt Tarihi") : QStringLiteral("Kayıt Tarihi"));
  GroupKAYIT->SetBounds(CariListeEtiket, Y, 300, 74);
  auto Tarih = [this, GroupKAYIT](const char *AName, DkFiltre::TDateFilterType AType, int ATop, const QString &ACap) {
    Etiket(GroupKAYIT, ACap, 10, ATop, 70);
    auto *D = new TDkFiltreDateEdit(this);
    D->SetName(QString::fromLatin1(AName));
    D->SetParent(GroupKAYIT);
    D->SetBounds(88, ATop, 120, 22);
    D->SetF_FieldName(QStringLiteral("CARI.KAYIT_TARIHI"));
    D->SetF_FilterType(AType);
    return D;
  };
  DateKAYIT1 = Tarih("DateKAYIT1", DkFiltre::dftBuyukEsit, 20, QStringLiteral("Tarihinden"));
  DateKAYIT2 = Tarih("DateKAYIT2", DkFiltre::dftKucukEsit, 46, QStringLiteral("Tarihine"));
}

// The two flags let a list add the four identity columns and the other fifteen in separate calls,
// with columns of its own in between: (true, false) first and (false, true) later.
void TCariListesi::CariKolonlari(bool AKimlik, bool AGerisi) {
  if (AKimlik) {
    Kolon(DKRXDBGrid1, "CARIKODU", QStringLiteral("Cari Kodu"), 80);
    Kolon(DKRXDBGrid1, "ADI", QStringLiteral("Adı"), 90);
    Kolon(DKRXDBGrid1, "SOYADI", QStringLiteral("Soyadı"), 90);
    Kolon(DKRXDBGrid1, "UNVANI", QStringLiteral("Ünvanı"), 160);
  }
  if (!AGerisi)
    return;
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
  Kolon(DKRXDBGrid1, "BLKODU", QStringLiteral("Bilg.Kodu"), 60);
  Kolon(DKRXDBGrid1, "KAYDEDEN", QStringLiteral("Kaydeden"), 80);
  Kolon(DKRXDBGrid1, "DEGISTIREN", QStringLiteral("Değiştiren"), 80);
  Kolon(DKRXDBGrid1, "DEGISTIRME_TARIHI", QStringLiteral("Değişt.Tarihi"), 80);
}

void TCariListesi::HesapliAlanlariEkle() {
  auto *F = new TStringField(ftString, this);
  F->SetFieldName(QStringLiteral("ADI_SOYADI_STR"));
  F->Size = 100;
  // The field is marked as calculated before it joins the dataset; its value comes from
  // HesapliAlanlar and not from the SELECT.
  F->FieldKind = fkCalculated;
  F->SetDataSet(Arama_Q);
}

// Runs on the record being calculated, so it reads from ADataSet, whose result needs the columns
// ADI and SOYADI. "Ali" and "Kaya" give "Ali Kaya"; the space is put in even when one part is
// empty.
void TCariListesi::HesapliAlanlar(TDataSet *ADataSet) {
  ADataSet->FieldByName(QStringLiteral("ADI_SOYADI_STR"))
      ->SetAsString(ADataSet->FieldByName(QStringLiteral("ADI"))->AsString() + QLatin1Char(' ') +
                    ADataSet->FieldByName(QStringLiteral("SOYADI"))->AsString());
}

void TCariListesi::KartiniAcExecute() {
  // The key is taken from the current row before the card form is opened, so it stays that of the
  // row the user chose.
  const qint64 Kod = Arama_Q->FieldByName(QStringLiteral("BLKODU"))->AsLargeInt();
  Genel::FormAc(K_CariF);
  // Without the right the card is not opened.
  if (K_CariF)
    K_CariF->CariKartAc(nullptr, Arama_Q, Kod);
}

QWidget *TCariListesi::IlkKontrol() const { return EditCARIKODU1; }

void TCariListesi::GrupDoldur() {
  // Without a connection the combo keeps the list it had.
  if (!D_Genel || !D_Genel->Ana_DB->Connected())
    return;
  // Refilling the list can disturb the text of the combo, so the choice is remembered here and put
  // back at the end.
  const QString Secili = ComboGRUBU->Text();
  TDkAdQuery Q(nullptr);
  Q.SetConnection(D_Genel->Ana_DB);
  Q.SetTransaction(D_Genel->Ana_TR);
  Q.SQL()->SetText(QStringLiteral("SELECT GRUP_ADI FROM GENEL_GRUP WHERE ENTEGRASYON=:P1 ORDER BY GRUP_ADI"));
  // GENEL_GRUP is divided by ENTEGRASYON; this value limits the choice to the groups of current
  // accounts.
  Q.ParamByName(QStringLiteral("P1"))->SetAsString(QStringLiteral("CARI"));
  Q.Open();
  TDkGenelCmp::ComboVeriAktarBase(&Q, {ComboGRUBU}, true, nullptr);
  ComboGRUBU->SetText(Secili);
}

void TCariListesi::AltGrupDoldur() {
  const QString Secili = ComboALTGRUBU->Text();
  // Cleared before the checks, unlike in GrupDoldur: with no group chosen, the sub-groups of an
  // earlier group must not stay on offer.
  ComboALTGRUBU->Items().Clear();
  if (!D_Genel || !D_Genel->Ana_DB->Connected() || ComboGRUBU->Text().trimmed().isEmpty())
    return;
  TDkAdQuery Q(nullptr);
  Q.SetConnection(D_Genel->Ana_DB);
  Q.SetTransaction(D_Genel->Ana_TR);
  Q.SQL()->SetText(QStringLiteral("SELECT ALT_GRUP_ADI FROM GENEL_ALTGRUP WHERE ENTEGRASYON=:P1 AND GRUP_ADI=:P2 "
                                  "ORDER BY ALT_GRUP_ADI"));
  Q.ParamByName(QStringLiteral("P1"))->SetAsString(QStringLiteral("CARI"));
  // The sub-group is looked up by the group's name. Trimming serves only the empty test above; the
  // name is bound exactly as it stands in the combo.
  Q.ParamByName(QStringLiteral("P2"))->SetAsString(ComboGRUBU->Text());
  Q.Open();
  TDkGenelCmp::ComboVeriAktarBase(&Q, {ComboALTGRUBU}, true, nullptr);
  // The earlier choice is set again without checking that the new group has it.
  ComboALTGRUBU->SetText(Secili);
}
