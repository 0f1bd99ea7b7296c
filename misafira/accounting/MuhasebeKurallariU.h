#pragma once
// TMuhasebeKurallariA: the accounting rules the data module forwards to (TMuhasebeKurallari,
// misafira/shell/D_GenelU.h): the cash and bank rows of current-account movements, the
// save and delete of the module's movements, the cheque and note postings and the guest's
// current account. The two steps that ask the user, choosing an account in the search
// dialog and the yes/no questions, go through hooks that tests replace.
#include "misafira/shell/D_GenelU.h"

#include <functional>

class TMuhasebeKurallariA : public TMuhasebeKurallari {
public:
  TMuhasebeKurallariA();
  ~TMuhasebeKurallariA() override;

  void BankaHrEkle(TD_Genel &ADM, bool Sil, TDataSet *DS) override;
  void KasaHareketEkle(TD_Genel &ADM, TDataSet *DS, qint64 BlChKodu, const QStringList &KasaAlanlari,
                       const QStringList &CariAlanlari) override;
  void CariHrEnt_DsBeforePost(TD_Genel &ADM, TDataSet *DataSet) override;
  void CariHrEnt_DsBeforeDelete(TD_Genel &ADM, TDataSet *DataSet) override;
  bool EntegrasyonAyarla(TD_Genel &ADM, TDataSet *Ds, TDataSet *DtDs) override;
  void CariKartiOlustur(TD_Genel &ADM, qint64 BlMuskodu) override;

  // The account search dialog shown modally: the chosen account's key, 0 for none. The
  // default opens TA_CariAraF.
  std::function<qint64()> CariSec;

private:
  // A statement on the transaction of ADataSet (Ana_TR when it has none), not committed; it
  // stays prepared for the module's connection (TD_Genel::KuralSorgusu).
  void Calistir(TD_Genel &ADM, TDataSet *ADataSet, const QString &ASql, const QVariantList &AParams);
};
