// The stay card: room and bed of a guest line ("Oda Ver (F8)" with the bed picker and the
// card's bed-sharing rule), the room charge of the stay (OdaUcretHesapla) and the edits
// that recompute it, and the room owner's bed looked up for a guest added later.
#include "misafira/frontoffice/K_RezKU.h"

#include "dklib/controls/DkDBNavigatorU.h"
#include "dklib/core/data/DkAdConnectionU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/data/DkMemoryDataU.h"
#include "dklib/core/general/DkGenelU.h"
#include "misafira/frontoffice/YatakSecU.h"
#include "misafira/shell/D_GenelU.h"
#include "misafira/shell/GenelU.h"
#include "platform/db/DataSet.h"
#include "platform/db/Fields.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/ToolEdit.h"

#include <QHash>
#include <QPointer>

#include <cmath>

using namespace K_RezKYardim;

namespace {

// A room's row of ODA_KAYIT read on the card's connection.
void OdaOku(TDkAdQuery &AQuery, qint64 AOda) {
  AQuery.SetConnection(D_Genel->Ana_DB);
  AQuery.SetTransaction(D_Genel->Ana_TR);
  AQuery.SQL()->SetText(QStringLiteral("SELECT * FROM ODA_KAYIT WHERE ODABLKODU=:ODABLKODU"));
  AQuery.ParamByName(QStringLiteral("ODABLKODU"))->SetAsLargeInt(AOda);
  AQuery.Open();
}

} // namespace

// ---------------------------------------------------------------------------------------
// "Oda Ver (F8)"

