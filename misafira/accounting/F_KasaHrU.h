#pragma once
// TF_KasaHrF: the payment report "Cari İşlem Raporu": the current-account movements without
// invoice and deposit rows (kinds 0 and 6), credit shown as "Gelir" and debit as "Gider",
// totalled per kind in MAlt with a last row "Genel Toplam". "Temizle" leaves the time boxes
// as they are. Report data "KASAHRLISTE" (the list) and "KASAHRLISTEALT" (MAlt) while it is
// the active form, "KASAHRLISTECARI" (the list) while it is open; default report
// KasaHrListe.dkrp.
//
// F_KasaHrF holds the open list (nullptr once it is closed).
#include "misafira/accounting/CariHrListesiU.h"

class TDkMemoryData;

class TF_KasaHrF : public TCariHrListesi {
  Q_OBJECT
public:
  explicit TF_KasaHrF(TComponent *AOwner = nullptr);
  ~TF_KasaHrF() override;
  QString ClassName() const override { return QStringLiteral("TF_KasaHrF"); }

  TDkAdQuery *Alt_Q = nullptr;   // the sums per kind
  TDkMemoryData *MAlt = nullptr; // the kind rows and "Genel Toplam"
  TDataSource *Alt_S = nullptr;

protected:
  QStringList SabitSartlar() const override;
  void AltToplamAl() override;
  QList<TField *> TutarAlanlari() const override;
};

extern TF_KasaHrF *F_KasaHrF;
