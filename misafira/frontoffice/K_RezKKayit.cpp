// The stay card: the rules of saving a stay (checked in order before the header is
// written), the work after a save (commit, the guest lines' state, the room-charge and
// invoice offers, the folio's invoice link), deleting a stay, the quick check-out through
// the state list and the split check-out of one guest.
#include "misafira/frontoffice/K_RezKU.h"

#include "misafira/frontoffice/F_RezCakismaListesiU.h"

#include "dklib/controls/DkDBEditU.h"
#include "dklib/controls/DkDBNavigatorU.h"
#include "dklib/core/data/DkAdConnectionU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/general/DkGenelU.h"
#include "dklib/core/general/DkMessagesU.h"
#include "misafira/shell/D_GenelU.h"
#include "misafira/shell/GenelU.h"
#include "platform/db/ADConnection.h"
#include "platform/db/Fields.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Variants.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/ToolEdit.h"

#include <QStringList>

#include <cmath>

using namespace K_RezKYardim;

namespace {

std::uint16_t Tip() { return static_cast<std::uint16_t>(GenelMesajTipi); }

bool Bos(TField *AField) { return AField->IsNull(); }

// A statement on the card's connection and transaction with its parameters.
void Calistir(const QString &ASql, const QList<QPair<QString, qint64>> &AParams) {
  TDkAdQuery Q(nullptr);
  Q.SetConnection(D_Genel->Ana_DB);
  Q.SetTransaction(D_Genel->Ana_TR);
  Q.SQL()->SetText(ASql);
  for (const auto &P : AParams)
    Q.ParamByName(P.first)->SetAsLargeInt(P.second);
  Q.ExecSQL();
}

qint64 Sayi(const QString &ASql, qint64 AKod) {
  TDkAdQuery Q(nullptr);
  Q.SetConnection(D_Genel->Ana_DB);
  Q.SetTransaction(D_Genel->Ana_TR);
  Q.SQL()->SetText(ASql);
  Q.ParamByName(QStringLiteral("KOD"))->SetAsLargeInt(AKod);
  Q.Open();
  return Q.IsEmpty() ? 0 : Q.Fields()[0]->AsLargeInt();
}

} // namespace

// ---------------------------------------------------------------------------------------
// Before the stay is saved

