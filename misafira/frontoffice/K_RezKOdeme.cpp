// The stay card's folio ("Ödeme Bilgileri"): the page's entry, the quick entries of the
// folio buttons with their panel, the payment card for the rest, the delete, and the save
// rules of a folio movement.
#include "misafira/frontoffice/K_RezKU.h"

#include "dklib/controls/DkDBEditU.h"
#include "dklib/controls/DkDBNavigatorU.h"
#include "dklib/controls/grid/DKRXDBGridU.h"
#include "dklib/core/data/DkAdConnectionU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/general/DkGenelU.h"
#include "dklib/core/general/DkMessagesU.h"
#include "misafira/frontoffice/A_CariAraU.h"
#include "misafira/frontoffice/KartKontrolleriU.h"
#include "misafira/shell/D_GenelU.h"
#include "misafira/shell/GenelU.h"
#include "misafira/shell/MuhasebeKodlariU.h"
#include "platform/db/DataSource.h"
#include "platform/db/Fields.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/ToolEdit.h"

using namespace KartKontrolleri;
using namespace K_RezKYardim;

namespace RezKFolio {

const char *const BankaAlanlari[] = {"BANKA_ADI", "POS_DETAY", "KKARTI_DETAY", "BLBNHSKODU", "BLBNKODU",
                                     "PROVIZYON_TUTARI"};

bool BankaTuru(int ATur) { return ATur == 2 || ATur == 5 || ATur == 8; }

// The folio of the stay ARez.
void FolioAc(TDkAdQuery *AFolio, qint64 ARez) {
  AFolio->Close();
  AFolio->SQL()->SetText(QStringLiteral("SELECT * FROM CARIHR WHERE BLRZNO=%1 ORDER BY KAYIT_TARIHI,BLKODU").arg(ARez));
  AFolio->Open();
}

} // namespace RezKFolio

using namespace RezKFolio;

// ---------------------------------------------------------------------------------------
// Building

void TK_RezKF::FolioButonlari() {
  PanelFolio = Panel(this, TabOdeme, "PanelFolio", alTop, 64);
  int X = 6;
  auto Dugme = [this, &X](const char *AName, const QString &ACaption, int AY) {
    TButton *B = Buton(this, PanelFolio, AName, ACaption, X, AY, 84, 26);
    return B;
  };
  const struct {
    const char *Ad;
    const char *Baslik;
    TButton *TK_RezKF::*Uye;
  } Hizli[] = {{"btnOdaUcreti", "Oda Ücreti", &TK_RezKF::btnOdaUcreti}, {"btnEkYatak", "Ek Yatak", &TK_RezKF::btnEkYatak},
               {"btnLokanta", "Lokanta", &TK_RezKF::btnLokanta},        {"btnBar", "Bar", &TK_RezKF::btnBar},
               {"btnTelefon", "Telefon", &TK_RezKF::btnTelefon},        {"btnBufe", "Büfe", &TK_RezKF::btnBufe},
               {"btnCamasir", "Çamaşır", &TK_RezKF::btnCamasir},        {"btnYemek", "Yemek", &TK_RezKF::btnYemek},
               {"btnIcecek", "İçecek", &TK_RezKF::btnIcecek},           {"btnOdeme", "Ödeme", &TK_RezKF::btnOdeme}};
  for (const auto &H : Hizli) {
    TButton *B = Dugme(H.Ad, QString::fromUtf8(H.Baslik), 4);
    this->*H.Uye = B;
    // "Oda Ücreti" proposes the stay's charge.
    B->OnClick = [this, B](TObject *) {
      HareketAc(B, B == btnOdaUcreti ? Alan(Rez_Ds, QStringLiteral("UCRET"))->AsFloat() : 0);
    };
    X += 88;
  }
  X = 6;
  btnYeniHareket = Dugme("btnYeniHareket", QStringLiteral("Yeni Hareket"), 34);
  btnYeniHareket->SetWidth(110);
  btnYeniHareket->OnClick = [this](TObject *) { HareketAc(btnYeniHareket, 0); };
  X += 114;
  btnDuzenle = Dugme("btnDuzenle", QStringLiteral("Düzenle / Göster"), 34);
  btnDuzenle->SetWidth(120);
  btnDuzenle->OnClick = [this](TObject *) { HareketAc(btnDuzenle, 0); };
  X += 124;
  btnSil = Dugme("btnSil", QString(), 34);
  btnSil->SetAction(OdemeSil);
}

