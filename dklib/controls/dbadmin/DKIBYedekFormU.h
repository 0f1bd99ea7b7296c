#pragma once
// TDKIBYedekF: the manual backup form of TDKIBYedek (TDKIBYedek::Yedek). The input panel
// shows the source and target folders and the check box "Hedef Dizin Mevcutsa Üzerine
// Yaz"; "Yedekle" switches to the progress panel, where the status line shows every line
// of the backup service as it comes and the second status line the result. "Kapat" and
// "Geri" are disabled while the backup runs; "Geri" brings the input panel back, "Kapat"
// and Esc close the form (not while the backup runs).
#include "platform/rtl/DateTime.h"
#include "platform/ui/Forms.h"

#include <functional>

class QProgressBar;
class TButton;
class TCheckBox;
class TDKFormHeader;
class TDKIBYedek;
class TEdit;
class TLabel;
class TPanel;

class TDKIBYedekF : public TForm {
  Q_OBJECT
public:
  TDKIBYedekF(TComponent *AOwner, TDKIBYedek *AYedek);
  ~TDKIBYedekF() override;
  QString ClassName() const override { return QStringLiteral("TDKIBYedekF"); }

  // Shows the form modally for AYedek and frees it.
  static void Goster(TDKIBYedek *AYedek);

  TDKFormHeader *DKFormHeader1;
  TPanel *PanelGiris;
  TLabel *LblKaynakDizin;
  TEdit *EdtKaynakDizin;
  TLabel *LblHedefDizin;
  TEdit *EdtHedefDizin;
  TCheckBox *ChkUzerineYaz;
  TButton *BtnYedekle;
  TPanel *PanelIlerleme;
  QProgressBar *Animate1;
  TLabel *LblDurum;  // status line
  TLabel *LblDurum2; // second status line
  TPanel *PanelAlt;
  TButton *BtnGeri;
  TButton *BtnKapat;

  // The moment of a run (the clock's; tests fix it).
  std::function<TDateTime()> Saat;

  // "Yedekle": the backup into a new set of the target folder.
  void Yedekle();
  // "Geri": the input panel again.
  void Geri();
  bool Calisiyor() const { return FCalisiyor; }

private:
  QString T(const QString &AText) const;
  TDKIBYedek *FYedek;
  bool FCalisiyor = false;
};
