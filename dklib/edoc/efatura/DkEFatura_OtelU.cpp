#include "dklib/edoc/efatura/DkEFatura_OtelU.h"

#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/general/DkGenelU.h"
#include "dklib/dkmailer/DkAnalyzerClient2U.h"
#include "dklib/edoc/common/DkEGenelU.h"
#include "dklib/edoc/efatura/DkEFatura_DTPU.h"
#include "dklib/edoc/efatura/DkEFatura_EDMU.h"
#include "dklib/edoc/efatura/DkEFatura_IZIBIZU.h"
#include "dklib/edoc/ubl/DkUBL.h"
#include "platform/db/ADQuery.h"
#include "platform/db/DataSet.h"
#include "platform/db/Fields.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/SysUtils.h"

#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringConverter>

#include <cmath>
#include <memory>

using namespace DkEFaturaU;

namespace {

QString OtelStr(TDataSet *ADataSet, const char *AField) {
  return ADataSet->FieldByName(QString::fromLatin1(AField))->AsString();
}
double OtelFlt(TDataSet *ADataSet, const char *AField) {
  return ADataSet->FieldByName(QString::fromLatin1(AField))->AsFloat();
}
int OtelInt(TDataSet *ADataSet, const char *AField) {
  return ADataSet->FieldByName(QString::fromLatin1(AField))->AsInteger();
}
// A column the row may lack in an older database: "" then.
QString OtelOptional(TDataSet *ADataSet, const char *AField) {
  TField *F = ADataSet->FindField(QString::fromLatin1(AField));
  return F ? F->AsString() : QString();
}
double OtelRound(double AValue) { return TDkGenelCmp::SayiYuvarla(AValue, 2, DkGenel::sydOtomatik); }

// The amounts of the document of one invoice row, each rounded to the cent (the price
// to a hundredth of a cent or finer).
struct OtelAmounts {
  double Total = 0, Vat = 0, Accommodation = 0, Net = 0, Price = 0;
  double Taxes() const { return OtelRound(Vat + Accommodation); }
};

// The total, the VAT and the accommodation tax rounded, the net amount the rest, and the
// unit price with 4 decimals (more only where the quantity is so large that 4 would miss
// the line amount by a cent), so that the quantity times the price rounds to the net.
OtelAmounts OtelSplit(double ATotal, double AVat, double AAccommodation, double AQuantity) {
  OtelAmounts A;
  A.Total = OtelRound(ATotal);
  A.Vat = OtelRound(AVat);
  A.Accommodation = OtelRound(AAccommodation);
  A.Net = OtelRound(A.Total - A.Vat - A.Accommodation);
  if (AQuantity == 0) {
    A.Price = A.Net;
    return A;
  }
  for (int Decimals = 4; Decimals <= 8; ++Decimals) {
    A.Price = TDkGenelCmp::SayiYuvarla(A.Net / AQuantity, Decimals, DkGenel::sydOtomatik);
    if (std::fabs(AQuantity * A.Price - A.Net) < 0.0049)
      break;
  }
  return A;
}

// A stored template file read back as text: by its byte-order mark, else in the
// system code page.
QString OtelTemplateText(const QByteArray &ABytes) {
  if (auto Encoding = QStringConverter::encodingForData(ABytes)) {
    QStringDecoder D(*Encoding);
    QString T = D.decode(ABytes);
    if (!T.isEmpty() && T.at(0) == QChar(0xFEFF))
      T.remove(0, 1);
    return T;
  }
  return Cp1254ToString(ABytes);
}

TVergi *OtelTax(const QString &AName, const char *ACode, double ABase, double AAmount, double ARate) {
  auto *V = new TVergi;
  V->VERGIADI = AName;
  V->VERGIKODU = QString::fromLatin1(ACode);
  V->MATRAH = ABase;
  V->TUTAR = AAmount;
  V->ORAN = ARate;
  V->KDV_GRUBU = DkUBL::KG_KDV;
  return V;
}

const QString COtelKonaklamaVergisi = QStringLiteral("KONAKLAMA VERGİSİ");

} // namespace