void TK_RezKF::OdaVerExecute() {
  if (!G() || !D_Genel)
    return;
  // 1. A guest to give the room to.
  if (RezMus_Ds->Active() && Alan(RezMus_Ds, QStringLiteral("ADI_SOYADI"))->AsString().trimmed().isEmpty()) {
    Bilgi(QStringLiteral("Öncelikle Kişi Ekleyiniz !"), btnOdaVer);
    return;
  }
  // 2. Nothing chosen yet.
  YatakSecimNo = 0;
  SecilenBlKodu = 0;
  // The picker frees itself when it closes (its release is deferred); the card frees it at
  // once in every case, through a guard that knows whether it is still there.
  QPointer<TYatakSecF> Secici;
  struct TSon {
    QPointer<TYatakSecF> &Secici;
    TK_RezKF *Kart;
    ~TSon() {
      // 9. The picker goes; the stay is in edit and its charge recomputed.
      if (YatakSecF == Secici.data())
        YatakSecF = nullptr;
      delete Secici.data();
      try {
        if (!Duzenlemede(Kart->Rez_Ds))
          Kart->Rez_Ds->Edit();
        Kart->OdaUcretHesapla();
      } catch (const EAbort &) {
        // Refused (rights, dates), with its message.
      }
    }
  } Son{Secici, this};
  // 3. The picker with the stay's period, the stay's key and the guest.
  if (!YatakSecF)
    Genel::FormAcModal(YatakSecF, false);
  Secici = YatakSecF;
  if (!Secici)
    return;
  Secici->FGelisTarihi = std::floor(Alan(Rez_Ds, QStringLiteral("GELIS_TARIHI"))->AsDateTime());
  Secici->FGidisTarihi = std::floor(Alan(Rez_Ds, QStringLiteral("GIDIS_TARIHI"))->AsDateTime());
  Secici->FGelisSaat = TimeOf(Alan(Rez_Ds, QStringLiteral("GELIS_SAAT"))->AsDateTime());
  Secici->FGidisSaat = TimeOf(Alan(Rez_Ds, QStringLiteral("GIDIS_SAAT"))->AsDateTime());
  Secici->FRezerveID = RezKodu();
  // The room type asked for (a type that only names the stay's own rooms asks for nothing:
  // a guest of a stay across several rooms may go into a room of another type).
  const QString OdaTipi = IstenenOdaTipi();
  if (!OdaTipi.isEmpty())
    Secici->FOdaTipi = OdaTipi;
  const bool OdaVar = RezMus_Ds->Active() && !RezMus_Ds->IsEmpty() &&
                      Alan(RezMus_Ds, QStringLiteral("BLODAKODU"))->AsLargeInt() > 0;
  Secici->SeciliOdaNo = OdaVar ? Alan(RezMus_Ds, QStringLiteral("ODANO_STR"))->AsString() : QString();
  if (Secici->sLabelFX2)
    Secici->sLabelFX2->SetCaption(Cevir(QStringLiteral("Misafir : ")) +
                                  (RezMus_Ds->Active() ? Alan(RezMus_Ds, QStringLiteral("ADI_SOYADI"))->AsString()
                                                       : QString()));
  // 4. The choice.
  const int Sonuc = Secici->ShowModal();
  const qint64 Oda = qint64(SecilenBlKodu);
  const int Yatak = YatakSecimNo;
  if (Sonuc != mrOk || Yatak <= 0 || Oda <= 0 || !Secici || !RezMus_Ds->Active() ||
      Alan(RezMus_Ds, QStringLiteral("ADI_SOYADI"))->AsString().trimmed().isEmpty())
    return;
  // 5. Dates changed in the picker become the stay's (the date rule runs with them).
  const double Gelis = std::floor(Secici->FGelisTarihi);
  const double Gidis = std::floor(Secici->FGidisTarihi);
  if (Gelis != std::floor(Alan(Rez_Ds, QStringLiteral("GELIS_TARIHI"))->AsDateTime()) ||
      Gidis != std::floor(Alan(Rez_Ds, QStringLiteral("GIDIS_TARIHI"))->AsDateTime())) {
    DBDateGELIS_TARIHI->SetDate(Gelis);
    DBDateGIDIS_TARIHI->SetDate(Gidis);
    TarihDegisti();
  }
  // 6. The kind of the chosen bed.
  TDkAdQuery Q(nullptr);
  OdaOku(Q, Oda);
  const bool Cift = !Q.IsEmpty() && Q.FieldByName(QStringLiteral("YCESIT%1").arg(Yatak))->AsInteger() == 1;
  Q.Close();
  // 7. Within the stay a double bed takes two guests, a single bed one.
  int Ayni = 0;
  for (int I = 0; I < RezMus_Ds->RecordCount() && Ayni < 2; ++I)
    RezMus_Ds->ReadRow(I, [&] {
      if (Alan(RezMus_Ds, QStringLiteral("BLODAKODU"))->AsLargeInt() == Oda &&
          Alan(RezMus_Ds, QStringLiteral("YATAKTIP"))->AsInteger() == Yatak)
        ++Ayni;
    });
  if (Ayni >= (Cift ? 2 : 1)) {
    Bilgi(QStringLiteral("Seçtiğiniz yatak tipine ait kayıt mevcuttur.Tekrar Yatak Seçiniz!"), btnOdaVer);
    return;
  }
  // 8. The line gets the room, the bed and the room's block flag.
  try {
    RezMus_Ds->Edit();
    Alan(RezMus_Ds, QStringLiteral("BLODAKODU"))->SetAsLargeInt(Oda);
    Alan(RezMus_Ds, QStringLiteral("YATAKTIP"))->SetAsInteger(Yatak);
    Alan(RezMus_Ds, QStringLiteral("BLOKE"))->SetAsInteger(Genel::OdaBlokeAktifMi(QString::number(Oda)));
    RezMus_Ds->Post();
    // The room's price to start from and the charge, as the rack's new stay has them.
    OdaFiyatiAl(Oda);
  } catch (const EAbort &) {
    // Refused by the rights check, which told the user so.
  }
}

// ---------------------------------------------------------------------------------------
// The room charge

int TK_RezKF::MisafirSayisi() {
  if (!RezMus_Ds->Active())
    return 0;
  int N = 0;
  for (int I = 0; I < RezMus_Ds->RecordCount(); ++I)
    RezMus_Ds->ReadRow(I, [&] { ++N; });
  return N;
}

QList<qint64> TK_RezKF::SatirOdalari() {
  QList<qint64> Odalar;
  if (!RezMus_Ds->Active())
    return Odalar;
  TField *Oda = Alan(RezMus_Ds, QStringLiteral("BLODAKODU"));
  // The line being written counts with what it holds now.
  const bool Duzenleniyor = RezMus_Ds->State() == dsEdit;
  const int Guncel = RezMus_Ds->RecNo() - 1;
  for (int I = 0; I < RezMus_Ds->RecordCount(); ++I) {
    if (Duzenleniyor && I == Guncel)
      Odalar << Oda->AsLargeInt();
    else
      RezMus_Ds->ReadRow(I, [&] { Odalar << Oda->AsLargeInt(); });
  }
  if (RezMus_Ds->State() == dsInsert)
    Odalar << Oda->AsLargeInt();
  return Odalar;
}

