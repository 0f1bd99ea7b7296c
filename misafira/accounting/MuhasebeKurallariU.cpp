/*
 * Writes the rows that follow from an account movement, from a cheque or note, or from a guest.
 * Posting a movement completes its key and defaults, then brings its bank and cash rows in line
 * with its kind, all in the movement's transaction; deleting it removes them and logs.
 * EntegrasyonAyarla compares a document's stored and entered state and lets TCekSenetKurali add
 * movements, cash rows and history. CariKartiOlustur stands apart: it builds an account from a
 * guest card and commits by itself. The work goes through datasets shared by the whole module, so
 * a step must not rely on what one held before.
 */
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
  // A Size of 0 or less gives no width to cut to and the text goes in whole. With a width of 3,
  // "ABCDE" is stored as "ABC", so a long note does not fail the post.
  AField->SetAsString(AField->Size > 0 ? AText.left(AField->Size) : AText);
}

// A value into a column as it is (a text cut to the column's width).
void DegerYaz(TField *AHedef, const TField *AKaynak) {
  // A null stays null instead of turning into an empty text or a 0.
  if (AKaynak->IsNull())
    AHedef->Clear();
  else if (AHedef->DataType() == ftString || AHedef->DataType() == ftWideString)
    MetinYaz(AHedef, AKaynak->AsString());
  else
    AHedef->SetValue(AKaynak->Value());
}

// Side rows have to succeed or fail together with the record that causes them, so they run on its
// transaction. A dataset that is no TADQuery, or has no transaction of its own, falls back to
// Ana_TR.
TADTransaction *IslemiOf(TD_Genel &ADM, TDataSet *ADataSet) {
  auto *Q = dynamic_cast<TADQuery *>(ADataSet);
  return Q && Q->Transaction() ? Q->Transaction() : ADM.Ana_TR;
}

// The movement's own bank row: written from the movement (KARTTIPI 0) and not the row of a
// bank-cash transfer (BLCRKODU -1), whose BLCHRKODU holds a cash row's key of another series.
const QString CBankaSatiri = QStringLiteral("BLCHRKODU=:PARAM1 AND KARTTIPI=0 AND COALESCE(BLCRKODU,0)<>-1");

// States 11 and 21 are the two that the history texts below call the portfolio.
bool In1121(int ADurum) { return ADurum == 11 || ADurum == 21; }

// A dataset's text, set only when it is another (setting it drops the prepared statement).
void MetniKoy(TDkAdQuery *AQuery, const QString &ASql) {
  if (AQuery->SqlText() != ASql)
    AQuery->SQL()->SetText(ASql);
}

// The column DEGER of the first row of a rules' query on the transaction of ADataSet, with
// one parameter; an invalid value when there is no row (a null value is null).
QVariant IlkDeger(TD_Genel &ADM, TDataSet *ADataSet, const QString &ASql, const QVariant &AParam) {
  TDkAdQuery *Q = ADM.KuralSorgusu(ASql);
  Q->SetTransaction(IslemiOf(ADM, ADataSet));
  Q->Params().Items(0)->SetValue(AParam);
  TParam *Deger = Q->FindParam(QStringLiteral("DEGER"));
  // The parameter receives the column of the same name. It is cleared first so that a value left
  // from an earlier run cannot pass for this run's answer when no row is found.
  if (Deger)
    Deger->Clear();
  Q->ExecSQL();
  Deger = Q->FindParam(QStringLiteral("DEGER"));
  return Deger && !Deger->IsNull() ? Deger->Value() : QVariant();
}

// Whether a cash row stands for the movement BlChKodu.
bool KasaSatiriVar(TD_Genel &ADM, TDataSet *ADataSet, qint64 ABlChKodu) {
  return IlkDeger(ADM, ADataSet, QStringLiteral("SELECT FIRST 1 BLKODU AS DEGER FROM KASAHR WHERE BLCHKODU=:PARAM1"),
                  ABlChKodu)
      .isValid();
}

} // namespace

TMuhasebeKurallariA::TMuhasebeKurallariA() {
  // The dialog's choice comes back through the global SecilenBlKodu. It is zeroed before the
  // dialog, or closing without a choice would return the previous one, and again afterwards so
  // that a later reader does not take this one. A result of 0 means that nothing was chosen.
  CariSec = [] {
    SecilenBlKodu = 0;
    std::unique_ptr<TA_CariAraF> F(new TA_CariAraF(nullptr));
    F->ShowModal();
    const qint64 Kod = static_cast<qint64>(SecilenBlKodu);
    SecilenBlKodu = 0;
    return Kod;
  };
}

TMuhasebeKurallariA::~TMuhasebeKurallariA() = default;

void TMuhasebeKurallariA::Calistir(TD_Genel &ADM, TDataSet *ADataSet, const QString &ASql,
                                   const QVariantList &AParams) {
  // Values are bound by position, so AParams must follow the order of the parameters in ASql.
  TDkAdQuery *Q = ADM.KuralSorgusu(ASql);
  Q->SetTransaction(IslemiOf(ADM, ADataSet));
  for (int I = 0; I < AParams.size(); ++I)
    Q->Params().Items(I)->SetValue(AParams.at(I));
  Q->ExecSQL();
}

// ---------------------------------------------------------------------------------------
// The side rows of a movement

