#pragma once
// TA_ZSGSirketAramaF: the company search of the company register: the companies the user
// may open (inactive ones too) whose code, short name, trade name or manager contains the
// typed text; the chosen company's record code goes to Aktar.
#include "platform/ui/Forms.h"

#include <QString>

class TAction;
class TActionList;
class TButton;
class TDataSource;
class TDBGrid;
class TDkAdQuery;
class TEdit;
class TRadioGroup;
class TStatusBar;
class TZenvaraSirketGenel;

class TA_ZSGSirketAramaF : public TForm {
  Q_OBJECT
public:
  explicit TA_ZSGSirketAramaF(TComponent *AOwner = nullptr);
  ~TA_ZSGSirketAramaF() override;
  QString ClassName() const override { return QStringLiteral("TA_ZSGSirketAramaF"); }

  void Bagla(TZenvaraSirketGenel *ADkZSG);
  // "Filtrele" (F2): the search by the chosen criterion.
  void FiltreleExecute();
  // "Tamam" (Enter): search, or choose the current company (see the text in the unit).
  void TamamExecute();

  TZenvaraSirketGenel *DkZSG = nullptr;
  // The search text changed since the last search.
  bool EnterIlk = false;
  // The chosen company's record code; 0 when none.
  qint64 Aktar = 0;

  TEdit *EditArama = nullptr;
  TRadioGroup *RadioKriter = nullptr;
  TDBGrid *DBGrid1 = nullptr;
  TDkAdQuery *Arama_Q = nullptr;
  TDataSource *Arama_S = nullptr;
  TStatusBar *StatusBar1 = nullptr;
  TButton *BtnTamam = nullptr;
  TButton *BtnVazgec = nullptr;
  TButton *BtnSayi = nullptr;
  TActionList *ActionList1 = nullptr;
  TAction *Filtrele = nullptr;
  TAction *Tamam = nullptr;
  TAction *Temizle = nullptr;
  TAction *Kapat = nullptr;

protected:
  void DoShow() override;

private:
  void Sec();
};
