#include "misafira/accounting/MuhasebeKurallariU.h"

#include "dklib/core/data/DkAdConnectionU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/general/DkGenelU.h"
#include "misafira/frontoffice/A_CariAraU.h"
#include "misafira/frontoffice/K_RezKU.h"
#include "misafira/shell/GenelU.h"
#include "misafira/shell/MuhasebeKodlariU.h"
#include "platform/db/Fields.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"

#include <algorithm>

using namespace DkGenel;

namespace {

TField *Alan(TDataSet *ADataSet, const char *AName) { return ADataSet->FieldByName(QString::fromLatin1(AName)); }

int Tur(TDataSet *ADataSet) { return Alan(ADataSet, "ISLEM_TURU")->AsInteger(); }

// A text into a column, cut to the column's width.
void MetinYaz(TField *AField, const QString &AText) {
  AField->SetAsString(AField->Size > 0 ? AText.left(AField->Size) : AText);
}

// A value into a column as it is (a text cut to the column's width).
void DegerYaz(TField *AHedef, const TField *AKaynak) {
  if (AKaynak->IsNull())
    AHedef->Clear();
  else if (AHedef->DataType() == ftString || AHedef->DataType() == ftWideString)
    MetinYaz(AHedef, AKaynak->AsString());
  else
    AHedef->SetValue(AKaynak->Value());
}

TADTransaction *IslemiOf(TD_Genel &ADM, TDataSet *ADataSet) {
  auto *Q = dynamic_cast<TADQuery *>(ADataSet);
  return Q && Q->Transaction() ? Q->Transaction() : ADM.Ana_TR;
}

// The movement's own bank row: written from the movement (KARTTIPI 0) and not the row of a
// bank-cash transfer (BLCRKODU -1), whose BLCHRKODU holds a cash row's key of another series.
const QString CBankaSatiri = QStringLiteral("BLCHRKODU=:PARAM1 AND KARTTIPI=0 AND COALESCE(BLCRKODU,0)<>-1");

TMuhasebeKurallariA *&Kayitli() {
  static TMuhasebeKurallariA *K = nullptr;
  return K;
}

} // namespace

TMuhasebeKurallariA *MuhasebeKurallari() { return Kayitli(); }

TMuhasebeKurallariA::TMuhasebeKurallariA() {
  CariSec = [] {
    SecilenBlKodu = 0;
    std::unique_ptr<TA_CariAraF> F(new TA_CariAraF(nullptr));
    F->ShowModal();
    const qint64 Kod = static_cast<qint64>(SecilenBlKodu);
    SecilenBlKodu = 0;
    return Kod;
  };
  if (!Kayitli())
    Kayitli() = this;
}

TMuhasebeKurallariA::~TMuhasebeKurallariA() {
  if (Kayitli() == this)
    Kayitli() = nullptr;
}

void TMuhasebeKurallariA::Calistir(TD_Genel &ADM, TDataSet *ADataSet, const QString &ASql,
                                   const QVariantList &AParams) {
  if (!FKomut)
    FKomut = std::make_unique<TDkAdQuery>(nullptr);
  FKomut->Close();
  FKomut->SetConnection(ADM.Ana_DB);
  FKomut->SetTransaction(IslemiOf(ADM, ADataSet));
  FKomut->SQL()->SetText(ASql);
  for (int I = 0; I < AParams.size(); ++I)
    FKomut->Params().Items(I)->SetValue(AParams.at(I));
  FKomut->ExecSQL();
}

// ---------------------------------------------------------------------------------------
// The side rows of a movement