void TMuhasebeKurallariA::BankaHrEkle(TD_Genel &ADM, bool Sil, TDataSet *DS) {
  // Declared first and therefore destroyed last: the bookkeeping scope ends only after GeriKoy
  // below has closed the dataset and handed it back.
  TD_Genel::TMuhasebeIslemi Islem(ADM);
  const qint64 Kod = Alan(DS, "BLKODU")->AsLargeInt();
  const int IslemTuru = Tur(DS);
  // A delete needs no dataset: one statement on the movement's transaction removes the row. For
  // kinds other than 2 and 8 it does nothing.
  if (Sil) {
    if (IslemTuru == 2 || IslemTuru == 8)
      Calistir(ADM, DS, QStringLiteral("DELETE FROM BANKAHR WHERE ") + CBankaSatiri, {Kod});
    return;
  }
  // 1. Without a bank nothing is written, and a row written before stays as it is.
  if (Alan(DS, "BLBNKODU")->AsLargeInt() <= 0)
    return;
  // 2. The movement's bank row, in the movement's transaction. The dataset keeps the text
  // (a text set again would be prepared again at every posting).
  TDkAdQuery *B = ADM.BankaHr_Ds;
  // Closed before the transaction is switched, since rows left open by an earlier call would
  // belong to the other transaction.
  B->Close();
  B->SetTransaction(IslemiOf(ADM, DS));
  // The destructor runs on each way out, an early return or a failed Post included, so BankaHr_Ds
  // does not stay tied to the caller's transaction.
  struct TGeriKoy {
    TD_Genel &DM;
    TDkAdQuery *B;
    ~TGeriKoy() {
      B->Close();
      B->SetTransaction(DM.Ana_TR);
    }
  } GeriKoy{ADM, B};
  MetniKoy(B, QStringLiteral("SELECT * FROM BANKAHR WHERE ") + CBankaSatiri + QStringLiteral(" ORDER BY BLKODU"));
  B->ParamByName(QStringLiteral("PARAM1"))->SetAsLargeInt(Kod);
  B->Open();
  // 3. Only a Dekont or a Pos has one.
  if (IslemTuru != 2 && IslemTuru != 8)
    return;
  // A row found is overwritten, so saving the same movement twice still leaves one bank row. Were
  // there several, the one with the lowest key would be taken.
  if (B->IsEmpty())
    B->Append();
  else
    B->Edit();
  const auto Yaz = [&](const char *AHedef, const char *AKaynak) { DegerYaz(Alan(B, AHedef), Alan(DS, AKaynak)); };
  // This link and the KARTTIPI of 0 set further down are what CBankaSatiri searches by. Without
  // either, the next save would not find this row and would append a second one.
  Alan(B, "BLCHRKODU")->SetAsLargeInt(Kod);
  Yaz("BLCRKODU", "BLCRKODU");
  Yaz("BLBNKODU", "BLBNKODU");
  Yaz("BLHSKODU", "BLBNHSKODU");
  Yaz("TARIHI", "KAYIT_TARIHI");
  Yaz("VADESI", "VADE_TARIHI");
  const double Alacak = Alan(DS, "ALACAK")->AsFloat();
  if (IslemTuru == 8) {
    // The bank receives the amount less the commission: a credit of 1000 with a commission of 25
    // gives a TUTAR_BORC of 975, while ISLEM_TUTARI keeps the full 1000. A commission of 0 or less
    // takes nothing off.
    const double Provizyon = Alan(DS, "PROVIZYON_TUTARI")->AsFloat();
    Alan(B, "ISLEM_TURU")->SetAsInteger(8);
    Yaz("PROVIZYON_TUTARI", "PROVIZYON_TUTARI");
    Alan(B, "TUTAR_BORC")->SetAsFloat(Provizyon > 0 ? Alacak - Provizyon : Alacak);
    Yaz("POS_TANIMI", "POS_DETAY");
    Alan(B, "TUTAR_ALACAK")->SetAsFloat(0);
  } else {
    // Kind 2 of a movement is stored as 4 in the bank table, so the two columns cannot be compared
    // directly. The sides are swapped: a credit of 500 on the account is a debit of 500 at the
    // bank, and a debit of 300 is a bank credit of 300.
    Alan(B, "ISLEM_TURU")->SetAsInteger(4);
    Alan(B, "TUTAR_BORC")->SetAsFloat(Alacak);
    Alan(B, "TUTAR_ALACAK")->SetAsFloat(Alan(DS, "BORC")->AsFloat());
  }
  // The clock at the time of posting, so saving the movement again moves it.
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
  // 1. The movement's cash rows. The dataset keeps the text (a text set again would be
  // prepared again at every posting).
  TDkAdQuery *K = ADM.KasaHrE_Ds;
  K->Close();
  K->SetTransaction(IslemiOf(ADM, DS));
  // The same hand-back as for the bank dataset. It stands before the check for an existing cash
  // row, so that the early return there also restores Ana_TR.
  struct TGeriKoy {
    TD_Genel &DM;
    TDkAdQuery *K;
    ~TGeriKoy() {
      K->Close();
      K->SetTransaction(DM.Ana_TR);
    }
  } GeriKoy{ADM, K};
  // Empty lists are the sign of a delete: CariHrEnt_DsBeforeDelete passes them so that even a
  // movement of kind 1 no longer counts as cash and its row goes.
  const bool Nakit = !KasaAlanlari.isEmpty() && !CariAlanlari.isEmpty() && Tur(DS) == 1;
  // A movement of another kind has no cash row: the rows are opened only when one is there
  // to go (most movements never had one).
  if (!Nakit && !KasaSatiriVar(ADM, DS, BlChKodu))
    return;
  MetniKoy(K, QStringLiteral("SELECT * FROM KASAHR WHERE BLCHKODU=:PARAM1 ORDER BY BLKODU"));
  K->ParamByName(QStringLiteral("PARAM1"))->SetAsLargeInt(BlChKodu);
  K->Open();
  // 2.-4. A Nakit keeps one row with the movement's values; anything else none.
  if (!Nakit) {
    // Reached when a cash movement was given another kind, or is being deleted.
    if (!K->IsEmpty())
      K->Delete();
    return;
  }
  if (K->IsEmpty())
    K->Append();
  else
    K->Edit();
  // The lists pair by position: the first cash column takes the first movement column, and so on.
  // Names beyond the shorter list are ignored. BLCHKODU must be among the pairs, because nothing
  // else here sets the link by which the row is found again.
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
  // The key comes first because later steps hang on it: the document number is made from it, and
  // the bank and cash rows are found by it. An edited movement keeps the key it has.
  if (Kod->IsNull())
    Kod->SetAsLargeInt(ADM.IslemKodu(QStringLiteral("CARIHR_GEN")));
  if (Alan(DS, "VADE_TARIHI")->IsNull())
    Alan(DS, "VADE_TARIHI")->SetValue(Alan(DS, "KAYIT_TARIHI")->Value());
  if (Alan(DS, "BLCRKODU")->IsNull())
    Alan(DS, "BLCRKODU")->SetAsLargeInt(0);
  // Trim makes a number of blanks count as missing; one the user typed is kept.
  if (Trim(Alan(DS, "EVRAK_NO")->AsString()).isEmpty())
    Alan(DS, "EVRAK_NO")->SetAsString(MuhasebeKodlari::CariHrEvrakNo(Kod->AsLargeInt()));
  // 5. The commission of a Pos from its plan.
  const QString Plan = Alan(DS, "POS_DETAY")->AsString();
  // This has to stand before BankaHrEkle, which takes PROVIZYON_TUTARI off the amount the bank
  // receives.
  if (Tur(DS) == 8 && !Plan.isEmpty()) {
    const double Oran = IlkDeger(ADM, DS,
                                 QStringLiteral("SELECT FIRST 1 VADEORANI AS DEGER FROM BANKA_POS_DETAY "
                                                "WHERE TANIMI=:PARAM1 ORDER BY BLKODU"),
                                 Plan)
                            .toDouble();
    if (Oran > 0) {
      // The larger side is the amount, whichever column was filled. A credit of 1000, a debit of 0
      // and a rate of 2.5 give 1000 / 100 * 2.5 = 25 before rounding.
      const double Tutar = std::max(Alan(DS, "ALACAK")->AsFloat(), Alan(DS, "BORC")->AsFloat());
      Alan(DS, "PROVIZYON_TUTARI")
          ->SetAsFloat(double(TDkGenelCmp::SayiYuvarla(Tutar / 100 * Oran, TutarHassasiyeti, sydOtomatik)));
    }
  }
  // 6.-8. The bank row, the bank row of a kind that has none, the cash row.
  BankaHrEkle(ADM, false, DS);
  // BankaHrEkle leaves an old row alone when the kind is neither 2 nor 8. Without this delete, a
  // movement changed from Dekont to Nakit would keep its bank row beside the new cash row.
  if (Tur(DS) != 2 && Tur(DS) != 8)
    Calistir(ADM, DS, QStringLiteral("DELETE FROM BANKAHR WHERE ") + CBankaSatiri, {Kod->AsLargeInt()});
  KasaHareketEkle(ADM, DS, Kod->AsLargeInt(), TD_Genel::KasaAlanlari(), TD_Genel::CariAlanlari());
}

