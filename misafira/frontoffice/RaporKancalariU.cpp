#include "misafira/frontoffice/RaporKancalariU.h"

#include "dklib/controls/grid/DKRXDBGridU.h"
#include "dklib/core/data/DkAdConnectionU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/data/DkMemoryDataU.h"
#include "dklib/core/general/DkGenelU.h"
#include "dklib/dkrapor/engine/DkRaporExprU.h"
#include "misafira/frontoffice/A_OdaAraU.h"
#include "misafira/frontoffice/F_EFaturaU.h"
#include "misafira/frontoffice/F_KalanlarU.h"
#include "misafira/frontoffice/K_RezKU.h"
#include "misafira/frontoffice/K_RezervasyonU.h"
#include "misafira/shell/AnaFormU.h"
#include "misafira/shell/D_GenelU.h"
#include "misafira/shell/GenelU.h"
#include "misafira/shell/RaporVeriKaydiU.h"
#include "platform/db/Fields.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "platform/rtl/SysUtils.h"

#include <map>

namespace {

bool RkAktif(TForm *AForm) { return AForm && AnaF && AnaF->ActiveMDIChild() == AForm; }

TField *RkAlan(TDataSet *D, const char *AName) { return D->FieldByName(QString::fromLatin1(AName)); }

// A memory table of a form for one of its papers: made once, with the form as its owner,
// and found by its name afterwards; emptied for each print.
TDkMemoryData *RkTablo(TComponent *AForm, const QString &AName,
                       std::initializer_list<std::pair<const char *, TFieldType>> AFields) {
  auto *T = dynamic_cast<TDkMemoryData *>(AForm->FindComponent(AName));
  if (!T) {
    T = new TDkMemoryData(AForm);
    T->SetName(AName);
    for (const auto &[Ad, Tur] : AFields)
      T->FieldDefs().Add(QString::fromLatin1(Ad), Tur, Tur == ftString ? 250 : 0);
    T->CreateDataSet();
  }
  T->EmptyDataSet();
  return T;
}

// The stay's guest lines for the folio, the room owner's the current one: the folio is the
// room owner's account, whichever guest line the card shows.
TDataSet *FolioMisafiri(TK_RezKF *K) {
  TDataSet *M = K->RezMus_Ds;
  if (!M->Active())
    return M;
  TDkMemoryData *T = RkTablo(K, QStringLiteral("RaporMisafirleri"),
                             {{"ADI", ftString}, {"SOYADI", ftString}, {"ODANO_STR", ftString},
                              {"YATAKTIP", ftInteger}, {"ODASAHIBI", ftInteger}});
  for (int I = 0; I < M->RecordCount(); ++I)
    M->ReadRow(I, [&] {
      T->Append();
      for (const char *A : {"ADI", "SOYADI", "ODANO_STR", "YATAKTIP", "ODASAHIBI"})
        if (TField *F = M->FindField(QString::fromLatin1(A)); F && !F->IsNull())
          RkAlan(T, A)->SetAsVariant(F->AsVariant());
      T->Post();
    });
  // The first owner line is the current one (without one, the first line).
  T->First();
  T->Locate(QStringLiteral("ODASAHIBI"), 1);
  return T;
}

// The VAT lines of the collective invoice: one line a rate of the marked rows (in the order
// the rates first come), the base and the VAT in the program's amount format.
TDataSet *TopluFaturaKdvSatirlari(TK_RezKF *K) {
  TDkMemoryData *T = RkTablo(K, QStringLiteral("RaporKdvSatirlari"),
                             {{"KDVORANI", ftString}, {"KDVMATRAHI", ftString}, {"HESAPLANANKDV", ftString}});
  TDataSet *F = K->RxFatura;
  if (!F->Active() || F->IsEmpty())
    return T;
  struct TOran {
    double Matrah = 0, Kdv = 0;
  };
  QList<double> Sira;
  std::map<double, TOran> Oranlar;
  for (int I = 0; I < F->RecordCount(); ++I)
    F->ReadRow(I, [&] {
      const double Oran = RkAlan(F, "KDV_ORAN")->AsFloat();
      if (!Oranlar.count(Oran))
        Sira.append(Oran);
      TOran &O = Oranlar[Oran];
      O.Matrah += RkAlan(F, "ARATOPLAM")->AsFloat();
      O.Kdv += RkAlan(F, "KDV_TUTARI")->AsFloat();
    });
  const QString Bicim = TutarFormati.isEmpty() ? QStringLiteral("#,##0.00") : TutarFormati;
  auto Tutar = [&](double A) { return FormatFloat(Bicim, TDkGenelCmp::SayiYuvarla(A, TutarHassasiyeti)); };
  QStringList Oran, Matrah, Kdv;
  for (double R : Sira) {
    Oran << FormatFloat(QStringLiteral("0.##"), R);
    Matrah << Tutar(Oranlar[R].Matrah);
    Kdv << Tutar(Oranlar[R].Kdv);
  }
  T->Append();
  RkAlan(T, "KDVORANI")->SetAsString(Oran.join(QStringLiteral("\r\n")));
  RkAlan(T, "KDVMATRAHI")->SetAsString(Matrah.join(QStringLiteral("\r\n")));
  RkAlan(T, "HESAPLANANKDV")->SetAsString(Kdv.join(QStringLiteral("\r\n")));
  T->Post();
  return T;
}

// The registration card's identity number: the serial of the guest's identity card where
// the guest card holds no other number (the serial is the number the card asks for).
void KimlikNumaralariniTamamla(TK_RezKF *K) {
  TDataSet *M = K->RezMus_Ds;
  TDkMemoryData *Y = K->RxYazdir;
  if (!D_Genel || !Y->Active() || Y->RecordCount() != M->RecordCount())
    return;
  TDkAdQuery Q(nullptr);
  Q.SetConnection(D_Genel->Ana_DB);
  Q.SetTransaction(D_Genel->Ana_TR);
  Q.SQL()->SetText(QStringLiteral("SELECT SERINO FROM MUSTERI WHERE BLKODU=:P1"));
  Y->First();
  for (int I = 0; I < M->RecordCount(); ++I, Y->Next()) {
    qint64 Misafir = 0;
    M->ReadRow(I, [&] { Misafir = RkAlan(M, "BLMUSTERIKODU")->AsLargeInt(); });
    if (!RkAlan(Y, "HUVIYETNO")->AsString().trimmed().isEmpty() || Misafir <= 0)
      continue;
    Q.Close();
    Q.ParamByName(QStringLiteral("P1"))->SetAsLargeInt(Misafir);
    Q.Open();
    const QString Seri = Q.IsEmpty() ? QString() : Q.Fields()[0]->AsString().trimmed();
    if (Seri.isEmpty())
      continue;
    Y->Edit();
    RkAlan(Y, "HUVIYETNO")->SetAsString(Seri);
    Y->Post();
  }
  Q.Close();
  Y->First();
}

// The room number the guest knows, from the room and bed codes "[room_bed]" of an invoice
// (one or several run together): the rooms once each, in their order ("101, 102").
TDkExprValue OdaNumarasi(const QList<TDkExprValue> &A, const TDkExprEnv &) {
  if (A.size() != 1)
    return TDkExprValue::Error();
  const QString Metin = A[0].Kind == TDkExprValue::vkNull ? QString() : A[0].Text();
  if (!Metin.contains(QLatin1Char('[')))
    return TDkExprValue::Str(Metin.trimmed());
  QStringList Odalar;
  for (const QString &Parca : Metin.split(QLatin1Char('['), Qt::SkipEmptyParts)) {
    QString Oda = Parca.section(QLatin1Char(']'), 0, 0);
    if (const qsizetype Alt = Oda.lastIndexOf(QLatin1Char('_')); Alt >= 0)
      Oda.truncate(Alt);
    Oda = Oda.trimmed();
    if (!Oda.isEmpty() && !Odalar.contains(Oda))
      Odalar << Oda;
  }
  return TDkExprValue::Str(Odalar.join(QStringLiteral(", ")));
}

} // namespace

