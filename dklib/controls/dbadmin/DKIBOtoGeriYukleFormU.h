#pragma once
// TDKIBOtoGeriYukleF: the automatic restore form of TDKIBYedek (TDKIBYedek::OtoGeriYukle).
// On its first activation it disables itself and restores the backup file into the
// database file, every status line shown as it comes (the server's line about closing the
// backup file as "Yedek dosyası kapatılıyor..."). After a restore its 2-second timer
// closes it; after an error the error stays on the status line and the form stays open
// ("Kapat" or Esc close it).
#include "platform/ui/Forms.h"

class QProgressBar;
class TButton;
class TDKFormHeader;
class TDKIBYedek;
class TLabel;
class TPanel;
class TTimer;

class TDKIBOtoGeriYukleF : public TForm {
  Q_OBJECT
public:
  TDKIBOtoGeriYukleF(TComponent *AOwner, TDKIBYedek *AYedek, const QString &AKaynakDb, const QString &AHedefDB);
  ~TDKIBOtoGeriYukleF() override;
  QString ClassName() const override { return QStringLiteral("TDKIBOtoGeriYukleF"); }

  // Shows the form modally for AYedek and frees it.
  static void Goster(TDKIBYedek *AYedek, const QString &AKaynakDb, const QString &AHedefDB);

  TDKFormHeader *DKFormHeader1;
  TPanel *PanelIlerleme;
  QProgressBar *Animate1;
  TLabel *LblDurum;
  TPanel *PanelAlt;
  TButton *BtnKapat;
  TTimer *Timer1; // 2 seconds, closes the form after the restore

  bool Calisiyor() const { return FCalisiyor; }

protected:
  void Activate() override;

private:
  void Calistir();
  TDKIBYedek *FYedek;
  QString FKaynakDb;
  QString FHedefDB;
  bool FIlkAktivasyon = true;
  bool FCalisiyor = false;
};
