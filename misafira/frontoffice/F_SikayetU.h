#pragma once
// TF_SikayetF: the complaint list "Şikayet Listesi" (table SIKAYET) with its state and
// priority texts; "Kartını Aç" opens the complaint card on the row.
//
// F_SikayetF holds the open list (nullptr once it is closed).
#include "misafira/shell/ListeFormuU.h"

class TDkFiltreBtnEdit;
class TDkFiltreComboBox;
class TDkFiltreDateEdit;
class TDkFiltreEdit;

class TF_SikayetF : public TListeFormu {
  Q_OBJECT
public:
  explicit TF_SikayetF(TComponent *AOwner = nullptr);
  ~TF_SikayetF() override;
  QString ClassName() const override { return QStringLiteral("TF_SikayetF"); }

  TTabSheet *TabFILTRE = nullptr, *TabARALIK = nullptr;
  TDkFiltreEdit *EditACIKLAMA = nullptr, *EditODAADI = nullptr, *EditKONU = nullptr, *EditONAYLAYAN = nullptr,
                *EditCOZUMLEYEN = nullptr, *EditBILDIREN = nullptr;
  // The blank item stands for every state (priority), the others for one each.
  TDkFiltreComboBox *ComboDURUMU = nullptr, *ComboONCELIK = nullptr;
  TDkFiltreBtnEdit *DkFiltreBtnEdit1 = nullptr, *DkFiltreBtnEdit2 = nullptr, *DkFiltreBtnEdit3 = nullptr;
  TDkFiltreDateEdit *DateCOZUM1 = nullptr, *DateCOZUM2 = nullptr, *DateKAYIT1 = nullptr, *DateKAYIT2 = nullptr;

  // The text of a state (priority); other values read empty.
  static QString DurumMetni(int ADurumu);
  static QString OncelikMetni(int AOncelik);

protected:
  QStringList TabanSatirlari() const override;
  void HesapliAlanlariEkle() override;
  void HesapliAlanlar(TDataSet *ADataSet) override;
  void KartiniAcExecute() override;
  QWidget *IlkKontrol() const override;
};

extern TF_SikayetF *F_SikayetF;