namespace {

using TOdaKarti = TK_RezKF::TOdaKarti;

// The night price and the type of each room of AOdalar.
QHash<qint64, TOdaKarti> OdaKartlari(const QList<qint64> &AOdalar) {
  QHash<qint64, TOdaKarti> Kartlar;
  TDkAdQuery Q(nullptr);
  Q.SetConnection(D_Genel->Ana_DB);
  Q.SetTransaction(D_Genel->Ana_TR);
  Q.SQL()->SetText(QStringLiteral("SELECT COALESCE(FIYAT,0), ODA_TIP FROM ODA_KAYIT WHERE ODABLKODU=:ODABLKODU"));
  for (qint64 Oda : AOdalar) {
    if (Oda <= 0 || Kartlar.contains(Oda))
      continue;
    Q.ParamByName(QStringLiteral("ODABLKODU"))->SetAsLargeInt(Oda);
    Q.Open();
    TOdaKarti K;
    if (!Q.IsEmpty()) {
      K.Fiyat = Q.Fields()[0]->AsFloat();
      K.Tip = Q.Fields()[1]->AsString().trimmed();
    }
    Q.Close();
    Kartlar.insert(Oda, K);
  }
  return Kartlar;
}

// The distinct rooms of the lines, in their order.
QList<qint64> FarkliOdalar(const QList<qint64> &AOdalar) {
  QList<qint64> L;
  for (qint64 Oda : AOdalar)
    if (Oda > 0 && !L.contains(Oda))
      L << Oda;
  return L;
}

// The types of the rooms, in the rooms' order, joined as the stay keeps several ("A|B").
QString OdaTipleri(const QList<qint64> &AOdalar, const QHash<qint64, TOdaKarti> &AKartlar) {
  QStringList Tipler;
  for (qint64 Oda : FarkliOdalar(AOdalar)) {
    const QString T = AKartlar.value(Oda).Tip;
    if (!T.isEmpty() && !Tipler.contains(T))
      Tipler << T;
  }
  return Tipler.join(QLatin1Char('|'));
}

// Whether the stay's room type only names types of its own rooms (it asks for nothing more).
bool OdalariniAdlandirir(const QString &AOdaTipi, const QString &AOdaTipleri) {
  const QStringList Odalarin = AOdaTipleri.split(QLatin1Char('|'), Qt::SkipEmptyParts);
  for (const QString &T : AOdaTipi.split(QLatin1Char('|'), Qt::SkipEmptyParts))
    if (!Odalarin.contains(T.trimmed()))
      return false;
  return true;
}

} // namespace

QHash<qint64, TK_RezKF::TOdaKarti> TK_RezKF::OdaBilgileriniYaz(const QList<qint64> &AOdalar) {
  if (!RezDuzenleniyor())
    return {};
  const QList<qint64> Odalar = FarkliOdalar(AOdalar);
  if (Odalar.isEmpty())
    return {};
  // The stay's room is its first line's.
  TField *OdaKodu = Alan(Rez_Ds, QStringLiteral("ODAKODU"));
  if (OdaKodu->AsLargeInt() != Odalar.first())
    OdaKodu->SetAsLargeInt(Odalar.first());
  // A stay that asks for no other type takes the types of its rooms.
  const QHash<qint64, TOdaKarti> Kartlar = OdaKartlari(Odalar);
  const QString Tipler = OdaTipleri(Odalar, Kartlar);
  TField *OdaTipi = Alan(Rez_Ds, QStringLiteral("ODATIPI"));
  if (!Tipler.isEmpty() && OdaTipi->AsString().trimmed() != Tipler &&
      OdalariniAdlandirir(OdaTipi->AsString(), Tipler)) {
    OdaTipiDoldur();
    OdaTipi->SetAsString(Tipler);
  }
  return Kartlar;
}

QString TK_RezKF::IstenenOdaTipi() {
  const QString OdaTipi = Alan(Rez_Ds, QStringLiteral("ODATIPI"))->AsString().trimmed();
  if (OdaTipi.isEmpty() || !D_Genel)
    return OdaTipi;
  const QList<qint64> Odalar = SatirOdalari();
  return OdalariniAdlandirir(OdaTipi, OdaTipleri(Odalar, OdaKartlari(Odalar))) ? QString() : OdaTipi;
}

