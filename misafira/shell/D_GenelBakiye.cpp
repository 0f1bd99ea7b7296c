// TD_Genel: the reservation conflict check before a stay's period is saved, the balance
// displays of a current account and of one stay's movements on it, and the text of a cheque
// or note kind.
#include "misafira/shell/D_GenelU.h"

#include "dklib/controls/DkDBEditU.h"
#include "dklib/core/data/DkAdConnectionU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/general/DkGenelU.h"
#include "misafira/shell/AnaFormU.h"
#include "platform/db/Fields.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/ToolEdit.h"

#include <cmath>

namespace {

TRezCakismaListesiYapici &CakismaListesiYapici() {
  static TRezCakismaListesiYapici Yapici;
  return Yapici;
}

// A key as the number it stands for in a condition.
QString Anahtar(double AKod) { return QString::number(static_cast<qint64>(std::llround(AKod))); }

} // namespace

void RezCakismaListesiKaydet(TRezCakismaListesiYapici AYapici) { CakismaListesiYapici() = std::move(AYapici); }

bool TD_Genel::CakismalariKontrolEt(qint64 iCurrBlRzKodu, double KucukTarih, double BuyukTarih,
                                    qint64 CurrOdaBlKOdu, int CurrYatakNo, const QString &OdaBLKodlari) {
  return CakismalariKontrolEt(iCurrBlRzKodu, KucukTarih, BuyukTarih, {{CurrOdaBlKOdu, CurrYatakNo}}, OdaBLKodlari, {},
                              {});
}

bool TD_Genel::CakismalariKontrolEt(qint64 iCurrBlRzKodu, double KucukTarih, double BuyukTarih,
                                    const QList<QPair<qint64, int>> &AYataklar, const QString &OdaBLKodlari,
                                    const std::function<void()> &AListedenOnce,
                                    const std::function<void()> &AOnaydanSonra) {
  // A program without the front office has no overlap list and no stays to save: nothing
  // conflicts.
  const TRezCakismaListesiYapici &Yapici = CakismaListesiYapici();
  if (!Yapici)
    return false;
  // 1. The list, owned by the data module; the pointer frees it however the check ends.
  std::unique_ptr<TRezCakismaListesi> Liste = Yapici(this);
  if (!Liste)
    return false;
  // 2. No conflict: the save goes on.
  if (!Liste->CakismaVarmi(iCurrBlRzKodu, KucukTarih, BuyukTarih, AYataklar, OdaBLKodlari))
    return false;
  // 3. The conflicts shown: only OK lets the save go on. The user answers without the
  // caller's lock; what changed meanwhile is looked at again, and lines the user has not
  // seen are shown.
  QList<qint64> Gorulen;
  for (;;) {
    Gorulen += Liste->Satirlar();
    if (AListedenOnce)
      AListedenOnce();
    if (Liste->ShowModal() != mrOk)
      return true;
    if (!AOnaydanSonra)
      return false;
    AOnaydanSonra();
    if (!Liste->CakismaVarmi(iCurrBlRzKodu, KucukTarih, BuyukTarih, AYataklar, OdaBLKodlari))
      return false;
    bool Yeni = false;
    for (qint64 Satir : Liste->Satirlar())
      Yeni = Yeni || !Gorulen.contains(Satir);
    if (!Yeni)
      return false;
  }
}