TDataSet *OtelOzetiRaporu() {
  TA_OdaAraF *F = A_OdaAraF;
  if (!F)
    return nullptr;
  TDataSet *O = F->Ozet_T;
  if (!O->Active())
    return O;
  TDkMemoryData *T = RkTablo(F, QStringLiteral("RaporOzeti"),
                             {{"SN", ftString}, {"ACIKLAMA", ftString}, {"MIKTAR", ftString}, {"QR_EK", ftString}});
  for (int I = 0; I < O->RecordCount(); ++I)
    O->ReadRow(I, [&] {
      const QString Sn = RkAlan(O, "SN")->AsString();
      // The grid's heading row (the period) is the report's header already; a section line
      // is a bold heading of its own, without the grid's "===".
      if (Sn == QLatin1String("S/N"))
        return;
      const bool Bolum = Sn.startsWith(QLatin1String("==="));
      T->Append();
      RkAlan(T, "SN")->SetAsString(Bolum ? QString() : Sn);
      RkAlan(T, "ACIKLAMA")->SetAsString(RkAlan(O, "ACIKLAMA")->AsString());
      RkAlan(T, "MIKTAR")->SetAsString(Bolum ? QString() : RkAlan(O, "MIKTAR")->AsString());
      // (Every row says its style: the band keeps the last row's otherwise.)
      RkAlan(T, "QR_EK")->SetAsString(Bolum ? QStringLiteral("FONT.STYLE=BOLD|") : QStringLiteral("FONT.SIZE=8|"));
      T->Post();
    });
  T->First();
  return T;
}