void TK_RezKF::HizliPanel() {
  PanelHizliOdeme = Panel(this, TabOdeme, "PanelHizliOdeme", alNone, 250);
  PanelHizliOdeme->SetWidth(470);
  PanelHizliOdeme->Hide();
  TPanel *P = PanelHizliOdeme;
  auto Tutar = [this, P](const char *AName, int AY) {
    auto *E = new TCalcEdit(this);
    E->SetName(QString::fromLatin1(AName));
    E->SetParent(P);
    E->SetBounds(130, AY, 140, 22);
    E->SetDecimalPlaces(TutarHassasiyeti);
    E->SetZeroEmpty(false);
    return E;
  };
  LabelHarcama = Etiket(this, P, QStringLiteral("Harcama Tutarı"), 10, 12, 110);
  CalcHarcama = Tutar("CalcHarcama", 10);
  CalcHarcama->OnChange = [this](TObject *) {
    if (CheckPesin->Checked())
      CalcOdeme->SetValue(CalcHarcama->Value());
  };
  CheckPesin = new TCheckBox(this);
  CheckPesin->SetName(QStringLiteral("CheckPesin"));
  CheckPesin->SetParent(P);
  CheckPesin->SetCaption(QStringLiteral("Peşin Ödeme"));
  CheckPesin->SetBounds(290, 12, 140, 20);
  // Paid at once: the payment takes the charge and its kind may be chosen.
  CheckPesin->OnClick = [this](TObject *) {
    const bool Pesin = CheckPesin->Checked();
    CalcOdeme->SetEnabled(Pesin);
    DBComboODEME_TURU->SetEnabled(Pesin);
    CalcOdeme->SetValue(Pesin ? CalcHarcama->Value() : 0);
  };
  Etiket(this, P, QStringLiteral("Ödeme Tutarı"), 10, 40, 110);
  CalcOdeme = Tutar("CalcOdeme", 38);
  Etiket(this, P, QStringLiteral("Ödeme İşlem Türü"), 10, 68, 110);
  QStringList Turler, Degerler;
  for (int T : {1, 2, 7, 8}) {
    Turler << MuhasebeKodlari::CariHrIslemTuruAdi(T);
    Degerler << QString::number(T);
  }
  DBComboODEME_TURU = DBComboBox(this, P, "DBComboODEME_TURU", Odeme_S, "ISLEM_TURU", Turler, Degerler, 130, 66, 140);
  DBComboODEME_TURU->OnChange = [this](TObject *) {
    if (DBComboODEME_TURU->ItemIndex() >= 0)
      HizliGruplar(DBComboODEME_TURU->Values().Strings(DBComboODEME_TURU->ItemIndex()).toInt());
  };
  Etiket(this, P, QStringLiteral("Açıklama"), 10, 96, 110);
  DBEditHizliACIKLAMA1 = DBEdit(this, P, "DBEditHizliACIKLAMA1", Odeme_S, "ACIKLAMA1", 130, 94, 320);
  GroupHizliBanka = Grup(this, P, "GroupHizliBanka", QStringLiteral("Banka Seçimi"), 10, 124, 450, 80);
  DBEditHizliBANKA_ADI = DBEdit(this, GroupHizliBanka, "DBEditHizliBANKA_ADI", Odeme_S, "BANKA_ADI", 10, 20, 170);
  DBEditHizliBANKA_ADI->SetReadOnly(true);
  btnHizliBanka = Buton(this, GroupHizliBanka, "btnHizliBanka", QStringLiteral("..."), 182, 20, 26, 22);
  btnHizliBanka->OnClick = [this](TObject *) { HizliBankaSec(); };
  GroupHizliPos = Grup(this, GroupHizliBanka, "GroupHizliPos", QStringLiteral("Pos Tanımı"), 216, 10, 226, 46);
  DBComboHizliPOS_DETAY = DBComboBox(this, GroupHizliPos, "DBComboHizliPOS_DETAY", Odeme_S, "POS_DETAY", {}, {}, 8, 16, 210);
  DBComboHizliPOS_DETAY->SetEnableValues(false);
  GroupHizliKKarti = Grup(this, GroupHizliBanka, "GroupHizliKKarti", QStringLiteral("Kredi Kartı Tanımı"), 216, 10, 226, 46);
  DBComboHizliKKARTI_DETAY =
      DBComboBox(this, GroupHizliKKarti, "DBComboHizliKKARTI_DETAY", Odeme_S, "KKARTI_DETAY", {}, {}, 8, 16, 210);
  DBComboHizliKKARTI_DETAY->SetEnableValues(false);
  btnOde = Buton(this, P, "btnOde", QStringLiteral("Tamam"), 270, 214, 90, 28);
  btnOde->OnClick = [this](TObject *) { btnOdeClick(); };
  DkWinButton16 = Buton(this, P, "DkWinButton16", QStringLiteral("Vazgeç"), 366, 214, 90, 28);
  DkWinButton16->OnClick = [this](TObject *) { DkWinButton16Click(); };
  // In the dialog Enter moves on, as it does on the card.
  for (TEdit *E : std::initializer_list<TEdit *>{CalcHarcama, CalcOdeme, DBEditHizliACIKLAMA1})
    E->OnKeyPress = [E](TObject *, QChar &Key) {
      if (Key == QLatin1Char('\r'))
        if (TForm *F = GetParentForm(E))
          TDkGenelCmp::TabMesaj(F, Key);
    };
}