void TK_RezKF::OdaUcretHesapla() {
  // 1. Only a stay being written.
  if (!G() || !RezDuzenleniyor())
    return;
  // 2. Both dates are needed.
  const double Gelis = DBDateGELIS_TARIHI->Date();
  const double Gidis = DBDateGIDIS_TARIHI->Date();
  G()->MesajBilgiExit(!(Gelis > 0) || !(Gidis > 0), Cevir(QStringLiteral("Geliş ve Gidiş tarihleri boş geçilemez!")),
                      static_cast<std::uint16_t>(GenelMesajTipi), DBDateGELIS_TARIHI);
  // 3.-4. Nights: the same day counts one; a departure before the arrival none.
  const double Bas = std::floor(Gelis);
  const double Bit = std::floor(Gidis);
  G()->MesajBilgiExit(Bit < Bas, Cevir(QStringLiteral("Geliş Tarihi Gidiş Tarihinden Küçük Olamaz")),
                      static_cast<std::uint16_t>(GenelMesajTipi), DBDateGIDIS_TARIHI);
  const double Gece = Bit == Bas ? 1 : Bit - Bas;
  // The stay in edit; its room and room type follow its guest lines.
  if (!RezDuzenleniyor())
    Rez_Ds->Edit();
  const QList<qint64> Odalar = SatirOdalari();
  QHash<qint64, TOdaKarti> Kartlar = OdaBilgileriniYaz(Odalar);
  // 6. Persons: the guest lines when the per-person box is ticked (which may be none). The
  // box, not its field: a click is written to the field only when the box is left.
  const bool KisiBasi = DBCheckUCRET_TUR->Checked();
  const int Kisi = KisiBasi && RezMus_Ds->Active() ? int(Odalar.size()) : 1;
  // With the room cards' prices each guest line's room is paid at its own price: every
  // room of the stay once a night, or every guest at his room's price when the charge is
  // per person (a line without a room at the stay's room). The night price is what the
  // stay's rooms or guests cost together; the total keeps its value without a price.
  if (AyarInt("REZUCHESAPLA") == 1) {
    const qint64 RezOdasi = Alan(Rez_Ds, QStringLiteral("ODAKODU"))->AsLargeInt();
    const QList<qint64> Farkli = FarkliOdalar(Odalar);
    // The lines' rooms were read with the stay's room and type; the stay's own room is read
    // when no line names it.
    if (RezOdasi > 0 && !Kartlar.contains(RezOdasi))
      Kartlar.insert(RezOdasi, OdaKartlari({RezOdasi}).value(RezOdasi));
    double Gecelik = 0;
    if (Farkli.isEmpty()) {
      Gecelik = Kartlar.value(RezOdasi).Fiyat * Kisi;
    } else if (KisiBasi) {
      for (qint64 Oda : Odalar)
        Gecelik += Kartlar.value(Oda > 0 ? Oda : RezOdasi).Fiyat;
    } else {
      for (qint64 Oda : Farkli)
        Gecelik += Kartlar.value(Oda).Fiyat;
    }
    if (Gecelik > 0)
      Alan(Rez_Ds, QStringLiteral("UCRET"))->SetAsFloat(Gecelik * Gece);
    Alan(Rez_Ds, QStringLiteral("GUNLUKUCRET"))->SetAsFloat(Gecelik);
    return;
  }
  // The night price typed: the stay's, for each person when the charge is per person.
  const double Fiyat = DBCalcGUNLUKUCRET->Value();
  if (Fiyat > 0)
    Alan(Rez_Ds, QStringLiteral("UCRET"))->SetAsFloat(Fiyat * Gece * Kisi);
}

void TK_RezKF::OdaFiyatiAl(qint64 AOda) {
  if (!G() || !D_Genel || AOda <= 0 || !RezDuzenleniyor())
    return;
  // The room the line was given is the stay's when it has none yet (the first line's room
  // follows with the charge, as does the type).
  if (Alan(Rez_Ds, QStringLiteral("ODAKODU"))->AsLargeInt() <= 0)
    Alan(Rez_Ds, QStringLiteral("ODAKODU"))->SetAsLargeInt(AOda);
  // A typed night price starts from the room's price.
  if (AyarInt("REZUCHESAPLA") != 1 && !(Alan(Rez_Ds, QStringLiteral("GUNLUKUCRET"))->AsFloat() > 0))
    Alan(Rez_Ds, QStringLiteral("GUNLUKUCRET"))->SetAsFloat(OdaKartlari({AOda}).value(AOda).Fiyat);
  OdaUcretHesapla();
}

