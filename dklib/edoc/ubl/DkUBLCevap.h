#pragma once
// The UBL ApplicationResponse with which a receiver accepts or rejects a commercial
// e-invoice.
#include "platform/rtl/DateTime.h"
#include "platform/vcl/Component.h"

#include <QString>

#include <memory>

namespace DkUBLCevap {

// A party of the response (not the invoice model's party record).
class TKisi {
public:
  QString VKnTCKn; // 10-digit tax number or 11-digit citizen number
  QString TicariUnvan;
  QString Il;
  QString Ilce;
  // A person's first and family name (a party with an 11-digit number is a person);
  // when both are blank they are taken from TicariUnvan, the family name being its
  // last word.
  QString Adi;
  QString Soyadi;
};

} // namespace DkUBLCevap

class TDkUBLCevap : public TComponent {
public:
  explicit TDkUBLCevap(TComponent *AOwner = nullptr);
  ~TDkUBLCevap() override;
  QString ClassName() const override { return QStringLiteral("TDkUBLCevap"); }

  bool KabulEdildi = false;
  DkUBLCevap::TKisi *Gonderici() const { return FGonderici.get(); } // the answering company
  DkUBLCevap::TKisi *Alici() const { return FAlici.get(); }         // the invoice's supplier
  QString FaturaUUID;
  TDateTime FaturaTarihi = 0;
  QString Aciklama; // the response's note when not blank
  // Built by Hazirla.
  QString XML;
  QString XMLBase64;

  // Builds the response into XML (new identifiers on every call) and its Base64 form
  // (of the UTF-8 bytes, "=" padded, no line breaks) into XMLBase64.
  void Hazirla();

private:
  std::unique_ptr<DkUBLCevap::TKisi> FGonderici;
  std::unique_ptr<DkUBLCevap::TKisi> FAlici;
};