void TMuhasebeKurallariA::CariHrEnt_DsBeforeDelete(TD_Genel &ADM, TDataSet *DS) {
  // All of this belongs before the delete, while the key, kind, amounts and texts of the movement
  // can still be read.
  TD_Genel::TMuhasebeIslemi Islem(ADM);
  // 1. The cash row and 2. the bank row go.
  KasaHareketEkle(ADM, DS, Alan(DS, "BLKODU")->AsLargeInt(), {}, {});
  BankaHrEkle(ADM, true, DS);
  // 3. The delete log, written with the delete.
  const double Borc = Alan(DS, "BORC")->AsFloat();
  // The log names one side only: a BORC of 150 gives the "Borç Tutarı" text, a BORC of 0 with an
  // ALACAK of 80 the "Alacak Tutarı" text.
  const QString Tutar = Borc > 0 ? QStringLiteral(" Borç Tutarı : ") + FormatFloat(TutarFormati, Borc)
                                 : QStringLiteral(" Alacak Tutarı : ") +
                                       FormatFloat(TutarFormati, Alan(DS, "ALACAK")->AsFloat());
  Genel::SilmeLoguYaz(DS, QStringLiteral("CARIHR"), QStringLiteral("CARIHR"), Alan(DS, "EVRAK_NO")->AsString(),
                      QStringLiteral("Islem Tarihi : ") + Alan(DS, "KAYIT_TARIHI")->AsString() + QStringLiteral(" ") +
                          Tutar + QStringLiteral(" ") + Alan(DS, "ACIKLAMA1")->AsString());
}

// ---------------------------------------------------------------------------------------
// The cheque and note postings

namespace {

// One run of the cheque and note postings on the document Ds.
struct TCekSenetKurali {
  // EntegrasyonAyarla fills these members by position, so their order must match the braces there.
  // Nothing here is owned.
  TD_Genel &DM;
  TMuhasebeKurallariA &Kurallar;
  TDataSet *Ds;
  TDataSet *DtDs;
  // True when the document's dataset is named CekSenet_Ds. The account is then asked for in a
  // dialog, and Kayit may offer to fill in the debtor; otherwise the choice must already be in
  // SecilenBlKodu.
  bool KartYolu;
  int EvrakTuru;
  bool Musteri;
  QString Kelime, No;
  // EskiDurum is 0 when there was no state before, as at registration. The pair selects the branch
  // in DurumDegisimi and is stored on the history rows.
  int EskiDurum, YeniDurum;

  TDkZenvaraGenelCmp *G() const { return gDkZenvaraGenel; }
  double Tutar() const { return Alan(Ds, "TUTARI")->AsFloat(); }
  // The kind of the document's movement: 3 for a cheque, 4 for the rest. Neither is 1, 2 or 8, so
  // the cash and bank rules above write no side row for it.
  int Tur34() const { return CekTuru() ? 3 : 4; }
  bool CekTuru() const { return MuhasebeKodlari::CekMi(EvrakTuru); }
  QString MusteriMetni() const {
    return Kelime + QStringLiteral("(") + QStringLiteral("Müşteri") + QStringLiteral(") - ") +
           QStringLiteral("Evrak No : ") + No;
  }
  QString KendiMetni() const { return Kelime + QStringLiteral(" - ") + QStringLiteral("Evrak No") + QStringLiteral(" : ") + No; }