bool KonaklamaMisafirSecimi() {
  // 1. Only for the stay card that is the active form.
  TK_RezKF *K = K_RezKF;
  if (!RkAktif(K))
    return true;
  // 2. A stay without guests: the guests' page and the message on their grid.
  if (!K->RezMus_Ds->Active() || K->RezMus_Ds->IsEmpty()) {
    K->PageControl1->SetActivePage(K->TabKayit);
    if (gDkZenvaraGenel)
      gDkZenvaraGenel->MesajBilgi(QStringLiteral("Lütfen Misafir Giriniz"), GenelMesajTipi, K->GridMisafir);
    return false;
  }
  // 3. One row a guest, ticked when every guest is always printed.
  K->SetRxYazdir();
  KimlikNumaralariniTamamla(K);
  // 4. The choice in a modal window.
  K->CheckTumunuIsaretle->SetChecked(false);
  YazdirOnay = false;
  if (gDkZenvaraGenel)
    gDkZenvaraGenel->PanelFormGoster(K->PanelYazdir, QStringLiteral("Yazdırılacak Misafirler"), true, true, false);
  // 5. Only the ticked guests stay.
  TDkMemoryData *Y = K->RxYazdir;
  if (!YazdirOnay || !Y->Active())
    return false;
  Y->First();
  while (!Y->Eof()) {
    if (Y->FieldByName(QStringLiteral("Yazdir"))->AsBoolean())
      Y->Next();
    else
      Y->Delete();
  }
  Y->First();
  return !Y->IsEmpty();
}

void OnBuroRaporKancalariKaydet() {
  // The reports' room numbers from the invoices' room and bed codes.
  DkExprRegisterFunction(QStringLiteral("ODANUMARASI"), OdaNumarasi);
  // The rack's reserved list, and the stay card's rows, while their form is the active one;
  // the e-invoice list while it is open.
  RaporVeriKaynagiKaydet(QStringLiteral("ONBURORAPOR"), [](const QString &AVeriAdi) -> TDataSet * {
    if (AVeriAdi == QLatin1String("REZERVASYON"))
      return RkAktif(K_RezervasyonF) ? K_RezervasyonF->RezerveListeMemoryData : nullptr;
    if (AVeriAdi == QLatin1String("EFATURARAPORU"))
      return F_EFaturaF ? F_EFaturaF->Fatura_Q : nullptr;
    TK_RezKF *K = K_RezKF;
    if (!RkAktif(K))
      return nullptr;
    if (AVeriAdi == QLatin1String("KONAKLAMA"))
      return K->RxYazdir;
    if (AVeriAdi == QLatin1String("FATURA"))
      return K->TopluFatura ? static_cast<TDataSet *>(K->RxFatura) : K->RzFatura_Ds;
    if (AVeriAdi == QLatin1String("FATURAOZEL"))
      return K->TopluFatura ? TopluFaturaKdvSatirlari(K) : nullptr;
    if (AVeriAdi == QLatin1String("FOLIORAPORU"))
      return K->Odeme_Ds;
    if (AVeriAdi == QLatin1String("MISAFIRBILGISI"))
      return FolioMisafiri(K);
    return nullptr;
  });
  // The register's heading while the in-house list is open; the stay's invoice details
  // while the stay card is open.
  RaporParametreKaynagiKaydet(QStringLiteral("ONBURORAPOR"),
                              [](TComponent *, const QString &AParametre, QString &ADeger) {
                                if (AParametre == QLatin1String("KONAKLAMABASLIK") && F_KalanlarF) {
                                  ADeger = F_KalanlarF->KonaklamaBaslik();
                                  return true;
                                }
                                if (AParametre == QLatin1String("FATURADETAY1") && K_RezKF) {
                                  ADeger = K_RezKF->GetFaturaDetay();
                                  return true;
                                }
                                return false;
                              });
  // The guest choice before the registration card of the stay card.
  RaporOnKontroluKaydet(QStringLiteral("KONAKLAMA"), [](const QString &AAnahtar) {
    if (!K_RezKF || AAnahtar != K_RezKF->Name() + QStringLiteral("_ToolButtonKONAKLAMA"))
      return true;
    return KonaklamaMisafirSecimi();
  });
}