void TK_RezKF::Rez_DsBeforePost(TDataSet *DataSet) {
  TDkZenvaraGenelCmp *Dk = G();
  auto F = [DataSet](const char *AName) { return Alan(DataSet, QString::fromLatin1(AName)); };
  auto MF = [this](const char *AName) { return Alan(RezMus_Ds, QString::fromLatin1(AName)); };
  // A guest line still being written goes with the stay first, so that the rules see it
  // and the stay has its room and guest.
  if (MisafirDuzenleniyor())
    RezMus_Ds->Post();
  const bool Misafirli = RezMus_Ds->Active() && !RezMus_Ds->IsEmpty();
  // 1.-2. Both ends of the stay.
  Dk->MesajBilgiExit(Bos(F("GELIS_TARIHI")) || Bos(F("GELIS_SAAT")),
                     Cevir(QStringLiteral("Lütfen Geliş Tarihini ve saatini giriniz!")), Tip(), DBDateGELIS_TARIHI);
  Dk->MesajBilgiExit(Bos(F("GIDIS_TARIHI")) || Bos(F("GIDIS_SAAT")),
                     Cevir(QStringLiteral("Lütfen Gidiş Tarihini ve saatini giriniz!")), Tip(), DBDateGIDIS_TARIHI);
  // 3. The arrival before the departure, each as date and time.
  double Bas = 0, Bit = 0;
  TD_Genel::SetTarihveSaattenTarihliSaat(F("GELIS_TARIHI")->AsDateTime(), F("GELIS_SAAT")->AsDateTime(),
                                         F("GIDIS_TARIHI")->AsDateTime(), F("GIDIS_SAAT")->AsDateTime(), Bas, Bit);
  Dk->MesajBilgiExit(!(Bas < Bit), Cevir(QStringLiteral("Geliş tarihi Gidiş tarihinden büyük olmalıdır!")), Tip(),
                     DBDateGIDIS_TARIHI);
  // 4. The state.
  Dk->MesajBilgiExit(Bos(F("REZERVE")), Cevir(QStringLiteral("Rezervasyon Durumunu Seçiniz!")), Tip(),
                     DBComboREZERVE);
  const int Rezerve = F("REZERVE")->AsInteger();
  // 5. A guest's name or the booker's.
  const QString Adi = Misafirli ? MF("ADI")->AsString().trimmed() : QString();
  Dk->MesajBilgiExit(Adi.isEmpty() && F("REZERVASYONYAPTIRAN")->AsString().trimmed().isEmpty(),
                     Cevir(QStringLiteral("Rezervasyon Yaptıranın Adını Soyadını Giriniz!")), Tip(),
                     DBEditREZERVASYONYAPTIRAN);
  // 6. A check-in needs the room of the stay and of the current guest.
  const qint64 SatirOda = Misafirli ? MF("BLODAKODU")->AsLargeInt() : 0;
  Dk->MesajBilgiExit(Rezerve == 0 && (F("ODAKODU")->AsLargeInt() <= 0 || SatirOda <= 0),
                     Cevir(QStringLiteral("Giriş yapabilmek için oda seçimi yapmalısınız!")), Tip(), btnOdaVer);
  // 7. A room charge, unless the settings allow none (the total stands alone when the
  // night price comes from the room card).
  Dk->MesajBilgiExit(AyarInt("UCRETKONTROL") == 0 && !(F("UCRET")->AsFloat() > 0),
                     Cevir(QStringLiteral("0 tutarlı rezervasyon kaydı yapılamaz!!!")), Tip(),
                     DBCalcGUNLUKUCRET->Visible() ? static_cast<QWidget *>(DBCalcGUNLUKUCRET) : DBCalcUCRET);
  // 8. Another reservation of the same guest in other rooms within these dates.
  const qint64 SatirMusteri = Misafirli ? MF("BLMUSTERIKODU")->AsLargeInt() : 0;
  if (SatirMusteri > 0 && SatirOda > 0) {
    TDkAdQuery Q(nullptr);
    Q.SetConnection(D_Genel->Ana_DB);
    Q.SetTransaction(D_Genel->Ana_TR);
    Q.SQL()->SetText(QStringLiteral(
        "SELECT FIRST 1 MUSTERIKODU FROM REZERVASYON WHERE REZERVE=2 AND MUSTERIKODU=:MUSTERI "
        "AND BLRZKODU<>:REZ AND (ODAKODU IS NULL OR ODAKODU<>:ODA) "
        "AND ((GELIS_TARIHI + GELIS_SAAT BETWEEN :BAS AND :BIT) OR (GIDIS_TARIHI + GIDIS_SAAT BETWEEN :BAS AND :BIT))"));
    Q.ParamByName(QStringLiteral("MUSTERI"))->SetAsLargeInt(SatirMusteri);
    Q.ParamByName(QStringLiteral("REZ"))->SetAsLargeInt(RezKodu());
    Q.ParamByName(QStringLiteral("ODA"))->SetAsLargeInt(F("ODAKODU")->AsLargeInt());
    Q.ParamByName(QStringLiteral("BAS"))->SetAsDateTime(Bas);
    Q.ParamByName(QStringLiteral("BIT"))->SetAsDateTime(Bit);
    Q.Open();
    if (!Q.IsEmpty() &&
        Dk->MesajYESNO(Q.Fields()[0]->AsString() +
                           Cevir(QStringLiteral(" kodlu müşterinin bu tarihler arası Rezervasyonu mevcut! "
                                                "Devam edilsin mi?")),
                       MB_DEFBUTTON2, MB_ICONQUESTION) != mrYes)
      Abort();
  }
  // 9. A change of the per-person pricing may upset what the folio holds.
  const Variant EskiTur = F("UCRET_TUR")->OldValue();
  if (DataSet->State() == dsEdit && !VarIsClear(EskiTur) && EskiTur.toInt() != F("UCRET_TUR")->AsInteger()) {
    PageControl1->SetActivePage(TabOdeme);
    Bilgi(QStringLiteral("\"Rezervasyon ücretini kişi başına hesapla\" bölümünde değişiklik yapıldığı için önceden "
                         "oluşturulan \"Ödeme Bilgilerinde\" problemler meydana gelebilir.^MLütfen kontrol ediniz."),
          DBCheckUCRET_TUR);
  }
  // 10. The rooms of the guest lines ("-1" and each line's room) and whether one owns it.
  // The overlap check looks at the bed of every line.
  QString Odalar = QStringLiteral("-1");
  QList<QPair<qint64, int>> Yataklar;
  bool OdaSahibiVar = false;
  if (RezMus_Ds->Active())
    for (int I = 0; I < RezMus_Ds->RecordCount(); ++I)
      RezMus_Ds->ReadRow(I, [&] {
        const qint64 Oda = MF("BLODAKODU")->AsLargeInt();
        if (Oda > 0) {
          Odalar += QLatin1Char(',') + QString::number(Oda);
          Yataklar << qMakePair(Oda, MF("YATAKTIP")->AsInteger());
        }
        if (MF("ODASAHIBI")->AsInteger() == 1)
          OdaSahibiVar = true;
      });
  KayitKurallari(Odalar, Yataklar, OdaSahibiVar);
}