  // The account Cari_Q names (code and title: its trade name, else its name and surname).
  void CariAc(qint64 AKod, QString &AKodu, QString &AUnvan) {
    // Cari_Q stays open on the account after the call, and Kayit reads the debtor's columns from
    // it. A key that finds no account leaves both texts empty.
    TDkAdQuery *C = DM.Cari_Q;
    C->Close();
    C->SQL()->SetText(QStringLiteral("SELECT * FROM CARI WHERE BLKODU=:P1"));
    C->ParamByName(QStringLiteral("P1"))->SetAsLargeInt(AKod);
    C->Open();
    AKodu = C->IsEmpty() ? QString() : Alan(C, "CARIKODU")->AsString();
    AUnvan = C->IsEmpty() ? QString() : Alan(C, "UNVANI")->AsString();
    if (!C->IsEmpty() && Trim(AUnvan).isEmpty())
      AUnvan = Trim(Alan(C, "ADI")->AsString() + QStringLiteral(" ") + Alan(C, "SOYADI")->AsString());
  }

  // The account the user chooses: the search dialog on the card road, the key the list
  // chose before the post on the list road.
  qint64 CariSecimi() {
    // Callers read 0 or less as no account. An unset CariSec also gives 0, so the posting is
    // refused with a message instead of failing on the call of an empty function.
    if (KartYolu)
      return Kurallar.CariSec ? Kurallar.CariSec() : 0;
    const qint64 Kod = static_cast<qint64>(SecilenBlKodu);
    return Kod;
  }

  // A movement of the account: debit with sign "1", else credit; its key and number.
  void CekCariHrEkle(const QString &AIsaret, const QString &AMetin, int ATur, qint64 AHesap, const Variant &ATarih,
                     const Variant &AVade, qint64 &AKod, QString &AEvrakNo) {
    TDkAdQuery *H = DM.CariHrEnt_Ds;
    H->Close();
    H->SetTransaction(DM.Ana_TR);
    // The row is appended, not looked up, so the dataset is opened on -2 just to make it ready.
    // CekCariHrGuncelle uses the same parameter with a real key.
    H->ParamByName(QStringLiteral("PARAM1"))->SetAsLargeInt(-2);
    H->Open();
    H->Append();
    Alan(H, "BLCRKODU")->SetAsLargeInt(AHesap);
    Alan(H, "KAYIT_TARIHI")->SetValue(ATarih);
    Alan(H, "VADE_TARIHI")->SetValue(AVade);
    MetinYaz(Alan(H, "ACIKLAMA1"), AMetin);
    // The mark of a row written by a posting, which the record cards use to refuse changes made by
    // hand.
    Alan(H, "ENTEGRASYON")->SetAsString(QStringLiteral("CEKSEN"));
    Alan(H, "ISLEM_TURU")->SetAsInteger(ATur);
    // One side is filled and the other left alone. At registration a customer's cheque of 1000
    // comes with "0" and credits the account, while an own cheque comes with "1" and debits it.
    Alan(H, AIsaret == QLatin1String("1") ? "BORC" : "ALACAK")->SetAsFloat(Tutar());
    H->Post();
    // Read after the post because this method sets neither of them; the caller needs both for the
    // history row.
    AKod = Alan(H, "BLKODU")->AsLargeInt();
    AEvrakNo = Alan(H, "EVRAK_NO")->AsString();
    H->Close();
  }

  // A cash row of the document: cash in with sign "0", else out; its key and number.
  void CekKasaHrEkle(const QString &AIsaret, const QString &AMetin, const Variant &ATarih, qint64 &AKod,
                     QString &AEvrakNo) {
    TDkAdQuery *K = DM.KasaHrE_Ds;
    // KasaHareketEkle keeps its own query text on this shared dataset, so the text is remembered
    // here and put back after the row is written.
    const QString Metin = K->SQL()->Text();
    K->Close();
    K->SetTransaction(DM.Ana_TR);
    K->SQL()->SetText(QStringLiteral("SELECT * FROM KASAHR WHERE BLKODU<0"));
    K->Open();
    K->Append();
    Alan(K, "TARIHI")->SetValue(ATarih);
    // BLCSKODU ties the cash row to the document. BLCHKODU is not set, so KasaHareketEkle, which
    // searches by it, does not find this row through this link.
    Alan(K, "BLCSKODU")->SetAsLargeInt(Alan(Ds, "BLKODU")->AsLargeInt());
    DegerYaz(Alan(K, "BLCRKODU"), Alan(Ds, "BLCRKODU"));
    MetinYaz(Alan(K, "ACIKLAMA"), AMetin);
    Alan(K, "ENTEGRASYON")->SetAsString(QStringLiteral("CEKSEN"));
    Alan(K, AIsaret == QLatin1String("0") ? "GLTUT" : "GDTUT")->SetAsFloat(Tutar());
    K->Post();
    AKod = Alan(K, "BLKODU")->AsLargeInt();
    AEvrakNo = Alan(K, "EVRAK_NO")->AsString();
    K->Close();
    K->SQL()->SetText(Metin);
  }

  // A history row of the operation.
  void CekSenetDtEkle(const QString &AIslem, const QString &AKodu, const QString &AEvrakNo, const Variant &ATarih,
                      const QString &AAciklama, const QString &ABagNo, const QString &AUnvan) {
    // The caller need not have opened the history, since rows are only added here. It stays open
    // afterwards, so that CekOdendiIsaretle can work from the row just posted.
    if (!DtDs->Active()) {
      if (auto *Q = dynamic_cast<TADQuery *>(DtDs); Q && Q->FindParam(QStringLiteral("PARAM1")))
        Q->ParamByName(QStringLiteral("PARAM1"))->SetAsLargeInt(-2);
      DtDs->Open();
    }
    DtDs->Append();
    Alan(DtDs, "BLCSKODU")->SetAsLargeInt(Alan(Ds, "BLKODU")->AsLargeInt());
    Alan(DtDs, "TARIHI")->SetValue(ATarih);
    MetinYaz(Alan(DtDs, "ISLEM_TIPI"), AIslem);
    MetinYaz(Alan(DtDs, "ISLEM_KODU"), AKodu);
    MetinYaz(Alan(DtDs, "EVRAK_NO"), AEvrakNo);
    MetinYaz(Alan(DtDs, "TICARI_UNVANI"), AUnvan);
    MetinYaz(Alan(DtDs, "ACIKLAMA"), AAciklama);
    MetinYaz(Alan(DtDs, "BAG_NO"), ABagNo);
    Alan(DtDs, "CS_DURUMU")->SetAsInteger(EskiDurum);
    Alan(DtDs, "CS_DURUMU_YENI")->SetAsInteger(YeniDurum);
    // For a document that leaves one of these states, the history also keeps the bank name. It is
    // read from the document, so a branch that clears the name must do so after this call, as D
    // does.
    if (TDkGenelCmp::DkIn(QString::number(EskiDurum), {QStringLiteral("12"), QStringLiteral("16"), QStringLiteral("17"),
                                                       QStringLiteral("22"), QStringLiteral("27"), QStringLiteral("42")}))
      MetinYaz(Alan(DtDs, "BANKA_ADI"), Alan(Ds, "BANKA_ADI")->AsString());
    DtDs->Post();
  }