void TK_RezKF::MaliSorumluButonlari(int ATop) {
  btnMaliSorumluBul = Buton(this, GroupSorumlu, "btnMaliSorumluBul", QStringLiteral("..."), 240, ATop, 24, 22);
  btnMaliSorumluBul->OnClick = [this](TObject *) { MaliSorumluBul(); };
  btnMaliSorumluSil = Buton(this, GroupSorumlu, "btnMaliSorumluSil", QStringLiteral("X"), 266, ATop, 24, 22);
  btnMaliSorumluSil->SetHint(QStringLiteral("Girilen Mali Sorumluyu sil"));
  btnMaliSorumluSil->SetShowHint(true);
  btnMaliSorumluSil->OnClick = [this](TObject *) { MaliSorumluSil(); };
}

void TK_RezKF::MaliSorumluBul() {
  SecilenBlKodu = 0;
  Genel::FormAcModal(A_CariAraF, true);
  if (SecilenBlKodu <= 0)
    return;
  if (!RezDuzenleniyor())
    Rez_Ds->Edit();
  Alan(Rez_Ds, QStringLiteral("BLMALISORUMLU"))->SetAsLargeInt(static_cast<qint64>(SecilenBlKodu));
  // The name, or the title of an account without one.
  Alan(Rez_Ds, QStringLiteral("MALISORUMLU"))->SetAsString(SecilenAdSoyad == QStringLiteral(" ") ? SecilenUnvan
                                                                                                  : SecilenAdSoyad);
  SecilenBlKodu = 0;
}

void TK_RezKF::MaliSorumluSil() {
  if (!RezDuzenleniyor())
    Rez_Ds->Edit();
  Alan(Rez_Ds, QStringLiteral("BLMALISORUMLU"))->Clear();
  Alan(Rez_Ds, QStringLiteral("MALISORUMLU"))->Clear();
}

