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
  const QString OdaTipi = Alan(Rez_Ds, QStringLiteral("ODATIPI"))->AsString();
  if (!OdaTipi.trimmed().isEmpty())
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
  // 5. The stay in edit.
  if (!RezDuzenleniyor())
    Rez_Ds->Edit();
  // 6. Persons: the guest lines when the per-person box is ticked (which may be none). The
  // box, not its field: a click is written to the field only when the box is left.
  const bool KisiBasi = DBCheckUCRET_TUR->Checked();
  const int Kisi = KisiBasi && RezMus_Ds->Active() ? MisafirSayisi() : 1;
  // 7. The night price: the room card's, or the one typed.
  const bool OdadanFiyat = AyarInt("REZUCHESAPLA") == 1;
  double Fiyat = 0;
  if (OdadanFiyat) {
    const qint64 Oda = Alan(Rez_Ds, QStringLiteral("ODAKODU"))->AsLargeInt();
    if (Oda > 0) {
      TDkAdQuery Q(nullptr);
      Q.SetConnection(D_Genel->Ana_DB);
      Q.SetTransaction(D_Genel->Ana_TR);
      Q.SQL()->SetText(QStringLiteral("SELECT COALESCE(FIYAT,0) FROM ODA_KAYIT WHERE ODABLKODU=:ODABLKODU"));
      Q.ParamByName(QStringLiteral("ODABLKODU"))->SetAsLargeInt(Oda);
      Q.Open();
      if (!Q.IsEmpty())
        Fiyat = Q.Fields()[0]->AsFloat();
    }
  } else {
    Fiyat = DBCalcGUNLUKUCRET->Value();
  }
  // 8.-9. The total (kept without a price) and the night price of the room card.
  if (Fiyat > 0)
    Alan(Rez_Ds, QStringLiteral("UCRET"))->SetAsFloat(Fiyat * Gece * Kisi);
  if (OdadanFiyat)
    Alan(Rez_Ds, QStringLiteral("GUNLUKUCRET"))->SetAsFloat(Fiyat * Kisi);
}

void TK_RezKF::OdaFiyatiAl(qint64 AOda) {
  if (!G() || !D_Genel || AOda <= 0 || !RezDuzenleniyor())
    return;
  TDkAdQuery Q(nullptr);
  Q.SetConnection(D_Genel->Ana_DB);
  Q.SetTransaction(D_Genel->Ana_TR);
  Q.SQL()->SetText(QStringLiteral("SELECT ODA_TIP, COALESCE(FIYAT,0) FROM ODA_KAYIT WHERE ODABLKODU=:ODABLKODU"));
  Q.ParamByName(QStringLiteral("ODABLKODU"))->SetAsLargeInt(AOda);
  Q.Open();
  if (Q.IsEmpty())
    return;
  const QString Tip = Q.Fields()[0]->AsString().trimmed();
  const double Fiyat = Q.Fields()[1]->AsFloat();
  Q.Close();
  // The type as one of the list's entries.
  if (!Tip.isEmpty() && Alan(Rez_Ds, QStringLiteral("ODATIPI"))->AsString().trimmed().isEmpty()) {
    OdaTipiDoldur();
    Alan(Rez_Ds, QStringLiteral("ODATIPI"))->SetAsString(Tip);
  }
  // The stay's room is its first line's (as the line's save makes it).
  Alan(Rez_Ds, QStringLiteral("ODAKODU"))->SetAsLargeInt(AOda);
  if (AyarInt("REZUCHESAPLA") != 1 && !(Alan(Rez_Ds, QStringLiteral("GUNLUKUCRET"))->AsFloat() > 0))
    Alan(Rez_Ds, QStringLiteral("GUNLUKUCRET"))->SetAsFloat(Fiyat);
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
