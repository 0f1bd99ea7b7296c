#pragma once
// TA_AcentaAraF: the agency search dialog. It lists ACENTA (BLACKODU > 0) by short name,
// trade name or contact name within the chosen agency state and hands the taken agency's
// BLACKODU back in SecilenBlKodu.
#include "misafira/frontoffice/A_AramaBaseU.h"

class TA_AcentaAraF : public TA_AramaBaseF {
  Q_OBJECT
public:
  explicit TA_AcentaAraF(TComponent *AOwner = nullptr);
  ~TA_AcentaAraF() override;
  QString ClassName() const override { return QStringLiteral("TA_AcentaAraF"); }

protected:
  void SatiriAktar() override;
};

extern TA_AcentaAraF *A_AcentaAraF;