void TK_RezKF::KayitKurallari(const QString &AOdaListesi, const QList<QPair<qint64, int>> &AYataklar,
                              bool AOdaSahibiVar) {
  TDkZenvaraGenelCmp *Dk = G();
  TDataSet *DataSet = Rez_Ds;
  auto F = [DataSet](const char *AName) { return Alan(DataSet, QString::fromLatin1(AName)); };
  const int Rezerve = F("REZERVE")->AsInteger();
  // This system checks the overlaps of every save of a reserved or checked-in stay (a new
  // stay, a change of room or bed as much as a change of dates), for the bed of every guest
  // line, and checks and saves in one transaction that first locks the rows of the stay's
  // rooms: a second workstation saving into the same rooms waits until this save is
  // committed or dropped (not while the overlap list waits for the user: the lock is taken
  // again, and the overlaps looked at again, when the user lets the save go on).
  const bool Kontrol = Rezerve == 0 || Rezerve == 2;
  bool Kilitli = false;
  try {
    // 11. Overlaps with the other stays of these beds.
    if (Kontrol) {
      double Bas = 0, Bit = 0;
      TD_Genel::SetTarihveSaattenTarihliSaat(F("GELIS_TARIHI")->AsDateTime(), F("GELIS_SAAT")->AsDateTime(),
                                             F("GIDIS_TARIHI")->AsDateTime(), F("GIDIS_SAAT")->AsDateTime(), Bas,
                                             Bit);
      // The refusals leave the transaction rolled back.
      const TOdaKontrolu Sonuc = RezOdaKontrolu(RezKodu(), Bas, Bit, AYataklar, AOdaListesi);
      Dk->MesajBilgiExit(Sonuc == TOdaKontrolu::Kilitli, Cevir(RezOdaKilitliMesaji()), Tip(), DBNavigator1);
      if (Sonuc == TOdaKontrolu::Cakisma)
        Abort();
      Kilitli = true;
    }
    // 12. A stay with guests has a room owner: the current guest when none is marked.
    if (RezMus_Ds->Active() && !RezMus_Ds->IsEmpty() && !AOdaSahibiVar) {
      RezMus_Ds->Edit();
      Alan(RezMus_Ds, QStringLiteral("ODASAHIBI"))->SetAsInteger(1);
      RezMus_Ds->Post();
    }
    // 13. An invoice row being written goes with the stay (its own rules may refuse).
    if (Duzenlemede(RzFatura_Ds))
      RzFatura_Ds->Post();
    // 14. A check-out with a balance on the room owner's account is refused. This system
    // reads the balance of the room owner's account (the account the folio is posted on),
    // not of the stay's last guest.
    if (Rezerve == 1 && AyarInt("BAKIYEKONTROL") == 0) {
      if (RxCalcBKY->Value() == 0)
        CariAc();
      if (RxCalcBKY->Value() != 0) {
        PageControl1->SetActivePage(TabOdeme);
        Dk->MesajBilgiExit(true, Cevir(QStringLiteral("Çıkış yapmak istediğiniz müşterinin bakiyesi mevcuttur!")),
                           Tip(), RxCalcBKY);
        Abort();
      }
    }
    // 15. Rooms left by a check-out may be marked dirty.
    const Variant EskiDurum = F("REZERVE")->OldValue();
    const bool DurumDegisti =
        DataSet->State() == dsInsert || VarIsClear(EskiDurum) || EskiDurum.toInt() != Rezerve;
    if (AOdaListesi != QLatin1String("-1") && DurumDegisti && Rezerve == 1 &&
        Dk->MesajYESNO(Cevir(QStringLiteral("Oda Temizlik Durumları \"Kirli\" olarak değiştirilsinmi ?")),
                       MB_DEFBUTTON2, MB_ICONQUESTION) == mrYes) {
      TDkAdQuery Q(nullptr);
      Q.SetConnection(D_Genel->Ana_DB);
      Q.SetTransaction(D_Genel->Ana_TR);
      Q.SQL()->SetText(QStringLiteral("UPDATE ODA_KAYIT SET TDURUM=1 WHERE ODABLKODU IN (%1)").arg(AOdaListesi));
      Q.ExecSQL();
    }
    if (KayitKontrolSonrasi)
      KayitKontrolSonrasi();
  } catch (...) {
    // A refusal drops the lock with the transaction; the stay stays in edit.
    if (Kilitli) {
      try {
        Dk->TrsRollBack(D_Genel->Ana_DB);
      } catch (const std::exception &) {
      }
    }
    throw;
  }
}

