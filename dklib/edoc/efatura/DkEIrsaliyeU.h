/*
 * Plain result records without logic: one registered user with its alias, one full list, and one
 * set of changes split into deletions and insertions. Both result types start as Successful with
 * error code 0, so whoever fills them must set a failure explicitly.
 */
#pragma once
// The registered e-despatch users as the integrators report them; the lists own their
// elements.
#include "dklib/edoc/efatura/DkEFaturaU.h"

class DkEI_EDespatchCustomer : public TObject {
public:
  QString ClassName() const override { return QStringLiteral("DkEI_EDespatchCustomer"); }
  QString TaxIdOrPersonalId;
  QString Alias;
  QString Type_;
  QString Name_;
  // 0 means not set, here and in the other two dates; test for it before showing a date.
  TDateTime RegisterTime = 0;
  bool IsExist = false;
  TDateTime AliasCreateDate = 0;
  TDateTime FirstCreationTime = 0;
};

class DkEI_EDespatchCustomerList : public TObject {
public:
  QString ClassName() const override { return QStringLiteral("DkEI_EDespatchCustomerList"); }
  DkEFaturaU::TProcessState ServiceResult = DkEFaturaU::Successful;
  QString ServiceResultDescription;
  int ErrorCode = 0;
  QByteArray CSVFile;
  TDkEFOwnedArray<DkEI_EDespatchCustomer> CustomerInfoList;
};

class DkEI_EDespatchCustomerListUpdate : public TObject {
public:
  QString ClassName() const override { return QStringLiteral("DkEI_EDespatchCustomerListUpdate"); }
  DkEFaturaU::TProcessState ServiceResult = DkEFaturaU::Successful;
  QString ServiceResultDescription;
  int ErrorCode = 0;
  TDkEFOwnedArray<DkEI_EDespatchCustomer> DeletedList;
  TDkEFOwnedArray<DkEI_EDespatchCustomer> InsertedList;
};
