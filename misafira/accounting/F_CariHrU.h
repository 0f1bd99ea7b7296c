#pragma once
// TF_CariHrF: the movement list "Cari Hareket Listesi": every current-account movement with
// its account, and one totals row of debit, credit, balance and side. "Temizle" also empties
// both time boxes. Report data "CARIHRLISTE" (the list) and "CARIHRLISTEALT" (the totals)
// while it is the active form, "CARIHRLISTECARI" (the list) while it is open; default report
// CariHrListe.dkrp.
//
// F_CariHrF holds the open list (nullptr once it is closed).
#include "misafira/accounting/CariHrListesiU.h"

class TDkMemoryData;

class TF_CariHrF : public TCariHrListesi {
  Q_OBJECT
public:
  explicit TF_CariHrF(TComponent *AOwner = nullptr);
  ~TF_CariHrF() override;
  QString ClassName() const override { return QStringLiteral("TF_CariHrF"); }

  TDkMemoryData *Alt_T = nullptr; // one row: BORC, ALACAK, BAKIYE, BTR
  TDataSource *Alt_S = nullptr;

protected:
  void AltToplamAl() override;
  void TemizleEk() override;
  QList<TField *> TutarAlanlari() const override;
};

extern TF_CariHrF *F_CariHrF;