// ---------------------------------------------------------------------------------------
// After the stay is saved

void TK_RezKF::Rez_DsAfterPost(TDataSet *DataSet) {
  // 1.-2. The stay, its guest lines and their state are saved in one transaction (which
  // ends the rooms' lock), and with them the folio's link to the stay's invoice (5.), so
  // that a save cut short leaves the stay as it was or saved whole: a checked-out stay never
  // keeps a guest checked in.
  TStringList Durum, Bag;
  MisafirDurumGuncelle(Durum);
  const qint64 Fatura = RezKodu() > 0 ? Sayi(QStringLiteral("SELECT BLKODU FROM RZFATURA WHERE BLRZKODU=:KOD"),
                                             RezKodu())
                                      : 0;
  if (Fatura > 0)
    Bag.Add(QStringLiteral("UPDATE CARIHR SET BLFTKODU=%1 WHERE BLRZNO=%2").arg(Fatura).arg(RezKodu()));
  G()->TrsCommitA(D_Genel->Ana_DB, {DataSet, RezMus_Ds}, {&Durum, &Bag});
  FBagliFatura = Fatura;
  FAyrilanSatir = 0;
  RezYukle();
  // The windows that show stays learn of it.
  emit Kaydedildi();
  // 3.-5. The offers and the link to an invoice made at the offer.
  KayitSonrasi();
}

void TK_RezKF::MisafirDurumGuncelle(TStrings &AKomutlar) {
  const qint64 Kod = RezKodu();
  if (Kod <= 0 || Rez_Ds->IsEmpty())
    return;
  AKomutlar.Add(QStringLiteral("UPDATE REZERVASYON_MUSTERI SET DURUM = %1 WHERE BLREZERVASYONKODU = %2")
                    .arg(Alan(Rez_Ds, QStringLiteral("REZERVE"))->AsInteger())
                    .arg(Kod));
}