TDkEFatura_Otel::TDkEFatura_Otel(TComponent *AOwner) : TDkEFatura(AOwner), DkUBL(new TDkUBL(this)) {}

TDkEFatura_Otel::~TDkEFatura_Otel() = default;

TStringList *TDkEFatura_Otel::ErrorList() const { return DkUBL->ErrorList(); }

void TDkEFatura_Otel::SetComponent(TDkGenelCmp *ADkGenel, TADConnection *AZenvara_DB,
                                   const TDkOtherInformations &AOtherInformations) {
  DkGenel = ADkGenel;
  FZenvara_DB = AZenvara_DB;
  SetIntegratorType(GetEntegrator());
  AssignedCompanyInfo(AOtherInformations);
}

DkEGenelU::TEF_IntegratorType TDkEFatura_Otel::GetEntegrator() {
  const int Kind =
      DkGenel->SQLCalistir1(FZenvara_DB, QStringLiteral("SELECT ENTEGRATOR FROM EFATURA_AYAR"), 1).toInt();
  switch (Kind) {
  case 1:
    return DkEGenelU::IT_DTP;
  case 2:
    return DkEGenelU::IT_EDM;
  case 3:
    return DkEGenelU::IT_IZIBIZ;
  default:
    return DkEGenelU::IT_None;
  }
}

void TDkEFatura_Otel::LoadUserInfo() {
  const std::unique_ptr<TDkAdQuery> Q(DkGenel->QueryCreate(
      FZenvara_DB,
      QStringLiteral("SELECT FIRMA_KODU, %1 AS WS_USER, ENDECRYPT(COALESCE(%2,''), -8) AS WS_PWD FROM EFATURA_AYAR")
          .arg(QStringLiteral("WS_USER"), QStringLiteral("WS_PWD")),
      true, DkGenel));
  UserName = OtelStr(Q.get(), "WS_USER");
  Password = OtelStr(Q.get(), "WS_PWD");
  if (auto *Dtp = dynamic_cast<TDkEFatura_DTP *>(Integrator)) {
    Dtp->SetCorpCode(OtelStr(Q.get(), "FIRMA_KODU"));
    Dtp->SetUserName(UserName);
    Dtp->SetPassword(Password);
  } else if (auto *Edm = dynamic_cast<TDkEFatura_EDM *>(Integrator)) {
    Edm->SetUserName(UserName);
    Edm->SetPassword(Password);
  } else if (auto *Izibiz = dynamic_cast<TDkEFatura_IZIBIZ *>(Integrator)) {
    Izibiz->SetUserName(UserName);
    Izibiz->SetPassword(Password);
  }
}

QString TDkEFatura_Otel::GetUBLXML() {
  if (!DkUBL)
    return QString();
  DkUBL->XMLHazirla();
  return DkUBL->GetXML();
}

QString TDkEFatura_Otel::GetPostaKutusu(const QString &AVKN) {
  return DkEGenelU::MailboxAlias(0, DkGenel, FZenvara_DB, AVKN);
}

void TDkEFatura_Otel::DegiskenHassasiyetAyarla() {
  QString Edit;
  TDkGenelCmp::HassasiyetBul(KPBHASds, Edit, KPBOndalik, 2);
}

bool TDkEFatura_Otel::Setting(const char *AName) const {
  TField *F = FAyarQ->FindField(QString::fromLatin1(AName));
  return F && !FAyarQ->IsEmpty() && F->AsInteger() == 1;
}

void TDkEFatura_Otel::AddNote(const QString &ANote) { DkUBL->Fatura()->NOTLAR.Add(ANote); }