  // The paid mark of a customer document's movement the last history row names.
  void CekOdendiIsaretle(const QString &AValue) {
    // Has to follow CekSenetDtEkle, because the history row just written is what leads to the
    // movement. DurumDegisimi passes "2" when a document is endorsed, "0" when the endorsement
    // comes back and "1" when the document is given back.
    if (Musteri)
      DM.MusteriEvrakCHDurumDegistir(AValue, DtDs);
  }

  // The registration movement follows the document while the history holds only its row.
  void CekCariHrGuncelle(const QString &AMetin, const Variant &ATarih, const Variant &AVade) {
    TDkAdQuery *Q = DM.Genel_Q2;
    Q->Close();
    Q->SQL()->SetText(QStringLiteral("SELECT COUNT(*), MIN(BAG_NO) FROM CEK_SENET_DT WHERE BLCSKODU=:BLCSKODU"));
    Q->ParamByName(QStringLiteral("BLCSKODU"))->SetAsLargeInt(Alan(Ds, "BLKODU")->AsLargeInt());
    Q->Open();
    // Registration writes one history row and a state change handled below adds another, so a
    // count of 1 means that nothing has happened since. From 2 on the movement stays as posted,
    // even when the document's amount or dates are edited.
    const int Sayi = Q->Fields()[0]->AsInteger();
    const QString Bag = Q->Fields()[1]->AsString();
    Q->Close();
    if (Sayi != 1)
      return;
    bool Tamam = false;
    // The first two letters of BAG_NO tell the kind of link and the rest is the key: "CH1234"
    // gives movement 1234. Text that is no number gives 0.
    const qint64 Kod = Bag.mid(2).trimmed().toLongLong(&Tamam);
    TDkAdQuery *H = DM.CariHrEnt_Ds;
    H->Close();
    H->SetTransaction(DM.Ana_TR);
    H->ParamByName(QStringLiteral("PARAM1"))->SetAsLargeInt(Tamam ? Kod : 0);
    H->Open();
    if (!H->IsEmpty()) {
      H->Edit();
      Alan(H, "KAYIT_TARIHI")->SetValue(ATarih);
      Alan(H, "VADE_TARIHI")->SetValue(AVade);
      MetinYaz(Alan(H, "ACIKLAMA1"), AMetin);
      // The side already filled is kept and only the amount replaced: when the document goes from
      // 1000 to 1200, a credit of 1000 becomes a credit of 1200. The account is not changed.
      Alan(H, Alan(H, "BORC")->AsFloat() > 0 ? "BORC" : "ALACAK")->SetAsFloat(Tutar());
      H->Post();
    }
    H->Close();
  }