void TK_RezKF::KayitSonrasi() {
  TDkZenvaraGenelCmp *Dk = G();
  const qint64 Kod = RezKodu();
  const bool Misafirli = RezMus_Ds->Active() && !RezMus_Ds->IsEmpty();
  const int Rezerve = Alan(Rez_Ds, QStringLiteral("REZERVE"))->AsInteger();
  // 3. The room charge not yet posted on the folio.
  if (Misafirli && !Duzenlemede(Odeme_Ds) && AyarInt("UCRETKONTROL") == 0) {
    TDkAdQuery Q(nullptr);
    Q.SetConnection(D_Genel->Ana_DB);
    Q.SetTransaction(D_Genel->Ana_TR);
    Q.SQL()->SetText(QStringLiteral("SELECT COALESCE(SUM(BORC), 0), COALESCE(SUM(ALACAK), 0) FROM CARIHR "
                                    "WHERE BLRZNO=:KOD AND OZEL_KODU =:OZEL "));
    Q.ParamByName(QStringLiteral("KOD"))->SetAsLargeInt(Kod);
    Q.ParamByName(QStringLiteral("OZEL"))->SetAsString(QStringLiteral("Oda Ücreti"));
    Q.Open();
    const double Ucret = Alan(Rez_Ds, QStringLiteral("UCRET"))->AsFloat();
    const double Borc = Q.Fields()[0]->AsFloat();
    Q.Close();
    double Fark = 0;
    if (TDkGenelCmp::SayiYuvarla(Ucret, TutarHassasiyeti) != TDkGenelCmp::SayiYuvarla(Borc, TutarHassasiyeti))
      Fark = Ucret - Borc;
    if (Fark > 0) {
      const QString Soru = Fark == Ucret ? QStringLiteral("Oda ücretini harekete işlemek istiyor musunuz?")
                                         : QStringLiteral("Oda ücreti ile ödeme ücreti arasında fark bulunmaktadır."
                                                          "^MKalan farkı harekete işlemek istiyor musunuz?");
      if (Dk->MesajYESNO(Cevir(Soru), MB_DEFBUTTON2, MB_ICONQUESTION) == mrYes) {
        // The folio's quick entry of "Oda Ücreti" with the difference as its amount.
        PageControl1->SetActivePage(TabOdeme);
        FOnerilenOdaUcreti = Fark;
        HareketAc(btnOdaUcreti, Fark);
      }
    }
  }
  // 4. An invoice for a check-out without one.
  const bool FaturaYok = !RzFatura_Ds->Active() || RzFatura_Ds->IsEmpty() ||
                         Alan(RzFatura_Ds, QStringLiteral("BLKODU"))->AsLargeInt() < 1;
  if (Misafirli && !Duzenlemede(RzFatura_Ds) && AyarInt("FATURAKONTROL") == 1 && Rezerve == 1 && FaturaYok &&
      Dk->MesajYESNO(Cevir(QStringLiteral("Fatura kaydını oluşturmak istiyor musunuz?")), MB_DEFBUTTON2,
                     MB_ICONQUESTION) == mrYes) {
    // The new invoice row and its panel ("Fatura Bilgileri").
    PageControl1->SetActivePage(TabFatura);
    YeniFaturaAc();
  }
  // 5. The folio belongs to the stay's invoice: linked with the save, and once more here to
  // an invoice the offer made.
  if (RzFatura_Ds->Active() && !RzFatura_Ds->IsEmpty() && Alan(RzFatura_Ds, QStringLiteral("BLKODU"))->AsLargeInt() > 0 &&
      Alan(RzFatura_Ds, QStringLiteral("BLKODU"))->AsLargeInt() != FBagliFatura) {
    TDkAdQuery Q(nullptr);
    Q.SetConnection(D_Genel->Ana_DB);
    Q.SetTransaction(D_Genel->Ana_TR);
    Q.SQL()->SetText(QStringLiteral("UPDATE CARIHR SET BLFTKODU=:FATURA WHERE BLRZNO=:KOD"));
    Q.ParamByName(QStringLiteral("FATURA"))->SetAsLargeInt(Alan(RzFatura_Ds, QStringLiteral("BLKODU"))->AsLargeInt());
    Q.ParamByName(QStringLiteral("KOD"))->SetAsLargeInt(Alan(RzFatura_Ds, QStringLiteral("BLRZKODU"))->AsLargeInt());
    Q.ExecSQL();
    Dk->TrsCommit(D_Genel->Ana_DB);
  }
}

