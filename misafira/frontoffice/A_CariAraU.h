#pragma once
// TA_CariAraF: the current-account search dialog. It lists CARI (BLKODU > 0) by code, name,
// trade name or identity number; a risky account asks before it is taken. The taken
// account's BLKODU goes into SecilenBlKodu (cleared when the dialog is shown), its name
// into SecilenAdSoyad and its trade name into SecilenUnvan.
#include "misafira/frontoffice/A_AramaBaseU.h"

class TA_CariAraF : public TA_AramaBaseF {
  Q_OBJECT
public:
  explicit TA_CariAraF(TComponent *AOwner = nullptr);
  ~TA_CariAraF() override;
  QString ClassName() const override { return QStringLiteral("TA_CariAraF"); }

protected:
  void SatiriAktar() override;
  bool SatirOnayi() override;
  void HesapliAlanlariEkle() override;
  void HesapliAlanlariHesapla(TDataSet *DataSet) override;
};

extern TA_CariAraF *A_CariAraF;