// ---------------------------------------------------------------------------------------
// The page and its entries

qint64 TK_RezKF::FolioSahibi(QWidget *AKontrol) {
  if (!RezMus_Ds->Active() || RezMus_Ds->IsEmpty()) {
    Bilgi(QStringLiteral("Lütfen Oda Sahibini Giriniz!"), AKontrol);
    return 0;
  }
  // The last guest line that owns the room.
  qint64 Sahip = 0;
  for (int I = 0; I < RezMus_Ds->RecordCount(); ++I)
    RezMus_Ds->ReadRow(I, [&] {
      if (Alan(RezMus_Ds, QStringLiteral("ODASAHIBI"))->AsInteger() == 1)
        Sahip = Alan(RezMus_Ds, QStringLiteral("BLMUSTERIKODU"))->AsLargeInt();
    });
  if (Sahip <= 0)
    Bilgi(QStringLiteral("Lütfen Oda Sahibini Seçiniz!"), AKontrol);
  return Sahip;
}

void TK_RezKF::OdemeSayfasinaGir() {
  // 1. Nothing while the stay or its guests are not saved.
  Cari_Q->Close();
  if (!RezMus_Ds->Active() || RezMus_Ds->IsEmpty()) {
    Bilgi(QStringLiteral("Lütfen Oda Sahibini Giriniz!"), GridOdeme);
    return;
  }
  if (RezDuzenleniyor()) {
    Bilgi(QStringLiteral("Lütfen Kayıt İşlemini Tamamlayınız!"), GridOdeme);
    return;
  }
  // 2. The room owner; 3. his account, the folio and the balance.
  const qint64 Sahip = FolioSahibi(GridOdeme);
  if (Sahip <= 0 || RezKodu() <= 0)
    return;
  D_Genel->CariKartiOlustur(Sahip);
  SecilenBlKodu = double(RezKodu());
  FolioAc(Odeme_Ds, RezKodu());
  CariAc();
}

QString TK_RezKF::OdaNolariMetni() {
  QString Metin, Onceki;
  for (int I = 0; I < RezMus_Ds->RecordCount(); ++I)
    RezMus_Ds->ReadRow(I, [&] {
      const QString Oda = Alan(RezMus_Ds, QStringLiteral("ODANO_STR"))->AsString();
      if (I == 0)
        Metin = Oda;
      else if (Oda != Onceki)
        Metin += QLatin1Char(',') + Oda;
      Onceki = Oda;
    });
  if (!Metin.trimmed().isEmpty())
    Metin += QStringLiteral(" Nolu Oda");
  return Metin;
}

