#pragma once
// TF_CariBakiyeF: the balance list "Cari Bakiye Listesi": every account that has movements,
// with its total debit, total credit, balance and balance side over all of its movements,
// and the totals of the listed accounts under the list. Report data "CARIBAKIYE" (the list)
// and "CARIBAKIYEALT" (the totals) while it is the active form; default report
// CariBakiye.dkrp.
//
// The sums of an account are rounded to the program's amount precision before they are
// compared, so that a residue of the floating-point sums (as 5.55e-17) reads "Sıfır".
//
// F_CariBakiyeF holds the open list (nullptr once it is closed).
#include "misafira/accounting/CariListesiU.h"

class TDkFiltreCalcEdit;
class TDkMemoryData;

class TF_CariBakiyeF : public TCariListesi {
  Q_OBJECT
public:
  explicit TF_CariBakiyeF(TComponent *AOwner = nullptr);
  ~TF_CariBakiyeF() override;
  QString ClassName() const override { return QStringLiteral("TF_CariBakiyeF"); }

  TDkFiltreComboBox *ComboBTR = nullptr;                      // "Bakiye Türü"
  TDkFiltreCalcEdit *CalcBAKIYE1 = nullptr, *CalcBAKIYE2 = nullptr; // "Bakiye Tutarı"
  TDkAdQuery *Alt_Q = nullptr;        // on the list's connection; the totals are added up from the listed rows
  TDkMemoryData *Alt_T = nullptr;     // one row: BORC, ALACAK, BAKIYE, BTR
  TDataSource *Alt_S = nullptr;

  // The list's lines before the filter conditions (as the benchmark runs them).
  static QStringList BakiyeSatirlari(int AHassasiyet);

protected:
  QStringList TabanSatirlari() const override;
  void AltToplamAl() override;
  void TemizleEk() override;
  QList<TField *> TutarAlanlari() const override;
  void Gosteriliyor() override;
};

extern TF_CariBakiyeF *F_CariBakiyeF;