void TMuhasebeKurallariA::BankaHrEkle(TD_Genel &ADM, bool Sil, TDataSet *DS) {
  TD_Genel::TMuhasebeIslemi Islem(ADM);
  const qint64 Kod = Alan(DS, "BLKODU")->AsLargeInt();
  const int IslemTuru = Tur(DS);
  if (Sil) {
    if (IslemTuru == 2 || IslemTuru == 8)
      Calistir(ADM, DS, QStringLiteral("DELETE FROM BANKAHR WHERE ") + CBankaSatiri, {Kod});
    return;
  }
  // 1. Without a bank nothing is written, and a row written before stays as it is.
  if (Alan(DS, "BLBNKODU")->AsLargeInt() <= 0)
    return;
  // 2. The movement's bank row, in the movement's transaction.
  TDkAdQuery *B = ADM.BankaHr_Ds;
  const QString Metin = B->SQL()->Text();
  B->Close();
  B->SetTransaction(IslemiOf(ADM, DS));
  struct TGeriKoy {
    TD_Genel &DM;
    TDkAdQuery *B;
    QString Metin;
    ~TGeriKoy() {
      B->Close();
      B->SQL()->SetText(Metin);
      B->SetTransaction(DM.Ana_TR);
    }
  } GeriKoy{ADM, B, Metin};
  B->SQL()->SetText(QStringLiteral("SELECT * FROM BANKAHR WHERE ") + CBankaSatiri + QStringLiteral(" ORDER BY BLKODU"));
  B->ParamByName(QStringLiteral("PARAM1"))->SetAsLargeInt(Kod);
  B->Open();
  // 3. Only a Dekont or a Pos has one.
  if (IslemTuru != 2 && IslemTuru != 8)
    return;
  if (B->IsEmpty())
    B->Append();
  else
    B->Edit();
  const auto Yaz = [&](const char *AHedef, const char *AKaynak) { DegerYaz(Alan(B, AHedef), Alan(DS, AKaynak)); };
  Alan(B, "BLCHRKODU")->SetAsLargeInt(Kod);
  Yaz("BLCRKODU", "BLCRKODU");
  Yaz("BLBNKODU", "BLBNKODU");
  Yaz("BLHSKODU", "BLBNHSKODU");
  Yaz("TARIHI", "KAYIT_TARIHI");
  Yaz("VADESI", "VADE_TARIHI");
  const double Alacak = Alan(DS, "ALACAK")->AsFloat();
  if (IslemTuru == 8) {
    const double Provizyon = Alan(DS, "PROVIZYON_TUTARI")->AsFloat();
    Alan(B, "ISLEM_TURU")->SetAsInteger(8);
    Yaz("PROVIZYON_TUTARI", "PROVIZYON_TUTARI");
    Alan(B, "TUTAR_BORC")->SetAsFloat(Provizyon > 0 ? Alacak - Provizyon : Alacak);
    Yaz("POS_TANIMI", "POS_DETAY");
    Alan(B, "TUTAR_ALACAK")->SetAsFloat(0);
  } else {
    Alan(B, "ISLEM_TURU")->SetAsInteger(4);
    Alan(B, "TUTAR_BORC")->SetAsFloat(Alacak);
    Alan(B, "TUTAR_ALACAK")->SetAsFloat(Alan(DS, "BORC")->AsFloat());
  }
  Alan(B, "SAATI")->SetAsDateTime(Time());
  Alan(B, "KARTTIPI")->SetAsInteger(0);
  Alan(B, "ISLEM_TUTARI")->SetAsFloat(Alacak);
  Yaz("OZEL_KODU", "OZEL_KODU");
  Yaz("EVRAK_NO", "EVRAK_NO");
  B->Post();
}

void TMuhasebeKurallariA::KasaHareketEkle(TD_Genel &ADM, TDataSet *DS, qint64 BlChKodu,
                                          const QStringList &KasaAlanlari, const QStringList &CariAlanlari) {
  TD_Genel::TMuhasebeIslemi Islem(ADM);
  // 1. The movement's cash rows.
  TDkAdQuery *K = ADM.KasaHrE_Ds;
  const QString Metin = K->SQL()->Text();
  K->Close();
  K->SetTransaction(IslemiOf(ADM, DS));
  struct TGeriKoy {
    TD_Genel &DM;
    TDkAdQuery *K;
    QString Metin;
    ~TGeriKoy() {
      K->Close();
      K->SQL()->SetText(Metin);
      K->SetTransaction(DM.Ana_TR);
    }
  } GeriKoy{ADM, K, Metin};
  K->SQL()->SetText(QStringLiteral("SELECT * FROM KASAHR WHERE BLCHKODU=:PARAM1 ORDER BY BLKODU"));
  K->ParamByName(QStringLiteral("PARAM1"))->SetAsLargeInt(BlChKodu);
  K->Open();
  // 2.-4. A Nakit keeps one row with the movement's values; anything else none.
  if (KasaAlanlari.isEmpty() || CariAlanlari.isEmpty() || Tur(DS) != 1) {
    if (!K->IsEmpty())
      K->Delete();
    return;
  }
  if (K->IsEmpty())
    K->Append();
  else
    K->Edit();
  for (int I = 0; I < std::min(KasaAlanlari.size(), CariAlanlari.size()); ++I)
    DegerYaz(K->FieldByName(KasaAlanlari.at(I)), DS->FieldByName(CariAlanlari.at(I)));
  K->Post();
}