void TDkEFatura_Otel::ExportXML(TDataSet *aSirket_Q, TDataSet *aFatura_Q, TDataSet *aCari_Q,
                                TEFaturaXMLType aXMLType) {
  // 1. A new empty model for the current integrator.
  GUID.clear();
  GUIDYeni = false;
  FXMLType = aXMLType;
  FSirketQ = aSirket_Q;
  FFaturaQ = aFatura_Q;
  FCariQ = aCari_Q;
  FExportKey = FFaturaQ->FieldByName(QStringLiteral("BLKODU"))->AsLargeInt();
  DkUBL->Temizle();
  DkUBL->SetComponent(QString(), -1, IntegratorType());
  // 2. The e-document settings, on the invoice's connection.
  auto *Own = dynamic_cast<TADQuery *>(aFatura_Q);
  TADConnection *Connection = Own && Own->Connection() ? Own->Connection() : FZenvara_DB;
  struct TFree {
    TDkAdQuery *&Q;
    ~TFree() {
      delete Q;
      Q = nullptr;
    }
  } FreeAyar{FAyarQ};
  FAyarQ = DkGenel->QueryCreate(Connection, QStringLiteral("SELECT * FROM EFATURA_AYAR"), false, DkGenel);
  if (aXMLType == efxmlCheck) {
    // 3. A check only.
    GUID = QStringLiteral(".");
    Build();
  } else {
    // 4. The invoice's account, and the UUID the invoice keeps over every attempt.
    auto *Cari = dynamic_cast<TADQuery *>(aCari_Q);
    if (Cari) {
      Cari->Close();
      Cari->SQL()->SetText(QStringLiteral(
          "SELECT R.BLRZKODU,R.BLMALISORUMLU,R.SORUMLULUK, C.* FROM REZERVASYON R INNER JOIN RZFATURA RZF ON "
          "(RZF.BLRZKODU=R.BLRZKODU) INNER JOIN CARI C ON C.BLKODU=RZF.BLCRKODU WHERE R.BLRZKODU > 0 AND "
          "R.BLRZKODU=:P1 AND RZF.BLKODU=:P2"));
      DkGenel->DataSetAcInt(Cari, {FFaturaQ->FieldByName(QStringLiteral("BLRZKODU"))->AsLargeInt(), FExportKey});
    }
    GUID = DkEGenelU::RecordGUID(DkGenel, Connection, QStringLiteral("RZFATURA"), FExportKey,
                                 QStringLiteral("EFATURA_GUID"), &GUIDYeni);
    Build();
    if (ErrorList()->Count() > 0)
      return;
  }
  // 5. The model's own build and checks.
  DkUBL->XMLHazirla();
  // 6. The document for sending, written whole.
  if (aXMLType == efxmlReal) {
    QSaveFile F(DkGenel->TempDizini() + QStringLiteral("EFatura.XML"));
    if (F.open(QIODevice::WriteOnly)) {
      F.write("\xEF\xBB\xBF");
      F.write(DkUBL->XMLList()->Text().toUtf8());
      F.commit();
    }
  }
}