void TK_RezKF::TarihDegisti() {
  // The rule writes the dates back, which shows them in the edits again: once is enough.
  if (FTarihKurali || !RezDuzenleniyor())
    return;
  const double Gelis = DBDateGELIS_TARIHI->Date();
  const double Gidis = DBDateGIDIS_TARIHI->Date();
  if (!(Gelis > 0) || !(Gidis > 0) || std::floor(Gelis) > std::floor(Gidis))
    return;
  FTarihKurali = true;
  struct TBitir {
    bool &Bayrak;
    ~TBitir() { Bayrak = false; }
  } Bitir{FTarihKurali};
  // The dates without their times; the length follows from them (computed field).
  Alan(Rez_Ds, QStringLiteral("GELIS_TARIHI"))->SetAsDateTime(std::floor(Gelis));
  Alan(Rez_Ds, QStringLiteral("GIDIS_TARIHI"))->SetAsDateTime(std::floor(Gidis));
  // A computed field tells its controls nothing of its own: the length shown follows.
  Rez_Ds->DataEvent(deFieldChange, Alan(Rez_Ds, QStringLiteral("TOPLAM_SURE")));
  OdaUcretHesapla();
}

void TK_RezKF::GunlukUcretDegisti() {
  // Only what the user types: the program's own writes leave the total alone.
  if (!DBCalcGUNLUKUCRET->Focused() || !RezDuzenleniyor())
    return;
  if (DBCalcGUNLUKUCRET->Value() > 0) {
    OdaUcretHesapla();
  } else {
    Alan(Rez_Ds, QStringLiteral("UCRET"))->SetAsFloat(0);
  }
}

// ---------------------------------------------------------------------------------------
// The room owner's bed for a guest added later

bool TK_RezKF::OdaSahibininOdaBul(double &BlOda, int &YatakTip) {
  if (!D_Genel || !RezMus_Ds->Active())
    return false;
  // The room asked for, by its number.
  QString OdaNo;
  if (BlOda > 0) {
    TDkAdQuery Q(nullptr);
    OdaOku(Q, qint64(BlOda));
    if (!Q.IsEmpty())
      OdaNo = Q.FieldByName(QStringLiteral("ODANO"))->AsString().trimmed();
  }
  // Only a stay with a room owner.
  bool Sahip = false;
  for (int I = 0; I < RezMus_Ds->RecordCount() && !Sahip; ++I)
    RezMus_Ds->ReadRow(I, [&] { Sahip = Alan(RezMus_Ds, QStringLiteral("ODASAHIBI"))->AsInteger() == 1; });
  if (!Sahip || OdaNo.isEmpty())
    return false;
  // The room's row in the list of a bed picker that is not shown. Its list is filled
  // only when it is shown, so nothing is found and neither value changes; a filled list
  // gives the first bed that is neither taken nor missing.
  bool Bulundu = false;
  QPointer<TYatakSecF> Secici;
  TYatakSecF *Onceki = YatakSecF;
  YatakSecF = nullptr;
  try {
    Genel::FormAcModal(YatakSecF, false);
    Secici = YatakSecF;
    YatakSecF = Onceki;
    TDkMemoryData *Liste = Secici ? Secici->RxMemoryData1 : nullptr;
    if (Liste && Liste->Active())
      for (int I = 0; I < Liste->RecordCount() && !Bulundu; ++I)
        Liste->ReadRow(I, [&] {
          if (Liste->FieldByName(QStringLiteral("ODANOSTR"))->AsString().trimmed() != OdaNo)
            return;
          for (int Y = 1; Y <= 10 && !Bulundu; ++Y) {
            const QString Durum = Liste->FieldByName(QStringLiteral("Y%1").arg(Y))->AsString().trimmed();
            if (Durum != QLatin1String("Dolu") && Durum != QLatin1String("Yok")) {
              YatakTip = Y;
              BlOda = Liste->FieldByName(QStringLiteral("ODANO"))->AsFloat();
              Bulundu = true;
            }
          }
        });
  } catch (...) {
    YatakSecF = Onceki;
    delete Secici.data();
    throw;
  }
  delete Secici.data();
  return Bulundu;
}
