#pragma once
// TA_PersonelAramaF: the staff search dialog. It lists PERSONEL (BLPERKODU > 0) by name, user name
// or extension within the chosen staff state and car-use state and hands the taken
// member's BLPERKODU back in SecilenBlKodu (cleared when the dialog is shown).
#include "misafira/frontoffice/A_AramaBaseU.h"

class TA_PersonelAramaF : public TA_AramaBaseF {
  Q_OBJECT
public:
  explicit TA_PersonelAramaF(TComponent *AOwner = nullptr);
  ~TA_PersonelAramaF() override;
  QString ClassName() const override { return QStringLiteral("TA_PersonelAramaF"); }

protected:
  void SatiriAktar() override;
};

extern TA_PersonelAramaF *A_PersonelAramaF;