void TD_Genel::BakiyeGoster(TADTransaction *ATransaction, const QString &ASart, bool BFormGoster,
                            const std::function<void(double, double, double, const QString &)> &AGoster) {
  TDkZenvaraGenelCmp *G = Genel();
  // 1. The account's name with the sums of its movements (no row: no movements).
  QString Ad;
  double Borc = 0, Alacak = 0;
  {
    auto Q = std::make_unique<TDkAdQuery>(nullptr);
    Q->SetConnection(Ana_DB);
    Q->SetTransaction(ATransaction);
    TStrings *S = Q->SQL();
    S->Add(QStringLiteral("SELECT IIF(CARI.ADI IS NULL,CARI.UNVANI,CARI.ADI || ' ' || CARI.SOYADI), SUM(BORC), "
                          "SUM(ALACAK) FROM CARIHR"));
    S->Add(QStringLiteral("JOIN CARI ON (CARI.BLKODU=CARIHR.BLCRKODU)"));
    S->Add(ASart);
    S->Add(QStringLiteral("GROUP BY 1"));
    Q->Open();
    if (!Q->IsEmpty()) {
      Ad = Q->Fields().Fields(0)->AsString();
      Borc = Q->Fields().Fields(1)->AsFloat();
      Alacak = Q->Fields().Fields(2)->AsFloat();
    }
  }
  const double Bakiye = std::fabs(Borc - Alacak);
  const QString Taraf = G->BorcAlacakHesapla(Borc, Alacak, TutarHassasiyeti, G->_(QStringLiteral("Borç")),
                                             G->_(QStringLiteral("Alacak")), G->_(QStringLiteral("Sıfır")));
  if (!BFormGoster) {
    AGoster(Borc, Alacak, Bakiye, Taraf);
    return;
  }
  // 2. The main form's pop-up, 500 pixels wide, its size kept.
  if (!AnaF || !AnaF->PanelBAKIYE || !AnaF->CalcBRC)
    throw Exception(QStringLiteral("Ana form oluşturulmamış."));
  for (TCalcEdit *E : {AnaF->CalcBRC, AnaF->CalcALC, AnaF->CalcBKY})
    E->SetDisplayFormat(TutarFormati);
  AnaF->CalcBRC->SetValue(Borc);
  AnaF->CalcALC->SetValue(Alacak);
  AnaF->CalcBKY->SetValue(Bakiye);
  AnaF->LabelBTR->SetCaption(Taraf);
  AnaF->PanelBAKIYE->SetWidth(500);
  G->PanelFormGoster(AnaF->PanelBAKIYE, Ad + G->_(QStringLiteral(" (Bakiyesi)")), true, true, false);
}

void TD_Genel::CariBakiyeGoster(double BlCrKodu, TLabel *BBorc, TLabel *BAlacak, TLabel *BBakiye,
                                TLabel *BBakiyeStr, bool BFormGoster) {
  if (BlCrKodu < 1)
    return;
  BakiyeGoster(Ana_TR, QStringLiteral("WHERE BLCRKODU=") + Anahtar(BlCrKodu), BFormGoster,
               [&](double ABorc, double AAlacak, double ABakiye, const QString &ATaraf) {
                 const auto Yaz = [](TLabel *L, const QString &AText) {
                   if (L)
                     L->SetCaption(AText);
                 };
                 Yaz(BBorc, FormatFloat(TutarFormati, ABorc));
                 Yaz(BAlacak, FormatFloat(TutarFormati, AAlacak));
                 Yaz(BBakiye, FormatFloat(TutarFormati, ABakiye));
                 Yaz(BBakiyeStr, ATaraf);
               });
}

void TD_Genel::RezBakiyeGoster(TADTransaction *Tr, double RezNo, double BlCrKodu, TCalcEdit *BBorc,
                               TCalcEdit *BAlacak, TCalcEdit *BBakiye, TLabel *BBakiyeStr, bool BFormGoster) {
  if (BlCrKodu < 1)
    return;
  BakiyeGoster(Tr, QStringLiteral("WHERE BLRZNO=") + Anahtar(RezNo) + QStringLiteral(" AND BLCRKODU=") +
                       Anahtar(BlCrKodu),
               BFormGoster, [&](double ABorc, double AAlacak, double ABakiye, const QString &ATaraf) {
                 const auto Yaz = [](TCalcEdit *E, double AValue) {
                   if (E)
                     E->SetValue(AValue);
                 };
                 Yaz(BBorc, ABorc);
                 Yaz(BAlacak, AAlacak);
                 Yaz(BBakiye, ABakiye);
                 if (BBakiyeStr)
                   BBakiyeStr->SetCaption(ATaraf);
               });
}

QString TD_Genel::CSIsimBul(int Value) {
  if (!AnaF || !AnaF->ComboISTURU)
    throw Exception(QStringLiteral("Ana form oluşturulmamış."));
  // Customer's and own cheques are cheques; every other kind a note.
  const QString Tur = (Value == 1 || Value == 3) ? QStringLiteral("3") : QStringLiteral("4");
  TDkDBComboBox *C = AnaF->ComboISTURU;
  const int I = C->Values().IndexOf(Tur);
  return I >= 0 && I < C->Items().Count() ? C->Items().Strings(I) : QString();
}