  bool Kayit();
  void DurumDegisimi(bool &ASonuc);
};

bool TCekSenetKurali::Kayit() {
  // 1.-2. The account the document comes from or goes to.
  const qint64 Hesap = CariSecimi();
  if (Hesap <= 0) {
    G()->MesajBilgi(G()->_(QStringLiteral("Müşteri/Satıcı carisini belirlemelisiniz.")),
                    static_cast<std::uint16_t>(GenelMesajTipi));
    return false;
  }
  QString Kodu, Unvan;
  CariAc(Hesap, Kodu, Unvan);
  // 3. The principal debtor from the account, when the user says they are the same.
  if (KartYolu && Musteri &&
      G()->MesajYESNO(G()->_(QStringLiteral("Evrak sahibi ile seçilen cari aynı mı?\r\n(Asıl borclu bölümünü "
                                            "otomatik doldurmak için)")),
                      256, 32) == mrYes) {
    // CariAc has just left Cari_Q on the chosen account, so no second query is needed. The values
    // go into the document being inserted and are saved with it.
    TDkAdQuery *C = DM.Cari_Q;
    MetinYaz(Alan(Ds, "ODKS_CARIKODU"), Alan(C, "CARIKODU")->AsString());
    MetinYaz(Alan(Ds, "ODKS_ADI"), Alan(C, "ADI")->AsString());
    MetinYaz(Alan(Ds, "ODKS_SOYADI"), Alan(C, "SOYADI")->AsString());
    MetinYaz(Alan(Ds, "ODKS_UNVANI"), Alan(C, "UNVANI")->AsString());
    MetinYaz(Alan(Ds, "ODKS_TEL"), Alan(C, "TEL1")->AsString());
    MetinYaz(Alan(Ds, "ODKS_ADRESI"), Alan(C, "ADRES")->AsString() + QStringLiteral(" ") +
                                          Alan(C, "ILCE")->AsString() + QStringLiteral(" / ") +
                                          Alan(C, "IL")->AsString());
  }
  // 4.-6. The account, its movement and the registration row.
  Alan(Ds, "BLCRKODU")->SetAsLargeInt(Hesap);
  // The movement is written before the history row, because that row stores its key as "CH" plus
  // the number, which CekCariHrGuncelle later reads back.
  qint64 Kod = 0;
  QString EvrakNo;
  CekCariHrEkle(Musteri ? QStringLiteral("0") : QStringLiteral("1"), Musteri ? MusteriMetni() : KendiMetni(),
                Tur34(), Hesap, Alan(Ds, "TARIHI")->Value(), Alan(Ds, "VADESI")->Value(), Kod, EvrakNo);
  // A customer's document has one text whatever its kind. Among the own ones, kind 3 is the cheque
  // issued and the rest are notes given.
  const QString Islem = Musteri            ? QStringLiteral("Müşteriden -> Portföye")
                        : EvrakTuru == 3   ? QStringLiteral("Çek Kesildi -> Satıcıya")
                                           : QStringLiteral("Senet Verildi -> Satıcıya");
  CekSenetDtEkle(Islem, Kodu, EvrakNo, Alan(Ds, "TARIHI")->Value(), QString(), QStringLiteral("CH") + QString::number(Kod),
                 Unvan);
  return true;
}

// At most one lettered branch runs. They test separate sets of new states, except D and G, which
// both lead to 11 or 21 but start from different old ones: 11 to 12 runs only C, 12 to 11 only D,
// 14 to 11 only G. A change that no branch names writes nothing and leaves ASonuc as it came.
void TCekSenetKurali::DurumDegisimi(bool &ASonuc) {
  // The rows are dated with the global gEntegrasyonTarihi, not with the document's own date, so it
  // must be set before the post. Movements still take their due date from the document.
  const Variant Tarih = QVariant(DateTimeToQDate(gEntegrasyonTarihi));
  const Variant Vade = Alan(Ds, "VADESI")->Value();
  const auto In = [](int AValue, std::initializer_list<int> AList) {
    return std::find(AList.begin(), AList.end(), AValue) != AList.end();
  };
  const QString Bos;
  // A. Collected or paid in cash.
  if (In(YeniDurum, {13, 23, 33, 43})) {
    // The cash row comes first here, since the history row needs its key and document number.
    qint64 Kod = 0;
    QString EvrakNo;
    CekKasaHrEkle(Musteri ? QStringLiteral("0") : QStringLiteral("1"),
                  Kelime + QStringLiteral(" ") + (Musteri ? QStringLiteral("Tahsilatı") : QStringLiteral("Tediyesi")) +
                      QStringLiteral(" - ") + QStringLiteral("Evrak No : ") + No,
                  Tarih, Kod, EvrakNo);
    QString Islem, Aciklama;
    if (Musteri && In(YeniDurum, {13, 23})) {
      const bool Bankadan = In(EskiDurum, {17, 27});
      Islem = Bankadan ? QStringLiteral("Bankadan -> Tahsil Edildi") : QStringLiteral("Takastan -> Tahsil Edildi");
      Aciklama = Bankadan ? QStringLiteral("Bankadaki evrak tahsil edildi") : QStringLiteral("Takastaki evrak tahsil edildi");
    } else if (Musteri) {
      Islem = QStringLiteral("Portföyden -> Kasaya");
      Aciklama = Kelime + QStringLiteral(" ") + QStringLiteral("Tahsilatı");
    } else {
      Islem = QStringLiteral("Ödenmedi -> Kasadan Ödendi");
      Aciklama = Kelime + QStringLiteral(" ") + QStringLiteral("Tediyesi");
    }
    // The history row links the cash row, which is no movement: no paid mark is set.
    CekSenetDtEkle(Islem, Bos, EvrakNo, Tarih, Aciklama, QStringLiteral("KH") + QString::number(Kod),
                   QStringLiteral("Kasa Hareket Entegrasyonu"));
  }
  // B. Bank collection.
  if (In(YeniDurum, {17, 27})) {
    QString Islem, Aciklama;
    if (In(EskiDurum, {12, 22})) {
      Islem = QStringLiteral("Takastan -> Banka Tahsili");
      Aciklama = QStringLiteral("Takastaki evrak banka tarafından tahsil edildi");
    } else if (In(EskiDurum, {11, 21})) {
      Islem = QStringLiteral("Portföyden -> Banka Tahsili");
      Aciklama = QStringLiteral("Portföydeki evrak banka tarafından tahsil edildi");
    }
    // During an edit the old bank name is taken, that is, the bank the document was at before this
    // change. A name typed together with the new state does not reach the row as its title.
    const TField *Banka = Alan(Ds, "BANKA_ADI");
    CekSenetDtEkle(Islem, Bos, Bos, Tarih, Aciklama, Bos,
                   VarToStr(Ds->State() == dsEdit ? Banka->OldValue() : Banka->Value()));
  }
  // C. Into clearing or bank credit.
  if (In(YeniDurum, {12, 16, 22})) {
    // 16 is the bank credit; 12 and 22 are the clearing. Unlike B, this branch takes the bank name
    // just entered, because this is the change that sends the document there.
    const bool Kredi = YeniDurum == 16;
    CekSenetDtEkle(Kredi ? QStringLiteral("Portföyden -> Banka Kredisi") : QStringLiteral("Portföyden -> Takasa"), Bos,
                   Bos, Tarih,
                   Kredi ? QStringLiteral("Evrak banka kredisi için kullanıldı.") : QStringLiteral("Evrak bankaya takasa konuldu"),
                   Bos, Alan(Ds, "BANKA_ADI")->AsString());
  }
  // D. Back to the portfolio from a bank.
  if (In(EskiDurum, {12, 16, 17, 22, 27}) && In(YeniDurum, {11, 21})) {
    QString Islem, Aciklama;
    if (In(EskiDurum, {12, 22})) {
      Islem = QStringLiteral("Takastan -> Portföye");
      Aciklama = QStringLiteral("Evrak takastan iade alındı");
    } else if (In(EskiDurum, {17, 27})) {
      Islem = QStringLiteral("Banka Tahsilinden -> Portföye");
      Aciklama = QStringLiteral("Evrak Banka Tahsilinden iade alındı");
    } else {
      Islem = QStringLiteral("Banka Kredisinden -> Portföye");
      Aciklama = QStringLiteral("Evrak banka kredisinden iade alındı");
    }
    CekSenetDtEkle(Islem, Bos, Bos, Tarih, Aciklama, Bos, Alan(Ds, "BANKA_ADI")->AsString());
    // Cleared only after the history row has taken the name; a document back in the portfolio is
    // at no bank.
    Alan(Ds, "BANKA_ADI")->Clear();
  }
  // E. An own document paid by the bank.
  if (In(YeniDurum, {32, 42}))
    CekSenetDtEkle(QStringLiteral("Ödenmedi -> Bankadan ödendi"), Bos, Bos, Tarih, QStringLiteral("Evrak bankadan Ödendi"),
                   Bos, Bos);
  // F. Endorsed to a supplier.
  if (In(YeniDurum, {14, 24})) {
    QString Kodu, Unvan;
    qint64 Ciro = 0;
    if (KartYolu) {
      Ciro = CariSecimi();
    } else {
      CariAc(Alan(Ds, "CIROBLCRKODU")->AsLargeInt(), Kodu, Unvan);
      Ciro = CariSecimi();
    }
    // Without a supplier no row is written and the document keeps its columns. The false set here
    // is what EntegrasyonAyarla returns.
    if (Ciro <= 0) {
      G()->MesajBilgi(G()->_(QStringLiteral("Satıcı carisini belirlemelisiniz.")),
                      static_cast<std::uint16_t>(GenelMesajTipi));
      ASonuc = false;
    } else {
      if (KartYolu)
        CariAc(Ciro, Kodu, Unvan);
      // Kept on the document because G reads it to find the account when the endorsement comes
      // back.
      Alan(Ds, "CIROBLCRKODU")->SetAsLargeInt(Ciro);
      qint64 Kod = 0;
      QString EvrakNo;
      CekCariHrEkle(QStringLiteral("1"), No + QStringLiteral(" ") + QStringLiteral("Nolu Müşteri evrağının cirolanması"),
                    Tur34(), Ciro, Tarih, Vade, Kod, EvrakNo);
      CekSenetDtEkle(QStringLiteral("Portföyden -> Ciro Edildi"), Kodu, EvrakNo, Tarih, Bos,
                     QStringLiteral("CH") + QString::number(Kod), Unvan);
      CekOdendiIsaretle(QStringLiteral("2"));
    }
  }
  // G. The endorsement comes back.
  if (In(EskiDurum, {14, 24}) && In(YeniDurum, {11, 21})) {
    QString Kodu, Unvan;
    // The account comes from the key that F stored, so nothing is asked. The "0" credits what F
    // debited: with 1000 endorsed and 1000 returned, the supplier's account nets to 0.
    const qint64 Ciro = Alan(Ds, "CIROBLCRKODU")->AsLargeInt();
    CariAc(Ciro, Kodu, Unvan);
    qint64 Kod = 0;
    QString EvrakNo;
    CekCariHrEkle(QStringLiteral("0"),
                  Kelime + QStringLiteral(" ") + QStringLiteral("ciro iadesi") + QStringLiteral(" - ") +
                      QStringLiteral("Evrak No : ") + No,
                  Tur34(), Ciro, Tarih, Vade, Kod, EvrakNo);
    CekSenetDtEkle(QStringLiteral("Ciro Edildi -> Portföye"), Kodu, EvrakNo, Tarih, Bos,
                   QStringLiteral("CH") + QString::number(Kod), Unvan);
    CekOdendiIsaretle(QStringLiteral("0"));
  }
  // H. Given back.
  if (In(EskiDurum, {11, 21, 31, 41}) && In(YeniDurum, {15, 25, 34, 44})) {
    QString Kodu, Unvan;
    // This undoes Kayit on the same account with the opposite side: a customer's cheque of 1000
    // was credited at registration and is debited here, an own one the other way round.
    const qint64 Hesap = Alan(Ds, "BLCRKODU")->AsLargeInt();
    CariAc(Hesap, Kodu, Unvan);
    qint64 Kod = 0;
    QString EvrakNo;
    CekCariHrEkle(Musteri ? QStringLiteral("1") : QStringLiteral("0"),
                  Kelime + QStringLiteral(" ") + QStringLiteral("iadesi") + QStringLiteral(" - ") +
                      QStringLiteral("Evrak No : ") + No,
                  Tur34(), Hesap, Tarih, Vade, Kod, EvrakNo);
    CekSenetDtEkle(Musteri ? QStringLiteral("Portföyden -> İade Edildi") : QStringLiteral("Ödenmedi -> İade Alındı"),
                   Kodu, EvrakNo, Tarih, Bos, QStringLiteral("CH") + QString::number(Kod), Unvan);
    CekOdendiIsaretle(QStringLiteral("1"));
  }
}

} // namespace