// ---------------------------------------------------------------------------------------
// Deleting a stay

void TK_RezKF::Rez_DsBeforeDelete(TDataSet *DataSet) {
  // 1. The right to delete stays.
  if (!G() || !G()->DataSetYetkiKontrol(DkGenel::dytSil, QStringLiteral("REZSILME"), DBNavigator1))
    Abort();
  // 2. A pending change goes first.
  if (Duzenlemede(DataSet))
    DataSet->Cancel();
  const qint64 Kod = RezKodu();
  // 3.-4. Nothing may be booked on it.
  G()->MesajBilgiExit(Sayi(QStringLiteral("SELECT COUNT(*) FROM CARIHR WHERE BLRZNO=:KOD"), Kod) > 0,
                      Cevir(QStringLiteral("Silinmek istenen rezervasyona bağlı hareketler mevcut !^M"
                                           "Öncelikle bağlantılı hareketleri siliniz...")),
                      Tip(), DBNavigator1);
  G()->MesajBilgiExit(Sayi(QStringLiteral("SELECT COUNT(*) FROM RZFATURA WHERE BLRZKODU=:KOD"), Kod) > 0,
                      Cevir(QStringLiteral("Silinmek istenen rezervasyona bağlı fatura mevcut !^M"
                                           "Öncelikle bağlantılı faturayı siliniz...")),
                      Tip(), DBNavigator1);
  // 5. Asked.
  if (G()->MesajGosterONAY(DkGenel::mtKayitSil, MB_DEFBUTTON2) != mrYes)
    Abort();
  // 6. (A stay reaching this point has no invoice, so none of them was sent.)
  // 7. Its guest lines go with it.
  Calistir(QStringLiteral("DELETE FROM REZERVASYON_MUSTERI WHERE BLREZERVASYONKODU=:KOD"),
           {{QStringLiteral("KOD"), Kod}});
  RezMus_Ds->Close();
  RezMus_Ds->Open();
  // 8. The delete log.
  Genel::SilmeLoguYaz(DataSet, QStringLiteral("REZERVASYON"), QStringLiteral("REZERVASYON"), QString::number(Kod),
                      QStringLiteral("Rezervasyon Silindi"));
}

// ---------------------------------------------------------------------------------------
// Check-outs

void TK_RezKF::DurumSecildi(int AIndex) {
  // The notification buttons follow the chosen entry before the stay is saved.
  AKBSDurumaGore(AIndex);
  // "Çıkış Yaptı": the guest leaves now, by the server's clock.
  if (AIndex != 1 || !G() || !D_Genel)
    return;
  try {
    if (!RezDuzenleniyor())
      Rez_Ds->Edit();
  } catch (const EAbort &) {
    return;
  }
  // The choice is the field's at once, so that the changes below do not show the state
  // as it was (the list's values are the entries' indexes).
  Alan(Rez_Ds, QStringLiteral("REZERVE"))->SetAsInteger(AIndex);
  TDateTime Simdi = G()->GetServerDate(D_Genel->Ana_DB);
  if (!(Simdi > 0))
    Simdi = SunucuZamani();
  Alan(Rez_Ds, QStringLiteral("GIDIS_SAAT"))->SetAsDateTime(TimeOf(Simdi));
  // The date edit runs the date rule: the length and the charge of the changed stay.
  DBDateGIDIS_TARIHI->SetDate(DateOf(Simdi));
  TarihDegisti();
}