void TK_RezKF::HareketAc(TButton *Sender, double ATutar) {
  const bool Hizli = Sender == btnOdaUcreti || Sender == btnEkYatak || Sender == btnLokanta || Sender == btnBar ||
                     Sender == btnTelefon || Sender == btnBufe || Sender == btnCamasir || Sender == btnYemek ||
                     Sender == btnIcecek || Sender == btnOdeme;
  // A saved stay with a room owner. A quick entry is taken while a stored stay is being
  // edited too (a check-out refused for its balance is paid and saved again): it is saved on
  // the stay as stored, the stay's own changes wait for their save. A stay not saved yet is
  // saved first, when the clerk says so.
  if (RezDuzenleniyor()) {
    if (!Hizli) {
      Bilgi(QStringLiteral("Öncelikle kaydı tamamlayınız."), Sender);
      return;
    }
    if (Rez_Ds->State() == dsInsert) {
      if (G()->MesajYESNO(Cevir(QStringLiteral("Hareket girebilmek için önce rezervasyon kaydedilmelidir.^M"
                                               "Rezervasyon kaydedilsin mi?")),
                          MB_DEFBUTTON1, MB_ICONQUESTION) != mrYes)
        return;
      try {
        Rez_Ds->Post();
      } catch (const EAbort &) {
        // Refused by a rule of the save, which told the clerk why.
        return;
      }
      if (RezDuzenleniyor())
        return;
    }
  }
  const qint64 Sahip = FolioSahibi(Sender);
  if (Sahip <= 0)
    return;
  const qint64 Rez = RezKodu();
  if (Rez <= 0) {
    Bilgi(QStringLiteral("Listelenmiş kayıt bulunamadı."), Sender);
    return;
  }
  // 4. The current movement, the owner's account.
  const qint64 Hareket = Odeme_Ds->Active() && !Odeme_Ds->IsEmpty()
                             ? Alan(Odeme_Ds, QStringLiteral("BLKODU"))->AsLargeInt()
                             : 0;
  D_Genel->CariKartiOlustur(Sahip);
  SecilenBlKodu = double(Rez);
  if (!Hizli) {
    // 6. The payment card: the movement shown here, or a new one.
    SecilenBlKodu = 0;
    if (OdemeKartiAcici)
      OdemeKartiAcici(Rez, Sender == btnYeniHareket ? 0 : Hareket, Sender == btnYeniHareket);
    return;
  }
  // 5. A quick entry: a new movement of the stay with the panel over the card.
  const bool Odeme = Sender == btnOdeme;
  HizliHareketAdi = Sender->Caption();
  FolioAc(Odeme_Ds, Rez);
  Odeme_Ds->Append();
  Alan(Odeme_Ds, QStringLiteral("BLRZNO"))->SetAsLargeInt(Rez);
  CalcHarcama->SetValue(0);
  CalcOdeme->SetValue(0);
  LabelHarcama->SetVisible(!Odeme);
  CalcHarcama->SetVisible(!Odeme);
  CheckPesin->SetVisible(!Odeme);
  CheckPesin->SetChecked(false);
  CalcOdeme->SetEnabled(false);
  DBComboODEME_TURU->SetEnabled(false);
  HizliGruplar();
  if (Odeme) {
    CheckPesin->SetChecked(true);
    CalcOdeme->SetEnabled(true);
    DBComboODEME_TURU->SetEnabled(true);
    CalcOdeme->SetValue(RxCalcBKY->Value());
  }
  bool OdaVar = false;
  if (RezMus_Ds->RecordCount() > 0)
    RezMus_Ds->ReadRow(0, [&] { OdaVar = !Alan(RezMus_Ds, QStringLiteral("BLODAKODU"))->IsNull(); });
  if (Sender == btnOdaUcreti && OdaVar)
    CalcHarcama->SetValue(ATutar);
  const QString Aciklama = OdaNolariMetni() + QLatin1Char(' ') + HizliHareketAdi;
  Alan(Odeme_Ds, QStringLiteral("ACIKLAMA1"))->SetAsString(Aciklama);
  Alan(Odeme_Ds, QStringLiteral("ACIKLAMA2"))->SetAsString(Aciklama);
  FHizliTamam = false;
  G()->PanelFormGoster(PanelHizliOdeme, QStringLiteral("Hızlı Ödeme"), true, true, false);
  // Closed without a completed entry: the new movement goes.
  if (!FHizliTamam && Odeme_Ds->State() == dsInsert)
    Odeme_Ds->Cancel();
}

void TK_RezKF::HizliGruplar(int ATur) {
  const int T = ATur >= 0                                          ? ATur
                : Odeme_Ds->Active() && Odeme_Ds->State() != dsBrowse ? Alan(Odeme_Ds, QStringLiteral("ISLEM_TURU"))->AsInteger()
                                                                   : 1;
  GroupHizliBanka->SetVisible(BankaTuru(T));
  GroupHizliPos->SetVisible(T == 8);
  GroupHizliKKarti->SetVisible(T == 5);
  if (!BankaTuru(T) && Duzenlemede(Odeme_Ds))
    for (const char *A : BankaAlanlari)
      Alan(Odeme_Ds, QString::fromLatin1(A))->Clear();
}