// ---------------------------------------------------------------------------------------
// Save and delete of the module's movements

void TMuhasebeKurallariA::CariHrEnt_DsBeforePost(TD_Genel &ADM, TDataSet *DS) {
  TD_Genel::TMuhasebeIslemi Islem(ADM);
  // 1.-4. Key, due date, account and document number.
  TField *Kod = Alan(DS, "BLKODU");
  if (Kod->IsNull())
    Kod->SetAsLargeInt(ADM.IslemKodu(QStringLiteral("CARIHR_GEN")));
  if (Alan(DS, "VADE_TARIHI")->IsNull())
    Alan(DS, "VADE_TARIHI")->SetValue(Alan(DS, "KAYIT_TARIHI")->Value());
  if (Alan(DS, "BLCRKODU")->IsNull())
    Alan(DS, "BLCRKODU")->SetAsLargeInt(0);
  if (Trim(Alan(DS, "EVRAK_NO")->AsString()).isEmpty())
    Alan(DS, "EVRAK_NO")->SetAsString(MuhasebeKodlari::CariHrEvrakNo(Kod->AsLargeInt()));
  // 5. The commission of a Pos from its plan.
  const QString Plan = Alan(DS, "POS_DETAY")->AsString();
  if (Tur(DS) == 8 && !Plan.isEmpty()) {
    TDkAdQuery *P = ADM.Pos_Q;
    P->Close();
    P->SQL()->SetText(QStringLiteral("SELECT VADEORANI FROM BANKA_POS_DETAY WHERE TANIMI=:TANIMI ORDER BY BLKODU"));
    P->ParamByName(QStringLiteral("TANIMI"))->SetAsString(Plan);
    P->Open();
    const double Oran = P->IsEmpty() ? 0 : P->Fields()[0]->AsFloat();
    P->Close();
    if (Oran > 0) {
      const double Tutar = std::max(Alan(DS, "ALACAK")->AsFloat(), Alan(DS, "BORC")->AsFloat());
      Alan(DS, "PROVIZYON_TUTARI")
          ->SetAsFloat(double(TDkGenelCmp::SayiYuvarla(Tutar / 100 * Oran, TutarHassasiyeti, sydOtomatik)));
    }
  }
  // 6.-8. The bank row, the bank row of a kind that has none, the cash row.
  BankaHrEkle(ADM, false, DS);
  if (Tur(DS) != 2 && Tur(DS) != 8)
    Calistir(ADM, DS, QStringLiteral("DELETE FROM BANKAHR WHERE ") + CBankaSatiri, {Kod->AsLargeInt()});
  KasaHareketEkle(ADM, DS, Kod->AsLargeInt(), TD_Genel::KasaAlanlari(), TD_Genel::CariAlanlari());
}

void TMuhasebeKurallariA::CariHrEnt_DsBeforeDelete(TD_Genel &ADM, TDataSet *DS) {
  TD_Genel::TMuhasebeIslemi Islem(ADM);
  // 1. The cash row and 2. the bank row go.
  KasaHareketEkle(ADM, DS, Alan(DS, "BLKODU")->AsLargeInt(), {}, {});
  BankaHrEkle(ADM, true, DS);
  // 3. The delete log, written with the delete.
  const double Borc = Alan(DS, "BORC")->AsFloat();
  const QString Tutar = Borc > 0 ? QStringLiteral(" Borç Tutarı : ") + FormatFloat(TutarFormati, Borc)
                                 : QStringLiteral(" Alacak Tutarı : ") +
                                       FormatFloat(TutarFormati, Alan(DS, "ALACAK")->AsFloat());
  Genel::SilmeLoguYaz(DS, QStringLiteral("CARIHR"), QStringLiteral("CARIHR"), Alan(DS, "EVRAK_NO")->AsString(),
                      QStringLiteral("Islem Tarihi : ") + Alan(DS, "KAYIT_TARIHI")->AsString() + QStringLiteral(" ") +
                          Tutar + QStringLiteral(" ") + Alan(DS, "ACIKLAMA1")->AsString());
}