void TK_RezKF::RezAyirCikisExecute() {
  TDkZenvaraGenelCmp *Dk = G();
  if (!Dk || !D_Genel)
    return;
  // 1. One guest of several, and not the room owner.
  const int Satir = MisafirSayisi();
  if (Satir == 0) {
    Bilgi(QStringLiteral("Listelenmiş kayıt bulunamadı."), btnRezAyirCikis);
    return;
  }
  if (Satir == 1) {
    Bilgi(QStringLiteral("Tek kişiyi ayıramazsınız."), btnRezAyirCikis);
    return;
  }
  if (Alan(RezMus_Ds, QStringLiteral("ODASAHIBI"))->AsInteger() == 1) {
    Bilgi(QStringLiteral("Oda sahibini ayıramazsınız."), btnRezAyirCikis);
    return;
  }
  // 2. The stay saved first.
  if (RezDuzenleniyor()) {
    Bilgi(QStringLiteral("Öncelikle kaydı tamamlayınız."), DBNavigator1);
    return;
  }
  const qint64 EskiRez = Alan(RezMus_Ds, QStringLiteral("BLREZERVASYONKODU"))->AsLargeInt();
  const qint64 SatirKodu = Alan(RezMus_Ds, QStringLiteral("BLKODU"))->AsLargeInt();
  if (EskiRez <= 0 || SatirKodu <= 0)
    return;
  // 3. A new stay, a copy of the stored one, checked out.
  TDkAdQuery Eski(nullptr);
  Eski.SetConnection(D_Genel->Ana_DB);
  Eski.SetTransaction(D_Genel->Ana_TR);
  Eski.SQL()->SetText(QStringLiteral("SELECT * FROM REZERVASYON WHERE BLRZKODU=:KOD"));
  Eski.ParamByName(QStringLiteral("KOD"))->SetAsLargeInt(EskiRez);
  Eski.Open();
  if (Eski.IsEmpty())
    return;
  try {
    Rez_Ds->Append();
  } catch (const EAbort &) {
    return;
  }
  if (Rez_Ds->State() != dsInsert)
    return;
  TDkGenelCmp::AssignDsRecord(&Eski, Rez_Ds,
                              {QStringLiteral("BLRZKODU"), QStringLiteral("KAYDEDEN"), QStringLiteral("DEGISTIREN"),
                               QStringLiteral("DEGISTIRME_TARIHI")});
  Eski.Close();
  Alan(Rez_Ds, QStringLiteral("REZERVE"))->SetAsInteger(1);
  const qint64 YeniRez = RezKodu();
  // 4. The guest line moves to it.
  Calistir(QStringLiteral("UPDATE REZERVASYON_MUSTERI SET BLREZERVASYONKODU=:YENI WHERE BLKODU=:SATIR"),
           {{QStringLiteral("YENI"), YeniRez}, {QStringLiteral("SATIR"), SatirKodu}});
  FAyrilanSatir = SatirKodu;
  FMusteriler.clear();
  FOdalar.clear();
  RezMus_Ds->Close();
  RezMus_Ds->SQL()->SetText(
      QStringLiteral("SELECT * FROM REZERVASYON_MUSTERI WHERE BLREZERVASYONKODU=%1").arg(YeniRez));
  RezMus_Ds->Open();
  // The move is also the line's own pending change, so that the save writes it even when
  // a refusal in between rolled the card's transaction back.
  if (!RezMus_Ds->IsEmpty()) {
    RezMus_Ds->Edit();
    Alan(RezMus_Ds, QStringLiteral("BLREZERVASYONKODU"))->SetAsLargeInt(YeniRez);
    RezMus_Ds->Post();
  }
  // 5. Saved with every rule of a save.
  try {
    Rez_Ds->Post();
  } catch (const EAbort &) {
    // Refused with its message: the new stay stays on the card with the moved guest.
    return;
  }
  // 6. Done.
  Bilgi(QStringLiteral("İşlem tamamlandı."), btnRezAyirCikis);
}