void TDkEFatura_Otel::Build() {
  TFatura *F = DkUBL->Fatura();
  // 1. Formats; İzibiz signs.
  DegiskenHassasiyetAyarla();
  if (IntegratorType() == DkEGenelU::IT_IZIBIZ)
    DkUBL->ImzaliyacakFirmaVKN = QStringLiteral("4840847211");
  // 2. Header.
  F->UUID = GUID;
  F->EFATURA_TURU = uint8_t(OtelInt(FFaturaQ, "EFATURA_TURU"));
  if (OtelStr(FFaturaQ, "EFATURA_TIPI") == QLatin1String("SATIS"))
    F->EFATURA_TIPI = DkUBL::EFT_Satis;
  F->EFATURA_GONDERIM_TURU = uint8_t(OtelInt(FFaturaQ, "EFATURA_GONDTIPI"));
  F->VADE_TARIHI = FFaturaQ->FieldByName(QStringLiteral("VADESI"))->AsDateTime();
  F->SENARYO = uint8_t(OtelInt(FFaturaQ, "EFATURA_SENARYO"));
  F->FATURA_NO = OtelStr(FFaturaQ, "FATURANO");
  F->FATURA_TARIHI = DateOf(FFaturaQ->FieldByName(QStringLiteral("FATURATARIHI"))->AsDateTime()) +
                     TimeOf(FFaturaQ->FieldByName(QStringLiteral("FATURASAATI"))->AsDateTime());
  F->FATURA_DURUMU = DkUBL::ftYurtIciSatis;
  F->KENDI_PARABIRIMI_KODU = QStringLiteral("TRY");
  F->HEDEF_PARABIRIMI_KODU = QStringLiteral("TRY");
  F->SABLONKODU = OtelOptional(FFaturaQ, "EFATURA_SABLONKODU");
  F->BANKA_HESAP1 = OtelStr(FSirketQ, "BANKA").remove(QLatin1Char(' '));

  // 3. The stored XSLT of the document kind as an attachment.
  if (!FAyarQ->IsEmpty()) {
    const QByteArray Invoice = FAyarQ->FieldByName(QStringLiteral("EFATURA_SABLON"))->AsBytes();
    const QByteArray Archive = FAyarQ->FieldByName(QStringLiteral("EFATURA_SABLON_EARSIV"))->AsBytes();
    if (!Invoice.isEmpty() || !Archive.isEmpty()) {
      const QByteArray Bytes = F->EFATURA_TURU == 2 ? Archive : Invoice;
      const QString File = DkGenel->TempDizini() + QStringLiteral("Sablon.XSLT");
      QSaveFile Out(File);
      if (Out.open(QIODevice::WriteOnly)) {
        Out.write(Bytes);
        Out.commit();
      }
      const QString Text = OtelTemplateText(Bytes);
      if (!Text.trimmed().isEmpty()) {
        auto *E = F->EK_BELGELER.Add(new TEkBelge);
        E->ID = F->UUID;
        E->IssueDate = F->FATURA_TARIHI;
        E->Value = DkEGenelU::EncodeBase64Lines(Text);
        E->FileName = F->FATURA_NO + QStringLiteral(".xslt");
        E->MimeCode = QStringLiteral("application/xml");
        E->EncodingCode = QStringLiteral("Base64");
        E->CharacterSetCode = QStringLiteral("UTF-8");
        E->BelgeTuru = QStringLiteral("XSLT");
        F->XSLT_YUKLENDI = true;
      }
    }
  }

  // 4. Notes.
  const QString Aciklama = OtelStr(FFaturaQ, "ACIKLAMA");
  if (Setting("EKLE_ACIKLAMA_2") && !Aciklama.trimmed().isEmpty())
    for (const QString &L : Aciklama.split(QRegularExpression(QStringLiteral("\r\n|\n|\r"))))
      if (!L.trimmed().isEmpty())
        AddNote(L);
  TField *Vade = FFaturaQ->FieldByName(QStringLiteral("VADESI"));
  if (Vade->AsDateTime() > 0 && Setting("VADE_EKLE"))
    AddNote(QStringLiteral("Fatura Vadesi : ") + Vade->DisplayText());
  const double KV = OtelFlt(FFaturaQ, "KV_TUTARI");
  if (KV > 0 && Setting("KONAKLAMA_VERGISI_EKLE"))
    AddNote(QStringLiteral("Konaklama Vergisi : ") + TDkGenelCmp::SQLSayiCevir(KV));
  if (FXMLType == efxmlReal) {
    const QString Sign =
        DkGenel->SQLCalistir1(FZenvara_DB, QStringLiteral("SELECT PARASIMGE FROM AYAR"), QString()).toString();
    if (Setting("OPS_YAZI_ILE"))
      AddNote(QStringLiteral("YAZI_ILE:") +
              DkGenel->SayiyiYaziyaCevir(TDkGenelCmp::SayiYuvarla(OtelFlt(FFaturaQ, "TOPLAMTUTAR"), KPBOndalik), 2,
                                         Sign, QStringLiteral("Kr")));
    if (Setting("EKLE_CARI_BAKIYE")) {
      const std::unique_ptr<TDkAdQuery> Q(DkGenel->QueryCreate(
          FZenvara_DB,
          QStringLiteral("SELECT 'KPB' HESAP, SUM(SAYIYUVARLA(BORC, %1, 0)) BTUT, SUM(SAYIYUVARLA(ALACAK, %1, 0)) ATUT "
                         "FROM CARIHR WHERE BLCRKODU=:P1")
              .arg(KPBOndalik),
          false, DkGenel));
      DkGenel->DataSetAcInt(Q.get(), {FFaturaQ->FieldByName(QStringLiteral("BLCRKODU"))->AsLargeInt()});
      QString Text;
      for (; !Q->Eof(); Q->Next()) {
        const double B = OtelFlt(Q.get(), "BTUT"), A = OtelFlt(Q.get(), "ATUT");
        if (TDkGenelCmp::SayiYuvarla(B, KPBOndalik) == TDkGenelCmp::SayiYuvarla(A, KPBOndalik))
          continue;
        Text += QStringLiteral("; ") + FormatFloat(KPBHASds, TDkGenelCmp::SayiYuvarla(std::fabs(B - A), KPBOndalik));
        if (OtelStr(Q.get(), "HESAP") == QLatin1String("KPB"))
          Text += QLatin1Char(' ') + Sign;
        Text += QLatin1Char(' ') + DkGenel->BorcAlacakHesapla(B, A, KPBOndalik, QStringLiteral("Borç"),
                                                              QStringLiteral("Alacak"), QStringLiteral("Sıfır"));
      }
      Text.remove(0, 2);
      if (!Text.isEmpty())
        AddNote(QStringLiteral("CARI_BAKIYE:") + Text);
    }
  }

  // 5. The one line. The row keeps its net amount and VAT unrounded; the document goes
  // out in cents and adds up: the VAT and the accommodation tax rounded, the net amount
  // what is left of the total (at most a cent off the rounded ARATOPLAM), and the unit
  // price the net amount's share of one unit.
  const double KdvOran = OtelFlt(FFaturaQ, "KDV_ORAN");
  const double Fiyat = OtelFlt(FFaturaQ, "FIYAT");
  const bool Konaklama = OtelInt(FSirketQ, "KONAKLAMA_VERGISI_KULLAN") == 1;
  const double KVOran = OtelFlt(FSirketQ, "KONAKLAMA_VERGI_ORANI");
  const OtelAmounts T = OtelSplit(OtelFlt(FFaturaQ, "TOPLAMTUTAR"), OtelFlt(FFaturaQ, "KDV_TUTARI"),
                                  Konaklama ? KV : 0, OtelFlt(FFaturaQ, "MIKTAR"));
  auto *H = DkUBL->FaturaHareketleri()->Add(new TFaturaHareket);
  H->STOPAJ = false;
  H->VERGI_NEDENI = false;
  const QString No = QString::number(FFaturaQ->RecNo() + 1);
  H->SIRA = No;
  H->STOK_KODU = QStringLiteral("S") + No;
  H->BIRIMKODU = OtelStr(FFaturaQ, "FATURA_KALEMI").trimmed() == QStringLiteral("Konaklama Ücreti")
                     ? QStringLiteral("DAY")
                     : QStringLiteral("C62");
  H->MIKTAR = OtelFlt(FFaturaQ, "MIKTAR");
  H->STOK_ADI = OtelStr(FFaturaQ, "FATURA_KALEMI");
  H->ARA_TUTAR = T.Net;
  H->TOPLAM_TUTAR = T.Net;
  // Both taxes are written in the line's tax total.
  H->ODENECEK_TOPLAM_VERGI = T.Taxes();
  H->FIYATI = T.Price;
  H->VERGI_NEDENI = KdvOran == 0;
  // 6. Its taxes.
  auto *V = H->VERGILER.Add(OtelTax(QStringLiteral("KDV"), "0015", T.Net, T.Vat, KdvOran));
  V->STOK_FIYATI_VAR = Fiyat > 0;
  if (Konaklama) {
    V = H->VERGILER.Add(OtelTax(COtelKonaklamaVergisi, "0059", T.Net, T.Accommodation, KVOran));
    V->STOK_FIYATI_VAR = Fiyat > 0;
  }

  // 7. The invoice's taxes: the tax total is the sum of the subtotals.
  F->TOPLAM_VERGI_TUTARI = T.Taxes();
  if (T.Vat > 0)
    F->VERGILER.Add(OtelTax(QStringLiteral("KDV"), "0015", T.Net, T.Vat, KdvOran));
  if (Konaklama && T.Accommodation > 0)
    F->VERGILER.Add(OtelTax(COtelKonaklamaVergisi, "0059", T.Net, T.Accommodation, KVOran));

  // 8. The seller.
  TKisi *S = F->GONDEREN.get();
  S->WEBURL = OtelStr(FSirketQ, "WEB");
  S->VERGI_DAIRESI = OtelStr(FSirketQ, "VERGIDAIRESI");
  const QString VergiNo = OtelStr(FSirketQ, "VERGINO");
  if (VergiNo.length() == 10)
    S->VERGI_NO = VergiNo;
  else
    S->TC_NO = VergiNo;
  S->TICARI_UNVANI = OtelStr(FSirketQ, "TICARIUNVANI");
  S->ADI = TDkGenelCmp::AdSoyadAyir(OtelStr(FSirketQ, "YETKILISI"), 1);
  S->SOYADI = TDkGenelCmp::AdSoyadAyir(OtelStr(FSirketQ, "YETKILISI"), 2);
  S->ILI = OtelStr(FSirketQ, "ILI");
  S->ILCESI = OtelStr(FSirketQ, "ILCESI");
  S->TELEFON = OtelStr(FSirketQ, "TELEFON");
  S->FAX = OtelStr(FSirketQ, "FAX");
  S->E_MAIL = OtelStr(FSirketQ, "EMAIL");
  S->CADDE_SOKAK = OtelStr(FSirketQ, "ADR_CADDE");
  S->ICKAPI_NO = OtelStr(FSirketQ, "ADR_KAPI_NO");
  S->DIS_KAPI_NO = OtelStr(FSirketQ, "ADR_BINA_NO");
  S->POSTA_KODU = OtelStr(FSirketQ, "POSTA_KODU");
  S->BINA_ADI = OtelStr(FSirketQ, "ADR_BINA_ADI");
  S->KOY = OtelStr(FSirketQ, "ADR_KOY");
  S->MAHALLE = OtelStr(FSirketQ, "ADR_MAHALLE");
  S->BLOK_ADI = OtelStr(FSirketQ, "ADR_BLOK_ADI");
  S->MERSIS_NO = OtelStr(FSirketQ, "MERSIS_NO");

  // 9. The buyer.
  TKisi *A = F->ALICI.get();
  A->VERGI_DAIRESI = OtelStr(FCariQ, "VERGI_DR");
  A->VERGI_NO = OtelStr(FCariQ, "VERGI_NO");
  A->TC_NO = OtelStr(FCariQ, "N_TCNO");
  A->ULKESI = OtelStr(FCariQ, "ULKESI");
  const QString Unvani = OtelStr(FCariQ, "UNVANI");
  A->TICARI_UNVANI = Unvani;
  A->WEBURL = OtelStr(FCariQ, "WEB");
  A->BINA_ADI = OtelStr(FCariQ, "EFATURA_ADR_BINAADI");
  A->POSTA_KODU = OtelStr(FCariQ, "EFATURA_ADR_PKODU");
  A->KOY = OtelStr(FCariQ, "EFATURA_ADR_KOY");
  A->MAHALLE = OtelStr(FCariQ, "EFATURA_ADR_MAHALLE");
  A->BLOK_ADI = OtelStr(FCariQ, "EFATURA_ADR_BLOKADI");
  A->ADRES_ID = OtelStr(FCariQ, "EFATURA_ADR_ID");
  A->TELEFON = OtelStr(FCariQ, "TEL1");
  A->FAX = OtelStr(FCariQ, "FAX");
  A->E_MAIL = OtelStr(FCariQ, "EMAIL");
  A->ILI = OtelStr(FCariQ, "IL");
  A->ILCESI = OtelStr(FCariQ, "ILCE");
  A->ICKAPI_NO = OtelStr(FCariQ, "EFATURA_ADR_ICNO");
  if (Setting("EKLE_SAHISFRM_UNVAN")) {
    A->ADI = Unvani.left(50);
    A->SOYADI = Unvani.length() <= 50 ? QStringLiteral(".") : Unvani.mid(50, 50);
  } else {
    A->ADI = OtelStr(FCariQ, "ADI");
    A->SOYADI = OtelStr(FCariQ, "SOYADI");
  }
  A->CADDE_SOKAK = Setting("EKLE_ACIK_ADRES") ? OtelStr(FCariQ, "ADRES") : OtelStr(FCariQ, "EFATURA_ADR_CADDE");

  // 10. A public institution needs its spending unit and the hotel's bank accounts.
  const bool Kamu = OtelInt(FCariQ, "KAMU_KURUMU") == 1;
  const QString Birim = OtelStr(FFaturaQ, "EFATURA_HBIRIMI_VERGINO");
  if (Kamu) {
    if (Birim.trimmed().isEmpty())
      ErrorList()->Add(
          QStringLiteral("Kamu kurumlarına kesilen faturalarda harcama birimi vergi numarası girişi zorunludur."));
    if ((F->BANKA_HESAP1 + F->BANKA_HESAP2 + F->BANKA_HESAP3).trimmed().isEmpty())
      ErrorList()->Add(QStringLiteral("Kamu kurumlarına kesilen faturalarda banka hesap bilgileri zorunludur. Genel "
                                      "Ayarlar üzerinden \"Firma İletişim\" sekmesinden giriş yapabilirsiniz."));
  }
  F->KAMU_KURUMU = Kamu;
  F->HARCAMA_BIRIMI_VKN = Birim;

  // 11. Totals.
  F->TOPLAMLAR->GenelToplam = T.Total;
  F->TOPLAMLAR->VergiDahilToplam = T.Total;
  F->TOPLAMLAR->AraToplam = T.Net;
  F->TOPLAMLAR->AltToplam = T.Net;
}

