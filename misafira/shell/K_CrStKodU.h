#pragma once
// TK_CrStKodF: gives a current account a new account code ("Cari Kodu Değiştir"): the old
// code shown, the new one typed; refused while another account has the new code (in any
// letter case). Opened modally by Genel::KodDegistirFormuAc.
//
// K_CrStKodF holds the open form (nullptr once it is closed).
#include "dklib/controls/DkFormBaseU.h"

#include <QString>

class TButton;
class TDKFormHeader;
class TEdit;
class TLabel;

class TK_CrStKodF : public TDkFormBaseF {
  Q_OBJECT
public:
  explicit TK_CrStKodF(TComponent *AOwner = nullptr);
  ~TK_CrStKodF() override;
  QString ClassName() const override { return QStringLiteral("TK_CrStKodF"); }

  TDKFormHeader *DkFormHeader1 = nullptr;
  TLabel *LabelESKI = nullptr, *LabelYENI = nullptr; // "Eski Cari Kodu", "Yeni Cari Kodu"
  TEdit *EditESKI = nullptr;                         // the present code, not editable
  TEdit *EditYENI = nullptr;
  TButton *btnKodDegistir = nullptr; // "Kodu Değiştir"

  // The kind of code (only "CARI" is served) and the record's key (-1: by the old code).
  void KodTipiAyarla(const QString &AKodTipi);
  QString KodTipi() const { return FKodTipi; }
  qint64 FBlKod = -1;

  void KodDegistirExecute();

private:
  QString FKodTipi;
};

extern TK_CrStKodF *K_CrStKodF;
