// Unit Genel: whether a tax number belongs to a registered e-invoice user, the switch of
// the online taxpayer query, and the texts of the e-document kinds and mailboxes.
#include "misafira/shell/GenelU.h"
#include "misafira/shell/GenelYardimci.h"

#include "dklib/core/data/DkAdConnectionU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/general/DkGenelU.h"
#include "dklib/dkmailer/DkNotify.h"
#include "dklib/edoc/common/DkEStateCustomerQueryOtelU.h"
#include "misafira/shell/AnaFormU.h"
#include "misafira/shell/D_GenelU.h"
#include "platform/db/Fields.h"
#include "platform/rtl/ProgramFolder.h"

#include <QFileInfo>

#ifndef MISAFIRA_DEFAULT_MAILBOX_ALIAS
#error "MISAFIRA_DEFAULT_MAILBOX_ALIAS (the default e-invoice mailbox alias) is a setting of the build"
#endif

namespace Genel {

namespace {

// The tax number as a value of the statements: a parameter as long as the text (a bare
// parameter takes the column's length, and a longer number would fail the statement
// instead of matching nothing).
const QString CVergiNo = QStringLiteral("CAST(:VNO AS VARCHAR(250))");

// The number of rows the count statement finds for the tax number (bound as VNO).
int Say(TDkAdQuery *Q, const QString &ASql, const QString &AVergiNo) {
  Q->Close();
  Q->SQL()->SetText(ASql);
  Q->ParamByName(QStringLiteral("VNO"))->SetAsString(AVergiNo);
  Q->Open();
  const int Sayi = Q->Fields()[0]->AsInteger();
  Q->Close();
  return Sayi;
}

// AYAR.EFATURA_KULLAN of the settings record.
int EFaturaKullan(TD_Genel *DM) {
  if (!DM->Ayar_Ds->Active())
    DM->Ayar_Ds->Open();
  return DM->Ayar_Ds->FieldByName(QStringLiteral("EFATURA_KULLAN"))->AsInteger();
}

} // namespace

bool EDevletSorguAktif() {
  return !QFileInfo::exists(FindFileIgnoringCase(ProgramFolder(), QStringLiteral("NotEStateCustomerQuery.txt")));
}

bool EFaturaMukellefKontrol(bool EArsiv, const QString &VergiNo, bool YedekKontrol, bool Bildir) {
  const QString No = VergiNo.trimmed();
  if (No.isEmpty())
    return false;
  TDkZenvaraGenelCmp *G = Ic::GenelBilesen();
  TD_Genel *DM = Ic::VeriModulu();
  // 1. An e-invoice check only while the hotel uses e-invoices.
  if (!EArsiv && EFaturaKullan(DM) != 1)
    return false;

  bool Sonuc = false;
  const int BelgeTuru = EArsiv ? DkEStateCustomerQueryOtelU::cdkEArsiv : DkEStateCustomerQueryOtelU::cdkEFatura;
  const TIntegrator Entegrator = Integrator ? *Integrator : TIntegrator();
  // The online query only when it has a service to ask: before the e-document settings name
  // an integrator (and the build a list service) the local lists answer, with no message.
  if (EDevletSorguAktif() && DkEStateCustomerQueryOtelU::QueryServiceSet(Entegrator)) {
    // 2. The online query; the current accounts decide when it failed and that is asked for.
    TCustomerListRec Kayit;
    DkEStateCustomerQueryOtelU::QueryCustomerToRecord(G, BelgeTuru, No, Kayit, true, Entegrator);
    Sonuc = Kayit.Registered;
    if (!Kayit.Success && YedekKontrol) {
      const QString Sql = EArsiv ? QStringLiteral("SELECT COUNT(*) FROM CARI WHERE VERGI_NO=") + CVergiNo
                                 : QStringLiteral("SELECT COUNT(*) FROM CARI WHERE VERGI_NO=") + CVergiNo +
                                       QStringLiteral(" AND EFATURA_KULLAN=1");
      Sonuc = Say(DM->Genel_Q, Sql, No) > 0;
    }
  } else if (!EArsiv) {
    // 3. Without the online query: the local list of registered users.
    Sonuc = Say(DM->Genel_Q, QStringLiteral("SELECT COUNT(*) FROM EFATURA_FIRMA WHERE VERGI_NO=") + CVergiNo, No) > 0;
  }

  // 4. The notice of a registered number.
  if (Sonuc && Bildir && AnaF && AnaF->DkNotify1) {
    QString Mesaj = G->_(QStringLiteral("\"%s\" vergi numaralı cari %s gönderilebilir durumdadır!"));
    const int Ilk = Mesaj.indexOf(QStringLiteral("%s"));
    if (Ilk >= 0)
      Mesaj.replace(Ilk, 2, No);
    const int Ikinci = Mesaj.indexOf(QStringLiteral("%s"), Ilk < 0 ? 0 : Ilk + No.size());
    if (Ikinci >= 0)
      Mesaj.replace(Ikinci, 2, DkEStateCustomerQueryOtelU::DocumentKindText(BelgeTuru));
    AnaF->DkNotify1->Notify(G->_(QStringLiteral("e-Devlet Uyarı")), Mesaj, QString(), 10000, 0, 0, false,
                            QString());
  }
  return Sonuc;
}

void EBelgeTuruMetni(int Tur, QString &Metin) {
  if (Tur == 1)
    Metin = QStringLiteral("e-Fatura");
  else if (Tur == 2)
    Metin = QStringLiteral("e-Arşiv");
}

QString VarsayilanPostaKutusu() { return QStringLiteral(MISAFIRA_DEFAULT_MAILBOX_ALIAS); }

bool VarsayilanPostaKutusuMu(const QString &Etiket) {
  return Etiket.compare(VarsayilanPostaKutusu(), Qt::CaseInsensitive) == 0;
}

} // namespace Genel