bool TDkEFatura_Otel::NumaraGuncellenir() {
  return DkGenel->SQLCalistir1(FZenvara_DB, QStringLiteral("SELECT FATURA_NO_GUNCELLE FROM EFATURA_AYAR"), 0).toInt() ==
         1;
}

void TDkEFatura_Otel::SonucYaz(TADConnection *AConnection, qint64 AKey, const QString &AUUID,
                               const QString &AInvoiceId, int ACode, const QString &AText, bool ARenumber) {
  // The integrator's values go in as parameters, brought into the columns' character set
  // (a status text of any characters never keeps the invoice from being marked sent).
  const QString Numara = AConnection->ColumnText(QStringLiteral("RZFATURA"), QStringLiteral("EFATURA_FATURANO"), AInvoiceId);
  AConnection->ExecSQL(QStringLiteral("UPDATE RZFATURA SET EFATURA_GUID=COALESCE(:G, EFATURA_GUID), "
                                      "EFATURA_FATURANO=:N, EFATURA_GOND_TARIHI=CURRENT_TIMESTAMP, "
                                      "EFATURA_GIB_DURUM=:D, EFATURA_ACIKLAMA=:A, EFATURA_DURUM=2 WHERE BLKODU=:K"),
                       {AUUID.trimmed().isEmpty() ? QVariant() : QVariant(AUUID), Numara, ACode,
                        AConnection->ColumnText(QStringLiteral("RZFATURA"), QStringLiteral("EFATURA_ACIKLAMA"), AText).left(100),
                        AKey});
  // The invoice takes the integrator's number and keeps the hotel's own. A number that
  // another invoice holds is not taken (checked under the hold of the invoice numbers
  // while their unique index does not stand; the index refuses it too): the invoice keeps
  // its own number and stays sent. No number given, nothing to take.
  if (!ARenumber || AInvoiceId.trimmed().isEmpty())
    return;
  try {
    AConnection->ExecSQL(DkEGenelU::FaturaNoAktarimi(Numara, AKey));
  } catch (const std::exception &) {
  }
}

