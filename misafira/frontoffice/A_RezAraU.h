#pragma once
// TA_RezAraF: the reservation search dialog. It lists the guest lines of the stays with their
// guests by guest key, name or surname and hands the taken stay's BLRZKODU back in
// SecilenBlKodu (cleared when the dialog is shown).
#include "misafira/frontoffice/A_AramaBaseU.h"

class TA_RezAraF : public TA_AramaBaseF {
  Q_OBJECT
public:
  explicit TA_RezAraF(TComponent *AOwner = nullptr);
  ~TA_RezAraF() override;
  QString ClassName() const override { return QStringLiteral("TA_RezAraF"); }

protected:
  void SatiriAktar() override;
};

extern TA_RezAraF *A_RezAraF;