void TK_RezKF::HizliBankaSec() {
  if (!HareketBankaSecici || !Duzenlemede(Odeme_Ds))
    return;
  // The POS plan table works on the payment's amount.
  Alan(Odeme_Ds, QStringLiteral("ALACAK"))->SetAsFloat(CalcOdeme->Value());
  if (HareketBankaSecici(Odeme_Ds, DBComboHizliPOS_DETAY, DBComboHizliKKARTI_DETAY) &&
      Alan(Odeme_Ds, QStringLiteral("ISLEM_TURU"))->AsInteger() == 5 && DBComboHizliKKARTI_DETAY->Items().Count() > 0)
    Alan(Odeme_Ds, QStringLiteral("POS_DETAY"))->SetAsString(DBComboHizliKKARTI_DETAY->Items().Strings(0));
}

qint64 TK_RezKF::SorumluCari(const QString &AOzelKodu) {
  if (!Cari_Q->Active() || Cari_Q->IsEmpty())
    return 0;
  return MuhasebeKodlari::SorumluCari(Cari_Q->FieldByName(QStringLiteral("BLKODU"))->AsLargeInt(),
                                      Cari_Q->FieldByName(QStringLiteral("BLMALISORUMLU"))->AsLargeInt(),
                                      Cari_Q->FieldByName(QStringLiteral("SORUMLULUK"))->AsInteger(), AOzelKodu);
}

void TK_RezKF::btnOdeClick() {
  const bool Odeme = HizliHareketAdi == btnOdeme->Caption();
  const int Tur = Alan(Odeme_Ds, QStringLiteral("ISLEM_TURU"))->AsInteger();
  // 1. The amounts and the bank.
  G()->MesajBilgiExit(!Odeme && CalcHarcama->isVisible() && !(CalcHarcama->Value() > 0),
                      Cevir(QStringLiteral("Lütfen Harcama Tutarını Giriniz!")), static_cast<std::uint16_t>(GenelMesajTipi),
                      CalcHarcama);
  G()->MesajBilgiExit(Odeme && CalcOdeme->isVisible() && !(CalcOdeme->Value() > 0),
                      Cevir(QStringLiteral("Lütfen Ödeme Tutarını Giriniz!")), static_cast<std::uint16_t>(GenelMesajTipi),
                      CalcOdeme);
  const bool Odenecek = CalcOdeme->Value() > 0 && CheckPesin->Checked();
  G()->MesajBilgiExit((Odeme || Odenecek) && BankaTuru(Tur) &&
                          Alan(Odeme_Ds, QStringLiteral("BANKA_ADI"))->AsString().trimmed().isEmpty(),
                      Cevir(QStringLiteral("Lütfen Banka Seçiniz!")), static_cast<std::uint16_t>(GenelMesajTipi),
                      DBEditHizliBANKA_ADI);
  // 2. What the payment takes from the entry.
  const qint64 Rez = Alan(Odeme_Ds, QStringLiteral("BLRZNO"))->AsLargeInt();
  const QString Aciklama = Alan(Odeme_Ds, QStringLiteral("ACIKLAMA1"))->AsString();
  QVariantList Banka;
  for (const char *A : BankaAlanlari) {
    TField *F = Alan(Odeme_Ds, QString::fromLatin1(A));
    Banka << (F->IsNull() ? QVariant() : QVariant(F->AsVariant()));
  }
  // 3. The owner's account and the responsibility.
  CariAc();
  // 4.-5. The charge and its payment, or the payment alone: one save, both or neither.
  {
    TD_Genel::TMuhasebeIslemi Islem(*D_Genel);
    FHizliIslem = true;
    try {
      if (!Odeme) {
        Alan(Odeme_Ds, QStringLiteral("OZEL_KODU"))->SetAsString(HizliHareketAdi);
        Alan(Odeme_Ds, QStringLiteral("ISLEM_TURU"))->SetAsInteger(7);
        Alan(Odeme_Ds, QStringLiteral("BORC"))->SetAsFloat(CalcHarcama->Value());
        Alan(Odeme_Ds, QStringLiteral("ALACAK"))->SetAsFloat(0);
        Alan(Odeme_Ds, QStringLiteral("BLCRKODU"))->SetAsLargeInt(SorumluCari(HizliHareketAdi));
        for (const char *A : BankaAlanlari)
          Alan(Odeme_Ds, QString::fromLatin1(A))->Clear();
        Odeme_Ds->Post();
        if (Odenecek)
          OdemeYaz(Tur, Rez, Aciklama, Banka);
      } else {
        Odeme_Ds->Cancel();
        if (Odenecek)
          OdemeYaz(Tur, Rez, Aciklama, Banka);
      }
      FHizliIslem = false;
      G()->TrsCommitA(D_Genel->Ana_DB, {Odeme_Ds}, {});
    } catch (...) {
      // Nothing of the entry stays: the written side rows go with the transaction, the folio's
      // rows with its change log.
      FHizliIslem = false;
      try {
        G()->TrsRollBack(D_Genel->Ana_DB);
      } catch (...) {
      }
      if (Odeme_Ds->State() != dsBrowse)
        Odeme_Ds->Cancel();
      Odeme_Ds->CancelUpdates();
      throw;
    }
  }
  // The folio is saved; the stay's own pending changes follow (the entry's posting action
  // has ended, so it counts as no other form's work).
  FolioSonrasiKonaklamaKaydet();
  // 6. The balance; the entry is done.
  CariAc();
  FHizliTamam = true;
  if (TForm *F = GetParentForm(btnOde))
    F->SetModalResult(mrOk);
}

