#pragma once
// TDKIBOtoYedekF: the automatic backup form of TDKIBYedek (TDKIBYedek::OtoYedek). On its
// first activation it disables itself, backs the database files up once into a new set
// (every status line shown as it comes) and then starts its 2-second timer, which closes
// it; after an error too, with the error on the status line.
#include "platform/ui/Forms.h"

class QProgressBar;
class TDateEdit;
class TDKFormHeader;
class TDKIBYedek;
class TLabel;
class TPanel;
class TTimer;

class TDKIBOtoYedekF : public TForm {
  Q_OBJECT
public:
  TDKIBOtoYedekF(TComponent *AOwner, TDKIBYedek *AYedek);
  ~TDKIBOtoYedekF() override;
  QString ClassName() const override { return QStringLiteral("TDKIBOtoYedekF"); }

  // Shows the form modally for AYedek and frees it.
  static void Goster(TDKIBYedek *AYedek);

  TDKFormHeader *DKFormHeader1;
  TPanel *PanelIlerleme;
  QProgressBar *Animate1;
  TLabel *LblDurum;
  TDateEdit *DateEdit1; // hidden: the day of the backup
  TTimer *Timer1;       // 2 seconds, closes the form after the run

  bool Calisiyor() const { return FCalisiyor; }

protected:
  void Activate() override;

private:
  void Calistir();
  TDKIBYedek *FYedek;
  bool FIlkAktivasyon = true;
  bool FCalisiyor = false;
};
