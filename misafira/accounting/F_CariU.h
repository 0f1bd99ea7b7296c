#pragma once
// TF_CariF: the account list "Cari Listesi": every column of CARI for the accounts that
// match the filters, "Kartını Aç" on the current-account card. Report data "CARILISTE"
// (the list) while it is the active form; default report CariListe.dkrp.
//
// F_CariF holds the open list (nullptr once it is closed).
#include "misafira/accounting/CariListesiU.h"

class TF_CariF : public TCariListesi {
  Q_OBJECT
public:
  explicit TF_CariF(TComponent *AOwner = nullptr);
  ~TF_CariF() override;
  QString ClassName() const override { return QStringLiteral("TF_CariF"); }

protected:
  QStringList TabanSatirlari() const override;
};

extern TF_CariF *F_CariF;
