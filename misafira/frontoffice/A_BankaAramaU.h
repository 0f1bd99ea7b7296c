#pragma once
// TA_BankaAramaF: the bank account search dialog. It lists the accounts of BANKA_HESAP with
// their bank (BANKA_ADI) by bank name, branch or account number, open or closed, and hands
// the taken account's key back in SecilenBlKodu. Closing does not free it: its callers
// read the current row (EditDegerAktar) after the modal show and free it themselves.
#include "misafira/frontoffice/A_AramaBaseU.h"

class TA_BankaAramaF : public TA_AramaBaseF {
  Q_OBJECT
public:
  explicit TA_BankaAramaF(TComponent *AOwner = nullptr);
  ~TA_BankaAramaF() override;
  QString ClassName() const override { return QStringLiteral("TA_BankaAramaF"); }

  // The extra WHERE text after the join condition (emptied each time the dialog is shown).
  QString EkSart;
  // Bank name and account name of the current row: BANKA_ADI + " - " + TANIMI.
  void EditDegerAktar(QString &Result) const;

protected:
  void SatiriAktar() override;
  void GosterimOncesi() override;
  QString EkSartMetni() const override { return EkSart; }
  void SorguHazir() override;
  void HesapliAlanlariEkle() override;
  void HesapliAlanlariHesapla(TDataSet *DataSet) override;
  void KapanisEylemi(TCloseAction &Action) override;
};

extern TA_BankaAramaF *A_BankaAramaF;
