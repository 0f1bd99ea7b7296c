#pragma once
// TA_MusteriAraF: the guest search dialog. It lists MUSTERI (BLKODU > 0) by trade name,
// title, name, surname or identity number ("Hepsi" also by the full name) within the chosen
// guest state; a black-listed guest asks before he is taken. The taken guest's BLKODU goes
// into SecilenBlKodu and his name into SecilenAdSoyad.
#include "misafira/frontoffice/A_AramaBaseU.h"

class TA_MusteriAraF : public TA_AramaBaseF {
  Q_OBJECT
public:
  explicit TA_MusteriAraF(TComponent *AOwner = nullptr);
  ~TA_MusteriAraF() override;
  QString ClassName() const override { return QStringLiteral("TA_MusteriAraF"); }

protected:
  void SatiriAktar() override;
  bool SatirOnayi() override;
};

extern TA_MusteriAraF *A_MusteriAraF;