void TDkEFatura_Otel::ProcessEvents(TEventType AEventCode, TProcessState AState, TObject *AResultObject) {
  TDkEFatura::ProcessEvents(AEventCode, AState, AResultObject);
  if (AState == Error || !AResultObject || !DkGenel)
    return;
  // The transaction the answer goes into: the caller's hold on the row, else one of its
  // own on the hotel connection.
  TADConnection *Connection = SonucDB ? SonucDB : FZenvara_DB;
  const bool OwnTransaction = !SonucDB;
  try {
    // 1. The invoices of the answer.
    QString Kind;
    const TDkEFOwnedArray<DkEF_InvoiceState> *Invoices = nullptr;
    if (AEventCode == ET_SendInvoice) {
      if (auto *E = dynamic_cast<DkEF_EnvelopeState *>(AResultObject)) {
        Kind = QStringLiteral("EFATURA");
        Invoices = &E->Invoices;
      }
    } else if (AEventCode == ET_SendEArchive) {
      if (auto *E = dynamic_cast<DkEF_EArchiveState *>(AResultObject)) {
        Kind = QStringLiteral("EARSIV");
        Invoices = &E->Invoices;
      }
    }
    if (!Invoices)
      return;
    const bool Renumber = NumaraGuncellenir();
    for (const auto &I : *Invoices) {
      // 2. The answer; a UUID the integrator gives is stored only in the UUID form: a
      // malformed one is refused and the invoice keeps its own.
      const bool Failed = I->ServiceResult == Error;
      const int Code = Failed ? I->ErrorCode : I->StatusCode;
      const QString Text = Failed ? I->ServiceResultDescription : I->StatusDescription;
      QString Uuid = I->UUID.trimmed();
      if (!Uuid.isEmpty() && !DkEGenelU::IsGUIDText(Uuid)) {
        SonucMesaji = QStringLiteral("Entegratörün bildirdiği belge numarası (UUID) geçersiz olduğu için "
                                     "kaydedilmedi; fatura kendi belge numarasını korudu : ") +
                      I->UUID;
        Uuid.clear();
      }
      // 3. Written, with the renumbering, in one transaction.
      if (OwnTransaction) {
        DkEGenelU::TDurumIslemi Islem(DkGenel, Connection);
        SonucYaz(Connection, FExportKey, Uuid, I->InvoiceId, Code, Text, Renumber);
        Islem.Commit();
      } else {
        SonucYaz(Connection, FExportKey, Uuid, I->InvoiceId, Code, Text, Renumber);
      }
      SonucYazildi = true;
    }
    // 4. Usage statistics.
    if (DkAnalyzerClient && DkAnalyzerClient->Unique() && !Kind.isEmpty())
      DkAnalyzerClient->AddLogUniqueB(QStringLiteral("EDEVLET_GONDERIM"), Kind);
  } catch (...) {
    // 5. The send itself has succeeded; an answer that could not be written was rolled
    // back with its own step.
  }
}