void TK_RezKF::OdemeYaz(int ATur, qint64 ARez, const QString &AAciklama, const QVariantList &ABanka) {
  Odeme_Ds->Append();
  Alan(Odeme_Ds, QStringLiteral("OZEL_KODU"))->SetAsString(HizliHareketAdi);
  Alan(Odeme_Ds, QStringLiteral("ALACAK"))->SetAsFloat(CalcOdeme->Value());
  Alan(Odeme_Ds, QStringLiteral("ISLEM_TURU"))->SetAsInteger(ATur);
  Alan(Odeme_Ds, QStringLiteral("BLCRKODU"))->SetAsLargeInt(SorumluCari(HizliHareketAdi));
  Alan(Odeme_Ds, QStringLiteral("BLRZNO"))->SetAsLargeInt(ARez);
  if (BankaTuru(ATur)) {
    // BANKA_ADI, POS_DETAY, KKARTI_DETAY, BLBNHSKODU, BLBNKODU, PROVIZYON_TUTARI
    for (int I : {0, 3, 4, 5})
      Alan(Odeme_Ds, QString::fromLatin1(BankaAlanlari[I]))->SetValue(ABanka.value(I));
    if (ATur == 5)
      Alan(Odeme_Ds, QStringLiteral("KKARTI_DETAY"))->SetValue(ABanka.value(2));
    if (ATur == 8)
      Alan(Odeme_Ds, QStringLiteral("POS_DETAY"))->SetValue(ABanka.value(1));
  }
  Alan(Odeme_Ds, QStringLiteral("ACIKLAMA1"))->SetAsString(AAciklama);
  Alan(Odeme_Ds, QStringLiteral("ACIKLAMA2"))->SetAsString(AAciklama);
  Odeme_Ds->Post();
}