// ---------------------------------------------------------------------------------------
// The cheque and note postings

bool TMuhasebeKurallariA::EntegrasyonAyarla(TD_Genel &, TDataSet *, TDataSet *) { return true; }

// ---------------------------------------------------------------------------------------
// The guest's current account

void TMuhasebeKurallariA::CariKartiOlustur(TD_Genel &ADM, qint64 BlMuskodu) {
  TDkZenvaraGenelCmp *G = gDkZenvaraGenel;
  // 1. The guest. 2. None: the message and a silent abort.
  TDkAdQuery *M = ADM.Genel_Q;
  M->Close();
  M->SQL()->SetText(QStringLiteral("SELECT * FROM MUSTERI WHERE BLKODU=:BLKODU"));
  M->ParamByName(QStringLiteral("BLKODU"))->SetAsLargeInt(BlMuskodu);
  M->Open();
  if (BlMuskodu <= 0) {
    M->Close();
    G->MesajBilgiB(G->_(QStringLiteral("Aktarım yapılacak musteri kaydı bulunamamıştır.")));
    Abort();
  }
  // 3. The guest's account, when it has one.
  qint64 CariKodu = -1;
  {
    TDkAdQuery *C = ADM.Genel_Q2;
    C->Close();
    C->SQL()->SetText(QStringLiteral("SELECT BLKODU FROM CARI WHERE FLAG=1 AND BLMUSKODU=:BLMUSKODU ORDER BY BLKODU"));
    C->ParamByName(QStringLiteral("BLMUSKODU"))->SetAsLargeInt(BlMuskodu);
    C->Open();
    if (!C->IsEmpty() && !C->Fields()[0]->IsNull())
      CariKodu = C->Fields()[0]->AsLargeInt();
    C->Close();
  }
  const bool Yeni = CariKodu < 1;

  // 4. The columns from the guest card.
  QList<QPair<QString, QVariant>> Sutunlar;
  const auto Ekle = [&](const char *ASutun, const QVariant &AValue) {
    Sutunlar.append({QString::fromLatin1(ASutun), AValue});
  };
  const auto Kopya = [&](const char *ASutun, const char *AKaynak) {
    TField *F = Alan(M, AKaynak);
    Ekle(ASutun, F->IsNull() ? QVariant() : QVariant(F->Value()));
  };
  const auto Metin = [&](const char *AName) { return Alan(M, AName)->AsString(); };
  if (Yeni)
    Ekle("BLKODU", ADM.IslemKodu(QStringLiteral("CARI_GEN")));
  Ekle("FLAG", 1);
  Ekle("BLMUSKODU", BlMuskodu);
  Kopya("ADI", "ADI");
  Kopya("SOYADI", "SOYADI");
  Ekle("CINSIYET", Alan(M, "CINSIYET")->AsInteger() == 1 ? 0 : 1);
  Kopya("UNVANI", "TICARI_UNVAN");
  for (const char *S : {"VERGI_DR", "VERGI_NO", "TEL1", "TEL2", "EVTEL", "CEPTEL1", "CEPTEL2", "FAX", "EMAIL",
                        "OZEL_KOD1", "OZEL_KOD2", "OZEL_KOD3"})
    Kopya(S, S);
  Kopya("IL", "N_IL");
  Kopya("ILCE", "N_ILCE");
  for (const char *S : {"N_BABAADI", "N_ANAADI", "N_DOGUMYERI", "N_DOGTAR", "N_MEDENIHAL", "N_DINI", "N_IL", "N_ILCE",
                        "N_MAHKOY", "N_CILT", "N_AILESIRA", "N_SIRANO", "N_VERYER", "N_VERNEDEN", "N_VERTAR"})
    Kopya(S, S);
  Kopya("N_TCNO", "N_TCKIMLIKNO");
  Kopya("N_SERI", "SERINO");
  QString Ulke;
  Genel::UlkeAdiBul(Metin("UYRUGU"), Ulke);
  Ekle("ULKESI", Ulke);
  Ekle("KAYDEDEN", G->LoginUserName);
  Ekle("KAYIT_TARIHI", QVariant(DateTimeToQDate(G->ServerDate)));

  // 5. A new account's e-document kind.
  if (Yeni) {
    if (!ADM.Ayar_Ds->Active())
      ADM.Ayar_Ds->Open();
    const bool EFatura = ADM.Ayar_Ds->FieldByName(QStringLiteral("EFATURA_KULLAN"))->AsInteger() == 1;
    const bool EArsiv = ADM.Ayar_Ds->FieldByName(QStringLiteral("EARSIV_KULLAN"))->AsInteger() == 1;
    if (EFatura) {
      Variant Senaryo, GondTipi;
      TDkAdQuery *A = ADM.Genel_Q2;
      A->Close();
      A->SQL()->SetText(QStringLiteral("SELECT CARI_SENARYO, CARI_GOND_TIPI FROM EFATURA_AYAR ORDER BY BLKODU"));
      A->Open();
      if (!A->IsEmpty()) {
        Senaryo = A->Fields()[0]->Value();
        GondTipi = A->Fields()[1]->Value();
      }
      A->Close();
      // (the checks use the module's general query, which holds the guest)
      const QString VergiNo = Trim(Metin("VERGI_NO"));
      const QString TcNo = Metin("N_TCKIMLIKNO");
      M->Close();
      const bool Kayitli = Genel::EFaturaMukellefKontrol(false, VergiNo, true, false) ||
                           Genel::EFaturaMukellefKontrol(false, TcNo, true, false);
      if (!VergiNo.isEmpty() && Kayitli) {
        Ekle("EFATURA_KULLAN", 1);
        Ekle("EFATURA_SENARYO", 1);
        Ekle("EFATURA_GONDTIPI", 1);
        if (!K_RezKF)
          G->MesajBilgi(G->_(QStringLiteral("Dikkat : Bu cari e-Fatura kullanıcısıdır ve otomatik olarak e-Fatura "
                                            "kullanıcısı olarak ayarlandı.")),
                        1);
      } else {
        const int Kullan = EArsiv ? 2 : 0;
        Ekle("EFATURA_KULLAN", Kullan);
        Ekle("EFATURA_SENARYO", Kullan == 2 ? QVariant(1) : QVariant(Senaryo));
        Ekle("EFATURA_GONDTIPI", EArsiv ? QVariant(GondTipi) : QVariant(0));
      }
      Ekle("EFATURA_HESAP", 1);
    }
  }

  // 6. One statement with the values as parameters, committed. An existing account is the
  // row found in step 3, and its code is written only while it is empty or the guest's own.
  const QString Kod = QStringLiteral("M") + QString::number(BlMuskodu);
  QStringList Adlar, Yerler;
  QVariantList Degerler;
  for (const auto &[Ad, Deger] : std::as_const(Sutunlar)) {
    Adlar << Ad;
    Yerler << QStringLiteral("?");
    Degerler << Deger;
  }
  QString Sql;
  if (Yeni) {
    Adlar << QStringLiteral("CARIKODU");
    Yerler << QStringLiteral("?");
    Degerler << Kod;
    Sql = QStringLiteral("INSERT INTO CARI (%1) VALUES (%2)").arg(Adlar.join(QLatin1Char(',')), Yerler.join(QLatin1Char(',')));
  } else {
    QStringList Atamalar;
    for (const QString &Ad : std::as_const(Adlar))
      Atamalar << Ad + QStringLiteral("=?");
    Atamalar << QStringLiteral("CARIKODU=CASE WHEN CARIKODU IS NULL OR TRIM(CARIKODU)='' OR CARIKODU=CAST(? AS "
                               "VARCHAR(30)) THEN CAST(? AS VARCHAR(30)) ELSE CARIKODU END");
    Degerler << Kod << Kod << CariKodu;
    Sql = QStringLiteral("UPDATE CARI SET %1 WHERE BLKODU=?").arg(Atamalar.join(QLatin1Char(',')));
  }
  try {
    ADM.Ana_DB->ExecSQL(Sql, Degerler);
    G->TrsCommit(ADM.Ana_DB);
  } catch (...) {
    G->TrsRollBack(ADM.Ana_DB);
    throw;
  }
}
