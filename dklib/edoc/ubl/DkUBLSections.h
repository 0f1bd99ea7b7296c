#pragma once
// The section writers of the UBL build: header, notes and references, parties, taxes
// and totals, lines, and the extra sections. They write through the text primitives of
// TDkUBL alone, in the writer's own order; the schema order is restored by the sort.

#include <QString>

class TDkUBL;
class TVergi;
class TKisi;

class TDkUBLSections {
public:
  explicit TDkUBLSections(TDkUBL &AUBL) : U(AUBL) {}
  // Every section, in writing order.
  void Write();

  // The tax subtotal of one tax (VERGI_TUR and SatirInfo set by the caller), with the
  // exemption, special-base and withholding code checks.
  void WriteTaxSubtotal(TVergi *AVergi);

private:
  void WriteHeader();
  void WriteNotes();
  void WriteSignature();
  void WriteAttachedDocuments();
  void WriteOrderAndDespatchReferences();
  void WriteBillingReference();
  void WriteTaxTotals();
  void WriteLegalMonetaryTotal();
  void WriteLines();
  void WriteSupplier();
  void WriteExportBuyer();
  void WritePublicBodyBuyer();
  void WriteTaxRepresentative();
  void WriteCustomsAuthority();
  void WriteCustomer();
  // Country, city and district (required) and the other address lines of a buyer.
  void WriteBuyerAddress(const TKisi *K);
  void WriteExchangeRate();
  void WriteExtraParameters();
  void WriteSocialSecurityReferences();
  void WriteInternetSale();
  void WritePublicBodyAccounts();

  // A basic element without attributes; one with a single attribute; an amount with
  // the document currency.
  void V(const QString &ANode, const QString &AValue, const QString &AMessage = QString());
  void VA(const QString &ANode, const QString &AValue, const QString &AAttribute, const QString &AAttrValue,
          const QString &AMessage = QString());
  void Amount(const QString &ANode, double AValue, const QString &AMessage = QString());
  // A total of the invoice: an amount, with a message naming AParent/ANode when it has
  // more than 2 decimals.
  void Total(const QString &AParent, const QString &ANode, double AValue);
  // An element written empty for every integrator.
  void Empty(const QString &ANode);
  void Open(const QString &AName);
  void Close(const QString &AName);

  TDkUBL &U;
};