// False means that no account was chosen, at registration or at an endorsement; the other ways
// through return true. It must run while the document is still in insert or edit, because it
// depends on the dataset's state and old values and writes back into the document's columns.
bool TMuhasebeKurallariA::EntegrasyonAyarla(TD_Genel &ADM, TDataSet *Ds, TDataSet *DtDs) {
  TD_Genel::TMuhasebeIslemi Islem(ADM);
  // The stored state is this field's old value and the entered one its current value. A document
  // stored as 11 and now set to 12 gives EskiDurum 11 and YeniDurum 12, which leads to branch C.
  const TField *Durum = Alan(Ds, "EVRAK_DURUMU");
  // The card road is recognised by the component's name, so renaming CekSenet_Ds would silently
  // move the card to the list road, where no dialog asks for the account.
  TCekSenetKurali K{ADM,
                    *this,
                    Ds,
                    DtDs,
                    Ds->Name() == QLatin1String("CekSenet_Ds"),
                    Alan(Ds, "EVRAK_TURU")->AsInteger(),
                    MuhasebeKodlari::MusteriEvragiMi(Alan(Ds, "EVRAK_TURU")->AsInteger()),
                    ADM.CSIsimBul(Alan(Ds, "EVRAK_TURU")->AsInteger()),
                    Alan(Ds, "EVRAK_NO")->AsString(),
                    Ds->State() == dsInsert || VarIsClear(Durum->OldValue()) ? 0 : VarToStr(Durum->OldValue()).toInt(),
                    Durum->AsInteger()};
  // Registration.
  if (Ds->State() == dsInsert)
    return K.Kayit();
  // The same state: the registration movement follows the document.
  if (K.EskiDurum == K.YeniDurum) {
    K.CekCariHrGuncelle(In1121(K.YeniDurum) ? K.MusteriMetni() : K.KendiMetni(), Alan(Ds, "TARIHI")->Value(),
                        Alan(Ds, "VADESI")->Value());
    return true;
  }
  bool Sonuc = true;
  K.DurumDegisimi(Sonuc);
  return Sonuc;
}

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
    // The second general query is used because Genel_Q still holds the guest, whose columns are
    // read below.
    TDkAdQuery *C = ADM.Genel_Q2;
    C->Close();
    // When a guest has several accounts, the one with the lowest key is taken.
    C->SQL()->SetText(QStringLiteral("SELECT BLKODU FROM CARI WHERE FLAG=1 AND BLMUSKODU=:BLMUSKODU ORDER BY BLKODU"));
    C->ParamByName(QStringLiteral("BLMUSKODU"))->SetAsLargeInt(BlMuskodu);
    C->Open();
    if (!C->IsEmpty() && !C->Fields()[0]->IsNull())
      CariKodu = C->Fields()[0]->AsLargeInt();
    C->Close();
  }
  // Decides whether a key is drawn, whether the e-document columns are set at all, and whether the
  // statement is an INSERT or an UPDATE.
  const bool Yeni = CariKodu < 1;

  // 4. The columns from the guest card.
  QList<QPair<QString, QVariant>> Sutunlar;
  // Columns and values are collected as pairs first, because the insert and the update are both
  // built from this one list.
  const auto Ekle = [&](const char *ASutun, const QVariant &AValue) {
    Sutunlar.append({QString::fromLatin1(ASutun), AValue});
  };
  const auto Kopya = [&](const char *ASutun, const char *AKaynak) {
    TField *F = Alan(M, AKaynak);
    // A null on the guest card is passed on as no value, so an update also empties the account's
    // column instead of keeping the old content.
    Ekle(ASutun, F->IsNull() ? QVariant() : QVariant(F->Value()));
  };
  const auto Metin = [&](const char *AName) { return Alan(M, AName)->AsString(); };
  if (Yeni)
    Ekle("BLKODU", ADM.IslemKodu(QStringLiteral("CARI_GEN")));
  Ekle("FLAG", 1);
  Ekle("BLMUSKODU", BlMuskodu);
  Kopya("ADI", "ADI");
  Kopya("SOYADI", "SOYADI");
  // The two tables number this differently: 1 on the guest becomes 0 on the account, and another
  // value becomes 1.
  Ekle("CINSIYET", Alan(M, "CINSIYET")->AsInteger() == 1 ? 0 : 1);
  Kopya("UNVANI", "TICARI_UNVAN");
  for (const char *S : {"VERGI_DR", "VERGI_NO", "TEL1", "TEL2", "EVTEL", "CEPTEL1", "CEPTEL2", "FAX", "EMAIL",
                        "OZEL_KOD1", "OZEL_KOD2", "OZEL_KOD3"})
    Kopya(S, S);
  // Province and district go into the account twice: as IL and ILCE here, and under their own
  // names in the loop below.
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
      // Both stay without a value when EFATURA_AYAR has no row, and are then written as such in
      // the branch that uses them.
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
      // From here on nothing more can be read from the guest, which is why both numbers were
      // copied and the other columns collected beforehand.
      M->Close();
      // The tax number is tried first. The identity number is looked up only when that fails,
      // because the || stops at the first true.
      const bool Kayitli = Genel::EFaturaMukellefKontrol(false, VergiNo, true, false) ||
                           Genel::EFaturaMukellefKontrol(false, TcNo, true, false);
      // A registration found through the identity number alone is not enough: without a tax number
      // the account takes the other branch.
      if (!VergiNo.isEmpty() && Kayitli) {
        Ekle("EFATURA_KULLAN", 1);
        Ekle("EFATURA_SENARYO", 1);
        Ekle("EFATURA_GONDTIPI", 1);
        if (!K_RezKF)
          G->MesajBilgi(G->_(QStringLiteral("Dikkat : Bu cari e-Fatura kullanıcısıdır ve otomatik olarak e-Fatura "
                                            "kullanıcısı olarak ayarlandı.")),
                        1);
      } else {
        // With EARSIV_KULLAN on, the account gets 2, scenario 1 and the sending type from
        // EFATURA_AYAR. With it off, it gets 0, the scenario from EFATURA_AYAR and sending type 0.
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
  // Names, marks and values have to grow together, since the values are bound to the question
  // marks by position.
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
    // For guest 482 the code is "M482": an empty code or "M482" itself ends as "M482", while a
    // code such as "120.01" given by hand stays. The casts give the bare parameters a type inside
    // the CASE.
    Atamalar << QStringLiteral("CARIKODU=CASE WHEN CARIKODU IS NULL OR TRIM(CARIKODU)='' OR CARIKODU=CAST(? AS "
                               "VARCHAR(30)) THEN CAST(? AS VARCHAR(30)) ELSE CARIKODU END");
    // The order follows the question marks: the code for the comparison, the code for the result,
    // then the account's key for the WHERE.
    Degerler << Kod << Kod << CariKodu;
    Sql = QStringLiteral("UPDATE CARI SET %1 WHERE BLKODU=?").arg(Atamalar.join(QLatin1Char(',')));
  }
  // A failure of the statement or of the commit is rolled back and thrown on, so the caller learns
  // that no account was saved.
  try {
    ADM.Ana_DB->ExecSQL(Sql, Degerler);
    G->TrsCommit(ADM.Ana_DB);
  } catch (...) {
    G->TrsRollBack(ADM.Ana_DB);
    throw;
  }
}