void TK_RezKF::DkWinButton16Click() {
  if (Duzenlemede(Odeme_Ds))
    Odeme_Ds->Cancel();
  if (PanelHizliOdeme->isVisible())
    if (TForm *F = GetParentForm(PanelHizliOdeme))
      F->SetModalResult(mrCancel);
}

void TK_RezKF::OdemeSilExecute() {
  if (!Odeme_Ds->Active() || Odeme_Ds->IsEmpty())
    return;
  if (!G()->DataSetYetkiKontrol(DkGenel::dytSil, QStringLiteral("MUSHRSILME"), GridOdeme))
    return;
  try {
    Odeme_Ds->Delete();
  } catch (const EAbort &) {
    return;
  }
  CariAc();
}

// ---------------------------------------------------------------------------------------
// Rules of Odeme_Ds

void TK_RezKF::Odeme_DsBeforePost(TDataSet *D) {
  // 1.-3. Key and document number (the commission follows with the side rows).
  TField *Kod = Alan(D, QStringLiteral("BLKODU"));
  if (Kod->IsNull())
    Kod->SetAsLargeInt(D_Genel->IslemKodu(QStringLiteral("CARIHR_GEN")));
  if (Alan(D, QStringLiteral("EVRAK_NO"))->AsString().trimmed().isEmpty())
    Alan(D, QStringLiteral("EVRAK_NO"))->SetAsString(MuhasebeKodlari::CariHrEvrakNo(Kod->AsLargeInt()));
  // 4. The document number is no other movement's.
  D_Genel->CariHrEvrakNoKontrol(D, GridOdeme);
  // 7. A movement without a debit and a credit is not kept: the entry is cancelled and the
  // quick panel closed. Asked before the side rows, so that none is written for it.
  if (!(Alan(D, QStringLiteral("BORC"))->AsFloat() != 0) && !(Alan(D, QStringLiteral("ALACAK"))->AsFloat() != 0)) {
    DkWinButton16Click();
    Cari_QAfterScroll(Cari_Q);
    Abort();
  }
  // 5.-6. Commission, the bank row (only the movement's own) and the cash row.
  D_Genel->CariHrEnt_DsBeforePost(D);
}

void TK_RezKF::Odeme_DsAfterPost(TDataSet *D) {
  // Inside a quick entry the folio commits once, when the entry is complete.
  if (FHizliIslem)
    return;
  G()->TrsCommitA(D_Genel->Ana_DB, {D}, {});
  FolioSonrasiKonaklamaKaydet();
  Cari_QAfterScroll(Cari_Q);
}

bool TK_RezKF::BaskaFormunIsiVar() const {
  // A posting action of another form under way, or a query of another form (or of the data
  // module) being edited or holding changes not yet saved.
  if (D_Genel->MuhasebeIslemiVar())
    return true;
  for (TADQuery *Q : D_Genel->Ana_DB->DataSets()) {
    const TComponent *Sahip = Q;
    while (Sahip && Sahip != this)
      Sahip = Sahip->Owner();
    if (Sahip == this || !Q->Active())
      continue;
    if (Duzenlemede(Q) || Q->UpdatesPending())
      return true;
  }
  return false;
}

void TK_RezKF::FolioSonrasiKonaklamaKaydet() {
  if (RezDuzenleniyor() || MisafirDuzenleniyor() || BaskaFormunIsiVar())
    return;
  if ((Rez_Ds->Active() && Rez_Ds->UpdatesPending()) || (RezMus_Ds->Active() && RezMus_Ds->UpdatesPending()))
    G()->TrsCommitA(D_Genel->Ana_DB, {Rez_Ds, RezMus_Ds}, {});
}

void TK_RezKF::Odeme_DsBeforeDelete(TDataSet *D) {
  if (G()->MesajGosterONAY(DkGenel::mtKayitSil, MB_DEFBUTTON2) != mrYes)
    Abort();
  // The cash and bank rows and the delete log, written with the delete.
  D_Genel->CariHrEnt_DsBeforeDelete(D);
}
